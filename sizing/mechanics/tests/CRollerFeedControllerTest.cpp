// CRollerFeedControllerTest.cpp - the roller feed: material mass, derived gear ratio, lines,
// page flag, checks and report.
#include "mechanics/controllers/CRollerFeedController.h"

#include <gtest/gtest.h>

#include "catalogue/objects/CQNTechvalue.h"
#include "catalogue/units/UnitFormatTable.h"
#include "mechanics/controllers/RollerFeedFormulas.h"
#include "mechanics/tests/SpecialMechanicsTestSupport.h"

namespace {

using CRollerFeedControllerTest = SpecialMechanicsTest;

// A roller feed whose other checks pass, so that the one under test decides.
void MakeValid(CRollerFeedController& feed) {
  // A feed roller of 100, a straightening roller of 50 and a ratio of 3 also give the derived
  // ratio 3 * 50 / 100 = 1.5 that several tests expect. No straightening efficiency is set here,
  // so a test of that check has to store its own.
  feed.SetString("MID_DIAMETER_FEED_ROLLERS", "100");
  feed.SetString("MID_GEAR_RATIO", "3");
  feed.SetString("MID_DIAMETER_STRAIGHTENING_ROLLERS", "50");
}

// The mass is density times width times MID_MATERIAL_STRENGTH times the sum of both lengths, with
// each factor converted from its own unit first. A controller with nothing stored yields 0 rather
// than an error.
TEST_F(CRollerFeedControllerTest, ShiftedMassIsTheMaterialInMachineAndLoop) {
  CRollerFeedController feed;
  EXPECT_DOUBLE_EQ(feed.GetShiftedMass(), 0.0);
  // The units are mixed on purpose: the same sum without conversion would miss the result by
  // powers of ten.
  const struct {
    const char* id;
    const char* value;
    const char* unit;
  } inputs[] = {{"MID_MATERIAL_DENSITY", "7.85", "77"},  // 7850 kg/m³
                {"MID_MATERIAL_WIDTH", "500", "4"},
                {"MID_MATERIAL_STRENGTH", "0.002", "3"},
                {"MID_LENGTH_IN_MACHINE", "1", "3"},
                {"MID_LENGTH_IN_LOOP", "2000", "4"}};
  for (const auto& input : inputs) {
    feed.SetString(input.id, input.value);
    // The unit lives under its own key beside the value, so both have to be stored for the number
    // to mean what the table says.
    feed.SetString(CMechanicsController::MakeUnitKey(input.id), input.unit);
  }
  // In kilograms and metres: 7850 * 0.5 * 0.002 * (1 + 2) = 23.55.
  EXPECT_NEAR(feed.GetShiftedMass(), 23.55, 1e-9);
}

// The ratio is the gear ratio times the straightening diameter divided by the feed diameter, for
// example 3 * 50 / 100 = 1.5. A feed diameter of zero or below gives 0 instead of a division, and
// so does a quotient too large for a double, as in the last row.
TEST_F(CRollerFeedControllerTest, StraighteningGearRatioFormula) {
  const struct {
    double feed;
    double straightening;
    double ratio;
    double expected;
  } cases[] = {{100, 50, 3, 1.5}, {0, 50, 3, 0.0}, {-10, 50, 3, 0.0}, {1e-300, 1e300, 1e300, 0.0}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.feed);
    // The result starts with a foreign unit and a value no case expects, so the formula has to
    // overwrite both, also where the outcome is 0.
    CQNTechvalue result("4", 99.0);
    CalcStraighteningGearRatio(result, CQNTechvalue("4", c.feed), CQNTechvalue("4", c.straightening),
                               CQNTechvalue("93", c.ratio));
    EXPECT_EQ(result.GetUnit(), "93");
    EXPECT_DOUBLE_EQ(result.GetValue("93"), c.expected);
  }
}

// The derived line is computed from the stored values whenever the lines are built, so a changed
// diameter shows up only after another Init.
TEST_F(CRollerFeedControllerTest, DerivedRatioLineFollowsTheStoredValues) {
  CRollerFeedController feed;
  SetVariable("ROLLER_CHECK", "TRUE");
  (void)feed.ReadPage(kPage);
  // The page flag has to be read before the lines are built, because it decides whether the
  // straightening lines exist at all.
  ASSERT_TRUE(feed.HasStraighteningRollers());
  MakeValid(feed);
  MechanicsDataLines lines = Init(feed);
  // With straightening rollers the page has 18 lines, against 10 without them.
  EXPECT_EQ(Ids(lines).size(), 18u);
  MechanicsDataLine derived = Line(lines, "MID_GEAR_RATIO_STRAIGHTENING_ROLLERS");
  EXPECT_EQ(derived.m_kind, kLineDerived);
  EXPECT_EQ(derived.m_value, "1.5");
  EXPECT_EQ(derived.m_displayUnit, "93");
  // The derived ratio depends on this diameter, so its line submits the page on a change. Without
  // straightening rollers the handler is empty.
  EXPECT_EQ(Line(lines, "MID_DIAMETER_FEED_ROLLERS").m_itemHandler, "onchanged=\"qnSubmit(this);\"");
  // Nothing was stored for this efficiency; the line shows the default of 1.
  EXPECT_EQ(Line(lines, "MID_EFFICIENCY_STRAIGHTENING_ROLLERS").m_value, "1");

  feed.SetString("MID_DIAMETER_FEED_ROLLERS", "0");
  lines = Init(feed);
  // A zero feed diameter allows no ratio, and the line then shows empty text, not "0".
  EXPECT_EQ(Line(lines, "MID_GEAR_RATIO_STRAIGHTENING_ROLLERS").m_value, "");
}

