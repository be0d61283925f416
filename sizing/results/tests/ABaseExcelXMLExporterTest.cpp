// ABaseExcelXMLExporterTest.cpp - the SpreadsheetML workbook of the drive details: its frame, rows,
// rotative header, legend sheet, escaping and the written file.
//
// Expected lines are the document's published layout written out by hand: every line ends with
// CR LF after its tab indentation; a table cell is three lines; a placeholder cell's data line
// has no xml:space attribute.
#include "results/export/ABaseExcelXMLExporter.h"

#include <gtest/gtest.h>

#include <regex>
#include <string>
#include <vector>

#include "foundation/files/FileUtil.h"
#include "foundation/xml/QNirrXMLParser.h"
#include "platform/tests/support/TempFolder.h"
#include "results/export/ARotativeExcelXMLExporter.h"
#include "selection-client/data/ISelectionApplicationData.h"

namespace {

// A family exporter with fixed rows and a one-line summary sheet.
class CTestRotativeExporter : public ARotativeExcelXMLExporter {
public:
  // The base gets null for all four arguments; the rows and the summary come from the members
  // below, which a test sets before it exports.
  CTestRotativeExporter() : ARotativeExcelXMLExporter(nullptr, nullptr, nullptr, nullptr) {}

  // Hands out the rows as the test set them, even when the answer is false, so a test can check
  // that the exporter obeys the answer and not the filled rows.
  bool GetTableRows(int& columnCount, SpreadsheetRows& rows) override {
    columnCount = m_columnCount;
    rows = m_rows;
    return m_hasTable;
  }
  // The text goes out as it is, without escaping, so a test must give a complete sheet with its
  // own tabs and CR LF.
  void WriteSummarySheet(CLunexString& out) override { out += m_summary; }

  int m_columnCount = 2;
  SpreadsheetRows m_rows;
  bool m_hasTable = true;
  CLunexString m_summary;
};

// The same family with no document frame: the header writes nothing.
class CHeaderlessExporter : public CTestRotativeExporter {
public:
  void WriteWorkbookHeader(CLunexString& /*out*/) override {}
};

// An exporter that produces no text at all.
class CEmptyExporter : public CHeaderlessExporter {
public:
  // With the header already silent and m_summary empty by default, these three overrides leave the
  // exporter nothing to append.
  void WriteStyles(CLunexString& /*out*/) override {}
  void WriteDetailsSheet(CLunexString& /*out*/) override {}
  void WriteLegendSheet(CLunexString& /*out*/) override {}
};

class CTestLegendData : public ISelectionApplicationData {
public:
  int GetBrakeDigitPosition(const CLunexString& /*motorFamily*/) override { return -1; }
  // Keeps the asked export type, so a test can check which legend the exporter family requests.
  bool ReadDetailExportLegend(LegendRows& legend, const CLunexString& exportType) override {
    m_askedType = exportType;
    // The rows are added behind whatever the caller's list already holds. An empty m_rows answers
    // false, the same as having no legend.
    legend.insert(legend.end(), m_rows.begin(), m_rows.end());
    return !m_rows.empty();
  }
  LegendRows m_rows;
  CLunexString m_askedType;
};

// Installs the legend answer for one test and takes it away again.
class CLegendDataScope {
public:
  // The previous source is read in the initialiser, before the body replaces it; the other way
  // round the destructor would reinstall the test's own object. The scope does not own the data,
  // so the data must be declared before it and outlive it.
  explicit CLegendDataScope(ISelectionApplicationData* data) : m_previous(GetSelectionApplicationData()) {
    SetSelectionApplicationData(data);
  }
  ~CLegendDataScope() { SetSelectionApplicationData(m_previous); }
  // A copy would put the previous source back a second time, perhaps while another scope is
  // active.
  CLegendDataScope(const CLegendDataScope&) = delete;
  CLegendDataScope& operator=(const CLegendDataScope&) = delete;

private:
  ISelectionApplicationData* m_previous;
};

// The version given to the workbooks for one test.
class CWorkbookVersionScope {
public:
  explicit CWorkbookVersionScope(const CLunexString& version) {
    // The lambda holds its own copy of the version, because the constructor's argument may be a
    // temporary that is gone when the exporter asks.
    SetWorkbookProgramVersionSource([version] { return version; });
  }
  // This resets the source to none and not to an earlier one, so these scopes must not be nested:
  // after the inner one ended, the outer one's version would be gone.
  ~CWorkbookVersionScope() { SetWorkbookProgramVersionSource(nullptr); }
  CWorkbookVersionScope(const CWorkbookVersionScope&) = delete;
  CWorkbookVersionScope& operator=(const CWorkbookVersionScope&) = delete;
};

// The text is put in unchanged, so a caller has to pass it already escaped, as in
// Cell("A&amp;B&lt;1&gt;").
std::string Cell(const std::string& text) {
  return "\t\t\t<ss:Cell>\r\n\t\t\t\t<ss:Data ss:Type=\"String\" xml:space=\"preserve\">" + text +
         "</ss:Data>\r\n\t\t\t</ss:Cell>\r\n";
}
const std::string kPlaceholderCell =
    "\t\t\t<ss:Cell>\r\n\t\t\t\t<ss:Data ss:Type=\"String\">-</ss:Data>\r\n\t\t\t</ss:Cell>\r\n";
// Height 15 marks a data row; the table's header row has 45 and the legend's rows have no height.
// Searching for this text therefore finds data rows alone.
const std::string kRowStart = "\t\t<ss:Row ss:Height=\"15\">\r\n";
const std::string kRowEnd = "\t\t</ss:Row>\r\n";

// The texts of the document's elements, as an XML reader delivers them, and whether it parsed.
class CCollectingParser : public irr::io::QNirrXMLParser {
public:
  void OnText(const CLunexString& text) override { m_texts.push_back(text); }
  std::vector<CLunexString> m_texts;
};

// Compares whole texts, not parts of them: a cell's text has to arrive from the parser in one
// piece to be found.
bool Contains(const std::vector<CLunexString>& texts, const std::string& text) {
  for (const CLunexString& t : texts) {
    if (t == text) return true;
  }
  return false;
}

}  // namespace

