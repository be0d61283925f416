// CStandardRotativeControllerTest.cpp - the rotative page driven as the catalogue dispatcher
// drives it: the phase built from the single-phase tab and its refusals, the page defaults, the
// phase table, the report tables, and the page on a rotary axis.
#include "profiles/editor/CStandardRotativeController.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <map>
#include <memory>
#include <numbers>
#include <string>

#include "catalogue/objects/CVariant.h"
#include "catalogue/store/CQNSStore.h"
#include "foundation/app/CRuntimeContext.h"
#include "foundation/files/CTmpFiles.h"
#include "foundation/text/StoreKeys.h"
#include "mechanics/axis/CApplicationShellStandIn.h"
#include "mechanics/axis/CAxisDesignController.h"
#include "mechanics/axis/ControllerRegistries.h"
#include "mechanics/controllers/CMechanicsController.h"
#include "mechanics/controllers/MechanicsControllerKinds.h"
#include "mechanics/framework/PageUtilities.h"
#include "mechanics/tests/TestControllers.h"
#include "motion/MotionLimits.h"
#include "motion/laws/MotionLaws.h"
#include "motion/profile/CMotionProfile.h"
#include "profiles/phase/CRotativeMotionPhase.h"
#include "profiles/tests/ProfilesTestSupport.h"

namespace {

// The two keys below spell this session out again, and Send and CreatePhaseFromDialog get it as
// their session argument. All three must change together, or events and checks would look at
// different pages.
constexpr const char* kRotativeSession = "SN0";
constexpr const char* kRotativePage = "SN0.DLGDATA.DLGVARS.IDD_MOTION_PROFILE_ROTATIVE.";
constexpr const char* kRotativeErrorLine = "SN0.DLGDATA.DLGVARS.IDD_MOTION_PROFILE_ROTATIVE.ERROR_MESSAGE";
// Marks a value as not given. It is compared exactly, so it must stay apart from the real inputs:
// 0 and -1 are both used as given values in the refusals.
constexpr double kRotativeNotGiven = -1000;

// Only the two texts with a %s are translated, so that the limit put into them can be checked.
// Every other key comes back unchanged, which is why the tests can compare with keys such as
// MSG_NO_ANGLE or the MPTitle headings.
CLunexString RotativeTestTranslate(const CLunexString& key) {
  static const std::map<CLunexString, CLunexString> texts = {
      {"MSG_NegativeEndSpeedAngle", "Turn at least %s."},
      {"MSG_NegativeEndSpeedAngularAcceleration", "Brake with at most %s."},
  };
  const auto found = texts.find(key);
  return found != texts.end() ? found->second : key;
}

// Plays the browser page against the controller: Post writes fields into the store, Send delivers
// a button event, and Page and Row read back what the controller wrote. The store is the only
// channel between the two, so values left by an earlier step stay in force until they are
// overwritten.
class CStandardRotativeControllerTest : public CProfilesTest {
protected:
  void SetUp() override {
    CProfilesTest::SetUp();
    // The right-hand values are the default units the reset test expects, such as 70 for angles
    // and 64 for speeds. Speeds are posted in 63 (rad/s) but shown in 64 (revolutions per second),
    // so posted and displayed numbers differ by 2π.
    m_shell = std::make_unique<CApplicationShellStandIn>(
        m_folder.PathOf("shell.db"),
        std::map<CLunexString, CLunexString>{
            {"4", "16"}, {"22", "70"}, {"19", "64"}, {"28", "85"}, {"9", "37"}, {"21", "169"}});
    // Only a raw pointer is handed over; the fixture stays the owner. The shell is installed
    // before the editor is built and is still installed when the editor is destroyed.
    SetApplicationShell(m_shell.get());
    CRuntimeContext::Instance().SetTranslator(&RotativeTestTranslate);
    m_editor = std::make_unique<CStandardRotativeController>();
  }
  // Takes things down against the order of SetUp: the editor goes while the shell is still
  // installed, and the shell is unregistered before it is freed. The temporary files are
  // unregistered in every test, because they are a member that dies with the fixture.
  void TearDown() override {
    SetApplicationTmpFiles(nullptr);
    m_editor.reset();
    SetApplicationShell(nullptr);
    m_shell.reset();
    CProfilesTest::TearDown();
  }

