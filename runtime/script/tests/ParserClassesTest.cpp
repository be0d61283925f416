// ParserClassesTest.cpp - tests of the Orbisk front end beyond plain statements: modes,
// includes, object and class declarations, instantiations, text templates and the folder
// look-up of scripts.
#include "script/engine/parser/Parser.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <set>
#include <string>
#include <vector>

#include "platform/tests/support/TempFolder.h"
#include "script/engine/parser/ScriptSources.h"
#include "script/engine/values/OBVal.h"

namespace {

using QNB::CScriptParser;
using QNB::CScriptSource;

// Stands for the script manager's evaluator of the built-in "script_obj".
class CClassesTestCall final : public QNB::ICallable {
public:
  CClassesTestCall* Clone() const override { return new CClassesTestCall; }
  // This name is what the tree dumps below print for such calls, so the expected texts depend on
  // it.
  const char* TypeName() const noexcept override { return "UserFnCall"; }
  // Does nothing, since these tests parse scripts and compare trees without running them.
  void Invoke(QNBExecContext*, TreeNode*, QNB::OBVal*) override {}
};

class CClassesTestBinder final : public QNB::IBuiltinBinder {
public:
  QNB::ICallable* CreateBuiltinCall(int32_t combinedKey, int argCount) override {
    // The key can carry the argument count, depending on the mode, so it is split before the
    // comparison. Only "script_obj" without arguments gets a call object; every other name gives
    // null.
    const bool scriptObject =
        argCount == 0 && QNB::SplitFunctionKey(combinedKey, 0) == QNB::InternKey("script_obj");
    return scriptObject ? new CClassesTestCall : nullptr;
  }
  int32_t FindDottedName(int64_t) override { return 0; }
};

// A folder of script files for one test.
class CClassesTestFolder {
public:
  // Makes the missing folders of a name such as "sub/Lib.txt" first and returns the full path,
  // which tests compare with what the resolver finds.
  std::string Write(const std::string& name, const std::string& text) const {
    const std::filesystem::path path = m_folder / name;
    std::filesystem::create_directories(path.parent_path());
    // Binary mode keeps "\r\n" and a leading byte order mark as given. The stream is a temporary,
    // so the file is written and closed at the end of this statement.
    std::ofstream(path, std::ios::binary) << text;
    return path.string();
  }
  std::string Path() const { return m_folder.string(); }

private:
  // Must stay declared before m_folder, whose initialiser reads its path.
  CTempFolder m_temp{"parserclasses"};
  std::filesystem::path m_folder = m_temp.Path();
};

class ParserClassesTest : public ::testing::Test {
protected:
  void SetUp() override {
    // Both the default mode and the current mode are state outside the parser, so each test starts
    // from native mode whatever ran before.
    QNB::SetDefaultMode(QNB::kModeDefault);
    QNB::SetMode(QNB::kModeDefault);
    // An empty handler receives the errors that the tests provoke. They are still collected in the
    // parser, where Messages() reads them.
    m_parser.SetErrorHandler([](const QNB::CScriptErrorRecord&) {});
  }
  void TearDown() override {
    // Puts both modes back, because parsing leaves the mode of the last script behind for whatever
    // runs next.
    QNB::SetDefaultMode(QNB::kModeDefault);
    QNB::SetMode(QNB::kModeDefault);
  }

