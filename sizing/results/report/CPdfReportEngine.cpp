// CPdfReportEngine.cpp - the table lines set on cairo's PDF surface.
#include "results/report/CPdfReportEngine.h"

#include <cairo/cairo-pdf.h>
#include <cairo/cairo.h>

#include <algorithm>
#include <string>
#include <vector>

#include "foundation/files/Utf8Conv.h"
#include "foundation/log/QNLogTrace.h"
#include "results/ResultsLimits.h"
#include "results/report/CPdfChartCanvas.h"

namespace {

// Prints a report line by line into a PDF file. StartPrinting loads the layout and creates surface
// and context; a context that is not null marks a run in progress. For each line the caller
// defines the fields, then PrintTableLine finds the layout row, measures it with LayOutLine and
// draws it at m_y, or refuses it when the page is full. PrintRecord then turns the page and the
// same line is printed again. EndPrinting closes the last page, finishes the file and reports
// failures of drawing or writing.
constexpr double kPdfPointsPerMm = 72.0 / 25.4;
constexpr double kPdfPageWidth = 210.0 * kPdfPointsPerMm;
constexpr double kPdfPageHeight = 297.0 * kPdfPointsPerMm;
// The content is centred between the left and right edges of the page.
constexpr double kPdfLeft = (210.0 - kReportContentWidthMm) / 2 * kPdfPointsPerMm;
constexpr double kPdfContentWidth = kReportContentWidthMm * kPdfPointsPerMm;
// Vertical positions count downwards from the top of the page, as cairo's do.
constexpr double kPdfHeaderBaseline = 13.0 * kPdfPointsPerMm;
constexpr double kPdfHeaderRule = 15.5 * kPdfPointsPerMm;
constexpr double kPdfContentTop = 20.0 * kPdfPointsPerMm;
constexpr double kPdfContentBottom = kPdfContentTop + kReportContentHeightMm * kPdfPointsPerMm;
constexpr double kPdfFooterBaseline = 287.0 * kPdfPointsPerMm;
constexpr double kPdfHeaderPoints = 7.5;
// A factor on the font size: lines of 8 points stand 10 points apart.
constexpr double kPdfLineSpacing = 1.25;
constexpr double kPdfCellPadding = 1.5;
constexpr double kPdfDrawingInsetMm = 9.0;
constexpr const char* kPdfFont = "DejaVu Sans";

// The font stays selected in the context, and text widths depend on it, so it must be chosen
// before anything is wrapped or measured.
void SelectPdfFont(cairo_t* cr, double points, bool bold) {
  cairo_select_font_face(cr, kPdfFont, CAIRO_FONT_SLANT_NORMAL,
                         bold ? CAIRO_FONT_WEIGHT_BOLD : CAIRO_FONT_WEIGHT_NORMAL);
  cairo_set_font_size(cr, points);
}

double PdfTextWidth(cairo_t* cr, const std::string& text) {
  cairo_text_extents_t extents;
  cairo_text_extents(cr, text.c_str(), &extents);
  return extents.x_advance;
}

// The byte length of the UTF-8 character starting at the byte (1 for a stray byte).
size_t Utf8CharacterLength(unsigned char lead) {
  // Tested from the longest down: the lead byte 0xC3 gives 2 and 0xE2 gives 3.
  if (lead >= 0xF0) return 4;
  if (lead >= 0xE0) return 3;
  if (lead >= 0xC0) return 2;
  return 1;
}

// A word wider than the column, broken at character boundaries into pieces that fit (at least
// one character each).
void BreakLongPdfWord(cairo_t* cr, const std::string& word, double width, std::vector<std::string>& lines,
                      std::string& current) {
  // The caller must have stored the line begun so far, because it is dropped here.
  current.clear();
  for (size_t at = 0; at < word.size();) {
    const size_t length =
        std::min(Utf8CharacterLength(static_cast<unsigned char>(word[at])), word.size() - at);
    const std::string candidate = current + word.substr(at, length);
    // The first character is taken even if it is too wide, so the loop always moves on. A column
    // of 1 mm has 2.83 points less 3 of padding, below zero, and gets one character to a line.
    if (!current.empty() && PdfTextWidth(cr, candidate) > width) {
      lines.push_back(current);
      current = word.substr(at, length);
    } else {
      current = candidate;
    }
    // The last piece stays in current and is not stored, so that the next word can follow it on
    // the same line.
    at += length;
  }
}

// The lines of a text in the current font: line feeds break, words wrap at the width. A text in
// the pages' 8-bit code (a translation read for a page, such as a unit "kg·m²") is made UTF-8
// first: cairo draws nothing more in the whole document after one text that is not.
std::vector<std::string> WrapPdfText(cairo_t* cr, CLunexString given, double width) {
  // Whether the text had to change does not matter here.
  (void)MakeValidUtf8(given);
  const std::string text = given;
  std::vector<std::string> lines;
  if (text.empty()) return lines;
  size_t start = 0;
  // The end position itself still counts as a paragraph, so a closing line feed gives an empty
  // last line: "a\n" becomes "a" and "".
  while (start <= text.size()) {
    size_t end = text.find('\n', start);
    if (end == std::string::npos) end = text.size();
    const std::string paragraph = text.substr(start, end - start);
    std::string current;
    size_t wordStart = 0;
    while (wordStart <= paragraph.size()) {
      size_t wordEnd = paragraph.find(' ', wordStart);
      if (wordEnd == std::string::npos) wordEnd = paragraph.size();
      const std::string word = paragraph.substr(wordStart, wordEnd - wordStart);
      // Spaces at the start of a line are dropped, while double spaces inside a line are kept,
      // since the empty word between them adds a space.
      const std::string candidate = current.empty() ? word : current + " " + word;
      if (PdfTextWidth(cr, candidate) <= width) {
        current = candidate;
      } else {
        if (!current.empty()) lines.push_back(current);
        if (PdfTextWidth(cr, word) > width) {
          BreakLongPdfWord(cr, word, width, lines, current);
        } else {
          current = word;
        }
      }
      wordStart = wordEnd + 1;
    }
    // Stored even when empty, so that a blank line in the text keeps its height.
    lines.push_back(current);
    start = end + 1;
  }
  return lines;
}

void ShowPdfText(cairo_t* cr, double x, double baseline, const std::string& text) {
  cairo_move_to(cr, x, baseline);
  cairo_show_text(cr, text.c_str());
}

}  // namespace

