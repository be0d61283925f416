// MethodsScriptTest.cpp - the value methods and global conversion functions as scripts call
// them: string, array and number methods with their edge cases, and the conversions.
#include "script/engine/methods/ValueMethods.h"

#include <gtest/gtest.h>

#include <iterator>

#include "script/engine/methods/GlobalConversions.h"
#include "script/engine/values/OBVal.h"
#include "script/tests/EvalTestRunner.h"

namespace {

// One row: the label shown when it fails, the script to run, and the exact text its echo must
// produce. The echo arguments come out with nothing between them, so an expected "25-1" is the
// three results 2, 5 and -1.
struct CMethodsCase {
  const char* name;
  const char* script;
  const char* echo;
};

// Runs the half-open range of rows through one runner, in order. The scripts share short names
// such as a, s and r, so each one assigns the variables it reads; keep that in a new row, so that
// no result hangs on the row before it.
void RunMethodsCases(const CMethodsCase* begin, const CMethodsCase* end) {
  // The methods and conversions must be linked before a script calls them. A failed ASSERT returns
  // from this helper, so no row runs against an engine that linked nothing.
  ASSERT_GT(QNB::LinkValueMethods(), 0);
  ASSERT_GT(QNB::LinkGlobalConversions(), 0);
  QNB::CEvalTestRunner runner;
  for (const CMethodsCase* c = begin; c != end; ++c) {
    SCOPED_TRACE(c->name);
    // The mode directive stands on a line of its own ahead of the script, so every row runs in
    // ecma mode. The std::string is needed because two character pointers cannot be added.
    const auto result = runner.Run(std::string("#mode(ecma)\n") + c->script);
    EXPECT_EQ(result.syntaxErrors, 0);
    // EXPECT rather than ASSERT lets the remaining rows run after a failure, and the log says why
    // a script stopped.
    EXPECT_TRUE(result.ran) << result.log;
    EXPECT_EQ(result.echo, c->echo);
  }
}

TEST(MethodsScript, StringMethods) {
  // The last row passes undefined, which is converted like any other value: join uses the text
  // "undefined", and the positions read it as 0. So lastIndexOf finds no "c" at or before 0,
  // substring(1, 0) is swapped to 0..1 and gives "a", and slice(2, 0) runs to the end because an
  // end of 0 means the end. In the utf8 row the literal is split before "e", since a hex escape
  // takes in every hex digit that follows it.
  const CMethodsCase cases[] = {
      {"charAt out of range", "s = \"abc\"; echo \"[\", s.charAt(5), \"]\", s.charAt(1)", "[]b"},
      {"charCodeAt", "s = \"abc\"; echo s.charCodeAt(1), \" \", s.charCodeAt(-1)", "98 NaN"},
      {"left and right clip", "s = \"abc\"; echo s.left(10), \"|\", s.right(-1), \"|\", s.right(2)",
       "abc||bc"},
      {"slice",
       "s = \"abcd\"; echo s.slice(1), \" \", s.slice(-2), \" \", s.slice(1, 0), \" [\", s.slice(3, 1), "
       "\"]\"",
       "bcd cd bcd []"},
      {"substring and substr",
       "s = \"abcd\"; echo s.substring(3, 1), \" \", s.substr(1, 2), \" \", s.substr(2, -1)", "bc bc b"},
      {"split keeps the empty last piece", "a = \"a,b,\".split(\",\"); echo a.length(), \":\", a.join(\"|\")",
       "3:a|b|"},
      {"split with a limit", "a = \"a,b,\".split(\",\", 1); echo a.length(), \":\", a.join(\"|\")", "1:a"},
      {"replace replaces every occurrence", "echo \"a.b.c\".replace(\".\", \"-\")", "a-b-c"},
      {"indexOf and lastIndexOf",
       "s = \"abcabc\"; echo s.indexOf(\"c\"), s.lastIndexOf(\"c\"), s.indexOf(\"x\")", "25-1"},
      {"case copies leave the variable", "s = \"aBc\"; u = s.toUpperCase(); echo u, s, s.toLowerCase()",
       "ABCaBcabc"},
      {"trimLeft changes the variable", "s = \"  abc\"; s.trimLeft(); echo \"[\", s, \"]\"", "[abc]"},
      {"utf8 by characters",
       "s = \"gr\xC3\xB6\xC3\x9F"
       "e\"; echo s.length(), \" \", s.lengthUtf8(), \" \", s.charAtUtf8(2)",
       "7 5 \xC3\xB6"},
      {"concat of texts", "echo \"ab\".concat(\"c\", 1)", "abc1"},
      {"a present argument is converted, undefined too: the default is for an absent one",
       "a = [1, 2]; s = \"abcabc\"; u = undefined; echo a.join(u), \" \", s.lastIndexOf(\"c\", u), \" \", "
       "s.substring(1, u), \" \", s.indexOf(\"c\", u), \" \", s.slice(2, u)",
       "1undefined2 -1 a 2 cabc"},
  };
  RunMethodsCases(std::begin(cases), std::end(cases));
}

TEST(MethodsScript, ArrayMethods) {
  // In the first row [1, 2] grows to 1,2,3,4, pop takes 4, shift takes 1, and unshift puts 7,8 in
  // front of 2,3. The default sort compares texts, so "10" stays before "9". Calling length with
  // an argument cuts the array: length(1) leaves one element, and the echo "11" is the length 1
  // followed by the element 1.
  const CMethodsCase cases[] = {
      {"push pop shift unshift",
       "a = [1, 2]; a.push(3, 4); x = a.pop(); y = a.shift(); a.unshift(7, 8); echo x, y, \":\", "
       "a.join(\",\")",
       "41:7,8,2,3"},
      {"default sort orders by text",
       "a = [3, 1, 2]; a.sort(); b = [10, 9]; b.sort(); echo a.join(), \" \", b.join()", "1,2,3 10,9"},
      {"descending input is reversed", "a = [3, 2, 1]; a.sort(); echo a.join()", "1,2,3"},
      {"indexOf compares by value", "a = [\"1\", 2]; echo a.indexOf(1), a.indexOf(2), a.indexOf(5)", "01-1"},
      {"splice",
       "a = [\"a\", \"b\", \"c\"]; r = a.splice(1, 1, \"x\", \"y\"); echo a.join(), \" \", r.join()",
       "a,x,y,c b"},
      {"slice of an array",
       "a = [1, 2, 3, 4]; echo a.slice(1).join(), \" \", a.slice(-2).join(), \" \", a.slice(3, 1).length()",
       "2,3,4 3,4 0"},
      {"concat flattens arrays", "a = [1].concat([2, 3], 4); echo a.join(), \" \", a.length()", "1,2,3,4 4"},
      {"reverse and reIndex", "a = [1, 2, 3]; a.reverse(); echo a.join()", "3,2,1"},
      {"length sets the length", "a = [1, 2, 3]; a.length(1); echo a.length(), a.join()", "11"},
      {"text form of an array with a hole", "a = [1, 2, 3]; a[1] = undefined; echo a.toString()", "1,,3"},
  };
  RunMethodsCases(std::begin(cases), std::end(cases));
}

// A comparison function that throws, sorts another array or grows the array being sorted:
// the sort ends with the error (a throw inside `try` is caught once the sort's pass is over,
// with the value thrown last), or sorts what it can reach, and every element stays. A
// comparison defined inside a function is a closure, called through the sort's own copy of it:
// it may drop the variable that held it, and a function it makes may outlive the sort and still
// reach the comparison's parameters and the names around the closure.
TEST(MethodsScript, SortWithAComparisonThatActs) {
  // Every element must survive whatever the comparison does. In the growing row the n == 0 test
  // makes the push happen once, so 5 elements become 6; the script asks whether the 0 is present,
  // not where it lands. In the row that outlives the sort, two elements need one comparison, so
  // keep holds one function; t is 7 by the time it is called, and p + t = 2 + 7 gives 9.
  const CMethodsCase cases[] = {
      {"the comparison throws",
       "a = [3, 1, 2]; try { a.sort(function (p, q) { throw \"stop\"; }); } catch (e) { echo e; } "
       "echo \" \", a.length",
       "stop 3"},
      {"the comparison sorts another array",
       "c = [3, 1, 2]; d = [9, 7, 8]; c.sort(function (p, q) { d.sort(function (u, v) { return u - v; }); "
       "return p - q; }); echo c.join(\",\"), \" \", d.join(\",\")",
       "1,2,3 7,8,9"},
      {"the comparison grows the array",
       "b = [5, 4, 3, 2, 1]; n = 0; b.sort(function (p, q) { if (n == 0) { b.push(0); } n = n + 1; "
       "return p - q; }); echo b.length, \" \", b.indexOf(0) >= 0",
       "6 1"},
      {"a closure comparison that throws",
       "r = 0; n = 0; function run() { var a = [3, 1, 2]; try { a.sort(function (p, q) { throw p; }); } "
       "catch (e) { r = e; } n = a.length; } run(); echo r, \" \", n",
       "1 3"},
      {"a closure comparison drops the variable that holds it",
       "r = 0; function run() { var k = function (p, q) { k = 0; return p - q; }; var a = [3, 1, 2]; "
       "a.sort(k); r = a.join(\",\"); return k; } echo run(), \" \", r",
       "0 1,2,3"},
      {"a function made in a closure comparison outlives the sort",
       "r = 0; f = 0; function run() { var t = 5; var keep = []; var a = [2, 1]; "
       "a.sort(function (p, q) { keep.push(function () { return p + t; }); return p - q; }); t = 7; "
       "r = a.join(\",\"); f = keep[0]; return keep.length; } echo run(), \" \", r, \" \", f()",
       "1 1,2 9"},
      {"a closure comparison counts in the scope it was made in",
       "r = 0; function run() { var n = 0; var a = [4, 3, 5, 1, 2]; a.sort(function (p, q) { n = n + 1; "
       "return p - q; }); r = a.join(\",\"); return n > 0; } echo run(), \" \", r",
       "1 1,2,3,4,5"},
  };
  RunMethodsCases(std::begin(cases), std::end(cases));
}

// What a comparison function answers is truncated to an integer whose sign orders the pair: a
// text is read as a number; a fraction, NaN or no result count as equal. The order, and where
// logged the sequence of pairs compared, are the ones the sort has always given.
TEST(MethodsScript, SortByWhatTheComparisonAnswers) {
  // The logged pairs pin the path of the sort, not just its outcome: the first row makes 14 calls,
  // starting 3-1, 1-5, 5-2. The last row throws at the third call, hence "at 52", yet n still
  // reaches 14 because the pass goes on. When all answers count as equal, four calls on neighbours
  // suffice and the order stays. In the fraction row 50 remains before 41, because 9 / 10
  // truncates to 0. An object as answer leaves the input exactly reversed.
  const CMethodsCase cases[] = {
      {"a text result is read as a number, in the same comparison sequence",
       "a = [3, 1, 5, 2, 4]; g = []; a.sort(function (p, q) { g.push(p, q); return (p - q).toString(); }); "
       "echo a.join(\",\"), \" \", g.join(\"\")",
       "1,2,3,4,5 3115522413534323532345451212"},
      {"a text with trailing characters is read loosely",
       "a = [3, 1, 5, 2, 4]; a.sort(function (p, q) { return p < q ? \" -7px\" : \"3.9\"; }); echo "
       "a.join(\",\")",
       "1,2,3,4,5"},
      {"a text whose number was read before returning it",
       "a = [3, 1, 5, 2, 4]; a.sort(function (p, q) { var t = (q - p).toString(); t - 0; return t; }); echo "
       "a.join(\",\")",
       "5,4,3,2,1"},
      {"a fraction counts as equal, in the same comparison sequence",
       "a = [30, 10, 50, 20, 41, 44]; g = []; a.sort(function (p, q) { g.push(p - q); return (p - q) / 10; "
       "}); echo a.join(\",\"), \" \", g.join(\",\")",
       "10,20,30,44,50,41 20,-40,30,-21,-3,-20,20,14,11,-10,20,-10,-10,-10,-9,-6,-9,-6"},
      {"a double beyond 32 bits keeps its sign",
       "a = [3, 1, 5, 2, 4]; a.sort(function (p, q) { return (p - q) * 1e12; }); echo a.join(\",\")",
       "1,2,3,4,5"},
      {"doubles and integers whose difference overflows",
       "a = [0.5, -0.25, 2.75, 1.5, 2147483647, -2147483648]; a.sort(function (p, q) { return p - q; }); "
       "echo a.join(\",\")",
       "-2147483648,0.5,-0.25,1.5,2.75,2147483647"},
      {"NaN counts as equal",
       "a = [3, 1, 5, 2, 4]; g = []; a.sort(function (p, q) { g.push(p, q); return 0 / 0; }); echo "
       "a.join(\",\"), \" \", g.join(\"\")",
       "3,1,5,2,4 31155224"},
      {"an object result",
       "a = [3, 1, 5, 2, 4]; a.sort(function (p, q) { return {v: p - q}; }); echo a.join(\",\")",
       "4,2,5,1,3"},
      {"no result counts as equal",
       "a = [3, 1, 5, 2, 4]; g = []; a.sort(function (p, q) { g.push(p, q); }); echo a.join(\",\"), \" \", "
       "g.join(\"\")",
       "3,1,5,2,4 31155224"},
      {"the third comparison throws",
       "a = [3, 1, 5, 2, 4]; n = 0; try { a.sort(function (p, q) { n = n + 1; if (n == 3) { throw \"at \" + "
       "p + q; } return p - q; }); } catch (e) { echo e; } echo \" \", n, \" \", a.join(\",\")",
       "at 52 14 4,2,3,1,5"},
  };
  RunMethodsCases(std::begin(cases), std::end(cases));
}

TEST(MethodsScript, NumberMethods) {
  // A negative number in a radix is a minus sign and the digits of its magnitude, so -255 gives
  // "-ff" and not a two's complement pattern. toFixed pads as well as rounds: 2.5 with two places
  // is "2.50".
  const CMethodsCase cases[] = {
      {"roman", "n = 1999; echo n.toString(\"roman\")", "MCMXCIX"},
      {"radix 16", "n = 255; m = -255; echo n.toString(16), \" \", m.toString(16)", "ff -ff"},
      {"toFixed", "n = 2.5; echo n.toFixed(2)", "2.50"},
      {"MAX_VALUE prints as the documented limit", "echo Number.prototype.MAX_VALUE", "1.7e+308"},
  };
  RunMethodsCases(std::begin(cases), std::end(cases));
}

TEST(MethodsScript, StoreMethods) {
  // toStorage answers 1 or 0, and the scripts echo that answer with what they read back. In the
  // deep row x is written first so that an untouched node can be told from a missing one: "015" is
  // the refusal 0, a successful read 1, and the old v, 5. The loop wraps o from the inside out,
  // one level a turn.
  const CMethodsCase cases[] = {
      {"object through the store",
       "o = {name: \"P1\", list: [\"a\", \"b\"]}; ok = o.toStorage(\"TMPTEST.M\"); b = {}; "
       "b.fromStorage(\"TMPTEST.M\"); "
       "echo ok, b.name, b.list.join(\",\")",
       "1P1a,b"},
      {"ROOT is refused", "o = {a: 1}; echo o.toStorage(\"ROOT\")", "0"},
      // Deeper than fromStorage reads back: refused, and the node written before stays even
      // when the call asks to replace it.
      {"a value nested 250 deep is refused",
       "x = {v: 5}; x.toStorage(\"TMPTEST.D\"); o = 1; for (i = 0; i < 250; i++) { o = {a: o}; } "
       "ok = o.toStorage(\"TMPTEST.D\", false); b = {}; r = b.fromStorage(\"TMPTEST.D\"); echo ok, r, b.v",
       "015"},
  };
  RunMethodsCases(std::begin(cases), std::end(cases));
}

TEST(MethodsScript, GlobalConversions) {
  // isFinite(1 / 0) gives 1 because dividing two integers by zero yields NaN rather than infinity,
  // and NaN counts as finite here. Number reads the leading part of a text, so "12px" is 12 and
  // "1,5" stops at the comma, but an empty text is NaN. Boolean looks at whether a text is empty,
  // so "0" is true. parseInt cuts towards zero, -3.7 to -3, and a radix of 1 gives 0.
  const CMethodsCase cases[] = {
      // Booleans are the integers 0 and 1 outside full-ecma mode.
      {"Boolean", "echo Boolean(NaN), Boolean(\"0\"), Boolean(\"\"), Boolean()", "1100"},
      {"Number and String without argument", "echo Number(), \"[\", String(), \"]\", String(1, 2, 3)",
       "0[]123"},
      {"Number of texts",
       "echo Number(\"12px\"), \" \", Number(\"\"), \" \", Number(\"0x1F\"), \" \", Number(\"1,5\")",
       "12 NaN 31 1"},
      {"parseInt",
       "echo parseInt(\"0x10\"), \" \", parseInt(\"10\", 2), \" \", parseInt(\"XIV\", \"roman\"), \" \", "
       "parseInt(\"12\", 1)",
       "16 2 14 0"},
      {"parseInt truncates", "echo parseInt(\"12.9\"), \" \", parseInt(-3.7), \" \", parseInt(\"1e10\")",
       "12 -3 -2147483648"},
      {"isNaN and isFinite",
       "echo isNaN(\"12  \"), isNaN(undefined), isNaN(null), isFinite(NaN), isFinite(1 / 0)", "01011"},
      {"decodeURIComponent",
       "echo decodeURIComponent(\"%2F\"), decodeURI(\"%2F\"), encodeURIComponent(\"a b\")", "//a%20b"},
  };
  RunMethodsCases(std::begin(cases), std::end(cases));
}

}  // namespace
