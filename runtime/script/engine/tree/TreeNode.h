// TreeNode.h - TreeNode, the syntax-tree node, and its node kinds: the contract between the
// parser and the interpreter.
//
// A node carries its children, its result value and an evaluator, a callable
// (QNB::IFunction) that computes the node's result in an execution context. What a node does is
// decided by its evaluator alone. Most nodes evaluate through a QNB::ExecuterFunction that names
// a node kind (QNB::NodeKind); the interpreter installs one function per kind
// (SetNodeEvaluator), so the tree does not depend on the interpreter. The most frequent kinds
// are also cached as a small kind code in the node's flags, so evaluators can recognise an
// identifier or arithmetic child without a call.
//
// Design notes:
//  1. Results live in the nodes and are overwritten by the next evaluation of the same node.
//     Under recursion (a function calling itself, a getter reading its own expression) a child
//     evaluated later can reach a node whose result an evaluator still wants. So an evaluator
//     copies or takes each operand out (EvalTake, EvalInto) before it evaluates the next one,
//     and keeps the reference of Eval and GetValue only until it evaluates anything else.
//  2. A node does not delete its children. The tree of a script belongs to the script cache,
//     which deletes every node of it; DeleteTree deletes a node with its subtree for code that
//     owns a tree of its own (the parser's error paths, temporary trees). Node_ArgList is the
//     exception and deletes its own children.
//  3. Flags, bits 8 to 11 together select the evaluation path: 0x4 (evaluator, value used)
//     evaluates; 0x5 (evaluator, value not used) evaluates and then resets the result; any other
//     combination (no evaluator, or a value node with flag 0x200) does nothing.
//  4. Every node keeps the language-mode bits current when it was made (bits 28 to 31).
//  5. A node's script is identified by its script id (the key of the script path), stamped on
//     the tree after the parse; a node without one belongs to the script of its nearest
//     ancestor that has one. The id, not a pointer, since trees outlive their sources.
//  6. The row is the source offset the parser was at when it made the node (-1 for nodes made
//     by program code); error reports turn it into line and column.
//  7. A process-wide counter holds the number of live nodes (LiveNodeCount).
//
// Trees are evaluated under the global script lock; one tree is never evaluated by two
// contexts at once.
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "foundation/text/CLunexString.h"
#include "script/engine/symbols/LookupCache.h"
#include "script/engine/tree/PtrStack.h"
#include "script/engine/values/IFunction.h"
#include "script/engine/values/OBVal.h"

class QNBExecContext;
class OrbiskUserFn;
class TreeNode;

