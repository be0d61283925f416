// DirectSelectionCatalogueTest.cpp - the direct drive selection in the built sizing catalogue:
// the S1 and main-spindle lists' filters on the catalogue's logic tables and the program's
// technical database.
#include <gtest/gtest.h>
#include <sqlite3.h>

#include <filesystem>
#include <set>
#include <string>
#include <vector>

#include "catalogue/store/CQNSStore.h"
#include "foundation/data/CDBServer.h"
#include "host/tests/HostTestSupport.h"
#include "platform/tests/support/TempFolder.h"
#include "selection-client/corvane/SelectionCatalogueLoader.h"
#include "selection-client/data/SelectionCatalogueData.h"
#include "selection-client/filters/ABaseDirectFilter.h"
#include "shell/tests/CatalogueDatabaseSupport.h"

namespace {

constexpr const char* kDirectSession = "SN7";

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

// The S1 list's check of its operating speed says what is wrong in both languages.
TEST(DirectSelectionCatalogueTest, TheS1ChecksAreThereInBothLanguages) {
  ExpectInBothLanguages({"ERROR_NO_S1SPEED", "ERROR_S1SPEED_RANGE", "LABEL_S1_DREHZAHL"});
}

}  // namespace
