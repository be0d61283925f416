// PreparedBody.cpp - the prepared form of function bodies (PreparedBody.h).
//
// Each prepared node stands for one syntax-tree node and does what the node's installed
// evaluator does on its general path (the evaluators' own shortcuts give the same answers by
// their design), in the same order:
//  - an operand is read as ExprOperand reads it: a constant or a plain name in place, with its
//    enter hook, anything else evaluated through the tree and its result moved out;
//  - every node the tree would evaluate runs the enter hook before its operands, so the current
//    node of error texts and the debugger's stops are the tree's;
//  - a statement block switches the language mode as the tree's does, and a statement lets go
//    of the results its children left in their nodes at its end, as Evaluate does (only
//    children run through the tree leave any).
// Values live in locals of the prepared functions instead of in the nodes' results: only the
// node's parent ever reads a result, and here the parent is prepared too. A node whose kind has
// another evaluator installed, whose children are not those the parser gives, or which lies
// deeper than kMaxPreparedDepth is evaluated through the tree.
#include "script/engine/eval/PreparedBody.h"

#include <atomic>
#include <memory>
#include <vector>

#include "script/ScriptLimits.h"
#include "script/engine/eval/Callables.h"
#include "script/engine/eval/EvalInternal.h"
#include "script/engine/eval/EvalOperators.h"
#include "script/engine/eval/ExecContext.h"
#include "script/engine/objects/QNBObjRT.h"
#include "script/engine/symbols/Symt.h"
#include "script/engine/tree/TreeNode.h"
#include "script/engine/values/OBVal.h"

