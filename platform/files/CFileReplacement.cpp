// CFileReplacement.cpp - whole-file replacement through a synced temporary file and a rename.
#include "platform/files/CFileReplacement.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <charconv>
#include <cstdlib>
#include <cstring>
#include <mutex>
#include <string>
#include <vector>

#include "platform/PlatformLimits.h"
#include "platform/files/FileSystem.h"
#include "platform/system/SystemInfo.h"

namespace {

// ---- the test fault ----

std::mutex& ReplaceFaultLock() {
  static std::mutex lock;
  return lock;
}

CFileReplaceFault& ReplaceFaultStorage() {
  static CFileReplaceFault fault;
  return fault;
}

// The fault that hits this target, if one is set: a copy, so that it can be used unlocked.
bool ReplaceFaultFor(const std::string& target, CFileReplaceFault& fault) {
  std::lock_guard<std::mutex> guard(ReplaceFaultLock());
  const CFileReplaceFault& set = ReplaceFaultStorage();
  if (set.step == EFileReplaceStep::None) return false;
  if (!set.pathPart.empty() && target.find(set.pathPart) == std::string::npos) return false;
  fault = set;
  return true;
}

// Whether the step is to fail for this target; error receives the errno it fails with.
bool ReplaceStepFaulted(const std::string& target, EFileReplaceStep step, int& error) {
  CFileReplaceFault fault;
  if (!ReplaceFaultFor(target, fault) || fault.step != step) return false;
  error = fault.error;
  return true;
}

// write(2), except where a test fault limits what the temporary file takes: then the bytes up
// to the fault's offset are written and the write at the offset answers as the fault says.
ssize_t ReplaceSystemWrite(const std::string& target, int fd, uint64_t offset, const char* bytes,
                           size_t count) {
  CFileReplaceFault fault;
  if (ReplaceFaultFor(target, fault) && fault.step == EFileReplaceStep::Write) {
    if (offset >= fault.bytesBefore) {
      if (fault.error == 0) return 0;
      errno = fault.error;
      return -1;
    }
    if (count > fault.bytesBefore - offset) count = static_cast<size_t>(fault.bytesBefore - offset);
  }
  return write(fd, bytes, count);
}

// ---- names and modes ----

// The mode a plain creation gives a new file: 0666 less the process's umask, read from the
// kernel's status without changing the umask (umask(2) can only be read by setting it, which
// would race with other threads); 0600 when the status cannot be read.
mode_t ReadNewFileMode() {
  int fd = open("/proc/self/status", O_RDONLY | O_CLOEXEC);
  if (fd < 0) return 0600;
  std::string status;
  char buffer[4096];
  for (ssize_t n = 0; (n = read(fd, buffer, sizeof buffer)) > 0;)
    status.append(buffer, static_cast<size_t>(n));
  close(fd);
  constexpr std::string_view kUmaskField = "\nUmask:";
  size_t field = status.find(kUmaskField);
  if (field == std::string::npos) return 0600;
  size_t digits = status.find_first_not_of(" \t", field + kUmaskField.size());
  if (digits == std::string::npos) return 0600;
  unsigned mask = 0;
  const char* end = status.data() + status.size();
  if (std::from_chars(status.data() + digits, end, mask, 8).ec != std::errc()) return 0600;
  return static_cast<mode_t>(0666 & ~mask);
}

// ReadNewFileMode, read once: the program never sets its umask, and a page request writes a
// file, for which reading the kernel's status each time cost an open and two reads.
mode_t ReplaceNewFileMode() {
  static const mode_t mode = ReadNewFileMode();
  return mode;
}

constexpr size_t kReplaceRandomCharacters = 6;

// The start of the temporary names of a target: "." and its name, cut so that the whole name stays
// a valid one for a target whose own name is already near the limit, and ".".
std::string ReplaceTemporaryBase(const std::string& targetName) {
  return '.' + targetName.substr(0, kMaxReplaceNameBytes - kReplaceRandomCharacters - 2) + ".";
}

bool IsReplaceRandomCharacter(char character) {
  return (character >= 'A' && character <= 'Z') || (character >= 'a' && character <= 'z') ||
         (character >= '0' && character <= '9');
}

// Whether the name is a temporary name of the replacements: of the target's when a target name
// is given, else of any target.
bool IsReplaceTemporaryName(const std::string& name, const std::string& targetName) {
  const size_t randomStart =
      name.size() >= kReplaceRandomCharacters ? name.size() - kReplaceRandomCharacters : 0;
  if (randomStart < 3 || name[0] != '.' || name[randomStart - 1] != '.') return false;
  for (size_t index = randomStart; index < name.size(); ++index) {
    if (!IsReplaceRandomCharacter(name[index])) return false;
  }
  return targetName.empty() || name.compare(0, randomStart, ReplaceTemporaryBase(targetName)) == 0;
}

// Removes the temporary files of the name pattern in the folder that no replacement holds: a
// running one keeps its exclusive lock on its file until it ends. The count removed.
size_t RemoveAbandonedTemporaries(int folder, const std::string& targetName) {
  const int listed = dup(folder);
  DIR* directory = listed >= 0 ? fdopendir(listed) : nullptr;
  if (directory == nullptr) {
    if (listed >= 0) close(listed);
    return 0;
  }
  std::vector<std::string> names;
  while (const dirent* entry = readdir(directory)) {
    if (IsReplaceTemporaryName(entry->d_name, targetName)) names.emplace_back(entry->d_name);
  }
  closedir(directory);
  size_t removed = 0;
  for (const std::string& name : names) {
    const int fd = openat(folder, name.c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC | O_NOCTTY);
    if (fd < 0) continue;
    struct stat opened {};
    struct stat named {};
    // Only the regular file that still bears the name, and only when no replacement holds it.
    if (fstat(fd, &opened) == 0 && S_ISREG(opened.st_mode) && flock(fd, LOCK_EX | LOCK_NB) == 0 &&
        fstatat(folder, name.c_str(), &named, AT_SYMLINK_NOFOLLOW) == 0 && named.st_ino == opened.st_ino &&
        named.st_dev == opened.st_dev && unlinkat(folder, name.c_str(), 0) == 0) {
      ++removed;
    }
    close(fd);
  }
  return removed;
}

// Creates the temporary file in the folder, exclusively and never through a link, with mode
// 0600 until the permissions are set. The descriptor, or -1 with errno set.
int ReplaceCreateTemporary(int folder, const std::string& targetName, std::string& temporaryName) {
  static constexpr char kAlphabet[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789";
  constexpr size_t kAlphabetSize = sizeof kAlphabet - 1;
  const std::string base = ReplaceTemporaryBase(targetName);
  for (int attempt = 0; attempt < kMaxReplaceNameAttempts; ++attempt) {
    unsigned char random[kReplaceRandomCharacters];
    if (!FillRandomBytes(random, sizeof random)) {
      errno = EIO;
      return -1;
    }
    temporaryName = base;
    // 62 does not divide 256: the first characters come up slightly more often, which leaves
    // far more than enough to guess at.
    for (unsigned char byte : random) temporaryName += kAlphabet[byte % kAlphabetSize];
    const int fd = openat(folder, temporaryName.c_str(),
                          O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC | O_NOCTTY, 0600);
    if (fd >= 0 || errno != EEXIST) return fd;
  }
  errno = EEXIST;
  return -1;
}

}  // namespace

const char* GetFileReplaceStepText(EFileReplaceStep step) {
  switch (step) {
    case EFileReplaceStep::None:
      return "no step";
    case EFileReplaceStep::Resolve:
      return "look at the target";
    case EFileReplaceStep::OpenFolder:
      return "open the folder";
    case EFileReplaceStep::Create:
      return "create the temporary file";
    case EFileReplaceStep::Permissions:
      return "set the permissions";
    case EFileReplaceStep::Write:
      return "write the temporary file";
    case EFileReplaceStep::SyncFile:
      return "sync the temporary file";
    case EFileReplaceStep::CloseFile:
      return "close the temporary file";
    case EFileReplaceStep::Rename:
      return "rename the temporary file over the target";
    case EFileReplaceStep::SyncFolder:
      return "sync the folder";
  }
  return "no step";
}

std::string DescribeFileReplaceFailure(std::string_view path, const CFileReplaceFailure& failure) {
  char message[256];
  // The GNU strerror_r, which returns the text (in its buffer or a static one).
  const char* reason = strerror_r(failure.error, message, sizeof message);
  std::string text = '\'' + std::string(path) + "' not saved: " + GetFileReplaceStepText(failure.step) +
                     ": " + (reason != nullptr ? reason : "") + " (errno " + std::to_string(failure.error) +
                     ")";
  if (failure.step == EFileReplaceStep::SyncFolder)
    text += "; the new contents are in place but may not survive a crash";
  return text;
}

void SetFileReplaceFaultForTesting(const CFileReplaceFault& fault) {
  std::lock_guard<std::mutex> guard(ReplaceFaultLock());
  ReplaceFaultStorage() = fault;
}

CFileReplacement::~CFileReplacement() { Abandon(); }

void CFileReplacement::Abandon() {
  if (m_fileDescriptor >= 0) {
    close(m_fileDescriptor);
    m_fileDescriptor = -1;
    // The name was created by this replacement, in this folder: nobody else's file goes.
    (void)unlinkat(m_folderDescriptor, m_temporaryName.c_str(), 0);
  }
  if (m_lockDescriptor >= 0) {
    close(m_lockDescriptor);
    m_lockDescriptor = -1;
  }
  if (m_folderDescriptor >= 0) {
    close(m_folderDescriptor);
    m_folderDescriptor = -1;
  }
  m_temporaryName.clear();
  m_bytesWritten = 0;
}

void CFileReplacement::Fail(EFileReplaceStep step, int error, CFileReplaceFailure& failure) {
  failure.step = step;
  failure.error = error;
  Abandon();
}

bool CFileReplacement::Begin(std::string_view path, CFileReplaceFailure& failure, unsigned permissions,
                             EFileDurability durability) {
  Abandon();
  failure = CFileReplaceFailure{};
  m_durability = durability;
  m_target = ToSystemPath(path);
  int faultError = 0;
  if (m_target.empty()) {
    Fail(EFileReplaceStep::Resolve, ENOENT, failure);
    return false;
  }
  if (ReplaceStepFaulted(m_target, EFileReplaceStep::Resolve, faultError)) {
    Fail(EFileReplaceStep::Resolve, faultError, failure);
    return false;
  }
  struct stat oldStatus {};
  const bool exists = stat(m_target.c_str(), &oldStatus) == 0;
  if (exists) {
    // Only a regular file is replaced: a rename over a device or a FIFO would take it away
    // instead of writing to it, and a folder cannot be replaced by a file.
    if (!S_ISREG(oldStatus.st_mode)) {
      Fail(EFileReplaceStep::Resolve, S_ISDIR(oldStatus.st_mode) ? EISDIR : EINVAL, failure);
      return false;
    }
    // The rename goes to the file a link names, so that the link itself stays.
    char* resolved = realpath(m_target.c_str(), nullptr);
    if (resolved == nullptr) {
      Fail(EFileReplaceStep::Resolve, errno, failure);
      return false;
    }
    m_target = resolved;
    std::free(resolved);
  }
  const size_t slash = m_target.rfind('/');
  const std::string folder =
      slash == std::string::npos ? std::string(".") : m_target.substr(0, slash == 0 ? 1 : slash);
  const std::string name = slash == std::string::npos ? m_target : m_target.substr(slash + 1);
  if (name.empty()) {
    Fail(EFileReplaceStep::Resolve, EISDIR, failure);
    return false;
  }

  m_folderDescriptor = open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (m_folderDescriptor < 0 || ReplaceStepFaulted(m_target, EFileReplaceStep::OpenFolder, faultError)) {
    Fail(EFileReplaceStep::OpenFolder, m_folderDescriptor < 0 ? errno : faultError, failure);
    return false;
  }
  // What an earlier save of the target left behind when it was killed goes first.
  if (durability == EFileDurability::Durable) (void)RemoveAbandonedTemporaries(m_folderDescriptor, name);
  m_fileDescriptor = ReplaceCreateTemporary(m_folderDescriptor, name, m_temporaryName);
  if (m_fileDescriptor < 0 || ReplaceStepFaulted(m_target, EFileReplaceStep::Create, faultError)) {
    Fail(EFileReplaceStep::Create, m_fileDescriptor < 0 ? errno : faultError, failure);
    return false;
  }
  // The lock tells a clean-up that the file is in use; it is held on a descriptor of its own
  // until the file has its name or is gone, past the close of the written one.
  m_lockDescriptor = openat(m_folderDescriptor, m_temporaryName.c_str(), O_RDONLY | O_NOFOLLOW | O_CLOEXEC);
  if (m_lockDescriptor < 0 || flock(m_lockDescriptor, LOCK_EX | LOCK_NB) != 0) {
    Fail(EFileReplaceStep::Create, errno, failure);
    return false;
  }
  // The file keeps its owner where this process may give it one (root saving a user's file).
  // Before the mode: a change of owner clears the set-user-id bits.
  if (exists && (oldStatus.st_uid != geteuid() || oldStatus.st_gid != getegid()) &&
      fchown(m_fileDescriptor, oldStatus.st_uid, oldStatus.st_gid) != 0) {
    // Not permitted: the file belongs to the writer, as every file it makes does; no failure.
  }
  const mode_t mode = permissions != kKeepFilePermissions ? static_cast<mode_t>(permissions & 07777)
                      : exists                            ? (oldStatus.st_mode & 07777)
                                                          : ReplaceNewFileMode();
  if (fchmod(m_fileDescriptor, mode) != 0 ||
      ReplaceStepFaulted(m_target, EFileReplaceStep::Permissions, faultError)) {
    Fail(EFileReplaceStep::Permissions, faultError != 0 ? faultError : errno, failure);
    return false;
  }
  return true;
}

bool CFileReplacement::Write(std::string_view bytes, CFileReplaceFailure& failure) {
  if (!IsActive()) {
    failure = {EFileReplaceStep::Write, EBADF};
    return false;
  }
  while (!bytes.empty()) {
    const ssize_t written =
        ReplaceSystemWrite(m_target, m_fileDescriptor, m_bytesWritten, bytes.data(), bytes.size());
    if (written < 0 && errno == EINTR) continue;
    if (written <= 0) {
      // A write that takes nothing would be asked again forever; it counts as a device error.
      Fail(EFileReplaceStep::Write, written < 0 ? errno : EIO, failure);
      return false;
    }
    bytes.remove_prefix(static_cast<size_t>(written));
    m_bytesWritten += static_cast<uint64_t>(written);
  }
  return true;
}

bool CFileReplacement::Commit(CFileReplaceFailure& failure) {
  if (!IsActive()) {
    failure = {EFileReplaceStep::Rename, EBADF};
    return false;
  }
  const bool durable = m_durability == EFileDurability::Durable;
  int faultError = 0;
  if ((durable && fsync(m_fileDescriptor) != 0) ||
      ReplaceStepFaulted(m_target, EFileReplaceStep::SyncFile, faultError)) {
    Fail(EFileReplaceStep::SyncFile, faultError != 0 ? faultError : errno, failure);
    return false;
  }
  const int fd = m_fileDescriptor;
  m_fileDescriptor = -1;
  const bool closed = close(fd) == 0;
  const int closeError = errno;
  if (!closed || ReplaceStepFaulted(m_target, EFileReplaceStep::CloseFile, faultError)) {
    (void)unlinkat(m_folderDescriptor, m_temporaryName.c_str(), 0);
    Fail(EFileReplaceStep::CloseFile, !closed ? closeError : faultError, failure);
    return false;
  }
  const size_t slash = m_target.rfind('/');
  const std::string name = slash == std::string::npos ? m_target : m_target.substr(slash + 1);
  if (ReplaceStepFaulted(m_target, EFileReplaceStep::Rename, faultError) ||
      renameat(m_folderDescriptor, m_temporaryName.c_str(), m_folderDescriptor, name.c_str()) != 0) {
    const int error = faultError != 0 ? faultError : errno;
    (void)unlinkat(m_folderDescriptor, m_temporaryName.c_str(), 0);
    Fail(EFileReplaceStep::Rename, error, failure);
    return false;
  }
  m_temporaryName.clear();
  const bool synced = !durable || fsync(m_folderDescriptor) == 0 || errno == EINVAL;
  const int syncError = errno;
  const bool syncFaulted = ReplaceStepFaulted(m_target, EFileReplaceStep::SyncFolder, faultError);
  Abandon();
  if (!synced || syncFaulted) {
    failure = {EFileReplaceStep::SyncFolder, !synced ? syncError : faultError};
    return false;
  }
  return true;
}

bool ReplaceFileContents(std::string_view path, std::string_view content, CFileReplaceFailure& failure,
                         unsigned permissions, EFileDurability durability) {
  CFileReplacement replacement;
  return replacement.Begin(path, failure, permissions, durability) && replacement.Write(content, failure) &&
         replacement.Commit(failure);
}

size_t RemoveAbandonedReplacementFiles(std::string_view folder) {
  const std::string path = ToSystemPath(folder);
  const int fd = open(path.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (fd < 0) return 0;
  const size_t removed = RemoveAbandonedTemporaries(fd, std::string());
  close(fd);
  return removed;
}
