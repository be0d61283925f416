// BrowserBuiltins.cpp - injectjs and getwindowparam.
#include "shell/browser/BrowserBuiltins.h"

#include <cctype>

#include "script/builtins/BuiltinArgs.h"
#include "script/builtins/BuiltinTable.h"
#include "script/engine/tree/TreeNode.h"
#include "script/engine/values/OBVal.h"
#include "shell/browser/CVOVeduradView.h"

namespace {

bool WindowParamIs(const CLunexString& text, const char* word) {
  size_t index = 0;
  for (; word[index] != '\0'; ++index) {
    if (index >= text.size() || std::tolower(static_cast<unsigned char>(text[index])) != word[index])
      return false;
  }
  return index == text.size();
}

// No plug-in browser exists headless, so no frame can run the script.
void BrowserInjectJs(QNBExecContext& context, TreeNode& call) {
  (void)QNB::ArgText(context, call, 1);
  (void)QNB::ArgText(context, call, 2);
  call.SetValue(QNB::OBVal(false));
}

void BrowserGetWindowParam(QNBExecContext& context, TreeNode& call) {
  const CLunexString frame = QNB::ArgText(context, call, 1);
  const CLunexString what = QNB::ArgText(context, call, 2);
  long long value = 0;
  if (CVOVeduradView* view = FindFrameWindow(frame)) {
    if (WindowParamIs(what, "width")) value = view->GetFrame().clientWidth;
    if (WindowParamIs(what, "height")) value = view->GetFrame().clientHeight;
  }
  call.SetValue(QNB::OBVal(value));
}

constexpr QNB::SBuiltinRow kBrowserBuiltins[] = {
    {"injectjs", true, 2, true, BrowserInjectJs},
    {"getwindowparam", true, 2, true, BrowserGetWindowParam},
};

const QNB::CBuiltinTable g_browserBuiltins(kBrowserBuiltins);

}  // namespace

int LinkBrowserBuiltins() { return static_cast<int>(g_browserBuiltins.Size()); }
