// CFlyingCutOffControllerTest.cpp - the flying cut-off page driven as the catalogue dispatcher
// drives it: its defaults and visibility flags, the calculate buttons on the worked preset cycle
// (1 m/s strand, 1 m/s², 0.1 s synchronisation and processing, no pause, 5 m cut length: six
// phases, 12 cuts per minute), the jerk limit's law, the report rows and the project store.
#include "profiles/editor/CFlyingCutOffController.h"

#include <gtest/gtest.h>

#include <map>
#include <memory>

#include "catalogue/store/CQNSStore.h"
#include "foundation/app/CRuntimeContext.h"
#include "foundation/text/StoreKeys.h"
#include "mechanics/axis/CApplicationShellStandIn.h"
#include "mechanics/axis/CAxisDesignController.h"
#include "mechanics/axis/ControllerRegistries.h"
#include "mechanics/controllers/CMechanicsController.h"
#include "mechanics/controllers/MechanicsControllerKinds.h"
#include "mechanics/framework/PageUtilities.h"
#include "mechanics/tests/TestControllers.h"
#include "motion/laws/MotionLaws.h"
#include "motion/profile/CMotionProfile.h"
#include "profiles/tests/ProfilesTestSupport.h"

namespace {

constexpr const char* kCutOffSession = "SN0";
// Holds the inputs, results and flags of the cut-off page itself. The tab, the phase rows, the
// error message, the summary and the jerk limit are under the general profile node below. Both
// paths end in a dot so that a key can be appended directly.
constexpr const char* kCutOffPage = "SN0.DLGDATA.DLGVARS.IDD_MOTION_PROFILE_FLYING_CUTOFF.";
constexpr const char* kCutOffProfilePage = "SN0.DLGDATA.DLGVARS.IDD_MOTION_PROFILE.";
constexpr const char* kCutOffDialog = "IDD_MOTION_PROFILE_FLYING_CUTOFF";

// A key without a text comes back unchanged. That is why some tests expect a sentence and others,
// such as the one for the processing time, expect the bare key.
CLunexString CutOffTestTranslate(const CLunexString& key) {
  static const std::map<CLunexString, CLunexString> texts = {
      {"ERROR_FLYING_CUTOFF_POSITIVE_DISTANCE", "Enter a cut length above 0."},
      {"direction forward", "forward"},
      {"direction back", "back"},
      {"direction up", "up"},
      {"direction down", "down"},
  };
  const auto found = texts.find(key);
  return found != texts.end() ? found->second : key;
}

// Formats an expected number with six significant digits: 0.6 / 0.98 becomes "0.612245" and 0.6 /
// 0.7 becomes "0.857143".
CLunexString CycleReportNumber(double value) {
  CLunexString text;
  text.Format("%.6lg", value);
  return text;
}

}  // namespace

class CFlyingCutOffControllerTest : public CProfilesTest {
protected:
  void SetUp() override {
    CProfilesTest::SetUp();
    // The pairs lead from a dimension to the unit the tests work in, for instance "25" to "81" for
    // accelerations. The posted units and the units used in the expectations rely on this map, so
    // a change here changes the numbers the tests see.
    m_shell = std::make_unique<CApplicationShellStandIn>(m_folder.PathOf("shell.db"),
                                                         std::map<CLunexString, CLunexString>{{"2", "3"},
                                                                                              {"4", "16"},
                                                                                              {"5", "20"},
                                                                                              {"7", "28"},
                                                                                              {"8", "33"},
                                                                                              {"18", "61"},
                                                                                              {"25", "81"},
                                                                                              {"31", "99"}});
    SetApplicationShell(m_shell.get());
    CRuntimeContext::Instance().SetTranslator(&CutOffTestTranslate);
    // Created last, so that the shell and the translator are already in place when the controller
    // is constructed.
    m_page = std::make_unique<CFlyingCutOffController>();
  }
  // Undoes SetUp in reverse. The page goes while the shell is still registered, and the shell is
  // unregistered before it is destroyed, so the global pointer does not outlive the object.
  void TearDown() override {
    m_page.reset();
    SetApplicationShell(nullptr);
    m_shell.reset();
    CProfilesTest::TearDown();
  }

