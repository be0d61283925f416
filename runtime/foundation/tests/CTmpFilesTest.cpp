// CTmpFilesTest.cpp - tests of the temporary-file registry: names, private folder, clean-up.
#include "foundation/files/CTmpFiles.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <ctime>
#include <fstream>
#include <mutex>
#include <optional>
#include <set>
#include <string>
#include <thread>
#include <vector>

#include "foundation/files/CPathFinder.h"
#include "platform/files/FileSystem.h"
#include "platform/tests/support/ScopedEnvironment.h"
#include "platform/tests/support/TempFolder.h"
#include "platform/tests/support/UnprivilegedRun.h"

namespace {

// The parts of a name "t<thread id><counter>_<16 hex digits>.<extension>": false when the name
// does not have that form.
bool SplitTmpFilesName(const std::string& name, const std::string& threadId, const std::string& extension,
                       std::string& counter, std::string& randomPart) {
  const std::string head = "t" + threadId;
  const std::string tail = "." + extension;
  // The size test has to come first. A name shorter than the tail would make name.size() -
  // tail.size() wrap around, and compare would throw. With thread 7 and "xml" the least size is 2
  // + 4 = 6, so "t7.xml" gets past this check and fails below for want of an underscore.
  if (name.size() < head.size() + tail.size() || name.compare(0, head.size(), head) != 0 ||
      name.compare(name.size() - tail.size(), tail.size(), tail) != 0) {
    return false;
  }
  // For thread 412, "t41200017_00ff00ff00ff00ff.xml" leaves "00017_00ff00ff00ff00ff" here, which
  // splits into the counter "00017" and the 16 digits after the underscore. Thread id and counter
  // have no separator between them, so the caller must supply the id.
  std::string middle = name.substr(head.size(), name.size() - head.size() - tail.size());
  size_t underscore = middle.find('_');
  if (underscore == std::string::npos) return false;
  // Both outputs are written before the digits are checked, so their contents mean something only
  // when the result is true.
  counter = middle.substr(0, underscore);
  randomPart = middle.substr(underscore + 1);
  auto all = [](const std::string& text, const char* allowed) {
    // find_first_not_of also returns npos for an empty text, hence the separate test for
    // emptiness.
    return !text.empty() && text.find_first_not_of(allowed) == std::string::npos;
  };
  // Five digits is the least for the counter, not a fixed width. The random part must have exactly
  // 16 digits, in lower case.
  return counter.size() >= 5 && all(counter, "0123456789") && randomPart.size() == 16 &&
         all(randomPart, "0123456789abcdef");
}

// A registry whose clock the test moves.
class CTmpFilesWithClock : public CTmpFiles {
public:
  // Starts at the real time and then stands still until a test assigns it, so the running time of
  // a test cannot push the registry over a retry interval.
  int64_t m_now = static_cast<int64_t>(std::time(nullptr));

protected:
  int64_t GetCurrentTime() const override { return m_now; }
};

// A path finder whose "TEMP" folder is the test's own.
class CTmpFilesTestPathFinder : public CPathFinder {
public:
  explicit CTmpFilesTestPathFinder(std::string temp) : m_temp(std::move(temp)) {}
  bool GetPath(const CLunexString& key, CLunexString& out, bool trailingSeparator) override {
    // Keys other than "TEMP" still get the ordinary answer of the base class.
    if (key != "TEMP") return CPathFinder::GetPath(key, out, trailingSeparator);
    // m_temp is expected without a separator at its end. One given with it would come out doubled
    // when trailingSeparator is set.
    out = m_temp + (trailingSeparator ? "/" : "");
    return true;
  }

private:
  std::string m_temp;
};

// A fresh folder with "systmp" as the system temporary folder ($TMPDIR) and "work" for files.
class CTmpFilesTest : public ::testing::Test {
protected:
  // m_privateFolder is only worked out here, not made. Each test decides what stands at that path
  // beforehand: nothing, a folder, a link or a plain file.
  void SetUp() override {
    MakeFolder("systmp");
    MakeFolder("work");
    m_work = m_root + "/work";
    m_privateFolder = m_root + "/systmp/mekasto-" + std::to_string(geteuid());
    m_tempEnvironment.emplace("TMPDIR", m_root + "/systmp");
  }

