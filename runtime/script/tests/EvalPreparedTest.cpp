// EvalPreparedTest.cpp - the prepared form of function bodies against the tree walker: every
// script runs once with the prepared form off and once with it on, and both runs must give the
// same echo, process log (error texts with their ROW and COL), last error and run answer.
//
// The scripts do their work inside functions, since only function bodies are prepared: values
// of every kind in parameters and locals, every operator, the statements, calls, closures,
// name lookups and run-time errors. Each row also says how its echo ends, worked out by hand,
// so that a row which stopped early, in both forms alike, is noticed. The same rows run again
// on a tree that ran before (the prepared form is kept with the tree) and under an enter hook
// of the test's own, which must see the same nodes in the same order in both forms.
#include "script/engine/eval/PreparedBody.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <span>
#include <string>
#include <utility>
#include <vector>

#include "script/engine/eval/ExecContext.h"
#include "script/engine/manager/ExecuterSettings.h"
#include "script/engine/manager/QNBExecuter.h"
#include "script/engine/tree/TreeNode.h"
#include "script/tests/EvalTestRunner.h"

namespace {

using CPreparedRunResult = QNB::CEvalTestRunner::CResult;

// Turns the prepared form back on (the default) when a test's use of the switch ends, however
// it ends.
class CPreparedSwitchRestore {
public:
  // The constructor saves nothing, so the guard can stand anywhere before the first switch change
  // in a scope.
  CPreparedSwitchRestore() = default;
  // Sets the form on without regard to what it was when the guard was made. An inner guard that
  // ends while an outer one still lives therefore turns the form on for the rest of the outer
  // scope, so a caller that wants it off afterwards has to switch it off again. The tests here
  // rely on finding it on when they start.
  ~CPreparedSwitchRestore() { QNB::SetPreparedBodies(true); }
  // A copy would bring a second destructor, which would turn the form on at a moment of its own,
  // perhaps between the two runs being compared.
  CPreparedSwitchRestore(const CPreparedSwitchRestore&) = delete;
  CPreparedSwitchRestore& operator=(const CPreparedSwitchRestore&) = delete;
};

// The runner of these tests, its log open. The executer stands for the script manager, which a
// text run (eval) asks to parse and run its text; the runner, made after it, installs its own
// hooks in place of the executer's, so error texts give the places in the runner's script. The
// executer registers its built-ins at its first text run and logs what it finds twice; that run
// is made here, so that no compared run holds those lines.
class CPreparedTestRunner {
public:
  CPreparedTestRunner() {
    // Opened before the first run because the compared results carry the log text, and the error
    // rows look for their error's place in it.
    m_runner.OpenLog();
    // Only the effects of a first text run are wanted, so the result is dropped with an explicit
    // cast.
    static_cast<void>(m_runner.Run("{ eval(\"1\") }"));
  }
  // Gives the bare runner to ExpectSameInBothForms, while the arrow serves direct calls such as
  // Parse and RunTree. Both reach into a member of this object, so the reference must not outlive
  // it.
  QNB::CEvalTestRunner& operator*() { return m_runner; }
  QNB::CEvalTestRunner* operator->() { return &m_runner; }

private:
  // Members are constructed in the order they are declared and destroyed in reverse. Swapping
  // these two would let the executer install its hooks last, and error places would no longer be
  // those of the runner's script.
  QNBExecuter m_executer;
  QNB::CEvalTestRunner m_runner;
};

// The first argument is the reference, a run with the switch off, and the second is the run being
// judged. The checks do not stop at a failure, so one call reports each field that differs. The
// syntax error count is not compared here; the row runners test it themselves.
void ExpectSamePreparedRun(const CPreparedRunResult& tree, const CPreparedRunResult& prepared) {
  EXPECT_EQ(prepared.ran, tree.ran);
  // Both echo fields are compared because the row runners lean on different ones: RunPreparedCases
  // reads echo for its ending, RunPreparedErrorCases reads echoed as a whole.
  EXPECT_EQ(prepared.echo, tree.echo);
  EXPECT_EQ(prepared.echoed, tree.echoed);
  // The log must match to the letter. A prepared form that raises the right error but reports it
  // one column off gives the same echo and fails only here.
  EXPECT_EQ(prepared.log, tree.log);
  EXPECT_EQ(prepared.lastError, tree.lastError);
}

// Runs the text with the prepared form off, then on, expects the same run from both and
// returns the run with the prepared form.
CPreparedRunResult ExpectSameInBothForms(QNB::CEvalTestRunner& runner, const std::string& text) {
  // Declared before the switch is touched, so the form is on again however the function is left,
  // also when a run throws.
  CPreparedSwitchRestore restore;
  QNB::SetPreparedBodies(false);
  const CPreparedRunResult tree = runner.Run(text);
  QNB::SetPreparedBodies(true);
  // Run gets the text again and not the tree of the first run, so neither run builds on the other.
  // Running one tree several times is the business of TreesRunAgain.
  const CPreparedRunResult prepared = runner.Run(text);
  ExpectSamePreparedRun(tree, prepared);
  // Either result would do when the forms agree. When they differ, the caller's checks against the
  // hand-worked text fall on the prepared run, and they still take place because the comparison
  // above does not abort.
  return prepared;
}

// The length test has to come first: the sizes are unsigned, so with an end longer than the text
// the difference would wrap to a huge position and compare would throw. For the text "4 0" and the
// end "0" the sizes are 3 and 1, so one character is compared from position 2. An empty end
// matches whatever the text is.
bool PreparedTestEndsWith(const std::string& text, const std::string& end) {
  return text.size() >= end.size() && text.compare(text.size() - end.size(), end.size(), end) == 0;
}

// A script that runs to its end; ends is how its echo ends.
struct CPreparedCase {
  // Shown with each failure of the row through SCOPED_TRACE, so it should tell the row apart from
  // the others in all the tables: TreesRunAgain and EnterHookSeesTheSameNodes run them in one
  // list.
  const char* name;
  // The raw literal starts right after its opening parenthesis, so the script's first line is row
  // 1. A line such as #mode(ecma) counts as a row too.
  const char* script;
  // Only the tail is checked, so it has to reach the last thing the script echoes; a tail that
  // could also appear earlier would not notice a script that stopped there.
  const char* ends;
};

// A script that a run-time error ends: echo is all it echoes before, place the error's
// position as the log gives it.
struct CPreparedErrorCase {
  const char* name;
  const char* script;
  // Compared as a whole, unlike the ending of CPreparedCase, so text echoed after the error shows
  // up as well as text missing before it.
  const char* echo;
  // Looked for anywhere in the log, so it need not be a position: the rows of kUnknownBaseCases
  // give the message with the path in it instead.
  const char* place;
};

// One runner serves the whole table, so the first text run is paid for once, and a row runs after
// the rows before it on the same executer. Rows must therefore not count on a fresh runner.
void RunPreparedCases(std::span<const CPreparedCase> cases) {
  CPreparedTestRunner runner;
  for (const CPreparedCase& c : cases) {
    // The trace stays in force for the rest of the loop body, so failures raised inside
    // ExpectSamePreparedRun name the row too.
    SCOPED_TRACE(c.name);
    const CPreparedRunResult result = ExpectSameInBothForms(*runner, c.script);
    // A script that does not parse would fail alike in both forms and pass the comparison, so the
    // count is checked on its own.
    EXPECT_EQ(result.syntaxErrors, 0);
    // The log is streamed into the failure because it holds the error text and place that explain
    // why the script stopped.
    EXPECT_TRUE(result.ran) << result.log;
    EXPECT_TRUE(PreparedTestEndsWith(result.echo, c.ends)) << result.echo;
  }
}

// Runs rows that must stop at a run-time error. Agreement of the two forms is not enough, since
// both could run to the end or stop elsewhere. So the run has to be reported as not finished, the
// echo has to break off at the right point, and the log has to hold the expected place or message.
void RunPreparedErrorCases(std::span<const CPreparedErrorCase> cases) {
  CPreparedTestRunner runner;
  for (const CPreparedErrorCase& c : cases) {
    SCOPED_TRACE(c.name);
    const CPreparedRunResult result = ExpectSameInBothForms(*runner, c.script);
    EXPECT_EQ(result.syntaxErrors, 0);
    EXPECT_FALSE(result.ran);
    // Worked through for the first error row: outer(5) calls inner with 0, 1, 2 and 3, which echo
    // inner.0, inner.2, inner.4 and inner.6. Only 6 is greater than 4, so missing is called there;
    // inner(4) and the echo of "never" are not reached.
    EXPECT_EQ(result.echoed, c.echo);
    EXPECT_NE(result.log.find(c.place), std::string::npos) << result.log;
  }
}

// ---- Values of every kind in parameters and locals --------------------------------------------

const CPreparedCase kValueCases[] = {
    {"native: integers at the ends of the range, -0, NaN, texts, undefined, null, tables",
     R"(kinds(i, d, s) {
  var big = 2147483647; var low = -2147483648; var nz = -1.5 * 0; var z = 0.5 - 0.5
  var nan = z / z; var u; var n = null; var o = {k: i}; var a = [i, d, s]
  echo big + i, " ", low - i, " ", big * 2, " ", -low, " ", low * -1, " ", big - low, "|"
  echo nz, " ", 1 / nz, " ", 1 / z, " ", -nz, " ", nz + 0, " ", nz * nz, "|"
  echo nan, " ", nan == nan, " ", nan + 1, " ", nan < 1, " ", nan >= 1, "|"
  echo s + d, " ", d + s, " ", s * 2, " ", s ~ d, " ", d / 4, "|"
  echo u, " ", n, " ", u == n, " ", u === n, " ", o.k, " ", a[2], " ", a.length, "|"
  echo typeof big, " ", typeof nz, " ", typeof s, " ", typeof u, " ", typeof n, " ", typeof o, " ", typeof a
}
{ kinds(1, 2.25, "7"); kinds(-1, -0.5, "x") })",
     "number number string number number object object"},
    {"ecma: the same kinds with their ecma texts",
     R"(#mode(ecma)
function kinds(i, d, s) {
  var big = 2147483647, low = -2147483648, nz = -1.5 * 0, z = 0.5 - 0.5;
  var nan = z / z, u, n = null, o = {k: i}, a = [i, d, s];
  echo big + i, " ", low - i, " ", big * 2, " ", -low, " ", low * -1, " ", big - low, "|";
  echo nz, " ", 1 / nz, " ", 1 / z, " ", -nz, " ", nz + 0, " ", 1 / (nz * 1), "|";
  echo nan, " ", nan == nan, " ", nan + 1, " ", nan < 1, " ", nan >= 1, "|";
  echo s + d, " ", d + s, " ", s * 2, " ", s - d, " ", d / 4, " ", 1 / 0, " ", 1.0 / z, "|";
  echo u, " ", n, " ", u == n, " ", u === n, " ", o.k, " ", a[2], " ", a.length, "|";
  echo typeof big, " ", typeof nz, " ", typeof s, " ", typeof u, " ", typeof n, " ", typeof o, " ",
    typeof a, " ", typeof kinds;
}
kinds(1, 2.25, "7");)",
     "undefined null 1 0 1 7 3|number number string undefined object object object function"},
    {"full-ecma: booleans in parameters, locals and conditions",
     R"(#mode(full-ecma)
function flags(t, f) {
  var both = t && f, either = t || f, neither = !t;
  echo t, " ", f, " ", both, " ", either, " ", neither, " ", typeof t, " ", t + 1, " ", "x" + f, " ",
    t == 1, " ", t === 1, " ", t ? "yes" : "no", " ";
  var c = 0;
  while (t) { c++; if (c > 2) t = false; }
  return "" + c + " " + t + " " + (f === false);
}
echo flags(true, false), " ", flags(false, true);)",
     "yes 3 false true false true false true true boolean 1 xtrue false false no 0 false false"},
};