namespace QNB {

// ---- Node kinds ------------------------------------------------------------------------------

// The member operations of the execution context that evaluate nodes, one per node kind (the
// evaluator member of a QNB::ExecuterFunction), plus the node classes below. Kinds are compared
// by this value (GetEvaluatorMember). The comment of each kind lists the children the parser
// gives it, in order.
enum class NodeKind : uint8_t {
  None = 0,  // the null member: the evaluator wraps no member operation
  // Kinds with a kind code of their own (KindCode).
  Node_Identifier,  // 1: no children, key = name; or a member path (children)
  Node_SessionVar,  // 2: as the arguments of "_getsessiondata" / "_setsessiondata"
  Node_Member,      // 3: object expression, member path
  Node_Var,         // 4: pairs name node (key), initialiser
  Node_Let,         // 5: pairs name node (key), initialiser
  Node_IncOp,       // 11: left, right (integer step)
  Node_Add,         // 12: left, right
  Node_Sub,         // 13
  Node_Mul,         // 14
  Node_Div,         // 15
  // Kind code 0: left, right.
  Node_Const,  // pairs name node, initialiser
  Node_Mod,
  Node_StoConcat,
  Node_StoIndex,
  Node_Less,
  Node_LessEqual,
  Node_Greater,
  Node_GreaterEqual,
  Node_Equal,
  Node_NotEqual,
  Node_StrictEqual,
  Node_StrictNotEqual,
  Node_In,
  Node_InstanceOf,
  Node_And,
  Node_Or,
  Node_BitAnd,
  Node_BitXor,
  Node_BitOr,
  Node_ShiftLeft,
  Node_ShiftRight,
  Node_ShiftRightUnsigned,
  // One operand.
  Node_Not,
  Node_Negate,
  Node_BitNot,
  Node_TypeOf,
  // Assignments: target, value [, operator node without children].
  Node_Assign,
  Node_CompoundAssign,
  Node_CompoundAssignOp,
  Node_PreIncrement,  // target, constant +1 or -1, Node_IncOp operator node
  Node_Conditional,   // condition, value if true, value if false
  // Calls and literals.
  Node_Call,           // name node, object node (key or 0), argument list (Node_IdList, last child;
                       // with flag 0x1000 the first child of the first child)
  Node_CallValue,      // function expression, argument list
  Node_New,            // the instantiation subtree
  Node_ObjectLiteral,  // member nodes; key "JSONObject"
  Node_ArrayLiteral,   // member nodes; key "JSONArray"
  Node_RegExp,         // pattern constant [, flags constant]
  Node_Concat,         // parts
  Node_FunctionExpr,   // the definition (Node_FunctionDef layout)
  Node_FunctionDef,    // name, parameter list (Node_IdList of name nodes), body (marker)
  Node_StaticObject,   // declaration node (its key = declared name)
  // Statements.
  Node_StatementList,  // statements
  Node_If,             // condition, then-statement [, else-statement]
  Node_While,          // condition, body
  Node_DoWhile,        // body, condition
  Node_For,            // initialiser, condition, step, body
  Node_ForIn,          // variable, object expression, body
  Node_ForTo,          // variable name node, start, end [, step], body
  Node_Switch,         // value, body block with Node_Case / Node_Default markers
  Node_Return,         // [value]
  Node_Break,          // [count]
  Node_Continue,       // [count]
  Node_Throw,          // value
  Node_Try,            // try block, catch-variable name node, catch block [, finally block]
  Node_Alert,          // values
  Node_Echo,           // values
  Node_EchoBuffer,     // [argument]
  Node_Version,        // [argument]
  Node_SessionObject,  // [argument]
  Node_ScriptExec,     // script name, arguments
  Node_FunctionExec,   // function-name expression, call node
  Node_Debug,          // switch [, step flag]
  Node_Breakpoint,     // [expression]; its result is the breakpoint's name
  // Markers: evaluating them only sets a key when the node has none (ExecuterFunction).
  Node_IdList,   // names or argument expressions; key "idList node"
  Node_Program,  // script names, main block, top-level statements (Node_Block); flag 0x200
  Node_Case,     // case expression; key "case node"
  Node_Default,  // key "default node"
  Node_Unknown,  // key "unknown node"
  Node_Error,    // key "error node"; its result becomes false
  // The node classes whose evaluation the interpreter provides too.
  Node_Block,      // statement block (let scoping: Node_Block::GetLetCount)
  Node_BlockInit,  // block evaluated with the debugger hook off
  Node_ExecMute,   // evaluates its first child with the debugger hook off
  Count
};

inline constexpr int kNodeKindCount = static_cast<int>(NodeKind::Count);

// The kind's name as written above ("Node_Add"); "None" for NodeKind::None.
const char* NodeKindName(NodeKind kind) noexcept;
// The kind code cached in a node's flags: Node_Identifier 1, Node_SessionVar 2, Node_Member 3,
// Node_Var 4, Node_Let 5, Node_IncOp 11, Node_Add 12, Node_Sub 13, Node_Mul 14, Node_Div 15,
// every other kind 0.
uint8_t KindCode(NodeKind kind) noexcept;

// Kind codes reported by callables (IFunction::GetKind) and cached in node flags.
inline constexpr uint8_t kKindCodeIdentifier = 1;
inline constexpr uint8_t kKindCodeSessionVar = 2;
inline constexpr uint8_t kKindCodeMember = 3;
inline constexpr uint8_t kKindCodeVar = 4;
inline constexpr uint8_t kKindCodeLet = 5;
inline constexpr uint8_t kKindCodeConstant = 6;
inline constexpr uint8_t kKindCodeValueMethod = 8;
inline constexpr uint8_t kKindCodeScriptFunction = 9;
inline constexpr uint8_t kKindCodeClosure = 10;
inline constexpr uint8_t kKindCodeIncOp = 11;
inline constexpr uint8_t kKindCodeAdd = 12;
inline constexpr uint8_t kKindCodeSub = 13;
inline constexpr uint8_t kKindCodeMul = 14;
inline constexpr uint8_t kKindCodeDiv = 15;

// ---- Callables that evaluate nodes -----------------------------------------------------------

// Every node evaluator is a callable (IFunction.h); the tree's code names them by this alias.
using ICallable = IFunction;

// The function the interpreter installs for a node kind: evaluates the node in the context and
// leaves its result in the node.
using NodeEvaluator = void (*)(QNBExecContext& context, TreeNode& node);
// Installs (or, with null, removes) the evaluator of a kind. Done once at start-up, before any
// tree runs; marker kinds ignore it (their behaviour is fixed). Not thread-safe.
void SetNodeEvaluator(NodeKind kind, NodeEvaluator evaluator) noexcept;

// Run by TreeNode::Evaluate before the evaluator, with a context: the debugger stop check and
// setting the context's current node (installed by the execution context).
using NodeEnterHook = void (*)(QNBExecContext& context, TreeNode& node);
void SetNodeEnterHook(NodeEnterHook hook) noexcept;

// The installed evaluators by kind and the enter hook: written only by SetNodeEvaluator and
// SetNodeEnterHook. The evaluators are read inline by the function below, which runs at almost
// every node; the interpreter's own fast form of the enter hook lives with it (EvalInternal.h),
// since it needs the context's definition.
extern NodeEvaluator g_treeEvaluators[kNodeKindCount];
extern NodeEnterHook g_treeEnterHook;
// Counts the installations of SetNodeEvaluator: a form worked out from the installed evaluators
// (a prepared body) is valid only while the count is the one it was worked out under.
extern uint32_t g_treeEvaluatorEpoch;

inline NodeEvaluator GetNodeEvaluator(NodeKind kind) noexcept {
  const auto index = static_cast<size_t>(kind);
  return index < static_cast<size_t>(kNodeKindCount) ? g_treeEvaluators[index] : nullptr;
}

// A member operation of the execution context as a callable: the evaluator of almost every
// node. Invoke runs the marker behaviour of the marker kinds itself, else the installed
// NodeEvaluator of its kind (nothing when none is installed or there is no context), and then
// resets the results of the node's children (ResetChildValues).
class ExecuterFunction final : public ICallable {
public:
  explicit ExecuterFunction(NodeKind kind) noexcept;
  ExecuterFunction* Clone() const override;
  const char* TypeName() const noexcept override { return "ExecuterFunction"; }
  NodeKind GetEvaluatorMember() const noexcept override { return m_kind; }
  int GetArgCount() const noexcept override { return -1; }
  void SetKind(uint8_t code) noexcept override { m_kindCode = code; }
  uint8_t GetKind() const noexcept override { return m_kindCode; }
  void Invoke(QNBExecContext* context, TreeNode* node, OBVal* thisValue) override;

private:
  NodeKind m_kind;
  uint8_t m_kindCode;
};

// The callable of a constant node: owns one value and copies it into the node's result.
class ConstValueFn final : public ICallable {
public:
  explicit ConstValueFn(const OBVal& constant);
  ConstValueFn* Clone() const override;
  const char* TypeName() const noexcept override { return "ConstValueFn"; }
  uint8_t GetKind() const noexcept override { return kKindCodeConstant; }
  // Copies the constant into the node's result (SetValue).
  void Invoke(QNBExecContext* context, TreeNode* node, OBVal* thisValue) override;
  const OBVal& GetConstant() const noexcept { return m_constant; }
  OBVal& GetConstant() noexcept { return m_constant; }

private:
  OBVal m_constant;
};

// A form of a node's subtree that the interpreter works out once and keeps with the node (the
// prepared form of a function body); the node owns it and deletes it with itself.
class CPreparedForm {
public:
  CPreparedForm() = default;
  CPreparedForm(const CPreparedForm&) = delete;
  CPreparedForm& operator=(const CPreparedForm&) = delete;
  virtual ~CPreparedForm() = default;
};

}  // namespace QNB

