// ConfiguratorBuiltinsTest.cpp - the "cfg" built-ins called from scripts of session "S" over the
// configurator's fixture catalogue.
#include "host/builtins/ConfiguratorBuiltins.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "catalogue/objects/CQNAttribute.h"
#include "catalogue/objects/CQNContainer.h"
#include "catalogue/objects/CQNRange.h"
#include "catalogue/store/CQNSStore.h"
#include "configurator/model/CCFGBom.h"
#include "configurator/model/CCFGData.h"
#include "configurator/model/CCFGObject.h"
#include "configurator/model/CQNConfiguration.h"
#include "configurator/tests/ConfiguratorTestSupport.h"
#include "foundation/data/CDBServer.h"
#include "script/builtins/IQNBuiltinHost.h"
#include "script/engine/manager/QNBExecuter.h"
#include "script/engine/values/OBVal.h"

namespace {

// The application services the page builders ask for: the fixture's database server.
class CConfiguratorTestHost final : public IQNBuiltinHost {
public:
  // Registers this object as the built-in host and the server as the application's database
  // server, both process-wide. Only a reference to the server is kept, so the server has to
  // outlive this object.
  explicit CConfiguratorTestHost(CDBServer& server) : m_server(server) {
    QNB::SetBuiltinHost(this);
    SetApplicationDBServer(&server);
  }
  // Clears both registrations, so nothing run after the test can reach a destroyed host or server.
  ~CConfiguratorTestHost() override {
    SetApplicationDBServer(nullptr);
    QNB::SetBuiltinHost(nullptr);
  }
  // A copy would clear the shared registrations in its destructor while the first object was still
  // in use.
  CConfiguratorTestHost(const CConfiguratorTestHost&) = delete;
  CConfiguratorTestHost& operator=(const CConfiguratorTestHost&) = delete;

  // Text ids come back unchanged, so results do not depend on a language or a dictionary table.
  CLunexString Translate(const CLunexString& textId) override { return textId; }
  CLunexString TranslateForLanguage(const CLunexString& textId, const CLunexString&) override {
    return textId;
  }
  CLunexString CreateTempFileName(const CLunexString&) override { return {}; }
  // The same session whose entries the tests read from the store, as in "S.CONFIGURATIONS.C1".
  CLunexString GetCurrentSessionPath() override { return "S"; }
  CDBServer* GetDatabaseServer() override { return &m_server; }
  int ShowMessageBox(const CLunexString&, const CLunexString&, unsigned) override { return 0; }

private:
  CDBServer& m_server;
};

TEST(ConfiguratorBuiltinsPathTest, PathsAreNormalised) {
  // A whole segment PARENT becomes OWNER, "[" becomes ".RANGE." and "]" is dropped. So "A[1][2]"
  // turns into "A", ".RANGE.1" and ".RANGE.2", while PARENTX stays because only its beginning
  // matches.
  const struct {
    const char* path;
    const char* normal;
  } kPaths[] = {{"PARENT.COLOR[RED]", "OWNER.COLOR.RANGE.RED"},
                {"PARENT.PARENT.A", "OWNER.OWNER.A"},
                {"A]B", "AB"},
                {"A[1][2]", "A.RANGE.1.RANGE.2"},
                {"PARENTX", "PARENTX"},
                {"", ""}};
  for (const auto& row : kPaths) {
    SCOPED_TRACE(row.path);
    EXPECT_EQ(QNB::NormalizeCfgPath(row.path), row.normal);
  }
}

// Each test writes a short script, runs it through a real executer and compares the echoed text.
// Many also look at the configuration objects behind it, so that a built-in's answer and its
// effect are both checked.
class ConfiguratorBuiltinsTest : public ConfigurationSessionFixture {
protected:
  void SetUp() override {
    ConfigurationSessionFixture::SetUp();
    ASSERT_EQ(QNB::LinkConfiguratorBuiltins(), 70);
    // Remembered before the change below, because the working folder belongs to the whole process
    // and TearDown has to put it back.
    m_previousFolder = std::filesystem::current_path();
    std::filesystem::create_directories(m_folder.PathOf("scripts"));
    // Run writes its script below this folder but names it to the executer only as "case", without
    // a path.
    std::filesystem::current_path(m_folder.PathOf(""));
    // Made after the base SetUp, since from here on the fixture's server is what the built-ins
    // get.
    m_host = std::make_unique<CConfiguratorTestHost>(m_dbServer);
  }
  void TearDown() override {
    // Takes things down in reverse: the executer first, then the host with its registrations, and
    // the base fixture with the database server last.
    m_executer.reset();
    m_host.reset();
    std::filesystem::current_path(m_previousFolder);
    ConfigurationSessionFixture::TearDown();
  }

