// CStandardLinearControllerTest.cpp - the standard linear page driven as the catalogue dispatcher
// drives it: the phase built from the single-phase tab and its refusals, the page defaults and
// phase table, the jerk limit and its report, and the report tables.
#include "profiles/editor/CStandardLinearController.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <memory>
#include <string>
#include <tuple>
#include <vector>

#include "catalogue/objects/CQNContainer.h"
#include "catalogue/objects/CVariant.h"
#include "catalogue/store/CQNSStore.h"
#include "foundation/app/CRuntimeContext.h"
#include "foundation/files/CTmpFiles.h"
#include "foundation/text/QNMemBuffer.h"
#include "foundation/text/StoreKeys.h"
#include "foundation/web/TextEncodings.h"
#include "mechanics/axis/CApplicationShellStandIn.h"
#include "mechanics/axis/CAxisDesignController.h"
#include "mechanics/axis/ControllerRegistries.h"
#include "mechanics/controllers/CMechanicsController.h"
#include "mechanics/controllers/MechanicsControllerKinds.h"
#include "mechanics/framework/CReportContext.h"
#include "mechanics/framework/PageUtilities.h"
#include "mechanics/framework/TechvalueStore.h"
#include "mechanics/tests/TestControllers.h"
#include "motion/MotionLimits.h"
#include "motion/evaluation/ProfileEvaluation.h"
#include "motion/laws/MotionLaws.h"
#include "motion/profile/CMotionProfile.h"
#include "motion/tests/PictureTestSupport.h"
#include "profiles/editor/IRichTextDocument.h"
#include "profiles/phase/CLinearMotionPhase.h"
#include "profiles/tests/ProfilesTestSupport.h"

namespace {

constexpr const char* kLinearSession = "SN0";
constexpr const char* kLinearPage = "SN0.DLGDATA.DLGVARS.IDD_MOTION_PROFILE.";
constexpr const char* kLinearErrorLine = "SN0.DLGDATA.DLGVARS.IDD_MOTION_PROFILE.ERROR_MESSAGE";

std::map<CLunexString, CLunexString>& LinearTestTexts() {
  static std::map<CLunexString, CLunexString> texts;
  return texts;
}

CLunexString LinearTestTranslate(const CLunexString& key) {
  const auto found = LinearTestTexts().find(key);
  return found != LinearTestTexts().end() ? found->second : key;
}

const std::map<CLunexString, CLunexString> kLinearTexts = {
    {"MSG_NegativeEndSpeedDistance", "Give at least %s."},
    {"MSG_NegativeEndSpeedAcceleration", "Brake with at most %s."},
    {"MSG_JerkTooSmall", "The jerk is too small."},
    {"JD_TITLE", "Jerk data"},
    {"JD_EFFECTIVE_TRAVEL", "Travel:\\t%g"},
    {"JD_EFFECTIVE_TRAVEL_JERK", "Travel without jerk:\\t%g"},
    {"JD_CURRENT_JERK", "Jerk:\\t%g"},
    {"JD_MINIMAL_JERK", "Minimal jerk:\\t%g"},
    {"JD_NO_JERK", "No jerk limitation."},
    {"JD_MOTION_PHASES", "Phases: %d"},
    {"JD_PHASE_NAME", "%d. %s %s"},
    {"JD_SPEEDS", "Speeds %g %g"},
    {"JD_VIRTUAL_TIME_DISTANCE_PART1", "%d.1 %g s %g m"},
    {"JD_VIRTUAL_SPEED_ACCELERATION", "v %g a %g"},
};

// What the report writes, line by line, with the tab stops it set.
class CRecordingDocument : public IRichTextDocument {
public:
  void SetTabStops(const std::vector<double>& millimetres) override { tabStops.push_back(millimetres); }
  void SetBold(bool) override {}
  void SetUnderline(bool) override {}
  void IncreaseFontSize() override {}
  void DecreaseFontSize() override {}
  void AppendLine(const CLunexString& text) override { lines.push_back(text); }
  void AppendEmptyLine() override { lines.emplace_back(); }
  int Count(const CLunexString& start) const {
    int count = 0;
    for (const CLunexString& line : lines) count += line.substr(0, start.size()) == start ? 1 : 0;
    return count;
  }

  std::vector<std::vector<double>> tabStops;
  std::vector<CLunexString> lines;
};

class CStandardLinearControllerTest : public CProfilesTest {
protected:
  void SetUp() override {
    CProfilesTest::SetUp();
    m_shell = std::make_unique<CApplicationShellStandIn>(
        m_folder.PathOf("shell.db"),
        std::map<CLunexString, CLunexString>{
            {"2", "3"}, {"4", "16"}, {"5", "20"}, {"7", "28"}, {"8", "33"}, {"18", "61"}, {"25", "81"}});
    SetApplicationShell(m_shell.get());
    LinearTestTexts() = kLinearTexts;
    CRuntimeContext::Instance().SetTranslator(&LinearTestTranslate);
    m_editor = std::make_unique<CStandardLinearController>();
  }
  void TearDown() override {
    SetRichTextFileWriter({});
    SetApplicationTmpFiles(nullptr);
    m_editor.reset();
    SetApplicationShell(nullptr);
    m_shell.reset();
    CProfilesTest::TearDown();
  }

