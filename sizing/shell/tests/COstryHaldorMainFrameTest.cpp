// COstryHaldorMainFrameTest.cpp - the main frame: when closing asks, posted commands, and the main
// title of every new session.
#include "shell/app/COstryHaldorMainFrame.h"

#include <gtest/gtest.h>

#include <string>
#include <thread>

#include "catalogue/store/CQNSStore.h"
#include "foundation/app/CRuntimeContext.h"
#include "host/app/CQuindleUIApp.h"
#include "host/tests/HostTestSupport.h"
#include "platform/process/Process.h"
#include "shell/app/COstryHaldorCatalogSystem.h"
#include "shell/data/ProgramConfiguration.h"

namespace {

// Checks when closing the main frame asks the user, how commands posted from another thread reach
// it, and that each new session gets its title. RecordQuestion stands in for the message box: it
// notes the question and returns the answer the test has chosen. The hooks for translation, CD
// mode and message box are plain functions, so they share their state with the tests through
// globals. The fixture installs them before each of its tests and takes them out afterwards.
struct AskedQuestion {
  int count = 0;
  std::string text;
  std::string caption;
  int answer = kAnswerYes;
};
AskedQuestion g_asked;

int RecordQuestion(const std::string& text, const std::string& caption, unsigned /*style*/) {
  ++g_asked.count;
  g_asked.text = text;
  g_asked.caption = caption;
  return g_asked.answer;
}

// The key comes back visibly wrapped, so an expected text such as "T(MSG_EXIT_CONFIRM)" proves
// both the key and that it went through the translator.
CLunexString FrameTestTranslate(const CLunexString& key) { return "T(" + key + ")"; }

bool g_cdMode = true;
bool FrameTestCDMode() { return g_cdMode; }

class COstryHaldorMainFrameTest : public testing::Test {
protected:
  void SetUp() override {
    CQNSStore::RemoveIfPresent("SN0");
    CRuntimeContext::Instance().SetTranslator(&FrameTestTranslate);
    CRuntimeContext::Instance().SetCDModeProbe(&FrameTestCDMode);
    SetMessageBoxHandler(&RecordQuestion);
    GetProgramConfiguration().programVersion = "3.1.0";
  }
  void TearDown() override {
    SetMessageBoxHandler(nullptr);
    CRuntimeContext::Instance().SetCDModeProbe(nullptr);
    CRuntimeContext::Instance().SetTranslator(nullptr);
    GetProgramConfiguration().programVersion.clear();
    CQNSStore::RemoveIfPresent("SN0");
  }
};

TEST_F(COstryHaldorMainFrameTest, CloseAsksOnlyWhereItMust) {
  const struct {
    const char* label;
    bool cdMode;
    const char* modifiedFlag;
    std::intptr_t parameter;
    bool mainWindow;
    int answer;
    const char* question;  // null: no question
    bool closes;
  } cases[] = {
      {"modified, Yes", true, "MODIFIED", 0, true, kAnswerYes, "T(MSG_UnsavedDrivesOnExit)", true},
      {"saved, No", true, "", 0, true, kAnswerNo, "T(MSG_EXIT_CONFIRM)", false},
      {"after a refused disclaimer", true, "MODIFIED", -1, true, kAnswerNo, nullptr, true},
      {"outside CD mode", false, "MODIFIED", 0, true, kAnswerNo, nullptr, true},
      {"not the main window", true, "MODIFIED", 0, false, kAnswerNo, nullptr, true},
  };
  for (const auto& row : cases) {
    SCOPED_TRACE(row.label);
    // The count adds up across calls, so it has to start from 0 for each row.
    g_asked = AskedQuestion{};
    g_asked.answer = row.answer;
    g_cdMode = row.cdMode;
    // The flag only picks the question: unsaved drives when it reads "MODIFIED", the plain exit
    // confirmation when it is empty.
    ASSERT_TRUE(CQNSStore::SetString("SN0.DLGDATA.DLGVARS.PROJECT_MODIFIED_FLAG", row.modifiedFlag));
    // A close request stays with its frame until it is taken, so each row needs a new one.
    COstryHaldorMainFrame frame;
    frame.SetMainWindow(row.mainWindow);
    // The return value says whether the command goes on: "No" in the second row gives false and
    // leaves no close request.
    EXPECT_EQ(frame.OnSysCommand(COstryHaldorMainFrame::kCloseCommand, row.parameter), row.closes);
    EXPECT_EQ(frame.IsCloseRequested(), row.closes);
    EXPECT_EQ(g_asked.count, row.question != nullptr ? 1 : 0);
    if (row.question != nullptr) {
      EXPECT_EQ(g_asked.text, row.question);
      // The caption is the translated program label, a space and the version that SetUp put into
      // the configuration.
      EXPECT_EQ(g_asked.caption, "T(IDC_PROGRAM_LABEL) 3.1.0");
    }
  }
  g_cdMode = true;
  COstryHaldorMainFrame frame;
  EXPECT_TRUE(frame.OnSysCommand(0xF020, 0)) << "other commands pass";
  EXPECT_FALSE(frame.IsCloseRequested());
}

// Commands posted from another thread wait until the frame's thread dispatches them; a frame
// without a window takes none.
TEST_F(COstryHaldorMainFrameTest, PostedCommandsArriveWhenDispatched) {
  COstryHaldorMainFrame frame;
  EXPECT_FALSE(
      frame.PostMessage(COstryHaldorMainFrame::kSysCommandMessage, COstryHaldorMainFrame::kCloseCommand, 0));
  // Only now does the frame have a window, and with it a place for posted messages.
  ASSERT_TRUE(frame.Create(810, 605));
  g_asked = AskedQuestion{};
  g_cdMode = true;
  std::thread poster([&frame] {
    EXPECT_TRUE(frame.PostMessage(COstryHaldorMainFrame::kSysCommandMessage,
                                  COstryHaldorMainFrame::kCloseCommand,
                                  COstryHaldorMainFrame::kCloseWithoutQuestion));
  });
  // After the join the command is certainly posted, so the missing close request below shows that
  // it waits for the dispatch and was not merely late.
  poster.join();
  EXPECT_FALSE(frame.IsCloseRequested());
  EXPECT_EQ(frame.DispatchPostedMessages(), 1);
  EXPECT_EQ(g_asked.count, 0);
  // Taking the request also clears it, so a caller sees each one once.
  EXPECT_TRUE(frame.TakeCloseRequest());
  EXPECT_FALSE(frame.IsCloseRequested());
}

TEST(COstryHaldorCatalogSystemTest, EveryNewSessionHasTheMainTitle) {
  CHostTestScope scope;
  CHostProgramFolder folder;
  CQuindleUIApp app{CLunexString(folder.PathOf("mekasto"))};
  app.InitProgramPaths();
  // This test does not use the fixture, so it installs the translator itself, before the first
  // session is created with a translated title, and removes it at the end.
  CRuntimeContext::Instance().SetTranslator(&FrameTestTranslate);
  COstryHaldorCatalogSystem catalog{app, [](const CLunexString&) { return false; }};
  catalog.InitCatalog("catalog.xws");
  // Sessions are numbered from 1 in the order of their creation, so the two calls fill SN1 and
  // SN2.
  for (int number : {1, 2}) {
    QNInternetSession* session = catalog.CreateSession();
    ASSERT_NE(session, nullptr);
    CLunexString title;
    EXPECT_TRUE(CQNSStore::GetString("SN" + std::to_string(number) + ".DLGDATA.MAIN_TITLE", title));
    EXPECT_EQ(title, "T(IDD_APP_TITLE)");
  }
  catalog.StopAllSessions();
  CRuntimeContext::Instance().SetTranslator(nullptr);
}

}  // namespace
