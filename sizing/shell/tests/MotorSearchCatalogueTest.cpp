// The motor-search page of an axis on rotary servo motors in the built sizing catalogue: its
// template, the result table it expands, the columns the requirement's row shows before a search
// and every text of the page and of its table in both languages.
#include <gtest/gtest.h>

#include <filesystem>
#include <set>
#include <string>
#include <vector>

#include "catalogue/store/CQNSStore.h"
#include "host/page/PantraBuiltins.h"
#include "host/tests/HostTestSupport.h"
#include "script/engine/manager/QNBExecuter.h"
#include "script/engine/values/OBVal.h"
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

// The catalogue's page script in the folder, which becomes the working folder, for the
// motor-search page of the session "SN1".
void InstallPageScript(CHostProgramFolder& folder) {
  EXPECT_GT(QNB::LinkHostBuiltins(), 0);
  // Scripts end in ".b" until the settings name their own ending, ".ob".
  folder.Write(
      "scripts/BuildDlgVars.b",
      CHostProgramFolder::ReadHostFile(std::string(MEKASTO_PROGRAM_FOLDER) + "/scripts/BuildDlgVars.ob"));
  std::filesystem::current_path(folder.Path());
  ASSERT_TRUE(CQNSStore::SetString("SN1.AKTUELLE_MASKE", "IDD_MOTORSEARCH_ROTATIVE"));
}

void RunPageScript() {
  QNBExecuter executer;
  QNB::TextMap texts;
  QNB::OBVal result;
  executer.ExecScript(result, &texts, "SN1", "BuildDlgVars", nullptr);
}

}  // namespace

// The choice of a row as the page script makes it when the motor search is shown: one item a row
// of the table the page shows, by its index, the requirement first, then each drive by its motor,
// controller and utilisations, whichever columns they stand in. Without a dictionary the texts
// are their keys.
TEST(MotorSearchCatalogueTest, TheDriveChoiceNamesEveryRowOfTheShownTable) {
  CHostTestScope scope;
  CHostProgramFolder folder;
  InstallPageScript(folder);
  const std::string table = "SN1.DLGDATA.DLGVARS.IDD_MOTORSEARCH.MOTORS.";
  const std::vector<std::string> heads = {"HEADER_Motor", "HEADER_UTILIZATION_FACTOR_MCONT", "HEADER_Cooling",
                                          "HEADER_Regelgeraet", "HEADER_UTILIZATION_FACTOR_MMAX"};
  for (size_t column = 0; column < heads.size(); ++column)
    ASSERT_TRUE(CQNSStore::SetString(table + "HEADER[" + std::to_string(column) + "].TITLE", heads[column]));
  const std::vector<std::vector<std::string>> rows = {{"none", "-", "0", "none", "-"},
                                                      {"SMP080C", "3.46", "1", "DQS010", "1.31"},
                                                      {"SMP080C", "3.46", "1", "DQS010", "1.71"}};
  for (size_t row = 0; row < rows.size(); ++row) {
    for (size_t column = 0; column < heads.size(); ++column) {
      ASSERT_TRUE(CQNSStore::SetString(
          table + "DRIVES[" + std::to_string(row) + "].ATTRIBUTE[" + std::to_string(column) + "]",
          rows[row][column]));
    }
  }
  RunPageScript();
  EXPECT_EQ(CQNSStore::GetStringOr("SN1.TEMP.MS_DRIVE_ITEMS", "absent"),
            "0=0: TEXT_MS_REQUIREMENT"
            "|1=1: SMP080C / DQS010, TEXT_MS_UTILISATION 3.46 % / 1.31 %"
            "|2=2: SMP080C / DQS010, TEXT_MS_UTILISATION 3.46 % / 1.71 %")
      << scope.LogText();
  CQNSStore::RemoveIfPresent("SN1");
}

