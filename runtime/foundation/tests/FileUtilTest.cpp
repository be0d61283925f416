// FileUtilTest.cpp - tests of the file helpers that take UTF-8 paths.
#include "foundation/files/FileUtil.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

namespace {

// A fresh folder under $TMPDIR (else /tmp), removed with everything in it.
class FileUtilTest : public testing::Test {
protected:
  void SetUp() override {
    const char* tmp = std::getenv("TMPDIR");
    std::string pattern = std::string(tmp != nullptr && *tmp != '\0' ? tmp : "/tmp") + "/fileutil-XXXXXX";
    ASSERT_NE(mkdtemp(pattern.data()), nullptr);
    m_folder = pattern;
  }
  void TearDown() override {
    if (!m_folder.empty()) std::filesystem::remove_all(m_folder);
  }

  std::string WriteFixture(const std::string& relativePath, const std::string& content) {
    std::filesystem::path path = std::filesystem::path(m_folder) / relativePath;
    std::filesystem::create_directories(path.parent_path());
    std::ofstream(path, std::ios::binary) << content;
    return path.string();
  }

  std::string m_folder;
};

TEST_F(FileUtilTest, ReadTextFileGivesEveryByte) {
  std::string content("line 1\r\nK\xC3\xA4se\0\xFF end", 19);
  for (int i = 0; i < 3000; ++i) content += "0123456789abcdef";  // beyond one read chunk
  std::string path = WriteFixture("data.txt", content);

  CLunexString out("left over");
  ASSERT_TRUE(ReadTextFile(path, out));
  EXPECT_EQ(out.size(), content.size());
  EXPECT_EQ(static_cast<const std::string&>(out), content);
}

TEST_F(FileUtilTest, ReadTextFileAcceptsBackslashes) {
  WriteFixture("sub/dir/name.txt", "found");
  std::string path = m_folder + "\\sub\\dir\\name.txt";
  CLunexString out;
  ASSERT_TRUE(ReadTextFile(path, out));
  EXPECT_EQ(out, "found");
}

TEST_F(FileUtilTest, ReadTextFileOfAnEmptyFileSucceeds) {
  std::string path = WriteFixture("empty.txt", "");
  CLunexString out("x");
  EXPECT_TRUE(ReadTextFile(path, out));
  EXPECT_TRUE(out.empty());
}

TEST_F(FileUtilTest, ReadTextFileFailsWithAnEmptyText) {
  const std::string cases[] = {m_folder + "/missing.txt", m_folder, ""};
  for (const std::string& path : cases) {
    SCOPED_TRACE(path);
    CLunexString out("previous");
    EXPECT_FALSE(ReadTextFile(path, out));
    EXPECT_TRUE(out.empty());
  }
}

TEST_F(FileUtilTest, ReadTextFileFailsOnAnUnreadableFile) {
  if (geteuid() == 0) GTEST_SKIP() << "root reads every file";
  std::string path = WriteFixture("secret.txt", "hidden");
  ASSERT_EQ(chmod(path.c_str(), 0), 0);
  CLunexString out("previous");
  EXPECT_FALSE(ReadTextFile(path, out));
  EXPECT_TRUE(out.empty());
}

}  // namespace
