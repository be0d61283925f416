// LinearMotorSearchCatalogueTest.cpp - the motor search of a linear-motor axis in the built sizing
// catalogue: its page and result table, every text of the page, its table and its messages in
// both languages, the linear filter's defaults as a combination of the catalogue's logic table,
// and the motor values the search reads for each linear motor the program's technical database
// offers.
#include <gtest/gtest.h>
#include <sqlite3.h>

#include <filesystem>
#include <set>
#include <string>
#include <vector>

#include "catalogue/objects/CQNTechvalue.h"
#include "foundation/data/CDBServer.h"
#include "host/tests/HostTestSupport.h"
#include "platform/tests/support/TempFolder.h"
#include "selection-client/corvane/SelectionCatalogueLoader.h"
#include "selection-client/data/SelectionCatalogueData.h"
#include "selection-client/filters/CPreselectionTable.h"
#include "selection-client/filters/CServoLinearFilter.h"
#include "shell/tests/CatalogueDatabaseSupport.h"

namespace {

// The linear motors the program's technical database offers for the linear list: every data set
// of the family "YVN" with the linear motors' items, as the search's drives name their motors.
std::vector<std::string> OfferedLinearMotors() {
  const std::string path = std::string(MEKASTO_PROGRAM_FOLDER) + "/corvane_2003_test.db3";
  sqlite3* database = nullptr;
  std::vector<std::string> motors;
  if (sqlite3_open_v2(path.c_str(), &database, SQLITE_OPEN_READONLY, nullptr) == SQLITE_OK) {
    sqlite3_stmt* statement = nullptr;
    if (sqlite3_prepare_v2(
            database,
            "SELECT DISTINCT TYPENSCHLUESSEL FROM TECHNISCHEDATEN WHERE TYPENSCHLUESSEL GLOB 'YVN*' "
            "AND TDID = 170 ORDER BY TYPENSCHLUESSEL",
            -1, &statement, nullptr) == SQLITE_OK) {
      while (sqlite3_step(statement) == SQLITE_ROW)
        motors.emplace_back(reinterpret_cast<const char*>(sqlite3_column_text(statement, 0)));
    }
    sqlite3_finalize(statement);
  }
  sqlite3_close(database);
  return motors;
}

}  // namespace

// The linear page expands the search's table as the rotary one does, its row names the column
// description of the linear list, and the requirement's row before a search has the motor column.
TEST(LinearMotorSearchCatalogueTest, TheLinearPageExpandsTheResultTableOfTheSearch) {
  const auto templates = CatalogueTemplates({"IDD_MOTORSEARCH_LINEAR"});
  ASSERT_EQ(templates.count("IDD_MOTORSEARCH_LINEAR"), 1u);
  const std::string& page = templates.at("IDD_MOTORSEARCH_LINEAR");
  EXPECT_NE(page.find("$MOTORS_CONTENT$"), std::string::npos);
  for (const char* value :
       {"AVERAGE_SPEED", "MAXIMUM_SPEED", "EFFECTIVE_FORCE", "MAXIMUM_FORCE", "ASSUMED_MOTOR_MASS",
        "KAPSELUNG", "MONTAGE", "EFFECTIVE_FORCE_FACTOR", "MAXIMUM_FORCE_FACTOR"})
    EXPECT_NE(page.find(std::string("IDD_MOTORSEARCH.") + value), std::string::npos) << value;
  const auto rows = QueryCatalogue(
      "SELECT PROG_VAR_USAGE, PROG_VAR, PROG_CONTEXT, DESCRIPTION_ID FROM DLG_IN_VARS WHERE DLG_ID = "
      "'IDD_MOTORSEARCH_LINEAR' AND VALUE_CTRL_ID = 'MOTORS_CONTENT'");
  ASSERT_EQ(rows.size(), 1u);
  EXPECT_EQ(rows[0], (CatalogueRow{"table", "MS_TABLE", "TEMP", "MOTORS_LINEAR"}));
  EXPECT_FALSE(QueryCatalogue("SELECT value FROM TABLE_COLUMNS WHERE table_id = 'MOTORS_LINEAR'").empty());
  const auto headers = QueryCatalogue(
      "SELECT HEADER_TEXT FROM SIMULATED_DRIVE_HEADERS WHERE TYPE = 'LINEAR' AND SEARCH_MODE IN ('FULL', "
      "'ALL')");
  // The peak force and its speed make the utilisation columns those of forces.
  EXPECT_EQ(headers, (std::vector<CatalogueRow>{{"Motor"}, {"Fmax"}, {"vFmax"}}));
}

