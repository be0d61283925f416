// CStandardMotionProfileControllerTest.cpp - the phase-list editor driven as the catalogue
// dispatcher drives it (dialog id, event, the page's keys in the store): its page, insertion and
// direction rules, start speed, groups, refused input, reset, pictures and the motor search's copy.
#include "profiles/editor/CStandardMotionProfileController.h"

#include <cairo/cairo.h>
#include <fontconfig/fontconfig.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <map>
#include <memory>
#include <vector>

#include "catalogue/store/CQNSPlainXMLManager.h"
#include "catalogue/store/CQNSStore.h"
#include "foundation/app/CRuntimeContext.h"
#include "foundation/files/CTmpFiles.h"
#include "foundation/text/StoreKeys.h"
#include "mechanics/axis/CApplicationShellStandIn.h"
#include "mechanics/framework/PageUtilities.h"
#include "mechanics/framework/TechvalueStore.h"
#include "motion/cam/CAMTableData.h"
#include "motion/evaluation/ProfileEvaluation.h"
#include "motion/laws/MotionLaws.h"
#include "motion/profile/CMotionProfile.h"
#include "motion/tests/PictureTestSupport.h"
#include "profiles/assistants/CLinearCAMImportAssistent.h"
#include "profiles/assistants/CLinearOnethirdTrapezeAssistent.h"
#include "profiles/assistants/CLinearTrapezeAssistent.h"
#include "profiles/assistants/CLinearTriangleAssistent.h"
#include "profiles/phase/CLinearMotionPhase.h"
#include "profiles/tests/ProfilesTestSupport.h"

namespace {

// cairo and fontconfig keep the fonts they loaded for the life of the process; they are released
// at the end so that the leak check sees only what the tests leave.
class CEditorFontCacheRelease : public testing::Environment {
public:
  // cairo's cached fonts hold fontconfig objects, so cairo has to let go of them first. FcFini
  // then finds nothing still in use; with the two calls swapped it would tear down data cairo
  // still refers to.
  void TearDown() override {
    cairo_debug_reset_static_data();
    FcFini();
  }
};
// Registered during static initialisation, before the tests start, because an environment added
// after that would not take part in the run. googletest takes ownership of the object and deletes
// it itself, so nothing here may delete this pointer.
const testing::Environment* const kEditorFontCacheRelease =
    testing::AddGlobalTestEnvironment(new CEditorFontCacheRelease);

// The session is spelled out again inside kPage and in the literal "SN0." paths of the tests.
// Changing it here alone would send events to one session while the keys are posted and checked in
// another.
constexpr const char* kSession = "SN0";
constexpr const char* kPage = "SN0.DLGDATA.DLGVARS.IDD_MOTION_PROFILE.";
constexpr const char* kMainDialog = "IDD_MOTION_PROFILE";
constexpr const char* kImageDialog = "IDD_MOTION_PROFILE_IMAGE";

// A linear editor with fixed units and labels: single phases from the tab's type, direction,
// name, time and distance with their flags; the linear assistants. It records what it was asked
// to recalculate.
class CTestStandardEditor : public CStandardMotionProfileController {
public:
  // The caller owns the copy. The record of recalculated rows is copied along with the profile and
  // the flags, so a clone does not start with an empty record.
  [[nodiscard]] CBaseController* Clone() const override { return new CTestStandardEditor(*this); }
  CLunexString GetApplicationKey() const override { return "COMMON"; }
  [[nodiscard]] bool WriteReportTotals(CReportContext&, const CLunexString&) override { return false; }
  [[nodiscard]] bool WriteReportRows(CReportContext&, const CLunexString&) override { return false; }
  [[nodiscard]] bool WriteReportTitles(CReportContext&, const CLunexString&) override { return false; }
  // Relative to the session. kPage holds the same path with the session in front, and the two have
  // to agree or the editor would read other keys than those the tests post.
  CLunexString GetDialogVarsPath() const override { return "DLGDATA.DLGVARS.IDD_MOTION_PROFILE"; }
  CLunexString GetProfileKind() const override { return "LINEAR"; }
  void DrawDiagramLegend(IChartCanvas&, const ChartRect&) const override {}

  void GetDistanceCurve(CurvePoints& points) const override {
    CMotionProfileDrawingHelper(true).GetDistanceCurve(GetMotionProfile(), points);
  }
  void GetSpeedCurve(CurvePoints& points) const override {
    CMotionProfileDrawingHelper(true).GetSpeedCurve(GetMotionProfile(), points);
  }
  void GetAccelerationCurve(CurvePoints& points) const override {
    CMotionProfileDrawingHelper(true).GetAccelerationCurve(GetMotionProfile(), points);
  }
  void GetJerkCurve(CurvePoints& points) const override {
    CMotionProfileDrawingHelper(true).GetJerkCurve(GetMotionProfile(), points);
  }
  CLunexString GetDistanceUnitText() const override { return "[m]"; }
  CLunexString GetDistanceLabel() const override { return "distance"; }
  CLunexString GetSpeedUnitText() const override { return "[m/s]"; }
  CLunexString GetSpeedLabel() const override { return "speed"; }
  CLunexString GetAccelerationUnitText() const override { return "[m/s^2]"; }
  CLunexString GetAccelerationLabel() const override { return "acceleration"; }
  CLunexString GetJerkUnitText() const override { return "[m/s^3]"; }
  CLunexString GetJerkLabel() const override { return "jerk"; }

