// CDetailsDrawingHelperTest.cpp - the details diagrams: which curves of a drive and its family
// they show, in what quantity and style, their grid, the picture, and the characteristic lines
// asked of the selection library once.
//
// The worked table: speeds 0 and 1500 1/min. A torque column of 12 Nm is 12 · 2π · 1500 / 60000
// = 1.884956 kW at 1500 1/min and 0 kW at standstill; a power column of 10 kW is
// 10 · 60000 / (1500 · 2π) = 63.661977 Nm at 1500 1/min, and 0 Nm at standstill, where the
// conversion has no torque.
#include "results/details/CDetailsDrawingHelper.h"

#include <FreeImage.h>
#include <cairo/cairo.h>
#include <fontconfig/fontconfig.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "foundation/text/CLunexStringList.h"
#include "host/curves/CCharacteristicCurveTable.h"
#include "mechanics/axis/CAxisDesignController.h"
#include "mechanics/axis/IApplicationShell.h"
#include "mechanics/tests/TestControllers.h"
#include "motion/chart/CPointHost.h"
#include "motion/chart/MotionChartColors.h"
#include "platform/tests/support/TempFolder.h"
#include "results/details/CDetailsChart.h"
#include "selection-client/corvane/CCorvaneParameters.h"
#include "selection-client/corvane/CCorvaneWorker.h"
#include "selection-client/data/CDrive.h"
#include "selection-client/data/CDrives.h"
#include "selection-client/tests/CorvaneTestEnvironment.h"

namespace {

// cairo and fontconfig keep the fonts the pictures loaded for the life of the process; they are
// released at the end so that the leak check sees only what the tests leave.
class CDetailsChartFontCacheRelease : public testing::Environment {
public:
  // Runs once after the last test of the program. cairo goes first because its cached fonts can
  // still hold fontconfig objects, and FcFini must not find them in use.
  void TearDown() override {
    cairo_debug_reset_static_data();
    FcFini();
  }
};
// The variable exists only so that the registration runs during static initialisation, before main
// starts the tests. GoogleTest takes ownership of the environment and deletes it, so nothing here
// may.
const testing::Environment* const kDetailsChartFontCacheRelease =
    testing::AddGlobalTestEnvironment(new CDetailsChartFontCacheRelease);

using CurvePointList = CDetailsAssistent::CurvePointList;

// A family that shows what the test gives it: axis titles with units, the characteristic lines
// it is told to, two reduced curves, working points and an effective point.
class CTestFamilyAssistent : public CDetailsAssistent {
public:
  void GetAxisLabels(CLunexString& xLabel, CLunexString& yLabel, bool power) override {
    xLabel = "Speed [1/min]";
    yLabel = power ? "Power [kW]" : "Torque [Nm]";
  }
  // The four answers ignore the quantity asked for, so a flag applies to the torque and the power
  // diagram alike. The flags follow the table's columns 1 to 4, not the numbers in the chart keys:
  // shown[2] is column 3 and belongs to 5_CURVE_CONT, shown[3] is column 4 and belongs to
  // 4_CURVE_CONT_MOTOR.
  bool ShowMaxCurve(bool) override { return shown[0]; }
  bool ShowKBCurve(bool) override { return shown[1]; }
  bool ShowContCurve(bool) override { return shown[2]; }
  bool ShowMotorContCurve(bool) override { return shown[3]; }
  bool GetReducedKBCurve(CurvePointList& points, bool) override { return Give(reducedShortTime, points); }
  bool GetReducedContCurve(CurvePointList& points, bool) override { return Give(reducedContinuous, points); }
  bool GetWorkingPoints(CurvePointList& points, bool) override { return Give(workingPoints, points); }
  bool GetEffectivePoint(CurvePointList& points, bool) override { return Give(effectivePoint, points); }

