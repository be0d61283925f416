// CFileReplacementTest.cpp - a replacement gives the old file or the new one, never a broken one.
#include "platform/files/CFileReplacement.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <csignal>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "platform/files/FileSystem.h"
#include "platform/files/FileTransfer.h"
#include "platform/tests/support/SmallFileSystem.h"
#include "platform/tests/support/TempFolder.h"
#include "platform/tests/support/UnprivilegedRun.h"

namespace {

// Builds the fault to inject. For the Write step, bytesBefore is how much goes through before the
// failure, and an error of 0 stands for a write that takes no byte, which the save must report as
// EIO.
CFileReplaceFault ReplaceTestFault(EFileReplaceStep step, int error, uint64_t bytesBefore = 0,
                                   const char* pathPart = "") {
  CFileReplaceFault fault;
  fault.step = step;
  fault.error = error;
  fault.bytesBefore = bytesBefore;
  fault.pathPart = pathPart;
  return fault;
}

// Sets a fault for the time of a scope.
class CReplaceFaultScope {
public:
  // The fault is shared state outside this object and acts on later saves until it is cleared. The
  // scope must therefore cover just the calls that are meant to fail.
  explicit CReplaceFaultScope(const CFileReplaceFault& fault) { SetFileReplaceFaultForTesting(fault); }
  // Sets an empty fault rather than the one that was there before, so these scopes must not be
  // nested: the end of the inner one would also switch off the outer one.
  ~CReplaceFaultScope() { SetFileReplaceFaultForTesting(CFileReplaceFault{}); }
  // The destructor of a copy would clear the fault while the original scope still runs.
  CReplaceFaultScope(const CReplaceFaultScope&) = delete;
  CReplaceFaultScope& operator=(const CReplaceFaultScope&) = delete;
};

// A file that cannot be opened reads as empty text, without an error. The tests compare with text
// that is not empty, so a missing file still fails them.
std::string ReplaceTestRead(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream content;
  content << in.rdbuf();
  return content.str();
}

// The stream is a temporary and closes at the end of the statement, so the bytes are in the file
// when the function returns. Earlier contents are cut off first.
void ReplaceTestWrite(const std::string& path, const std::string& content) {
  std::ofstream(path, std::ios::binary) << content;
}

// Hidden names are listed too, which is how the tests see temporary files left behind. The sorting
// is needed because a folder gives its entries in no fixed order; it also puts names with a
// leading dot before those that start with a letter.
std::vector<std::string> ReplaceTestNames(const std::string& folder) {
  std::vector<std::string> names;
  for (const auto& entry : std::filesystem::directory_iterator(folder))
    names.push_back(entry.path().filename().string());
  std::sort(names.begin(), names.end());
  return names;
}

// Masks out the file type and keeps the permission bits with set-id and sticky. A path that cannot
// be read gives 0, which differs from the modes the tests expect.
mode_t ReplaceTestMode(const std::string& path) {
  struct stat status {};
  return stat(path.c_str(), &status) == 0 ? status.st_mode & 07777 : 0;
}

// A project file as the program writes it, and a second version far larger than the first.
const std::string kOldDocument =
    "<?xml version=\"1.0\"?>\n<data path=\"PROJECT\">" + std::string(1800, 'o') + "</data>\n";
// The size matters: at over 80000 bytes the text passes the 64 KiB mark, so a fault set there
// strikes in the middle of a write, and it cannot fit on the 64 KiB disk of
// AFullDiskKeepsTheSavedProject.
const std::string kNewDocument =
    "<?xml version=\"1.0\"?>\n<data path=\"PROJECT\">" + std::string(80000, 'n') + "</data>\n";

TEST(CFileReplacementTest, EveryFailedStepLeavesThePreviousFileByteForByte) {
  struct SCase {
    const char* name;
    CFileReplaceFault fault;
    // The expected step and error are listed apart from the fault because they can differ from it:
    // the write that takes no byte is injected with error 0 and reported as EIO.
    EFileReplaceStep step;
    int error;
  };
  const SCase cases[] = {
      {"folder cannot be opened", ReplaceTestFault(EFileReplaceStep::OpenFolder, EACCES),
       EFileReplaceStep::OpenFolder, EACCES},
      {"no temporary file", ReplaceTestFault(EFileReplaceStep::Create, EDQUOT), EFileReplaceStep::Create,
       EDQUOT},
      {"permissions refused", ReplaceTestFault(EFileReplaceStep::Permissions, EPERM),
       EFileReplaceStep::Permissions, EPERM},
      {"disk full at the start", ReplaceTestFault(EFileReplaceStep::Write, ENOSPC, 0),
       EFileReplaceStep::Write, ENOSPC},
      {"disk full after 64 KiB", ReplaceTestFault(EFileReplaceStep::Write, ENOSPC, 65536),
       EFileReplaceStep::Write, ENOSPC},
      {"file too large", ReplaceTestFault(EFileReplaceStep::Write, EFBIG, 4096), EFileReplaceStep::Write,
       EFBIG},
      // A device that takes nothing must end the save instead of being asked forever.
      {"write takes no byte", ReplaceTestFault(EFileReplaceStep::Write, 0, 100), EFileReplaceStep::Write,
       EIO},
      {"sync fails", ReplaceTestFault(EFileReplaceStep::SyncFile, EIO), EFileReplaceStep::SyncFile, EIO},
      {"delayed write error at close", ReplaceTestFault(EFileReplaceStep::CloseFile, EIO),
       EFileReplaceStep::CloseFile, EIO},
      {"rename refused", ReplaceTestFault(EFileReplaceStep::Rename, EXDEV), EFileReplaceStep::Rename, EXDEV},
  };
  for (const SCase& c : cases) {
    SCOPED_TRACE(c.name);
    CTempFolder temp("replacement");
    const std::string target = temp.PathOf("project.mkp");
    ReplaceTestWrite(target, kOldDocument);
    ASSERT_EQ(chmod(target.c_str(), 0640), 0);
    CFileReplaceFailure failure;
    {
      // The inner block ends the fault right after the save, so the checks that follow run without
      // it.
      CReplaceFaultScope fault(c.fault);
      EXPECT_FALSE(ReplaceFileContents(target, kNewDocument, failure));
    }
    EXPECT_EQ(failure.step, c.step);
    EXPECT_EQ(failure.error, c.error);
    EXPECT_EQ(ReplaceTestRead(target), kOldDocument);
    EXPECT_EQ(ReplaceTestMode(target), 0640u);
    // The one name left shows that the temporary file is gone too, whichever step failed.
    EXPECT_EQ(ReplaceTestNames(temp.Path()), std::vector<std::string>{"project.mkp"});

    // The log line names the file, the step and the system's reason.
    const std::string line = DescribeFileReplaceFailure(target, failure);
    EXPECT_NE(line.find("'" + target + "' not saved: "), std::string::npos) << line;
    EXPECT_NE(line.find(GetFileReplaceStepText(c.step)), std::string::npos) << line;
    EXPECT_NE(line.find(std::strerror(c.error)), std::string::npos) << line;

    // A file that did not exist before is not left behind half-made.
    const std::string created = temp.PathOf("new.mkp");
    {
      CReplaceFaultScope fault(c.fault);
      EXPECT_FALSE(ReplaceFileContents(created, kNewDocument, failure));
    }
    EXPECT_FALSE(PathEntryExists(created));
    EXPECT_EQ(ReplaceTestNames(temp.Path()), std::vector<std::string>{"project.mkp"});
  }
}

TEST(CFileReplacementTest, AFailedFolderSyncSaysTheNewBytesMayNotLast) {
  CTempFolder temp("replacement");
  const std::string target = temp.PathOf("axis.mka");
  ReplaceTestWrite(target, kOldDocument);
  CFileReplaceFailure failure;
  {
    CReplaceFaultScope fault(ReplaceTestFault(EFileReplaceStep::SyncFolder, EIO));
    // The folder is synced after the rename, so at this step the save reports failure although the
    // target already has the new bytes. A caller must look at the step before it takes false to
    // mean that the old file is still there.
    EXPECT_FALSE(ReplaceFileContents(target, kNewDocument, failure));
  }
  EXPECT_EQ(failure.step, EFileReplaceStep::SyncFolder);
  EXPECT_EQ(ReplaceTestRead(target), kNewDocument);
  EXPECT_EQ(ReplaceTestNames(temp.Path()), std::vector<std::string>{"axis.mka"});
  EXPECT_NE(DescribeFileReplaceFailure(target, failure).find("may not survive a crash"), std::string::npos);
}

TEST(CFileReplacementTest, AFaultHitsOnlyTheTargetsItNames) {
  CTempFolder temp("replacement");
  // The fault stays set for both saves. The first path contains "/projects/" and fails; the second
  // does not and goes through.
  CReplaceFaultScope fault(ReplaceTestFault(EFileReplaceStep::Write, ENOSPC, 0, "/projects/"));
  ASSERT_TRUE(CreateFolderAtPath(temp.PathOf("projects")));
  CFileReplaceFailure failure;
  EXPECT_FALSE(ReplaceFileContents(temp.PathOf("projects/a.mkp"), "x", failure));
  EXPECT_TRUE(ReplaceFileContents(temp.PathOf("settings.ini"), "x", failure));
  EXPECT_EQ(ReplaceTestRead(temp.PathOf("settings.ini")), "x");
}

TEST(CFileReplacementTest, OnlyRegularFilesAreReplaced) {
  CTempFolder temp("replacement");
  // A rename over a FIFO or a device would take it away; the save fails and the entry stays.
  const std::string fifo = temp.PathOf("pipe");
  ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
  std::filesystem::create_symlink("/dev/null", temp.PathOf("null-link"));
  // The second entry is a link, and the save judges what it points to: a link to a device is
  // refused just as the FIFO is.
  for (const std::string& path : {fifo, temp.PathOf("null-link")}) {
    SCOPED_TRACE(path);
    CFileReplaceFailure failure;
    EXPECT_FALSE(ReplaceFileContents(path, "text", failure));
    EXPECT_EQ(failure.step, EFileReplaceStep::Resolve);
    EXPECT_EQ(failure.error, EINVAL);
  }
  struct stat status {};
  ASSERT_EQ(lstat(fifo.c_str(), &status), 0);
  EXPECT_TRUE(S_ISFIFO(status.st_mode));
  // stat follows links where lstat does not. The device must still be a device, and the list of
  // names below shows that the link and the FIFO are still in place.
  ASSERT_EQ(stat("/dev/null", &status), 0);
  EXPECT_TRUE(S_ISCHR(status.st_mode));
  EXPECT_EQ(ReplaceTestNames(temp.Path()), (std::vector<std::string>{"null-link", "pipe"}));
}

TEST(CFileReplacementTest, PiecesGoInAtCommitAndAnAbandonedReplacementChangesNothing) {
  CTempFolder temp("replacement");
  const std::string target = temp.PathOf("store.xml");
  ReplaceTestWrite(target, kOldDocument);
  CFileReplaceFailure failure;
  {
    // Leaves its block without a Commit. The destructor then has to remove the hidden file, which
    // the checks after the block confirm.
    CFileReplacement replacement;
    ASSERT_TRUE(replacement.Begin(target, failure));
    ASSERT_TRUE(replacement.Write("<data>", failure));
    // While it runs, readers still see the old file; the new bytes wait in a hidden file beside it.
    EXPECT_EQ(ReplaceTestRead(target), kOldDocument);
    const std::vector<std::string> names = ReplaceTestNames(temp.Path());
    ASSERT_EQ(names.size(), 2u);
    // Searching backwards from position 0 can match only at the start, so this tests the prefix.
    // The name is the target's with a dot before and after it, plus six more characters: 11 + 6 =
    // 17 here.
    EXPECT_EQ(names[0].rfind(".store.xml.", 0), 0u) << names[0];
    EXPECT_EQ(names[0].size(), std::string(".store.xml.").size() + 6);
  }
  EXPECT_EQ(ReplaceTestRead(target), kOldDocument);
  EXPECT_EQ(ReplaceTestNames(temp.Path()), std::vector<std::string>{"store.xml"});

  CFileReplacement replacement;
  ASSERT_TRUE(replacement.Begin(target, failure));
  ASSERT_TRUE(replacement.Write("<data>", failure));
  ASSERT_TRUE(replacement.Write("</data>\n", failure));
  ASSERT_TRUE(replacement.Commit(failure));
  EXPECT_FALSE(replacement.IsActive());
  EXPECT_EQ(ReplaceTestRead(target), "<data></data>\n");
  EXPECT_EQ(ReplaceTestNames(temp.Path()), std::vector<std::string>{"store.xml"});
  // Over means over: nothing more goes in.
  EXPECT_FALSE(replacement.Write("more", failure));
  EXPECT_FALSE(replacement.Commit(failure));
}

// Root saving a user's file (a setting the program writes for that user) leaves it the user's.
// A save killed during its write (a child process, SIGKILL after its first bytes) leaves its
// hidden temporary file; the next save of the same file removes it, but not the temporary file
// of a save that still runs (it holds its lock), nor the files of another target or other hidden
// files. The program's start removes what is left of any target.
TEST(CFileReplacementTest, TheNextSaveRemovesWhatAKilledSaveLeft) {
  CTempFolder temp("replacement");
  const std::string target = temp.PathOf("plant.zav");
  ReplaceTestWrite(target, kOldDocument);
  // The save runs in a child process because it has to die without any cleanup. SIGKILL cannot be
  // caught, so no destructor runs and the temporary file stays behind as it would after a real
  // kill.
  const pid_t child = fork();
  ASSERT_GE(child, 0);
  if (child == 0) {
    CFileReplacement killed;
    CFileReplaceFailure childFailure;
    if (killed.Begin(target, childFailure) && killed.Write(kNewDocument.substr(0, 4096), childFailure))
      kill(getpid(), SIGKILL);
    // Reached if Begin or Write fails. _exit skips the destructors and exit handlers, so the child
    // does not delete the parent's temporary folder or go on with the test run.
    _exit(1);
  }
  int status = 0;
  // The wait also makes sure that the child is gone, and its lock on the temporary file with it,
  // before the next save decides whether that file is abandoned.
  ASSERT_EQ(waitpid(child, &status, 0), child);
  ASSERT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL) << "the child ended with " << status;
  std::vector<std::string> names = ReplaceTestNames(temp.Path());
  ASSERT_EQ(names.size(), 2u);
  ASSERT_EQ(names[0].rfind(".plant.zav.", 0), 0u) << names[0];
  EXPECT_EQ(ReplaceTestRead(target), kOldDocument) << "the killed save changed the target";
  // Beside it: another target's leftover, hidden files of other shapes.
  const std::vector<std::string> others = {".other.zav.Ab3dE9", ".plant.zav.short", ".plant.zav.ab-def",
                                           ".notes"};
  // Nobody holds a lock on these files, so only their names can keep them. The first has the right
  // shape but another target, the second a suffix of five characters, the third a dash among its
  // six, and the last no suffix at all.
  for (const std::string& name : others) ReplaceTestWrite(temp.PathOf(name), "x");

