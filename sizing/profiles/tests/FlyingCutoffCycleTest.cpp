// FlyingCutoffCycleTest.cpp - the flying cut-off's return-stroke assistants and its two cycle
// blocks, on the worked cycle: the strand at 1 m/s, the forward stroke at 1 m/s², 0.1 s to
// synchronise and 0.1 s to cut, law "LAW_LINEAR".
//
// Forward stroke: ACCELERATE 1 s over 0.5 m (v/a, v²/2a), CONSTANT 0.1 s over 0.1 m twice,
// BRAKE 1 s over 0.5 m: 2.2 s over 1.2 m. The return stroke runs back over the 1.2 m. The
// optimisation's triangle at 1 m/s top speed takes 2·1.2/1 = 2.4 s, so its cycle lasts 4.6 s, 60/4.6
// cuts per minute and the strand moves 4.6 m meanwhile. A preset cut length of 5 m lasts 5 s, 12
// cuts per minute, and leaves 5 − 2.2 = 2.8 s for the return.
#include "profiles/assistants/CFlyingCutOffTrapezeAssistent.h"

#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <vector>

#include "catalogue/store/CQNSStore.h"
#include "foundation/app/CRuntimeContext.h"
#include "mechanics/axis/CApplicationShellStandIn.h"
#include "mechanics/framework/PageUtilities.h"
#include "motion/laws/MotionLaws.h"
#include "motion/profile/CMotionProfile.h"
#include "profiles/assistants/CFlyingCutOffTriangleAssistent.h"
#include "profiles/phase/CLinearMotionPhase.h"
#include "profiles/special/CFlyingCutoffOptimisationData.h"
#include "profiles/special/CFlyingCutoffPresetData.h"
#include "profiles/tests/ProfilesTestSupport.h"

namespace {

constexpr const char* kCycleErrorLine = "SN0.DLGDATA.DLGVARS.IDD_MOTION_PROFILE.ERROR_MESSAGE";

std::map<CLunexString, CLunexString>& CycleTestTexts() {
  static std::map<CLunexString, CLunexString> texts;
  return texts;
}

CLunexString CycleTestTranslate(const CLunexString& key) {
  const auto found = CycleTestTexts().find(key);
  return found != CycleTestTexts().end() ? found->second : key;
}

CLunexString CycleShown(double value, const char* unit) {
  const CQNTechvalue techvalue(unit, value);
  return FormatNumber(&techvalue);
}

struct CyclePhase {
  const char* type;
  double time, distance;
  bool up;
};

void ExpectCyclePhases(const std::vector<const AMotionPhase*>& phases,
                       const std::vector<CyclePhase>& expected) {
  ASSERT_EQ(phases.size(), expected.size());
  for (size_t i = 0; i < phases.size(); ++i) {
    SCOPED_TRACE(i);
    const auto* phase = dynamic_cast<const CLinearMotionPhase*>(phases[i]);
    ASSERT_NE(phase, nullptr);
    EXPECT_EQ(phase->GetPhaseType(), expected[i].type);
    EXPECT_NEAR(phase->GetTime()->GetValue("16"), expected[i].time, 1e-9);
    EXPECT_NEAR(phase->GetDistance()->GetValue("3"), expected[i].distance, 1e-9);
    EXPECT_EQ(phase->IsDirectionUp(), expected[i].up);
    EXPECT_EQ(phase->GetMotionLaw(), kLawLinear);
  }
}

std::vector<const AMotionPhase*> PhasesOf(const std::vector<std::unique_ptr<AMotionPhase>>& list) {
  std::vector<const AMotionPhase*> phases;
  for (const auto& phase : list) phases.push_back(phase.get());
  return phases;
}

std::vector<const AMotionPhase*> PhasesOf(const CMotionProfile& profile) {
  std::vector<const AMotionPhase*> phases;
  for (int i = 0; i < profile.GetPhaseCount(); ++i) phases.push_back(profile.GetPhase(i));
  return phases;
}

const std::vector<CyclePhase> kForwardStroke = {{"ACCELERATE", 1, 0.5, true},
                                                {"CONSTANT", 0.1, 0.1, true},
                                                {"CONSTANT", 0.1, 0.1, true},
                                                {"BRAKE", 1, 0.5, true}};

std::vector<CyclePhase> WithReturn(std::vector<CyclePhase> returnStroke) {
  std::vector<CyclePhase> cycle = kForwardStroke;
  cycle.insert(cycle.end(), returnStroke.begin(), returnStroke.end());
  return cycle;
}

// The block's value in the unit; the block reads and computes in these units.
void SetCycleValue(ABaseSpecialProfileData& block, const char* name, double value, const char* unit) {
  block.GetData().SetDouble(name, value, unit);
}

}  // namespace

