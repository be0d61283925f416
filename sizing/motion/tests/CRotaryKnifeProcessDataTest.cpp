// CRotaryKnifeProcessDataTest.cpp - the computing range of the rotary knife's details page, the
// sized values from the axis, the material-speed curve and its picture.
#include "motion/special/CRotaryKnifeProcessData.h"

#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <vector>

#include "catalogue/store/CQNSStore.h"
#include "foundation/files/CTmpFiles.h"
#include "mechanics/axis/CAxisDesignController.h"
#include "mechanics/axis/ControllerRegistries.h"
#include "mechanics/tests/MechanicsTestSupport.h"
#include "motion/chart/CMKQNChart.h"
#include "motion/chart/CPointHost.h"
#include "motion/controller/StandInRotaryKnifeControllers.h"
#include "motion/special/CCPMDrawingHelper.h"
#include "motion/tests/KnifeMaterialSpeedDouble.h"
#include "motion/tests/MotionTestSupport.h"
#include "motion/tests/PictureTestSupport.h"
#include "platform/tests/support/TempFolder.h"
#include "selection-client/data/CDrive.h"

namespace {

constexpr const char* kDetails = "SN0.DLGDATA.DLGVARS.IDD_DETAILS.";

// Sized for 0.2 to 0.6 m at 2 m/s, computing range as sized.
CRotaryKnifeProcessData MakeSizedProcessData() {
  CRotaryKnifeProcessData data;
  const CQNTechvalue minimum("3", 0.2);
  const CQNTechvalue maximum("3", 0.6);
  const CQNTechvalue speed("20", 2);
  // The true pass fills the sized limits and the false pass the computing limits. Both ranges
  // therefore start out equal, and a test can tell afterwards which of the two a read has changed.
  for (bool original : {true, false}) {
    data.SetMinFormatLength(&minimum, original);
    data.SetMaxFormatLength(&maximum, original);
  }
  data.SetMaterialSpeed(&speed, true);
  return data;
}

using CRotaryKnifeProcessDataTest = CMechanicsUnitTablesTest;

// Each row writes a page with one object and reads it with another. A limit may widen the sized
// range or equal it, but not cut into it: 0.25 as minimum fails against the sized 0.2, and 0.5 as
// maximum against the sized 0.6. A minimum of 0 is still taken, a negative one is not.
TEST_F(CRotaryKnifeProcessDataTest, TheComputingRangeMustHoldTheSizedRange) {
  const struct {
    const char* label;
    double minimum, maximum;  // read from the page, unit "3"
    const char* message;      // null: taken
  } cases[] = {
      {"as sized", 0.2, 0.6, nullptr},
      {"wider", 0.1, 0.9, nullptr},
      {"down to 0", 0, 0.6, nullptr},
      {"minimum above the sized one", 0.25, 0.9, "MSG_CPM_MIN_FORMATLENGTH"},
      {"negative minimum", -0.1, 0.9, "MSG_CPM_MIN_FORMATLENGTH"},
      {"maximum below the sized one", 0.1, 0.5, "MSG_CPM_MAX_FORMATLENGTH"},
  };
  for (const auto& row : cases) {
    SCOPED_TRACE(row.label);
    CRotaryKnifeProcessData data = MakeSizedProcessData();
    const CQNTechvalue pageMin("3", row.minimum);
    const CQNTechvalue pageMax("3", row.maximum);
    // This second object stands for the user's entries: it carries only the computing limits and
    // puts them under SN0, where the object under test reads them.
    CRotaryKnifeProcessData page;
    page.SetMinFormatLength(&pageMin, false);
    page.SetMaxFormatLength(&pageMax, false);
    page.WriteValuesToPage("SN0");
    (void)CQNSStore::Remove("SN0.DLGDATA.DLGVARS.ERROR_MESSAGE");
    // The preset text shows that an accepted page leaves the caller's message alone instead of
    // emptying it.
    CLunexString message = "untouched";
    EXPECT_EQ(data.ReadDetailsPage(message, "SN0"), row.message == nullptr);
    EXPECT_EQ(message, row.message != nullptr ? row.message : "untouched");
    CLunexString errorLine;
    // The key was removed before the read, so finding it here means that this very read wrote the
    // error line.
    EXPECT_EQ(CQNSStore::GetString("SN0.DLGDATA.DLGVARS.ERROR_MESSAGE", errorLine), row.message != nullptr);
    // A rejected page changes neither limit, not even the one that was acceptable. With 0.25 and
    // 0.9 on the page the maximum alone would pass, yet the range stays 0.2 to 0.6.
    const double expectedMin = row.message == nullptr ? row.minimum : 0.2;
    const double expectedMax = row.message == nullptr ? row.maximum : 0.6;
    EXPECT_DOUBLE_EQ(data.GetMinFormatLength(false).GetValue("3"), expectedMin);
    EXPECT_DOUBLE_EQ(data.GetMaxFormatLength(false).GetValue("3"), expectedMax);
    EXPECT_DOUBLE_EQ(data.GetMinFormatLength(true).GetValue("3"), 0.2);
  }
}

// The fallback for a missing key is the sized limit, not the last computing limit. The maximum is
// first moved to 1.2 and only the minimum is put on the page; after the read the maximum is 0.6,
// so the 1.2 is gone.
TEST_F(CRotaryKnifeProcessDataTest, AMissingPageKeyLeavesTheSizedValue) {
  CRotaryKnifeProcessData data = MakeSizedProcessData();
  const CQNTechvalue wider("3", 1.2);
  data.SetMaxFormatLength(&wider, false);
  ASSERT_TRUE(CQNSStore::SetString(CLunexString(kDetails) + "MIN_FORMATLENGTH_FOR_COMPUTING", "0.1"));
  CLunexString message;
  ASSERT_TRUE(data.ReadDetailsPage(message, "SN0"));
  EXPECT_DOUBLE_EQ(data.GetMinFormatLength(false).GetValue("3"), 0.1);
  EXPECT_DOUBLE_EQ(data.GetMaxFormatLength(false).GetValue("3"), 0.6);
  EXPECT_DOUBLE_EQ(data.GetOriginalMaxMaterialSpeed().GetValue("20"), 2);
}

// One probe of the drive: side, format length, and the phases the profile controller's profile of
// that side had while the drive was tested.
struct CpmProbe {
  bool minimal;
  double length;
  // Expected to be 1, the phase count of the profile the motor-selection double copies in before
  // each try. A 3 or a 2 would mean that the drive was tested on the axis's own profile.
  int phasesDuringTest;
};

// An axis with the rotary knife's profile and motor-selection controllers; the knife was sized for
// 0.2 to 0.6 m at 2 m/s with a cutting angle of 36. The minimal-format profile has three phases,
// the maximal one two; the drive's tests see profiles of one.
class CRotaryKnifeAxisTest : public CMechanicsUnitTablesTest {
protected:
  void SetUp() override {
    CMechanicsUnitTablesTest::SetUp();
    // The controllers are created from their class names, so both classes have to be registered
    // before CreateControllers runs.
    RegisterControllerClass(GetMotionProfileControllerRegistry(), CRotaryKnifeProfileBase::kRuntimeClass);
    RegisterControllerClass(GetMotorSelectionControllerRegistry(), CKnifeMaterialSpeedDouble::kRuntimeClass);
    ASSERT_TRUE(m_axis.CreateControllers("", "CMPRotaryKnifeController", "CKnifeMaterialSpeedDouble", false));
    // The casts give null if the axis made a controller of another class. The assertions below
    // then end SetUp, and GoogleTest skips the test body that would use the pointers.
    m_profiles = dynamic_cast<CRotaryKnifeProfileBase*>(m_axis.GetMotionProfileController());
    m_motor = dynamic_cast<CKnifeMaterialSpeedDouble*>(m_axis.GetMotorSelectionController());
    ASSERT_NE(m_profiles, nullptr);
    ASSERT_NE(m_motor, nullptr);
    m_profiles->SetProcessValues(CQNTechvalue("71", 36), CQNTechvalue("3", 0.2), CQNTechvalue("3", 0.6),
                                 CQNTechvalue("20", 2));
    CMotionProfile minimal;
    // The phase counts 3 and 2 differ from each other and from the double's 1, so a count alone
    // tells which profile is in the controller.
    for (int i = 0; i < 3; ++i) minimal.InsertPhase(MakeLinearTestPhase("CONSTANT", true, 0.1, 0.2, 2), -1);
    CMotionProfile maximal;
    maximal.InsertPhase(MakeLinearTestPhase("CONSTANT", true, 0.2, 0.4, 2), -1);
    maximal.InsertPhase(MakeLinearTestPhase("CONSTANT", true, 0.1, 0.2, 2), -1);
    m_profiles->CopyMotionProfile(minimal, true);
    m_profiles->CopyMotionProfile(maximal, false);
  }

