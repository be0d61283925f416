// CMPRotaryKnifeControllerTest.cpp - the rotary knife's profile page driven as the catalogue
// dispatcher drives it, on an axis whose motor search states which profiles it sees: the tab that
// supplies the profiles, the knife count that disables the CAM tab, which events rewrite the
// page, its messages and its summaries, leaving the page, the store and the registration.
#include "profiles/rotaryknife/CMPRotaryKnifeController.h"

#include <gtest/gtest.h>

#include <map>
#include <memory>

#include "catalogue/store/CQNSStore.h"
#include "mechanics/axis/CApplicationShellStandIn.h"
#include "mechanics/axis/CAxisDesignController.h"
#include "mechanics/axis/ControllerRegistries.h"
#include "mechanics/controllers/CMechanicsController.h"
#include "mechanics/controllers/MechanicsControllerKinds.h"
#include "mechanics/framework/PageUtilities.h"
#include "mechanics/tests/TestControllers.h"
#include "motion/profile/CMotionProfile.h"
#include "profiles/tests/ProfilesTestSupport.h"

namespace {

constexpr const char* kKnifeSession = "SN0";
constexpr const char* kKnifePage = "SN0.DLGDATA.DLGVARS.IDD_MOTION_PROFILE_ROTARY_KNIFE.";
constexpr const char* kKnifeDialog = "IDD_MOTION_PROFILE_ROTARY_KNIFE";

// A motor search whose summary names the phase counts of the profiles it is handed, minimal and
// maximal side around "|||".
class CKnifeTestSearch : public CTestMotorSelection {
public:
  using CTestMotorSelection::CTestMotorSelection;
  CBaseController* Clone() const override { return new CKnifeTestSearch(*this); }
  CLunexString GetSummaryText() override {
    const auto* profiles = dynamic_cast<const CRotaryKnifeProfileBase*>(m_motionProfile);
    if (profiles == nullptr) return "none";
    CLunexString text;
    text.Format("min %d|||max %d", profiles->GetMotionProfile(true).GetPhaseCount(),
                profiles->GetMotionProfile(false).GetPhaseCount());
    return text;
  }
};

std::unique_ptr<CObject> CreateKnifeTestSearch();
const CRuntimeClass kKnifeTestSearch = {"CKnifeTestSearch", 1, &CreateKnifeTestSearch};
std::unique_ptr<CObject> CreateKnifeTestSearch() {
  return std::make_unique<CKnifeTestSearch>(&kKnifeTestSearch);
}

}  // namespace

class CMPRotaryKnifeControllerTest : public CProfilesTest {
protected:
  void SetUp() override {
    CProfilesTest::SetUp();
    m_shell = std::make_unique<CApplicationShellStandIn>(
        m_folder.PathOf("shell.db"),
        std::map<CLunexString, CLunexString>{{"2", "3"}, {"5", "20"}, {"22", "71"}});
    SetApplicationShell(m_shell.get());
    RegisterTestControllerClasses();
    RegisterMechanicsControllers();
    RegisterControllerClass(GetMotorSelectionControllerRegistry(), kKnifeTestSearch);
    // The motion core's controller of the name first, as the program's stand-in is: the page's
    // registration takes the name over.
    RegisterControllerClass(GetMotionProfileControllerRegistry(), CRotaryKnifeProfileBase::kRuntimeClass);
    RegisterRotaryKnifeController();
  }
  void TearDown() override {
    m_axis.reset();
    SetApplicationShell(nullptr);
    m_shell.reset();
    CProfilesTest::TearDown();
  }
  // An axis with the knife's page and a cutter of 200 mm with the given knives, opened with INIT.
  CMPRotaryKnifeController& OpenAxis(int knives) {
    m_axis = std::make_unique<CAxisDesignController>();
    EXPECT_TRUE(m_axis->CreateControllers("CLinearDriveController", "CMPRotaryKnifeController",
                                          "CKnifeTestSearch", false));
    auto* mechanics = dynamic_cast<CMechanicsController*>(m_axis->GetMechanicsController());
    EXPECT_NE(mechanics, nullptr);
    mechanics->SetInt("MID_NUMBER_OF_KNIVES", knives);
    mechanics->SetDouble("MID_CROSS_CUTTER_DIAMETER", 200);
    mechanics->SetDouble("MID_DIAMETER_ROLLERS", 100);
    auto* page = dynamic_cast<CMPRotaryKnifeController*>(m_axis->GetMotionProfileController());
    EXPECT_NE(page, nullptr);
    Send(*page, "INIT");
    return *page;
  }
  static bool Send(CMPRotaryKnifeController& page, const char* event, const char* dialog = kKnifeDialog) {
    bool handled = false;
    EXPECT_TRUE(page.OnDialogEvent(handled, kKnifeSession, event, dialog));
    return handled;
  }
  static void Post(const CLunexString& key, const CLunexString& value) {
    SetStoreText(CLunexString(kKnifePage) + key, value);
  }
  static CLunexString Page(const CLunexString& key) { return GetStoreText(CLunexString(kKnifePage) + key); }
  // The worked duty on the motion-phase tab: 36°, both formats 1 m, 1 m/s, linear law.
  static void PostWorkedDuty() {
    const struct {
      const char* key;
      const char* value;
      const char* unit;
    } fields[] = {{"SCHNITTWINKEL", "36", "71"},
                  {"MIN_FORMATLAENGE", "1", "3"},
                  {"MAX_FORMATLAENGE", "1", "3"},
                  {"MAX_MATERIALGESCHWINDIGKEIT", "1", "20"}};
    for (const auto& field : fields) {
      Post(CLunexString("BEWEGUNGSPHASE.") + field.key, field.value);
      Post(CLunexString("BEWEGUNGSPHASE.") + field.key + "_UNIT", field.unit);
    }
    Post("BEWEGUNGSPHASE.MOTION_LAW", "LAW_LINEAR");
  }

