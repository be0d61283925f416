// RegExpBindingsTest.cpp - the RegExp script class: its loops over matches, the kit's limits, and
// the string methods that hand a RegExp to a catalogue's functions or to the object itself.
#include "script/bindings/RegExpClass.h"

#include <gtest/gtest.h>

#include <string>

#include "script/tests/BuiltinsRunFixture.h"

namespace {

// These tests run short scripts and compare the text they echo with an expected string, so one
// assertion often covers several calls, with "|" between their results. A list helper written in
// the script language turns arrays into text, which keeps a null result apart from an array
// holding one empty element. Where a limit or an unsupported flag matters, the fixture's log is
// counted as well, since the script only sees an ordinary result.
class RegExpClassTest : public CBuiltinsRunFixture<testing::Test> {};

// The elements of an array (or "null") as one text.
constexpr const char* kListFunction =
    "function list(a) { if (a == null) return \"null\"; s = \"\"; "
    "for (i = 0; i < a.length(); i++) s += (i > 0 ? \",\" : \"\") + a[i]; return \"[\" + s + \"]\" }\n";

// Letters are case-sensitive, so "G" sets nothing, and characters that are no flag, such as the
// dashes in "x-s-m", are skipped without ending the scan.
TEST_F(RegExpClassTest, FlagLettersSetTheirBitsAnywhereInTheText) {
  const struct {
    const char* letters;
    uint32_t flags;
  } cases[] = {{"gi", QNB::Bind_RegExp::kFlagGlobal | QNB::Bind_RegExp::kFlagIgnoreCase},
               {"G", 0},
               {"x-s-m", QNB::Bind_RegExp::kFlagExtended | QNB::Bind_RegExp::kFlagSingleLine |
                             QNB::Bind_RegExp::kFlagMultiLine},
               {"r", QNB::Bind_RegExp::kFlagRightToLeft},
               {"", 0}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.letters);
    EXPECT_EQ(QNB::Bind_RegExp::FlagsOfLetters(c.letters), c.flags);
  }
}

// On "abc" the pattern x* matches empty at 0, 1, 2 and 3; four empty elements list as "[,,,]",
// hence the length 5. The replacements without the g flag still cover every match, which is why
// the function's positions give "0a1b2".
TEST_F(RegExpClassTest, EmptyMatchesAdvanceSoEveryLoopEnds) {
  // Each loop would repeat the empty match at 0 for ever if the next attempt started there. (A
  // literal with flags is kept in a variable: "/x/g.m" would read "g.m" as its flags.)
  EXPECT_EQ(
      Run(std::string(kListFunction) + "r = /x*/g; a = /a*/g; echo list(r._match(\"abc\")).length(), \"|\", "
                                       "r._replace(\"abc\", \"-\"), \"|\", "
                                       "list(r._split(\"abc\", -1)), \"|\", list(/x*/.exec(\"abc\")), \"|\", "
                                       "/(x*)/._replace(\"ab\", function(m, g, at, s) { return at }), \"|\", "
                                       "list(a._match(\"baa\"));"),
      "5|-a-b-c-|[,a,b,c,]|[]|0a1b2|[,aa,]");
  // The empty match at 0 leaves "lastIndex" 0, which must not restart the walk.
  EXPECT_EQ(Run("e = /x*/; n = 0; while (e.exec(\"abc\") != null && n < 10) n++; echo n, e.lastIndex;"),
            "40");
}

TEST_F(RegExpClassTest, ABacktrackingPatternStopsAtTheKitsLimitAsNoMatch) {
  // The nested quantifiers can divide thirty letters in exponentially many ways, and the final "!"
  // makes each of them fail, so the match runs into the limit.
  const std::string text = std::string(30, 'a') + "!";
  // Replace hands back its input, and split gives the whole text as one element: 31 characters
  // plus two brackets make 33.
  EXPECT_EQ(Run(std::string(kListFunction) + "r = /^(a+)+$/; t = \"" + text +
                "\"; echo r.test(t), \"|\", r._search(t), \"|\", list(r.exec(t)), \"|\", "
                "r._replace(t, \"x\") == t, \"|\", list(r._split(t, -1)).length();"),
            "0|-1|null|1|33");
  // Five calls, one log line each; the two counts are added because the wording differs between
  // matching and replacing.
  EXPECT_EQ(m_log.Count("[Regex: match stopped: ") + m_log.Count("[Regex: replace stopped: "), 5);
}