// A new controller already stores its roller flag as 0, while the gear ratio exists only as a
// displayed default until the page is written.
TEST_F(CRollerFeedControllerTest, NewControllerWithoutRollers) {
  CRollerFeedController feed;
  EXPECT_FALSE(feed.HasStraighteningRollers());
  // Starting at -1 tells a stored 0 apart from an output that was never written.
  int rollers = -1;
  ASSERT_TRUE(feed.GetInt("MID_ROLLERS_CHECK", rollers));
  EXPECT_EQ(rollers, 0);
  const MechanicsDataLines lines = Init(feed);
  EXPECT_EQ(Ids(lines).size(), 10u);
  // The page has no gear ratio line here, yet FormatLineValue below still answers with the default
  // of 1 for that id.
  EXPECT_FALSE(lines.HasLine("MID_GEAR_RATIO"));
  EXPECT_EQ(Line(lines, "MID_DIAMETER_FEED_ROLLERS").m_itemHandler, "");
  EXPECT_EQ(feed.FormatLineValue(lines, "MID_GEAR_RATIO", "36"),
            FormatValueWithUnit(GetUnitFormatTable(), "1", true, false, 1.0));

  // Writing the page stores the gear ratio nobody entered.
  feed.WritePageImages(kPage);
  double ratio = 0.0;
  // GetDouble succeeds only because writing the page stored the default; later calculations can
  // then read it like an entered value.
  ASSERT_TRUE(feed.GetDouble("MID_GEAR_RATIO", ratio));
  EXPECT_DOUBLE_EQ(ratio, 1.0);
  EXPECT_EQ(Variable("ROLLER_CHECK"), "false");
}

// A check box that is off may send nothing, so the flag cannot keep its old value when the
// variable is missing. In any letter case tested, "true" switches it on; "yes" does not.
TEST_F(CRollerFeedControllerTest, PageFlagIsReadOnEveryPage) {
  CRollerFeedController feed;
  const struct {
    const char* posted;  // null: no check box on the page
    bool expected;
  } cases[] = {{"TRUE", true}, {"true", true}, {"false", false}, {"yes", false}, {nullptr, false}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.posted != nullptr ? c.posted : "absent");
    // The flag is on before each read, so that an absent box must turn it off.
    SetVariable("ROLLER_CHECK", "true");
    (void)feed.ReadPage(kPage);
    // Confirms the starting state; without it the rows that expect false could pass on a flag that
    // was never on.
    ASSERT_TRUE(feed.HasStraighteningRollers());
    if (c.posted != nullptr) {
      SetVariable("ROLLER_CHECK", c.posted);
    } else {
      (void)CQNSStore::Remove(MechanicsVariableKey(kPage, "ROLLER_CHECK"));
    }
    (void)feed.ReadPage(kPage);
    EXPECT_EQ(feed.HasStraighteningRollers(), c.expected);
  }
}

// Each failing row breaks a single rule, so the message names that rule. The straightening
// efficiency counts only with the rollers present: 1.2 passes without them and fails with them.
// Its bounds 0 and 1 are both allowed.
TEST_F(CRollerFeedControllerTest, ValidationOrderAndStraighteningEfficiency) {
  const struct {
    bool rollers;
    const char* feedDiameter;
    const char* ratio;
    const char* efficiency;
    const char* message;  // "" passes
  } cases[] = {
      {false, "0", "3", "0.5", "MSG_NoDiameterFeedRollers"},
      {false, "100", "0", "0.5", "MSG_NoRatioFeedRollers"},
      {false, "100", "3", "1.2", ""},
      {true, "100", "3", "1.2", "MSG_WrongStraighteningRollersEfficiency"},
      {true, "100", "3", "-0.1", "MSG_WrongStraighteningRollersEfficiency"},
      {true, "100", "3", "0", ""},
      {true, "100", "3", "1", ""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << c.rollers << " " << c.feedDiameter << " " << c.ratio << " "
                                    << c.efficiency);
    CRollerFeedController feed;
    SetVariable("ROLLER_CHECK", c.rollers ? "true" : "false");
    (void)feed.ReadPage(kPage);
    MakeValid(feed);
    // The row's values replace those from MakeValid, which leaves the straightening diameter of 50
    // as its only lasting contribution.
    feed.SetString("MID_DIAMETER_FEED_ROLLERS", c.feedDiameter);
    feed.SetString("MID_GEAR_RATIO", c.ratio);
    feed.SetString("MID_EFFICIENCY_STRAIGHTENING_ROLLERS", c.efficiency);
    // The message outlives a single check, so it is cleared to keep the text of a failed row out
    // of a passing one.
    SetErrorMessage("");
    EXPECT_EQ(feed.Validate(), *c.message == '\0');
    EXPECT_EQ(ErrorMessage(), c.message);
  }
  // MakeValid is left out here because it would supply the straightening diameter whose absence is
  // under test.
  CRollerFeedController feed;
  SetVariable("ROLLER_CHECK", "true");
  (void)feed.ReadPage(kPage);
  feed.SetString("MID_DIAMETER_FEED_ROLLERS", "100");
  feed.SetString("MID_GEAR_RATIO", "3");
  EXPECT_FALSE(feed.Validate());
  EXPECT_EQ(ErrorMessage(), "MSG_NoDiameterStraighteningRollers");
}