// ---- The node --------------------------------------------------------------------------------

class TreeNode {
public:
  // Flag bits.
  static constexpr uint32_t kFlagKindMask = 0x000000FF;     // kind code of the evaluator
  static constexpr uint32_t kFlagValueUnused = 0x00000100;  // statement context
  static constexpr uint32_t kFlagValueNode = 0x00000200;    // nothing to evaluate
  static constexpr uint32_t kFlagHasEvaluator = 0x00000400;
  static constexpr uint32_t kFlagArgsInFirstChild = 0x00001000;  // call: the argument list is
                                                                 // the first child's first child
  static constexpr uint32_t kFlagGivenValues = 0x00004000;       // a Node_ArgList with given values
  static constexpr uint32_t kFlagConstDeclaration = 0x00100000;  // value of a const declarator
  static constexpr uint32_t kFlagStaticMember = 0x00200000;
  static constexpr uint32_t kFlagGetter = 0x01000000;
  static constexpr uint32_t kFlagSetter = 0x02000000;
  static constexpr uint32_t kFlagModeMask = 0xF0000000;  // language mode at creation

  // No evaluator, row -1.
  TreeNode();
  // As above with a copy of the value as result.
  explicit TreeNode(const QNB::OBVal& value);
  // Evaluated by the member operation of the kind (an ExecuterFunction): how the parser makes
  // almost every node.
  TreeNode(int32_t row, QNB::NodeKind kind);
  // Evaluated by the given callable, which the node owns (a built-in call, a constant, ...).
  TreeNode(int32_t row, QNB::ICallable* evaluator);
  TreeNode(const TreeNode&) = delete;
  TreeNode& operator=(const TreeNode&) = delete;
  // Frees the result and the evaluator, not the children (design note 2).
  virtual ~TreeNode();

