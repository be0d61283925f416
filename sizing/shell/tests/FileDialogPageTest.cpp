// FileDialogPageTest.cpp - the file dialog as a page: the handler that keeps an event's request and
// hands out the page's answer, the names the page accepts and the files it offers, and the
// catalogue's two runs of an event that asks for a file (save, save again, save over a file,
// cancel, open, refused names).
#include "shell/app/FileDialogPage.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "catalogue/store/CQNSStore.h"
#include "foundation/app/CRuntimeContext.h"
#include "host/tests/HostTestSupport.h"
#include "mechanics/framework/PageUtilities.h"
#include "shell/ShellLimits.h"
#include "shell/app/AOstryHaldorCatalog.h"
#include "shell/app/AOstryHaldorDriveHandler.h"
#include "shell/tests/ShellProjectSupport.h"

namespace {

// A name a user may type and the refusal it gets.
TEST(FileDialogPageNames, PlainNamesAreKeptAndNamesLeavingTheFolderRefused) {
  const struct {
    std::string name;
    EDialogFileNameRefusal refusal;
  } cases[] = {
      {"Zwei Achsen ÄÖÜ & Co", EDialogFileNameRefusal::None},
      {"plant line.zav", EDialogFileNameRefusal::None},
      {"", EDialogFileNameRefusal::Empty},
      {"   ", EDialogFileNameRefusal::Empty},
      {"a/b", EDialogFileNameRefusal::Separator},
      {"a\\b", EDialogFileNameRefusal::Separator},
      {"..", EDialogFileNameRefusal::ParentFolder},
      {"x..zav", EDialogFileNameRefusal::ParentFolder},
      {"tab\tname", EDialogFileNameRefusal::ControlCharacter},
      {std::string("nul\0name", 8), EDialogFileNameRefusal::ControlCharacter},
      {"del\x7f", EDialogFileNameRefusal::ControlCharacter},
      {"\xff\xfe", EDialogFileNameRefusal::NotUtf8},
      {std::string(kMaxDialogFileNameBytes, 'n'), EDialogFileNameRefusal::None},
      {std::string(kMaxDialogFileNameBytes + 1, 'n'), EDialogFileNameRefusal::TooLong},
  };
  for (const auto& row : cases) {
    SCOPED_TRACE(row.name);
    EXPECT_EQ(CheckDialogFileName(row.name), row.refusal);
  }
}

TEST(FileDialogPageNames, TheEndingIsAddedUnlessTheNameHasIt) {
  const struct {
    const char* name;
    const char* extension;
    const char* result;
  } cases[] = {
      {"p", "zav", "p.zav"},       {"p.zav", "zav", "p.zav"},  {"p.ZAV", "zav", "p.ZAV.zav"},
      {"p", ".xml", "p.xml"},      {"p.xml", ".xml", "p.xml"}, {"p", "", "p"},
      {".zav", "zav", ".zav.zav"},
  };
  for (const auto& row : cases) {
    SCOPED_TRACE(row.name);
    EXPECT_EQ(WithDialogExtension(row.name, row.extension), row.result);
  }
}

// Only regular files with the ending (letter case counts), sorted; a name no choice list can
// carry is left out; a folder that is not there lists nothing.
TEST(FileDialogPageFolder, ListsTheFilesOfTheEnding) {
  CHostProgramFolder folder;
  for (const char* name : {"b.zav", "a.zav", "c.xml", "d.ZAV", "bar|x.zav", "zav"}) folder.Write(name, "x");
  std::filesystem::create_directories(folder.PathOf("e.zav"));
  EXPECT_EQ(ListDialogFolder(folder.Path(), "zav"), (std::vector<std::string>{"a.zav", "b.zav"}));
  EXPECT_EQ(ListDialogFolder(folder.Path(), ".xml"), (std::vector<std::string>{"c.xml"}));
  EXPECT_TRUE(ListDialogFolder(folder.PathOf("missing"), "zav").empty());
}

// The first request of an event is kept and answered "cancel"; an armed answer is handed out
// once, after which requests are kept again.
TEST(FileDialogPageHandler, KeepsTheRequestUntilTheAnswerIsArmed) {
  InstallFileDialogPage();
  SFileDialogRequest first;
  first.title = "first";
  SFileDialogRequest second;
  second.title = "second";
  std::string path = "left over";
  EXPECT_EQ(ShowFileDialog(first, path), kFileDialogCancel);
  EXPECT_EQ(path, "");
  EXPECT_EQ(ShowFileDialog(second, path), kFileDialogCancel);
  SFileDialogRequest kept;
  ASSERT_TRUE(TakeFileDialogRequest(kept));
  EXPECT_EQ(kept.title, "first");
  EXPECT_FALSE(TakeFileDialogRequest(kept));

  ArmFileDialogAnswer(kFileDialogOk, "/p/x.zav");
  EXPECT_EQ(ShowFileDialog(first, path), kFileDialogOk);
  EXPECT_EQ(path, "/p/x.zav");
  EXPECT_FALSE(TakeFileDialogRequest(kept));
  EXPECT_EQ(ShowFileDialog(first, path), kFileDialogCancel);
  EXPECT_TRUE(TakeFileDialogRequest(kept));

  ArmFileDialogAnswer(kFileDialogCancel, "/ignored");
  EXPECT_EQ(ShowFileDialog(first, path), kFileDialogCancel);
  EXPECT_EQ(path, "");
  EXPECT_FALSE(TakeFileDialogRequest(kept));
  ResetFileDialogPage();
  SetFileDialogHandler(FileDialogHandler{nullptr});
}

// The catalogue's pages of session "SN0" in desktop mode, the program folder a temporary one
// whose "projects" the dialog offers.
class FileDialogPageTest : public testing::Test {
protected:
  void SetUp() override {
    m_savedProgramFolder = CRuntimeContext::Instance().GetDirectory(false);
    CRuntimeContext::Instance().SetProgramFolder(m_folder.Path());
    ASSERT_TRUE(CQNSStore::SetString("CATALOG.INTERNETSERVERINCDMODE", "true"));
    RegisterShellTestDrive();
    InstallFileDialogPage();
    ASSERT_TRUE(m_catalog.NewProject(kSession));
    WriteShellTestAxes(kSession, {"first", "second"});
    ASSERT_TRUE(m_catalog.GetCurrentDriveHandler(kSession, false)->LoadFromStore(kSession));
  }
  void TearDown() override {
    ResetFileDialogPage();
    SetFileDialogHandler(FileDialogHandler{nullptr});
    CRuntimeContext::Instance().SetProgramFolder(m_savedProgramFolder);
  }

