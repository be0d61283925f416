// CAxisDesignControllerTest.cpp - the axis's controllers: creation with and without keeping,
// pairing, load and save, report routing and the project descriptions.
#include "mechanics/axis/CAxisDesignController.h"

#include <gtest/gtest.h>

#include <sstream>

#include "host/tests/HostTestSupport.h"
#include "mechanics/framework/CReportContext.h"
#include "mechanics/tests/AxisTestSupport.h"

namespace {

using CAxisDesignControllerTest = CAxisTest;

// Gives null for an axis without a motor selection and for one of another class, so the callers
// test the result before they use it.
const CTestMotorSelection* MotorSelectionOf(const CAxisDesignController& axis) {
  return dynamic_cast<const CTestMotorSelection*>(axis.GetMotorSelectionController());
}

}  // namespace

TEST_F(CAxisDesignControllerTest, ANewAxisIsNamedByTheTranslationOfUnnamed) {
  CAxisDesignController axis;
  EXPECT_EQ(axis.GetAxisName(), "Unbenannt");
  EXPECT_EQ(axis.GetMechanicsController(), nullptr);
  EXPECT_EQ(axis.GetMotorSelectionController(), nullptr);
  // Having no mechanics is not enough for a direct selection; a new axis has no motor selection
  // either.
  EXPECT_FALSE(axis.IsDirectSelection());
  EXPECT_EQ(axis.GetMotorSelectionSummary(), "");
}

TEST_F(CAxisDesignControllerTest, CreateControllersKeepsWhatDidNotChange) {
  struct SCase {
    const char* name;
    const char* mechanics;
    const char* profile;
    const char* motor;
    bool keep;
    bool result;
    const char* marks[3];  // mechanics, profile, motor afterwards: "" for a new controller
  };
  // Unchanged class names keep everything, even without the keep flag. With the flag, a changed
  // mechanics or profile replaces itself and the motor selection, which is linked to both, while
  // the other one stays. A different motor selection alone changes nothing under the flag. An
  // empty motor selection is refused with all marks intact; a class that cannot be created leaves
  // the axis with no controllers, even in the last row, where the flag is set and P1 did not
  // change.
  const SCase cases[] = {
      {"same classes", "A", "P1", "M1", false, true, {"mechanics", "profile", "motor"}},
      {"keep, profile changed", "A", "P2", "M1", true, true, {"mechanics", "", ""}},
      {"keep, mechanics changed", "B", "P1", "M1", true, true, {"", "profile", ""}},
      {"keep, only the motor selection changed",
       "A",
       "P1",
       "CDirectSelectionController",
       true,
       true,
       {"mechanics", "profile", "motor"}},
      {"no keep, profile changed", "A", "P2", "M1", false, true, {"", "", ""}},
      {"empty motor selection", "B", "P2", "", false, false, {"mechanics", "profile", "motor"}},
      {"unknown class", "A", "P1", "M2", false, false, {"(none)", "(none)", "(none)"}},
      {"creation throws", "THROWS", "P1", "M1", false, false, {"(none)", "(none)", "(none)"}},
      {"no controller made", "EMPTY", "P1", "M1", true, false, {"(none)", "(none)", "(none)"}},
  };
  for (const SCase& row : cases) {
    SCOPED_TRACE(row.name);
    CAxisDesignController axis;
    // Built anew for each row, because a failed row can leave no controllers to compare with; the
    // marks tell a kept controller from a new one.
    MakeFullAxis(axis, "A", "P1");
    axis.SetString("MECHANIC_ID", "A");
    EXPECT_EQ(axis.CreateControllers(row.mechanics, row.profile, row.motor, row.keep), row.result);
    EXPECT_EQ(Mark(axis.GetMechanicsController()), row.marks[0]);
    EXPECT_EQ(Mark(axis.GetMotionProfileController()), row.marks[1]);
    EXPECT_EQ(Mark(axis.GetMotorSelectionController()), row.marks[2]);
    EXPECT_EQ(axis.GetText("MECHANIC_ID"), "A") << "the named values stay";
    // A kept or new motor selection must point at the axis's present controllers: after the row
    // that changes to B, a link to the old mechanics would refer to an object the axis has given
    // up. Rows that end without controllers skip this block.
    if (const CTestMotorSelection* motor = MotorSelectionOf(axis)) {
      EXPECT_EQ(motor->m_mechanics, axis.GetMechanicsController());
      EXPECT_EQ(motor->m_motionProfile, axis.GetMotionProfileController());
      EXPECT_EQ(motor->GetOwner(), &axis);
    }
  }
}

