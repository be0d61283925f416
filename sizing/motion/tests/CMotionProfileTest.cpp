// CMotionProfileTest.cpp - the profile's store form, its phase list and assistant groups, the
// refused direction change and the curves of whole profiles.
#include "motion/profile/CMotionProfile.h"

#include <gtest/gtest.h>

#include "catalogue/objects/CVariant.h"
#include "catalogue/store/CQNSStore.h"
#include "foundation/app/CRuntimeContext.h"
#include "foundation/tests/support/LogCapture.h"
#include "foundation/text/StoreKeys.h"
#include "mechanics/tests/MechanicsTestSupport.h"
#include "motion/assistants/CStandInLinearTrapezeAssistent.h"
#include "motion/laws/MotionLaws.h"
#include "motion/phase/StandInPhaseKinds.h"
#include "motion/tests/MotionTestSupport.h"

namespace {

// A trapeze over distance in time, moving up.
std::unique_ptr<CStandInLinearTrapezeAssistent> MakeTrapeze(double distance, double time) {
  // The distance carries unit "3" and the time unit "16". A trapeze of 2 over 2 becomes two phases
  // of 1 s each with 2 m/s between them, the numbers that many expectations below are worked from.
  auto trapeze = std::make_unique<CStandInLinearTrapezeAssistent>();
  trapeze->SetMotionLaw(kLawLinear);
  const CQNTechvalue s("3", distance);
  const CQNTechvalue t("16", time);
  SetNamedTechvalue(trapeze->GetData(), "ID_DISTANCE", &s);
  SetNamedTechvalue(trapeze->GetData(), "ID_TIME", &t);
  return trapeze;
}

// A CAM table of one coarse phase on the page and three at full resolution.
class CTestCAMAssistent : public ALinearMotionProfileAssistent {
public:
  CLunexString GetId() const override { return "LINEAR_CAM_IMPORT"; }
  AMotionProfileAssistent* Clone() const override { return new CTestCAMAssistent(*this); }
  void ReadFromDialog(const CLunexString&) override {}
  void WriteToDialog(const CLunexString&) const override {}
  // The coarse phase takes 3 s for 3 m and each full one 1 s for 1 m, so both forms cover the same
  // time and way. Expanding the group changes the phase count but not the total time.
  bool CreatePhases(std::vector<std::unique_ptr<AMotionPhase>>& phases, double, double&, bool) override {
    phases.push_back(MakeLinearTestPhase("OTHER_MOTION", true, 3, 3, 0));
    return true;
  }
  void CreateFullPhases(std::vector<std::unique_ptr<AMotionPhase>>& phases) const override {
    for (int i = 0; i < 3; ++i) phases.push_back(MakeLinearTestPhase("OTHER_MOTION", true, 1, 1, 0));
  }
  bool Validate(double, bool) override { return true; }
};

// An assistant that answers success without creating a phase.
class CEmptyGroupAssistent : public CTestCAMAssistent {
public:
  // The id is one that the profile knows how to create, so only the missing phases can be the
  // reason for not keeping the group.
  CLunexString GetId() const override { return "LINEAR_TRAPEZE"; }
  AMotionProfileAssistent* Clone() const override { return new CEmptyGroupAssistent(*this); }
  bool CreatePhases(std::vector<std::unique_ptr<AMotionPhase>>&, double, double&, bool) override {
    return true;
  }
};

CLunexString TranslateProfileMessage(const CLunexString& key) {
  return key == "MSG_NO_DIRECTION_CHANGE" ? CLunexString("The axis cannot reverse while moving.") : key;
}

}  // namespace

using CMotionProfileTest = CMechanicsUnitTablesTest;

