// NavigationFuzz.cpp - libFuzzer target for the browser view's navigation filter and the
// numbers of its window commands.
//
// The first byte picks the view's settings (server mode, socket mode, redirection off, hidden,
// an update address, the update script's answer); the rest is a page's navigations, one per
// line, each "target frame TAB address TAB post data". All lines go through one view, so moves
// add up. Checked after every navigation: a move or resize changed the frame exactly as "%d,%d"
// reads the numbers, a redirection came only with a cancel and names a file, the opener got
// only what the launcher may hand to the desktop, and the frame table names the view.
#include <algorithm>
#include <climits>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <string_view>
#include <vector>

#include "catalogue/store/CQNSStore.h"
#include "shell/browser/BrowserLauncher.h"
#include "shell/browser/CVOVeduradView.h"

namespace {

// A page issues a handful of navigations at a time; longer inputs only slow the run.
constexpr size_t kNavigationFuzzMaxInput = 16 * 1024;

constexpr std::string_view kFuzzResize = "javascript:void(QUIN_RESIZE(";
constexpr std::string_view kFuzzMove = "javascript:void(QUIN_MOVE_WINDOW(";

long long g_updateAnswer = 0;

long long AnswerUpdateScript(const CLunexString&, const std::vector<CLunexString>&, const CLunexString&) {
  return g_updateAnswer;
}

CLunexString AnswerRequestInProcess(const CLunexString& body) { return body; }

bool StartsWithNoCase(std::string_view text, std::string_view start) {
  if (text.size() < start.size()) return false;
  for (size_t i = 0; i < start.size(); ++i) {
    const char ch = text[i] >= 'A' && text[i] <= 'Z' ? static_cast<char>(text[i] - 'A' + 'a') : text[i];
    if (ch != start[i]) return false;
  }
  return true;
}

// What the opener was handed must either be refused by the launcher or become a web address or
// an absolute path: never an option for the desktop's opener.
bool CheckOpenedTarget(const CLunexString& target) {
  if (target.empty()) std::abort();
  const CLunexString launched = GetLaunchTarget(target);
  if (!launched.empty() && !StartsWithNoCase(launched, "http://") &&
      !StartsWithNoCase(launched, "https://") && launched[0] != '/') {
    std::abort();
  }
  return false;
}

// The two numbers "%d,%d" reads at the start of text; false when it reads fewer or one lies
// outside int (where "%d" itself has no defined answer), with outside set for the latter.
bool ScanWindowCommandNumbers(std::string_view text, int& first, int& second, bool& outside) {
  long long a = 0;
  long long b = 0;
  outside = false;
  if (std::sscanf(std::string(text).c_str(), "%lld,%lld", &a, &b) != 2) return false;
  outside = a < INT_MIN || a > INT_MAX || b < INT_MIN || b > INT_MAX;
  first = static_cast<int>(a);
  second = static_cast<int>(b);
  return !outside;
}

int ExpectedCoordinate(int position, int offset) {
  return static_cast<int>(std::clamp<long long>(static_cast<long long>(position) + offset, INT_MIN, INT_MAX));
}

void CheckWindowCommand(const CBrowserFrame& before, const CBrowserFrame& after, std::string_view address,
                        const CLunexString& target, bool hidden) {
  if (target.starts_with("QUIN_AUTO_UPDATE")) {
    if (after.left != before.left || after.top != before.top || after.clientWidth != before.clientWidth ||
        after.clientHeight != before.clientHeight)
      std::abort();
    return;
  }
  int first = 0;
  int second = 0;
  bool outside = false;
  if (address.starts_with(kFuzzMove)) {
    const bool read = ScanWindowCommandNumbers(address.substr(kFuzzMove.size()), first, second, outside);
    if (outside) return;
    const int left = read ? ExpectedCoordinate(before.left, first) : before.left;
    const int top = read ? ExpectedCoordinate(before.top, second) : before.top;
    if (after.left != left || after.top != top) std::abort();
  } else if (!hidden && address.starts_with(kFuzzResize)) {
    const bool read = ScanWindowCommandNumbers(address.substr(kFuzzResize.size()), first, second, outside);
    if (outside) return;
    const bool sized = read && first > 0 && second > 0;
    if (after.clientWidth != (sized ? first : before.clientWidth) ||
        after.clientHeight != (sized ? second : before.clientHeight))
      std::abort();
  } else if (after.left != before.left || after.top != before.top ||
             after.clientWidth != before.clientWidth || after.clientHeight != before.clientHeight) {
    std::abort();
  }
}

void SetNavigationSettings(uint8_t flags) {
  CQNSStore::RemoveIfPresent("CATALOG");
  const auto set = [](const char* key, bool on, const char* value) {
    // The root store takes every text key.
    if (on) (void)CQNSStore::SetString(key, value);
  };
  set("CATALOG.AUTOSTARTINTERNETSERVER", (flags & 1) != 0, "true");
  set("CATALOG.CDSOCKETMODE", (flags & 2) != 0, "TRUE");
  set("CATALOG.UI.IE_REDIRECT", (flags & 4) != 0, "false");
  set("CATALOG.CATVERSION.UPDATEURL", (flags & 16) != 0, "Update.Example");
  g_updateAnswer = (flags & 32) != 0 ? 1 : 0;
}

// A line "address", "target TAB address" or "target TAB address TAB post data".
struct NavigationFuzzLine {
  std::string_view target, address, postData;
};

NavigationFuzzLine SplitNavigationLine(std::string_view line) {
  NavigationFuzzLine fields;
  const size_t first = line.find('\t');
  if (first == std::string_view::npos) {
    fields.address = line;
    return fields;
  }
  fields.target = line.substr(0, first);
  line.remove_prefix(first + 1);
  const size_t second = line.find('\t');
  fields.address = line.substr(0, second);
  if (second != std::string_view::npos) fields.postData = line.substr(second + 1);
  return fields;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size == 0 || size > kNavigationFuzzMaxInput) return 0;
  const uint8_t flags = data[0];
  SetNavigationSettings(flags);
  const bool hidden = (flags & 8) != 0;
  {
    CVOVeduradView view;
    view.SetHidden(hidden);
    view.SetScriptRunner(&AnswerUpdateScript);
    view.SetRequestHandler(&AnswerRequestInProcess);
    view.SetOpener(&CheckOpenedTarget);
    std::string_view rest(reinterpret_cast<const char*>(data) + 1, size - 1);
    while (true) {
      const size_t end = rest.find('\n');
      const NavigationFuzzLine line = SplitNavigationLine(rest.substr(0, end));
      const CLunexString target{std::string(line.target)};
      const CBrowserFrame before = view.GetFrame();
      CLunexString redirected = "stale";
      const bool cancelled = view.BeforeNavigate(CLunexString{std::string(line.address)}, target,
                                                 CLunexString{std::string(line.postData)}, redirected);
      if (!redirected.empty() && (!cancelled || !redirected.starts_with("file://"))) std::abort();
      CheckWindowCommand(before, view.GetFrame(), line.address, target, hidden);
      if (FindFrameWindow(target) != &view) std::abort();
      if (end == std::string_view::npos) break;
      rest.remove_prefix(end + 1);
    }
  }
  CQNSStore::RemoveIfPresent("CATALOG");
  return 0;
}
