// HSPRowBuilderTest.cpp - the speed sweeps of the asynchronous lists and the main-spindle list of
// the asynchronous motors, checked against one combination worked out by hand.
//
// The combination: motor ASM132B (iq 20 A, i_mag 8 A, K_M 1.5 Nm/A, R 0.3 + 0.02 ohm, L 5 + 0.5
// mH, two pole pairs, field weakening 1.2 / sqrt(12000), eta 0.9, 6000 min-1 at most, rated at
// 3000 min-1), controller DQC018 at 4 kHz (18 A continuous, 54 A peak, 30 A short-time) and the
// table supply TVS540, settings 400 V, 0 %, fUmgeb 100 %: U_DC_act = 566.04 V and the supply's
// continuous power 122.84 kW there.
//
// Chains: I_ges = sqrt(20² + 8²) = 21.54 A; the motor's continuous power at it is 10.74 kW with
// its knee at 3418.8 min-1, below Fak_n_0, so f_mS1 = 1; the controller's continuous chain takes
// min(18 A, 21.54 A) = 18 A (9.007 kW, knee 9550 x 9.007 / (sqrt(18² - 8²) x 1.5) = 3556.2
// min-1); the maximum chain is held to the voltage-limited corner: with 54 A, sqrt(54² - 8²) x 1.5
// = 80.11 Nm up to 2858.4 min-1, 23.98 kW, below the 26.04 kW of the peak current.
#include "selection-library/interface/Auswahlliste.h"

#include "selection-library/builders/internal/AsyncSweep.h"
#include "selection-library/builders/internal/HSPRowBuilder.h"
#include "selection-library/interface/ResultCollections.h"
#include "selection-library/runtime-kit/BasicRuntime.h"
#include "selection-library/runtime-kit/DoubleTable.h"
#include "selection-library/tests/AuswahllisteTestAccess.h"
#include "selection-library/tests/ResultRowTestAccess.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <tuple>
#include <vector>

namespace {

// Relative 1e-9, the precision of the figures worked out by hand.
void ExpectHandFigure(double expected, double actual) {
  EXPECT_NEAR(expected, actual, std::abs(expected) * 1e-9 + 1e-12);
}

void ExpectHandRow(const SAFEARRAY* table, int32_t point, const std::vector<double>& expected) {
  for (size_t row = 0; row < expected.size(); ++row) {
    SCOPED_TRACE(row);
    ExpectHandFigure(expected[row], DoubleTableCell(table, point, static_cast<int32_t>(row)));
  }
}

// Every cell of the table but those of point 0's speed is 0.
void ExpectOnlySpeedAtPointZero(const SAFEARRAY* table, double speed) {
  for (int32_t point = 0; point <= DoubleTableLastRow(table); ++point) {
    for (int32_t row = 0; row <= TableBound(table, 2); ++row)
      ASSERT_EQ(point == 0 && row == 0 ? speed : 0.0, DoubleTableCell(table, point, row))
          << point << ", " << row;
  }
}

constexpr SAsyncChain kHandMotorContinuous{5000.0, 10.0, 3000.0, 0.0};
// Constant torque over the whole range, so the field-weakening factor shows at every speed.
constexpr SAsyncChain kHandMotorShortTime{99999.0, 15.0, 99999.0, 0.0};
constexpr SAsyncChain kHandControllerContinuous{7000.0, 9.0, 3500.0, 16.0};
constexpr SAsyncChain kHandControllerShortTime{4500.0, 14.0, 3200.0, 29.0};
constexpr SAsyncChain kHandMaximum{2800.0, 24.0, 2800.0, 53.0};

// Chains chosen for the sweeps: K_M 1.5 Nm/A, I_q 20 A, and a floor of the field-weakening factor
// of 0.5, which the motor's 1.2 / sqrt(12000) x sqrt(12000 - n) passes at 6000 min-1 (0.8485).
SHSPSweepChains HandHSPChains() {
  SHSPSweepChains chains;
  chains.f_mS1 = 0.5;
  chains.K_M = 1.5;
  chains.I_q = 20.0;
  chains.mS1 = kHandMotorContinuous;
  chains.mKB = kHandMotorShortTime;
  chains.rS1 = kHandControllerContinuous;
  chains.rKB = kHandControllerShortTime;
  chains.max = kHandMaximum;
  return chains;
}
SS1SweepChains HandS1Chains() {
  SS1SweepChains chains;
  chains.f_mS1 = 0.5;
  chains.K_M = 1.5;
  chains.I_q = 20.0;
  chains.mS1 = kHandMotorContinuous;
  chains.mKB10 = kHandMotorShortTime;
  chains.mKB60 = kHandMotorContinuous;
  chains.rS1 = kHandControllerContinuous;
  chains.rKB10 = kHandControllerShortTime;
  chains.rKB60 = kHandMaximum;
  return chains;
}
SServoSweepChains HandServoChains() {
  SServoSweepChains chains;
  chains.f_mS1 = 0.5;
  chains.K_M = 1.5;
  chains.I_q = 20.0;
  chains.mS1 = kHandMotorContinuous;
  chains.mKB = kHandMotorShortTime;
  chains.mKB.I = 30.0;
  chains.rS1 = kHandControllerContinuous;
  chains.pk = kHandMaximum;
  chains.sKB = kHandControllerShortTime;
  chains.max = kHandMaximum;
  chains.rKB = kHandControllerContinuous;
  chains.rKB.I = 12.0;
  return chains;
}

class HSPRowBuilderTest : public ::testing::Test {
protected:
  // A selection with the worked combination loaded through its properties.
  CInterfacePtr<CAuswahlliste> Combination(const CTechDatabaseCopy& database,
                                           std::u16string_view motor = u"ASM132B-3000-0",
                                           std::u16string_view controller = u"DQC018-1-NN") {
    CInterfacePtr<CAuswahlliste> selection = database.OpenSelection();
    selection->SetzeStandardwerte(alHSP);
    EXPECT_EQ(S_OK, selection->put_PWMFrequenz(4));
    EXPECT_EQ(S_OK, selection->put_SpannungsToleranz(0.0));
    EXPECT_EQ(S_OK, selection->put_fUmgeb(100.0));
    EXPECT_EQ(S_OK, PutCodeProperty(&CAuswahlliste::put_motor, *selection.Get(), motor));
    EXPECT_EQ(S_OK, PutCodeProperty(&CAuswahlliste::put_Regler, *selection.Get(), controller));
    EXPECT_EQ(S_OK, PutCodeProperty(&CAuswahlliste::put_Versorgung, *selection.Get(), u"TVS540-1"));
    return selection;
  }