TEST_F(CAxisDesignControllerTest, AFailedCreationIsLogged) {
  CHostTestScope scope;
  CAxisDesignController axis;
  // A can be created, so the missing mechanics afterwards shows that one failing class takes the
  // others with it.
  EXPECT_FALSE(axis.CreateControllers("A", "NO_SUCH_PROFILE", "M1", false));
  EXPECT_EQ(axis.GetMechanicsController(), nullptr);
  EXPECT_NE(
      scope.LogText().find("CAxisDesignController::CreateControllers() cannot create NO_SUCH_PROFILE\n"),
      std::string::npos);
}

TEST_F(CAxisDesignControllerTest, ADirectSelectionHasOnlyItsMotorSelection) {
  CAxisDesignController axis;
  MakeFullAxis(axis, "A", "P1");
  ASSERT_TRUE(axis.CreateDirectSelection());
  EXPECT_EQ(axis.GetMechanicsController(), nullptr);
  EXPECT_EQ(axis.GetMotionProfileController(), nullptr);
  EXPECT_TRUE(axis.IsDirectSelection());
  EXPECT_EQ(axis.GetText("MOTOR_SELECTION_ID"), "CDirectSelectionController");
  // The mark is set between the two calls; a second call that built a new controller would lose
  // it.
  axis.GetMotorSelectionController()->SetString("MARK", "direct");
  ASSERT_TRUE(axis.CreateDirectSelection());
  EXPECT_EQ(Mark(axis.GetMotorSelectionController()), "direct") << "a direct selection stays";
}

TEST_F(CAxisDesignControllerTest, SaveAndLoadGoThroughTheAxisNode) {
  CAxisDesignController axis;
  axis.SetAxisName("Feed");
  // An empty profile name is allowed and gives an axis without a profile, which makes the save
  // below write the profile's id but no node for its data.
  ASSERT_TRUE(axis.CreateControllers("A", "", "M1", false));
  axis.SetString("MECHANIC_ID", "A");
  axis.SetString("MOTOR_SELECTION_ID", "M1");
  axis.GetMechanicsController()->SetString("MARK", "mechanics");
  axis.GetMotorSelectionController()->SetString("MARK", "motor");
  ASSERT_TRUE(axis.Save("AXES.AXIS0"));
  EXPECT_EQ(Text("AXES.AXIS0.AXIS_NAME"), "Feed");
  EXPECT_EQ(Text("AXES.AXIS0.AXIS_DATA.MECHANICS_ID"), "A");
  EXPECT_TRUE(CQNSStore::Exists("AXES.AXIS0.AXIS_DATA.MOTION_PROFILE_ID"));
  EXPECT_FALSE(CQNSStore::Exists("AXES.AXIS0.AXIS_DATA.MOTION_PROFILE"));
  EXPECT_TRUE(CQNSStore::Exists("AXES.AXIS0.AXIS_DATA.MOTOR_SELECTION.DATA"));

  CAxisDesignController loaded;
  ASSERT_TRUE(loaded.Load("AXES.AXIS0"));
  EXPECT_EQ(loaded.GetAxisName(), "Feed");
  EXPECT_EQ(Mark(loaded.GetMechanicsController()), "mechanics");
  EXPECT_EQ(loaded.GetMotionProfileController(), nullptr);
  EXPECT_EQ(Mark(loaded.GetMotorSelectionController()), "motor");
  EXPECT_EQ(loaded.GetText("MOTOR_SELECTION_ID"), "M1");

  // One unknown id makes the whole load fail: the motor selection under the same node is unchanged
  // in the store, but neither it nor the controllers from the first load remain on the axis.
  ASSERT_TRUE(CQNSStore::SetString("AXES.AXIS0.AXIS_DATA.MECHANICS_ID", "UNKNOWN"));
  EXPECT_FALSE(loaded.Load("AXES.AXIS0"));
  EXPECT_EQ(loaded.GetMechanicsController(), nullptr);
  EXPECT_EQ(loaded.GetMotorSelectionController(), nullptr);
}