  static void Post(const char* key, const CLunexString& value) {
    SetStoreText(CLunexString(kRotativePage) + key, value);
  }
  static CLunexString Page(const char* key) { return Text(CLunexString(kRotativePage) + key); }
  // The index counts phases from 0 in profile order, so Row(0, ...) is the first phase of the
  // table.
  static CLunexString Row(int index, const char* cell) {
    return Text(MakeIndexedKey(CLunexString(kRotativePage) + "MOTION_PHASE", index) + "." + cell);
  }
  // Checks only the return value, not the handled flag. A refused insert passes here as well, so a
  // test must look at the error line or the phase count to learn whether the phase went in.
  void Send(CStandardRotativeController& editor, const char* event) {
    bool handled = false;
    EXPECT_TRUE(editor.OnDialogEvent(handled, kRotativeSession, event, "IDD_MOTION_PROFILE_ROTATIVE"));
  }
  // The single-phase tab: the type and the given values (time "16", angle "70", end speed "63",
  // angular acceleration "85"); kRotativeNotGiven is not given.
  static void PostPhase(const char* type, double time, double angle, double speed, double acceleration,
                        double torque = 0, bool up = true) {
    // Every field of the tab is written on each call, so nothing carries over from the phase
    // before. NAME and ADDITIONAL_INERTIA are reset too; a test that needs them must post them
    // after this call.
    Post("PHASETYPE", type);
    Post("MOTION_LAW", kLawLinear);
    Post("DIRECTION", up ? "UP" : "DOWN");
    Post("NAME", "");
    // The tick's key is listed for each field because it can't be derived: SPEED goes with
    // ENDSPEED_CHECKED, not SPEED_CHECKED.
    const struct {
      const char* key;
      const char* checked;
      const char* unit;
      double value;
    } fields[] = {{"TIME", "TIME_CHECKED", "16", time},
                  {"ANGLE", "ANGLE_CHECKED", "70", angle},
                  {"SPEED", "ENDSPEED_CHECKED", "63", speed},
                  {"ANGULAR_ACCELERATION", "ANGULAR_ACCELERATION_CHECKED", "85", acceleration}};
    for (const auto& field : fields) {
      // A value that is not given is posted as "0" with its tick off. Only the tick tells it from
      // a given 0, a difference that several refusals depend on.
      const bool given = field.value != kRotativeNotGiven;
      Post(field.key, given ? CVariant(field.value).ToString() : CLunexString("0"));
      Post((CLunexString(field.key) + "_UNIT").c_str(), field.unit);
      Post(field.checked, given ? "true" : "false");
    }
    // The torque has no tick; 0 stands for a phase without processing torque.
    Post("TORQUE", CVariant(torque).ToString());
    Post("TORQUE_UNIT", "37");
    Post("ADDITIONAL_INERTIA", "0");
    Post("ADDITIONAL_INERTIA_UNIT", "69");
  }
  // Drops the selected row first, so that no selection left in the store can influence where the
  // phase goes. The table checks rely on phases standing in the order of the calls.
  void Insert(CStandardRotativeController& editor, const char* type, double time, double angle, double speed,
              double acceleration, bool up = true) {
    (void)CQNSStore::Remove(CLunexString(kRotativePage) + "MOTION_PHASE_SELECTED");
    PostPhase(type, time, angle, speed, acceleration, 0, up);
    Send(editor, "IDC_EINFUEGEN_BEWEGUNG_BUTTON");
  }
  // Builds the limit in an expected refusal with the number formatter, so the test doesn't fix the
  // digits or the unit text itself.
  CLunexString Shown(double value, const char* unit) const {
    const CQNTechvalue techvalue(unit, value);
    return FormatNumber(&techvalue);
  }