  // The characteristic lines start switched on and the four lists start empty, so a test that sets
  // nothing gets the table's columns and no family curves or points.
  bool shown[4] = {true, true, true, true};
  CurvePointList reducedShortTime, reducedContinuous, workingPoints, effectivePoint;

private:
  // Replaces the caller's list even when the source is empty, so old points cannot survive a false
  // answer.
  static bool Give(const CurvePointList& source, CurvePointList& points) {
    points = source;
    return !points.empty();
  }
};

// A table of the named columns with one row per speed; row values beyond the names are 0.
CCharacteristicCurveTable MakeDetailsCurveTable(const std::vector<const char*>& names,
                                                const std::vector<std::vector<double>>& rows) {
  CCharacteristicCurveTable table;
  // A name's position is its column number, with the speed at 0. An empty name still takes its
  // place, which keeps the columns after it in position.
  for (const char* name : names) table.AddName(name);
  for (const std::vector<double>& row : rows) {
    CharacteristicPoint point;
    // The second bound keeps a long row inside the point's fixed storage. The number of names
    // plays no part here: the case with two names and five values per row still offers all five to
    // the point.
    for (size_t i = 0; i < row.size() && i < point.values.size(); ++i) point.values[i] = row[i];
    table.AddPoint(point);
  }
  return table;
}

// Returns a sorted set, so the tests compare which curves exist and not the order in which they
// were added.
std::set<std::string> DetailsCurveKeys(const CDetailsChart& chart) {
  std::set<std::string> keys;
  for (const auto& [key, curve] : chart.GetCurves()) keys.insert(key);
  return keys;
}

// A missing key, or a curve that is not a point host, yields a shared empty set, so a test fails
// on its comparison instead of on a bad pointer. Otherwise the reference points into the chart and
// is valid only while the chart keeps that curve.
const CPointHost& DetailsCurveOf(const CDetailsChart& chart, const char* key) {
  static const CPointSet none;
  const auto found = chart.GetCurves().find(key);
  if (found == chart.GetCurves().end()) return none;
  const auto* host = dynamic_cast<const CPointHost*>(found->second);
  return host != nullptr ? *host : none;
}

// The values come back in the order of the points, and callers compare them exactly. That works
// for numbers taken over unconverted, such as 8 and 5; converted ones need a tolerance.
std::vector<double> DetailsCurveYValues(const CDetailsChart& chart, const char* key) {
  std::vector<double> values;
  for (const auto& [x, y] : DetailsCurveOf(chart, key).GetPoints()) values.push_back(y);
  return values;
}

// A chart set up as Draw sets it up, filled by the helper for the assistant.
void FillDetailsChart(CDetailsChart& chart, CDetailsAssistent& assistant, bool power) {
  // Neither scales nor paints: a test that wants to paint calls AutoScale itself afterwards.
  chart.SetClientRect({0, 0, kDetailsDiagramWidth, kDetailsDiagramHeight});
  chart.Setup();
  CDetailsDrawingHelper(&assistant).FillChart(chart, power);
}

// The application shell with the scale steps 1, 2 and 5 of each decade, so pictures get nice
// axes.
class CDetailsStepShell : public IApplicationShell {
public:
  // Apart from the diagram step the shell answers with nothing: empty text, false, or lists left
  // as they were passed.
  CLunexString GetDefaultUnit(const CLunexString&) override { return ""; }
  bool GetMotorSelectionClass(const CLunexString&, const CLunexString&, CLunexString&) override {
    return false;
  }
  void GetApplicationKinds(bool, CLunexStringList&) override {}
  void GetApplicationPartners(const CLunexString&, bool, CLunexStringList&) override {}
  void CloseCurrentAxis(const CLunexString&) override {}
  bool GetElementPictureInfo(const CLunexString&, const CLunexString&, int&, int&, CLunexString&) override {
    return false;
  }
  // Gives the smallest step that is not below the value. For 0.3 the decade 0.1 is the first to
  // reach it: 0.1 and 0.2 are too small, so the step is 0.5. Zero and negative values get the
  // first step, 0.001; a value beyond the last decade returns false and leaves the step untouched.
  bool GetNextDiagramStep(double& step, double value) override {
    for (double decade = 0.001; decade <= 1e6; decade *= 10) {
      for (const double factor : {1.0, 2.0, 5.0}) {
        if (factor * decade >= value) {
          step = factor * decade;
          return true;
        }
      }
    }
    return false;
  }
};

// Gives each test a drive without characteristic lines, an assistant that points at it and the
// step shell. No axis is passed to Init, so the assistant starts as that of a full search, not of
// a direct selection.
class CDetailsDrawingHelperTest : public testing::Test {
protected:
  void SetUp() override {
    m_drive.SetString("Motor", "SMP080C-____-_");
    m_drive.SetString("Regelgeraet", "DQS010-_-__");
    // The assistant works on this very drive, not on a copy: tests add curves to m_drive
    // afterwards and the helper finds them.
    m_assistant.Init(&m_drive, nullptr, nullptr, nullptr);
    SetApplicationShell(&m_shell);
  }
  // The shell is registered for the whole process but belongs to the fixture, so it has to be
  // withdrawn before the fixture is destroyed.
  void TearDown() override { SetApplicationShell(nullptr); }

