// POTRotaryDriveTest.cpp - a rotary table sized by its quick profile: the phase moments at the
// motor shaft, the search data of the shares' cycle, the share-weighted torques of a motor, the
// refusal of inputs the loads cannot be computed with, the registration and a search through the
// drive-selection worker.
#include "motor-search/pot/CPOTRotaryDriveController.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "catalogue/store/CQNSStore.h"
#include "catalogue/units/UnitFormatTable.h"
#include "mechanics/axis/ControllerRegistries.h"
#include "mechanics/controllers/CRotaryDriveController.h"
#include "mechanics/elements/CConnectionElement.h"
#include "mechanics/elements/CConnectionElementsController.h"
#include "mechanics/framework/PageUtilities.h"
#include "mechanics/tests/MechanicsTestSupport.h"
#include "motion/evaluation/CSearchReport.h"
#include "motion/tests/PhaseListTestController.h"
#include "motor-search/pot-data/CPOTRotativeData.h"
#include "motor-search/pot/POTRegistration.h"
#include "motor-search/tests/LinearLoadTestSupport.h"
#include "motor-search/types/rotating-load/CRotaryDriveDetailsAssistent.h"
#include "motor-search/types/rotating-load/CRotaryDriveTechnicalTester.h"
#include "motor-search/types/servo-rotative/CRotativeTechnicalSearchData.h"
#include "motor-search/types/servo-rotative/CRotativeTechnicalSearchDataCache.h"
#include "selection-client/corvane/CCorvaneWorker.h"
#include "selection-client/data/CDrive.h"
#include "selection-client/data/CDrives.h"
#include "selection-client/tests/CorvaneTestEnvironment.h"
#include "selection-client/tests/FilterTestSupport.h"