  // Only writes to the store. The controller takes the value over when a later Send delivers an
  // event.
  static void Post(const char* key, const CLunexString& value) {
    SetStoreText(CLunexString(kCutOffPage) + key, value);
  }
  static CLunexString Page(const char* key) { return Text(CLunexString(kCutOffPage) + key); }
  static CLunexString ProfilePage(const char* key) { return Text(CLunexString(kCutOffProfilePage) + key); }
  // Two answers are kept apart: OnDialogEvent must return true, which is checked here, while the
  // handled flag is passed back for the test to judge. Without a page argument the event goes to
  // the fixture's own controller.
  bool Send(const char* event, CFlyingCutOffController* page = nullptr) {
    bool handled = false;
    EXPECT_TRUE((page != nullptr ? page : m_page.get())
                    ->OnDialogEvent(handled, kCutOffSession, event, kCutOffDialog));
    return handled;
  }
  // The preset tab of the worked cycle as the page posts it: numbers in the units the page shows.
  static void PostWorkedPreset(const char* distance) {
    // Only the cut length varies between calls: "5" gives the worked cycle and "0" an input that
    // is refused.
    const struct {
      const char* key;
      const char* value;
      const char* unit;
    } fields[] = {{"VORGABE_MASTERGESCHWINDIGKEIT", "1", "20"},
                  {"VORGABE_ABSTAND", distance, "3"},
                  {"VORGABE_SYNCHRONISATIONSZEIT", "0.1", "16"},
                  {"VORGABE_BEARBEITUNGSZEIT", "0.1", "16"},
                  {"VORGABE_PAUSENZEIT", "0", "16"},
                  {"VORGABE_ZULAESSIGE_BESCHLEUNIGUNG", "1", "81"}};
    for (const auto& field : fields) {
      Post(field.key, field.value);
      // The unit is posted next to each number, so the reading does not depend on a unit left in
      // the store by an earlier step.
      Post((CLunexString(field.key) + "_UNIT").c_str(), field.unit);
    }
  }
  // Counts the rows on the page, not the phases of the profile, by probing index 0, 1, 2 and so on
  // until one is missing. Rows left over from an earlier calculation would therefore show up in
  // the count.
  static int PhaseRows() {
    int rows = 0;
    while (CQNSStore::Exists(
        MakeIndexedKey(CLunexString(kCutOffProfilePage) + "MOTION_PHASE_FLYING_CUTOFF", rows)))
      ++rows;
    return rows;
  }

  std::unique_ptr<CApplicationShellStandIn> m_shell;
  std::unique_ptr<CFlyingCutOffController> m_page;
};

