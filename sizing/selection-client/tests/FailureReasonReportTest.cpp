// FailureReasonReportTest.cpp - the failure report: the title, the explanations of an empty
// search, the sections of each family and their counts, and the report file.
#include "selection-client/search/FailureReasonReport.h"

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <string>

#include "catalogue/store/CQNSStore.h"
#include "foundation/tests/support/LogCapture.h"
#include "mechanics/framework/PageUtilities.h"
#include "motion/evaluation/CSearchReport.h"
#include "platform/files/FileSystem.h"
#include "platform/tests/support/TempFolder.h"
#include "selection-client/tests/SelectionClientTestSupport.h"
#include "shell/richedit/COwnRichEditCtrl.h"

namespace {

// Texts of the report; the lines with a count carry one integer conversion, except one that is
// no format of a count at all.
constexpr const char* kReasonTranslations = R"(
INSERT INTO QNTR_DICTIONARY VALUES ('REASON_TITLE', 'Why no drive');
INSERT INTO QNTR_DICTIONARY VALUES ('REASON_NO_MOTION_PROFILE_DATA', 'No motion profile');
INSERT INTO QNTR_DICTIONARY VALUES ('REASON_TOTAL_NUMBER_OF_DRIVES', '%d drives tested');
INSERT INTO QNTR_DICTIONARY VALUES ('REASON_NO_SEARCH_RESULTS', 'No results');
INSERT INTO QNTR_DICTIONARY VALUES ('REASON_NO_SEARCH_RESULTS_PRESELECTION', 'Preselection found nothing');
INSERT INTO QNTR_DICTIONARY VALUES ('IDC_DETAILS_BUTTON', 'Details');
INSERT INTO QNTR_DICTIONARY VALUES ('REASON_NO_FILTER_CAUSES', 'No filter causes');
INSERT INTO QNTR_DICTIONARY VALUES ('REASON_FILTER_BRAKE', '%d: brake');
INSERT INTO QNTR_DICTIONARY VALUES ('REASON_NO_TECHNICAL_CAUSES', 'No technical causes');
INSERT INTO QNTR_DICTIONARY VALUES ('REASON_NO_POINT_CAUSES', 'No point causes');
INSERT INTO QNTR_DICTIONARY VALUES ('REASON_ERROR_DATABASE', '%d database errors');
INSERT INTO QNTR_DICTIONARY VALUES ('REASON_ERROR_START_INTERPOLATION', '%d interpolation errors');
INSERT INTO QNTR_DICTIONARY VALUES ('REASON_INVALID_MKB', '%d invalid Mkb');
INSERT INTO QNTR_DICTIONARY VALUES ('REASON_INVALID_MEFF', '%d invalid Meff');
INSERT INTO QNTR_DICTIONARY VALUES ('REASON_TECHNICAL_MACC_BIGGER_MMAX', 'Macc %s too big');
INSERT INTO QNTR_DICTIONARY VALUES ('REASON_TECHNICAL_MAX_MOMENT_BIGGER_MKZ60', '%d above Mkz60');
INSERT INTO QNTR_DICTIONARY VALUES ('REASON_TECHNICAL_MIN_MOMENT_BIGGER_MKZ60', '%d min above Mkz60');
INSERT INTO QNTR_DICTIONARY VALUES ('REASON_POINT_BIGGER_MCONT', '%d above Mcont');
INSERT INTO QNTR_DICTIONARY VALUES ('REASON_POINT_BIGGER_MKB', '%d above Mkb');
INSERT INTO QNTR_DICTIONARY VALUES ('REASON_POINT_BIGGER_FMAX', '%d above Fmax');
INSERT INTO QNTR_DICTIONARY VALUES ('REASON_POINT_BIGGER_MKZ10', '%d above Mkz10');
INSERT INTO QNTR_DICTIONARY VALUES ('REASON_TECHNICAL_JMAX_JMOTOR_NOT_IN_RANGE', 'Trägheitsverhältnis außerhalb (Antriebe: %d)');
INSERT INTO QNTR_DICTIONARY VALUES ('REASON_RATIO_RANGE', '%s to %s');
)";

