// FetraArchive.h - testing an update archive and unpacking it over the installation, all or nothing.
//
// The archive is read with libarchive (reading only: the files are written here): the extension
// "xz" or "txz" opens an xz-compressed file of one item without a path ("[Content]"), any other a
// 7z archive. No passphrase is ever given, so an encrypted archive is invalid.
//
// The test pass reads every item's data to nowhere and checks every place it would write; the
// extract pass writes every item under a private temporary name beside its target and only when
// all are written replaces the targets by rename, by an install journal (FetraInstallJournal.h)
// that puts the old files back when one rename fails and lets the next start finish an install
// that was killed. Either pass leaves the installation as it was when it fails or is stopped, and
// each first finishes what an interrupted install left in the extract folder.
//
// Nothing is ever written outside the extract folder: an item path that is absolute or has a ".."
// part is refused before anything is created; every open and create goes through the folder's
// handle with openat2 and RESOLVE_BENEATH, so no link (existing or extracted) leads a write out; a
// symbolic link is made only with a relative target that stays inside, a hard link only to an
// earlier item. Mode bits lose setuid, setgid, sticky and group or other write.
#pragma once

#include <atomic>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

#include "updater/FetraFiles.h"
#include "updater/FetraInstallJournal.h"

// The results of a pass; the numbers are kept as the updater has always reported them.
enum EFetraArchiveResult : int {
  kArchiveDone = 0,          // test passed with nothing locked, or extraction done
  kArchiveInternal = 1,      // no pass was asked for, or the library failed inside
  kArchiveInvalid = 2,       // cannot be opened, not a valid archive, damaged, or not all written
  kArchiveCannotWrite = 3,   // a place the archive would write cannot be written (not the own file)
  kArchiveOwnFile = 4,       // test passed; the running program is a target and a copy is made
  kArchiveCancelled = 5,     // stopped
  kArchiveRaised = 8,        // an error of unknown kind inside
  kArchiveOutOfMemory = 9,   // out of memory
  kArchiveSystemError = 10,  // any other system error
};

// Whether an item path stays below the extract folder: not empty, not absolute, no ".." part
// ("\" separates as "/" does).
[[nodiscard]] bool IsSafeArchiveItemPath(std::string_view itemPath);
// Whether a symbolic link made at the (safe) item path with this target points inside the
// extract folder: a relative target whose ".." parts never climb above the folder.
[[nodiscard]] bool IsSafeArchiveLinkTarget(std::string_view itemPath, std::string_view target);

struct CFetraArchiveJob {
  std::string archivePath;
  // When set, the archive's SHA-256 must be these hex digits (either case) before it is tested.
  std::optional<std::string> sha256;
  std::string extractFolder;  // absolute, without a final "/"
  bool mayChangeAttributes = true;
  const std::atomic<int>* cancel = nullptr;
  // The running program's file; a target with its identity is handed to a copy in copyFolder.
  std::string ownFilePath;
  std::string copyFolder;
  // Status line (may be null), progress line (may be null), bar position (-1: unchanged).
  std::function<void(const std::string*, const std::string*, int)> report;
  std::function<void(const std::string&)> message;
  std::function<void(bool)> enableStop;
  // Called at each step of the swap (see FetraSwapStep); tests stop or disturb the install there.
  FetraSwapStep swapStep;
};

struct CFetraArchiveTest {
  int result = kArchiveInternal;
  uint64_t totalBytes = 0;  // what the items decompress to
  std::string ownCopy;      // the copy of the running program (result 4)
};

// The test pass; never throws.
[[nodiscard]] CFetraArchiveTest TestFetraArchive(const CFetraArchiveJob& job);
// The extract pass, allowed to write totalBytes of file data; never throws.
[[nodiscard]] int ExtractFetraArchive(const CFetraArchiveJob& job, uint64_t totalBytes);