CPdfReportEngine::CPdfReportEngine(const CLunexString& outputFile) : m_outputFile(outputFile) {}

CPdfReportEngine::~CPdfReportEngine() { Release(); }

// Clearing the pointers makes a second call harmless and tells the print methods that no run is
// open. The page count stays, so it can still be asked for after the run.
void CPdfReportEngine::Release() {
  if (m_cr != nullptr) cairo_destroy(m_cr);
  if (m_surface != nullptr) cairo_surface_destroy(m_surface);
  m_cr = nullptr;
  m_surface = nullptr;
  m_pageOpen = false;
}

int CPdfReportEngine::OpenJob(int /*language*/) {
  // Every language opens: the texts come translated in the fields.
  m_job = 1;
  return m_job;
}

void CPdfReportEngine::CloseJob() { m_job = -1; }

void CPdfReportEngine::DefineDrawingVariable(const CLunexString& /*name*/,
                                             const CLunexString& /*description*/) {
  // Drawings are painted through the callback when a drawing row is set; nothing to keep.
}

CLunexString CPdfReportEngine::Field(const std::string& name) const {
  const auto found = m_fields.find(name);
  return found != m_fields.end() ? found->second : CLunexString();
}

int CPdfReportEngine::StartPrinting(int /*objectType*/, const CLunexString& layoutFile, bool /*preview*/,
                                    const CLunexString& title) {
  // Ends a run that is still open before its surface and context are replaced.
  Release();
  m_pageCount = 0;
  m_lineRefused = false;
  // The layout is read before the surface is created, so a bad layout does not touch the output
  // file.
  if (!m_layout.Load(layoutFile)) return -1;
  m_surface = cairo_pdf_surface_create(m_outputFile.c_str(), kPdfPageWidth, kPdfPageHeight);
  // Cairo reports a failure through the surface's status and not by a null pointer; the failed
  // surface must be released as well.
  if (cairo_surface_status(m_surface) != CAIRO_STATUS_SUCCESS) {
    QNLogTrace::GetInstance().GetStream()
        << "CPdfReportEngine::StartPrinting() cannot create " << m_outputFile << "\n";
    Release();
    return -1;
  }
  cairo_pdf_surface_set_metadata(m_surface, CAIRO_PDF_METADATA_TITLE, title.c_str());
  cairo_pdf_surface_set_metadata(m_surface, CAIRO_PDF_METADATA_CREATOR, "Mekasto");
  m_cr = cairo_create(m_surface);
  // No page is open yet; the first record or table line begins it, so the variables must be
  // defined by then.
  return 0;
}

