// CLL16PlotPainterTest.cpp - the report charts laid out for a rectangle and painted on a
// recording canvas.
#include "results/report/CLL16PlotPainter.h"

#include <FreeImage.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <memory>
#include <set>
#include <sstream>
#include <string>

#include "foundation/files/CPathFinder.h"
#include "foundation/text/CLunexStringList.h"
#include "mechanics/axis/CAxisDesignController.h"
#include "mechanics/axis/ControllerRegistries.h"
#include "mechanics/axis/IApplicationShell.h"
#include "mechanics/controllers/CRotaryDriveController.h"
#include "mechanics/rotaryknife/CRotaryKnifeController.h"
#include "mechanics/tests/MechanicsTestSupport.h"
#include "motion/chart/CCairoChartCanvas.h"
#include "motion/chart/CHistogramBars.h"
#include "motion/chart/CPointHost.h"
#include "motion/chart/IProfileDiagramSource.h"
#include "motion/chart/OnTimeChart.h"
#include "motion/controller/StandInRotaryKnifeControllers.h"
#include "motion/tests/KnifeMaterialSpeedDouble.h"
#include "motion/tests/MotionTestSupport.h"
#include "motion/tests/POTTestSupport.h"
#include "platform/tests/support/TempFolder.h"
#include "results/legends/DiagramLegends.h"
#include "selection-client/data/CDrive.h"
#include "selection-client/motor-selection/CDetailsAssistent.h"

namespace {

// A printer canvas: another mapping mode, a font of its own and a record of the alignments.
class CPrinterRecordingCanvas : public CRecordingChartCanvas {
public:
  // The clip box goes to the recording base class. The mapping mode is chosen by the test, because
  // the painter's text drawing depends on it.
  explicit CPrinterRecordingCanvas(const ChartRect& clipBox, int mappingMode)
      : CRecordingChartCanvas(clipBox), m_mappingMode(mappingMode) {}
  int GetMappingMode() const override { return m_mappingMode; }
  // Returns the alignment that was set before, so that a caller can put it back, and notes each
  // value so that a test sees both the change and the restoring.
  int SetTextAlign(int align) override {
    const int previous = m_align;
    m_align = align;
    m_alignments.push_back(align);
    return previous;
  }
  // A fixed height that differs from nothing else in the tests by accident: when 17 turns up in
  // the chart settings, it was read from this canvas.
  int GetFontHeight() const override { return 17; }

  // The alignment before any call. A drawing that sets 0 and restores the old value therefore
  // leaves {0, 24} in the record and 24 here.
  int m_align = 24;
  std::vector<int> m_alignments;

private:
  int m_mappingMode;
};

// Tick lengths and marker sizes in these tests are worked out from this height of 400 and width of
// 500, so another size changes the expected numbers.
const ChartRect kReportRect{0, 0, 500, 400};

// A family's assistant without a drive: its axis texts, reduced curves and points as given.
class CReportTestAssistent : public CDetailsAssistent {
public:
  // The titles are fixed texts, so finding them on axis 1 and axis 2 proves that the painter asked
  // the assistant for them. The flag is ignored, here as in the methods below.
  void GetAxisLabels(CLunexString& xLabel, CLunexString& yLabel, bool) override {
    xLabel = "Speed [1/min]";
    yLabel = "Torque [Nm]";
  }
  bool GetReducedKBCurve(CurvePointList& points, bool) override { return Give(reducedShortTime, points); }
  bool GetReducedContCurve(CurvePointList& points, bool) override { return Give(reducedContinuous, points); }
  bool GetWorkingPoints(CurvePointList& points, bool) override { return Give(workingPoints, points); }
  bool GetEffectivePoint(CurvePointList& points, bool) override { return Give(effectivePoint, points); }

