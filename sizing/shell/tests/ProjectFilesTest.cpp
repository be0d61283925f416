// ProjectFilesTest.cpp - the project operations of the application catalogue: project files, the
// XML export and the server mode's files.
#include "shell/app/AOstryHaldorCatalog.h"

#include <gtest/gtest.h>
#include <sys/wait.h>

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <sstream>
#include <string>
#include <vector>

#include "catalogue/store/CQNSStore.h"
#include "catalogue/store/CQNSirrXMLManager.h"
#include "foundation/app/CRuntimeContext.h"
#include "host/app/CQuindleUIApp.h"
#include "host/catalog/CQNDownloadOffers.h"
#include "host/catalog/QNInternetSession.h"
#include "host/tests/HostTestSupport.h"
#include "mechanics/axis/CAxisDesignController.h"
#include "mechanics/framework/PageUtilities.h"
#include "platform/desktop/FileDialog.h"
#include "platform/files/CFileReplacement.h"
#include "shell/ShellLimits.h"
#include "shell/app/AOstryHaldorDriveHandler.h"
#include "shell/app/COstryHaldorCatalogSystem.h"
#include "shell/data/ProgramConfiguration.h"
#include "shell/tests/CataloguePageSupport.h"
#include "shell/tests/ShellProjectSupport.h"

namespace {

// Seconds past the last clean-up that let the next one run.
constexpr int64_t kCleanUpWait = CQNCatalogSystem::kCleanUpInterval;

// The scripted file dialog: answers the next path of the list (cancel when it is empty) and
// records the requests.
std::vector<std::string> g_dialogAnswers;
std::vector<SFileDialogRequest> g_dialogRequests;

int ScriptedFileDialog(const SFileDialogRequest& request, std::string& path) {
  g_dialogRequests.push_back(request);
  path.clear();
  if (g_dialogAnswers.empty()) return kFileDialogCancel;
  path = g_dialogAnswers.front();
  g_dialogAnswers.erase(g_dialogAnswers.begin());
  return path.empty() ? kFileDialogCancel : kFileDialogOk;
}

// Whether the text has the shape: each '9' of the shape stands for one digit, every other
// character for itself.
bool HasShape(const std::string& text, const std::string& shape) {
  if (text.size() != shape.size()) return false;
  for (size_t index = 0; index < text.size(); ++index) {
    const bool digit = text[index] >= '0' && text[index] <= '9';
    if (shape[index] == '9' ? !digit : text[index] != shape[index]) return false;
  }
  return true;
}

// Characters the store XML must carry through a file: markup, backslash and a line break.
const char* const kHardText = "A & <B> \"C\" \\D\r\nE";

class ProjectFilesTest : public testing::Test {
protected:
  void SetUp() override {
    m_savedProgramFolder = CRuntimeContext::Instance().GetDirectory(false);
    CRuntimeContext::Instance().SetProgramFolder(m_folder.Path());
    GetProgramConfiguration().programVersion = "3.1.0";
    g_dialogAnswers.clear();
    g_dialogRequests.clear();
    SetFileDialogHandler(&ScriptedFileDialog);
    RegisterShellTestDrive();
    SetDesktopMode(true);
  }
  void TearDown() override {
    SetFileDialogHandler(FileDialogHandler{nullptr});
    CRuntimeContext::Instance().SetProgramFolder(m_savedProgramFolder);
    GetProgramConfiguration() = ProgramConfiguration();
  }

  static void SetDesktopMode(bool desktop) {
    ASSERT_TRUE(CQNSStore::SetString("CATALOG.INTERNETSERVERINCDMODE", desktop ? "true" : "false"));
  }
  AOstryHaldorCatalog& Catalog() { return m_catalog; }
  static std::string Text(const std::string& session, const std::string& key) {
    return GetStoreText(session + "." + key);
  }
  static void Set(const std::string& session, const std::string& key, const std::string& text) {
    SetStoreText(session + "." + key, text);
  }
  static std::string Export(const std::string& path) {
    CLunexString xml;
    EXPECT_TRUE(CQNSirrXMLManager::ExportXML(path, xml));
    // The document names the node it was exported from; the rest must match.
    return xml.substr(xml.find('>', xml.find("<data")) + 1);
  }
  // A project of three axes with both addresses in every field, the settings and a modified flag.
  void FillProject(const std::string& session) {
    ASSERT_TRUE(Catalog().NewProject(session));
    WriteShellTestAxes(session, {"first", "second", kHardText});
    ASSERT_TRUE(Catalog().GetCurrentDriveHandler(session, false)->LoadFromStore(session));
    for (const char* field :
         {"NAME", "CONTACT", "STREET", "CITY", "ZIP", "COUNTRY", "TEL", "FAX", "EMAIL", "COMPANY"}) {
      Set(session, std::string("USER.ADDRESS.") + field, std::string("user ") + field + " " + kHardText);
      Set(session, std::string("SALES.ADDRESS.") + field, std::string("sales ") + field);
    }
    Set(session, "DLGDATA.ADDITIONAL_INFORMATION", "line 1\r\nline 2");
    Set(session, "PROJECT.SETTINGS.MAX_SEARCHRESULT_COUNT", "50");
    Set(session, "DLGDATA.DLGVARS.PROJECT_MODIFIED_FLAG", "MODIFIED");
  }

