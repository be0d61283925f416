// WinderSearchCatalogueTest.cpp - the winder's motor-search page in the built sizing catalogue:
// its template with both roll diameters' required values and the buttons between them, the names
// its form posts, the result table it expands, the simulated S1 motor, the workbook legend and
// every text of the page, the details lines and the report rows in both languages.
#include <gtest/gtest.h>

#include <regex>
#include <set>
#include <string>
#include <vector>

#include "shell/tests/CatalogueDatabaseSupport.h"

// Checks the winder's motor-search page in the built catalogue: first the page template and its
// table bindings, then fixed data rows, then the texts. Nothing is rendered; the template is
// searched as plain text and query results are compared as strings, so a renamed key, button or
// row shows up as a failure. The tests share no state, and each reads the catalogue for itself.
TEST(WinderSearchCatalogueTest, ThePageShowsOneDiameterAtATimeAndPostsOnlySessionNames) {
  const auto templates = CatalogueTemplates({"IDD_MOTORSEARCH_S1"});
  // Stops here when the template is missing, since at() below would throw.
  ASSERT_EQ(templates.count("IDD_MOTORSEARCH_S1"), 1u);
  const std::string& page = templates.at("IDD_MOTORSEARCH_S1");
  EXPECT_NE(page.find("$MOTORS_CONTENT$"), std::string::npos);
  EXPECT_NE(page.find("preventoutput=\"$*.DLGDATA.DLGVARS.IDD_MOTORSEARCH.HIDE_MIN_GROUP$\""),
            std::string::npos);
  EXPECT_NE(page.find("preventoutput=\"$*.DLGDATA.DLGVARS.IDD_MOTORSEARCH.HIDE_MAX_GROUP$\""),
            std::string::npos);
  for (const char* button : {"IDC_SHOW_MIN_BUTTON", "IDC_SHOW_MAX_BUTTON", "IDC_DETAILS_BUTTON",
                             "IDC_ANTRIEB_SUCHEN_BUTTON", "IDC_WEITER_BUTTON"})
    EXPECT_NE(page.find(std::string("<button id=\"") + button + "\""), std::string::npos) << button;
  for (const char* diameter : {"MIN_", "MAX_"}) {
    for (const char* value :
         {"SPEED", "CONTINUOUS_TORQUE", "ACCELERATION_TORQUE", "BRAKE_TORQUE", "INERTIA"}) {
      // Two diameters by five values make ten placeholders, from MIN_SPEED to MAX_INERTIA. The
      // closing $ keeps a longer name from matching.
      const std::string key = std::string("$*.DLGDATA.DLGVARS.IDD_MOTORSEARCH.") + diameter + value + "$";
      EXPECT_NE(page.find(key), std::string::npos) << key;
    }
  }
  // Every control names a value of the session's page; no control names anything else.
  const std::regex posted(R"re((?:id|name)="(\*\.[^"]*)")re");
  // Counts the matches, because the loop would pass without checking anything if the pattern
  // matched nothing.
  int names = 0;
  for (std::sregex_iterator it(page.begin(), page.end(), posted), end; it != end; ++it, ++names) {
    // rfind starting at 0 can match only at the beginning, so this is a prefix test. Ids that do
    // not begin with "*.", such as those of the buttons above, are not picked up by the pattern.
    EXPECT_EQ((*it)[1].str().rfind("*.DLGDATA.DLGVARS.IDD_MOTORSEARCH.", 0), 0u) << (*it)[1].str();
  }
  EXPECT_GT(names, 20);
  EXPECT_TRUE(QueryCatalogue("SELECT * FROM DLG_EVENTS WHERE DLG_ID = 'IDD_MOTORSEARCH_S1'").empty());
  const auto rows = QueryCatalogue(
      "SELECT VALUE_CTRL_ID, PROG_VAR_USAGE, PROG_VAR, PROG_CONTEXT, DESCRIPTION_ID FROM DLG_IN_VARS WHERE "
      "DLG_ID = 'IDD_MOTORSEARCH_S1' ORDER BY VALUE_CTRL_ID");
  // The whole result is compared, so an additional binding fails too; the ORDER BY fixes
  // LEGEND_CONTENT before MOTORS_CONTENT.
  EXPECT_EQ(rows, (std::vector<CatalogueRow>{{"LEGEND_CONTENT", "table", "MS_LEGEND", "TEMP", "LEGEND"},
                                             {"MOTORS_CONTENT", "table", "MS_TABLE", "TEMP", "MOTORS"}}));
}

TEST(WinderSearchCatalogueTest, TheSimulatedS1MotorAndTheWorkbookLegendAreRows) {
  // COLUMN is an SQL keyword and must be quoted to name a column. The value is compared as text,
  // so "0.010" would fail.
  EXPECT_EQ(QueryCatalogue("SELECT VALUE FROM DUMMY_MOTOR_VALUES WHERE KIND = 'S1' AND \"COLUMN\" = 'JM'"),
            (std::vector<CatalogueRow>{{"0.01"}}));
  const auto legend = QueryCatalogue("SELECT SYMBOL FROM DETAILEXPORT_LEGEND WHERE TYPE = 'WICKLER'");
  // Asserted, because front() and back() need at least one row.
  ASSERT_EQ(legend.size(), 15u);
  EXPECT_EQ(legend.front(), CatalogueRow{"Durchmesser"});
  EXPECT_EQ(legend.back(), CatalogueRow{"a_dec_2"});
}

TEST(WinderSearchCatalogueTest, EveryTextOfThePageAndTheWinderDetailsIsThereInBothLanguages) {
  // A set, so a text used by both the template and the list below is checked once.
  std::set<std::string> keys = TemplateTextKeys(CatalogueTemplates({"IDD_MOTORSEARCH_S1"}));
  for (const char* label : {"ERROR_INVALID_MECHANICS_INPUT",
                            "Calculated Values",
                            "MBahn",
                            "JMech",
                            "Minimal Index",
                            "Maximal Index",
                            "MRolle.k",
                            "JRolle.k",
                            "JBahn.k",
                            "NMot.k",
                            "Md.k",
                            "MAcc.k",
                            "MBrake.k",
                            "MRolle.m",
                            "JRolle.m",
                            "JBahn.m",
                            "NMot.m",
                            "Md.m",
                            "MAcc.m",
                            "MBrake.m",
                            "Ratio JLoad / JMotor",
                            "Ratio JLoad / JMotorJBrake",
                            "UNIT_MASS",
                            "UNIT_INERTIA",
                            "UNIT_NMOT",
                            "UNIT_TORQUE",
                            "Title Values on minimal diameter",
                            "Title Values on maximal diameter"})
    keys.insert(label);
  // The list adds at most 28 keys, so passing 60 also proves that the template gave at least 33 of
  // its own.
  EXPECT_GT(keys.size(), 60u);
  ExpectInBothLanguages(keys);
}