TEST_F(CMotionProfileTest, SaveAndLoadRestorePhasesGroupsAndStartSpeed) {
  CMotionProfile profile;
  profile.InsertPhase(MakeLinearTestPhase("WAIT", true, 0.5, 0, 0), -1);
  // An append answers the index of the last new phase: the halves land at 1 and 2 behind the wait,
  // so 2. An insert before a phase answers the index after the group instead.
  EXPECT_EQ(profile.AddAssistent(MakeTrapeze(2, 2), -1), 2);
  profile.SetStartSpeed(CQNTechvalue("64", 30));
  ASSERT_TRUE(profile.Save("SN0.PROFILE"));
  EXPECT_EQ(Text("SN0.PROFILE.MOTION_PHASE[1].ID"), "LINEAR_MOTION_PHASE");
  EXPECT_EQ(Text("SN0.PROFILE.MOTION_PHASE_ASSISTENT[0].ID"), "LINEAR_TRAPEZE");

  CMotionProfile loaded;
  ASSERT_TRUE(loaded.Load("SN0.PROFILE"));
  ASSERT_EQ(loaded.GetPhaseCount(), 3);
  // Phases outside a group carry -1. The first assistant gets index 1, although it stands at
  // position 0 of the stored list.
  const int expectedIndexes[] = {-1, 1, 1};
  const char* expectedTypes[] = {"WAIT", "ACCELERATE", "BRAKE"};
  for (int i = 0; i < 3; ++i) {
    EXPECT_EQ(loaded.GetAssistentIndex(i), expectedIndexes[i]) << i;
    ASSERT_NE(loaded.GetPhase(i), nullptr);
    EXPECT_EQ(loaded.GetPhase(i)->GetPhaseType(), expectedTypes[i]);
  }
  // The trapeze's halves from standstill: 1 m in 1 s up to 2 m/s and back to 0.
  EXPECT_DOUBLE_EQ(loaded.GetPhase(1)->GetEndSpeed().GetValue("20"), 2);
  EXPECT_DOUBLE_EQ(loaded.GetPhase(2)->GetAcceleration().GetValue("81"), -2);
  ASSERT_NE(loaded.GetAssistentOfPhase(2), nullptr);
  EXPECT_EQ(loaded.GetAssistentOfPhase(2)->GetId(), "LINEAR_TRAPEZE");
  EXPECT_EQ(loaded.GetPhaseGroupKind(1), "TRAPEZE");
  EXPECT_EQ(loaded.GetPhaseGroupKind(0), "SINGLE_PHASE");
  ASSERT_TRUE(loaded.HasStartSpeed());
  // The speed was set as 30 in unit "64" and must come back in that unit, not converted to the
  // "20" used for the phases.
  EXPECT_EQ(loaded.GetStartSpeed().GetUnit(), "64");
  EXPECT_DOUBLE_EQ(loaded.GetStartSpeed().GetValue("64"), 30);
  EXPECT_EQ(loaded.NextFreeAssistentIndex(), 2);

  // A profile with an entry that holds no phase could not be loaded again: its save fails.
  CMotionProfile withEmptyEntry = loaded;
  withEmptyEntry.InsertPhase(nullptr, 0);
  EXPECT_FALSE(withEmptyEntry.Save("SN0.OTHER_PROFILE"));

  // The profile still holds the start speed of the first load. Loading again without the key must
  // clear it, so a load replaces the old state instead of adding to it.
  ASSERT_TRUE(CQNSStore::Remove("SN0.PROFILE.MOTION_PROFILE_START_SPEED"));
  ASSERT_TRUE(loaded.Load("SN0.PROFILE"));
  EXPECT_FALSE(loaded.HasStartSpeed());
  EXPECT_EQ(loaded.GetStartSpeed().GetValue(""), 0);
}

TEST_F(CMotionProfileTest, AnUnknownKindOrIdFailsTheLoadAndLeavesTheProfileEmpty) {
  const struct {
    const char* key;
    const char* text;
    const char* logLine;
  } cases[] = {
      {"SN0.PROFILE.MOTION_PHASE[1].ID", "SPLINE_MOTION_PHASE", "CMotionProfile::Create() failed"},
      // A known id whose assistant is not built in is as unknown as any other.
      {"SN0.PROFILE.MOTION_PHASE_ASSISTENT[0].ID", "LINEAR_TRIANGLE",
       "CMotionProfile::CreateAssistent() failed"},
  };
  for (const auto& c : cases) {
    // Each round saves a complete profile first, which also writes back the ID that the round
    // before had overwritten. Without it the second case would start with an unknown phase in the
    // store.
    CMotionProfile saved;
    saved.InsertPhase(MakeLinearTestPhase("WAIT", true, 0.5, 0, 0), -1);
    (void)saved.AddAssistent(MakeTrapeze(2, 2), -1);
    saved.SetStartSpeed(1.0);
    ASSERT_TRUE(saved.Save("SN0.PROFILE"));
    ASSERT_TRUE(CQNSStore::SetString(c.key, c.text));
    CLogCapture log("motionprofile");
    // The target starts as a filled copy with three phases and a start speed. An empty one would
    // pass the checks below even if the failed load cleared nothing.
    CMotionProfile loaded = saved;
    EXPECT_FALSE(loaded.Load("SN0.PROFILE")) << c.text;
    EXPECT_EQ(loaded.GetPhaseCount(), 0) << c.text;
    EXPECT_EQ(loaded.GetAssistentOfPhase(0), nullptr);
    EXPECT_FALSE(loaded.HasStartSpeed()) << c.text;
    EXPECT_NE(log.Text().find(c.logLine), std::string::npos) << log.Text();
  }
}

