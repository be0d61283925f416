// CFileReplacement.h - the one way a file's whole contents are replaced: old file or new, never half.
//
// The new bytes go to a temporary file in the target's folder, under a name nobody can foresee
// (".<name>.<six random characters>", created exclusively, never through a link). Commit syncs
// it to the disk, renames it over the target and syncs the folder, so that after a crash, a kill
// or a full disk the target holds either its previous bytes or all of the new ones. Every other
// way out (a failed step, an abandoned replacement) removes the temporary file and leaves the
// target byte for byte as it was. A killed process can leave its temporary file behind; the
// target is never touched by that, and the next replacement of the same target removes it: a
// replacement holds an exclusive lock (flock) on its temporary file from its creation until it
// ends, and only a temporary file that nobody holds is removed.
//
// Steps, in order, each reported with the errno it failed with:
//   Resolve      the path is looked at: an existing target must be a regular file (a symbolic
//                link is followed: the link stays, the file it names gets the contents);
//   OpenFolder   the target's folder is opened (it must exist);
//   Create       the temporary file is created;
//   Permissions  it gets the target's owner (where this process may give it) and permissions,
//                or the permissions asked for;
//   Write        the bytes are written (a write that takes nothing counts as EIO);
//   SyncFile     the temporary file is synced to the disk (fsync);
//   CloseFile    and closed (a delayed write error shows here);
//   Rename       it is renamed over the target;
//   SyncFolder   the folder is synced, so that the rename itself survives a crash. This is the
//                one step after which the target already holds the new bytes: its failure says
//                that they may not survive a crash. A file system that cannot sync folders at
//                all (EINVAL) is taken as done.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

enum class EFileReplaceStep {
  None,
  Resolve,
  OpenFolder,
  Create,
  Permissions,
  Write,
  SyncFile,
  CloseFile,
  Rename,
  SyncFolder,
};

// Where a replacement failed and why.
struct CFileReplaceFailure {
  EFileReplaceStep step = EFileReplaceStep::None;
  int error = 0;  // the errno of the step
};

// What the step did, as a log line says it ("write the temporary file").
const char* GetFileReplaceStepText(EFileReplaceStep step);

// The failure for a log line: "'<path>' not saved: <step>: <system message> (errno <n>)"; for a
// failed folder sync it says that the new contents are in place but may not survive a crash.
std::string DescribeFileReplaceFailure(std::string_view path, const CFileReplaceFailure& failure);

// Tells a replacement to keep the permissions the file has.
inline constexpr unsigned kKeepFilePermissions = ~0u;

// Whether a replacement must survive a crash. Durable: the steps above, both syncs included.
// Temporary, for a file of the program's own that no later run reads (a page file in its private
// temporary folder, removed at its end): both syncs are left out, and so is the look for what an
// earlier, killed save of the target left behind (a name handed out new in this run has no earlier
// save). Readers still see the old file or the new one, never half of one, but a crash of the
// system may lose the new bytes or the rename.
enum class EFileDurability { Durable, Temporary };

// One replacement of a file's contents: Begin, any number of Write calls, Commit. A replacement
// that is destroyed or begun again without a successful Commit is abandoned: its temporary file
// goes and the target stays as it was. Not copyable; one thread at a time.
class CFileReplacement {
public:
  CFileReplacement() = default;
  ~CFileReplacement();
  CFileReplacement(const CFileReplacement&) = delete;
  CFileReplacement& operator=(const CFileReplacement&) = delete;

  // Prepares the replacement of the file at path ("\" counts as "/"), or its creation: the
  // temporary file exists afterwards. The file gets the permissions given, or with
  // kKeepFilePermissions the ones it had (a new file: 0666 less the umask, as a plain creation
  // gives). False, with the failed step in failure, when that cannot be done; nothing changed.
  [[nodiscard]] bool Begin(std::string_view path, CFileReplaceFailure& failure,
                           unsigned permissions = kKeepFilePermissions,
                           EFileDurability durability = EFileDurability::Durable);
  // Appends the bytes to the temporary file. False, with the step in failure, when they could
  // not all be written; the replacement is abandoned then.
  [[nodiscard]] bool Write(std::string_view bytes, CFileReplaceFailure& failure);
  // Puts the new file in place (see the steps above). False, with the step in failure, when a
  // step failed; the replacement is over either way.
  [[nodiscard]] bool Commit(CFileReplaceFailure& failure);
  // Gives the replacement up; the target stays as it was.
  void Abandon();
  // Whether Begin succeeded and neither Commit nor Abandon has ended the replacement yet.
  bool IsActive() const { return m_fileDescriptor >= 0; }
  // The file the contents go to, once Begun (symbolic links resolved).
  const std::string& GetTargetPath() const { return m_target; }

private:
  void Fail(EFileReplaceStep step, int error, CFileReplaceFailure& failure);

  std::string m_target;         // the file to replace
  std::string m_temporaryName;  // the temporary file's name in the folder
  int m_folderDescriptor = -1;  // the target's folder, open while the replacement runs
  int m_fileDescriptor = -1;    // the temporary file
  int m_lockDescriptor = -1;    // the temporary file again, holding its lock
  uint64_t m_bytesWritten = 0;
  EFileDurability m_durability = EFileDurability::Durable;
};

// Removes from the folder the temporary files that replacements of any target left behind
// (".<name>.<six letters or digits>" that no running replacement holds), as a program does at its
// start for the folder it saves to. The count removed; 0 also when the folder cannot be read.
size_t RemoveAbandonedReplacementFiles(std::string_view folder);

// ---- failures for tests ----

// A failure a test makes the replacements of this process meet, in place of a full disk, a
// broken device or a folder that refuses the rename. With step Write, the first bytesBefore
// bytes of each replacement are written and the write after them fails with error (0: the write
// takes no byte, as a device that accepts nothing); with any other step, that step fails with
// error. Only targets whose path contains pathPart are hit (an empty part hits every target).
struct CFileReplaceFault {
  EFileReplaceStep step = EFileReplaceStep::None;
  int error = 0;
  uint64_t bytesBefore = 0;
  std::string pathPart;
};

// Sets the failure every later replacement meets, until a fault with step None ends it. For
// tests only: nothing in the program calls it.
void SetFileReplaceFaultForTesting(const CFileReplaceFault& fault);
