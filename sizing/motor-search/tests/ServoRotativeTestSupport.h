// ServoRotativeTestSupport.h - what the rotary servo family's tests share: a value that is not
// a number and the reason a drive was given.
#pragma once

#include <gtest/gtest.h>

#include <limits>

#include "motion/evaluation/CSearchReport.h"

inline constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();

// The report holds exactly the flag in the category for its one drive (no reason at all for
// category -1).
inline void ExpectReason(const CSearchReport& report, int category, unsigned flag) {
  for (int group = 0; group < 4; ++group) {
    const unsigned others = group == category ? ~flag : ~0u;
    EXPECT_EQ(0, report.GetReasons().CountDrivesWithReason(group, others)) << "category " << group;
    if (group == category) {
      EXPECT_EQ(1, report.GetReasons().CountDrivesWithReason(group, flag));
    }
  }
}
