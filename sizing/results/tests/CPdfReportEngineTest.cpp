// CPdfReportEngineTest.cpp - reports printed as PDF files from fixture rows and a fixture layout,
// read back with pdftotext and pdftoppm.
#include "results/report/CPdfReportEngine.h"

#include <FreeImage.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "foundation/files/FileUtil.h"
#include "platform/tests/support/TempFolder.h"
#include "results/report/COstryHaldorLL16.h"
#include "results/report/CReportLayout.h"

namespace {

// Prints fixture rows through the report job and the PDF engine into a temporary folder, then
// checks the result by its extracted text and by comparing a rendered page with a reference
// picture. SetUp writes this layout, Print makes report.pdf from it, and PdfText reads that file
// back, so a print has to come before any reading. One test calls the engine directly, in the
// order the table loop would, to reach a row taller than a page. The layout reader is also tested
// alone, on texts it must refuse and on its choice of rows.
constexpr const char* kFixtureLayout =
    "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
    "<report-layout page-label=\"Page\">\n"
    "  <row command=\"Block Header\" kind=\"title\" size=\"13\" bold=\"true\"/>\n"
    "  <row command=\"Data Line\" kind=\"table\" widths=\"70 40 40 30\" align=\"left right left left\"/>\n"
    "  <row command=\"Data Line\" group=\"Titles\" kind=\"table\" widths=\"70 40 40 30\" bold=\"true\"/>\n"
    "  <row command=\"Empty Line\" kind=\"spacer\" height=\"4\"/>\n"
    "  <row command=\"Drawing Test\" kind=\"drawing\" variable=\"DRAWING_TEST\" height=\"50\"/>\n"
    "</report-layout>\n";

// The report job with a drawing of its own: a framed diagonal and a filled box, as vectors.
class CFixtureReportJob : public COstryHaldorLL16 {
public:
  using COstryHaldorLL16::COstryHaldorLL16;
  // Counts only the drawings it really makes; a missing canvas or another name returns 0 without
  // drawing. Positions are offsets from the rectangle handed in, so the picture moves with the
  // place the layout gives it.
  int DrawUserObject(const ReportDrawing* drawing) override {
    if (drawing == nullptr || drawing->canvas == nullptr || drawing->name != "DRAWING_TEST") return 0;
    IChartCanvas& canvas = *drawing->canvas;
    const ChartRect& rect = drawing->rect;
    ++drawings;
    canvas.SetPen(0x000000, 0, 1);
    canvas.SetBrush(0xFFFFFF);
    canvas.Rectangle(rect);
    canvas.SetPen(0x0000FF, 0, 2);
    // Top is the smaller y here, so the line rises from the lower left to the upper right corner,
    // 13 units inside the frame.
    canvas.Polyline({{rect.left + 13, rect.bottom - 13}, {rect.right - 13, rect.top + 13}});
    canvas.FillRect({rect.left + 27, rect.top + 27, rect.left + 133, rect.top + 80}, 0x147800);
    canvas.SetFont(16, false);
    canvas.SetTextColor(0x000000);
    canvas.TextOut({rect.left + 147, rect.top + 33}, "Speed-torque");
    return 0;
  }
  int drawings = 0;
};

// Fills the columns from the first one on and leaves the others unset. The list must not hold more
// entries than the row has values.
PrintoutRow MakeRow(const char* command, const char* group, std::vector<const char*> values) {
  PrintoutRow row;
  row.command = command;
  row.group = group;
  for (size_t value = 0; value < values.size(); ++value) row.values[value] = values[value];
  return row;
}

class CPdfReportEngineTest : public testing::Test {
protected:
  void SetUp() override {
    // The temporary stream is closed at the end of the statement, so the layout is completely
    // written before a print reads it.
    std::ofstream(m_folder.PathOf("layout.xml")) << kFixtureLayout;
    // Fixed versions keep the page header the same from run to run; the text checks and the
    // reference picture depend on it.
    SetReportVersionsSource([](CLunexString& program, CLunexString& database) {
      program = "4.2.1";
      database = "2024-07";
    });
  }
  // Runs even after a failed assertion has left the test body, so the versions do not reach later
  // tests.
  void TearDown() override { SetReportVersionsSource(nullptr); }

