// ServoRotativeDriveValues.cpp - a drive's values as numbers and texts.
#include "motor-search/types/servo-rotative/ServoRotativeDriveValues.h"

#include <cstdlib>
#include <limits>
#include <string>

#include "catalogue/objects/CQNTechvalue.h"
#include "catalogue/units/UnitFormatTable.h"
#include "selection-client/data/CDrive.h"

// The value goes through text, and NaN stands for both a missing attribute and an unreadable one,
// so callers must test with isnan rather than compare.
double ReadDriveNumber(const CDrive& drive, const char* name) {
  constexpr double kNotANumber = std::numeric_limits<double>::quiet_NaN();
  if (!drive.HasAttribute(name)) return kNotANumber;
  std::string text = drive.GetAttribute(name).ToString(-1).c_str();
  for (char& c : text) {
    // In the C locale strtod stops at a comma: "1,5" would give 1, while "1.5" gives 1.5.
    if (c == ',') c = '.';
  }
  const char* begin = text.c_str();
  char* end = nullptr;
  const double value = std::strtod(begin, &end);
  // An unmoved end means no digits were read, which tells such text from a real 0.
  return end == begin ? kNotANumber : value;
}

CLunexString ReadDriveTextEither(const CDrive& drive, const char* first, const char* second) {
  // Only the first name is checked; the second is read even when the drive lacks it too.
  return drive.GetAttribute(drive.HasAttribute(first) ? first : second).ToString(-1);
}

CLunexString GetDriveCacheKey(const CDrive& drive) {
  return drive.HasAttribute("DRIVE_CACHE_DATA_ID") ? drive.GetAttribute("DRIVE_CACHE_DATA_ID").ToString(-1)
                                                   : CLunexString();
}

CLunexString DetailsNumberText(const CQNTechvalue& value) {
  return FormatTechValueText(value, GetUnitFormatTable(), false, false);
}

CLunexString DetailsNumberWithUnit(const CQNTechvalue& value) {
  return FormatTechValueText(value, GetUnitFormatTable(), true, false);
}

CLunexString DetailsSummaryText(const CQNTechvalue& value) {
  return FormatTechValueText(value, GetUnitFormatTable(), true, true);
}

void SetWorkbookCell(std::vector<CLunexString>& row, int column, const CLunexString& text) {
  // Column 1 is row[0]; the row must already hold at least column entries, as nothing is resized
  // here.
  row[column - 1] = text;
}

void SetWorkbookCell(std::vector<CLunexString>& row, int column, const CQNTechvalue& value) {
  SetWorkbookCell(row, column, DetailsNumberText(value));
}

void SetSignedWorkbookCell(std::vector<CLunexString>& row, int column, const CQNTechvalue& value,
                           bool driving) {
  if (driving) {
    SetWorkbookCell(row, column, value);
  } else {
    // Appending keeps the "-" already in the cell, so 5 becomes "-5"; the driving branch
    // overwrites it. A second braking call would append the number again.
    row[column - 1] += DetailsNumberText(value);
  }
}
