// FormatCheckTest.cpp - tests of the check that format texts from outside data pass before use.
#include "foundation/text/FormatCheck.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>

namespace {

using K = EFormatArgKind;

}  // namespace

// IsSafeFormat gets a format text and the argument kinds a caller would pass, and may agree only
// when the conversions match them in number, order and kind. So "%s=%s" passes with two texts,
// while "%s=%d" fails on its second conversion. Int and Long stay apart, because printf reads a
// vararg with the size its conversion names.
TEST(FormatCheckTest, AcceptsExactlyTheExpectedConversions) {
  const struct {
    const char* format;
    // The list does not own its kinds. Their arrays live as long as the cases table because the
    // rows are brace-initialized in place, so a row must not be copied to outlive it.
    std::initializer_list<EFormatArgKind> expected;
    bool safe;
  } cases[] = {
      // What callers pass: one number, one text, two texts (key and display).
      {"%.2f mm", {K::Double}, true},
      {"%-+ #012.3e", {K::Double}, true},
      {"%lf", {K::Double}, true},
      {"%G", {K::Double}, true},
      {"%d", {K::Int}, true},
      {"%hhx", {K::Int}, true},
      {"%08.3u", {K::Int}, true},
      {"%ld", {K::Long}, true},
      {"%s", {K::String}, true},
      {"%-20.5s|", {K::String}, true},
      {"%s=%s", {K::String, K::String}, true},
      {"%p", {K::Pointer}, true},
      {"%512d", {K::Int}, true},
      {"%.512f", {K::Double}, true},
      {"100%% of %d%%", {K::Int}, true},
      {"no directive", {}, true},
      {"only %%", {}, true},
      // Count or kind does not match what the caller passes.
      {"", {K::Int}, false},
      {"%d", {}, false},
      {"%d %d", {K::Int}, false},
      {"%s", {K::String, K::String}, false},
      {"%s=%d", {K::String, K::String}, false},
      {"%d", {K::Double}, false},
      {"%f", {K::Int}, false},
      {"%s", {K::Int}, false},
      {"%d", {K::Long}, false},
      {"%ld", {K::Int}, false},
      {"%p", {K::Int}, false},
      // Never allowed: writes, extra arguments, wrong argument sizes, wide texts, huge fields.
      {"%n", {K::Int}, false},
      {"%s%s%n", {K::String}, false},
      {"%*d", {K::Int}, false},
      {"%.*f", {K::Double}, false},
      {"%1$s", {K::String}, false},
      {"%lld", {K::Long}, false},
      {"%zd", {K::Int}, false},
      {"%jd", {K::Long}, false},
      {"%Lf", {K::Double}, false},
      {"%ls", {K::String}, false},
      {"%S", {K::String}, false},
      {"%C", {K::Int}, false},
      {"%c", {K::Int}, false},
      {"%m", {}, false},
      {"%'d", {K::Int}, false},
      {"%1000000f", {K::Double}, false},
      {"%.1000000f", {K::Double}, false},
      {"%513s", {K::String}, false},
      {"%99999999999999999999d", {K::Int}, false},
      {"%#d", {K::Int}, false},
      {"%0s", {K::String}, false},
      {"%.3p", {K::Pointer}, false},
      {"%5%", {}, false},
      {"%", {}, false},
      {"abc%", {}, false},
      {"%-", {K::Int}, false},
      {"%y", {}, false},
  };
  for (const auto& c : cases) {
    // Several formats come back with other kinds, "%d" for instance with Int, Double, Long and
    // nothing, so the trace adds the argument count to the text.
    SCOPED_TRACE(std::string("'") + c.format + "' with " + std::to_string(c.expected.size()) +
                 " argument(s)");
    // The limit for width and precision shows here: 512 passes in both places, while "%513s" is
    // refused.
    EXPECT_EQ(IsSafeFormat(c.format, c.expected), c.safe);
  }
  EXPECT_FALSE(IsSafeFormat(nullptr, {}));
}

// This search is more lenient than IsSafeFormat: it reports "%n" and "%lld", which the check above
// refuses. An incomplete "%" or a "%*d" counts as no conversion found.
TEST(FormatCheckTest, FindsTheFirstConversionAsWritten) {
  const struct {
    const char* format;
    bool found;
    char letter;
    const char* length;
    bool hasPrecision;
  } cases[] = {
      {"%.2f mm", true, 'f', "", true}, {"%% then %ld", true, 'd', "l", false},
      {"%hhu", true, 'u', "hh", false}, {"x %lld y", true, 'd', "ll", false},
      {"%Lg", true, 'g', "L", false},   {"%-8s%d", true, 's', "", false},
      {"%n", true, 'n', "", false},     {"no directive", false, 0, "", false},
      {"100%%", false, 0, "", false},   {"%", false, 0, "", false},
      {"%*d", false, 0, "", false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.format);
    SFormatConversion conversion;
    // The preset '?' proves that a failed search resets the letter, since the rows without a
    // conversion expect 0.
    conversion.letter = '?';
    EXPECT_EQ(FindFirstFormatConversion(c.format, conversion), c.found);
    EXPECT_EQ(conversion.letter, c.letter);
    EXPECT_STREQ(conversion.length, c.length);
    EXPECT_EQ(conversion.hasPrecision, c.hasPrecision);
  }
  SFormatConversion none;
  // A null text gives the same answer as a text without a conversion.
  EXPECT_FALSE(FindFirstFormatConversion(nullptr, none));
}