  CHostTestScope m_scope;
  CHostProgramFolder m_folder;
  CShellCDModeScope m_cdMode;
  CShellTestCatalog m_catalog{m_folder.PathOf("user.ini")};
  CLunexString m_savedProgramFolder;
};

TEST(ProjectNameFromPathTest, FileNameWithoutFolderAndExtension) {
  const struct {
    const char* path;
    const char* name;
  } cases[] = {
      {"p.zav", "p"},
      {".\\projects\\project__48214711.zav", "project__48214711"},
      {"", "unnamed"},
      {"/home/u/p.zav", "p"},
      {"C:\\folder.d\\project", "C:\\folder.d\\project"},
      {"folder.d/", "folder.d/"},
  };
  for (const auto& row : cases) {
    SCOPED_TRACE(row.path);
    EXPECT_EQ(AOstryHaldorCatalog::ProjectNameFromPath(row.path), row.name);
  }
}

// Save, new and open bring the project back: name, version, axes, both addresses and the
// additional information; the settings in effect before the open stay; the file reads the same
// when it is compressed; saving an opened project unchanged writes the same bytes.
TEST_F(ProjectFilesTest, SaveNewAndOpenBringTheProjectBack) {
  const std::string session = "SN0";
  FillProject(session);
  const std::string file = m_folder.PathOf("plant line.zav");
  g_dialogAnswers = {file};
  ASSERT_TRUE(Catalog().SaveProject(session, false));
  // The axes as they were written: every open reads them back so, without an entry more (a
  // container saved without an id must not come back with an empty "ID").
  const std::string drivesBefore = Export(session + ".PROJECT.DRIVES");
  ASSERT_NE(drivesBefore.find("<obj type="), std::string::npos);
  ASSERT_EQ(g_dialogRequests.size(), 1u);
  EXPECT_EQ(g_dialogRequests[0].fileName, "unnamed.zav");
  EXPECT_EQ(g_dialogRequests[0].title, "IDC_SPEICHERN_BUTTON");
  EXPECT_TRUE(std::filesystem::exists(file));
  EXPECT_EQ(Text(session, "DLGDATA.DLGVARS.PROJECT_MODIFIED_FLAG"), "");
  EXPECT_EQ(Text(session, "DLGDATA.DLGVARS.PROJECT_NAME"), "ActiveProject plant line");
  const std::string userBefore = Export(session + ".USER.ADDRESS");
  const std::string salesBefore = Export(session + ".SALES.ADDRESS");
  ASSERT_NE(userBefore.find("user COMPANY"), std::string::npos);
  ASSERT_EQ(Text(session, "USER.ADDRESS.CITY"), std::string("user CITY ") + kHardText);

  // A compressed copy of the same file.
  const std::string compressed = m_folder.PathOf("packed.zav");
  ASSERT_EQ(std::system(("gzip -c '" + file + "' > '" + compressed + "'").c_str()), 0);

  for (const std::string& source : {file, compressed}) {
    SCOPED_TRACE(source);
    ASSERT_TRUE(Catalog().NewProject(session));
    EXPECT_FALSE(CQNSStore::Exists(session + ".PROJECT.DRIVES"));
    EXPECT_EQ(Catalog().GetCurrentDriveHandler(session, false)->GetAxisCount(), 0u);
    Set(session, "PROJECT.SETTINGS.MAX_SEARCHRESULT_COUNT", "77");
    Set(session, "DLGDATA.DLGVARS.PROJECT_MODIFIED_FLAG", "MODIFIED");
    g_dialogAnswers = {source};
    ASSERT_TRUE(Catalog().OpenProject(session));
    EXPECT_EQ(Text(session, "PROJECT.NAME"), "plant line");
    EXPECT_EQ(Text(session, "PROJECT.VERSION"), "3.1.0");
    EXPECT_EQ(Text(session, "PROJECT.DRIVES.DRIVE_COUNT"), "3");
    EXPECT_EQ(Export(session + ".PROJECT.DRIVES"), drivesBefore);
    EXPECT_EQ(Export(session + ".USER.ADDRESS"), userBefore);
    EXPECT_EQ(Export(session + ".SALES.ADDRESS"), salesBefore);
    EXPECT_EQ(Text(session, "DLGDATA.ADDITIONAL_INFORMATION"), "line 1<br>line 2");
    EXPECT_EQ(Text(session, "PROJECT.SETTINGS.MAX_SEARCHRESULT_COUNT"), "77");
    EXPECT_FALSE(CQNSStore::Exists(session + ".TEMP.SETTINGS"));
    EXPECT_EQ(Text(session, "DLGDATA.DLGVARS.PROJECT_MODIFIED_FLAG"), "");
    EXPECT_EQ(Text(session, "DLGDATA.DLGVARS.CURRENT_STAGE"), "SELECTION_PROJECT_LIST");
    AOstryHaldorDriveHandler* handler = Catalog().GetCurrentDriveHandler(session, false);
    ASSERT_EQ(handler->GetAxisCount(), 3u);
    EXPECT_EQ(handler->GetAxis(2)->GetAxisName(), kHardText);
    EXPECT_TRUE(Catalog().HasFile(session));
    EXPECT_EQ(Catalog().GetProjectPath(session), source);
  }

  // The opened project saved twice without changes: no dialog, the same bytes both times.
  g_dialogRequests.clear();
  ASSERT_TRUE(Catalog().SaveProject(session, false));
  const std::string first = m_folder.Read("packed.zav");
  ASSERT_TRUE(Catalog().SaveProject(session, false));
  EXPECT_EQ(m_folder.Read("packed.zav"), first);
  EXPECT_TRUE(g_dialogRequests.empty());
  EXPECT_EQ(Export(session + ".PROJECT.DRIVES"), drivesBefore);
}

// A save that did not write leaves the project modified and without that file, and says so;
// a read that fails leaves the project and its settings as they were.
TEST_F(ProjectFilesTest, FailedSavesAndOpensChangeNothing) {
  const std::string session = "SN0";
  FillProject(session);
  const struct {
    const char* label;
    bool desktop;
    std::string answer;
  } saves[] = {
      {"desktop: folder missing", true, m_folder.PathOf("missing/p.zav")},
      {"server: no projects folder", false, ""},
  };
  for (const auto& row : saves) {
    SCOPED_TRACE(row.label);
    SetDesktopMode(row.desktop);
    Set(session, "DLGDATA.DLGVARS.ERROR_MESSAGE", "");
    g_dialogAnswers = {row.answer};
    EXPECT_FALSE(Catalog().SaveProject(session, true));
    EXPECT_EQ(Text(session, "DLGDATA.DLGVARS.PROJECT_MODIFIED_FLAG"), "MODIFIED");
    EXPECT_EQ(Text(session, "DLGDATA.DLGVARS.ERROR_MESSAGE"), "ERROR_SAVE_FILE");
    EXPECT_FALSE(Catalog().HasFile(session));
    EXPECT_EQ(Catalog().GetProjectPath(session), "");
    EXPECT_NE(m_scope.LogText().find("[PROJECTS: the project was not saved to '"), std::string::npos);
  }

  SetDesktopMode(true);
  m_folder.Write("broken.zav", "<data path=\"PROJECT\"><item name=\"NAME\">");
  Set(session, "PROJECT.NAME", "kept");
  const std::string settings = Export(session + ".PROJECT.SETTINGS");
  g_dialogAnswers = {m_folder.PathOf("broken.zav")};
  EXPECT_FALSE(Catalog().OpenProject(session));
  EXPECT_EQ(Export(session + ".PROJECT.SETTINGS"), settings);
  EXPECT_EQ(Text(session, "PROJECT.NAME"), "kept");
  EXPECT_FALSE(CQNSStore::Exists(session + ".TEMP.SETTINGS"));

  // The open dialog's choice must end in the project ending exactly.
  g_dialogAnswers = {m_folder.PathOf("other.ZAV")};
  EXPECT_TRUE(Catalog().OpenProject(session));
  EXPECT_EQ(Text(session, "PROJECT.NAME"), "kept");
}

// A damaged file opened over a saved, then changed, project is refused with the page's message:
// the project keeps its name, its file, its axes (also the axis being edited), its settings and
// its modified flag, and the log says which file was refused.
TEST_F(ProjectFilesTest, ADamagedFileOpenedOverAProjectKeepsTheProject) {
  const std::string session = "SN0";
  FillProject(session);
  const std::string saved = m_folder.PathOf("line.zav");
  g_dialogAnswers = {saved};
  ASSERT_TRUE(Catalog().SaveProject(session, false));
  const std::string good = m_folder.Read("line.zav");
  // A container of the same project: its magic is the first ten bytes.
  ASSERT_TRUE(CQNSirrXMLManager::QNSaveStoreXML(session + ".PROJECT", m_folder.PathOf("sealed.zav"), true));
  std::string sealed = m_folder.Read("sealed.zav");
  ASSERT_EQ(sealed.substr(0, 10), "LXCRYPT001");
  sealed[9] = '2';
  // The saved project with its drive data damaged inside a well-formed document.
  const auto replaced = [&good](const std::string& from, const std::string& to) {
    std::string text = good;
    const size_t at = text.find(from);
    EXPECT_NE(at, std::string::npos) << from;
    return at == std::string::npos ? text : text.replace(at, from.size(), to);
  };
  const std::string countItem = "<item name=\"DRIVE_COUNT\">\n<value type=\"5\">3</value>";
  ASSERT_NE(good.find(countItem), std::string::npos) << good.substr(0, 2000);
  const struct {
    const char* label;
    std::string bytes;
  } damaged[] = {
      {"truncated", good.substr(0, good.size() / 2)},
      {"empty", ""},
      {"not a project", "Mekasto\n\x01\x02 just some text"},
      {"another XML document", "<?xml version=\"1.0\"?><html><body>x</body></html>"},
      {"wrong container magic", sealed},
      {"truncated gzip", std::string("\x1f\x8b\x08\x00\x00\x00", 6)},
      {"an axis count that is no count",
       replaced(countItem, "<item name=\"DRIVE_COUNT\">\n<value type=\"7\">three</value>")},
      {"an axis count beyond its items",
       replaced(countItem, "<item name=\"DRIVE_COUNT\">\n<value type=\"5\">4</value>")},
      {"a negative axis count",
       replaced(countItem, "<item name=\"DRIVE_COUNT\">\n<value type=\"5\">-1</value>")},
  };
  AOstryHaldorDriveHandler* handler = Catalog().GetCurrentDriveHandler(session, false);
  ASSERT_EQ(handler->GetAxisCount(), 3u);
  Set(session, "DLGDATA.DLGVARS.IDD_PROJECTLIST.DRIVE_SELECTED", "1");
  ASSERT_TRUE(handler->OpenSelectedAxis(session));
  Set(session, "DLGDATA.DLGVARS.PROJECT_MODIFIED_FLAG", "MODIFIED");
  Set(session, "PROJECT.SETTINGS.MAX_SEARCHRESULT_COUNT", "66");
  const std::string projectBefore = Export(session + ".PROJECT");
  for (const auto& row : damaged) {
    SCOPED_TRACE(row.label);
    m_folder.Write("damaged.zav", row.bytes);
    Set(session, "DLGDATA.DLGVARS.ERROR_MESSAGE", "");
    g_dialogAnswers = {m_folder.PathOf("damaged.zav")};
    const size_t logBefore = m_scope.LogText().size();
    EXPECT_TRUE(Catalog().OnEvent(session, "IDC_OEFFNEN_BUTTON", "IDD_PROJECTLIST"));
    EXPECT_EQ(Text(session, "DLGDATA.DLGVARS.ERROR_MESSAGE"), "ERROR_OPEN_PROJECT");
    EXPECT_EQ(Text(session, "PROJECT.NAME"), "line");
    EXPECT_EQ(Export(session + ".PROJECT"), projectBefore);
    EXPECT_EQ(Text(session, "DLGDATA.DLGVARS.PROJECT_MODIFIED_FLAG"), "MODIFIED");
    EXPECT_EQ(Text(session, "DLGDATA.DLGVARS.PROJECT_NAME"), "ActiveProject line");
    EXPECT_TRUE(Catalog().HasFile(session));
    EXPECT_EQ(Catalog().GetProjectPath(session), saved);
    EXPECT_FALSE(CQNSStore::Exists(session + ".TEMP.OPENING"));
    EXPECT_FALSE(CQNSStore::Exists(session + ".TEMP.SETTINGS"));
    ASSERT_EQ(Catalog().GetCurrentDriveHandler(session, false), handler);
    ASSERT_EQ(handler->GetAxisCount(), 3u);
    EXPECT_EQ(handler->GetAxis(2)->GetAxisName(), kHardText);
    ASSERT_NE(handler->GetEditedAxis(), nullptr);
    EXPECT_EQ(handler->GetEditedIndex(), 1);
    const std::string log = m_scope.LogText().substr(logBefore);
    EXPECT_NE(log.find("[PROJECTS: the project '" + m_folder.PathOf("damaged.zav") +
                       "' cannot be opened; the open project stays]"),
              std::string::npos)
        << log;
  }
  // The same file undamaged opens.
  m_folder.Write("damaged.zav", good);
  g_dialogAnswers = {m_folder.PathOf("damaged.zav")};
  EXPECT_TRUE(Catalog().OnEvent(session, "IDC_OEFFNEN_BUTTON", "IDD_PROJECTLIST"));
  EXPECT_EQ(Text(session, "DLGDATA.DLGVARS.ERROR_MESSAGE"), "");
  EXPECT_EQ(Text(session, "PROJECT.NAME"), "line");
  EXPECT_EQ(Text(session, "DLGDATA.DLGVARS.PROJECT_MODIFIED_FLAG"), "");
  EXPECT_EQ(Catalog().GetProjectPath(session), m_folder.PathOf("damaged.zav"));
  EXPECT_EQ(handler->GetAxisCount(), 3u);
}

// A save that cannot complete (the disk is full once the first 256 bytes are written) says so on the
// page and in the log, leaves the project modified, and keeps the project file and the axis file
// saved before byte for byte: the project opens as it was saved.
TEST_F(ProjectFilesTest, ASaveThatCannotCompleteKeepsTheFilesSavedBefore) {
  const std::string session = "SN0";
  FillProject(session);
  const std::string project = m_folder.PathOf("line.zav");
  const std::string axis = m_folder.PathOf("first.zan");
  g_dialogAnswers = {project};
  ASSERT_TRUE(Catalog().SaveProject(session, false));
  AOstryHaldorDriveHandler* handler = Catalog().GetCurrentDriveHandler(session, false);
  Set(session, "DLGDATA.DLGVARS.IDD_PROJECTLIST.DRIVE_SELECTED", "0");
  g_dialogAnswers = {axis};
  ASSERT_TRUE(handler->SaveAxisFile(session));
  const std::string savedProject = m_folder.Read("line.zav");
  const std::string savedAxis = m_folder.Read("first.zan");
  ASSERT_NE(savedAxis.find(">first<"), std::string::npos);

  // A company name of 80 KB and a renamed axis no longer fit.
  Set(session, "USER.ADDRESS.COMPANY", std::string(80000, 'C'));
  Set(session, "DLGDATA.DLGVARS.PROJECT_MODIFIED_FLAG", "MODIFIED");
  handler->GetAxis(0)->SetAxisName("renamed");
  CFileReplaceFault full;
  full.step = EFileReplaceStep::Write;
  full.error = ENOSPC;
  full.bytesBefore = 256;
  SetFileReplaceFaultForTesting(full);
  Set(session, "DLGDATA.DLGVARS.ERROR_MESSAGE", "");
  const bool projectSaved = Catalog().SaveProject(session, false);
  const std::string projectMessage = Text(session, "DLGDATA.DLGVARS.ERROR_MESSAGE");
  Set(session, "DLGDATA.DLGVARS.ERROR_MESSAGE", "");
  g_dialogAnswers = {axis};
  const bool axisSaved = handler->SaveAxisFile(session);
  SetFileReplaceFaultForTesting(CFileReplaceFault{});

  EXPECT_FALSE(projectSaved);
  EXPECT_EQ(projectMessage, "ERROR_SAVE_FILE");
  EXPECT_FALSE(axisSaved);
  EXPECT_EQ(Text(session, "DLGDATA.DLGVARS.ERROR_MESSAGE"), "ERROR_SAVE_FILE");
  EXPECT_EQ(Text(session, "DLGDATA.DLGVARS.PROJECT_MODIFIED_FLAG"), "MODIFIED");
  EXPECT_EQ(m_folder.Read("line.zav"), savedProject);
  EXPECT_EQ(m_folder.Read("first.zan"), savedAxis);
  for (const auto& entry : std::filesystem::directory_iterator(m_folder.Path()))
    EXPECT_NE(entry.path().filename().string()[0], '.') << entry.path() << " was left behind";
  const std::string log = m_scope.LogText();
  for (const std::string& file : {project, axis}) {
    EXPECT_NE(log.find("'" + file + "' not saved: write the temporary file: No space left on device"),
              std::string::npos)
        << log;
  }
  EXPECT_NE(log.find("[PROJECTS: the project was not saved to '" + project + "'"), std::string::npos) << log;
  EXPECT_NE(log.find("[PROJECTS: the axis file " + axis + " was not written]"), std::string::npos) << log;

  ASSERT_TRUE(Catalog().NewProject(session));
  g_dialogAnswers = {project};
  ASSERT_TRUE(Catalog().OpenProject(session));
  EXPECT_EQ(Text(session, "USER.ADDRESS.COMPANY"), std::string("user COMPANY ") + kHardText);
  EXPECT_EQ(Catalog().GetCurrentDriveHandler(session, false)->GetAxis(0)->GetAxisName(), "first");
}

// An axis the store refuses fails the save, the unfinished save and the export: the page and the
// log say so, the project stays modified and the file saved before stays byte for byte; the
// export makes no file.
TEST_F(ProjectFilesTest, AnAxisTheStoreRefusesFailsSavesAndTheExport) {
  const std::string session = "SN0";
  FillProject(session);
  const std::string project = m_folder.PathOf("line.zav");
  g_dialogAnswers = {project};
  ASSERT_TRUE(Catalog().SaveProject(session, false));
  const std::string saved = m_folder.Read("line.zav");

  Set(session, "PROJECT.DRIVES.DRIVE_ITEMS[1].AXIS_DATA.MOTOR_SELECTION_ID", "CShellUnstorableDrive");
  AOstryHaldorDriveHandler* handler = Catalog().GetCurrentDriveHandler(session, false);
  ASSERT_TRUE(handler->LoadFromStore(session));
  ASSERT_EQ(handler->GetAxisCount(), 3u);
  const std::string exportFile = m_folder.PathOf("export.xml");
  const struct {
    const char* label;
    bool (*run)(AOstryHaldorCatalog&, const std::string&);
    const char* logLine;
  } operations[] = {
      {"save", [](AOstryHaldorCatalog& c, const std::string& s) { return c.SaveProject(s, false); },
       "': an axis cannot be stored in the project]"},
      {"unfinished save",
       [](AOstryHaldorCatalog& c, const std::string& s) { return c.SaveUnfinishedProject(s); },
       "': an axis cannot be stored in the project]"},
      {"export", [](AOstryHaldorCatalog& c, const std::string& s) { return c.ExportProjectXml(s); },
       "[PROJECTS: the project was not exported: an axis cannot be described]"},
  };
  for (const auto& row : operations) {
    SCOPED_TRACE(row.label);
    Set(session, "DLGDATA.DLGVARS.PROJECT_MODIFIED_FLAG", "MODIFIED");
    Set(session, "DLGDATA.DLGVARS.ERROR_MESSAGE", "");
    g_dialogAnswers = {std::string(row.label) == "export" ? exportFile : project};
    const size_t logBefore = m_scope.LogText().size();
    EXPECT_FALSE(row.run(Catalog(), session));
    EXPECT_EQ(Text(session, "DLGDATA.DLGVARS.ERROR_MESSAGE"), "ERROR_SAVE_FILE");
    EXPECT_EQ(Text(session, "DLGDATA.DLGVARS.PROJECT_MODIFIED_FLAG"), "MODIFIED");
    EXPECT_EQ(m_folder.Read("line.zav"), saved);
    EXPECT_FALSE(std::filesystem::exists(exportFile));
    const std::string log = m_scope.LogText().substr(logBefore);
    EXPECT_NE(log.find(row.logLine), std::string::npos) << log;
  }
  EXPECT_NE(m_scope.LogText().find("AOstryHaldorDriveHandler::SaveToStore() axis 1 not stored below SN0"),
            std::string::npos);
}

// A project's axis count comes from the file: a crafted one reads no more axes than the bound,
// and one beyond the file's items reads none and leaves the axes as they were.
TEST_F(ProjectFilesTest, AnAxisCountBeyondTheBoundIsCut) {
  const std::string session = "SN0";
  FillProject(session);
  ASSERT_TRUE(CQNSStore::SetInt(session + ".PROJECT.DRIVES.DRIVE_COUNT", 2000000000));
  AOstryHaldorDriveHandler* handler = Catalog().GetCurrentDriveHandler(session, false);
  EXPECT_FALSE(handler->LoadFromStore(session));
  EXPECT_EQ(handler->GetAxisCount(), 3u);
  EXPECT_EQ(handler->GetAxis(2)->GetAxisName(), kHardText);
  const std::string log = m_scope.LogText();
  EXPECT_NE(log.find("2000000000 axes, only the first 10000 are read"), std::string::npos);
  EXPECT_NE(
      log.find("AOstryHaldorDriveHandler::LoadFromStore() axis 3 of 10000 is missing below SN0: no axis "
               "is read"),
      std::string::npos)
      << log;
}

// The server mode: generated names in "projects", one file per session, list entries only
// inside the folder.
TEST_F(ProjectFilesTest, ServerModeFilesStayInsideProjects) {
  SetDesktopMode(false);
  std::filesystem::create_directories(m_folder.PathOf("projects"));
  FillProject("SN1");
  FillProject("SN2");
  Set("SN1", "QNCURRENTLANGUAGE", "DE");
  ASSERT_TRUE(Catalog().SaveProject("SN1", false));
  ASSERT_TRUE(Catalog().SaveProject("SN2", false));
  const std::string first = Text("SN1", "TEMP.SAVE_FILENAME");
  const std::string second = Text("SN2", "TEMP.SAVE_FILENAME");
  EXPECT_TRUE(HasShape(first, "projects/project__99999999.zav")) << first;
  EXPECT_TRUE(HasShape(second, "projects/project__99999999.zav")) << second;
  EXPECT_NE(first, second);
  EXPECT_TRUE(HasShape(Text("SN1", "PROJECT.SETTINGS.SAVEDATE"), "99.99.9999"));
  EXPECT_EQ(Text("SN1", "PROJECT.NAME"), first.substr(9, first.size() - 13));

  // Each session saves to its own file again.
  Set("SN1", "PROJECT.SETTINGS.MAX_SEARCHRESULT_COUNT", "11");
  Set("SN2", "PROJECT.SETTINGS.MAX_SEARCHRESULT_COUNT", "22");
  ASSERT_TRUE(Catalog().SaveProject("SN1", false));
  ASSERT_TRUE(Catalog().SaveProject("SN2", false));
  EXPECT_EQ(Text("SN1", "TEMP.SAVE_FILENAME"), first);
  EXPECT_NE(m_folder.Read(first).find("11"), std::string::npos);
  EXPECT_EQ(m_folder.Read(first).find(">22<"), std::string::npos);

  // The project list's entry names the file to open: only files inside "projects" are read.
  m_folder.Write("outside.zav", m_folder.Read(first));
  const struct {
    const char* entry;
    bool opens;
  } entries[] = {
      {"../../etc/passwd", false},
      {"projects/../outside.zav", false},
      {"/etc/passwd", false},
      {"projects\\missing.zav", false},
      {"", false},
  };
  for (const auto& row : entries) {
    SCOPED_TRACE(row.entry);
    Set("SN2", "PROJECT.NAME", "unchanged");
    Set("SN2", "PROJECT.SETTINGS.SEL_PROJEKT", "0");
    Set("SN2", "TEMP.PROJEKTLISTE[0].DATEINAME", row.entry);
    EXPECT_EQ(Catalog().OpenProject("SN2"), row.opens);
    EXPECT_EQ(Text("SN2", "PROJECT.NAME"), "unchanged");
  }
  Set("SN2", "TEMP.PROJEKTLISTE[0].DATEINAME", first);
  ASSERT_TRUE(Catalog().OpenProject("SN2"));
  EXPECT_EQ(Text("SN2", "PROJECT.NAME"), first.substr(9, first.size() - 13));
}

// In server mode the program makes the file before it writes: a save, an axis save or an export
// that then fails removes the empty file again, so the project list never names a project that
// cannot be opened; a file saved before stays as it was.
TEST_F(ProjectFilesTest, ServerModeSavesThatFailLeaveNoEmptyFile) {
  SetDesktopMode(false);
  std::filesystem::create_directories(m_folder.PathOf("projects"));
  const std::string session = "SN1";
  FillProject(session);
  AOstryHaldorDriveHandler* handler = Catalog().GetCurrentDriveHandler(session, false);
  ASSERT_NE(handler, nullptr);
  Set(session, "DLGDATA.DLGVARS.IDD_PROJECTLIST.DRIVE_SELECTED", "0");
  auto projectFiles = [&] {
    std::vector<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(m_folder.PathOf("projects")))
      names.push_back(entry.path().filename().string());
    return names;
  };
  CFileReplaceFault full;
  full.step = EFileReplaceStep::Write;
  full.error = ENOSPC;
  full.bytesBefore = 256;
  SetFileReplaceFaultForTesting(full);
  EXPECT_FALSE(Catalog().SaveProject(session, false));
  EXPECT_FALSE(handler->SaveAxisFile(session));
  EXPECT_FALSE(Catalog().ExportProjectXml(session));
  SetFileReplaceFaultForTesting(CFileReplaceFault{});
  EXPECT_TRUE(projectFiles().empty()) << projectFiles().front();

