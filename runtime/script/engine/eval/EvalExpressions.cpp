// EvalExpressions.cpp - what every expression node computes: names and assignment targets,
// assignments, arithmetic, comparison, logical and bitwise operators, the store-path
// operators, typeof / in / instanceof, calls and the session forms.
//
// Results live in the nodes (TreeNode.h, design note 1): every operand is moved out of its
// node into a local before the next operand is evaluated, so recursion through the same nodes
// (a function calling itself inside an expression) never overwrites a value still needed.
// Relational operators evaluate their right operand first.
#include "script/engine/eval/EvalInternal.h"

#include <atomic>
#include <bit>
#include <cmath>
#include <cstdint>

#include "script/ScriptLimits.h"
#include "script/engine/eval/Callables.h"
#include "script/engine/eval/EvalOperators.h"
#include "script/engine/eval/ExecContext.h"
#include "script/engine/objects/QNBObjRT.h"
#include "script/engine/parser/Parser.h"
#include "script/engine/symbols/Symt.h"
#include "script/engine/tree/TreeNode.h"

namespace QNB {

std::atomic<const CEvalKeys*> g_evalKeys{nullptr};

const CEvalKeys& MakeEvalKeys() {
  static const CEvalKeys keys{
      Symt::KeyOfSpecialSlot(Symt::kSlotThis),
      Symt::KeyOfSpecialSlot(Symt::kSlotArguments),
      InternKey("Object"),
      InternKey("Array"),
      InternKey("Function"),
      InternKey("String"),
      InternKey("Number"),
      InternKey("Error"),
      InternKey("RegExp"),
      InternKey("no this"),
      Symt::KeyOfSpecialSlot(Symt::kSlotPrototype),
      InternKey("_global"),
      InternKey("outer scope"),
      InternKey("ECHO_BUFFER"),
      InternKey("execBreakpoint"),
  };
  g_evalKeys.store(&keys, std::memory_order_release);
  return keys;
}

// ---- Storing values --------------------------------------------------------------------------

void EvalPutValue(QNBExecContext* context, Symt& table, int32_t key, OBVal& value, bool move) {
  if (move && !value.IsNumber()) {
    auto* moved = new OBVal();
    moved->Move(value);
    // The slot is not needed; a key the table cannot store is left out, and the value is the result.
    (void)table.Put(key, moved, Symt::kTakeOver, context);
  } else {
    (void)table.Put(key, &value, 0, context);
  }
}

void EvalInsertValue(Symt& table, int32_t key, OBVal& value, bool move) {
  if (move) {
    // The slot is not needed; a key the table cannot store is left out, and the value is the result.
    (void)table.InsertMoved(key, value);
  } else {
    (void)table.Insert(key, &value, 0);
  }
}

namespace {

// The session built-in of that name and argument count, found once.
OrbiskUserFn* ExprFindBuiltin(const char* name, int argCount) {
  for (OrbiskUserFn* registration : GetUserFunctionList()) {
    if (registration->GetArgCount() == argCount && registration->GetName() == name) return registration;
  }
  return nullptr;
}

OrbiskUserFn* ExprGetSessionData() {
  static OrbiskUserFn* const found = ExprFindBuiltin("_getsessiondata", 1);
  return found;
}

OrbiskUserFn* ExprSetSessionData() {
  static OrbiskUserFn* const found = ExprFindBuiltin("_setsessiondata", 2);
  return found;
}

}  // namespace

// ---- Targets ---------------------------------------------------------------------------------

namespace {

// The slot of a plain name (an identifier without member path) when it is surely an ordinary
// member of scope itself, else null: the node's kept answer while it is the scope's own slot
// under the scope's stamp (only cacheable tables are kept), or a name of the running call's
// bound frame while the frame holds exactly its names (ExprLookupInScope), which the node then
// keeps. Either is the slot that Lookup and an own-only lookup of the name answer first.
inline __attribute__((always_inline)) OBVal* ExprOwnMemberSlot(QNBExecContext& context, Symt& scope,
                                                               TreeNode& target) {
  const int32_t key = target.GetKey();
  CLookupCache& cache = target.LookupCache();
  const uint64_t stamp = scope.GetChangeStamp();
  if (cache.owner == &scope && cache.ownerStamp == stamp && cache.key == key &&
      (cache.flags & ~Symt::kOwnOnly) == 0) {
    return cache.slot != nullptr && Symt::IsOrdinaryKey(key) ? cache.slot : nullptr;
  }
  const SBoundNames* frame = context.GetBoundFrame();
  if (frame == nullptr || frame->table != &scope || frame->stamp != stamp) return nullptr;
  for (int i = 0; i < frame->count; ++i) {
    if (frame->keys[i] == key) {
      if (!Symt::IsOrdinaryKey(key)) return nullptr;
      cache = CLookupCache{&scope, stamp, frame->slots[i], key, 0};
      return frame->slots[i];
    }
  }
  return nullptr;
}

}  // namespace

OBVal* EvalTargetGet(QNBExecContext& context, TreeNode& target, bool create) {
  OBVal* found = nullptr;
  const uint8_t code = target.GetKindCode();
  if (code == kKindCodeIdentifier && target.GetChildCount() == 0) {
    if (Symt* scope = context.GetScopeTable()) {
      found = scope->LookupCached(target.GetKey(), 0, &context, target.LookupCache());
    }
  } else if (code == kKindCodeIdentifier) {
    found = context.GetObjRT().AccessPath(target, nullptr, 0);
  } else if (code == kKindCodeMember) {
    found = context.GetObjRT().CallOnValue(nullptr, target, nullptr, true);
  } else {
    target.Evaluate(&context);
    found = target.GetResult();
  }
  if (found == nullptr && create) {
    target.SetValue(GetUndefined());
    found = target.GetResult();
  }
  return found;
}

void EvalTargetSet(QNBExecContext& context, TreeNode& target, OBVal& value, bool move) {
  const uint8_t code = target.GetKindCode();
  if (target.GetChildCount() > 0) {
    if (code == kKindCodeSessionVar) {
      if (OrbiskUserFn* setter = ExprSetSessionData()) {
        if (TreeNode* holder = target.GetChild(2)) holder->SetValue(value);
        setter->Run(context, target);
      }
    } else if (code == kKindCodeMember) {
      // The call is made for its effect on the target; errors are reported through the context.
      (void)context.GetObjRT().CallOnValue(nullptr, target, &value, true);
    } else {
      (void)context.GetObjRT().AccessPath(target, &value, 0);
    }
    return;
  }
  if (code != kKindCodeIdentifier) return;
  Symt* scope = context.GetScopeTable();
  if (scope == nullptr) return;
  // A number into a name whose slot is the scope's own member (a local or a parameter): the
  // store PutCached would make into the slot its own-only lookup answers. A number keeps the
  // name's key, and an ordinary key's slot is a map member, which StoreInto writes as
  // StoreIntoMember does.
  if (value.IsNumber()) {
    if (OBVal* slot = ExprOwnMemberSlot(context, *scope, target)) {
      if (slot != &value) slot->Assign(value, true);
      return;
    }
  }
  // EvalPutValue through the target's cache, which its reads share.
  const int32_t key = FunctionStoreKey(target.GetKey(), value);
  if (move && !value.IsNumber()) {
    auto* moved = new OBVal();
    moved->Move(value);
    (void)scope->PutCached(key, moved, Symt::kTakeOver, &context, target.LookupCache());
  } else {
    (void)scope->PutCached(key, &value, 0, &context, target.LookupCache());
  }
}

namespace {

// True when the node is evaluated with its value used (flags 0x4 of design note 3 of the tree).
bool ExprEvaluatesForValue(const TreeNode& node) {
  return node.GetEvaluator() != nullptr && ((node.GetFlags() >> 8) & 0xF) == 0x4;
}

void ExprIdentifier(QNBExecContext& context, TreeNode& node);

// A name looked up from the scope with the cache of its node. While the scope is the running
// call's kept activation under the stamp of its binding (the bound frame), the table holds
// exactly the bound parameters, and "this" only with withThis (activations are plain tables,
// never read through meta handlers), and the locals the body declared since (SBoundNames). So
// a parameter or such a local is its slot, which every lookup in the
// table answers first, and in a table without chain any other name misses the table and gets
// the global table's answer ("this" only when it cannot be made on demand): the answers
// LookupCached would give, without the miss each new depth of a recursion costs the cache.
// Inline at each place: every plain name and every call by name runs it. A call by name looks
// up its receiver and then its callee; knownGlobal, when given, carries the global table from
// the first lookup to the second: it is set only where the first lookup answered from a kept
// answer, so that no code ran between the two that could have replaced the global table.
inline __attribute__((always_inline)) OBVal* ExprLookupInScope(QNBExecContext& context, Symt& scope,
                                                               int32_t key, int flags, CLookupCache& cache,
                                                               Symt** knownGlobal = nullptr) {
  // The first test LookupCached makes, made first: a loop within one activation finds its
  // names in the node's kept answer, which is cheaper than the walk over the frame's names.
  if (cache.owner == &scope && cache.ownerStamp == scope.GetChangeStamp() && cache.key == key &&
      ((cache.flags ^ flags) & ~Symt::kOwnOnly) == 0) {
    return cache.slot;
  }
  if (const SBoundNames* frame = context.GetBoundFrame();
      frame != nullptr && frame->table == &scope && scope.GetChangeStamp() == frame->stamp) {
    for (int i = 0; i < frame->count; ++i) {
      if (frame->keys[i] == key) {
        // The slot is the table's own answer under its stamp, which the node keeps as
        // LookupCached would: the next evaluation in the same activation (a loop) ends at the
        // first test above.
        cache = CLookupCache{&scope, frame->stamp, frame->slots[i], key, flags};
        return frame->slots[i];
      }
    }
    const bool isThis = key == EvalKeys().thisKey;
    if (isThis && frame->withThis) return frame->thisSlot;
    const bool missesTable = isThis ? (flags & Symt::kNoThisCreation) != 0 : Symt::IsOrdinaryKey(key);
    if (frame->withoutChain && missesTable && (flags & ~Symt::kNoThisCreation) == 0) {
      Symt* global = knownGlobal != nullptr ? *knownGlobal : nullptr;
      if (global == nullptr) {
        // The answer of the global-table hook, which the context installs with the
        // evaluators (ContextGlobalTable), read without the call.
        global = context.GetGlobalTable();
        if (global == nullptr || global == &scope) return nullptr;
      }
      // The global table's answer the node kept, while the global table keeps its stamp: the
      // first test LookupCached makes, without the call.
      if (cache.owner == global && cache.ownerStamp == global->GetChangeStamp() && cache.key == key &&
          cache.flags == flags) {
        if (knownGlobal != nullptr) *knownGlobal = global;
        return cache.slot;
      }
      return global->LookupCached(key, flags, &context, cache);
    }
  }
  return scope.LookupCached(key, flags, &context, cache);
}

// The slot of a plain name (an identifier without member path) in the current scope chain, or
// null; the node keeps the answer for its next evaluation. Inline in every operand read in
// place: a parameter of the running call is read there at almost every use.
inline __attribute__((always_inline)) OBVal* ExprLookupName(QNBExecContext& context, TreeNode& node) {
  Symt* scope = context.GetScopeTable();
  if (scope == nullptr) return nullptr;
  return ExprLookupInScope(context, *scope, node.GetKey(), 0, node.LookupCache());
}

// Operands that run no script are read in place, without the round trip through the node's
// result: a constant (kind code 6 comes from ConstValueFn alone) and a plain name evaluated by
// the installed ExprIdentifier (the same lookup). For such an operand the enter hook runs and
// the value it reads is answered (the node's own result is left as it was, and the parent
// resets its children's results afterwards either way); any other operand gets null, with
// nothing run, and must be evaluated. The value answered stays valid until script runs.
// Inline at each operand: it runs for almost every operand of every operator.
inline __attribute__((always_inline)) const OBVal* ExprInPlace(TreeNode* node, QNBExecContext& context) {
  if (node->GetChildCount() != 0 || !ExprEvaluatesForValue(*node)) return nullptr;
  if (node->GetKindCode() == kKindCodeConstant) {
    RunNodeEnterHook(context, *node);
    return &static_cast<const ConstValueFn*>(node->GetEvaluator())->GetConstant();
  }
  if (node->GetDirectKind() == NodeKind::Node_Identifier &&
      GetNodeEvaluator(NodeKind::Node_Identifier) == &ExprIdentifier) {
    RunNodeEnterHook(context, *node);
    const OBVal* found = ExprLookupName(context, *node);
    return found != nullptr ? found : &GetUndefined();
  }
  return nullptr;
}

// The node evaluated and its value moved out of its result (integer 0 when it has none). Moved
// out in place, the result object stays with the node; the parent resets its children's
// results afterwards, which empties what is left.
OBVal ExprEvaluated(TreeNode* node, QNBExecContext& context) {
  node->Evaluate(&context);
  OBVal* result = node->GetResult();
  return result != nullptr ? OBVal(std::move(*result)) : OBVal();
}

// The node's value as a value of its own (integer 0 for no node). One read in place is copied
// as the result would have been: a copy has the canonical type and content that moving it on
// keeps.
OBVal ExprOperand(TreeNode* node, QNBExecContext& context) {
  if (node == nullptr) return OBVal();
  if (const OBVal* source = ExprInPlace(node, context)) return OBVal(*source);
  return ExprEvaluated(node, context);
}

}  // namespace

OBVal EvalOperand(TreeNode* node, QNBExecContext& context) { return ExprOperand(node, context); }

OBVal* EvalOperandSource(TreeNode* node, QNBExecContext& context, OBVal& scratch) {
  if (node == nullptr) return &scratch;
  if (const OBVal* source = ExprInPlace(node, context)) {
    scratch.Assign(*source, false);
    return &scratch;
  }
  node->Evaluate(&context);
  OBVal* result = node->GetResult();
  return result != nullptr ? result : &scratch;
}

void EvalPushOperand(TreeNode* node, QNBExecContext& context) {
  if (node != nullptr) {
    if (const OBVal* source = ExprInPlace(node, context)) {
      // A slot of a table or a constant, never an element of the value stack.
      context.PushValue(*source);
      return;
    }
    node->Evaluate(&context);
    if (OBVal* result = node->GetResult()) {
      context.PushValueMoved(*result);
      return;
    }
  }
  context.PushValue(OBVal());
}

namespace {

void ExprSetResult(TreeNode& node, OBVal& value) { node.GetValue() = std::move(value); }

bool ExprValueUsed(const TreeNode& node) { return (node.GetFlags() & TreeNode::kFlagValueUnused) == 0; }

// ---- Names -----------------------------------------------------------------------------------

void ExprIdentifier(QNBExecContext& context, TreeNode& node) {
  OBVal* found = nullptr;
  if (node.GetChildCount() > 0) {
    found = context.GetObjRT().AccessPath(node, nullptr, 0);
  } else {
    found = ExprLookupName(context, node);
  }
  node.SetValue(found != nullptr ? *found : GetUndefined());
}

void ExprMember(QNBExecContext& context, TreeNode& node) {
  OBVal* found = context.GetObjRT().CallOnValue(nullptr, node, nullptr, true);
  if (found != node.GetResult()) node.SetValue(found != nullptr ? *found : GetUndefined());
}

// ---- Operators -------------------------------------------------------------------------------

// Whether Add, Sub, Mul and Div of the number left with right read right's value as it is
// stored, without filling a view of it: an integer right beside an integer left is read through
// its integer view, a double right (double view only) beside any number through its double
// view. A copy of right has the same views, so the operation gives the same result either way.
bool ExprArithmeticReadsAsStored(const OBVal& left, const OBVal& right) {
  if (!left.IsNumber()) return false;
  return right.IsInteger() ? left.IsInteger() : right.GetCanonicalType() == OBVal::kTypeDouble;
}

// The arithmetic of ExprBinary once its left operand is a value of its own: the right operand
// read in place is used where it is stored when the operation cannot change it (no script runs
// between the read and the operation, which only reads it: ExprArithmeticReadsAsStored), and
// so is the result an evaluated right operand leaves in its node, read right after the
// evaluation; any other right operand is copied as ExprOperand copies it. The result is left
// in left.
template <NodeKind kKind>
void ExprArithmeticWithRight(QNBExecContext& context, OBVal& left, TreeNode& rightNode) {
  if (const OBVal* source = ExprInPlace(&rightNode, context)) {
    if (ExprArithmeticReadsAsStored(left, *source)) {
      EvalApply(kKind, left, *source, context);
    } else {
      const OBVal right(*source);
      EvalApply(kKind, left, right, context);
    }
    return;
  }
  rightNode.Evaluate(&context);
  OBVal* result = rightNode.GetResult();
  if (result != nullptr && ExprArithmeticReadsAsStored(left, *result)) {
    EvalApply(kKind, left, *result, context);
    return;
  }
  const OBVal right = result != nullptr ? OBVal(std::move(*result)) : OBVal();
  EvalApply(kKind, left, right, context);
}

template <NodeKind kKind>
void ExprBinary(QNBExecContext& context, TreeNode& node) {
  TreeNode* leftNode = node.GetChild(1);
  TreeNode* rightNode = node.GetChild(2);
  if constexpr (kKind == NodeKind::Node_Add || kKind == NodeKind::Node_Sub || kKind == NodeKind::Node_Mul ||
                kKind == NodeKind::Node_Div) {
    if (rightNode != nullptr && leftNode != nullptr) {
      // A number read in place on the left (`n - 1`) is copied straight into the node's
      // result, which a right operand read in place then changes there: no script runs
      // between the two reads or in arithmetic on a number, so nothing can evaluate this node
      // again in between (recursion through it would overwrite the result). The result is
      // reset first, so that the copy is the one ExprOperand makes into a fresh value. A left
      // operand that is no number, a node without a result yet and a write-protected result
      // (which the final move would leave unchanged) take the general path with a value of
      // their own; should the right operand need an evaluation, the copy moves back out into
      // such a value before it runs.
      if (const OBVal* leftSource = ExprInPlace(leftNode, context)) {
        OBVal* out = leftSource->IsNumber() ? node.GetResult() : nullptr;
        if (out == nullptr || out->IsWriteProtected()) {
          OBVal left(*leftSource);
          ExprArithmeticWithRight<kKind>(context, left, *rightNode);
          ExprSetResult(node, left);
          return;
        }
        out->Reset(true);
        out->Assign(*leftSource, false);
        if (const OBVal* source = ExprInPlace(rightNode, context)) {
          if (ExprArithmeticReadsAsStored(*out, *source)) {
            EvalApply(kKind, *out, *source, context);
          } else {
            const OBVal right(*source);
            EvalApply(kKind, *out, right, context);
          }
          return;
        }
        OBVal left(std::move(*out));
        ExprArithmeticWithRight<kKind>(context, left, *rightNode);
        ExprSetResult(node, left);
        return;
      }
      OBVal left = ExprEvaluated(leftNode, context);
      ExprArithmeticWithRight<kKind>(context, left, *rightNode);
      ExprSetResult(node, left);
      return;
    }
  }
  OBVal left = ExprOperand(leftNode, context);
  if constexpr (kKind == NodeKind::Node_Mod || kKind == NodeKind::Node_BitAnd ||
                kKind == NodeKind::Node_BitOr || kKind == NodeKind::Node_BitXor ||
                kKind == NodeKind::Node_ShiftLeft || kKind == NodeKind::Node_ShiftRight ||
                kKind == NodeKind::Node_ShiftRightUnsigned) {
    // A number read in place on the right (`i & 1023`, `s % m`) is used where it is stored:
    // these operators read a number through its views without changing them (GetDouble,
    // ToInteger) and run no script, so the copy ExprOperand makes would give the same result.
    if (rightNode != nullptr) {
      if (const OBVal* source = ExprInPlace(rightNode, context)) {
        if (source->IsNumber()) {
          EvalApply(kKind, left, *source, context);
        } else {
          const OBVal right(*source);
          EvalApply(kKind, left, right, context);
        }
        ExprSetResult(node, left);
        return;
      }
    }
  }
  const OBVal right = ExprOperand(rightNode, context);
  EvalApply(kKind, left, right, context);
  ExprSetResult(node, left);
}

void ExprNegate(QNBExecContext& context, TreeNode& node) {
  const OBVal operand = ExprOperand(node.GetChild(1), context);
  OBVal result(0);
  result.Sub(operand);
  ExprSetResult(node, result);
}

void ExprConcat(QNBExecContext& context, TreeNode& node) {
  OBVal result;
  result.SetEmptyString();
  for (TreeNode* child : node.GetChildren()) {
    if (child == nullptr) continue;
    const OBVal part = ExprOperand(child, context);
    result.Append(part.GetString(&context));
  }
  ExprSetResult(node, result);
}

// Whether OBVal::Compare of the two reads them as they are stored, without filling a view:
// two integers are compared through their integer views, two doubles (double view only)
// through their double views. Copies have the same views (Compare masks the bits a copy
// drops), so the order is the same either way.
bool ExprCompareReadsAsStored(const OBVal& left, const OBVal& right) {
  if (left.IsInteger()) return right.IsInteger();
  return left.GetCanonicalType() == OBVal::kTypeDouble && right.GetCanonicalType() == OBVal::kTypeDouble;
}

// OBVal::Compare for operands read in place, whose order only counts by its sign. Two integers
// are ordered here: Compare gives them the sign of their difference too (by its integer
// comparison, or by its double one when both have a double view cached, which orders whole
// numbers the same way).
int ExprOrderInPlace(const OBVal& left, const OBVal& right) {
  if (left.IsInteger() && right.IsInteger()) {
    const int a = left.ToInt();
    const int b = right.ToInt();
    return (a > b) - (a < b);
  }
  return OBVal::Compare(left, right);
}

// Whether the three-way order of a relational operator's operands makes it true.
template <NodeKind kKind>
bool ExprOrderHolds(int order) {
  if constexpr (kKind == NodeKind::Node_Less) return order < 0;
  if constexpr (kKind == NodeKind::Node_LessEqual) return order <= 0;
  if constexpr (kKind == NodeKind::Node_Greater) return order > 0;
  return order >= 0;
}

// Whether a relational operator's operands take the in-place order below: a right operand read
// in place that nothing can change before the left one is read, and a left operand that is
// read in place too or evaluated. A constant never changes. A plain name (a local, a
// parameter, the loop bound `n` of `i < n`) is a slot that only script can change, and none
// runs between the two reads unless an enter hook other than the context's is installed (the
// debugger's may stop and let its client write variables): then the name is read as a copy.
// Tested without running anything: the right operand is then surely answered by ExprInPlace.
bool ExprRightIsSteady(const TreeNode* leftNode, const TreeNode* rightNode) {
  if (rightNode == nullptr || leftNode == nullptr) return false;
  if (rightNode->GetChildCount() != 0 || !ExprEvaluatesForValue(*rightNode)) return false;
  if (rightNode->GetKindCode() == kKindCodeConstant) return true;
  const NodeEnterHook hook = g_treeEnterHook;
  return (hook == nullptr || hook == &ContextEnterHook) &&
         rightNode->GetDirectKind() == NodeKind::Node_Identifier &&
         GetNodeEvaluator(NodeKind::Node_Identifier) == &ExprIdentifier;
}

// The answer of a relational operator whose right operand rightSource was read in place (its
// enter hook run) and stays as it is until the left one is read (ExprRightIsSteady): a left
// operand read in place too is ordered where it is stored when Compare only reads them
// (ExprCompareReadsAsStored), as no script runs between the left read and the comparison. Any
// other left operand is evaluated after the right one is copied, as the general order reads
// them, and compared as a copy.
template <NodeKind kKind>
bool ExprHoldsInPlace(QNBExecContext& context, TreeNode& leftNode, const OBVal& rightSource) {
  const OBVal* leftSource = ExprInPlace(&leftNode, context);
  if (leftSource != nullptr && ExprCompareReadsAsStored(*leftSource, rightSource)) {
    return ExprOrderHolds<kKind>(ExprOrderInPlace(*leftSource, rightSource));
  }
  const OBVal right(rightSource);
  const OBVal left = leftSource != nullptr ? OBVal(*leftSource) : ExprEvaluated(&leftNode, context);
  return ExprOrderHolds<kKind>(OBVal::Compare(left, right));
}

template <NodeKind kKind>
void ExprCompare(QNBExecContext& context, TreeNode& node) {
  if constexpr (kKind == NodeKind::Node_Less || kKind == NodeKind::Node_LessEqual ||
                kKind == NodeKind::Node_Greater || kKind == NodeKind::Node_GreaterEqual) {
    // The right operand comes first, as below.
    TreeNode* rightNode = node.GetChild(2);
    TreeNode* leftNode = node.GetChild(1);
    if (ExprRightIsSteady(leftNode, rightNode)) {
      if (const OBVal* rightSource = ExprInPlace(rightNode, context)) {
        OBVal result(ExprHoldsInPlace<kKind>(context, *leftNode, *rightSource));
        ExprSetResult(node, result);
        return;
      }
    }
  }
  const OBVal right = ExprOperand(node.GetChild(2), context);
  const OBVal left = ExprOperand(node.GetChild(1), context);
  bool answer = false;
  switch (kKind) {
    case NodeKind::Node_Less:
      answer = OBVal::Compare(left, right) < 0;
      break;
    case NodeKind::Node_LessEqual:
      answer = OBVal::Compare(left, right) <= 0;
      break;
    case NodeKind::Node_Greater:
      answer = OBVal::Compare(left, right) > 0;
      break;
    case NodeKind::Node_GreaterEqual:
      answer = OBVal::Compare(left, right) >= 0;
      break;
    case NodeKind::Node_Equal:
      answer = OBVal::Equals(left, right);
      break;
    case NodeKind::Node_NotEqual:
      answer = !OBVal::Equals(left, right);
      break;
    case NodeKind::Node_StrictEqual:
      answer = OBVal::StrictEquals(left, right);
      break;
    case NodeKind::Node_StrictNotEqual:
      answer = !OBVal::StrictEquals(left, right);
      break;
    default:
      break;
  }
  OBVal result(answer);
  ExprSetResult(node, result);
}

void ExprIn(QNBExecContext& context, TreeNode& node) {
  const OBVal object = ExprOperand(node.GetChild(2), context);
  bool answer = false;
  if (Symt* table = object.GetObject()) {
    const OBVal key = ExprOperand(node.GetChild(1), context);
    const OBVal* found = table->Lookup(key.ToKey(table), 0, nullptr);
    answer = found != nullptr && !found->IsUndefined();
  }
  OBVal result(answer);
  ExprSetResult(node, result);
}

// Is the class's prototype table on the chain of x (x itself included)?
bool ExprOnPrototypeChain(const Symt* x, const Symt* prototype) {
  for (int step = 0; x != nullptr && step < kMaxPrototypeChain; ++step) {
    if (x == prototype) return true;
    const OBVal* next = x->GetPrototype();
    x = next != nullptr ? next->GetObject() : nullptr;
  }
  return false;
}

void ExprInstanceOf(QNBExecContext& context, TreeNode& node) {
  bool answer = false;
  TreeNode* leftNode = node.GetChild(1);
  TreeNode* classNode = node.GetChild(2);
  const OBVal* leftFound = leftNode != nullptr ? EvalTargetGet(context, *leftNode, false) : nullptr;
  const OBVal x = leftFound != nullptr ? *leftFound : OBVal(GetUndefined());
  const OBVal* classFound =
      classNode != nullptr && leftFound != nullptr ? EvalTargetGet(context, *classNode, false) : nullptr;
  if (leftFound != nullptr && classFound != nullptr) {
    const OBVal c(*classFound);
    const CEvalKeys& keys = EvalKeys();
    if (x.IsObject() && c.IsObject()) {
      const OBVal* prototype = c.GetObject()->GetPrototype();
      answer = prototype != nullptr && prototype->GetObject() != nullptr &&
               ExprOnPrototypeChain(x.GetObject(), prototype->GetObject());
    } else {
      const int32_t kind = c.ToInt();
      if (kind == keys.objectClass) {
        answer = x.IsObject();
      } else if (kind == keys.functionClass) {
        answer = x.HasFunction();
      } else if (kind == keys.stringClass) {
        answer = x.IsString();
      } else if (kind == keys.numberClass) {
        answer = x.IsNumber();
      } else if (kind == keys.arrayClass) {
        answer = x.IsObject() && x.GetClassKey() == keys.arrayClass;
      }
    }
  }
  OBVal result(answer);
  ExprSetResult(node, result);
}

void ExprTypeOf(QNBExecContext& context, TreeNode& node) {
  TreeNode* operand = node.GetChild(1);
  const OBVal* found = operand != nullptr ? EvalTargetGet(context, *operand, false) : nullptr;
  const char* name = "undefined";
  if (found == nullptr || found->IsUndefined()) {
    name = "undefined";
  } else if (found->HasFunction()) {
    name = "function";
  } else if (found->IsBoolean()) {
    name = "boolean";
  } else if (found->IsString()) {
    name = "string";
  } else if (found->IsNumber()) {
    name = "number";
  } else {
    name = "object";
  }
  OBVal result(name);
  ExprSetResult(node, result);
}

void ExprAnd(QNBExecContext& context, TreeNode& node) {
  OBVal left = ExprOperand(node.GetChild(1), context);
  if (!left.ToBool()) {
    ExprSetResult(node, left);
    return;
  }
  OBVal right = ExprOperand(node.GetChild(2), context);
  ExprSetResult(node, right);
}

void ExprOr(QNBExecContext& context, TreeNode& node) {
  OBVal left = ExprOperand(node.GetChild(1), context);
  if (left.ToBool()) {
    ExprSetResult(node, left);
    return;
  }
  OBVal right = ExprOperand(node.GetChild(2), context);
  ExprSetResult(node, right);
}

void ExprNot(QNBExecContext& context, TreeNode& node) {
  OBVal result(!ExprOperand(node.GetChild(1), context).ToBool());
  ExprSetResult(node, result);
}

void ExprBitNot(QNBExecContext& context, TreeNode& node) {
  OBVal result(static_cast<int>(~EvalInt32(ExprOperand(node.GetChild(1), context))));
  ExprSetResult(node, result);
}

// ---- Assignments -----------------------------------------------------------------------------

// The fast path of the statement `name = name + constant` on a string: the general path copies
// the whole text into the operand, appends, and moves the copy back, so that a loop of appends
// costs the square of the length. Appending to the stored text in place leaves the same state:
//  - the read (Lookup) and the write (Put's own-only Lookup) must reach the same slot, so a
//    name read from a prototype and written as a new own member keeps the general path;
//  - the scope table is a plain or static table, whose Put is the base one (arguments and
//    dialog-variable tables store by rules of their own), and the key is no special slot;
//  - the slot holds a string and is not write-protected (a const refuses the assignment);
//  - the constant is a plain value, whose text is made without running script;
//  - the skipped nodes still become the current node in evaluation order.
// Only the lookups are cached (the target's cache, whose answers are Lookup's): every
// evaluation checks the rest again.
bool ExprAppendInPlace(QNBExecContext& context, TreeNode& node) {
  SEvalAppendShape shape;
  if (!EvalAppendShapeOf(node, shape)) return false;
  const int32_t key = shape.target->GetKey();
  Symt* scope = context.GetScopeTable();
  if (scope == nullptr || (scope->GetKind() != Symt::kKindPlain && scope->GetKind() != Symt::kKindStatic))
    return false;
  CLookupCache& cache = shape.target->LookupCache();
  OBVal* slot = scope->LookupCached(key, 0, &context, cache);
  if (slot == nullptr || !slot->IsString() || slot->IsWriteProtected()) return false;
  if (scope->LookupCached(key, Symt::kOwnOnly, &context, cache) != slot) return false;
  context.SetCurrentNode(shape.sum);
  context.SetCurrentNode(shape.left);
  context.SetCurrentNode(shape.right);
  slot->Add(*shape.constant, &context);
  return true;
}

void ExprAssign(QNBExecContext& context, TreeNode& node) {
  if (!ExprValueUsed(node) && ExprAppendInPlace(context, node)) return;
  TreeNode* target = node.GetChild(1);
  OBVal value = ExprOperand(node.GetChild(2), context);
  if (target == nullptr) return;
  if (!ExprValueUsed(node)) {
    EvalTargetSet(context, *target, value, true);
    return;
  }
  EvalTargetSet(context, *target, value, false);
  ExprSetResult(node, value);
}

// Whether storing the slot back into the plain name target would store it into itself: the
// target's cache holds the slot as the current scope's own slot, so PutCached finds the same
// slot through the same kept answer and leaves it as it is. A kept own slot proves the scope
// cacheable (no meta handlers, no dialog variables or arguments, whose stores run rules of
// their own), and its change stamp proves the slot is still the key's.
bool ExprStoresIntoItself(QNBExecContext& context, TreeNode& target, const OBVal* slot) {
  if (target.GetKindCode() != kKindCodeIdentifier || target.GetChildCount() != 0) return false;
  const Symt* scope = context.GetScopeTable();
  const CLookupCache& cache = target.LookupCache();
  return scope != nullptr && cache.owner == scope && cache.ownerStamp == scope->GetChangeStamp() &&
         cache.slot == slot && cache.key == target.GetKey() && !slot->IsObjectOrFunction();
}

// ExprCompoundAssign once its right operand is read: the target is read, changed and stored
// back, and the node's result is the old value when it is used.
void ExprCompoundAssignWith(QNBExecContext& context, TreeNode& node, TreeNode* target, TreeNode* operatorNode,
                            const OBVal& right);

void ExprCompoundAssign(QNBExecContext& context, TreeNode& node) {
  TreeNode* target = node.GetChild(1);
  TreeNode* operatorNode = node.GetChild(3);
  if (target == nullptr || operatorNode == nullptr) return;
  // A constant operand (the step of ++ and --) is read where it stands: nothing that runs
  // below can change it. Any other operand is copied before the target is read.
  TreeNode* rightNode = node.GetChild(2);
  OBVal evaluated;
  const OBVal* constant = rightNode != nullptr && rightNode->GetKindCode() == kKindCodeConstant
                              ? ExprInPlace(rightNode, context)
                              : nullptr;
  if (constant == nullptr) evaluated = ExprOperand(rightNode, context);
  ExprCompoundAssignWith(context, node, target, operatorNode, constant != nullptr ? *constant : evaluated);
}

void ExprCompoundAssignWith(QNBExecContext& context, TreeNode& node, TreeNode* target, TreeNode* operatorNode,
                            const OBVal& right) {
  const uint8_t code = operatorNode->GetKindCode();
  // The counter of a loop whose slot is the scope's own integer member: the lookup below would
  // answer that slot, and the store-into-itself case changes it where it is stored.
  if (code == kKindCodeIncOp && target->GetKindCode() == kKindCodeIdentifier &&
      target->GetChildCount() == 0) {
    Symt* scope = context.GetScopeTable();
    OBVal* kept = scope != nullptr ? ExprOwnMemberSlot(context, *scope, *target) : nullptr;
    if (kept != nullptr && kept->IsInteger() && !kept->IsWriteProtected()) {
      if (ExprValueUsed(node)) {
        OBVal old(*kept);
        ExprSetResult(node, old);
      }
      kept->AddInt(right.ToInt());
      return;
    }
  }
  OBVal* slot = EvalTargetGet(context, *target, true);
  if (ExprValueUsed(node)) {
    OBVal old = code == kKindCodeIncOp && !slot->IsInteger() ? OBVal(slot->GetDouble()) : OBVal(*slot);
    ExprSetResult(node, old);
  }
  // The counter of a loop: an integer name changed by ++ or -- where it is stored. The store
  // the general path ends with would store the slot into itself (ExprStoresIntoItself), so it
  // is left out.
  if (code == kKindCodeIncOp && slot->IsInteger() && !slot->IsWriteProtected() &&
      ExprStoresIntoItself(context, *target, slot)) {
    slot->AddInt(right.ToInt());
    return;
  }
  // A constant is never changed in place: the changed copy is offered to the assignment,
  // which refuses it.
  OBVal copy;
  OBVal* changed = slot;
  if (slot->IsWriteProtected()) {
    copy = *slot;
    changed = &copy;
  }
  switch (code) {
    case kKindCodeIncOp:
      changed->AddInt(right.ToInt());
      break;
    case kKindCodeAdd:
      changed->Add(right, &context);
      break;
    case kKindCodeSub:
      changed->Sub(right);
      break;
    case kKindCodeMul:
      changed->Mul(right);
      break;
    case kKindCodeDiv:
      changed->Div(right);
      break;
    default:
      break;
  }
  EvalTargetSet(context, *target, *changed, false);
}

void ExprCompoundAssignOp(QNBExecContext& context, TreeNode& node) {
  TreeNode* target = node.GetChild(1);
  TreeNode* operatorNode = node.GetChild(3);
  if (target == nullptr || operatorNode == nullptr) return;
  const OBVal old = ExprOperand(target, context);
  const OBVal right = ExprOperand(node.GetChild(2), context);
  OBVal computed(old);
  EvalApply(operatorNode->GetEvaluatorMember(), computed, right, context);
  if (ExprValueUsed(node)) node.SetValue(old);
  EvalTargetSet(context, *target, computed, true);
}

void ExprPreIncrement(QNBExecContext& context, TreeNode& node) {
  TreeNode* target = node.GetChild(1);
  if (target == nullptr) return;
  OBVal value = ExprOperand(target, context);
  const OBVal step = ExprOperand(node.GetChild(2), context);
  value.AddInt(step.ToInt());
  EvalTargetSet(context, *target, value, false);
  ExprSetResult(node, value);
}

// ---- Calls -----------------------------------------------------------------------------------

// A function under the call key in the current scope chain, invoked without this. The name
// node keeps the answer for the next call. Inline in ExprCall: every call by name runs it.
inline __attribute__((always_inline)) bool ExprTryGlobalCall(QNBExecContext& context, TreeNode& node,
                                                             TreeNode& nameNode, int32_t key,
                                                             Symt** knownGlobal = nullptr) {
  Symt* scope = context.GetScopeTable();
  OBVal* found = scope != nullptr
                     ? ExprLookupInScope(context, *scope, key, 0, nameNode.LookupCache(), knownGlobal)
                     : nullptr;
  if (found == nullptr || !found->HasFunction()) return false;
  found->GetFunction()->Invoke(&context, &node, nullptr);
  return true;
}

bool ExprTryValueMethod(QNBExecContext& context, TreeNode& node, int32_t nameKey, int count, OBVal* value) {
  if ((GetLanguageMode() & kModeNative) != 0) {
    const auto findValueMethod = GetExecHooks().findValueMethod;
    OrbiskValueFn* method = findValueMethod != nullptr ? findValueMethod(nameKey, count) : nullptr;
    return method != nullptr && CheckArgsAndRun(node, *method, value, context);
  }
  EPrototype which = kProtoValueRoot;
  if (value->IsString()) {
    which = kProtoString;
  } else if (value->IsNumber()) {
    which = kProtoNumber;
  } else if (value->HasFunction()) {
    which = kProtoFunction;
  }
  OBVal* prototype = context.GetPrototype(which);
  Symt* table = prototype != nullptr ? prototype->GetObject() : nullptr;
  OBVal* method = table != nullptr ? table->Lookup(nameKey, Symt::kNoGlobal, nullptr) : nullptr;
  if (method == nullptr || !method->HasFunction()) return false;
  method->GetFunction()->Invoke(&context, &node, value);
  return true;
}

// Sets the object node's key for the object runtime's member call and puts it back afterwards,
// so that an implicit receiver stays implicit for the next evaluation.
class CExprObjectKeyScope {
public:
  CExprObjectKeyScope(TreeNode& objectNode, int32_t key) : m_node(objectNode), m_saved(objectNode.GetKey()) {
    objectNode.SetKey(key);
  }
  ~CExprObjectKeyScope() { m_node.SetKey(m_saved); }
  CExprObjectKeyScope(const CExprObjectKeyScope&) = delete;
  CExprObjectKeyScope& operator=(const CExprObjectKeyScope&) = delete;

private:
  TreeNode& m_node;
  int32_t m_saved;
};

void ExprCall(QNBExecContext& context, TreeNode& node) {
  // The name, the object and the arguments read with one test of the child count.
  const std::vector<TreeNode*>& children = node.GetChildren();
  if (children.size() < 2) return;
  TreeNode* nameNode = children[0];
  TreeNode* objectNode = children[1];
  TreeNode* arguments = node.HasFlags(TreeNode::kFlagArgsInFirstChild) ? nameNode->GetChild(1)
                        : children.size() >= 3                         ? children.back()
                                                                       : nullptr;
  const CEvalKeys& keys = EvalKeys();
  const int32_t nameKey = nameNode->GetKey();
  const int count = arguments != nullptr ? arguments->GetChildCount() : 0;
  const int32_t objectKey = objectNode->GetKey();
  const bool implicit = objectKey == 0;
  const int32_t objectName =
      implicit ? ((GetLanguageMode() & kModeFull) != 0 ? keys.noThis : keys.thisKey) : objectKey;
  Symt* scope = context.GetScopeTable();

  OBVal* object = nullptr;
  Symt* knownGlobal = nullptr;
  if (objectName != keys.noThis && scope != nullptr) {
    object = ExprLookupInScope(context, *scope, objectName, Symt::kNoThisCreation, objectNode->LookupCache(),
                               &knownGlobal);
  }
  if (object != nullptr && object->IsObject()) {
    QNBObjRT& runtime = context.GetObjRT();
    CExprObjectKeyScope key(*objectNode, objectName);
    runtime.m_callNode = &node;
    runtime.m_objectNode = objectNode;
    runtime.m_memberNode = nameNode;
    runtime.m_argumentsNode = arguments;
    runtime.m_result = nullptr;
    runtime.CallMember();
    return;
  }
  if (implicit || objectName == keys.noThis) {
    int32_t callKey = arguments != nullptr ? arguments->GetKey() : 0;
    if (callKey == 0) {
      callKey = CombineFunctionKey(nameKey, count);
      if (arguments != nullptr) arguments->SetKey(callKey);
    }
    if (ExprTryGlobalCall(context, node, *nameNode, callKey, &knownGlobal)) return;
    if (count > 0) {
      callKey = callKey == nameKey ? nameKey + 16 * count : nameKey;
      arguments->SetKey(callKey);
      if (ExprTryGlobalCall(context, node, *nameNode, callKey)) return;
    }
  } else if (object != nullptr) {
    if (ExprTryValueMethod(context, node, nameKey, count, object)) return;
  }
  CLunexString message("unknown function: ");
  message += KeyName(nameKey);
  message += ':';
  message += static_cast<char>('0' + count);
  QNBExecContext::RaiseError(context, message, keys.errorClass, false);
}

void ExprCallValue(QNBExecContext& context, TreeNode& node) {
  const OBVal function = ExprOperand(node.GetChild(1), context);
  node.SetValue(function);
  if (!function.HasFunction()) return;
  Symt* scope = context.GetScopeTable();
  OBVal* found =
      scope != nullptr ? scope->Lookup(EvalKeys().thisKey, Symt::kNoThisCreation, &context) : nullptr;
  OBVal thisValue(found != nullptr ? *found : OBVal());
  function.GetFunction()->Invoke(&context, &node, found != nullptr ? &thisValue : nullptr);
}

void ExprNew(QNBExecContext& context, TreeNode& node) {
  OBVal instance = ExprOperand(node.GetChild(1), context);
  ExprSetResult(node, instance);
}

void ExprObjectLiteral(QNBExecContext& context, TreeNode& node) {
  context.GetObjRT().MakeObjectLiteral(node);
}
void ExprArrayLiteral(QNBExecContext& context, TreeNode& node) { context.GetObjRT().MakeArrayLiteral(node); }

void ExprRegExp(QNBExecContext& context, TreeNode& node) {
  OBVal object;
  // A class that cannot be made leaves the plain object, whose errors are reported through the context.
  (void)context.GetObjRT().NewObject(object, EvalKeys().regExpClass, &node);
  ExprSetResult(node, object);
}

// ---- Session forms ---------------------------------------------------------------------------

void ExprSessionVar(QNBExecContext& context, TreeNode& node) {
  if (OrbiskUserFn* getter = ExprGetSessionData()) getter->Run(context, node);
}

void ExprSessionObject(QNBExecContext& context, TreeNode& node) {
  OBVal* object = QNBObjRT::GetProcessObject(context.GetSessionKey());
  TreeNode* argument = node.GetChild(1);
  if (argument == nullptr) {
    node.SetValue(object != nullptr ? *object : OBVal(0));
    return;
  }
  if (object == nullptr || !object->IsObject()) {
    node.SetValue(OBVal(0));
    return;
  }
  context.PushScope(new OBVal(*object));
  struct CPopScope {
    QNBExecContext& context;
    ~CPopScope() { delete context.PopScope(); }
  } pop{context};
  OBVal value = ExprOperand(argument, context);
  ExprSetResult(node, value);
}

// The relational operators answered by ExprHoldsInPlace, each while its installed evaluator
// is ExprCompare of its kind.
template <NodeKind kKind>
bool ExprConditionHolds(QNBExecContext& context, TreeNode& condition, bool& holds) {
  if (GetNodeEvaluator(kKind) != &ExprCompare<kKind>) return false;
  TreeNode* rightNode = condition.GetChild(2);
  TreeNode* leftNode = condition.GetChild(1);
  // The test ExprInPlace makes, made before any hook runs.
  if (!ExprRightIsSteady(leftNode, rightNode)) return false;
  // What Evaluate and ExprCompare run, in their order, without storing the answer.
  RunNodeEnterHook(context, condition);
  holds = ExprHoldsInPlace<kKind>(context, *leftNode, *ExprInPlace(rightNode, context));
  // ResetChildValues, unrolled for the two operands a relational node has: a name or a
  // constant read in place keeps no result of its own, so each test is usually all there is.
  if (condition.GetChildCount() == 2) {
    for (TreeNode* operand : {leftNode, rightNode}) {
      if (OBVal* result = operand->GetResult()) result->Reset(true);
    }
  } else {
    condition.ResetChildValues();
  }
  return true;
}

}  // namespace

bool EvalConditionInPlace(QNBExecContext& context, TreeNode& condition, bool& holds) {
  if (!ExprEvaluatesForValue(condition)) return false;
  switch (condition.GetDirectKind()) {
    case NodeKind::Node_Less:
      return ExprConditionHolds<NodeKind::Node_Less>(context, condition, holds);
    case NodeKind::Node_LessEqual:
      return ExprConditionHolds<NodeKind::Node_LessEqual>(context, condition, holds);
    case NodeKind::Node_Greater:
      return ExprConditionHolds<NodeKind::Node_Greater>(context, condition, holds);
    case NodeKind::Node_GreaterEqual:
      return ExprConditionHolds<NodeKind::Node_GreaterEqual>(context, condition, holds);
    default:
      return false;
  }
}

namespace {

// The evaluators InstallExpressionEvaluators installs, by kind.
const SEvaluatorEntry kExprEvaluators[] = {
    {NodeKind::Node_Identifier, &ExprIdentifier},
    {NodeKind::Node_Member, &ExprMember},
    {NodeKind::Node_SessionVar, &ExprSessionVar},
    {NodeKind::Node_SessionObject, &ExprSessionObject},
    {NodeKind::Node_Add, &ExprBinary<NodeKind::Node_Add>},
    {NodeKind::Node_Sub, &ExprBinary<NodeKind::Node_Sub>},
    {NodeKind::Node_Mul, &ExprBinary<NodeKind::Node_Mul>},
    {NodeKind::Node_Div, &ExprBinary<NodeKind::Node_Div>},
    {NodeKind::Node_IncOp, &ExprBinary<NodeKind::Node_IncOp>},
    {NodeKind::Node_Mod, &ExprBinary<NodeKind::Node_Mod>},
    {NodeKind::Node_StoConcat, &ExprBinary<NodeKind::Node_StoConcat>},
    {NodeKind::Node_StoIndex, &ExprBinary<NodeKind::Node_StoIndex>},
    {NodeKind::Node_BitAnd, &ExprBinary<NodeKind::Node_BitAnd>},
    {NodeKind::Node_BitOr, &ExprBinary<NodeKind::Node_BitOr>},
    {NodeKind::Node_BitXor, &ExprBinary<NodeKind::Node_BitXor>},
    {NodeKind::Node_ShiftLeft, &ExprBinary<NodeKind::Node_ShiftLeft>},
    {NodeKind::Node_ShiftRight, &ExprBinary<NodeKind::Node_ShiftRight>},
    {NodeKind::Node_ShiftRightUnsigned, &ExprBinary<NodeKind::Node_ShiftRightUnsigned>},
    {NodeKind::Node_Negate, &ExprNegate},
    {NodeKind::Node_Concat, &ExprConcat},
    {NodeKind::Node_Less, &ExprCompare<NodeKind::Node_Less>},
    {NodeKind::Node_LessEqual, &ExprCompare<NodeKind::Node_LessEqual>},
    {NodeKind::Node_Greater, &ExprCompare<NodeKind::Node_Greater>},
    {NodeKind::Node_GreaterEqual, &ExprCompare<NodeKind::Node_GreaterEqual>},
    {NodeKind::Node_Equal, &ExprCompare<NodeKind::Node_Equal>},
    {NodeKind::Node_NotEqual, &ExprCompare<NodeKind::Node_NotEqual>},
    {NodeKind::Node_StrictEqual, &ExprCompare<NodeKind::Node_StrictEqual>},
    {NodeKind::Node_StrictNotEqual, &ExprCompare<NodeKind::Node_StrictNotEqual>},
    {NodeKind::Node_In, &ExprIn},
    {NodeKind::Node_InstanceOf, &ExprInstanceOf},
    {NodeKind::Node_TypeOf, &ExprTypeOf},
    {NodeKind::Node_And, &ExprAnd},
    {NodeKind::Node_Or, &ExprOr},
    {NodeKind::Node_Not, &ExprNot},
    {NodeKind::Node_BitNot, &ExprBitNot},
    {NodeKind::Node_Assign, &ExprAssign},
    {NodeKind::Node_CompoundAssign, &ExprCompoundAssign},
    {NodeKind::Node_CompoundAssignOp, &ExprCompoundAssignOp},
    {NodeKind::Node_PreIncrement, &ExprPreIncrement},
    {NodeKind::Node_Call, &ExprCall},
    {NodeKind::Node_CallValue, &ExprCallValue},
    {NodeKind::Node_New, &ExprNew},
    {NodeKind::Node_ObjectLiteral, &ExprObjectLiteral},
    {NodeKind::Node_ArrayLiteral, &ExprArrayLiteral},
    {NodeKind::Node_RegExp, &ExprRegExp},
};

}  // namespace

const OBVal* EvalLookupPlainName(QNBExecContext& context, TreeNode& node) {
  return ExprLookupName(context, node);
}

bool EvalAppendInPlace(QNBExecContext& context, TreeNode& node) { return ExprAppendInPlace(context, node); }

bool EvalAppendShapeOf(const TreeNode& node, SEvalAppendShape& shape) {
  TreeNode* target = node.GetChild(1);
  TreeNode* sum = node.GetChild(2);
  if (target == nullptr || sum == nullptr || node.GetChildCount() != 2) return false;
  if (target->GetKindCode() != kKindCodeIdentifier || target->GetChildCount() != 0) return false;
  if (sum->GetKindCode() != kKindCodeAdd || sum->GetChildCount() != 2 || !ExprEvaluatesForValue(*sum))
    return false;
  TreeNode* left = sum->GetChild(1);
  TreeNode* right = sum->GetChild(2);
  if (left == nullptr || right == nullptr || !ExprEvaluatesForValue(*left) || !ExprEvaluatesForValue(*right))
    return false;
  const int32_t key = target->GetKey();
  if (left->GetKindCode() != kKindCodeIdentifier || left->GetChildCount() != 0 || left->GetKey() != key)
    return false;
  if (right->GetKindCode() != kKindCodeConstant) return false;
  const OBVal& constant = static_cast<const ConstValueFn*>(right->GetEvaluator())->GetConstant();
  if (constant.IsObjectOrFunction() || Symt::SpecialSlotOfKey(key) >= 0) return false;
  shape.target = target;
  shape.sum = sum;
  shape.left = left;
  shape.right = right;
  shape.constant = &constant;
  return true;
}

void EvalCall(QNBExecContext& context, TreeNode& node) { ExprCall(context, node); }

void EvalCompoundAssignWith(QNBExecContext& context, TreeNode& node, const OBVal& right) {
  ExprCompoundAssignWith(context, node, node.GetChild(1), node.GetChild(3), right);
}

NodeEvaluator StandardExpressionEvaluator(NodeKind kind) noexcept {
  return EvalEvaluatorOf(kExprEvaluators, kind);
}

void InstallExpressionEvaluators() {
  for (const SEvaluatorEntry& entry : kExprEvaluators) SetNodeEvaluator(entry.kind, entry.evaluator);
}

}  // namespace QNB
