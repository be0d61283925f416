// ServoQXZHSRowBuilderTest.cpp - the servo limit curve of the high-speed spindle motors,
// checked against the combination of the main-spindle list worked out by hand.
//
// The motor HSM160B (M_max 40 N·m reached at 3639.677 min-1, 20 N·m rated up to 3726.554
// min-1, overload torque 34.580 N·m, n_max 18000 min-1) on the supply FVS540 (120 kW); row 1
// with 20 N·m at standstill, 40 N·m peak (peak q-current 47.434 A above its continuous 20 A)
// and 30.779 N·m continuous. Near standstill every power line lies far above the torque's own
// power, so each limit is the row's own torque.
#include "selection-library/interface/Auswahlliste.h"

#include "selection-library/builders/high-speed/internal/ServoQXZHSCurve.h"
#include "selection-library/runtime-kit/BasicRuntime.h"
#include "selection-library/runtime-kit/DoubleTable.h"
#include "selection-library/tests/AuswahllisteTestAccess.h"
#include "selection-library/tests/ResultRowTestAccess.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>

namespace {

void ExpectServoSpindleFigure(double expected, double actual) {
  EXPECT_NEAR(expected, actual, std::abs(expected) * 1e-9 + 1e-12);
}

SServoQXZHSCurveArguments ServoSpindleArguments(double pDcDauer = 120.0) {
  SServoQXZHSCurveArguments a;
  a.mMax = 40.0;
  a.nKnMax = 3639.676561773;
  a.mNennU = 20.0;
  a.nKnNenn = 3726.554329;
  a.pDcDauer = pDcDauer;
  a.mUeberU = 34.58035997892;
  a.rows[0] = {20.0, 3726.554329, 47.43416490253, 20.0, 40.0, 30.77857067229};
  a.rows[1] = {20.0, 3726.554329, 28.46049894152, 28.46049894152, 26.16785600843, 26.16785600843};
  return a;
}

class ServoQXZHSCurveTest : public ::testing::Test {
protected:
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
  ASSERT_TRUE(curve);
  EXPECT_EQ(201, TableBound(curve.Get(), 1));
  EXPECT_EQ(7, TableBound(curve.Get(), 2));
  const double atStandstill[8] = {0.01, 2.094240837696e-05, 20.0,          20.0, 40.0,
                                  40.0, 34.58035997892,     30.77857067229};
  for (int32_t quantity = 0; quantity < 8; ++quantity) {
    SCOPED_TRACE(quantity);
    ExpectServoSpindleFigure(atStandstill[quantity], DoubleTableCell(curve.Get(), 0, quantity));
    // The grid fills 201 points; the last one stays 0.
    EXPECT_EQ(0.0, DoubleTableCell(curve.Get(), 201, quantity));
  }
  ExpectServoSpindleFigure(18000.01, DoubleTableCell(curve.Get(), 200, 0));

  // Any other row number fills only the speeds.
  for (double zeile : {0.0, 3.0, 1.5}) {
    SCOPED_TRACE(zeile);
    const CSafeArrayPtr speeds = access.KennlinieServoQXZHS(zeile, ServoSpindleArguments(), 0);
    ExpectServoSpindleFigure(90.01, DoubleTableCell(speeds.Get(), 1, 0));
    for (int32_t quantity = 1; quantity < 8; ++quantity)
      EXPECT_EQ(0.0, DoubleTableCell(speeds.Get(), 1, quantity));
  }
}

TEST_F(ServoQXZHSCurveTest, TheSupplysPowerBoundsAllThreeLimits) {
  // With 1 kW the supply's torque 9550 x 1 / 1.25 / 9000.01 is the smallest term of both rows.
  CInterfacePtr<CAuswahlliste> selection = Combination(m_database);
  CAuswahllisteTestAccess access(*selection.Get());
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
  access.SetArbeitspunktmodus(true);
  struct SCase {
    double speed;
    double ns;
    double standstillLimit;
  };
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
  CInterfacePtr<CAuswahlliste> selection = Combination(database);
  try {
    static_cast<void>(
        CAuswahllisteTestAccess(*selection.Get()).KennlinieServoQXZHS(1.0, ServoSpindleArguments(), 0));
    ADD_FAILURE() << "no failure";
  } catch (const CBasicError& error) {
    EXPECT_EQ(kErrorSubscriptOutOfRange, error.Number());
  }
}

}  // namespace
