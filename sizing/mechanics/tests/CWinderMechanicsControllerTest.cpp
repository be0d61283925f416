// CWinderMechanicsControllerTest.cpp - the winder: the inferred path-material quantity, the
// shown roll-shaft defaults, the diameter check and the typical-value targets.
#include "mechanics/controllers/CWinderMechanicsController.h"

#include <gtest/gtest.h>

#include "mechanics/tests/SpecialMechanicsTestSupport.h"

namespace {

using CWinderMechanicsControllerTest = SpecialMechanicsTest;

// The tests set named text values on a winder controller and look at what it makes of them: the
// lines built by the page's first event, the path-material predicates, the result of Validate with
// its message, and the report rows. Init builds new lines from the values held at that moment, so
// a value must be set before the call that should show it. The error message is kept outside the
// controller, so a test with several cases has to clear it between them.
constexpr const char* kChoice = "MID_PATH_MATERIAL_TENSION|MID_PATH_MATERIAL_FORCE|MID_PATH_MATERIAL_POWER";

// A quantity counts when its number is above 0, and force is asked before power: 3 and 5 select
// index 1, while 0 and 5 select index 2. A force of -2 counts as little as 0, which leaves the
// tension at index 0.
TEST_F(CWinderMechanicsControllerTest, QuantityWithoutStoredChoiceFollowsForceAndPower) {
  const struct {
    const char* force;
    const char* power;
    int selected;
  } cases[] = {{"0", "5", 2}, {"3", "5", 1}, {"0", "0", 0}, {"-2", "0", 0}};
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << c.force << " " << c.power);
    CWinderMechanicsController winder;
    winder.SetString("MID_PATH_MATERIAL_FORCE", c.force);
    winder.SetString("MID_PATH_MATERIAL_POWER", c.power);
    EXPECT_EQ(Line(Init(winder), kChoice).m_selectedIndex, c.selected);
    EXPECT_EQ(winder.IsPathMaterialTension(), c.selected == 0);
    EXPECT_EQ(winder.IsPathMaterialForce(), c.selected == 1);
    EXPECT_EQ(winder.IsPathMaterialPower(), c.selected == 2);
  }
  // A stored choice wins over the values.
  CWinderMechanicsController winder;
  winder.SetString("MID_PATH_MATERIAL_FORCE", "3");
  // The choice is stored as the text of its index under the joined id. The predicate is asked
  // before Init, so it has to work from the stored value and not from built lines.
  winder.SetString(kChoice, "2");
  EXPECT_TRUE(winder.IsPathMaterialPower());
  EXPECT_EQ(Line(Init(winder), kChoice).m_selectedIndex, 2);
}

TEST_F(CWinderMechanicsControllerTest, RollShaftDefaultsAreShownNotStored) {
  CWinderMechanicsController winder;
  const MechanicsDataLines lines = Init(winder);
  EXPECT_EQ(Ids(lines).size(), 16u);
  EXPECT_EQ(Line(lines, "MID_ROLL_SHAFT_OUTER_DIAMETER").m_value, "200");
  EXPECT_EQ(Line(lines, "MID_ROLL_SHAFT_WIDTH").m_value, "1000");
  EXPECT_EQ(Line(lines, "MID_ROLL_SHAFT_DENSITY").m_value, "7.86");
  EXPECT_EQ(Line(lines, "MID_ROLL_SHAFT_INNER_DIAMETER").m_value, "0");
  // Building the lines must leave the controller's values untouched; otherwise a shown default
  // would count as input.
  for (const char* id : {"MID_ROLL_SHAFT_OUTER_DIAMETER", "MID_ROLL_SHAFT_WIDTH", "MID_ROLL_SHAFT_DENSITY"}) {
    EXPECT_FALSE(winder.HasValue(id)) << id;
  }
  // Both stored diameters read as 0.
  EXPECT_FALSE(winder.Validate());
  EXPECT_EQ(ErrorMessage(), "MSG_INNER_DIAMETER_BIGGER_OUTER_DIAMETER");

  winder.SetString("MID_ROLL_SHAFT_OUTER_DIAMETER", "80");
  EXPECT_EQ(Line(Init(winder), "MID_ROLL_SHAFT_OUTER_DIAMETER").m_value, "80");
}

// 50 in unit "4" equals 0.05 in unit "3", so the second case is refused after conversion, where
// bare numbers would let 50 pass over 0.05. Equal diameters are refused, and 50.001 over 50 is
// enough.
TEST_F(CWinderMechanicsControllerTest, OuterDiameterMustExceedInner) {
  const struct {
    const char* inner;
    const char* innerUnit;
    const char* outer;
    bool valid;
  } cases[] = {{"50", "4", "50", false},
               {"0.05", "3", "50", false},
               {"50", "4", "50.001", true},
               {"60", "4", "50", false}};
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << c.inner << " " << c.outer);
    CWinderMechanicsController winder;
    winder.SetString("MID_ROLL_SHAFT_INNER_DIAMETER", c.inner);
    winder.SetString("MID_ROLL_SHAFT_INNER_DIAMETER_UNIT", c.innerUnit);
    winder.SetString("MID_ROLL_SHAFT_OUTER_DIAMETER", c.outer);
    winder.SetString("MID_ROLL_SHAFT_OUTER_DIAMETER_UNIT", "4");
    SetErrorMessage("");
    EXPECT_EQ(winder.Validate(), c.valid);
    EXPECT_EQ(ErrorMessage(), c.valid ? "" : "MSG_INNER_DIAMETER_BIGGER_OUTER_DIAMETER");
  }
}

TEST_F(CWinderMechanicsControllerTest, TypicalValuesOnlyForTheDensities) {
  CWinderMechanicsController winder;
  // The recognisable contents show that a refused id leaves the target's id alone.
  CCalculatorValue target{"kept", 3.0, "kept"};
  EXPECT_FALSE(winder.GetTypicalValueTarget(target, "", "MID_PATH_MATERIAL_WIDTH"));
  EXPECT_EQ(target.id, "kept");
  for (const char* id : {"MID_PATH_MATERIAL_DENSITY", "MID_ROLL_SHAFT_DENSITY"}) {
    ASSERT_TRUE(winder.GetTypicalValueTarget(target, "", id)) << id;
    EXPECT_EQ(target.id, id);
    EXPECT_EQ(target.unit, "77");
  }
}

TEST_F(CWinderMechanicsControllerTest, ReportShowsTheChosenQuantity) {
  CWinderMechanicsController winder;
  // No choice is stored, so the report has to infer the force from the 3, as the lines do.
  winder.SetString("MID_PATH_MATERIAL_FORCE", "3");
  ReportRows rows;
  ASSERT_TRUE(winder.WriteReportSection(rows, "Path Material"));
  ASSERT_EQ(rows.size(), 3u);
  EXPECT_EQ(rows[2][2], "TEXT_PATH_MATERIAL_FORCE");
  EXPECT_EQ(rows[2][3], "3");
  ASSERT_TRUE(winder.WriteReportSection(rows, ""));
  EXPECT_EQ(rows.size(), 7u);
}

}  // namespace
