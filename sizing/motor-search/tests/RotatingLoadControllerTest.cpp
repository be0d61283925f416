// RotatingLoadControllerTest.cpp - the rotary table's controller: the load parts, the search data
// through a connection element and without one, the motor caches, the page values and summary,
// the refusal of inputs the loads cannot be computed with, the registration and a search through
// the drive-selection worker.
#include "motor-search/types/rotating-load/CRotatingLoadRotaryDriveController.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "catalogue/store/CQNSStore.h"
#include "mechanics/axis/ControllerRegistries.h"
#include "mechanics/controllers/CRotaryDriveController.h"
#include "mechanics/elements/CConnectionElement.h"
#include "mechanics/elements/CConnectionElementsController.h"
#include "mechanics/tests/MechanicsTestSupport.h"
#include "motion/evaluation/CSearchReport.h"
#include "motor-search/tests/LinearLoadTestSupport.h"
#include "motor-search/types/rotating-load/CRotaryDriveDetailsAssistent.h"
#include "motor-search/types/rotating-load/CRotaryDriveTechnicalTester.h"
#include "motor-search/types/servo-rotative/CRotativeTechnicalSearchData.h"
#include "motor-search/types/servo-rotative/CRotativeTechnicalSearchDataCache.h"
#include "platform/framework/CArchive.h"
#include "profiles/editor/CStandardRotativeController.h"
#include "selection-client/corvane/CCorvaneWorker.h"
#include "selection-client/data/CDrive.h"
#include "selection-client/data/CDrives.h"
#include "selection-client/tests/CorvaneTestEnvironment.h"
#include "selection-client/tests/FilterTestSupport.h"