  // One row per phase with its name, so that the removal of rows shows.
  void FillPhaseTable(const CLunexString& session) override {
    // Writes rows 0 to count - 1 and deletes none. A row left from a longer profile therefore has
    // to be removed by the controller itself, which the group deletion test checks at row 5.
    for (int i = 0; i < GetMotionProfile().GetPhaseCount(); ++i) {
      SetStoreText(JoinStoreKey(MakeIndexedKey(GetDialogBase(session) + ".MOTION_PHASE", i), "NAME"),
                   GetMotionProfile().GetPhase(i)->GetName());
    }
  }
  void RecalculateFrom(CMotionProfile& profile, int index) override {
    // A negative index recalculates nothing and leaves no trace in the record. An index at or past
    // the phase count does the same, because the loop below then has no turn.
    if (index < 0) return;
    for (int i = index; i < profile.GetPhaseCount(); ++i) {
      // Fetched anew on each turn, since the previous turn may have changed the end speed this
      // phase starts with. That is also why the rows have to be walked upwards. The index is
      // recorded whatever Calculate answers.
      const CQNTechvalue start = profile.GetSpeedBeforePhase(i, "20");
      (void)profile.GetPhase(i)->Calculate(&start);
      m_recalculated.push_back(i);
    }
  }
  void ClearUnusedPhaseValues(AMotionPhase&) override {}
  CLunexString GetSpeedUnit() const override { return "20"; }
  bool IsMainDialog(const CLunexString& dialog) const override { return dialog == kMainDialog; }
  bool IsImageDialog(const CLunexString& dialog) const override { return dialog == kImageDialog; }

  // Builds one phase from the keys PostPhase writes, then has it calculated from the speed the
  // controller hands in. The caller owns the result; a null answer means refused, with the reason
  // already set as the page's error message. The last two arguments play no part in this editor.
  AMotionPhase* CreatePhaseFromDialog(const CLunexString& session, const CQNTechvalue& startSpeed, int,
                                      bool) override {
    const CLunexString base = GetDialogBase(session) + ".";
    auto phase = std::make_unique<CLinearMotionPhase>();
    phase->SetPhaseType(GetStoreText(base + "PHASETYPE"));
    phase->SetDirectionUp(GetStoreText(base + "DIRECTION") == "UP");
    phase->SetName(GetStoreText(base + "NAME"));
    phase->SetMotionLaw(kLawLinear);
    // Both begin as 0 in the units the tests post, time in "16" and distance in "3". The answers
    // of the two reads are ignored, so whether a value counts as given is decided by the flags
    // further down.
    CQNTechvalue time("16", 0), distance("3", 0);
    (void)ReadTechvalueFromStore(&time, base + "TIME");
    (void)ReadTechvalueFromStore(&distance, base + "DISTANCE");
    phase->SetTime(&time);
    phase->SetDistance(&distance);
    phase->SetTimeChecked(GetStoreText(base + "TIME_CHECKED") == "true");
    phase->SetDistanceChecked(GetStoreText(base + "PHASE_DISTANCE_CHECKED") == "true");
    // With speed and acceleration never given, time and distance are what determines the phase.
    // From rest, 1 s and 0.5 m lead to an end speed of 2 * 0.5 / 1 = 1 m/s, the value the
    // insertion test expects.
    phase->SetSpeedChecked(false);
    phase->SetAccelerationChecked(false);
    // The phase still belongs to the unique_ptr here, so a refusal destroys it on return and the
    // caller receives nothing it would have to delete.
    if (!phase->Calculate(&startSpeed)) {
      SetPageErrorMessage(0, "refused");
      return nullptr;
    }
    return phase.release();
  }
  // This factory and the three below each return a new object that the caller has to take over.
  // The editor itself keeps no pointer to it.
  AMotionProfileAssistent* CreateTrapezeAssistent() const override { return new CLinearTrapezeAssistent; }
  AMotionProfileAssistent* CreateOneThirdTrapezeAssistent() const override {
    return new CLinearOnethirdTrapezeAssistent;
  }
  AMotionProfileAssistent* CreateTriangleAssistent() const override { return new CLinearTriangleAssistent; }
  AMotionProfileAssistent* CreateCamImportAssistent() const override { return new CLinearCAMImportAssistent; }

  // The rows RecalculateFrom went through, in order, added up over all events since the last
  // clear. A test that wants the rows of a single event has to clear it just before sending that
  // event.
  std::vector<int> m_recalculated;
};

// Stands in for the program's translation during a test. A key without a text comes back
// unchanged, so an unexpected message shows up in a failed comparison under its own key.
CLunexString EditorTestTranslate(const CLunexString& key) {
  static const std::map<CLunexString, CLunexString> texts = {
      {"MSG_NO_DIRECTION_CHANGE", "The axis cannot reverse while moving."},
      {"MSG_ResetFullProfile", "Reset the whole profile?"},
      {"MSG_DeletePhase", "Delete the phase?"},
      {"MSG_DeleteAssistent", "Delete the group?"},
      {"MSG_AssistentTrapezeValuesChecked", "Give three of the four values."},
  };
  const auto found = texts.find(key);
  return found != texts.end() ? found->second : key;
}

// A trapeze over 2 m in 2 s at 1.5 m/s top speed, moving up.
std::unique_ptr<CLinearTrapezeAssistent> MakeTrapeze() {
  // Acceleration is left out on purpose, as all four values together are refused. With equal ramps
  // the three values fit: 1.5 m/s * (2 s - ramp) = 2 m gives ramps of 2/3 s and a constant part of
  // 2/3 s. In the profile the group takes up three rows.
  auto trapeze = std::make_unique<CLinearTrapezeAssistent>();
  trapeze->SetMotionLaw(kLawLinear);
  trapeze->SetName("trapeze");
  trapeze->GetData().SetDouble("ID_TIME", 2, "16");
  trapeze->GetData().SetDouble("ID_DISTANCE", 2, "3");
  trapeze->GetData().SetDouble("ID_VELOCITY", 1.5, "20");
  return trapeze;
}

// 1024 positions rising evenly to 100 % of the distance.
CAMTableData MakeEvenTable() {
  // The + 1 makes the first entry 100 / 1024 = 0.09765625 and the last exactly 100. The start
  // position 0 is not in the table, so each of the 1024 entries marks the end of one equal step.
  CAMTableData table;
  for (int i = 0; i < kCAMTableLines; ++i) table.slavePositions.push_back(100.0 * (i + 1) / kCAMTableLines);
  return table;
}

class CStandardMotionProfileControllerTest : public CProfilesTest {
protected:
  void SetUp() override {
    CProfilesTest::SetUp();
    m_shell = std::make_unique<CApplicationShellStandIn>(m_folder.PathOf("shell.db"),
                                                         std::map<CLunexString, CLunexString>{{"4", "16"}});
    SetApplicationShell(m_shell.get());
    CRuntimeContext::Instance().SetTranslator(&EditorTestTranslate);
  }
  // Takes the global pointers back before the objects behind them go. The picture test registers a
  // local CTmpFiles that is already destroyed by now; clearing it here also covers a test that an
  // ASSERT ended early. The shell is unregistered before it is deleted, and the base class is torn
  // down last, mirroring SetUp.
  void TearDown() override {
    SetApplicationTmpFiles(nullptr);
    SetApplicationShell(nullptr);
    m_shell.reset();
    CProfilesTest::TearDown();
  }

