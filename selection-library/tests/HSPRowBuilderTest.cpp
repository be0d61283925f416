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

// ---- the power chains ----

TEST_F(HSPRowBuilderTest, ChainsOfTheWorkedCombination) {
  CInterfacePtr<CAuswahlliste> selection = Combination(m_database);
  CHSPRowBuilder builder(*selection.Get());
  builder.ComputeValues();
  const SHSPSweepChains& c = builder.Chains();
  const SHSPValues& v = builder.Values();
  for (const auto& [name, expected, actual] :
       {std::tuple{"f_mS1", 1.0, c.f_mS1},
        {"P_mS1", 10.73973149282, c.mS1.P},
        {"n_kn_mS1", 3418.814525214, c.mS1.n_kn},
        {"P_rS1", 9.006552152274, c.rS1.P},
        {"n_kn_rS1", 3556.182223371, c.rS1.n_kn},
        {"n_gr_rS1", 7609.463903457, c.rS1.n_gr},
        {"P_mKB", 15.33129137419, c.mKB.P},
        {"P_rKB", 14.82948042298, c.rKB.P},
        {"n_gr_rKB", 4621.539766903, c.rKB.n_gr},
        {"M_max", 80.10617953691, v.M_max},
        // The voltage-limited corner's 23.98 kW lies below the peak current's 26.04 kW.
        {"P_max", 23.97660224632, c.max.P},
        {"n_kn_max", 2858.413080938, c.max.n_kn},
        {"P_nmax", 11.42250558289, v.P_nmax},
        {"P_sup", 122.8407272727, v.P_sup},
        {"n_end", 6000.0, v.n_end},
        {"K_M", 1.5, c.K_M},
        {"I_q", 20.0, c.I_q}}) {
    SCOPED_TRACE(name);
    ExpectHandFigure(expected, actual);
  }
  // The builder's curve table is the sweep's.
  const CSafeArrayPtr curve = builder.TakeCurve();
  EXPECT_EQ(3570.0, DoubleTableCell(curve.Get(), 119, kHSPSpeed));
  ExpectHandFigure(9.006552152274, DoubleTableCell(curve.Get(), 119, kHSPContinuousLimit));
}

TEST_F(HSPRowBuilderTest, SettingsAndDataThatChangeTheChains) {
  struct SCase {
    const char* name;
    const char* statements;
    int16_t pwm;
    // P_mS1, P_rS1, n_kn_rS1, I_q_rS1, P_rKB, M_max.
    double figures[6];
  };
  const SCase cases[] = {
      // 8 kHz: 15, 45 and 25 A; the 4 kHz current still limits the continuous chain to 18 A.
      {"8 kHz",
       nullptr,
       8,
       {10.73973149282, 9.006552152274, 4519.160259428, 12.68857754045, 12.42090029374, 66.42476947645}},
      // A resistance that is no number adds nothing: R_ges = "R_12".
      {"Fak_add_R -",
       "UPDATE TECHNISCHEDATEN SET WERT = '-' WHERE TYPENSCHLUESSEL = 'ASM132B-____-_' AND LFDNR = 135",
       4,
       {10.75434747919, 9.016758142756, 3560.211996509, 16.1245154966, 14.85783039655, 80.10617953691}},
      // A continuous current below i_mag leaves no torque-producing current: the knee is 9999.
      {"Icont below i_mag",
       "UPDATE TECHNISCHEDATEN SET WERT = '7' WHERE TYPENSCHLUESSEL = 'DQC018-_-__' AND TDID = 44 AND LFDNR "
       "= 7",
       4,
       {10.73973149282, 3.541356023029, 9999.0, 0.0, 14.82948042298, 80.10617953691}},
  };
  for (const SCase& testCase : cases) {
    SCOPED_TRACE(testCase.name);
    CTechDatabaseCopy database(testCase.statements);
    CInterfacePtr<CAuswahlliste> selection = Combination(database);
    ASSERT_EQ(S_OK, selection->put_PWMFrequenz(testCase.pwm));
    CHSPRowBuilder builder(*selection.Get());
    builder.ComputeValues();
    const SHSPSweepChains& c = builder.Chains();
    const double actual[6] = {c.mS1.P, c.rS1.P, c.rS1.n_kn, c.rS1.I, c.rKB.P, builder.Values().M_max};
    for (int figure = 0; figure < 6; ++figure) {
      SCOPED_TRACE(figure);
      ExpectHandFigure(testCase.figures[figure], actual[figure]);
    }
  }
}

