// HSPQRVRowBuilderTest.cpp - the main list of the built-in torque motors and the torque motors'
// limit-curve sweeps, checked against one combination worked out by hand.
//
// The combination: motor QRV150B (rated 100 Nm at 10 A and 500 min-1, 10 Nm/A, 200 Nm at 25 A at
// most, n_max 1000 min-1, n_max_mech 1200 min-1), controller DQC020 at 4 kHz (30 A peak, 20 A
// continuous) and the supply FVS540 (540 V, so no speed is scaled; P_DC 120 kW, P_KB30 150 kW,
// P_KB3 180 kW), settings 400 V, 0 %, fUmgeb 100 %, overload 200 %, Faktor_P_KB 1.5.
//
// On the torque-current line M(I) = 100 - 100 ln(I / 10) / ln(0.4) above 10 A: the overload
// current min(20, 25) A gives MmaxF = 100 + 100 ln 2 / ln 2.5 = 175.647 Nm, the short-time
// current min(15, 20) A gives M_kbI = 144.2507 Nm, the peak current min(25, 30) A gives 200 Nm.
// The torque-speed curves run logarithmically through (200 min-1, 200 Nm) and (500 min-1, 100 Nm)
// and fall linearly from there to 0 at 1000 min-1: the torque T is available up to
// 500 x 0.4^((T - 100) / 100) min-1, so 200 Nm up to 200 min-1 and 144.25 Nm up to 333.33 min-1.
#include "selection-library/interface/Auswahlliste.h"

#include "platform/automation/ErrorInfo.h"
#include "selection-library/builders/internal/SweepTable.h"
#include "selection-library/builders/torque-linear/internal/HSPQRVRowBuilder.h"
#include "selection-library/builders/torque-linear/internal/QRVSweeps.h"
#include "selection-library/builders/torque-linear/internal/S1QRVRowBuilder.h"
#include "selection-library/interface/ResultCollections.h"
#include "selection-library/runtime-kit/BasicRuntime.h"
#include "selection-library/runtime-kit/DoubleTable.h"
#include "selection-library/tests/AuswahllisteTestAccess.h"
#include "selection-library/tests/ResultRowTestAccess.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <utility>
#include <vector>

namespace {

constexpr const char16_t* kTorqueMotor = u"QRV150B-0500-0";
constexpr const char16_t* kTorqueController = u"DQC020-1-NN";
constexpr const char16_t* kTorqueSupply = u"FVS540-1";

// Relative 1e-9, the precision of the figures worked out by hand.
void ExpectTorqueFigure(double expected, double actual) {
  EXPECT_NEAR(expected, actual, std::abs(expected) * 1e-9 + 1e-12);
}

// The worked motor's torque-speed curve limited to cap, at speed n (up to the corner speed the
// logarithmic line, above it the straight fall to 0 at 1000 min-1).
double WorkedTorqueCurve(double cap, double n) {
  if (n > 1000.0) return 0.0;
  if (n > 500.0) return 100.0 * (1.0 - (n - 500.0) / 500.0);
  return std::min(cap, 100.0 - 100.0 * std::log(500.0 / n) / std::log(0.4));
}

constexpr double kTorqueMmaxF = 175.6470797366;
constexpr double kTorqueMkb = 144.250704935;

// The sweep the builder asks for with the worked combination.
SQRVMainSweep WorkedTorqueSweep() {
  SQRVMainSweep sweep;
  sweep.n_0 = 1000.0;
  sweep.M_1 = 100.0;
  sweep.n_2 = 200.0;
  sweep.n_1 = 500.0;
  sweep.M_Grenz_2 = 200.0;
  sweep.M_Kappe_3 = kTorqueMmaxF;
  sweep.M_Grenz_4 = kTorqueMkb;
  sweep.M_Grenz_6 = 100.0;
  return sweep;
}

// The worked motor's curves in the S1 and servo sweeps, without ceilings.
template <class Sweep>
Sweep WorkedTorqueCurves() {
  Sweep sweep;
  sweep.n_0 = 1000.0;
  sweep.M_1 = 100.0;
  sweep.M_2 = 200.0;
  sweep.n_2 = 200.0;
  sweep.n_1 = 500.0;
  return sweep;
}

// The controller's rows again under another code (a controller family of its own).
std::string TorqueControllerCopy(const char* pattern) {
  return std::string(
             "INSERT INTO TECHNISCHEDATEN (TYPENSCHLUESSEL, TDID, LFDNR, ZUSATZKOMPONENTE, WERT, "
             "SCHEITEL, Status) SELECT '") +
         pattern +
         "', TDID, LFDNR, ZUSATZKOMPONENTE, WERT, SCHEITEL, Status FROM TECHNISCHEDATEN "
         "WHERE TYPENSCHLUESSEL = 'DQC020-_-__';";
}
std::string TorqueMotorItem(int lfdnr, const char* value) {
  return std::string("UPDATE TECHNISCHEDATEN SET WERT = '") + value +
         "' WHERE TYPENSCHLUESSEL = 'XWG150B-____-_' AND TDID = 43 AND LFDNR = " + std::to_string(lfdnr) +
         ";";
}

// The motor without "J_rot": its part keeps the pole-pair count instead.
constexpr const char* kWithoutInertia =
    "UPDATE TECHNISCHEDATEN SET LFDNR = 2 WHERE TYPENSCHLUESSEL = 'QRP150B-__-____-____' AND LFDNR = 84;"
    "DELETE FROM TECHNISCHEDATEN WHERE TYPENSCHLUESSEL = 'XWG150B-____-_' AND LFDNR = 2;";

const std::vector<std::u16string> kTorqueRowKeys = {
    u"Motor",   u"Kühlart",    u"P_Dauer", u"Md",   u"Nnenn",      u"NmxPd",  u"Pkb",    u"Mkb",     u"NPkb",
    u"NmaxPkb", u"ED",         u"Pmax",    u"Mmax", u"NMmax",      u"NmxPmx", u"Nmax",   u"PmxNmax", u"PDC",
    u"J",       u"Regelgerät", u"PWM",     u"SB",   u"Versorgung", u"Netz",   u"Zusatz", u"Status"};

class HSPQRVRowBuilderTest : public ::testing::Test {
protected:
  // A selection with the worked combination loaded through its properties.
  CInterfacePtr<CAuswahlliste> Combination(const CTechDatabaseCopy& database,
                                           std::u16string_view controller = kTorqueController) {
    CInterfacePtr<CAuswahlliste> selection = database.OpenSelection();
    selection->SetzeStandardwerte(alHSPQRV);
    EXPECT_EQ(S_OK, selection->put_PWMFrequenz(4));
    EXPECT_EQ(S_OK, selection->put_SpannungsToleranz(0.0));
    EXPECT_EQ(S_OK, selection->put_fUmgeb(100.0));
    EXPECT_EQ(S_OK, selection->put_Ueberlastfaehigkeit(200.0));
    EXPECT_EQ(S_OK, PutCodeProperty(&CAuswahlliste::put_motor, *selection.Get(), kTorqueMotor));
    EXPECT_EQ(S_OK, PutCodeProperty(&CAuswahlliste::put_Regler, *selection.Get(), controller));
    EXPECT_EQ(S_OK, PutCodeProperty(&CAuswahlliste::put_Versorgung, *selection.Get(), kTorqueSupply));
    return selection;
  }
  static CInterfacePtr<_Zeile> RowOfBuilder(CAuswahlliste& selection, CSafeArrayPtr& curve) {
    return CAuswahllisteTestAccess(selection).ErzeugeZeileHSPQRV(curve);
  }
  // The working-point table of the worked combination at the speeds; none when the calculation
  // fails, whose ErrorString the failure shows.
  static CSafeArrayPtr WorkingPointsOf(CAuswahlliste& selection, std::u16string_view speeds,
                                       Listenarten kind) {
    CBstr motor(kTorqueMotor), controller(kTorqueController), supply(kTorqueSupply), speedText(speeds);
    CSafeArrayPtr table;
    VARIANT_BOOL ok = VARIANT_FALSE;
    EXPECT_EQ(S_OK, selection.BerechneArbeitspunkte(speedText.Get(), table.Receive(), motor.Get(),
                                                    controller.Get(), supply.Get(), kind, &ok));
    if (ok != VARIANT_FALSE) return table;
    ADD_FAILURE() << ErrorStringOf(selection);
    return {};
  }

