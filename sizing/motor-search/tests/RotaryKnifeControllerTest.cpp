// RotaryKnifeControllerTest.cpp - the rotary knife's controller: the web-to-knife conversions and
// torques, both formats' search data with and without connection elements, the motor caches, the
// page values and labels, the refusal of inputs the loads cannot be computed with, the search for
// the highest material speed, the registration and a search through the drive-selection worker.
#include "motor-search/types/rotary-knife/CMPRotaryKnifeRotaryKnifeController.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "catalogue/store/CQNSStore.h"
#include "mechanics/axis/ControllerRegistries.h"
#include "mechanics/elements/CConnectionElement.h"
#include "mechanics/elements/CConnectionElementsController.h"
#include "mechanics/rotaryknife/CRotaryKnifeController.h"
#include "mechanics/tests/MechanicsTestSupport.h"
#include "motion/controller/StandInRotaryKnifeControllers.h"
#include "motion/evaluation/CSearchReport.h"
#include "motion/laws/MotionLaws.h"
#include "motion/phase/AMotionPhase.h"
#include "motion/profile/MotionClassTable.h"
#include "motor-search/tests/LinearLoadTestSupport.h"
#include "motor-search/types/rotary-knife/CRotaryKnifeDetailsAssistent.h"
#include "motor-search/types/rotary-knife/CRotaryKnifeTechnicalSearchData.h"
#include "motor-search/types/rotary-knife/CRotaryKnifeTechnicalSearchDataCache.h"
#include "motor-search/types/rotary-knife/CRotaryKnifeTechnicalTester.h"
#include "motor-search/types/servo-rotative/CRotativeTechnicalSearchData.h"
#include "selection-client/corvane/CCorvaneWorker.h"
#include "selection-client/data/CDrive.h"
#include "selection-client/data/CDrives.h"
#include "selection-client/tests/CorvaneTestEnvironment.h"
#include "selection-client/tests/FilterTestSupport.h"