  // A test fills the lists it needs. One left empty stands for a curve that the family does not
  // have.
  CurvePointList reducedShortTime, reducedContinuous, workingPoints, effectivePoint;

private:
  // Copies the list and answers false when it is empty, which is how the painter learns that there
  // is no such curve or point to draw.
  static bool Give(const CurvePointList& source, CurvePointList& points) {
    points = source;
    return !points.empty();
  }
};

TEST(CLL16PlotPainterTest, CharacteristicLinesWithMarkersForTheRectangle) {
  CReportTestAssistent assistant;
  assistant.reducedShortTime = {{0, 10}, {3000, 6}};
  assistant.workingPoints = {{1000, 4}, {2000, 5}};
  assistant.effectivePoint = {{1500, 4.5}};
  CLL16PlotPainter painter;
  CPrinterRecordingCanvas canvas(kReportRect, kChartTextMappingMode);
  painter.DrawCharacteristicLines(kReportRect, canvas, &assistant);

  // The empty reduced continuous curve is left out.
  std::vector<std::string> keys;
  // The comparison fixes the set of curves and also the order in which GetCurves() yields them,
  // which is ascending by key: the digit comes before the letters.
  for (const auto& [key, curve] : painter.GetCurves()) keys.push_back(key);
  EXPECT_EQ(keys,
            (std::vector<std::string>{"3_CURVE_REDUCED_KB", "SET_EFFECTIVE_POINT", "SET_WORKING_POINTS"}));
  // Markers 400 * 6 / 200 and, for the effective point, 400 * 10 / 200.
  EXPECT_EQ(painter.GetCurves().at("SET_WORKING_POINTS")->m_style.width, 12);
  EXPECT_EQ(painter.GetCurves().at("SET_EFFECTIVE_POINT")->m_style.width, 20);
  // Only the point markers grow with the rectangle; the line of a curve stays one wide.
  EXPECT_EQ(painter.GetCurves().at("3_CURVE_REDUCED_KB")->m_style.width, 1);
  EXPECT_EQ(painter.Axis(1).title, "Speed [1/min]");
  EXPECT_EQ(painter.Axis(2).title, "Torque [Nm]");
  EXPECT_EQ(painter.Settings().bottomMargin, 4);
  // The tick is 400 * 2 / 150 = 5 after the integer division, as in ApplyDiagramSettings, and not
  // the 8 that PrepareChart gives for the same rectangle.
  EXPECT_EQ(painter.Settings().xTickLength, 5);
  EXPECT_FALSE(canvas.GetCalls().empty());

  CPrinterRecordingCanvas untouched(kReportRect, kChartTextMappingMode);
  CLL16PlotPainter none;
  // The method returns nothing, so the empty record of a fresh canvas is what shows that a null
  // assistant is accepted and paints nothing.
  none.DrawCharacteristicLines(kReportRect, untouched, nullptr);
  EXPECT_TRUE(untouched.GetCalls().empty());
}

TEST(CLL16PlotPainterTest, PrepareChartLaysTheChartOutForTheRectangle) {
  CLL16PlotPainter painter;
  // PrepareChart is tested here on its own, after an explicit Setup(). The other tests call
  // ApplyDiagramSettings or a drawing method on a fresh painter without this step.
  painter.Setup();
  CPrinterRecordingCanvas canvas(kReportRect, kChartTextMappingMode);
  painter.PrepareChart(kReportRect, canvas);
  const PlotChartSettings& settings = painter.Settings();
  // 400 * 2 / 100 and 500 * 2 / 250.
  EXPECT_EQ(settings.xTickLength, 8);
  EXPECT_EQ(settings.yTickLength, 4);
  // This is the lighter grid colour; ApplyDiagramSettings darkens it to 0xAAAAAA and uses 0xDCDCDC
  // for the bands.
  EXPECT_EQ(settings.gridColor, 0xDCDCDCu);
  EXPECT_TRUE(settings.gridEnabled);
  // False puts the grid under the curves, an order that the last test of this file follows in the
  // recorded calls.
  EXPECT_FALSE(settings.gridAfterCurves);
  EXPECT_EQ(settings.backgroundColor, 0xFFFFFFu);
  EXPECT_TRUE(settings.backgroundColorSet);
  // The font height comes from the canvas, whose GetFontHeight() answers 17.
  EXPECT_EQ(settings.fontHeight, 17);
  // The axes are numbered by single bits: 1 is the horizontal one, and 2, 4 and 8 carry values, as
  // the distance, speed and acceleration titles show in the controller profile test.
  for (const int axis : {1, 2, 4, 8}) {
    SCOPED_TRACE(axis);
    EXPECT_EQ(painter.Axis(axis).labelFormat, "%#.2f");
  }
  EXPECT_EQ(painter.Axis(1).tickCount, 11);
  EXPECT_EQ(painter.Axis(2).tickCount, 11);
  EXPECT_EQ(painter.Axis(1).titleAlignment, "CENTER");
  EXPECT_EQ(painter.Axis(2).titleAlignment, "TOP");
  // A vertical title is the default of the printed chart. The on-time bars turn it off for their
  // own value axis.
  EXPECT_TRUE(painter.Axis(2).titleVertical);
  EXPECT_EQ(painter.GetShadeColor(), 0xDCDCDCu);
}

// The x tick is 800 / 150 = 5.33, cut to 5 by the integer division, so a rounding up or a change
// to floating point would show here. The y tick comes from the width, not the height.
TEST(CLL16PlotPainterTest, DiagramSettingsTakeTheDiagramTicks) {
  CLL16PlotPainter painter;
  CPrinterRecordingCanvas canvas(kReportRect, kChartTextMappingMode);
  painter.ApplyDiagramSettings(kReportRect, canvas);
  // 400 * 2 / 150 and 500 * 2 / 250.
  EXPECT_EQ(painter.Settings().xTickLength, 5);
  EXPECT_EQ(painter.Settings().yTickLength, 4);
  EXPECT_TRUE(painter.Settings().horizontalBands);
  EXPECT_FALSE(painter.Settings().verticalBands);
  EXPECT_EQ(painter.Settings().bandColor, 0xDCDCDCu);
  // 0xDC - 0x32 in every channel.
  EXPECT_EQ(painter.Settings().gridColor, 0xAAAAAAu);
}

TEST(CLL16PlotPainterTest, CpmDiagramRangesFromItsPoints) {
  CLL16PlotPainter painter;
  CPrinterRecordingCanvas canvas(kReportRect, kChartTextMappingMode);
  // Two points with x from 100 to 300 get a margin of 50 on either side, which makes the range 50
  // to 350. The y range starts at 0 and ends at 60, one and a half times the largest value of 40.
  painter.DrawCpmDiagram(kReportRect, canvas, {{100, 40}, {300, 20}});
  ASSERT_EQ(painter.GetCurves().size(), 1u);
  const ABaseCurve* curve = painter.GetCurves().at("CURVE_CPM");
  const QNCurveStyle green{0x00FF00, 0x00FF00, 0, 1};
  EXPECT_EQ(curve->m_style, green);
  EXPECT_EQ(painter.Axis(1).userMin, 50);
  EXPECT_EQ(painter.Axis(1).userMax, 350);
  EXPECT_EQ(painter.Axis(2).userMin, 0);
  EXPECT_EQ(painter.Axis(2).userMax, 60);
  // The value axis has a format of its own here, where PrepareChart gives "%#.2f" to all four
  // axes.
  EXPECT_EQ(painter.Axis(2).labelFormat, "%.2f");
  EXPECT_FALSE(canvas.GetCalls().empty());

  // Three points keep the automatic x range.
  CLL16PlotPainter three;
  // The canvas already holds calls from the chart above. That does no harm, as only the axis
  // ranges of this second painter are looked at.
  three.DrawCpmDiagram(kReportRect, canvas, {{100, 40}, {200, 30}, {300, 20}});
  // The fixed x range belongs to the two-point case. With a third point the range stays unset,
  // while the upper end of y is still one and a half times 40.
  EXPECT_EQ(three.Axis(1).userMin, kChartUnset);
  EXPECT_EQ(three.Axis(2).userMax, 60);

  // No points: nothing is painted.
  CPrinterRecordingCanvas untouched(kReportRect, kChartTextMappingMode);
  CLL16PlotPainter none;
  none.DrawCpmDiagram(kReportRect, untouched, {});
  EXPECT_TRUE(untouched.GetCalls().empty());
}

// The numbers of a recorded call after its name ("DrawText 0,395 -10,405 38 0.00": 0, 395, -10,
// 405, 38, 0).
std::vector<int> CallNumbers(const CLunexString& call) {
  // Reads as many whole numbers as follow one another after the call's name and stops at the first
  // thing that is not one. For a label this gives left, top, right, bottom and the format, then
  // the leading digits of the text, so callers check the size before they index.
  std::vector<int> numbers;
  std::string text(call);
  // Commas would stop the extraction after the first number, so they become spaces before the text
  // is read.
  std::replace(text.begin(), text.end(), ',', ' ');
  // Skips the call's name. In a call without a space find() gives npos, adding 1 makes that 0, and
  // the whole text is read, which yields no numbers when it starts with a letter.
  std::istringstream words(text.substr(text.find(' ') + 1));
  int number = 0;
  while (words >> number) numbers.push_back(number);
  return numbers;
}

TEST(CLL16PlotPainterTest, ScalesMakeRoomAndTheCurvesLieInWhatTheyLeave) {
  CLL16PlotPainter painter;
  CPrinterRecordingCanvas canvas(kReportRect, kChartTextMappingMode);
  painter.DrawCpmDiagram(kReportRect, canvas, {{100, 40}, {300, 20}});
  // The plot rectangle is read after the drawing, because the scales take their room from the
  // report rectangle while the chart is painted.
  const ChartRect plot = painter.GetPlotRect();
  // The y labels and title to the left, the x labels and title below.
  EXPECT_GT(plot.left, 30);
  EXPECT_LT(plot.bottom, 370);
  EXPECT_FALSE(plot.IsEmpty());
  const std::vector<CLunexString> labels = canvas.GetCalls("DrawText ");
  ASSERT_FALSE(labels.empty());
  for (const CLunexString& label : labels) {
    const std::vector<int> box = CallNumbers(label);
    ASSERT_GE(box.size(), 4u) << label;
    // Each label must lie inside the report rectangle of 500 x 400 with its whole box. The scales
    // therefore have to reserve enough room for the labels at the ends of the axes too.
    EXPECT_TRUE(box[0] >= 0 && box[2] <= 500 && box[1] >= 0 && box[3] <= 400) << label;
  }
  // The curve from (100, 40) to (300, 20) on the x range [50, 350] and the y range [0, 60].
  const std::vector<CLunexString> curves = canvas.GetCalls("Polyline ");
  ASSERT_FALSE(curves.empty());
  // The last polyline is taken because the curves are painted over the grid. Two points give
  // exactly four numbers.
  const std::vector<int> points = CallNumbers(curves.back());
  ASSERT_EQ(points.size(), 4u);
  // The x of 100 lies (100 - 50) / (350 - 50) = 1/6 along the plot and the x of 300 lies 5/6 along
  // it. The tolerance of 1 leaves room for the rounding to whole pixels.
  EXPECT_NEAR(points[0], plot.left + plot.Width() / 6.0, 1);
  // Pixel rows grow downwards, so the height is taken off the bottom: 40 of 60 is 2/3 up, and 20
  // of 60 is 1/3 up.
  EXPECT_NEAR(points[1], plot.bottom - plot.Height() * 2 / 3.0, 1);
  EXPECT_NEAR(points[2], plot.left + plot.Width() * 5 / 6.0, 1);
  EXPECT_NEAR(points[3], plot.bottom - plot.Height() / 3.0, 1);
}

// The knife's motor selection whose details assistant the test hands in.
class CReportKnifeSelection : public CKnifeMaterialSpeedDouble {
public:
  static const CRuntimeClass kReportClass;
  // Returning its own class record matters because the controllers are registered by record and
  // created by the name in it. The base class's answer would name another class.
  const CRuntimeClass* GetRuntimeClass() const override { return &kReportClass; }
  [[nodiscard]] CBaseController* Clone() const override { return new CReportKnifeSelection(*this); }
  // Hands out the pointer as it stands. The assistant belongs to the test, which has to keep it
  // alive while the painter works.
  CDetailsAssistent* GetDetailsAssistant() override { return assistant; }

