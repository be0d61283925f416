// CLinearLoadControllerTest.cpp - the linear-load controller on a belt-and-pulley axis: the
// search data built from the phases, the simulated and real motors' caches, the required values
// of the page and the summary, the refusal of inputs the loads cannot be computed with, and the
// mechanism controllers with their registration.
#include "motor-search/linear/CLinearLoadController.h"
#include "motor-search/tests/LinearLoadTestSupport.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <numbers>
#include <set>
#include <string>
#include <tuple>
#include <utility>
#include <vector>

#include "catalogue/store/CQNSStore.h"
#include "mechanics/axis/CAxisDesignController.h"
#include "mechanics/axis/ControllerRegistries.h"
#include "mechanics/controllers/LinearAxisControllers.h"
#include "motion/evaluation/CSearchReport.h"
#include "motion/tests/MotionTestSupport.h"
#include "motion/tests/PhaseListTestController.h"
#include "motor-search/linear-load/CLinearLoadTechnicalSearchData.h"
#include "motor-search/linear-load/CLinearLoadTechnicalSearchDataCache.h"
#include "motor-search/linear/CLinearLoadBallscrewCalculationHelper.h"
#include "motor-search/linear/CLinearLoadRPBPCalculationHelper.h"
#include "motor-search/linear/CLinearLoadRollFeedCalculationHelper.h"
#include "motor-search/linear/LinearLoadMechanismControllers.h"
#include "motor-search/types/servo-rotative/CServoRotativeDetailsAssistent.h"
#include "motor-search/types/servo-rotative/CServoRotativeFilter.h"
#include "motor-search/types/servo-rotative/CServoRotativeTechnicalTester.h"
#include "platform/framework/CArchive.h"
#include "selection-client/corvane/CCorvaneWorker.h"
#include "selection-client/data/CDrive.h"
#include "selection-client/data/CDrives.h"
#include "selection-client/data/CWorkingPointsData.h"
#include "selection-client/motor-selection/DetailsLine.h"
#include "selection-client/tests/CorvaneTestEnvironment.h"
#include "selection-client/tests/FilterTestSupport.h"

