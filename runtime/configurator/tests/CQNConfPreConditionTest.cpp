// CQNConfPreConditionTest.cpp - loading precondition sets and the two handlers.
#include "configurator/model/CQNConfPreCondition.h"

#include <gtest/gtest.h>
#include <sqlite3.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "configurator/tests/ConfiguratorTestSupport.h"
#include "script/engine/manager/QNBExecuter.h"

namespace {

// Runs each test from inside the fixture's own folder, because script conditions are looked up in
// a scripts folder relative to the working folder. TearDown has to undo that change, as the
// working folder belongs to the whole process.
class CQNConfPreConditionTest : public ConfiguratorFixture {
protected:
  void SetUp() override {
    ConfiguratorFixture::SetUp();
    // Script files are read from the scripts folder below the working folder.
    m_previousFolder = std::filesystem::current_path();
    std::filesystem::create_directories(m_folder.PathOf("scripts"));
    std::ofstream(m_folder.PathOf("scripts/one.b")) << "1";
    // This script yields 2, which the SCRIPT rows below expect to be refused: a non-zero result is
    // not enough to allow an entry.
    std::ofstream(m_folder.PathOf("scripts/two.b")) << "1 + 1";
    std::filesystem::current_path(m_folder.PathOf(""));
  }
  void TearDown() override {
    std::filesystem::current_path(m_previousFolder);
    ConfiguratorFixture::TearDown();
  }

  std::filesystem::path m_previousFolder;
  QNBExecuter m_executer;
};

TEST_F(CQNConfPreConditionTest, LoadCountsTheRowsOfTheSet) {
  CQNConfPreCondition precondition("SN1");
  // One object is loaded several times in this test, so each Load has to replace the entries of
  // the one before: P1 leaves two, and P2 must then show none.
  EXPECT_EQ(precondition.Load("NONE"), 0);
  EXPECT_TRUE(precondition.GetAttributeEntries().empty());
  // Attribute and value rows: the count of the value rows; attribute rows in sort order.
  EXPECT_EQ(precondition.Load("P1"), 1);
  ASSERT_EQ(precondition.GetAttributeEntries().size(), 2u);
  EXPECT_EQ(precondition.GetAttributeEntries()[0].first, "A_TRUE");
  EXPECT_EQ(precondition.GetAttributeEntries()[1].first, "A_ZERO");
  // Value rows only: their count, and no attribute is checked.
  EXPECT_EQ(precondition.Load("P2"), 2);
  EXPECT_TRUE(precondition.GetAttributeEntries().empty());
  EXPECT_TRUE(precondition.IsValueAllowed("B", "v3", nullptr));
  // Pasted into the SQL text, this name would match rows through its OR. The 0 shows that it is
  // compared as a plain name.
  EXPECT_EQ(precondition.Load("x' OR '1'='1"), 0);
}

// Runs SQL on the fixture's catalogue through a connection of its own.
void ExecuteOnCatalogue(const std::string& database, const char* sql) {
  sqlite3* db = nullptr;
  // An ASSERT returns only from this helper, so after a failed open the calling test still carries
  // on.
  ASSERT_EQ(sqlite3_open(database.c_str(), &db), SQLITE_OK);
  EXPECT_EQ(sqlite3_exec(db, sql, nullptr, nullptr, nullptr), SQLITE_OK) << sql;
  sqlite3_close(db);
}

TEST_F(CQNConfPreConditionTest, ATableThatCouldNotBeReadDoesNotSpoilLaterLoads) {
  const std::string database = m_folder.PathOf("catalogue.db");
  ExecuteOnCatalogue(database, "ALTER TABLE QNTR_PRECONDITIONS RENAME TO QNTR_HIDDEN");
  CQNConfPreCondition unread("SN1");
  // A failed read gives the same 0 as a set without rows.
  EXPECT_EQ(unread.Load("P1"), 0);
  ExecuteOnCatalogue(database, "ALTER TABLE QNTR_HIDDEN RENAME TO QNTR_PRECONDITIONS");
  // The columns come from the rows read now, not from the first attempt.
  CQNConfPreCondition read("SN1");
  EXPECT_EQ(read.Load("P1"), 1);
  ASSERT_EQ(read.GetAttributeEntries().size(), 2u);
  EXPECT_EQ(read.GetAttributeEntries()[0].first, "A_TRUE");
  EXPECT_EQ(read.GetAttributeEntries()[1].first, "A_ZERO");
}

TEST_F(CQNConfPreConditionTest, HandlersJudgeTheConditionText) {
  CQNConfPreCondition precondition("SN1");
  struct Case {
    const char* type;
    const char* condition;
    bool allowed;
  };
  // With an empty type the text itself is judged. SCRIPT takes a file name without its .b ending,
  // and names with path parts are refused. The type is case-sensitive: "script" matches no handler
  // and lets "0" pass, which the empty type refuses.
  const Case cases[] = {
      {"", "true", true},
      {"", "1", true},
      {"", "0", false},
      {"", "", false},
      {"", "**.(1 < 2)", true},
      {"", "**.(2 < 1)", false},
      {"SCRIPT", "one", true},
      {"SCRIPT", "two", false},
      {"SCRIPT", "missing", false},
      {"SCRIPT", "../one", false},
      {"SCRIPT", "/etc/one", false},
      {"SCRIPT", "sub\\one", false},
      {"script", "0", true},
  };
  for (const Case& testCase : cases) {
    SCOPED_TRACE(std::string(testCase.type) + ": " + testCase.condition);
    const CPreConditionEntry entry{"", testCase.type, testCase.condition};
    EXPECT_EQ(precondition.CheckEntry(entry, nullptr, nullptr), testCase.allowed);
  }
  // A missing script also answers false, so only the log shows that this one was refused for its
  // name.
  EXPECT_NE(LogText().find("[CFG: precondition script name not allowed: '../one']"), std::string::npos);
}

TEST_F(CQNConfPreConditionTest, EntriesOfALoadedSetAreCheckedInOrder) {
  CQNConfPreCondition precondition("SN1");
  ASSERT_GE(precondition.Load("P1"), 1);
  std::string allowed;
  for (const auto& [attribute, entry] : precondition.GetAttributeEntries()) {
    if (precondition.CheckEntry(*entry, nullptr, nullptr)) allowed += attribute;
  }
  // Had A_ZERO passed as well, the text would read A_TRUEA_ZERO.
  EXPECT_EQ(allowed, "A_TRUE");
}

}  // namespace
