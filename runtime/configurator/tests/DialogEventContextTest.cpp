// DialogEventContextTest.cpp - page events handed to the application's handler.
#include "configurator/gui/DialogEventContext.h"

#include <gtest/gtest.h>

#include <stdexcept>
#include <string>

#include "catalogue/store/CQNSStore.h"

namespace {

// Checks how DialogEventContext passes a page event to the installed handler and what it leaves in
// the value store under DEC. The handler is a plain function without a state of its own, so these
// globals carry its record, its answer and whether it throws. SetUp resets them together with the
// store keys; a test then runs a context and compares the record and both keys.
std::string g_calls;
bool g_answer = true;
bool g_throw = false;

bool RecordingHandler(const CLunexString& sessionPath, const CLunexString& event,
                      const CLunexString& dialogId) {
  // Recorded before the throw, so a failing handler still shows that it was called.
  g_calls += sessionPath + ":" + event + ":" + dialogId + ";";
  if (g_throw) throw std::runtime_error("handler failed");
  return g_answer;
}

class DialogEventContextTest : public testing::Test {
protected:
  void SetUp() override {
    g_calls.clear();
    g_answer = true;
    g_throw = false;
    CQNSStore::RemoveIfPresent("DEC");
    ASSERT_TRUE(CQNSStore::SetString("DEC.QNSUBMITEVENT", "IDC_OK"));
    ASSERT_TRUE(CQNSStore::SetString("DEC.DOACTION", "true"));
    DialogEventContext::SetEventHandler(RecordingHandler);
  }
  void TearDown() override {
    DialogEventContext::SetEventHandler(nullptr);
    CQNSStore::RemoveIfPresent("DEC");
  }
  static std::string Text(const char* path) {
    CLunexString text;
    // Tells a missing key from one that holds an empty text.
    return CQNSStore::GetString(path, text) ? std::string(text) : "<none>";
  }
};

TEST_F(DialogEventContextTest, EventsReachTheHandlerOnceAndItsAnswerDecidesThePage) {
  const struct {
    const char* action;
    bool answer;
    bool throws;
    const char* calls;
    const char* submitEvent;
    const char* doAction;
  } kCases[] = {
      {"D1", true, false, "DEC:IDC_OK:D1;", "IDC_OK", "true"},
      {"D1", false, false, "DEC:IDC_OK:D1;", "IDC_OK", "false"},
      {"D1", true, true, "DEC:IDC_OK:D1;", "DO_NOTHING", "true"},
      {"", true, false, "", "DO_NOTHING", "true"},
      {"0", true, false, "", "DO_NOTHING", "true"},
  };
  for (const auto& row : kCases) {
    SCOPED_TRACE(row.action);
    // Each row needs the starting state again, since the previous one may have changed both keys.
    // It comes before the row's answer and throw flag, which it would overwrite.
    SetUp();
    g_answer = row.answer;
    g_throw = row.throws;
    DialogEventContext context("DEC", row.action);
    EXPECT_EQ(context.HasAction(), std::string(row.calls) != "");
    context.Run("IDC_OK");
    EXPECT_EQ(g_calls, row.calls);
    EXPECT_EQ(Text("DEC.QNSUBMITEVENT"), row.submitEvent);
    EXPECT_EQ(Text("DEC.DOACTION"), row.doAction);
  }
}

TEST_F(DialogEventContextTest, ASecondRunAndAMissingHandlerDoNothingElse) {
  DialogEventContext context("DEC", "D1");
  context.Run("A");
  EXPECT_FALSE(context.HasAction());
  // The first run used up the action, so this one takes the path without an action, which sets
  // DO_NOTHING.
  context.Run("B");
  EXPECT_EQ(g_calls, "DEC:A:D1;");
  EXPECT_EQ(Text("DEC.QNSUBMITEVENT"), "DO_NOTHING");

  ASSERT_TRUE(CQNSStore::SetString("DEC.QNSUBMITEVENT", "IDC_OK"));
  DialogEventContext::SetEventHandler(nullptr);
  DialogEventContext unhandled("DEC", "D1");
  unhandled.Run("C");
  EXPECT_EQ(Text("DEC.QNSUBMITEVENT"), "IDC_OK");
  EXPECT_EQ(Text("DEC.DOACTION"), "true");
}

}  // namespace
