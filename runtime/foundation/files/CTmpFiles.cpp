// CTmpFiles.cpp - the registry of temporary files: unguessable names, clean-up, retried deletions.
#include "foundation/files/CTmpFiles.h"

#include <unistd.h>

#include <atomic>
#include <cstring>
#include <ctime>
#include <string>

#include "foundation/files/CPathFinder.h"
#include "foundation/files/FileUtil.h"
#include "foundation/files/Utf8Conv.h"
#include "foundation/log/QNLogTrace.h"
#include "platform/files/FileSystem.h"
#include "platform/system/SystemInfo.h"

namespace {

// Random bytes in each name: 64 bits leave nothing to guess.
constexpr int kTmpFilesRandomBytes = 8;
constexpr const char* kTmpFilesPrivateFolderPrefix = "mekasto-";

// Numbers the names of the whole process; the first name gets 1.
std::atomic<unsigned long> g_tmpFilesNameCounter{0};

std::atomic<CTmpFiles*> g_applicationTmpFiles{nullptr};

// The "TEMP" folder of the application's path finder, else of a path finder of our own (the key
// needs no state of the finder).
bool TmpFilesGetTempKey(CLunexString& out, bool trailingSeparator) {
  if (CPathFinder* pathFinder = GetApplicationPathFinder())
    return pathFinder->GetPath("TEMP", out, trailingSeparator);
  CPathFinder pathFinder;
  return pathFinder.GetPath("TEMP", out, trailingSeparator);
}

// Makes (or checks) the private folder "<parent>/mekasto-<uid>": a real folder, no link, owned
// by this user, mode 0700.
bool TmpFilesEnsurePrivateFolder(const CLunexString& parent, CLunexString& folder) {
  std::string path = ToSystemPath(parent);
  while (path.size() > 1 && path.back() == '/') path.pop_back();
  if (path.empty()) return false;
  if (path.back() != '/') path += '/';
  const uid_t user = geteuid();
  path += kTmpFilesPrivateFolderPrefix + std::to_string(user);

  std::string error;
  const bool safe = EnsurePrivateFolder(path, error);
  if (!safe) QNLogTrace::GetInstance().Printf("CTmpFiles: %s: %s\n", path.c_str(), error.c_str());
  if (safe) folder = path;
  return safe;
}

}  // namespace

CTmpFiles::CTmpFiles() : m_lastRetryTime(CTmpFiles::GetCurrentTime()) {}

CTmpFiles::~CTmpFiles() {
  std::lock_guard<std::recursive_mutex> guard(m_lock);
  DeleteAll(true);
  // The last try at the end: a file that stays has nobody left to report to.
  for (const CLunexString& path : m_failedDeletions) (void)DeletePath(path);
}

int64_t CTmpFiles::GetCurrentTime() const { return static_cast<int64_t>(std::time(nullptr)); }

bool CTmpFiles::UseSystemTempDir() {
  CLunexString systemFolder;
  CLunexString privateFolder;
  if (!TmpFilesGetTempKey(systemFolder, false) || !TmpFilesEnsurePrivateFolder(systemFolder, privateFolder)) {
    return false;
  }
  std::lock_guard<std::recursive_mutex> guard(m_lock);
  m_tempDir = privateFolder;
  return true;
}

CLunexString CTmpFiles::GetSystemTempDir(bool trailingSeparator) {
  CLunexString folder;
  // Without a "TEMP" folder the answer is the empty folder, which the caller receives.
  (void)TmpFilesGetTempKey(folder, trailingSeparator);
  return folder;
}

bool CTmpFiles::AddDirectory(const CLunexString& path) {
  if (path.empty()) return false;
  std::lock_guard<std::recursive_mutex> guard(m_lock);
  if (m_keepDirectories) return true;
  // This system has no short names; the short form is the path itself.
  CLunexString shortPath(path);
  // Without a short form the path stays as it is.
  (void)GetShortPathUtf8(path, shortPath);
  m_directories.insert(shortPath);
  return true;
}

bool CTmpFiles::SetTempDir(const CLunexString& folder) {
  if (folder.empty()) return false;
  std::lock_guard<std::recursive_mutex> guard(m_lock);
  if (folder == m_tempDir) return true;
  CPathStatus status;
  if (!StatPath(folder, status) || (status.mode & kPathModeDirectory) == 0) return false;
  m_tempDir = folder;
  return true;
}

CLunexString CTmpFiles::GetTempDir() {
  std::lock_guard<std::recursive_mutex> guard(m_lock);
  // When that fails the folder stays empty, which is the documented answer.
  if (m_tempDir.empty()) (void)UseSystemTempDir();
  return m_tempDir;
}

CLunexString CTmpFiles::CreateUniqueName(const CLunexString& extension) {
  unsigned long counter = ++g_tmpFilesNameCounter;
  unsigned char randomBytes[kTmpFilesRandomBytes];
  if (!FillRandomBytes(randomBytes, kTmpFilesRandomBytes)) {
    QNLogTrace::GetInstance().Printf("CTmpFiles: no random bytes for a temporary name\n");
    return CLunexString();
  }
  CLunexString randomPart;
  BytesToHex(kTmpFilesRandomBytes, randomBytes, randomPart);
  CLunexString name;
  name.Format("t%d%05lu_%s.%s", static_cast<int>(gettid()), counter, randomPart.c_str(), extension.c_str());
  return name;
}

