// FileSystemTest.cpp - tests of separators, name matching, status, enumeration and special folders.
#include "platform/files/FileSystem.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <map>
#include <optional>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "platform/tests/support/ScopedEnvironment.h"
#include "platform/tests/support/TempFolder.h"
#include "platform/tests/support/UnprivilegedRun.h"

namespace {

// A fresh folder for each test, removed with everything in it.
class FileSystemTest : public testing::Test {
protected:
  // Creates missing parent folders and replaces an existing file. The unnamed stream closes at the
  // end of its statement, so the content is complete on disk before the path is returned.
  std::string Write(const std::string& relativePath, const std::string& content) {
    std::filesystem::path path = std::filesystem::path(m_folder) / relativePath;
    std::filesystem::create_directories(path.parent_path());
    std::ofstream(path, std::ios::binary) << content;
    return path.string();
  }

  // Collects a whole search by name, which makes the result independent of the order the folder is
  // listed in and lets a name delivered twice be noticed. A search that cannot be opened gives the
  // same empty map as one without matches.
  std::map<std::string, CDirectoryEntry> Enumerate(const std::string& pattern) {
    std::map<std::string, CDirectoryEntry> entries;
    CDirectorySearch search;
    if (!search.Open(pattern)) return entries;
    CDirectoryEntry entry;
    while (search.Next(entry)) {
      EXPECT_EQ(entries.count(entry.name), 0u) << entry.name << " came twice";
      entries[entry.name] = entry;
    }
    return entries;
  }

  static std::string Read(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream content;
    content << in.rdbuf();
    return content.str();
  }

  // The names in a folder of the fixture, sorted: shows that no temporary file stayed behind.
  std::vector<std::string> NamesIn(const std::string& relativeFolder = "") const {
    std::vector<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(m_folder + "/" + relativeFolder)) {
      names.push_back(entry.path().filename().string());
    }
    // The directory iterator promises no order, so the comparison needs a sorted list.
    std::sort(names.begin(), names.end());
    return names;
  }

  CTempFolder m_tempFolder{"filesystem"};
  // Initialised from m_tempFolder, so it has to stay declared after it.
  const std::string m_folder = m_tempFolder.Path();
};

TEST(FileSystemNames, BackslashesBecomeSlashes) {
  EXPECT_EQ(ToSystemPath("C:\\data\\motor.png"), "C:/data/motor.png");
  EXPECT_EQ(ToSystemPath("a/b\\c"), "a/b/c");
  EXPECT_EQ(ToSystemPath(""), "");
}

TEST(FileSystemNames, PatternMatchingIgnoresCase) {
  struct Case {
    const char* pattern;
    const char* name;
    bool matches;
  };
  const Case cases[] = {
      {"*.*", "README", true},  // "*.*" means every name, with or without a dot
      {"*.*", ".profile", true},
      {"*", "Motor.PNG", true},
      {"*.png", "Motor.PNG", true},
      {"MOTOR.png", "motor.PNG", true},
      {"m?tor.*", "Motor.txt", true},
      {"m?tor.*", "Mtor.txt", false},
      {"*.txt", "notes.txt.bak", false},
      {"a*b*c", "aXXbYYc", true},
      {"a*b*c", "aXXbYY", false},
      {"*a*a*a*b", "aaaaaaaaaaaaaaaaaaaaaaaaaaaaaa", false},  // backtracking stays bounded
      {"\xC3\xA4*", "\xC3\x84pfel", true},                    // a-umlaut against A-umlaut
      {"?", "\xC3\xA4", true},                                // one character, two bytes
      {"??", "\xC3\xA4", false},
      {"", "a", false},
      {"abc", "ab", false},
  };
  // The pattern has to cover the whole name: "*.txt" does not match "notes.txt.bak", and "a*b*c"
  // fails on "aXXbYY" because no c is left for its last part. A question mark takes exactly one
  // character, neither none nor one byte of two.
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.pattern) + " ~ " + c.name);
    EXPECT_EQ(MatchFileNamePattern(c.pattern, c.name), c.matches);
  }
  EXPECT_EQ(CompareFileNamesNoCase("Motor.PNG", "motor.png"), 0);
  EXPECT_EQ(CompareFileNamesNoCase("\xC3\x84", "\xC3\xA4"), 0);
  // Ignoring case, a comes before B, although its byte 0x61 is greater than 0x42. The result is
  // used by its sign alone.
  EXPECT_LT(CompareFileNamesNoCase("a", "B"), 0);
  EXPECT_GT(CompareFileNamesNoCase("ab", "A"), 0);
  EXPECT_NE(CompareFileNamesNoCase("\xE4", "\xC3\xA4"), 0);  // a Latin-1 byte is no character
}

