// MechanicsTestSupport.h - the invented unit table and application database of the sizing tests,
// the fixture that installs them, and a translator of a few application texts.
#pragma once

#include <gtest/gtest.h>

#include <sqlite3.h>

#include <map>
#include <memory>
#include <string>

#include "catalogue/objects/COpTranslator.h"
#include "catalogue/store/CQNSStore.h"
#include "catalogue/tests/TechvalueTestSupport.h"
#include "catalogue/texts/CQNStringTable.h"
#include "catalogue/units/UnitFormatTable.h"
#include "foundation/app/CRuntimeContext.h"

// The invented unit table: unit ids as the sizing code names them, each in a dimension of ours.
// Base units convert with factor 1; "114" is read as "36" (any unit); "169" is our kg·cm²; "21"
// is m/min, in whose time unit "64" counts revolutions; "65" counts revolutions per second.
inline constexpr const char* kMechanicsTestDimensions =
    "CREATE TABLE QNTR_DIMENSIONS (QNCR_ID TEXT, QNCR_UNITID TEXT, QNCR_US INTEGER, QNCR_SI INTEGER, "
    "QNCR_BASE INTEGER, QNCR_CONVERTFACTOR REAL, QNCR_CONVERTCONSTANT REAL);"
    "INSERT INTO QNTR_DIMENSIONS VALUES ('DIMENSIONLESS', '1', 1, 1, 1, 1, 0);"
    "INSERT INTO QNTR_DIMENSIONS VALUES ('DIMENSIONLESS', '2', 1, 1, 0, 0.01, 0);"
    "INSERT INTO QNTR_DIMENSIONS VALUES ('DIMENSIONLESS', '93', 1, 1, 0, 1, 0);"
    "INSERT INTO QNTR_DIMENSIONS VALUES ('LENGTH', '3', 0, 1, 1, 1, 0);"
    "INSERT INTO QNTR_DIMENSIONS VALUES ('LENGTH', '4', 0, 1, 0, 0.001, 0);"
    "INSERT INTO QNTR_DIMENSIONS VALUES ('VOLUME', '10', 0, 1, 1, 1, 0);"
    "INSERT INTO QNTR_DIMENSIONS VALUES ('VOLUME', '11', 0, 1, 0, 0.001, 0);"
    "INSERT INTO QNTR_DIMENSIONS VALUES ('VOLUME', '13', 0, 1, 0, 0.000001, 0);"
    "INSERT INTO QNTR_DIMENSIONS VALUES ('TIME', '16', 1, 1, 1, 1, 0);"
    "INSERT INTO QNTR_DIMENSIONS VALUES ('TIME', '17', 1, 1, 0, 0.001, 0);"
    "INSERT INTO QNTR_DIMENSIONS VALUES ('SPEED', '20', 0, 1, 1, 1, 0);"
    "INSERT INTO QNTR_DIMENSIONS VALUES ('SPEED', '21', 0, 1, 0, 0.016666666666666666, 0);"
    "INSERT INTO QNTR_DIMENSIONS VALUES ('MASS', '28', 0, 1, 1, 1, 0);"
    "INSERT INTO QNTR_DIMENSIONS VALUES ('MASS', '29', 0, 1, 0, 1, 0);"
    "INSERT INTO QNTR_DIMENSIONS VALUES ('FORCE', '33', 0, 1, 1, 1, 0);"
    "INSERT INTO QNTR_DIMENSIONS VALUES ('ANY', '36', 1, 1, 1, 1, 0);"
    "INSERT INTO QNTR_DIMENSIONS VALUES ('ANY', '114', 1, 1, 0, 1, 0);"
    "INSERT INTO QNTR_DIMENSIONS VALUES ('TORQUE', '37', 0, 1, 1, 1, 0);"
    "INSERT INTO QNTR_DIMENSIONS VALUES ('VOLTAGE', '44', 1, 1, 1, 1, 0);"
    "INSERT INTO QNTR_DIMENSIONS VALUES ('TEMPERATURE', '55', 1, 1, 1, 1, 0);"
    "INSERT INTO QNTR_DIMENSIONS VALUES ('JERK', '61', 0, 1, 1, 1, 0);"
    "INSERT INTO QNTR_DIMENSIONS VALUES ('ANGULAR_SPEED', '63', 1, 1, 1, 1, 0);"
    "INSERT INTO QNTR_DIMENSIONS VALUES ('ANGULAR_SPEED', '64', 1, 1, 0, 0.10471975511965977, 0);"
    "INSERT INTO QNTR_DIMENSIONS VALUES ('ANGULAR_SPEED', '65', 0, 1, 0, 6.283185307179586, 0);"
    "INSERT INTO QNTR_DIMENSIONS VALUES ('INERTIA', '69', 0, 1, 1, 1, 0);"
    "INSERT INTO QNTR_DIMENSIONS VALUES ('INERTIA', '169', 0, 1, 0, 0.0001, 0);"
    "INSERT INTO QNTR_DIMENSIONS VALUES ('ANGLE', '70', 1, 1, 1, 1, 0);"
    "INSERT INTO QNTR_DIMENSIONS VALUES ('ANGLE', '71', 1, 1, 0, 1, 0);"
    "INSERT INTO QNTR_DIMENSIONS VALUES ('DENSITY', '74', 0, 1, 1, 1, 0);"
    "INSERT INTO QNTR_DIMENSIONS VALUES ('DENSITY', '76', 0, 1, 0, 1000, 0);"
    "INSERT INTO QNTR_DIMENSIONS VALUES ('DENSITY', '77', 0, 1, 0, 1000, 0);"
    "INSERT INTO QNTR_DIMENSIONS VALUES ('ACCELERATION', '81', 0, 1, 1, 1, 0);"
    "INSERT INTO QNTR_DIMENSIONS VALUES ('ANGULAR_ACCELERATION', '85', 1, 1, 1, 1, 0);"
    "INSERT INTO QNTR_DIMENSIONS VALUES ('STROKE_RATE', '99', 1, 1, 1, 1, 0);"
    "INSERT INTO QNTR_DIMENSIONS VALUES ('ANGULAR_JERK', '120', 1, 1, 1, 1, 0);";

