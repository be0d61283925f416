// COwnRichEditCtrl.cpp - formatting, appending, tab stops, streaming and the RTF writer of the
// headless rich-edit control.
#include "shell/richedit/COwnRichEditCtrl.h"

#include <utility>

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <cstring>
#include <fstream>
#include <iterator>

#include "foundation/log/QNLogTrace.h"
#include "platform/files/FileSystem.h"
#include "rtf/RTFText.h"

namespace {

// 40 twips are 2 points, at 20 twips to the point.
constexpr int kFontSizeStepTwips = 40;
constexpr int kTwipsPerInch = 1440;

bool IsLineBreakByte(char byte) { return byte == '\n' || byte == '\r'; }

// The RTF control words that switch a run to the format, ending with a blank.
std::string RichEditFormatWords(const COwnRichEditCtrl::CharFormat& format) {
  // "\fs" counts half-points of 10 twips each: a height of 240 twips gives "\fs24", which is 12
  // points.
  std::string words =
      "\\f" + std::to_string(format.faceIndex) + "\\fs" + std::to_string(format.heightTwips / 10);
  if (format.bold) words += "\\b";
  if (format.italic) words += "\\i";
  if (format.underline) words += "\\ul";
  if (format.strikeOut) words += "\\strike";
  return words + " ";
}

// Text bytes as RTF: the three RTF specials escaped, tabs as control words, characters from
// U+0080 as Unicode escapes.
std::string RichEditRunText(const std::string& bytes) {
  std::string escaped;
  for (char byte : bytes) {
    // These escapes must come before Utf8ToRtfEscapes: the backslashes of its own Unicode escapes
    // would otherwise be doubled and show up as text.
    if (byte == '\\' || byte == '{' || byte == '}') {
      escaped += '\\';
      escaped += byte;
    } else if (byte == '\t') {
      escaped += "\\tab ";
    } else {
      escaped += byte;
    }
  }
  return Utf8ToRtfEscapes(CLunexString(escaped));
}

}  // namespace

namespace {

COwnRichEditCtrl::JerkReportAppender& JerkReportAppenderSlot() {
  // Built on first use, so setting an appender works even during static initialisation. Until one
  // is set the slot is empty and AppendJerkReport does nothing.
  static COwnRichEditCtrl::JerkReportAppender appender;
  return appender;
}

}  // namespace

void COwnRichEditCtrl::SetJerkReportAppender(JerkReportAppender appender) {
  JerkReportAppenderSlot() = std::move(appender);
}

void COwnRichEditCtrl::AppendJerkReport(const CBaseController* controller) {
  if (const JerkReportAppender& appender = JerkReportAppenderSlot()) appender(*this, controller);
}

// Face 0 exists from the start because the RTF header names it as the default font ("\deff0").
COwnRichEditCtrl::COwnRichEditCtrl() : m_faces{"Arial"} {}

template <class Change>
void COwnRichEditCtrl::ChangeSelectionFormat(Change change) {
  // m_formats holds one entry per byte of m_text, so selection offsets index it directly. The
  // insert format changes as well, with or without a selection, and text appended later takes it
  // on.
  for (size_t index = m_selectionStart; index < m_selectionEnd; ++index) change(m_formats[index]);
  change(m_insertFormat);
}

const COwnRichEditCtrl::CharFormat& COwnRichEditCtrl::GetSelectionFormat() const {
  // In a selection of mixed formats the first byte speaks for the whole.
  return m_selectionStart < m_selectionEnd ? m_formats[m_selectionStart] : m_insertFormat;
}

bool COwnRichEditCtrl::SetBold(bool on) {
  const bool before = GetSelectionFormat().bold;
  ChangeSelectionFormat([on](CharFormat& format) { format.bold = on; });
  return before;
}

bool COwnRichEditCtrl::SetUnderline(bool on) {
  const bool before = GetSelectionFormat().underline;
  ChangeSelectionFormat([on](CharFormat& format) { format.underline = on; });
  return before;
}

