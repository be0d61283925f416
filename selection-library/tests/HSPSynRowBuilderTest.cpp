// HSPSynRowBuilderTest.cpp - the main-spindle list of the synchronous motors, checked against one
// combination worked out by hand.
//
// The combination: motor SPQ160B (M0 100 Nm at I0 40 A, 2.5 Nm/A up to K_I_saett x I0 = 60 A, then
// the line to Mmax 250 Nm at Imax 120 A), controller DQC060 at 4 kHz (I_peak 150 A, I_kb 100 A,
// I_cont 60 A) and the foreign supply FVS540 (U_DC_act = UDC1 = 540 V, P_DC 120 kW, P_KB30 150
// kW), settings 400 V, 0 %, fUmgeb 100 %, natural convection, 60 K.
//
// Motor model: the current limits are min(2 x 40, 2 x 40, I) A, so I_lim_cont 60 A, I_lim_kb 80 A
// and I_lim_peak min(120, 150) = 120 A; on the torque-current line M_cont = 250 - 60 x 100/60 =
// 150 Nm, M_kb = 250 - 40 x 100/60 = 183.33 Nm, Mmax = 250 Nm. The temperature rise is 0.005 x n
// (b = ln(5/20) / ln(1000/4000) = 1), so n_md0 = (60 + 10) / 0.005 = 14000 min-1 and the thermal
// torque at n is K x M0 x sqrt(1 - 0.005 n / (K² x 60 + 10 n / 14000)). At 540 V the voltage line
// keeps 250 Nm to 2000 min-1 and falls to 0 at 6500 min-1, so NMmax = 2000 and Nmax =
// min(6000, 6500) = 6000 min-1; at 750 V it runs from 3000 to 8000 min-1.
#include "selection-library/interface/Auswahlliste.h"

#include "selection-library/builders/internal/HSPSynRowBuilder.h"
#include "selection-library/interface/ResultCollections.h"
#include "selection-library/interface/internal/DataItems.h"
#include "selection-library/runtime-kit/BasicRuntime.h"
#include "selection-library/runtime-kit/DoubleTable.h"
#include "selection-library/tests/AuswahllisteTestAccess.h"
#include "selection-library/tests/ResultRowTestAccess.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <tuple>
#include <vector>

namespace {

// Relative 1e-9, the precision of the figures worked out by hand.
void ExpectFigure(double expected, double actual) {
  EXPECT_NEAR(expected, actual, std::abs(expected) * 1e-9 + 1e-12);
}

// The thermal torque of M0 100 Nm at 60 K with cooling factor k at speed n.
double Thermal60(double k, double n) {
  return k * 100.0 * std::sqrt(1.0 - 0.005 * n / (k * k * 60.0 + 10.0 * n / 14000.0));
}
// The voltage-limited maximum torque of 250 Nm between its corner speeds.
double VoltageLine(double full, double zero, double n) {
  return n <= full ? 250.0 : 250.0 * (n - zero) / (full - zero);
}

// The sweep figures of the worked combination.
SHSPSynSweep WorkedSweep() {
  SHSPSynSweep sweep;
  sweep.aT = 0.005;
  sweep.bT = 1.0;
  sweep.nMd0T = 14000.0;
  sweep.capNatural = 100.0;
  sweep.speedLimit = 6000.0;
  sweep.continuousTorque = 150.0;
  sweep.shortTimeTorque = 250.0 - 40.0 * 100.0 / 60.0;
  sweep.peakTorque = 250.0;
  return sweep;
}

class HSPSynRowBuilderTest : public ::testing::Test {
protected:
  // A selection with the worked combination loaded through its properties.
  CInterfacePtr<CAuswahlliste> Combination(const CTechDatabaseCopy& database,
                                           std::u16string_view controller = u"DQC060-1-NN") {
    CInterfacePtr<CAuswahlliste> selection = database.OpenSelection();
    selection->SetzeStandardwerte(alHSPSyn);
    EXPECT_EQ(S_OK, selection->put_PWMFrequenz(4));
    EXPECT_EQ(S_OK, selection->put_SpannungsToleranz(0.0));
    EXPECT_EQ(S_OK, selection->put_fUmgeb(100.0));
    EXPECT_EQ(S_OK, PutCodeProperty(&CAuswahlliste::put_motor, *selection.Get(), u"SPQ160B-1500-0"));
    EXPECT_EQ(S_OK, PutCodeProperty(&CAuswahlliste::put_Regler, *selection.Get(), controller));
    EXPECT_EQ(S_OK, PutCodeProperty(&CAuswahlliste::put_Versorgung, *selection.Get(), u"FVS540-1"));
    return selection;
  }

