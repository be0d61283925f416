// RotativeAssistentsTest.cpp - the rotative trapeze, triangle, one-third trapeze and CAM import:
// their checks in order, the phases of moves worked out by hand, the CAM import's two profiles
// and its stored members.
#include "profiles/assistants/CRotativeProfileAssistents.h"

#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <vector>

#include "catalogue/store/CQNSStore.h"
#include "foundation/app/CRuntimeContext.h"
#include "mechanics/framework/PageUtilities.h"
#include "motion/laws/MotionLaws.h"
#include "motion/profile/CMotionProfile.h"
#include "motion/profile/MotionClassTable.h"
#include "profiles/assistants/CRotativeCAMImportAssistent.h"
#include "profiles/phase/CRotativeMotionPhase.h"
#include "profiles/tests/ProfilesTestSupport.h"

namespace {

// Feeds moves to the rotative assistants and checks what comes back: a phase list on success, or a
// refusal and a message on the page. A helper loads values and flags into an assistant,
// CreatePhases or Validate works on them, and a second helper compares the phases with rows worked
// out by hand. Messages are read back from the page line at this path, which is shared state, so
// the table of refusals blanks it before each call. The fixture's translator turns most message
// keys into themselves, which lets those checks compare bare keys. Other tests take assistants
// through the dialog, the store and the factory.
constexpr const char* kRotativePageError = "SN0.DLGDATA.DLGVARS.IDD_MOTION_PROFILE_ROTATIVE.ERROR_MESSAGE";

// Each value is paired with a flag saying whether it counts as given, in the order time, angle,
// speed, acceleration. So {true, 3, true, 4, true, 2, false, 0} is 4 rad in 3 s at 2 rad/s with
// the acceleration left open.
struct RotativeMove {
  bool timeGiven;
  double time;
  bool angleGiven;
  double angle;
  bool speedGiven;
  double speed;
  bool accelerationGiven;
  double acceleration;
};

// Overwrites the law, all five values and all four flags on every call, so one assistant can serve
// many table rows without leftovers from the row before. A value is stored even when its flag is
// off, which lets a case tell whether a check looks at the number or at the flag.
void SetRotativeMove(ARotativeMotionProfileAssistent& assistent, const RotativeMove& move,
                     double torque = 0) {
  assistent.SetMotionLaw(kLawLinear);
  CMotionPhaseData& data = assistent.GetData();
  data.SetDouble("ID_TIME", move.time, "16");
  data.SetDouble("ID_ANGLE", move.angle, "70");
  data.SetDouble("ID_VELOCITY", move.speed, "63");
  data.SetDouble("ID_ANGULAR_ACCELERATION", move.acceleration, "85");
  data.SetDouble("ID_TORQUE", torque, "37");
  assistent.SetTimeChecked(move.timeGiven);
  assistent.SetAngleChecked(move.angleGiven);
  assistent.SetSpeedChecked(move.speedGiven);
  assistent.SetAngularAccelerationChecked(move.accelerationGiven);
}

// Acceleration is signed, negative while braking, and endSpeed is the speed handed to the
// following phase.
struct RotativePhaseValues {
  const char* type;
  double time, angle, acceleration, endSpeed;
};

void ExpectRotativePhases(const std::vector<std::unique_ptr<AMotionPhase>>& phases,
                          const std::vector<RotativePhaseValues>& expected) {
  ASSERT_EQ(phases.size(), expected.size());
  for (size_t i = 0; i < phases.size(); ++i) {
    SCOPED_TRACE(i);
    // The cast makes a phase of another kind fail here, before its angle is asked for.
    const auto* phase = dynamic_cast<const CRotativeMotionPhase*>(phases[i].get());
    ASSERT_NE(phase, nullptr);
    EXPECT_EQ(phase->GetPhaseType(), expected[i].type);
    EXPECT_NEAR(phase->GetTime()->GetValue("16"), expected[i].time, 1e-12);
    EXPECT_NEAR(phase->GetAngle()->GetValue("70"), expected[i].angle, 1e-12);
    EXPECT_NEAR(phase->GetAcceleration().GetValue("85"), expected[i].acceleration, 1e-12);
    EXPECT_NEAR(phase->GetEndSpeed().GetValue("63"), expected[i].endSpeed, 1e-12);
  }
}

// Only two keys have a text; any other key comes back unchanged, so tests can expect the key
// itself as the message.
CLunexString RotativeRangeTranslate(const CLunexString& key) {
  static const std::map<CLunexString, CLunexString> texts = {
      {"MSG_AssistentRangeAngularAcceleration", "Angle %s in %s needs at least %s."},
      // A translation that is no pattern of text arguments is shown plainly.
      {"MSG_AssistentRangeAngle", "From %d to %s at %s: at least %n"},
  };
  const auto found = texts.find(key);
  return found != texts.end() ? found->second : key;
}

// Expected numbers go through the same FormatNumber as a shown value, so a figure such as 4/3
// needs no assumption here about how many digits are printed.
CLunexString ShownRotative(double value, const char* unit) {
  const CQNTechvalue techvalue(unit, value);
  return FormatNumber(&techvalue);
}

// 1024 positions rising evenly to 100 % of the angle, starting at 2 rad/s.
CAMTableData MakeEvenRotativeTable() {
  CAMTableData table;
  // Counting from i + 1 leaves the zero position out: the first entry is 100/1024 and the last
  // exactly 100.
  for (int i = 0; i < kCAMTableLines; ++i) table.slavePositions.push_back(100.0 * (i + 1) / kCAMTableLines);
  table.hasStartSpeed = true;
  table.startSpeed = 2;
  return table;
}

}  // namespace

