// MotorSearchCatalogueTest.cpp - the motor-search page of an axis on rotary servo motors in the
// built sizing catalogue: its template, the result table it expands, the columns the requirement's
// row shows before a search, every text of the page and of its table in both languages, and the
// motor filter on the catalogue's own filter data as the page shows it.
#include <gtest/gtest.h>

#include <filesystem>
#include <map>
#include <regex>
#include <set>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "catalogue/store/CQNSStore.h"
#include "foundation/app/CRuntimeContext.h"
#include "foundation/data/CDBServer.h"
#include "host/page/PantraBuiltins.h"
#include "host/tests/HostTestSupport.h"
#include "motion/evaluation/CFailureReasons.h"
#include "motor-search/types/servo-rotative/CServoRotativeFilter.h"
#include "motor-search/types/servo-rotative/CServoRotativeTechnicalTester.h"
#include "motor-search/types/servo-rotative/ServoRotativeLimitChecks.h"
#include "motor-search/types/servo-rotative/ServoRotativePointChecks.h"
#include "platform/tests/support/TempFolder.h"
#include "selection-client/corvane/SelectionCatalogueLoader.h"
#include "selection-client/data/SelectionCatalogueData.h"
#include "selection-client/search/FailureReasonReport.h"
#include "shell/richedit/COwnRichEditCtrl.h"
#include "shell/tests/CatalogueDatabaseSupport.h"
#include "shell/tests/CataloguePageSupport.h"

namespace {

// The columns of the requirement's row in a full search (the list's own and those of every mode).
std::vector<std::string> SimulatedHeaders(const std::string& list) {
  std::vector<std::string> headers;
  for (const CatalogueRow& row :
       QueryCatalogue("SELECT HEADER_TEXT FROM SIMULATED_DRIVE_HEADERS WHERE TYPE = '" + list +
                      "' AND SEARCH_MODE IN ('FULL', 'ALL') ORDER BY ROWID"))
    headers.push_back(row[0]);
  return headers;
}

// The catalogue's page script in the folder, which becomes the working folder, for the
// motor-search page of the session "SN1".
void InstallPageScript(CHostProgramFolder& folder) {
  EXPECT_GT(QNB::LinkHostBuiltins(), 0);
  // Scripts end in ".b" until the settings name their own ending, ".ob".
  folder.Write(
      "scripts/BuildDlgVars.b",
      CHostProgramFolder::ReadHostFile(std::string(MEKASTO_PROGRAM_FOLDER) + "/scripts/BuildDlgVars.ob"));
  std::filesystem::current_path(folder.Path());
  ASSERT_TRUE(CQNSStore::SetString("SN1.AKTUELLE_MASKE", "IDD_MOTORSEARCH_ROTATIVE"));
}

}  // namespace

// The choice of a row as the page script makes it when the motor search is shown: one item a row
// of the table the page shows, by its index, the requirement first, then each drive by its motor,
// controller and utilisations, whichever columns they stand in. Without a dictionary the texts
// are their keys.
TEST(MotorSearchCatalogueTest, TheDriveChoiceNamesEveryRowOfTheShownTable) {
  CHostTestScope scope;
  CHostProgramFolder folder;
  InstallPageScript(folder);
  const std::string table = "SN1.DLGDATA.DLGVARS.IDD_MOTORSEARCH.MOTORS.";
  const std::vector<std::string> heads = {"HEADER_Motor", "HEADER_UTILIZATION_FACTOR_MCONT", "HEADER_Cooling",
                                          "HEADER_Regelgeraet", "HEADER_UTILIZATION_FACTOR_MMAX"};
  for (size_t column = 0; column < heads.size(); ++column)
    ASSERT_TRUE(CQNSStore::SetString(table + "HEADER[" + std::to_string(column) + "].TITLE", heads[column]));
  const std::vector<std::vector<std::string>> rows = {{"none", "-", "0", "none", "-"},
                                                      {"SMP080C", "3.46", "1", "DQS010", "1.31"},
                                                      {"SMP080C", "3.46", "1", "DQS010", "1.71"}};
  for (size_t row = 0; row < rows.size(); ++row) {
    for (size_t column = 0; column < heads.size(); ++column) {
      ASSERT_TRUE(CQNSStore::SetString(
          table + "DRIVES[" + std::to_string(row) + "].ATTRIBUTE[" + std::to_string(column) + "]",
          rows[row][column]));
    }
  }
  RunCatalogueScript("SN1", "BuildDlgVars");
  EXPECT_EQ(CQNSStore::GetStringOr("SN1.TEMP.MS_DRIVE_ITEMS", "absent"),
            "0=0: TEXT_MS_REQUIREMENT"
            "|1=1: SMP080C / DQS010, TEXT_MS_UTILISATION 3.46 % / 1.31 %"
            "|2=2: SMP080C / DQS010, TEXT_MS_UTILISATION 3.46 % / 1.71 %")
      << scope.LogText();
  CQNSStore::RemoveIfPresent("SN1");
}

