// TechnicalDatabaseSummaryTest.cpp - the technical database's summary read from a small file made
// here: the version its builder set, the families of motors, controllers and supplies (the other
// data kinds left out), and the files that give no summary.
#include "selection-client/corvane/TechnicalDatabaseSummary.h"

#include <gtest/gtest.h>
#include <sqlite3.h>

#include <string>
#include <vector>

#include "foundation/text/SmallUtilities.h"
#include "platform/tests/support/TempFolder.h"

namespace {

// A database made from the statements; false when one of them fails.
bool MakeDatabase(const std::string& path, const char* statements) {
  sqlite3* database = nullptr;
  bool made = sqlite3_open(path.c_str(), &database) == SQLITE_OK &&
              sqlite3_exec(database, statements, nullptr, nullptr, nullptr) == SQLITE_OK;
  sqlite3_close(database);
  return made;
}

std::vector<std::string> Texts(const CLunexStringList& list) { return {list.begin(), list.end()}; }

}  // namespace

TEST(TechnicalDatabaseSummaryTest, NamesTheVersionAndTheFamiliesOfEachKind) {
  CTempFolder folder("techdb-summary");
  const std::string path = TechnicalDatabasePath(folder.Path() + "/");
  ASSERT_TRUE(
      MakeDatabase(path,
                   "PRAGMA user_version = 7;"
                   "CREATE TABLE TECHDATDEFINITIONMASTER (TDID INTEGER PRIMARY KEY, PRODUKTGRUPPE TEXT,"
                   "  DATENART TEXT, ZUSATZKOMPONENTE TEXT);"
                   "INSERT INTO TECHDATDEFINITIONMASTER VALUES (1, 'SMQ', 'Motordaten', 'N/A'),"
                   "  (2, 'SMQ', 'Wicklungsdaten', 'N/A'), (3, 'ASM', 'Motordaten', 'N/A'),"
                   "  (4, 'SMQ', 'Motordaten', 'N/A'), (5, 'DQC', 'Reglerdaten', 'N/A'),"
                   "  (6, 'DQV', 'Versorgungsdaten', 'N/A'), (7, 'BREMSE', 'Bremsendaten', 'N/A'),"
                   "  (8, '', 'Motordaten', 'N/A');"));
  CTechnicalDatabaseSummary summary;
  ASSERT_TRUE(ReadTechnicalDatabaseSummary(path, summary));
  EXPECT_EQ(summary.fileName, "corvane_2003_test.db3");
  EXPECT_EQ(summary.version, 7);
  EXPECT_EQ(Texts(summary.motorFamilies), (std::vector<std::string>{"ASM", "SMQ"}));
  EXPECT_EQ(Texts(summary.controllerFamilies), (std::vector<std::string>{"DQC"}));
  EXPECT_EQ(Texts(summary.supplyFamilies), (std::vector<std::string>{"DQV"}));
  // Without a translation table the database describes nothing; with its row it says what it is.
  EXPECT_EQ(summary.descriptionGerman, "");
  EXPECT_EQ(summary.descriptionEnglish, "");
  ASSERT_TRUE(
      MakeDatabase(path,
                   "CREATE TABLE translation (SCHLUESSEL TEXT PRIMARY KEY, GERMAN TEXT, ENGLISH TEXT);"
                   "INSERT INTO translation VALUES ('Netz', 'Netz', 'Mains'),"
                   "  ('Datenbankbeschreibung', 'Erfundene Daten', 'Invented data');"));
  ASSERT_TRUE(ReadTechnicalDatabaseSummary(path, summary));
  EXPECT_EQ(summary.descriptionGerman, "Erfundene Daten");
  EXPECT_EQ(summary.descriptionEnglish, "Invented data");
  EXPECT_EQ(Texts(summary.motorFamilies), (std::vector<std::string>{"ASM", "SMQ"}));
}

TEST(TechnicalDatabaseSummaryTest, FilesWithoutASummaryAreReportedAndLeftAlone) {
  CTempFolder folder("techdb-summary");
  const std::string empty = folder.PathOf("empty.db3");
  const std::string other = folder.PathOf("other.db3");
  const std::string text = folder.PathOf("text.db3");
  const std::string missing = folder.PathOf("missing.db3");
  ASSERT_TRUE(MakeDatabase(empty, "PRAGMA user_version = 3;"));
  ASSERT_TRUE(MakeDatabase(other, "CREATE TABLE KURZTYPEN (KURZTYPE TEXT);"));
  ASSERT_TRUE(MakeDatabase(text, "")) << "the file is replaced below";
  {
    std::FILE* file = std::fopen(text.c_str(), "wb");
    ASSERT_NE(file, nullptr);
    std::fputs("no database at all, just a line of text long enough to be looked at\n", file);
    std::fclose(file);
  }
  for (const std::string& path : {empty, other, text, missing}) {
    SCOPED_TRACE(path);
    CTechnicalDatabaseSummary summary;
    summary.version = 99;
    summary.motorFamilies.Add("OLD");
    EXPECT_FALSE(ReadTechnicalDatabaseSummary(path, summary));
    EXPECT_EQ(summary.version, 0);
    EXPECT_EQ(summary.motorFamilies.GetSize(), 0);
    EXPECT_EQ(summary.fileName, path.substr(path.rfind('/') + 1));
  }
  // Looking for a database that is not there does not make one.
  EXPECT_FALSE(FileExists(missing));
}