// An index counts as used from the moment it is read from the store, asked for or given to a
// group, even after that group is gone. Here 1, 2 and 4 come from the store, and 3, 5, 6 and 7 are
// handed out in turn.
TEST_F(CMotionProfileTest, AssistantIndexesAreNeverHandedOutTwice) {
  ASSERT_TRUE(CQNSStore::SetString("SN0.PROFILE.MOTION_PHASE_ASSISTENT_COUNT", "3"));
  const int stored[] = {1, 2, 4};
  for (int j = 0; j < 3; ++j) {
    const CLunexString key = MakeIndexedKey("SN0.PROFILE.MOTION_PHASE_ASSISTENT", j);
    ASSERT_TRUE(CQNSStore::SetString(key + ".INDEX", CVariant(stored[j]).ToString()));
    ASSERT_TRUE(CQNSStore::SetString(key + ".ID", "LINEAR_TRAPEZE"));
  }
  CMotionProfile profile;
  ASSERT_TRUE(profile.Load("SN0.PROFILE"));
  // 3 fills the gap between the stored indexes. Asking for it already takes it, so the second call
  // passes the stored 4 and answers 5.
  EXPECT_EQ(profile.NextFreeAssistentIndex(), 3);
  EXPECT_EQ(profile.NextFreeAssistentIndex(), 5);
  // A removed group keeps its index used.
  EXPECT_EQ(profile.AddAssistent(MakeTrapeze(2, 2), -1), 1);
  EXPECT_EQ(profile.GetAssistentIndex(0), 6);
  // -1 stands for the last phase, and its whole group goes with it. Both halves are removed, which
  // leaves nothing for the second call.
  EXPECT_TRUE(profile.RemoveAssistent(-1));
  EXPECT_EQ(profile.GetPhaseCount(), 0);
  EXPECT_FALSE(profile.RemoveAssistent(-1));
  EXPECT_EQ(profile.NextFreeAssistentIndex(), 7);
}

// The phases end up as a wait of 0.5 s, two trapeze halves of 1 s each and a wait of 0.25 s. The
// times and speeds expected below follow from this order.
TEST_F(CMotionProfileTest, GroupsInsertedBeforeAPhaseAndTheirNeighbourhood) {
  CMotionProfile profile;
  profile.InsertPhase(MakeLinearTestPhase("WAIT", true, 0.5, 0, 0), -1);
  profile.InsertPhase(MakeLinearTestPhase("WAIT", true, 0.25, 0, 0), -1);
  // Before phase 1: the trapeze's two phases become 1 and 2; the answer is the index after them.
  EXPECT_EQ(profile.AddAssistent(MakeTrapeze(2, 2), 1), 3);
  ASSERT_EQ(profile.GetPhaseCount(), 4);
  EXPECT_EQ(profile.GetAssistentIndex(3), -1);
  // A single phase counts as a group of its own, so 0 gives 1. An index past the end, such as 9,
  // comes back unchanged.
  EXPECT_EQ(profile.GetIndexAfterGroup(1), 3);
  EXPECT_EQ(profile.GetIndexAfterGroup(0), 1);
  EXPECT_EQ(profile.GetIndexAfterGroup(9), 9);
  EXPECT_EQ(profile.GetLastPhaseOfGroup(1), profile.GetPhase(2));
  EXPECT_EQ(profile.GetLastPhaseOfGroup(-1), profile.GetPhase(3));
  EXPECT_TRUE(profile.IsAtRestAfterGroup(1, "20"));
  EXPECT_TRUE(profile.IsGroupDirectionUp(1));

  CQNTechvalue start, end;
  // Phase 3 starts after 0.5 + 1 + 1 = 2.5 s and lasts 0.25 s. For an index that names no phase,
  // such as -2, the end reads -1.
  profile.GetPhaseTimes(3, start, end);
  EXPECT_DOUBLE_EQ(start.GetValue("16"), 2.5);
  EXPECT_DOUBLE_EQ(end.GetValue("16"), 2.75);
  profile.GetPhaseTimes(-2, start, end);
  EXPECT_EQ(end.GetValue("16"), -1);
  EXPECT_DOUBLE_EQ(profile.GetTotalTime().GetValue("16"), 2.75);

  // Moving at 2 m/s after the accelerating half, the axis may only go on upwards.
  EXPECT_DOUBLE_EQ(profile.GetSpeedBeforePhase(2, "20").GetValue("20"), 2);
  EXPECT_FALSE(profile.IsDirectionAllowed("DOWN", 2, "20"));
  EXPECT_TRUE(profile.IsDirectionAllowed("UP", 2, "20"));
  EXPECT_TRUE(profile.IsDirectionAllowed("DOWN", 3, "20"));
  CQNTechvalue time("16", 0), speed("20", 0);
  ASSERT_TRUE(profile.GetInsertionStart(2, &time, &speed));
  EXPECT_DOUBLE_EQ(time.GetValue("16"), 1);
  EXPECT_DOUBLE_EQ(speed.GetValue("20"), 2);
  EXPECT_FALSE(profile.GetInsertionStart(2, &time, nullptr));

  // Regenerated over 4 s, each half takes 2 s; the single phases stay.
  auto slower = MakeTrapeze(2, 4);
  // Index 2 names the group by its second phase, yet phase 1 is renewed as well. The total becomes
  // 0.5 + 2 + 2 + 0.25 = 4.75 s.
  ASSERT_TRUE(profile.RegenerateAssistentPhases(*slower, 2));
  EXPECT_DOUBLE_EQ(profile.GetPhase(1)->GetTime()->GetValue("16"), 2);
  EXPECT_DOUBLE_EQ(profile.GetPhase(2)->GetEndSpeed().GetValue("20"), 0);
  EXPECT_DOUBLE_EQ(profile.GetTotalTime().GetValue("16"), 4.75);
  EXPECT_FALSE(profile.RegenerateAssistentPhases(*slower, 0));

  // An assistant that cannot create its phases adds nothing.
  EXPECT_EQ(profile.AddAssistent(MakeTrapeze(0, 4), 1), 1);
  EXPECT_EQ(profile.GetPhaseCount(), 4);
}