// The option text picks the section: the straightening section by its name, the general one by an
// empty text.
TEST_F(CRollerFeedControllerTest, ReportWithAndWithoutStraighteningRollers) {
  CRollerFeedController feed;
  ReportRows rows;
  ASSERT_TRUE(feed.WriteReportSection(rows, "Straightening Rollers"));
  // Without the rollers the section still succeeds and holds one row with a single text cell, so
  // callers cannot count on four cells per row.
  ASSERT_EQ(rows.size(), 1u);
  EXPECT_EQ(rows[0], (ReportRow{"TEXT_NO_ROLLERS_SELECTED"}));
  ASSERT_TRUE(feed.WriteReportSection(rows, ""));
  EXPECT_EQ(rows.size(), 7u);

  SetVariable("ROLLER_CHECK", "true");
  (void)feed.ReadPage(kPage);
  MakeValid(feed);
  ASSERT_TRUE(feed.WriteReportSection(rows, "Straightening Rollers"));
  // Three rows after the seven of the previous call show that the section replaces the rows and
  // does not append to them.
  ASSERT_EQ(rows.size(), 3u);
  EXPECT_EQ(rows[0][0], "TEXT_DIAMETER_STRAIGHTENING_ROLLERS2");
  EXPECT_EQ(rows[0][1], "50 mm");
  // No deflecting choice stored: the force is the chosen quantity.
  EXPECT_EQ(rows[1][2], "TEXT_DEFLECTING_FORCE");
  EXPECT_EQ(rows[1][3], "0");
  EXPECT_EQ(rows[2][1], "1.5");
  // The choice is stored under one key made of the three ids joined by "|", and its number is a
  // zero-based position in that list: 1 selects the torque.
  feed.SetInt("MID_DEFLECTING_FORCE|MID_DEFLECTING_TORQUE|MID_DEFLECTING_POWER", 1);
  ASSERT_TRUE(feed.WriteReportSection(rows, "Straightening Rollers"));
  EXPECT_EQ(rows[1][2], "TEXT_DEFLECTING_TORQUE");
}

// The calculator kind decides which controller value a dialog field is tied to: kind 14 links the
// roller diameter field to the straightening rollers, kind 13 links the same field to the feed
// rollers.
TEST_F(CRollerFeedControllerTest, PresetsAndTargets) {
  CRollerFeedController feed;
  CalculatorInputs inputs;
  ASSERT_TRUE(feed.GetCalculatorInputs(inputs, 14));
  EXPECT_EQ(inputs["ID_OUTER_DIAMETER_ROLLERS"].id, "MID_DIAMETER_STRAIGHTENING_ROLLERS");
  EXPECT_EQ(inputs["ID_OUTER_DIAMETER_ROLLERS"].unit, "4");
  // The map still holds the entry of kind 14, which this call must replace.
  ASSERT_TRUE(feed.GetCalculatorInputs(inputs, 13));
  EXPECT_EQ(inputs["ID_OUTER_DIAMETER_ROLLERS"].id, "MID_DIAMETER_FEED_ROLLERS");
  CalculatorInputs none;
  // A kind this controller does not serve is refused and adds no entry to the map.
  EXPECT_FALSE(feed.GetCalculatorInputs(none, 11));
  EXPECT_TRUE(none.empty());

  const struct {
    const char* id;
    bool found;
    const char* unit;
  } targets[] = {{"MID_FRICTION_FACTOR", true, "1"},
                 {"MID_FRICTION_FACTOR_STRAIGHTENING_ROLLERS", true, "1"},
                 {"MID_MATERIAL_DENSITY", true, "77"},
                 {"MID_MATERIAL_WIDTH", false, "kept"}};
  for (const auto& t : targets) {
    SCOPED_TRACE(t.id);
    // The seeded unit "kept" shows whether the call wrote one.
    CCalculatorValue target{"", 5.0, "kept"};
    EXPECT_EQ(feed.GetTypicalValueTarget(target, "", t.id), t.found);
    // The id is set even when the answer is false, so a caller has to go by the return value and
    // not by a filled id.
    EXPECT_EQ(target.id, t.id);
    EXPECT_EQ(target.unit, t.unit);
  }
}

}  // namespace