  // Prints the rows into report.pdf; the job's answer.
  int Print(const std::vector<PrintoutRow>& rows, int* drawings = nullptr) {
    // The job and the engine it owns end with this call, so both are gone before a test opens the
    // PDF.
    CFixtureReportJob job(std::make_unique<CPdfReportEngine>(m_folder.PathOf("report.pdf")));
    PrintoutData data;
    data.rows = rows;
    job.SetRows(data);
    const int result = job.PrintPreview(m_folder.PathOf("layout.xml"), "Fixture report");
    if (drawings != nullptr) *drawings = job.drawings;
    return result;
  }
  // The text of the pages (pdftotext, reading order); "" when the tool failed.
  std::string PdfText(int firstPage = 0, int lastPage = 0) const {
    std::string command = "pdftotext -enc UTF-8";
    // Page 0 means the whole document, and lastPage counts only together with a firstPage: (2, 2)
    // adds " -f 2 -l 2".
    if (firstPage > 0) command += " -f " + std::to_string(firstPage) + " -l " + std::to_string(lastPage);
    // The single quotes keep a path with spaces together as one argument for the shell.
    command += " '" + m_folder.PathOf("report.pdf") + "' '" + m_folder.PathOf("report.txt") + "'";
    if (std::system(command.c_str()) != 0) return {};
    CLunexString text;
    return ReadTextFile(m_folder.PathOf("report.txt"), text) ? std::string(text) : std::string();
  }
  // Texts in the order given, each after the one before.
  static void ExpectInOrder(const std::string& text, const std::vector<std::string>& parts) {
    size_t at = 0;
    for (const std::string& part : parts) {
      const size_t found = text.find(part, at);
      EXPECT_NE(found, std::string::npos) << "\"" << part << "\" missing or out of order in:\n" << text;
      // The next search starts behind the match: "Row 01" found at 40 moves it to 46. A missing
      // part leaves the position alone, so the parts after it are still checked.
      if (found != std::string::npos) at = found + part.size();
    }
  }

