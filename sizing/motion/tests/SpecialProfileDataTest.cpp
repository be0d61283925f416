// SpecialProfileDataTest.cpp - the flying cut-off's kinematics, phases and time check, and the
// roll feed's input check and stroke formulas.
#include "motion/special/ABaseSpecialProfileData.h"

#include <gtest/gtest.h>

#include <cfloat>
#include <map>

#include "catalogue/objects/CQNTechvalue.h"
#include "catalogue/store/CQNSStore.h"
#include "foundation/app/CRuntimeContext.h"
#include "mechanics/framework/PageUtilities.h"
#include "motion/laws/MotionLaws.h"
#include "motion/phase/StandInPhaseKinds.h"
#include "motion/profile/CMotionProfile.h"
#include "motion/special/ARollFeedBaseData.h"
#include "motion/tests/MotionTestSupport.h"

namespace {

// Fills in the pure virtual methods with stubs so that the base can be created. The tests work on
// the base's static formulas and on its Load and Save, none of which are replaced here.
class CTestFlyingCutoffData : public ABaseFlyingCutoffData {
public:
  bool Validate(CLunexString&) override { return true; }
  void ReadFromDialog(const CLunexString&) override {}
  void WriteToDialog(const CLunexString&) override {}
  void SetDefaults() override {}
  bool CreateMotionProfile(CMotionProfile&, CLunexString&) override { return false; }
};

// Leaves Validate, SetDefaults and the visibility output to the base, as these are what the tests
// examine. The node name ROLL places the page keys under SN0.ROLL.
class CTestRollFeedData : public ARollFeedBaseData {
public:
  bool CreateMotionProfile(CMotionProfile&, CLunexString&) override { return false; }
  CLunexString GetDialogNode() override { return "ROLL"; }
  // Changes the number of a value in place; the name has to be one for which the data yields a
  // value.
  void Set(const char* name, double value) { m_data.GetTechvalue(name)->SetValue(value); }
};

CQNTechvalue Time(double t) { return CQNTechvalue("16", t); }

double Value(const AMotionPhase& phase, const char* name) { return phase.GetData().GetDouble(name, ""); }

// Texts with two text conversions, and one whose format is refused.
CLunexString PlausibilityTestTranslate(const CLunexString& key) {
  // In a printf-style format %n writes through an argument and prints nothing, so the second text
  // must never be formatted and has to come out as it stands.
  static const std::map<CLunexString, CLunexString> texts = {
      {"ERROR_FLYING_CUTOFF_PLAUSIBILITY_TIME1", "cycle %s < %s"},
      {"ERROR_FLYING_CUTOFF_PLAUSIBILITY_TIME2", "cycle %s %n"},
  };
  const auto found = texts.find(key);
  // Any other key is returned unchanged, so it can be recognised in a message.
  return found != texts.end() ? found->second : key;
}

}  // namespace

TEST(FlyingCutoffTest, LinearKinematicsAtTheMasterVelocity) {
  CTestFlyingCutoffData data;
  EXPECT_FALSE(data.Load("SN0.NO_SUCH_NODE"));
  // The failed load leaves the object usable, with the linear law in force.
  EXPECT_EQ(ABaseFlyingCutoffData::GetMotionLaw(data), "LAW_LINEAR");
  const CQNTechvalue v("20", 1);
  const CQNTechvalue a("81", 2);
  CQNTechvalue s("3", 0);
  CQNTechvalue t("16", 0);
  // s and t are results, not inputs: t = v/a = 1/2 = 0.5 and s = v²/(2a) = 1/4 = 0.25.
  ABaseFlyingCutoffData::CalculateAccelerationPhase(a, data, s, t, v);
  EXPECT_DOUBLE_EQ(t.GetValue("16"), 0.5);
  EXPECT_DOUBLE_EQ(s.GetValue("3"), 0.25);
  ABaseFlyingCutoffData::CalculateBrakePhase(a, data, s, t, v);
  EXPECT_DOUBLE_EQ(t.GetValue("16"), 0.5);
  EXPECT_DOUBLE_EQ(s.GetValue("3"), 0.25);
  // The distance is speed times time, 2·0.3 = 0.6, and replaces the braking distance held in s.
  ABaseFlyingCutoffData::CalculateProcessingDistance(Time(0.3), s, CQNTechvalue("20", 2));
  EXPECT_DOUBLE_EQ(s.GetValue("3"), 0.6);
}