// The page shows the search's table in an order a reader takes in: the row's number, what names
// the drive, how much of it the axis uses, then the rest in the library's order. The search's own
// table stays as it is; the requirement's row says what it is and shows the peak torque and top
// speed the axis asks for. Without a dictionary the texts are their keys.
TEST(MotorSearchCatalogueTest, ThePageShowsTheDriveFirstAndTheSearchTableStaysAsItIs) {
  CHostTestScope scope;
  CHostProgramFolder folder;
  InstallPageScript(folder);
  ASSERT_TRUE(CQNSStore::SetString("SN1.DLGDATA.DLGVARS.IDD_MOTORSEARCH.MAXIMUM_TORQUE", "0.29025"));
  ASSERT_TRUE(CQNSStore::SetString("SN1.DLGDATA.DLGVARS.IDD_MOTORSEARCH.MAXIMUM_SPEED", "286.479"));
  // What an earlier page left of the shown table goes.
  ASSERT_TRUE(CQNSStore::SetString("SN1.TEMP.MS_TABLE.HEADER[12].TITLE", "stale"));
  const std::string table = "SN1.DLGDATA.DLGVARS.IDD_MOTORSEARCH.MOTORS.";
  const std::vector<std::string> heads = {"HEADER_UTILIZATION_FACTOR_MCONT",
                                          "HEADER_UTILIZATION_FACTOR_MMAX",
                                          "HEADER_Mmax",
                                          "HEADER_Nmax",
                                          "HEADER_tMmax",
                                          "HEADER_Motor",
                                          "HEADER_Kuehlart",
                                          "HEADER_Regelgeraet",
                                          "HEADER_Versorgung",
                                          "HEADER_Zusatz",
                                          "HEADER_JExt/JM"};
  const std::vector<std::vector<std::string>> rows = {
      {"-", "-", "-", "-", "-", "DRIVE_WITHOUT", "0", "DRIVE_WITHOUT", "DRIVE_WITHOUT", "DRIVE_WITHOUT", "-"},
      {"3.46", "1.31", "25.6", "4400", "400", "SMP080C", "0", "DQS010", "DQV120", "mit Lüfter", "5.2"}};
  for (size_t column = 0; column < heads.size(); ++column) {
    const std::string head = table + "HEADER[" + std::to_string(column) + "].";
    ASSERT_TRUE(CQNSStore::SetString(head + "TITLE", heads[column]));
    ASSERT_TRUE(CQNSStore::SetString(head + "TOOLTIP", "tip " + std::to_string(column)));
  }
  for (size_t row = 0; row < rows.size(); ++row) {
    const std::string drive = table + "DRIVES[" + std::to_string(row) + "].";
    ASSERT_TRUE(CQNSStore::SetString(drive + "userdata", ""));
    ASSERT_TRUE(CQNSStore::SetString(drive + "style", row == 1 ? "DriveInvalid" : ""));
    for (size_t column = 0; column < heads.size(); ++column)
      ASSERT_TRUE(
          CQNSStore::SetString(drive + "ATTRIBUTE[" + std::to_string(column) + "]", rows[row][column]));
  }
  RunPageScript();
  const std::string shown = "SN1.TEMP.MS_TABLE.";
  // Stored column of each shown one; -1 is the row number.
  const std::vector<int> order = {-1, 5, 7, 8, 9, 4, 0, 1, 10, 2, 3, 6};
  EXPECT_EQ(CQNSStore::GetStringOr(shown + "HEADER[0].TITLE", "absent"), "COL_MS_ROW") << scope.LogText();
  EXPECT_EQ(CQNSStore::GetStringOr(shown + "HEADER[0].TOOLTIP", "absent"), "TIP_MS_ROW");
  for (size_t position = 1; position < order.size(); ++position) {
    SCOPED_TRACE(position);
    const std::string head = shown + "HEADER[" + std::to_string(position) + "].";
    EXPECT_EQ(CQNSStore::GetStringOr(head + "TITLE", "absent"), heads[static_cast<size_t>(order[position])]);
    EXPECT_EQ(CQNSStore::GetStringOr(head + "TOOLTIP", "absent"), "tip " + std::to_string(order[position]));
  }
  EXPECT_FALSE(CQNSStore::Exists(shown + "HEADER[12]"));
  const std::vector<std::vector<std::string>> expected = {
      {"0", "TEXT_MS_REQUIREMENT", "-", "-", "-", "-", "-", "-", "-", "0.29025", "286.479", "-"},
      {"1", "SMP080C", "DQS010", "DQV120", "mit Lüfter", "400", "3.46", "1.31", "5.2", "25.6", "4400", "0"}};
  for (size_t row = 0; row < expected.size(); ++row) {
    SCOPED_TRACE(row);
    const std::string drive = shown + "DRIVES[" + std::to_string(row) + "].";
    EXPECT_EQ(CQNSStore::GetStringOr(drive + "style", "absent"), row == 1 ? "DriveInvalid" : "");
    for (size_t position = 0; position < expected[row].size(); ++position) {
      EXPECT_EQ(CQNSStore::GetStringOr(drive + "ATTRIBUTE[" + std::to_string(position) + "]", "absent"),
                expected[row][position])
          << "shown column " << position;
    }
  }
  EXPECT_FALSE(CQNSStore::Exists(shown + "DRIVES[2]"));
  // The search's table is read, never written.
  EXPECT_EQ(CQNSStore::GetStringOr(table + "HEADER[0].TITLE", "absent"), heads[0]);
  EXPECT_EQ(CQNSStore::GetStringOr(table + "DRIVES[0].ATTRIBUTE[5]", "absent"), "DRIVE_WITHOUT");
  EXPECT_EQ(CQNSStore::GetStringOr(table + "DRIVES[0].ATTRIBUTE[2]", "absent"), "-");
  CQNSStore::RemoveIfPresent("SN1");
}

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
  // The page's ordered copy of the search's table (BuildDlgVars); the column description of
  // "MOTORS" gives the heads while there is none.
  EXPECT_EQ(rows[0], (CatalogueRow{"table", "MS_TABLE", "TEMP"}));
  const std::vector<std::string> headers = SimulatedHeaders("ROTATIVE");
  ASSERT_FALSE(headers.empty());
  EXPECT_EQ(headers.front(), "Motor");
  EXPECT_EQ(std::set<std::string>(headers.begin(), headers.end()).size(), headers.size()) << "a column twice";
}

