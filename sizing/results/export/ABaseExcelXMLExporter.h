// ABaseExcelXMLExporter.h - the base of the drive-details workbooks in SpreadsheetML (the XML
// Spreadsheet 2003 format).
//
// The base writes the document frame (prolog, workbook start and document properties), the three
// cell styles and the sheet "Details"; a family's exporter supplies the rows of that sheet, its
// header row, a summary sheet and a legend sheet through the pure operations. Export joins the
// parts and writes the file with a read-back check.
//
// Invariants:
//  1. Every line of the document ends with CR LF and starts with its tab indentation.
//  2. Every text that did not come from this file (cell texts, legend symbols and descriptions)
//     passes EscapeSpreadsheetText, so a "<" or "&" in a phase name, a type code or a database
//     text cannot break the document; texts without markup characters stay byte for byte.
//  3. The exporter owns nothing: drive, filter, search data and profile controller are borrowed
//     and outlive it (any of them may be null; the base never reads them).
#pragma once

#include <ctime>
#include <functional>
#include <utility>
#include <vector>

#include "foundation/text/CLunexString.h"

class ABaseFilter;
class ABaseTechnicalSearchData;
class CDrive;
class CBaseController;

// One row of a sheet: one text a cell.
using SpreadsheetRow = std::vector<CLunexString>;
using SpreadsheetRows = std::vector<SpreadsheetRow>;

// The text made safe as XML character data of the UTF-8 document: bytes that are not UTF-8 are
// taken as Latin-1 (the pages' 8-bit code, MakeValidUtf8) and written as UTF-8; "<" and ">"
// become "&lt;" and "&gt;", and every "&" becomes "&amp;" unless it begins a character reference
// ("&#10;", "&#x41;" of a character XML allows) or one of the five predefined entity references
// ("&amp;", "&lt;", "&gt;", "&quot;", "&apos;"), which a reader without a document type knows.
// Other texts are returned unchanged.
CLunexString EscapeSpreadsheetText(const CLunexString& text);

// Where the workbooks take the program version from (the configuration's PROGRAM_VERSION); the
// program installs it at start-up and the source is asked at every export, since the
// configuration is read later, when the catalogue opens. Without a source the version is "".
void SetWorkbookProgramVersionSource(std::function<CLunexString()> source);
CLunexString GetWorkbookProgramVersion();

// The document property Version: for a version text of at least 5 characters its second
// character, "." and its last two characters ("01V12" gives "1.12"); a shorter text whole.
CLunexString MakeWorkbookShortVersion(const CLunexString& version);

// The time in UTC as "%Y-%m-%dT%H:%M:%SZ"; "" when it cannot be formatted.
CLunexString FormatWorkbookTimeStamp(std::time_t time);

class ABaseExcelXMLExporter {
public:
  ABaseExcelXMLExporter(CDrive* drive, ABaseFilter* filter, ABaseTechnicalSearchData* searchData,
                        CBaseController* profileController);
  ABaseExcelXMLExporter(const ABaseExcelXMLExporter&) = delete;
  ABaseExcelXMLExporter& operator=(const ABaseExcelXMLExporter&) = delete;
  virtual ~ABaseExcelXMLExporter() = default;

  // The rows of the sheet "Details" and the number of cells every row gets; false when the
  // family has no table.
  [[nodiscard]] virtual bool GetTableRows(int& columnCount, SpreadsheetRows& rows) = 0;
  // The prolog, the workbook start and the document properties (author, time stamps, version).
  virtual void WriteWorkbookHeader(CLunexString& out);
  // The styles "Default", "Header" and "Intro".
  virtual void WriteStyles(CLunexString& out);
  // The sheet "Details": its columns, the table header, and the table rows when GetTableRows
  // answers true.
  virtual void WriteDetailsSheet(CLunexString& out);
  // A family's summary sheet, or nothing.
  virtual void WriteSummarySheet(CLunexString& out) = 0;
  virtual void WriteLegendSheet(CLunexString& out) = 0;
  // The header row of the sheet "Details".
  virtual void WriteTableHeader(CLunexString& out) = 0;

  // Builds the document: header and styles, then the sheet "Details", the summary and the legend
  // sheet each only when not empty, then "</Workbook>" only when the header is not empty. Writes
  // it with WriteTextFile. False, with a log line, when the document is empty (nothing is
  // written) or the file was not written exactly (a file whose read-back differs stays).
  [[nodiscard]] bool Export(const CLunexString& fileName);

  // Each row with exactly columnCount cells: a longer row is cut, a shorter one completed with
  // "-" placeholder cells; no rows give one row of placeholder cells.
  void WriteTableRows(CLunexString& out, const SpreadsheetRows& rows, int columnCount) const;
  // One row per (symbol, description) pair, two cells each.
  void WriteLegendRows(CLunexString& out,
                       const std::vector<std::pair<CLunexString, CLunexString>>& pairs) const;
  // Empties the row and fills it with count cells "-".
  static void AppendPlaceholderCells(SpreadsheetRow& row, int count);

  CDrive* GetDrive() const { return m_drive; }
  ABaseFilter* GetFilter() const { return m_filter; }
  ABaseTechnicalSearchData* GetSearchData() const { return m_searchData; }
  CBaseController* GetProfileController() const { return m_profileController; }

protected:
  // One line: the tabs, the content and CR LF.
  static void AppendSpreadsheetLine(CLunexString& out, int tabs, const CLunexString& content);

private:
  CDrive* m_drive;
  ABaseFilter* m_filter;
  ABaseTechnicalSearchData* m_searchData;
  CBaseController* m_profileController;  // the axis's motion-profile controller
};