TEST_F(CFlyingCutOffControllerTest, ANewPageAndItsVisibilityFlags) {
  // Checked before INIT: the constructor already selects the tab, and INIT then brings it to the
  // page.
  EXPECT_EQ(m_page->GetText("MOTION_PROFILE_TAB"), "VORGABE_ABSTAND");
  EXPECT_TRUE(Send("INIT"));
  EXPECT_EQ(ProfilePage("MOTION_PROFILE_TAB"), "VORGABE_ABSTAND");
  EXPECT_EQ(Page("VORGABE_SYNCHRONISATIONSZEIT"), "0.05");
  EXPECT_EQ(Page("OPTIMIERUNG_SYNCHRONISATIONSZEIT"), "0.05");
  for (const char* key : {"VORGABE_ART_RUECKHUB", "OPTIMIERUNG_ART_RUECKHUB"})
    EXPECT_EQ(Page(key), "VALUE_TRIANGLE_BACK") << key;
  for (const char* key :
       {"VORGABE_GESCHWINDIGKEIT_BESCHLEUNIGUNG", "OPTIMIERUNG_GESCHWINDIGKEIT_BESCHLEUNIGUNG"})
    EXPECT_EQ(Page(key), "VALUE_VELOCITY_BACK") << key;
  EXPECT_EQ(Page("OPTIMIERUNG_ART_RUECKHUB_ITEMS[1].id"), "VALUE_TRAPEZE_BACK");
  EXPECT_EQ(Page("VORGABE_MOTION_LAW_ITEMS[6].id"), "LAW_BESTEHORN_SINE");

  // The cases run one after the other on the same controller. A null shape means that nothing is
  // posted, so the first case sees the state that INIT left.
  const struct {
    const char* name;
    const char* presetShape;
    const char* presetBack;
    const char* optimisationShape;
    const char* optimisationBack;
    // DISABLE_MOVEMENT_ITEMS, HIDE_ACCELERATION_BACK, HIDE_VELOCITY_BACK, HIDE_OPTIMIERUNG_COMBO,
    // HIDE_OPTIMIERUNG_ITEMS, HIDE_OPTIMISATION_ACCELERATION_BACK, HIDE_OPTIMISATION_VELOCITY_BACK
    const char* flags[7];
  } cases[] = {
      {"as new",
       nullptr,
       nullptr,
       nullptr,
       nullptr,
       {"true", "true", "false", "false", "true", "true", "false"}},
      {"trapezes, back accelerations",
       "VALUE_TRAPEZE_BACK",
       "VALUE_ACCELERATION_BACK",
       "VALUE_TRAPEZE_BACK",
       "VALUE_ACCELERATION_BACK",
       {"false", "false", "true", "true", "false", "true", "true"}},
      {"triangles, back accelerations",
       "VALUE_TRIANGLE_BACK",
       "VALUE_ACCELERATION_BACK",
       "VALUE_TRIANGLE_BACK",
       "VALUE_ACCELERATION_BACK",
       {"true", "false", "true", "false", "true", "false", "true"}},
  };
  // The order must match the flags array of the cases, because both are read with the same index.
  // In the expected values, the back acceleration hides the preset's velocity field for either
  // shape, while a trapeze on the optimisation tab hides both of its back fields.
  const char* flagNames[7] = {
      "DISABLE_MOVEMENT_ITEMS",         "HIDE_ACCELERATION_BACK", "HIDE_VELOCITY_BACK",
      "HIDE_OPTIMIERUNG_COMBO",         "HIDE_OPTIMIERUNG_ITEMS", "HIDE_OPTIMISATION_ACCELERATION_BACK",
      "HIDE_OPTIMISATION_VELOCITY_BACK"};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    if (c.presetShape != nullptr) {
      Post("VORGABE_ART_RUECKHUB", c.presetShape);
      Post("VORGABE_GESCHWINDIGKEIT_BESCHLEUNIGUNG", c.presetBack);
      Post("OPTIMIERUNG_ART_RUECKHUB", c.optimisationShape);
      Post("OPTIMIERUNG_GESCHWINDIGKEIT_BESCHLEUNIGUNG", c.optimisationBack);
      // A selection change rewrites the flags but not the summary.
      SetStoreText(CLunexString(kCutOffProfilePage) + "VALUES_TEXT", "kept");
      // The marker text "kept" would be overwritten if this event wrote the summary, so its
      // survival is the proof that it does not.
      Send("OPTIMIERUNG_ART_RUECKHUB_COMBO");
      EXPECT_EQ(ProfilePage("VALUES_TEXT"), "kept");
    }
    for (int i = 0; i < 7; ++i) EXPECT_EQ(Page(flagNames[i]), c.flags[i]) << flagNames[i];
  }
  // Any other event writes the summary (empty without an axis).
  Send("IDC_UEBERNEHMEN_BUTTON");
  // The store still holds "kept" from the last case, so an empty text shows that the summary was
  // really written.
  EXPECT_EQ(ProfilePage("VALUES_TEXT"), "");
}

TEST_F(CFlyingCutOffControllerTest, TheCalculateButtonsReplaceOrEmptyTheProfile) {
  Send("INIT");
  PostWorkedPreset("5");
  EXPECT_TRUE(Send("IDC_VORGABE_CALCULATE_BUTTON"));
  ASSERT_EQ(m_page->GetMotionProfile().GetPhaseCount(), 6);
  EXPECT_EQ(PhaseRows(), 6);
  // A strand at 1 m/s needs 5 s for a cut length of 5 m, and 60 s / 5 s gives 12 cuts per minute.
  EXPECT_EQ(Page("VORGABE_TAKTANZAHL"), "12");
  EXPECT_EQ(Page("VORGABE_ZYKLUSZEIT"), "5");
  EXPECT_EQ(ProfilePage("ERROR_MESSAGE"), "");
  // A new page computes with the law it preselects: 1 s up to the strand's speed.
  EXPECT_NEAR(m_page->GetMotionProfile().GetPhase(0)->GetTime()->GetValue("16"), 1, 1e-9);
  // The phases add up to the same 5 s: 1 s ramp, two constant runs of 0.1 s, 1 s brake, and a
  // return of two ramps of 1.4 s each.
  EXPECT_NEAR(m_page->GetMotionProfile().GetTotalTime().GetValue("16"), 5, 1e-9);

  // Invalid inputs: the block's message on page 0, and no profile that would contradict them.
  PostWorkedPreset("0");
  Send("IDC_VORGABE_CALCULATE_BUTTON");
  // Six phases were there before, so this and the row count show that a refused calculation clears
  // both the profile and the page.
  EXPECT_EQ(m_page->GetMotionProfile().GetPhaseCount(), 0);
  EXPECT_EQ(PhaseRows(), 0);
  EXPECT_EQ(ProfilePage("ERROR_MESSAGE"), "Enter a cut length above 0.");
  // The results stay those of the last successful calculation.
  EXPECT_EQ(Page("VORGABE_TAKTANZAHL"), "12");

  // The optimisation tab with its defaults refuses too: a synchronous run of 0.05 s, no processing time.
  Send("IDC_OPTIMIERUNG_CALCULATE_BUTTON");
  EXPECT_EQ(ProfilePage("ERROR_MESSAGE"), "ERROR_FLYING_CUTOFF_POSITIVE_PROCESSING_TIME");

  // A button of another page is not this page's.
  bool handled = false;
  // The event name is one the page knows, and only the dialog name differs. The call still answers
  // true, and the handled flag alone tells that the event was not taken.
  EXPECT_TRUE(m_page->OnDialogEvent(handled, kCutOffSession, "IDC_VORGABE_CALCULATE_BUTTON", "IDD_OTHER"));
  EXPECT_FALSE(handled);
}

