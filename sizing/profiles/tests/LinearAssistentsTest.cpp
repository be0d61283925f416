// LinearAssistentsTest.cpp - the trapeze, triangle and one-third trapeze assistants: their
// checks in order, the range message of an impossible trapeze and the phases of moves worked out
// by hand.
#include "profiles/assistants/CLinearTrapezeAssistent.h"

#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <vector>

#include "catalogue/store/CQNSStore.h"
#include "foundation/app/CRuntimeContext.h"
#include "mechanics/framework/PageUtilities.h"
#include "motion/laws/MotionLaws.h"
#include "motion/profile/MotionClassTable.h"
#include "profiles/assistants/CLinearOnethirdTrapezeAssistent.h"
#include "profiles/assistants/CLinearTriangleAssistent.h"
#include "profiles/phase/CLinearMotionPhase.h"
#include "profiles/tests/ProfilesTestSupport.h"

namespace {

// Store key where the page keeps its error text; PageError reads it, and SetPageErrorMessage(0,
// "") empties it between checks.
constexpr const char* kPageError = "SN0.DLGDATA.DLGVARS.IDD_MOTION_PROFILE.ERROR_MESSAGE";

// A move as the user would enter it: each value is paired with the flag that says whether it
// counts as given. Rows fill it by position, in the order time, distance, speed, acceleration.
struct GivenMove {
  bool timeGiven;
  double time;
  bool distanceGiven;
  double distance;
  bool speedGiven;
  double speed;
  bool accelerationGiven;
  double acceleration;
};

// Puts a whole move into an assistant. Values are written even where their flag is false, so a
// reused assistant keeps nothing of an earlier move.
template <typename Assistent>
void SetMove(Assistent& assistent, const GivenMove& move, double feedForce = 0) {
  // Sets the linear law each time, so a test that wants another law has to call SetMotionLaw after
  // SetMove.
  assistent.SetMotionLaw(kLawLinear);
  CMotionPhaseData& data = assistent.GetData();
  // The last argument is the unit key the value is given in. ExpectPhases reads back with the same
  // keys, so expected numbers need no conversion.
  data.SetDouble("ID_TIME", move.time, "16");
  data.SetDouble("ID_DISTANCE", move.distance, "3");
  data.SetDouble("ID_VELOCITY", move.speed, "20");
  data.SetDouble("ID_ACCELERATION", move.acceleration, "81");
  data.SetDouble("ID_FEED_FORCE", feedForce, "33");
  assistent.SetTimeChecked(move.timeGiven);
  assistent.SetDistanceChecked(move.distanceGiven);
  assistent.SetSpeedChecked(move.speedGiven);
  assistent.SetAccelerationChecked(move.accelerationGiven);
}

// What one phase should hold. The acceleration is signed, negative for a brake, and endSpeed is
// the speed at the end of that phase.
struct PhaseValues {
  const char* type;
  double time, distance, acceleration, endSpeed;
};

// Compares phases one by one, in order. A failed ASSERT leaves this helper but not the calling
// test, which goes on with its next statement.
void ExpectPhases(const std::vector<std::unique_ptr<AMotionPhase>>& phases,
                  const std::vector<PhaseValues>& expected) {
  // Has to stop here on a mismatch, because the loop indexes expected with the positions of
  // phases.
  ASSERT_EQ(phases.size(), expected.size());
  for (size_t i = 0; i < phases.size(); ++i) {
    SCOPED_TRACE(i);
    const auto* phase = dynamic_cast<const CLinearMotionPhase*>(phases[i].get());
    ASSERT_NE(phase, nullptr);
    EXPECT_EQ(phase->GetPhaseType(), expected[i].type);
    EXPECT_NEAR(phase->GetTime()->GetValue("16"), expected[i].time, 1e-12);
    EXPECT_NEAR(phase->GetDistance()->GetValue("3"), expected[i].distance, 1e-12);
    EXPECT_NEAR(phase->GetAcceleration().GetValue("81"), expected[i].acceleration, 1e-12);
    EXPECT_NEAR(phase->GetEndSpeed().GetValue("20"), expected[i].endSpeed, 1e-12);
  }
}

// Stands in for the text catalogue. Other keys come back unchanged, so tests can compare the page
// with a bare key such as "MSG_NO_TIME". The two patterns hold a backslash followed by n, and "%%"
// for one percent sign.
CLunexString RangeTestTranslate(const CLunexString& key) {
  static const std::map<CLunexString, CLunexString> texts = {
      {"MSG_AssistentRangeAcceleration", "Distance %s in %s needs at least %s."},
      {"MSG_AssistentRangeDistance", "From %s to %s at %s:\\nat least %s%%"},
  };
  const auto found = texts.find(key);
  return found != texts.end() ? found->second : key;
}

// Formats an expected number with FormatNumber, so the tests do not fix digits or separators
// themselves.
CLunexString Shown(double value, const char* unit) {
  const CQNTechvalue techvalue(unit, value);
  return FormatNumber(&techvalue);
}

}  // namespace