namespace {

// The same 50 mm that SetUp enters as MID_PULLEY_DIAMETER, here in metres. The expected speeds are
// derived from it, so changing one without the other breaks the speed checks: 1 m/s gives 60 / (π
// · 0.05) = 381.972 1/min.
constexpr double kPulley = 0.05;  // m
// The motor speed in 1/min of 1 m/s on the 50 mm pulley: 60 / (π · 0.05).
const double kRpmPerMeterPerSecond = 60 / (std::numbers::pi * kPulley);

// The simulated drive's motor inertia of the invented application database.
class CDummyMotorData : public CTestBrakeData {
public:
  double GetDummyMotorValue(const CLunexString& kind, const CLunexString& column) override {
    // Whatever other kind or column is asked for gets 0.0, so a calculation that reads a further
    // dummy value sees zero rather than an error. The 0.0002 enters each torque expected of the
    // simulated drive: at 80 rad/s² it adds 0.016 Nm.
    return kind == "SERVO_ROTATIVE" && column == "J" ? 0.0002 : 0.0;
  }
};

// A linear-load search data whose motion profile is the phase table a case gives.
class CGivenPhasesSearchData : public CLinearLoadTechnicalSearchData {
public:
  explicit CGivenPhasesSearchData(std::vector<CPhaseTechnicalValues> phases) : m_given(std::move(phases)) {}
  // Replaces the evaluation of the profile controller, so a test fixes the phase values exactly.
  // The table is assigned from a stored copy, which means a second trace on the same object starts
  // from the same phases instead of appending to them. An empty list still reports success.
  bool TraceMotionProfile(const CBaseController* /*profileController*/, CSearchReport& /*report*/) override {
    GetPhaseTable() = m_given;
    return true;
  }

private:
  std::vector<CPhaseTechnicalValues> m_given;
};

// The belt-and-pulley controller whose search data holds the given phases.
class CGivenPhasesController : public CLinearLoadBeltAndPulleyController {
public:
  // The phases are copied into the new object at this moment. A test must therefore fill them
  // before the search or the page refresh that creates the data, and changing them afterwards does
  // not reach search data that already exists.
  ABaseTechnicalSearchData* CreateTechnicalSearchData() override {
    return new CGivenPhasesSearchData(phases);
  }
  std::vector<CPhaseTechnicalValues> phases;
};

// The library's answers without the library: the candidates and the working points a case gives,
// every point of a drive on the same curve values.
class CFixedCurvesTester : public CServoRotativeTechnicalTester {
public:
  using CServoRotativeTechnicalTester::CServoRotativeTechnicalTester;

protected:
  bool RequestWorkingPoints(CWorkingPointsData& table, const CLunexString& speeds) override {
    // Cuts the list at its semicolons and appends one row per piece. For "191;382" the first pass
    // takes positions 0 to 3 and moves start to 4, the second finds no separator, takes the rest
    // up to 7 and moves start to 8, which ends the loop. The condition uses <= so that an empty
    // list still gives one row, and a trailing semicolon gives a last row with an empty speed.
    size_t start = 0;
    while (start <= speeds.size()) {
      size_t end = speeds.find(';', start);
      if (end == std::string::npos) end = speeds.size();
      auto* row = new CWorkingPointData();
      row->SetString("Drehzahl", speeds.substr(start, end - start).c_str());
      // 20 lies far above the roughly 0.6 to 0.7 Nm that the scripted motors need on this axis,
      // rotor included, so the curves themselves reject no candidate. What separates the
      // candidates has to come from the attributes FindCandidates sets.
      for (const char* curve : {"Md", "MKB", "Mmax"}) row->SetDouble(curve, 20);
      table.Append(row);
      start = end + 1;
    }
    return true;
  }
};

// The rotary servo filter with the page's choice of motors and controller made.
class CChosenFilter : public CServoRotativeFilter {
public:
  // Writes the filter's members directly instead of reading them from a page. The type list is
  // cleared first, so a second call replaces the earlier choice rather than adding to it, while
  // family, size, type and controller are the same for every call.
  void Choose(std::initializer_list<const char*> motors) {
    m_motorFamily = "QBR";
    m_motorSize = m_motorType = "_ALL_";
    m_controller = "CTL1";
    m_controllerType = "CTL";
    m_motorTypeList.Clear();
    for (const char* motor : motors) m_motorTypeList.Add(motor);
  }
};

// Runs the real search flow with its outside answers scripted: the filter can be set from code,
// the tester supplies fixed curves, and the candidates come from a list in the test. The loads are
// still calculated by the inherited controller, from the phases of its base class.
class CScriptedSearchController : public CGivenPhasesController {
public:
  ABaseFilter* CreateFilter() override { return new CChosenFilter(); }
  ABaseTechnicalTester* CreateTester(ABaseFilter* filter, ABaseTechnicalSearchData* searchData) override {
    return new CFixedCurvesTester(this, filter, searchData);
  }
  // (motor, J, Mmax) of each candidate.
  std::vector<std::tuple<const char*, double, double>> candidates;

protected:
  // Takes the place of the candidate query and ignores the parameters and the motor and controller
  // lists, so the filter's choice does not narrow what is returned here. Rows are appended in the
  // order of the candidates list, which the test relies on when it reads results by index. An
  // empty list is still a successful answer.
  bool FindCandidates(CDrives& found, const CCorvaneParameters& /*parameters*/,
                      const CLunexString& /*motors*/, const CLunexString& /*controllers*/,
                      CLunexString& /*error*/) override {
    CLunexStringList headers;
    for (const char* header : {"Motor", "Regelgeraet", "Versorgung", "J", "Mmax"}) headers.Add(header);
    found.SetHeaders(headers);
    for (const auto& [motor, inertia, mmax] : candidates) {
      auto* drive = new CDrive();
      drive->SetString("Motor", motor);
      drive->SetString("Regelgeraet", "CTL1");
      drive->SetString("Versorgung", "SUP1");
      drive->SetDouble("J", inertia);
      // Apart from Mmax these values are the same for each candidate. Two drives can therefore
      // differ in their outcome through motor name, inertia and Mmax alone, which keeps the cause
      // of a rejection unambiguous.
      const std::pair<const char*, double> values[] = {{"Mmax", mmax}, {"M0", 10},   {"Mkb0", 10},
                                                       {"Md0", 10},    {"n0", 3000}, {"tMmax", 1000}};
      for (const auto& [name, value] : values) drive->SetDouble(name, value);
      found.Append(drive);
    }
    return true;
  }
};

// Builds a phase with constant acceleration: the same value goes into the maximum and the
// effective fields, at the start and at the end. The average speed is the mean of both ends, which
// holds for a linear law, for example 0.5 m/s for a ramp from 0 to 1. Braking is passed as a
// positive acceleration too, so the phase type is what distinguishes it.
CPhaseTechnicalValues Phase(const char* type, double time, double speedBegin, double speedEnd,
                            double acceleration) {
  CPhaseTechnicalValues phase;
  phase.SetPhaseInfo("P", type, true, "LAW_LINEAR");
  phase.phaseTime.SetValue("16", time);
  phase.speedBegin.SetValue("20", speedBegin);
  phase.speedEnd.SetValue("20", speedEnd);
  phase.averageSpeed.SetValue("20", (speedBegin + speedEnd) / 2);
  phase.speedForTMax.SetValue("20", std::max(speedBegin, speedEnd));
  phase.speedForPMax.SetValue("20", std::max(speedBegin, speedEnd));
  for (CQNTechvalue* value :
       {&phase.maxAccelerationBegin, &phase.maxAccelerationEnd, &phase.effAccelerationBegin,
        &phase.effAccelerationEnd, &phase.accelerationForPMax, &phase.accelerationForTMax})
    value->SetValue("81", acceleration);
  return phase;
}

// Accelerate from 0 to 1 m/s in 0.5 s, 1 s constant, brake in 0.5 s, wait 1 s.
std::vector<CPhaseTechnicalValues> CycleOfFourPhases() {
  return {Phase("ACCELERATE", 0.5, 0, 1, 2), Phase("CONSTANT", 1, 1, 1, 0), Phase("BRAKE", 0.5, 1, 0, 2),
          Phase("WAIT", 1, 0, 0, 0)};
}

// Returns a copy of the report's lines. Iterators into the result belong to that copy, so a caller
// has to keep one vector and take both begin and end from it. Two calls would give iterators of
// two different vectors.
std::vector<std::string> Lines(const CSearchReport& report) {
  return std::vector<std::string>(report.GetLines().begin(), report.GetLines().end());
}

// Compares complete lines, including leading spaces and the number of dashes. A changed blank in a
// report text is enough to make the search fail, so the expected strings have to be kept exactly
// as the calculation writes them.
bool HasLine(const CSearchReport& report, const std::string& line) {
  const std::vector<std::string> lines = Lines(report);
  return std::find(lines.begin(), lines.end(), line) != lines.end();
}

// Puts a light belt axis, a profile without phases of its own and the controller under test on top
// of the filter test's database and store. The tests that calculate through m_controller get their
// phases from its scripted list; others attach their own profile or controller to the same
// mechanics.
class CLinearLoadControllerTest : public CFilterTest {
protected:
  void SetUp() override {
    CFilterTest::SetUp();
    // A fatal assertion inside the base SetUp only leaves that function. Without this check the
    // set-up would go on with a server, connection or translation table that may not be ready.
    ASSERT_FALSE(HasFatalFailure());
    ASSERT_TRUE(m_server.Exec(m_connection, R"(
INSERT INTO QNTR_DICTIONARY VALUES ('IDC_MITTLERE_DREHZAHL_LABEL', 'Average speed');
INSERT INTO QNTR_DICTIONARY VALUES ('IDC_MAXIMALE_DREHZAHL_LABEL', 'Maximum speed');
INSERT INTO QNTR_DICTIONARY VALUES ('IDC_MIN_EFFEKTIVMOMENT_LABEL', 'Effective torque');
INSERT INTO QNTR_DICTIONARY VALUES ('IDC_MIN_MAXIMALMOMENT_LABEL', 'Maximum torque');
INSERT INTO QNTR_DICTIONARY VALUES ('IDC_EXT_MASSENTRAEGHEIT_LABEL', 'External inertia');
INSERT INTO QNTR_DICTIONARY VALUES ('ERROR_INVALID_MECHANICS_INPUT', 'A mechanics input cannot be used.');
)"));
    // The dictionary rows have to be inserted before this call, because the table is loaded from
    // the database here. The summary's labels and the refusal text checked below come from those
    // rows.
    m_translations->LoadTranslateTable();
    // The format with six significant digits is what makes the speeds appear as 190.986 and
    // 381.972. The row must be in the database before the formats are read and filled into the
    // table that the page texts use.
    ASSERT_TRUE(m_server.Exec(m_connection, "INSERT INTO UNIT_FORMATTING VALUES ('64', '%.6lg');"));
    std::vector<CUnitFormatRow> formats;
    ASSERT_TRUE(ReadUnitFormatsFromDatabase(formats));
    GetUnitFormatTable().Fill(formats);
    SetSelectionApplicationData(&m_dummyMotor);
    // The axis: belt and pulley of 50 mm with its own inertia, 10 kg, η 0.9, horizontal, no
    // friction, no connection elements.
    Set("MID_PULLEY_DIAMETER", 50, "4");
    // Added to the mass's inertia without conversion: 10 · 0.025² = 0.00625, plus 0.0001, gives
    // the 0.00635 that recurs in the expected values. Changing this input or the mass changes
    // nearly all torques and inertias in the tests.
    Set("MID_MOMENT_OF_INERTIA_PULLEY", 0.0001, "69");
    Set("MID_SHIFTED_MASS", 10, "28");
    Set("MID_EFFICIENCY", 0.9, "1");
    m_controller.SetControllers(&m_mechanics, &m_profile);
    m_controller.phases = CycleOfFourPhases();
  }
  void TearDown() override {
    // The mechanics and the profile are members of this fixture, and the controller is detached
    // from them before the base class takes down the environment. The tests with a local
    // controller do the same at their end.
    m_controller.SetControllers(nullptr, nullptr);
    CFilterTest::TearDown();
  }
  void Set(const char* name, double value, const char* unit) {
    SetMechanicsInput(m_mechanics, name, value, unit);
  }
  // The required values of the axis's cycle as the page shows them ("37" with two decimals).
  static void ExpectPageValuesOfTheAxis(CLinearLoadController& controller) {
    // Writes the values into the store under the prefix "SN3." and reads them back as text, so the
    // formatting is checked along with the numbers. 0.305732 becomes "0.31" and 0.580444 becomes
    // "0.58". Two tests share it, one with scripted phases and one with an evaluated profile,
    // which shows that both routes give the same loads.
    controller.WritePageValues("SN3");
    const auto page = [](const char* key) { return Text(CLunexString("SN3.") + key); };
    EXPECT_EQ(page(CLinearLoadController::kAverageSpeedKey), "190.986");
    EXPECT_EQ(page(CLinearLoadController::kMaximumSpeedKey), "381.972");
    EXPECT_EQ(page(CLinearLoadController::kMaximumInertiaKey), "0.00635");
    EXPECT_EQ(page(CLinearLoadController::kEffectiveTorqueKey), "0.31");
    EXPECT_EQ(page(CLinearLoadController::kMaximumTorqueKey), "0.58");
    // The torques include the simulated motor of the dummy motor data, 0.0002 kg·m².
    EXPECT_EQ(page(CLinearLoadController::kAssumedMotorInertiaKey), "0.0002");
  }
  // The controller's search data built from phases.
  std::unique_ptr<CLinearLoadTechnicalSearchData> Build(std::vector<CPhaseTechnicalValues> phases,
                                                        bool& built, CSearchReport& report) {
    // Ownership of the search data goes to the caller, also when the build was refused. The
    // outcome is therefore handed back separately in built, and the report holds the reason.
    auto data = std::make_unique<CGivenPhasesSearchData>(std::move(phases));
    built = m_controller.BuildTechnicalSearchData(data.get(), m_controller.GetFilter(), report);
    return data;
  }

  CDummyMotorData m_dummyMotor;
  CBeltAndPulleyController m_mechanics;
  CPhaseListTestController m_profile;
  CGivenPhasesController m_controller;
};

TEST_F(CLinearLoadControllerTest, TheSearchDataHoldsTheMotorSideLoadsOfEveryPhase) {
  CSearchReport report;
  bool built = false;
  const auto data = Build(CycleOfFourPhases(), built, report);
  ASSERT_TRUE(built);
  ASSERT_EQ(data->GetPhases().size(), 4u);
  const CLinearLoadTechnicalSearchDataPhaseData& accelerate = data->GetPhases()[0];
  // With a radius of 0.025 m, 1 m/s at the belt is 40 rad/s, which is 381.972 1/min, and 2 m/s²
  // becomes 80 rad/s². The other expected values of this phase follow from that angular
  // acceleration.
  EXPECT_NEAR(accelerate.endSpeed.GetValue("64"), 381.972, 1e-3);
  EXPECT_NEAR(accelerate.accMaxEnd.GetValue("85"), 80, 1e-9);
  // The load's inertia 10 · 0.025² + 0.0001, accelerated at 80 rad/s² through η 0.9, braked with it.
  EXPECT_NEAR(accelerate.jmEnd.GetValue("69"), 0.00635, 1e-12);
  // The efficiency acts in opposite directions. When accelerating, the motor also has to supply
  // the losses, 0.508 / 0.9 = 0.564444 Nm; when braking, the losses help, 0.508 · 0.9 = 0.4572 Nm.
  // Both are kept for one phase, and the motor's own rotor is not part of either.
  EXPECT_NEAR(accelerate.mAccMaxEnd.GetValue("37"), 0.00635 * 80 / 0.9, 1e-9);
  EXPECT_NEAR(accelerate.mDecMaxEnd.GetValue("37"), 0.00635 * 80 * 0.9, 1e-9);
  // The mean over the whole cycle, standstill included: (0.5 · 190.986 + 1 · 381.972 + 0.5 ·
  // 190.986 + 1 · 0) / 3 = 190.986 1/min. Leaving out the waiting phase would give 286.479.
  EXPECT_NEAR(data->GetNAvg().GetValue("64"), 190.986, 1e-3);
  EXPECT_NEAR(data->GetNMax().GetValue("64"), 381.972, 1e-3);
  EXPECT_NEAR(data->GetJMax().GetValue("69"), 0.00635, 1e-12);
  EXPECT_NEAR(data->GetTotalTime().GetValue("16"), 3, 1e-12);
  EXPECT_NEAR(data->GetVMax().GetValue("20"), 1, 1e-12);
  EXPECT_FALSE(data->HasWeightMoment());

  EXPECT_TRUE(HasLine(report, "------ no Connection Element Input Data available ------"));
  EXPECT_TRUE(HasLine(report, " ---------------- Calculation of Phase Nr. 0 ------------------"));
  EXPECT_TRUE(HasLine(report, " ---------------- Calculation of Phase Nr. 3 ------------------"));
  EXPECT_TRUE(
      HasLine(report, "  Calculated Values for Start Point of Phase(w.effects of connection elements)"));
  const std::vector<std::string> lines = Lines(report);
  const auto global =
      std::find(lines.begin(), lines.end(), " Global Technical Search Data ( independent of motor data ):");
  ASSERT_NE(global, lines.end());
  // Eight lines from the title to the end are the title itself and seven values. A line written
  // after this block, or an eighth value, makes the count fail.
  EXPECT_EQ(lines.end() - global, 8) << "the cycle's seven values end the build";
}

TEST_F(CLinearLoadControllerTest, TheAverageSpeedWeighsEachPhaseByItsTime) {
  // Average motor speeds 1000 and 2000 1/min over 1 s and 3 s.
  std::vector<CPhaseTechnicalValues> phases = {Phase("CONSTANT", 1, 0, 0, 0), Phase("CONSTANT", 3, 0, 0, 0)};
  // The begin and end speeds stay at zero while the averages are overwritten, so the result can
  // only come from the average speed field: (1000 · 1 + 2000 · 3) / 4 = 1750, whereas an
  // unweighted mean would be 1500.
  phases[0].averageSpeed.SetValue("20", 1000 / kRpmPerMeterPerSecond);
  phases[1].averageSpeed.SetValue("20", 2000 / kRpmPerMeterPerSecond);
  CSearchReport report;
  bool built = false;
  const auto data = Build(phases, built, report);
  ASSERT_TRUE(built);
  EXPECT_NEAR(data->GetNAvg().GetValue("64"), 1750, 1e-6);
}

TEST_F(CLinearLoadControllerTest, TwoMotorsShareTheInertiaButNotTheTorquesWithoutConnectionElements) {
  // The split between the motors shows in the maximum inertia alone, 0.003175 instead of 0.00635.
  // The phase data keep the full 0.00635 and the full 0.564444 Nm, so code that reads phase values
  // must not assume they are already divided.
  m_mechanics.GetMotorData().SetNumberOfMotors(2);
  CSearchReport report;
  bool built = false;
  const auto data = Build(CycleOfFourPhases(), built, report);
  ASSERT_TRUE(built);
  EXPECT_NEAR(data->GetJMax().GetValue("69"), 0.00635 / 2, 1e-12);
  EXPECT_NEAR(data->GetPhases()[0].jmEnd.GetValue("69"), 0.00635, 1e-12);
  EXPECT_NEAR(data->GetPhases()[0].mAccMaxEnd.GetValue("37"), 0.00635 * 80 / 0.9, 1e-9);
}

TEST_F(CLinearLoadControllerTest, AProfileWithoutPhasesBuildsNothing) {
  // Uses the plain search data class instead of the scripted one, so the phases have to come from
  // the fixture's profile, into which nothing was inserted. The build must then fail, say so in
  // the report and leave the phase list empty.
  CLinearLoadTechnicalSearchData data;
  CSearchReport report;
  EXPECT_FALSE(m_controller.BuildTechnicalSearchData(&data, m_controller.GetFilter(), report));
  EXPECT_TRUE(HasLine(report, " no detailed Motionprofile present."));
  EXPECT_TRUE(data.GetPhases().empty());
}

TEST_F(CLinearLoadControllerTest, AnInputTheLoadsDivideByAtZeroIsRefused) {
  const struct {
    const char* input;
    double value;
    const char* unit;
  } cases[] = {
      {"MID_EFFICIENCY", 0, "1"}, {"MID_PULLEY_DIAMETER", 0, "4"}, {"MID_PULLEY_DIAMETER", -50, "4"}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.input);
    // Both inputs are restored before the case sets its own, because the mechanics object lives on
    // through the loop. Otherwise the efficiency of 0 from the first case would still be there in
    // the second, and the report could name the wrong input.
    Set("MID_EFFICIENCY", 0.9, "1");
    Set("MID_PULLEY_DIAMETER", 50, "4");
    Set(c.input, c.value, c.unit);
    CSearchReport report;
    bool built = true;
    (void)Build(CycleOfFourPhases(), built, report);
    EXPECT_FALSE(built);
    EXPECT_TRUE(HasLine(report, std::string("invalid mechanics input: ") + c.input));
    EXPECT_EQ(report.GetErrorText(), "A mechanics input cannot be used.");
    double maximum = -1, rated = -1;
    // The refusal must also reach callers that pass no search data and just ask for the values:
    // they get false and not a torque calculated from a division by zero.
    EXPECT_FALSE(m_controller.GetRequiredValues(maximum, rated, nullptr));
  }
}

TEST_F(CLinearLoadControllerTest, ASearchWithAZeroDiameterFindsOnlyTheSimulatedDrive) {
  Set("MID_PULLEY_DIAMETER", 0, "4");
  m_controller.RunSearch();
  // The simulated drive keeps its row even though the loads were refused, so a result list with
  // one row means that no real drive was found. The reason has to be read from the search report,
  // as the next two checks do.
  EXPECT_EQ(m_controller.GetResults().GetRowCount(), 1);
  EXPECT_TRUE(HasLine(m_controller.GetSearchReport(), "invalid mechanics input: MID_PULLEY_DIAMETER"));
  EXPECT_EQ(m_controller.GetSearchReport().GetErrorText(), "A mechanics input cannot be used.");
}

TEST_F(CLinearLoadControllerTest, ASearchKeepsTheDrivesThatCarryTheLoad) {
  CScriptedSearchController controller;
  controller.SetControllers(&m_mechanics, &m_profile);
  controller.phases = CycleOfFourPhases();
  controller.candidates = {{"QBR01", 0.001, 30}, {"QBR02", 0.001, 0.5}, {"QBR03", 0.002, 30}};
  // Turned off so that a preferred list cannot narrow the three motors chosen in the next line.
  ASSERT_TRUE(CQNSStore::SetString("PROJECT.SETTINGS.USE_PREFERRED_TYPES", "false"));
  // The cast is valid because this controller's CreateFilter returns a CChosenFilter. The choice
  // has to be made before RunSearch.
  static_cast<CChosenFilter*>(controller.GetFilter())->Choose({"QBR01", "QBR02", "QBR03"});
  controller.RunSearch();
  const CDrives& results = controller.GetResults();
  ASSERT_EQ(results.GetRowCount(), 3) << "the simulated drive and the two that carry the load";
  EXPECT_EQ(std::string(results.GetDrive(1)->GetMotor()), "QBR01");
  // The external inertia over the motor's own: 0.00635 / 0.001 = 6.35, and 3.175 for the third
  // candidate with twice the rotor inertia. Row 0 is the simulated drive, so the real drives start
  // at index 1, in candidate order with the rejected one missing.
  EXPECT_NEAR(results.GetDrive(1)->GetAttribute("JExt/JM").ToDouble(), 0.00635 / 0.001, 1e-6);
  EXPECT_EQ(std::string(results.GetDrive(2)->GetMotor()), "QBR03");
  EXPECT_NEAR(results.GetDrive(2)->GetAttribute("JExt/JM").ToDouble(), 0.00635 / 0.002, 1e-6);
  // The 0.5 Nm motor cannot give the 0.57 Nm of the acceleration.
  EXPECT_EQ(controller.GetSearchReport().GetReasons().CountDrivesWithReason(3, 0x10), 1);
  controller.SetControllers(nullptr, nullptr);
}

TEST_F(CLinearLoadControllerTest, TheSimulatedDriveUsesTheDummyMotorAndNoBrake) {
  CSearchReport report;
  bool built = false;
  const auto data = Build(CycleOfFourPhases(), built, report);
  ASSERT_TRUE(built);
  // A report of its own, so that a line left by the build cannot satisfy the check on the cache's
  // text. The two phase headings differ by one blank: here the dashes follow the phase number
  // directly.
  CSearchReport cacheReport;
  // A null drive asks for the simulated one, whose inertia comes from the dummy motor data. The
  // result is a new object that the caller has to delete, hence the unique_ptr around it.
  std::unique_ptr<ABaseTechnicalSearchDataCache> created(
      m_controller.CalculateDriveCache(data.get(), nullptr, m_controller.GetFilter(), " ", cacheReport));
  const auto* cache = dynamic_cast<CLinearLoadTechnicalSearchDataCache*>(created.get());
  ASSERT_NE(cache, nullptr);
  // Accelerating: the load's 0.564444 Nm and the rotor's 0.0002 · 80; braking: 0.4572 + 0.016.
  EXPECT_NEAR(cache->mMax.GetValue("37"), 0.580444, 1e-6);
  // The root mean square over the whole 3 s: 0.580444² for 0.5 s and 0.4732² for 0.5 s, with
  // nothing from the constant and waiting phases. That is √(0.560833 · 0.5 / 3) = 0.305732 Nm, so
  // the waiting time lowers the value.
  EXPECT_NEAR(cache->mEff.GetValue("37"), 0.305732, 1e-6);
  EXPECT_NEAR(cache->jBr.GetValue("69"), 0, 1e-15);
  EXPECT_NEAR(cache->maxInertiaFactor.GetValue("1"), 0.00635 / 0.0002, 1e-9);
  EXPECT_TRUE(HasLine(cacheReport, " ---------------- Calculation of Phase Nr. 0------------------"));
  ASSERT_EQ(cache->phases.size(), 4u);
  // The flag follows the direction of the torque. Acceleration drives the load and is positive; in
  // the brake phase the motor holds it back.
  EXPECT_TRUE(cache->phases[0].positiveMaxEnd);
  EXPECT_FALSE(cache->phases[2].positiveMaxEnd) << "the brake phase returns energy";

  // A drive's own inertia; no brake is wanted.
  CDrive drive;
  drive.SetString("Motor", "QBR01");
  drive.SetDouble("J", 0.0005);
  // reset deletes the first cache, which leaves the earlier cache pointer invalid. It has to be
  // taken from the new object before it is used again, as the next statement does.
  created.reset(
      m_controller.CalculateDriveCache(data.get(), &drive, m_controller.GetFilter(), " ", cacheReport));
  cache = dynamic_cast<CLinearLoadTechnicalSearchDataCache*>(created.get());
  ASSERT_NE(cache, nullptr);
  EXPECT_NEAR(cache->maxInertiaFactor.GetValue("1"), 0.00635 / 0.0005, 1e-9);
  // The load's share stays at 0.564444 Nm while the rotor's share grows with the drive's inertia,
  // 0.0005 · 80 = 0.04, together 0.604444 Nm. One set of search data can therefore serve many
  // drives, with the rotor added per cache.
  EXPECT_NEAR(cache->mMax.GetValue("37"), 0.00635 * 80 / 0.9 + 0.0005 * 80, 1e-9);

  // Without search data there is nothing to calculate, and the answer is a null pointer instead of
  // an empty cache. Callers have to check for it.
  EXPECT_EQ(m_controller.CalculateDriveCache(nullptr, nullptr, nullptr, " ", cacheReport), nullptr);
}

TEST_F(CLinearLoadControllerTest, TheEffectiveTorqueComesFromTheEndPointsOnly) {
  for (const double time : {0.25, 4.0}) {
    SCOPED_TRACE(time);
    CLinearLoadTechnicalSearchData data;
    data.GetPhaseTable().push_back(Phase("ACCELERATE", time, 0, 1, 0));
    CLinearLoadTechnicalSearchDataPhaseData phase;
    phase.mAccEffEnd.SetValue("37", 4);
    // The start torque is the larger one on purpose. If it were counted, the result would move
    // away from 4. With a single phase that fills the total time, √(4² · t / t) is 4 for both
    // durations, so a wrong time weighting would show as well.
    phase.mAccEffBegin.SetValue("37", 9);
    data.AddPhase(phase);
    data.GetTotalTime().SetValue("16", time);
    CSearchReport report;
    std::unique_ptr<ABaseTechnicalSearchDataCache> cache(
        m_controller.CalculateDriveCache(&data, nullptr, nullptr, " ", report));
    ASSERT_NE(cache, nullptr);
    EXPECT_NEAR(static_cast<CLinearLoadTechnicalSearchDataCache&>(*cache).mEff.GetValue("37"), 4, 1e-12);
  }
}

TEST_F(CLinearLoadControllerTest,
       AHigherOrderLawKeepsThePointTorquesButTheMaximumFromTheMaximumAccelerations) {
  CLinearLoadTechnicalSearchData data;
  data.GetPhaseTable().push_back(Phase("ACCELERATE", 1, 0, 1, 0));
  CLinearLoadTechnicalSearchDataPhaseData phase;
  phase.higherOrderLaw = true;
  // Four different torques, so each result reveals which input it came from: 1 and 2 are the
  // values at the points, 5 and 6 those at the maximum accelerations. The point results must show
  // 1 and 2, while the drive's maximum must be 6. Taking the maximum from the points would give 2
  // and understate the peak.
  phase.mAccMaxBegin.SetValue("37", 5);
  phase.mAccMaxEnd.SetValue("37", 6);
  phase.mAccAtBegin.SetValue("37", 1);
  phase.mAccAtEnd.SetValue("37", 2);
  data.AddPhase(phase);
  data.GetTotalTime().SetValue("16", 1);
  CSearchReport report;
  std::unique_ptr<ABaseTechnicalSearchDataCache> created(
      m_controller.CalculateDriveCache(&data, nullptr, nullptr, " ", report));
  const auto& cache = static_cast<CLinearLoadTechnicalSearchDataCache&>(*created);
  EXPECT_NEAR(cache.phases[0].mResultMaxBegin.GetValue("37"), 1, 1e-12);
  EXPECT_NEAR(cache.phases[0].mResultMaxEnd.GetValue("37"), 2, 1e-12);
  EXPECT_NEAR(cache.phases[0].mResultMaxAccEnd.GetValue("37"), 6, 1e-12);
  EXPECT_NEAR(cache.mMax.GetValue("37"), 6, 1e-12);
}

TEST_F(CLinearLoadControllerTest, ThePageShowsTheRequiredValuesOfTheSimulatedDrive) {
  ExpectPageValuesOfTheAxis(m_controller);
  // The refresh keeps its search data while it has no drive caches.
  ASSERT_NE(m_controller.GetSearchData(), nullptr);
  auto* held = static_cast<CLinearLoadTechnicalSearchData*>(m_controller.GetSearchData());
  // One stored cache is enough to change the behaviour of the refresh: from then on it must keep
  // this search data object, because replacing it would throw away the caches of a finished
  // search. The comparison by pointer shows that the same object is still held.
  held->AddCache("drive", held->CreateCache());
  m_controller.WritePageValues("SN3");
  EXPECT_EQ(m_controller.GetSearchData(), held) << "a search's caches stay";
}

TEST_F(CLinearLoadControllerTest, TheSummaryListsTheFiveValuesBetweenBreaks) {
  // The torques come before the inertia, and the break stands between the entries, with none after
  // the last. Labels come from the dictionary rows of SetUp and numbers pass through the same
  // formats as on the page.
  EXPECT_EQ(std::string(m_controller.WriteResultLabels()),
            "Average speed 190.986 [1/min]<br>Maximum speed 381.972 [1/min]<br>Effective torque 0.31 [Nm]<br>"
            "Maximum torque 0.58 [Nm]<br>External inertia 0.00635 [kg·m²]");
}

TEST_F(CLinearLoadControllerTest, RequiredValuesAreKnownWhenOneTorqueIsAboveZero) {
  const struct {
    double effEnd, accMaxEnd;
    bool known;
  } cases[] = {{0, 0, false}, {0, 3, true}, {2, 0, true}};
  for (const auto& c : cases) {
    CLinearLoadTechnicalSearchData data;
    data.GetPhaseTable().push_back(Phase("ACCELERATE", 1, 0, 1, 0));
    CLinearLoadTechnicalSearchDataPhaseData phase;
    phase.mAccEffEnd.SetValue("37", c.effEnd);
    phase.mAccMaxEnd.SetValue("37", c.accMaxEnd);
    data.AddPhase(phase);
    data.GetTotalTime().SetValue("16", 1);
    // Both start at -1 so that the later checks prove they were written, also in the case that
    // returns false, where they become 0. In the last case the maximum is 0 and the effective
    // torque 2, and the values still count as known.
    double maximum = -1, rated = -1;
    EXPECT_EQ(m_controller.GetRequiredValues(maximum, rated, &data), c.known);
    EXPECT_NEAR(maximum, c.accMaxEnd, 1e-12);
    EXPECT_NEAR(rated, c.effEnd, 1e-12);
  }
}

// The worker with libcorvane.so beside the test program and the library's own technical database;
// a worker left running after a failed assertion would keep the program from ending.
class CLibraryWorker {
public:
  // The call log folder is set before the worker starts, and it lies in the test environment's
  // folder, which already exists because members are constructed before this body runs. A failed
  // start is recorded in started, since a constructor cannot use a fatal assertion; the tests
  // check it first.
  CLibraryWorker() {
    CCorvaneWorker::SetCallLogFolder(m_environment.Folder().Path());
    started = CCorvaneWorker::Start();
  }
  // Runs before the environment member is destroyed, so the worker has stopped and the log folder
  // is reset while the folder still exists.
  ~CLibraryWorker() {
    if (CCorvaneWorker::GetInstance().IsRunning()) {
      EXPECT_TRUE(CCorvaneWorker::Stop());
    }
    CCorvaneWorker::SetCallLogFolder("");
  }
  // The worker is reached through static functions and one shared instance. A copy would stop it a
  // second time and could do so while the first object is still in use.
  CLibraryWorker(const CLibraryWorker&) = delete;
  CLibraryWorker& operator=(const CLibraryWorker&) = delete;
  bool started = false;

private:
  CCorvaneTestEnvironment m_environment;
};

// The cycle as the profile page stores its phases (time, distance, end speed and the
// acceleration its calculation found), evaluated by the motion core: accelerate 0 to 1 m/s in
// 0.5 s, 1 s at 1 m/s, brake in 0.5 s, wait 1 s.
void InsertStoredCycle(CPhaseListTestController& profile) {
  const struct {
    const char* type;
    double time, distance, endSpeed, acceleration;
  } stored[] = {{"ACCELERATE", 0.5, 0.25, 1, 2},
                {"CONSTANT", 1, 1, 1, 0},
                {"BRAKE", 0.5, 0.25, 0, 2},
                {"WAIT", 1, 0, 0, 0}};
  for (const auto& p : stored) {
    std::unique_ptr<CStandInLinearMotionPhase> phase =
        MakeLinearTestPhase(p.type, true, p.time, p.distance, p.endSpeed);
    const CQNTechvalue acceleration("81", p.acceleration);
    phase->SetAcceleration(&acceleration);
    profile.GetMotionProfile().InsertPhase(std::move(phase), -1);
  }
}

TEST_F(CLinearLoadControllerTest, AJerkLimitedProfileRaisesThePeakTorqueTheAxisRequires) {
  // With the jerk limited to 32 m/s^3 the acceleration of the 0.5 s phases ramps up and down:
  // h = 32 * 0.5 / 2 = 8 and the peak 8 - sqrt(8^2 - 32 * 0.5 * 2) = 8 - sqrt(32) = 2.343146 m/s^2
  // instead of 2. The torque per m/s^2 at the shaft is (10 kg * 0.025 m + 0.0001 kg m^2 / 0.025 m)
  // / 0.9 + 0.0002 kg m^2 / 0.025 m = 0.290222 Nm (the simulated drive's motor included): 0.58 Nm
  // without the limit, 0.68 Nm with it.
  CPhaseListTestController profile;
  InsertStoredCycle(profile);
  profile.SetJerk(CQNTechvalue("61", 32));
  // Follows from the speed to be reached: with ramps of length a / j the phase gains a · (T − a /
  // j), and 1 = a · (0.5 − a / 32) has this as its smaller root. The ramps then take 0.073 s each
  // and leave 0.354 s of hold; the larger root would need ramps longer than the phase.
  const double peak = 8 - std::sqrt(32.0);
  const double torquePerAcceleration = (10 * 0.025 + 0.0001 / 0.025) / 0.9 + 0.0002 / 0.025;
  CLinearLoadBeltAndPulleyController controller;
  controller.SetControllers(&m_mechanics, &profile);
  const struct {
    bool limited;
    size_t records;
    double acceleration;
    const char* shownTorque;
  } cases[] = {{false, 4, 2, "0.58"}, {true, 8, peak, "0.68"}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.limited);
    profile.SetJerkLimitation(c.limited);
    // The refresh has to come after the limitation is switched, since it evaluates the profile
    // again. The search data pointer is fetched after it in every round, as the refresh may have
    // replaced the object of the round before.
    controller.WritePageValues("SN3");
    EXPECT_EQ(Text(CLunexString("SN3.") + CLinearLoadController::kMaximumTorqueKey), c.shownTorque);
    auto* data = dynamic_cast<CLinearLoadTechnicalSearchData*>(controller.GetSearchData());
    ASSERT_NE(data, nullptr);
    // Each phase that changes the speed becomes its ramp up, its hold and its ramp down.
    ASSERT_EQ(data->GetPhaseTable().size(), c.records);
    double largest = 0;
    for (const CPhaseTechnicalValues& record : data->GetPhaseTable())
      largest = std::max(largest, record.maxAccelerationEnd.GetValue("81"));
    EXPECT_NEAR(largest, c.acceleration, 1e-9);
    double maximum = -1, rated = -1;
    ASSERT_TRUE(controller.GetRequiredValues(maximum, rated, data));
    EXPECT_NEAR(maximum, torquePerAcceleration * c.acceleration, 1e-6);
  }
  controller.SetControllers(nullptr, nullptr);
}

