// TreeNode.cpp - the syntax-tree node, its evaluation protocol and the node classes.
//
// Whole-tree walks (Clone, DeleteTree, SetSource, Dump) use an explicit stack, so a deeply
// nested tree costs heap, not program stack.
#include "script/engine/tree/TreeNode.h"

#include <algorithm>
#include <atomic>
#include <cstdio>
#include <new>
#include <string_view>
#include <unordered_set>
#include <utility>
#include <vector>

#include "script/ScriptLimits.h"
#include "script/engine/lexer/Lexer.h"
#include "script/engine/values/SpareList.h"

namespace QNB {

namespace {

// Builds, evaluates, copies, prints and deletes syntax-tree nodes. Evaluate runs a node's
// evaluator, which leaves its value in m_result; Eval, EvalTake, EvalMove, EvalRef and EvalInto
// evaluate first and differ in how that value leaves the node. The work of a kind is looked up in
// g_treeEvaluators, which SetNodeEvaluator fills, so evaluators have to be installed before a tree
// runs. SetEvaluator keeps the cached m_directKind and the kind bits of m_flags in step with the
// evaluator. A node owns its result and its evaluator, while its children need DeleteTree.
std::atomic<int> g_treeLiveNodes{0};

// The memory of results let go by TakeResult, SetValuePointer and the destructor, kept per
// thread for the next result: an operand taken out of its node is made again at the node's
// next evaluation, and kept memory saves an allocation and a free each time. Only memory is
// kept (the value is destroyed first), and it comes from and goes back to the allocator that
// `new OBVal` and `delete` use, so results handed out (MoveValueTo) or handed in
// (SetValuePointer) mix freely with them. kTreeSpareResultLimit (ScriptLimits.h) bounds what a
// deep recursion leaves behind; once the thread's list is destroyed, memory goes straight back.
void TreeReleaseSpareResult(void*& block) { ::operator delete(block); }
using CTreeSpareResults = CSpareList<void*, kTreeSpareResultLimit, &TreeReleaseSpareResult>;

// Raw memory for one OBVal, with no object in it yet: the caller must construct one there or free
// the block.
void* TreeResultMemory() {
  void* block = nullptr;
  if (CTreeSpareResults::Take(block)) return block;
  return ::operator new(sizeof(OBVal));
}

OBVal* TreeNewResult() { return new (TreeResultMemory()) OBVal(); }

OBVal* TreeNewResult(const OBVal& value) {
  void* block = TreeResultMemory();
  // If the copy throws, no object exists, so the block is freed without a destructor call.
  try {
    return new (block) OBVal(value);
  } catch (...) {
    ::operator delete(block);
    throw;
  }
}

void TreeFreeResult(OBVal* value) {
  if (value == nullptr) return;
  // Destroying the value may release tables and nodes that use the list too; it is touched
  // only afterwards.
  value->~OBVal();
  void* block = value;
  // When Offer returns false the list did not take the block, so it is still ours to free.
  if (!CTreeSpareResults::Offer(block)) ::operator delete(block);
}

// NodeKindName indexes this list by the kind's number, so the names must stand in the order of
// NodeKind. The assertion below it compares only the counts; two swapped names would pass it.
constexpr const char* kTreeKindNames[] = {
    "None",
    "Node_Identifier",
    "Node_SessionVar",
    "Node_Member",
    "Node_Var",
    "Node_Let",
    "Node_IncOp",
    "Node_Add",
    "Node_Sub",
    "Node_Mul",
    "Node_Div",
    "Node_Const",
    "Node_Mod",
    "Node_StoConcat",
    "Node_StoIndex",
    "Node_Less",
    "Node_LessEqual",
    "Node_Greater",
    "Node_GreaterEqual",
    "Node_Equal",
    "Node_NotEqual",
    "Node_StrictEqual",
    "Node_StrictNotEqual",
    "Node_In",
    "Node_InstanceOf",
    "Node_And",
    "Node_Or",
    "Node_BitAnd",
    "Node_BitXor",
    "Node_BitOr",
    "Node_ShiftLeft",
    "Node_ShiftRight",
    "Node_ShiftRightUnsigned",
    "Node_Not",
    "Node_Negate",
    "Node_BitNot",
    "Node_TypeOf",
    "Node_Assign",
    "Node_CompoundAssign",
    "Node_CompoundAssignOp",
    "Node_PreIncrement",
    "Node_Conditional",
    "Node_Call",
    "Node_CallValue",
    "Node_New",
    "Node_ObjectLiteral",
    "Node_ArrayLiteral",
    "Node_RegExp",
    "Node_Concat",
    "Node_FunctionExpr",
    "Node_FunctionDef",
    "Node_StaticObject",
    "Node_StatementList",
    "Node_If",
    "Node_While",
    "Node_DoWhile",
    "Node_For",
    "Node_ForIn",
    "Node_ForTo",
    "Node_Switch",
    "Node_Return",
    "Node_Break",
    "Node_Continue",
    "Node_Throw",
    "Node_Try",
    "Node_Alert",
    "Node_Echo",
    "Node_EchoBuffer",
    "Node_Version",
    "Node_SessionObject",
    "Node_ScriptExec",
    "Node_FunctionExec",
    "Node_Debug",
    "Node_Breakpoint",
    "Node_IdList",
    "Node_Program",
    "Node_Case",
    "Node_Default",
    "Node_Unknown",
    "Node_Error",
    "Node_Block",
    "Node_BlockInit",
    "Node_ExecMute",
};
static_assert(std::size(kTreeKindNames) == static_cast<size_t>(kNodeKindCount), "one name per node kind");

// The key text a marker kind gives a node that has none; nullptr for other kinds.
const char* TreeMarkerKeyText(NodeKind kind) noexcept {
  // The answer is also the test for being a marker: Invoke and SetEvaluator treat nullptr as "has
  // an evaluator in the table". A kind added here therefore no longer reaches its installed
  // evaluator.
  switch (kind) {
    case NodeKind::Node_IdList:
      return "idList node";
    case NodeKind::Node_FunctionDef:
      return "function node";
    case NodeKind::Node_Program:
      return "program node";
    case NodeKind::Node_Case:
      return "case node";
    case NodeKind::Node_Default:
      return "default node";
    case NodeKind::Node_Unknown:
      return "unknown node";
    case NodeKind::Node_Error:
      return "error node";
    default:
      return nullptr;
  }
}

// Text for Dump. What passes all the tests, such as a number, is written as its plain GetString
// text, while a string goes through AppendStringLiteral.
void TreeAppendValueText(CLunexString& out, const OBVal& value) {
  if (value.IsString()) {
    AppendStringLiteral(out, value.GetString());
  } else if (value.IsUndefined()) {
    out += "undefined";
  } else if (value.IsNull()) {
    out += "null";
  } else if (value.IsBoolean()) {
    out += value.ToBool() ? "true" : "false";
  } else if (value.IsObjectOrFunction()) {
    out += value.HasFunction() ? "(function)" : "(object)";
  } else {
    out += value.GetString();
  }
}

// The installed evaluator of a kind that is no marker, then the children's results reset:
// what an ExecuterFunction does with a context. The evaluator is read at every call, so a
// re-installed one takes effect at once. Inline in Evaluate, which runs it for almost every
// node.
inline __attribute__((always_inline)) void TreeRunKindEvaluator(NodeKind kind, QNBExecContext& context,
                                                                TreeNode& node) {
  // A kind without an installed evaluator does nothing of its own, but its children are still
  // reset. The reset has to come last, since the evaluator may still use references into its
  // children's results. An evaluator that throws skips it.
  if (NodeEvaluator evaluator = GetNodeEvaluator(kind)) evaluator(context, node);
  node.ResetChildValues();
}

}  // namespace

// Indexed by NodeKind; null means none is installed. The table is read without a lock, so changing
// it while another thread evaluates would be a data race.
NodeEvaluator g_treeEvaluators[kNodeKindCount] = {};
NodeEnterHook g_treeEnterHook = nullptr;
// Goes up with each SetNodeEvaluator call, so code that remembers an evaluator can compare epochs
// to see whether the table may have changed.
uint32_t g_treeEvaluatorEpoch = 0;

// A number outside the list yields "None" instead of a read past its end.
const char* NodeKindName(NodeKind kind) noexcept {
  const auto index = static_cast<size_t>(kind);
  return index < std::size(kTreeKindNames) ? kTreeKindNames[index] : "None";
}

// The code that SetEvaluator stores in the node's flags. 0 means the kind has no code of its own.
uint8_t KindCode(NodeKind kind) noexcept {
  switch (kind) {
    case NodeKind::Node_Identifier:
      return kKindCodeIdentifier;
    case NodeKind::Node_SessionVar:
      return kKindCodeSessionVar;
    case NodeKind::Node_Member:
      return kKindCodeMember;
    case NodeKind::Node_Var:
      return kKindCodeVar;
    case NodeKind::Node_Let:
      return kKindCodeLet;
    case NodeKind::Node_IncOp:
      return kKindCodeIncOp;
    case NodeKind::Node_Add:
      return kKindCodeAdd;
    case NodeKind::Node_Sub:
      return kKindCodeSub;
    case NodeKind::Node_Mul:
      return kKindCodeMul;
    case NodeKind::Node_Div:
      return kKindCodeDiv;
    default:
      return 0;
  }
}

// A kind out of range changes nothing in the table, yet the epoch still goes up. Passing null
// removes the kind's evaluator.
void SetNodeEvaluator(NodeKind kind, NodeEvaluator evaluator) noexcept {
  const auto index = static_cast<size_t>(kind);
  if (index < static_cast<size_t>(kNodeKindCount)) g_treeEvaluators[index] = evaluator;
  ++g_treeEvaluatorEpoch;
}

void SetNodeEnterHook(NodeEnterHook hook) noexcept { g_treeEnterHook = hook; }

// ---- ExecuterFunction -----------------------------------------------------------------------

ExecuterFunction::ExecuterFunction(NodeKind kind) noexcept : m_kind(kind), m_kindCode(KindCode(kind)) {}

ExecuterFunction* ExecuterFunction::Clone() const {
  auto* copy = new ExecuterFunction(m_kind);
  // The constructor derived the code from the kind; the current code replaces it, in case it was
  // set to something else since.
  copy->m_kindCode = m_kindCode;
  return copy;
}

// A marker kind computes nothing: it only labels a node that has no key yet, and an error node
// also gets the value false. Other kinds run their installed evaluator, which needs a context;
// without one, only the children's results are reset.
void ExecuterFunction::Invoke(QNBExecContext* context, TreeNode* node, OBVal* /*thisValue*/) {
  if (node == nullptr) return;
  if (const char* keyText = TreeMarkerKeyText(m_kind)) {
    if (node->GetKey() == 0) node->SetKey(keyText);
    if (m_kind == NodeKind::Node_Error) node->SetValue(OBVal(false));
  } else if (context != nullptr) {
    TreeRunKindEvaluator(m_kind, *context, *node);
    // TreeRunKindEvaluator has reset the children already.
    return;
  }
  node->ResetChildValues();
}

// ---- ConstValueFn ---------------------------------------------------------------------------

ConstValueFn::ConstValueFn(const OBVal& constant) : m_constant(constant) {}

ConstValueFn* ConstValueFn::Clone() const { return new ConstValueFn(m_constant); }

// Copies the constant into the node at each evaluation, so a result that was taken or changed in
// between does not affect the next one.
void ConstValueFn::Invoke(QNBExecContext* /*context*/, TreeNode* node, OBVal* /*thisValue*/) {
  if (node != nullptr) node->SetValue(m_constant);
}

}  // namespace QNB