namespace QNB {

namespace {

std::atomic<bool> g_preparedBodies{true};

// One prepared node: what it computes as an operand (value) and as a statement (run), the tree
// node it stands for and its prepared operands.
struct SPrepared {
  OBVal (*value)(const SPrepared& prepared, QNBExecContext& context) = nullptr;
  void (*run)(const SPrepared& prepared, QNBExecContext& context) = nullptr;
  TreeNode* node = nullptr;
  const SPrepared* a = nullptr;
  const SPrepared* b = nullptr;
  const SPrepared* c = nullptr;
  const SPrepared* d = nullptr;
  // A constant read in place (the constant's own evaluator holds it).
  const OBVal* constant = nullptr;
  // The statements of a block, the initialisers of a declaration.
  const SPrepared* const* list = nullptr;
  int listCount = 0;
  // For a relational or equality operator: its answer as a condition reads it, without the
  // value (null for any other node).
  bool (*test)(const SPrepared& prepared, QNBExecContext& context) = nullptr;
  // An operand read in place (a constant or a plain name): PreparedPlace answers the value
  // where it is stored.
  bool inPlace = false;
  // A plain name, read or assigned: the name node's lookup cache, its key and whether that is
  // an ordinary key (no special slot).
  CLookupCache* cache = nullptr;
  int32_t key = 0;
  bool ordinaryKey = false;
  // The name's index among the names of the running call's bound frame, as the last frame
  // that listed it had it (-1: none yet). Every call of the body lists its parameters and
  // leading locals in the same order, so the index usually holds for the next call too; it is
  // only a guess, tested against the frame each time.
  mutable int frameIndex = -1;
  // An assignment statement of the shape `name = name + constant`, which may append in place.
  const struct SPreparedAppend* append = nullptr;
  // A statement some of whose statements run through the tree, which may leave results in
  // their nodes: those are let go at its end, as Evaluate lets go of its children's results.
  // Prepared statements and operands leave none.
  bool resetsChildren = false;
  // The constant initialiser of a `var` declarator that declares a plain local (no const or
  // static mark) under an ordinary name, which is then its key (with frameIndex the local's).
  bool declaresLocal = false;
  // The block of a function body (PreparedBodyBlock): how many of its first statements are
  // `var` statements that declare locals by constants alone; their initialisers, all in one
  // list, are in a's list.
  int leadingDeclarations = 0;
};

// What the append in place of `name = name + constant` needs beyond the assignment's target:
// the parts of its shape and, for a string constant, the constant's text.
struct SPreparedAppend {
  SEvalAppendShape shape;
  const CLunexString* text = nullptr;
};

// ---- Through the tree ------------------------------------------------------------------------

// An operand evaluated by its node, its result moved out (ExprEvaluated).
OBVal PreparedTreeValue(const SPrepared& prepared, QNBExecContext& context) {
  prepared.node->Evaluate(&context);
  OBVal* result = prepared.node->GetResult();
  return result != nullptr ? OBVal(std::move(*result)) : OBVal();
}

// A statement evaluated by its node.
void PreparedTreeRun(const SPrepared& prepared, QNBExecContext& context) {
  prepared.node->Evaluate(&context);
}

// An expression as a statement whose value is let go: what Evaluate does for a node whose value
// is not used, with the result left in no node.
void PreparedRunForEffect(const SPrepared& prepared, QNBExecContext& context) {
  (void)prepared.value(prepared, context);
}

// A missing operand reads as integer 0, as ExprOperand reads it.
OBVal PreparedNone(const SPrepared& /*prepared*/, QNBExecContext& /*context*/) { return OBVal(); }

// ---- Operands read in place ------------------------------------------------------------------

// The index of the first of the frame's names that is key, -1 when it lists none.
inline int PreparedFrameIndexOf(const SBoundNames& frame, int32_t key) {
  for (int i = 0; i < frame.count; ++i) {
    if (frame.keys[i] == key) return i;
  }
  return -1;
}

// The bound frame of the running call while it describes the scope (SBoundNames): its names
// are then exactly the scope's members.
inline const SBoundNames* PreparedFrameOf(QNBExecContext& context, const Symt& scope) {
  const SBoundNames* frame = context.GetBoundFrame();
  return frame != nullptr && frame->table == &scope && frame->stamp == scope.GetChangeStamp() ? frame
                                                                                              : nullptr;
}

// The slot the frame holds for the prepared name: its name at the guessed index, which is then
// the frame's first name that is key (names repeat only among the parameters, which every call
// of the body lists alike). Null when the guess misses.
inline OBVal* PreparedFrameSlot(const SPrepared& prepared, const SBoundNames& frame) {
  const int index = prepared.frameIndex;
  return index >= 0 && index < frame.count && frame.keys[index] == prepared.key ? frame.slots[index]
                                                                                : nullptr;
}

// The slot of a plain name as the tree's lookups with flags (0, or kNoThisCreation for a path's
// first name) find it first, when one of their first two tests answers: the answer the name
// node kept while it is the current scope's under the scope's stamp (which may be none), else
// the slot of the frame's name (an ordinary name: a frame lists no other). False when neither
// answers; the name's frame index is then renewed.
inline bool PreparedKeptSlot(const SPrepared& prepared, QNBExecContext& context, const Symt& scope,
                             OBVal*& slot, int flags = 0) {
  const CLookupCache& cache = *prepared.cache;
  if (cache.owner == &scope && cache.ownerStamp == scope.GetChangeStamp() && cache.key == prepared.key &&
      ((cache.flags ^ flags) & ~Symt::kOwnOnly) == 0) {
    slot = cache.slot;
    return true;
  }
  const SBoundNames* frame = prepared.ordinaryKey ? PreparedFrameOf(context, scope) : nullptr;
  if (frame == nullptr) return false;
  slot = PreparedFrameSlot(prepared, *frame);
  if (slot != nullptr) return true;
  prepared.frameIndex = PreparedFrameIndexOf(*frame, prepared.key);
  return false;
}

// The slot of a plain name as the tree's lookup finds it (null: not found): a kept answer, else
// the lookup itself (which keeps its answer in the same cache).
inline const OBVal* PreparedLookup(const SPrepared& prepared, QNBExecContext& context) {
  const Symt* scope = context.GetScopeTable();
  if (scope == nullptr) return nullptr;
  if (OBVal* slot = nullptr; PreparedKeptSlot(prepared, context, *scope, slot)) return slot;
  return EvalLookupPlainName(context, *prepared.node);
}

// An operand read in place, its enter hook run: the constant, or the name's slot (undefined
// when it is not found). Valid until script runs.
inline __attribute__((always_inline)) const OBVal* PreparedPlace(const SPrepared& operand,
                                                                 QNBExecContext& context) {
  RunNodeEnterHook(context, *operand.node);
  if (operand.constant != nullptr) return operand.constant;
  const OBVal* found = PreparedLookup(operand, context);
  return found != nullptr ? found : &GetUndefined();
}

// PreparedPlace for a caller that found the context's enter hook installed, which only notes
// the node, and runs no script since: the node is noted without the test of the hook.
inline __attribute__((always_inline)) const OBVal* PreparedPlaceNoted(const SPrepared& operand,
                                                                      QNBExecContext& context) {
  context.SetCurrentNode(operand.node);
  if (operand.constant != nullptr) return operand.constant;
  const OBVal* found = PreparedLookup(operand, context);
  return found != nullptr ? found : &GetUndefined();
}

// Its value of its own: a copy of what is stored.
OBVal PreparedInPlace(const SPrepared& prepared, QNBExecContext& context) {
  return OBVal(*PreparedPlace(prepared, context));
}

// ---- Operators -------------------------------------------------------------------------------

inline OBVal PreparedOperand(const SPrepared* operand, QNBExecContext& context) {
  return operand->value(*operand, context);
}

// Whether the operator, applied to left, reads right as it is stored, without changing it, so
// that it gives the same result on the stored value as on a copy: a number on the right of a
// number for the arithmetic operators (numbers are read through their views, GetDouble fills
// none), a number on the right of anything for the remainder, bitwise and shift operators.
template <NodeKind kKind>
inline bool PreparedReadsAsStored(const OBVal& left, const OBVal& right) {
  if constexpr (kKind == NodeKind::Node_Add || kKind == NodeKind::Node_Sub || kKind == NodeKind::Node_Mul ||
                kKind == NodeKind::Node_Div) {
    return left.IsNumber() && right.IsNumber();
  } else {
    return right.IsNumber();
  }
}

template <NodeKind kKind>
OBVal PreparedBinary(const SPrepared& prepared, QNBExecContext& context) {
  RunNodeEnterHook(context, *prepared.node);
  // A left operand read in place is copied here, as PreparedInPlace (its value function) would
  // copy it, without the call through the function pointer and the value it returns.
  OBVal left = prepared.a->inPlace ? OBVal(*PreparedPlace(*prepared.a, context))
                                   : PreparedOperand(prepared.a, context);
  const SPrepared& rightOperand = *prepared.b;
  if (rightOperand.inPlace) {
    // Read in place: nothing runs between the read and the operator, which on numbers runs no
    // script either.
    const OBVal* right = PreparedPlace(rightOperand, context);
    if (PreparedReadsAsStored<kKind>(left, *right)) {
      EvalApply(kKind, left, *right, context);
    } else {
      const OBVal copy(*right);
      EvalApply(kKind, left, copy, context);
    }
    return left;
  }
  const OBVal right = PreparedOperand(&rightOperand, context);
  EvalApply(kKind, left, right, context);
  return left;
}

// Whether the answer of a relational or equality operator is the same on the stored operands
// as on copies: two integers, read through their integer views.
inline bool PreparedComparesAsStored(const OBVal& left, const OBVal& right) {
  return left.IsInteger() && right.IsInteger();
}

template <NodeKind kKind>
bool PreparedAnswer(const OBVal& left, const OBVal& right) {
  if constexpr (kKind == NodeKind::Node_Less) {
    return OBVal::Compare(left, right) < 0;
  } else if constexpr (kKind == NodeKind::Node_LessEqual) {
    return OBVal::Compare(left, right) <= 0;
  } else if constexpr (kKind == NodeKind::Node_Greater) {
    return OBVal::Compare(left, right) > 0;
  } else if constexpr (kKind == NodeKind::Node_GreaterEqual) {
    return OBVal::Compare(left, right) >= 0;
  } else if constexpr (kKind == NodeKind::Node_Equal) {
    return OBVal::Equals(left, right);
  } else if constexpr (kKind == NodeKind::Node_NotEqual) {
    return !OBVal::Equals(left, right);
  } else if constexpr (kKind == NodeKind::Node_StrictEqual) {
    return OBVal::StrictEquals(left, right);
  } else {
    return !OBVal::StrictEquals(left, right);
  }
}

// The answer for two integers, as Compare, Equals and StrictEquals give it for them.
template <NodeKind kKind>
bool PreparedIntegerAnswer(int left, int right) {
  if constexpr (kKind == NodeKind::Node_Less) {
    return left < right;
  } else if constexpr (kKind == NodeKind::Node_LessEqual) {
    return left <= right;
  } else if constexpr (kKind == NodeKind::Node_Greater) {
    return left > right;
  } else if constexpr (kKind == NodeKind::Node_GreaterEqual) {
    return left >= right;
  } else if constexpr (kKind == NodeKind::Node_Equal || kKind == NodeKind::Node_StrictEqual) {
    return left == right;
  } else {
    return left != right;
  }
}

// The relational and equality operators read their right operand first. Two operands read in
// place are compared where they are stored while no enter hook but the context's runs between
// the two reads (the debugger's may stop and let its client change a variable).
// The answer on copies of two operands read in place, and on two operands evaluated: out of
// line, so that the two integers' answer below runs without their copies' set-up.
template <NodeKind kKind>
__attribute__((noinline)) bool PreparedAnswerOfCopies(const OBVal& left, const OBVal& right) {
  const OBVal rightCopy(right);
  const OBVal leftCopy(left);
  return PreparedAnswer<kKind>(leftCopy, rightCopy);
}

template <NodeKind kKind>
__attribute__((noinline)) bool PreparedAnswerOfOperands(const SPrepared& prepared, QNBExecContext& context) {
  const OBVal right = PreparedOperand(prepared.b, context);
  const OBVal left = PreparedOperand(prepared.a, context);
  return PreparedAnswer<kKind>(left, right);
}

template <NodeKind kKind>
bool PreparedCompareTest(const SPrepared& prepared, QNBExecContext& context) {
  RunNodeEnterHook(context, *prepared.node);
  const SPrepared& leftOperand = *prepared.a;
  const SPrepared& rightOperand = *prepared.b;
  if (leftOperand.inPlace && rightOperand.inPlace && g_treeEnterHook == &ContextEnterHook) {
    const OBVal* right = PreparedPlaceNoted(rightOperand, context);
    const OBVal* left = PreparedPlaceNoted(leftOperand, context);
    if (PreparedComparesAsStored(*left, *right))
      return PreparedIntegerAnswer<kKind>(left->ToInt(), right->ToInt());
    return PreparedAnswerOfCopies<kKind>(*left, *right);
  }
  return PreparedAnswerOfOperands<kKind>(prepared, context);
}

// The answer as the operator's value: a boolean in full mode, else the integer 0 or 1.
template <NodeKind kKind>
OBVal PreparedCompare(const SPrepared& prepared, QNBExecContext& context) {
  return OBVal(PreparedCompareTest<kKind>(prepared, context));
}

OBVal PreparedAnd(const SPrepared& prepared, QNBExecContext& context) {
  RunNodeEnterHook(context, *prepared.node);
  OBVal left = PreparedOperand(prepared.a, context);
  if (!left.ToBool()) return left;
  return PreparedOperand(prepared.b, context);
}

OBVal PreparedOr(const SPrepared& prepared, QNBExecContext& context) {
  RunNodeEnterHook(context, *prepared.node);
  OBVal left = PreparedOperand(prepared.a, context);
  if (left.ToBool()) return left;
  return PreparedOperand(prepared.b, context);
}

OBVal PreparedNot(const SPrepared& prepared, QNBExecContext& context) {
  RunNodeEnterHook(context, *prepared.node);
  return OBVal(!PreparedOperand(prepared.a, context).ToBool());
}

OBVal PreparedNegate(const SPrepared& prepared, QNBExecContext& context) {
  RunNodeEnterHook(context, *prepared.node);
  const OBVal operand = PreparedOperand(prepared.a, context);
  OBVal result(0);
  result.Sub(operand);
  return result;
}

// ---- Member paths and object literals --------------------------------------------------------

// The slot of a path's first name as AccessPath's lookup answers it (an own-slot lookup that
// makes no "this"): a kept answer, else the lookup itself.
inline OBVal* PreparedPathRoot(const SPrepared& path, QNBExecContext& context, Symt& scope) {
  if (OBVal* slot = nullptr; PreparedKeptSlot(path, context, scope, slot, Symt::kNoThisCreation)) return slot;
  return scope.LookupCached(path.key, Symt::kNoThisCreation, &context, *path.cache);
}

// The value of a path's index expression as the walk asks for it: its prepared operand, the one
// made for the segment's expression (any other is evaluated through its node, as the walk does).
OBVal PreparedPathIndex(const void* state, QNBExecContext& context, TreeNode& segment, int ordinal) {
  const SPrepared& path = *static_cast<const SPrepared*>(state);
  TreeNode* expression = segment.GetChild(1);
  const SPrepared* operand = ordinal < path.listCount ? path.list[ordinal] : nullptr;
  if (operand != nullptr && operand->node == expression) {
    // A computed value is moved into a value of its own as the walk takes a result out of its
    // node: the canonical type, without the views a computed text may carry, which ToKey
    // reads. One read in place is such a copy already.
    if (operand->inPlace) return PreparedInPlace(*operand, context);
    OBVal value = PreparedOperand(operand, context);
    return OBVal(std::move(value));
  }
  return TreeNode::EvalTake(expression, &context);
}

// AccessPath of the path (assigned: the value written, null for a read), its first name found
// in place and its index expressions read through their prepared operands.
inline OBVal* PreparedPathSlot(const SPrepared& path, QNBExecContext& context, const OBVal* assigned) {
  Symt* scope = context.GetScopeTable();
  if (scope == nullptr) return nullptr;
  OBVal* root = PreparedPathRoot(path, context, *scope);
  const QNBObjRT::SPathIndexReader reader{&PreparedPathIndex, &path};
  return context.GetObjRT().AccessPathFrom(*path.node, root, assigned, reader);
}

// EvalTargetSet of a value into a member path. Out of line: the assignments to plain names,
// which run it never, keep their own code small.
__attribute__((noinline)) void PreparedPathStore(const SPrepared& path, QNBExecContext& context,
                                                 const OBVal& value) {
  (void)PreparedPathSlot(path, context, &value);
}

// A member path read (a.b, a[i].c): what the names' evaluator gives for it, a copy of the
// member found (undefined when none is).
OBVal PreparedPath(const SPrepared& prepared, QNBExecContext& context) {
  RunNodeEnterHook(context, *prepared.node);
  const OBVal* found = PreparedPathSlot(prepared, context, nullptr);
  return OBVal(found != nullptr ? *found : GetUndefined());
}

// An object literal: a new plain object, each member's value read in order and stored as the
// literal's evaluator stores it.
OBVal PreparedObjectLiteral(const SPrepared& prepared, QNBExecContext& context) {
  RunNodeEnterHook(context, *prepared.node);
  QNBObjRT& runtime = context.GetObjRT();
  OBVal object;
  runtime.MakePlainObject(object);
  for (int i = 0; i < prepared.listCount; ++i) {
    const SPrepared& member = *prepared.list[i];
    OBVal value = PreparedOperand(member.a, context);
    runtime.AddLiteralMember(object, member.key, value);
  }
  return object;
}

// ---- Assignments -----------------------------------------------------------------------------

bool PreparedValueUsed(const TreeNode& node) { return (node.GetFlags() & TreeNode::kFlagValueUnused) == 0; }

// The slot of a plain name that is surely the current scope's own ordinary member, as the tree's
// stores find it first: the answer the name's lookup cache holds for the scope under its stamp
// (null when that is no slot), else the slot of the frame's name. Null when neither tells.
inline OBVal* PreparedOwnSlot(const SPrepared& prepared, QNBExecContext& context) {
  const Symt* scope = context.GetScopeTable();
  if (scope == nullptr || !prepared.ordinaryKey) return nullptr;
  OBVal* slot = nullptr;
  return PreparedKeptSlot(prepared, context, *scope, slot) ? slot : nullptr;
}

// EvalTargetSet of a number into a plain name whose slot is the current scope's own member:
// the store EvalTargetSet makes first, into that slot.
inline bool PreparedStoreNumber(const SPrepared& prepared, QNBExecContext& context, OBVal& value) {
  if (prepared.cache == nullptr || !value.IsNumber()) return false;
  OBVal* slot = PreparedOwnSlot(prepared, context);
  if (slot == nullptr) return false;
  if (slot != &value) slot->Assign(value, true);
  return true;
}

// The append in place of the statement `name = name + constant` (EvalAppendInPlace), whose tests
// of the tree alone were made when it was prepared: the scope is a plain or static table, the
// name's slot is found where the tree's lookups find it first (its own slot, which both the read
// and the write reach) and holds a writable string. Which slot is asked of the tree's append when
// the kept answers do not tell.
bool PreparedAppendInPlace(const SPrepared& prepared, QNBExecContext& context) {
  const Symt* scope = context.GetScopeTable();
  if (scope == nullptr) return false;
  const int kind = scope->GetKind();
  if (kind != Symt::kKindPlain && kind != Symt::kKindStatic) return false;
  OBVal* slot = nullptr;
  if (!PreparedKeptSlot(prepared, context, *scope, slot)) return EvalAppendInPlace(context, *prepared.node);
  if (slot == nullptr || !slot->IsString() || slot->IsWriteProtected()) return false;
  const SPreparedAppend& append = *prepared.append;
  context.SetCurrentNode(append.shape.sum);
  context.SetCurrentNode(append.shape.left);
  context.SetCurrentNode(append.shape.right);
  if (append.text != nullptr) {
    slot->AppendString(*append.text);
  } else {
    slot->Add(*append.shape.constant, &context);
  }
  return true;
}

// An assignment whose value is not used (a statement): as PreparedAssign, without a value.
void PreparedAssignRun(const SPrepared& prepared, QNBExecContext& context) {
  TreeNode& node = *prepared.node;
  RunNodeEnterHook(context, node);
  if (prepared.append != nullptr && PreparedAppendInPlace(prepared, context)) return;
  OBVal value = PreparedOperand(prepared.b, context);
  if (PreparedStoreNumber(prepared, context, value)) return;
  if (prepared.a != nullptr) {
    PreparedPathStore(*prepared.a, context, value);
    return;
  }
  EvalTargetSet(context, *node.GetChild(1), value, true);
}

// An assignment statement whose value is a call by name (`a = f(n - 1)`): as PreparedAssignRun,
// with a number the call leaves in its node stored into the name's own slot from where the
// call left it. A copy moved out of the node would leave the node's number as it is and give
// the slot the same copy, so only the copy in between is left out.
void PreparedAssignCallRun(const SPrepared& prepared, QNBExecContext& context) {
  TreeNode& node = *prepared.node;
  RunNodeEnterHook(context, node);
  TreeNode& call = *prepared.b->node;
  RunNodeEnterHook(context, call);
  EvalCall(context, call);
  call.ResetChildValues();
  OBVal* result = call.GetResult();
  if (result == nullptr || !result->IsNumber()) {
    OBVal value = result != nullptr ? OBVal(std::move(*result)) : OBVal();
    if (PreparedStoreNumber(prepared, context, value)) return;
    EvalTargetSet(context, *node.GetChild(1), value, true);
    return;
  }
  // A number, which PreparedStoreNumber stores into the slot it knows, else EvalTargetSet.
  if (OBVal* slot = PreparedOwnSlot(prepared, context)) {
    slot->Assign(*result, true);
    return;
  }
  OBVal value(std::move(*result));
  EvalTargetSet(context, *node.GetChild(1), value, true);
}

OBVal PreparedAssign(const SPrepared& prepared, QNBExecContext& context) {
  TreeNode& node = *prepared.node;
  if (!PreparedValueUsed(node)) {
    PreparedAssignRun(prepared, context);
    return OBVal();
  }
  RunNodeEnterHook(context, node);
  OBVal value = PreparedOperand(prepared.b, context);
  if (prepared.a != nullptr) {
    PreparedPathStore(*prepared.a, context, value);
  } else if (!PreparedStoreNumber(prepared, context, value)) {
    EvalTargetSet(context, *node.GetChild(1), value, false);
  }
  return value;
}

// The compound assignment once its right operand is read, with the old value it leaves in its
// node moved out when it is used. A target that was not found was read as undefined held in
// the target node's result, which goes with the other children's.
OBVal PreparedCompoundAssignWith(TreeNode& node, QNBExecContext& context, const OBVal& right) {
  EvalCompoundAssignWith(context, node, right);
  node.ResetChildValues();
  OBVal* result = node.GetResult();
  if (result == nullptr || !PreparedValueUsed(node)) return OBVal();
  return OBVal(std::move(*result));
}

OBVal PreparedCompoundAssign(const SPrepared& prepared, QNBExecContext& context) {
  TreeNode& node = *prepared.node;
  RunNodeEnterHook(context, node);
  const OBVal right = PreparedOperand(prepared.b, context);
  return PreparedCompoundAssignWith(node, context, right);
}

// `name++` and `name--` (a compound assignment with the increment operator and a constant
// step) on an integer local: changed where it is stored, as the compound assignment changes a
// counter whose slot is the scope's own member (the old value copied into old first when it
// is given). False, with nothing done, for any other case, which is the compound assignment's.
inline bool PreparedCountInPlace(const SPrepared& prepared, QNBExecContext& context, const OBVal& step,
                                 OBVal* old) {
  OBVal* slot = PreparedOwnSlot(prepared, context);
  if (slot == nullptr || !slot->IsInteger() || slot->IsWriteProtected()) return false;
  if (old != nullptr) *old = *slot;
  slot->AddInt(step.ToInt());
  return true;
}

OBVal PreparedCounter(const SPrepared& prepared, QNBExecContext& context) {
  TreeNode& node = *prepared.node;
  RunNodeEnterHook(context, node);
  const OBVal* step = PreparedPlace(*prepared.b, context);
  OBVal old;
  if (PreparedCountInPlace(prepared, context, *step, PreparedValueUsed(node) ? &old : nullptr)) return old;
  return PreparedCompoundAssignWith(node, context, *step);
}

// The counter as a statement, or as the step of a for loop: its old value is let go, so none
// is copied.
void PreparedCounterRun(const SPrepared& prepared, QNBExecContext& context) {
  TreeNode& node = *prepared.node;
  RunNodeEnterHook(context, node);
  const OBVal* step = PreparedPlace(*prepared.b, context);
  if (!PreparedCountInPlace(prepared, context, *step, nullptr)) {
    (void)PreparedCompoundAssignWith(node, context, *step);
  }
}

OBVal PreparedCompoundAssignOp(const SPrepared& prepared, QNBExecContext& context) {
  TreeNode& node = *prepared.node;
  RunNodeEnterHook(context, node);
  const OBVal old = PreparedOperand(prepared.a, context);
  const OBVal right = PreparedOperand(prepared.b, context);
  OBVal computed(old);
  EvalApply(node.GetChild(3)->GetEvaluatorMember(), computed, right, context);
  EvalTargetSet(context, *node.GetChild(1), computed, true);
  return PreparedValueUsed(node) ? old : OBVal();
}

OBVal PreparedPreIncrement(const SPrepared& prepared, QNBExecContext& context) {
  TreeNode& node = *prepared.node;
  RunNodeEnterHook(context, node);
  OBVal value = PreparedOperand(prepared.a, context);
  const OBVal step = PreparedOperand(prepared.b, context);
  value.AddInt(step.ToInt());
  EvalTargetSet(context, *node.GetChild(1), value, false);
  return value;
}

// ---- Calls ---------------------------------------------------------------------------------

// A call by name: what Evaluate does for the node, without the lookup of its evaluator, and
// its result moved out as an operand's is.
OBVal PreparedCall(const SPrepared& prepared, QNBExecContext& context) {
  TreeNode& node = *prepared.node;
  RunNodeEnterHook(context, node);
  EvalCall(context, node);
  node.ResetChildValues();
  OBVal* result = node.GetResult();
  return result != nullptr ? OBVal(std::move(*result)) : OBVal();
}

// ---- Statements ------------------------------------------------------------------------------

// A condition's truth as the statements read it (a missing condition holds).
// A comparison is answered without its value: a condition reads its boolean or its integer 0 or
// 1 as that answer.
inline bool PreparedHolds(const SPrepared* condition, QNBExecContext& context) {
  if (condition == nullptr) return true;
  if (condition->test != nullptr) return condition->test(*condition, context);
  const OBVal value = PreparedOperand(condition, context);
  return value.IsInteger() ? value.ToInt() != 0 : value.ToBool();
}

inline void PreparedRun(const SPrepared* statement, QNBExecContext& context) {
  if (statement != nullptr) statement->run(*statement, context);
}

// The statements of a block from the first'th on, as the block runs them.
inline __attribute__((always_inline)) void PreparedBlockFrom(const SPrepared& prepared,
                                                             QNBExecContext& context, int first) {
  TreeNode& node = *prepared.node;
  {
    CEvalModeScope mode(node);
    for (int i = first; i < prepared.listCount; ++i) {
      const SPrepared& statement = *prepared.list[i];
      statement.run(statement, context);
      if (context.IsJumpPending()) break;
    }
    if (context.IsCancelled()) context.SetBreakCount(context.GetBreakCount() + 1);
  }
  if (prepared.resetsChildren) node.ResetChildValues();
}

void PreparedBlock(const SPrepared& prepared, QNBExecContext& context) {
  RunNodeEnterHook(context, *prepared.node);
  PreparedBlockFrom(prepared, context, 0);
}

// How many of the body block's leading declarations would change nothing: each of their
// constants stores a fresh value (the integer 0: a `var` without initialiser in the native
// mode, or `= 0`), each of their locals is fresh in its slot of the running call's bound frame
// already, and the initialiser's node holds no result to let go. A call whose activation came
// back from the pool finds its leading locals so, released to fresh. Only while the enter hook
// is the context's own, which notes the node and nothing else: passing the statements over is
// then unseen once the last initialiser's node is noted.
int PreparedSettledDeclarations(const SPrepared& block, QNBExecContext& context) {
  if (g_treeEnterHook != &ContextEnterHook) return 0;
  const Symt* scope = context.GetScopeTable();
  const SBoundNames* frame = scope != nullptr ? PreparedFrameOf(context, *scope) : nullptr;
  if (frame == nullptr || frame->parameterCount < 0) return 0;
  const SPrepared& initialisers = *block.a;
  for (int i = 0; i < initialisers.listCount; ++i) {
    const SPrepared& initialiser = *initialisers.list[i];
    const OBVal* slot = PreparedFrameSlot(initialiser, *frame);
    const OBVal* result = initialiser.node->GetResult();
    if (slot == nullptr || !slot->IsFresh() || (result != nullptr && !result->IsFresh())) {
      return 0;
    }
  }
  // The node the last of them would have noted.
  if (initialisers.listCount > 0) context.SetCurrentNode(initialisers.list[initialisers.listCount - 1]->node);
  return block.leadingDeclarations;
}

// The block of a function body whose first statements declare locals by constants: as
// PreparedBlock, with those of the leading declarations passed over that would change nothing
// (PreparedSettledDeclarations).
void PreparedBodyBlock(const SPrepared& prepared, QNBExecContext& context) {
  RunNodeEnterHook(context, *prepared.node);
  PreparedBlockFrom(prepared, context, PreparedSettledDeclarations(prepared, context));
}

void PreparedIf(const SPrepared& prepared, QNBExecContext& context) {
  RunNodeEnterHook(context, *prepared.node);
  if (PreparedHolds(prepared.a, context)) {
    PreparedRun(prepared.b, context);
  } else {
    PreparedRun(prepared.c, context);
  }
  if (prepared.resetsChildren) prepared.node->ResetChildValues();
}

void PreparedWhile(const SPrepared& prepared, QNBExecContext& context) {
  RunNodeEnterHook(context, *prepared.node);
  context.SetBreakCount(0);
  context.SetContinueCount(0);
  while (PreparedHolds(prepared.a, context)) {
    PreparedRun(prepared.b, context);
    if (EvalLoopEnds(context)) break;
  }
  if (prepared.resetsChildren) prepared.node->ResetChildValues();
}

void PreparedDoWhile(const SPrepared& prepared, QNBExecContext& context) {
  RunNodeEnterHook(context, *prepared.node);
  context.SetBreakCount(0);
  context.SetContinueCount(0);
  do {
    PreparedRun(prepared.a, context);
    if (EvalLoopEnds(context)) break;
  } while (PreparedHolds(prepared.b, context));
  if (prepared.resetsChildren) prepared.node->ResetChildValues();
}

void PreparedFor(const SPrepared& prepared, QNBExecContext& context) {
  RunNodeEnterHook(context, *prepared.node);
  PreparedRun(prepared.a, context);
  context.SetBreakCount(0);
  context.SetContinueCount(0);
  while (PreparedHolds(prepared.b, context)) {
    PreparedRun(prepared.d, context);
    if (EvalLoopEnds(context)) break;
    PreparedRun(prepared.c, context);
  }
  if (prepared.resetsChildren) prepared.node->ResetChildValues();
}

// Where a return stores its value instead of the value stack (QNBExecContext::GetReturnNode): its
// call node's result object as it is once the value is known (the evaluation may call through
// the same node); null without a call node, for a write-protected result and after an error
// the evaluation raised, whose value goes on the stack above the error, as ever.
inline OBVal* PreparedReturnSlot(QNBExecContext& context) {
  TreeNode* callNode = context.GetReturnNode();
  OBVal* held = callNode != nullptr ? callNode->GetResult() : nullptr;
  return held != nullptr && !held->IsWriteProtected() && !context.IsExceptionPending() ? held : nullptr;
}

// A returned value computed for the return: moved to where the call takes it.
inline void PreparedReturnMoved(OBVal& value, QNBExecContext& context) {
  if (OBVal* slot = PreparedReturnSlot(context)) {
    slot->Move(value);
    context.NoteReturnedToNode();
  } else {
    context.PushValueMoved(value);
  }
}

void PreparedReturn(const SPrepared& prepared, QNBExecContext& context) {
  RunNodeEnterHook(context, *prepared.node);
  if (prepared.a != nullptr && prepared.a->inPlace) {
    // Read in place: copied straight to where the call takes it.
    const OBVal& value = *PreparedPlace(*prepared.a, context);
    if (OBVal* slot = PreparedReturnSlot(context)) {
      slot->Assign(value, true);
      context.NoteReturnedToNode();
    } else {
      context.PushValue(value);
    }
  } else if (prepared.a != nullptr) {
    OBVal value = PreparedOperand(prepared.a, context);
    PreparedReturnMoved(value, context);
  }
  context.SetReturnPending(true);
}

// A return of an arithmetic operator's value (`return a + b`): as PreparedReturn, with the
// operator's prepared function called directly instead of through its pointer.
template <NodeKind kKind>
void PreparedReturnBinary(const SPrepared& prepared, QNBExecContext& context) {
  RunNodeEnterHook(context, *prepared.node);
  OBVal value = PreparedBinary<kKind>(*prepared.a, context);
  PreparedReturnMoved(value, context);
  context.SetReturnPending(true);
}

// The rest of PreparedDeclareLocal, out of line: the frame's index of the name renewed, or the
// declaration of a local the frame does not list (DeclareLocal).
__attribute__((noinline)) void PreparedDeclareLocalListed(const SPrepared& initialiser,
                                                          QNBExecContext& context, Symt& scope,
                                                          const OBVal& constant) {
  if (const SBoundNames* frame = PreparedFrameOf(context, scope);
      frame != nullptr && frame->parameterCount >= 0) {
    initialiser.frameIndex = PreparedFrameIndexOf(*frame, initialiser.key);
    if (OBVal* slot = PreparedFrameSlot(initialiser, *frame)) {
      OBVal value(constant);
      Symt::WriteMoved(*slot, value);
      return;
    }
  }
  OBVal value(constant);
  context.DeclareLocal(scope, initialiser.key, value);
}

// A constant initialiser that declares a local (declaresLocal): when the running call's bound
// frame lists its name, written into the frame's slot as the declaration of a local writes it
// (QNBExecContext::DeclareLocal), else declared through DeclareLocal. The constant is read
// where it stands; a number is copied into the slot as the store of a copy of it would copy it.
inline __attribute__((always_inline)) void PreparedDeclareLocal(const SPrepared& initialiser,
                                                                QNBExecContext& context, Symt* scope) {
  const OBVal& constant = *PreparedPlace(initialiser, context);
  initialiser.node->ResetResult();
  if (scope == nullptr) return;
  const SBoundNames* frame = PreparedFrameOf(context, *scope);
  OBVal* slot =
      frame != nullptr && frame->parameterCount >= 0 ? PreparedFrameSlot(initialiser, *frame) : nullptr;
  if (slot == nullptr) {
    PreparedDeclareLocalListed(initialiser, context, *scope, constant);
  } else if (constant.IsNumber()) {
    slot->Assign(constant, true);
  } else {
    OBVal value(constant);
    Symt::WriteMoved(*slot, value);
  }
}

// A `var` statement. Each constant that declares a local is declared as PreparedDeclareLocal
// declares it; every other declarator is declared as the statement's evaluator declares it.
void PreparedVar(const SPrepared& prepared, QNBExecContext& context) {
  TreeNode& node = *prepared.node;
  RunNodeEnterHook(context, node);
  Symt* scope = context.GetScopeTable();
  for (int i = 0; i < prepared.listCount; ++i) {
    const SPrepared& initialiser = *prepared.list[i];
    if (initialiser.declaresLocal) {
      PreparedDeclareLocal(initialiser, context, scope);
      continue;
    }
    OBVal value = initialiser.value(initialiser, context);
    initialiser.node->ResetResult();
    if (scope == nullptr) continue;
    EvalDeclareValue(context, *scope, node, *node.GetChild(2 * i + 1), *initialiser.node, value, false);
  }
  if (prepared.resetsChildren) node.ResetChildValues();
}

// A `var` statement all of whose declarators declare locals (`var a;`, `var i = 0;`): as
// PreparedVar, without its general path.
void PreparedVarLocals(const SPrepared& prepared, QNBExecContext& context) {
  RunNodeEnterHook(context, *prepared.node);
  Symt* scope = context.GetScopeTable();
  for (int i = 0; i < prepared.listCount; ++i) PreparedDeclareLocal(*prepared.list[i], context, scope);
}

// ---- The prepared body -----------------------------------------------------------------------

// The prepared form of a function body (a statement) or of a call's argument (an expression),
// with the nodes it is made of.
class CPreparedTree final : public CPreparedForm {
public:
  CPreparedTree(TreeNode& root, bool expression) : m_epoch(g_treeEvaluatorEpoch) {
    SPrepared* prepared = Prepare(&root, 0);
    if (!expression && prepared->run == &PreparedBlock) {
      // A function body's block: its leading declarations may be passed over (PreparedBodyBlock).
      // Only declarations that store a fresh value: their locals are fresh in a pooled activation.
      const auto storesFresh = [](const SPrepared& statement) {
        for (int i = 0; i < statement.listCount; ++i) {
          OBVal stored;
          stored.Assign(*statement.list[i]->constant, true);
          if (!stored.IsFresh()) return false;
        }
        return true;
      };
      int leading = 0;
      std::vector<const SPrepared*> initialisers;
      while (leading < prepared->listCount && prepared->list[leading]->run == &PreparedVarLocals &&
             storesFresh(*prepared->list[leading])) {
        const SPrepared& statement = *prepared->list[leading++];
        initialisers.insert(initialisers.end(), statement.list, statement.list + statement.listCount);
      }
      if (leading > 0) {
        SPrepared& all = NewNode(&root);
        all.listCount = static_cast<int>(initialisers.size());
        all.list = List(std::move(initialisers));
        prepared->a = &all;
        prepared->leadingDeclarations = leading;
        prepared->run = &PreparedBodyBlock;
      }
    }
    m_root = prepared;
    // An expression gains only when its own node is prepared: one evaluated through the tree
    // or read in place is left to the caller, which does the same.
    m_useful =
        !expression || (m_root->value != &PreparedTreeValue && !m_root->inPlace && IsEvaluatedForValue(root));
  }