  // The drive manages 2 m/s except for the shortest minimal format (nothing) and the maximal
  // formats above 0.85 m (1.5 m/s); every test of it is recorded.
  void SelectScriptedDrive(bool selected = true) {
    m_motor->SetDrive(selected, true, [this](bool minimal, double length) {
      // The double copies its profile into the controller before it asks for the limit, so the
      // phase count taken here is that of the profile being tried.
      m_probes.push_back({minimal, length, m_profiles->GetMotionProfile(minimal).GetPhaseCount()});
      // With a limit of 0 no positive speed passes. The double goes on taking off 5 % until the
      // speed is below 1e-4 and then answers 0, which takes nearly 200 recorded tries for one
      // length.
      if (minimal) return length < 0.12 ? 0.0 : 2.0;
      return length > 0.85 ? 1.5 : 2.0;
    });
  }

  // The result keeps pointers to the fixture's axis and drive and must not outlive them. Update
  // comes first because it fills the computing range with the sized 0.2 to 0.6 m, which the
  // setters then replace; the sized range itself stays.
  CRotaryKnifeProcessData MakeUpdatedData(double computingMin, double computingMax) {
    CRotaryKnifeProcessData data;
    data.Update(&m_axis, &m_drive);
    const CQNTechvalue minimum("3", computingMin);
    const CQNTechvalue maximum("3", computingMax);
    data.SetMinFormatLength(&minimum, false);
    data.SetMaxFormatLength(&maximum, false);
    return data;
  }

