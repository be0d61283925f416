// ServoQXZHSRowBuilderTest.cpp - the servo list of the high-speed spindle motors and its limit
// curve, checked against the combination of the main-spindle list worked out by hand.
//
// The motor HSM160B (M_max 40 N·m reached at 3639.677 min-1, 20 N·m rated up to 3726.554
// min-1, overload torque 34.580 N·m, n_max 18000 min-1) on the controller GVZ01 at 4 kHz and the
// supply FVS540 (120 kW), fUmgeb 100 %, overload capability 200 %. The q-currents of the rules
// (the q-component is 3 / sqrt(10) of a current): rated 20 A, overload 40 A, maximum 47.434 A,
// the controller's peak 56.921 A and continuous 37.947 and 28.460 A. Row 1 with 20 N·m at
// standstill, 40 N·m peak (peak q-current 47.434 A above its continuous 34.785 A) and 30.779 N·m
// continuous; row 2 with 26.168 N·m peak and continuous (28.460 A). Near standstill every power
// line lies far above the torque's own power, so each limit is the row's own torque. Standstill:
// Md0 = M(min(23.717, 20)) = 20, Mkb0 = M(23.717 A) = 22.710 in both rows, n0 = 2 x 60 / 2.
#include "selection-library/interface/Auswahlliste.h"

#include "selection-library/builders/high-speed/internal/ServoQXZHSCurve.h"
#include "selection-library/builders/high-speed/internal/ServoQXZHSRowBuilder.h"
#include "selection-library/interface/ResultCollections.h"
#include "selection-library/interface/internal/ResultRows.h"
#include "selection-library/runtime-kit/BasicRuntime.h"
#include "selection-library/runtime-kit/DoubleTable.h"
#include "selection-library/tests/AuswahllisteTestAccess.h"
#include "selection-library/tests/ResultRowTestAccess.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

namespace {

// The absolute part matters for the small powers near standstill: for 2.09e-05 kW the relative
// part is about 2e-14, and 1e-12 then sets the tolerance.
void ExpectServoSpindleFigure(double expected, double actual) {
  EXPECT_NEAR(expected, actual, std::abs(expected) * 1e-9 + 1e-12);
}

// The continuous supply power is the one argument a test may change. The others are the rounded
// hand figures, so the curve can be checked without the row builder that normally works them out.
SServoQXZHSCurveArguments ServoSpindleArguments(double pDcDauer = 120.0) {
  SServoQXZHSCurveArguments a;
  a.mMax = 40.0;
  a.nKnMax = 3639.676561773;
  a.mNennU = 20.0;
  a.nKnNenn = 3726.554329;
  a.pDcDauer = pDcDauer;
  a.mUeberU = 34.58035997892;
  // The last two figures are the row's peak and continuous torque. They differ in row 1 and are
  // equal in row 2, where the peak current is no higher than the continuous 28.460 A.
  a.rows[0] = {20.0, 3726.554329, 47.43416490253, 20.0, 40.0, 30.77857067229};
  a.rows[1] = {20.0, 3726.554329, 28.46049894152, 28.46049894152, 26.16785600843, 26.16785600843};
  return a;
}

// Row 1's grid: 202 points by 8 quantities, the standstill point as worked out, 201 points up to
// 18000.01 min-1 and the last point 0.
void ExpectRowOneGrid(const SAFEARRAY* curve) {
  // ASSERT leaves just this helper, not the calling test, but it does keep a missing curve from
  // being read.
  ASSERT_TRUE(curve);
  EXPECT_EQ(201, TableBound(curve, 1));
  EXPECT_EQ(7, TableBound(curve, 2));
  // The second figure is a power: 20 N·m x 0.01 min-1 / 9550 = 2.094e-05 kW. Quantities 3, 5 and 7
  // are the standstill, peak and continuous limits, which near standstill are the row's own 20, 40
  // and 30.779 N·m.
  const double atStandstill[8] = {0.01, 2.094240837696e-05, 20.0,          20.0, 40.0,
                                  40.0, 34.58035997892,     30.77857067229};
  for (int32_t quantity = 0; quantity < 8; ++quantity) {
    SCOPED_TRACE(quantity);
    ExpectServoSpindleFigure(atStandstill[quantity], DoubleTableCell(curve, 0, quantity));
    EXPECT_EQ(0.0, DoubleTableCell(curve, 201, quantity));
  }
  // 200 steps of 90 min-1 and the 0.01 of the first point. The table has one more point, number
  // 201, which the grid does not fill.
  ExpectServoSpindleFigure(18000.01, DoubleTableCell(curve, 200, 0));
}

class ServoQXZHSCurveTest : public ::testing::Test {
protected:
  // Sets no more than the motor, from whose data the curve takes the speed limit; torques, corner
  // speeds and the supply's power arrive as arguments.
  CInterfacePtr<CAuswahlliste> Combination(const CTechDatabaseCopy& database) const {
    CInterfacePtr<CAuswahlliste> selection = database.OpenSelection();
    EXPECT_EQ(S_OK, PutCodeProperty(&CAuswahlliste::put_motor, *selection.Get(), u"HSM160B-0300-0"));
    return selection;
  }

