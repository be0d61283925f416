// RotaryKnifeSearchCatalogueTest.cpp - the rotary knife's motor-search page in the built sizing
// catalogue: its template with both formats' required values, the names its form posts, the
// result table it expands, and every text of the page and of the knife's summary in both
// languages.
#include <gtest/gtest.h>

#include <regex>
#include <set>
#include <string>
#include <vector>

#include "shell/tests/CatalogueDatabaseSupport.h"

TEST(RotaryKnifeSearchCatalogueTest, ThePageShowsBothFormatsAndPostsOnlySessionNames) {
  const auto templates = CatalogueTemplates({"IDD_MOTORSEARCH_ROTARY_KNIFE"});
  ASSERT_EQ(templates.count("IDD_MOTORSEARCH_ROTARY_KNIFE"), 1u);
  const std::string& page = templates.at("IDD_MOTORSEARCH_ROTARY_KNIFE");
  EXPECT_NE(page.find("$MOTORS_CONTENT$"), std::string::npos);
  EXPECT_NE(page.find("$GROUP_MS_REQUIRED_MIN_FORMAT$"), std::string::npos);
  EXPECT_NE(page.find("$GROUP_MS_REQUIRED_MAX_FORMAT$"), std::string::npos);
  EXPECT_NE(page.find("IDC_DETAILS_BUTTON"), std::string::npos);
  for (const char* format : {"MIN_", "MAX_"}) {
    for (const char* value :
         {"AVERAGE_SPEED", "MAXIMUM_SPEED", "MAXIMUM_INERTIA", "EFFECTIVE_TORQUE", "MAXIMUM_TORQUE"}) {
      const std::string key = std::string("$*.DLGDATA.DLGVARS.IDD_MOTORSEARCH.") + format + value + "$";
      EXPECT_NE(page.find(key), std::string::npos) << key;
    }
  }
  // Every control names a value of the session's page; no control names anything else.
  const std::regex posted(R"re((?:id|name)="(\*\.[^"]*)")re");
  int names = 0;
  for (std::sregex_iterator it(page.begin(), page.end(), posted), end; it != end; ++it, ++names) {
    EXPECT_EQ((*it)[1].str().rfind("*.DLGDATA.DLGVARS.IDD_MOTORSEARCH.", 0), 0u) << (*it)[1].str();
  }
  EXPECT_GT(names, 20);
  EXPECT_TRUE(
      QueryCatalogue("SELECT * FROM DLG_EVENTS WHERE DLG_ID = 'IDD_MOTORSEARCH_ROTARY_KNIFE'").empty());
  const auto rows = QueryCatalogue(
      "SELECT VALUE_CTRL_ID, PROG_VAR_USAGE, PROG_VAR, PROG_CONTEXT, DESCRIPTION_ID FROM DLG_IN_VARS WHERE "
      "DLG_ID = 'IDD_MOTORSEARCH_ROTARY_KNIFE' ORDER BY VALUE_CTRL_ID");
  EXPECT_EQ(rows, (std::vector<CatalogueRow>{{"LEGEND_CONTENT", "table", "MS_LEGEND", "TEMP", "LEGEND"},
                                             {"MOTORS_CONTENT", "table", "MS_TABLE", "TEMP", "MOTORS"}}));
}

TEST(RotaryKnifeSearchCatalogueTest, EveryTextOfThePageAndTheKnifesSummaryIsThereInBothLanguages) {
  std::set<std::string> keys = TemplateTextKeys(CatalogueTemplates({"IDD_MOTORSEARCH_ROTARY_KNIFE"}));
  for (const char* label :
       {"IDC_MITTLERE_DREHZAHL_LABEL", "IDC_MAXIMALE_DREHZAHL_LABEL", "IDC_MIN_EFFEKTIVMOMENT_LABEL",
        "IDC_MIN_MAXIMALMOMENT_LABEL", "IDC_EXT_MASSENTRAEGHEIT_LABEL", "ERROR_INVALID_MECHANICS_INPUT"})
    keys.insert(label);
  EXPECT_GT(keys.size(), 40u);
  ExpectInBothLanguages(keys);
}