TEST_F(CMotionProfileTest, AnAppendFollowsTheLastPhaseAndAnEmptyGroupIsNotKept) {
  CMotionProfile profile;
  profile.InsertPhase(MakeLinearTestPhase("CONSTANT", true, 1, 2, 2), -1);
  // Still moving up at 2 m/s: an appended phase may not go down, wherever the append points.
  for (const int index : {-1, 1, 5}) {
    SCOPED_TRACE(index);
    // With one phase in the profile, -1, 1 and 5 all mean an append: 1 is just past the end and 5
    // far beyond it. Each has to look at the end speed of phase 0.
    EXPECT_FALSE(profile.IsDirectionAllowed("DOWN", index, "20"));
    EXPECT_TRUE(profile.IsDirectionAllowed("UP", index, "20"));
  }
  EXPECT_TRUE(profile.IsDirectionAllowed("DOWN", 0, "20"));

  // The assistant reports success but leaves no phase, so the given -1 comes back and the profile
  // drops the assistant. The saved count of 0 proves that.
  EXPECT_EQ(profile.AddAssistent(std::make_unique<CEmptyGroupAssistent>(), -1), -1);
  EXPECT_EQ(profile.GetPhaseCount(), 1);
  ASSERT_TRUE(profile.Save("SN0.PROFILE"));
  EXPECT_EQ(Text("SN0.PROFILE.MOTION_PHASE_ASSISTENT_COUNT"), "0");
}

// Removing the first phase sets the start speed to 0 if that phase was a starter or the only one.
// Otherwise the 1.5 stays. Even at 0 the speed still counts as set.
TEST_F(CMotionProfileTest, RemovingTheOnlyOrAStarterPhaseStopsTheStart) {
  const struct {
    const char* firstType;
    int phaseCount;
    double startSpeedAfter;
  } cases[] = {{"STARTER", 2, 0}, {"CONSTANT", 2, 1.5}, {"CONSTANT", 1, 0}};
  for (const auto& c : cases) {
    CMotionProfile profile;
    profile.SetStartSpeed(1.5);
    profile.InsertPhase(MakeLinearTestPhase(c.firstType, true, 1, 1, 1), -1);
    if (c.phaseCount > 1) profile.InsertPhase(MakeLinearTestPhase("CONSTANT", true, 1, 1, 1), -1);
    EXPECT_TRUE(profile.RemovePhase(0));
    EXPECT_EQ(profile.GetStartSpeed().GetValue("20"), c.startSpeedAfter) << c.firstType << c.phaseCount;
    EXPECT_TRUE(profile.HasStartSpeed());
  }
  CMotionProfile empty;
  EXPECT_FALSE(empty.RemovePhase(-1));
}

