// FilterTestSupport.h - the motor filters' invented catalogue: the selection database's logic
// tables, the application database's tolerance rows and catalogue codes, the filters'
// translations, and stand-ins for the application's brake digits and the drive handler's
// preferred types.
#pragma once

#include <gtest/gtest.h>

#include <map>
#include <string>
#include <utility>
#include <vector>

#include "catalogue/store/CQNSStore.h"
#include "foundation/text/CLunexStringList.h"
#include "foundation/text/StoreKeys.h"
#include "selection-client/corvane/SelectionCatalogueLoader.h"
#include "selection-client/data/ISelectionApplicationData.h"
#include "selection-client/data/SelectionCatalogueData.h"
#include "selection-client/filters/ABaseFilter.h"
#include "selection-client/filters/CHoldingBrakeOption.h"
#include "selection-client/filters/CPreselectionTable.h"
#include "selection-client/filters/FilterQueries.h"
#include "selection-client/filters/IPreferredTypeSets.h"
#include "selection-client/tests/SelectionClientTestSupport.h"

// Rotary family "QBR" with two drive families, the small-servo family "QSM" with one, the family
// "JQD" with controller type "RGX01", whose type codes the library's database holds, and the
// linear family "YVN"; the S1 list knows one family with a single drive family.
inline constexpr const char* kFilterLogicTables = R"(
CREATE TABLE Logik_SR (motorkuehlart TEXT, motorkuehlart_zahl TEXT, motorkurztype TEXT, Antriebsfamilie TEXT,
  Versorgung TEXT, Spannung TEXT, Taktfrequenz TEXT, ms TEXT, K TEXT, Regelgeraet TEXT,
  Typenschluesseloption TEXT, anbauart TEXT, Listenart TEXT, parallelbetrieb TEXT);
INSERT INTO Logik_SR VALUES
  ('ohne Luefter', '1', 'QBR', 'DF1', 'SUP1', '400', '4', '400', '60', 'RG1', 'OPT', '', '5', 'true'),
  ('ohne Luefter', '1', 'QBR', 'DF1', 'SUP1', '400', '8', '1,5', '100', 'RG1', '', '', '5', 'true'),
  ('ohne Luefter', '1', 'QBR', 'DF2', 'KSUP2', '560..750', '4', '400', '60', 'RGP1', '', '', '7', 'false'),
  ('ohne Luefter', '1', 'QBR', 'DF2', 'KSUP2', '560..750', '4', '400', '60', 'RGP2', '', '', '7', 'false'),
  ('Luefter', '2', 'QSM', 'DF3', 'SUP1', '400', '4', '400', '60', 'RG3', '', '', '5', 'false'),
  ('Fluessigkeit', '3', 'JQD', 'DFJ', 'SUP1', '400', '4', '400', '60', 'RGX01', '', '', '5', 'false');
CREATE TABLE Logik_SL (motorkuehlart TEXT, motorkuehlart_zahl TEXT, motorkurztype TEXT, Antriebsfamilie TEXT,
  Versorgung TEXT, Spannung TEXT, Taktfrequenz TEXT, ms TEXT, K TEXT, Regelgeraet TEXT,
  Typenschluesseloption TEXT, anbauart TEXT, Listenart TEXT, Anordnung TEXT);
INSERT INTO Logik_SL VALUES
  ('Fluessigkeit', '1', 'YVN', 'LDF', 'SUP1', '400', '4', '', '', 'RGL', '', 'A', '9', 'Parallel'),
  ('Fluessigkeit', '1', 'YVN', 'LDF', 'SUP1', '400', '4', '', '', 'RGL', '', 'B', '9', 'Parallel');
CREATE TABLE Logik_S1 (motorkuehlart TEXT, motorkuehlart_zahl TEXT, motorkurztype TEXT, Antriebsfamilie TEXT,
  Versorgung TEXT, Spannung TEXT, Taktfrequenz TEXT, ms TEXT, K TEXT, Regelgeraet TEXT,
  Typenschluesseloption TEXT, anbauart TEXT, Listenart TEXT, parallelbetrieb TEXT);
INSERT INTO Logik_S1 VALUES
  ('ohne Luefter', '1', 'QAS', 'DFS', 'SUP1', '400', '4', '', '100', 'RGS', '', '', '2', 'false');
)";