CLunexString CTmpFiles::CreateTempName(const CLunexString& extension) {
  const CLunexString name = CreateUniqueName(extension);
  if (name.empty()) return name;

  std::lock_guard<std::recursive_mutex> guard(m_lock);
  CLunexString folder = GetTempDir();
  if (folder.empty()) {
    QNLogTrace::GetInstance().Printf("CTmpFiles: no temporary folder for %s\n", name.c_str());
    return CLunexString();
  }
  CLunexString path = folder;
  if (!IsPathSeparator(path.back())) path += '/';
  path += name;
  // Register refuses only empty texts, and neither the set name nor the path is empty here.
  (void)Register(kDefaultFileSet, path);
  return path;
}

bool CTmpFiles::Register(const CLunexString& setName, const CLunexString& path) {
  if (setName.empty() || path.empty()) return false;
  std::lock_guard<std::recursive_mutex> guard(m_lock);
  m_fileSets[setName].insert(path);
  return true;
}

bool CTmpFiles::IsRegistered(const CLunexString& path) const {
  std::lock_guard<std::recursive_mutex> guard(m_lock);
  for (const auto& [name, files] : m_fileSets) {
    if (files.count(path) != 0) return true;
  }
  return false;
}

bool CTmpFiles::RemoveTempFile(const CLunexString& path, const CLunexString& setName) {
  std::lock_guard<std::recursive_mutex> guard(m_lock);
  if (GetCurrentTime() - m_lastRetryTime > kRetryIntervalSeconds) RetryFailedDeletions();

  auto set = m_fileSets.find(setName);
  if (set == m_fileSets.end()) return true;
  set->second.erase(path);
  if (DeletePath(path) == 0) return true;
  AddFailedDeletion(path);
  return false;
}

void CTmpFiles::PurgeOldFiles(int64_t ageSeconds, const CLunexString& setName) {
  // The set's paths are copied under the lock and checked without it, so that a request naming a
  // file meanwhile does not wait for the checks (the set may hold a page file for every request
  // of the last minutes). A path named after the copy is a new file, not an old one.
  std::vector<CLunexString> paths;
  int64_t now = 0;
  {
    std::lock_guard<std::recursive_mutex> guard(m_lock);
    auto set = m_fileSets.find(setName);
    if (set == m_fileSets.end()) return;
    now = GetCurrentTime();
    paths.assign(set->second.begin(), set->second.end());
  }
  std::vector<CLunexString> oldFiles;
  // Only the last write counts here: one status call per file, without the access questions a
  // full status asks as well.
  constexpr int64_t kNanosecondsPerSecond = 1000000000;
  for (const CLunexString& path : paths) {
    CFileVersion version;
    if (!GetFileVersion(path, version)) continue;
    // Whole seconds, rounded down as a status gives them.
    int64_t writeTime = version.modifiedNanoseconds / kNanosecondsPerSecond;
    if (version.modifiedNanoseconds % kNanosecondsPerSecond < 0) --writeTime;
    if (now - writeTime > ageSeconds) oldFiles.push_back(path);
  }
  // A failed deletion goes on the failed list and is retried later; the purge has no result to give.
  for (const CLunexString& path : oldFiles) (void)RemoveTempFile(path, setName);
}

void CTmpFiles::PurgeAllOldFiles(int64_t ageSeconds) {
  std::lock_guard<std::recursive_mutex> guard(m_lock);
  std::vector<CLunexString> setNames;
  for (const auto& set : m_fileSets) setNames.push_back(set.first);
  for (const CLunexString& setName : setNames) PurgeOldFiles(ageSeconds, setName);
}

void CTmpFiles::DeleteAll(bool withDirectories) {
  std::lock_guard<std::recursive_mutex> guard(m_lock);
  for (const auto& set : m_fileSets) {
    for (const CLunexString& path : set.second) {
      if (DeletePath(path) != 0) AddFailedDeletion(path);
    }
  }
  m_fileSets.clear();
  if (!withDirectories) return;
  // The clean-up at the end is best-effort: a folder that stays has nobody to report to.
  for (const CLunexString& directory : m_directories) (void)RemoveDirectoryTree(directory);
  m_directories.clear();
}

void CTmpFiles::SetKeepDirectories(bool keep) {
  std::lock_guard<std::recursive_mutex> guard(m_lock);
  m_keepDirectories = keep;
}

int CTmpFiles::DeletePath(const CLunexString& path) {
  if (!PathEntryExists(path)) return 0;
  // Whether the path is gone is checked next; that is the answer.
  (void)RemoveFileUtf8(path);
  return PathEntryExists(path) ? -1 : 0;
}

bool CTmpFiles::RemoveDirectoryTree(const CLunexString& path) {
  // DeleteDirectoryTree takes a path that does not exist as a pattern; a registered folder that
  // is already gone must not turn into a wildcard deletion.
  if (!PathEntryExists(path)) return true;
  return DeleteDirectoryTree(path, true, true) == 0;
}

void CTmpFiles::RetryFailedDeletions() {
  std::vector<CLunexString> stillFailing;
  for (auto failed = m_failedDeletions.rbegin(); failed != m_failedDeletions.rend(); ++failed) {
    if (DeletePath(*failed) != 0) stillFailing.insert(stillFailing.begin(), *failed);
  }
  m_failedDeletions.swap(stillFailing);
  m_lastRetryTime = GetCurrentTime();
}

void CTmpFiles::AddFailedDeletion(const CLunexString& path) {
  for (const CLunexString& failed : m_failedDeletions) {
    if (failed == path) return;
  }
  m_failedDeletions.push_back(path);
}

CTmpFiles* GetApplicationTmpFiles() { return g_applicationTmpFiles.load(); }

void SetApplicationTmpFiles(CTmpFiles* tmpFiles) { g_applicationTmpFiles.store(tmpFiles); }
