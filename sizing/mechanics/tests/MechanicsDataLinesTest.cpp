// MechanicsDataLinesTest.cpp - the input-line record and the ordered line collection.
#include <gtest/gtest.h>

#include "mechanics/lines/MechanicsDataLines.h"

namespace {

// Single lines are built by hand here, then changed through their own methods or through the
// collection that holds them, and the resulting fields are compared. A multi-valued line keeps its
// alternatives in one text separated by bars, and the selected index decides which part a read or
// write reaches. The alternative count has to be set before the selection, because an index beyond
// the count is ignored. In the collection a line is found by its id, and a setter's return value
// tells whether the id was found, not whether anything was written.
MechanicsDataLine MakeLine(int kind, const char* id, const char* value = "") {
  MechanicsDataLine line;
  line.m_kind = kind;
  line.m_id = id;
  line.m_value = value;
  return line;
}

// Id, value and unit run in parallel: index 0 is MID_A with 1 in "1", index 1 is MID_B with 2 in
// "28". The selection starts at 0.
MechanicsDataLine MakeChoice() {
  MechanicsDataLine line = MakeLine(kLineChoiceOfQuantity, "MID_A|MID_B", "1|2");
  line.m_displayUnit = "1|28";
  line.SetAlternativeCount(2);
  return line;
}

TEST(MechanicsDataLineTest, SelectedIndexAndCountFollowTheKind) {
  struct Case {
    int kind;
    int alternatives;
    int request;
    int expected;
  };
  const Case cases[] = {
      {kLineChoiceOfQuantity, 2, 5, 0},  // beyond the count: unchanged
      {kLineChoiceOfQuantity, 2, 1, 1},
      {kLineComboBox, 3, 2, 2},
      {kLineValueWithUnit, 2, 1, 0},  // not multi-valued: always 0
  };
  for (const Case& c : cases) {
    MechanicsDataLine line = MakeLine(c.kind, "MID_X");
    line.SetAlternativeCount(c.alternatives);
    line.SetSelectedIndex(c.request);
    EXPECT_EQ(line.m_selectedIndex, c.expected) << c.kind << " " << c.request;
  }
  MechanicsDataLine value = MakeLine(kLineValueWithUnit, "MID_X");
  // Writing the field directly goes round the setter. The next SetSelectedIndex brings a line that
  // is not multi-valued back to 0, whatever index is asked for.
  value.m_selectedIndex = 3;
  value.SetSelectedIndex(5);
  EXPECT_EQ(value.m_selectedIndex, 0);
  value.SetAlternativeCount(4);
  EXPECT_EQ(value.m_alternativeCount, 0);

  MechanicsDataLine choice = MakeChoice();
  choice.SetSelectedIndex(1);
  choice.SetAlternativeCount(1);  // would strand the selection
  EXPECT_EQ(choice.m_alternativeCount, 2);
}

TEST(MechanicsDataLineTest, ElementsOfMultiValuedFields) {
  MechanicsDataLine choice = MakeChoice();
  choice.SetSelectedIndex(1);
  EXPECT_EQ(choice.GetSelectedElement(MechanicsLineField::Id), "MID_B");
  // An index past the last part reads as empty text.
  EXPECT_EQ(choice.GetElement(MechanicsLineField::Id, 2), "");
  EXPECT_EQ(choice.GetElement(MechanicsLineField::DisplayUnit, 0), "1");
  choice.SetSelectedElement(MechanicsLineField::Value, "7.5");
  EXPECT_EQ(choice.m_value, "1|7.5");
  // The bar stays when a part is emptied; without it 7.5 would move to index 0 and belong to
  // MID_A.
  choice.SetElement(MechanicsLineField::Value, 0, "");
  EXPECT_EQ(choice.m_value, "|7.5");
  // A write beyond the parts is dropped and does not lengthen the text.
  choice.SetElement(MechanicsLineField::Value, 4, "x");
  EXPECT_EQ(choice.m_value, "|7.5");

  MechanicsDataLine combo = MakeLine(kLineComboBox, "MID_C");
  EXPECT_EQ(combo.GetElement(MechanicsLineField::Symbol, 0), "");
  // Empty text still counts as one element, and so does text without a bar.
  EXPECT_EQ(combo.GetElementCount(MechanicsLineField::Symbol), 1);
  combo.m_symbol = "one";
  EXPECT_EQ(combo.GetElement(MechanicsLineField::Symbol, 0), "one");
  combo.m_symbol = "one|two|three";
  EXPECT_EQ(combo.GetElementCount(MechanicsLineField::Symbol), 3);
  EXPECT_EQ(combo.GetElement(MechanicsLineField::Symbol, 2), "three");

  // For a kind with a single value the bar is ordinary text: a read returns the whole of it at
  // index 1 too, and an element write changes nothing.
  MechanicsDataLine value = MakeLine(kLineValueWithUnit, "MID_V", "1|2");
  EXPECT_EQ(value.GetElement(MechanicsLineField::Value, 1), "1|2");
  value.SetElement(MechanicsLineField::Value, 0, "3");
  EXPECT_EQ(value.m_value, "1|2");
}

TEST(MechanicsDataLineTest, DisplayUnitAndHandler) {
  MechanicsDataLine line;
  // Unit "114" is replaced by "36" on the way in, and "36" itself stays.
  line.SetDisplayUnit("114");
  EXPECT_EQ(line.m_displayUnit, "36");
  line.SetDisplayUnit("36");
  EXPECT_EQ(line.m_displayUnit, "36");

  LineHandler handler;
  int kind = -1;
  handler.SetCalculatorKind(4);
  EXPECT_TRUE(handler.GetCalculatorKind(kind));
  EXPECT_EQ(kind, 4);
  EXPECT_FALSE(handler.GetTypicalValuesKind(kind));
  // A handler has one type at a time, so setting the typical values ends the calculator. The
  // failed getter leaves its output alone, which is why kind is still 4.
  handler.SetTypicalValuesKind(2);
  EXPECT_FALSE(handler.GetCalculatorKind(kind));
  EXPECT_EQ(kind, 4);
  handler.Reset();
  EXPECT_EQ(handler.GetType(), LineHandler::kTypeNone);
}

TEST(MechanicsDataLinesTest, SameIdKeepsTheSecondRecordShownTwice) {
  MechanicsDataLines lines;
  lines.AddLine(MakeLine(kLineValueWithUnit, "MID_A", "1"));
  lines.AddLine(MakeLine(kLineValueWithUnit, "MID_B", "2"));
  // The repeated id adds a place in the page order but shares one record, so both places show 3
  // and the map by id has two entries.
  lines.AddLine(MakeLine(kLineValueWithUnit, "MID_A", "3"));
  std::vector<std::pair<CLunexString, MechanicsDataLine>> pairs;
  lines.Collect(pairs);
  ASSERT_EQ(pairs.size(), 3u);
  EXPECT_EQ(pairs[0].first, "MID_A");
  EXPECT_EQ(pairs[0].second.m_value, "3");
  EXPECT_EQ(pairs[1].first, "MID_B");
  EXPECT_EQ(pairs[2].second.m_value, "3");
  std::map<CLunexString, MechanicsDataLine> byId;
  lines.CopyLinesTo(byId);
  EXPECT_EQ(byId.size(), 2u);

  MechanicsDataLine line = MakeLine(kLineTitle, "untouched");
  EXPECT_FALSE(lines.GetLine("MID_Z", line));
  EXPECT_EQ(line.m_id, "untouched");
  // An update changes an existing line and does not add one for an unknown id.
  lines.UpdateLine(MakeLine(kLineValueWithUnit, "MID_Z", "9"));
  EXPECT_FALSE(lines.HasLine("MID_Z"));
  lines.Clear();
  // The vector still holds three pairs here, so Collect has to replace its contents and not append
  // to them.
  lines.Collect(pairs);
  EXPECT_TRUE(pairs.empty());
}

TEST(MechanicsDataLinesTest, ValuesFromThePage) {
  MechanicsDataLines lines;
  lines.AddLine(MakeLine(kLineValueWithUnit, "MID_MASS", "1"));
  lines.AddLine(MakeChoice());
  lines.AddLine(MakeLine(kLineComboBox, "MID_COMBO", "0"));
  lines.AddLine(MakeLine(kLineTitle, "MID_TITLE"));

  // The prefix DERIVED is taken off to find the line MID_MASS, and the unit goes through the same
  // replacement of "114" by "36".
  EXPECT_TRUE(lines.SetLineValueWithUnit("114", "DERIVEDMID_MASS", "4.5"));
  MechanicsDataLine line;
  ASSERT_TRUE(lines.GetLine("MID_MASS", line));
  EXPECT_EQ(line.m_value, "4.5");
  EXPECT_EQ(line.m_displayUnit, "36");
  // An empty unit means that the line keeps its own.
  EXPECT_TRUE(lines.SetLineValueWithUnit("", "MID_MASS", "5"));
  ASSERT_TRUE(lines.GetLine("MID_MASS", line));
  EXPECT_EQ(line.m_displayUnit, "36");

  EXPECT_TRUE(lines.SetLineValueWithUnit("114", "MID_A|MID_B", "8"));
  ASSERT_TRUE(lines.GetLine("MID_A|MID_B", line));
  EXPECT_EQ(line.m_value, "8|2");
  EXPECT_EQ(line.m_displayUnit, "114|28");  // choice elements keep the id as given

  // With true the text is the index to select, with false it is the value of the selected part.
  // After selecting 1, the 6 therefore lands beside the 8 and not on it.
  EXPECT_TRUE(lines.SetLineValue("MID_A|MID_B", "1", true));
  EXPECT_TRUE(lines.SetLineValue("MID_A|MID_B", "6", false));
  ASSERT_TRUE(lines.GetLine("MID_A|MID_B", line));
  EXPECT_EQ(line.m_selectedIndex, 1);
  EXPECT_EQ(line.m_value, "8|6");

  EXPECT_TRUE(lines.SetLineValueWithUnit("1", "MID_COMBO", "1"));  // found, kind not written
  ASSERT_TRUE(lines.GetLine("MID_COMBO", line));
  EXPECT_EQ(line.m_value, "0");
  EXPECT_TRUE(lines.SetLineValue("MID_COMBO", "1", false));
  ASSERT_TRUE(lines.GetLine("MID_COMBO", line));
  EXPECT_EQ(line.m_value, "1");
  EXPECT_TRUE(lines.SetLineValue("MID_TITLE", "x", false));
  EXPECT_FALSE(lines.SetLineValue("MID_NONE", "1", false));
  EXPECT_FALSE(lines.SetLineValueWithUnit("1", "MID_NONE", "1"));
}

}  // namespace
