// RotaryKnifePageTest.cpp - the events of the rotary-knife page: what reaches the connection
// elements, what is written, the calculator refresh, the plus/minus image, the motor count and
// the additional lines.
#include <gtest/gtest.h>

#include "catalogue/objects/CVariant.h"
#include "mechanics/calculators/CCalculatorList.h"
#include "mechanics/controllers/LinearAxisControllers.h"
#include "mechanics/elements/CRotaryKnifeConnectionElementsController.h"
#include "mechanics/rotaryknife/CRotaryKnifeController.h"
#include "mechanics/tests/SpecialMechanicsTestSupport.h"

namespace {

constexpr const char* kDialog = "IDD_MECHANICS_ROTARY_KNIFE";
constexpr const char* kKnifeInertia = "MID_MOMENT_OF_INERTIA_ROTARY_KNIFE";

class RotaryKnifePageTest : public SpecialMechanicsTest {
protected:
  static bool Event(CMechanicsController& controller, const char* event, const char* dialog = kDialog) {
    bool handled = false;
    EXPECT_TRUE(controller.OnDialogEvent(handled, kPage, event, dialog));
    return handled;
  }
  // The page as the last event wrote it, with the arrangement's check boxes.
  static void Show(CRotaryKnifeController& knife) { (void)Event(knife, "IDC_REFRESH"); }
};

TEST_F(RotaryKnifePageTest, InitIsNotPassedOnWhileTheGeneralPagePassesIt) {
  CRotaryKnifeController knife;
  EXPECT_TRUE(Event(knife, "INIT"));
  EXPECT_EQ(Variable("MECHANICS_DATA_COUNT"), "11");  // seven lines of the knife, four of the motor
  EXPECT_EQ(Variable("ADDITIONAL_DATA_COUNT"), "0");
  EXPECT_EQ(Variable("PLUSMINUS_IMAGE"), "/QNImage/RKMinus.gif");
  EXPECT_EQ(Text("SN0.DLGDATA.DLGVARS.RESET_MESSAGE"), "MSG_ResetMechanics");

  CBeltAndPulleyController belt;
  EXPECT_FALSE(Event(belt, "INIT", "IDD_MECHANICS"));
}

TEST_F(RotaryKnifePageTest, ExitAndCancelWriteNoLines) {
  for (const char* event : {"EXIT", "IDC_ABBRECHEN_BUTTON"}) {
    SCOPED_TRACE(event);
    CRotaryKnifeController knife;
    (void)CQNSStore::Remove("SN0.DLGDATA");
    EXPECT_EQ(Event(knife, event), true);
    EXPECT_FALSE(CQNSStore::Exists(MechanicsVariableKey(kPage, "MECHANICS_DATA_COUNT")));
    EXPECT_FALSE(CQNSStore::Exists(MechanicsVariableKey(kPage, "ADDITIONAL_DATA_COUNT")));
    EXPECT_FALSE(CQNSStore::Exists(MechanicsVariableKey(kPage, "SCRIPT_DATA")));
  }
  EXPECT_EQ(m_shell->GetClosedAxisSessions(), (std::vector<CLunexString>{"SN0"}));
}

TEST_F(RotaryKnifePageTest, CheckBoxEventsReachTheConnectionElements) {
  CRotaryKnifeController knife;
  Show(knife);
  SetVariable("G1_CHECK", "true");
  EXPECT_FALSE(Event(knife, "IDC_G1_CHECK"));
  EXPECT_EQ(knife.GetConnectionElementsController()->GetElementCount(), 1);
  EXPECT_EQ(Variable("G1_CHECK"), "true");
  // The gear's lines are additional lines.
  EXPECT_NE(Variable("ADDITIONAL_DATA_COUNT"), "0");
  EXPECT_NE(Variable("SCRIPT_DATA").Find("IDC_MECHANICS_IMAGE_TITLES[0] = 'Gear\\'s';"), -1);

  // A refused combination keeps the switches, shows why and the event goes on.
  SetVariable("M3_CHECK", "true");
  EXPECT_FALSE(Event(knife, "IDC_K1_CHECK"));
  EXPECT_FALSE(knife.GetArrangement().m_motor3);
  EXPECT_EQ(ErrorMessage(), "This arrangement cannot be built.");
  EXPECT_EQ(Variable("M3_CHECK"), "false");
  EXPECT_EQ(knife.GetConnectionElementsController()->GetElementCount(), 1);
}

TEST_F(RotaryKnifePageTest, PlusMinusImageTogglesTheCheckBoxes) {
  CRotaryKnifeController knife;
  Show(knife);
  EXPECT_TRUE(Event(knife, "IDC_PLUSMINUS_IMAGE"));
  EXPECT_FALSE(knife.GetArrangement().m_expanded);
  EXPECT_EQ(Variable("HIDE_CHECKBOXES"), "true");
  (void)Event(knife, "IDC_PLUSMINUS_IMAGE");
  EXPECT_EQ(Variable("PLUSMINUS_IMAGE"), "/QNImage/RKMinus.gif");
}

TEST_F(RotaryKnifePageTest, MotorDataReceivesTheNumberOfMotors) {
  CRotaryKnifeController knife;
  // The page already shows a motor line with the count before each switch.
  Show(knife);
  const struct {
    const char* checked;
    int motors;
  } cases[] = {{"true", 2}, {"false", 1}};
  for (const auto& row : cases) {
    SCOPED_TRACE(row.checked);
    SetVariable("M2_CHECK", row.checked);
    (void)Event(knife, "IDC_M2_CHECK");
    int motors = 0;
    ASSERT_TRUE(knife.GetInt("MID_NUMBER_OF_MOTORS", motors));
    EXPECT_EQ(motors, row.motors);
    // The page shows the new count: reading it back keeps it.
    ASSERT_TRUE(knife.ReadPage(kPage));
    ASSERT_TRUE(knife.GetInt("MID_NUMBER_OF_MOTORS", motors));
    EXPECT_EQ(motors, row.motors);
  }
}

TEST_F(RotaryKnifePageTest, SecondRollerRefreshesAnUntouchedKnifeInertia) {
  for (bool untouched : {true, false}) {
    SCOPED_TRACE(untouched);
    (void)CQNSStore::Remove("SN0.DLGDATA");
    CRotaryKnifeController knife;
    knife.SetString("MID_DIAMETER_ROLLERS", "100");
    knife.SetString("MID_DIAMETER_ROLLERS_UNIT", "4");
    // The knife calculator has computed the inertia of one roller.
    MechanicsDataLines lines;
    (void)knife.InitPage(lines);
    CCalculatorList& calculators = knife.GetCalculatorList();
    calculators.FeedInputs(lines, kCalculationInertiaRotaryKnife);
    CBaseCalculatorAssistent* calculator = calculators.Find(kCalculationInertiaRotaryKnife);
    ASSERT_NE(calculator, nullptr);
    (void)calculator->OnDialogEvent(kPage, "INIT", "");
    CalculatorResults results;
    ASSERT_TRUE(calculator->GetResults(kPage, results));
    const double oneRoller = CQNTechvalue(results.front().unit, results.front().value).GetValue("69");
    ASSERT_GT(oneRoller, 0.0);
    const double typed = 0.25;
    knife.SetString(kKnifeInertia,
                    untouched ? CVariant(oneRoller).ToString(-8) : CVariant(typed).ToString(-8));
    knife.SetString(CMechanicsController::MakeUnitKey(kKnifeInertia), "69");

    Show(knife);
    SetVariable("W2_CHECK", "true");
    EXPECT_FALSE(Event(knife, "IDC_W2_CHECK"));
    ASSERT_EQ(knife.GetArrangement().GetNumberOfRollers(), 2);
    // The page shows the refreshed line; reading it back stores it (with the page's six digits).
    ASSERT_TRUE(knife.ReadPage(kPage));
    EXPECT_NEAR(knife.GetOwnInertia(), untouched ? 2.0 * oneRoller : typed, 1e-5 * oneRoller);
  }
}

TEST_F(RotaryKnifePageTest, AdditionalLinesReadBackOnlyWithACount) {
  CRotaryKnifeController knife;
  RotaryKnifeArrangement& arrangement = knife.GetArrangement();
  arrangement.m_roller2 = true;
  arrangement.m_rollerCoupling1 = true;
  knife.GetRollCoupling().SetDouble("MID_MOMENT_OF_INERTIA_ROLLER_COUPLING", 2.0, "69");
  arrangement.m_gear = true;
  auto* elements =
      dynamic_cast<CRotaryKnifeConnectionElementsController*>(knife.GetConnectionElementsController());
  ASSERT_NE(elements, nullptr);
  ASSERT_TRUE(elements->OnArrangementEvent(kDialog, arrangement, "IDC_G1_CHECK"));
  CConnectionElement* gear = elements->GetConnectionElements().GetAt(0);
  gear->SetTechvalue("MID_EFFICIENCY", "1", 0.9);
  // A page with the mechanics lines but without additional lines.
  MechanicsDataLines mechanics;
  (void)knife.InitPage(mechanics);
  ASSERT_TRUE(mechanics.WriteDataLines(kPage, "MECHANICS_DATA", "MECHANICS_DATA_COUNT"));
  EXPECT_FALSE(knife.ReadAdditionalLines(kPage));
  arrangement.WriteCheckBoxes(kPage);
  (void)Event(knife, "IDC_REFRESH");
  ASSERT_TRUE(arrangement.m_rollerCoupling1);
  EXPECT_EQ(knife.GetRollCoupling().GetMomentOfInertia(), 2.0);
  EXPECT_DOUBLE_EQ(gear->GetEfficiency(), 0.9);

  // The page's array with the coupling line changed to 4 kg·cm².
  MechanicsDataLines additional;
  (void)knife.BuildAdditionalLines(additional);
  ASSERT_TRUE(additional.SetLineValueWithUnit("169", "MID_MOMENT_OF_INERTIA_ROLLER_COUPLING", "4"));
  ASSERT_TRUE(additional.WriteDataLines(kPage, "ADDITIONAL_DATA", "ADDITIONAL_DATA_COUNT"));
  ASSERT_TRUE(knife.ReadAdditionalLines(kPage));
  EXPECT_NEAR(knife.GetRollCoupling().GetMomentOfInertia(), 0.0004, 1e-15);

  // A count larger than the array reads only what is there.
  SetVariable("ADDITIONAL_DATA_COUNT", "40");
  ASSERT_TRUE(knife.ReadAdditionalLines(kPage));
  EXPECT_NEAR(knife.GetRollCoupling().GetMomentOfInertia(), 0.0004, 1e-15);
}

}  // namespace