int COwnRichEditCtrl::StepFontSize(int stepTwips) {
  const int before = GetSelectionFormat().heightTwips;
  const int after = before + stepTwips;
  // A step that would leave the range is dropped, not cut to the limit. Otherwise the whole
  // selection gets this one height, even where its sizes differed. The result is the old size in
  // points: 240 twips answer 12.
  if (after >= kMinimumHeightTwips && after <= kMaximumHeightTwips) {
    ChangeSelectionFormat([after](CharFormat& format) { format.heightTwips = after; });
  }
  return before / 20;
}

int COwnRichEditCtrl::IncreaseFontSize() { return StepFontSize(kFontSizeStepTwips); }

int COwnRichEditCtrl::DecreaseFontSize() { return StepFontSize(-kFontSizeStepTwips); }

void COwnRichEditCtrl::SetDefaultFont(const RichEditFont& font, int pixelsPerInch) {
  const std::string face(font.faceName);
  auto found = std::find(m_faces.begin(), m_faces.end(), face);
  // A new face goes to the end, since the stored formats refer to faces by position.
  if (found == m_faces.end()) found = m_faces.insert(m_faces.end(), face);
  const int faceIndex = static_cast<int>(std::distance(m_faces.begin(), found));
  // 16 pixels at 96 pixels per inch give 16 * 1440 / 96 = 240 twips, or 12 points. The sign of the
  // height is ignored; pixelsPerInch must not be 0.
  const int heightTwips = std::abs(font.heightPixels) * kTwipsPerInch / pixelsPerInch;
  ChangeSelectionFormat([&](CharFormat& format) {
    format.faceIndex = faceIndex;
    format.heightTwips = heightTwips;
    format.bold = font.weight >= 700;
    format.italic = font.italic;
    format.underline = font.underline;
    format.strikeOut = font.strikeOut;
  });
}

void COwnRichEditCtrl::SetSelection(size_t start, size_t end) {
  // The end is clamped first and the start then to the end, which keeps start <= end <= text size.
  // A reversed range such as 5 to 2 becomes an empty selection at 2.
  m_selectionEnd = std::min(end, m_text.size());
  m_selectionStart = std::min(start, m_selectionEnd);
}

void COwnRichEditCtrl::Append(const std::string& text) {
  m_text += text;
  // One format per byte keeps both containers equally long, which the selection and GetRtf rely
  // on.
  m_formats.insert(m_formats.end(), text.size(), m_insertFormat);
  // The selection collapses to the end, so a format change that follows affects only text still to
  // come.
  m_selectionStart = m_selectionEnd = m_text.size();
  m_modified = true;
}

void COwnRichEditCtrl::AppendLine(const CLunexString& text) {
  const std::string source(text);
  std::string line;
  line.reserve(source.size() + 2);
  for (size_t index = 0; index < source.size(); ++index) {
    // A lone "\n" gets its "\r" here, while a "\r\n" already in the text stays as it is: "a\nb"
    // becomes "a\r\nb".
    if (m_crlfMode && source[index] == '\n' && (index == 0 || source[index - 1] != '\r')) line += '\r';
    line += source[index];
  }
  Append(line + LineBreak());
}

void COwnRichEditCtrl::AppendEmptyLine() {
  const std::string lineBreak = LineBreak();
  const bool endsWithBreak =
      m_text.size() >= lineBreak.size() &&
      m_text.compare(m_text.size() - lineBreak.size(), lineBreak.size(), lineBreak) == 0;
  // After a finished line one break makes the empty line; otherwise the first break ends the
  // current line. An empty text gets two.
  Append(endsWithBreak ? lineBreak : lineBreak + lineBreak);
}

size_t COwnRichEditCtrl::LastParagraphStart() const {
  const size_t lastBreak = m_text.find_last_of("\r\n");
  return lastBreak == std::string::npos ? 0 : lastBreak + 1;
}

void COwnRichEditCtrl::SetTabStops(const std::vector<double>& millimetres) {
  std::vector<int> twips;
  for (double position : millimetres) {
    if (static_cast<int>(twips.size()) == kMaximumTabStops) break;
    // 567 twips are about one centimetre: 25 mm give 25 * 567 / 10 = 1417.5, cut to 1417.
    const int stop = static_cast<int>(position * 567 / 10);
    // Only a stop equal to the one just before it is dropped; the list is not sorted.
    if (!twips.empty() && twips.back() == stop) continue;
    twips.push_back(stop);
  }
  // The stops are keyed by the paragraph's start offset and hold for later paragraphs until a
  // higher key replaces them. An empty list is stored too, and so ends the earlier stops.
  m_tabStops[LastParagraphStart()] = twips;
}

