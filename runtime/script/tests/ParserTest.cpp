// ParserTest.cpp - tests of the Orbisk parser: programs, blocks, statements, expressions and
// the syntax errors they report.
//
// Expected trees are written out as TreeNode dumps in the layouts the parser must build; each
// error text is checked together with the tree the parse leaves.
#include "script/engine/parser/Parser.h"

#include <gtest/gtest.h>
#include <pthread.h>
#include <stdlib.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "foundation/log/QNLogTrace.h"
#include "foundation/tests/support/LogCapture.h"
#include "script/engine/parser/ScriptSources.h"
#include "script/engine/values/OBVal.h"

namespace {

using QNB::CScriptParser;
using QNB::CScriptSource;

// Stands for the script manager's evaluator of a built-in call.
class CParserTestCall final : public QNB::ICallable {
public:
  // The class has no fields, so a new object equals a copy of this one.
  CParserTestCall* Clone() const override { return new CParserTestCall; }
  // This is the label that the expected dumps carry for a call the binder accepted, as in
  // "UserFnCall 'max'". A call it turned down shows as Node_Call instead, so a dump tells which
  // way a name was resolved.
  const char* TypeName() const noexcept override { return "UserFnCall"; }
  // Does nothing, because the tests parse and dump trees and never evaluate them.
  void Invoke(QNBExecContext*, TreeNode*, QNB::OBVal*) override {}
};

// The built-ins "max" (2 arguments), "delete" (1), "script_obj" (0) and the dotted
// "String.fromCharCode" (1).
class CParserTestBinder final : public QNB::IBuiltinBinder {
public:
  // Fills both tables. The dotted name goes into each: m_dotted leads from its two halves to the
  // key of the whole name, and m_known then accepts that key with one argument.
  CParserTestBinder() {
    for (const auto& [name, count] : std::vector<std::pair<const char*, int>>{
             {"max", 2}, {"delete", 1}, {"script_obj", 0}, {"String.fromCharCode", 1}}) {
      m_known.insert({QNB::InternKey(name), count});
    }
    // Packs the key of "String" into the upper 32 bits and adds the sign-extended key of
    // "fromCharCode". It is a sum and not a bitwise or: a negative lower key borrows one from the
    // upper half, so keys 5 and -1 give 0x4FFFFFFFF. The sum is unsigned because shifting or
    // overflowing a signed value could be undefined. A lookup finds the entry only if the parser
    // builds its key by the same arithmetic.
    const uint64_t dotted = (static_cast<uint64_t>(static_cast<uint32_t>(QNB::InternKey("String"))) << 32) +
                            static_cast<uint64_t>(static_cast<int64_t>(QNB::InternKey("fromCharCode")));
    // The stored value is the key of the full text "String.fromCharCode", the same key the loop
    // above put into m_known.
    m_dotted[static_cast<int64_t>(dotted)] = QNB::InternKey("String.fromCharCode");
  }
  // Returns a new object for each accepted call and keeps no pointer to it, so the binder never
  // deletes one. Null means that there is no built-in of this name with this number of arguments.
  QNB::ICallable* CreateBuiltinCall(int32_t combinedKey, int argCount) override {
    // m_known holds plain interned names, so the combined key has to be split before the lookup.
    const int32_t key = QNB::SplitFunctionKey(combinedKey, argCount);
    // Name and count must both match: max(1, 2) gives a call object, while max(2) gives null and
    // stays an ordinary Node_Call.
    return m_known.count({key, argCount}) != 0 ? new CParserTestCall : nullptr;
  }
  // Returns 0 for an unknown pair of names, so 0 cannot serve as the key of a registered dotted
  // name.
  int32_t FindDottedName(int64_t dottedKey) override {
    auto it = m_dotted.find(dottedKey);
    return it == m_dotted.end() ? 0 : it->second;
  }

private:
  // Pairs of interned name and argument count. With the count as part of the entry, one name could
  // be registered for several counts.
  std::set<std::pair<int32_t, int>> m_known;
  // Maps the packed key of a two-part name to the interned key of its full text.
  std::map<int64_t, int32_t> m_dotted;
};

// Fixture with one parser and one binder per test. The helpers clear the errors, parse and return
// a dump, after which Messages gives what that parse reported. Children are numbered from 1: child
// 1 of a program holds the script name, child 2 the main function and child 3 the block of
// top-level statements.
class ParserTest : public ::testing::Test {
protected:
  // The mode is set through free functions and not on the parser, so it outlives a parser and is
  // put back to the default before each test.
  void SetUp() override {
    QNB::SetDefaultMode(QNB::kModeDefault);
    QNB::SetMode(QNB::kModeDefault);
    // The empty handler takes the place of the normal reporting. The errors are still collected in
    // GetErrors, which is where Messages reads them.
    m_parser.SetErrorHandler([](const QNB::CScriptErrorRecord&) {});
  }
  // Resets the mode once more, since a test may leave another one behind, such as the
  // kModeEcmaWord set for the EvalString text.
  void TearDown() override {
    QNB::SetDefaultMode(QNB::kModeDefault);
    QNB::SetMode(QNB::kModeDefault);
  }

  // The program of a script file "t.b" with this text (normalised), in the mode it asks for.
  TreeNode* ParseFile(const std::string& text) {
    // Each text is parsed under the same name "t.b". Without this call a tree cached for an
    // earlier text could be returned for the new one. The tests therefore use a program only until
    // the next ParseFile.
    m_parser.ClearParseCache();
    m_parser.ClearErrors();
    auto source = m_parser.MakeScriptSource("t.b", QNB::NormalizeScriptText(text));
    // The tests do not delete this program, unlike the blocks they get from ParseBlock, which they
    // free with TreeNode::DeleteTree.
    return m_parser.ParseSource(*source);
  }
  // The dumps of the top-level statements of a script file.
  std::string Statements(const std::string& text) {
    TreeNode* program = ParseFile(text);
    TreeNode* body = program->GetChild(3);
    // A program that failed as a whole is a single Node_Error without children. Its own dump is
    // returned then, so that a comparison fails with readable text and not with a null pointer.
    if (body == nullptr) return program->Dump();
    std::string out;
    // Each statement is dumped on its own, so its first line starts without indentation, and
    // consecutive statements simply follow one another in the expected text.
    for (TreeNode* statement : body->GetChildren()) out += statement->Dump();
    return out;
  }
  // A text as EvalString reads it (';' a token): its statements as one block.
  std::string EvalDump(const std::string& text) {
    m_parser.ClearErrors();
    CScriptSource source(text.c_str(), static_cast<int>(text.size()));
    // The order matters: the source is attached, Advance loads the first token, and only then can
    // ParseBlock look at a current token.
    m_parser.SetSource(&source);
    m_parser.Advance();
    TreeNode* block = m_parser.ParseBlock(false, true);
    // The dump is taken before the tree is deleted.
    std::string out = block->Dump();
    TreeNode::DeleteTree(block);
    // The source is a local variable, so the parser must let go of it before this function
    // returns.
    m_parser.SetSource(nullptr);
    return out;
  }
  // Returns the message texts in the order they were reported. ParseFile and EvalDump clear the
  // errors first, so the list covers only the latest parse, and a test has to call this after the
  // dump it belongs to.
  std::vector<std::string> Messages() const {
    std::vector<std::string> messages;
    for (const auto& error : m_parser.GetErrors()) messages.push_back(error.message);
    return messages;
  }