// The translated title and one empty line. The expected texts of the report begin with it, also
// those of a report that has nothing else to say.
constexpr const char* kTitle = "Why no drive\n\n";

class CFailureReasonReportTest : public CSelectionClientTest {
protected:
  // The texts must be in the dictionary before LoadTranslateTable reads it. The report is compared
  // word for word, so a key left out of the inserts would show up in the expected text.
  void SetUp() override {
    CSelectionClientTest::SetUp();
    ASSERT_FALSE(HasFatalFailure());
    ASSERT_TRUE(m_server.Exec(m_connection, kReasonTranslations));
    m_translations->LoadTranslateTable();
  }

  // The report's text and result for the reasons.
  static std::pair<std::string, bool> Report(const CFailureReasons& reasons, int state = -1,
                                             const CLunexStringList& messages = CLunexStringList()) {
    // A new control for each call, so that no text of an earlier report is in front. The pair
    // keeps the text and the result apart, because a report can have text and still return false.
    COwnRichEditCtrl control;
    const bool shown = WriteReasonReport(control, reasons, state, messages);
    return {std::string(control.GetText()), shown};
  }

  // Makes a record of a finished search without a reason on any drive. The list name and the
  // direct flag choose the sections; the count separates "nothing known" (-1 in a new record) from
  // "searched, but no drive" (0).
  static CFailureReasons Examined(const char* listName, bool direct, int count) {
    CFailureReasons reasons;
    reasons.SetListName(listName);
    reasons.SetDirectSelection(direct);
    reasons.SetDriveCount(count);
    return reasons;
  }

  static CLunexStringList Messages(std::initializer_list<const char*> texts) {
    CLunexStringList list;
    for (const char* text : texts) list.Add(text);
    return list;
  }
};

// Reads in binary mode, so line ends are compared as they were written. A file that cannot be
// opened gives an empty text, which then fails the comparison.
std::string ReadWholeFile(const std::string& path) {
  std::ifstream file(path, std::ios::binary);
  std::ostringstream text;
  text << file.rdbuf();
  return text.str();
}

TEST_F(CFailureReasonReportTest, WithoutMotionProfileDataOnlyTheTitleAndTheReason) {
  CFailureReasons reasons;  // a new record: count -1
  COwnRichEditCtrl control;
  // State 0 and a message would normally give the lines of an empty search. Without motion profile
  // data they are passed over, since that reason comes first.
  ASSERT_TRUE(WriteReasonReport(control, reasons, 0, Messages({"ignored"})));
  EXPECT_EQ(std::string(control.GetText()), std::string(kTitle) + "No motion profile\n");
  // The title is bold, underlined and 2 points larger; what follows is plain again.
  control.SetSelection(0, 1);
  const COwnRichEditCtrl::CharFormat title = control.GetSelectionFormat();
  // The title text is 12 characters and two line ends, so this selects character 14, the "N" of
  // "No motion profile".
  control.SetSelection(std::string(kTitle).size(), std::string(kTitle).size() + 1);
  const COwnRichEditCtrl::CharFormat body = control.GetSelectionFormat();
  EXPECT_TRUE(title.bold);
  EXPECT_TRUE(title.underline);
  // The height is in twips, 20 to a point, so 2 points are 40.
  EXPECT_EQ(title.heightTwips, body.heightTwips + 40);
  EXPECT_FALSE(body.bold);
  EXPECT_FALSE(body.underline);
}

TEST_F(CFailureReasonReportTest, SectionsAndResultPerFamily) {
  struct SCase {
    const char* listName;
    bool direct;
    const char* sections;
    bool shown;
  };
  // The filter section appears for the listed families except LINEAR, and the direct flag decides
  // between technical and point causes. A main spindle search that is not direct has no such
  // second section and returns false, as do names that are no family. Sections are separated by an
  // empty line, but none follows the technical or point section at the end.
  const SCase cases[] = {
      {"ROTATIVE", false, "No filter causes\n\nNo technical causes\n", true},
      {"ROTATIVE", true, "No filter causes\n\nNo point causes\n", true},
      {"LINEAR", false, "No technical causes\n", true},
      {"LINEAR", true, "No point causes\n", true},
      {"MAIN_SPINDLE", false, "No filter causes\n\n", false},
      {"MAIN_SPINDLE", true, "No filter causes\n\nNo point causes\n", true},
      {"S1", false, "No filter causes\n\nNo technical causes\n", true},
      {"S1", true, "No filter causes\n\nNo point causes\n", true},
      {"SPINDLE", false, "", false},
      {"", true, "", false},
  };
  for (const SCase& row : cases) {
    SCOPED_TRACE(std::string(row.listName) + (row.direct ? " direct" : " search"));
    const auto [text, shown] = Report(Examined(row.listName, row.direct, 3));
    // The number of tested drives is printed before the family is looked at, so it also stands in
    // the reports that return false.
    EXPECT_EQ(text, std::string(kTitle) + "3 drives tested\n\n" + row.sections);
    EXPECT_EQ(shown, row.shown);
  }
}