// The page shows the search's table in an order a reader takes in: the row's number, what names
// the drive, how much of it the axis uses, then the rest in the library's order. The search's own
// table stays as it is; the requirement's row says what it is and shows the peak torque and top
// speed the axis asks for. Without a dictionary the texts are their keys.
TEST(MotorSearchCatalogueTest, ThePageShowsTheDriveFirstAndTheSearchTableStaysAsItIs) {
  CHostTestScope scope;
  CHostProgramFolder folder;
  InstallPageScript(folder);
  ASSERT_TRUE(CQNSStore::SetString("SN1.DLGDATA.DLGVARS.IDD_MOTORSEARCH.MAXIMUM_TORQUE", "0.29025"));
  ASSERT_TRUE(CQNSStore::SetString("SN1.DLGDATA.DLGVARS.IDD_MOTORSEARCH.MAXIMUM_SPEED", "286.479"));
  // What an earlier page left of the shown table goes.
  ASSERT_TRUE(CQNSStore::SetString("SN1.TEMP.MS_TABLE.HEADER[12].TITLE", "stale"));
  const std::string table = "SN1.DLGDATA.DLGVARS.IDD_MOTORSEARCH.MOTORS.";
  const std::vector<std::string> heads = {"HEADER_UTILIZATION_FACTOR_MCONT",
                                          "HEADER_UTILIZATION_FACTOR_MMAX",
                                          "HEADER_Mmax",
                                          "HEADER_Nmax",
                                          "HEADER_tMmax",
                                          "HEADER_Motor",
                                          "HEADER_Kuehlart",
                                          "HEADER_Regelgeraet",
                                          "HEADER_Versorgung",
                                          "HEADER_Zusatz",
                                          "HEADER_JExt/JM"};
  const std::vector<std::vector<std::string>> rows = {
      {"-", "-", "-", "-", "-", "DRIVE_WITHOUT", "0", "DRIVE_WITHOUT", "DRIVE_WITHOUT", "DRIVE_WITHOUT", "-"},
      {"3.46", "1.31", "25.6", "4400", "400", "SMP080C", "0", "DQS010", "DQV120", "mit Lüfter", "5.2"}};
  for (size_t column = 0; column < heads.size(); ++column) {
    const std::string head = table + "HEADER[" + std::to_string(column) + "].";
    ASSERT_TRUE(CQNSStore::SetString(head + "TITLE", heads[column]));
    ASSERT_TRUE(CQNSStore::SetString(head + "TOOLTIP", "tip " + std::to_string(column)));
  }
  for (size_t row = 0; row < rows.size(); ++row) {
    const std::string drive = table + "DRIVES[" + std::to_string(row) + "].";
    ASSERT_TRUE(CQNSStore::SetString(drive + "userdata", ""));
    ASSERT_TRUE(CQNSStore::SetString(drive + "style", row == 1 ? "DriveInvalid" : ""));
    for (size_t column = 0; column < heads.size(); ++column)
      ASSERT_TRUE(
          CQNSStore::SetString(drive + "ATTRIBUTE[" + std::to_string(column) + "]", rows[row][column]));
  }
  RunCatalogueScript("SN1", "BuildDlgVars");
  const std::string shown = "SN1.TEMP.MS_TABLE.";
  // Stored column of each shown one; -1 is the row number.
  const std::vector<int> order = {-1, 5, 7, 8, 9, 4, 0, 1, 10, 2, 3, 6};
  EXPECT_EQ(CQNSStore::GetStringOr(shown + "HEADER[0].TITLE", "absent"), "COL_MS_ROW") << scope.LogText();
  EXPECT_EQ(CQNSStore::GetStringOr(shown + "HEADER[0].TOOLTIP", "absent"), "TIP_MS_ROW");
  for (size_t position = 1; position < order.size(); ++position) {
    SCOPED_TRACE(position);
    const std::string head = shown + "HEADER[" + std::to_string(position) + "].";
    EXPECT_EQ(CQNSStore::GetStringOr(head + "TITLE", "absent"), heads[static_cast<size_t>(order[position])]);
    EXPECT_EQ(CQNSStore::GetStringOr(head + "TOOLTIP", "absent"), "tip " + std::to_string(order[position]));
  }
  EXPECT_FALSE(CQNSStore::Exists(shown + "HEADER[12]"));
  const std::vector<std::vector<std::string>> expected = {
      {"0", "TEXT_MS_REQUIREMENT", "-", "-", "-", "-", "-", "-", "-", "0.29025", "286.479", "-"},
      {"1", "SMP080C", "DQS010", "DQV120", "mit Lüfter", "400", "3.46", "1.31", "5.2", "25.6", "4400", "0"}};
  for (size_t row = 0; row < expected.size(); ++row) {
    SCOPED_TRACE(row);
    const std::string drive = shown + "DRIVES[" + std::to_string(row) + "].";
    EXPECT_EQ(CQNSStore::GetStringOr(drive + "style", "absent"), row == 1 ? "DriveInvalid" : "");
    for (size_t position = 0; position < expected[row].size(); ++position) {
      EXPECT_EQ(CQNSStore::GetStringOr(drive + "ATTRIBUTE[" + std::to_string(position) + "]", "absent"),
                expected[row][position])
          << "shown column " << position;
    }
  }
  EXPECT_FALSE(CQNSStore::Exists(shown + "DRIVES[2]"));
  // The search's table is read, never written.
  EXPECT_EQ(CQNSStore::GetStringOr(table + "HEADER[0].TITLE", "absent"), heads[0]);
  EXPECT_EQ(CQNSStore::GetStringOr(table + "DRIVES[0].ATTRIBUTE[5]", "absent"), "DRIVE_WITHOUT");
  EXPECT_EQ(CQNSStore::GetStringOr(table + "DRIVES[0].ATTRIBUTE[2]", "absent"), "-");
  CQNSStore::RemoveIfPresent("SN1");
}

