// CProgressWndControler.cpp - the settings of a progress pop-up and the foundation's factory.
#include "shell/windows/CProgressWndControler.h"

#include "shell/windows/CProgressWnd.h"

namespace {

// SetText and SetFlag take the same keys as the named setters, which only forward to them, so a
// setting written either way ends up in the same map entry.
constexpr const char* kCancelTextKey = "CANCEL_TEXT";
constexpr const char* kMainTextKey = "MAIN_TEXT";
constexpr const char* kTitleTextKey = "TITLE_TEXT";
constexpr const char* kCanCancelKey = "CAN_CANCEL";
constexpr const char* kDeleteOnHideKey = "DELETE_WINDOW_ON_HIDE";
// The width that SetUpdateInterval gives the window.
constexpr int kUpdateIntervalWidth = 500;

// Each call makes a pop-up with its own controller, so settings are not shared between progress
// windows.
std::unique_ptr<IProgressWindow> MakeShellProgressWindow() {
  return std::make_unique<CProgressPopupWindow>();
}

}  // namespace

CProgressWndControler::CProgressWndControler() : m_width(CProgressWnd::DefaultWidth()) {
  m_flags[kCanCancelKey] = false;
  m_flags[kDeleteOnHideKey] = false;
}

// Defined here because deleting the window needs the complete CProgressWnd type, which the header
// only declares.
CProgressWndControler::~CProgressWndControler() { m_window.reset(); }

CLunexString CProgressWndControler::TextOf(const char* key) const {
  const auto found = m_texts.find(key);
  return found != m_texts.end() ? found->second : CLunexString();
}

bool CProgressWndControler::FlagOf(const char* key) const {
  // Looking up with find keeps a missing key out of the map, which operator[] would add.
  const auto found = m_flags.find(key);
  return found != m_flags.end() && found->second;
}

void CProgressWndControler::SetCanCancel(bool canCancel) { SetFlag(kCanCancelKey, canCancel); }
void CProgressWndControler::SetCancelText(const CLunexString& text) { SetText(kCancelTextKey, text); }
void CProgressWndControler::SetMainText(const CLunexString& text) { SetText(kMainTextKey, text); }
void CProgressWndControler::SetTitleText(const CLunexString& text) { SetText(kTitleTextKey, text); }
void CProgressWndControler::SetFlag(const CLunexString& key, bool value) { m_flags[key] = value; }
void CProgressWndControler::SetText(const CLunexString& key, const CLunexString& text) {
  m_texts[key] = text;
}

void CProgressWndControler::UpdateMainText(const CLunexString& text) {
  SetMainText(text);
  if (m_window) m_window->SetText(text, true);
}

void CProgressWndControler::SetRange(int n) {
  m_minimum = 0;
  m_maximum = n;
  // The position stays as it was; only Show or Reset takes it back to the minimum.
  if (m_window) SetWindowRange(m_minimum, m_maximum);
}

void CProgressWndControler::SetUpdateInterval() {
  m_width = kUpdateIntervalWidth;
  if (m_window) m_window->SetWidth(m_width);
}

bool CProgressWndControler::Show(CWindow* parent) {
  if (!m_window) {
    m_window = CreateWindow();
    if (!m_window) return false;
  }
  m_parent = parent;
  ApplySettings(true);
  return true;
}

bool CProgressWndControler::IsVisible() const { return m_window && m_window->IsWindowVisible(); }

void CProgressWndControler::StepIt(int n) {
  m_position += n;
  // Reaching the maximum exactly keeps the window open. With maximum 10 and position 8, a step of
  // 2 moves the bar to 10, and a further step of 1 gives 11, which is set back to 10 and hides the
  // window.
  if (m_position <= m_maximum) {
    Step(n);
    return;
  }
  m_position = m_maximum;
  Finish();
}

void CProgressWndControler::Complete() {
  m_position = m_maximum;
  Finish();
}

void CProgressWndControler::Reset() {
  m_position = m_minimum;
  if (m_window) m_window->ResetBar();
}

// A press stays readable after a hide, since the next Show clears it, but is lost when the hide
// deletes the window.
bool CProgressWndControler::CheckCancel() const { return FlagOf(kCanCancelKey) && IsCancelled(); }

std::unique_ptr<CProgressWnd> CProgressWndControler::CreateWindow() {
  return std::make_unique<CProgressWnd>();
}

void CProgressWndControler::DeleteWindow() { m_window.reset(); }

void CProgressWndControler::SetWindowRange(int lower, int upper) {
  if (m_window) m_window->SetRange(lower, upper);
}

void CProgressWndControler::ApplySettings(bool reset) {
  if (!m_window) return;
  SetWindowRange(m_minimum, m_maximum);
  // This must come before the window's first Show, after which the window ignores the wish for a
  // button.
  m_window->SetCancelButton(FlagOf(kCanCancelKey));
  m_window->SetCancelText(TextOf(kCancelTextKey));
  m_window->SetText(TextOf(kMainTextKey), true);
  m_window->SetTitle(TextOf(kTitleTextKey));
  m_window->SetWidth(m_width);
  m_window->Show(m_parent);
  if (reset) {
    m_position = m_minimum;
    // Refresh follows Show because the window's bar exists only from then on. It also takes the
    // bar of a window that was already open back to the start.
    Refresh();
  }
}

void CProgressWndControler::Hide() {
  // Hiding comes before deleting because the window ends its terminal progress line in Hide, not
  // in its destructor.
  if (m_window) m_window->Hide();
  if (FlagOf(kDeleteOnHideKey)) DeleteWindow();
}

bool CProgressWndControler::IsCancelled() const { return m_window && m_window->IsCancelled(); }

void CProgressWndControler::Step(int n) {
  if (m_window) m_window->Step(n);
}

void CProgressWndControler::Refresh() {
  if (!m_window) return;
  m_window->SetRange(m_minimum, m_maximum);
  m_window->ResetBar();
}

void CProgressWndControler::Finish() { Hide(); }

void InstallProgressWindowFactory() { SetProgressWindowFactory(&MakeShellProgressWindow); }

void RemoveProgressWindowFactory() { SetProgressWindowFactory(nullptr); }