  // The class name: "TreeNode", "Node_Block", ...
  virtual const char* TypeName() const noexcept { return "TreeNode"; }
  // Design note 3; with a context the enter hook runs first.
  virtual void Evaluate(QNBExecContext* context);
  // The number of let declarations the node scopes: 0 but for a statement block (Node_Block).
  virtual int GetLetCount() const noexcept { return 0; }

  // -- Evaluation helpers. Each evaluates the node first. --

  // The result, created as integer 0 when missing. Valid until the node is evaluated again.
  static QNB::OBVal& Eval(TreeNode* node, QNBExecContext* context);
  // The result taken over: the node is left without one; integer 0 when it had none.
  [[nodiscard]] static QNB::OBVal EvalTake(TreeNode* node, QNBExecContext* context);
  // The result moved out as EvalTake gives it, the node keeping its result object, left as
  // integer 0, for its next evaluation (a write-protected result is taken over whole, as by
  // EvalTake). For the evaluators' own operands, whose nodes are evaluated again and again.
  [[nodiscard]] static QNB::OBVal EvalMove(TreeNode* node, QNBExecContext* context);
  // The address of the result slot (created as integer 0 when missing).
  static QNB::OBVal* EvalRef(TreeNode* node, QNBExecContext* context);
  // A copy of the result (integer 0 when there is none) into out.
  static void EvalInto(TreeNode* node, QNB::OBVal& out, QNBExecContext* context);

  // -- The result --

