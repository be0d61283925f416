// CBaseCalculatorAssistentTest.cpp - presets, persistence and the addressing of results, on the
// spindle calculator.
#include "mechanics/calculators/CBaseCalculatorAssistent.h"

#include <gtest/gtest.h>

#include "mechanics/calculators/CInertiaCalculators.h"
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

}  // namespace
