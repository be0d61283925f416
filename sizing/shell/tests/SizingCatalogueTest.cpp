// SizingCatalogueTest.cpp - the sizing catalogue's database as the build makes it: the application
// kinds and pairs name classes the program registers, and every kind has its texts and picture.
#include <gtest/gtest.h>

#include <filesystem>
#include <map>
#include <set>
#include <span>
#include <string>
#include <vector>

#include "shell/app/ControllerFactories.h"
#include "shell/tests/CatalogueDatabaseSupport.h"

namespace {

using Row = CatalogueRow;

std::set<std::string> Names(std::span<const char* const> names) { return {names.begin(), names.end()}; }

}  // namespace

TEST(SizingCatalogueTest, ApplicationKindsAndPairsNameRegisteredClasses) {
  const std::map<std::string, std::set<std::string>> registered = {
      {"MECHANICS", Names(GetMechanicsControllerNames())},
      {"MOTION_PROFILE", Names(GetMotionProfileControllerNames())}};
  std::map<std::string, std::string> kindOf;
  for (const Row& row : QueryCatalogue("SELECT ID, TYPE FROM APPLICATION_DATA")) {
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
       QueryCatalogue("SELECT MECHANICS, MOTION_PROFILE, MOTOR_SELECTION FROM APPLICATION_SELECTION")) {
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
  const std::vector<Row> kinds = QueryCatalogue(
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