  bool HasResult() const noexcept { return m_result != nullptr; }
  // The result or null.
  QNB::OBVal* GetResult() const noexcept { return m_result; }
  // The result, created as integer 0 when missing. Inline: evaluators store into it at
  // almost every node.
  QNB::OBVal& GetValue() { return m_result != nullptr ? *m_result : MakeResult(); }
  // Copies the value into the existing result, or stores a new copy.
  void SetValue(const QNB::OBVal& value);
  // Replaces the result by the given one (owned from now on; null leaves none).
  void SetValuePointer(QNB::OBVal* value);
  // Hands the result over into slot: into an existing value by Move, or by pointer when the
  // slot is empty; without a result the slot is emptied (its value freed).
  void MoveValueTo(QNB::OBVal*& slot);
  // The result taken over (integer 0 when none); the node is left without one.
  [[nodiscard]] QNB::OBVal TakeResult();
  // Resets (OBVal::Reset) the node's own result.
  void ResetResult() {
    if (m_result != nullptr) m_result->Reset(true);
  }
  // Resets the result of every child, releasing intermediate values at once. Runs after every
  // evaluation, so it stays inline: a child result that holds no heap part costs one test.
  // The list holds no null child (AddChild and AddChildFirst leave a null out).
  void ResetChildValues() {
    for (TreeNode* child : m_children) {
      if (child->m_result != nullptr) child->m_result->Reset(true);
    }
  }

  // -- Children --

  // The n-th child counting from 1, or null (also for 0 and beyond the count).
  TreeNode* GetChild(int n) const noexcept {
    // One unsigned test: 0 and negative counts wrap past every index.
    const size_t index = static_cast<size_t>(static_cast<unsigned>(n)) - 1;
    return index < m_children.size() ? m_children[index] : nullptr;
  }
  int GetChildCount() const noexcept { return static_cast<int>(m_children.size()); }
  const std::vector<TreeNode*>& GetChildren() const noexcept { return m_children; }
  TreeNode* GetParent() const noexcept { return m_parent; }
  // Appends / prepends and sets the child's parent (a null child is ignored).
  void AddChild(TreeNode* child);
  void AddChildFirst(TreeNode* child);
  // Takes a child off the list (not deleted) and clears its parent; false when it is none.
  [[nodiscard]] bool RemoveChild(TreeNode* child);
  // Exchanges the child lists of two nodes and the parents of their children.
  void SwapChildren(TreeNode& other);

  // -- Key, row, script, flags --

  int32_t GetKey() const noexcept { return m_key; }
  void SetKey(int32_t key) noexcept { m_key = key; }
  // Interns the name as the key.
  void SetKey(const char* name);
  void SetKey(const CLunexString& name);
  // The key's text ("" for key 0 or an unknown id).
  const CLunexString& KeyName() const;

  int32_t GetRow() const noexcept { return m_row; }
  void SetRow(int32_t row) noexcept { m_row = row; }

  // The script id of the node (0 = none; design note 5).
  int32_t GetSource() const noexcept { return m_source; }
  // Sets the script id of the node and, when recursive, of its whole subtree.
  void SetSource(int32_t scriptId, bool recursive);
  // The script id of the node or of its nearest ancestor that has one; 0 when none has.
  int32_t FindSource() const noexcept;

  uint32_t GetFlags() const noexcept { return m_flags; }
  void SetFlags(uint32_t flags) noexcept { m_flags = flags; }
  void AddFlags(uint32_t flags) noexcept { m_flags |= flags; }
  void ClearFlags(uint32_t flags) noexcept { m_flags &= ~flags; }
  bool HasFlags(uint32_t flags) const noexcept { return (m_flags & flags) == flags; }
  uint8_t GetKindCode() const noexcept { return static_cast<uint8_t>(m_flags & kFlagKindMask); }
  uint32_t GetMode() const noexcept { return m_flags & kFlagModeMask; }

  // -- Evaluator --