  static void Post(const char* key, const CLunexString& value) {
    SetStoreText(CLunexString(kLinearPage) + key, value);
  }
  static CLunexString Page(const char* key) { return Text(CLunexString(kLinearPage) + key); }
  bool Send(const char* event, const char* dialog = "IDD_MOTION_PROFILE") {
    bool handled = false;
    EXPECT_TRUE(m_editor->OnDialogEvent(handled, kLinearSession, event, dialog));
    return handled;
  }
  // The single-phase tab: the type and the given values (time "16", distance "3", end speed
  // "20", acceleration "81"); a value of −1000 is not given.
  static void PostPhase(const char* type, double time, double distance, double speed, double acceleration,
                        double force = 0) {
    Post("PHASETYPE", type);
    Post("MOTION_LAW", kLawLinear);
    Post("DIRECTION", "UP");
    Post("NAME", "");
    const struct {
      const char* key;
      const char* checked;
      const char* unit;
      double value;
    } fields[] = {{"TIME", "TIME_CHECKED", "16", time},
                  {"DISTANCE", "PHASE_DISTANCE_CHECKED", "3", distance},
                  {"SPEED", "ENDSPEED_CHECKED", "20", speed},
                  {"ACCELERATION", "PHASE_ACCELERATION_CHECKED", "81", acceleration}};
    for (const auto& field : fields) {
      const bool given = field.value != kNotGiven;
      Post(field.key, given ? CVariant(field.value).ToString() : CLunexString("0"));
      Post((CLunexString(field.key) + "_UNIT").c_str(), field.unit);
      Post(field.checked, given ? "true" : "false");
    }
    Post("FEED_FORCE", CVariant(force).ToString());
    Post("FEED_FORCE_UNIT", "33");
    Post("ADDITIONAL_MASS", "0");
    Post("ADDITIONAL_MASS_UNIT", "28");
  }
  void Insert(const char* type, double time, double distance, double speed, double acceleration) {
    (void)CQNSStore::Remove(CLunexString(kLinearPage) + "MOTION_PHASE_SELECTED");
    PostPhase(type, time, distance, speed, acceleration);
    Send("IDC_EINFUEGEN_BEWEGUNG_BUTTON");
  }
  // The jerk section as the page posts it.
  void PostJerk(bool enabled, const CLunexString& jerk) {
    Post("JERK_ENABLED", enabled ? "true" : "false");
    Post("JERK", jerk);
    Post("JERK_UNIT", "61");
  }
  // A temporary-file registry in the test's folder, so that reports and pictures can be made.
  void UseTempFiles() {
    ASSERT_TRUE(m_tmpFiles.SetTempDir(m_folder.Path()));
    SetApplicationTmpFiles(&m_tmpFiles);
  }