TEST(ABaseExcelXMLExporterTest, EscapingKeepsReferencesAndEscapesMarkup) {
  // An ampersand survives only at the start of a complete reference: one of XML's five names, or
  // the number of a character XML allows. Number 0, the surrogate D800 and 99999999, which lies
  // above 10FFFF, are no such characters. A capital X, missing digits or a missing semicolon also
  // break the reference, so in all these cases the ampersand itself is escaped.
  const struct {
    const char* text;
    const char* expected;
  } cases[] = {
      {"plain text", "plain text"},
      {"A&B<1>", "A&amp;B&lt;1&gt;"},
      {"Phasentyp,&#10;-richtung", "Phasentyp,&#10;-richtung"},
      {"&#x41;&amp;&lt;&gt;&quot;&apos;", "&#x41;&amp;&lt;&gt;&quot;&apos;"},
      // Not references a reader without a document type accepts.
      {"&nbsp;", "&amp;nbsp;"},
      {"&#0;", "&amp;#0;"},
      {"&#xD800;", "&amp;#xD800;"},
      {"&#X41;", "&amp;#X41;"},
      {"&#;", "&amp;#;"},
      {"&#10", "&amp;#10"},
      {"&#99999999;", "&amp;#99999999;"},
      {"a & b", "a &amp; b"},
      {"end&", "end&amp;"},
      // A German phase name in the pages' 8-bit code becomes UTF-8; UTF-8 stays as it is.
      {"Beschleunigen / aufw\xE4rts", "Beschleunigen / aufw\xC3\xA4rts"},
      {"Details f\xC3\xBCr Profil 1: ", "Details f\xC3\xBCr Profil 1: "},
      {"M\xFC & <x>", "M\xC3\xBC &amp; &lt;x&gt;"},
  };
  for (const auto& row : cases) {
    // Names the failing text in the message, since all cases share one expectation.
    SCOPED_TRACE(row.text);
    EXPECT_EQ(EscapeSpreadsheetText(row.text), row.expected);
  }
}

