// RestrictedEvaluation.h - what restricted evaluation of script texts refuses.
//
// A text evaluated with the restricted flag (texts from outside: object texts, configurator
// expressions of untrusted origin) may not reach files, databases, sockets, processes, the
// registry or other scripts. The built-ins named here are refused, whether the text calls them
// at its top or nested in an expression, and so is everything else in the text that reaches
// the same power: "scriptexec", "functionexec", "stringExecute" and the object-from-text and
// object-from-database readers. While a restricted evaluation runs on a thread, calls of
// restricted built-ins made by script functions it calls are refused too.
#pragma once

#include <span>
#include <string_view>

#include "foundation/text/CLunexString.h"

class TreeNode;

namespace QNB {

// True for the names restricted evaluation refuses (compared exactly, case-sensitive): the
// restricted-name table and the forms that evaluate texts.
bool IsRestrictedBuiltinName(const CLunexString& name) noexcept;
// The restricted-name table in its order.
std::span<const std::string_view> RestrictedNameTable() noexcept;

// True on the calling thread while a restricted evaluation runs (nested ones included).
bool IsRestrictedEvaluationActive() noexcept;
// Counts a restricted evaluation on the calling thread for its scope.
class CRestrictedEvaluationScope {
public:
  CRestrictedEvaluationScope() noexcept;
  ~CRestrictedEvaluationScope();
  CRestrictedEvaluationScope(const CRestrictedEvaluationScope&) = delete;
  CRestrictedEvaluationScope& operator=(const CRestrictedEvaluationScope&) = delete;
};

// Writes "[ORBISK: eval error: restricted function '<name>']" to the process log.
void LogRestrictedCall(const CLunexString& name);

// Whether restricted evaluation refuses the node itself (not its children): a call of a
// built-in marked restricted, a node named by a restricted name, a "scriptexec" or
// "functionexec" statement. name receives what the refusal line names (the built-in's name,
// else the node's name).
bool IsRestrictedNode(const TreeNode& node, CLunexString& name);

}  // namespace QNB