// Tolerances of the supplies, and the catalogue codes: default triples, the controller-type pair
// (RGP1 with a second entry becomes RGPX), the supply without additional component, the fixed
// component of controller type RG3 and the small-servo family.
inline constexpr const char* kFilterApplicationTables = R"(
CREATE TABLE VOLTAGE_TOLERANCE (SUPPLY TEXT, LOWER_BOUND INTEGER, UPPER_BOUND INTEGER);
INSERT INTO VOLTAGE_TOLERANCE VALUES ('SUP', -15, 10);
CREATE TABLE SELECTION_CATALOG_DATA (ENTRY TEXT, CODE TEXT, VALUE TEXT, VALUE2 TEXT);
INSERT INTO SELECTION_CATALOG_DATA VALUES
  ('DEFAULT_ROTARY', 'QBR', 'DF1', 'RG1'), ('DEFAULT_LINEAR', 'YVN', 'LDF', 'RGL'),
  ('CONTROLLER_TYPE_PAIR', 'RGP1', 'RGPX', ''), ('SUPPLY_WITHOUT_ADDITIONAL', 'KSUP', '', ''),
  ('FIXED_ADDITIONAL_CONTROLLER', 'RG3', '', ''), ('FIXED_ADDITIONAL_COMPONENT', 'ZK-FIX', '', ''),
  ('SMALL_SERVO_FAMILY', 'QSM', '', ''), ('PRESELECTION_LAYOUT', 'QBR', '6', '10'),
  ('TORQUE_MOTOR_ROWS', 'QTM', '', ''), ('BRAKE_SPECIAL_CONTROLLER', 'SMALL01', '', ''),
  ('BRAKE_SPECIAL_FAMILY', 'QBS', '', ''), ('BRAKE_SPECIAL_SIZE', '030', '', ''),
  ('BRAKE_SPECIAL_SIZE', '040', '', ''), ('BRAKE_DIGIT_FAMILY', 'QBR', '9', ''),
  ('SIZE_CONTROLLER_FAMILY', 'QSM', '', ''), ('SIZE_CONTROLLER', 'DF3', 'RG3', '');
)";

inline constexpr const char* kFilterTranslations = R"(
INSERT INTO QNTR_DICTIONARY VALUES ('ERROR_NO_VOLTAGE_TOLERANCE', 'No tolerance');
INSERT INTO QNTR_DICTIONARY VALUES ('ERROR_VOLTAGE_TOLERANCE_RANGE', 'Tolerance from %d to %d');
INSERT INTO QNTR_DICTIONARY VALUES ('ERROR_NO_LOAD_FACTOR', 'No load factor');
INSERT INTO QNTR_DICTIONARY VALUES ('ERROR_LOAD_FACTOR_RANGE', 'Load factor from 70 to 100');
INSERT INTO QNTR_DICTIONARY VALUES ('ERROR_NO_S1SPEED', 'No speed');
INSERT INTO QNTR_DICTIONARY VALUES ('ERROR_S1SPEED_RANGE', 'Speed from 1 to 30000');
INSERT INTO QNTR_DICTIONARY VALUES ('BRAKE_NONE', 'No brake');
INSERT INTO QNTR_DICTIONARY VALUES ('BRAKE_AT_LEAST', 'At least');
INSERT INTO QNTR_DICTIONARY VALUES ('BRAKE_WEIGHT_MOMENT', 'Weight moment times');
INSERT INTO QNTR_DICTIONARY VALUES ('_ALL_', 'All');
INSERT INTO QNTR_DICTIONARY VALUES ('COOLING_ohne Luefter', 'Natural');
INSERT INTO QNTR_DICTIONARY VALUES ('COOLING_Luefter', 'Fan');
INSERT INTO QNTR_DICTIONARY VALUES ('UEBERTEMPERATUR_60', '60 K');
INSERT INTO QNTR_DICTIONARY VALUES ('NETZ_400', '400 V mains');
INSERT INTO QNTR_DICTIONARY VALUES ('KAPSELUNG_S', 'Sealed');
INSERT INTO QNTR_DICTIONARY VALUES ('KAPSELUNG_T', 'Open');
INSERT INTO QNTR_DICTIONARY VALUES ('KAPSELUNG_ALLE', 'Any');
INSERT INTO QNTR_DICTIONARY VALUES ('ZUSATZKOMPONENTE', 'none');
INSERT INTO QNTR_DICTIONARY VALUES ('IDC_ZUSATZKOMPONENTE_LABEL', 'Component %s');
INSERT INTO QNTR_DICTIONARY VALUES ('IDC_SPANNUNGSTOLERANZ_BEREICH_LABEL', '[%%] (%d - +%d)');
)";

// The application's brake digits by family, as BRAKE_DATA would give them.
class CTestBrakeData : public ISelectionApplicationData {
public:
  int GetBrakeDigitPosition(const CLunexString& motorFamily) override {
    const auto found = positions.find(motorFamily);
    return found == positions.end() ? -1 : found->second;
  }
  std::map<std::string, int> positions;
};

class CTestPreferredTypes : public IPreferredTypeSets {
public:
  void GetPreferredMotors(CLunexStringList& list) override { Copy(motors, list); }
  void GetPreferredControllers(CLunexStringList& list) override { Copy(controllers, list); }
  std::vector<std::string> motors;
  std::vector<std::string> controllers;

private:
  static void Copy(const std::vector<std::string>& from, CLunexStringList& to) {
    to.Clear();
    for (const std::string& entry : from) to.Add(entry);
  }
};