  CDecimalSeparatorScope m_separator{'.'};
  CTechDatabaseCopy m_database;
};

// ---- the motor model ----

TEST_F(HSPQRVRowBuilderTest, QuantitiesOfTheWorkedCombination) {
  CInterfacePtr<CAuswahlliste> selection = Combination(m_database);
  CHSPQRVRowBuilder builder(*selection.Get());
  try {
    builder.ComputeValues();
  } catch (const CBasicError& error) {
    FAIL() << error.Description();
  }
  const SHSPQRVValues& v = builder.Values();
  ExpectTorqueFigure(20.0, v.I_ue);
  ExpectTorqueFigure(kTorqueMmaxF, v.MmaxF);
  ExpectTorqueFigure(15.0, v.I_kb);
  ExpectTorqueFigure(kTorqueMkb, v.M_kbI);
  ExpectTorqueFigure(200.0, v.nMmax);
  ExpectTorqueFigure(1000.0, v.nMaxU);
}

TEST_F(HSPQRVRowBuilderTest, RowOfTheWorkedCombination) {
  CInterfacePtr<CAuswahlliste> selection = Combination(m_database);
  ASSERT_EQ(S_OK, selection->put_Mekasto(VARIANT_TRUE));
  CSafeArrayPtr curve;
  CInterfacePtr<_Zeile> row = RowOfBuilder(*selection.Get(), curve);
  ASSERT_TRUE(row);
  std::vector<std::u16string> keys = kTorqueRowKeys;
  keys.insert(keys.end(), {u"Auswahllistentyp", u"KühlartMotor", u"UNetz", u"P_DC_U_act"});
  ExpectKeysInOrder(*row.Get(), keys);

  ExpectColumns(*row.Get(),
                std::vector<SNumberColumn>{
                    {u"P_Dauer", "Dauerbetriebsdaten", "Pd", "kW", 5.235602094241, 1},
                    {u"Md", "Dauerbetriebsdaten", "Md", "Nm", 100.0, 1},
                    {u"Nnenn", "Dauerbetriebsdaten", "Nnenn", "min-1", 500.0, 0},
                    {u"NmxPd", "Dauerbetriebsdaten", "NmxPd", "min-1", 500.0, 0},
                    {u"Pkb", "Kurzzeitbetriebsdaten", "Pkb", "kW", 5.034928619022, 1},
                    {u"Mkb", "Kurzzeitbetriebsdaten", "Mkb", "Nm", kTorqueMkb, 1},
                    {u"NPkb", "Kurzzeitbetriebsdaten", "NPkb", "min-1", 333.3333333333, 0},
                    // The short-time power 80.998 Nm x 595.01 min-1 is still above Pkb, 79.998 Nm x 600.01
                    // min-1 below.
                    {u"NmaxPkb", "Kurzzeitbetriebsdaten", "NmxPkb", "min-1", 600.01, 0},
                    {u"ED", "Kurzzeitbetriebsdaten", "ED", "%", 48.057825003, 0},
                    {u"Pmax", "Maximaldaten", "Pmax", "kW", 4.188481675393, 1},
                    {u"Mmax", "Maximaldaten", "Mmax", "Nm", 200.0, 0},
                    {u"NMmax", "Maximaldaten", "NMmax", "min-1", 200.0, 0},
                    {u"NmxPmx", "Maximaldaten", "NmxPmx", "min-1", 725.01, 0},
                    {u"Nmax", "Maximaldaten", "Nmax", "min-1", 1000.0, 0},
                    // The curve is 0 at its own end speed.
                    {u"PmxNmax", "Maximaldaten", "PmxNmax", "kW", 0.0, 1},
                    {u"PDC", "Maximaldaten", "PDC", "kW", 6.544502617801, 1},
                    {u"SB", "Regelgerät", "SB", "%", 150.0, 0},
                    {u"P_DC_U_act", "Mekasto", "P_DC_U_act", "", 120.0, 2},
                },
                1e-9);

  ExpectColumns(*row.Get(), std::vector<STextColumn>{
                                {u"Motor", "Motortyp", "Motor", "(f_amb:100%)", "QRV150B-0500-0", 0},
                                {u"J", "Mekasto", "J", "kgm2", "0.05", 7},
                                {u"Regelgerät", "Regelgerät", "Regelgeraet", "", "DQC020-1-NN", 0},
                                {u"Versorgung", "Versorgung", "Versorgung", "", "FVS540-1", 0},
                                {u"Netz", "Netz", "Netz", "V", "3xAC400V (0%)", 0},
                                {u"Zusatz", "Zusatz", "Zusatz", "", "", 0},
                                {u"Status", "Status", "Status", "", "OK", 0},
                                {u"Auswahllistentyp", "Mekasto", "Auswahllistentyp", "", "MS", 0},
                                {u"KühlartMotor", "Mekasto", "KühlartMotor", "", "N", 0},
                                {u"UNetz", "Mekasto", "U_Netz", "", "3 x 400", 0},
                            });
  ExpectIntegerColumns(*row.Get(), {{u"Kühlart", 0}, {u"PWM", 4}});
  EXPECT_EQ("Kühlart", ElementNameOf(*row.Get(), u"Kühlart"));
  EXPECT_EQ("Kuehlart", SymbolOf(*row.Get(), u"Kühlart"));

  // The curve array: the sweep's 11 quantities and 14 zero ones.
  ASSERT_TRUE(curve);
  EXPECT_EQ(kQRVLastPoint, TableBound(curve.Get(), 1));
  EXPECT_EQ(kHSPQRVCurveColumns - 1, TableBound(curve.Get(), 2));
  EXPECT_EQ(500.01, DoubleTableCell(curve.Get(), 100, 0));
  ExpectTorqueFigure(WorkedTorqueCurve(100.0, 500.01),
                     DoubleTableCell(curve.Get(), 100, kQRVMainContinuousTorque));
  EXPECT_EQ(0.0, DoubleTableCell(curve.Get(), 100, 11));
}

TEST_F(HSPQRVRowBuilderTest, WeakControllerKeepsTheRatedSpeed) {
  // A continuous current of 5 A gives 10 Nm/A x 5 A = 50 Nm below the rated torque: Md = Mkb =
  // 50 Nm at the speed 750 min-1 of the line from (0, 1000) to (100 Nm, 500), so NPkb = Nnenn and
  // ED = 100. The short-time power 50 x n / 9550 kW peaks at 750 min-1, between two points, so no
  // point reaches Pkb and NmxPkb is NPkb.
  CTechDatabaseCopy database(
      "UPDATE TECHNISCHEDATEN SET WERT = '5' WHERE TYPENSCHLUESSEL = 'DQC020-_-__' AND TDID = 44 AND LFDNR = "
      "7");
  CInterfacePtr<CAuswahlliste> selection = Combination(database);
  CSafeArrayPtr curve;
  CInterfacePtr<_Zeile> row;
  try {
    row = RowOfBuilder(*selection.Get(), curve);
  } catch (const CBasicError& error) {
    FAIL() << error.Description();
  }
  const std::pair<const char16_t*, double> figures[] = {{u"Md", 50.0},
                                                        {u"Mkb", 50.0},
                                                        {u"Nnenn", 750.0},
                                                        {u"NPkb", 750.0},
                                                        {u"ED", 100.0},
                                                        {u"NmaxPkb", 750.0},
                                                        {u"Pkb", 50.0 * 750.0 / 9550.0}};
  for (const auto& [key, expected] : figures) {
    SCOPED_TRACE(Utf16ToUtf8(key));
    ExpectTorqueFigure(expected, NumberOf(*row.Get(), key));
  }
}

// ---- the sweeps ----

TEST_F(HSPQRVRowBuilderTest, MainSweepOfTheWorkedCombination) {
  CInterfacePtr<CAuswahlliste> selection = Combination(m_database);
  const CSafeArrayPtr table = CQRVSweeps::KennlinieHSPQRV(*selection.Get(), WorkedTorqueSweep());
  ASSERT_TRUE(table);
  EXPECT_EQ(kQRVLastPoint, TableBound(table.Get(), 1));
  EXPECT_EQ(kQRVMainColumns - 1, TableBound(table.Get(), 2));
  auto cell = [&](int32_t point, int32_t column) { return DoubleTableCell(table.Get(), point, column); };
  // E 1000, step 5: the pass at 1005 is beyond R = 1001.
  for (int32_t point = 0; point <= kQRVLastPoint; ++point)
    ExpectTorqueFigure(5.0 * point + 0.01, cell(point, 0));

  // At 300.01 min-1 the short-time current's torque holds column 4; the supply's powers bind
  // nowhere (9550 x 120 / 300.01 = 3820 Nm).
  {
    SCOPED_TRACE("300.01");
    const double n = 300.01;
    const double raw = WorkedTorqueCurve(200.0, n);
    const double expected[kQRVMainColumns] = {n,
                                              raw,
                                              raw,
                                              raw,
                                              kTorqueMkb,
                                              100.0,
                                              100.0,
                                              raw * n / 9550.0,
                                              kTorqueMkb * n / 9550.0,
                                              100.0 * n / 9550.0,
                                              100.0 * n / 9550.0};
    for (int32_t column = 0; column < kQRVMainColumns; ++column) {
      SCOPED_TRACE(column);
      ExpectTorqueFigure(expected[column], cell(60, column));
    }
  }
  // Column 10 is 0 where the continuous torque is below 0.5 Nm.
  ExpectTorqueFigure(0.998 * 995.01 / 9550.0, cell(199, kQRVMainRawContinuousPower));
  ExpectTorqueFigure(0.1039811497, cell(199, kQRVMainRawContinuousPower));
  EXPECT_EQ(0.0, cell(200, kQRVMainContinuousTorque));
  EXPECT_EQ(0.0, cell(200, kQRVMainRawContinuousPower));

  // E 150: step 0.75, 202 passes, of which points 0 to 200 (up to 150.01 min-1) are stored.
  CTechDatabaseCopy slower(TorqueMotorItem(68, "150").c_str());
  CInterfacePtr<CAuswahlliste> slow = Combination(slower);
  const CSafeArrayPtr short_ = CQRVSweeps::KennlinieHSPQRV(*slow.Get(), WorkedTorqueSweep());
  ExpectTorqueFigure(150.01, DoubleTableCell(short_.Get(), 200, 0));
  ExpectTorqueFigure(149.26, DoubleTableCell(short_.Get(), 199, 0));
}

TEST_F(HSPQRVRowBuilderTest, ParallelOnlyControllerIsHeldToTheShortTimePower) {
  // With a continuous supply power of 5 kW the short-time torque of an ordinary controller is
  // 9550 x 5 / n; the parallel-only family DQL has the supply's 150 kW instead.
  const std::string statements = TorqueControllerCopy("DQL020-_-__") +
                                 "UPDATE TECHNISCHEDATEN SET WERT = '5' WHERE TYPENSCHLUESSEL = 'FVS540-1' "
                                 "AND TDID = 41 AND LFDNR = 7;";
  CTechDatabaseCopy database(statements.c_str());
  struct SCase {
    const char16_t* controller;
    double shortTime;
  };
  const double n = 500.01;
  const SCase cases[] = {{u"DQC020-1-NN", 9550.0 * 5.0 / n},
                         {u"DQL020-1-NN", WorkedTorqueCurve(kTorqueMmaxF, n)}};
  for (const SCase& testCase : cases) {
    SCOPED_TRACE(Utf16ToUtf8(testCase.controller));
    CInterfacePtr<CAuswahlliste> selection = Combination(database, testCase.controller);
    const CSafeArrayPtr table = CQRVSweeps::KennlinieHSPQRV(*selection.Get(), WorkedTorqueSweep());
    ExpectTorqueFigure(testCase.shortTime, DoubleTableCell(table.Get(), 100, kQRVMainShortTimeTorque));
    // The continuous torque is held to P_DC in both.
    ExpectTorqueFigure(9550.0 * 5.0 / n, DoubleTableCell(table.Get(), 100, kQRVMainContinuousTorque));
  }
}

TEST_F(HSPQRVRowBuilderTest, EndSpeedIsTheLimitsTextCutAtItsFirstDot) {
  // A speed limit of 1234.7 min-1: with "." the end speed is 1234, with "," 1234.7. The servo
  // sweep's point 200 lies at the end speed; the main list rounds each loop speed to three
  // decimals first, so the step 6.1735 gains half a thousandth at every point.
  struct SCase {
    char separator;
    double servoLastPoint;
    double mainLastPoint;
  };
  const SCase cases[] = {{'.', 1234.01, 1234.01}, {',', 1234.71, 1234.76}};
  for (const SCase& testCase : cases) {
    SCOPED_TRACE(testCase.separator);
    CDecimalSeparatorScope separator(testCase.separator);
    const std::string statements = TorqueMotorItem(68, "1234.7") + TorqueMotorItem(73, "2000") +
                                   "UPDATE TECHDATDETAILDATEN SET NKS = '1' WHERE TDID = 43 AND LFDNR = 68;";
    CTechDatabaseCopy database(statements.c_str());
    CInterfacePtr<CAuswahlliste> selection = Combination(database);
    SQRVMainSweep sweep = WorkedTorqueSweep();
    sweep.n_0 = 1234.7;
    const CSafeArrayPtr main = CQRVSweeps::KennlinieHSPQRV(*selection.Get(), sweep);
    ASSERT_TRUE(main);
    ExpectTorqueFigure(testCase.mainLastPoint, DoubleTableCell(main.Get(), 200, 0));
    SQRVServoSweep servo = WorkedTorqueCurves<SQRVServoSweep>();
    servo.n_0 = 1234.7;
    const CSafeArrayPtr servoTable = CQRVSweeps::KennlinieServoQRV(*selection.Get(), servo);
    ASSERT_TRUE(servoTable);
    EXPECT_EQ(kQRVServoColumns - 1, TableBound(servoTable.Get(), 2));
    ExpectTorqueFigure(testCase.servoLastPoint, DoubleTableCell(servoTable.Get(), 200, 0));
  }
}

TEST_F(HSPQRVRowBuilderTest, S1RangeGrowsByTwoAboveOneHundred) {
  // E 100: 101 is not below 101, so R = 101; E 101: 102 is below 102.01, so R = 103. The step
  // is R / 200.
  struct SCase {
    const char* limit;
    double end;
  };
  const SCase cases[] = {{"100", 101.0}, {"101", 103.0}};
  for (const SCase& testCase : cases) {
    SCOPED_TRACE(testCase.limit);
    CTechDatabaseCopy database(TorqueMotorItem(68, testCase.limit).c_str());
    CInterfacePtr<CAuswahlliste> selection = Combination(database);
    SQRVS1Sweep sweep = WorkedTorqueCurves<SQRVS1Sweep>();
    sweep.M_Bezug = 10.0;
    sweep.M_Grenz_3 = 100.0;
    sweep.M_Grenz_6 = 150.0;
    sweep.M_Grenz_9 = 120.0;
    sweep.M_Grenz_12 = 100.0;
    const CSafeArrayPtr table = CQRVSweeps::KennlinieS1QRV(*selection.Get(), sweep);
    ASSERT_TRUE(table);
    EXPECT_EQ(kQRVS1Columns - 1, TableBound(table.Get(), 2));
    ExpectTorqueFigure(testCase.end / 200.0 + 0.01, DoubleTableCell(table.Get(), 1, 0));
    ExpectTorqueFigure(testCase.end / 200.0 * 199 + 0.01, DoubleTableCell(table.Get(), 199, 0));
  }
}

TEST_F(HSPQRVRowBuilderTest, S1ProbeGivesTheRatedTorquesCurrentAtTheOperatingSpeed) {
  // At 600.01 min-1 the rated torque curve has fallen to 100 x (1 - 100.01 / 500) Nm; over the
  // torque constant 10 Nm/A that is the current the probe leaves, and the table is none.
  CInterfacePtr<CAuswahlliste> selection = Combination(m_database);
  ASSERT_EQ(S_OK, selection->put_Betriebsdrehzahl(600));
  CAuswahllisteTestAccess access(*selection.Get());
  access.SetNurVorberechnung(true);
  SQRVS1Sweep sweep = WorkedTorqueCurves<SQRVS1Sweep>();
  sweep.M_Bezug = 10.0;
  CSafeArrayPtr table;
  try {
    table = CQRVSweeps::KennlinieS1QRV(*selection.Get(), sweep);
  } catch (const CBasicError& error) {
    FAIL() << error.Description();
  }
  EXPECT_FALSE(table);
  ExpectTorqueFigure(7.9998, access.IVorberechnung());
}

TEST_F(HSPQRVRowBuilderTest, ServoRowNumberChoosesTheCeilings) {
  // At 300.01 min-1 the raw curves give 155.746 Nm (M_2) and 100 Nm (M_1); the supply's
  // 9550 x 200 / n Nm does not bind. Row numbers other than 1 and 2 leave columns 1, 2 and 4.
  CInterfacePtr<CAuswahlliste> selection = Combination(m_database);
  SQRVServoSweep sweep = WorkedTorqueCurves<SQRVServoSweep>();
  sweep.M_Grenz_1a = 150.0;
  sweep.M_Grenz_1b = 120.0;
  sweep.M_Kappe_2 = kTorqueMmaxF;
  sweep.M_Grenz_2a = 140.0;
  sweep.M_Grenz_2b = 130.0;
  sweep.M_Grenz_4a = 90.0;
  sweep.M_Grenz_4b = 95.0;
  struct SCase {
    int16_t row;
    double maximum, shortTime, continuous;
  };
  const SCase cases[] = {
      {1, 150.0, 140.0, 90.0}, {2, 120.0, 130.0, 95.0}, {0, 0.0, 0.0, 0.0}, {3, 0.0, 0.0, 0.0}};
  for (const SCase& testCase : cases) {
    SCOPED_TRACE(testCase.row);
    sweep.ZeilenNr = testCase.row;
    const CSafeArrayPtr table = CQRVSweeps::KennlinieServoQRV(*selection.Get(), sweep);
    ASSERT_TRUE(table);
    const double expected[kQRVServoColumns] = {300.01, testCase.maximum,    testCase.shortTime,
                                               100.0,  testCase.continuous, 0.0};
    for (int32_t column = 0; column < kQRVServoColumns; ++column) {
      SCOPED_TRACE(column);
      ExpectTorqueFigure(expected[column], DoubleTableCell(table.Get(), 60, column));
    }
  }
}

TEST_F(HSPQRVRowBuilderTest, SearchOfAFallingCurve) {
  // Column 1 falls from 200 by 1 per point; column 2 is 5 everywhere.
  CSweepTable table(kQRVLastPoint + 1, 3);
  for (int32_t point = 0; point <= kQRVLastPoint; ++point) {
    table.Put(point, 1, 200.0 - point);
    table.Put(point, 2, 5.0);
  }
  const CSafeArrayPtr array = table.ToArray();
  struct SCase {
    int32_t column;
    double threshold;
    int16_t point;
  };
  const SCase cases[] = {
      {1, 250.0, 0},   // above every point
      {1, 150.0, 50},  // equal at point 50
      {1, 149.5, 51},  // just after the last point above
      {2, 5.0, 200},   // still at the threshold at point 200
      {2, 4.0, 200},   // above it at point 200: not 201
      {1, std::nan(""), 200},
  };
  for (const SCase& testCase : cases) {
    SCOPED_TRACE(testCase.threshold);
    EXPECT_EQ(testCase.point,
              CQRVSweeps::SucheTabellenindexAb(array.Get(), testCase.column, testCase.threshold));
  }
  // A column outside the table and a table of one dimension raise subscript out of range.
  SAFEARRAYBOUND bound = {10, 0};
  CSafeArrayPtr flat(SafeArrayCreate(VT_R8, 1, &bound));
  for (const auto& [searched, column] : {std::pair{array.Get(), 3}, {flat.Get(), 0}}) {
    try {
      static_cast<void>(CQRVSweeps::SucheTabellenindexAb(searched, column, 1.0));
      ADD_FAILURE() << "no error";
    } catch (const CBasicError& error) {
      EXPECT_EQ(kErrorSubscriptOutOfRange, error.Number());
    }
  }
}

TEST_F(HSPQRVRowBuilderTest, WorkingPointsOfTheMainSweep) {
  CInterfacePtr<CAuswahlliste> selection = Combination(m_database);
  CAuswahllisteTestAccess access(*selection.Get());
  access.SetArbeitspunktmodus(true);
  struct SCase {
    double speed;
    // The speed of point 0; only that point is filled.
    double point;
    bool onlySpeed;
  };
  const SCase cases[] = {
      {1500.0, 1500.0, true},  // above the speed limit 1000 min-1
      {300.0, 300.01, false},  // R = 301, step 1.5: one point
      {0.0, 0.01, false},      // the step 0 computes its one point and stops
  };
  for (const SCase& testCase : cases) {
    SCOPED_TRACE(testCase.speed);
    access.SetArbeitspunktdrehzahl(testCase.speed);
    CSafeArrayPtr table;
    try {
      table = CQRVSweeps::KennlinieHSPQRV(*selection.Get(), WorkedTorqueSweep());
    } catch (const CBasicError& error) {
      FAIL() << error.Description();
    }
    ExpectTorqueFigure(testCase.point, DoubleTableCell(table.Get(), 0, 0));
    for (int32_t point = 0; point <= kQRVLastPoint; ++point) {
      for (int32_t column = point == 0 ? 1 : 0; column < kQRVMainColumns; ++column) {
        if (point == 0 && !testCase.onlySpeed) continue;
        ASSERT_EQ(0.0, DoubleTableCell(table.Get(), point, column)) << point << ", " << column;
      }
    }
    if (!testCase.onlySpeed)
      ExpectTorqueFigure(std::min(kTorqueMkb, WorkedTorqueCurve(kTorqueMmaxF, testCase.point)),
                         DoubleTableCell(table.Get(), 0, kQRVMainShortTimeTorque));
  }
}

TEST_F(HSPQRVRowBuilderTest, AFullSweepWithEndSpeedZeroOverflowsItsPassCounter) {
  // "n_max" 0.4 cuts the end speed to 0: the step is 0 and the 16-bit counter overflows.
  CTechDatabaseCopy database(TorqueMotorItem(68, "0.4").c_str());
  CInterfacePtr<CAuswahlliste> selection = Combination(database);
  try {
    static_cast<void>(CQRVSweeps::KennlinieHSPQRV(*selection.Get(), WorkedTorqueSweep()));
    ADD_FAILURE() << "no error";
  } catch (const CBasicError& error) {
    EXPECT_EQ(kErrorOverflow, error.Number());
  }
}

// ---- the shared blocks ----

TEST_F(HSPQRVRowBuilderTest, ForeignControllerShowsTheSupplysDcBus) {
  const std::string statements = TorqueControllerCopy("FRQ020-1");
  CTechDatabaseCopy database(statements.c_str());
  CInterfacePtr<CAuswahlliste> selection = Combination(database, u"FRQ020-1");
  CSafeArrayPtr curve;
  CInterfacePtr<_Zeile> row;
  try {
    row = RowOfBuilder(*selection.Get(), curve);
  } catch (const CBasicError& error) {
    FAIL() << error.Description();
  }
  ExpectKeysInOrder(*row.Get(), kTorqueRowKeys);
  EXPECT_EQ("---", TextOf(*row.Get(), u"PWM"));
  EXPECT_EQ("540", TextOf(*row.Get(), u"Netz"));
  EXPECT_EQ("Netz", ElementNameOf(*row.Get(), u"Netz"));
  EXPECT_EQ("Fremd_Netz", SymbolOf(*row.Get(), u"Netz"));
  EXPECT_EQ("V", UnitOf(*row.Get(), u"Netz"));
}

TEST_F(HSPQRVRowBuilderTest, ComponentAndStatusColumns) {
  struct SCase {
    const char* name;
    const char16_t* controller;
    const char16_t* component;
    const char* statements;
    const char* zusatz;
    const char* status;
  };
  const std::string fanFamily = TorqueControllerCopy("JVX020-_-__");
  const std::string lowerCase =
      "UPDATE TECHNISCHEDATEN SET WERT = 'aktiv' WHERE WERT = 'AKTIV' AND "
      "TYPENSCHLUESSEL IN ('XWG150B-____-_', 'DQC020-_-__', 'FVS540-1');";
  const std::string preliminary =
      "UPDATE TECHNISCHEDATEN SET WERT = 'IN ARBEIT' WHERE "
      "TYPENSCHLUESSEL = 'DQC020-_-__' AND TDID = 48 AND LFDNR = 1;";
  const SCase cases[] = {
      {"fan family without component", u"JVX020-1-NN", u"---", fanFamily.c_str(), "mit Lüfter", "OK"},
      {"fan family, no component chosen", u"JVX020-1-NN", u"N/A", fanFamily.c_str(), "", "OK"},
      {"other family without component", kTorqueController, u"---", nullptr, "", "OK"},
      {"status in lower case", kTorqueController, u"N/A", lowerCase.c_str(), "", "OK"},
      {"one status not released", kTorqueController, u"N/A", preliminary.c_str(), "", "Vorl."},
  };
  for (const SCase& testCase : cases) {
    SCOPED_TRACE(testCase.name);
    CTechDatabaseCopy database(testCase.statements);
    CInterfacePtr<CAuswahlliste> selection = Combination(database, testCase.controller);
    ASSERT_EQ(S_OK,
              PutCodeProperty(&CAuswahlliste::put_Zusatzkomponente, *selection.Get(), testCase.component));
    CSafeArrayPtr curve;
    CInterfacePtr<_Zeile> row;
    try {
      row = RowOfBuilder(*selection.Get(), curve);
    } catch (const CBasicError& error) {
      FAIL() << error.Description();
    }
    EXPECT_EQ(testCase.zusatz, TextOf(*row.Get(), u"Zusatz"));
    EXPECT_EQ(testCase.status, TextOf(*row.Get(), u"Status"));
  }
}

// ---- failures ----

TEST_F(HSPQRVRowBuilderTest, FailuresRaiseTheBuildersErrorAndHandOverTheCurve) {
  struct SCase {
    const char* statements;
    int16_t pwm;
    const char* description;
    // Whether the curve array holds the sweep (else zeros).
    bool swept;
  };
  const std::string eightKilohertz =
      "INSERT INTO TECHNISCHEDATEN (TYPENSCHLUESSEL, TDID, LFDNR, ZUSATZKOMPONENTE, WERT, SCHEITEL, Status) "
      "VALUES ('DQC020-_-__', 44, 1, 'N/A', '30', NULL, 'F'), ('DQC020-_-__', 44, 2, 'N/A', '20', NULL, "
      "'F');";
  const SCase cases[] = {
      {kWithoutInertia, 4, "DQC020-1-NN: Parameter 'J_rot' nicht gefunden!", true},
      // At 8 kHz the controller's items are those of 8 kHz.
      {nullptr, 8, "DQC020-1-NN: Parameter 'Ipeak1_8kHz' nicht gefunden!", false},
      {"DELETE FROM TECHNISCHEDATEN WHERE TYPENSCHLUESSEL = 'XWG150B-____-_' AND TDID = 51", 4,
       "DQC020-1-NN: Parameter 'AWL-Status' nicht gefunden!", true},
      // "Icont2_8kHz" answers to the key "icont2_8khz".
      {eightKilohertz.c_str(), 8, nullptr, true},
  };
  for (const SCase& testCase : cases) {
    SCOPED_TRACE(testCase.description == nullptr ? "8 kHz items" : testCase.description);
    CTechDatabaseCopy database(testCase.statements);
    CInterfacePtr<CAuswahlliste> selection = Combination(database);
    ASSERT_EQ(S_OK, selection->put_PWMFrequenz(testCase.pwm));
    CSafeArrayPtr curve;
    try {
      static_cast<void>(RowOfBuilder(*selection.Get(), curve));
      EXPECT_EQ(nullptr, testCase.description);
    } catch (const CBasicError& error) {
      ASSERT_NE(nullptr, testCase.description) << error.Description();
      EXPECT_EQ(kErrorRowBuilder, error.Number());
      EXPECT_EQ("ActiveList", error.Source());
      EXPECT_EQ(testCase.description, error.Description());
    }
    ASSERT_TRUE(curve);
    EXPECT_EQ(kHSPQRVCurveColumns - 1, TableBound(curve.Get(), 2));
    EXPECT_EQ(testCase.swept ? 500.01 : 0.0, DoubleTableCell(curve.Get(), 100, 0));
  }
}

// ---- the builder in the list run, the curve and the working-point requests ----

TEST_F(HSPQRVRowBuilderTest, ListRunAddsTheRowOnceAndNamesAFailure) {
  {
    SCOPED_TRACE("row");
    CInterfacePtr<CAuswahlliste> selection = Combination(m_database);
    CInterfacePtr<_Zeilen> rows;
    // The second controller gives the same positions 3 to 16: it is not added.
    ASSERT_EQ(S_OK, RunListOf(*selection.Get(), kTorqueMotor, u"DQC020-1-NN:DQC020-1-NN", kTorqueSupply,
                              alHSPQRV, rows));
    ASSERT_TRUE(rows);
    ASSERT_EQ(1, RowCountOf(*rows.Get())) << ErrorStringOf(*selection.Get());
    CInterfacePtr<_Zeile> row = RowOf(*rows.Get(), u"1");
    ASSERT_TRUE(row);
    ExpectKeysInOrder(*row.Get(), kTorqueRowKeys);
    ExpectTorqueFigure(600.01, NumberOf(*row.Get(), u"NmaxPkb"));
    EXPECT_EQ("", ErrorStringOf(*selection.Get()));
  }
  {
    SCOPED_TRACE("no J_rot");
    CTechDatabaseCopy database(kWithoutInertia);
    CInterfacePtr<CAuswahlliste> selection = Combination(database);
    CInterfacePtr<_Zeilen> rows;
    ASSERT_EQ(S_OK,
              RunListOf(*selection.Get(), kTorqueMotor, kTorqueController, kTorqueSupply, alHSPQRV, rows));
    ASSERT_TRUE(rows);
    EXPECT_EQ(0, RowCountOf(*rows.Get()));
    EXPECT_EQ(0u, ErrorStringOf(*selection.Get())
                      .find("QRV150B-0500-0: DQC020-1-NN: Parameter 'J_rot' nicht gefunden!\r\n"))
        << ErrorStringOf(*selection.Get());

    // The curve request ends with the loading error.
    CBstr motor(kTorqueMotor), controller(kTorqueController), supply(kTorqueSupply);
    Listenarten kind = alHSPQRV;
    double rowNumber = 0.0;
    CSafeArrayPtr curve;
    EXPECT_EQ(static_cast<HRESULT>(0x8004052Cu),
              selection->ErzeugeGraph(motor.Get(), controller.Get(), supply.Get(), &kind, &rowNumber, nullptr,
                                      curve.Receive()));
  }
}

TEST_F(HSPQRVRowBuilderTest, CurveAndWorkingPointsOfTheCombination) {
  CInterfacePtr<CAuswahlliste> selection = Combination(m_database);
  CBstr motor(kTorqueMotor), controller(kTorqueController), supply(kTorqueSupply);
  Listenarten kind = alHSPQRV;
  double row = 0.0;
  CSafeArrayPtr curve;
  ASSERT_EQ(S_OK, selection->ErzeugeGraph(motor.Get(), controller.Get(), supply.Get(), &kind, &row, nullptr,
                                          curve.Receive()));
  ASSERT_TRUE(curve);
  EXPECT_EQ(kHSPQRVCurveColumns - 1, TableBound(curve.Get(), 2));
  ExpectTorqueFigure(300.01, DoubleTableCell(curve.Get(), 60, 0));

  // The working point at 300 min-1 shows the maximum, short-time and continuous torque and the
  // power of the raw continuous torque at 300.01 min-1.
  CBstr speeds(u"300");
  CSafeArrayPtr table;
  VARIANT_BOOL ok = VARIANT_FALSE;
  ASSERT_EQ(S_OK, selection->BerechneArbeitspunkte(speeds.Get(), table.Receive(), motor.Get(),
                                                   controller.Get(), supply.Get(), alHSPQRV, &ok));
  ASSERT_TRUE(ok != VARIANT_FALSE) << ErrorStringOf(*selection.Get());
  EXPECT_EQ("300", ToText(TableCell(table.Get(), 1, 0).Get()));
  const double n = 300.01;
  const double expected[] = {WorkedTorqueCurve(200.0, n), kTorqueMkb, 100.0, 100.0 * n / 9550.0};
  for (int32_t column = 1; column <= 4; ++column) {
    SCOPED_TRACE(column);
    ExpectTorqueFigure(expected[column - 1], ToDouble(TableCell(table.Get(), 1, column).Get()));
  }
}

// ---- the S1 list ----
//
// The worked controller's classes at 4 kHz: 2.0 with 8 A continuous, 16 A for 10 s, 12.8 A for
// 60 s; 1.5 with 9, 13.5 and 10.8 A; the continuous current 20 A alone. The 60 s currents are
// held to 1.2 x 10 A, the standstill current is 12 A, the standstill speed 2 Hz x 60 / 11.
constexpr double kS1TenSeconds[3] = {151.2941594732, 132.7521148049, 175.6470797366};
constexpr double kS1SixtySeconds[3] = {119.8977846716, 108.3991945415, 119.8977846716};
constexpr double kS1Mkb0 = 119.8977846716;
constexpr double kS1N0 = 10.90909090909;
// The short-time torque the motor's curve leaves at 300 min-1.
const double kS1MaxAt300 = WorkedTorqueCurve(200.0, 300.0);

class S1QRVRowBuilderTest : public HSPQRVRowBuilderTest {
protected:
  CInterfacePtr<CAuswahlliste> S1Combination(const CTechDatabaseCopy& database, int16_t speed) {
    CInterfacePtr<CAuswahlliste> selection = Combination(database);
    selection->SetzeStandardwerte(alS1QRV);
    EXPECT_EQ(S_OK, selection->put_Betriebsdrehzahl(speed));
    return selection;
  }
  // The three candidates of the builder, before the list's choice.
  static CInterfacePtr<_Zeilen> Candidates(CAuswahlliste& selection) {
    CInterfacePtr<_Zeilen> candidates = CInterfacePtr<_Zeilen>::Adopt(new CZeilen());
    CS1QRVRowBuilder builder(selection);
    try {
      builder.ComputeValues();
      builder.ComputeAtOperatingSpeed();
      builder.BuildCandidates(*candidates.Get());
    } catch (const CBasicError& error) {
      ADD_FAILURE() << error.Description();
    }
    return candidates;
  }
  static void RunBuilder(CAuswahlliste& selection, CSafeArrayPtr& curve, _Zeilen& rows, int16_t& counter,
                         double selector) {
    CAuswahllisteTestAccess(selection).ErzeugeZeileS1QRV(curve, rows, counter, selector);
  }
  static CSafeArrayPtr Sentinel() {
    CSweepTable table(1, 1);
    table.Put(0, 0, 42.0);
    return table.ToArray();
  }
};

TEST_F(S1QRVRowBuilderTest, ClassesAtTheOperatingSpeed) {
  // At 300 min-1 the curve caps the 10 s torque of class 3 at 155.749 Nm; at 10 min-1, at the
  // standstill speed or below, the standstill torques cap all classes while the power keeps its
  // value from before.
  struct SCase {
    int16_t speed;
    double mdn1[3];
    double mkz10[3];
    double mkz60[3];
  };
  const SCase cases[] = {
      {300,
       {80.0, 90.0, 100.0},
       {kS1TenSeconds[0], kS1TenSeconds[1], kS1MaxAt300},
       {kS1SixtySeconds[0], kS1SixtySeconds[1], kS1SixtySeconds[2]}},
      {10, {80.0, 90.0, 100.0}, {kS1Mkb0, kS1Mkb0, kS1Mkb0}, {kS1Mkb0, kS1SixtySeconds[1], kS1Mkb0}},
  };
  for (const SCase& testCase : cases) {
    SCOPED_TRACE(testCase.speed);
    CInterfacePtr<CAuswahlliste> selection = S1Combination(m_database, testCase.speed);
    CInterfacePtr<_Zeilen> candidates = Candidates(*selection.Get());
    ASSERT_EQ(3, CountOf(*candidates.Get()));
    for (int32_t k = 1; k <= 3; ++k) {
      SCOPED_TRACE(k);
      _Zeile& row = *RowAt(*candidates.Get(), k).Get();
      EXPECT_EQ(k, RowNumberOf(row));
      ExpectTorqueFigure(testCase.mdn1[k - 1], NumberOf(row, u"Mdn1"));
      ExpectTorqueFigure(testCase.mdn1[k - 1] * testCase.speed / 9550.0, NumberOf(row, u"Pdn1"));
      ExpectTorqueFigure(testCase.mkz10[k - 1], NumberOf(row, u"Mkz(10s)"));
      ExpectTorqueFigure(testCase.mkz60[k - 1], NumberOf(row, u"Mkz(60s)"));
      ExpectTorqueFigure(100.0, NumberOf(row, u"Md0"));
      ExpectTorqueFigure(kS1Mkb0, NumberOf(row, u"Mkb0"));
      ExpectTorqueFigure(kS1N0, NumberOf(row, u"n0"));
    }
  }
  // Pdn1 of class 1 at 10 min-1.
  CInterfacePtr<CAuswahlliste> slow = S1Combination(m_database, 10);
  ExpectTorqueFigure(0.08376963350785, NumberOf(*RowAt(*Candidates(*slow.Get()).Get(), 1).Get(), u"Pdn1"));
}

TEST_F(S1QRVRowBuilderTest, ListRunKeepsTheClassesThatOfferMore) {
  // Mdn1 rises 80, 90, 100 while Mkz(10s) falls from class 1 to 2 and rises to 3: class 2 goes.
  CInterfacePtr<CAuswahlliste> selection = S1Combination(m_database, 300);
  ASSERT_EQ(S_OK, selection->put_Mekasto(VARIANT_TRUE));
  CInterfacePtr<_Zeilen> rows = CInterfacePtr<_Zeilen>::Adopt(new CZeilen());
  AddNumberedRow(*rows.Get(), CInterfacePtr<_Zeile>::Adopt(new CZeile()), 1);
  CSafeArrayPtr curve = Sentinel();
  int16_t counter = 2;
  try {
    RunBuilder(*selection.Get(), curve, *rows.Get(), counter, 0.0);
  } catch (const CBasicError& error) {
    FAIL() << error.Description();
  }
  EXPECT_EQ(3, counter);
  ASSERT_EQ(3, CountOf(*rows.Get()));
  EXPECT_EQ(42.0, DoubleTableCell(curve.Get(), 0, 0));
  _Zeile& first = *RowOf(*rows.Get(), u"2").Get();
  _Zeile& third = *RowOf(*rows.Get(), u"3").Get();
  EXPECT_EQ(1, RowNumberOf(first));
  EXPECT_EQ(3, RowNumberOf(third));
  const std::vector<std::u16string> head = {u"n1",  u"Pdn1",    u"Mdn1",       u"Mkz(10s)", u"Mkz(60s)",
                                            u"PDC", u"n0",      u"Md0",        u"Mkb0",     u"Motor",
                                            u"J",   u"Kühlart", u"Regelgerät", u"PWM"};
  const std::vector<std::u16string> tail = {u"Versorgung",       u"Netz",         u"Zusatz", u"Status",
                                            u"Auswahllistentyp", u"KühlartMotor", u"UNetz",  u"P_DC_U_act"};
  for (const auto& [row, sb] : {std::pair<_Zeile*, const char16_t*>{&first, u"SB"}, {&third, u"SB3"}}) {
    std::vector<std::u16string> keys = head;
    keys.push_back(sb);
    keys.insert(keys.end(), tail.begin(), tail.end());
    ExpectKeysInOrder(*row, keys);
  }
  ExpectColumns(first,
                std::vector<SNumberColumn>{
                    {u"n1", "S1-Auswahldaten", "n1", "min-1", 300.0, 0},
                    {u"Pdn1", "S1-Auswahldaten", "Pdn1", "kW", 2.513089005236, 1},
                    {u"Mdn1", "S1-Auswahldaten", "Mdn1", "Nm", 80.0, 1},
                    {u"Mkz(10s)", "S1-Auswahldaten", "Mkz(10s)", "Nm", 151.2941594732, 1},
                    {u"Mkz(60s)", "S1-Auswahldaten", "Mkz(60s)", "Nm", 119.8977846716, 1},
                    {u"PDC", "S1-Auswahldaten", "PDC", "kW", 2.612929005236, 1},
                    {u"n0", "S1-Auswahldaten", "n0", "min-1", kS1N0, 0},
                    {u"Md0", "S1-Auswahldaten", "Md0", "Nm", 100.0, 1},
                    {u"Mkb0", "S1-Auswahldaten", "Mkb0", "Nm", kS1Mkb0, 1},
                    {u"SB", "S1-Auswahldaten", "SB", "%", 160.0, 0},
                    {u"P_DC_U_act", "Mekasto", "P_DC_U_act", "", 120.0, 2},
                },
                1e-9);
  ExpectColumns(third,
                std::vector<SNumberColumn>{
                    {u"Mdn1", "S1-Auswahldaten", "Mdn1", "Nm", 100.0, 1},
                    {u"Mkz(10s)", "S1-Auswahldaten", "Mkz(10s)", "Nm", 155.749295065, 1},
                    {u"PDC", "S1-Auswahldaten", "PDC", "kW", 3.297361256545, 1},
                    {u"SB3", "S1-Auswahldaten", "SB", "%", 200.0, 0},
                },
                1e-9);
  ExpectColumns(first, std::vector<STextColumn>{
                           {u"Motor", "S1-Auswahldaten", "Motor", "(f_amb:100%)", "QRV150B-0500-0", 0},
                           {u"J", "S1-Auswahldaten", "J", "kgm2", "0.05", 7},
                           {u"Regelgerät", "S1-Auswahldaten", "Regelgeraet", "", "DQC020-1-NN", 0},
                           {u"Versorgung", "S1-Auswahldaten", "Versorgung", "", "FVS540-1", 0},
                           {u"Netz", "S1-Auswahldaten", "Netz", "V", "3xAC400V (0%)", 0},
                           {u"Zusatz", "Zusatz", "Zusatz", "", "", 0},
                           {u"Status", "Status", "Status", "", "OK", 0},
                           {u"Auswahllistentyp", "Mekasto", "Auswahllistentyp", "", "S1", 0},
                           {u"KühlartMotor", "Mekasto", "KühlartMotor", "", "N", 0},
                           {u"UNetz", "Mekasto", "U_Netz", "", "3 x 400", 0},
                       });
  ExpectIntegerColumns(first, {{u"Kühlart", 0}, {u"PWM", 4}});
}

TEST_F(S1QRVRowBuilderTest, EqualClassesKeepTheLastAndASingleRowNoBetterThanTheMotorsLastGoes) {
  // Class currents of 12 A continuous and 30 A for 10 s: every class gives Mdn1 100 Nm and the
  // curve's 155.749 Nm for 10 s, so only class 3 stays; the first row of a list is not compared,
  // the same row again for the same motor is removed.
  CTechDatabaseCopy database(
      "UPDATE TECHNISCHEDATEN SET WERT = '12' WHERE TYPENSCHLUESSEL = 'DQC020-_-__' AND TDID = 44 AND LFDNR "
      "IN "
      "(17, 20);"
      "UPDATE TECHNISCHEDATEN SET WERT = '30' WHERE TYPENSCHLUESSEL = 'DQC020-_-__' AND TDID = 44 AND LFDNR "
      "IN "
      "(18, 21);");
  CInterfacePtr<CAuswahlliste> selection = S1Combination(database, 300);
  CInterfacePtr<_Zeilen> rows = CInterfacePtr<_Zeilen>::Adopt(new CZeilen());
  CSafeArrayPtr curve;
  int16_t counter = 1;
  try {
    RunBuilder(*selection.Get(), curve, *rows.Get(), counter, 0.0);
    EXPECT_EQ(1, counter);
    ASSERT_EQ(1, CountOf(*rows.Get()));
    _Zeile& row = *RowOf(*rows.Get(), u"1").Get();
    EXPECT_EQ(3, RowNumberOf(row));
    ExpectTorqueFigure(200.0, NumberOf(row, u"SB3"));
    counter = 2;
    RunBuilder(*selection.Get(), curve, *rows.Get(), counter, 0.0);
  } catch (const CBasicError& error) {
    FAIL() << error.Description();
  }
  EXPECT_EQ(1, counter);
  EXPECT_EQ(1, CountOf(*rows.Get()));
  EXPECT_FALSE(curve);
}

TEST_F(S1QRVRowBuilderTest, ProbeLeavesOnlyTheCurrentAndStandstillFailsTheListCall) {
  struct SCase {
    int16_t speed;
    double current;
  };
  // The rated-torque curve over the torque constant: 100 Nm / 10 at 300.01 min-1, and at
  // standstill the one point at 0.01 min-1.
  const SCase cases[] = {{300, 10.0}, {0, WorkedTorqueCurve(100.0, 0.01) / 10.0}};
  for (const SCase& testCase : cases) {
    SCOPED_TRACE(testCase.speed);
    CInterfacePtr<CAuswahlliste> selection = S1Combination(m_database, testCase.speed);
    CAuswahllisteTestAccess access(*selection.Get());
    access.SetNurVorberechnung(true);
    access.SetIVorberechnung(-1.0);
    CInterfacePtr<_Zeilen> rows = CInterfacePtr<_Zeilen>::Adopt(new CZeilen());
    CSafeArrayPtr curve = Sentinel();
    int16_t counter = 5;
    try {
      RunBuilder(*selection.Get(), curve, *rows.Get(), counter, 0.0);
    } catch (const CBasicError& error) {
      FAIL() << error.Description();
    }
    ExpectTorqueFigure(testCase.current, access.IVorberechnung());
    EXPECT_EQ(5, counter);
    EXPECT_EQ(0, CountOf(*rows.Get()));
    EXPECT_EQ(42.0, DoubleTableCell(curve.Get(), 0, 0));

    if (testCase.speed != 0) continue;
    // The list call divides by the operating speed.
    access.SetNurVorberechnung(false);
    try {
      RunBuilder(*selection.Get(), curve, *rows.Get(), counter, 0.0);
      ADD_FAILURE() << "no failure";
    } catch (const CBasicError& error) {
      EXPECT_EQ(kErrorRowBuilder, error.Number());
      EXPECT_EQ("ActiveList", error.Source());
      EXPECT_EQ(0u, error.Description().find("DQC020-1-NN: ")) << error.Description();
    }
    EXPECT_EQ(5, counter);
    EXPECT_EQ(0, CountOf(*rows.Get()));
    EXPECT_EQ(42.0, DoubleTableCell(curve.Get(), 0, 0));
  }
}

TEST_F(S1QRVRowBuilderTest, CurvesAndWorkingPointsOfAClass) {
  // The 10 s column at 5.515 min-1 holds the class's 10 s torque; the selectors 0 and 1 both
  // name class 1.
  const std::pair<double, double> curves[] = {
      {0.0, kS1TenSeconds[0]}, {1.0, kS1TenSeconds[0]}, {2.0, kS1TenSeconds[1]}, {3.0, kS1TenSeconds[2]}};
  for (const auto& [selector, tenSeconds] : curves) {
    SCOPED_TRACE(selector);
    CInterfacePtr<CAuswahlliste> selection = S1Combination(m_database, 300);
    CAuswahllisteTestAccess(*selection.Get()).SetGraphModus(true);
    CInterfacePtr<_Zeilen> rows = CInterfacePtr<_Zeilen>::Adopt(new CZeilen());
    CSafeArrayPtr curve;
    int16_t counter = 1;
    try {
      RunBuilder(*selection.Get(), curve, *rows.Get(), counter, selector);
    } catch (const CBasicError& error) {
      FAIL() << error.Description();
    }
    ASSERT_TRUE(curve);
    EXPECT_EQ(kQRVS1Columns - 1, TableBound(curve.Get(), 2));
    ExpectTorqueFigure(tenSeconds, DoubleTableCell(curve.Get(), 1, kQRVS1TenSecondTorque));
    EXPECT_EQ(0, CountOf(*rows.Get()));
  }

  // Working points: row 3 writes its standstill values; row 4 sweeps nothing, keeps the old
  // text and fails on handing over no table.
  CInterfacePtr<CAuswahlliste> selection = S1Combination(m_database, 300);
  CAuswahllisteTestAccess access(*selection.Get());
  access.SetArbeitspunktmodus(true);
  access.SetArbeitspunktdrehzahl(100.0);
  CInterfacePtr<_Zeilen> rows = CInterfacePtr<_Zeilen>::Adopt(new CZeilen());
  int16_t counter = 1;
  {
    ASSERT_EQ(S_OK, selection->put_ZeilenNummer(3.0));
    CSafeArrayPtr curve;
    try {
      RunBuilder(*selection.Get(), curve, *rows.Get(), counter, 3.0);
    } catch (const CBasicError& error) {
      FAIL() << error.Description();
    }
    EXPECT_EQ(u"119.897784671579;100;10.9090909090909", access.Arbeitspunktwerte());
    ASSERT_TRUE(curve);
    ExpectTorqueFigure(100.01, DoubleTableCell(curve.Get(), 0, kQRVS1Speed));
  }
  {
    ASSERT_EQ(S_OK, selection->put_ZeilenNummer(4.0));
    CSafeArrayPtr curve = Sentinel();
    try {
      RunBuilder(*selection.Get(), curve, *rows.Get(), counter, 4.0);
      ADD_FAILURE() << "no failure";
    } catch (const CBasicError& error) {
      EXPECT_EQ(kErrorRowBuilder, error.Number());
      EXPECT_EQ("DQC020-1-NN: Type mismatch", error.Description());
    }
    EXPECT_EQ(u"119.897784671579;100;10.9090909090909", access.Arbeitspunktwerte());
    EXPECT_EQ(42.0, DoubleTableCell(curve.Get(), 0, 0));
  }
  EXPECT_EQ(0, CountOf(*rows.Get()));
  EXPECT_EQ(1, counter);
}

TEST_F(S1QRVRowBuilderTest, ListOfTheKindHoldsTheKeptClasses) {
  CInterfacePtr<CAuswahlliste> selection = S1Combination(m_database, 300);
  CBstr motor(kTorqueMotor), controller(kTorqueController), supply(kTorqueSupply);
  CInterfacePtr<_Zeilen> rows;
  ASSERT_EQ(S_OK, selection->ErzeugeListe(motor.Get(), controller.Get(), supply.Get(), alS1QRV, nullptr,
                                          rows.Receive()));
  ASSERT_TRUE(rows) << ErrorStringOf(*selection.Get());
  ASSERT_EQ(2, CountOf(*rows.Get())) << ErrorStringOf(*selection.Get());
  EXPECT_EQ(1, RowNumberOf(*RowOf(*rows.Get(), u"1").Get()));
  EXPECT_EQ(3, RowNumberOf(*RowOf(*rows.Get(), u"2").Get()));
  ExpectTorqueFigure(80.0, NumberOf(*RowOf(*rows.Get(), u"1").Get(), u"Mdn1"));
  ExpectTorqueFigure(100.0, NumberOf(*RowOf(*rows.Get(), u"2").Get(), u"Mdn1"));
}

TEST_F(S1QRVRowBuilderTest, ListOfTheKindRefusesAMissingOperatingSpeed) {
  // The operating speed 0 is one never given: the run ends with the check's error, not with a
  // division by zero for every candidate; the slowest speed given still has its rows.
  struct SCase {
    int16_t speed;
    HRESULT result;
  };
  const SCase cases[] = {{0, static_cast<HRESULT>(0x800403EAu)}, {1, S_OK}};
  for (const SCase& testCase : cases) {
    SCOPED_TRACE(testCase.speed);
    CInterfacePtr<CAuswahlliste> selection = S1Combination(m_database, testCase.speed);
    CInterfacePtr<_Zeilen> rows;
    ASSERT_EQ(testCase.result,
              RunListOf(*selection.Get(), kTorqueMotor, kTorqueController, kTorqueSupply, alS1QRV, rows));
    if (testCase.result == S_OK) {
      ASSERT_TRUE(rows);
      EXPECT_LE(1, CountOf(*rows.Get()));
      EXPECT_EQ("", ErrorStringOf(*selection.Get()));
      continue;
    }
    CErrorInformation info;
    ASSERT_TRUE(GetErrorInfo(info));
    EXPECT_EQ("ErzeugeListe", info.source);
    EXPECT_EQ("Die Betriebsdrehzahl fehlt", info.description);
    EXPECT_FALSE(rows);
    EXPECT_EQ("", ErrorStringOf(*selection.Get()));
  }
}

TEST_F(S1QRVRowBuilderTest, WorkingPointsDoNotNeedTheOperatingSpeed) {
  // At 100 min-1 class 1's 10 s torque is its ceiling; the operating speed, given or not, takes
  // no part in a working point.
  for (int16_t operatingSpeed : {int16_t{300}, int16_t{0}}) {
    SCOPED_TRACE(operatingSpeed);
    CInterfacePtr<CAuswahlliste> selection = S1Combination(m_database, operatingSpeed);
    ASSERT_EQ(S_OK, selection->put_ZeilenNummer(1.0));
    CSafeArrayPtr table = WorkingPointsOf(*selection.Get(), u"100", alS1QRV);
    ASSERT_TRUE(table);
    ExpectTorqueFigure(kS1TenSeconds[0], ToDouble(TableCell(table.Get(), 1, 1).Get()));
  }
}

// ---- the servo list ----
//
// The controller formulas give set 1 17.5 A continuous and 25 A peak, set 2 20 A for both; the
// peak current is held to 2.6 x 10 A unless the acceleration time is "400".
class ServoQRVRowBuilderTest : public HSPQRVRowBuilderTest {
protected:
  CInterfacePtr<CAuswahlliste> ServoCombination(std::u16string_view acceleration) {
    CInterfacePtr<CAuswahlliste> selection = Combination(m_database);
    selection->SetzeStandardwerte(alServoQRV);
    CBstr time(acceleration);
    BSTR rawTime = time.Get();
    EXPECT_EQ(S_OK, selection->put_Beschleunigungszeit(&rawTime));
    return selection;
  }
  static CInterfacePtr<_Zeile> RowOfServoBuilder(CAuswahlliste& selection, CSafeArrayPtr& curve,
                                                 double zeile) {
    try {
      return CAuswahllisteTestAccess(selection).ErzeugeZeileServoQRV(curve, zeile);
    } catch (const CBasicError& error) {
      ADD_FAILURE() << error.Description();
      return CInterfacePtr<_Zeile>();
    }
  }
};

const std::vector<std::u16string> kServoSizingKeys = {
    u"KühlartMotor", u"t_M_max", u"Delta_T", u"Auswahllistentyp", u"Faktora",   u"Faktorb",
    u"M060",         u"UNetz",   u"nmaxtyp", u"dTvirt",           u"P_DC_U_act"};

TEST_F(ServoQRVRowBuilderTest, BothCurrentSets) {
  CInterfacePtr<CAuswahlliste> selection = ServoCombination(u"1,5");
  ASSERT_EQ(S_OK, selection->put_Mekasto(VARIANT_TRUE));
  struct SCase {
    double zeile;
    double mkb;
    double mmax;
    double nMmax;
    double ed;
    double tacc;
    double sb;
  };
  const SCase cases[] = {{1.0, 161.0740421646, 200.0, 200.0, 38.54329908811, 7.779988223247, 250.0},
                         {2.0, kTorqueMmaxF, kTorqueMmaxF, 250.0, 32.41291815272, 7.452206636718, 200.0}};
  for (const SCase& testCase : cases) {
    SCOPED_TRACE(testCase.zeile);
    CSafeArrayPtr curve;
    CInterfacePtr<_Zeile> row = RowOfServoBuilder(*selection.Get(), curve, testCase.zeile);
    ASSERT_TRUE(row);
    std::vector<std::u16string> keys = {
        u"M0",         u"stern1", u"Mmax",   u"nMmax",   u"Mnmax",      u"nmax", u"MKB",
        u"ED",         u"tacc",   u"J",      u"PDC",     u"PRS",        u"n0",   u"Md0",
        u"Mkb0",       u"tMmax",  u"Motor",  u"Kühlart", u"Regelgerät", u"PWM",  u"SB",
        u"Versorgung", u"Netz",   u"Zusatz", u"Status",  u"Begrenzung"};
    keys.insert(keys.end(), kServoSizingKeys.begin(), kServoSizingKeys.end());
    ExpectKeysInOrder(*row.Get(), keys);
    ExpectColumns(*row.Get(),
                  std::vector<SNumberColumn>{
                      {u"M0", "", "M0", "Nm", 100.0, 1},
                      {u"Mmax", "", "Mmax", "Nm", testCase.mmax, 1},
                      {u"nMmax", "", "nMmax", "min-1", testCase.nMmax, 0},
                      {u"Mnmax", "", "Mnmax", "Nm", kTorqueMmaxF, 1},
                      {u"nmax", "", "nmax", "min-1", 250.0, 1},
                      {u"MKB", "", "MKB", "Nm", testCase.mkb, 1},
                      {u"ED", "", "ED", "%", testCase.ed, 0},
                      {u"tacc", "", "tacc", "ms", testCase.tacc, 0},
                      {u"n0", "", "n0", "min-1", kS1N0, 0},
                      {u"Md0", "", "Md0", "Nm", 100.0, 1},
                      {u"Mkb0", "", "Mkb0", "Nm", kS1Mkb0, 1},
                      {u"SB", "", "SB", "%", testCase.sb, 0},
                      {u"M060", "Mekasto", "M060", "Nm", 100.0, 2},
                      {u"P_DC_U_act", "Mekasto", "P_DC_U_act", "", 120.0, 2},
                  },
                  1e-9);
    if (testCase.zeile == 1.0) {
      ExpectTorqueFigure(0.8104502617801, NumberOf(*row.Get(), u"PDC"));
      ExpectTorqueFigure(3.678472874065, NumberOf(*row.Get(), u"PRS"));
    }
    ExpectColumns(*row.Get(), std::vector<STextColumn>{
                                  {u"stern1", "", "Begrenzung", "", " ", 0},
                                  {u"J", "", "J", "kgm2", "0.05", 7},
                                  {u"tMmax", "", "tMmax", "", "3000", 0},
                                  {u"Motor", "", "Motor", "(f_amb:100%)", "QRV150B-0500-0", 0},
                                  {u"Netz", "", "Netz", "", "3xAC400V (0%)", 0},
                                  {u"Status", "Status", "Status", "", "OK", 0},
                                  {u"Begrenzung", "Mekasto", "Begrenzung", "", "nein", 0},
                                  {u"Delta_T", "Mekasto", "Delta_T", "", "60", 0},
                                  {u"Auswahllistentyp", "Mekasto", "Auswahllistentyp", "", "Servo", 0},
                                  {u"UNetz", "Mekasto", "U_Netz", "", "3 x 400", 0},
                                  {u"nmaxtyp", "Mekasto", "Nmaxtyp", "", "1000", 0},
                                  {u"dTvirt", "Mekasto", "dT_virt", "", "10", 0},
                              });
    ExpectIntegerColumns(
        *row.Get(), {{u"Kühlart", 0}, {u"PWM", 4}, {u"t_M_max", 3000}, {u"Faktora", 0}, {u"Faktorb", 0}});
    EXPECT_EQ(5, DigitsOf(*row.Get(), u"Faktora"));
    ASSERT_TRUE(curve);
    EXPECT_EQ(kQRVServoColumns - 1, TableBound(curve.Get(), 2));
  }
}

TEST_F(ServoQRVRowBuilderTest, ShortAccelerationAndRowsWithoutASet) {
  // "400" leaves the peak current of set 1 at the formula's 25 A, which 2.6 x 10 A also allows;
  // it shows in the two acceleration-time columns.
  CInterfacePtr<CAuswahlliste> selection = ServoCombination(u"400");
  ASSERT_EQ(S_OK, selection->put_Mekasto(VARIANT_TRUE));
  CSafeArrayPtr curve;
  CInterfacePtr<_Zeile> row = RowOfServoBuilder(*selection.Get(), curve, 1.0);
  ASSERT_TRUE(row);
  EXPECT_EQ("400", TextOf(*row.Get(), u"tMmax"));
  ExpectIntegerColumns(*row.Get(), {{u"t_M_max", 400}});
  ExpectTorqueFigure(250.0, NumberOf(*row.Get(), u"SB"));

  // Row 3: the sizing program's columns alone, or none without them; the curve comes back.
  CInterfacePtr<_Zeile> third = RowOfServoBuilder(*selection.Get(), curve, 3.0);
  ASSERT_TRUE(third);
  ExpectKeysInOrder(*third.Get(), kServoSizingKeys);
  ASSERT_EQ(S_OK, selection->put_Mekasto(VARIANT_FALSE));
  CSafeArrayPtr bare;
  third = RowOfServoBuilder(*selection.Get(), bare, 3.0);
  ASSERT_TRUE(third);
  ExpectKeysInOrder(*third.Get(), {});
  EXPECT_TRUE(bare);
}

TEST_F(ServoQRVRowBuilderTest, WorkingPointsOfASet) {
  CInterfacePtr<CAuswahlliste> selection = ServoCombination(u"1,5");
  CAuswahllisteTestAccess access(*selection.Get());
  access.SetArbeitspunktmodus(true);
  access.SetArbeitspunktdrehzahl(100.0);
  CSafeArrayPtr curve;
  EXPECT_FALSE(RowOfServoBuilder(*selection.Get(), curve, 1.0));
  EXPECT_EQ(u"119.897784671579;100;10.9090909090909", access.Arbeitspunktwerte());
  ASSERT_TRUE(curve);
  ExpectTorqueFigure(100.01, DoubleTableCell(curve.Get(), 0, kQRVServoSpeed));
  access.SetArbeitspunktwerte(u"old");
  EXPECT_FALSE(RowOfServoBuilder(*selection.Get(), curve, 5.0));
  EXPECT_EQ(u"old", access.Arbeitspunktwerte());
}

TEST_F(ServoQRVRowBuilderTest, ListOfTheKindHoldsBothSets) {
  CInterfacePtr<CAuswahlliste> selection = ServoCombination(u"1,5");
  CBstr motor(kTorqueMotor), controller(kTorqueController), supply(kTorqueSupply);
  CInterfacePtr<_Zeilen> rows;
  ASSERT_EQ(S_OK, selection->ErzeugeListe(motor.Get(), controller.Get(), supply.Get(), alServoQRV, nullptr,
                                          rows.Receive()));
  ASSERT_TRUE(rows) << ErrorStringOf(*selection.Get());
  ASSERT_EQ(2, CountOf(*rows.Get())) << ErrorStringOf(*selection.Get());
  ExpectTorqueFigure(250.0, NumberOf(*RowOf(*rows.Get(), u"1").Get(), u"SB"));
  ExpectTorqueFigure(200.0, NumberOf(*RowOf(*rows.Get(), u"2").Get(), u"SB"));
  EXPECT_EQ(2, RowNumberOf(*RowOf(*rows.Get(), u"2").Get()));
}

TEST_F(ServoQRVRowBuilderTest, WorkingPointQueryOfTheS1AndServoLists) {
  // Row 1 of both lists at 300 min-1: the standstill values of class 1 and set 1; the S1 list's
  // 10 s torque at 300.01 min-1 is class 1's 151.29 Nm.
  for (Listenarten kind : {alS1QRV, alServoQRV}) {
    SCOPED_TRACE(kind);
    CInterfacePtr<CAuswahlliste> selection = ServoCombination(u"1,5");
    ASSERT_EQ(S_OK, selection->put_ZeilenNummer(1.0));
    ASSERT_EQ(S_OK, selection->put_Betriebsdrehzahl(300));
    CSafeArrayPtr table = WorkingPointsOf(*selection.Get(), u"300", kind);
    ASSERT_TRUE(table);
    if (kind == alS1QRV) ExpectTorqueFigure(kS1TenSeconds[0], ToDouble(TableCell(table.Get(), 1, 1).Get()));
    EXPECT_EQ("119.897784671579", ToText(TableCell(table.Get(), 1, 5).Get()));
    EXPECT_EQ("100", ToText(TableCell(table.Get(), 1, 6).Get()));
    EXPECT_EQ("10.9090909090909", ToText(TableCell(table.Get(), 1, 7).Get()));
  }
}

TEST_F(ServoQRVRowBuilderTest, FailureKeepsTheCurveAndReturnsNoRow) {
  // A pole-pair count of 0 divides the standstill speed by zero, in the list as in the
  // working-point mode.
  CTechDatabaseCopy database(TorqueMotorItem(2, "0").c_str());
  for (bool workingPoint : {false, true}) {
    SCOPED_TRACE(workingPoint);
    CInterfacePtr<CAuswahlliste> selection = Combination(database);
    selection->SetzeStandardwerte(alServoQRV);
    CAuswahllisteTestAccess access(*selection.Get());
    access.SetArbeitspunktmodus(workingPoint);
    CSweepTable kept(1, 1);
    kept.Put(0, 0, 42.0);
    CSafeArrayPtr curve = kept.ToArray();
    try {
      static_cast<void>(access.ErzeugeZeileServoQRV(curve, 1.0));
      ADD_FAILURE() << "no failure";
    } catch (const CBasicError& error) {
      EXPECT_EQ(kErrorRowBuilder, error.Number());
      EXPECT_EQ("ActiveList", error.Source());
      EXPECT_EQ("DQC020-1-NN: Division by zero", error.Description());
    }
    EXPECT_EQ(42.0, DoubleTableCell(curve.Get(), 0, 0));
  }
}

}  // namespace