TEST_F(FileSystemTest, StatMapsModesToTheDesktopCodes) {
  std::string file = Write("data.bin", "12345");
  CPathStatus status;
  ASSERT_TRUE(StatPath(file, status));
  // The codes stand for a regular file, readable and writable. A folder carries 0x4000 in place of
  // 0x8000, and 0x0080 is absent for a file the caller may not write.
  EXPECT_EQ(status.mode, 0x8000u | 0x0100u | 0x0080u);
  EXPECT_EQ(status.size, 5);
  EXPECT_GT(status.writeTime, 0);

  ASSERT_TRUE(StatPath(m_folder, status));
  EXPECT_EQ(status.mode, 0x4000u | 0x0100u | 0x0080u);

  std::string backslashed = m_folder + "\\data.bin";
  ASSERT_TRUE(StatPath(backslashed, status));
  EXPECT_EQ(status.size, 5);

  CPathStatus untouched;
  // A marker value: a failed call must leave the caller's status as it was.
  untouched.size = 77;
  EXPECT_FALSE(StatPath(m_folder + "/missing", untouched));
  EXPECT_EQ(untouched.size, 77);
  EXPECT_FALSE(StatPath("", untouched));
}

TEST_F(FileSystemTest, StatKeepsTheTimesBelowTheSecond) {
  std::string file = Write("timed.bin", "x");
  // Access and write time apart by half a second in neighbouring seconds.
  const timespec times[2] = {{1000000000, 250000000}, {1000000001, 750000000}};
  ASSERT_EQ(utimensat(AT_FDCWD, file.c_str(), times, 0), 0);
  CPathStatus status;
  ASSERT_TRUE(StatPath(file, status));
  EXPECT_EQ(status.accessTime, 1000000000);
  EXPECT_EQ(status.accessNanoseconds, 250000000);
  EXPECT_EQ(status.writeTime, 1000000001);
  EXPECT_EQ(status.writeNanoseconds, 750000000);
  // utimensat sets only the access and write times, so for the creation time the test can check no
  // more than the valid range of 0 to 999999999.
  EXPECT_GE(status.creationNanoseconds, 0);
  EXPECT_LT(status.creationNanoseconds, 1000000000);
}

TEST_F(FileSystemTest, StatOfAReadOnlyFileForAnOrdinaryUser) {
  // Root may write to a file whatever its permission bits say, so the missing writable code can
  // only be seen by an ordinary user.
  RunUnprivileged(m_folder, [&] {
    // Written inside the run, so that the ordinary user owns the file and is allowed to change its
    // mode.
    std::string file = Write("locked.txt", "x");
    ASSERT_EQ(chmod(file.c_str(), 0444), 0);
    CPathStatus status;
    ASSERT_TRUE(StatPath(file, status));
    EXPECT_EQ(status.mode, 0x8000u | 0x0100u);
  });
}

TEST_F(FileSystemTest, EnumerationReportsAttributes) {
  Write("Motor.PNG", "png!");
  Write(".hidden", "");
  std::string locked = Write("locked.txt", "abc");
  ASSERT_EQ(chmod(locked.c_str(), 0444), 0);
  std::filesystem::create_directory(m_folder + "/Sub");
  std::filesystem::create_directory_symlink(m_folder + "/Sub", m_folder + "/link");
  // The target does not exist, so the entry has to be reported from the link alone.
  std::filesystem::create_symlink(m_folder + "/gone", m_folder + "/dangling");
  ASSERT_EQ(mkfifo((m_folder + "/pipe").c_str(), 0600), 0);

  auto entries = Enumerate(m_folder + "/*.*");
  std::vector<std::string> names;
  for (const auto& [name, entry] : entries) names.push_back(name);
  EXPECT_EQ(names, (std::vector<std::string>{".", "..", ".hidden", "Motor.PNG", "Sub", "dangling", "link",
                                             "locked.txt", "pipe"}));
  // The expected values add up from what each entry is: 0x10 for a folder, 0x20 for a plain file,
  // 0x02 for a name with a leading dot, 0x01 for a file without write permission, 0x400 for a link
  // and 0x04 for the pipe. A hidden plain file thus gives 0x22.
  EXPECT_EQ(entries["."].attributes, 0x10u);
  EXPECT_EQ(entries[".hidden"].attributes, 0x20u | 0x02u);
  EXPECT_EQ(entries["Motor.PNG"].attributes, 0x20u);
  EXPECT_EQ(entries["Motor.PNG"].size, 4u);
  EXPECT_EQ(entries["locked.txt"].attributes, 0x20u | 0x01u);
  EXPECT_EQ(entries["Sub"].attributes, 0x10u);
  EXPECT_EQ(entries["Sub"].size, 0u);
  // A link to a folder shows the folder's attribute together with the link mark; the dangling one
  // below has no target type to add.
  EXPECT_EQ(entries["link"].attributes, 0x10u | 0x400u);
  EXPECT_EQ(entries["dangling"].attributes, 0x400u);
  EXPECT_EQ(entries["pipe"].attributes, 0x04u);
}