  QNB::ICallable* GetEvaluator() const noexcept { return m_evaluator; }
  // The kind whose installed evaluator Evaluate calls directly: the kind of an ExecuterFunction
  // evaluator that is no marker, else NodeKind::None.
  QNB::NodeKind GetDirectKind() const noexcept { return m_directKind; }
  // The kind wrapped by the evaluator; NodeKind::None without one or for other callables.
  QNB::NodeKind GetEvaluatorMember() const noexcept;
  // Replaces (and deletes) the evaluator; the node owns the new one. When it reports kind code
  // 0, the code is derived from its member (KindCode) and stored in it; the flags then carry the
  // kind code and 0x400, or lose both without an evaluator.
  void SetEvaluator(QNB::ICallable* evaluator);

  // The node's name-lookup cache (Symt::LookupCached), made empty on first use.
  CLookupCache& LookupCache() {
    if (m_lookupCache == nullptr) m_lookupCache = std::make_unique<CLookupCache>();
    return *m_lookupCache;
  }
  // A small count an evaluator works out once from the node's own subtree and keeps with it
  // (-1: not worked out yet; a clone starts without it). A function body keeps the number of
  // names its leading constant declarations declare.
  int GetPreparedCount() const noexcept { return m_preparedCount; }
  void SetPreparedCount(int count) noexcept { m_preparedCount = static_cast<int8_t>(count); }
  // The prepared form kept with the node (null: none; a clone starts without it). Set replaces
  // and deletes the one before.
  QNB::CPreparedForm* GetPreparedForm() const noexcept { return m_preparedForm.get(); }
  void SetPreparedForm(std::unique_ptr<QNB::CPreparedForm> form) noexcept {
    m_preparedForm = std::move(form);
  }

  // -- Whole trees --

  // A deep copy into plain TreeNode objects (the node class is not kept): result copied, key,
  // row and evaluator (cloned) kept, the script id replaced when scriptId is not 0, flags OR
  // extraFlags, children cloned with their parent set. The caller owns the copy.
  [[nodiscard]] TreeNode* Clone(int32_t scriptId, uint32_t extraFlags) const;
  // Deletes the node and every node below it, each once. Null does nothing.
  static void DeleteTree(TreeNode* node);
  // The tree as text, one line per node, two blanks of indent per level:
  //   <kind> ['<key name>'] [= <result>] [flags=0x<bits>]
  // kind: the class name of a node class other than TreeNode, else the kind of an
  // ExecuterFunction evaluator, else the evaluator's TypeName, else "TreeNode". The result is
  // shown for constant and value nodes (strings in double quotes). flags lists the bits
  // 0x0FFFFF00 other than 0x400. A line ends in "\n".
  CLunexString Dump() const;

  // The number of live nodes in the process.
  static int LiveNodeCount() noexcept;

private:
  // GetValue for a node without a result: a new integer 0 becomes it.
  QNB::OBVal& MakeResult();

  std::vector<TreeNode*> m_children;
  TreeNode* m_parent = nullptr;
  int32_t m_key = 0;
  int32_t m_source = 0;
  int32_t m_row = -1;
  uint32_t m_flags = 0;
  QNB::OBVal* m_result = nullptr;
  QNB::ICallable* m_evaluator = nullptr;
  // The kind whose installed evaluator Evaluate calls directly, without the virtual Invoke:
  // set by SetEvaluator for an ExecuterFunction of a kind that is no marker, None otherwise.
  QNB::NodeKind m_directKind = QNB::NodeKind::None;
  int8_t m_preparedCount = -1;
  std::unique_ptr<CLookupCache> m_lookupCache;
  std::unique_ptr<QNB::CPreparedForm> m_preparedForm;
};

// ---- Node classes ----------------------------------------------------------------------------

// A statement block (kind Node_Block unless another is given, e.g. Node_StatementList for a
// program body). The let count is the number of let declarations the block scopes.
class Node_Block : public TreeNode {
public:
  explicit Node_Block(int32_t row, QNB::NodeKind kind = QNB::NodeKind::Node_Block);
  const char* TypeName() const noexcept override { return "Node_Block"; }
  int GetLetCount() const noexcept override { return m_letCount; }
  void SetLetCount(int count) noexcept { m_letCount = count; }
  bool HasLets() const noexcept { return m_letCount > 0; }

private:
  int m_letCount = 0;
};

