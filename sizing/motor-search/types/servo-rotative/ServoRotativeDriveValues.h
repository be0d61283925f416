// ServoRotativeDriveValues.h - the catalogue values of a drive as the details page and the
// workbook of the rotary families read them (numbers, texts with a fallback name, the key of the
// drive's cache), and how both write a technical value.
#pragma once

#include <vector>

#include "foundation/text/CLunexString.h"

class CDrive;
class CQNTechvalue;

// The drive's value of the name as a number; not a number when the drive lacks it or its text
// is none.
double ReadDriveNumber(const CDrive& drive, const char* name);
// The drive's value of the first name when it has it, else of the second, as text.
CLunexString ReadDriveTextEither(const CDrive& drive, const char* first, const char* second);
// The key of the drive's cache in the search data ("" without one).
CLunexString GetDriveCacheKey(const CDrive& drive);

// The units the rotary families' lines and cells give speeds, torques and inertias in.
inline constexpr const char* kDetailsSpeedUnit = "64";
inline constexpr const char* kDetailsTorqueUnit = "37";
inline constexpr const char* kDetailsInertiaUnit = "69";

// The number alone, in the value's unit and that unit's display format: a line's or a cell's.
CLunexString DetailsNumberText(const CQNTechvalue& value);
// The number, a blank and the unit: a report row's value.
CLunexString DetailsNumberWithUnit(const CQNTechvalue& value);
// The number and its unit in brackets: a summary sheet's value.
CLunexString DetailsSummaryText(const CQNTechvalue& value);

// A workbook row's cell; columns count from 1.
void SetWorkbookCell(std::vector<CLunexString>& row, int column, const CLunexString& text);
void SetWorkbookCell(std::vector<CLunexString>& row, int column, const CQNTechvalue& value);
// A resulting torque: its magnitude when it drives, "-" and the magnitude when it brakes (the
// cell keeps the "-" it starts with).
void SetSignedWorkbookCell(std::vector<CLunexString>& row, int column, const CQNTechvalue& value,
                           bool driving);