TEST_F(FileSystemTest, EnumerationMatchesNamesAndFoldersWithoutCase) {
  Write("Sub/Motor.PNG", "");
  Write("Sub/gear.png", "");
  Write("Sub/notes.txt", "");

  // The folder is stored as "Sub" and asked for as "sub", and "*.PNG" has to find "gear.png" too.
  // Names come back as stored, not as the pattern spells them.
  auto entries = Enumerate(m_folder + "\\sub\\*.PNG");
  ASSERT_EQ(entries.size(), 2u);
  EXPECT_EQ(entries.count("Motor.PNG"), 1u);
  EXPECT_EQ(entries.count("gear.png"), 1u);

  EXPECT_TRUE(Enumerate(m_folder + "/missing/*.*").empty());
  CDirectorySearch search;
  EXPECT_FALSE(search.Open(m_folder + "/"));  // no name part
  CDirectoryEntry entry;
  // After a failed Open the search is simply at its end.
  EXPECT_FALSE(search.Next(entry));
}

TEST_F(FileSystemTest, ResolvePathCaseFindsTheStoredNames) {
  Write("Data/Motor.PNG", "");
  std::string resolved;
  EXPECT_TRUE(ResolvePathCase(m_folder + "/data/motor.png", resolved));
  EXPECT_EQ(resolved, m_folder + "/Data/Motor.PNG");

  // The separator at the end is kept, turned into a slash.
  EXPECT_TRUE(ResolvePathCase(m_folder + "\\DATA\\", resolved));
  EXPECT_EQ(resolved, m_folder + "/Data/");

  // An exact name wins over others that differ only in case.
  Write("Data/motor.png", "");
  // The folder is found without regard to case, then the exact "motor.png" is taken before
  // "Motor.PNG". This needs a file system that tells case apart, or the second Write would have
  // replaced the first file.
  EXPECT_TRUE(ResolvePathCase(m_folder + "/DATA/motor.png", resolved));
  EXPECT_EQ(resolved, m_folder + "/Data/motor.png");

  EXPECT_FALSE(ResolvePathCase(m_folder + "/data/missing/motor.png", resolved));
  // Even on failure the output is filled: the parts found carry their stored spelling, and those
  // from the first missing one on stay as asked.
  EXPECT_EQ(resolved, m_folder + "/Data/missing/motor.png");
  EXPECT_FALSE(ResolvePathCase("", resolved));

  // A path that exists as written comes back in the same form as one looked up part by part.
  const struct {
    std::string path;
    std::string resolved;
  } written[] = {
      {m_folder + "/Data/Motor.PNG", m_folder + "/Data/Motor.PNG"},
      {m_folder + "//Data///Motor.PNG", m_folder + "/Data/Motor.PNG"},
      {m_folder + "\\Data\\", m_folder + "/Data/"},
      {m_folder + "/Data/../Data/./motor.png", m_folder + "/Data/../Data/./motor.png"},
  };
  // Repeated separators shrink to one and backslashes become slashes, but "." and ".." stay in the
  // path: unlike MakeAbsolutePath, this function does not fold them.
  for (const auto& c : written) {
    SCOPED_TRACE(c.path);
    EXPECT_TRUE(ResolvePathCase(c.path, resolved));
    EXPECT_EQ(resolved, c.resolved);
  }
}

TEST_F(FileSystemTest, ResolvePathCaseOfARelativePath) {
  Write("Dir/File.TXT", "");
  std::string cwd;
  ASSERT_TRUE(GetCurrentFolder(cwd));
  ASSERT_TRUE(SetCurrentFolder(m_folder));
  std::string resolved;
  bool found = ResolvePathCase("dir/file.txt", resolved);
  // The working folder belongs to the whole process and the temporary one is about to be deleted,
  // so the old one is put back before the result is checked.
  ASSERT_TRUE(SetCurrentFolder(cwd));
  EXPECT_TRUE(found);
  // A relative path stays relative; only the case of its parts is corrected.
  EXPECT_EQ(resolved, "Dir/File.TXT");
}

TEST_F(FileSystemTest, AbsolutePathsFoldDots) {
  std::string cwd;
  ASSERT_TRUE(GetCurrentFolder(cwd));
  ASSERT_TRUE(SetCurrentFolder(m_folder));
  struct Case {
    std::string path;
    std::string expected;
  };
  const Case cases[] = {
      {"/a/./b/../c", "/a/c"},
      {"/a//b///", "/a/b/"},
      {"/..", "/"},
      {"/", "/"},
      {"x\\y\\..\\z\\", m_folder + "/x/z/"},
      {"x", m_folder + "/x"},
      {".", m_folder},
      {"", ""},
  };
  std::vector<std::string> results;
  // Results are collected first and compared later, so the working folder is restored before any
  // expectation is evaluated. In "/a/./b/../c" the dot vanishes and ".." removes b, which leaves
  // "/a/c". Above the root ".." has no effect, several slashes at the end become one, and an empty
  // path stays empty instead of turning into the working folder.
  for (const Case& c : cases) results.push_back(MakeAbsolutePath(c.path));
  ASSERT_TRUE(SetCurrentFolder(cwd));
  for (size_t i = 0; i < std::size(cases); ++i) {
    SCOPED_TRACE(cases[i].path);
    EXPECT_EQ(results[i], cases[i].expected);
  }
}