  CDetailsAssistent* assistant = nullptr;
};

std::unique_ptr<CObject> CreateReportKnifeSelection() { return std::make_unique<CReportKnifeSelection>(); }
// Joins the name that CreateControllers is given with the function that makes the object. The test
// therefore never builds the selection itself and fetches it from the axis afterwards.
const CRuntimeClass CReportKnifeSelection::kReportClass = {"CReportKnifeSelection", 1,
                                                           &CreateReportKnifeSelection};

// A rotary knife sized for 0.2 to 0.6 m at 2 m/s.
class CReportKnifeAxisTest : public CMechanicsUnitTablesTest {
protected:
  void SetUp() override {
    CMechanicsUnitTablesTest::SetUp();
    // Both classes are registered before CreateControllers, which is given only their names.
    RegisterControllerClass(GetMotionProfileControllerRegistry(), CRotaryKnifeProfileBase::kRuntimeClass);
    RegisterControllerClass(GetMotorSelectionControllerRegistry(), CReportKnifeSelection::kReportClass);
    ASSERT_TRUE(m_axis.CreateControllers("", "CMPRotaryKnifeController", "CReportKnifeSelection", false));
    // The axis hands out general controllers, so the casts prove that the registered classes were
    // created. The assertions stop the set-up before a null pointer is used.
    m_profiles = dynamic_cast<CRotaryKnifeProfileBase*>(m_axis.GetMotionProfileController());
    m_motor = dynamic_cast<CReportKnifeSelection*>(m_axis.GetMotorSelectionController());
    ASSERT_NE(m_profiles, nullptr);
    ASSERT_NE(m_motor, nullptr);
    // The two lengths, 0.2 and 0.6, and the speed of 2 match the profiles below, which cover 0.2
    // and 0.4 + 0.2 at that speed.
    m_profiles->SetProcessValues(CQNTechvalue("71", 36), CQNTechvalue("3", 0.2), CQNTechvalue("3", 0.6),
                                 CQNTechvalue("20", 2));
    // The minimal format's profile takes 0.1 s, the maximal one's 0.3 s.
    CMotionProfile minimal;
    // The numbers have to agree with each other: 0.2 m at 2 m/s takes 0.1 s.
    minimal.InsertPhase(MakeLinearTestPhase("CONSTANT", true, 0.1, 0.2, 2), -1);
    CMotionProfile maximal;
    // The maximal format is made of two phases, 0.2 s and 0.1 s. Its 0.3 s can only come out if
    // the painter joins the phases on one time axis.
    maximal.InsertPhase(MakeLinearTestPhase("CONSTANT", true, 0.2, 0.4, 2), -1);
    maximal.InsertPhase(MakeLinearTestPhase("CONSTANT", true, 0.1, 0.2, 2), -1);
    // The flag selects the format: true stores the minimal profile and false the maximal one.
    // DRAWING_MOTION_PROFILE1 and DRAWING_MOTION_PROFILE2 draw them in this order.
    m_profiles->CopyMotionProfile(minimal, true);
    m_profiles->CopyMotionProfile(maximal, false);
  }

