// EvalStatementsTest.cpp - script-level tests of the statements: blocks and declarations,
// loops with their break and continue counts, switch, let scoping, try/catch/finally and the
// echo buffer.
//
// Each case is a script text; what it echoes is compared with what the language rules say it
// must print.
#include "script/engine/eval/ExecContext.h"

#include <gtest/gtest.h>

#include <string>

#include "script/tests/EvalTestRunner.h"

namespace {

struct CStatementCase {
  const char* name;
  const char* script;
  const char* echo;
};

void RunStatementCases(const CStatementCase* begin, const CStatementCase* end) {
  QNB::CEvalTestRunner runner;
  for (const CStatementCase* c = begin; c != end; ++c) {
    SCOPED_TRACE(c->name);
    const auto result = runner.Run(c->script);
    EXPECT_EQ(result.syntaxErrors, 0);
    EXPECT_TRUE(result.ran) << result.log;
    EXPECT_EQ(result.echo, c->echo);
  }
}

TEST(EvalStatementsTest, Loops) {
  const CStatementCase cases[] = {
      {"while", "#mode(ecma)\ni = 0; while (i < 3) { echo i; i++ }", "012"},
      {"do-while runs once", "#mode(ecma)\ni = 5; do { echo i; i++ } while (i < 3)", "5"},
      {"for with step", "#mode(ecma)\nfor (i = 0; i < 10; i += 3) echo i, \",\"", "0,3,6,9,"},
      {"break leaves one loop",
       "#mode(ecma)\nfor (i = 0; i < 3; i++) { for (j = 0; j < 3; j++) { if (j == 1) break; echo i, j, \" \" "
       "} }",
       "00 10 20 "},
      {"break(2) leaves both loops",
       "#mode(ecma)\ni = 0; while (i < 3) { j = 0; while (j < 3) { if (j == 1) break(2); echo i, j, \" \"; "
       "j++ } i++ } echo \"end\"",
       "00 end"},
      {"continue skips the rest", "#mode(ecma)\nfor (i = 0; i < 4; i++) { if (i % 2 == 1) continue; echo i }",
       "02"},
      {"continue(2) continues the outer loop",
       "#mode(ecma)\nfor (i = 0; i < 3; i++) { for (j = 0; j < 3; j++) { if (j == 1) continue(2); echo i, j, "
       "\" \" } echo \"never\" }",
       "00 10 20 "},
      {"to-loop", "for i = 1 to 4 echo i", "1234"},
      {"to-loop with negative step", "for i = 5 to 1 step -2 echo i", "531"},
      {"to-loop downwards without step runs nothing", "for i = 5 to 1 echo i\necho \"x\"", "x"},
      {"to-loop counter is not the variable", "for i = 1 to 3 { echo i; i = 10 }", "123"},
      {"for-in visits keys by key id, indices as integers",
       "#mode(ecma)\na = [\"x\", \"y\"]; for (k in a) echo k + 1, \" \"", "1 2 "},
  };
  RunStatementCases(std::begin(cases), std::end(cases));
}

TEST(EvalStatementsTest, Switch) {
  const CStatementCase cases[] = {
      {"matching case and break",
       "#mode(ecma)\nx = 2; switch (x) { case 1: echo \"a\"; break; case 2: echo \"b\"; break; case 3: echo "
       "\"c\" }",
       "b"},
      {"fall-through",
       "#mode(ecma)\nx = 1; switch (x) { case 1: echo \"a\"; case 2: echo \"b\"; break; case 3: echo \"c\" }",
       "ab"},
      {"strict equality",
       "#mode(ecma)\nx = \"1\"; switch (x) { case 1: echo \"number\"; break; default: echo \"other\" }",
       "other"},
      {"default first wins over a later case",
       "#mode(ecma)\nx = 2; switch (x) { default: echo \"d\"; case 2: echo \"two\" }", "dtwo"},
      {"no match does nothing", "#mode(ecma)\nswitch (9) { case 1: echo \"a\" } echo \"z\"", "z"},
      {"break(2) inside a switch ends only the switch",
       "#mode(ecma)\nfor (i = 0; i < 3; i++) { switch (i) { case 1: break(2); default: echo i } }", "02"},
  };
  RunStatementCases(std::begin(cases), std::end(cases));
}

TEST(EvalStatementsTest, DeclarationsAndLet) {
  const CStatementCase cases[] = {
      {"let hides the outer name only inside its block", "#mode(ecma)\nx = 1; { let x = 2; echo x } echo x",
       "21"},
      {"let of a new name is gone after the block", "#mode(ecma)\n{ let y = 5; echo y } echo typeof y",
       "5undefined"},
      {"a second let of the same key only assigns",
       "#mode(ecma)\nx = 1; { let x = 2; let x = 3; echo x } echo x", "31"},
      {"var writes the current scope", "#mode(ecma)\nvar a = 1, b = a + 1; echo a, b", "12"},
      {"const cannot be assigned", "#mode(ecma)\nconst c = 7; c = 8; echo c", "7"},
  };
  RunStatementCases(std::begin(cases), std::end(cases));
}

TEST(EvalStatementsTest, Exceptions) {
  const CStatementCase cases[] = {
      {"throw is caught, catch variable set",
       "#mode(ecma)\ntry { echo \"a\"; throw \"boom\"; echo \"b\" } catch (e) { echo e }", "aboom"},
      {"finally runs with and without exception",
       "#mode(ecma)\ntry { echo 1 } catch (e) { echo 2 } finally { echo 3 }\ntry { throw 4 } catch (e) { "
       "echo e } finally { echo 5 }",
       "1345"},
      {"ignored catch variable still clears the exception",
       "#mode(ecma)\ntry { throw 1 } catch (e) { } echo \"after\"", "after"},
      {"thrown inside a function, caught outside",
       "#mode(ecma)\nfunction f() { throw \"inner\"; echo \"no\" }\ntry { f(); echo \"no\" } catch (e) { "
       "echo e }",
       "inner"},
      {"the exception leaves loops", "#mode(ecma)\ntry { while (1) { throw \"out\" } } catch (e) { echo e }",
       "out"},
      {"catch variable in the current scope", "#mode(ecma)\ne = 0; try { throw 9 } catch (e) { } echo e",
       "9"},
      {"unknown function inside try becomes an error object",
       "#mode(ecma)\ntry { nothere(1); echo \"no\" } catch (e) { echo typeof e }", "object"},
  };
  RunStatementCases(std::begin(cases), std::end(cases));
}

TEST(EvalStatementsTest, EchoBuffer) {
  const CStatementCase cases[] = {
      {"echoBuffer(0) keeps the buffer", "#mode(ecma)\necho \"ab\"; t = echoBuffer(0); echo t", "abab"},
      {"echoBuffer() empties it", "#mode(ecma)\necho \"ab\"; t = echoBuffer(); echo \"<\", t, \">\"", "<ab>"},
      {"alert does nothing outside CD mode", "#mode(ecma)\nalert \"x\"; echo \"y\"", "y"},
  };
  RunStatementCases(std::begin(cases), std::end(cases));
}

}  // namespace
