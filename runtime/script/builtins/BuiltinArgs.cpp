// BuiltinArgs.cpp - argument access, store path forms and white-space trims of the built-ins.
#include "script/builtins/BuiltinArgs.h"

#include "foundation/files/CPathFinder.h"
#include "platform/text/AsciiText.h"
#include "script/engine/eval/ExecContext.h"
#include "script/engine/tree/TreeNode.h"
#include "script/engine/values/OBValText.h"

namespace QNB {

CLunexString JoinStorePath(const CLunexString& first, const CLunexString& second) {
  return JoinKey(first, OBVal(second));
}

// The view's length gives the count to cut: for two blanks and "ab" it is 4 - 2 = 2 characters
// from the front.
void TrimLeftWhiteSpace(CLunexString& text) { text.erase(0, text.size() - TrimLeftView(text).size()); }

void TrimRightWhiteSpace(CLunexString& text) { text.erase(TrimRightView(text).size()); }

CLunexString GetArgString(TreeNode* node, QNBExecContext* context, const CLunexString& defaultText) {
  // The test comes before the evaluation, so a missing node or context runs no script code.
  if (node == nullptr || context == nullptr) return defaultText;
  return TreeNode::Eval(node, context).GetString();
}

int32_t GetArgInt(TreeNode* node, QNBExecContext* context, int32_t defaultValue) {
  if (node == nullptr || context == nullptr) return defaultValue;
  return TreeNode::Eval(node, context).ToInt();
}

int ArgCount(const TreeNode& callNode) noexcept { return callNode.GetChildCount(); }

OBVal EvalArg(QNBExecContext& context, TreeNode& callNode, int n) {
  TreeNode* child = callNode.GetChild(n);
  // The result is not kept, so asking twice for the same argument evaluates its expression twice;
  // bodies that need it again hold it in a local.
  return child != nullptr ? OBVal(TreeNode::Eval(child, &context)) : OBVal();
}

CLunexString ArgText(QNBExecContext& context, TreeNode& callNode, int n) {
  // A missing argument is converted like any undefined value and gives the text "undefined", not
  // an empty one. Bodies with optional arguments therefore test ArgCount first.
  return EvalArg(context, callNode, n).GetString();
}

double ArgNumber(QNBExecContext& context, TreeNode& callNode, int n) {
  return EvalArg(context, callNode, n).GetDouble();
}

int ArgInt(QNBExecContext& context, TreeNode& callNode, int n) {
  return EvalArg(context, callNode, n).ToInt();
}

bool ArgTruth(QNBExecContext& context, TreeNode& callNode, int n) {
  return EvalArg(context, callNode, n).ToBool();
}

CLunexString ResolveBuiltinPathKey(const CLunexString& path) {
  // Only a "$" in the very first position can start a path key, so other texts return before any
  // path finder is needed.
  if (path.empty() || path[0] != '$') return path;
  CLunexString resolved = path;
  if (CPathFinder* finder = GetApplicationPathFinder()) {
    (void)ResolvePathKeyPrefix(*finder, resolved);
    return resolved;
  }
  // Without an application path finder, a temporary one serves this single call.
  CPathFinder finder;
  (void)ResolvePathKeyPrefix(finder, resolved);
  return resolved;
}

CLunexString KeySectionPath(const QNBExecContext& context, const CLunexString& key,
                            const CLunexString& section) {
  // With session path "S", section "A" and key "k" this gives "S.A.k"; with an empty section,
  // "S.k".
  return JoinStorePath(context.GetSessionPath(), JoinStorePath(section, key));
}

CLunexString SinglePath(const QNBExecContext& context, const CLunexString& path) {
  return JoinStorePath(context.GetSessionPath(), path);
}

CLunexString TechValuePath(const QNBExecContext& context, const CLunexString& key,
                           const CLunexString& section) {
  CLunexString path = JoinStorePath(JoinStorePath(context.GetSessionPath(), section), key);
  // Unlike the other path forms, dots at the end are cut: "S.A.k.." becomes "S.A.k". The test for
  // end > 0 stops the loop on a path that is empty or all dots.
  size_t end = path.size();
  while (end > 0 && path[end - 1] == '.') --end;
  path.erase(end);
  return path;
}

}  // namespace QNB