  // Runs the statements in session "S" and answers what they echoed.
  std::string Run(const std::string& statements) {
    // The stream is a temporary, so the file is flushed and closed at the end of this statement,
    // before the executer opens it. Every call overwrites the same file.
    std::ofstream(m_folder.PathOf("scripts/case.b")) << "#mode(ecma)\n" << statements << "\n";
    // The script keeps its name from call to call. Resetting the time of the last check and
    // emptying the cache makes the executer take the new text instead of the one it ran before.
    m_executer->GetScriptStore().SetLastCheck(0);
    m_executer->ClearCache(true);
    // A new map for each run, so the echo buffer holds the output of these statements alone.
    // Whatever must last from one Run to the next has to be in the session's store.
    QNB::TextMap texts;
    QNB::OBVal result;
    m_executer->ExecScript(result, &texts, kSession, "case", nullptr);
    return texts["ECHO_BUFFER"];
  }
  // Opens C1 through the built-in and answers the configuration.
  CQNConfiguration* Initialize() {
    // EXPECT is used because ASSERT cannot return from a function that has a result. If the entry
    // is missing or of another type the answer is null, so callers assert on it before going on.
    EXPECT_EQ(Run("echo cfgInitialize('C1');"), "1");
    IQNObject* stored = nullptr;
    EXPECT_TRUE(CQNSStore::GetObject("S.CONFIGURATIONS.C1", stored));
    return dynamic_cast<CQNConfiguration*>(stored);
  }

  // Adds SQL to the fixture catalogue.
  void AddToCatalogue(const char* sql) {
    // A connection of its own to the catalogue file. Outside a transaction SQLite commits each
    // statement by itself, so the rows are in the file for the fixture's server once this returns.
    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open(m_folder.PathOf("catalogue.db").c_str(), &db), SQLITE_OK);
    char* error = nullptr;
    // Runs all statements of the text in order and stops at the first that fails. On success the
    // message stays null, which sqlite3_free accepts.
    EXPECT_EQ(sqlite3_exec(db, sql, nullptr, nullptr, &error), SQLITE_OK) << (error != nullptr ? error : "");
    sqlite3_free(error);
    sqlite3_close(db);
  }

  std::filesystem::path m_previousFolder;
  std::unique_ptr<CConfiguratorTestHost> m_host;
  // Built with the fixture object, which GoogleTest creates anew for each test, so no cached
  // script passes from one test to another.
  std::unique_ptr<QNBExecuter> m_executer = std::make_unique<QNBExecuter>();
};

TEST_F(ConfiguratorBuiltinsTest, WithoutAConfigurationEveryBuiltinAnswersItsNeutralValue) {
  // The rows share one session, so none of them may open a configuration, or the later rows would
  // no longer test its absence. That is why cfgInitialize gets an empty name here.
  const struct {
    const char* call;
    const char* echoed;
  } kCalls[] = {
      {"cfgGetConfigString()", "{}"},     {"cfgInitialize('')", "0"},
      {"cfgGetValue('A')", ""},           {"cfgSetValue('A', 'x')", "0"},
      {"cfgSetMinMax('A', 1, 2)", "0"},   {"cfgSetCompleteStatus(2)", "0"},
      {"cfgGetCompleteStatus()", "0"},    {"cfgIsComplete()", "0"},
      {"cfgAddPart('', 'MAT1', 1)", "0"}, {"cfgBuildBom()", "0"},
      {"cfgUpdateTypeCode()", ""},        {"cfgIsValueSelectedAnywhere('HIGH', 1)", "0"},
      {"cfgCreateGUITree('C1')", ""},
  };
  for (const auto& row : kCalls) {
    SCOPED_TRACE(row.call);
    EXPECT_EQ(Run(std::string("echo ") + row.call + ";"), row.echoed);
  }
}

TEST_F(ConfiguratorBuiltinsTest, InitializeSetsTheSessionEntries) {
  CQNConfiguration* configuration = Initialize();
  ASSERT_NE(configuration, nullptr);
  CLunexString target;
  ASSERT_TRUE(CQNSStore::GetAlias("S.CFG_THIS", target));
  // The alias target is written without the session, although the alias itself is stored below
  // "S".
  EXPECT_EQ(target, "CONFIGURATIONS.C1");
  // A second call reuses the configuration.
  EXPECT_EQ(Run("echo cfgInitialize('C1');"), "1");
  IQNObject* stored = nullptr;
  ASSERT_TRUE(CQNSStore::GetObject("S.CONFIGURATIONS.C1", stored));
  // Compares addresses: an equal but rebuilt configuration would fail here.
  EXPECT_EQ(stored, configuration);
  // A failed call does not take away the configuration opened before, so the next line still gets
  // more than "{}".
  EXPECT_EQ(Run("echo cfgInitialize('NO_SUCH_OBJECT');"), "0");
  EXPECT_NE(Run("echo cfgGetConfigString();"), "{}");
}