TEST_F(HSPRowBuilderTest, OneControllerFamilyIsHeldToTheSupplysShortTimePower) {
  // With 10 kW continuous power the supply holds both controller chains to 0.9 x 10 kW; the
  // family of the short-time supply limit is held to the 30 s power 153.55 kW instead, which
  // leaves its short-time chain at the current's 14.83 kW.
  CTechDatabaseCopy database(
      "UPDATE TECHNISCHEDATEN SET WERT = '10' WHERE TYPENSCHLUESSEL = 'TVS540-1' AND LFDNR IN (7, 8);"
      "INSERT INTO TECHNISCHEDATEN SELECT 'DQT018-_-__', TDID, LFDNR, ZUSATZKOMPONENTE, WERT, SCHEITEL, "
      "Status, \"DSÄ\", \"NSÄ\" FROM TECHNISCHEDATEN WHERE TYPENSCHLUESSEL = 'DQC018-_-__'");
  for (const auto& [controller, shortTime] :
       {std::pair{u"DQC018-1-NN", 9.0}, std::pair{u"DQT018-1-NN", 14.82948042298}}) {
    SCOPED_TRACE(Utf16ToUtf8(controller));
    CInterfacePtr<CAuswahlliste> selection = Combination(database, u"ASM132B-3000-0", controller);
    CHSPRowBuilder builder(*selection.Get());
    builder.ComputeValues();
    ExpectHandFigure(9.0, builder.Chains().rS1.P);
    ExpectHandFigure(shortTime, builder.Chains().rKB.P);
  }
}

// ---- the row ----

const std::vector<std::u16string> kAsyncSpindleRowKeys = {
    u"Motor",    u"Kühlart",    u"P_Dauer", u"M_Dauer", u"Nnenn", u"NmaxPd",     u"Pkb",
    u"Mkb",      u"NPkb",       u"NmaxPkb", u"ED",      u"Pmax",  u"Mmax",       u"NMmax",
    u"NmaxPmax", u"Nmax",       u"PmxNmax", u"PDC",     u"J",     u"Regelgerät", u"PWM",
    u"SB",       u"Versorgung", u"Netz",    u"Zusatz",  u"Status"};

// The builder's row of the loaded combination; kennlinie receives its curve table.
CInterfacePtr<_Zeile> AsyncSpindleRowOf(CAuswahlliste& selection, CSafeArrayPtr& kennlinie) {
  CInterfacePtr<_Zeile> row;
  CAuswahllisteTestAccess(selection).ErzeugeZeileHSP(kennlinie, row);
  return row;
}

void SetParallel(CAuswahlliste& selection, std::u16string_view text) {
  CBstr value(text);
  BSTR raw = value.Get();
  ASSERT_EQ(S_OK, selection.put_RVJAnordnung(&raw));
}