namespace {

// The simulated drive's motor inertia of the tests' application data.
class CDummyRotorData : public CTestBrakeData {
public:
  // Only the pair SERVO_ROTATIVE and "J" gets a figure and other queries get 0, so a calculation
  // that asked for another kind or column would work with a massless rotor and miss the expected
  // torques.
  double GetDummyMotorValue(const CLunexString& kind, const CLunexString& column) override {
    return kind == "SERVO_ROTATIVE" && column == "J" ? inertia : 0.0;
  }
  // Public so that a case can change it before calculating: the page test lowers it to 0.0002,
  // while the cases that keep 0.5 add half the angular acceleration as rotor torque.
  double inertia = 0.5;
};

// Rotative search data whose motion profile is the phase list a case gives.
class CGivenRotativePhases : public CRotativeTechnicalSearchData {
public:
  // Takes the list by value and moves it, so a caller can pass a temporary or keep its own copy.
  explicit CGivenRotativePhases(std::vector<CRotativePhaseTechnicalValues> phases)
      : m_given(std::move(phases)) {}
  // Replaces the reading of a profile page, so the page and the report go unused and no profile
  // lines are written. It answers true even for an empty list, which is why the refusal of a
  // profile without phases is tested on a plain controller instead.
  bool TraceMotionProfile(const CBaseController* /*page*/, CSearchReport& /*report*/) override {
    PhaseValues = m_given;
    return true;
  }

private:
  std::vector<CRotativePhaseTechnicalValues> m_given;
};

// The rotary table's mechanics with the motor count a stored project may hold, which the page
// itself would never take.
class CStoredCountRotaryDrive : public CRotaryDriveController {
public:
  // Only the motor count is redirected, and only while storedMotors is 0 or more. The value 0
  // therefore reaches the controller as a stored count, and other names still go to the base
  // class.
  bool GetInt(const CLunexString& name, int& value) const override {
    if (name == "MID_NUMBER_OF_MOTORS" && storedMotors >= 0) {
      value = storedMotors;
      return true;
    }
    return CRotaryDriveController::GetInt(name, value);
  }
  // Negative means that the base class answers; the test without connection elements relies on
  // this when it sets the count through GetMotorData().
  int storedMotors = -1;
};

// Connects the phase list of a case to the calls that create their own search data,
// WritePageValues and RunSearch. Cases that go through Build hand over their data directly and do
// not need the phases member.
class CGivenPhasesRotaryTable : public CRotatingLoadRotaryDriveController {
public:
  // Each call copies the current phases into a new object, so phases has to be filled before the
  // page values or a search are requested. The caller takes over the returned pointer.
  ABaseTechnicalSearchData* CreateTechnicalSearchData() override { return new CGivenRotativePhases(phases); }
  std::vector<CRotativePhaseTechnicalValues> phases;
};

// A phase at constant maximum and effective angular acceleration (rad/s²), speeds in 1/min.
CRotativePhaseTechnicalValues TablePhase(const char* type, double time, double beginSpeed, double endSpeed,
                                         double acceleration, const char* law = "LAW_LINEAR") {
  // The caller gives the sign of the acceleration; nothing here derives it from the speeds or
  // checks that time, speeds and acceleration fit together.
  CRotativePhaseTechnicalValues phase;
  phase.SetPhaseInfo("P", type, true, law);
  // Wrapping law in a std::string compares the text; comparing the two char pointers would compare
  // addresses.
  phase.HigherOrderLaw = std::string(law) != "LAW_LINEAR";
  phase.PhaseTime.SetValue("16", time);
  phase.BeginSpeed.SetValue("64", beginSpeed);
  phase.EndSpeed.SetValue("64", endSpeed);
  // The mean of both end speeds is exact for a constant acceleration: 0 to 300 gives 150. For a
  // phase with a shaped law it is simply the value the case works with.
  phase.AverageSpeed.SetValue("64", (beginSpeed + endSpeed) / 2);
  // Both reference speeds take the faster end of the phase, so a braking phase from 300 to 0 uses
  // 300 as an accelerating one does.
  phase.SpeedForTMax.SetValue("64", std::max(beginSpeed, endSpeed));
  phase.SpeedForPMax.SetValue("64", std::max(beginSpeed, endSpeed));
  // All eight acceleration fields get the same value, the two of the law included. A case that
  // needs a shaped law overwrites AccelerationAtBegin and AccelerationAtEnd afterwards.
  for (CQNTechvalue* value :
       {&phase.BeginAccelerationMax, &phase.EndAccelerationMax, &phase.BeginAccelerationEff,
        &phase.EndAccelerationEff, &phase.AccelerationForPMax, &phase.AccelerationForTMax,
        &phase.AccelerationAtBegin, &phase.AccelerationAtEnd})
    value->SetValue("85", acceleration);
  return phase;
}

// The table of the browser walk: 0.005 kg·m², accelerate to 300 1/min in 0.5 s, 1 s at speed,
// brake to rest in 0.5 s, wait 1 s (300 1/min in 0.5 s is 20π rad/s²).
constexpr double kWalkAcceleration = 20 * 3.141592653589793;
// Lasts 3 s. The time-weighted mean speed is (0.5 · 150 + 1 · 300 + 0.5 · 150 + 1 · 0) / 3 = 150
// 1/min, and only the two ramps of 0.5 s need torque for the inertia.
std::vector<CRotativePhaseTechnicalValues> WalkCycle() {
  return {TablePhase("ACCELERATE", 0.5, 0, 300, kWalkAcceleration), TablePhase("CONSTANT", 1, 300, 300, 0),
          TablePhase("BRAKE", 0.5, 300, 0, -kWalkAcceleration), TablePhase("WAIT", 1, 0, 0, 0)};
}

// Copies the lines into a vector, so that a test can index them and measure distances between
// iterators of one container.
std::vector<std::string> TableLines(const CSearchReport& report) {
  return std::vector<std::string>(report.GetLines().begin(), report.GetLines().end());
}

// Matches a whole line including its indentation, not a part of one. Where the end of a line
// depends on number formatting, the tests compare the beginning with rfind(text, 0) == 0 instead.
bool HasTableLine(const CSearchReport& report, const std::string& line) {
  const std::vector<std::string> lines = TableLines(report);
  return std::find(lines.begin(), lines.end(), line) != lines.end();
}

// Ties a mechanics page, a profile page and the controller under test together. A case sets
// mechanics inputs with Set, then either builds search data from given phases and calculates a
// motor's cache from them, or lets the controller do both through its page values or a search.
class RotatingLoadControllerTest : public CFilterTest {
protected:
  // The base class writes its catalogue first and these rows are added to the same file. They
  // supply the angular acceleration "87", in which AccMax is read, and a format of six significant
  // digits for the speed unit "64", which the page texts depend on.
  void WriteCatalogue(const std::string& file) override {
    CFilterTest::WriteCatalogue(file);
    WriteMechanicsTestDatabase(
        file,
        "INSERT INTO QNTR_DIMENSIONS VALUES ('ANGULAR_ACCELERATION', '87', 1, 1, 0, 1, 0);"
        "INSERT INTO UNIT_FORMATTING VALUES ('64', '%.6lg');");
  }
  // The order matters: the dictionary rows have to be in the database before the translation table
  // is loaded from it, and the mechanics and profile are attached to the controller last.
  void SetUp() override {
    CFilterTest::SetUp();
    // A failed ASSERT in the base SetUp leaves only that function, so the failure is checked here
    // before the connection is used.
    ASSERT_FALSE(HasFatalFailure());
    ASSERT_TRUE(m_server.Exec(m_connection, R"(
INSERT INTO QNTR_DICTIONARY VALUES ('IDC_MITTLERE_DREHZAHL_LABEL', 'Average speed');
INSERT INTO QNTR_DICTIONARY VALUES ('IDC_MAXIMALE_DREHZAHL_LABEL', 'Maximum speed');
INSERT INTO QNTR_DICTIONARY VALUES ('IDC_MIN_EFFEKTIVMOMENT_LABEL', 'Effective torque');
INSERT INTO QNTR_DICTIONARY VALUES ('IDC_MIN_MAXIMALMOMENT_LABEL', 'Maximum torque');
INSERT INTO QNTR_DICTIONARY VALUES ('IDC_EXT_MASSENTRAEGHEIT_LABEL', 'External inertia');
INSERT INTO QNTR_DICTIONARY VALUES ('ERROR_INVALID_MECHANICS_INPUT', 'A mechanics input cannot be used.');
)"));
    // Loads the table again so that the rows just inserted become visible; the label and error
    // texts expected below come from them.
    m_translations->LoadTranslateTable();
    SetSelectionApplicationData(&m_dummyMotor);
    // Starts each case without losses. Cases that need a loss set their own efficiency, and the
    // expected figures of the others rely on the 1.
    Set("MID_EFFICIENCY", 1, "1");
    m_controller.SetControllers(&m_mechanics, &m_profile);
  }
  // The controller drops its pointers to the fixture's mechanics and profile before the base class
  // takes down its environment.
  void TearDown() override {
    m_controller.SetControllers(nullptr, nullptr);
    CFilterTest::TearDown();
  }
  void Set(const char* name, double value, const char* unit) {
    SetMechanicsInput(m_mechanics, name, value, unit);
  }
  // Adds a gear with its ratio, efficiency and own inertia to the mechanics. The list receives the
  // raw pointer and nothing here deletes it; the caller sees the effect only in search data built
  // afterwards.
  void AddElement(double ratio, double efficiency, double inertia) {
    auto* gear = new CGear();
    gear->SetGearRatio(ratio);
    gear->SetTechvalue("MID_EFFICIENCY", "1", efficiency);
    gear->SetTechvalue("MID_MOMENT_OF_INERTIA", "69", inertia);
    m_mechanics.GetConnectionElementsController()->GetConnectionElements().InsertAt(-1, gear);
  }
  // The search data of the phases; built tells the answer.
  std::unique_ptr<CRotativeTechnicalSearchData> Build(std::vector<CRotativePhaseTechnicalValues> phases,
                                                      bool& built, CSearchReport& report) {
    // The object is created as CGivenRotativePhases, so the profile step inside
    // BuildTechnicalSearchData arrives at the given list, although the caller only sees the base
    // type.
    auto data = std::make_unique<CGivenRotativePhases>(std::move(phases));
    built = m_controller.BuildTechnicalSearchData(data.get(), m_controller.GetFilter(), report);
    return data;
  }
  // Calculates the values of one motor on top of search data that Build or the case has prepared.
  // A null drive takes the rotor inertia from the dummy motor, and a refused motor comes back as
  // null, so callers check the pointer first.
  std::unique_ptr<CRotativeTechnicalSearchDataCache> Cache(CRotativeTechnicalSearchData& data, CDrive* drive,
                                                           CSearchReport& report) {
    return std::unique_ptr<CRotativeTechnicalSearchDataCache>(
        dynamic_cast<CRotativeTechnicalSearchDataCache*>(
            m_controller.CalculateDriveCache(&data, drive, m_controller.GetFilter(), " ", report)));
  }
  // The table of the one-phase cases: J_T + J_W = 2, η 0.8, no friction.
  void PrepareOnePhaseTable() {
    // At 10 rad/s² the table needs 2 · 10 = 20 Nm. The efficiency divides it when the motor
    // drives, 20 / 0.8 = 25, and multiplies it when the motor brakes, 20 · 0.8 = 16; the one-phase
    // cases start from these two figures.
    Set("MID_TABLE_INERTIA", 1.5, "69");
    Set("MID_WORKPIECE_INERTIA", 0.5, "69");
    Set("MID_EFFICIENCY", 0.8, "1");
  }

  // The members the controller points to are declared before it and so outlive it, because members
  // are destroyed in reverse order.
  CDummyRotorData m_dummyMotor;
  CStoredCountRotaryDrive m_mechanics;
  CStandardRotativeController m_profile;
  CGivenPhasesRotaryTable m_controller;
};

// The friction part is 0.1 · 100 kg · 9.81 · 0.1 m radius = 9.81 Nm. In the second case friction
// and the force's lever are divided by the efficiency but the table torque is not: (9.81 + 10 ·
// 0.5) / 0.8 + 2 = 20.5125.
TEST_F(RotatingLoadControllerTest, TheConstantTorqueIsBearingFrictionTableTorqueAndTheForcesLever) {
  const struct {
    double mz, fz, sz, eta, expected;
  } cases[] = {{0, 0, 0, 1, 9.810000000000002}, {2, 10, 0.5, 0.8, 20.512500000000003}};
  Set("MID_TABLE_FRICTION_FACTOR", 0.1, "1");
  Set("MID_TABLE_MASS", 60, "28");
  Set("MID_WORKPIECE_MASS", 40, "28");
  Set("MID_TABLE_DIAMETER", 200, "4");
  for (const auto& c : cases) {
    SCOPED_TRACE(c.expected);
    Set("MID_TABLE_TORQUE", c.mz, "37");
    Set("MID_ADDITIONAL_FORCE", c.fz, "33");
    Set("MID_ADDITIONAL_DISTANCE", c.sz, "3");
    Set("MID_EFFICIENCY", c.eta, "1");
    EXPECT_EQ(m_controller.GetConstantLoadTorque().GetValue("37"), c.expected);
  }
}

// Follows one phase through a gear into the search data, then through a motor's cache, and repeats
// it as a braking phase. The expected figures are worked by hand, so a change in where ratio or
// efficiency enters shows at the step concerned.
TEST_F(RotatingLoadControllerTest, AConnectionElementScalesTheAccelerationAndCarriesTheLoadTorques) {
  PrepareOnePhaseTable();
  AddElement(2, 0.9, 0.001);
  CSearchReport report;
  bool built = false;
  const auto data = Build({TablePhase("ACCELERATE", 1, 0, 100, 10)}, built, report);
  ASSERT_TRUE(built);
  ASSERT_EQ(data->PhaseData.size(), 1u);
  const CRotativeTechnicalSearchDataPhaseData& phase = data->PhaseData[0];
  // Load 10 · 2 / 0.8 = 25 through i 2, η 0.9, plus the gear's own 0.001 · 20.
  EXPECT_DOUBLE_EQ(phase.MAccMaxBegin.GetValue("37"), 13.908888888888889);
  // Braking reverses the efficiencies: 16 / 2 · 0.9 = 7.2, plus 0.001 · 20 = 0.02 for the gear
  // itself.
  EXPECT_DOUBLE_EQ(phase.MDecMaxBegin.GetValue("37"), 7.22);
  // The motor side turns i times as fast, so the acceleration of 10 becomes 20 and the speed of
  // 100 becomes 200.
  EXPECT_DOUBLE_EQ(phase.AccMaxBegin.GetValue("85"), 20);
  // The load inertia falls with the square of the ratio, 2 / 2² = 0.5, and the gear's 0.001 is
  // added on the motor side.
  EXPECT_DOUBLE_EQ(phase.JBegin.GetValue("69"), 0.501);
  EXPECT_DOUBLE_EQ(phase.JEnd.GetValue("69"), 0.501);
  EXPECT_DOUBLE_EQ(phase.EndSpeed.GetValue("64"), 200);
  EXPECT_DOUBLE_EQ(phase.MAccMaxConnection.GetValue("37"), 0.02);
  EXPECT_DOUBLE_EQ(data->JMax.GetValue("69"), 0.501);
  EXPECT_DOUBLE_EQ(data->NMax.GetValue("64"), 200);
  const std::vector<std::string> lines = TableLines(report);
  const auto chain = std::find(lines.begin(), lines.end(), "------ Connection Element Input Data :");
  ASSERT_NE(chain, lines.end());
  // Guards the indexing below: chain[5] is only readable if more than five lines are left from the
  // heading on.
  ASSERT_GT(lines.end() - chain, 5);
  EXPECT_EQ(chain[1], "  --  Connection Element Nr. 0");
  EXPECT_EQ(chain[2].rfind("      J: 0.001", 0), 0u) << chain[2];
  EXPECT_EQ(chain[3].rfind("      i: 2", 0), 0u) << chain[3];
  EXPECT_EQ(chain[4].rfind("      Eta: 0.9", 0), 0u) << chain[4];
  EXPECT_EQ(chain[5], " ---------------- Calculation of Phase Nr. 0 ------------------");

  // The motor's cache with "J" "0,5" and no brake: the rotor's 0.5 · 20 added.
  CDrive drive;
  drive.SetString("Motor", "QBR01");
  // The decimal comma is intended: the motor's text has to be read as 0.5, or the cached torque
  // and the inertia ratio would be off.
  drive.SetString("J", "0,5");
  CSearchReport cacheReport;
  const auto cache = Cache(*data, &drive, cacheReport);
  ASSERT_NE(cache, nullptr);
  ASSERT_EQ(cache->PhaseData.size(), 1u);
  EXPECT_DOUBLE_EQ(cache->PhaseData[0].MResultMaxBegin.GetValue("37"), 23.90888888888889);
  EXPECT_TRUE(cache->PhaseData[0].ResultFlags[0]);
  // External inertia over rotor inertia, 0.501 / 0.5.
  EXPECT_DOUBLE_EQ(cache->JExtJM.GetValue("1"), 1.002);
  EXPECT_DOUBLE_EQ(cache->JBrake.GetValue("69"), 0);
  EXPECT_TRUE(HasTableLine(cacheReport, " ---------------- Calculation of Phase Nr. 0------------------"));

  // The same as a braking phase: the decelerating and the rotor's torque are taken off.
  bool rebuilt = false;
  const auto brake = Build({TablePhase("BRAKE", 1, 100, 0, 10)}, rebuilt, report);
  ASSERT_TRUE(rebuilt);
  const auto brakeCache = Cache(*brake, &drive, cacheReport);
  ASSERT_NE(brakeCache, nullptr);
  // 7.22 from the search data plus the rotor's 0.5 · 20 = 10. The flag below is false here and was
  // true for the accelerating phase, so the two cases differ in it as well as in the amount.
  EXPECT_DOUBLE_EQ(brakeCache->PhaseData[0].MResultMaxBegin.GetValue("37"), 17.22);
  EXPECT_FALSE(brakeCache->PhaseData[0].ResultFlags[0]);
}

// Two motors halve the inertia, 2 / 2 = 1, while the torques stay at 25 and 16: the search data
// hold the torques of the whole load even when several motors share it.
TEST_F(RotatingLoadControllerTest, WithoutConnectionElementsTheLoadReachesTheMotorsUnscaled) {
  PrepareOnePhaseTable();
  const struct {
    int motors;
    double inertia;
  } cases[] = {{1, 2}, {2, 1}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.motors);
    m_mechanics.GetMotorData().SetNumberOfMotors(c.motors);
    CSearchReport report;
    bool built = false;
    const auto data = Build({TablePhase("ACCELERATE", 1, 0, 100, 10)}, built, report);
    ASSERT_TRUE(built);
    EXPECT_TRUE(HasTableLine(report, "------ no Connection Element Input Data available ------"));
    EXPECT_DOUBLE_EQ(data->PhaseData[0].MAccMaxBegin.GetValue("37"), 25);
    EXPECT_DOUBLE_EQ(data->PhaseData[0].MDecMaxBegin.GetValue("37"), 16);
    EXPECT_DOUBLE_EQ(data->PhaseData[0].JBegin.GetValue("69"), c.inertia);
    EXPECT_DOUBLE_EQ(data->PhaseData[0].AccMaxEnd.GetValue("85"), 10);
  }
}

// The first phase has a shaped law and the second a linear one, which shows which law fields carry
// over between phases. The same data then go through a cache to separate the law's results from
// those that decide the peak torque.
TEST_F(RotatingLoadControllerTest, TheCycleValuesAndTheLawFieldsOfOneReusedRecord) {
  Set("MID_TABLE_INERTIA", 1, "69");
  // A shaped acceleration, then a linear constant phase, which keeps the law values of the first.
  std::vector<CRotativePhaseTechnicalValues> phases = {
      TablePhase("ACCELERATE", 1, 0, 600, 5, "LAW_POLYNOM_5"), TablePhase("CONSTANT", 3, 600, 600, 0)};
  // The law reaches 8 at its end while the normal acceleration stays 5. The two must differ, or
  // law values and normal values could not be told apart below.
  phases[0].AccelerationAtBegin.SetValue("85", 0);
  phases[0].AccelerationAtEnd.SetValue("85", 8);
  phases[1].Torque.SetValue("37", 4);
  CSearchReport report;
  bool built = false;
  const auto data = Build(phases, built, report);
  ASSERT_TRUE(built);
  EXPECT_DOUBLE_EQ(data->PhaseData[0].MAccLawEnd.GetValue("37"), 8);
  EXPECT_DOUBLE_EQ(data->PhaseData[1].MAccLawEnd.GetValue("37"), 8);
  EXPECT_DOUBLE_EQ(data->MaxMForce.GetValue("37"), 4);
  // Weighted by time, (300 + 5400 / 3 · 1 + 3600) / 4 would be wrong; the correct sum is 300 · 1 +
  // 600 · 3 = 2100, over 4 s, which gives 525.
  EXPECT_DOUBLE_EQ(data->NAvg.GetValue("64"), (1 * 300 + 3 * 600) / 4.0);
  EXPECT_DOUBLE_EQ(data->GetTotalTime().GetValue("16"), 4);
  EXPECT_DOUBLE_EQ(data->AccMax.GetValue("87"), 5);
  EXPECT_FALSE(data->PhaseValues[0].EvaluateAtBegin);
  const std::vector<std::string> lines = TableLines(report);
  ASSERT_FALSE(lines.empty());
  // Counting from the heading to the end proves that the global block is the last thing written:
  // the heading and seven values.
  EXPECT_EQ(lines.end() - std::find(lines.begin(), lines.end(),
                                    " Global Technical Search Data ( independent of motor data ):"),
            8);

  // The law's end point shows in the cache's record; the peak torque keeps the normal results.
  CSearchReport cacheReport;
  const auto cache = Cache(*data, nullptr, cacheReport);
  ASSERT_NE(cache, nullptr);
  // Rotor 0.5 (the dummy motor): law end 8 + 0.5 · 8, normal 5 + 0.5 · 5.
  EXPECT_DOUBLE_EQ(cache->PhaseData[0].MResultMaxEnd.GetValue("37"), 12);
  EXPECT_DOUBLE_EQ(cache->PhaseData[0].MResultLawEff.GetValue("37"),
                   cache->PhaseData[0].MResultEffBegin.GetValue("37"));
  // The peak is 5 + 0.5 · 5 = 7.5 although the law's end point gives 12.
  EXPECT_DOUBLE_EQ(cache->MMax.GetValue("37"), 7.5);
  // The constant phase: its torque alone, whatever the rotor.
  EXPECT_DOUBLE_EQ(cache->PhaseData[1].MResultEffEnd.GetValue("37"), 4);
  EXPECT_DOUBLE_EQ(cache->JExtJM.GetValue("1"), 2);
}

// Fills the records by hand to isolate the cache step. With 3 and -4 Nm for 1 s each the result is
// √((9 + 16) / 2) = 3.5355, and the peak is 4 because the amount counts, not the sign.
TEST_F(RotatingLoadControllerTest, TheEffectiveTorqueIsTheRootMeanSquareOfTheEndPoints) {
  CRotativeTechnicalSearchData data;
  data.PhaseValues = {TablePhase("WAIT", 1, 0, 0, 0), TablePhase("WAIT", 1, 0, 0, 0)};
  data.PhaseData.resize(2);
  data.PhaseData[0].MForce.SetValue("37", 3);
  data.PhaseData[1].MForce.SetValue("37", -4);
  data.MFrict.SetValue("37", 100);  // a waiting table carries no friction
  data.GetTotalTime().SetValue("16", 2);
  CSearchReport report;
  const auto cache = Cache(data, nullptr, report);
  ASSERT_NE(cache, nullptr);
  EXPECT_EQ(cache->MEff.GetValue("37"), 3.5355339059327378);
  EXPECT_DOUBLE_EQ(cache->MMax.GetValue("37"), 4);

  // A motor whose inertia is not given passes no range: no cache.
  CDrive drive;
  drive.SetString("Motor", "QBR01");
  // An empty text, a text without a number and a zero are refused alike, each with the same report
  // line that names the value.
  for (const char* inertia : {"", "abc", "0"}) {
    SCOPED_TRACE(inertia);
    drive.SetString("J", inertia);
    CSearchReport refused;
    EXPECT_EQ(Cache(data, &drive, refused), nullptr);
    EXPECT_TRUE(HasTableLine(refused, "Invalid motor value: J"));
  }
}

// Each case spoils one input and leaves the other valid, so the input named in the report must be
// the one that caused the refusal.
TEST_F(RotatingLoadControllerTest, AnEfficiencyOrMotorCountNotAboveZeroIsRefused) {
  const struct {
    const char* input;
    double efficiency;
    int motors;
  } cases[] = {{"MID_EFFICIENCY", 0, 1}, {"MID_EFFICIENCY", -0.5, 1}, {"MID_NUMBER_OF_MOTORS", 1, 0}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.input);
    Set("MID_EFFICIENCY", c.efficiency, "1");
    m_mechanics.storedMotors = c.motors;
    CSearchReport report;
    // Starts as true so that the refusal has to be what turns it false.
    bool built = true;
    (void)Build(WalkCycle(), built, report);
    EXPECT_FALSE(built);
    EXPECT_TRUE(HasTableLine(report, std::string("invalid mechanics input: ") + c.input));
    EXPECT_EQ(report.GetErrorText(), "A mechanics input cannot be used.");
  }
  // A profile without phases is no detailed profile.
  CRotativeTechnicalSearchData data;
  CRotatingLoadRotaryDriveController plain;
  plain.SetControllers(&m_mechanics, &m_profile);
  // Both inputs are made valid again, so that the refusal below can only come from the profile.
  m_mechanics.storedMotors = 1;
  Set("MID_EFFICIENCY", 1, "1");
  CSearchReport report;
  EXPECT_FALSE(plain.BuildTechnicalSearchData(&data, plain.GetFilter(), report));
  EXPECT_TRUE(HasTableLine(report, " no detailed Motionprofile present."));
  // The local controller lets go of the fixture's mechanics and profile before it is destroyed.
  plain.SetControllers(nullptr, nullptr);
}