TEST_F(CLinearLoadControllerTest, AnEvaluatedProfileAndTheLibraryGiveTheDrivesThatCarryTheLoad) {
  CPhaseListTestController profile;
  InsertStoredCycle(profile);
  CLinearLoadBeltAndPulleyController controller;
  controller.SetControllers(&m_mechanics, &profile);

  ExpectPageValuesOfTheAxis(controller);

  CLibraryWorker worker;
  ASSERT_TRUE(worker.started);
  ASSERT_TRUE(CQNSStore::SetString("PROJECT.SETTINGS.USE_PREFERRED_TYPES", "false"));
  ReadInventedCombination(*controller.GetFilter(), "SMP080", "DQS010");
  ASSERT_FALSE(HasFatalFailure());
  controller.RunSearch();
  const CDrives& results = controller.GetResults();
  ASSERT_GT(results.GetRowCount(), 1) << "the simulated drive and the library's drives that carry 0.58 Nm";
  EXPECT_TRUE(results.GetDrive(0)->IsSimulated());
  EXPECT_EQ(results.Headers()[results.Headers().GetSize() - 1], "JExt/JM");
  for (int i = 1; i < results.GetRowCount(); ++i) {
    SCOPED_TRACE(i);
    const CDrive& drive = *results.GetDrive(i);
    EXPECT_EQ(drive.GetMotor(), "SMP080C-____-_");
    EXPECT_EQ(drive.GetRegulator().Find("DQS010"), 0);
    const double inertia = drive.GetAttribute("J").ToDouble();
    ASSERT_GT(inertia, 0);
    // The tolerance is a thousandth of the expected quotient, not a fixed amount, because the
    // ratio depends on the inertia that the library reports for the motor.
    EXPECT_NEAR(drive.GetAttribute("JExt/JM").ToDouble(), 0.00635 / inertia, 1e-3 * 0.00635 / inertia);
    EXPECT_GT(drive.GetWorkingPoints().GetRowCount(), 0) << "the library's working points";
  }
  // Counted now and kept in a variable, because the later search with the heavy mass fills the
  // reasons anew. That search is expected to reject exactly this number of drives.
  const int offered = controller.GetSearchReport().GetReasons().GetDriveCount();
  EXPECT_EQ(offered, results.GetRowCount() - 1) << "every combination carries the light axis";

  // The page's retest of a chosen drive: it still carries the axis as it is, and no longer once
  // the mass has changed.
  controller.SetSelectedDrive(results.GetDrive(1));
  EXPECT_TRUE(controller.RetestSelectedDrive());

  // Under an axis, the details assistant names the chosen drive for the project list: its
  // motor, controller and additional component, the filter's family and the drive's cooling.
  CAxisDesignController axis;
  controller.SetOwner(&axis);
  DriveTexts texts;
  ASSERT_TRUE(controller.GetDriveTexts(texts));
  EXPECT_NE(dynamic_cast<CServoRotativeDetailsAssistent*>(controller.GetDetailsAssistant()), nullptr);
  EXPECT_EQ(texts.motor, results.GetDrive(1)->GetMotorOrUIMotor());
  EXPECT_EQ(texts.controller, results.GetDrive(1)->GetRegulator());
  EXPECT_EQ(texts.additional, results.GetDrive(1)->GetAdditionalComponents());
  EXPECT_EQ(texts.series, controller.GetFilter()->GetDriveFamily());
  EXPECT_FALSE(texts.cooling.empty());
  // Its page's main data are the same texts below the title, one line each.
  DetailsLineList lines;
  ASSERT_TRUE(controller.GetDetailsAssistant()->FillLines(lines, kDetailsMainData));
  DetailsLineVector mainData;
  lines.ToVector(mainData);
  ASSERT_EQ(mainData.size(), 7u);
  EXPECT_EQ(mainData[0].first, "DID_MAIN_DRIVE_DATA_TITLE");
  EXPECT_EQ(mainData[1].first, "DID_DRIVE_SERIES");
  EXPECT_EQ(mainData[1].second.value, texts.series);
  EXPECT_EQ(mainData[2].first, "DID_MOTOR_TYPE");
  EXPECT_EQ(mainData[2].second.value, texts.motor);
  EXPECT_EQ(mainData[3].first, "DID_CONTROLLER_TYPE");
  EXPECT_EQ(mainData[3].second.value, texts.controller);
  EXPECT_EQ(mainData[4].first, "DID_ADDITIONAL_COMPONENTS");
  // Without the page's translation the additional component is the library's value.
  EXPECT_EQ(mainData[4].second.value, texts.additional);
  EXPECT_EQ(mainData[6].first, "DID_FREQUENCY");
  EXPECT_EQ(0, controller.GetDetailsAssistant()->GetExportKind());
  // The axis is declared after the controller and is therefore destroyed before it. Without this
  // call the controller would still point to an owner that no longer exists.
  controller.SetOwner(nullptr);

  // A hundred times the mass asks 56 Nm of acceleration torque, beyond the 25.6 Nm the library
  // gives the combination: every candidate fails on its peak torque.
  Set("MID_SHIFTED_MASS", 1000, "28");
  EXPECT_FALSE(controller.RetestSelectedDrive());
  controller.RunSearch();
  EXPECT_EQ(controller.GetResults().GetRowCount(), 1);
  EXPECT_EQ(controller.GetSearchReport().GetReasons().CountDrivesWithReason(3, 0x10), offered);
  controller.SetControllers(nullptr, nullptr);
}