  CDrive m_drive;
  CTestFamilyAssistent m_assistant;
  CDetailsStepShell m_shell;
};

// A curve needs both a name for its column and the family's consent. The cases remove one
// condition at a time, then the styles are checked with everything shown.
TEST_F(CDetailsDrawingHelperTest, PresentAndShownColumnsBecomeTheirCurves) {
  const std::set<std::string> all = {"1_CURVE_MAX", "2_CURVE_KB", "4_CURVE_CONT_MOTOR", "5_CURVE_CONT"};
  const struct {
    const char* name;
    std::vector<const char*> names;
    bool continuousShown;
    std::set<std::string> keys;
  } cases[] = {
      {"every column named and shown", {"n", "Mmax", "Mkb", "Mdauer", "Mdauer_Motor"}, true, all},
      {"column 3 without a name",
       {"n", "Mmax", "Mkb", "", "Mdauer_Motor"},
       true,
       {"1_CURVE_MAX", "2_CURVE_KB", "4_CURVE_CONT_MOTOR"}},
      {"the continuous box unticked",
       {"n", "Mmax", "Mkb", "Mdauer", "Mdauer_Motor"},
       false,
       {"1_CURVE_MAX", "2_CURVE_KB", "4_CURVE_CONT_MOTOR"}},
      {"only two names", {"n", "Mmax"}, true, {"1_CURVE_MAX"}},
  };
  // A table is only accepted by a drive that has none, so each case builds its own drive. The
  // assistant still points at that drive when the iteration ends and must be given another by
  // Reinit before its next use.
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    CDrive drive;
    drive.SetCharacteristicCurvesIfEmpty(
        MakeDetailsCurveTable(c.names, {{0, 20, 15, 8, 7}, {3000, 10, 8, 5, 4}}));
    m_assistant.Reinit(&drive, nullptr, nullptr);
    m_assistant.shown[2] = c.continuousShown;
    CDetailsChart chart;
    FillDetailsChart(chart, m_assistant, false);
    EXPECT_EQ(DetailsCurveKeys(chart), c.keys);
  }

  // The lines' styles: solid, width 1, blue, green, red and grey.
  CDrive drive;
  drive.SetCharacteristicCurvesIfEmpty(MakeDetailsCurveTable({"n", "Mmax", "Mkb", "Mdauer", "Mdauer_Motor"},
                                                             {{0, 20, 15, 8, 7}, {3000, 10, 8, 5, 4}}));
  m_assistant.Reinit(&drive, nullptr, nullptr);
  // Set again so that the style checks do not depend on which case ran last.
  m_assistant.shown[2] = true;
  CDetailsChart chart;
  FillDetailsChart(chart, m_assistant, false);
  // The colour values carry red in the lowest byte: 0xFF0000 is blue, 0x0000FF is red, and
  // 0x147800 is mostly green with a little blue.
  const struct {
    const char* key;
    ChartColor color;
  } styles[] = {{"1_CURVE_MAX", 0xFF0000},
                {"2_CURVE_KB", 0x147800},
                {"5_CURVE_CONT", 0x0000FF},
                {"4_CURVE_CONT_MOTOR", 0x7F7F7F}};
  for (const auto& s : styles) {
    SCOPED_TRACE(s.key);
    const QNCurveStyle expected{s.color, s.color, 0, 1};
    EXPECT_EQ(DetailsCurveOf(chart, s.key).m_style, expected);
  }
  // Column 3 holds 8 and 5 while column 4 holds 7 and 4, so this also proves that the two
  // continuous lines are not exchanged, although their key numbers run the other way round.
  EXPECT_EQ(DetailsCurveYValues(chart, "5_CURVE_CONT"), (std::vector<double>{8, 5}));
}