  // The top-level statements of a script file "t.b" with this text, one dump after the other.
  std::string Statements(const std::string& text) {
    // Every call parses under the same name "t.b". Without clearing the cache, a second text could
    // be answered with the program of the first.
    m_parser.ClearParseCache();
    m_parser.ClearErrors();
    auto source = m_parser.MakeScriptSource("t.b", QNB::NormalizeScriptText(text));
    TreeNode* program = m_parser.ParseSource(*source);
    // The body is the third child, counted from 1. If there is none, the dump of the whole program
    // is returned, so that the failed comparison shows what was parsed.
    TreeNode* body = program->GetChild(3);
    if (body == nullptr) return program->Dump();
    std::string out;
    for (TreeNode* statement : body->GetChildren()) out += statement->Dump();
    return out;
  }
  std::vector<std::string> Messages() const {
    std::vector<std::string> messages;
    // Holds the errors since the last ClearErrors. As Statements clears them first, after two
    // calls in a test only those of the second are seen.
    for (const auto& error : m_parser.GetErrors()) messages.push_back(error.message);
    return messages;
  }
  // The string constants of a program's first child: the scripts it names.
  static std::vector<std::string> ScriptNames(TreeNode* program) {
    std::vector<std::string> names;
    // The cast relies on each child of the name list being a constant node, which holds for the
    // lists that the parser builds for a program.
    for (TreeNode* name : program->GetChild(1)->GetChildren()) {
      names.push_back(static_cast<Node_ConstValue*>(name)->GetConstant().GetString());
    }
    return names;
  }