  ASSERT_TRUE(Catalog().SaveProject(session, false));
  const std::string saved = Text(session, "TEMP.SAVE_FILENAME");
  const std::string bytes = m_folder.Read(saved);
  SetFileReplaceFaultForTesting(full);
  EXPECT_FALSE(Catalog().SaveProject(session, true));   // save as: a new file
  EXPECT_FALSE(Catalog().SaveProject(session, false));  // the project's own file
  SetFileReplaceFaultForTesting(CFileReplaceFault{});
  EXPECT_EQ(projectFiles(), std::vector<std::string>{saved.substr(9)});
  EXPECT_EQ(m_folder.Read(saved), bytes);
}

// A crafted project file in the project list (such files once crashed the program) is answered
// with the page's error and the project as it was; the log says why, the other session keeps its
// project, and a saved project opens in the same session afterwards.
TEST_F(ProjectFilesTest, CraftedProjectFilesAreAnsweredOnThePage) {
  SetDesktopMode(false);
  std::filesystem::create_directories(m_folder.PathOf("projects"));
  FillProject("SN1");
  ASSERT_TRUE(Catalog().SaveProject("SN1", false));
  const std::string saved = Text("SN1", "TEMP.SAVE_FILENAME");
  const std::string kept = Export("SN1.PROJECT");
  const struct {
    const char* file;
    const char* bytes;
    const char* reason;
  } crafted[] = {
      {"projects/crafted.zav",
       "<d><obj type=\"69\"><item><value></value></item></obj><item name=\"]]\"><obj type=\"69\"></obj>",
       "[CQNSirrXMLParser: an element 'd' the store XML does not know]"},
      {"projects/crafted-data.zav",
       "<data><obj type=\"69\"><item><value></value></item></obj>"
       "<item name=\"]]\"><obj type=\"69\"></obj></item></data>",
       "[CQNSirrXMLParser: the store refuses the object at 'SN2.TEMP.OPENING.PROJECT[0][0]']"},
  };
  for (const auto& row : crafted) {
    SCOPED_TRACE(row.file);
    m_folder.Write(row.file, row.bytes);
    FillProject("SN2");
    Set("SN2", "PROJECT.SETTINGS.SEL_PROJEKT", "0");
    Set("SN2", "TEMP.PROJEKTLISTE[0].DATEINAME", row.file);
    EXPECT_TRUE(Catalog().OnEvent("SN2", "IDC_OEFFNEN_BUTTON", "IDD_PROJECTLIST"));
    EXPECT_EQ(Text("SN2", "DLGDATA.DLGVARS.ERROR_MESSAGE"), "ERROR_OPEN_PROJECT");
    EXPECT_EQ(Text("SN2", "PROJECT.NAME"), "unnamed");
    EXPECT_EQ(Text("SN2", "DLGDATA.DLGVARS.PROJECT_MODIFIED_FLAG"), "MODIFIED");
    EXPECT_EQ(Catalog().GetCurrentDriveHandler("SN2", false)->GetAxisCount(), 3u);
    EXPECT_FALSE(Catalog().HasFile("SN2"));
    const std::string log = m_scope.LogText();
    EXPECT_NE(log.find(row.reason), std::string::npos) << log;
    EXPECT_NE(log.find("[CQNSirrXMLManager: import error, '"), std::string::npos);
    EXPECT_EQ(Export("SN1.PROJECT"), kept);
  }
  Set("SN2", "TEMP.PROJEKTLISTE[0].DATEINAME", saved);
  EXPECT_TRUE(Catalog().OnEvent("SN2", "IDC_OEFFNEN_BUTTON", "IDD_PROJECTLIST"));
  EXPECT_EQ(Text("SN2", "DLGDATA.DLGVARS.ERROR_MESSAGE"), "");
  EXPECT_EQ(Text("SN2", "PROJECT.NAME"), Text("SN1", "PROJECT.NAME"));
  EXPECT_TRUE(Catalog().HasFile("SN2"));
}

