// CQNStringTableTest.cpp - string-table look-up, marker translation, loading, the text replacer.
#include "catalogue/texts/CQNStringTable.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "catalogue/objects/CQNAttribute.h"
#include "catalogue/objects/ConfiguratorStandIns.h"
#include "foundation/data/CDBServer.h"
#include "foundation/log/QNLogTrace.h"
#include "foundation/web/GuiText.h"
#include "platform/tests/support/TempFolder.h"

namespace {

// Invented catalogue texts. NOTE_X (six characters) is no language column, DE_CH (five) is one;
// the table also shows the usual layout: code, a longer-named column, the languages.
constexpr const char* kStringTableTestRows[] = {
    "CREATE TABLE QNTR_TEXTS (QNCR_CODE TEXT, NOTE_X TEXT, DE TEXT, EN TEXT, DE_CH TEXT)",
    "INSERT INTO QNTR_TEXTS VALUES ('HELLO', 'greeting', 'Hallo', 'Hello', 'Grüezi')",
    "INSERT INTO QNTR_TEXTS VALUES ('ONLYDE', '', 'Nur Deutsch', '', '')",
    "INSERT INTO QNTR_TEXTS VALUES ('ONLYEN', '', '', 'Only English', '')",
    "INSERT INTO QNTR_TEXTS VALUES ('EMPTY', '', '', '', '')",
    "INSERT INTO QNTR_TEXTS VALUES ('DUP', '', 'erste', 'first', '')",
    "INSERT INTO QNTR_TEXTS VALUES ('DUP', '', 'zweite', 'second', '')",
    "INSERT INTO QNTR_TEXTS VALUES ('CAT', '', 'Katze', 'cat', '')",
    "INSERT INTO QNTR_TEXTS VALUES ('DOG', '', 'Hund', 'dog', '')",
    "INSERT INTO QNTR_TEXTS VALUES ('SELF', '', '|SELF|', '', '')",
    "INSERT INTO QNTR_TEXTS VALUES ('PIPE', '', 'a|DOG|b', '', '')",
    "INSERT INTO QNTR_TEXTS VALUES ('O''NEIL', '', 'Zitat', 'quote', '')",
    ("INSERT INTO QNTR_TEXTS VALUES ('LINES', '', char(10) || char(10) || 'eins' || char(10) || char(10) || "
     "'zwei/ndrei' || char(10) || char(10), '', '')"),
    "CREATE TABLE QNTR_NONE (QNCR_CODE TEXT, DE TEXT)",
};

class CQNStringTableTest : public testing::Test {
protected:
  void SetUp() override {
    const std::string database = m_folder + "/texts.db3";
    std::ofstream(database, std::ios::binary).close();
    m_connection = m_server.InitDB(CLunexString("SQLITE;" + database), "TEXTS");
    ASSERT_NE(m_connection, nullptr);
    for (const char* sql : kStringTableTestRows) ASSERT_TRUE(m_server.Exec(m_connection, sql)) << sql;
    QNLogTrace::Destroy();
    QNLogTrace::GetInstance().SetFileName((m_folder + "/log.txt").c_str());
    QNLogTrace::GetInstance().Enable();
  }
  void TearDown() override {
    EXPECT_TRUE(m_server.CloseAll());
    QNLogTrace::Destroy();
  }