TEST_F(CFlyingCutOffControllerTest, TheJerkLimitKeepsBothLawsLinear) {
  Send("INIT");
  // Two different laws, neither of them linear, so that each tab has to be changed for the later
  // expectations to hold.
  Post("VORGABE_MOTION_LAW", kLawPolynom5);
  Post("OPTIMIERUNG_MOTION_LAW", kLawSimpleSine);
  Send("IDC_UEBERNEHMEN_BUTTON");
  // Without a jerk limit the posted law survives the same event, which ties the change further
  // down to the limit.
  EXPECT_EQ(Page("VORGABE_MOTION_LAW"), kLawPolynom5);
  SetStoreText(CLunexString(kCutOffProfilePage) + "JERK_ENABLED", "true");
  SetStoreText(CLunexString(kCutOffProfilePage) + "JERK", "100");
  SetStoreText(CLunexString(kCutOffProfilePage) + "JERK_UNIT", "61");
  Send("IDC_UEBERNEHMEN_BUTTON");
  // Makes sure the limit was taken from the page first; otherwise the failing law checks would
  // point to the wrong place.
  ASSERT_TRUE(m_page->IsJerkEnabled());
  EXPECT_EQ(Page("VORGABE_MOTION_LAW"), kLawLinear);
  EXPECT_EQ(Page("OPTIMIERUNG_MOTION_LAW"), kLawLinear);
}