class CLinearAssistentsTest : public CProfilesTest {
protected:
  void SetUp() override {
    // The base goes first: it opens the database with the law factors and registers the profile
    // classes.
    CProfilesTest::SetUp();
    CRuntimeContext::Instance().SetTranslator(&RangeTestTranslate);
  }
  static CLunexString PageError() { return Text(kPageError); }
};

TEST_F(CLinearAssistentsTest, TrapezeChecksInOrder) {
  // Three of the four flags have to be set; four and two are both refused. The third row also has
  // four flags, yet reports the feed force, which shows that this check comes before the count.
  const struct {
    const char* name;
    GivenMove move;
    double feedForce;
    const char* message;
  } cases[] = {
      {"four given", {true, 3, true, 1, true, 1, true, 1}, 0, "MSG_AssistentTrapezeValuesChecked"},
      {"two given", {true, 3, true, 1, false, 0, false, 0}, 0, "MSG_AssistentTrapezeValuesChecked"},
      {"a negative feed force first", {true, 3, true, 1, true, 1, true, 1}, -1, "MSG_FEED_FORCE_NEGATIVE"},
      {"no distance", {true, 3, true, 0, false, 0, true, 1}, 0, "MSG_NO_DISTANCE"},
      {"no time", {true, -1, true, 1, false, 0, true, 1}, 0, "MSG_NO_TIME"},
      {"no acceleration", {true, 3, true, 1, false, 0, true, 0}, 0, "MSG_NO_ACCELERATION"},
      {"no velocity", {true, 3, true, 1, true, 0, false, 0}, 0, "MSG_NO_VELOCITY"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    CLinearTrapezeAssistent trapeze;
    SetMove(trapeze, c.move, c.feedForce);
    std::vector<std::unique_ptr<AMotionPhase>> phases;
    double startSpeed = 0;
    // Emptied so that the message of the row before cannot pass for this one.
    SetPageErrorMessage(0, "");
    EXPECT_FALSE(trapeze.CreatePhases(phases, 0, startSpeed, true));
    // A refused move appends no phase.
    EXPECT_TRUE(phases.empty());
    EXPECT_EQ(PageError(), c.message);
    // Refused the same way without a message.
    SetPageErrorMessage(0, "");
    EXPECT_FALSE(trapeze.Validate(0, false));
    EXPECT_EQ(PageError(), "");
  }
}

TEST_F(CLinearAssistentsTest, AnImpossibleTrapezeTellsTheRange) {
  // From rest, 3 m in 3 s at 1 m/s²: no trapeze (3/1 is not below 9/4). The least acceleration
  // is that of the triangle at twice the mean speed, 2 m/s reached after 1.5 s: 4/3 m/s².
  CLinearTrapezeAssistent trapeze;
  // The top speed would have to solve v² − 3v + 3 = 0, whose discriminant 9 − 12 is negative.
  SetMove(trapeze, {true, 3, true, 3, false, 0, true, 1});
  EXPECT_FALSE(trapeze.Validate(0, true));
  // The pattern takes distance, time and least acceleration in that order.
  EXPECT_EQ(PageError(), "Distance " + Shown(3, "3") + " in " + Shown(3, "16") + " needs at least " +
                             Shown(4.0 / 3, "81") + ".");

  // The time missing: 2 m/s at 1 m/s² from 1 m/s ramps over (1 + 2)·2/2 = 3 m, so 5 m is too
  // short; the least distance is 6 m. The pattern's "\n" becomes a line break.
  SetMove(trapeze, {false, 0, true, 5, true, 2, true, 1});
  // The first argument is the start speed, which the message shows as its "From" value. The "%%"
  // of the pattern arrives as a single "%".
  EXPECT_FALSE(trapeze.Validate(1, true));
  EXPECT_EQ(PageError(), "From " + Shown(1, "20") + " to " + Shown(2, "20") + " at " + Shown(1, "81") +
                             ":\nat least " + Shown(6, "3") + "%");
}

TEST_F(CLinearAssistentsTest, ALawWithoutUsableFactorsIsRefused) {
  // A law the database has no row for: its formulas answer 0, the check fails and the message
  // carries finite numbers only.
  CLinearTrapezeAssistent trapeze;
  SetMove(trapeze, {true, 3, true, 1, false, 0, true, 1});
  // Set after SetMove, which would put the linear law back. The same move succeeds with the linear
  // law in GeneratedPhasesOfWorkedMoves, so the refusal comes from the law alone.
  trapeze.SetMotionLaw("LAW_NOT_IN_THE_TABLE");
  std::vector<std::unique_ptr<AMotionPhase>> phases;
  double startSpeed = 0;
  EXPECT_FALSE(trapeze.CreatePhases(phases, 0, startSpeed, true));
  EXPECT_TRUE(phases.empty());
  EXPECT_EQ(PageError(), "Distance " + Shown(1, "3") + " in " + Shown(3, "16") + " needs at least " +
                             Shown(0, "81") + ".");
}

TEST_F(CLinearAssistentsTest, ARangePatternThatDoesNotFitIsShownPlainly) {
  // Replaces the fixture's translator with a pattern that has two places, while this message
  // brings four values.
  CRuntimeContext::Instance().SetTranslator([](const CLunexString& key) -> CLunexString {
    return key == "MSG_AssistentRangeDistance" ? "only %s and %s\\nhere" : key;
  });
  CLinearTrapezeAssistent trapeze;
  SetMove(trapeze, {false, 0, true, 5, true, 2, true, 1});
  EXPECT_FALSE(trapeze.Validate(1, true));
  // The pattern stays unfilled, though its line break is still converted, and the four values
  // follow after a colon, separated by semicolons. The move is the one from the range test, hence
  // again 1, 2, 1 and 6.
  EXPECT_EQ(PageError(), "only %s and %s\nhere: " + Shown(1, "20") + "; " + Shown(2, "20") + "; " +
                             Shown(1, "81") + "; " + Shown(6, "3"));
}

TEST_F(CLinearAssistentsTest, GeneratedPhasesOfWorkedMoves) {
  // One list serves the three blocks, so the later ones clear it before they create their phases.
  std::vector<std::unique_ptr<AMotionPhase>> phases;
  double startSpeed = 0;
  {
    SCOPED_TRACE("trapeze T 3, S 1, a 1");
    CLinearTrapezeAssistent trapeze;
    SetMove(trapeze, {true, 3, true, 1, false, 0, true, 1});
    ASSERT_TRUE(trapeze.CreatePhases(phases, 0, startSpeed, true));
    // Top speed 1.5 − √1.25, ramps of that many seconds and half its square in metres.
    const double v = 1.5 - std::sqrt(1.25);
    ExpectPhases(phases, {{"ACCELERATE", v, v * v / 2, 1, v},
                          {"CONSTANT", 3 - 2 * v, 1 - v * v, 0, v},
                          {"BRAKE", v, v * v / 2, -1, 0}});
    // The sums have to give back the entered 3 s and 1 m, whatever the split into phases. The
    // distance is read from the phase's data block here, not through GetDistance.
    double time = 0, distance = 0;
    for (const auto& phase : phases) {
      time += phase->GetTime()->GetValue("16");
      distance += phase->GetData().GetDouble("ID_DISTANCE", "3");
    }
    EXPECT_NEAR(time, 3, 1e-12);
    EXPECT_NEAR(distance, 1, 1e-12);
  }
  {
    SCOPED_TRACE("triangle S 2, T 2");
    phases.clear();
    CLinearTriangleAssistent triangle;
    SetMove(triangle, {true, 2, true, 2, false, 0, false, 0});
    ASSERT_TRUE(triangle.CreatePhases(phases, 0, startSpeed, true));
    // The peak is twice the mean speed of 1 m/s, reached in half of the 2 s: 2 m/s² and 1 m for
    // each ramp.
    ExpectPhases(phases, {{"ACCELERATE", 1, 1, 2, 2}, {"BRAKE", 1, 1, -2, 0}});
  }
  {
    SCOPED_TRACE("one-third trapeze T 3, S 4");
    phases.clear();
    CLinearOnethirdTrapezeAssistent onethird;
    // The acceleration is flagged as given with 0 and the move is still accepted; its value
    // follows from time and distance.
    SetMove(onethird, {true, 3, true, 4, false, 0, true, 0});
    ASSERT_TRUE(onethird.CreatePhases(phases, 0, startSpeed, true));
    // Three parts of 1 s: v·(0.5 + 1 + 0.5) = 4 m gives v = 2 m/s, and so 2 m/s² on the ramps.
    ExpectPhases(phases, {{"ACCELERATE", 1, 1, 2, 2}, {"CONSTANT", 1, 2, 0, 2}, {"BRAKE", 1, 1, -2, 0}});
  }
}

TEST_F(CLinearAssistentsTest, TriangleAndOnethirdChecks) {
  // Both assistants get the same rows. A null onethirdMessage means that the one-third trapeze
  // accepts the move: it does not mind the third flag. The row "no distance" also has a negative
  // feed force, which shows the different order: the triangle checks the force first, the
  // one-third trapeze the distance.
  const struct {
    const char* name;
    GivenMove move;
    double feedForce;
    const char* triangleMessage;
    const char* onethirdMessage;
  } cases[] = {
      {"three given",
       {true, 2, true, 2, true, 1, false, 0},
       0,
       "MSG_AssistentTriangleValuesChecked",
       nullptr},
      {"a negative feed force",
       {true, 2, true, 2, false, 0, false, 0},
       -3,
       "MSG_FEED_FORCE_NEGATIVE",
       "MSG_FEED_FORCE_NEGATIVE"},
      {"no distance",
       {true, 2, true, 0, false, 0, false, 0},
       -3,
       "MSG_FEED_FORCE_NEGATIVE",
       "MSG_NO_DISTANCE"},
      {"no time", {true, 0, true, 2, false, 0, false, 0}, 0, "MSG_NO_TIME", "MSG_NO_TIME"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    CLinearTriangleAssistent triangle;
    SetMove(triangle, c.move, c.feedForce);
    EXPECT_FALSE(triangle.Validate(0, true));
    EXPECT_EQ(PageError(), c.triangleMessage);
    CLinearOnethirdTrapezeAssistent onethird;
    SetMove(onethird, c.move, c.feedForce);
    // The triangle has just left its message, and an accepted move must be seen to leave none.
    SetPageErrorMessage(0, "");
    EXPECT_EQ(onethird.Validate(0, true), c.onethirdMessage == nullptr);
    EXPECT_EQ(PageError(), c.onethirdMessage != nullptr ? c.onethirdMessage : "");
  }
}

TEST_F(CLinearAssistentsTest, ThePageKeepsValuesAndFlags) {
  CLinearTriangleAssistent written;
  // The distance of 7 is not flagged as given, so the page gets "0" and the 7 is lost on the way
  // back.
  SetMove(written, {true, 2, false, 7, true, 4, false, 0}, 12);
  written.SetDirectionUp(false);
  written.SetName("move");
  written.WriteToDialog("SN0");
  const CLunexString base = "SN0.DLGDATA.DLGVARS.IDD_MOTION_PROFILE.";
  EXPECT_EQ(Text(base + "TIME_TRIANGLE"), "2");
  EXPECT_EQ(Text(base + "TIME_TRIANGLE_CHECKED"), "true");
  EXPECT_EQ(Text(base + "DISTANCE_TRIANGLE"), "0");
  EXPECT_EQ(Text(base + "DISTANCE_TRIANGLE_CHECKED"), "false");
  EXPECT_EQ(Text(base + "DIRECTION_TRIANGLE"), "DOWN");

  // A fresh object, so what it holds after reading can come only from the page or its own
  // defaults.
  CLinearTriangleAssistent read;
  read.ReadFromDialog("SN0");
  EXPECT_EQ(read.GetName(), "move");
  EXPECT_EQ(read.GetMotionLaw(), kLawLinear);
  EXPECT_FALSE(read.GetData().GetFlag("ID_DIRECTION_UP"));
  EXPECT_TRUE(read.GetData().GetFlag("ID_TIME_CHECKED"));
  EXPECT_FALSE(read.GetData().GetFlag("ID_DISTANCE_CHECKED"));
  EXPECT_TRUE(read.GetData().GetFlag("ID_SPEED_CHECKED"));
  EXPECT_FALSE(read.GetData().GetFlag("ID_ACCELERATION_CHECKED"));
  EXPECT_EQ(read.GetData().GetDouble("ID_VELOCITY", "20"), 4);
  EXPECT_EQ(read.GetData().GetDouble("ID_FEED_FORCE", "33"), 12);
  // A value not given is read as the page shows it.
  EXPECT_EQ(read.GetData().GetDouble("ID_DISTANCE", "3"), 0);
}

TEST_F(CLinearAssistentsTest, TheClassTableCreatesTheAssistents) {
  for (const char* id : {"LINEAR_TRAPEZE", "LINEAR_TRIANGLE", "LINEAR_ONETHIRD_TRAPEZE"}) {
    // The table hands out a raw pointer that the caller owns, hence the unique_ptr.
    std::unique_ptr<AMotionProfileAssistent> assistent(CreateMotionProfileAssistentOfId(id));
    ASSERT_NE(assistent, nullptr) << id;
    EXPECT_EQ(assistent->GetId(), id);
  }
  std::unique_ptr<AMotionProfileAssistent> triangle(CreateMotionProfileAssistentOfId("LINEAR_TRIANGLE"));
  // The id is just text; the cast proves which class stands behind it.
  EXPECT_NE(dynamic_cast<CLinearTriangleAssistent*>(triangle.get()), nullptr);
}
