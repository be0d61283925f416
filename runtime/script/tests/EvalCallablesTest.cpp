// EvalCallablesTest.cpp - tests of the callables: script functions, closures, recursion and
// argument binding in both modes, built-in registration and the argument check of value
// methods.
#include "script/engine/eval/Callables.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "script/engine/eval/ExecContext.h"
#include "script/tests/EvalTestRunner.h"

namespace {

using QNB::OBVal;

// Test built-ins: twice(x) = 2x; countargs(...) = the number of arguments; callwithone(f)
// calls the function value f from program code with the single argument "first".
class CCallablesTwice final : public OrbiskUserFn {
public:
  CCallablesTwice() : OrbiskUserFn("Twice", true, 1, true) {}
  void Run(QNBExecContext& context, TreeNode& callNode) override {
    OBVal value = TreeNode::EvalTake(callNode.GetChild(1), &context);
    value.Mul(OBVal(2));
    callNode.SetValue(value);
  }
};

class CCallablesCountArgs final : public OrbiskUserFn {
public:
  CCallablesCountArgs() : OrbiskUserFn("countargs", true, -1) {}
  void Run(QNBExecContext& context, TreeNode& callNode) override {
    for (TreeNode* child : callNode.GetChildren()) child->Evaluate(&context);
    callNode.SetValue(OBVal(callNode.GetChildCount()));
  }
};

class CCallablesCallWithOne final : public OrbiskUserFn {
public:
  CCallablesCallWithOne() : OrbiskUserFn("callwithone", true, 1) {}
  void Run(QNBExecContext& context, TreeNode& callNode) override {
    const OBVal function = TreeNode::EvalTake(callNode.GetChild(1), &context);
    const OBVal first("first");
    OBVal result;
    if (!QNBExecContext::CallFunctionValue(function, context, result, nullptr, &first))
      result = OBVal("no function");
    callNode.SetValue(result);
  }
};

const CCallablesTwice g_callablesTwice;
const CCallablesCountArgs g_callablesCountArgs;
const CCallablesCallWithOne g_callablesCallWithOne;

struct CCallableCase {
  const char* name;
  const char* script;
  const char* echo;
};

void RunCallableCases(const CCallableCase* begin, const CCallableCase* end) {
  QNB::CEvalTestRunner runner;
  for (const CCallableCase* c = begin; c != end; ++c) {
    SCOPED_TRACE(c->name);
    const auto result = runner.Run(c->script);
    EXPECT_EQ(result.syntaxErrors, 0);
    EXPECT_TRUE(result.ran) << result.log;
    EXPECT_EQ(result.echo, c->echo);
  }
}

TEST(EvalCallablesTest, FunctionsAndClosures) {
  const CCallableCase cases[] = {
      {"return value", "#mode(ecma)\nfunction add(a, b) { return a + b }\necho add(2, 3)", "5"},
      {"no return gives undefined", "#mode(ecma)\nfunction f() { x = 1 }\necho typeof f()", "undefined"},
      {"return ends the function", "#mode(ecma)\nfunction f() { return 1; echo \"no\" }\necho f()", "1"},
      {"locals do not leak",
       "#mode(ecma)\nfunction f() { var inner = 2; return inner }\nf(); echo typeof inner", "undefined"},
      {"functions change globals", "#mode(ecma)\ng = 1; function f() { g = 2 }\nf(); echo g", "2"},
      {"closure keeps the variables of its call",
       "#mode(ecma)\nfunction mk(n) { return function() { return n } }\na = mk(4); b = mk(9); echo a(), b()",
       "49"},
      {"closure changes its captured variable",
       "#mode(ecma)\nfunction counter() { var c = 0; return function() { c = c + 1; return c } }\n"
       "k = counter(); k(); k(); echo k()",
       "3"},
      {"closure of a closure still reaches both outer calls",
       "#mode(ecma)\nfunction mk() { var x = 1; return function() { var y = 2; return function() { return x "
       "+ y } } }\n"
       "g = mk(); f = g(); echo f()",
       "3"},
      {"a method sees the members of its object",
       "#mode(ecma)\no = {v: 5, m: function() { return v + 1 }}; echo o.m()", "6"},
      {"function value called through an expression",
       "#mode(ecma)\nf = function(x) { return x * 2 }; echo (f)(4)", "8"},
      {"arguments holds every passed argument and each missing parameter",
       "#mode(ecma)\nfunction f(a, b) { n = 0; for (k in arguments) n++; return n }\necho f(1, 2, 3), f(1), "
       "arguments",
       "32undefined"},
      {"arguments[i] reads the passed values",
       "#mode(ecma)\nfunction f(a) { return arguments[1] }\necho f(1, 7)", "7"},
      {"missing parameters are undefined in ECMA mode",
       "#mode(ecma)\nfunction f(a, b) { return typeof b }\necho f(1)", "undefined"},
      {"native functions are keyed by their argument count",
       "f(a) { return a + 1 }\nf(a, b) { return a + b }\n{ echo f(1), \" \", f(1, 5) }", "2 6"},
      {"native parameters without argument see the outer name",
       "{ b = \"outer\"; echo callwithone(function(a, b) { return a ~ b }) }", "first.outer"},
  };
  RunCallableCases(std::begin(cases), std::end(cases));
}

TEST(EvalCallablesTest, Recursion) {
  const CCallableCase cases[] = {
      {"fib native", "fib(n) { if (n < 2) return n\n return fib(n - 1) + fib(n - 2) }\n{ echo fib(20) }",
       "6765"},
      {"fib ecma",
       "#mode(ecma)\nfunction fib(n) { if (n < 2) return n; return fib(n - 1) + fib(n - 2) }\necho fib(20)",
       "6765"},
      {"recursion with locals",
       "#mode(ecma)\nfunction fact(n) { var r = 1; if (n > 1) { r = n * fact(n - 1) } return r }\necho "
       "fact(10)",
       "3628800"},
      {"errors thrown from deep frames leave the next calls fresh",
       "f(n) { if (n == 0) throw \"deep\"; return f(n - 1) + 1 }\n"
       "fib(n) { if (n < 2) return n\n return fib(n - 1) + fib(n - 2) }\n"
       "{ try { f(5) } catch (e) { echo e } echo \" \", fib(10), \" \"; try { f(3) } catch (e) { echo e } "
       "echo \" \", fib(11) }",
       "deep 55 deep 89"},
      {"mutual recursion",
       "#mode(ecma)\nfunction even(n) { if (n == 0) return 1; return odd(n - 1) }\n"
       "function odd(n) { if (n == 0) return 0; return even(n - 1) }\necho even(10), odd(7)",
       "11"},
  };
  RunCallableCases(std::begin(cases), std::end(cases));
}

// A call's activation table goes back to a pool and may come back to the next call with its
// parameter slots still in place; whatever the previous call left there must never show.
TEST(EvalCallablesTest, ActivationsReusedFromCallToCall) {
  const CCallableCase cases[] = {
      {"a local of one call is gone in the next",
       "f(a) { if (a > 0) { t = a } return t }\n{ echo f(1), f(0), f(2), f(0) }", "1020"},
      {"a parameter slot takes each call's object",
       "g(o) { return o.v }\n{ echo g({v: 1}), g({v: 2}), g({v: 3}) }", "123"},
      {"a parameter changed by the body starts fresh",
       "h(a) { a = a * 10; return a }\n{ s = 0; for (i = 1; i <= 3; i++) s = s + h(i); echo s }", "60"},
      {"fewer arguments than last time leave the parameter to the outer name",
       "{ b = \"outer\"; k = function(a, b) { return a ~ b }; echo k(\"x\", \"y\"), "
       "callwithone(function(a, b) { return a ~ b }), k(\"p\", \"q\") }",
       "x.yfirst.outerp.q"},
      {"locals at some depths of a recursion only",
       "{ d = function(n) { if (n % 2) { y = n } if (n > 0) { return d(n - 1) ~ y } return \"\" }; echo "
       "d(4) }",
       "1.0.3.0"},
      {"the same table for a function and a closure in turn",
       "p(a) { return a + 1 }\n{ c = 100; q = function(a) { return a + c }; s = 0; for (i = 0; i < 3; i++) "
       "s = s + p(i) + q(i); echo s }",
       "309"},
      {"a closure reads its caller's parameter beside its own",
       "f(a) { g = function(b) { return a + b * 10 }; return g(a + 1) }\n"
       "{ echo f(1), \" \", f(2), \" \", f(3) }",
       "21 32 43"},
      {"parameters changed at every depth of a recursion",
       "h(a, b) { if (a > 0) { b = b + a; return h(a - 1, b) + b } return b }\n"
       "{ echo h(3, 0), \" \", h(2, 5) }",
       "20 23"},
      {"each method call sees its own this",
       "{ p = {v: 1, m: function(a) { return this.v + a }};\n"
       "q = {v: 10, m: function(a) { return this.v * a }};\n"
       "echo p.m(1), \" \", q.m(2), \" \", p.m(2) }",
       "2 20 3"},
      {"a plain call after a method call gets a fresh this",
       "g(a) { return this.v }\n"
       "{ o = {v: 4, m: function(a) { return this.v + a }};\n"
       "echo o.m(1), \"|\", g(1), \"|\", o.m(2) }",
       "5|0|6"},
      {"a this kept by the script stays the caller's object",
       "{ keep = {}; o = {v: 1, m: function(a) { keep.a = this; return a }};\n"
       "r = {v: 2, m: function(a) { keep.b = this; return a }};\n"
       "o.m(1); r.m(2); o.v = 7; echo keep.a.v, keep.b.v }",
       "72"},
      {"a method calling itself on its object",
       "{ n = {v: 3, m: function(a) { if (a > 0) { return this.v + a + n.m(a - 1) } return this.v }};\n"
       "echo n.m(3) }",
       "18"},
  };
  RunCallableCases(std::begin(cases), std::end(cases));
}

// A native call's `var` locals join its parameters as slots its names are read from, and the
// pool takes the table back holding the parameters alone: no local may show before it is
// declared, in another call or at another depth, and every name must read as a table search
// would read it.
TEST(EvalCallablesTest, LocalsDeclaredInACall) {
  const CCallableCase cases[] = {
      {"a local shadowing a global of the same name",
       "f(a) { var n = a + 1; return n * 2 }\n{ n = 100; echo f(1), \" \", n, \" \", f(2) }", "4 100 6"},
      {"a parameter assigned between locals",
       "g(a) { var b = 2; a = a + b; var c = a * 10; return a ~ c }\n{ echo g(1), \" \", g(2) }",
       "3.30 4.40"},
      {"a closure reading a local that the function changes after making it",
       "mk(a) { var base = a * 10; var f = function(x) { return base + x }; base = base + 1; return f(3) }\n"
       "h() { var c = 1; var k = function() { return c * 2 }; c = 5; return k() }\n"
       "{ echo mk(2), \" \", mk(4), \" \", h() }",
       "24 44 10"},
      {"recursions with locals of the same names",
       "d(n) { var x = n * 2; var y; if (n > 0) { y = d(n - 1) } else { y = 0 } return x + y }\n"
       "e(n) { var x = n; if (n > 0) return x + d(n - 1) + e(n - 1); return x }\n"
       "{ echo d(3), \" \", e(3), \" \", d(2) }",
       "12 14 6"},
      {"a name assigned without var beside a local",
       "p(a) { res = typeof z; var w = a; z = w + 1; return res ~ z }\n{ echo p(1), \" \", p(2) }",
       "undefined.2 undefined.3"},
      {"a local read before its declaration in each call",
       "q(a) { res = b; var b = a; return res }\n{ b = \"g\"; echo q(1), q(2), q(3), \" \", b }", "000 g"},
      {"declarations repeated in a loop and one naming a parameter",
       "loops(a) { var s = 0; for (var i = 0; i < 3; i++) { var t = i; s = s + t } var a = a + 100; return s "
       "~ "
       "a }\n{ echo loops(1), \" \", loops(2) }",
       "3.101 3.102"},
      {"more locals than an activation keeps",
       "big(a) { var b1 = 1; var b2 = 2; var b3 = 3; var b4 = 4; var b5 = 5; var b6 = 6; var b7 = 7; var b8 "
       "= 8; "
       "var b9 = 9; return a + b1 + b2 + b3 + b4 + b5 + b6 + b7 + b8 + b9 }\n"
       "{ echo big(0), \" \", big(1), \" \", big(2) }",
       "45 46 47"},
      {"a local holding a function",
       "w(a) { var twice = function(x) { return x * 2 }; return twice(a) }\n{ echo w(1), w(2), w(3) }",
       "246"},
      {"a name stored before its declaration, a local declared twice, a local after a recursion",
       "f(a) { z = a; var z = z + 1; return z }\n"
       "g(a) { var x = 1; var x = x + a; var y; return x ~ typeof y }\n"
       "h(n) { var a; var b; if (n < 2) { b = typeof a; return b } a = h(n - 1); var c = a; return c ~ n }\n"
       "{ z = 5; echo f(1), \" \", z, \" \", f(7), \" \", z, \" \", g(1), \" \", g(2), \" \", h(3) }",
       "2 5 8 5 2.number 3.number number.2.3"},
      {"fewer arguments than parameters beside a local",
       "{ b = \"outer\"; k = function(a, b) { var c = \"c\"; return a ~ b ~ c }; echo k(\"x\", \"y\"), \" "
       "\", "
       "callwithone(function(a, b) { var c = \"c\"; return a ~ b ~ c }), \" \", k(\"p\", \"q\") }",
       "x.y.c first.outer.c p.q.c"},
  };
  RunCallableCases(std::begin(cases), std::end(cases));
}

// A call holds the slots of its body's leading constant declarations from its start, and its
// activation goes back to the pool holding them: an initialiser that reads a name, a
// declaration of a parameter, a name declared twice, the names of the scope a closure was
// defined in, a method's this and a recursion must each read as a table that gains the local at
// its declaration reads (a text run adding a local beside them: the case
// locals_text_run_native of the orbisk runner).
TEST(EvalCallablesTest, LeadingDeclarationsKeptWithTheActivation) {
  const CCallableCase cases[] = {
      {"recursions and a parameter or a name declared again",
       "fib(n) { var a; var b; if (n < 2) return n; a = fib(n - 1); b = fib(n - 2); return a + b }\n"
       "again(a) { var a; return typeof a }\n"
       "pair(a, b) { var b; var c = 3; return a ~ typeof b ~ c }\n"
       "redo(a) { var d = 1, e = 2; var d = d + a; return d * 10 + e }\n"
       "{ echo fib(15), \" \", again(1), again(2), \" \", pair(1, 2), \" \", pair(3, 4), \" \", redo(1), "
       "\" \", redo(2), \" \", fib(10) }",
       "610 numbernumber 1.number.3 3.number.3 22 32 55"},
      {"closures beside the names of the scope they were defined in",
       "{ x = \"g\"; t = \"tg\";\n"
       "s = function(a) { var x = x; return x ~ a };\n"
       "p = function(n) { var t = 1; var u = 2; return t + u + n };\n"
       "q = function(n) { return t ~ typeof u ~ n };\n"
       "r = function(n) { var y = t; var t = n; return y ~ t };\n"
       "w = function(n) { var t; var v = 3; if (n > 0) { return w(n - 1) ~ t ~ v } return typeof t ~ v };\n"
       "echo s(1), s(2), \" \", p(1), q(1), p(2), q(2), \" \", r(1), r(2), \" \", w(2), \" \", t }",
       "g.1g.2 4tg.undefined.15tg.undefined.2 tg.1tg.2 number.3.0.3.0.3 tg"},
      {"closures capturing a leading local, a method, fewer arguments",
       "mk(n) { var c = 0; c = c + n; return function() { return c } }\n"
       "{ k1 = mk(4); k2 = mk(7); echo k1(), k2(), \" \";\n"
       "o = {v: 5, m: function(a) { var r = 0; r = this.v + a; return r }}; echo o.m(1), o.m(2), \" \";\n"
       "b = \"outer\"; k = function(a, b) { var c = \"c\"; var d; return a ~ b ~ c ~ typeof d };\n"
       "echo k(\"x\", \"y\"), \" \", callwithone(function(a, b) { var c = \"c\"; var d; return a ~ b ~ c ~ "
       "typeof d }), \" \", k(\"p\", \"q\") }",
       "47 67 x.y.c.number first.outer.c.number p.q.c.number"},
  };
  RunCallableCases(std::begin(cases), std::end(cases));
}

// A declaration's initialiser is read as the right side of an assignment is: a constant or a
// name where it stands, anything else evaluated afresh. Neither the constant in the tree, nor a
// value made by an earlier call may show in the next call (the locals a text run inside a call
// makes or changes: the case locals_text_run_native of the orbisk runner).
TEST(EvalCallablesTest, DeclarationsStartEachCallAfresh) {
  const CCallableCase cases[] = {
      {"a text constant appended to and an object literal changed, call after call",
       "f(a) { var s = \"x\"; s = s + \"y\"; var o = {n: 0}; o.n = o.n + a; var u; if (a == 1) { u = 5 } "
       "return s ~ o.n ~ u }\n{ echo f(1), \" \", f(2), \" \", f(1) }",
       "xy.1.5 xy.2.0 xy.1.5"},
      {"a local initialised from a parameter and from another local",
       "g(a) { var b = a; var c = b; b = b * 10; a = 0; return a ~ b ~ c }\n{ echo g(1), \" \", g(2) }",
       "0.10.1 0.20.2"},
      {"the locals of one function gone from the table the next call gets, a method call between",
       "p(a) { var x = a * 2; var y = x; return y }\nq(a) { return typeof x ~ typeof y ~ a }\n"
       "{ o = {v: 10, m: function(a) { var z = this.v + a; return z }}; "
       "echo p(1), q(1), o.m(1), p(2), o.m(2), q(2), p(3) }",
       "2undefined.undefined.111412undefined.undefined.26"},
      {"a nested function reading an outer local",
       "o(a) { var m = a * 2; var n = function(k) { var m2 = m + k; return m2 }; return n(1) + n(2) }\n"
       "{ echo o(1), \" \", o(5) }",
       "7 23"},
      {"more and fewer arguments than parameters, arguments not tied to the parameters",
       "#mode(ecma)\nfunction f(a) { var s = \"p\"; s = s + a; var o = {n: 0}; o.n = o.n + 1; a = 9; "
       "return s + o.n + arguments[0] + arguments.length; }\n"
       "function g(a) { var t = typeof q; var q = 1; return t + q; }\n"
       "var q = \"global\";\necho f(1), \" \", f(2, 3), \" \", g(), \" \", q;",
       "p1111 p2122 string1 global"},
  };
  RunCallableCases(std::begin(cases), std::end(cases));
}

// A number stored into a name, and a counter stepped by ++, go straight into the slot the
// name's node kept from its last lookup while that slot is still the scope's own: a slot that
// stops being the name's (a declaration making a local of the same name, a new activation; a
// text run doing so is the case locals_text_run_native of the orbisk runner), a const, a
// counter overflowing into a double and a closure changing the local between two stores must
// each give what the full lookup gives.
TEST(EvalCallablesTest, StoresIntoKeptSlots) {
  const CCallableCase cases[] = {
      {"a name stored in a loop before and after a declaration of it",
       "f() { var out = 0; for (var k = 0; k < 4; k++) { u = k; if (k == 1) { var u = 10 }"
       " out = out * 10 + u } return out }\n{ u = 7; echo f(), \" \", u }",
       "1023 7"},
      {"a counter whose old value is used, overflowing into a double",
       "g(n) { var s = \"\"; var i = 2147483646; for (var k = 0; k < n; k++) {"
       " var x = i++; s = s ~ x ~ \":\" } return s ~ i }\n{ echo g(3) }",
       "2147483646.:.2147483647.:.2147483648.:.2147483649"},
      {"a local changed by a closure between the loop's stores",
       "h() { var c = 0; var inc = function() { c = c + 10; return c }; var r = 0;"
       " for (var k = 0; k < 3; k++) { r = r + inc(); c = c + 1 } return r ~ c }\n{ echo h() }",
       "63.33"},
      {"numbers stored over a text, a parameter and a function",
       "t(a) { var v = \"x\"; for (var i = 0; i < 3; i++) { v = i; a = a * 2 }"
       " var fn = function() { return 1 }; fn = 5; return v ~ a ~ fn }\n{ echo t(1), \" \", t(3) }",
       "2.8.5 2.24.5"},
      {"a const assigned in a loop",
       "k() { const c = 1; for (var i = 0; i < 3; i++) { c = i } return c }\n{ echo k() }", "1"},
      {"a parameter as the counter and a global stored from the loop",
       "#mode(ecma)\nfunction f(n) { var s = 0; for (n = n; n < 5; n++) { s = s * 10 + n; g = n }"
       " return s * 100 + n * 10 + g; }\nvar g = 0;\necho f(2), \" \", g, \" \", f(4, 9);",
       "23454 4 454"},
  };
  RunCallableCases(std::begin(cases), std::end(cases));
}

// Returned values and arguments are moved on from where their expressions left them, and a
// call's activation comes back from the pool with its slots in place: neither may leave a
// value behind or take one from another depth.
TEST(EvalCallablesTest, ValuesPassedThroughCalls) {
  const CCallableCase cases[] = {
      {"a call returning its own call node's value",
       "h(n) { if (n < 1) return 7; return h(n - 1) }\nw(n) { if (n < 1) return \"e\"; return w(n - 1) ~ n "
       "}\n"
       "{ echo h(4), \" \", w(3), \" \", w(2) }",
       "7 e.1.2.3 e.1.2"},
      {"texts built for the arguments of each call",
       "k(a, b) { return b ~ a }\n{ s = \"\"; for (i = 0; i < 3; i++) s = k(s, i ~ \"x\"); echo s }",
       "2.x.1.x.0.x"},
      {"a parameter named like a name of the caller",
       "f(n) { return n + 1 }\n{ n = 100; echo f(1), \" \", n, \" \", f(n), \" \", f(f(n)) }",
       "2 100 101 102"},
      {"closures that hold the activation of a call binding only its parameters",
       "mk(n) { return function(a) { return n + a } }\n{ p = mk(1); q = mk(20); echo p(2), \" \", q(3), \" "
       "\", p(4) }",
       "3 23 5"},
      {"closures made at every depth of a recursion",
       "mk(n) { if (n == 0) return function(a) { return a }; g = mk(n - 1); return function(a) { return n + "
       "g(a) } }\n{ h = mk(3); m = mk(1); echo h(10), \" \", m(5), \" \", h(0) }",
       "16 6 6"},
  };
  RunCallableCases(std::begin(cases), std::end(cases));
}

// A script error at the bottom of a recursion ends the run through every activation in
// between; the next run of the same function starts from fresh tables.
TEST(EvalCallablesTest, ErrorThroughARecursion) {
  QNB::CEvalTestRunner runner;
  const char* const failing =
      "f(n) { if (n == 0) return missing(n); return f(n - 1) + n }\n{ echo f(1) + f(4) }";
  const auto failed = runner.Run(failing);
  EXPECT_FALSE(failed.ran);
  EXPECT_EQ(failed.lastError, QNB::kLastErrorScript);
  EXPECT_NE(failed.log.find("unknown function: missing:1"), std::string::npos) << failed.log;
  const auto next = runner.Run("f(n) { if (n == 0) return 0; return f(n - 1) + n }\n{ echo f(1) + f(4) }");
  EXPECT_TRUE(next.ran) << next.log;
  EXPECT_EQ(next.echo, "11");
}

// In the ECMA modes a call binds its arguments into an arguments array of its own: an argument
// whose evaluation ends the run with a script error leaves none of it behind (the sanitizers'
// leak check of the test program sees any), fresh or taken from the pool, and the next run
// calls as before.
TEST(EvalCallablesTest, AnArgumentEndingTheRunLeavesNoArgumentsArray) {
  QNB::CEvalTestRunner runner;
  const char* const scripts[] = {
      "#mode(ecma)\nfunction f(a, b) { return a; }\necho f(1, nothere(2));",
      "#mode(ecma)\nfunction g(a) { return a; }\nfunction f(a, b) { return a; }\n"
      "function t() { g(1, 2); return f(1, nothere(2)); }\necho t();",
  };
  for (const char* script : scripts) {
    SCOPED_TRACE(script);
    const auto failed = runner.Run(script);
    EXPECT_FALSE(failed.ran);
    EXPECT_EQ(failed.lastError, QNB::kLastErrorScript);
    EXPECT_NE(failed.log.find("unknown function: nothere"), std::string::npos) << failed.log;
  }
  const auto next =
      runner.Run("#mode(ecma)\nfunction f(a, b) { return arguments.length + a; }\necho f(1, 2);");
  EXPECT_TRUE(next.ran) << next.log;
  EXPECT_EQ(next.echo, "3");
}

// A call reached again (in a loop, at another depth of a recursion, in the next call) finds
// its callee anew: redefined in the global table, shadowed by a local of the calling
// activation, or a this that appears in the activation.
TEST(EvalCallablesTest, CallsFindTheCurrentCallee) {
  const CCallableCase cases[] = {
      {"a global function redefined between two calls of one node",
       "m(a) { return \"global\" }\ng(a) { return m(a) }\n"
       "{ echo g(1), \" \"; m = function(a) { return \"new\" }; echo g(1), \" \", g(2) }",
       "global new new"},
      {"a local declared in the loop of a call shadows the global from then on",
       "f(a) { return a + 1 }\n"
       "h(k, s, i) { for (i = 0; i < 3; i++) { s = s * 100 + f(i); if (k == 1) { var f = function(a) { "
       "return a * 10 } } } return s }\n"
       "{ echo h(0, 0, 0), \" \", h(0, 0, 0), \" \", h(1, 0, 0), \" \", h(0, 0, 0) }",
       "10203 10203 11020 10203"},
      {"a local at one depth of a recursion only",
       "f(a) { return 1 }\n"
       "r(n) { if (n == 2) { var f = function(a) { return 100 } } if (n == 0) return f(n); return f(n) + r(n "
       "- 1) "
       "}\n{ echo r(3), \" \", r(3) }",
       "103 103"},
      {"a this made by the body between two implicit calls",
       "m(a) { return \"global\" }\nt(a) { r = m(a); this.m = 5; return r ~ m(a) }\n"
       "u(a) { if (a) { this.m = function(b) { return \"own\" } } return m(a) }\n"
       "{ echo t(1), \" \", t(2), \" \", u(0), \" \", u(0), \" \", u(1), \" \", u(0) }",
       "global.global global.global global global global global"},
  };
  RunCallableCases(std::begin(cases), std::end(cases));
}

TEST(EvalCallablesTest, BuiltinsBoundAtParseTime) {
  const CCallableCase cases[] = {
      {"lower-cased registration", "#mode(ecma)\necho twice(21)", "42"},
      {"any argument count", "#mode(ecma)\necho countargs(), countargs(1, 2, 3)", "03"},
      {"native mode", "{ echo twice(2) + twice(3) }", "10"},
  };
  RunCallableCases(std::begin(cases), std::end(cases));
}

TEST(EvalCallablesTest, RegistrationLists) {
  const auto& functions = GetUserFunctionList();
  const auto findFunction = [&](const char* name) {
    return std::find_if(functions.begin(), functions.end(),
                        [&](OrbiskUserFn* f) { return f->GetName() == name; });
  };
  // Registered at static initialisation, lower-cased on request.
  ASSERT_NE(findFunction("twice"), functions.end());
  EXPECT_EQ((*findFunction("twice"))->GetArgCount(), 1);
  EXPECT_EQ(findFunction("Twice"), functions.end());
  {
    class CLocalMethod final : public OrbiskValueFn {
    public:
      CLocalMethod() : OrbiskValueFn("localMethod", true, 0) {}
      bool Run(OBVal*, TreeNode&, TreeNode*, QNBExecContext&) override { return true; }
    } method;
    const auto& methods = GetValueFunctionList();
    EXPECT_NE(std::find(methods.begin(), methods.end(), &method), methods.end());
    EXPECT_EQ(findFunction("localMethod"), functions.end());
  }
  // The destructor took it off its list.
  const auto& methods = GetValueFunctionList();
  EXPECT_TRUE(std::none_of(methods.begin(), methods.end(),
                           [](OrbiskValueFn* m) { return m->GetName() == "localMethod"; }));
}

// Counts its runs and answers true.
class CCallablesCountingMethod final : public OrbiskValueFn {
public:
  explicit CCallablesCountingMethod(int argCount) : OrbiskValueFn("counting", true, argCount) {}
  bool Run(OBVal* thisValue, TreeNode& callNode, TreeNode* argumentList, QNBExecContext&) override {
    ++runs;
    seenThis = thisValue;
    seenArguments = argumentList;
    callNode.SetValue(OBVal(runs));
    return true;
  }
  int runs = 0;
  OBVal* seenThis = nullptr;
  TreeNode* seenArguments = nullptr;
};

TEST(EvalCallablesTest, CheckArgsAndRunChecksTheCount) {
  QNB::CEvalTestRunner runner;  // sets the modes and value constants
  QNBExecContext context(nullptr, "", nullptr, "check");
  // A call node: name, object, argument list with two values.
  TreeNode call;
  call.AddChild(new TreeNode());
  call.AddChild(new TreeNode());
  const OBVal one("one");
  const OBVal two("two");
  auto* arguments = new Node_ArgList(&one, &two);
  call.AddChild(arguments);
  OBVal self("self");

  const struct {
    int declared;
    bool runs;
  } cases[] = {{2, true}, {-1, true}, {1, false}, {3, false}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.declared);
    CCallablesCountingMethod method(c.declared);
    EXPECT_EQ(QNB::CheckArgsAndRun(call, method, &self, context), c.runs);
    EXPECT_EQ(method.runs, c.runs ? 1 : 0);
    if (c.runs) {
      EXPECT_EQ(method.seenThis, &self);
      EXPECT_EQ(method.seenArguments, arguments);
    }
  }
  // A call node without argument list counts as no arguments.
  TreeNode bare;
  CCallablesCountingMethod none(0);
  EXPECT_TRUE(QNB::CheckArgsAndRun(bare, none, nullptr, context));
  // The argument values were released after the run.
  EXPECT_EQ(arguments->GetChild(1)->GetValue().GetString(), "");
  EXPECT_EQ(arguments->GetChild(2)->GetValue().GetString(), "");
  for (TreeNode* child : call.GetChildren()) TreeNode::DeleteTree(child);
}

