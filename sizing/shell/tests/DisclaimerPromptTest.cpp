// DisclaimerPromptTest.cpp - the disclaimer prompt: the answer decides the result and the next
// start, and only the current language's document is shown.
#include "shell/windows/DisclaimerPrompt.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "catalogue/store/CQNSStore.h"
#include "foundation/files/CPathFinder.h"
#include "platform/process/Process.h"
#include "shell/data/CMekastoDataServer.h"
#include "shell/data/CMekastoPresets.h"
#include "shell/richedit/COwnRichEditCtrl.h"
#include "shell/tests/ShellTestSupport.h"

namespace {

// The scripted answer of the prompt and what it was shown.
int g_promptAnswer = kAnswerOk;
std::string g_promptText;
int g_promptCount = 0;

// Stands in for the real message box: it checks that OK and Cancel are both offered, records the
// text and the call, and returns whatever answer the test has set.
int ScriptedPrompt(const std::string& text, const std::string& /*caption*/, unsigned style) {
  EXPECT_EQ(kMessageBoxOkCancel, style);
  g_promptText = text;
  ++g_promptCount;
  return g_promptAnswer;
}

class DisclaimerPromptTest : public CShellDatabaseTest {
protected:
  void SetUp() override {
    CShellDatabaseTest::SetUp();
    // A fatal assertion in the base SetUp only leaves that function, so this check stops the
    // fixture from going on with a database that did not open.
    ASSERT_FALSE(HasFatalFailure());
    // One document per language; the English one lies in both search folders.
    Exec("MEKASTO_DB",
         "CREATE TABLE IF NOT EXISTS FILE_DATA (TYPE TEXT, LANGUAGE TEXT, FILE TEXT);"
         "INSERT INTO FILE_DATA VALUES ('DISCLAIMER', 'EN', 'disclaimer_en.txt');"
         "INSERT INTO FILE_DATA VALUES ('DISCLAIMER', 'FR', 'disclaimer_fr.txt');");
    std::filesystem::create_directories(m_documents.PathOf("first"));
    std::filesystem::create_directories(m_documents.PathOf("second"));
    // The two English copies differ, so the shown text tells which folder was searched first. The
    // line break and the rich-text opening reveal any conversion on the way.
    std::ofstream(m_documents.PathOf("first/disclaimer_en.txt")) << "First copy\r\n{\\rtf1 as text}";
    std::ofstream(m_documents.PathOf("second/disclaimer_en.txt")) << "Second copy";
    // A file lookup by language code alone would find this one; "DE" has no row in FILE_DATA, so
    // its text must never appear.
    std::ofstream(m_documents.PathOf("second/disclaimer_de.txt")) << "Not named for any language";
    // The order of these two calls matters: the tests expect the copy from the folder added first.
    ASSERT_TRUE(m_pathFinder.AddKeyToGroup("DEFAULT", m_documents.PathOf("first").c_str()));
    ASSERT_TRUE(m_pathFinder.AddKeyToGroup("DEFAULT", m_documents.PathOf("second").c_str()));
    SetMessageBoxHandler(&ScriptedPrompt);
    // These globals outlive a test, so each one starts again from OK, no text and a count of zero.
    g_promptAnswer = kAnswerOk;
    g_promptText.clear();
    g_promptCount = 0;
  }
  void TearDown() override {
    SetMessageBoxHandler(nullptr);
    CShellDatabaseTest::TearDown();
  }
  CDisclaimerSources Sources(const char* language) {
    return {m_data, &m_pathFinder, language, m_presets, m_documents.PathOf("user.ini").c_str()};
  }
  static CLunexString StoredSetting() {
    CLunexString text;
    // Absent: the empty text.
    (void)CQNSStore::GetString("SN0.PROJECT.SETTINGS.SHOWDISCLAIMERONSTART", text);
    return text;
  }

  CTempFolder m_documents{"disclaimer-prompt"};
  CMekastoDataServer m_data;
  CMekastoPresets m_presets;
  CPathFinder m_pathFinder;
};

TEST_F(DisclaimerPromptTest, AnswerDecidesTheResultAndTheNextStart) {
  // An answer of -1, neither OK nor Cancel, counts as a refusal. Only OK stores "false"; the
  // others store "true", so the disclaimer comes up again at the next start.
  const struct {
    int answer;
    bool accepted;
    const char* stored;
  } answers[] = {{kAnswerOk, true, "false"}, {kAnswerCancel, false, "true"}, {-1, false, "true"}};
  for (const auto& row : answers) {
    SCOPED_TRACE(row.answer);
    g_promptAnswer = row.answer;
    EXPECT_EQ(row.accepted, ShowDisclaimerDialog(true, Sources("EN")));
    // The first row leaves "false" in the store, so the Cancel row passes only if its answer
    // overwrites that with "true".
    EXPECT_EQ(row.stored, StoredSetting());
    // The first folder's copy, its bytes unchanged, rich-text words as text.
    EXPECT_EQ("First copy\r\n{\\rtf1 as text}", g_promptText);
  }
}

TEST_F(DisclaimerPromptTest, WithoutTheFlagNothingIsShownOrKept) {
  for (const int answer : {kAnswerOk, kAnswerCancel}) {
    g_promptAnswer = answer;
    // The prompt still runs without the flag, with an empty text, and its answer still decides the
    // result.
    EXPECT_EQ(answer == kAnswerOk, ShowDisclaimerDialog(false, Sources("EN")));
    EXPECT_EQ("", g_promptText);
  }
  // One call for each of the two answers.
  EXPECT_EQ(2, g_promptCount);
  EXPECT_EQ("", StoredSetting());
}

TEST_F(DisclaimerPromptTest, OnlyTheCurrentLanguagesDocumentIsShown) {
  // "DE" has no row; "FR" has a row but its file is in no folder.
  for (const char* language : {"DE", "FR"}) {
    SCOPED_TRACE(language);
    // A missing document does not block acceptance: SetUp left the answer at OK, so the result is
    // true although the text is empty.
    EXPECT_TRUE(ShowDisclaimerDialog(true, Sources(language)));
    EXPECT_EQ("", g_promptText);
    COwnRichEditCtrl area;
    FillDisclaimerText(area, Sources(language));
    EXPECT_EQ("", std::string(area.GetText()));
  }
  // Shows that filling works when a document is found, so the empty areas above are not just a
  // fill that does nothing.
  COwnRichEditCtrl area;
  FillDisclaimerText(area, Sources("EN"));
  EXPECT_EQ("First copy\r\n{\\rtf1 as text}", std::string(area.GetText()));
}

}  // namespace
