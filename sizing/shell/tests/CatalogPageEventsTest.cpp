// CatalogPageEventsTest.cpp - the page events of the application catalogue's own pages, as the
// pages post them.
#include "shell/app/CMekastoCatalog.h"

#include <gtest/gtest.h>

#include <filesystem>

#include <string>

#include "catalogue/store/CQNSStore.h"
#include "catalogue/store/QNStorageSubmit.h"
#include "foundation/app/CRuntimeContext.h"
#include "foundation/files/CIniFile.h"
#include "foundation/web/FormDecoding.h"
#include "host/tests/HostTestSupport.h"
#include "mechanics/framework/PageUtilities.h"
#include "platform/desktop/FileDialog.h"
#include "shell/app/AOstryHaldorDriveHandler.h"
#include "shell/tests/ShellProjectSupport.h"
#include "shell/tests/ShellTestSupport.h"

namespace {

std::string g_chosenFile;

int ChooseTestFile(const SFileDialogRequest& /*request*/, std::string& path) {
  path = g_chosenFile;
  return kFileDialogOk;
}

// The catalogue with its user INI file in a temporary folder, on the invented databases; the
// pages of the session "SN0".
class CatalogPageEventsTest : public CShellDatabaseTest {
protected:
  void SetUp() override {
    CShellDatabaseTest::SetUp();
    ASSERT_TRUE(CQNSStore::SetString("CATALOG.INTERNETSERVERINCDMODE", "true"));
  }
  AOstryHaldorCatalog& Catalog() { return m_catalog; }
  bool Post(const char* event, const char* dialog) { return Catalog().OnEvent("SN0", event, dialog); }