  CFileReplaceFailure failure;
  CFileReplacement running;
  // Begin already clears the killed save's file and creates its own. This replacement stays open
  // across the next save, so that save meets a temporary file of the same target that is still in
  // use.
  ASSERT_TRUE(running.Begin(target, failure));
  std::vector<std::string> expected = others;
  expected.push_back("plant.zav");
  const std::vector<std::string> withRunning = ReplaceTestNames(temp.Path());
  std::string runningName;
  for (const std::string& name : withRunning) {
    // The suffix cannot be known beforehand, so the running save's file is found as the one name
    // that is neither the target nor one of the files planted above.
    if (name != "plant.zav" && std::find(others.begin(), others.end(), name) == others.end())
      runningName = name;
  }
  ASSERT_FALSE(runningName.empty());
  EXPECT_NE(runningName, names[0]) << "the killed save's file is still there";
  ASSERT_TRUE(ReplaceFileContents(target, kNewDocument, failure));
  EXPECT_EQ(ReplaceTestRead(target), kNewDocument);
  expected.push_back(runningName);
  std::sort(expected.begin(), expected.end());
  EXPECT_EQ(ReplaceTestNames(temp.Path()), expected) << "the running save's file went, or another one";
  ASSERT_TRUE(running.Write("<data/>", failure));
  // Two saves of one target do not exclude each other: the last commit wins. The target goes from
  // the new document to the short text of the save that began earlier.
  ASSERT_TRUE(running.Commit(failure));
  EXPECT_EQ(ReplaceTestRead(target), "<data/>");

