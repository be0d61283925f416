// CPathFinderTest.cpp - tests of the path keys, the searches along key groups and the prefix key.
#include "foundation/files/CPathFinder.h"

#include <gtest/gtest.h>
#include <stdlib.h>
#include <sys/stat.h>
#include <unistd.h>

#include <climits>
#include <cstdlib>
#include <fstream>
#include <optional>
#include <string>
#include <vector>

#include "foundation/app/CRuntimeContext.h"
#include "platform/files/FileSystem.h"
#include "platform/tests/support/ScopedEnvironment.h"
#include "platform/tests/support/TempFolder.h"

namespace {

// Restores the working folder at the end of a test.
class CPathFinderTestWorkingFolder {
public:
  CPathFinderTestWorkingFolder() {
    char buffer[PATH_MAX];
    if (getcwd(buffer, sizeof(buffer)) != nullptr) m_folder = buffer;
  }
  ~CPathFinderTestWorkingFolder() {
    // A destructor cannot fail the test; every fixture sets the folder it needs itself.
    if (!m_folder.empty()) (void)chdir(m_folder.c_str());
  }

private:
  std::string m_folder;
};

std::string PathFinderTestRealPath(const std::string& path) {
  char buffer[PATH_MAX];
  return realpath(path.c_str(), buffer) != nullptr ? std::string(buffer) : std::string();
}

// A program folder, a configuration folder ("WINDOWS"), a temporary folder ("TEMP") and folders
// for the install INI file to name, all inside one fresh folder. No install INI file exists
// until a test writes one.
class CPathFinderTest : public ::testing::Test {
protected:
  void SetUp() override {
    for (const char* folder : {"prog", "config", "temp", "local", "cd"}) MakeFolder(folder);
    m_prog = m_root + "/prog";
    m_config = m_root + "/config";
    m_temp = m_root + "/temp";
    m_previousProgramFolder = CRuntimeContext::Instance().GetDirectory(false);
    CRuntimeContext::Instance().SetProgramFolder(m_prog);
    m_configEnvironment.emplace("XDG_CONFIG_HOME", m_config);
    // Written with separators to spare: the key must still end in exactly one.
    m_tempEnvironment.emplace("TMPDIR", m_temp + "//");
  }

  void TearDown() override {
    m_configEnvironment.reset();
    m_tempEnvironment.reset();
    CRuntimeContext::Instance().SetProgramFolder(m_previousProgramFolder);
  }

  void MakeFolder(const std::string& relative) {
    ASSERT_EQ(mkdir((m_root + "/" + relative).c_str(), 0755), 0) << relative;
  }

  void WriteFile(const std::string& relative, const std::string& text = "x") {
    std::ofstream file(m_root + "/" + relative, std::ios::binary);
    file << text;
    ASSERT_TRUE(file.good()) << relative;
  }

  void WriteInstallIni(const std::string& relative) {
    WriteFile(relative, "[ALLGEMEIN]\nLokalerPfad=" + m_root + "/local\nCDPfad=" + m_root + "\\cd\\\n");
  }

