// ConfiguratorTestSupport.h - the catalogue database, servers and log the configurator tests use.
//
// One SQLite catalogue made from kConfiguratorCatalogue: the configurator's tables with a few
// configuration objects, stored statements for the extra information and the bills of
// materials, a few condition complexes and precondition sets. The
// fixture opens it as the standard connection, makes a data server with the configurator
// installed, captures the process log into a file and counts the statements SQLite runs.
#pragma once

#include <gtest/gtest.h>
#include <sqlite3.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <initializer_list>
#include <map>
#include <memory>
#include <sstream>
#include <string>

#include "catalogue/dataserver/CDataServer.h"
#include "catalogue/objects/CQNAttribute.h"
#include "catalogue/objects/CQNRange.h"
#include "catalogue/store/CQNSStore.h"
#include "configurator/model/CCFGData.h"
#include "configurator/model/CCFGObject.h"
#include "configurator/model/CConfiguratorSwitches.h"
#include "configurator/model/CQNConditionServer.h"
#include "configurator/model/ConfiguratorInstall.h"
#include "foundation/app/CRuntimeContext.h"
#include "foundation/data/CDBServer.h"
#include "foundation/log/QNLogTrace.h"
#include "platform/tests/support/TempFolder.h"

// The condition tables put the left expression, operator and right expression at the positions
// 8, 9 and 10 of the complex query's rows: four set columns, then four condition columns before
// them. SQL_STATEMENTS writes a line feed as backslash and n.
inline constexpr const char* kConfiguratorCatalogue = R"SQL(
CREATE TABLE QNTR_CFG_OBJECT (QNCR_IDENT TEXT, QNCR_DICT_ID TEXT, QNCR_DICT_ID_TYPECODE TEXT,
  QNCR_SEPARATOR_PARENT TEXT, QNCR_SEPARATOR_SISTER TEXT, QNCR_CFG_META_SCRIPT TEXT,
  QNCR_IDENT_TEMPLATE TEXT, QNCR_CDATA5 TEXT, QNCR_CDATA9 TEXT);
CREATE TABLE QNTR_CFG_OBJECT_GUI (QNCR_IDENT_CFG_OBJECT TEXT, QNCR_CFG_CONTROL TEXT);
CREATE TABLE QNTR_CFG_OBJECT_STRUCTURE (QNCR_IDENT_CFG_OBJECT TEXT, QNCR_OBJ_IDENT TEXT,
  QNCR_ID_OBJ_TYPE TEXT, QNCR_SUB_CFG_OBJECT TEXT, QNCR_CARD_MIN INTEGER, QNCR_CARD_MAX INTEGER,
  QNCR_BOOL_REQUIRED INTEGER, QNCR_BOOL_AUTOSELECTED INTEGER, QNCR_VIEW_LEVEL INTEGER, QNCR_SORT INTEGER,
  QNCR_IDENT_CFG_ATTRIBUTE_GROUP TEXT, QNCR_MIN_VALUE TEXT, QNCR_MAX_VALUE TEXT, QNCR_BDATA5 TEXT,
  QNCR_BDATA9 TEXT, QNCR_CFG_CONTROL TEXT);
CREATE TABLE QNTR_CFG_OBJECT_STRUCTURE_GUI (QNCR_IDENT_CFG_OBJECT TEXT, QNCR_OBJ_IDENT TEXT,
  QNCR_ID_CONTROL_TYPE INTEGER, QNCR_STYLE_FORMAT TEXT, QNCR_IDENT_IMAGE_ATTRIBUTE TEXT,
  QNCR_BOOL_VALUES_IMAGE INTEGER, QNCR_ID_SORT_VALUES_BY TEXT, QNCR_CONTROL_IDC TEXT, QNCR_HTML_FNAM TEXT);
CREATE TABLE QNTR_CFG_REF_CONTROL_TYPE (QNCR_ID INTEGER, QNCR_IDENT TEXT);
CREATE TABLE QNTR_CFG_CONDITION_COMPLEX (QNCR_ID TEXT, QNCR_IDENT_CFG_OBJECT TEXT, QNCR_OBJ_IDENT TEXT,
  QNCR_ID_OBJ_TYPE TEXT, QNCR_IDENT_ATTRIBUTE TEXT);