  CTempFolder m_folder;
};

TEST_F(CPdfReportEngineTest, TheRowsTextsInOrderAndTheOverflowOnPageTwo) {
  std::vector<PrintoutRow> rows{MakeRow("Block Header", "Project Data", {"Block Project Data"}),
                                MakeRow("Data Line", "Titles", {"Quantity", "Value", "Unit", "Note"}),
                                MakeRow("Data Line", "Data", {"Moving mass", "12.5", "kg", "with load"}),
                                MakeRow("Unknown", "Data", {"never printed"}), MakeRow("Empty Line", "", {})};
  for (int row = 1; row <= 70; ++row) {
    char name[16];
    // Two digits keep the names distinct in a text search; "Row 1" would also be found inside "Row
    // 10".
    std::snprintf(name, sizeof name, "Row %02d", row);
    rows.push_back(MakeRow("Data Line", "Data", {"x", "y"}));
    rows.back().values[0] = name;
  }
  ASSERT_EQ(Print(rows), 0);

  const std::string text = PdfText();
  ASSERT_FALSE(text.empty());
  ExpectInOrder(text, {"ProgramVersion 4.2.1", "Block Project Data", "Quantity", "Moving mass", "12.5",
                       "Row 01", "Row 02", "Row 40", "Row 70"});
  EXPECT_EQ(text.find("never printed"), std::string::npos);
  // Page 2 repeats the header, continues the rows and carries its number.
  const std::string second = PdfText(2, 2);
  ExpectInOrder(second, {"ProgramVersion 4.2.1", "DBVersion 2024-07"});
  EXPECT_NE(second.find("Row 70"), std::string::npos);
  // The first data row must not come back: only the header is repeated on the new page.
  EXPECT_EQ(second.find("Row 01"), std::string::npos);
  EXPECT_NE(second.find("Page 2"), std::string::npos);
  EXPECT_NE(PdfText(1, 1).find("Page 1"), std::string::npos);
}

TEST_F(CPdfReportEngineTest, ATextInThePagesEightBitCodeIsPrintedAndTheRowsAfterIt) {
  // The details assistants' rows carry translations read for the pages, in Latin-1.
  ASSERT_EQ(Print({MakeRow("Data Line", "Selected Drive", {"Inertia of the motor", "0.0125 kg\xB7m\xB2"}),
                   MakeRow("Data Line", "Selected Drive", {"Tr\xE4gheitsmoment", "0.5 kg\xB7m\xB2"}),
                   MakeRow("Data Line", "Computed Drive Data", {"Mass of the web", "100.00 kg"})}),
            0);
  // pdftotext is asked for UTF-8, so the same characters are expected here as Unicode.
  ExpectInOrder(PdfText(), {"Inertia of the motor", "0.0125 kg\u00B7m\u00B2", "Tr\u00E4gheitsmoment",
                            "0.5 kg\u00B7m\u00B2", "Mass of the web", "100.00 kg"});
}

TEST_F(CPdfReportEngineTest, LongCellsWrapAndLineFeedsBreak) {
  ASSERT_EQ(
      Print({MakeRow("Data Line", "Data",
                     {"first line\nsecond line", "a long value of several words that wraps", "kg", ""})}),
      0);
  std::string text = PdfText(1, 1);
  // Each wrapped piece is a line of its own.
  std::vector<std::string> lines;
  std::istringstream stream(text);
  for (std::string line; std::getline(stream, line);) lines.push_back(line);
  int linesOfTheValue = 0;
  for (const std::string& line : lines) {
    // "long" stands near the start of the value and "wraps" at its end. Unwrapped, both would be
    // on one line and the count would be 1.
    if (line.find("long") != std::string::npos || line.find("wraps") != std::string::npos) ++linesOfTheValue;
  }
  EXPECT_GE(linesOfTheValue, 2) << text;
  ExpectInOrder(text, {"first line", "second line"});
}

TEST_F(CPdfReportEngineTest, ARowTallerThanThePageIsScaledOntoTheNextPage) {
  CPdfReportEngine engine(m_folder.PathOf("report.pdf"));
  ASSERT_GE(engine.OpenJob(-1), 0);
  ASSERT_EQ(engine.StartPrinting(kReportObjectList, m_folder.PathOf("layout.xml"), false, "T"), 0);
  ASSERT_EQ(engine.PrintRecord(), 0);
  // Fields keep their text until they are defined again, so GROUP is still "Data" when the tall
  // row is printed.
  engine.DefineField("COMMAND", "Data Line");
  engine.DefineField("GROUP", "Data");
  engine.DefineField("VALUE1", "Before");
  ASSERT_EQ(engine.PrintTableLine(), 0);
  std::string tall;
  for (int line = 0; line < 150; ++line) tall += "Tall line " + std::to_string(line) + "\n";
  engine.DefineField("COMMAND", "Block Header");
  engine.DefineField("VALUE1", tall);
  // The page already holds a line, so the tall row is turned away first and asks for a new page.
  EXPECT_EQ(engine.PrintTableLine(), kReportPageFull);
  ASSERT_EQ(engine.PrintRecord(), 0);
  // The same fields are offered again on a fresh page. The row must be accepted now although it is
  // too tall, or the repeat would never end.
  EXPECT_EQ(engine.PrintTableLine(), 0);
  EXPECT_EQ(engine.EndTable(), 0);
  ASSERT_EQ(engine.EndPrinting(), 0);
  EXPECT_EQ(engine.GetPageCount(), 2);
  const std::string second = PdfText(2, 2);
  // Finding the first and the last line on page 2 shows that the row was shrunk as a whole, not
  // cut off or split.
  ExpectInOrder(second, {"Tall line 0", "Tall line 149"});
}

TEST_F(CPdfReportEngineTest, TheFirstPageLooksLikeItsReference) {
  int drawings = 0;
  // One row for each kind in the layout, title, table, spacer and drawing, with a line feed in one
  // cell and a long note in another.
  ASSERT_EQ(Print({MakeRow("Block Header", "Selected Drive", {"Block Selected Drive"}),
                   MakeRow("Data Line", "Titles", {"Quantity", "Value", "Unit", "Note"}),
                   MakeRow("Data Line", "Data", {"Rated speed", "3000", "1/min", "motor"}),
                   MakeRow("Data Line", "Data",
                           {"Continuous torque\nat rated speed", "4.8", "Nm",
                            "a note long enough to wrap in its cell"}),
                   MakeRow("Empty Line", "", {}), MakeRow("Drawing Test", "Drawing", {})},
                  &drawings),
            0);
  EXPECT_EQ(drawings, 1);
  const std::string prefix = m_folder.PathOf("page");
  ASSERT_EQ(
      std::system(
          ("pdftoppm -r 72 -f 1 -l 1 -png '" + m_folder.PathOf("report.pdf") + "' '" + prefix + "'").c_str()),
      0);
  // pdftoppm adds the page number to the prefix, padded to the digits of the page count; a
  // document of ten or more pages would give "-01".
  const std::string rendered = prefix + "-1.png";
  const std::string reference = std::string(MEKASTO_RESULTS_TEST_DATA) + "/report_page1.png";
  // With the variable set, the fresh picture replaces the reference before both are loaded, so the
  // comparison then passes by itself.
  if (std::getenv("MEKASTO_UPDATE_REPORT_REFERENCE") != nullptr) {
    std::ifstream in(rendered, std::ios::binary);
    std::ofstream(reference, std::ios::binary) << in.rdbuf();
  }
  FIBITMAP* renderedPicture = FreeImage_Load(FIF_PNG, rendered.c_str(), PNG_DEFAULT);
  FIBITMAP* referencePicture = FreeImage_Load(FIF_PNG, reference.c_str(), PNG_DEFAULT);
  ASSERT_NE(renderedPicture, nullptr);
  ASSERT_NE(referencePicture, nullptr) << reference;
  // Gives both pictures three bytes per pixel, however the PNG files store them. The conversion
  // makes new bitmaps, so the loaded ones are released separately.
  FIBITMAP* a = FreeImage_ConvertTo24Bits(renderedPicture);
  FIBITMAP* b = FreeImage_ConvertTo24Bits(referencePicture);
  FreeImage_Unload(renderedPicture);
  FreeImage_Unload(referencePicture);
  // The loop reads both pictures with the size of the first, so the sizes must agree before it
  // starts.
  ASSERT_EQ(FreeImage_GetWidth(a), FreeImage_GetWidth(b));
  ASSERT_EQ(FreeImage_GetHeight(a), FreeImage_GetHeight(b));
  const unsigned width = FreeImage_GetWidth(a);
  const unsigned height = FreeImage_GetHeight(a);
  size_t different = 0;
  for (unsigned y = 0; y < height; ++y) {
    const BYTE* rowA = FreeImage_GetScanLine(a, static_cast<int>(y));
    const BYTE* rowB = FreeImage_GetScanLine(b, static_cast<int>(y));
    for (unsigned x = 0; x < width * 3; x += 3) {
      for (unsigned channel = 0; channel < 3; ++channel) {
        // The bytes are widened to int, so the difference can be negative before abs. Exactly 32
        // still passes, and the break counts a pixel once even if several channels differ.
        if (std::abs(rowA[x + channel] - rowB[x + channel]) > 32) {
          ++different;
          break;
        }
      }
    }
  }
  FreeImage_Unload(a);
  FreeImage_Unload(b);
  // A4 at 72 dpi: 595.3 x 841.9 points, rounded up to whole pixels; at most 0.5 % may differ.
  EXPECT_EQ(width, 596U);
  EXPECT_EQ(height, 842U);
  // 596 * 842 is 501832 pixels, so up to 2509 may differ.
  EXPECT_LE(different, static_cast<size_t>(width) * height / 200);
}

TEST(CReportLayoutTest, MalformedLayoutsAreRefused) {
  // Each text has one defect. The widths 100 and 90 add up to 190 mm, while the fixture layout's
  // 180 mm are accepted; the nine columns take only 45 mm, so it is their number that is refused.
  const std::pair<const char*, const char*> cases[] = {
      {"not well-formed", "<report-layout><row command=\"A\" kind=\"spacer\" height=\"4\">"},
      {"unknown kind", "<report-layout><row command=\"A\" kind=\"box\"/></report-layout>"},
      {"too wide", "<report-layout><row command=\"A\" kind=\"table\" widths=\"100 90\"/></report-layout>"},
      {"nine columns",
       "<report-layout><row command=\"A\" kind=\"table\" widths=\"5 5 5 5 5 5 5 5 5\"/></report-layout>"},
      {"bad alignment",
       "<report-layout><row command=\"A\" kind=\"table\" widths=\"50\" align=\"up\"/></report-layout>"},
      {"font too large", "<report-layout><row command=\"A\" kind=\"title\" size=\"90\"/></report-layout>"},
      {"drawing without variable",
       "<report-layout><row command=\"A\" kind=\"drawing\" height=\"40\"/></report-layout>"},
      {"no command", "<report-layout><row kind=\"spacer\" height=\"4\"/></report-layout>"},
      {"other root", "<layout/>"},
  };
  for (const auto& [name, text] : cases) {
    SCOPED_TRACE(name);
    CReportLayout layout;
    EXPECT_FALSE(layout.LoadText(text, name));
    EXPECT_TRUE(layout.GetRows().empty());
  }
  CReportLayout layout;
  EXPECT_FALSE(layout.Load("/nonexistent/layout.xml"));
}

TEST(CReportLayoutTest, RowsByCommandAndGroupAndNoExternalEntities) {
  CTempFolder folder;
  std::ofstream(folder.PathOf("secret.txt")) << "secret text";
  const std::string text =
      "<!DOCTYPE report-layout [<!ENTITY outside SYSTEM \"file://" + folder.PathOf("secret.txt") +
      "\">]>\n<report-layout page-label=\"Page &outside;\">"
      "<row command=\"Data Line\" kind=\"table\" widths=\"60 60\"/>"
      "<row command=\"Data Line\" group=\"Working Points\" kind=\"table\" widths=\"30\" bold=\"true\"/>"
      "</report-layout>";
  CReportLayout layout;
  // Whether or not the reader accepts the document, the outside file's text never enters it.
  if (layout.LoadText(text, "entity")) {
    // Find gives -1 when the text does not occur; "secret" is the first word of the outside file.
    EXPECT_EQ(layout.GetPageLabel().Find("secret"), -1);
    const ReportLayoutRow* points = layout.Find("Data Line", "Working Points");
    ASSERT_NE(points, nullptr);
    EXPECT_TRUE(points->bold);
    // No row names this group, so the row of the same command without a group is used. A command
    // the layout lacks gives null.
    const ReportLayoutRow* other = layout.Find("Data Line", "Mechanics Data");
    ASSERT_NE(other, nullptr);
    EXPECT_EQ(other->widthsMm, (std::vector<double>{60, 60}));
    EXPECT_EQ(layout.Find("Block Header", ""), nullptr);
  }
  ASSERT_TRUE(layout.LoadText(kFixtureLayout, "fixture"));
  // The same object is loaded a second time: five rows, not seven, so a new text replaces the rows
  // of the one before.
  EXPECT_EQ(layout.GetRows().size(), 5U);
  EXPECT_EQ(layout.GetPageLabel(), "Page");
}

TEST_F(CPdfReportEngineTest, AMalformedLayoutFailsThePrint) {
  // Overwrites the good layout from SetUp with one that breaks off inside a tag.
  std::ofstream(m_folder.PathOf("layout.xml")) << "<report-layout><row command=";
  EXPECT_LT(Print({MakeRow("Data Line", "Data", {"x"})}), 0);
  // Opening for reading fails when there is no file, so a failed print must not leave a PDF
  // behind.
  std::ifstream pdf(m_folder.PathOf("report.pdf"));
  EXPECT_FALSE(pdf.good());
}

}  // namespace
