// POTProfilePageTest.cpp - the quick-profile page on an axis: its data object across a change of
// the mechanics, its events, its pictures and their temporary files, its copies, and what it does
// on an axis without a power-on-time controller.
#include "motor-search/pot/CRelativePowerOnTimeController.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>
#include <vector>

#include "catalogue/store/CQNSStore.h"
#include "catalogue/tests/ContainerTestSupport.h"
#include "foundation/files/CTmpFiles.h"
#include "foundation/text/StoreKeys.h"
#include "mechanics/axis/CAxisDesignController.h"
#include "mechanics/axis/ControllerRegistries.h"
#include "mechanics/controllers/MechanicsControllerKinds.h"
#include "mechanics/framework/PageUtilities.h"
#include "motion/chart/CCairoChartCanvas.h"
#include "motion/chart/IChartCanvas.h"
#include "motor-search/pot-data/CPOTLinearData.h"
#include "motor-search/pot-data/CPOTRotativeData.h"
#include "motor-search/pot/POTLinearLoadControllers.h"
#include "motor-search/tests/LinearLoadTestSupport.h"
#include "results/legends/DiagramLegends.h"
#include "selection-client/corvane/CCorvaneWorker.h"
#include "selection-client/data/CDrive.h"
#include "selection-client/data/CDrives.h"
#include "selection-client/tests/CorvaneTestEnvironment.h"
#include "selection-client/tests/FilterTestSupport.h"

namespace {

constexpr const char* kSession = "SN0";
constexpr const char* kVars = "SN0.DLGDATA.DLGVARS.IDD_RELATIVE_ONTIME.";
constexpr const char* kImageKeys[] = {
    "PROFILE_IMAGE",         "ACCELERATION_IMAGE",      "BRAKE_IMAGE", "SPEED_GEAR_IMAGE", "WORK_IMAGE",
    "WAIT_WITH_POWER_IMAGE", "WAIT_WITHOUT_POWER_IMAGE"};

CLunexString Var(const char* name) { return GetStoreText(CLunexString(kVars) + name); }

// The rotary table's power-on-time controller stands in here: it makes a rotary table's quick
// profile and counts what the page asks of it.
class CTestPOTRotaryTableController
    : public TPOTLinearLoadConcreteController<CLinearLoadBeltAndPulleyCalculationHelper,
                                              CTestPOTRotaryTableController> {
public:
  static constexpr const char* kClassName = "CTestPOTRotaryTableController";
  APOTData* CreatePOTData() override { return new CPOTRotaryDriveData(CQNTechvalue("28", 20)); }
  bool CalculatePOTLoads(APOTData* data) override {
    ++calculations;
    return dynamic_cast<CPOTRotaryDriveData*>(data) != nullptr;
  }
  void UpdatePOTData(APOTData* data) override {
    ++updates;
    if (data != nullptr) data->SetMovedMass(CQNTechvalue("28", 20));
  }
  int calculations = 0;
  int updates = 0;
};

// The width and height of a PNG file from its header; 0 × 0 for a file that is none.
std::pair<uint32_t, uint32_t> PngSize(const CLunexString& path) {
  std::ifstream file(path, std::ios::binary);
  const std::vector<unsigned char> bytes((std::istreambuf_iterator<char>(file)), {});
  if (bytes.size() < 24 || bytes[1] != 'P' || bytes[2] != 'N' || bytes[3] != 'G') return {0, 0};
  const auto number = [&bytes](size_t at) {
    return uint32_t{bytes[at]} << 24 | uint32_t{bytes[at + 1]} << 16 | uint32_t{bytes[at + 2]} << 8 |
           uint32_t{bytes[at + 3]};
  };
  return {number(16), number(20)};
}

// The worker with libcorvane.so beside the test program and the library's own technical database;
// a worker left running after a failed assertion would keep the program from ending.
class CQuickProfileLibraryWorker {
public:
  CQuickProfileLibraryWorker() {
    CCorvaneWorker::SetCallLogFolder(m_environment.Folder().Path());
    started = CCorvaneWorker::Start();
  }
  ~CQuickProfileLibraryWorker() {
    if (CCorvaneWorker::GetInstance().IsRunning()) {
      EXPECT_TRUE(CCorvaneWorker::Stop());
    }
    CCorvaneWorker::SetCallLogFolder("");
  }
  CQuickProfileLibraryWorker(const CQuickProfileLibraryWorker&) = delete;
  CQuickProfileLibraryWorker& operator=(const CQuickProfileLibraryWorker&) = delete;
  bool started = false;

private:
  CCorvaneTestEnvironment m_environment;
};

}  // namespace