// One profile per dimension the pages offer units of; the SI defaults are mm, g/cm³ and kg·m².
inline constexpr const char* kMechanicsTestProfiles =
    "CREATE TABLE QNTR_UNITPROFILES (QNCR_ID TEXT, QNCR_UNITID TEXT, QNCR_BASE INTEGER, QNCR_DEF_US INTEGER, "
    "QNCR_DEF_SI INTEGER, QNCR_FORMAT TEXT, QNCR_SORT INTEGER);"
    "INSERT INTO QNTR_UNITPROFILES VALUES ('LENGTH', '3', 1, 0, 0, '', 1);"
    "INSERT INTO QNTR_UNITPROFILES VALUES ('LENGTH', '4', 0, 0, 1, '', 2);"
    "INSERT INTO QNTR_UNITPROFILES VALUES ('DENSITY', '74', 1, 0, 0, '', 1);"
    "INSERT INTO QNTR_UNITPROFILES VALUES ('DENSITY', '76', 0, 0, 0, '', 2);"
    "INSERT INTO QNTR_UNITPROFILES VALUES ('DENSITY', '77', 0, 0, 1, '', 3);"
    "INSERT INTO QNTR_UNITPROFILES VALUES ('INERTIA', '69', 1, 0, 1, '', 1);"
    "INSERT INTO QNTR_UNITPROFILES VALUES ('INERTIA', '169', 0, 0, 0, '', 2);"
    "INSERT INTO QNTR_UNITPROFILES VALUES ('ANGULAR_SPEED', '63', 1, 0, 0, '', 1);"
    "INSERT INTO QNTR_UNITPROFILES VALUES ('ANGULAR_SPEED', '64', 0, 0, 1, '', 2);";

// The unit labels.
inline constexpr const char* kMechanicsTestUnitLabels =
    "CREATE TABLE QNTR_UNIT_TRANSLATIONS (QNCR_CODE TEXT, EN TEXT);"
    "INSERT INTO QNTR_UNIT_TRANSLATIONS VALUES ('1', '');"
    "INSERT INTO QNTR_UNIT_TRANSLATIONS VALUES ('2', '%');"
    "INSERT INTO QNTR_UNIT_TRANSLATIONS VALUES ('3', 'm');"
    "INSERT INTO QNTR_UNIT_TRANSLATIONS VALUES ('4', 'mm');"
    "INSERT INTO QNTR_UNIT_TRANSLATIONS VALUES ('17', 'ms');"
    "INSERT INTO QNTR_UNIT_TRANSLATIONS VALUES ('21', 'm/min');"
    "INSERT INTO QNTR_UNIT_TRANSLATIONS VALUES ('28', 'kg');"
    "INSERT INTO QNTR_UNIT_TRANSLATIONS VALUES ('44', 'V');"
    "INSERT INTO QNTR_UNIT_TRANSLATIONS VALUES ('55', '°C');"
    "INSERT INTO QNTR_UNIT_TRANSLATIONS VALUES ('63', 'rad/s');"
    "INSERT INTO QNTR_UNIT_TRANSLATIONS VALUES ('64', '1/min');"
    "INSERT INTO QNTR_UNIT_TRANSLATIONS VALUES ('69', 'kg·m²');"
    "INSERT INTO QNTR_UNIT_TRANSLATIONS VALUES ('169', 'kg·cm²');"
    "INSERT INTO QNTR_UNIT_TRANSLATIONS VALUES ('74', 'kg/m³');"
    "INSERT INTO QNTR_UNIT_TRANSLATIONS VALUES ('76', 'kg/dm³');"
    "INSERT INTO QNTR_UNIT_TRANSLATIONS VALUES ('77', 'g/cm³');";