// The values sit where 32-bit integers and doubles part: 2147483647 + 1 must become 2147483648 and
// not wrap, -1.5 * 0 must stay -0, which 1 / nz makes visible, and z / z must give a NaN unequal
// to itself. In the full-ecma row flags(true, false) loops until c is 3, where t turns false, and
// so returns "3 false true".
TEST(EvalPreparedTest, ValuesOfEveryKind) { RunPreparedCases(kValueCases); }

// ---- Operators ----------------------------------------------------------------------------

const CPreparedCase kOperatorCases[] = {
    {"arithmetic on integers, doubles, overflow and zero divisors",
     R"(arith(a, b, c) {
  var r = ""
  r = r ~ (a + b) ~ (a - b) ~ (a * b) ~ (a / b) ~ (a % b) ~ (b % a) ~ (-a % b)
  r = r ~ (a + c) ~ (c - a) ~ (c * c) ~ (a / c) ~ (c % 2) ~ (7 / 2) ~ (8 / 2) ~ (b / 0) ~ (c / 0)
  r = r ~ (2147483647 + a) ~ (-2147483647 - a - a) ~ (65536 * 65536) ~ (-2147483647 - 1) % -1
  return r
}
{ echo arith(7, 3, 2.5), "|", arith(-7, 3, -0.5), "|", arith(1, -1, 1e300 * 10) })",
     "|0.2.-1.-1.0.-0.-0.1e+301.1e+301.inf.1e-301.0.3.5.4.-nan.inf.2147483648.-2147483649.4294967296.-0"},
    {"bitwise operators and shifts past 31",
     R"(bits(a, b) {
  var out = ""
  out = out ~ (a & b) ~ (a | b) ~ (a ^ b) ~ [~] a ~ (a << b) ~ (a >> b) ~ (a >>> b)
  out = out ~ (a << 33) ~ (-1 >>> 0) ~ (a >>> 28) ~ (1 << 31) ~ ((1 << 31) >> 31) ~ (2.75 & 3) ~ ("12" | 1)
  return out
}
{ echo bits(12, 2), "|", bits(-16, 3), "|", bits(2147483647, 1) })",
     "|1.2147483647.2147483646.-2147483648.-2.1073741823.1073741823.-2.4294967295.7.-2147483648.-1.2.13"},
    {"relational and equality operators on mixed kinds",
     R"(cmp(a, b) {
  return (a < b) ~ (a <= b) ~ (a > b) ~ (a >= b) ~ (a == b) ~ (a != b) ~ (a === b) ~ (a !== b)
}
{ echo cmp(1, 2), " ", cmp(2, 2.0), " ", cmp("10", "9"), " ", cmp("10", 9), " ", cmp(10, "9"), " ",
  cmp("a", "b"), " ", cmp(null, 0), " ", cmp(undefined, null), " ", cmp(-2147483648, 2147483647) })",
     "0.0.1.1.0.1.0.1 1.1.0.0.0.1.0.1 0.1.0.1.1.0.1.0 0.1.0.1.1.0.1.0 1.1.0.0.0.1.0.1"},
    {"logical operators stop at the deciding operand",
     R"(side(tag, v) { echo tag; return v }
logic(a, b) {
  var r = (side("L", a) && side("R", b))
  var s = (side("l", a) || side("r", b))
  var t = !side("n", a)
  var u = side("x", a) and side("y", b)
  var w = side("p", a) or side("q", b)
  return "=" ~ r ~ s ~ t ~ u ~ w ~ " "
}
{ echo logic(0, 5), logic(3, 0), logic(2, "s"), logic("", 0) })",
     "Llrnxpq=.0.5.1.0.5. LRlnxyp=.0.3.0.0.3. LRlnxyp=.s.2.0.s.2. Llrnxpq=.0.1.0. "},
    {"ecma: logical operators and the conditional with side effects",
     R"(#mode(ecma)
var trace = "";
function side(tag, v) { trace = trace + tag; return v; }
function logic(a, b) {
  var r = side("L", a) && side("R", b);
  var s = side("l", a) || side("r", b);
  var t = !side("n", a);
  var c = side("c", a) ? side("T", 1) : side("F", 2);
  return "" + r + "," + s + "," + t + "," + c + ";";
}
echo logic(0, 5), logic(3, 0), logic(2, "s"), logic("", null), " ", trace;)",
     "0,5,1,2;0,3,0,1;s,2,0,1;,null,1,2; LlrncFLRlncTLRlncTLlrncF"},
    {"compound assignments and increments give their documented values",
     R"(comp(a, d) {
  var x = a; var r = ""
  r = r ~ (x += 3) ~ x ~ (x -= 1) ~ x ~ (x *= 4) ~ x ~ (x /= 8) ~ x ~ (x %= 2) ~ x
  var y = 6
  r = r ~ "/" ~ (y &= 3) ~ y ~ (y |= 8) ~ y ~ (y ^= 5) ~ y ~ (y <<= 2) ~ y ~ (y >>= 1) ~ y ~ (y >>>= 1) ~ y
  var i = 2147483646
  r = r ~ "/" ~ i++ ~ i ~ ++i ~ i ~ i-- ~ --i ~ i
  d += 0.5; d++; ++d
  var j = -2147483647; j--; j--
  var s = "5"; s++
  var t = "x"; t += 1; t += 2.5
  a++
  return r ~ "/" ~ d ~ "/" ~ j ~ "/" ~ s ~ typeof s ~ "/" ~ t ~ "/" ~ a
}
{ echo comp(5, 1.25), "|", comp(-3, -0.5) })",
     "|-3.0.0.-1.-1.-4.-4.-0.5.-0.5.-0.5./.6.2.2.10.10.15.15.60.60.30.30.15./.2147483646.2147483647."
     "2147483648.2147483648.2147483648.2147483646.2147483646./.2./.-2147483649./.6.number./.x12.5./.-2"},
    {"assignments used as values",
     R"(chain(c) {
  var a; var b; var x = 1; var y = 10
  a = b = c
  x = (y += 2)
  var z = (x = x * 3) + 1
  var w = (y = y - 1)
  var o = {p: 0}; var q = (o.p = c + 1)
  var k = y++ + ++y
  return a ~ b ~ x ~ y ~ z ~ w ~ q ~ o.p ~ k
}
{ echo chain(4), " ", chain("t") })",
     "4.4.30.13.31.11.5.5.24 t.t.30.13.31.11.t1.t1.24"},
    {"texts appended to in loops",
     R"(build(n, sep) {
  var s = ""; var t = "<"; var u = ""
  for (var i = 0; i < n; i++) {
    s = s + i
    t = t + sep + i * i
    u += "ab"
    if (i % 3 == 2) s = s ~ "x"
  }
  var w = ""; var k = 0
  while (k < n) { w = "" + k + w; k++ }
  return s ~ "|" ~ t ~ "|" ~ u ~ "|" ~ w ~ "|" ~ (s + 1) ~ "|" ~ (1 + s)
}
{ echo build(7, ","), " ", build(0, "-") })",
     "012.x345.x6.|.<,0,1,4,9,16,25,36.|.ababababababab.|.6543210.|.012.x345.x61.|.13 |.<.|.|.|.1.|.1"},
    {"constants appended to names in place and not",
     R"(append(p, n) {
  var s = ""; var d = "12"; var k = d | 1; var m = 5; const c = "c"
  for (var i = 0; i < n; i++) { s = s + "x"; p = p + "-"; d = d + "3"; m = m + "y"; s = s + 1 }
  c = c + "z"
  return s + "|" + p + "|" + d + "|" + (d | 0) + "|" + k + "|" + m + "|" + c
}
{ echo append("p", 3), " "; echo append(7, 2) })",
     "x1x1x1|p---|12333|12333|13|5|c x1x1|7|1233|1233|13|5|c"},
    {"ecma: constants appended to names in place and not",
     R"(#mode(ecma)
var g = "g";
function append(p, n) {
  var s = "", d = "12", k = d | 1, m = 5;
  for (var i = 0; i < n; i++) { s = s + "x"; p = p + "-"; d = d + "3"; m = m + "y"; g = g + "!"; s = s + 0.5; }
  return s + "|" + p + "|" + (d | 0) + "|" + k + "|" + m + "|" + g;
}
echo append("p", 3), " ", append(7, 2);)",
     "x0.5x0.5x0.5|p---|12333|13|5|g!!! x0.5x0.5|7|1233|13|5|g!!!!!"},
    {"ecma: texts appended to in loops",
     R"(#mode(ecma)
function build(n) {
  var s = "", t = "", c = 0;
  for (var i = 0; i < n; i++) { s = s + i + ","; t += i % 2 ? "o" : "e"; c = c + s.length; }
  return s + "|" + t + "|" + c + "|" + ("" + 0.5 + 1);
}
echo build(5), " ", build(1);)",
     "0,1,2,3,4,|eoeoe|30|0.51 0,|e|2|0.51"},
};