class CFlyingCutoffCycleTest : public CProfilesTest {
protected:
  void SetUp() override {
    CProfilesTest::SetUp();
    m_shell = std::make_unique<CApplicationShellStandIn>(
        m_folder.PathOf("shell.db"), std::map<CLunexString, CLunexString>{
                                         {"2", "3"}, {"4", "16"}, {"5", "20"}, {"25", "81"}, {"31", "99"}});
    SetApplicationShell(m_shell.get());
    CycleTestTexts() = {
        {"ERROR_FLYING_CUTOFF_TRAPEZE_ACCELERATION", "%s needs at least %s"},
        {"ERROR_FLYING_CUTOFF_PLAUSIBILITY_TIME1", "cycle %s (%s)"},
        {"ERROR_FLYING_CUTOFF_PLAUSIBILITY_TIME2", "no return in %s (%s)"},
    };
    CRuntimeContext::Instance().SetTranslator(&CycleTestTranslate);
  }
  void TearDown() override {
    SetApplicationShell(nullptr);
    m_shell.reset();
    CProfilesTest::TearDown();
  }

  // The worked cycle's inputs in both blocks.
  static void SetWorkedCycle(ABaseSpecialProfileData& block, const char* prefix) {
    const CLunexString p = prefix;
    SetCycleValue(block, (p + "MASTERVELOCITY").c_str(), 1, "20");
    SetCycleValue(block, (p + "TOLERABLE_ACCELERATION_FORWARD").c_str(), 1, "81");
    SetCycleValue(block, (p + "SYNCHRONISATION_TIME").c_str(), 0.1, "16");
    SetCycleValue(block, (p + "PROCESSING_TIME").c_str(), 0.1, "16");
    SetCycleValue(block, (p + "PAUSE_TIME").c_str(), 0, "16");
    block.GetData().AddPlainValue("ID_MOTION_LAW", CVariant(kLawLinear));
  }
  static CLunexString PageError() { return Text(kCycleErrorLine); }

  std::unique_ptr<CApplicationShellStandIn> m_shell;
};