class CRotativeAssistentsTest : public CProfilesTest {
protected:
  void SetUp() override {
    CProfilesTest::SetUp();
    CRuntimeContext::Instance().SetTranslator(&RotativeRangeTranslate);
  }
  static CLunexString PageError() { return Text(kRotativePageError); }
};

TEST_F(CRotativeAssistentsTest, ChecksComeInOrderAndNameTheRotativeValues) {
  CRotativeTrapezeAssistent trapeze;
  CRotativeTriangleAssistent triangle;
  CRotativeOnethirdTrapezeAssistent onethird;
  // Several rows break two rules at once to pin the order of the checks. Four given trapeze values
  // alone yield the values-checked message, but with torque -1 the torque message wins; the
  // triangle with three given values and the one-third trapeze with angle 0 behave likewise. The
  // one-third row with its angle flag off still reports the angle, so there the number decides.
  const struct {
    const char* name;
    ARotativeMotionProfileAssistent* assistent;
    RotativeMove move;
    double torque;
    const char* message;
  } cases[] = {
      {"trapeze, four given",
       &trapeze,
       {true, 3, true, 1, true, 1, true, 1},
       0,
       "MSG_AssistentTrapezeValuesChecked"},
      {"trapeze, two given",
       &trapeze,
       {true, 3, true, 1, false, 0, false, 0},
       0,
       "MSG_AssistentTrapezeValuesChecked"},
      {"trapeze, a negative torque first",
       &trapeze,
       {true, 3, true, 1, true, 1, true, 1},
       -1,
       "MSG_FEED_TORQUE_NEGATIVE"},
      {"trapeze, no angle", &trapeze, {true, 3, true, 0, false, 0, true, 1}, 0, "MSG_NO_ANGLE"},
      {"trapeze, no acceleration",
       &trapeze,
       {true, 3, true, 1, false, 0, true, 0},
       0,
       "MSG_NO_AngularAcceleration"},
      {"trapeze, no speed", &trapeze, {true, 3, true, 1, true, 0, false, 0}, 0, "MSG_NO_ROTATIVE_VELOCITY"},
      {"triangle, three given",
       &triangle,
       {true, 3, true, 1, true, 1, false, 0},
       0,
       "MSG_AssistentTriangleValuesChecked"},
      {"triangle, a negative torque first",
       &triangle,
       {true, 3, true, 1, true, 1, false, 0},
       -2,
       "MSG_FEED_TORQUE_NEGATIVE"},
      {"triangle, no acceleration",
       &triangle,
       {false, 0, true, 1, false, 0, true, 0},
       0,
       "MSG_NO_ANGULAR_ACCELERATION"},
      {"triangle, no speed", &triangle, {true, 1, false, 0, true, 0, false, 0}, 0, "MSG_NO_VELOCITY"},
      {"one-third, angle 0 whatever the flags",
       &onethird,
       {false, 3, false, 0, true, 1, true, 1},
       0,
       "MSG_NO_ANGLE"},
      {"one-third, a negative torque first",
       &onethird,
       {true, 0, true, 0, false, 0, false, 0},
       -1,
       "MSG_FEED_TORQUE_NEGATIVE"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    SetRotativeMove(*c.assistent, c.move, c.torque);
    std::vector<std::unique_ptr<AMotionPhase>> phases;
    double startSpeed = 0;
    // Blanked before each call, otherwise a message left by an earlier row or call could satisfy
    // the comparison.
    SetPageErrorMessage(1, "");
    // The last argument asks for the message. A refusal must also leave the phase list empty.
    EXPECT_FALSE(c.assistent->CreatePhases(phases, 0, startSpeed, true));
    EXPECT_TRUE(phases.empty());
    EXPECT_EQ(PageError(), c.message);
    SetPageErrorMessage(1, "");
    // The same bad move is refused again with messages turned off, and the line blanked just
    // before must stay empty.
    EXPECT_FALSE(c.assistent->Validate(0, false));
    EXPECT_EQ(PageError(), "");
  }
}

TEST_F(CRotativeAssistentsTest, AnImpossibleTrapezeTellsTheRange) {
  // From rest, 3 rad in 3 s at 1 rad/s²: no trapeze; the least angular acceleration is the
  // triangle's, 2 rad/s reached after 1.5 s: 4/3 rad/s².
  CRotativeTrapezeAssistent trapeze;
  // At 1 rad/s² the most that fits into 3 s from rest to rest is 1.5 s up to 1.5 rad/s and 1.5 s
  // down, which is 2.25 rad and short of the 3 asked for.
  SetRotativeMove(trapeze, {true, 3, true, 3, false, 0, true, 1});
  EXPECT_FALSE(trapeze.Validate(0, true));
  EXPECT_EQ(PageError(), "Angle " + ShownRotative(3, "70") + " in " + ShownRotative(3, "16") +
                             " needs at least " + ShownRotative(4.0 / 3, "85") + ".");
  // The time missing: 2 rad/s at 1 rad/s² from 1 rad/s ramps over 3 rad, so 5 rad is too short,
  // 6 rad the least. The translation is no pattern of texts: it is shown with the values after it.
  SetRotativeMove(trapeze, {false, 0, true, 5, true, 2, true, 1});
  EXPECT_FALSE(trapeze.Validate(1, true));
  // The appended values are the start speed, the top speed, the acceleration and the least angle,
  // in that order.
  EXPECT_EQ(PageError(), "From %d to %s at %s: at least %n: " + ShownRotative(1, "63") + "; " +
                             ShownRotative(2, "63") + "; " + ShownRotative(1, "85") + "; " +
                             ShownRotative(6, "70"));
}

TEST_F(CRotativeAssistentsTest, AFeasibleTrapezeFromStandstillAddsUpAndBrakesToRest) {
  // 4 rad in 3 s at 2 rad/s: ramps of 1 s over 1 rad each at 2 rad/s², 2 rad at the top speed.
  CRotativeTrapezeAssistent trapeze;
  // With equal ramps of length t the angle is 2 · (3 − t) = 4, so t is 1 s and the open
  // acceleration comes out as 2 / 1 = 2 rad/s².
  SetRotativeMove(trapeze, {true, 3, true, 4, true, 2, false, 0}, 1.5);
  std::vector<std::unique_ptr<AMotionPhase>> phases;
  double startSpeed = 0;
  ASSERT_TRUE(trapeze.CreatePhases(phases, 0, startSpeed, true));
  ExpectRotativePhases(phases,
                       {{"ACCELERATE", 1, 1, 2, 2}, {"CONSTANT", 1, 2, 0, 2}, {"BRAKE", 1, 1, -2, 0}});
  // The torque is no part of the motion sums, so it is checked separately, on the last phase, to
  // show that it is carried along.
  EXPECT_EQ(phases[2]->GetData().GetDouble("ID_TORQUE", "37"), 1.5);

  // The phases' own completion keeps the sums, the rest at the end and the braking sign.
  CQNTechvalue speed("63", 0);
  double time = 0, angle = 0;
  for (auto& phase : phases) {
    ASSERT_TRUE(phase->Calculate(&speed));
    speed = phase->GetEndSpeed();
    time += phase->GetTime()->GetValue("16");
    angle += phase->GetData().GetDouble("ID_ANGLE", "70");
  }
  EXPECT_NEAR(time, 3, 1e-12);
  EXPECT_NEAR(angle, 4, 1e-12);
  EXPECT_NEAR(speed.GetValue("63"), 0, 1e-12);
  EXPECT_EQ(phases[2]->GetPhaseType(), "BRAKE");
  // Calculate must not turn the deceleration into a positive amount.
  EXPECT_LT(phases[2]->GetAcceleration().GetValue("85"), 0);
}

TEST_F(CRotativeAssistentsTest, TheOneThirdTrapezeAndTheTriangleSplitTheMove) {
  CRotativeOnethirdTrapezeAssistent onethird;
  // Time and angle are enough here. Each third lasts 1 s, and the angle equals the top speed times
  // 2 s, so the speed is 4 / 2 = 2 rad/s, giving the same phases as the trapeze above.
  SetRotativeMove(onethird, {true, 3, true, 4, false, 0, false, 0});
  std::vector<std::unique_ptr<AMotionPhase>> phases;
  double startSpeed = 0;
  ASSERT_TRUE(onethird.CreatePhases(phases, 0, startSpeed, true));
  ExpectRotativePhases(phases,
                       {{"ACCELERATE", 1, 1, 2, 2}, {"CONSTANT", 1, 2, 0, 2}, {"BRAKE", 1, 1, -2, 0}});

  CRotativeTriangleAssistent triangle;
  // Two halves of 1 s each: the mean speed is 2 / 2 = 1 rad/s, so the peak is twice that, 2 rad/s,
  // reached at 2 rad/s².
  SetRotativeMove(triangle, {true, 2, true, 2, false, 0, false, 0});
  std::vector<std::unique_ptr<AMotionPhase>> halves;
  ASSERT_TRUE(triangle.CreatePhases(halves, 0, startSpeed, true));
  ExpectRotativePhases(halves, {{"ACCELERATE", 1, 1, 2, 2}, {"BRAKE", 1, 1, -2, 0}});
}

TEST_F(CRotativeAssistentsTest, TheTabsRoundTripThroughThePage) {
  CRotativeTrapezeAssistent written;
  SetRotativeMove(written, {true, 3, true, 4, true, 2, false, 0}, 1.5);
  written.SetDirectionUp(false);
  written.SetName("turn");
  written.WriteToDialog("SN0");
  const CLunexString base = "SN0.DLGDATA.DLGVARS.IDD_MOTION_PROFILE_ROTATIVE.";
  EXPECT_EQ(Text(base + "ANGLE_TRAPEZE"), "4");
  // A value that is not given is still written, as 0, and only its flag marks it as open.
  EXPECT_EQ(Text(base + "ANGULAR_ACCELERATION_TRAPEZE"), "0");
  EXPECT_EQ(Text(base + "ANGULAR_ACCELERATION_TRAPEZE_CHECKED"), "false");
  EXPECT_EQ(Text(base + "DIRECTION_TRAPEZE"), "DOWN");
  EXPECT_EQ(Text(base + "TORQUE_TRAPEZE"), "1.5");

  // A fresh assistant, so nothing it holds can be left over from the one that wrote the page.
  CRotativeTrapezeAssistent read;
  read.ReadFromDialog("SN0");
  EXPECT_EQ(read.GetName(), "turn");
  EXPECT_FALSE(read.GetData().GetFlag("ID_DIRECTION_UP"));
  EXPECT_EQ(read.GetData().GetDouble("ID_ANGLE", "70"), 4);
  EXPECT_EQ(read.GetData().GetDouble("ID_TORQUE", "37"), 1.5);
  // Time, angle and speed count as given; the acceleration's flag must come back off.
  EXPECT_EQ(read.CountGivenValues(), 3);
  EXPECT_FALSE(read.GetData().GetFlag("ID_ANGULAR_ACCELERATION_CHECKED"));
}

TEST_F(CRotativeAssistentsTest, TheCAMImportBuildsKeepsAndHandsOnItsDetailedProfile) {
  CRotativeCAMImportAssistent assistent;
  assistent.GetCAMData() = MakeEvenRotativeTable();
  assistent.SetName("cam");
  std::vector<std::unique_ptr<AMotionPhase>> phases;
  // Differs from the table's 2 rad/s, so the check after the build shows that the caller's
  // variable was overwritten.
  double startSpeed = 0.5;
  // Without an angle: nothing, and no message unless asked for.
  assistent.GetData().SetDouble("ID_TIME", 1.024, "16");
  EXPECT_FALSE(assistent.CreatePhases(phases, 0, startSpeed, false));
  EXPECT_TRUE(phases.empty());
  EXPECT_EQ(PageError(), "");

  // 2.048 rad in 1.024 s; the start speed becomes the table's.
  assistent.GetData().SetDouble("ID_ANGLE", 2.048, "70");
  ASSERT_TRUE(assistent.CreatePhases(phases, 0, startSpeed, true));
  // The 1024 table lines are condensed to 64 phases here, 16 lines to a phase on average; the full
  // resolution stays in the detailed profile.
  EXPECT_EQ(phases.size(), 64u);
  EXPECT_EQ(startSpeed, 2);
  for (const auto& phase : phases) {
    ASSERT_NE(dynamic_cast<const CRotativeMotionPhase*>(phase.get()), nullptr);
    EXPECT_EQ(phase->GetMotionLaw(), kLawCAMImport);
  }
  // The motor search's list is emptied and filled with copies of the detailed profile.
  std::vector<std::unique_ptr<AMotionPhase>> full;
  // A phase put in beforehand shows the emptying: were the list only appended to, it would hold
  // 1025 entries.
  full.push_back(std::make_unique<CRotativeMotionPhase>());
  assistent.CreateFullPhases(full);
  ASSERT_EQ(full.size(), 1024u);
  // Different addresses prove a copy. The list owns its phases through unique_ptr, so sharing them
  // with the profile would give them two owners.
  EXPECT_NE(full.front().get(), assistent.GetDetailedProfile().GetPhase(0));
  // The even table gives every line the same share: 2.048 / 1024 = 0.002 rad.
  EXPECT_NEAR(full.back()->GetData().GetDouble("ID_ANGLE", "70"), 0.002, 1e-12);

  // Saved and loaded, table and detailed profile come back.
  ASSERT_TRUE(assistent.Save("SN0.CAM"));
  EXPECT_TRUE(CQNSStore::Exists("SN0.CAM.CAM_DATA"));
  EXPECT_TRUE(CQNSStore::Exists("SN0.CAM.BIG_PROFILE"));
  CRotativeCAMImportAssistent loaded;
  ASSERT_TRUE(loaded.Load("SN0.CAM"));
  // Positions are compared exactly, without a tolerance, so the store must bring back each number
  // unchanged.
  EXPECT_EQ(loaded.GetCAMData().slavePositions, assistent.GetCAMData().slavePositions);
  ASSERT_EQ(loaded.GetDetailedProfile().GetPhaseCount(), 1024);
  EXPECT_EQ(loaded.GetDetailedProfile().GetPhase(0)->GetKind(), 2);

  // A table that cannot be built keeps the detailed profile (the builder has no text for an
  // empty table, so the page's line stays empty).
  assistent.GetCAMData().Clear();
  std::vector<std::unique_ptr<AMotionPhase>> none;
  EXPECT_FALSE(assistent.CreatePhases(none, 0, startSpeed, false));
  EXPECT_TRUE(none.empty());
  EXPECT_EQ(PageError(), "");
  // The count from the earlier successful build shows that a failed one does not clear or replace
  // the profile.
  EXPECT_EQ(assistent.GetDetailedProfile().GetPhaseCount(), 1024);
}

TEST_F(CRotativeAssistentsTest, TheProfileCreatesTheRotativeAssistents) {
  for (const char* id :
       {"ROTATIVE_TRAPEZE", "ROTATIVE_ONETHIRD_TRAPEZE", "ROTATIVE_TRIANGLE", "ROTATIVE_CAM_IMPORT"}) {
    SCOPED_TRACE(id);
    // The caller takes ownership of the created object. The cast proves it is a rotative
    // assistant, and the id check proves that it reports the same id it was created from.
    std::unique_ptr<AMotionProfileAssistent> assistent(CMotionProfile::CreateAssistent(id));
    ASSERT_NE(dynamic_cast<ARotativeMotionProfileAssistent*>(assistent.get()), nullptr);
    EXPECT_EQ(assistent->GetId(), id);
  }
}