TEST(ABaseExcelXMLExporterTest, HeaderCarriesAuthorVersionAndUtcTimeStamps) {
  // The short version drops the leading zero before the V and keeps the last two digits behind it:
  // 01V12 gives 1.12, and 02V305 gives 2.05. Texts not of that form, the empty one included, are
  // expected back unchanged.
  const struct {
    const char* version;
    const char* shortVersion;
  } cases[] = {{"01V12", "1.12"}, {"02V305", "2.05"}, {"1.12", "1.12"}, {"V1", "V1"}, {"", ""}};
  for (const auto& row : cases) {
    SCOPED_TRACE(row.version);
    // The scope lives for one pass of the loop, so each case sets its version and removes it
    // before the next one begins.
    CWorkbookVersionScope version(row.version);
    CTestRotativeExporter exporter;
    CLunexString out;
    exporter.WriteWorkbookHeader(out);
    // The author carries the version as it was given, not the short form, so 01V12 appears here
    // while the Version element shows 1.12.
    const std::string author = std::string("Mekasto ") + row.version;
    // The expectation is a pattern because the two time stamps come from the clock and can be
    // checked only by their shape. The versions are inserted with their dots escaped; otherwise
    // the dot of 1.12 would match any character. Dots are the only special characters these
    // versions contain.
    const std::regex expected(
        "<\\?xml version=\"1\\.0\"\\?>\r\n"
        "<\\?mso-application progid=\"Excel\\.Sheet\"\\?>\r\n"
        "<Workbook xmlns=\"urn:schemas-microsoft-com:office:spreadsheet\" "
        "xmlns:o=\"urn:schemas-microsoft-com:office:office\" "
        "xmlns:x=\"urn:schemas-microsoft-com:office:excel\" "
        "xmlns:ss=\"urn:schemas-microsoft-com:office:spreadsheet\" "
        "xmlns:html=\"http://www\\.w3\\.org/TR/REC-html40\">\r\n"
        "\t<DocumentProperties xmlns=\"urn:schemas-microsoft-com:office:office\">\r\n"
        "\t\t<Title>Detailwerte am Motor</Title>\r\n"
        "\t\t<Author>" +
        std::regex_replace(author, std::regex("\\."), "\\.") +
        "</Author>\r\n"
        "\t\t<LastAuthor>" +
        std::regex_replace(author, std::regex("\\."), "\\.") +
        "</LastAuthor>\r\n"
        "\t\t<Created>(\\d{4}-\\d\\d-\\d\\dT\\d\\d:\\d\\d:\\d\\dZ)</Created>\r\n"
        "\t\t<LastSaved>\\d{4}-\\d\\d-\\d\\dT\\d\\d:\\d\\d:\\d\\dZ</LastSaved>\r\n"
        "\t\t<Version>" +
        std::regex_replace(std::string(row.shortVersion), std::regex("\\."), "\\.") +
        "</Version>\r\n"
        "\t</DocumentProperties>\r\n");
    // The match must cover the whole text, so anything written before or after the header fails as
    // well.
    EXPECT_TRUE(std::regex_match(out, expected)) << out;
  }
  // 1700000000 seconds after the epoch is 14 November 2023, 22:13:20 UTC.
  EXPECT_EQ(FormatWorkbookTimeStamp(1700000000), "2023-11-14T22:13:20Z");
  // The epoch itself checks that time 0 is formatted like any other and that months, days and
  // hours are filled to two digits.
  EXPECT_EQ(FormatWorkbookTimeStamp(0), "1970-01-01T00:00:00Z");
}

TEST(ABaseExcelXMLExporterTest, RowsAreCutOrFilledToTheColumnCount) {
  // The column count rules, not the length of a row: missing cells become placeholders, surplus
  // ones are dropped. A table without rows still gets one row of placeholders, so the sheet shows
  // an empty line under its header.
  const struct {
    const char* name;
    SpreadsheetRows rows;
    int columnCount;
    std::string expected;
  } cases[] = {
      {"short row filled", {{"a"}}, 3, kRowStart + Cell("a") + kPlaceholderCell + kPlaceholderCell + kRowEnd},
      {"long row cut", {{"a", "b", "c"}}, 2, kRowStart + Cell("a") + Cell("b") + kRowEnd},
      {"two rows",
       {{"a", "b"}, {"c", "d"}},
       2,
       kRowStart + Cell("a") + Cell("b") + kRowEnd + kRowStart + Cell("c") + Cell("d") + kRowEnd},
      {"no rows", {}, 2, kRowStart + kPlaceholderCell + kPlaceholderCell + kRowEnd},
      {"escaped cell", {{"A&B<1>"}}, 1, kRowStart + Cell("A&amp;B&lt;1&gt;") + kRowEnd},
  };
  CTestRotativeExporter exporter;
  for (const auto& row : cases) {
    SCOPED_TRACE(row.name);
    // A new string for each case keeps the comparison to the rows of this case.
    CLunexString out;
    exporter.WriteTableRows(out, row.rows, row.columnCount);
    EXPECT_EQ(out, row.expected);
  }

  // The four cells are gone afterwards and two placeholders remain: the row is expected to be
  // replaced, although the method's name speaks of appending.
  SpreadsheetRow placeholders = {"x", "y", "z", "w"};
  ABaseExcelXMLExporter::AppendPlaceholderCells(placeholders, 2);
  EXPECT_EQ(placeholders, (SpreadsheetRow{"-", "-"}));
}

