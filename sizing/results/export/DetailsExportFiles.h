// DetailsExportFiles.h - the CSV file of a drive's characteristic lines and the default names of
// the drive-details exports.
//
// A default name is offered to the user and may become a file name in a folder: it is built from
// type codes of the catalogue, so every character other than an ASCII letter, a digit, "-", "_"
// and "." becomes "_" (a type code with "/" names no sub-folder, "\" or ".." no other folder).
#pragma once

#include <ctime>
#include <string>

#include "foundation/text/CLunexString.h"

class CCharacteristicCurveTable;
class CDrive;

// The two exports of the details page.
enum class EDetailsExportFile {
  Workbook,  // the SpreadsheetML document, ".xls"
  Csv,       // the characteristic lines, ".csv"
};

// Writes the table as CSV: the column names joined by ";", then per row its first n values, n
// the number of names but at most 6, in "%f" with "," for the decimal point, joined by ";";
// every line ends with CR LF. False, with a log line, when the file was not written exactly
// (a file whose read-back differs stays).
[[nodiscard]] bool WriteCharacteristicLinesCsv(const CCharacteristicCurveTable& table,
                                               const std::string& fileName);

// The default name of an export: the displayed motor type followed by the controller type, then
// the local time as "%Y%m%d_%H%M", then ".xls" or ".csv"; the type codes are left out without a
// drive, and for the workbook of the simulated drive. Sanitised as the header says.
CLunexString MakeDetailsExportName(const CDrive* drive, EDetailsExportFile file, const std::tm& localTime);
// The same at the current local time.
CLunexString MakeDetailsExportName(const CDrive* drive, EDetailsExportFile file);