TEST_F(HSPRowBuilderTest, RowOfTheWorkedCombination) {
  CInterfacePtr<CAuswahlliste> selection = Combination(m_database);
  // The cooling column is 0 whatever the cooling type.
  ASSERT_EQ(S_OK, selection->put_CoolingType(ctliquid));
  CSafeArrayPtr curve;
  CInterfacePtr<_Zeile> row = AsyncSpindleRowOf(*selection.Get(), curve);
  ASSERT_TRUE(row);
  ExpectKeysInOrder(*row.Get(), kAsyncSpindleRowKeys);

  ExpectColumns(*row.Get(),
                std::vector<SNumberColumn>{
                    {u"P_Dauer", "Dauerbetriebsdaten", "Pd", "kW", 9.006552152274, 1},
                    {u"M_Dauer", "Dauerbetriebsdaten", "Md", "Nm", 24.09315771827, 1},
                    // The first point past the controller's continuous knee at 3556.18 min-1.
                    {u"Nnenn", "Dauerbetriebsdaten", "Nnenn", "min-1", 3570.0, 0},
                    {u"NmaxPd", "Dauerbetriebsdaten", "NmxPd", "min-1", 6000.0, 0},
                    {u"Pkb", "Kurzzeitbetriebsdaten", "Pkb", "kW", 14.82948042298, 1},
                    {u"Mkb", "Kurzzeitbetriebsdaten", "Mkb", "Nm", 43.30933884999, 1},
                    {u"NPkb", "Kurzzeitbetriebsdaten", "NPkb", "min-1", 3270.0, 0},
                    {u"NmaxPkb", "Kurzzeitbetriebsdaten", "NmxPkb", "min-1", 4621.539766903, 0},
                    {u"ED", "Kurzzeitbetriebsdaten", "ED", "%", 30.94741218849, 0},
                    {u"Pmax", "Servobetriebsdaten", "Pmax", "kW", 23.97660224632, 1},
                    {u"Mmax", "Servobetriebsdaten", "Mmax", "Nm", 80.10617953691, 1},
                    {u"NMmax", "Servobetriebsdaten", "NMmax", "min-1", 2858.413080938, 0},
                    {u"NmaxPmax", "Servobetriebsdaten", "NmxPmx", "min-1", 2858.413080938, 0},
                    {u"Nmax", "Servobetriebsdaten", "Nmax", "min-1", 6000.0, 0},
                    {u"PmxNmax", "Servobetriebsdaten", "PmxNmax", "kW", 11.42250558289, 1},
                    {u"PDC", "Servobetriebsdaten", "PDC", "kW", 16.47720046998, 1},
                    {u"SB", "Regelgerät", "SB", "%", 150.0, 0},
                },
                1e-9);

  ExpectColumns(*row.Get(), std::vector<STextColumn>{
                                {u"Motor", "Motortyp", "Motor", "(f_amb:100%)", "ASM132B-3000-0", 0},
                                // The inertia as the reader gives it, with the item's five decimal places.
                                {u"J", "Mekasto", "J", "kgm2", "0.04500", 7},
                                {u"Regelgerät", "Regelgerät", "Regelgeraet", "", "DQC018-1-NN", 0},
                                {u"Versorgung", "Versorgung", "Versorgung", "", "TVS540-1", 0},
                                {u"Netz", "Netz", "Netz", "V", "3xAC400V (0%)", 0},
                                {u"Zusatz", "Zusatz", "Zusatz", "", "", 0},
                                {u"Status", "Status", "Status", "", "OK", 0},
                            });
  ExpectIntegerColumns(*row.Get(), {{u"Kühlart", 0}, {u"PWM", 4}});

  // The curve array is the sweep's table.
  ASSERT_TRUE(curve);
  EXPECT_EQ(kHSPLastPoint, TableBound(curve.Get(), 1));
  EXPECT_EQ(kHSPCurveRows - 1, TableBound(curve.Get(), 2));
  EXPECT_EQ(3270.0, DoubleTableCell(curve.Get(), 109, kHSPSpeed));
  ExpectHandFigure(14.82948042298, DoubleTableCell(curve.Get(), 109, kHSPShortTimeLimit));

  // For the sizing program four columns follow, the supply's DC-bus power last.
  ASSERT_EQ(S_OK, selection->put_Mekasto(VARIANT_TRUE));
  CInterfacePtr<_Zeile> sizing = AsyncSpindleRowOf(*selection.Get(), curve);
  std::vector<std::u16string> keys = kAsyncSpindleRowKeys;
  keys.insert(keys.end(), {u"Auswahllistentyp", u"KühlartMotor", u"UNetz", u"P_DC_U_act"});
  ExpectKeysInOrder(*sizing.Get(), keys);
  EXPECT_EQ("MS", TextOf(*sizing.Get(), u"Auswahllistentyp"));
  EXPECT_EQ("F", TextOf(*sizing.Get(), u"KühlartMotor"));
  EXPECT_EQ("3 x 400", TextOf(*sizing.Get(), u"UNetz"));
  ExpectHandFigure(122.8407272727, NumberOf(*sizing.Get(), u"P_DC_U_act"));
  EXPECT_EQ(2, DigitsOf(*sizing.Get(), u"P_DC_U_act"));
}

