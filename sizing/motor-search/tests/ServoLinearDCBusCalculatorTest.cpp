// ServoLinearDCBusCalculatorTest.cpp - the DC-bus values of a drive with a linear servo motor:
// the loss and copper powers, the detailed profile's phases, the quick profile, the guards.
//
// Worked figures: the motor "YVN150A-1234" has F_Nenn 1000 N, P_V_H2O 200 W, F_max 2000 N,
// K_F_nenn 50, R_12 2.
// - Loss power at 500 N: 200 · (500 / 1000)² = 50 W; two motors: 2 · 200 · (500 / 2000)² = 25 W.
//   The electrical power at 500 N and 2 m/s is 1000 + 50 = 1050 W, so PCont is 1.05 kW.
// - Copper at 500 N over 1 s: 1.5 · (500 / 50)² · 2 = 300 W s; two motors 3 · (500 / 100)² · 2 = 150.
// - One braking phase 500 N at 2 m/s → 500 N at 0, 1 s, TAll 2 s, "PVmax" 0: PMax = 500 · 2 / 1000
//   = 1 kW; the energy -0.5 · (1000 + 0) · 1 + 300 = -200, so WZWKMax 200 W s and PZWKRd 0.1 kW;
//   PZWKRMax = 500 · 2 / 1000 = 1 kW. Two motors: -500 + 150, 350 W s.
// - The quick profile's brake of 400 N, not driving, at the speed-gear speed 1 m/s with an on-time
//   of 10: -400 · 10 / 200 + 1.5 · 8² · 2 · 10 / 200 = -20 + 9.6, so 10.4 W s.
#include <gtest/gtest.h>

#include <memory>

#include "motion/tests/PhaseListTestController.h"
#include "motor-search/linear-drive/CLinearDriveTechnicalSearchData.h"
#include "motor-search/pot-data/CPOTLinearData.h"
#include "motor-search/pot-data/CPOTMotorSelectionController.h"
#include "motor-search/types/servo-linear/CServoLinearDCBusCalculator.h"
#include "selection-client/data/CDCBusValues.h"
#include "selection-client/data/CDrive.h"
#include "selection-client/filters/CPreselectionTable.h"
#include "selection-client/tests/FilterTestSupport.h"

