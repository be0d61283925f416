// EvalStatementsTest.cpp - script-level tests of the statements: blocks and declarations,
// loops with their break and continue counts, switch, let scoping, try/catch/finally and the
// echo buffer.
//
// Each case is a script text; what it echoes is compared with what the language rules say it
// must print.
#include "script/engine/eval/ExecContext.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstddef>
#include <string>
#include <vector>

#include "script/engine/tree/TreeNode.h"
#include "script/tests/EvalTestRunner.h"

namespace {

// One row of a test table. It holds only pointers, which are filled from string literals, so a row
// owns nothing and a table can be a plain constant array.
struct CStatementCase {
  const char* name;
  // The script chooses its own rules: a text that starts with "#mode(ecma)" and a line break runs
  // in that mode, and the rows without it run in native mode, where "for i = 1 to 4" loops and
  // different text comparisons are checked.
  const char* script;
  // The whole output of the script, compared exactly, so separators and a trailing blank count: a
  // loop that echoes i, j and " " must end in "20 " and not in "20".
  const char* echo;
};

// Takes the half-open range from begin to end and runs its rows in table order on one shared
// runner. The checks are EXPECT ones, so a failing row is reported and the rows after it still
// run.
void RunStatementCases(const CStatementCase* begin, const CStatementCase* end) {
  QNB::CEvalTestRunner runner;
  for (const CStatementCase* c = begin; c != end; ++c) {
    // All rows fail on the same source lines below, so the row's name in the trace is what tells
    // which script went wrong.
    SCOPED_TRACE(c->name);
    const auto result = runner.Run(c->script);
    EXPECT_EQ(result.syntaxErrors, 0);
    // Holds for every row, also those that throw or assign to a const: such a script must still
    // run through to its end. The log is printed only when the check fails.
    EXPECT_TRUE(result.ran) << result.log;
    EXPECT_EQ(result.echo, c->echo);
  }
}

// The count of a jump says how many loops it concerns. With break(2) the first pass prints "00 ",
// then j == 1 ends both loops at once and "end" follows. With continue(2) the inner loop is
// dropped, the echo of "never" is skipped, but the outer i++ still runs, so the output is "00 10
// 20 ".
TEST(EvalStatementsTest, Loops) {
  // A to-loop counts on its own and hands the value to the variable, so setting i = 10 in the body
  // still gives 1, 2, 3. Its direction comes from the step alone: 5 to 1 runs zero times without
  // one, and with step -2 gives 5, 3, 1. The for-in row adds 1 to each key to tell integers from
  // texts: integer keys give 1 and 2, text keys would be joined to "01" and "11".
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
  // The ends are taken from the array itself, so a row can be added without keeping a count
  // anywhere.
  RunStatementCases(std::begin(cases), std::end(cases));
}

// Cases are tried in the order they are written, and default matches where it stands: with default
// first, x = 2 prints "d" and then falls through into case 2, giving "dtwo". This differs from
// ECMAScript, which would look at case 2 before taking default. A break count does not reach past
// the switch: for i = 1, break(2) ends the switch only and the loop goes on to 2, hence "02" and
// not "0".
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

// A let hides the outer value until the block ends, and only the first let of a key in a block
// does so. In the row with two lets the outer 1 must come back, giving "31"; had the second let
// taken 2 for the outer value, the last echo would print 2. Assigning to a const is ignored
// without an error, so the script goes on and echoes 7. The parts of a var run from left to right,
// so b = a + 1 already sees a = 1.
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

// The catch variable is an ordinary variable of the current scope, not one of the catch block: e =
// 0 before the try reads 9 after it. Entering catch clears the exception even when its block is
// empty, otherwise the echo of "after" would not run. A call of an unknown function is raised as
// an object, while a thrown text or number arrives as it was thrown.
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

// A return, break, continue or exception pending when the finally block starts waits until the
// whole block has run and is pending again afterwards; a jump the block makes itself replaces it.
TEST(EvalStatementsTest, FinallyHoldsThePendingJump) {
  // Most finally blocks here hold two statements, because a jump that became pending again too
  // early would show up only as a missing second echo. Some rows call f() twice in one echo, so
  // that a jump left over from the first call would spoil the second. In the continue row, i = 0
  // prints "0fg", i = 1 skips its echo but still prints "fg", and i = 2 prints "2fg".
  const CStatementCase cases[] = {
      {"after a return every statement runs",
       "#mode(ecma)\nfunction f() { try { return 1 } catch (e) { } finally { echo \"a\"; echo \"b\" } }\n"
       "echo f()",
       "ab1"},
      {"a call inside keeps the pending return",
       "#mode(ecma)\nfunction g() { return 5 }\nfunction f() { try { return 1 } catch (e) { } finally { g() "
       "} }\n"
       "echo f(), f()",
       "11"},
      {"a return inside replaces the held one",
       "#mode(ecma)\nfunction f() { try { return 1 } catch (e) { } finally { return 2 } }\necho f(), f()",
       "22"},
      {"a break waits for the block",
       "#mode(ecma)\nfor (i = 0; i < 3; i++) { try { break } catch (e) { } finally { echo \"f\"; echo i } }\n"
       "echo \"end\"",
       "f0end"},
      {"a continue waits for the block",
       "#mode(ecma)\nfor (i = 0; i < 3; i++) { try { if (i == 1) continue; echo i } catch (e) { } finally { "
       "echo \"f\"; echo \"g\" } }",
       "0fgfg2fg"},
      {"an exception thrown by catch passes through",
       "#mode(ecma)\ntry { try { throw 1 } catch (e) { throw e + 1 } finally { echo \"f\"; echo \"g\" } } "
       "catch (e) { echo e }",
       "fg2"},
      {"an exception thrown inside replaces the held return",
       "#mode(ecma)\nfunction f() { try { return 1 } catch (e) { } finally { throw \"x\" } }\n"
       "try { r = f(); echo \"no\" } catch (e) { echo e } echo \"!\"",
       "x!"},
      {"a break inside drops the held exception",
       "#mode(ecma)\nfor (i = 0; i < 3; i++) { try { try { throw 1 } catch (e) { throw 2 } finally { break } "
       "} "
       "catch (e) { echo \"no\" } } echo i",
       "0"},
  };
  // In the last row above, catch has 2 pending when finally breaks. The break replaces it, so the
  // outer catch stays silent, the loop ends before i++ and the echo prints 0.
  RunStatementCases(std::begin(cases), std::end(cases));
}

// The script's output collects in a buffer it can read back. With argument 0 the text "ab" stays
// there and t is added after it, giving "abab"; without an argument the buffer is emptied, so only
// the echo of "<", t and ">" remains.
TEST(EvalStatementsTest, EchoBuffer) {
  const CStatementCase cases[] = {
      {"echoBuffer(0) keeps the buffer", "#mode(ecma)\necho \"ab\"; t = echoBuffer(0); echo t", "abab"},
      {"echoBuffer() empties it", "#mode(ecma)\necho \"ab\"; t = echoBuffer(); echo \"<\", t, \">\"", "<ab>"},
      {"alert does nothing outside CD mode", "#mode(ecma)\nalert \"x\"; echo \"y\"", "y"},
  };
  RunStatementCases(std::begin(cases), std::end(cases));
}

// Members added and removed while a loop runs over the table, arrays with holes, indices out of
// the array's range, and tables growing and shrinking across the size at which their members
// get an index: every value stays reachable under its key and for-in keeps its order.
TEST(EvalStatementsTest, TablesChangingShape) {
  // For-in takes its list of keys at the start: the loop that adds 20 members still counts 3
  // passes while the table ends with 23, and keys erased in mid-loop are still handed out. Names
  // come in key id order, which is neither insertion order nor spelling, so lists such as k8,k9,k0
  // are meant as written. Names and negative indices come before the array's indices. The length
  // of an array with holes is its highest index plus one: 0, 2 and 5 give 6.
  const CStatementCase cases[] = {
      {"for-in visits the members the table had when it started",
       "#mode(ecma)\no = {a: 1, b: 2, c: 3}; n = 0;\n"
       "for (k in o) { n++; if (n == 1) { for (i = 0; i < 20; i++) o[\"m\" + i] = i; } }\n"
       "echo n, \" \", objectsize(o)",
       "3 23"},
      {"members erased by the loop body are still visited by name",
       "#mode(ecma)\no = {}; for (i = 0; i < 12; i++) o[\"k\" + i] = i;\n"
       "s = \"\"; for (k in o) { if (o[k] == 5) { for (j = 0; j < 12; j++) if (j != 5) objecterase(o, \"k\" "
       "+ j); } "
       "s = s + k + \",\"; }\necho objectsize(o), \" \", s",
       "1 k8,k9,k0,k1,k2,k3,k4,k5,k6,k7,k11,k10,"},
      {"holes count and are skipped",
       "#mode(ecma)\na = []; a[0] = \"x\"; a[5] = \"y\"; a[2] = \"z\";\n"
       "s = \"\"; for (k in a) s = s + k + \"=\" + a[k] + \",\";\necho a.length, \" \", s",
       "6 0=x,2=z,5=y,"},
      {"an array filled from its end",
       "#mode(ecma)\na = []; for (i = 29; i >= 0; i--) a[i] = i * i;\n"
       "s = 0; for (i = 0; i < 30; i++) s = s + a[i];\na[15] = undefined; a[29] = undefined;\n"
       "echo s, \" \", a.length, \" \", a[15], \" \", a[28]",
       "8555 30 undefined 784"},
      {"negative and huge indices and names make no array",
       "#mode(ecma)\na = [1, 2, 3]; a[-1] = \"n\"; a[2147483600] = \"h\"; a[\"q\"] = 4;\n"
       "s = \"\"; for (k in a) s = s + k + \",\";\necho a.length, \" \", s, \" \", a[-1]",
       "5 -1,q,0,1,2, n"},
      {"shift, unshift and pop move the base",
       "#mode(ecma)\na = []; for (i = 0; i < 20; i++) a.push(i);\n"
       "a.shift(); a.unshift(\"u\"); a.unshift(\"v\"); x = a.pop();\n"
       "s = \"\"; for (k in a) s = s + k + \":\" + a[k] + \",\";\necho a.length, \" \", x, \" \", s",
       "20 19 0:v,1:u,2:1,3:2,4:3,5:4,6:5,7:6,8:7,9:8,10:9,11:10,12:11,13:12,14:13,15:14,16:15,17:16,18:17,"
       "19:18,"},
      {"names by key id before indices",
       "#mode(ecma)\no = {}; o.z = 1; o[3] = \"three\"; o.a = 2; o[1] = \"one\"; o.m = 3;\n"
       "t = \"\"; for (k in o) t = t + o[k] + \",\";\necho objectsize(o), \" \", t",
       "5 1,3,2,one,three,"},
      {"closures keep their activations, which grew past the index size",
       "#mode(ecma)\nfunction mk(p) { var f = function (x) { return p + x; }; var a1 = 1, a2 = 2, a3 = 3, a4 "
       "= 4, "
       "a5 = 5, a6 = 6, a7 = 7, a8 = 8, a9 = 9; p = p + a9; return f; }\n"
       "g = mk(10); h = mk(20); echo g(1), \" \", h(2), \" \", g(3)",
       "20 31 22"},
      {"a hole filled again, then reversed and sorted",
       "#mode(ecma)\na = []; a[3] = \"d\"; a[1] = \"b\"; a[0] = \"a\"; a[2] = \"c\"; for (i = 4; i < 12; "
       "i++) a[i] = i;\n"
       "objecterase(a, 2); a[2] = \"C\"; a.reverse();\ns = \"\"; for (k in a) s = s + a[k] + \",\";\n"
       "a.sort(); t = \"\"; for (k in a) t = t + a[k] + \",\";\necho a.length, \" \", s, \" \", t",
       "12 11,10,9,8,7,6,5,4,d,C,b,a, 10,11,4,5,6,7,8,9,a,b,C,d,"},
      {"members erased and added back across the index size",
       "#mode(ecma)\no = {}; for (i = 0; i < 10; i++) o[\"p\" + i] = i;\n"
       "for (i = 0; i < 10; i += 2) objecterase(o, \"p\" + i);\n"
       "o.p4 = 44; s = 0; for (k in o) s = s + o[k];\necho objectsize(o), \" \", s, \" \", o.p3, \" \", o.p0",
       "6 69 3 undefined"},
  };
  // Three rows above are easiest to check by hand. mk(10) returns a closure that sees p after p +
  // a9, thus 19, so g(1) is 20 and g(3) is 22, while h has its own p = 29 and h(2) is 31. Sorting
  // compares integers as texts, so 10 and 11 come before 4, and "C" lands between "b" and "d". In
  // the last row p1, p3, p5, p7 and p9 sum to 25, and p4 added back as 44 makes 69.
  RunStatementCases(std::begin(cases), std::end(cases));
}

// A condition comparing with a constant is answered without its node's result; each time it
// is reached it must read its operand as it is then (a name changing kind in the loop, a call
// run for its value) and give the answer the same comparison gives as a value.
TEST(EvalStatementsTest, ConditionsComparingWithAConstant) {
  // The first row adds a different power of two for each condition, so the sum names the ones that
  // held: 39 is 1 + 2 + 4 + 32. There "10" < 9 compares numbers and fails, while native mode
  // compares texts and holds. A name never set counts as less than 1. 2147483647 + 1 must not wrap
  // to a negative number, or "o" would be missing. In the row turning into a double, v goes 0.75,
  // 1.5, 2.25, so k ends at 3.
  const CStatementCase cases[] = {
      {"every kind of operand in if",
       "#mode(ecma)\ni = 2; d = 2.5; s = \"10\"; n = 0;\n"
       "if (i < 3) n += 1; if (i < 2.5) n += 2; if (d >= 2.5) n += 4; if (d > 2.5) n += 8; if (s < 9) n += "
       "16;\n"
       "if (nothing < 1) n += 32; echo n",
       "39"},
      {"native mode orders a text on the left textually",
       "{ s = \"10\"; if (s < 9) echo \"t\"; else echo \"f\"; if (nothing < 1) echo \"a\"; else echo \"b\" }",
       "ta"},
      {"integers at the end of the range and past it",
       "{ v = 2147483647; if (v + 1 > 2147483647) echo \"o\"; if (v >= 2147483647) echo \"m\"; "
       "if (v < -2147483648) echo \"x\" }",
       "om"},
      {"a loop condition whose name turns into a double",
       "#mode(ecma)\nv = 0; k = 0; while (v < 2) { v = v + 0.75; k++ } echo k, \" \", v", "3 2.25"},
      {"a loop condition whose name turns into a text",
       "#mode(ecma)\nv = 1; k = 0; while (v < 3) { k++; if (k == 2) v = \"9\"; else v = v + 1 } echo k", "2"},
      {"a call on the left runs once per test",
       "#mode(ecma)\nfunction l() { echo \"L\"; return 1 }\nif (l() < 2) echo \"T\"; r = (l() > 1) ? \"y\" : "
       "\"n\"; echo r",
       "LTLn"},
      {"do-while and for",
       "#mode(ecma)\nk = 0; do { k++ } while (k < 4); echo k, \" \"; for (j = 5; j > 0; j -= 2) echo j",
       "4 531"},
  };
  RunStatementCases(std::begin(cases), std::end(cases));
}

// A condition whose right operand is a plain name (a loop bound held in a parameter or a
// local) reads that name in place too: each test must see the name as it is then, read before
// the left operand as every comparison reads its operands.
TEST(EvalStatementsTest, ConditionsComparingWithAName) {
  // The bound is read anew for each test. In f(10) the body sets n to 5 when i is 2, so five
  // passes are counted. In h(10) each pass raises k and lowers n by one, and they meet at 5. A
  // comparison with an unset right operand fails, yet nothing < a holds for a = 1. The ~ operator
  // puts a dot between two texts that are not empty, hence "y.z".
  const CStatementCase cases[] = {
      {"a parameter bound changed by the loop body",
       "#mode(ecma)\nfunction f(n) { var c = 0; for (var i = 0; i < n; i++) { c++; if (i == 2) n = 5; } "
       "return c; }\necho f(10), \" \", f(1)",
       "5 1"},
      {"a local bound shadowing a global of the same name",
       "#mode(ecma)\nlim = 100; function g() { var lim = 3; var c = 0; while (c < lim) c++; return c; }\n"
       "echo g(), \" \", lim",
       "3 100"},
      {"a bound that a closure called in the body changes",
       "#mode(ecma)\nfunction h(n) { var k = 0; var dec = function() { n = n - 1; return 1; }; "
       "while (k < n) { k = k + dec(); } return k; }\necho h(10)",
       "5"},
      {"a bound found nowhere, and a missing argument as bound",
       "#mode(ecma)\nfunction m(a, b) { var r = \"\"; if (a < nothing) r = r ~ \"x\"; if (nothing < a) r = r "
       "~ \"y\"; if (a < b) r = r ~ \"z\"; return r; }\necho m(1), \" \", m(1, 2)",
       "y y.z"},
      {"integers, doubles and texts on either side",
       "#mode(ecma)\nfunction w(a, b) { var d = 2.5; var e = 2; var r = \"\"; if (e < d) r = r ~ \"a\"; if "
       "(d "
       "< e) r = r ~ \"b\"; if (a < b) r = r ~ \"c\"; if (b <= a) r = r ~ \"d\"; return r; }\n"
       "echo w(2, 3), \" \", w(3, 3), \" \", w(\"10\", 9)",
       "a.c a.d a.d"},
      {"a call on the left that changes the bound sees it read before the call",
       "#mode(ecma)\nlimit = 5; function q() { limit = 0; return 1; }\nif (q() < limit) echo \"before\"; "
       "else echo \"after\"; echo \" \", limit",
       "before 0"},
      {"the same in native mode",
       "run(n) { var s = 0; for (var i = 0; i < n; i++) { s = s + i; } return s; }\n{ echo run(5), \" \", "
       "run(0) }",
       "10 0"},
  };
  // The row with q() fixes the reading order: limit is read as 5 before the call sets it to 0, so
  // 1 < 5 prints "before". Reading the left operand first would compare 1 < 0 and print "after".
  RunStatementCases(std::begin(cases), std::end(cases));
}

// A global, because the hook is a plain function that gets just the context and the node and has
// no place for data of the test. It must be cleared before the run to be measured.
std::vector<QNB::NodeKind> g_statementsEntered;
void StatementsTestEnter(QNBExecContext& /*context*/, TreeNode& node) {
  g_statementsEntered.push_back(node.GetDirectKind());
}

// The enter hook (debugger stops, the current node of error texts) sees such a condition as an
// evaluation shows it: the comparison, then its right operand, then its left one.
TEST(EvalStatementsTest, ConditionsEnterTheirNodesInOrder) {
  QNB::CEvalTestRunner runner;
  // The first run installs the engine's own hook and evaluators, which would replace the test's.
  static_cast<void>(runner.Run("n = 0"));
  // Taken after the first run, so it holds the engine's own hook, which must be put back: the hook
  // is a global that the other tests run with too.
  const QNB::NodeEnterHook saved = QNB::g_treeEnterHook;
  QNB::SetNodeEnterHook(StatementsTestEnter);
  g_statementsEntered.clear();
  const auto result = runner.Run("#mode(ecma)\nn = 1; if (n < 2) echo \"y\"");
  QNB::SetNodeEnterHook(saved);
  EXPECT_TRUE(result.ran) << result.log;
  EXPECT_EQ(result.echo, "y");
  std::vector<QNB::NodeKind> around;
  // Looks for the comparison and keeps the kinds around it: one entry before and three after, the
  // end cut to the size of the list. It counts on something, here the if, being entered before the
  // comparison. Were there several comparisons, the last would win; with none, the list stays
  // empty and the check below fails.
  for (size_t i = 0; i < g_statementsEntered.size(); ++i) {
    if (g_statementsEntered[i] != QNB::NodeKind::Node_Less) continue;
    around.assign(g_statementsEntered.begin() + static_cast<std::ptrdiff_t>(i - 1),
                  g_statementsEntered.begin() +
                      static_cast<std::ptrdiff_t>(std::min(i + 4, g_statementsEntered.size())));
  }
  // The constant has no installed kind (NodeKind::None).
  EXPECT_EQ(around,
            (std::vector<QNB::NodeKind>{QNB::NodeKind::Node_If, QNB::NodeKind::Node_Less, QNB::NodeKind::None,
                                        QNB::NodeKind::Node_Identifier, QNB::NodeKind::Node_Echo}));
}

// An enter hook other than the engine's (the debugger's) may change variables while a
// condition's left operand is entered; the right operand must then have been read as it was.
void StatementsTestChangeBound(QNBExecContext& context, TreeNode& node) {
  // Acts only when the name i is entered, which in the test's script is the left operand of the
  // condition. Any other node leaves the variables alone.
  if (node.GetDirectKind() != QNB::NodeKind::Node_Identifier || node.KeyName() != "i") return;
  // Without a scope table there is nothing to change, and the hook does nothing.
  if (Symt* scope = context.GetScopeTable()) {
    QNB::OBVal zero(0);
    (void)scope->Put(QNB::InternKey("bound"), &zero, 0, &context);
  }
}

TEST(EvalStatementsTest, ConditionsReadTheirNameBeforeAForeignHook) {
  QNB::CEvalTestRunner runner;
  static_cast<void>(runner.Run("n = 0"));
  const QNB::NodeEnterHook saved = QNB::g_treeEnterHook;
  QNB::SetNodeEnterHook(StatementsTestChangeBound);
  const auto result = runner.Run(
      "#mode(ecma)\nbound = 5; function f(i) { if (i < bound) return \"t\"; return \"f\"; }\necho f(1), "
      "bound");
  QNB::SetNodeEnterHook(saved);
  EXPECT_TRUE(result.ran) << result.log;
  // Both characters matter. The "t" shows that bound was read as 5 before i was entered, since 1 <
  // 0 would give "f"; the "0" shows that the hook did run and that its change took effect.
  EXPECT_EQ(result.echo, "t0");
}

// Makes every less-than comparison false by setting its result to 0 without evaluating the
// operands, so its answer differs from the true one whenever the left side is smaller.
void StatementsTestNeverLess(QNBExecContext& /*context*/, TreeNode& node) { node.SetValue(QNB::OBVal(0)); }

// A condition answered in place gives way to another evaluator installed for its kind.
TEST(EvalStatementsTest, ConditionsFollowTheInstalledEvaluator) {
  QNB::CEvalTestRunner runner;
  static_cast<void>(runner.Run("n = 0"));
  // The run above has installed the engine's evaluators by now, so this is the engine's own one
  // for the comparison and can be put back later.
  const QNB::NodeEvaluator saved = QNB::GetNodeEvaluator(QNB::NodeKind::Node_Less);
  QNB::SetNodeEvaluator(QNB::NodeKind::Node_Less, StatementsTestNeverLess);
  // 1 < 2 is true, so "f" can only come from the replaced evaluator; a condition that still
  // compared in place would echo "t".
  const auto replaced = runner.Run("#mode(ecma)\nn = 1; if (n < 2) echo \"t\"; else echo \"f\"");
  // Put back before the second run, which checks that the same script on the same runner gets the
  // true answer again, and so that later tests find the engine's evaluator in place.
  QNB::SetNodeEvaluator(QNB::NodeKind::Node_Less, saved);
  const auto restored = runner.Run("#mode(ecma)\nn = 1; if (n < 2) echo \"t\"; else echo \"f\"");
  EXPECT_TRUE(replaced.ran) << replaced.log;
  EXPECT_EQ(replaced.echo, "f");
  EXPECT_EQ(restored.echo, "t");
}

}  // namespace