TEST_F(HSPRowBuilderTest, TwoMotorsInParallelAndTheNewerGeneration) {
  struct SCase {
    const char* name;
    const char16_t* motor;
    const char16_t* arrangement;
    const char* motorText;
    // Pd, Pmax, Mmax, NMmax, PmxNmax.
    double figures[5];
  };
  const SCase cases[] = {
      {"single",
       u"ASM132B-3000-0",
       u"",
       "ASM132B-3000-0",
       {9.006552152274, 23.97660224632, 80.10617953691, 2858.413080938, 11.42250558289}},
      // Only the exact spelling "true" is the parallel arrangement.
      {"True",
       u"ASM132B-3000-0",
       u"True",
       "ASM132B-3000-0",
       {9.006552152274, 23.97660224632, 80.10617953691, 2858.413080938, 11.42250558289}},
      // Each motor gets half the controller's currents; powers, torques and inertia are doubled,
      // the speeds and the power at the maximum speed stay those of one motor.
      {"parallel",
       u"ASM132B-3000-0",
       u"true",
       "2x ASM132B-3000-0",
       {7.771641793727, 26.77471268523, 77.36278174937, 3305.187589717, 11.42250558289}},
      // The newer generation reads the same figures under "iq_n1" and "K_M_derat".
      {"newer generation",
       u"ASP132B-3000-0",
       u"",
       "ASP132B-3000-0",
       {9.006552152274, 23.97660224632, 80.10617953691, 2858.413080938, 11.42250558289}},
  };
  for (const SCase& testCase : cases) {
    SCOPED_TRACE(testCase.name);
    CInterfacePtr<CAuswahlliste> selection = Combination(m_database, testCase.motor);
    SetParallel(*selection.Get(), testCase.arrangement);
    CSafeArrayPtr curve;
    CInterfacePtr<_Zeile> row = AsyncSpindleRowOf(*selection.Get(), curve);
    ASSERT_TRUE(row);
    EXPECT_EQ(testCase.motorText, TextOf(*row.Get(), u"Motor"));
    int figure = 0;
    for (const char16_t* key : {u"P_Dauer", u"Pmax", u"Mmax", u"NMmax", u"PmxNmax"}) {
      SCOPED_TRACE(Utf16ToUtf8(key));
      ExpectHandFigure(testCase.figures[figure++], NumberOf(*row.Get(), key));
    }
    if (std::u16string_view(testCase.arrangement) == u"true") {
      ExpectHandFigure(0.09, NumberOf(*row.Get(), u"J"));
      EXPECT_EQ(6000.0, NumberOf(*row.Get(), u"Nnenn"));
    } else {
      EXPECT_EQ("0.04500", TextOf(*row.Get(), u"J"));
    }
  }
}