TEST_F(FileSystemTest, ChangesThroughBackslashedPaths) {
  std::string folder = m_folder + "\\new";
  ASSERT_TRUE(CreateFolderAtPath(folder));
  EXPECT_FALSE(CreateFolderAtPath(folder));  // exists already

  std::string file = m_folder + "\\new\\file.txt";
  EXPECT_TRUE(CreateNewFile(file));
  EXPECT_FALSE(CreateNewFile(file));  // never replaces
  EXPECT_TRUE(CanOpenForReadWrite(file));
  EXPECT_FALSE(CanOpenForReadWrite(m_folder + "/new/missing"));

  struct stat status {};
  ASSERT_TRUE(SetPathModeCodes(file, kPathModeReadable));
  // The system call takes names literally and a backslash is an ordinary character to it, so
  // finding the file under slashes proves that CreateNewFile translated the path.
  ASSERT_EQ(stat((m_folder + "/new/file.txt").c_str(), &status), 0);
  // No write bit may remain for owner, group or others.
  EXPECT_EQ(status.st_mode & 0222, 0u);
  EXPECT_NE(status.st_mode & S_IRUSR, 0u);
  ASSERT_TRUE(SetPathModeCodes(file, kPathModeReadable | kPathModeWritable));
  ASSERT_EQ(stat((m_folder + "/new/file.txt").c_str(), &status), 0);
  EXPECT_NE(status.st_mode & S_IWUSR, 0u);

  // The raw mode, the same for root: owner bits only are added.
  ASSERT_EQ(chmod((m_folder + "/new/file.txt").c_str(), 0400), 0);
  unsigned mode = 0;
  ASSERT_TRUE(GetPathMode(file, mode));
  EXPECT_EQ(mode, static_cast<unsigned>(S_IFREG | 0400));
  // The bits are added to those present: 0400 with 0200 and 0100 gives 0700, while group and
  // others stay at 0.
  ASSERT_TRUE(AddPathPermissions(file, S_IWUSR | S_IXUSR));
  ASSERT_TRUE(GetPathMode(file, mode));
  EXPECT_EQ(mode, static_cast<unsigned>(S_IFREG | 0700));
  EXPECT_FALSE(GetPathMode(m_folder + "/new/missing", mode));
  EXPECT_FALSE(AddPathPermissions(m_folder + "/new/missing", S_IWUSR));
  uint64_t device = 0, inode = 0, linkDevice = 0, linkInode = 0;
  ASSERT_EQ(symlink("file.txt", (m_folder + "/new/link").c_str()), 0);
  ASSERT_TRUE(GetFileIdentity(file, device, inode));
  // The identity is that of the link's target, so both names must give the same pair of device and
  // inode.
  ASSERT_TRUE(GetFileIdentity(m_folder + "/new/link", linkDevice, linkInode));
  EXPECT_EQ(std::make_pair(device, inode), std::make_pair(linkDevice, linkInode));
  ASSERT_TRUE(GetFileIdentity(folder, linkDevice, linkInode));
  EXPECT_NE(inode, linkInode);
  EXPECT_FALSE(GetFileIdentity(m_folder + "/new/missing", device, inode));
  // The link has to go as well, or the folder could not be removed at the end.
  EXPECT_EQ(RemoveFileAtPath(m_folder + "/new/link"), 0);
  // Sets the time to 1000 seconds after the epoch, far enough back that the touch below is
  // unmistakable.
  const timespec old[2] = {{1000, 0}, {1000, 0}};
  ASSERT_EQ(utimensat(AT_FDCWD, (m_folder + "/new/file.txt").c_str(), old, 0), 0);
  EXPECT_TRUE(TouchFileAtPath(file));
  ASSERT_EQ(stat((m_folder + "/new/file.txt").c_str(), &status), 0);
  // A minute of tolerance, because the check cannot know the exact second of the touch.
  EXPECT_GT(status.st_mtime, time(nullptr) - 60);
  EXPECT_FALSE(TouchFileAtPath(m_folder + "/new/missing"));

  // The two removal functions answer 0 for success and -1 for failure, unlike the calls above,
  // which return a bool.
  EXPECT_EQ(RemoveFolderAtPath(folder), -1);  // not empty
  EXPECT_EQ(RemoveFileAtPath(file), 0);
  EXPECT_EQ(RemoveFileAtPath(file), -1);
  EXPECT_EQ(RemoveFolderAtPath(folder), 0);
  EXPECT_FALSE(PathEntryExists(folder));
}

