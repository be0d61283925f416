// COwnRichEditCtrlTest.cpp - the report editor: font sizes, formats, line breaks, tab stops, RTF
// escapes, streaming to a file and page margins.
#include "shell/richedit/COwnRichEditCtrl.h"

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <string>

#include "foundation/tests/support/LogCapture.h"
#include "platform/tests/support/TempFolder.h"

namespace {

std::string ReadWholeFile(const std::string& path) {
  std::ifstream file(path, std::ios::binary);
  std::ostringstream text;
  text << file.rdbuf();
  return text.str();
}

// A control whose next text has the height in points (a 72 pixels-per-inch font of that many pixels).
void SetHeightPoints(COwnRichEditCtrl& control, int points) {
  RichEditFont font;
  font.faceName = "Arial";
  font.heightPixels = -points;
  control.SetDefaultFont(font, 72);
}

}  // namespace

TEST(COwnRichEditCtrlTest, FontSizeStepsStayWithinSixAndOneHundredTwentyEightPoints) {
  const struct {
    int points;
    bool increase;
    int heightAfterTwips;
  } cases[] = {
      {127, true, 2540}, {126, true, 2560}, {10, true, 240},
      {7, false, 140},   {6, false, 120},   {10, false, 160},
  };
  for (const auto& row : cases) {
    SCOPED_TRACE(std::to_string(row.points) + (row.increase ? " up" : " down"));
    COwnRichEditCtrl control;
    SetHeightPoints(control, row.points);
    EXPECT_EQ(row.increase ? control.IncreaseFontSize() : control.DecreaseFontSize(), row.points);
    EXPECT_EQ(control.GetSelectionFormat().heightTwips, row.heightAfterTwips);
  }
}

TEST(COwnRichEditCtrlTest, FormatChangesReachTheSelectionAndTheTextAppendedNext) {
  COwnRichEditCtrl control;
  control.AppendLine("plain");
  EXPECT_FALSE(control.SetBold(true));
  EXPECT_TRUE(control.SetBold(true));
  control.AppendLine("bold");
  control.SetBold(false);
  control.SetSelection(0, 2);
  EXPECT_FALSE(control.SetUnderline(true));
  const std::string rtf = control.GetRtf();
  EXPECT_NE(rtf.find("{\\f0\\fs20\\ul pl}{\\f0\\fs20 ain}\\par\n"), std::string::npos) << rtf;
  EXPECT_NE(rtf.find("{\\f0\\fs20\\b bold}\\par\n"), std::string::npos) << rtf;
}

TEST(COwnRichEditCtrlTest, LineBreaksFollowTheMode) {
  const struct {
    bool crlf;
    const char* first;
    const char* expected;
  } cases[] = {
      {true, "a\r\nb", "a\r\nb\r\n"},
      {true, "a\nb", "a\r\nb\r\n"},
      {true, "\n", "\r\n\r\n"},
      {false, "a\nb", "a\nb\n"},
  };
  for (const auto& row : cases) {
    SCOPED_TRACE(row.first);
    COwnRichEditCtrl control;
    control.SetCrlfMode(row.crlf);
    control.AppendLine(row.first);
    EXPECT_EQ(std::string(control.GetText()), row.expected);
  }

  // An empty line after a line is one more break (two after text without one: see streaming).
  COwnRichEditCtrl control;
  control.SetCrlfMode(true);
  control.AppendLine("a");
  control.AppendEmptyLine();
  EXPECT_EQ(std::string(control.GetText()), "a\r\n\r\n");
}

