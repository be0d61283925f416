// ApplicationSelectionPageTest.cpp - the events of the application-selection page and the
// selection-type variables of the drive handler.
#include "mechanics/axis/CAxisDesignController.h"

#include <gtest/gtest.h>

#include "mechanics/tests/AxisTestSupport.h"

namespace {

// Holds one axis for a whole test and plays its page: a test writes the choices into the store,
// sends an event and reads back what the axis wrote. Rows of a case table share m_axis, so a row
// that needs another state has to delete or rebuild the controllers itself. The axis is destroyed
// after TearDown has already removed the application shell.
class ApplicationSelectionPageTest : public CAxisTest {
protected:
  static constexpr const char* kSession = "SN0";
  static constexpr const char* kDialog = "IDD_APPLICATION_SELECTION";

  static CLunexString Page(const char* name) {
    return CLunexString("SN0.DLGDATA.DLGVARS.IDD_APPLICATION_SELECTION.") + name;
  }
  static CLunexString Vars(const char* name) { return CLunexString("SN0.DLGDATA.DLGVARS.") + name; }
  static void Choose(const char* mechanics, const char* profile) {
    ASSERT_TRUE(CQNSStore::SetString(Page("MECHANICS"), mechanics));
    ASSERT_TRUE(CQNSStore::SetString(Page("MOTION_PROFILE"), profile));
  }
  // The event on the page; the handled flag it left.
  bool Send(const char* event, const char* dialog = kDialog) {
    // Starts as false, so a true result can only come from the axis. The return value of
    // OnDialogEvent is a separate answer: it is expected to be true even for events that stay
    // unhandled.
    bool handled = false;
    EXPECT_TRUE(m_axis.OnDialogEvent(handled, kSession, event, dialog));
    return handled;
  }