std::vector<int> COwnRichEditCtrl::GetTabStops() const {
  // upper_bound finds the first key beyond the paragraph's start, so the entry before it is the
  // one in force.
  auto found = m_tabStops.upper_bound(LastParagraphStart());
  if (found == m_tabStops.begin()) return {};
  return std::prev(found)->second;
}

bool COwnRichEditCtrl::StreamInText(const CLunexString& path) {
  if (path.IsEmpty()) return false;
  std::ifstream file(ToSystemPath(std::string(path)), std::ios::binary);
  if (file) {
    const std::string content((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
    // The old text is dropped only once the file has been read. Text, formats and tab stops go
    // together, as the latter two are tied to byte offsets.
    if (!file.bad()) {
      m_text.clear();
      m_formats.clear();
      m_tabStops.clear();
      Append(content);
    }
  }
  // This has to follow Append, which sets the flag.
  m_modified = false;
  return true;
}

CLunexString COwnRichEditCtrl::GetRtf() const {
  std::string rtf = "{\\rtf1\\ansi\\ansicpg65001\\deff0\\uc1{\\fonttbl";
  for (size_t face = 0; face < m_faces.size(); ++face) {
    rtf += "{\\f" + std::to_string(face) + "\\fnil " + RichEditRunText(m_faces[face]) + ";}";
  }
  rtf += "}\n";
  size_t index = 0;
  while (index < m_text.size()) {
    // "\pard" resets the paragraph's properties, so the tab stops in force are written again for
    // each paragraph.
    rtf += "\\pard";
    auto tabs = m_tabStops.upper_bound(index);
    if (tabs != m_tabStops.begin()) {
      for (int stop : std::prev(tabs)->second) rtf += "\\tx" + std::to_string(stop);
    }
    rtf += " ";
    while (index < m_text.size() && !IsLineBreakByte(m_text[index])) {
      size_t runEnd = index;
      while (runEnd < m_text.size() && !IsLineBreakByte(m_text[runEnd]) &&
             m_formats[runEnd] == m_formats[index]) {
        ++runEnd;
      }
      // The braces confine the format words to their run, so no control word is needed to switch
      // bold or italic off again.
      rtf += '{' + RichEditFormatWords(m_formats[index]) +
             RichEditRunText(m_text.substr(index, runEnd - index)) + "}";
      index = runEnd;
    }
    if (index < m_text.size()) {
      // "\r\n" is one line break; so are a lone "\r" and a lone "\n".
      if (m_text[index] == '\r' && index + 1 < m_text.size() && m_text[index + 1] == '\n') ++index;
      ++index;
      rtf += "\\par\n";
    }
  }
  rtf += "}\n";
  return CLunexString(rtf);
}

bool COwnRichEditCtrl::StreamOutRtf(const CLunexString& path) {
  if (path.IsEmpty()) return false;
  CFileReplaceFailure failure;
  if (!ReplaceFileContents(std::string(path), std::string(GetRtf()), failure)) {
    QNLogTrace::GetInstance().GetStream() << "COwnRichEditCtrl::StreamOutRtf(): cannot write " << path << " ("
                                          << DescribeFileReplaceFailure(path, failure) << ")\n";
    return false;
  }
  // Cleared only after a successful write, so a failed one leaves the text marked as modified.
  m_modified = false;
  return true;
}

TwipsRect COwnRichEditCtrl::ApplyPageMargins(const TwipsRect& printable) {
  TwipsRect page = printable;
  // Left and top are raised to at least 850 twips (about 15 mm), whereas right and bottom always
  // move inwards: a left of 300 becomes 850 and one of 1000 stays, but a right of 11900 becomes
  // 11050.
  page.left = std::max(page.left, 850);
  page.top = std::max(page.top, 850);
  page.right -= 850;
  page.bottom -= 567;
  return page;
}
