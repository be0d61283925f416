// ClientTexts.h - number and flag texts of the drive records and their store layouts.
//
// Drive values and the page table keep numbers as texts in printf forms; they go into project
// files and pages, so they follow the "C" rules whatever the thread's locale. Flags are stored as
// the texts "true" and "false".
#pragma once

#include "foundation/text/CLunexString.h"

// printf's "%.<decimals>f".
CLunexString FormatFixedNumber(double value, int decimals);
// printf's "%.<digits>g".
CLunexString FormatGeneralNumber(double value, int digits);

// "true" or "false".
const char* StoreFlagText(bool flag);
// True only when the store holds exactly the text "true" at the path.
bool ReadStoreFlag(const CLunexString& path);