TEST_F(CFlyingCutOffControllerTest, ReportRowsOnAnAxis) {
  // The axis creates its controllers from class names, so the classes are registered before
  // CreateControllers is called.
  RegisterTestControllerClasses();
  RegisterMechanicsControllers();
  RegisterFlyingCutOffController();
  EXPECT_EQ(GetMotionProfileControllerRegistry().at("CFlyingCutOffController"),
            &CFlyingCutOffController::kRuntimeClass);
  CAxisDesignController axis;
  ASSERT_TRUE(axis.CreateControllers("CLinearDriveController", "CFlyingCutOffController", "M1", false));
  auto* mechanics = dynamic_cast<CMechanicsController*>(axis.GetMechanicsController());
  auto* page = dynamic_cast<CFlyingCutOffController*>(axis.GetMotionProfileController());
  ASSERT_NE(mechanics, nullptr);
  ASSERT_NE(page, nullptr);
  // The axis has created a controller of its own, so every Send in this test names it; the
  // fixture's m_page takes no part.
  Send("INIT", page);
  PostWorkedPreset("5");
  Send("IDC_VORGABE_CALCULATE_BUTTON", page);
  ASSERT_EQ(page->GetMotionProfile().GetPhaseCount(), 6);

  ReportRows titles;
  ASSERT_TRUE(page->WriteReportTable("Title Motion Profile", titles));
  // The titles come back as their keys, since the translator of the fixture has no texts for them.
  EXPECT_EQ(titles, ReportRows({{"MPTitle Phase Type", "MPTitle Distance", "MPTitle Time",
                                 "MPTitle Acceleration", "MPTitle Start Speed", "MPTitle End Speed"}}));
  ReportRows rows;
  ASSERT_TRUE(page->WriteReportTable("Motion Profile", rows));
  ASSERT_EQ(rows.size(), 6u);
  // The forward brake from 1 m/s and the return's start from standstill; each number carries the
  // text of its unit (the fixture's unit table names the metre only).
  EXPECT_EQ(rows[3], ReportRow({"BRAKE/forward", "0.5 m", "1", "-1", "1", "0"}));
  // The return covers the 1.2 m of the forward stroke (0.5 m ramp, 0.2 m constant run, 0.5 m
  // brake) in two equal halves of 0.6 m and 1.4 s. The acceleration is 2 * 0.6 / 1.4², which is
  // 0.6 / 0.98, and the end speed is 2 * 0.6 / 1.4, which is 0.6 / 0.7.
  EXPECT_EQ(rows[4], ReportRow({"ACCELERATE/back", "0.6 m", "1.4", CycleReportNumber(0.6 / 0.98), "0",
                                CycleReportNumber(0.6 / 0.7)}));
  // A slope on the axis changes the direction words from forward and back to up and down. The
  // profile is not calculated again; only the table is written anew.
  mechanics->SetDouble("MID_AXIS_SLOPE", 5);
  rows.clear();
  page->WritePhaseTable(rows);
  EXPECT_EQ(rows[0][0], "ACCELERATE/up");
  EXPECT_EQ(rows[5][0], "BRAKE/down");
  ReportRows totals;
  ASSERT_TRUE(page->WriteReportTable("Motion Profile Total", totals));
  ASSERT_EQ(totals.size(), 1u);
  EXPECT_EQ(totals[0][0], "Total Time");
  EXPECT_EQ(totals[0][1], "5");
  // A table name the page does not know is answered with false.
  EXPECT_FALSE(page->WriteReportTable("Something Else", totals));
}

TEST_F(CFlyingCutOffControllerTest, CloneAndProjectKeepBothBlocks) {
  Send("INIT");
  PostWorkedPreset("5");
  // Changes the optimisation block only, although the preset's button is pressed below. The clone
  // and the loaded page must both show this trapeze, which proves that the second block travels
  // along.
  Post("OPTIMIERUNG_ART_RUECKHUB", "VALUE_TRAPEZE_BACK");
  SetStoreText(CLunexString(kCutOffProfilePage) + "MOTION_PROFILE_TAB", "OPTIMIERUNG");
  Send("IDC_VORGABE_CALCULATE_BUTTON");
  ASSERT_EQ(m_page->GetMotionProfile().GetPhaseCount(), 6);

  const std::unique_ptr<CBaseController> clone(m_page->Clone());
  auto* copy = dynamic_cast<CFlyingCutOffController*>(clone.get());
  ASSERT_NE(copy, nullptr);
  // The clone has received no event of its own, so its phases can only come from the copied
  // controller.
  EXPECT_EQ(copy->GetMotionProfile().GetPhaseCount(), 6);
  EXPECT_TRUE(copy->GetOptimisationData().IsReturnStrokeTrapeze());

  ASSERT_TRUE(m_page->Save("SN0.SAVED"));
  EXPECT_TRUE(CQNSStore::Exists("SN0.SAVED.PRESET_DATA.DATA"));
  EXPECT_TRUE(CQNSStore::Exists("SN0.SAVED.OPTIMISATION_DATA.DATA"));
  // A fresh controller, so everything checked below comes from the saved node and not from the
  // state of m_page.
  CFlyingCutOffController loaded;
  ASSERT_TRUE(loaded.Load("SN0.SAVED"));
  EXPECT_EQ(loaded.GetMotionProfile().GetPhaseCount(), 6);
  EXPECT_EQ(loaded.GetText("MOTION_PROFILE_TAB"), "OPTIMIERUNG");
  EXPECT_TRUE(loaded.GetOptimisationData().IsReturnStrokeTrapeze());
  // The number of cuts is a result, not an input; finding 12 here without a new calculation shows
  // that results are stored too.
  EXPECT_DOUBLE_EQ(loaded.GetPresetData().GetData().GetDouble("ID_PRESET_NUMBER_OF_CLOCKS", "99"), 12);
  // No law was posted in this test, so this is the preselected one after saving and loading.
  EXPECT_EQ(loaded.GetPresetData().GetData().GetText("ID_MOTION_LAW"), kLawLinear);
}
