// The motor-search page of an axis on rotary servo motors in the built sizing catalogue: its
// template, the result table it expands, the columns the requirement's row shows before a search
// and every text of the page and of its table in both languages.
#include <gtest/gtest.h>

#include <filesystem>
#include <regex>
#include <set>
#include <string>
#include <vector>

#include "catalogue/store/CQNSStore.h"
#include "host/page/PantraBuiltins.h"
#include "host/tests/HostTestSupport.h"
#include "script/engine/manager/QNBExecuter.h"
#include "script/engine/values/OBVal.h"
#include "shell/tests/CatalogueDatabaseSupport.h"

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

}  // namespace

// The choice of a row as the page script makes it when the motor search is shown: one item a row
// of the table the page shows, by its index, the requirement first, then each drive by its motor,
// controller and utilisations, whichever columns they stand in. Without a dictionary the texts
// are their keys.
TEST(MotorSearchCatalogueTest, TheDriveChoiceNamesEveryRowOfTheShownTable) {
  EXPECT_GT(QNB::LinkHostBuiltins(), 0);
  CHostTestScope scope;
  CHostProgramFolder folder;
  // Scripts end in ".b" until the settings name their own ending, ".ob".
  folder.Write(
      "scripts/BuildDlgVars.b",
      CHostProgramFolder::ReadHostFile(std::string(MEKASTO_PROGRAM_FOLDER) + "/scripts/BuildDlgVars.ob"));
  std::filesystem::current_path(folder.Path());
  ASSERT_TRUE(CQNSStore::SetString("SN1.AKTUELLE_MASKE", "IDD_MOTORSEARCH_ROTATIVE"));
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
  {
    QNBExecuter executer;
    QNB::TextMap texts;
    QNB::OBVal result;
    executer.ExecScript(result, &texts, "SN1", "BuildDlgVars", nullptr);
  }
  EXPECT_EQ(CQNSStore::GetStringOr("SN1.TEMP.MS_DRIVE_ITEMS", "absent"),
            "0=0: TEXT_MS_REQUIREMENT"
            "|1=1: SMP080C / DQS010, TEXT_MS_UTILISATION 3.46 % / 1.31 %"
            "|2=2: SMP080C / DQS010, TEXT_MS_UTILISATION 3.46 % / 1.71 %")
      << scope.LogText();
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
  EXPECT_EQ(rows[0], (CatalogueRow{"table", "MOTORS", "DLGDATA.DLGVARS.IDD_MOTORSEARCH"}));
  const std::vector<std::string> headers = SimulatedHeaders("ROTATIVE");
  ASSERT_FALSE(headers.empty());
  EXPECT_EQ(headers.front(), "Motor");
  EXPECT_EQ(std::set<std::string>(headers.begin(), headers.end()).size(), headers.size()) << "a column twice";
}

// A column's head is the translation of "HEADER_" and its name; without one the page would show
// the store's name. The utilisation columns lead every list. The choice of a row and the refusal
// of "Next" without one have their texts too.
TEST(MotorSearchCatalogueTest, EveryTextOfThePageAndItsTableIsThereInBothLanguages) {
  std::set<std::string> keys = TemplateTextKeys(CatalogueTemplates({"IDD_MOTORSEARCH_"}));
  for (const std::string& header : SimulatedHeaders("ROTATIVE")) keys.insert("HEADER_" + header);
  for (const char* key :
       {"HEADER_UTILIZATION_FACTOR_MCONT", "HEADER_UTILIZATION_FACTOR_MMAX",
        "TOOLTIP_UTILIZATION_FACTOR_MCONT", "TOOLTIP_UTILIZATION_FACTOR_MMAX", "CLICK_TO_SORT",
        "DRIVE_WITHOUT", "TEXT_MS_REQUIREMENT", "TEXT_MS_UTILISATION", "MSG_SelectDrive"}) {
    keys.insert(key);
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
