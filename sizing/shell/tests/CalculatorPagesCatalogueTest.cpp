// The calculator pages and typical-value lists of the built sizing catalogue: every text they
// show is in the dictionary in both languages, and every typical value names a text and a unit
// of its dimension.
#include <gtest/gtest.h>
#include <sqlite3.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <memory>
#include <regex>
#include <set>
#include <string>
#include <vector>

namespace {

using Row = std::vector<std::string>;

const std::string kProgramFolder = MEKASTO_PROGRAM_FOLDER;

// The rows of a query on the built catalogue database, opened read-only.
std::vector<Row> Query(const std::string& sql) {
  const std::string path = kProgramFolder + "/catalog/mekasto.db";
  sqlite3* raw = nullptr;
  const int opened = sqlite3_open_v2(path.c_str(), &raw, SQLITE_OPEN_READONLY, nullptr);
  std::unique_ptr<sqlite3, decltype(&sqlite3_close)> database(raw, &sqlite3_close);
  EXPECT_EQ(opened, SQLITE_OK) << path;
  std::vector<Row> rows;
  sqlite3_stmt* statement = nullptr;
  if (sqlite3_prepare_v2(database.get(), sql.c_str(), -1, &statement, nullptr) != SQLITE_OK) {
    ADD_FAILURE() << sql << ": " << sqlite3_errmsg(database.get());
    return rows;
  }
  while (sqlite3_step(statement) == SQLITE_ROW) {
    Row row;
    for (int column = 0; column < sqlite3_column_count(statement); ++column) {
      const unsigned char* text = sqlite3_column_text(statement, column);
      row.emplace_back(text != nullptr ? reinterpret_cast<const char*>(text) : "");
    }
    rows.push_back(std::move(row));
  }
  sqlite3_finalize(statement);
  return rows;
}

// The dictionary: key -> {German, English}.
std::map<std::string, std::pair<std::string, std::string>> Dictionary() {
  std::map<std::string, std::pair<std::string, std::string>> texts;
  for (const Row& row : Query("SELECT ID, IFNULL(de, ''), IFNULL(en, '') FROM QNTR_DICTIONARY"))
    texts[row[0]] = {row[1], row[2]};
  return texts;
}

// The calculator and typical-value templates of the program folder, by dialog id.
std::map<std::string, std::string> CalculatorTemplates() {
  std::map<std::string, std::string> templates;
  const std::filesystem::path folder = kProgramFolder + "/catalog/system/TEMPLATES";
  for (const auto& entry : std::filesystem::directory_iterator(folder)) {
    const std::string dialog = entry.path().stem().string();
    if (dialog.rfind("IDD_CALCULATION_", 0) != 0 && dialog.rfind("IDD_TYPISCHE_", 0) != 0) continue;
    std::ifstream in(entry.path(), std::ios::binary);
    templates[dialog] = std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
  }
  return templates;
}

}  // namespace

TEST(CalculatorPagesCatalogueTest, EveryTextOfTheCalculatorPagesIsThereInBothLanguages) {
  const std::map<std::string, std::string> templates = CalculatorTemplates();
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
  std::set<std::pair<std::string, std::string>> tables;
  for (const Row& row : Query("SELECT DLG_ID, VALUE_CTRL_ID FROM DLG_IN_VARS WHERE PROG_VAR_USAGE = 'table'"))
    tables.emplace(row[0], row[1]);
  std::set<std::string> keys;
  const std::regex placeholder(R"(\$([A-Za-z][A-Za-z0-9_]*)\$)");
  for (const auto& [dialog, text] : templates) {
    for (std::sregex_iterator it(text.begin(), text.end(), placeholder), end; it != end; ++it) {
      const std::string key = (*it)[1];
      if (key.size() > 8 && key.compare(key.size() - 8, 8, "_CONTENT") == 0) {
        EXPECT_EQ(tables.count({dialog, key}), 1u)
            << dialog << " names the table " << key << " that it has no DLG_IN_VARS row for";
        continue;
      }
      keys.insert(key);
    }
  }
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
  const auto texts = Dictionary();
  for (const std::string& key : keys) {
    SCOPED_TRACE(key);
    const auto found = texts.find(key);
    ASSERT_NE(found, texts.end()) << "not in the dictionary";
    EXPECT_FALSE(found->second.first.empty()) << "no German text";
    EXPECT_FALSE(found->second.second.empty()) << "no English text";
  }
}

TEST(CalculatorPagesCatalogueTest, EveryTypicalValueHasItsTextAndAUnitOfItsDimension) {
  // The list reads its rows by the unit kind; the units are those of the kind's dimension.
  const std::map<std::string, std::string> dimensionOf = {{"DICHTE", "23"}, {"DIMENSIONSLOS", "1"}};
  const auto texts = Dictionary();
  std::set<std::pair<std::string, std::string>> units;
  for (const Row& row : Query("SELECT QNCR_ID, QNCR_UNITID FROM QNTR_DIMENSIONS"))
    units.emplace(row[0], row[1]);
  std::map<std::string, int> rowsOf;
  for (const Row& row : Query("SELECT DIMENSION, ID, WERT, UNIT FROM TYPICAL_VALUES")) {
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
