// FileUtilTest.cpp - tests of the file and path helpers that take UTF-8 paths.
#include "foundation/files/FileUtil.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/time.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <optional>
#include <sstream>
#include <string>

#include "foundation/text/QNMemBuffer.h"
#include "platform/tests/support/ScopedEnvironment.h"
#include "platform/tests/support/TempFolder.h"
#include "platform/tests/support/UnprivilegedRun.h"

namespace {

// Reads through the standard streams, not through the helpers under test, so a fault in those
// helpers cannot hide itself. A file that cannot be opened gives an empty string, not an error.
std::string FileUtilReadAll(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream content;
  content << in.rdbuf();
  return content.str();
}

// A fresh folder under $TMPDIR (else /tmp), removed with everything in it.
class FileUtilTest : public testing::Test {
protected:
  // Missing parent folders are made first, so "tree/sub/b.txt" needs no set-up. Binary mode keeps
  // "\r\n" and zero bytes as given. The unnamed stream closes at the end of its statement, so the
  // content is in the file before the path is returned.
  std::string WriteFixture(const std::string& relativePath, const std::string& content) {
    std::filesystem::path path = std::filesystem::path(m_folder) / relativePath;
    std::filesystem::create_directories(path.parent_path());
    std::ofstream(path, std::ios::binary) << content;
    return path.string();
  }

