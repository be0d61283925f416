// PageUtilitiesTest.cpp - session keys, messages, settings, temporary files, the file dialog and
// item lists of the page utilities.
#include "mechanics/framework/PageUtilities.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>

#include "catalogue/objects/CQNContainer.h"
#include "catalogue/objects/CQNTechvalue.h"
#include "catalogue/store/CQNSStore.h"
#include "foundation/app/CRuntimeContext.h"
#include "foundation/text/CLunexStringList.h"
#include "host/app/CQuindleUIApp.h"
#include "host/catalog/CQNCatalogSystem.h"
#include "host/tests/HostTestSupport.h"
#include "mechanics/tests/MechanicsTestSupport.h"
#include "platform/tests/support/ScopedEnvironment.h"

namespace {

// The log in a file of the test's own, the translator of the tests, and no running application:
// the session is "SN0".
class PageUtilitiesTest : public testing::Test {
protected:
  // The runtime context is shared by the whole process, so the translator installed here is taken
  // out again in TearDown and cannot reach a later test.
  void SetUp() override { CRuntimeContext::Instance().SetTranslator(&MechanicsTestTranslate); }
  void TearDown() override { CRuntimeContext::Instance().SetTranslator(nullptr); }

  // The result of GetString is dropped, so a caller sees only the text and not whether the key
  // could be read. Where presence matters, the tests ask CQNSStore::Exists.
  static CLunexString Text(const CLunexString& key) {
    CLunexString text;
    (void)CQNSStore::GetString(key, text);
    return text;
  }
  // ASSERT_TRUE returns only from the function it stands in, which must therefore be void. A
  // failed write marks the test as failed, but the calling test runs on.
  static void Set(const CLunexString& key, const CLunexString& text) {
    ASSERT_TRUE(CQNSStore::SetString(key, text));
  }

  CHostTestScope m_scope;
};

// A running application in batch mode, its catalogue system serving session 3.
class PageUtilitiesRunningAppTest : public PageUtilitiesTest {
protected:
  void SetUp() override {
    // Written before the application object exists and in the same folder as the program path
    // given to it, so that the batch-mode setting is there when InitInstance runs.
    m_folder.Write("init.ob", "#mode(ecma)\nsetstring(\"BATCHMODE\", \"CATALOG\", \"true\");\n");
    m_app = std::make_unique<CQuindleUIApp>(CLunexString(m_folder.PathOf("mekasto")));
    ASSERT_TRUE(m_app->InitInstance()) << m_scope.LogText();
    ASSERT_NE(m_app->GetCatalogSystem(), nullptr);
    // A number other than 0, so that a key below "SN3" can only come from the catalogue system and
    // not from the "SN0" seen without an application.
    m_app->GetCatalogSystem()->SetCurrentSessionNumber(3);
    // Runs last, so the translator of the tests is in place whatever the start of the application
    // did with the runtime context.
    PageUtilitiesTest::SetUp();
  }
  // Undoes SetUp in reverse order. GoogleTest calls it even after a failed ASSERT in SetUp; m_app
  // can be used then too, because it is filled before the first of those checks.
  void TearDown() override {
    PageUtilitiesTest::TearDown();
    (void)m_app->ExitInstance();
    m_app.reset();
  }