namespace {

// The knife speed of 1 m/s on a 0.2 m knife: 60 / (π · 0.2) 1/min.
const double kSpeedOnPoint2 = 60 / (3.141592653589794 * 0.2);

// Supplies the motor's inertia to the calculations that run without a real drive. It answers for
// one kind and one column and gives 0 for anything else, so a cache divides the external inertia
// by this value: 1 kg·m² over 0.5 gives the factor 2.
class CDummyKnifeMotor : public CTestBrakeData {
public:
  double GetDummyMotorValue(const CLunexString& kind, const CLunexString& column) override {
    return kind == "SERVO_ROTATIVE" && column == "J" ? inertia : 0.0;
  }
  double inertia = 0.5;
};

// Knife search data whose two profiles are the phase lists a case gives.
class CGivenKnifePhases : public CRotaryKnifeTechnicalSearchData {
public:
  CGivenKnifePhases(std::vector<CPhaseTechnicalValues> minimal, std::vector<CPhaseTechnicalValues> maximal)
      : m_minimal(std::move(minimal)), m_maximal(std::move(maximal)) {}
  // Takes the place of reading a profile from the page, so neither argument is used. The lists are
  // copied, not moved, and a second call fills in the same phases again.
  bool TraceMotionProfile(const CBaseController* /*page*/, CSearchReport& /*report*/) override {
    GetFormatData(true).PhaseValues = m_minimal;
    GetFormatData(false).PhaseValues = m_maximal;
    return true;
  }

private:
  std::vector<CPhaseTechnicalValues> m_minimal;
  std::vector<CPhaseTechnicalValues> m_maximal;
};

// The knife's mechanics with the motor count a stored project may hold.
class CStoredCountKnife : public CRotaryKnifeController {
public:
  // A negative count means that none is stored, and the question goes on to the real mechanics.
  // Zero is passed on as a stored value, which the refusal test needs.
  bool GetInt(const CLunexString& name, int& value) const override {
    if (name == "MID_NUMBER_OF_MOTORS" && storedMotors >= 0) {
      value = storedMotors;
      return true;
    }
    return CRotaryKnifeController::GetInt(name, value);
  }
  int storedMotors = -1;
};

// A knife profile that builds one constant phase at the material speed and records each build.
class CRecordingKnifeProfile : public CRotaryKnifeProfileBase {
public:
  bool BuildFormatProfile(CMotionProfile& profile, bool minimal, double formatLength,
                          double materialSpeed) override {
    // Recorded before the phase is built, so the list shows the arguments exactly as the
    // controller passed them, in the order of its tries.
    built.push_back({minimal, formatLength, materialSpeed});
    std::unique_ptr<AMotionPhase> phase(CreateMotionPhaseOfKind(1));
    phase->SetPhaseType("CONSTANT");
    phase->SetMotionLaw(kLawLinear);
    const CQNTechvalue distance("3", formatLength);
    const CQNTechvalue speed("20", materialSpeed);
    // The material speed must not be 0. For example, 0.5 m at 2.5 m/s gives a phase of 0.2 s.
    const CQNTechvalue time("16", formatLength / materialSpeed);
    phase->SetDistance(&distance);
    phase->SetEndSpeed(&speed);
    phase->SetTime(&time);
    profile.InsertPhase(std::move(phase), -1);
    return true;
  }
  struct SBuild {
    bool minimal;
    double length, speed;
  };
  std::vector<SBuild> built;
};

// The real controller with two openings for the tests: its search data carries the phases a case
// gives, also when RunSearch or WritePageValues creates that data itself, and the drive test can
// be answered by the case. The lists must be set before such a call, because they are copied when
// the data is created.
class CGivenPhasesKnife : public CMPRotaryKnifeRotaryKnifeController {
public:
  ABaseTechnicalSearchData* CreateTechnicalSearchData() override {
    return new CGivenKnifePhases(minimal, maximal);
  }
  bool TestSelectedDrive() override {
    // Counted before the answer is worked out, so refused tries count too. Without a function in
    // passes the real drive test runs.
    ++tests;
    return passes ? passes() : CMPRotaryKnifeRotaryKnifeController::TestSelectedDrive();
  }
  std::vector<CPhaseTechnicalValues> minimal;
  std::vector<CPhaseTechnicalValues> maximal;
  std::function<bool()> passes;
  int tests = 0;
};

// A phase of web speeds (m/s) and one web acceleration (m/s²) for begin, end, maximum and
// effective alike.
CPhaseTechnicalValues WebPhase(const char* type, double time, double beginSpeed, double endSpeed,
                               double acceleration) {
  // The values are set one by one and not checked against each other: the acceleration need not
  // match the change of speed over the time. Begin and end accelerations start out equal, so a
  // test that has to tell them apart changes one afterwards.
  CPhaseTechnicalValues phase;
  phase.SetPhaseInfo("P", type, true, "LAW_LINEAR");
  phase.phaseTime.SetValue("16", time);
  phase.speedBegin.SetValue("20", beginSpeed);
  phase.speedEnd.SetValue("20", endSpeed);
  // The mean of begin and end speed holds for a constant acceleration: 0 to 1 m/s gives 0.5 m/s.
  phase.averageSpeed.SetValue("20", (beginSpeed + endSpeed) / 2);
  phase.speedForTMax.SetValue("20", std::max(beginSpeed, endSpeed));
  phase.speedForPMax.SetValue("20", std::max(beginSpeed, endSpeed));
  for (CQNTechvalue* value :
       {&phase.maxAccelerationBegin, &phase.maxAccelerationEnd, &phase.effAccelerationBegin,
        &phase.effAccelerationEnd, &phase.accelerationForPMax})
    value->SetValue("81", acceleration);
  return phase;
}

// The minimal format accelerates the web to 1 m/s in 1 s and runs 1 s; the maximal one takes 2 s
// for each.
std::vector<CPhaseTechnicalValues> FastFormat() {
  // On the 0.2 m knife 1 m/s² becomes 10 rad/s². The mean web speed is (0.5 · 1 + 1 · 1) / 2 =
  // 0.75 m/s.
  return {WebPhase("ACCELERATE", 1, 0, 1, 1), WebPhase("CONSTANT", 1, 1, 1, 0)};
}
std::vector<CPhaseTechnicalValues> SlowFormat() {
  // Times are doubled and the acceleration is halved, so top and mean speed equal those of the
  // fast format while the acceleration torque is half as large.
  return {WebPhase("ACCELERATE", 2, 0, 1, 0.5), WebPhase("CONSTANT", 2, 1, 1, 0)};
}

std::vector<std::string> KnifeLines(const CSearchReport& report) {
  return std::vector<std::string>(report.GetLines().begin(), report.GetLines().end());
}

long CountKnifeLines(const CSearchReport& report, const std::string& line) {
  // Whole lines are compared, including spaces and dashes. The phase heading of the search data
  // and that of the cache differ in just those, so each has to be looked up in its exact form.
  const std::vector<std::string> lines = KnifeLines(report);
  return std::count(lines.begin(), lines.end(), line);
}

// Wires the controller to mechanics, a profile and a motor that the test controls, on top of the
// catalogue of the filter tests. Build and Cache are the two stages of the calculation: the first
// turns phases into knife loads, the second combines those loads with the motor's inertia.
class RotaryKnifeControllerTest : public CFilterTest {
protected:
  void WriteCatalogue(const std::string& file) override {
    CFilterTest::WriteCatalogue(file);
    // The base catalogue has to be written first, as these statements add to the same file. The
    // format with six significant digits is what makes the page show a speed as 71.6197.
    WriteMechanicsTestDatabase(
        file,
        "INSERT INTO QNTR_DIMENSIONS VALUES ('ANGULAR_ACCELERATION', '87', 1, 1, 0, 1, 0);"
        "INSERT INTO UNIT_FORMATTING VALUES ('64', '%.6lg');");
  }
  void SetUp() override {
    CFilterTest::SetUp();
    // A failed ASSERT in the base SetUp ends only that function, so this check is needed to stop
    // here as well.
    ASSERT_FALSE(HasFatalFailure());
    ASSERT_TRUE(m_server.Exec(m_connection, R"(
INSERT INTO QNTR_DICTIONARY VALUES ('IDC_MITTLERE_DREHZAHL_LABEL', 'Average speed');
INSERT INTO QNTR_DICTIONARY VALUES ('IDC_MAXIMALE_DREHZAHL_LABEL', 'Maximum speed');
INSERT INTO QNTR_DICTIONARY VALUES ('IDC_MIN_EFFEKTIVMOMENT_LABEL', 'Effective torque');
INSERT INTO QNTR_DICTIONARY VALUES ('IDC_MIN_MAXIMALMOMENT_LABEL', 'Maximum torque');
INSERT INTO QNTR_DICTIONARY VALUES ('IDC_EXT_MASSENTRAEGHEIT_LABEL', 'External inertia');
INSERT INTO QNTR_DICTIONARY VALUES ('ERROR_INVALID_MECHANICS_INPUT', 'A mechanics input cannot be used.');
)"));
    // The table is read after the new texts are inserted; in the other order the labels and the
    // error text would be missing from it.
    m_translations->LoadTranslateTable();
    SetSelectionApplicationData(&m_dummyMotor);
    // The knife of the one-phase cases: D 0.2 m, J 0.05 kg·m², η 0.8.
    Set("MID_CROSS_CUTTER_DIAMETER", 0.2, "3");
    Set("MID_MOMENT_OF_INERTIA_ROTARY_KNIFE", 0.05, "69");
    Set("MID_EFFICIENCY", 0.8, "1");
    m_controller.SetControllers(&m_mechanics, &m_profile);
  }
  void TearDown() override {
    // Mechanics and profile belong to the fixture and the controller merely points to them, so the
    // link is cut before the base class takes its environment down.
    m_controller.SetControllers(nullptr, nullptr);
    CFilterTest::TearDown();
  }
  void Set(const char* name, double value, const char* unit) {
    SetMechanicsInput(m_mechanics, name, value, unit);
  }
  void AddGear(double ratio, double efficiency, double inertia) {
    auto* gear = new CGear();
    gear->SetGearRatio(ratio);
    gear->SetTechvalue("MID_EFFICIENCY", "1", efficiency);
    gear->SetTechvalue("MID_MOMENT_OF_INERTIA", "69", inertia);
    m_mechanics.GetConnectionElementsController()->GetConnectionElements().InsertAt(-1, gear);
  }
  std::unique_ptr<CRotaryKnifeTechnicalSearchData> Build(std::vector<CPhaseTechnicalValues> minimal,
                                                         std::vector<CPhaseTechnicalValues> maximal,
                                                         bool& built, CSearchReport& report) {
    auto data = std::make_unique<CGivenKnifePhases>(std::move(minimal), std::move(maximal));
    // The data is returned whether or not the build succeeded, so a caller has to look at built
    // before using the loads.
    built = m_controller.BuildTechnicalSearchData(data.get(), m_controller.GetFilter(), report);
    return data;
  }
  std::unique_ptr<CRotaryKnifeTechnicalSearchDataCache> Cache(CRotaryKnifeTechnicalSearchData& data,
                                                              CSearchReport& report) {
    return std::unique_ptr<CRotaryKnifeTechnicalSearchDataCache>(
        dynamic_cast<CRotaryKnifeTechnicalSearchDataCache*>(
            m_controller.CalculateDriveCache(&data, nullptr, m_controller.GetFilter(), " ", report)));
  }

  // Members are destroyed in reverse order, so the controller goes before the mechanics and the
  // profile it points to.
  CDummyKnifeMotor m_dummyMotor;
  CStoredCountKnife m_mechanics;
  CRecordingKnifeProfile m_profile;
  CGivenPhasesKnife m_controller;
};

TEST_F(RotaryKnifeControllerTest, TheWebIsConvertedToTheKnifeAndItsTorquesByDiameterAndEfficiency) {
  Set("MID_CROSS_CUTTER_DIAMETER", 0.1, "3");
  Set("MID_CUTTING_MOMENT", 4, "37");
  Set("MID_FRICTION_MOMENT", 1.5, "37");
  // With a diameter of 0.1 m, 1 m/s² over the radius of 0.05 m gives 20 rad/s². Losses load the
  // motor when it drives, 10 · 2 / 0.8 = 25, and help it when it brakes, 10 · 2 · 0.8 = 16. The
  // cutting moment is divided by the efficiency like a driving torque, while the friction moment
  // is taken as entered.
  const struct {
    const char* label;
    double value, expected;
  } cases[] = {
      {"1 m/s on 0.1 m", m_controller.ConvertSpeed(CQNTechvalue("20", 1)).GetValue("64"), 190.98593171027437},
      {"1 m/s² on 0.1 m", m_controller.ConvertAcceleration(CQNTechvalue("81", 1)).GetValue("85"), 20},
      {"α 10 J 2 / η 0.8",
       m_controller.GetAccelerationTorque(CQNTechvalue("85", 10), CQNTechvalue("69", 2)).GetValue("37"), 25},
      {"α 10 J 2 · η 0.8",
       m_controller.GetDecelerationTorque(CQNTechvalue("85", 10), CQNTechvalue("69", 2)).GetValue("37"), 16},
      {"cut 4 / η 0.8", m_controller.GetCuttingTorque().GetValue("37"), 5},
      {"friction as read", m_controller.GetFrictionTorque().GetValue("37"), 1.5},
      {"no phase", m_controller.GetPhaseSpeed(nullptr).GetValue("64"), 0},
      {"the speed is π's own constant", m_controller.ConvertSpeed(CQNTechvalue("20", 1)).GetValue("64"),
       60 / (3.141592653589794 * 0.1)},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.label);
    // The tolerance grows with the expected value above 1 and stays absolute below it, so the row
    // expecting 0 still has some room.
    EXPECT_NEAR(c.value, c.expected, 1e-12 * std::max(1.0, c.expected));
  }
  // The phase's evaluation point picks its begin or end values.
  CPhaseTechnicalValues phase = WebPhase("ACCELERATE", 1, 0, 1, 1);
  // Begin and end now differ, 2 against 1 m/s², so a wrong choice of end shows: 2 / 0.05 = 40
  // rad/s² at the begin, 20 at the end.
  phase.maxAccelerationBegin.SetValue("81", 2);
  phase.SetEvaluateAtBegin(true);
  EXPECT_EQ(m_controller.GetPhaseSpeed(&phase).GetValue("64"), 0);
  EXPECT_DOUBLE_EQ(m_controller.GetPhaseAccelerationMax(&phase).GetValue("85"), 40);
  phase.SetEvaluateAtBegin(false);
  EXPECT_NEAR(m_controller.GetPhaseSpeed(&phase).GetValue("64"), 190.98593171027437, 1e-10);
  EXPECT_DOUBLE_EQ(m_controller.GetPhaseAccelerationMax(&phase).GetValue("85"), 20);
}

TEST_F(RotaryKnifeControllerTest, EachFormatGetsItsPhaseLoadsAndTotalsAndAFormatWithoutPhasesNone) {
  CSearchReport report;
  bool built = false;
  // The maximal format gets no phases, so one run covers both a filled and an empty format. The
  // build still succeeds.
  const auto data = Build(FastFormat(), {}, built, report);
  ASSERT_TRUE(built);
  EXPECT_EQ(CountKnifeLines(report, "------ no Connection Element Input Data available ------"), 1);
  EXPECT_EQ(CountKnifeLines(report, "---------------- Calculation of Phase Nr. 1 ------------------"), 1);

  const CRotaryKnifeFormatData& fast = data->GetFormatData(true);
  ASSERT_EQ(fast.Phases.size(), 2u);
  const CRotaryKnifeTechnicalSearchDataPhaseData& accelerate = fast.Phases[0];
  EXPECT_EQ(accelerate.BeginSpeed.GetValue("64"), 0);
  // The phase ends at 1 m/s of web. There is no gear, so the knife's speed is also the motor's.
  EXPECT_NEAR(accelerate.EndSpeed.GetValue("64"), kSpeedOnPoint2, 1e-10);
  EXPECT_NEAR(accelerate.AccMaxEnd.GetValue("85"), 10, 1e-12);
  // 10 rad/s² · 0.05 kg·m² / 0.8 driving, · 0.8 braking; no chain of its own.
  EXPECT_NEAR(accelerate.MAccMaxEnd.GetValue("37"), 0.625, 1e-12);
  EXPECT_NEAR(accelerate.MDecEffBegin.GetValue("37"), 0.4, 1e-12);
  EXPECT_EQ(accelerate.MAccConnMax.GetValue("37"), 0);
  EXPECT_NEAR(fast.NMax.GetValue("64"), kSpeedOnPoint2, 1e-10);
  // 1 s at half the speed and 1 s at the speed.
  EXPECT_NEAR(fast.NAvg.GetValue("64"), 0.75 * kSpeedOnPoint2, 1e-10);
  EXPECT_EQ(fast.AccMax.GetValue("81"), 1) << "the web's acceleration, not the knife's";
  // Without connection elements the inertia at the motor is the knife's alone.
  EXPECT_NEAR(fast.JMax.GetValue("69"), 0.05, 1e-15);
  EXPECT_EQ(fast.TAll.GetValue("16"), 2);

  const CRotaryKnifeFormatData& none = data->GetFormatData(false);
  EXPECT_TRUE(none.Phases.empty());
  EXPECT_EQ(none.NMax.GetValue("64"), 0);
  EXPECT_EQ(none.AccMax.GetValue("81"), 0);
  EXPECT_EQ(none.NAvg.GetValue("64"), 0) << "no time: an invalid mean";
  // The inertia comes from the mechanics and not from the phases, so an empty format has it too.
  EXPECT_NEAR(none.JMax.GetValue("69"), 0.05, 1e-15);
}

TEST_F(RotaryKnifeControllerTest, MotorsShareTheKnifesInertiaAndTorqueButNotTheChainsOwn) {
  // Ratio 2 with efficiency 1, so the chain adds inertia and changes the speed but brings no loss
  // of its own.
  AddGear(2, 1, 0.01);
  const auto build = [this](int motors) {
    m_mechanics.storedMotors = motors;
    CSearchReport report;
    bool built = false;
    auto data = Build(FastFormat(), FastFormat(), built, report);
    EXPECT_TRUE(built);
    // Both formats have phases here, yet the gear's heading appears once: the chain is reported
    // once per build, not once per format.
    EXPECT_EQ(CountKnifeLines(report, "  --  Connection Element Nr. 0"), 1);
    return data;
  };
  const auto absent = build(-1);
  const auto one = build(1);
  const auto two = build(2);
  // The gear's 0.01 and the knife's 0.05 / 2².
  EXPECT_NEAR(one->GetFormatData(true).JMax.GetValue("69"), 0.0225, 1e-12);
  // The whole inertia at the motor shaft is divided, the gear's part included: (0.01 + 0.0125) / 2
  // = 0.01125.
  EXPECT_NEAR(two->GetFormatData(true).JMax.GetValue("69"), 0.01125, 1e-12);
  // A project that stores no motor count must size exactly like one with a single motor.
  EXPECT_EQ(absent->GetFormatData(true).JMax.GetValue("69"), one->GetFormatData(true).JMax.GetValue("69"));
  const CRotaryKnifeTechnicalSearchDataPhaseData& p1 = one->GetFormatData(true).Phases[0];
  const CRotaryKnifeTechnicalSearchDataPhaseData& p2 = two->GetFormatData(true).Phases[0];
  // The chain's torque has to be above 0, otherwise the equality on the next line would hold
  // trivially.
  EXPECT_GT(p1.MAccConnMax.GetValue("37"), 0);
  EXPECT_EQ(p2.MAccConnMax.GetValue("37"), p1.MAccConnMax.GetValue("37"));
  // The phase torque contains the chain's own share, which each motor carries in full. Only after
  // subtracting it does the rest halve for two motors.
  EXPECT_NEAR(p2.MAccMaxEnd.GetValue("37") - p2.MAccConnMax.GetValue("37"),
              (p1.MAccMaxEnd.GetValue("37") - p1.MAccConnMax.GetValue("37")) / 2, 1e-12);
  EXPECT_NEAR(p1.EndSpeed.GetValue("64"), 2 * kSpeedOnPoint2, 1e-9) << "the gear's ratio";
}

TEST_F(RotaryKnifeControllerTest, TheCacheKeepsTheFirstPeakTakesTheEndTorqueAtTopSpeedAndOnlyEndEffectives) {
  CRotaryKnifeTechnicalSearchData data;
  CRotaryKnifeFormatData& format = data.GetFormatData(true);
  // Three phase values meet two added phases, so the cache has to stop at the shorter list and
  // must not read a third load.
  format.PhaseValues = {WebPhase("ACCELERATE", 1, 0, 0, 0), WebPhase("ACCELERATE", 1, 0, 0, 0),
                        WebPhase("ACCELERATE", 1, 0, 0, 0)};
  // This constant torque is added to each phase torque: an acceleration torque of 1 becomes 4, and
  // 0.5 becomes 3.5. Top speed, inertia and cycle time are set by hand because the build stage is
  // skipped.
  format.MForce.SetValue("37", 3);
  format.NMax.SetValue("64", 200);
  format.JMax.SetValue("69", 1);
  format.TAll.SetValue("16", 2);
  // Phase 0 reaches 1 + 3 = 4 at 100 1/min and phase 1 the same 4 at 200 1/min, so only the rule
  // for ties decides which speed is kept. The begin effective torque of phase 0, 2 + 3 = 5, is the
  // largest and would show at once if it were included.
  const struct {
    double beginSpeed, endSpeed, accMaxBegin, accMaxEnd, accEffBegin, accEffEnd;
  } phases[] = {{50, 100, 0, 1, 2, 0}, {200, 200, 0.5, 1, 0, 1}};
  for (const auto& p : phases) {
    CRotaryKnifeTechnicalSearchDataPhaseData R;
    R.BeginSpeed.SetValue("64", p.beginSpeed);
    R.EndSpeed.SetValue("64", p.endSpeed);
    R.MAccMaxBegin.SetValue("37", p.accMaxBegin);
    R.MAccMaxEnd.SetValue("37", p.accMaxEnd);
    R.MAccEffBegin.SetValue("37", p.accEffBegin);
    R.MAccEffEnd.SetValue("37", p.accEffEnd);
    data.AddPhase(true, R);
  }
  CSearchReport report;
  const auto cache = Cache(data, report);
  ASSERT_NE(cache, nullptr);
  EXPECT_EQ(CountKnifeLines(report, " ---------------- Calculation of Phase Nr. 1------------------"), 1);
  const CRotaryKnifeFormatCacheData& block = cache->GetFormatCacheData(true);
  ASSERT_EQ(block.Phases.size(), 2u) << "the shorter of the two lists";
  EXPECT_EQ(block.MMax.GetValue("37"), 4);
  EXPECT_EQ(block.NForMMax.GetValue("64"), 100) << "the second phase's equal 4 does not move it";
  EXPECT_EQ(block.MForNMax.GetValue("37"), 4) << "the end torque at the top speed, not the begin's 3.5";
  // End effective torques 3 and 4 over 2 s; the first phase's begin 5 takes no part.
  EXPECT_NEAR(block.MEff.GetValue("37"), std::sqrt(12.5), 1e-12);
  EXPECT_EQ(block.JBr.GetValue("69"), 0);
  EXPECT_EQ(block.MaxInertiaFactor.GetValue("1"), 2) << "1 kg·m² over the dummy motor's 0.5";

  const CRotaryKnifeFormatCacheData& none = cache->GetFormatCacheData(false);
  EXPECT_TRUE(none.Phases.empty());
  EXPECT_EQ(none.MMax.GetValue("37"), 0);
  // The empty format has no cycle time either, and its effective torque must come out as 0 and not
  // as the result of a division by zero.
  EXPECT_EQ(none.MEff.GetValue("37"), 0);

  // Search data of another motor family is refused with a null pointer, and no cache is made from
  // it.
  CRotativeTechnicalSearchData other;
  EXPECT_EQ(m_controller.CalculateDriveCache(&other, nullptr, nullptr, " ", report), nullptr);
}

TEST_F(RotaryKnifeControllerTest, ThePageShowsBothFormatsAndTheLabelsSeparateThem) {
  // A small motor inertia keeps the motor's share of the torque low: 0.0002 · 10 against 0.625 for
  // the knife.
  m_dummyMotor.inertia = 0.0002;
  m_controller.minimal = FastFormat();
  m_controller.maximal = SlowFormat();
  m_controller.WritePageValues("P");
  const auto page = [](const char* key) {
    return std::string(Text(CLunexString("P.DLGDATA.DLGVARS.IDD_MOTORSEARCH.") + key));
  };
  // MIN and MAX at the front name the minimal and the maximal format, not the smaller and the
  // larger value. Both formats share one mean speed here, and further down the MIN torque is the
  // larger of the two.
  EXPECT_EQ(page("MIN_AVERAGE_SPEED"), "71.6197");
  EXPECT_EQ(page("MAX_AVERAGE_SPEED"), "71.6197");
  EXPECT_EQ(page("MIN_MAXIMUM_SPEED"), "95.493");
  EXPECT_EQ(page("MAX_MAXIMUM_SPEED"), "95.493");
  EXPECT_EQ(page("MIN_MAXIMUM_INERTIA"), "0.05");
  EXPECT_EQ(page("MAX_MAXIMUM_INERTIA"), "0.05");
  // (0.05 / 0.8 + 0.0002) · 10 rad/s² and half of it; the effective torques over the cycles.
  EXPECT_NEAR(std::stod(page("MIN_MAXIMUM_TORQUE")), 0.627, 0.005);
  EXPECT_NEAR(std::stod(page("MAX_MAXIMUM_TORQUE")), 0.3135, 0.005);
  // Each format accelerates for half of its cycle and needs no torque in the other half, so the
  // effective torque is the peak divided by √2, for 1 of 2 s as well as for 2 of 4 s.
  EXPECT_NEAR(std::stod(page("MIN_EFFECTIVE_TORQUE")), 0.627 / std::sqrt(2.0), 0.005);
  EXPECT_NEAR(std::stod(page("MAX_EFFECTIVE_TORQUE")), 0.3135 / std::sqrt(2.0), 0.005);

  const std::string labels = m_controller.WriteResultLabels();
  const size_t separator = labels.find("|||");
  ASSERT_NE(separator, std::string::npos);
  // Exactly one separator is allowed, because the reader of the text splits it into two halves
  // there.
  EXPECT_EQ(labels.find("|||", separator + 1), std::string::npos);
  for (const std::string& part : {labels.substr(0, separator), labels.substr(separator + 3)}) {
    EXPECT_EQ(
        part.rfind("Average speed 71.6197 [1/min]<br>Maximum speed 95.493 [1/min]<br>Effective torque ", 0),
        0u)
        << part;
    EXPECT_NE(part.find("<br>Maximum torque "), std::string::npos) << part;
    const std::string last = "<br>External inertia 0.05 [kg·m²]";
    // Taking the smaller of the two sizes keeps the subtraction from going below 0, which would
    // wrap around in an unsigned type when a part is shorter than the expected ending.
    EXPECT_EQ(part.substr(part.size() - std::min(part.size(), last.size())), last) << part;
  }

  double maximum = -1, rated = -1;
  CSearchReport report;
  bool built = false;
  const auto data = Build(FastFormat(), SlowFormat(), built, report);
  ASSERT_TRUE(m_controller.GetRequiredValues(maximum, rated, data.get()));
  EXPECT_NEAR(maximum, 0.627, 1e-12) << "the larger of the formats";
  EXPECT_NEAR(rated, 0.627 / std::sqrt(2.0), 1e-12);
  CRotativeTechnicalSearchData other;
  // Reset to a value no calculation gives, so the checks below show that a refused call leaves
  // both outputs untouched.
  maximum = rated = -1;
  EXPECT_FALSE(m_controller.GetRequiredValues(maximum, rated, &other));
  EXPECT_EQ(maximum, -1);
  EXPECT_EQ(rated, -1);
}

TEST_F(RotaryKnifeControllerTest, ADiameterEfficiencyOrMotorCountNotAboveZeroIsRefusedAndEmptiesThePage) {
  // Each row sets one input to 0 and keeps the others valid, so the name in the report can only
  // come from that input.
  const struct {
    const char* input;
    double diameter, efficiency;
    int motors;
  } cases[] = {{"MID_CROSS_CUTTER_DIAMETER", 0, 0.8, 1},
               {"MID_EFFICIENCY", 0.2, 0, 1},
               {"MID_NUMBER_OF_MOTORS", 0.2, 0.8, 0}};
  m_controller.minimal = FastFormat();
  m_controller.maximal = SlowFormat();
  for (const auto& c : cases) {
    SCOPED_TRACE(c.input);
    Set("MID_CROSS_CUTTER_DIAMETER", c.diameter, "3");
    Set("MID_EFFICIENCY", c.efficiency, "1");
    m_mechanics.storedMotors = c.motors;
    CSearchReport report;
    // Starts as true so that the false checked below must come from the build itself.
    bool built = true;
    (void)Build(FastFormat(), SlowFormat(), built, report);
    EXPECT_FALSE(built);
    EXPECT_EQ(CountKnifeLines(report, std::string("invalid mechanics input: ") + c.input), 1);
    EXPECT_EQ(report.GetErrorText(), "A mechanics input cannot be used.");

    // The fields are filled beforehand; without that, an empty field could also mean that the page
    // was never written.
    ASSERT_TRUE(CQNSStore::SetString("P.DLGDATA.DLGVARS.IDD_MOTORSEARCH.MIN_MAXIMUM_TORQUE", "x"));
    ASSERT_TRUE(CQNSStore::SetString("P.DLGDATA.DLGVARS.IDD_MOTORSEARCH.MAX_AVERAGE_SPEED", "x"));
    m_controller.WritePageValues("P");
    EXPECT_EQ(Text("P.DLGDATA.DLGVARS.IDD_MOTORSEARCH.MIN_MAXIMUM_TORQUE"), "");
    EXPECT_EQ(Text("P.DLGDATA.DLGVARS.IDD_MOTORSEARCH.MAX_AVERAGE_SPEED"), "");
    const std::string labels = m_controller.WriteResultLabels();
    const size_t separator = labels.find("|||");
    ASSERT_NE(separator, std::string::npos);
    // With the input refused both formats fall back to the same labels with zeros. The 0 follows
    // the label's name without a space, unlike the text with computed values.
    EXPECT_EQ(labels.substr(0, separator), labels.substr(separator + 3));
    EXPECT_EQ(labels.rfind("Average speed0 [1/min]<br>Maximum speed0 [1/min]<br>", 0), 0u) << labels;
  }
}

TEST_F(RotaryKnifeControllerTest, TheHighestMaterialSpeedFallsByFivePercentUntilTheDrivePasses) {
  CDrive drive;
  drive.SetString("Motor", "M");
  CDrive invalid;
  invalid.SetString("DRIVE_INVALID", "true");
  // The result tells two failures apart: -1 when the search cannot start, with no build and no
  // test, and 0 when it ran but no speed passed. In the last row the 180th try runs at 0.95^179
  // m/s, about 0.000103; another step would fall to about 0.000098.
  const struct {
    const char* label;
    const CDrive* selected;
    bool profile;
    std::function<bool()> passes;
    double startSpeed, expected;
    int tests;
  } cases[] = {
      {"no selected drive", nullptr, true, [] { return true; }, 1, -1, 0},
      {"an invalid drive", &invalid, true, [] { return true; }, 1, -1, 0},
      {"no profile controller", &drive, false, [] { return true; }, 1, -1, 0},
      {"the start speed passes", &drive, true, [] { return true; }, 2.5, 2.5, 1},
      {"the drive never passes", &drive, true, [] { return false; }, 1, 0, 180},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.label);
    // Results and number of tries must be the same for both lengths; the length is just handed on
    // to the profile.
    for (const double length : {0.5, 1.0}) {
      // A new controller for each run keeps the test count and the selected drive of one case out
      // of the next. The profile is shared, so its list of builds is cleared by hand.
      CGivenPhasesKnife controller;
      controller.SetControllers(&m_mechanics, &m_profile);
      if (c.selected != nullptr) controller.SetSelectedDrive(c.selected);
      controller.passes = c.passes;
      m_profile.built.clear();
      EXPECT_EQ(
          controller.FindMaximumMaterialSpeed(false, length, c.startSpeed, c.profile ? &m_profile : nullptr),
          c.expected);
      EXPECT_EQ(controller.tests, c.tests);
      // Each test of the drive needs a profile built for its speed, so builds and tests must match
      // in number.
      ASSERT_EQ(m_profile.built.size(), static_cast<size_t>(c.tests));
      if (c.tests > 0) {
        EXPECT_FALSE(m_profile.built.back().minimal);
        EXPECT_EQ(m_profile.built.back().length, length);
        // The first try uses the start speed itself, hence one factor less than there are tries:
        // one test leaves 2.5 m/s unchanged.
        EXPECT_NEAR(m_profile.built.back().speed, c.startSpeed * std::pow(0.95, c.tests - 1), 1e-15);
        // One phase after as many as 180 builds shows that each try replaces the profile and does
        // not add to it.
        EXPECT_EQ(m_profile.GetMotionProfile(false).GetPhaseCount(), 1) << "the last try stays";
      }
      // The local controller lets go of the shared mechanics and profile before it is destroyed.
      controller.SetControllers(nullptr, nullptr);
    }
  }
}