// A flood of visitors, 1,000 sessions of two requests each (the session limit), neither keeps a
// new visitor out nor costs a user the project saved in a session: sessions that only went
// through pages make room. Idle, a session without a user's work goes after five minutes, the
// user's only after the session time-out; a later session in the same store path starts
// without the project of the one before.
TEST_F(ProjectFilesTest, AFloodOfSessionsKeepsNoVisitorOutAndCostsNoOpenProject) {
  CQuindleUIApp app{CLunexString(m_folder.PathOf("mekasto"))};
  app.InitProgramPaths();
  COstryHaldorCatalogSystem sessions{
      app, [this](const CLunexString& path) { return Catalog().HoldsUserWork(path); }};
  QNInternetSession* user = sessions.OpenSession();
  ASSERT_NE(user, nullptr);
  const std::string userPath = user->GetStorePath();
  const CLunexString userId = user->GetId();
  FillProject(userPath);
  g_dialogAnswers = {m_folder.PathOf("kept.zav")};
  ASSERT_TRUE(Catalog().SaveProject(userPath, false));
  ASSERT_TRUE(Catalog().HoldsUserWork(userPath));
  // Every visitor of the flood asks for the start page and the project list.
  for (int visitor = 0; visitor < 1000; ++visitor) {
    QNInternetSession* session = sessions.OpenSession();
    ASSERT_NE(session, nullptr) << "visitor " << visitor << " was refused";
    session->CountRequest();
    session->CountRequest();
    ASSERT_TRUE(Catalog().NewProject(session->GetStorePath()));
  }
  QNInternetSession* late = sessions.OpenSession();
  ASSERT_NE(late, nullptr);
  EXPECT_FALSE(sessions.IsSessionLimitReached());
  EXPECT_EQ(sessions.FindSession(userId), user);
  EXPECT_EQ(Text(userPath, "PROJECT.NAME"), "kept");
  EXPECT_TRUE(Catalog().HasFile(userPath));
  EXPECT_NE(m_scope.LogText().find("1000 sessions reached the limit: stopping the longest idle session"),
            std::string::npos);

  // The clean-up runs at most every 10 seconds: each one here is that much later.
  const int64_t cleanUp = static_cast<int64_t>(std::time(nullptr)) + kCleanUpWait;
  for (int index = 1; index < sessions.GetSessionCount(); ++index) {
    if (QNInternetSession* session = sessions.GetSessionAt(index)) session->SetAccessTime(cleanUp - 301);
  }
  late->SetAccessTime(cleanUp - 299);
  const CLunexString lateId = late->GetId();
  sessions.CleanUpAt(cleanUp);
  EXPECT_EQ(sessions.FindSession(userId), user);
  EXPECT_EQ(sessions.FindSession(lateId), late);
  int left = 0;
  for (int index = 1; index < sessions.GetSessionCount(); ++index)
    left += sessions.GetSessionAt(index) != nullptr;
  EXPECT_EQ(left, 2) << "the idle sessions without a user's work are still there";
  user->SetAccessTime(cleanUp + kCleanUpWait - 10801);
  sessions.CleanUpAt(cleanUp + kCleanUpWait);
  EXPECT_EQ(sessions.FindSession(userId), nullptr);

  // The user's store path goes to the next visitor, without the project saved there.
  QNInternetSession* next = nullptr;
  while (next == nullptr || next->GetStorePath() != CLunexString(userPath)) {
    next = sessions.OpenSession();
    ASSERT_NE(next, nullptr);
  }
  EXPECT_FALSE(Catalog().HasFile(userPath));
  EXPECT_EQ(Catalog().GetProjectPath(userPath), "");
  EXPECT_FALSE(Catalog().HoldsUserWork(userPath));
  sessions.StopAllSessions();
}