TEST_F(FileSystemTest, CreateFolderChainMakesWhatIsMissing) {
  // A plain file standing where a folder is wanted, for the two failing cases.
  Write("file", "x");
  struct Case {
    const char* relativePath;
    bool created;
    int error;
  } cases[] = {
      {"a\\b/c/", true, 0},  // every level new, either separator
      {"a/b", true, 0},      // there already
      {"file/sub", false, ENOTDIR},
      {"file", false, ENOTDIR},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.relativePath);
    // Starts at a value no case expects, so the 0 of a success has to be written too.
    int error = -1;
    EXPECT_EQ(CreateFolderChain(m_folder + "/" + c.relativePath, 0750, error), c.created);
    EXPECT_EQ(error, c.error);
  }
  // The mask can only be read by setting it, so the second call puts the old value back at once.
  mode_t mask = umask(022);
  umask(mask);
  for (const char* folder : {"/a", "/a/b", "/a/b/c"}) {
    struct stat status {};
    ASSERT_EQ(stat((m_folder + folder).c_str(), &status), 0) << folder;
    EXPECT_TRUE(S_ISDIR(status.st_mode)) << folder;
    // Each level made on the way gets the requested mode less the process's mask, not just the
    // last one. With a mask of 022 that is 0750 unchanged; with 077 it would be 0700.
    EXPECT_EQ(status.st_mode & 07777, 0750u & ~mask) << folder;
  }
}

TEST_F(FileSystemTest, ReplaceFileContentsWritesExactlyTheNewBytes) {
  // The length is given because the text holds a zero byte, at which a plain literal would end: 3
  // + 1 + 8 + 2 = 14 bytes.
  const std::string content("new\0contents\r\n", 14);
  const std::string bigContent(3 * 1024 * 1024, 'z');
  std::string existing = Write("existing.ini", "old contents that are longer than the new ones\n");
  ASSERT_EQ(chmod(existing.c_str(), 0640), 0);
  // Filled with a failure beforehand, so the call must reset both fields when it succeeds.
  CFileReplaceFailure failure{EFileReplaceStep::Write, -1};
  ASSERT_TRUE(ReplaceFileContents(existing, content, failure)) << failure.error;
  EXPECT_EQ(failure.step, EFileReplaceStep::None);
  EXPECT_EQ(failure.error, 0);
  // The new content is shorter than the old, so bytes left over from the old file would show here.
  EXPECT_EQ(Read(existing), content);
  struct stat status {};
  ASSERT_EQ(stat(existing.c_str(), &status), 0);
  EXPECT_EQ(status.st_mode & 07777, 0640u);  // the permissions stay

  // A mode given explicitly takes the place of the file's own 0640.
  ASSERT_TRUE(ReplaceFileContents(existing, bigContent, failure, 0604));
  EXPECT_EQ(Read(existing), bigContent);
  ASSERT_EQ(stat(existing.c_str(), &status), 0);
  EXPECT_EQ(status.st_mode & 07777, 0604u);

  // A new file, named with backslashes, gets what a plain creation gives.
  ASSERT_TRUE(ReplaceFileContents(m_folder + "\\created.ini", "", failure));
  EXPECT_EQ(Read(m_folder + "/created.ini"), "");
  const mode_t mask = umask(022);
  umask(mask);
  ASSERT_EQ(stat((m_folder + "/created.ini").c_str(), &status), 0);
  // With the usual mask of 022 this is 0644.
  EXPECT_EQ(status.st_mode & 07777, 0666u & ~mask);

  // Through a link, the target changes and the link stays a link.
  std::filesystem::create_symlink(existing, m_folder + "/link.ini");
  ASSERT_TRUE(ReplaceFileContents(m_folder + "/link.ini", "through the link", failure));
  // The new file must be put in place of the link's target; a rename onto the link's own name
  // would have turned it into a plain file.
  EXPECT_TRUE(IsSymbolicLinkPath(m_folder + "/link.ini"));
  EXPECT_EQ(Read(existing), "through the link");

  // The whole listing is compared, so a temporary file left by one of the replacements would fail
  // the test.
  EXPECT_EQ(NamesIn(), (std::vector<std::string>{"created.ini", "existing.ini", "link.ini"}));
}

