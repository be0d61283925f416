// CServoRotativeDetailsAssistentTest.cpp - the rotary servo drive's page lines, report blocks and
// diagram curves from a drive, a filter and linear-load search data with the drive's cache; the
// legend reaches the installed presentation as the rotary details legend.
#include "motor-search/types/servo-rotative/CServoRotativeDetailsAssistent.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "motion/chart/IChartCanvas.h"
#include "motor-search/linear-load/CLinearLoadTechnicalSearchData.h"
#include "motor-search/linear-load/CLinearLoadTechnicalSearchDataCache.h"
#include "motor-search/tests/DetailsTestSupport.h"
#include "motor-search/types/servo-rotative/CServoRotativeFilter.h"
#include "selection-client/data/CDrive.h"
#include "selection-client/motor-selection/DetailsLine.h"
#include "selection-client/motor-selection/IDetailsPresentation.h"

namespace {

// Records which legend it is asked to draw; every other answer fails.
class CLegendRecordingPresentation : public IDetailsPresentation {
public:
  bool DrawDiagram(CDetailsAssistent&, const std::string&, bool) override { return false; }
  // Stores the requested legend and draws one rectangle, so a test can check both which legend was
  // asked for and that the caller's own canvas was handed on.
  void DrawCurveLegend(EDetailsLegend legend, IChartCanvas& canvas, const ChartRect& rect) override {
    drawn = legend;
    canvas.Rectangle(rect);
  }
  bool WriteCharacteristicLinesCsv(const CDrive&, const std::string&) override { return false; }
  bool ExportWorkbook(CDetailsAssistent&, const std::string&) override { return false; }
  bool HasWorkbookExporter(CDetailsAssistent&) override { return false; }
  bool IsDetailedPrintoutAllowed() const override { return false; }
  CLunexString GetExportFileName(CDetailsAssistent&, const CLunexString&) override { return {}; }
  // Empty until DrawCurveLegend runs, which keeps "no legend requested" apart from a request for a
  // particular one.
  std::optional<EDetailsLegend> drawn;
};

// Installs the presentation for one test and restores the one before.
class CScopedPresentation {
public:
  // m_previous is filled in the initializer list, before the body installs the new pointer; the
  // other way round the destructor would reinstall the new one. The presentation is not owned and
  // has to outlive this object.
  explicit CScopedPresentation(IDetailsPresentation* presentation) : m_previous(GetDetailsPresentation()) {
    SetDetailsPresentation(presentation);
  }
  // Runs as well when an ASSERT leaves the test early, so a presentation on the test's stack does
  // not stay installed after it is gone.
  ~CScopedPresentation() { SetDetailsPresentation(m_previous); }
  // A copy would restore the previous presentation a second time, possibly over one installed in
  // between.
  CScopedPresentation(const CScopedPresentation&) = delete;
  CScopedPresentation& operator=(const CScopedPresentation&) = delete;

private:
  IDetailsPresentation* m_previous;
};

TEST(CServoRotativeDetailsAssistentTest, TheLegendIsTheRotaryDetailsLegendOfTheInstalledPresentation) {
  CServoRotativeDetailsAssistent assistant;
  const ChartRect rect{0, 0, 120, 200};
  {
    // With no presentation installed, nothing may reach the canvas. The inner block ends this
    // scope before the next one starts, so each destructor restores what its own constructor
    // found.
    CScopedPresentation none(nullptr);
    CRecordingChartCanvas canvas(rect);
    assistant.DrawCurveLegend(canvas, rect);
    EXPECT_TRUE(canvas.GetCalls().empty());
  }
  CLegendRecordingPresentation presentation;
  // Declared after the presentation, therefore destroyed first: the pointer is uninstalled while
  // its object still exists.
  CScopedPresentation installed(&presentation);
  CRecordingChartCanvas canvas(rect);
  assistant.DrawCurveLegend(canvas, rect);
  // Has to be an ASSERT, because reading an empty optional in the next check would be undefined
  // behaviour.
  ASSERT_TRUE(presentation.drawn.has_value());
  EXPECT_EQ(*presentation.drawn, EDetailsLegend::Rotative);
  // The rectangle is drawn by the recording presentation, so finding exactly one here means that
  // the assistant passed this canvas through and drew no rectangle of its own.
  EXPECT_EQ(canvas.GetCalls("Rectangle").size(), 1u);
}

// ---- Lines, blocks and curves ----

class CServoRotativeDetailsTest : public CDetailsTest {
protected:
  void SetUp() override {
    CDetailsTest::SetUp();
    // A fatal assertion in the base SetUp returns from that function alone; this check stops here
    // too, before the assistant is built on half-prepared data.
    ASSERT_FALSE(HasFatalFailure());
    FillServoDrive(m_drive);
    ReadServoFilter(m_filter);
    // The inertia that gives the ratio 2 when no cache supplies one; the average speed below
    // becomes the x value of the effective point.
    m_data.GetJMax().SetValue(0.004);
    m_data.GetNAvg().SetValue(1200);
    m_data.GetNMax().SetValue(2500);
    // True selects the full motion profile. Tests clear it for a quick profile, which has fewer
    // lines and no working points.
    m_data.MotionProfileFlag() = true;
    // The assistant works on the fixture's own objects, so a cache added or a flag cleared later
    // counts in the next call without another Init.
    m_assistant.Init(&m_drive, nullptr, &m_filter, &m_data);
  }
  // A cache under the drive's key with MEff 4, MMax 9, MaxMW 1.5 and the ratio 2.
  CLinearLoadTechnicalSearchDataCache& AddCache() {
    // Handed to m_data as a raw pointer and not deleted here. The returned reference is the
    // registered object itself, so a test can still change its values afterwards.
    auto* cache = new CLinearLoadTechnicalSearchDataCache();
    cache->mEff.SetValue(4);
    cache->mMax.SetValue(9);
    cache->maxMW.SetValue(1.5);
    cache->maxInertiaFactor.SetValue(2);
    m_data.AddCache("J-KEY", cache);
    return *cache;
  }
  // Takes a member pointer so that the methods with this signature share one helper;
  // AddWorkingPointLines has an extra argument and needs its own.
  std::vector<DetailsLine> Lines(void (CServoRotativeDetailsAssistent::*add)(DetailsLineList&)) {
    DetailsLineList list;
    (m_assistant.*add)(list);
    return LinesOf(list);
  }
  std::vector<DetailsLine> WorkingPointLines(bool detailed) {
    DetailsLineList list;
    m_assistant.AddWorkingPointLines(list, detailed);
    return LinesOf(list);
  }

