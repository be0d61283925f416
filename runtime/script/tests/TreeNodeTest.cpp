// TreeNodeTest.cpp - tests of the syntax-tree node, its evaluation protocol and node classes.
#include "script/engine/tree/TreeNode.h"

#include <gtest/gtest.h>

#include <cstddef>
#include <vector>

namespace {

using QNB::NodeKind;
using QNB::OBVal;

// The evaluators installed by these tests never touch the context; any address stands for one.
alignas(std::max_align_t) unsigned char g_treeTestContextStorage[64];
// Evaluators in this file only pass the pointer on to child evaluations. It has to be non-null,
// because a null context keeps an installed evaluator from being reached, and nothing may read a
// member through it, since no context object was ever constructed there.
QNBExecContext* TreeTestContext() { return reinterpret_cast<QNBExecContext*>(g_treeTestContextStorage); }

// A callable whose every call yields the next number: a node evaluated twice in one expression
// (as under recursion) gives a different result each time.
int g_treeTestCounter = 0;
// The number goes into the node itself, and the result argument is ignored. The counter is global,
// so a clone would continue the same sequence instead of starting its own.
class CountingCallable final : public QNB::ICallable {
public:
  CountingCallable* Clone() const override { return new CountingCallable(); }
  const char* TypeName() const noexcept override { return "CountingCallable"; }
  void Invoke(QNBExecContext*, TreeNode* node, OBVal*) override {
    // The pre-increment makes the first call after a reset store 1. The second call stores 2 over
    // it in the same node.
    node->SetValue(OBVal(++g_treeTestCounter));
  }
};

// Installs evaluators for one test and puts the previous ones back.
class TreeEvaluatorScope {
public:
  // The previous evaluator is read in the initializer list, before the body installs the new one.
  // With the order reversed, the scope would save its own evaluator and restore nothing.
  TreeEvaluatorScope(NodeKind kind, QNB::NodeEvaluator evaluator)
      : m_kind(kind), m_saved(QNB::GetNodeEvaluator(kind)) {
    QNB::SetNodeEvaluator(kind, evaluator);
  }
  // This also runs when a failed ASSERT leaves the test early, so later tests find the earlier
  // evaluator again.
  ~TreeEvaluatorScope() { QNB::SetNodeEvaluator(m_kind, m_saved); }

private:
  NodeKind m_kind;
  QNB::NodeEvaluator m_saved;
};

// Deletes a test tree when the test ends.
struct TreeOwner {
  // Everything attached below the root is deleted with it. A node detached with RemoveChild is no
  // longer covered and needs its own DeleteTree.
  TreeNode* root;
  ~TreeOwner() { TreeNode::DeleteTree(root); }
};

TEST(TreeNodeTest, ChildrenAndParents) {
  TreeOwner tree{new TreeNode(1, NodeKind::Node_Add)};
  TreeNode* left = new TreeNode(1, NodeKind::Node_Identifier);
  TreeNode* right = new Node_ConstValue(1, OBVal(2));
  // The right operand is attached first and the left one then put in front of it, so left ends at
  // position 1 and right at 2. Positions count from 1, and those outside the list, here 0 and 3,
  // answer null.
  tree.root->AddChild(right);
  tree.root->AddChildFirst(left);
  EXPECT_EQ(tree.root->GetChild(0), nullptr);
  EXPECT_EQ(tree.root->GetChild(1), left);
  EXPECT_EQ(tree.root->GetChild(2), right);
  EXPECT_EQ(tree.root->GetChild(3), nullptr);
  EXPECT_EQ(left->GetParent(), tree.root);
  EXPECT_EQ(right->GetParent(), tree.root);

  TreeOwner other{new TreeNode()};
  // The other root has no children, so the swap moves both nodes over and leaves this root empty.
  // The parent pointers have to follow, or the nodes would still name the old root.
  tree.root->SwapChildren(*other.root);
  EXPECT_EQ(tree.root->GetChildCount(), 0);
  EXPECT_EQ(other.root->GetChild(1), left);
  EXPECT_EQ(left->GetParent(), other.root);

  // Removal detaches the node and clears its parent but does not delete it. A second removal finds
  // nothing and answers false, and the test then deletes the node itself, while right stays with
  // its new owner.
  EXPECT_TRUE(other.root->RemoveChild(left));
  EXPECT_EQ(left->GetParent(), nullptr);
  EXPECT_FALSE(other.root->RemoveChild(left));
  TreeNode::DeleteTree(left);
}

TEST(TreeNodeTest, KindCodesInFlags) {
  const struct {
    NodeKind kind;
    uint32_t code;
  } cases[] = {
      {NodeKind::Node_Identifier, 1}, {NodeKind::Node_SessionVar, 2}, {NodeKind::Node_Member, 3},
      {NodeKind::Node_Var, 4},        {NodeKind::Node_Let, 5},        {NodeKind::Node_IncOp, 11},
      {NodeKind::Node_Add, 12},       {NodeKind::Node_Sub, 13},       {NodeKind::Node_Mul, 14},
      {NodeKind::Node_Div, 15},       {NodeKind::Node_Mod, 0},        {NodeKind::Node_Const, 0},
      {NodeKind::Node_Call, 0},       {NodeKind::Node_Block, 0},
  };
  // The mask 0x4FF keeps the low eight bits, which hold the kind code, and the bit 0x400 that
  // marks an installed evaluator. Node_Add must give 0x400 | 12 = 0x40C, and a kind without a
  // code, such as Node_Mod, exactly 0x400.
  for (const auto& entry : cases) {
    SCOPED_TRACE(QNB::NodeKindName(entry.kind));
    TreeNode node(7, entry.kind);
    EXPECT_EQ(node.GetFlags() & 0x4FFu, 0x400u | entry.code);
    EXPECT_EQ(node.GetEvaluatorMember(), entry.kind);
    EXPECT_EQ(node.GetRow(), 7);
    EXPECT_EQ(node.GetKey(), 0);
  }
  Node_ConstValue constant(1, OBVal("x"));
  EXPECT_EQ(constant.GetFlags() & 0x4FFu, 0x406u);

  TreeNode node(1, NodeKind::Node_Add);
  node.AddFlags(TreeNode::kFlagValueUnused);
  // Taking the evaluator away clears both 0x400 and the kind code but keeps flags set separately.
  // The mask 0xFFFFFFF in the check leaves out the top four bits, the range in which the mode
  // values of the next test lie.
  node.SetEvaluator(nullptr);
  EXPECT_EQ(node.GetFlags() & 0xFFFFFFFu, TreeNode::kFlagValueUnused);
  EXPECT_EQ(node.GetEvaluatorMember(), NodeKind::None);

  // A stored kind code survives cloning of the evaluator.
  QNB::ExecuterFunction function(NodeKind::Node_Call);
  function.SetKind(7);
  // The clone is a separate heap object that belongs to the caller, hence the delete below.
  QNB::ICallable* copy = function.Clone();
  EXPECT_EQ(copy->GetKind(), 7);
  EXPECT_EQ(copy->GetEvaluatorMember(), NodeKind::Node_Call);
  delete copy;
}

// The mode is taken over when a node is constructed. The first node still answers 0x30000000
// although the global mode changes twice before it is asked.
TEST(TreeNodeTest, NodesKeepTheModeOfTheirCreation) {
  const uint32_t saved = QNB::GetLanguageMode();
  QNB::SetLanguageMode(QNB::kModeFullEcmaWord);
  TreeNode fullEcma;
  QNB::SetLanguageMode(QNB::kModeDefault);
  TreeNode native(1, NodeKind::Node_Add);
  QNB::SetLanguageMode(saved);
  EXPECT_EQ(fullEcma.GetMode(), 0x30000000u);
  EXPECT_EQ(native.GetMode(), 0xC0000000u);
}

TEST(TreeNodeTest, EvaluationPaths) {
  // Without 0x400 nothing happens and Eval yields the integer 0.
  TreeNode plain;
  OBVal& none = TreeNode::Eval(&plain, nullptr);
  EXPECT_TRUE(none.IsInteger());
  EXPECT_EQ(none.ToInt(), 0);

  // 0x4: the constant is copied into the result.
  Node_ConstValue constant(1, OBVal("text"));
  EXPECT_EQ(TreeNode::Eval(&constant, nullptr).GetString(), "text");

  // 0x5: evaluated, then the result is reset, so a statement leaves no text behind.
  Node_ConstValue statement(1, OBVal("text"));
  // The flag adds 0x100 to the evaluator bit 0x400, which gives the 0x5 above. The result object
  // still exists afterwards, so HasResult is true although the text is empty.
  statement.AddFlags(TreeNode::kFlagValueUnused);
  statement.Evaluate(nullptr);
  ASSERT_TRUE(statement.HasResult());
  EXPECT_EQ(statement.GetValue().GetString(), "");

  // A value node with an evaluator (0x6) does nothing.
  Node_ConstValue valueNode(1, OBVal("text"));
  valueNode.AddFlags(TreeNode::kFlagValueNode);
  valueNode.Evaluate(nullptr);
  EXPECT_FALSE(valueNode.HasResult());

  // This node carries its value from construction, so evaluating it has nothing to compute and
  // must leave the 42 in place.
  Node_Value value(OBVal(42));
  value.Evaluate(nullptr);
  EXPECT_EQ(value.GetValue().ToInt(), 42);
}

TEST(TreeNodeTest, MarkerNodes) {
  TreeNode error(3, NodeKind::Node_Error);
  const OBVal& errorResult = TreeNode::Eval(&error, nullptr);
  EXPECT_FALSE(errorResult.ToBool());
  EXPECT_EQ(error.KeyName(), "error node");

  TreeNode unknown(3, NodeKind::Node_Unknown);
  unknown.SetValue(OBVal(7));
  unknown.Evaluate(nullptr);
  EXPECT_EQ(unknown.GetValue().ToInt(), 7);  // unchanged
  EXPECT_EQ(unknown.KeyName(), "unknown node");

  // These kinds need no context. A node without a key answers its marker text from KeyName after
  // evaluation, while the keyed node further down shows that a key set earlier is not replaced.
  const struct {
    NodeKind kind;
    const char* key;
  } markers[] = {
      {NodeKind::Node_Case, "case node"},
      {NodeKind::Node_Default, "default node"},
      {NodeKind::Node_IdList, "idList node"},
      {NodeKind::Node_FunctionDef, "function node"},
  };
  for (const auto& marker : markers) {
    TreeNode node(1, marker.kind);
    node.Evaluate(nullptr);
    EXPECT_EQ(node.KeyName(), marker.key);
  }
  TreeNode keyed(1, NodeKind::Node_Case);
  keyed.SetKey("case");
  keyed.Evaluate(nullptr);
  EXPECT_EQ(keyed.KeyName(), "case");
}

// Node_Add's evaluator as the interpreter writes it: each operand is taken out before the
// next is evaluated.
void TreeTestAdd(QNBExecContext& context, TreeNode& node) {
  // EvalTake moves the result out of the child into a local. If both children are the same node,
  // the second evaluation overwrites only what the node holds: left keeps 1, right becomes 2, and
  // the sum is 3. Two references into the node would both read 2.
  OBVal left = TreeNode::EvalTake(node.GetChild(1), &context);
  OBVal right = TreeNode::EvalTake(node.GetChild(2), &context);
  left.Add(right);
  // The node takes over the heap value, so it is not deleted here.
  node.SetValuePointer(new OBVal(std::move(left)));
}

TEST(TreeNodeTest, OperandsAreTakenOutBeforeTheNextEvaluation) {
  TreeEvaluatorScope add(NodeKind::Node_Add, TreeTestAdd);
  // One child node reached twice, as a recursive call reaches the nodes of its own function.
  TreeNode shared(1, new CountingCallable());
  TreeNode sum(1, NodeKind::Node_Add);
  sum.AddChild(&shared);
  sum.AddChild(&shared);
  // Other evaluations may have advanced the global counter, and the expected 1 + 2 holds only when
  // it starts from 0.
  g_treeTestCounter = 0;
  EXPECT_EQ(TreeNode::Eval(&sum, TreeTestContext()).ToInt(), 3);  // 1 + 2, not 2 + 2
  // The shared node is a local that was attached twice, and one call removes a single entry, so it
  // is detached twice before the locals go away.
  ASSERT_TRUE(sum.RemoveChild(&shared));
  ASSERT_TRUE(sum.RemoveChild(&shared));

  // Without a context the installed evaluator is not reached.
  TreeNode noContext(1, NodeKind::Node_Add);
  noContext.Evaluate(nullptr);
  EXPECT_FALSE(noContext.HasResult());
}

// The hook's signature has no room for test data, so the visited nodes are gathered in a global
// that the test clears first.
std::vector<TreeNode*> g_treeTestEntered;
void TreeTestEnter(QNBExecContext&, TreeNode& node) { g_treeTestEntered.push_back(&node); }
void TreeTestKeepChildText(QNBExecContext& context, TreeNode& node) {
  // The parent needs its own copy of the text, because the child's result is reset as soon as this
  // evaluator has returned.
  node.SetValue(TreeNode::Eval(node.GetChild(1), &context));
}

TEST(TreeNodeTest, EnterHookAndChildResultsReset) {
  TreeEvaluatorScope evaluator(NodeKind::Node_Echo, TreeTestKeepChildText);
  const QNB::NodeEnterHook saved = QNB::g_treeEnterHook;
  QNB::SetNodeEnterHook(TreeTestEnter);
  g_treeTestEntered.clear();
  TreeOwner tree{new TreeNode(1, NodeKind::Node_Echo)};
  TreeNode* child = new Node_ConstValue(1, OBVal("piece"));
  tree.root->AddChild(child);
  // This run enters the root and then the child. The following run with a null context must add no
  // entry and must leave the parent's text as it is, so the list holds just two nodes.
  tree.root->Evaluate(TreeTestContext());
  tree.root->Evaluate(nullptr);
  // The hook is put back before the first assertion, so a failing ASSERT cannot leave it installed
  // for other tests.
  QNB::SetNodeEnterHook(saved);

  EXPECT_EQ(g_treeTestEntered, (std::vector<TreeNode*>{tree.root, child}));
  EXPECT_EQ(tree.root->GetValue().GetString(), "piece");
  // The member-operation evaluator resets its children's results after the call.
  ASSERT_TRUE(child->HasResult());
  EXPECT_EQ(child->GetValue().GetString(), "");
}

TEST(TreeNodeTest, ResultHandOver) {
  Node_ConstValue node(1, OBVal("abc"));
  // Taking the value leaves the node without a result, and a further TakeResult then answers the
  // integer 0. EvalInto below copies instead, so the node still has its result afterwards.
  OBVal taken = TreeNode::EvalTake(&node, nullptr);
  EXPECT_EQ(taken.GetString(), "abc");
  EXPECT_FALSE(node.HasResult());
  EXPECT_EQ(node.TakeResult().ToInt(), 0);

  OBVal copy;
  TreeNode::EvalInto(&node, copy, nullptr);
  EXPECT_EQ(copy.GetString(), "abc");
  EXPECT_TRUE(node.HasResult());

  OBVal* slot = nullptr;
  node.MoveValueTo(slot);  // an empty slot takes the pointer
  ASSERT_NE(slot, nullptr);
  EXPECT_EQ(slot->GetString(), "abc");
  EXPECT_FALSE(node.HasResult());
  node.SetValue(OBVal(5));
  node.MoveValueTo(slot);  // an existing value takes the content
  EXPECT_EQ(slot->ToInt(), 5);
  TreeNode empty;
  empty.MoveValueTo(slot);  // no result: the slot is emptied
  EXPECT_EQ(slot, nullptr);

  node.SetValuePointer(new OBVal(9));
  // The 9 stored just before must not come back: EvalRef evaluates the constant again, which
  // replaces it with "abc".
  EXPECT_EQ(TreeNode::EvalRef(&node, nullptr)->GetString(), "abc");
}

TEST(TreeNodeTest, CloneKeepsRowsKeysAndEvaluators) {
  TreeOwner tree{new Node_Block(1)};
  tree.root->SetKey("block");
  tree.root->SetSource(-77, false);
  TreeNode* assign = new TreeNode(2, NodeKind::Node_Assign);
  assign->SetKey("=");
  assign->AddFlags(TreeNode::kFlagValueUnused);
  tree.root->AddChild(assign);
  TreeNode* name = new TreeNode(3, NodeKind::Node_Identifier);
  name->SetKey("x");
  assign->AddChild(name);
  assign->AddChild(new Node_ConstValue(4, OBVal("v")));

  // A source of 0 lets each copied node keep its own, here -77 on the root. The second argument is
  // added to the flags of every copy, so the assignment's 0x100 becomes 0x200100.
  TreeOwner copy{tree.root->Clone(0, TreeNode::kFlagStaticMember)};
  // A clone is a plain TreeNode whatever class it was copied from, and what it does comes from the
  // cloned evaluator. The dump therefore names the constant ConstValueFn, where an original prints
  // Node_ConstValue.
  EXPECT_STREQ(copy.root->TypeName(), "TreeNode");
  EXPECT_EQ(copy.root->GetEvaluatorMember(), NodeKind::Node_Block);
  EXPECT_EQ(copy.root->GetSource(), -77);
  EXPECT_EQ(copy.root->Dump(),
            "Node_Block 'block' flags=0x200000\n"
            "  Node_Assign '=' flags=0x200100\n"
            "    Node_Identifier 'x' flags=0x200000\n"
            "    ConstValueFn = \"v\" flags=0x200000\n");
  TreeNode* copiedAssign = copy.root->GetChild(1);
  EXPECT_EQ(copiedAssign->GetParent(), copy.root);
  EXPECT_EQ(copiedAssign->GetChild(1)->GetParent(), copiedAssign);
  EXPECT_EQ(copiedAssign->GetChild(1)->GetRow(), 3);
  EXPECT_EQ(copiedAssign->GetChild(2)->GetRow(), 4);

  // A non-zero source is stamped on the whole copy, down to the constant, while the original tree
  // keeps its values.
  TreeOwner restamped{tree.root->Clone(-5, 0)};
  EXPECT_EQ(restamped.root->GetSource(), -5);
  EXPECT_EQ(restamped.root->GetChild(1)->GetChild(2)->GetSource(), -5);
  EXPECT_EQ(tree.root->GetChild(1)->GetSource(), 0);
}

TEST(TreeNodeTest, ScriptIdOfNodes) {
  TreeOwner tree{new TreeNode()};
  TreeNode* child = new TreeNode();
  TreeNode* grandChild = new TreeNode();
  tree.root->AddChild(child);
  child->AddChild(grandChild);
  // With false only this node is stamped. GetSource reads a node's own value, and FindSource
  // climbs through the parents to the nearest one that is not 0, so the grandchild answers 0 and
  // -9.
  tree.root->SetSource(-9, false);
  EXPECT_EQ(grandChild->GetSource(), 0);
  EXPECT_EQ(grandChild->FindSource(), -9);
  // With true the whole subtree below child is stamped as well. The root lies above it and keeps
  // -9.
  child->SetSource(-3, true);
  EXPECT_EQ(grandChild->GetSource(), -3);
  EXPECT_EQ(grandChild->FindSource(), -3);
  EXPECT_EQ(tree.root->GetSource(), -9);
}

TEST(TreeNodeTest, DumpOfNodeClasses) {
  TreeOwner tree{new Node_Block(1, NodeKind::Node_StatementList)};
  auto* function = new Node_Function(2, 0, 10);
  function->AddChild(new TreeNode(2, NodeKind::Node_FunctionDef));
  tree.root->AddChild(function);
  tree.root->AddChild(new Node_Value(OBVal(42)));
  tree.root->AddChild(new Node_NOOP(3));
  // A text is written as the lexer's literal (AppendStringLiteral): a control byte as \u00XX.
  tree.root->AddChild(new Node_ConstValue(4, OBVal("a\n\"b\"\x01")));
  tree.root->AddChild(new Node_ExecMute(5));
  // Each level is indented by two spaces. Flags appear only when there is something besides the
  // evaluator bit and the kind code, as with the 0x200 of value nodes.
  EXPECT_EQ(tree.root->Dump(),
            "Node_Block\n"
            "  Node_Function\n"
            "    Node_FunctionDef\n"
            "  Node_Value = 42 flags=0x200\n"
            "  Node_NOOP flags=0x200\n"
            "  Node_ConstValue = \"a\\n\\\"b\\\"\\u0001\"\n"
            "  Node_ExecMute\n");
  // Class and evaluator kind are independent: the dump prints Node_Block while the evaluator is
  // that of a statement list.
  EXPECT_EQ(tree.root->GetEvaluatorMember(), NodeKind::Node_StatementList);
  EXPECT_EQ(function->GetEvaluatorMember(), NodeKind::Node_FunctionExpr);
}

TEST(TreeNodeTest, FunctionSourceText) {
  const CLunexString text("var f = function(a) { return a; };");
  // The range is half-open: 8 is the "f" of function and 33 lies just past the closing brace. An
  // end of 500 is cut to the text's length of 34, and a start behind the end gives an empty text.
  Node_Function function(1, 8, 33);
  EXPECT_EQ(function.FunctionSourceText(text), "function(a) { return a; }");
  function.SetTextRange(29, 500);
  EXPECT_EQ(function.FunctionSourceText(text), "a; };");
  function.SetTextRange(20, 10);
  EXPECT_EQ(function.FunctionSourceText(text), "");
}

TEST(TreeNodeTest, LifetimeAndLiveCount) {
  // The count covers all live nodes in the program, so the test compares differences from this
  // starting value.
  const int before = TreeNode::LiveNodeCount();
  const OBVal one(1);
  const OBVal two("two");
  auto* arguments = new Node_ArgList(&one, &two, nullptr, &one);
  EXPECT_EQ(arguments->GetChildCount(), 2);  // the first null ends the list
  EXPECT_EQ(arguments->GetChild(2)->GetValue().GetString(), "two");
  EXPECT_EQ(arguments->GetEvaluatorMember(), NodeKind::Node_IdList);
  EXPECT_EQ(TreeNode::LiveNodeCount(), before + 3);
  delete arguments;  // deletes its own children
  EXPECT_EQ(TreeNode::LiveNodeCount(), before);

  // DeleteTree takes the whole subtree, an argument list inside it included, each node once.
  auto* root = new TreeNode(1, NodeKind::Node_Call);
  root->AddChild(new TreeNode(1, NodeKind::Node_Identifier));
  root->AddChild(new Node_ArgList(&one));
  // The four nodes are the root, the identifier, the argument list and the list's single value
  // node.
  EXPECT_EQ(TreeNode::LiveNodeCount(), before + 4);
  TreeNode::DeleteTree(root);
  EXPECT_EQ(TreeNode::LiveNodeCount(), before);

  {
    QNB::PtrStack<TreeNode> stack;
    stack.Push(new Node_BlockInit(1));
    stack.Top()->AddChild(new TreeNode());
    TreeNode* popped = stack.Pop();
    EXPECT_EQ(stack.Pop(), nullptr);
    // The stack deletes the nodes it still holds when it goes out of scope. Pushing the popped
    // node back hands it over again, and its child is deleted with it.
    stack.Push(popped);
  }
  EXPECT_EQ(TreeNode::LiveNodeCount(), before);
}

TEST(TreeNodeTest, DeepTreesDoNotRecurse) {
  // Whole-tree walks use a heap stack: a chain far deeper than any program stack allows.
  auto* root = new TreeNode();
  TreeNode* last = root;
  for (int i = 0; i < 100000; ++i) {
    auto* child = new TreeNode(i, NodeKind::Node_Not);
    last->AddChild(child);
    last = child;
  }
  // Stamping, cloning and deleting each have to pass through all 100001 nodes. The check on the
  // last node shows that the stamp reached the bottom.
  root->SetSource(-1, true);
  TreeNode* copy = root->Clone(0, 0);
  EXPECT_EQ(last->FindSource(), -1);
  TreeNode::DeleteTree(copy);
  TreeNode::DeleteTree(root);
}

}  // namespace