  // Declared before m_parser, which is given its address. Members are destroyed in reverse order,
  // so the binder outlives the parser; swapping the two would break that.
  CParserTestBinder m_binder;
  CScriptParser m_parser{nullptr, &m_binder};
};

// ---- Programs ----------------------------------------------------------------------------------

TEST_F(ParserTest, NativeProgramHasFunctionsAndMainBlock) {
  // In the default mode a bare block is the main block. It becomes child 2, a function definition
  // with an unnamed identifier, and keeps its Node_Block although it holds one statement. The
  // declaration of f moves to child 3 as a var inside a Node_ExecMute, and its one-statement body
  // is the Node_Return itself.
  TreeNode* program = ParseFile("f(a){return a}\n{ x = 1 }\n");
  EXPECT_EQ(program->Dump(),
            "Node_Program 'program' flags=0x200\n"
            "  Node_IdList flags=0x200\n"
            "    Node_ConstValue = \"t.b\"\n"
            "  Node_FunctionDef flags=0x200\n"
            "    Node_Identifier\n"
            "    Node_IdList flags=0x200\n"
            "    Node_Block 'block'\n"
            "      Node_Assign '=' flags=0x100\n"
            "        Node_Identifier 'x'\n"
            "        Node_ConstValue = 1\n"
            "  Node_Block 'block'\n"
            "    Node_ExecMute flags=0x100\n"
            "      Node_Var 'var' flags=0x100\n"
            "        Node_Identifier 'f'\n"
            "        Node_Function 'f'\n"
            "          Node_FunctionDef flags=0x200\n"
            "            Node_Identifier\n"
            "            Node_IdList flags=0x200\n"
            "              Node_Identifier 'a'\n"
            "            Node_Return 'return' flags=0x100\n"
            "              Node_Identifier 'a'\n");
  EXPECT_TRUE(Messages().empty());
  // The whole tree carries the script's id and the native mode bits.
  EXPECT_EQ(program->GetSource(), QNB::InternKey("t.b"));
  // Looks at a nested statement as well as the root, because the id has to be on the inner nodes
  // too.
  EXPECT_EQ(program->GetChild(3)->GetChild(1)->GetSource(), QNB::InternKey("t.b"));
  EXPECT_EQ(program->GetMode(), QNB::kModeDefault);
}

TEST_F(ParserTest, SecondMainBlockIsReportedAndDropped) {
  TreeNode* program = ParseFile("main() { a = 1 }\nmain() { b = 2 }\n");
  EXPECT_EQ(Messages(), std::vector<std::string>{"syntax error: second main block in t.b"});
  // The first block wins: a = 1 is the body of child 2. In contrast to a bare block, the single
  // statement of a named main stands there without a Node_Block around it.
  EXPECT_EQ(program->GetChild(2)->Dump(),
            "Node_FunctionDef flags=0x200\n"
            "  Node_Identifier 'main'\n"
            "  Node_IdList flags=0x200\n"
            "  Node_Assign '=' flags=0x100\n"
            "    Node_Identifier 'a'\n"
            "    Node_ConstValue = 1\n");
  // Child 3 exists but is empty, which shows that b = 2 was not moved among the top-level
  // statements either.
  EXPECT_EQ(program->GetChild(3)->GetChildCount(), 0);
}

// The braces are compared by number. "{ a;" has one opening and no closing brace, and "x = 1 }"
// the reverse, and the message names both counts.
TEST_F(ParserTest, BraceCountsDecideTheProgram) {
  const struct {
    const char* text;
    const char* message;  // null: no error
  } cases[] = {
      // The main block's '}' ends the program; the second '}' is never read.
      {"{ a; } }", nullptr},
      {"{ a;", "Bracket/block error: 1 x {   but   0 x }"},
      {"#mode(ecma)\nx = 1 }", "Bracket/block error: 0 x {   but   1 x }"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.text);
    TreeNode* program = ParseFile(c.text);
    if (c.message == nullptr) {
      EXPECT_TRUE(Messages().empty());
      EXPECT_EQ(program->GetChild(2)->Dump(),
                "Node_FunctionDef flags=0x200\n"
                "  Node_Identifier\n"
                "  Node_IdList flags=0x200\n"
                "  Node_Block 'block'\n"
                "    Node_Identifier 'a' flags=0x100\n");
    } else {
      EXPECT_EQ(Messages(), std::vector<std::string>{c.message});
      // A wrong count discards the whole tree, even statements that parsed well, such as the "a"
      // of "{ a;". What remains is one Node_Error, which still carries the id of its script.
      EXPECT_EQ(program->Dump(), "Node_Error flags=0x200\n");
      EXPECT_EQ(program->GetSource(), QNB::InternKey("t.b"));
    }
  }
}

// ---- Statements --------------------------------------------------------------------------------

TEST_F(ParserTest, StatementLayouts) {
  // A block of one statement is replaced by that statement, while one of two stays a Node_Block,
  // as the two branches of the first case show. Decrement has no node kind of its own: i-- is a
  // compound assignment that adds -1 through Node_IncOp. A loop variable declared with var gets
  // the initial value undefined, and false is the constant 0.
  const struct {
    const char* text;
    // A simple statement carries flags=0x100, and the same node as part of another construct does
    // not: i++ has the flag as a loop body but not in a for header. An empty header part is a
    // Node_NOOP with 0x200.
    const char* dump;
  } cases[] = {
      {"if (a) b = 1 else { c = 2; d = 3 }",
       "Node_If 'if' flags=0x100\n"
       "  Node_Identifier 'a'\n"
       "  Node_Assign '=' flags=0x100\n"
       "    Node_Identifier 'b'\n"
       "    Node_ConstValue = 1\n"
       "  Node_Block 'block'\n"
       "    Node_Assign '=' flags=0x100\n"
       "      Node_Identifier 'c'\n"
       "      Node_ConstValue = 2\n"
       "    Node_Assign '=' flags=0x100\n"
       "      Node_Identifier 'd'\n"
       "      Node_ConstValue = 3\n"},
      {"do { i-- } while (i > 0)",
       "Node_DoWhile 'do' flags=0x100\n"
       "  Node_CompoundAssign '--' flags=0x100\n"
       "    Node_Identifier 'i'\n"
       "    Node_ConstValue = -1\n"
       "    Node_IncOp '++'\n"
       "  Node_Greater '>'\n"
       "    Node_Identifier 'i'\n"
       "    Node_ConstValue = 0\n"},
      {"for (k in o) print k",
       "Node_ForIn 'for' flags=0x100\n"
       "  Node_Identifier 'k'\n"
       "  Node_Identifier 'o'\n"
       "  Node_Alert 'print' flags=0x100\n"
       "    Node_Identifier 'k'\n"},
      {"for (var k in o) echo k, 1",
       "Node_ForIn 'for' flags=0x100\n"
       "  Node_Var 'var'\n"
       "    Node_Identifier 'k'\n"
       "    Node_ConstValue 'k' = undefined\n"
       "  Node_Identifier 'o'\n"
       "  Node_Echo 'echo' flags=0x100\n"
       "    Node_Identifier 'k'\n"
       "    Node_ConstValue = 1\n"},
      {"for (i = 0, j = 1; i < 3; i++) { s += i }",
       "Node_For 'for' flags=0x100\n"
       "  Node_Block 'block'\n"
       "    Node_Assign '='\n"
       "      Node_Identifier 'i'\n"
       "      Node_ConstValue = 0\n"
       "    Node_Assign '='\n"
       "      Node_Identifier 'j'\n"
       "      Node_ConstValue = 1\n"
       "  Node_Less '<'\n"
       "    Node_Identifier 'i'\n"
       "    Node_ConstValue = 3\n"
       "  Node_CompoundAssign '++'\n"
       "    Node_Identifier 'i'\n"
       "    Node_ConstValue = 1\n"
       "    Node_IncOp '++'\n"
       "  Node_CompoundAssign '+=' flags=0x100\n"
       "    Node_Identifier 's'\n"
       "    Node_Identifier 'i'\n"
       "    Node_Add 'add'\n"},
      // An empty condition is the constant true.
      {"for (;;) break(2)",
       "Node_For 'for' flags=0x100\n"
       "  Node_NOOP flags=0x200\n"
       "  Node_ConstValue = 1\n"
       "  Node_NOOP flags=0x200\n"
       "  Node_Break 'break' flags=0x100\n"
       "    Node_ConstValue = 2\n"},
      {"for i = 1 to 10 step 2 continue",
       "Node_ForTo 'for' flags=0x100\n"
       "  Node_Identifier 'i'\n"
       "  Node_ConstValue = 1\n"
       "  Node_ConstValue = 10\n"
       "  Node_ConstValue = 2\n"
       "  Node_Continue 'continue' flags=0x100\n"},
      {"switch (x) { case 1: y = 1; break; default: y = 2 }",
       "Node_Switch 'switch' flags=0x100\n"
       "  Node_Identifier 'x'\n"
       "  Node_Block 'block'\n"
       "    Node_Case 'case' flags=0x100\n"
       "      Node_ConstValue = 1\n"
       "    Node_Assign '=' flags=0x100\n"
       "      Node_Identifier 'y'\n"
       "      Node_ConstValue = 1\n"
       "    Node_Break 'break' flags=0x100\n"
       "    Node_Default 'default' flags=0x100\n"
       "    Node_Assign '=' flags=0x100\n"
       "      Node_Identifier 'y'\n"
       "      Node_ConstValue = 2\n"},
      {"try { throw 1 } catch (e) { z = e } finally { w = 1 }",
       "Node_Try 'try' flags=0x100\n"
       "  Node_Throw 'throw' flags=0x100\n"
       "    Node_ConstValue = 1\n"
       "  Node_Identifier 'e'\n"
       "  Node_Assign '=' flags=0x100\n"
       "    Node_Identifier 'z'\n"
       "    Node_Identifier 'e'\n"
       "  Node_Assign '=' flags=0x100\n"
       "    Node_Identifier 'w'\n"
       "    Node_ConstValue = 1\n"},
      {"debug(on, false)",
       "Node_Debug 'debug' flags=0x100\n"
       "  Node_Identifier 'on'\n"
       "  Node_ConstValue = 0\n"},
      {"while (i < 3) i++",
       "Node_While 'while' flags=0x100\n"
       "  Node_Less '<'\n"
       "    Node_Identifier 'i'\n"
       "    Node_ConstValue = 3\n"
       "  Node_CompoundAssign '++' flags=0x100\n"
       "    Node_Identifier 'i'\n"
       "    Node_ConstValue = 1\n"
       "    Node_IncOp '++'\n"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.text);
    // The mode line lets statements stand at the top level without a main block, so each case ends
    // up in child 3 of the program.
    EXPECT_EQ(Statements(std::string("#mode(ecma)\n") + c.text), c.dump);
    // Checked after the dump, because Statements is what runs the parse.
    EXPECT_TRUE(Messages().empty());
  }
}

TEST_F(ParserTest, ForToNeedsTheKeywordsOfTheNativeModes) {
  // In full-ecma mode "to" is a plain name, so the loop header is an error.
  Statements("#mode(full-ecma)\nfor i = 1 to 3 x = i\n");
  // A fatal check, since the next line reads element 0. Only the first message is compared; what
  // the parser reports while it recovers from the broken header is left open.
  ASSERT_FALSE(Messages().empty());
  EXPECT_EQ(Messages()[0], "Syntax error, expected: '('");
}

TEST_F(ParserTest, BreakpointNamesItsNodeAndTheTable) {
  TreeNode* program = ParseFile("#mode(ecma)\nbreakpoint(\"bp1\", x > 1)\n");
  TreeNode* breakpoint = program->GetChild(3)->GetChild(1);
  // The dump shows the condition as the only child. The name "bp1" is not a node but the value of
  // the breakpoint node, so it needs its own check below.
  EXPECT_EQ(breakpoint->Dump(),
            "Node_Breakpoint 'breakpoint' flags=0x100\n"
            "  Node_Greater '>'\n"
            "    Node_Identifier 'x'\n"
            "    Node_ConstValue = 1\n");
  EXPECT_EQ(breakpoint->GetValue().GetString(), "bp1");
  // The table is keyed by the interned breakpoint name and gives the name of the script that
  // contains it.
  auto entry = m_parser.GetBreakpoints().find(QNB::InternKey("bp1"));
  ASSERT_NE(entry, m_parser.GetBreakpoints().end());
  EXPECT_EQ(entry->second, "t.b");
}

TEST_F(ParserTest, SemicolonsOfScriptFilesAndEvaluatedTexts) {
  // In a file ';' is white space except after "return", where "return;" has no value.
  EXPECT_EQ(Statements("#mode(ecma)\nreturn;\nx = 1\n"),
            "Node_Return 'return' flags=0x100\n"
            "Node_Assign '=' flags=0x100\n"
            "  Node_Identifier 'x'\n"
            "  Node_ConstValue = 1\n");
  // A line break does not end a return. Here x = 1 becomes the returned value, and so its
  // Node_Assign is a child without the statement flag, where "return;" above leaves two separate
  // statements.
  EXPECT_EQ(Statements("#mode(ecma)\nreturn\nx = 1\n"),
            "Node_Return 'return' flags=0x100\n"
            "  Node_Assign '='\n"
            "    Node_Identifier 'x'\n"
            "    Node_ConstValue = 1\n");
  // "return }" ends the statement and leaves the '}' to the block.
  EXPECT_EQ(Statements("#mode(ecma)\nif (a) { return }\n"),
            "Node_If 'if' flags=0x100\n"
            "  Node_Identifier 'a'\n"
            "  Node_Return 'return' flags=0x100\n");
  EXPECT_TRUE(Messages().empty());
  // A text for EvalString reads ';' tokens and skips them between statements.
  QNB::SetMode(QNB::kModeEcmaWord);
  // The ';' after the last statement adds no empty statement to the block.
  EXPECT_EQ(EvalDump("a = 1; b = 2;"),
            "Node_Block 'block'\n"
            "  Node_Assign '=' flags=0x100\n"
            "    Node_Identifier 'a'\n"
            "    Node_ConstValue = 1\n"
            "  Node_Assign '=' flags=0x100\n"
            "    Node_Identifier 'b'\n"
            "    Node_ConstValue = 2\n");
  EXPECT_TRUE(Messages().empty());
}

TEST_F(ParserTest, FullEcmaHoistsFunctionDeclarations) {
  // Both calls stand before the function they use. The declarations are gathered in a
  // Node_BlockInit that comes first in the block they belong to, so g goes to the program body and
  // h to the nested block. Where h was declared, a Node_NOOP stays behind; its flags 0x300 join
  // the 0x200 of an empty header part in a for loop with the 0x100 of a statement.
  EXPECT_EQ(Statements("#mode(full-ecma)\ng()\nfunction g() { return 1 }\n{ h()\n function h() {} }\n"),
            "Node_BlockInit\n"
            "  Node_Var 'var' flags=0x100\n"
            "    Node_Identifier 'g'\n"
            "    Node_Function 'g'\n"
            "      Node_FunctionDef flags=0x200\n"
            "        Node_Identifier\n"
            "        Node_IdList flags=0x200\n"
            "        Node_Return 'return' flags=0x100\n"
            "          Node_ConstValue = 1\n"
            "Node_Call 'g' flags=0x100\n"
            "  Node_Identifier 'g'\n"
            "  Node_Identifier\n"
            "  Node_IdList flags=0x200\n"
            "Node_Block 'block'\n"
            "  Node_BlockInit\n"
            "    Node_Var 'var' flags=0x100\n"
            "      Node_Identifier 'h'\n"
            "      Node_Function 'h'\n"
            "        Node_FunctionDef flags=0x200\n"
            "          Node_Identifier\n"
            "          Node_IdList flags=0x200\n"
            "          Node_Block 'block'\n"
            "  Node_Call 'h' flags=0x100\n"
            "    Node_Identifier 'h'\n"
            "    Node_Identifier\n"
            "    Node_IdList flags=0x200\n"
            "  Node_NOOP flags=0x300\n");
  EXPECT_TRUE(Messages().empty());
}

TEST_F(ParserTest, HoistingBlocksLeftOnTheParserAreDeleted) {
  // The counter covers the nodes of other parsers as well, so only the difference to this starting
  // value means something.
  const int before = TreeNode::LiveNodeCount();
  const auto pushBlock = [](CScriptParser& parser) {
    // Builds a tree three levels deep: block, var and identifier. If only the top node were
    // deleted, the count would stay two above the start.
    auto* block = new Node_BlockInit(1);
    block->AddChild(new TreeNode(2, QNB::NodeKind::Node_Var));
    block->GetChild(1)->AddChild(new TreeNode(2, QNB::NodeKind::Node_Identifier));
    // The pointer is not kept here. From now on the parser has to delete the tree.
    parser.GetHoistingStack().Push(block);
  };
  {
    // The inner scope ends the life of this parser, so the check after it sees the work of the
    // destructor.
    CScriptParser parser;
    pushBlock(parser);
    // Exactly three more nodes also means that a newly built parser has none of its own.
    EXPECT_EQ(TreeNode::LiveNodeCount(), before + 3);
  }
  EXPECT_EQ(TreeNode::LiveNodeCount(), before);
  // A block an abandoned parse left must not take the hoisted functions of the next source.
  pushBlock(m_parser);
  CScriptSource source(CLunexString("s.b"));
  // SetSource alone must clear the stack. No token is read and nothing is parsed between this call
  // and the checks.
  m_parser.SetSource(&source);
  EXPECT_TRUE(m_parser.GetHoistingStack().IsEmpty());
  EXPECT_EQ(TreeNode::LiveNodeCount(), before);
  m_parser.SetSource(nullptr);
}

TEST_F(ParserTest, LetDeclarationsAreCountedByTheirOwnBlock) {
  // The outer block keeps its let although a nested block follows it; the program body scopes
  // the top-level one.
  TreeNode* program = ParseFile("#mode(ecma)\nlet t = 0\n{ let a = 1\n { b = 2; c = 3 }\n d = a }\n");
  // Child 1 of the body is the let of t and child 2 the outer block. In the outer block, child 1
  // is the let of a, child 2 the inner block and child 3 the assignment to d.
  auto* body = dynamic_cast<Node_Block*>(program->GetChild(3));
  ASSERT_NE(body, nullptr);
  EXPECT_EQ(body->GetLetCount(), 1);
  auto* outer = dynamic_cast<Node_Block*>(body->GetChild(2));
  ASSERT_NE(outer, nullptr);
  EXPECT_EQ(outer->GetLetCount(), 1);
  // The inner block holds two assignments on purpose. With a single one the parser would put the
  // statement in place of the block, and this cast would give null.
  auto* inner = dynamic_cast<Node_Block*>(outer->GetChild(2));
  ASSERT_NE(inner, nullptr);
  EXPECT_EQ(inner->GetLetCount(), 0);
}

TEST_F(ParserTest, FunctionKeepsTheRangeOfItsText) {
  const std::string text = "#mode(ecma)\nx = 1\nfunction f(a) { return a }\ny = 2\n";
  TreeNode* program = ParseFile(text);
  // Top-level declarations run inside a Node_ExecMute.
  TreeNode* mute = program->GetChild(3)->GetChild(2);
  ASSERT_EQ(std::string(mute->TypeName()), "Node_ExecMute");
  auto* function = dynamic_cast<Node_Function*>(mute->GetChild(1)->GetChild(2));
  ASSERT_NE(function, nullptr);
  // The node keeps a range and not the text itself, so it must be given the same normalised text
  // that ParseFile parsed. The result ends at the closing brace, without the line break after it.
  EXPECT_EQ(function->FunctionSourceText(QNB::NormalizeScriptText(text)), "function f(a) { return a }");
}

// ---- Expressions -------------------------------------------------------------------------------

TEST_F(ParserTest, OperatorPrecedenceAndAssociativity) {
  // Nesting shows precedence: in the long case each operator binds tighter than the one to its
  // left, so every step goes one level deeper. Assignment groups to the right and comparison to
  // the left, so a < b < c compares the result of a < b with c. A minus before a number gives the
  // constant -5, while one before a name gives a Node_Negate.
  const struct {
    const char* text;
    // Different spellings share a node: "and", "or" and "not" give the trees of the symbols, and
    // [<<] that of <<. Between two operands '~' joins them in a Node_StoConcat, whereas [~] before
    // an operand is bit-not. Compound assignments hold the target, the value and, last, the
    // operator node to apply.
    const char* dump;
  } cases[] = {
      {"x = y = 3",
       "Node_Assign '=' flags=0x100\n"
       "  Node_Identifier 'x'\n"
       "  Node_Assign '='\n"
       "    Node_Identifier 'y'\n"
       "    Node_ConstValue = 3\n"},
      {"a + b * c - d",
       "Node_Sub 'sub' flags=0x100\n"
       "  Node_Add 'add'\n"
       "    Node_Identifier 'a'\n"
       "    Node_Mul 'mul'\n"
       "      Node_Identifier 'b'\n"
       "      Node_Identifier 'c'\n"
       "  Node_Identifier 'd'\n"},
      {"a || b && c | d ^ e & f == g < h << i",
       "Node_Or '||' flags=0x100\n"
       "  Node_Identifier 'a'\n"
       "  Node_And '&&'\n"
       "    Node_Identifier 'b'\n"
       "    Node_BitOr '[|]'\n"
       "      Node_Identifier 'c'\n"
       "      Node_BitXor '[^]'\n"
       "        Node_Identifier 'd'\n"
       "        Node_BitAnd '[&]'\n"
       "          Node_Identifier 'e'\n"
       "          Node_Equal '=='\n"
       "            Node_Identifier 'f'\n"
       "            Node_Less '<'\n"
       "              Node_Identifier 'g'\n"
       "              Node_ShiftLeft '[<<]'\n"
       "                Node_Identifier 'h'\n"
       "                Node_Identifier 'i'\n"},
      {"a < b < c",
       "Node_Less '<' flags=0x100\n"
       "  Node_Less '<'\n"
       "    Node_Identifier 'a'\n"
       "    Node_Identifier 'b'\n"
       "  Node_Identifier 'c'\n"},
      {"a and b or not c",
       "Node_Or '||' flags=0x100\n"
       "  Node_And '&&'\n"
       "    Node_Identifier 'a'\n"
       "    Node_Identifier 'b'\n"
       "  Node_Not '!'\n"
       "    Node_Identifier 'c'\n"},
      {"x %= 2",
       "Node_CompoundAssignOp '%=' flags=0x100\n"
       "  Node_Identifier 'x'\n"
       "  Node_ConstValue = 2\n"
       "  Node_Mod 'mod'\n"},
      {"x -= a ? b : c",
       "Node_CompoundAssign '-=' flags=0x100\n"
       "  Node_Identifier 'x'\n"
       "  Node_Conditional '?'\n"
       "    Node_Identifier 'a'\n"
       "    Node_Identifier 'b'\n"
       "    Node_Identifier 'c'\n"
       "  Node_Sub 'sub'\n"},
      {"t = -5 - -x",
       "Node_Assign '=' flags=0x100\n"
       "  Node_Identifier 't'\n"
       "  Node_Sub 'sub'\n"
       "    Node_ConstValue = -5\n"
       "    Node_Negate 'sub'\n"
       "      Node_Identifier 'x'\n"},
      {"s = a ~ b ~[ i ]",
       "Node_Assign '=' flags=0x100\n"
       "  Node_Identifier 's'\n"
       "  Node_StoIndex 'stoIndex'\n"
       "    Node_StoConcat 'stoConcat'\n"
       "      Node_Identifier 'a'\n"
       "      Node_Identifier 'b'\n"
       "    Node_Identifier 'i'\n"},
      {"b = k in o",
       "Node_Assign '=' flags=0x100\n"
       "  Node_Identifier 'b'\n"
       "  Node_In 'in'\n"
       "    Node_Identifier 'k'\n"
       "    Node_Identifier 'o'\n"},
      {"!!x",
       "Node_Not '!' flags=0x100\n"
       "  Node_Not '!'\n"
       "    Node_Identifier 'x'\n"},
      {"y = [~] ++x",
       "Node_Assign '=' flags=0x100\n"
       "  Node_Identifier 'y'\n"
       "  Node_BitNot '[~]'\n"
       "    Node_PreIncrement '++'\n"
       "      Node_Identifier 'x'\n"
       "      Node_ConstValue = 1\n"
       "      Node_IncOp '++'\n"},
      {"x = a[<<]b [>>>] 2",
       "Node_Assign '=' flags=0x100\n"
       "  Node_Identifier 'x'\n"
       "  Node_ShiftRightUnsigned '[>>>]'\n"
       "    Node_ShiftLeft '[<<]'\n"
       "      Node_Identifier 'a'\n"
       "      Node_Identifier 'b'\n"
       "    Node_ConstValue = 2\n"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.text);
    EXPECT_EQ(Statements(std::string("#mode(ecma)\n") + c.text), c.dump);
    EXPECT_TRUE(Messages().empty());
  }
}

TEST_F(ParserTest, InstanceOfTakesKindNamesAsKeysInNativeMode) {
  // This text has no mode line and so runs in the default mode. Its bare block is the main
  // function in child 2, whose child 3 is the body with the two assignments.
  TreeNode* program = ParseFile("{ b = x instanceof Array; c = x instanceof Thing }\n");
  TreeNode* statements = program->GetChild(2)->GetChild(3);
  // Child 2 of an assignment is its right side, here the instanceof node itself.
  TreeNode* native = statements->GetChild(1)->GetChild(2);
  ASSERT_EQ(native->GetEvaluatorMember(), QNB::NodeKind::Node_InstanceOf);
  auto* name = dynamic_cast<Node_ConstValue*>(native->GetChild(2));
  ASSERT_NE(name, nullptr);
  // The known kind name has become a number, the interned key of "Array". A name the parser does
  // not know as a kind, like Thing, stays an identifier.
  EXPECT_EQ(name->GetConstant().ToInt(), QNB::InternKey("Array"));
  EXPECT_EQ(statements->GetChild(2)->GetChild(2)->GetChild(2)->Dump(), "Node_Identifier 'Thing'\n");
}

TEST_F(ParserTest, PathsAndCalls) {
  // A Node_Call has three children: the name, the object path and the argument list. Without an
  // object the second is an unnamed identifier. A path is a chain in which each part is the child
  // of the one before, so a.b[i+1].c nests b, the index and c below a. If the left side is not a
  // path but a result, as in f().y, a Node_Member joins the two sides.
  const struct {
    const char* text;
    // Reading s.length is a call without arguments, and a.length = 5 is the same call with 5 as
    // its argument. Math.max loses its prefix because the binder knows "max" with two arguments,
    // while String.fromCharCode is found through the dotted table. The inner max(2) has the wrong
    // count and remains a Node_Call.
    const char* dump;
  } cases[] = {
      {"x = a.b[i+1].c",
       "Node_Assign '=' flags=0x100\n"
       "  Node_Identifier 'x'\n"
       "  Node_Identifier 'a'\n"
       "    Node_Identifier 'b'\n"
       "      Node_IdList 'index' flags=0x200\n"
       "        Node_Add 'add'\n"
       "          Node_Identifier 'i'\n"
       "          Node_ConstValue = 1\n"
       "        Node_Identifier 'c'\n"},
      {"x = p->q",
       "Node_Assign '=' flags=0x100\n"
       "  Node_Identifier 'x'\n"
       "  Node_Identifier 'p'\n"
       "    Node_Identifier 'q'\n"},
      {"n = s.length",
       "Node_Assign '=' flags=0x100\n"
       "  Node_Identifier 'n'\n"
       "  Node_Call 'length'\n"
       "    Node_Identifier 'length'\n"
       "    Node_Identifier 's'\n"
       "    Node_IdList flags=0x200\n"},
      {"a.length = 5",
       "Node_Call 'length' flags=0x100\n"
       "  Node_Identifier 'length'\n"
       "  Node_Identifier 'a'\n"
       "  Node_IdList flags=0x200\n"
       "    Node_ConstValue = 5\n"},
      {"m = Math.max(1, 2)",
       "Node_Assign '=' flags=0x100\n"
       "  Node_Identifier 'm'\n"
       "  UserFnCall 'max'\n"
       "    Node_ConstValue = 1\n"
       "    Node_ConstValue = 2\n"},
      {"c = String.fromCharCode(65)",
       "Node_Assign '=' flags=0x100\n"
       "  Node_Identifier 'c'\n"
       "  UserFnCall 'String.fromCharCode'\n"
       "    Node_ConstValue = 65\n"},
      {"o.m(1)",
       "Node_Call 'm' flags=0x100\n"
       "  Node_Identifier 'm'\n"
       "  Node_Identifier 'o'\n"
       "  Node_IdList flags=0x200\n"
       "    Node_ConstValue = 1\n"},
      {"q = A::b(1)",
       "Node_Assign '=' flags=0x100\n"
       "  Node_Identifier 'q'\n"
       "  Node_Call 'b'\n"
       "    Node_Identifier 'b'\n"
       "    Node_Identifier '_global'\n"
       "      Node_Identifier 'A'\n"
       "        Node_Identifier 'parent_call'\n"
       "    Node_IdList flags=0x200\n"
       "      Node_ConstValue = 1\n"},
      // Not registered: resolved at run time.
      {"f(1, max(2))",
       "Node_Call 'f' flags=0x100\n"
       "  Node_Identifier 'f'\n"
       "  Node_Identifier\n"
       "  Node_IdList flags=0x200\n"
       "    Node_ConstValue = 1\n"
       "    Node_Call 'max'\n"
       "      Node_Identifier 'max'\n"
       "      Node_Identifier\n"
       "      Node_IdList flags=0x200\n"
       "        Node_ConstValue = 2\n"},
      {"x = f().y",
       "Node_Assign '=' flags=0x100\n"
       "  Node_Identifier 'x'\n"
       "  Node_Member\n"
       "    Node_Call 'f'\n"
       "      Node_Identifier 'f'\n"
       "      Node_Identifier\n"
       "      Node_IdList flags=0x200\n"
       "    Node_Identifier 'y'\n"},
      {"x = true.length",
       "Node_Assign '=' flags=0x100\n"
       "  Node_Identifier 'x'\n"
       "  Node_Member\n"
       "    Node_ConstValue = 1\n"
       "    Node_Identifier 'length'\n"},
      {"delete a.b",
       "UserFnCall 'delete' flags=0x100\n"
       "  Node_Identifier 'a'\n"
       "    Node_Identifier 'b'\n"},
      {"(f)(1)",
       "Node_CallValue flags=0x100\n"
       "  Node_Identifier 'f'\n"
       "  Node_IdList flags=0x200\n"
       "    Node_ConstValue = 1\n"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.text);
    EXPECT_EQ(Statements(std::string("#mode(ecma)\n") + c.text), c.dump);
    EXPECT_TRUE(Messages().empty());
  }
}

TEST_F(ParserTest, LiteralsAndEngineForms) {
  // An empty place in an array literal becomes undefined. Object keys written as name, string or
  // number all become identifiers, with the value as their child. "new Number(4)" gives the same
  // tree as a plain call. The session variable keeps "CONFIG.x" as one name and not as a chain of
  // two parts.
  const struct {
    const char* text;
    // The dump doubles backslashes, and C++ escaping doubles them again: the script text a\/b is
    // dumped as a\\/b and written here with four. The pattern keeps the backslash before its
    // slash.
    const char* dump;
  } cases[] = {
      {"y = [1, , \"a\", b + 1]",
       "Node_Assign '=' flags=0x100\n"
       "  Node_Identifier 'y'\n"
       "  Node_ArrayLiteral 'JSONArray'\n"
       "    Node_ConstValue = 1\n"
       "    Node_ConstValue = undefined\n"
       "    Node_ConstValue = \"a\"\n"
       "    Node_Add 'add'\n"
       "      Node_Identifier 'b'\n"
       "      Node_ConstValue = 1\n"},
      {"z = {a: 1, \"b c\": [], 3: d}",
       "Node_Assign '=' flags=0x100\n"
       "  Node_Identifier 'z'\n"
       "  Node_ObjectLiteral 'JSONObject'\n"
       "    Node_Identifier 'a'\n"
       "      Node_ConstValue = 1\n"
       "    Node_Identifier 'b c'\n"
       "      Node_ArrayLiteral 'JSONArray'\n"
       "    Node_Identifier '3'\n"
       "      Node_Identifier 'd'\n"},
      {"r = /a\\/b/gi",
       "Node_Assign '=' flags=0x100\n"
       "  Node_Identifier 'r'\n"
       "  Node_RegExp\n"
       "    Node_ConstValue = \"a\\\\/b\"\n"
       "    Node_ConstValue = \"gi\"\n"},
      {"w = function(a) { return a }(2)",
       "Node_Assign '=' flags=0x100\n"
       "  Node_Identifier 'w'\n"
       "  Node_CallValue\n"
       "    Node_Function\n"
       "      Node_FunctionDef flags=0x200\n"
       "        Node_Identifier\n"
       "        Node_IdList flags=0x200\n"
       "          Node_Identifier 'a'\n"
       "        Node_Return 'return' flags=0x100\n"
       "          Node_Identifier 'a'\n"
       "    Node_IdList flags=0x200\n"
       "      Node_ConstValue = 2\n"},
      {"t = typeof x.y",
       "Node_Assign '=' flags=0x100\n"
       "  Node_Identifier 't'\n"
       "  Node_TypeOf 'typeof'\n"
       "    Node_Identifier 'x'\n"
       "      Node_Identifier 'y'\n"},
      {"m = new Number(4)",
       "Node_Assign '=' flags=0x100\n"
       "  Node_Identifier 'm'\n"
       "  Node_Call 'Number'\n"
       "    Node_Identifier 'Number'\n"
       "    Node_Identifier\n"
       "    Node_IdList flags=0x200\n"
       "      Node_ConstValue = 4\n"},
      {"p = *.CONFIG.x",
       "Node_Assign '=' flags=0x100\n"
       "  Node_Identifier 'p'\n"
       "  Node_SessionVar '*.'\n"
       "    Node_Identifier 'CONFIG.x'\n"
       "    Node_Value = 0 flags=0x200\n"},
      {"**.x = 5",
       "Node_SessionObject '**' flags=0x100\n"
       "  Node_Assign '='\n"
       "    Node_Identifier 'x'\n"
       "    Node_ConstValue = 5\n"},
      {"scriptexec(\"s\", 1)",
       "Node_ScriptExec 'scriptexec' flags=0x100\n"
       "  Node_ConstValue = \"s\"\n"
       "  Node_ConstValue = 1\n"},
      {"functionexec(n, 1)",
       "Node_FunctionExec 'functionexec' flags=0x100\n"
       "  Node_Identifier 'n'\n"
       "  Node_Call\n"
       "    Node_Identifier\n"
       "    Node_Identifier\n"
       "    Node_IdList flags=0x200\n"
       "      Node_ConstValue = 1\n"},
      {"e = echoBuffer(0) + orbiskversion()",
       "Node_Assign '=' flags=0x100\n"
       "  Node_Identifier 'e'\n"
       "  Node_Add 'add'\n"
       "    Node_EchoBuffer 'echoBuffer'\n"
       "      Node_ConstValue = 0\n"
       "    Node_Version 'orbiskversion'\n"},
      {"a = null; b = NaN",
       "Node_Assign '=' flags=0x100\n"
       "  Node_Identifier 'a'\n"
       "  Node_ConstValue = null\n"
       "Node_Assign '=' flags=0x100\n"
       "  Node_Identifier 'b'\n"
       "  Node_ConstValue = NaN\n"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.text);
    EXPECT_EQ(Statements(std::string("#mode(ecma)\n") + c.text), c.dump);
    EXPECT_TRUE(Messages().empty());
  }
}

// ---- Syntax errors -----------------------------------------------------------------------------

// A '/' where an operand starts opens a regular-expression literal, one after an operand
// divides; the flag letters end the literal, so a member access may follow them.
TEST_F(ParserTest, SlashIsARegularExpressionOnlyWhereAnOperandStarts) {
  // The cases "a /g" and "a /g/ 2" look like a literal with a flag, but the operand before the
  // slash makes them divisions. A literal without flags has only its pattern as child. Accesses
  // after a literal nest to the right: the Node_Member for exec(s).index is the second child of
  // the one that starts at the literal.
  const struct {
    const char* text;
    const char* dump;
  } cases[] = {
      {"r = /x/g.test(s)",
       "Node_Assign '=' flags=0x100\n"
       "  Node_Identifier 'r'\n"
       "  Node_Member\n"
       "    Node_RegExp\n"
       "      Node_ConstValue = \"x\"\n"
       "      Node_ConstValue = \"g\"\n"
       "    Node_Call 'test'\n"
       "      Node_Identifier 'test'\n"
       "      Node_Identifier\n"
       "      Node_IdList flags=0x200\n"
       "        Node_Identifier 's'\n"},
      {"r = /x/.test(s)",
       "Node_Assign '=' flags=0x100\n"
       "  Node_Identifier 'r'\n"
       "  Node_Member\n"
       "    Node_RegExp\n"
       "      Node_ConstValue = \"x\"\n"
       "    Node_Call 'test'\n"
       "      Node_Identifier 'test'\n"
       "      Node_Identifier\n"
       "      Node_IdList flags=0x200\n"
       "        Node_Identifier 's'\n"},
      {"r = /x/i.exec(s).index",
       "Node_Assign '=' flags=0x100\n"
       "  Node_Identifier 'r'\n"
       "  Node_Member\n"
       "    Node_RegExp\n"
       "      Node_ConstValue = \"x\"\n"
       "      Node_ConstValue = \"i\"\n"
       "    Node_Member\n"
       "      Node_Call 'exec'\n"
       "        Node_Identifier 'exec'\n"
       "        Node_Identifier\n"
       "        Node_IdList flags=0x200\n"
       "          Node_Identifier 's'\n"
       "      Node_Identifier 'index'\n"},
      {"r = a / b / c",
       "Node_Assign '=' flags=0x100\n"
       "  Node_Identifier 'r'\n"
       "  Node_Div 'div'\n"
       "    Node_Div 'div'\n"
       "      Node_Identifier 'a'\n"
       "      Node_Identifier 'b'\n"
       "    Node_Identifier 'c'\n"},
      {"x = a /g",
       "Node_Assign '=' flags=0x100\n"
       "  Node_Identifier 'x'\n"
       "  Node_Div 'div'\n"
       "    Node_Identifier 'a'\n"
       "    Node_Identifier 'g'\n"},
      {"x = a /g/ 2",
       "Node_Assign '=' flags=0x100\n"
       "  Node_Identifier 'x'\n"
       "  Node_Div 'div'\n"
       "    Node_Div 'div'\n"
       "      Node_Identifier 'a'\n"
       "      Node_Identifier 'g'\n"
       "    Node_ConstValue = 2\n"},
      {"x = a / g.h(1)",
       "Node_Assign '=' flags=0x100\n"
       "  Node_Identifier 'x'\n"
       "  Node_Div 'div'\n"
       "    Node_Identifier 'a'\n"
       "    Node_Call 'h'\n"
       "      Node_Identifier 'h'\n"
       "      Node_Identifier 'g'\n"
       "      Node_IdList flags=0x200\n"
       "        Node_ConstValue = 1\n"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.text);
    EXPECT_EQ(Statements(std::string("#mode(ecma)\n") + c.text), c.dump);
    EXPECT_TRUE(Messages().empty());
  }
}

TEST_F(ParserTest, ErrorTextsAndTheTreesLeftBehind) {
  // Parsing goes on after an error, and the rest of the text turns into further statements. In "x
  // += y = 3" the '=' is reported and leaves a Node_Unknown, and 3 then becomes a statement of its
  // own. A missing bracket is only reported, so "f(1" and "catch e" still give complete nodes, and
  // an else without a statement gets an empty block.
  const struct {
    const char* text;
    // In the order of reporting. One text can give several: "catch e" lacks both parentheses and
    // is reported once for each.
    std::vector<std::string> messages;
    const char* dump;
  } cases[] = {
      // The value of a compound assignment is a conditional expression.
      {"x += y = 3",
       {"Illegal char/token in expression: '='"},
       "Node_CompoundAssign '+=' flags=0x100\n"
       "  Node_Identifier 'x'\n"
       "  Node_Identifier 'y'\n"
       "  Node_Add 'add'\n"
       "Node_Unknown flags=0x300\n"
       "Node_ConstValue = 3 flags=0x100\n"},
      // Bit-not takes a prefix-level operand.
      {"~~x",
       {"Illegal char/token in expression: '~'"},
       "Node_BitNot '[~]' flags=0x100\n"
       "  Node_Unknown flags=0x200\n"
       "Node_Identifier 'x' flags=0x100\n"},
      {"~!x",
       {"Illegal char/token in expression: '!'"},
       "Node_BitNot '[~]' flags=0x100\n"
       "  Node_Unknown flags=0x200\n"
       "Node_Identifier 'x' flags=0x100\n"},
      {"var a.b = 1",
       {"id expected", "Illegal char/token in expression: '='"},
       "Node_Error flags=0x300\n"
       "Node_Unknown flags=0x300\n"
       "Node_ConstValue = 1 flags=0x100\n"},
      {"x =",
       {"syntax error in expression!"},
       "Node_Assign '=' flags=0x100\n"
       "  Node_Identifier 'x'\n"
       "  Node_Unknown\n"},
      {"f(1",
       {"Syntax error, expected: ')'"},
       "Node_Call 'f' flags=0x100\n"
       "  Node_Identifier 'f'\n"
       "  Node_Identifier\n"
       "  Node_IdList flags=0x200\n"
       "    Node_ConstValue = 1\n"},
      {"try { } catch e { }",
       {"Syntax error, expected: '('", "Syntax error, expected: ')'"},
       "Node_Try 'try' flags=0x100\n"
       "  Node_Block 'block'\n"
       "  Node_Identifier 'e'\n"
       "  Node_Block 'block'\n"},
      {"if (x) y = 1 else",
       {"Syntax error, expected: '{'"},
       "Node_If 'if' flags=0x100\n"
       "  Node_Identifier 'x'\n"
       "  Node_Assign '=' flags=0x100\n"
       "    Node_Identifier 'y'\n"
       "    Node_ConstValue = 1\n"
       "  Node_Block 'block'\n"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.text);
    EXPECT_EQ(Statements(std::string("#mode(ecma)\n") + c.text), c.dump);
    EXPECT_EQ(Messages(), c.messages);
    // The counter and the list of records have to agree. They are read separately, since the
    // counter can be used without the list.
    EXPECT_EQ(m_parser.GetErrorCount(), static_cast<int>(c.messages.size()));
  }
}

TEST_F(ParserTest, BracesWhereAStatementShouldBe) {
  const struct {
    const char* text;
    const char* message;
    const char* next;  // the token the parser stands at afterwards
  } cases[] = {{"{ x }", "Begin without matching end", "x"}, {"} x", "Incorrect statement :", "x"}};
  // ParseStatement is called directly here, with no program or block around it. It accepts neither
  // brace as the start of a statement, even if the matching one follows, as in the first case.
  for (const auto& c : cases) {
    SCOPED_TRACE(c.text);
    m_parser.ClearErrors();
    CScriptSource source(c.text, static_cast<int>(std::string(c.text).size()));
    m_parser.SetSource(&source);
    m_parser.Advance();
    TreeNode* statement = m_parser.ParseStatement();
    EXPECT_EQ(statement->Dump(), "Node_Unknown flags=0x100\n");
    EXPECT_EQ(Messages(), std::vector<std::string>{c.message});
    // The brace has been consumed although it was an error, so a caller that reads statement after
    // statement moves forward and does not meet the same brace again.
    EXPECT_EQ(m_parser.GetToken().text, c.next);
    TreeNode::DeleteTree(statement);
    m_parser.SetSource(nullptr);
  }
}

// A statement stands just after its first token, wherever the parser made its node; a call
// inside an expression stands just after its name. Positions are written as line:column.
TEST_F(ParserTest, StatementsStandAtTheirFirstToken) {
  const auto place = [](const std::string& text, int32_t position) {
    int line = 1;
    int column = 1;
    for (int32_t i = 0; i < position && i < static_cast<int32_t>(text.size()); ++i) {
      column = text[i] == '\n' ? 1 : column + 1;
      if (text[i] == '\n') ++line;
    }
    return std::to_string(line) + ":" + std::to_string(column);
  };
  const struct {
    const char* text;
    std::vector<std::string> places;
  } cases[] = {
      {"f(1)\ng(2)\n", {"2:2", "3:2"}},
      {"a.b(1)\nc = 2\n", {"2:4", "3:2"}},
      {"s.length\nz = 1\n", {"2:9", "3:2"}},
      {"x = f(1)\ny = 2\n", {"2:2", "3:2"}},
      {"\"ab\".left(1)\nz = 1\n", {"2:5", "3:2"}},
      {"if (a) f(1)\nc = 2\n", {"2:3", "3:2"}},
      {"while (a) { f(1) }\nreturn g(2)\n", {"2:6", "3:7"}},
      {"a++\nb = -c\n", {"2:2", "3:2"}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.text);
    const std::string text = std::string("#mode(ecma)\n") + c.text;
    TreeNode* program = ParseFile(text);
    // Must hold before the loop, because a program that failed as a whole has no child 3.
    ASSERT_NE(program->GetChild(3), nullptr);
    std::vector<std::string> places;
    // GetRow gives a character position here and not a line number, which is why it goes through
    // place.
    for (TreeNode* statement : program->GetChild(3)->GetChildren())
      places.push_back(place(text, statement->GetRow()));
    EXPECT_EQ(places, c.places);
    EXPECT_TRUE(Messages().empty());
  }
  // The call inside an assignment; and a text evaluated with ';' significant.
  const std::string text = "#mode(ecma)\nx = f(1)\ny = 2\n";
  TreeNode* program = ParseFile(text);
  // Child 2 of the assignment is the call. In "x = f(1)" the f is the fifth character, so the
  // place after it is column 6, while the statement itself stands at 2:2.
  EXPECT_EQ(place(text, program->GetChild(3)->GetChild(1)->GetChild(2)->GetRow()), "2:6");
  const std::string evaluated = "f(1); g(2); h = 3";
  CScriptSource source(evaluated.c_str(), static_cast<int>(evaluated.size()));
  m_parser.SetSource(&source);
  m_parser.Advance();
  TreeNode* block = m_parser.ParseBlock(false, true);
  std::vector<std::string> places;
  for (TreeNode* statement : block->GetChildren()) places.push_back(place(evaluated, statement->GetRow()));
  EXPECT_EQ(places, (std::vector<std::string>{"1:2", "1:8", "1:14"}));
  TreeNode::DeleteTree(block);
  m_parser.SetSource(nullptr);
}

TEST_F(ParserTest, ExpectDescribesTheMissingToken) {
  const struct {
    // A token of a single character can have its character code as kind, which is why ')' here and
    // '?' below are cast.
    QNB::TokenKind kind;
    const char* description;
  } cases[] = {
      {QNB::kTokWhile, "'while'"},
      {QNB::kTokMain, "'main'"},
      {QNB::kTokLessEqual, "'<='"},
      {QNB::kTokShiftRightUnsignedAssign, "'>>>='"},
      {QNB::kTokLogicalAnd, "'&&'"},
      {QNB::kTokBlockOpen, "'{'"},
      {QNB::kTokBitAnd, "'&'"},
      {static_cast<QNB::TokenKind>(')'), "')'"},
      {QNB::kTokEnd, "end of file"},
      {QNB::kTokError, "error token"},
      {QNB::kTokIdentifier, "identifier"},
      {QNB::kTokNumber, "Number"},
      {QNB::kTokString, "'String'"},
      {QNB::kTokMember, "'.' (member op.)"},
      {QNB::kTokSemicolon, "';' (semicolon)"},
      {QNB::kTokSessionData, "'*.' (session data)"},
      {QNB::kTokSessionObject, "'**.' or _session()"},
      {QNB::kTokStoreIndex, "'~[' (store array concat)"},
  };
  // A '?' matches none of the kinds in the table, so one source serves for the whole loop: each
  // failed Expect leaves the parser at the same token.
  const std::string text = "?";
  CScriptSource source(text.c_str(), 1);
  m_parser.SetSource(&source);
  m_parser.Advance();
  for (const auto& c : cases) {
    SCOPED_TRACE(c.description);
    // Needed in each round, because the comparison below expects exactly one message.
    m_parser.ClearErrors();
    EXPECT_FALSE(m_parser.Expect(c.kind));
    EXPECT_EQ(Messages(), std::vector<std::string>{std::string("Syntax error, expected: ") + c.description});
  }
  // A match advances; a mismatch never did.
  EXPECT_TRUE(m_parser.Expect(static_cast<QNB::TokenKind>('?')));
  // The '?' was the only character, so after the match the parser stands at the end of the source.
  EXPECT_EQ(m_parser.GetToken().kind, QNB::kTokEnd);
  m_parser.SetSource(nullptr);
}

TEST_F(ParserTest, ErrorsArePlacedInTheirLine) {
  ParseFile("#mode(ecma)\nx = 1\ny = )\n");
  ASSERT_EQ(m_parser.GetErrors().size(), 1u);
  const QNB::CScriptErrorRecord& error = m_parser.GetErrors()[0];
  EXPECT_EQ(error.scriptName, "t.b");
  // Just after the ')' of line 3.
  EXPECT_EQ(error.position, 23);
  EXPECT_EQ(error.row, 3);
  EXPECT_EQ(error.column, 6);
}

TEST_F(ParserTest, ReportsGoToTheLogTwice) {
  // Has to exist before the parse, as it collects what is logged while it lives.
  CLogCapture log;
  // A parser of its own, because the one of the fixture has an empty error handler and would not
  // show the normal reporting.
  CScriptParser parser;
  parser.ClearErrors();
  auto source =
      parser.MakeScriptSource("t.b", QNB::NormalizeScriptText("#mode(ecma)\nx = 1\ny = )\nz = )\nw = )"));
  parser.ParseSource(*source);
  // Each of the last three lines has one error. All are counted, although only two are written to
  // the log.
  EXPECT_EQ(parser.GetErrorCount(), 3);
  const std::string text = log.Text();
  EXPECT_NE(text.find("[ORBISK: *************************************\n"
                      "Orbisk error in file t.b:\n"
                      "Illegal char/token in expression: ')'\n"
                      "Position:\t row=3\t col= 6\n"
                      "\n"
                      "1\t:#mode(ecma)\n"
                      "2\t:x = 1\n"
                      "3=>\t:y = )\n"
                      "4\t:z = )\n"
                      "5\t:w = )\n"
                      "]\n"),
            std::string::npos)
      << text;
  // The third error is counted, not reported.
  size_t reports = 0;
  // Starting one character after the last hit finds the next occurrence, and npos ends the loop.
  for (size_t at = text.find("Orbisk error in file"); at != std::string::npos;
       at = text.find("Orbisk error in file", at + 1)) {
    ++reports;
  }
  EXPECT_EQ(reports, 2u);
}

// ---- Depth limit -------------------------------------------------------------------------------

struct CParserTestDeepJob {
  std::string text;
  int errors = 0;
  // The text of the first error, which has to be the depth error and not one about a missing
  // bracket.
  std::string first;
  // Counts how often the depth message was reported, so that a report from each level on the way
  // out would show.
  size_t depthErrors = 0;
};

// The thread function only gathers results, and the test compares them afterwards. The parser is
// created and destroyed in here, so its cleanup has to fit into the small stack as well.
void* ParserTestRunDeep(void* argument) {
  auto* job = static_cast<CParserTestDeepJob*>(argument);
  CScriptParser parser;
  parser.SetErrorHandler([](const QNB::CScriptErrorRecord&) {});
  auto source = parser.MakeScriptSource("deep.b", job->text);
  TreeNode* program = parser.ParseSource(*source);
  // Dumping walks the whole tree; only that it stays within the small stack matters.
  if (program != nullptr) (void)program->Dump();
  job->errors = parser.GetErrorCount();
  for (const auto& error : parser.GetErrors()) {
    // An empty string means that nothing has been stored yet, so later messages do not replace the
    // first one.
    if (job->first.empty()) job->first = error.message;
    if (error.message == "syntax error: script nested too deeply") ++job->depthErrors;
  }
  return nullptr;
}

TEST_F(ParserTest, DeepNestingEndsWithOneClearError) {
  // Each pattern nests 20,000 times: parentheses, prefixes, blocks, statements, calls, literals,
  // indexes and functions; an operator chain (which nests only the tree) one more time than
  // its own limit allows, alone and inside parentheses, whose chains add up.
  constexpr int kNesting = 20000;
  // The smallest number of operators that goes over the limit for chains.
  constexpr int kChain = QNB::kMaxChainDepth + 1;
  // In the pattern that starts with "x = 1+1+(", two operators stand before the parenthesis and
  // kChain - 2 inside it. The inner chain alone is within the limit, and only both together reach
  // kMaxChainDepth + 1. It would pass without an error if each parenthesis started a new count.
  const struct {
    const char* start;
    const char* unit;
    int count;
  } patterns[] = {{"x = ", "(", kNesting},          {"x = ", "-", kNesting},
                  {"x = ", "!", kNesting},          {"", "{", kNesting},
                  {"", "if (x) ", kNesting},        {"x = ", "f(", kNesting},
                  {"x = ", "[", kNesting},          {"x = ", "a[", kNesting},
                  {"x = ", "1+", kChain},           {"x = 1+1+(", "1+", kChain - 2},
                  {"x = ", "new C(", kNesting},     {"", "while (x) ", kNesting},
                  {"x = ", "function(){", kNesting}};
  for (const auto& pattern : patterns) {
    SCOPED_TRACE(pattern.unit);
    CParserTestDeepJob job;
    job.text = std::string("#mode(ecma)\n") + pattern.start;
    for (int i = 0; i < pattern.count; ++i) job.text += pattern.unit;
    // One operand ends the text, and the brackets stay open. The depth error must therefore come
    // before the complaints about what is missing.
    job.text += "x\n";
    // A thread with a stack of 1 MiB: the parse must end inside it.
    pthread_attr_t attributes;
    pthread_attr_init(&attributes);
    pthread_attr_setstacksize(&attributes, 1024 * 1024);
    pthread_t thread;
    // A fatal check, because the lines after it must not join a thread that was never started.
    ASSERT_EQ(pthread_create(&thread, &attributes, ParserTestRunDeep, &job), 0);
    // The job lives on this stack and is written by the thread, so it may be read, or go out of
    // scope, only after the join.
    pthread_join(thread, nullptr);
    pthread_attr_destroy(&attributes);
    EXPECT_EQ(job.first, "syntax error: script nested too deeply");
    EXPECT_EQ(job.depthErrors, 1u);
  }
}

TEST_F(ParserTest, IndexRunningPastItsPathIsReadOnce) {
  // Each "a[]" is one path token whose index expression goes on beyond it ("] ~ a[] ~ ...")
  // up to the ')'; reading that text again for every enclosing path would take 2^n steps.
  std::string text = "#mode(ecma)\nx = f(";
  // With 60 paths, reading the rest again for each enclosing one would mean about 2^60 steps, and
  // the test would not end. Finishing at all is thus part of the result.
  for (int i = 0; i < 60; ++i) text += "a[]~";
  text += "b)\n";
  ParseFile(text);
  ASSERT_FALSE(Messages().empty());
  EXPECT_EQ(Messages()[0], "Illegal char/token in expression: ']'");
  // Text that is read again would also report its errors again. The bound leaves room for a few
  // messages per path but not for a number that doubles with each one.
  EXPECT_LT(m_parser.GetErrorCount(), 200);
}

// The counterpart to the deep patterns: 100 closed parentheses and then a chain of 500 additions,
// each of which takes the sum so far as its left operand. Both kinds of nesting occur in one
// expression, and together they must still give no error, so lowering a limit too far shows up
// here.
TEST_F(ParserTest, NestingBelowTheLimitParses) {
  std::string text = "#mode(ecma)\nx = ";
  for (int i = 0; i < 100; ++i) text += "(";
  text += "1";
  for (int i = 0; i < 100; ++i) text += ")";
  for (int i = 0; i < 500; ++i) text += " + 1";
  ParseFile(text);
  EXPECT_TRUE(Messages().empty());
}

}  // namespace