  static void Post(const char* key, const char* value) { SetStoreText(CLunexString(kPage) + key, value); }
  static CLunexString Page(const char* key) { return Text(CLunexString(kPage) + key); }
  // The event as the dispatcher sends it; answers handled.
  bool Send(const char* event, const char* dialog = kMainDialog) {
    // Two answers are involved: the return value, which has to be true for every event sent here,
    // and the handled flag, which is passed on. "Save unfinished" is an event that succeeds in the
    // first sense while reporting false in the second.
    bool handled = false;
    EXPECT_TRUE(m_editor.OnDialogEvent(handled, kSession, event, dialog));
    return handled;
  }
  // The single-phase tab with time and distance given.
  static void PostPhase(const char* type, const char* direction, double time, double distance,
                        const char* name = "") {
    Post("PHASETYPE", type);
    Post("DIRECTION", direction);
    Post("NAME", name);
    Post("TIME", CVariant(time).ToString().c_str());
    Post("TIME_UNIT", "16");
    Post("TIME_CHECKED", "true");
    Post("DISTANCE", CVariant(distance).ToString().c_str());
    Post("DISTANCE_UNIT", "3");
    // The phase's own flag carries the prefix because the plain DISTANCE_CHECKED on the same page
    // belongs to the chart and decides whether the distance curve is shown.
    Post("PHASE_DISTANCE_CHECKED", "true");
  }
  // Appended: no row is selected.
  void InsertPhase(const char* type, const char* direction, double time, double distance,
                   const char* name = "") {
    (void)CQNSStore::Remove(CLunexString(kPage) + "MOTION_PHASE_SELECTED");
    // An event writes a selection back to the page, so the key has to be removed before every
    // append and not just before the first. The fields are posted in full each time for the same
    // reason: nothing depends on what the previous event left there.
    PostPhase(type, direction, time, distance, name);
    Send("IDC_EINFUEGEN_BEWEGUNG_BUTTON");
  }
  // The trapeze tab with three of its values given.
  static void PostTrapeze(double time, double distance, double speed) {
    Post("NAME_TRAPEZE", "trapeze");
    Post("DIRECTION_TRAPEZE", "UP");
    Post("MOTION_LAW_TRAPEZE", kLawLinear);
    // Builds pairs of keys such as TIME_TRAPEZE and TIME_TRAPEZE_CHECKED. The first element names
    // std::pair so that the type of the braced list can be deduced; the others follow it.
    for (const auto& [key, value] : {std::pair{"TIME", time}, {"DISTANCE", distance}, {"SPEED", speed}}) {
      Post((CLunexString(key) + "_TRAPEZE").c_str(), CVariant(value).ToString().c_str());
      Post((CLunexString(key) + "_TRAPEZE_CHECKED").c_str(), "true");
    }
    Post("TIME_TRAPEZE_UNIT", "16");
    Post("DISTANCE_TRAPEZE_UNIT", "3");
    Post("SPEED_TRAPEZE_UNIT", "20");
    Post("ACCELERATION_TRAPEZE", "0");
    // Cleared explicitly, because an earlier PostOverdeterminedTrapeze may have left the flag at
    // "true" in the store. Without this line the later three-value edit would again arrive with
    // four values.
    Post("ACCELERATION_TRAPEZE_CHECKED", "false");
  }
  // The trapeze tab with all four values given, which no trapeze accepts.
  static void PostOverdeterminedTrapeze() {
    // The acceleration has to be posted after PostTrapeze, which resets it to 0 and unticks it.
    PostTrapeze(1, 1, 1);
    Post("ACCELERATION_TRAPEZE", "5");
    Post("ACCELERATION_TRAPEZE_CHECKED", "true");
  }
  double EndSpeed(int row) const {
    return m_editor.GetMotionProfile().GetPhase(row)->GetEndSpeed().GetValue("20");
  }
  double StartSpeed() const { return m_editor.GetMotionProfile().GetStartSpeed().GetValue("20"); }
  // The saved editor as XML text. Comparing the text from before and after an event shows whether
  // anything that is saved has changed. The old branch is removed first so that no key of an
  // earlier save can end up in the export. The new branch stays in the store, and the last test
  // loads from it.
  CLunexString SavedBytes() {
    (void)CQNSStore::Remove("SN0.SAVED");
    EXPECT_TRUE(m_editor.Save("SN0.SAVED"));
    CLunexString xml;
    EXPECT_TRUE(CQNSPlainXMLManager::ExportPlainXML("SN0.SAVED", xml));
    return xml;
  }