// With preferred types on, the search over every motor of the family asks the library for the
// preferred motors it offers and nothing else; off, for every motor it offers (the library's
// database holds the one motor "SMP080C" of the family).
TEST_F(CLinearLoadControllerTest, PreferredTypesNarrowTheSearchToTheirMotors) {
  CPhaseListTestController profile;
  InsertStoredCycle(profile);
  CLinearLoadBeltAndPulleyController controller;
  controller.SetControllers(&m_mechanics, &profile);
  CLibraryWorker worker;
  ASSERT_TRUE(worker.started);
  ReadInventedCombination(*controller.GetFilter(), "_ALL_", "DQS010");
  SetPage(Page("FILTER_FIELDS"), "MOTORGROESSE", "_ALL_");
  ASSERT_FALSE(HasFatalFailure());
  // The filter has to read the fields again after the motor size on the page was set to "_ALL_";
  // until then it still holds what was read before.
  ASSERT_TRUE(controller.GetFilter()->ReadFields(Page("FILTER_FIELDS"), false));
  const struct {
    const char* use;
    std::vector<std::string> preferred;
    std::vector<std::string> asked;
    std::set<std::string> found;
  } cases[] = {
      {"true", {"SMP080C-____-_"}, {"_ALL_", "SMP080C-____-_"}, {"SMP080C-____-_"}},
      {"true", {"SMP999X-____-_"}, {"_ALL_"}, {}},
      {"false", {"SMP999X-____-_"}, {"_ALL_", "SMP080C-____-_"}, {"SMP080C-____-_"}},
  };
  for (const auto& row : cases) {
    SCOPED_TRACE(std::string(row.use) + " " + row.preferred[0]);
    ASSERT_TRUE(CQNSStore::SetString("PROJECT.SETTINGS.USE_PREFERRED_TYPES", row.use));
    m_preferred.motors = row.preferred;
    // Builds the list of motors to ask for from the setting and the preferred motors, so both must
    // be in place before it, and the search must come after it. In the second case the preferred
    // motor is not offered, the list keeps just "_ALL_", and the search must find nothing instead
    // of falling back to the whole family.
    controller.GetFilter()->FillMotorTypeCombo(Page("SEARCH_FILTER"));
    const CLunexStringList& asked = controller.GetFilter()->GetMotorTypeList();
    EXPECT_EQ(row.asked, std::vector<std::string>(asked.begin(), asked.end()));
    controller.RunSearch();
    const CDrives& results = controller.GetResults();
    std::set<std::string> found;
    // Starts at 1 to leave out the simulated drive, which is present even when nothing was found.
    // The set merges several rows of the same motor with different controllers or components into
    // one name.
    for (int i = 1; i < results.GetRowCount(); ++i) found.insert(results.GetDrive(i)->GetMotor());
    EXPECT_EQ(row.found, found);
  }
  controller.SetControllers(nullptr, nullptr);
}

