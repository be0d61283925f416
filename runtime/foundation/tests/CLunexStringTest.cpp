// CLunexStringTest.cpp - tests of the program's byte string.
#include "foundation/text/CLunexString.h"

#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <stdexcept>
#include <string>
#include <utility>

namespace {

using namespace std::string_literals;

// Passes its arguments on as a va_list, the form FormatV takes. The preset "old" shows that the
// previous content is replaced, also by a null format, which gives an empty text.
CLunexString FormatThrough(const char* format, ...) {
  va_list args;
  va_start(args, format);
  CLunexString text("old");
  text.FormatV(format, args);
  va_end(args);
  return text;
}

TEST(CLunexStringTest, NullTextsCountAsEmpty) {
  // A typed pointer rather than a bare nullptr, so that the overloads for const char* are the ones
  // called.
  const char* nothing = nullptr;
  EXPECT_TRUE(CLunexString(nothing).IsEmpty());

  CLunexString text("keep");
  // Assigning null leaves the text as it is, whereas constructing from null gives an empty one.
  text = nothing;
  EXPECT_EQ(text, "keep");
  text += nothing;
  EXPECT_EQ(text, "keep");
  EXPECT_EQ(text + nothing, "keep");
  EXPECT_EQ(nothing + text, "keep");
}

TEST(CLunexStringTest, ConstructionAndConcatenation) {
  // The explicit length keeps the zero byte and what follows, and comparison covers all three
  // bytes, so it differs from "a".
  CLunexString withNul("a\0b", 3);
  EXPECT_EQ(withNul.GetLength(), 3);
  EXPECT_EQ(withNul, "a\0b"s);
  EXPECT_NE(withNul, CLunexString("a"));

  CLunexString text;
  text = 'x';
  EXPECT_EQ(text, "x");
  char buffer[] = "buf";
  EXPECT_EQ(text + buffer, "xbuf");
  EXPECT_EQ('<' + text + '>', "<x>");
  EXPECT_EQ("pre" + text + CLunexString("post"), "prexpost");
  // Returns an extended copy; the text itself stays "x", as the next check shows.
  EXPECT_EQ(text.AppendCharCopy('y'), "xy");
  EXPECT_EQ(text, "x");
  text.PushBack('z');
  text.Reserve(100);
  EXPECT_EQ(text, "xz");
  EXPECT_GE(text.capacity(), 100u);
}

TEST(CLunexStringTest, ByteWiseOrderingAsMapKey) {
  // The map is walked in key order, so the joined values spell out how the keys were sorted. A key
  // that is the beginning of another comes first, and bytes behind a zero byte count.
  std::map<CLunexString, int> keys;
  keys["b"] = 2;
  keys["B"] = 1;
  keys[CLunexString("a\0z", 3)] = 0;
  keys["a"] = -1;
  std::string order;
  for (const auto& [key, value] : keys) order += std::to_string(value) + " ";
  EXPECT_EQ(order, "1 -1 0 2 ");  // "B" < "a" < "a\0z" < "b"
}

TEST(CLunexStringTest, CheckedAccessRaises) {
  // Reading, Erase and the one-argument Mid raise on a position outside the text. Mid accepts the
  // length itself as a start and gives "", so Mid(3) passes and Mid(4) raises.
  CLunexString text("abc");
  EXPECT_EQ(text.GetAt(2), 'c');
  EXPECT_EQ(*text.At(0), 'a');
  EXPECT_THROW(text.GetAt(3), std::out_of_range);
  EXPECT_THROW(text.GetAt(-1), std::out_of_range);
  EXPECT_THROW(text.At(3), std::out_of_range);
  EXPECT_THROW(std::as_const(text).At(-1), std::out_of_range);
  EXPECT_THROW(text.Erase(4), std::out_of_range);
  EXPECT_THROW(text.Erase(-1), std::out_of_range);
  EXPECT_THROW(text.Mid(4), std::out_of_range);
  EXPECT_THROW(text.Mid(-1), std::out_of_range);
  EXPECT_EQ(text.Mid(3), "");
  EXPECT_EQ(text.Mid(1), "bc");

  // SetAt differs from the reading methods: a position outside the text is ignored without an
  // exception.
  text.SetAt(3, 'x');
  text.SetAt(-1, 'x');
  EXPECT_EQ(text, "abc");
  text.SetAt(1, 'X');
  EXPECT_EQ(text, "aXc");
}

TEST(CLunexStringTest, Erase) {
  // A count of -1 erases to the end, and a count that is too large is cut there: from 4, a count
  // of 10 leaves "abcd". A position equal to the length is allowed and removes nothing.
  struct Case {
    int pos, count;
    const char* expected;
  } cases[] = {
      {1, 2, "adef"}, {2, -1, "ab"}, {4, 10, "abcd"}, {6, 3, "abcdef"}, {0, 0, "abcdef"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.pos << "," << c.count);
    CLunexString text("abcdef");
    text.Erase(c.pos, c.count);
    EXPECT_EQ(text, c.expected);
  }
}

TEST(CLunexStringTest, Find) {
  const CLunexString text("abc.abc5");
  // The results are computed while the table is built, and the loop only compares them. A negative
  // start counts as 0, and a null text is never found. FindFirstDigit stops at the dot at position
  // 3, before the '5' at 7.
  struct Case {
    const char* what;
    int result, expected;
  } cases[] = {
      {"Find('c')", text.Find('c'), 2},
      {"Find('c', 3)", text.Find('c', 3), 6},
      {"Find('c', -5)", text.Find('c', -5), 2},
      {"Find('c', 7)", text.Find('c', 7), -1},
      {"Find('z')", text.Find('z'), -1},
      {"Find(\"bc\")", text.Find("bc"), 1},
      {"Find(\"bc\", 2)", text.Find("bc", 2), 5},
      {"Find(\"bc5x\")", text.Find("bc5x"), -1},
      {"Find(null)", text.Find(static_cast<const char*>(nullptr)), -1},
      {"ReverseFind('a')", text.ReverseFind('a'), 4},
      {"ReverseFind('z')", text.ReverseFind('z'), -1},
      {"FindFirstDigit", text.FindFirstDigit(), 3},
      {"FindFirstDigit none", CLunexString("abc").FindFirstDigit(), -1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    EXPECT_EQ(c.result, c.expected);
  }
}

TEST(CLunexStringTest, ExtractionClips) {
  const CLunexString text("abcde");
  // Negative arguments do not mean the same everywhere: Left(-1) gives the whole text, Right(-1)
  // and Mid(-1, 2) give an empty one. Counts that are too large are cut at the end. With two
  // arguments Mid raises nothing here, unlike its one-argument form.
  struct Case {
    const char* what;
    CLunexString result;
    const char* expected;
  } cases[] = {
      {"Left(2)", text.Left(2), "ab"},      {"Left(0)", text.Left(0), ""},
      {"Left(-1)", text.Left(-1), "abcde"}, {"Left(9)", text.Left(9), "abcde"},
      {"Mid(1, 2)", text.Mid(1, 2), "bc"},  {"Mid(3, 99)", text.Mid(3, 99), "de"},
      {"Mid(5, 1)", text.Mid(5, 1), ""},    {"Mid(-1, 2)", text.Mid(-1, 2), ""},
      {"Mid(1, 0)", text.Mid(1, 0), ""},    {"Right(2)", text.Right(2), "de"},
      {"Right(9)", text.Right(9), "abcde"}, {"Right(-1)", text.Right(-1), ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    EXPECT_EQ(c.result, c.expected);
  }
  EXPECT_EQ(text, "abcde");
}

TEST(CLunexStringTest, ReplaceTextNeverRescans) {
  // The search goes on behind the inserted text. "aaaa" with "aa" by "a" has matches at 0 and 2
  // and gives "aa"; searching the result again would shrink it to "a", and "." by ".." would never
  // finish. An empty new text deletes the matches, while a null one changes nothing.
  struct Case {
    const char* text;
    const char* oldText;
    const char* newText;
    const char* expected;
    int count;
  } cases[] = {
      {"aaaa", "aa", "a", "aa", 2},    {"a.b.c", ".", "..", "a..b..c", 2},
      {"abab", "ab", "", "", 2},       {"xyz", "q", "r", "xyz", 0},
      {"abc", "", "x", "abc", 0},      {"abc", nullptr, "x", "abc", 0},
      {"abc", "b", nullptr, "abc", 0}, {"", "a", "b", "", 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    CLunexString text(c.text);
    EXPECT_EQ(text.Replace(c.oldText, c.newText), c.count);
    EXPECT_EQ(text, c.expected);
  }
}

TEST(CLunexStringTest, ReplaceTextTakenFromItself) {
  CLunexString text("ab-ab");
  // Both arguments point into the buffer that is being changed, so their content has to be secured
  // before the first replacement.
  EXPECT_EQ(text.Replace(text.c_str() + 3, text.c_str()), 2);
  EXPECT_EQ(text, "ab-ab-ab-ab");  // "ab" by "ab-ab", measured before the first change
}

TEST(CLunexStringTest, ReplaceCharacters) {
  CLunexString text("a,b,,c");
  EXPECT_EQ(text.Replace(',', ';'), 3);
  EXPECT_EQ(text, "a;b;;c");

  // Here a whole pattern is replaced by a single character, either everywhere or only at the first
  // match. The result is the number of replacements.
  struct Case {
    const char* text;
    const char* pattern;
    bool all;
    const char* expected;
    int count;
  } cases[] = {
      {"a--b--c", "--", true, "a-b-c", 2},
      {"a--b--c", "--", false, "a-b--c", 1},
      // Each search resumes one byte after the inserted character, not at it.
      {"aaaa", "aa", true, "aa", 2},
      {"abc", "x", true, "abc", 0},
      {"abc", "", true, "abc", 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.text << " all=" << c.all);
    CLunexString subject(c.text);
    // The replacement is the first character of the pattern, so "--" shrinks to "-". The empty
    // pattern has none, and 'z' takes its place; it must not turn up in the result.
    EXPECT_EQ(subject.Replace(CLunexString(c.pattern), c.pattern[0] ? c.pattern[0] : 'z', c.all), c.count);
    EXPECT_EQ(subject, c.expected);
  }
}

TEST(CLunexStringTest, ReplaceFirstNRAndDecodeAmp) {
  CLunexString text("a?b?");
  text.ReplaceFirst('?', "12");
  EXPECT_EQ(text, "a12b?");

  CLunexString row("%NR%. %NR%");
  row.ReplaceNR("7");
  // Only the first placeholder is filled. A null argument then leaves the second one standing.
  EXPECT_EQ(row, "7. %NR%");
  row.ReplaceNR(nullptr);
  EXPECT_EQ(row, "7. %NR%");

  // Decoding is a single pass: the "&" made from "&amp;amp;" is not joined with the "amp;" behind
  // it, so "&amp;" remains. Incomplete forms such as "&am;p" stay as they are.
  struct Case {
    const char* text;
    const char* expected;
  } amps[] = {
      {"&amp;amp;", "&amp;"},
      {"a &amp; b &amp;c", "a & b &c"},
      {"&am;p &", "&am;p &"},
  };
  for (const Case& c : amps) {
    SCOPED_TRACE(c.text);
    CLunexString subject(c.text);
    subject.DecodeAmp();
    EXPECT_EQ(subject, c.expected);
  }
}

TEST(CLunexStringTest, Trimming) {
  // Each row carries its call as a lambda, so that one table can cover all the overloads. A text
  // argument is removed as a whole and not as a set of characters: TrimLeft("ab") turns "abax"
  // into "ax". The argument-free form strips ASCII white space only, so the UTF-8 no-break space
  // stays.
  struct Case {
    const char* what;
    const char* text;
    std::function<void(CLunexString&)> trim;
    const char* expected;
  } cases[] = {
      {"Trim()", " \t\v\f a b\r\n", [](CLunexString& s) { s.Trim(); }, "a b"},
      {"Trim() keeps non-ASCII", "\xC2\xA0x\xC2\xA0", [](CLunexString& s) { s.Trim(); }, "\xC2\xA0x\xC2\xA0"},
      {"TrimLeft()", "  x  ", [](CLunexString& s) { s.TrimLeft(); }, "x  "},
      {"TrimRight()", "  x  ", [](CLunexString& s) { s.TrimRight(); }, "  x"},
      {"Trim('x')", "xxaxbxx", [](CLunexString& s) { s.Trim('x'); }, "axb"},
      {"TrimLeft('x') all", "xxx", [](CLunexString& s) { s.TrimLeft('x'); }, ""},
      {"TrimRight('x')", "axx", [](CLunexString& s) { s.TrimRight('x'); }, "a"},
      {"TrimLeft(\"ab\")", "ababx", [](CLunexString& s) { s.TrimLeft("ab"); }, "x"},
      {"TrimLeft(\"ab\") partial", "abax", [](CLunexString& s) { s.TrimLeft("ab"); }, "ax"},
      {"TrimLeft(\"\")", "abx", [](CLunexString& s) { s.TrimLeft(""); }, "abx"},
      {"TrimRight(\"ab\")", "xabab", [](CLunexString& s) { s.TrimRight("ab"); }, "x"},
      {"TrimRight(\"ab\") no match", "xaba", [](CLunexString& s) { s.TrimRight("ab"); }, "xaba"},
      {"TrimRight(\"\")", "x", [](CLunexString& s) { s.TrimRight(""); }, "x"},
      {"TrimRight(\"ab\") of \"\"", "", [](CLunexString& s) { s.TrimRight("ab"); }, ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    CLunexString text(c.text);
    c.trim(text);
    EXPECT_EQ(text, c.expected);
  }
}

TEST(CLunexStringTest, CountTrimming) {
  // The count is in units of what was asked for: single characters, or whole copies of a text, so
  // "ababx" loses four bytes but counts 2. The character '\0' stands for white space of any kind
  // here.
  struct Case {
    const char* what;
    const char* text;
    std::function<int(CLunexString&)> trim;
    int count;
    const char* expected;
  } cases[] = {
      {"CountTrimRight(0)", "x \t\n", [](CLunexString& s) { return s.CountTrimRight('\0'); }, 3, "x"},
      {"CountTrimLeft(0)", "\r\n x", [](CLunexString& s) { return s.CountTrimLeft('\0'); }, 3, "x"},
      {"CountTrimLeft('-')", "--x-", [](CLunexString& s) { return s.CountTrimLeft('-'); }, 2, "x-"},
      {"CountTrimRight('-') none", "x", [](CLunexString& s) { return s.CountTrimRight('-'); }, 0, "x"},
      {"CountTrimLeft(\"ab\")", "ababx", [](CLunexString& s) { return s.CountTrimLeft(CLunexString("ab")); },
       2, "x"},
      {"CountTrimRight(\"ab\")", "abxabab",
       [](CLunexString& s) { return s.CountTrimRight(CLunexString("ab")); }, 2, "abx"},
      {"CountTrimLeft(\"\")", "x", [](CLunexString& s) { return s.CountTrimLeft(CLunexString()); }, 0, "x"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    CLunexString text(c.text);
    EXPECT_EQ(c.trim(text), c.count);
    EXPECT_EQ(text, c.expected);
  }
}

TEST(CLunexStringTest, SplitAt) {
  // The result is true only if something follows the separator. "abc:" is split into "abc" and ""
  // yet gives false. If the separator is not found, left gets the whole text and right is not
  // touched. An empty separator gives false as well but does empty right. A last argument of -1
  // splits at the last separator instead of the first.
  struct Case {
    const char* text;
    std::function<bool(const CLunexString&, CLunexString&, CLunexString&)> split;
    bool result;
    const char* left;
    const char* right;
  } cases[] = {
      {"abc", [](auto& s, auto& l, auto& r) { return s.SplitAt(':', l, r); }, false, "abc", "unchanged"},
      {"abc:", [](auto& s, auto& l, auto& r) { return s.SplitAt(':', l, r); }, false, "abc", ""},
      {"a:b:c", [](auto& s, auto& l, auto& r) { return s.SplitAt(':', l, r); }, true, "a", "b:c"},
      {"a:b:c", [](auto& s, auto& l, auto& r) { return s.SplitAt(':', l, r, -1); }, true, "a:b", "c"},
      {"k = v = w", [](auto& s, auto& l, auto& r) { return s.SplitAt(" = ", l, r); }, true, "k", "v = w"},
      {"k =", [](auto& s, auto& l, auto& r) { return s.SplitAt(" = ", l, r); }, false, "k =", "unchanged"},
      {"k = ", [](auto& s, auto& l, auto& r) { return s.SplitAt(" = ", l, r); }, false, "k", ""},
      {"kv", [](auto& s, auto& l, auto& r) { return s.SplitAt("", l, r); }, false, "kv", ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    // Preset texts make an output that was never assigned distinguishable from one that was set to
    // empty.
    CLunexString left("unchanged");
    CLunexString right("unchanged");
    EXPECT_EQ(c.split(CLunexString(c.text), left, right), c.result);
    EXPECT_EQ(left, c.left);
    EXPECT_EQ(right, c.right);
  }
}

TEST(CLunexStringTest, SplitAtIntoItself) {
  CLunexString text("head.tail");
  CLunexString rest;
  // The source is also the left output here, and the right one further down. Both parts must be
  // taken from the source before either output is assigned.
  EXPECT_TRUE(text.SplitAt('.', text, rest));
  EXPECT_EQ(text, "head");
  EXPECT_EQ(rest, "tail");

  CLunexString path("a.b.c");
  CLunexString last;
  EXPECT_TRUE(path.SplitAt('.', last, path));
  EXPECT_EQ(last, "a");
  EXPECT_EQ(path, "b.c");
}

TEST(CLunexStringTest, CaseConversionIsAsciiUpToNul) {
  // The bytes behind the blank are two UTF-8 letters outside ASCII, and neither conversion may
  // touch them.
  CLunexString text("abc-XYZ \xC3\xA4\xC3\x84");
  EXPECT_EQ(text.MakeUpper(), "ABC-XYZ \xC3\xA4\xC3\x84");
  EXPECT_EQ(text.ToLower(), "abc-xyz \xC3\xA4\xC3\x84");

  CLunexString withNul("ab\0cd", 5);
  // The conversion changes the text in place and stops at the zero byte, so "cd" stays in lower
  // case.
  withNul.MakeUpper();
  EXPECT_EQ(withNul, "AB\0cd"s);
}

TEST(CLunexStringTest, CompareNoCase) {
  // Letters are compared in lower case, which decides the order against characters between the two
  // alphabets such as '['. A null text ranks below "a", and bytes outside ASCII are not folded.
  struct Case {
    const char* a;
    const char* b;
    int sign;
  } cases[] = {
      {"Abc", "aBC", 0},           {"abc", "ABD", -1}, {"b", "A", 1}, {"ab", "ABC", -1}, {"", "", 0},
      {"a", nullptr, 1},           {"[", "a", -1},  // '[' is below 'a' but above 'A'
      {"\xC3\xA4", "\xC3\x84", 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.a << " / " << (c.b ? c.b : "(null)"));
    int member = CLunexString(c.a).CompareNoCase(c.b);
    int free = CompareNoCase(c.a, c.b);
    // Reduces the result to -1, 0 or 1, since only its sign is checked and not its size. The
    // member and the free function must agree.
    EXPECT_EQ((member > 0) - (member < 0), c.sign);
    EXPECT_EQ((free > 0) - (free < 0), c.sign);
  }
  // The comparison ends at the zero byte, so the "x" behind it does not count.
  EXPECT_EQ(CLunexString("ab\0x", 4).CompareNoCase("AB"), 0);
}

TEST(CLunexStringTest, FormatArguments) {
  CLunexString text;
  EXPECT_EQ(text.Format("%d-%s-%.2f", 42, "x", 1.5), "42-x-1.50");
  // The arguments point into the text that receives the result, so formatting must be complete
  // before the old content is overwritten.
  EXPECT_EQ(text.Format("%s|%s", text.c_str(), text.c_str()), "42-x-1.50|42-x-1.50");
  // A formatted zero byte counts towards the length, so the length cannot come from a search for
  // the terminator.
  EXPECT_EQ(text.Format("%c", 0).GetLength(), 1);
  EXPECT_EQ(FormatThrough(nullptr), "");
  EXPECT_EQ(FormatThrough("%d/%s", 7, "x"), "7/x");
}

TEST(CLunexStringTest, FormatLongTextsCutAtLastTry) {
  // One byte of that buffer is taken by the terminator, which leaves 294,911 characters.
  constexpr int kLimit = 294911;  // the eighth try's buffer is 294,912 bytes
  // Lengths up to the limit come back whole, and the rows at 8191 and 8192 check two neighbouring
  // sizes. One character over the limit, like 300000, is cut to the limit without an error.
  struct Case {
    int length, expected;
  } cases[] = {
      {8191, 8191},     {8192, 8192},         {10000, 10000},   {24576, 24576},
      {kLimit, kLimit}, {kLimit + 1, kLimit}, {300000, kLimit},
  };
  std::string source(300000, ' ');
  // Running through the alphabet makes neighbouring bytes differ, so a shifted or repeated piece
  // would be noticed, not only a wrong length.
  for (size_t i = 0; i < source.size(); ++i) source[i] = static_cast<char>('a' + i % 26);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.length);
    CLunexString text;
    // The precision takes the length from an argument, so one source serves all rows. It must be
    // at least as long as the largest row, 300000.
    text.Format("%.*s", c.length, source.c_str());
    // Stops the test on a wrong length, before the contents are compared over that length.
    ASSERT_EQ(text.GetLength(), c.expected);
    EXPECT_EQ(text.compare(0, std::string::npos, source, 0, static_cast<size_t>(c.expected)), 0);
  }
}

TEST(CLunexStringTest, SharedEmptyString) {
  EXPECT_TRUE(EmptyLunexString().IsEmpty());
  // Compares addresses: each call must return the same object, not an equal copy.
  EXPECT_EQ(&EmptyLunexString(), &EmptyLunexString());
}

}  // namespace
