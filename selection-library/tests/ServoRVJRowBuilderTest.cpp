// ServoRVJRowBuilderTest.cpp - the servo list of the linear motors, checked against combinations
// worked out by hand.
//
// The motor LSQ200A: 2000 N at 20 A at most, rated 1000 N at 10 A (KF 100 N/A, the force-current
// line F = 100 I through both points), 2 ohm, 100 and 200 m/min at its 540 V reference; on the
// supply FVS540 (540 V) those are the corner velocities, and the force-velocity line runs
// F = 3000 - 10 v. 4 kHz, so the controllers' items are the "4kHz" ones:
// - DQC012 (20 A peak = the motor's, Ic1 8 A, Ic2 12 A, Ic20 10 A): the data values hold; the
//   rated current is held to 8 A, so Fkb = Fdn 1000 N, Pvn = 8² x 1.5 x 1 x 1.45 / 1000 kW.
// - DQC010 (15 A peak below the motor's, 6 / 10 / 8 A): imax 15 A gives Fmax 1500 N and, on the
//   line, 150 m/min; idn = Ic1 6 A gives Fdn 600 N at 240 m/min.
// - DQC030 (30 A peak above, 12 / 18 / 15 A): the peak-current line I = 54 - 2 Ic reaches 20 A
//   at IcR 17 A, where F = 1700 N is held at 1.5 x Fdn = 1500 N (150 m/min).
#include "selection-library/interface/Auswahlliste.h"

#include "selection-library/builders/internal/SweepTable.h"
#include "selection-library/interface/ResultCollections.h"
#include "selection-library/runtime-kit/BasicRuntime.h"
#include "selection-library/runtime-kit/DoubleTable.h"
#include "selection-library/tests/AuswahllisteTestAccess.h"
#include "selection-library/tests/ResultRowTestAccess.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <optional>
#include <string>
#include <vector>