class POTProfilePageTest : public CFilterTest {
protected:
  void SetUp() override {
    CFilterTest::SetUp();
    ASSERT_FALSE(HasFatalFailure());
    ASSERT_TRUE(m_server.Exec(m_connection, R"(
INSERT INTO QNTR_DICTIONARY VALUES ('MSG_ResetProfileData', 'Reset the quick profile?');
INSERT INTO QNTR_DICTIONARY VALUES ('MSG_ProfileSumWorkingTime', 'The shares must add up to 100 %.');
)"));
    m_translations->LoadTranslateTable();
    ASSERT_TRUE(m_tmpFiles.SetTempDir(m_pictures.Path()));
    SetApplicationTmpFiles(&m_tmpFiles);
    RegisterMechanicsControllers();
    RegisterRelativePowerOnTimeController();
    RegisterControllerClass(GetMotorSelectionControllerRegistry(),
                            CPOTBeltAndPulleyController::kRuntimeClass);
    RegisterControllerClass(GetMotorSelectionControllerRegistry(),
                            CTestPOTRotaryTableController::kRuntimeClass);
    ASSERT_TRUE(m_axis.CreateControllers("CBeltAndPulleyController", "CRelativePowerOnTimeController",
                                         "CPOTBeltAndPulleyController", false));
    // Belt and pulley of 50 mm, 10 kg, η 0.9.
    auto* mechanics = dynamic_cast<CMechanicsController*>(m_axis.GetMechanicsController());
    ASSERT_NE(mechanics, nullptr);
    SetMechanicsInput(*mechanics, "MID_PULLEY_DIAMETER", 50, "4");
    SetMechanicsInput(*mechanics, "MID_MOMENT_OF_INERTIA_PULLEY", 0.0001, "69");
    SetMechanicsInput(*mechanics, "MID_SHIFTED_MASS", 10, "28");
    SetMechanicsInput(*mechanics, "MID_EFFICIENCY", 0.9, "1");
  }
  void TearDown() override {
    m_axis.DeleteControllers();
    GetMotorSelectionControllerRegistry().erase(CTestPOTRotaryTableController::kClassName);
    SetApplicationTmpFiles(nullptr);
    // The pictures' text loaded fonts the process keeps otherwise.
    ReleaseChartFontCaches();
    CFilterTest::TearDown();
  }
  CRelativePowerOnTimeController& Page() const {
    return dynamic_cast<CRelativePowerOnTimeController&>(*m_axis.GetMotionProfileController());
  }
  bool Send(const char* event, const char* dialog = CRelativePowerOnTimeController::kRotativeDialog) {
    bool handled = false;
    EXPECT_TRUE(Page().OnDialogEvent(handled, kSession, event, dialog));
    return handled;
  }
  static void Post(const char* name, const char* value) { SetStoreText(CLunexString(kVars) + name, value); }
  static void PostShares(const char* acc, const char* brake, const char* speedGear, const char* work) {
    Post("ED_ACCELERATION", acc);
    Post("ED_BRAKE", brake);
    Post("ED_SPEED_GEAR", speedGear);
    Post("ED_WORK", work);
    Post("ED_WAIT_WITH_POWER", "0");
    Post("ED_WAIT_WITHOUT_POWER", "0");
  }

  CTempFolder m_pictures{"pot-pictures"};
  CTmpFiles m_tmpFiles;
  CAxisDesignController m_axis;
};

TEST_F(POTProfilePageTest, InitMakesTheAxisQuickProfileAndItsSevenRegisteredPictures) {
  EXPECT_TRUE(Send("INIT"));
  auto* data = dynamic_cast<CPOTRotativeData*>(Page().FindDataObject());
  ASSERT_NE(data, nullptr) << "the belt-and-pulley controller's class";
  CQNTechvalue mass;
  data->GetMovedMass(mass);
  EXPECT_EQ(mass.GetValue("28"), 10);
  EXPECT_EQ(GetStoreText("SN0.DLGDATA.DLGVARS.RESET_MESSAGE"), "Reset the quick profile?");
  EXPECT_FALSE(CQNSStore::Exists(CLunexString(kVars) + "HIDE_EFFECTIVE_TRAVEL"))
      << "the linear dialog's only";
  EXPECT_EQ(Var("ED_WORK"), "0");

  std::vector<CLunexString> files;
  for (const char* key : kImageKeys) {
    SCOPED_TRACE(key);
    const CLunexString address = Var(key);
    ASSERT_EQ(address.Find("/tmp/"), 0);
    files.push_back(m_pictures.PathOf(address.Mid(5)));
    const auto size = PngSize(files.back());
    if (files.size() == 1) {
      EXPECT_EQ(size, std::make_pair(630u, 300u));
    } else {
      EXPECT_EQ(size, std::make_pair(24u, 12u));
    }
  }
  // A second event draws new pictures; the application's temporary files remove them all.
  EXPECT_TRUE(Send("IDC_UPDATE"));
  EXPECT_NE(m_pictures.PathOf(Var("PROFILE_IMAGE").Mid(5)), files[0]);
  m_tmpFiles.DeleteAll(false);
  for (const CLunexString& file : files) EXPECT_EQ(PngSize(file).first, 0u) << file;
}

TEST_F(POTProfilePageTest, AChangeToTheRotaryTableKeepsSharesModesAndTimesOnly) {
  ASSERT_TRUE(Send("INIT"));
  PostShares("10", "10", "40", "40");
  Post("AT", "ZEIT");
  Post("ACCELERATE_TIME", "0.5");
  Post("BRAKE_TIME", "0.25");
  Post("SPEED", "2");
  ASSERT_TRUE(Send("IDC_UPDATE"));
  ASSERT_EQ(Page().FindDataObject()->GetSpeedGearOnTime(), 40);

  // The mechanics become the rotary table; the page is kept with its quick profile.
  ASSERT_TRUE(m_axis.CreateControllers("CRotaryDriveController", "CRelativePowerOnTimeController",
                                       CTestPOTRotaryTableController::kClassName, true));
  ASSERT_NE(dynamic_cast<CPOTRotativeData*>(Page().FindDataObject()), nullptr);
  ASSERT_TRUE(Send("INIT", CRelativePowerOnTimeController::kRotaryDriveDialog));
  auto* table = dynamic_cast<CPOTRotaryDriveData*>(Page().FindDataObject());
  ASSERT_NE(table, nullptr);
  EXPECT_EQ(table->GetAccelerationOnTime(), 10);
  EXPECT_EQ(table->GetBrakeOnTime(), 10);
  EXPECT_EQ(table->GetSpeedGearOnTime(), 40);
  EXPECT_EQ(table->GetWorkOnTime(), 40);
  EXPECT_TRUE(table->IsAccelerateTimeGiven());
  EXPECT_FALSE(table->IsBrakeTimeGiven());
  EXPECT_DOUBLE_EQ(table->GetAccelerateTime()->GetValue("16"), 0.5);
  EXPECT_DOUBLE_EQ(table->GetBrakeTime()->GetValue("16"), 0.25);
  EXPECT_EQ(table->GetSpeedGearSpeed(), 0) << "speeds are not carried over";
  const auto& controller =
      dynamic_cast<CTestPOTRotaryTableController&>(*m_axis.GetMotorSelectionController());
  EXPECT_EQ(controller.updates, 1) << "the old object's moved mass is refreshed first";
  EXPECT_EQ(controller.calculations, 1);

  // An object of the dialog's class stays, its values too.
  table->SetDouble("ID_SPEED_GEAR_SPEED", 30, "64");
  ASSERT_TRUE(Send("INIT", CRelativePowerOnTimeController::kRotaryDriveDialog));
  EXPECT_EQ(Page().FindDataObject(), table);
  EXPECT_EQ(table->GetSpeedGearSpeed(), 30);
  EXPECT_EQ(controller.updates, 2);
}

TEST_F(POTProfilePageTest, EventsResetRefuseSkipAndHandAsTheirKindSays) {
  ASSERT_TRUE(Send("INIT"));
  PostShares("10", "10", "40", "30");
  Post("ED_WORK_SPEED", "1");
  Post("WORK_MOMENT", "1");
  SetStoreText("SN0.QNSUBMITEVENT", "IDC_WEITER_BUTTON");
  // Shares summing to 90 keep the page with its message.
  EXPECT_TRUE(Send("IDC_WEITER_BUTTON"));
  EXPECT_EQ(GetStoreText("SN0.QNSUBMITEVENT"), "DO_NOTHING");
  EXPECT_EQ(Var("ERROR_MESSAGE"), "The shares must add up to 100 %.");
  // ... which the next event clears; the loads follow the page's values.
  Post("ED_WORK", "40");
  SetStoreText("SN0.QNSUBMITEVENT", "IDC_WEITER_BUTTON");
  EXPECT_TRUE(Send("IDC_WEITER_BUTTON"));
  EXPECT_EQ(GetStoreText("SN0.QNSUBMITEVENT"), "IDC_WEITER_BUTTON");
  EXPECT_EQ(Var("ERROR_MESSAGE"), "");
  EXPECT_NEAR(Page().FindDataObject()->GetWorkLoadValue(), 1, 1e-9);

  // "EXIT" reads and computes but writes nothing back.
  Post("ED_WORK", "35");
  ASSERT_TRUE(CQNSStore::Remove(CLunexString(kVars) + "PROFILE_IMAGE"));
  EXPECT_TRUE(Send("EXIT"));
  EXPECT_EQ(Page().FindDataObject()->GetWorkOnTime(), 35);
  EXPECT_FALSE(CQNSStore::Exists(CLunexString(kVars) + "PROFILE_IMAGE"));

  // Saving the unfinished axis is the catalogue's.
  EXPECT_FALSE(Send("IDC_SAVE_UNFINISHED_BUTTON"));
  // Another dialog's event changes nothing.
  Post("ED_WORK", "5");
  bool handled = false;
  EXPECT_TRUE(Page().OnDialogEvent(handled, kSession, "IDC_UPDATE", "IDD_MOTION_PROFILE"));
  EXPECT_FALSE(handled);
  EXPECT_EQ(Page().FindDataObject()->GetWorkOnTime(), 35);

  // Reset ends with a fresh object whose defaults the page shows.
  const APOTData* before = Page().FindDataObject();
  EXPECT_TRUE(Send("IDC_RESET_BUTTON"));
  ASSERT_NE(Page().FindDataObject(), nullptr);
  EXPECT_NE(Page().FindDataObject(), before);
  EXPECT_EQ(Page().FindDataObject()->GetWorkOnTime(), 0);
  EXPECT_EQ(Var("ED_WORK"), "0");
  EXPECT_EQ(Var("WORK_MOMENT"), "0");
}

TEST_F(POTProfilePageTest, TheLinearDialogSaysWhetherTheEffectiveTravelIsHidden) {
  auto* mechanics = dynamic_cast<CMechanicsController*>(m_axis.GetMechanicsController());
  ASSERT_TRUE(Send("INIT", CRelativePowerOnTimeController::kLinearDialog));
  EXPECT_EQ(Var("HIDE_EFFECTIVE_TRAVEL"), "false") << "no MID_MOVED_PARTS";
  mechanics->SetInt("MID_MOVED_PARTS", 0);
  ASSERT_TRUE(Send("INIT", CRelativePowerOnTimeController::kLinearDialog));
  EXPECT_EQ(Var("HIDE_EFFECTIVE_TRAVEL"), "true");
  mechanics->SetInt("MID_MOVED_PARTS", 1);
  ASSERT_TRUE(Send("INIT", CRelativePowerOnTimeController::kLinearDialog));
  EXPECT_EQ(Var("HIDE_EFFECTIVE_TRAVEL"), "false");
}

TEST_F(POTProfilePageTest, ACopyHoldsACloneAndTheProjectKeepsTheQuickProfile) {
  ASSERT_TRUE(Send("INIT"));
  Page().FindDataObject()->SetWorkOnTime(40);
  const std::unique_ptr<CBaseController> copy(Page().Clone());
  auto& copied = dynamic_cast<CRelativePowerOnTimeController&>(*copy);
  ASSERT_NE(copied.FindDataObject(), nullptr);
  EXPECT_NE(copied.FindDataObject(), Page().FindDataObject());
  copied.FindDataObject()->SetWorkOnTime(20);
  EXPECT_EQ(Page().FindDataObject()->GetWorkOnTime(), 40);

  // The project keeps the quick profile below the page's node and gives it back.
  ASSERT_TRUE(Page().Save("SN0.POT_PAGE"));
  Page().FindDataObject()->SetWorkOnTime(10);
  ASSERT_TRUE(Page().Load("SN0.POT_PAGE"));
  EXPECT_EQ(Page().FindDataObject()->GetWorkOnTime(), 40);
  ASSERT_NE(Page().FindDataObject()->GetTechvalue("ID_WORK_INPUT_MOMENT"), nullptr);

  // A page without data object copies none, and a copy belongs to no axis to make one.
  const CRelativePowerOnTimeController empty;
  const CRelativePowerOnTimeController emptyCopy(empty);
  EXPECT_EQ(emptyCopy.GetPOTData(), nullptr);
}

TEST_F(POTProfilePageTest, WithoutAPowerOnTimeControllerThePageLogsAndNothingThrows) {
  CRelativePowerOnTimeController page;
  CTestLogCapture log;
  bool handled = false;
  EXPECT_TRUE(page.OnDialogEvent(handled, kSession, "INIT", CRelativePowerOnTimeController::kRotativeDialog));
  EXPECT_TRUE(handled);
  // One line: the failure ends the event at its entry.
  const std::string text = log.Text();
  const std::string line = std::string(CRelativePowerOnTimeController::kMissingDataMessage) + "\n";
  ASSERT_NE(text.find(line), std::string::npos) << text;
  EXPECT_EQ(text.find(line, text.find(line) + 1), std::string::npos) << text;
  EXPECT_EQ(page.FindDataObject(), nullptr);
  EXPECT_EQ(page.GetPOTData(), nullptr);
  EXPECT_THROW((void)page.GetSafeDataObject(), std::runtime_error);
  EXPECT_FALSE(page.Save("SN0.POT_PAGE"));
  // A profile that cannot be drawn shows the empty picture.
  page.WriteProfileImage(kSession);
  EXPECT_EQ(Var("PROFILE_IMAGE"), "/QNImages/leer.gif");
}

// The search of the axis through the worker: the quick profile's cycle, not a motion profile, is
// what the candidates must carry, on their curves only.
TEST_F(POTProfilePageTest, TheSearchOfTheQuickProfileKeepsTheDrivesThatCarryIt) {
  ASSERT_TRUE(Send("INIT"));
  // 10 % accelerating and braking at 2 m/s², 40 % at 2 m/s, 40 % working at 1 m/s against 1 N m.
  PostShares("10", "10", "40", "40");
  Post("ACCELERATION", "2");
  Post("BRAKE", "2");
  Post("SPEED", "2");
  Post("WORK_SPEED", "1");
  Post("WORK_MOMENT", "1");
  ASSERT_TRUE(Send("IDC_WEITER_BUTTON"));
  auto& controller = dynamic_cast<CPOTBeltAndPulleyController&>(*m_axis.GetMotorSelectionController());
  ASSERT_EQ(controller.GetPOTData(), Page().FindDataObject()) << "the page's quick profile";
  // The page's summary names the share-weighted average speed and the peak torque.
  const CLunexString summary = Var("VALUES_TEXT");
  EXPECT_NE(summary.Find("534.761"), -1) << summary;
  EXPECT_NE(summary.Find("1.00 [Nm]"), -1) << summary;

  CQuickProfileLibraryWorker worker;
  ASSERT_TRUE(worker.started);
  ASSERT_TRUE(CQNSStore::SetString("PROJECT.SETTINGS.USE_PREFERRED_TYPES", "false"));
  ReadInventedCombination(*controller.GetFilter(), "SMP080", "DQS010");
  ASSERT_FALSE(HasFatalFailure());
  controller.RunSearch();
  const CDrives& results = controller.GetResults();
  EXPECT_TRUE(results.GetDrive(0)->IsSimulated());
  ASSERT_GT(results.GetRowCount(), 1) << "the library's drives that carry 1 N m at 763.944 1/min";
  for (int i = 1; i < results.GetRowCount(); ++i) {
    SCOPED_TRACE(i);
    const CDrive& drive = *results.GetDrive(i);
    EXPECT_EQ(drive.GetMotor(), "SMP080C-____-_");
    // The speeds of the quick profile's points: standstill, work, average and speed gear.
    EXPECT_EQ(drive.GetWorkingPoints().GetRowCount(), 4);
  }
  EXPECT_EQ(controller.GetSearchReport().GetReasons().GetDriveCount(), results.GetRowCount() - 1);

  // A hundred times the work moment is beyond the combination: every candidate fails.
  Post("WORK_MOMENT", "100");
  ASSERT_TRUE(Send("IDC_WEITER_BUTTON"));
  controller.RunSearch();
  EXPECT_EQ(controller.GetResults().GetRowCount(), 1);
}

// The page's diagram legend, which the printed report asks for too, is the six phase kinds'
// colour legend, drawn call for call as the legend painter draws it.
TEST(POTProfilePageLegendTest, TheDiagramLegendIsTheOnTimeLegend) {
  const ChartRect rect{0, 0, 120, 240};
  CRecordingChartCanvas expected(rect);
  DrawOnTimeLegend(expected, rect);
  CRecordingChartCanvas drawn(rect);
  CRelativePowerOnTimeController page;
  static_cast<const CMotionProfileController&>(page).DrawDiagramLegend(drawn, rect);
  ASSERT_FALSE(drawn.GetCalls().empty());
  EXPECT_EQ(drawn.GetCalls(), expected.GetCalls());
}