// The first letter of the column name decides the conversion, in either case: M and F count as a
// torque, P as a power. The speed of the same row supplies the other factor, so one table serves
// both diagrams.
TEST_F(CDetailsDrawingHelperTest, ColumnsAreConvertedToTheDiagramsQuantity) {
  // Column 1 a torque, column 2 a power, column 3 a force in lower case.
  m_drive.SetCharacteristicCurvesIfEmpty(
      MakeDetailsCurveTable({"n", "Mmax", "Pkb", "fdauer"}, {{0, 12, 5, 3}, {1500, 12, 10, 3}}));
  CurvePointList maximum, shortTime, continuous, motorContinuous;
  CDetailsDrawingHelper helper(&m_assistant);

  ASSERT_TRUE(helper.GetCharacteristicCurves(maximum, shortTime, continuous, motorContinuous, false));
  ASSERT_EQ(maximum.size(), 2u);
  ASSERT_EQ(shortTime.size(), 2u);
  EXPECT_EQ(maximum[1].x, 1500);
  EXPECT_EQ(maximum[1].y, 12) << "a torque stays a torque";
  // The row holds 5 kW at speed 0, where the formula would divide by zero; the expected answer is
  // 0 and not infinity.
  EXPECT_EQ(shortTime[0].y, 0) << "no torque from a power at standstill";
  EXPECT_NEAR(shortTime[1].y, 63.661977, 1e-6);
  EXPECT_EQ(continuous[1].y, 3);
  // The table names only four columns, so column 4 has no line even though the family would show
  // it.
  EXPECT_TRUE(motorContinuous.empty());

  // The same lists are passed again without being cleared; the helper has to replace their
  // contents, or index 1 would still show the torque values.
  ASSERT_TRUE(helper.GetCharacteristicCurves(maximum, shortTime, continuous, motorContinuous, true));
  EXPECT_EQ(maximum[0].y, 0);
  EXPECT_NEAR(maximum[1].y, 1.884956, 1e-6);
  EXPECT_EQ(shortTime[1].y, 10) << "a power stays a power";
  EXPECT_NEAR(continuous[1].y, 3 * 2 * 3.14159265358979 * 1500 / 60000, 1e-9) << "a force counts as a torque";

  // Nothing shown: no points, false, and the lists emptied.
  for (bool& shown : m_assistant.shown) shown = false;
  // The table still has its columns, so the false answer comes from the flags alone.
  EXPECT_FALSE(helper.GetCharacteristicCurves(maximum, shortTime, continuous, motorContinuous, true));
  EXPECT_TRUE(maximum.empty() && shortTime.empty() && continuous.empty());
}

// The drive gets a real maximum column and the family allows it, so its absence from the chart can
// only come from the drive being a simulated one.
TEST_F(CDetailsDrawingHelperTest, TheSimulatedDriveShowsOnlyTheFamilysCurvesAndPoints) {
  // The factory returns a plain pointer that the caller owns; the unique_ptr releases it even when
  // an assertion ends the test early.
  std::unique_ptr<CDrive> simulated(CDrive::CreateSimulatedDrive());
  ASSERT_NE(simulated, nullptr);
  simulated->SetCharacteristicCurvesIfEmpty(MakeDetailsCurveTable({"n", "Mmax"}, {{0, 20}, {3000, 10}}));
  m_assistant.Reinit(simulated.get(), nullptr, nullptr);
  m_assistant.reducedShortTime = {{0, 14}, {3000, 7}};
  m_assistant.reducedContinuous = {{0, 6}, {3000, 3}};
  m_assistant.workingPoints = {{500, 4}, {1000, 9}};
  m_assistant.effectivePoint = {{800, 5}};
  CurvePointList lists[4];
  CDetailsDrawingHelper helper(&m_assistant);
  EXPECT_FALSE(helper.GetCharacteristicCurves(lists[0], lists[1], lists[2], lists[3], false));

  CDetailsChart chart;
  FillDetailsChart(chart, m_assistant, false);
  EXPECT_EQ(DetailsCurveKeys(chart), (std::set<std::string>{"3_CURVE_REDUCED_KB", "6_CURVE_REDUCED_CONT",
                                                            "SET_EFFECTIVE", "SET_WORKING_POINTS"}));
  // The reduced curves repeat the colours of their full counterparts, green and red, and differ in
  // the third value, 2 instead of 0. The two point sets use 16 and 17 there, with larger sizes.
  const struct {
    const char* key;
    QNCurveStyle style;
    size_t points;
  } styles[] = {{"3_CURVE_REDUCED_KB", {0x147800, 0x147800, 2, 1}, 2},
                {"6_CURVE_REDUCED_CONT", {0x0000FF, 0x0000FF, 2, 1}, 2},
                {"SET_WORKING_POINTS", {0x5A00C8, 0xFFFFFF, 16, 6}, 2},
                {"SET_EFFECTIVE", {0x0000DC, 0x0000DC, 17, 10}, 1}};
  for (const auto& s : styles) {
    SCOPED_TRACE(s.key);
    EXPECT_EQ(DetailsCurveOf(chart, s.key).m_style, s.style);
    EXPECT_EQ(DetailsCurveOf(chart, s.key).GetPoints().size(), s.points);
  }
  // Axis 1 is the speed and axis 2 the quantity; the titles are those the test family gives for
  // the torque diagram.
  EXPECT_EQ(chart.Axis(1).title, "Speed [1/min]");
  EXPECT_EQ(chart.Axis(2).title, "Torque [Nm]");
  EXPECT_EQ(chart.Settings().bottomMargin, 4);

  // Kinds the families do not know give nothing; without an assistant nothing is drawn.
  CurvePointList points;
  // One number above and one below the known kinds; the effective point then shows that the same
  // call succeeds for a known kind with points.
  EXPECT_FALSE(CDetailsDrawingHelper::GetCurveKind(7, m_assistant, false, points));
  EXPECT_FALSE(CDetailsDrawingHelper::GetCurveKind(-1, m_assistant, false, points));
  EXPECT_TRUE(CDetailsDrawingHelper::GetCurveKind(kCurveEffectivePoint, m_assistant, false, points));
  CTempFolder folder("details-chart");
  EXPECT_FALSE(CDetailsDrawingHelper(nullptr).Draw(folder.PathOf("none.png"), false));
  EXPECT_FALSE(std::filesystem::exists(folder.PathOf("none.png")));
}

