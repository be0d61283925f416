// COstryHaldorLL16Test.cpp - the report vocabulary and the table loop over printout rows, on
// the recording engine.
#include "results/report/COstryHaldorLL16.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "results/report/CScriptedReportEngine.h"

namespace {

// Runs the report job against an engine that logs its calls and gives scripted answers, so the
// tests can pin the definition passes, the table loop, page changes, abort and the choice of
// language. The job owns the engine, and the fixture keeps a plain pointer to it that is good only
// while the job lives. A test sets its rows first, queues engine answers if it needs them, prints,
// and then reads the log, the printed lines and the progress.
struct CReportJobFixture {
  CReportJobFixture() {
    auto owned = std::make_unique<CScriptedReportEngine>();
    // Taken before the move, because owned is null once the job has the engine.
    engine = owned.get();
    job = std::make_unique<COstryHaldorLL16>(std::move(owned));
  }
  // Rows "Data Line" of the group, VALUE1 "A1"..."A<n>", VALUE2 "B<n>".
  void SetRows(int count) {
    PrintoutData data;
    for (int row = 1; row <= count; ++row) {
      PrintoutRow printoutRow;
      printoutRow.command = "Data Line";
      const std::string number = std::to_string(row);
      printoutRow.group = "Group ";
      printoutRow.group += number;
      // The array counts from 0 and the fields from 1: values[0] is printed as VALUE1 and
      // values[1] as VALUE2. The remaining values stay unset.
      printoutRow.values[0] = "A";
      printoutRow.values[0] += number;
      printoutRow.values[1] = "B";
      printoutRow.values[1] += number;
      data.rows.push_back(printoutRow);
    }
    job->SetRows(data);
  }
  std::vector<std::string> PrintedValues() const {
    std::vector<std::string> values;
    for (const auto& line : engine->printedLines) {
      // SetRows leaves VALUE8 unset, so the expected texts end in a bare comma, as in "Group
      // 1:A1,B1,"; a text left over in the last column would show there.
      values.push_back(line.at("GROUP") + ":" + line.at("VALUE1") + "," + line.at("VALUE2") + "," +
                       line.at("VALUE8"));
    }
    return values;
  }
  // Compares whole log entries, so a call logged with arguments has to be asked for with them, as
  // "OpenJob -1".
  long Count(const std::string& call) const {
    return std::count(engine->log.begin(), engine->log.end(), call);
  }

