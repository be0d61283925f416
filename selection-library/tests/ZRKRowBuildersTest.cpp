// ZRKRowBuildersTest.cpp - the corner-curve sweeps and the main, S1 and servo row builders of
// the further synchronous family, which no list kind calls, checked against one combination
// worked out by hand.
//
// The combination: motor ZRK080B (20 Nm at 10 A and 3000 min-1, 50 Nm at 30 A, so 2 Nm/A up to
// 10 A and 1.5 Nm/A above; Fak_KB 2; 120 V per 1000 min-1, 4 pole pairs, L = 2.5 + 0.5 = 3 mH;
// 6000 min-1 at most, eta 0.92, 0.8 ohm, J 0.003 kgm2), controller DQC020 at 4 kHz (30 A peak,
// 20 A and 15 A continuous, 40 A short-time, 12 A at standstill, 2 Hz; class 2.0 with 8, 16 and
// 12.8 A) and the supply FVS540 at 540 V (120 kW continuous, 180 kW for 3 s, 200 kW for 0.3 s),
// fUmgeb and fUmgeb_Regler 100 %. Controller currents are peak values: each is divided by
// sqrt(2). The voltage-limit speed at 540 V and 10 A is (540 / sqrt 2) / sqrt(0.12² +
// (4 x 6.283 x 10 x 3 / 60000)²) = 3164.676565501 min-1, which the model scales to the rated
// 3000 min-1; at 20 A it gives 2952.349911939, at 30 / sqrt 2 A 2944.626849954 min-1.
#include "selection-library/interface/Auswahlliste.h"

#include "selection-library/builders/internal/SweepTable.h"
#include "selection-library/builders/torque-linear/internal/ZRKSweeps.h"
#include "selection-library/formulas/Funktionen.h"
#include "selection-library/interface/ResultCollections.h"
#include "selection-library/runtime-kit/BasicRuntime.h"
#include "selection-library/runtime-kit/DoubleTable.h"
#include "selection-library/tests/AuswahllisteTestAccess.h"
#include "selection-library/tests/ResultRowTestAccess.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <string>
#include <vector>

namespace {

constexpr const char16_t* kZrkMotor = u"ZRK080B-3000-0";
constexpr const char16_t* kZrkController = u"DQC020-1-NN";
constexpr const char16_t* kZrkSupply = u"FVS540-1";

// The tolerance is relative, one part in 10^9, with 1e-12 on top so that an expected 0 still
// leaves room for rounding. An expected 3000 min-1 may be off by about 3e-6, so a changed constant
// or an added rounding step in the model shows up.
void ExpectZrkFigure(double expected, double actual) {
  EXPECT_NEAR(expected, actual, std::abs(expected) * 1e-9 + 1e-12);
}

// A motor item of ZRK080B set to another text on the database copy.
std::string ZrkMotorItem(int lfdnr, const char* value) {
  // The text goes between the quotes unescaped, so it must hold no apostrophe. The key is compared
  // with =, where underscores are plain characters and not the wildcards they would be under LIKE:
  // the row must carry exactly this key.
  return std::string("UPDATE TECHNISCHEDATEN SET WERT = '") + value +
         "' WHERE TYPENSCHLUESSEL = 'ZRK080B-____-_' AND TDID = 43 AND LFDNR = " + std::to_string(lfdnr) +
         ";";
}
constexpr int kZrkSpeedLimitItem = 840;      // "n_max"
constexpr int kZrkMaximumCurrentItem = 833;  // "I_max"

// A table of one cell, to see that a failing builder leaves the curve argument as it was.
CSafeArrayPtr ZrkEarlierCurve() { return CSweepTable(1, 1).ToArray(); }

int32_t ZrkColumnCount(_Zeile& row) {
  CInterfacePtr<_Werte> werte;
  EXPECT_EQ(S_OK, row.get_Werte(werte.Receive()));
  // Starts at -1, which no real count can be, so a get_Count that writes nothing cannot pass for a
  // row without columns.
  int32_t count = -1;
  EXPECT_EQ(S_OK, werte->get_Count(&count));
  return count;
}

// gtest builds a new fixture object for each test, so settings and database changes do not carry
// over from one test to the next. Within one test the selection keeps its state, and several tests
// rely on that.
class ZRKRowBuildersTest : public ::testing::Test {
protected:
  // Builds the selection of the worked combination on the given database copy. The tests declare
  // the copy before the selection, so it outlives it. A setter that fails is reported but does not
  // stop the set-up, so the figures checked later may fail as a consequence.
  CInterfacePtr<CAuswahlliste> Combination(const CTechDatabaseCopy& database) {
    CInterfacePtr<CAuswahlliste> selection = database.OpenSelection();
    // The defaults go in first, so the settings below have the last word. fUmgeb_Regler is not put
    // here; the test that needs another value puts it after this call, as others do with the
    // speed, the acceleration time or a different controller.
    selection->SetzeStandardwerte(alHSPQRV);
    EXPECT_EQ(S_OK, selection->put_PWMFrequenz(4));
    EXPECT_EQ(S_OK, selection->put_SpannungsToleranz(0.0));
    EXPECT_EQ(S_OK, selection->put_fUmgeb(100.0));
    EXPECT_EQ(S_OK, PutCodeProperty(&CAuswahlliste::put_motor, *selection.Get(), kZrkMotor));
    EXPECT_EQ(S_OK, PutCodeProperty(&CAuswahlliste::put_Regler, *selection.Get(), kZrkController));
    EXPECT_EQ(S_OK, PutCodeProperty(&CAuswahlliste::put_Versorgung, *selection.Get(), kZrkSupply));
    return selection;
  }
  // The builder's error, or a failure when it returned.
  static CBasicError ErrorOf(const std::function<void()>& call) {
    // Catches CBasicError alone. An exception of another type passes through to gtest, which
    // reports it as a failure of the test.
    try {
      call();
    } catch (const CBasicError& error) {
      return error;
    }
    // ADD_FAILURE lets the function go on to its return; a fatal assertion could not be used in a
    // function that returns a value. The error number 0 handed back then also fails the caller's
    // comparison with the expected number.
    ADD_FAILURE() << "the builder did not fail";
    return CBasicError(0, "", "");
  }