  // Declared before the parser, which is given its address: it is built first and destroyed last.
  CClassesTestBinder m_binder;
  CScriptParser m_parser{nullptr, &m_binder};
};

// ---- Modes -------------------------------------------------------------------------------------

TEST_F(ParserClassesTest, ModeDirectiveCountsAtTheStartOfALine) {
  // Mode names are read without regard to letter case, and "ecmascript" means the same as "ecma".
  // The unfinished "#mode(" counts as a directive and gives native mode, not the ECMA default set
  // below.
  const struct {
    const char* text;
    uint32_t mode;
  } cases[] = {
      {"#mode(FULL-ECMA)\n", QNB::kModeFullEcmaWord},
      {"#mode(ecmascript)\n", QNB::kModeEcmaWord},
      {"x = 1\n#mode(Ecma)\n", QNB::kModeEcmaWord},
      {"#mode(native)\n", QNB::kModeDefault},
      {"#mode(\n", QNB::kModeDefault},
      // Only the first "#mode(" counts, and here it does not stand at a line start.
      {"x = 1 #mode(ecma)\n#mode(full-ecma)\n", QNB::kModeEcmaWord},
      {"x = 1\n", QNB::kModeEcmaWord},
  };
  // Without a counting directive the default mode applies.
  QNB::SetDefaultMode(QNB::kModeEcmaWord);
  for (const auto& c : cases) {
    SCOPED_TRACE(c.text);
    EXPECT_EQ(QNB::ReadModeDirective(c.text), c.mode);
  }
}

TEST_F(ParserClassesTest, ModeFunctionKeys) {
  const int32_t key = QNB::InternKey("f");
  QNB::SetMode(QNB::kModeDefault);
  // In native mode the argument count is part of the key: two arguments move it by 32, and the
  // split with the same count takes them off again. In full ECMA mode the key stays plain.
  EXPECT_EQ(QNB::CombineFunctionKey(key, 2), key + 32);
  EXPECT_EQ(QNB::SplitFunctionKey(key + 32, 2), key);
  QNB::SetMode(QNB::kModeFullEcmaWord);
  EXPECT_EQ(QNB::CombineFunctionKey(key, 2), key);
  // A word without mode bits changes nothing.
  QNB::SetMode(0x0000FFFF);
  // The word 0x0000FFFF has no mode bits, so the full ECMA mode set just before must still be in
  // force.
  EXPECT_EQ(QNB::GetLanguageMode(), QNB::kModeFullEcmaWord);
}

TEST_F(ParserClassesTest, EachScriptIsParsedInItsOwnMode) {
  CClassesTestFolder folder;
  // Calls g() before its declaration. This works out only if the function is hoisted, which the
  // expected first statement shows.
  folder.Write("lib.b", "#mode(full-ecma)\ng()\nfunction g() { return 1 }\n");
  folder.Write("main.b", "#mode(ecma)\n#include \"lib.b\"\nMyClass c\n");
  QNB::CFolderScriptResolver resolver(folder.Path());
  CScriptParser parser(&resolver, &m_binder);
  parser.SetErrorHandler([](const QNB::CScriptErrorRecord&) {});
  // An empty text makes the parser look up "main" through the resolver, which also follows the
  // include of lib.b.
  auto source = parser.MakeScriptSource("main", "");
  ASSERT_NE(source, nullptr);
  TreeNode* main = parser.ParseSource(*source);
  ASSERT_NE(main, nullptr);
  // The included script becomes a program of its own and is found by its full path, not by the
  // name in the directive.
  TreeNode* lib = parser.FindProgram(folder.Path() + "/lib.b");
  ASSERT_NE(lib, nullptr);

  // The library hoists its function (full-ecma); the main script reads a typed declaration
  // (ecma); every node keeps the mode of its script, and the mode word stays as the last
  // script left it.
  EXPECT_EQ(lib->GetMode(), QNB::kModeFullEcmaWord);
  // Compares only the first line of the dump: "Node_BlockInit" and its line break are 15
  // characters. The block of hoisted functions must come before the call.
  EXPECT_EQ(lib->GetChild(3)->GetChild(1)->Dump().substr(0, 15), "Node_BlockInit\n");
  EXPECT_EQ(main->GetMode(), QNB::kModeEcmaWord);
  EXPECT_EQ(main->GetChild(3)->GetChild(1)->Dump(),
            "UserFnCall 'MyClass' flags=0x100\n"
            "  Node_Identifier 'MyClass'\n"
            "    Node_IdList flags=0x200\n"
            "  Node_Identifier 'c'\n");
  // The main script is parsed last, so its mode remains. Restoring the older mode is left to the
  // caller, here to TearDown.
  EXPECT_EQ(QNB::GetLanguageMode(), QNB::kModeEcmaWord);
  EXPECT_TRUE(parser.GetErrors().empty());
}

TEST_F(ParserClassesTest, TypedDeclarationsOutsideFullEcma) {
  // A class name and a variable name on one line form a declaration. The line break between
  // "MyClass" and "d(3)" separates them into a plain name and a call.
  EXPECT_EQ(Statements("#mode(ecma)\nMyClass c(1, 2)\nMyClass\nd(3)\n"),
            "UserFnCall 'MyClass' flags=0x100\n"
            "  Node_Identifier 'MyClass'\n"
            "    Node_IdList flags=0x200\n"
            "      Node_ConstValue = 1\n"
            "      Node_ConstValue = 2\n"
            "  Node_Identifier 'c'\n"
            "Node_Identifier 'MyClass' flags=0x100\n"
            "Node_Call 'd' flags=0x100\n"
            "  Node_Identifier 'd'\n"
            "  Node_Identifier\n"
            "  Node_IdList flags=0x200\n"
            "    Node_ConstValue = 3\n");
  // In full-ecma mode the same line is a name and a call.
  EXPECT_EQ(Statements("#mode(full-ecma)\nMyClass c(1, 2)\n"),
            "Node_Identifier 'MyClass' flags=0x100\n"
            "Node_Call 'c' flags=0x100\n"
            "  Node_Identifier 'c'\n"
            "  Node_Identifier\n"
            "  Node_IdList flags=0x200\n"
            "    Node_ConstValue = 1\n"
            "    Node_ConstValue = 2\n");
  // Covers the full ECMA text only, because each call of Statements clears the errors before it.
  EXPECT_TRUE(Messages().empty());
}

TEST_F(ParserClassesTest, NewOfScriptClasses) {
  // The arguments hang below the full class name. A dotted name is also kept as a chain a, b, C
  // below '__TEMP_PARAM__', while the simple name D has no chain. Without parentheses the argument
  // list is there but empty.
  EXPECT_EQ(Statements("#mode(ecma)\nn = new a.b.C(3)\nm = new D\n"),
            "Node_Assign '=' flags=0x100\n"
            "  Node_Identifier 'n'\n"
            "  Node_New 'new'\n"
            "    UserFnCall 'a.b.C'\n"
            "      Node_Identifier 'a.b.C'\n"
            "        Node_IdList flags=0x200\n"
            "          Node_ConstValue = 3\n"
            "      Node_Identifier '__TEMP_PARAM__'\n"
            "        Node_Identifier 'a'\n"
            "          Node_Identifier 'b'\n"
            "            Node_Identifier 'C'\n"
            "Node_Assign '=' flags=0x100\n"
            "  Node_Identifier 'm'\n"
            "  Node_New 'new'\n"
            "    UserFnCall 'D'\n"
            "      Node_Identifier 'D'\n"
            "        Node_IdList flags=0x200\n"
            "      Node_Identifier '__TEMP_PARAM__'\n");
  EXPECT_TRUE(Messages().empty());
}

// ---- Object and class declarations -------------------------------------------------------------

TEST_F(ParserClassesTest, ClassWithParentsDataAndMembers) {
  // A declaration splits into data, parent list and functions. The functions come out in reverse
  // order, so the destructor, written last, stands first under the name '_C'. The word "public"
  // before P leaves no trace, and the assignment after it shows that reading goes on behind the
  // closing brace.
  EXPECT_EQ(
      Statements("#mode(ecma)\nclass C : public P, Q { var x = 1; f(a) { return a; } ~C() { } }\ny = 2\n"),
      "Node_StaticObject 'C' flags=0x100\n"
      "  UserFnCall 'C'\n"
      "    Node_Identifier 'script_obj_body'\n"
      "      Node_IdList flags=0x200\n"
      "    UserFnCall 'C'\n"
      "      Node_Block 'script_obj_data'\n"
      "        Node_Var 'var' flags=0x100\n"
      "          Node_Identifier 'x'\n"
      "          Node_ConstValue 'x' = 1\n"
      "      Node_IdList 'parent list' flags=0x200\n"
      "        Node_Identifier 'P'\n"
      "        Node_Identifier 'Q'\n"
      "    UserFnCall 'C'\n"
      "      Node_Identifier 'script_obj_fn'\n"
      "        UserFnCall 'C'\n"
      "          Node_Identifier '_C'\n"
      "            Node_IdList flags=0x200\n"
      "            Node_Block 'block'\n"
      "        UserFnCall 'C'\n"
      "          Node_Identifier 'f'\n"
      "            Node_IdList flags=0x200\n"
      "              Node_Identifier 'a'\n"
      "            Node_Return 'return' flags=0x100\n"
      "              Node_Identifier 'a'\n"
      "Node_Assign '=' flags=0x100\n"
      "  Node_Identifier 'y'\n"
      "  Node_ConstValue = 2\n");
  EXPECT_TRUE(Messages().empty());
}

TEST_F(ParserClassesTest, ObjectWithGetterBetweenBeginAndEnd) {
  // "begin" and "end" do the work of the braces. The getter is stored under its plain name 'v' and
  // is told from a function only by the flag 0x1000000 on that name. Data and parent list exist
  // even when empty.
  EXPECT_EQ(Statements("#mode(ecma)\nobject O begin function get v() { return 1; } end\n"),
            "Node_StaticObject 'O' flags=0x100\n"
            "  UserFnCall 'O'\n"
            "    Node_Identifier 'script_obj_body'\n"
            "      Node_IdList flags=0x200\n"
            "    UserFnCall 'O'\n"
            "      Node_Block 'script_obj_data'\n"
            "      Node_IdList 'parent list' flags=0x200\n"
            "    UserFnCall 'O'\n"
            "      Node_Identifier 'script_obj_fn'\n"
            "        UserFnCall 'O'\n"
            "          Node_Identifier 'v' flags=0x1000000\n"
            "            Node_IdList flags=0x200\n"
            "            Node_Return 'return' flags=0x100\n"
            "              Node_ConstValue = 1\n");
  EXPECT_TRUE(Messages().empty());
}

TEST_F(ParserClassesTest, EveryKindOfMember) {
  // Again the functions are listed from last to first. The meta function is stored as 'meta get',
  // which keeps it apart from the ordinary 'get'. Static members carry 0x200000, so the static var
  // shows 0x200100 together with its statement flag 0x100. The setter has 0x2000000, while
  // "public:" and "override" leave nothing behind.
  EXPECT_EQ(Statements("#mode(ecma)\n"
                       "class M extends B {\n"
                       "  static var n = 0;\n"
                       "  const k = 2;\n"
                       "  static function s() {}\n"
                       "  function set v(x) {}\n"
                       "  meta function get(name) {}\n"
                       "  public:\n"
                       "  override g() {}\n"
                       "  function get() {}\n"
                       "}\n"),
            "Node_StaticObject 'M' flags=0x100\n"
            "  UserFnCall 'M'\n"
            "    Node_Identifier 'script_obj_body'\n"
            "      Node_IdList flags=0x200\n"
            "    UserFnCall 'M'\n"
            "      Node_Block 'script_obj_data'\n"
            "        Node_Var 'var' flags=0x200100\n"
            "          Node_Identifier 'n'\n"
            "          Node_ConstValue 'n' = 0\n"
            "        Node_Const 'const' flags=0x100\n"
            "          Node_Identifier 'k'\n"
            "          Node_ConstValue 'k' = 2 flags=0x100000\n"
            "      Node_IdList 'parent list' flags=0x200\n"
            "        Node_Identifier 'B'\n"
            "    UserFnCall 'M'\n"
            "      Node_Identifier 'script_obj_fn'\n"
            "        UserFnCall 'M'\n"
            "          Node_Identifier 'get'\n"
            "            Node_IdList flags=0x200\n"
            "            Node_Block 'block'\n"
            "        UserFnCall 'M'\n"
            "          Node_Identifier 'g'\n"
            "            Node_IdList flags=0x200\n"
            "            Node_Block 'block'\n"
            "        UserFnCall 'M'\n"
            "          Node_Identifier 'meta get'\n"
            "            Node_IdList flags=0x200\n"
            "              Node_Identifier 'name'\n"
            "            Node_Block 'block'\n"
            "        UserFnCall 'M'\n"
            "          Node_Identifier 'v' flags=0x2000000\n"
            "            Node_IdList flags=0x200\n"
            "              Node_Identifier 'x'\n"
            "            Node_Block 'block'\n"
            "        UserFnCall 'M'\n"
            "          Node_Identifier 's' flags=0x200000\n"
            "            Node_IdList flags=0x200\n"
            "            Node_Block 'block'\n");
  EXPECT_TRUE(Messages().empty());
}

TEST_F(ParserClassesTest, DeclarationErrorsEndTheDeclarationOnly) {
  // Each text breaks off in a different place of a declaration, followed by "y = 1". In the row
  // with the parent 5 the parser gives up before the brace, so the "{ }" is read as an ordinary
  // block and appears in the dump.
  const struct {
    const char* text;
    const char* message;
    const char* dump;  // what the parser read after the declaration
  } cases[] = {
      {"class D { static x\ny = 1", "syntax error! var/function expected",
       "Node_Assign '=' flags=0x100\n  Node_Identifier 'y'\n  Node_ConstValue = 1\n"},
      {"class D : 5 { }\ny = 1", "error in object parent list",
       "Node_Block 'block'\nNode_Assign '=' flags=0x100\n  Node_Identifier 'y'\n  Node_ConstValue = 1\n"},
      {"class D x\ny = 1", "Missing '{' or 'begin'!",
       "Node_Assign '=' flags=0x100\n  Node_Identifier 'y'\n  Node_ConstValue = 1\n"},
      {"class 7\ny = 1", "Invalid Id",
       "Node_Assign '=' flags=0x100\n  Node_Identifier 'y'\n  Node_ConstValue = 1\n"},
      {"class D { public x\ny = 1", "syntax error! ':' expected",
       "Node_Assign '=' flags=0x100\n  Node_Identifier 'y'\n  Node_ConstValue = 1\n"},
      {"class D { foo\ny = 1", "syntax error! '(' expected",
       "Node_Assign '=' flags=0x100\n  Node_Identifier 'y'\n  Node_ConstValue = 1\n"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.text);
    EXPECT_EQ(Statements(std::string("#mode(ecma)\n") + c.text), c.dump);
    // The comparison with a one-element list also demands that there are no follow-up errors after
    // the first.
    EXPECT_EQ(Messages(), std::vector<std::string>{std::string("ORBISK Object Error: ") + c.message +
                                                   " ( source=t.b )\n"});
  }
}

TEST_F(ParserClassesTest, DeclarationWithoutSourceHasNoLexer) {
  m_parser.ClearErrors();
  // Without a source there is nothing to read from. The declaration must report this and return
  // null, and the message then names '__TEMP_SCRIPT__' as its source.
  m_parser.SetSource(nullptr);
  EXPECT_EQ(m_parser.ParseObjectDeclaration(), nullptr);
  EXPECT_EQ(Messages(),
            std::vector<std::string>{"ORBISK Object Error: No lexer! ( source=__TEMP_SCRIPT__ )\n"});
}

// ---- Text templates ----------------------------------------------------------------------------

TEST_F(ParserClassesTest, TextTemplates) {
  // The word after "<<" is the end marker, and the text between becomes a concatenation of
  // constants and the expressions between '$' signs. The marker may follow a closing '$' directly,
  // as in "$x + 1$X". Blanks after the opening marker and before the closing one belong to the
  // text.
  const struct {
    const char* text;
    const char* dump;
  } cases[] = {
      {"s = <<END Hello $name$! END\n",
       "Node_Assign '=' flags=0x100\n"
       "  Node_Identifier 's'\n"
       "  Node_Concat\n"
       "    Node_ConstValue = \" Hello \"\n"
       "    Node_Identifier 'name'\n"
       "    Node_ConstValue = \"! \"\n"},
      // More '<' are skipped; "\$" is a '$', quotes are text; the parser reads on after the marker.
      {"s = <<<X a\\$b \"$x + 1$X\ny = 2\n",
       "Node_Assign '=' flags=0x100\n"
       "  Node_Identifier 's'\n"
       "  Node_Concat\n"
       "    Node_ConstValue = \" a$b \\\"\"\n"
       "    Node_Add 'add'\n"
       "      Node_Identifier 'x'\n"
       "      Node_ConstValue = 1\n"
       "Node_Assign '=' flags=0x100\n"
       "  Node_Identifier 'y'\n"
       "  Node_ConstValue = 2\n"},
      // Without its marker the text runs to the end and is read again as script code.
      {"s = <<END abc",
       "Node_Assign '=' flags=0x100\n"
       "  Node_Identifier 's'\n"
       "  Node_Concat\n"
       "    Node_ConstValue = \" abc\\n\"\n"
       "Node_Identifier 'abc' flags=0x100\n"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.text);
    // The mode line is put in front here, so that the rows show only the template and the code
    // after it.
    EXPECT_EQ(Statements(std::string("#mode(ecma)\n") + c.text), c.dump);
    EXPECT_TRUE(Messages().empty());
  }
}

TEST_F(ParserClassesTest, TemplatesWithoutMarkerAreLimited) {
  // Each template takes the rest of the text and has it read again; the markers differ, so no
  // template finds its own.
  std::string text = "#mode(ecma)\nx = 1\n";
  // The underscore ends each marker. Without it, X1 would be found at the start of X10 and the
  // first template would have its end after all.
  for (int i = 1; i <= 40; ++i) text += "y = <<X" + std::to_string(i) + "_ ";
  // The dump is of no interest here, only the messages that the parsing leaves.
  Statements(text);
  const std::vector<std::string> messages = Messages();
  // The limit must be reported once and not again for each further template. Other messages are
  // allowed, so the matching one is counted instead of comparing the whole list.
  EXPECT_EQ(std::count(messages.begin(), messages.end(),
                       "syntax error: too many text templates without end marker"),
            1);
}

// ---- Includes ----------------------------------------------------------------------------------

TEST_F(ParserClassesTest, IncludeCycleAddsEachScriptOnce) {
  CClassesTestFolder folder;
  // The two scripts include each other, and b.b also includes itself by the name "b" without its
  // ending. None of this may loop or add a script twice.
  const std::string a = folder.Write("a.b", "#include \"b.b\"\n#mode(ecma)\nx = 1\n");
  const std::string b = folder.Write("b.b", "#mode(ecma)\n#include <a.b>\n#include \"b\"\ny = 2\n");
  QNB::CFolderScriptResolver resolver(folder.Path());
  CScriptParser parser(&resolver, &m_binder);
  auto source = parser.MakeScriptSource("a", "");
  ASSERT_NE(source, nullptr);
  // An included script comes before the one that includes it, so the script that was asked for
  // stands last.
  EXPECT_EQ(std::vector<std::string>(source->GetNames().begin(), source->GetNames().end()),
            (std::vector<std::string>{b, a}));
  EXPECT_EQ(source->GetTexts().size(), 2u);

  TreeNode* programA = parser.ParseSource(*source);
  ASSERT_NE(programA, nullptr);
  TreeNode* programB = parser.FindProgram(b);
  ASSERT_NE(programB, nullptr);
  EXPECT_EQ(parser.GetErrorCount(), 0);
  // The last script names every script of the parse, itself last, each stamped with its key;
  // an included one names its own include list.
  EXPECT_EQ(ScriptNames(programA), (std::vector<std::string>{b, a}));
  // Each name node carries the key of the script it names, not that of the script whose list it is
  // in.
  EXPECT_EQ(programA->GetChild(1)->GetChild(1)->GetSource(), resolver.ScriptKey(b));
  // The list of b.b follows its own directives: first a.b, then b.b itself.
  EXPECT_EQ(ScriptNames(programB), (std::vector<std::string>{a, b}));
  EXPECT_EQ(programA->GetChild(3)->Dump(),
            "Node_Block 'block'\n"
            "  Node_Assign '=' flags=0x100\n"
            "    Node_Identifier 'x'\n"
            "    Node_ConstValue = 1\n");

  // A later parse reuses the cached programs.
  auto again = parser.MakeScriptSource("b", "");
  ASSERT_NE(again, nullptr);
  // The same pointer is expected, not an equal tree: both programs must come from the cache of
  // this parser.
  EXPECT_EQ(parser.ParseSource(*again), programB);
  EXPECT_EQ(parser.FindProgram(a), programA);
}

TEST_F(ParserClassesTest, IncludeDirectivesThatCountAndThatDoNot) {
  CClassesTestFolder folder;
  const std::string one = folder.Write("lib/one.b", "u = 1\n");
  const std::string two = folder.Write("lib/two.b", "v = 2\n");
  const std::string shared = folder.Write("lib/shared.b", "w = 3\n");
  // Only the first line includes anything. The others name a missing file, an empty name, a name
  // without quotes or angle brackets, and a directive that does not stand at the start of its
  // line.
  const std::string main = folder.Write("main.b",
                                        "#include <lib/*.b>\n"
                                        "#include \"missing.b\"\n"
                                        "#include \"\"\n"
                                        "#include lib/shared.b\n"
                                        "x = 1 #include \"lib/shared.b\"\n"
                                        "y = 2\n");
  QNB::CFolderScriptResolver resolver(folder.Path());
  CScriptParser parser(&resolver, &m_binder);
  auto source = parser.MakeScriptSource("main", "");
  ASSERT_NE(source, nullptr);
  // The wildcard includes every file of the folder (in the order of the enumeration); the
  // other directives are skipped without a message.
  const std::vector<std::string> names(source->GetNames().begin(), source->GetNames().end());
  ASSERT_EQ(names.size(), 4u);
  // The three library files are compared as a set, because the order in which a folder is
  // enumerated is not fixed. The main script is checked apart, as it must be last.
  EXPECT_EQ(std::set<std::string>(names.begin(), names.begin() + 3),
            (std::set<std::string>{one, two, shared}));
  EXPECT_EQ(names[3], main);
  EXPECT_EQ(parser.GetErrorCount(), 0);
}

TEST_F(ParserClassesTest, IncludeNestingIsLimited) {
  CClassesTestFolder folder;
  for (int i = 0; i < 70; ++i) {
    // Each file includes the next, a chain of 70. The last one names c70.b, which is not written.
    // The chain has to stay longer than kMaxIncludeDepth, or the limit would not be reached.
    folder.Write('c' + std::to_string(i) + ".b", "#include \"c" + std::to_string(i + 1) + ".b\"\nx = 1\n");
  }
  QNB::CFolderScriptResolver resolver(folder.Path());
  CScriptParser parser(&resolver, &m_binder);
  auto source = parser.MakeScriptSource("c0", "");
  ASSERT_NE(source, nullptr);
  // The script asked for counts as one level, so the number of names equals the limit exactly.
  // Deeper includes are left out, and the source is still made.
  EXPECT_EQ(source->GetNames().size(), static_cast<size_t>(QNB::kMaxIncludeDepth));
  EXPECT_EQ(source->GetNames().back(), folder.Path() + "/c0.b");
}

// ---- Script sources ----------------------------------------------------------------------------

TEST_F(ParserClassesTest, NormalizedTexts) {
  // The literal is split after the mark, because 'a' is a hex digit and would otherwise be read as
  // part of "\xBF". The mark and the carriage return go, and a line break is added at the end.
  EXPECT_EQ(QNB::NormalizeScriptText("\xEF\xBB\xBF"
                                     "a\r\nb"),
            "a\nb\n");
  // Even an empty text gets the closing line break.
  EXPECT_EQ(QNB::NormalizeScriptText(""), "\n");
  // Two of the three bytes are no byte order mark, so they stay as part of the text.
  EXPECT_EQ(QNB::NormalizeScriptText("\xEF\xBB"), "\xEF\xBB\n");
}

TEST_F(ParserClassesTest, FolderResolverFindsScriptsByName) {
  CClassesTestFolder folder;
  // Written with a mark and "\r\n". The text read back ends in two line breaks: the one of the
  // file without its carriage return, and the one that normalizing adds.
  const std::string init = folder.Write("init.b", "\xEF\xBB\xBFx = 1\r\n");
  const std::string nested = folder.Write("sub/Lib.txt", "y = 2\n");
  QNB::CFolderScriptResolver resolver(folder.Path());
  CLunexString text;
  CLunexString path;
  // The name comes without its ending; the resolver finds init.b and gives back both the text and
  // the full path.
  ASSERT_TRUE(resolver.Resolve("init", text, path));
  EXPECT_EQ(path, init);
  EXPECT_EQ(text, "x = 1\n\n");
  // Letter case as the folder stores it; '\' separates folders; absolute names as they are.
  ASSERT_TRUE(resolver.ResolvePath("INIT.B", path));
  EXPECT_EQ(path, init);
  // The file is stored as "sub/Lib.txt". The path returned must have that spelling and not the one
  // asked for, so one file does not get two names.
  ASSERT_TRUE(resolver.ResolvePath("sub\\lib.txt", path));
  EXPECT_EQ(path, nested);
  ASSERT_TRUE(resolver.ResolvePath(init, path));
  EXPECT_EQ(path, init);
  EXPECT_FALSE(resolver.Resolve("missing", text, path));
  // A folder exists under this name, but only files count as scripts.
  EXPECT_FALSE(resolver.ResolvePath("sub", path));
}

TEST_F(ParserClassesTest, MarkAndCarriageReturnsDoNotMoveErrors) {
  CClassesTestFolder folder;
  // The byte order mark stands before the mode line and each line ends in "\r\n". If either one
  // were counted, the row or column below could shift.
  folder.Write("bad.b", "\xEF\xBB\xBF#mode(ecma)\r\nx = )\r\n");
  QNB::CFolderScriptResolver resolver(folder.Path());
  CScriptParser parser(&resolver, &m_binder);
  parser.SetErrorHandler([](const QNB::CScriptErrorRecord&) {});
  auto source = parser.MakeScriptSource("bad", "");
  ASSERT_NE(source, nullptr);
  parser.ParseSource(*source);
  // Stops the test when there is no error, since the lines below read the first entry.
  ASSERT_EQ(parser.GetErrors().size(), 1u);
  EXPECT_EQ(parser.GetErrors()[0].row, 2);
  // The ')' is the fifth character of its line; the column reported is the one behind it, 6.
  EXPECT_EQ(parser.GetErrors()[0].column, 6);
  EXPECT_EQ(parser.GetErrors()[0].scriptName, folder.Path() + "/bad.b");
}

}  // namespace