TEST(LinearLoadMechanismControllersTest,
     TheRegistryCreatesTheTenConcreteControllersWithTheirMechanismsHelpers) {
  // Registration is an explicit step and has to come before the lookups. Five mechanisms with two
  // applications each give the ten names, put together in the loop as, for example,
  // "CFlyingCutOffRollFeedController".
  RegisterLinearLoadControllers();
  const ControllerRegistry& registry = GetMotorSelectionControllerRegistry();
  const struct {
    const char* mechanism;
    bool (*helperFits)(ALinearLoadCalculationHelper*);
  } mechanisms[] = {
      {"BeltAndPulley",
       [](ALinearLoadCalculationHelper* h) {
         return dynamic_cast<CLinearLoadBeltAndPulleyCalculationHelper*>(h) != nullptr;
       }},
      {"RackAndPinion",
       [](ALinearLoadCalculationHelper* h) {
         return dynamic_cast<CLinearLoadRackAndPinionCalculationHelper*>(h) != nullptr;
       }},
      {"RollFeed",
       [](ALinearLoadCalculationHelper* h) {
         return dynamic_cast<CLinearLoadRollFeedCalculationHelper*>(h) != nullptr;
       }},
      {"RotatingNut",
       [](ALinearLoadCalculationHelper* h) {
         return dynamic_cast<CLinearLoadRotatingNutCalculationHelper*>(h) != nullptr;
       }},
      {"RotatingSpindle",
       [](ALinearLoadCalculationHelper* h) {
         return dynamic_cast<CLinearLoadRotatingSpindleCalculationHelper*>(h) != nullptr;
       }},
  };
  for (const auto& m : mechanisms) {
    // The intermediate class of a mechanism must not be creatable by name; the same is checked for
    // the common base CLinearLoadController at the end.
    EXPECT_EQ(registry.count(std::string("CIntermediate") + m.mechanism + "Controller"), 0u);
    for (const char* application : {"CLinearLoad", "CFlyingCutOff"}) {
      const std::string name = std::string(application) + m.mechanism + "Controller";
      SCOPED_TRACE(name);
      const auto found = registry.find(name);
      ASSERT_NE(found, registry.end());
      std::unique_ptr<CObject> object = found->second->create();
      auto* controller = dynamic_cast<CLinearLoadController*>(object.get());
      ASSERT_NE(controller, nullptr) << "the real class, not a stand-in";
      EXPECT_EQ(name, controller->GetRuntimeClass()->name);
      EXPECT_TRUE(m.helperFits(controller->GetCalculationHelper()));
      // The helper points back to the controller whose inputs it works with. For a clone this link
      // is the critical part: a helper taken over from the original would go on pointing to the
      // original and would dangle once that was deleted.
      EXPECT_EQ(controller->GetCalculationHelper()->GetController(), controller);
      // A copy makes its own helper.
      std::unique_ptr<CBaseController> copy(controller->Clone());
      auto* copied = dynamic_cast<CLinearLoadController*>(copy.get());
      ASSERT_NE(copied, nullptr);
      EXPECT_EQ(name, copied->GetRuntimeClass()->name);
      EXPECT_EQ(copied->GetCalculationHelper()->GetController(), copied);
    }
  }
  EXPECT_EQ(registry.count("CLinearLoadController"), 0u);
  EXPECT_EQ(CLinearLoadRotatingNutController::GetRegistryName(), "CLinearLoadRotatingNutController");
}

}  // namespace
