// CMekastoPresetsTest.cpp - the settings' defaults and their round trip through the user INI file.
#include "shell/data/CMekastoPresets.h"

#include <fcntl.h>
#include <sys/stat.h>

#include <algorithm>
#include <fstream>
#include <sstream>
#include <string>

#include "catalogue/store/CQNSStore.h"
#include "foundation/files/CIniFile.h"
#include "platform/files/FileSystem.h"
#include "shell/tests/ShellTestSupport.h"

namespace {

// Checks the settings through three views of the same data: the getters and setters, the texts in
// CQNSStore below "SN0.PROJECT.SETTINGS", and a user INI file in a temporary folder. A test seeds
// one view, calls a setter, LoadFromIni or SaveToIni, and compares the others. Reading a missing
// key gives one default from an empty store and can give another after a load, so both cases are
// covered. The store is reached through static calls and outlives the fixture, which is why the
// session keys are removed before and after each test.
class CMekastoPresetsTest : public testing::Test {
protected:
  void SetUp() override { RemoveSessionKeys(); }
  void TearDown() override { RemoveSessionKeys(); }
  // A test that works below a session other than these four has to add it here, or its keys stay
  // in the store for the tests that follow.
  static void RemoveSessionKeys() {
    for (const char* session : {"SN0", "SN1", "SN2", "SN3"}) CQNSStore::RemoveIfPresent(session);
  }
  // An absent key and a stored empty text give the same result here, so a comparison with "" does
  // not tell them apart.
  static CLunexString StoreText(const CLunexString& path) {
    CLunexString text;
    // Absent: the empty text.
    (void)CQNSStore::GetString(path, text);
    return text;
  }
  // ASSERT_TRUE leaves only this helper when it fails: the test is marked as failed but goes on
  // after the call.
  static void Store(const CLunexString& path, const CLunexString& text) {
    ASSERT_TRUE(CQNSStore::SetString(path, text));
  }
  // The temporary stream is closed at the end of its statement, so the content is on file before
  // the path is returned. A second call with the same name replaces the whole file.
  std::string WriteIni(const char* name, const char* content) {
    const std::string path = m_folder.PathOf(name);
    std::ofstream(path) << content;
    return path;
  }
  std::string ReadFile(const std::string& path) {
    std::ifstream file(path);
    std::stringstream text;
    text << file.rdbuf();
    return text.str();
  }