TEST_F(ConfiguratorBuiltinsTest, CompleteStatusOutsideItsRangeChangesNothing) {
  CQNConfiguration* configuration = Initialize();
  ASSERT_NE(configuration, nullptr);
  EXPECT_EQ(Run("echo cfgSetCompleteStatus(1), '|', cfgGetCompleteStatus();"), "1|1");
  // Each script tries the status and then reads it, so "0|1" means refused and still at the 1 set
  // above.
  for (const char* status : {"3", "-1"}) {
    SCOPED_TRACE(status);
    EXPECT_EQ(Run(std::string("echo cfgSetCompleteStatus(") + status + "), '|', cfgGetCompleteStatus();"),
              "0|1");
  }
  EXPECT_EQ(configuration->GetCurrentObject()->GetCompleteStatus(), 1);
}

TEST_F(ConfiguratorBuiltinsTest, SetMinMaxTurnsAPlainValueIntoAnIntervalAttribute) {
  CQNConfiguration* configuration = Initialize();
  ASSERT_NE(configuration, nullptr);
  CCFGData* data = configuration->GetCurrentData();
  ASSERT_TRUE(data->SetValue("PLAIN", CVariant("7"), nullptr));
  EXPECT_EQ(Run("echo cfgSetMinMax('PLAIN', 'a', 9);"), "1");
  CVariant value;
  ASSERT_TRUE(data->GetValue("PLAIN", value, nullptr));
  // The plain value has been replaced by an attribute object that carries the old 7 as its raw
  // value.
  auto* attribute = dynamic_cast<CQNAttribute*>(value.GetObject());
  ASSERT_NE(attribute, nullptr);
  EXPECT_EQ(attribute->GetValueText("RAW", nullptr, nullptr), "7");
  auto* range = dynamic_cast<CQNRange*>(attribute->GetRange());
  ASSERT_NE(range, nullptr);
  EXPECT_TRUE(range->IsIntervalSet());
  // A text lower bound and a numeric upper bound; the raw value reads back through the path.
  EXPECT_EQ(Run("var lo = cfgGetMin('PLAIN'); var hi = cfgGetMax('PLAIN');\n"
                "echo typeof lo, ':', lo, '|', typeof hi, ':', hi, '|', cfgGetValue('PLAIN');"),
            "string:a|number:9|7");
  // The reset succeeds and leaves an empty lower bound, hence nothing between the bars; an unknown
  // name answers 0.
  EXPECT_EQ(Run("echo cfgResetMinMax('PLAIN'), '|', cfgGetMin('PLAIN'), '|', cfgResetMinMax('NONE');"),
            "1||0");
}

TEST_F(ConfiguratorBuiltinsTest, VariablesLiveInTheirContainer) {
  CQNConfiguration* configuration = Initialize();
  ASSERT_NE(configuration, nullptr);
  // A name outside VARIABLES is refused, and the refusal must not leave an empty container behind.
  EXPECT_EQ(Run("echo cfgCreateVariable('X', 'DOUBLE');"), "0");
  EXPECT_FALSE(configuration->GetCurrentObject()->HasValue("VARIABLES"));
  EXPECT_EQ(Run("echo cfgCreateVariable('VARIABLES.X', 'DOUBLE');"), "1");
  CVariant variables;
  ASSERT_TRUE(configuration->GetCurrentObject()->GetValue("VARIABLES", variables, nullptr));
  auto* container = dynamic_cast<CQNContainer*>(variables.GetObject());
  ASSERT_NE(container, nullptr);
  CVariant x;
  ASSERT_TRUE(container->GetValue("X", x, nullptr));
  EXPECT_EQ(x.GetType(), CVariant::kTypeDouble);
  // The existing DOUBLE re-reads the text; a missing one takes the argument as it is.
  EXPECT_EQ(Run("echo cfgSetVariable('VARIABLES.X', '2.5'), '|', (cfgGetVariable('VARIABLES.X') + 1);"),
            "1|3.5");
  // Setting Y creates it without cfgCreateVariable. The container itself has no text to give, so
  // the output ends with the bar.
  EXPECT_EQ(Run("echo cfgSetVariable('VARIABLES.Y', 'text'), '|', cfgGetVariable('VARIABLES.Y'), '|', "
                "cfgGetVariable('VARIABLES');"),
            "1|text|");
}