  std::unique_ptr<CApplicationShellStandIn> m_shell;
  // Constructed with the fixture and therefore before SetUp registers the shell. The default unit
  // of time comes with the shell, which is why the INIT test makes a second editor to check it.
  CTestStandardEditor m_editor;
};

TEST_F(CStandardMotionProfileControllerTest, InitFillsTheListsDirectionsAndFlags) {
  EXPECT_TRUE(Send("INIT"));
  const char* types[] = {"ACCELERATE", "CONSTANT", "BRAKE", "STARTER", "WAIT", "OTHER_MOTION"};
  for (int i = 0; i < 6; ++i)
    EXPECT_EQ(Text(MakeIndexedKey(CLunexString(kPage) + "PHASETYPE_ITEMS", i) + ".id"), types[i]);
  // The list has to end after six entries; the loop above would not notice a seventh.
  EXPECT_FALSE(CQNSStore::Exists(MakeIndexedKey(CLunexString(kPage) + "PHASETYPE_ITEMS", 6)));
  EXPECT_EQ(Page("PHASETYPE"), "ACCELERATE");
  const char* laws[] = {"LAW_LINEAR",    "LAW_POLYNOM_3",   "LAW_POLYNOM_4",     "LAW_POLYNOM_5",
                        "LAW_POLYNOM_8", "LAW_SIMPLE_SINE", "LAW_BESTEHORN_SINE"};
  for (const char* key :
       {"MOTION_LAW", "MOTION_LAW_TRIANGLE", "MOTION_LAW_TRAPEZE", "MOTION_LAW_ONETHIRD_TRAPEZE"}) {
    SCOPED_TRACE(key);
    for (int i = 0; i < 7; ++i)
      EXPECT_EQ(Text(MakeIndexedKey(kPage + CLunexString(key) + "_ITEMS", i) + ".id"), laws[i]);
    EXPECT_EQ(Page(key), "LAW_LINEAR");
  }
  for (const char* key : {"DIRECTION", "DIRECTION_TRIANGLE", "DIRECTION_TRAPEZE",
                          "DIRECTION_ONETHIRD_TRAPEZE", "DIRECTION_CAM_IMPORT"}) {
    EXPECT_EQ(Page(key), "UP") << key;
  }
  EXPECT_EQ(Page("DIRECTION_DISABLED"), "false");
  EXPECT_EQ(Text("SN0.DLGDATA.DLGVARS.RESET_MESSAGE"), "Reset the whole profile?");
  for (const char* key : {"DISTANCE_CHECKED", "SPEED_CHECKED", "ACCELERATION_CHECKED"})
    EXPECT_EQ(Page(key), "true");
  // An editor made once the shell is there keeps its time fields in the default unit of time.
  const CTestStandardEditor fresh;
  EXPECT_EQ(fresh.GetTimeField().GetUnit(), "16");
  EXPECT_EQ(fresh.GetTimeCamImportField().GetUnit(), "16");
}

TEST_F(CStandardMotionProfileControllerTest,
       InsertingAppendsWithoutSelectionAndKeepsTheDirectionWhileMoving) {
  Send("INIT");
  // 1 s over 0.5 m from rest ends at 1 m/s.
  InsertPhase("ACCELERATE", "UP", 1, 0.5, "first");
  ASSERT_EQ(m_editor.GetMotionProfile().GetPhaseCount(), 1);
  EXPECT_DOUBLE_EQ(EndSpeed(0), 1);
  EXPECT_EQ(m_editor.m_recalculated, std::vector<int>({0}));
  EXPECT_EQ(Page("MOTION_PHASE_SELECTED"), "0");
  // Moving up, the direction is locked to up.
  EXPECT_EQ(Page("DIRECTION_DISABLED"), "true");
  EXPECT_EQ(Page("DIRECTION_TRAPEZE"), "UP");

  // No stored selection: the append recalculates from the first phase, the last row is selected.
  m_editor.m_recalculated.clear();
  // The constant phase enters at 1 m/s and covers 1 m in 1 s, so it also leaves at 1 m/s. The
  // refused reversal below relies on that end speed.
  InsertPhase("CONSTANT", "UP", 1, 1, "second");
  ASSERT_EQ(m_editor.GetMotionProfile().GetPhaseCount(), 2);
  EXPECT_EQ(m_editor.m_recalculated, std::vector<int>({0, 1}));
  EXPECT_EQ(Page("MOTION_PHASE_SELECTED"), "1");

  // Down after an up phase that ends at 1 m/s: refused, the profile unchanged.
  const CLunexString before = SavedBytes();
  InsertPhase("BRAKE", "DOWN", 1, 0.5);
  EXPECT_EQ(Text("SN0.DLGDATA.DLGVARS.IDD_MOTION_PROFILE.ERROR_MESSAGE"),
            "The axis cannot reverse while moving.");
  EXPECT_EQ(m_editor.GetMotionProfile().GetPhaseCount(), 2);
  EXPECT_EQ(SavedBytes(), before);

  // Braking to standstill up, then down is accepted; the next event clears the message.
  InsertPhase("BRAKE", "UP", 1, 0.5);
  EXPECT_EQ(Text("SN0.DLGDATA.DLGVARS.IDD_MOTION_PROFILE.ERROR_MESSAGE"), "");
  ASSERT_EQ(m_editor.GetMotionProfile().GetPhaseCount(), 3);
  // The phase enters at 1 m/s and averages 0.5 m/s over its 1 s, which leaves an end speed of 0.
  // That standstill is what unlocks the direction again.
  EXPECT_DOUBLE_EQ(EndSpeed(2), 0);
  EXPECT_EQ(Page("DIRECTION_DISABLED"), "false");
  InsertPhase("ACCELERATE", "DOWN", 1, 0.5);
  ASSERT_EQ(m_editor.GetMotionProfile().GetPhaseCount(), 4);
  EXPECT_FALSE(m_editor.GetMotionProfile().GetPhase(3)->IsDirectionUp());
  EXPECT_EQ(Page("DIRECTION"), "DOWN");
}

TEST_F(CStandardMotionProfileControllerTest, TheStartSpeedFollowsAStarterInFront) {
  Send("INIT");
  // 2 m in 1 s: a starter that runs at 2 m/s.
  InsertPhase("STARTER", "UP", 1, 2);
  EXPECT_DOUBLE_EQ(StartSpeed(), 2);
  // This starter runs at 3 m/s but lands in row 1. The start speed stays at 2 m/s because it
  // follows the phase in row 0.
  InsertPhase("STARTER", "UP", 1, 3);
  EXPECT_DOUBLE_EQ(StartSpeed(), 2);

  // Row 0 edited into another type starts at 0, into another starter at its end speed.
  const struct {
    const char* type;
    double distance;
    double startSpeed;
  } edits[] = {{"ACCELERATE", 3, 0}, {"STARTER", 4, 4}};
  // The cases build on each other in one profile. The first replaces the 2 m/s starter, so 0 is a
  // real change, and the second sets out from that 0 and reaches 4 m / 1 s = 4 m/s. The starter in
  // row 1 stays, hence two phases after both edits.
  for (const auto& edit : edits) {
    SCOPED_TRACE(edit.type);
    Post("MOTION_PHASE_SELECTED", "0");
    PostPhase(edit.type, "UP", 1, edit.distance);
    Send("IDC_BEARBEITEN_BEWEGUNG_BUTTON");
    ASSERT_EQ(m_editor.GetMotionProfile().GetPhaseCount(), 2);
    EXPECT_DOUBLE_EQ(StartSpeed(), edit.startSpeed);
  }
  EXPECT_TRUE(m_editor.GetMotionProfile().GetPhase(0)->IsStarter());

  // Reversing row 0 while the profile starts in motion is refused and leaves the start speed.
  Post("MOTION_PHASE_SELECTED", "0");
  // 6 m in 1 s would mean 6 m/s, so the unchanged 4 m/s below shows that the refused edit did not
  // reach the start speed either.
  PostPhase("STARTER", "DOWN", 1, 6);
  Send("IDC_BEARBEITEN_BEWEGUNG_BUTTON");
  EXPECT_EQ(Text("SN0.DLGDATA.DLGVARS.IDD_MOTION_PROFILE.ERROR_MESSAGE"),
            "The axis cannot reverse while moving.");
  EXPECT_DOUBLE_EQ(StartSpeed(), 4);
  EXPECT_TRUE(m_editor.GetMotionProfile().GetPhase(0)->IsDirectionUp());

  // Deleting row 0 stops the start.
  Post("MOTION_PHASE_SELECTED", "0");
  Send("IDC_LOESCHEN_BEWEGUNG_BUTTON");
  EXPECT_EQ(m_editor.GetMotionProfile().GetPhaseCount(), 1);
  // The phase that moves up into row 0 is the 3 m/s starter from row 1. The start speed still
  // becomes 0 and not 3: a deletion does not take over the speed of the phase that follows.
  EXPECT_DOUBLE_EQ(StartSpeed(), 0);
}

TEST_F(CStandardMotionProfileControllerTest, ARowOfAGroupSelectsTheGroup) {
  Send("INIT");
  InsertPhase("WAIT", "UP", 1, 0, "wait");
  // Added straight to the profile with -1 for the end, bypassing the controller. The wait is row 0
  // and the trapeze rows 1 to 3, so the cases below cover its first and its last row.
  m_editor.GetMotionProfile().AddAssistent(MakeTrapeze(), -1);
  auto cam = std::make_unique<CLinearCAMImportAssistent>();
  cam->GetCAMData() = MakeEvenTable();
  // Spread over 1024 table lines, 1.024 s and 2.048 m come to 1 ms and 2 mm a line, an even 2 m/s.
  cam->GetData().SetDouble("ID_TIME", 1.024, "16");
  cam->GetData().SetDouble("ID_DISTANCE", 2.048, "3");
  // Has to be read before the group is added: at this moment the phase count, 1 + 3 = 4, is the
  // index of the group's first row. camRow + 5 then lies inside the group.
  const int camRow = m_editor.GetMotionProfile().GetPhaseCount();
  m_editor.GetMotionProfile().AddAssistent(std::move(cam), -1);

  const struct {
    int row;
    const char* tab;
    const char* camUpdateDisabled;
    const char* deleteMessage;
  } cases[] = {{0, "SINGLE_PHASE", "true", "Delete the phase?"},
               {1, "TRAPEZE", "true", "Delete the group?"},
               {3, "TRAPEZE", "true", "Delete the group?"},
               {camRow + 5, "CAM_IMPORT", "false", "Delete the group?"}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.row);
    Post("MOTION_PHASE_SELECTED", CVariant(c.row).ToString().c_str());
    Send("IDC_OTHER");
    EXPECT_EQ(Page("MOTION_PROFILE_TAB"), c.tab);
    EXPECT_EQ(Page("CAM_UPDATE_DISABLED"), c.camUpdateDisabled);
    EXPECT_EQ(Text("SN0.DLGDATA.DLGVARS.DELETE_PHASE_MESSAGE"), c.deleteMessage);
  }
  // The trapeze's tab shows the group's values.
  Post("MOTION_PHASE_SELECTED", "2");
  Post("NAME_TRAPEZE", "typed");
  Send("IDC_OTHER");
  EXPECT_EQ(Page("NAME_TRAPEZE"), "trapeze");

