// ShellTestSupport.h - the invented databases of the shell tests and the fixture that opens them.
//
// The application database "MEKASTO_DB" (the sizing tests' invented one with the tables the
// shell reads), the catalogue's "SYSTEM_DB" (the dimension tables over the invented unit table)
// and "LANGUAGE_DB" (TEXTBLOECKE) on the application's database server; the process record and
// the store's session tree emptied before and after.
#pragma once

#include <gtest/gtest.h>

#include <string>

#include "catalogue/store/CQNSStore.h"
#include "foundation/data/CDBServer.h"
#include "mechanics/tests/MechanicsTestSupport.h"
#include "platform/tests/support/TempFolder.h"
#include "shell/data/ProgramConfiguration.h"

// Gives every test its own set of small SQLite files, opened under fixed connection names and
// published as the application's server for the length of that test. The scripts here are plain
// text that SetUp runs into the files before opening them, so a new table or row needs no other
// change. Some rows are deliberately awkward for readers: the ROTATIVE blocks are inserted with
// SEQ 2, 1, 3 and DIAGRAM_VALUES with 1, 5, 2, so insertion order differs from sorted order, and
// the ALLOWED flags mix "true" and "TRUE". KP_Structure and PRINTOUT_BLOCK_DESCRIPTION start
// empty.
inline constexpr const char* kShellTestApplicationTables =
    "CREATE TABLE CONFIGURATION (KEY TEXT, VALUE TEXT);"
    "INSERT INTO CONFIGURATION VALUES ('PROGRAM_VERSION', '3.1.0');"
    "INSERT INTO CONFIGURATION VALUES ('DRIVE_BASE_DB_VERSION', '1.0.7');"
    "INSERT INTO CONFIGURATION VALUES ('USE_PRESELECTION', 'True');"
    "INSERT INTO CONFIGURATION VALUES ('DETAILED_PRINTOUT_ALLOWED', 'yes');"
    "CREATE TABLE KP_Structure (Fx REAL, KP REAL);"
    "CREATE TABLE BRAKE_DATA (MOTOR_TYPE TEXT, ALLOWED TEXT, DIGIT_IN_TYPE_KEY TEXT);"
    "INSERT INTO BRAKE_DATA VALUES ('M1', 'true', '12');"
    "INSERT INTO BRAKE_DATA VALUES ('M2', 'TRUE', '11');"
    "INSERT INTO BRAKE_DATA VALUES ('M3', 'false', '10');"
    "CREATE TABLE DUMMY_MOTOR_VALUES (KIND TEXT, \"COLUMN\" TEXT, VALUE TEXT);"
    "INSERT INTO DUMMY_MOTOR_VALUES VALUES ('_ALL_', 'RATED_SPEED', '3000.5');"
    "INSERT INTO DUMMY_MOTOR_VALUES VALUES ('LINEAR', 'RATED_SPEED', '2');"
    "INSERT INTO DUMMY_MOTOR_VALUES VALUES ('SERVO_ROTATIVE', 'J', '0.0002');"
    "CREATE TABLE PRINTOUT_BLOCKS (MODE TEXT, TYPE TEXT, LAYOUT_BLOCK TEXT, SEQ INTEGER);"
    "INSERT INTO PRINTOUT_BLOCKS VALUES ('COMMON', 'ROTATIVE', 'Motor', 2);"
    "INSERT INTO PRINTOUT_BLOCKS VALUES ('COMMON', 'ROTATIVE', 'Project Data', 1);"
    "INSERT INTO PRINTOUT_BLOCKS VALUES ('COMMON', 'ROTATIVE', 'Curves', 3);"
    "INSERT INTO PRINTOUT_BLOCKS VALUES ('COMMON', 'LINEAR', 'Linear motor', 1);"
    "CREATE TABLE PRINTOUT_BLOCK_DESCRIPTION (LAYOUT_BLOCK TEXT, MODE TEXT, TYPE TEXT, COMMAND TEXT, "
    "DATA_TYPE TEXT, SEQ INTEGER);"
    "CREATE TABLE DIAGRAM_VALUES (STEP REAL);"
    "INSERT INTO DIAGRAM_VALUES VALUES (1);"
    "INSERT INTO DIAGRAM_VALUES VALUES (5);"
    "INSERT INTO DIAGRAM_VALUES VALUES (2);"
    "CREATE TABLE DEFAULT_UNITS (DIMENSION TEXT, METRICS TEXT, BRITISH TEXT);"
    "INSERT INTO DEFAULT_UNITS VALUES ('LENGTH', '4', '3');"
    "INSERT INTO DEFAULT_UNITS VALUES ('MASS', '29', '28');"
    "CREATE TABLE ADDITIONAL_NAVIGATION_LINKS (LANGUAGE_ID TEXT, ID TEXT, DICT_ID TEXT, URL TEXT);"
    "INSERT INTO ADDITIONAL_NAVIGATION_LINKS VALUES ('ALL', 'L1', 'D1', 'http://a');"
    "INSERT INTO ADDITIONAL_NAVIGATION_LINKS VALUES ('ALL', 'L2', '', 'http://b');"
    "INSERT INTO ADDITIONAL_NAVIGATION_LINKS VALUES ('XX', 'L3', 'D3', 'http://c');"
    "CREATE TABLE SIMULATED_DRIVE_HEADERS (TYPE TEXT, SEARCH_MODE TEXT, HEADER_TEXT TEXT);"
    "INSERT INTO SIMULATED_DRIVE_HEADERS VALUES ('ROTATIVE', 'DIRECT', 'H1');"
    "INSERT INTO SIMULATED_DRIVE_HEADERS VALUES ('ROTATIVE', 'ALL', 'H2');"
    "INSERT INTO SIMULATED_DRIVE_HEADERS VALUES ('ROTATIVE', 'FULL', 'H3');"
    "CREATE TABLE ZWK_WIRKUNGSGRAD (ID TEXT, MOTOR REAL, WECHSELRICHTER REAL);"
    "INSERT INTO ZWK_WIRKUNGSGRAD VALUES ('COMMON', 0.9, 0.95);"
    "INSERT INTO ZWK_WIRKUNGSGRAD VALUES ('X1', 0.8, 0.85);"
    "CREATE TABLE QM_COMBINATIONS (M1 INTEGER, W1 INTEGER, M2 INTEGER, M3 INTEGER, M4 INTEGER, W2 INTEGER, "
    "WK1 INTEGER, WK2 INTEGER, DEFLT INTEGER);"
    "INSERT INTO QM_COMBINATIONS VALUES (1, 1, 1, 0, 0, 1, 0, 0, 0);"
    "INSERT INTO QM_COMBINATIONS VALUES (1, 1, 0, 1, 0, 0, 1, 0, 0);";