// The page shows the result table of the search's store node; the requirement's row has a motor
// column (the text of a drive without one) before a search has found any drive.
TEST(MotorSearchCatalogueTest, TheRotaryPageExpandsTheResultTableOfTheSearch) {
  const auto templates = CatalogueTemplates({"IDD_MOTORSEARCH_"});
  ASSERT_EQ(templates.count("IDD_MOTORSEARCH_ROTATIVE"), 1u);
  EXPECT_NE(templates.at("IDD_MOTORSEARCH_ROTATIVE").find("$MOTORS_CONTENT$"), std::string::npos);
  const auto rows = QueryCatalogue(
      "SELECT PROG_VAR_USAGE, PROG_VAR, PROG_CONTEXT FROM DLG_IN_VARS WHERE DLG_ID = "
      "'IDD_MOTORSEARCH_ROTATIVE' "
      "AND VALUE_CTRL_ID = 'MOTORS_CONTENT'");
  ASSERT_EQ(rows.size(), 1u);
  // The page's ordered copy of the search's table (BuildDlgVars); the column description of
  // "MOTORS" gives the heads while there is none.
  EXPECT_EQ(rows[0], (CatalogueRow{"table", "MS_TABLE", "TEMP"}));
  const std::vector<std::string> headers = SimulatedHeaders("ROTATIVE");
  ASSERT_FALSE(headers.empty());
  EXPECT_EQ(headers.front(), "Motor");
  EXPECT_EQ(std::set<std::string>(headers.begin(), headers.end()).size(), headers.size()) << "a column twice";
}

// A column's head is the translation of "HEADER_" and its name; without one the page would show
// the store's name. The utilisation columns lead every list. The choice of a row and the refusal
// of "Next" without one have their texts too, and so has the message of a full result list.
// Every drive's DC-bus powers find their efficiencies: the common row, without losses.
TEST(MotorSearchCatalogueTest, TheDCBusEfficienciesHaveTheirCommonRow) {
  EXPECT_EQ(QueryCatalogue("SELECT ID, MOTOR, WECHSELRICHTER FROM ZWK_WIRKUNGSGRAD"),
            (std::vector<CatalogueRow>{{"COMMON", "1.0", "1.0"}}));
}

TEST(MotorSearchCatalogueTest, EveryTextOfThePageAndItsTableIsThereInBothLanguages) {
  std::set<std::string> keys = TemplateTextKeys(CatalogueTemplates({"IDD_MOTORSEARCH_"}));
  for (const std::string& header : SimulatedHeaders("ROTATIVE")) keys.insert("HEADER_" + header);
  for (const char* key : {"HEADER_UTILIZATION_FACTOR_MCONT",
                          "HEADER_UTILIZATION_FACTOR_MMAX",
                          "TOOLTIP_UTILIZATION_FACTOR_MCONT",
                          "TOOLTIP_UTILIZATION_FACTOR_MMAX",
                          "CLICK_TO_SORT",
                          "DRIVE_WITHOUT",
                          "TEXT_MS_REQUIREMENT",
                          "TEXT_MS_UTILISATION",
                          "MSG_SelectDrive",
                          "Msg_TooManyDrives",
                          "Msg_TooManyCombinations",
                          "COL_MS_ROW",
                          "TIP_MS_ROW",
                          "MS_COOLING_0",
                          "MS_COOLING_1",
                          "MS_COOLING_2",
                          "MS_VALUE_mit Lüfter",
                          "MS_VALUE_ohne Luefter",
                          "MS_VALUE_Vorl.",
                          "HEADER_Kuehlart",
                          "HEADER_Regelgeraet",
                          "HEADER_Versorgung",
                          "HEADER_Zusatz",
                          "HEADER_tMmax",
                          "HEADER_Mmax",
                          "HEADER_Nmax",
                          "HEADER_Status",
                          "HEADER_JExt/JM"}) {
    keys.insert(key);
  }
  // Each column the page explains in its head's tooltip.
  for (const char* name :
       {"M0",  "Begrenzung", "Mmax", "nMmax", "Mnmax", "Nmax", "Mkb", "ED",   "tacc",   "J",      "PDC",
        "PRS", "n0",         "Md0",  "Mkb0",  "tMmax", "PWM",  "SB",  "Netz", "Status", "JExt/JM"}) {
    keys.insert(std::string("HEADER_") + name);
    keys.insert(std::string("TOOLTIP_MS_") + name);
  }
  ExpectInBothLanguages(keys);
}

