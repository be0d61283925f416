// CQNTranslationTableTest.cpp - languages, substitutes, preloaded and dynamic dictionaries, the
// language switch and text-table mode over SQLite fixtures made by each test.
#include "host/languages/CQNTranslationTable.h"

#include <gtest/gtest.h>
#include <sqlite3.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <ostream>
#include <string>
#include <vector>

#include "catalogue/dataserver/CDataServer.h"
#include "catalogue/store/CQNSStore.h"
#include "foundation/data/CDBServer.h"
#include "foundation/log/QNLogTrace.h"
#include "platform/tests/support/TempFolder.h"

namespace {

// Every statement SQLite starts on a connection opened while a test runs, counted by its text.
std::map<std::string, int> g_translationStatements;

// For this event SQLite passes the statement's SQL text as the last argument, with bound
// parameters left as placeholders. An id can therefore be counted by its quoted form only while
// the look-up writes it into the statement as a literal.
int CountTranslationStatement(unsigned type, void* /*context*/, void* /*statement*/, void* sqlText) {
  if (type == SQLITE_TRACE_STMT) ++g_translationStatements[static_cast<const char*>(sqlText)];
  return 0;
}

// SQLite calls this for each new connection once it is registered as an auto extension. Any result
// other than SQLITE_OK would make the opening of that connection fail.
int TraceTranslationConnection(sqlite3* db, char** /*error*/, const sqlite3_api_routines* /*api*/) {
  sqlite3_trace_v2(db, SQLITE_TRACE_STMT, CountTranslationStatement, nullptr);
  return SQLITE_OK;
}

// The number of statements whose text holds the part.
int StatementsWith(const std::string& part) {
  // Adds up runs, not distinct texts: one statement text started three times counts as 3.
  int count = 0;
  for (const auto& [sql, runs] : g_translationStatements) {
    if (sql.find(part) != std::string::npos) count += runs;
  }
  return count;
}

// Counts matches that do not overlap, because the search goes on behind the match just found. The
// part must not be empty: the search position would then never advance and the loop would not end.
int Occurrences(const std::string& text, const std::string& part) {
  int count = 0;
  for (size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + part.size())) ++count;
  return count;
}

// German and English with English standing in German's place; "at" falls back on "ch", which
// falls back on German: "at" sorts first, so its text needs the second substitute round.
const std::vector<std::string> kTranslationLanguages = {
    "CREATE TABLE SPRACHEN (id TEXT, ersatz_sprache TEXT)",
    "INSERT INTO SPRACHEN VALUES ('de', ''), ('EN', 'DE'), ('at', 'ch'), ('ch', 'de')",
};

// Invented texts; TEXT_Q's key holds a quote, "GR\xD6SSE" is a Latin-1 key.
const std::vector<std::string> kTranslationTexts = {
    "CREATE TABLE QNTR_DICTIONARY (QNCR_CODE TEXT, de TEXT, en TEXT, at TEXT, ch TEXT)",
    "INSERT INTO QNTR_DICTIONARY VALUES ('TEXT_A', 'Nur deutsch', '', '', '')",
    "INSERT INTO QNTR_DICTIONARY VALUES ('TEXT_B', 'Zwei', 'Two', '', 'Zwoi')",
    "INSERT INTO QNTR_DICTIONARY VALUES ('TEXT_EMPTY', '', '', '', '')",
    "INSERT INTO QNTR_DICTIONARY VALUES ('O''NEIL', 'Zitat', 'Quote', '', '')",
    "INSERT INTO QNTR_DICTIONARY VALUES (CAST(X'4752D6535345' AS TEXT), 'gross', 'large', '', '')",
    "INSERT INTO QNTR_DICTIONARY VALUES ('STO_LOCALE', 'de_DE', 'en_US', '', '')",
};