// Lets PtrStack delete a subtree while knowing TreeNode only by a forward declaration.
void DeleteTreeNodeSubtree(TreeNode* node) { TreeNode::DeleteTree(node); }

// ---- TreeNode -------------------------------------------------------------------------------

TreeNode::TreeNode() : m_flags(QNB::GetLanguageMode() & kFlagModeMask) {
  // The other constructors delegate to this one, so each node is counted once. Relaxed order is
  // enough because no other data is published through the count.
  QNB::g_treeLiveNodes.fetch_add(1, std::memory_order_relaxed);
}

// Should copying the value throw, the delegated constructor has already finished, so the
// destructor runs and the live count stays balanced.
TreeNode::TreeNode(const QNB::OBVal& value) : TreeNode() { m_result = new QNB::OBVal(value); }

TreeNode::TreeNode(int32_t row, QNB::NodeKind kind) : TreeNode() {
  m_row = row;
  SetEvaluator(new QNB::ExecuterFunction(kind));
}

// The node takes ownership of the evaluator and deletes it when it is replaced or the node ends.
TreeNode::TreeNode(int32_t row, QNB::ICallable* evaluator) : TreeNode() {
  m_row = row;
  SetEvaluator(evaluator);
}

// Children are left alone: deleting a node directly, instead of through DeleteTree, leaves them
// without an owner.
TreeNode::~TreeNode() {
  QNB::TreeFreeResult(m_result);
  delete m_evaluator;
  QNB::g_treeLiveNodes.fetch_sub(1, std::memory_order_relaxed);
}