// The report a rotary motor search without a drive links from its page: its title and the lines
// without a count are texts, each counted line takes the number of drives as its one integer
// conversion in both languages (any other conversion would be refused and the line shown bare).
TEST(MotorSearchCatalogueTest, TheFailureReportOfARotarySearchIsTranslatedWithItsCounts) {
  const std::set<std::string> plain = {"REASON_TITLE",
                                       "REASON_NO_MOTION_PROFILE_DATA",
                                       "REASON_NO_SEARCH_RESULTS",
                                       "REASON_NO_SEARCH_RESULTS_PRESELECTION",
                                       "REASON_NO_FILTER_CAUSES",
                                       "REASON_NO_TECHNICAL_CAUSES"};
  const std::set<std::string> counted = {"REASON_TOTAL_NUMBER_OF_DRIVES",
                                         "REASON_FILTER_BRAKE",
                                         "REASON_ERROR_START_INTERPOLATION",
                                         "REASON_ERROR_END_INTERPOLATION",
                                         "REASON_ERROR_DATABASE",
                                         "REASON_ERROR_ON_CALCULATION_OF_WORKING_POINTS",
                                         "REASON_INVALID_MEFF",
                                         "REASON_INVALID_MCONT",
                                         "REASON_INVALID_MKB",
                                         "REASON_INVALID_TMAXM",
                                         "REASON_INVALID_MRESULT_BEGIN",
                                         "REASON_INVALID_MRESULT_END",
                                         "REASON_INVALID_TOTAL_PHASETIME",
                                         "REASON_INVALID_MMAX",
                                         "REASON_INVALID_M100",
                                         "REASON_INVALID_N100",
                                         "REASON_INVALID_NMAX",
                                         "REASON_INVALID_AMAX",
                                         "REASON_INVALID_BMAX",
                                         "REASON_INVALID_JMAX_JMOTORMIN",
                                         "REASON_INVALID_JMAX_JMOTORMAX",
                                         "REASON_INVALID_JMAX_JMOTOR",
                                         "REASON_TECHNICAL_START_SPEED_ABOVE",
                                         "REASON_TECHNICAL_END_SPEED_ABOVE",
                                         "REASON_TECHNICAL_MCONT_SMALLER_MEFF",
                                         "REASON_TECHNICAL_MRESULT_BIGGER_MKB",
                                         "REASON_TECHNICAL_AMAX_BIGGER_MMAX",
                                         "REASON_TECHNICAL_BMAX_BIGGER_NMAX",
                                         "REASON_TECHNICAL_JMAX_JMOTOR_NOT_IN_RANGE",
                                         "REASON_TECHNICAL_MAXSPEED_BIGGER_NMAX",
                                         "REASON_TECHNICAL_MACC_BIGGER_MMAX",
                                         "REASON_TECHNICAL_MBRAKE_BIGGER_MMAX",
                                         "REASON_TECHNICAL_MSPG_BIGGER_MMAX",
                                         "REASON_TECHNICAL_MWORK_BIGGER_MMAX",
                                         "REASON_TECHNICAL_MWWP_BIGGER_MMAX",
                                         "REASON_TECHNICAL_MWWOP_BIGGER_MMAX",
                                         "REASON_TECHNICAL_MAXMW_BIGGER_MDN",
                                         "REASON_TECHNICAL_MRESULT_BIGGER_MKB0",
                                         "REASON_TECHNICAL_MRESULT_BIGGER_MD0"};
  std::set<std::string> keys = plain;
  keys.insert(counted.begin(), counted.end());
  ExpectInBothLanguages(keys);
  const std::regex conversion("%[^%]|%%");
  const auto texts = CatalogueDictionary();
  for (const std::string& key : keys) {
    const auto found = texts.find(key);
    if (found == texts.end()) continue;
    for (const std::string& text : {found->second.first, found->second.second}) {
      SCOPED_TRACE(key + ": " + text);
      std::vector<std::string> conversions;
      for (auto match = std::sregex_iterator(text.begin(), text.end(), conversion);
           match != std::sregex_iterator(); ++match)
        conversions.push_back(match->str());
      EXPECT_EQ(conversions,
                counted.count(key) ? std::vector<std::string>{"%d"} : std::vector<std::string>{});
    }
  }
}

