// ExecuterSettingsTest.cpp - tests of the script manager's settings and of the report texts.
#include "script/engine/manager/ExecuterSettings.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "catalogue/store/CQNSStore.h"
#include "script/engine/manager/ScriptErrorReport.h"
#include "script/engine/manager/ScriptStore.h"
#include "script/engine/parser/Parser.h"
#include "script/engine/values/OBVal.h"
#include "script/tests/ExecuterTestSupport.h"

namespace {

using QNB::CExecuterSettings;
using QNB::CScriptStore;

// Every test starts without settings and leaves none behind.
class ExecuterSettingsTest : public ::testing::Test {
protected:
  // Also serves as TearDown, so it must stay repeatable and must not rely on a key being present.
  // The settings store and the two flags are reached through static or free functions and outlive
  // the fixture, so a value left here would reach the next test.
  void SetUp() override {
    // The store may hold nothing there.
    (void)CQNSStore::Remove("CATALOG.ORBISK");
    (void)CQNSStore::Remove("CATALOG.SERVERSCRIPTS");
    QNB::SetShowErrorsFlag(false);
    QNB::SetDumpUndefinedFlag(false);
  }
  void TearDown() override { SetUp(); }
  // Declared before the working folder, which takes its path; members are destroyed in reverse
  // order, so the working folder's object goes first.
  CExecuterTempFolder m_folder;
  CExecuterWorkingFolder m_workingFolder{m_folder.Path()};
  CExecuterModeScope m_mode;
  CScriptStore m_store;
  CExecuterSettings m_settings;
};

TEST_F(ExecuterSettingsTest, DefaultsWithoutAnyKey) {
  QNB::SetMode(QNB::kModeEcmaWord);
  m_settings.Init(m_store);
  EXPECT_EQ(m_store.GetCheckInterval(), 30);
  EXPECT_EQ(m_settings.GetDebugTimeout(), 5);
  // With no key set, the script folder is "scripts" under the working folder, here the temporary
  // one.
  EXPECT_EQ(m_store.GetScriptFolder(), m_folder.Str("scripts"));
  EXPECT_EQ(m_store.GetFileExtension(), ".b");
  EXPECT_EQ(QNB::GetLanguageMode(), 0xC0000000u);
  EXPECT_EQ(QNB::GetDefaultMode(), 0xC0000000u);
  EXPECT_FALSE(QNB::GetShowErrorsFlag());
  EXPECT_FALSE(QNB::GetDumpUndefinedFlag());
  EXPECT_EQ(m_settings.GetVersion(), "2.8.7");
}

TEST_F(ExecuterSettingsTest, ModeTextsAndTheirRemoval) {
  // Letter case in the mode text does not matter, and an empty text gives the same mode as a
  // missing key, 0xC0000000.
  struct {
    const char* text;
    uint32_t mode;
  } cases[] = {{"ECMA", 0x20000000u}, {"Full-Ecma", 0x30000000u}, {"ecma5", 0xC0000000u}, {"", 0xC0000000u}};
  for (const auto& row : cases) {
    SCOPED_TRACE(row.text);
    ASSERT_TRUE(CQNSStore::SetString("CATALOG.ORBISK.MODE", row.text));
    m_settings.Init(m_store);
    EXPECT_EQ(QNB::GetLanguageMode(), row.mode);
    EXPECT_EQ(QNB::GetDefaultMode(), row.mode);
  }
  // The last row left 0xC0000000, so ecma is set again to give the removal below something to
  // undo.
  ASSERT_TRUE(CQNSStore::SetString("CATALOG.ORBISK.MODE", "ecma"));
  m_settings.Init(m_store);
  ASSERT_EQ(QNB::GetLanguageMode(), 0x20000000u);
  // The undefined constant has its own kind in ecma mode.
  EXPECT_TRUE(QNB::GetUndefined().IsUndefined());
  // Unlike the extension and the check interval, the mode falls back to its default when its key
  // goes.
  ASSERT_TRUE(CQNSStore::Remove("CATALOG.ORBISK.MODE"));
  m_settings.Init(m_store);
  EXPECT_EQ(QNB::GetLanguageMode(), 0xC0000000u);
  EXPECT_FALSE(QNB::GetUndefined().IsUndefined());
}

TEST_F(ExecuterSettingsTest, SettingsOutsideTheirConditionsKeepTheValue) {
  // Init puts a dot before the extension, giving ".txt"; an interval of 0 and a timeout of 4 leave
  // the defaults 30 and 5 in place.
  ASSERT_TRUE(CQNSStore::SetString("CATALOG.ORBISK.FILE_EXT", "txt"));
  ASSERT_TRUE(CQNSStore::SetInt("CATALOG.ORBISK.CACHECHECKSEC", 0));
  ASSERT_TRUE(CQNSStore::SetInt("CATALOG.ORBISK.DEBUG_TIMEOUT", 4));
  m_settings.Init(m_store);
  EXPECT_EQ(m_store.GetFileExtension(), ".txt");
  EXPECT_EQ(m_store.GetCheckInterval(), 30);
  EXPECT_EQ(m_settings.GetDebugTimeout(), 5);

  // The dot is added without looking for one, so ".txt" becomes "..txt". An interval of 1 is
  // already accepted.
  ASSERT_TRUE(CQNSStore::SetString("CATALOG.ORBISK.FILE_EXT", ".txt"));
  ASSERT_TRUE(CQNSStore::SetInt("CATALOG.ORBISK.CACHECHECKSEC", 1));
  ASSERT_TRUE(CQNSStore::SetInt("CATALOG.ORBISK.DEBUG_TIMEOUT", 12));
  m_settings.Init(m_store);
  EXPECT_EQ(m_store.GetFileExtension(), "..txt");
  EXPECT_EQ(m_store.GetCheckInterval(), 1);
  EXPECT_EQ(m_settings.GetDebugTimeout(), 12);

  // Gone or out of range again: what the last Init set stays.
  ASSERT_TRUE(CQNSStore::SetInt("CATALOG.ORBISK.CACHECHECKSEC", -5));
  ASSERT_TRUE(CQNSStore::Remove("CATALOG.ORBISK.FILE_EXT"));
  m_settings.Init(m_store);
  // Neither value returns to its default of 30 or ".b", because the same store object is carried
  // from one Init to the next.
  EXPECT_EQ(m_store.GetCheckInterval(), 1);
  EXPECT_EQ(m_store.GetFileExtension(), "..txt");
}

TEST_F(ExecuterSettingsTest, VersionIsRebuiltAndErrorMessagesStayOn) {
  ASSERT_TRUE(CQNSStore::SetString("CATALOG.ORBISK.EXTRA_VERSION", "-beta"));
  ASSERT_TRUE(CQNSStore::SetBool("CATALOG.ORBISK.SHOW_ERROR_MESSAGES", true));
  ASSERT_TRUE(CQNSStore::SetBool("CATALOG.ORBISK.DUMP_UNDEFINED_VALUES", true));
  m_settings.Init(m_store);
  EXPECT_EQ(m_settings.GetVersion(), "2.8.7-beta");
  EXPECT_TRUE(QNB::GetShowErrorsFlag());
  EXPECT_TRUE(QNB::GetDumpUndefinedFlag());

  // The suffix is joined to the base version on each Init, so removing the key gives the plain
  // "2.8.7" again.
  ASSERT_TRUE(CQNSStore::Remove("CATALOG.ORBISK.EXTRA_VERSION"));
  ASSERT_TRUE(CQNSStore::SetBool("CATALOG.ORBISK.SHOW_ERROR_MESSAGES", false));
  ASSERT_TRUE(CQNSStore::SetBool("CATALOG.ORBISK.DUMP_UNDEFINED_VALUES", false));
  m_settings.Init(m_store);
  EXPECT_EQ(m_settings.GetVersion(), "2.8.7");
  // A stored false does not switch error messages off once they are on, while the dump flag
  // follows its key both ways. This is why SetUp resets the flag directly.
  EXPECT_TRUE(QNB::GetShowErrorsFlag());
  EXPECT_FALSE(QNB::GetDumpUndefinedFlag());
}

TEST_F(ExecuterSettingsTest, ScriptFolderFromEitherKey) {
  // An empty path counts as not set, so the SERVERSCRIPTS key decides. Its backslashes become
  // slashes, the trailing one is dropped, and the relative path is taken from the working folder.
  ASSERT_TRUE(CQNSStore::SetString("CATALOG.ORBISK.PATH", ""));
  ASSERT_TRUE(CQNSStore::SetString("CATALOG.SERVERSCRIPTS.PATH", "server\\scripts\\"));
  m_settings.Init(m_store);
  EXPECT_EQ(m_store.GetScriptFolder(), m_folder.Str("server/scripts"));
  // With both keys filled, the ORBISK path wins.
  ASSERT_TRUE(CQNSStore::SetString("CATALOG.ORBISK.PATH", m_folder.Str("own")));
  m_settings.Init(m_store);
  EXPECT_EQ(m_store.GetScriptFolder(), m_folder.Str("own"));
}

TEST(ExecuterReportTest, ReportTextsAndTheirLogBlock) {
  EXPECT_EQ(QNB::BuildEditorCommand("C:\\cat\\scripts\\init.b", 3, 7),
            "OPEN FILE\tC:/cat/scripts/init.b\tROW\t3\tCOL\t7\t");
  EXPECT_EQ(QNB::BuildEditorCommand("", 3, 7), "");
  EXPECT_EQ(QNB::BuildRuntimeReport("Error, unknown function: f:0", "/s/a.b", "node error!\n"),
            "Error, unknown function: f:0\t/s/a.b\nnode error!\n");
  // Each entry holds the line number, the error mark and the text; the marked line gets "=>" after
  // its number.
  const std::vector<QNB::CReportLine> lines = {{1, false, "a = 1"}, {2, true, "b = )"}};
  EXPECT_EQ(QNB::BuildSyntaxReport("t.b", "syntax error in expression!", 2, 5, lines),
            "Orbisk error in file t.b:\nsyntax error in expression!\nPosition:\t row=2\t col= 5\n\n"
            "1\t:a = 1\n2=>\t:b = )\n");

  // Long lines are cut around the column; cuts fall between UTF-8 characters.
  const std::string a(1000, 'a');
  const std::string b(1000, 'b');
  const std::string line = a + "@" + b;
  // The line has 2001 bytes with the '@' at column 1001, and 400 bytes are kept. Column 1001 keeps
  // 200 bytes before the '@' and 199 after it; near either end the window shifts to stay 400 wide,
  // and dots appear only on a side that was cut.
  const struct {
    int column;
    std::string expected;
  } cuts[] = {
      {1001, "..." + std::string(200, 'a') + "@" + std::string(199, 'b') + "..."},
      {1, std::string(400, 'a') + "..."},
      {2001, "..." + std::string(400, 'b')},
  };
  for (const auto& cut : cuts) {
    SCOPED_TRACE(cut.column);
    EXPECT_EQ(QNB::CutReportLine(line, cut.column), cut.expected);
  }
  EXPECT_EQ(QNB::CutReportLine("short", 300), "short");
  std::string umlauts;
  for (int i = 0; i < 300; ++i) umlauts += "\xC3\xA4";
  // The 600 bytes are two-byte characters. Column 302 is byte index 301, so a plain cut would keep
  // indexes 101 to 500 and split a character at both ends; moving both cuts inward leaves 398
  // bytes.
  const CLunexString cutUmlauts = QNB::CutReportLine(umlauts, 302);
  EXPECT_EQ(cutUmlauts, "..." + umlauts.substr(0, 398) + "...");
  const std::vector<QNB::CReportLine> longLines = {{1, true, line}};
  // The syntax report cuts its lines itself, around the error column it is given, so the first
  // expected cut reappears here.
  EXPECT_EQ(
      QNB::BuildSyntaxReport("t.b", "m", 1, 1001, longLines),
      "Orbisk error in file t.b:\nm\nPosition:\t row=1\t col= 1001\n\n1=>\t:" + cuts[0].expected + "\n");

  // The capture has to exist before the report is shown, since the count below reads what it
  // caught.
  CExecuterLogCapture log;
  QNB::ShowScriptError("the report\n", "");
  EXPECT_EQ(log.Count("[ORBISK: *************************************\nthe report\n]\n"), 1);
}

}  // namespace