  CAxisDesignController m_axis;
  CDrive m_drive;
  // This pointer and the next are looked up from m_axis in SetUp() and stand for the controllers
  // created there.
  CRotaryKnifeProfileBase* m_profiles = nullptr;
  CReportKnifeSelection* m_motor = nullptr;
};

// The drive has to be reached through the motor selection's assistant. Either link may be missing,
// and then the variable paints nothing and answers false.
TEST_F(CReportKnifeAxisTest, CpmVariableDrawsTheKnifesCurveWithTheAssistantsDrive) {
  const struct {
    const char* label;
    bool withAssistant, assistantHasDrive;
    bool painted;
  } cases[] = {
      {"the drive manages the sized formats", true, true, true},
      {"an assistant without a drive", true, false, false},
      {"no assistant", false, true, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.label);
    // The function answers 2.0 for any length, so the curve is level and its two ends have the
    // same speed.
    m_motor->SetDrive(true, true, [](bool, double) { return 2.0; });
    CReportTestAssistent assistant;
    assistant.Init(c.assistantHasDrive ? &m_drive : nullptr, &m_axis, nullptr, nullptr);
    // Set anew in each round, because the assistant is a local of the loop and the one from the
    // round before is gone.
    m_motor->assistant = c.withAssistant ? &assistant : nullptr;
    CLL16PlotPainter painter;
    CPrinterRecordingCanvas canvas(kReportRect, kChartTextMappingMode);
    EXPECT_EQ(painter.PaintDrawingVariable("DRAWING_CPM", canvas, kReportRect, &m_axis), c.painted);
    // The answer and the canvas must agree: false goes with an untouched page, so a caller can
    // rely on the answer alone.
    EXPECT_EQ(canvas.GetCalls().empty(), !c.painted);
    if (!c.painted) continue;
    // The sized ends (0.2, 2) and (0.6, 2): lengths from 0.1 to 0.7, speeds up to 3.
    ASSERT_EQ(painter.GetCurves().count("CURVE_CPM"), 1u);
    // The rule of the two-point diagram again: 0.2 to 0.6 gets 0.1 on either side, and the upper
    // end of the speed is 2 * 1.5 = 3.
    EXPECT_DOUBLE_EQ(painter.Axis(1).userMin, 0.1);
    EXPECT_DOUBLE_EQ(painter.Axis(1).userMax, 0.7);
    EXPECT_DOUBLE_EQ(painter.Axis(2).userMax, 3);
  }
}

TEST_F(CReportKnifeAxisTest, ProfileVariablesDrawTheKnifesProfileOfTheirFormat) {
  const struct {
    const char* variable;
    double duration;
  } cases[] = {{"DRAWING_MOTION_PROFILE1", 0.1}, {"DRAWING_MOTION_PROFILE2", 0.3}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.variable);
    CLL16PlotPainter painter;
    CPrinterRecordingCanvas canvas(kReportRect, kChartTextMappingMode);
    ASSERT_TRUE(painter.PaintDrawingVariable(c.variable, canvas, kReportRect, &m_axis));
    EXPECT_FALSE(canvas.GetCalls().empty());
    for (const char* id : {"DISTANCE", "VELOCITY", "ACCELERATION"}) {
      SCOPED_TRACE(id);
      ASSERT_EQ(painter.GetCurves().count(id), 1u);
      const auto* curve = dynamic_cast<const CPointCurve*>(painter.GetCurves().at(id));
      ASSERT_NE(curve, nullptr);
      ASSERT_FALSE(curve->GetPoints().empty());
      // The x of the last point is the end time of the profile, so 0.1 or 0.3 tells which of the
      // two formats was drawn. The tolerance covers the sum of the phase times.
      EXPECT_NEAR(curve->GetPoints().back().first, c.duration, 1e-9);
    }
    // The report shows three curves, and the jerk is left out even though it belongs to the same
    // motion.
    EXPECT_EQ(painter.GetCurves().count("JERK"), 0u);
    // The axis title is the unit alone, without the name of the quantity.
    EXPECT_EQ(painter.Axis(2).title, "[m]");
    // The printed chart's own layout stays.
    EXPECT_EQ(painter.Axis(1).tickCount, 11);
    // Drawing the profile must not replace the label format set by PrepareChart.
    EXPECT_EQ(painter.Axis(2).labelFormat, "%#.2f");
  }

  // The knife's stand-in gives no profile curves of its own, so its axis's standard profile is
  // not drawn.
  {
    CLL16PlotPainter standard;
    CPrinterRecordingCanvas untouched(kReportRect, kChartTextMappingMode);
    EXPECT_FALSE(standard.PaintDrawingVariable("DRAWING_MOTION_PROFILE", untouched, kReportRect, &m_axis));
    EXPECT_TRUE(untouched.GetCalls().empty());
  }
  // An axis without the knife's profile controller has no such profiles.
  CAxisDesignController plain;
  CLL16PlotPainter painter;
  CPrinterRecordingCanvas canvas(kReportRect, kChartTextMappingMode);
  // No controllers were created for this axis, so the painter has to cope with a missing profile
  // controller as well as with one of another kind.
  EXPECT_FALSE(painter.PaintDrawingVariable("DRAWING_MOTION_PROFILE1", canvas, kReportRect, &plain));
  EXPECT_TRUE(canvas.GetCalls().empty());
}

