// CalculatorPagesCatalogueTest.cpp - the calculator pages and typical-value lists of the built
// sizing catalogue: every text they show is in the dictionary in both languages, and every typical
// value names a text and a unit of its dimension.
#include <gtest/gtest.h>

#include <map>
#include <set>
#include <string>
#include <vector>

#include "shell/tests/CatalogueDatabaseSupport.h"

namespace {

using Row = CatalogueRow;

}  // namespace

TEST(CalculatorPagesCatalogueTest, EveryTextOfTheCalculatorPagesIsThereInBothLanguages) {
  const std::map<std::string, std::string> templates =
      CatalogueTemplates({"IDD_CALCULATION_", "IDD_TYPISCHE_"});
  // The dialogs the mechanics controllers open, and the lists their lines and calculators open.
  for (const char* dialog :
       {"IDD_CALCULATION_MASS", "IDD_CALCULATION_GEAR_RATIO", "IDD_CALCULATION_INERTIA_SPINDLE",
        "IDD_CALCULATION_INERTIA_NUT", "IDD_CALCULATION_INERTIA_RACK_AND_PINION",
        "IDD_CALCULATION_INERTIA_BELT_AND_PULLEY", "IDD_CALCULATION_INERTIA_ROLL_FEED",
        "IDD_CALCULATION_INERTIA_COUPLING", "IDD_CALCULATION_INERTIA_WORKPIECE",
        "IDD_CALCULATION_INERTIA_TABLE", "IDD_CALCULATION_INERTIA_ROTARY_KNIFE",
        "IDD_CALCULATION_INERTIA_ROLLER_COUPLING", "IDD_CALCULATION_INERTIA_FEED_ROLLERS",
        "IDD_CALCULATION_INERTIA_STRAIGHTENING_ROLLERS", "IDD_TYPISCHE_DICHTEN", "IDD_TYPISCHE_REIBWERTE"}) {
    EXPECT_EQ(templates.count(dialog), 1u) << dialog << " has no template";
  }
  // A placeholder without "*." is a dictionary key, or a table the database describes.
  std::set<std::string> keys = TemplateTextKeys(templates);
  // The texts the page variables translate: the list's headings and rows, and the belt drive's
  // own texts on the page it shares with the gear.
  for (const char* key : {"COL_CALC_OPERATION", "COL_CALC_MASS", "COL_CALC_VOLUME", "COL_CALC_INERTIA",
                          "TEXT_CALC_ROW", "CALCULATION_GEAR_RATIO", "CALCULATION_BELT_DRIVE",
                          "INTRO_CALCULATION_GEAR_RATIO", "INTRO_CALCULATION_BELT_DRIVE"}) {
    keys.insert(key);
  }
  for (const char* key : {"GROUP_CALC_DRIVE_WHEEL", "GROUP_CALC_OUTPUT_WHEEL", "GROUP_CALC_BOTH_WHEELS",
                          "LABEL_CALC_WHEEL_WIDTH", "LABEL_CALC_REDUCED_INERTIA"}) {
    keys.insert(key);
    keys.insert(std::string(key) + "_BELT");
  }
  ExpectInBothLanguages(keys);
}

TEST(CalculatorPagesCatalogueTest, EveryTypicalValueHasItsTextAndAUnitOfItsDimension) {
  // The list reads its rows by the unit kind; the units are those of the kind's dimension.
  const std::map<std::string, std::string> dimensionOf = {{"DICHTE", "23"}, {"DIMENSIONSLOS", "1"}};
  const auto texts = CatalogueDictionary();
  std::set<std::pair<std::string, std::string>> units;
  for (const Row& row : QueryCatalogue("SELECT QNCR_ID, QNCR_UNITID FROM QNTR_DIMENSIONS"))
    units.emplace(row[0], row[1]);
  std::map<std::string, int> rowsOf;
  for (const Row& row : QueryCatalogue("SELECT DIMENSION, ID, WERT, UNIT FROM TYPICAL_VALUES")) {
    SCOPED_TRACE(row[1]);
    ASSERT_EQ(dimensionOf.count(row[0]), 1u) << "no list reads the kind " << row[0];
    ++rowsOf[row[0]];
    const auto text = texts.find(row[1]);
    ASSERT_NE(text, texts.end()) << "no text";
    EXPECT_FALSE(text->second.first.empty() || text->second.second.empty()) << "a language lacks the text";
    EXPECT_GT(std::stod(row[2]), 0.0);
    EXPECT_EQ(units.count({dimensionOf.at(row[0]), row[3]}), 1u)
        << "the unit " << row[3] << " is no unit of dimension " << dimensionOf.at(row[0]);
  }
  EXPECT_GT(rowsOf["DICHTE"], 1);
  EXPECT_GT(rowsOf["DIMENSIONSLOS"], 1);
}
