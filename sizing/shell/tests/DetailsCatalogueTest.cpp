// DetailsCatalogueTest.cpp - the details pages of rotary servo, linear servo, S1 and main-spindle
// drives in the built sizing catalogue: what their templates post, their lines tables, every text
// of the pages and of the lines the details assistants write in both languages, and the legends
// of the rotary and the linear export.
#include <gtest/gtest.h>

#include <regex>
#include <set>
#include <string>
#include <vector>

#include "foundation/text/FormatCheck.h"
#include "shell/tests/CatalogueDatabaseSupport.h"

namespace {

constexpr const char* kDetailsVariables = "*.DLGDATA.DLGVARS.IDD_DETAILS.";

// The names of the page's check boxes below the details variables; a box posted elsewhere fails.
std::set<std::string> PostedDetailsBoxes(const std::string& page) {
  const std::regex posted(R"re(<checkbox id="([^"]*)")re");
  std::set<std::string> boxes;
  for (std::sregex_iterator it(page.begin(), page.end(), posted), end; it != end; ++it) {
    const std::string name = (*it)[1];
    EXPECT_EQ(name.rfind(kDetailsVariables, 0), 0u) << name;
    boxes.insert(name.substr(std::string(kDetailsVariables).size()));
  }
  // Names that would reach past a session's own variables or run script are never posted.
  EXPECT_EQ(page.find("\"*R."), std::string::npos);
  EXPECT_EQ(page.find("\"**."), std::string::npos);
  return boxes;
}

std::vector<CatalogueRow> DetailsTableRows(const char* dialog) {
  return QueryCatalogue(
      "SELECT PROG_VAR_USAGE, PROG_VAR, PROG_CONTEXT, DESCRIPTION_ID FROM DLG_IN_VARS WHERE DLG_ID = '" +
      std::string(dialog) + "' AND VALUE_CTRL_ID = 'DETAILS_CONTENT'");
}

}  // namespace

// The page posts only its own curve boxes, below the details variables, and every event it
// handles has its button or box; the lines table has its row and its column description.
TEST(DetailsCatalogueTest, ThePagePostsItsOwnVariablesAndExpandsItsLines) {
  const auto templates = CatalogueTemplates({"IDD_DETAILS_"});
  ASSERT_EQ(templates.count("IDD_DETAILS_ROTATIVE"), 1u);
  const std::string& page = templates.at("IDD_DETAILS_ROTATIVE");
  EXPECT_EQ(PostedDetailsBoxes(page),
            (std::set<std::string>{"CURVE_MMAX_CHECKED", "CURVE_MKB_CHECKED", "CURVE_MCONT_CHECKED",
                                   "CURVE_MMOTCONT_CHECKED", "CURVE_PMAX_CHECKED", "CURVE_PKB_CHECKED",
                                   "CURVE_PCONT_CHECKED", "CURVE_PMOTCONT_CHECKED"}));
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

  const auto rows = DetailsTableRows("IDD_DETAILS_ROTATIVE");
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

// The linear page posts the boxes of the three force curves the linear assistant reads, shows
// the one force diagram without tabs or power picture, offers the workbook and "Back", and the
// linear search offers "Details"; its lines table is the rotary page's.
TEST(DetailsCatalogueTest, TheLinearPagePostsItsForceCurvesAndShowsOneDiagram) {
  const auto templates = CatalogueTemplates({"IDD_DETAILS_LINEAR"});
  ASSERT_EQ(templates.count("IDD_DETAILS_LINEAR"), 1u);
  const std::string& page = templates.at("IDD_DETAILS_LINEAR");
  EXPECT_EQ(PostedDetailsBoxes(page),
            (std::set<std::string>{"CURVE_FMAX_CHECKED", "CURVE_FKB_CHECKED", "CURVE_FCONT_CHECKED"}));
  for (const char* control : {"SPEED_TORQUE_IMAGE", "POINTS_LEGEND_TORQUE", "IDC_DETAILAUSDRUCK_EXCEL_BUTTON",
                              "IDC_EXPORT_EXCEL_BUTTON", "EXPORT_FILE", "IDC_DRUCKANSICHT_BUTTON",
                              "IDC_ZURUECK_BUTTON", "HIDE_EXPORT_EXCEL", "HIDE_DETAILAUSDRUCK"}) {
    EXPECT_NE(page.find(control), std::string::npos) << control;
  }
  for (const char* absent : {"SPEED_POWER_IMAGE", "DETAILS_DIAGRAMS_TAB", "IDC_SPEED_POWER_DIAGRAM_HEADER"}) {
    EXPECT_EQ(page.find(absent), std::string::npos) << absent;
  }
  EXPECT_NE(
      CatalogueTemplates({"IDD_MOTORSEARCH_LINEAR"}).at("IDD_MOTORSEARCH_LINEAR").find("IDC_DETAILS_BUTTON"),
      std::string::npos);
  EXPECT_EQ(DetailsTableRows("IDD_DETAILS_LINEAR"), DetailsTableRows("IDD_DETAILS_ROTATIVE"));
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

// A roll feed's lines and report rows (the ratio's unit is empty: the ratio has none), and the titles of its
// workbook's blocks: patterns that take the case's number and nothing else, in both languages.
TEST(DetailsCatalogueTest, TheRollFeedsTextsAreThereInBothLanguagesAndItsTitlesTakeOneInteger) {
  ExpectInBothLanguages({"mass mmax", "UNIT_MASS_MMAX", "Maximum speed vmax", "UNIT_MAXIMUM_SPEED_VMAX",
                         "UNIT_AMAX", "Mmax dec", "UNIT_MAXIMUM_MDEC", "Mmax weight", "UNIT_MAXIMUM_MW",
                         "Mmax frict", "UNIT_MAXIMUM_MFRICT", "GROUP_DETAILS_FEED_TABLE", "COL_RF_LENGTH",
                         "Details für Profil %d: ", "Zusammenfassung für Profil %d: "});
  const auto texts = CatalogueDictionary();
  for (const char* key : {"Details für Profil %d: ", "Zusammenfassung für Profil %d: "}) {
    SCOPED_TRACE(key);
    const auto found = texts.find(key);
    ASSERT_NE(found, texts.end());
    EXPECT_EQ(found->second.first, key) << "the workbook's German title is its key";
    for (const std::string& text : {found->second.first, found->second.second}) {
      EXPECT_TRUE(IsSafeFormat(text.c_str(), {EFormatArgKind::Int})) << text;
      EXPECT_EQ(text.substr(text.size() - 2), ": ") << text;
    }
  }
  // The details page shows the roll-feed page's feed table.
  const auto rows = QueryCatalogue(
      "SELECT PROG_VAR, PROG_CONTEXT FROM DLG_IN_VARS WHERE DLG_ID = 'IDD_DETAILS_ROTATIVE' AND "
      "VALUE_CTRL_ID = "
      "'FEED_TABLE_CONTENT'");
  EXPECT_EQ(rows, (std::vector<CatalogueRow>{
                      {"FEED_TABLE", "DLGDATA.DLGVARS.IDD_MOTION_PROFILE_ROLL_FEED.VORSCHUBTABELLE"}}));
}

// A linear servo drive's lines, report rows, diagram axes and legend, of a motion profile and of
// a quick profile, and the workbook's translated summary row.
TEST(DetailsCatalogueTest, EveryTextOfTheLinearLinesIsThereInBothLanguages) {
  ExpectInBothLanguages({"Selected Drive",
                         "CHARACTERISTIC_LINEAR",
                         "Drive series",
                         "Motor type",
                         "parts number",
                         "Additional components",
                         "LSec",
                         "UNIT_LSEC",
                         "Controller type",
                         "Main voltage",
                         "IDC_LINEAR_MOTORMONTAGE_LABEL",
                         "vmax",
                         "UNIT_VMAX",
                         "FdN",
                         "UNIT_FDN",
                         "Fmax",
                         "UNIT_FMAX",
                         "FKB",
                         "UNIT_FKB",
                         "SB",
                         "UNIT_SB",
                         "mass mp",
                         "UNIT_MASS_PRIMARY_PART",
                         "mass ms",
                         "UNIT_MASS_SECONDARY_PART",
                         "Working Points",
                         "Calculated Values",
                         "total mass",
                         "UNIT_TOTAL_MASS",
                         "TEXT_MASS_LOAD",
                         "TEXT_MASS_PRIMARY_PART",
                         "TEXT_MASS_SECONDARY_PART",
                         "TEXT_LENGTH_SECONDARY_PART",
                         "mass mmax",
                         "UNIT_MASS_MMAX",
                         "amax",
                         "UNIT_AMAX",
                         "cycle time",
                         "UNIT_TALL",
                         "effective travel",
                         "UNIT_EFFECTIVE_TRAVEL",
                         "Maximum speed vmax",
                         "UNIT_MAXIMUM_SPEED_VMAX",
                         "vavg",
                         "UNIT_AVERAGE_SPEED_VAVG",
                         "FEff",
                         "UNIT_FEFF",
                         "FPeak",
                         "UNIT_MAXIMUM_FORCE",
                         "PCO",
                         "UNIT_PCO",
                         "Details force",
                         "Max FAcc",
                         "UNIT_MAXIMUM_FACC",
                         "Max FW",
                         "UNIT_MAXIMUM_FW",
                         "Max FFrict",
                         "UNIT_MAXIMUM_FFRICT",
                         "Max FForce",
                         "UNIT_MAXIMUM_FFORCE",
                         "F Acc",
                         "F Brake",
                         "F SpeedGear",
                         "F Work",
                         "F WaitWithPower",
                         "UNIT_POT_FORCE",
                         "No Detailed Values",
                         "LABEL_DETAILS_POINTS_FORCE",
                         "LABEL_DETAILS_POINTS_FORCE_POT",
                         "LABEL_SERVO_LINEAR_X",
                         "LABEL_SERVO_LINEAR_Y",
                         "IDC_CURVE_FMAX_LABEL",
                         "IDC_CURVE_FKB_LABEL",
                         "IDC_CURVE_FCONT_LABEL",
                         "IDC_EFF_POINT_FORCE_LABEL",
                         "IDC_WORKING_POINT_LABEL",
                         "Limitation of Jerk",
                         "active",
                         "not active"});
}

// The rotary and the linear export's legend sheets explain each symbol; no symbol twice.
TEST(DetailsCatalogueTest, TheExportLegendsNameEachSymbolOnce) {
  for (const char* kind : {"ROTATIVE", "LINEAR"}) {
    SCOPED_TRACE(kind);
    const auto rows = QueryCatalogue("SELECT SYMBOL, DESCRIPTION FROM DETAILEXPORT_LEGEND WHERE TYPE = '" +
                                     std::string(kind) + "'");
    ASSERT_FALSE(rows.empty());
    std::set<std::string> symbols;
    for (const CatalogueRow& row : rows) {
      EXPECT_FALSE(row[1].empty()) << row[0];
      EXPECT_TRUE(symbols.insert(row[0]).second) << row[0] << " twice";
    }
  }
}