// In these native rows a compound assignment yields the value from before it: with x at -3, (x +=
// 3) ~ x gives -3.0. Hence in chain y is 10, x = (y += 2) stores 10, and x * 3 gives the 30 in the
// echo. Plain assignment yields the new value. The operator ~ puts a dot between two texts unless
// one of them is empty. A number plus a text that is no number keeps the number, so 7 + "-" stays
// 7, and a const keeps its first value.
TEST(EvalPreparedTest, Operators) { RunPreparedCases(kOperatorCases); }

// ---- Statements ---------------------------------------------------------------------------

const CPreparedCase kStatementCases[] = {
    {"if and else chains with returns",
     R"(grade(n) {
  if (n < 0) return "neg"
  else if (n == 0) { return "zero" }
  else if (n < 10) { var small = "s" ~ n; return small }
  if (n >= 100) { n = 100 } else n = n * 2
  return n
}
{ echo grade(-1), " ", grade(0), " ", grade(7), " ", grade(10), " ", grade(5000), " ", grade(9.5) })",
     "neg zero s.7 20 100 s.9.5"},
    {"loops with break, continue and their counted forms",
     R"(loops(n) {
  var r = ""
  for (var i = 0; i < n; i++) { if (i == 1) continue; if (i == 4) break; r = r ~ i }
  var k = 0
  while (true) { k++; if (k % 2) continue; if (k > 6) break; r = r ~ "w" ~ k }
  var d = 10
  do { d -= 3; if (d == 4) continue; r = r ~ "d" ~ d } while (d > 0)
  for (var a = 0; a < 3; a++) {
    for (var b = 0; b < 3; b++) {
      if (b == 2) continue(2)
      if (a == 2) break(2)
      r = r ~ a ~ b
    }
    r = r ~ "never"
  }
  var w = 0
  while (w < 3) { var v = 0; while (v < 3) { v++; if (v == 2) break; r = r ~ "v" ~ w ~ v } w++ }
  for i = 1 to n step 2 { r = r ~ "t" ~ i }
  return r
}
{ echo loops(6), " ", loops(0) })",
     "0.2.3.w.2.w.4.w.6.d.7.d.1.d.-2.0.0.0.1.1.0.1.1.v.0.1.v.1.1.v.2.1.t.1.t.3.t.5 "
     "w.2.w.4.w.6.d.7.d.1.d.-2.0.0.0.1.1.0.1.1.v.0.1.v.1.1.v.2.1"},
    {"ecma: loops with break(2) and continue(2)",
     R"(#mode(ecma)
function grid(n) {
  var out = "";
  for (var i = 0; i < n; i++) {
    var j = 0;
    while (true) {
      j++;
      if (j > i) continue(2);
      if (i * j > 6) break(2);
      out += i * j;
      out += ",";
    }
  }
  return out + "|" + i + "|" + j;
}
echo grid(3), " ", grid(10);)",
     "1,2,4,|3|3 1,2,4,3,6,|3|3"},
    {"returns from inside nested loops and a switch",
     R"(seek(list, want) {
  for (var i = 0; i < list.length; i++) {
    var j = 0
    while (j < 3) {
      if (list[i] == want * j) return "at" ~ i ~ j
      j++
    }
  }
  return "none"
}
first(n) { var k = 0; do { k++; if (k * k > n) return k } while (k < 100) return -1 }
sw(n) { for (var i = 0; i < 10; i++) { switch (i) { case 3: if (n == 3) return "s3"; break; case 5: return "s" ~ i ~ n } } return "end" }
{ a = [5, 8, 12, 6]; echo seek(a, 4), " ", seek(a, 6), " ", seek(a, 7), " ", first(10), " ", first(0), " ", sw(3), " ", sw(4) })",
     "at.1.2 at.2.2 none 4 1 s3 s.5.4"},
    {"try, catch, finally and throw inside functions",
     R"(risky(n) {
  if (n == 1) throw "one"
  if (n == 2) throw {code: 22}
  if (n == 3) return nothere(n)
  return "ok" ~ n
}
guard(n) {
  var r = "["
  try { r = r ~ risky(n); r = r ~ "after" } catch (e) { r = r ~ "caught" ~ typeof e; if (n == 2) r = r ~ e.code } finally { r = r ~ "fin" }
  try { try { throw n * 10 } catch (inner) { throw inner + 1 } } catch (outer) { r = r ~ outer }
  for (var i = 0; i < 3; i++) { try { if (i == n) throw i; r = r ~ "i" ~ i } catch (x) { r = r ~ "x" ~ x; continue } }
  return r ~ "]"
}
{ echo guard(0), guard(1), guard(2), guard(3); try { risky(1) } catch (top) { echo top } })",
     "[.caught.object.22.fin.21.i.0.i.1.x.2.][.0.caught.object.fin.31.i.0.i.1.i.2.]one"},
    {"switch with fall-through, strict matching and an early default",
     R"(kind(v) {
  var r = ""
  switch (v) {
    case 1: r = r ~ "one"
    case 2: r = r ~ "two"; break
    case "1": r = "text"; break
    case 2.5: r = "frac"; break
    default: r = r ~ "def"
    case 9: r = r ~ "nine"
  }
  return r
}
{ echo kind(1), " ", kind(2), " ", kind("1"), " ", kind(2.5), " ", kind(7), " ", kind(9) })",
     "one.two two text frac def.nine def.nine"},
    {"ecma: switch, try and finally around returns",
     R"(#mode(ecma)
function pick(v) {
  var log = "";
  try {
    switch (typeof v) {
      case "number": if (v < 0) throw "negative"; log += "n"; break;
      case "string": log += "s"; return log + v;
      default: log += "d";
    }
  } catch (e) {
    log += "c:" + e;
  } finally {
    log += "f";
  }
  return log;
}
echo pick(1), " ", pick(-1), " ", pick("x"), " ", pick(null), " ", pick(undefined);)",
     "nf c:negativef sx df df"},
    {"for-in over objects and arrays keeps its order",
     R"(keys(o) { var s = ""; for (k in o) { s = s ~ k ~ "=" ~ o[k] } return s }
{ o = {z: 1, a: 2, m: 3}; o[5] = "five"; o[1] = "one"; echo keys(o), " ", keys([4, 5, 6]), " "
  a = []; a[3] = "d"; a[0] = "a"; echo keys(a) })",
     "z.=.1.m.=.3.a.=.2.1.=.one.5.=.five 0.=.4.1.=.5.2.=.6 0.=.a.3.=.d"},
};