namespace {

// The simulated drive's motor inertia of the tests' application data.
class CTableDummyRotor : public CTestBrakeData {
public:
  // Only the column "J" of "SERVO_ROTATIVE" has a value and any other question gets 0. The field
  // is read at each call, so a test may change the inertia after SetUp, as the search through the
  // worker does.
  double GetDummyMotorValue(const CLunexString& kind, const CLunexString& column) override {
    return kind == "SERVO_ROTATIVE" && column == "J" ? inertia : 0.0;
  }
  double inertia = 0.5;
};

// A profile page that keeps the quick profile it is given.
class CTableQuickProfilePage : public CPhaseListTestController, public IPOTDataHolder {
public:
  APOTData* FindDataObject() override { return data; }
  // Not owned: the fixture's m_data holds the object. Null stands for a page that has no quick
  // profile.
  APOTData* data = nullptr;
};

// The rotary table's mechanics with the motor count a stored project may hold, which the page
// itself would never take.
class CStoredCountTable : public CRotaryDriveController {
public:
  bool GetInt(const CLunexString& name, int& value) const override {
    // 0 has to count as a stored value, because a count of zero motors is one of the refused
    // inputs. Only a negative storedMotors, the default, passes the question on to the real
    // mechanics.
    if (name == "MID_NUMBER_OF_MOTORS" && storedMotors >= 0) {
      value = storedMotors;
      return true;
    }
    return CRotaryDriveController::GetInt(name, value);
  }
  int storedMotors = -1;
};

// Sizes a rotary table from a quick profile without a dialog or a stored project. Mechanics inputs
// go into m_mechanics, and shares, speeds and accelerations into m_data, which the controller
// reaches through m_page. A test first sets these, then lets CalculatePOTLoads turn them into
// phase moments at the motor shaft, then calls Build for the search data and Cache for the torques
// of one drive. Cache hands over what Build left in m_search, so the order matters.
class POTRotaryDriveTest : public CFilterTest {
protected:
  void WriteCatalogue(const std::string& file) override {
    CFilterTest::WriteCatalogue(file);
    // The base class writes its catalogue first; the mechanics tables and the two extra rows are
    // then added for the same file.
    WriteMechanicsTestDatabase(
        file,
        "INSERT INTO QNTR_DIMENSIONS VALUES ('ANGULAR_ACCELERATION', '87', 1, 1, 0, 1, 0);"
        "INSERT INTO UNIT_FORMATTING VALUES ('64', '%.6lg');");
  }
  void SetUp() override {
    CFilterTest::SetUp();
    // A failed ASSERT inside the base SetUp only leaves that function, so the failure has to be
    // asked for here to stop this one as well.
    ASSERT_FALSE(HasFatalFailure());
    ASSERT_TRUE(m_server.Exec(m_connection, R"(
INSERT INTO QNTR_DICTIONARY VALUES ('ERROR_INVALID_MECHANICS_INPUT', 'A mechanics input cannot be used.');
)"));
    // Loaded after the insert, so that the new message is in the table when the refusal test
    // compares the translated error text.
    m_translations->LoadTranslateTable();
    SetSelectionApplicationData(&m_dummyMotor);
    // J_T + J_W = 2 kg m², η 0.8, no friction, no connection element, one motor.
    Set("MID_TABLE_INERTIA", 1.5, "69");
    Set("MID_WORKPIECE_INERTIA", 0.5, "69");
    Set("MID_EFFICIENCY", 0.8, "1");
    // The controller is wired to the page before the page has its data. That works because the
    // page is asked for its object through FindDataObject, which returns whatever the pointer
    // holds at that moment.
    m_controller.SetControllers(&m_mechanics, &m_page);
    m_data = std::make_unique<CPOTRotaryDriveData>(CQNTechvalue("28", 0));
    m_page.data = m_data.get();
  }
  void TearDown() override {
    // The controller and the application data hold pointers to members of this fixture, so both
    // are released while those members still exist. The application data would otherwise keep
    // pointing to m_dummyMotor after the test.
    m_controller.SetControllers(nullptr, nullptr);
    SetSelectionApplicationData(nullptr);
    CFilterTest::TearDown();
  }
  void Set(const char* name, double value, const char* unit) {
    SetMechanicsInput(m_mechanics, name, value, unit);
  }
  // The values are percentages of the cycle. Nothing here checks that they add up to 100, so each
  // caller has to pass a complete cycle, such as 20 + 20 + 60.
  void SetShares(double acc, double brake, double speedGear, double work, double withPower, double without) {
    m_data->SetAccelerationOnTime(acc);
    m_data->SetBrakeOnTime(brake);
    m_data->SetSpeedGearOnTime(speedGear);
    m_data->SetWorkOnTime(work);
    m_data->SetWaitWithPowerOnTime(withPower);
    m_data->SetWaitWithoutPowerOnTime(without);
  }
  // The table accelerating and braking at 10 rad/s² between standstill and the speed-gear speed.
  void SetMotion(double speedGear, double work) {
    // The ramps are given in rad/s² and the speeds in 1/min, both at the table and not at the
    // motor. With a gear the motor-side values differ by the ratio.
    m_data->SetDouble("ID_ACCELERATION", 10, "85");
    m_data->SetDouble("ID_BRAKE", 10, "85");
    m_data->SetDouble("ID_SPEED_GEAR_SPEED", speedGear, "64");
    m_data->SetDouble("ID_WORK_SPEED", work, "64");
  }
  // The efficiency of 1 and the inertia of 0 leave the ratio as the gear's only effect, so
  // expected values follow from the ratio alone. The element is handed to the mechanics' list and
  // is not deleted here.
  void AddGear(double ratio) {
    auto* gear = new CGear();
    gear->SetGearRatio(ratio);
    gear->SetTechvalue("MID_EFFICIENCY", "1", 1);
    gear->SetTechvalue("MID_MOMENT_OF_INERTIA", "69", 0);
    m_mechanics.GetConnectionElementsController()->GetConnectionElements().InsertAt(-1, gear);
  }
  bool Build(CSearchReport& report) {
    // Each call starts with a fresh object and destroys the one before, so pointers into the
    // earlier search data must not be used after it.
    m_search = std::make_unique<CRotativeTechnicalSearchData>();
    return m_controller.BuildTechnicalSearchData(m_search.get(), m_controller.GetFilter(), report);
  }
  // A null drive asks for the simulated drive, whose rotor inertia comes from m_dummyMotor. The
  // result is null when the controller gives no cache, which the tests use to check a refusal. The
  // caller owns the cache; the report is dropped.
  std::unique_ptr<CRotativeTechnicalSearchDataCache> Cache(CDrive* drive) {
    CSearchReport report;
    return std::unique_ptr<CRotativeTechnicalSearchDataCache>(
        dynamic_cast<CRotativeTechnicalSearchDataCache*>(
            m_controller.CalculateDriveCache(m_search.get(), drive, m_controller.GetFilter(), " ", report)));
  }

  CTableDummyRotor m_dummyMotor;
  CStoredCountTable m_mechanics;
  CTableQuickProfilePage m_page;
  // Declared after the mechanics and the page it points to, so it is destroyed before them.
  CPOTRotaryDriveController m_controller;
  std::unique_ptr<CPOTRotaryDriveData> m_data;
  // Null until Build or a test creates it.
  std::unique_ptr<CRotativeTechnicalSearchData> m_search;
};

TEST_F(POTRotaryDriveTest, TheTableAndItsQuickProfileGiveThePhaseMomentsAtTheMotor) {
  SetMotion(1000, 500);
  const CQNTechvalue input("37", 5);
  const struct {
    const char* name;
    double tableTorque, acceleration, brake, speedGear, work, held;
  } cases[] = {
      // 10 · 2 / 0.8 = 25 accelerating, 10 · 2 · 0.8 = 16 braking; the work moment of 5 held.
      {"no static torque", 0, 25, -16, 0, 5, 5},
      // The table torque alone is the static torque: it is not divided by η.
      {"a table torque of 3", 3, 28, 3 - 16, 3, 8, 5},
  };
  // Both cases run on the same data object, so the second one also shows that the loads are
  // overwritten and not added to. With a table torque of 3 the work load is 3 + 5 = 8, while the
  // held load stays at the entered 5.
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    Set("MID_TABLE_TORQUE", c.tableTorque, "37");
    m_data->SetTechvalue("ID_WORK_INPUT_MOMENT", &input);
    ASSERT_TRUE(m_controller.CalculatePOTLoads(m_data.get()));
    EXPECT_DOUBLE_EQ(m_data->GetAccelerationLoadValue(), c.acceleration);
    EXPECT_DOUBLE_EQ(m_data->GetBrakeLoadValue(), c.brake);
    EXPECT_DOUBLE_EQ(m_data->GetSpeedGearLoadValue(), c.speedGear);
    EXPECT_DOUBLE_EQ(m_data->GetWorkLoadValue(), c.work);
    EXPECT_DOUBLE_EQ(m_data->GetWaitWithPowerLoadValue(), c.held);
    EXPECT_EQ(m_data->GetWaitWithoutPowerLoadValue(), 0) << "nothing sets it";
  }