TEST_F(ConfiguratorBuiltinsTest, StatesCountTheirArguments) {
  ASSERT_NE(Initialize(), nullptr);
  // Two arguments are too few and give 0. With three, even an unknown state name is answered with
  // 1; with four, where a value stands before the state, the unknown name gives 0.
  const struct {
    const char* call;
    const char* echoed;
  } kCalls[] = {
      {"cfgSetState('NAME', 'disable')", "0"},
      {"cfgSetState('NAME', 'no-such-state', true)", "1"},
      {"cfgSetState('NAME', 'v', 'no-such-state', true)", "0"},
  };
  for (const auto& row : kCalls) {
    SCOPED_TRACE(row.call);
    EXPECT_EQ(Run(std::string("echo ") + row.call + ";"), row.echoed);
  }
  EXPECT_EQ(Run("echo cfgAttributeDisable('NAME'), '|', cfgIsAttributeEnabled('NAME');"), "1|0");
  EXPECT_EQ(Run("echo cfgAttributeEnable('NAME'), '|', cfgIsAttributeEnabled('NAME');"), "1|1");
}

TEST_F(ConfiguratorBuiltinsTest, ValueStatesOfARangeAttribute) {
  CQNConfiguration* configuration = Initialize();
  ASSERT_NE(configuration, nullptr);
  // The attribute itself is not needed here.
  (void)AddConfigAttribute(*configuration->GetCurrentData(), "COLOR", {"RED", "BLUE"});
  // Two values in the range, hiding RED works, then "01" is RED hidden and BLUE still visible,
  // echoed without a bar between them. GREEN is not in the range, so hiding it gives 0.
  EXPECT_EQ(
      Run("echo cfgGetSize('COLOR'), '|', cfgAttributeValueHide('COLOR', 'RED'), '|', "
          "cfgIsAttributeValueVisible('COLOR', 'RED'), cfgIsAttributeValueVisible('COLOR', 'BLUE'), '|', "
          "cfgAttributeValueHide('COLOR', 'GREEN');"),
      "2|1|01|0");
  EXPECT_EQ(Run("echo cfgAttributeValueShowAll('COLOR'), '|', cfgIsAttributeValueVisible('COLOR', 'RED');"),
            "1|1");
  EXPECT_EQ(Run("echo cfgAttributeValueDisable('COLOR', 'BLUE'), '|', cfgIsAttributeValueEnabled('COLOR', "
                "'BLUE'), '|', cfgIsAttributeValueEnabled('COLOR', 'RED');"),
            "1|0|1");
  EXPECT_EQ(Run("echo cfgIsValueSelected('COLOR', 'BLUE'), '|', cfgSelectValue('COLOR', 'RED'), '|', "
                "cfgIsValueSelected('COLOR', 'RED'), '|', cfgIsAssigned('COLOR');"),
            "0|1|1|1");
}

TEST_F(ConfiguratorBuiltinsTest, PartsGoToTheCurrentObjectsBill) {
  CQNConfiguration* configuration = Initialize();
  ASSERT_NE(configuration, nullptr);
  CCFGObject* object = configuration->GetCurrentObject();
  ASSERT_TRUE(object->AddChild("BOM", new CCFGBom()));
  // An empty path and a path naming a plain value both mean the current object.
  ASSERT_TRUE(object->SetValue("PLAIN", CVariant("x"), nullptr));
  // Both calls reach the same bill: 2 added through the empty path plus 1.5 through PLAIN make
  // 3.5. MAT9 was never added.
  EXPECT_EQ(Run("echo cfgAddPart('', 'MAT1', 2), '|', cfgPlusPart('PLAIN', 'MAT1', 1.5), '|', "
                "cfgGetPartQty('', 'MAT1'), '|', cfgPartExist('', 'MAT1'), '|', cfgPartExist('', 'MAT9');"),
            "1|1|3.5|1|0");
  // Reads the quantity from the object itself, so the sum is not just what the built-ins report to
  // each other.
  EXPECT_DOUBLE_EQ(object->GetBOM()->GetQuantity("MAT1"), 3.5);
  EXPECT_EQ(Run("echo cfgDeletePart('', 'MAT1'), '|', cfgGetPartQty('', 'MAT1');"), "1|0");
  // A path that names an object that is no configuration object has no bill.
  ASSERT_TRUE(object->AddChild("OTHER", new CQNContainer()));
  EXPECT_EQ(Run("echo cfgAddPart('OTHER', 'MAT1', 1);"), "0");
}