TEST_F(FileSystemTest, AFailedReplaceLeavesTheOldFile) {
  // The rename cannot put a file in place of a folder: the temporary file was written and goes.
  std::filesystem::create_directories(m_folder + "/folder.ini/inside");
  CFileReplaceFailure failure;
  EXPECT_FALSE(ReplaceFileContents(m_folder + "/folder.ini", "text", failure));
  EXPECT_EQ(failure.error, EISDIR);
  // Neither the folder to be replaced nor the one around it may hold a leftover temporary file.
  EXPECT_EQ(NamesIn(), (std::vector<std::string>{"folder.ini"}));
  EXPECT_EQ(NamesIn("folder.ini"), (std::vector<std::string>{"inside"}));

  EXPECT_FALSE(ReplaceFileContents(m_folder + "/missing/file.ini", "text", failure));
  // The failure comes at the first step, before there is a temporary file to clean up.
  EXPECT_EQ(failure.step, EFileReplaceStep::OpenFolder);
  EXPECT_EQ(failure.error, ENOENT);

  std::string guarded = Write("guarded/file.ini", "old");
  // The folder can still be read and entered but takes no new entries, so the replacement fails
  // when it creates its temporary file, and the old file is never touched.
  ASSERT_EQ(chmod((m_folder + "/guarded").c_str(), 0555), 0);
  // Root is not held back by the folder's mode, so the refusal needs an ordinary user.
  RunUnprivileged(m_folder, [&] {
    CFileReplaceFailure denied;
    EXPECT_FALSE(ReplaceFileContents(guarded, "new", denied));
    EXPECT_EQ(denied.step, EFileReplaceStep::Create);
    EXPECT_EQ(denied.error, EACCES);
    EXPECT_EQ(Read(guarded), "old");
    EXPECT_EQ(NamesIn("guarded"), (std::vector<std::string>{"file.ini"}));
  });
}

// Both the test for a link and the removal act on the entry itself and do not follow it.
TEST_F(FileSystemTest, RemovingALinkKeepsItsTarget) {
  std::string target = Write("target.txt", "keep");
  std::string link = m_folder + "/link";
  std::filesystem::create_symlink(target, link);
  EXPECT_TRUE(IsSymbolicLinkPath(link));
  EXPECT_FALSE(IsSymbolicLinkPath(target));
  EXPECT_EQ(RemoveFileAtPath(link), 0);
  EXPECT_FALSE(PathEntryExists(link));
  EXPECT_TRUE(PathEntryExists(target));
}

TEST_F(FileSystemTest, ExecutableFiles) {
  std::string script = Write("run.sh", "#!/bin/sh\n");
  std::string document = Write("doc.txt", "");
  ASSERT_EQ(chmod(script.c_str(), 0755), 0);
  ASSERT_EQ(chmod(document.c_str(), 0644), 0);
  EXPECT_TRUE(IsExecutableFile(script));
  EXPECT_FALSE(IsExecutableFile(document));
  EXPECT_FALSE(IsExecutableFile(m_folder));  // folders have the x bit but are no programs
}

TEST(FileSystemSpecialFolders, XdgVariablesAndDefaults) {
  // Written with a slash at the end, which must not appear in the folders derived from it below.
  CScopedEnvironment home("HOME", "/home/tester/");
  {
    CScopedEnvironment config("XDG_CONFIG_HOME", "/etc/xdg-test/");
    EXPECT_EQ(GetSpecialFolder(ESpecialFolder::Config), "/etc/xdg-test");
  }
  {
    CScopedEnvironment config("XDG_CONFIG_HOME", "relative/config");  // ignored, as XDG asks
    EXPECT_EQ(GetSpecialFolder(ESpecialFolder::Config), "/home/tester/.config");
  }
  // A null value removes the variable, so the defaults below HOME apply.
  CScopedEnvironment data("XDG_DATA_HOME", nullptr);
  CScopedEnvironment cache("XDG_CACHE_HOME", nullptr);
  CScopedEnvironment state("XDG_STATE_HOME", nullptr);
  CScopedEnvironment dirs("XDG_DATA_DIRS", "/opt/share:/usr/share");
  EXPECT_EQ(GetSpecialFolder(ESpecialFolder::Home), "/home/tester");
  EXPECT_EQ(GetSpecialFolder(ESpecialFolder::Data), "/home/tester/.local/share");
  EXPECT_EQ(GetSpecialFolder(ESpecialFolder::Cache), "/home/tester/.cache");
  EXPECT_EQ(GetSpecialFolder(ESpecialFolder::State), "/home/tester/.local/state");
  {
    CScopedEnvironment relativeState("XDG_STATE_HOME", "state");
    EXPECT_EQ(GetSpecialFolder(ESpecialFolder::State), "/home/tester/.local/state");
  }
  // XDG_DATA_DIRS is a list separated by colons, and its first folder is the one used.
  EXPECT_EQ(GetSpecialFolder(ESpecialFolder::SharedData), "/opt/share");
  EXPECT_EQ(GetSpecialFolder(ESpecialFolder::System), "/usr/lib");
  {
    CScopedEnvironment tmp("TMPDIR", nullptr);
    CScopedEnvironment runtime("XDG_RUNTIME_DIR", nullptr);
    EXPECT_EQ(GetSpecialFolder(ESpecialFolder::Temp), "/tmp");
    // Without XDG_RUNTIME_DIR the runtime folder falls back to the temporary one.
    EXPECT_EQ(GetSpecialFolder(ESpecialFolder::Runtime), "/tmp");
  }
  CScopedEnvironment tmp("TMPDIR", "/var/tmp/");
  EXPECT_EQ(GetSpecialFolder(ESpecialFolder::Temp), "/var/tmp");
}