  // Bearing friction μ m g D / (2 η): 0.1 · 100 kg · 9.81 · 0.2 m / 2.
  Set("MID_TABLE_TORQUE", 0, "37");
  // An efficiency of 1 takes the division out of the friction formula: 0.1 · 100 · 9.81 · 0.2 / 2
  // = 9.81. At the 0.8 of SetUp it would be 12.2625. The work input of 5 is still set from the
  // loop above, which gives 14.81 for the work load.
  Set("MID_EFFICIENCY", 1, "1");
  Set("MID_TABLE_FRICTION_FACTOR", 0.1, "1");
  Set("MID_TABLE_MASS", 60, "28");
  Set("MID_WORKPIECE_MASS", 40, "28");
  // Unit "4" is millimetres, so 200 is the 0.2 m of the formula.
  Set("MID_TABLE_DIAMETER", 200, "4");
  ASSERT_TRUE(m_controller.CalculatePOTLoads(m_data.get()));
  EXPECT_NEAR(m_data->GetSpeedGearLoadValue(), 9.81, 1e-12);
  EXPECT_NEAR(m_data->GetWorkLoadValue(), 5 + 9.81, 1e-12);
  EXPECT_NEAR(m_data->GetWaitWithPowerLoadValue(), 5, 1e-12) << "held without the static torque";