namespace servo_linear_dc_bus_test {

constexpr const char* kMotor = "YVN150A-1234";
constexpr const char* kCacheKey = "linear-1";
constexpr double kNotComputed = -1.0;

// The loss characteristic "KP_Structure" through (0, 0.1) and (1, 1), answered as the
// application's table would: the first row at or above x and the first at or below it.
class CLossFactorData : public CTestBrakeData {
public:
  void GetLossFactorPoints(std::pair<double, double>& upper, std::pair<double, double>& lower,
                           double x) override {
    upper = x <= 0 ? std::pair<double, double>{0, 0.1} : std::pair<double, double>{1, 1};
    lower = x >= 1 ? std::pair<double, double>{1, 1} : std::pair<double, double>{0, 0.1};
  }
};

// The five values in the order PCont, PMax, PZWKRd, PZWKRMax, WZWKMax.
struct Expected {
  double pCont, pMax, pZwkRd, pZwkRMax, wZwkMax;
};
constexpr Expected kNothing = {kNotComputed, kNotComputed, kNotComputed, kNotComputed, kNotComputed};

void ExpectValues(const CDCBusValues& values, const Expected& expected) {
  EXPECT_NEAR(values.pCont.GetValue("49"), expected.pCont, 1e-12) << "PCont";
  EXPECT_NEAR(values.pMax.GetValue("49"), expected.pMax, 1e-12) << "PMax";
  EXPECT_NEAR(values.pZwkRd.GetValue("49"), expected.pZwkRd, 1e-12) << "PZWKRd";
  EXPECT_NEAR(values.pZwkRMax.GetValue("49"), expected.pZwkRMax, 1e-12) << "PZWKRMax";
  EXPECT_NEAR(values.wZwkMax.GetValue("118"), expected.wZwkMax, 1e-9) << "WZWKMax";
}

// A first-order phase of 1 s from begin to end; forces as magnitudes with their driving flags.
CLinearDriveTechnicalSearchDataCachePhaseData Phase(double begin, bool beginDrives, double speedBegin,
                                                    double end, bool endDrives, double speedEnd) {
  CLinearDriveTechnicalSearchDataCachePhaseData phase;
  phase.fResultMaxBegin.SetValue("33", begin);
  phase.positiveMaxBegin = beginDrives;
  phase.fResultMaxEnd.SetValue("33", end);
  phase.positiveMaxEnd = endDrives;
  phase.speedBegin.SetValue("20", speedBegin);
  phase.speedEnd.SetValue("20", speedEnd);
  phase.phaseTime.SetValue("16", 1);
  return phase;
}

// A profile page that keeps a quick profile.
class CQuickProfilePage : public CPhaseListTestController, public IPOTDataHolder {
public:
  APOTData* FindDataObject() override { return data; }
  APOTData* data = nullptr;
};

class ServoLinearDCBusCalculatorTest : public CFilterTest {
protected:
  void SetUp() override {
    CFilterTest::SetUp();
    ASSERT_FALSE(HasFatalFailure());
    ASSERT_TRUE(m_server.Exec(m_server.GetDB(CPreselectionTable::kDatabaseAlias), R"(
CREATE TABLE Vorauswahl (typenschluessel TEXT, F_max TEXT, F_Nenn TEXT, F_Anz TEXT, Masse_prim TEXT,
  l_prim TEXT, Masse_rel_sek TEXT, R_12 TEXT, K_F_nenn TEXT, P_V_H2O TEXT);
INSERT INTO Vorauswahl VALUES ('YVN150A-____', '2000', '1000', '0', '4', '200', '13', '2', '50', '200');
)"));
    SetSelectionApplicationData(&m_lossFactors);
    m_drive.SetString("Motor", kMotor);
    m_drive.SetDouble("PVmax", 0);
    m_drive.SetCacheDataId(kCacheKey);
    m_cache = new CLinearDriveTechnicalSearchDataCache();
    m_cache->fEff.SetValue("33", 500);
    m_data.averageSpeed.SetValue("20", 2);
    m_data.GetTotalTime().SetValue("16", 2);
    m_data.AddCache(kCacheKey, m_cache);
  }
  void TearDown() override {
    SetSelectionApplicationData(nullptr);
    CFilterTest::TearDown();
  }
  bool Run(ABaseDCBusCalculator& calculator, bool direct = false) {
    return calculator.CalculateForDrive(&m_drive, m_values, direct);
  }

  CLossFactorData m_lossFactors;
  CDrive m_drive;
  CLinearDriveTechnicalSearchData m_data;
  CLinearDriveTechnicalSearchDataCache* m_cache = nullptr;  // owned by m_data
  CDCBusValues m_values;
};

TEST_F(ServoLinearDCBusCalculatorTest, LossPowersFollowTheRatedValuesAndHalveTheForceForTwoMotors) {
  CServoLinearDCBusCalculator calculator(&m_drive, nullptr, nullptr, &m_data);
  EXPECT_EQ(calculator.GetMotorValue("FdNM"), 1000);
  EXPECT_EQ(calculator.GetMotorValue("PvNM"), 200);
  EXPECT_EQ(calculator.GetMotorValue("PVmax"), 0) << "another name is the drive's attribute";
  const struct {
    const char* motor;
    double loss, electrical;
  } cases[] = {{kMotor, 50, 1050}, {"2xYVN150A-1234", 25, 1025}, {"YVN999A-1234", 0, 1000}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.motor);
    m_drive.SetString("Motor", c.motor);
    EXPECT_NEAR(calculator.GetLossPower(CQNTechvalue("33", 500)).GetValue("47"), c.loss, 1e-12);
    EXPECT_NEAR(calculator.GetElectricalPower(CQNTechvalue("33", 500), CQNTechvalue("20", 2)).GetValue("47"),
                c.electrical, 1e-12);
  }
  m_drive.SetString("Motor", kMotor);
  CQNTechvalue cached("47", -7);
  ASSERT_TRUE(calculator.GetCachedLossPower(cached));
  EXPECT_NEAR(cached.GetValue("47"), 50, 1e-12);
  m_drive.SetCacheDataId("another");
  cached = CQNTechvalue("47", -7);
  EXPECT_FALSE(calculator.GetCachedLossPower(cached));
  EXPECT_EQ(cached.GetValue("47"), -7) << "untouched";

