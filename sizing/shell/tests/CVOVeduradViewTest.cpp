// CVOVeduradViewTest.cpp - the browser view: window commands, update targets, the navigation
// filter, dynamic pages and the browser script functions.
#include "shell/browser/CVOVeduradView.h"

#include <gtest/gtest.h>

#include <climits>
#include <string>
#include <vector>

#include "catalogue/store/CQNSStore.h"
#include "script/tests/BuiltinsRunFixture.h"
#include "shell/browser/BrowserBuiltins.h"

namespace {

// The view reports to the outside through callbacks, and the free functions below stand in for
// them. They have no state of their own, so they write into one global record that the tests read
// afterwards. scriptResult goes the other way: a test sets it beforehand to choose what the script
// returns.
struct ViewRecord {
  std::vector<std::string> opened;
  std::vector<std::string> scriptCalls;  // name(arg1,arg2)@session
  long long scriptResult = 0;
};
ViewRecord g_view;

bool RecordOpen(const CLunexString& target) {
  g_view.opened.push_back(target);
  return true;
}

// The call is flattened into one string, so name, arguments and session are checked in one
// comparison: f with a and b for SN1 reads f(a,b)@SN1.
long long RecordScript(const CLunexString& name, const std::vector<CLunexString>& arguments,
                       const CLunexString& sessionPath) {
  std::string call = name + "(";
  for (size_t i = 0; i < arguments.size(); ++i) {
    if (i > 0) call += ',';
    call += arguments[i];
  }
  g_view.scriptCalls.push_back(call + ")@" + std::string(sessionPath));
  return g_view.scriptResult;
}

// The request body becomes part of the file name, so the redirect shows which body reached the
// handler.
CLunexString AnswerInProcess(const CLunexString& body) { return "/tmp/pages/answer " + body + ".html"; }

class CVOVeduradViewTest : public testing::Test {
protected:
  // The store and the record outlive a single test, so both are reset here. The catalogue is
  // removed again in TearDown so that other fixtures do not see its keys.
  void SetUp() override {
    CQNSStore::RemoveIfPresent("CATALOG");
    g_view = ViewRecord{};
  }
  void TearDown() override { CQNSStore::RemoveIfPresent("CATALOG"); }
  static void SetKey(const char* key, const char* value) { ASSERT_TRUE(CQNSStore::SetString(key, value)); }
};

TEST_F(CVOVeduradViewTest, WindowCommandsActOnTheFrame) {
  // A frame starts with zeros, so a zero means the command had no effect. RESIZE needs both
  // numbers and a visible view. MOVE_WINDOW takes blanks and one sign: +5 moves by 5, while +-5 is
  // refused, and so is 2147483648, one more than an int holds. The exit word is matched in any
  // case but only as a whole.
  const struct {
    const char* address;
    bool hidden;
    int width, height, left;  // the frame afterwards
    bool closes;
  } cases[] = {
      {"javascript:void(QUIN_RESIZE(800,600))", false, 800, 600, 0, false},
      {"javascript:void(QUIN_RESIZE(800))", false, 0, 0, 0, false},
      {"javascript:void(QUIN_RESIZE(800,600))", true, 0, 0, 0, false},
      {"javascript:void(QUIN_MOVE_WINDOW(-5,7))", false, 0, 0, -5, false},
      {"javascript:void(QUIN_MOVE_WINDOW( +5, 7))", false, 0, 0, 5, false},
      {"javascript:void(QUIN_MOVE_WINDOW(+-5,7))", false, 0, 0, 0, false},
      {"javascript:void(QUIN_MOVE_WINDOW(2147483648,7))", false, 0, 0, 0, false},
      {"javascript:void(QUIN_CLOSE_WINDOW())", false, 0, 0, 0, true},
      {"EXIT", false, 0, 0, 0, true},
      {"Exit", false, 0, 0, 0, true},
      {"exitx", false, 0, 0, 0, false},
  };
  for (const auto& row : cases) {
    SCOPED_TRACE(row.address);
    CVOVeduradView view;
    view.SetHidden(row.hidden);
    // The result is false for each command here, even those that close the window; the effect
    // shows only in the frame and the close request.
    EXPECT_FALSE(view.HandleWindowCommand(row.address, ""));
    EXPECT_EQ(view.GetFrame().clientWidth, row.width);
    EXPECT_EQ(view.GetFrame().clientHeight, row.height);
    EXPECT_EQ(view.GetFrame().left, row.left);
    EXPECT_EQ(view.IsCloseRequested(), row.closes);
  }
  CVOVeduradView view;
  // Only the window it leaves is checked.
  (void)view.HandleWindowCommand("javascript:void(QUIN_MAXIMIZE_WINDOW())", "");
  EXPECT_EQ(view.GetFrame().show, CBrowserFrame::EShow::Maximized);
  // Moves add up and stop at the ends of the coordinate range.
  for (int i = 0; i < 2; ++i) {
    // Only the window it leaves is checked.
    (void)view.HandleWindowCommand("javascript:void(QUIN_MOVE_WINDOW(2000000000,-2000000000))", "");
  }
  // Two moves of 2000000000 add up to 4000000000, beyond INT_MAX at 2147483647, so the sum has to
  // be limited instead of overflowing. The top edge does the same downwards.
  EXPECT_EQ(view.GetFrame().left, INT_MAX);
  EXPECT_EQ(view.GetFrame().top, INT_MIN);
}

TEST_F(CVOVeduradViewTest, AnUpdateTargetRunsItsScriptForTheFirstSession) {
  for (const long long result : {1LL, 0LL}) {
    SCOPED_TRACE(result);
    // The record is cleared in each round, so exactly one call is expected for each result.
    g_view = ViewRecord{};
    g_view.scriptResult = result;
    CVOVeduradView view;
    view.SetScriptRunner(&RecordScript);
    // A close command as the address is not looked at for an update target.
    EXPECT_EQ(view.HandleWindowCommand("exit", "QUIN_AUTO_UPDATEx"), result != 0);
    // With a result of 0 the window stays open although the address is exit, which shows that the
    // close request follows the script's result.
    EXPECT_EQ(view.IsCloseRequested(), result != 0);
    ASSERT_EQ(g_view.scriptCalls.size(), 1u);
    // The target matches by its beginning: the script is called by the bare name, and the full
    // target with its trailing x is passed as the first argument, followed by the address.
    EXPECT_EQ(g_view.scriptCalls[0], "QUIN_AUTO_UPDATE(QUIN_AUTO_UPDATEx,exit)@SN1");
  }
}

TEST_F(CVOVeduradViewTest, NavigationFilter) {
  const struct {
    const char* label;
    const char* redirect;    // CATALOG.UI.IE_REDIRECT, null: absent
    const char* socketMode;  // CATALOG.CDSOCKETMODE
    const char* address;
    const char* target;
    bool cancels;
    const char* opened;  // what the launcher got, null: nothing
    bool closes;
  } cases[] = {
      {"a document in capitals", nullptr, "", "http://example.test/a.PDF", "", true,
       "http://example.test/a.PDF", false},
      {"an outside link, redirect off", "False", "", "http://example.test/", "", false, nullptr, false},
      {"an outside link, no redirect key", nullptr, "", "http://example.test/", "", true,
       "http://example.test/", true},
      {"an outside link into an iframe", nullptr, "", "http://example.test/", "myIFRAME", false, nullptr,
       false},
      {"the local server", nullptr, "", "http://127.0.0.1:8080/page.html", "", false, nullptr, false},
      {"a dynamic page in socket mode", nullptr, "true", "http://127.0.0.1/x.lnso", "", false, nullptr,
       false},
      {"a local document keeps its root", nullptr, "", "file:///home/u/a.pdf", "", true, "/home/u/a.pdf",
       false},
      {"a local script stays in the browser", nullptr, "", "file:///home/u/run.sh", "", false, nullptr,
       false},
      {"an external target", "false", "", "file:///home/u/run.sh", "External", true, "/home/u/run.sh", false},
      {"an empty address", nullptr, "", "", "", false, nullptr, false},
  };
  for (const auto& row : cases) {
    SCOPED_TRACE(row.label);
    // Keys set for the previous row would otherwise remain, and the rows with a null redirect
    // depend on the key being absent.
    CQNSStore::RemoveIfPresent("CATALOG");
    if (row.redirect != nullptr) SetKey("CATALOG.UI.IE_REDIRECT", row.redirect);
    SetKey("CATALOG.CDSOCKETMODE", row.socketMode);
    g_view = ViewRecord{};
    CVOVeduradView view;
    view.SetOpener(&RecordOpen);
    view.SetRequestHandler(&AnswerInProcess);
    // The stale text shows that BeforeNavigate empties the redirect even when it has none to give.
    // The socket mode row also relies on this, since a page answered in process would fill it.
    CLunexString redirected = "stale";
    EXPECT_EQ(view.BeforeNavigate(row.address, row.target, "", redirected), row.cancels);
    EXPECT_EQ(redirected, "");
    EXPECT_EQ(g_view.opened,
              row.opened != nullptr ? std::vector<std::string>{row.opened} : std::vector<std::string>{});
    EXPECT_EQ(view.IsCloseRequested(), row.closes);
  }
}

// Outside server and socket mode the catalogue answers a dynamic page, and the browser shows the
// page file it wrote; Backspace just before a navigation cancels it, a click in between does not.
TEST_F(CVOVeduradViewTest, DynamicPagesAndBackspace) {
  CVOVeduradView view;
  view.SetRequestHandler(&AnswerInProcess);
  CLunexString redirected;
  EXPECT_TRUE(view.BeforeNavigate("http://127.0.0.1/pantra.php", "", "a=1", redirected));
  EXPECT_EQ(redirected, "file:///tmp/pages/answer a=1.html");

  view.OnKeyMessage(CVOVeduradView::kBackspaceKey);
  EXPECT_TRUE(view.BeforeNavigate("http://127.0.0.1/page.html", "", "", redirected));
  // Both navigations use the same address, so the difference in outcome does not come from the
  // page.
  view.OnMouseMessage();
  EXPECT_FALSE(view.BeforeNavigate("http://127.0.0.1/page.html", "", "", redirected));
}

// This fixture does not derive from the view's own, so neither the catalogue nor the record is
// reset for its tests.
class CBrowserBuiltinsTest : public CBuiltinsRunFixture<testing::Test> {};

TEST_F(CBrowserBuiltinsTest, WindowParametersOfNavigatedFrames) {
  // The functions have to be linked before a script can call them; the two are getwindowparam and
  // injectjs, both used below.
  ASSERT_EQ(LinkBrowserBuiltins(), 2);
  CVOVeduradView view;
  CLunexString redirected;
  (void)view.BeforeNavigate("http://127.0.0.1/a.html", "main", "", redirected);
  // Only the window it leaves is checked.
  (void)view.HandleWindowCommand("javascript:void(QUIN_RESIZE(640,480))", "");
  // The frame is found by main, the target of the navigation above, and parameter names are
  // matched in any case. The numbers are those of the RESIZE command.
  EXPECT_EQ(Run("echo getwindowparam(\"main\", \"Width\"), \"x\", getwindowparam(\"main\", \"HEIGHT\");"),
            "640x480");
  // An unknown frame and an unknown parameter both give 0, so a script cannot tell them from a
  // real size of 0.
  EXPECT_EQ(
      Run("echo getwindowparam(\"nosuchframe\", \"width\"), \" \", getwindowparam(\"main\", \"size\");"),
      "0 0");
  EXPECT_EQ(Run("echo(injectjs(\"main\", \"alert(1)\") ? \"ran\" : \"not run\");"), "not run");
}

TEST_F(CBrowserBuiltinsTest, AViewThatIsGoneLeavesNoFrame) {
  {
    // The inner block ends the view's life before the second lookup.
    CVOVeduradView view;
    CLunexString redirected;
    (void)view.BeforeNavigate("http://127.0.0.1/a.html", "gone", "", redirected);
    EXPECT_EQ(FindFrameWindow("gone"), &view);
  }
  // FindFrameWindow hands out the bare address of a view, so a view has to leave the list when it
  // is destroyed; otherwise a script would reach a dead object by its name.
  EXPECT_EQ(FindFrameWindow("gone"), nullptr);
}

}  // namespace