  // At the start: every target's leftover goes, the other hidden files stay.
  EXPECT_EQ(RemoveAbandonedReplacementFiles(temp.Path()), 1u);
  expected = {".notes", ".plant.zav.ab-def", ".plant.zav.short", "plant.zav"};
  EXPECT_EQ(ReplaceTestNames(temp.Path()), expected);
  EXPECT_EQ(RemoveAbandonedReplacementFiles(temp.PathOf("missing")), 0u);
}

TEST(CFileReplacementTest, TheFileKeepsItsOwnerAndMode) {
  // The rename puts a different file in the target's place, and root would own it. Owner, group
  // and mode therefore have to be carried over, and only root can set up a case where the owner
  // differs.
  if (geteuid() != 0) GTEST_SKIP() << "only root can make a file of another user's";
  const passwd* user = getpwnam(kUnprivilegedTestUser);
  if (user == nullptr) GTEST_SKIP() << "the user " << kUnprivilegedTestUser << " is missing";
  CTempFolder temp("replacement");
  const std::string target = temp.PathOf("user.ini");
  ReplaceTestWrite(target, kOldDocument);
  ASSERT_EQ(chown(target.c_str(), user->pw_uid, user->pw_gid), 0);
  ASSERT_EQ(chmod(target.c_str(), 0604), 0);
  CFileReplaceFailure failure;
  ASSERT_TRUE(ReplaceFileContents(target, kNewDocument, failure));
  struct stat status {};
  ASSERT_EQ(stat(target.c_str(), &status), 0);
  EXPECT_EQ(status.st_uid, user->pw_uid);
  EXPECT_EQ(status.st_gid, user->pw_gid);
  EXPECT_EQ(status.st_mode & 07777, 0604u);
}