  // An edit button of another kind on a trapeze row changes nothing.
  const CLunexString before = SavedBytes();
  // These values would make a valid trapeze different from the one in the profile: 1.5 m/s * (1 s
  // - ramp) = 1 m gives ramps of 1/3 s. Unchanged bytes therefore come from the button not
  // matching the group, and not from refused values.
  PostTrapeze(1, 1, 1.5);
  Send("IDC_BEARBEITEN_DREIECK_BUTTON");
  EXPECT_EQ(SavedBytes(), before);
}

TEST_F(CStandardMotionProfileControllerTest, DeletingAGroupRecalculatesFromItsRowUnlessItWasLast) {
  Send("INIT");
  InsertPhase("WAIT", "UP", 1, 0, "wait");
  m_editor.GetMotionProfile().AddAssistent(MakeTrapeze(), -1);
  InsertPhase("WAIT", "UP", 1, 0, "after");
  m_editor.GetMotionProfile().AddAssistent(MakeTrapeze(), -1);
  // The wait in row 0, a trapeze in rows 1 to 3, "after" in row 4 and a trapeze in rows 5 to 7.
  // Row 6, used next, is thus the middle of the last group.
  ASSERT_EQ(m_editor.GetMotionProfile().GetPhaseCount(), 8);

  // The last group: nothing behind it to recalculate; its rows are gone from the table.
  Post("MOTION_PHASE_SELECTED", "6");
  m_editor.m_recalculated.clear();
  Send("IDC_LOESCHEN_TRAPEZ_BUTTON");
  EXPECT_EQ(m_editor.GetMotionProfile().GetPhaseCount(), 5);
  EXPECT_TRUE(m_editor.m_recalculated.empty());
  EXPECT_FALSE(CQNSStore::Exists(MakeIndexedKey(CLunexString(kPage) + "MOTION_PHASE", 5)));

  // A group in front, selected at its last row: the phase behind it moves up and is recalculated.
  Post("MOTION_PHASE_SELECTED", "3");
  Send("IDC_LOESCHEN_TRAPEZ_BUTTON");
  ASSERT_EQ(m_editor.GetMotionProfile().GetPhaseCount(), 2);
  // The group began at row 1, and "after" moves there from row 4. Recalculation starts at the
  // group's first row even though its last one was selected. The record needed no clearing, as it
  // was just shown to be empty.
  EXPECT_EQ(m_editor.m_recalculated, std::vector<int>({1}));
  EXPECT_EQ(m_editor.GetMotionProfile().GetPhase(1)->GetName(), "after");
  // A delete button of another kind, or on a single phase, removes nothing.
  Post("MOTION_PHASE_SELECTED", "1");
  Send("IDC_LOESCHEN_TRAPEZ_BUTTON");
  EXPECT_EQ(m_editor.GetMotionProfile().GetPhaseCount(), 2);
}