  CAxisDesignController m_axis;
  CDrive m_drive;
  CRotaryKnifeProfileBase* m_profiles = nullptr;
  CKnifeMaterialSpeedDouble* m_motor = nullptr;
  std::vector<CpmProbe> m_probes;
};

TEST_F(CRotaryKnifeAxisTest, UpdateTakesTheSizedValuesAsComputingRange) {
  CRotaryKnifeProcessData data;
  // Without a drive Update takes over nothing, not even the axis, and the limits stay at 0. The
  // same object can be updated properly afterwards.
  data.Update(&m_axis, nullptr);
  EXPECT_EQ(data.GetAxis(), nullptr);
  EXPECT_EQ(data.GetMinFormatLength(true).GetValue("3"), 0);

  data.Update(&m_axis, &m_drive);
  EXPECT_EQ(data.GetAxis(), &m_axis);
  EXPECT_EQ(data.GetDrive(), &m_drive);
  EXPECT_DOUBLE_EQ(data.GetMinFormatLength(true).GetValue("3"), 0.2);
  EXPECT_DOUBLE_EQ(data.GetMaxFormatLength(true).GetValue("3"), 0.6);
  EXPECT_DOUBLE_EQ(data.GetMinFormatLength(false).GetValue("3"), 0.2);
  EXPECT_DOUBLE_EQ(data.GetMaxFormatLength(false).GetValue("3"), 0.6);
  EXPECT_DOUBLE_EQ(data.GetOriginalMaxMaterialSpeed().GetValue("20"), 2);
  EXPECT_DOUBLE_EQ(data.GetDouble("ID_CUTTING_ANGLE", "71"), 36);

  // An axis without a rotary-knife profile leaves the values.
  CAxisDesignController plain;
  CRotaryKnifeProcessData untouched;
  untouched.Update(&plain, &m_drive);
  // The axis is stored although it has no values to offer, so a non-null axis does not prove that
  // the sized range was filled.
  EXPECT_EQ(untouched.GetAxis(), &plain);
  EXPECT_EQ(untouched.GetMinFormatLength(true).GetValue("3"), 0);
}

TEST_F(CRotaryKnifeAxisTest, TheCurveProbesOutsideTheSizedRange) {
  // 2 m/s falls by 5 % to 2·0.95^6 = 1.47018378125 before it is within 1.5.
  const double slowed = 1.47018378125;
  // A widened side is probed at four evenly spaced lengths, without the sized limit itself: 0.1 to
  // 0.2 gives steps of 0.025, 0.6 to 1.0 steps of 0.1, and 0.6 to 0.8 steps of 0.05. A side left
  // as sized, or a minimum of 0, is not probed. Then the sized limit is the curve's point on that
  // side, at the sized 2 m/s.
  const struct {
    const char* label;
    double computingMin, computingMax;
    bool driveSelected;
    CurvePoints points;
    // Lengths the drive was asked about, including those that give no point: 0.1 is probed in the
    // wider row but missing from its curve.
    std::vector<double> probed;
  } cases[] = {
      {"as sized", 0.2, 0.6, true, {{0.2, 2}, {0.6, 2}}, {}},
      // Below: 0.1, 0.125, 0.15, 0.175 (0.1 manages no speed); above: 0.7, 0.8, 0.9, 1.0.
      {"wider",
       0.1,
       1.0,
       true,
       {{0.125, 2}, {0.15, 2}, {0.175, 2}, {0.7, 2}, {0.8, 2}, {0.9, slowed}, {1.0, slowed}},
       {0.1, 0.125, 0.15, 0.175, 0.7, 0.8, 0.9, 1.0}},
      {"down to 0",
       0,
       0.8,
       true,
       {{0.2, 2}, {0.65, 2}, {0.7, 2}, {0.75, 2}, {0.8, 2}},
       {0.65, 0.7, 0.75, 0.8}},
      {"no drive selected", 0.1, 1.0, false, {}, {}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.label);
    // All rows share the fixture, so the probes of the row before have to go.
    m_probes.clear();
    SelectScriptedDrive(c.driveSelected);
    const CRotaryKnifeProcessData data = MakeUpdatedData(c.computingMin, c.computingMax);
    // A leftover point shows that the curve replaces the caller's list, also when there is no
    // curve and the list must end up empty.
    CurvePoints points = {{9, 9}};
    EXPECT_EQ(data.ComputeCpmCurve(points), !c.points.empty());
    ASSERT_EQ(points.size(), c.points.size());
    for (size_t i = 0; i < points.size(); ++i) {
      EXPECT_NEAR(points[i].first, c.points[i].first, 1e-12) << i;
      EXPECT_NEAR(points[i].second, c.points[i].second, 1e-12) << i;
    }
    // Each length is tested once at 2 m/s and again at every slower speed.
    std::vector<double> probed;
    // Neighbouring probes of equal length are folded into one entry. The length 0.9, for example,
    // is tried seven times, from 2 m/s down to 1.47, but counts once.
    for (const CpmProbe& probe : m_probes) {
      if (probed.empty() || std::fabs(probed.back() - probe.length) > 1e-12) probed.push_back(probe.length);
      EXPECT_EQ(probe.minimal, probe.length < 0.2);
      // The drive was tested on the profile of the format, not on the axis's own.
      EXPECT_EQ(probe.phasesDuringTest, 1);
    }
    ASSERT_EQ(probed.size(), c.probed.size());
    for (size_t i = 0; i < probed.size(); ++i) EXPECT_NEAR(probed[i], c.probed[i], 1e-12) << i;
    // Both profiles are the axis's own again.
    EXPECT_EQ(m_profiles->GetMotionProfile(true).GetPhaseCount(), 3);
    // The double leaves its one-phase profile in the controller, so these counts hold only because
    // the curve computation puts the axis's profiles back.
    EXPECT_EQ(m_profiles->GetMotionProfile(false).GetPhaseCount(), 2);
    // The total of 0.2 s and 0.1 s shows that the phases' contents came back too, not just their
    // number.
    EXPECT_DOUBLE_EQ(m_profiles->GetMotionProfile(false).GetTotalTime().GetValue("16"), 0.3);
  }
}

// Three things are covered: an axis without the controllers, an object that was never updated, and
// the picture, for which the page then gets the fallback image.
TEST_F(CRotaryKnifeAxisTest, WithoutTheRotaryKnifeControllersThereIsNoCurve) {
  CAxisDesignController plain;
  CRotaryKnifeProcessData data;
  data.Update(&plain, &m_drive);
  CurvePoints points = {{1, 1}};
  EXPECT_FALSE(data.ComputeCpmCurve(points));
  EXPECT_TRUE(points.empty());
  EXPECT_FALSE(CRotaryKnifeProcessData().ComputeCpmCurve(points));
  data.WriteCpmImage("SN0");
  EXPECT_EQ(Text("SN0.DLGDATA.DLGVARS.IDD_DETAILS.CPM_IMAGE"), "/QNImages/leer.gif");
}

TEST_F(CRotaryKnifeAxisTest, TheChartOfTheCurve) {
  const struct {
    CurvePoints points;
    // In the second row the speeds differ, so the highest one is the scale maximum without the
    // factor 1.05, and the axis ends at 4·1.5 = 6. In the first row the length axis gets 0.1 of
    // room on either side of 0.2 and 0.6.
    double xMin, xMax, yMax;  // user ranges; xMin kChartUnset: chosen by the chart
  } cases[] = {
      // Two equal speeds: the scale maximum is 2·1.05, the axis reaches 1.5 times it.
      {{{0.2, 2}, {0.6, 2}}, 0.1, 0.7, 3.15},
      {{{0.1, 1}, {0.2, 2}, {0.6, 4}}, kChartUnset, kChartUnset, 6},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.points.size());
    CMKQNChart chart;
    CCPMDrawingHelper::SetUpChart(c.points, chart);
    EXPECT_EQ(chart.GetClientRect().Width(), 500);
    EXPECT_EQ(chart.GetClientRect().Height(), 270);
    EXPECT_EQ(chart.Axis(2).title, "LABEL_CPM");
    EXPECT_EQ(chart.Axis(1).title, "LABEL_LAENGE");
    EXPECT_EQ(chart.Axis(2).labelFormat, "%.2f");
    EXPECT_EQ(chart.Settings().bottomMargin, 4);
    EXPECT_DOUBLE_EQ(chart.Axis(1).userMin, c.xMin);
    EXPECT_DOUBLE_EQ(chart.Axis(1).userMax, c.xMax);
    EXPECT_EQ(chart.Axis(2).userMin, 0);
    EXPECT_DOUBLE_EQ(chart.Axis(2).userMax, c.yMax);
    ASSERT_EQ(chart.GetCurves().size(), 1u);
    const auto* curve = dynamic_cast<const CPointCurve*>(chart.GetCurves().at("CPM"));
    ASSERT_NE(curve, nullptr);
    EXPECT_EQ(curve->GetPoints(), c.points);
    // 65280 is 0x00FF00: only the middle byte is set, so the colour is green whichever end red is
    // stored at. The picture test below looks for this green.
    EXPECT_EQ(curve->m_style.lineColor, 65280u);
    EXPECT_EQ(curve->m_style.fillColor, 65280u);
  }
}

