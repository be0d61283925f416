// EvalInternal.h - what the evaluator's own files share: the keys they use, the reading and
// writing of assignment targets, and the installation of the node evaluators.
//
// Only the files of runtime/script/engine/eval include it.
#pragma once

#include <algorithm>
#include <atomic>
#include <cstddef>
#include <cstdint>

#include "script/engine/eval/ExecContext.h"
#include "script/engine/symbols/Symt.h"
#include "script/engine/tree/TreeNode.h"
#include "script/engine/values/OBVal.h"

namespace QNB {

// Runs the installed enter hook (SetNodeEnterHook, TreeNode.h) for a node an evaluator reads
// without evaluating it, so that the hook sees the same nodes in the same order as through
// TreeNode::Evaluate. The hook the context installs only records the current node, so while it
// is the installed one the store is made here, without the call through the pointer.
inline void RunNodeEnterHook(QNBExecContext& context, TreeNode& node) {
  const NodeEnterHook hook = g_treeEnterHook;
  if (hook == &ContextEnterHook) {
    context.SetCurrentNode(&node);
  } else if (hook != nullptr) {
    hook(context, node);
  }
}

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

// A condition that is a relational operator with a constant right operand (`n < 2`), or a
// plain name as right operand while no enter hook but the context's is installed (`i < n`),
// as its evaluation would answer it, without the node's result: the enter hooks run and the operands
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
// The names a function body declares first, before any other statement runs: its leading
// `var` statements whose initialisers are constants (no function), each name a plain one not
// among keys[0 .. listed). The first of them, at most leading (LeadingDeclarationCount) and
// room, are appended to keys; the number is returned. Nothing can read such a name between the start of the
// body and its declaration, so a call may hold their slots from its start (SBoundNames).
int LeadingConstantDeclarations(TreeNode* body, int leading, int32_t* keys, int listed, int room);
// The evaluators of statement blocks and of `var` statements that InstallStatementEvaluators
// installs.
extern const NodeEvaluator g_standardBlockEvaluator;
extern const NodeEvaluator g_standardVarEvaluator;
// The number of names the body's leading constant declarations declare, worked out and kept
// with the body (the body's shape is fixed once it is parsed).
int CountLeadingDeclarations(TreeNode& body);
// The number of names the body's leading constant declarations declare, worked out at the
// first call and kept with the body; 0 while the statements would not run through the
// installed evaluators of blocks and `var` declarations. Inline: every call of a native
// function with a body asks.
inline int LeadingDeclarationCount(TreeNode* body) {
  if (body == nullptr) return 0;
  int leading = body->GetPreparedCount();
  if (leading < 0) leading = CountLeadingDeclarations(*body);
  // The statements run as counted only through the installed evaluators.
  if (leading == 0 || GetNodeEvaluator(body->GetDirectKind()) != g_standardBlockEvaluator ||
      GetNodeEvaluator(NodeKind::Node_Var) != g_standardVarEvaluator) {
    return 0;
  }
  return leading;
}

// Installs the node evaluators of the statements and the expressions (once per process).
void InstallStatementEvaluators();
void InstallExpressionEvaluators();
// A kind and the evaluator installed for it: the rows of the tables the two install.
struct SEvaluatorEntry {
  NodeKind kind;
  NodeEvaluator evaluator;
};
// The evaluator of the kind in such a table, null when the table has none for it.
template <size_t kCount>
NodeEvaluator EvalEvaluatorOf(const SEvaluatorEntry (&table)[kCount], NodeKind kind) noexcept {
  for (const SEvaluatorEntry& entry : table) {
    if (entry.kind == kind) return entry.evaluator;
  }
  return nullptr;
}
// The evaluator each of them installs for a kind, null for a kind it installs none for: a
// form that stands for the evaluation of a kind (a prepared body) holds only while the installed
// one is this one.
NodeEvaluator StandardStatementEvaluator(NodeKind kind) noexcept;
NodeEvaluator StandardExpressionEvaluator(NodeKind kind) noexcept;

// Switches the mode word to a block's mode for the block's duration.
class CEvalModeScope {
public:
  explicit CEvalModeScope(const TreeNode& node) : m_saved(GetLanguageMode()) {
    const uint32_t mode = node.GetMode();
    m_switched = mode != 0 && mode != (m_saved & kModeMask);
    if (m_switched) SetLanguageMode(mode);
  }
  ~CEvalModeScope() {
    if (m_switched) SetLanguageMode(m_saved);
  }
  CEvalModeScope(const CEvalModeScope&) = delete;
  CEvalModeScope& operator=(const CEvalModeScope&) = delete;

private:
  uint32_t m_saved;
  bool m_switched = false;
};

// The rule after each run of a loop body: true when the loop must end (a break is used up,
// a continue counted down). Throws once an armed evaluation deadline has passed (EvalDeadline.h).
inline bool EvalLoopEnds(QNBExecContext& context) {
  if (HasEvalDeadlinePassed()) ThrowEvalDeadlinePassed();
  if (context.GetBreakCount() > 0) {
    context.SetBreakCount(context.GetBreakCount() - 1);
    return true;
  }
  if (context.GetContinueCount() > 0) context.SetContinueCount(context.GetContinueCount() - 1);
  return context.IsReturnPending() || context.IsExceptionPending() || context.GetContinueCount() > 0;
}

// The store of one declarator of a `var` or `const` statement (declaration) once its
// initialiser's value is read: under the function store key of the name, as a local of the scope
// (DeclareLocal), or with the initialiser's const or the statement's static mark on the stored
// value and the scope.
void EvalDeclareValue(QNBExecContext& context, Symt& scope, TreeNode& declaration, TreeNode& name,
                      TreeNode& initialiser, OBVal& value, bool constant);

// The prepared form of function bodies (PreparedBody.cpp, whose header has the switch of it).
// RunFunctionBody runs a function body in the current activation: its prepared form, made at
// its first run, or its tree. PreparedArgumentForm gives the prepared form of a call's argument
// expression (a node with operands), made at its first use; null, with nothing run, while there
// is no form or it would evaluate the node as the tree does (a kind it does not know): the caller
// evaluates the node then. EvaluatePreparedArgument gives the value of the argument through its
// form, as the argument's evaluation leaves it in the node.
void RunFunctionBody(QNBExecContext& context, TreeNode& body);
[[nodiscard]] CPreparedForm* PreparedArgumentForm(TreeNode& argument);
OBVal EvaluatePreparedArgument(CPreparedForm& form, QNBExecContext& context);

// Parts of the expression evaluators, for forms that stand for them (a prepared body): the slot of a
// plain name as an operand read in place finds it (null: not found); the in-place append of
// `name = name + constant` as a statement (false, with nothing done, when it does not apply);
// a compound assignment once its right operand is read; the evaluation of a call by name.
const OBVal* EvalLookupPlainName(QNBExecContext& context, TreeNode& node);
bool EvalAppendInPlace(QNBExecContext& context, TreeNode& node);
// The parts of an assignment `name = name + constant` that EvalAppendInPlace may append in place,
// found by the tests of its shape, which depend on the tree alone: a plain name of an ordinary
// key assigned the sum, evaluated for its value, of itself and a constant that is no object or
// function. False for any other assignment.
struct SEvalAppendShape {
  TreeNode* target = nullptr;
  TreeNode* sum = nullptr;
  TreeNode* left = nullptr;
  TreeNode* right = nullptr;
  const OBVal* constant = nullptr;
};
[[nodiscard]] bool EvalAppendShapeOf(const TreeNode& node, SEvalAppendShape& shape);
void EvalCompoundAssignWith(QNBExecContext& context, TreeNode& node, const OBVal& right);
void EvalCall(QNBExecContext& context, TreeNode& node);

// Symt::ReleaseMemberValues for a table that still has the stamp of a binding that kept its
// slots: the slots of the binding are then all its members ("this" among them with withThis),
// so their values are released through them, each leaving its slot before it is freed. False
// when a release reached back into the table and changed it: the slots left may be gone then.
inline bool ReleaseBoundSlots(const Symt& table, const SBoundNames& bound) {
  if (bound.withThis && bound.thisSlot != nullptr) bound.thisSlot->ReleaseToFresh();
  for (int i = 0; i < bound.count; ++i) {
    if (table.GetChangeStamp() != bound.stamp) return false;
    bound.slots[i]->ReleaseToFresh();
  }
  return table.GetChangeStamp() == bound.stamp;
}

}  // namespace QNB