CREATE TABLE QNTR_CFG_CONDITION_SET (QNCR_ID TEXT, QNCR_ID_CONDITION_COMPLEX TEXT, QNCR_SORT INTEGER,
  QNCR_NOTE TEXT);
CREATE TABLE QNTR_CFG_CONDITION (QNCR_ID TEXT, QNCR_ID_CONDITION_SET TEXT, QNCR_SORT INTEGER, QNCR_NOTE TEXT,
  QNCR_LEFT TEXT, QNCR_OPERATOR TEXT, QNCR_RIGHT TEXT);
CREATE TABLE QNTR_CFG_VALUE (QNCR_ID INTEGER, QNCR_IDENT_CFG_OBJECT TEXT, QNCR_IDENT_ATTRIBUTE TEXT,
  QNCR_IDENT TEXT, QNCR_BOOL_DEFAULT INTEGER, QNCR_SORT INTEGER, QNCR_ALIAS TEXT);
CREATE TABLE Z_CFG_ADATA (ZC_IDENT_CFG_OBJECT TEXT, ZC_ATTRIBUTE TEXT, ZC_TEXT TEXT);
CREATE TABLE QNTR_PRECONDITIONS (QNCR_ID TEXT, QNCR_ATTRIBUTE TEXT, QNCR_VALUE TEXT,
  QNCR_CONDITIONTYPE TEXT, QNCR_CONDITION TEXT, QNCR_SORT INTEGER);
CREATE TABLE CFG_EXTRAINFO_ROWS (OBJ TEXT, QNCR_IDENT_ATTRIBUTE TEXT, N INTEGER, PRICE TEXT, WEIGHT TEXT);
CREATE TABLE CFG_EXTENSION_ROWS (OBJ TEXT, IDENT_ATTRIBUTE TEXT, IDENT_VALUE TEXT, ATTRIBUTE TEXT, VALUE TEXT);

-- Structure: QNCR_SORT 3, -5 and 7; ROTOR joined with two distinct GUI rows.
INSERT INTO QNTR_CFG_OBJECT_STRUCTURE (QNCR_IDENT_CFG_OBJECT, QNCR_OBJ_IDENT, QNCR_ID_OBJ_TYPE, QNCR_SORT,
  QNCR_VIEW_LEVEL) VALUES ('MOTOR', 'FRAME', '0', 7, 3), ('MOTOR', 'ROTOR', '0', -5, -2), ('MOTOR', 'SHAFT', '0', 3, 1),
         ('MOTOR''S', 'HIDDEN', '0', 1, 5);
INSERT INTO QNTR_CFG_OBJECT VALUES ('MOTOR', 'TXT_MOTOR', 'TC_MOTOR', '-', '/', 'MotorMeta', 'T1', 'c5', 'c9');
INSERT INTO QNTR_CFG_OBJECT_GUI VALUES ('MOTOR', 'GRID');
INSERT INTO QNTR_CFG_OBJECT_STRUCTURE_GUI (QNCR_IDENT_CFG_OBJECT, QNCR_OBJ_IDENT, QNCR_ID_CONTROL_TYPE)
  VALUES ('MOTOR', 'ROTOR', 1), ('MOTOR', 'ROTOR', 2);
INSERT INTO QNTR_CFG_REF_CONTROL_TYPE VALUES (1, 'EDIT'), (2, 'CHECK');

-- C_OR: the first set is false (and stops at its first condition), the second true, the third
-- would name an unknown operand.
INSERT INTO QNTR_CFG_CONDITION_SET VALUES ('S1', 'C_OR', 1, ''), ('S2', 'C_OR', 2, ''), ('S3', 'C_OR', 3, '');
INSERT INTO QNTR_CFG_CONDITION VALUES ('K1', 'S1', 1, '', 'X', '=', '1'),
  ('K2', 'S1', 2, '', 'UNSEEN_AFTER_FALSE', '=', '1'),
  ('K3', 'S2', 1, '', 'X', '=', '2'),
  ('K4', 'S3', 1, '', 'UNSEEN_THIRD_SET', '=', '1');