TEST_F(RotaryKnifeControllerTest, TheRegistryCreatesTheKnifesControllerWithItsFamily) {
  // The registration has to run before the lookup, which goes by the class name as text.
  RegisterRotaryKnifeMotorControllers();
  const ControllerRegistry& registry = GetMotorSelectionControllerRegistry();
  const auto found = registry.find("CMPRotaryKnifeRotaryKnifeController");
  ASSERT_NE(found, registry.end());
  const std::unique_ptr<CObject> object = found->second->create();
  auto* controller = dynamic_cast<CMPRotaryKnifeRotaryKnifeController*>(object.get());
  ASSERT_NE(controller, nullptr);
  EXPECT_EQ(std::string(controller->GetSearchListType()), "ROTATIVE");
  // The detour through the base class makes this a real check at run time, the way a caller
  // holding just a base pointer would ask for the interface.
  EXPECT_NE(dynamic_cast<IRotaryKnifeMaterialSpeed*>(static_cast<CBaseController*>(controller)), nullptr);
  const std::unique_ptr<ABaseTechnicalSearchData> data(controller->CreateTechnicalSearchData());
  EXPECT_NE(dynamic_cast<CRotaryKnifeTechnicalSearchData*>(data.get()), nullptr);
  // The tester is given a plain pointer to the data, which is declared earlier and so outlives it.
  const std::unique_ptr<ABaseTechnicalTester> tester(controller->CreateTester(nullptr, data.get()));
  EXPECT_NE(dynamic_cast<CRotaryKnifeTechnicalTester*>(tester.get()), nullptr);
  const std::unique_ptr<CDetailsAssistent> details(controller->CreateDetailsAssistant());
  EXPECT_NE(dynamic_cast<CRotaryKnifeDetailsAssistent*>(details.get()), nullptr);
  const std::unique_ptr<CBaseController> copy(controller->Clone());
  EXPECT_NE(dynamic_cast<CMPRotaryKnifeRotaryKnifeController*>(copy.get()), nullptr);
}