// The direct selection of an axis, with two points against the maximum characteristic and one
// against the continuous one.
class CDetailsPointsDirectSelection : public CTestMotorSelection {
public:
  using CTestMotorSelection::CTestMotorSelection;
  // The copy must be of this class too, or a cloned controller would lose the points below.
  CBaseController* Clone() const override { return new CDetailsPointsDirectSelection(*this); }
  // Clearing first means that any other kind, such as the short-time one, answers with an empty
  // list.
  void GetWorkingPointsForCurve(std::vector<std::pair<double, double>>& points, int curveKind) override {
    points.clear();
    if (curveKind == kCurveDirectMaximum) points = {{0, 20}, {1500, 12}};
    if (curveKind == kCurveDirectContinuous) points = {{1000, 6}};
  }
};

// Declared ahead because the class record needs the function's address and the function needs the
// record's.
std::unique_ptr<CObject> CreateDetailsPointsDirectSelection();
// The record carries the name of the direct selection's controller, which is how the axis comes to
// create this class once it is registered.
const CRuntimeClass kDetailsPointsDirectSelection = {"CDirectSelectionController", 1,
                                                     &CreateDetailsPointsDirectSelection};
std::unique_ptr<CObject> CreateDetailsPointsDirectSelection() {
  return std::make_unique<CDetailsPointsDirectSelection>(&kDetailsPointsDirectSelection);
}