// An unfinished save writes the axis being edited as one more item and no version; closing the
// axis afterwards keeps it.
TEST_F(ProjectFilesTest, UnfinishedSaveKeepsTheEditedAxis) {
  const std::string session = "SN0";
  FillProject(session);
  AOstryHaldorDriveHandler* handler = Catalog().GetCurrentDriveHandler(session, false);
  ASSERT_TRUE(handler->NewAxis(session));
  g_dialogAnswers = {m_folder.PathOf("unfinished.zav")};
  ASSERT_TRUE(Catalog().SaveUnfinishedProject(session));
  ASSERT_TRUE(CQNSirrXMLManager::QNLoadStoreXML(m_folder.PathOf("unfinished.zav"), "TMP.READBACK", false));
  EXPECT_EQ(GetStoreText("TMP.READBACK.DRIVES.DRIVE_COUNT"), "4");
  EXPECT_TRUE(CQNSStore::Exists("TMP.READBACK.DRIVES.DRIVE_ITEMS[3].AXIS_NAME"));
  EXPECT_FALSE(CQNSStore::Exists("TMP.READBACK.VERSION"));
  CQNSStore::RemoveIfPresent("TMP.READBACK");
  EXPECT_EQ(Text(session, "DLGDATA.DLGVARS.PROJECT_MODIFIED_FLAG"), "");
  ASSERT_TRUE(handler->CloseCurrentAxis(session));
  EXPECT_EQ(handler->GetAxisCount(), 4u);
  EXPECT_EQ(Text(session, "PROJECT.DRIVES.DRIVE_COUNT"), "4");
}

