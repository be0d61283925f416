// CTmpFiles.h - the registry of temporary files: unguessable names, clean-up, retried deletions.
//
// The registry hands out names for temporary files, remembers them in named file sets (names
// from CreateTempName go into "DEFFSET"), deletes them when asked or when they have grown old,
// and removes everything it still knows of when it is destroyed: every file of every set, every
// registered folder with its contents, and the deletions that failed before.
//
// Names: "t", the calling thread's id, a process-wide counter of at least five digits (counted
// from 1), "_", 16 hexadecimal digits from the cryptographic random source, "." and the
// extension, e.g. "t123400001_3f09c2d4e5a6b7c8.xml". Thread id and counter keep the names apart;
// the random part makes them impossible to predict, so no other user can lay a file or link in
// the registry's way. The file itself is not created: the caller does, with O_EXCL where it
// matters.
//
// The default folder is private to the user: "<TEMP>/mekasto-<uid>" below the path finder's
// "TEMP" folder, created with mode 0700. An existing one is used only when it is a real folder
// (no symbolic link) owned by this user; its mode is set back to 0700. Otherwise no folder is
// taken and no name is handed out.
//
// Design notes:
// 1. One recursive lock guards the folder, the sets, the registered folders and the failed
//    deletions. A purge copies the set's paths under it, checks the files' ages without it, and
//    removes each old file through RemoveTempFile, which takes it again.
// 2. A deletion that fails (the path is still there afterwards) goes on the failed list. At most
//    every kRetryIntervalSeconds, the next RemoveTempFile first tries that list again.
// 3. Registered folders are removed with DeleteDirectoryTree, which never follows a symbolic
//    link out of the tree and leaves system entries (sockets, FIFOs, devices) in place.
#pragma once

#include <cstdint>
#include <map>
#include <mutex>
#include <set>
#include <vector>

#include "foundation/text/CLunexString.h"

class CTmpFiles {
public:
  // The set that CreateTempName registers its names in.
  static constexpr const char* kDefaultFileSet = "DEFFSET";
  // Failed deletions are tried again at most this often, so that removing many files does not
  // hammer the same stuck paths each time.
  static constexpr int64_t kRetryIntervalSeconds = 30;

  CTmpFiles();
  // Deletes every file of every set, removes every registered folder with its contents and tries
  // the failed deletions a last time.
  virtual ~CTmpFiles();
  CTmpFiles(const CTmpFiles&) = delete;
  CTmpFiles& operator=(const CTmpFiles&) = delete;

  // The folder becomes the private folder "<TEMP>/mekasto-<uid>" below the path finder's "TEMP"
  // folder (the application's path finder, else one of its own), made when missing. False, the
  // folder unchanged, when "TEMP" cannot be found out or the private folder cannot be made or is
  // not safe to use (a link, another owner, no folder); the reason goes to the process log.
  [[nodiscard]] virtual bool UseSystemTempDir();
  // The path finder's "TEMP" folder, with "/" appended when asked.
  virtual CLunexString GetSystemTempDir(bool trailingSeparator);
  // Registers a folder to be removed with all its contents at the end. False for an empty path;
  // true without registering anything while the keep flag is set.
  [[nodiscard]] virtual bool AddDirectory(const CLunexString& path);

  // False for an empty folder; true at once when it equals the current one; false, the folder
  // unchanged, when it is no existing folder; otherwise it becomes the temporary folder and true.
  [[nodiscard]] bool SetTempDir(const CLunexString& folder);
  // The temporary folder; while it is empty UseSystemTempDir is applied first (the result stays
  // empty when that fails).
  CLunexString GetTempDir();
  // A new unique, unguessable path in the temporary folder (see above), registered in "DEFFSET".
  // Names are handed out even when the folder no longer exists. Empty, with a line in the process
  // log, when there is no temporary folder or the random source fails.
  CLunexString CreateTempName(const CLunexString& extension);
  // The name part of such a path alone ("t<thread><counter>_<random>.<extension>"), neither
  // registered nor created; empty, with a line in the process log, when the random source fails.
  static CLunexString CreateUniqueName(const CLunexString& extension);
  // Adds the path to the named file set, creating the set. False when either text is empty.
  [[nodiscard]] bool Register(const CLunexString& setName, const CLunexString& path);
  // Whether the path, spelt as registered, is in one of the file sets: a file of this run that
  // goes at its end.
  bool IsRegistered(const CLunexString& path) const;
  // First retries the failed deletions when kRetryIntervalSeconds have passed since the last
  // retry. Then, when the set exists, the path is taken out of it and deleted; a failed deletion
  // goes on the failed list and gives false. True when the file is gone, and true without deleting
  // anything when the set does not exist.
  [[nodiscard]] bool RemoveTempFile(const CLunexString& path, const CLunexString& setName = kDefaultFileSet);
  // Removes every file of the set whose last modification lies more than the age back, with
  // RemoveTempFile. Files that do not exist (names not yet used) stay registered.
  void PurgeOldFiles(int64_t ageSeconds, const CLunexString& setName = kDefaultFileSet);
  // PurgeOldFiles for every set.
  void PurgeAllOldFiles(int64_t ageSeconds);
  // Deletes every file of every set and forgets the sets (failed deletions go on the failed list);
  // with withDirectories also removes every registered folder with its contents and forgets them.
  void DeleteAll(bool withDirectories);

  // While set, AddDirectory registers nothing (folders a user wants to look at afterwards).
  void SetKeepDirectories(bool keep);

protected:
  // The clock of the retry interval and of the file ages, in seconds since 1970-01-01 UTC. A test
  // seam: tests override it to show the retry without waiting. The constructor stamps the first
  // retry time with this class's own clock.
  virtual int64_t GetCurrentTime() const;

private:
  // The deletion step: 0 when the path is gone afterwards (also when it never existed), else -1.
  [[nodiscard]] static int DeletePath(const CLunexString& path);
  // Removes one registered folder with its contents; a folder that is already gone counts as
  // removed.
  [[nodiscard]] static bool RemoveDirectoryTree(const CLunexString& path);
  void RetryFailedDeletions();
  void AddFailedDeletion(const CLunexString& path);

  mutable std::recursive_mutex m_lock;
  CLunexString m_tempDir;
  std::set<CLunexString> m_directories;
  std::map<CLunexString, std::set<CLunexString>> m_fileSets;
  std::vector<CLunexString> m_failedDeletions;
  int64_t m_lastRetryTime = 0;
  bool m_keepDirectories = false;
};

// The application's temporary-file registry. The runtime host owns it (a member of the
// application object, destroyed at exit, which deletes every registered file) and registers it
// here, so that code below the host (the SQLite engine's copies from the distribution medium)
// reaches it without calling up into the host. Null until set; the host sets it back to null
// before the object goes.
CTmpFiles* GetApplicationTmpFiles();
void SetApplicationTmpFiles(CTmpFiles* tmpFiles);