// The client fixture with the two databases open under their aliases, the catalogue codes loaded,
// "Nm" shown with two decimals, the brake digits of "QBR" at 10 and the stand-ins installed.
class CFilterTest : public CSelectionClientTest {
protected:
  static constexpr const char* kBase = "TMP.CLIENT_TEST";

  void SetUp() override {
    CSelectionClientTest::SetUp();
    ASSERT_FALSE(HasFatalFailure());
    Open("filter.db", FilterQueries::kFilterDatabase, kFilterLogicTables);
    Open("application.db", FilterQueries::kMekastoDatabase, kFilterApplicationTables);
    ASSERT_FALSE(HasFatalFailure());
    ASSERT_TRUE(m_server.Exec(m_connection, "INSERT INTO UNIT_FORMATTING VALUES ('37', '%.2lf');"));
    std::vector<CUnitFormatRow> formats;
    ASSERT_TRUE(ReadUnitFormatsFromDatabase(formats));
    GetUnitFormatTable().Fill(formats);
    ASSERT_TRUE(m_server.Exec(m_connection, kFilterTranslations));
    m_translations->LoadTranslateTable();
    ASSERT_TRUE(LoadSelectionCatalogueData());
    m_brakeData.positions["QBR"] = 10;
    SetSelectionApplicationData(&m_brakeData);
    SetPreferredTypeSets(&m_preferred);
  }
  void TearDown() override {
    SetPreferredTypeSets(nullptr);
    SetSelectionApplicationData(nullptr);
    (void)CQNSStore::Remove("PROJECT.SETTINGS.USE_PREFERRED_TYPES");
    GetSelectionCatalogueData() = CSelectionCatalogueData();
    CPreselectionTable::GetInstance().ClearLayouts();
    CPreselectionTable::GetInstance().SetTorqueMotorRowsPrefix("");
    CHoldingBrakeOption::SetSpecialPairs({});
    FilterQueries::SetBrakeDigitFamily("", -1);
    CSelectionClientTest::TearDown();
  }
  void Open(const char* file, const char* alias, const char* statements) {
    OpenClientTestDatabase(m_server, m_folder, file, alias, statements);
  }
  // Replaces one translation and reloads the table.
  void SetTranslation(const char* key, const char* text) {
    ASSERT_TRUE(m_server.Exec(m_connection, CLunexString("UPDATE QNTR_DICTIONARY SET EN = '") + text +
                                                "' WHERE QNCR_CODE = '" + key + "'"));
    m_translations->FreeTranslationTable();
    m_translations->LoadTranslateTable();
    m_translations->SetLanguage("EN");
  }
  static CLunexString Page(const char* key) { return CLunexString(kBase) + "." + key; }
  static void SetPage(const CLunexString& pagePath, const char* key, const char* text) {
    ASSERT_TRUE(CQNSStore::SetString(pagePath + "." + key, text));
  }
  // The choices of the worker tests' servo combination of the library's invented technical
  // database (supply DQV120, 4 kHz, 400 V, servo list) read into any filter, with the motor and
  // controller types given.
  static void ReadInventedCombination(ABaseFilter& filter, const char* motor, const char* controller) {
    const CLunexString fields = CLunexString(kBase) + ".FILTER_FIELDS";
    const std::pair<const char*, const char*> values[] = {
        {"MOTORTYPE", motor},           {"REGELGERAET", controller},
        {"VERSORGUNG", "DQV120"},       {"TAKTFREQUENZ", "4"},
        {"VERSORGUNGSSPANNUNG", "400"}, {"SPANNUNGSTOLERANZ_EDIT", "0"},
        {"BESCHLEUNIGUNGSZEIT", "400"}, {"AUSLASTUNGSFAKTOR_EDIT", "100"},
        {"DREHZAHL", "1000"},           {"UEBERTEMPERATUR", "60"},
        {"KUEHLUNG", "ohne Luefter"},   {"ADDITIONAL_KOMPONENT", "---"},
        {"MOTORFAMILIE", "SMP"},        {"LIST_TYPE", "5"}};
    for (const auto& [key, value] : values) ASSERT_TRUE(CQNSStore::SetString(fields + "." + key, value));
    (void)filter.ReadFields(fields, false);
  }
  // The ids of combo NAME below the page path, in order.
  static std::vector<std::string> ComboIds(const CLunexString& pagePath, const CLunexString& name) {
    std::vector<std::string> ids;
    for (int index = 0;; ++index) {
      const CLunexString key =
          MakeIndexedKey(pagePath + "." + name + "_COMBO." + name + "_ITEMS", index) + ".id";
      if (!CQNSStore::Exists(key)) return ids;
      ids.push_back(ClientStoreText(key));
    }
  }

  CTestBrakeData m_brakeData;
  CTestPreferredTypes m_preferred;
};