  // Must stay declared before m_folder: members are initialized in declaration order, and m_folder
  // takes its path from this one.
  CTempFolder m_tempFolder{"fileutil"};
  const std::string m_folder = m_tempFolder.Path();
};

// The text must replace the old content of the output and survive a zero byte, a byte that is not
// valid UTF-8 and a length beyond one read: 19 + 3000 * 16 = 48019 bytes.
TEST_F(FileUtilTest, ReadTextFileGivesEveryByte) {
  // The explicit 19 is needed because the literal holds a zero byte; without it the string would
  // end after "K\xC3\xA4se". Adjust the number whenever the literal changes.
  std::string content("line 1\r\nK\xC3\xA4se\0\xFF end", 19);
  for (int i = 0; i < 3000; ++i) content += "0123456789abcdef";  // beyond one read chunk
  std::string path = WriteFixture("data.txt", content);

  CLunexString out("left over");
  ASSERT_TRUE(ReadTextFile(path, out));
  EXPECT_EQ(out.size(), content.size());
  // Comparing as std::string goes by length, so the bytes behind the embedded zero count too.
  EXPECT_EQ(static_cast<const std::string&>(out), content);
}

TEST_F(FileUtilTest, ReadTextFileAcceptsBackslashes) {
  WriteFixture("sub/dir/name.txt", "found");
  std::string path = m_folder + "\\sub\\dir\\name.txt";
  CLunexString out;
  ASSERT_TRUE(ReadTextFile(path, out));
  EXPECT_EQ(out, "found");
}

// An empty file and a failed read both leave an empty text; only the return value tells them
// apart.
TEST_F(FileUtilTest, ReadTextFileOfAnEmptyFileSucceeds) {
  std::string path = WriteFixture("empty.txt", "");
  CLunexString out("x");
  EXPECT_TRUE(ReadTextFile(path, out));
  EXPECT_TRUE(out.empty());
}

TEST_F(FileUtilTest, ReadTextFileFailsWithAnEmptyText) {
  // A path that does not exist, a folder and an empty path all count as failures, and each must
  // clear the "previous" text.
  const std::string cases[] = {m_folder + "/missing.txt", m_folder, ""};
  for (const std::string& path : cases) {
    SCOPED_TRACE(path);
    CLunexString out("previous");
    EXPECT_FALSE(ReadTextFile(path, out));
    EXPECT_TRUE(out.empty());
  }
}

TEST_F(FileUtilTest, ReadTextFileFailsOnAnUnreadableFile) {
  // Root may read a file whatever its mode bits say, so mode 0 blocks the read only when the body
  // runs without those rights.
  RunUnprivileged(m_folder, [&] {
    std::string path = WriteFixture("secret.txt", "hidden");
    ASSERT_EQ(chmod(path.c_str(), 0), 0);
    CLunexString out("previous");
    EXPECT_FALSE(ReadTextFile(path, out));
    EXPECT_TRUE(out.empty());
  });
}

TEST_F(FileUtilTest, FOpenUtf8OpensCloseOnExec) {
  WriteFixture("sub/f.txt", "abc");
  std::FILE* file = FOpenUtf8(m_folder + "\\sub\\f.txt", "rb");
  ASSERT_NE(file, nullptr);
  // A program started later must not inherit the program's open files.
  EXPECT_NE(fcntl(fileno(file), F_GETFD) & FD_CLOEXEC, 0);
  // Four zeroed bytes for three read ones: the last stays zero and ends the string for
  // EXPECT_STREQ.
  char buffer[4] = {};
  EXPECT_EQ(std::fread(buffer, 1, 3, file), 3u);
  EXPECT_STREQ(buffer, "abc");
  std::fclose(file);

  // The flag letters of every mode still count.
  for (const char* mode : {"w+", "r+b", "ab"}) {
    // The order of the modes matters, since each pass works on the file the previous one left:
    // "abc" becomes "z" with w+, stays "z" when r+b overwrites the first byte, and becomes "zz"
    // with ab.
    SCOPED_TRACE(mode);
    std::FILE* other = FOpenUtf8(m_folder + "/sub/f.txt", mode);
    ASSERT_NE(other, nullptr);
    EXPECT_NE(fcntl(fileno(other), F_GETFD) & FD_CLOEXEC, 0);
    EXPECT_EQ(std::fputc('z', other), 'z');
    EXPECT_EQ(std::fclose(other), 0);
  }
  EXPECT_EQ(FileUtilReadAll(m_folder + "/sub/f.txt"), "zz");  // w+ emptied it, r+ overwrote, a appended

  EXPECT_EQ(FOpenUtf8(m_folder + "/missing.txt", "rb"), nullptr);
  // An empty mode is refused with a null pointer, even though the file exists.
  EXPECT_EQ(FOpenUtf8(m_folder + "/sub/f.txt", ""), nullptr);
  EXPECT_EQ(FOpenUtf8("", "rb"), nullptr);
}

// The file on disk has the UTF-8 name (C3 A4), while the path asked for holds the single Latin-1
// byte E4, which is not valid UTF-8 at that place. The open succeeds only if the path is converted
// first.
TEST_F(FileUtilTest, FOpenUtf8RepairsLatin1Paths) {
  std::string path = WriteFixture("K\xC3\xA4se.txt", "cheese");
  std::FILE* file = FOpenUtf8(m_folder + "/K\xE4se.txt", "r");
  ASSERT_NE(file, nullptr);
  std::fclose(file);
}

// The length counts the file's bytes without the added terminator: here 4 + 2000 * 10 = 20004,
// with the zero at index 20004. The content has a zero byte of its own, so callers must go by the
// length and not search for the end.
TEST_F(FileUtilTest, ReadWholeFileAddsATerminator) {
  std::string content("a\0b\xFF", 4);
  for (int i = 0; i < 2000; ++i) content += "0123456789";
  std::string path = WriteFixture("whole.bin", content);
  size_t length = 99;
  std::unique_ptr<char[]> buffer;
  ASSERT_TRUE(ReadWholeFile(length, buffer, path));
  ASSERT_EQ(length, content.size());
  EXPECT_EQ(std::string(buffer.get(), length), content);
  EXPECT_EQ(buffer[length], '\0');

  // A file without a known size (a pipe-like /proc file) is read to its end as well.
  ASSERT_TRUE(ReadWholeFile(length, buffer, "/proc/self/status"));
  EXPECT_NE(std::string(buffer.get(), length).find("Pid:"), std::string::npos);

  // The successful read just before left a length and a buffer, so these checks show that a
  // failure resets both.
  EXPECT_FALSE(ReadWholeFile(length, buffer, m_folder + "/missing"));
  EXPECT_EQ(length, 0u);
  EXPECT_EQ(buffer, nullptr);
  EXPECT_FALSE(ReadWholeFile(length, buffer, m_folder));  // a folder opens but does not read
  EXPECT_EQ(length, 0u);
}

TEST_F(FileUtilTest, ReadFileToBufferSizesTheBuffer) {
  std::string content(5000, 'x');
  std::string path = WriteFixture("buffer.bin", content);
  // Starts far smaller than the file, so the read has to enlarge it. Index 5000 must be readable
  // as well, which takes room for 5001 elements while GetLength() still reports 5000.
  QNMemBuffer<char> buffer(10);
  ASSERT_TRUE(ReadFileToBuffer(path, buffer));
  ASSERT_EQ(buffer.GetLength(), 5000u);
  EXPECT_EQ(std::string(buffer.GetData(), buffer.GetLength()), content);
  EXPECT_EQ(buffer.GetData()[5000], '\0');

  EXPECT_TRUE(ReadFileToBuffer(WriteFixture("empty.bin", ""), buffer));
  EXPECT_EQ(buffer.GetLength(), 0u);

  // Fills the buffer again, because the empty file has already brought the length to 0 and the
  // failure below would otherwise have nothing to reset.
  ASSERT_TRUE(ReadFileToBuffer(path, buffer));
  EXPECT_FALSE(ReadFileToBuffer(m_folder + "/missing", buffer));
  EXPECT_EQ(buffer.GetLength(), 0u);
}

TEST_F(FileUtilTest, WriteFileVerifiedWritesAndReadsBack) {
  std::string content("bytes\0and\xFFmore", 14);
  std::string path = m_folder + "\\out.bin";
  ASSERT_TRUE(WriteFileVerified(path, content.data(), content.size()));
  EXPECT_EQ(FileUtilReadAll(m_folder + "/out.bin"), content);

  // The text comes first and the path second, the reverse of WriteFileVerified. "replaced" has 8
  // bytes against the 14 already there, so an exact match also shows that the old tail was cut
  // off.
  ASSERT_TRUE(WriteTextFile("replaced", path));
  EXPECT_EQ(FileUtilReadAll(m_folder + "/out.bin"), "replaced");
  ASSERT_TRUE(WriteTextFile("", path));
  EXPECT_EQ(FileUtilReadAll(m_folder + "/out.bin"), "");
}

TEST_F(FileUtilTest, WriteFileVerifiedReportsEveryFailure) {
  const std::string content = "payload";
  // The target cannot be opened.
  EXPECT_FALSE(WriteFileVerified(m_folder + "/no/such/folder/out.bin", content.data(), content.size()));
  // A folder exists but cannot be opened for writing.
  EXPECT_FALSE(WriteFileVerified(m_folder, content.data(), content.size()));
  // The writes are taken, but the bytes never arrive: /dev/full fails when the data is flushed.
  if (access("/dev/full", W_OK) == 0) {
    EXPECT_FALSE(WriteFileVerified("/dev/full", content.data(), content.size()));
  }
  // Everything is written without an error, but reading back gives nothing.
  std::string sink = m_folder + "/sink";
  std::filesystem::create_symlink("/dev/null", sink);
  EXPECT_FALSE(WriteFileVerified(sink, content.data(), content.size()));
  EXPECT_FALSE(WriteTextFile(content, sink));
  // A null pointer with a length other than zero is reported as a failure.
  EXPECT_FALSE(WriteFileVerified(m_folder + "/null.bin", nullptr, 3));
}

TEST_F(FileUtilTest, RemoveFileUtf8ClearsReadOnlyFirst) {
  std::string path = WriteFixture("locked.txt", "x");
  ASSERT_EQ(chmod(path.c_str(), 0444), 0);
  EXPECT_EQ(RemoveFileUtf8(m_folder + "\\locked.txt"), 0);
  EXPECT_FALSE(std::filesystem::exists(path));
  // The file is already gone: removing a missing file gives -1, as does an empty path.
  EXPECT_EQ(RemoveFileUtf8(path), -1);
  EXPECT_EQ(RemoveFileUtf8(""), -1);
}

// chmod follows symbolic links, so clearing the read-only state by way of the link would change
// the target's mode. The target must keep both its content and mode 0444 while the link itself
// disappears.
TEST_F(FileUtilTest, RemoveFileUtf8OfALinkLeavesTheTargetAlone) {
  std::string target = WriteFixture("target.txt", "keep");
  ASSERT_EQ(chmod(target.c_str(), 0444), 0);
  std::string link = m_folder + "/link";
  std::filesystem::create_symlink(target, link);
  EXPECT_EQ(RemoveFileUtf8(link), 0);
  EXPECT_FALSE(std::filesystem::is_symlink(link));
  struct stat status {};
  ASSERT_EQ(stat(target.c_str(), &status), 0);
  EXPECT_EQ(status.st_mode & 0777, 0444u);  // not made writable through the link
}

// Covers what a plain listing loop can miss: a name starting with a dot, nested folders and a
// read-only file. The path also ends in a backslash, which must not get in the way.
TEST_F(FileUtilTest, DeleteDirectoryTreeRemovesEverything) {
  WriteFixture("tree/a.txt", "a");
  WriteFixture("tree/.hidden", "h");
  WriteFixture("tree/sub/b.txt", "b");
  WriteFixture("tree/sub/deeper/c", "c");
  std::string locked = WriteFixture("tree/sub/locked.txt", "l");
  ASSERT_EQ(chmod(locked.c_str(), 0444), 0);
  std::string tree = m_folder + "\\tree\\";
  EXPECT_EQ(DeleteDirectoryTree(tree, true, true), 0);
  EXPECT_FALSE(std::filesystem::exists(m_folder + "/tree"));
}

// Links inside the tree are removed as entries, one to a folder and one to a file. Descending into
// "folderlink" would delete the files in "outside", which the checks after the call look for.
TEST_F(FileUtilTest, DeleteDirectoryTreeNeverFollowsLinksOut) {
  std::string outsideFile = WriteFixture("outside/keep.txt", "keep");
  WriteFixture("outside/sub/also.txt", "also");
  WriteFixture("tree/own.txt", "own");
  std::filesystem::create_directory_symlink(m_folder + "/outside", m_folder + "/tree/folderlink");
  std::filesystem::create_symlink(outsideFile, m_folder + "/tree/filelink");

  EXPECT_EQ(DeleteDirectoryTree(m_folder + "/tree", true, true), 0);
  EXPECT_FALSE(std::filesystem::exists(m_folder + "/tree"));
  EXPECT_EQ(FileUtilReadAll(outsideFile), "keep");
  EXPECT_TRUE(std::filesystem::exists(m_folder + "/outside/sub/also.txt"));

  // A path that is itself a link: only the link goes.
  std::filesystem::create_directory_symlink(m_folder + "/outside", m_folder + "/toplink");
  // The closing slash matters: the system resolves "toplink/" to the folder behind the link, so
  // the path has to be handled without it for the link alone to go.
  EXPECT_EQ(DeleteDirectoryTree(m_folder + "/toplink/", true, true), 0);
  EXPECT_FALSE(std::filesystem::is_symlink(m_folder + "/toplink"));
  EXPECT_EQ(FileUtilReadAll(outsideFile), "keep");
}

// The first flag deletes files, the second goes into sub-folders. The calls build on each other:
// the first must leave a.txt for the second to delete, and the third then finds only sub/b.txt.
// The result is 0 only when the folder itself is gone, so all of these give -1.
TEST_F(FileUtilTest, DeleteDirectoryTreeFlags) {
  WriteFixture("tree/a.txt", "a");
  WriteFixture("tree/sub/b.txt", "b");
  std::string tree = m_folder + "/tree";
  // Without flags the folder is not emptied, so it cannot be removed.
  EXPECT_EQ(DeleteDirectoryTree(tree, false, false), -1);
  EXPECT_TRUE(std::filesystem::exists(tree + "/a.txt"));
  // Files only: the sub-folder stays, and with it the folder.
  EXPECT_EQ(DeleteDirectoryTree(tree, true, false), -1);
  EXPECT_FALSE(std::filesystem::exists(tree + "/a.txt"));
  EXPECT_TRUE(std::filesystem::exists(tree + "/sub/b.txt"));
  // Recursion without deleting files removes no file.
  EXPECT_EQ(DeleteDirectoryTree(tree, false, true), -1);
  EXPECT_TRUE(std::filesystem::exists(tree + "/sub/b.txt"));

  EXPECT_EQ(DeleteDirectoryTree("", true, true), -1);
}

// The last path part works as a wildcard and ignores case, so "*.log" also takes "two.LOG". With
// this pattern, the return value does not tell whether anything was deleted.
TEST_F(FileUtilTest, DeleteDirectoryTreeTakesAMissingPathAsPattern) {
  WriteFixture("logs/one.log", "1");
  WriteFixture("logs/two.LOG", "2");
  WriteFixture("logs/keep.txt", "k");
  // The pattern is no folder, so the final removal fails; the matches are gone all the same.
  EXPECT_EQ(DeleteDirectoryTree(m_folder + "/logs/*.log", true, false), -1);
  EXPECT_FALSE(std::filesystem::exists(m_folder + "/logs/one.log"));
  EXPECT_FALSE(std::filesystem::exists(m_folder + "/logs/two.LOG"));
  EXPECT_TRUE(std::filesystem::exists(m_folder + "/logs/keep.txt"));
}

TEST_F(FileUtilTest, DeleteOldFilesDeletesOnlyOldFiles) {
  const time_t now = std::time(nullptr);
  // Sets access and modification time alike. The assertion leaves only this lambda when it fails,
  // not the test that called it.
  auto setAge = [](const std::string& path, time_t when) {
    timeval times[2] = {{when, 0}, {when, 0}};
    ASSERT_EQ(utimes(path.c_str(), times), 0);
  };
  setAge(WriteFixture("old1.tmp", "1"), now - 3600);
  setAge(WriteFixture("old2.tmp", "2"), now - 7200);
  setAge(WriteFixture("new.tmp", "3"), now - 10);
  setAge(WriteFixture("old.keep", "4"), now - 3600);
  std::filesystem::create_directory(m_folder + "/olddir.tmp");
  // The folder matches the pattern and is old enough, yet must be neither removed nor counted.
  setAge(m_folder + "/olddir.tmp", now - 3600);

  // With a limit of 600 seconds, the files aged 3600 and 7200 go and the one aged 10 stays;
  // "old.keep" is old but does not match. The result is the number of files deleted, so the
  // repeated call gives 0, while -1 stands for a refused argument such as a negative age or an
  // empty pattern.
  EXPECT_EQ(DeleteOldFiles(m_folder + "/*.tmp", 600), 2);
  EXPECT_FALSE(std::filesystem::exists(m_folder + "/old1.tmp"));
  EXPECT_FALSE(std::filesystem::exists(m_folder + "/old2.tmp"));
  EXPECT_TRUE(std::filesystem::exists(m_folder + "/new.tmp"));
  EXPECT_TRUE(std::filesystem::exists(m_folder + "/old.keep"));
  EXPECT_TRUE(std::filesystem::exists(m_folder + "/olddir.tmp"));
  EXPECT_EQ(DeleteOldFiles(m_folder + "/*.tmp", 600), 0);

  EXPECT_EQ(DeleteOldFiles(m_folder + "/*.*", -1), -1);
  EXPECT_EQ(DeleteOldFiles("", 10), -1);
}

// The flags are bits and can be combined. The file check refuses a folder and the folder check
// refuses a file, whatever access is asked for.
TEST_F(FileUtilTest, CheckPathsByFlags) {
  std::string file = WriteFixture("file.txt", "x");
  std::string missing = m_folder + "/missing.txt";
  EXPECT_TRUE(CheckFilePath(file, kCheckPathReadable));
  EXPECT_TRUE(CheckFilePath(file, kCheckPathReadable | kCheckPathWritable));
  EXPECT_FALSE(CheckFilePath(m_folder, kCheckPathReadable));
  EXPECT_FALSE(CheckFilePath(missing, kCheckPathReadable));
  // A file that does not exist yet is writable when it can be created; the probe leaves nothing.
  EXPECT_TRUE(CheckFilePath(missing, kCheckPathWritable));
  EXPECT_FALSE(std::filesystem::exists(missing));
  // A missing file counts as writable only if its folder exists, since the check does not make
  // folders.
  EXPECT_FALSE(CheckFilePath(m_folder + "/no/such/dir/f.txt", kCheckPathWritable));

  EXPECT_TRUE(CheckDirectoryPath(m_folder, kCheckPathReadable | kCheckPathWritable));
  EXPECT_FALSE(std::filesystem::exists(m_folder + "/._fs_chk"));
  EXPECT_FALSE(CheckDirectoryPath(file, kCheckPathReadable));
  EXPECT_FALSE(CheckDirectoryPath(m_folder + "/missing", kCheckPathReadable));
  // No one creates files in /proc, root included.
  if (std::filesystem::exists("/proc/self")) {
    EXPECT_FALSE(CheckDirectoryPath("/proc", kCheckPathWritable));
  }
}

TEST(FileUtilPaths, SetFileExtension) {
  struct Case {
    const char* path;
    const char* extension;
    const char* expected;
  };
  // The extension is given without its dot and replaces what follows the last dot of the file
  // name: "motor.tar.gz" loses only "gz". A name without a dot gets one, and an empty path becomes
  // just ".ini".
  const Case cases[] = {
      {"data/motor", "png", "data/motor.png"},
      {"data/motor.jpg", "png", "data/motor.png"},
      {"da.ta\\motor", "png", "da.ta\\motor.png"},  // a dot in a folder name does not count
      {"motor.tar.gz", "zip", "motor.tar.zip"},
      {"name.", "ini", "name.ini"},
      {"", "ini", ".ini"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.path);
    CLunexString path(c.path);
    SetFileExtension(path, c.extension);
    EXPECT_EQ(path, c.expected);
  }
}

// Both slash kinds count as separators and the later one wins, whichever kind it is: index 3 in
// "a\\b/c" and in "a/b\\c". No separator gives -1, and then the whole path is the file name.
TEST(FileUtilPaths, SeparatorsAndFolders) {
  EXPECT_EQ(FindLastSeparator(""), -1);
  EXPECT_EQ(FindLastSeparator("name.txt"), -1);
  EXPECT_EQ(FindLastSeparator("a\\b/c"), 3);
  EXPECT_EQ(FindLastSeparator("a/b\\c"), 3);
  EXPECT_EQ(FileNameOfPath("name.txt"), "name.txt");
  EXPECT_EQ(FileNameOfPath("a\\b/Zwei Achsen.zav"), "Zwei Achsen.zav");
  EXPECT_EQ(FileNameOfPath("a/b\\"), "");

  struct Case {
    const char* path;
    bool result;
    const char* expected;
  };
  // False means there was no separator, and the path stays as it was. Otherwise the name is cut
  // off and the path ends in exactly one "/": a closing backslash is turned, a double slash
  // shrinks to one, and earlier backslashes stay. For "/file" the root remains.
  const Case cases[] = {
      {"name.txt", false, "name.txt"},
      {"C:\\data\\file.txt", true, "C:\\data/"},
      {"/a/b//c.txt", true, "/a/b/"},
      {"/a/b/", true, "/a/b/"},
      {"/file", true, "/"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.path);
    CLunexString path(c.path);
    EXPECT_EQ(GetDirectoryOfPath(path), c.result);
    EXPECT_EQ(path, c.expected);
  }
}

// Each pair of dots becomes one "_", taken from the left, so "..." gives "_.". Separators and the
// special characters shown become one "_" each: "../../" turns into four. Single dots and blanks
// stay.
TEST(FileUtilPaths, MakeSafeFileName) {
  EXPECT_EQ(MakeSafeFileName("../../etc/passwd"), "____etc_passwd");
  EXPECT_EQ(MakeSafeFileName("a..b"), "a_b");
  EXPECT_EQ(MakeSafeFileName("..."), "_.");
  EXPECT_EQ(MakeSafeFileName("$x/y\\z%&*?:"), "_x_y_z_____");
  EXPECT_EQ(MakeSafeFileName("Motor 1.5 kW.png"), "Motor 1.5 kW.png");
}

TEST(FileUtilPaths, MakeRelativePath) {
  struct Case {
    const char* base;
    const char* path;
    const char* expected;
  };
  // The base is taken as a folder, with or without a closing slash. Both paths are compared folder
  // by folder after "." and ".." are resolved; each base folder left over gives one "../". From
  // "/x/y" to "/z" nothing is shared, so two steps up lead to "../../z". The result uses forward
  // slashes.
  const Case cases[] = {
      {"/a/b", "/a/c/f.txt", "../c/f.txt"},
      {"/a/b/", "/a/b/f.txt", "f.txt"},
      {"/a/bc", "/a/b/x", "../b/x"},  // a shared prefix of a name is no shared folder
      {"/x/y", "/z", "../../z"},
      {"/a/B", "/a/b/f", "../b/f"},  // names differ by case here
      {"\\a\\b", "\\a\\b\\c\\d.txt", "c/d.txt"},
      {"/a/./b/../c", "/a/c/d", "d"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.base) + " -> " + c.path);
    CLunexString out("unset");
    EXPECT_TRUE(MakeRelativePath(c.base, c.path, out));
    EXPECT_EQ(out, c.expected);
  }
  char cwd[4096];
  ASSERT_NE(getcwd(cwd, sizeof cwd), nullptr);
  CLunexString out;
  EXPECT_TRUE(MakeRelativePath("", std::string(cwd) + "/q/r.txt", out));  // empty base: the working folder
  EXPECT_EQ(out, "q/r.txt");
}