  uint32_t Epoch() const noexcept { return m_epoch; }
  bool IsRunning() const noexcept { return m_running > 0; }
  bool IsUseful() const noexcept { return m_useful; }

  void Run(QNBExecContext& context) {
    CRunning running(m_running);
    m_root->run(*m_root, context);
  }
  OBVal Evaluate(QNBExecContext& context) {
    CRunning running(m_running);
    return m_root->value(*m_root, context);
  }

private:
  // Counts the runs of the form, so that a form a call still runs is never replaced below it
  // (PreparedFormOf).
  struct CRunning {
    int& count;
    explicit CRunning(int& running) : count(running) { ++count; }
    ~CRunning() { --count; }
    CRunning(const CRunning&) = delete;
    CRunning& operator=(const CRunning&) = delete;
  };

  // Whether the node is evaluated by the installed evaluator of its kind, which is the standard
  // one, with its value used (0x4) or let go (0x5).
  static bool RunsStandard(const TreeNode& node, NodeKind kind, bool statement) {
    if (node.GetDirectKind() != kind || node.GetEvaluator() == nullptr) return false;
    const uint32_t path = (node.GetFlags() >> 8) & 0xF;
    if (path != 0x4 && path != 0x5) return false;
    const NodeEvaluator standard =
        statement ? StandardStatementEvaluator(kind) : StandardExpressionEvaluator(kind);
    return standard != nullptr && GetNodeEvaluator(kind) == standard;
  }