TEST_F(CFlyingCutoffCycleTest, TheOptimisationTrapezeMustReachItsVelocityWithinTheDistance) {
  const struct {
    const char* name;
    double distance, velocity, acceleration;
    CLunexString message;
  } cases[] = {
      // v²/s = 1/2 equals the acceleration: just possible.
      {"v squared over s equal", 2, 1, 0.5, ""},
      {"acceleration too small", 2, 1, 0.25,
       CycleShown(1, "20") + " needs at least " + CycleShown(0.5, "81")},
      {"no distance first", 0, 0, 0, "MSG_NO_DISTANCE"},
      {"no acceleration", 2, 0, 0, "MSG_NO_ACCELERATION"},
      {"no velocity", 2, 0, 1, "MSG_NO_VELOCITY"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    SetPageErrorMessage(0, "");
    CFlyingCutOffTrapezeAssistent trapeze;
    trapeze.SetMotionLaw(kLawLinear);
    std::vector<std::unique_ptr<AMotionPhase>> phases;
    const bool created = trapeze.CreateOptimisationReturnStroke(phases, CQNTechvalue("3", c.distance),
                                                                CQNTechvalue("20", c.velocity),
                                                                CQNTechvalue("81", c.acceleration));
    EXPECT_EQ(created, c.message.IsEmpty());
    EXPECT_EQ(PageError(), c.message);
    if (created) {
      // Up to 1 m/s in 2 s over 1 m, no constant run, back to standstill over the other metre.
      ExpectCyclePhases(PhasesOf(phases),
                        {{"ACCELERATE", 2, 1, false}, {"CONSTANT", 0, 0, false}, {"BRAKE", 2, 1, false}});
    } else {
      EXPECT_TRUE(phases.empty());
    }
  }
}

TEST_F(CFlyingCutoffCycleTest, ATrapezeMessageThatIsNoPatternOfTwoTextsIsShownPlainly) {
  CycleTestTexts()["ERROR_FLYING_CUTOFF_TRAPEZE_ACCELERATION"] = "%n needs %s";
  CFlyingCutOffTrapezeAssistent trapeze;
  std::vector<std::unique_ptr<AMotionPhase>> phases;
  EXPECT_FALSE(trapeze.CreateOptimisationReturnStroke(phases, CQNTechvalue("3", 2), CQNTechvalue("20", 1),
                                                      CQNTechvalue("81", 0.25)));
  EXPECT_EQ(PageError(), "%n needs %s: " + CycleShown(1, "20") + "; " + CycleShown(0.5, "81"));
}

TEST_F(CFlyingCutoffCycleTest, WithTheTimeGivenTheTrapezeChecksApply) {
  // 1.2 m in 2.8 s: a trapeze from rest tops out below 2·1.2/2.8 m/s, so 1 m/s is refused with
  // the trapeze's range, though it would pass the check of an open time.
  CycleTestTexts()["MSG_AssistentRangeVelocity"] = "between %s and %s in %s: %s to %s";
  CFlyingCutOffTrapezeAssistent trapeze;
  trapeze.SetMotionLaw(kLawLinear);
  std::vector<std::unique_ptr<AMotionPhase>> phases;
  EXPECT_FALSE(trapeze.CreatePresetReturnStroke(phases, CQNTechvalue("3", 1.2), CQNTechvalue("16", 2.8),
                                                CQNTechvalue("20", 1), true));
  EXPECT_EQ(PageError().find("between "), 0u);
  // At 0.5 m/s: ramps of 2.8 − 1.2/0.5 = 0.4 s at 1.25 m/s², 0.1 m each, 1 m at constant speed.
  SetPageErrorMessage(0, "");
  ASSERT_TRUE(trapeze.CreatePresetReturnStroke(phases, CQNTechvalue("3", 1.2), CQNTechvalue("16", 2.8),
                                               CQNTechvalue("20", 0.5), true));
  EXPECT_EQ(PageError(), "");
  ExpectCyclePhases(PhasesOf(phases),
                    {{"ACCELERATE", 0.4, 0.1, false}, {"CONSTANT", 2, 1, false}, {"BRAKE", 0.4, 0.1, false}});
}

TEST_F(CFlyingCutoffCycleTest, TheTriangleReturnStrokes) {
  CFlyingCutOffTriangleAssistent triangle;
  triangle.SetMotionLaw(kLawLinear);
  std::vector<std::unique_ptr<AMotionPhase>> phases;
  // By the top velocity 1 m/s over 1.2 m: 1.2 s per half.
  ASSERT_TRUE(
      triangle.CreateOptimisationReturnStroke(phases, CQNTechvalue("3", 1.2), CQNTechvalue("20", 1), true));
  ExpectCyclePhases(PhasesOf(phases), {{"ACCELERATE", 1.2, 0.6, false}, {"BRAKE", 1.2, 0.6, false}});
  // By the acceleration 0.3 m/s²: 0.6 m = a·t²/2 gives 2 s per half.
  phases.clear();
  ASSERT_TRUE(triangle.CreateOptimisationReturnStroke(phases, CQNTechvalue("3", 1.2), CQNTechvalue("81", 0.3),
                                                      false));
  ExpectCyclePhases(PhasesOf(phases), {{"ACCELERATE", 2, 0.6, false}, {"BRAKE", 2, 0.6, false}});
  // Distance and time.
  phases.clear();
  ASSERT_TRUE(triangle.CreatePresetReturnStroke(phases, CQNTechvalue("3", 1.2), CQNTechvalue("16", 2.8)));
  ExpectCyclePhases(PhasesOf(phases), {{"ACCELERATE", 1.4, 0.6, false}, {"BRAKE", 1.4, 0.6, false}});
  // A top velocity of 0 is the triangle's own refusal.
  phases.clear();
  EXPECT_FALSE(
      triangle.CreateOptimisationReturnStroke(phases, CQNTechvalue("3", 1.2), CQNTechvalue("20", 0), true));
  EXPECT_EQ(PageError(), "MSG_NO_VELOCITY");
}

TEST_F(CFlyingCutoffCycleTest, TheOptimisedCycle) {
  CFlyingCutoffOptimisationData block;
  block.SetDefaults();
  SetWorkedCycle(block, "ID_OPTIMISATION_");
  SetCycleValue(block, "ID_OPTIMISATION_TOLERABLE_VELOCITY_BACK", 1, "20");
  CMotionProfile profile;
  CLunexString message = "stale";
  ASSERT_TRUE(block.CreateMotionProfile(profile, message));
  EXPECT_EQ(message, "");
  // No WAIT phase for a pause of 0; nothing of the profile points to an assistant.
  ExpectCyclePhases(PhasesOf(profile),
                    WithReturn({{"ACCELERATE", 1.2, 0.6, false}, {"BRAKE", 1.2, 0.6, false}}));
  for (int i = 0; i < profile.GetPhaseCount(); ++i) EXPECT_EQ(profile.GetAssistentIndex(i), -1);
  const CMotionPhaseData& data = block.GetData();
  EXPECT_NEAR(data.GetDouble("ID_OPTIMISATION_CYCLE_TIME", "16"), 4.6, 1e-9);
  EXPECT_NEAR(data.GetDouble("ID_OPTIMISATION_NUMBER_OF_CLOCKS", "99"), 60 / 4.6, 1e-9);
  EXPECT_NEAR(data.GetDouble("ID_OPTIMISATION_MINIMAL_DISTANCE", "3"), 4.6, 1e-9);

  // A pause of 0.5 s ends the cycle with a WAIT phase and lengthens it.
  SetCycleValue(block, "ID_OPTIMISATION_PAUSE_TIME", 0.5, "16");
  CMotionProfile paused;
  ASSERT_TRUE(block.CreateMotionProfile(paused, message));
  ASSERT_EQ(paused.GetPhaseCount(), 7);
  EXPECT_EQ(paused.GetPhase(6)->GetPhaseType(), "WAIT");
  EXPECT_NEAR(data.GetDouble("ID_OPTIMISATION_CYCLE_TIME", "16"), 5.1, 1e-9);
  EXPECT_NEAR(data.GetDouble("ID_OPTIMISATION_MINIMAL_DISTANCE", "3"), 5.1, 1e-9);

  // An impossible trapeze: the assistant's message on the page, none of the block's, the
  // results as they were.
  block.GetData().AddPlainValue("ID_OPTIMISATION_ART_RETURNSTROKE", CVariant("VALUE_TRAPEZE_BACK"));
  SetCycleValue(block, "ID_OPTIMISATION_TOLERABLE_ACCELERATION_BACK", 0.5, "81");
  CMotionProfile refused;
  EXPECT_FALSE(block.CreateMotionProfile(refused, message));
  EXPECT_EQ(message, "");
  EXPECT_EQ(refused.GetPhaseCount(), 0);
  EXPECT_EQ(PageError(), CycleShown(1, "20") + " needs at least " + CycleShown(1 / 1.2, "81"));
  EXPECT_NEAR(data.GetDouble("ID_OPTIMISATION_CYCLE_TIME", "16"), 5.1, 1e-9);
}

TEST_F(CFlyingCutoffCycleTest, ThePresetCycle) {
  CFlyingCutoffPresetData block;
  block.SetDefaults();
  SetWorkedCycle(block, "ID_PRESET_");
  SetCycleValue(block, "ID_PRESET_DISTANCE", 5, "3");
  const std::vector<CLunexString> namesBefore = block.GetData().GetNames();
  CMotionProfile profile;
  CLunexString message;
  // The triangle needs no back values: both stay 0.
  ASSERT_TRUE(block.CreateMotionProfile(profile, message));
  ExpectCyclePhases(PhasesOf(profile),
                    WithReturn({{"ACCELERATE", 1.4, 0.6, false}, {"BRAKE", 1.4, 0.6, false}}));
  const CMotionPhaseData& data = block.GetData();
  EXPECT_NEAR(data.GetDouble("ID_PRESET_CYCLE_TIME", "16"), 5, 1e-9);
  EXPECT_NEAR(data.GetDouble("ID_PRESET_NUMBER_OF_CLOCKS", "99"), 12, 1e-9);
  // The return time is no value of the block.
  EXPECT_EQ(data.GetNames(), namesBefore);

  // Cycle times that pause and synchronous run (0.2 s), or the whole forward stroke (2.2 s),
  // already fill: equality fails, the message carries the cycle time, the results stay.
  const struct {
    double distance;
    CLunexString message;
  } implausible[] = {{0.2, "cycle " + CycleShown(0.2, "16") + " (" + CycleShown(0.2, "16") + ")"},
                     {2.2, "no return in " + CycleShown(2.2, "16") + " (" + CycleShown(2.2, "16") + ")"}};
  for (const auto& c : implausible) {
    SCOPED_TRACE(c.distance);
    SetCycleValue(block, "ID_PRESET_DISTANCE", c.distance, "3");
    CMotionProfile refused;
    EXPECT_FALSE(block.CreateMotionProfile(refused, message));
    EXPECT_EQ(message, c.message);
    EXPECT_EQ(refused.GetPhaseCount(), 0);
    EXPECT_NEAR(data.GetDouble("ID_PRESET_NUMBER_OF_CLOCKS", "99"), 12, 1e-9);
  }
}

TEST_F(CFlyingCutoffCycleTest, TheInputsAreCheckedInOrder) {
  const struct {
    const char* name;
    bool preset;
    const char* value;
    double number;
    const char* unit;
    const char* shape;
    const char* backSelection;
    const char* message;
  } cases[] = {
      {"preset distance first", true, "ID_PRESET_DISTANCE", 0, "3", "VALUE_TRIANGLE_BACK", "",
       "ERROR_FLYING_CUTOFF_POSITIVE_DISTANCE"},
      {"preset synchronisation", true, "ID_PRESET_SYNCHRONISATION_TIME", 0, "16", "VALUE_TRIANGLE_BACK", "",
       "ERROR_FLYING_CUTOFF_POSITIVE_SYNCHRONISATION_TIME"},
      {"optimisation processing", false, "ID_OPTIMISATION_PROCESSING_TIME", 0, "16", "VALUE_TRIANGLE_BACK",
       "", "ERROR_FLYING_CUTOFF_POSITIVE_PROCESSING_TIME"},
      {"optimisation negative pause", false, "ID_OPTIMISATION_PAUSE_TIME", -1, "16", "VALUE_TRIANGLE_BACK",
       "", "ERROR_FLYING_CUTOFF_POSITIVE_PAUSE_TIME"},
      {"optimisation master velocity", false, "ID_OPTIMISATION_MASTERVELOCITY", 0, "20",
       "VALUE_TRIANGLE_BACK", "", "ERROR_FLYING_CUTOFF_POSITIVE_MASTER_VELOCITY"},
      // The optimisation's triangle by the back velocity checks only that one.
      {"optimisation triangle by velocity", false, "ID_OPTIMISATION_TOLERABLE_VELOCITY_BACK", 0, "20",
       "VALUE_TRIANGLE_BACK", "VALUE_VELOCITY_BACK", "ERROR_FLYING_CUTOFF_POSITIVE_TOLERABLE_VELOCITY_BACK"},
      {"optimisation triangle by acceleration", false, "ID_OPTIMISATION_TOLERABLE_VELOCITY_BACK", 0, "20",
       "VALUE_TRIANGLE_BACK", "VALUE_ACCELERATION_BACK",
       "ERROR_FLYING_CUTOFF_POSITIVE_TOLERABLE_ACCELERATION_BACK"},
      // An unknown shape is the triangle.
      {"optimisation unknown shape", false, "ID_OPTIMISATION_TOLERABLE_ACCELERATION_BACK", 1, "81",
       "VALUE_OTHER", "VALUE_VELOCITY_BACK", "ERROR_FLYING_CUTOFF_POSITIVE_TOLERABLE_VELOCITY_BACK"},
      // The trapeze needs both back values, whichever is selected.
      {"optimisation trapeze", false, "ID_OPTIMISATION_TOLERABLE_ACCELERATION_BACK", 1, "81",
       "VALUE_TRAPEZE_BACK", "VALUE_ACCELERATION_BACK",
       "ERROR_FLYING_CUTOFF_POSITIVE_TOLERABLE_VELOCITY_BACK"},
      // The preset's trapeze checks the selected back value; any shape but the triangle is it.
      {"preset trapeze by acceleration", true, "ID_PRESET_TOLERABLE_VELOCITY_BACK", 1, "20", "VALUE_OTHER",
       "VALUE_ACCELERATION_BACK", "ERROR_FLYING_CUTOFF_POSITIVE_TOLERABLE_ACCELERATION_BACK"},
      {"preset triangle without back values", true, "ID_PRESET_PAUSE_TIME", 0, "16", "VALUE_TRIANGLE_BACK",
       "VALUE_ACCELERATION_BACK", ""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    CFlyingCutoffPresetData preset;
    CFlyingCutoffOptimisationData optimisation;
    ABaseSpecialProfileData& block = c.preset ? static_cast<ABaseSpecialProfileData&>(preset) : optimisation;
    const CLunexString prefix = c.preset ? "ID_PRESET_" : "ID_OPTIMISATION_";
    block.SetDefaults();
    SetWorkedCycle(block, prefix.c_str());
    if (c.preset) SetCycleValue(block, "ID_PRESET_DISTANCE", 5, "3");
    SetCycleValue(block, (prefix + "TOLERABLE_ACCELERATION_BACK").c_str(), 0, "81");
    SetCycleValue(block, (prefix + "TOLERABLE_VELOCITY_BACK").c_str(), 0, "20");
    // Every other input is broken too, so only the first check in order can answer.
    if (CLunexString(c.message) == "ERROR_FLYING_CUTOFF_POSITIVE_DISTANCE") {
      SetCycleValue(block, (prefix + "SYNCHRONISATION_TIME").c_str(), 0, "16");
      SetCycleValue(block, (prefix + "MASTERVELOCITY").c_str(), 0, "20");
    }
    block.GetData().AddPlainValue(prefix + "ART_RETURNSTROKE", CVariant(c.shape));
    block.GetData().AddPlainValue(prefix + "SELECTION_AV", CVariant(c.backSelection));
    SetCycleValue(block, c.value, c.number, c.unit);
    CLunexString message;
    EXPECT_EQ(block.Validate(message), CLunexString(c.message).IsEmpty());
    EXPECT_EQ(message, c.message);
  }
  // A value missing from the block fails its check.
  CFlyingCutoffOptimisationData missing;
  missing.SetDefaults();
  SetWorkedCycle(missing, "ID_OPTIMISATION_");
  missing.GetData().RemoveValue("ID_OPTIMISATION_PAUSE_TIME");
  CLunexString message;
  EXPECT_FALSE(missing.Validate(message));
  EXPECT_EQ(message, "ERROR_FLYING_CUTOFF_POSITIVE_PAUSE_TIME");
}