  // A new quick profile is the table's on table plus workpiece mass, and follows the mechanics.
  const std::unique_ptr<APOTData> created(m_controller.CreatePOTData());
  ASSERT_NE(dynamic_cast<CPOTRotaryDriveData*>(created.get()), nullptr);
  CQNTechvalue mass;
  created->GetMovedMass(mass);
  EXPECT_DOUBLE_EQ(mass.GetValue("28"), 100);
  Set("MID_WORKPIECE_MASS", 10, "28");
  // The existing object is refreshed in place: 60 + 10 = 70 replaces the 60 + 40 = 100 it was
  // created with.
  m_controller.UpdatePOTData(created.get());
  created->GetMovedMass(mass);
  EXPECT_DOUBLE_EQ(mass.GetValue("28"), 70);

  // A linear mechanism's quick profile is not the table's: refused, left as it was.
  CPOTRotativeData linear(CQNTechvalue("28", 1));
  EXPECT_FALSE(m_controller.CalculatePOTLoads(&linear));
  EXPECT_EQ(linear.GetAccelerationLoadValue(), 0);
}

TEST_F(POTRotaryDriveTest, TheSearchDataAndTheCachesWeighTheMomentsByTheirShares) {
  // 20 % accelerating, 20 % braking, 60 % at 1000 1/min: 1000 · 0.6 + 1000 · 0.2 / 2 · 2.
  SetShares(20, 20, 60, 0, 0, 0);
  SetMotion(1000, 500);
  // The phase moments have to be in the quick profile before the caches are built, because the
  // rotor's share is added to them.
  ASSERT_TRUE(m_controller.CalculatePOTLoads(m_data.get()));
  CSearchReport report;
  ASSERT_TRUE(Build(report));
  // The shares' cycle is no motion profile, so the flag stays off and there is no phase list. The
  // shares act as durations instead, and their sum of 20 + 20 + 60 comes back below as the total
  // time of 100.
  EXPECT_FALSE(m_search->MotionProfileFlag());
  EXPECT_TRUE(m_search->PhaseData.empty());
  EXPECT_DOUBLE_EQ(m_search->NAvg.GetValue("64"), 800);
  EXPECT_DOUBLE_EQ(m_search->NMax.GetValue("64"), 1000);
  EXPECT_DOUBLE_EQ(m_search->AccMax.GetValue("85"), 10);
  EXPECT_DOUBLE_EQ(m_search->JMax.GetValue("69"), 2);
  EXPECT_DOUBLE_EQ(m_search->GetTotalTime().GetValue("2"), 100);

  // The simulated drive: the dummy motor's 0.5 kg m² at 10 rad/s² adds 5 N m to both ramps, no
  // brake; (30² · 0.2 + 21² · 0.2)^0.5.
  const auto simulated = Cache(nullptr);
  // Accelerating gives 25 + 0.5 · 10 = 30 and braking -16 - 0.5 · 10 = -21; the speed-gear phase
  // carries no torque and adds nothing to the mean. The inertia ratio is 2 / 0.5 = 4.
  ASSERT_NE(simulated, nullptr);
  EXPECT_DOUBLE_EQ(simulated->MaxMAcc.GetValue("37"), 30);
  EXPECT_DOUBLE_EQ(simulated->MaxMDec.GetValue("37"), -21);
  EXPECT_DOUBLE_EQ(simulated->MMax.GetValue("37"), 30) << "the larger braking magnitude never raises it";
  EXPECT_NEAR(simulated->MEff.GetValue("37"), std::sqrt(900 * 0.2 + 441 * 0.2), 1e-12);
  EXPECT_EQ(simulated->JBrake.GetValue("69"), 0);
  EXPECT_DOUBLE_EQ(simulated->JExtJM.GetValue("1"), 4);
  EXPECT_TRUE(simulated->PhaseData.empty());

  // A drive's own "J" of 1.5: 25 + 15 and -16 - 15; JMax over it.
  CDrive drive;
  drive.SetString("Motor", "QBR01");
  // The attribute is text with a decimal comma and is read as 1.5. The drive's own inertia takes
  // the place of the dummy motor's 0.5, which would have given 30 and -21 again.
  drive.SetString("J", "1,5");
  const auto motor = Cache(&drive);
  ASSERT_NE(motor, nullptr);
  EXPECT_DOUBLE_EQ(motor->MaxMAcc.GetValue("37"), 40);
  EXPECT_DOUBLE_EQ(motor->MaxMDec.GetValue("37"), -31);
  EXPECT_DOUBLE_EQ(motor->JExtJM.GetValue("1"), 2 / 1.5);

  // Every phase torque negative: the peak stays at 0.
  SetShares(0, 0, 50, 50, 0, 0);
  const CQNTechvalue pulling("37", -5);
  m_data->SetSpeedGearMoment(&pulling);
  m_data->SetWorkMoment(&pulling);
  for (const char* moment : {"ID_ACCELERATION_MOMENT", "ID_BRAKE_MOMENT"})
    m_data->SetTechvalue(moment, &pulling);
  // With an acceleration left at 10, the rotor's 0.5 · 10 = 5 would lift the accelerating torque
  // from -5 to 0, and it would no longer be negative.
  m_data->SetDouble("ID_ACCELERATION", 0, "85");
  // Neither the loads nor the search data are computed again: the cache takes shares and moments
  // from the page's quick profile as they are now. Two halves at -5 give (25 · 0.5 + 25 · 0.5)^0.5
  // = 5.
  const auto negative = Cache(nullptr);
  ASSERT_NE(negative, nullptr);
  EXPECT_EQ(negative->MMax.GetValue("37"), 0);
  EXPECT_DOUBLE_EQ(negative->MEff.GetValue("37"), 5);

  // The page's required values come from the simulated drive's cache; nothing to carry is false.
  double maximum = -1, rated = -1;
  EXPECT_TRUE(m_controller.GetRequiredValues(maximum, rated, m_search.get()));
  EXPECT_EQ(maximum, 0);
  EXPECT_DOUBLE_EQ(rated, 5);
  const CQNTechvalue none("37", 0);
  for (const char* moment :
       {"ID_SPEED_GEAR_MOMENT", "ID_WORK_MOMENT", "ID_ACCELERATION_MOMENT", "ID_BRAKE_MOMENT"})
    m_data->SetTechvalue(moment, &none);
  // Zero moments alone are not enough: at 10 rad/s² the rotor would still put 5 N m on the braking
  // ramp.
  m_data->SetDouble("ID_BRAKE", 0, "85");
  EXPECT_FALSE(m_controller.GetRequiredValues(maximum, rated, m_search.get()));

  // Other search data, or no quick profile of the table: nothing.
  CSearchReport other;
  // m_data still owns the object; only the page's pointer is cleared, which is all the controller
  // sees.
  m_page.data = nullptr;
  EXPECT_FALSE(Build(other));
  EXPECT_FALSE(m_search->MotionProfileFlag());
  EXPECT_EQ(Cache(nullptr), nullptr);
}

TEST_F(POTRotaryDriveTest, AGearScalesTheMotorSideButNotTheTablesAcceleration) {
  // i = 3, η 1, no inertia of its own: speeds times 3, torques and inertia divided by 3 and 9.
  AddGear(3);
  SetShares(20, 20, 60, 0, 0, 0);
  SetMotion(1000, 500);
  ASSERT_TRUE(m_controller.CalculatePOTLoads(m_data.get()));
  EXPECT_NEAR(m_data->GetAccelerationLoadValue(), 25.0 / 3, 1e-12);
  CSearchReport report;
  ASSERT_TRUE(Build(report));
  // The acceleration is the one value here that stays on the table side, so the cache has to
  // multiply it by the ratio before applying it to the rotor.
  EXPECT_DOUBLE_EQ(m_search->AccMax.GetValue("85"), 10) << "the table's, as entered";
  EXPECT_DOUBLE_EQ(m_search->NMax.GetValue("64"), 3000);
  EXPECT_DOUBLE_EQ(m_search->NAvg.GetValue("64"), 2400);
  EXPECT_NEAR(m_search->JMax.GetValue("69"), 2.0 / 9, 1e-12);
  // The dummy rotor accelerates at 30 rad/s²: 25 / 3 + 0.5 · 30.
  const auto cache = Cache(nullptr);
  ASSERT_NE(cache, nullptr);
  EXPECT_NEAR(cache->MaxMAcc.GetValue("37"), 25.0 / 3 + 15, 1e-12);
}

TEST_F(POTRotaryDriveTest, AnEfficiencyOrMotorCountThatMakesEveryTorqueZeroIsRefused) {
  SetShares(20, 20, 60, 0, 0, 0);
  SetMotion(1000, 500);
  const struct {
    const char* input;
    double efficiency;
    int motors;
  } cases[] = {{"MID_EFFICIENCY", 0, 1}, {"MID_NUMBER_OF_MOTORS", 0.8, 0}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.input);
    // Both inputs are set in each pass, so that exactly one of them is unusable and the first case
    // leaves nothing behind for the second.
    Set("MID_EFFICIENCY", c.efficiency, "1");
    m_mechanics.storedMotors = c.motors;
    CSearchReport report;
    EXPECT_FALSE(Build(report));
    const auto& lines = report.GetLines();
    // The refusal is reported twice: a fixed line that names the input, and the translated text
    // for the user, which is the same for both inputs.
    EXPECT_NE(std::find(lines.begin(), lines.end(), std::string("invalid mechanics input: ") + c.input),
              lines.end());
    EXPECT_EQ(report.GetErrorText(), "A mechanics input cannot be used.");
  }
}