namespace {

constexpr const char16_t* kLinearMotor = u"LSQ200A-0100";
constexpr const char16_t* kLinearSupply = u"FVS540-1";
constexpr const char16_t* kEqualPeakController = u"DQC012-1-NN";
constexpr const char16_t* kLowerPeakController = u"DQC010-2-NN";
constexpr const char16_t* kHigherPeakController = u"DQC030-2-NN";

// The keys of a row without the sizing program's columns, "Anbau" only for the mounting family.
std::vector<std::u16string> LinearRowKeys(bool mounting) {
  std::vector<std::u16string> keys = {u"Fmax", u"Vfmax", u"Pvelmax", u"Fdn", u"Vnenn", u"Pvn",  u"ED",
                                      u"Fkb",  u"vFkb",  u"v0",      u"Fd0", u"FKB0",  u"tMmax"};
  if (mounting) keys.push_back(u"Anbau");
  for (const char16_t* key :
       {u"Motor", u"Regelgerät", u"PWM", u"SB", u"Versorgung", u"Netz", u"Zusatz", u"Status"})
    keys.push_back(key);
  return keys;
}

// A supply of another make whose DC bus stands at the voltage: FVS540's rows with its "UDC1".
std::string LinearSupplyAt(const std::string& code, int volts) {
  return "INSERT INTO TECHNISCHEDATEN (TYPENSCHLUESSEL, TDID, LFDNR, ZUSATZKOMPONENTE, WERT, SCHEITEL, "
         "Status) "
         "SELECT '" +
         code + "', TDID, LFDNR, ZUSATZKOMPONENTE, CASE LFDNR WHEN 15 THEN '" + std::to_string(volts) +
         "' ELSE WERT END, SCHEITEL, Status FROM TECHNISCHEDATEN WHERE TYPENSCHLUESSEL = 'FVS540-1';";
}
std::string LinearMotorItem(const char* code, int lfdnr, const char* value) {
  return std::string("UPDATE TECHNISCHEDATEN SET WERT = '") + value + "' WHERE TYPENSCHLUESSEL = '" + code +
         "' AND TDID = 170 AND LFDNR = " + std::to_string(lfdnr) + ";";
}

class ServoRVJRowBuilderTest : public ::testing::Test {
protected:
  // A selection with the combination loaded through its properties, at 4 kHz, class "1,5" and
  // the single arrangement.
  CInterfacePtr<CAuswahlliste> Combination(const CTechDatabaseCopy& database, std::u16string_view motor,
                                           std::u16string_view controller, bool mekasto = false,
                                           std::u16string_view arrangement = u"false",
                                           std::u16string_view supply = kLinearSupply) {
    CInterfacePtr<CAuswahlliste> selection = database.OpenSelection();
    selection->SetzeStandardwerte(alServoRVJ);
    EXPECT_EQ(S_OK, selection->put_PWMFrequenz(4));
    EXPECT_EQ(S_OK, selection->put_fUmgeb(100.0));
    EXPECT_EQ(S_OK, selection->put_Mekasto(mekasto ? VARIANT_TRUE : VARIANT_FALSE));
    CBstr mounting(u"A");
    EXPECT_EQ(S_OK, selection->put_Anbauart(mounting.Get()));
    EXPECT_EQ(S_OK, PutCodeProperty(&CAuswahlliste::put_Beschleunigungszeit, *selection.Get(), u"1,5"));
    EXPECT_EQ(S_OK, PutCodeProperty(&CAuswahlliste::put_RVJAnordnung, *selection.Get(), arrangement));
    EXPECT_EQ(S_OK, PutCodeProperty(&CAuswahlliste::put_motor, *selection.Get(), motor));
    EXPECT_EQ(S_OK, PutCodeProperty(&CAuswahlliste::put_Regler, *selection.Get(), controller));
    EXPECT_EQ(S_OK, PutCodeProperty(&CAuswahlliste::put_Versorgung, *selection.Get(), supply));
    return selection;
  }
  // The builder's row, or the error it raised.
  static CInterfacePtr<_Zeile> Build(CAuswahlliste& selection, CSafeArrayPtr& curve,
                                     std::optional<CBasicError>& failure) {
    try {
      return CAuswahllisteTestAccess(selection).ErzeugeZeileServoRVJ(curve, 1.0);
    } catch (const CBasicError& error) {
      failure = error;
      return {};
    }
  }
  // The builder's row; a failure is the test's.
  static CInterfacePtr<_Zeile> BuiltRow(CAuswahlliste& selection, CSafeArrayPtr& curve) {
    std::optional<CBasicError> failure;
    CInterfacePtr<_Zeile> row = Build(selection, curve, failure);
    if (failure) ADD_FAILURE() << failure->Description();
    return row;
  }
  static void ExpectCurve(const SAFEARRAY* curve, const std::vector<std::vector<double>>& points) {
    ASSERT_NE(nullptr, curve);
    ASSERT_EQ(4, TableBound(curve, 1));
    ASSERT_EQ(4, TableBound(curve, 2));
    for (int32_t point = 0; point < 5; ++point) {
      for (int32_t column = 0; column < 5; ++column) {
        SCOPED_TRACE(std::to_string(point) + ", " + std::to_string(column));
        EXPECT_NEAR(points[point][column], DoubleTableCell(curve, point, column), 1e-9);
      }
    }
  }

