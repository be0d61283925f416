// ProfileClassesTest.cpp - the motion class table creates this library's classes once they are
// registered, also where the motion core builds phases itself.
#include "profiles/ProfileClasses.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "motion/evaluation/CPhaseTechnicalValues.h"
#include "motion/laws/MotionLaws.h"
#include "motion/profile/CMotionProfile.h"
#include "motion/profile/MotionClassTable.h"
#include "profiles/assistants/CLinearTriangleAssistent.h"
#include "profiles/phase/CLinearMotionPhase.h"
#include "profiles/tests/ProfilesTestSupport.h"

using CProfileClassesTest = CProfilesTest;

TEST_F(CProfileClassesTest, TheTableCreatesTheLinearPhase) {
  std::unique_ptr<AMotionPhase> phase(CreateMotionPhaseOfKind(1));
  ASSERT_NE(dynamic_cast<CLinearMotionPhase*>(phase.get()), nullptr);
  EXPECT_EQ(phase->GetKind(), 1);
  std::unique_ptr<AMotionPhase> rotative(CreateMotionPhaseOfKind(2));
  ASSERT_NE(rotative, nullptr);
  EXPECT_EQ(rotative->GetKind(), 2);
  EXPECT_EQ(CreateMotionPhaseOfKind(3), nullptr);
  EXPECT_FALSE(RegisterMotionPhaseKind(3, [] { return static_cast<AMotionPhase*>(nullptr); }));
  EXPECT_FALSE(RegisterMotionPhaseKind(1, nullptr));
}

TEST_F(CProfileClassesTest, AProfileOfTheRegisteredClassesLoadsAndEvaluates) {
  // A triangle of 2 m in 2 s from rest, stored and read back: the loaded phases are this
  // library's, and the search's evaluation takes them as linear phases.
  auto triangle = std::make_unique<CLinearTriangleAssistent>();
  triangle->SetMotionLaw(kLawLinear);
  triangle->GetData().SetDouble("ID_TIME", 2, "16");
  triangle->GetData().SetDouble("ID_DISTANCE", 2, "3");
  triangle->SetSpeedChecked(false);
  CMotionProfile profile;
  EXPECT_EQ(profile.AddAssistent(std::move(triangle), -1), 1);
  ASSERT_TRUE(profile.Save("SN0.PROFILE"));
  CMotionProfile loaded;
  ASSERT_TRUE(loaded.Load("SN0.PROFILE"));
  ASSERT_EQ(loaded.GetPhaseCount(), 2);
  for (int i = 0; i < 2; ++i)
    ASSERT_NE(dynamic_cast<const CLinearMotionPhase*>(loaded.GetPhase(i)), nullptr) << i;
  ASSERT_NE(dynamic_cast<const CLinearTriangleAssistent*>(loaded.GetAssistentOfPhase(0)), nullptr);

  std::vector<CPhaseTechnicalValues> records;
  ASSERT_TRUE(CMotionProfile::EvaluatePhaseValues(records, &loaded));
  ASSERT_EQ(records.size(), 2u);
  EXPECT_DOUBLE_EQ(records[0].speedEnd.GetValue("20"), 2);
  EXPECT_DOUBLE_EQ(records[0].averageSpeed.GetValue("20"), 1);
  EXPECT_DOUBLE_EQ(records[1].speedBegin.GetValue("20"), 2);
  EXPECT_DOUBLE_EQ(records[1].distance.GetValue("3"), 1);
}
