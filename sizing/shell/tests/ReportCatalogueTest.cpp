// ReportCatalogueTest.cpp - the printed reports in the built sizing catalogue: every layout file
// the rows name is shipped and reads, every command of a block has a row kind in it, and every
// text a report or its buttons show has both languages.
#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "foundation/files/CPathFinder.h"
#include "results/report/CReportLayout.h"
#include "shell/tests/CatalogueDatabaseSupport.h"

namespace {

using Row = CatalogueRow;

// The layouts as the program finds them: by the path finder over the program's folder.
std::vector<CReportLayout> LoadNamedLayouts() {
  CPathFinder pathFinder;
  EXPECT_TRUE(pathFinder.AddKeyToGroup("DEFAULT", MEKASTO_PROGRAM_FOLDER));
  std::vector<CReportLayout> layouts;
  // UNION ALL keeps repeated rows, so a file named in both tables is checked and loaded twice.
  // Columns 0 and 1 serve only the failure trace; column 2 is the name looked up.
  const std::vector<Row> files = QueryCatalogue(
      "SELECT PrintoutMode, Language, File FROM FormularData UNION ALL "
      "SELECT PrintoutMode, Language, File FROM PRINTOUT_FORMULAR");
  // With no rows the loop below, and the caller's checks per layout, would pass without having
  // tested anything.
  EXPECT_FALSE(files.empty());
  for (const Row& file : files) {
    SCOPED_TRACE(file[0] + " " + file[1] + " " + file[2]);
    CLunexString path;
    // EXPECT, not ASSERT: a fatal assertion cannot be used in a function that returns a value, and
    // the remaining rows are still worth checking.
    EXPECT_TRUE(pathFinder.FindFileInPaths(file[2], path, 1, nullptr)) << "not shipped";
    CReportLayout layout;
    EXPECT_TRUE(layout.Load(path)) << "does not read";
    // Added even when the load failed, so the result holds one layout per row and the caller's
    // command check runs on that one too.
    layouts.push_back(layout);
  }
  return layouts;
}

}  // namespace

TEST(ReportCatalogueTest, LayoutsOfBothLanguagesAreShippedAndKnowEveryCommand) {
  const std::vector<CReportLayout> layouts = LoadNamedLayouts();
  // The common layout exists in both languages.
  std::set<std::string> common;
  // The set folds repeated rows of one language, and the comparison is exact: a third language, or
  // "de" in place of "DE", fails as well as a missing one.
  for (const Row& row :
       QueryCatalogue("SELECT Language FROM PRINTOUT_FORMULAR WHERE PrintoutMode = 'COMMON'")) {
    common.insert(row[0]);
  }
  EXPECT_EQ(common, (std::set<std::string>{"DE", "EN"}));
  // Each command is looked up in every loaded layout, so 3 commands and 4 layouts make 12 checks.
  for (const Row& command : QueryCatalogue("SELECT DISTINCT COMMAND FROM PRINTOUT_BLOCK_DESCRIPTION")) {
    for (const CReportLayout& layout : layouts) {
      EXPECT_NE(layout.Find(command[0], ""), nullptr) << command[0] << " would print nothing";
    }
  }
}

TEST(ReportCatalogueTest, EveryPrintModeHasItsBlocksAndEveryTextBothLanguages) {
  // Dictionary IDs looked up under exactly this spelling. The block and title keys read from the
  // catalogue join them below, and the set makes sure each is queried once.
  std::set<std::string> keys = {"project name",
                                "axis name",
                                "UserAdress",
                                "OrderingAdress",
                                "Name",
                                "Contact",
                                "Street",
                                "Zip-Code",
                                "City",
                                "Country",
                                "Phone",
                                "Fax",
                                "EMail",
                                "AdditionalText",
                                "Mechanics",
                                "Motion Profile",
                                "ProgramVersion",
                                "DBVersion",
                                "Block New Axis Start",
                                "IDC_DRUCKEN_BUTTON",
                                "IDC_DRUCKANSICHT_BUTTON",
                                "IDC_PROJEKT_DRUCKEN_BUTTON",
                                "IDC_PROJEKT_DRUCKVORSCHAU_BUTTON",
                                "TEXT_REPORT_PDF"};
  for (const char* printMode : {"COMPLETE", "NO_DRIVE", "NO_MOTION_PROFILE", "NO_MECHANICS", "DIRECT"}) {
    const std::vector<Row> blocks =
        QueryCatalogue(std::string("SELECT LAYOUT_BLOCK FROM PRINTOUT_BLOCKS WHERE "
                                   "MODE = 'COMMON' AND TYPE = '") +
                       printMode + "' ORDER BY SEQ");
    // Fatal because front() on an empty vector is undefined. The ORDER BY above makes front() the
    // block with the lowest SEQ.
    ASSERT_FALSE(blocks.empty()) << printMode;
    EXPECT_EQ(blocks.front()[0], "Project Data") << printMode;
    // "Project Data" becomes the key "Block Project Data"; it comes up in all five modes but is
    // kept once.
    for (const Row& block : blocks) keys.insert("Block " + block[0]);
  }
  for (const Row& title :
       QueryCatalogue("SELECT DATA_TYPE FROM PRINTOUT_BLOCK_DESCRIPTION WHERE COMMAND = 'Simple Title'")) {
    keys.insert("Title " + title[0]);
  }
  for (const std::string& key : keys) {
    SCOPED_TRACE(key);
    // IFNULL turns a missing translation into empty text, so NULL and '' fail the same checks
    // below.
    const std::vector<Row> texts =
        QueryCatalogue("SELECT IFNULL(de, ''), IFNULL(en, '') FROM QNTR_DICTIONARY WHERE ID = '" + key + "'");
    // Zero rows and duplicate rows both end the test here, before texts[0] is read; a missing
    // translation only marks the key and the loop goes on.
    ASSERT_EQ(texts.size(), 1U) << "not in the dictionary once";
    EXPECT_FALSE(texts[0][0].empty()) << "no German text";
    EXPECT_FALSE(texts[0][1].empty()) << "no English text";
  }
}