// The display formats of the units; their display texts are the unit labels above.
inline constexpr const char* kMechanicsTestUnitFormats =
    "CREATE TABLE UNIT_FORMATTING (UNIT TEXT, FORMAT TEXT);"
    "INSERT INTO UNIT_FORMATTING VALUES ('3', '%.6lg');"
    "INSERT INTO UNIT_FORMATTING VALUES ('4', '%.6lg');"
    "INSERT INTO UNIT_FORMATTING VALUES ('28', '%.3lf');"
    "INSERT INTO UNIT_FORMATTING VALUES ('69', '%.6lg');"
    "INSERT INTO UNIT_FORMATTING VALUES ('77', '%.6lg');";

// The invented application database: mechanics A and B, profiles P1 and P2, the pairs (A, P1)
// sized by M1 and (A, P2) by M2.
inline constexpr const char* kMechanicsTestApplicationDatabase =
    "CREATE TABLE APPLICATION_DATA (ID TEXT, TYPE TEXT);"
    "INSERT INTO APPLICATION_DATA VALUES ('A', 'MECHANICS');"
    "INSERT INTO APPLICATION_DATA VALUES ('P1', 'MOTION_PROFILE');"
    "INSERT INTO APPLICATION_DATA VALUES ('B', 'MECHANICS');"
    "INSERT INTO APPLICATION_DATA VALUES ('P2', 'MOTION_PROFILE');"
    "CREATE TABLE APPLICATION_SELECTION (MECHANICS TEXT, MOTION_PROFILE TEXT, MOTOR_SELECTION TEXT);"
    "INSERT INTO APPLICATION_SELECTION VALUES ('A', 'P1', 'M1');"
    "INSERT INTO APPLICATION_SELECTION VALUES ('A', 'P2', 'M2');";

// The rotary-knife combinations of the invented application database (the rotary-knife fixtures
// add them; the shell's tests keep a table of their own): one motor and one roller (the default,
// not the first row), the second roller with either or both roller couplings, and the second
// motor alone; none with the third motor.
inline constexpr const char* kMechanicsTestRotaryKnifeCombinations =
    "CREATE TABLE QM_COMBINATIONS (M1 INTEGER, W1 INTEGER, M2 INTEGER, M3 INTEGER, M4 INTEGER, W2 INTEGER, "
    "WK1 INTEGER, WK2 INTEGER, DEFLT INTEGER);"
    "INSERT INTO QM_COMBINATIONS VALUES (1, 1, 0, 0, 0, 1, 1, 0, 0);"
    "INSERT INTO QM_COMBINATIONS VALUES (1, 1, 0, 0, 0, 0, 0, 0, 1);"
    "INSERT INTO QM_COMBINATIONS VALUES (1, 1, 0, 0, 0, 1, 0, 1, 0);"
    "INSERT INTO QM_COMBINATIONS VALUES (1, 1, 0, 0, 0, 1, 1, 1, 0);"
    "INSERT INTO QM_COMBINATIONS VALUES (1, 1, 1, 0, 0, 0, 0, 0, 0);";

// Typical densities of steel and aluminium in two units, and one friction pairing.
inline constexpr const char* kMechanicsTestTypicalValues =
    "CREATE TABLE TYPICAL_VALUES (ID TEXT, WERT TEXT, UNIT TEXT, DIMENSION TEXT);"
    "INSERT INTO TYPICAL_VALUES VALUES ('STEEL', '7.85', '77', 'DICHTE');"
    "INSERT INTO TYPICAL_VALUES VALUES ('ALU', '2700', '74', 'DICHTE');"
    "INSERT INTO TYPICAL_VALUES VALUES ('STEEL_STEEL', '0.15', '1', 'DIMENSIONSLOS');";

