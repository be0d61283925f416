// MotionProfileAssistentTest.cpp - the assistant bases: their defaults, the version rule, the
// kinematics of both kinds and SetNamedTechvalue.
#include <gtest/gtest.h>

#include "mechanics/tests/MechanicsTestSupport.h"
#include "motion/assistants/AMotionProfileAssistent.h"
#include "motion/laws/MotionLaws.h"
#include "motion/phase/StandInPhaseKinds.h"
#include "motion/solver/PhaseKinematics.h"

namespace {

// The smallest concrete assistant of a kind: one phase, always valid.
template <typename Base>
class CTestAssistent : public Base {
public:
  CLunexString GetId() const override { return "TEST"; }
  // Copies through the concrete template type, so the values held by the base come along and the
  // clone keeps its kind.
  AMotionProfileAssistent* Clone() const override { return new CTestAssistent(*this); }
  void ReadFromDialog(const CLunexString&) override {}
  void WriteToDialog(const CLunexString&) const override {}
  // Appends to the caller's list without clearing it, and leaves the double reference as the
  // caller set it.
  bool CreatePhases(std::vector<std::unique_ptr<AMotionPhase>>& phases, double, double&, bool) override {
    phases.push_back(std::make_unique<CStandInLinearMotionPhase>());
    return true;
  }
  bool Validate(double, bool) override { return true; }
};

using CTestLinearAssistent = CTestAssistent<ALinearMotionProfileAssistent>;
using CTestRotativeAssistent = CTestAssistent<ARotativeMotionProfileAssistent>;

}  // namespace

using CMotionProfileAssistentTest = CMechanicsUnitTablesTest;

TEST_F(CMotionProfileAssistentTest, ANewAssistantExpectsDistanceTimeAndSpeed) {
  CTestLinearAssistent linear;
  // The count follows the check flags and not the values: distance, time and speed are flagged
  // although no value has been set.
  EXPECT_EQ(linear.CountGivenValues(), 3);
  EXPECT_TRUE(IsDistanceChecked(linear.GetData()));
  EXPECT_TRUE(IsTimeChecked(linear.GetData()));
  EXPECT_TRUE(IsSpeedChecked(linear.GetData()));
  EXPECT_FALSE(IsAccelerationChecked(linear.GetData()));
  EXPECT_STREQ(linear.GetSpeedUnit(), "20");
  linear.SetAccelerationChecked(true);
  linear.SetTimeChecked(false);
  // One flag was added and one removed, so the count is 3 + 1 - 1 = 3.
  EXPECT_EQ(linear.CountGivenValues(), 3);
  CTestRotativeAssistent rotative;
  EXPECT_EQ(rotative.CountGivenValues(), 3);
  EXPECT_STREQ(rotative.GetSpeedUnit(), "63");
  rotative.SetAngularAccelerationChecked(true);
  // Nothing is unchecked to make room for a fourth flag; the setter simply adds to the count.
  EXPECT_EQ(rotative.CountGivenValues(), 4);
}

TEST_F(CMotionProfileAssistentTest, KinematicsReadTheKindsValues) {
  CTestRotativeAssistent rotative;
  const CQNTechvalue angle("70", 90);
  const CQNTechvalue speed("63", 3);
  SetNamedTechvalue(rotative.GetData(), "ID_ANGLE", &angle);
  SetNamedTechvalue(rotative.GetData(), "ID_VELOCITY", &speed);
  rotative.SetMotionLaw(kLawPolynom5);
  PhaseKinematics kinematics;
  // Preset to a nonzero value so that the 0 expected below proves GetKinematics overwrites the
  // jerk.
  kinematics.jerk = 7;
  rotative.GetKinematics(kinematics);
  EXPECT_DOUBLE_EQ(kinematics.distance, 90);
  EXPECT_DOUBLE_EQ(kinematics.speed, 3);
  EXPECT_EQ(kinematics.jerk, 0);
  EXPECT_EQ(kinematics.law, kLawPolynom5);
  // The time flag is true only through the assistant's defaults; this test sets no time.
  EXPECT_TRUE(kinematics.distanceChecked && kinematics.speedChecked && kinematics.timeChecked);
  EXPECT_FALSE(kinematics.accelerationChecked);
  ASSERT_NE(rotative.GetAngle(), nullptr);
  EXPECT_EQ(rotative.GetAngle()->GetUnit(), "70");
  // An empty name or a null value stores nothing.
  SetNamedTechvalue(rotative.GetData(), "", &angle);
  EXPECT_FALSE(rotative.GetData().HasValue(""));
  SetNamedTechvalue(rotative.GetData(), "ID_ANGLE", nullptr);
  // A null value does not erase the entry: the 90 stored earlier is still there.
  EXPECT_DOUBLE_EQ(rotative.GetData().GetDouble("ID_ANGLE", "70"), 90);
}

TEST_F(CMotionProfileAssistentTest, LoadAppliesTheVersionRuleAndFullPhasesAddNothing) {
  for (const char* version : {"MP_04T04", "MP_04T05"}) {
    CTestLinearAssistent saved;
    saved.SetMotionLaw(kLawPolynom5);
    // Overrides the version set at construction, so each round saves as if written under that
    // version.
    saved.GetData().AddPlainValue("ID_VERSION", CVariant(version));
    // Both rounds use the same storage name, so the second save has to replace the first for the
    // current version to be seen on load.
    ASSERT_TRUE(saved.Save("SN0.ASSISTANT"));
    CTestLinearAssistent loaded;
    ASSERT_TRUE(loaded.Load("SN0.ASSISTANT"));
    // The law is kept when the stored version equals kPhaseVersion and becomes linear otherwise,
    // the same rule as for a phase.
    EXPECT_EQ(loaded.GetMotionLaw(), CLunexString(version) == kPhaseVersion ? kLawPolynom5 : kLawLinear);
    EXPECT_EQ(loaded.GetData().GetText("ID_VERSION"), kPhaseVersion);
  }
  std::vector<std::unique_ptr<AMotionPhase>> phases;
  phases.push_back(std::make_unique<CStandInLinearMotionPhase>());
  // The list already holds one phase; the size of 1 afterwards shows that nothing was appended.
  CTestLinearAssistent().CreateFullPhases(phases);
  EXPECT_EQ(phases.size(), 1u);
}