TEST(ABaseExcelXMLExporterTest, RotativeHeaderHasTheThirtySixPhaseTitles) {
  CTestRotativeExporter exporter;
  CLunexString out;
  exporter.WriteTableHeader(out);
  const std::string headerCellStart = "\t\t\t<ss:Cell ss:StyleID=\"Header\">\r\n";
  const std::string dataStart = "\t\t\t\t<ss:Data ss:Type=\"String\" xml:space=\"preserve\">";
  const std::string cellEnd = "</ss:Data>\r\n\t\t\t</ss:Cell>\r\n";
  // A search from behind that is limited to position 0 can match only at the start, so this tests
  // how the header begins. The first title holds &#10; as a reference, which the spreadsheet shows
  // as a line break in the cell.
  ASSERT_EQ(out.rfind("\t\t<ss:Row ss:Height=\"45\">\r\n" + headerCellStart + dataStart +
                          "Phasentyp,&#10;-richtung,-name" + cellEnd + headerCellStart + dataStart +
                          "t_i&#10;[s]" + cellEnd,
                      0),
            0u)
      << out;
  const std::string last =
      headerCellStart + dataStart + "Bewegungs-&#10;gesetz" + cellEnd + "\t\t</ss:Row>\r\n";
  // Without this check a text shorter than the expected end would make the unsigned subtraction
  // below wrap round, and substr would throw instead of reporting a failure.
  ASSERT_GE(out.size(), last.size());
  EXPECT_EQ(out.substr(out.size() - last.size()), last);
  // Counts the titles by the opening of their cells, so a title added or lost anywhere between the
  // checked first and last ones is noticed.
  size_t cells = 0;
  for (size_t at = out.find(headerCellStart); at != std::string::npos; at = out.find(headerCellStart, at + 1))
    ++cells;
  EXPECT_EQ(cells, 36u);
  // Samples from the middle of the header, each compared with its full cell, so a title that
  // merely contains one of these texts does not count.
  for (const char* title : {"M_acc_conn_elem2_eff&#10;[Nm]", "n_2_avg&#10;[1/min]", "a_2_eff&#10;[rad/s^2]"})
    EXPECT_NE(out.find(dataStart + title + cellEnd), std::string::npos) << title;
  // The titles hold no ampersand except in their line break references. An escaped one would mean
  // that &#10; had become &amp;#10; and would be shown as text.
  EXPECT_EQ(out.find("&amp;"), std::string::npos);
}

