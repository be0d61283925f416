// SelectionLimits.h - the bounds of the selection library: counts and sizes in one place.
//
// Each limit guards against outside data (the technical database, number texts handed in by a
// caller) or fixes a capacity of the interface (collections counted in 32-bit Longs). A limit
// that is hit raises the library's error, never a crash or an overflow.
#pragma once

#include <cstddef>
#include <cstdint>
#include <limits>

// The rows one query may return: collections and record sets count them in a 32-bit Long.
inline constexpr int64_t kMaxRecordSetRows = std::numeric_limits<int32_t>::max();
// The statement texts one database connection keeps prepared. The readers build their texts from
// fixed pieces, so a connection meets a few dozen; the bound only keeps a caller that builds ever
// new texts from growing the set without end (the set starts afresh when it is full).
inline constexpr size_t kMaxKeptStatements = 256;
// The product-data collections one request hands to the next (motors, controllers and supplies of
// a list run, each a few hundred items): enough for the largest range whose rows fit the
// combination table (about 4,300 motors); a request that read more keeps none.
inline constexpr size_t kMaxKeptProductCollections = 5000;
// The motor curves one request keeps for its later sweeps of the same figures (a motor's sweeps
// in the list runs of a combination search): a few kilobytes each; beyond the bound a request
// sweeps the rest afresh.
inline constexpr size_t kMaxKeptMotorCurves = 5000;
// The value sets of servo-list combinations one request keeps for its later list runs of the same
// combination (under a kilobyte each): two acceleration classes of 4,000 motors with their
// controllers; beyond the bound a request works the rest out afresh.
inline constexpr size_t kMaxKeptServoRowValues = 20000;
// The exponent of a number text stops growing here: far beyond any double's range, so the value
// is decided already, and the digit run of a hostile text cannot overflow the count.
inline constexpr long long kMaxNumberTextExponent = 100000;