using FlyingCutoffPhaseTest = CMotionDatabaseTest;

TEST_F(FlyingCutoffPhaseTest, ForwardPhasesAndThePause) {
  CTestFlyingCutoffData data;
  // The constant phases run at the master velocity also under a shaped law.
  data.GetData().AddPlainValue("ID_MOTION_LAW", CVariant(kLawPolynom5));
  ABaseSpecialProfileData::PhaseList phases;
  // With v = 2 the two times 0.3 and 0.5 give the constant phases 0.6 m and 1.0 m. Under a shaped
  // law this holds only if the law's speed factor is not applied to them.
  ASSERT_TRUE(ABaseFlyingCutoffData::CreateForwardPhases(data, phases, CQNTechvalue("20", 2),
                                                         CQNTechvalue("81", 4), Time(0.3), Time(0.5)));
  ASSERT_EQ(phases.size(), 4u);
  // The ramps' times and distances depend on the law's factors and are therefore left out with −1;
  // their given acceleration and end speed are compared.
  const struct {
    const char* type;
    double time;      // -1: not checked
    double distance;  // -1: not checked
    double endSpeed;
    bool accelerationGiven, timeGiven;
  } expected[] = {
      {"ACCELERATE", -1, -1, 2, true, false},
      {"CONSTANT", 0.3, 0.6, 2, false, true},
      {"CONSTANT", 0.5, 1.0, 2, false, true},
      {"BRAKE", -1, -1, 0, true, false},
  };
  for (size_t i = 0; i < 4; ++i) {
    SCOPED_TRACE(i);
    const AMotionPhase& phase = *phases[i];
    EXPECT_EQ(phase.GetPhaseType(), expected[i].type);
    EXPECT_EQ(phase.GetMotionLaw(), kLawPolynom5);
    EXPECT_TRUE(phase.IsDirectionUp());
    if (expected[i].time >= 0) {
      EXPECT_DOUBLE_EQ(Value(phase, "ID_TIME"), expected[i].time);
    }
    if (expected[i].distance >= 0) {
      EXPECT_DOUBLE_EQ(Value(phase, "ID_DISTANCE"), expected[i].distance);
    }
    EXPECT_DOUBLE_EQ(phase.GetEndSpeed().GetValue("20"), expected[i].endSpeed);
    EXPECT_EQ(IsAccelerationChecked(phase.GetData()), expected[i].accelerationGiven);
    EXPECT_EQ(IsTimeChecked(phase.GetData()), expected[i].timeGiven);
    // Each phase has two given quantities. The end speed is one of them throughout, joined by the
    // acceleration for the ramps and by the time for the constant phases, so the distance is
    // always worked out.
    EXPECT_TRUE(IsSpeedChecked(phase.GetData()));
    EXPECT_FALSE(IsDistanceChecked(phase.GetData()));
  }
  EXPECT_DOUBLE_EQ(Value(*phases[0], "ID_ACCELERATION"), 4);
  // The caller passes the braking acceleration as a positive number; the phase stores it negated.
  EXPECT_DOUBLE_EQ(Value(*phases[3], "ID_ACCELERATION"), -4);
  // The negative acceleration must still give a positive time.
  EXPECT_GT(Value(*phases[3], "ID_TIME"), 0);
  // A list that is not empty on entry does not end with exactly four.
  EXPECT_FALSE(ABaseFlyingCutoffData::CreateForwardPhases(data, phases, CQNTechvalue("20", 2),
                                                          CQNTechvalue("81", 4), Time(0.3), Time(0.5)));

  // A pause of zero or less gives a null pointer and no empty WAIT phase, so callers have to
  // expect null.
  EXPECT_EQ(ABaseFlyingCutoffData::CreatePausePhase(data, Time(0)), nullptr);
  EXPECT_EQ(ABaseFlyingCutoffData::CreatePausePhase(data, Time(-1)), nullptr);
  std::unique_ptr<AMotionPhase> pause = ABaseFlyingCutoffData::CreatePausePhase(data, Time(0.2));
  ASSERT_NE(pause, nullptr);
  EXPECT_EQ(pause->GetPhaseType(), "WAIT");
  EXPECT_DOUBLE_EQ(Value(*pause, "ID_TIME"), 0.2);
  // A pause is described by its time and distance; an end speed is not given.
  EXPECT_TRUE(IsDistanceChecked(pause->GetData()));
  EXPECT_TRUE(IsTimeChecked(pause->GetData()));
  EXPECT_FALSE(IsSpeedChecked(pause->GetData()));

  CMotionProfile profile;
  ABaseSpecialProfileData::PhaseList none;
  // With no forward phase, no return phase and no pause there is nothing to add, and the call
  // reports failure.
  EXPECT_FALSE(ABaseFlyingCutoffData::AddPhasesToProfile(none, profile, none, nullptr));
  // Keeps the ACCELERATE and the first CONSTANT phase, whatever the refused second call did to the
  // end of the list.
  phases.resize(2);
  ABaseSpecialProfileData::PhaseList back;
  // The downward direction marks this as the return phase, so its place in the profile can be
  // recognised.
  back.push_back(MakeLinearTestPhase("CONSTANT", false, 1, 1, 1));
  // The arguments name the profile between the two lists, but the phases are added as forward,
  // return, pause: the two forward phases at 0 and 1, the return at 2 and the WAIT at 3.
  ASSERT_TRUE(ABaseFlyingCutoffData::AddPhasesToProfile(phases, profile, back, std::move(pause)));
  // Asserted, because the lines below reach into the profile by index.
  ASSERT_EQ(profile.GetPhaseCount(), 4);
  EXPECT_EQ(profile.GetPhase(0)->GetPhaseType(), "ACCELERATE");
  EXPECT_FALSE(profile.GetPhase(2)->IsDirectionUp());
  EXPECT_EQ(profile.GetPhase(3)->GetPhaseType(), "WAIT");
  EXPECT_EQ(profile.GetAssistentIndex(3), -1);
}

