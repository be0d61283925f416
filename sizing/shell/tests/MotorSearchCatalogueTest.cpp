// The motor-search page of an axis on rotary servo motors in the built sizing catalogue: its
// template, the result table it expands, the columns the requirement's row shows before a search
// and every text of the page and of its table in both languages.
#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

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
// the store's name. The utilisation columns lead every list.
TEST(MotorSearchCatalogueTest, EveryTextOfThePageAndItsTableIsThereInBothLanguages) {
  std::set<std::string> keys = TemplateTextKeys(CatalogueTemplates({"IDD_MOTORSEARCH_"}));
  for (const std::string& header : SimulatedHeaders("ROTATIVE")) keys.insert("HEADER_" + header);
  for (const char* key : {"HEADER_UTILIZATION_FACTOR_MCONT", "HEADER_UTILIZATION_FACTOR_MMAX",
                          "TOOLTIP_UTILIZATION_FACTOR_MCONT", "TOOLTIP_UTILIZATION_FACTOR_MMAX",
                          "CLICK_TO_SORT", "DRIVE_WITHOUT"}) {
    keys.insert(key);
  }
  ExpectInBothLanguages(keys);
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