  // The loss characteristic: KP 1 at and above the motor's peak force, of the drive's "PVmax" kW.
  m_drive.SetDouble("PVmax", 2);
  EXPECT_NEAR(calculator.GetKPLossPower(CQNTechvalue("33", 2000), false).GetValue("47"), 2000, 1e-9);
  EXPECT_NEAR(calculator.GetKPLossPower(CQNTechvalue("33", 4000), true).GetValue("47"), 2000, 1e-9);
}

TEST_F(ServoLinearDCBusCalculatorTest, TheDetailedProfileCountsBrakingPhasesLessTheirCopperLosses) {
  m_cache->phases.push_back(Phase(500, false, 2, 500, false, 0));
  CServoLinearDCBusCalculator calculator(nullptr, nullptr, nullptr, &m_data);
  const std::unique_ptr<CLinearDriveTechnicalSearchDataCache> before(m_cache->Clone());
  EXPECT_TRUE(Run(calculator));
  ExpectValues(m_values, {1.05, 1, 0.1, 1, 200});
  EXPECT_TRUE(m_cache->IsEqual(before.get())) << "the cache's records stay as they were";
  // Also a signed force is only compared by its magnitude, never written back.
  m_cache->phases.push_back(Phase(-700, false, 1, -700, false, 0));
  const std::unique_ptr<CLinearDriveTechnicalSearchDataCache> signedBefore(m_cache->Clone());
  EXPECT_TRUE(Run(calculator));
  EXPECT_NEAR(m_values.pZwkRMax.GetValue("49"), 0.7, 1e-12) << "the larger force at its speed";
  EXPECT_TRUE(m_cache->IsEqual(signedBefore.get()));

  const struct {
    const char* what;
    CLinearDriveTechnicalSearchDataCachePhaseData phase;
    Expected expected;
  } cases[] = {
      // Neither start nor end is looked at past the first phase's 500 N.
      {"a braking start with a driving end", Phase(400, false, 2, 400, true, 3), {1.05, 1, 0.1, 1, 200}},
      // 600 · 2 is the peak; -0.5 · (200 + 1200) + 1.5 · 12² · 2 = -268 returns; the end's 600 N
      // would have given PZWKRMax 1.2.
      {"a braking start hides a larger braking end",
       Phase(100, false, 2, 600, false, 2),
       {1.05, 1.2, 0.234, 1, 468}},
      // -0.5 · 50 + 300 > 0.
      {"copper above the returned energy", Phase(500, false, 0.1, 500, false, 0), {1.05, 1, 0.1, 1, 200}},
      // Not regenerative, but its braking end of 600 N at 1 m/s is the largest braking force.
      {"a driving start with a braking end", Phase(100, true, 1, 600, false, 1), {1.05, 1, 0.1, 0.6, 200}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    m_cache->phases.resize(1);
    m_cache->phases.push_back(c.phase);
    EXPECT_TRUE(Run(calculator));
    ExpectValues(m_values, c.expected);
  }

  SCOPED_TRACE("two motors, a peak loss above the regenerative peak, no phase at all");
  m_cache->phases.resize(1);
  m_drive.SetString("Motor", "2xYVN150A-1234");
  EXPECT_TRUE(Run(calculator));
  ExpectValues(m_values, {1.025, 1, 0.175, 1, 350});
  m_drive.SetString("Motor", kMotor);
  m_drive.SetDouble("PVmax", 2);
  m_cache->fPeak.SetValue("33", 2000);
  EXPECT_TRUE(Run(calculator));
  ExpectValues(m_values, {1.05, 3, 0.1, 0, 200});
  m_cache->phases.clear();
  EXPECT_TRUE(Run(calculator));
  ExpectValues(m_values, {1.05, kNotComputed, 0, 0, 0});
}

TEST_F(ServoLinearDCBusCalculatorTest, TheQuickProfileTakesItsForcesSpeedsAndOnTimes) {
  m_data.MotionProfileFlag() = false;
  m_data.maxSpeed.SetValue("20", 2);
  m_cache->pMax.SetValue("47", 3000);
  m_cache->additionalForce2.SetValue("33", 600);
  m_cache->additionalForce4.SetValue("33", 400);
  m_cache->valid = false;
  // A braking standstill with power never counts.
  m_cache->additionalForce7.SetValue("33", -900);
  CPOTLinearData quick(CQNTechvalue("28", 1));
  quick.SetDouble("ID_SPEED_GEAR_SPEED", 1, "20");
  quick.SetDouble("ID_WORK_SPEED", 1, "20");
  quick.SetBrakeOnTime(10);
  quick.SetWaitWithPowerOnTime(50);
  CQuickProfilePage page;
  page.data = &quick;
  CServoLinearDCBusCalculator withoutDrive(nullptr, &page, nullptr, &m_data);
  EXPECT_EQ(withoutDrive.CalculatePOTRegenerativeEnergy(*m_cache, false).GetValue("118"), 0);
  CServoLinearDCBusCalculator calculator(&m_drive, &page, nullptr, &m_data);
  EXPECT_NEAR(calculator.CalculatePOTRegenerativeEnergy(*m_cache, false).GetValue("118"), 10.4, 1e-12);
  EXPECT_TRUE(Run(calculator));
  // PZWKRMax = 600 · 2 / 1000; PZWKRd is the energy's number taken as watts.
  ExpectValues(m_values, {1.05, 3, 0.0104, 1.2, 10.4});

  SCOPED_TRACE("a driving brake, a peak loss above the peak, a page without linear data");
  m_cache->valid = true;
  m_drive.SetDouble("PVmax", 2);
  m_cache->fPeak.SetValue("33", 2000);
  EXPECT_TRUE(Run(calculator));
  ExpectValues(m_values, {1.05, 3, 0, 0, 0});
  m_cache->valid = false;
  page.data = nullptr;
  EXPECT_EQ(calculator.CalculatePOTRegenerativeEnergy(*m_cache, false).GetValue("118"), 0);
}

TEST_F(ServoLinearDCBusCalculatorTest, DirectSelectionSimulatedDriveAndMissingCacheGiveNoValues) {
  m_cache->phases.push_back(Phase(500, false, 2, 500, false, 0));
  std::unique_ptr<ABaseDCBusCalculator> direct(CreateServoLinearDirectDCBusCalculator(nullptr, nullptr));
  m_values.pMax.SetValue("49", 3);  // a value of an earlier calculation goes
  EXPECT_TRUE(Run(*direct, true));
  ExpectValues(m_values, kNothing);

  CServoLinearDCBusCalculator calculator(nullptr, nullptr, nullptr, &m_data);
  EXPECT_TRUE(calculator.Calculate(m_values, false)) << "no drive";
  ExpectValues(m_values, kNothing);
  std::unique_ptr<CDrive> simulated(CDrive::CreateSimulatedDrive());
  simulated->SetCacheDataId(kCacheKey);
  EXPECT_TRUE(calculator.CalculateForDrive(simulated.get(), m_values, false));
  ExpectValues(m_values, kNothing);

  m_drive.SetCacheDataId("another");
  EXPECT_FALSE(calculator.CalculateForDrive(&m_drive, m_values, false));
  ExpectValues(m_values, kNothing);
  CServoLinearDCBusCalculator withoutData(nullptr, nullptr, nullptr, nullptr);
  EXPECT_FALSE(Run(withoutData));
  ExpectValues(m_values, kNothing);
}

}  // namespace servo_linear_dc_bus_test