  CDecimalSeparatorScope m_separator{'.'};
  CTechDatabaseCopy m_database;
};

// ---- the sweeps ----

TEST_F(HSPRowBuilderTest, MainSpindleSweepOfHandChains) {
  CInterfacePtr<CAuswahlliste> selection = Combination(m_database);
  double nEnd = 0.0;
  const CSafeArrayPtr table = CAuswahllisteTestAccess(*selection.Get()).KennlinieHSP(HandHSPChains(), nEnd);
  ASSERT_TRUE(table);
  EXPECT_EQ(kHSPLastPoint, TableBound(table.Get(), 1));
  EXPECT_EQ(kHSPCurveRows - 1, TableBound(table.Get(), 2));
  EXPECT_EQ(6000.0, nEnd);
  // Steps of 30 min-1 from 0.01; the rated speed 3000 is a point of its own and the later points
  // continue from it.
  for (int32_t point = 0; point <= kHSPLastPoint; ++point) {
    SCOPED_TRACE(point);
    ExpectHandFigure(point < 100 ? 30.0 * point + 0.01 : 3000.0 + 30.0 * (point - 100),
                     DoubleTableCell(table.Get(), point, 0));
    EXPECT_EQ(0.0, DoubleTableCell(table.Get(), point, 11));
  }
  {
    SCOPED_TRACE("1500.01");
    ExpectHandRow(table.Get(), 50,
                  {1500.01, 4.712281415, 7.0684221225, 3.769825132, 6.83280805175, 12.48754574975,
                   3.769825132, 6.83280805175, 24.0, 43.5, 79.5, 0.0});
  }
  {
    // The motor's short-time chain is derated by 0.8485; the drive's are not.
    SCOPED_TRACE("6000");
    ExpectHandRow(table.Get(), 200,
                  {6000.0, 8.333333333333, 23.99086029345, 9.0, 10.5, 11.2, 8.333333333333, 10.5,
                   13.263303093, 16.71176189718, 17.825879357, 0.0});
  }
}

TEST_F(HSPRowBuilderTest, TwoMotorsDoubleTheRowsEachSweepNames) {
  CInterfacePtr<CAuswahlliste> selection = Combination(m_database);
  CBstr parallel(u"true");
  BSTR raw = parallel.Get();
  ASSERT_EQ(S_OK, selection->put_RVJAnordnung(&raw));
  CAuswahllisteTestAccess access(*selection.Get());
  double nEnd = 0.0;
  {
    // The short-time limit is twice the single motor's min(23.99, 10.5, 11.2); rows 2 to 4 stay.
    SCOPED_TRACE("main spindle");
    const CSafeArrayPtr table = access.KennlinieHSP(HandHSPChains(), nEnd);
    ExpectHandRow(table.Get(), 200,
                  {6000.0, 16.66666666667, 23.99086029345, 9.0, 10.5, 22.4, 16.66666666667, 21.0,
                   26.526606186, 33.42352379437, 35.65175871399, 0.0});
  }
  {
    SCOPED_TRACE("S1");
    const CSafeArrayPtr single = access.KennlinieS1(HandS1Chains(), 3000);
    ExpectHandRow(single.Get(), 0,
                  {3000.0, 18.849, 18.849, 14.13675, 7.5396, 13.665525, 22.4, 15.0792, 13.665525, 14.13675,
                   48.0, 87.0, 90.0, 9.4245});
  }
}

TEST_F(HSPRowBuilderTest, S1AndServoSweepsOfHandChains) {
  // "n_max" 6000.7: the S1 sweep ends at 6000, the servo sweep at the whole value, in steps of
  // 30.0035 min-1 (3000 + 100 x 30.0035 = 6000.35 at its point 200; point 201 stays 0).
  // The item is stored with one decimal place, so the reader keeps the fraction.
  CTechDatabaseCopy database(
      "UPDATE TECHNISCHEDATEN SET WERT = '6000.7' WHERE TYPENSCHLUESSEL = 'ASM132B-____-_' AND LFDNR = 68;"
      "UPDATE TECHDATDETAILDATEN SET NKS = '1' WHERE TDID = 43 AND LFDNR = 68");
  CInterfacePtr<CAuswahlliste> selection = Combination(database);
  ASSERT_EQ(S_OK, selection->put_Faktor_KZ_10s(2.0));
  ASSERT_EQ(S_OK, selection->put_Faktor_KZ_60s(1.5));
  CAuswahllisteTestAccess access(*selection.Get());

  double nEnd = 0.0;
  const CSafeArrayPtr spindle = access.KennlinieHSP(HandHSPChains(), nEnd);
  EXPECT_EQ(6000.0, nEnd);
  EXPECT_EQ(6000.0, DoubleTableCell(spindle.Get(), 200, 0));

  const CSafeArrayPtr s1 = access.KennlinieS1(HandS1Chains(), 0);
  EXPECT_EQ(kS1LastPoint, TableBound(s1.Get(), 1));
  EXPECT_EQ(kS1CurveRows - 1, TableBound(s1.Get(), 2));
  EXPECT_EQ(6000.0, DoubleTableCell(s1.Get(), 200, 0));
  {
    // The single point of the S1 sweep at exactly 3000 min-1: row 13 repeats row 1 and the
    // continuous limit is min(row 13, row 4, row 5).
    SCOPED_TRACE("S1 at 3000");
    const CSafeArrayPtr single = access.KennlinieS1(HandS1Chains(), 3000);
    ExpectHandRow(single.Get(), 0,
                  {3000.0, 9.4245, 18.849, 14.13675, 7.5396, 13.665525, 22.4, 7.5396, 13.665525, 14.13675,
                   24.0, 43.5, 45.0, 9.4245});
    for (int32_t point = 1; point <= kS1LastPoint; ++point)
      ASSERT_EQ(0.0, DoubleTableCell(single.Get(), point, 0));
  }

  const CSafeArrayPtr servo = access.KennlinieServo(HandServoChains());
  ASSERT_EQ(kServoLastPoint, TableBound(servo.Get(), 1));
  ASSERT_EQ(kServoCurveRows - 1, TableBound(servo.Get(), 2));
  {
    SCOPED_TRACE("servo at 1500.185");
    ExpectHandRow(servo.Get(), 50,
                  {1500.185, 4.7128311775, 30.0, 7.06924676625, 3.770264942, 12.48900262038, 6.833605207375,
                   12.48900262038, 12.48900262038, 6.833605207375, 2.8276987065, 2.8276987065, 18.0, 18.0,
                   79.5, 43.5, 2.8276987065});
  }
  {
    SCOPED_TRACE("servo at 6000.35");
    ExpectHandRow(servo.Get(), 200,
                  {6000.35, 8.332847250577, 13.26175584303, 23.99155997586, 9.0, 11.19934670478,
                   10.49938753573, 11.19934670478, 11.19934670478, 10.49938753573, 9.0, 8.332847250577,
                   13.26175584303, 13.26175584303, 17.82379985303, 16.70981236221, 8.332847250577});
  }
  for (int32_t row = 0; row < kServoCurveRows; ++row) EXPECT_EQ(0.0, DoubleTableCell(servo.Get(), 201, row));

  // Two motors double the servo rows 2, 13, 14 and 15, not the continuous torque of row 12.
  CBstr parallel(u"true");
  BSTR raw = parallel.Get();
  ASSERT_EQ(S_OK, selection->put_RVJAnordnung(&raw));
  const CSafeArrayPtr doubled = access.KennlinieServo(HandServoChains());
  ExpectHandRow(doubled.Get(), 200,
                {6000.35, 8.332847250577, 26.52351168605, 23.99155997586, 9.0, 11.19934670478, 10.49938753573,
                 11.19934670478, 11.19934670478, 10.49938753573, 9.0, 8.332847250577, 13.26175584303,
                 26.52351168605, 35.64759970606, 33.41962472443, 8.332847250577});
}

TEST_F(HSPRowBuilderTest, WorkingPointsOfTheThreeSweeps) {
  struct SCase {
    const char* name;
    double speed;
    // The point's speed in the main-spindle, S1 and servo sweeps; 0 where only the speed is kept.
    double spindle, s1, servo;
  };
  const SCase cases[] = {
      {"rounded", 2000.4, 2000.01, 2000.0, 2000.41},
      // A working point at standstill is one point at 0.01 min-1, never a sweep that stands still.
      {"standstill", 0.0, 0.01, 0.01, 0.01},
      // Beyond "n_max" 6000 only the speed is written.
      {"beyond n_max", 7000.0, 0.0, 0.0, 0.0},
  };
  CInterfacePtr<CAuswahlliste> selection = Combination(m_database);
  CAuswahllisteTestAccess access(*selection.Get());
  access.SetArbeitspunktmodus(true);
  for (const SCase& testCase : cases) {
    SCOPED_TRACE(testCase.name);
    access.SetArbeitspunktdrehzahl(testCase.speed);
    double nEnd = 0.0;
    const CSafeArrayPtr tables[] = {access.KennlinieHSP(HandHSPChains(), nEnd),
                                    access.KennlinieS1(HandS1Chains(), 0),
                                    access.KennlinieServo(HandServoChains())};
    const double speeds[] = {testCase.spindle, testCase.s1, testCase.servo};
    for (size_t sweep = 0; sweep < 3; ++sweep) {
      SCOPED_TRACE(sweep);
      const SAFEARRAY* table = tables[sweep].Get();
      if (speeds[sweep] == 0.0) {
        ExpectOnlySpeedAtPointZero(table, testCase.speed);
        continue;
      }
      ExpectHandFigure(speeds[sweep], DoubleTableCell(table, 0, 0));
      EXPECT_GT(DoubleTableCell(table, 0, 1), 0.0);
      for (int32_t point = 1; point <= DoubleTableLastRow(table); ++point)
        ASSERT_EQ(0.0, DoubleTableCell(table, point, 0)) << point;
    }
  }
  // The main-spindle sweep's point at 2000.01 min-1: the motor's continuous chain in its
  // constant-torque range, 1.5 x 20 x 3.1415 / 30000 x 2000.01.
  access.SetArbeitspunktdrehzahl(2000.4);
  double nEnd = 0.0;
  const CSafeArrayPtr point = access.KennlinieHSP(HandHSPChains(), nEnd);
  ExpectHandFigure(6.283031415, DoubleTableCell(point.Get(), 0, 1));
}

TEST_F(HSPRowBuilderTest, AFullSweepEndingAtStandstillRunsPastTheTable) {
  // "n_max" 0.4 cuts the main-spindle and S1 end speeds to 0, a step of 0; the servo sweep takes
  // the whole value and steps by 0.002 min-1, and fails only at an "n_max" of 0.
  struct SCase {
    const char* nMax;
    bool servoFails;
  };
  for (const SCase& testCase : {SCase{"0.4", false}, SCase{"0", true}}) {
    SCOPED_TRACE(testCase.nMax);
    CTechDatabaseCopy database(("UPDATE TECHNISCHEDATEN SET WERT = '" + std::string(testCase.nMax) +
                                "' WHERE TYPENSCHLUESSEL = 'ASM132B-____-_' AND LFDNR = 68;"
                                "UPDATE TECHDATDETAILDATEN SET NKS = '1' WHERE TDID = 43 AND LFDNR = 68")
                                   .c_str());
    CInterfacePtr<CAuswahlliste> selection = Combination(database);
    CAuswahllisteTestAccess access(*selection.Get());
    double nEnd = 0.0;
    for (int sweep = 0; sweep < 3; ++sweep) {
      SCOPED_TRACE(sweep);
      const bool fails = sweep < 2 || testCase.servoFails;
      try {
        if (sweep == 0) static_cast<void>(access.KennlinieHSP(HandHSPChains(), nEnd));
        if (sweep == 1) static_cast<void>(access.KennlinieS1(HandS1Chains(), 0));
        if (sweep == 2) {
          const CSafeArrayPtr servo = access.KennlinieServo(HandServoChains());
          ExpectHandFigure(0.01 + 200 * 0.002, DoubleTableCell(servo.Get(), 200, 0));
        }
        EXPECT_FALSE(fails) << "no error";
      } catch (const CBasicError& error) {
        EXPECT_TRUE(fails);
        EXPECT_EQ(kErrorSubscriptOutOfRange, error.Number());
      }
    }
  }
}

}  // namespace