// The pictures of the mechanics drawing: element kinds, the motor, the roll feed's own mechanics
// and everybody else's; paths written with doubled backslashes, as the database keeps them.
inline constexpr const char* kMechanicsTestPictureInfo =
    "CREATE TABLE CONNECTION_ELEMENTS_PICTURE_INFO (ID TEXT, MECHANIC TEXT, LEFT_POINT INTEGER, "
    "RIGHT_POINT INTEGER, PICTURE TEXT);"
    "INSERT INTO CONNECTION_ELEMENTS_PICTURE_INFO VALUES ('GEAR', 'ALL', 10, 20, 'gear.png');"
    "INSERT INTO CONNECTION_ELEMENTS_PICTURE_INFO VALUES ('BELT', 'ALL', 1, 2, 'belt.png');"
    "INSERT INTO CONNECTION_ELEMENTS_PICTURE_INFO VALUES ('COUPLING', 'ALL', 3, 4, 'coupling.png');"
    "INSERT INTO CONNECTION_ELEMENTS_PICTURE_INFO VALUES ('AVAILABLE_GEAR', 'ALL', 0, 0, "
    "'catalog\\\\System\\\\STATIC_IMAGES\\\\gear.png');"
    "INSERT INTO CONNECTION_ELEMENTS_PICTURE_INFO VALUES ('AVAILABLE_BELT', 'ALL', 0, 0, 'nowhere.png');"
    "INSERT INTO CONNECTION_ELEMENTS_PICTURE_INFO VALUES ('MOTOR', 'ALL', 5, 6, 'pictures\\\\motor.png');"
    "INSERT INTO CONNECTION_ELEMENTS_PICTURE_INFO VALUES ('MECHANIC', 'CRollFeedController', 7, 8, "
    "'pictures\\\\roll.png');"
    "INSERT INTO CONNECTION_ELEMENTS_PICTURE_INFO VALUES ('MECHANIC', 'ALL', 9, 11, 'pictures\\\\all.png');";

// Writes the statements into a new SQLite file, in one transaction: one commit per statement
// would sync the file hundreds of times per fixture.
inline void WriteMechanicsTestDatabase(const std::string& file, const char* statements) {
  sqlite3* database = nullptr;
  ASSERT_EQ(sqlite3_open(file.c_str(), &database), SQLITE_OK);
  char* error = nullptr;
  const std::string transaction = std::string("BEGIN;") + statements + ";COMMIT;";
  const int result = sqlite3_exec(database, transaction.c_str(), nullptr, nullptr, &error);
  const std::string message = error != nullptr ? error : "";
  sqlite3_free(error);
  sqlite3_close(database);
  ASSERT_EQ(result, SQLITE_OK) << message;
}

// The application texts the tests translate; every other key stays itself.
inline CLunexString MechanicsTestTranslate(const CLunexString& key) {
  static const std::map<CLunexString, CLunexString> texts = {
      {"unnamed", "Unbenannt"},
      {"MSG_NoMechanicsController", "Choose a mechanics."},
      {"MSG_NoMotorSelectionController", "No motor selection for this pair."},
      {"MSG_Percent", "%s done"},
      {"MSG_Count", "%d axes"},
      {"AXIS", "Axis"},
      {"MSG_WRONG_EFFICIENCY_MECHANICS", "The efficiency of the mechanics lies between 0 and 1."},
      {"TEXT_FRICTION_FACTOR", "Friction factor"},
      {"TEXT_LINEAR_FRICTION_FACTOR", "Friction factor of the guide"},
      {"TEXT_CHOICE_MECHANIC_COUNTERBALANCES", "factor|weight"},
      {"SYMBOL_MOVED_PARTS", "one|two"},
      {"No ConnectionElements", "No connection elements"},
      {"MSG_WRONG_EFFICIENCY_ELEMENT", "The efficiency of an element lies between 0 and 1."},
      {"MSG_WRONG_GEAR_RATIO_ELEMENT", "The gear ratio of an element is above 0."},
      {"STEEL", "Steel"},
      {"ALU", "Aluminium"},
      {"STEEL_STEEL", "Steel on steel"},
      {"MSG_NoWheelWidth", "Enter the width of the wheels."},
      {"MSG_NoOuterDiameterOutput", "Enter the outer diameter of the output wheel."},
      {"MSG_OuterGreaterInner", "The outer diameter must exceed the inner one."},
      {"MSG_NoNumber", "Enter a number above 0."},
      {"MSG_NoOuterDiameterRollers", "Enter the outer diameter of the rollers."},
      {"ERROR_RKCOMBINATION_NOT_POSSIBLE", "This arrangement cannot be built."},
      {"TOOLTIP_COUPLING", "Coupling"},
      {"TOOLTIP_GEAR", "Gear's"},
      {"MSG_NUMBER_OF_KNIVES", "Enter at least one knife."},
      {"MSG_INPUT_NOT_A_NUMBER", "%s: not a number. Enter %s."},
      {"MSG_INPUT_EMPTY", "%s: empty. Enter %s."},
      {"MSG_INPUT_OUT_OF_RANGE", "%s: not possible. Enter %s."},
      {"MSG_INPUT_REQUIRED", "%s is missing. Enter %s."},
      {"RANGE_ABOVE_ZERO", "a number above 0"},
      {"RANGE_EFFICIENCY", "a number above 0 and at most 1 (100 %)"},
      {"RANGE_AT_LEAST_ONE", "a whole number from 1"},
      {"RANGE_ANY_NUMBER", "a number"},
  };
  const auto found = texts.find(key);
  return found != texts.end() ? found->second : key;
}