// In grid(10) the run at i = 3 adds 3 and 6, then 3 * 3 is above 6 and break(2) leaves both loops,
// so i and j both end at 3. In loops, continue(2) steps the outer loop, so "never" is not added.
// In kind, default is taken where it stands: 9 lands there before its own case is reached and
// falls through to it, which gives def.nine.
TEST(EvalPreparedTest, Statements) { RunPreparedCases(kStatementCases); }

// ---- Calls, closures and name lookup --------------------------------------------------------

const CPreparedCase kCallCases[] = {
    {"recursion and mutual recursion with locals of the same names",
     R"(fib(n) { var a; var b; if (n < 2) return n; a = fib(n - 1); b = fib(n - 2); return a + b }
isEven(n) { var r; if (n == 0) return 1; r = isOdd(n - 1); return r }
isOdd(n) { var r; if (n == 0) return 0; r = isEven(n - 1); return r }
depth(n, acc) { var x = n * 2; if (n == 0) return acc; var y = depth(n - 1, acc ~ x); return y ~ "<" ~ x }
{ echo fib(15), " ", isEven(10), isOdd(10), isEven(7), isOdd(7), " ", depth(3, "") })",
     "610 1001 6.4.2.<.2.<.4.<.6"},
    {"a local shadowing a name of the caller, a parameter assigned, a name made by the call",
     R"(shadow(a) { var n = a * 2; count = count + 1; return n }
assignParam(a, b) { a = a + 100; b = b ~ "!"; return a ~ b }
makeLocal(v) { fresh = v; return typeof fresh }
{ n = "outer"; count = 0
  echo shadow(3), " ", n, " ", assignParam(1, "x"), " "
  x = 5; echo assignParam(x, x), " ", x, " ", makeLocal(4), " ", typeof fresh, " ", count })",
     "6 outer 101.x.! 105.5.! 5 number undefined 0"},
    {"ecma: a local shadowing a global, globals read and written by calls",
     R"(#mode(ecma)
var n = "global", count = 0;
function shadow(a) { var n = a * 2; count = count + 1; return n; }
function useGlobal() { return n + count; }
function makeLocal(v) { fresh = v; return typeof fresh; }
echo shadow(3), " ", n, " ", useGlobal(), " ", makeLocal(4), " ", typeof fresh, " ", count;)",
     "6 global global1 number undefined 1"},
    {"ecma: fewer and more arguments than parameters",
     R"(#mode(ecma)
function three(a, b, c) { return "" + a + "," + b + "," + c + "," + typeof c + "," + arguments.length; }
function none() { var s = ""; for (var i = 0; i < arguments.length; i++) s = s + arguments[i]; return s + arguments.length; }
echo three(1), " ", three(1, 2, 3, 4), " ", none(), " ", none("x", 2, 3.5), " ", three();)",
     "1,undefined,undefined,undefined,3 1,2,3,number,4 0 x23.53 undefined,undefined,undefined,undefined,3"},
    {"native: functions keyed by their argument count, a closure missing an argument",
     R"(pair(a, b) { return a ~ "+" ~ b }
pair(a) { return "one:" ~ a }
{ b = "outer"; f = function(a, b) { return a ~ "," ~ b }; echo pair(1, 2), " ", pair(3), " ", f(1, 2) })",
     "1.+.2 one:.3 1.,.2"},
    {"closures capturing locals the function changes afterwards",
     R"(counter(start) { var c = start; c = c * 10; return function() { c = c + 1; return c } }
later(a) { var v = a; var get = function(k) { return v ~ k ~ a }; v = v + 1; a = "p"; return get("-") }
outer(x) { var local = x * 3; var inner = function(y) { var deeper = function(z) { return local + y + z }; return deeper(1) }; local = local + 1; return inner(10) }
{ k = counter(2); echo k(), " ", k(), " ", later(1), " ", later(7), " ", outer(1), " ", outer(2); j = counter(5); echo " ", j(), " ", k() })",
     "21 22 2.-.p 8.-.p 15 18 51 23"},
    {"ecma: closures and a function value kept in a local",
     R"(#mode(ecma)
function make(n) {
  var total = 0;
  var add = function(v) { total = total + v * n; return total; };
  var twice = function(v) { add(v); return add(v); };
  total = 1;
  return twice;
}
var t = make(3), u = make(10);
echo t(1), " ", t(2), " ", u(1), " ", t(0);)",
     "7 19 21 19"},
    {"locals made and changed by a text run",
     R"(made(a) { eval("var z = a + 1;"); return z }
changed(a) { var x = a; eval("x = x * 10; w = 3"); return x + w }
gone(a) { if (a > 0) { eval("var y = a;") } return y }
looped() { var s = 0; for (var i = 0; i < 4; i++) { if (i == 2) { eval("var s = 100; var i = 3") } s = s + i } return s ~ i }
{ echo made(1), " ", made(5), " ", changed(2), " ", gone(3) + gone(0), " ", looped(), " ", looped(), " ", w })",
     "2 6 23 3 103.4 103.4 0"},
    {"ecma: a text run inside a call",
     R"(#mode(ecma)
function run(a) { var before = a; eval("var made = a * 2; before = before + 1;"); return "" + before + "," + made; }
echo run(1), " ", run(20), " ", typeof made;)",
     "2,2 21,40 undefined"},
    {"member reads and writes on objects passed in",
     R"(readDeep(root) { return root.a.b.c ~ root.a.list[1] ~ root.a["b"].c }
writeDeep(root, v) { root.a.b.c = v; root.a.b.added = v * 2; root.a.list[1] = "L"; root.top = root.a.b.c + 1; return root.a.b.added }
bump(o) { o.n++; o.n += 10; ++o.n; return o.n }
{ r = {a: {b: {c: 1}, list: [7, 8, 9]}}; echo readDeep(r), " ", writeDeep(r, 5), " ", readDeep(r), " ", r.top, " "
  o = {n: 1}; echo bump(o), " ", bump(o), " ", o.n })",
     "1.8.1 10 5.L.5 6 13 25 25"},
    {"method calls with this",
     R"({ acc = {total: 0, add: function(v) { this.total = this.total + v; return this.total }, twice: function(v) { this.add(v); return this.add(v) }}
  other = {total: 100, add: function(v) { return this.total - v }}
  echo acc.add(2), " ", acc.twice(3), " ", acc.total, " ", other.add(1), " ", acc.total, " ", other.total })",
     "2 8 8 99 8 100"},
    {"ecma: one function as the method of several objects",
     R"(#mode(ecma)
function add(v) { this.total = this.total + v; return this.total; }
var a = {total: 1, add: add}, b = {total: 50, add: add};
var chain = {inner: {total: 7, add: add}};
echo a.add(1), " ", b.add(2), " ", a.add(3), " ", chain.inner.add(1), " ", chain.inner.total, " ", a.total + b.total;)",
     "2 52 5 8 8 57"},
    {"ecma: names in a method: own, prototype, _parent, outer, global",
     R"(#mode(ecma)
var kind = "global", extra = "globalExtra", only = "globalOnly";
function Shape(n) { this.n = n; }
Shape.prototype.kind = "proto";
Shape.prototype.names = function(k) { var own = this.n; return "" + own + "," + kind + "," + extra + "," + only + "," + k; };
var plain = new Shape(1), mine = new Shape(2), linked = new Shape(3);
mine.kind = "own";
linked._parent = {extra: "parent", kind: "parentKind"};
echo plain.names("a"), " ", mine.names("b"), " ", linked.names("c"), " ";
function outerLevel() { var only = "outerLocal"; var f = function() { return only + "/" + kind; }; return f(); }
echo outerLevel();)",
     "1,proto,globalExtra,globalOnly,a 2,own,globalExtra,globalOnly,b 3,proto,parent,globalOnly,c "
     "outerLocal/global"},
    {"ecma: members read through values that have none",
     R"(#mode(ecma)
function f(a) { var x = a; echo "f", typeof x; return x.y.z; }
echo f(1), "|", f({y: {z: 5}}), "|", f({y: 2});
var u; echo "|", typeof u.b;)",
     "fobjectundefined|undefined"},
    {"a parameter named twice, a chain of operators deeper than the prepared form goes",
     R"(dup(a, a) { return a }
dupSet(a, a) { a = a * 10; return a }
long(x) { return x + 1 + 1 + 1 + 1 + 1 + 1 + 1 + 1 + 1 + 1 + 1 + 1 + 1 + 1 + 1 + 1 + 1 + 1 + 1 + 1 + 1 + 1 + 1 + 1 + 1 + 1 + 1 + 1 + 1 + 1 + 1 + 1 + 1 + 1 + 1 + 1 + 1 + 1 + 1 + 1 + 1 + 1 + 1 + 1 + 1 + 1 + 1 + 1 + 1 + 1 + 1 + 1 + 1 + 1 + 1 + 1 + 1 + 1 + 1 + 1 + 1 + 1 + 1 + 1 + 1 + 1 + 1 + 1 + 1 + 1 + 1 + 1 + 1 + 1 + 1 + 1 + 1 + 1 + 1 + 1 + 1 + 1 + 1 + 1 + 1 + 1 + 1 + 1 + 1 + 1 + 1 + 1 + 1 + 1 + 1 + 1 + 1 + 1 + 1 + 1 + 1 + 1 + 1 + 1 + 1 + 1 + 1 + 1 + 1 + 1 + 1 + 1 + 1 + 1 + 1 + 1 + 1 + 1 + 1 + 1 + 1 + 1 + 1 + 1 + 1 + 1 + 1 + 1 + 1 + 1 + 1 + 1 + 1 + 1 + 1 + 1 + 1 + 1 + 1 + 1 + 1 + 1 + 1 + 1 + 1 + 1 + 1 + 1 + 1 + 1 + 1 + 1 + 1 + 1 + 1 + 1 + 1 + 1 + 1 + 1 + 1 + 1 + 1 + 1 + 1 + 1 + 1 + 1 + 1 + 1 + 1 + 1 + 1 + 1 + 1 + 1 + 1 + 1 + 1 + 1 + 1 + 1 + 1 + 1 + 1 + 1 + 1 + 1 + 1 + 1 + 1 + 1 + 1 + 1 + 1 + 1 + 1 + 1 + 1 + 1 + 1 + 1 + 1 + 1 + 1 + 1 + 1 + 1 + 1 + 1 + 1 + 1 + 1 + 1 + 1 + 1 + 1 + 1 + 1 + 1 + 1 + 1 + 1 + 1 + 1 + 1 + 1 + 1 + 1 + 1 + 1 + 1 + 1 + 1 + 1 + 1 + 1 + 1 + 1 + 1 + 1 + 1 + 1 + 1 + 1 + 1 + 1 + 1 + 1 + 1 + 1 + 1 + 1 + 1 + 1 + 1 + 1 + 1 + 1 + 1 + 1 + 1 + 1 + 1 + 1 + 1 + 1 + 1 + 1 + 1 + 1 + 1 + 1 + 1 + 1 + 1 + 1 + 1 + 1 + 1 + 1 + 1 + 1 + 1 + 1 + 1 + 1 + 1 + 1 + 1 + 1 + 1 + 1 + 1 + 1 + 1 + 1 + 1 + 1 + 1 }
{ echo dup(1, 2), " ", dupSet(3, 4), " ", dup(5, 6), " ", long(1), " ", long(2) })",
     "2 40 6 301 302"},
    // A body's leading declarations are passed over while they would change nothing: each call
    // must still find its locals as its own declarations leave them.
    {"leading declarations at every call and depth",
     R"(lead(n, m) { var a; var b = 0; var c = 7; if (n == 0) return a ~ b ~ c ~ m; a = n; b = "s"; c = c + n; return lead(n - 1, m) ~ "|" ~ a ~ b ~ c }
shadow(a) { var a; return a }
again(n) { var x; var y = 0; x = n; y = y + n; return x + y }
kept(n) { var t; var f = function () { return t }; t = n; return f }
{ echo lead(2, "m"), " ", shadow(3), shadow(0), " ", again(1), again(2), again(3), " "
  g = kept(4); h = kept(5); echo g(), h(), " ", again(4), lead(0, "e") })",
     "0.0.7.m.|.1.s.8.|.2.s.9 00 246 45 80.0.7.e"},
    // A call's return lands in its call node, which a recursion evaluates again at every depth.
    {"returns through one call node at every depth of a recursion",
     R"(down(n) { if (n == 0) return "z"; var r = down(n - 1); return r ~ n }
nest(n) { if (n == 0) return 0; return nest(n - 1) + n }
both(n) { if (n < 2) return "" ~ n; return both(n - 1) ~ both(n - 2) }
keep(n) { var a = keep2(n); var b = keep2(n + 1); return a ~ "/" ~ b }
keep2(n) { return "k" ~ n }
{ echo down(4), " ", nest(10), " ", both(5), " ", keep(1), " ", keep(7) })",
     "z.1.2.3.4 55 1.0.1.1.0.1.0.1 k.1./.k.2 k.7./.k.8"},
};