  static constexpr double kNotGiven = -1000;
  std::unique_ptr<CApplicationShellStandIn> m_shell;
  std::unique_ptr<CStandardLinearController> m_editor;
  CTmpFiles m_tmpFiles;
};

TEST_F(CStandardLinearControllerTest, ThePhaseOfTheSingleTabAndItsRefusals) {
  Send("INIT");
  const CQNTechvalue metre("3", 1), deceleration("81", 1.5);
  const CLunexString oneMetre = FormatNumber(&metre);
  const CLunexString decelerationLimit = FormatNumber(&deceleration);
  const struct {
    const char* type;
    double startSpeed, time, distance, speed, acceleration, force;
    CLunexString message;
  } refused[] = {
      // 1 s from 2 m/s over 0.5 m would end at −1 m/s: at least 2·1/2 = 1 m.
      {"ACCELERATE", 2, 1, 0.5, kNotGiven, kNotGiven, 0, "Give at least " + oneMetre + "."},
      // 2 s braking at 2 m/s² from 3 m/s ends at −1 m/s: at most 3/2 = 1.5 m/s².
      {"BRAKE", 3, 2, kNotGiven, kNotGiven, 2, 0, "Brake with at most " + decelerationLimit + "."},
      {"CONSTANT", 0, 1, 1, kNotGiven, kNotGiven, 0, "MSG_AssistentPhaseValuesChecked"},
      {"ACCELERATE", 0, 1, kNotGiven, kNotGiven, kNotGiven, 0, "MSG_AssistentTriangleValuesChecked"},
      {"OTHER_MOTION", 0, 1, kNotGiven, kNotGiven, kNotGiven, 5, "MSG_NO_FORCE_ON_OTHER"},
      {"ACCELERATE", 0, 1, kNotGiven, kNotGiven, kNotGiven, -5, "MSG_AssistentTriangleValuesChecked"},
      {"CONSTANT", 0, 1, kNotGiven, kNotGiven, kNotGiven, -5, "MSG_FEED_FORCE_NEGATIVE"},
      {"ACCELERATE", 0, 1, kNotGiven, -1, kNotGiven, 0, "MSG_NO_END_SPEED"},
      {"ACCELERATE", 0, 0, kNotGiven, 1, kNotGiven, 0, "MSG_NO_TIME"},
  };
  for (const auto& row : refused) {
    SCOPED_TRACE(row.message);
    SetPageErrorMessage(0, "");
    PostPhase(row.type, row.time, row.distance, row.speed, row.acceleration, row.force);
    const std::unique_ptr<AMotionPhase> phase(
        m_editor->CreatePhaseFromDialog(kLinearSession, CQNTechvalue("20", row.startSpeed), -1, false));
    EXPECT_EQ(phase, nullptr);
    EXPECT_EQ(Text(kLinearErrorLine), row.message);
  }

  // A translation that is no pattern of one text is shown plainly, never used as a format.
  LinearTestTexts()["MSG_NegativeEndSpeedDistance"] = "At least %d %s";
  PostPhase("ACCELERATE", 1, 0.5, kNotGiven, kNotGiven);
  EXPECT_EQ(m_editor->CreatePhaseFromDialog(kLinearSession, CQNTechvalue("20", 2), -1, false), nullptr);
  EXPECT_EQ(Text(kLinearErrorLine), "At least %d %s: " + oneMetre);

  // An ACCELERATE that ends below its start is a BRAKE with negative acceleration.
  PostPhase("ACCELERATE", 1, kNotGiven, 1, kNotGiven);
  std::unique_ptr<AMotionPhase> phase(
      m_editor->CreatePhaseFromDialog(kLinearSession, CQNTechvalue("20", 3), -1, false));
  ASSERT_NE(phase, nullptr);
  EXPECT_EQ(phase->GetPhaseType(), "BRAKE");
  EXPECT_DOUBLE_EQ(phase->GetAcceleration().GetValue("81"), -2);

  // WAIT after a phase that ends at 1 m/s runs on as CONSTANT at 1 m/s; after standstill it waits.
  PostPhase("WAIT", 2, kNotGiven, kNotGiven, kNotGiven);
  phase.reset(m_editor->CreatePhaseFromDialog(kLinearSession, CQNTechvalue("20", 1), -1, false));
  ASSERT_NE(phase, nullptr);
  EXPECT_EQ(phase->GetPhaseType(), "CONSTANT");
  EXPECT_DOUBLE_EQ(phase->GetEndSpeed().GetValue("20"), 1);
  phase.reset(m_editor->CreatePhaseFromDialog(kLinearSession, CQNTechvalue("20", 0), -1, false));
  ASSERT_NE(phase, nullptr);
  EXPECT_EQ(phase->GetPhaseType(), "WAIT");
  EXPECT_DOUBLE_EQ(phase->GetEndSpeed().GetValue("20"), 0);
}

TEST_F(CStandardLinearControllerTest, AStarterIntoAFilledProfileDropsItsDistance) {
  Send("INIT");
  Insert("ACCELERATE", 1, 0.5, kNotGiven, kNotGiven);
  // Time 1 s and distance 5 m: as a constant phase at 1 m/s only the time stays given.
  PostPhase("STARTER", 1, 5, kNotGiven, kNotGiven);
  const std::unique_ptr<AMotionPhase> phase(
      m_editor->CreatePhaseFromDialog(kLinearSession, CQNTechvalue("20", 1), -1, false));
  ASSERT_NE(phase, nullptr);
  EXPECT_EQ(phase->GetPhaseType(), "CONSTANT");
  EXPECT_FALSE(IsDistanceChecked(phase->GetData()));
  EXPECT_TRUE(IsTimeChecked(phase->GetData()));
  EXPECT_DOUBLE_EQ(phase->GetData().GetDouble("ID_DISTANCE", "3"), 1);
}

// The CAM tab as the page posts it: the chosen file's bytes under the file field (a text part
// keeps them as they are, a binary part comes as Base64), its time, distance and direction.
// The import reads a temporary copy, which is gone afterwards whatever became of it; what is no
// CAM table or too large leaves the profile as it was and says why on the page.
TEST_F(CStandardLinearControllerTest, TheCAMTabImportsThePostedFile) {
  UseTempFiles();
  Send("INIT");
  std::string table = "<?xml version=\"1.0\"?>\n<CamDocument><SlavePositionArray>";
  for (int i = 1; i <= 1024; ++i) table += "<double>" + std::to_string(100.0 * i / 1024) + "</double>\n";
  table += "</SlavePositionArray></CamDocument>\n";
  const auto xmlFiles = [this] {
    int count = 0;
    for (const auto& entry : std::filesystem::directory_iterator(m_folder.Path()))
      count += entry.path().extension() == ".xml" ? 1 : 0;
    return count;
  };
  const struct {
    const char* name;
    std::string bytes;
    const char* encoding;
    const char* event;
    const char* error;
    int phases;
  } cases[] = {
      {"no CAM table", "GIF89a not a table", "base64", "IDC_EINFUEGEN_CAM_IMPORT_BUTTON",
       "ERROR_CAM_BAD_FORMAT", 0},
      {"too large", std::string(kMaxCAMFileBytes + 1, ' ') + table, "", "IDC_EINFUEGEN_CAM_IMPORT_BUTTON",
       "ERROR_CAM_FILE_TOO_LARGE", 0},
      // Another event does not keep the file for a later import.
      {"posted with Apply", table, "", "IDC_UEBERNEHMEN_BUTTON", "", 0},
      {"a CAM table", table, "", "IDC_EINFUEGEN_CAM_IMPORT_BUTTON", "", -1},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    CLunexString content(c.bytes);
    if (std::string(c.encoding) == "base64") {
      QNMemBuffer<char> buffer;
      ASSERT_NE(buffer.Alloc(static_cast<uint32_t>(c.bytes.size())), nullptr);
      c.bytes.copy(buffer.GetData(), c.bytes.size());
      Base64Encode(buffer, content);
    }
    Post("CAM_FILE", content);
    Post("CAM_FILE__encoding", c.encoding);
    Post("CAM_FILE__filename", "table.xml");
    Post("TIME_CAM_IMPORT", "1.024");
    Post("TIME_CAM_IMPORT_UNIT", "16");
    Post("DISTANCE_CAM_IMPORT", "2.048");
    Post("DISTANCE_CAM_IMPORT_UNIT", "3");
    Post("DIRECTION_CAM_IMPORT", "UP");
    Send(c.event);
    EXPECT_EQ(Text(kLinearErrorLine), c.error);
    EXPECT_EQ(Page("CAM_FILE"), "");
    EXPECT_EQ(xmlFiles(), 0);
    const CMotionProfile& profile = m_editor->GetMotionProfile();
    if (c.phases == 0) {
      EXPECT_EQ(profile.GetPhaseCount(), 0);
    } else {
      ASSERT_GT(profile.GetPhaseCount(), 0);
      for (int i = 0; i < profile.GetPhaseCount(); ++i) {
        EXPECT_EQ(profile.GetPhaseGroupKind(i), "CAM_IMPORT");
        EXPECT_EQ(profile.GetPhase(i)->GetMotionLaw(), kLawCAMImport);
      }
      EXPECT_EQ(Page("MOTION_PROFILE_TAB"), "CAM_IMPORT");
    }
  }
}

TEST_F(CStandardLinearControllerTest, InitDefaultsAndThePhaseTable) {
  Send("INIT");
  const std::pair<const char*, const char*> defaults[] = {{"TIME_TRAPEZE_CHECKED", "true"},
                                                          {"DISTANCE_TRAPEZE_CHECKED", "true"},
                                                          {"SPEED_TRAPEZE_CHECKED", "true"},
                                                          {"ACCELERATION_TRAPEZE_CHECKED", "false"},
                                                          {"TIME_TRIANGLE_CHECKED", "true"},
                                                          {"DISTANCE_TRIANGLE_CHECKED", "true"},
                                                          {"SPEED_TRIANGLE_CHECKED", "false"},
                                                          {"ACCELERATION_TRIANGLE_CHECKED", "false"},
                                                          {"TIME_CHECKED", "true"},
                                                          {"PHASE_DISTANCE_CHECKED", "true"},
                                                          {"ENDSPEED_CHECKED", "false"},
                                                          {"PHASE_ACCELERATION_CHECKED", "false"}};
  for (const auto& [key, value] : defaults) EXPECT_EQ(Page(key), value) << key;
  // Every field offers the units of its quantity, its own among them, so the page can show them.
  for (const CLunexString key : {"TIME_TRAPEZE", "DISTANCE", "ACCELERATION", "JERK", "EFFECTIVE_TRAVEL"}) {
    const CLunexString unit = Page((key + "_UNIT").c_str());
    EXPECT_FALSE(unit.IsEmpty()) << key;
    EXPECT_NE(Page((key + "_UNITS").c_str()).find(unit + "="), std::string::npos) << key;
  }

  Insert("ACCELERATE", 1, 0.5, kNotGiven, kNotGiven);
  PostPhase("BRAKE", 1, 0.5, kNotGiven, kNotGiven);
  Post("ADDITIONAL_MASS", "4");
  Post("FEED_FORCE", "7");
  (void)CQNSStore::Remove(CLunexString(kLinearPage) + "MOTION_PHASE_SELECTED");
  Send("IDC_EINFUEGEN_BEWEGUNG_BUTTON");
  ASSERT_EQ(m_editor->GetMotionProfile().GetPhaseCount(), 2);
  const CLunexString row = MakeIndexedKey(CLunexString(kLinearPage) + "MOTION_PHASE", 1);
  EXPECT_EQ(Text(row + ".TYPE"), "BRAKE");
  EXPECT_EQ(Text(row + ".DISTANCE"), "+0.5");
  EXPECT_EQ(Text(row + ".START_SPEED"), "+1");
  EXPECT_EQ(Text(row + ".END_SPEED"), "0");
  EXPECT_EQ(Text(row + ".ACCELERATION"), "-1");
  // Without an axis the moved mass is 0.
  EXPECT_EQ(Text(row + ".MASS"), "4.000");
  EXPECT_EQ(Text(row + ".FORCE"), "7");

  // A stale row beyond the profile goes with the next rewrite.
  SetStoreText(MakeIndexedKey(CLunexString(kLinearPage) + "MOTION_PHASE", 5) + ".NAME", "stale");
  Send("IDC_OTHER");
  EXPECT_FALSE(CQNSStore::Exists(MakeIndexedKey(CLunexString(kLinearPage) + "MOTION_PHASE", 5)));
  EXPECT_TRUE(CQNSStore::Exists(row));
}

TEST_F(CStandardLinearControllerTest, TheJerkLimitOfThePage) {
  Send("INIT");
  // One phase of 2 m/s² over 1 s: the minimal jerk is 4·2/1 = 8 m/s³.
  Insert("ACCELERATE", 1, kNotGiven, kNotGiven, 2);
  ASSERT_EQ(m_editor->GetMotionProfile().GetPhaseCount(), 1);
  EXPECT_DOUBLE_EQ(m_editor->GetMinimumJerk().GetValue("61"), 8);
  EXPECT_EQ(Page("MINIMUM_JERK"), "8");

  // At the minimal jerk the limit is refused; the stored jerk stays.
  PostJerk(true, "8");
  Send("IDC_OTHER");
  EXPECT_EQ(Page("JERK_ENABLED"), "false");
  EXPECT_EQ(Text(kLinearErrorLine), "The jerk is too small.");
  EXPECT_FALSE(m_editor->IsJerkEnabled());
  EXPECT_DOUBLE_EQ(m_editor->GetStoredJerk()->GetValue("61"), 8);
  // Even switched on by hand, a jerk equal to the minimal one limits nothing.
  m_editor->SetJerkEnabled(true);
  EXPECT_FALSE(m_editor->IsJerkLimitationEffective());

  PostJerk(true, "8.001");
  Send("IDC_OTHER");
  EXPECT_EQ(Page("JERK_ENABLED"), "true");
  EXPECT_TRUE(m_editor->IsJerkLimitationEffective());
  EXPECT_EQ(Page("MOTION_LAWS_DISABLED"), "true");
  for (const char* key :
       {"MOTION_LAW", "MOTION_LAW_ONETHIRD_TRAPEZE", "MOTION_LAW_TRAPEZE", "MOTION_LAW_TRIANGLE"})
    EXPECT_EQ(Page(key), "LAW_LINEAR") << key;
  EXPECT_EQ(Page("JERK_DISABLED"), "false");

  // A typed −20 is stored as 20; a text that is no finite number as 0, which refuses the limit.
  PostJerk(true, "-20");
  Send("IDC_OTHER");
  EXPECT_DOUBLE_EQ(m_editor->GetStoredJerk()->GetValue("61"), 20);
  for (const char* typed : {"inf", "nan", "1e999"}) {
    SCOPED_TRACE(typed);
    PostJerk(true, typed);
    Send("IDC_OTHER");
    EXPECT_EQ(m_editor->GetStoredJerk()->GetValue("61"), 0);
    EXPECT_EQ(Page("JERK_ENABLED"), "false");
    EXPECT_EQ(Text(kLinearErrorLine), "The jerk is too small.");
  }

  // Switched off by the page, the jerk is kept.
  PostJerk(true, "20");
  Send("IDC_OTHER");
  PostJerk(false, "99");
  Send("IDC_OTHER");
  EXPECT_FALSE(m_editor->IsJerkEnabled());
  EXPECT_DOUBLE_EQ(m_editor->GetStoredJerk()->GetValue("61"), 20);
  EXPECT_EQ(Page("MOTION_LAWS_DISABLED"), "false");

  // A shaped law only tells the page to disable the switch.
  m_editor->GetMotionProfile().GetPhase(0)->SetMotionLaw(kLawPolynom5);
  PostJerk(true, "20");
  Send("IDC_OTHER");
  EXPECT_EQ(Page("JERK_DISABLED"), "true");
  EXPECT_TRUE(m_editor->IsJerkEnabled());

  Send("IDC_RESET_BUTTON");
  EXPECT_FALSE(m_editor->IsJerkEnabled());
  EXPECT_EQ(m_editor->GetStoredJerk()->GetValue("61"), 0);
  EXPECT_EQ(m_editor->GetStoredJerk()->GetUnit(), "61");
  EXPECT_EQ(Page("JERK_ENABLED"), "false");
}

TEST_F(CStandardLinearControllerTest, TheMotorSearchSplitsPhasesOnlyWhileTheLimitIsEffective) {
  auto phase = std::make_unique<CLinearMotionPhase>();
  phase->SetPhaseType("ACCELERATE");
  phase->SetMotionLaw(kLawLinear);
  phase->SetDirectionUp(true);
  const CQNTechvalue time("16", 1), acceleration("81", 2);
  phase->SetTime(&time);
  phase->SetAcceleration(&acceleration);
  phase->SetTimeChecked(true);
  phase->SetDistanceChecked(false);
  phase->SetSpeedChecked(false);
  phase->SetAccelerationChecked(true);
  const CQNTechvalue start("20", 0);
  ASSERT_TRUE(phase->Calculate(&start));
  m_editor->GetMotionProfile().InsertPhase(std::move(phase), -1);
  m_editor->GetMotionProfile().SetStartSpeed(5.0);

  std::vector<CPhaseTechnicalValues> records;
  m_editor->SetJerkEnabled(true);
  m_editor->SetStoredJerk(16, "61");
  EXPECT_DOUBLE_EQ(m_editor->GetMinimumJerk().GetValue("61"), 8);
  EXPECT_TRUE(m_editor->IsJerkLimitationEffective());
  ASSERT_TRUE(EvaluateJerkLimitedPhaseValues(records, m_editor.get()));
  ASSERT_EQ(records.size(), 3u);
  // tRamp = (1 − 1/√2)/2 under 16 m/s³; the three parts end at 0.1716, 1.8284 and 2 m/s.
  EXPECT_NEAR(records[0].phaseTime.GetValue("16"), 0.1464466094067262, 1e-14);
  EXPECT_NEAR(records[1].phaseTime.GetValue("16"), 0.7071067811865476, 1e-14);
  EXPECT_NEAR(records[0].speedEnd.GetValue("20"), 0.17157287525381, 1e-12);
  EXPECT_NEAR(records[2].speedEnd.GetValue("20"), 2, 1e-12);
  EXPECT_EQ(records[0].speedBegin.GetValue("20"), 0);

  // At the minimal jerk, or switched off, the phase stays whole.
  for (const auto& [enabled, jerk] : {std::pair{true, 8.0}, {false, 16.0}}) {
    m_editor->SetJerkEnabled(enabled);
    m_editor->SetStoredJerk(jerk, "");
    ASSERT_TRUE(EvaluateJerkLimitedPhaseValues(records, m_editor.get()));
    EXPECT_EQ(records.size(), 1u);
  }
}

// A profile built in code, as the motor search's callers build one: every phase says which of
// its values are given, as a new phase takes its time and its distance as given (distance 0). The
// editor completes the phases from the start speed on, and the motor search's records carry the
// completed values.
TEST_F(CStandardLinearControllerTest, AFourPhaseProfileBuiltInCodeGivesTheMotorSearchItsValues) {
  struct Given {
    const char* type;
    double time, distance, endSpeed;  // a value below 0 is not given
  };
  const auto makePhase = [](const Given& given) {
    auto phase = std::make_unique<CLinearMotionPhase>();
    phase->SetPhaseType(given.type);
    phase->SetMotionLaw(kLawLinear);
    const CQNTechvalue t("16", given.time), s("3", given.distance), v("20", given.endSpeed);
    if (given.time >= 0) phase->SetTime(&t);
    if (given.distance >= 0) phase->SetDistance(&s);
    if (given.endSpeed >= 0) phase->SetEndSpeed(&v);
    phase->SetTimeChecked(given.time >= 0);
    phase->SetDistanceChecked(given.distance >= 0);
    phase->SetSpeedChecked(given.endSpeed >= 0);
    phase->SetAccelerationChecked(false);
    return phase;
  };

  // From rest to 1 m/s in 0.5 s, 1 s at that speed, back to rest in 0.5 s, 0.3 s standing.
  const Given profile[] = {
      {"ACCELERATE", 0.5, -1, 1}, {"CONSTANT", 1, -1, -1}, {"BRAKE", 0.5, -1, 0}, {"WAIT", 0.3, -1, -1}};
  CMotionProfile& phases = m_editor->GetMotionProfile();
  for (const Given& given : profile) phases.InsertPhase(makePhase(given), -1);
  m_editor->RecalculateFrom(phases, 0);

  std::vector<CPhaseTechnicalValues> records;
  ASSERT_TRUE(BuildPhaseTable(records, m_editor.get()));
  const struct {
    const char* type;
    double time, distance, startSpeed, endSpeed, acceleration;
  } expected[] = {{"ACCELERATE", 0.5, 0.25, 0, 1, 2},
                  {"CONSTANT", 1, 1, 1, 1, 0},
                  {"BRAKE", 0.5, 0.25, 1, 0, -2},
                  {"WAIT", 0.3, 0, 0, 0, 0}};
  ASSERT_EQ(records.size(), std::size(expected));
  for (size_t i = 0; i < records.size(); ++i) {
    SCOPED_TRACE(expected[i].type);
    EXPECT_EQ(records[i].info.phaseType, expected[i].type);
    EXPECT_NEAR(records[i].phaseTime.GetValue("16"), expected[i].time, 1e-12);
    EXPECT_NEAR(records[i].distance.GetValue("3"), expected[i].distance, 1e-12);
    EXPECT_NEAR(records[i].speedBegin.GetValue("20"), expected[i].startSpeed, 1e-12);
    EXPECT_NEAR(records[i].speedEnd.GetValue("20"), expected[i].endSpeed, 1e-12);
    EXPECT_NEAR(records[i].maxAccelerationBegin.GetValue("81"), expected[i].acceleration, 1e-12);
  }
  EXPECT_DOUBLE_EQ(GetMaxPhaseSpeed(records).GetValue("20"), 1);
  EXPECT_DOUBLE_EQ(GetMaxPhaseAcceleration(records).GetValue("81"), 2);

  // Left with a new phase's given distance of 0, the ramp's first complete pair of given values
  // is distance and end speed: no time and no acceleration, so the phase becomes CONSTANT.
  auto untold = std::make_unique<CLinearMotionPhase>();
  untold->SetPhaseType("ACCELERATE");
  untold->SetMotionLaw(kLawLinear);
  const CQNTechvalue halfSecond("16", 0.5), metrePerSecond("20", 1), rest("20", 0);
  untold->SetTime(&halfSecond);
  untold->SetEndSpeed(&metrePerSecond);
  untold->SetSpeedChecked(true);
  EXPECT_TRUE(untold->Calculate(&rest));
  EXPECT_EQ(untold->GetPhaseType(), "CONSTANT");
  EXPECT_EQ(untold->GetTime()->GetValue("16"), 0);
}

TEST_F(CStandardLinearControllerTest, TheJerkTravelAndSeries) {
  Send("INIT");
  // 1 s at 2 m/s² (1 m), 1 s at 2 m/s (2 m): plain travel 3 m.
  Insert("ACCELERATE", 1, kNotGiven, kNotGiven, 2);
  Insert("CONSTANT", 1, kNotGiven, kNotGiven, kNotGiven);
  EXPECT_DOUBLE_EQ(m_editor->ComputeEffectiveTravel().GetValue("3"), 3);
  EXPECT_EQ(Page("EFFECTIVE_TRAVEL"), "3");
  // Under a jerk of 16 m/s³ the ramp ends at the same 2 m/s and covers the same 1 m: the travel
  // stays 3 m, and the acceleration rises to 2.3431 m/s² instead of jumping.
  m_editor->SetJerkEnabled(true);
  m_editor->SetStoredJerk(16, "61");
  EXPECT_NEAR(m_editor->ComputeEffectiveTravel().GetValue("3"), 3, 1e-12);
  CurvePoints acceleration;
  m_editor->GetAccelerationCurve(acceleration);
  ASSERT_GE(acceleration.size(), 5u);
  EXPECT_EQ(acceleration[0], std::make_pair(0.0, 0.0));
  EXPECT_NEAR(acceleration[1].first, 0.1464466094067262, 1e-12);
  EXPECT_NEAR(acceleration[1].second, 2.3431457505076194, 1e-12);
  CurvePoints speed;
  m_editor->GetSpeedCurve(speed);
  ASSERT_FALSE(speed.empty());
  EXPECT_NEAR(speed.back().first, 2, 1e-12);
  EXPECT_NEAR(speed.back().second, 2, 1e-12);

  // No jerk: the single point; no phases: nothing.
  CQNTechvalue none("61", 0);
  CIntermediateLinearController::GetJerkLimitedDistanceCurve(m_editor->GetMotionProfile(), &none, speed);
  EXPECT_EQ(speed, CurvePoints({{0.0, 0.0}}));
  CIntermediateLinearController::GetJerkLimitedSpeedCurve(CMotionProfile(), &none, speed);
  EXPECT_TRUE(speed.empty());
}

TEST_F(CStandardLinearControllerTest, TheJerkReport) {
  Send("INIT");
  Insert("ACCELERATE", 1, kNotGiven, kNotGiven, 2);
  m_editor->GetMotionProfile().SetStartSpeed(0.5);
  CRecordingDocument off;
  CIntermediateLinearController::WriteJerkDataText(off, m_editor.get());
  ASSERT_FALSE(off.tabStops.empty());
  EXPECT_EQ(off.tabStops[0], std::vector<double>({20, 80, 150}));
  EXPECT_EQ(off.lines[0], "Jerk data");
  EXPECT_EQ(off.Count("No jerk limitation."), 1);
  EXPECT_EQ(off.Count("JD_VIRTUAL_PHASES"), 0);
  EXPECT_EQ(off.Count("Travel:\t1"), 1);
  EXPECT_EQ(off.Count("Phases: 1"), 1);
  // The report follows the phase from standstill, whatever the profile's start speed.
  EXPECT_EQ(off.Count("Speeds 0 2"), 1);

  m_editor->SetJerkEnabled(true);
  m_editor->SetStoredJerk(16, "61");
  // A text whose conversion does not fit is written plainly.
  LinearTestTexts()["JD_MOTION_PHASES"] = "Phases: %s";
  CRecordingDocument on;
  CIntermediateLinearController::WriteJerkDataText(on, m_editor.get());
  EXPECT_EQ(on.Count("No jerk limitation."), 0);
  EXPECT_EQ(on.Count("JD_VIRTUAL_PHASES"), 1);
  EXPECT_EQ(on.Count("Jerk:\t16"), 1);
  EXPECT_EQ(on.Count("1.1 0.146447 s"), 1);
  EXPECT_EQ(on.Count("JD_VIRTUAL_TIME_DISTANCE_PART2"), 1);
  EXPECT_EQ(on.Count("JD_VIRTUAL_TIME_DISTANCE_PART3"), 1);
  EXPECT_EQ(on.Count("v "), 3);
  EXPECT_EQ(on.Count("Phases: %s: 1"), 1);
  ASSERT_EQ(on.tabStops.size(), 2u);
  EXPECT_EQ(on.tabStops[1], std::vector<double>({10, 50, 100, 140}));
}

TEST_F(CStandardLinearControllerTest, TheDetailsButtonLinksANewReport) {
  Send("INIT");
  Insert("ACCELERATE", 1, kNotGiven, kNotGiven, 2);
  std::vector<CLunexString> written;
  SetRichTextFileWriter(
      [&written](const CLunexString& path, const std::function<void(IRichTextDocument&)>& fill) {
        CRecordingDocument document;
        fill(document);
        std::ofstream(path.c_str()) << "{\\rtf1 " << document.lines.size() << "}";
        written.push_back(path);
        return true;
      });
  // Without a temporary file name there is no report.
  Send("IDC_DETAILS_BUTTON");
  EXPECT_EQ(Page("JERK_REPORT"), "");
  EXPECT_TRUE(written.empty());

  UseTempFiles();
  Send("IDC_DETAILS_BUTTON");
  ASSERT_EQ(written.size(), 1u);
  const CLunexString link = Page("JERK_REPORT");
  EXPECT_EQ(link, MakeTempUrl(written[0]));
  EXPECT_EQ(link.substr(link.size() - 4), ".rtf");
  EXPECT_TRUE(std::filesystem::exists(written[0].c_str()));
  // The same request drew the page's picture, with the linear legend, at the page's size.
  const CLunexString picture = Page("MOTION_PROFILE_IMAGE");
  ASSERT_EQ(picture.substr(0, 5), "/tmp/");
  const PictureFacts facts =
      ReadPictureFacts((std::filesystem::path(m_folder.Path()) / picture.substr(5).c_str()).string());
  EXPECT_EQ(facts.width, 550u);
  EXPECT_EQ(facts.height, 210u);
  // Every other event clears the link; so does a writer that fails.
  Send("IDC_OTHER");
  EXPECT_EQ(Page("JERK_REPORT"), "");
  SetRichTextFileWriter(
      [](const CLunexString&, const std::function<void(IRichTextDocument&)>&) { return false; });
  Send("IDC_DETAILS_BUTTON");
  EXPECT_EQ(Page("JERK_REPORT"), "");
}

TEST_F(CStandardLinearControllerTest, TheReportTables) {
  Send("INIT");
  Insert("ACCELERATE", 1, kNotGiven, kNotGiven, 2);
  PostPhase("BRAKE", 1, kNotGiven, 0, kNotGiven);
  Post("NAME", "stop");
  (void)CQNSStore::Remove(CLunexString(kLinearPage) + "MOTION_PHASE_SELECTED");
  Send("IDC_EINFUEGEN_BEWEGUNG_BUTTON");
  ASSERT_EQ(m_editor->GetMotionProfile().GetPhaseCount(), 2);

  ReportRows totals;
  ASSERT_TRUE(m_editor->WriteReportTable("Motion Profile Total", totals));
  ASSERT_EQ(totals.size(), 2u);
  ASSERT_EQ(totals[0].size(), 4u);
  EXPECT_EQ(totals[0][0], "Total Time");
  EXPECT_EQ(totals[0][2], "Effective Travel");
  EXPECT_EQ(totals[1], ReportRow({"Limitation of Jerk", "not active", "", ""}));
  // Switched on but at the minimal jerk: still not active.
  m_editor->SetJerkEnabled(true);
  m_editor->SetStoredJerk(8, "61");
  totals.clear();
  m_editor->WriteTotalsTable(totals);
  EXPECT_EQ(totals[1][1], "not active");
  m_editor->SetStoredJerk(16, "61");
  totals.clear();
  m_editor->WriteTotalsTable(totals);
  EXPECT_NE(totals[1][1], "not active");

  ReportRows titles;
  ASSERT_TRUE(m_editor->WriteReportTable("Title Motion Profile", titles));
  EXPECT_EQ(titles, ReportRows({{"MPTitle Phase Type", "MPTitle Distance", "MPTitle Time",
                                 "MPTitle Acceleration", "MPTitle Start Speed", "MPTitle End Speed",
                                 "MPTitle Total Mass", "MPTitle Processing Force"}}));

  // A horizontal axis: forward and back; a phase without a name keeps a one-line first cell.
  ReportRows phases;
  ASSERT_TRUE(m_editor->WriteReportTable("Motion Profile", phases));
  ASSERT_EQ(phases.size(), 2u);
  ASSERT_EQ(phases[0].size(), 8u);
  EXPECT_EQ(phases[0][0], "ACCELERATE/direction forward");
  EXPECT_EQ(phases[1][0], "BRAKE/direction forward\nstop");
  EXPECT_EQ(phases[1][4], "2");
  EXPECT_EQ(phases[1][5], "0");
  EXPECT_FALSE(m_editor->WriteReportTable("Something Else", phases));
  EXPECT_EQ(phases.size(), 2u);

  // The report sections fill one context in the order they are asked for.
  CReportContext context;
  ASSERT_TRUE(m_editor->WriteReportSection(context, "Motion Profile Total"));
  ASSERT_TRUE(m_editor->WriteReportSection(context, "Title Motion Profile"));
  ASSERT_TRUE(m_editor->WriteReportSection(context, "Motion Profile"));
  EXPECT_FALSE(m_editor->WriteReportSection(context, "Something Else"));
  ReportRows expected = totals;
  expected.insert(expected.end(), titles.begin(), titles.end());
  expected.insert(expected.end(), phases.begin(), phases.end());
  EXPECT_EQ(context.GetRows(), expected);
}

TEST_F(CStandardLinearControllerTest, AForeignDialogChangesNothing) {
  Send("INIT");
  Insert("ACCELERATE", 1, 0.5, kNotGiven, kNotGiven);
  Post("JERK_REPORT", "kept");
  Post("PHASETYPE", "CONSTANT");
  bool handled = false;
  EXPECT_TRUE(m_editor->OnDialogEvent(handled, kLinearSession, "IDC_EINFUEGEN_BEWEGUNG_BUTTON", "IDD_OTHER"));
  EXPECT_FALSE(handled);
  EXPECT_EQ(m_editor->GetMotionProfile().GetPhaseCount(), 1);
  EXPECT_EQ(Page("JERK_REPORT"), "kept");
}

TEST_F(CStandardLinearControllerTest, RegistryCloneAndProjectKeepThePage) {
  Send("INIT");
  Insert("ACCELERATE", 1, 0.5, kNotGiven, kNotGiven);
  // The registry creates the page's controller by its name; a clone keeps the jerk.
  RegisterLinearProfileControllers();
  EXPECT_EQ(GetMotionProfileControllerRegistry().at("CStandardLinearController"),
            &CStandardLinearController::kRuntimeClass);
  m_editor->SetStoredJerk(12, "61");
  const std::unique_ptr<CBaseController> clone(m_editor->Clone());
  const auto* copy = dynamic_cast<const CStandardLinearController*>(clone.get());
  ASSERT_NE(copy, nullptr);
  EXPECT_DOUBLE_EQ(copy->GetStoredJerk()->GetValue("61"), 12);
  EXPECT_EQ(copy->GetMotionProfile().GetPhaseCount(), 1);

  // Saved and loaded, the jerk and the phase come back; a project stored without the jerk limit
  // loads with the limit off at 0.
  m_editor->SetJerkEnabled(true);
  ASSERT_TRUE(m_editor->Save("SN0.SAVED"));
  CStandardLinearController loaded;
  ASSERT_TRUE(loaded.Load("SN0.SAVED"));
  EXPECT_TRUE(loaded.IsJerkEnabled());
  EXPECT_DOUBLE_EQ(loaded.GetStoredJerk()->GetValue("61"), 12);
  EXPECT_EQ(loaded.GetMotionProfile().GetPhaseCount(), 1);
  // The named values of an older project: none of the jerk limit.
  CQNContainer olderValues;
  ASSERT_TRUE(SetStoreObject("SN0.OLDER.DATA", &olderValues));
  CStandardLinearController older;
  ASSERT_TRUE(older.Load("SN0.OLDER"));
  EXPECT_FALSE(older.IsJerkEnabled());
  ASSERT_NE(older.GetStoredJerk(), nullptr);
  EXPECT_EQ(older.GetStoredJerk()->GetValue("61"), 0);
}

TEST_F(CStandardLinearControllerTest, OnAnAxisTheMovedMassAndTheSlopeCount) {
  RegisterTestControllerClasses();
  RegisterMechanicsControllers();
  RegisterLinearProfileControllers();
  CAxisDesignController axis;
  ASSERT_TRUE(axis.CreateControllers("CLinearDriveController", "CStandardLinearController", "M1", false));
  auto* mechanics = dynamic_cast<CMechanicsController*>(axis.GetMechanicsController());
  auto* page = dynamic_cast<CStandardLinearController*>(axis.GetMotionProfileController());
  ASSERT_NE(mechanics, nullptr);
  ASSERT_NE(page, nullptr);
  mechanics->SetDouble("MID_SHIFTED_MASS", 10);
  EXPECT_DOUBLE_EQ(page->GetAxisShiftedMass(), 10);

  bool handled = false;
  ASSERT_TRUE(page->OnDialogEvent(handled, kLinearSession, "INIT", "IDD_MOTION_PROFILE"));
  PostPhase("ACCELERATE", 1, 0.5, kNotGiven, kNotGiven);
  Post("ADDITIONAL_MASS", "4");
  ASSERT_TRUE(
      page->OnDialogEvent(handled, kLinearSession, "IDC_EINFUEGEN_BEWEGUNG_BUTTON", "IDD_MOTION_PROFILE"));
  ASSERT_EQ(page->GetMotionProfile().GetPhaseCount(), 1);
  EXPECT_EQ(Text(MakeIndexedKey(CLunexString(kLinearPage) + "MOTION_PHASE", 0) + ".MASS"), "14.000");

  ReportRows rows;
  page->WritePhaseTable(rows);
  ASSERT_EQ(rows.size(), 1u);
  EXPECT_EQ(rows[0][0], "ACCELERATE/direction forward");
  EXPECT_EQ(rows[0][6], "14.000");
  mechanics->SetDouble("MID_AXIS_SLOPE", 5);
  page->GetMotionProfile().GetPhase(0)->SetDirectionUp(false);
  rows.clear();
  page->WritePhaseTable(rows);
  EXPECT_EQ(rows[0][0], "ACCELERATE/direction down");
}

TEST_F(CStandardLinearControllerTest, TheEditorsEventsOnTheLinearPage) {
  Send("INIT");
  // A trapeze over 2 m in 2 s at 1.5 m/s top speed: three phases, the last one at rest.
  Post("NAME_TRAPEZE", "trapeze");
  Post("DIRECTION_TRAPEZE", "UP");
  Post("MOTION_LAW_TRAPEZE", kLawLinear);
  for (const auto& [key, value, unit] :
       {std::tuple{"TIME", "2", "16"}, {"DISTANCE", "2", "3"}, {"SPEED", "1.5", "20"}}) {
    Post((CLunexString(key) + "_TRAPEZE").c_str(), value);
    Post((CLunexString(key) + "_TRAPEZE_UNIT").c_str(), unit);
    Post((CLunexString(key) + "_TRAPEZE_CHECKED").c_str(), "true");
  }
  Post("ACCELERATION_TRAPEZE_CHECKED", "false");
  Send("IDC_EINFUEGEN_TRAPEZ_BUTTON");
  ASSERT_EQ(m_editor->GetMotionProfile().GetPhaseCount(), 3);
  EXPECT_EQ(Text(MakeIndexedKey(CLunexString(kLinearPage) + "MOTION_PHASE", 0) + ".TYPE"), "ACCELERATE");
  EXPECT_EQ(Text(MakeIndexedKey(CLunexString(kLinearPage) + "MOTION_PHASE", 1) + ".START_SPEED"), "+1.5");
  EXPECT_EQ(Text(MakeIndexedKey(CLunexString(kLinearPage) + "MOTION_PHASE", 2) + ".END_SPEED"), "0");
  // The fields remember what was typed.
  EXPECT_DOUBLE_EQ(m_editor->GetField(CIntermediateLinearController::kSpeedTrapeze).GetValue("20"), 1.5);
  EXPECT_EQ(Page("EFFECTIVE_TRAVEL"), "2");

  // A single phase after the group, then the group deleted: one row is left, no stale ones.
  Insert("ACCELERATE", 1, 0.5, kNotGiven, kNotGiven);
  ASSERT_EQ(m_editor->GetMotionProfile().GetPhaseCount(), 4);
  Post("MOTION_PHASE_SELECTED", "1");
  Send("IDC_LOESCHEN_TRAPEZ_BUTTON");
  ASSERT_EQ(m_editor->GetMotionProfile().GetPhaseCount(), 1);
  EXPECT_FALSE(CQNSStore::Exists(MakeIndexedKey(CLunexString(kLinearPage) + "MOTION_PHASE", 1)));

  // Reset empties the profile and zeroes the typed fields in their default units.
  Send("IDC_RESET_BUTTON");
  EXPECT_EQ(m_editor->GetMotionProfile().GetPhaseCount(), 0);
  EXPECT_EQ(m_editor->GetField(CIntermediateLinearController::kSpeedTrapeze).GetValue("20"), 0);
  EXPECT_EQ(m_editor->GetField(CIntermediateLinearController::kSpeedTrapeze).GetUnit(), "20");
  EXPECT_EQ(Page("SPEED_TRAPEZE"), "0");
}

}  // namespace