// Ten lines are expected, one for each input. The samples from the start, middle and end pin the
// order, and comparing beginnings leaves the number format and unit open.
TEST_F(RotatingLoadControllerTest, TheMechanicsInputsAreTracedOneLineEach) {
  Set("MID_TABLE_INERTIA", 0.005, "69");
  CSearchReport report;
  m_controller.TraceMechanicsInputs("  ", report);
  const std::vector<std::string> lines = TableLines(report);
  ASSERT_EQ(lines.size(), 10u);
  EXPECT_EQ(lines[0].rfind("  J Tisch :0.005", 0), 0u) << lines[0];
  EXPECT_EQ(lines[3].rfind("  D Lager :", 0), 0u);
  EXPECT_EQ(lines[6].rfind("  Efficiency :1", 0), 0u) << lines[6];
  EXPECT_EQ(lines[9].rfind("  s Zus.1 :", 0), 0u);
}

// Runs the walk's cycle through the page values, the summary labels and the required values in
// turn. The last two use the search data WritePageValues leaves in the controller, so that call
// has to come first.
TEST_F(RotatingLoadControllerTest, ThePageShowsTheSimulatedDrivesValuesOfTheWalksTable) {
  Set("MID_TABLE_INERTIA", 0.005, "69");
  // Small against the table's 0.005, yet visible: the peak is 0.0052 · 62.83 = 0.327 Nm. Torque
  // flows for 1 s of 3, so the effective value is 0.327 / √3 = 0.189; the page rounds them to 0.33
  // and 0.19.
  m_dummyMotor.inertia = 0.0002;
  m_controller.phases = WalkCycle();
  m_controller.WritePageValues("P");
  const auto page = [](const char* key) {
    return Text(CLunexString("P.DLGDATA.DLGVARS.IDD_MOTORSEARCH.") + key);
  };
  EXPECT_EQ(page("AVERAGE_SPEED"), "150");
  EXPECT_EQ(page("MAXIMUM_SPEED"), "300");
  EXPECT_EQ(page("MAXIMUM_INERTIA"), "0.005");
  // (0.005 + 0.0002) · 20π, and its root mean square over the 3 s cycle.
  EXPECT_EQ(page("MAXIMUM_TORQUE"), "0.33");
  EXPECT_EQ(page("EFFECTIVE_TORQUE"), "0.19");
  EXPECT_EQ(page("ASSUMED_MOTOR_INERTIA"), "0.0002");
  EXPECT_NE(dynamic_cast<CRotativeTechnicalSearchData*>(m_controller.GetSearchData()), nullptr);

  const CLunexString labels = m_controller.WriteResultLabels();
  EXPECT_EQ(std::string(labels),
            "Average speed 150 [1/min]<br>Maximum speed 300 [1/min]<br>Effective torque 0.19 [Nm]<br>"
            "Maximum torque 0.33 [Nm]<br>External inertia 0.005 [kg·m²]");

  double maximum = -1, rated = -1;
  auto* data = dynamic_cast<ACachedTechnicalSearchData*>(m_controller.GetSearchData());
  ASSERT_TRUE(m_controller.GetRequiredValues(maximum, rated, data));
  EXPECT_NEAR(maximum, 0.0052 * kWalkAcceleration, 1e-12);
  // Without a load every torque is 0.
  CRotativeTechnicalSearchData empty;
  empty.PhaseValues = {TablePhase("WAIT", 1, 0, 0, 0)};
  empty.PhaseData.resize(1);
  empty.GetTotalTime().SetValue("16", 1);
  // The answer is false when there is nothing to turn, and both outputs are set to 0 instead of
  // keeping the figures of the call before.
  EXPECT_FALSE(m_controller.GetRequiredValues(maximum, rated, &empty));
  EXPECT_EQ(maximum, 0);
  EXPECT_EQ(rated, 0);
}