// Closures share the local and do not copy its value: counter(2) sets c to 20 after taking 2, so k
// gives 21 and 22, and 23 after counter(5) has given 51 from a local of its own. Of two parameters
// with one name the last argument wins, so dup(1, 2) is 2. The long chain adds 300 ones, so
// long(1) is 301. In looped the text run sets s to 100 and i to 3, so the sum ends at 103 and i at
// 4.
TEST(EvalPreparedTest, CallsAndNames) { RunPreparedCases(kCallCases); }

// ---- Member paths and object literals -------------------------------------------------------

const CPreparedCase kMemberCases[] = {
    {"native: reads through parameters and locals, missing members, indices of every kind",
     R"(class K { const LIMIT = 5; var n = 1; }
reads(o, a, i) {
  var r = o.x ~ o.missing ~ a[i] ~ a[i + 1] ~ a[-1] ~ a[99] ~ a["1"] ~ a[1.0] ~ a[0.5] ~ o["x"] ~ o[i]
  var k = new K(); k.LIMIT = 9; k.n = 7
  o.x;
  return r ~ "|" ~ k.LIMIT ~ k.n
}
{ echo reads({x: 1}, [10, 20, 30], 1), " ", reads({x: "t"}, [], 0) })",
     "1.0.20.30.0.0.20.20.10.1.0.|.5.7 t.0.0.0.0.0.0.0.0.t.0.|.5.7"},
    {"native: writes with holes, negative and text indices, undefined, and onto values no object",
     R"(writes(o, a, i) {
  a[i] = "w"; a[i + 3] = "h"; a[-2] = "n"; a["7"] = "s"; o.y = a[i]; o["z" ~ i] = i; o.x = undefined
  var s = ""; for (k in a) { s = s ~ k ~ "=" ~ a[k] ~ ";" } for (k in o) { s = s ~ k ~ ":" ~ o[k] ~ ";" }
  var n = 5; n.q = 1; var str = "abc"; str.q = 2; str[0] = "z"
  return s ~ "|" ~ typeof n.q ~ typeof str.q ~ str ~ str[1] ~ str[i] ~ str[9]
}
{ echo writes({x: 1}, [10, 20, 30], 1) })",
     ".x.:.0.;.|.undefined.undefined.abc.b.b.0"},
    {"native: literals with a key given twice, nested literals, function members",
     R"(lits(i) {
  var o = {a: i, b: i * 2, a: i + 100, c: {d: [i, {e: i}]}}
  var f = {g: function(v) { return v + 1; }, h: "t"}
  var e = {}
  var s = ""; for (k in o) { s = s ~ k ~ "=" ~ typeof o[k] ~ o.a ~ ";" }
  return s ~ o.c.d[1].e ~ f.g(i) ~ f.h ~ typeof e ~ typeof e.x
}
{ echo lits(3), " ", lits("q") })",
     "c.=.object.q100.;.b.=.number.q100.;.a.=.string.q100.;.q.q1.t.object.undefined"},
    {"native: computed texts and numbers as indices of objects and arrays",
     R"(idx(o, a, s, i) {
  var t = s + 0
  o["" ~ i] = "oi"; a["" ~ i] = "ai"; o[s] = "os"; a[s * 1] = "as"
  var n = t < 5
  return o[i] ~ o["" ~ i] ~ a[i] ~ a[s] ~ o[t] ~ a[t] ~ o[s ~ ""] ~ a[(i + 1) - 1] ~ n
}
{ echo idx({}, [], "2", 1), " ", idx({}, [0], "0", 0) })",
     "0.oi.ai.as.0.0.os.ai.1 0.os.as.as.0.as.os.as.1"},
    {"ecma: prototype and _parent members, getters, setters, meta handlers, write protection",
     R"(#mode(ecma)
class K { const LIMIT = 5; var n = 1; }
class M { meta function get(name) { return "<" + name + ">"; } meta function set(name, v) { trace = trace + name + "=" + v + ";"; } }
class T { var raw = 1; function get value() { return raw * 10; } function set value(v) { this.raw = v; } }
var trace = "";
function Shape(n) { this.n = n; }
Shape.prototype.kind = "proto";
function reads(o, a, i) {
  var r = "" + o.x + o.missing + a[i] + a[i + 1] + a[-1] + a[99] + a["1"] + a[1.0] + a[0.5] + o["x"] + o[i];
  var k = new K(); k.LIMIT = 9; k.n = 7;
  var m = new M(); m.w = 4; m["v"] = 5;
  var t = new T(); t.value = 3;
  var sh = new Shape(2); var linked = new Shape(3); linked._parent = {extra: "parent"};
  return r + "|" + k.LIMIT + k.n + m.any + m["idx"] + t.value + t.raw + sh.kind + sh.n + linked.extra +
    linked.kind + trace;
}
echo reads({x: 1}, [10, 20, 30], 1);)",
     "|57<any><idx>303proto2parentprotow=4;v=5;"},
    {"ecma: writes and literals",
     R"(#mode(ecma)
function writes(o, a, i) {
  a[i] = "w"; a[i + 3] = "h"; a[-2] = "n"; a["7"] = "s"; o.y = a[i]; o["z" + i] = i; o.x = undefined;
  var s = ""; for (var k in a) { s = s + k + "=" + a[k] + ";"; } for (var k in o) { s = s + k + ":" + o[k] + ";"; }
  var n = 5; n.q = 1; var str = "abc"; str.q = 2;
  var lit = {a: i, b: i * 2, a: i + 100, c: {d: [i, {e: i}]}, f: function(v) { return v + i; }};
  return s + "|" + typeof n.q + typeof str.q + str[1] + str[i] + str[9] + "|" + lit.a + lit.b + lit.c.d[1].e + lit.f(2);
}
echo writes({x: 1}, [10, 20, 30], 1);)",
     "z1:1;y:w;|undefinedundefinedbbundefined|101213"},
    {"a path read and written while its index expressions change it",
     R"(build(n) { if (n == 0) return {v: 0}; return {v: n, next: build(n - 1), w: n * 2} }
walk(root) {
  var s = ""
  for (var i = 0; i < 3; i++) { s = s ~ root.a.b; root.a = {b: (i + 1) * 10} }
  var t = build(3)
  s = s ~ "|" ~ t.next.next.v ~ t.next.w ~ t.next.next.next.v
  var r = {list: [{v: 1}, {v: 2}]}
  var drop = function() { r.list = 0; return 1 }
  s = s ~ "|" ~ r.list[drop()].v ~ typeof r.list
  var q = {list: [5, 6, 7]}
  var grow = function() { q.list = [50, 60, 70]; return 2 }
  q.list[grow()] = 9
  return s ~ "|" ~ q.list[2] ~ q.list.length
}
{ echo walk({a: {b: 1}}), " ", walk({a: {b: "x"}}) })",
     "x.10.20.|.1.4.0.|.2.number.|.70.3"},
    {"a list of literals filled and read back as the benchmark kernel does",
     R"(run(n) {
  var list = []
  for (var i = 0; i < n; i++) { list[i] = {x: i, y: i * 2, z: i + 1} }
  var s = 0
  for (var i = 0; i < n; i++) { var o = list[i]; s = (s + o.x + o.y + o.z) % 1000003 }
  list[n - 1].x = 2147483647; list[n - 1].x += 1
  return s ~ list.length ~ list[n - 1].x ~ typeof list[n]
}
{ echo run(50), " ", run(1) })",
     "4950.50.2147483648.undefined 1.1.2147483648.undefined"},
};

