// COwnRichEditCtrl.h - the program's rich-edit control as a headless text document.
//
// The program fills it line by line with formatted text (search reports, profile and drive
// reports, the disclaimer) and saves it as plain text or RTF. The document is UTF-8 text with a
// character format per byte (face, bold, italic, underline, strike-out, height in twips) and tab
// stops per paragraph; a new paragraph keeps the tab stops of the one before it, as typed text
// does in an editor. The selection is a byte range; after every append it is the caret at the
// end, so format changes made between appends apply to the text appended next.
//
// Invariants:
//  1. m_formats has exactly one entry per byte of m_text.
//  2. 0 <= m_selectionStart <= m_selectionEnd <= m_text.size().
//  3. The face index of every format addresses m_faces, which is never empty.
//
// Used on one thread at a time; no lock.
#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "foundation/text/CLunexString.h"

class CBaseController;

// What a font description gives the control: the face, the character height in pixels of the
// screen (negative as well as positive heights mean the character height), the weight (700 and
// above is bold) and the style flags.
struct RichEditFont {
  CLunexString faceName;
  int heightPixels = 0;
  int weight = 400;
  bool italic = false;
  bool underline = false;
  bool strikeOut = false;
};

// A rectangle in twips (1/1440 inch).
struct TwipsRect {
  int left = 0;
  int top = 0;
  int right = 0;
  int bottom = 0;
};

class COwnRichEditCtrl {
public:
  // The character heights the font-size steps keep to: 6 to 128 points.
  static constexpr int kMinimumHeightTwips = 120;
  static constexpr int kMaximumHeightTwips = 2560;
  // At most this many tab stops per paragraph, the limit of the paragraph format.
  static constexpr int kMaximumTabStops = 32;
  // The pixels per inch of the headless screen, used to turn font heights into twips.
  static constexpr int kScreenPixelsPerInch = 96;

  struct CharFormat {
    int faceIndex = 0;
    int heightTwips = 200;
    bool bold = false;
    bool italic = false;
    bool underline = false;
    bool strikeOut = false;
    bool operator==(const CharFormat&) const = default;
  };

  COwnRichEditCtrl();

  void SetCrlfMode(bool crlf) { m_crlfMode = crlf; }
  bool GetCrlfMode() const { return m_crlfMode; }

  // Bold (or underline) on or off for the selection and the text appended next; answers whether
  // it was on before.
  bool SetBold(bool on);
  bool SetUnderline(bool on);
  // The selection's character height 2 points up (down), only while it stays within 6 to 128
  // points; answers the height before, in points.
  int IncreaseFontSize();
  int DecreaseFontSize();
  // Face, height, weight and style of the font for the selection and the text appended next;
  // the height is converted to twips with the vertical pixels per inch of the font's screen.
  void SetDefaultFont(const RichEditFont& font, int pixelsPerInch = kScreenPixelsPerInch);

  // Appends the text and the line break of the mode; in CRLF mode a bare "\n" of the text
  // becomes "\r\n" first.
  void AppendLine(const CLunexString& text);
  // The jerk report of the controller's motion profile (an axis's or the motion-profile
  // controller's own), written by the appender the application installs; nothing without one.
  void AppendJerkReport(const CBaseController* controller);
  // The profile editors lie above this library; the application hands their report in here. An
  // empty function removes it.
  using JerkReportAppender =
      std::function<void(COwnRichEditCtrl& control, const CBaseController* controller)>;
  static void SetJerkReportAppender(JerkReportAppender appender);
  // Makes the text end with an empty line: two line breaks when it does not end with one, else one.
  void AppendEmptyLine();
  // The tab stops of the last paragraph, positions in millimetres: at most 32, each as
  // millimetres x 567 / 10 twips, a position equal to the one before skipped.
  void SetTabStops(const std::vector<double>& millimetres);
  // The tab stops of the last paragraph, in twips.
  std::vector<int> GetTabStops() const;

  // Replaces the text with the file's bytes as plain text and marks the control unmodified.
  // False only for an empty path; a file that cannot be read leaves the text as it was.
  [[nodiscard]] bool StreamInText(const CLunexString& path);
  // Writes the content as an RTF document to the file (created or truncated) and marks the
  // control unmodified. False, with a log line, for an empty path or when the file cannot be
  // created or written.
  [[nodiscard]] bool StreamOutRtf(const CLunexString& path);
  // The content as an RTF document.
  CLunexString GetRtf() const;

  CLunexString GetText() const { return CLunexString(m_text); }
  bool IsModified() const { return m_modified; }
  // Selects the byte range [start, end), clamped to the text.
  void SetSelection(size_t start, size_t end);
  // The format of the selection's first byte; of the text appended next when nothing is selected.
  const CharFormat& GetSelectionFormat() const;

  // The printable area moved in for the page margins: left and top at least 850 twips (1.5 cm),
  // right in by 850, bottom in by 567 (1 cm).
  static TwipsRect ApplyPageMargins(const TwipsRect& printable);

private:
  template <class Change>
  void ChangeSelectionFormat(Change change);
  int StepFontSize(int stepTwips);
  const char* LineBreak() const { return m_crlfMode ? "\r\n" : "\n"; }
  void Append(const std::string& text);
  size_t LastParagraphStart() const;

  std::string m_text;
  std::vector<CharFormat> m_formats;
  CharFormat m_insertFormat;
  std::vector<std::string> m_faces;
  // Paragraph start -> tab stops in twips; a paragraph without an entry has those of the
  // nearest entry before it.
  std::map<size_t, std::vector<int>> m_tabStops;
  size_t m_selectionStart = 0;
  size_t m_selectionEnd = 0;
  bool m_crlfMode = false;
  bool m_modified = false;
};