TEST(ABaseExcelXMLExporterTest, ExportWritesAWorkbookAReaderParses) {
  CTempFolder folder("results-workbook");
  CWorkbookVersionScope version("01V12");
  CTestLegendData legendData;
  // The second row carries markup characters, so the legend's escaping is checked along with its
  // layout.
  legendData.m_rows = {{"M_acc_2", "Beschleunigungsmoment"}, {"t_i", "Zeit <Phase> & Dauer"}};
  CLegendDataScope legendScope(&legendData);

  CTestRotativeExporter exporter;
  // Two cells for the default column count of 2, so the row is neither cut nor filled.
  exporter.m_rows = {{"A&B<1>", "0.5"}};
  exporter.m_summary = "\t<ss:Worksheet ss:Name=\"Zusammenfassung\">\r\n\t</ss:Worksheet>\r\n";
  const std::string file = folder.PathOf("details.xls");
  ASSERT_TRUE(exporter.Export(file));
  // The rotative family has to ask for its own legend; the type was kept by the legend data during
  // the export.
  EXPECT_EQ(legendData.m_askedType, "ROTATIVE");

  CLunexString written;
  ASSERT_TRUE(ReadTextFile(file, written));
  // The styles are compared in full. The header cells of the table refer to the style named
  // Header, so its ID has to stay the same in both places.
  const std::string styles =
      "\t<ss:Styles>\r\n"
      "\t\t<ss:Style ss:ID=\"Default\">\r\n"
      "\t\t\t<Font x:Family=\"Swiss\" ss:Size=\"10\" ss:Bold=\"0\"/>\r\n"
      "\t\t\t<ss:Alignment ss:Vertical=\"Center\" ss:WrapText=\"1\"/>\r\n"
      "\t\t</ss:Style>\r\n"
      "\t\t<ss:Style ss:ID=\"Header\">\r\n"
      "\t\t\t<Font x:Family=\"Swiss\" ss:Size=\"11\" ss:Bold=\"1\"/>\r\n"
      "\t\t\t<ss:Alignment ss:Horizontal=\"Center\" ss:Vertical=\"Center\" ss:WrapText=\"1\"/>\r\n"
      "\t\t\t<ss:Interior ss:Color=\"#E0E0E0\" ss:Pattern=\"Solid\"/>\r\n"
      "\t\t</ss:Style>\r\n"
      "\t\t<ss:Style ss:ID=\"Intro\">\r\n"
      "\t\t\t<Font x:Family=\"Swiss\" ss:Size=\"11\" ss:Bold=\"1\"/>\r\n"
      "\t\t\t<ss:Alignment ss:Horizontal=\"Center\" ss:Vertical=\"Center\" ss:WrapText=\"1\"/>\r\n"
      "\t\t</ss:Style>\r\n"
      "\t</ss:Styles>\r\n";
  // Stops at the opening of the header row; the titles themselves have their own test above.
  const std::string detailsStart =
      "\t<ss:Worksheet ss:Name=\"Details\">\r\n"
      "\t\t<ss:Table ss:DefaultColumnWidth=\"100\">\r\n"
      "\t\t<ss:Column ss:Width=\"160\"/>\r\n"
      "\t\t<ss:Row ss:Height=\"45\">\r\n";
  const std::string detailsEnd = kRowStart + Cell("A&amp;B&lt;1&gt;") + Cell("0.5") + kRowEnd +
                                 "\t\t</ss:Table>\r\n"
                                 "\t</ss:Worksheet>\r\n";
  // Legend cells are written without xml:space, so Cell() cannot build them.
  const std::string legendCell = "\t\t\t<ss:Cell>\r\n\t\t\t\t<ss:Data ss:Type=\"String\">";
  const std::string legendCellEnd = "</ss:Data>\r\n\t\t\t</ss:Cell>\r\n";
  // Everything after the details sheet, in order: the summary as given, the legend, and the
  // closing line of the workbook.
  const std::string tail = std::string(exporter.m_summary) +
                           "\t<ss:Worksheet ss:Name=\"Legende\">\r\n"
                           "\t\t<ss:Table>\r\n"
                           "\t\t<ss:Column ss:Index=\"1\" ss:Width=\"170\"/>\r\n"
                           "\t\t<ss:Column ss:Index=\"2\" ss:Width=\"700\"/>\r\n"
                           "\t\t<ss:Row>\r\n" +
                           legendCell + "M_acc_2" + legendCellEnd + legendCell + "Beschleunigungsmoment" +
                           legendCellEnd + "\t\t</ss:Row>\r\n\t\t<ss:Row>\r\n" + legendCell + "t_i" +
                           legendCellEnd + legendCell + "Zeit &lt;Phase&gt; &amp; Dauer" + legendCellEnd +
                           "\t\t</ss:Row>\r\n"
                           "\t\t</ss:Table>\r\n"
                           "\t</ss:Worksheet>\r\n"
                           "</Workbook>\r\n";

  const size_t stylesAt = written.find(styles);
  ASSERT_NE(stylesAt, std::string::npos);
  // Searching for the joined text proves that the header, the styles and the details sheet follow
  // each other with nothing in between.
  EXPECT_NE(
      written.find("\t\t<Version>1.12</Version>\r\n\t</DocumentProperties>\r\n" + styles + detailsStart),
      std::string::npos);
  const size_t detailsEndAt = written.find(detailsEnd);
  ASSERT_NE(detailsEndAt, std::string::npos);
  // Compares up to the end of the file, so any text after the closing line fails too.
  EXPECT_EQ(written.substr(detailsEndAt + detailsEnd.size()), tail);
  // Every line ends with CR LF.
  EXPECT_EQ(std::regex_search(written, std::regex("[^\r]\n")), false);
  // The pattern above looks only at line feeds that are there; a last line without one would pass
  // it, hence this check of the end.
  EXPECT_EQ(written.substr(written.size() - 2), "\r\n");

  // Reads the file back as XML. The parser resolves the references, so the expected texts are the
  // original ones: &lt; is < again and &#10; is a line feed.
  CCollectingParser parser;
  ASSERT_TRUE(parser.ParseFile(file));
  EXPECT_TRUE(Contains(parser.m_texts, "A&B<1>"));
  EXPECT_TRUE(Contains(parser.m_texts, "Zeit <Phase> & Dauer"));
  EXPECT_TRUE(Contains(parser.m_texts, "Phasentyp,\n-richtung,-name"));
  EXPECT_TRUE(Contains(parser.m_texts, "Mekasto 01V12"));
}