TEST_F(CFailureReasonReportTest, EachReasonCountsItsCandidatesInTheSectionOrder) {
  CFailureReasons reasons = Examined("ROTATIVE", false, 3);
  for (int candidate = 0; candidate < 3; ++candidate) {
    // The first reason of a candidate creates its entry. The calls below add further reasons to an
    // existing entry and return true when they find it.
    reasons.AddReasonToNewDrive(candidate, CFailureReasons::kTechnicalCauses, 256);
  }
  EXPECT_TRUE(reasons.AddReasonToDrive(0, CFailureReasons::kFilterCauses, 256));
  // Two bits of one kind on one drive give two lines, each with a count of 1.
  EXPECT_TRUE(reasons.AddReasonToDrive(1, CFailureReasons::kInvalidInputData, 4 | 1));
  EXPECT_TRUE(reasons.AddReasonToDrive(2, CFailureReasons::kCalculationErrors, 4));
  // The same reason is added twice to the same drive. The report still says 1, because it counts
  // drives and not calls.
  EXPECT_TRUE(reasons.AddReasonToDrive(2, CFailureReasons::kCalculationErrors, 4));
  CLogCapture log;
  const auto [text, shown] = Report(reasons);
  EXPECT_TRUE(shown);
  // The technical line's translation is no format of a count: its text, then the count.
  EXPECT_EQ(text, std::string(kTitle) +
                      "3 drives tested\n\n"
                      "1: brake\n\n"
                      "1 database errors\n\n"
                      "1 invalid Meff\n1 invalid Mkb\n\n"
                      "Macc %s too big 3\n");
  // The count is an integer, and formatting it with "%s" would treat it as a pointer. The writer
  // therefore leaves such a translation unformatted and logs it, so that the wrong entry can be
  // found.
  EXPECT_NE(log.Text().find("Macc %s too big"), std::string::npos) << log.Text();
}

TEST_F(CFailureReasonReportTest, FamilyTablesKeepTheirOwnOrderAndBits) {
  // In the S1 table bit 128 and bit 4096 have lines of their own, for the largest and the smallest
  // moment above Mkz60, one drive each.
  CFailureReasons s1 = Examined("S1", false, 2);
  s1.AddReasonToNewDrive(0, CFailureReasons::kTechnicalCauses, 128);
  s1.AddReasonToNewDrive(1, CFailureReasons::kTechnicalCauses, 4096);
  EXPECT_TRUE(s1.AddReasonToDrive(1, CFailureReasons::kInvalidInputData, 1));  // S1 has no invalid section
  EXPECT_EQ(Report(s1).first, std::string(kTitle) +
                                  "2 drives tested\n\nNo filter causes\n\n"
                                  "1 above Mkz60\n1 min above Mkz60\n");

  // A direct selection counts only the family's point bits.
  CFailureReasons linear = Examined("LINEAR", true, 2);
  // Three different bits are set on the two drives, but a single line comes out. Bits that are not
  // in the family's point table are dropped without a message.
  linear.AddReasonToNewDrive(0, CFailureReasons::kTechnicalCauses, 64 | 1);
  linear.AddReasonToNewDrive(1, CFailureReasons::kTechnicalCauses, 2);
  EXPECT_EQ(Report(linear).first, std::string(kTitle) + "2 drives tested\n\n1 above Fmax\n");
  // Again three bits, this time with two lines: S1 has a line for Mkz10 among its points but shows
  // none for Mkb, unlike the rotary list, where bit 2 stands for that curve.
  CFailureReasons s1Points = Examined("S1", true, 2);
  s1Points.AddReasonToNewDrive(0, CFailureReasons::kTechnicalCauses, 8 | 1);
  s1Points.AddReasonToNewDrive(1, CFailureReasons::kTechnicalCauses, 2);
  EXPECT_EQ(Report(s1Points).first,
            std::string(kTitle) + "2 drives tested\n\nNo filter causes\n\n1 above Mcont\n1 above Mkz10\n");
  CFailureReasons rotaryPoints = Examined("ROTATIVE", true, 2);
  // Bit 8 is not a point reason of the rotary list, so the section says "No point causes" although
  // the drive does have a technical reason.
  rotaryPoints.AddReasonToNewDrive(0, CFailureReasons::kTechnicalCauses, 8);
  EXPECT_EQ(Report(rotaryPoints).first,
            std::string(kTitle) + "2 drives tested\n\nNo filter causes\n\nNo point causes\n");
}

