// CVOVeduradView.cpp - the window commands and the navigation filter of the browser view.
#include "shell/browser/CVOVeduradView.h"

#include <algorithm>
#include <charconv>
#include <climits>
#include <map>
#include <string_view>

#include "mechanics/framework/PageUtilities.h"
#include "shell/browser/BrowserLauncher.h"

namespace {

CVOVeduradView* g_browserView = nullptr;

// Frame name -> the view that last navigated it. Entries of a view that goes are dropped with it.
std::map<CLunexString, CVOVeduradView*>& FrameWindows() {
  static std::map<CLunexString, CVOVeduradView*> table;
  return table;
}

bool BrowserEqualsNoCase(const CLunexString& text, const char* other) {
  return text.CompareNoCase(other) == 0;
}

// One integer as "%d" reads it: blanks skipped, an optional sign, digits. Advances the text.
bool ReadWindowCommandInt(std::string_view& text, int& value) {
  size_t start = text.find_first_not_of(" \t\r\n\f\v");
  if (start == std::string_view::npos) return false;
  text.remove_prefix(start);
  // One sign at most: from_chars reads a minus itself, so a plus is dropped only before a digit.
  if (text.size() > 1 && text.front() == '+' && text[1] >= '0' && text[1] <= '9') text.remove_prefix(1);
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
  if (error != std::errc()) return false;
  text.remove_prefix(static_cast<size_t>(end - text.data()));
  return true;
}

// The two integers of "%d,%d" at the start of the text; false unless both are read.
bool ReadWindowCommandPair(std::string_view text, int& first, int& second) {
  if (!ReadWindowCommandInt(text, first) || text.empty() || text.front() != ',') return false;
  text.remove_prefix(1);
  return ReadWindowCommandInt(text, second);
}

// A page may move the window any number of times; the position stops at the ends of int.
int MoveWindowCoordinate(int position, int offset) {
  return static_cast<int>(std::clamp<long long>(static_cast<long long>(position) + offset, INT_MIN, INT_MAX));
}

constexpr std::string_view kResizeCommand = "javascript:void(QUIN_RESIZE(";
constexpr std::string_view kMoveCommand = "javascript:void(QUIN_MOVE_WINDOW(";
constexpr const char* kAutoUpdateTarget = "QUIN_AUTO_UPDATE";
// The script of an update target runs for the first browser session.
constexpr const char* kFirstSessionPath = "SN1";

}  // namespace

CVOVeduradView::CVOVeduradView()
    : m_serverMode(BrowserEqualsNoCase(GetStoreText("CATALOG.AUTOSTARTINTERNETSERVER"), "true")),
      m_socketMode(BrowserEqualsNoCase(GetStoreText("CATALOG.CDSOCKETMODE"), "true")) {
  if (g_browserView == nullptr) g_browserView = this;
}

CVOVeduradView::~CVOVeduradView() {
  if (g_browserView == this) g_browserView = nullptr;
  std::erase_if(FrameWindows(), [this](const auto& entry) { return entry.second == this; });
}

bool CVOVeduradView::TakeCloseRequest() {
  const bool requested = m_closeRequest;
  m_closeRequest = false;
  return requested;
}