// The worker with libcorvane.so beside the test program and the library's own technical database.
class CKnifeWorker {
public:
  CKnifeWorker() {
    // The log folder is set before the start, so that the worker has the test's own folder from
    // its first call.
    CCorvaneWorker::SetCallLogFolder(m_environment.Folder().Path());
    started = CCorvaneWorker::Start();
  }
  ~CKnifeWorker() {
    // The start may have failed, so the worker is stopped only if it runs. This happens in the
    // destructor's body, while the environment member still exists; members are destroyed after
    // it.
    if (CCorvaneWorker::GetInstance().IsRunning()) {
      EXPECT_TRUE(CCorvaneWorker::Stop());
    }
    CCorvaneWorker::SetCallLogFolder("");
  }
  // A copy would stop the shared worker a second time and reset its log folder early.
  CKnifeWorker(const CKnifeWorker&) = delete;
  CKnifeWorker& operator=(const CKnifeWorker&) = delete;
  // A constructor cannot use ASSERT, so it leaves its result here and the test checks it before
  // searching.
  bool started = false;

private:
  CCorvaneTestEnvironment m_environment;
};

TEST_F(RotaryKnifeControllerTest, ASearchThroughTheWorkerKeepsTheDrivesThatCutBothFormats) {
  // A light knife without losses, so that drives of the library can manage both formats.
  Set("MID_MOMENT_OF_INERTIA_ROTARY_KNIFE", 0.005, "69");
  Set("MID_EFFICIENCY", 1, "1");
  m_controller.minimal = FastFormat();
  m_controller.maximal = SlowFormat();
  // Declared inside the test, so the worker is stopped when the body ends, also after a failed
  // ASSERT and before TearDown runs.
  CKnifeWorker worker;
  ASSERT_TRUE(worker.started);
  ASSERT_TRUE(CQNSStore::SetString("PROJECT.SETTINGS.USE_PREFERRED_TYPES", "false"));
  ReadInventedCombination(*m_controller.GetFilter(), "SMP080", "DQS010");
  // The helper's own ASSERT would end just the helper, and the search would go on with a filter
  // that is not filled.
  ASSERT_FALSE(HasFatalFailure());
  m_controller.RunSearch();
  const CDrives& results = m_controller.GetResults();
  ASSERT_GT(results.GetRowCount(), 1) << "the simulated drive and the library's drives that cut";
  EXPECT_TRUE(results.GetDrive(0)->IsSimulated());
  // Row 0 is the simulated drive, so the library's drives begin at 1.
  for (int i = 1; i < results.GetRowCount(); ++i) {
    SCOPED_TRACE(i);
    const CDrive& drive = *results.GetDrive(i);
    const double inertia = drive.GetAttribute("J").ToDouble();
    ASSERT_GT(inertia, 0);
    // Without a gear the external inertia is the knife's 0.005 kg·m². The attribute is read back
    // from text, so the ratio may differ by a thousandth of its value.
    EXPECT_NEAR(drive.GetAttribute("JExt/JM").ToDouble(), 0.005 / inertia, 1e-3 * 0.005 / inertia);
  }

  // A longest format whose ramp no drive's peak torque manages rejects every drive for it, however
  // light the shortest format.
  m_controller.maximal = {WebPhase("ACCELERATE", 0.001, 0, 5, 50000), WebPhase("CONSTANT", 1, 5, 5, 0)};
  // 50000 m/s² on the radius of 0.1 m is 500000 rad/s², which asks for 2500 N·m on 0.005 kg·m²
  // even before the motor's own inertia. The minimal format is still the easy one, so a drive has
  // to pass both.
  m_controller.RunSearch();
  EXPECT_EQ(m_controller.GetResults().GetRowCount(), 1);
  // One remaining row could also come from a search that tried no drive, so the recorded reasons
  // must show that drives were tested and turned down.
  EXPECT_GT(m_controller.GetSearchReport().GetReasons().CountDrivesWithReason(3, 0x10), 0);

  // A knife of diameter 0 cannot be sized: only the simulated drive, with the report's line.
  Set("MID_CROSS_CUTTER_DIAMETER", 0, "3");
  // The phases of the previous step stay in place; the report line and the error text checked
  // below show that the diameter ends this search and not the ramp.
  m_controller.RunSearch();
  EXPECT_EQ(m_controller.GetResults().GetRowCount(), 1);
  EXPECT_EQ(
      CountKnifeLines(m_controller.GetSearchReport(), "invalid mechanics input: MID_CROSS_CUTTER_DIAMETER"),
      1);
  EXPECT_EQ(m_controller.GetSearchReport().GetErrorText(), "A mechanics input cannot be used.");
}

}  // namespace