TEST(FlyingCutoffTest, TimePlausibility) {
  const struct {
    const char* label;
    double cycle, acceleration, synchronisation, processing, brake, pause;
    const char* message;  // null: passes
  } cases[] = {
      {"pause, processing and synchronisation fill the cycle", 1.0, 0.1, 0.25, 0.25, 0.1, 0.5,
       "ERROR_FLYING_CUTOFF_PLAUSIBILITY_TIME1"},
      {"with the ramps the cycle is full", 1.0, 0.2, 0.25, 0.25, 0.2, 0.1,
       "ERROR_FLYING_CUTOFF_PLAUSIBILITY_TIME2"},
      {"fits", 1.0, 0.1, 0.25, 0.25, 0.1, 0.2, nullptr},
      {"a sum out of range", 1.0, 0.1, 0.25, DBL_MAX, 0.1, DBL_MAX, "ERROR_FLYING_CUTOFF_PLAUSIBILITY_TIME1"},
  };
  for (const auto& row : cases) {
    SCOPED_TRACE(row.label);
    // The preset text shows that a passing check does not write to the message.
    CLunexString message = "untouched";
    const bool plausible = ABaseFlyingCutoffData::CheckTimePlausibility(
        Time(row.cycle), message, Time(row.acceleration), Time(row.synchronisation), Time(row.processing),
        Time(row.brake), Time(row.pause));
    EXPECT_EQ(plausible, row.message == nullptr);
    EXPECT_EQ(message, row.message != nullptr ? row.message : "untouched");
  }
}

TEST(FlyingCutoffTest, PlausibilityMessagesShowTheCycleTimeOnlyThroughASafeFormat) {
  // The translator belongs to the one shared runtime context, so it is taken out again at the end;
  // the other plausibility test expects the bare keys as messages.
  CRuntimeContext::Instance().SetTranslator(&PlausibilityTestTranslate);
  const CQNTechvalue cycle = Time(1);
  // The expected text is built with the page's own number formatting, so the test does not depend
  // on how a 1 is written.
  const CLunexString shown = FormatNumber(&cycle);
  CLunexString message;
  // Synchronisation and processing add up to the cycle, 0.5 + 0.5 = 1, which triggers the first
  // message. Sum and cycle are both 1, so both places show the same text.
  EXPECT_FALSE(ABaseFlyingCutoffData::CheckTimePlausibility(cycle, message, Time(0), Time(0.5), Time(0.5),
                                                            Time(0), Time(0)));
  EXPECT_EQ(message, "cycle " + shown + " < " + shown);
  // The first check passes with 0.2 + 0.2 = 0.4; the ramps raise the sum to 1.4 and trigger the
  // second message. Its format is refused as a whole, so even the %s stays unfilled.
  EXPECT_FALSE(ABaseFlyingCutoffData::CheckTimePlausibility(cycle, message, Time(0.5), Time(0.2), Time(0.2),
                                                            Time(0.5), Time(0)));
  EXPECT_EQ(message, "cycle %s %n");
  CRuntimeContext::Instance().SetTranslator(nullptr);
}

