// CVOVeduradView.h - the main window's browser view: window commands and the navigation filter.
//
// Headless, no browser reports navigations: the view is a record of its modes and its frame
// (client size, show state, position), and BeforeNavigate is the decision an embedded browser
// would ask for, for every navigation. Scripts run through an installed runner and addresses
// leave the program only through the launcher (BrowserLauncher.h).
//
// The decision, in order: Backspace just before cancels; the frame name is remembered; the
// window commands of the page ("javascript:void(QUIN_...)", "exit", a "QUIN_AUTO_UPDATE"
// target); with "CATALOG.UI.IE_REDIRECT" "false" every other navigation proceeds; dynamic pages
// (".lnso", ".php" on the local server) go to the web server in server or socket mode and are
// answered in process otherwise; local addresses proceed; outside http(s) addresses, an
// "external" target and the nine document kinds go to the launcher (an outside page then closes
// the view's frame).
#pragma once

#include <cstdint>
#include <vector>

#include "foundation/text/CLunexString.h"

// The frame around a view, as far as a headless desktop keeps one.
struct CBrowserFrame {
  enum class EShow { Normal, Maximized, Minimized };
  int clientWidth = 0;
  int clientHeight = 0;
  int left = 0;
  int top = 0;
  int centred = 0;  // how often it was centred
  EShow show = EShow::Normal;
};

class CVOVeduradView {
public:
  // Runs the script with the arguments in the store context of the session path; its result as
  // an integer (0 when it gave none).
  using ScriptRunner = long long (*)(const CLunexString& name, const std::vector<CLunexString>& arguments,
                                     const CLunexString& sessionPath);
  // Hands an address or a local file to the desktop; false when it was not opened.
  using Opener = bool (*)(const CLunexString& target);

  static constexpr uint8_t kBackspaceKey = 8;

  // Reads the server and socket modes ("CATALOG.AUTOSTARTINTERNETSERVER", "CATALOG.CDSOCKETMODE").
  CVOVeduradView();
  ~CVOVeduradView();
  CVOVeduradView(const CVOVeduradView&) = delete;
  CVOVeduradView& operator=(const CVOVeduradView&) = delete;

  void SetScriptRunner(ScriptRunner runner) { m_runScript = runner; }
  void SetOpener(Opener opener) { m_open = opener; }
  // Answers an in-process request: the posted body in, the page file written out ("" for none).
  using RequestHandler = CLunexString (*)(const CLunexString& body);
  void SetRequestHandler(RequestHandler handler) { m_answerRequest = handler; }

  // A keyboard message remembers its key, a mouse message forgets it.
  void OnKeyMessage(uint8_t key) { m_lastKey = key; }
  void OnMouseMessage() { m_lastKey = 0; }

  // The page's window commands; true cancels the navigation (a "QUIN_AUTO_UPDATE" target whose
  // script answered non-zero, which also requests the close).
  [[nodiscard]] bool HandleWindowCommand(const CLunexString& address, const CLunexString& targetFrame);
  // The navigation filter; true cancels the navigation. A dynamic page answered in process
  // leaves the address to show instead in redirected ("file:///" and the page file).
  [[nodiscard]] bool BeforeNavigate(const CLunexString& address, const CLunexString& targetFrame,
                                    const CLunexString& postData, CLunexString& redirected);

  bool IsCloseRequested() const { return m_closeRequest; }
  // Whether a close was requested; clears the request (the frame then closes).
  bool TakeCloseRequest();
  void SetHidden(bool hidden) { m_hidden = hidden; }
  bool IsServerMode() const { return m_serverMode; }
  bool IsSocketMode() const { return m_socketMode; }
  CBrowserFrame& GetFrame() { return m_frame; }

private:
  bool m_serverMode = false;
  bool m_socketMode = false;
  bool m_closeRequest = false;
  bool m_hidden = false;
  uint8_t m_lastKey = 0;
  CBrowserFrame m_frame;
  ScriptRunner m_runScript = nullptr;
  Opener m_open = nullptr;
  RequestHandler m_answerRequest = nullptr;
};

// The first view made, until it is destroyed; null when none exists.
[[nodiscard]] CVOVeduradView* GetBrowserView();

// The frame-window table: the view that last navigated a frame of that name (names compared as
// bytes, the empty name too); null for a name no navigation used or a view that is gone.
[[nodiscard]] CVOVeduradView* FindFrameWindow(const CLunexString& frameName);