// Gives each test its own folder, log file and statement counts. The SQLite hook, the log instance
// and the store keys belong to the whole process, so SetUp and TearDown have to set and undo them
// in pairs.
class CQNTranslationTableTest : public testing::Test {
protected:
  void SetUp() override {
    g_translationStatements.clear();
    // The hook acts only on connections opened after this call, so it has to be registered before
    // a test makes its first database. The cast is needed because SQLite declares the parameter as
    // a function without arguments, although it calls it with three.
    ASSERT_EQ(sqlite3_auto_extension(reinterpret_cast<void (*)()>(TraceTranslationConnection)), SQLITE_OK);
    QNLogTrace::Destroy();
    QNLogTrace::GetInstance().SetFileName(m_folder.PathOf("log.txt").c_str());
    QNLogTrace::GetInstance().Enable();
  }
  void TearDown() override {
    // The table was handed the database server and the data server, and the data server was handed
    // the database server. Users go before what they use, and the connections are closed last.
    m_table.reset();
    m_dataServer.reset();
    EXPECT_TRUE(m_server.CloseAll());
    // Without this, connections opened by later tests of the same process would still be traced
    // into the counts.
    sqlite3_cancel_auto_extension(reinterpret_cast<void (*)()>(TraceTranslationConnection));
    // Store entries outlive the fixture, so a language database or screen encoding left here would
    // change how the next test loads its table. Tests that set neither key pass through here too,
    // hence the removal only if present.
    for (const char* key : {"CATALOG.ENCODING.SCREEN", "CATALOG.DEFAULTDATABASE.LANGUAGE"}) {
      CQNSStore::RemoveIfPresent(key);
    }
    QNLogTrace::Destroy();
  }