// Creates the controller by its class name, as the registry offers it, and checks that its factory
// methods and Clone answer with the rotary types. Each result is a raw pointer that the test takes
// into a unique_ptr.
TEST_F(RotatingLoadControllerTest, TheRegistryCreatesTheRotaryTableControllerWithItsFamily) {
  RegisterRotatingLoadControllers();
  const ControllerRegistry& registry = GetMotorSelectionControllerRegistry();
  const auto found = registry.find("CRotatingLoadRotaryDriveController");
  ASSERT_NE(found, registry.end());
  const std::unique_ptr<CObject> object = found->second->create();
  auto* controller = dynamic_cast<CRotatingLoadRotaryDriveController*>(object.get());
  ASSERT_NE(controller, nullptr);
  EXPECT_EQ(std::string(controller->GetRuntimeClass()->name), "CRotatingLoadRotaryDriveController");
  const std::unique_ptr<ABaseTechnicalSearchData> data(controller->CreateTechnicalSearchData());
  EXPECT_NE(dynamic_cast<CRotativeTechnicalSearchData*>(data.get()), nullptr);
  // The tester is given the search data, which are declared earlier and therefore destroyed after
  // it.
  const std::unique_ptr<ABaseTechnicalTester> tester(controller->CreateTester(nullptr, data.get()));
  EXPECT_NE(dynamic_cast<CRotaryDriveTechnicalTester*>(tester.get()), nullptr);
  const std::unique_ptr<CDetailsAssistent> details(controller->CreateDetailsAssistant());
  EXPECT_NE(dynamic_cast<CRotaryDriveDetailsAssistent*>(details.get()), nullptr);
  const std::unique_ptr<CBaseController> copy(controller->Clone());
  EXPECT_NE(dynamic_cast<CRotatingLoadRotaryDriveController*>(copy.get()), nullptr);
}

