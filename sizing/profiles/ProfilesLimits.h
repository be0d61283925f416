// ProfilesLimits.h - the bounds and tolerances the profile editors compute with.
//
// The range checks of the assistants answer an interval for a value the user must change; where
// a value has no upper bound the interval ends at kNoUpperLimit, a number no axis reaches, so
// that the page can still print it as a number.
#pragma once

// The upper end of an interval without an upper bound.
inline constexpr double kNoUpperLimit = 1e12;
// Speeds and accelerations that agree to this many decimal places are equal: the user types
// them with a few digits, and the solver's round trip must not turn a constant phase into a ramp.
inline constexpr int kProfileCompareDigits = 5;
// The number of intervals over which a shaped phase is sampled for its mean speed, and for the
// instants of peak acceleration and power.
inline constexpr int kAverageSpeedPointCount = 100;
inline constexpr int kPeakValuePointCount = 10;
// A rotary knife's mechanics counts as changed when a diameter differs in this many digits.
inline constexpr int kKnifeMechanicsCompareDigits = 5;

// The most intervals a roll feed's feed table is divided into, whatever the setting says: the
// table is rebuilt on every calculation, and a project file can hold any number.
inline constexpr int kMaxRollFeedTableIntervals = 1000;