  CScriptedReportEngine* engine = nullptr;
  std::unique_ptr<COstryHaldorLL16> job;
};

TEST(COstryHaldorLL16Test, DefinitionPassesGiveTheVocabularyInOrder) {
  CReportJobFixture fixture;
  fixture.SetRows(1);
  ASSERT_EQ(fixture.job->PrintPreview("list.xml", ""), 0);
  // Everything from the job's opening to the start of the print: the names stand as the layouts
  // know them, the descriptions as a layout author reads them.
  const auto& log = fixture.engine->log;
  // rfind with position 0 matches only at the start of the entry, whatever arguments follow the
  // call's name.
  const auto start = std::find_if(
      log.begin(), log.end(), [](const std::string& call) { return call.rfind("StartPrinting", 0) == 0; });
  ASSERT_NE(start, log.end());
  EXPECT_EQ(*start, "StartPrinting 2 list.xml preview Mekasto");
  // The range stops before StartPrinting. Comparing whole lists pins the order and also fails on
  // an extra call; names and descriptions must match letter for letter.
  EXPECT_EQ(
      std::vector<std::string>(log.begin(), start),
      (std::vector<std::string>{
          "OpenJob -1",
          "ClearVariables",
          "DefineVariable PROGRAM_VERSION=",
          "DefineVariable DATABASE_VERSION=",
          "DefineDrawingVariable DRAWING_CONNECTION_ELEMENTS=drawing of mechanics and connection elements",
          "DefineDrawingVariable DRAWING_MOTION_PROFILE=drawing of motion profile",
          "DefineDrawingVariable DRAWING_CHARACTERISTIC_LINE=drawing of characteristic line",
          "DefineDrawingVariable DRAWING_CPM=drawing of CPM diagram",
          "DefineDrawingVariable DRAWING_MOTION_PROFILE1=drawing of motion profile for minimal formatlength",
          "DefineDrawingVariable DRAWING_MOTION_PROFILE2=drawing of motion profile for maximal formatlength",
          "DefineDrawingVariable DRAWING_LEGEND_MOTION_PROFILE=drawing of legend for motion profile",
          "DefineDrawingVariable DRAWING_LEGEND_CHARACTERISTIC_LINE=drawing of legend for characteristic "
          "line",
          "ClearFields",
          "DefineField COMMAND=Command to Perform",
          "DefineField GROUP=Group or Block Information",
          "DefineField VALUE1=Value for first column",
          "DefineField VALUE2=Value for second column",
          "DefineField VALUE3=Value for thrird column",
          "DefineField VALUE4=Value for fourth column",
          "DefineField VALUE5=Value for fifth column",
          "DefineField VALUE6=Value for sixth column",
          "DefineField VALUE7=Value for seventh column",
          "DefineField VALUE8=Value for eighth column",
      }));
}

TEST(COstryHaldorLL16Test, DataPassGivesTheVersionTexts) {
  SetReportVersionsSource([](CLunexString& program, CLunexString& database) {
    program = "4.2.1";
    database = "2024-07";
  });
  CReportJobFixture fixture;
  fixture.SetRows(2);
  ASSERT_EQ(fixture.job->PrintWithDialog("list.xml", "Project"), 0);
  // Reset before the next assertion, which leaves the test when it fails and would skip a reset
  // placed after it.
  SetReportVersionsSource(nullptr);
  // Without a translation the key stands for its text.
  ASSERT_FALSE(fixture.engine->printedRecords.empty());
  EXPECT_EQ(fixture.engine->printedRecords[0].at("PROGRAM_VERSION"), "ProgramVersion 4.2.1");
  EXPECT_EQ(fixture.engine->printedRecords[0].at("DATABASE_VERSION"), "DBVersion 2024-07");
}

TEST(COstryHaldorLL16Test, FourRowsGiveFourLinesAndTheirProgress) {
  CReportJobFixture fixture;
  fixture.SetRows(4);
  ASSERT_EQ(fixture.job->PrintWithDialog("list.xml", ""), 0);
  EXPECT_EQ(fixture.PrintedValues(), (std::vector<std::string>{"Group 1:A1,B1,", "Group 2:A2,B2,",
                                                               "Group 3:A3,B3,", "Group 4:A4,B4,"}));
  // Row n of 4 reports n * 100 / 4, so the second row gives 50.
  EXPECT_EQ(fixture.engine->progress, (std::vector<int>{25, 50, 75, 100}));
  // Last with the fourth: the table ends right after it.
  const auto& log = fixture.engine->log;
  const auto lastLine = std::find(log.rbegin(), log.rend(), "PrintTableLine");
  ASSERT_NE(lastLine, log.rend());
  // The iterator runs backwards, so one step back is the entry logged next after the last
  // PrintTableLine.
  EXPECT_EQ(*(lastLine - 1), "EndTable");
  EXPECT_EQ(fixture.job->GetRowIndex(), 4);
}

TEST(COstryHaldorLL16Test, AFullPageRepeatsTheLineOnTheNextPage) {
  CReportJobFixture fixture;
  fixture.SetRows(4);
  // Answers are used up in call order: the first line fits, the second finds the page full, and
  // the lines after the list has run out are accepted.
  fixture.engine->tableLineAnswers = {0, kReportPageFull};
  ASSERT_EQ(fixture.job->PrintWithDialog("list.xml", ""), 0);
  // The second row again, with its texts, after a new page; no progress for the repeat.
  EXPECT_EQ(fixture.PrintedValues(),
            (std::vector<std::string>{"Group 1:A1,B1,", "Group 2:A2,B2,", "Group 2:A2,B2,", "Group 3:A3,B3,",
                                      "Group 4:A4,B4,"}));
  // Compares all fields of the two lines, not just the columns that PrintedValues shows.
  EXPECT_EQ(fixture.engine->printedLines[1], fixture.engine->printedLines[2]);
  EXPECT_EQ(fixture.engine->progress, (std::vector<int>{25, 50, 75, 100}));
  // One record opens the first page, the other the page that takes the repeated line.
  EXPECT_EQ(fixture.Count("PrintRecord"), 2);
  // Five lines were printed for four rows; the index still ends at 4 because the repeat does not
  // advance it.
  EXPECT_EQ(fixture.job->GetRowIndex(), 4);
}

TEST(COstryHaldorLL16Test, AbortAtTheProgressEndsTheTable) {
  CReportJobFixture fixture;
  fixture.SetRows(4);
  // Progress is reported ahead of its line: the third report aborts, so only two lines are
  // printed.
  fixture.engine->progressAnswers = {0, 0, kReportAborted};
  EXPECT_EQ(fixture.job->PrintPreview("list.xml", ""), kReportAborted);
  EXPECT_EQ(fixture.engine->printedLines.size(), 2U);
  // An abort skips EndTable, but the print is still closed, and exactly once.
  EXPECT_EQ(fixture.Count("EndPrinting"), 1);
  EXPECT_EQ(fixture.Count("EndTable"), 0);
}

TEST(COstryHaldorLL16Test, NoRowsEndAtTheFirstLine) {
  CReportJobFixture fixture;
  fixture.SetRows(0);
  ASSERT_EQ(fixture.job->PrintPreview("list.xml", ""), 0);
  // The loop tries one line even without rows. It carries an empty COMMAND, and the progress is 0
  // instead of a share of zero rows.
  ASSERT_EQ(fixture.engine->printedLines.size(), 1U);
  EXPECT_EQ(fixture.engine->printedLines[0].at("COMMAND"), "");
  EXPECT_EQ(fixture.engine->progress, (std::vector<int>{0}));
}

TEST(COstryHaldorLL16Test, ReportLanguages) {
  struct Case {
    const char* code;
    int language;
  };
  // The mixed spellings show that case does not matter. An unknown code and an empty one are
  // accepted too and give 38, the same as "SP".
  const Case cases[] = {{"fr", 19}, {"DE", 1}, {"en", 2}, {"It", 25}, {"SP", 38}, {"NL", 38}, {"", 38}};
  CReportJobFixture fixture;
  for (const Case& testCase : cases) {
    SCOPED_TRACE(testCase.code);
    EXPECT_TRUE(fixture.job->SetReportLanguage(testCase.code));
    EXPECT_EQ(fixture.job->GetLanguage(), testCase.language);
  }
  // The last case has language 38, and the job is reopened with 37, one less.
  EXPECT_EQ(fixture.engine->log.back(), "OpenJob 37");
}

}  // namespace
