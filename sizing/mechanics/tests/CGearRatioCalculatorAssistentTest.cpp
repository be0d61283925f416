// CGearRatioCalculatorAssistentTest.cpp - defaults, checks, ratio and reduced inertia of the
// gear-ratio calculator.
#include "mechanics/calculators/CGearRatioCalculatorAssistent.h"

#include <gtest/gtest.h>

#include "mechanics/tests/CalculatorTestSupport.h"

namespace {

// The tests drive the calculator as the page does: an INIT event fills the dialog with defaults,
// SetWheels overwrites the entries, and IDC_RECALCULATE makes the calculator read them and show
// its results or a message.
class CGearRatioCalculatorAssistentTest : public CCalculatorTest {
protected:
  // The output wheel comes first, as in the ratio: SetWheels("100", "50", ...) gives 100 / 50 = 2.
  // Bores, densities and units keep what INIT wrote.
  static void SetWheels(const char* outputOuter, const char* driveOuter, const char* width) {
    SetDialog("OUTER_DIAMETER_OUTPUT", outputOuter);
    SetDialog("OUTER_DIAMETER_DRIVE", driveOuter);
    SetDialog("WHEEL_WIDTH", width);
  }
};

TEST_F(CGearRatioCalculatorAssistentTest, TheFirstInitShowsTheDefaults) {
  CGearRatioCalculatorAssistent gear(false);
  ASSERT_TRUE(Event(gear, "INIT", "IDD_CALCULATION_GEAR_RATIO"));
  // Two equal diameters of 25 give the ratio 1 even though the wheel width is missing. The inertia
  // needs the width, so it stays 0 and the message asks for it.
  const std::pair<const char*, const char*> shown[] = {
      {"OUTER_DIAMETER_DRIVE", "25"},
      {"OUTER_DIAMETER_DRIVE_UNIT", "4"},
      {"OUTER_DIAMETER_OUTPUT", "25"},
      {"MATERIAL_DENSITY_DRIVE", "7.86"},
      {"MATERIAL_DENSITY_DRIVE_UNIT", "77"},
      {"MATERIAL_DENSITY_OUTPUT", "7.86"},
      {"GEAR_RATIO", "1"},
      {"INERTIA", "0"},
      {"GEAR_RATIO_IMAGE", "/MekastoImages/J_gear_ratio.gif"},
  };
  for (const auto& [var, text] : shown) EXPECT_EQ(Dialog(var), text) << var;
  EXPECT_EQ(Message(), MechanicsTestTranslate("MSG_NoWheelWidth"));

  // The constructor argument selects the belt variant, which here shows in the picture alone.
  CGearRatioCalculatorAssistent belt(true);
  ASSERT_TRUE(Event(belt, "INIT", "IDD_CALCULATION_GEAR_RATIO"));
  EXPECT_EQ(Dialog("GEAR_RATIO_IMAGE"), "/MekastoImages/J_pulley_ratio.gif");
}

TEST_F(CGearRatioCalculatorAssistentTest, RatioAndReducedInertiaOfTwoSolidWheels) {
  CGearRatioCalculatorAssistent gear(false);
  ASSERT_TRUE(Event(gear, "INIT", "IDD_CALCULATION_GEAR_RATIO"));
  SetWheels("100", "50", "20");
  // Entries written to the dialog reach the calculator with this event; without it the results of
  // INIT would still stand.
  ASSERT_TRUE(Event(gear, "IDC_RECALCULATE", "IDD_CALCULATION_GEAR_RATIO"));
  EXPECT_EQ(Message(), "");
  EXPECT_EQ(Dialog("GEAR_RATIO"), "2");
  // Each wheel 7860 · π · 0.02 · D⁴ / 32: drive (D 0.05 m) 9.64466e-5, output (D 0.1 m)
  // 1.543146e-3; reduced 9.64466e-5 + 1.543146e-3 / 2² = 4.822836e-4 kg·m².
  EXPECT_DOUBLE_EQ(Number(gear, "ID_MOMENT_OF_INERTIA", "69"), 0.0004822835597112458);
  double ratio = 0.0;
  // The unit starts with a text that cannot be a result, so the empty one afterwards proves that
  // Calculate has set it: a ratio has no unit.
  CLunexString unit = "x";
  ASSERT_TRUE(gear.Calculate(kPrefix, ratio, unit));
  EXPECT_EQ(ratio, 2.0);
  EXPECT_EQ(unit, "");
}

TEST_F(CGearRatioCalculatorAssistentTest, RefusedWheelsKeepTheLastResults) {
  struct Case {
    const char* label;
    const char* outputOuter;
    const char* driveOuter;
    const char* outputInner;
    const char* message;
    const char* ratio;
  };
  // The width is valid in both cases, so the diameters alone cause the refusal. With 0 and 0 no
  // ratio can be formed and the 1 from INIT remains. In the second case only the inertia depends
  // on the bore of 30 in a wheel of 25.
  const Case cases[] = {
      {"both outer diameters 0: the output's message wins", "0", "0", "0", "MSG_NoOuterDiameterOutput", "1"},
      // The ratio is still computed: 25 / 50.
      {"a bore wider than its wheel", "25", "50", "30", "MSG_OuterGreaterInner", "0.5"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.label);
    // A new calculator per case, so that the results kept after a refusal are those of INIT and
    // not of the case before.
    CGearRatioCalculatorAssistent gear(false);
    ASSERT_TRUE(Event(gear, "INIT", "IDD_CALCULATION_GEAR_RATIO"));
    SetWheels(c.outputOuter, c.driveOuter, "20");
    SetDialog("INNER_DIAMETER_OUTPUT", c.outputInner);
    // A refused calculation still answers the event with true; the refusal shows in the message
    // and the unchanged inertia.
    ASSERT_TRUE(Event(gear, "IDC_RECALCULATE", "IDD_CALCULATION_GEAR_RATIO"));
    EXPECT_EQ(Message(), MechanicsTestTranslate(c.message));
    EXPECT_EQ(Number(gear, "ID_MOMENT_OF_INERTIA", "69"), 0.0);
    EXPECT_EQ(Dialog("GEAR_RATIO"), c.ratio);
  }
}

// Both results go to the lines of the element the page opened the calculator for.
TEST_F(CGearRatioCalculatorAssistentTest, AllResultsAddressTheElementLines) {
  struct Case {
    const char* element;
    const char* ratioId;
    const char* inertiaId;
  };
  // An element id is appended to both line ids with an underscore; an empty one leaves them plain.
  const Case cases[] = {
      {"", "MID_GEAR_RATIO", "MID_MOMENT_OF_INERTIA"},
      {"2", "MID_GEAR_RATIO_2", "MID_MOMENT_OF_INERTIA_2"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.element);
    // The element id is on the page before the calculator is created and initialised, the order in
    // which a page opens it.
    SetPage("CALCULATOR_ELEMENT_ID", c.element);
    CGearRatioCalculatorAssistent gear(false);
    ASSERT_TRUE(Event(gear, "INIT", "IDD_CALCULATION_GEAR_RATIO"));
    SetWheels("100", "50", "20");
    ASSERT_TRUE(Event(gear, "IDC_RECALCULATE", "IDD_CALCULATION_GEAR_RATIO"));
    CalculatorResults results;
    ASSERT_TRUE(gear.GetAllResults(results));
    // The checks below index the list, so a wrong size has to end the test here. The ratio comes
    // first, the inertia second.
    ASSERT_EQ(results.size(), 2u);
    EXPECT_EQ(results[0].id, c.ratioId);
    EXPECT_EQ(results[0].value, 2.0);
    EXPECT_EQ(results[0].unit, "");
    EXPECT_EQ(results[1].id, c.inertiaId);
    EXPECT_DOUBLE_EQ(results[1].value, 0.0004822835597112458);  // the worked pair above, in kg·m²
    EXPECT_EQ(results[1].unit, "69");
  }
}

}  // namespace