TEST(CFileReplacementTest, ANameAtTheSystemsLimitStillGetsATemporaryFile) {
  CTempFolder temp("replacement");
  // 255 bytes is the usual limit for one file name on Linux. The normal temporary name would add
  // two dots and six characters, 263 in all, so the save must use a shorter one. The second save
  // shows that replacing an existing file works at this length too.
  const std::string target = temp.PathOf(std::string(255, 'n'));
  CFileReplaceFailure failure;
  ASSERT_TRUE(ReplaceFileContents(target, "long", failure)) << DescribeFileReplaceFailure(target, failure);
  ASSERT_TRUE(ReplaceFileContents(target, "longer", failure)) << DescribeFileReplaceFailure(target, failure);
  EXPECT_EQ(ReplaceTestRead(target), "longer");
}

TEST(CFileReplacementTest, AFullDiskKeepsTheSavedProject) {
  CTempFolder temp("replacement");
  const std::string projects = temp.PathOf("projects");
  ASSERT_TRUE(CreateFolderAtPath(projects));
  // Here the error comes from a real file system that runs full, not from an injected fault. Where
  // it cannot be mounted, the macro below skips the test.
  CSmallFileSystem disk(projects, 64 * 1024);
  SKIP_UNLESS_MOUNTED(disk);
  const std::string target = projects + "/project.mkp";
  CFileReplaceFailure failure;
  ASSERT_TRUE(ReplaceFileContents(target, kOldDocument, failure))
      << DescribeFileReplaceFailure(target, failure);

  EXPECT_FALSE(ReplaceFileContents(target, kNewDocument, failure));
  EXPECT_EQ(failure.step, EFileReplaceStep::Write);
  EXPECT_EQ(failure.error, ENOSPC);
  EXPECT_EQ(ReplaceTestRead(target), kOldDocument);
  EXPECT_EQ(ReplaceTestNames(projects), std::vector<std::string>{"project.mkp"});
  // The failed attempt gave its space back: a save that fits goes through.
  EXPECT_TRUE(ReplaceFileContents(target, kOldDocument + "<!-- again -->", failure))
      << DescribeFileReplaceFailure(target, failure);
}

TEST(CFileReplacementTest, AFailedCopyLeavesTheTargetItWasToReplace) {
  CTempFolder temp("replacement");
  const std::string source = temp.PathOf("source.rtf");
  const std::string target = temp.PathOf("report.rtf");
  ReplaceTestWrite(source, kNewDocument);
  ReplaceTestWrite(target, kOldDocument);
  for (bool failIfExists : {false, true}) {
    SCOPED_TRACE(failIfExists);
    const std::string copy = failIfExists ? temp.PathOf("new.rtf") : target;
    // The copy calls no replacement function here, yet the fault stops it, so CopyFileAtPath goes
    // through the same steps. One round copies over an existing file, the other to a new name, and
    // neither may leave a partial file.
    CReplaceFaultScope fault(ReplaceTestFault(EFileReplaceStep::Write, 0, 1000));
    EXPECT_FALSE(CopyFileAtPath(source, copy, failIfExists));
  }
  EXPECT_EQ(ReplaceTestRead(target), kOldDocument);
  EXPECT_EQ(ReplaceTestNames(temp.Path()), (std::vector<std::string>{"report.rtf", "source.rtf"}));
}

}  // namespace