// The page is written twice from the same data, first without and then with a place for pictures.
// The first pass also shows that a missing picture does not keep the other values off the page.
TEST_F(CRotaryKnifeAxisTest, TheDetailsPageShowsThePictureOfTheCurve) {
  SelectScriptedDrive();
  const CRotaryKnifeProcessData data = MakeUpdatedData(0.2, 0.6);
  // Without a temporary-file registry no picture can be made.
  data.WriteDetailsPage("SN0");
  EXPECT_EQ(Text("SN0.DLGDATA.DLGVARS.IDD_DETAILS.CPM_IMAGE"), "/QNImages/leer.gif");
  EXPECT_NE(Text("SN0.DLGDATA.DLGVARS.IDD_DETAILS.MAX_FORMATLAENGE"), "");

  CTempFolder folder("cpmpictures");
  CTmpFiles tmpFiles;
  ASSERT_TRUE(tmpFiles.SetTempDir(folder.Path()));
  SetApplicationTmpFiles(&tmpFiles);
  data.WriteDetailsPage("SN0");
  const CLunexString url = Text("SN0.DLGDATA.DLGVARS.IDD_DETAILS.CPM_IMAGE");
  ASSERT_EQ(url.substr(0, 5), "/tmp/");
  // The address on the page is "/tmp/" followed by the file name, so dropping five characters and
  // adding the rest to the folder gives the file on disk.
  const PictureFacts facts =
      ReadPictureFacts((std::filesystem::path(folder.Path()) / url.substr(5).c_str()).string());
  // The picture has the size of the chart's client rectangle, 500 by 270.
  EXPECT_EQ(facts.width, 500u);
  EXPECT_EQ(facts.height, 270u);
  EXPECT_TRUE(facts.greenSeen);
  SetApplicationTmpFiles(nullptr);
}

}  // namespace