  CDecimalSeparatorScope m_separator{'.'};
  CTechDatabaseCopy m_database;
};

// ---- the corner points ----

TEST_F(ServoRVJRowBuilderTest, CornerPointsOfTheThreeCurrentCases) {
  struct SCase {
    const char16_t* controller;
    std::vector<std::pair<const char16_t*, double>> values;
    double zeroForceVelocity;
  };
  const SCase cases[] = {
      {kEqualPeakController,
       {{u"Fmax", 2000},
        {u"Vfmax", 100},
        {u"Pvelmax", 0.78},
        {u"Fdn", 1000},
        {u"Vnenn", 200},
        {u"Pvn", 0.1392},
        {u"ED", 17.84615384615},
        {u"Fkb", 1000},
        {u"vFkb", 200},
        {u"v0", 3.84},
        {u"Fd0", 1000},
        {u"FKB0", 1000},
        {u"SB", 200},
        {u"imax", 20},
        {u"idn", 8},
        {u"PvmaxM", 0.78}},
       300},
      {kLowerPeakController,
       {{u"Fmax", 1500},
        {u"Vfmax", 150},
        {u"Fdn", 600},
        {u"Vnenn", 240},
        {u"Fkb", 600},
        {u"Pvelmax", 0.43875},
        {u"Pvn", 0.0783},
        {u"SB", 150},
        {u"Fd0", 800},
        {u"FKB0", 800},
        {u"imax", 15},
        {u"idn", 6}},
       420},
      {kHigherPeakController,
       {{u"Fmax", 2000},
        {u"Vfmax", 100},
        {u"Fdn", 1000},
        {u"Vnenn", 200},
        {u"Fkb", 1500},
        {u"vFkb", 150},
        {u"Pvn", 0.2175},
        {u"ED", 27.88461538462},
        {u"FKB0", 1500},
        {u"imax", 20},
        {u"idn", 10}},
       300},
  };
  for (const SCase& testCase : cases) {
    SCOPED_TRACE(Utf16ToUtf8(testCase.controller));
    CInterfacePtr<CAuswahlliste> selection = Combination(m_database, kLinearMotor, testCase.controller, true);
    CSafeArrayPtr curve;
    CInterfacePtr<_Zeile> row = BuiltRow(*selection.Get(), curve);
    ASSERT_TRUE(row);
    for (const auto& [key, expected] : testCase.values) {
      SCOPED_TRACE(Utf16ToUtf8(key));
      EXPECT_NEAR(expected, NumberOf(*row.Get(), key), expected * 1e-11);
    }
    EXPECT_EQ("E", TextOf(*row.Get(), u"A"));
    EXPECT_EQ("3000", TextOf(*row.Get(), u"tMmax"));
    EXPECT_NEAR(testCase.zeroForceVelocity, DoubleTableCell(curve.Get(), 4, 0), 1e-9);
  }
}

TEST_F(ServoRVJRowBuilderTest, CurveTableOfTheEqualPeaks) {
  // Fkb = FNK = 1000 N: points 2 and 3 coincide at the rated velocity; the line through
  // (2000 N, 100 m/min) and (1000 N, 200 m/min) reaches 300 m/min at zero force.
  CInterfacePtr<CAuswahlliste> selection = Combination(m_database, kLinearMotor, kEqualPeakController);
  CSafeArrayPtr curve;
  ASSERT_TRUE(BuiltRow(*selection.Get(), curve));
  ExpectCurve(curve.Get(), {{0, 2000, 1000, 1000, 1000},
                            {100, 2000, 1000, 1000, 1000},
                            {200, 1000, 1000, 1000, 1000},
                            {200, 1000, 1000, 1000, 1000},
                            {300, 0, 0, 0, 0}});

  // The curve request of the list kind returns the same five points.
  CBstr motor(kLinearMotor), controller(kEqualPeakController), supply(kLinearSupply), text;
  Listenarten kind = alServoRVJ;
  double rowNumber = 2.0;
  ASSERT_EQ(S_OK, selection->ErzeugeGraphString(motor.Get(), controller.Get(), supply.Get(), &kind,
                                                &rowNumber, nullptr, text.Receive()));
  EXPECT_EQ(
      "0:2000:1000:1000:1000;100:2000:1000:1000:1000;200:1000:1000:1000:1000;200:1000:1000:1000:1000;"
      "300:0:0:0:0;",
      text.ToUtf8());
}

TEST_F(ServoRVJRowBuilderTest, ParallelArrangementDoublesForcesAndCurrents) {
  // Two motors: 4000 N at 40 A, 2000 N at 20 A, 1 ohm, KF still 100 N/A. DQC030's 30 A limit the
  // peak: Fmax 3000 N on the line F = 6000 - 20 v at 150 m/min; idn = Ic1 12 A gives 1200 N at
  // 240 m/min. The curve's line through (3000 N, 150) and (2000 N, 240) meets zero force at 420.
  CInterfacePtr<CAuswahlliste> selection =
      Combination(m_database, kLinearMotor, kHigherPeakController, true, u"true");
  CSafeArrayPtr curve;
  CInterfacePtr<_Zeile> row = BuiltRow(*selection.Get(), curve);
  ASSERT_TRUE(row);
  EXPECT_EQ("2x LSQ200A-0100", TextOf(*row.Get(), u"Motor"));
  EXPECT_EQ("P", TextOf(*row.Get(), u"A"));
  const std::pair<const char16_t*, double> values[] = {
      {u"imax", 30},  {u"Fmax", 3000},      {u"Vfmax", 150}, {u"Fdn", 1200},  {u"Vnenn", 240},
      {u"Fkb", 1200}, {u"Pvelmax", 0.8775}, {u"Fd0", 1500},  {u"FKB0", 1500}, {u"PvmaxM", 1.56}};
  for (const auto& [key, expected] : values) {
    SCOPED_TRACE(Utf16ToUtf8(key));
    EXPECT_NEAR(expected, NumberOf(*row.Get(), key), expected * 1e-11);
  }
  ExpectCurve(curve.Get(), {{0, 3000, 1200, 2000, 1200},
                            {150, 3000, 1200, 2000, 1200},
                            {240, 2000, 1200, 2000, 1200},
                            {312, 1200, 1200, 1200, 1200},
                            {420, 0, 0, 0, 0}});

  // Only the exact text means two motors.
  for (const char16_t* single : {u"TRUE", u"True"}) {
    SCOPED_TRACE(Utf16ToUtf8(single));
    CInterfacePtr<CAuswahlliste> other =
        Combination(m_database, kLinearMotor, kHigherPeakController, true, single);
    CSafeArrayPtr otherCurve;
    CInterfacePtr<_Zeile> singleRow = BuiltRow(*other.Get(), otherCurve);
    ASSERT_TRUE(singleRow);
    EXPECT_EQ(2000.0, NumberOf(*singleRow.Get(), u"Fmax"));
    EXPECT_EQ("LSQ200A-0100", TextOf(*singleRow.Get(), u"Motor"));
    EXPECT_EQ("E", TextOf(*singleRow.Get(), u"A"));
  }
}

// ---- the three families ----

TEST_F(ServoRVJRowBuilderTest, MountingFactorEntersTheRatedCurrentOnly) {
  // ZVT200A with mounting "A" (0.9): rated current 9 A, so SB = 20 / 9 and Fd0 = 9 A x 100 N/A,
  // while Fdn stays the rated force. FNK = 900 N: vFkb on the line through (2000 N, 100) and
  // (900 N, 200) at Fkb 1000 N is 100 + 1000 / 11 m/min.
  CInterfacePtr<CAuswahlliste> selection = Combination(m_database, u"ZVT200A-0100", kEqualPeakController);
  CSafeArrayPtr curve;
  CInterfacePtr<_Zeile> row = BuiltRow(*selection.Get(), curve);
  ASSERT_TRUE(row);
  EXPECT_NEAR(222.2222222222, NumberOf(*row.Get(), u"SB"), 1e-9);
  EXPECT_NEAR(900.0, NumberOf(*row.Get(), u"Fd0"), 1e-9);
  EXPECT_NEAR(190.9090909091, NumberOf(*row.Get(), u"vFkb"), 1e-9);
  EXPECT_EQ("A", TextOf(*row.Get(), u"Anbau"));
  ExpectColumnLayout(*row.Get(), u"Fdn", "", "Fd", "N", 1);
  EXPECT_NEAR(900.0, DoubleTableCell(curve.Get(), 0, 3), 1e-9);
  ExpectKeysInOrder(*row.Get(), LinearRowKeys(true));

  CTechDatabaseCopy withoutFactor(
      "DELETE FROM TECHNISCHEDATEN WHERE TYPENSCHLUESSEL = 'ZVT200A-____' "
      "AND TDID = 170 AND LFDNR = 15;");
  CInterfacePtr<CAuswahlliste> missing = Combination(withoutFactor, u"ZVT200A-0100", kEqualPeakController);
  CSafeArrayPtr kept;
  std::optional<CBasicError> missingFailure;
  EXPECT_FALSE(Build(*missing.Get(), kept, missingFailure));
  ASSERT_TRUE(missingFailure);
  EXPECT_EQ(kErrorRowBuilder, missingFailure->Number());
  EXPECT_EQ("DQC012-1-NN: Parameter 'FAK_Anbauart_A' nicht gefunden!", missingFailure->Description());
  EXPECT_FALSE(kept);
}

TEST_F(ServoRVJRowBuilderTest, VoltageModelOfItsFamily) {
  // RVJ200A's corner velocities: 100 / 200 m/min at 540 V, 140 / 280 at 750 V; in between on the
  // straight line, below 540 V in proportion to the voltage, above 750 V held.
  struct SCase {
    const char* supply;
    int volts;
    double vfmax;
    double vnenn;
  };
  const SCase cases[] = {{"FVS600-1", 600, 111.4285714286, 222.8571428571},
                         {"FVS432-1", 432, 80.0, 160.0},
                         {"FVS800-1", 800, 140.0, 280.0}};
  std::string statements;
  for (const SCase& testCase : cases) statements += LinearSupplyAt(testCase.supply, testCase.volts);
  CTechDatabaseCopy database(statements.c_str());
  for (const SCase& testCase : cases) {
    SCOPED_TRACE(testCase.supply);
    CInterfacePtr<CAuswahlliste> selection = Combination(database, u"RVJ200A-0100", kEqualPeakController,
                                                         false, u"false", Utf8ToUtf16(testCase.supply));
    CSafeArrayPtr curve;
    CInterfacePtr<_Zeile> row = BuiltRow(*selection.Get(), curve);
    ASSERT_TRUE(row);
    EXPECT_NEAR(testCase.vfmax, NumberOf(*row.Get(), u"Vfmax"), 1e-9);
    EXPECT_NEAR(testCase.vnenn, NumberOf(*row.Get(), u"Vnenn"), 1e-9);
  }
}

TEST_F(ServoRVJRowBuilderTest, ColumnsOfTheRowAndOfTheSizingProgram) {
  CInterfacePtr<CAuswahlliste> selection = Combination(m_database, kLinearMotor, kEqualPeakController);
  CSafeArrayPtr curve;
  CInterfacePtr<_Zeile> row = BuiltRow(*selection.Get(), curve);
  ASSERT_TRUE(row);
  ExpectKeysInOrder(*row.Get(), LinearRowKeys(false));
  ExpectColumns(*row.Get(),
                std::vector<SNumberColumn>{{u"Fmax", "", "Fmax", "N", 2000, 0},
                                           {u"Vfmax", "", "vFmax", "m/min", 100, 0},
                                           {u"Pvelmax", "", "PVmax", "kW", 0.78, 1},
                                           {u"Pvn", "", "Pvn", "kW", 0.1392, 2},
                                           {u"FKB0", "", "Fkb0", "N", 1000, 0},
                                           {u"SB", "", "SB", "%", 200, 0}},
                1e-11);
  ExpectColumns(*row.Get(),
                std::vector<STextColumn>{{u"tMmax", "", "tMmax", "", "3000", 0},
                                         {u"Motor", "", "Motor", "(f_amb:100%)", "LSQ200A-0100", 0},
                                         {u"Regelgerät", "", "Regelgeraet", "", "DQC012-1-NN", 0},
                                         {u"Versorgung", "", "Versorgung", "", "FVS540-1", 0},
                                         {u"Zusatz", "Zusatz", "Zusatz", "", "", 0},
                                         {u"Status", "", "Status", "", "OK", 0}});
  EXPECT_EQ("", ElementNameOf(*row.Get(), u"Netz"));
  EXPECT_EQ("V", UnitOf(*row.Get(), u"Netz"));
  ExpectIntegerColumns(*row.Get(), {{u"PWM", 4}});

  // A controller of another maker (DQC012's figures) has no PWM frequency, and the mains column
  // shows the supply's DC-bus voltage.
  CTechDatabaseCopy foreign(
      "INSERT INTO TECHNISCHEDATEN (TYPENSCHLUESSEL, TDID, LFDNR, ZUSATZKOMPONENTE, WERT, SCHEITEL, Status) "
      "SELECT 'FRQ012-1', TDID, LFDNR, ZUSATZKOMPONENTE, WERT, SCHEITEL, Status FROM TECHNISCHEDATEN "
      "WHERE TYPENSCHLUESSEL = 'DQC012-1-__';");
  CInterfacePtr<CAuswahlliste> foreignSelection = Combination(foreign, kLinearMotor, u"FRQ012-1");
  CInterfacePtr<_Zeile> foreignRow = BuiltRow(*foreignSelection.Get(), curve);
  ASSERT_TRUE(foreignRow);
  ExpectColumns(*foreignRow.Get(), std::vector<STextColumn>{{u"PWM", "", "PWM", "kHz", "---", 0},
                                                            {u"Netz", "Netz", "Fremd_Netz", "V", "540", 0}});

  // The sizing program's block: the motor's texts as stored; no guide letter for the seventh
  // character "A". A "YVN" motor takes its masses from the technical-data object, which leaves
  // them empty, and is guided as "S".
  struct SCase {
    const char16_t* motor;
    const char* masses[3];
    const char* guide;
  };
  const SCase cases[] = {{kLinearMotor, {"4.2", "2.6", "200"}, nullptr},
                         {u"YVN200A-0100", {"", "", ""}, "S"}};
  for (const SCase& testCase : cases) {
    SCOPED_TRACE(Utf16ToUtf8(testCase.motor));
    CInterfacePtr<CAuswahlliste> sizing = Combination(m_database, testCase.motor, kEqualPeakController, true);
    ASSERT_EQ(S_OK, sizing->put_Spannung(750.0));
    CInterfacePtr<_Zeile> sizingRow = BuiltRow(*sizing.Get(), curve);
    ASSERT_TRUE(sizingRow);
    std::vector<std::u16string> keys = LinearRowKeys(false);
    for (const char16_t* key : {u"imax", u"idn", u"Auswahllistentyp", u"A", u"FdN nat", u"mP"})
      keys.push_back(key);
    if (testCase.guide != nullptr) keys.push_back(u"G");
    for (const char16_t* key : {u"mS", u"LP", u"PvNM", u"R12", u"FATT", u"FdNM", u"FmaxM", u"idNM", u"imaxM",
                                u"PvmaxM", u"UNetz", u"KühlartMotor"})
      keys.push_back(key);
    ExpectKeysInOrder(*sizingRow.Get(), keys);
    ExpectColumns(
        *sizingRow.Get(),
        std::vector<STextColumn>{{u"mP", "Mekasto", "mP", "", testCase.masses[0], 1},
                                 {u"mS", "Mekasto", "mS", "", testCase.masses[1], 1},
                                 {u"LP", "Mekasto", "LP", "", testCase.masses[2], 0},
                                 {u"PvNM", "Mekasto", "PvNM", "", "0.5", 0},
                                 {u"FATT", "Mekasto", "FATT", "", "1800", 0},
                                 {u"UNetz", "Mekasto", "U_Netz", "", "3 x 400...480", 0},
                                 {u"Auswahllistentyp", "Mekasto", "Auswahllistentyp", "", "Servo", 0}});
    ExpectColumnLayout(*sizingRow.Get(), u"idn", "Mekasto", "idN", "A", 1);
    if (testCase.guide != nullptr) {
      EXPECT_EQ(testCase.guide, TextOf(*sizingRow.Get(), u"G"));
    }
    ExpectIntegerColumns(*sizingRow.Get(), {{u"FdN nat", 0}});
  }
}

// ---- rejection and failures ----

TEST_F(ServoRVJRowBuilderTest, RejectedCombinationsLeaveNoRowAndNoCurve) {
  // v_max_Fmax 1.5 m/min: 0.01 x 200 m/min lies above it. A controller of the parallel-only
  // family (DQL, DQC030's figures) is rejected with one motor and admitted with two.
  const std::string statements =
      LinearMotorItem("LSQ200A-____", 7, "1.5") +
      "INSERT INTO TECHNISCHEDATEN (TYPENSCHLUESSEL, TDID, LFDNR, ZUSATZKOMPONENTE, WERT, SCHEITEL, Status) "
      "SELECT 'DQL030-2-__', TDID, LFDNR, ZUSATZKOMPONENTE, WERT, SCHEITEL, Status FROM TECHNISCHEDATEN "
      "WHERE TYPENSCHLUESSEL = 'DQC030-2-__';";
  CTechDatabaseCopy database(statements.c_str());
  CTechDatabaseCopy slowMotorFree(
      "INSERT INTO TECHNISCHEDATEN (TYPENSCHLUESSEL, TDID, LFDNR, ZUSATZKOMPONENTE, WERT, SCHEITEL, Status) "
      "SELECT 'DQL030-2-__', TDID, LFDNR, ZUSATZKOMPONENTE, WERT, SCHEITEL, Status FROM TECHNISCHEDATEN "
      "WHERE TYPENSCHLUESSEL = 'DQC030-2-__';");
  struct SCase {
    const CTechDatabaseCopy* database;
    const char16_t* controller;
    const char16_t* arrangement;
  };
  const SCase cases[] = {{&database, kEqualPeakController, u"false"},
                         {&slowMotorFree, u"DQL030-2-NN", u"false"}};
  for (const SCase& testCase : cases) {
    SCOPED_TRACE(Utf16ToUtf8(testCase.controller));
    CInterfacePtr<CAuswahlliste> selection =
        Combination(*testCase.database, kLinearMotor, testCase.controller, false, testCase.arrangement);
    // The caller's array: one point of velocity 7.
    CSweepTable before(1, 1);
    before.Put(0, 0, 7.0);
    CSafeArrayPtr curve = before.ToArray();
    const SAFEARRAY* passed = curve.Get();
    std::optional<CBasicError> failure;
    ::testing::internal::CaptureStderr();
    CInterfacePtr<_Zeile> row = Build(*selection.Get(), curve, failure);
    const std::string log = ::testing::internal::GetCapturedStderr();
    EXPECT_FALSE(row);
    ASSERT_TRUE(failure);
    EXPECT_EQ(kErrorRowNotServed, failure->Number());
    EXPECT_EQ(passed, curve.Get());
    EXPECT_EQ(7.0, DoubleTableCell(curve.Get(), 0, 0));
    EXPECT_EQ(1, std::count(log.begin(), log.end(), '\n')) << log;
    EXPECT_NE(std::string::npos, log.find("ErzeugeZeileServoRVJ")) << log;

    // The list run drops the candidate without a message.
    ASSERT_EQ(S_OK, selection->put_PWMFrequenz(4));
    CInterfacePtr<_Zeilen> rows;
    ASSERT_EQ(S_OK, RunListOf(*selection.Get(), kLinearMotor, testCase.controller, kLinearSupply, alServoRVJ,
                              rows));
    EXPECT_EQ(0, RowCountOf(*rows.Get()));
    EXPECT_EQ("Keine passende Kombination gefunden", ErrorStringOf(*selection.Get()));
  }
  CInterfacePtr<CAuswahlliste> parallel =
      Combination(slowMotorFree, kLinearMotor, u"DQL030-2-NN", false, u"true");
  CSafeArrayPtr curve;
  EXPECT_TRUE(BuiltRow(*parallel.Get(), curve));
}

TEST_F(ServoRVJRowBuilderTest, DivisionsByZeroEndTheBuilderWithItsError) {
  // Two motors on DQC012 limited to 20 A give a peak force of 2000 N, twice the rated force, where
  // the curve's force-velocity line has no slope.
  struct SCase {
    const char* what;
    std::string statements;
    const char16_t* arrangement;
  };
  const SCase cases[] = {
      {"Ic2 = Ic1",
       "UPDATE TECHNISCHEDATEN SET WERT = '8' WHERE TYPENSCHLUESSEL = 'DQC012-1-__' AND TDID = 44 AND LFDNR "
       "= 7;",
       u"false"},
      {"UDC_Bezug 0", LinearMotorItem("LSQ200A-____", 6, "0"), u"false"},
      {"limited peak force at twice the rated force", "", u"true"},
  };
  for (const SCase& testCase : cases) {
    SCOPED_TRACE(testCase.what);
    CTechDatabaseCopy database(testCase.statements.c_str());
    CInterfacePtr<CAuswahlliste> selection =
        Combination(database, kLinearMotor, kEqualPeakController, false, testCase.arrangement);
    CSafeArrayPtr curve;
    std::optional<CBasicError> failure;
    EXPECT_FALSE(Build(*selection.Get(), curve, failure));
    ASSERT_TRUE(failure);
    EXPECT_EQ(kErrorRowBuilder, failure->Number());
    EXPECT_EQ("ActiveList", failure->Source());
    EXPECT_EQ(0u, failure->Description().rfind("DQC012-1-NN: ", 0)) << failure->Description();
    EXPECT_FALSE(curve);
  }
}

// ---- the list run and the working points ----

TEST_F(ServoRVJRowBuilderTest, ListRunSortsByPeakForceThenVelocity) {
  CInterfacePtr<CAuswahlliste> selection = Combination(m_database, kLinearMotor, kEqualPeakController);
  CInterfacePtr<_Zeilen> rows;
  ASSERT_EQ(S_OK, RunListOf(*selection.Get(), kLinearMotor, u"DQC012-1-NN:DQC010-2-NN:DQC030-2-NN",
                            kLinearSupply, alServoRVJ, rows));
  EXPECT_EQ("", ErrorStringOf(*selection.Get()));
  ASSERT_EQ(3, RowCountOf(*rows.Get()));
  const char* controllers[] = {"DQC010-2-NN", "DQC012-1-NN", "DQC030-2-NN"};
  const double forces[] = {1500, 2000, 2000};
  for (int32_t position = 1; position <= 3; ++position) {
    SCOPED_TRACE(position);
    CInterfacePtr<_Zeile> row;
    CVariantValue index(position);
    ASSERT_EQ(S_OK, rows->get_Item(index.Ptr(), row.Receive()));
    EXPECT_EQ(controllers[position - 1], TextOf(*row.Get(), u"Regelgerät"));
    EXPECT_NEAR(forces[position - 1], NumberOf(*row.Get(), u"Fmax"), 1e-9);
    EXPECT_EQ(1, RowNumberOf(*row.Get()));
  }

  // The working points copy the row's values: DQC030's.
  CBstr speeds(u"100"), motor(kLinearMotor), controller(kHigherPeakController), supply(kLinearSupply);
  CSafeArrayPtr table;
  VARIANT_BOOL ok = VARIANT_FALSE;
  ASSERT_EQ(S_OK, selection->BerechneArbeitspunkte(speeds.Get(), table.Receive(), motor.Get(),
                                                   controller.Get(), supply.Get(), alServoRVJ, &ok));
  ASSERT_TRUE(ok != VARIANT_FALSE) << ErrorStringOf(*selection.Get());
  const double expected[] = {2000, 1500, 1000, 100, 150, 200};
  for (int32_t column = 0; column < 6; ++column) {
    SCOPED_TRACE(column);
    EXPECT_NEAR(expected[column], ToDouble(TableCell(table.Get(), 1, column).Get()), 1e-9);
  }
  EXPECT_EQ("3000", ToText(TableCell(table.Get(), 1, 6).Get()));
  const double standstill[] = {0.78, 1500, 1000, 3.84};
  for (int32_t column = 7; column < 11; ++column) {
    SCOPED_TRACE(column);
    EXPECT_NEAR(standstill[column - 7], ToDouble(TableCell(table.Get(), 1, column).Get()), 1e-9);
  }
}

}  // namespace