TEST(FileSystemEnvironment, ValuesAndUnsetVariables) {
  CScopedEnvironment set("FILESYSTEM_TEST_VALUE", "a b=c");
  CScopedEnvironment unset("FILESYSTEM_TEST_UNSET", nullptr);
  std::string value = "old";
  EXPECT_TRUE(GetEnvironmentValue("FILESYSTEM_TEST_VALUE", value));
  EXPECT_EQ(value, "a b=c");
  EXPECT_FALSE(GetEnvironmentValue("FILESYSTEM_TEST_UNSET", value));
  // An unset variable empties the output as well, so no old value can be mistaken for a result.
  EXPECT_EQ(value, "");
  EXPECT_FALSE(GetEnvironmentValue("", value));
  // An equals sign may stand in a value, as above, but not in a name.
  EXPECT_FALSE(GetEnvironmentValue("A=B", value));
}

TEST(FileSystemDrives, DriveTypesOfMountedFileSystems) {
  EXPECT_EQ(GetFileSystemDriveType(""), 0);
  // /dev/shm is a RAM file system wherever /proc/mounts lists it as tmpfs.
  std::ifstream mounts("/proc/mounts");
  std::string device, mountPoint, type;
  bool shmIsTmpfs = false;
  std::string line;
  while (std::getline(mounts, line)) {
    std::istringstream fields(line);
    // The first three fields of a line in /proc/mounts are the device, the mount point and the
    // file system type.
    fields >> device >> mountPoint >> type;
    if (mountPoint == "/dev/shm" && type == "tmpfs") shmIsTmpfs = true;
  }
  // The expected type depends on how the host is set up, so without tmpfs there is nothing to
  // compare.
  if (!shmIsTmpfs) GTEST_SKIP() << "no tmpfs on /dev/shm";
  EXPECT_EQ(GetFileSystemDriveType("/dev/shm"), 6);
  EXPECT_EQ(GetFileSystemDriveType("/dev/shm/not/there/yet"), 6);  // the nearest existing folder counts
}

TEST(FileSystemSystem, KernelVersionMatchesTheReleaseText) {
  std::ifstream release("/proc/sys/kernel/osrelease");
  std::string text;
  if (!std::getline(release, text)) GTEST_SKIP() << "no /proc/sys/kernel/osrelease";
  int major = -1;
  int minor = -1;
  ASSERT_TRUE(GetKernelVersion(major, minor));
  std::string prefix = std::to_string(major) + "." + std::to_string(minor);
  // A search backwards that starts at position 0 can only match there, so this tests whether the
  // text begins with the prefix.
  ASSERT_EQ(text.rfind(prefix, 0), 0u) << text;
  // The number must end where the prefix ends: "6.1" also begins "6.12", but the digit that
  // follows gives the wrong minor version away.
  EXPECT_TRUE(text.size() == prefix.size() || !std::isdigit(static_cast<unsigned char>(text[prefix.size()])))
      << text;
}

}  // namespace