int TreeNode::LiveNodeCount() noexcept { return QNB::g_treeLiveNodes.load(std::memory_order_relaxed); }

void TreeNode::Evaluate(QNBExecContext* context) {
  // The hook runs before the checks below, so it also sees nodes that have no evaluator or whose
  // path bits stop them.
  if (context != nullptr && QNB::g_treeEnterHook != nullptr) QNB::g_treeEnterHook(*context, *this);
  // Without an evaluator the stored result stays as it is, which is how a Node_Value gives its
  // value.
  if (m_evaluator == nullptr) return;
  // Bits 8 to 11 choose what happens: 4 evaluates and keeps the result, 5 evaluates and drops it,
  // any other value stops here. Flags of 0x500 give path 5, and 0x600 gives 6, which runs nothing
  // but the hook.
  const uint32_t path = (m_flags >> 8) & 0xF;
  if (path != 0x4 && path != 0x5) return;
  if (m_directKind != QNB::NodeKind::None && context != nullptr) {
    // What the ExecuterFunction's Invoke does for a kind that is no marker, without the
    // virtual call.
    QNB::TreeRunKindEvaluator(m_directKind, *context, *this);
  } else {
    // Taken by marker kinds, which need Invoke to set their key, by evaluators that name no kind,
    // and by calls without a context.
    m_evaluator->Invoke(context, this, nullptr);
  }
  if (path == 0x5) ResetResult();
}