TEST(EvalCallablesTest, FunctionStoreKeys) {
  QNB::CEvalTestRunner runner;
  const int32_t key = QNB::InternKey("fn");
  QNBExecContext context(nullptr, "", nullptr, "keys");
  QNB::ScriptFn* plain = new QNB::ScriptFn(nullptr);
  const OBVal function(static_cast<QNB::IFunction*>(plain));
  const OBVal number(3);
  QNB::SetMode(QNB::kModeDefault);
  EXPECT_EQ(QNB::FunctionStoreKey(key, function), key);  // no definition: 0 parameters
  EXPECT_EQ(QNB::FunctionStoreKey(key, number), key);
  QNB::SetMode(QNB::kModeEcmaWord);
  EXPECT_EQ(QNB::FunctionStoreKey(key, function), key);
  QNB::SetMode(QNB::kModeDefault);
  // An any-count function sits 16 below its name in native mode.
  class CAnyCount final : public QNB::IFunction {
  public:
    CAnyCount* Clone() const override { return new CAnyCount; }
    int GetArgCount() const noexcept override { return -1; }
  };
  const OBVal any(static_cast<QNB::IFunction*>(new CAnyCount));
  EXPECT_EQ(QNB::FunctionStoreKey(key, any), key - 16);
}

}  // namespace