  std::unique_ptr<CApplicationShellStandIn> m_shell;
  std::unique_ptr<CStandardRotativeController> m_editor;
  // Declared last and so destroyed first of the members; TearDown has to unregister it before that
  // happens.
  CTmpFiles m_tmpFiles;
};

TEST_F(CStandardRotativeControllerTest, ThePhaseOfTheSingleTabAndItsRefusals) {
  Send(*m_editor, "INIT");
  const double no = kRotativeNotGiven;
  // The start speed is not a page field: it is passed as an argument in rad/s, while the other
  // values are posted. The last two rows turn on which values are ticked: CONSTANT with both time
  // and angle, STARTER with the time alone.
  const struct {
    const char* type;
    double startSpeed, time, angle, speed, acceleration, torque;
    CLunexString message;
  } refused[] = {
      // 1 s from 20 rad/s over 5 rad would end at −10 rad/s: at least 20·1/2 = 10 rad.
      {"ACCELERATE", 20, 1, 5, no, no, 0, "Turn at least " + Shown(10, "70") + "."},
      // 2 s braking at 2 rad/s² from 3 rad/s ends at −1 rad/s: at most 3/2 = 1.5 rad/s².
      {"BRAKE", 3, 2, no, no, 2, 0, "Brake with at most " + Shown(1.5, "85") + "."},
      {"OTHER_MOTION", 0, 1, no, no, no, 5, "MSG_NO_TORQUE_ON_OTHER"},
      {"CONSTANT", 0, 1, no, no, no, -5, "MSG_FEED_TORQUE_NEGATIVE"},
      {"ACCELERATE", 0, 1, no, -1, no, 0, "MSG_NO_ROTATIVE_END_SPEED"},
      {"ACCELERATE", 0, 1, 0, no, no, 0, "MSG_NO_ANGLE"},
      {"ACCELERATE", 0, 1, no, no, 0, 0, "MSG_NO_AngularAcceleration"},
      {"CONSTANT", 0, 1, 1, no, no, 0, "MSG_AssistentPhaseValuesChecked"},
      {"STARTER", 0, 1, no, no, no, 0, "MSG_AssistentTriangleValuesChecked"},
  };
  for (const auto& row : refused) {
    SCOPED_TRACE(row.message);
    // Clears the error line, so that a message from the previous row can't satisfy this row's
    // check.
    SetPageErrorMessage(1, "");
    PostPhase(row.type, row.time, row.angle, row.speed, row.acceleration, row.torque);
    // The caller owns the returned phase, and null means refused. The phase is only built here,
    // not inserted, so the rows don't affect each other through the profile.
    const std::unique_ptr<AMotionPhase> phase(
        m_editor->CreatePhaseFromDialog(kRotativeSession, CQNTechvalue("63", row.startSpeed), -1, false));
    EXPECT_EQ(phase, nullptr);
    EXPECT_EQ(Text(kRotativeErrorLine), row.message);
  }

  // A given end speed of 0 is accepted: from 2 rad/s to rest in 1 s is a BRAKE at −2 rad/s².
  PostPhase("ACCELERATE", 1, no, 0, no);
  std::unique_ptr<AMotionPhase> phase(
      m_editor->CreatePhaseFromDialog(kRotativeSession, CQNTechvalue("63", 2), -1, false));
  ASSERT_NE(phase, nullptr);
  // The type follows the speeds, not the posted type: ACCELERATE was posted, but the end speed 0
  // lies below the start speed 2.
  EXPECT_EQ(phase->GetPhaseType(), "BRAKE");
  EXPECT_DOUBLE_EQ(phase->GetAcceleration().GetValue("85"), -2);
  // Mean speed times time: (2 + 0) / 2 · 1 s = 1 rad.
  EXPECT_DOUBLE_EQ(phase->GetData().GetDouble("ID_ANGLE", "70"), 1);

  // A constant phase with only its angular acceleration, given as 0, passes the value check.
  PostPhase("CONSTANT", no, no, no, 0);
  // The same given 0 is refused for ACCELERATE above with MSG_NO_AngularAcceleration; for a
  // constant phase it is the natural value. The reset also frees the previous phase.
  phase.reset(m_editor->CreatePhaseFromDialog(kRotativeSession, CQNTechvalue("63", 2), -1, false));
  ASSERT_NE(phase, nullptr);
  EXPECT_EQ(phase->GetPhaseType(), "CONSTANT");
  EXPECT_DOUBLE_EQ(phase->GetEndSpeed().GetValue("63"), 2);
}

TEST_F(CStandardRotativeControllerTest, AStarterIntoAFilledProfileRunsOnWithoutItsAngle) {
  Send(*m_editor, "INIT");
  // From rest over 0.5 rad in 1 s the phase ends at 2 · 0.5 / 1 = 1 rad/s, the start speed handed
  // to the starter below. It also makes the profile non-empty, which is what this test is about.
  Insert(*m_editor, "ACCELERATE", 1, 0.5, kRotativeNotGiven, kRotativeNotGiven);
  ASSERT_EQ(m_editor->GetMotionProfile().GetPhaseCount(), 1);
  // Time 1 s and angle 5 rad: as a constant phase at 1 rad/s only the time stays given.
  PostPhase("STARTER", 1, 5, kRotativeNotGiven, kRotativeNotGiven);
  const std::unique_ptr<AMotionPhase> phase(
      m_editor->CreatePhaseFromDialog(kRotativeSession, CQNTechvalue("63", 1), -1, false));
  ASSERT_NE(phase, nullptr);
  EXPECT_EQ(phase->GetPhaseType(), "CONSTANT");
  EXPECT_FALSE(phase->GetData().GetFlag("ID_ANGLE_CHECKED"));
  EXPECT_TRUE(phase->GetData().GetFlag("ID_TIME_CHECKED"));
  // The posted 5 rad is replaced by the angle that follows from speed and time: 1 rad/s · 1 s = 1
  // rad.
  EXPECT_DOUBLE_EQ(phase->GetData().GetDouble("ID_ANGLE", "70"), 1);
}

TEST_F(CStandardRotativeControllerTest, DefaultsResetAndThePhaseTable) {
  Send(*m_editor, "INIT");
  // Must be compared before the first Insert: PostPhase overwrites the last four ticks, and then
  // the values would no longer come from INIT.
  const std::pair<const char*, const char*> defaults[] = {{"TIME_TRAPEZE_CHECKED", "true"},
                                                          {"ANGLE_TRAPEZE_CHECKED", "true"},
                                                          {"SPEED_TRAPEZE_CHECKED", "true"},
                                                          {"ANGULAR_ACCELERATION_TRAPEZE_CHECKED", "false"},
                                                          {"TIME_TRIANGLE_CHECKED", "true"},
                                                          {"ANGLE_TRIANGLE_CHECKED", "true"},
                                                          {"SPEED_TRIANGLE_CHECKED", "false"},
                                                          {"ANGULAR_ACCELERATION_TRIANGLE_CHECKED", "false"},
                                                          {"TIME_CHECKED", "true"},
                                                          {"ANGLE_CHECKED", "true"},
                                                          {"ENDSPEED_CHECKED", "false"},
                                                          {"ANGULAR_ACCELERATION_CHECKED", "false"}};
  for (const auto& [key, value] : defaults) EXPECT_EQ(Page(key), value) << key;
  // These texts give the angle in rad but the derivatives in U. The acceleration cell of the phase
  // table is in rad/s² all the same, as the 180 below shows.
  EXPECT_EQ(m_editor->GetDistanceUnitText(), "[rad]");
  EXPECT_EQ(m_editor->GetSpeedUnitText(), "[U/s]");
  EXPECT_EQ(m_editor->GetAccelerationUnitText(), "[U/s^2]");
  EXPECT_EQ(m_editor->GetJerkUnitText(), "[U/s^3]");

  // Up by 90 and back to rest, a wait of angle 0, then down by 90.
  Insert(*m_editor, "ACCELERATE", 1, 90, kRotativeNotGiven, kRotativeNotGiven);
  Insert(*m_editor, "BRAKE", 1, 90, kRotativeNotGiven, kRotativeNotGiven);
  Insert(*m_editor, "WAIT", 1, kRotativeNotGiven, kRotativeNotGiven, kRotativeNotGiven);
  Insert(*m_editor, "ACCELERATE", 1, 90, kRotativeNotGiven, kRotativeNotGiven, false);
  ASSERT_EQ(m_editor->GetMotionProfile().GetPhaseCount(), 4) << Text(kRotativeErrorLine);
  // The sign comes from the direction, since 90 was posted for both ways. A positive angle carries
  // an explicit plus, and zero has no sign.
  EXPECT_EQ(Row(0, "ANGLE"), "+90");
  EXPECT_EQ(Row(2, "ANGLE"), "0");
  EXPECT_EQ(Row(3, "ANGLE"), "-90");
  // At constant acceleration from rest, 2 · 90 / 1² = 180 rad/s², reaching 180 rad/s; the brake
  // takes the same angle and time back to 0. Unlike angles and speeds, a positive acceleration
  // shows no plus.
  EXPECT_EQ(Row(0, "ANGULAR_ACCELERATION"), "180");
  EXPECT_EQ(Row(1, "ANGULAR_ACCELERATION"), "-180");
  // Speeds show in revolutions per second: 180 rad/s are 180/2π.
  EXPECT_EQ(Row(1, "START_SPEED"), "+28.6479");
  EXPECT_EQ(Row(3, "END_SPEED"), "-28.6479");
  // This editor stands alone without an axis and the posted additional inertia is 0, so nothing
  // adds up.
  EXPECT_EQ(Row(0, "INERTIA"), "0");

  // A stale row beyond the profile goes with the next rewrite.
  SetStoreText(MakeIndexedKey(CLunexString(kRotativePage) + "MOTION_PHASE", 7) + ".NAME", "stale");
  // An event that inserts nothing is enough to rewrite the table. Phases 0 to 3 exist, so row 7
  // must vanish as a whole, not just its NAME.
  Send(*m_editor, "IDC_OTHER");
  EXPECT_FALSE(CQNSStore::Exists(MakeIndexedKey(CLunexString(kRotativePage) + "MOTION_PHASE", 7)));
  EXPECT_EQ(Row(0, "ANGLE"), "+90");

  // Reset: no phase, the 21 fields 0 in the default units of their dimensions.
  Post("ANGLE_TRAPEZE", "3");
  Post("SPEED_TRIANGLE", "4");
  Send(*m_editor, "IDC_RESET_BUTTON");
  EXPECT_EQ(m_editor->GetMotionProfile().GetPhaseCount(), 0);
  // A sample of the fields with one for each default unit: angle, speed, acceleration, torque and
  // inertia.
  for (const auto& [field, unit] :
       {std::pair{CStandardRotativeController::kAngleTrapeze, "70"},
        {CStandardRotativeController::kSpeedTriangle, "64"},
        {CStandardRotativeController::kAngularAccelerationTrapeze, "85"},
        {CStandardRotativeController::kTorqueCamImport, "37"},
        {CStandardRotativeController::kAdditionalInertiaOneThirdTrapeze, "169"}}) {
    EXPECT_EQ(m_editor->GetField(field).GetUnit(), unit) << field;
    EXPECT_EQ(m_editor->GetField(field).GetValue(unit), 0) << field;
  }
  // The reset has to reach the page as well: the posted 4 is replaced in the store, not only in
  // the controller's field.
  EXPECT_EQ(Page("SPEED_TRIANGLE"), "0");
  EXPECT_EQ(Page("SPEED_TRIANGLE_UNIT"), "64");
}

TEST_F(CStandardRotativeControllerTest, TheReportTables) {
  Send(*m_editor, "INIT");
  // 2 rad/s² for 1 s gives 2 rad/s after 1 rad. The brake that follows takes this to 0 in 1 s,
  // hence -2 rad/s² and again 1 rad.
  Insert(*m_editor, "ACCELERATE", 1, kRotativeNotGiven, kRotativeNotGiven, 2);
  // Insert is not used here because it fixes the torque at 0 and posts an empty name; this phase
  // needs both.
  PostPhase("BRAKE", 1, kRotativeNotGiven, 0, kRotativeNotGiven, 3);
  Post("NAME", "stop");
  (void)CQNSStore::Remove(CLunexString(kRotativePage) + "MOTION_PHASE_SELECTED");
  Send(*m_editor, "IDC_EINFUEGEN_BEWEGUNG_BUTTON");
  ASSERT_EQ(m_editor->GetMotionProfile().GetPhaseCount(), 2);

  ReportRows totals;
  ASSERT_TRUE(m_editor->WriteReportTable("Motion Profile Total", totals));
  ASSERT_EQ(totals.size(), 1u);
  // The test's time unit has no text: the number alone.
  EXPECT_EQ(totals[0], ReportRow({"Total Time", "2", "", ""}));

  ReportRows titles;
  ASSERT_TRUE(m_editor->WriteReportTable("Title Motion Profile", titles));
  // The eight headings set the column order of the phase rows below, so a new column must be added
  // in both places.
  EXPECT_EQ(titles,
            ReportRows({{"MPTitle Phase Type", "MPTitle Angle", "MPTitle Time", "MPTitle AngularAcceleration",
                         "MPTitle Start Velocity", "MPTitle End Velocity", "MPTitle Total Inertia",
                         "MPTitle Processing Torque"}}));

  // A horizontal axis: forward and back; the braking phase keeps its sign, unsigned speeds.
  ReportRows phases;
  ASSERT_TRUE(m_editor->WriteReportTable("Motion Profile", phases));
  ASSERT_EQ(phases.size(), 2u);
  // The speeds in revolutions per second: 2 rad/s are 1/π.
  EXPECT_EQ(phases[0], ReportRow({"ACCELERATE/direction forward", "1", "1", "2", "0", "0.31831", "0", "0"}));
  // The phase name follows the type and direction in the first cell, after a line break; an
  // unnamed phase has no second line.
  EXPECT_EQ(phases[1],
            ReportRow({"BRAKE/direction forward\nstop", "1", "1", "-2", "0.31831", "0", "0", "3"}));
  // An unknown table name is reported by false and leaves the rows passed in untouched.
  EXPECT_FALSE(m_editor->WriteReportTable("Something Else", phases));
  EXPECT_EQ(phases.size(), 2u);
}

TEST_F(CStandardRotativeControllerTest, OnARotaryAxisTheInertiaAndTheSlopeCount) {
  // The axis creates its controllers from class names, so the classes must be registered before
  // CreateControllers is called.
  RegisterTestControllerClasses();
  RegisterMechanicsControllers();
  RegisterRotativeProfileControllers();
  EXPECT_EQ(GetMotionProfileControllerRegistry().at("CStandardRotativeController"),
            &CStandardRotativeController::kRuntimeClass);
  CAxisDesignController axis;
  ASSERT_TRUE(axis.CreateControllers("CRotaryDriveController", "CStandardRotativeController", "M1", false));
  auto* mechanics = dynamic_cast<CMechanicsController*>(axis.GetMechanicsController());
  auto* page = dynamic_cast<CStandardRotativeController*>(axis.GetMotionProfileController());
  ASSERT_NE(mechanics, nullptr);
  ASSERT_NE(page, nullptr);
  mechanics->SetDouble("MID_TABLE_INERTIA", 2);
  // The page has no inertia of its own here: the value set on the mechanics controller comes
  // through the axis that joins the two.
  EXPECT_DOUBLE_EQ(page->GetAxisInertia(), 2);

  // Events go to the axis's page, not to m_editor. Both would write to the same store keys, so
  // m_editor gets no event in this test.
  Send(*page, "INIT");
  PostPhase("ACCELERATE", 1, 0.5, kRotativeNotGiven, kRotativeNotGiven);
  // Posted after PostPhase, which sets it to 0. The table then shows the axis plus the addition: 2
  // + 0.5 = 2.5.
  Post("ADDITIONAL_INERTIA", "0.5");
  Send(*page, "IDC_EINFUEGEN_BEWEGUNG_BUTTON");
  ASSERT_EQ(page->GetMotionProfile().GetPhaseCount(), 1);
  EXPECT_EQ(Row(0, "INERTIA"), "2.5");

  ReportRows rows;
  page->WritePhaseTable(rows);
  ASSERT_EQ(rows.size(), 1u);
  EXPECT_EQ(rows[0][6], "2.5");
  // With a slope the direction is worded as up or down instead of the forward of a horizontal
  // axis. The phase is turned directly in the profile, so no event is needed before the table is
  // written again.
  mechanics->SetDouble("MID_AXIS_SLOPE", 5);
  page->GetMotionProfile().GetPhase(0)->SetDirectionUp(false);
  // Emptied so that the first row can only be the new one, not the row written before the slope
  // was set.
  rows.clear();
  page->WritePhaseTable(rows);
  EXPECT_EQ(rows[0][0], "ACCELERATE/direction down");

  // A clone and a stored project keep the profile.
  const std::unique_ptr<CBaseController> clone(page->Clone());
  const auto* copy = dynamic_cast<const CStandardRotativeController*>(clone.get());
  ASSERT_NE(copy, nullptr);
  EXPECT_EQ(copy->GetMotionProfile().GetPhaseCount(), 1);
  // Saved under a path apart from the page's own keys and loaded into a fresh controller without
  // an axis, so the phase can only come from the stored data.
  ASSERT_TRUE(page->Save("SN0.SAVED"));
  CStandardRotativeController loaded;
  ASSERT_TRUE(loaded.Load("SN0.SAVED"));
  ASSERT_EQ(loaded.GetMotionProfile().GetPhaseCount(), 1);
  // The count alone would not show it: the phase must come back as the rotative type, not just as
  // some motion phase.
  EXPECT_NE(dynamic_cast<const CRotativeMotionPhase*>(loaded.GetMotionProfile().GetPhase(0)), nullptr);
}

TEST_F(CStandardRotativeControllerTest, TheTrapezeTabInsertsItsGroup) {
  Send(*m_editor, "INIT");
  Post("NAME_TRAPEZE", "turn");
  Post("DIRECTION_TRAPEZE", "UP");
  Post("MOTION_LAW_TRAPEZE", kLawLinear);
  // No ticks are posted: the insert relies on INIT having ticked time, angle and speed for the
  // trapeze. With ramps of t seconds, 45 · (3 - t) = 90 gives t = 1.
  for (const auto& [key, value, unit] : {std::tuple{"TIME_TRAPEZE", "3", "16"},
                                         {"ANGLE_TRAPEZE", "90", "70"},
                                         {"SPEED_TRAPEZE", "45", "63"}}) {
    Post(key, value);
    Post((CLunexString(key) + "_UNIT").c_str(), unit);
  }
  Send(*m_editor, "IDC_EINFUEGEN_TRAPEZ_BUTTON");
  ASSERT_EQ(m_editor->GetMotionProfile().GetPhaseCount(), 3);
  EXPECT_EQ(Text(kRotativeErrorLine), "");
  // Each 1 s ramp covers 45 / 2 · 1 = 22.5 rad and the 1 s in between covers 45 rad, together the
  // posted 90.
  EXPECT_EQ(Row(0, "ANGLE"), "+22.5");
  EXPECT_EQ(Row(1, "ANGLE"), "+45");
  EXPECT_EQ(Row(2, "ANGLE"), "+22.5");
  EXPECT_EQ(Row(2, "END_SPEED"), "0");
  EXPECT_EQ(m_editor->GetMotionProfile().GetPhaseGroupKind(0), "TRAPEZE");

  // The diagram: the angle in rad up to 90, the speed in revolutions per second up to 45/2π.
  CurvePoints angle, speed;
  m_editor->GetDistanceCurve(angle);
  m_editor->GetSpeedCurve(speed);
  ASSERT_FALSE(angle.empty());
  ASSERT_FALSE(speed.empty());
  // The curve runs on across the phases instead of restarting with each one, so its last point is
  // the whole angle.
  EXPECT_NEAR(angle.back().second, 90, 1e-6);
  double top = 0;
  // The highest point is searched for because the speed is back at 0 at the end of the curve.
  for (const auto& point : speed) top = std::max(top, point.second);
  EXPECT_NEAR(top, 45 / (2 * std::numbers::pi), 1e-6);
}

// The CAM tab as the page posts it: the chosen file's bytes under the file field, its time,
// angle and direction. The import reads a temporary copy, which is gone afterwards; what is no
// CAM table or is too large leaves the profile as it was and says why on the rotative page.
TEST_F(CStandardRotativeControllerTest, TheCAMTabImportsThePostedFile) {
  // Temporary copies go into the test's own folder, where xmlFiles can count them.
  ASSERT_TRUE(m_tmpFiles.SetTempDir(m_folder.Path()));
  SetApplicationTmpFiles(&m_tmpFiles);
  Send(*m_editor, "INIT");
  std::string table = "<?xml version=\"1.0\"?>\n<CamDocument><SlavePositionArray>";
  // 1024 evenly rising values from about 0.0977 up to exactly 100; the last one corresponds to the
  // full angle posted with the file.
  for (int i = 1; i <= 1024; ++i) table += "<double>" + std::to_string(100.0 * i / 1024) + "</double>\n";
  table += "</SlavePositionArray></CamDocument>\n";
  const auto xmlFiles = [this] {
    int count = 0;
    for (const auto& entry : std::filesystem::directory_iterator(m_folder.Path()))
      count += entry.path().extension() == ".xml" ? 1 : 0;
    return count;
  };
  // The refused files come first, since they are checked against an empty profile. The large one
  // ends in a valid table behind its blanks, so its size alone must cause the refusal.
  const struct {
    const char* name;
    std::string bytes;
    const char* error;
    bool imported;
  } cases[] = {
      {"no CAM table", "just some text", "ERROR_CAM_BAD_FORMAT", false},
      {"too large", std::string(kMaxCAMFileBytes + 1, ' ') + table, "ERROR_CAM_FILE_TOO_LARGE", false},
      {"a CAM table", table, "", true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // Posted again in each round because the import empties the field, whether it succeeds or not.
    Post("CAM_FILE", CLunexString(c.bytes));
    Post("CAM_FILE__encoding", "");
    Post("CAM_FILE__filename", "table.xml");
    Post("TIME_CAM_IMPORT", "1.024");
    Post("TIME_CAM_IMPORT_UNIT", "16");
    Post("ANGLE_CAM_IMPORT", "6.28");
    Post("ANGLE_CAM_IMPORT_UNIT", "70");
    Post("DIRECTION_CAM_IMPORT", "UP");
    Send(*m_editor, "IDC_EINFUEGEN_CAM_IMPORT_BUTTON");
    // The test doesn't clear the line between rounds, so the last case also shows that a
    // successful import removes the earlier message.
    EXPECT_EQ(Text(kRotativeErrorLine), c.error);
    EXPECT_EQ(Page("CAM_FILE"), "");
    EXPECT_EQ(xmlFiles(), 0);
    const CMotionProfile& profile = m_editor->GetMotionProfile();
    if (!c.imported) {
      EXPECT_EQ(profile.GetPhaseCount(), 0);
      continue;
    }
    ASSERT_GT(profile.GetPhaseCount(), 0);
    double angle = 0;
    for (int i = 0; i < profile.GetPhaseCount(); ++i) {
      EXPECT_EQ(profile.GetPhaseGroupKind(i), "CAM_IMPORT");
      ASSERT_NE(dynamic_cast<const CRotativeMotionPhase*>(profile.GetPhase(i)), nullptr);
      angle += profile.GetPhase(i)->GetData().GetDouble("ID_ANGLE", "70");
    }
    // The coarse phases follow the table up to its end at the given angle.
    EXPECT_GT(angle, 6);
    // The phases may end a little short of 6.28 but not beyond it; the 1e-9 only allows for
    // rounding in the sum.
    EXPECT_LE(angle, 6.28 + 1e-9);
    // The motor search asking for the full resolution gets the group's 1024 table lines.
    SetStoreText(JoinStoreKey(GetSessionPath(), "TMP.USE_BIG_PROFILE_FOR_MOTORSEARCH"), "true");
    CMotionProfile expanded;
    // The expansion goes into a separate profile, one phase for each table line; the editor's
    // profile is only the source.
    CStandardMotionProfileController::CopyProfileForMotorSearch(m_editor.get(), expanded);
    EXPECT_EQ(expanded.GetPhaseCount(), 1024);
  }
}

}  // namespace
