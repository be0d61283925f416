// RollFeedTestSupport.h - the roll-feed tests' fixture: the profile fixture with default units in
// the calculation units (length "3", time "16", speed "20", angle "71", acceleration "81",
// stroke rate "99"), and a phase table check.
#pragma once

#include <map>
#include <memory>
#include <vector>

#include "mechanics/axis/CApplicationShellStandIn.h"
#include "motion/laws/MotionLaws.h"
#include "motion/profile/CMotionProfile.h"
#include "profiles/phase/CLinearMotionPhase.h"
#include "profiles/tests/ProfilesTestSupport.h"

// Gives a roll-feed test a shell with known default units for as long as it runs, and checks a
// built profile phase by phase, reading its values in named units.
inline constexpr double kRollFeedTolerance = 1e-12;

struct RollFeedPhase {
  const char* type;
  double time, distance;
};

// The count is asserted first, so the loop cannot read past the expected rows. A fatal failure
// leaves only this helper, not the calling test. Beyond the table, each phase must be linear and
// run upwards.
inline void ExpectRollFeedPhases(const CMotionProfile& profile, const std::vector<RollFeedPhase>& expected) {
  ASSERT_EQ(profile.GetPhaseCount(), static_cast<int>(expected.size()));
  for (int i = 0; i < profile.GetPhaseCount(); ++i) {
    SCOPED_TRACE(i);
    const auto* phase = dynamic_cast<const CLinearMotionPhase*>(profile.GetPhase(i));
    ASSERT_NE(phase, nullptr);
    const RollFeedPhase& want = expected[static_cast<size_t>(i)];
    EXPECT_EQ(phase->GetPhaseType(), want.type);
    EXPECT_NEAR(phase->GetTime()->GetValue("16"), want.time, kRollFeedTolerance);
    EXPECT_NEAR(phase->GetDistance()->GetValue("3"), want.distance, kRollFeedTolerance);
    EXPECT_TRUE(phase->IsDirectionUp());
    EXPECT_EQ(phase->GetMotionLaw(), kLawLinear);
  }
}

class CRollFeedTest : public CProfilesTest {
protected:
  void SetUp() override {
    CProfilesTest::SetUp();
    m_shell = std::make_unique<CApplicationShellStandIn>(
        m_folder.PathOf("shell.db"),
        std::map<CLunexString, CLunexString>{
            {"2", "3"}, {"4", "16"}, {"5", "20"}, {"22", "71"}, {"25", "81"}, {"31", "99"}});
    SetApplicationShell(m_shell.get());
  }
  void TearDown() override {
    // The installed pointer is cleared before the shell it points to is destroyed; the other order
    // would leave it dangling. The fixture keeps ownership and hands out only a bare pointer.
    SetApplicationShell(nullptr);
    m_shell.reset();
    CProfilesTest::TearDown();
  }

  std::unique_ptr<CApplicationShellStandIn> m_shell;
};
