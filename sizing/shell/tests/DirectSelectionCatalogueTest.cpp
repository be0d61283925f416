// DirectSelectionCatalogueTest.cpp - the direct drive selection in the built sizing catalogue:
// what its page posts and which events it raises, every text of the page and of its four lists
// in both languages, the page of the list shown, and the S1 and main-spindle lists' filters on
// the catalogue's logic tables and the program's technical database.
#include <gtest/gtest.h>
#include <sqlite3.h>

#include <filesystem>
#include <initializer_list>
#include <regex>
#include <set>
#include <string>
#include <vector>

#include "catalogue/store/CQNSStore.h"
#include "foundation/data/CDBServer.h"
#include "host/tests/HostTestSupport.h"
#include "platform/tests/support/TempFolder.h"
#include "selection-client/corvane/SelectionCatalogueLoader.h"
#include "selection-client/data/SelectionCatalogueData.h"
#include "selection-client/direct-selection/DirectSelectionHandlers.h"
#include "selection-client/filters/ABaseDirectFilter.h"
#include "shell/tests/CataloguePageSupport.h"

namespace {

constexpr const char* kDirectSession = "SN7";
constexpr const char* kDirectVariables = "DLGDATA.DLGVARS.IDD_DIRECT_SELECTION.";
const char* const kDirectLists[] = {"ROTATIVE", "LINEAR", "S1", "MAIN_SPINDLE"};

// The motor families whose data sets the program's technical database holds: the three leading
// characters of every type code.
std::set<std::string> TechnicalDatabaseFamilies() {
  const std::string path = std::string(MEKASTO_PROGRAM_FOLDER) + "/corvane_2003_test.db3";
  sqlite3* database = nullptr;
  std::set<std::string> families;
  if (sqlite3_open_v2(path.c_str(), &database, SQLITE_OPEN_READONLY, nullptr) == SQLITE_OK) {
    sqlite3_stmt* statement = nullptr;
    if (sqlite3_prepare_v2(database, "SELECT DISTINCT substr(TYPENSCHLUESSEL, 1, 3) FROM TECHNISCHEDATEN", -1,
                           &statement, nullptr) == SQLITE_OK) {
      while (sqlite3_step(statement) == SQLITE_ROW)
        families.emplace(reinterpret_cast<const char*>(sqlite3_column_text(statement, 0)));
    }
    sqlite3_finalize(statement);
  }
  sqlite3_close(database);
  return families;
}

// Each list's part of the page posts only that list's values, so no list's values reach another's;
// every event the page's controller answers has its control, and the two tables their rows.
TEST(DirectSelectionCatalogueTest, EachListsPartPostsOnlyItsOwnValues) {
  const auto templates = CatalogueTemplates({"IDD_DIRECT_SELECTION"});
  ASSERT_EQ(templates.count("IDD_DIRECT_SELECTION"), 1u);
  const std::string& page = templates.at("IDD_DIRECT_SELECTION");
  EXPECT_EQ(page.find("\"*R."), std::string::npos);
  EXPECT_EQ(page.find("\"**."), std::string::npos);
  const std::regex posted(R"re(<(?:edit|combobox|checkbox|radiogroup) id="\*\.([^"]*)")re");
  size_t parts = 0;
  for (const char* list : kDirectLists) {
    SCOPED_TRACE(list);
    const size_t begin = page.find(std::string("<group id=\"list-") + list + "\"");
    ASSERT_NE(begin, std::string::npos);
    const size_t end = page.find("<group id=\"list-", begin + 1);
    const std::string part = page.substr(begin, end == std::string::npos ? std::string::npos : end - begin);
    const std::string own = std::string(kDirectVariables) + list + ".";
    size_t names = 0;
    for (std::sregex_iterator it(part.begin(), part.end(), posted), last; it != last; ++it, ++names)
      EXPECT_EQ((*it)[1].str().rfind(own, 0), 0u) << (*it)[1];
    // The filter, six working points with their conditions and the choice of a row.
    EXPECT_GE(names, 6u * 3u + 1u);
    for (const std::string& control :
         {std::string("IDC_") + list + "_ANTRIEB_SUCHEN_BUTTON",
          std::string("IDC_") + list + "_VOREINSTELLUNG_BUTTON", std::string("IDC_DIRECT_LIST_") + list,
          own + "MOTOR_SELECTED", own + "CONDITION6", std::string("$TEXT_DS_LIST_") + list + "$"}) {
      EXPECT_NE(page.find(control), std::string::npos) << control;
    }
    ++parts;
  }
  EXPECT_EQ(parts, 4u);
  EXPECT_NE(page.find(std::string(kDirectVariables) + "S1.DREHZAHL"), std::string::npos);
  for (const char* control : {"IDC_WEITER_BUTTON", "IDC_DETAILS_BUTTON", "IDC_ZURUECK_BUTTON",
                              "KUEHLART_MOTOR_COMBO", "MOTORFAMILIE_COMBO", "ANTRIEBSFAMILIE_COMBO",
                              "REGELGERAET_COMBO", "VERSORGUNG_COMBO", "HALTEBREMSE_COMBO", "ZUSATZ_CHECK"}) {
    EXPECT_NE(page.find(control), std::string::npos) << control;
  }
  // TemplateTextKeys checks that the two tables have their rows.
  EXPECT_FALSE(TemplateTextKeys(templates).empty());
}

// The page's texts, the captions of its working points, and the conditions of each list's points
// as the page offers them ("_WEB") and as the details page and the report name them.
TEST(DirectSelectionCatalogueTest, EveryTextOfThePageAndItsListsIsThereInBothLanguages) {
  std::set<std::string> keys = TemplateTextKeys(CatalogueTemplates({"IDD_DIRECT_SELECTION"}));
  CServoRotativeSelectionHandler rotative;
  CServoLinearSelectionHandler linear;
  CS1SelectionHandler s1;
  CMainSpindleSelectionHandler mainSpindle;
  for (const ADirectSelectionHandler* handler :
       std::initializer_list<const ADirectSelectionHandler*>{&rotative, &linear, &s1, &mainSpindle}) {
    for (const CLunexString& criterion :
         {handler->GetMaxCriterion(), handler->GetShortTimeCriterion(), handler->GetContinuousCriterion()}) {
      keys.insert(std::string(criterion));
      keys.insert(std::string(criterion) + "_WEB");
    }
  }
  for (const char* key :
       {"LABEL_DS_SPEED", "LABEL_DS_TORQUE", "LABEL_DS_VELOCITY", "LABEL_DS_FORCE", "UPM_UNIT", "NM_UNIT",
        "MS_UNIT", "N_UNIT", "IDC_DIRECT_BEDINGUNG_LABEL", "IDC_WORKING_POINT_LABEL", "ERROR_SPEED_TOO_BIG",
        "MSG_SelectDrive", "MSG_CurrentDriveWithChangedWorkingPoints", "ERROR_PRESELECTION_M_MAX",
        "ERROR_PRESELECTION_M_NENN", "ERROR_PRESELECTION_M_MAX_M_NENN", "ERROR_NO_S1SPEED",
        "ERROR_S1SPEED_RANGE"}) {
    keys.insert(key);
  }
  ExpectInBothLanguages(keys);
}

// A direct list's filter on a copy of the catalogue's database, open as the filter database and
// the application database. No selection library runs, so the choices the library gives (frame
// sizes, motor types, controllers) find nothing and are left out.
class DirectSelectionFilterCatalogueTest : public testing::Test {
protected:
  void SetUp() override {
    const std::string copy = m_data.PathOf("mekasto.db");
    std::filesystem::copy_file(std::string(MEKASTO_PROGRAM_FOLDER) + "/catalog/mekasto.db", copy);
    for (const char* alias : {"FILTER_DB", "MEKASTO_DB"})
      ASSERT_NE(m_server.InitDB(CLunexString("SQLITE;") + copy.c_str(), alias), nullptr) << alias;
    SetApplicationDBServer(&m_server);
    ASSERT_TRUE(LoadSelectionCatalogueData());
  }
  void TearDown() override {
    CQNSStore::RemoveIfPresent(kDirectSession);
    GetSelectionCatalogueData() = CSelectionCatalogueData();
    SetApplicationDBServer(nullptr);
    EXPECT_TRUE(m_server.CloseAll());
  }

  CHostTestScope m_scope;
  CTempFolder m_data{"direct-filter"};
  CDBServer m_server;
};

// Each list's filter starts, from its defaults, on a combination its logic table offers, in one of
// the library's lists of the list's kind (in each motor group of the library the main-spindle
// list, the S1 list and the servo list: 0, 1, 2 for the asynchronous motors, 3, 4, 5 for the
// synchronous ones, 6, 7, 8 for the torque motors, 10, 11, 12 for the high-speed spindles); every
// motor family the table names has its data sets in the program's technical database.
TEST_F(DirectSelectionFilterCatalogueTest, EachMainDriveListStartsOnACombinationOfItsLogicTable) {
  CDirectS1Filter s1;
  CDirectMainSpindleFilter mainSpindle;
  const struct {
    const char* table;
    ABaseFilter* filter;
    std::set<std::string> kinds;
  } lists[] = {
      {"Logik_S1", &s1, {"1", "4", "7", "11"}},
      {"Logik_MS", &mainSpindle, {"0", "3", "6", "10"}},
  };
  const std::set<std::string> families = TechnicalDatabaseFamilies();
  ASSERT_FALSE(families.empty()) << "the program's technical database";
  for (const auto& list : lists) {
    SCOPED_TRACE(list.table);
    ABaseFilter& filter = *list.filter;
    ASSERT_TRUE(filter.SetDefaults());
    ASSERT_TRUE(filter.FillControls(kDirectSession, false));
    const auto rows = QueryCatalogue(std::string("SELECT Listenart, Versorgung FROM ") + list.table +
                                     " WHERE motorkuehlart = '" + std::string(filter.GetCooling()) +
                                     "' AND motorkurztype = '" + std::string(filter.GetMotorFamily()) +
                                     "' AND Antriebsfamilie = '" + std::string(filter.GetDriveFamily()) +
                                     "' AND K = '" + std::string(filter.GetOverTemperature()) +
                                     "' AND ms = '" + std::string(filter.GetAccelerationTime()) +
                                     "' AND Spannung = '" + std::string(filter.GetSupplyVoltage()) +
                                     "' AND Taktfrequenz = '" + std::string(filter.GetPWMFrequency()) + "'");
    ASSERT_FALSE(rows.empty()) << filter.GetCooling() << " " << filter.GetMotorFamily() << " "
                               << filter.GetDriveFamily();
    EXPECT_EQ(std::to_string(filter.GetListKind()), rows[0][0]);
    EXPECT_EQ(filter.GetSupply(), rows[0][1]);
    for (const CatalogueRow& row :
         QueryCatalogue(std::string("SELECT DISTINCT motorkurztype, Listenart FROM ") + list.table)) {
      EXPECT_EQ(list.kinds.count(row[1]), 1u) << row[0] << " in list " << row[1];
      EXPECT_EQ(families.count(row[0]), 1u) << row[0] << " is not in the technical database";
    }
  }
}

// The page shows the list it names (the S1 list here) and no other list's part: the S1 filter's
// choices from its logic table, its operating speed, and its search as the button Enter sends.
TEST_F(DirectSelectionFilterCatalogueTest, ThePageShowsTheListItNames) {
  CDirectS1Filter filter;
  ASSERT_TRUE(filter.SetDefaults());
  ASSERT_TRUE(filter.FillControls(kDirectSession, false));
  ASSERT_TRUE(filter.WriteDialog(kDirectSession));
  ASSERT_TRUE(
      CQNSStore::SetString(std::string(kDirectSession) + "." + kDirectVariables + "SEARCH_LIST", "S1"));
  const CCataloguePageRenderer renderer("IDD_DIRECT_SELECTION");
  renderer.BuildDialogVariables(kDirectSession);
  const std::string html = renderer.Render(kDirectSession);
  for (const char* other : {"ROTATIVE", "LINEAR", "MAIN_SPINDLE"}) {
    EXPECT_EQ(html.find(std::string(kDirectVariables) + other + "."), std::string::npos) << other;
  }
  EXPECT_NE(html.find(std::string("name=\"*.") + kDirectVariables + "S1.DREHZAHL\" value=\"1000\""),
            std::string::npos)
      << html;
  const std::regex families(
      "<select name=\"\\*\\.DLGDATA\\.DLGVARS\\.IDD_DIRECT_SELECTION\\.S1\\.MOTORFAMILIE\"[^>]*>"
      "<option value=\"ASM\" selected>");
  EXPECT_TRUE(std::regex_search(html, families)) << html;
  EXPECT_NE(html.find("value=\"IDC_S1_ANTRIEB_SUCHEN_BUTTON\""), std::string::npos);
  EXPECT_NE(html.find("class=\"tab current\""), std::string::npos);
}

}  // namespace