TEST_F(POTRotaryDriveTest, TheTracedSearchNamesTheTenMechanicsInputs) {
  SetShares(20, 20, 60, 0, 0, 0);
  CSearchReport report;
  m_search = std::make_unique<CRotativeTechnicalSearchData>();
  ASSERT_TRUE(m_controller.TraceTechnicalSearchData(report, m_search.get(), m_controller.GetFilter()));
  std::vector<std::string> labels;
  for (const auto& line : report.GetLines()) {
    const std::string text(line);
    for (const char* label : {"J Tisch :", "m Tisch :", "mu reib :", "D Lager :", "J Werk :", "m Werk :",
                              "Efficiency :", "M Zus.1 :", "F Zus.1 :", "s Zus.1 :"}) {
      // Searching backwards from position 0 can only match at the start of the line, so this is a
      // prefix test. Labels are collected in the order of the lines, so the comparison below also
      // finds a wrong order, a missing label or a repeated one.
      if (text.rfind(std::string("  ") + label, 0) == 0) labels.push_back(label);
    }
  }
  EXPECT_EQ(labels,
            (std::vector<std::string>{"J Tisch :", "m Tisch :", "mu reib :", "D Lager :", "J Werk :",
                                      "m Werk :", "Efficiency :", "M Zus.1 :", "F Zus.1 :", "s Zus.1 :"}));
}