-- Conditions that keep flipping: a value is shown while it is not the attribute's value.
INSERT INTO QNTR_CFG_CONDITION_SET VALUES ('SF1', 'FLIP_A1', 1, ''), ('SF2', 'FLIP_A2', 1, '');
INSERT INTO QNTR_CFG_CONDITION VALUES ('KF1', 'SF1', 1, '', 'A', '!=', 'a1'), ('KF2', 'SF2', 1, '', 'A', '!=', 'a2');
-- Shown only while W is "on".
INSERT INTO QNTR_CFG_CONDITION_SET VALUES ('SW', 'WHEN_ON', 1, '');
INSERT INTO QNTR_CFG_CONDITION VALUES ('KW', 'SW', 1, '', 'W', '=', 'on');

INSERT INTO QNTR_CFG_VALUE VALUES (1, 'MOTOR', 'VOLTAGE', '400V', 0, 1, 'HIGH');

INSERT INTO Z_CFG_ADATA VALUES (NULL, 'COLOR', 'general'), ('M1', 'COLOR', 'own');

INSERT INTO QNTR_PRECONDITIONS VALUES ('P1', 'A_TRUE', NULL, '', 'true', 1),
  ('P1', 'A_ZERO', '', '', '0', 2), ('P1', 'V_ROW', 'v1', '', 'true', 3);
INSERT INTO QNTR_PRECONDITIONS VALUES ('P2', 'B', 'v1', '', '1', 1), ('P2', 'B', 'v2', '', '1', 2);

-- Three values for M1.PUMP: two rows; four for M2.PUMP: the fourth is ignored.
INSERT INTO CFG_EXTRAINFO_ROWS VALUES ('M1', 'PUMP', 1, '10', '1kg'), ('M1', 'PUMP', 2, '20', '2kg'),
  ('M2', 'PUMP', 1, '11', 'a'), ('M2', 'PUMP', 2, '12', 'b'), ('M2', 'PUMP', 3, '13', 'c'),
  ('M2', 'PUMP', 4, '14', 'd');
INSERT INTO CFG_EXTENSION_ROWS VALUES ('M1', 'PUMP', 'p1', 'NOTE', 'first');

-- Configuration objects. VIEWS: required EDIT attributes at the view levels 1 and 2. SERVED:
-- interval bounds, automatic selection and the order of the sort values. EMPTY: no structure.
INSERT INTO QNTR_CFG_OBJECT VALUES ('VIEWS', 'TXT_VIEWS', 'TC_VIEWS', '', '', '', '', '', ''),
  ('SERVED', 'TXT_SERVED', 'TC_SERVED', '/', ',', '', '', '', ''),
  ('EMPTY', 'TXT_EMPTY', '', '', '', '', '', '', '');
INSERT INTO QNTR_CFG_OBJECT_STRUCTURE (QNCR_IDENT_CFG_OBJECT, QNCR_OBJ_IDENT, QNCR_ID_OBJ_TYPE, QNCR_SORT,
  QNCR_VIEW_LEVEL, QNCR_BOOL_REQUIRED, QNCR_BOOL_AUTOSELECTED, QNCR_MIN_VALUE, QNCR_MAX_VALUE, QNCR_CARD_MIN,
  QNCR_SUB_CFG_OBJECT) VALUES
  ('VIEWS', 'A1', '2', 1, 1, 1, 0, NULL, NULL, 0, NULL), ('VIEWS', 'A2', '2', 2, 2, 1, 0, NULL, NULL, 0, NULL),
  ('SERVED', 'SIZE', '2', -5, 1, 0, 0, '0', '10', 0, NULL),
  ('SERVED', 'VOLT', '2', 3, 1, 0, 0, '1', '', 0, NULL),
  ('SERVED', 'PICK', '2', 7, 1, 0, 1, NULL, NULL, 0, NULL),
  ('SERVED', 'KEEP', '2', 9, 1, 0, 0, NULL, NULL, 0, NULL),
  ('SERVED', 'OPTS', '1', -11, 1, 0, 0, NULL, NULL, 2, 'OPT');
