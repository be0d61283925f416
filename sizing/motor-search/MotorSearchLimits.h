// MotorSearchLimits.h - the bounds the motor search and the motor-type families put on what
// they read from data.
//
// The search reads no count or size it must trust: the motors of a range are the rows the
// database gives, the columns and rows of a result table the nodes the value store holds, the
// phases of a profile the phases that exist, and every loop runs over those, never up to a
// number read from the data. What a value of the data can still reach is bounded here.
#pragma once

#include <cstddef>

// A column description text (a catalogue row) of this many bytes or more is shown as it is
// and never looked up as a translation key: keys are short names, so a text this long is one
// of its own, and no head cell costs a lookup of a whole paragraph.
inline constexpr size_t kMaxSearchTextKeyLength = 256;

// A preferred-types file larger than this is not read ("ERROR_PREFERRED_TYPES_READ"): a user's
// set of some hundred type codes takes a few kilobytes, so a file of megabytes is no such file,
// and the whole file is held in memory while it is parsed.
inline constexpr size_t kMaxPreferredTypesFileBytes = 4 * 1024 * 1024;
