// The sizing catalogue's database as the build makes it: the application kinds and pairs name
// classes the program registers, and every kind has its texts and picture.
#include <gtest/gtest.h>
#include <sqlite3.h>

#include <filesystem>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "shell/app/ControllerFactories.h"

namespace {

using Row = std::vector<std::string>;

// The rows of a query on the built catalogue database, opened read-only.
std::vector<Row> Query(const std::string& sql) {
  const std::string path = std::string(MEKASTO_PROGRAM_FOLDER) + "/catalog/mekasto.db";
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

std::set<std::string> Names(std::span<const char* const> names) { return {names.begin(), names.end()}; }

}  // namespace

TEST(SizingCatalogueTest, ApplicationKindsAndPairsNameRegisteredClasses) {
  const std::map<std::string, std::set<std::string>> registered = {
      {"MECHANICS", Names(GetMechanicsControllerNames())},
      {"MOTION_PROFILE", Names(GetMotionProfileControllerNames())}};
  std::map<std::string, std::string> kindOf;
  for (const Row& row : Query("SELECT ID, TYPE FROM APPLICATION_DATA")) {
    ASSERT_EQ(registered.count(row[1]), 1u) << row[0] << " has the type " << row[1];
    EXPECT_EQ(registered.at(row[1]).count(row[0]), 1u)
        << row[0] << " is no registered " << row[1] << " class";
    kindOf[row[0]] = row[1];
  }
  // Every registered mechanics kind and motion profile is offered on the page.
  for (const auto& [type, names] : registered) {
    for (const std::string& name : names) EXPECT_EQ(kindOf[name], type) << name << " is not offered";
  }

  const std::set<std::string> motorSelections = Names(GetMotorSelectionControllerNames());
  std::set<std::string> paired;
  std::set<std::pair<std::string, std::string>> pairs;
  for (const Row& row :
       Query("SELECT MECHANICS, MOTION_PROFILE, MOTOR_SELECTION FROM APPLICATION_SELECTION")) {
    EXPECT_EQ(kindOf[row[0]], "MECHANICS") << row[0];
    EXPECT_EQ(kindOf[row[1]], "MOTION_PROFILE") << row[1];
    EXPECT_EQ(motorSelections.count(row[2]), 1u) << row[2] << " is no registered motor-selection class";
    EXPECT_TRUE(pairs.emplace(row[0], row[1]).second) << row[0] << " with " << row[1] << " is listed twice";
    paired.insert(row[0]);
    paired.insert(row[1]);
  }
  // A kind without a partner could be chosen but never pass "Next".
  for (const auto& [id, type] : kindOf) EXPECT_EQ(paired.count(id), 1u) << id << " has no partner";
}

TEST(SizingCatalogueTest, EveryApplicationKindHasItsTextsAndPicture) {
  const std::vector<Row> kinds = Query(
      "SELECT A.ID, A.TYPE, A.PICTURE, IFNULL(D.de, ''), IFNULL(D.en, '') FROM APPLICATION_DATA A "
      "LEFT JOIN QNTR_DICTIONARY D ON D.ID = A.DICT_ID");
  ASSERT_FALSE(kinds.empty());
  for (const Row& kind : kinds) {
    SCOPED_TRACE(kind[0]);
    EXPECT_FALSE(kind[3].empty()) << "no German text";
    EXPECT_FALSE(kind[4].empty()) << "no English text";
    if (kind[1] != "MECHANICS") continue;
    // The page shows each mechanics kind with its picture, served from the document root.
    ASSERT_FALSE(kind[2].empty());
    EXPECT_TRUE(std::filesystem::is_regular_file(std::string(MEKASTO_PROGRAM_FOLDER "/htdocs") + kind[2]))
        << kind[2];
  }
}