// In a path the base is taken before the index expression runs. In r.list[drop()].v the call sets
// r.list to 0 and returns 1, yet the old list still gives 2, while typeof r.list is then number.
// Likewise q.list[grow()] = 9 writes into the old array, so the new one keeps 70 at index 2. The
// kernel row sums 4 * i + 1 for i from 0 to 49, which is 4 * 1225 + 50 = 4950.
TEST(EvalPreparedTest, MemberPathsAndLiterals) { RunPreparedCases(kMemberCases); }

// ---- Run-time errors inside functions -------------------------------------------------------

const CPreparedErrorCase kErrorCases[] = {
    {"an unknown function three calls deep, in a loop",
     R"(inner(n) { var k = n * 2
  echo "inner" ~ k
  if (k > 4) return missing(k)
  return k }
outer(n) { var s = 0; for (var i = 0; i < n; i++) { s = s + inner(i) } return s }
{ echo "start "; echo outer(5); echo "never" })",
     "start inner.0inner.2inner.4inner.6", "ROW: 3 COL: 28"},
    {"a local holding a number called as a function",
     R"(call(v) { var f = v; echo "calling "; return f(1) }
{ echo "a "; echo call(3) })",
     "a calling ", "ROW: 1 COL: 47"},
    {"native: a closure called with more arguments than it takes",
     R"({ g = function(a) { return a }
  f = function(x) { echo "f "; return g(x, x) }
  echo g(1), " "; echo f(2) })",
     "1 f ", "ROW: 2 COL: 40"},
    {"ecma: an unknown method at the bottom of a recursion",
     R"(#mode(ecma)
function deep(o, n) {
  echo n, " ";
  if (n == 0) return o.method(n);
  return deep(o, n - 1) + 1;
}
echo "go ";
echo deep({value: 1}, 3);)",
     "go 3 2 1 0 ", "ROW: 4 COL: 30"},
    {"ecma: an uncaught throw from a call in a loop",
     R"(#mode(ecma)
function thrower(n) { var msg = "bad" + n; if (n > 1) throw msg; return n; }
function loop() { var t = 0; for (var i = 0; i < 5; i++) { t += thrower(i); echo t, ","; } return t; }
echo loop();)",
     "0,1,", "ROW: 2 COL: 60"},
    {"ecma: a literal member whose value calls an unknown function",
     R"(#mode(ecma)
function lit(i) { echo "l" + i; var o = {a: i, b: nothere(i), c: 3}; return o; }
echo "go ";
echo lit(2);)",
     "go l2", "ROW: 2 COL: 58"},
    {"ecma: the index of a member store calls an unknown function",
     R"(#mode(ecma)
function idx(a, i) { echo "x"; a[nothere(i)] = 1; return a; }
echo "go ";
echo idx([1], 0);)",
     "go x", "ROW: 2 COL: 41"},
    {"ecma: a number called as a function",
     R"(#mode(ecma)
function apply(f, v) { var r = "r" + v; echo r; return f(v); }
echo apply(function(x) { return x * 2; }, 4), " ";
echo apply(7, 1);)",
     "r48 r1", "ROW: 2 COL: 57"},
};