TEST(ABaseExcelXMLExporterTest, LegendAndTableMayBeMissing) {
  CTempFolder folder("results-workbook");
  // Installs no legend source at all. The legend sheet is still expected, with its two columns and
  // no rows.
  CLegendDataScope noLegend(nullptr);
  CTestRotativeExporter exporter;
  exporter.m_hasTable = false;
  // Rows are set although the table is reported missing; if the exporter ignored the answer, these
  // words would appear in the file.
  exporter.m_rows = {{"never", "written"}};
  const std::string file = folder.PathOf("bare.xls");
  ASSERT_TRUE(exporter.Export(file));
  CLunexString written;
  ASSERT_TRUE(ReadTextFile(file, written));
  EXPECT_EQ(written.find("never"), std::string::npos);
  // Not even the row of placeholders that an empty table gets may be there. The header row does
  // not disturb this search, as its height differs.
  EXPECT_EQ(written.find(kRowStart), std::string::npos);
  const std::string legendSheet =
      "\t<ss:Worksheet ss:Name=\"Legende\">\r\n\t\t<ss:Table>\r\n\t\t<ss:Column ss:Index=\"1\" "
      "ss:Width=\"170\"/>\r\n"
      "\t\t<ss:Column ss:Index=\"2\" "
      "ss:Width=\"700\"/>\r\n\t\t</ss:Table>\r\n\t</ss:Worksheet>\r\n</Workbook>\r\n";
  // Guards the subtraction below against a file shorter than the expected end.
  ASSERT_GE(written.size(), legendSheet.size());
  EXPECT_EQ(written.substr(written.size() - legendSheet.size()), legendSheet);
  CCollectingParser parser;
  EXPECT_TRUE(parser.ParseFile(file));
}

TEST(ABaseExcelXMLExporterTest, NoHeaderNoClosingLineAndNoTextNoFile) {
  CTempFolder folder("results-workbook");
  CLegendDataScope noLegend(nullptr);

  CHeaderlessExporter headerless;
  const std::string headerlessFile = folder.PathOf("headerless.xls");
  ASSERT_TRUE(headerless.Export(headerlessFile));
  CLunexString written;
  ASSERT_TRUE(ReadTextFile(headerlessFile, written));
  // The file has to begin with the styles, as nothing comes before them without a header.
  EXPECT_EQ(written.rfind("\t<ss:Styles>\r\n", 0), 0u);
  // Neither the opening nor the closing element may appear: a closing line alone would make the
  // text ill-formed. The sheets do not match, since their element is called Worksheet.
  EXPECT_EQ(written.find("Workbook"), std::string::npos);

  CEmptyExporter empty;
  const std::string emptyFile = folder.PathOf("empty.xls");
  // An export without text fails, and the next line checks that it leaves no empty file behind.
  EXPECT_FALSE(empty.Export(emptyFile));
  EXPECT_FALSE(CheckFilePath(emptyFile, kCheckPathReadable));

  // A folder that cannot exist: its parent is a file.
  ASSERT_TRUE(WriteTextFile("x", folder.PathOf("plain")));
  // This exporter does have text to write, so the failure can come only from the path.
  CTestRotativeExporter exporter;
  EXPECT_FALSE(exporter.Export(folder.PathOf("plain/details.xls")));
}