namespace {

TEST(FileSystemRealPathTest, LinksAndDotsResolveToTheTarget) {
  CTempFolder folder("realpath");
  ASSERT_TRUE(CreateFolderAtPath(folder.PathOf("a")));
  ASSERT_TRUE(CreateNewFile(folder.PathOf("a/f.txt")));
  ASSERT_EQ(0, symlink(folder.PathOf("a").c_str(), folder.PathOf("link").c_str()));
  std::string real, expected;
  // The expected path is resolved too, because the temporary folder may itself lie behind a link.
  ASSERT_TRUE(ResolveRealPath(folder.PathOf("a/f.txt"), expected));
  // The link is followed before ".." applies: it leads to a, ".." goes up to the folder around it,
  // and a/f.txt is then the same file.
  EXPECT_TRUE(ResolveRealPath(folder.PathOf("link/../a/./f.txt"), real));
  EXPECT_EQ(real, expected);
  EXPECT_TRUE(ResolveRealPath(folder.Path() + "\\link\\f.txt", real));
  EXPECT_EQ(real, expected);
  EXPECT_FALSE(ResolveRealPath(folder.PathOf("missing"), real));
  // A failed call empties the output, which still held the path from the call before.
  EXPECT_TRUE(real.empty());
}

TEST(FileSystemRealPathTest, BelowARealFolderOnlyLinksCostAFullResolution) {
  CTempFolder scratch("realpath-below");
  std::string base;
  // The base passed to ResolveRealPathBelow has to be a real path already, so links in the
  // temporary folder's own path are resolved first.
  ASSERT_TRUE(ResolveRealPath(scratch.Path(), base));
  ASSERT_TRUE(CreateFolderAtPath(base + "/a"));
  ASSERT_TRUE(CreateNewFile(base + "/a/f.txt"));
  ASSERT_TRUE(CreateFolderAtPath(base + "/outside"));
  ASSERT_TRUE(CreateNewFile(base + "/outside/secret.txt"));
  // Points back to its own folder, so "self/self/f.txt" passes two links and still ends at
  // a/f.txt.
  ASSERT_EQ(0, symlink((base + "/a").c_str(), (base + "/a/self").c_str()));
  // Leads out of the folder asked about. Such a path counts as found, and only the resolved path
  // tells the caller that it lies outside.
  ASSERT_EQ(0, symlink((base + "/outside").c_str(), (base + "/a/out").c_str()));
  ASSERT_EQ(0, symlink((base + "/a/gone").c_str(), (base + "/a/dangling").c_str()));
  struct CBelowCase {
    const char* relative;
    bool found;
    std::string expected;  // the resolved path
    unsigned mode;         // the mode codes of what it names
  };
  // The expected modes have no writable code, even for files this test has just created, so they
  // are not the full codes that StatPath gives. An empty relative path names the base folder
  // itself.
  const CBelowCase cases[] = {
      {"", true, base + "/a", kPathModeDirectory | kPathModeReadable},
      {"f.txt", true, base + "/a/f.txt", kPathModeRegular | kPathModeReadable},
      {"self/self/f.txt", true, base + "/a/f.txt", kPathModeRegular | kPathModeReadable},
      {"out/secret.txt", true, base + "/outside/secret.txt", kPathModeRegular | kPathModeReadable},
      {"missing", false, "", 0},
      {"f.txt/deeper", false, "", 0},
      {"dangling", false, "", 0},
  };
  for (const CBelowCase& row : cases) {
    SCOPED_TRACE(row.relative);
    std::string resolved = "stale";
    CPathStatus status;
    // Like the stale text above, a value that the failing rows must see cleared, to 0 and an empty
    // string.
    status.mode = 0xffff;
    EXPECT_EQ(ResolveRealPathBelow(base + "/a", row.relative, resolved, status), row.found);
    EXPECT_EQ(resolved, row.expected);
    EXPECT_EQ(status.mode, row.mode);
    // Asked to open, it answers the same; only a plain file reached without a link comes open,
    // and the descriptor reads that file.
    int opened = 42;
    std::string again;
    CPathStatus openStatus;
    EXPECT_EQ(ResolveRealPathBelow(base + "/a", row.relative, again, openStatus, &opened), row.found);
    EXPECT_EQ(again, row.expected);
    EXPECT_EQ(openStatus.mode, row.mode);
    // "self/self/f.txt" ends at the same file but passes links, so it does not come open.
    const bool plainFile = std::string(row.relative) == "f.txt";
    // The descriptor variable started at 42, so rows that open nothing must have set it to a
    // negative value.
    EXPECT_EQ(opened >= 0, plainFile);
    if (opened >= 0) {
      struct stat openedStatus {};
      struct stat pathStatus {};
      EXPECT_EQ(0, fstat(opened, &openedStatus));
      EXPECT_EQ(0, stat(row.expected.c_str(), &pathStatus));
      // Equal inodes show that the descriptor belongs to the file at the resolved path.
      EXPECT_EQ(openedStatus.st_ino, pathStatus.st_ino);
      // The descriptor belongs to the caller, who has to close it after each call that opened one.
      close(opened);
    }
    // The version it reports is the file's own, and only for a plain file reached without a
    // link; given back as known, it spares the open, any other version does not.
    CFileVersion version;
    // A size no file can have marks the version as not reported.
    version.size = -1;
    EXPECT_EQ(ResolveRealPathBelow(base + "/a", row.relative, again, openStatus, &opened, &version),
              row.found);
    if (opened >= 0) close(opened);
    CFileVersion own;
    EXPECT_EQ(version.size != -1, plainFile);
    // The remaining checks need a version, which only the "f.txt" row gets.
    if (!plainFile) continue;
    ASSERT_TRUE(GetFileVersion(row.expected, own));
    EXPECT_EQ(version, own);
    EXPECT_TRUE(ResolveRealPathBelow(base + "/a", row.relative, again, openStatus, &opened, &version, &own));
    // The known version matched, so the file was not opened, though the path and mode are still
    // answered.
    EXPECT_EQ(opened, -1);
    EXPECT_EQ(openStatus.mode, row.mode);
    CFileVersion other = own;
    // A difference of a single nanosecond makes it another version, and the file is opened again.
    other.changedNanoseconds += 1;
    EXPECT_TRUE(
        ResolveRealPathBelow(base + "/a", row.relative, again, openStatus, &opened, &version, &other));
    EXPECT_GE(opened, 0);
    if (opened >= 0) close(opened);
  }
}

}  // namespace