  // Ends the override while the folder it points to is still held by m_tempFolder, which goes
  // later with the fixture's members.
  void TearDown() override { m_tempEnvironment.reset(); }

  void MakeFolder(const std::string& relative) {
    // mkdir makes one level and fails on an existing entry, so tests must make parents first, such
    // as "work/tree" before "work/tree/sub". A failed ASSERT leaves this helper only; the calling
    // test runs on.
    ASSERT_EQ(mkdir((m_root + "/" + relative).c_str(), 0755), 0) << relative;
  }

  std::string MakeFile(const std::string& relative) {
    std::string path = m_root + "/" + relative;
    std::ofstream file(path, std::ios::binary);
    file << "temporary";
    // EXPECT is used because ASSERT cannot stand in a function that returns a value. The stream
    // closes on return, so callers find the finished file.
    EXPECT_TRUE(file.good()) << relative;
    return path;
  }

  // Sets access and write time alike, counted back from the real clock and not from the m_now of
  // CTmpFilesWithClock.
  static void SetWriteTime(const std::string& path, int64_t secondsAgo) {
    timespec times[2];
    times[0].tv_sec = static_cast<time_t>(std::time(nullptr) - secondsAgo);
    times[0].tv_nsec = 0;
    times[1] = times[0];
    ASSERT_EQ(utimensat(AT_FDCWD, path.c_str(), times, 0), 0) << path;
  }

  static bool Exists(const std::string& path) { return PathEntryExists(path); }