// The value stays with the node. The reference must not be kept beyond the parent's evaluation,
// after which the children's results are reset.
QNB::OBVal& TreeNode::Eval(TreeNode* node, QNBExecContext* context) {
  node->Evaluate(context);
  return node->GetValue();
}

// The caller gets the value itself and the node ends up without a result.
QNB::OBVal TreeNode::EvalTake(TreeNode* node, QNBExecContext* context) {
  node->Evaluate(context);
  return node->TakeResult();
}

// Like EvalTake, but the node keeps its result object for the next evaluation, which saves a trip
// through the spare list.
QNB::OBVal TreeNode::EvalMove(TreeNode* node, QNBExecContext* context) {
  node->Evaluate(context);
  QNB::OBVal* result = node->m_result;
  // A write-protected result is not assigned over; TakeResult removes the whole object instead. It
  // also covers a node without a result.
  if (result == nullptr || result->IsWriteProtected()) return node->TakeResult();
  QNB::OBVal taken(std::move(*result));
  // The moved-from result becomes a plain integer 0, letting go of a text it still kept.
  *result = QNB::OBVal();
  return taken;
}

// Eval as a pointer, with the same limit on how long it may be used.
QNB::OBVal* TreeNode::EvalRef(TreeNode* node, QNBExecContext* context) {
  node->Evaluate(context);
  return &node->GetValue();
}

// Copies the value and leaves the node's result in place. A node without a result still overwrites
// out, so no earlier value remains in it.
void TreeNode::EvalInto(TreeNode* node, QNB::OBVal& out, QNBExecContext* context) {
  node->Evaluate(context);
  if (node->m_result != nullptr) {
    out = *node->m_result;
  } else {
    out = QNB::OBVal();
  }
}

// Only for a node without a result: m_result is overwritten without freeing what it pointed to.
QNB::OBVal& TreeNode::MakeResult() {
  m_result = QNB::TreeNewResult();
  return *m_result;
}

void TreeNode::SetValue(const QNB::OBVal& value) {
  if (m_result == nullptr) {
    // An existing result object is reused; only a node without one needs memory. The address test
    // below lets a caller pass a reference to this node's own result.
    m_result = QNB::TreeNewResult(value);
  } else if (m_result != &value) {
    m_result->Assign(value, true);
  }
}

void TreeNode::SetValuePointer(QNB::OBVal* value) {
  // Freeing first and then storing the same pointer would leave the node with a dead result.
  // Otherwise the node takes ownership of the value, and null just clears it.
  if (value == m_result) return;
  QNB::TreeFreeResult(m_result);
  m_result = value;
}