TEST_F(CDetailsDrawingHelperTest, TheDirectSelectionShowsItsWorkingPointsInsteadOfTheSearchs) {
  ControllerRegistry& registry = GetMotorSelectionControllerRegistry();
  // The registry is shared by the whole program, so it is copied and put back right after the axis
  // has made its controller. The result is asserted only after that: a failing ASSERT returns at
  // once and would leave the test class registered for later tests.
  const ControllerRegistry saved = registry;
  RegisterControllerClass(registry, kDetailsPointsDirectSelection);
  CAxisDesignController axis;
  const bool created = axis.CreateDirectSelection();
  registry = saved;
  ASSERT_TRUE(created);
  m_assistant.Init(&m_drive, &axis, nullptr, nullptr);
  // The family's own points are filled on purpose: the chart below must leave them out while the
  // axis is a direct selection.
  m_assistant.workingPoints = {{500, 4}};
  m_assistant.effectivePoint = {{800, 5}};
  ASSERT_TRUE(m_assistant.IsDirectSelection());

  CurvePointList points;
  ASSERT_TRUE(m_assistant.GetDirectSelectionPoints(points, kCurveDirectMaximum, true));
  ASSERT_EQ(points.size(), 2u);
  // The first point is 20 Nm at speed 0, which is no power.
  EXPECT_EQ(points[0].y, 0);
  EXPECT_NEAR(points[1].y, 1.884956, 1e-6) << "12 Nm at 1500 1/min in kW";
  // The list still holds the two points of the previous call, so this checks that a kind without
  // points empties it as well.
  EXPECT_FALSE(m_assistant.GetDirectSelectionPoints(points, kCurveDirectShortTime, false));
  EXPECT_TRUE(points.empty());

  CDetailsChart chart;
  FillDetailsChart(chart, m_assistant, false);
  // The short-time kind has no points and therefore gets no key, not an empty curve.
  EXPECT_EQ(DetailsCurveKeys(chart),
            (std::set<std::string>{"SET_WORKING_POINTS_CONT", "SET_WORKING_POINTS_MAX"}));
  EXPECT_EQ(DetailsCurveOf(chart, "SET_WORKING_POINTS_MAX").m_style,
            (QNCurveStyle{0xFF0000, 0xFFFFFF, 16, 6}));
  EXPECT_EQ(DetailsCurveOf(chart, "SET_WORKING_POINTS_CONT").m_style,
            (QNCurveStyle{0x0000FF, 0x0000FF, 17, 6}));
  // This is the torque diagram, so the 20 and 12 Nm arrive unconverted.
  EXPECT_EQ(DetailsCurveYValues(chart, "SET_WORKING_POINTS_MAX"), (std::vector<double>{20, 12}));

  // Without the axis the same assistant is a full search's.
  m_assistant.Init(&m_drive, nullptr, nullptr, nullptr);
  EXPECT_FALSE(m_assistant.GetDirectSelectionPoints(points, kCurveDirectMaximum, false));
  CDetailsChart search;
  FillDetailsChart(search, m_assistant, false);
  // The family's points were never removed; they appear now only because the axis is gone.
  EXPECT_EQ(DetailsCurveKeys(search), (std::set<std::string>{"SET_EFFECTIVE", "SET_WORKING_POINTS"}));
}

// Changes only the shade and leaves the other chart colours at their defaults.
class CDetailsFixedShade : public IMotionChartColorSource {
public:
  MotionChartColors GetMotionChartColors() const override {
    MotionChartColors colors;
    colors.shade = 0xFFC810;
    return colors;
  }
};

TEST_F(CDetailsDrawingHelperTest, HorizontalBandsInTheShadeUnderDarkerSolidGridLines) {
  // Each colour byte is lowered by 0x32 and stops at 0: 0xDC becomes 0xAA, and in 0xFFC810 the
  // bytes become 0xCD, 0x96 and 0. The last row lies around that limit: 0x31 and 0x32 both give 0,
  // 0x33 gives 1.
  const struct {
    ChartColor shade;
    ChartColor grid;
  } darker[] = {{0xDCDCDC, 0xAAAAAA}, {0xFFC810, 0xCD9600}, {0x313233, 0x000001}};
  for (const auto& d : darker) {
    SCOPED_TRACE(d.shade);
    EXPECT_EQ(CDetailsChart::DarkerGridColor(d.shade), d.grid);
  }

  CDetailsChart chart;
  chart.Setup();
  const PlotChartSettings& settings = chart.Settings();
  // No colour source is set at this point, so this is the default shade, and the grid colour is
  // derived from it.
  EXPECT_EQ(settings.bandColor, 0xDCDCDCu);
  EXPECT_EQ(settings.gridColor, 0xAAAAAAu);
  EXPECT_EQ(settings.gridPenStyle, 0);
  EXPECT_TRUE(settings.gridEnabled && settings.horizontalBands);
  EXPECT_FALSE(settings.verticalBands);
  EXPECT_EQ(chart.Axis(1).labelFormat, "%#.2f");
  EXPECT_EQ(chart.Axis(2).labelFormat, "%#.2f");

  // Painted: the bands and the grid lines come before the curve, which they must not cover.
  m_drive.SetCharacteristicCurvesIfEmpty(MakeDetailsCurveTable({"n", "Mmax"}, {{0, 20}, {3000, 10}}));
  CDetailsChart painted;
  FillDetailsChart(painted, m_assistant, false);
  // The filled chart has no scale fitted to its points yet; painting comes after this.
  painted.AutoScale();
  CRecordingChartCanvas canvas({0, 0, kDetailsDiagramWidth, kDetailsDiagramHeight});
  painted.PaintOn(canvas);
  const std::vector<CLunexString>& calls = canvas.GetCalls();
  // Gives the index of the first matching call, or the number of calls when there is none. A
  // missing call would thus look like a very late one, which is why the positions are checked
  // against the size before they are compared.
  const auto position = [&calls](const std::string& call) {
    return std::find(calls.begin(), calls.end(), call) - calls.begin();
  };
  // The recorded calls write colours in decimal: 14474460 is 0xDCDCDC, 11184810 is 0xAAAAAA and
  // 16711680 is 0xFF0000. The band's rectangle is not known here, so only the start of the call
  // and its colour are matched; the leading space keeps the number from matching the tail of a
  // longer one.
  const auto bandFill = std::find_if(calls.begin(), calls.end(), [](const CLunexString& call) {
    return call.find("FillRect") == 0 && call.find(" 14474460") != std::string::npos;
  });
  ASSERT_NE(bandFill, calls.end()) << "a band in 0xDCDCDC";
  const auto gridPen = position("SetPen 11184810 0 1");
  const auto curvePen = position("SetPen 16711680 0 1");
  ASSERT_LT(gridPen, static_cast<long>(calls.size()));
  ASSERT_LT(curvePen, static_cast<long>(calls.size()));
  EXPECT_LT(bandFill - calls.begin(), curvePen);
  EXPECT_LT(gridPen, curvePen);

  // The presets' shade decides.
  const CDetailsFixedShade shade;
  // The source is a local object behind a process-wide pointer, so it is set only around Setup,
  // which takes the shade over into the settings. The checks after the reset rely on those stored
  // values.
  SetMotionChartColorSource(&shade);
  CDetailsChart shaded;
  shaded.Setup();
  SetMotionChartColorSource(nullptr);
  EXPECT_EQ(shaded.Settings().bandColor, 0xFFC810u);
  EXPECT_EQ(shaded.Settings().gridColor, 0xCD9600u);
}