// The pooled table NewScopeObject would hand back with the noted slots, when it needs none of
// the setters: the pool's last table was released through a binding of these very names (the
// stamp it had then, which every change of the table replaces, proves it still holds exactly
// those slots), and it already has the flag of a this on demand as this call wants it and
// this call's outer object. NewScopeObject would take the slots, clear the pool mark, find
// every setter but the class key a no-op and report the slots kept; so does this. Any other
// case goes to NewScopeObject.
inline __attribute__((always_inline)) QNB::OBVal* QNBExecContext::NewCallScope(int32_t classKey,
                                                                               bool thisOnDemand,
                                                                               QNB::OBVal* outer,
                                                                               QNB::SBoundNames& bound) {
  if (!ScopePoolEmpty()) {
    const PooledScope& pooled = ScopePoolBack();
    auto* table = static_cast<Symt*>(pooled.value->GetSharedTable());
    if ((bound.leadingListed ? pooled.NotesBinding(table->GetChangeStamp(), bound)
                             : pooled.NotesCallShape(table->GetChangeStamp(), bound)) &&
        table->TestFlags(Symt::kFlagThisOnDemand) == thisOnDemand && table->GetOuter() == outer) {
      // The entry notes what bound holds now unless bound listed its leading locals already
      // (NotesBinding): that test leaves the parameter count and the body out.
      bound.fromPoolEntry = !bound.leadingListed || (pooled.parameterCount == bound.parameterCount &&
                                                     pooled.leadingBody == PooledScope::LeadingBodyOf(bound));
      pooled.HandSlots(bound);
      QNB::OBVal* value = pooled.value;
      ScopePoolPop();
      table->SetRecycledMark(false);
      table->SetClassKey(classKey);
      bound.kept = true;
      bound.withoutChain = outer == nullptr;
      bound.stamp = table->GetChangeStamp();
      bound.table = table;
      return value;
    }
  }
  return NewScopeObject(classKey, thisOnDemand, outer, &bound);
}

