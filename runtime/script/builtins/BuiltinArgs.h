// BuiltinArgs.h - what every built-in body does with its call node: fetch and convert arguments,
// build store paths relative to the calling script's session, trim texts.
//
// Argument n is child n of the call node (from 1), evaluated in the context when the body asks
// for it and not before, so a body decides the order in which its arguments run. Store paths
// are always put below the context's session path; no argument is taken as an absolute path.
#pragma once

#include <cstdint>

#include "foundation/text/CLunexString.h"
#include "script/engine/values/OBVal.h"

class QNBExecContext;
class TreeNode;

namespace QNB {

// Removes the leading / trailing ASCII blanks (blank and 0x09 to 0x0D, whatever locale a script
// chose; bytes from 0x80 up never are, so UTF-8 sequences are never cut). A text of white space
// only becomes empty.
void TrimLeftWhiteSpace(CLunexString& text);
void TrimRightWhiteSpace(CLunexString& text);

// The text view (GetArgString) or the integer view (GetArgInt) of the argument node evaluated in
// the context; the default, with nothing evaluated, when the node or the context is missing. A
// present argument is always converted, whatever its value (undefined gives "undefined" and 0).
CLunexString GetArgString(TreeNode* node, QNBExecContext* context, const CLunexString& defaultText);
int32_t GetArgInt(TreeNode* node, QNBExecContext* context, int32_t defaultValue);

// The number of arguments of a call.
int ArgCount(const TreeNode& callNode) noexcept;
// Argument n (from 1) evaluated in the context, as a copy; undefined when the call has no such
// argument.
OBVal EvalArg(QNBExecContext& context, TreeNode& callNode, int n);
CLunexString ArgText(QNBExecContext& context, TreeNode& callNode, int n);
double ArgNumber(QNBExecContext& context, TreeNode& callNode, int n);
int ArgInt(QNBExecContext& context, TreeNode& callNode, int n);
bool ArgTruth(QNBExecContext& context, TreeNode& callNode, int n);

// A leading path key between "$" signs replaced by its folder ("$PROGDIR$/a.db"), through the
// application's path finder (a path finder of its own without one); other texts as they are.
CLunexString ResolveBuiltinPathKey(const CLunexString& path);

// Two store paths joined with one "."; an empty side is dropped.
CLunexString JoinStorePath(const CLunexString& first, const CLunexString& second);

// The store path forms. Each joins with one "." and drops an empty side.
//  key and section: session path, section, key;
//  single path: session path, path;
//  technical value: (session path, section), key, with a trailing run of "." removed.
CLunexString KeySectionPath(const QNBExecContext& context, const CLunexString& key,
                            const CLunexString& section);
CLunexString SinglePath(const QNBExecContext& context, const CLunexString& path);
CLunexString TechValuePath(const QNBExecContext& context, const CLunexString& key,
                           const CLunexString& section);

}  // namespace QNB