// The export is ISO-8859-1 as it says; a project without axes has none.
TEST_F(ProjectFilesTest, ExportIsLatin1AndNeedsAxes) {
  const std::string session = "SN0";
  ASSERT_TRUE(Catalog().NewProject(session));
  const std::string file = m_folder.PathOf("export.xml");
  g_dialogAnswers = {file};
  EXPECT_TRUE(Catalog().ExportProjectXml(session));
  EXPECT_EQ(Text(session, "DLGDATA.DLGVARS.ERROR_MESSAGE"), "MSG_NO_AXISSES");
  EXPECT_FALSE(std::filesystem::exists(file));
  EXPECT_TRUE(g_dialogRequests.empty());

  FillProject(session);
  Set(session, "PROJECT.NAME", "M\xC3\xBCller & \xE2\x82\xAC");
  ASSERT_TRUE(Catalog().ExportProjectXml(session));
  const std::string xml = m_folder.Read("export.xml");
  std::vector<std::string> lines;
  std::istringstream stream(xml);
  for (std::string line; std::getline(stream, line);) lines.push_back(line);
  ASSERT_GE(lines.size(), 7u) << xml;
  EXPECT_EQ(lines[0], "<?xml version=\"1.0\" encoding=\"ISO-8859-1\"?>");
  EXPECT_EQ(lines[1], "<MekastoProject>");
  EXPECT_EQ(lines[2], "\t<Version>3.1.0</Version>");
  EXPECT_TRUE(HasShape(lines[3], "\t<CreationDate>9999-99-99</CreationDate>")) << lines[3];
  EXPECT_TRUE(HasShape(lines[4], "\t<CreationTime>99:99:99</CreationTime>")) << lines[4];
  EXPECT_EQ(lines[5], "\t<Name>M\xFCller &amp; &#8364;</Name>");
  EXPECT_EQ(lines.back(), "</MekastoProject>");
  for (const char* axis : {"\t<Axis ID=\"0\">", "\t<Axis ID=\"1\">", "\t<Axis ID=\"2\">"})
    EXPECT_NE(std::find(lines.begin(), lines.end(), axis), lines.end()) << axis;
  EXPECT_EQ(std::count(lines.begin(), lines.end(), "\t</Axis>"), 3);
  EXPECT_NE(xml.find("<Comment>A &amp; &lt;B&gt; &quot;C&quot; \\\\D\\r\\nE</Comment>"), std::string::npos)
      << xml;
  EXPECT_EQ(std::system(("xmllint --noout '" + file + "'").c_str()), 0);
}