TEST(FlyingCutoffTest, LoadingGivesAnEmptyLawTheLinearOne) {
  CTestFlyingCutoffData saved;
  // Removing the value makes the saved node one without a law.
  saved.GetData().RemoveValue("ID_MOTION_LAW");
  ASSERT_TRUE(saved.Save("SN0.CUTOFF_TEST"));
  CTestFlyingCutoffData loaded;
  // A different law is set beforehand so that the result must come from Load: it may neither keep
  // the old law nor leave it empty.
  loaded.GetData().AddPlainValue("ID_MOTION_LAW", CVariant(kLawPolynom5));
  EXPECT_TRUE(loaded.Load("SN0.CUTOFF_TEST"));
  EXPECT_EQ(ABaseFlyingCutoffData::GetMotionLaw(loaded), "LAW_LINEAR");

  // The counterpart: a law that is present in the node is loaded as it is and not replaced by the
  // linear one.
  saved.GetData().AddPlainValue("ID_MOTION_LAW", CVariant(kLawPolynom5));
  ASSERT_TRUE(saved.Save("SN0.CUTOFF_TEST"));
  EXPECT_TRUE(loaded.Load("SN0.CUTOFF_TEST"));
  EXPECT_EQ(ABaseFlyingCutoffData::GetMotionLaw(loaded), kLawPolynom5);
  EXPECT_EQ(loaded.GetVariant("ID_MOTION_LAW").ToString(-1), kLawPolynom5);
  // An unknown name gives a variant of the same type as a default-constructed one.
  EXPECT_EQ(loaded.GetVariant("ID_NOT_HELD").GetType(), CVariant().GetType());
  (void)CQNSStore::Remove("SN0.CUTOFF_TEST");
}

TEST(RollFeedTest, ValidationReportsTheFirstFailingCheck) {
  // The rows follow the order of the checks: maximal length, minimal length, their comparison, the
  // transient time, then the selected input. A transient of 0 is allowed, a negative one is not.
  // The feed time must be above the transient, so 0.05 against 0.05 fails.
  const struct {
    const char* label;
    double minLength, maxLength, transient, feedTime, feedAngle;
    bool angleSelected;
    const char* message;  // null: valid
  } cases[] = {
      {"new", 0, 0, 0.05, 0, 0, true, "ERROR_ROLL_FEED_POSITIVE_MAX_FEED_LENGTH"},
      {"no minimal length", 0, 0.2, 0.05, 0, 0, true, "ERROR_ROLL_FEED_POSITIVE_MIN_FEED_LENGTH"},
      {"equal lengths", 0.2, 0.2, 0.05, 0, 0, true, "ERROR_ROLL_FEED_MAX_FEED_LENGTH_BIGGER_MIN_FEED_LENGTH"},
      {"negative transient", 0.1, 0.2, -0.01, 0.1, 0, false, "ERROR_ROLL_FEED_POSITIVE_TRANSIENT_TIME"},
      {"feed time without transient", 0.1, 0.2, 0, 0.1, 0, false, nullptr},
      {"no feed time", 0.1, 0.2, 0.05, 0, 0, false, "ERROR_ROLL_FEED_POSITIVE_PRESSING_TIME"},
      {"feed time equal to transient", 0.1, 0.2, 0.05, 0.05, 0, false,
       "ERROR_ROLL_FEED_PRESSING_TIME_BIGGER_TRANSIENT_TIME"},
      {"angle selected, no feed time", 0.1, 0.2, 0.05, 0, 90, true, nullptr},
      {"angle selected, no angle", 0.1, 0.2, 0.05, 0.1, 0, true, "ERROR_ROLL_FEED_POSITIVE_FEED_ANGLE"},
  };
  for (const auto& row : cases) {
    SCOPED_TRACE(row.label);
    CTestRollFeedData data;
    // The row with both lengths 0 leaves the object untouched, so it tests the state after
    // construction and not values written by the test.
    if (row.minLength != 0 || row.maxLength != 0) {
      data.Set("ID_MIN_FEED_LENGTH", row.minLength);
      data.Set("ID_MAX_FEED_LENGTH", row.maxLength);
      data.Set("ID_TRANSIENT_TIME", row.transient);
      data.Set("ID_FEED_TIME", row.feedTime);
      data.Set("ID_FEED_ANGLE", row.feedAngle);
    }
    // The feed angle is the default selection, so just the feed time has to be chosen explicitly.
    // The input that is not selected is not checked: with the angle selected, a feed time of 0
    // passes.
    if (!row.angleSelected) data.GetData().AddPlainValue("ID_SELECTION_TA", CVariant("VALUE_FEED_TIME"));
    CLunexString message = "untouched";
    EXPECT_EQ(data.Validate(message), row.message == nullptr);
    EXPECT_EQ(message, row.message != nullptr ? row.message : "untouched");
  }
}

