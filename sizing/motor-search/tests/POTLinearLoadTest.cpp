// POTLinearLoadTest.cpp - a belt-and-pulley axis on a rotary motor sized by its quick profile: the
// phase moments and motor speeds the page shows, the search data of the shares' cycle, the
// share-weighted torques of the simulated motor, and the five mechanism controllers.
#include "motor-search/pot/CPOTLinearLoadController.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <typeinfo>

#include "mechanics/controllers/LinearAxisControllers.h"
#include "motion/evaluation/CSearchReport.h"
#include "motion/tests/PhaseListTestController.h"
#include "motor-search/linear-load/CLinearLoadTechnicalSearchData.h"
#include "motor-search/linear-load/CLinearLoadTechnicalSearchDataCache.h"
#include "motor-search/pot-data/CPOTRotativeData.h"
#include "motor-search/pot/POTLinearLoadControllers.h"
#include "motor-search/tests/LinearLoadTestSupport.h"
#include "platform/framework/CArchive.h"
#include "selection-client/data/ISelectionApplicationData.h"
#include "selection-client/tests/FilterTestSupport.h"

namespace {

// The simulated rotary motor: 0.0002 kg m² of its own.
class CSimulatedRotaryMotor : public CTestBrakeData {
public:
  double GetDummyMotorValue(const CLunexString& kind, const CLunexString& column) override {
    return kind == "SERVO_ROTATIVE" && column == "J" ? 0.0002 : 0.0;
  }
};

// A profile page that keeps the quick profile it is given.
class CLoadQuickProfilePage : public CPhaseListTestController, public IPOTDataHolder {
public:
  APOTData* FindDataObject() override { return data; }
  APOTData* data = nullptr;
};

class POTLinearLoadTest : public CFilterTest {
protected:
  void SetUp() override {
    CFilterTest::SetUp();
    ASSERT_FALSE(HasFatalFailure());
    ASSERT_TRUE(m_server.Exec(m_connection, R"(
INSERT INTO QNTR_DICTIONARY VALUES ('ERROR_INVALID_MECHANICS_INPUT', 'A mechanics input cannot be used.');
)"));
    m_translations->LoadTranslateTable();
    SetSelectionApplicationData(&m_dummyMotor);
    // Belt and pulley of 50 mm with its own inertia, 10 kg, η 0.9, horizontal, no friction and no
    // connection elements: J_L = 0.0001 + 10 x 0.025² = 0.00635 kg m².
    SetMechanicsInput(m_mechanics, "MID_PULLEY_DIAMETER", 50, "4");
    SetMechanicsInput(m_mechanics, "MID_MOMENT_OF_INERTIA_PULLEY", 0.0001, "69");
    SetMechanicsInput(m_mechanics, "MID_SHIFTED_MASS", 10, "28");
    SetMechanicsInput(m_mechanics, "MID_EFFICIENCY", 0.9, "1");
    m_controller.SetControllers(&m_mechanics, &m_page);
    m_data = std::make_unique<CPOTRotativeData>(CQNTechvalue("28", 10));
    m_page.data = m_data.get();
  }
  void TearDown() override {
    m_controller.SetControllers(nullptr, nullptr);
    SetSelectionApplicationData(nullptr);
    CFilterTest::TearDown();
  }
  void SetShares(double acc, double brake, double speedGear, double work, double withPower, double without) {
    m_data->SetAccelerationOnTime(acc);
    m_data->SetBrakeOnTime(brake);
    m_data->SetSpeedGearOnTime(speedGear);
    m_data->SetWorkOnTime(work);
    m_data->SetWaitWithPowerOnTime(withPower);
    m_data->SetWaitWithoutPowerOnTime(without);
  }
  std::unique_ptr<CLinearLoadTechnicalSearchDataCache> SimulatedCache(CSearchReport& report) {
    m_search = std::make_unique<CLinearLoadTechnicalSearchData>();
    if (!m_controller.BuildTechnicalSearchData(m_search.get(), m_controller.GetFilter(), report))
      return nullptr;
    std::unique_ptr<ABaseTechnicalSearchDataCache> cache(
        m_controller.CalculateDriveCache(m_search.get(), nullptr, m_controller.GetFilter(), "", report));
    return std::unique_ptr<CLinearLoadTechnicalSearchDataCache>(
        dynamic_cast<CLinearLoadTechnicalSearchDataCache*>(cache.release()));
  }

  CSimulatedRotaryMotor m_dummyMotor;
  CBeltAndPulleyController m_mechanics;
  CLoadQuickProfilePage m_page;
  CPOTBeltAndPulleyController m_controller;
  std::unique_ptr<CPOTRotativeData> m_data;
  std::unique_ptr<CLinearLoadTechnicalSearchData> m_search;
};

TEST_F(POTLinearLoadTest, TheProfileOfAnAxisGivesItsMomentsSpeedsAndTorques) {
  // 10 % accelerating and braking at 2 m/s², 40 % at 2 m/s, 40 % working at 1 m/s against 1 N m.
  SetShares(10, 10, 40, 40, 0, 0);
  m_data->SetDouble("ID_ACCELERATION", 2, "81");
  m_data->SetDouble("ID_BRAKE", 2, "81");
  m_data->SetDouble("ID_SPEED_GEAR_SPEED", 2, "20");
  m_data->SetDouble("ID_WORK_SPEED", 1, "20");
  m_data->SetDouble("ID_WORK_INPUT_MOMENT", 1, "37");
  ASSERT_TRUE(m_controller.CalculatePOTLoads(m_data.get()));
  // α = 2 / 0.025 = 80 rad/s²: J_L α / η = 0.564444, J_L α η = 0.4572.
  EXPECT_NEAR(m_data->GetAccelerationLoadValue(), 0.564444, 1e-6);
  EXPECT_NEAR(m_data->GetBrakeLoadValue(), -0.4572, 1e-9);
  EXPECT_NEAR(m_data->GetSpeedGearLoadValue(), 0, 1e-12);
  EXPECT_NEAR(m_data->GetWorkLoadValue(), 1, 1e-9);
  EXPECT_NEAR(m_data->GetWaitWithPowerLoadValue(), 1, 1e-9);
  EXPECT_EQ(m_data->GetWaitWithoutPowerLoadValue(), 0) << "no setter: it keeps 0";
  // n = v / (π D) x 60.
  EXPECT_NEAR(m_data->GetTechvalue("ID_SPEED_GEAR_VELOCITY")->GetValue("64"), 763.944, 1e-3);
  EXPECT_NEAR(m_data->GetTechvalue("ID_WORK_VELOCITY")->GetValue("64"), 381.972, 1e-3);

  CSearchReport report;
  const auto cache = SimulatedCache(report);
  ASSERT_NE(cache, nullptr);
  EXPECT_FALSE(m_search->MotionProfileFlag());
  // 381.972 x 0.4 + 763.944 x 0.4 + 763.944 x 0.1 / 2 x 2.
  EXPECT_NEAR(m_search->GetNAvg().GetValue("64"), 534.761, 1e-3);
  EXPECT_NEAR(m_search->GetNMax().GetValue("64"), 763.944, 1e-3);
  EXPECT_NEAR(m_search->GetJMax().GetValue("69"), 0.00635, 1e-12);
  EXPECT_NEAR(m_search->GetFurtherValue().GetValue("81"), 2, 1e-12);
  // The dummy motor's 0.0002 kg m² at 80 rad/s² adds 0.016 N m: M_acc 0.580444, M_brake -0.4732;
  // (0.580444² x 0.1 + 0.4732² x 0.1 + 1² x 0.4)^0.5.
  EXPECT_NEAR(cache->maxMAcc.GetValue("37"), 0.580444, 1e-6);
  EXPECT_NEAR(cache->maxMDec.GetValue("37"), -0.4732, 1e-9);
  EXPECT_NEAR(cache->mEff.GetValue("37"), 0.675339, 1e-6);
  EXPECT_NEAR(cache->mMax.GetValue("37"), 1, 1e-9) << "the negative brake moment never raises it";
  EXPECT_NEAR(cache->maxInertiaFactor.GetValue("1"), 0.00635 / 0.0002, 1e-9);

  // The required values the motor search page shows come from the same cache.
  double maximum = 0, rated = 0;
  ASSERT_TRUE(m_controller.GetRequiredValues(maximum, rated, m_search.get()));
  EXPECT_NEAR(maximum, 1, 1e-9);
  EXPECT_NEAR(rated, 0.675339, 1e-6);
  CQNTechvalue average("64", 0), top("64", 0), effective("37", 0), peak("37", 0), inertia("69", 0);
  m_controller.CalculatePageValues(average, top, effective, peak, inertia);
  EXPECT_NEAR(average.GetValue("64"), 534.761, 1e-3);
  EXPECT_NEAR(inertia.GetValue("69"), 0.00635, 1e-12);
  EXPECT_NEAR(effective.GetValue("37"), 0.675339, 1e-6);
}

TEST_F(POTLinearLoadTest, TheStoredMomentsAndSpeedsAreWeightedByTheirShares) {
  // Nothing moves but the work moment of 10 N m: (10² x 0.2)^0.5.
  SetShares(25, 25, 20, 20, 10, 0);
  const CQNTechvalue work("37", 10);
  m_data->SetWorkMoment(&work);
  CSearchReport report;
  const auto cache = SimulatedCache(report);
  ASSERT_NE(cache, nullptr);
  EXPECT_NEAR(cache->mEff.GetValue("37"), 4.47214, 1e-5);
  EXPECT_NEAR(cache->mMax.GetValue("37"), 10, 1e-12);
  EXPECT_NEAR(cache->maxMAcc.GetValue("37"), 0, 1e-12) << "no acceleration: the stored moment";

  // A brake moment of -50 among moments of 20 never raises the peak; braking at 2 m/s² (80 rad/s²)
  // takes the simulated motor's 0.0002 kg m² x 80 = 0.016 N m more: -50.016.
  const CQNTechvalue twenty("37", 20), brake("37", -50);
  for (auto setter : {&CPOTRotativeData::SetAccelerationMoment, &CPOTRotativeData::SetSpeedGearMoment,
                      &CPOTRotativeData::SetWorkMoment, &CPOTRotativeData::SetWaitWithPowerMoment})
    (m_data.get()->*setter)(&twenty);
  m_data->SetBrakeMoment(&brake);
  m_data->SetDouble("ID_BRAKE", 2, "81");
  const auto braking = SimulatedCache(report);
  ASSERT_NE(braking, nullptr);
  EXPECT_NEAR(braking->mMax.GetValue("37"), 20, 1e-12);
  EXPECT_NEAR(braking->maxMDec.GetValue("37"), -50.016, 1e-9);
  EXPECT_NEAR(braking->maxMAcc.GetValue("37"), 20, 1e-12) << "no acceleration";
  // (20² x (0.25 + 0.2 + 0.2 + 0.1) + 50.016² x 0.25)^0.5.
  EXPECT_NEAR(braking->mEff.GetValue("37"), std::sqrt(400 * 0.75 + 50.016 * 50.016 * 0.25), 1e-9);

  // Motor speeds 1000 and 500 1/min: 500 x 0.2 + 1000 x 0.4 + 1000 x 0.2 / 2 x 2.
  SetShares(20, 20, 40, 20, 0, 0);
  const CQNTechvalue speedGear("64", 1000), working("64", 500);
  m_data->SetSpeedGearVelocity(&speedGear);
  m_data->SetWorkVelocity(&working);
  CLinearLoadTechnicalSearchData search;
  ASSERT_TRUE(m_controller.BuildTechnicalSearchData(&search, m_controller.GetFilter(), report));
  EXPECT_NEAR(search.GetNAvg().GetValue("64"), 700, 1e-9);
  EXPECT_NEAR(search.GetNMax().GetValue("64"), 1000, 1e-9);
}

TEST_F(POTLinearLoadTest, WhatCannotBeSizedIsRefused) {
  // A zero diameter would make every load an invalid 0 that passes any motor.
  SetMechanicsInput(m_mechanics, "MID_PULLEY_DIAMETER", 0, "4");
  CSearchReport refused;
  CLinearLoadTechnicalSearchData search;
  EXPECT_FALSE(m_controller.BuildTechnicalSearchData(&search, m_controller.GetFilter(), refused));
  EXPECT_EQ(refused.GetErrorText(), "A mechanics input cannot be used.");
  SetMechanicsInput(m_mechanics, "MID_PULLEY_DIAMETER", 50, "4");

  // Rotary-table data are not this controller's: refused and left as they were.
  CPOTRotaryDriveData table(CQNTechvalue("28", 1));
  table.SetDouble("ID_WORK_INPUT_MOMENT", 5, "37");
  EXPECT_FALSE(m_controller.CalculatePOTLoads(&table));
  EXPECT_EQ(table.GetWorkLoadValue(), 0);
  m_page.data = &table;
  CSearchReport report;
  EXPECT_FALSE(m_controller.BuildTechnicalSearchData(&search, m_controller.GetFilter(), report));
  EXPECT_EQ(m_controller.CalculateDriveCache(&search, nullptr, m_controller.GetFilter(), "", report),
            nullptr);

  // A new quick profile is a rotative one on the mechanics' mass, and follows it.
  const std::unique_ptr<APOTData> created(m_controller.CreatePOTData());
  ASSERT_NE(dynamic_cast<CPOTRotativeData*>(created.get()), nullptr);
  SetMechanicsInput(m_mechanics, "MID_SHIFTED_MASS", 12, "28");
  m_controller.UpdatePOTData(created.get());
  m_controller.UpdatePOTData(nullptr);
  CQNTechvalue mass;
  created->GetMovedMass(mass);
  EXPECT_EQ(mass.GetValue("28"), 12);
}

TEST(POTLinearLoadMechanisms, EachMakesItsMechanismsHelperAndItsCopyItsOwn) {
  const struct {
    std::unique_ptr<CObject> made;
    const char* name;
    const std::type_info& helper;
  } cases[] = {
      {CPOTBeltAndPulleyController::CreateObject(), "CPOTBeltAndPulleyController",
       typeid(CLinearLoadBeltAndPulleyCalculationHelper)},
      {CPOTRackAndPinionController::CreateObject(), "CPOTRackAndPinionController",
       typeid(CLinearLoadRackAndPinionCalculationHelper)},
      {CPOTRollFeedController::CreateObject(), "CPOTRollFeedController",
       typeid(CLinearLoadRollFeedCalculationHelper)},
      {CPOTRotatingNutController::CreateObject(), "CPOTRotatingNutController",
       typeid(CLinearLoadRotatingNutCalculationHelper)},
      {CPOTRotatingSpindleController::CreateObject(), "CPOTRotatingSpindleController",
       typeid(CLinearLoadRotatingSpindleCalculationHelper)},
  };
  for (const auto& c : cases) {
    auto* controller = dynamic_cast<CPOTLinearLoadController*>(c.made.get());
    ASSERT_NE(controller, nullptr) << c.name;
    EXPECT_STREQ(controller->GetRuntimeClass()->name, c.name);
    ALinearLoadCalculationHelper* helper = controller->GetCalculationHelper();
    ASSERT_NE(helper, nullptr) << c.name;
    EXPECT_EQ(typeid(*helper), c.helper) << c.name;
    EXPECT_EQ(controller->GetCalculationHelper(), helper) << "kept";
    const std::unique_ptr<CBaseController> copy(controller->Clone());
    auto* copied = dynamic_cast<CPOTLinearLoadController*>(copy.get());
    ASSERT_NE(copied, nullptr) << c.name;
    EXPECT_NE(copied->GetCalculationHelper(), helper) << c.name;
  }
}

}  // namespace