// With no result, the slot is deleted and set to null. With a value in the slot, the content moves
// and both objects stay where they are. With an empty slot, the object itself changes hands, and
// the caller must delete it.
void TreeNode::MoveValueTo(QNB::OBVal*& slot) {
  if (m_result == nullptr) {
    delete slot;
    slot = nullptr;
  } else if (slot != nullptr) {
    slot->Move(*m_result);
  } else {
    slot = m_result;
    m_result = nullptr;
  }
}

// Moves the value out before its object is destroyed. A node without a result gives a default
// OBVal, an integer 0.
QNB::OBVal TreeNode::TakeResult() {
  if (m_result == nullptr) return QNB::OBVal();
  QNB::OBVal taken(std::move(*m_result));
  QNB::TreeFreeResult(m_result);
  m_result = nullptr;
  return taken;
}

// Null is ignored. The child is not taken out of an earlier parent's list, so call RemoveChild
// there first.
void TreeNode::AddChild(TreeNode* child) {
  if (child == nullptr) return;
  m_children.push_back(child);
  child->m_parent = this;
}

void TreeNode::AddChildFirst(TreeNode* child) {
  if (child == nullptr) return;
  m_children.insert(m_children.begin(), child);
  child->m_parent = this;
}

// Takes out the first match only and deletes nothing: the child belongs to the caller afterwards.
bool TreeNode::RemoveChild(TreeNode* child) {
  for (auto it = m_children.begin(); it != m_children.end(); ++it) {
    if (*it == child) {
      m_children.erase(it);
      // The list may hold null entries, hence the null test. A child that was already added
      // elsewhere keeps its new parent.
      if (child != nullptr && child->m_parent == this) child->m_parent = nullptr;
      return true;
    }
  }
  return false;
}

void TreeNode::SwapChildren(TreeNode& other) {
  m_children.swap(other.m_children);
  // The lists were exchanged whole, so the children on both sides still point at their old parent
  // until these loops run.
  for (TreeNode* child : m_children) {
    if (child != nullptr) child->m_parent = this;
  }
  for (TreeNode* child : other.m_children) {
    if (child != nullptr) child->m_parent = &other;
  }
}

void TreeNode::SetKey(const char* name) { m_key = QNB::InternKey(name != nullptr ? name : ""); }

void TreeNode::SetKey(const CLunexString& name) { m_key = QNB::InternKey(name.c_str(), name.GetLength()); }

const CLunexString& TreeNode::KeyName() const {
  // Lives as long as the program, so a node without a key can return a reference too.
  static const CLunexString empty;
  return m_key == 0 ? empty : QNB::KeyName(m_key);
}

void TreeNode::SetSource(int32_t scriptId, bool recursive) {
  if (!recursive) {
    m_source = scriptId;
    return;
  }
  std::vector<TreeNode*> pending{this};
  std::unordered_set<TreeNode*> seen;
  while (!pending.empty()) {
    TreeNode* node = pending.back();
    pending.pop_back();
    // Skips null entries and nodes already visited, so a node listed twice is handled once and a
    // loop cannot run forever.
    if (node == nullptr || !seen.insert(node).second) continue;
    node->m_source = scriptId;
    pending.insert(pending.end(), node->m_children.begin(), node->m_children.end());
  }
}

// The nearest id on the way up wins: with 0 here, 0 in the parent and 7 in its parent, the answer
// is 7. 0 means none was set.
int32_t TreeNode::FindSource() const noexcept {
  for (const TreeNode* node = this; node != nullptr; node = node->m_parent) {
    if (node->m_source != 0) return node->m_source;
  }
  return 0;
}

QNB::NodeKind TreeNode::GetEvaluatorMember() const noexcept {
  return m_evaluator != nullptr ? m_evaluator->GetEvaluatorMember() : QNB::NodeKind::None;
}