TEST_F(CStandardMotionProfileControllerTest, RefusedAssistentValuesLeaveTheProfileAsItWas) {
  Send("INIT");
  PostTrapeze(2, 2, 1.5);
  Send("IDC_EINFUEGEN_TRAPEZ_BUTTON");
  ASSERT_EQ(m_editor.GetMotionProfile().GetPhaseCount(), 3);
  EXPECT_EQ(Page("MOTION_PHASE_SELECTED"), "2");
  EXPECT_EQ(Page("MOTION_PROFILE_TAB"), "TRAPEZE");

  // Four values given: the edit is refused, the group, its assistant and the project stay.
  const CLunexString before = SavedBytes();
  PostOverdeterminedTrapeze();
  Post("MOTION_PHASE_SELECTED", "1");
  Send("IDC_BEARBEITEN_TRAPEZ_BUTTON");
  EXPECT_EQ(Text("SN0.DLGDATA.DLGVARS.IDD_MOTION_PROFILE.ERROR_MESSAGE"), "Give three of the four values.");
  EXPECT_EQ(SavedBytes(), before);
  // The refused edit posted 1 s. Reading 2 s shows that the assistant kept in the profile holds
  // its old values, and not merely that its phases stayed.
  EXPECT_DOUBLE_EQ(m_editor.GetMotionProfile().GetAssistentOfPhase(1)->GetTime()->GetValue("16"), 2);

  // Inserting such a trapeze adds neither an assistant nor a phase; the selection stays.
  PostOverdeterminedTrapeze();
  // The values are posted afresh so that the insertion does not depend on what the refused edit
  // left in the tab.
  Send("IDC_EINFUEGEN_TRAPEZ_BUTTON");
  EXPECT_EQ(Text("SN0.DLGDATA.DLGVARS.IDD_MOTION_PROFILE.ERROR_MESSAGE"), "Give three of the four values.");
  EXPECT_EQ(SavedBytes(), before);
  EXPECT_EQ(Page("MOTION_PHASE_SELECTED"), "1");

  // Three values pass: the group is regenerated over 4 s by the edited assistant.
  PostTrapeze(4, 2, 0.8);
  // Row 0 belongs to the same group as row 1 used before; any of its rows selects it for editing.
  // The new values fit, as 0.8 m/s * (4 s - ramp) = 2 m gives ramps of 1.5 s and a constant part
  // of 1 s.
  Post("MOTION_PHASE_SELECTED", "0");
  Send("IDC_BEARBEITEN_TRAPEZ_BUTTON");
  EXPECT_EQ(Text("SN0.DLGDATA.DLGVARS.IDD_MOTION_PROFILE.ERROR_MESSAGE"), "");
  EXPECT_DOUBLE_EQ(m_editor.GetMotionProfile().GetTotalTime().GetValue("16"), 4);
  EXPECT_DOUBLE_EQ(m_editor.GetMotionProfile().GetAssistentOfPhase(0)->GetTime()->GetValue("16"), 4);
}