  CDecimalSeparatorScope m_separator{'.'};
  CTechDatabaseCopy m_database;
};

TEST_F(ServoQXZHSCurveTest, GridOfOneRow) {
  CInterfacePtr<CAuswahlliste> selection = Combination(m_database);
  CAuswahllisteTestAccess access(*selection.Get());
  const CSafeArrayPtr curve = access.KennlinieServoQXZHS(1.0, ServoSpindleArguments(), 0);
  ExpectRowOneGrid(curve.Get());

  // Any other row number fills only the speeds.
  for (double zeile : {0.0, 3.0, 1.5}) {
    SCOPED_TRACE(zeile);
    const CSafeArrayPtr speeds = access.KennlinieServoQXZHS(zeile, ServoSpindleArguments(), 0);
    // Point 1 is 18000 / 200 + 0.01. The row number is compared exactly: 1.5 is neither rounded to
    // 1 nor to 2 and gives no torques.
    ExpectServoSpindleFigure(90.01, DoubleTableCell(speeds.Get(), 1, 0));
    for (int32_t quantity = 1; quantity < 8; ++quantity)
      EXPECT_EQ(0.0, DoubleTableCell(speeds.Get(), 1, quantity));
  }
}

TEST_F(ServoQXZHSCurveTest, TheSupplysPowerBoundsAllThreeLimits) {
  // With 1 kW the supply's torque 9550 x 1 / 1.25 / 9000.01 is the smallest term of both rows.
  CInterfacePtr<CAuswahlliste> selection = Combination(m_database);
  CAuswahllisteTestAccess access(*selection.Get());
  // The supply's term does not contain the row's torques, so both rows fall to the same value.
  // Point 100 is 9000.01 min-1; with the usual 120 kW the term would be about 101.9 N·m there and
  // would limit neither row.
  for (double zeile : {1.0, 2.0}) {
    SCOPED_TRACE(zeile);
    const CSafeArrayPtr curve = access.KennlinieServoQXZHS(zeile, ServoSpindleArguments(1.0), 0);
    for (int32_t quantity : {3, 5, 7})
      ExpectServoSpindleFigure(0.8488879456801, DoubleTableCell(curve.Get(), 100, quantity));
  }
}

TEST_F(ServoQXZHSCurveTest, WorkingPointsAreOnePoint) {
  // Also at standstill, where a grid's step would be 0; beyond the speed limit only the speed.
  CInterfacePtr<CAuswahlliste> selection = Combination(m_database);
  CAuswahllisteTestAccess access(*selection.Get());
  // The mode makes the curve take its speed from the selection and fill a single point; the
  // working speed is set anew in each pass.
  access.SetArbeitspunktmodus(true);
  struct SCase {
    double speed;
    double ns;
    double standstillLimit;
  };
  // At standstill the speed is raised to 0.01 min-1. At 20000 it is expected without that
  // addition, and the tolerance of 2e-5 is fine enough to notice the difference. The motor ends at
  // 18000 min-1, so the standstill limit there is 0.
  for (const SCase& testCase : {SCase{0.0, 0.01, 20.0}, SCase{20000.0, 20000.0, 0.0}}) {
    SCOPED_TRACE(testCase.speed);
    access.SetArbeitspunktdrehzahl(testCase.speed);
    const CSafeArrayPtr curve = access.KennlinieServoQXZHS(1.0, ServoSpindleArguments(), 0);
    ExpectServoSpindleFigure(testCase.ns, DoubleTableCell(curve.Get(), 0, 0));
    ExpectServoSpindleFigure(testCase.standstillLimit, DoubleTableCell(curve.Get(), 0, 3));
    EXPECT_EQ(0.0, DoubleTableCell(curve.Get(), 1, 0));
  }
}

TEST_F(ServoQXZHSCurveTest, AGridWithoutSpeedRangeRunsPastTheTable) {
  CTechDatabaseCopy database(
      "UPDATE TECHNISCHEDATEN SET WERT = '0.5' WHERE TYPENSCHLUESSEL = 'HSM160B-____-_' AND TDID = 43 AND "
      "LFDNR = 72;");
  // With an n_max of 0.5 min-1 the grid has no range to divide, the speed stands still and the
  // points run on past the end of the table.
  CInterfacePtr<CAuswahlliste> selection = Combination(database);
  try {
    static_cast<void>(
        CAuswahllisteTestAccess(*selection.Get()).KennlinieServoQXZHS(1.0, ServoSpindleArguments(), 0));
    ADD_FAILURE() << "no failure";
  } catch (const CBasicError& error) {
    EXPECT_EQ(kErrorSubscriptOutOfRange, error.Number());
  }
}

// ---- the row builder ----

constexpr const char16_t* kServoSpindleMotor = u"HSM160B-0300-0";
constexpr const char16_t* kServoSpindleController = u"GVZ01-030-NN";
constexpr const char16_t* kServoSpindleSupply = u"FVS540-1";
constexpr double kServoSpindlePrecision = 1e-9;

// The motor's or controller's item (TDID, LFDNR) removed.
std::string ServoSpindleDelete(const char* product, int tdid, int lfdnr) {
  // The type key is compared with "=", so the underscores in "HSM160B-____-_" are ordinary
  // characters and must be written just as they are stored; they are no wildcards here.
  return "DELETE FROM TECHNISCHEDATEN WHERE TYPENSCHLUESSEL = '" + std::string(product) +
         "' AND TDID = " + std::to_string(tdid) + " AND LFDNR = " + std::to_string(lfdnr) + ";";
}

// The order counts, because ExpectKeysInOrder compares it. These columns belong to rows 1 and 2
// and are there with or without the sizing program.
const std::vector<std::u16string> kServoSpindleSetKeys = {
    u"M0",         u"stern1", u"Mmax", u"nMmax", u"Mnmax",      u"nmax", u"MKB",    u"ED",      u"tacc",
    u"J",          u"PDC",    u"PRS",  u"n0",    u"Md0",        u"Mkb0", u"tMmax",  u"Motor",   u"Kühlart",
    u"Regelgerät", u"PWM",    u"SB",   u"Rb",    u"Versorgung", u"Netz", u"Zusatz", u"Zusatz2", u"Status"};
const std::vector<std::u16string> kServoSpindleSizingKeys = {
    u"KühlartMotor", u"t_M_max", u"Delta_T", u"Auswahllistentyp", u"Faktora",
    u"Faktorb",      u"M060",    u"UNetz",   u"dTvirt",           u"P_DC_U_act"};

std::vector<std::u16string> ServoSpindleKeysWithSizing() {
  std::vector<std::u16string> keys = kServoSpindleSetKeys;
  // "Begrenzung" is kept apart from the sizing keys because it depends on the row's own torque: a
  // row number other than 1 or 2 gets the sizing values but not this column.
  keys.push_back(u"Begrenzung");
  keys.insert(keys.end(), kServoSpindleSizingKeys.begin(), kServoSpindleSizingKeys.end());
  return keys;
}

class ServoQXZHSRowBuilderTest : public ::testing::Test {
protected:
  static CInterfacePtr<CAuswahlliste> Combination(const CTechDatabaseCopy& database) {
    CInterfacePtr<CAuswahlliste> selection = database.OpenSelection();
    selection->SetzeStandardwerte(alServoQXZHS);
    EXPECT_EQ(S_OK, selection->put_PWMFrequenz(4));
    EXPECT_EQ(S_OK, selection->put_fUmgeb(100.0));
    // 200 % of the rated 20 A gives the overload q-current of 40 A. Tests that need a lower
    // capability put it again after Combination.
    EXPECT_EQ(S_OK, selection->put_Ueberlastfaehigkeit(200.0));
    EXPECT_EQ(S_OK, PutCodeProperty(&CAuswahlliste::put_motor, *selection.Get(), kServoSpindleMotor));
    EXPECT_EQ(S_OK, PutCodeProperty(&CAuswahlliste::put_Regler, *selection.Get(), kServoSpindleController));
    EXPECT_EQ(S_OK, PutCodeProperty(&CAuswahlliste::put_Versorgung, *selection.Get(), kServoSpindleSupply));
    return selection;
  }
  // The curve is an output: the builder sets the caller's pointer when it succeeds. The returned
  // row may be null, as it is for working points.
  static CInterfacePtr<_Zeile> Build(CAuswahlliste& selection, CSafeArrayPtr& curve, double zeile) {
    return CAuswahllisteTestAccess(selection).ErzeugeZeileServoQXZHS(curve, zeile);
  }
  // These values do not depend on the row number, so the same check serves row 1 and row 2.
  static void ExpectSizingValues(_Zeile& row) {
    ExpectColumns(row, {{u"KühlartMotor", "Mekasto", "KühlartMotor", "", "N", 0},
                        {u"Delta_T", "Mekasto", "Delta_T", "", "60", 0},
                        {u"Auswahllistentyp", "Mekasto", "Auswahllistentyp", "", "Servo", 0},
                        {u"UNetz", "Mekasto", "U_Netz", "", "3 x 400", 0},
                        {u"dTvirt", "Mekasto", "dT_virt", "", "5", 0}});
    ExpectColumns(
        row,
        {{u"M060", "Mekasto", "M060", "Nm", 20.0, 2}, {u"P_DC_U_act", "Mekasto", "P_DC_U_act", "", 120.0, 2}},
        kServoSpindlePrecision);
    // 3000 is what an acceleration time that was never set leads to; the test of the sizing values
    // covers a set one.
    ExpectIntegerColumns(row, {{u"t_M_max", 3000}, {u"Faktora", 0}, {u"Faktorb", 0}});
    ExpectColumnLayout(row, u"Faktora", "Mekasto", "Faktor a", "", 5);
    ExpectColumnLayout(row, u"Faktorb", "Mekasto", "Faktor b", "", 5);
  }