// A block of initialisation code (hoisted declarations), run with the debugger hook off.
class Node_BlockInit : public Node_Block {
public:
  explicit Node_BlockInit(int32_t row);
  const char* TypeName() const noexcept override { return "Node_BlockInit"; }
};

// Evaluates its first child with the debugger hook off.
class Node_ExecMute : public TreeNode {
public:
  explicit Node_ExecMute(int32_t row);
  const char* TypeName() const noexcept override { return "Node_ExecMute"; }
};

// A function definition in an expression, evaluated as Node_FunctionExpr; knows where its text
// starts and ends in the source so that the text can be cut out again.
class Node_Function : public TreeNode {
public:
  Node_Function(int32_t row, int32_t textStart, int32_t textEnd);
  const char* TypeName() const noexcept override { return "Node_Function"; }
  int32_t GetTextStart() const noexcept { return m_textStart; }
  int32_t GetTextEnd() const noexcept { return m_textEnd; }
  void SetTextRange(int32_t start, int32_t end) noexcept;
  // The function's text out of its script's text: the bytes from start to end, clamped to the
  // text; empty when the range is empty or lies outside.
  CLunexString FunctionSourceText(const CLunexString& scriptText) const;

private:
  int32_t m_textStart;
  int32_t m_textEnd;
};

// A literal: its ConstValueFn holds the constant and copies it into the result.
class Node_ConstValue : public TreeNode {
public:
  Node_ConstValue(int32_t row, const QNB::OBVal& constant);
  const char* TypeName() const noexcept override { return "Node_ConstValue"; }
  // The constant held by the evaluator (integer 0 once the evaluator was replaced by another
  // kind of callable).
  const QNB::OBVal& GetConstant() const noexcept;
};

// Holds a value given at construction (flag 0x200); evaluation does nothing.
class Node_Value : public TreeNode {
public:
  explicit Node_Value(const QNB::OBVal& value);
  const char* TypeName() const noexcept override { return "Node_Value"; }
};

// Does nothing (flag 0x200); may hold children that are never evaluated.
class Node_NOOP : public TreeNode {
public:
  explicit Node_NOOP(int32_t row);
  const char* TypeName() const noexcept override { return "Node_NOOP"; }
};

// The argument list of a call from program code into a script: the given values in order, each
// as a Node_Value child holding a copy; the first null value ends the list. Evaluated as
// Node_IdList. Deletes its children.
class Node_ArgList : public TreeNode {
public:
  explicit Node_ArgList(const QNB::OBVal* first = nullptr, const QNB::OBVal* second = nullptr,
                        const QNB::OBVal* third = nullptr, const QNB::OBVal* fourth = nullptr);
  ~Node_ArgList() override;
  const char* TypeName() const noexcept override { return "Node_ArgList"; }

  // Values that the next binding of the list's call to a script function copies into its first
  // parameters in place of the first children's results, which stay as they are
  // (CRepeatedCall::CallInPlace); as the construction's, the list ends at the first null.
  // Flag kFlagGivenValues while there are any.
  void SetGivenValues(const QNB::OBVal* first, const QNB::OBVal* second) noexcept {
    m_given[0] = first;
    m_given[1] = second;
    m_givenCount = first == nullptr ? 0 : (second == nullptr ? 1 : 2);
    if (m_givenCount > 0) {
      AddFlags(kFlagGivenValues);
    } else {
      SetFlags(GetFlags() & ~kFlagGivenValues);
    }
  }
  // The given value of the child at index (from 0), or null.
  const QNB::OBVal* GivenValue(int index) const noexcept {
    return index >= 0 && index < m_givenCount ? m_given[index] : nullptr;
  }

private:
  const QNB::OBVal* m_given[2] = {};
  int m_givenCount = 0;
};