// Names typed into the project list's name cells reach the axes through the table's own event
// (the submit has written them into the rows): the project counts as changed, a save writes them
// and the opened file brings them back. A name another row has already is refused with the page's
// message, and then no axis takes the selected row's name.
TEST_F(ProjectFilesTest, AxisNamesTypedIntoTheListSurviveSaveAndOpen) {
  const std::string session = "SN0";
  const std::string rows = "DLGDATA.DLGVARS.IDD_PROJECTLIST.DRIVES";
  ASSERT_TRUE(Catalog().OnEvent(session, "INIT", "IDD_PROJECTLIST"));
  WriteShellTestAxes(session, {"first", "second"});
  ASSERT_TRUE(Catalog().GetCurrentDriveHandler(session, false)->LoadFromStore(session));
  ASSERT_TRUE(Catalog().OnEvent(session, "INIT", "IDD_PROJECTLIST"));
  ASSERT_EQ(Text(session, rows + "[1].NAME"), "second");
  const auto names = [&] {
    AOstryHaldorDriveHandler* handler = Catalog().GetCurrentDriveHandler(session, false);
    std::vector<std::string> found;
    for (size_t index = 0; index < handler->GetAxisCount(); ++index)
      found.push_back(handler->GetAxis(index)->GetAxisName());
    return found;
  };
  const struct {
    const char* selected;
    const char* typed0;
    const char* typed1;
    std::vector<std::string> expected;
    const char* message;
    const char* modified;
  } cases[] = {
      {"0", "second", "second", {"first", "second"}, "MSG_DoubleAxisNames", ""},
      {"1", "first", "first", {"first", "second"}, "MSG_DoubleAxisNames", ""},
      {"0", "Vorschub X", "Hub Z", {"Vorschub X", "Hub Z"}, "", "MODIFIED"},
  };
  for (const auto& row : cases) {
    SCOPED_TRACE(std::string(row.typed0) + " / " + row.typed1);
    Set(session, "DLGDATA.DLGVARS.PROJECT_MODIFIED_FLAG", "");
    Set(session, "DLGDATA.DLGVARS.IDD_PROJECTLIST.DRIVE_SELECTED", row.selected);
    Set(session, rows + "[0].NAME", row.typed0);
    Set(session, rows + "[1].NAME", row.typed1);
    ASSERT_TRUE(Catalog().OnEvent(session, "IDC_DRIVES_TABLE_EDIT", "IDD_PROJECTLIST"));
    EXPECT_EQ(names(), row.expected);
    EXPECT_EQ(Text(session, "DLGDATA.DLGVARS.ERROR_MESSAGE"), row.message);
    EXPECT_EQ(Text(session, "DLGDATA.DLGVARS.PROJECT_MODIFIED_FLAG"), row.modified);
    EXPECT_EQ(Text(session, rows + "[1].NAME"), row.expected[1]) << "the rows show the axes' names again";
  }
  EXPECT_EQ(Text(session, "DLGDATA.DLGVARS.AXIS_NAME"), "ActiveAxis Vorschub X");

  const std::string file = m_folder.PathOf("named axes.zav");
  g_dialogAnswers = {file};
  ASSERT_TRUE(Catalog().OnEvent(session, "IDC_SPEICHERN_BUTTON", "IDD_PROJECTLIST"));
  ASSERT_TRUE(Catalog().OnEvent(session, "IDC_NEU_BUTTON", "IDD_PROJECTLIST"));
  EXPECT_TRUE(names().empty());
  g_dialogAnswers = {file};
  ASSERT_TRUE(Catalog().OnEvent(session, "IDC_OEFFNEN_BUTTON", "IDD_PROJECTLIST"));
  EXPECT_EQ(names(), (std::vector<std::string>{"Vorschub X", "Hub Z"}));
  EXPECT_EQ(Text(session, rows + "[0].NAME"), "Vorschub X");
  EXPECT_EQ(Text(session, rows + "[1].NAME"), "Hub Z");
}

// The export just written and the project's own file are offered to the session as downloads:
// the project list links to each (the session's id and a token, never a path) and says where the
// export went; a new project withdraws both.
TEST_F(ProjectFilesTest, TheExportAndTheProjectFileAreOfferedAsDownloads) {
  const std::string session = "SN0";
  Set(session, "sessionid", "sABC");
  // The list's first opening starts a new project; the filled one comes after it.
  ASSERT_TRUE(Catalog().OnEvent(session, "INIT", "IDD_PROJECTLIST"));
  FillProject(session);
  const std::string list = "DLGDATA.DLGVARS.IDD_PROJECTLIST.";
  const auto offered = [&](const std::string& key) -> std::string {
    const std::string url = Text(session, list + key);
    const std::string prefix = "/download?sessionid=sABC&file=";
    CQNDownloadOffers::COffer offer;
    if (url.compare(0, prefix.size(), prefix) != 0 ||
        !CQNDownloadOffers::Find(session, url.substr(prefix.size()), offer))
      return std::string("not offered: '" + url + "'");
    return std::string(offer.path) + " as " + std::string(offer.name);
  };
  ASSERT_TRUE(Catalog().OnEvent(session, "INIT", "IDD_PROJECTLIST"));
  EXPECT_EQ(Text(session, list + "PROJECT_DOWNLOAD"), "") << "a project without a file";

  const std::string exported = m_folder.PathOf("plant & line.xml");
  g_dialogAnswers = {exported};
  ASSERT_TRUE(Catalog().OnEvent(session, "IDC_EXPORT_SOS_BUTTON", "IDD_PROJECTLIST"));
  EXPECT_EQ(Text(session, list + "EXPORT_FILE"), exported);
  EXPECT_EQ(offered("EXPORT_DOWNLOAD"), exported + " as plant & line.xml");

  const std::string file = m_folder.PathOf("plant line.zav");
  g_dialogAnswers = {file};
  ASSERT_TRUE(Catalog().OnEvent(session, "IDC_SPEICHERN_BUTTON", "IDD_PROJECTLIST"));
  EXPECT_EQ(offered("PROJECT_DOWNLOAD"), file + " as plant line.zav");
  EXPECT_EQ(Text(session, list + "PROJECT_FILE_NAME"), "plant line.zav");

  const std::string exportUrl = Text(session, list + "EXPORT_DOWNLOAD");
  const std::string projectUrl = Text(session, list + "PROJECT_DOWNLOAD");
  ASSERT_TRUE(Catalog().OnEvent(session, "IDC_NEU_BUTTON", "IDD_PROJECTLIST"));
  for (const char* key : {"EXPORT_FILE", "EXPORT_DOWNLOAD", "PROJECT_DOWNLOAD"})
    EXPECT_EQ(Text(session, list + key), "") << key;
  CQNDownloadOffers::COffer offer;
  for (const std::string& url : {exportUrl, projectUrl})
    EXPECT_FALSE(CQNDownloadOffers::Find(session, url.substr(url.rfind('=') + 1), offer)) << url;
}