INSERT INTO QNTR_CFG_OBJECT_STRUCTURE_GUI (QNCR_IDENT_CFG_OBJECT, QNCR_OBJ_IDENT, QNCR_ID_CONTROL_TYPE)
  VALUES ('VIEWS', 'A1', 1), ('VIEWS', 'A2', 1), ('SERVED', 'SIZE', 1), ('SERVED', 'VOLT', 1);
INSERT INTO QNTR_CFG_CONDITION_COMPLEX VALUES ('C_KEEP', 'SERVED', 'KEEP', '2', '');

-- C1: the child-object attribute OPT takes instances of P (one by default); P's DEEP nests P
-- again (none by default). C2 names its own configuration script.
INSERT INTO QNTR_CFG_OBJECT VALUES ('C1', 'TXT_C1', '', '', '', '', '', '', ''),
  ('P', 'TXT_P', '', '', '', '', '', '', ''), ('C2', 'TXT_C2', '', '', '', 'Meta', '', '', '');
INSERT INTO QNTR_CFG_OBJECT_STRUCTURE (QNCR_IDENT_CFG_OBJECT, QNCR_OBJ_IDENT, QNCR_ID_OBJ_TYPE, QNCR_SORT,
  QNCR_VIEW_LEVEL, QNCR_CARD_MIN, QNCR_SUB_CFG_OBJECT) VALUES
  ('C1', 'OPT', '1', 1, 1, 1, 'P'), ('C1', 'NAME', '2', 2, 1, 0, NULL), ('P', 'COLOR', '2', 1, 1, 0, NULL),
  ('P', 'DEEP', '1', 2, 1, 0, 'P'), ('C2', 'NAME', '2', 1, 1, 0, NULL);

-- Materials of the bills of materials: MAT1 in the first statement, MAT2 only in the second.
CREATE TABLE MATERIALS (MATNR TEXT, ADATA1 TEXT, EPREIS TEXT, MASS TEXT, ALT INTEGER);
INSERT INTO MATERIALS VALUES ('MAT1', 'MAT1', '12.5', '3', 0), ('MAT2', 'MAT2', '7', '1', 1);

CREATE TABLE SQL_STATEMENTS (id TEXT, sql_statement TEXT, DATENBANK TEXT);
INSERT INTO SQL_STATEMENTS VALUES ('SQL_BOM_MATNR',
  'SELECT ADATA1, EPREIS, MASS FROM MATERIALS WHERE MATNR = @ID AND ALT = 0', ''),
  ('SQL_BOM_MATNR_ALT', 'SELECT ADATA1, EPREIS, MASS FROM MATERIALS WHERE MATNR = @ID AND ALT = 1', '');
INSERT INTO SQL_STATEMENTS VALUES ('SQL_CFG_OBJ_EXTRAINFO',
  'SELECT QNCR_IDENT_ATTRIBUTE, PRICE, WEIGHT FROM CFG_EXTRAINFO_ROWS WHERE OBJ = @OBJ_IDENT ORDER BY QNCR_IDENT_ATTRIBUTE, N', '');
INSERT INTO SQL_STATEMENTS VALUES ('SQL_CFG_OBJ_STATICEXTRAINFO',
  'SELECT ZC_IDENT_CFG_OBJECT || ''_'' || ZC_ATTRIBUTE AS ID, ZC_ATTRIBUTE AS ATTRIBUTE FROM Z_CFG_ADATA WHERE ZC_IDENT_CFG_OBJECT = @OBJ_IDENT', '');
INSERT INTO SQL_STATEMENTS VALUES ('SQL_CFG_OBJ_EXTRAINFO_EXTENSION_COMPLETE',
  'SELECT IDENT_ATTRIBUTE, IDENT_VALUE, ATTRIBUTE, VALUE FROM CFG_EXTENSION_ROWS WHERE OBJ = @OBJ_IDENT', '');
CREATE TABLE SQL_IN_VARS (SQL_ID TEXT, sql_in_var TEXT, prog_var TEXT, format TEXT, prog_context TEXT);
INSERT INTO SQL_IN_VARS VALUES ('SQL_CFG_OBJ_EXTRAINFO', '@OBJ_IDENT', 'OBJ_IDENT', 'text', ''),
  ('SQL_CFG_OBJ_STATICEXTRAINFO', '@OBJ_IDENT', 'OBJ_IDENT', 'text', ''),
  ('SQL_CFG_OBJ_EXTRAINFO_EXTENSION_COMPLETE', '@OBJ_IDENT', 'OBJ_IDENT', 'text', ''),
  ('SQL_BOM_MATNR', '@ID', 'ID', 'text', ''), ('SQL_BOM_MATNR_ALT', '@ID', 'ID', 'text', '');
)SQL";