  CTempFolder m_folder{"presets"};
  CMekastoPresets m_presets;
};

TEST_F(CMekastoPresetsTest, EmptyStoreDefaults) {
  // The getters run while this array is initialised, on the store that SetUp emptied; the loop
  // below only compares the values taken here.
  const struct {
    const char* name;
    bool value;
    bool expected;
  } flags[] = {
      {"GetSaveSearchReport", m_presets.GetSaveSearchReport(), false},
      {"GetSaveSearchResults", m_presets.GetSaveSearchResults(), true},
      {"GetUpdateOnStart", m_presets.GetUpdateOnStart(), true},
      {"GetCheckCancelEvent", m_presets.GetCheckCancelEvent(), true},
      {"GetCheckDeletePhase", m_presets.GetCheckDeletePhase(), true},
      {"GetCheckDeleteElement", m_presets.GetCheckDeleteElement(), true},
      {"GetCheckDeleteDrive", m_presets.GetCheckDeleteDrive(), true},
      {"GetShowDisclaimerOnStart", m_presets.GetShowDisclaimerOnStart(), false},
      {"GetUsePreferredTypes", m_presets.GetUsePreferredTypes(), false},
      {"IsMetric", m_presets.IsMetric(), true},
      {"GetUseUserAddressAsDefault", m_presets.GetUseUserAddressAsDefault(), true},
      {"GetOpenAfterSaving", m_presets.GetOpenAfterSaving(true, AOstryHaldorPresets::kLinear), false},
  };
  for (const auto& flag : flags) {
    SCOPED_TRACE(flag.name);
    EXPECT_EQ(flag.value, flag.expected);
  }
  EXPECT_EQ(m_presets.GetMaxSearchResultCount(), 50);
  EXPECT_EQ(m_presets.GetRollFeedTableRowCount(), 10);
  EXPECT_EQ(m_presets.GetCamPoints(), 16);
  EXPECT_EQ(m_presets.GetLanguage(), "DE");
  EXPECT_EQ(m_presets.GetSearchReportFileName(), "");
}

TEST_F(CMekastoPresetsTest, UpperCaseTrueFollowsEachRule) {
  for (const char* key : {"SAVESEARCHREPORT", "SAVESEARCHRESULTS", "SHOWDISCLAIMERONSTART",
                          "USE_PREFERRED_TYPES", "SECURITY_CHECKS.CHECK_DELETE_DRIVE"}) {
    Store(CLunexString("SN0.PROJECT.SETTINGS.") + key, "TRUE");
  }
  // Of these three getters only this one proves that capitals are accepted, because its
  // empty-store default is false; the other two are true without any key as well.
  EXPECT_TRUE(m_presets.GetSaveSearchReport());
  EXPECT_TRUE(m_presets.GetSaveSearchResults());
  EXPECT_TRUE(m_presets.GetCheckDeleteDrive());
  // The same text "TRUE" leaves these two at false, so the flags do not share one rule for reading
  // their text.
  EXPECT_FALSE(m_presets.GetShowDisclaimerOnStart());
  EXPECT_FALSE(m_presets.GetUsePreferredTypes());
  Store("SN0.PROJECT.SETTINGS.SAVESEARCHREPORT", "false");
  EXPECT_FALSE(m_presets.GetSaveSearchReport());
  // The lower-case "us" does not switch the system, so the metric default stays; only the setter's
  // own text below does.
  Store("SN0.QNCURRENTMEASUREMENTSYSTEM", "us");
  EXPECT_TRUE(m_presets.IsMetric());
  m_presets.SetMetric(false);
  EXPECT_FALSE(m_presets.IsMetric());
}

TEST_F(CMekastoPresetsTest, CountsIgnoreValuesBelowOne) {
  m_presets.SetMaxSearchResultCount(7);
  // The setters drop 0 and -3 instead of clamping them: the earlier 7 stays in the store, and the
  // cam points, never set before, keep their default 16.
  m_presets.SetMaxSearchResultCount(0);
  m_presets.SetCamPoints(-3);
  EXPECT_EQ(m_presets.GetMaxSearchResultCount(), 7);
  EXPECT_EQ(StoreText("SN0.PROJECT.SETTINGS.MAX_SEARCHRESULT_COUNT"), "7");
  EXPECT_EQ(m_presets.GetCamPoints(), 16);
  // The lower bound is kept by the setters, not by this getter: a text that is no number, put
  // straight into the store, reads as 0 and not as the default 10.
  Store("SN0.PROJECT.SETTINGS.ROLL_FEED_TABLE_ROWCOUNT", "many");
  EXPECT_EQ(m_presets.GetRollFeedTableRowCount(), 0);
}

TEST_F(CMekastoPresetsTest, OpenAfterSavingKeys) {
  EXPECT_EQ(m_presets.MakeOpenAfterSavingKey(true, AOstryHaldorPresets::kMainSpindle),
            "SN0.PROJECT.SETTINGS.MAIN_SPINDLE.OPEN_DETAIL_AFTER_SAVING");
  // The export key has no part for the kind of drive, whereas the detail key above carries
  // MAIN_SPINDLE.
  EXPECT_EQ(m_presets.MakeOpenAfterSavingKey(false, 4), "SN0.PROJECT.SETTINGS.OPEN_EXPORT_AFTER_SAVING");
  // Export and detail flags lie under different keys, so setting the export flag for kS1 leaves
  // the detail flag of the same kind at false.
  m_presets.SetOpenAfterSaving(false, AOstryHaldorPresets::kS1, true);
  EXPECT_TRUE(m_presets.GetOpenAfterSaving(false, AOstryHaldorPresets::kS1));
  EXPECT_FALSE(m_presets.GetOpenAfterSaving(true, AOstryHaldorPresets::kS1));
}

TEST_F(CMekastoPresetsTest, LoadWithoutColorsStoresTheDefaultColours) {
  const std::string path = WriteIni("user.ini", "[SYSTEM]\nUpdateOnStart=false\n");
  ASSERT_TRUE(m_presets.LoadFromIni(path));
  const struct {
    const char* key;
    const char* text;
  } colours[] = {{"SPEED_CURVE", "008000"},    {"ACCELERATION_CURVE", "FF0000"},
                 {"DISTANCE_CURVE", "0000FF"}, {"PHASE_MARKER", "C0C0C0"},
                 {"SHADE", "000000"},          {"JERK_CURVE", "4D4D4D"}};
  for (const auto& colour : colours) {
    SCOPED_TRACE(colour.key);
    EXPECT_EQ(StoreText(CLunexString("SN0.PROJECT.SETTINGS.COLOR.") + colour.key), colour.text);
  }
  // This is the one key the file holds. The empty store would read true, so false shows that the
  // value came from the file.
  EXPECT_FALSE(m_presets.GetUpdateOnStart());
  // Missing keys take their INI defaults, which differ from the empty store's.
  EXPECT_TRUE(m_presets.GetSaveSearchReport());
  EXPECT_TRUE(m_presets.GetShowDisclaimerOnStart());
  EXPECT_TRUE(m_presets.GetOpenAfterSaving(true, AOstryHaldorPresets::kRotative));
  // The bars without sections read as solid black.
  EXPECT_EQ(StoreText("SN0.PROJECT.SETTINGS.COLOR.WORK_BAR.COLORSTATUS"), "SOLID");
  EXPECT_EQ(StoreText("SN0.PROJECT.SETTINGS.COLOR.WORK_BAR.COLOR_SOLID"), "000000");
}

TEST_F(CMekastoPresetsTest, SaveWritesTheFixedColoursAndEscapesLineBreaks) {
  // This colour must not turn up in the file: the save writes 16711680, which is 0xFF0000, for the
  // acceleration curve whatever was set.
  m_presets.SetAccelerationCurveColor(0x123456);
  m_presets.SetAdditionalInformation("a\r\nb");
  m_presets.SetMaxSearchResultCount(25);
  const std::string path = m_folder.PathOf("user.ini");
  ASSERT_TRUE(m_presets.SaveToIni(path));
  CIniFile ini(path, "Colors");
  EXPECT_EQ(ini.GetString("AccelerationCurve", ""), "16711680");
  EXPECT_EQ(ini.GetString("DistanceCurve", ""), "255");
  ini.SetSection("SYSTEM");
  // The expected text holds backslashes and letters, not control characters: CR and LF become the
  // four characters \r\n, which keeps the value on one INI line.
  EXPECT_EQ(ini.GetString("AdditionalInformation", ""), "a\\r\\nb");
  ini.SetSection("BrakeBar");
  EXPECT_EQ(ini.GetString("ColorSolid", ""), "1681151");
  ini.SetSection("MotorSearch");
  EXPECT_EQ(ini.GetString("MaxSearchResultCount", ""), "25");

  ASSERT_TRUE(m_presets.LoadFromIni(path));
  // Additional information does not survive the round trip: it is empty after the load although
  // the file holds it, while the count of 25 comes back.
  EXPECT_EQ(m_presets.GetAdditionalInformation(), "");
  EXPECT_EQ(m_presets.GetMaxSearchResultCount(), 25);
}

TEST_F(CMekastoPresetsTest, AddressesFollowTheirSwitches) {
  const std::string path = WriteIni("user.ini",
                                    "[SYSTEM]\nSaveUserAddressAsDefaultUserAddress=false\n"
                                    "[UserAdress]\nName=Ada\nCity=Ulm\n"
                                    "[SalesAdress]\nName=Sales\nPhone=123\n");
  // The address is filled before the load so that an empty result shows it was cleared, not merely
  // left unread.
  CAdress stale;
  stale.SetName("before");
  m_presets.SetUserAddress(stale);
  ASSERT_TRUE(m_presets.LoadFromIni(path));
  // With the switch off, neither the earlier "before" nor the file's "Ada" may remain. The sales
  // address is read from its section all the same.
  EXPECT_EQ(m_presets.GetUserAddress(), CAdress());
  EXPECT_FALSE(m_presets.GetUseUserAddressAsDefault());
  EXPECT_EQ(m_presets.GetSalesAddress().GetName(), "Sales");
  EXPECT_EQ(m_presets.GetSalesAddress().GetPhone(), "123");

  // Saving leaves the user section alone while its switch is off.
  ASSERT_TRUE(m_presets.SaveToIni(path));
  EXPECT_EQ(CIniFile(path, "UserAdress").GetString("Name", ""), "Ada");
  EXPECT_EQ(CIniFile(path, "SYSTEM").GetString("SaveUserAddressAsDefaultUserAddress", ""), "false");
}

// A save that loses a key says so, and still writes the others: an address field with a line
// break cannot be one INI line, a missing folder takes no key at all.
TEST_F(CMekastoPresetsTest, ASaveThatLosesAKeyFails) {
  CAdress address;
  address.SetName("Ada\nLovelace");
  m_presets.SetUserAddress(address);
  m_presets.SetMaxSearchResultCount(25);
  const std::string path = m_folder.PathOf("user.ini");
  EXPECT_FALSE(m_presets.SaveToIni(path));
  // The count is written although the save reports failure, so a false result does not mean that
  // the file is unchanged.
  EXPECT_EQ(CIniFile(path, "MotorSearch").GetString("MaxSearchResultCount", ""), "25");
  // The fallback "absent" tells a key that was not written from one written with an empty value.
  EXPECT_EQ(CIniFile(path, "UserAdress").GetString("Name", "absent"), "absent");

  // Emptying the address is enough to make the same save succeed, which ties the failure to the
  // line break in the name.
  m_presets.SetUserAddress(CAdress());
  EXPECT_TRUE(m_presets.SaveToIni(path));
  EXPECT_FALSE(m_presets.SaveToIni(m_folder.PathOf("missing/user.ini")));
}

TEST_F(CMekastoPresetsTest, UnknownBarKindKeepsThePreviousBar) {
  const std::string path = WriteIni("user.ini",
                                    "[AccelerationBar]\nColorStatus=Gradient\nMiddle=0.25\n"
                                    "ColorGradientStart=255\nColorGradientEnd=65280\n"
                                    "[BrakeBar]\nColorStatus=Plaid\nColorSolid=255\n");
  ASSERT_TRUE(m_presets.LoadFromIni(path));
  // The brake bar's kind "Plaid" is unknown, so it ends with the values of the acceleration bar
  // read before it, and its own ColorSolid is ignored.
  for (const char* bar : {"ACCELERATION_BAR", "BRAKE_BAR"}) {
    SCOPED_TRACE(bar);
    const CLunexString prefix = CLunexString("SN0.PROJECT.SETTINGS.COLOR.") + bar + ".";
    EXPECT_EQ(StoreText(prefix + "COLORSTATUS"), "GRADIENT");
    EXPECT_EQ(StoreText(prefix + "MIDDLE"), "0.25");
    // INI colours are decimal with red in the lowest byte, store colours are hexadecimal with red
    // first: 255 is 0x0000FF and becomes "FF0000", 65280 is 0x00FF00 and stays "00FF00".
    EXPECT_EQ(StoreText(prefix + "COLOR_GRADIENT_START"), "FF0000");
    EXPECT_EQ(StoreText(prefix + "COLOR_GRADIENT_END"), "00FF00");
  }
}

TEST_F(CMekastoPresetsTest, MissingFileChangesNothing) {
  // False differs from the default true, so finding it afterwards shows that the failed load
  // neither reset nor removed the setting.
  m_presets.SetUpdateOnStart(false);
  EXPECT_FALSE(m_presets.LoadFromIni(m_folder.PathOf("absent.ini")));
  EXPECT_FALSE(m_presets.GetUpdateOnStart());
  // A load of an existing file without colours would have stored "008000" here; the empty text
  // shows that no defaults were written.
  EXPECT_EQ(StoreText("SN0.PROJECT.SETTINGS.COLOR.SPEED_CURVE"), "");
}

// A new session's load replays what an earlier load made of the same settled version of the
// file, below its own session path; a file changed since (also with its size and modification
// time kept) or one that had not settled is read again.
TEST_F(CMekastoPresetsTest, ALoadIsReplayedOnlyForTheSameSettledFile) {
  // The keys leave out the session, so one list can be compared below SN0, SN1 and SN2.
  const char* const keys[] = {"USER.ADDRESS.NAME",
                              "SALES.ADDRESS.CITY",
                              "PROJECT.SETTINGS.COLOR.SPEED_CURVE",
                              "PROJECT.SETTINGS.COLOR.ACCELERATION_BAR.MIDDLE",
                              "PROJECT.SETTINGS.SEARCHREPORTFILENAME",
                              "PROJECT.SETTINGS.LINEAR.OPEN_DETAIL_AFTER_SAVING",
                              "PROJECT.SETTINGS.MAX_SEARCHRESULT_COUNT"};
  // An absent key leaves an empty field between two bars, so a value missing from the replay
  // changes the joined text.
  const auto texts = [&keys](const char* session) {
    std::string joined;
    for (const char* key : keys) joined += std::string(StoreText(CLunexString(session) + "." + key)) + "|";
    return joined;
  };
  // The load is told its current time, so the test needs no waiting: 3 seconds after the file's
  // last change counts as settled, 1 second does not.
  const auto load = [](const char* session, const std::string& file, int64_t afterSeconds) {
    CFileVersion version;
    ASSERT_TRUE(GetFileVersion(file, version));
    // The later of the two times counts, because putting back the modification time further down
    // still moves the status-change time.
    const int64_t times = std::max(version.modifiedNanoseconds, version.changedNanoseconds);
    // Each load uses a new presets object, so whatever is replayed has to be kept outside the
    // object.
    CMekastoPresets presets{CLunexString(session)};
    ASSERT_TRUE(presets.LoadFromIni(file, times + afterSeconds * 1000000000));
  };
  const std::string path =
      WriteIni("user.ini",
               "[UserAdress]\nName=Ada\n[SalesAdress]\nCity=Graz\n[Colors]\nSpeedCurve=255\n"
               "[AccelerationBar]\nColorStatus=Gradient\nMiddle=0.25\n"
               "[SearchReport]\nFile=a.txt\n[MotorSearch]\nMaxSearchResultCount=20\n"
               "[DetailsOpenExportFileAfterSaving]\nLinearDetails=false\n");
  const std::string first = "Ada|Graz|FF0000|0.25|a.txt|false|20|";
  load("SN0", path, 3);
  EXPECT_EQ(texts("SN0"), first);
  load("SN1", path, 3);
  EXPECT_EQ(texts("SN1"), first) << "replayed below the new session";

  // The same size and modification time, another name: only the status-change time tells.
  struct stat before {};
  ASSERT_EQ(stat(path.c_str(), &before), 0);
  std::string content = ReadFile(path);
  // "Bob" is as long as "Ada", so the file keeps its size.
  content.replace(content.find("Ada"), 3, "Bob");
  std::ofstream(path, std::ios::trunc) << content;
  // Both times were taken before the rewrite and are put back after it; utimensat cannot set the
  // status-change time, which moves on.
  const struct timespec times[2] = {before.st_atim, before.st_mtim};
  ASSERT_EQ(utimensat(AT_FDCWD, path.c_str(), times, 0), 0);
  load("SN2", path, 3);
  EXPECT_EQ(texts("SN2"), "Bob|Graz|FF0000|0.25|a.txt|false|20|") << "the file rewritten, size and time kept";

  // A version read before it settled is not kept: the next load reads the file again.
  WriteIni("user.ini", "[UserAdress]\nName=Cy\n");
  load("SN3", path, 1);
  // "Di" has the length of "Cy", so the size does not give the change away.
  WriteIni("user.ini", "[UserAdress]\nName=Di\n");
  // Without this the name from the previous load would still lie below SN3 and could hide a load
  // that stores nothing.
  CQNSStore::RemoveIfPresent("SN3");
  load("SN3", path, 1);
  EXPECT_EQ(StoreText("SN3.USER.ADDRESS.NAME"), "Di");
  EXPECT_EQ(StoreText("SN3.PROJECT.SETTINGS.COLOR.SPEED_CURVE"), "008000") << "the default again";
}

}  // namespace
