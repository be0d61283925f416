// MotionPhaseTest.cpp - the phase's base values, the version rule on load, the type tests and
// the stand-in phases' solving through their values.
#include <gtest/gtest.h>

#include "catalogue/store/CQNSStore.h"
#include "foundation/text/CLunexStringList.h"
#include "mechanics/tests/MechanicsTestSupport.h"
#include "motion/laws/MotionLaws.h"
#include "motion/phase/StandInPhaseKinds.h"
#include "motion/solver/PhaseKinematics.h"

// Exercises a linear phase purely through its public setters, getters and storage calls. Values
// and check flags go in through setters, and both Calculate and the getters work on that stored
// data. SaveAndLoad sends a phase through the store into a second object, so what the second
// object reports comes from the load and not from leftover state. The solving test then follows
// the results further, into a clone and the kinematics record filled from it.
class CMotionPhaseTest : public CMechanicsUnitTablesTest {
protected:
  // Saves the phase at SN0.PHASE and loads it into a new one.
  static CStandInLinearMotionPhase SaveAndLoad(CStandInLinearMotionPhase& phase) {
    // EXPECT is needed here because a gtest ASSERT expands to a plain return, which does not
    // compile in a function that returns a phase.
    EXPECT_TRUE(phase.Save("SN0.PHASE"));
    CStandInLinearMotionPhase loaded;
    EXPECT_TRUE(loaded.Load("SN0.PHASE"));
    return loaded;
  }
};

TEST_F(CMotionPhaseTest, ANewPhaseHoldsTheBaseValues) {
  const CStandInLinearMotionPhase phase;
  EXPECT_TRUE(phase.IsDirectionUp());
  EXPECT_EQ(phase.GetPhaseType(), "");
  EXPECT_EQ(phase.GetMotionLaw(), "");
  EXPECT_EQ(phase.GetName(), "");
  // ASSERT stops the test on null, since the next two lines dereference the pointer.
  ASSERT_NE(phase.GetTime(), nullptr);
  EXPECT_EQ(phase.GetTime()->GetUnit(), "16");
  EXPECT_EQ(phase.GetTime()->GetValue("16"), 0);
  EXPECT_EQ(phase.GetData().GetText("ID_VERSION"), "MP_04T05");
  EXPECT_EQ(phase.GetKind(), 1);
  EXPECT_EQ(CStandInRotativeMotionPhase().GetKind(), 2);
}

TEST_F(CMotionPhaseTest, LoadingAnOtherVersionResetsTheLaw) {
  const struct {
    const char* version;  // null: no version stored
    const char* expectedLaw;
  } cases[] = {{nullptr, kLawLinear}, {"MP_04T04", kLawLinear}, {"MP_04T05", kLawPolynom5}};
  for (const auto& c : cases) {
    CStandInLinearMotionPhase phase;
    phase.SetMotionLaw(kLawPolynom5);
    // A new phase already carries ID_VERSION, so the case without a version has to remove it
    // before saving.
    if (c.version == nullptr) {
      phase.GetData().RemoveValue("ID_VERSION");
    } else {
      // Replaces the version the new phase was built with. Saving must keep this value as it
      // stands, otherwise the older case would load as current.
      phase.GetData().AddPlainValue("ID_VERSION", CVariant(c.version));
    }
    const CStandInLinearMotionPhase loaded = SaveAndLoad(phase);
    // The polynomial law survives only with MP_04T05; an older or absent version falls back to the
    // linear law.
    EXPECT_EQ(loaded.GetMotionLaw(), c.expectedLaw) << (c.version ? c.version : "none");
    // Loading also lifts the stored version to the current one, so a later save and load no longer
    // resets the law.
    EXPECT_EQ(loaded.GetData().GetText("ID_VERSION"), "MP_04T05");
  }
  CStandInLinearMotionPhase empty;
  EXPECT_FALSE(empty.Load("SN0.NOTHING"));
}