void CPdfReportEngine::BeginPage() {
  ++m_pageCount;
  m_pageOpen = true;
  // While this is false a line cannot be refused, which is what keeps a line that is too tall from
  // turning pages forever.
  m_pageHasLines = false;
  m_y = kPdfContentTop;
  cairo_set_source_rgb(m_cr, 0.3, 0.3, 0.3);
  SelectPdfFont(m_cr, kPdfHeaderPoints, false);
  const auto variable = [this](const char* name) {
    const auto found = m_variables.find(name);
    return found != m_variables.end() ? std::string(found->second) : std::string();
  };
  ShowPdfText(m_cr, kPdfLeft, kPdfHeaderBaseline, variable("PROGRAM_VERSION"));
  const std::string database = variable("DATABASE_VERSION");
  ShowPdfText(m_cr, kPdfLeft + kPdfContentWidth - PdfTextWidth(m_cr, database), kPdfHeaderBaseline, database);
  cairo_set_line_width(m_cr, 0.5);
  cairo_move_to(m_cr, kPdfLeft, kPdfHeaderRule);
  cairo_line_to(m_cr, kPdfLeft + kPdfContentWidth, kPdfHeaderRule);
  cairo_stroke(m_cr);
  CLunexString page = m_layout.GetPageLabel();
  // With the label "Page" the third page reads "Page 3"; without a label it is just "3".
  if (!page.IsEmpty()) page += " ";
  page += std::to_string(m_pageCount);
  ShowPdfText(m_cr, kPdfLeft + (kPdfContentWidth - PdfTextWidth(m_cr, page)) / 2, kPdfFooterBaseline, page);
  // Back to black, which the texts of the lines rely on without setting it themselves.
  cairo_set_source_rgb(m_cr, 0, 0, 0);
}

void CPdfReportEngine::EndPage() {
  // Without an open page nothing is emitted, so a repeated call adds no blank page.
  if (!m_pageOpen) return;
  cairo_show_page(m_cr);
  m_pageOpen = false;
}

// Measuring and drawing share one path, so the height tested against the page is the height drawn.
// The position m_y is only read here; PrintTableLine moves it.
double CPdfReportEngine::LayOutLine(const ReportLayoutRow& row, bool draw) {
  switch (row.kind) {
    case ReportRowKind::Spacer:
      return row.heightMm * kPdfPointsPerMm;
    case ReportRowKind::Drawing: {
      const double height = row.heightMm * kPdfPointsPerMm;
      if (draw && m_callback != nullptr) {
        // The charts set their value scales and axis titles around the rectangle they are given:
        // the row keeps room for them on every side.
        const double inset = kPdfDrawingInsetMm * kPdfPointsPerMm;
        // Cut to whole units, so the chart stays inside the inset: a row of 100 mm leaves 82 mm or
        // 232.4 points, which is 309 units.
        const int width = static_cast<int>((kPdfContentWidth - 2 * inset) / kPdfCanvasUnitPoints);
        const int units = static_cast<int>((height - 2 * inset) / kPdfCanvasUnitPoints);
        CPdfChartCanvas canvas(m_cr, kPdfLeft + inset, m_y + inset, width, units);
        // Canvas and drawing live only for the callback, which must not keep their pointers. The
        // canvas then restores the context to points and black.
        const ReportDrawing drawing{row.variable, &canvas, {0, 0, width, units}};
        (void)m_callback->HandleDrawing(&drawing);
      }
      return height;
    }
    case ReportRowKind::Title: {
      SelectPdfFont(m_cr, row.fontPoints, row.bold);
      std::vector<std::string> lines = WrapPdfText(m_cr, Field("VALUE1"), kPdfContentWidth);
      // An empty title still takes the height of one line.
      if (lines.empty()) lines.emplace_back();
      cairo_font_extents_t font;
      cairo_font_extents(m_cr, &font);
      const double lineHeight = row.fontPoints * kPdfLineSpacing;
      const double top = row.fontPoints * 0.5;
      if (draw) {
        for (size_t line = 0; line < lines.size(); ++line) {
          ShowPdfText(m_cr, kPdfLeft, m_y + top + font.ascent + static_cast<double>(line) * lineHeight,
                      lines[line]);
        }
      }
      // One line of 12 points takes 6 above, 15 for the line and 1.5 below, 22.5 points in all.
      return top + static_cast<double>(lines.size()) * lineHeight + kPdfCellPadding;
    }
    case ReportRowKind::Table:
      break;
  }
  SelectPdfFont(m_cr, row.fontPoints, row.bold);
  cairo_font_extents_t font;
  cairo_font_extents(m_cr, &font);
  const double lineHeight = row.fontPoints * kPdfLineSpacing;
  std::vector<std::vector<std::string>> cells;
  // Starting at 1 gives a table line with only empty cells the height of one text line.
  size_t mostLines = 1;
  for (size_t column = 0; column < row.widthsMm.size(); ++column) {
    const double width = row.widthsMm[column] * kPdfPointsPerMm - 2 * kPdfCellPadding;
    // Columns count from 0 and fields from 1, so the first column shows VALUE1.
    cells.push_back(WrapPdfText(m_cr, Field("VALUE" + std::to_string(column + 1)), width));
    mostLines = std::max(mostLines, cells.back().size());
  }
  // The tallest cell sets the height: two lines of 8 points give 2 * 10 + 3 = 23 points.
  const double height = static_cast<double>(mostLines) * lineHeight + 2 * kPdfCellPadding;
  if (draw) {
    double left = kPdfLeft;
    for (size_t column = 0; column < cells.size(); ++column) {
      const double width = row.widthsMm[column] * kPdfPointsPerMm;
      for (size_t line = 0; line < cells[column].size(); ++line) {
        const std::string& text = cells[column][line];
        double x = left + kPdfCellPadding;
        // The index is good because the layout reader fills the alignments up to the number of
        // widths.
        if (row.alignments[column] == ReportAlignment::Right) {
          x = left + width - kPdfCellPadding - PdfTextWidth(m_cr, text);
        } else if (row.alignments[column] == ReportAlignment::Centre) {
          x = left + (width - PdfTextWidth(m_cr, text)) / 2;
        }
        ShowPdfText(m_cr, x, m_y + kPdfCellPadding + font.ascent + static_cast<double>(line) * lineHeight,
                    text);
      }
      left += width;
    }
    // A hairline under the table line keeps long tables readable.
    cairo_set_source_rgb(m_cr, 0.8, 0.8, 0.8);
    cairo_set_line_width(m_cr, 0.3);
    cairo_move_to(m_cr, kPdfLeft, m_y + height);
    // After the loop, left stands at the right edge of the last column, so the rule is as wide as
    // the table.
    cairo_line_to(m_cr, left, m_y + height);
    cairo_stroke(m_cr);
    cairo_set_source_rgb(m_cr, 0, 0, 0);
  }
  return height;
}