// Takes ownership. Passing the evaluator already in place deletes nothing and only works out the
// cached kind and flags again.
void TreeNode::SetEvaluator(QNB::ICallable* evaluator) {
  if (evaluator != m_evaluator) {
    delete m_evaluator;
    m_evaluator = evaluator;
  }
  m_directKind = QNB::NodeKind::None;
  if (m_evaluator == nullptr) {
    m_flags &= ~(kFlagKindMask | kFlagHasEvaluator);
    return;
  }
  const QNB::NodeKind member = m_evaluator->GetEvaluatorMember();
  // Only kinds that are no markers may skip the virtual call in Evaluate; markers keep None here
  // and go through Invoke.
  if (member != QNB::NodeKind::None && QNB::TreeMarkerKeyText(member) == nullptr) m_directKind = member;
  uint8_t code = m_evaluator->GetKind();
  // An evaluator with a code of its own keeps it. Otherwise the code follows from its kind and is
  // stored back, so that evaluator and flags agree.
  if (code == 0) {
    code = QNB::KindCode(m_evaluator->GetEvaluatorMember());
    m_evaluator->SetKind(code);
  }
  // The old kind's bits are cleared first, because or-ing two codes together could give a third.
  m_flags = (m_flags & ~kFlagKindMask) | code | kFlagHasEvaluator;
}

// A scriptId of 0 keeps each node's own source, and extraFlags are added to every copy. Unlike
// SetSource it keeps no set of visited nodes, so the tree must have no loops, and a node listed
// twice is copied twice.
TreeNode* TreeNode::Clone(int32_t scriptId, uint32_t extraFlags) const {
  // Carries over just the fields named here; a new field of TreeNode has to be added. Flags and
  // direct kind are copied as they are, so the cloned evaluator is stored without SetEvaluator.
  auto copyOne = [scriptId, extraFlags](const TreeNode& from) {
    auto* to = new TreeNode();
    if (from.m_result != nullptr) to->m_result = new QNB::OBVal(*from.m_result);
    to->m_key = from.m_key;
    to->m_row = from.m_row;
    to->m_source = scriptId != 0 ? scriptId : from.m_source;
    to->m_flags = from.m_flags | extraFlags;
    to->m_evaluator = from.m_evaluator != nullptr ? from.m_evaluator->Clone() : nullptr;
    to->m_directKind = from.m_directKind;
    return to;
  };
  TreeNode* root = copyOne(*this);
  std::vector<std::pair<const TreeNode*, TreeNode*>> pending{{this, root}};
  while (!pending.empty()) {
    auto [from, to] = pending.back();
    pending.pop_back();
    for (const TreeNode* child : from->m_children) {
      if (child == nullptr) continue;
      TreeNode* copy = copyOne(*child);
      // Children are appended in their original order; the stack affects only which parent is
      // expanded next.
      to->AddChild(copy);
      pending.emplace_back(child, copy);
    }
  }
  return root;
}

// The node is not removed from its parent's list. If the parent lives on, the caller must do that
// first.
void TreeNode::DeleteTree(TreeNode* node) {
  if (node == nullptr) return;
  // Collect first, each node once, and detach every child list before deleting, so that no
  // node is deleted twice (also not by Node_ArgList's own destructor).
  std::vector<TreeNode*> collected;
  std::unordered_set<TreeNode*> seen;
  std::vector<TreeNode*> pending{node};
  while (!pending.empty()) {
    TreeNode* current = pending.back();
    pending.pop_back();
    if (current == nullptr || !seen.insert(current).second) continue;
    collected.push_back(current);
    pending.insert(pending.end(), current->m_children.begin(), current->m_children.end());
  }
  // All lists are emptied before the first delete, since a Node_ArgList would otherwise delete its
  // children again.
  for (TreeNode* current : collected) current->m_children.clear();
  for (TreeNode* current : collected) delete current;
}