TEST_F(CAxisDesignControllerTest, ACopyHasItsOwnPairedControllers) {
  CAxisDesignController axis;
  MakeFullAxis(axis, "A", "P1");
  // The copy gets controllers of its own, with their owner and the links of the motor selection
  // set to the copy; links taken over as they are would lead into the original axis.
  CAxisDesignController copy(axis);
  ASSERT_NE(copy.GetMechanicsController(), nullptr);
  EXPECT_NE(copy.GetMechanicsController(), axis.GetMechanicsController());
  EXPECT_EQ(Mark(copy.GetMotionProfileController()), "profile");
  EXPECT_EQ(copy.GetMechanicsController()->GetOwner(), &copy);
  const CTestMotorSelection* motor = MotorSelectionOf(copy);
  ASSERT_NE(motor, nullptr);
  EXPECT_EQ(motor->m_mechanics, copy.GetMechanicsController());
  EXPECT_EQ(motor->m_motionProfile, copy.GetMotionProfileController());
}

TEST_F(CAxisDesignControllerTest, ReportSectionsGoByTheirName) {
  struct SCase {
    const char* section;
    const char* controller;  // the one that received it; null: none
  };
  // The beginning of the name decides, with its case: Mechanics Motor goes to the mechanics
  // although it contains Motor, and mechanics in small letters goes to nobody. Values goes to the
  // motor selection without naming it.
  const SCase cases[] = {{"Mechanics Motor", "mechanics"},
                         {"Motion Profile Phases", "profile"},
                         {"Values", "motor"},
                         {"Motor Data", "motor"},
                         {"mechanics", nullptr},
                         {"Summary", nullptr}};
  CAxisDesignController axis;
  MakeFullAxis(axis, "A", "P1");
  CReportContext context;
  for (const SCase& row : cases) {
    SCOPED_TRACE(row.section);
    // Cleared before every row, since a section left from the row before would look like a wrong
    // receiver.
    for (CBaseController* controller : {axis.GetMechanicsController(), axis.GetMotionProfileController(),
                                        axis.GetMotorSelectionController()}) {
      controller->SetString("LAST_SECTION", "");
    }
    EXPECT_EQ(axis.WriteReportSection(context, row.section), row.controller != nullptr);
    for (CBaseController* controller : {axis.GetMechanicsController(), axis.GetMotionProfileController(),
                                        axis.GetMotorSelectionController()}) {
      // Checks all three controllers, so a section that reached a second one as well is noticed.
      const bool receiver = row.controller != nullptr && Mark(controller) == row.controller;
      EXPECT_EQ(controller->GetText("LAST_SECTION"), receiver ? row.section : "") << Mark(controller);
    }
  }
  CAxisDesignController empty;
  EXPECT_FALSE(empty.WriteReportSection(context, "Mechanics"));
}