// The width and height of the PNG picture as FreeImage reads it; 0, 0 when it reads none.
std::pair<unsigned, unsigned> DetailsPngSize(const std::string& path) {
  // FreeImage returns null for a file it cannot read, and a picture it does return has to be
  // unloaded by the caller.
  FIBITMAP* picture = FreeImage_Load(FIF_PNG, path.c_str(), PNG_DEFAULT);
  if (picture == nullptr) return {0, 0};
  const std::pair<unsigned, unsigned> size{FreeImage_GetWidth(picture), FreeImage_GetHeight(picture)};
  FreeImage_Unload(picture);
  return size;
}

// Pictures are compared by their bytes, not by their look: the quantity and the continuous line
// must each make a difference, while the size stays the same.
TEST_F(CDetailsDrawingHelperTest, APictureOf500By270ThatFollowsTheCurveBoxes) {
  m_drive.SetCharacteristicCurvesIfEmpty(MakeDetailsCurveTable(
      {"n", "Mmax", "Mkb", "Mdauer", "Mdauer_Motor"},
      {{0, 25.6, 16, 8, 7.5}, {2000, 25.6, 15, 7.8, 7.2}, {4000, 18, 11, 6.5, 6}, {6000, 9, 6, 4, 3.6}}));
  m_assistant.reducedShortTime = {{0, 13}, {4000, 9}};
  m_assistant.reducedContinuous = {{0, 6}, {4000, 5}};
  m_assistant.workingPoints = {{1000, 12}, {3000, 20}, {3000, 5}};
  m_assistant.effectivePoint = {{1800, 6.2}};
  CTempFolder folder("details-chart");
  CDetailsDrawingHelper helper(&m_assistant);
  const std::string torque = folder.PathOf("torque.png"), power = folder.PathOf("power.png"),
                    withoutContinuous = folder.PathOf("without-continuous.png");
  ASSERT_TRUE(helper.Draw(torque, false));
  ASSERT_TRUE(helper.Draw(power, true));
  // Only this flag differs from the first torque picture, so a difference in bytes can come from
  // nothing else.
  m_assistant.shown[2] = false;
  ASSERT_TRUE(helper.Draw(withoutContinuous, false));
  const std::string torqueBytes = ReadTextFile(torque), powerBytes = ReadTextFile(power),
                    withoutBytes = ReadTextFile(withoutContinuous);
  for (const std::string* path : {&torque, &power, &withoutContinuous}) {
    EXPECT_EQ(DetailsPngSize(*path), (std::pair<unsigned, unsigned>{500, 270})) << *path;
  }
  EXPECT_NE(torqueBytes, powerBytes);
  EXPECT_NE(torqueBytes, withoutBytes) << "the continuous line switched off changes the picture";
  // The folder does not exist, so the file cannot be written, and Draw has to report that.
  EXPECT_FALSE(helper.Draw(folder.PathOf("no-such-folder/torque.png"), false));
}

