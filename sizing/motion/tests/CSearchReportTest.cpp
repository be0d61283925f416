// CSearchReportTest.cpp - the search report's reasons, state, messages and log file.
#include "motion/evaluation/CSearchReport.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <sstream>
#include <string>

#include "foundation/app/CRuntimeContext.h"
#include "foundation/tests/support/LogCapture.h"
#include "platform/files/FileSystem.h"
#include "platform/tests/support/TempFolder.h"

namespace {

constexpr int kTechnical = CFailureReasons::kTechnicalCauses;

// Binary mode keeps line ends as they are on disk; in text mode Windows would hide a '\r' that the
// log file test has to see. A file that cannot be opened gives an empty string.
std::string ReadWholeFile(const std::string& path) {
  std::ifstream file(path, std::ios::binary);
  std::ostringstream text;
  text << file.rdbuf();
  return text.str();
}

// The probe is handed over as a plain function, which cannot capture anything, so the mode a test
// wants is kept in this variable.
bool g_cdMode = true;
bool SearchReportCDMode() { return g_cdMode; }

}  // namespace

// Flags are kept as bits per candidate and category, and the count is one of candidates, not of
// calls.
TEST(CFailureReasonsTest, FlagsAccumulatePerCandidateAndCategory) {
  CSearchReport report;
  report.SetReason(7, kTechnical, 1);
  report.SetReason(7, kTechnical, 4);
  report.SetReason(7, kTechnical, 4);
  report.SetReason(7, CFailureReasons::kFilterCauses, 1);
  report.SetReason(8, kTechnical, 4);
  // From here on the reason goes to candidate 9 without naming it; the count for flag 2 below is
  // that candidate.
  report.SetCurrentDrive(9);
  report.SetReasonForCurrentDrive(kTechnical, 2);
  const CFailureReasons& reasons = report.GetReasons();
  EXPECT_EQ(reasons.CountDrivesWithReason(kTechnical, 1), 1);
  EXPECT_EQ(reasons.CountDrivesWithReason(kTechnical, 4), 2);  // twice for 7 counts once
  EXPECT_EQ(reasons.CountDrivesWithReason(kTechnical, 2), 1);
  // One matching bit is enough: candidate 7 has flags 1 and 4, 8 has 4 and 9 has 2, so the mask 7
  // counts all three once.
  EXPECT_EQ(reasons.CountDrivesWithReason(kTechnical, 1 | 2 | 4), 3);
  // Candidate 7 has flag 1 in two categories, and each category counts it on its own.
  EXPECT_EQ(reasons.CountDrivesWithReason(CFailureReasons::kFilterCauses, 1), 1);
  EXPECT_EQ(reasons.CountDrivesWithReason(CFailureReasons::kInvalidInputData, 1), 0);
}

TEST(CFailureReasonsTest, NewEntriesReplaceAndUnknownCategoriesStoreNothing) {
  CFailureReasons reasons;
  // A reason can only be added to a candidate that already has an entry. The count over all bits
  // confirms that the refused call did not create one.
  EXPECT_FALSE(reasons.AddReasonToDrive(1, kTechnical, 1));
  EXPECT_EQ(reasons.CountDrivesWithReason(kTechnical, ~0u), 0);
  EXPECT_TRUE(reasons.AddReasonToNewDrive(1, kTechnical, 1));
  // A second new entry for candidate 1 starts from nothing, so flag 1 is gone and only flag 2 is
  // left.
  EXPECT_TRUE(reasons.AddReasonToNewDrive(1, kTechnical, 2));
  EXPECT_EQ(reasons.CountDrivesWithReason(kTechnical, 1), 0);
  EXPECT_EQ(reasons.CountDrivesWithReason(kTechnical, 2), 1);
  // The categories run from 0 to 3. For 4 and -1 the calls still return true, because the entry
  // exists or is created, but the flag 8 is dropped, as the loop over the four categories shows.
  EXPECT_TRUE(reasons.AddReasonToDrive(1, 4, 8));
  EXPECT_TRUE(reasons.AddReasonToNewDrive(2, -1, 8));
  for (int category = 0; category < 4; ++category) EXPECT_EQ(reasons.CountDrivesWithReason(category, 8), 0);
  // The 16-bit groups keep only their bits; the 32-bit ones keep all.
  EXPECT_TRUE(reasons.AddReasonToNewDrive(3, CFailureReasons::kCalculationErrors, 0x10001));
  // 0x10001 has bits 16 and 0 set; the 16-bit group loses the first and keeps the second. The
  // 32-bit group below keeps bit 16.
  EXPECT_EQ(reasons.CountDrivesWithReason(CFailureReasons::kCalculationErrors, 0x10000), 0);
  EXPECT_EQ(reasons.CountDrivesWithReason(CFailureReasons::kCalculationErrors, 1), 1);
  EXPECT_TRUE(reasons.AddReasonToNewDrive(4, CFailureReasons::kInvalidInputData, 0x10000));
  EXPECT_EQ(reasons.CountDrivesWithReason(CFailureReasons::kInvalidInputData, 0x10000), 1);
}

