// RtfTempFileBuiltinsTest.cpp - the report and temporary-file script functions: UTF-8 to RTF
// escapes and the clean-up of old temporary files.
#include "shell/reports/RtfTempFileBuiltins.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <ctime>
#include <filesystem>
#include <fstream>
#include <string>

#include "foundation/files/CTmpFiles.h"
#include "script/tests/BuiltinsRunFixture.h"

namespace {

class CRtfTempFileBuiltinsTest : public CBuiltinsRunFixture<testing::Test> {
protected:
  void SetUp() override {
    CBuiltinsRunFixture<testing::Test>::SetUp();
    ASSERT_EQ(LinkRtfTempFileBuiltins(), 3);
  }
};

// The runtime's utf8tortf registered first: calls reach it, the second registration is logged
// once, and both convert alike.
TEST_F(CRtfTempFileBuiltinsTest, Utf8ToRtfEscapesEveryCharacterFromU0080) {
  struct Row {
    const char* text;      // as a script string literal
    const char* expected;  // the echo
  };
  const Row rows[] = {
      {"\xC3\xA9", "\\u233'"}, {"\xE2\x82\xAC", "\\u8364'"}, {"\xEF\xBC\xA1", "\\u-223'"},
      {"{a\\\\b}", "{a\\b}"},  {"x\xC3\xA9y", "x\\u233'y"},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.text);
    EXPECT_EQ(Run(std::string("echo utf8tortf(\"") + row.text + "\");"), row.expected);
  }
  EXPECT_EQ(m_log.Count("[ORBISK: User function 'utf8tortf' already known.]\n"), 1) << m_log.Text();
}

class CTempFileBuiltinsTest : public CRtfTempFileBuiltinsTest {
protected:
  void SetUp() override {
    CRtfTempFileBuiltinsTest::SetUp();
    std::filesystem::create_directories(m_folder.Path() / "temp");
    ASSERT_TRUE(m_files.SetTempDir(m_folder.Str("temp")));
    SetApplicationTmpFiles(&m_files);
  }
  void TearDown() override {
    SetApplicationTmpFiles(nullptr);
    CRtfTempFileBuiltinsTest::TearDown();
  }
  // A registered file last modified the given number of seconds ago.
  std::string RegisteredFile(int ageSeconds) {
    const std::string path = m_files.CreateTempName("txt");
    std::ofstream(path) << "x";
    const timespec times[2] = {{std::time(nullptr) - ageSeconds, 0}, {std::time(nullptr) - ageSeconds, 0}};
    EXPECT_EQ(utimensat(AT_FDCWD, path.c_str(), times, 0), 0);
    return path;
  }
  // A registered folder with a file in it.
  std::string RegisteredFolder() {
    const std::string folder = m_folder.Str("kept folder");
    std::filesystem::create_directories(folder);
    std::ofstream(folder + "/inside.txt") << "x";
    EXPECT_TRUE(m_files.AddDirectory(folder));
    return folder;
  }

  CTmpFiles m_files;
};

TEST_F(CTempFileBuiltinsTest, ClearTempFilesRemovesFilesOlderThanTheAge) {
  const std::string recent = RegisteredFile(30);
  const std::string old = RegisteredFile(120);
  const std::string folder = RegisteredFolder();
  // Only the files left behind are checked.
  (void)Run("cleartempfiles(60);");
  EXPECT_TRUE(std::filesystem::exists(recent));
  EXPECT_FALSE(std::filesystem::exists(old));

  // Below one second counts as 0: every registered file goes, the folders stay.
  (void)Run("cleartempfiles(0.9);");
  EXPECT_FALSE(std::filesystem::exists(recent));
  EXPECT_TRUE(std::filesystem::exists(folder + "/inside.txt"));

  const std::string another = RegisteredFile(0);
  // Only the files left behind are checked.
  (void)Run("clearalltempfiles();");
  EXPECT_FALSE(std::filesystem::exists(another));
  EXPECT_FALSE(std::filesystem::exists(folder));
}

TEST_F(CTempFileBuiltinsTest, WithoutARegistryNothingIsRemoved) {
  const std::string file = RegisteredFile(120);
  SetApplicationTmpFiles(nullptr);
  // Only the files left behind are checked.
  (void)Run("cleartempfiles(0); clearalltempfiles();");
  EXPECT_TRUE(std::filesystem::exists(file));
}

}  // namespace