// The worker with libcorvane.so and its test database beside the test program.
class CDetailsLibraryWorker {
public:
  // The environment member is constructed before this body runs, so its folder exists when the log
  // is pointed at it; the log folder is set before the start. Whether the start succeeded is kept
  // in a flag, because a constructor cannot use ASSERT; the test checks it.
  CDetailsLibraryWorker() {
    CCorvaneWorker::SetCallLogFolder(m_environment.Folder().Path());
    started = CCorvaneWorker::Start();
  }
  // Stops the worker while the environment still exists, since members are destroyed after this
  // body. The running check covers a start that failed. The log folder is reset because the one it
  // names belongs to the environment.
  ~CDetailsLibraryWorker() {
    if (CCorvaneWorker::GetInstance().IsRunning()) {
      EXPECT_TRUE(CCorvaneWorker::Stop());
    }
    CCorvaneWorker::SetCallLogFolder("");
  }
  // A copy would stop the one shared worker a second time.
  CDetailsLibraryWorker(const CDetailsLibraryWorker&) = delete;
  CDetailsLibraryWorker& operator=(const CDetailsLibraryWorker&) = delete;
  bool started = false;

private:
  CCorvaneTestEnvironment m_environment;
};

TEST_F(CDetailsDrawingHelperTest, ADriveWithoutLinesAsksTheLibraryOnceAndKeepsThem) {
  // The servo list (kind 5) of the invented SMP080 with DQS010 and DQV120: the library's lines of
  // the drive found are 202 points with five named columns.
  constexpr int32_t kListKindServo = 5;
  // Declared before the drives and parameters, so it is destroyed after them and the worker runs
  // for as long as they exist.
  CDetailsLibraryWorker worker;
  ASSERT_TRUE(worker.started);
  CDrives drives;
  uint32_t duration = 0;
  CCorvaneParameters parameters;
  const CLunexString motor = "SMP080", controller = "DQS010", supply = "DQV120";
  ASSERT_TRUE(CCorvaneWorker::FindCombinations(&duration, &drives, &parameters, &motor, &controller, &supply,
                                               kListKindServo));
  ASSERT_GT(drives.GetRowCount(), 0);
  // Works on a copy of the first result, which the assistant can use independently of the list.
  CDrive found(*drives.GetDrive(0));
  // With lines already present the helper would have no reason to ask, and the count below would
  // not rise.
  ASSERT_TRUE(found.GetCharacteristicCurves().GetPoints().empty());
  m_assistant.Reinit(&found, nullptr, nullptr);

  // The totals run on for the whole process and other tests may have added to them, so only the
  // difference from this value counts.
  const int64_t asked = CCorvaneWorker::GetRequestTotals(CCorvaneWorker::kRequestCharacteristicLines).count;
  CurvePointList lists[4];
  CDetailsDrawingHelper helper(&m_assistant);
  ASSERT_TRUE(helper.GetCharacteristicCurves(lists[0], lists[1], lists[2], lists[3], false));
  EXPECT_EQ(CCorvaneWorker::GetRequestTotals(CCorvaneWorker::kRequestCharacteristicLines).count, asked + 1);
  EXPECT_EQ(found.GetCharacteristicCurves().GetPoints().size(), 202u);
  // The maximum line has one point for each of the table's 202 speeds, so none was dropped on the
  // way.
  EXPECT_EQ(lists[0].size(), 202u);

  // The drive keeps them: the next pictures ask nothing.
  CTempFolder folder("details-chart");
  ASSERT_TRUE(helper.Draw(folder.PathOf("torque.png"), false));
  ASSERT_TRUE(helper.Draw(folder.PathOf("power.png"), true));
  // Two pictures in two quantities leave the count at one request: the power values are converted
  // from the stored lines and not asked for separately.
  EXPECT_EQ(CCorvaneWorker::GetRequestTotals(CCorvaneWorker::kRequestCharacteristicLines).count, asked + 1);
}

}  // namespace