// "Delete axis" asks first, naming the selected axis by its position and name, and deletes
// nothing yet; "Yes" deletes the axis the question named even when another one was chosen since
// (that one stays chosen), "No" deletes nothing, and any other event drops the question, so that
// a later "Yes" deletes nothing. A list that no longer has the named axis at its position loses
// nothing. Each case starts from the axes first, second, third with the second asked about.
TEST_F(ProjectFilesTest, DeletingAnAxisAsksAndDeletesTheAxisTheQuestionNamed) {
  const std::string session = "SN0";
  const std::string selected = "DLGDATA.DLGVARS.IDD_PROJECTLIST.DRIVE_SELECTED";
  ASSERT_TRUE(Catalog().OnEvent(session, "INIT", "IDD_PROJECTLIST"));
  const auto names = [&] {
    AOstryHaldorDriveHandler* handler = Catalog().GetCurrentDriveHandler(session, false);
    std::vector<std::string> found;
    for (size_t index = 0; index < handler->GetAxisCount(); ++index)
      found.push_back(handler->GetAxis(index)->GetAxisName());
    return found;
  };
  const struct {
    const char* name;
    const char* chosenBeforeTheAnswer;
    const char* between;  // an event of the page before the answer, or a rename behind its back
    const char* answer;
    std::vector<std::string> expected;
    const char* selectedAfter;
    const char* note;
  } cases[] = {
      {"no", "1", "", "IDC_LOESCHEN_NEIN_BUTTON", {"first", "second", "third"}, "1", "TEXT_NO_AXIS_DELETED"},
      {"yes", "1", "", "IDC_LOESCHEN_JA_BUTTON", {"first", "third"}, "1", "TEXT_AXIS_DELETED 2 second"},
      {"yes after another axis was chosen",
       "2",
       "",
       "IDC_LOESCHEN_JA_BUTTON",
       {"first", "third"},
       "1",
       "TEXT_AXIS_DELETED 2 second"},
      {"yes after the first was chosen",
       "0",
       "",
       "IDC_LOESCHEN_JA_BUTTON",
       {"first", "third"},
       "0",
       "TEXT_AXIS_DELETED 2 second"},
      {"another event drops the question",
       "1",
       "IDC_DRIVES_TABLE_EDIT",
       "IDC_LOESCHEN_JA_BUTTON",
       {"first", "second", "third"},
       "1",
       ""},
      {"the axis renamed since",
       "1",
       "rename",
       "IDC_LOESCHEN_JA_BUTTON",
       {"first", "renamed", "third"},
       "1",
       "TEXT_NO_AXIS_DELETED"},
  };
  for (const auto& row : cases) {
    SCOPED_TRACE(row.name);
    WriteShellTestAxes(session, {"first", "second", "third"});
    ASSERT_TRUE(Catalog().GetCurrentDriveHandler(session, false)->LoadFromStore(session));
    ASSERT_TRUE(Catalog().OnEvent(session, "INIT", "IDD_PROJECTLIST"));
    Set(session, "DLGDATA.DLGVARS.PROJECT_MODIFIED_FLAG", "");
    Set(session, selected, "1");
    ASSERT_TRUE(Catalog().OnEvent(session, "IDC_LOESCHEN_BUTTON", "IDD_PROJECTLIST"));
    EXPECT_EQ(names(), (std::vector<std::string>{"first", "second", "third"})) << "asking deleted an axis";
    EXPECT_EQ(Text(session, "TEMP.DELETE_TITLE"), "MSG_DELETE_AXIS");
    EXPECT_EQ(Text(session, "TEMP.DELETE_QUESTION"), "TEXT_DELETE_AXIS_QUESTION 2 second");
    if (std::string(row.between) == "rename") {
      Catalog().GetCurrentDriveHandler(session, false)->GetAxis(1)->SetAxisName("renamed");
    } else if (*row.between != '\0') {
      ASSERT_TRUE(Catalog().OnEvent(session, row.between, "IDD_PROJECTLIST"));
      EXPECT_EQ(Text(session, "TEMP.DELETE_QUESTION"), "") << "the other event left the question";
    }
    Set(session, selected, row.chosenBeforeTheAnswer);
    ASSERT_TRUE(Catalog().OnEvent(session, row.answer, "IDD_PROJECTLIST"));
    EXPECT_EQ(names(), row.expected);
    EXPECT_EQ(Text(session, "TEMP.DELETE_NOTE"), row.note);
    EXPECT_EQ(Text(session, "TEMP.DELETE_QUESTION"), "") << "the answer left the question";
    const bool deleted = row.expected.size() == 2;
    if (deleted) {
      EXPECT_EQ(Text(session, selected), row.selectedAfter);
    }
    EXPECT_EQ(Text(session, "DLGDATA.DLGVARS.PROJECT_MODIFIED_FLAG"), deleted ? "MODIFIED" : "");
    EXPECT_EQ(Text(session, "DLGDATA.DLGVARS.IDD_PROJECTLIST.DRIVES[2].NAME"), deleted ? "" : row.expected[2])
        << "the table shows the axes left";
  }
  // Without a valid choice nothing is asked: the page says to choose an axis.
  Set(session, selected, "-1");
  ASSERT_TRUE(Catalog().OnEvent(session, "IDC_LOESCHEN_BUTTON", "IDD_PROJECTLIST"));
  EXPECT_EQ(Text(session, "DLGDATA.DLGVARS.ERROR_MESSAGE"), "MSG_SELECT_AXIS");
  EXPECT_EQ(Text(session, "TEMP.DELETE_CANDIDATE"), "");
  EXPECT_EQ(names().size(), 3u);
}

// The project list as the program serves it: the list of saved projects (the server's, with its
// "Open" and "Delete from the list") only in server mode; in desktop mode "Open" stands in the
// project group, once. Enter in a field takes the axis names over, and the delete question stands
// on the page once asked.
TEST_F(ProjectFilesTest, TheProjectListShowsTheSavedProjectsOnlyInServerMode) {
  const std::string session = "SN0";
  const CCataloguePageRenderer renderer("IDD_PROJECTLIST");
  ASSERT_FALSE(HasFailure()) << m_scope.LogText();
  const auto count = [](const std::string& html, const std::string& text) {
    size_t found = 0;
    for (size_t at = html.find(text); at != std::string::npos; at = html.find(text, at + 1)) ++found;
    return found;
  };
  for (const bool desktop : {true, false}) {
    SCOPED_TRACE(desktop ? "desktop" : "server");
    SetDesktopMode(desktop);
    ASSERT_TRUE(Catalog().OnEvent(session, "INIT", "IDD_PROJECTLIST"));
    WriteShellTestAxes(session, {"first"});
    ASSERT_TRUE(Catalog().GetCurrentDriveHandler(session, false)->LoadFromStore(session));
    ASSERT_TRUE(Catalog().OnEvent(session, "INIT", "IDD_PROJECTLIST"));
    renderer.BuildDialogVariables(session);
    std::string html = renderer.Render(session);
    EXPECT_EQ(count(html, "id=\"saved\""), desktop ? 0u : 1u) << html;
    EXPECT_EQ(count(html, "value=\"IDC_PROJEKT_LOESCHEN_BUTTON\""), desktop ? 0u : 1u);
    EXPECT_EQ(count(html, "value=\"IDC_OEFFNEN_BUTTON\""), 1u);
    const size_t open = html.find("value=\"IDC_OEFFNEN_BUTTON\"");
    EXPECT_EQ(open > html.find("value=\"IDC_EXPORT_SOS_BUTTON\""), !desktop) << "where 'Open' stands";
    EXPECT_EQ(
        count(html, "value=\"IDC_DRIVES_TABLE_EDIT\" tabindex=\"-1\" aria-hidden=\"true\" data-default"), 1u);
    EXPECT_EQ(count(html, "value=\"IDC_LOESCHEN_JA_BUTTON\""), 0u);

    Set(session, "DLGDATA.DLGVARS.IDD_PROJECTLIST.DRIVE_SELECTED", "0");
    ASSERT_TRUE(Catalog().OnEvent(session, "IDC_LOESCHEN_BUTTON", "IDD_PROJECTLIST"));
    renderer.BuildDialogVariables(session);
    html = renderer.Render(session);
    EXPECT_EQ(count(html, "value=\"IDC_LOESCHEN_JA_BUTTON\""), 1u) << html;
    EXPECT_EQ(count(html, "TEXT_DELETE_AXIS_QUESTION 1 first"), 1u);
    ASSERT_TRUE(Catalog().OnEvent(session, "IDC_LOESCHEN_NEIN_BUTTON", "IDD_PROJECTLIST"));
  }
}

}  // namespace