CLunexString TreeNode::Dump() const {
  CLunexString out;
  std::vector<std::pair<const TreeNode*, int>> pending{{this, 0}};
  while (!pending.empty()) {
    auto [node, depth] = pending.back();
    pending.pop_back();
    out.append(static_cast<size_t>(depth) * 2, ' ');
    if (node == nullptr) {
      out += "(null)\n";
      continue;
    }
    const char* typeName = node->TypeName();
    // The most telling name wins: the node's own class, then the evaluator's kind, then the
    // evaluator's class.
    if (std::string_view(typeName) != "TreeNode") {
      out += typeName;
    } else if (node->GetEvaluatorMember() != QNB::NodeKind::None) {
      out += QNB::NodeKindName(node->GetEvaluatorMember());
    } else if (node->m_evaluator != nullptr) {
      out += node->m_evaluator->TypeName();
    } else {
      out += "TreeNode";
    }
    if (node->m_key != 0) {
      out += " '";
      out += node->KeyName();
      out += '\'';
    }
    if (const auto* constant = dynamic_cast<const QNB::ConstValueFn*>(node->m_evaluator)) {
      out += " = ";
      // Shown only without an evaluator: there the result is the node's own value, not something
      // left from an evaluation.
      QNB::TreeAppendValueText(out, constant->GetConstant());
    } else if (node->m_result != nullptr && node->m_evaluator == nullptr) {
      out += " = ";
      QNB::TreeAppendValueText(out, *node->m_result);
    }
    // Hides the kind code in the low byte, the top four bits and the evaluator bit. Flags of
    // 0x10002034 are cut to 0x2000 before the evaluator bit is removed.
    const uint32_t shown = node->m_flags & 0x0FFFFF00u & ~kFlagHasEvaluator;
    if (shown != 0) {
      // Nine characters of text, at most seven hex digits and the end mark fit easily.
      char flags[24];
      std::snprintf(flags, sizeof flags, " flags=0x%X", shown);
      out += flags;
    }
    out += '\n';
    // Pushed last to first, so the first child is popped next and printed with its whole subtree
    // before its sibling.
    for (auto it = node->m_children.rbegin(); it != node->m_children.rend(); ++it) {
      pending.emplace_back(*it, depth + 1);
    }
  }
  return out;
}

// ---- Node classes ---------------------------------------------------------------------------

Node_Block::Node_Block(int32_t row, QNB::NodeKind kind) : TreeNode(row, kind) {}

Node_BlockInit::Node_BlockInit(int32_t row) : Node_Block(row, QNB::NodeKind::Node_BlockInit) {}

Node_ExecMute::Node_ExecMute(int32_t row) : TreeNode(row, QNB::NodeKind::Node_ExecMute) {}

Node_Function::Node_Function(int32_t row, int32_t textStart, int32_t textEnd)
    : TreeNode(row, QNB::NodeKind::Node_FunctionExpr), m_textStart(textStart), m_textEnd(textEnd) {}

void Node_Function::SetTextRange(int32_t start, int32_t end) noexcept {
  m_textStart = start;
  m_textEnd = end;
}

// The range is cut to the text, end excluded: with 10 characters, 4 to 25 gives the six from 4 on,
// and -3 to 2 gives the first two.
CLunexString Node_Function::FunctionSourceText(const CLunexString& scriptText) const {
  const int length = scriptText.GetLength();
  const int start = std::max(0, m_textStart);
  const int end = std::min(length, m_textEnd);
  // Must come before the casts below, where a negative length would become a huge one.
  if (start >= end) return CLunexString();
  return CLunexString(scriptText.substr(static_cast<size_t>(start), static_cast<size_t>(end - start)));
}

// The constant sits in the evaluator, not the result, so it survives the result being taken.
Node_ConstValue::Node_ConstValue(int32_t row, const QNB::OBVal& constant)
    : TreeNode(row, new QNB::ConstValueFn(constant)) {}

const QNB::OBVal& Node_ConstValue::GetConstant() const noexcept {
  static const QNB::OBVal none;
  // The evaluator can have been replaced by another type; then the shared default value is
  // returned.
  const auto* constant = dynamic_cast<const QNB::ConstValueFn*>(GetEvaluator());
  return constant != nullptr ? constant->GetConstant() : none;
}

// Has no evaluator to make the value again: once its result is taken, the node stays empty.
Node_Value::Node_Value(const QNB::OBVal& value) : TreeNode(value) { AddFlags(kFlagValueNode); }

// Has neither evaluator nor result, so evaluating it does nothing beyond the enter hook.
Node_NOOP::Node_NOOP(int32_t row) {
  SetRow(row);
  AddFlags(kFlagValueNode);
}

Node_ArgList::Node_ArgList(const QNB::OBVal* first, const QNB::OBVal* second, const QNB::OBVal* third,
                           const QNB::OBVal* fourth)
    : TreeNode(-1, QNB::NodeKind::Node_IdList) {
  for (const QNB::OBVal* value : {first, second, third, fourth}) {
    // The first null ends the list: with a null third value, the fourth is ignored and two
    // children are made. Values are copied.
    if (value == nullptr) break;
    AddChild(new Node_Value(*value));
  }
}

// Deletes its own children, unlike other nodes, so a plain delete is enough. Under DeleteTree the
// list is already empty and the loop does nothing.
Node_ArgList::~Node_ArgList() {
  for (TreeNode* child : GetChildren()) DeleteTree(child);
}