  // A node read in place as an operand: a constant, or a plain name evaluated by the standard
  // evaluator of names (ExprInPlace).
  static bool IsEvaluatedForValue(const TreeNode& node) {
    return node.GetEvaluator() != nullptr && ((node.GetFlags() >> 8) & 0xF) == 0x4;
  }

  // A name without member path, evaluated by the names' evaluator (kind code 1).
  static bool IsPlainName(const TreeNode& node) {
    return node.GetKindCode() == kKindCodeIdentifier && node.GetChildCount() == 0;
  }

  // Keeps the plain name node's lookup cache (made now) and key with the prepared node.
  static void NoteName(SPrepared& prepared, TreeNode& name) {
    prepared.cache = &name.LookupCache();
    prepared.key = name.GetKey();
    prepared.ordinaryKey = Symt::IsOrdinaryKey(prepared.key);
  }

  // The append in place of an assignment whose statement the tree appends in place when the
  // tests of the running scope and slot hold (EvalAppendInPlace), with the tests of its shape
  // made now. Null for any other assignment.
  const SPreparedAppend* Append(const TreeNode& node) {
    SEvalAppendShape shape;
    if (!EvalAppendShapeOf(node, shape)) return nullptr;
    SPreparedAppend& append = *m_appends.emplace_back(std::make_unique<SPreparedAppend>());
    append.shape = shape;
    // A string constant's text is its own, made when it was: read where it is, never made.
    if (shape.constant->IsString()) append.text = &shape.constant->GetString(nullptr);
    return &append;
  }