// The page's own texts, the summary's labels, the curve units and conditions of the linear list,
// the preselection's messages and every head of the linear motors' table with its meaning.
TEST(LinearMotorSearchCatalogueTest, EveryTextOfTheLinearSearchIsThereInBothLanguages) {
  std::set<std::string> keys = TemplateTextKeys(CatalogueTemplates({"IDD_MOTORSEARCH_LINEAR"}));
  for (const char* key : {"IDC_MITTLERE_GESCHWINDIGKEIT_LABEL",
                          "IDC_MAXIMALE_GESCHWINDIGKEIT_LABEL",
                          "IDC_EFFEKTIVKRAFT_LABEL",
                          "IDC_MAXIMALKRAFT_LABEL",
                          "MS_UNIT",
                          "N_UNIT",
                          "L_SMALLER_FMAX",
                          "L_SMALLER_FKB",
                          "L_SMALLER_FCONT",
                          "ERROR_PRESELECTION_F_MAX",
                          "ERROR_PRESELECTION_F_NENN",
                          "ERROR_PRESELECTION_F_MAX_F_NENN",
                          "ERROR_INVALID_MECHANICS_INPUT",
                          "KAPSELUNG_S",
                          "KAPSELUNG_T",
                          "COOLING_Fluessigkeit",
                          "HEADER_UTILIZATION_FACTOR_FCONT",
                          "HEADER_UTILIZATION_FACTOR_FMAX",
                          "TOOLTIP_UTILIZATION_FACTOR_FCONT",
                          "TOOLTIP_UTILIZATION_FACTOR_FMAX"})
    keys.insert(key);
  for (const char* name : {"Fmax", "vFmax", "PVmax", "Fd", "vn", "Pvn", "Fkb", "vFkb", "v0", "Fd0", "Fkb0"}) {
    keys.insert(std::string("HEADER_") + name);
    keys.insert(std::string("TOOLTIP_MS_") + name);
  }
  ExpectInBothLanguages(keys);
}

// The simulated linear motor and the loss-factor curve the forces and the power are worked out with.
TEST(LinearMotorSearchCatalogueTest, TheSimulatedLinearMotorAndTheLossCurveAreThere) {
  std::set<std::string> columns;
  for (const CatalogueRow& row :
       QueryCatalogue("SELECT \"COLUMN\" FROM DUMMY_MOTOR_VALUES WHERE KIND = 'SERVO_LINEAR' "
                      "AND CAST(VALUE AS REAL) > 0"))
    columns.insert(row[0]);
  EXPECT_EQ(columns, (std::set<std::string>{"mP", "mS", "LP", "F_Anz", "Fmax", "PVmax"}));
  EXPECT_EQ(QueryCatalogue(
                "SELECT VALUE FROM DUMMY_MOTOR_VALUES WHERE KIND = 'SERVO_LINEAR' AND \"COLUMN\" = 'mP'"),
            (std::vector<CatalogueRow>{{"5"}}));
  EXPECT_EQ(QueryCatalogue("SELECT Fx, KP FROM KP_Structure ORDER BY Fx"),
            (std::vector<CatalogueRow>{{"0.2", "0.1"}, {"0.6", "0.5"}}));
}

// The linear filter on the catalogue's own data: a copy of its database (the build's file stays
// as it is) open as the filter database and the application database.
class LinearMotorFilterCatalogueTest : public testing::Test {
protected:
  void SetUp() override {
    const std::string copy = m_data.PathOf("mekasto.db");
    std::filesystem::copy_file(std::string(MEKASTO_PROGRAM_FOLDER) + "/catalog/mekasto.db", copy);
    for (const char* alias : {"FILTER_DB", "MEKASTO_DB"})
      ASSERT_NE(m_server.InitDB(CLunexString("SQLITE;") + copy.c_str(), alias), nullptr) << alias;
    SetApplicationDBServer(&m_server);
    ASSERT_TRUE(LoadSelectionCatalogueData());
  }
  void TearDown() override {
    GetSelectionCatalogueData() = CSelectionCatalogueData();
    SetApplicationDBServer(nullptr);
    EXPECT_TRUE(m_server.CloseAll());
  }

