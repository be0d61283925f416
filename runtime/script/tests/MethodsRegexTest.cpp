// MethodsRegexTest.cpp - the value methods that hand regular expressions to the script's own
// functions (match, search, split, replace), sort with a comparator, and the text methods
// checkUtf8, translate and transformChars, as scripts call them.
#include "script/engine/methods/ValueMethods.h"

#include <gtest/gtest.h>

#include <iterator>
#include <string>

#include "foundation/app/CRuntimeContext.h"
#include "script/tests/EvalTestRunner.h"

namespace {

struct CRegexMethodsCase {
  const char* name;
  const char* script;
  const char* echo;
};

void RunRegexMethodsCases(const char* prefix, const CRegexMethodsCase* begin, const CRegexMethodsCase* end) {
  ASSERT_GT(QNB::LinkValueMethods(), 0);
  QNB::CEvalTestRunner runner;
  for (const CRegexMethodsCase* c = begin; c != end; ++c) {
    SCOPED_TRACE(c->name);
    const auto result = runner.Run(std::string(prefix) + c->script);
    EXPECT_EQ(result.syntaxErrors, 0) << result.log;
    EXPECT_TRUE(result.ran) << result.log;
    EXPECT_EQ(result.echo, c->echo);
  }
}

// Stand-ins for the start-up script's functions: each shows the arguments it was given.
constexpr const char* kRegexHelpers =
    "#mode(ecma)\n"
    "function _match(re, s) { return \"M(\" + objecttype(re) + \",\" + s + \")\" }\n"
    "function _search(re, s) { return s.length() * 10 }\n"
    "function _split(re, s, limit) { return [objecttype(re), s, limit] }\n"
    "function _replace(re, s, r) { return \"R(\" + s + \",\" + r + \")\" }\n";

TEST(MethodsRegex, RegExpArgumentsGoToTheScriptFunctions) {
  const CRegexMethodsCase cases[] = {
      {"match passes the expression and this", "echo \"abc\".match(/b/)", "M(RegExp,abc)"},
      {"search passes the function's value on", "s = \"abcd\"; echo s.search(/c/)", "40"},
      {"split with a limit", "a = \"a1b\".split(/[0-9]/, 2); echo a.join(\"|\")", "RegExp|a1b|2"},
      {"split without a limit passes -1", "a = \"a1b\".split(/[0-9]/); echo a[2]", "-1"},
      {"replace with an expression", "echo \"a.b\".replace(/[.]/, \"-\")", "R(a.b,-)"},
      // Texts as patterns keep the plain rules while the script has its functions.
      {"split by a text", "a = \"a,b\".split(\",\"); echo a.length(), a[1]", "2b"},
      {"replace by a text", "echo \"a.b.c\".replace(\".\", \"-\")", "a-b-c"},
  };
  RunRegexMethodsCases(kRegexHelpers, std::begin(cases), std::end(cases));
}

TEST(MethodsRegex, SortWithAComparator) {
  const CRegexMethodsCase ecmaCases[] = {
      {"descending by a function value",
       "a = [3, 1, 2]; a.sort(function (x, y) { return y - x }); echo a.join()", "3,2,1"},
      // Numbers by value, where the default order would be by text (10, 100, 9).
      {"numeric order with magnitudes",
       "a = [10, 9, 100, 1, 55]; a.sort(function (x, y) { return x - y }); echo a.join()", "1,9,10,55,100"},
      {"already ordered with mixed magnitudes stays",
       "n = 0; a = [1, 5, 6]; a.sort(function (x, y) { n = n + 1; return x - y }); echo a.join(), \" \", n",
       "1,5,6 2"},
      {"a function variable",
       "f = function (x, y) { return x.length() - y.length() }; a = [\"ccc\", \"a\", \"bb\", \"dddd\"]; "
       "a.sort(f); echo a.join()",
       "a,bb,ccc,dddd"},
      {"a value that is no function is ignored", "a = [10, 9, 1]; a.sort(5); echo a.join()", "1,10,9"},
      {"sort gives the array",
       "a = [2, 1]; b = a.sort(function (x, y) { return x - y }); b.push(7); echo a.join()", "1,2,7"},
      {"an object that is no array is left",
       "o = {b: 2, a: 1}; o.sort(function (x, y) { return x - y }); echo o.b, o.a", "21"},
      // One call is built per sort and reused for every comparison: each comparison must see
      // its own arguments and no result of the one before, whatever the comparator does.
      {"a comparator that grows the array",
       "a = [3, 1, 2]; a.sort(function (x, y) { a[5] = 9; return x - y }); "
       "echo a.join(), \" \", a.length()",
       "1,2,3,9 6"},
      {"a comparator that shrinks the array",
       "a = [3, 1, 2]; a.sort(function (x, y) { a.pop(); return x - y }); "
       "echo a.join(), \" \", a.length()",
       "1,3 2"},
      {"a comparator that sorts another array",
       "b = [1, 2]; a = [3, 1, 2]; a.sort(function (x, y) { b.sort(function (p, q) { return q - p }); return "
       "x - y }); "
       "echo a.join(), \" \", b.join()",
       "1,2,3 2,1"},
      {"a comparator that re-sorts its own array",
       "n = 0; a = [3, 1, 2, 5]; a.sort(function (x, y) { n = n + 1; "
       "if (n == 1) a.sort(function (p, q) { return q - p }); return x - y }); echo a.join()",
       "1,2,3,5"},
      {"a comparator that throws, then another sort",
       "a = [3, 1, 2]; try { a.sort(function (x, y) { throw \"no\" }) } "
       "catch (e) { echo \"caught \", e, \" \" }; a.sort(function (x, y) { return x - y }); echo a.join()",
       "caught no 1,2,3"},
      // The sort reads elements by index; each comparison must see the array as it is now.
      {"a comparator that shifts and unshifts (the base moves)",
       "n = 0; a = [5, 3, 8, 1, 9, 2, 7]; a.sort(function (x, y) { n = n + 1; "
       "if (n == 3) { v = a.shift(); a.unshift(v + 10) } return x - y }); echo a.join()",
       "1,2,3,7,8,9,15"},
      {"a comparator that deletes and re-adds an element",
       "n = 0; a = [5, 3, 8, 1, 9, 2, 7]; a.sort(function (x, y) { n = n + 1; "
       "if (n == 9) { delete a[2]; a[2] = 4 } return x - y }); echo a.join()",
       "1,2,3,5,4,7,9"},
      {"a comparator that assigns an element",
       "n = 0; a = [5, 3, 8, 1, 9, 2, 7]; a.sort(function (x, y) { n = n + 1; "
       "if (n == 9) a[3] = 40; return x - y }); echo a.join()",
       "2,3,5,7,8,9,40"},
      {"a comparison without a result counts as equal",
       "a = [1, 3, 2, 4]; a.sort(function (x, y) { if (x > y) return -1 }); echo a.join()", "1,3,2,4"},
  };
  RunRegexMethodsCases("#mode(ecma)\n", std::begin(ecmaCases), std::end(ecmaCases));
}

CLunexString RegexTestTranslator(const CLunexString& key) {
  return key == "Door" ? CLunexString("Tuer") : key;
}

TEST(MethodsRegex, TextMethods) {
  CRuntimeContext::Instance().SetTranslator(&RegexTestTranslator);
  const CRegexMethodsCase cases[] = {
      // A Latin-1 byte becomes its two-byte form, in the variable itself.
      {"checkUtf8 repairs the variable",
       "s = \"\xE4x\"; r = s.checkUtf8(); echo s, \"|\", r, \"|\", s.length()", "\xC3\xA4x|\xC3\xA4x|3"},
      {"checkUtf8 turns a number into a string", "n = 12; n.checkUtf8(); echo typeof n", "string"},
      {"checkUtf8 keeps valid text",
       "s = \"gr\xC3\xB6\xC3\x9F"
       "e\"; s.checkUtf8(); echo s.lengthUtf8()",
       "5"},
      {"translate through the service", "s = \"Door\"; echo s.translate(), \"|\", \"Window\".translate()",
       "Tuer|Window"},
      {"transformChars escapes for a page", "echo \"<br>$\".transformChars()", "&lt;br&gt;&amp;#x24;"},
      {"transformChars leaves the variable", "s = \"a<b\"; t = s.transformChars(); echo s, \"|\", t",
       "a<b|a&amp;lt;b"},
  };
  RunRegexMethodsCases("#mode(ecma)\n", std::begin(cases), std::end(cases));
  CRuntimeContext::Instance().SetTranslator(nullptr);
}

}  // namespace