// The dimension tables over the invented unit table, with one translation column per language.
inline constexpr const char* kShellTestDimensionTranslations =
    "CREATE TABLE QNTR_DIMENSION_TRANSLATIONS (qncr_code TEXT, EN TEXT, DE TEXT);"
    "INSERT INTO QNTR_DIMENSION_TRANSLATIONS VALUES ('LENGTH', 'Length', 'Laenge');"
    "INSERT INTO QNTR_DIMENSION_TRANSLATIONS VALUES ('MASS', 'Mass', 'Masse');";

// TEXTBLOECKE, and a table that a language id smuggling SQL would read from.
inline constexpr const char* kShellTestLanguageTables =
    "CREATE TABLE TEXTBLOECKE (ID TEXT, de TEXT, en TEXT);"
    "INSERT INTO TEXTBLOECKE VALUES ('ProgramVersion', 'Version', 'Release');"
    "CREATE TABLE x (de TEXT);"
    "INSERT INTO x VALUES ('INJECTED');";

// Base for tests that reach the databases through the application's server. A derived fixture with
// its own SetUp must call this one before using a connection, and its TearDown must call this one
// last, since the server is withdrawn and closed here.
class CShellDatabaseTest : public testing::Test {
protected:
  void SetUp() override {
    // The session tree and the configuration record outlive a single test, so both are cleared
    // before anything is set up, whatever ran earlier in the process.
    RemoveSessionKeys();
    GetProgramConfiguration() = ProgramConfiguration();
    const std::string application = m_folder.PathOf("application.db");
    // Four scripts go into the same file. The shell's CREATE TABLE statements have no IF NOT
    // EXISTS, so a table added there must not reuse a name from the three scripts run before it.
    WriteMechanicsTestDatabase(application, kMechanicsTestApplicationDatabase);
    WriteMechanicsTestDatabase(application, kMechanicsTestPictureInfo);
    WriteMechanicsTestDatabase(application, kMechanicsTestUnitFormats);
    WriteMechanicsTestDatabase(application, kShellTestApplicationTables);
    const std::string system = m_folder.PathOf("system.db");
    WriteMechanicsTestDatabase(system, kMechanicsTestDimensions);
    WriteMechanicsTestDatabase(system, kMechanicsTestUnitLabels);
    WriteMechanicsTestDatabase(system, kShellTestDimensionTranslations);
    const std::string language = m_folder.PathOf("language.db");
    WriteMechanicsTestDatabase(language, kShellTestLanguageTables);
    // The connection text is the prefix "SQLITE;" followed by the file's path. Wrapping the prefix
    // in CLunexString is needed because two plain C strings cannot be added. A failure here ends
    // SetUp with the server unpublished; the test body is then skipped, but TearDown still runs.
    ASSERT_NE(m_server.InitDB(CLunexString("SQLITE;") + application.c_str(), "MEKASTO_DB"), nullptr);
    ASSERT_NE(m_server.InitDB(CLunexString("SQLITE;") + system.c_str(), "SYSTEM_DB"), nullptr);
    ASSERT_NE(m_server.InitDB(CLunexString("SQLITE;") + language.c_str(), "LANGUAGE_DB"), nullptr);
    // Published only once all three connections are open. The global refers to a member of this
    // fixture, so it must be reset before the fixture is destroyed.
    SetApplicationDBServer(&m_server);
  }
  void TearDown() override {
    // Withdrawn before the connections close, so nothing can reach a closed connection through the
    // application's server.
    SetApplicationDBServer(nullptr);
    // Not fatal, so a failed close is reported and the record and session tree are still reset for
    // the next test.
    EXPECT_TRUE(m_server.CloseAll());
    GetProgramConfiguration() = ProgramConfiguration();
    RemoveSessionKeys();
  }

  // Runs statements on a connection of the fixture.
  void Exec(const char* connection, const char* sql) { ASSERT_TRUE(m_server.Exec(connection, sql)); }

  // False only when the session was absent.
  static void RemoveSessionKeys() { (void)CQNSStore::Remove("SN0"); }
  // The result of the read is dropped, so an absent value and a stored empty text look alike to
  // the caller; a test that must tell them apart has to ask the store itself.
  static CLunexString StoreText(const CLunexString& path) {
    CLunexString text;
    // Absent: the empty text.
    (void)CQNSStore::GetString(path, text);
    return text;
  }

  // Declared before the server on purpose: members are destroyed in reverse order, so the server
  // goes before the folder that holds its database files.
  CTempFolder m_folder{"shell"};
  CDBServer m_server;
};
