// BrowserBuiltins.cpp - injectjs and getwindowparam.
#include "shell/browser/BrowserBuiltins.h"

#include "script/builtins/BuiltinArgs.h"
#include "script/builtins/BuiltinTable.h"
#include "script/engine/tree/TreeNode.h"
#include "script/engine/values/OBVal.h"
#include "shell/browser/CVOVeduradView.h"

namespace {

// No plug-in browser exists headless, so no frame can run the script.
void BrowserInjectJs(QNBExecContext& context, TreeNode& call) {
  (void)QNB::ArgText(context, call, 1);
  (void)QNB::ArgText(context, call, 2);
  // The value is set although the script never runs, so a script that tests the result gets a
  // plain false.
  call.SetValue(QNB::OBVal(false));
}

void BrowserGetWindowParam(QNBExecContext& context, TreeNode& call) {
  const CLunexString frame = QNB::ArgText(context, call, 1);
  const CLunexString what = QNB::ArgText(context, call, 2);
  // Both comparisons leave this 0 alone for another word, and an unknown frame skips them, so
  // neither case is an error to the calling script.
  long long value = 0;
  if (CVOVeduradView* view = FindFrameWindow(frame)) {
    // The size is the view's own record, which a QUIN_RESIZE window command fills; it starts at 0.
    if (what.CompareNoCase("width") == 0) value = view->GetFrame().clientWidth;
    if (what.CompareNoCase("height") == 0) value = view->GetFrame().clientHeight;
  }
  call.SetValue(QNB::OBVal(value));
}

constexpr QNB::SBuiltinRow kBrowserBuiltins[] = {
    {"injectjs", true, 2, true, BrowserInjectJs},
    {"getwindowparam", true, 2, true, BrowserGetWindowParam},
};

const QNB::CBuiltinTable g_browserBuiltins(kBrowserBuiltins);

}  // namespace

// Reading the size refers to g_browserBuiltins from a function other files can call.
int LinkBrowserBuiltins() { return static_cast<int>(g_browserBuiltins.Size()); }