  CDecimalSeparatorScope m_separator{'.'};
  CTechDatabaseCopy m_database;
};

// ---- the speed sweep ----

TEST_F(HSPSynRowBuilderTest, FullSweepOfTheWorkedCombination) {
  CInterfacePtr<CAuswahlliste> selection = Combination(m_database);
  const CSafeArrayPtr table = CAuswahllisteTestAccess(*selection.Get()).KennlinieHSPSyn(WorkedSweep(), 0);
  ASSERT_TRUE(table);
  EXPECT_EQ(kHSPSynLastPoint, TableBound(table.Get(), 1));
  EXPECT_EQ(kHSPSynSweepColumns - 1, TableBound(table.Get(), 2));
  auto cell = [&](int32_t point, int32_t column) { return DoubleTableCell(table.Get(), point, column); };
  // 200 steps of 6000 / 200 = 30 min-1 reach the end speed exactly.
  for (int32_t point = 0; point <= kHSPSynLastPoint; ++point) EXPECT_EQ(30.0 * point + 0.01, cell(point, 0));

  // At 3240.01 min-1 the 540 V line (181.11 Nm) holds the short-time and maximum torques, the
  // thermal torque (86.02 Nm) the continuous one; the supply's 1146000 / n Nm does not bind.
  {
    SCOPED_TRACE("3240.01");
    const double n = 3240.01;
    const double actual = 250.0 * (6500.0 - n) / 4500.0;
    const double thermal = Thermal60(1.0, n);
    const double expected[kHSPSynSweepColumns] = {n,
                                                  0.0,
                                                  0.0,
                                                  thermal,
                                                  0.0,
                                                  0.0,
                                                  Thermal60(2.0, n),
                                                  actual,
                                                  VoltageLine(3000.0, 8000.0, n),
                                                  actual,
                                                  0.0,
                                                  0.0,
                                                  0.0,
                                                  thermal * n / 9550.0,
                                                  thermal,
                                                  actual,
                                                  actual * n / 9550.0,
                                                  actual,
                                                  thermal / 9550.0 * n,
                                                  actual * n / 9550.0};
    for (int32_t column = 0; column < kHSPSynSweepColumns; ++column) {
      SCOPED_TRACE(column);
      ExpectFigure(expected[column], cell(108, column));
    }
  }
  // Above Nmax the drive's columns are 0; the motor's own are still computed, of the thermal
  // ones only natural convection's.
  {
    SCOPED_TRACE("6000.01");
    const double n = 6000.01;
    ExpectFigure(Thermal60(1.0, n), cell(200, 3));
    // The short-time torque is capped by the 750 V line.
    ExpectFigure(VoltageLine(3000.0, 8000.0, n), cell(200, 6));
    ExpectFigure(VoltageLine(2000.0, 6500.0, n), cell(200, 7));
    ExpectFigure(VoltageLine(3000.0, 8000.0, n), cell(200, 8));
    ExpectFigure(VoltageLine(2000.0, 6500.0, n), cell(200, 9));
    for (int32_t column : {1, 2, 4, 5, 10, 11, 12, 13, 14, 15, 16, 17, 18, 19})
      EXPECT_EQ(0.0, cell(200, column));
  }
  // Below 3000 min-1 the short-time torque is the short-time current's 183.33 Nm.
  ExpectFigure(250.0 - 40.0 * 100.0 / 60.0, cell(50, 15));
}

TEST_F(HSPSynRowBuilderTest, SinglePointsAndWorkingPoints) {
  struct SCase {
    const char* name;
    bool workingPoint;
    double workingSpeed;
    int32_t request;
    double speed;
  };
  const SCase cases[] = {
      {"speed request", false, 0.0, 1500, 1500.01},
      // Working-point mode overrides the request.
      {"working point", true, 3000.0, 1500, 3000.01},
      // A working point at standstill is one point at 0.01 min-1.
      {"working point at standstill", true, 0.0, 0, 0.01},
  };
  CInterfacePtr<CAuswahlliste> selection = Combination(m_database);
  CAuswahllisteTestAccess access(*selection.Get());
  const CSafeArrayPtr full = access.KennlinieHSPSyn(WorkedSweep(), 0);
  for (const SCase& testCase : cases) {
    SCOPED_TRACE(testCase.name);
    access.SetArbeitspunktmodus(testCase.workingPoint);
    access.SetArbeitspunktdrehzahl(testCase.workingSpeed);
    const CSafeArrayPtr table = access.KennlinieHSPSyn(WorkedSweep(), testCase.request);
    ASSERT_TRUE(table);
    EXPECT_EQ(testCase.speed, DoubleTableCell(table.Get(), 0, 0));
    const double thermal = Thermal60(1.0, testCase.speed);
    ExpectFigure(thermal, DoubleTableCell(table.Get(), 0, 14));
    ExpectFigure(thermal * testCase.speed / 9550.0, DoubleTableCell(table.Get(), 0, 13));
    for (int32_t point = 1; point <= kHSPSynLastPoint; ++point) {
      for (int32_t column = 0; column < kHSPSynSweepColumns; ++column)
        ASSERT_EQ(0.0, DoubleTableCell(table.Get(), point, column)) << point << ", " << column;
    }
    // The working point at 3000.01 min-1 is the full sweep's point 100.
    if (testCase.workingSpeed == 3000.0) {
      for (int32_t column = 0; column < kHSPSynSweepColumns; ++column)
        EXPECT_EQ(DoubleTableCell(full.Get(), 100, column), DoubleTableCell(table.Get(), 0, column))
            << column;
    }
  }

  // Above min("n_max", "n_UDCmax_M0") = 6000 min-1 a working point has only its speed.
  access.SetArbeitspunktmodus(true);
  access.SetArbeitspunktdrehzahl(7000.0);
  const CSafeArrayPtr beyond = access.KennlinieHSPSyn(WorkedSweep(), 0);
  for (int32_t point = 0; point <= kHSPSynLastPoint; ++point) {
    for (int32_t column = 0; column < kHSPSynSweepColumns; ++column) {
      ASSERT_EQ(point == 0 && column == 0 ? 7000.0 : 0.0, DoubleTableCell(beyond.Get(), point, column))
          << point << ", " << column;
    }
  }
}

TEST_F(HSPSynRowBuilderTest, AFullSweepEndingAtStandstillRunsPastTheTable) {
  // "n_max" 0.4 cuts the end speed to 0: the step is 0 and every pass writes the next point.
  CTechDatabaseCopy database("UPDATE TECHNISCHEDATEN SET WERT = '0.4' WHERE TDID = 47 AND LFDNR = 19");
  CInterfacePtr<CAuswahlliste> selection = Combination(database);
  try {
    static_cast<void>(CAuswahllisteTestAccess(*selection.Get()).KennlinieHSPSyn(WorkedSweep(), 0));
    ADD_FAILURE() << "no error";
  } catch (const CBasicError& error) {
    EXPECT_EQ(kErrorSubscriptOutOfRange, error.Number());
  }
}

TEST_F(HSPSynRowBuilderTest, CoolingAndTemperatureClassChooseTheThermalTorque) {
  // At 3000.01 min-1 (point 100), with the caps of the builder: fan 130 Nm (2.5 x 52 A), liquid
  // 150 Nm (60 A on the line's knee), natural convection at 100 K 120 Nm (2.5 x 48 A).
  const double n = 3000.01;
  const double upper = VoltageLine(3000.0, 8000.0, n);
  const double actual = 250.0 * (6500.0 - n) / 4500.0;  // 194.44 Nm at 540 V
  const double gear = 100.0 * std::sqrt(1.0 - 0.005 * n / (0.81 * 60.0 + 10.0 * n / 14000.0));
  const double hundred = 120.0 * std::sqrt(1.0 - 0.008 * n / (100.0 + 10.0 * n / 13750.0));
  struct SCase {
    const char* name;
    Coolingtypes cooling;
    bool hundredKelvin;
    bool gearbox;
    int32_t column;
    double thermal;
    // The motor's own thermal torque in column 18.
    double motorThermal;
  };
  const SCase cases[] = {
      {"fan", ctsurface, false, false, 4, Thermal60(1.3, n), Thermal60(1.3, n)},
      {"liquid", ctliquid, false, false, 5, Thermal60(1.5, n), Thermal60(1.5, n)},
      // The fan ignores the 100 K class.
      {"fan at 100 K", ctsurface, true, false, 4, Thermal60(1.3, n), Thermal60(1.3, n)},
      {"natural at 100 K", ctnone, true, false, 3, hundred, hundred},
      {"gearbox", ctnone, false, true, 3, gear, Thermal60(1.0, n)},
  };
  for (const SCase& testCase : cases) {
    SCOPED_TRACE(testCase.name);
    CInterfacePtr<CAuswahlliste> selection = Combination(m_database);
    ASSERT_EQ(S_OK, selection->put_CoolingType(testCase.cooling));
    ASSERT_EQ(S_OK, selection->put_dT_100K(testCase.hundredKelvin ? VARIANT_TRUE : VARIANT_FALSE));
    ASSERT_EQ(S_OK, selection->put_dT_60K_getriebe(testCase.gearbox ? VARIANT_TRUE : VARIANT_FALSE));
    SHSPSynSweep sweep = WorkedSweep();
    sweep.capNatural = testCase.cooling == ctnone ? (testCase.hundredKelvin ? 120.0 : 100.0) : 0.0;
    sweep.capFan = testCase.cooling == ctsurface ? 130.0 : 0.0;
    sweep.capLiquid = testCase.cooling == ctliquid ? 150.0 : 0.0;
    if (testCase.hundredKelvin) {
      sweep.aT = 0.008;
      sweep.nMd0T = 13750.0;
    }
    const CSafeArrayPtr table = CAuswahllisteTestAccess(*selection.Get()).KennlinieHSPSyn(sweep, 0);
    for (int32_t column : {3, 4, 5}) {
      SCOPED_TRACE(column);
      if (column == testCase.column)
        ExpectFigure(testCase.thermal, DoubleTableCell(table.Get(), 100, column));
      else
        EXPECT_EQ(0.0, DoubleTableCell(table.Get(), 100, column));
    }
    ExpectFigure(upper, DoubleTableCell(table.Get(), 100, 8));
    ExpectFigure(std::min(testCase.thermal, actual), DoubleTableCell(table.Get(), 100, 14));
    ExpectFigure(testCase.motorThermal / 9550.0 * n, DoubleTableCell(table.Get(), 100, 18));
  }
}

TEST_F(HSPSynRowBuilderTest, TheOlderControllerFamilyIsHeldToTheShortTimePower) {
  // With 20 kW continuous and 30 kW short-time power at 540 V the supply binds: at 3000.01 min-1
  // 20 x 9550 / n = 63.67 Nm, 30 x 9550 / n = 95.50 Nm. The family of the older controllers takes
  // the short-time power for its short-time torque, any other controller the continuous power.
  CTechDatabaseCopy database(
      "UPDATE TECHNISCHEDATEN SET WERT = '20' WHERE TYPENSCHLUESSEL = 'FVS540-1' AND LFDNR = 7;"
      "UPDATE TECHNISCHEDATEN SET WERT = '30' WHERE TYPENSCHLUESSEL = 'FVS540-1' AND LFDNR = 9;"
      "INSERT INTO TECHNISCHEDATEN SELECT 'DQK060-_-__', TDID, LFDNR, ZUSATZKOMPONENTE, WERT, SCHEITEL, "
      "Status, \"DSÄ\", \"NSÄ\" FROM TECHNISCHEDATEN WHERE TYPENSCHLUESSEL = 'DQC060-_-__'");
  const double n = 3000.01;
  struct SCase {
    const char16_t* controller;
    double shortTime;
  };
  const SCase cases[] = {{u"DQC060-1-NN", 20.0 * 9550.0 / n}, {u"DQK060-1-NN", 30.0 * 9550.0 / n}};
  for (const SCase& testCase : cases) {
    SCOPED_TRACE(Utf16ToUtf8(testCase.controller));
    CInterfacePtr<CAuswahlliste> selection = Combination(database, testCase.controller);
    const CSafeArrayPtr table = CAuswahllisteTestAccess(*selection.Get()).KennlinieHSPSyn(WorkedSweep(), 0);
    ExpectFigure(20.0 * 9550.0 / n, DoubleTableCell(table.Get(), 100, 14));
    ExpectFigure(testCase.shortTime, DoubleTableCell(table.Get(), 100, 15));
    ExpectFigure(testCase.shortTime * n / 9550.0, DoubleTableCell(table.Get(), 100, 16));
  }
}

// ---- the motor model and the characteristic points ----

// The model of the loaded combination, worked by a builder of its own.
CHSPSynRowBuilder ModelOf(CAuswahlliste& selection) {
  CHSPSynRowBuilder builder(selection);
  builder.ReadVoltageItems();
  builder.ComputeValues();
  return builder;
}

TEST_F(HSPSynRowBuilderTest, MotorModelAndPointsOfTheWorkedCombination) {
  CInterfacePtr<CAuswahlliste> selection = Combination(m_database);
  CHSPSynRowBuilder builder = ModelOf(*selection.Get());
  const SHSPSynSweep& sweep = builder.Sweep();
  const SHSPSynSweep worked = WorkedSweep();
  for (const auto& [name, expected, actual] :
       {std::tuple{"aT", worked.aT, sweep.aT},
        {"bT", worked.bT, sweep.bT},
        {"nMd0T", worked.nMd0T, sweep.nMd0T},
        {"capNatural", worked.capNatural, sweep.capNatural},
        {"capFan", 0.0, sweep.capFan},
        {"capLiquid", 0.0, sweep.capLiquid},
        {"speedLimit", worked.speedLimit, sweep.speedLimit},
        {"continuousTorque", worked.continuousTorque, sweep.continuousTorque},
        {"shortTimeTorque", worked.shortTimeTorque, sweep.shortTimeTorque},
        {"peakTorque", worked.peakTorque, sweep.peakTorque}}) {
    SCOPED_TRACE(name);
    ExpectFigure(expected, actual);
  }

  // The continuous power rises with the thermal torque up to 5100.01 min-1, where the 540 V line
  // takes over and it falls; the short-time power rises to the top of 250 x (6500 - n) n / 4500
  // at 3240.01 min-1, past the short-time current's knee at 3200 min-1.
  const SHSPSynPoints& points = builder.Points();
  const double nPkb = 3240.01;
  const double mkb = 250.0 * (6500.0 - nPkb) / 4500.0;
  const double mkbCurrent = mkb / 100.0 * 40.0;
  for (const auto& [name, expected, actual] :
       {std::tuple{"pdcUAct", 120.0, points.pdcUAct},
        {"nNenn", 5100.01, points.nNenn},
        {"nmxPd", 5100.01, points.nmxPd},
        {"mkb", mkb, points.mkb},
        {"nPkb", nPkb, points.nPkb},
        {"nmxPkb", nPkb, points.nmxPkb},
        {"mdAtNPkb", Thermal60(1.0, nPkb), points.mdAtNPkb},
        {"mkbAtNmxPkb", mkb, points.mkbAtNmxPkb},
        {"pdc", mkbCurrent * mkbCurrent * 0.2 * 1.3 / 1000.0 + mkb * nPkb / 9550.0, points.pdc},
        {"md", Thermal60(1.0, 5100.01), points.md},
        {"nMmax", 2000.0, points.nMmax},
        {"nmax", 6000.0, points.nmax}}) {
    SCOPED_TRACE(name);
    ExpectFigure(expected, actual);
  }
  ExpectFigure(77.41613905779, points.md);
  ExpectFigure(62.80955032758, points.pdc);

  // The curve table: the first sweep's 20 quantities, then five zero ones.
  const CSafeArrayPtr full = CAuswahllisteTestAccess(*selection.Get()).KennlinieHSPSyn(builder.Sweep(), 0);
  const CSafeArrayPtr curve = builder.TakeCurve();
  EXPECT_EQ(kHSPSynLastPoint, TableBound(curve.Get(), 1));
  EXPECT_EQ(kHSPSynCurveColumns - 1, TableBound(curve.Get(), 2));
  for (int32_t point = 0; point <= kHSPSynLastPoint; ++point) {
    for (int32_t column = 0; column < kHSPSynCurveColumns; ++column) {
      const double expected = column < kHSPSynSweepColumns ? DoubleTableCell(full.Get(), point, column) : 0.0;
      ASSERT_EQ(expected, DoubleTableCell(curve.Get(), point, column)) << point << ", " << column;
    }
  }
}

TEST_F(HSPSynRowBuilderTest, SettingsAndDataMoveTheRatedPoint) {
  const double hundredAt4770 = 120.0 * std::sqrt(1.0 - 0.008 * 4770.01 / (100.0 + 10.0 * 4770.01 / 13750.0));
  struct SCase {
    const char* name;
    const char* statements;
    Coolingtypes cooling;
    bool hundredKelvin;
    int16_t pwm;
    double nNenn;
    double md;
  };
  const SCase cases[] = {
      // The fan's 130 Nm cap (2.5 x 52 A) and factor 1.3 move the rated point up.
      {"fan", nullptr, ctsurface, false, 4, 4410.01, Thermal60(1.3, 4410.01)},
      {"liquid", nullptr, ctliquid, false, 4, 4020.01, Thermal60(1.5, 4020.01)},
      {"100 K", nullptr, ctnone, true, 4, 4770.01, hundredAt4770},
      // At 8 kHz the continuous current is 48 A: M_cont 120 Nm, still above the thermal torque.
      {"8 kHz", nullptr, ctnone, false, 8, 5100.01, Thermal60(1.0, 5100.01)},
      // The continuous power still rises at the last point, 4000.01 min-1 below "n_max" 4000.5:
      // the search ends there.
      {"power rising at the last point",
       "UPDATE TECHNISCHEDATEN SET WERT = '4000.5' WHERE TDID = 47 AND LFDNR = 19", ctnone, false, 4, 4000.01,
       Thermal60(1.0, 4000.01)},
      // Every speed ten times (and ten times the supply's power): the rated speed lies above the
      // range of an Integer.
      {"rated speed above 32767",
       "UPDATE TECHNISCHEDATEN SET WERT = CAST(WERT AS INTEGER) * 10 WHERE TYPENSCHLUESSEL = "
       "'SPQ160B-____-_' "
       "AND LFDNR IN (14, 15, 17, 18, 19, 22, 24, 27, 29);"
       "UPDATE TECHNISCHEDATEN SET WERT = '1200' WHERE TYPENSCHLUESSEL = 'FVS540-1' AND LFDNR = 7",
       ctnone, false, 4, 51000.01,
       100.0 * std::sqrt(1.0 - 0.0005 * 51000.01 / (60.0 + 10.0 * 51000.01 / 140000.0))},
  };
  for (const SCase& testCase : cases) {
    SCOPED_TRACE(testCase.name);
    CTechDatabaseCopy database(testCase.statements);
    CInterfacePtr<CAuswahlliste> selection = Combination(database);
    ASSERT_EQ(S_OK, selection->put_CoolingType(testCase.cooling));
    ASSERT_EQ(S_OK, selection->put_dT_100K(testCase.hundredKelvin ? VARIANT_TRUE : VARIANT_FALSE));
    ASSERT_EQ(S_OK, selection->put_PWMFrequenz(testCase.pwm));
    try {
      CHSPSynRowBuilder builder = ModelOf(*selection.Get());
      ExpectFigure(testCase.nNenn, builder.Points().nNenn);
      ExpectFigure(testCase.md, builder.Points().md);
      if (testCase.pwm == 8) ExpectFigure(120.0, builder.Sweep().continuousTorque);
    } catch (const CBasicError& error) {
      ADD_FAILURE() << error.Description();
    }
  }
}

TEST_F(HSPSynRowBuilderTest, ItemsTheModelRequires) {
  struct SCase {
    const char* statements;
    int16_t pwm;
    Coolingtypes cooling;
    const char* missing;
  };
  const SCase cases[] = {
      {"DELETE FROM TECHNISCHEDATEN WHERE TDID = 47 AND LFDNR = 31", 4, ctnone, "R_12"},
      // At 8 kHz every controller item is read under that frequency, also the one that enters
      // no result; the 4 kHz item is not read.
      {"DELETE FROM TECHNISCHEDATEN WHERE TYPENSCHLUESSEL = 'DQC060-_-__' AND LFDNR = 3", 8, ctnone,
       "Icont1_8KHz"},
      {"DELETE FROM TECHNISCHEDATEN WHERE TYPENSCHLUESSEL = 'DQC060-_-__' AND LFDNR = 8", 8, ctnone, nullptr},
      // The fan's items are required with the fan, and only then.
      {"DELETE FROM TECHNISCHEDATEN WHERE TDID = 47 AND LFDNR = 5", 4, ctsurface, "I_Stillstand_S"},
      {"DELETE FROM TECHNISCHEDATEN WHERE TDID = 47 AND LFDNR = 5", 4, ctnone, nullptr},
      // Without dT_100K no item of the 100 K class is read.
      {"DELETE FROM TECHNISCHEDATEN WHERE TDID = 47 AND LFDNR IN (3, 4, 26, 27, 28, 29, 30)", 4, ctnone,
       nullptr},
  };
  for (const SCase& testCase : cases) {
    SCOPED_TRACE(testCase.statements);
    CTechDatabaseCopy database(testCase.statements);
    CInterfacePtr<CAuswahlliste> selection = Combination(database);
    ASSERT_EQ(S_OK, selection->put_PWMFrequenz(testCase.pwm));
    ASSERT_EQ(S_OK, selection->put_CoolingType(testCase.cooling));
    try {
      static_cast<void>(ModelOf(*selection.Get()));
      EXPECT_EQ(nullptr, testCase.missing);
    } catch (const CBasicError& error) {
      ASSERT_NE(nullptr, testCase.missing) << error.Description();
      EXPECT_EQ(kErrorDataItemNotFound, error.Number());
      EXPECT_EQ("Parameter '" + std::string(testCase.missing) + "' nicht gefunden!", error.Description());
    }
  }
}

// ---- the row ----

const std::vector<std::u16string> kSpindleRowKeys = {
    u"Motor",  u"Kühlart",    u"Pd",   u"Md",   u"Mnenn",      u"NmxPd",  u"Pkb",    u"Mkb",     u"NPkb",
    u"NmxPkb", u"ED",         u"Pmax", u"Mmax", u"NMmax",      u"NmxPmx", u"Nmax",   u"PmxNmax", u"PDC",
    u"J",      u"Regelgerät", u"PWM",  u"SB",   u"Versorgung", u"Netz",   u"Zusatz", u"Status"};

// The builder's row of the loaded combination; kennlinie receives its curve table.
CInterfacePtr<_Zeile> SpindleRowOf(CAuswahlliste& selection, CSafeArrayPtr& kennlinie) {
  return CAuswahllisteTestAccess(selection).ErzeugeZeileHSPSyn(kennlinie);
}

TEST_F(HSPSynRowBuilderTest, RowOfTheWorkedCombination) {
  CInterfacePtr<CAuswahlliste> selection = Combination(m_database);
  CSafeArrayPtr curve;
  CInterfacePtr<_Zeile> row = SpindleRowOf(*selection.Get(), curve);
  ASSERT_TRUE(row);
  ExpectKeysInOrder(*row.Get(), kSpindleRowKeys);

  const double nPkb = 3240.01;
  const double mdAtNPkb = Thermal60(1.0, nPkb);
  const double mkb = 250.0 * (6500.0 - nPkb) / 4500.0;
  ExpectColumns(
      *row.Get(),
      std::vector<SNumberColumn>{
          {u"Pd", "Dauerbetriebsdaten", "Pd", "kW", 41.34273124148, 1},
          {u"Md", "Dauerbetriebsdaten", "Md", "Nm", 77.41613905779, 1},
          {u"Mnenn", "Dauerbetriebsdaten", "Nnenn", "min-1", 5100.01, 0},
          {u"NmxPd", "Dauerbetriebsdaten", "NmxPd", "min-1", 5100.01, 0},
          {u"Pkb", "Kurzzeitbetriebsdaten", "Pkb", "kW", mkb * nPkb / 9550.0, 1},
          {u"Mkb", "Kurzzeitbetriebsdaten", "Mkb", "Nm", 181.1105555556, 1},
          {u"NPkb", "Kurzzeitbetriebsdaten", "NPkb", "min-1", nPkb, 0},
          {u"NmxPkb", "Kurzzeitbetriebsdaten", "NmxPkb", "min-1", nPkb, 0},
          {u"ED", "Kurzzeitbetriebsdaten", "ED", "%", 100.0 * (mdAtNPkb / mkb) * (mdAtNPkb / mkb), 0},
          {u"Pmax", "Maximaldaten", "Pmax", "kW", 52.35602094241, 1},
          {u"Mmax", "Maximaldaten", "Mmax", "Nm", 250.0, 1},
          {u"NMmax", "Maximaldaten", "NMmax", "min-1", 2000.0, 0},
          {u"NmxPmx", "Maximaldaten", "NmxPmx", "min-1", 2000.0, 0},
          {u"Nmax", "Nmax", "Nmax", "min-1", 6000.0, 0},
          // 250 x (6000 - 6500) / (2000 - 6500) Nm at 6000 min-1.
          {u"PmxNmax", "", "PmxNmax", "kW", 17.45200698080, 1},
          {u"PDC", "PDC", "PDC", "kW", 62.80955032758, 1},
          {u"SB", "Regelgerät", "SB", "%", 200.0, 0},
      },
      1e-9);
  ExpectFigure(22.56108001857, NumberOf(*row.Get(), u"ED"));

  ExpectColumns(*row.Get(), std::vector<STextColumn>{
                                {u"Motor", "Motortyp", "Motor", "(f_amb:100%)", "SPQ160B-1500-0", 0},
                                {u"J", "Mekasto", "J", "kgm2", "0.085", 7},
                                {u"Regelgerät", "Regelgerät", "Regelgeraet", "", "DQC060-1-NN", 0},
                                {u"Versorgung", "Versorgung", "Versorgung", "", "FVS540-1", 0},
                                {u"Netz", "Versorgung", "Netz", "V", "3xAC400V (0%)", 0},
                                {u"Zusatz", "Zusatz", "Zusatz", "", "", 0},
                                {u"Status", "Status", "Status", "", "OK", 0},
                            });
  ExpectIntegerColumns(*row.Get(), {{u"Kühlart", 0}, {u"PWM", 4}});
  EXPECT_EQ("Kühlart", ElementNameOf(*row.Get(), u"Kühlart"));
  EXPECT_EQ("Kuehlart", SymbolOf(*row.Get(), u"Kühlart"));

  // The curve array is the first sweep's table with five zero quantities behind it.
  ASSERT_TRUE(curve);
  EXPECT_EQ(kHSPSynCurveColumns - 1, TableBound(curve.Get(), 2));
  EXPECT_EQ(5100.01, DoubleTableCell(curve.Get(), 170, 0));
  ExpectFigure(77.41613905779, DoubleTableCell(curve.Get(), 170, 14));
  EXPECT_EQ(0.0, DoubleTableCell(curve.Get(), 170, 20));
}

TEST_F(HSPSynRowBuilderTest, CoolingTemperatureClassAndTheSizingProgramsColumns) {
  const std::vector<std::u16string> sizing60 = {u"Auswahllistentyp", u"KühlartMotor", u"UNetz", u"Delta_T",
                                                u"P_DC_U_act"};
  const std::vector<std::u16string> sizing100 = {u"Auswahllistentyp", u"KühlartMotor", u"UNetz",
                                                 u"Delta_T",          u"Delta_T0100",  u"P_DC_U_act"};
  struct SCase {
    const char* name;
    Coolingtypes cooling;
    bool hundredKelvin;
    double nNenn;
    double md;
    const char* coolingLetter;
    const std::vector<std::u16string>* sizing;
  };
  const SCase cases[] = {
      {"fan", ctsurface, false, 4410.01, 115.4803736354, "S", &sizing60},
      {"100 K", ctnone, true, 4770.01, 95.33722167941, "N", &sizing100},
  };
  for (const SCase& testCase : cases) {
    SCOPED_TRACE(testCase.name);
    CInterfacePtr<CAuswahlliste> selection = Combination(m_database);
    ASSERT_EQ(S_OK, selection->put_CoolingType(testCase.cooling));
    ASSERT_EQ(S_OK, selection->put_dT_100K(testCase.hundredKelvin ? VARIANT_TRUE : VARIANT_FALSE));
    ASSERT_EQ(S_OK, selection->put_Mekasto(VARIANT_TRUE));
    CSafeArrayPtr curve;
    CInterfacePtr<_Zeile> row = SpindleRowOf(*selection.Get(), curve);
    ASSERT_TRUE(row);
    std::vector<std::u16string> keys = kSpindleRowKeys;
    keys.insert(keys.end(), testCase.sizing->begin(), testCase.sizing->end());
    ExpectKeysInOrder(*row.Get(), keys);
    EXPECT_EQ(testCase.cooling, ValueOf(*row.Get(), u"Kühlart").Get().iVal);
    ExpectFigure(testCase.nNenn, NumberOf(*row.Get(), u"Mnenn"));
    ExpectFigure(testCase.md, NumberOf(*row.Get(), u"Md"));
    EXPECT_EQ("MS", TextOf(*row.Get(), u"Auswahllistentyp"));
    EXPECT_EQ(testCase.coolingLetter, TextOf(*row.Get(), u"KühlartMotor"));
    EXPECT_EQ("U_Netz", SymbolOf(*row.Get(), u"UNetz"));
    EXPECT_EQ("3 x 400", TextOf(*row.Get(), u"UNetz"));
    EXPECT_EQ(testCase.hundredKelvin ? "100" : "60", TextOf(*row.Get(), u"Delta_T"));
    if (testCase.hundredKelvin) {
      EXPECT_EQ("100", TextOf(*row.Get(), u"Delta_T0100"));
      EXPECT_EQ("Nm", UnitOf(*row.Get(), u"Delta_T0100"));
    }
    EXPECT_EQ("Mekasto", ElementNameOf(*row.Get(), u"P_DC_U_act"));
    EXPECT_EQ(120.0, NumberOf(*row.Get(), u"P_DC_U_act"));
    EXPECT_EQ(2, DigitsOf(*row.Get(), u"P_DC_U_act"));
  }
}

TEST_F(HSPSynRowBuilderTest, FailuresBeforeAndAfterTheHandlerIsArmed) {
  struct SCase {
    const char* statements;
    int32_t number;
    const char* source;
    const char* description;
    // What the caller's curve array holds afterwards: its own, a zero table, or the first sweep.
    enum { kUntouched, kZero, kSwept } curve;
  };
  const SCase cases[] = {
      {"DELETE FROM TECHNISCHEDATEN WHERE TDID = 47 AND LFDNR = 15", static_cast<int32_t>(0x80040CA0u),
       "ActiveData", "Parameter 'n_UDCmin_M0' nicht gefunden!", SCase::kUntouched},
      {"DELETE FROM TECHNISCHEDATEN WHERE TYPENSCHLUESSEL = 'DQC060-_-__' AND LFDNR = 6",
       static_cast<int32_t>(0x80040541u), "ActiveList",
       "DQC060-1-NN: Parameter 'Ipeak1_4kHz' nicht gefunden!", SCase::kZero},
      {"DELETE FROM TECHNISCHEDATEN WHERE TDID = 47 AND LFDNR = 31", static_cast<int32_t>(0x80040541u),
       "ActiveList", "DQC060-1-NN: Parameter 'R_12' nicht gefunden!", SCase::kSwept},
  };
  for (const SCase& testCase : cases) {
    SCOPED_TRACE(testCase.statements);
    CTechDatabaseCopy database(testCase.statements);
    CInterfacePtr<CAuswahlliste> selection = Combination(database);
    SAFEARRAYBOUND bounds[2] = {{1, 0}, {1, 0}};
    CSafeArrayPtr curve(SafeArrayCreate(VT_R8, 2, bounds));
    const SAFEARRAY* own = curve.Get();
    try {
      static_cast<void>(SpindleRowOf(*selection.Get(), curve));
      ADD_FAILURE() << "no error";
    } catch (const CBasicError& error) {
      EXPECT_EQ(testCase.number, error.Number());
      EXPECT_EQ(testCase.source, error.Source());
      EXPECT_EQ(testCase.description, error.Description());
    }
    if (testCase.curve == SCase::kUntouched) {
      EXPECT_EQ(own, curve.Get());
      continue;
    }
    ASSERT_EQ(kHSPSynLastPoint, TableBound(curve.Get(), 1));
    ASSERT_EQ(kHSPSynCurveColumns - 1, TableBound(curve.Get(), 2));
    EXPECT_EQ(testCase.curve == SCase::kSwept ? 30.0 * 100 + 0.01 : 0.0,
              DoubleTableCell(curve.Get(), 100, 0));
  }
}

TEST_F(HSPSynRowBuilderTest, ControllersOfAnotherMakeAndOfAMultiAxisUnit) {
  {
    SCOPED_TRACE("foreign controller");
    CInterfacePtr<CAuswahlliste> selection = Combination(m_database, u"FRX010-1");
    CSafeArrayPtr curve;
    CInterfacePtr<_Zeile> row = SpindleRowOf(*selection.Get(), curve);
    ASSERT_TRUE(row);
    ExpectKeysInOrder(*row.Get(), kSpindleRowKeys);
    EXPECT_EQ("---", TextOf(*row.Get(), u"PWM"));
    EXPECT_EQ("540", TextOf(*row.Get(), u"Netz"));
    EXPECT_EQ("Netz", ElementNameOf(*row.Get(), u"Netz"));
    EXPECT_EQ("Fremd_Netz", SymbolOf(*row.Get(), u"Netz"));
  }
  struct SCase {
    const char16_t* unit;
    const char* shown;
  };
  // Axis 1 and the next one carry the current code "20"; axis 2 is the unit's last.
  const SCase cases[] = {
      {u"WJR0200000000000000-NAX01", "WJR0200000000000000 (AX01; AX02; 20A)"},
      {u"WJR0200000000000000-NAX02", "WJR0200000000000000 (AX02, 20A)"},
  };
  for (const SCase& testCase : cases) {
    SCOPED_TRACE(Utf16ToUtf8(testCase.unit));
    CInterfacePtr<CAuswahlliste> selection = Combination(m_database, testCase.unit);
    ASSERT_EQ(S_OK, PutCodeProperty(&CAuswahlliste::put_Versorgung, *selection.Get(),
                                    u"WJR0200000000000000-N-00-00-00-00-00-00"));
    CSafeArrayPtr curve;
    CInterfacePtr<_Zeile> row = SpindleRowOf(*selection.Get(), curve);
    ASSERT_TRUE(row);
    EXPECT_EQ(testCase.shown, TextOf(*row.Get(), u"Regelgerät"));
  }
}

TEST_F(HSPSynRowBuilderTest, StatusOfTheThreeUnits) {
  struct SCase {
    const char* statements;
    const char* status;
  };
  const SCase cases[] = {
      {"UPDATE TECHNISCHEDATEN SET WERT = 'aktiv' WHERE (TYPENSCHLUESSEL = 'SPQ160B-____-_' AND LFDNR = 34) "
       "OR (TYPENSCHLUESSEL = 'DQC060-_-__' AND TDID = 48 AND LFDNR = 1) "
       "OR (TYPENSCHLUESSEL = 'FVS540-1' AND LFDNR = 6)",
       "OK"},
      {"DELETE FROM TECHNISCHEDATEN WHERE TYPENSCHLUESSEL = 'SPQ160B-____-_' AND LFDNR = 34", "Vorl."},
      {"DELETE FROM TECHNISCHEDATEN WHERE TYPENSCHLUESSEL = 'FVS540-1' AND LFDNR = 6", "Vorl."},
  };
  for (const SCase& testCase : cases) {
    SCOPED_TRACE(testCase.statements);
    CTechDatabaseCopy database(testCase.statements);
    CInterfacePtr<CAuswahlliste> selection = Combination(database);
    CSafeArrayPtr curve;
    CInterfacePtr<_Zeile> row = SpindleRowOf(*selection.Get(), curve);
    ASSERT_TRUE(row);
    EXPECT_EQ(testCase.status, TextOf(*row.Get(), u"Status"));
    if (std::string(testCase.status) == "OK") {
      EXPECT_EQ(u"aktiv",
                DataItemText(*CAuswahllisteTestAccess(*selection.Get()).ReglerDaten(), u"AWL-Status"));
    }
  }
}

TEST_F(HSPSynRowBuilderTest, AWorkingPointGivesItsRowAndOnePointOfCurve) {
  CInterfacePtr<CAuswahlliste> selection = Combination(m_database);
  CAuswahllisteTestAccess access(*selection.Get());
  CSafeArrayPtr full;
  ASSERT_TRUE(SpindleRowOf(*selection.Get(), full));
  access.SetArbeitspunktmodus(true);
  access.SetArbeitspunktdrehzahl(3000.0);
  CSafeArrayPtr curve;
  CInterfacePtr<_Zeile> row = SpindleRowOf(*selection.Get(), curve);
  ASSERT_TRUE(row);
  // The one point is the rated point and the top of both powers.
  EXPECT_EQ(3000.01, NumberOf(*row.Get(), u"Mnenn"));
  EXPECT_EQ(3000.01, NumberOf(*row.Get(), u"NPkb"));
  for (int32_t column = 0; column < kHSPSynCurveColumns; ++column)
    EXPECT_EQ(DoubleTableCell(full.Get(), 100, column), DoubleTableCell(curve.Get(), 0, column)) << column;
  EXPECT_EQ(0.0, DoubleTableCell(curve.Get(), 1, 0));
}

TEST_F(HSPSynRowBuilderTest, AWorkingPointAboveTheSpeedLimitGivesNoRow) {
  // Above "n_max" = 6000 min-1 the combination has no torque, so there is no short-time torque
  // to form the duty cycle from: the builder hands over the curve, whose torques and powers at
  // the working point are 0, and no row. Above min("n_max", "n_UDCmax_M0") the sweep computes
  // nothing and the curve holds the working point's speed alone; at 6000 min-1 it computes the
  // point at 6000.01 min-1, just above "n_max".
  struct SCase {
    double speed;
    double curveSpeed;
  };
  const SCase cases[] = {{7000.0, 7000.0}, {6000.0, 6000.01}};
  CInterfacePtr<CAuswahlliste> selection = Combination(m_database);
  CAuswahllisteTestAccess access(*selection.Get());
  access.SetArbeitspunktmodus(true);
  for (const SCase& testCase : cases) {
    SCOPED_TRACE(testCase.speed);
    access.SetArbeitspunktdrehzahl(testCase.speed);
    CSafeArrayPtr curve;
    EXPECT_FALSE(SpindleRowOf(*selection.Get(), curve));
    ASSERT_TRUE(curve);
    EXPECT_EQ(testCase.curveSpeed, DoubleTableCell(curve.Get(), 0, kHSPSynSpeed));
    for (int32_t column : {kHSPSynContinuousPower, kHSPSynContinuousTorque, kHSPSynShortTimeTorque,
                           kHSPSynShortTimePower, kHSPSynMaxTorque, kHSPSynMotorThermalPower})
      EXPECT_EQ(0.0, DoubleTableCell(curve.Get(), 0, column)) << column;
    EXPECT_EQ(0.0, DoubleTableCell(curve.Get(), 1, kHSPSynSpeed));
  }
}

// ---- the builder in the list run, the curve and the working-point requests ----

TEST_F(HSPSynRowBuilderTest, TheListRunAddsTheRowOrItsFailureLine) {
  struct SCase {
    const char* statements;
    // The line ErrorString starts with; none for the row.
    const char* line;
  };
  const SCase cases[] = {
      {nullptr, nullptr},
      // A failure of the first six reads names no controller.
      {"DELETE FROM TECHNISCHEDATEN WHERE TDID = 47 AND LFDNR = 15",
       "SPQ160B-1500-0: Parameter 'n_UDCmin_M0' nicht gefunden!\r\n"},
      {"DELETE FROM TECHNISCHEDATEN WHERE TDID = 47 AND LFDNR = 31",
       "SPQ160B-1500-0: DQC060-1-NN: Parameter 'R_12' nicht gefunden!\r\n"},
  };
  for (const SCase& testCase : cases) {
    SCOPED_TRACE(testCase.line == nullptr ? "row" : testCase.line);
    CTechDatabaseCopy database(testCase.statements);
    CInterfacePtr<CAuswahlliste> selection = Combination(database);
    CInterfacePtr<_Zeilen> rows;
    ASSERT_EQ(S_OK,
              RunListOf(*selection.Get(), u"SPQ160B-1500-0", u"DQC060-1-NN", u"FVS540-1", alHSPSyn, rows));
    ASSERT_TRUE(rows);
    if (testCase.line == nullptr) {
      ASSERT_EQ(1, RowCountOf(*rows.Get()));
      CInterfacePtr<_Zeile> row = RowOf(*rows.Get(), u"1");
      ASSERT_TRUE(row);
      ExpectKeysInOrder(*row.Get(), kSpindleRowKeys);
      ExpectFigure(5100.01, NumberOf(*row.Get(), u"Mnenn"));
      ExpectFigure(41.34273124148, NumberOf(*row.Get(), u"Pd"));
      EXPECT_EQ("", ErrorStringOf(*selection.Get()));
    } else {
      EXPECT_EQ(0, RowCountOf(*rows.Get()));
      EXPECT_EQ(0u, ErrorStringOf(*selection.Get()).find(testCase.line)) << ErrorStringOf(*selection.Get());
    }
  }
}

TEST_F(HSPSynRowBuilderTest, CurveAndWorkingPointsOfTheCombination) {
  CInterfacePtr<CAuswahlliste> selection = Combination(m_database);
  CBstr motor(u"SPQ160B-1500-0"), controller(u"DQC060-1-NN"), supply(u"FVS540-1");
  Listenarten kind = alHSPSyn;
  double row = 0.0;
  CSafeArrayPtr curve;
  ASSERT_EQ(S_OK, selection->ErzeugeGraph(motor.Get(), controller.Get(), supply.Get(), &kind, &row, nullptr,
                                          curve.Receive()));
  ASSERT_TRUE(curve);
  EXPECT_EQ(kHSPSynCurveColumns - 1, TableBound(curve.Get(), 2));
  EXPECT_EQ(3000.01, DoubleTableCell(curve.Get(), 100, 0));

  // The working point at 3000 min-1 shows the maximum, short-time and continuous torque and the
  // motor's thermal power of the curve's point at 3000.01 min-1; the one at 7000 min-1, above
  // the motor's speed limit, shows no torque and no power.
  CBstr speeds(u"3000;7000");
  CSafeArrayPtr table;
  VARIANT_BOOL ok = VARIANT_FALSE;
  ASSERT_EQ(S_OK, selection->BerechneArbeitspunkte(speeds.Get(), table.Receive(), motor.Get(),
                                                   controller.Get(), supply.Get(), alHSPSyn, &ok));
  ASSERT_TRUE(ok != VARIANT_FALSE) << ErrorStringOf(*selection.Get());
  ASSERT_EQ(2, TableBound(table.Get(), 1));
  EXPECT_EQ("3000", ToText(TableCell(table.Get(), 1, 0).Get()));
  int32_t column = 1;
  for (int32_t quantity : {17, 15, 14, 18}) {
    SCOPED_TRACE(quantity);
    EXPECT_EQ(DoubleTableCell(curve.Get(), 100, quantity), ToDouble(TableCell(table.Get(), 1, column).Get()));
    EXPECT_EQ(0.0, ToDouble(TableCell(table.Get(), 2, column++).Get()));
  }
  EXPECT_EQ("7000", ToText(TableCell(table.Get(), 2, 0).Get()));
  EXPECT_EQ("SPQ160B-1500-0", ToText(TableCell(table.Get(), 2, 5).Get()));
}

}  // namespace