TEST_F(HSPRowBuilderTest, AWorkingPointGivesTheCurveAndNoRow) {
  CInterfacePtr<CAuswahlliste> selection = Combination(m_database);
  CAuswahllisteTestAccess access(*selection.Get());
  access.SetArbeitspunktmodus(true);
  access.SetArbeitspunktdrehzahl(2000.4);
  CSafeArrayPtr curve;
  CInterfacePtr<_Zeile> row = AsyncSpindleRowOf(*selection.Get(), curve);
  EXPECT_FALSE(row);
  EXPECT_EQ(u";;", access.Arbeitspunktwerte());
  ASSERT_TRUE(curve);
  EXPECT_EQ(kHSPLastPoint, TableBound(curve.Get(), 1));
  ExpectHandFigure(2000.01, DoubleTableCell(curve.Get(), 0, kHSPSpeed));
  // Below the maximum chain's knee the maximum torque is the chain's 80.11 Nm.
  ExpectHandFigure(80.10617953691, DoubleTableCell(curve.Get(), 0, kHSPMaximumTorque));
  EXPECT_EQ(0.0, DoubleTableCell(curve.Get(), 1, kHSPSpeed));
}

TEST_F(HSPRowBuilderTest, FailuresHandOverTheRowAndTheCurveAsFarAsTheyGot) {
  struct SCase {
    const char* statements;
    // The description begins with this text.
    const char* description;
    // The columns of the row handed over; 0 for none.
    int32_t columns;
    bool swept;
  };
  const SCase cases[] = {
      // The motor's knee at 3418.8 min-1 lies above "Fak_n_0".
      {"UPDATE TECHNISCHEDATEN SET WERT = '2500' WHERE TYPENSCHLUESSEL = 'ASM132B-____-_' AND LFDNR = 139",
       "DQC018-1-NN: Fehler in Formel: f_n_knS1_zw = 1.2 / Sqr(2500) * Sqr(2500 - 3418.81452521", 0, false},
      // "Fak_add_R" must exist.
      {"DELETE FROM TECHNISCHEDATEN WHERE TYPENSCHLUESSEL = 'ASM132B-____-_' AND LFDNR = 135",
       "DQC018-1-NN: Parameter 'Fak_add_R' nicht gefunden!", 0, false},
      // The inertia column fails after the first 18 columns.
      {"DELETE FROM TECHNISCHEDATEN WHERE TYPENSCHLUESSEL = 'ASM132B-____-_' AND LFDNR = 69",
       "DQC018-1-NN: Parameter 'J_rot' nicht gefunden!", 18, true},
  };
  for (const SCase& testCase : cases) {
    SCOPED_TRACE(testCase.statements);
    CTechDatabaseCopy database(testCase.statements);
    CInterfacePtr<CAuswahlliste> selection = Combination(database);
    CSafeArrayPtr curve;
    CInterfacePtr<_Zeile> row;
    try {
      CAuswahllisteTestAccess(*selection.Get()).ErzeugeZeileHSP(curve, row);
      ADD_FAILURE() << "no error";
    } catch (const CBasicError& error) {
      EXPECT_EQ(static_cast<int32_t>(0x80040541u), error.Number());
      EXPECT_EQ("ActiveList", error.Source());
      EXPECT_EQ(0u, error.Description().find(testCase.description)) << error.Description();
    }
    if (testCase.columns == 0) {
      EXPECT_FALSE(row);
    } else {
      ASSERT_TRUE(row);
      std::vector<std::u16string> keys(kAsyncSpindleRowKeys.begin(),
                                       kAsyncSpindleRowKeys.begin() + testCase.columns);
      ExpectKeysInOrder(*row.Get(), keys);
    }
    ASSERT_TRUE(curve);
    ASSERT_EQ(kHSPLastPoint, TableBound(curve.Get(), 1));
    ASSERT_EQ(kHSPCurveRows - 1, TableBound(curve.Get(), 2));
    EXPECT_EQ(testCase.swept ? 3000.0 : 0.0, DoubleTableCell(curve.Get(), 100, kHSPSpeed));
  }
}