// The worker with libcorvane.so beside the test program and the library's own technical database.
class CRotaryTableWorker {
public:
  // m_environment is constructed before this body although it is declared last, so its folder
  // exists when the call log is pointed at it. The folder is set before Start.
  CRotaryTableWorker() {
    CCorvaneWorker::SetCallLogFolder(m_environment.Folder().Path());
    started = CCorvaneWorker::Start();
  }
  // Stops the worker before clearing the log folder; m_environment goes only after this body, so
  // the folder outlasts the running worker. The check on IsRunning covers a start that failed.
  ~CRotaryTableWorker() {
    if (CCorvaneWorker::GetInstance().IsRunning()) {
      EXPECT_TRUE(CCorvaneWorker::Stop());
    }
    CCorvaneWorker::SetCallLogFolder("");
  }
  // Copying is ruled out because the worker is one shared instance: a copy's destructor would stop
  // it for the other owner.
  CRotaryTableWorker(const CRotaryTableWorker&) = delete;
  CRotaryTableWorker& operator=(const CRotaryTableWorker&) = delete;
  bool started = false;

private:
  CCorvaneTestEnvironment m_environment;
};

// Runs one search that drives can pass and one that none can. The worker object is local, so it is
// stopped before the fixture's TearDown.
TEST_F(RotatingLoadControllerTest, ASearchThroughTheWorkerKeepsTheDrivesThatTurnTheTable) {
  Set("MID_TABLE_INERTIA", 0.005, "69");
  m_controller.phases = WalkCycle();
  CRotaryTableWorker worker;
  ASSERT_TRUE(worker.started);
  ASSERT_TRUE(CQNSStore::SetString("PROJECT.SETTINGS.USE_PREFERRED_TYPES", "false"));
  ReadInventedCombination(*m_controller.GetFilter(), "SMP080", "DQS010");
  // A failed ASSERT inside the helper would return only from the helper, so the search is not
  // started without this check.
  ASSERT_FALSE(HasFatalFailure());
  m_controller.RunSearch();
  const CDrives& results = m_controller.GetResults();
  ASSERT_GT(results.GetRowCount(), 1) << "the simulated drive and the library's drives that turn the table";
  EXPECT_TRUE(results.GetDrive(0)->IsSimulated());
  // Starts at 1 because row 0 is the simulated drive, whose values do not come from the library.
  for (int i = 1; i < results.GetRowCount(); ++i) {
    SCOPED_TRACE(i);
    const CDrive& drive = *results.GetDrive(i);
    const double inertia = drive.GetAttribute("J").ToDouble();
    // Has to be an ASSERT, since the inertia is the divisor in the next check. With one motor and
    // no gear the ratio is simply 0.005 / J, compared to one part in a thousand.
    ASSERT_GT(inertia, 0);
    EXPECT_NEAR(drive.GetAttribute("JExt/JM").ToDouble(), 0.005 / inertia, 1e-3 * 0.005 / inertia);
    EXPECT_GT(drive.GetWorkingPoints().GetRowCount(), 0) << "the library's working points";
  }
  // The simulated drive is not counted among the reasons, hence one fewer than the rows.
  EXPECT_EQ(m_controller.GetSearchReport().GetReasons().GetDriveCount(), results.GetRowCount() - 1);

  // A thousand times the table is beyond every drive's peak torque.
  Set("MID_TABLE_INERTIA", 5, "69");
  // The table alone now needs 5 · 62.83 = 314 Nm. Only the simulated drive stays in the list, and
  // the reasons explain the rest.
  m_controller.RunSearch();
  EXPECT_EQ(m_controller.GetResults().GetRowCount(), 1);
  EXPECT_GT(m_controller.GetSearchReport().GetReasons().CountDrivesWithReason(3, 0x10), 0);
}

}  // namespace