int CPdfReportEngine::PrintRecord() {
  if (m_cr == nullptr) return 0;
  if (!m_pageOpen) {
    BeginPage();
  } else if (m_lineRefused) {
    // The refused flag stays set here; PrintTableLine clears it when the line comes again.
    EndPage();
    BeginPage();
  }
  return 0;
}

int CPdfReportEngine::PrintTableLine() {
  if (m_cr == nullptr) return 0;
  const ReportLayoutRow* row = m_layout.Find(Field("COMMAND"), Field("GROUP"));
  m_lineRefused = false;
  // A line the layout has no row for is passed over and counts as printed.
  if (row == nullptr) return 0;
  if (!m_pageOpen) BeginPage();
  const double height = LayOutLine(*row, false);
  const double available = kPdfContentBottom - m_y;
  if (height > available) {
    if (m_pageHasLines) {
      // Nothing has been drawn and m_y is unchanged, so the same fields can be printed again on
      // the next page.
      m_lineRefused = true;
      return kReportPageFull;
    }
    // Taller than a whole page: scaled down to the page.
    const double scale = available / height;
    cairo_save(m_cr);
    // The top left corner of the line stays in place while it shrinks: with 600 points available
    // and a height of 800 the scale is 0.75.
    cairo_translate(m_cr, kPdfLeft, m_y);
    cairo_scale(m_cr, scale, scale);
    cairo_translate(m_cr, -kPdfLeft, -m_y);
    (void)LayOutLine(*row, true);
    cairo_restore(m_cr);
    // The page is used up, so the next line with any height is refused.
    m_y = kPdfContentBottom;
  } else {
    (void)LayOutLine(*row, true);
    m_y += height;
  }
  m_pageHasLines = true;
  return 0;
}

int CPdfReportEngine::EndTable() {
  // A last line refused for a full page that the loop does not hand again goes on a new page.
  if (m_cr != nullptr && m_lineRefused) {
    EndPage();
    BeginPage();
    // The fields still hold the refused line, and on a page without lines it cannot be refused
    // again.
    return PrintTableLine();
  }
  return 0;
}

int CPdfReportEngine::UpdateProgress(const CLunexString& /*text*/, int /*percentage*/) { return 0; }

int CPdfReportEngine::EndPrinting() {
  if (m_cr == nullptr) return -1;
  // A report without lines still gets one page with header and footer.
  if (!m_pageOpen && m_pageCount == 0) BeginPage();
  EndPage();
  // A drawing that failed half-way leaves the rest of the document empty: no report either.
  const cairo_status_t drawn = cairo_status(m_cr);
  cairo_surface_finish(m_surface);
  // Errors from writing the last data show only after the surface is finished. Both results are
  // kept in locals because Release gives up context and surface.
  const bool written = cairo_surface_status(m_surface) == CAIRO_STATUS_SUCCESS;
  Release();
  if (drawn != CAIRO_STATUS_SUCCESS) {
    QNLogTrace::GetInstance().GetStream()
        << "CPdfReportEngine::EndPrinting() the report's drawing failed: " << cairo_status_to_string(drawn)
        << "\n";
    return -1;
  }
  if (!written) {
    QNLogTrace::GetInstance().GetStream()
        << "CPdfReportEngine::EndPrinting() cannot write " << m_outputFile << "\n";
    return -1;
  }
  return 0;
}
