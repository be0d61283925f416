// QNTextReplacerTest.cpp - tests of the placeholder expander: marker pairs, the single-delimiter loop
// and the limits that stop self-referring values.
#include "foundation/text/QNTextReplacer.h"

#include <gtest/gtest.h>

#include <map>
#include <string>
#include <unordered_map>

namespace {

// Answers from a table; names not in the table are refused.
class CTableReplacer : public QNTextReplacer {
public:
  using QNTextReplacer::QNTextReplacer;

  bool GetReplacement(const CLunexString& name, CLunexString& value, void* context) override {
    ++m_calls;
    m_lastContext = context;
    auto found = m_values.find(name);
    if (found == m_values.end()) return false;
    value = found->second;
    return true;
  }

  std::unordered_map<std::string, std::string> m_values;  // hashed: the budget test looks up millions
  int m_calls = 0;
  void* m_lastContext = nullptr;
};

// n0 -> "$n1$", n1 -> "$n2$", ..., the last one -> "end".
void AddChain(CTableReplacer& replacer, int links) {
  for (int i = 0; i + 1 < links; ++i) {
    replacer.m_values['n' + std::to_string(i)] = "$n" + std::to_string(i + 1) + "$";
  }
  replacer.m_values["n" + std::to_string(links - 1)] = "end";
}

CTableReplacer MakeStandardReplacer() {
  CTableReplacer replacer;
  replacer.m_values = {{"x", "1"},         {"y", "2"},          {"viaY", "$y$"}, {"dollar", "$"},
                       {"latin1", "\xE4"}, {"nested", "<$x$>"}, {"empty", ""}};
  return replacer;
}

TEST(QNTextReplacerTest, MarkerPairCases) {
  struct Case {
    const char* text;
    const char* expected;
    int count;
  };
  const Case cases[] = {
      {"a $x$ b", "a 1 b", 1},
      {"$$", "$", 0},
      {"price $$5", "price $5", 0},
      {"$x$$y$", "12", 2},
      {"$viaY$", "2", 2},      // a value is expanded again
      {"$dollar$y$", "2", 2},  // an inserted "$" opens a placeholder with the text after it
      {"$unknown$", "$unknown$", 0},
      {"$unknown$ $x$", "$unknown$ 1", 1},
      {"a $empty$ b", "a  b", 1},
      {"", "", 0},
      {"no markers", "no markers", 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    CTableReplacer replacer = MakeStandardReplacer();
    CLunexString text(c.text);
    EXPECT_EQ(replacer.Replace(text, nullptr), c.count);
    EXPECT_EQ(text, c.expected);
  }
}

TEST(QNTextReplacerTest, BaseReplacementRemovesPlaceholders) {
  QNTextReplacer replacer;
  CLunexString text("a $x$ b $y$");
  EXPECT_EQ(replacer.Replace(text, nullptr), 2);
  EXPECT_EQ(text, "a  b ");
  // Without an end marker the name runs to the end of the text.
  CLunexString open("cost $5");
  EXPECT_EQ(replacer.Replace(open, nullptr), 1);
  EXPECT_EQ(open, "cost ");
}

TEST(QNTextReplacerTest, MarkersAndSecondPair) {
  CTableReplacer braces("{{", "}}");
  braces.m_values = {{"name", "World"}, {"x", "1"}};
  CLunexString text("Hello {{name}}! {{}} $x$");
  EXPECT_EQ(braces.Replace(text, nullptr), 1);
  EXPECT_EQ(text, "Hello World! {{ $x$");

  braces.SetSecondMarkers("$", "$");
  CLunexString both("{{name}} $x$");
  EXPECT_EQ(braces.Replace(both, nullptr), 2);
  EXPECT_EQ(both, "World 1");

  braces.SetSecondMarkers("%", "");  // only one marker: the pair stays off
  CLunexString half("%x%");
  EXPECT_EQ(braces.Replace(half, nullptr), 0);
  EXPECT_EQ(half, "%x%");
}

TEST(QNTextReplacerTest, SetMarkersTakesOnlyNonEmptyMarkers) {
  CTableReplacer replacer;
  replacer.m_values = {{"x", "1"}};
  EXPECT_FALSE(replacer.SetMarkers("", "]"));  // the start marker stays "$"
  CLunexString text("$x] [x]");
  EXPECT_EQ(replacer.Replace(text, nullptr), 1);
  EXPECT_EQ(text, "1 [x]");
  EXPECT_TRUE(replacer.SetMarkers("[", "]"));
  EXPECT_EQ(replacer.Replace(text, nullptr), 1);
  EXPECT_EQ(text, "1 1");
}

TEST(QNTextReplacerTest, ContextReachesTheValueSource) {
  CTableReplacer replacer = MakeStandardReplacer();
  int context = 0;
  IReplaceText& asInterface = replacer;
  CLunexString text("$x$");
  EXPECT_EQ(asInterface.Replace(text, &context), 1);
  EXPECT_EQ(replacer.m_lastContext, &context);

  CBigLunexStringBuffer buffer;
  buffer.GetString() += "[$x$|$viaY$]";
  EXPECT_EQ(replacer.Replace(buffer), 3);
  EXPECT_EQ(buffer.GetStringNoGrow(), "[1|2]");
  EXPECT_EQ(replacer.m_lastContext, nullptr);
}

TEST(QNTextReplacerTest, MarkerPairStopsSelfReferringValues) {
  struct Case {
    std::unordered_map<std::string, std::string> values;
    std::string expected;
  };
  const std::string depth(kMaxTextReplaceNesting, 'a');
  const std::string tail(kMaxTextReplaceNesting, 'b');
  const Case cases[] = {
      {{{"x", "$x$"}}, "$x$"},
      {{{"x", "$y$"}, {"y", "$x$"}}, "$x$"},
      {{{"x", "a$x$b"}}, depth + "$x$" + tail},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.expected);
    CTableReplacer replacer;
    replacer.m_values = c.values;
    CLunexString text("$x$");
    EXPECT_EQ(replacer.Replace(text, nullptr), kMaxTextReplaceNesting);
    EXPECT_EQ(static_cast<const std::string&>(text), c.expected);
  }
}

TEST(QNTextReplacerTest, MarkerPairNestingLimitSparesRealTexts) {
  // A chain of distinct names as deep as the limit expands completely; one more level stops.
  CTableReplacer exact;
  AddChain(exact, kMaxTextReplaceNesting);
  CLunexString text("<$n0$>");
  EXPECT_EQ(exact.Replace(text, nullptr), kMaxTextReplaceNesting);
  EXPECT_EQ(text, "<end>");

  CTableReplacer deeper;
  AddChain(deeper, kMaxTextReplaceNesting + 1);
  CLunexString stopped("<$n0$>");
  EXPECT_EQ(deeper.Replace(stopped, nullptr), kMaxTextReplaceNesting);
  EXPECT_EQ(stopped, "<$n" + std::to_string(kMaxTextReplaceNesting) + "$>");

  // Placeholders side by side do not nest, however many there are.
  CTableReplacer many = MakeStandardReplacer();
  CLunexString row;
  for (int i = 0; i < 1000; ++i) row += "$viaY$,";
  EXPECT_EQ(many.Replace(row, nullptr), 2000);
  EXPECT_EQ(row.size(), 2000u);
}

TEST(QNTextReplacerTest, ReplacementBudgetStopsFanOut) {
  // Each level holds two placeholders of the next: 2^21 replacements for the whole text, within
  // the nesting limit but far beyond the per-call budget.
  CTableReplacer replacer;
  for (int i = 0; i < 20; ++i) {
    std::string next = "$f" + std::to_string(i + 1) + "$";
    replacer.m_values['f' + std::to_string(i)] = next + next;
  }
  replacer.m_values["f20"] = "";
  CLunexString text("$f0$");
  EXPECT_EQ(replacer.Replace(text, nullptr), kMaxTextReplacementsPerCall);
  EXPECT_NE(text.find("$f"), std::string::npos);

  CBigLunexStringBuffer output;
  EXPECT_EQ(replacer.ReplaceLoop("$f0$", output, '$', nullptr, true), kMaxTextReplacementsPerCall);
}

struct LoopCase {
  const char* text;
  bool callRule;
  char escape;
  bool recursive;
  const char* expected;
  int count;
};

TEST(QNTextReplacerTest, ReplaceLoopCases) {
  const LoopCase cases[] = {
      {"a $x$ b", false, 0, false, "a 1 b", 1},
      {"cost 5$", false, 0, false, "cost 5", 0},      // an unterminated delimiter disappears
      {"a $unknown$ b", false, 0, false, "a  b", 1},  // the refusal is not looked at
      {"$(function)", true, 0, false, "$(function)", 0},
      {"$$(", true, 0, false, "$$(", 0},
      {"x = $(a) + $x$", true, 0, false, "x = $(a) + 1", 1},
      {"$(a)$", false, 0, false, "", 1},  // without the call rule "(a)" is a name
      {"\\$ and $x$", false, '\\', false, "\\$ and 1", 1},
      {"\\$x", false, '\\', false, "\\$x", 0},
      {"$nested$", false, 0, true, "<1>", 2},
      {"$nested$", false, 0, false, "<$x$>", 1},
      {"$latin1$", false, 0, false, "\xC3\xA4", 1},
  };
  for (const LoopCase& c : cases) {
    SCOPED_TRACE(c.text);
    CTableReplacer replacer = MakeStandardReplacer();
    replacer.SetCallRule(c.callRule);
    replacer.SetEscapeChar(c.escape);
    CBigLunexStringBuffer output;
    output.GetString() += "left over";
    EXPECT_EQ(replacer.ReplaceLoop(c.text, output, '$', nullptr, c.recursive), c.count);
    EXPECT_EQ(output.GetStringNoGrow(), c.expected);
  }
}

TEST(QNTextReplacerTest, ReplaceLoopRepairsValuesOnlyWhenAsked) {
  CTableReplacer replacer = MakeStandardReplacer();
  replacer.m_values["wrapped"] = "[$latin1$]";
  CBigLunexStringBuffer output;
  replacer.ReplaceLoop("$wrapped$", output, '$', nullptr, true);
  EXPECT_EQ(output.GetStringNoGrow(), "[\xC3\xA4]");

  replacer.SetMakeValidUtf8(false);
  replacer.ReplaceLoop("#latin1#", output, '#', nullptr, false);
  EXPECT_EQ(output.GetStringNoGrow(), "\xE4");
}

TEST(QNTextReplacerTest, ReplaceLoopReadsItsOwnOutputSafely) {
  CTableReplacer replacer = MakeStandardReplacer();
  int context = 0;
  CBigLunexStringBuffer buffer;
  buffer.GetString() += "($x$,$y$)";
  EXPECT_EQ(replacer.ReplaceLoop(buffer.GetStringNoGrow(), buffer, '$', &context, false), 2);
  EXPECT_EQ(buffer.GetStringNoGrow(), "(1,2)");
  EXPECT_EQ(replacer.m_lastContext, &context);
}

TEST(QNTextReplacerTest, ReplaceLoopStopsSelfReferringValues) {
  CTableReplacer replacer;
  replacer.m_values = {{"x", "$x$"}, {"y", "2"}};
  CBigLunexStringBuffer output;
  // The expansion stops at the limit: the rest of the text stays as it was.
  EXPECT_EQ(replacer.ReplaceLoop("$x$ tail $y$", output, '$', nullptr, true), kMaxTextReplaceNesting);
  EXPECT_EQ(output.GetStringNoGrow(), "$x$ tail $y$");

  CTableReplacer exact;
  AddChain(exact, kMaxTextReplaceNesting);
  EXPECT_EQ(exact.ReplaceLoop("<$n0$>", output, '$', nullptr, true), kMaxTextReplaceNesting);
  EXPECT_EQ(output.GetStringNoGrow(), "<end>");
}

}  // namespace