// Makes the SQLite catalogue of kConfiguratorCatalogue and the further statements at the path;
// SQLite's reason when it fails, else "".
inline std::string WriteConfiguratorCatalogue(const std::string& path,
                                              const std::string& moreStatements = "") {
  sqlite3* db = nullptr;
  if (sqlite3_open(path.c_str(), &db) != SQLITE_OK) {
    // SQLite usually hands out a connection even when opening fails, so it has to be closed on
    // this path too; closing a null handle does nothing.
    sqlite3_close(db);
    return "cannot open " + path;
  }
  char* error = nullptr;
  // The further statements run after the catalogue's own, so they can insert into its tables or
  // alter its rows.
  const std::string statements = kConfiguratorCatalogue + moreStatements;
  // Execution stops at the first statement that fails, and the ones before it stay in the file.
  // The path must not hold a catalogue already: the plain CREATE TABLE statements would fail on
  // the existing tables.
  const int made = sqlite3_exec(db, statements.c_str(), nullptr, nullptr, &error);
  // The message is copied into the string before sqlite3_free releases it. A failure without a
  // message still gives "failed", so an empty result always means success.
  std::string reason = made == SQLITE_OK ? "" : error != nullptr ? error : "failed";
  sqlite3_free(error);
  sqlite3_close(db);
  return reason;
}

// Every statement SQLite starts while a fixture runs, by its text.
inline std::map<std::string, int>& ConfiguratorStatementRuns() {
  // One map serves the whole process, whichever connection runs the statement, and it is made at
  // the first call. Nothing empties it by itself; the fixture clears it in SetUp.
  static std::map<std::string, int> runs;
  return runs;
}

// Trace callback that adds one to the count of the statement's text. The last argument is a text
// only for SQLITE_TRACE_STMT, hence the check before the cast. SQLite passes the text with its
// placeholders unexpanded, so a prepared statement run three times with different bound values
// counts 3 under a single key.
inline int CountConfiguratorStatement(unsigned type, void* /*context*/, void* /*statement*/, void* sqlText) {
  if (type == SQLITE_TRACE_STMT) ++ConfiguratorStatementRuns()[static_cast<const char*>(sqlText)];
  return 0;
}

// Has the form of an SQLite extension entry point, so that sqlite3_auto_extension can have it
// called for each connection opened afterwards. That puts the trace on connections that the
// database server opens internally, without access to their handles. A result other than SQLITE_OK
// would make the opening of the connection fail.
inline int TraceConfiguratorConnection(sqlite3* db, char** /*error*/, const sqlite3_api_routines* /*api*/) {
  sqlite3_trace_v2(db, SQLITE_TRACE_STMT, CountConfiguratorStatement, nullptr);
  return SQLITE_OK;
}