  // A constant initialiser declares a plain local (EvalDeclareValue) when neither it nor the
  // statement carries a const or static mark; its store key is then fixed, and the name takes
  // the frame's path of DeclareLocal when it is an ordinary name.
  static void NoteDeclaration(SPrepared& initialiser, const TreeNode& declaration, const TreeNode& name) {
    if (initialiser.constant == nullptr) return;
    const uint32_t marks = TreeNode::kFlagConstDeclaration | TreeNode::kFlagStaticMember;
    const uint32_t high = (initialiser.node->GetFlags() & 0xFFF00000u & ~TreeNode::kFlagConstDeclaration) |
                          (declaration.GetFlags() & TreeNode::kFlagStaticMember);
    const int32_t key = FunctionStoreKey(name.GetKey(), *initialiser.constant);
    if ((high & marks) != 0 || key >= 0 || !Symt::IsOrdinaryKey(key)) return;
    initialiser.declaresLocal = true;
    initialiser.key = key;
  }

  // A statement evaluated through the tree, which may leave a result in its node.
  static bool RunsThroughTree(const SPrepared* statement) {
    return statement != nullptr && statement->run == &PreparedTreeRun;
  }

  SPrepared& NewNode(TreeNode* node) {
    SPrepared& prepared = *m_nodes.emplace_back(std::make_unique<SPrepared>());
    prepared.node = node;
    prepared.value = &PreparedTreeValue;
    prepared.run = &PreparedTreeRun;
    return prepared;
  }

