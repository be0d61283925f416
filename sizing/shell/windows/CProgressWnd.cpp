// CProgressWnd.cpp - the headless progress pop-up.
#include "shell/windows/CProgressWnd.h"

#include <algorithm>

#include "foundation/text/SmallUtilities.h"
#include "shell/internal/ProgressLine.h"

namespace {

// The characters of a UTF-8 text: every byte that does not continue a sequence.
int ProgressTextCharacters(const CLunexString& text) {
  // The mask keeps the top two bits, which are 10 only in a continuation byte. The bytes C3 A9 of
  // one accented letter therefore count as 1.
  return static_cast<int>(std::count_if(
      text.begin(), text.end(), [](char ch) { return (static_cast<unsigned char>(ch) & 0xC0) != 0x80; }));
}

}  // namespace

// 1280 / 4 gives 320, which is above the minimum of 200.
int CProgressWnd::DefaultWidth() { return std::max(kScreenWidth / 4, kMinimumDefaultWidth); }

void CProgressWnd::SetCancelButton(bool wanted) {
  if (!m_everCreated) m_cancelButtonWanted = wanted;
}

void CProgressWnd::SetCancelText(const CLunexString& text) { m_cancelText = text; }

void CProgressWnd::SetText(const CLunexString& text, bool relayout) {
  m_text = text;
  if (relayout && m_exists) {
    // Without wrapping the text counts as one line, so a window that Show laid out over several
    // lines becomes shorter here.
    Layout(false);
    ShowProgressLine();
  }
}

void CProgressWnd::SetTitle(const CLunexString& title) { m_title = title; }

void CProgressWnd::SetRange(int lower, int upper) {
  m_lower = lower;
  m_upper = upper;
  // A refused range is still remembered in m_lower and m_upper, and Show copies it to the bar when
  // it next creates the window.
  if (lower < upper && m_barExists) {
    m_barLower = lower;
    m_barUpper = upper;
  }
}

void CProgressWnd::SetWidth(int width) {
  m_width = width > 0 ? width : DefaultWidth();
  if (m_exists) Layout(false);
}

void CProgressWnd::Show(CWindow* parent) {
  m_cancelled = false;
  m_parent = parent;
  if (!m_exists) {
    m_exists = true;
    m_everCreated = true;
    m_barExists = true;
    Layout(true);
    m_barLower = m_lower;
    m_barUpper = m_upper;
    m_barPosition = m_lower;
  }
  m_visible = true;
  ShowProgressLine();
  PumpMessages(m_parent);
}

void CProgressWnd::Hide() {
  // The line must end before m_exists is cleared, because only an existing window has one to end.
  if (m_exists) EndProgressLine();
  m_exists = false;
  m_visible = false;
  m_barExists = false;
  m_cancelButtonCreated = false;
  PumpMessages(m_parent);
}

void CProgressWnd::Step(int n) {
  if (!m_barExists) return;
  // A new range leaves the position alone: at 8 with the range cut to 0..5, steps do nothing until
  // ResetBar.
  if (m_barPosition >= m_barLower && m_barPosition <= m_barUpper) {
    m_barPosition = std::clamp(m_barPosition + n, m_barLower, std::max(m_barLower, m_barUpper));
    ShowProgressLine();
  }
  PumpMessages(m_parent);
}

void CProgressWnd::ResetBar() {
  if (m_barExists) m_barPosition = m_barLower;
}

void CProgressWnd::PressCancel() {
  if (HasCancelButton()) m_cancelled = true;
}

void CProgressWnd::Layout(bool wrap) {
  const int textWidth = std::max(1, m_width - 2 * kFrameWidth - 16);
  const int characters = ProgressTextCharacters(m_text);
  // Rounds up to whole lines: width 320 leaves 296 pixels for text, so 100 characters take (700 +
  // 295) / 296 = 3 lines. The height is then 115, or 147 with a cancel button.
  m_textLines = wrap ? std::max(1, (characters * kCharWidth + textWidth - 1) / textWidth) : 1;
  const int textHeight = m_textLines * kLineHeight;
  const int barBottom = textHeight + 16 + kLineHeight;
  m_windowHeight = kCaptionHeight + 2 * kFrameHeight + 8 + barBottom;
  m_cancelButtonCreated = m_cancelButtonWanted;
  if (m_cancelButtonCreated) m_windowHeight += kLineHeight + 16;
  PumpMessages(m_parent);
}

void CProgressWnd::ShowProgressLine() const {
  if (IsWindowVisible()) WriteProgressLine(m_title, m_text, m_barLower, m_barUpper, m_barPosition);
}