TEST_F(HSPRowBuilderTest, TheListRunAddsTheRowOnceAndReportsFailures) {
  // A second controller of the same data repeats positions 3 to 16 and is not added.
  CInterfacePtr<CAuswahlliste> selection = Combination(m_database);
  CInterfacePtr<_Zeilen> rows;
  ASSERT_EQ(S_OK, RunListOf(*selection.Get(), u"ASM132B-3000-0", u"DQC018-1-NN:DQC018-2-NN", u"TVS540-1",
                            alHSP, rows));
  ASSERT_TRUE(rows);
  ASSERT_EQ(1, RowCountOf(*rows.Get())) << ErrorStringOf(*selection.Get());
  CInterfacePtr<_Zeile> row = RowOf(*rows.Get(), u"1");
  ASSERT_TRUE(row);
  ExpectKeysInOrder(*row.Get(), kAsyncSpindleRowKeys);
  ExpectHandFigure(9.006552152274, NumberOf(*row.Get(), u"P_Dauer"));
  EXPECT_EQ("DQC018-1-NN", TextOf(*row.Get(), u"Regelgerät"));
  EXPECT_EQ("", ErrorStringOf(*selection.Get()));

  // A supply of another make leaves the 0.3 s power at 0: the maximum chain's limit speed divides
  // by it and the candidate fails with a message line.
  CInterfacePtr<CAuswahlliste> foreign = Combination(m_database);
  ASSERT_EQ(S_OK, RunListOf(*foreign.Get(), u"ASM132B-3000-0", u"DQC018-1-NN", u"FVS540-1", alHSP, rows));
  ASSERT_TRUE(rows);
  EXPECT_EQ(0, RowCountOf(*rows.Get()));
  EXPECT_EQ(0u, ErrorStringOf(*foreign.Get()).find("ASM132B-3000-0: DQC018-1-NN: "))
      << ErrorStringOf(*foreign.Get());
}

TEST_F(HSPRowBuilderTest, CurveAndWorkingPointsOfTheCombination) {
  CInterfacePtr<CAuswahlliste> selection = Combination(m_database);
  CBstr motor(u"ASM132B-3000-0"), controller(u"DQC018-1-NN"), supply(u"TVS540-1");
  Listenarten kind = alHSP;
  double rowNumber = 0.0;
  CSafeArrayPtr curve;
  ASSERT_EQ(S_OK, selection->ErzeugeGraph(motor.Get(), controller.Get(), supply.Get(), &kind, &rowNumber,
                                          nullptr, curve.Receive()));
  ASSERT_TRUE(curve);
  EXPECT_EQ(kHSPCurveRows - 1, TableBound(curve.Get(), 2));
  EXPECT_EQ(3570.0, DoubleTableCell(curve.Get(), 119, kHSPSpeed));

  // At 2000 min-1 the point at 2000.01 min-1: the maximum chain's 80.11 Nm, the controller's
  // short-time 1.5 x 28.91 Nm and continuous 1.5 x 16.12 Nm, the motor's continuous power
  // 1.5 x 20 x 3.1415 / 30000 x 2000.01 kW; beyond "n_max" zeros.
  CBstr speeds(u"2000;7000");
  CSafeArrayPtr table;
  VARIANT_BOOL ok = VARIANT_FALSE;
  ASSERT_EQ(S_OK, selection->BerechneArbeitspunkte(speeds.Get(), table.Receive(), motor.Get(),
                                                   controller.Get(), supply.Get(), alHSP, &ok));
  ASSERT_TRUE(ok != VARIANT_FALSE) << ErrorStringOf(*selection.Get());
  const double expected[2][4] = {{80.10617953691, 43.3704968844, 24.1867732449, 6.283031415},
                                 {0.0, 0.0, 0.0, 0.0}};
  for (int32_t point = 0; point < 2; ++point) {
    SCOPED_TRACE(point);
    for (int32_t column = 1; column <= 4; ++column)
      ExpectHandFigure(expected[point][column - 1],
                       ToDouble(TableCell(table.Get(), point + 1, column).Get()));
  }
}

}  // namespace