  SPrepared* Operand(TreeNode* node, int depth) {
    if (node == nullptr) {
      SPrepared& none = *m_nodes.emplace_back(std::make_unique<SPrepared>());
      none.value = &PreparedNone;
      none.run = &PreparedRunForEffect;
      return &none;
    }
    return Prepare(node, depth + 1);
  }

  const SPrepared* Statement(TreeNode* node, int depth) {
    return node != nullptr ? Prepare(node, depth + 1) : nullptr;
  }

  // The initialiser or the step of a for loop: nothing reads the value an expression there
  // leaves in its node, so a prepared expression lets it go even where its node is not marked
  // as a statement.
  const SPrepared* ForEffect(TreeNode* node, int depth) {
    if (node == nullptr) return nullptr;
    SPrepared* prepared = Prepare(node, depth + 1);
    if (prepared->value != &PreparedTreeValue && !prepared->inPlace && prepared->run == &PreparedTreeRun) {
      prepared->run = prepared->value == &PreparedCounter ? &PreparedCounterRun : &PreparedRunForEffect;
    }
    return prepared;
  }

  const SPrepared* const* List(std::vector<const SPrepared*> items) {
    return m_lists.emplace_back(std::move(items)).data();
  }

  // An expression node of the kind whose value is computed by fn from two operands.
  SPrepared& Expression(TreeNode* node, OBVal (*fn)(const SPrepared&, QNBExecContext&)) {
    SPrepared& prepared = NewNode(node);
    prepared.value = fn;
    // At the place of a statement the value is let go; one that is kept (the value of a text
    // run's last statement) stays with the tree, which keeps it in the node.
    if (node->HasFlags(TreeNode::kFlagValueUnused)) prepared.run = &PreparedRunForEffect;
    return prepared;
  }

