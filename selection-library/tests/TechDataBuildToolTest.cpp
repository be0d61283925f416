// TechDataBuildToolTest.cpp - the build tool that makes the technical database from its SQL script.
#include "platform/process/Process.h"
#include "platform/tests/support/TempFolder.h"

#include <gtest/gtest.h>

#include <sqlite3.h>
#include <stdlib.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace {

// Runs the database build tool as a child process on small SQL scripts and checks its exit code
// and the SQLite file it leaves. Each test writes its scripts into its own temporary folder,
// passes script and output path to the tool, then queries the output through a separate read-only
// connection. Successful builds, with and without rows, and failed ones are covered.
class TechDataBuildToolTest : public ::testing::Test {
protected:
  std::string WriteScript(const char* name, const char* text) {
    std::string path = m_folder + "/" + name;
    // The temporary stream closes at the end of this statement, so the text is on disk before the
    // tool reads it.
    std::ofstream(path) << text;
    return path;
  }

  // The tool's exit code.
  static int RunBuildTool(const std::vector<std::string>& arguments) {
    ProcessId tool = SpawnProcess(CORVANE_TECHDB_TOOL, arguments, "");
    // -1 stands for a tool that did not start or did not exit normally, which keeps it apart from
    // the 0 and 1 the tests expect.
    if (tool == kNoProcess) return -1;
    int exitCode = -1;
    if (WaitForProcess(tool, kWaitNoLimit, exitCode) != EProcessWait::Exited) return -1;
    return exitCode;
  }

  // The answer of a one-value query on the file, as text ("<error>" when it fails).
  static std::string QueryBuiltFile(const std::string& path, const char* query) {
    sqlite3* database = nullptr;
    std::string answer = "<error>";
    // Read-only mode does not create a missing file, so an output that was never built answers
    // "<error>".
    if (sqlite3_open_v2(path.c_str(), &database, SQLITE_OPEN_READONLY, nullptr) == SQLITE_OK) {
      sqlite3_stmt* statement = nullptr;
      if (sqlite3_prepare_v2(database, query, -1, &statement, nullptr) == SQLITE_OK &&
          sqlite3_step(statement) == SQLITE_ROW) {
        // Copied into the string here because SQLite's text pointer dies with the statement.
        answer = reinterpret_cast<const char*>(sqlite3_column_text(statement, 0));
      }
      sqlite3_finalize(statement);
    }
    sqlite3_close(database);
    return answer;
  }

  CTempFolder m_tempFolder{"techdata-tool"};
  // Must stay declared after m_tempFolder, as members are initialized in declaration order.
  const std::string m_folder = m_tempFolder.Path();
};

constexpr const char* kToolScript =
    "CREATE TABLE translation (SCHLUESSEL TEXT, GERMAN TEXT, ENGLISH TEXT);\n"
    "INSERT INTO translation VALUES ('Netz', 'Netz', 'Mains'), ('Zusatz', 'Zusatz', 'Additional');\n";

TEST_F(TechDataBuildToolTest, BuildsTheFileWithOrWithoutRows) {
  std::string script = WriteScript("good.sql", kToolScript);
  std::string full = m_folder + "/full.db3";
  std::string empty = m_folder + "/empty.db3";
  ASSERT_EQ(0, RunBuildTool({script, full}));
  ASSERT_EQ(0, RunBuildTool({"--empty", script, empty}));
  EXPECT_EQ("2", QueryBuiltFile(full, "SELECT COUNT(*) FROM translation"));
  EXPECT_EQ("Mains", QueryBuiltFile(full, "SELECT ENGLISH FROM translation WHERE SCHLUESSEL = 'Netz'"));
  // "0" also proves that the table exists; without it the query would give "<error>".
  EXPECT_EQ("0", QueryBuiltFile(empty, "SELECT COUNT(*) FROM translation"));
  EXPECT_FALSE(std::filesystem::exists(full + ".part"));
}

TEST_F(TechDataBuildToolTest, AFailedScriptLeavesThePreviousFile) {
  std::string output = m_folder + "/techdb.db3";
  ASSERT_EQ(0, RunBuildTool({WriteScript("good.sql", kToolScript), output}));

  // The second statement fails after the first has run: nothing of it may reach the output.
  std::string broken = WriteScript("broken.sql",
                                   "CREATE TABLE extra (A TEXT);\n"
                                   "INSERT INTO missing_table VALUES (1);\n");
  EXPECT_EQ(1, RunBuildTool({broken, output}));
  EXPECT_EQ("2", QueryBuiltFile(output, "SELECT COUNT(*) FROM translation"));
  EXPECT_EQ("0", QueryBuiltFile(output, "SELECT COUNT(*) FROM sqlite_master WHERE name = 'extra'"));
  EXPECT_FALSE(std::filesystem::exists(output + ".part"));

  // Missing script and wrong usage fail without writing anything.
  std::string other = m_folder + "/other.db3";
  EXPECT_EQ(1, RunBuildTool({m_folder + "/none.sql", other}));
  // One argument alone names no output, hence the usage failure.
  EXPECT_EQ(1, RunBuildTool({other}));
  EXPECT_FALSE(std::filesystem::exists(other));
}

}  // namespace