// Gives each test its own catalogue file, log file, database server and data server, while the
// statement counts, the log instance, the configurator's switches and the runtime context are
// shared by the process. SetUp therefore starts from cleared counts and a new log, and TearDown
// puts the shared settings back, so that tests don't depend on the order they run in. A derived
// fixture that overrides either method has to call the one here.
class ConfiguratorFixture : public testing::Test {
protected:
  // Builds the environment from the bottom up: trace hook, log, catalogue file, connection,
  // configurator, data server. Each step uses the ones before it, so the order matters. A failed
  // ASSERT leaves the method at that point; GoogleTest then skips the test body but still runs
  // TearDown.
  void SetUp() override {
    ConfiguratorStatementRuns().clear();
    // Registered before any connection is opened, since SQLite applies it only to later ones. The
    // function type has to be cast because the interface takes a plain void function. Registering
    // the same function again has no further effect.
    ASSERT_EQ(sqlite3_auto_extension(reinterpret_cast<void (*)()>(TraceConfiguratorConnection)), SQLITE_OK);
    QNLogTrace::Destroy();
    QNLogTrace& log = QNLogTrace::GetInstance();
    log.SetFileName(m_folder.PathOf("log.txt").c_str());
    // Without time stamps the log lines are the same on each run, so tests can compare them as
    // text.
    log.SetTimeStampMode(false);
    // LogText reads the file while the log is still open, so each entry has to reach the file at
    // once.
    log.SetAutoFlush(true);
    log.Enable();

    const std::string database = m_folder.PathOf("catalogue.db");
    // The tables have to be there before the data server starts on this file. The helper has
    // closed its own connection by now, so it holds no lock on the database.
    ASSERT_EQ(WriteConfiguratorCatalogue(database), "");

    // The connection gets the standard name, which is how GetStandardDB finds it in the tests.
    ASSERT_NE(m_dbServer.InitDB("SQLITE;" + database, CDBServer::kStandardName), nullptr);
    // Comes before the data server is made, because Conditions() counts on that server holding the
    // configurator's condition server.
    InstallConfigurator();
    m_dataServer = std::make_unique<CDataServer>(&m_dbServer);
    ASSERT_TRUE(m_dataServer->Init());
    SetCurrentDataServer(m_dataServer.get());
    // Clears a second time: writing the catalogue and starting the data server ran statements
    // through the trace as well. From here on the counts hold only what the test itself causes.
    ConfiguratorStatementRuns().clear();
  }

  // Takes things down in the reverse of their dependencies and resets the process-wide settings a
  // test may have changed. It also runs after a SetUp that stopped early, when m_dataServer can
  // still be null; reset() accepts that.
  void TearDown() override {
    CCFGData::ResetExtraInfoColumns();
    // The data server was given a pointer to m_dbServer, so it goes before the connections are
    // closed, and before the configurator it was made with is uninstalled.
    m_dataServer.reset();
    UninstallConfigurator();
    // Closing is best effort at the end of a test.
    (void)m_dbServer.CloseAll();
    // These switches are static and would otherwise carry over into the next test of the process.
    // A test that changes another static setting needs its reset added here.
    CConfiguratorSwitches::SetIgnoreUnassignedAttributes(false);
    CConfiguratorSwitches::SetConditionEffectFlags(0);
    CConfiguratorSwitches::SetConditionsOn(true);
    CConfiguratorSwitches::SetBomDisabled(false);
    // Opening a configuration leaves the attributes' change notification on.
    CQNAttributeServices::SetNotificationSwitch(false);
    CRuntimeContext::Instance().SetNumberLocale("");
    CRuntimeContext::Instance().SetCatalogDebug(false);
    QNLogTrace::Destroy();
    // Without this, connections opened later by tests that don't use the fixture would be traced
    // and counted too.
    sqlite3_cancel_auto_extension(reinterpret_cast<void (*)()>(TraceConfiguratorConnection));
  }

  // Gives tests the configurator's own type of condition server, where the data server only offers
  // the general interface. The cast holds because SetUp installed the configurator first, so call
  // it only after a SetUp that got through.
  CQNConditionServer& Conditions() {
    return *dynamic_cast<CQNConditionServer*>(m_dataServer->GetConditionServer());
  }

