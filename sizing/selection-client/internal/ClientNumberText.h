// ClientNumberText.h - number texts of the drive records, always with "." as decimal point.
//
// Drive values and the page table keep numbers as texts in printf forms; they go into project
// files and pages, so they follow the "C" rules whatever the thread's locale.
#pragma once

#include "foundation/text/CLunexString.h"

// printf's "%.<decimals>f".
CLunexString FormatFixedNumber(double value, int decimals);
// printf's "%.<digits>g".
CLunexString FormatGeneralNumber(double value, int digits);