// Rows and columns count from 1, and for a failing call the column is that of its opening
// parenthesis: in "  if (k > 4) return missing(k)" the name fills columns 21 to 27, so the place
// is column 28 of row 3. For the uncaught throw it is the column right after the word throw.
// Adding or moving a character in front of these spots means counting again.
TEST(EvalPreparedTest, RuntimeErrorsInsideFunctions) { RunPreparedErrorCases(kErrorCases); }

// With undefined values dumped, a path whose base is no object raises "unknown object: " and
// the path, at the place of the node the tree entered last.
const CPreparedErrorCase kUnknownBaseCases[] = {
    {"a missing link read from a parameter",
     R"(rd(o) { echo "r"; var v = o.a.missing.c; return v }
{ echo "go "; echo rd({a: {}}) })",
     "go r", "unknown object: o.a.missing.c"},
    {"a store through an index of a number",
     R"(st(n, i) { echo "s"; n[i].q = 1; return n }
{ echo "go "; echo st(5, 0) })",
     "go s", "unknown object: n[i].q"},
    {"a name that is not there",
     R"(nm(i) { echo "n"; var k = i; return nowhere[k] }
{ echo "go "; echo nm(1) })",
     "go n", "unknown object: nowhere[k]"},
};

// Puts the dump-undefined setting back when the test ends, however it ends.
class CPreparedDumpRestore {
public:
  // Reads the setting as it is at this moment, so the guard has to be made before the test changes
  // it; made afterwards, it would save the test's own value.
  CPreparedDumpRestore() : m_saved(QNB::GetDumpUndefinedFlag()) {}
  // Puts back what was found, on or off, whereas CPreparedSwitchRestore sets one fixed value.
  ~CPreparedDumpRestore() { QNB::SetDumpUndefinedFlag(m_saved); }
  // With copies, the saved value would be written back once for each copy, possibly while the test
  // still needs its own setting.
  CPreparedDumpRestore(const CPreparedDumpRestore&) = delete;
  CPreparedDumpRestore& operator=(const CPreparedDumpRestore&) = delete;

private:
  bool m_saved;
};

// The message names the whole path as the script writes it, not the link that failed and not the
// values in it. In o.a.missing.c the link missing is what has no value, yet .c is part of the
// text; in n[i].q the index appears as i although it is 0 in the call. Building the text from
// evaluated indices would break these rows.
TEST(EvalPreparedTest, UnknownBasesWithUndefinedDumped) {
  CPreparedDumpRestore restore;
  QNB::SetDumpUndefinedFlag(true);
  // Must come after the setting is on, since it makes its runner and runs all the rows within this
  // call.
  RunPreparedErrorCases(kUnknownBaseCases);
}

// ---- Every row again: a tree run before, and the enter hook ---------------------------------

// Every row of the tables above: its name and its script.
std::vector<std::pair<const char*, const char*>> AllPreparedRows() {
  // Holds only pointers to string literals, which last as long as the program, so the list can be
  // returned and kept without copying the scripts.
  std::vector<std::pair<const char*, const char*>> rows;
  // The tables are arrays of different lengths and so of different types. Turning each into a span
  // gives them one element type, which the braced list needs. A new table of CPreparedCase rows
  // has to be added here by hand to take part in the two tests that use this list.
  for (std::span<const CPreparedCase> cases :
       {std::span<const CPreparedCase>(kValueCases), std::span<const CPreparedCase>(kOperatorCases),
        std::span<const CPreparedCase>(kStatementCases), std::span<const CPreparedCase>(kCallCases),
        std::span<const CPreparedCase>(kMemberCases)}) {
    for (const CPreparedCase& c : cases) rows.emplace_back(c.name, c.script);
  }
  // The error rows have a struct of their own and need their own loop. Only name and script are
  // taken, because the callers compare runs with each other and not with the expected texts.
  for (const CPreparedErrorCase& c : kErrorCases) rows.emplace_back(c.name, c.script);
  // The rows of kUnknownBaseCases are not in the list: they expect errors raised with undefined
  // values dumped, and the callers of this function do not change that setting.
  return rows;
}

// The prepared form is made once and kept with the tree, which the script manager runs again
// for the next request: a second run with it, and a run with the switch off on a tree that was
// prepared, must each give what a fresh tree gives without it.
TEST(EvalPreparedTest, TreesRunAgain) {
  CPreparedSwitchRestore restore;
  CPreparedTestRunner runner;
  // The list is a temporary, but the range loop keeps it alive until its end, so the bound names
  // stay valid through the body.
  for (const auto& [name, script] : AllPreparedRows()) {
    SCOPED_TRACE(name);
    QNB::SetPreparedBodies(false);
    // The reference for the four tree runs below. It is made from the text with the switch off, so
    // nothing prepared has a part in it. Rows that end in an error are compared in the same way,
    // log included.
    const CPreparedRunResult fresh = runner->Run(script);
    QNB::SetPreparedBodies(true);
    // One tree is parsed for the row and run four times, so whatever a run leaves on its nodes is
    // there for the next one. That is the state a fresh parse cannot show.
    TreeNode* program = runner->Parse(script);
    // A fatal check, because the pointer is used right below. It leaves the whole test and not
    // just the row, and the guard above still turns the form on.
    ASSERT_NE(program, nullptr);
    ExpectSamePreparedRun(fresh, runner->RunTree(program));
    // Same call as before, but now the prepared form already exists: a form that was spoiled by
    // its first use, for instance by values left in it, would differ here.
    ExpectSamePreparedRun(fresh, runner->RunTree(program));
    QNB::SetPreparedBodies(false);
    // The tree carries its prepared form by now, so this run shows that the switch is obeyed at
    // run time and that preparing left the tree itself fit to be walked.
    ExpectSamePreparedRun(fresh, runner->RunTree(program));
    QNB::SetPreparedBodies(true);
    // Back to the prepared form after a plain walk over the same nodes, which must not have
    // disturbed it.
    ExpectSamePreparedRun(fresh, runner->RunTree(program));
  }
}

