// ServoRotativeDriveValues.h - the catalogue values of a drive as the details page and the
// workbook of the rotary families read them: numbers, texts with a fallback name, and the key of
// the drive's cache.
#pragma once

#include "foundation/text/CLunexString.h"

class CDrive;

// The drive's value of the name as a number; not a number when the drive lacks it or its text
// is none.
double ReadDriveNumber(const CDrive& drive, const char* name);
// The drive's value of the first name when it has it, else of the second, as text.
CLunexString ReadDriveTextEither(const CDrive& drive, const char* first, const char* second);
// The key of the drive's cache in the search data ("" without one).
CLunexString GetDriveCacheKey(const CDrive& drive);