// PopScope without its result, and the table of the scope below read from its value here,
// where the table's class is known, instead of through the value's out-of-line GetObject.
inline __attribute__((always_inline)) void QNBExecContext::PopCallScope() noexcept {
  m_scopes.pop_back();
  m_scopeTable = m_scopes.empty() ? nullptr : static_cast<Symt*>(m_scopes.back()->GetSharedTable());
}

// ReleaseScopeObject of a call's activation whose binding kept its slots, while the table has
// the binding's stamp and nothing else holds it: NewScopeObject made it a plain table (a kind
// never changes) and, with the stamp unchanged, no arguments array and no flag came since
// (each takes a new stamp), so ReleaseScopeObject would release the slots through the
// binding and pool the table with the binding noted; so does this, and a release that changed
// the table has it emptied and pooled without a binding, as there. Any other case goes to
// ReleaseScopeObject.
inline __attribute__((always_inline)) void QNBExecContext::ReleaseCallScope(QNB::OBVal* value,
                                                                            QNB::SBoundNames& bound) {
  if (value == nullptr) return;
  auto* table = static_cast<Symt*>(value->GetSharedTable());
  if (!bound.kept || bound.table != table || table == nullptr || bound.stamp != table->GetChangeStamp() ||
      table->GetRefCount() != 1 || table->TestFlags(Symt::kFlagBound)) {
    ReleaseScopeObject(value, &bound);
    return;
  }
  if (bound.parameterCount >= 0 && bound.count > bound.parameterCount) {
    // The leading locals that joined in their order stay with the parameters.
    const int kept = bound.parameterCount + std::min(bound.leadingLocals, bound.count - bound.parameterCount);
    if (bound.count > kept) {
      PoolScopeDroppingLocals(value, *table, bound, kept);
      return;
    }
  }
  PoolScope(value, *table, &bound);
}

inline __attribute__((always_inline)) void QNBExecContext::PoolScope(QNB::OBVal* value, Symt& table,
                                                                     const QNB::SBoundNames* binding) {
  const bool slotsKept =
      binding != nullptr ? QNB::ReleaseBoundSlots(table, *binding) : table.ReleaseMemberValues();
  if (!slotsKept) {
    table.SetOuter(nullptr);
    table.Clear();
  }
  table.SetRecycledMark(true);
  if (binding == nullptr || !slotsKept) {
    ScopePoolPushUnnoted(value);
    return;
  }
  PooledScope& pooled = ScopePoolPush();
  if (pooled.StillNotes(value, table.GetChangeStamp(), *binding)) return;
  pooled.value = value;
  pooled.NoteBinding(table.GetChangeStamp(), *binding);
}

// ReleaseCallScope up to the end of PoolScope, which the caller does later (PoolKeptScope): the
// table that ReleaseCallScope would pool with its binding noted has its slots released through
// the binding and is marked as pooled, but stays with the caller.
inline __attribute__((always_inline)) bool QNBExecContext::ReleaseCallScopeKeeping(QNB::OBVal* value,
                                                                                   QNB::SBoundNames& bound) {
  auto* table = value != nullptr ? static_cast<Symt*>(value->GetSharedTable()) : nullptr;
  if (table == nullptr || !bound.kept || bound.table != table || bound.stamp != table->GetChangeStamp() ||
      table->GetRefCount() != 1 || table->TestFlags(Symt::kFlagBound) ||
      bound.count != bound.parameterCount) {
    ReleaseCallScope(value, bound);
    return false;
  }
  if (!QNB::ReleaseBoundSlots(*table, bound)) {
    // As PoolScope pools a table whose release changed it.
    table->SetOuter(nullptr);
    table->Clear();
    table->SetRecycledMark(true);
    ScopePoolPushUnnoted(value);
    return false;
  }
  table->SetRecycledMark(true);
  return true;
}