// The invented unit tables in a catalogue database of the application's database server, the
// unit servers and labels reading it, the translator above installed, and the store's session
// trees and "CATALOG." removed before and after.
class CMechanicsUnitTablesTest : public testing::Test {
protected:
  void SetUp() override {
    RemoveTestKeys();
    const std::string file = m_folder.PathOf("catalogue.db");
    WriteCatalogue(file);
    ASSERT_FALSE(HasFatalFailure());
    m_connection = m_server.InitDB("SQLITE;" + file, CDBServer::kStandardName);
    ASSERT_NE(m_connection, nullptr);
    SetApplicationDBServer(&m_server);
    CQNSUnitServer::Instance().Reset();
    CQNSUnitProfileServer::Instance().Reset();
    g_techvalueTestOperators = &m_operators;
    CQNTechvalue::SetOperatorLookup(&TechvalueTestOperatorLookup);
    CQNTechvalue::SetUnitOpPreference(false);
    m_labels = std::make_unique<CQNStringTable>(&m_server, m_connection);
    ASSERT_TRUE(m_labels->SetTable("QNTR_UNIT_TRANSLATIONS"));
    ASSERT_GT(m_labels->Load(""), 0);
    ASSERT_TRUE(m_labels->SetLanguage(m_language));
    ASSERT_TRUE(m_unitTranslator.SetStringTable(m_labels.get()));
    CQNSUnitProfileServer::Instance().SetUnitTranslator(&m_unitTranslator);
    CRuntimeContext::Instance().SetTranslator(&MechanicsTestTranslate);
    // The process-wide format table is built once; it is filled again from this database.
    std::vector<CUnitFormatRow> formats;
    ASSERT_TRUE(ReadUnitFormatsFromDatabase(formats));
    GetUnitFormatTable().Fill(formats);
  }
  void TearDown() override {
    CRuntimeContext::Instance().SetTranslator(nullptr);
    CQNSUnitProfileServer::Instance().SetUnitTranslator(nullptr);
    CQNTechvalue::SetOperatorLookup(nullptr);
    g_techvalueTestOperators = nullptr;
    CQNSUnitServer::Instance().Reset();
    CQNSUnitProfileServer::Instance().Reset();
    SetApplicationDBServer(nullptr);
    m_labels.reset();
    EXPECT_TRUE(m_server.CloseAll());
    RemoveTestKeys();
  }

  // The catalogue database the fixture reads: the invented unit tables unless a test brings its own.
  virtual void WriteCatalogue(const std::string& file) {
    WriteMechanicsTestDatabase(file, kMechanicsTestDimensions);
    WriteMechanicsTestDatabase(file, kMechanicsTestProfiles);
    WriteMechanicsTestDatabase(file, kMechanicsTestUnitLabels);
    WriteMechanicsTestDatabase(file, kMechanicsTestUnitFormats);
  }

  static void RemoveTestKeys() {
    for (const char* key : {"CATALOG", "SN0", "SN3", "AXES"}) (void)CQNSStore::Remove(key);
  }
  static CLunexString Text(const CLunexString& key) {
    CLunexString text;
    (void)CQNSStore::GetString(key, text);
    return text;
  }

  CTempFolder m_folder{"mechanics"};
  CDBServer m_server;
  CDBConnection* m_connection = nullptr;
  std::map<CLunexString, std::unique_ptr<COpTechvalue>> m_operators;
  std::unique_ptr<CQNStringTable> m_labels;
  COpTranslator m_unitTranslator;
  // The column of the unit labels.
  CLunexString m_language = "EN";
};
