// CWinderControllerTest.cpp - the winder page driven as the catalogue dispatcher drives it, on an
// axis whose motor selection reports the requirement text each test sets: the check of the three
// values when the user goes on, the requirement values split into the page, which events read
// and write the page, the project's store layout, and the report's summary rows.
#include "profiles/winder/CWinderController.h"

#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "catalogue/store/CQNSStore.h"
#include "foundation/app/CRuntimeContext.h"
#include "mechanics/axis/CApplicationShellStandIn.h"
#include "mechanics/axis/CAxisDesignController.h"
#include "mechanics/axis/ControllerRegistries.h"
#include "mechanics/controllers/MechanicsControllerKinds.h"
#include "mechanics/framework/PageUtilities.h"
#include "mechanics/tests/TestControllers.h"
#include "profiles/tests/ProfilesTestSupport.h"

namespace {

constexpr const char* kWinderSession = "SN0";
constexpr const char* kWinderPage = "SN0.DLGDATA.DLGVARS.IDD_MOTION_PROFILE_WINDER.";
constexpr const char* kWinderErrorLine = "SN0.DLGDATA.DLGVARS.ERROR_MESSAGE";
constexpr const char* kWinderSubmitEvent = "SN0.QNSUBMITEVENT";

CLunexString WinderTestTranslate(const CLunexString& key) {
  static const std::map<CLunexString, CLunexString> texts = {
      {"MSG_NO_ACCELERATION_TIME", "The acceleration time must not be negative."},
      {"MSG_NO_BRAKE_TIME", "The brake time must not be negative."},
      {"MSG_NO_VELOCITY", "The path velocity must not be negative."},
      {"MSG_ResetProfileData", "Reset the winder's values?"},
      {"Acceleration Time", "Acceleration time"},
      {"Brake Time", "Brake time"},
      {"Path Velocity", "Path velocity"},
  };
  const auto found = texts.find(key);
  return found != texts.end() ? found->second : key;
}

// The winder's motor selection as far as the page reads it: the requirement text it reports.
class CRequirementsMotorSelection : public CTestMotorSelection {
public:
  using CTestMotorSelection::CTestMotorSelection;
  CBaseController* Clone() const override { return new CRequirementsMotorSelection(*this); }
  CLunexString GetSummaryText() override { return m_requirements; }
  CLunexString m_requirements;
};

std::unique_ptr<CObject> CreateRequirementsMotorSelection();
const CRuntimeClass kWinderMotorSelection = {"CWinderWinderMechanicsController", 1,
                                             &CreateRequirementsMotorSelection};
std::unique_ptr<CObject> CreateRequirementsMotorSelection() {
  return std::make_unique<CRequirementsMotorSelection>(&kWinderMotorSelection);
}

class CWinderControllerTest : public CProfilesTest {
protected:
  void SetUp() override {
    CProfilesTest::SetUp();
    m_shell = std::make_unique<CApplicationShellStandIn>(
        m_folder.PathOf("shell.db"), std::map<CLunexString, CLunexString>{{"4", "16"}, {"5", "20"}});
    SetApplicationShell(m_shell.get());
    CRuntimeContext::Instance().SetTranslator(&WinderTestTranslate);
    RegisterMechanicsControllers();
    RegisterWinderProfileControllers();
    RegisterControllerClass(GetMotorSelectionControllerRegistry(), kWinderMotorSelection);
    ASSERT_TRUE(m_axis.CreateControllers("CWinderMechanicsController", "CWinderController",
                                         "CWinderWinderMechanicsController", false));
    m_page = dynamic_cast<CWinderController*>(m_axis.GetMotionProfileController());
    m_motorSelection = dynamic_cast<CRequirementsMotorSelection*>(m_axis.GetMotorSelectionController());
    ASSERT_NE(m_page, nullptr);
    ASSERT_NE(m_motorSelection, nullptr);
  }
  void TearDown() override {
    m_axis.DeleteControllers();
    SetApplicationShell(nullptr);
    m_shell.reset();
    CProfilesTest::TearDown();
  }
  // The unit tables with seconds labelled and in the default format, and metres per minute shown
  // with one decimal.
  void WriteCatalogue(const std::string& file) override {
    CProfilesTest::WriteCatalogue(file);
    WriteMechanicsTestDatabase(file,
                               "INSERT INTO QNTR_UNIT_TRANSLATIONS VALUES ('16', 's');"
                               "INSERT INTO UNIT_FORMATTING VALUES ('16', '%.6lg');"
                               "INSERT INTO UNIT_FORMATTING VALUES ('21', '%.1lf');");
  }