TEST_F(CAxisDesignControllerTest, TheShortDescriptionEscapesTheName) {
  CAxisDesignController axis;
  axis.SetAxisName("A&B");
  std::ostringstream withoutMotor;
  // Comment and quantity are written even though the result is false; the false answer goes with
  // the missing Drive line.
  EXPECT_FALSE(axis.WriteShortDescription(withoutMotor, ""));
  EXPECT_EQ(withoutMotor.str(), "\t<Comment>A&amp;B</Comment>\n\t<Quantity>1</Quantity>\n");
  MakeFullAxis(axis, "A", "P1");
  std::ostringstream text;
  // The given indent comes before the tab each line has anyway, so one tab here makes two.
  EXPECT_TRUE(axis.WriteShortDescription(text, "\t"));
  EXPECT_EQ(text.str(), "\t\t<Comment>A&amp;B</Comment>\n\t\t<Quantity>1</Quantity>\n\t\t<Drive/>\n");
}

TEST_F(CAxisDesignControllerTest, WithoutDetailsTheSummaryRowShowsTheUnfinishedTexts) {
  CAxisDesignController axis;
  axis.SetAxisName("Feed");
  MakeFullAxis(axis, "A", "P1");
  ASSERT_TRUE(axis.WriteSummaryRow("AXES.ROW"));
  EXPECT_EQ(Text("AXES.ROW.NAME"), "Feed");
  EXPECT_EQ(Text("AXES.ROW.MOTOR"), "UNFINISHED_MOTOR");
  EXPECT_EQ(Text("AXES.ROW.COOLING"), "UNFINISHED_COOLING");
  EXPECT_TRUE(CQNSStore::Exists("AXES.ROW.userdata"));
  EXPECT_EQ(axis.GetPrintLayoutKey(), "COMMON");
  EXPECT_FALSE(axis.Print(nullptr));
}

// The row names the drive only when one is selected and the details assistant names it; a
// selection without an assistant, or an assistant that outlived its selection, shows the
// unfinished texts. Printing stays refused: no assistant has a printout.
TEST_F(CAxisDesignControllerTest, TheSummaryRowNamesTheSelectedDriveWithItsDetails) {
  struct Case {
    bool selected;
    bool details;
    const char* motor;
    const char* cooling;
  };
  for (const Case& row :
       {Case{true, true, "SMP080C", "fan"}, Case{true, false, "UNFINISHED_MOTOR", "UNFINISHED_COOLING"},
        Case{false, true, "UNFINISHED_MOTOR", "UNFINISHED_COOLING"}}) {
    SCOPED_TRACE(std::string(row.selected ? "selected" : "none") + (row.details ? ", details" : ""));
    CAxisDesignController axis;
    axis.SetAxisName("Feed");
    MakeFullAxis(axis, "A", "P1");
    CTestMotorSelection* motor = dynamic_cast<CTestMotorSelection*>(axis.GetMotorSelectionController());
    ASSERT_NE(motor, nullptr);
    motor->m_selected = row.selected;
    motor->m_hasDetails = row.details;
    // The order is motor, series, regulator, additional and cooling, so the fifth text, fan, ends
    // in COOLING. The texts are set in every row, which shows that the two flags decide and not
    // missing texts.
    motor->m_texts = {"SMP080C", "DQ-Servo", "DQS010", "brake", "fan"};
    // Each row is written to the same node, so the second one must replace SMP080C by the
    // unfinished text instead of leaving it.
    ASSERT_TRUE(axis.WriteSummaryRow("AXES.ROW"));
    EXPECT_EQ(Text("AXES.ROW.NAME"), "Feed");
    EXPECT_EQ(Text("AXES.ROW.MOTOR"), row.motor);
    EXPECT_EQ(Text("AXES.ROW.COOLING"), row.cooling);
    const bool named = row.selected && row.details;
    EXPECT_EQ(Text("AXES.ROW.SERIES"), named ? "DQ-Servo" : "UNFINISHED_SERIES");
    EXPECT_EQ(Text("AXES.ROW.REGULATOR"), named ? "DQS010" : "UNFINISHED_REGULATOR");
    EXPECT_EQ(Text("AXES.ROW.ADDITIONAL"), named ? "brake" : "UNFINISHED_ADDITIONAL");
    EXPECT_FALSE(axis.Print(nullptr));
  }
}