// Answers "D:" names with data and refuses "E:" names that stand in data; records what it saw.
class COriginReplacer : public QNTextReplacer {
public:
  bool GetMarkedReplacement(const CLunexString& name, bool placeholderIsData, CLunexString& value,
                            bool& valueIsData, void* /*context*/) override {
    m_seen += name + (placeholderIsData ? "=data " : "=text ");
    if (name.rfind("E:", 0) == 0 && placeholderIsData) return false;
    auto found = m_values.find(name);
    if (found == m_values.end()) return false;
    value = found->second;
    valueIsData = placeholderIsData || name.rfind("D:", 0) == 0;
    return true;
  }

  std::map<std::string, std::string> m_values;
  std::string m_seen;
};

// The marks follow each byte through insertions, rescans, "$$" and refusals, and a value's
// origin reaches the placeholders found in it, within one pass and from one pass to the next.
TEST(QNTextReplacerTest, OriginMarksFollowTheText) {
  COriginReplacer replacer;
  replacer.m_values = {{"D:v", "[$E:x$|$T$|$$]"}, {"E:x", "run"}, {"T", "t"}, {"D:late", "$$E:x$$"}};
  CLunexString text = "a$E:x$b$D:v$c";
  std::string marks(text.size(), QNTextReplacer::kOriginTemplate);
  EXPECT_EQ(replacer.ReplaceMarked(text, marks, nullptr), 3);
  EXPECT_EQ(text, "arunb[$E:x$|t|$]c");
  // After a refusal the scan goes on behind its first marker, so "$|$" is asked for too.
  EXPECT_EQ(replacer.m_seen, "E:x=text D:v=text E:x=data |=data T=data ");
  // Template bytes are 0; the value of D:v (and the T it held) is data.
  EXPECT_EQ(marks, std::string(5, '\0') + std::string(11, '\1') + std::string(1, '\0'));

  // A placeholder that only forms in the next pass still carries the mark of the data it came from.
  text = "$D:late$|$E:x$";
  marks.assign(text.size(), QNTextReplacer::kOriginTemplate);
  EXPECT_EQ(replacer.ReplaceMarked(text, marks, nullptr), 2);
  EXPECT_EQ(text, "$E:x$|run");
  replacer.m_seen.clear();
  EXPECT_EQ(replacer.ReplaceMarked(text, marks, nullptr), 0);
  EXPECT_EQ(text, "$E:x$|run");
  EXPECT_EQ(replacer.m_seen, "E:x=data |run=data ");
  ASSERT_EQ(marks.size(), text.size());
  // A start marker without an end marker can be kept as text instead.
  replacer.SetUnterminatedAsText(true);
  replacer.m_seen.clear();
  EXPECT_EQ(replacer.ReplaceMarked(text, marks, nullptr), 0);
  EXPECT_EQ(replacer.m_seen, "E:x=data ");
}
