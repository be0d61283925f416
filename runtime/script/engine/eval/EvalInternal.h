// EvalInternal.h - what the evaluator's own files share: the keys they use, the reading and
// writing of assignment targets, and the installation of the node evaluators.
//
// Only the files of runtime/script/engine/eval include it.
#pragma once

#include <atomic>
#include <cstdint>

#include "script/engine/values/OBVal.h"

class QNBExecContext;
class Symt;
class TreeNode;

namespace QNB {

// Key ids interned once.
struct CEvalKeys {
  int32_t thisKey;
  int32_t argumentsKey;
  int32_t objectClass;
  int32_t arrayClass;
  int32_t functionClass;
  int32_t stringClass;
  int32_t numberClass;
  int32_t errorClass;
  int32_t regExpClass;
  int32_t noThis;
  int32_t prototype;
  int32_t global;
  int32_t outerScope;
  int32_t echoBuffer;
  int32_t breakpoint;
};
// The keys, interned on the first call. Read inline at almost every call and name lookup, so
// only the first call goes out of line; every later one reads the pointer that call left.
const CEvalKeys& MakeEvalKeys();
extern std::atomic<const CEvalKeys*> g_evalKeys;
inline const CEvalKeys& EvalKeys() {
  const CEvalKeys* keys = g_evalKeys.load(std::memory_order_acquire);
  return keys != nullptr ? *keys : MakeEvalKeys();
}

// An operand's value for an evaluator that uses it up and then resets its children's results:
// the node evaluated and its result moved out, the result object left with the node; a
// constant or a plain name evaluated by the installed identifier evaluator is read in place,
// with the enter hook run as an evaluation runs it. Integer 0 for a null node.
OBVal EvalOperand(TreeNode* node, QNBExecContext& context);
// EvalOperand for a caller that moves the value on at once (a return, an argument binding):
// the value to move from, without the intermediate value. An operand read in place is copied
// into scratch as EvalOperand copies it; an evaluated one is answered where its node holds it
// (its result, which the caller moves from and its parent resets afterwards); scratch (integer
// 0) for a null node or one that left no result.
OBVal* EvalOperandSource(TreeNode* node, QNBExecContext& context, OBVal& scratch);
// context.PushValueMoved(EvalOperand(node, context)) without the intermediate value: an operand
// read in place is pushed as a copy, an evaluated one moved from its node's result. The value
// is pushed only after the evaluation, which may push and pop values of its own.
void EvalPushOperand(TreeNode* node, QNBExecContext& context);

// A condition that is a relational operator with a constant right operand (`n < 2`), as its
// evaluation would answer it, without the node's result: the enter hooks run and the operands
// are read (the left one evaluated unless it is read in place) in the order of an evaluation,
// and the node's children are reset afterwards. Only the condition's truth is needed, so the
// answer is not stored: the caller reads nothing else of the node. False, with nothing run,
// for any other condition (or one whose kind has another evaluator installed).
[[nodiscard]] bool EvalConditionInPlace(QNBExecContext& context, TreeNode& condition, bool& holds);

// Reading a target (compound assignment, typeof, instanceof): a plain name by Lookup in the
// current scope, a member path or member node through the object runtime, any other node by
// its evaluated result. With create, a target that is not found reads as a copy of undefined
// held in the target node's result. Null when not found (without create).
OBVal* EvalTargetGet(QNBExecContext& context, TreeNode& target, bool create);
// Writing a target: a path through the object runtime (session variables through their
// built-in), a plain name by Put on the current scope (under the overload key in native mode
// when the value holds a function). With move the value is moved from.
void EvalTargetSet(QNBExecContext& context, TreeNode& target, OBVal& value, bool move);
// Stores value under key in the table, moving it when move is set (the table keeps a value of
// its own either way). Put (assignment rules) or Insert (this very table).
void EvalPutValue(QNBExecContext* context, Symt& table, int32_t key, OBVal& value, bool move);
void EvalInsertValue(Symt& table, int32_t key, OBVal& value, bool move);

// Installs the node evaluators of the statements and the expressions (once per process).
void InstallStatementEvaluators();
void InstallExpressionEvaluators();

}  // namespace QNB
