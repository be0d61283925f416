// ABaseExcelXMLExporter.cpp - the frame, styles, sheet "Details" and row writers of the workbooks.
#include "results/export/ABaseExcelXMLExporter.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <string_view>
#include <utility>

#include "foundation/files/FileUtil.h"
#include "foundation/files/Utf8Conv.h"
#include "foundation/log/QNLogTrace.h"

namespace {

// Assembles a SpreadsheetML workbook as one string and writes it to a file. Export drives the
// order: frame and styles, then the details, summary and legend sheets, whose content comes from
// the virtual methods of a derived class. The row writers put each text through
// EscapeSpreadsheetText and each line through AppendSpreadsheetLine or the same CR LF pattern. The
// only state shared between exporters is the version source held here, which is called again for
// each workbook header; while none is installed the version is empty.
std::function<CLunexString()> g_workbookProgramVersionSource;

// The characters XML 1.0 allows: tab, line feed and carriage return are the only ones below 0x20,
// and the surrogate range 0xD800 to 0xDFFF is left out.
bool IsXmlCharacterCode(uint32_t code) {
  return code == 0x9 || code == 0xA || code == 0xD || (code >= 0x20 && code <= 0xD7FF) ||
         (code >= 0xE000 && code <= 0xFFFD) || (code >= 0x10000 && code <= 0x10FFFF);
}

// The -1 for any other character is what ends the digit loop of the caller.
int SpreadsheetHexDigit(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

// The length of the character reference at the start of the text ("&#10;", "&#x41;"); 0 when
// the text does not start with one of a character XML allows.
size_t SpreadsheetCharacterReferenceLength(std::string_view text) {
  // The shortest possible reference, such as "&#9;", has four characters, which also makes the
  // access to text[2] below valid.
  if (text.size() < 4 || text[0] != '&' || text[1] != '#') return 0;
  // XML accepts only the small x. In "&#X41;" the X is read as a decimal digit, fails, and the
  // result is 0.
  const bool hex = text[2] == 'x';
  const uint32_t base = hex ? 16 : 10;
  size_t position = hex ? 3 : 2;
  uint32_t code = 0;
  size_t digits = 0;
  // Eight digits or more are refused (escaped): no code point needs them without leading zeros,
  // and the value read stays within 32 bits.
  for (; position < text.size() && digits < 8; ++position, ++digits) {
    const int digit = hex ? SpreadsheetHexDigit(text[position])
                          : (text[position] >= '0' && text[position] <= '9' ? text[position] - '0' : -1);
    if (digit < 0) break;
    code = code * base + static_cast<uint32_t>(digit);
  }
  // For "&#x41;" the loop reads 4 and 1, giving 4 * 16 + 1 = 65, and stops at the semicolon at
  // position 5, so the length is 6. Missing digits or a missing semicolon give 0.
  if (digits == 0 || digits >= 8 || position >= text.size() || text[position] != ';') return 0;
  return IsXmlCharacterCode(code) ? position + 1 : 0;
}

bool StartsWithPredefinedEntity(std::string_view text) {
  static constexpr std::array<std::string_view, 5> kEntities = {"&amp;", "&lt;", "&gt;", "&quot;", "&apos;"};
  // substr cuts at the end of the text, so a text shorter than the entity simply compares unequal.
  return std::any_of(kEntities.begin(), kEntities.end(),
                     [text](std::string_view entity) { return text.substr(0, entity.size()) == entity; });
}

// Only the text is escaped. The two start tags go out as they are, so they must be complete markup
// that matches the closing tags written here.
void AppendSpreadsheetCell(CLunexString& out, const CLunexString& cellStart, const CLunexString& dataStart,
                           const CLunexString& text) {
  out += "\t\t\t" + cellStart + "\r\n";
  out += "\t\t\t\t" + dataStart + EscapeSpreadsheetText(text) + "</ss:Data>\r\n";
  out += "\t\t\t</ss:Cell>\r\n";
}

}  // namespace

CLunexString EscapeSpreadsheetText(const CLunexString& source) {
  // The document is UTF-8: a text in the pages' 8-bit code (a translation read for a page, such
  // as a German phase name) becomes UTF-8 first. Whether it had to does not matter here.
  CLunexString text = source;
  (void)MakeValidUtf8(text);
  if (text.find_first_of("<>&") == CLunexString::npos) return text;
  CLunexString escaped;
  escaped.reserve(text.size() + 16);
  const std::string_view view(text);
  // Going byte by byte is fine in UTF-8, because every byte of a multi-byte character is 0x80 or
  // above and cannot equal one of the three markup characters.
  for (size_t i = 0; i < view.size(); ++i) {
    const char c = view[i];
    if (c == '<') {
      escaped += "&lt;";
    } else if (c == '>') {
      escaped += "&gt;";
    } else if (c == '&') {
      const std::string_view rest = view.substr(i);
      // Only the ampersand is decided here; the rest of a reference is copied by the following
      // rounds. "A & B &lt; C" becomes "A &amp; B &lt; C", so text that is already escaped is not
      // escaped twice.
      escaped +=
          (SpreadsheetCharacterReferenceLength(rest) > 0 || StartsWithPredefinedEntity(rest)) ? "&" : "&amp;";
    } else {
      escaped += c;
    }
  }
  return escaped;
}

void SetWorkbookProgramVersionSource(std::function<CLunexString()> source) {
  g_workbookProgramVersionSource = std::move(source);
}

CLunexString GetWorkbookProgramVersion() {
  return g_workbookProgramVersionSource ? g_workbookProgramVersionSource() : CLunexString();
}

CLunexString MakeWorkbookShortVersion(const CLunexString& version) {
  // The length check also covers the index 1 and the size() - 2 used below. With six characters,
  // "01V123" gives "1.23": the middle is dropped, not the end.
  if (version.size() < 5) return version;
  CLunexString shortVersion(std::string(1, version[1]));
  shortVersion += '.';
  shortVersion.append(version, version.size() - 2, 2);
  return shortVersion;
}

CLunexString FormatWorkbookTimeStamp(std::time_t time) {
  std::tm utc{};
  if (gmtime_r(&time, &utc) == nullptr) return "";
  char buffer[128];
  // strftime returns 0 when the result does not fit, which gives an empty string here.
  const size_t length = std::strftime(buffer, sizeof(buffer), "%Y-%m-%dT%H:%M:%SZ", &utc);
  return CLunexString(std::string(buffer, length));
}

ABaseExcelXMLExporter::ABaseExcelXMLExporter(CDrive* drive, ABaseFilter* filter,
                                             ABaseTechnicalSearchData* searchData,
                                             CBaseController* profileController)
    : m_drive(drive), m_filter(filter), m_searchData(searchData), m_profileController(profileController) {}

void ABaseExcelXMLExporter::AppendSpreadsheetLine(CLunexString& out, int tabs, const CLunexString& content) {
  // A negative count would turn into a huge size_t, so it is raised to 0 before the cast.
  out.append(static_cast<size_t>(std::max(tabs, 0)), '\t');
  out += content;
  out += "\r\n";
}

void ABaseExcelXMLExporter::WriteWorkbookHeader(CLunexString& out) {
  // Version and time are each read once, so the author and version entries agree and both time
  // stamps are identical.
  const CLunexString version = GetWorkbookProgramVersion();
  const CLunexString author = "Mekasto " + version;
  const CLunexString timeStamp = FormatWorkbookTimeStamp(std::time(nullptr));
  AppendSpreadsheetLine(out, 0, "<?xml version=\"1.0\"?>");
  AppendSpreadsheetLine(out, 0, "<?mso-application progid=\"Excel.Sheet\"?>");
  AppendSpreadsheetLine(out, 0,
                        "<Workbook xmlns=\"urn:schemas-microsoft-com:office:spreadsheet\" "
                        "xmlns:o=\"urn:schemas-microsoft-com:office:office\" "
                        "xmlns:x=\"urn:schemas-microsoft-com:office:excel\" "
                        "xmlns:ss=\"urn:schemas-microsoft-com:office:spreadsheet\" "
                        "xmlns:html=\"http://www.w3.org/TR/REC-html40\">");
  AppendSpreadsheetLine(out, 1, "<DocumentProperties xmlns=\"urn:schemas-microsoft-com:office:office\">");
  AppendSpreadsheetLine(out, 2, "<Title>Detailwerte am Motor</Title>");
  AppendSpreadsheetLine(out, 2, "<Author>" + EscapeSpreadsheetText(author) + "</Author>");
  AppendSpreadsheetLine(out, 2, "<LastAuthor>" + EscapeSpreadsheetText(author) + "</LastAuthor>");
  AppendSpreadsheetLine(out, 2, "<Created>" + timeStamp + "</Created>");
  AppendSpreadsheetLine(out, 2, "<LastSaved>" + timeStamp + "</LastSaved>");
  AppendSpreadsheetLine(
      out, 2, "<Version>" + EscapeSpreadsheetText(MakeWorkbookShortVersion(version)) + "</Version>");
  AppendSpreadsheetLine(out, 1, "</DocumentProperties>");
}

void ABaseExcelXMLExporter::WriteStyles(CLunexString& out) {
  // Font has no prefix while Alignment has ss:, yet both are in the same namespace, because
  // WriteWorkbookHeader binds the default namespace and ss to the same URN. An override of the
  // header has to keep both bindings.
  static constexpr const char* kHeaderFont = "<Font x:Family=\"Swiss\" ss:Size=\"11\" ss:Bold=\"1\"/>";
  static constexpr const char* kCentred =
      "<ss:Alignment ss:Horizontal=\"Center\" ss:Vertical=\"Center\" ss:WrapText=\"1\"/>";
  AppendSpreadsheetLine(out, 1, "<ss:Styles>");
  AppendSpreadsheetLine(out, 2, "<ss:Style ss:ID=\"Default\">");
  AppendSpreadsheetLine(out, 3, "<Font x:Family=\"Swiss\" ss:Size=\"10\" ss:Bold=\"0\"/>");
  AppendSpreadsheetLine(out, 3, "<ss:Alignment ss:Vertical=\"Center\" ss:WrapText=\"1\"/>");
  AppendSpreadsheetLine(out, 2, "</ss:Style>");
  AppendSpreadsheetLine(out, 2, "<ss:Style ss:ID=\"Header\">");
  AppendSpreadsheetLine(out, 3, kHeaderFont);
  AppendSpreadsheetLine(out, 3, kCentred);
  AppendSpreadsheetLine(out, 3, "<ss:Interior ss:Color=\"#E0E0E0\" ss:Pattern=\"Solid\"/>");
  AppendSpreadsheetLine(out, 2, "</ss:Style>");
  AppendSpreadsheetLine(out, 2, "<ss:Style ss:ID=\"Intro\">");
  AppendSpreadsheetLine(out, 3, kHeaderFont);
  AppendSpreadsheetLine(out, 3, kCentred);
  AppendSpreadsheetLine(out, 2, "</ss:Style>");
  AppendSpreadsheetLine(out, 1, "</ss:Styles>");
}

void ABaseExcelXMLExporter::WriteDetailsSheet(CLunexString& out) {
  AppendSpreadsheetLine(out, 1, "<ss:Worksheet ss:Name=\"Details\">");
  AppendSpreadsheetLine(out, 2, "<ss:Table ss:DefaultColumnWidth=\"100\">");
  // Widens the first column only; the others keep the table's default of 100. Column elements must
  // stand before the first row.
  AppendSpreadsheetLine(out, 2, "<ss:Column ss:Width=\"160\"/>");
  WriteTableHeader(out);
  int columnCount = 0;
  SpreadsheetRows rows;
  // On false the table holds just what WriteTableHeader wrote. True with an empty list still gives
  // one row of placeholders, through WriteTableRows.
  if (GetTableRows(columnCount, rows)) WriteTableRows(out, rows, columnCount);
  AppendSpreadsheetLine(out, 2, "</ss:Table>");
  AppendSpreadsheetLine(out, 1, "</ss:Worksheet>");
}

bool ABaseExcelXMLExporter::Export(const CLunexString& fileName) {
  // Kept apart from the document text because its being empty decides later whether a closing
  // Workbook tag is due.
  CLunexString header;
  WriteWorkbookHeader(header);
  CLunexString text = header;
  WriteStyles(text);
  CLunexString sheet;
  WriteDetailsSheet(sheet);
  text += sheet;
  // The buffer is reused, so it is cleared before each sheet; otherwise the previous sheet would
  // be appended a second time.
  sheet.clear();
  WriteSummarySheet(sheet);
  text += sheet;
  sheet.clear();
  WriteLegendSheet(sheet);
  text += sheet;
  if (!header.empty()) AppendSpreadsheetLine(text, 0, "</Workbook>");
  // Reached only if the header, the styles and all three sheets wrote nothing, which takes
  // overrides of the base's own writers.
  if (text.empty()) {
    QNLogTrace::GetInstance().Printf("ABaseExcelXMLExporter::Export: empty document, %s not written\n",
                                     fileName.c_str());
    return false;
  }
  if (!WriteTextFile(text, fileName)) {
    QNLogTrace::GetInstance().Printf("ABaseExcelXMLExporter::Export: %s not written\n", fileName.c_str());
    return false;
  }
  return true;
}

void ABaseExcelXMLExporter::WriteTableRows(CLunexString& out, const SpreadsheetRows& rows,
                                           int columnCount) const {
  const size_t count = static_cast<size_t>(std::max(columnCount, 0));
  // One row without cells: every column then takes the placeholder branch below, so an empty table
  // needs no code of its own.
  static const SpreadsheetRows kOnePlaceholderRow(1);
  for (const SpreadsheetRow& row : rows.empty() ? kOnePlaceholderRow : rows) {
    AppendSpreadsheetLine(out, 2, "<ss:Row ss:Height=\"15\">");
    for (size_t cell = 0; cell < count; ++cell) {
      // With three columns, a row holding only "a" becomes "a", "-", "-", and a fourth text would
      // be dropped. An empty text inside the row counts as present and stays empty. Only real
      // texts ask for their white space to be preserved.
      if (cell < row.size()) {
        AppendSpreadsheetCell(out, "<ss:Cell>", "<ss:Data ss:Type=\"String\" xml:space=\"preserve\">",
                              row[cell]);
      } else {
        AppendSpreadsheetCell(out, "<ss:Cell>", "<ss:Data ss:Type=\"String\">", "-");
      }
    }
    AppendSpreadsheetLine(out, 2, "</ss:Row>");
  }
}

void ABaseExcelXMLExporter::WriteLegendRows(
    CLunexString& out, const std::vector<std::pair<CLunexString, CLunexString>>& pairs) const {
  // No pairs write no rows; there is no placeholder row as in WriteTableRows.
  for (const auto& [symbol, description] : pairs) {
    AppendSpreadsheetLine(out, 2, "<ss:Row>");
    AppendSpreadsheetCell(out, "<ss:Cell>", "<ss:Data ss:Type=\"String\">", symbol);
    AppendSpreadsheetCell(out, "<ss:Cell>", "<ss:Data ss:Type=\"String\">", description);
    AppendSpreadsheetLine(out, 2, "</ss:Row>");
  }
}

void ABaseExcelXMLExporter::AppendPlaceholderCells(SpreadsheetRow& row, int count) {
  // assign replaces the earlier contents, so cells already in the row are lost; a negative count
  // leaves the row empty.
  row.assign(static_cast<size_t>(std::max(count, 0)), CLunexString("-"));
}