// In the second match the optional group takes no part, yet it is passed as empty text, so the
// position 3 and the input keep their places in the argument list.
TEST_F(RegExpClassTest, AFunctionReplacementGetsEveryGroupStartAndInput) {
  EXPECT_EQ(
      Run("function f(m, a, b, at, s) { return \"(\" + m + \";\" + a + \";\" + b + \";\" + at + \";\" + s + "
          "\")\" }\n"
          "echo /(\\d)(x)?/._replace(\"1x-2\", f);"),
      "(1x;1;x;0;1x-2)-(2;2;;3;1x-2)");
}

// Searching from the right would find the "b" at 3; the expected 1 shows the flag has no effect on
// matching. Two searches with the same object leave a single log line.
TEST_F(RegExpClassTest, RightToLeftIsKeptAndLoggedOncePerPattern) {
  EXPECT_EQ(Run("r = new RegExp(\"b\", \"r\"); echo r._search(\"abab\"), r._search(\"abab\");"), "11");
  EXPECT_EQ(m_log.Count("[ORBISK: RegExp: no right-to-left matching, \"b\" is matched left to right]"), 1);
}

TEST_F(RegExpClassTest, ALiteralWithFlagsTakesAMethodCall) {
  EXPECT_EQ(RunScript("#mode(ecma)\necho /b/i.test(\"aBc\"), \"|\", /b/.test(\"xyz\"), \"|\", "
                      "/(\\d+)/g.exec(\"ab12\").index;"),
            "1|0|2");
  // The same syntax has to work in a braced script that has no mode line.
  EXPECT_EQ(RunScript("{ echo /b/i.test(\"aBc\"), /b/g.test(\"aBc\") }"), "10");
}

// A script's own _split receives the pattern, the text and the limit, which is -1 when the call
// leaves it out.
TEST_F(RegExpClassTest, StringMethodsUseTheObjectUnlessTheScriptDefinesTheFunction) {
  const struct {
    const char* name;
    const char* script;
    const char* echo;
  } cases[] = {
      {"ecma without _split", "#mode(ecma)\n%LIST%a = \"a1b2\".split(/\\d/); echo list(a), a.length();",
       "[a,b,]3"},
      {"ecma with _split",
       "#mode(ecma)\nfunction _split(re, s, limit) { return [\"own\", s, limit] }\n"
       "a = \"a1b2\".split(/\\d/); echo a.join(\"|\");",
       "own|a1b2|-1"},
      {"native without _split", "{ %LIST%a = \"a1b2\".split(/\\d/); echo list(a) }", "[a,b,]"},
      {"native with _split",
       "{ function _split(re, s, limit) { return [\"own\", s, limit] }\n"
       "a = \"a1b2\".split(/\\d/); echo a.join(\"|\") }",
       "own|a1b2|-1"},
      {"ecma match, search, replace",
       "#mode(ecma)\n%LIST%echo list(\"a1b22\".match(/\\d+/g)), "
       "\"x9\".search(/\\d/), \"a1b2\".replace(/(\\d)/g, \"<$1>\");",
       "[1,22]1a<1>b<2>"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    std::string script = c.script;
    // The helper cannot simply be put in front, because the mode line or the opening brace has to
    // stay first; the placeholder, 6 characters long, marks where it goes.
    const size_t at = script.find("%LIST%");
    if (at != std::string::npos) script.replace(at, 6, kListFunction);
    EXPECT_EQ(RunScript(script), c.echo);
  }
}

}  // namespace
