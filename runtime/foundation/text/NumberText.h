// NumberText.h - numbers to display texts and texts to numbers, independent of any locale.
//
// Free functions without state. Every text produced here uses "." as its decimal point and no
// grouping unless FormatNumberText is asked for other separators; StrToDouble is the one number
// parser of the foundation and reads "," as well as "." as the decimal point. None of them
// raises or fails on ordinary input: an unusable text reads as 0.
#pragma once

#include <cstdint>

#include "foundation/FoundationLimits.h"
#include "platform/framework/CString.h"

// "%d" of n; an empty text when n is 0 and emptyForZero is set.
CString IntToText(int n, bool emptyForZero = false);
// The same for a 32-bit long.
CString LongToText(int32_t n, bool emptyForZero = false);

// An empty text for 0; otherwise x with six decimals and the trailing zeros (and a bare decimal
// point) removed: 2.5 gives "2.5", 3.0 gives "3", 1e-7 gives "0".
CString DoubleToText(double x);

// The configurable number text (the script function `formatiertezahl`):
// - decimals >= 0 rounds half away from zero to that many decimals first; a negative decimals
//   keeps up to six decimals as they come and never pads;
// - decimalSeparator replaces the "."; with groupThousands the thousandsSeparator goes between
//   every three digits of the integer part;
// - a value of 0 gives "0", or an empty text with emptyForZero;
// - padWithZeros fills the fraction up to decimals digits (a whole number gets the separator
//   and the zeros too).
// A text that shows no digit other than 0 carries no "-". At most kMaxFormatDecimals decimals
// are honoured.
CString FormatNumberText(double value, int decimals, bool groupThousands, char decimalSeparator,
                         char thousandsSeparator, bool emptyForZero, bool padWithZeros);

// FormatNumberText honours at most kMaxFormatDecimals decimals.

// The digits value that lets RoundToDecimals choose the decimals from the magnitude of x:
// 0 from 10 up, 1 from 2.0, 2 from 0.01, then one more per decade down to 7 from 1e-7, 8 below.
inline constexpr int kAutomaticDecimals = 999;

// x rounded half away from zero (on its binary value) to digits decimals, or to the automatic
// decimals when digits is kAutomaticDecimals. A negative digits rounds to tens, hundreds and so
// on. When the rounding cannot be done in double range (x not finite, or 10^digits times x
// overflows) x comes back unchanged.
double RoundToDecimals(int digits, double x);

// 10^n: exact table values for -8 <= n <= 8, else by repeated squaring (inf or 0 when out of
// range).
double Pow10(int n);

// 0 when |a - b| < 10^-digits, else -1 when a < b and 1 otherwise.
int CompareWithTolerance(int digits, double a, double b);

// The locale-independent number parser. A null or empty text, or one whose first byte is a
// letter, gives 0. Leading white space is skipped, and so is every leading "0" followed by
// another "0"; of the rest at most 25 characters are read, the first "," among them counting
// as ".". The result is the longest prefix that forms a number under the "C" rules ("inf",
// "nan" and hexadecimal forms included, as the standard conversion reads them), 0 when none.
double StrToDouble(const char* text);