  // An SQLite database under the connection name, filled by the statements.
  void MakeDatabase(const char* name, const std::vector<std::vector<std::string>>& statementLists) {
    // The file is replaced by an empty one, which SQLite accepts as a database without tables. A
    // test may thus use the same connection name several times, provided it has closed the
    // connections before.
    const std::string path = m_folder.PathOf(std::string(name) + ".db3");
    std::filesystem::remove(path);
    std::ofstream(path, std::ios::binary).close();
    CDBConnection* connection = m_server.InitDB(CLunexString("SQLITE;" + path), name);
    // A failed ASSERT ends only this helper, not the test that called it, and it is the reason the
    // helper returns void.
    ASSERT_NE(connection, nullptr);
    for (const auto& statements : statementLists) {
      for (const std::string& sql : statements) ASSERT_TRUE(m_server.Exec(connection, sql)) << sql;
    }
  }
  // The translation table over "LANGUAGE_DB", loaded.
  void LoadTable(const std::vector<std::vector<std::string>>& statementLists) {
    // The lists run in the given order, so a table must come before the rows and indexes that
    // refer to it. In the tests that call this, the data server is still null: the texts come from
    // the language database alone.
    MakeDatabase("LANGUAGE_DB", statementLists);
    m_table = std::make_unique<CQNTranslationTable>(m_server, m_dataServer.get());
    m_table->LoadTranslateTable();
  }
  // Flushes first so that lines still held by the log reach the file before it is read. The result
  // holds everything logged since SetUp, so a test that loads several tables has to count totals
  // or compare with an earlier count.
  std::string Log() {
    QNLogTrace::GetInstance().Flush();
    std::ifstream in(m_folder.PathOf("log.txt"), std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
  }

  // Members are destroyed in reverse order: the table goes first and the folder with the database
  // files last.
  CTempFolder m_folder{"translation"};
  CDBServer m_server;
  std::unique_ptr<CDataServer> m_dataServer;
  std::unique_ptr<CQNTranslationTable> m_table;
};

// --- the dictionary, preloaded or looked up one id at a time ---------------------------------

struct CDictionaryMode {
  // One way of reading the dictionary: the extra statements that bring it about and whether the
  // table should then report dynamic translation. An index on the key column is what switches from
  // preloading to single look-ups.
  const char* name;
  std::vector<std::string> index;
  bool dynamic;
};

// GoogleTest finds this by its name and argument type and prints the mode's name in failure
// messages instead of the raw bytes of the struct.
void PrintTo(const CDictionaryMode& mode, std::ostream* out) { *out << mode.name; }

// Runs each test body once per mode, so preloaded and dynamic dictionaries are held to the same
// answers.
class CQNTranslationTableModeTest : public CQNTranslationTableTest,
                                    public testing::WithParamInterface<CDictionaryMode> {};

TEST_P(CQNTranslationTableModeTest, TranslatesWithSubstitutesAndBothSpellings) {
  LoadTable({kTranslationLanguages, kTranslationTexts, GetParam().index});
  EXPECT_EQ(Occurrences(Log(), "LoadTranslateTable: DynamicTranslate = true\n"), GetParam().dynamic ? 1 : 0);
  EXPECT_EQ(Occurrences(Log(), "LoadTranslateTable: db = LANGUAGE_DB\n"), 1);

  // Language and key are matched differently: "en" finds the listed "EN", and "EN" has its
  // substitute "DE" resolved to "de". An id whose whole substitute chain is empty gives an empty
  // text, while an unknown id gives itself. Quotes within a key stay part of it, so the key with
  // OR matches no row and comes back unchanged.
  struct {
    const char* language;
    const char* key;
    const char* expected;
  } const cases[] = {
      {"en", "TEXT_A", "Nur deutsch"},  // the substitute's text
      {"EN", "TEXT_B", "Two"},
      {"de", "TEXT_B", "Zwei"},
      {"at", "TEXT_A", "Nur deutsch"},  // at -> ch -> de
      {"at", "TEXT_B", "Zwoi"},         // at -> ch
      {"en", "TEXT_EMPTY", ""},         // known, without any text
      {"en", "NO_SUCH_ID", "NO_SUCH_ID"},
      {"en", "", ""},
      {"en", "O'NEIL", "Quote"},
      {"en", "x' OR '1'='1", "x' OR '1'='1"},
      {"en", "GR\xD6SSE", "large"},      // Latin-1 spelling
      {"en", "GR\xC3\x96SSE", "large"},  // UTF-8 spelling
      {"xx", "TEXT_B", "TEXT_B"},        // a language "SPRACHEN" does not list
  };
  for (const auto& testCase : cases) {
    SCOPED_TRACE(std::string(testCase.language) + " " + testCase.key);
    EXPECT_EQ(m_table->TranslateForLanguage(testCase.key, testCase.language), testCase.expected);
  }
  // The calls below name no language and use the one set here. The locale is itself a dictionary
  // text, the English one of STO_LOCALE.
  m_table->SetLanguage("en");
  EXPECT_EQ(m_table->TranslateText("TEXT_A"), "Nur deutsch");
  EXPECT_EQ(m_table->TranslateCString("TEXT_B"), "Two");
  EXPECT_EQ(m_table->GetLocaleText(), "en_US");
}

TEST_P(CQNTranslationTableModeTest, DuplicateIdKeepsTheFirstRow) {
  // The extra row is inserted after the index has been made. That works in both modes because the
  // index is not unique.
  LoadTable({kTranslationLanguages,
             kTranslationTexts,
             GetParam().index,
             {"INSERT INTO QNTR_DICTIONARY VALUES ('TEXT_B', 'Doppelt', 'Double', '', '')"}});
  EXPECT_EQ(m_table->TranslateForLanguage("TEXT_B", "en"), "Two");
  // Only a preload reads the second row.
  EXPECT_EQ(Occurrences(Log(), "Doppelte Text-ID: TEXT_B\n"), GetParam().dynamic ? 0 : 1);
}

TEST_P(CQNTranslationTableModeTest, EmptyOrMissingLanguagesGiveTheIdWithOneLogLine) {
  for (const bool missing : {false, true}) {
    SCOPED_TRACE(missing ? "missing" : "empty");
    std::vector<std::string> languages = {"CREATE TABLE SPRACHEN (id TEXT, ersatz_sprache TEXT)"};
    if (missing) languages.clear();
    // LoadTable deletes and remakes the file behind "LANGUAGE_DB", so the connection of the
    // previous round has to be closed first.
    EXPECT_TRUE(m_server.CloseAll());
    LoadTable({languages, kTranslationTexts, GetParam().index});
    // The second run shows that repeated look-ups add no further log line. The count after the
    // loops is 2 because the log covers both loads, one line for each.
    for (int run = 0; run < 2; ++run) {
      EXPECT_EQ(m_table->LookupTranslation("TEXT_B", 0), "TEXT_B");
      EXPECT_EQ(m_table->TranslateText("TEXT_A"), "TEXT_A");
    }
    m_table.reset();
  }
  EXPECT_EQ(Occurrences(Log(), "LoadTranslateTable: SPRACHEN missing or empty"), 2);
}

INSTANTIATE_TEST_SUITE_P(
    Dictionary, CQNTranslationTableModeTest,
    testing::Values(CDictionaryMode{"Preloaded", {}, false},
                    CDictionaryMode{
                        "IndexOnCode", {"CREATE INDEX CODES ON QNTR_DICTIONARY (QNCR_CODE)"}, true}),
    [](const testing::TestParamInfo<CDictionaryMode>& info) { return std::string(info.param.name); });

TEST_F(CQNTranslationTableTest, DynamicLookupQueriesEachIdOnce) {
  LoadTable(
      {kTranslationLanguages, kTranslationTexts, {"CREATE INDEX CODES ON QNTR_DICTIONARY (QNCR_CODE)"}});
  ASSERT_NE(Log().find("LoadTranslateTable: Dictionary = QNTR_DICTIONARY\n"), std::string::npos);
  // Nothing was preloaded.
  EXPECT_EQ(StatementsWith("SELECT * FROM QNTR_DICTIONARY"), 0);
  g_translationStatements.clear();  // from here on only the look-ups count
  // NO_SUCH_ID is asked for three times and TEXT_B six times, yet each costs one query. A miss is
  // remembered like a hit, and one query brings the texts of all languages, since index 0 needs no
  // second one after index 1.
  for (int run = 0; run < 3; ++run) {
    EXPECT_EQ(m_table->LookupTranslation("NO_SUCH_ID", 1), "NO_SUCH_ID");
    EXPECT_EQ(m_table->LookupTranslation("TEXT_B", 1), "Two");
    EXPECT_EQ(m_table->LookupTranslation("TEXT_B", 0), "Zwei");
  }
  EXPECT_EQ(StatementsWith("'NO_SUCH_ID'"), 1);
  EXPECT_EQ(StatementsWith("'TEXT_B'"), 1);

  m_table->FreeTranslationTable();
  // Two ids were looked up, TEXT_B and NO_SUCH_ID; the remembered miss is the one counted as a
  // dummy.
  EXPECT_NE(Log().find("[APP: translate table size: 2 total, 1 dummy's]\n"), std::string::npos);
  // Freed: ids stand for themselves again, without a query.
  EXPECT_EQ(m_table->LookupTranslation("TEXT_B", 1), "TEXT_B");
  EXPECT_EQ(StatementsWith("'TEXT_B'"), 1);
}

TEST_F(CQNTranslationTableTest, DictionarySources) {
  // The key column is found by name even when it is not the first, as with ID behind NR; a table
  // without a known key name uses its first column, here CODE. These tables have no columns for
  // the listed languages "at" and "ch", which must not disturb the load.
  struct {
    const char* name;
    std::vector<std::string> dictionary;
    bool dynamic;
  } const cases[] = {
      {"text blocks preloaded by ID",
       {"CREATE TABLE TEXTBLOECKE (NR INTEGER, ID TEXT, de TEXT, en TEXT)",
        "INSERT INTO TEXTBLOECKE VALUES (1, 'TEXT_A', 'Nur deutsch', '')"},
       false},
      {"text blocks with an index on ID",
       {"CREATE TABLE TEXTBLOECKE (NR INTEGER, ID TEXT, de TEXT, en TEXT)",
        "INSERT INTO TEXTBLOECKE VALUES (1, 'TEXT_A', 'Nur deutsch', '')",
        "CREATE INDEX IDS ON TEXTBLOECKE (ID)"},
       true},
      {"first column as key",
       {"CREATE TABLE QNTR_DICTIONARY (CODE TEXT, de TEXT, en TEXT)",
        "INSERT INTO QNTR_DICTIONARY VALUES ('TEXT_A', 'Nur deutsch', '')"},
       false},
  };
  for (const auto& testCase : cases) {
    SCOPED_TRACE(testCase.name);
    EXPECT_TRUE(m_server.CloseAll());
    // The log grows over all cases, so only the difference to this count belongs to the current
    // one.
    const int dynamicBefore = Occurrences(Log(), "DynamicTranslate = true");
    LoadTable({kTranslationLanguages, testCase.dictionary});
    EXPECT_EQ(Occurrences(Log(), "DynamicTranslate = true") - dynamicBefore, testCase.dynamic ? 1 : 0);
    EXPECT_EQ(m_table->TranslateForLanguage("TEXT_A", "en"), "Nur deutsch");
    EXPECT_EQ(m_table->TranslateForLanguage("TEXT_Z", "en"), "TEXT_Z");
    m_table.reset();
  }
}

TEST_F(CQNTranslationTableTest, LanguageDatabaseFromTheStore) {
  MakeDatabase("TEXTS", {kTranslationLanguages, kTranslationTexts});
  // The key has to be set before the load, which reads the connection name from it. No
  // "LANGUAGE_DB" exists in this test, so the texts can only come from "TEXTS".
  ASSERT_TRUE(CQNSStore::SetString("CATALOG.DEFAULTDATABASE.LANGUAGE", "TEXTS"));
  CQNTranslationTable table(m_server, nullptr);
  table.LoadTranslateTable();
  EXPECT_EQ(table.TranslateForLanguage("TEXT_B", "en"), "Two");
  EXPECT_NE(Log().find("LoadTranslateTable: db = TEXTS\n"), std::string::npos);
}

TEST_F(CQNTranslationTableTest, ScreenEncodingRepairsPreloadedTexts) {
  const std::vector<std::string> latin1Text = {
      "INSERT INTO QNTR_DICTIONARY VALUES ('SIZE', CAST(X'4772F6DF65' AS TEXT), '', '', '')"};
  // With UTF-8 as screen encoding, in either spelling, the Latin-1 bytes F6 and DF become C3 B6
  // and C3 9F; with latin1 they stay as stored. The literals are split before the "e" because it
  // is a hex digit and would otherwise be read as part of the escape.
  struct {
    const char* encoding;
    const char* expected;
  } const cases[] = {
      {"UTF-8",
       "Gr\xC3\xB6\xC3\x9F"
       "e"},
      {"utf-8",
       "Gr\xC3\xB6\xC3\x9F"
       "e"},
      {"latin1",
       "Gr\xF6\xDF"
       "e"},
  };
  for (const auto& testCase : cases) {
    SCOPED_TRACE(testCase.encoding);
    EXPECT_TRUE(m_server.CloseAll());
    ASSERT_TRUE(CQNSStore::SetString("CATALOG.ENCODING.SCREEN", testCase.encoding));
    LoadTable({kTranslationLanguages, kTranslationTexts, latin1Text});
    // The English text of SIZE is empty, so the repaired text is also the one reached through the
    // substitute language.
    EXPECT_EQ(m_table->TranslateForLanguage("SIZE", "en"), testCase.expected);
    m_table.reset();
  }
}

// --- choosing the language -------------------------------------------------------------------

TEST_F(CQNTranslationTableTest, SetLanguageFindsLogsAndLearnsLanguages) {
  LoadTable({kTranslationLanguages, kTranslationTexts});
  m_table->SetDefaultLanguageId("de");

  // The index follows the order of the rows in SPRACHEN: "de" is 0 and "EN" is 1. The current
  // language keeps the spelling it was set with.
  m_table->SetLanguage("EN");
  EXPECT_EQ(m_table->GetCurrentLanguage(), "EN");
  EXPECT_EQ(m_table->GetCurrentLanguageIndex(), 1);
  EXPECT_EQ(m_table->GetLocaleText(), "en_US");
  m_table->SetLanguage("EN");  // unchanged: no second line
  EXPECT_EQ(Occurrences(Log(), "[APP: SetLanguage: EN]\n"), 1);

  // An unlisted language is accepted and falls to index 0, German. Setting it also adds it to the
  // known languages, which is why asking for "XX" afterwards gives a text, whereas a language that
  // was never set gives back the id.
  m_table->SetLanguage("xx");
  EXPECT_EQ(m_table->GetCurrentLanguageIndex(), 0);
  EXPECT_EQ(m_table->TranslateText("TEXT_B"), "Zwei");
  // Now a known language, with the first language's texts.
  EXPECT_EQ(m_table->TranslateForLanguage("TEXT_B", "XX"), "Zwei");

  // A second table over the same connection starts without the language learned above. An empty
  // language selects the default id, but the log line shows the empty text that was asked for.
  CQNTranslationTable fresh(m_server, nullptr);
  fresh.LoadTranslateTable();
  fresh.SetDefaultLanguageId("en");
  fresh.SetLanguage("");
  EXPECT_EQ(fresh.GetCurrentLanguage(), "en");
  EXPECT_EQ(fresh.GetCurrentLanguageIndex(), 1);
  EXPECT_EQ(Occurrences(Log(), "[APP: SetLanguage: ]\n"), 1);
}

TEST_F(CQNTranslationTableTest, CheckLanguageIdWithoutTranslators) {
  CQNTranslationTable unloaded(m_server, nullptr);
  // The id is passed by reference and may be rewritten: a listed language stays as spelled, while
  // an unknown or empty one is replaced by "en". The result is false when there is nothing to fall
  // back on, as in a table that was never loaded.
  CLunexString id = "en";
  EXPECT_FALSE(unloaded.CheckLanguageID(id));

  LoadTable({kTranslationLanguages, kTranslationTexts});
  struct {
    const char* id;
    const char* after;
  } const cases[] = {{"EN", "EN"}, {"at", "at"}, {"fr", "en"}, {"", "en"}};
  for (const auto& testCase : cases) {
    SCOPED_TRACE(testCase.id);
    id = testCase.id;
    EXPECT_TRUE(m_table->CheckLanguageID(id));
    EXPECT_EQ(id, testCase.after);
  }

  EXPECT_TRUE(m_server.CloseAll());
  // With only "de" listed, the fallback "en" is unknown too, so "fr" is refused.
  LoadTable(
      {{"CREATE TABLE SPRACHEN (id TEXT, ersatz_sprache TEXT)", "INSERT INTO SPRACHEN VALUES ('de', '')"}});
  id = "fr";
  EXPECT_FALSE(m_table->CheckLanguageID(id));
  // Without a data server this gives false even though "de" is listed; the request is logged all
  // the same. It is a different method from SetDefaultLanguageId, which differs only in the case
  // of its last letter.
  EXPECT_FALSE(m_table->SetDefaultLanguageID("de"));
  EXPECT_NE(Log().find("[APP: SetDefaultLanguageID: de]\n"), std::string::npos);
}

// --- text-table mode and the data server's translators -----------------------------------------

// The catalogue's own dictionary and unit texts, read by the data server's string tables.
const std::vector<std::string> kTranslationStringTables = {
    "CREATE TABLE QNTR_DICTIONARY (QNCR_CODE TEXT, DE TEXT, EN TEXT)",
    "INSERT INTO QNTR_DICTIONARY VALUES ('TEXT_B', 'Zwei', 'Two')",
    "INSERT INTO QNTR_DICTIONARY VALUES ('LINES', 'eins\\Nzwei@Sdrei', 'one\\Ntwo@Sthree')",
    "CREATE TABLE QNTR_UNIT_TRANSLATIONS (QNCR_CODE TEXT, DE TEXT, EN TEXT)",
    "INSERT INTO QNTR_UNIT_TRANSLATIONS VALUES ('MM', 'Millimeter', 'millimetre')",
    "CREATE TABLE QNTR_ATTRIBUTE_TRANSLATIONS (QNCR_CODE TEXT, DE TEXT, EN TEXT)",
    "INSERT INTO QNTR_ATTRIBUTE_TRANSLATIONS VALUES ('POLES', 'Polzahl', 'poles')",
};

TEST_F(CQNTranslationTableTest, TextTableModeUsesTheDataServer) {
  MakeDatabase(CDBServer::kStandardName, {kTranslationStringTables});
  // Kept in the fixture rather than in the test, so TearDown destroys it before closing the
  // connections it reads from. The table below is local and is gone by then.
  m_dataServer = std::make_unique<CDataServer>(&m_server);
  ASSERT_TRUE(m_dataServer->Init());
  CQNTranslationTable table(m_server, m_dataServer.get());
  // LoadTranslateTable is not called here: the string table supplies the texts, and its columns DE
  // and EN decide which languages are accepted, so "XX" is refused below.
  table.SetTextTable(m_dataServer->GetStringTable("QNTR_DICTIONARY"));

  EXPECT_TRUE(table.SetDefaultLanguageID("DE"));
  EXPECT_FALSE(table.SetDefaultLanguageID("XX"));
  CLunexString id = "EN";
  EXPECT_TRUE(table.CheckLanguageID(id));

  table.SetLanguage("EN");
  EXPECT_EQ(table.Translate("TEXT_B", false), "Two");
  // The stored text holds a backslash followed by N, and @S. Translation turns the first into a
  // line break and the second into a semicolon, so one\Ntwo@Sthree becomes two lines, the second
  // being two;three.
  EXPECT_EQ(table.TranslateCString("LINES"), "one\ntwo;three");
  EXPECT_EQ(table.TranslateForLanguage("LINES", "DE"), "eins\nzwei;drei");
  EXPECT_EQ(table.TranslateCString("NO_SUCH_ID"), "NO_SUCH_ID");
  // Unit texts are searched first: MM stands only in the unit table, so this answer cannot come
  // from the dictionary.
  EXPECT_EQ(table.TranslateUnitText("MM", false), "millimetre");
  // The unit texts do not know it: the dictionary's text.
  EXPECT_EQ(table.TranslateUnitText("TEXT_B", false), "Two");
}

}  // namespace
