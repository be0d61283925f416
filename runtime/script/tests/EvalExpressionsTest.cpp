// EvalExpressionsTest.cpp - script-level tests of the expressions: assignments and their
// values, arithmetic, comparison order, logical and bitwise operators, the store-path
// operators, typeof / in / instanceof and the errors of calls.
#include "script/engine/eval/ExecContext.h"

#include <gtest/gtest.h>

#include <string>

#include "script/tests/EvalTestRunner.h"

namespace {

struct CExpressionCase {
  const char* name;
  const char* script;
  const char* echo;
};

// An empty object table (not an array) for a run's named arguments.
class OBValTableHolder {
public:
  OBValTableHolder() : m_value(new Symt(true, QNB::InternKey("Object"))) {}
  Symt* Table() const { return m_value.GetObject(); }

private:
  QNB::OBVal m_value;
};

void RunExpressionCases(const CExpressionCase* begin, const CExpressionCase* end) {
  QNB::CEvalTestRunner runner;
  for (const CExpressionCase* c = begin; c != end; ++c) {
    SCOPED_TRACE(c->name);
    const auto result = runner.Run(c->script);
    EXPECT_EQ(result.syntaxErrors, 0);
    EXPECT_TRUE(result.ran) << result.log;
    EXPECT_EQ(result.echo, c->echo);
  }
}

TEST(EvalExpressionsTest, Assignments) {
  const CExpressionCase cases[] = {
      {"compound assignment yields the old value", "#mode(ecma)\nx = 5; y = (x += 2); echo x, \" \", y",
       "7 5"},
      {"prefix increment yields the new value", "#mode(ecma)\nx = 7; y = ++x; echo x, \" \", y", "8 8"},
      {"postfix increment yields the old value", "#mode(ecma)\nx = 8; y = x++; echo x, \" \", y", "9 8"},
      {"postfix decrement", "#mode(ecma)\nx = 3; y = x--; echo x, \" \", y", "2 3"},
      {"chained assignment", "#mode(ecma)\na = b = 4; echo a, b", "44"},
      {"-= *= /=", "#mode(ecma)\nx = 10; x -= 4; echo x; x *= 3; echo \" \", x; x /= 4; echo \" \", x",
       "6 18 4.5"},
      {"%= yields the old value", "#mode(ecma)\nx = 7; y = (x %= 4); echo x, \" \", y", "3 7"},
      {"bit assignments",
       "#mode(ecma)\nx = 12; x &= 10; echo x; x |= 1; echo \" \", x; x <<= 2; echo \" \", x", "8 9 36"},
      {"compound on a new name starts from undefined", "#mode(ecma)\nn += 1; echo typeof n", "number"},
  };
  RunExpressionCases(std::begin(cases), std::end(cases));
}

// `name = name + constant` appends to the stored text in place; each row is a case where
// the stored slot and the assignment's target could part or the general rules refuse.
TEST(EvalExpressionsTest, AppendingAConstantToANameStoresWhereTheAssignmentWrites) {
  const CExpressionCase cases[] = {
      {"a loop of appends", "{ s = \"a\"; for (i = 0; i < 3; i++) { s = s + \"b\"; } echo s; }", "abbb"},
      {"numbers and booleans append as text",
       "#mode(ecma)\nu = \"n\"; u = u + 1; u = u + 2.5; u = u + true; echo u", "n12.51"},
      {"a number name adds", "{ n = 4; n = n + 1; n = n + 0.5; echo n; }", "5.5"},
      {"a name of the outer scope, across calls",
       "#mode(ecma)\nt = \"g\"; function g() { t = t + \"y\"; } g(); g(); echo t", "gyy"},
      {"read from a prototype, written as a name of the call",
       "#mode(ecma)\nfunction P() {}\nP.prototype.s = \"p\";\nvar o = new P();\n"
       "o.f = function () { s = s + \"x\"; return s; };\n"
       "echo o.f(), \" \", o.f(), \" \", o.s, \" \", P.prototype.s, \" \", typeof s",
       "px px p p undefined"},
      {"a constant refuses", "#mode(ecma)\nconst c = \"a\"; c = c + \"b\"; echo c", "a"},
      {"the value of the assignment", "#mode(ecma)\nw = \"w\"; v = (w = w + \"1\"); echo v, w", "w1w1"},
  };
  RunExpressionCases(std::begin(cases), std::end(cases));
}

// An assignment target keeps the slot it found for its next evaluation; each row changes what
// the name reaches between two evaluations of the same node.
TEST(EvalExpressionsTest, AssignmentsFollowTheirNameWhenItsSlotChanges) {
  const CExpressionCase cases[] = {
      {"the name is erased in the loop that assigns it",
       "#mode(ecma)\nfor (var i = 0; i < 4; i++) { if (i == 2) { objecterase(x); } x = i; x += 10; echo x, "
       "\" \"; }",
       "10 11 12 13 "},
      {"a global erased in a call's loop",
       "#mode(ecma)\nfunction f() { for (var k = 0; k < 4; k++) { if (k == 2) objecterase(_global, \"z\"); z "
       "= k; } "
       "return z; }\nz = 10; echo f(), \" \", typeof z",
       "3 undefined"},
      {"the global table gains the name between two calls",
       "#mode(ecma)\nfunction f(v) { z = v; return typeof z; }\n"
       "echo f(1), \" \", typeof z; z = 0; echo \" \", f(2), \" \", z",
       "number undefined number 2"},
      {"read through a prototype, written by the same node",
       "#mode(ecma)\nfunction P() {}\nP.prototype.s = 1;\nvar o = new P();\n"
       "o.f = function () { s++; s += 2; return s; };\n"
       "echo o.f(), \" \", o.f(), \" \", o.s, \" \", P.prototype.s, \" \", typeof s",
       "4 5 3 3 undefined"},
  };
  RunExpressionCases(std::begin(cases), std::end(cases));
}

// `name++` and `name--` change an integer where it is stored when the store would put the slot
// into itself; each row is a case where the slot, its type or the name's table decides.
TEST(EvalExpressionsTest, CountersChangeWhereTheyAreStored) {
  const CExpressionCase cases[] = {
      {"past the largest integer a double",
       "#mode(ecma)\ni = 2147483646; i++; echo i; i++; echo \" \", i, \" \", typeof i",
       "2147483647 2147483648 number"},
      {"past the smallest integer a double", "#mode(ecma)\nx = -2147483647; x--; x--; echo x", "-2147483649"},
      {"the old value of the counter",
       "#mode(ecma)\nm = 0; for (var k = 0; k < 3; k++) { y = m++; } echo y, m", "23"},
      {"the counter erased between two increments by the same node",
       "#mode(ecma)\nfor (var k = 0; k < 3; k++) { if (k == 1) { objecterase(n); } n = 5; n++; echo n; }",
       "666"},
      {"a constant refuses",
       "#mode(ecma)\nconst c = 1; c++; echo c; for (var k = 0; k < 2; k++) { c++; } echo c", "11"},
      {"a name of the outer scope, across calls",
       "#mode(ecma)\nn = 0; function f() { n++; n--; n++; } f(); f(); echo n", "2"},
      {"a local counter of each call",
       "#mode(ecma)\nfunction g() { var m = 0; for (var k = 0; k < 3; k++) { m++; } "
       "return m; } echo g(), g()",
       "33"},
      {"text and fractions take the general rules",
       "#mode(ecma)\nt = \"5\"; t++; echo t, \" \", typeof t; u = 1.5; u++; echo \" \", u", "6 number 2.5"},
  };
  RunExpressionCases(std::begin(cases), std::end(cases));
}

// A name on the right of a remainder or bitwise operator is read where it is stored: a zero or
// negative divisor, a text that reads as a number and a double whose integer part is used
// must give what a copy gives, and the name must keep its value and type.
TEST(EvalExpressionsTest, NamesReadInPlaceOnTheRight) {
  const CExpressionCase cases[] = {
      {"globals",
       "#mode(ecma)\nvar a = -6; var b = 3; var z = 0; var t = \"4\"; var d = 3.75; var h = 33;\n"
       "echo 1 / (a % b) < 0, \" \", a % z, \" \", 7 % t, \" \", typeof t, \" \", 13 & d, \" \", d, \" \","
       " 1 << h, \" \", -16 >> b, \" \", -1 >>> h, \" \", 7.5 % d, \" \", 5 ^ t;",
       "1 NaN 3 string 1 3.75 2 -2 2147483647 0 1"},
      {"parameters and locals in a loop",
       "#mode(ecma)\nfunction f(a, b) { var z = 0; var t = \"4\"; var d = 3.75; var r = \"\";"
       " for (var i = 0; i < 2; i++) { r = r + (1 / (a % b) < 0) + (a % z) + (7 % t) + (13 & d) + d"
       " + (1 << b) + (a >> b) + (i ^ t) + typeof t + \",\"; } return r; }\necho f(-6, 3), \" \", f(7, 33);",
       "1NaN313.758-14string,1NaN313.758-15string, 0NaN313.75234string,0NaN313.75235string,"},
  };
  RunExpressionCases(std::begin(cases), std::end(cases));
}

// The remainder has the magnitude and sign fmod gives: the dividend's sign also on a zero
// result (seen through the sign of 1 / r), NaN for a zero divisor, and exact beyond the 32-bit
// integers.
TEST(EvalExpressionsTest, RemainderOfWholeAndFractionalNumbers) {
  const CExpressionCase cases[] = {
      {"zero results keep the dividend's sign",
       "#mode(ecma)\necho 1 / (-6 % 3) < 0, \" \", 1 / (6 % -3) > 0, \" \", 1 / (-6 % 3)", "1 1 Infinity"},
      {"a zero divisor", "#mode(ecma)\necho 5 % 0, \" \", 5.5 % 0", "NaN NaN"},
      {"signs", "#mode(ecma)\necho -7 % 3, \" \", 7 % -3, \" \", -2147483648 % -1", "-1 1 -0"},
      {"fractions", "#mode(ecma)\necho -7.5 % 2, \" \", 5 % 2.5, \" \", (0.1 + 0.2) % 0.1",
       "-1.5 0 2.77555756156289e-017"},
      {"doubles past the integers",
       "#mode(ecma)\necho 4294967301 % 4294967296, \" \", 9007199254740992 % 10, \" \", 1e300 % 7", "5 2 1"},
      {"a loop of whole doubles", "{ s = 0; for (i = 0; i < 50; i++) { s = (s * 31 + i) % 1009; } echo s; }",
       "524"},
  };
  RunExpressionCases(std::begin(cases), std::end(cases));
}

// Every way a script turns a number into text names an infinity of either sign "Infinity" in
// ecma mode; the value keeps its sign for comparisons. Native mode writes the C library's text,
// sign included.
TEST(EvalExpressionsTest, InfinitiesAsText) {
  const CExpressionCase cases[] = {
      {"a double zero divisor", "#mode(ecma)\nz = 0.5 - 0.5\necho -1 / z, \" \", 1 / z, \" \", -1 / z < 0",
       "Infinity Infinity 1"},
      {"the negated literal and a built-in's result", "#mode(ecma)\necho -Infinity, \" \", Math.log(0)",
       "Infinity Infinity"},
      {"conversions and formatting",
       "#mode(ecma)\nz = 0.5 - 0.5; n = -1 / z\necho String(n), \" \", n + \"\", \" \", n.toFixed(2), \" \", "
       "n.toString()",
       "Infinity Infinity Infinity Infinity"},
      {"NaN keeps its name", "#mode(ecma)\nz = 0.5 - 0.5\necho z / z", "NaN"},
      {"native mode keeps the sign", "{ z = 0.5 - 0.5; echo (\"\" + -1 / z) == (\"\" + 1 / z) }", "0"},
  };
  RunExpressionCases(std::begin(cases), std::end(cases));
}

TEST(EvalExpressionsTest, Operators) {
  const CExpressionCase cases[] = {
      {"precedence", "#mode(ecma)\necho 2 + 3 * 4 - 1", "13"},
      {"integer division gives a double when inexact", "#mode(ecma)\necho 7 / 2, \" \", 8 / 2", "3.5 4"},
      {"7 % 2 and -7 % 2", "#mode(ecma)\necho 7 % 2, \" \", -7 % 2, \" \", 7.5 % 2", "1 -1 1.5"},
      {"string concatenation", "#mode(ecma)\necho \"a\" + 1 + 2", "a12"},
      {"negation", "#mode(ecma)\nx = 4; echo -x, \" \", 3 - -x", "-4 7"},
      {"&& yields the deciding value",
       "#mode(ecma)\na = 0; b = 5; echo a && b, \" \", b && 7, \" \", a || \"z\"", "0 7 z"},
      {"not", "#mode(ecma)\necho !0, !1", "10"},
      {"bitwise", "#mode(ecma)\necho 6 & 3, \" \", 6 | 3, \" \", 6 ^ 3, \" \", 1 << 4, \" \", -16 >> 2",
       "2 7 5 16 -4"},
      {"unsigned shift", "#mode(ecma)\necho -1 >>> 28, \" \", -1 >>> 0", "15 4294967295"},
      {"comparisons", "#mode(ecma)\necho 1 < 2, 2 <= 2, 3 > 4, 4 >= 5, 1 == 1, 1 != 1", "110010"},
      {"strict equality", "#mode(ecma)\necho 1 === 1, \"1\" === 1, 1 !== \"1\", 1 == 1.0", "1011"},
      {"store paths", "#mode(ecma)\na = \"X\"; b = \"y\"; echo a ~ b, \" \", a ~[ 2 ], \" \", \"\" ~ b",
       "X.y X[2] y"},
      {"conditional", "#mode(ecma)\nx = 3; echo x > 2 ? \"big\" : \"small\"", "big"},
  };
  RunExpressionCases(std::begin(cases), std::end(cases));
}

// Arithmetic reads a plain right operand and a comparison a left operand beside a constant
// where they are stored: every mix of integers, doubles and texts gives the result of the
// copied operands, and the stored operand keeps its value and kind.
TEST(EvalExpressionsTest, OperandsReadWhereTheyAreStored) {
  const CExpressionCase cases[] = {
      {"integers overflow to doubles",
       "#mode(ecma)\nx = 2147483647; y = 1; z = -2147483647; echo x + y, \" \", z - 2, \" \", x * 2, \" \", "
       "x",
       "2147483648 -2147483649 4294967294 2147483647"},
      {"integers beside doubles",
       "#mode(ecma)\ni = 3; d = 1.5; echo i * d, \" \", d * i, \" \", i - d, \" \", d / i, \" \", i / 2",
       "4.5 4.5 1.5 0.5 1.5"},
      {"the stored operand stays as it was",
       "#mode(ecma)\nd = 10 / 4; i = 2; a = i - d; b = d - i; echo a, \" \", b, \" \", d, \" \", typeof d, "
       "\" \", d + 0.5, \" \", i / d",
       "-0.5 0.5 2.5 number 3 0.8"},
      {"comparisons with constants",
       "#mode(ecma)\ni = 2; d = 2.5; s = \"10\"; echo i < 3, i < 2.5, d < 3, d >= 2.5, d > 2, s < 9, i <= 2",
       "1111101"},
      {"integers at the ends of the range beside constants",
       "#mode(ecma)\nlo = -2147483647 - 1; hi = 2147483647;\n"
       "echo lo < 2147483647, hi < 2147483647, hi <= 2147483647, lo > 0, lo >= 0, hi > 0, lo < 0",
       "1010011"},
      {"a computed left operand beside a constant",
       "#mode(ecma)\nfunction f() { return 4 }\necho f() < 5, f() > 5, f() >= 4.0", "101"},
      {"native mode orders a text on the left textually",
       "{ i = 5; s = \"10\"; echo s < 9, i < 9, \" \", i - 2.5, \" \", s - 1 }", "11 2.5 9"},
  };
  RunExpressionCases(std::begin(cases), std::end(cases));
}

// Arithmetic on a number read in place is done in the operator's own result when its right
// operand is read in place too; a right operand that must be evaluated may run the same node
// again (recursion), so the left value leaves the result before it runs, and a result that
// held another kind of value before is replaced whole.
TEST(EvalExpressionsTest, ArithmeticInTheOperatorsResult) {
  const CExpressionCase cases[] = {
      {"a right operand that runs the same node again",
       "f(n) { if (n < 1) return 0; return n - f(n - 1) }\n"
       "p(n) { if (n < 2) return 1; return n * p(n - 1) }\n"
       "{ echo f(5), \" \", p(6), \" \", f(4) }",
       "3 720 2"},
      {"one node for a text, a number, an overflow and a double",
       "#mode(ecma)\nfunction g(a) { return a + 1 }\n"
       "echo g(\"x\"), \" \", g(5), \" \", typeof g(5), \" \", g(2147483647), \" \", g(0.5), \" \", g(\"y\")",
       "x1 6 number 2147483648 1.5 y1"},
      {"an evaluated right operand read where its node left it",
       "#mode(ecma)\nfunction h() { return 3 }\nfunction t() { return \"4\" }\n"
       "i = 10; d = 2.5; echo i - h(), \" \", i / h(), \" \", d * h(), \" \", i - t(), \" \", i, d",
       "7 3.33333333333333 7.5 6 102.5"},
  };
  RunExpressionCases(std::begin(cases), std::end(cases));
}

TEST(EvalExpressionsTest, RelationalOperatorsEvaluateTheRightOperandFirst) {
  QNB::CEvalTestRunner runner;
  const auto result = runner.Run(
      "#mode(ecma)\n"
      "function l() { echo \"L\"; return 1 }\n"
      "function r() { echo \"R\"; return 2 }\n"
      "b = l() < r(); echo b\n"
      "c = l() + r(); echo c\n");
  EXPECT_TRUE(result.ran) << result.log;
  // Comparisons read the right side first; arithmetic the left side first.
  EXPECT_EQ(result.echo, "RL1LR3");
}

TEST(EvalExpressionsTest, TypeOfInAndInstanceOf) {
  const CExpressionCase cases[] = {
      {"typeof of each kind",
       "#mode(ecma)\nf = function() {}; a = []; n = null; i = 1; d = 1.5; s = \"s\"\n"
       "echo typeof i, \" \", typeof d, \" \", typeof s, \" \", typeof f, \" \", typeof a, \" \", typeof n",
       "number number string function object object"},
      {"typeof of a primary in parentheses",
       "#mode(ecma)\ns = \"s\"; o = {a: 1}; f = function () { return 1; }\n"
       "echo typeof(s), \" \", typeof (nothing), \" \", typeof (o.a), \" \", typeof (f()), \" \", typeof "
       "(o.a) == \"number\"",
       "string undefined number number 1"},
      {"in finds members and indices",
       "#mode(ecma)\no = {a: 1}; a = [5]; echo \"a\" in o, \"b\" in o, 0 in a, 1 in a, \"a\" in 5", "10100"},
  };
  RunExpressionCases(std::begin(cases), std::end(cases));

  // The operand of typeof is a primary also in parentheses: an operator there is a syntax error.
  QNB::CEvalTestRunner runner;
  for (const char* script :
       {"#mode(ecma)\necho typeof (1 == 1)", "#mode(ecma)\ns = 1; echo typeof (s + 1)"}) {
    SCOPED_TRACE(script);
    const auto result = runner.Run(script);
    EXPECT_GE(result.syntaxErrors, 1);
  }
}

// "length" after a computed value is the length of that value, as at the end of a path; a
// plain member of that name is read as it is.
TEST(EvalExpressionsTest, LengthOfAComputedValue) {
  const CExpressionCase cases[] = {
      {"an array result, ecma", "#mode(ecma)\ns = \"a,b,c\"; echo s.split(\",\").length", "3"},
      {"a text result", "#mode(ecma)\ns = \"abcd\"; echo s.substr(1, 2).length", "2"},
      {"an object's own member", "#mode(ecma)\nfunction f() { return {length: 7}; }\necho f().length", "7"},
  };
  RunExpressionCases(std::begin(cases), std::end(cases));
}

// The same name node read again after each change of what it names: in a loop, across calls
// and through recursion; each read gives the fresh value.
TEST(EvalExpressionsTest, NamesReadAgainSeeEveryChange) {
  const CExpressionCase cases[] = {
      {"a global, then a local declared in the loop that reads it",
       "#mode(ecma)\ny = \"G\";\n"
       "function f() { s = \"\"; for (i = 0; i < 3; i++) { s = s + y; var y = \"L\" + i; } return s; }\n"
       "echo f(), \" \", y",
       "GL0L1 G"},
      {"a global missing, made, changed and replaced between calls",
       "#mode(ecma)\nfunction g() { return z; }\necho g(), \" \"; z = 5; echo g(), \" \"; z = \"t\"; echo "
       "g()",
       "undefined 5 t"},
      {"a parameter through recursion",
       "#mode(ecma)\nfunction sum(n) { if (n == 0) return 0; return n + sum(n - 1); }\n"
       "echo sum(4), \" \", sum(3)",
       "10 6"},
      {"a parameter through recursion, native",
       "sum(n) { if (n == 0) return 0; return n + sum(n - 1); }\n{ echo sum(4), \" \", sum(3); }", "10 6"},
      {"a function replaced between calls, native",
       "f() { return 1; }\nh() { return 2; }\n{ s = \"\"; for (i = 0; i < 2; i++) { s = s + f(); f = h; } "
       "echo s; }",
       "12"},
      {"an own member over the prototype's, read by the same node",
       "#mode(ecma)\nfunction P() {} P.prototype.v = \"p\"; o = new P(); function rd(x) { return x.v; }\n"
       "echo rd(o); o.v = \"own\"; echo rd(o); P.prototype.v = \"q\"; echo rd(new P())",
       "pownq"},
      {"a main-block name erased and made again",
       "#mode(ecma)\nw = 1; s = \"\"; for (i = 0; i < 3; i++) { s = s + w; w = undefined; w = i + 5; } echo "
       "s",
       "156"},
  };
  RunExpressionCases(std::begin(cases), std::end(cases));
}

TEST(EvalExpressionsTest, TypeOfAnUndeclaredNameCreatesNothing) {
  QNB::CEvalTestRunner runner;
  // A named-argument table receives the script's plain globals when the run ends.
  OBValTableHolder globals;
  const auto result = runner.Run("#mode(ecma)\nt = typeof nothing\n", globals.Table());
  EXPECT_TRUE(result.ran) << result.log;
  const QNB::OBVal* t = globals.Table()->FindMember(QNB::InternKey("t"));
  ASSERT_NE(t, nullptr);
  EXPECT_EQ(t->GetString(), "undefined");
  EXPECT_EQ(globals.Table()->FindMember(QNB::InternKey("nothing")), nullptr);
}

TEST(EvalExpressionsTest, UnknownFunctionsRaiseTheirError) {
  QNB::CEvalTestRunner runner;
  const struct {
    const char* script;
    const char* line;
  } cases[] = {
      {"#mode(ecma)\nf()\necho \"not reached\"", "[ORBISK: Error, unknown function: f:0]\n"},
      {"#mode(ecma)\ng(1, 2)\n", "[ORBISK: Error, unknown function: g:2]\n"},
      {"{ h(3) }\n", "[ORBISK: Error, unknown function: h:1]\n"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.script);
    const auto result = runner.Run(c.script);
    EXPECT_FALSE(result.ran);
    EXPECT_EQ(result.echo, "");
    EXPECT_EQ(result.lastError, QNB::kLastErrorScript);
    EXPECT_NE(result.log.find(c.line), std::string::npos) << result.log;
  }
}

}  // namespace