TEST_F(CStandardMotionProfileControllerTest, ConstantPhasesFollowTheLastRampsDirection) {
  // From row 0, row 1 turns up after the acceleration, while rows 3 and 4 turn down after the
  // brake. From row 4 the result equals the input: the brake in row 2 points down, yet row 4 stays
  // up, so a ramp before the starting row does not count.
  const struct {
    int from;
    bool expectedUp[5];
  } cases[] = {{0, {true, true, false, false, false}}, {4, {true, false, false, true, true}}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.from);
    // Built anew for each case, because the call changes the directions in the profile it is
    // given.
    CMotionProfile profile;
    const struct {
      const char* type;
      bool up;
    } phases[] = {
        {"ACCELERATE", true}, {"CONSTANT", false}, {"BRAKE", false}, {"CONSTANT", true}, {"CONSTANT", true}};
    for (const auto& phase : phases)
      profile.InsertPhase(MakeLinearTestPhase(phase.type, phase.up, 1, 1, 0), -1);
    CStandardMotionProfileController::PropagateDirections(c.from, profile);
    for (int i = 0; i < 5; ++i) EXPECT_EQ(profile.GetPhase(i)->IsDirectionUp(), c.expectedUp[i]) << i;
  }
}

TEST_F(CStandardMotionProfileControllerTest, TheSelectionIsStoredUnsigned) {
  // With no phases the last row is 0 - 1 = -1, which stands for no selection.
  m_editor.SetSelectedPhase(-1, kSession);
  EXPECT_EQ(Page("MOTION_PHASE_SELECTED"), "-1");
  m_editor.GetMotionProfile().AddAssistent(MakeTrapeze(), -1);
  // With three phases, an index outside 0 to 2 ends at the last row on either side, so -7 and 3
  // are both stored as 2. Writing a selection never leaves one outside the profile.
  const struct {
    int index;
    const char* stored;
  } cases[] = {{-1, "2"}, {-7, "2"}, {1, "1"}, {3, "2"}};
  for (const auto& c : cases) {
    m_editor.SetSelectedPhase(c.index, kSession);
    EXPECT_EQ(Page("MOTION_PHASE_SELECTED"), c.stored) << c.index;
  }
  // Reading is stricter than writing: a stored row that does not exist, too large or negative,
  // counts as no selection and is not moved to the last row.
  for (const char* stored : {"5", "-3"}) {
    Post("MOTION_PHASE_SELECTED", stored);
    EXPECT_EQ(m_editor.GetSelectedPhase(kSession), -1) << stored;
  }
}

TEST_F(CStandardMotionProfileControllerTest, ChartFlagsReadTrueInAnyCaseAndFalseWhenAbsent) {
  // ReadChartFlags is called directly, without INIT, which would write all three flags as "true"
  // and leave no absent one to test.
  Post("DISTANCE_CHECKED", "TRUE");
  Post("SPEED_CHECKED", "false");
  m_editor.ReadChartFlags(kSession);
  EXPECT_EQ(m_editor.GetText("SHOW_DISTANCE_DIAGRAM"), "true");
  EXPECT_EQ(m_editor.GetText("SHOW_SPEED_DIAGRAM"), "false");
  EXPECT_EQ(m_editor.GetText("SHOW_ACCELERATION_DIAGRAM"), "false");
}

TEST_F(CStandardMotionProfileControllerTest, ResetEmptiesTheProfileAndCancelClosesTheAxis) {
  Send("INIT");
  InsertPhase("STARTER", "UP", 1, 2);
  Post("NAME_TRAPEZE", "old");
  Post("SPEED_CHECKED", "false");
  // The page still posts the old time; the reset is not undone by reading it back.
  Post("TIME", "5");
  Post("TIME_UNIT", "16");
  Send("IDC_RESET_BUTTON");
  EXPECT_EQ(m_editor.GetMotionProfile().GetPhaseCount(), 0);
  EXPECT_DOUBLE_EQ(StartSpeed(), 0);
  for (const CQNTechvalue* field :
       {&m_editor.GetTimeField(), &m_editor.GetTimeTrapezeField(), &m_editor.GetTimeOneThirdTrapezeField(),
        &m_editor.GetTimeTriangleField(), &m_editor.GetTimeCamImportField()}) {
    EXPECT_EQ(field->GetUnit(), "16");
    EXPECT_EQ(field->GetValue("16"), 0);
  }
  for (const char* key :
       {"NAME", "NAME_TRAPEZE", "NAME_ONETHIRD_TRAPEZE", "NAME_TRIANGLE", "NAME_CAM_IMPORT"}) {
    EXPECT_EQ(Page(key), "") << key;
  }
  for (const char* flag : {"SHOW_DISTANCE_DIAGRAM", "SHOW_SPEED_DIAGRAM", "SHOW_ACCELERATION_DIAGRAM"}) {
    EXPECT_EQ(m_editor.GetText(flag), "true") << flag;
  }
  EXPECT_EQ(Page("MOTION_PHASE_SELECTED"), "-1");

  // Cancel closes the axis and neither reads nor rewrites the page.
  Post("TIME", "7");
  // A marker in place of a picture address. An ordinary event would replace it with a new picture,
  // so finding it again shows that cancel ends before the page is written.
  Post("MOTION_PROFILE_IMAGE", "untouched");
  EXPECT_TRUE(Send("IDC_ABBRECHEN_BUTTON"));
  EXPECT_EQ(m_shell->GetClosedAxisSessions(), std::vector<CLunexString>({kSession}));
  EXPECT_EQ(m_editor.GetTimeField().GetValue("16"), 0);
  EXPECT_EQ(Page("TIME"), "7");
  EXPECT_EQ(Page("MOTION_PROFILE_IMAGE"), "untouched");

  // Only "save unfinished" answers unhandled.
  EXPECT_FALSE(Send("IDC_SAVE_UNFINISHED_BUTTON"));
  EXPECT_TRUE(Send("IDC_OTHER"));
}