TEST_F(CFailureReasonReportTest, AnEmptySearchIsExplainedByTheReportState) {
  struct SCase {
    int state;
    CLunexStringList messages;
    const char* text;
  };
  // State 0 lists the messages under "Details", state 1 puts them below the preselection line, and
  // state 2 prints the first message alone. State -1 adds nothing to the title. The empty second
  // message of the first state 0 row leaves no line of its own; the empty line at the end closes
  // the list, as it does with a single message further down.
  const SCase cases[] = {
      {-1, Messages({}), ""},
      {0, Messages({"QBR-1: too weak", ""}), "No results\nDetails: \nQBR-1: too weak\n\n"},
      {0, Messages({}), "No results\n"},
      {1, Messages({"too small"}), "Preselection found nothing\ntoo small\n"},
      {1, Messages({}), "Preselection found nothing\n"},
      {2, Messages({"no motors", "second"}), "no motors\n"},
      {2, Messages({}), ""},
  };
  for (const SCase& row : cases) {
    SCOPED_TRACE(row.state);
    // A count of 0 means the search ran and had no candidates. No line with the number tested is
    // printed then, and the result is true for each of the states.
    const auto [text, shown] = Report(Examined("ROTATIVE", false, 0), row.state, row.messages);
    EXPECT_EQ(text, std::string(kTitle) + row.text);
    EXPECT_TRUE(shown);
  }
  // With candidates the messages come before the count, without the "no results" line.
  const auto [text, shown] = Report(Examined("LINEAR", true, 1), 0, Messages({"QBR-1: too weak"}));
  EXPECT_EQ(text, std::string(kTitle) + "Details: \nQBR-1: too weak\n\n1 drives tested\n\nNo point causes\n");
}

TEST_F(CFailureReasonReportTest, TheSearchReportFileHoldsTheReport) {
  CTempFolder folder("failurereport");
  CSearchReport report;
  report.GetReasons().SetListName("ROTATIVE");
  report.GetReasons().SetDriveCount(1);
  // SetReason works on the whole report and needs no entry made beforehand, unlike
  // AddReasonToDrive, for which the tests above first create one.
  report.SetReason(0, CFailureReasons::kFilterCauses, 256);
  ASSERT_TRUE(WriteSearchReport(report, folder.PathOf("SearchReport.txt")));
  // The file holds the same text as the control, without its character formats.
  EXPECT_EQ(ReadWholeFile(folder.PathOf("SearchReport.txt")),
            std::string(kTitle) + "1 drives tested\n\n1: brake\n\nNo technical causes\n");

  report.GetReasons().SetListName("MAIN_SPINDLE");
  CLogCapture log;
  // When the report returns false no file is created, so a caller must not expect one to open.
  EXPECT_FALSE(WriteSearchReport(report, folder.PathOf("spindle.txt")));
  EXPECT_FALSE(PathEntryExists(folder.PathOf("spindle.txt")));
  // The same record and the same path now succeed: for the main spindle it is the direct flag that
  // decides whether there is a report.
  report.GetReasons().SetDirectSelection(true);
  EXPECT_TRUE(WriteSearchReport(report, folder.PathOf("spindle.txt")));
}