  static void Post(const char* key, const CLunexString& value) {
    SetStoreText(CLunexString(kWinderPage) + key, value);
  }
  // The three fields as the page posts them: numbers and their units.
  static void PostValues(const char* acceleration, const char* velocity, const char* brake,
                         const char* timeUnit = "16", const char* speedUnit = "20") {
    Post("ACCELERATION_TIME", acceleration);
    Post("ACCELERATION_TIME_UNIT", timeUnit);
    Post("VELOCITY", velocity);
    Post("VELOCITY_UNIT", speedUnit);
    Post("BRAKE_TIME", brake);
    Post("BRAKE_TIME_UNIT", timeUnit);
  }
  static CLunexString Page(const char* key) { return Text(CLunexString(kWinderPage) + key); }
  static bool OnPage(const char* key) { return CQNSStore::Exists(CLunexString(kWinderPage) + key); }
  bool Send(const char* event, const char* dialog = "IDD_MOTION_PROFILE_WINDER") {
    bool handled = false;
    EXPECT_TRUE(m_page->OnDialogEvent(handled, kWinderSession, event, dialog));
    return handled;
  }

  std::unique_ptr<CApplicationShellStandIn> m_shell;
  CAxisDesignController m_axis;
  CWinderController* m_page = nullptr;
  CRequirementsMotorSelection* m_motorSelection = nullptr;
};

// Going on is refused only for a negative value, the first one in the order acceleration time,
// brake time, velocity; zero is accepted for all three.
TEST_F(CWinderControllerTest, GoingOnIsRefusedOnlyForANegativeValue) {
  const struct {
    const char* acceleration;
    const char* velocity;
    const char* brake;
    const char* message;  // "" when the page may be left
  } cases[] = {
      {"0", "0", "0", ""},
      {"2", "1.5", "3", ""},
      {"-1", "0", "-1", "The acceleration time must not be negative."},
      {"-0.001", "-5", "0", "The acceleration time must not be negative."},
      {"0", "-5", "-2", "The brake time must not be negative."},
      {"0", "-0.1", "0", "The path velocity must not be negative."},
  };
  Send("INIT");
  for (const auto& row : cases) {
    SCOPED_TRACE(std::string(row.acceleration) + " / " + row.velocity + " / " + row.brake);
    SetStoreText(kWinderErrorLine, "an earlier message");
    SetStoreText(kWinderSubmitEvent, "IDC_WEITER_BUTTON");
    PostValues(row.acceleration, row.velocity, row.brake);
    EXPECT_TRUE(Send("IDC_WEITER_BUTTON"));
    EXPECT_EQ(Text(kWinderErrorLine), row.message);
    EXPECT_EQ(Text(kWinderSubmitEvent), *row.message == '\0' ? "IDC_WEITER_BUTTON" : "DO_NOTHING");
    // The refused values stay in the block and on the page, as the user typed them.
    EXPECT_DOUBLE_EQ(m_page->GetProfileData().GetAccelerationTime("16"), std::stod(row.acceleration));
    EXPECT_EQ(Page("BRAKE_TIME"), row.brake);
  }
}

// The motor search reads the three values in its own units, whatever units the user chose.
TEST_F(CWinderControllerTest, TheSearchReadsTheValuesInItsUnits) {
  Send("INIT");
  // 500 ms, 30 m/min (0.5 m/s) and 1500 ms.
  PostValues("500", "30", "1500", "17", "21");
  Send("IDC_UEBERNEHMEN_BUTTON");
  const CWinderProfileData& data = m_page->GetProfileData();
  EXPECT_DOUBLE_EQ(data.GetAccelerationTime("16"), 0.5);
  EXPECT_DOUBLE_EQ(data.GetBrakeTime("16"), 1.5);
  EXPECT_NEAR(data.GetVelocity("20"), 0.5, 1e-12);
  // An empty unit gives the number as entered.
  EXPECT_DOUBLE_EQ(data.GetVelocity(""), 30);
  EXPECT_DOUBLE_EQ(data.GetAccelerationTime(""), 500);
  // A block without a value answers 0 for it and fails its check.
  CWinderProfileData empty;
  empty.GetData().RemoveValue("ID_BRAKE_TIME");
  EXPECT_EQ(empty.GetBrakeTime("16"), 0);
  CLunexString message;
  EXPECT_FALSE(empty.Validate(message));
  EXPECT_EQ(message, "The brake time must not be negative.");
  // The reset makes it whole again, with 0 in the default units.
  empty.SetDefaults();
  EXPECT_TRUE(empty.Validate(message));
  EXPECT_EQ(empty.GetData().GetTechvalue("ID_BRAKE_TIME")->GetUnit(), "16");
  EXPECT_EQ(empty.GetData().GetTechvalue("ID_VELOCITY")->GetUnit(), "20");
}

// The requirement text is cut at each "||" into the ten variables in order; a variable with no
// piece left keeps what it held.
TEST_F(CWinderControllerTest, TheRequirementTextFillsTheLeadingVariables) {
  const struct {
    const char* text;
    std::vector<std::string> expected;  // MIN_SPEED ... MAX_INERTIA
  } cases[] = {
      {"a||b||c||", {"a", "b", "c", "old", "old", "old", "old", "old", "old", "old"}},
      {"1 rpm||2 rpm||3 Nm||4 Nm||5 Nm||6 Nm||7 Nm||8 Nm||9 kgm2||10 kgm2||",
       {"1 rpm", "2 rpm", "3 Nm", "4 Nm", "5 Nm", "6 Nm", "7 Nm", "8 Nm", "9 kgm2", "10 kgm2"}},
      // A last piece without its separator, and empty pieces.
      {"x||||y", {"x", "", "old", "old", "old", "old", "old", "old", "old", "old"}},
      {"", {"old", "old", "old", "old", "old", "old", "old", "old", "old", "old"}},
      // More than ten pieces: the rest is not shown.
      {"1||2||3||4||5||6||7||8||9||10||11||", {"1", "2", "3", "4", "5", "6", "7", "8", "9", "10"}},
  };
  for (const auto& row : cases) {
    SCOPED_TRACE(row.text);
    for (const char* key : CWinderController::kRequirementKeys) Post(key, "old");
    m_motorSelection->m_requirements = row.text;
    Send("INIT");
    std::vector<std::string> shown;
    for (const char* key : CWinderController::kRequirementKeys) shown.push_back(Page(key));
    EXPECT_EQ(shown, row.expected);
  }
  // A controller that belongs to no axis has no requirement text and writes nothing.
  CWinderController alone;
  Post("MIN_SPEED", "old");
  alone.WriteRequirementValues(kWinderSession);
  EXPECT_EQ(Page("MIN_SPEED"), "old");
}

// Which events read the page into the block and which write the block, the summary and the
// requirement values back.
TEST_F(CWinderControllerTest, EachEventReadsAndWritesThePageAsItShould) {
  m_motorSelection->m_requirements = "100 rpm||";
  // "INIT" does not read what the page still holds from an earlier axis, and writes the block,
  // the reset question and the requirements.
  PostValues("7", "7", "7");
  Send("INIT");
  EXPECT_EQ(m_page->GetProfileData().GetAccelerationTime("16"), 0);
  EXPECT_EQ(Page("ACCELERATION_TIME"), "0");
  EXPECT_EQ(Page("VELOCITY_UNIT"), "20");
  EXPECT_EQ(Text("SN0.DLGDATA.DLGVARS.RESET_MESSAGE"), "Reset the winder's values?");
  EXPECT_EQ(Page("MIN_SPEED"), "100 rpm");

  // A change of a choice rewrites the values, but not the requirement values.
  m_motorSelection->m_requirements = "200 rpm||";
  PostValues("2", "1", "3");
  Post("ACCELERATION_TIME_UNITS", "");
  EXPECT_TRUE(Send("IDC_UNIT_COMBO"));
  EXPECT_EQ(m_page->GetProfileData().GetAccelerationTime("16"), 2);
  EXPECT_NE(Page("ACCELERATION_TIME_UNITS"), "");
  EXPECT_EQ(Page("MIN_SPEED"), "100 rpm");

  // "EXIT" takes the page into the block and writes nothing back.
  for (const char* key : {"ACCELERATION_TIME_UNITS", "VELOCITY_UNITS", "BRAKE_TIME_UNITS"})
    ASSERT_TRUE(CQNSStore::Remove(CLunexString(kWinderPage) + key));
  PostValues("4", "1", "3");
  EXPECT_TRUE(Send("EXIT"));
  EXPECT_EQ(m_page->GetProfileData().GetAccelerationTime("16"), 4);
  EXPECT_FALSE(OnPage("ACCELERATION_TIME_UNITS"));
  EXPECT_EQ(Page("MIN_SPEED"), "100 rpm");

  // Saving the unfinished project is processed like any event, and left to the catalogue.
  PostValues("5", "1", "3");
  EXPECT_FALSE(Send("IDC_SAVE_UNFINISHED_BUTTON"));
  EXPECT_EQ(m_page->GetProfileData().GetAccelerationTime("16"), 5);
  EXPECT_EQ(Page("MIN_SPEED"), "200 rpm");

  // The reset restores the defaults after reading the page, and shows them; the error line of an
  // earlier refusal goes.
  SetStoreText(kWinderErrorLine, "an earlier message");
  PostValues("5", "1", "3");
  EXPECT_TRUE(Send("IDC_RESET_BUTTON"));
  EXPECT_EQ(m_page->GetProfileData().GetAccelerationTime("16"), 0);
  EXPECT_EQ(m_page->GetProfileData().GetVelocity("20"), 0);
  EXPECT_EQ(Page("BRAKE_TIME"), "0");
  EXPECT_EQ(Text(kWinderErrorLine), "");

  // Another page's events are not the winder's: nothing is read, handled stays as it was.
  PostValues("9", "9", "9");
  bool handled = false;
  EXPECT_TRUE(m_page->OnDialogEvent(handled, kWinderSession, "IDC_WEITER_BUTTON", "IDD_MOTION_PROFILE"));
  EXPECT_FALSE(handled);
  handled = true;
  EXPECT_TRUE(m_page->OnDialogEvent(handled, kWinderSession, "EXIT", "IDD_MECHANICS"));
  EXPECT_TRUE(handled);
  EXPECT_EQ(m_page->GetProfileData().GetAccelerationTime("16"), 0);
}

// The block lies below the controller's node at WINDER_PROFILE; a project keeps it, and so do a
// copy of the controller and the axis that loads the project.
TEST_F(CWinderControllerTest, TheProjectAndACopyKeepTheValues) {
  Send("INIT");
  PostValues("1.5", "30", "2", "16", "21");
  Send("IDC_UEBERNEHMEN_BUTTON");
  m_page->SetString("OWN_VALUE", "kept");
  ASSERT_TRUE(m_page->Save("SN0.SAVED"));
  EXPECT_TRUE(CQNSStore::Exists("SN0.SAVED.WINDER_PROFILE.DATA"));
  EXPECT_TRUE(CQNSStore::Exists("SN0.SAVED.DATA"));

  CWinderController loaded;
  ASSERT_TRUE(loaded.Load("SN0.SAVED"));
  EXPECT_DOUBLE_EQ(loaded.GetProfileData().GetAccelerationTime("16"), 1.5);
  EXPECT_DOUBLE_EQ(loaded.GetProfileData().GetVelocity("21"), 30);
  EXPECT_DOUBLE_EQ(loaded.GetProfileData().GetBrakeTime("16"), 2);
  EXPECT_EQ(loaded.GetText("OWN_VALUE"), "kept");

  const std::unique_ptr<CBaseController> clone(m_page->Clone());
  const auto* copy = dynamic_cast<const CWinderController*>(clone.get());
  ASSERT_NE(copy, nullptr);
  EXPECT_DOUBLE_EQ(copy->GetProfileData().GetBrakeTime("16"), 2);
  EXPECT_EQ(copy->GetText("OWN_VALUE"), "kept");

  // A whole axis saved and loaded again: the registry makes the winder's page by its name.
  m_axis.SetString("MECHANIC_ID", "CWinderMechanicsController");
  m_axis.SetString("MOTION_PROFILE_ID", "CWinderController");
  m_axis.SetString("MOTOR_SELECTION_ID", "CWinderWinderMechanicsController");
  ASSERT_TRUE(m_axis.Save("SN0.AXIS"));
  CAxisDesignController reopened;
  ASSERT_TRUE(reopened.Load("SN0.AXIS"));
  const auto* page = dynamic_cast<const CWinderController*>(reopened.GetMotionProfileController());
  ASSERT_NE(page, nullptr);
  EXPECT_NEAR(page->GetProfileData().GetVelocity("20"), 0.5, 1e-12);

  // A node with the named values alone (a project written before the page existed) loads with
  // the defaults.
  ASSERT_TRUE(CQNSStore::Remove("SN0.SAVED.WINDER_PROFILE"));
  CWinderController older;
  ASSERT_TRUE(older.Load("SN0.SAVED"));
  EXPECT_EQ(older.GetProfileData().GetBrakeTime("16"), 0);
  EXPECT_EQ(older.GetText("OWN_VALUE"), "kept");
}

// The report's totals: the times in seconds and the path velocity in metres per minute, each in
// its unit's display format with the unit; the winder has no phase table. The page shows the
// same rows.
TEST_F(CWinderControllerTest, TheSummaryRowsCarryTheirUnits) {
  Send("INIT");
  // 1.25 s, 0.5 m/s = 30 m/min, 2000 ms = 2 s.
  Post("ACCELERATION_TIME", "1.25");
  Post("VELOCITY", "0.5");
  Post("BRAKE_TIME", "2000");
  Post("BRAKE_TIME_UNIT", "17");
  Send("IDC_UEBERNEHMEN_BUTTON");
  const ReportRows expected = {{"Acceleration time", "1.25 s", "Brake time", "2 s"},
                               {"Path velocity", "30.0 m/min", "", ""}};
  for (const char* title : {"Motion Profile Total", "Motion Profile Winder", "Feed Table Total"}) {
    SCOPED_TRACE(title);
    ReportRows rows;
    EXPECT_TRUE(m_page->WriteReportTable(title, rows));
    EXPECT_EQ(rows, expected);
  }
  for (const char* title : {"Title Motion Profile", "Motion Profile", "Feed Table Data", "Something Else"}) {
    SCOPED_TRACE(title);
    ReportRows rows;
    EXPECT_FALSE(m_page->WriteReportTable(title, rows));
    EXPECT_TRUE(rows.empty());
  }
  EXPECT_EQ(Page("SUMMARY[0].VALUE1"), "1.25 s");
  EXPECT_EQ(Page("SUMMARY[0].LABEL2"), "Brake time");
  EXPECT_EQ(Page("SUMMARY[1].VALUE1"), "30.0 m/min");
  EXPECT_EQ(Page("SUMMARY[1].LABEL2"), "");
}

}  // namespace