  CDrive m_drive;
  CServoRotativeFilter m_filter;
  CLinearLoadTechnicalSearchData m_data;
  // Declared last and so destroyed first, while the drive, filter and data it was given still
  // exist.
  CServoRotativeDetailsAssistent m_assistant;
};

TEST_F(CServoRotativeDetailsTest, MainDataAreSevenLinesFromTheTitleToTheFrequency) {
  const std::vector<DetailsLine> lines = Lines(&CServoRotativeDetailsAssistent::AddMainDataLines);
  // The checks below index up to lines[6], so a shorter list has to end the test here.
  ASSERT_EQ(lines.size(), 7u);
  EXPECT_EQ(lines[0].style, 6);
  EXPECT_EQ(lines[0].id, "DID_MAIN_DRIVE_DATA_TITLE");
  EXPECT_EQ(lines[0].text, "Selected drive rotary");
  const std::vector<std::vector<std::string>> expected = {
      {"DID_DRIVE_SERIES", "Drive series", "DF1", ""},
      {"DID_MOTOR_TYPE", "Motor type", "SMP080C", ""},
      {"DID_CONTROLLER_TYPE", "Controller type", "RG1", ""},
      {"DID_ADDITIONAL_COMPONENTS", "Additional components", "ZK", ""},
      {"DID_MAIN_VOLTAGE", "Main voltage", "400", ""},
      {"DID_FREQUENCY", "PWM frequency", "4", "kHz"},
  };
  for (size_t i = 0; i < expected.size(); ++i) {
    // lines[0] is the title, which shifts the rows by one: expected[0], the drive series, is
    // compared with lines[1].
    EXPECT_EQ(Row(lines[i + 1]), expected[i]) << i;
    // The four text rows, i from 0 to 3, have style 1; voltage and frequency have style 4.
    EXPECT_EQ(lines[i + 1].style, i < 4 ? 1 : 4) << i;
  }
  // Without a filter nothing.
  m_assistant.Reinit(&m_drive, nullptr, &m_data);
  EXPECT_TRUE(Lines(&CServoRotativeDetailsAssistent::AddMainDataLines).empty());
}

TEST_F(CServoRotativeDetailsTest, MotorDataFallBackToTheSecondNamesAndTheFilterAccelerationTime) {
  std::vector<DetailsLine> lines = Lines(&CServoRotativeDetailsAssistent::AddMotorDataLines);
  ASSERT_EQ(lines.size(), 13u);
  EXPECT_EQ(Row(lines[0]), (std::vector<std::string>{"DID_NMAX", "nmax", "6000", "1/min"}));
  EXPECT_EQ(Row(lines[1]), (std::vector<std::string>{"DID_MDN", "MdN", "3", "Nm"}));
  EXPECT_EQ(Row(lines[3]), (std::vector<std::string>{"DID_MKB", "MKB", "7", "Nm"}));
  EXPECT_EQ(Row(lines[5]), (std::vector<std::string>{"DID_T_MMAX", "t M max", "0.2", "s"}));
  EXPECT_EQ(Row(lines[7]), (std::vector<std::string>{"DID_COOLING", "Cooling", "natural air", ""}));
  EXPECT_EQ(Row(lines[9]), (std::vector<std::string>{"DID_OVERTEMPERATURE", "Overtemperature", "60 K", ""}));
  // No brake selected and no brake option: both 0.
  EXPECT_EQ(Row(lines[10]), (std::vector<std::string>{"DID_BRAKE_INERTIA", "JBrake", "0", "kgm2"}));
  EXPECT_EQ(Row(lines[11]), (std::vector<std::string>{"DID_BRAKE_TORQUE", "MBr", "0.00", "Nm"}));
  EXPECT_EQ(lines[12].id, "0EMPTY_LINE");

  // Sets just nmax, Md and Mkb plus a selected brake, with no acceleration time, so 4500, 2.5 and
  // 6 must come from these names and the time must come from the filter.
  CDrive other;
  other.SetString("nmax", "4500");
  other.SetString("Md", "2.5");
  other.SetString("Mkb", "6");
  other.GetBrakeValues().selected = true;
  other.GetBrakeValues().inertia = 0.0002;
  other.GetBrakeValues().torque = 4.5;
  // Points the fixture's assistant at a local drive; the last Reinit of this test replaces it with
  // null before the local is destroyed.
  m_assistant.Reinit(&other, &m_filter, &m_data);
  lines = Lines(&CServoRotativeDetailsAssistent::AddMotorDataLines);
  ASSERT_EQ(lines.size(), 13u);
  EXPECT_EQ(lines[0].value, "4500");
  EXPECT_EQ(lines[1].value, "2.5");
  EXPECT_EQ(lines[3].value, "6");
  EXPECT_EQ(lines[5].value, "400");  // the filter's acceleration time
  // The inertia keeps its digits while the torque is fixed to two decimals, so 4.5 reads 4.50. Two
  // decimals here would turn 0.0002 into 0.00.
  EXPECT_EQ(lines[10].value, "0.0002");
  EXPECT_EQ(lines[11].value, "4.50");
  // Without a drive only the spacer.
  m_assistant.Reinit(nullptr, &m_filter, &m_data);
  lines = Lines(&CServoRotativeDetailsAssistent::AddMotorDataLines);
  ASSERT_EQ(lines.size(), 1u);
  EXPECT_EQ(lines[0].id, "0EMPTY_LINE");
}

TEST_F(CServoRotativeDetailsTest, CalculatedValuesNeedACacheForTheTorquesAndTheRatioFallsBackToJ) {
  std::vector<DetailsLine> lines = WorkingPointLines(true);
  std::vector<std::string> ids;
  for (const DetailsLine& line : lines) ids.push_back(line.id.c_str());
  // Ten entries with the title and without a cache. Comparing the whole list also fixes the order,
  // which the index checks below depend on.
  EXPECT_EQ(ids, (std::vector<std::string>{"DID_CALCULATED_VALUES_TITLE", "DID_AF_MCONT", "DID_AF_MMAX",
                                           "DID_MASS_MMAX", "DID_JLOAD", "DID_RATIO_JLOAD_JMOTOR",
                                           "DID_MAXIMUM_SPEED_VMAX", "DID_MAXIMUM_SPEED_NMAX", "DID_AMAX",
                                           "DID_NAVG"}));
  // JLoad 0.004 / J 0.002 without cache.
  EXPECT_EQ(Row(lines[5]),
            (std::vector<std::string>{"DID_RATIO_JLOAD_JMOTOR", "Ratio of inertias", "2", "Range [0...10]"}));
  // Replaces the helper's 2 by 3, because 2 is also what the fallback gives; a different number is
  // needed to show that the cache has priority.
  AddCache().maxInertiaFactor.SetValue(3);
  // A required holding brake changes the label of the ratio line from "Ratio of inertias" to
  // "Ratio with brake".
  m_filter.GetHoldingBrakeOption().Set(CHoldingBrakeOption::kAtLeast, 1.0);
  lines = WorkingPointLines(true);
  ASSERT_EQ(lines.size(), 19u);
  EXPECT_EQ(Row(lines[5]),
            (std::vector<std::string>{"DID_RATIO_JLOAD_JMOTOR", "Ratio with brake", "3", "Range [0...10]"}));
  // Index 10 directly follows the ten lines that are there without a cache.
  EXPECT_EQ(Row(lines[10]), (std::vector<std::string>{"DID_MEFF", "Meff", "4.00", "Nm"}));
  EXPECT_EQ(lines[13].id, "DID_DETAILED_TORQUE_VALUES_TITLE");
  EXPECT_EQ(lines[18].id, "DID_MAXIMUM_MFORCE");
  // The detail makes a difference of seven lines, 19 against 12; indexes 13 to 18 account for six
  // of them.
  EXPECT_EQ(WorkingPointLines(false).size(), 12u);
  // A quick profile: navg, Meff, JLoad and the ratio.
  m_data.MotionProfileFlag() = false;
  lines = WorkingPointLines(true);
  // The list shrinks from 19 to 7 although detail is requested and the cache is still present.
  ASSERT_EQ(lines.size(), 7u);
  EXPECT_EQ(lines[3].id, "DID_NAVG");
  EXPECT_EQ(lines[6].id, "DID_RATIO_JLOAD_JMOTOR");
}

TEST_F(CServoRotativeDetailsTest, ReportBlocks) {
  DetailsRows rows;
  // The result tells whether the block name is known, not whether there are values: "Detailed
  // Values" without a cache still returns true, an unknown name returns false.
  ASSERT_TRUE(m_assistant.WriteBlock(rows, "Selected Drive"));
  ASSERT_EQ(rows.size(), 9u);
  EXPECT_EQ(Cells(rows[0]), (std::vector<std::string>{"Drive series", "DF1", "Motor type", "SMP080C"}));
  EXPECT_EQ(Cells(rows[3]),
            (std::vector<std::string>{"PWM frequency", "4 kHz", "Cooling", "COOLING_1_NAME"}));
  EXPECT_EQ(Cells(rows[8]), (std::vector<std::string>{"SB", "12 A", "", ""}));

  rows.clear();
  ASSERT_TRUE(m_assistant.WriteBlock(rows, "Detailed Values"));
  EXPECT_EQ(rows, (DetailsRows{{"no details"}}));

  rows.clear();
  ASSERT_TRUE(m_assistant.WriteBlock(rows, "Computed Drive Data"));
  ASSERT_EQ(rows.size(), 6u);
  EXPECT_EQ(Cells(rows[0])[0], "Use Mcont");
  // A row holds two label and value pairs. Without a cache the right pair stays blank, so the row
  // keeps its four cells; with one it shows Meff.
  EXPECT_EQ(Cells(rows[3]), (std::vector<std::string>{"Ratio of inertias", "2", "", ""}));
  AddCache();
  rows.clear();
  ASSERT_TRUE(m_assistant.WriteBlock(rows, "Computed Drive Data"));
  EXPECT_EQ(Cells(rows[3]), (std::vector<std::string>{"Ratio of inertias", "2", "Meff", "4.00 Nm"}));
  EXPECT_EQ(Cells(rows[4])[3], "9.00 Nm");
  rows.clear();
  ASSERT_TRUE(m_assistant.WriteBlock(rows, "Detailed Values"));
  EXPECT_EQ(rows.size(), 3u);
  EXPECT_FALSE(m_assistant.WriteBlock(rows, "Something else"));

  // The test owns this drive and deletes it at the end.
  CDrive* simulated = CDrive::CreateSimulatedDrive();
  m_assistant.Reinit(simulated, &m_filter, &m_data);
  rows.clear();
  ASSERT_TRUE(m_assistant.WriteBlock(rows, "Selected Drive"));
  // A simulated drive reduces the block from nine rows to one.
  EXPECT_EQ(rows.size(), 1u);
  // Takes the pointer away from the assistant before the drive is deleted, so that it is not left
  // with a dangling one.
  m_assistant.Reinit(nullptr, nullptr, nullptr);
  delete simulated;
}

TEST_F(CServoRotativeDetailsTest, WorkingPointsPerPhaseAndTheEffectivePointNeedTheCache) {
  // Starts with a leftover point, so the empty check proves that a failed call clears the list.
  CDetailsAssistent::CurvePointList points{{1, 1}};
  EXPECT_FALSE(m_assistant.GetWorkingPoints(points, false));
  EXPECT_TRUE(points.empty());
  EXPECT_FALSE(m_assistant.GetEffectivePoint(points, false));

  CLinearLoadTechnicalSearchDataCache& cache = AddCache();
  CLinearLoadTechnicalSearchDataPhaseData linear;
  linear.beginSpeed.SetValue(0);
  linear.endSpeed.SetValue(1000);
  m_data.AddPhase(linear);
  CLinearLoadTechnicalSearchDataPhaseData higher;
  higher.higherOrderLaw = true;
  higher.beginSpeed.SetValue(1000);
  higher.speedForTMax.SetValue(500);
  higher.endSpeed.SetValue(0);
  m_data.AddPhase(higher);
  m_data.AddPhase(linear);  // no cache record: left out
  // Cache records pair with the data's phases by position: the first belongs to the linear phase,
  // the second to the higher-order one.
  auto& first = cache.AddPhase();
  first.mResultMaxBegin.SetValue(6);
  first.mResultMaxEnd.SetValue(5);
  auto& second = cache.AddPhase();
  second.mResultMaxAccEnd.SetValue(8);
  second.mResultPointBegin.SetValue(2);
  second.mResultPointEnd.SetValue(3);
  // A decoy: a higher-order phase must not use this field, so 99 may not appear among the points.
  second.mResultMaxBegin.SetValue(99);

  ASSERT_TRUE(m_assistant.GetWorkingPoints(points, false));
  // The linear phase gives begin and end, (0, 6) and (1000, 5). The higher-order phase gives three
  // points: 8 at its speedForTMax of 500, then 2 at its begin speed and 3 at its end speed.
  EXPECT_EQ(Points(points),
            (std::vector<std::pair<double, double>>{{0, 6}, {1000, 5}, {500, 8}, {1000, 2}, {0, 3}}));
  ASSERT_TRUE(m_assistant.GetEffectivePoint(points, false));
  EXPECT_EQ(Points(points), (std::vector<std::pair<double, double>>{{1200, 4}}));

  // 10 Nm at 1000 1/min.
  cache.mEff.SetValue(10);
  m_data.GetNAvg().SetValue(1000);
  ASSERT_TRUE(m_assistant.GetEffectivePoint(points, true));
  ASSERT_EQ(points.size(), 1u);
  // With true the y value is power in kW: 10 * 2 * pi * 1000 / 60 is about 1047.2 W, or 1.0472 kW.
  // The tolerance leaves room for just a few rounding steps of a double.
  EXPECT_NEAR(points[0].y, 1.047197551196598, 1e-15);
  // A quick profile keeps no load points.
  m_data.MotionProfileFlag() = false;
  EXPECT_FALSE(m_assistant.GetWorkingPoints(points, false));
}

TEST_F(CServoRotativeDetailsTest, ReducedCurvesOnlyWhenTheReducedValueExceedsTheStandstillValue) {
  // The standstill value is 5 in each case. 7 lies above it, 5 equals it and 4 lies below, so the
  // comparison is strict; a text that is not a number does not suppress the curve.
  const struct {
    const char* mkb;
    bool given;
  } cases[] = {{"7", true}, {"5", false}, {"4", false}, {"none", true}};
  for (const auto& c : cases) {
    CDrive drive;
    drive.SetString("n0", "3000");
    drive.SetString("Mkb0", "5");
    drive.SetString("MKB", c.mkb);
    m_assistant.Reinit(&drive, &m_filter, &m_data);
    CDetailsAssistent::CurvePointList points;
    EXPECT_EQ(m_assistant.GetReducedKBCurve(points, false), c.given) << c.mkb;
    // There is no reduced curve for power. The same list is passed again and still holds the first
    // call's points below, so this refusal must leave it untouched, unlike GetWorkingPoints, which
    // clears it.
    EXPECT_FALSE(m_assistant.GetReducedKBCurve(points, true)) << c.mkb;
    if (std::string(c.mkb) == "7") {
      // Level at 5 up to n0, then a vertical step to 7 at the same speed, hence two points with x
      // 3000.
      EXPECT_EQ(Points(points), (std::vector<std::pair<double, double>>{{0, 5}, {3000, 5}, {3000, 7}}));
    }
  }
  // The continuous one reads Md0 and M0 (else Md).
  m_assistant.Reinit(&m_drive, &m_filter, &m_data);
  CDetailsAssistent::CurvePointList points;
  ASSERT_TRUE(m_assistant.GetReducedContCurve(points, false));
  // The same shape with the fixture's drive: level at 2 up to 3000, then the step to 3.
  EXPECT_EQ(Points(points), (std::vector<std::pair<double, double>>{{0, 2}, {3000, 2}, {3000, 3}}));
}

}  // namespace