  CTempFolder m_tempFolder{"pathfinder"};
  const std::string m_root = m_tempFolder.Path();
  std::string m_prog;
  std::string m_config;
  std::string m_temp;
  CLunexString m_previousProgramFolder;
  std::optional<CScopedEnvironment> m_configEnvironment;
  std::optional<CScopedEnvironment> m_tempEnvironment;
};

struct CPathFinderKeyCase {
  std::string key;
  bool trailingSeparator;
  bool found;
  std::string expected;
};

TEST_F(CPathFinderTest, GetPathOfEveryKind) {
  char working[PATH_MAX];
  ASSERT_NE(getcwd(working, sizeof(working)), nullptr);
  const std::vector<CPathFinderKeyCase> cases = {
      {"TEMP", true, true, m_temp + "/"},
      {"TEMP", false, true, m_temp},
      {"PROG", false, true, m_prog},
      {"PROGDIR", true, true, m_prog + "/"},
      {"WINDOWS", false, true, m_config},
      {"SYSTEM", true, true, "/usr/lib/"},
      {"CURRENT", false, true, working},
      // Any other text is a folder of its own, stripped of its trailing separators.
      {m_root + "/local/", false, true, m_root + "/local"},
      {m_root + "/local\\\\", true, true, m_root + "/local/"},
      {"relative\\folder\\", false, true, "relative\\folder"},
      // Keys compare exactly; "temp" is just a folder name.
      {"temp", false, true, "temp"},
      // The keys of the install INI file give nothing while there is none.
      {"LokalerPfad", true, false, ""},
      {"CDPfad", false, false, ""},
      {"", true, false, ""},
  };
  CPathFinder pathFinder;
  for (const CPathFinderKeyCase& c : cases) {
    SCOPED_TRACE(c.key + (c.trailingSeparator ? " with separator" : ""));
    CLunexString out("previous");
    EXPECT_EQ(pathFinder.GetPath(c.key, out, c.trailingSeparator), c.found);
    EXPECT_EQ(out, c.expected);
  }
}

TEST_F(CPathFinderTest, SearchesFollowTheDefaultOrderWithoutInstallIni) {
  // Program folder, then the configuration folder, then the temporary folder.
  for (const char* folder : {"prog", "config", "temp"}) WriteFile(std::string(folder) + "/a.txt");
  for (const char* folder : {"config", "temp"}) WriteFile(std::string(folder) + "/b.txt");
  WriteFile("temp/c.txt");

  CPathFinder pathFinder;
  CLunexString out;
  ASSERT_TRUE(pathFinder.FindFileInPaths("a.txt", out, 1, nullptr));
  EXPECT_EQ(out, m_prog + "/a.txt");
  ASSERT_TRUE(pathFinder.FindFileInPaths("B.TXT", out, 1, nullptr));
  EXPECT_EQ(out, m_config + "/b.txt");
  ASSERT_TRUE(pathFinder.FindFileInPaths("c.txt", out, 1, nullptr));
  EXPECT_EQ(out, m_temp + "/c.txt");

  out = "unchanged";
  EXPECT_FALSE(pathFinder.FindFileInPaths("d.txt", out, 1, nullptr));
  EXPECT_EQ(out, "unchanged");

  int attributes = pathFinder.GetFileAttributesInPaths("b.txt", out, nullptr);
  ASSERT_NE(attributes, -1);
  EXPECT_NE(attributes & kFileAttributeArchive, 0);
  EXPECT_EQ(attributes & kFileAttributeDirectory, 0);
  EXPECT_EQ(out, m_config + "/b.txt");
  EXPECT_EQ(pathFinder.GetFileAttributesInPaths("d.txt", out, nullptr), -1);
}

TEST_F(CPathFinderTest, InstallIniNamesTheLocalAndMediumFolders) {
  CPathFinder pathFinder;
  CLunexString out;
  EXPECT_FALSE(pathFinder.GetPath("LokalerPfad", out, false));
  EXPECT_FALSE(pathFinder.FindInstallIni(out));

  // Written after the first look-up: an entry read as empty is read again. Found without case.
  WriteInstallIni("config/.ini");
  ASSERT_TRUE(pathFinder.FindInstallIni(out));
  EXPECT_EQ(out, m_config + "/.ini");
  EXPECT_EQ(pathFinder.GetCurrentGroupName(), "DEFAULT");
  ASSERT_TRUE(pathFinder.GetPath("LokalerPfad", out, true));
  EXPECT_EQ(out, m_root + "/local/");
  ASSERT_TRUE(pathFinder.GetPath("CDPfad", out, false));
  EXPECT_EQ(out, m_root + "\\cd");

  // The local folder comes first, the medium's folder after the program folder.
  WriteFile("local/a.txt");
  WriteFile("prog/a.txt");
  WriteFile("cd/e.txt");
  WriteFile("config/e.txt");
  ASSERT_TRUE(pathFinder.FindFileInPaths("a.txt", out, 1, nullptr));
  EXPECT_EQ(out, m_root + "/local/a.txt");
  ASSERT_TRUE(pathFinder.FindFileInPaths("e.txt", out, 1, nullptr));
  EXPECT_EQ(out, m_root + "/cd/e.txt");
}

TEST_F(CPathFinderTest, InstallIniIsAlsoSoughtInTheProgramFolder) {
  WriteInstallIni("prog/.INI");
  // A folder of that name in the configuration folder is no INI file.
  MakeFolder("config/.INI");
  CPathFinder pathFinder;
  CLunexString out;
  ASSERT_TRUE(pathFinder.FindInstallIni(out));
  EXPECT_EQ(out, m_prog + "/.INI");
  ASSERT_TRUE(pathFinder.GetPath("LokalerPfad", out, false));
  EXPECT_EQ(out, m_root + "/local");
}

struct CPathFinderResolveCase {
  std::string given;
  bool found;
  std::string expected;
};

TEST_F(CPathFinderTest, ResolveFileNameGivesTheStoredName) {
  MakeFolder("data");
  WriteFile("data/Motor.PNG");
  WriteFile("data/Pump.txt");
  WriteFile("data/pump.txt");
  const std::string data = m_root + "/data";
  const std::vector<CPathFinderResolveCase> cases = {
      {data + "/motor.png", true, data + "/Motor.PNG"},
      {m_root + "/DATA/MOTOR.png", true, data + "/Motor.PNG"},
      {m_root + "\\data\\motor.png", true, data + "/Motor.PNG"},
      {data + "/*.png", true, data + "/Motor.PNG"},
      {m_root + "/Data/M?tor.*", true, data + "/Motor.PNG"},
      // A name stored as written wins over one that differs only in case.
      {data + "/pump.txt", true, data + "/pump.txt"},
      {data + "/Pump.txt", true, data + "/Pump.txt"},
      {data + "/missing.png", false, data + "/missing.png"},
      {data + "/*.gif", false, data + "/*.gif"},
      {m_root + "/nowhere/*.png", false, m_root + "/nowhere/*.png"},
      {"", false, ""},
  };
  CPathFinder pathFinder;
  for (const CPathFinderResolveCase& c : cases) {
    SCOPED_TRACE(c.given);
    CLunexString path(c.given);
    EXPECT_EQ(pathFinder.ResolveFileName(path), c.found);
    EXPECT_EQ(path, c.expected);
  }

  // A bare name is looked up in the working folder.
  CPathFinderTestWorkingFolder restore;
  ASSERT_EQ(chdir(data.c_str()), 0);
  CLunexString bare("motor.png");
  EXPECT_TRUE(pathFinder.ResolveFileName(bare));
  EXPECT_EQ(bare, "Motor.PNG");
}

TEST_F(CPathFinderTest, ExtensionsAndFlagsChooseTheCandidate) {
  MakeFolder("data");
  WriteFile("data/Motor.png");
  MakeFolder("data/Valve.bmp");
  WriteFile("data/Valve.PNG");
  const std::string data = m_root + "/data";
  CLunexStringList extensions;
  extensions.Add("bmp");
  extensions.Add("png");
  CPathFinder pathFinder;

  CLunexString out;
  int attributes = pathFinder.GetFileAttributesWithExtensions(data + "/motor", out, &extensions);
  ASSERT_NE(attributes, -1);
  EXPECT_NE(attributes & kFileAttributeArchive, 0);
  EXPECT_EQ(out, data + "/Motor.png");
  // An extension already on the name is replaced.
  out.clear();
  EXPECT_NE(pathFinder.GetFileAttributesWithExtensions(data + "/motor.gif", out, &extensions), -1);
  EXPECT_EQ(out, data + "/Motor.png");

  out = "unchanged";
  EXPECT_EQ(pathFinder.GetFileAttributesWithExtensions(data + "/motor", out, nullptr), -1);
  EXPECT_EQ(pathFinder.GetFileAttributesWithExtensions(data + "/gear", out, &extensions), -1);
  EXPECT_EQ(out, "unchanged");

  // The attribute search takes the folder; a readable-file check passes it by.
  attributes = pathFinder.GetFileAttributesWithExtensions(data + "/valve", out, &extensions);
  ASSERT_NE(attributes, -1);
  EXPECT_NE(attributes & kFileAttributeDirectory, 0);
  EXPECT_EQ(out, data + "/Valve.bmp");
  ASSERT_TRUE(pathFinder.CheckCandidate(data + "/valve", out, 1, &extensions));
  EXPECT_EQ(out, data + "/Valve.PNG");
  EXPECT_FALSE(pathFinder.CheckCandidate(data + "/valve", out, 1, nullptr));

  // The same through the search along the keys.
  WriteFile("temp/Gear.BMP");
  ASSERT_TRUE(pathFinder.FindFileInPaths("gear", out, 1, &extensions));
  EXPECT_EQ(out, m_temp + "/Gear.BMP");
}

TEST_F(CPathFinderTest, FindDirectoryTakesTheFirstFolderThatPasses) {
  CPathFinder pathFinder;
  CLunexString out;
  // "LokalerPfad" gives no folder and is skipped.
  ASSERT_TRUE(pathFinder.FindDirectory(out, 1, true));
  EXPECT_EQ(out, m_prog + "/");
  ASSERT_TRUE(pathFinder.FindDirectory(out, 1, false));
  EXPECT_EQ(out, m_prog);

  // A file of that name in the program folder is no folder.
  WriteFile("prog/sub");
  MakeFolder("temp/Sub");
  ASSERT_TRUE(pathFinder.FindDirectoryContaining("sub", out, 1));
  EXPECT_EQ(out, m_temp + "/Sub");
  out = "unchanged";
  EXPECT_FALSE(pathFinder.FindDirectoryContaining("nothing", out, 1));
  EXPECT_EQ(out, "unchanged");
}

TEST_F(CPathFinderTest, SearchGroupsGrowByName) {
  CPathFinder pathFinder;
  EXPECT_FALSE(pathFinder.AddSearchGroup(""));
  EXPECT_FALSE(pathFinder.AddSearchGroup("DEFAULT"));
  EXPECT_TRUE(pathFinder.AddSearchGroup("REPORTS"));
  EXPECT_FALSE(pathFinder.AddSearchGroup("REPORTS"));
  EXPECT_FALSE(pathFinder.AddKeyToGroup("REPORTS", ""));
  EXPECT_FALSE(pathFinder.AddKeyToGroup("", "PROG"));
  EXPECT_FALSE(pathFinder.AddKeyToGroup("MISSING", "PROG"));

  // A folder added as a key is searched after the others.
  MakeFolder("extra");
  WriteFile("extra/only.txt");
  WriteFile("temp/both.txt");
  WriteFile("extra/both.txt");
  ASSERT_TRUE(pathFinder.AddKeyToGroup("DEFAULT", m_root + "/extra"));
  CLunexString out;
  ASSERT_TRUE(pathFinder.FindFileInPaths("only.txt", out, 1, nullptr));
  EXPECT_EQ(out, m_root + "/extra/only.txt");
  ASSERT_TRUE(pathFinder.FindFileInPaths("both.txt", out, 1, nullptr));
  EXPECT_EQ(out, m_temp + "/both.txt");

  // A key read from the install INI file, put in the group that seeks that file, must not send
  // the search round in circles.
  WriteInstallIni("prog/.INI");
  ASSERT_TRUE(pathFinder.AddKeyToGroup("INSTALLINI", "LokalerPfad"));
  ASSERT_TRUE(pathFinder.GetPath("LokalerPfad", out, false));
  EXPECT_EQ(out, m_root + "/local");
}

TEST_F(CPathFinderTest, SetCurrentDirToProgChangesTheWorkingFolder) {
  CPathFinderTestWorkingFolder restore;
  CPathFinder pathFinder;
  ASSERT_TRUE(pathFinder.SetCurrentDirToProg());
  char working[PATH_MAX];
  ASSERT_NE(getcwd(working, sizeof(working)), nullptr);
  EXPECT_EQ(std::string(working), PathFinderTestRealPath(m_prog));
}

struct CPathFinderPrefixCase {
  std::string given;
  bool resolved;
  std::string expected;
};

TEST_F(CPathFinderTest, ResolvePathKeyPrefixReplacesTheLeadingKey) {
  const std::vector<CPathFinderPrefixCase> cases = {
      {"$PROGDIR$/catalog.db3", true, m_prog + "/catalog.db3"},
      {"$PROG$\\catalog.db3", true, m_prog + "\\catalog.db3"},
      {"$$TEMP$copy.db3", true, m_temp + "copy.db3"},
      {"$TEMP", true, m_temp},
      {"$" + m_root + "/local/$/file.db3", true, m_root + "/local/file.db3"},
      {"catalog.db3", false, "catalog.db3"},
      {"x$PROG$", false, "x$PROG$"},
      // A key without a folder leaves the text without its leading "$".
      {"$LokalerPfad$/data.db3", false, "LokalerPfad$/data.db3"},
      {"$$", false, ""},
      {"", false, ""},
  };
  CPathFinder pathFinder;
  for (const CPathFinderPrefixCase& c : cases) {
    SCOPED_TRACE(c.given);
    CLunexString text(c.given);
    EXPECT_EQ(ResolvePathKeyPrefix(pathFinder, text), c.resolved);
    EXPECT_EQ(text, c.expected);
  }
}

}  // namespace