  SPrepared* Prepare(TreeNode* node, int depth) {
    if (depth > kMaxPreparedDepth) return &NewNode(node);
    const int children = node->GetChildCount();
    // Operands read in place.
    if (children == 0 && IsEvaluatedForValue(*node)) {
      if (node->GetKindCode() == kKindCodeConstant) {
        SPrepared& prepared = NewNode(node);
        prepared.value = &PreparedInPlace;
        prepared.inPlace = true;
        prepared.constant = &static_cast<const ConstValueFn*>(node->GetEvaluator())->GetConstant();
        return &prepared;
      }
      if (RunsStandard(*node, NodeKind::Node_Identifier, false)) {
        SPrepared& prepared = NewNode(node);
        prepared.value = &PreparedInPlace;
        prepared.inPlace = true;
        NoteName(prepared, *node);
        return &prepared;
      }
    }
    const NodeKind kind = node->GetDirectKind();
    if (kind == NodeKind::None) return &NewNode(node);
    if (RunsStandard(*node, kind, true)) return PrepareStatement(node, kind, depth);
    if (RunsStandard(*node, kind, false)) return PrepareExpression(node, kind, depth);
    return &NewNode(node);
  }

  template <NodeKind kKind>
  SPrepared* Binary(TreeNode* node, int depth, OBVal (*fn)(const SPrepared&, QNBExecContext&)) {
    if (node->GetChildCount() != 2) return &NewNode(node);
    SPrepared& prepared = Expression(node, fn);
    prepared.a = Operand(node->GetChild(1), depth);
    prepared.b = Operand(node->GetChild(2), depth);
    return &prepared;
  }

  // A relational or equality operator, whose answer a condition reads without its value.
  template <NodeKind kKind>
  SPrepared* Comparison(TreeNode* node, int depth) {
    SPrepared* prepared = Binary<kKind>(node, depth, &PreparedCompare<kKind>);
    if (prepared->value == &PreparedCompare<kKind>) prepared->test = &PreparedCompareTest<kKind>;
    return prepared;
  }

  // A name with a member path (a.b, a[i].c), which the names' evaluator reads and an
  // assignment writes through the object runtime.
  static bool IsPath(const TreeNode& node) {
    return node.GetKindCode() == kKindCodeIdentifier && node.GetChildCount() > 0;
  }

  // The prepared path: the path node's lookup cache and key for its first name, and the
  // prepared operands of its index expressions in path order (null when a segment has none).
  SPrepared* Path(TreeNode* node, int depth) {
    std::vector<const SPrepared*> indexes;
    for (TreeNode* segment = node->GetChild(1); segment != nullptr;) {
      if (!QNBObjRT::IsIndexSegment(*segment)) {
        segment = segment->GetChild(1);
        continue;
      }
      TreeNode* expression = segment->GetChild(1);
      if (expression == nullptr) return nullptr;
      indexes.push_back(Operand(expression, depth));
      segment = segment->GetChild(2);
    }
    SPrepared& prepared = NewNode(node);
    NoteName(prepared, *node);
    prepared.listCount = static_cast<int>(indexes.size());
    prepared.list = List(std::move(indexes));
    return &prepared;
  }

  SPrepared* PathRead(TreeNode* node, int depth) {
    if (!IsPath(*node)) return &NewNode(node);
    SPrepared* prepared = Path(node, depth);
    if (prepared == nullptr) return &NewNode(node);
    prepared->value = &PreparedPath;
    if (node->HasFlags(TreeNode::kFlagValueUnused)) prepared->run = &PreparedRunForEffect;
    return prepared;
  }

  // An object literal whose members each have a value expression, as the literal's evaluator
  // reads them.
  SPrepared* ObjectLiteral(TreeNode* node, int depth) {
    std::vector<const SPrepared*> members;
    members.reserve(static_cast<size_t>(node->GetChildCount()));
    for (TreeNode* member : node->GetChildren()) {
      TreeNode* expression = member->GetChild(1);
      if (expression == nullptr) return &NewNode(node);
      SPrepared& entry = NewNode(member);
      entry.key = member->GetKey();
      entry.a = Operand(expression, depth);
      members.push_back(&entry);
    }
    SPrepared& prepared = Expression(node, &PreparedObjectLiteral);
    prepared.listCount = static_cast<int>(members.size());
    prepared.list = List(std::move(members));
    return &prepared;
  }

  SPrepared* PrepareExpression(TreeNode* node, NodeKind kind, int depth) {
    const int children = node->GetChildCount();
    switch (kind) {
#define PREPARED_BINARY(K) \
  case NodeKind::K:        \
    return Binary<NodeKind::K>(node, depth, &PreparedBinary<NodeKind::K>);
      PREPARED_BINARY(Node_Add)
      PREPARED_BINARY(Node_Sub)
      PREPARED_BINARY(Node_Mul)
      PREPARED_BINARY(Node_Div)
      PREPARED_BINARY(Node_Mod)
      PREPARED_BINARY(Node_BitAnd)
      PREPARED_BINARY(Node_BitOr)
      PREPARED_BINARY(Node_BitXor)
      PREPARED_BINARY(Node_ShiftLeft)
      PREPARED_BINARY(Node_ShiftRight)
      PREPARED_BINARY(Node_ShiftRightUnsigned)
#undef PREPARED_BINARY
#define PREPARED_COMPARE(K) \
  case NodeKind::K:         \
    return Comparison<NodeKind::K>(node, depth);
      PREPARED_COMPARE(Node_Less)
      PREPARED_COMPARE(Node_LessEqual)
      PREPARED_COMPARE(Node_Greater)
      PREPARED_COMPARE(Node_GreaterEqual)
      PREPARED_COMPARE(Node_Equal)
      PREPARED_COMPARE(Node_NotEqual)
      PREPARED_COMPARE(Node_StrictEqual)
      PREPARED_COMPARE(Node_StrictNotEqual)
#undef PREPARED_COMPARE
      case NodeKind::Node_And:
        return Binary<NodeKind::Node_And>(node, depth, &PreparedAnd);
      case NodeKind::Node_Or:
        return Binary<NodeKind::Node_Or>(node, depth, &PreparedOr);
      case NodeKind::Node_Not:
      case NodeKind::Node_Negate: {
        if (children != 1) break;
        SPrepared& prepared = Expression(node, kind == NodeKind::Node_Not ? &PreparedNot : &PreparedNegate);
        prepared.a = Operand(node->GetChild(1), depth);
        return &prepared;
      }
      case NodeKind::Node_Assign: {
        if (children != 2) break;
        SPrepared& prepared = Expression(node, &PreparedAssign);
        prepared.b = Operand(node->GetChild(2), depth);
        TreeNode* target = node->GetChild(1);
        if (IsPlainName(*target)) NoteName(prepared, *target);
        if (IsPath(*target)) prepared.a = Path(target, depth);
        prepared.append = Append(*node);
        if (prepared.run == &PreparedRunForEffect) {
          // A plain name assigned a call's value (no append: its right operand is no constant).
          const bool callToName = prepared.b->value == &PreparedCall && prepared.cache != nullptr &&
                                  prepared.a == nullptr && prepared.append == nullptr;
          prepared.run = callToName ? &PreparedAssignCallRun : &PreparedAssignRun;
        }
        return &prepared;
      }
      case NodeKind::Node_CompoundAssign: {
        if (children != 3) break;
        TreeNode* target = node->GetChild(1);
        const bool counter = node->GetChild(3)->GetKindCode() == kKindCodeIncOp && IsPlainName(*target);
        SPrepared* right = Operand(node->GetChild(2), depth);
        // The counter's step must be a constant read in place, as the compound assignment
        // reads it.
        const bool constantStep = right->constant != nullptr;
        SPrepared& prepared =
            Expression(node, counter && constantStep ? &PreparedCounter : &PreparedCompoundAssign);
        prepared.b = right;
        if (counter) NoteName(prepared, *target);
        if (prepared.value == &PreparedCounter && prepared.run == &PreparedRunForEffect) {
          prepared.run = &PreparedCounterRun;
        }
        return &prepared;
      }
      case NodeKind::Node_CompoundAssignOp: {
        if (children != 3) break;
        SPrepared& prepared = Expression(node, &PreparedCompoundAssignOp);
        prepared.a = Operand(node->GetChild(1), depth);
        prepared.b = Operand(node->GetChild(2), depth);
        return &prepared;
      }
      case NodeKind::Node_PreIncrement: {
        if (children < 2) break;
        SPrepared& prepared = Expression(node, &PreparedPreIncrement);
        prepared.a = Operand(node->GetChild(1), depth);
        prepared.b = Operand(node->GetChild(2), depth);
        return &prepared;
      }
      case NodeKind::Node_Call:
        return &Expression(node, &PreparedCall);
      case NodeKind::Node_Identifier:
        return PathRead(node, depth);
      case NodeKind::Node_ObjectLiteral:
        return ObjectLiteral(node, depth);
      default:
        break;
    }
    return &NewNode(node);
  }

