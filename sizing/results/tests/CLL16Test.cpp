// CLL16Test.cpp - the report job's language and record loop on the recording engine.
#include "results/report/CLL16.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "results/report/CScriptedReportEngine.h"

namespace {

// A record layout of four records, the fourth reported last, 25 % further each.
class CFourRecordsJob : public CLL16 {
public:
  // Moves the engine into the base class, so later access goes through GetEngine().
  explicit CFourRecordsJob(std::unique_ptr<CScriptedReportEngine> engine) : CLL16(std::move(engine)) {
    EnableDefineVariables(true);
  }
  // The definition pass returns before the counter moves, so it uses up no record and leaves
  // percentage and last untouched. Record 1 then reports 25, and record 4 reports 100 and sets
  // last. The counter is not reset, so an instance serves one print run: a second would start at
  // record 5 and never set last.
  int DefineVariables(int64_t, bool definitionPass, int& percentage, bool& last) override {
    if (definitionPass) return 0;
    ++m_record;
    GetEngine().DefineVariable("RECORD", std::to_string(m_record));
    percentage = m_record * 25;
    last = m_record == 4;
    return 0;
  }

private:
  int m_record = 0;
};

// The raw pointer is taken before the move, because owned is empty afterwards. It lets a test
// script the answers and read the recordings while the job holds the engine.
struct CFourRecordsFixture {
  CFourRecordsFixture() {
    auto owned = std::make_unique<CScriptedReportEngine>();
    engine = owned.get();
    job = std::make_unique<CFourRecordsJob>(std::move(owned));
  }
  CScriptedReportEngine* engine = nullptr;
  std::unique_ptr<CFourRecordsJob> job;
};

// at() throws when a record lacks RECORD, so a print without its variable fails the test instead
// of being skipped.
std::vector<std::string> PrintedRecordNumbers(const CScriptedReportEngine& engine) {
  std::vector<std::string> numbers;
  for (const auto& record : engine.printedRecords) numbers.push_back(record.at("RECORD"));
  return numbers;
}

TEST(CLL16Test, EveryRecordPrintedOncePerCopyAndAgainWhileThePageIsFull) {
  CFourRecordsFixture fixture;
  // The second print of record 1 and the first of record 3 do not fit.
  fixture.engine->recordAnswers = {0, kReportPageFull, 0, 0, 0, 0, 0, 0, kReportPageFull};
  // Four records in three copies make 12 prints. Each of the two page-full answers adds a repeat,
  // and the recording holds the refused attempts too, hence 14 entries.
  fixture.job->SetCopies(3);
  EXPECT_EQ(fixture.job->Print("records.xml", 0, kReportObjectRecords, "T"), 0);

  EXPECT_EQ(PrintedRecordNumbers(*fixture.engine),
            (std::vector<std::string>{"1", "1", "1", "1", "2", "2", "2", "3", "3", "3", "3", "4", "4", "4"}));
  // Progress is reported once per record, not per copy or repeat.
  EXPECT_EQ(fixture.engine->progress, (std::vector<int>{25, 50, 75, 100}));
  EXPECT_EQ(fixture.engine->log.back(), "EndPrinting");
}

TEST(CLL16Test, AbortAtTheProgressEndsPrintingOnce) {
  CFourRecordsFixture fixture;
  // The second progress answer aborts. Only record 1 is in the recording, so the progress of a
  // record is reported before that record is printed.
  fixture.engine->progressAnswers = {0, kReportAborted};
  EXPECT_EQ(fixture.job->Print("records.xml", 0, kReportObjectRecords, "T"), kReportAborted);

  EXPECT_EQ(PrintedRecordNumbers(*fixture.engine), (std::vector<std::string>{"1"}));
  const auto& log = fixture.engine->log;
  EXPECT_EQ(std::count(log.begin(), log.end(), "EndPrinting"), 1);
  EXPECT_EQ(log.back(), "EndPrinting");
}

TEST(CLL16Test, AFailedStartPrintsNothing) {
  CFourRecordsFixture fixture;
  // The start's error code comes back unchanged, and EndPrinting is not called for a print that
  // never started.
  fixture.engine->startAnswer = -5;
  EXPECT_EQ(fixture.job->Preview("records.xml", 0, kReportObjectRecords, "T"), -5);
  EXPECT_TRUE(fixture.engine->printedRecords.empty());
  const auto& log = fixture.engine->log;
  EXPECT_EQ(std::count(log.begin(), log.end(), "EndPrinting"), 0);
}

TEST(CLL16Test, LanguagesOfTheJob) {
  auto owned = std::make_unique<CScriptedReportEngine>();
  CScriptedReportEngine* engine = owned.get();
  // Neither the default nor the engine's language 0 opens: language 1 does, code 2.
  engine->failingLanguages = {-1, 0};
  CLL16 job(std::move(owned));
  EXPECT_EQ(engine->log, (std::vector<std::string>{"OpenJob -1", "OpenJob 0", "OpenJob 1"}));
  EXPECT_EQ(job.GetLanguage(), 2);
  EXPECT_EQ(engine->GetCallback(), &job);

  // The current code keeps the job.
  engine->log.clear();
  EXPECT_TRUE(job.SetLanguage(2));
  EXPECT_TRUE(engine->log.empty());

  // Codes 1 to 42 open the engine's language code - 1; others its default.
  EXPECT_TRUE(job.SetLanguage(19));
  EXPECT_EQ(engine->log, (std::vector<std::string>{"CloseJob", "OpenJob 18"}));
  EXPECT_EQ(job.GetLanguage(), 19);
  engine->log.clear();
  // Code 60 falls back to the default -1, which was still set to fail. The job keeps the requested
  // code 60, not one derived from the language opened.
  engine->failingLanguages.clear();
  EXPECT_TRUE(job.SetLanguage(60));
  EXPECT_EQ(engine->log, (std::vector<std::string>{"CloseJob", "OpenJob -1"}));
  EXPECT_EQ(job.GetLanguage(), 60);
}

TEST(CLL16Test, NoLayoutDesigner) {
  CLL16 job(std::make_unique<CScriptedReportEngine>());
  EXPECT_EQ(job.DesignList("list.xml", ""), -1);
}

}  // namespace
