// ProfileClassesTest.cpp - the motion class table creates this library's classes once they are
// registered, also where the motion core builds phases itself.
#include "profiles/ProfileClasses.h"

#include <gtest/gtest.h>

#include <memory>

#include "motion/profile/MotionClassTable.h"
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