TEST_F(FileUtilTest, ShortAndLongPathsAreThePathsThemselves) {
  std::string file = WriteFixture("long name.txt", "");
  CLunexString out("unchanged");
  EXPECT_TRUE(GetShortPathUtf8(file, out));
  EXPECT_EQ(out, file);
  out = "unchanged";
  // Unlike the read helpers, a failure here leaves the output untouched.
  EXPECT_FALSE(GetShortPathUtf8(m_folder + "/missing", out));
  EXPECT_EQ(out, "unchanged");

  std::u16string wide(file.begin(), file.end());  // the fixture path is ASCII
  char16_t buffer[512];
  // On success the result is the length without the terminator; with too small a buffer it is one
  // more, the room needed including the terminator. A caller can therefore compare the result with
  // the buffer size to tell the cases apart. 0 means the path does not exist.
  EXPECT_EQ(LongPathName(wide.c_str(), buffer, 512), wide.size());
  EXPECT_EQ(std::u16string(buffer), wide);
  EXPECT_EQ(LongPathName(wide.c_str(), buffer, 4), wide.size() + 1);  // too small: the size needed
  std::u16string missing = wide + u".missing";
  EXPECT_EQ(LongPathName(missing.c_str(), buffer, 512), 0u);
}

TEST_F(FileUtilTest, SpecialFoldersComeFromXdgAndHome) {
  CScopedEnvironment home("HOME", (m_folder + "/home").c_str());
  CScopedEnvironment data("XDG_DATA_HOME", (m_folder + "/xdg/data").c_str());
  std::string homeFolder = m_folder + "/home";
  // Only the home folder is made here. The data folder is left missing on purpose, so that finding
  // it later proves the call created it.
  std::filesystem::create_directory(homeFolder);
  std::u16string out;
  ASSERT_TRUE(GetSpecialFolderPath(out, 40));  // the user's profile
  EXPECT_EQ(out, std::u16string(homeFolder.begin(), homeFolder.end()));
  // Application data (26) is made when missing: this kernel's version code is beyond 2500.
  ASSERT_GE(GetOSVersionCode(), 2500);
  ASSERT_TRUE(GetSpecialFolderPath(out, 26));
  std::string dataFolder = m_folder + "/xdg/data";
  EXPECT_EQ(out, std::u16string(dataFolder.begin(), dataFolder.end()));
  EXPECT_TRUE(std::filesystem::is_directory(dataFolder));
  EXPECT_FALSE(GetSpecialFolderPath(out, 0x99));
}