TEST_F(ConfiguratorBuiltinsTest, BomTableFindsTheConfigurationThroughTheDataKey) {
  // Describes a table "BC" with one column, NAME, and adds the statement that looks up columns by
  // table id. "NO_COLUMNS" below has no row here.
  AddToCatalogue(
      "CREATE TABLE BOMCOLS (TID TEXT, POS INTEGER, value TEXT, header TEXT, USE_ASDEF INTEGER);"
      "INSERT INTO BOMCOLS VALUES ('BC', 1, 'NAME', 'Name', 2);"
      "INSERT INTO SQL_STATEMENTS VALUES ('TABELLEN_BESCHREIBUNG', "
      "'SELECT * FROM BOMCOLS WHERE TID = @TID ORDER BY POS', '');"
      "INSERT INTO SQL_IN_VARS VALUES ('TABELLEN_BESCHREIBUNG', '@TID', 'table_id', 'text', 'MASKE');");
  // C1 is the current configuration, C2 only stored; each bill holds one position.
  for (const char* ident : {"C2", "C1"}) {
    // The order counts: C1 is opened last and so is the current one when the scripts run.
    CQNConfiguration* configuration = CQNConfiguration::OpenConfiguration(kSession, ident);
    ASSERT_NE(configuration, nullptr);
    auto* bill = new CCFGBom();
    auto* position = new CQNContainer();
    // The text names its configuration, so the printed table shows whose bill was used.
    ASSERT_TRUE(position->SetValueText("NAME", std::string("part of ") + ident, nullptr));
    ASSERT_TRUE(bill->AddItem("P", position, false));
    ASSERT_TRUE(configuration->GetRootObject()->AddChild("BOM", bill));
  }
  // The data key is the name of a session entry, and that entry holds the configuration's name:
  // REF leads to C2, NOREF to one that was not opened.
  ASSERT_TRUE(CQNSStore::SetString("S.REF", "C2"));
  ASSERT_TRUE(CQNSStore::SetString("S.NOREF", "NONE"));
  // An unknown configuration still gives the header line. A last argument passed as text instead
  // of a number, or a table without columns, gives nothing at all.
  const struct {
    const char* call;
    const char* echoed;
  } kCalls[] = {
      {"cfgBuildBomTable('', 0, 'BC', 3)", "\tName\n\tpart of C1\n"},
      {"cfgBuildBomTable('REF', 0, 'BC', 3)", "\tName\n\tpart of C2\n"},
      {"cfgBuildBomTable('NOREF', 0, 'BC', 3)", "\tName\n"},
      {"cfgBuildBomTable('', 0, 'BC', '3')", ""},
      {"cfgBuildBomTable('', 0, 'NO_COLUMNS', 3)", ""},
  };
  for (const auto& row : kCalls) {
    SCOPED_TRACE(row.call);
    EXPECT_EQ(Run(std::string("echo ") + row.call + ";"), row.echoed);
  }
}

TEST_F(ConfiguratorBuiltinsTest, SelectedAnywhereByAliasRecords) {
  AddToCatalogue("INSERT INTO QNTR_CFG_VALUE VALUES (2, 'C1', 'VOLTAGE', '400V', 0, 1, 'LOW');");
  CQNConfiguration* configuration = Initialize();
  ASSERT_NE(configuration, nullptr);
  // The attribute itself is not needed here.
  (void)AddConfigAttribute(*configuration->GetCurrentData(), "VOLTAGE", {"230V", "400V"});
  // The second question carries quotes that would make the condition true for every record if they
  // ended the SQL literal.
  const char* const kAsk =
      "echo cfgIsValueSelectedAnywhere('LOW', 1), '|', cfgIsValueSelectedAnywhere(\"x' OR '1'='1\", 1);";
  // The alias record alone is not enough, since 400V has not been selected yet.
  EXPECT_EQ(Run(kAsk), "0|0");
  EXPECT_EQ(Run("echo cfgSelectValue('VOLTAGE', '400V');"), "1");
  // With 400V selected, LOW is found through its record, while the quoted text still matches
  // nothing.
  EXPECT_EQ(Run(kAsk), "1|0");
  // The text stays inside one literal.
  EXPECT_GE(StatementsWith("QNCR_ALIAS = 'x'' OR ''1''=''1'"), 1);
}

}  // namespace