// A profile controller whose curves are given: a distance rising to 2 m in 4 s and a speed of
// 0.5 m/s.
class CReportProfileSource : public AStandInProfileController, public IProfileDiagramSource {
public:
  // Answers with the knife profile's class record. No registry entry is needed for this source,
  // since the test hands it to the painter directly.
  const CRuntimeClass* GetRuntimeClass() const override { return &CRotaryKnifeProfileBase::kRuntimeClass; }
  [[nodiscard]] CBaseController* Clone() const override { return new CReportProfileSource(*this); }
  // The curves fit together: 2 m in 4 s is the constant 0.5 m/s of the speed curve, with no
  // acceleration and no jerk.
  void GetDistanceCurve(CurvePoints& points) const override { points = {{0, 0}, {4, 2}}; }
  void GetSpeedCurve(CurvePoints& points) const override { points = {{0, 0.5}, {4, 0.5}}; }
  void GetAccelerationCurve(CurvePoints& points) const override { points = {{0, 0}, {4, 0}}; }
  // The jerk has points like the others, so its absence from the chart is the painter's choice and
  // not a lack of data.
  void GetJerkCurve(CurvePoints& points) const override { points = {{0, 0}, {4, 0}}; }
  CLunexString GetDistanceUnitText() const override { return "[m]"; }
  CLunexString GetDistanceLabel() const override { return "Distance"; }
  CLunexString GetSpeedUnitText() const override { return "[m/s]"; }
  CLunexString GetSpeedLabel() const override { return "Speed"; }
  CLunexString GetAccelerationUnitText() const override { return "[m/s^2]"; }
  CLunexString GetAccelerationLabel() const override { return "Acceleration"; }
  CLunexString GetJerkUnitText() const override { return "[m/s^3]"; }
  CLunexString GetJerkLabel() const override { return "Jerk"; }
};

TEST(CLL16PlotPainterTest, ControllerProfileShowsDistanceSpeedAndAccelerationOnly) {
  CReportProfileSource source;
  CLL16PlotPainter painter;
  CPrinterRecordingCanvas canvas(kReportRect, kChartTextMappingMode);
  // The source is passed as a controller, and the painter finds the curves through the
  // IProfileDiagramSource side of the object.
  ASSERT_TRUE(painter.DrawControllerProfile(kReportRect, canvas, &source));
  EXPECT_FALSE(canvas.GetCalls().empty());
  for (const char* id : {"DISTANCE", "VELOCITY", "ACCELERATION"})
    EXPECT_EQ(painter.GetCurves().count(id), 1u) << id;
  EXPECT_EQ(painter.GetCurves().count("JERK"), 0u);
  EXPECT_EQ(painter.Axis(2).title, "[m]");
  // Each curve has a value axis of its own: distance on 2, speed on 4 and acceleration on 8. The
  // titles are the source's unit texts and not its labels.
  EXPECT_EQ(painter.Axis(4).title, "[m/s]");
  EXPECT_EQ(painter.Axis(8).title, "[m/s^2]");

  // A controller without profile curves draws nothing.
  CLL16PlotPainter none;
  CPrinterRecordingCanvas untouched(kReportRect, kChartTextMappingMode);
  CAxisDesignController plain;
  EXPECT_FALSE(none.DrawControllerProfile(kReportRect, untouched, &plain));
  EXPECT_TRUE(untouched.GetCalls().empty());
}

// The power-on-time page as the painter sees it: a profile controller without a motion profile
// that answers the on-time chart's questions and draws the phases' colour legend.
class CReportPOTPage : public AStandInProfileController, public IPOTDataProvider {
public:
  static const CRuntimeClass kReportClass;
  const CRuntimeClass* GetRuntimeClass() const override { return &kReportClass; }
  [[nodiscard]] CBaseController* Clone() const override { return new CReportPOTPage(*this); }
  // Tells the painter that there is no motion profile to draw, so that the on-time bars take its
  // place.
  bool HasMotionProfile() const override { return false; }
  // The page's own answers are not what the report draws: the motor selection's are.
  const APOTData* GetPOTData() const override { return nullptr; }
  // The opposite of what the motor selection answers. If the painter asked the page, the value
  // axis would carry a unit of force instead of "[Nm]".
  bool IsLinearDrive() const override { return true; }
  // Draws with the shared legend function, so the legend test can record the same function
  // directly and compare the calls.
  void DrawDiagramLegend(IChartCanvas& canvas, const ChartRect& rect) const override {
    DrawOnTimeLegend(canvas, rect);
  }
};

// The axis's power-on-time motor selection, which hands out the page's quick profile.
class CReportPOTSelection : public CKnifeMaterialSpeedDouble, public IPOTDataProvider {
public:
  static const CRuntimeClass kReportClass;
  const CRuntimeClass* GetRuntimeClass() const override { return &kReportClass; }
  [[nodiscard]] CBaseController* Clone() const override { return new CReportPOTSelection(*this); }
  // Points to the selection's own member, so the data lives as long as the selection. Null stands
  // for an axis without a quick profile.
  const APOTData* GetPOTData() const override { return hasData ? &data : nullptr; }
  bool IsLinearDrive() const override { return false; }

  CTestPOTData data;
  bool hasData = true;
};

std::unique_ptr<CObject> CreateReportPOTPage() { return std::make_unique<CReportPOTPage>(); }
std::unique_ptr<CObject> CreateReportPOTSelection() { return std::make_unique<CReportPOTSelection>(); }
const CRuntimeClass CReportPOTPage::kReportClass = {"CReportPOTPage", 1, &CreateReportPOTPage};
const CRuntimeClass CReportPOTSelection::kReportClass = {"CReportPOTSelection", 1, &CreateReportPOTSelection};

class CReportPOTAxisTest : public CMechanicsUnitTablesTest {
protected:
  void SetUp() override {
    CMechanicsUnitTablesTest::SetUp();
    // Two profile classes and two selection classes are registered, because the tests later swap
    // one of the pair with a further CreateControllers call.
    RegisterControllerClass(GetMotionProfileControllerRegistry(), CReportPOTPage::kReportClass);
    RegisterControllerClass(GetMotionProfileControllerRegistry(), CRotaryKnifeProfileBase::kRuntimeClass);
    RegisterControllerClass(GetMotorSelectionControllerRegistry(), CReportPOTSelection::kReportClass);
    RegisterControllerClass(GetMotorSelectionControllerRegistry(), CKnifeMaterialSpeedDouble::kRuntimeClass);
    ASSERT_TRUE(m_axis.CreateControllers("", "CReportPOTPage", "CReportPOTSelection", false));
    m_selection = dynamic_cast<CReportPOTSelection*>(m_axis.GetMotorSelectionController());
    ASSERT_NE(m_selection, nullptr);
    CTestPOTData& data = m_selection->data;
    // The three on-times are shares of the cycle and add up to 10 + 20 + 70 = 100 percent.
    data.SetAccelerationOnTime(10);
    data.SetBrakeOnTime(20);
    data.SetWorkOnTime(70);
    // Braking is negative and working is the largest amount, so the sign and the upper end of the
    // value axis can both be told from the bars.
    const CQNTechvalue accelerating("37", 5), braking("37", -3), working("37", 7);
    data.SetAccelerationMoment(&accelerating);
    data.SetBrakeMoment(&braking);
    data.SetWorkMoment(&working);
  }

