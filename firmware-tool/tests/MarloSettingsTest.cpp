// MarloSettingsTest.cpp - MARLO.INI: its place, the defaults the engine and the options dialog
// read, the address check, and what "OK" writes back.
#include "firmware-tool/MarloSettings.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "firmware-tool/tests/MarloEngineFixture.h"
#include "platform/tests/support/ScopedEnvironment.h"

namespace {

// Three tests follow the settings file from where it is looked for, through reading, to writing.
// The engine and the options model read the same file but keep their own values, so the tests set
// both on one path and compare what each makes of a missing or unknown entry. The model has a
// fixed order of use: Activate fills its fields, a test may change them, and Accept either refuses
// with a text or writes. This helper returns the file's raw bytes, so blank lines, comments and
// key order count in a comparison.
std::string ReadSettingsText(const std::string& path) {
  std::ifstream file(path, std::ios::binary);
  std::ostringstream text;
  text << file.rdbuf();
  return text.str();
}

TEST(MarloSettingsTest, TheFileLiesBeforeTheTitleInTheProgramsPathOrWithTheUser) {
  CTempFolder folder("settings-place");
  const std::string root = folder.PathOf("Tools");
  std::filesystem::create_directories(root + "/Marlo/bin");
  std::ofstream(root + "/marlo.ini") << "[GLOBAL]\nSPRACHE=1\n";
  // The first occurrence of the title, upper-cased, ends the folder; the path keeps its case
  // and the file is found whatever the case of its name.
  EXPECT_EQ(GetIniFileName(root + "/Marlo/bin/marlo", "marlo"), root + "/marlo.ini");

  // From here on the user's configuration folder is one the test does not create, so the two
  // results below are plain paths: the function names the file even when it does not exist yet.
  CScopedEnvironment config("XDG_CONFIG_HOME", folder.PathOf("config"));
  EXPECT_EQ(GetIniFileName(folder.PathOf("elsewhere/marlo"), "marlo"),
            folder.PathOf("config/marlo/MARLO.INI"))
      << "no file before the title";
  EXPECT_EQ(GetIniFileName(root + "/bin/tool", "marlo"), folder.PathOf("config/marlo/MARLO.INI"))
      << "a title not in the path and no MARLO.INI in the current folder";
}

TEST_F(CMarloEngineTest, WithoutASettingsFileTheDefaultsHold) {
  loop.engine.SettingsFile = folder.PathOf("MARLO.INI");
  loop.engine.LoadSettings();
  EXPECT_EQ(loop.engine.PortText, "COM2");
  EXPECT_EQ(loop.engine.BaudText, "9600");
  EXPECT_EQ(loop.engine.DownloadBaudText, "9600");
  EXPECT_EQ(loop.engine.ReceiverAddress, 1);
  EXPECT_EQ(loop.engine.DeviceOfPort("COM2"), "/dev/ttyS1");
  // The panel text is a blank, the port, a comma with a blank, and the rate; loading also adds the
  // same text to the memo as its only line.
  EXPECT_EQ(loop.window.portPanel, " COM2, 9600");
  EXPECT_EQ(loop.window.memo, std::vector<std::string>{" COM2, 9600"});

  const CMarloMainSettings main = ReadMarloMainSettings(folder.PathOf("MARLO.INI"));
  EXPECT_EQ(main.Language, 0);
  EXPECT_EQ(main.MatchCount, 6);

  CMarloOptionsModel options(folder.PathOf("MARLO.INI"));
  options.Activate(0);
  EXPECT_EQ(options.Caption, "Optionen");
  EXPECT_EQ(options.CheckedPort, 1);
  EXPECT_EQ(options.ConnectBaudIndex, 0);
  EXPECT_EQ(options.DownloadBaudIndex, 1) << "\"9600\" after \"Auto\"";
  EXPECT_EQ(options.CheckedLanguage, 0);
  EXPECT_EQ(options.ReceiverAddress, "0") << "the dialog shows 0 while the engine uses 1";
  EXPECT_FALSE(std::filesystem::exists(folder.PathOf("MARLO.INI"))) << "reading writes nothing";
}

TEST(MarloSettingsTest, TheAddressIsCheckedBeforeAnythingIsWritten) {
  struct CCase {
    const char* address;
    bool accepted;
  };
  // 128 and 129 stand on either side of the upper limit, 0 and -1 on either side of the lower one;
  // the last two are not numbers at all.
  const CCase cases[] = {{"0", true},   {"128", true}, {"129", false},
                         {"-1", false}, {"x", false},  {"", false}};
  for (const CCase& testCase : cases) {
    SCOPED_TRACE(testCase.address);
    // Each case has its own folder, since a file written by an accepted address would spoil the
    // check that a refused one leaves no file.
    CTempFolder folder("settings-address");
    const std::string ini = folder.PathOf("MARLO.INI");
    CMarloOptionsModel options(ini);
    options.Activate(0);
    options.ReceiverAddress = testCase.address;
    int language = 0;
    std::string error;
    EXPECT_EQ(options.Accept(language, error), testCase.accepted);
    if (testCase.accepted) {
      EXPECT_NE(ReadSettingsText(ini).find(std::string("EMPFAENGER=") + testCase.address), std::string::npos);
    } else {
      EXPECT_EQ(error, "Eingabe ungültig. Erlaubt: (0..128)");
      EXPECT_FALSE(std::filesystem::exists(ini));
    }
  }
}

TEST_F(CMarloEngineTest, UnknownPortAndLanguageCheckNothingAndOkWritesWhatIsChecked) {
  const std::string ini = folder.PathOf("MARLO.INI");
  // Port, connect rate and language all hold values the dialog has no entry for. BAUDDOWN and the
  // address section are absent, so their defaults come into play when the file is written.
  std::ofstream(ini) << "; kept\n[COM]\nPORT=com3\nBAUD=4800\n[GLOBAL]\nSPRACHE=2\n[OTHER]\nKEY=value\n";
  loop.engine.SettingsFile = ini;
  loop.engine.LoadSettings();
  EXPECT_EQ(loop.engine.DeviceOfPort(loop.engine.PortText), "/dev/ttyS0") << "an unknown name is COM1";
  EXPECT_EQ(loop.window.portPanel, " com3, 4800");

  CMarloOptionsModel options(ini);
  options.Activate(0);
  EXPECT_EQ(options.CheckedPort, -1);
  EXPECT_EQ(options.ConnectBaudIndex, -1);
  EXPECT_EQ(options.CheckedLanguage, -1);
  int language = 0;
  std::string error;
  ASSERT_TRUE(options.Accept(language, error)) << error;
  EXPECT_EQ(language, 1);
  // Known keys change in their place, and the comment and the foreign section stay. The unchecked
  // port and rate are written empty, BAUDDOWN joins the end of its section, and the new section
  // follows at the end after a blank line.
  EXPECT_EQ(ReadSettingsText(ini),
            "; kept\n[COM]\nPORT=\nBAUD=\nBAUDDOWN=9600\n[GLOBAL]\nSPRACHE=1\n[OTHER]\nKEY=value\n"
            "\n[ADRESS]\nEMPFAENGER=0\n");
}

}  // namespace