  std::string Log() {
    QNLogTrace::GetInstance().Flush();
    std::ifstream in(m_folder + "/log.txt", std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
  }

  // A table on QNTR_TEXTS, loaded with all columns unless told otherwise.
  void MakeTable(CQNStringTable& table, bool load = true) {
    ASSERT_TRUE(table.SetTable("QNTR_TEXTS"));
    if (load) {
      ASSERT_EQ(table.Load(""), 12);
    }
  }

  CTempFolder m_tempFolder{"stringtable"};
  const std::string m_folder = m_tempFolder.Path();
  CDBServer m_server;
  CDBConnection* m_connection = nullptr;
  const CQNStringOverrideMap m_noOverrides{};
};

TEST_F(CQNStringTableTest, LoadKeepsShortNamedColumnsAsLanguages) {
  CQNStringTable table(&m_server, m_connection);
  MakeTable(table);
  EXPECT_TRUE(table.IsLoaded());
  EXPECT_NE(Log().find("Load StringTable: QNTR_TEXTS\n"), std::string::npos);
  EXPECT_EQ(table.GetLanguage(), "DE");

  struct Case {
    const char* language;
    bool hasColumn;
    const char* resolved;
  };
  const std::vector<Case> cases = {
      {"DE_CH", true, "DE_CH"}, {"EN", true, "EN"}, {"NOTE_X", false, "DE"}, {"FR", false, "DE"}};
  // A language without column is replaced by the first language column, the second language.
  for (const Case& row : cases) {
    SCOPED_TRACE(row.language);
    CLunexString language = row.language;
    EXPECT_TRUE(table.ResolveLanguage(language));
    EXPECT_EQ(language, row.resolved);
  }
  for (const Case& row : cases) {
    SCOPED_TRACE(row.language);
    EXPECT_EQ(table.SetSecondLanguage(row.language), row.hasColumn);
  }
  EXPECT_EQ(table.GetText("HELLO", "DE_CH"), "Grüezi");
  EXPECT_EQ(table.GetText("HELLO"), "Hallo");
  // The later of two rows with one code wins.
  EXPECT_EQ(table.GetText("DUP", "EN"), "second");
}

TEST_F(CQNStringTableTest, SecondLanguageFillsEmptyTextsOnlyOnceNamed) {
  CQNStringTable table(&m_server, m_connection);
  MakeTable(table);
  EXPECT_EQ(table.GetText("ONLYDE", "EN"), "ONLYDE");
  ASSERT_TRUE(table.SetSecondLanguage("DE"));
  EXPECT_EQ(table.GetText("ONLYDE", "EN"), "Nur Deutsch");
  EXPECT_EQ(table.GetText("EMPTY", "EN"), "EMPTY");
  EXPECT_EQ(table.GetText("MISSING", "EN"), "MISSING");
  // A language without column clears the second language again.
  EXPECT_FALSE(table.SetSecondLanguage("XX"));
  EXPECT_EQ(table.GetText("ONLYDE", "EN"), "ONLYDE");
}

TEST_F(CQNStringTableTest, LookupTellsKnownKeysFromUnknownOnes) {
  CQNStringTable table(&m_server, m_connection);
  MakeTable(table);
  CLunexString result;
  EXPECT_TRUE(table.Lookup("CAT", "EN", result));
  EXPECT_EQ(result, "cat");
  // Known with empty texts: found, the key as text.
  EXPECT_TRUE(table.Lookup("EMPTY", "EN", result));
  EXPECT_EQ(result, "EMPTY");
  EXPECT_FALSE(table.Lookup("MISSING", result));
  EXPECT_EQ(result, "MISSING");

  struct Case {
    const char* language;
    const char* text;
    bool result;
    bool found;
    const char* after;
  };
  for (const Case& row :
       {Case{"EN", "DOG", true, true, "dog"}, Case{"EN", "EMPTY", true, false, "EMPTY"},
        Case{"EN", "MISSING", false, false, "MISSING"}, Case{"FR", "DOG", false, false, "DOG"}}) {
    SCOPED_TRACE(std::string(row.language) + " " + row.text);
    CLunexString text = row.text;
    bool found = true;
    EXPECT_EQ(table.LookupInPlace(row.language, text, found), row.result);
    EXPECT_EQ(found, row.found);
    EXPECT_EQ(text, row.after);
  }
}

TEST_F(CQNStringTableTest, MarkersTranslateEachKeyBetweenBars) {
  CQNStringTable table(&m_server, m_connection);
  MakeTable(table);
  struct Case {
    const char* text;
    const char* language;
    const char* expected;
  };
  const std::vector<Case> cases = {
      {"|CAT| und |DOG|", "DE", "Katze und Hund"},
      {"|CAT| and |DOG|", "EN", "cat and dog"},
      // Every occurrence of a marker takes its translation.
      {"|CAT|, |CAT|", "EN", "cat, cat"},
      // A key without text becomes the bare key.
      {"x |NOKEY| y", "DE", "x NOKEY y"},
      // A single bar is no marker: the whole text is one key.
      {"a|CAT", "DE", "a|CAT"},
      {"CAT", "DE", "Katze"},
      // A translation holding bars is text, not markers: no endless self-replacement.
      {"|SELF|", "DE", "|SELF|"},
      {"<|PIPE|>", "DE", "<a|DOG|b>"},
      // Line ends: trimmed, pairs collapsed, LF and "/n" become CR LF.
      {"LINES", "DE", "eins\r\nzwei\r\ndrei"},
      {"\n|CAT|\n\n|DOG|\n", "DE", "Katze\r\nHund"},
  };
  for (const Case& row : cases) {
    SCOPED_TRACE(row.text);
    EXPECT_EQ(table.Translate(row.text, m_noOverrides, row.language), row.expected);
  }

  CLunexString text = "|CAT|, |CAT| and |DOG|";
  EXPECT_EQ(table.TranslateInPlace(text, m_noOverrides, "EN"), 2);
  EXPECT_EQ(text, "cat, cat and dog");

  const CQNStringOverrideMap overrides = {{"CAT", "Mieze"}};
  EXPECT_EQ(table.Translate("|CAT| |DOG|", overrides, "DE"), "Mieze Hund");
}

TEST_F(CQNStringTableTest, TranslationsPutInAreNeverReadForMarkers) {
  CQNStringTable table(&m_server, m_connection);
  MakeTable(table);
  // Bars in a translation are text, wherever the translation lands: the second occurrence of a
  // marker is no different from the first, and a translation that holds its own marker twice
  // ends the translation as well.
  const CQNStringOverrideMap overrides = {{"TWICE", "|TWICE||TWICE|"}, {"TOCAT", "|CAT|"}, {"OPEN", "x|"}};
  struct Case {
    const char* text;
    const char* expected;
    int count;
  };
  const Case cases[] = {
      {"|TWICE||TWICE|", "|TWICE||TWICE||TWICE||TWICE|", 1},
      {"|TOCAT| and |TOCAT|", "|CAT| and |CAT|", 1},
      {"|TOCAT| |DOG|", "|CAT| Hund", 2},
      // A bar of a translation does not pair with one of the text after it.
      {"|OPEN|CAT|", "x|CAT|", 1},
  };
  for (const Case& row : cases) {
    SCOPED_TRACE(row.text);
    EXPECT_EQ(table.Translate(row.text, overrides, "DE"), row.expected);
    CLunexString text = row.text;
    EXPECT_EQ(table.TranslateInPlace(text, overrides, "DE"), row.count);
    EXPECT_EQ(text, row.expected);
  }
}

TEST_F(CQNStringTableTest, CurrentLanguageTranslationFallsBackToEnglishThenGerman) {
  CQNStringTable table(&m_server, m_connection);
  MakeTable(table);
  ASSERT_TRUE(table.SetLanguage("DE_CH"));
  struct Case {
    const char* text;
    const char* expected;
  };
  // DE_CH has a text only for HELLO; then EN is tried, then DE.
  for (const Case& row : {Case{"HELLO", "Grüezi"}, Case{"ONLYEN", "Only English"},
                          Case{"ONLYDE", "Nur Deutsch"}, Case{"MISSING", "MISSING"}}) {
    SCOPED_TRACE(row.text);
    CLunexString text = row.text;
    EXPECT_EQ(table.TranslateInPlace(text, m_noOverrides), 1);
    EXPECT_EQ(text, row.expected);
  }
  // With a language given, a text without markers counts whether it is a key of the table.
  CLunexString text = "MISSING";
  EXPECT_EQ(table.TranslateInPlace(text, m_noOverrides, "EN"), 0);
  text = "ONLYDE";
  EXPECT_EQ(table.TranslateInPlace(text, m_noOverrides, "EN"), 1);
  EXPECT_EQ(text, "ONLYDE");
  // An empty language is the current one.
  EXPECT_EQ(table.Translate("HELLO", m_noOverrides, ""), "Grüezi");
}

TEST_F(CQNStringTableTest, UnloadedTableAsksTheDatabaseForEachKey) {
  CQNStringTable table(&m_server, m_connection);
  MakeTable(table, false);
  EXPECT_FALSE(table.IsLoaded());
  EXPECT_EQ(table.GetText("HELLO", "EN"), "Hello");
  EXPECT_EQ(table.GetText("O'NEIL", "EN"), "quote");
  // A key that tries to widen the query is just a key nobody has.
  EXPECT_EQ(table.GetText("x' OR '1'='1", "EN"), "x' OR '1'='1");
  CLunexString result;
  EXPECT_FALSE(table.Lookup("EMPTY", "EN", result));
  EXPECT_EQ(result, "EMPTY");
  CLunexString text = "DOG";
  EXPECT_TRUE(table.LookupInPlace("EN", text));
  EXPECT_EQ(text, "dog");
  EXPECT_EQ(table.Translate("|CAT|/n|DOG|", m_noOverrides, "EN"), "cat\r\ndog");
}

// The data server makes its translators' tables at start-up, before the catalogue's databases
// are open: such a table reads from the standard connection as soon as it is open.
TEST_F(CQNStringTableTest, TableMadeBeforeTheDatabaseReadsItOnceOpen) {
  CDBServer late;
  CQNStringTable table(&late, nullptr);
  MakeTable(table, false);
  EXPECT_EQ(table.Load(""), 0);
  EXPECT_EQ(table.GetText("HELLO", "EN"), "HELLO");
  ASSERT_NE(late.InitDB(CLunexString("SQLITE;" + m_folder + "/texts.db3"), CDBServer::kStandardName),
            nullptr);
  EXPECT_EQ(table.GetText("HELLO", "EN"), "Hello");
  CLunexString text = "DOG";
  EXPECT_TRUE(table.LookupInPlace("DE", text));
  EXPECT_EQ(text, "Hund");
  EXPECT_TRUE(late.CloseAll());
}

TEST_F(CQNStringTableTest, LoadWithoutRowsOrNameLeavesTheTableOnTheDatabase) {
  CQNStringTable unnamed(&m_server, m_connection);
  EXPECT_EQ(unnamed.Load(""), 0);
  EXPECT_EQ(unnamed.GetText("HELLO", "EN"), "HELLO");
  CLunexString language = "EN";
  EXPECT_FALSE(unnamed.ResolveLanguage(language));

  CQNStringTable empty(&m_server, m_connection);
  ASSERT_TRUE(empty.SetTable("QNTR_NONE"));
  EXPECT_EQ(empty.Load(""), 0);
  EXPECT_FALSE(empty.IsLoaded());

  CQNStringTable missing(&m_server, m_connection);
  ASSERT_TRUE(missing.SetTable("QNTR_MISSING"));
  EXPECT_LE(missing.Load(""), 0);
  EXPECT_EQ(missing.GetText("HELLO", "DE"), "HELLO");

  // A column list keeps the code and the listed columns; other languages go to the database.
  CQNStringTable german(&m_server, m_connection);
  ASSERT_TRUE(german.SetTable("QNTR_TEXTS"));
  EXPECT_EQ(german.Load("DE"), 12);
  EXPECT_FALSE(german.SetSecondLanguage("EN"));
  EXPECT_EQ(german.GetText("CAT"), "Katze");
  EXPECT_EQ(german.GetText("CAT", "EN"), "cat");
}

TEST_F(CQNStringTableTest, StdTextReplacerReadsTheNearestConfigurationData) {
  CCFGDataContainer data("PUMP_1");
  ASSERT_TRUE(data.SetValueText("NAME", "Pump", nullptr));
  auto* attribute = new CQNAttribute();
  ASSERT_TRUE(data.AddChild("LABEL", attribute));
  CQNAttribute loose;

  CQNStdTextReplacer replacer("($", "$)");
  CLunexString text = "Type ($NAME$)";
  EXPECT_EQ(replacer.Replace(text, static_cast<IQNObject*>(attribute)), 1);
  EXPECT_EQ(text, "Type Pump");
  EXPECT_EQ(replacer.GetConfigurationData(), &data);

  // Without object the source of the previous run stays.
  text = "($NAME$)!";
  EXPECT_EQ(replacer.Replace(text, nullptr), 1);
  EXPECT_EQ(text, "Pump!");

  // An object without configuration data above it leaves no source: placeholders stay.
  text = "($NAME$)";
  EXPECT_EQ(replacer.Replace(text, static_cast<IQNObject*>(&loose)), 0);
  EXPECT_EQ(text, "($NAME$)");
  EXPECT_EQ(replacer.GetConfigurationData(), nullptr);
}

TEST(GuiTextTest, XmlModeEscapesTwiceAndLetsFormattingTagsPass) {
  struct Case {
    const char* text;
    const char* expected;
  };
  const std::vector<Case> cases = {
      {"<a>", "&amp;lt;a&amp;gt;"},
      {"<b>bold</b>", "&lt;b&gt;bold&lt;/b&gt;"},
      {"&lt;b&gt;", "&lt;b&gt;"},
      {"&amp; & x", "&amp; &amp; x"},
      {"H<sub>2</sub>O<br>", "H&lt;sub&gt;2&lt;/sub&gt;O&lt;br&gt;"},
      {"<h1>T</h1><ul><li>a</li></ul>", "&lt;h1&gt;T&lt;/h1&gt;&lt;ul&gt;&lt;li&gt;a&lt;/li&gt;&lt;/ul&gt;"},
      {"<!-- c -->", "<!-- c -->"},
      {"\"$5~\"", "&amp;quot;&amp;#x24;5&amp;#x7e;&amp;quot;"},
      {"<script>", "&amp;lt;script&amp;gt;"},
  };
  for (const Case& row : cases) {
    SCOPED_TRACE(row.text);
    CLunexString text = row.text;
    EscapeGuiText(kGuiTextEscapeXml, text);
    EXPECT_EQ(text, row.expected);
  }
}

TEST(GuiTextTest, ScriptModeKeepsTheTextOneStringLiteral) {
  struct Case {
    const char* text;
    const char* expected;
  };
  const std::vector<Case> cases = {
      {"say \"hi\"", "say \\\"hi\\\""},
      {"one\r\ntwo\r\n", "one\\\r\ntwo\\\r\n"},
      {"one\ntwo", "one\\\ntwo"},
      // A backslash cannot eat the escape of the quote after it.
      {"\\\"", "\\\\\\\""},
  };
  for (const Case& row : cases) {
    SCOPED_TRACE(row.text);
    CLunexString text = row.text;
    EscapeGuiText(kGuiTextEscapeScript, text);
    EXPECT_EQ(text, row.expected);
  }
}

}  // namespace