  std::unique_ptr<CApplicationShellStandIn> m_shell;
  std::unique_ptr<CAxisDesignController> m_axis;
};

TEST_F(CMPRotaryKnifeControllerTest, TheMotionPhaseTabSuppliesTheProfilesOfANewPage) {
  EXPECT_EQ(GetMotionProfileControllerRegistry().at("CMPRotaryKnifeController"),
            &CMPRotaryKnifeController::kRuntimeClass);
  CMPRotaryKnifeController fresh;
  EXPECT_EQ(fresh.GetText("MOTION_PROFILE_TAB"), "BEWEGUNGSPHASE");
  EXPECT_TRUE(fresh.IsMotionPhaseTab());
  EXPECT_FALSE(fresh.HasCamImportPhase());
  EXPECT_EQ(&fresh.GetMotionProfile(true), &fresh.GetMotionPhaseData().GetMotionProfile(true));

  // More than one knife leaves the CAM tab disabled.
  for (const auto& [knives, disabled] : {std::pair{1, "false"}, std::pair{2, "true"}}) {
    SCOPED_TRACE(knives);
    OpenAxis(knives);
    EXPECT_EQ(Page("CAM_DISABLED"), disabled);
    EXPECT_EQ(Page("MOTION_PROFILE_TAB"), "BEWEGUNGSPHASE");
    EXPECT_EQ(Page("BEWEGUNGSPHASE.MOTION_LAW_ITEMS[0].id"), "LAW_LINEAR");
  }
  EXPECT_FALSE(GetStoreText("SN0.DLGDATA.DLGVARS.RESET_MESSAGE").IsEmpty());
}

TEST_F(CMPRotaryKnifeControllerTest, UpdateBuildsTheProfilesAndEachTabShowsItsOwnSummary) {
  CMPRotaryKnifeController& page = OpenAxis(1);
  PostWorkedDuty();
  EXPECT_TRUE(Send(page, "IDC_BEWEGUNGSPHASE_AKTUALISIEREN_BUTTON"));
  ASSERT_EQ(page.GetMotionProfile(true).GetPhaseCount(), 3);
  EXPECT_EQ(page.GetMotionProfile(false).GetPhase(0)->GetPhaseType(), "ACCELERATE");
  EXPECT_NEAR(page.GetCuttingAngle().GetValue("71"), 36, 1e-12);
  EXPECT_NEAR(page.GetMaterialSpeed().GetValue("20"), 1, 1e-12);
  // The motor search computes each tab's summary from that tab's profiles.
  EXPECT_EQ(Page("BEWEGUNGSPHASE.MIN_WERTE_TEXT"), "min 3");
  EXPECT_EQ(Page("BEWEGUNGSPHASE.MAX_WERTE_TEXT"), "max 3");
  EXPECT_EQ(Page("CAM.MIN_WERTE_TEXT"), "min 0");
  EXPECT_EQ(Page("CAM.MAX_WERTE_TEXT"), "max 0");
  EXPECT_EQ(page.GetText("MOTION_PROFILE_TAB"), "BEWEGUNGSPHASE");
  EXPECT_FALSE(Page("BEWEGUNGSPHASE.MIN_MOTION_PROFILE_IMAGE").IsEmpty());

  // The CAM tab chosen: the motor search sees its (still empty) profiles, and "Next" stays on
  // the page while it has no tables; the motion-phase tab lets the page go.
  Post("MOTION_PROFILE_TAB", "CAMBUILDER");
  Send(page, "IDC_TAB_CAMBUILDER");
  EXPECT_TRUE(page.HasCamImportPhase());
  EXPECT_TRUE(page.UsesCAMData());
  EXPECT_EQ(m_axis->GetMotorSelectionSummary(), "min 0|||max 0");
  for (const auto& [tab, submit] :
       {std::pair{"CAMBUILDER", "DO_NOTHING"}, std::pair{"BEWEGUNGSPHASE", "IDC_WEITER_BUTTON"}}) {
    SCOPED_TRACE(tab);
    Post("MOTION_PROFILE_TAB", tab);
    SetStoreText("SN0.QNSUBMITEVENT", "IDC_WEITER_BUTTON");
    EXPECT_TRUE(Send(page, "IDC_WEITER_BUTTON"));
    EXPECT_EQ(GetStoreText("SN0.QNSUBMITEVENT"), submit);
  }
  EXPECT_EQ(m_axis->GetMotorSelectionSummary(), "min 3|||max 3");
}