// The filter starts with the default family, drive family and controller of the rotary list: a
// default that no row of the logic table offers, or a supply without its voltage tolerance,
// leaves the search without a motor to ask the library for.
TEST(MotorSearchCatalogueTest, TheRotaryFilterStartsWithACombinationItsLogicTableOffers) {
  const auto defaults =
      QueryCatalogue("SELECT CODE, VALUE, VALUE2 FROM SELECTION_CATALOG_DATA WHERE ENTRY = 'DEFAULT_ROTARY'");
  ASSERT_EQ(defaults.size(), 1u);
  const auto rows = QueryCatalogue("SELECT Versorgung FROM Logik_SR WHERE motorkurztype = '" +
                                   defaults[0][0] + "' AND Antriebsfamilie = '" + defaults[0][1] +
                                   "' AND Regelgeraet = '" + defaults[0][2] + "'");
  ASSERT_FALSE(rows.empty()) << defaults[0][0] << " " << defaults[0][1] << " " << defaults[0][2];
  for (const CatalogueRow& row : rows) {
    EXPECT_FALSE(
        QueryCatalogue("SELECT LOWER_BOUND FROM VOLTAGE_TOLERANCE WHERE '" + row[0] + "' LIKE SUPPLY || '%'")
            .empty())
        << row[0] << " has no voltage tolerance";
  }
}

namespace {

std::map<std::string, std::string> g_englishTexts;

CLunexString EnglishCatalogueText(const CLunexString& key) {
  const auto found = g_englishTexts.find(std::string(key));
  return found == g_englishTexts.end() ? key : CLunexString(found->second.c_str());
}

// The rotary filter on the catalogue's own data: a copy of its database (the build's file stays
// as it is) open as the filter database and the application database, its dictionary's English
// texts as the translations. No selection library runs, so the choices the library gives (frame
// sizes, motor types, controllers) find nothing and are left out.
class MotorSearchFilterCatalogueTest : public testing::Test {
protected:
  static constexpr const char* kSession = "SN1";
  static constexpr const char* kPage = "SN1.DLGDATA.DLGVARS.IDD_MOTORSEARCH";

  void SetUp() override {
    const std::string copy = m_data.PathOf("mekasto.db");
    std::filesystem::copy_file(std::string(MEKASTO_PROGRAM_FOLDER) + "/catalog/mekasto.db", copy);
    for (const char* alias : {"FILTER_DB", "MEKASTO_DB"})
      ASSERT_NE(m_server.InitDB(CLunexString("SQLITE;") + copy.c_str(), alias), nullptr) << alias;
    SetApplicationDBServer(&m_server);
    for (const auto& [key, texts] : CatalogueDictionary()) g_englishTexts[key] = texts.second;
    CRuntimeContext::Instance().SetTranslator(&EnglishCatalogueText);
    ASSERT_TRUE(LoadSelectionCatalogueData());
    ASSERT_TRUE(m_filter.SetDefaults());
  }
  void TearDown() override {
    CRuntimeContext::Instance().SetTranslator(nullptr);
    g_englishTexts.clear();
    GetSelectionCatalogueData() = CSelectionCatalogueData();
    SetApplicationDBServer(nullptr);
    EXPECT_TRUE(m_server.CloseAll());
  }

  // The page's key, built by appending (GCC 12 misreads the concatenation of a temporary).
  static std::string PageKey(const std::string& key) {
    std::string path(kPage);
    path.append(".").append(key);
    return path;
  }
  static std::string PageText(const std::string& key) {
    return std::string(CQNSStore::GetStringOr(PageKey(key), "absent"));
  }
  static void SetPage(const std::string& key, const char* text) {
    ASSERT_TRUE(CQNSStore::SetString(PageKey(key), text));
  }
  // The ids of the combo box's items as the filter wrote them.
  static std::vector<std::string> ComboIds(const std::string& name) {
    std::vector<std::string> ids;
    const std::string items = std::string(kPage) + "." + name + "_COMBO." + name + "_ITEMS[";
    for (int index = 0; CQNSStore::Exists(items + std::to_string(index) + "].id"); ++index)
      ids.push_back(std::string(CQNSStore::GetStringOr(items + std::to_string(index) + "].id", "")));
    return ids;
  }
  // The filter writes its choices, as the page's controller does when the page opens or after an event.
  void WritePage() { ASSERT_TRUE(m_filter.WriteDialog(kSession)); }
  void ReadPage() { ASSERT_TRUE(m_filter.ReadDialog(kSession)); }