  CAxisDesignController m_axis;
  CReportPOTSelection* m_selection = nullptr;
};

TEST_F(CReportPOTAxisTest, OnTimePageIsPrintedAsTheSelectionsBars) {
  CLL16PlotPainter painter;
  CPrinterRecordingCanvas canvas(kReportRect, kChartTextMappingMode);
  ASSERT_TRUE(painter.PaintDrawingVariable("DRAWING_MOTION_PROFILE", canvas, kReportRect, &m_axis));
  EXPECT_FALSE(canvas.GetCalls().empty());
  ASSERT_EQ(painter.GetCurves().size(), 1u);
  const auto& items =
      dynamic_cast<const CHistogramBars&>(*painter.GetCurves().at("HISTOGRAM_BARS")).GetItems();
  // The width of a bar is an on-time and its height a moment: the first item is as wide as the 10
  // percent of acceleration, and the item at 3 is as high as the 7 of the work phase.
  ASSERT_EQ(items.size(), 6u);
  EXPECT_EQ(items.at(0).width, 10);
  EXPECT_EQ(items.at(3).height, 7);
  // The selection's answer (moments), not the page's (forces); the title across, the printed
  // layout kept, the ranges from the bars.
  EXPECT_EQ(painter.Axis(1).title, "[%]");
  EXPECT_EQ(painter.Axis(2).title, "[Nm]");
  // PrepareChart sets the title upright, and the on-time chart turns it across afterwards. The
  // tick length of 8 and the label format below show that the rest of that layout is kept.
  EXPECT_FALSE(painter.Axis(2).titleVertical);
  EXPECT_EQ(painter.Settings().xTickLength, 8);
  EXPECT_EQ(painter.Axis(2).labelFormat, "%#.2f");
  // The largest moment is the upper end itself. No margin is added, unlike in the cpm diagram.
  EXPECT_EQ(painter.GetAxisMax(2), 7);

  // Without a quick profile, or with a motor selection that hands out none, nothing is drawn.
  m_selection->hasData = false;
  CLL16PlotPainter empty;
  CPrinterRecordingCanvas untouched(kReportRect, kChartTextMappingMode);
  EXPECT_FALSE(empty.PaintDrawingVariable("DRAWING_MOTION_PROFILE", untouched, kReportRect, &m_axis));
  EXPECT_TRUE(untouched.GetCalls().empty());
  // Swaps in a motor selection that is no IPOTDataProvider. m_selection was fetched before this
  // call and no longer stands for the axis's motor selection, so it is not used from here on.
  ASSERT_TRUE(m_axis.CreateControllers("", "CReportPOTPage", "CKnifeMaterialSpeedDouble", false));
  EXPECT_FALSE(empty.PaintDrawingVariable("DRAWING_MOTION_PROFILE", untouched, kReportRect, &m_axis));
  EXPECT_TRUE(untouched.GetCalls().empty());
}

TEST_F(CReportPOTAxisTest, LegendVariableDrawsTheProfileControllersLegend) {
  CRecordingChartCanvas expected(kReportRect);
  DrawOnTimeLegend(expected, kReportRect);
  // Guards the comparison below: two empty records would be equal too and would prove nothing.
  ASSERT_FALSE(expected.GetCalls().empty());
  {
    CLL16PlotPainter painter;
    CPrinterRecordingCanvas canvas(kReportRect, kChartTextMappingMode);
    EXPECT_TRUE(painter.PaintDrawingVariable("DRAWING_LEGEND_MOTION_PROFILE", canvas, kReportRect, &m_axis));
    EXPECT_EQ(canvas.GetCalls(), expected.GetCalls());
  }
  // A page without a diagram legend answers with nothing drawn.
  ASSERT_TRUE(m_axis.CreateControllers("", "CMPRotaryKnifeController", "CReportPOTSelection", false));
  CLL16PlotPainter painter;
  CPrinterRecordingCanvas canvas(kReportRect, kChartTextMappingMode);
  // True here means that there was a profile controller to ask, not that something was painted.
  // This differs from the other variables, where true goes with calls on the canvas.
  EXPECT_TRUE(painter.PaintDrawingVariable("DRAWING_LEGEND_MOTION_PROFILE", canvas, kReportRect, &m_axis));
  EXPECT_TRUE(canvas.GetCalls().empty());
  // An axis without a profile controller has no legend.
  CAxisDesignController plain;
  // Only the answer is checked. It is false because there is no controller to ask.
  EXPECT_FALSE(painter.PaintDrawingVariable("DRAWING_LEGEND_MOTION_PROFILE", canvas, kReportRect, &plain));
}

// An application shell that places the pictures the test writes: the chain's end pictures by
// element id, the arrangement's parts by part id (every id asked is noted).
class CPictureRowsShell : public IApplicationShell {
public:
  // One row serves both lookups: for an element picture x and y are the entry and exit lines and
  // the size is not used, for a part they are its place in the arrangement.
  struct Row {
    CLunexString file;
    int x = 0, y = 0, width = 0, height = 0;
  };
  std::map<CLunexString, Row> elementPictures;
  std::map<CLunexString, Row> parts;
  std::set<std::string> askedParts;

  CLunexString GetDefaultUnit(const CLunexString&) override { return ""; }
  bool GetMotorSelectionClass(const CLunexString&, const CLunexString&, CLunexString&) override {
    return false;
  }
  void GetApplicationKinds(bool, CLunexStringList&) override {}
  void GetApplicationPartners(const CLunexString&, bool, CLunexStringList&) override {}
  void CloseCurrentAxis(const CLunexString&) override {}
  // The entry and exit lines are the row's x and y.
  bool GetElementPictureInfo(const CLunexString& id, const CLunexString&, int& left, int& right,
                             CLunexString& picture) override {
    const auto row = elementPictures.find(id);
    // For an unknown id the output arguments stay as the caller set them, and false tells the
    // caller not to use them.
    if (row == elementPictures.end()) return false;
    left = row->second.x;
    right = row->second.y;
    picture = row->second.file;
    return true;
  }
  bool GetBitmapInfo(CLunexString& bitmap, int& x, int& y, int& width, int& height,
                     const CLunexString& id) override {
    // Noted before the lookup, so that ids without a row are recorded as well. The knife test
    // depends on this for "AXLE_M1", which it never adds.
    askedParts.insert(std::string(id));
    const auto row = parts.find(id);
    if (row == parts.end()) return false;
    bitmap = row->second.file;
    x = row->second.x;
    y = row->second.y;
    width = row->second.width;
    height = row->second.height;
    return true;
  }
};