  CAxisDesignController m_axis;
};

TEST_F(ApplicationSelectionPageTest, NextChecksThePairAndKeepsThePageOnAFailure) {
  struct SCase {
    const char* mechanics;
    const char* profile;
    const char* message;  // null: the pair passes
  };
  // The passing pair has to stay last: the checks after the loop read the controllers it created,
  // and the null checks of the other rows rely on an axis that has none yet. B with P1 fails
  // although both names are known, because the two are not partners.
  const SCase cases[] = {
      {"", "P1", "Choose a mechanics."},
      {"X", "P1", "MSG_MechanicsControllerNotImplemented"},
      {"A", "", "MSG_NoMotionProfileController"},
      {"A", "X", "MSG_MotionProfileControllerNotImplemented"},
      {"A", "P2", "No motor selection for this pair."},
      {"B", "P1", "No motor selection for this pair."},
      {"A", "P1", nullptr},
  };
  // Each row starts from an emptied session; otherwise the message and DO_NOTHING of the row
  // before would still be there when the passing row expects both to be empty.
  for (const SCase& row : cases) {
    SCOPED_TRACE(std::string(row.mechanics) + "/" + row.profile);
    (void)CQNSStore::Remove("SN0");
    Choose(row.mechanics, row.profile);
    EXPECT_TRUE(Send("IDC_WEITER_BUTTON"));
    EXPECT_EQ(Text(Vars("ERROR_MESSAGE")), row.message != nullptr ? row.message : "");
    EXPECT_EQ(Text("SN0.QNSUBMITEVENT"), row.message != nullptr ? "DO_NOTHING" : "");
    EXPECT_EQ(m_axis.GetMotorSelectionController() != nullptr, row.message == nullptr);
  }
  EXPECT_EQ(m_axis.GetText("MOTOR_SELECTION_ID"), "M1");
  // Mark gives an empty text for a controller without a mark and (none) for a missing one, so this
  // proves that a mechanics exists.
  EXPECT_EQ(Mark(m_axis.GetMechanicsController()), "");
  EXPECT_EQ(Text(Vars("SEARCH_LIST_TYPE")), "ROTATIVE");
  EXPECT_EQ(Text(Vars("MOTION_PROFILE_TYPE")), "LINEAR");
}

TEST_F(ApplicationSelectionPageTest, NextOnAnAxisThatMayNotChangeKeepsTheUnchangedMechanics) {
  MakeFullAxis(m_axis, "A", "P1");
  ASSERT_TRUE(CQNSStore::SetString(Vars("NO_APPLICATION_CHANGING"), "TRUE"));
  Choose("A", "P1");
  EXPECT_TRUE(Send("IDC_WEITER_BUTTON"));
  EXPECT_EQ(Mark(m_axis.GetMechanicsController()), "mechanics");
  EXPECT_EQ(Mark(m_axis.GetMotorSelectionController()), "motor");
  ASSERT_TRUE(CQNSStore::SetString(Vars("NO_APPLICATION_CHANGING"), "false"));
  EXPECT_TRUE(Send("IDC_WEITER_BUTTON"));
  EXPECT_EQ(Mark(m_axis.GetMechanicsController()), "mechanics") << "the same classes need nothing new";
}

TEST_F(ApplicationSelectionPageTest, InitShowsTheAxisAsItIs) {
  struct SCase {
    const char* name;
    bool complete;
    const char* locked;
    const char* resetEvent;
    const char* mechanics;
    const char* selected;
  };
  // The reset event follows from the axis being complete, the SELECTED values from the lock as
  // well: the second and third rows differ only in the lock, and only the third one names A and P1
  // as selected.
  const SCase cases[] = {
      {"new axis", false, "false", "Reset();", "", ""},
      {"complete axis, may change", true, "false", "CheckReset(this);", "A", ""},
      {"complete axis, may not change", true, "TRUE", "CheckReset(this);", "A", "A"},
  };
  for (const SCase& row : cases) {
    SCOPED_TRACE(row.name);
    (void)CQNSStore::Remove("SN0");
    m_axis.DeleteControllers();
    if (row.complete) MakeFullAxis(m_axis, "A", "P1");
    // Old values make an INIT that skips a field visible: the new axis must turn both choices into
    // empty texts.
    Choose("stale", "stale");
    ASSERT_TRUE(CQNSStore::SetString(Vars("NO_APPLICATION_CHANGING"), row.locked));
    ASSERT_TRUE(CQNSStore::SetString(Vars("ERROR_MESSAGE"), "old"));
    EXPECT_TRUE(Send("INIT"));
    EXPECT_EQ(Text(Vars("ERROR_MESSAGE")), "");
    EXPECT_EQ(Text(Page("RESET_EVENT")), row.resetEvent);
    EXPECT_EQ(Text(Page("UNFINISHED_DISABLED")), "false");
    EXPECT_EQ(Text(Page("MECHANICS")), row.mechanics);
    EXPECT_EQ(Text(Page("MOTION_PROFILE")), row.complete ? "P1" : "");
    EXPECT_EQ(Text(Page("MECHANICS_SELECTED")), row.selected);
    EXPECT_EQ(Text(Page("MP_SELECTED")), *row.selected != 0 ? "P1" : "");
    EXPECT_EQ(Text(Vars("RESET_MESSAGE")), "MSG_ResetFullProfile");
    EXPECT_EQ(Text(Page("MESSAGE_BOTH_CHANGED")), "MSG_BothChanged");
    // An entry is the name, a bar, the partners joined by commas and two bars. B has no partners,
    // so its own bar and the closing two stand together as three.
    EXPECT_EQ(Text(Page("MECHANICS_COMBINATIONS")), "A|P1,P2||B|||");
    EXPECT_EQ(Text(Page("MOTION_PROFILE_COMBINATIONS")), "P1|A||P2|A||");
  }
}

TEST_F(ApplicationSelectionPageTest, EventsTheAxisDoesNotConsumeReachTheControllersInOrder) {
  MakeFullAxis(m_axis, "A", "P1");
  EXPECT_FALSE(Send("IDC_NEXT", "IDD_MECHANICS"));
  EXPECT_FALSE(Send("IDC_SAVE_UNFINISHED_BUTTON"));
  // Handled without a trace: the list below has three entries for each of the two unhandled events
  // and none for this one.
  EXPECT_TRUE(Send("IDC_SOMETHING_ELSE"));
  EXPECT_EQ(
      TestControllerEvents(),
      (std::vector<std::string>{"A:IDC_NEXT", "P1:IDC_NEXT", "M1:IDC_NEXT", "A:IDC_SAVE_UNFINISHED_BUTTON",
                                "P1:IDC_SAVE_UNFINISHED_BUTTON", "M1:IDC_SAVE_UNFINISHED_BUTTON"}));
}

TEST_F(ApplicationSelectionPageTest, BackResetAndCancel) {
  MakeFullAxis(m_axis, "A", "P1");
  Choose("A", "P1");
  EXPECT_TRUE(Send("IDC_RESET_BUTTON"));
  EXPECT_EQ(Text(Page("MECHANICS")), "");
  // The axis is still complete here, yet the button leaves the plain reset event where INIT would
  // write the checking one.
  EXPECT_EQ(Text(Page("RESET_EVENT")), "Reset();");
  EXPECT_TRUE(Send("IDC_ZURUECK_BUTTON"));
  EXPECT_EQ(Text(Vars("CURRENT_STAGE")), "SELECTION_PROJECT_LIST");
  EXPECT_TRUE(Send("IDC_ABBRECHEN_BUTTON"));
  EXPECT_EQ(m_shell->GetClosedAxisSessions(), (std::vector<CLunexString>{"SN0"}));
  EXPECT_EQ(Mark(m_axis.GetMechanicsController()), "mechanics") << "the page's own buttons leave the axis";
}

TEST_F(ApplicationSelectionPageTest, SelectionTypesSwitchTheAxis) {
  MakeFullAxis(m_axis, "A", "P1");
  m_axis.WriteSelectionType(kSession);
  EXPECT_EQ(Text(Vars("SELECTION_TYPE")), "FULL_AXIS");
  // The test never fills in the page, so A and P1 can only come from the axis's own controllers.
  m_axis.ApplySelectionType(kSession);
  EXPECT_EQ(Text(Vars("CURRENT_STAGE")), "FULL_SELECTION");
  EXPECT_EQ(Text(Page("MECHANICS")), "A");
  EXPECT_EQ(Text(Page("MOTION_PROFILE")), "P1");

  ASSERT_TRUE(CQNSStore::SetString(Vars("SELECTION_TYPE"), "direct"));
  m_axis.ApplySelectionType(kSession);
  EXPECT_NE(m_axis.GetMechanicsController(), nullptr) << "the type is compared exactly";
  ASSERT_TRUE(CQNSStore::SetString(Vars("SELECTION_TYPE"), "DIRECT"));
  m_axis.ApplySelectionType(kSession);
  EXPECT_EQ(Text(Vars("CURRENT_STAGE")), "DIRECT_SELECTION");
  EXPECT_EQ(m_axis.GetMechanicsController(), nullptr);
  EXPECT_TRUE(m_axis.IsDirectSelection());
  m_axis.WriteSelectionType(kSession);
  EXPECT_EQ(Text(Vars("SELECTION_TYPE")), "DIRECT");
  m_axis.WriteMotionProfileType(kSession);
  EXPECT_EQ(Text(Vars("MOTION_PROFILE_TYPE")), "");
}

}  // namespace