TEST(FileUtilSystem, DriveTypes) {
  EXPECT_EQ(GetDriveTypeUtf8(""), 0);
  std::ifstream mounts("/proc/mounts");
  std::string line;
  bool shmIsTmpfs = false;
  while (std::getline(mounts, line)) {
    // In a mount line the mount point and the type stand next to each other between blanks.
    // Matching those blanks keeps out longer paths that merely contain "/dev/shm".
    if (line.find(" /dev/shm tmpfs ") != std::string::npos) shmIsTmpfs = true;
  }
  if (!shmIsTmpfs) GTEST_SKIP() << "no tmpfs on /dev/shm";
  // The test never creates this file: the type is found from the path, backslashes included.
  EXPECT_EQ(GetDriveTypeUtf8("\\dev\\shm\\file"), 6);
}

TEST(FileUtilSystem, EnvironmentValuesAreRepaired) {
  CScopedEnvironment set("FILEUTIL_TEST_VALUE", "K\xE4se");
  CScopedEnvironment unset("FILEUTIL_TEST_UNSET", nullptr);
  CLunexString out;
  EXPECT_TRUE(GetEnvUtf8("FILEUTIL_TEST_VALUE", out));
  // The Latin-1 byte E4 comes back as the UTF-8 pair C3 A4. An unset variable gives false and an
  // empty output, so no earlier value lingers.
  EXPECT_EQ(static_cast<const std::string&>(out), "K\xC3\xA4se");
  out = "previous";
  EXPECT_FALSE(GetEnvUtf8("FILEUTIL_TEST_UNSET", out));
  EXPECT_EQ(out, "");
}

TEST(FileUtilSystem, LastErrorText) {
  // Set directly before the call, because other library calls in between may change errno. The
  // text is the error number, a colon and the system's message.
  errno = ENOENT;
  EXPECT_EQ(GetLastErrorText(), u"2: No such file or directory");
  errno = EACCES;
  EXPECT_EQ(GetLastErrorText(), u"13: Permission denied");
}

}  // namespace