  // Members are built in the order of declaration and destroyed in reverse, so the decimal point
  // is in force before the database copy is made and until after it is gone. Keep this member
  // first.
  CDecimalSeparatorScope m_separator{'.'};
  CTechDatabaseCopy m_database;
};

// ---- the sweeps ----

// Corner curves whose three limits each win somewhere in the range.
SZRKMainSweep ZrkMainSweep() {
  // A torque M holds up to its corner speed n and falls as n x M / speed beyond it, unless the
  // power P allows less. P_G2 caps both the continuous and the short-time torque: 15 Nm hold up to
  // 9550 / 15 = 637 min-1, 25 Nm up to 9550 / 25 = 382 min-1. For the maximum torque the corner
  // curve, 800 x 35 = 28000 / speed, stays just below the 3 kW line, 28650 / speed.
  SZRKMainSweep sweep;
  sweep.n_E1 = 2000.0;
  sweep.M_E1 = 20.0;
  sweep.n_G2 = 1000.0;
  sweep.M_G2 = 15.0;
  sweep.P_G2 = 1.0;
  sweep.n_E4 = 2500.0;
  sweep.M_E4 = 30.0;
  sweep.n_G5 = 500.0;
  sweep.M_G5 = 25.0;
  sweep.n_E7 = 1500.0;
  sweep.M_E7 = 40.0;
  sweep.n_G8 = 800.0;
  sweep.M_G8 = 35.0;
  sweep.P_G8 = 3.0;
  return sweep;
}

TEST_F(ZRKRowBuildersTest, MainSweepRunsTheSpeedLimitInTwoHundredSteps) {
  // Lowering the motor's limit from 6000 to 3000 min-1 makes the step 3000 / 200 = 15 min-1, which
  // puts points 20, 80 and 200 on the speeds worked out below.
  CTechDatabaseCopy database(ZrkMotorItem(kZrkSpeedLimitItem, "3000").c_str());
  CInterfacePtr<CAuswahlliste> selection = Combination(database);
  // The last argument 0 asks for the whole range; a speed there asks for a single point, as the
  // next test shows.
  const CSafeArrayPtr table = CZRKSweeps::KennlinieHSPZRK(*selection.Get(), ZrkMainSweep(), 0);
  // Bounds are upper bounds counted from 0, so 200 means 201 points and 10 means 11 columns, the
  // speed being column 0. The loop below therefore includes point 200.
  ASSERT_EQ(200, TableBound(table.Get(), 1));
  ASSERT_EQ(10, TableBound(table.Get(), 2));
  for (int32_t point = 0; point <= 200; ++point) {
    SCOPED_TRACE(point);
    // The 0.01 added to every speed keeps point 0 off standstill, where a division by the speed
    // would have no result.
    ExpectZrkFigure(15.0 * point + 0.01, DoubleTableCell(table.Get(), point, kZRKMainSpeed));
  }
  // Columns 1 to 10 at 300.01 min-1 (every curve constant), 1200.01 min-1 (the continuous and
  // short-time torques held to 1 kW, the maximum torque on its corner curve) and 3000.01 min-1.
  struct SCase {
    int32_t point;
    std::vector<double> columns;
  };
  // Point 80 traced: the speed is 15 x 80 + 0.01 = 1200.01 min-1. Column 2 is 9550 / 1200.01 =
  // 7.958 Nm, since 1 kW allows less than the corner curve's 12.5 Nm. Column 8 is 28000 / 1200.01
  // = 23.333 Nm and column 9 its power, 2.932 kW. Column 10 is the power of the unlimited torque
  // in column 1, 20 x 1200.01 / 9550 = 2.513 kW.
  const SCase cases[] = {
      {20,
       {20, 15, 0.4712198952879581, 30, 25, 0.7853664921465968, 40, 35, 1.0995130890052356,
        0.6282931937172774}},
      {80,
       {20, 7.958267014441546, 1.0, 30, 7.958267014441546, 1.0, 40, 23.333138890509247, 2.931937172774869,
        2.5131099476439793}},
      {200,
       {13.333288889037036, 3.1833227222575924, 1.0, 24.99991666694444, 3.1833227222575924, 1.0,
        19.999933333555553, 9.333302222325925, 2.931937172774869, 4.18848167539267}},
  };
  for (const SCase& c : cases) {
    // The expected figures leave out the speed, so element 0 of the vector belongs to column 1;
    // hence the shift by one.
    for (size_t column = 1; column <= c.columns.size(); ++column) {
      SCOPED_TRACE(std::to_string(c.point) + "/" + std::to_string(column));
      ExpectZrkFigure(c.columns[column - 1],
                      DoubleTableCell(table.Get(), c.point, static_cast<int32_t>(column)));
    }
  }
}

TEST_F(ZRKRowBuildersTest, SweepOfOneSpeedOrWorkingPoint) {
  CInterfacePtr<CAuswahlliste> selection = Combination(m_database);
  CAuswahllisteTestAccess access(*selection.Get());
  {
    SCOPED_TRACE("speed 1200: one point");
    const CSafeArrayPtr table = CZRKSweeps::KennlinieHSPZRK(*selection.Get(), ZrkMainSweep(), 1200);
    ExpectZrkFigure(1200.01, DoubleTableCell(table.Get(), 0, kZRKMainSpeed));
    // The same 2.932 kW as at point 80 of the full sweep: a single speed goes through the same
    // limits, and merely the number of points differs.
    ExpectZrkFigure(2.931937172774869, DoubleTableCell(table.Get(), 0, kZRKMainMaxPower));
    // The table keeps its full size for a single point, so whoever reads it must take the rows of
    // zeros after point 0 as unused and not as values at standstill.
    for (int32_t point = 1; point <= 200; ++point) EXPECT_EQ(0.0, DoubleTableCell(table.Get(), point, 0));
  }
  // The mode stays on for both blocks that follow. They pass the speed 0, yet get one point at the
  // working point's speed instead of the whole range.
  access.SetArbeitspunktmodus(true);
  {
    SCOPED_TRACE("a working point above the speed limit 6000: its speed alone");
    access.SetArbeitspunktdrehzahl(6500.0);
    const CSafeArrayPtr table = CZRKSweeps::KennlinieHSPZRK(*selection.Get(), ZrkMainSweep(), 0);
    // The speed appears here without the added 0.01, hence the exact comparison; the torque and
    // power columns are not filled above the limit.
    EXPECT_EQ(6500.0, DoubleTableCell(table.Get(), 0, kZRKMainSpeed));
    for (int32_t column = 1; column < kZRKMainColumns; ++column)
      EXPECT_EQ(0.0, DoubleTableCell(table.Get(), 0, column));
  }
  {
    // A working point at standstill has the step 0; its one point is computed all the same.
    SCOPED_TRACE("a working point at standstill");
    access.SetArbeitspunktdrehzahl(0.0);
    SZRKS1Sweep sweep;
    // The losses are scaled by torque / M_VBezug, so 1 keeps that divisor off zero.
    sweep.M_VBezug = 1.0;
    const CSafeArrayPtr table = CZRKSweeps::KennlinieS1ZRK(*selection.Get(), sweep, 0);
    EXPECT_EQ(0.01, DoubleTableCell(table.Get(), 0, kZRKS1Speed));
    EXPECT_EQ(0.0, DoubleTableCell(table.Get(), 1, kZRKS1Speed));
  }
}

TEST_F(ZRKRowBuildersTest, FullSweepWithoutSpeedRangeRunsPastItsLastPoint) {
  // A speed limit of 0 makes the step of the whole range 0. The speed then never gets past its end
  // and the point number runs on until it leaves the table, which surfaces as the subscript error.
  // The working point at standstill in the test above also has the step 0 but ends after its one
  // point.
  CTechDatabaseCopy database(ZrkMotorItem(kZrkSpeedLimitItem, "0").c_str());
  CInterfacePtr<CAuswahlliste> selection = Combination(database);
  const CBasicError error = ErrorOf(
      [&] { static_cast<void>(CZRKSweeps::KennlinieServoZRK(*selection.Get(), SZRKServoSweep{}, 0)); });
  EXPECT_EQ(kErrorSubscriptOutOfRange, error.Number());
}

TEST_F(ZRKRowBuildersTest, S1TorqueFallsBelowZeroWhenTheLossesExceedThePower) {
  CInterfacePtr<CAuswahlliste> selection = Combination(m_database);
  SZRKS1Sweep sweep;
  // Both corner speeds lie far above the 600 min-1 of the sweep, so 20 and 10 Nm are constant
  // there and the power less the losses alone decides the result.
  sweep.n_E1 = 5000.0;
  sweep.M_E1 = 20.0;
  sweep.n_G2 = 5000.0;
  sweep.M_G2 = 10.0;
  sweep.P_G = 1.0;
  sweep.M_VBezug = 5.0;
  sweep.P_Verlust = 2.0;  // 10 / 5 x 2 kW of losses against 1 kW
  const CSafeArrayPtr table = CZRKSweeps::KennlinieS1ZRK(*selection.Get(), sweep, 600);
  // The losses are 4 kW, which leaves 1 - 4 = -3 kW; -3 x 9550 / 600.01 = -47.749 Nm. The sweep
  // does not cut this off at zero, so callers can meet negative torques, and the power column
  // follows with the same -3 kW.
  ExpectZrkFigure(-47.74920417993034, DoubleTableCell(table.Get(), 0, kZRKS1Torque));
  ExpectZrkFigure(-47.74920417993034 * 600.01 / 9550.0, DoubleTableCell(table.Get(), 0, kZRKS1Power));
}

TEST_F(ZRKRowBuildersTest, ServoSweepFillsTheLimitedColumnsOnlyForASet) {
  CInterfacePtr<CAuswahlliste> selection = Combination(m_database);
  SZRKServoSweep sweep;
  // At the 1200.01 min-1 checked below, n_E1 and n_G2 have been passed while the other corner
  // speeds still lie ahead, so the maximum torques are on their falling branch and the others are
  // constant. The powers of 200 and 120 kW are far too high to limit anything: 120 kW would allow
  // about 955 Nm.
  sweep.n_E1 = 1000.0;
  sweep.M_E1 = 50.0;
  sweep.n_E3 = 2000.0;
  sweep.M_E3 = 40.0;
  sweep.n_E5 = 3000.0;
  sweep.M_E5 = 20.0;
  sweep.n_G2 = 800.0;
  sweep.P_G2 = 200.0;
  sweep.M_G2a = 45.0;
  sweep.M_G2b = 30.0;
  sweep.n_G4 = 1500.0;
  sweep.M_G4a = 15.0;
  sweep.M_G4b = 10.0;
  sweep.P_G4 = 120.0;
  sweep.n_G6 = 2500.0;
  struct SCase {
    double satz;
    double maximum;  // at 1200.01 min-1: 800 x M_G2 / 1200.01
    double continuous;
  };
  // The set number is matched exactly, neither rounded nor clamped: 1.5 and 3 select as little as
  // 0 does. Set 1 gives 36000 / 1200.01 = 29.9998 Nm, set 2 gives 24000 / 1200.01 = 19.9998 Nm.
  const SCase cases[] = {{1.0, 800.0 * 45.0 / 1200.01, 15.0},
                         {2.0, 800.0 * 30.0 / 1200.01, 10.0},
                         {0.0, 0.0, 0.0},
                         {3.0, 0.0, 0.0},
                         {1.5, 0.0, 0.0}};
  for (const SCase& c : cases) {
    SCOPED_TRACE(c.satz);
    sweep.Satz = c.satz;
    const CSafeArrayPtr table = CZRKSweeps::KennlinieServoZRK(*selection.Get(), sweep, 1200);
    // The three raw columns hold the motor's own curves and come out the same for each selector,
    // even where the limited columns stay at zero.
    ExpectZrkFigure(1000.0 * 50.0 / 1200.01, DoubleTableCell(table.Get(), 0, kZRKServoRawMaxTorque));
    EXPECT_EQ(40.0, DoubleTableCell(table.Get(), 0, kZRKServoRawShortTimeTorque));
    EXPECT_EQ(20.0, DoubleTableCell(table.Get(), 0, kZRKServoRawRatedTorque));
    ExpectZrkFigure(c.maximum, DoubleTableCell(table.Get(), 0, kZRKServoMaxTorque));
    ExpectZrkFigure(c.continuous, DoubleTableCell(table.Get(), 0, kZRKServoShortTimeTorque));
    ExpectZrkFigure(c.continuous, DoubleTableCell(table.Get(), 0, kZRKServoContinuousTorque));
  }
}

// ---- the main row ----

TEST_F(ZRKRowBuildersTest, MainRowOfTheWorkedCombination) {
  CInterfacePtr<CAuswahlliste> selection = Combination(m_database);
  CSafeArrayPtr curve;
  CInterfacePtr<_Zeile> row = CAuswahllisteTestAccess(*selection.Get()).ErzeugeZeileHSPZRK(curve);
  // Fatal on purpose, since the checks below dereference the row.
  ASSERT_TRUE(row);
  // No additional component: no "Zusatz" column.
  ExpectKeysInOrder(
      *row.Get(),
      {u"Motor",  u"Kühlart",    u"Pd",   u"Md",   u"Nnenn",      u"NmxPd",  u"Pkb",   u"Mkb",     u"NPkb",
       u"NmxPkb", u"ED",         u"Pmax", u"Mmax", u"NMmax",      u"NmxPmx", u"Nmax",  u"PmxNmax", u"PDC",
       u"J",      u"Regelgerät", u"PWM",  u"SB",   u"Versorgung", u"Netz",   u"Status"});
  // Md at 10 A, Mkb at min(40 / sqrt 2, 2 x 10) = 20 A, Mmax at 30 / sqrt 2 A; the rated point's
  // losses 20 x 3000 / 9550 x 0.08 / 0.92 kW come on top of Pd.
  ExpectColumns(*row.Get(),
                std::vector<SNumberColumn>{
                    {u"Pd", "Dauerbetriebsdaten", "Pd", "kW", 6.282722513089, 1},
                    {u"Md", "Dauerbetriebsdaten", "Md", "Nm", 20.0, 1},
                    {u"Nnenn", "Dauerbetriebsdaten", "Nnenn", "min-1", 3000.0, 0},
                    {u"NmxPd", "Dauerbetriebsdaten", "NmxPd", "min-1", 6000.0, 0},
                    {u"Pkb", "Kurzzeitbetriebsdaten", "Pkb", "kW", 10.82013056732, 1},
                    {u"Mkb", "Kurzzeitbetriebsdaten", "Mkb", "Nm", 35.0, 1},
                    {u"NPkb", "Kurzzeitbetriebsdaten", "NPkb", "min-1", 2952.349911939, 0},
                    {u"NmxPkb", "Kurzzeitbetriebsdaten", "NmxPkb", "min-1", 6000.0, 0},
                    {u"ED", "Kurzzeitbetriebsdaten", "ED", "%", 32.65306122449, 0},
                    {u"Pmax", "Maximaldaten", "Pmax", "kW", 11.35294103296, 1},
                    {u"Mmax", "Maximaldaten", "Mmax", "Nm", 36.81980515339, 1},
                    {u"NMmax", "Maximaldaten", "NMmax", "min-1", 2944.626849954, 0},
                    {u"NmxPmx", "Maximaldaten", "NmxPmx", "min-1", 6000.0, 0},
                    {u"Nmax", "Nmax", "Nmax", "min-1", 6000.0, 0},
                    {u"PmxNmax", "", "PmxNmax", "kW", 11.35294103296, 1},
                    {u"PDC", "PDC", "PDC", "kW", 6.82904620988, 1},
                    {u"SB", "Regelgerät", "SB", "%", 175.0, 0},
                },
                1e-9);
  // ED is the squared ratio of the torques, (20 / 35)² = 32.65 %, and SB agrees with 35 / 20 = 175
  // %. Pmax is 36.82 x 2944.63 / 9550 = 11.353 kW; PmxNmax has the same value because the corner
  // curve keeps the power constant up to 6000 min-1.
  ExpectColumns(*row.Get(), std::vector<STextColumn>{
                                {u"Motor", "Motortyp", "Motor", "(f_amb:100%)", "ZRK080B-3000-0", 0},
                                {u"J", "Mekasto", "J", "kgm2", "0.003", 7},
                                {u"Regelgerät", "Regelgerät", "Regelgeraet", "", "DQC020-1-NN", 0},
                                {u"Versorgung", "Versorgung", "Versorgung", "", "FVS540-1", 0},
                                {u"Netz", "Versorgung", "Netz", "V", "3xAC400V (0%)", 0},
                                {u"Status", "Status", "Status", "", "OK", 0},
                            });
  // Checks the type and not the value: the cooling kind must arrive as a 32-bit integer variant.
  EXPECT_EQ(VT_I4, ValueOf(*row.Get(), u"Kühlart").Type());
  ExpectIntegerColumns(*row.Get(), {{u"PWM", 4}});
  // The curve of the whole range: 6000 min-1 in steps of 30.
  ASSERT_EQ(200, TableBound(curve.Get(), 1));
  ASSERT_EQ(10, TableBound(curve.Get(), 2));
  ExpectZrkFigure(6000.01, DoubleTableCell(curve.Get(), 200, kZRKMainSpeed));
  // Up to the rated speed the continuous torque is Md.
  ExpectZrkFigure(20.0, DoubleTableCell(curve.Get(), 99, kZRKMainContinuousTorque));
}

TEST_F(ZRKRowBuildersTest, MainRowShowsAnAdditionalComponent) {
  CInterfacePtr<CAuswahlliste> selection = Combination(m_database);
  ASSERT_EQ(S_OK, PutCodeProperty(&CAuswahlliste::put_Zusatzkomponente, *selection.Get(), u"DRK01-012"));
  CSafeArrayPtr curve;
  CInterfacePtr<_Zeile> row = CAuswahllisteTestAccess(*selection.Get()).ErzeugeZeileHSPZRK(curve);
  ASSERT_TRUE(row);
  // The 25 columns of the row without a component, plus "Zusatz".
  EXPECT_EQ(26, ZrkColumnCount(*row.Get()));
  EXPECT_EQ("DRK01-012", TextOf(*row.Get(), u"Zusatz"));
  EXPECT_EQ("Zusatz", ElementNameOf(*row.Get(), u"Zusatz"));
}

TEST_F(ZRKRowBuildersTest, MainRowOfAForeignController) {
  // The foreign controller FRX010 has DQC060's 4 kHz currents (150 A peak, 100 A short-time,
  // 60 A continuous), none of which limits the motor.
  CInterfacePtr<CAuswahlliste> selection = Combination(m_database);
  ASSERT_EQ(S_OK, PutCodeProperty(&CAuswahlliste::put_Regler, *selection.Get(), u"FRX010-1"));
  CSafeArrayPtr curve;
  CInterfacePtr<_Zeile> row = CAuswahllisteTestAccess(*selection.Get()).ErzeugeZeileHSPZRK(curve);
  ASSERT_TRUE(row);
  // The peak current 150 / sqrt 2 = 106 A exceeds the motor's 30 A, which gives the full 50 Nm.
  // The short-time 100 / sqrt 2 = 70.7 A exceeds 2 x 10 A, so Mkb stays at 20 + 1.5 x 10 = 35 Nm.
  ExpectZrkFigure(50.0, NumberOf(*row.Get(), u"Mmax"));
  ExpectZrkFigure(35.0, NumberOf(*row.Get(), u"Mkb"));
  // A foreign controller changes how the row is filled: the clock frequency becomes a placeholder
  // text although 4 kHz is set, and "Netz" shows the 540 V of the supply under an element name of
  // its own.
  ExpectColumns(*row.Get(), std::vector<STextColumn>{
                                {u"PWM", "Regelgerät", "PWM", "kHz", "---", 0},
                                {u"Netz", "Netz", "Fremd_Netz", "V", "540", 0},
                            });
}

// ---- the S1 row ----

TEST_F(ZRKRowBuildersTest, S1RowOfEachOverloadClass) {
  CInterfacePtr<CAuswahlliste> selection = Combination(m_database);
  // The operating speed enters the power: Pdn1 = Mdn1 x 2000 / 9550.
  ASSERT_EQ(S_OK, selection->put_Betriebsdrehzahl(2000));
  // Class 1: 8, 16 and 12.8 A; class 2: 9, 13.5 and 10.8 A; class 3 the continuous 20 A in all
  // three roles, the 60 s current held to 1.2 x 10 A. Any other class has no controller current.
  struct SCase {
    int16_t klasse;
    double mdn1;
    double mkz10;
    double mkz60;
    double pdn1;
    double pdc;
    double sb;
  };
  // Class 1 traced: 8 / sqrt 2 = 5.657 A at 2 Nm/A gives 11.314 Nm; 16 / sqrt 2 = 11.314 A lies
  // above the rated 10 A and gives 20 + 1.5 x 1.314 = 21.971 Nm. In class 3 the continuous 14.14 A
  // is held to the rated 10 A, hence 20 Nm. SB is the 10 s current over the rated current but at
  // least 100 %: class 2 has 13.5 / sqrt 2 = 9.55 A and so shows 100.
  const SCase cases[] = {
      {1, 11.31370849898, 21.97056274848, 18.10193359838, 2.369363036437, 2.678410389015, 113.137084990},
      {2, 12.727922061357855, 19.09188309203678, 15.273506473629427, 2.665533415991174, 3.0132116876421966,
       100.0},
      {3, 20.0, 26.213203435596423, 23.0, 4.18848167539267, 4.734805372183018, 141.42135623730948},
      {0, 0.0, 0.0, 0.0, 0.0, 0.0, 100.0},
      {4, 0.0, 0.0, 0.0, 0.0, 0.0, 100.0},
  };
  for (const SCase& c : cases) {
    SCOPED_TRACE(c.klasse);
    CSafeArrayPtr curve;
    CInterfacePtr<_Zeile> row = CAuswahllisteTestAccess(*selection.Get()).ErzeugeZeileS1ZRK(curve, c.klasse);
    // A class without controller currents still yields a complete row with the status "OK". Its
    // torques from Mdn1 to the 60 s value are 0, while Md0 and Mkb0 keep their values because they
    // come from the standstill current.
    ASSERT_TRUE(row);
    ExpectKeysInOrder(*row.Get(), {u"n1", u"Pd", u"MdN1", u"Mkz(10s)", u"Mkz(60s)", u"PDC", u"n0", u"Md0",
                                   u"Mkb0", u"Motor", u"J", u"Kühlung", u"Regelgerät", u"PWM", u"SB",
                                   u"Versorgung", u"Netz", u"Status"});
    ExpectColumns(*row.Get(),
                  std::vector<SNumberColumn>{
                      {u"Pd", "S1-Auswahldaten", "Pdn1", "kW", c.pdn1, 1},
                      {u"MdN1", "S1-Auswahldaten", "Mdn1", "Nm", c.mdn1, 1},
                      {u"Mkz(10s)", "S1-Auswahldaten", "Mkz(10s)", "Nm", c.mkz10, 1},
                      {u"Mkz(60s)", "S1-Auswahldaten", "Mkz(60s)", "Nm", c.mkz60, 1},
                      {u"PDC", "S1-Auswahldaten", "PDC", "kW", c.pdc, 1},
                      // The standstill current 12 / sqrt 2 A, below both motor currents.
                      {u"Md0", "S1-Auswahldaten", "Md0", "Nm", 16.97056274848, 1},
                      {u"Mkb0", "S1-Auswahldaten", "Mkb0", "Nm", 16.97056274848, 1},
                      {u"SB", "S1-Auswahldaten", "SB", "%", c.sb, 0},
                  },
                  1e-9);
    // n0 = 2 Hz x 60 / 4 pole pairs.
    ExpectIntegerColumns(*row.Get(), {{u"n1", 2000}, {u"n0", 30}, {u"PWM", 4}});
    ExpectColumns(*row.Get(),
                  std::vector<STextColumn>{
                      {u"Motor", "S1-Auswahldaten", "Motor", "<br/>(f_amb:100%)", "ZRK080B-3000-0", 0},
                      {u"J", "S1-Auswahldaten", "J", "kgm2", "0.003", 7},
                      {u"Kühlung", "S1-Auswahldaten", "Kuehlart", "", "0", 0},
                      {u"Netz", "S1-Auswahldaten", "Netz", "V", "3xAC400V (0%)", 0},
                      {u"Status", "Status", "Status", "", "OK", 0},
                  });
    ASSERT_EQ(200, TableBound(curve.Get(), 1));
    // Eight columns in the S1 curve, against eleven in the main curve and seven in the servo
    // curve.
    ASSERT_EQ(7, TableBound(curve.Get(), 2));
  }
}

TEST_F(ZRKRowBuildersTest, S1RowAtStandstillHasOnlyTheLosses) {
  CInterfacePtr<CAuswahlliste> selection = Combination(m_database);
  ASSERT_EQ(S_OK, selection->put_Betriebsdrehzahl(0));
  CSafeArrayPtr curve;
  CInterfacePtr<_Zeile> row = CAuswahllisteTestAccess(*selection.Get()).ErzeugeZeileS1ZRK(curve, 1);
  ASSERT_TRUE(row);
  ExpectIntegerColumns(*row.Get(), {{u"n1", 0}});
  // Power is torque times speed, so it vanishes at speed 0 while the torque, and with it the
  // losses, remains.
  EXPECT_EQ(0.0, NumberOf(*row.Get(), u"Pd"));
  // Md / M_nenn x P_V = 8 / sqrt 2 x 2 / 20 x 0.5463236968 kW.
  ExpectZrkFigure(0.30904735257868665, NumberOf(*row.Get(), u"PDC"));
  // At standstill the continuous torque is held to the standstill torque.
  ExpectZrkFigure(11.31370849898, NumberOf(*row.Get(), u"MdN1"));
}

TEST_F(ZRKRowBuildersTest, S1MotorUnitDoesNotDependOnEarlierCalls) {
  CInterfacePtr<CAuswahlliste> selection = Combination(m_database);
  ASSERT_EQ(S_OK, selection->put_Betriebsdrehzahl(2000));
  CAuswahllisteTestAccess access(*selection.Get());
  // Both calls use the same selection. A builder that put its line break in front of a unit text
  // kept between calls would show the break twice the second time.
  for (int call = 1; call <= 2; ++call) {
    SCOPED_TRACE(call);
    CSafeArrayPtr curve;
    CInterfacePtr<_Zeile> row = access.ErzeugeZeileS1ZRK(curve, 1);
    ASSERT_TRUE(row);
    EXPECT_EQ("<br/>(f_amb:100%)", UnitOf(*row.Get(), u"Motor"));
  }
}

// ---- the servo row ----

TEST_F(ZRKRowBuildersTest, ServoRowOfEachCurrentSet) {
  CInterfacePtr<CAuswahlliste> selection = Combination(m_database);
  // Any acceleration time other than "400" is shown as "3000" in tMmax, which is what the row
  // below expects.
  ASSERT_EQ(S_OK, PutCodeProperty(&CAuswahlliste::put_Beschleunigungszeit, *selection.Get(), u"1,5"));
  // Set 1: 15 / sqrt 2 A continuous, 30 / sqrt 2 A peak; set 2: 20 / sqrt 2 A for both. The end
  // speed is 1.6 times nMmax (1 + 30 / 50), its torque the peak corner curve at the rounded end
  // speed.
  struct SCase {
    double zeile;
    double m0;
    double mmax;
    double nMmax;
    double nmax;
    double mNmax;
    double mKB;
    double ed;
    double tacc;
    double pdc;
    double prs;
    double sb;
  };
  // Set 1 traced: MKB is 20 + 1.5 x 0.607 = 20.910 Nm at 15 / sqrt 2 A, and ED (20 / 20.910)² =
  // 91.49 %. The end speed 1.6 x 2944.63 = 4711.40 is shown unrounded, but Mnmax = 36.820 x
  // 2944.63 / 4711 uses the rounded one. PRS is 0.8 x 23.014 x 4711.40 / 9550 = 9.083 kW. Mmax and
  // Mnmax differ by more than 1 Nm in both sets, so tacc does not come from the simple formula
  // checked further below.
  const SCase cases[] = {
      {1.0, 20.0, 36.81980515339, 2944.626849954, 4711.402959926, 23.01429775457, 20.9099025767,
       91.48628081413, 52.99962736816, 2.57070312038, 9.083110413529, 212.132034356},
      {2.0, 20.0, 26.213203435596423, 2983.8612098562508, 4774.177935770002, 16.383828462350678,
       26.213203435596423, 58.21297509072074, 75.43646763012883, 2.603569599879582, 6.552403128661375,
       141.42135623730948},
  };
  for (const SCase& c : cases) {
    SCOPED_TRACE(c.zeile);
    CSafeArrayPtr curve;
    CInterfacePtr<_Zeile> row =
        CAuswahllisteTestAccess(*selection.Get()).ErzeugeZeileServoZRK(curve, c.zeile);
    ASSERT_TRUE(row);
    ExpectKeysInOrder(*row.Get(), {u"M0",         u"stern1", u"Mmax", u"nMmax",      u"Mnmax", u"nmax",
                                   u"MKB",        u"ED",     u"tacc", u"J",          u"PDC",   u"PRS",
                                   u"n0",         u"Md0",    u"Mkb0", u"tMmax",      u"Motor", u"Kühlart",
                                   u"Regelgerät", u"PWM",    u"SB",   u"Versorgung", u"Netz",  u"Status"});
    ExpectColumns(*row.Get(),
                  std::vector<SNumberColumn>{
                      {u"M0", "", "M0", "Nm", c.m0, 1},
                      {u"Mmax", "", "Mmax", "Nm", c.mmax, 1},
                      {u"nMmax", "", "nMmax", "min-1", c.nMmax, 0},
                      {u"Mnmax", "", "Mnmax", "Nm", c.mNmax, 1},
                      {u"nmax", "", "nmax", "min-1", c.nmax, 1},
                      {u"MKB", "", "MKB", "Nm", c.mKB, 1},
                      {u"ED", "", "ED", "%", c.ed, 0},
                      {u"tacc", "", "tacc", "ms", c.tacc, 0},
                      {u"PDC", "", "PDC", "kW", c.pdc, 1},
                      {u"PRS", "", "PRS", "kW", c.prs, 1},
                      {u"n0", "", "n0", "min-1", 30.0, 0},
                      {u"Md0", "", "Md0", "Nm", 16.97056274848, 1},
                      {u"Mkb0", "", "Mkb0", "Nm", 16.97056274848, 1},
                      {u"SB", "", "SB", "%", c.sb, 0},
                  },
                  1e-9);
    // The marker is a single space and not an empty text, because both sets' MKB exceeds the rated
    // 20 Nm.
    ExpectColumns(*row.Get(), std::vector<STextColumn>{
                                  {u"stern1", "", "", "", " ", 0},
                                  {u"J", "", "J", "kgm2", "0.003", 7},
                                  {u"tMmax", "", "tMmax", "", "3000", 0},
                                  {u"Motor", "", "Motor", "(f_amb:100%)", "ZRK080B-3000-0", 0},
                                  {u"Netz", "", "Netz", "", "3xAC400V (0%)", 0},
                                  {u"Status", "Status", "Status", "", "OK", 0},
                              });
    ASSERT_EQ(200, TableBound(curve.Get(), 1));
    ASSERT_EQ(6, TableBound(curve.Get(), 2));
  }
}

TEST_F(ZRKRowBuildersTest, ServoRowOfNoSetHasNoValues) {
  CInterfacePtr<CAuswahlliste> selection = Combination(m_database);
  // The row number is a double compared as it is, so 1.5 falls between the sets. No set is not an
  // error: the caller gets a valid row object without columns, and it has to check the count
  // rather than the pointer.
  for (double zeile : {0.0, 1.5, 3.0}) {
    SCOPED_TRACE(zeile);
    CSafeArrayPtr curve;
    CInterfacePtr<_Zeile> row = CAuswahllisteTestAccess(*selection.Get()).ErzeugeZeileServoZRK(curve, zeile);
    ASSERT_TRUE(row);
    EXPECT_EQ(0, ZrkColumnCount(*row.Get()));
    // The whole-range sweep with the row number as its selector: raw curves only.
    ASSERT_EQ(200, TableBound(curve.Get(), 1));
    // At 0.01 min-1 the raw maximum torque is the motor's own 50 Nm at 30 A, untouched by the
    // controller.
    EXPECT_EQ(50.0, DoubleTableCell(curve.Get(), 0, kZRKServoRawMaxTorque));
    EXPECT_EQ(0.0, DoubleTableCell(curve.Get(), 0, kZRKServoMaxTorque));
    EXPECT_EQ(0.0, DoubleTableCell(curve.Get(), 0, kZRKServoContinuousTorque));
  }
}

TEST_F(ZRKRowBuildersTest, ServoMarkerWhereTheSetsTorqueLiesBelowTheRatedTorque) {
  // With fUmgeb 50 the derated rated torque is 10 Nm; a derated continuous current 15 A x fR
  // gives set 1 its current 15 x fR / sqrt 2 A and so 2 Nm/A of it.
  struct SCase {
    double controllerDerating;
    double mKB;
    const char* marker;
  };
  // The two deratings lie on either side of the turning point 5 x sqrt 2 / 15 = 47.14 %. With
  // 46.86 % the current is 15 x 0.4686 / sqrt 2 = 4.970 A and the torque 9.94 Nm, below 10, so the
  // marker appears. With 47.2 % it is 5.006 A and 10.01 Nm, and the marker is blank.
  const SCase cases[] = {{46.86, 9.940507129920483, "*)"}, {47.2, 10.012632021601512, " "}};
  for (const SCase& c : cases) {
    SCOPED_TRACE(c.controllerDerating);
    // A new selection for each pass, so the derating of the pass before cannot mix in; the
    // database copy is shared and not changed.
    CInterfacePtr<CAuswahlliste> selection = Combination(m_database);
    ASSERT_EQ(S_OK, selection->put_fUmgeb(50.0));
    ASSERT_EQ(S_OK, selection->put_fUmgeb_Regler(c.controllerDerating));
    CSafeArrayPtr curve;
    CInterfacePtr<_Zeile> row = CAuswahllisteTestAccess(*selection.Get()).ErzeugeZeileServoZRK(curve, 1.0);
    ASSERT_TRUE(row);
    ExpectZrkFigure(c.mKB, NumberOf(*row.Get(), u"MKB"));
    EXPECT_EQ(c.marker, TextOf(*row.Get(), u"stern1"));
  }
}

TEST_F(ZRKRowBuildersTest, ServoPeakCurrentOfTheShortAccelerationTime) {
  // The peak-current factor 1.5 holds the peak current to 15 A unless the time is "400".
  struct SCase {
    const char16_t* time;
    double sb;
    const char* shown;
  };
  // With "400" the controller's 30 / sqrt 2 = 21.2 A apply, giving SB = 212 % of the rated 10 A.
  // With "1,5" the factor allows 1.5 x 10 = 15 A, which is less, hence 150 %. The factor is set in
  // both cases, so the time alone makes the difference.
  const SCase cases[] = {{u"400", 212.132034356, "400"}, {u"1,5", 150.0, "3000"}};
  for (const SCase& c : cases) {
    SCOPED_TRACE(Utf16ToUtf8(c.time));
    CInterfacePtr<CAuswahlliste> selection = Combination(m_database);
    ASSERT_EQ(S_OK, selection->put_Faktor_MMaxZRK1500(CVariantValue(1.5).Get()));
    ASSERT_EQ(S_OK, PutCodeProperty(&CAuswahlliste::put_Beschleunigungszeit, *selection.Get(), c.time));
    CSafeArrayPtr curve;
    CInterfacePtr<_Zeile> row = CAuswahllisteTestAccess(*selection.Get()).ErzeugeZeileServoZRK(curve, 1.0);
    ASSERT_TRUE(row);
    ExpectZrkFigure(c.sb, NumberOf(*row.Get(), u"SB"));
    EXPECT_EQ(c.shown, TextOf(*row.Get(), u"tMmax"));
  }
}

TEST_F(ZRKRowBuildersTest, ServoTimesAndPowersOfTheWorkedFigures) {
  const Funktionen formulas;
  // Mmax - Mnmax at most 1 Nm: 1000 x J x 3.1415 / 30 x nmax / Mmax.
  ExpectZrkFigure(31.415, formulas.t_acc(100.0, 99.5, 3000.0, 1000.0, 0.01, 0.0));
  // 95.5 x 1000 / 9550 = 10 kW, of which the factor 0.8 leaves 8 kW.
  ExpectZrkFigure(8.0, formulas.P_RS_serv(95.5, 1000.0));
  // (95.5 / 95.5 x 10 A)² x 1.3 x 1 ohm / 1000 + 95.5 x 0.25 x 1000 / 9550.
  ExpectZrkFigure(2.63, formulas.P_DC_serv(95.5, 1000.0, 95.5, 10.0, 1.0));
}

// ---- the error frames ----

TEST_F(ZRKRowBuildersTest, MissingItemReachesTheCallerAsItCame) {
  // Takes away the motor's efficiency, which both builders need for the losses. The error must
  // keep the number, source and text of the data access, with no frame of the builder around it.
  CTechDatabaseCopy database(
      "DELETE FROM TECHNISCHEDATEN WHERE TYPENSCHLUESSEL = 'ZRK080B-____-_' AND TDID = 43 AND LFDNR = 842;");
  CInterfacePtr<CAuswahlliste> selection = Combination(database);
  CAuswahllisteTestAccess access(*selection.Get());
  // The lambdas give both builders one signature so that they run through the same checks. They
  // hold the local access by reference and must not outlive this test.
  const std::vector<std::function<CInterfacePtr<_Zeile>(CSafeArrayPtr&)>> builders = {
      [&](CSafeArrayPtr& curve) { return access.ErzeugeZeileHSPZRK(curve); },
      [&](CSafeArrayPtr& curve) { return access.ErzeugeZeileS1ZRK(curve, 1); },
  };
  for (size_t i = 0; i < builders.size(); ++i) {
    SCOPED_TRACE(i);
    CSafeArrayPtr curve = ZrkEarlierCurve();
    // A plain pointer for comparison, not an owner; curve goes on holding the array. Equal
    // pointers afterwards show that the failing builder did not replace the caller's curve.
    const SAFEARRAY* earlier = curve.Get();
    CInterfacePtr<_Zeile> row;
    // The assignment happens after the builder returns, so a throw leaves row empty.
    const CBasicError error = ErrorOf([&] { row = builders[i](curve); });
    EXPECT_EQ(kErrorDataItemNotFound, error.Number());
    EXPECT_EQ("ActiveData", error.Source());
    EXPECT_NE(std::string::npos, error.Description().find("'eta'")) << error.Description();
    EXPECT_FALSE(row);
    EXPECT_EQ(earlier, curve.Get());
  }
}

TEST_F(ZRKRowBuildersTest, SupplyWithoutStatusFailsOnlyTheServoRow) {
  // The condition names no TDID, so item 6 goes from every record of this supply key.
  CTechDatabaseCopy database("DELETE FROM TECHNISCHEDATEN WHERE TYPENSCHLUESSEL = 'FVS540-1' AND LFDNR = 6;");
  CInterfacePtr<CAuswahlliste> selection = Combination(database);
  CAuswahllisteTestAccess access(*selection.Get());
  {
    CSafeArrayPtr curve;
    CInterfacePtr<_Zeile> main = access.ErzeugeZeileHSPZRK(curve);
    ASSERT_TRUE(main);
    // The main and S1 rows treat a supply without a status as provisional and go on, while the
    // servo row below passes the missing item on as an error. A change to how the status is read
    // has to keep these two behaviours apart.
    EXPECT_EQ("Vorl.", TextOf(*main.Get(), u"Status"));
    CInterfacePtr<_Zeile> s1 = access.ErzeugeZeileS1ZRK(curve, 1);
    ASSERT_TRUE(s1);
    EXPECT_EQ("Vorl.", TextOf(*s1.Get(), u"Status"));
  }
  CSafeArrayPtr curve = ZrkEarlierCurve();
  const SAFEARRAY* earlier = curve.Get();
  const CBasicError error = ErrorOf([&] { static_cast<void>(access.ErzeugeZeileServoZRK(curve, 1.0)); });
  EXPECT_EQ(kErrorDataItemNotFound, error.Number());
  EXPECT_NE(std::string::npos, error.Description().find("AWL-Status")) << error.Description();
  EXPECT_EQ(earlier, curve.Get());
}

TEST_F(ZRKRowBuildersTest, EqualRatedAndMaximumCurrentFailsTheTorqueLine) {
  // The torque line above the rated current has the slope (50 - 20) / (30 - 10) = 1.5 Nm/A. With
  // the maximum current at 10 A the divisor becomes 10 - 10 = 0, and the builders raise the
  // division error instead of carrying an infinite slope into the row.
  CTechDatabaseCopy database(ZrkMotorItem(kZrkMaximumCurrentItem, "10").c_str());
  CInterfacePtr<CAuswahlliste> selection = Combination(database);
  CAuswahllisteTestAccess access(*selection.Get());
  CSafeArrayPtr curve;
  EXPECT_EQ(kErrorDivisionByZero,
            ErrorOf([&] { static_cast<void>(access.ErzeugeZeileHSPZRK(curve)); }).Number());
  EXPECT_EQ(kErrorDivisionByZero,
            ErrorOf([&] { static_cast<void>(access.ErzeugeZeileServoZRK(curve, 1.0)); }).Number());
  // The curve was empty before both calls and must still be so: the failure comes before a curve
  // is handed out.
  EXPECT_FALSE(curve);
}

}  // namespace
