// CBaseCalculatorAssistentTest.cpp - presets, persistence and the addressing of results, on the
// spindle calculator; the dialog's units, on every kind of calculator.
#include "mechanics/calculators/CBaseCalculatorAssistent.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>

#include "mechanics/calculators/CGearRatioCalculatorAssistent.h"
#include "mechanics/calculators/CInertiaCalculators.h"
#include "mechanics/calculators/CInertiaSumCalculators.h"
#include "mechanics/calculators/CMassCalculatorAssistent.h"
#include "mechanics/tests/CalculatorTestSupport.h"

namespace {

using CBaseCalculatorAssistentTest = CCalculatorTest;

TEST_F(CBaseCalculatorAssistentTest, PresetsWinOverTheDefaultsWhichRunOnce) {
  CInertiaSpindleCalculatorAssistent spindle;
  ASSERT_TRUE(spindle.NeedsInit());
  spindle.SetInputs({{"ID_OUTER_DIAMETER", {"MID_SPINDLE_DIAMETER", 0.04, "3"}}});
  EXPECT_FALSE(spindle.NeedsInit());
  EXPECT_DOUBLE_EQ(Number(spindle, "ID_OUTER_DIAMETER", "4"), 40.0);
  EXPECT_EQ(spindle.GetTechvalue("ID_OUTER_DIAMETER")->GetUnit(), "3");
  EXPECT_DOUBLE_EQ(Number(spindle, "ID_INNER_DIAMETER", "4"), 0.0);  // the spindle's default ran

  // A second hand-over does not reset what the user changed since.
  spindle.SetValue("ID_INNER_DIAMETER", 5.0, "4");
  spindle.SetInputs({{"ID_OUTER_DIAMETER", {"MID_SPINDLE_DIAMETER", 50.0, "4"}}});
  EXPECT_DOUBLE_EQ(Number(spindle, "ID_INNER_DIAMETER", "4"), 5.0);
  EXPECT_DOUBLE_EQ(Number(spindle, "ID_OUTER_DIAMETER", "4"), 50.0);
}

TEST_F(CBaseCalculatorAssistentTest, LoadEndsTheNeedForDefaultsEvenWithoutData) {
  CInertiaSpindleCalculatorAssistent spindle;
  EXPECT_FALSE(spindle.Load("SN0.NOTHING"));
  EXPECT_FALSE(spindle.NeedsInit());
  // So the first "INIT" keeps the constructed values: the inner diameter stays 25 mm.
  EXPECT_TRUE(Event(spindle, "INIT"));
  EXPECT_DOUBLE_EQ(Number(spindle, "ID_INNER_DIAMETER", "4"), 25.0);
}

TEST_F(CBaseCalculatorAssistentTest, ResultsAddressTheTargetOrItsElementLine) {
  struct Case {
    const char* element;
    const char* expected;
  };
  for (const Case& c :
       {Case{"", "MID_MOMENT_OF_INERTIA_SPINDLE"}, Case{"2", "MID_MOMENT_OF_INERTIA_SPINDLE_2"}}) {
    SCOPED_TRACE(c.element);
    SetPage("CALCULATOR_ELEMENT_ID", c.element);
    CInertiaSpindleCalculatorAssistent spindle;
    spindle.SetValue("ID_MOMENT_OF_INERTIA", 2.0, "169");
    CalculatorResults results;
    ASSERT_TRUE(spindle.GetResults(kPrefix, results));
    ASSERT_EQ(results.size(), 1u);
    EXPECT_EQ(results[0].id, c.expected);
    EXPECT_DOUBLE_EQ(results[0].value, 2.0);
    EXPECT_EQ(results[0].unit, "169");
  }
}

// A length of every kind of calculator, in mm ("4") as the dialog opens: 250 typed is 250 mm; the
// unit m ("3") chosen alone shows it as 0.25 m; mm chosen again with 20 typed is 20 mm, not the
// 20 m (20000 mm) of a number read in the unit the field had before.
TEST_F(CBaseCalculatorAssistentTest, ATypedNumberIsInTheUnitBesideItAndAUnitAloneConverts) {
  const struct {
    const char* name;
    std::function<std::unique_ptr<CBaseCalculatorAssistent>()> make;
    const char* var;
    const char* id;
    const char* event;
  } cases[] = {
      {"mass", [] { return std::make_unique<CMassCalculatorAssistent>(); }, "ZYLINDER_DIAMETER",
       "ID_CYLINDER_DIAMETER", "IDC_ZYLINDER_CALCULATE_BUTTON"},
      {"table inertia", [] { return std::make_unique<CInertiaTableCalculatorAssistent>(); },
       "ZYLINDER_LENGTH", "ID_CYLINDER_LENGTH", "IDC_ZYLINDER_CALCULATE_BUTTON"},
      {"gear ratio", [] { return std::make_unique<CGearRatioCalculatorAssistent>(false); },
       "OUTER_DIAMETER_DRIVE", "ID_OUTER_DIAMETER_DRIVE", "IDC_RECALCULATE"},
      {"pulley", [] { return std::make_unique<CInertiaBeltAndPulleyCalculatorAssistent>(); },
       "OUTER_DIAMETER", "ID_OUTER_DIAMETER", "IDC_RECALCULATE"},
      {"spindle", [] { return std::make_unique<CInertiaSpindleCalculatorAssistent>(); }, "LENGTH",
       "ID_LENGTH", "IDC_RECALCULATE"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const std::unique_ptr<CBaseCalculatorAssistent> calculator = c.make();
    const CLunexString unit = CLunexString(c.var) + "_UNIT";
    ASSERT_TRUE(Event(*calculator, "INIT"));
    ASSERT_EQ(Dialog(unit.c_str()), "4");
    SetDialog(c.var, "250");
    ASSERT_TRUE(Event(*calculator, c.event));
    EXPECT_DOUBLE_EQ(Number(*calculator, c.id, "4"), 250.0);
    SetDialog(unit.c_str(), "3");
    ASSERT_TRUE(Event(*calculator, c.event));
    EXPECT_DOUBLE_EQ(Number(*calculator, c.id, "4"), 250.0);
    EXPECT_EQ(Dialog(c.var), "0.25");
    EXPECT_EQ(Dialog(unit.c_str()), "3");
    SetDialog(unit.c_str(), "4");
    SetDialog(c.var, "20");
    ASSERT_TRUE(Event(*calculator, c.event));
    EXPECT_DOUBLE_EQ(Number(*calculator, c.id, "4"), 20.0);
    EXPECT_EQ(Dialog(c.var), "20");
    EXPECT_EQ(Dialog(unit.c_str()), "4");
  }
}

}  // namespace