  // Must stay declared before m_root, which is initialised from it; members are initialised in
  // order of declaration.
  CTempFolder m_tempFolder{"tmpfiles"};
  const std::string m_root = m_tempFolder.Path();
  std::string m_work;
  std::string m_privateFolder;
  std::optional<CScopedEnvironment> m_tempEnvironment;
};

TEST_F(CTmpFilesTest, NamesAreDistinctUnguessableAndRegistered) {
  CTmpFiles tmpFiles;
  ASSERT_TRUE(tmpFiles.SetTempDir(m_work));
  // The id must be read on the thread that calls CreateTempName, because it becomes part of the
  // name.
  const std::string threadId = std::to_string(gettid());

  CLunexString first = tmpFiles.CreateTempName("xml");
  CLunexString second = tmpFiles.CreateTempName("xml");
  ASSERT_EQ(first.substr(0, m_work.size() + 1), m_work + "/");
  ASSERT_EQ(second.substr(0, m_work.size() + 1), m_work + "/");
  std::string firstName = first.substr(m_work.size() + 1);
  std::string secondName = second.substr(m_work.size() + 1);
  std::string firstCounter, firstRandom, secondCounter, secondRandom;
  ASSERT_TRUE(SplitTmpFilesName(firstName, threadId, "xml", firstCounter, firstRandom)) << firstName;
  ASSERT_TRUE(SplitTmpFilesName(secondName, threadId, "xml", secondCounter, secondRandom)) << secondName;
  // Counter and random part are compared separately, so a difference in one cannot hide a repeat
  // in the other.
  EXPECT_NE(firstCounter, secondCounter);
  EXPECT_NE(firstRandom, secondRandom);

  // The name is not created, only registered in "DEFFSET".
  EXPECT_FALSE(Exists(first));
  // The file is made before the removal because removing a path without a file counts as a success
  // too, and would say nothing about the registration.
  MakeFile("work/" + firstName);
  EXPECT_TRUE(tmpFiles.RemoveTempFile(first, "DEFFSET"));
  EXPECT_FALSE(Exists(first));

  // A folder without a separator at its end gets one; one with it keeps just that one.
  ASSERT_TRUE(tmpFiles.SetTempDir(m_work + "/"));
  CLunexString third = tmpFiles.CreateTempName("db3");
  // Two characters past the folder are compared, so the expected end is "/t". A doubled separator
  // would give "//" and fail.
  EXPECT_EQ(third.substr(0, m_work.size() + 2), m_work + "/t");
}

TEST_F(CTmpFilesTest, NamesFromManyThreadsNeverCollide) {
  CTmpFiles tmpFiles;
  ASSERT_TRUE(tmpFiles.SetTempDir(m_work));
  constexpr int kThreads = 4;
  constexpr int kNamesEach = 100;
  std::mutex namesLock;
  std::set<std::string> names;
  std::set<std::string> randomParts;
  std::vector<std::thread> threads;
  for (int t = 0; t < kThreads; ++t) {
    threads.emplace_back([&] {
      // Taken inside the worker, so each thread checks its names against its own id and not that
      // of the test's main thread.
      const std::string threadPrefix = m_work + "/t" + std::to_string(gettid());
      for (int i = 0; i < kNamesEach; ++i) {
        std::string name = tmpFiles.CreateTempName("html");
        // The lock is taken after CreateTempName, so calls into the registry can overlap and only
        // the two sets are guarded. Locking earlier would run the calls one after another and
        // leave nothing to test.
        std::lock_guard<std::mutex> guard(namesLock);
        EXPECT_EQ(name.substr(0, threadPrefix.size()), threadPrefix);
        names.insert(name);
        randomParts.insert(name.substr(name.find('_') + 1));
      }
    });
  }
  // The sets are read without the lock below, which is allowed because all workers have ended by
  // then.
  for (std::thread& thread : threads) thread.join();
  EXPECT_EQ(names.size(), static_cast<size_t>(kThreads * kNamesEach));
  // 4 threads with 100 names each must give 400 different random parts. Distinct names alone could
  // come from the thread id and the counter.
  EXPECT_EQ(randomParts.size(), static_cast<size_t>(kThreads * kNamesEach));
}

TEST_F(CTmpFilesTest, DefaultFolderIsPrivateToTheUser) {
  CTmpFiles tmpFiles;
  EXPECT_EQ(tmpFiles.GetSystemTempDir(true), m_root + "/systmp/");
  EXPECT_EQ(tmpFiles.GetSystemTempDir(false), m_root + "/systmp");
  // No folder was set, so the first request has to choose the default one and also make it: lstat
  // below expects it on disk.
  ASSERT_EQ(tmpFiles.GetTempDir(), m_privateFolder);
  struct stat status {};
  // lstat looks at the entry itself, whereas stat would follow a link and report the folder behind
  // it.
  ASSERT_EQ(lstat(m_privateFolder.c_str(), &status), 0);
  EXPECT_TRUE(S_ISDIR(status.st_mode));
  // The mask 07777 covers the set-id and sticky bits as well, so the mode must be 0700 with
  // nothing added.
  EXPECT_EQ(status.st_mode & 07777, 0700u);
  EXPECT_EQ(status.st_uid, geteuid());
  CLunexString name = tmpFiles.CreateTempName("db3");
  EXPECT_EQ(name.substr(0, m_privateFolder.size() + 2), m_privateFolder + "/t");
}

TEST_F(CTmpFilesTest, DefaultFolderOfOurOwnIsMadePrivateAgain) {
  MakeFolder("systmp/mekasto-" + std::to_string(geteuid()));
  // chmod sets the mode exactly, while a mode given to mkdir is cut down by the umask: 0777 under
  // a umask of 022 would become 0755.
  ASSERT_EQ(chmod(m_privateFolder.c_str(), 0777), 0);
  CTmpFiles tmpFiles;
  ASSERT_TRUE(tmpFiles.UseSystemTempDir());
  EXPECT_EQ(tmpFiles.GetTempDir(), m_privateFolder);
  struct stat status {};
  ASSERT_EQ(lstat(m_privateFolder.c_str(), &status), 0);
  EXPECT_EQ(status.st_mode & 07777, 0700u);
}

TEST_F(CTmpFilesTest, DefaultFolderRefusesALinkOrAFile) {
  MakeFolder("elsewhere");
  // The link leads to a real folder of the same user, so a check that followed links would accept
  // it. The refusal has to come from looking at the entry itself.
  ASSERT_EQ(symlink((m_root + "/elsewhere").c_str(), m_privateFolder.c_str()), 0);
  {
    CTmpFiles tmpFiles;
    EXPECT_FALSE(tmpFiles.UseSystemTempDir());
    // After a refusal there is no fallback to the shared "systmp" folder: the folder stays empty
    // and no name is handed out.
    EXPECT_EQ(tmpFiles.GetTempDir(), "");
    EXPECT_EQ(tmpFiles.CreateTempName("xml"), "");
  }
  // Removes the link and leaves "elsewhere" alone. The path must be free before a plain file can
  // take its place.
  ASSERT_EQ(unlink(m_privateFolder.c_str()), 0);
  MakeFile("systmp/mekasto-" + std::to_string(geteuid()));
  CTmpFiles tmpFiles;
  EXPECT_FALSE(tmpFiles.UseSystemTempDir());
  EXPECT_EQ(tmpFiles.CreateTempName("xml"), "");
}

TEST_F(CTmpFilesTest, DefaultFolderRefusesAnotherOwner) {
  MakeFolder("systmp/mekasto-" + std::to_string(geteuid()));
  // The mode is already the wanted one, which leaves the owner as the reason for the refusal.
  ASSERT_EQ(chmod(m_privateFolder.c_str(), 0700), 0);
  // Any id other than our own will do, and the group value -1 leaves the group unchanged. An
  // ordinary user may not give a folder away, so the test is skipped there.
  if (chown(m_privateFolder.c_str(), geteuid() + 4242, static_cast<gid_t>(-1)) != 0) {
    GTEST_SKIP() << "handing a folder to another user needs root";
  }
  CTmpFiles tmpFiles;
  EXPECT_FALSE(tmpFiles.UseSystemTempDir());
  EXPECT_EQ(tmpFiles.CreateTempName("xml"), "");
}

TEST_F(CTmpFilesTest, SystemFolderComesFromTheApplicationPathFinder) {
  MakeFolder("apptmp");
  CTmpFilesTestPathFinder pathFinder(m_root + "/apptmp");
  CPathFinder* previous = GetApplicationPathFinder();
  // $TMPDIR still points to "systmp" from SetUp, so the expected "apptmp" shows that the path
  // finder decides.
  SetApplicationPathFinder(&pathFinder);
  CTmpFiles tmpFiles;
  // The folder is looked up during this call, so it has to happen while the test's finder is
  // installed.
  CLunexString folder = tmpFiles.GetTempDir();
  // The finder is a local of this test, so the previous one must be back before the test ends, or
  // a dangling pointer would remain. It is restored ahead of the check for that reason.
  SetApplicationPathFinder(previous);
  EXPECT_EQ(folder, m_root + "/apptmp/mekasto-" + std::to_string(geteuid()));
}

struct CTmpFilesFolderCase {
  std::string folder;
  bool accepted;
  // The folder in force after the call, whether or not it was accepted.
  std::string expected;
};

TEST_F(CTmpFilesTest, SetTempDirTakesOnlyExistingFolders) {
  MakeFile("work/file.txt");
  MakeFolder("other");
  // The rows depend on their order, because one registry takes them all. A refused row expects the
  // folder of the last accepted row, here m_work. The last row shows that a backslash path is
  // found on disk and yet reported as it was given.
  const std::vector<CTmpFilesFolderCase> cases = {
      {m_work, true, m_work},
      {m_work, true, m_work},
      {"", false, m_work},
      {m_root + "/missing", false, m_work},
      {m_work + "/file.txt", false, m_work},
      {m_root + "\\other", true, m_root + "\\other"},
  };
  CTmpFiles tmpFiles;
  for (const CTmpFilesFolderCase& c : cases) {
    SCOPED_TRACE(c.folder);
    EXPECT_EQ(tmpFiles.SetTempDir(c.folder), c.accepted);
    EXPECT_EQ(tmpFiles.GetTempDir(), c.expected);
  }
}

TEST_F(CTmpFilesTest, RemoveTempFileDeletesOnlyThroughItsSet) {
  CTmpFiles tmpFiles;
  std::string registered = MakeFile("work/a.txt");
  std::string stranger = MakeFile("work/b.txt");
  ASSERT_TRUE(tmpFiles.Register("PAGES", registered));
  // A registration needs both a set name and a path.
  EXPECT_FALSE(tmpFiles.Register("", registered));
  EXPECT_FALSE(tmpFiles.Register("PAGES", ""));

  EXPECT_TRUE(tmpFiles.RemoveTempFile(registered, "PAGES"));
  EXPECT_FALSE(Exists(registered));
  // Gone already: still a success.
  EXPECT_TRUE(tmpFiles.RemoveTempFile(registered, "PAGES"));
  // No such set: nothing is deleted.
  EXPECT_TRUE(tmpFiles.RemoveTempFile(stranger, "NOSET"));
  // The call returned true although nothing was deleted, so true means that no deletion failed,
  // not that the file is gone.
  EXPECT_TRUE(Exists(stranger));
}

TEST_F(CTmpFilesTest, FailedDeletionIsRetriedAfterTheInterval) {
  CTmpFilesWithClock tmpFiles;
  const int64_t start = tmpFiles.m_now;
  // A path that cannot be deleted as a file, whoever we are: a folder with an entry in it.
  MakeFolder("work/stuck");
  MakeFile("work/stuck/inside");
  const std::string stuck = m_work + "/stuck";
  ASSERT_TRUE(tmpFiles.Register("DEFFSET", stuck));
  // The clock still stands at start, so the retry interval counts from there.
  EXPECT_FALSE(tmpFiles.RemoveTempFile(stuck, "DEFFSET"));
  EXPECT_TRUE(Exists(stuck));

  // The obstacle goes away; the path is now an ordinary file.
  ASSERT_EQ(std::system(("rm -rf '" + stuck + "'").c_str()), 0);
  MakeFile("work/stuck");
  std::string other = MakeFile("work/other");
  ASSERT_TRUE(tmpFiles.Register("DEFFSET", other));

  // The interval must be exceeded, not just reached: at start + interval the failed path is left
  // alone, one second later it is tried again.
  tmpFiles.m_now = start + CTmpFiles::kRetryIntervalSeconds;
  // Removing some other path of the set is what gives a failed one its chance. No timer is
  // involved in the test.
  EXPECT_TRUE(tmpFiles.RemoveTempFile(other, "DEFFSET"));
  EXPECT_TRUE(Exists(stuck)) << "retried before the interval had passed";

  tmpFiles.m_now = start + CTmpFiles::kRetryIntervalSeconds + 1;
  // This path was never registered and has no file, so the disappearance of "stuck" can only come
  // from the retry.
  EXPECT_TRUE(tmpFiles.RemoveTempFile(m_work + "/never-made", "DEFFSET"));
  EXPECT_FALSE(Exists(stuck));
}

TEST_F(CTmpFilesTest, FileInAProtectedFolderIsRetriedOnceItIsFree) {
  // Root may delete files whatever the folder's mode says, so the failure can be provoked only
  // without its rights.
  RunUnprivileged(m_root, [&] {
    CTmpFilesWithClock tmpFiles;
    MakeFolder("work/locked");
    std::string file = MakeFile("work/locked/page.html");
    ASSERT_TRUE(tmpFiles.Register("DEFFSET", file));
    // Deleting a file needs write permission on its folder, not on the file. Mode 0500 leaves
    // reading and searching, so the removal fails while the file stays visible.
    ASSERT_EQ(chmod((m_work + "/locked").c_str(), 0500), 0);
    EXPECT_FALSE(tmpFiles.RemoveTempFile(file, "DEFFSET"));
    EXPECT_TRUE(Exists(file));

    ASSERT_EQ(chmod((m_work + "/locked").c_str(), 0700), 0);
    // One second past the interval, because reaching it exactly is not enough for a retry.
    tmpFiles.m_now += CTmpFiles::kRetryIntervalSeconds + 1;
    EXPECT_TRUE(tmpFiles.RemoveTempFile(m_work + "/unrelated", "DEFFSET"));
    EXPECT_FALSE(Exists(file));
  });
}

TEST_F(CTmpFilesTest, PurgeRemovesOnlyFilesOlderThanTheAge) {
  CTmpFiles tmpFiles;
  std::string old = MakeFile("work/old.html");
  std::string young = MakeFile("work/young.html");
  std::string oldElsewhere = MakeFile("work/old.xml");
  // Against the limit of 120 seconds used below, 300 is clearly too old and 10 clearly young, so a
  // slow test run does not change the outcome.
  SetWriteTime(old, 300);
  SetWriteTime(young, 10);
  SetWriteTime(oldElsewhere, 300);
  const std::string notYetMade = m_work + "/later.html";
  ASSERT_TRUE(tmpFiles.Register("DEFFSET", old));
  ASSERT_TRUE(tmpFiles.Register("DEFFSET", young));
  ASSERT_TRUE(tmpFiles.Register("DEFFSET", notYetMade));
  ASSERT_TRUE(tmpFiles.Register("XML", oldElsewhere));

  // "old.xml" is just as old but registered in another set, so it must survive until every set is
  // purged.
  tmpFiles.PurgeOldFiles(120, "DEFFSET");
  EXPECT_FALSE(Exists(old));
  EXPECT_TRUE(Exists(young));
  EXPECT_TRUE(Exists(oldElsewhere));

  tmpFiles.PurgeAllOldFiles(120);
  EXPECT_FALSE(Exists(oldElsewhere));
  EXPECT_TRUE(Exists(young));

  // A name that had no file yet stayed registered and goes with the rest.
  MakeFile("work/later.html");
  // Age plays no part here: the young file goes too. Files already purged are no obstacle.
  tmpFiles.DeleteAll(false);
  EXPECT_FALSE(Exists(young));
  EXPECT_FALSE(Exists(notYetMade));
}

TEST_F(CTmpFilesTest, DeleteAllRemovesFoldersOnlyWhenAsked) {
  CTmpFiles tmpFiles;
  std::string file = MakeFile("work/a.txt");
  MakeFolder("work/report");
  MakeFile("work/report/page.html");
  ASSERT_TRUE(tmpFiles.Register("A", file));
  EXPECT_FALSE(tmpFiles.AddDirectory(""));
  // The page inside is never registered by itself; it goes with its folder.
  ASSERT_TRUE(tmpFiles.AddDirectory(m_work + "/report"));

  tmpFiles.DeleteAll(false);
  EXPECT_FALSE(Exists(file));
  EXPECT_TRUE(Exists(m_work + "/report/page.html"));
  // The earlier call with false left the folder registered, otherwise this one would have nothing
  // to remove.
  tmpFiles.DeleteAll(true);
  EXPECT_FALSE(Exists(m_work + "/report"));

  // While the keep flag is set folders are not registered.
  MakeFolder("work/kept");
  tmpFiles.SetKeepDirectories(true);
  // True is returned even though the folder is not taken into the registry, so callers cannot tell
  // from the result.
  EXPECT_TRUE(tmpFiles.AddDirectory(m_work + "/kept"));
  // The flag is cleared before the deletion, so the folder survives because it was never
  // registered and not because the flag is set at that moment.
  tmpFiles.SetKeepDirectories(false);
  tmpFiles.DeleteAll(true);
  EXPECT_TRUE(Exists(m_work + "/kept"));
}

TEST_F(CTmpFilesTest, FolderRemovalStaysInsideTheTree) {
  MakeFolder("outside");
  std::string precious = MakeFile("outside/precious.txt");
  // "gone*" below would match this name if a registered folder were used as a search pattern.
  std::string lookalike = MakeFile("work/gone-but-similar.txt");
  MakeFolder("work/tree");
  MakeFolder("work/tree/sub");
  MakeFile("work/tree/sub/deep.txt");
  // One link lies inside a registered tree, the other is itself the registered folder. In both
  // cases the link must go and its target must stay.
  ASSERT_EQ(symlink((m_root + "/outside").c_str(), (m_work + "/tree/link").c_str()), 0);
  ASSERT_EQ(symlink((m_root + "/outside").c_str(), (m_work + "/linked-tree").c_str()), 0);
  {
    // The inner scope ends the registry, and its destructor does the deletion that is checked
    // afterwards.
    CTmpFiles tmpFiles;
    ASSERT_TRUE(tmpFiles.AddDirectory(m_work + "/tree"));
    ASSERT_TRUE(tmpFiles.AddDirectory(m_work + "/linked-tree"));
    // A registered folder that no longer exists is no pattern for other files.
    ASSERT_TRUE(tmpFiles.AddDirectory(m_work + "/gone*"));
  }
  EXPECT_FALSE(Exists(m_work + "/tree"));
  EXPECT_FALSE(Exists(m_work + "/linked-tree"));
  EXPECT_TRUE(Exists(precious));
  EXPECT_TRUE(Exists(lookalike));
}

TEST_F(CTmpFilesTest, DestructionDeletesEveryRegisteredFile) {
  // Declared outside the inner scope, so the paths are still there to check once the registry is
  // gone.
  std::vector<std::string> files;
  MakeFolder("work/session");
  MakeFolder("work/session/charts");
  std::string chart = MakeFile("work/session/charts/torque.png");
  MakeFolder("work/stuck");
  MakeFile("work/stuck/inside");
  {
    CTmpFiles tmpFiles;
    ASSERT_TRUE(tmpFiles.SetTempDir(m_work));
    for (const char* extension : {"xml", "html", "db3"}) {
      CLunexString name = tmpFiles.CreateTempName(extension);
      // CreateTempName only hands out a name, so the file is written here. The temporary stream
      // closes at the end of the statement.
      std::ofstream(name) << "generated";
      files.push_back(name);
    }
    for (const char* setName : {"PAGES", "REPORTS"}) {
      std::string file = MakeFile("work/" + std::string(setName) + ".txt");
      ASSERT_TRUE(tmpFiles.Register(setName, file));
      files.push_back(file);
    }
    ASSERT_TRUE(tmpFiles.AddDirectory(m_work + "/session"));
    // A deletion that failed earlier is tried a last time.
    ASSERT_TRUE(tmpFiles.Register("PAGES", m_work + "/stuck"));
    // A failed removal must keep the path registered, or the destructor would know nothing of it.
    EXPECT_FALSE(tmpFiles.RemoveTempFile(m_work + "/stuck", "PAGES"));
    ASSERT_EQ(std::system(("rm -rf '" + m_work + "/stuck'").c_str()), 0);
    files.push_back(MakeFile("work/stuck"));
    // Without this check a file that was never made would pass as deleted below.
    for (const std::string& file : files) ASSERT_TRUE(Exists(file)) << file;
  }
  for (const std::string& file : files) EXPECT_FALSE(Exists(file)) << file;
  EXPECT_FALSE(Exists(chart));
  EXPECT_FALSE(Exists(m_work + "/session"));
}

}  // namespace