class CReportPicturesTest : public CMechanicsUnitTablesTest {
protected:
  void SetUp() override {
    CMechanicsUnitTablesTest::SetUp();
    // The temporary folder becomes the "DEFAULT" group of the path finder, so the bare file names
    // in the shell's rows lead to the bitmaps written there.
    ASSERT_TRUE(m_pathFinder.AddKeyToGroup("DEFAULT", m_pictures.Path()));
    SetApplicationPathFinder(&m_pathFinder);
    SetApplicationShell(&m_shell);
  }
  void TearDown() override {
    // The shell and the path finder are set for the whole application but are members of this
    // fixture. Both are taken back before the fixture goes away, so that no later test reaches
    // them.
    SetApplicationShell(nullptr);
    SetApplicationPathFinder(nullptr);
    CMechanicsUnitTablesTest::TearDown();
  }

  // A 24-bit bitmap file of one colour (0x00BBGGRR).
  CLunexString WriteBitmap(const char* name, int width, int height, uint32_t colour) {
    FIBITMAP* bitmap = FreeImage_Allocate(width, height, 24);
    // RGBQUAD is filled in the order blue, green, red, which is why the highest colour byte comes
    // first: 0x0000FF gives 0, 0, 255, a pure red.
    RGBQUAD pixel{static_cast<BYTE>(colour >> 16 & 0xFF), static_cast<BYTE>(colour >> 8 & 0xFF),
                  static_cast<BYTE>(colour & 0xFF), 0};
    for (int y = 0; y < height; ++y) {
      for (int x = 0; x < width; ++x) FreeImage_SetPixelColor(bitmap, x, y, &pixel);
    }
    const std::string path = m_pictures.PathOf(name);
    EXPECT_TRUE(FreeImage_Save(FIF_BMP, bitmap, path.c_str(), BMP_DEFAULT));
    // The bitmap from FreeImage_Allocate belongs to the caller and is released whether or not the
    // saving worked.
    FreeImage_Unload(bitmap);
    // Returns the name without the folder, as the rows of the picture tables hold it; the path
    // finder adds the folder.
    return name;
  }

  CTempFolder m_pictures{"report-pictures"};
  CPathFinder m_pathFinder;
  CPictureRowsShell m_shell;
};

// The canvas's pixel (0x00BBGGRR) read back from its PNG file.
uint32_t CanvasPixel(const CCairoChartCanvas& canvas, const std::string& path, int x, int y) {
  // The failure value has its top byte set, while a colour read below leaves that byte at 0, so a
  // failed save or load cannot pass for a pixel.
  if (!canvas.SavePng(path)) return 0xDEADBEEF;
  FIBITMAP* picture = FreeImage_Load(FIF_PNG, path.c_str(), PNG_DEFAULT);
  if (picture == nullptr) return 0xDEADBEEF;
  RGBQUAD quad{};
  // FreeImage counts rows from the bottom and the canvas from the top. On a page 400 high, row 60
  // is read as 400 - 1 - 60 = 339.
  FreeImage_GetPixelColor(picture, x, FreeImage_GetHeight(picture) - 1 - y, &quad);
  FreeImage_Unload(picture);
  return quad.rgbRed | quad.rgbGreen << 8 | quad.rgbBlue << 16;
}

TEST_F(CReportPicturesTest, ConnectionElementsAreTheChainOfTheMechanics) {
  // A motor 40 x 20 and the mechanics 60 x 20 on one shaft line: a box of 100 x 20 scaled by 5
  // into 500 x 400, so the strip is 100 + 30 by 80 + 10 with the chain at (15, 35).
  m_shell.elementPictures["MOTOR"] = {WriteBitmap("motor.bmp", 40, 20, 0x0000FF), 10, 10};
  m_shell.elementPictures["MECHANIC"] = {WriteBitmap("mechanics.bmp", 60, 20, 0xFF0000), 10, 10};
  CRotaryDriveController mechanics;
  CLL16PlotPainter painter;
  CPrinterRecordingCanvas canvas(kReportRect, kChartTextMappingMode);
  // The first canvas records the calls and shows the strip's size of 130 x 90; the second one
  // further down really paints, so that colours can be checked.
  ASSERT_TRUE(painter.DrawConnectionElements(kReportRect, canvas, &mechanics));
  EXPECT_EQ(canvas.GetCalls(),
            (std::vector<CLunexString>{"FillRect 0,0 500,400 16777215", "DrawImage 0,0 500,400 130x90"}));

  CCairoChartCanvas page(500, 400);
  ASSERT_TRUE(painter.DrawConnectionElements(kReportRect, page, &mechanics));
  const std::string file = m_pictures.PathOf("page.png");
  // The strip is stretched by 500 / 130 across and 400 / 90 down. The motor at 15 to 55 and 35 to
  // 55 lands at about 58 to 211 and 156 to 244, which holds (130, 200). The mechanics follow up to
  // about 442, and row 60 lies above both.
  EXPECT_EQ(CanvasPixel(page, file, 130, 200), 0x0000FFu) << "the motor";
  EXPECT_EQ(CanvasPixel(page, file, 330, 200), 0xFF0000u) << "the mechanics";
  EXPECT_EQ(CanvasPixel(page, file, 250, 60), 0xFFFFFFu) << "above the chain";

  // Without pictures the chain has no size: nothing is drawn, not even the white.
  m_shell.elementPictures.clear();
  CPrinterRecordingCanvas untouched(kReportRect, kChartTextMappingMode);
  EXPECT_FALSE(painter.DrawConnectionElements(kReportRect, untouched, &mechanics));
  EXPECT_FALSE(painter.DrawConnectionElements(kReportRect, untouched, nullptr));
  EXPECT_TRUE(untouched.GetCalls().empty());
}