  // Must be declared before the two environment members, whose initialisers take its path.
  // Destruction runs the other way, so the folder outlives them.
  CHostProgramFolder m_folder;
  CScopedEnvironment m_runtimeDir{"XDG_RUNTIME_DIR", m_folder.Path().c_str()};
  CScopedEnvironment m_configHome{"XDG_CONFIG_HOME", m_folder.Path().c_str()};
  std::unique_ptr<CQuindleUIApp> m_app;
};

TEST_F(PageUtilitiesRunningAppTest, TheServedSessionNamesTheKeys) {
  EXPECT_EQ(GetSessionPath(), "SN3");
  SetErrorMessage("wrong");
  EXPECT_EQ(Text("SN3.DLGDATA.DLGVARS.ERROR_MESSAGE"), "wrong");
  // The submit event lies directly below the session, while the message and the drive answer lie
  // below DLGDATA.DLGVARS.
  SetSubmitEventDoNothing();
  EXPECT_EQ(Text("SN3.QNSUBMITEVENT"), "DO_NOTHING");
  SetAcceptCurrentDrive(false);
  EXPECT_EQ(Text("SN3.DLGDATA.DLGVARS.ACCEPT_CURRENT_DRIVE"), "REJECT");
}

// A missing key and an empty one are different cases: the first gives true, the second false. The
// word itself counts in capitals as well as in small letters.
TEST_F(PageUtilitiesRunningAppTest, TheCDModeSettingIsTrueUnlessItSaysOtherwise) {
  const struct {
    const char* setting;  // null: absent
    bool cdMode;
  } cases[] = {{nullptr, true}, {"TRUE", true}, {"true", true}, {"false", false}, {"", false}};
  // The key is removed at the start of each pass, since a value left in the store would hide the
  // absent case; a null setting then skips the write.
  for (const auto& row : cases) {
    SCOPED_TRACE(row.setting != nullptr ? row.setting : "(absent)");
    (void)CQNSStore::Remove("CATALOG.INTERNETSERVERINCDMODE");
    if (row.setting != nullptr) Set("CATALOG.INTERNETSERVERINCDMODE", row.setting);
    EXPECT_EQ(IsInternetServerInCDMode(), row.cdMode);
  }
}

TEST_F(PageUtilitiesRunningAppTest, TemporaryFilesAreMadeInTheHtmlTemporaryFolder) {
  CTempFolder html("mechanics-html");
  // The folder comes from this setting, so it has to be stored before the first name is made.
  Set("CATALOG.HTMLTEMP", html.Path());
  const CLunexString made = MakeTempFileName("png");
  const std::filesystem::path name(made.c_str());
  EXPECT_EQ(name.parent_path(), std::filesystem::path(html.Path()));
  EXPECT_EQ(name.extension(), ".png");
  // The same ending asked for twice must give two names, or one picture would overwrite the other.
  EXPECT_NE(MakeTempFileName("png"), made);
  const std::filesystem::path picture(MakeTempPngFileName().c_str());
  EXPECT_EQ(picture.parent_path(), name.parent_path());
  EXPECT_EQ(picture.extension(), ".png");
  EXPECT_NE(picture, name);
  EXPECT_EQ(MakeTempUrl(made), "/tmp/" + name.filename().string());
}

// With no application there is no registry of temporary files: the answer is an empty name and a
// line in the log, so callers have to expect "".
TEST_F(PageUtilitiesTest, WithoutARunningApplicationTheCatalogueSessionServes) {
  EXPECT_EQ(GetSessionPath(), "SN0");
  EXPECT_EQ(MakeTempFileName("png"), "");
  EXPECT_NE(m_scope.LogText().find("MakeTempFileName() no temporary-file registry"), std::string::npos);
}

TEST_F(PageUtilitiesTest, TextHelpers) {
  // Red sits in the lowest byte: 255 | 16 << 16 is 0x1000FF and is written red, green, blue as
  // "FF0010". Single-digit bytes keep their leading zero, as 0x0A0B0C shows.
  EXPECT_EQ(FormatColorHex(255u | (0u << 8) | (16u << 16)), "FF0010");
  EXPECT_EQ(FormatColorHex(0x0A0B0Cu), "0C0B0A");
  // Both kinds of slash end the folder part, a blank in the name is not escaped, and an empty path
  // gives an empty address instead of a bare "/tmp/".
  const struct {
    const char* path;
    const char* url;
  } urls[] = {{"x.png", "/tmp/x.png"},
              {"C:\\temp\\a b.png", "/tmp/a b.png"},
              {"/var/t/c.png", "/tmp/c.png"},
              {"", ""}};
  for (const auto& row : urls) EXPECT_EQ(MakeTempUrl(row.path), row.url) << row.path;
  // The literal is split because the "e" would otherwise be read as a further digit of the \x
  // escape. With true the two UTF-8 bytes stay as they are.
  EXPECT_EQ(Utf8ToAnsi("Ma\xC3\x9F"
                       "e",
                       true),
            "Ma\xC3\x9F"
            "e");
  // C3 opens a two-byte character, but "(" is no continuation byte. The whole result becomes
  // empty, not just the broken character.
  EXPECT_EQ(Utf8ToAnsi("Ma\xC3(", true), "");
  // With false the pair C3 9F shrinks to the single byte DF.
  EXPECT_EQ(Utf8ToAnsi("Ma\xC3\x9F"
                       "e",
                       false),
            "Ma\xDF"
            "e");
  EXPECT_EQ(Utf8ToAnsi("", true), "");
  EXPECT_EQ(GetAppText("unnamed"), "Unbenannt");
  EXPECT_EQ(Translate("no such key"), "no such key");
}

TEST_F(PageUtilitiesTest, SettingsAndTheirDefaults) {
  EXPECT_EQ(GetAxisFileEnding(), "mka");
  EXPECT_EQ(GetProjectFileEnding(), "mkp");
  // An empty text counts like a missing key, so clearing the setting brings back the default
  // ending.
  Set("SN0.CATALOG.AXIS_FILE_ENDING", "");
  EXPECT_EQ(GetAxisFileEnding(), "mka");
  Set("SN0.CATALOG.AXIS_FILE_ENDING", "axs");
  Set("SN0.CATALOG.PROJECT_FILE_ENDING", "prj");
  EXPECT_EQ(GetAxisFileEnding(), "axs");
  EXPECT_EQ(GetProjectFileEnding(), "prj");
  EXPECT_FALSE(IsSalesVersion());
  Set("CATALOG.SYSTEMTYPE.ID", "SalesVersion");
  EXPECT_TRUE(IsSalesVersion());
}

TEST_F(PageUtilitiesTest, TheProjectModifiedFlagIsExactlyModified) {
  EXPECT_FALSE(IsProjectModified());
  Set("SN0.DLGDATA.DLGVARS.PROJECT_MODIFIED_FLAG", "modified");
  // The comparison heeds case: "modified" in small letters does not count, only the "MODIFIED"
  // that MarkProjectModified writes.
  EXPECT_FALSE(IsProjectModified());
  // The present text is first saved as the old flag and then replaced, so Restore brings back
  // exactly what stood there, here the small-letter "modified".
  MarkProjectModified();
  EXPECT_TRUE(IsProjectModified());
  EXPECT_EQ(Text("SN0.DLGDATA.DLGVARS.OLD_PROJECT_MODIFIED_FLAG"), "modified");
  RestoreProjectModifiedFlag();
  EXPECT_EQ(Text("SN0.DLGDATA.DLGVARS.PROJECT_MODIFIED_FLAG"), "modified");
  SetProjectModified(true);
  EXPECT_TRUE(IsProjectModified());
  SetProjectModified(false);
  EXPECT_EQ(Text("SN0.DLGDATA.DLGVARS.PROJECT_MODIFIED_FLAG"), "");
}

// The forms with a session write below the named session and leave the served one ("SN0") alone.
TEST_F(PageUtilitiesTest, TheSessionFormsWorkBelowTheNamedSession) {
  Set("SN7.DLGDATA.DLGVARS.PROJECT_MODIFIED_FLAG", "before");
  MarkProjectModified("SN7");
  EXPECT_EQ(Text("SN7.DLGDATA.DLGVARS.PROJECT_MODIFIED_FLAG"), "MODIFIED");
  EXPECT_EQ(Text("SN7.DLGDATA.DLGVARS.OLD_PROJECT_MODIFIED_FLAG"), "before");
  RestoreProjectModifiedFlag("SN7");
  EXPECT_EQ(Text("SN7.DLGDATA.DLGVARS.PROJECT_MODIFIED_FLAG"), "before");
  SetProjectModified("SN7", true);
  EXPECT_EQ(Text("SN7.DLGDATA.DLGVARS.PROJECT_MODIFIED_FLAG"), "MODIFIED");
  SetSubmitEventDoNothing("SN7");
  EXPECT_EQ(Text("SN7.QNSUBMITEVENT"), "DO_NOTHING");
  SetCurrentStage("SN7", "SELECTION_FINISHED");
  EXPECT_EQ(Text("SN7.DLGDATA.DLGVARS.CURRENT_STAGE"), "SELECTION_FINISHED");
  SetErrorMessage("SN7", "wrong");
  EXPECT_EQ(Text("SN7.DLGDATA.DLGVARS.ERROR_MESSAGE"), "wrong");
  SetProjectModified("SN7", false);
  EXPECT_EQ(Text("SN7.DLGDATA.DLGVARS.PROJECT_MODIFIED_FLAG"), "");
  // Holds only while nothing in this test writes below "SN0"; a single stray write by one of the
  // calls above would create the node.
  EXPECT_FALSE(CQNSStore::Exists("SN0"));
}

TEST_F(PageUtilitiesTest, PageErrorMessagesHideValuesOrTheMessage) {
  // Pages 0 to 3 have a dialog node of their own, while 7 and -1 fall back to the common
  // variables. The two hide flags are opposites: an empty text hides the message, any other hides
  // the values.
  const struct {
    int page;
    const char* text;
    const char* base;
    const char* hideMessage;
    const char* hideValues;
  } cases[] = {
      {7, "", "SN0.DLGDATA.DLGVARS", "true", "false"},
      {-1, "x", "SN0.DLGDATA.DLGVARS", "false", "true"},
      {0, "x", "SN0.DLGDATA.DLGVARS.IDD_MOTION_PROFILE", "false", "true"},
      {1, "", "SN0.DLGDATA.DLGVARS.IDD_MOTION_PROFILE_ROTATIVE", "true", "false"},
      {2, "x", "SN0.DLGDATA.DLGVARS.IDD_RELATIVE_ONTIME", "false", "true"},
      {3, "x", "SN0.DLGDATA.DLGVARS.IDD_MOTION_PROFILE_VSP", "false", "true"},
  };
  for (const auto& row : cases) {
    SCOPED_TRACE(row.page);
    (void)CQNSStore::Remove("SN0");
    // The old text shows that an empty message really overwrites the earlier one.
    Set(CLunexString(row.base) + ".ERROR_MESSAGE", "old");
    SetPageErrorMessage(row.page, row.text);
    EXPECT_EQ(Text(CLunexString(row.base) + ".ERROR_MESSAGE"), row.text);
    EXPECT_EQ(Text(CLunexString(row.base) + ".HIDE_ERRORMESSAGE"), row.hideMessage);
    EXPECT_EQ(Text(CLunexString(row.base) + ".HIDE_VALUES"), row.hideValues);
  }
}

TEST_F(PageUtilitiesTest, AFormatMessageIsCheckedBeforeUse) {
  SetErrorMessageFormat(5, GetAppText("MSG_Count"));
  EXPECT_EQ(Text("SN0.DLGDATA.DLGVARS.ERROR_MESSAGE"), "5 axes");
  // Checked before the refused messages below, because the log keeps growing through the test.
  EXPECT_EQ(m_scope.LogText(), "");
  SetErrorMessageFormat(5, GetAppText("MSG_Percent"));
  EXPECT_EQ(Text("SN0.DLGDATA.DLGVARS.ERROR_MESSAGE"), "%s done 5");
  // Two integers are refused like a "%s", since only one argument is supplied. The message is then
  // kept literally and the number appended: "%d of %d 6".
  SetErrorMessageFormat(6, "%d of %d");
  EXPECT_EQ(Text("SN0.DLGDATA.DLGVARS.ERROR_MESSAGE"), "%d of %d 6");
  const std::string log = m_scope.LogText();
  EXPECT_NE(log.find("SetErrorMessageFormat() the message is no format of one integer: %s done\n"),
            std::string::npos)
      << log;
}

TEST_F(PageUtilitiesTest, ItemListsAreRebuiltWithTranslatedTexts) {
  // Entries 0 and 2 leave a gap at 1, so a removal that stopped at the first missing index would
  // leave the last one behind.
  Set("SN0.PAGE.UNIT_ITEMS[0].id", "old");
  Set("SN0.PAGE.UNIT_ITEMS[2].id", "older");
  Set("SN0.PAGE.UNIT", "kept");
  // An empty list removes the old items but leaves the selection alone.
  FillItemList("SN0.PAGE", CLunexStringList(), "UNIT", "");
  EXPECT_FALSE(CQNSStore::Exists("SN0.PAGE.UNIT_ITEMS"));
  EXPECT_EQ(Text("SN0.PAGE.UNIT"), "kept");

  CLunexStringList items;
  (void)items.Add("AXIS");
  (void)items.Add("other");
  FillItemList("SN0.PAGE", items, "UNIT", "");
  EXPECT_EQ(Text("SN0.PAGE.UNIT_ITEMS[0].id"), "AXIS");
  EXPECT_EQ(Text("SN0.PAGE.UNIT_ITEMS[0].text"), "Axis");
  EXPECT_EQ(Text("SN0.PAGE.UNIT_ITEMS[1].text"), "other");
  EXPECT_EQ(Text("SN0.PAGE.UNIT"), "AXIS") << "an empty selection takes the first item";
  FillItemList("SN0.PAGE", items, "UNIT", "other");
  EXPECT_EQ(Text("SN0.PAGE.UNIT"), "other");
  // Still two after the second fill: the list is replaced, not appended to.
  EXPECT_EQ(CQNSStore::GetCount("SN0.PAGE.UNIT_ITEMS"), 2);
}

TEST_F(PageUtilitiesTest, StoreObjectsAreCopiesAndOnlyContainersCopyBack) {
  EXPECT_FALSE(SetStoreObject("SN0.OBJ", nullptr));
  CQNContainer container;
  ASSERT_TRUE(container.SetValue("NAME", CVariant("first"), nullptr));
  // A child below the key must vanish when the object is stored there.
  Set("SN0.OBJ.CHILD", "gone");
  ASSERT_TRUE(SetStoreObject("SN0.OBJ", &container));
  EXPECT_FALSE(CQNSStore::Exists("SN0.OBJ.CHILD"));
  // Changed after storing; "first" read back below proves that the store holds a copy.
  ASSERT_TRUE(container.SetValue("NAME", CVariant("second"), nullptr));
  CQNContainer target;
  ASSERT_TRUE(target.SetValue("OTHER", CVariant(1), nullptr));
  ASSERT_TRUE(CopyStoreContainer("SN0.OBJ", &target));
  EXPECT_EQ(target.GetValueCopy("NAME", nullptr).ToString(-1), "first");
  // The target's earlier content is dropped, not merged.
  EXPECT_FALSE(target.HasValue("OTHER"));
  EXPECT_FALSE(CopyStoreContainer("SN0.OBJ", nullptr));

  // Unlike SetStoreObject, SetObject keeps this very pointer, as the address comparison shows, and
  // the test does not delete it.
  auto* techvalue = new CQNTechvalue("3", 1.5);
  ASSERT_TRUE(CQNSStore::SetObject("SN0.TV", techvalue, false));
  EXPECT_EQ(GetStoreTechvalue("SN0.TV"), techvalue);
  EXPECT_EQ(GetStoreTechvalue("SN0.OBJ"), nullptr);
  EXPECT_EQ(GetStoreTechvalue("SN0.NONE"), nullptr);
  CQNContainer unchanged;
  ASSERT_TRUE(unchanged.SetValue("MINE", CVariant(2), nullptr));
  // A wrong type and a missing key both fail without touching the target.
  EXPECT_FALSE(CopyStoreContainer("SN0.TV", &unchanged));
  EXPECT_FALSE(CopyStoreContainer("SN0.NONE", &unchanged));
  EXPECT_TRUE(unchanged.HasValue("MINE"));
}

TEST_F(PageUtilitiesTest, TheHeadlessFileDialogCancels) {
  const std::filesystem::path before = std::filesystem::current_path();
  // Preset so that the check below shows the cancelled dialog clearing the caller's path.
  CLunexString path = "left over";
  EXPECT_EQ(ShowFileDialog("Axes|*.mka||", path, true, "mka", "axis.mka", "Open", 6150), kFileDialogCancel);
  EXPECT_EQ(path, "");
  EXPECT_EQ(std::filesystem::current_path(), before);
}

TEST_F(PageUtilitiesTest, AnOpenerThatDoesNotStartIsLogged) {
  // With no program to be found on the path, the opener cannot start.
  CScopedEnvironment noPath("PATH", "/nonexistent");
  // The path arrives with the single byte E4, but the log holds the character as UTF-8, C3 A4.
  OpenWithShell("/tmp/report \xE4.pdf");
  EXPECT_NE(m_scope.LogText().find("OpenWithShell() cannot open /tmp/report \xC3\xA4.pdf\n"),
            std::string::npos)
      << m_scope.LogText();
}

}  // namespace