  CDecimalSeparatorScope m_separator{'.'};
  CTechDatabaseCopy m_database;
};

TEST_F(ServoQXZHSRowBuilderTest, RowsOfBothCurrentSets) {
  CInterfacePtr<CAuswahlliste> selection = Combination(m_database);
  ASSERT_EQ(S_OK, selection->put_Mekasto(VARIANT_TRUE));
  CSafeArrayPtr curve;
  CInterfacePtr<_Zeile> first = Build(*selection.Get(), curve, 1.0);
  ASSERT_TRUE(first);
  ExpectKeysInOrder(*first.Get(), ServoSpindleKeysWithSizing());
  // Some figures follow from others. ED is (M0 / MKB)², (20 / 30.779)² = 42.22 %. SB is the peak
  // q-current against the rated one, 47.434 / 20 = 237.17 %. PRS is 34.236 x 3639.68 / 9550 / 1.25
  // = 10.438 kW. tacc is the time in which 40 N·m bring 0.0045 kgm2 to 3639.68 min-1, about 42.88
  // ms.
  ExpectColumns(*first.Get(),
                {{u"M0", "", "M0", "Nm", 20.0, 1},
                 {u"Mmax", "", "Mmax", "Nm", 40.0, 1},
                 {u"nMmax", "", "nMmax", "min-1", 3639.676561773, 0},
                 {u"Mnmax", "", "Mnmax", "Nm", 34.23595658799, 1},
                 {u"nmax", "", "nmax", "min-1", 3639.676561773, 1},
                 {u"MKB", "", "MKB", "Nm", 30.77857067229, 1},
                 {u"ED", "", "ED", "%", 42.22436196534, 0},
                 {u"tacc", "", "tacc", "ms", 42.87766469554, 0},
                 {u"PDC", "", "PDC", "kW", 1.983589822918, 1},
                 {u"PRS", "", "PRS", "kW", 10.43835047231, 1},
                 {u"n0", "", "n0", "min-1", 60.0, 0},
                 {u"Md0", "", "Md0", "Nm", 20.0, 1},
                 {u"Mkb0", "", "Mkb0", "Nm", 22.70982001054, 1},
                 {u"SB", "", "SB", "%", 237.1708245126, 0}},
                kServoSpindlePrecision);
  // J and tMmax are texts, not numbers, so they are compared as written, the decimal point
  // included.
  ExpectColumns(*first.Get(), {{u"stern1", "", "Begrenzung", "", " ", 0},
                               {u"J", "", "J", "kgm2", "0.0045", 7},
                               {u"tMmax", "", "tMmax", "", "3000", 0},
                               {u"Begrenzung", "Mekasto", "Begrenzung", "", "nein", 0}});
  ExpectIntegerColumns(*first.Get(), {{u"Kühlart", 0}, {u"PWM", 4}});
  EXPECT_EQ("", ElementNameOf(*first.Get(), u"Motor"));
  ExpectSizingValues(*first.Get());
  // The curve of the row asked for.
  ASSERT_TRUE(curve);
  EXPECT_EQ(201, TableBound(curve.Get(), 1));
  ExpectServoSpindleFigure(30.77857067229, DoubleTableCell(curve.Get(), 0, 7));

  // The same curve pointer is passed again; the second call must replace row 1's curve, which the
  // check of the continuous torque at the end shows.
  CInterfacePtr<_Zeile> second = Build(*selection.Get(), curve, 2.0);
  ASSERT_TRUE(second);
  ExpectKeysInOrder(*second.Get(), ServoSpindleKeysWithSizing());
  // The same relations hold for row 2: ED is (20 / 26.168)² = 58.41 % and SB is 28.460 / 20 =
  // 142.30 %. The lower peak torque moves the corner speed up to 3706.76 min-1 and lengthens the
  // acceleration.
  ExpectColumns(*second.Get(),
                {{u"M0", "", "M0", "Nm", 20.0, 1},
                 {u"Mmax", "", "Mmax", "Nm", 26.16785600843, 1},
                 {u"nMmax", "", "nMmax", "min-1", 3706.764241853, 0},
                 {u"Mnmax", "", "Mnmax", "Nm", 22.21641677056, 1},
                 {u"nmax", "", "nmax", "min-1", 3706.764241853, 1},
                 {u"MKB", "", "MKB", "Nm", 26.16785600843, 1},
                 {u"ED", "", "ED", "%", 58.41490955317, 0},
                 {u"tacc", "", "tacc", "ms", 66.75059581895, 0},
                 {u"PDC", "", "PDC", "kW", 2.01871426275, 1},
                 {u"PRS", "", "PRS", "kW", 6.898514703012, 1},
                 {u"Mkb0", "", "Mkb0", "Nm", 22.70982001054, 1},
                 {u"SB", "", "SB", "%", 142.3024947076, 0}},
                kServoSpindlePrecision);
  EXPECT_EQ("nein", TextOf(*second.Get(), u"Begrenzung"));
  ExpectSizingValues(*second.Get());
  // Row 2's curve: its continuous torque at standstill.
  ExpectServoSpindleFigure(26.16785600843, DoubleTableCell(curve.Get(), 0, 7));
}

TEST_F(ServoQXZHSRowBuilderTest, SetTwosCornerSpeedTakesSetOnesContinuousCurrent) {
  // The controller derated to 60 %: set 2's continuous q-current is the q-component of 18 A,
  // below the rated 20 A, while set 1's stays above it; both corner speeds are the rated one.
  CInterfacePtr<CAuswahlliste> selection = Combination(m_database);
  ASSERT_EQ(S_OK, selection->put_fUmgeb_Regler(60.0));
  // The builder is used directly because the corner speeds and q-currents are not columns of the
  // finished row.
  CServoQXZHSRowBuilder builder(*selection.Get());
  // One call fills the quantities of both rows, whichever row number is passed.
  builder.ComputeValues(1.0);
  const SServoQXZHSQuantities& q = builder.Quantities();
  ExpectServoSpindleFigure(17.07629936491, q.curve.rows[1].iqDauer);
  EXPECT_GT(q.curve.rows[0].iqDauer, 20.0);
  ExpectServoSpindleFigure(3726.554329, q.curve.nKnNenn);
  // Row 2's own continuous current is below the rated 20 A, yet its corner speed stays the rated
  // one, because set 1's current decides for both rows.
  for (const SServoQXZHSRowCurve& row : q.curve.rows) ExpectServoSpindleFigure(q.curve.nKnNenn, row.nKnDauer);
}

TEST_F(ServoQXZHSRowBuilderTest, TheSizingValuesEndEveryRow) {
  struct SCase {
    const char* name;
    std::string statements;
    bool mekasto;
    double zeile;
    // Text as the user would enter it; an empty text means that the setting is never put.
    const char* acceleration;
    std::vector<std::u16string> keys;
  };
  std::vector<std::u16string> withoutDTVirt = ServoSpindleKeysWithSizing();
  // Takes out "dTvirt", the last key but one. This holds as long as "P_DC_U_act" alone follows it
  // in the sizing keys.
  withoutDTVirt.erase(withoutDTVirt.end() - 2);
  const SCase cases[] = {
      {"without Mekasto", "", false, 1.0, "", kServoSpindleSetKeys},
      // Any other row number: only the sizing program's values.
      {"row number 2.5", "", true, 2.5, "", kServoSpindleSizingKeys},
      {"row number 3 without Mekasto", "", false, 3.0, "", {}},
      // A value that cannot be obtained is left out; the others follow.
      {"without dT_virt", ServoSpindleDelete("HSM160B-____-_", 43, 1), true, 1.0, "", withoutDTVirt},
      {"short acceleration", "", true, 1.0, "400", ServoSpindleKeysWithSizing()},
      {"long acceleration", "", true, 1.0, "1,5", ServoSpindleKeysWithSizing()},
  };
  for (const SCase& testCase : cases) {
    SCOPED_TRACE(testCase.name);
    CTechDatabaseCopy database(testCase.statements.c_str());
    CInterfacePtr<CAuswahlliste> selection = Combination(database);
    ASSERT_EQ(S_OK, selection->put_Mekasto(testCase.mekasto ? VARIANT_TRUE : VARIANT_FALSE));
    // Never set, the setting is empty.
    if (*testCase.acceleration != '\0') {
      ASSERT_EQ(S_OK, PutCodeProperty(&CAuswahlliste::put_Beschleunigungszeit, *selection.Get(),
                                      Utf8ToUtf16(testCase.acceleration)));
    }
    CSafeArrayPtr curve;
    CInterfacePtr<_Zeile> row = Build(*selection.Get(), curve, testCase.zeile);
    // Even row number 3 without the sizing program gives a row object, one without columns; null
    // is kept for working points.
    ASSERT_TRUE(row);
    ExpectKeysInOrder(*row.Get(), testCase.keys);
    if (testCase.zeile == 1.0 && testCase.mekasto) {
      // Of the three settings just "400" changes the time. The empty one and "1,5" both end at
      // 3000.
      const bool shortTime = std::string(testCase.acceleration) == "400";
      EXPECT_EQ(shortTime ? "400" : "3000", TextOf(*row.Get(), u"tMmax"));
      // The same time appears twice, as the text tMmax in the list and as the integer t_M_max for
      // the sizing program, and the two must agree.
      ExpectIntegerColumns(*row.Get(), {{u"t_M_max", shortTime ? int16_t{400} : int16_t{3000}}});
      // The peak current stays the rule's either way: the maximum current lies below 2.6 x rated.
      ExpectServoSpindleFigure(237.1708245126, NumberOf(*row.Get(), u"SB"));
    }
  }
}

TEST_F(ServoQXZHSRowBuilderTest, TheMarkColumnRoundsTheMarkerColumnDoesNot) {
  // A lower overload capability lowers row 2's continuous q-current to the overload current, so
  // its continuous torque falls to 20 x capability / 100 against the rated 20 N·m; held below it,
  // the standstill torque is the continuous torque and the duty 100 %.
  struct SCase {
    double capability;
    double mkb;
    const char* mark;
    const char* limited;
  };
  // 19.96 N·m shows as 20.0 with one decimal, so the mark column sees no difference from the rated
  // 20.0 and stays blank, while the marker compares the unrounded values and says "ja". At 19.9
  // both report the limit. At exactly 20 neither does: equal is not limited.
  for (const SCase& testCase :
       {SCase{99.8, 19.96, " ", "ja"}, SCase{99.5, 19.9, "*)", "ja"}, SCase{100.0, 20.0, " ", "nein"}}) {
    SCOPED_TRACE(testCase.capability);
    CInterfacePtr<CAuswahlliste> selection = Combination(m_database);
    ASSERT_EQ(S_OK, selection->put_Mekasto(VARIANT_TRUE));
    ASSERT_EQ(S_OK, selection->put_Ueberlastfaehigkeit(testCase.capability));
    CSafeArrayPtr curve;
    CInterfacePtr<_Zeile> row = Build(*selection.Get(), curve, 2.0);
    ASSERT_TRUE(row);
    ExpectServoSpindleFigure(testCase.mkb, NumberOf(*row.Get(), u"MKB"));
    ExpectServoSpindleFigure(testCase.mkb, NumberOf(*row.Get(), u"M0"));
    // M0 has come down to the continuous torque, so the ratio behind ED is 1.
    ExpectServoSpindleFigure(100.0, NumberOf(*row.Get(), u"ED"));
    EXPECT_EQ(testCase.mark, TextOf(*row.Get(), u"stern1"));
    EXPECT_EQ(testCase.limited, TextOf(*row.Get(), u"Begrenzung"));
  }
}

TEST_F(ServoQXZHSRowBuilderTest, CurveOfTheRowNumber) {
  CInterfacePtr<CAuswahlliste> selection = Combination(m_database);
  CSafeArrayPtr curve;
  ASSERT_TRUE(Build(*selection.Get(), curve, 1.0));
  ExpectRowOneGrid(curve.Get());

  // Row number 3: a row without columns and a curve of speeds only.
  CSafeArrayPtr speeds;
  // A fresh pointer is used, so the curve read below cannot be the one of row 1.
  CInterfacePtr<_Zeile> row = Build(*selection.Get(), speeds, 3.0);
  ASSERT_TRUE(row);
  ExpectKeysInOrder(*row.Get(), {});
  ExpectServoSpindleFigure(18000.01, DoubleTableCell(speeds.Get(), 200, 0));
  for (int32_t quantity = 1; quantity < 8; ++quantity)
    EXPECT_EQ(0.0, DoubleTableCell(speeds.Get(), 0, quantity));
}

TEST_F(ServoQXZHSRowBuilderTest, WorkingPoints) {
  // No row; the text for row numbers 1 and 2, unchanged for any other; always the curve's one
  // point, also at standstill.
  CInterfacePtr<CAuswahlliste> selection = Combination(m_database);
  CAuswahllisteTestAccess access(*selection.Get());
  access.SetArbeitspunktmodus(true);
  struct SCase {
    double zeile;
    double speed;
    const char* text;
    double ns;
    double continuous;
  };
  // The text is Mkb0, Md0 and n0. It is the same for rows 1 and 2 and also at 20000 min-1, beyond
  // the speed limit, because these are standstill values; the curve's continuous torque does
  // follow row and speed. For row number 3 the text set beforehand stays.
  for (const SCase& testCase :
       {SCase{1.0, 0.0, "22.7098200105378;20;60", 0.01, 30.77857067229},
        SCase{2.0, 0.0, "22.7098200105378;20;60", 0.01, 26.16785600843}, SCase{3.0, 0.0, "before", 0.01, 0.0},
        SCase{1.0, 20000.0, "22.7098200105378;20;60", 20000.0, 0.0}}) {
    SCOPED_TRACE(std::to_string(testCase.zeile) + " at " + std::to_string(testCase.speed));
    // Set again in each pass, since the cases share one selection and the text of the case before
    // would hide an unchanged one.
    access.SetArbeitspunktwerte(u"before");
    access.SetArbeitspunktdrehzahl(testCase.speed);
    CSafeArrayPtr curve;
    EXPECT_FALSE(Build(*selection.Get(), curve, testCase.zeile));
    EXPECT_EQ(testCase.text, Utf16ToUtf8(access.Arbeitspunktwerte()));
    ASSERT_TRUE(curve);
    ExpectServoSpindleFigure(testCase.ns, DoubleTableCell(curve.Get(), 0, 0));
    ExpectServoSpindleFigure(testCase.continuous, DoubleTableCell(curve.Get(), 0, 7));
    EXPECT_EQ(0.0, DoubleTableCell(curve.Get(), 1, 0));
  }
}

TEST_F(ServoQXZHSRowBuilderTest, AFailureNamesTheControllerAndLeavesCurveAndText) {
  struct SCase {
    const char* name;
    std::string statements;
    // The message starts with the controller's code even when the missing item belongs to the
    // motor.
    std::string failure;
  };
  const SCase cases[] = {
      {"no icont2_", ServoSpindleDelete("GVZ01-030-__", 44, 7),
       "GVZ01-030-NN: Parameter 'icont2_4khz' nicht gefunden!"},
      {"no J_rot", ServoSpindleDelete("HSM160B-____-_", 43, 164),
       "GVZ01-030-NN: Parameter 'J_rot' nicht gefunden!"},
      // Read after the curve, and needed by row 1 although only row 2 shows it.
      {"no Ikz1.5/10s_", ServoSpindleDelete("GVZ01-030-__", 44, 21),
       "GVZ01-030-NN: Parameter 'Ikz1.5/10s_4kHz' nicht gefunden!"},
      {"motor without status", ServoSpindleDelete("HSM160B-____-_", 74, 1),
       "GVZ01-030-NN: Parameter 'AWL-Status' nicht gefunden!"},
  };
  for (const SCase& testCase : cases) {
    SCOPED_TRACE(testCase.name);
    CTechDatabaseCopy database(testCase.statements.c_str());
    CInterfacePtr<CAuswahlliste> selection = Combination(database);
    CAuswahllisteTestAccess access(*selection.Get());
    // Each missing item is tried in both modes, because working points share the calculation but
    // build no row, and so do not need whatever is read for the row alone.
    for (bool workingPoint : {false, true}) {
      SCOPED_TRACE(workingPoint);
      access.SetArbeitspunktmodus(workingPoint);
      access.SetArbeitspunktwerte(u"before");
      CSafeArrayPtr curve;
      try {
        static_cast<void>(Build(*selection.Get(), curve, 1.0));
        // The status is read only for the row.
        EXPECT_TRUE(workingPoint && std::string(testCase.name) == "motor without status") << "no failure";
        continue;
      } catch (const CBasicError& error) {
        // Compared as unsigned because HRESULT is a signed type and a failure code has its top bit
        // set.
        EXPECT_EQ(0x80040541u, static_cast<uint32_t>(error.ToHResult()));
        EXPECT_EQ("ActiveList", error.Source());
        EXPECT_EQ(testCase.failure, error.Description());
      }
      // The curve reaches the caller only when the whole call succeeds. That holds even for the
      // item read after the curve has been worked out, so a caller never finds a curve without its
      // row or text.
      EXPECT_FALSE(curve);
      EXPECT_EQ("before", Utf16ToUtf8(access.Arbeitspunktwerte()));
    }
  }
}

TEST_F(ServoQXZHSRowBuilderTest, WorkingPointsThroughTheSelection) {
  // The point's peak, continuous and standstill limits and nominal torque, then the standstill
  // values of the row.
  CInterfacePtr<CAuswahlliste> selection = m_database.OpenSelection();
  // SetzeStandardwerte is not called here and the product codes are not put beforehand;
  // BerechneArbeitspunkte gets the codes and the list type as arguments.
  ASSERT_EQ(S_OK, selection->put_PWMFrequenz(4));
  ASSERT_EQ(S_OK, selection->put_fUmgeb(100.0));
  ASSERT_EQ(S_OK, selection->put_Ueberlastfaehigkeit(200.0));
  ASSERT_EQ(S_OK, selection->put_ZeilenNummer(1.0));
  CBstr speeds(u"0"), motor(kServoSpindleMotor), controller(kServoSpindleController),
      supply(kServoSpindleSupply);
  SAFEARRAY* raw = nullptr;
  VARIANT_BOOL done = VARIANT_FALSE;
  ASSERT_EQ(S_OK, selection->BerechneArbeitspunkte(speeds.Get(), &raw, motor.Get(), controller.Get(),
                                                   supply.Get(), alServoQXZHS, &done));
  // The raw array goes into the owning pointer before the next assertion can leave the test.
  CSafeArrayPtr table(raw);
  ASSERT_EQ(VARIANT_TRUE, done) << ErrorStringOf(*selection.Get());
  // Columns 1 to 4 in the order peak, continuous, standstill limit and nominal torque. The order
  // differs from the curve's, where the standstill limit comes before the other two.
  const double expected[4] = {40.0, 30.77857067229, 20.0, 20.0};
  for (int32_t quantity = 0; quantity < 4; ++quantity)
    ExpectServoSpindleFigure(expected[quantity], ToDouble(TableCell(table.Get(), 1, quantity + 1).Get()));
  // Compared as text, which fixes the fifteen digits and the decimal point of the output, not just
  // the value.
  EXPECT_EQ("22.7098200105378", ToText(TableCell(table.Get(), 1, 5).Get()));
  EXPECT_EQ("20", ToText(TableCell(table.Get(), 1, 6).Get()));
  EXPECT_EQ("60", ToText(TableCell(table.Get(), 1, 7).Get()));
}

TEST_F(ServoQXZHSRowBuilderTest, ListRunReturnsBothRows) {
  CInterfacePtr<CAuswahlliste> selection = m_database.OpenSelection();
  ASSERT_EQ(S_OK, selection->put_PWMFrequenz(4));
  ASSERT_EQ(S_OK, selection->put_fUmgeb(100.0));
  ASSERT_EQ(S_OK, selection->put_Ueberlastfaehigkeit(200.0));
  CInterfacePtr<_Zeilen> rows;
  ASSERT_EQ(S_OK, RunListOf(*selection.Get(), kServoSpindleMotor, kServoSpindleController,
                            kServoSpindleSupply, alServoQXZHS, rows));
  ASSERT_EQ(2, RowCountOf(*rows.Get())) << ErrorStringOf(*selection.Get());
  const double peaks[2] = {237.1708245126, 142.3024947076};
  for (int32_t number = 1; number <= 2; ++number) {
    SCOPED_TRACE(number);
    // Both rows reach the list, so here the key and the row's own number agree.
    CInterfacePtr<_Zeile> row = RowOf(*rows.Get(), Utf8ToUtf16(std::to_string(number)));
    ASSERT_TRUE(row);
    EXPECT_EQ(number, RowNumberOf(*row.Get()));
    ExpectServoSpindleFigure(peaks[number - 1], NumberOf(*row.Get(), u"SB"));
  }
  // An empty error text shows that the run did not merely return the rows it had managed before a
  // failure.
  EXPECT_EQ("", ErrorStringOf(*selection.Get()));
}

}  // namespace
