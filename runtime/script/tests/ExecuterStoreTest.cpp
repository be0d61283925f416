// ExecuterStoreTest.cpp - tests of the script store: look-up, texts, the table SCRIPTS, change
// detection and line placement.
#include "script/engine/manager/ScriptStore.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <utime.h>

#include <filesystem>
#include <vector>

#include "foundation/crypt/QNCryptCompress.h"
#include "foundation/data/CDBServer.h"
#include "script/engine/values/OBVal.h"
#include "script/tests/ExecuterTestSupport.h"

namespace {

using QNB::CScriptStore;

// Sets a file's last-write time to a fixed value (seconds since 1970).
void ExecuterStoreSetWriteTime(const std::string& path, time_t seconds) {
  struct utimbuf times {};
  times.actime = seconds;
  times.modtime = seconds;
  ASSERT_EQ(utime(path.c_str(), &times), 0);
}

class ExecuterStoreTest : public ::testing::Test {
protected:
  CExecuterTempFolder m_folder;
  CExecuterWorkingFolder m_workingFolder{m_folder.Path()};
};

TEST_F(ExecuterStoreTest, NamesAreLookedUpInTheFolderOrder) {
  // Every place holds an "init.b"; removing the winner each time shows the next in order.
  const char* places[] = {"lib/init.b", "init.b", "catalog/system/SCRIPTS_SERVER/init.b",
                          "catalog/system/SCRIPTS_CFG/init.b", "scripts/init.b"};
  for (const char* place : places) m_folder.Write(place, "x = 1;");
  for (const char* place : places) {
    SCOPED_TRACE(place);
    CScriptStore store;
    ASSERT_TRUE(store.SetScriptPath(m_folder.Str("lib") + "\\"));
    CLunexString path;
    ASSERT_TRUE(store.ResolveScriptPath("init", path, false));
    EXPECT_EQ(path, m_folder.Str(place));
    std::filesystem::remove(m_folder.Path() / place);
  }
  CScriptStore store;
  CLunexString path;
  EXPECT_FALSE(store.ResolveScriptPath("init", path, false));
  EXPECT_EQ(path, "INIT.B");
  EXPECT_FALSE(store.ResolveScriptPath("sub/init", path, true));
  EXPECT_EQ(path, "sub\\init.b");
}

TEST_F(ExecuterStoreTest, RootedAbsoluteAndExtendedNames) {
  m_folder.Write("prog/lib/x.b", "1;");
  m_folder.Write("scripts/lib/x.b", "2;");
  m_folder.Write("scripts/page.txt", "3;");
  m_folder.Write("scripts/Mixed.B", "4;");
  CScriptStore store;
  store.SetProgramFolder(m_folder.Str("prog"));
  CLunexString path;
  // A rooted name is taken from the program folder before the script folder.
  ASSERT_TRUE(store.ResolveScriptPath("\\lib\\x", path, false));
  EXPECT_EQ(path, m_folder.Str("prog/lib/x.b"));
  // An absolute path of this system is tried as it is.
  ASSERT_TRUE(store.ResolveScriptPath(m_folder.Str("scripts/lib/x.b"), path, false));
  EXPECT_EQ(path, m_folder.Str("scripts/lib/x.b"));
  // A name with an extension keeps it; letter case follows the stored name.
  ASSERT_TRUE(store.ResolveScriptPath("page.txt", path, false));
  EXPECT_EQ(path, m_folder.Str("scripts/page.txt"));
  ASSERT_TRUE(store.ResolveScriptPath("mixed.b", path, false));
  EXPECT_EQ(path, m_folder.Str("scripts/Mixed.B"));
  // The temporary names are never files.
  EXPECT_FALSE(store.ResolveScriptPath("__TEMP_SCRIPT__", path, false));
  EXPECT_EQ(path, "__TEMP_SCRIPT__");
  CLunexString folder;
  ASSERT_TRUE(store.ScriptDirectory("\\lib\\x", folder));
  EXPECT_EQ(folder, m_folder.Str("prog/lib/"));
  EXPECT_FALSE(store.ScriptDirectory("nosuch", folder));
}

TEST_F(ExecuterStoreTest, TheProgramFolderIsLookedUpOncePerText) {
  std::filesystem::create_directories(m_folder.Path() / "Prog");
  CScriptStore store;
  // The folder takes the letter case stored on disk.
  store.SetProgramFolder(m_folder.Str("prog") + "\\");
  EXPECT_EQ(store.GetProgramFolder(), m_folder.Str("Prog"));
  std::filesystem::rename(m_folder.Path() / "Prog", m_folder.Path() / "PROG");
  // The same text again keeps the folder found for it; another text is looked up.
  store.SetProgramFolder(m_folder.Str("prog") + "\\");
  EXPECT_EQ(store.GetProgramFolder(), m_folder.Str("Prog"));
  store.SetProgramFolder(m_folder.Str("prog"));
  EXPECT_EQ(store.GetProgramFolder(), m_folder.Str("PROG"));
}

// A name's file is cached under the name and under its own path, so that the script key and the
// text of a run look the file up once; the cache clear forgets both.
TEST_F(ExecuterStoreTest, AResolvedPathNamesItselfUntilTheCacheIsCleared) {
  const std::string file = m_folder.Write("scripts/Page.b", "x = 1;");
  CScriptStore store;
  CLunexString path;
  ASSERT_TRUE(store.ResolveScriptPath("page", path, false));
  EXPECT_EQ(path, file);
  const int32_t key = store.ScriptKey("page");
  std::filesystem::remove(file);
  CLunexString again;
  ASSERT_TRUE(store.ResolveScriptPath(path, again, false));
  EXPECT_EQ(again, file);
  EXPECT_EQ(store.ScriptKey(path), key);
  store.ResetAfterClear(0);
  EXPECT_FALSE(store.ResolveScriptPath(path, again, false));
  EXPECT_FALSE(store.ResolveScriptPath("page", again, false));
}

TEST_F(ExecuterStoreTest, SpellingsOfOneFileShareTheScriptKey) {
  m_folder.Write("scripts/Init.b", "x = 1;");
  CScriptStore store;
  const int32_t key = store.ScriptKey("init");
  EXPECT_LT(key, 0);
  EXPECT_EQ(store.ScriptKey(m_folder.Str("scripts/Init.b")), key);
  EXPECT_EQ(store.ScriptKey("INIT.b"), key);
  EXPECT_NE(store.ScriptKey("other"), key);
  EXPECT_EQ(store.ScriptKey("__TEMP_SCRIPT__"), QNB::InternKey("__TEMP_SCRIPT__"));
  EXPECT_EQ(store.ScriptPathOfKey(QNB::InternKey("never_registered_name")), "never_registered_name");
}

TEST_F(ExecuterStoreTest, TextsAreNormalisedAndContainersDecoded) {
  m_folder.Write("scripts/bom.b",
                 "\xEF\xBB\xBF"
                 "a = 1;\r\nb = 2;\r\n");
  QNCryptCompress codec;
  ASSERT_TRUE(
      codec.WriteStringToFile(CLunexString("secret = 3;"), CLunexString(m_folder.Str("scripts/sealed.b"))));
  CScriptStore store;
  CLunexString text;
  CLunexString path;
  ASSERT_TRUE(store.LoadScriptText("bom", false, text, &path));
  EXPECT_EQ(text, "a = 1;\nb = 2;\n\n");
  EXPECT_EQ(path, m_folder.Str("scripts/bom.b"));
  CLunexString cached;
  ASSERT_TRUE(store.ScriptTextOfKey(store.ScriptKey("bom"), cached));
  EXPECT_EQ(cached, text);
  ASSERT_TRUE(store.LoadScriptText("sealed", false, text));
  EXPECT_EQ(text, "secret = 3;\n");
  EXPECT_FALSE(store.LoadScriptText("nosuch", false, text));
}

TEST_F(ExecuterStoreTest, AParsedScriptIsNotReadAgain) {
  const std::string file = m_folder.Write("scripts/once.b", "first;");
  CScriptStore store;
  bool parsed = false;
  store.SetParseCache([&parsed](const CLunexString&) { return parsed; });
  CLunexString text;
  ASSERT_TRUE(store.LoadScriptText("once", false, text));
  EXPECT_EQ(text, "first;\n");
  parsed = true;
  m_folder.Write("scripts/once.b", "second;");
  ASSERT_TRUE(store.LoadScriptText("once", false, text));
  EXPECT_EQ(text, "");
  ASSERT_TRUE(store.LoadScriptText("once", true, text));
  EXPECT_EQ(text, "first;\n");
}

// The application's data server with a standard database made for the test.
class ExecuterStoreDatabaseTest : public ExecuterStoreTest {
protected:
  void SetUp() override { SetApplicationDBServer(&m_server); }
  void TearDown() override { SetApplicationDBServer(nullptr); }
  void OpenDatabase(const std::vector<CLunexString>& statements) {
    const std::string file = m_folder.Write("catalog.db3", "");
    ASSERT_NE(m_server.InitDB("SQLITE;" + file, CDBServer::kStandardName), nullptr);
    for (const CLunexString& sql : statements) ASSERT_TRUE(m_server.Exec(CLunexString(), sql)) << sql;
  }
  CDBServer m_server;
};

TEST_F(ExecuterStoreDatabaseTest, MissingFilesComeFromTheTableScripts) {
  OpenDatabase({"CREATE TABLE SCRIPTS (ID TEXT, CONTENT TEXT)",
                "INSERT INTO SCRIPTS VALUES ('FROMDB.B', 'y = 2;\r\nz = 3;')",
                "INSERT INTO SCRIPTS VALUES ('OTHER.B', 'wrong')"});
  m_folder.Write("scripts/onDisk.b", "disk;");
  CScriptStore store;
  CLunexString text;
  ASSERT_TRUE(store.LoadScriptText("fromdb", false, text));
  EXPECT_EQ(text, "y = 2;\nz = 3;\n");
  EXPECT_EQ(store.GetDatabaseScriptState(), CScriptStore::kDatabaseAvailable);
  ASSERT_TRUE(store.LoadScriptText("onDisk", false, text));
  EXPECT_EQ(text, "disk;\n");
  // A quote in the name stays inside the literal: no row matches, nothing else runs.
  EXPECT_FALSE(store.LoadScriptText("x' OR ID LIKE '%", false, text));
  EXPECT_FALSE(store.LoadScriptText("nosuch", false, text));
  EXPECT_EQ(store.GetDatabaseScriptState(), CScriptStore::kDatabaseAvailable);
}

TEST_F(ExecuterStoreDatabaseTest, AFailedProbeSwitchesDatabaseScriptsOff) {
  OpenDatabase({"CREATE TABLE OTHER (ID TEXT)"});
  CScriptStore store;
  CLunexString text;
  EXPECT_FALSE(store.LoadScriptText("fromdb", false, text));
  EXPECT_EQ(store.GetDatabaseScriptState(), CScriptStore::kDatabaseUnavailable);
  ASSERT_TRUE(m_server.Exec(CLunexString(), "CREATE TABLE SCRIPTS (ID TEXT, CONTENT TEXT)"));
  ASSERT_TRUE(m_server.Exec(CLunexString(), "INSERT INTO SCRIPTS VALUES ('FROMDB.B', 'y = 2;')"));
  EXPECT_FALSE(store.LoadScriptText("fromdb", false, text));
}

TEST_F(ExecuterStoreTest, ChangedAndRemovedFilesAreNoticedOncePerInterval) {
  CExecuterLogCapture log;
  const std::string edited = m_folder.Write("scripts/edited.b", "1;");
  const std::string removed = m_folder.Write("scripts/removed.b", "2;");
  const std::string kept = m_folder.Write("scripts/kept.b", "3;");
  for (const std::string& file : {edited, removed, kept}) ExecuterStoreSetWriteTime(file, 1000000);
  CScriptStore store;
  CLunexString text;
  for (const char* name : {"edited", "removed", "kept"}) ASSERT_TRUE(store.LoadScriptText(name, false, text));

  const int64_t start = store.GetLastCheck();
  ASSERT_TRUE(store.CheckScriptsChanged(start + 30));
  EXPECT_FALSE(store.IsClearCacheRequested());

  ExecuterStoreSetWriteTime(edited, 1000005);
  std::filesystem::remove(removed);
  // Within the interval nothing is looked at.
  EXPECT_FALSE(store.CheckScriptsChanged(start + 59));
  EXPECT_FALSE(store.IsClearCacheRequested());
  ASSERT_TRUE(store.CheckScriptsChanged(start + 60));
  EXPECT_TRUE(store.IsClearCacheRequested());
  EXPECT_TRUE(store.HasChanged(edited));
  EXPECT_TRUE(store.HasChanged(removed));
  EXPECT_FALSE(store.HasChanged(kept));
  EXPECT_EQ(log.Count("[ORBISK: script '" + edited + "' has changed, clear cache flag set.]\n"), 1);
  EXPECT_EQ(log.Count("[ORBISK: script '" + removed + "' has changed, clear cache flag set.]\n"), 1);
  EXPECT_EQ(log.Count("has changed"), 2);
  // A changed entry is not reported again.
  ASSERT_TRUE(store.CheckScriptsChanged(start + 90));
  EXPECT_EQ(log.Count("has changed"), 2);
}

TEST_F(ExecuterStoreTest, PositionsArePlacedInLines) {
  std::string content;
  for (int line = 1; line <= 15; ++line) content += "line" + std::to_string(line) + "\r\n";
  m_folder.Write("scripts/lines.b", content);
  CScriptStore store;
  CLunexString text;
  CLunexString path;
  ASSERT_TRUE(store.LoadScriptText("lines", false, text, &path));
  // "line1\n" and "line2\n" take 12 bytes: offset 14 is the third byte of line 3.
  struct {
    int32_t offset;
    int delta;
    int number;
    int column;
    const char* line;
  } cases[] = {
      {14, 0, 3, 3, "line3"},
      {14, -2, 1, 3, "line1"},
      {14, -3, 0, 3, ""},
      {14, 10, 13, 3, "line13"},
      {0, 0, 1, 1, "line1"},
      {-1, 0, 0, 0, ""},
      {100000, 0, 0, 0, ""},
      {14, 12, 15, 3, "line15"},
      // Normalising appends a line end, so an empty line 16 follows the last line of the file.
      {14, 13, 16, 3, ""},
      {14, 14, 0, 3, ""},
  };
  for (const auto& row : cases) {
    SCOPED_TRACE(std::to_string(row.offset) + " " + std::to_string(row.delta));
    int column = -1;
    CLunexString line;
    EXPECT_EQ(store.GetSourceLine(path, row.offset, row.delta, column, line), row.number);
    EXPECT_EQ(column, row.column);
    EXPECT_EQ(line, row.line);
  }
  int column = -1;
  CLunexString line;
  EXPECT_EQ(store.GetSourceLine("never_loaded", 0, 0, column, line), 0);
}

}  // namespace
