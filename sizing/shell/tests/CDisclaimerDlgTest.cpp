// CDisclaimerDlgTest.cpp - the disclaimer dialog: the start-up answer stored and deciding the next
// start, and the headless default button.
#include "shell/windows/CDisclaimerDlg.h"

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <string>

#include "catalogue/store/CQNSStore.h"
#include "platform/tests/support/TempFolder.h"
#include "shell/data/CMekastoPresets.h"

namespace {

class CDisclaimerDlgTest : public testing::Test {
protected:
  void SetUp() override { CQNSStore::RemoveIfPresent("SN0"); }
  void TearDown() override { CQNSStore::RemoveIfPresent("SN0"); }
  static CLunexString StoredAnswer() {
    CLunexString text;
    // Absent: the empty text.
    (void)CQNSStore::GetString("SN0.PROJECT.SETTINGS.SHOWDISCLAIMERONSTART", text);
    return text;
  }
  // Reads the whole file; a missing file gives the empty text, which then fails the search for the
  // key.
  std::string IniText() const {
    std::ifstream file(m_folder.PathOf("user.ini"));
    std::stringstream text;
    text << file.rdbuf();
    return text.str();
  }

  CTempFolder m_folder{"disclaimer"};
  // The dialogs and IsDisclaimerDue share these presets, which is how an answer given in one
  // dialog reaches the check for the next start.
  CMekastoPresets m_presets;
};

TEST_F(CDisclaimerDlgTest, StartUpAnswerIsStoredAndDecidesTheNextStart) {
  std::ofstream(m_folder.PathOf("disclaimer.txt")) << "Use at your own risk.";
  // The stored text says whether to show the dialog again, so it is the opposite of the answer:
  // accepting stores "false". The rows run in this order on the same presets and store, so the
  // cancel has to turn the earlier "false" back into "true".
  const struct {
    bool accept;
    const char* stored;
    bool dueAgain;
  } cases[] = {{true, "false", false}, {false, "true", true}};
  for (const auto& row : cases) {
    SCOPED_TRACE(row.accept ? "accept" : "cancel");
    CDisclaimerDlg dialog(true, m_presets, m_folder.PathOf("user.ini"));
    dialog.InitDialog(m_folder.PathOf("disclaimer.txt"), "3.1.0", "1.0.7", nullptr);
    EXPECT_EQ(std::string(dialog.GetTextArea().GetText()), "Use at your own risk.");
    // With nullptr as the last argument the line shows the label's id in place of a text, followed
    // by the first of the two versions.
    EXPECT_EQ(std::string(dialog.GetProgramLine()), "IDC_PROGRAM_LABEL 3.1.0");
    dialog.End(row.accept);
    EXPECT_EQ(StoredAnswer(), row.stored);
    EXPECT_NE(IniText().find(std::string("ShowDisclaimerDialogOnStart=") + row.stored), std::string::npos)
        << IniText();
    EXPECT_EQ(IsDisclaimerDue(m_presets), row.dueAgain);
  }
}

TEST_F(CDisclaimerDlgTest, OutsideStartUpNothingIsLoadedOrStored) {
  // The file exists, so an empty text area means that it was not loaded, not that it was missing.
  std::ofstream(m_folder.PathOf("disclaimer.txt")) << "text";
  for (bool accept : {true, false}) {
    CDisclaimerDlg dialog(false, m_presets, m_folder.PathOf("user.ini"));
    dialog.InitDialog(m_folder.PathOf("disclaimer.txt"), "3.1.0", "1.0.7", nullptr);
    EXPECT_TRUE(std::string(dialog.GetTextArea().GetText()).empty());
    dialog.End(accept);
    EXPECT_EQ(dialog.WasAccepted(), accept);
  }
  EXPECT_TRUE(StoredAnswer().IsEmpty());
  // The stream can only be good if the file exists, so this shows that neither answer created the
  // INI file.
  EXPECT_FALSE(std::ifstream(m_folder.PathOf("user.ini")).good());
}

TEST_F(CDisclaimerDlgTest, HeadlessShowAcceptsLikeTheDefaultButton) {
  CDisclaimerDlg dialog(true, m_presets, m_folder.PathOf("user.ini"));
  // Nobody presses a button here: the call returns accepted by itself and, as a start-up dialog,
  // records the answer like a real one.
  EXPECT_TRUE(ShowDisclaimer(dialog));
  EXPECT_FALSE(IsDisclaimerDue(m_presets));
}

}  // namespace