  CHostTestScope m_scope;
  CTempFolder m_data{"motor-filter"};
  CDBServer m_server;
  CServoRotativeFilter m_filter;
};

// The filter fills its choices from the catalogue's logic table, and the page shows each with its
// items in the order given, the filter's choice selected, greyed when there is only one, and the
// event it posts when it changes. A choice without items (the library's, here) is left out.
TEST_F(MotorSearchFilterCatalogueTest, ThePageShowsEveryChoiceOfTheFilterWithItsItems) {
  ASSERT_TRUE(m_filter.FillControls(kSession, false));
  WritePage();
  const CCataloguePageRenderer renderer("IDD_MOTORSEARCH_ROTATIVE");
  renderer.BuildDialogVariables(kSession);
  const std::string html = renderer.Render(kSession);
  const struct {
    const char* name;
    const char* event;
    std::vector<std::string> ids;
    std::vector<std::string> texts;
    const char* selected;
  } combos[] = {
      {"KUEHLUNG",
       "KUEHLART_MOTOR_COMBO",
       {"ohne Luefter", "mit Luefter"},
       {"Without fan", "With fan"},
       "ohne Luefter"},
      // The servo family first, then the further families of the technical database.
      {"MOTORFAMILIE",
       "MOTORFAMILIE_COMBO",
       {"SMP", "ASM", "QRV", "HSM"},
       {"SMP", "ASM", "QRV", "HSM"},
       "SMP"},
      {"UEBERTEMPERATUR", "UEBERTEMPERATUR_COMBO", {"60", "100"}, {"60 K", "100 K"}, "60"},
      // The single-axis controllers first, then the double-axis unit's.
      {"ANTRIEBSFAMILIE",
       "ANTRIEBSFAMILIE_COMBO",
       {"DQ-Servo", "DQ-Mehrachs"},
       {"DQ-Servo", "DQ-Mehrachs"},
       "DQ-Servo"},
      // The range's supplies, the medium one first: the filter starts on it.
      {"VERSORGUNG",
       "VERSORGUNG_COMBO",
       {"DQV120", "DQV050", "DQV300"},
       {"DQV120", "DQV050", "DQV300"},
       "DQV120"},
      {"VERSORGUNGSSPANNUNG", "VERSORGUNGSSPANNUNG_COMBO", {"400"}, {"400 V mains"}, "400"},
      {"TAKTFREQUENZ", "TAKTFREQUENZ_COMBO", {"4"}, {"4"}, "4"},
      // The library's class "1,5" posts as its code and reads in the page's decimal sign.
      {"BESCHLEUNIGUNGSZEIT", "BESCHLEUNIGUNGSZEIT_COMBO", {"1,5", "400"}, {"1.5", "400"}, "400"},
      {"HOLDINGBRAKE", "HALTEBREMSE_COMBO", {"BRAKE_NONE"}, {"No holding brake"}, "BRAKE_NONE"},
  };
  for (const auto& combo : combos) {
    SCOPED_TRACE(combo.name);
    if (std::string(combo.name) != "HOLDINGBRAKE") {
      EXPECT_EQ(ComboIds(combo.name), combo.ids);
    }
    const std::regex select("<select name=\"\\*\\.DLGDATA\\.DLGVARS\\.IDD_MOTORSEARCH\\." +
                            std::string(combo.name) + "\"([^>]*)>(.*?)</select>");
    std::smatch found;
    ASSERT_TRUE(std::regex_search(html, found, select)) << html;
    const std::string attributes = found[1];
    EXPECT_NE(attributes.find(std::string("data-submit-event=\"") + combo.event + "\""), std::string::npos)
        << attributes;
    EXPECT_NE(attributes.find("data-submit-on-change=\"true\""), std::string::npos) << attributes;
    EXPECT_EQ(attributes.find(" disabled") != std::string::npos, combo.ids.size() == 1) << attributes;
    std::string options;
    for (size_t index = 0; index < combo.ids.size(); ++index) {
      options += "<option value=\"" + combo.ids[index] + "\"" +
                 (combo.ids[index] == combo.selected ? " selected" : "") + ">" + combo.texts[index] +
                 "</option>";
    }
    EXPECT_EQ(found[2].str(), options);
  }
  for (const char* absent : {"MOTORGROESSE", "MOTORTYPE", "REGELGERAET", "OPTION"}) {
    EXPECT_EQ(html.find(std::string("IDD_MOTORSEARCH.") + absent + "\""), std::string::npos) << absent;
  }
  // The tolerance with the supply's range beside it, the additional component's box (none to
  // add, so greyed) with its event, the defaults button and the script that posts the events.
  EXPECT_NE(html.find("value=\"-5\""), std::string::npos);
  EXPECT_NE(html.find("[%] (-15 to +10)"), std::string::npos) << html;
  const std::regex additional(
      "<input type=\"checkbox\" name=\"\\*\\.DLGDATA\\.DLGVARS\\.IDD_MOTORSEARCH\\."
      "ZUSATZKOMPONENTE\"[^>]*>");
  std::smatch box;
  ASSERT_TRUE(std::regex_search(html, box, additional)) << html;
  EXPECT_NE(box.str().find("data-submit-event=\"ZUSATZ_CHECK\""), std::string::npos) << box.str();
  EXPECT_NE(box.str().find(" disabled"), std::string::npos) << box.str();
  EXPECT_NE(html.find("With additional component: none"), std::string::npos);
  EXPECT_NE(html.find("value=\"IDC_VOREINSTELLUNG_BUTTON\""), std::string::npos);
  EXPECT_NE(html.find("<script src=\"/mechanics.js\"></script>"), std::string::npos);
}

// A cooling change, posted with the page's other values, renews what follows the cooling and
// keeps the rest; the search then asks for a fan-cooled motor. A tolerance outside the supply's
// range is refused with the catalogue's message, and the defaults restore the filter.
TEST_F(MotorSearchFilterCatalogueTest, ACoolingChangeRenewsTheFilterAndDefaultsRestoreIt) {
  ASSERT_TRUE(m_filter.FillControls(kSession, false));
  WritePage();
  SetPage("KUEHLUNG", "mit Luefter");
  SetPage("SPANNUNGSTOLERANZ_EDIT", "-10");
  SetPage("BESCHLEUNIGUNGSZEIT", "1,5");
  ReadPage();
  ASSERT_TRUE(m_filter.OnComboChanged(kSession, "KUEHLART_MOTOR_COMBO", false));
  WritePage();
  EXPECT_EQ(PageText("KUEHLUNG"), "mit Luefter");
  EXPECT_EQ(PageText("SPANNUNGSTOLERANZ_EDIT"), "-10");
  EXPECT_EQ(PageText("BESCHLEUNIGUNGSZEIT"), "1,5");
  EXPECT_EQ(ComboIds("MOTORFAMILIE"), std::vector<std::string>{"SMP"});
  EXPECT_EQ(ComboIds("UEBERTEMPERATUR"), (std::vector<std::string>{"60", "100"}));
  const CCorvaneParameters parameters = m_filter.FillParameters();
  EXPECT_EQ(parameters.cooling, CCorvaneParameters::kCoolingSurface);
  EXPECT_EQ(parameters.GetAccelerationTime(), "1,5");
  CLunexString error;
  EXPECT_TRUE(m_filter.Validate(error, kSession)) << error;

  SetPage("SPANNUNGSTOLERANZ_EDIT", "-20");
  ReadPage();
  error.clear();
  EXPECT_FALSE(m_filter.Validate(error, kSession));
  EXPECT_EQ(error, "The voltage tolerance must lie between -15 % and 10 %.");

  ASSERT_TRUE(m_filter.ResetControls(kSession, false));
  WritePage();
  EXPECT_EQ(PageText("KUEHLUNG"), "ohne Luefter");
  EXPECT_EQ(PageText("SPANNUNGSTOLERANZ_EDIT"), "-5");
  EXPECT_EQ(PageText("BESCHLEUNIGUNGSZEIT"), "400");
  EXPECT_EQ(m_filter.FillParameters().cooling, CCorvaneParameters::kCoolingNone);
}

// A catalogue without filter data (its logic table empty) offers no choice, and the filter keeps
// the choices it holds rather than falling back to anything: the cooling, family, supply,
// tolerance and acceleration time of the page stay, and the controller type stays the one they
// name.
TEST_F(MotorSearchFilterCatalogueTest, WithoutFilterDataTheFilterKeepsItsChoices) {
  ASSERT_TRUE(m_server.Exec(m_server.GetDB("FILTER_DB"), "DELETE FROM Logik_SR"));
  const std::vector<std::pair<const char*, const char*>> choices = {
      {"KUEHLUNG", "mit Luefter"},    {"MOTORFAMILIE", "SMP"},           {"VERSORGUNG", "DQV120"},
      {"VERSORGUNGSSPANNUNG", "400"}, {"SPANNUNGSTOLERANZ_EDIT", "-10"}, {"BESCHLEUNIGUNGSZEIT", "1,5"},
      {"REGULATOR_TYPE", "DQS"}};
  for (const auto& [key, text] : choices) SetPage(key, text);
  ReadPage();
  ASSERT_TRUE(m_filter.FillControls(kSession, false));
  WritePage();
  for (const auto& [key, text] : choices) EXPECT_EQ(PageText(key), text) << key;
  for (const char* combo : {"KUEHLUNG", "MOTORFAMILIE", "VERSORGUNG", "BESCHLEUNIGUNGSZEIT"})
    EXPECT_TRUE(ComboIds(combo).empty()) << combo;
}

// Each reason a rotary servo tester records gives, in the failure report of a rotary search with
// one drive tested, the catalogue's line that names that cause, counted once and the count named
// as the number of drives: a line that names another cause (a phase's start speed for a point
// above the maximum curve) sends the user after the wrong limit, and a bare number after a ratio
// reads as that ratio.
TEST(MotorSearchCatalogueTest, EachReasonOfTheRotaryTesterGivesTheLineNamingItsCause) {
  struct SCase {
    const char* cause;
    int category;
    unsigned flag;
    const char* line;
  };
  const SCase cases[] = {
      {"maximum point above Mmax", CFailureReasons::kTechnicalCauses, kReasonMaximumAboveCurve,
       "Working point above the maximum curve, or the continuous working point not checkable (drives: 1)"},
      {"no continuous point", CFailureReasons::kTechnicalCauses, kReasonNoContinuousPoint,
       "Working point above the maximum curve, or the continuous working point not checkable (drives: 1)"},
      {"no Md at the continuous speed", CFailureReasons::kTechnicalCauses, kReasonContinuousCurveMissing,
       "No continuous curve at the speed of the continuous working point (drives: 1)"},
      {"continuous point above Md", CFailureReasons::kTechnicalCauses, kReasonContinuousAboveCurve,
       "Continuous torque below the effective torque (drives: 1)"},
      {"short-time point above MKB", CFailureReasons::kTechnicalCauses, kReasonShortTimeAboveCurve,
       "Torque of a phase above Mkb (drives: 1)"},
      {"largest torque above Mmax", CFailureReasons::kTechnicalCauses, kReasonMaxTorqueAboveMmax,
       "Largest torque of the profile above the maximum torque of the motor (drives: 1)"},
      {"inertia ratio", CFailureReasons::kTechnicalCauses, kReasonInertiaRatioOutOfRange,
       "Ratio of the load's to the motor's moment of inertia outside the allowed range (drives: 1)"},
      {"weight torque above 0.67 x M0", CFailureReasons::kTechnicalCauses, kReasonWeightTorqueAboveM0,
       "Weight torque above 0.67 times the standstill torque M0 (drives: 1)"},
      {"slow phase above Mkb0", CFailureReasons::kTechnicalCauses, kReasonSlowPhaseAboveMkb0,
       "Torque of a slow phase above Mkb0 (drives: 1)"},
      {"slow phase above Md0", CFailureReasons::kTechnicalCauses, kReasonSlowPhaseAboveMd0,
       "Torque of a slow phase above Md0 (drives: 1)"},
      {"holding brake", CFailureReasons::kFilterCauses, kReasonHoldingBrakeMissing,
       "Without the holding brake asked for (drives: 1)"},
      {"working points not built or not asked", CFailureReasons::kCalculationErrors, kReasonTestFailed,
       "Errors calculating the working points (drives: 1)"},
      {"start torque of a slow phase invalid", CFailureReasons::kInvalidInputData, kReasonInvalidBeginTorque,
       "Torque at the start of a phase not computable (drives: 1)"},
      {"phase time or tMmax invalid", CFailureReasons::kInvalidInputData, kReasonInvalidTime,
       "tMmax of the motor or a phase time invalid (drives: 1)"},
      {"a torque not a number", CFailureReasons::kInvalidInputData, kReasonInvalidTorque,
       "Torque at the end of a phase not computable (drives: 1)"},
  };
  for (const auto& [key, texts] : CatalogueDictionary()) g_englishTexts[key] = texts.second;
  CRuntimeContext::Instance().SetTranslator(&EnglishCatalogueText);
  for (const SCase& row : cases) {
    SCOPED_TRACE(row.cause);
    CFailureReasons reasons;
    reasons.SetListName("ROTATIVE");
    reasons.SetDriveCount(1);
    ASSERT_TRUE(reasons.AddReasonToNewDrive(0, row.category, row.flag));
    COwnRichEditCtrl control;
    ASSERT_TRUE(WriteReasonReport(control, reasons, -1, CLunexStringList()));
    std::vector<std::string> counted;
    std::istringstream text{std::string(control.GetText())};
    for (std::string line; std::getline(text, line);) {
      if (line.size() > 3 && line.compare(line.size() - 4, 4, ": 1)") == 0) counted.push_back(line);
    }
    EXPECT_EQ(counted, std::vector<std::string>{row.line});
  }
  CRuntimeContext::Instance().SetTranslator(nullptr);
  g_englishTexts.clear();
}

// The report heads the library's messages with "Details", in both languages (the profile page's
// button that raises the same event has a text of its own).
TEST(MotorSearchCatalogueTest, TheReportHeadsTheLibrarysMessagesWithDetails) {
  const auto texts = CatalogueDictionary();
  ASSERT_TRUE(texts.count("IDC_DETAILS_BUTTON"));
  EXPECT_EQ(texts.at("IDC_DETAILS_BUTTON"), std::make_pair(std::string("Details"), std::string("Details")));
  g_englishTexts["IDC_DETAILS_BUTTON"] = "Details";
  g_englishTexts["REASON_TITLE"] = "Why";
  CRuntimeContext::Instance().SetTranslator(&EnglishCatalogueText);
  CFailureReasons reasons;
  reasons.SetListName("ROTATIVE");
  reasons.SetDriveCount(0);
  CLunexStringList messages;
  messages.Add("SMP: no candidate");
  COwnRichEditCtrl control;
  EXPECT_TRUE(WriteReasonReport(control, reasons, 0, messages));
  EXPECT_NE(std::string(control.GetText()).find("\nDetails: \nSMP: no candidate\n"), std::string::npos)
      << control.GetText();
  CRuntimeContext::Instance().SetTranslator(nullptr);
  g_englishTexts.clear();
}

}  // namespace