TEST_F(CStandardMotionProfileControllerTest, ThePicturesOfBothDialogs) {
  Send("INIT");
  InsertPhase("ACCELERATE", "UP", 1, 0.5);
  // Without a temporary-file registry no picture can be made.
  EXPECT_EQ(Page("MOTION_PROFILE_IMAGE"), "/QNImages/leer.gif");

  CTempFolder folder("editorpictures");
  // The registry only lends its address to the application and lives until the end of this test.
  // It is declared after the folder, so it is destroyed before the folder it works in.
  CTmpFiles tmpFiles;
  ASSERT_TRUE(tmpFiles.SetTempDir(folder.Path()));
  SetApplicationTmpFiles(&tmpFiles);
  // Turns the address on the page into a path: the five characters "/tmp/" are cut off and the
  // rest is looked up in the registry's folder. The check inside has to be an EXPECT, since an
  // ASSERT cannot be used in a function that returns a value.
  const auto pictureWidth = [&](const CLunexString& url) {
    EXPECT_EQ(url.substr(0, 5), "/tmp/");
    return ReadPictureFacts((std::filesystem::path(folder.Path()) / url.substr(5).c_str()).string());
  };
  Send("IDC_OTHER");
  const PictureFacts small = pictureWidth(Page("MOTION_PROFILE_IMAGE"));
  EXPECT_EQ(small.width, 550u);
  EXPECT_EQ(small.height, 210u);

  Send("IDC_OTHER", kImageDialog);
  const PictureFacts large = pictureWidth(Page("MOTION_PROFILE_BIG_IMAGE"));
  EXPECT_EQ(large.width, 795u);
  EXPECT_EQ(large.height, 490u);
  (void)CQNSStore::Remove(CLunexString(kPage) + "MOTION_PROFILE_BIG_IMAGE");
  // The key was removed just before, so its absence afterwards shows that closing does not draw
  // the large picture once more.
  EXPECT_TRUE(Send("IDC_SCHLIESSEN_BUTTON", kImageDialog));
  EXPECT_FALSE(CQNSStore::Exists(CLunexString(kPage) + "MOTION_PROFILE_BIG_IMAGE"));
}

TEST_F(CStandardMotionProfileControllerTest, TheMotorSearchCopyAndTheStoredController) {
  InsertPhase("WAIT", "UP", 1, 0);
  auto cam = std::make_unique<CLinearCAMImportAssistent>();
  cam->GetCAMData() = MakeEvenTable();
  cam->GetData().SetDouble("ID_TIME", 1.024, "16");
  cam->GetData().SetDouble("ID_DISTANCE", 2.048, "3");
  m_editor.GetMotionProfile().AddAssistent(std::move(cam), -1);
  // The number of rows in the editor itself. It stays the yardstick for every copy that does not
  // ask for the full table.
  const int shown = m_editor.GetMotionProfile().GetPhaseCount();
  ASSERT_GT(shown, 1);

  const struct {
    const char* flag;  // null: absent
    // 1025 is the wait plus one phase for each of the 1024 table lines. The flag has to read
    // exactly "true"; unlike the chart flags, "TRUE" counts as not set and gives the editor's own
    // phases.
    int phases;
  } cases[] = {{"true", 1025}, {"TRUE", shown}, {nullptr, shown}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.flag != nullptr ? c.flag : "(absent)");
    (void)CQNSStore::Remove("SN0.TMP");
    // The branch was emptied first, as otherwise the case without a flag would still find the
    // value of the case before it.
    if (c.flag != nullptr) SetStoreText("SN0.TMP.USE_BIG_PROFILE_FOR_MOTORSEARCH", c.flag);
    CMotionProfile copy;
    CStandardMotionProfileController::CopyProfileForMotorSearch(&m_editor, copy);
    EXPECT_EQ(copy.GetPhaseCount(), c.phases);
  }

  // Saved and loaded into another editor: flags, phases, groups and start speed.
  m_editor.GetMotionProfile().SetStartSpeed(CQNTechvalue("20", 0.5));
  Post("SPEED_CHECKED", "false");
  // The posted flag has to be taken into the editor before saving, because the save is made from
  // the editor's own texts and not from the page.
  m_editor.ReadChartFlags(kSession);
  const CLunexString saved = SavedBytes();
  CTestStandardEditor loaded;
  ASSERT_TRUE(loaded.Load("SN0.SAVED"));
  EXPECT_EQ(loaded.GetText("SHOW_SPEED_DIAGRAM"), "false");
  EXPECT_EQ(loaded.GetMotionProfile().GetPhaseCount(), shown);
  EXPECT_EQ(loaded.GetMotionProfile().GetPhaseGroupKind(1), "CAM_IMPORT");
  EXPECT_DOUBLE_EQ(loaded.GetMotionProfile().GetStartSpeed().GetValue("20"), 0.5);
  // Saving a clone of the loaded editor puts loading, copying and saving into one comparison: a
  // value lost in any of them would change the exported text.
  std::unique_ptr<CBaseController> clone(loaded.Clone());
  EXPECT_TRUE(clone->Save("SN0.SAVED"));
  CLunexString again;
  ASSERT_TRUE(CQNSPlainXMLManager::ExportPlainXML("SN0.SAVED", again));
  EXPECT_EQ(again, saved);
  // Nothing stored there: nothing read.
  EXPECT_FALSE(loaded.Load("SN0.NONE"));

  // The motion core reads the profile through the controller base.
  std::vector<CPhaseTechnicalValues> records;
  EXPECT_TRUE(BuildPhaseTable(records, &m_editor));
  EXPECT_EQ(static_cast<int>(records.size()), shown);
}

}  // namespace