// A unit choice ("_COMBO") rewrites the page and its pictures but keeps the messages and the
// summaries; "EXIT" reads both tabs and writes nothing back.
TEST_F(CMPRotaryKnifeControllerTest, WhichEventsRewriteThePage) {
  CMPRotaryKnifeController& page = OpenAxis(1);
  PostWorkedDuty();
  Send(page, "IDC_BEWEGUNGSPHASE_AKTUALISIEREN_BUTTON");
  const struct {
    const char* event;
    bool keepsMessages;
    bool keepsSummary;
    bool writesPage;
  } cases[] = {
      {"IDC_BEWEGUNGSPHASE_MIN_MAX_MATERIALGESCHWINDIGKEIT_COMBO", true, true, true},
      {"IDC_BEWEGUNGSPHASE_MIN_LUPE_IMAGE", false, false, true},
      {"EXIT", false, true, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.event);
    Post("BEWEGUNGSPHASE.MIN_ERROR_MESSAGE", "an earlier message");
    Post("BEWEGUNGSPHASE.MIN_WERTE_TEXT", "stale");
    ASSERT_TRUE(CQNSStore::Remove(CLunexString(kKnifePage) + "BEWEGUNGSPHASE.MIN_WEG_CHECK"));
    ASSERT_TRUE(CQNSStore::Remove(CLunexString(kKnifePage) + "CAM.MIN_WEG_CHECK"));
    Post("BEWEGUNGSPHASE.MIN_MOTION_PROFILE_IMAGE", "");
    Post("CAM.MIN_MAX_MATERIALGESCHWINDIGKEIT", "3");
    Post("CAM.MIN_MAX_MATERIALGESCHWINDIGKEIT_UNIT", "20");
    EXPECT_TRUE(Send(page, c.event));
    EXPECT_EQ(Page("BEWEGUNGSPHASE.MIN_ERROR_MESSAGE") == "an earlier message", c.keepsMessages);
    EXPECT_EQ(Page("BEWEGUNGSPHASE.MIN_WERTE_TEXT") == "stale", c.keepsSummary);
    for (const char* key : {"BEWEGUNGSPHASE.MIN_WEG_CHECK", "CAM.MIN_WEG_CHECK"})
      EXPECT_EQ(CQNSStore::Exists(CLunexString(kKnifePage) + key), c.writesPage) << key;
    EXPECT_EQ(Page("BEWEGUNGSPHASE.MIN_MOTION_PROFILE_IMAGE").IsEmpty(), !c.writesPage);
    // Both tabs read the page.
    EXPECT_EQ(page.GetCAMTableData().GetData().GetDouble("ID_MIN_MAX_MATERIALSPEED", "20"), 3);
    page.GetCAMTableData().GetData().SetDouble("ID_MIN_MAX_MATERIALSPEED", 0, "20");
  }
}

TEST_F(CMPRotaryKnifeControllerTest, StoredWithBothTabsAndReportRows) {
  CMPRotaryKnifeController& page = OpenAxis(1);
  PostWorkedDuty();
  Send(page, "IDC_BEWEGUNGSPHASE_AKTUALISIEREN_BUTTON");
  Post("MOTION_PROFILE_TAB", "CAMBUILDER");
  Send(page, "IDC_TAB_CAMBUILDER");
  ASSERT_TRUE(page.Save("PROJECT.KNIFE_PAGE"));
  CMPRotaryKnifeController loaded;
  ASSERT_TRUE(loaded.Load("PROJECT.KNIFE_PAGE"));
  EXPECT_TRUE(loaded.HasCamImportPhase());
  EXPECT_EQ(loaded.GetMotionPhaseData().GetMotionProfile(true).GetPhaseCount(), 3);
  EXPECT_EQ(loaded.GetMotionProfile(true).GetPhaseCount(), 0);

  ReportRows titles;
  CMPRotaryKnifeController::WriteTableTitles(titles);
  EXPECT_EQ(titles, ReportRows({{"MPTitle Phase Type", "MPTitle Distance", "MPTitle Time",
                                 "MPTitle Acceleration", "MPTitle Start Speed", "MPTitle End Speed"}}));
  ReportRows totals;
  loaded.WriteTotalsTable(totals);
  ASSERT_EQ(totals.size(), 3u);
  EXPECT_EQ(totals[0][0], "Cutting Angle Min");
  // Back on the motion-phase tab: its rows and its phases.
  loaded.SetString("MOTION_PROFILE_TAB", "BEWEGUNGSPHASE");
  totals.clear();
  loaded.WriteTotalsTable(totals);
  ASSERT_EQ(totals.size(), 2u);
  ReportRows phases;
  loaded.WritePhaseTable(phases, "Rotary Knife Minimal Formatlength");
  ASSERT_EQ(phases.size(), 3u);
  EXPECT_EQ(phases[1][0].Left(8), "CONSTANT");
}