  CHostTestScope m_scope;
  CTempFolder m_data{"linear-filter"};
  CDBServer m_server;
};

// The filter starts on the liquid-cooled linear motors with the catalogue's default drive family
// and controller, mounted "B"; a default that no row of the logic table offers would leave the
// search without a motor to ask the library for.
TEST_F(LinearMotorFilterCatalogueTest, TheLinearFilterStartsWithACombinationItsLogicTableOffers) {
  CServoLinearFilter filter;
  ASSERT_TRUE(filter.SetDefaults());
  EXPECT_EQ(filter.GetMotorFamily(), "YVN");
  const auto rows = QueryCatalogue("SELECT Listenart FROM Logik_SL WHERE motorkuehlart = '" +
                                   std::string(filter.GetCooling()) + "' AND motorkurztype = '" +
                                   std::string(filter.GetMotorFamily()) + "' AND Antriebsfamilie = '" +
                                   std::string(filter.GetDriveFamily()) + "' AND Regelgeraet = '" +
                                   std::string(filter.GetControllerType()) + "' AND anbauart = '" +
                                   std::string(filter.GetMounting()) + "'");
  ASSERT_FALSE(rows.empty()) << filter.GetCooling() << " " << filter.GetDriveFamily() << " "
                             << filter.GetControllerType();
  for (const CatalogueRow& row : rows) EXPECT_EQ(row[0], "9") << "the servo list of the linear motors";
}

// Every linear motor the search may offer has the values its forces are worked out with: the
// attraction, peak and rated force, the secondary track's mass per length, the loss, force constant
// and winding resistance, and the primary part's mass and length in both enclosures, the
// encapsulated one heavier and longer.
TEST_F(LinearMotorFilterCatalogueTest, EachOfferedLinearMotorHasItsPreselectionValues) {
  const std::vector<std::string> motors = OfferedLinearMotors();
  ASSERT_GE(motors.size(), 6u) << "the technical database's range of linear motors";
  const CPreselectionTable& table = CPreselectionTable::GetInstance();
  for (const std::string& motor : motors) {
    SCOPED_TRACE(motor);
    CQNTechvalue value;
    ASSERT_TRUE(table.GetAttractionForce(value, motor.c_str()));
    EXPECT_GT(value.GetValue(""), 0);
    ASSERT_TRUE(table.GetMaxForce(value, motor.c_str()));
    const double peak = value.GetValue("");
    ASSERT_TRUE(table.GetRatedForce(value, motor.c_str()));
    EXPECT_GT(peak, value.GetValue("")) << "the peak force above the rated one";
    ASSERT_TRUE(table.GetSecondaryMass(value, motor.c_str()));
    EXPECT_GT(value.GetValue(""), 0);
    // The DC-bus values count the motor's loss and its windings' copper losses.
    ASSERT_TRUE(table.GetWaterCoolingLoss(value, motor.c_str()));
    EXPECT_GT(value.GetValue(""), 0);
    ASSERT_TRUE(table.GetForceConstant(value, motor.c_str()));
    EXPECT_GT(value.GetValue(""), 0);
    ASSERT_TRUE(table.GetWindingResistance(value, motor.c_str()));
    EXPECT_GT(value.GetValue(""), 0);
    CQNTechvalue open, encapsulated, openLength, encapsulatedLength;
    ASSERT_TRUE(table.GetPrimaryMass(open, motor.c_str(), false));
    ASSERT_TRUE(table.GetPrimaryMass(encapsulated, motor.c_str(), true));
    EXPECT_GT(encapsulated.GetValue(""), open.GetValue(""));
    ASSERT_TRUE(table.GetPrimaryLength(openLength, motor.c_str(), false));
    ASSERT_TRUE(table.GetPrimaryLength(encapsulatedLength, motor.c_str(), true));
    EXPECT_GT(encapsulatedLength.GetValue(""), openLength.GetValue(""));
  }
}
