// FormatCheck.h - the check a printf format text from outside data passes before it is used.
//
// Format texts from catalogues, translations and databases are data, never trusted code: a
// text is used only when its directives are, in order, exactly the conversions the caller is
// about to pass, besides any number of "%%". The check refuses everything printf would read
// beyond those arguments or write through: %n, '*' widths and precisions, positional arguments
// ("%1$s"), length modifiers that change the argument's size, wide conversions, unknown letters,
// flags the C standard leaves undefined for the conversion ('#' outside o x X and the floating
// conversions, '0' on s and p) and fields wider than kMaxFormatField. A caller that gets false
// renders its value plainly.
#pragma once

#include <initializer_list>

#include "foundation/FoundationLimits.h"

// The argument a caller passes for one conversion, and the conversions that fit it:
//  - Int:     an int;         d i o u x X with no length or "h"/"hh"
//  - Long:    a long;         d i o u x X with the length "l"
//  - Double:  a double;       e E f F g G a A with no length or "l"
//  - String:  a const char*;  s with no length
//  - Pointer: a void*;        p with no length and no precision
enum class EFormatArgKind { Int, Long, Double, String, Pointer };

// The first conversion directive of a format text, as written.
struct SFormatConversion {
  char letter = 0;      // the conversion character
  char length[3] = {};  // the length modifier: "", "h", "hh", "l", "ll", "L", "j", "z", "t" or "q"
  bool hasPrecision = false;
};

// Finds the first conversion of the format, skipping "%%". False when the format is null, has
// no conversion, or its first directive is malformed (a '%' at the end, an unknown character
// where the conversion should stand); conversion is then left cleared.
[[nodiscard]] bool FindFirstFormatConversion(const char* format, SFormatConversion& conversion);

// True when the format's conversions, in order, are exactly one per expected argument and each
// fits its argument kind, and every directive keeps within the limits above. A null format is
// refused; a format with no directive but "%%" is safe for an empty expected list.
[[nodiscard]] bool IsSafeFormat(const char* format, std::initializer_list<EFormatArgKind> expected);
