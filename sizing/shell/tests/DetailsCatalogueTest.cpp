// DetailsCatalogueTest.cpp - the details pages of rotary servo, S1 and main-spindle drives in the
// built sizing catalogue: what their templates post, their lines table, every text of the pages
// and of the lines the details assistants write in both languages, and the legend of the rotary
// export.
#include <gtest/gtest.h>

#include <regex>
#include <set>
#include <string>

#include "shell/tests/CatalogueDatabaseSupport.h"

namespace {

constexpr const char* kDetailsVariables = "*.DLGDATA.DLGVARS.IDD_DETAILS.";

}  // namespace

// The page posts only its own curve boxes, below the details variables, and every event it
// handles has its button or box; the lines table has its row and its column description.
TEST(DetailsCatalogueTest, ThePagePostsItsOwnVariablesAndExpandsItsLines) {
  const auto templates = CatalogueTemplates({"IDD_DETAILS_"});
  ASSERT_EQ(templates.count("IDD_DETAILS_ROTATIVE"), 1u);
  const std::string& page = templates.at("IDD_DETAILS_ROTATIVE");
  const std::regex posted(R"re(<checkbox id="([^"]*)")re");
  std::set<std::string> boxes;
  for (std::sregex_iterator it(page.begin(), page.end(), posted), end; it != end; ++it) {
    const std::string name = (*it)[1];
    EXPECT_EQ(name.rfind(kDetailsVariables, 0), 0u) << name;
    boxes.insert(name.substr(std::string(kDetailsVariables).size()));
  }
  EXPECT_EQ(boxes, (std::set<std::string>{"CURVE_MMAX_CHECKED", "CURVE_MKB_CHECKED", "CURVE_MCONT_CHECKED",
                                          "CURVE_MMOTCONT_CHECKED", "CURVE_PMAX_CHECKED", "CURVE_PKB_CHECKED",
                                          "CURVE_PCONT_CHECKED", "CURVE_PMOTCONT_CHECKED"}));
  // Names that would reach past a session's own variables or run script are never posted.
  EXPECT_EQ(page.find("\"*R."), std::string::npos);
  EXPECT_EQ(page.find("\"**."), std::string::npos);
  for (const char* control :
       {"IDC_SPEED_TORQUE_DIAGRAM_HEADER", "IDC_SPEED_POWER_DIAGRAM_HEADER", "IDC_EXPORT_EXCEL_BUTTON",
        "IDC_DETAILAUSDRUCK_EXCEL_BUTTON", "IDC_ZURUECK_BUTTON", "SPEED_TORQUE_IMAGE", "SPEED_POWER_IMAGE",
        "EXPORT_FILE", "HIDE_CPM", "HIDE_VORSCHUBTABELLE", "HIDE_EXPORT_EXCEL", "HIDE_DETAILAUSDRUCK"}) {
    EXPECT_NE(page.find(control), std::string::npos) << control;
  }
  EXPECT_NE(CatalogueTemplates({"IDD_MOTORSEARCH_ROTATIVE"})
                .at("IDD_MOTORSEARCH_ROTATIVE")
                .find("IDC_DETAILS_BUTTON"),
            std::string::npos);

  const auto rows = QueryCatalogue(
      "SELECT PROG_VAR_USAGE, PROG_VAR, PROG_CONTEXT, DESCRIPTION_ID FROM DLG_IN_VARS WHERE DLG_ID = "
      "'IDD_DETAILS_ROTATIVE' AND VALUE_CTRL_ID = 'DETAILS_CONTENT'");
  ASSERT_EQ(rows.size(), 1u);
  EXPECT_EQ(rows[0], (CatalogueRow{"table", "DETAILS", "DLGDATA.DLGVARS.IDD_DETAILS", "DETAILS"}));
  const auto columns =
      QueryCatalogue("SELECT value FROM TABLE_COLUMNS WHERE table_id = 'DETAILS' ORDER BY col_index");
  EXPECT_EQ(columns, (std::vector<CatalogueRow>{{"TEXT"}, {"VALUE"}, {"UNIT"}}));
}

// The main drives' pages post their family's curve boxes, which the assistants read by the
// power flag (M for the speed-torque diagram, P for the speed-power diagram, MD_MOTOR / PD_MOTOR
// for the motor's own curve), and expand the lines table like the rotary page.
TEST(DetailsCatalogueTest, TheMainDrivePagesPostTheirCurveBoxes) {
  const auto templates = CatalogueTemplates({"IDD_DETAILS_"});
  const std::regex posted(R"re(<checkbox id="([^"]*)")re");
  for (const char* dialog : {"IDD_DETAILS_S1", "IDD_DETAILS_MAIN_SPINDLE"}) {
    SCOPED_TRACE(dialog);
    ASSERT_EQ(templates.count(dialog), 1u);
    const std::string& page = templates.at(dialog);
    std::set<std::string> boxes;
    for (std::sregex_iterator it(page.begin(), page.end(), posted), end; it != end; ++it) {
      const std::string name = (*it)[1];
      EXPECT_EQ(name.rfind(kDetailsVariables, 0), 0u) << name;
      boxes.insert(name.substr(std::string(kDetailsVariables).size()));
    }
    EXPECT_EQ(boxes,
              (std::set<std::string>{"CURVE_MMAX_CHECKED", "CURVE_MKB_CHECKED", "CURVE_MCONT_CHECKED",
                                     "CURVE_MD_MOTOR_CHECKED", "CURVE_PMAX_CHECKED", "CURVE_PKB_CHECKED",
                                     "CURVE_PCONT_CHECKED", "CURVE_PD_MOTOR_CHECKED"}));
    EXPECT_EQ(page.find("\"*R."), std::string::npos);
    EXPECT_EQ(page.find("\"**."), std::string::npos);
    for (const char* control :
         {"IDC_SPEED_TORQUE_DIAGRAM_HEADER", "IDC_SPEED_POWER_DIAGRAM_HEADER", "IDC_EXPORT_EXCEL_BUTTON",
          "IDC_ZURUECK_BUTTON", "SPEED_TORQUE_IMAGE", "SPEED_POWER_IMAGE", "EXPORT_FILE"}) {
      EXPECT_NE(page.find(control), std::string::npos) << control;
    }
    const auto rows = QueryCatalogue(
        "SELECT PROG_VAR_USAGE, PROG_VAR, PROG_CONTEXT, DESCRIPTION_ID FROM DLG_IN_VARS WHERE DLG_ID = '" +
        std::string(dialog) + "' AND VALUE_CTRL_ID = 'DETAILS_CONTENT'");
    ASSERT_EQ(rows.size(), 1u);
    EXPECT_EQ(rows[0], (CatalogueRow{"table", "DETAILS", "DLGDATA.DLGVARS.IDD_DETAILS", "DETAILS"}));
  }
}

// The lines, axis titles and legends of the S1 and main-spindle assistants, and the rotary
// legend their workbooks take.
TEST(DetailsCatalogueTest, EveryTextOfTheMainDrivesLinesIsThereInBothLanguages) {
  ExpectInBothLanguages({"CHARACTERISTIC_S1",
                         "CHARACTERISTIC_MAIN_SPINDLE",
                         "Selected Drive",
                         "Drive series",
                         "Motor type",
                         "Controller type",
                         "Additional components",
                         "Main voltage",
                         "PWM frequency",
                         "UNIT_FREQUENCY",
                         "N1",
                         "UNIT_NMAX",
                         "MKZ10S",
                         "MKZ60S",
                         "Md",
                         "UNIT_MD",
                         "JMotor",
                         "UNIT_JMOTOR",
                         "Cooling",
                         "SB",
                         "UNIT_SB",
                         "Overtemperature",
                         "UEBERTEMPERATUR_60",
                         "UEBERTEMPERATUR_100",
                         "JBrake",
                         "MBr",
                         "UNIT_MMAX",
                         "nmax",
                         "PD MS",
                         "UNIT_PD_MS",
                         "Mmax",
                         "PMax MS",
                         "UNIT_PMAX_MS",
                         "MKB",
                         "UNIT_MKB",
                         "PKB MS",
                         "UNIT_PKB_MS",
                         "ED",
                         "UNIT_ED",
                         "Working Points",
                         "LABEL_S1_X",
                         "LABEL_S1_Y_POWER",
                         "LABEL_S1_Y_TORQUE",
                         "LABEL_MAIN_SPINDLE_X",
                         "LABEL_MAIN_SPINDLE_Y_POWER",
                         "LABEL_MAIN_SPINDLE_Y_TORQUE",
                         "IDC_CURVE_MKZ10_LABEL",
                         "IDC_CURVE_MKZ60_LABEL",
                         "IDC_CURVE_MMAX_LABEL",
                         "IDC_CURVE_MKB_LABEL",
                         "IDC_CURVE_MCONT_LABEL",
                         "IDC_EFF_POINT_LABEL",
                         "IDC_WORKING_POINT_LABEL"});
  EXPECT_FALSE(QueryCatalogue("SELECT SYMBOL FROM DETAILEXPORT_LEGEND WHERE TYPE = 'ROTATIVE'").empty());
}

// The page's texts and those of the lines the assistants write: the main data of the rotary
// servo drives, the cooling codes, the preferred types, the utilisation and the DC bus.
TEST(DetailsCatalogueTest, EveryTextOfThePageAndItsLinesIsThereInBothLanguages) {
  std::set<std::string> keys = TemplateTextKeys(CatalogueTemplates({"IDD_DETAILS_"}));
  // The page names itself by the dialog shown.
  EXPECT_EQ(keys.erase("AKTUELLE_MASKE"), 1u);
  for (const char* key : {"IDC_DETAILS_BUTTON",
                          "COL_DETAILS_TEXT",
                          "COL_DETAILS_VALUE",
                          "COL_DETAILS_UNIT",
                          "DID_MOTOR_SERIES",
                          "DID_MOTOR_TYPE",
                          "DID_CONTROLLER_TYPE",
                          "DID_COOLING",
                          "DID_ADDITIONAL_COMPONENT",
                          "COOLING_0",
                          "COOLING_1",
                          "COOLING_2",
                          "DRIVE_WITHOUT",
                          "MESSAGE_DRIVE_WITH_PREFERRED_TYPES",
                          "AF_MCONT",
                          "AF_MMAX",
                          "AF_FCONT",
                          "AF_FMAX",
                          "Title ZWK",
                          "ZWK_PCONT",
                          "ZWK_PMAX",
                          "ZWK_RCONT",
                          "ZWK_RMAX",
                          "ZWK_RENERGY"}) {
    keys.insert(key);
  }
  ExpectInBothLanguages(keys);
}

// A rotary table's lines and report rows, of a motion profile and of a quick profile.
TEST(DetailsCatalogueTest, EveryTextOfTheRotaryTablesLinesIsThereInBothLanguages) {
  ExpectInBothLanguages({"Calculated Values",
                         "JLoad",
                         "UNIT_JLOAD",
                         "amax",
                         "UNIT_AMAX_ROTATIVE",
                         "Ratio JLoad / JMotor",
                         "Ratio JLoad / JMotorJBrake",
                         "Range",
                         "Maximum speed nmax",
                         "UNIT_MAXIMUM_SPEED_NMAX",
                         "navg",
                         "UNIT_NAVG",
                         "Meff",
                         "UNIT_MEFF",
                         "maximum torque",
                         "UNIT_MAXIMUM_TORQUE",
                         "Details torque",
                         "Mmax acc",
                         "UNIT_MAXIMUM_MACC",
                         "Mmax force",
                         "UNIT_MAXIMUM_MFORCE",
                         "No Detailed Values",
                         "M Acc",
                         "M Brake",
                         "M SpeedGear",
                         "M Work",
                         "M WaitWithPower",
                         "UNIT_POT_MOMENT"});
}

// The rotary export's legend sheet explains each symbol; no symbol twice.
TEST(DetailsCatalogueTest, TheRotaryExportLegendNamesEachSymbolOnce) {
  const auto rows =
      QueryCatalogue("SELECT SYMBOL, DESCRIPTION FROM DETAILEXPORT_LEGEND WHERE TYPE = 'ROTATIVE'");
  ASSERT_FALSE(rows.empty());
  std::set<std::string> symbols;
  for (const CatalogueRow& row : rows) {
    EXPECT_FALSE(row[1].empty()) << row[0];
    EXPECT_TRUE(symbols.insert(row[0]).second) << row[0] << " twice";
  }
}
