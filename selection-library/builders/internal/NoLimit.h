// NoLimit.h - the operand that stands for "no limit" in the row builders' smallest-of-three
// (Min3) and in the caps of the values a row shows.
//
// Every figure the builders hold to it (torques in N·m, currents in A, speeds in min-1, shares
// and overloads in percent) lies far below it, so the smaller of the other two operands wins. It
// still caps a figure above it, and the rows show that cap: the value is the one the lists have
// always used, and a row that compares or shows it keeps it exactly. The wider sentinels some
// formulas use (999999.0 and wider) are other values and stay with their formulas.
#pragma once

inline constexpr double kNoLimit = 99999.0;