TEST(RollFeedTest, DefaultsAndThePageVisibility) {
  CTestRollFeedData data;
  EXPECT_DOUBLE_EQ(data.GetData().GetDouble("ID_TRANSIENT_TIME", "16"), 0.05);
  EXPECT_TRUE(data.IsFeedAngleSelected());
  // Both values are moved away from their defaults so that the reset further down has something to
  // undo.
  data.Set("ID_TRANSIENT_TIME", 3);
  data.Set("ID_MAX_FEED_LENGTH", 3);
  // The selection is compared with regard to case: the lower-case spelling does not count as the
  // angle, and the feed time input is shown.
  data.GetData().AddPlainValue("ID_SELECTION_TA", CVariant("value_feed_angle"));
  EXPECT_FALSE(data.IsFeedAngleSelected());
  data.WriteInputVisibility("SN0");
  CLunexString text;
  // The flags say what to hide, so the selected input is the one with false.
  ASSERT_TRUE(CQNSStore::GetString("SN0.ROLL.HIDE_FEED_ANGLE", text));
  EXPECT_EQ(text, "true");
  ASSERT_TRUE(CQNSStore::GetString("SN0.ROLL.HIDE_FEED_TIME", text));
  EXPECT_EQ(text, "false");
  data.SetDefaults();
  EXPECT_DOUBLE_EQ(data.GetData().GetDouble("ID_TRANSIENT_TIME", "16"), 0.05);
  EXPECT_DOUBLE_EQ(data.GetData().GetDouble("ID_MAX_FEED_LENGTH", ""), 0);
  EXPECT_TRUE(data.IsFeedAngleSelected());
  // The visibility is not updated by SetDefaults itself; it has to be written again to reach the
  // page.
  data.WriteInputVisibility("SN0");
  ASSERT_TRUE(CQNSStore::GetString("SN0.ROLL.HIDE_FEED_ANGLE", text));
  EXPECT_EQ(text, "false");
  (void)CQNSStore::Remove("SN0.ROLL");
}

TEST(RollFeedTest, LinearStrokeFormulas) {
  const CLunexString linear = kLawLinear;
  // Worked out by hand: 1/4 = 0.25; 4·0.5²/2 = 0.5; 2·√(1/4) = 1; 1/2 + 0.1 = 0.6. For the stroke
  // rate, 90° in 0.25 s makes a full turn in 1 s, or 60 per minute, and the three times also add
  // up to 1 s. The wait is 60/60 − 0.4 − 0.1 = 0.5. The last two rows have a divisor of 0 and must
  // give 0.
  const struct {
    const char* label;
    // The formulas run while the table is being initialised; the loop only compares their results.
    CQNTechvalue result;
    double expected;
  } cases[] = {
      {"acceleration time v 1, a 4",
       ARollFeedBaseData::CalculateAccelerationTime(CQNTechvalue("81", 4), CQNTechvalue("20", 1), linear),
       0.25},
      {"acceleration distance t 0.5, a 4",
       ARollFeedBaseData::CalculateAccelerationDistance(Time(0.5), CQNTechvalue("20", 2),
                                                        CQNTechvalue("81", 4), linear),
       0.5},
      {"triangle time s 1, a 4",
       ARollFeedBaseData::CalculateTriangleTime(CQNTechvalue("3", 1), CQNTechvalue("81", 4), linear), 1},
      {"trapeze time t_a 0.1, s 1, v 2",
       ARollFeedBaseData::CalculateTrapezeTime(Time(0.1), CQNTechvalue("3", 1), CQNTechvalue("20", 2),
                                               linear),
       0.6},
      {"stroke rate by angle 90, 0.25 s",
       ARollFeedBaseData::CalculateStrokeRate(CQNTechvalue("71", 90), Time(0.1), Time(0.15), true), 60},
      {"stroke rate of three times",
       ARollFeedBaseData::CalculateStrokeRate(Time(0.5), Time(0.25), Time(0.25), false), 60},
      {"wait time at 60", ARollFeedBaseData::CalculateWaitTime(CQNTechvalue("99", 60), Time(0.4), Time(0.1)),
       0.5},
      {"acceleration time without acceleration",
       ARollFeedBaseData::CalculateAccelerationTime(CQNTechvalue("81", 0), CQNTechvalue("20", 1), linear), 0},
      {"wait time without a stroke rate",
       ARollFeedBaseData::CalculateWaitTime(CQNTechvalue("99", 0), Time(0.4), Time(0.1)), 0},
  };
  for (const auto& row : cases) {
    SCOPED_TRACE(row.label);
    EXPECT_NEAR(row.result.GetValue(""), row.expected, 1e-12);
  }
}