  // The process log so far.
  std::string LogText() const {
    // The file is opened anew at each call, so a test can read the log several times as it grows.
    // Binary mode keeps the bytes as written. A log that doesn't exist yet gives an empty text.
    std::ifstream in(m_folder.PathOf("log.txt"), std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
  }

  // The number of statements run whose text holds the part.
  static int StatementsWith(const std::string& part) {
    // Adds up runs, not distinct texts: if two statements hold the part and ran 2 and 3 times, the
    // result is 5. The search is case-sensitive, and an empty part matches every statement. To
    // check that a cache avoids a query, compare the count before and after the call.
    int count = 0;
    for (const auto& [sql, runs] : ConfiguratorStatementRuns()) {
      if (sql.find(part) != std::string::npos) count += runs;
    }
    return count;
  }

  // Members are destroyed in reverse order, so the folder, declared first, outlives both servers
  // whose files lie in it. The data server, which points to m_dbServer, is likewise declared after
  // it.
  CTempFolder m_folder{"configuratortest"};
  CDBServer m_dbServer;
  std::unique_ptr<CDataServer> m_dataServer;
};

// An attribute of the data with STRING elements (or object elements with the condition of
// conditionIds[i] when one is given) and the flag word.
inline CQNAttribute* AddConfigAttribute(CCFGData& data, const char* name,
                                        std::initializer_list<const char*> values, uint16_t flags = 0,
                                        CQNConditionServer* conditions = nullptr,
                                        std::initializer_list<const char*> conditionIds = {}) {
  auto* attribute = new CQNAttribute();
  auto* range = new CQNRange();
  // Walks along with the values and moves on only when an id is used. With the values a1, a2, a3
  // and the ids FLIP_A1, FLIP_A2, the first two become object elements with a condition and a3
  // stays a plain string. Without a condition server the ids are ignored.
  auto conditionId = conditionIds.begin();
  for (const char* value : values) {
    if (conditions != nullptr && conditionId != conditionIds.end()) {
      auto* element = new CQNAttribute();
      EXPECT_TRUE(element->SetValue("RAW", CVariant(value), nullptr));
      EXPECT_TRUE(element->SetCondition(conditions->GetOrCreateComplex(*conditionId++)));
      // The cast to the interface makes CVariant take the element as an object. Add answers a
      // negative number on failure, so 0 or more is the success check.
      EXPECT_GE(range->Add(CVariant(static_cast<IQNObject*>(element))), 0);
    } else {
      EXPECT_GE(range->Add(CVariant(value)), 0);
    }
  }
  // The checks here are EXPECT, not ASSERT, because ASSERT needs a function that returns void.
  // After a failure the helper therefore goes on and still returns the attribute, with the test
  // marked as failed.
  EXPECT_NE(attribute->SetRange(range, false, true), nullptr);
  EXPECT_TRUE(attribute->SetFlags(flags, true));
  EXPECT_TRUE(data.AddChild(name, attribute));
  return attribute;
}

// A child-object attribute (OBJTYPE 1) of the parent whose range lists the children.
inline void AddChildObjectAttribute(CCFGData& parent, const char* name,
                                    std::initializer_list<CCFGData*> children) {
  // The holder is a plain container and not a CQNAttribute; its OBJTYPE 1 matches the catalogue
  // rows whose QNCR_ID_OBJ_TYPE is '1', which name a sub-object. The children go into the range as
  // objects in the given order, and an empty list gives an attribute with an empty range.
  auto* holder = new CQNContainer();
  EXPECT_TRUE(holder->SetValue("OBJTYPE", CVariant(1), nullptr));
  auto* range = new CQNRange();
  for (CCFGData* child : children) EXPECT_GE(range->Add(CVariant(static_cast<IQNObject*>(child))), 0);
  EXPECT_NE(holder->SetRange(range, false, true), nullptr);
  EXPECT_TRUE(parent.AddChild(name, holder));
}

// The object descriptions the configuration object server builds from: the base prototype
// "CFGOBJ" (TYPECODE an attribute, so that its TRANS is the template) and the item prototypes
// "CFGOBJITEM_OBJ" and "CFGOBJITEM_ATTR" with the columns of the attribute query.
inline void RegisterConfigObjectPrototypes(CDataServer& dataServer) {
  // The prototypes are the data server's own containers, filled in place, so this has to run after
  // the server's Init and before a test asks for a configuration object. An ASSERT that fails
  // leaves only this helper; the caller goes on with the failure recorded.
  CQNContainer* base = dataServer.GetContainer("CFGOBJ");
  ASSERT_NE(base, nullptr);
  ASSERT_TRUE(base->AddChild("TYPECODE", new CQNAttribute()));
  for (const char* name : {"1", "SEPARATOR_PARENT", "SEPARATOR_SISTER", "META_SCRIPT", "TEMPLATE"})
    ASSERT_TRUE(base->SetValue(name, CVariant(""), nullptr));
  for (const char* itemName : {"CFGOBJITEM_OBJ", "CFGOBJITEM_ATTR"}) {
    CQNContainer* item = dataServer.GetContainer(itemName);
    ASSERT_NE(item, nullptr);
    // The defaults differ by type: "" for texts, the integer 0 for numbers, and a bool for
    // REQUIRED.
    for (const char* name : {"ATTRIBUTE", "PROTOTYPE", "CONTROL_TYPE", "MIN_VALUE", "MAX_VALUE"})
      ASSERT_TRUE(item->SetValue(name, CVariant(""), nullptr));
    for (const char* name : {"OBJTYPE", "CARD_MIN", "CARD_MAX", "VIEW_LEVEL", "AUTOSELECTED"})
      ASSERT_TRUE(item->SetValue(name, CVariant(0), nullptr));
    ASSERT_TRUE(item->SetValue("REQUIRED", CVariant(false), nullptr));
  }
}

// An attribute item of the object with the given values; answers the item.
inline CQNContainer* AddObjectItem(CCFGObject& object, const char* name,
                                   std::initializer_list<std::pair<const char*, CVariant>> values) {
  auto* item = new CQNContainer();
  // The item gets all its values before it is added to the object, so the object never holds it
  // half filled. The pointer returned is the item just added, which lets a test change single
  // values later.
  for (const auto& [key, value] : values) EXPECT_TRUE(item->SetValue(key, value, nullptr));
  EXPECT_TRUE(object.AddChild(name, item));
  return item;
}

// The type-code template of an object, as the object row gives it (an attribute's text).
inline void SetTypeCodeTemplate(CCFGObject& object, const char* text) {
  // The template is stored as the RAW value of an attribute, since TYPECODE is an attribute in the
  // base prototype too; a plain string value would not have the same shape.
  auto* typeCode = new CQNAttribute();
  EXPECT_TRUE(typeCode->SetValue("RAW", CVariant(text), nullptr));
  EXPECT_TRUE(object.AddChild("TYPECODE", typeCode));
}

// A configurator fixture whose configurations live in the session "S" of the value store, with
// the object descriptions registered and the store's session and CATALOG.CONFIG keys emptied
// before and after each test.
class ConfigurationSessionFixture : public ConfiguratorFixture {
protected:
  static constexpr const char* kSession = "S";