TEST_F(CFailureReasonReportTest, ThePageListsTheReportsLinesTheDrivesTestedAndTheRejectedInertiaRatio) {
  const CLunexString page = "SN9.DLGDATA.DLGVARS.IDD_SEARCH_REPORT";
  const auto text = [&page](const char* key) { return std::string(GetStoreText(page + "." + key)); };
  // Three drives tested: two rejected for their inertia ratio (25 and 12.5 against 0 to 10), one
  // for its Mkb. The page had lines of an earlier search, which go.
  SetStoreText(page + ".REASONS[5].TEXT", "an earlier search");
  CSearchReport report;
  report.GetReasons().SetListName("ROTATIVE");
  report.GetReasons().SetDriveCount(3);
  report.SetReason(0, CFailureReasons::kTechnicalCauses, 0x40);
  report.SetReason(1, CFailureReasons::kTechnicalCauses, 0x40);
  report.SetReason(2, CFailureReasons::kInvalidInputData, 4);
  // The ratios are noted apart from the reasons, since the bit 0x40 says that a drive was rejected
  // but not by how much. The range from 0 to 10 is given each time.
  report.NoteRejectedInertiaRatio(25, 0, 10);
  report.NoteRejectedInertiaRatio(12.5, 0, 10);
  ASSERT_TRUE(WriteReasonReportPage(report, page));
  // The number is stored as text together with a "false" or "true" entry, so the page can hide the
  // line without reading the number.
  EXPECT_EQ(text("DRIVES_TESTED"), "3");
  EXPECT_EQ(text("NO_DRIVES_TESTED"), "false");
  // The lines after the title and the number tested, in the report's order; the translations
  // stay UTF-8 on the page (the report file takes them in 8-bit text).
  EXPECT_EQ(text("REASONS[0].TEXT"), "No filter causes");
  // The page has no entry for the empty lines between the sections, so the second section follows
  // directly at index 1.
  EXPECT_EQ(text("REASONS[1].TEXT"), "1 invalid Mkb");
  // The literal is split after \x9F because a hex escape takes in every hex digit that follows,
  // and the "e" of "erhalb" is one. The 2 counts the two drives with bit 0x40.
  EXPECT_EQ(text("REASONS[2].TEXT"),
            "Tr\xC3\xA4gheitsverh\xC3\xA4ltnis au\xC3\x9F"
            "erhalb (Antriebe: 2)");
  EXPECT_FALSE(CQNSStore::Exists(page + ".REASONS[3]"));
  EXPECT_FALSE(CQNSStore::Exists(page + ".REASONS[5]"));
  EXPECT_EQ(text("NO_INERTIA_RATIO"), "false");
  // Of 25 and 12.5 the smaller is named, the one closest to the allowed range, although it was
  // noted last.
  EXPECT_EQ(text("INERTIA_RATIO_SMALLEST"), "12.5");
  EXPECT_EQ(text("INERTIA_RATIO_ALLOWED"), "0 to 10");

  // Without motion-profile data nothing was tested, and no ratio is named.
  CSearchReport empty;
  empty.GetReasons().SetListName("ROTATIVE");
  // A count of -1 writes an empty number and "true" beside it. The reason then takes index 0,
  // since the title is not among the lines, and the lines of the call before are gone.
  ASSERT_TRUE(WriteReasonReportPage(empty, page));
  EXPECT_EQ(text("DRIVES_TESTED"), "");
  EXPECT_EQ(text("NO_DRIVES_TESTED"), "true");
  EXPECT_EQ(text("REASONS[0].TEXT"), "No motion profile");
  EXPECT_FALSE(CQNSStore::Exists(page + ".REASONS[1]"));
  EXPECT_EQ(text("NO_INERTIA_RATIO"), "true");

  // A main-spindle motor search has no report: the page is left without lines.
  report.GetReasons().SetListName("MAIN_SPINDLE");
  // The report still has its drives and reasons; the family alone makes it return false. The page
  // filled by the calls before is removed as a whole, so no lines of another search remain to be
  // shown.
  EXPECT_FALSE(WriteReasonReportPage(report, page));
  EXPECT_FALSE(CQNSStore::Exists(page));
}

}  // namespace