bool CVOVeduradView::HandleWindowCommand(const CLunexString& address, const CLunexString& targetFrame) {
  if (targetFrame.starts_with(kAutoUpdateTarget)) {
    const long long result = m_runScript != nullptr ? m_runScript(CLunexString(kAutoUpdateTarget),
                                                                  {targetFrame, address}, kFirstSessionPath)
                                                    : 0;
    if (result == 0) return false;
    m_closeRequest = true;
    return true;
  }
  const std::string_view text(address);
  int first = 0;
  int second = 0;
  if (!m_hidden && text.starts_with(kResizeCommand)) {
    if (ReadWindowCommandPair(text.substr(kResizeCommand.size()), first, second) && first > 0 && second > 0) {
      m_frame.clientWidth = first;
      m_frame.clientHeight = second;
    }
  } else if (text.starts_with(kMoveCommand)) {
    if (ReadWindowCommandPair(text.substr(kMoveCommand.size()), first, second)) {
      m_frame.left = MoveWindowCoordinate(m_frame.left, first);
      m_frame.top = MoveWindowCoordinate(m_frame.top, second);
    }
  } else if (text.starts_with("javascript:void(QUIN_CENTER_WINDOW())")) {
    ++m_frame.centred;
  } else if (text.starts_with("javascript:void(QUIN_MAXIMIZE_WINDOW())")) {
    m_frame.show = CBrowserFrame::EShow::Maximized;
  } else if (text.starts_with("javascript:void(QUIN_MINIMIZE_WINDOW())")) {
    m_frame.show = CBrowserFrame::EShow::Minimized;
  } else if (text.starts_with("javascript:void(QUIN_NORMAL_WINDOW())")) {
    m_frame.show = CBrowserFrame::EShow::Normal;
  } else if (text.starts_with("javascript:void(QUIN_CLOSE_WINDOW())") ||
             BrowserEqualsNoCase(address, "exit")) {
    m_closeRequest = true;
  }
  return false;
}

bool CVOVeduradView::BeforeNavigate(const CLunexString& address, const CLunexString& targetFrame,
                                    const CLunexString& postData, CLunexString& redirected) {
  redirected.clear();
  if (m_lastKey == kBackspaceKey) return true;
  FrameWindows()[targetFrame] = this;
  const bool iframe =
      targetFrame.find("IFRAME") != CLunexString::npos || targetFrame.find("iframe") != CLunexString::npos;
  std::string url(address);
  std::string lower = CLunexString(url).MakeLower();
  const std::string updateAddress = GetStoreText("CATALOG.CATVERSION.UPDATEURL").MakeLower();
  const bool update = !updateAddress.empty() && lower.find(updateAddress) != std::string::npos;
  if (HandleWindowCommand(url, targetFrame)) return true;
  const bool external = BrowserEqualsNoCase(targetFrame, "external");
  if (BrowserEqualsNoCase(GetStoreText("CATALOG.UI.IE_REDIRECT"), "false") && !external) return false;
  if (address.empty()) return false;
  if (!m_serverMode && (url.ends_with("\\pantra.lnso") || url.ends_with("pantra.php"))) {
    url = "http://localhost/pantra.lnso";
    lower = url;
  }
  const bool local = lower.starts_with("http://localhost") || lower.starts_with("http://127.0.0.1");
  const size_t lnso = lower.find(".lnso");
  const size_t php = lower.find(".php");
  const bool dynamic =
      (lnso != std::string::npos && lnso > 0) || (php != std::string::npos && php > 0 && local);
  const bool http = lower.starts_with("http://");
  const bool https = lower.starts_with("https://");
  if (dynamic) {
    // The web server answers in server and socket mode; otherwise the catalogue answers here.
    if (m_serverMode || m_socketMode || m_answerRequest == nullptr) return false;
    CLunexString page = m_answerRequest(postData);
    page.Replace("\\", "/");
    redirected = page.IsEmpty() || page[0] != '/' ? "file:///" + page : "file://" + page;
    return true;
  }
  if (local) return false;
  const bool document = IsLaunchDocument(CLunexString(lower));
  if (!external && !((http || https) && !iframe && !update) && !document) return false;
  // A local file keeps its root: the path starts at the slash after the scheme.
  const size_t slash = url.find('/', https ? 8 : 7);
  const std::string path = slash == std::string::npos ? url : url.substr(slash);
  if (!path.empty() && !http && !https) {
    // The opener logs what it could not open; the navigation is cancelled either way.
    if (m_open != nullptr) (void)m_open(path);
  } else {
    // As above.
    if (m_open != nullptr) (void)m_open(url);
    if ((http || https) && !document) m_closeRequest = true;
  }
  return true;
}

CVOVeduradView* GetBrowserView() { return g_browserView; }

CVOVeduradView* FindFrameWindow(const CLunexString& frameName) {
  const auto found = FrameWindows().find(frameName);
  return found != FrameWindows().end() ? found->second : nullptr;
}
