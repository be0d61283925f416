// CRecordingChartCanvas.cpp - the call log of the recording canvas.
#include "motion/chart/IChartCanvas.h"

#include <charconv>
#include <string>

namespace {

// Turns each drawing call into one line of text, the call's name followed by its arguments
// separated by blanks, and appends it through Record to m_calls in call order. The helpers here
// give points and rectangles a single spelling, so a test can compare whole lines or select them
// by prefix with GetCalls. Nothing is painted, and the pen, font and position are not remembered
// beyond their lines. GetTextExtent answers a measure and leaves no line.
std::string PointText(ChartPoint point) { return std::to_string(point.x) + "," + std::to_string(point.y); }

std::string RectText(const ChartRect& rect) {
  return PointText({rect.left, rect.top}) + " " + PointText({rect.right, rect.bottom});
}

// The blank goes before each point, so callers add none after the name: 1,2 and 3,4 give "Polyline
// 1,2 3,4", and an empty list leaves the bare "Polyline".
std::string PointsText(const std::vector<ChartPoint>& points) {
  std::string text;
  for (const ChartPoint& point : points) text += ' ' + PointText(point);
  return text;
}

}  // namespace

void CRecordingChartCanvas::SetPen(ChartColor color, int style, int width) {
  Record("SetPen " + std::to_string(color) + " " + std::to_string(style) + " " + std::to_string(width));
}

void CRecordingChartCanvas::SetBrush(ChartColor color) { Record("SetBrush " + std::to_string(color)); }

void CRecordingChartCanvas::SetTextColor(ChartColor color) {
  Record("SetTextColor " + std::to_string(color));
}

void CRecordingChartCanvas::SetFont(int height, bool vertical) {
  Record("SetFont " + std::to_string(height) + (vertical ? " vertical" : ""));
}

void CRecordingChartCanvas::MoveTo(ChartPoint point) { Record("MoveTo " + PointText(point)); }

void CRecordingChartCanvas::LineTo(ChartPoint point) { Record("LineTo " + PointText(point)); }

void CRecordingChartCanvas::Polyline(const std::vector<ChartPoint>& points) {
  Record("Polyline" + PointsText(points));
}

void CRecordingChartCanvas::Polygon(const std::vector<ChartPoint>& points) {
  Record("Polygon" + PointsText(points));
}

void CRecordingChartCanvas::Ellipse(const ChartRect& rect) { Record("Ellipse " + RectText(rect)); }

void CRecordingChartCanvas::Rectangle(const ChartRect& rect) { Record("Rectangle " + RectText(rect)); }

void CRecordingChartCanvas::FillRect(const ChartRect& rect, ChartColor color) {
  Record("FillRect " + RectText(rect) + " " + std::to_string(color));
}

void CRecordingChartCanvas::GradientRect(const ChartRect& rect, ChartColor color1, ChartColor color2,
                                         double share, int direction) {
  char shareText[32];
  // to_chars ignores the locale, so the decimal separator is a point on every machine and 0.3
  // reads "0.30". It writes no terminating zero, hence the string below is built from a pointer
  // pair.
  const auto written =
      std::to_chars(shareText, shareText + sizeof shareText, share, std::chars_format::fixed, 2);
  // A share too long for the buffer becomes an empty text, as the buffer's content is unspecified
  // after a failure. The share is logged as passed, even outside 0 to 1.
  Record("GradientRect " + RectText(rect) + " " + std::to_string(color1) + " " + std::to_string(color2) +
         " " + std::string(shareText, written.ec == std::errc() ? written.ptr : shareText) + " " +
         std::to_string(direction));
}

void CRecordingChartCanvas::TextOut(ChartPoint point, const CLunexString& text) {
  // The text comes last and unquoted, so blanks in it cannot be mistaken for further arguments.
  Record("TextOut " + PointText(point) + " " + static_cast<const std::string&>(text));
}

ChartSize CRecordingChartCanvas::GetTextExtent(const CLunexString& text) {
  // Independent of SetFont: "abc" measures 18 by 10 at any font height, which keeps computed
  // layouts repeatable.
  return {6 * text.GetLength(), 10};
}

void CRecordingChartCanvas::DrawTextInRect(const CLunexString& text, const ChartRect& rect, int format) {
  Record("DrawText " + RectText(rect) + " " + std::to_string(format) + " " +
         static_cast<const std::string&>(text));
}

std::vector<CLunexString> CRecordingChartCanvas::GetCalls(const char* prefix) const {
  std::vector<CLunexString> calls;
  const CLunexString start(prefix);
  for (const CLunexString& call : m_calls) {
    // Plain text comparison, not by whole words: "LineTo 3" also finds "LineTo 30,4", and an empty
    // prefix finds every line.
    if (call.compare(0, start.size(), start) == 0) calls.push_back(call);
  }
  return calls;
}

void CRecordingChartCanvas::DrawImage(const ChartRect& rect, const ChartImage& image) {
  // Pixels are not logged, so two pictures of equal size give the same line; an empty picture is
  // logged too.
  Record("DrawImage " + RectText(rect) + " " + std::to_string(image.width) + "x" +
         std::to_string(image.height));
}