// A prepared form stands for the evaluators installed when it was made: once another one is
// installed for a kind, a tree that was prepared runs as the tree does, with the new one, and
// with the standard one back it runs as before.
void PreparedTestSubtractAsText(QNBExecContext& /*context*/, TreeNode& node) {
  // Gives a text without looking at the operands. No real subtraction yields "sub", so its
  // appearance in the echo proves that this function ran.
  node.SetValue(QNB::OBVal("sub"));
}

TEST(EvalPreparedTest, FollowsTheInstalledEvaluators) {
  CPreparedSwitchRestore restore;
  CPreparedTestRunner runner;
  // The subtraction stands inside a function, since only function bodies are prepared. With the
  // standard evaluator less(5) gives 4 and less(1) gives 0.
  const char* script = "less(n) { var m = n - 1; return m } { echo less(5), \" \", less(1) }";
  TreeNode* program = runner->Parse(script);
  ASSERT_NE(program, nullptr);
  // More than a check of the script: this run gives the tree its prepared form while the standard
  // evaluator is installed, which the next run needs as its starting point.
  EXPECT_EQ(runner->RunTree(program).echo, "4 0");
  // Fetched before the replacement, as this is the only hold the test has on the standard
  // evaluator.
  const QNB::NodeEvaluator standard = QNB::GetNodeEvaluator(QNB::NodeKind::Node_Sub);
  QNB::SetNodeEvaluator(QNB::NodeKind::Node_Sub, &PreparedTestSubtractAsText);
  // The result is kept and judged later, so that nothing stands between this run and putting the
  // standard evaluator back. The evaluators are set through free functions and not on the runner,
  // so a replacement left in place would reach later tests.
  const CPreparedRunResult replaced = runner->RunTree(program);
  QNB::SetNodeEvaluator(QNB::NodeKind::Node_Sub, standard);
  // A prepared form that went on with its own subtraction would still echo "4 0" here.
  EXPECT_EQ(replaced.echo, "sub sub");
  // The same tree must return to numbers, so the run with the replacement may leave nothing
  // lasting behind in it.
  EXPECT_EQ(runner->RunTree(program).echo, "4 0");
}

// A node the enter hook saw: its kind, its place and its key.
struct CPreparedEnteredNode {
  QNB::NodeKind kind;
  int32_t row;
  int32_t key;
  // Compares the three fields one by one. Both the comparison of whole lists and the search for
  // the first difference rest on it, so a field added to the struct makes the test stricter by
  // itself.
  bool operator==(const CPreparedEnteredNode&) const = default;
};

// Where two lists of entered nodes part, for the failure message.
std::string PreparedEnteredDifference(const std::vector<CPreparedEnteredNode>& tree,
                                      const std::vector<CPreparedEnteredNode>& prepared) {
  // Counts the leading nodes the lists share. If one list is merely the start of the other, the
  // count stops at the shorter length and the message shows "(none)" for that side. For the kinds
  // A, B, C against A, C it stops at 1 and names B and C.
  size_t at = 0;
  while (at < tree.size() && at < prepared.size() && tree[at] == prepared[at]) ++at;
  const auto describe = [](const std::vector<CPreparedEnteredNode>& nodes, size_t index) {
    // The index may be one past the end of either list, so it is checked before the access.
    if (index >= nodes.size()) return std::string("(none)");
    // The key is not printed. When both sides of a message read alike, kind and row agree and the
    // nodes differ in the key alone.
    return std::string(QNB::NodeKindName(nodes[index].kind)) + " at " + std::to_string(nodes[index].row);
  };
  return "node " + std::to_string(at) + " of " + std::to_string(tree.size()) + ": the tree entered " +
         describe(tree, at) + ", the prepared form " + describe(prepared, at) + " (of " +
         std::to_string(prepared.size()) + ")";
}

// The hook is a plain function that receives only the context and the node, so the list it fills
// has to be reachable without an argument. It holds one run at a time and the test must empty it
// before each run.
std::vector<CPreparedEnteredNode> g_preparedEntered;

// Records the node and then does what the context's own hook does, so that error texts keep
// their places.
void PreparedTestRecordEnter(QNBExecContext& context, TreeNode& node) {
  // Kind, row and key are copied out at once instead of keeping a pointer to the node, so the two
  // lists can be compared after the runs although they come from different trees.
  g_preparedEntered.push_back({node.GetDirectKind(), node.GetRow(), node.GetKey()});
  // Without this call the context would not learn which node was entered, and the logs compared
  // after each pair of runs would lose their places.
  QNB::ContextEnterHook(context, node);
}

// Puts the hook that was installed before back when the test ends, however it ends.
class CPreparedHookRestore {
public:
  // Takes the hook installed at this moment, so the guard must be made after the runner, whose
  // first run installs the engine's hook, and before the test installs its own.
  CPreparedHookRestore() : m_saved(QNB::g_treeEnterHook) {}
  // Without this the recording hook would stay installed after the test and go on filling the list
  // in whatever runs next.
  ~CPreparedHookRestore() { QNB::SetNodeEnterHook(m_saved); }
  CPreparedHookRestore(const CPreparedHookRestore&) = delete;
  CPreparedHookRestore& operator=(const CPreparedHookRestore&) = delete;

private:
  QNB::NodeEnterHook m_saved;
};

// The debugger stops at the nodes the enter hook is called for: the prepared form must call it
// for the same nodes in the same order as the tree does.
TEST(EvalPreparedTest, EnterHookSeesTheSameNodes) {
  CPreparedSwitchRestore restore;
  // The runner's first run installs the engine's own hook, which would replace the test's.
  CPreparedTestRunner runner;
  // Locals are destroyed in reverse order, so the hook goes back first, while the runner is still
  // alive, then the runner ends, and the switch is set last.
  CPreparedHookRestore hookRestore;
  QNB::SetNodeEnterHook(PreparedTestRecordEnter);
  for (const auto& [name, script] : AllPreparedRows()) {
    SCOPED_TRACE(name);
    g_preparedEntered.clear();
    QNB::SetPreparedBodies(false);
    const CPreparedRunResult tree = runner->Run(script);
    // Moved out to keep the tree walker's nodes while the list is filled anew by the second run;
    // leaving them in place would mix the two runs.
    const std::vector<CPreparedEnteredNode> treeEntered = std::move(g_preparedEntered);
    // A moved-from vector is valid, but its content is not specified, so it is emptied explicitly
    // before the next recording.
    g_preparedEntered.clear();
    QNB::SetPreparedBodies(true);
    const CPreparedRunResult prepared = runner->Run(script);
    // The outcome is compared here as well, because a foreign enter hook is installed now and both
    // forms must still give the same echo and the same error places under it.
    ExpectSamePreparedRun(tree, prepared);
    // Two empty lists would be equal, so a hook that is not called at all would pass the next
    // check unnoticed.
    EXPECT_FALSE(treeEntered.empty());
    // The lists are compared whole, so order and length count as well as the nodes. The text after
    // it is built only on failure and shows the first difference instead of both lists, which can
    // be long for the rows with loops and recursion.
    EXPECT_TRUE(treeEntered == g_preparedEntered)
        << PreparedEnteredDifference(treeEntered, g_preparedEntered);
  }
}

}  // namespace