  // The base goes first, because registering the prototypes needs the data server it makes. The
  // store is reached through static calls and isn't part of the fixture, so keys left by an
  // earlier test in the same process are removed here as well as in TearDown.
  void SetUp() override {
    ConfiguratorFixture::SetUp();
    RegisterConfigObjectPrototypes(*m_dataServer);
    CQNSStore::RemoveIfPresent(kSession);
    CQNSStore::RemoveIfPresent("CATALOG.CONFIG");
  }

  // The store is emptied before the base runs, so that whatever the session holds is let go while
  // the data server and the configurator still exist.
  void TearDown() override {
    CQNSStore::RemoveIfPresent(kSession);
    CQNSStore::RemoveIfPresent("CATALOG.CONFIG");
    ConfiguratorFixture::TearDown();
  }

  // Null when the data server has no prototype for the ident or it isn't a CCFGObject. Callers
  // check for that before use.
  CCFGObject* Prototype(const char* ident) {
    return dynamic_cast<CCFGObject*>(m_dataServer->GetCfgObjectPrototype(ident));
  }

  // Sets a value of an attribute item of the prototype; a negative number erases it.
  void ShapePrototype(const char* ident, const char* attribute, const char* name, int value) {
    // Changes the item inside the prototype itself, so call it before making the configuration
    // that should show the change. For example, ("SERVED", "OPTS", "CARD_MIN", 0) replaces the
    // catalogue's 2 by 0, while -1 in its place removes the entry. A negative number can therefore
    // not be stored this way, such as the view level -2.
    CCFGObject* prototype = Prototype(ident);
    ASSERT_NE(prototype, nullptr);
    CVariant item;
    ASSERT_TRUE(prototype->GetValue(attribute, item, nullptr));
    auto* container = dynamic_cast<CQNContainer*>(item.GetObject());
    ASSERT_NE(container, nullptr);
    if (value < 0) {
      // An absent entry is fine.
      (void)container->Erase(name);
    } else {
      ASSERT_TRUE(container->SetValue(name, CVariant(value), nullptr));
    }
  }
};