TEST_F(CReportPicturesTest, RotaryKnifeDrawsItsArrangementWithoutThePagesOutlines) {
  // Only this one part has a row. The other parts the knife asks for are unknown to the shell, and
  // the picture is drawn all the same.
  m_shell.parts["M1"] = {WriteBitmap("m1.bmp", 100, 50, 0x00FF00), 10, 20, 100, 50};
  CRotaryKnifeController knife;
  CLL16PlotPainter painter;
  CPrinterRecordingCanvas canvas(kReportRect, kChartTextMappingMode);
  ASSERT_TRUE(painter.DrawConnectionElements(kReportRect, canvas, &knife));
  // The arrangement is one picture of 624 x 184 stretched over the whole rectangle, without the
  // white fill that the element chain draws first.
  EXPECT_EQ(canvas.GetCalls(), (std::vector<CLunexString>{"DrawImage 0,0 500,400 624x184"}));
  EXPECT_TRUE(m_shell.askedParts.count("M1"));
  EXPECT_TRUE(m_shell.askedParts.count("AXLE_M1"));
  // The painter must not even ask for the outline parts. Checking the ids asked is stricter than
  // looking at the page, where a part without a row leaves no trace.
  for (const std::string& part : m_shell.askedParts) EXPECT_FALSE(part.starts_with("EMPTY_")) << part;

  // The part stretched from the 624 x 184 picture into the page: (10, 20) to (110, 70) there.
  CCairoChartCanvas page(624 * 2, 184 * 2);
  // The page is twice the picture's size, so the part covers 20 to 220 by 40 to 140. The point
  // (120, 90) is its middle, and (240, 90) lies to the right of it on the white ground.
  ASSERT_TRUE(painter.DrawConnectionElements({0, 0, 624 * 2, 184 * 2}, page, &knife));
  const std::string file = m_pictures.PathOf("knife.png");
  EXPECT_EQ(CanvasPixel(page, file, 120, 90), 0x00FF00u);
  EXPECT_EQ(CanvasPixel(page, file, 240, 90), 0xFFFFFFu);

  // A knife whose parts the database does not know has no picture.
  m_shell.parts.clear();
  CPrinterRecordingCanvas untouched(kReportRect, kChartTextMappingMode);
  EXPECT_FALSE(painter.PaintDrawingVariable("DRAWING_CONNECTION_ELEMENTS", untouched, kReportRect, nullptr));
  EXPECT_FALSE(painter.DrawConnectionElements(kReportRect, untouched, &knife));
  EXPECT_TRUE(untouched.GetCalls().empty());
}

// The null axis must be caught for each variable before a controller is asked for, whichever kind
// of drawing the name selects.
TEST(CLL16PlotPainterTest, RowWithoutAnAxisDrawsNothing) {
  for (const char* variable :
       {"DRAWING_CONNECTION_ELEMENTS", "DRAWING_MOTION_PROFILE", "DRAWING_MOTION_PROFILE1",
        "DRAWING_LEGEND_MOTION_PROFILE", "DRAWING_CHARACTERISTIC_LINE", "DRAWING_LEGEND_CHARACTERISTIC_LINE",
        "DRAWING_CPM"}) {
    SCOPED_TRACE(variable);
    CLL16PlotPainter painter;
    CPrinterRecordingCanvas canvas(kReportRect, kChartTextMappingMode);
    EXPECT_FALSE(painter.PaintDrawingVariable(variable, canvas, kReportRect, nullptr));
    EXPECT_TRUE(canvas.GetCalls().empty());
  }
}

TEST(CLL16PlotPainterTest, TextsOnAPrinterCanvasAreAlignedAtZero) {
  struct Case {
    const char* name;
    int mappingMode;
    std::vector<int> alignments;
    const char* format;
  };
  // In text mode the alignment is left alone. In the other mode it is set to 0 for the drawing and
  // then put back to 24, and the recorded format is 256 higher.
  const Case cases[] = {
      {"text mode", kChartTextMappingMode, {}, " 38 12.50"},
      {"another mode", 2, {0, 24}, " 294 12.50"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    CLL16PlotPainter painter;
    CPrinterRecordingCanvas canvas(kReportRect, c.mappingMode);
    painter.DrawTextInRect(canvas, "12.50", {10, 10, 60, 20}, 0);
    EXPECT_EQ(canvas.m_alignments, c.alignments);
    EXPECT_EQ(canvas.m_align, 24) << "the alignment is the one before";
    const std::vector<CLunexString> texts = canvas.GetCalls("DrawText ");
    ASSERT_EQ(texts.size(), 1u);
    // Only the end of the call is compared, that is the format and the text, so the box may be
    // moved without touching this test.
    EXPECT_TRUE(std::string(texts[0]).ends_with(c.format)) << texts[0];
  }
}

TEST(CLL16PlotPainterTest, RenderPaintsBackgroundThenGridUnderTheCurves) {
  CLL16PlotPainter painter;
  CPrinterRecordingCanvas canvas(kReportRect, kChartTextMappingMode);
  // The settings are applied before the rendering because they supply the grid colour 0xAAAAAA
  // that is searched for below as 11184810.
  painter.ApplyDiagramSettings(kReportRect, canvas);
  CPointCurve curve;
  CMKQNDrawingHelper::SetCurvePoints({{0, 0}, {10, 10}}, curve, 0x0000FF, 0x0000FF, 0, 1);
  painter.Settings().ownsCurves = true;
  painter.SetCurve("CURVE", &curve);
  painter.RenderChart(kReportRect, canvas);
  const std::vector<CLunexString>& calls = canvas.GetCalls();
  ASSERT_FALSE(calls.empty());
  // The black pen first, then the white background over the whole rectangle.
  EXPECT_EQ(calls[0], "SetPen 0 0 1");
  const auto background =
      std::find(calls.begin(), calls.end(), CLunexString("FillRect 0,0 500,400 16777215"));
  ASSERT_NE(background, calls.end());
  // The curve's pen (0x0000FF) comes after the grid's pen (grid under the curves).
  const auto gridPen = std::find(background, calls.end(), CLunexString("SetPen 11184810 0 1"));
  // Both searches start at the background, so a pen of the same colour set earlier does not count.
  // 255 is the curve's colour 0x0000FF.
  const auto curvePen = std::find(background, calls.end(), CLunexString("SetPen 255 0 1"));
  ASSERT_NE(gridPen, calls.end());
  // A pen that is not found leaves its iterator at the end, and a missing curve pen would then
  // seem to come after the grid. Both are therefore asserted before the positions are compared.
  ASSERT_NE(curvePen, calls.end());
  EXPECT_LT(gridPen - calls.begin(), curvePen - calls.begin());
}

}  // namespace