using RollFeedShapedLawTest = CMotionDatabaseTest;

TEST_F(RollFeedShapedLawTest, AShapedLawWithTheLinearFactorsGivesTheLinearTimes) {
  // LAW_TEST_LINE has CV 2 and CA 4, for which the shaped forms are the linear ones.
  const CLunexString law = "LAW_TEST_LINE";
  // The inputs are those of the linear table, so 0.25, 1 and 0.6 must come out again although the
  // shaped branch calculates them.
  EXPECT_NEAR(ARollFeedBaseData::CalculateAccelerationTime(CQNTechvalue("81", 4), CQNTechvalue("20", 1), law)
                  .GetValue(""),
              0.25, 1e-12);
  EXPECT_NEAR(
      ARollFeedBaseData::CalculateTriangleTime(CQNTechvalue("3", 1), CQNTechvalue("81", 4), law).GetValue(""),
      1, 1e-12);
  // Each ramp covers 2·0.1/2 = 0.1 m, so 0.8 m remain at 2 m/s for 0.4 s; with the two ramps that
  // makes 0.6 s.
  EXPECT_NEAR(
      ARollFeedBaseData::CalculateTrapezeTime(Time(0.1), CQNTechvalue("3", 1), CQNTechvalue("20", 2), law)
          .GetValue(""),
      0.6, 1e-12);
  // CV 2 of LAW_POLYNOM_5: s_a = v·t_a/2, as for the linear law, whatever CA.
  EXPECT_NEAR(ARollFeedBaseData::CalculateTrapezeTime(Time(0.1), CQNTechvalue("3", 1), CQNTechvalue("20", 2),
                                                      kLawPolynom5)
                  .GetValue(""),
              0.6, 1e-12);
}

TEST(RollFeedTest, AWaitPhaseOnlyForAPositiveWaitTime) {
  ABaseSpecialProfileData::PhaseList phases;
  // A time of zero or less leaves the list unchanged, so callers can pass a calculated wait time
  // without testing it first.
  ARollFeedBaseData::AddWaitPhase(phases, Time(0), kLawLinear);
  ARollFeedBaseData::AddWaitPhase(phases, Time(-0.1), kLawLinear);
  EXPECT_TRUE(phases.empty());
  ARollFeedBaseData::AddWaitPhase(phases, Time(0.3), kLawPolynom5);
  ASSERT_EQ(phases.size(), 1u);
  EXPECT_EQ(phases[0]->GetPhaseType(), "WAIT");
  // The wait phase takes over the law it is given, although nothing moves during it.
  EXPECT_EQ(phases[0]->GetMotionLaw(), kLawPolynom5);
  EXPECT_DOUBLE_EQ(Value(*phases[0], "ID_TIME"), 0.3);
  // Described by distance and time, like the pause of the flying cut-off, and without a given
  // acceleration.
  EXPECT_TRUE(IsDistanceChecked(phases[0]->GetData()));
  EXPECT_FALSE(IsAccelerationChecked(phases[0]->GetData()));
}