  CHostTestScope m_scope;
  CHostProgramFolder m_programFolder;
  CShellCDModeScope m_cdMode;
  CShellTestCatalog m_catalog{m_programFolder.PathOf("user.ini")};
};

// Accept on the settings page checks the number of search results (5..500) before anything is
// taken over; accepted values reach the settings and the user INI file.
TEST_F(CatalogPageEventsTest, SettingsPageChecksTheSearchResultCount) {
  const struct {
    const char* count;
    bool accepted;
  } cases[] = {{"4", false}, {"5", true}, {"500", true}, {"501", false}};
  for (const auto& row : cases) {
    SCOPED_TRACE(row.count);
    SetStoreText("SN0.PROJECT.SETTINGS.MAX_SEARCHRESULT_COUNT", "50");
    SetStoreText("SN0.PROJECT.SETTINGS.ROLL_FEED_TABLE_ROWCOUNT", "20");
    SetStoreText("SN0.QNSUBMITEVENT", "");
    ASSERT_TRUE(Post("INIT", "IDD_OTHER_SETTINGS"));
    EXPECT_EQ(StoreText("SN0.DLGDATA.DLGVARS.OTHER_SETTINGS.MAX_SEARCHRESULT_COUNT"), "50");
    SetStoreText("SN0.DLGDATA.DLGVARS.OTHER_SETTINGS.MAX_SEARCHRESULT_COUNT", row.count);
    ASSERT_TRUE(Post("IDC_UEBERNEHMEN_BUTTON", "IDD_OTHER_SETTINGS"));
    EXPECT_EQ(StoreText("SN0.PROJECT.SETTINGS.MAX_SEARCHRESULT_COUNT"), row.accepted ? row.count : "50");
    EXPECT_EQ(StoreText("SN0.DLGDATA.DLGVARS.ERROR_MESSAGE"),
              row.accepted ? "" : "ERROR_MAX_SEARCHRESULT_OUT_OF_BOUNDS");
    EXPECT_EQ(StoreText("SN0.QNSUBMITEVENT"), row.accepted ? "" : "DO_NOTHING");
    CIniFile ini(m_programFolder.PathOf("user.ini"), "MotorSearch");
    if (row.accepted) {
      EXPECT_EQ(ini.GetString("MaxSearchResultCount", ""), row.count);
    }
  }
}

// Accept on the preferred-types page keeps the use switch in the user INI file, and with the
// switch on writes the accepted types to the default file; off, no file is written.
TEST_F(CatalogPageEventsTest, PreferredTypesAcceptKeepsTheSwitchAndTheFile) {
  const std::string file = m_programFolder.PathOf("prefs/Mekasto.ipt");
  ASSERT_TRUE(CQNSStore::SetString("CATALOG.PREFERREDTYPES.PATH", m_programFolder.PathOf("prefs")));
  for (const char* use : {"false", "true"}) {
    SCOPED_TRACE(use);
    ASSERT_TRUE(Post("INIT", "IDD_VORZUGSTYPEN"));
    SetStoreText("SN0.DLGDATA.DLGVARS.IDD_VORZUGSTYPEN.VORZUGSTYPEN_BENUTZEN_CHECK", use);
    ASSERT_TRUE(Post("IDC_UEBERNEHMEN_BUTTON", "IDD_VORZUGSTYPEN"));
    EXPECT_EQ(CIniFile(m_programFolder.PathOf("user.ini"), "SYSTEM").GetString("UsePreferredTypes", ""), use);
    EXPECT_EQ(std::filesystem::exists(file), std::string(use) == "true");
  }
  CQNSStore::RemoveIfPresent("CATALOG.PREFERREDTYPES");
}

// Every browser session starts with the user's settings, whichever session came first and
// whatever it accepted: a later session's settings page shows them and accepts them, its new
// project keeps them, and what it accepts reaches the user INI file from its own values.
TEST_F(CatalogPageEventsTest, EverySessionStartsWithTheUserSettings) {
  const std::string iniFile = m_programFolder.PathOf("user.ini");
  {
    CIniFile ini(iniFile, "MotorSearch");
    ASSERT_TRUE(ini.WriteString("MaxSearchResultCount", "40"));
    ini.SetSection("MotionProfile");
    ASSERT_TRUE(ini.WriteString("FeedTableRowcount", "12"));
    // No disclaimer: the start page then ends the first start.
    ini.SetSection("System");
    ASSERT_TRUE(ini.WriteString("ShowDisclaimerDialogOnStart", "false"));
  }
  const CLunexString later = "SN7";
  CQNSStore::RemoveIfPresent(later);
  const auto post = [this](const CLunexString& session, const char* event, const char* dialog) {
    ASSERT_TRUE(Catalog().OnEvent(session, event, dialog));
  };
  // The first session accepts its settings page before it has a project.
  post("SN0", "INIT", "IDD_MAIN");
  post("SN0", "INIT", "IDD_START");
  ASSERT_FALSE(Catalog().IsFirstStart());
  post("SN0", "INIT", "IDD_OTHER_SETTINGS");
  post("SN0", "IDC_UEBERNEHMEN_BUTTON", "IDD_OTHER_SETTINGS");
  EXPECT_EQ(StoreText("SN0.DLGDATA.DLGVARS.ERROR_MESSAGE"), "");
  EXPECT_EQ(StoreText("SN0.PROJECT.SETTINGS.MAX_SEARCHRESULT_COUNT"), "40");

  const struct {
    const char* key;
    const char* text;
  } settings[] = {{"MAX_SEARCHRESULT_COUNT", "40"},
                  {"ROLL_FEED_TABLE_ROWCOUNT", "12"},
                  {"CAM_POINTS", "16"},
                  {"SECURITY_CHECKS.CHECK_DELETE_DRIVE", "true"}};
  post(later, "INIT", "IDD_MAIN");
  post(later, "INIT", "IDD_PROJECTLIST");
  post(later, "INIT", "IDD_OTHER_SETTINGS");
  for (const auto& row : settings) {
    SCOPED_TRACE(row.key);
    EXPECT_EQ(StoreText(later + ".PROJECT.SETTINGS." + row.key), row.text);
    EXPECT_EQ(StoreText(later + ".DLGDATA.DLGVARS.OTHER_SETTINGS." + row.key), row.text);
  }
  SetStoreText(later + ".DLGDATA.DLGVARS.OTHER_SETTINGS.MAX_SEARCHRESULT_COUNT", "60");
  post(later, "IDC_UEBERNEHMEN_BUTTON", "IDD_OTHER_SETTINGS");
  EXPECT_EQ(StoreText(later + ".DLGDATA.DLGVARS.ERROR_MESSAGE"), "");
  EXPECT_EQ(StoreText(later + ".PROJECT.SETTINGS.MAX_SEARCHRESULT_COUNT"), "60");
  EXPECT_EQ(CIniFile(iniFile, "MotorSearch").GetString("MaxSearchResultCount", ""), "60");
  EXPECT_EQ(StoreText("SN0.PROJECT.SETTINGS.MAX_SEARCHRESULT_COUNT"), "40");
  post(later, "IDC_NEU_BUTTON", "IDD_PROJECTLIST");
  EXPECT_EQ(StoreText(later + ".PROJECT.SETTINGS.ROLL_FEED_TABLE_ROWCOUNT"), "12");
  CQNSStore::RemoveIfPresent(later);
}

// The address fields a later session's address page posts reach its store as typed (a blank
// travels as "+", a "+" as "%2B"), Apply writes them to the user INI file, and the session's next
// new project takes them back from there; the first session's address stays its own.
TEST_F(CatalogPageEventsTest, PostedAddressesReachTheStoreAndTheNextProject) {
  const struct {
    const char* name;
    const char* posted;
    const char* stored;
    const char* iniSection;
    const char* iniKey;
  } fields[] = {
      {"*.USER.ADDRESS.NAME", "Ada+Lind", "Ada Lind", "UserAdress", "Name"},
      {"*.USER.ADDRESS.COMPANY", "Acme+%26+Co", "Acme & Co", "UserAdress", "Company"},
      {"*.USER.ADDRESS.ZIP", "4051", "4051", "UserAdress", "ZipCode"},
      {"*.USER.ADDRESS.TEL", "%2B41+61", "+41 61", "UserAdress", "Phone"},
      {"*.SALES.ADDRESS.NAME", "Bo", "Bo", "SalesAdress", "Name"},
      {"*.SALES.ADDRESS.EMAIL", "bo%40example.org", "bo@example.org", "SalesAdress", "EMail"},
  };
  const CLunexString later = "SN7";
  CQNSStore::RemoveIfPresent(later);
  ASSERT_TRUE(Catalog().OnEvent("SN0", "INIT", "IDD_MAIN"));
  ASSERT_TRUE(Catalog().OnEvent(later, "INIT", "IDD_MAIN"));
  ASSERT_TRUE(Catalog().OnEvent(later, "INIT", "IDD_ADRESSES"));
  CLunexString body = "sessionid=s1&stateid=2&QNSUBMITEVENT=IDC_UEBERNEHMEN_BUTTON";
  for (const auto& field : fields) body += CLunexString("&") + field.name + "=" + field.posted;
  CFormValueMap posted;
  // As the server reads a browser's URL-encoded form.
  ASSERT_TRUE(ParseFormData(body, posted, /*plusIsBlank=*/true));
  { const QNStorageSubmit submit(posted, later, CQNSubmitServices{}); }
  const auto storeKey = [&later](const char* name) { return later + CLunexString(name).Mid(1); };
  for (const auto& field : fields) {
    SCOPED_TRACE(field.name);
    EXPECT_EQ(StoreText(storeKey(field.name)), field.stored);
  }
  ASSERT_TRUE(Catalog().OnEvent(later, "IDC_UEBERNEHMEN_BUTTON", "IDD_ADRESSES"));
  ASSERT_TRUE(Catalog().OnEvent(later, "IDC_NEU_BUTTON", "IDD_PROJECTLIST"));
  for (const auto& field : fields) {
    SCOPED_TRACE(field.name);
    EXPECT_EQ(CIniFile(m_programFolder.PathOf("user.ini"), field.iniSection).GetString(field.iniKey, ""),
              field.stored);
    EXPECT_EQ(StoreText(storeKey(field.name)), field.stored);
  }
  EXPECT_EQ(StoreText("SN0.USER.ADDRESS.NAME"), "");
  CQNSStore::RemoveIfPresent(later);
}

// The active-project line shows a name of up to 35 characters whole, a longer one cut to 32.
TEST_F(CatalogPageEventsTest, ActiveProjectLineCutsLongNames) {
  const std::string name35(35, 'n');
  const std::string name36 = std::string(32, 'l') + "long";
  const struct {
    std::string name;
    std::string line;
  } cases[] = {{name35, "ActiveProject " + name35},
               {name36, "ActiveProject " + std::string(32, 'l') + "..."}};
  SetFileDialogHandler(&ChooseTestFile);
  ASSERT_TRUE(Post("INIT", "IDD_PROJECTLIST"));
  EXPECT_EQ(StoreText("SN0.DLGDATA.DLGVARS.PROJECT_NAME"), "ActiveProject unnamed");
  for (const auto& row : cases) {
    SCOPED_TRACE(row.name);
    g_chosenFile = m_programFolder.PathOf(row.name + ".zav");
    ASSERT_TRUE(Post("IDC_SPEICHERN_UNTER_BUTTON", "IDD_PROJECTLIST"));
    EXPECT_EQ(StoreText("SN0.DLGDATA.DLGVARS.PROJECT_NAME"), row.line);
  }
  SetFileDialogHandler(FileDialogHandler{nullptr});
}

// Three dimensions fill two rows of the default-units grid, the second with an empty column.
TEST_F(CatalogPageEventsTest, DefaultUnitsGridOfThreeDimensions) {
  Exec("SYSTEM_DB", "INSERT INTO QNTR_DIMENSION_TRANSLATIONS VALUES ('TIME', 'Time', 'Zeit');");
  SetStoreText("SN0.QNCURRENTLANGUAGE", "EN");
  ASSERT_TRUE(Post("INIT", "IDD_DEFAULT_MASSEINHEITEN"));
  const std::string page = "SN0.DLGDATA.DLGVARS.IDD_DEFAULT_MASSEINHEITEN.";
  EXPECT_EQ(StoreText(page + "DIMENSION_COUNT"), "3");
  EXPECT_EQ(CQNSStore::GetCount(page + "MASSEINHEITEN_DATA"), 2);
  for (const char* key : {"DIMENSION2", "UNIT2", "UNIT2_COMBOBOX_ITEMS"}) {
    SCOPED_TRACE(key);
    EXPECT_TRUE(CQNSStore::Exists(page + "MASSEINHEITEN_DATA[1]." + key));
    EXPECT_EQ(StoreText(page + "MASSEINHEITEN_DATA[1]." + key), "");
  }
  EXPECT_FALSE(StoreText(page + "MASSEINHEITEN_DATA[1].DIMENSION1").empty());
  EXPECT_NE(StoreText(page + "MASSEINHEITEN_DATA[0].UNIT1_COMBOBOX_ITEMS").find('='), std::string::npos);
  EXPECT_TRUE(CQNSStore::Exists(page + "MASSEINHEITEN_DATA[1].userdata"));
  // A preset fills the grid anew, its first row too.
  const std::string first = StoreText(page + "MASSEINHEITEN_DATA[0].DIMENSION1");
  ASSERT_TRUE(Post("IDC_DEFAULT_BRITISCH_BUTTON", "IDD_DEFAULT_MASSEINHEITEN"));
  EXPECT_EQ(CQNSStore::GetCount(page + "MASSEINHEITEN_DATA"), 2);
  EXPECT_EQ(StoreText(page + "MASSEINHEITEN_DATA[0].DIMENSION1"), first);
  EXPECT_FALSE(StoreText(page + "MASSEINHEITEN_DATA[0].UNIT1").empty());
}

// The start page leads into the project list: a choice of selection type starts a new axis
// without starting a new project; the exit button of any page only closes.
TEST_F(CatalogPageEventsTest, StartPageChoicesStartAnAxis) {
  ASSERT_TRUE(Post("INIT", "IDD_START"));
  EXPECT_FALSE(Catalog().IsFirstStart());
  EXPECT_EQ(StoreText("SN0.DLGDATA.DLGVARS.CURRENT_STAGE"), "START");
  ASSERT_TRUE(Post("IDC_ANTRIEBSBERECHNUNG", "IDD_MAIN"));
  EXPECT_EQ(StoreText("SN0.DLGDATA.DLGVARS.SELECTION_TYPE"), "FULL_AXIS");
  EXPECT_FALSE(Catalog().IsNewProject("SN0"));
  EXPECT_EQ(StoreText("SN0.DLGDATA.DLGVARS.PROJECT_MODIFIED_FLAG"), "MODIFIED");
  EXPECT_EQ(StoreText("SN0.DLGDATA.DLGVARS.AXIS_NAME"), "ActiveAxis unnamed");
  AOstryHaldorDriveHandler* handler = Catalog().GetCurrentDriveHandler("SN0", false);
  ASSERT_NE(handler, nullptr);
  EXPECT_NE(handler->GetEditedAxis(), nullptr);
  // The project list's first INIT now keeps the axis being defined.
  ASSERT_TRUE(Post("INIT", "IDD_PROJECTLIST"));
  EXPECT_EQ(Catalog().GetCurrentDriveHandler("SN0", false), handler);
}

// The start page's project commands act as on the project list: a new project there drops the
// axis being defined, and the project list's next INIT keeps the new project.
TEST_F(CatalogPageEventsTest, StartPageProjectCommandsActOnTheProject) {
  ASSERT_TRUE(Post("INIT", "IDD_MAIN"));
  ASSERT_TRUE(Post("IDC_ANTRIEBSBERECHNUNG", "IDD_MAIN"));
  AOstryHaldorDriveHandler* defining = Catalog().GetCurrentDriveHandler("SN0", false);
  ASSERT_NE(defining, nullptr);
  ASSERT_NE(defining->GetEditedAxis(), nullptr);
  ASSERT_TRUE(Post("IDC_NEU_BUTTON", "IDD_MAIN"));
  AOstryHaldorDriveHandler* fresh = Catalog().GetCurrentDriveHandler("SN0", false);
  ASSERT_NE(fresh, nullptr);
  EXPECT_EQ(fresh->GetEditedAxis(), nullptr);
  EXPECT_EQ(StoreText("SN0.DLGDATA.DLGVARS.PROJECT_NAME"), "ActiveProject unnamed");
  ASSERT_TRUE(Post("INIT", "IDD_PROJECTLIST"));
  EXPECT_EQ(Catalog().GetCurrentDriveHandler("SN0", false), fresh);
}

}  // namespace