// A column's head is the translation of "HEADER_" and its name; without one the page would show
// the store's name. The utilisation columns lead every list. The choice of a row and the refusal
// of "Next" without one have their texts too.
TEST(MotorSearchCatalogueTest, EveryTextOfThePageAndItsTableIsThereInBothLanguages) {
  std::set<std::string> keys = TemplateTextKeys(CatalogueTemplates({"IDD_MOTORSEARCH_"}));
  for (const std::string& header : SimulatedHeaders("ROTATIVE")) keys.insert("HEADER_" + header);
  for (const char* key : {"HEADER_UTILIZATION_FACTOR_MCONT",
                          "HEADER_UTILIZATION_FACTOR_MMAX",
                          "TOOLTIP_UTILIZATION_FACTOR_MCONT",
                          "TOOLTIP_UTILIZATION_FACTOR_MMAX",
                          "CLICK_TO_SORT",
                          "DRIVE_WITHOUT",
                          "TEXT_MS_REQUIREMENT",
                          "TEXT_MS_UTILISATION",
                          "MSG_SelectDrive",
                          "COL_MS_ROW",
                          "TIP_MS_ROW",
                          "MS_COOLING_0",
                          "MS_COOLING_1",
                          "MS_COOLING_2",
                          "MS_VALUE_mit Lüfter",
                          "MS_VALUE_ohne Luefter",
                          "MS_VALUE_Vorl.",
                          "HEADER_Kuehlart",
                          "HEADER_Regelgeraet",
                          "HEADER_Versorgung",
                          "HEADER_Zusatz",
                          "HEADER_tMmax",
                          "HEADER_Mmax",
                          "HEADER_Nmax",
                          "HEADER_Status",
                          "HEADER_JExt/JM"}) {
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