TEST_F(CMotionPhaseTest, TypeTestsAndHigherOrderLaws) {
  const struct {
    const char* type;
    const char* law;
    bool higherOrder;
  } cases[] = {
      {"CONSTANT", kLawPolynom5, false},    {"BRAKE", kLawPolynom5, true},
      {"ACCELERATE", kLawSimpleSine, true}, {"ACCELERATE", kLawLinear, false},
      {"BRAKE", kLawCAMImport, false},      {"accelerate", kLawPolynom3, false},
  };
  for (const auto& c : cases) {
    CStandInLinearMotionPhase phase;
    phase.SetPhaseType(c.type);
    phase.SetMotionLaw(c.law);
    // Type and law both count: CONSTANT with polynomial 5 is false, and so is ACCELERATE with the
    // linear law.
    EXPECT_EQ(phase.HasHigherOrderLaw(), c.higherOrder) << c.type << " " << c.law;
  }
  CStandInLinearMotionPhase phase;
  phase.SetPhaseType("WAIT");
  EXPECT_TRUE(phase.IsWait());
  EXPECT_FALSE(phase.IsConstant());
  EXPECT_TRUE(AMotionPhase::IsOtherMotionType("OTHER_MOTION"));
  EXPECT_FALSE(AMotionPhase::IsStarterType("starter"));
}

TEST_F(CMotionPhaseTest, CalculateSolvesFromTheGivenValues) {
  CStandInLinearMotionPhase phase;
  phase.SetPhaseType("BRAKE");
  phase.SetMotionLaw(kLawLinear);
  const CQNTechvalue distance("3", 1);
  const CQNTechvalue acceleration("81", 2);
  phase.SetDistance(&distance);
  phase.SetAcceleration(&acceleration);
  phase.SetDistanceChecked(true);
  phase.SetAccelerationChecked(true);
  EXPECT_TRUE(IsDistanceChecked(phase.GetData()));
  EXPECT_FALSE(IsTimeChecked(phase.GetData()));
  const CQNTechvalue startSpeed("20", 2);
  // With vS 2, s 1 and a 2 the end speed is sqrt(4 - 2·2·1) = 0 and the time 2·1/(2 + 0) = 1.
  ASSERT_TRUE(phase.Calculate(&startSpeed));
  EXPECT_DOUBLE_EQ(phase.GetTime()->GetValue("16"), 1);
  EXPECT_DOUBLE_EQ(phase.GetEndSpeed().GetValue("20"), 0);
  // The acceleration was entered as a magnitude; solving a braking phase stores it back with a
  // negative sign.
  EXPECT_DOUBLE_EQ(phase.GetAcceleration().GetValue("81"), -2);
  // The law's acceleration stays a magnitude: (2² - 0²)/(2·1) = 2.
  EXPECT_DOUBLE_EQ(phase.GetLawAcceleration(nullptr, nullptr, &startSpeed, true).GetValue("81"), 2);
  EXPECT_DOUBLE_EQ(phase.GetAverageSpeed(nullptr, nullptr, &startSpeed).GetValue("20"), 1);
  // The copy is independent of the original.
  std::unique_ptr<AMotionPhase> copy(phase.Clone());
  phase.SetName("changed");
  EXPECT_EQ(copy->GetName(), "");
  PhaseKinematics kinematics;
  copy->GetKinematics(kinematics);
  EXPECT_EQ(kinematics.law, kLawLinear);
  // The flags and the solved time come from the clone, so Clone carries the results as well as the
  // inputs.
  EXPECT_TRUE(kinematics.distanceChecked && kinematics.accelerationChecked);
  EXPECT_DOUBLE_EQ(kinematics.time, 1);
}

TEST_F(CMotionPhaseTest, EffectiveAccelerationOfAShapedLaw) {
  CStandInLinearMotionPhase phase;
  phase.SetPhaseType("ACCELERATE");
  phase.SetMotionLaw(kLawPolynom3);
  const CQNTechvalue time("16", 1);
  const CQNTechvalue distance("3", 1);
  phase.SetTime(&time);
  phase.SetDistance(&distance);
  // The expected value is sqrt(3), the root mean square of an acceleration that falls evenly from
  // 3 to 0 within the second.
  EXPECT_DOUBLE_EQ(phase.GetEffectiveAcceleration(nullptr).GetValue("81"), 1.7320508075688772);
  phase.SetMotionLaw(kLawLinear);
  const CQNTechvalue acceleration("81", 5);
  phase.SetAcceleration(&acceleration);
  // Time 1 and distance 1 are still set and would give 2·1/1² = 2, so 5 shows that the linear law
  // takes the stored acceleration.
  EXPECT_DOUBLE_EQ(phase.GetEffectiveAcceleration(nullptr).GetValue("81"), 5);
}