  // The statement function of a return of the operand: one that calls an arithmetic
  // operator's function directly, else PreparedReturn.
  static void (*ReturnOf(const SPrepared& operand))(const SPrepared&, QNBExecContext&) {
#define PREPARED_RETURN_BINARY(K) \
  if (operand.value == &PreparedBinary<NodeKind::K>) return &PreparedReturnBinary<NodeKind::K>;
    PREPARED_RETURN_BINARY(Node_Add)
    PREPARED_RETURN_BINARY(Node_Sub)
    PREPARED_RETURN_BINARY(Node_Mul)
    PREPARED_RETURN_BINARY(Node_Div)
    PREPARED_RETURN_BINARY(Node_Mod)
#undef PREPARED_RETURN_BINARY
    return &PreparedReturn;
  }

  SPrepared* PrepareStatement(TreeNode* node, NodeKind kind, int depth) {
    const int children = node->GetChildCount();
    switch (kind) {
      case NodeKind::Node_StatementList:
      case NodeKind::Node_Block: {
        if (node->GetLetCount() > 0) break;
        std::vector<const SPrepared*> statements;
        statements.reserve(static_cast<size_t>(children));
        for (TreeNode* child : node->GetChildren()) statements.push_back(Prepare(child, depth + 1));
        SPrepared& prepared = NewNode(node);
        prepared.run = &PreparedBlock;
        for (const SPrepared* statement : statements) prepared.resetsChildren |= RunsThroughTree(statement);
        prepared.listCount = static_cast<int>(statements.size());
        prepared.list = List(std::move(statements));
        return &prepared;
      }
      case NodeKind::Node_If: {
        if (children < 2 || children > 3) break;
        SPrepared& prepared = NewNode(node);
        prepared.run = &PreparedIf;
        prepared.a = Operand(node->GetChild(1), depth);
        prepared.b = Statement(node->GetChild(2), depth);
        prepared.c = Statement(node->GetChild(3), depth);
        prepared.resetsChildren = RunsThroughTree(prepared.b) || RunsThroughTree(prepared.c);
        return &prepared;
      }
      case NodeKind::Node_While:
      case NodeKind::Node_DoWhile: {
        if (children != 2) break;
        SPrepared& prepared = NewNode(node);
        const bool isWhile = kind == NodeKind::Node_While;
        prepared.run = isWhile ? &PreparedWhile : &PreparedDoWhile;
        prepared.a = isWhile ? Operand(node->GetChild(1), depth) : Statement(node->GetChild(1), depth);
        prepared.b = isWhile ? Statement(node->GetChild(2), depth) : Operand(node->GetChild(2), depth);
        prepared.resetsChildren = RunsThroughTree(isWhile ? prepared.b : prepared.a);
        return &prepared;
      }
      case NodeKind::Node_For: {
        if (children != 4) break;
        SPrepared& prepared = NewNode(node);
        prepared.run = &PreparedFor;
        prepared.a = ForEffect(node->GetChild(1), depth);
        prepared.b = Operand(node->GetChild(2), depth);
        prepared.c = ForEffect(node->GetChild(3), depth);
        prepared.d = Statement(node->GetChild(4), depth);
        prepared.resetsChildren =
            RunsThroughTree(prepared.a) || RunsThroughTree(prepared.c) || RunsThroughTree(prepared.d);
        return &prepared;
      }
      case NodeKind::Node_Return: {
        if (children > 1) break;
        SPrepared& prepared = NewNode(node);
        prepared.run = &PreparedReturn;
        prepared.a = children == 1 ? Operand(node->GetChild(1), depth) : nullptr;
        if (prepared.a != nullptr) prepared.run = ReturnOf(*prepared.a);
        return &prepared;
      }
      case NodeKind::Node_Var: {
        if (children % 2 != 0) break;
        std::vector<const SPrepared*> initialisers;
        for (int i = 2; i <= children; i += 2) {
          SPrepared* initialiser = Operand(node->GetChild(i), depth);
          NoteDeclaration(*initialiser, *node, *node->GetChild(i - 1));
          initialisers.push_back(initialiser);
        }
        SPrepared& prepared = NewNode(node);
        prepared.run = &PreparedVar;
        // Only an initialiser evaluated through the tree leaves a result in its node (each is let
        // go as it is declared); the names are never evaluated.
        bool locals = true;
        for (const SPrepared* initialiser : initialisers) {
          prepared.resetsChildren |= initialiser->value == &PreparedTreeValue;
          locals &= initialiser->declaresLocal;
        }
        if (locals) prepared.run = &PreparedVarLocals;
        prepared.listCount = static_cast<int>(initialisers.size());
        prepared.list = List(std::move(initialisers));
        return &prepared;
      }
      default:
        break;
    }
    return &NewNode(node);
  }

  // The nodes, each on its own, and the lists, whose elements stay where they are when the list
  // of lists grows: nothing the nodes point at moves while the form lives. (A small form, the
  // argument `n - 1`, takes a few small blocks rather than a deque's large ones.)
  std::vector<std::unique_ptr<SPrepared>> m_nodes;
  std::vector<std::vector<const SPrepared*>> m_lists;
  std::vector<std::unique_ptr<SPreparedAppend>> m_appends;
  const SPrepared* m_root = nullptr;
  uint32_t m_epoch;
  int m_running = 0;
  bool m_useful = true;
};

// PreparedFormOf for a node without a form of the installed evaluators: a form made now, or
// null when the one the node has still runs further up this thread's calls (its nodes are in
// use).
__attribute__((noinline)) CPreparedTree* PreparedFormMade(TreeNode& node, bool expression) {
  auto* form = static_cast<CPreparedTree*>(node.GetPreparedForm());
  if (form != nullptr && form->IsRunning()) return nullptr;
  auto prepared = std::make_unique<CPreparedTree>(node, expression);
  form = prepared.get();
  node.SetPreparedForm(std::move(prepared));
  return form;
}

// The prepared form kept with the node, made now when it has none or one of other evaluators
// (unless that one still runs); null while the switch is off or the form cannot be replaced.
// Inline: every call asks for its body's form and for its arguments'.
inline CPreparedTree* PreparedFormOf(TreeNode& node, bool expression) {
  if (!g_preparedBodies.load(std::memory_order_relaxed)) return nullptr;
  // Only this file sets a node's prepared form.
  auto* form = static_cast<CPreparedTree*>(node.GetPreparedForm());
  if (form != nullptr && form->Epoch() == g_treeEvaluatorEpoch) [[likely]]
    return form;
  return PreparedFormMade(node, expression);
}

}  // namespace

void SetPreparedBodies(bool on) noexcept { g_preparedBodies.store(on, std::memory_order_relaxed); }
bool PreparedBodiesOn() noexcept { return g_preparedBodies.load(std::memory_order_relaxed); }

void RunFunctionBody(QNBExecContext& context, TreeNode& body) {
  if (CPreparedTree* form = PreparedFormOf(body, false)) {
    form->Run(context);
  } else {
    body.Evaluate(&context);
  }
}

CPreparedForm* PreparedArgumentForm(TreeNode& argument) {
  CPreparedTree* form = PreparedFormOf(argument, true);
  return form != nullptr && form->IsUseful() ? form : nullptr;
}

OBVal EvaluatePreparedArgument(CPreparedForm& form, QNBExecContext& context) {
  // Only this file makes the forms PreparedArgumentForm hands out.
  return static_cast<CPreparedTree&>(form).Evaluate(context);
}

}  // namespace QNB