TEST(COwnRichEditCtrlTest, TabStopsAreCappedConvertedAndInherited) {
  COwnRichEditCtrl control;
  std::vector<double> forty;
  for (int millimetre = 1; millimetre <= 40; ++millimetre) forty.push_back(millimetre * 10.0);
  control.SetTabStops(forty);
  const std::vector<int> stops = control.GetTabStops();
  ASSERT_EQ(stops.size(), 32u);
  EXPECT_EQ(stops.front(), 567);
  EXPECT_EQ(stops.back(), 18144);

  control.AppendLine("first");
  EXPECT_EQ(control.GetTabStops().size(), 32u);
  control.SetTabStops({25.0, 25.0, 50.0});
  EXPECT_EQ(control.GetTabStops(), (std::vector<int>{1417, 2835}));
  control.AppendLine("x\ty");
  const std::string rtf = control.GetRtf();
  EXPECT_NE(rtf.find("\\pard\\tx1417\\tx2835 {\\f0\\fs20 x\\tab y}"), std::string::npos) << rtf;
  EXPECT_NE(rtf.find("\\pard\\tx567\\tx1134"), std::string::npos) << rtf;
}

TEST(COwnRichEditCtrlTest, RtfEscapesSpecialsAndCharactersBeyondAscii) {
  COwnRichEditCtrl control;
  control.AppendLine("{a\\b} \xC3\xA4");
  const std::string rtf = control.GetRtf();
  EXPECT_EQ(rtf.rfind("{\\rtf1", 0), 0u);
  EXPECT_NE(rtf.find("{\\fonttbl{\\f0\\fnil Arial;}}"), std::string::npos);
  EXPECT_NE(rtf.find("\\{a\\\\b\\} \\u228'}\\par\n"), std::string::npos) << rtf;
}

TEST(COwnRichEditCtrlTest, StreamingReportsWhatReachedTheFile) {
  CTempFolder folder("richedit");
  CLogCapture log;
  COwnRichEditCtrl control;
  control.AppendLine("text");
  EXPECT_FALSE(control.StreamOutRtf(""));
  EXPECT_FALSE(control.StreamOutRtf(folder.PathOf("missing/out.rtf")));
  EXPECT_NE(log.Text().find("cannot write " + folder.PathOf("missing/out.rtf")), std::string::npos);
  EXPECT_TRUE(control.IsModified());

  ASSERT_TRUE(control.StreamOutRtf(folder.PathOf("out.rtf")));
  EXPECT_FALSE(control.IsModified());
  EXPECT_EQ(ReadWholeFile(folder.PathOf("out.rtf")), std::string(control.GetRtf()));

  // Streaming in: an unreadable file keeps the text; only an empty path fails.
  std::ofstream(folder.PathOf("in.txt"), std::ios::binary) << "line 1\nline 2";
  COwnRichEditCtrl reader;
  reader.AppendLine("before");
  EXPECT_FALSE(reader.StreamInText(""));
  EXPECT_TRUE(reader.StreamInText(folder.PathOf("absent.txt")));
  EXPECT_EQ(std::string(reader.GetText()), "before\n");
  EXPECT_FALSE(reader.IsModified());
  EXPECT_TRUE(reader.StreamInText(folder.PathOf("in.txt")));
  EXPECT_EQ(std::string(reader.GetText()), "line 1\nline 2");
  EXPECT_FALSE(reader.IsModified());
  reader.AppendEmptyLine();
  EXPECT_EQ(std::string(reader.GetText()), "line 1\nline 2\n\n");
}

TEST(COwnRichEditCtrlTest, PageMarginsKeepToTheirMinimum) {
  const struct {
    TwipsRect printable;
    TwipsRect expected;
  } cases[] = {
      {{0, 0, 11906, 16838}, {850, 850, 11056, 16271}},
      {{1000, 900, 11000, 16000}, {1000, 900, 10150, 15433}},
  };
  for (const auto& row : cases) {
    const TwipsRect page = COwnRichEditCtrl::ApplyPageMargins(row.printable);
    EXPECT_EQ(page.left, row.expected.left);
    EXPECT_EQ(page.top, row.expected.top);
    EXPECT_EQ(page.right, row.expected.right);
    EXPECT_EQ(page.bottom, row.expected.bottom);
  }
}