TEST_F(POTRotaryDriveTest, TheRegistryCreatesTheControllerWithTheRotaryDriveTester) {
  RegisterPOTControllers();
  const ControllerRegistry& registry = GetMotorSelectionControllerRegistry();
  const auto found = registry.find("CPOTRotaryDriveController");
  ASSERT_NE(found, registry.end());
  // The registry hands out a base-class object that the caller owns; the cast and the runtime
  // class name check that the key leads to this controller.
  const std::unique_ptr<CObject> object = found->second->create();
  ASSERT_NE(dynamic_cast<CPOTRotaryDriveController*>(object.get()), nullptr);
  EXPECT_EQ(std::string(object->GetRuntimeClass()->name), "CPOTRotaryDriveController");
  const std::unique_ptr<CBaseController> copy(m_controller.Clone());
  EXPECT_NE(dynamic_cast<CPOTRotaryDriveController*>(copy.get()), nullptr);

  // The tester works on this controller's quick profile: six points of the table's moments.
  SetShares(20, 20, 60, 0, 0, 0);
  SetMotion(1000, 500);
  ASSERT_TRUE(m_controller.CalculatePOTLoads(m_data.get()));
  CSearchReport report;
  ASSERT_TRUE(Build(report));
  const auto cache = Cache(nullptr);
  ASSERT_NE(cache, nullptr);
  const std::unique_ptr<ABaseTechnicalTester> tester(
      m_controller.CreateTester(m_controller.GetFilter(), m_search.get()));
  const auto* rotary = dynamic_cast<const CRotaryDriveTechnicalTester*>(tester.get());
  ASSERT_NE(rotary, nullptr);
  SpeedPointLists points;
  ASSERT_TRUE(rotary->BuildWorkingPoints(points, *cache, *m_search, cache->PhaseData, m_search->PhaseData));
  ASSERT_EQ(points.maximum.size(), 6u);
  // Working points carry magnitudes: the braking torque of -21 appears as 21.
  EXPECT_DOUBLE_EQ(points.maximum[1].second, 21) << "|MaxMDec|";
  // The working speed has its point although the work share is 0 in this profile.
  EXPECT_DOUBLE_EQ(points.maximum[3].first, 500);
  ASSERT_EQ(points.continuous.size(), 1u);
  // The continuous list has a single point, at the average speed of 1000 · 0.6 + 1000 · 0.2 = 800.
  EXPECT_DOUBLE_EQ(points.continuous[0].first, 800);
}

