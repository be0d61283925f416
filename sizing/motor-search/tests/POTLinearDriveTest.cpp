// POTLinearDriveTest.cpp - a linear-motor axis sized by its quick profile: the phase forces the
// page shows, the search data of the shares' cycle, and the share-weighted forces of a motor.
#include "motor-search/pot/CPOTLinearDriveController.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>

#include "catalogue/store/CQNSStore.h"
#include "mechanics/controllers/LinearAxisControllers.h"
#include "motion/evaluation/CSearchReport.h"
#include "motion/tests/PhaseListTestController.h"
#include "motor-search/linear-drive/CLinearDriveTechnicalSearchData.h"
#include "motor-search/pot-data/CPOTLinearData.h"
#include "motor-search/pot-data/CPOTRotativeData.h"
#include "motor-search/tests/LinearLoadTestSupport.h"
#include "selection-client/corvane/CCorvaneModule.h"
#include "selection-client/corvane/CCorvaneWorker.h"
#include "selection-client/data/CDrive.h"
#include "selection-client/data/CDrives.h"
#include "selection-client/data/ISelectionApplicationData.h"
#include "selection-client/tests/CorvaneTestEnvironment.h"
#include "selection-client/tests/FilterTestSupport.h"

namespace {

// The simulated linear motor: a 5 kg primary, no attraction, no rated values.
class CSimulatedLinearMotor : public CTestBrakeData {
public:
  // Every other kind or column gives 0, so the 5 kg are all the simulated motor adds: with the 45
  // kg of the mechanics the forces are based on 50 kg.
  double GetDummyMotorValue(const CLunexString& kind, const CLunexString& column) override {
    return kind == "SERVO_LINEAR" && column == "mP" ? 5.0 : 0.0;
  }
};

// A profile page that keeps the quick profile it is given.
class CQuickProfilePage : public CPhaseListTestController, public IPOTDataHolder {
public:
  // The page does not own the data. A test can point it at another object, which is how the
  // refusal of rotary data is provoked.
  APOTData* FindDataObject() override { return data; }
  APOTData* data = nullptr;
};

class POTLinearDriveTest : public CFilterTest {
protected:
  void SetUp() override {
    CFilterTest::SetUp();
    // A fatal failure in the base SetUp only returns from that function, so it has to be asked for
    // here before the database is used.
    ASSERT_FALSE(HasFatalFailure());
    // The units and the message text have to be in the tables before the translations are loaded
    // and the unit servers are reset below, since both steps are there to pick up these rows.
    ASSERT_TRUE(m_server.Exec(m_connection, R"(
INSERT INTO QNTR_DIMENSIONS VALUES ('MASS_PER_LENGTH', '82', 0, 1, 1, 1, 0);
INSERT INTO QNTR_UNITPROFILES VALUES ('MASS_PER_LENGTH', '82', 1, 0, 1, '', 1);
INSERT INTO QNTR_DIMENSIONS VALUES ('POWER', '47', 0, 1, 0, 1, 0);
INSERT INTO QNTR_UNITPROFILES VALUES ('POWER', '47', 0, 0, 0, '', 3);
INSERT INTO QNTR_DICTIONARY VALUES ('ERROR_INVALID_MECHANICS_INPUT', 'A mechanics input cannot be used.');
)"));
    m_translations->LoadTranslateTable();
    CQNSUnitServer::Instance().Reset();
    CQNSUnitProfileServer::Instance().Reset();
    CQNSUnitProfileServer::Instance().SetUnitTranslator(&m_unitTranslator);
    SetSelectionApplicationData(&m_motor);
    // One primary part and 45 kg are the common starting point. Tests that change them rely on
    // SetUp running again for the next test.
    SetMechanicsInput(m_mechanics, "MID_PARTS_NUMBER", 1, "1");
    SetMechanicsInput(m_mechanics, "MID_SHIFTED_MASS", 45, "28");
    m_mechanics.SetInt("MID_MOVED_PARTS", 0);
    // The controller gets both objects by address: the mechanics supply mass and number of parts,
    // the page the quick profile.
    m_controller.SetControllers(&m_mechanics, &m_page);
    m_data = std::make_unique<CPOTLinearData>(CQNTechvalue("28", 45));
    m_data->SetDouble("ID_EFFECTIVE_TRAVEL", 0.5, "3");
    m_page.data = m_data.get();
  }
  void TearDown() override {
    // The controller and the application let go of the fixture's objects before these are
    // destroyed.
    m_controller.SetControllers(nullptr, nullptr);
    SetSelectionApplicationData(nullptr);
    CFilterTest::TearDown();
  }
  // The six shares are percentages of the cycle in a fixed order. The tests use sums of 100, or 0
  // for an empty cycle.
  void SetShares(double acc, double brake, double speedGear, double work, double withPower, double without) {
    m_data->SetAccelerationOnTime(acc);
    m_data->SetBrakeOnTime(brake);
    m_data->SetSpeedGearOnTime(speedGear);
    m_data->SetWorkOnTime(work);
    m_data->SetWaitWithPowerOnTime(withPower);
    m_data->SetWaitWithoutPowerOnTime(without);
  }
  // Takes the two steps of a search for one motor: first the search data are built from mechanics
  // and profile, then the cache is calculated from them. The null drive stands for the simulated
  // motor. Null comes back if the profile is refused, and the search data stay in the fixture so
  // that a test can look at them afterwards.
  std::unique_ptr<CLinearDriveTechnicalSearchDataCache> SimulatedCache(CSearchReport& report) {
    m_search = std::make_unique<CLinearDriveTechnicalSearchData>();
    if (!m_controller.BuildTechnicalSearchData(m_search.get(), m_controller.GetFilter(), report))
      return nullptr;
    std::unique_ptr<ABaseTechnicalSearchDataCache> cache(
        m_controller.CalculateDriveCache(m_search.get(), nullptr, m_controller.GetFilter(), "", report));
    return std::unique_ptr<CLinearDriveTechnicalSearchDataCache>(
        dynamic_cast<CLinearDriveTechnicalSearchDataCache*>(cache.release()));
  }

  CSimulatedLinearMotor m_motor;
  CLinearDriveController m_mechanics;
  CQuickProfilePage m_page;
  CPOTLinearDriveController m_controller;
  std::unique_ptr<CPOTLinearData> m_data;
  std::unique_ptr<CLinearDriveTechnicalSearchData> m_search;
};

TEST_F(POTLinearDriveTest, TheMotorsForcesAreWeightedByTheirShares) {
  // 45 kg and the simulated 5 kg primary at 2 m/s² both ways: F_a = F_b = 100 N, nothing else.
  const struct {
    const char* name;
    bool asTime;  // 1 m/s reached in 0.5 s instead of 2 m/s² given
  } cases[] = {{"accelerations given", false}, {"times given", true}};
  for (const auto& c : cases) {
    // Five phases of 20 make the full 100, so each one counts with 0.2 in the root mean square.
    SetShares(20, 20, 20, 20, 20, 0);
    m_data->SetDouble("ID_SPEED_GEAR_SPEED", 1, "20");
    if (c.asTime) {
      const CQNTechvalue time("16", 0.5);
      m_data->SetAccelerateTime(&time);
      m_data->SetBrakeTime(&time);
    } else {
      m_data->SetDouble("ID_ACCELERATION", 2, "81");
      m_data->SetDouble("ID_BRAKE", 2, "81");
    }
    // Set in both passes, because the data object is shared by the cases and would otherwise keep
    // the flags of the one before.
    m_data->SetAccelerateTimeGiven(c.asTime);
    m_data->SetBrakeTimeGiven(c.asTime);
    CSearchReport report;
    const auto cache = SimulatedCache(report);
    ASSERT_NE(cache, nullptr) << c.name;
    EXPECT_FALSE(m_search->MotionProfileFlag());
    EXPECT_NEAR(cache->additionalForce3.GetValue("33"), 100, 1e-9) << c.name;
    EXPECT_NEAR(cache->additionalForce4.GetValue("33"), 100, 1e-9) << "the brake by its magnitude";
    // The flag does not suppress the result: the cache is still returned, and its forces are
    // filled in and checked below.
    EXPECT_FALSE(cache->valid) << "the brake force is negative";
    // The brake force counts by its square, so its sign has no influence: 2 x 10000 x 0.2 = 4000,
    // and the root is 63.2456 N.
    EXPECT_NEAR(cache->fEff.GetValue("33"), 63.2456, 1e-4) << "(2 x 100² x 0.2)^0.5";
    // Only one of the two 100 N phases enters here: 10000 x 0.2 = 2000, with the root 44.7214 N.
    EXPECT_NEAR(cache->additionalForce1.GetValue("33"), 44.7214, 1e-4) << "(100² x 0.2)^0.5";
    EXPECT_NEAR(cache->additionalForce2.GetValue("33"), 100, 1e-9);
    EXPECT_NEAR(cache->fPeak.GetValue("33"), 100, 1e-9);
    EXPECT_NEAR(cache->maxMass.GetValue("28"), 50, 1e-9);
    EXPECT_NEAR(cache->maxFAcc.GetValue("33"), 100, 1e-9);
  }

  // All shares 0: no effective force, the peak force still the largest phase force.
  SetShares(0, 0, 0, 0, 0, 0);
  CSearchReport report;
  const auto cache = SimulatedCache(report);
  ASSERT_NE(cache, nullptr);
  // The total time is the sum of the shares, so it is 0 here. The effective force must then be 0
  // and not the result of a division by zero, while the peak ignores the shares and stays at 50 kg
  // x 2 m/s² = 100 N.
  EXPECT_EQ(m_search->GetTotalTime().GetValue("16"), 0);
  EXPECT_EQ(cache->fEff.GetValue("33"), 0);
  EXPECT_NEAR(cache->fPeak.GetValue("33"), 100, 1e-9);
}

TEST_F(POTLinearDriveTest, ThePagesPhaseForcesAreComputedWithoutAMotor) {
  m_data->SetDouble("ID_ACCELERATION", 2, "81");
  m_data->SetDouble("ID_BRAKE", 2, "81");
  m_data->SetDouble("ID_WORK_INPUT_FORCE", 70, "33");
  ASSERT_TRUE(m_controller.CalculatePOTLoads(m_data.get()));
  // 100 N is 50 kg x 2 m/s²: even without a chosen motor the simulated 5 kg primary is moved along
  // with the 45 kg. The mechanics alone would give 90 N.
  EXPECT_NEAR(m_data->GetAccelerationLoadValue(), 100, 1e-9);
  EXPECT_NEAR(m_data->GetBrakeLoadValue(), -100, 1e-9);
  EXPECT_NEAR(m_data->GetSpeedGearLoadValue(), 0, 1e-9);
  EXPECT_NEAR(m_data->GetWorkLoadValue(), 70, 1e-9);
  EXPECT_NEAR(m_data->GetWaitWithPowerLoadValue(), 70, 1e-9) << "the held axis carries the working force";
  EXPECT_EQ(m_data->GetWaitWithoutPowerLoadValue(), 0);

  // Data of a rotary motor are not this controller's: refused and left as they were.
  CPOTRotativeData rotative(CQNTechvalue("28", 1));
  // The refusal is by class, and the zero checked next shows that nothing was written before it.
  EXPECT_FALSE(m_controller.CalculatePOTLoads(&rotative));
  EXPECT_EQ(rotative.GetAccelerationLoadValue(), 0);

  // The data follow the mechanics' shifted mass; a new one starts on it.
  SetMechanicsInput(m_mechanics, "MID_SHIFTED_MASS", 60, "28");
  m_controller.UpdatePOTData(m_data.get());
  // Null is accepted and changes nothing, so a page without data can be passed on as it is.
  m_controller.UpdatePOTData(nullptr);
  CQNTechvalue mass;
  m_data->GetMovedMass(mass);
  EXPECT_EQ(mass.GetValue("28"), 60);
  // The new data belong to the caller. They take the mass from the mechanics at the time of the
  // call, hence 60 and not the 45 of SetUp.
  const std::unique_ptr<APOTData> created(m_controller.CreatePOTData());
  ASSERT_NE(dynamic_cast<CPOTLinearData*>(created.get()), nullptr);
  created->GetMovedMass(mass);
  EXPECT_EQ(mass.GetValue("28"), 60);
}

TEST_F(POTLinearDriveTest, TheSearchDataTakeTheSharesCycleAndRefuseWhatCannotBeSized) {
  // v_sg 2 m/s, v_w 1 m/s; 10 % accelerating, 10 % braking, 40 % each at speed:
  // 1 x 0.4 + 2 x 0.4 + 2 x 0.1 / 2 + 2 x 0.1 / 2 = 1.4 m/s.
  SetShares(10, 10, 40, 40, 0, 0);
  m_data->SetDouble("ID_SPEED_GEAR_SPEED", 2, "20");
  m_data->SetDouble("ID_WORK_SPEED", 1, "20");
  m_data->SetDouble("ID_ACCELERATION", 2, "81");
  m_data->SetDouble("ID_BRAKE", 3, "81");
  CSearchReport report;
  CLinearDriveTechnicalSearchData search;
  ASSERT_TRUE(m_controller.BuildTechnicalSearchData(&search, m_controller.GetFilter(), report));
  EXPECT_NEAR(search.averageSpeed.GetValue("20"), 1.4, 1e-9);
  EXPECT_NEAR(search.maxSpeed.GetValue("20"), 2, 1e-9);
  // Different amounts, 2 accelerating and 3 braking, show that the maximum is taken and not simply
  // the first.
  EXPECT_NEAR(search.GetFurtherValue().GetValue("81"), 3, 1e-9) << "the larger of both accelerations";
  // The shares are used as seconds: 10 + 10 + 40 + 40 = 100.
  EXPECT_NEAR(search.GetTotalTime().GetValue("16"), 100, 1e-9);
  EXPECT_NEAR(search.GetMovedMass().GetValue("28"), 45, 1e-9) << "the mechanics' shifted mass";

  // Less than one primary part: every force per part would be an invalid 0.
  SetMechanicsInput(m_mechanics, "MID_PARTS_NUMBER", 0, "1");
  // A report of its own, so the text checked below can only come from this refusal.
  CSearchReport refused;
  CLinearDriveTechnicalSearchData other;
  EXPECT_FALSE(m_controller.BuildTechnicalSearchData(&other, m_controller.GetFilter(), refused));
  EXPECT_EQ(refused.GetErrorText(), "A mechanics input cannot be used.");

  // Without a linear quick profile there is nothing to size.
  SetMechanicsInput(m_mechanics, "MID_PARTS_NUMBER", 1, "1");
  // The number of parts is valid again by now, so the class of the profile is the only reason left
  // to refuse.
  CPOTRotativeData rotative(CQNTechvalue("28", 1));
  m_page.data = &rotative;
  CLinearDriveTechnicalSearchData none;
  EXPECT_FALSE(m_controller.BuildTechnicalSearchData(&none, m_controller.GetFilter(), report));
  // The search data passed in are the ones built successfully above. The null result therefore
  // comes from the page's profile and not from empty search data.
  EXPECT_EQ(m_controller.CalculateDriveCache(&search, nullptr, m_controller.GetFilter(), "", report),
            nullptr);
}

}  // namespace

namespace {

// The worker with the shipped library, whose technical database lists the linear motors.
class CShippedLinearMotorLibrary {
public:
  CShippedLinearMotorLibrary() {
    // The library path and the log folder are set before the worker starts, so that it starts with
    // them.
    CCorvaneModule::GetInstance().SetLibraryPath(MOTOR_SEARCH_SHIPPED_LIBRARY);
    CCorvaneWorker::SetCallLogFolder(m_environment.Folder().Path());
    // The outcome is stored for the test to assert on, since a fatal assertion cannot be used in a
    // constructor.
    started = CCorvaneWorker::Start();
  }
  ~CShippedLinearMotorLibrary() {
    // A start that failed leaves nothing to stop. The paths are put back only after the worker has
    // ended.
    if (CCorvaneWorker::GetInstance().IsRunning()) {
      EXPECT_TRUE(CCorvaneWorker::Stop());
    }
    CCorvaneWorker::SetCallLogFolder("");
    CCorvaneModule::GetInstance().SetLibraryPath("");
  }
  // A copy would stop the worker and reset the paths a second time, so copying is ruled out.
  CShippedLinearMotorLibrary(const CShippedLinearMotorLibrary&) = delete;
  CShippedLinearMotorLibrary& operator=(const CShippedLinearMotorLibrary&) = delete;
  bool started = false;

private:
  CCorvaneTestEnvironment m_environment;
};

// The quick profile searched on the medium linear motor and one of its controllers: each drive
// the library offers is judged on its curves by the forces of its own moved mass.
TEST_F(POTLinearDriveTest, ASearchThroughTheLibraryKeepsTheLinearMotorsThatCarryTheQuickProfile) {
  // 45 kg and the motor's 4.2 kg primary at 2 m/s² both ways, 1 m/s, no working force.
  SetShares(20, 20, 20, 20, 20, 0);
  m_data->SetDouble("ID_SPEED_GEAR_SPEED", 1, "20");
  m_data->SetDouble("ID_WORK_SPEED", 1, "20");
  m_data->SetDouble("ID_ACCELERATION", 2, "81");
  m_data->SetDouble("ID_BRAKE", 2, "81");
  // The two full type keys carry different primary masses, 4.2 and 4.62 kg. The 49.2 kg expected
  // at the end are 45 + 4.2, so they also show that the row ending in 0T was used.
  ASSERT_TRUE(m_server.Exec(m_server.GetDB(CPreselectionTable::kDatabaseAlias), R"(
CREATE TABLE Vorauswahl (typenschluessel TEXT, M4 TEXT, JBR TEXT, M_Max TEXT, M_Nenn TEXT, F_max TEXT,
  F_Nenn TEXT, F_Anz TEXT, Masse_prim TEXT, l_prim TEXT, Masse_rel_sek TEXT, R_12 TEXT, K_F_nenn TEXT,
  P_V_H2O TEXT);
INSERT INTO Vorauswahl (typenschluessel, F_Anz, Masse_rel_sek) VALUES ('YVN150A-____', '1800', '13');
INSERT INTO Vorauswahl (typenschluessel, Masse_prim, l_prim) VALUES
  ('YVN150A-____-0T', '4.2', '200'), ('YVN150A-____-0S', '4.62', '210');
)"));
  // Declared inside the test, so the worker is stopped at the end of the body, before the fixture
  // is torn down.
  CShippedLinearMotorLibrary worker;
  ASSERT_TRUE(worker.started);
  ASSERT_TRUE(CQNSStore::SetString("PROJECT.SETTINGS.USE_PREFERRED_TYPES", "false"));
  const CLunexString fields = CLunexString(kBase) + ".LINEAR_FILTER_FIELDS";
  const std::pair<const char*, const char*> values[] = {
      {"MOTORTYPE", "YVN150A"},          {"REGELGERAET", "DQC013"},
      {"VERSORGUNG", "FVS540"},          {"TAKTFREQUENZ", "4"},
      {"VERSORGUNGSSPANNUNG", "400"},    {"SPANNUNGSTOLERANZ_EDIT", "0"},
      {"BESCHLEUNIGUNGSZEIT", "400"},    {"AUSLASTUNGSFAKTOR_EDIT", "100"},
      {"UEBERTEMPERATUR", "60"},         {"KUEHLUNG", "Fluessigkeit"},
      {"ADDITIONAL_KOMPONENT", "---"},   {"MOTORFAMILIE", "YVN"},
      {"ANTRIEBSFAMILIE", "DQ-Kompakt"}, {"LIST_TYPE", "9"}};
  // The filter reads its fields from the store, so every entry has to be written before
  // ReadFields, and both before the search runs.
  for (const auto& [key, value] : values) ASSERT_TRUE(CQNSStore::SetString(fields + "." + key, value));
  (void)m_controller.GetFilter()->ReadFields(fields, false);
  m_controller.RunSearch();
  const CDrives& results = m_controller.GetResults();
  // Row 0 is the simulated drive. Without at least one more row the loop below would check nothing
  // and still pass.
  ASSERT_GT(results.GetRowCount(), 1) << "the simulated drive and the library's drives";
  EXPECT_TRUE(results.GetDrive(0)->IsSimulated());
  auto* data = dynamic_cast<ACachedTechnicalSearchData*>(m_controller.GetSearchData());
  ASSERT_NE(data, nullptr);
  EXPECT_FALSE(data->MotionProfileFlag());
  for (int i = 1; i < results.GetRowCount(); ++i) {
    SCOPED_TRACE(i);
    const CDrive& drive = *results.GetDrive(i);
    // A position of 0 means that the motor's name begins with the searched type, not merely that
    // it contains it.
    EXPECT_EQ(drive.GetMotor().Find("YVN150A"), 0) << drive.GetMotor();
    // Each result row carries the number of its cache as an attribute. The default of -1 covers a
    // drive without one, and the null check then fails the test.
    const auto* cache = dynamic_cast<const CLinearDriveTechnicalSearchDataCache*>(
        data->FindCache(drive.GetAttribute("DRIVE_CACHE_DATA_ID").ToString(-1)));
    ASSERT_NE(cache, nullptr);
    // (45 + 4.2) kg x 2 m/s² = 98.4 N accelerating and braking; (2 x 98.4² x 0.2)^0.5.
    EXPECT_NEAR(cache->maxMass.GetValue("28"), 49.2, 1e-9);
    EXPECT_NEAR(cache->fPeak.GetValue("33"), 98.4, 1e-9);
    EXPECT_NEAR(cache->fEff.GetValue("33"), std::sqrt(2 * 98.4 * 98.4 * 0.2), 1e-6);
  }
}

}  // namespace