  bool Post(const char* event, const char* dialog) { return m_catalog.OnEvent(kSession, event, dialog); }
  static std::string Page(const char* key) {
    return GetStoreText(std::string(kSession) + "." + kFileDialogVariables + "." + key);
  }
  static void SetPage(const char* key, const std::string& text) {
    SetStoreText(std::string(kSession) + "." + kFileDialogVariables + "." + key, text);
  }
  std::string Projects(const std::string& name) const { return m_folder.PathOf("projects/" + name); }
  // The dialog's name typed and its own button pressed.
  bool Confirm(const std::string& name) {
    SetPage("FILE_NAME", name);
    return Post("IDC_FILEDLG_OK", kFileDialogPageId);
  }

  static constexpr const char* kSession = "SN0";
  CHostTestScope m_scope;
  CHostProgramFolder m_folder;
  CShellCDModeScope m_cdMode;
  CShellTestCatalog m_catalog{m_folder.PathOf("user.ini")};
  CLunexString m_savedProgramFolder;
};

// The first save shows the dialog and writes nothing; its "Save" runs the save again with the
// typed name in the project folder (the ending added), and the page returns to the project list;
// a second "Save" writes the same file without a dialog.
TEST_F(FileDialogPageTest, SaveAsksOnceAndSavesUnderTheTypedName) {
  ASSERT_TRUE(Post("IDC_SPEICHERN_BUTTON", "IDD_PROJECTLIST"));
  EXPECT_EQ(Page("STATE"), "OPEN");
  EXPECT_EQ(Page("TITLE"), "IDC_SPEICHERN_BUTTON");
  EXPECT_EQ(Page("FILE_NAME"), "unnamed.zav");
  EXPECT_EQ(Page("RETURN_DLG"), "IDD_PROJECTLIST");
  EXPECT_EQ(Page("RETURN_EVENT"), "IDC_SPEICHERN_BUTTON");
  EXPECT_TRUE(m_catalog.GetProjectPath(kSession).empty());
  EXPECT_FALSE(std::filesystem::exists(Projects("unnamed.zav")));

  ASSERT_TRUE(Confirm("Zwei Achsen ÄÖÜ & Co"));
  EXPECT_EQ(Page("STATE"), "CLOSED");
  const std::string file = Projects("Zwei Achsen ÄÖÜ & Co.zav");
  ASSERT_TRUE(std::filesystem::exists(file));
  EXPECT_EQ(m_catalog.GetProjectPath(kSession), file);
  EXPECT_EQ(GetStoreText("SN0.PROJECT.NAME"), "Zwei Achsen ÄÖÜ & Co");
  EXPECT_EQ(GetStoreText("SN0.PROJECT.DRIVES.DRIVE_COUNT"), "2");

  std::filesystem::remove(file);
  ASSERT_TRUE(Post("IDC_SPEICHERN_BUTTON", "IDD_PROJECTLIST"));
  EXPECT_EQ(Page("STATE"), "");
  EXPECT_TRUE(std::filesystem::exists(file));
}

// A save over an existing file asks; "No" goes back to the dialog and leaves the file byte for
// byte, "Yes" replaces it.
TEST_F(FileDialogPageTest, SavingOverAFileAsksFirst) {
  m_folder.Write("projects/old.zav", "kept bytes");
  ASSERT_TRUE(Post("IDC_SPEICHERN_UNTER_BUTTON", "IDD_PROJECTLIST"));
  EXPECT_EQ(Page("TITLE"), "IDC_SPEICHERN_UNTER_BUTTON");
  EXPECT_EQ(Page("FILE_ITEMS"), "0=old.zav");
  ASSERT_TRUE(Confirm("old"));
  EXPECT_EQ(Page("STATE"), "ASK");
  EXPECT_NE(Page("QUESTION"), "");
  ASSERT_TRUE(Post("IDC_FILEDLG_NO", kFileReplacePageId));
  EXPECT_EQ(Page("STATE"), "OPEN");
  EXPECT_EQ(m_folder.Read("projects/old.zav"), "kept bytes");
  EXPECT_TRUE(m_catalog.GetProjectPath(kSession).empty());

  ASSERT_TRUE(Confirm("old.zav"));
  EXPECT_EQ(Page("STATE"), "ASK");
  ASSERT_TRUE(Post("IDC_FILEDLG_YES", kFileReplacePageId));
  EXPECT_EQ(Page("STATE"), "CLOSED");
  EXPECT_NE(m_folder.Read("projects/old.zav"), "kept bytes");
  EXPECT_EQ(m_catalog.GetProjectPath(kSession), Projects("old.zav"));
}

// Cancel runs the event with a cancelled dialog: no file, the project as it was.
TEST_F(FileDialogPageTest, CancelChangesNothing) {
  SetStoreText("SN0.DLGDATA.DLGVARS.PROJECT_MODIFIED_FLAG", "MODIFIED");
  ASSERT_TRUE(Post("IDC_SPEICHERN_UNTER_BUTTON", "IDD_PROJECTLIST"));
  ASSERT_TRUE(Post("IDC_FILEDLG_CANCEL", kFileDialogPageId));
  EXPECT_EQ(Page("STATE"), "CLOSED");
  EXPECT_TRUE(m_catalog.GetProjectPath(kSession).empty());
  EXPECT_EQ(GetStoreText("SN0.DLGDATA.DLGVARS.PROJECT_MODIFIED_FLAG"), "MODIFIED");
  EXPECT_TRUE(ListDialogFolder(m_folder.PathOf("projects"), "zav").empty());
}

// A name that would leave the folder, or no name, is refused with the page's message; the
// dialog stays and nothing is written anywhere.
TEST_F(FileDialogPageTest, RefusedNamesKeepTheDialog) {
  const struct {
    const char* name;
    const char* message;
  } cases[] = {
      {"../elsewhere", "MSG_FILE_NAME_REFUSED"},
      {"sub/p", "MSG_FILE_NAME_REFUSED"},
      {"a\\b", "MSG_FILE_NAME_REFUSED"},
      {"line\nbreak", "MSG_FILE_NAME_REFUSED"},
      {"  ", "MSG_FILE_NAME_EMPTY"},
  };
  ASSERT_TRUE(Post("IDC_SPEICHERN_BUTTON", "IDD_PROJECTLIST"));
  for (const auto& row : cases) {
    SCOPED_TRACE(row.name);
    ASSERT_TRUE(Confirm(row.name));
    EXPECT_EQ(Page("STATE"), "OPEN");
    EXPECT_EQ(Page("MESSAGE"), row.message);
  }
  EXPECT_TRUE(m_catalog.GetProjectPath(kSession).empty());
  EXPECT_FALSE(std::filesystem::exists(m_folder.PathOf("elsewhere.zav")));
  EXPECT_FALSE(std::filesystem::exists(m_folder.PathOf("projects/sub")));
}

// The open dialog offers the folder's projects; the file picked from the list (no name typed)
// is opened, a name that is not there is refused with its message.
TEST_F(FileDialogPageTest, OpenTakesThePickedFile) {
  ASSERT_TRUE(Post("IDC_SPEICHERN_BUTTON", "IDD_PROJECTLIST"));
  ASSERT_TRUE(Confirm("saved"));
  ASSERT_TRUE(m_catalog.NewProject(kSession));
  EXPECT_EQ(m_catalog.GetCurrentDriveHandler(kSession, false)->GetAxisCount(), 0);

  ASSERT_TRUE(Post("IDC_OEFFNEN_BUTTON", "IDD_PROJECTLIST"));
  EXPECT_EQ(Page("TITLE"), "IDC_OEFFNEN_BUTTON");
  EXPECT_EQ(Page("FILE_NAME"), "");
  EXPECT_EQ(Page("FILE_ITEMS"), "0=saved.zav");
  ASSERT_TRUE(Confirm("other"));
  EXPECT_EQ(Page("STATE"), "OPEN");
  EXPECT_EQ(Page("MESSAGE"), "MSG_FILE_NOT_FOUND");
  // A file that is there but of another kind (letter case counts) is refused on the page.
  m_folder.Write("projects/notes.txt", "text");
  m_folder.Write("projects/upper.ZAV", "text");
  for (const char* name : {"notes.txt", "upper.ZAV"}) {
    SCOPED_TRACE(name);
    ASSERT_TRUE(Confirm(name));
    EXPECT_EQ(Page("STATE"), "OPEN");
    EXPECT_EQ(Page("MESSAGE"), "MSG_FILE_OTHER_TYPE");
  }

  SetPage("CHOSEN_FILE", "0");
  ASSERT_TRUE(Confirm(""));
  EXPECT_EQ(Page("STATE"), "CLOSED");
  EXPECT_EQ(m_catalog.GetProjectPath(kSession), Projects("saved.zav"));
  EXPECT_EQ(m_catalog.GetCurrentDriveHandler(kSession, false)->GetAxisCount(), 2);
}

// An open cancelled in the dialog reads nothing and leaves the axis being edited alone (before,
// a cancelled open replaced it by a copy of the selected axis).
TEST_F(FileDialogPageTest, ACancelledOpenKeepsTheAxisBeingEdited) {
  AOstryHaldorDriveHandler* handler = m_catalog.GetCurrentDriveHandler(kSession, false);
  ASSERT_TRUE(Post("IDC_ANTRIEB_NEU_BUTTON", "IDD_PROJECTLIST"));
  ASSERT_NE(handler->GetEditedAxis(), nullptr);
  ASSERT_EQ(handler->GetEditedIndex(), -1);
  ASSERT_TRUE(Post("IDC_OEFFNEN_BUTTON", "IDD_PROJECTLIST"));
  ASSERT_TRUE(Post("IDC_FILEDLG_CANCEL", kFileDialogPageId));
  handler = m_catalog.GetCurrentDriveHandler(kSession, false);
  EXPECT_NE(handler->GetEditedAxis(), nullptr);
  EXPECT_EQ(handler->GetEditedIndex(), -1);
  EXPECT_EQ(handler->GetAxisCount(), 2);
}

// The XML export and an axis file ask through the same page, each with its title, name and
// ending, and write into the project folder.
TEST_F(FileDialogPageTest, ExportAndAxisFileAskThroughThePage) {
  SetStoreText("SN0.PROJECT.NAME", "plant");
  SetStoreText("SN0.DLGDATA.DLGVARS.IDD_PROJECTLIST.DRIVE_SELECTED", "0");
  const struct {
    const char* event;
    const char* name;
    const char* file;
  } cases[] = {{"IDC_EXPORT_SOS_BUTTON", "plant.xml", "plant.xml"},
               {"IDC_ANTRIEB_SPEICHERN_BUTTON", "", "plant.mka"}};
  for (const auto& row : cases) {
    SCOPED_TRACE(row.event);
    ASSERT_TRUE(Post(row.event, "IDD_PROJECTLIST"));
    EXPECT_EQ(Page("STATE"), "OPEN");
    EXPECT_EQ(Page("TITLE"), row.event);
    EXPECT_EQ(Page("FILE_NAME"), row.name);
    EXPECT_FALSE(std::filesystem::exists(Projects(row.file)));
    ASSERT_TRUE(Confirm("plant"));
    EXPECT_EQ(Page("STATE"), "CLOSED");
    EXPECT_TRUE(std::filesystem::exists(Projects(row.file)));
  }
  EXPECT_EQ(m_folder.Read("projects/plant.xml").rfind("<?xml", 0), 0u);
}

// A save the page answered but that cannot write (the name is a folder) says so on the project
// list it returns to, although opening that page clears its message.
TEST_F(FileDialogPageTest, AFailedSaveSaysSoOnThePageItReturnsTo) {
  std::filesystem::create_directories(m_folder.PathOf("projects/taken.zav"));
  ASSERT_TRUE(Post("IDC_SPEICHERN_BUTTON", "IDD_PROJECTLIST"));
  ASSERT_TRUE(Confirm("taken"));
  ASSERT_EQ(Page("STATE"), "ASK");
  ASSERT_TRUE(Post("IDC_FILEDLG_YES", kFileReplacePageId));
  EXPECT_EQ(Page("STATE"), "CLOSED");
  ASSERT_TRUE(Post("INIT", "IDD_PROJECTLIST"));
  EXPECT_EQ(GetStoreText("SN0.DLGDATA.DLGVARS.ERROR_MESSAGE"), "ERROR_SAVE_FILE");
  EXPECT_TRUE(m_catalog.GetProjectPath(kSession).empty());
  ASSERT_TRUE(Post("INIT", "IDD_PROJECTLIST"));
  EXPECT_EQ(GetStoreText("SN0.DLGDATA.DLGVARS.ERROR_MESSAGE"), "");
}

// A dialog page left without an answer (another page's event came first) answers nothing later.
TEST_F(FileDialogPageTest, ADialogLeftUnansweredIsForgotten) {
  ASSERT_TRUE(Post("IDC_SPEICHERN_BUTTON", "IDD_PROJECTLIST"));
  ASSERT_TRUE(Post("INIT", "IDD_PROJECTLIST"));
  EXPECT_EQ(Page("STATE"), "");
  ASSERT_TRUE(Confirm("late"));
  EXPECT_FALSE(std::filesystem::exists(Projects("late.zav")));
  EXPECT_TRUE(m_catalog.GetProjectPath(kSession).empty());
}

}  // namespace
