// ServoCurrentSet.h - what the servo rows of the built-in torque motors and of the further
// synchronous family share: the values of one of the controller's two current sets and the
// acceleration-time classes that decide whether its peak current is limited.
#pragma once

#include <string_view>

// The acceleration time that keeps the peak current unlimited, and the one shown otherwise.
inline constexpr std::u16string_view kServoShortAcceleration = u"400";
inline constexpr std::u16string_view kServoLongAcceleration = u"3000";

// One current set's values: its continuous and peak currents, the torques and speeds they give
// and the set's acceleration time and powers.
struct SServoCurrentSet {
  double iCont = 0.0;
  double mKB = 0.0;
  double mc = 0.0;
  double iPeak = 0.0;
  double mMax = 0.0;
  double nMmax = 0.0;
  double nMax = 0.0;
  double mNmax = 0.0;
  double tAcc = 0.0;
  double pDC = 0.0;
  double pRS = 0.0;
};