TEST_F(CMotionProfileTest, ADirectionChangeIsRefusedWhileMoving) {
  CRuntimeContext::Instance().SetTranslator(&TranslateProfileMessage);
  CMotionProfile profile;
  profile.InsertPhase(MakeLinearTestPhase("CONSTANT", true, 1, 2, 2), -1);
  const auto down = MakeLinearTestPhase("CONSTANT", false, 2, 3, 1.5);
  CLunexString error;
  // The last argument is the speed before the phase. At 0.5 m/s upwards, a downward phase would
  // reverse a moving axis, so the call fills the error text and leaves phase 0 as it was.
  EXPECT_FALSE(profile.ReplacePhase(0, error, *down, CQNTechvalue("20", 0.5)));
  EXPECT_EQ(error, "The axis cannot reverse while moving.");
  EXPECT_TRUE(profile.GetPhase(0)->IsDirectionUp());
  EXPECT_FALSE(profile.ReplacePhase(1, error, *down, CQNTechvalue("20", 0)));
  EXPECT_TRUE(profile.ReplacePhase(0, error, *down, CQNTechvalue("20", 0)));
  EXPECT_FALSE(profile.GetPhase(0)->IsDirectionUp());
  EXPECT_DOUBLE_EQ(profile.GetPhase(0)->GetTime()->GetValue("16"), 2);
  EXPECT_FALSE(CMotionProfile().ReplacePhase(0, error, *down, CQNTechvalue("20", 0)));
}

TEST_F(CMotionProfileTest, CurvesRunThroughTheWholeProfile) {
  CMotionProfile profile;
  profile.SetStartSpeed(1.0);
  profile.InsertPhase(MakeLinearTestPhase("CONSTANT", true, 1, 2, 2), -1);
  profile.InsertPhase(MakeLinearTestPhase("CONSTANT", false, 1, 2, 2), -1);
  const CMotionProfileDrawingHelper helper(true);
  CurvePoints speed;
  helper.GetSpeedCurve(profile, speed);
  ASSERT_FALSE(speed.empty());
  // The curve begins at the start speed 1, not at the 2 m/s of the first phase. Downward speed
  // counts as negative, so it ends at -2 after 2 s.
  EXPECT_EQ(speed.front(), std::make_pair(0.0, 1.0));
  EXPECT_EQ(speed.back(), std::make_pair(2.0, -2.0));
  CurvePoints distance;
  helper.GetDistanceCurve(profile, distance);
  // One point for the start and two for each phase give 1 + 2 · 2 = 5, so the point where phases
  // meet appears twice. The second phase leads from 2 back to 0.
  const CurvePoints expected = {{0, 0}, {0, 0}, {1, 2}, {1, 2}, {2, 0}};
  EXPECT_EQ(distance, expected);
  helper.GetJerkCurve(CMotionProfile(), distance);
  EXPECT_TRUE(distance.empty());
}

TEST_F(CMotionProfileTest, CopiesExpandCAMImportsOnlyWhenAsked) {
  CMotionProfile profile;
  profile.InsertPhase(MakeLinearTestPhase("WAIT", true, 0.5, 0, 0), -1);
  (void)profile.AddAssistent(std::make_unique<CTestCAMAssistent>(), -1);
  (void)profile.AddAssistent(MakeTrapeze(2, 2), -1);
  ASSERT_EQ(profile.GetPhaseCount(), 4);

  const CMotionProfile plain(profile);
  EXPECT_EQ(plain.GetPhaseCount(), 4);
  EXPECT_EQ(plain.GetAssistentIndex(3), 2);
  EXPECT_NE(plain.GetPhase(0), profile.GetPhase(0));

  CMotionProfile expanded;
  profile.CopyExpandingCAMImports(expanded);
  // The CAM group at full resolution; every other phase is copied without its group.
  const int expectedIndexes[] = {-1, 1, 1, 1, -1, -1};
  ASSERT_EQ(expanded.GetPhaseCount(), 6);
  for (int i = 0; i < 6; ++i) EXPECT_EQ(expanded.GetAssistentIndex(i), expectedIndexes[i]) << i;
  EXPECT_DOUBLE_EQ(expanded.GetTotalTime().GetValue("16"), 5.5);
  EXPECT_EQ(expanded.GetAssistentOfPhase(4), nullptr);
  // Index 2 stays used although the copy dropped the group of the trapeze.
  EXPECT_EQ(expanded.NextFreeAssistentIndex(), 3);
}
