// BrowserLauncher.cpp - the checked hand-over of addresses to the desktop's opener.
#include "shell/browser/BrowserLauncher.h"

#include <array>
#include <cstdlib>
#include <string>
#include <string_view>

#include "foundation/log/QNLogTrace.h"
#include "mechanics/framework/PageUtilities.h"
#include "platform/process/Process.h"

namespace {

constexpr std::array<std::string_view, 9> kLaunchDocumentEndings = {".dxf", ".pdf", ".tif", ".bmp", ".jpg",
                                                                    ".gif", ".doc", ".rtf", ".xls"};

// A variable that is set but empty counts as no display, so both the pointer and its first
// character are tested.
bool HasDisplay() {
  const char* x11 = std::getenv("DISPLAY");
  const char* wayland = std::getenv("WAYLAND_DISPLAY");
  return (x11 != nullptr && *x11 != '\0') || (wayland != nullptr && *wayland != '\0');
}

}  // namespace

bool IsLaunchDocument(const CLunexString& text) {
  // Every listed ending is four characters long with its dot, so the last four characters decide:
  // "A.PDF" gives ".pdf" and matches, "a.docx" gives "docx" and does not. An ending of another
  // length would need a different comparison.
  if (text.size() < 4) return false;
  const std::string ending = CLunexString(text.substr(text.size() - 4)).MakeLower();
  for (std::string_view known : kLaunchDocumentEndings) {
    if (ending == known) return true;
  }
  return false;
}

CLunexString GetLaunchTarget(const CLunexString& address) {
  const std::string lower = CLunexString(address).MakeLower();
  // The lower-case copy serves the tests alone; the address goes out with its letters as given,
  // since paths can depend on case.
  if (lower.rfind("http://", 0) == 0 || lower.rfind("https://", 0) == 0) return address;
  std::string path(address);
  if (lower.rfind("file://", 0) == 0) path = path.substr(7);
  if (path.empty() || path[0] != '/' || !IsLaunchDocument(CLunexString(path))) return CLunexString();
  return CLunexString(path);
}

bool LaunchAddress(const CLunexString& address) {
  QNLogTrace& log = QNLogTrace::GetInstance();
  const CLunexString target = GetLaunchTarget(address);
  // An empty target is the refusal signal of GetLaunchTarget, and it is tested before the display
  // and the launcher setting are looked at.
  if (target.IsEmpty()) {
    log.GetStream() << "[APP: not opened, neither a web address nor a document: " << address << "]\n";
    return false;
  }
  if (!HasDisplay()) {
    log.GetStream() << "[APP: not opened, no display: " << target << "]\n";
    return false;
  }
  CLunexString launcher = GetStoreText("CATALOG.UI.LAUNCHER");
  if (launcher.IsEmpty()) {
    launcher = "xdg-open";
  } else if (launcher[0] != '/') {
    log.GetStream() << "[APP: the launcher is no absolute path, not started: " << launcher << "]\n";
    return false;
  }
  const ProcessId pid = SpawnProcess(launcher, {std::string(target)}, std::string());
  if (pid == kNoProcess) {
    log.GetStream() << "[APP: the launcher " << launcher << " did not start for " << target << "]\n";
    return false;
  }
  // The process id is not kept, so nothing here can wait for the launcher afterwards.
  DetachProcess(pid);
  return true;
}