// The state is -1 for an empty report, 0 with messages, 1 with a preselection text and 2 with an
// error text, and the lower number wins when several are present.
TEST(CSearchReportTest, StateAndMessages) {
  CSearchReport report;
  EXPECT_EQ(report.GetState(), -1);
  EXPECT_EQ(report.GetMessages().GetSize(), 0);
  report.AddMessage("QBR-1", "too weak");
  // A text that already names the drive is taken as it is; otherwise the name is put in front with
  // a colon.
  report.AddMessage("QBR-2", "QBR-2 has no data");
  ASSERT_EQ(report.GetMessages().GetSize(), 2);
  EXPECT_EQ(report.GetMessages().GetAt(0), "QBR-1: too weak");
  EXPECT_EQ(report.GetMessages().GetAt(1), "QBR-2 has no data");
  EXPECT_EQ(report.GetState(), 0);

  report.SetErrorText("no motors");
  EXPECT_EQ(report.GetState(), 0);  // messages come first
  ASSERT_EQ(report.GetMessages().GetSize(), 1);
  EXPECT_EQ(report.GetMessages().GetAt(0), "no motors");
  report.SetPreselectionText("too small");
  ASSERT_EQ(report.GetMessages().GetSize(), 1);
  EXPECT_EQ(report.GetMessages().GetAt(0), "too small");

  // Lines, reasons, drive count, list name, direct selection and current drive are all given
  // values first, so that each check after Clear can tell a reset from a default.
  report.AddLine("line");
  report.SetReason(1, kTechnical, 1);
  report.GetReasons().SetDriveCount(4);
  report.GetReasons().SetListName("S1");
  report.GetReasons().SetDirectSelection(true);
  report.SetCurrentDrive(3);
  report.Clear();
  EXPECT_EQ(report.GetState(), -1);
  EXPECT_EQ(report.GetLines().GetSize(), 0);
  EXPECT_EQ(report.GetCurrentDrive(), -1);
  EXPECT_EQ(report.GetReasons().GetDriveCount(), -1);
  EXPECT_EQ(report.GetReasons().GetListName(), "");
  EXPECT_FALSE(report.GetReasons().IsDirectSelection());
  EXPECT_EQ(report.GetReasons().CountDrivesWithReason(kTechnical, 1), 0);
  report.SetPreselectionText("again");
  EXPECT_EQ(report.GetState(), 1);
  // The preselection text would hide the error, so it is emptied before state 2 can show.
  report.SetPreselectionText("");
  report.SetErrorText("error");
  EXPECT_EQ(report.GetState(), 2);
}

TEST(CSearchReportTest, LogFileHoldsTheLinesOnlyInCDMode) {
  CTempFolder folder("searchreport");
  CSearchReport report;
  for (int i = 0; i < 45; ++i) report.AddLine("line " + std::to_string(i));
  CRuntimeContext::Instance().SetCDModeProbe(&SearchReportCDMode);
  g_cdMode = true;
  ASSERT_TRUE(report.WriteLogFile(folder.PathOf("log.txt")));
  const std::string text = ReadWholeFile(folder.PathOf("log.txt"));
  EXPECT_EQ(std::count(text.begin(), text.end(), '\n'), 45);
  // Searching backwards from position 0 can only match at the very start, which makes this a check
  // of the file's beginning.
  EXPECT_EQ(text.rfind("line 0\nline 1\n", 0), 0u);
  EXPECT_EQ(text.substr(text.size() - 8), "line 44\n");
  EXPECT_EQ(text.find('\r'), std::string::npos);

  g_cdMode = false;
  // Outside CD mode writing nothing counts as success, so a caller cannot take true to mean that
  // the file exists.
  EXPECT_TRUE(report.WriteLogFile(folder.PathOf("server.txt")));
  EXPECT_FALSE(PathEntryExists(folder.PathOf("server.txt")));

  g_cdMode = true;
  CLogCapture log;
  // The folder "missing" was not created, so the file cannot be opened; this failure is both
  // returned and logged.
  EXPECT_FALSE(report.WriteLogFile(folder.PathOf("missing/log.txt")));
  EXPECT_NE(log.Text().find("cannot write"), std::string::npos) << log.Text();
  CRuntimeContext::Instance().SetCDModeProbe(nullptr);
}
