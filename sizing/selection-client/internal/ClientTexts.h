// ClientTexts.h - number and flag texts of the drive records and their store layouts.
//
// Drive values and the page table keep numbers as texts in printf forms; they go into project
// files and pages, so they follow the "C" rules whatever the thread's locale. Flags are stored as
// the texts "true" and "false".
#pragma once

#include <cstdint>

#include "foundation/text/CLunexString.h"

// printf's "%.<decimals>f".
CLunexString FormatFixedNumber(double value, int decimals);
// printf's "%.<digits>g".
CLunexString FormatGeneralNumber(double value, int digits);

// The leading number of the text by the C library's rules ("C" locale whatever the thread's):
// blanks skipped, then the longest number; 0 when the text starts with none.
double LeadingNumber(const CLunexString& text);
// The leading integer as atoi reads it; 0 without one, the int32 bounds for larger numbers.
int32_t LeadingInteger(const CLunexString& text);

// A translated format is data: it is used only when its conversions are exactly those given,
// otherwise the text is shown as it is followed by a blank and each value, and one line goes to
// the log naming the caller.
CLunexString FormatTranslatedInteger(const char* caller, const CLunexString& format, int value);
CLunexString FormatTranslatedIntegers(const char* caller, const CLunexString& format, int first, int second);
CLunexString FormatTranslatedText(const char* caller, const CLunexString& format, const CLunexString& text);
CLunexString FormatTranslatedTexts(const char* caller, const CLunexString& format, const CLunexString& first,
                                   const CLunexString& second);

// "true" or "false".
const char* StoreFlagText(bool flag);
// True only when the store holds exactly the text "true" at the path.
bool ReadStoreFlag(const CLunexString& path);