// The worker with libcorvane.so beside the test program and the library's own technical database.
class CQuickTableWorker {
public:
  // The log folder is set before the worker starts. It belongs to m_environment, which as a member
  // exists before this body runs and outlives the destructor's body. The outcome goes into a field
  // because gtest's ASSERT macros cannot be used in a constructor.
  CQuickTableWorker() {
    CCorvaneWorker::SetCallLogFolder(m_environment.Folder().Path());
    started = CCorvaneWorker::Start();
  }
  ~CQuickTableWorker() {
    // A worker that never started is not stopped, so a failed start is reported once, by the
    // test's own assertion.
    if (CCorvaneWorker::GetInstance().IsRunning()) {
      EXPECT_TRUE(CCorvaneWorker::Stop());
    }
    CCorvaneWorker::SetCallLogFolder("");
  }
  // A copy would stop the one shared worker while the other object still relies on it.
  CQuickTableWorker(const CQuickTableWorker&) = delete;
  CQuickTableWorker& operator=(const CQuickTableWorker&) = delete;
  bool started = false;

private:
  CCorvaneTestEnvironment m_environment;
};

TEST_F(POTRotaryDriveTest, ASearchThroughTheWorkerKeepsTheDrivesThatCarryTheQuickProfile) {
  // A light table: 0.005 kg m², η 1, ramps at 10 rad/s² to 300 1/min, 1 N m while working.
  Set("MID_TABLE_INERTIA", 0.005, "69");
  Set("MID_WORKPIECE_INERTIA", 0, "69");
  Set("MID_EFFICIENCY", 1, "1");
  // The default of 0.5 would add 5 N m to the simulated drive's ramps and outweigh the table. With
  // 0.0002 the ramps need only 0.005 · 10 + 0.0002 · 10 = 0.052 N m, and the 1 N m of the work
  // phase decides.
  m_dummyMotor.inertia = 0.0002;
  SetShares(10, 10, 40, 40, 0, 0);
  SetMotion(300, 150);
  const CQNTechvalue input("37", 1);
  m_data->SetTechvalue("ID_WORK_INPUT_MOMENT", &input);
  ASSERT_TRUE(m_controller.CalculatePOTLoads(m_data.get()));
  // A local object, so the worker is stopped when the test body ends, also after a failed
  // assertion, and before TearDown runs.
  CQuickTableWorker worker;
  ASSERT_TRUE(worker.started);
  ASSERT_TRUE(CQNSStore::SetString("PROJECT.SETTINGS.USE_PREFERRED_TYPES", "false"));
  ReadInventedCombination(*m_controller.GetFilter(), "SMP080", "DQS010");
  ASSERT_FALSE(HasFatalFailure());
  m_controller.RunSearch();
  const CDrives& results = m_controller.GetResults();
  // Row 0 is the simulated drive, so a count of 1 would mean that no drive of the library was
  // kept.
  ASSERT_GT(results.GetRowCount(), 1) << "the simulated drive and the library's drives that carry the table";
  EXPECT_TRUE(results.GetDrive(0)->IsSimulated());
  for (int i = 1; i < results.GetRowCount(); ++i) {
    SCOPED_TRACE(i);
    const CDrive& drive = *results.GetDrive(i);
    const double inertia = drive.GetAttribute("J").ToDouble();
    // Checked first because the expected ratio divides by it. The tolerance below is a thousandth
    // of that ratio, not a fixed amount, as the ratio varies with the motor.
    ASSERT_GT(inertia, 0);
    EXPECT_NEAR(drive.GetAttribute("JExt/JM").ToDouble(), 0.005 / inertia, 1e-3 * 0.005 / inertia);
    EXPECT_GT(drive.GetWorkingPoints().GetRowCount(), 0) << "the library's working points";
  }
  // The simulated drive in row 0 is not among the counted drives.
  EXPECT_EQ(m_controller.GetSearchReport().GetReasons().GetDriveCount(), results.GetRowCount() - 1);

  // The details of a kept drive: its calculated values after the utilisations, "Meff" fourth.
  const std::unique_ptr<CDetailsAssistent> details(m_controller.CreateDetailsAssistant());
  ASSERT_NE(dynamic_cast<CRotaryDriveDetailsAssistent*>(details.get()), nullptr);
  details->Init(results.GetDrive(1), nullptr, m_controller.GetFilter(), m_controller.GetSearchData());
  auto* rotary = static_cast<CRotaryDriveDetailsAssistent*>(details.get());
  DetailsRows rows;
  ASSERT_TRUE(rotary->WriteCalculatedValues(rows));
  ASSERT_EQ(rows.size(), 5u) << "the utilisations and four rows";
  EXPECT_EQ(rows[4][0], Translate("Meff"));
  // RunSearch builds its own search data, so it is taken from the controller; the fixture's
  // m_search stays null in this test. The drive's cache is found there by the identifier stored in
  // the drive's row.
  const auto* search = dynamic_cast<ACachedTechnicalSearchData*>(m_controller.GetSearchData());
  ASSERT_NE(search, nullptr);
  const auto* cache = dynamic_cast<const CRotativeTechnicalSearchDataCache*>(
      search->FindCache(results.GetDrive(1)->GetAttribute("DRIVE_CACHE_DATA_ID").ToString(-1)));
  ASSERT_NE(cache, nullptr);
  // The value depends on the motor the library offers, so no number is fixed: it must be positive,
  // and the shown text must be the cache's value in the same formatting.
  EXPECT_GT(cache->MEff.GetValue("37"), 0);
  EXPECT_EQ(std::string(rows[4][1]),
            std::string(FormatTechValueText(cache->MEff, GetUnitFormatTable(), true, false)));

  // A hundred times the work moment is beyond the combination's curves.
  const CQNTechvalue heavy("37", 100);
  m_data->SetTechvalue("ID_WORK_INPUT_MOMENT", &heavy);
  // The entered moment reaches the search through the computed work load, so the loads are
  // computed again before the second run.
  ASSERT_TRUE(m_controller.CalculatePOTLoads(m_data.get()));
  m_controller.RunSearch();
  EXPECT_EQ(m_controller.GetResults().GetRowCount(), 1);
}

}  // namespace
