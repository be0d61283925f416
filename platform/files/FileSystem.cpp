// FileSystem.cpp - the POSIX implementation of the file service.
#include "platform/files/FileSystem.h"

#include "platform/PlatformLimits.h"
#include "platform/text/Unicode.h"

#include <dirent.h>
#include <fcntl.h>
#include <pwd.h>
#include <sys/stat.h>
#include <sys/statfs.h>
#include <sys/sysmacros.h>
#include <sys/utsname.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <charconv>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <vector>

namespace {

// ---- case folding ----

// Bytes that are not valid UTF-8 decode to values above the Unicode range, so they never fold
// and never equal a real character.
constexpr uint32_t kFsInvalidByteBase = 0x110000;

// UTF-8 continuation bytes have the form 10xxxxxx, so the top two bits alone decide.
bool FsIsContinuation(unsigned char byte) { return (byte & 0xC0) == 0x80; }

// Decodes the character at pos and advances pos past it.
uint32_t FsDecodeCharacter(std::string_view text, size_t& pos) {
  // Reads go through unsigned char, since a signed char would turn bytes from 0x80 up into
  // negative values and break the mask tests below. The caller must pass a pos inside the text.
  // For the bytes C3 A9 the lead gives 3 and the continuation 0x29, so the result is 3 * 64 + 0x29
  // = 0xE9 and pos moves by 2.
  auto byteAt = [&text](size_t i) { return static_cast<unsigned char>(text[i]); };
  unsigned char lead = byteAt(pos);
  size_t length = 0;
  uint32_t code = 0;
  if (lead < 0x80) {
    ++pos;
    return lead;
  }
  if ((lead & 0xE0) == 0xC0) {
    length = 2;
    code = lead & 0x1F;
  } else if ((lead & 0xF0) == 0xE0) {
    length = 3;
    code = lead & 0x0F;
  } else if ((lead & 0xF8) == 0xF0) {
    length = 4;
    code = lead & 0x07;
  }
  // A stray continuation byte, an impossible lead or a sequence cut off by the end of the text
  // uses up one byte. A lone 0xFF becomes 0x1100FF, so different bad bytes stay different from
  // each other.
  if (length == 0 || pos + length > text.size()) {
    ++pos;
    return kFsInvalidByteBase + lead;
  }
  for (size_t i = 1; i < length; ++i) {
    // Advancing by one byte, not by the announced length, lets decoding pick up again at the byte
    // that broke the sequence, which may itself start a good character.
    if (!FsIsContinuation(byteAt(pos + i))) {
      ++pos;
      return kFsInvalidByteBase + lead;
    }
    code = (code << 6) | (byteAt(pos + i) & 0x3F);
  }
  pos += length;
  return code;
}

// Folds towards upper case, with a short way for ASCII. Codes from kFsInvalidByteBase up are
// handed back before the Unicode lookup, because they stand for raw bytes and have no case.
uint32_t FsFoldCharacter(uint32_t code) {
  if (code < 0x80) return (code >= 'a' && code <= 'z') ? code - 'a' + 'A' : code;
  if (code >= kFsInvalidByteBase) return code;
  return UnicodeUpperCase(code);
}

// Turns the text into one folded code per character, so that a pattern's "?" stands for a whole
// character, not a byte. The byte count reserved is an upper bound, as a character takes at least
// one byte.
std::vector<uint32_t> FsFoldedCharacters(std::string_view text) {
  std::vector<uint32_t> folded;
  folded.reserve(text.size());
  size_t pos = 0;
  while (pos < text.size()) folded.push_back(FsFoldCharacter(FsDecodeCharacter(text, pos)));
  return folded;
}

// ---- status ----

struct CFsRawStatus {
  mode_t mode = 0;
  uint64_t size = 0;
  int64_t accessTime = 0;
  int64_t writeTime = 0;
  int64_t changeTime = 0;
  int64_t birthTime = 0;
  int32_t accessNanoseconds = 0;
  int32_t writeNanoseconds = 0;
  int32_t changeNanoseconds = 0;
  int32_t birthNanoseconds = 0;
  // When false, birthTime means nothing and FsCreationTime falls back to the change time.
  bool hasBirthTime = false;
  uint64_t device = 0;
  uint64_t inode = 0;
};

// statx where the kernel has it (for the birth time), fstatat otherwise.
bool FsReadRawStatus(int folderFd, const char* path, bool followLinks, CFsRawStatus& status) {
  // Without following, a symbolic link is described itself, which is how callers detect links at
  // all.
  int flags = followLinks ? 0 : AT_SYMLINK_NOFOLLOW;
  if (path[0] == '\0') flags |= AT_EMPTY_PATH;  // the status of the descriptor itself
  struct statx extended {};
  if (statx(folderFd, path, flags, STATX_BASIC_STATS | STATX_BTIME, &extended) == 0) {
    status.mode = extended.stx_mode;
    status.size = extended.stx_size;
    status.accessTime = extended.stx_atime.tv_sec;
    status.writeTime = extended.stx_mtime.tv_sec;
    status.changeTime = extended.stx_ctime.tv_sec;
    status.accessNanoseconds = static_cast<int32_t>(extended.stx_atime.tv_nsec);
    status.writeNanoseconds = static_cast<int32_t>(extended.stx_mtime.tv_nsec);
    status.changeNanoseconds = static_cast<int32_t>(extended.stx_ctime.tv_nsec);
    // The kernel may succeed and still leave out the birth time when the file system keeps none;
    // the returned mask tells which fields were filled.
    status.hasBirthTime = (extended.stx_mask & STATX_BTIME) != 0;
    status.birthTime = status.hasBirthTime ? extended.stx_btime.tv_sec : 0;
    status.birthNanoseconds = status.hasBirthTime ? static_cast<int32_t>(extended.stx_btime.tv_nsec) : 0;
    // statx splits the device into major and minor. Joining them gives the same form as st_dev,
    // which the version comparison in ResolveRealPathBelow needs when the known version came from
    // stat or fstat.
    status.device = makedev(extended.stx_dev_major, extended.stx_dev_minor);
    status.inode = extended.stx_ino;
    return true;
  }
  // A missing system call is the one error worth a second try; any other, such as ENOENT, is the
  // real answer about the path.
  if (errno != ENOSYS) return false;
  struct stat basic {};
  if (fstatat(folderFd, path, &basic, flags) != 0) return false;
  status.mode = basic.st_mode;
  status.size = static_cast<uint64_t>(basic.st_size);
  status.accessTime = basic.st_atime;
  status.writeTime = basic.st_mtime;
  status.changeTime = basic.st_ctime;
  status.accessNanoseconds = static_cast<int32_t>(basic.st_atim.tv_nsec);
  status.writeNanoseconds = static_cast<int32_t>(basic.st_mtim.tv_nsec);
  status.changeNanoseconds = static_cast<int32_t>(basic.st_ctim.tv_nsec);
  status.hasBirthTime = false;
  status.device = basic.st_dev;
  status.inode = basic.st_ino;
  return true;
}

// Linux's change time is the nearest substitute where no birth time is known, but it moves forward
// with later changes to the file. FsCreationNanoseconds must choose by the same flag, or seconds
// and fraction would come from different times.
int64_t FsCreationTime(const CFsRawStatus& status) {
  return status.hasBirthTime ? status.birthTime : status.changeTime;
}

int32_t FsCreationNanoseconds(const CFsRawStatus& status) {
  return status.hasBirthTime ? status.birthNanoseconds : status.changeNanoseconds;
}

// Builds the attribute bits from the target's kind, while the link and hidden bits come from the
// entry itself. A dangling link has no target to judge, so it gets no kind and no read-only bit. A
// link ".cfg" to a plain file gets archive, reparse point and hidden.
uint32_t FsEntryAttributes(const std::string& name, const CFsRawStatus& target, bool isLink, bool dangling) {
  uint32_t attributes = 0;
  if (!dangling) {
    if (S_ISDIR(target.mode)) {
      attributes |= kFileAttributeDirectory;
    } else if (S_ISREG(target.mode)) {
      attributes |= kFileAttributeArchive;
    } else {
      attributes |= kFileAttributeSystem;
    }
    // Read-only here means that no write bit is set for owner, group or others; whether this
    // process could write is not asked.
    if ((target.mode & 0222) == 0) attributes |= kFileAttributeReadOnly;
  }
  if (isLink) attributes |= kFileAttributeReparsePoint;
  // The folder's own entries "." and ".." start with a dot too, but are not hidden files.
  if (!name.empty() && name[0] == '.' && name != "." && name != "..") attributes |= kFileAttributeHidden;
  return attributes;
}

// ---- paths ----

std::string FsJoinPath(const std::string& folder, std::string_view name) {
  // An empty folder means the working folder, so the name stays relative instead of becoming
  // "/name".
  if (folder.empty()) return std::string(name);
  std::string joined = folder;
  if (joined.back() != '/') joined += '/';
  joined.append(name);
  return joined;
}

// The components of a system path ("/" separated, empty pieces dropped).
std::vector<std::string_view> FsSplitComponents(std::string_view path) {
  // The pieces are views into path, so the text behind it must outlive the result. "/a//b/" gives
  // "a" and "b"; a path of slashes alone gives nothing, and the caller has to remember whether the
  // path was absolute.
  std::vector<std::string_view> components;
  size_t start = 0;
  while (start <= path.size()) {
    size_t end = path.find('/', start);
    if (end == std::string_view::npos) end = path.size();
    if (end > start) components.push_back(path.substr(start, end - start));
    start = end + 1;
  }
  return components;
}

// The stored name in the folder that equals the name without case; the byte-wise smallest when
// several do. Empty when none does or the folder cannot be read.
std::string FsFindNameNoCase(const std::string& folder, std::string_view name) {
  // The empty folder is what ResolvePathCase starts with for a relative path, and opendir would
  // refuse an empty name.
  DIR* dir = opendir(folder.empty() ? "." : folder.c_str());
  if (dir == nullptr) return std::string();
  std::string best;
  while (dirent* entry = readdir(dir)) {
    std::string_view candidate(entry->d_name);
    if (CompareFileNamesNoCase(candidate, name) != 0) continue;
    // readdir promises no order, so taking the smallest match makes the choice repeatable when,
    // say, "README" and "Readme" are both there; "README" wins.
    if (best.empty() || candidate < best) best = candidate;
  }
  closedir(dir);
  return best;
}

// The size check keeps the root: "/a//" becomes "/a", but "/" stays "/".
std::string FsStripTrailingSeparators(std::string folder) {
  while (folder.size() > 1 && folder.back() == '/') folder.pop_back();
  return folder;
}

// The HOME variable wins over the user database, and an empty HOME counts as unset. The result is
// empty when neither source names a folder, which FsXdgFolder passes on to its callers.
std::string FsHomeFolder() {
  std::string home;
  if (GetEnvironmentValue("HOME", home) && !home.empty()) return FsStripTrailingSeparators(home);
  // getpwuid_r keeps the strings of the record in this buffer, so pw_dir is valid just as long as
  // the buffer and is copied into the result before the return.
  std::vector<char> buffer(kMaxPasswordEntryBytes);
  passwd record{};
  passwd* found = nullptr;
  if (getpwuid_r(getuid(), &record, buffer.data(), buffer.size(), &found) == 0 && found != nullptr &&
      found->pw_dir != nullptr && found->pw_dir[0] != '\0') {
    return FsStripTrailingSeparators(found->pw_dir);
  }
  return std::string();
}

// An XDG folder variable (only absolute values count), else the home folder joined with the
// default below it.
std::string FsXdgFolder(const char* variable, const char* belowHome) {
  std::string value;
  if (GetEnvironmentValue(variable, value) && !value.empty() && value[0] == '/') {
    return FsStripTrailingSeparators(value);
  }
  std::string home = FsHomeFolder();
  return home.empty() ? std::string() : FsJoinPath(home, belowHome);
}

// Unlike the XDG variables, a relative TMPDIR is accepted as it stands.
std::string FsTempFolder() {
  std::string value;
  if (GetEnvironmentValue("TMPDIR", value) && !value.empty()) return FsStripTrailingSeparators(value);
  return "/tmp";
}

// File-system magic numbers of statfs(2), as the kernel defines them.
constexpr long kFsMagicIso9660 = 0x9660;
constexpr long kFsMagicUdf = 0x15013346;
constexpr long kFsMagicNfs = 0x6969;
constexpr long kFsMagicSmb = 0x517B;
constexpr long kFsMagicCifs = 0xFF534D42;
constexpr long kFsMagicSmb2 = 0xFE534D42;
constexpr long kFsMagicTmpfs = 0x01021994;
constexpr long kFsMagicRamfs = 0x858458F6;

// The desktop platform's drive-type codes.
constexpr int kDriveTypeUnknown = 0;
constexpr int kDriveTypeNoRootFolder = 1;
constexpr int kDriveTypeFixed = 3;
constexpr int kDriveTypeRemote = 4;
constexpr int kDriveTypeOptical = 5;
constexpr int kDriveTypeRamDisk = 6;

// Maps the file system's type to a drive type. Types not listed count as fixed disks, so a network
// or memory file system that should be told apart needs its own case here.
int FsDriveTypeOfMagic(long magic) {
  switch (magic) {
    case kFsMagicIso9660:
    case kFsMagicUdf:
      return kDriveTypeOptical;
    case kFsMagicNfs:
    case kFsMagicSmb:
    case kFsMagicCifs:
    case kFsMagicSmb2:
      return kDriveTypeRemote;
    case kFsMagicTmpfs:
    case kFsMagicRamfs:
      return kDriveTypeRamDisk;
    default:
      return kDriveTypeFixed;
  }
}

}  // namespace

// ---- separators and names ----

std::string ToSystemPath(std::string_view path) {
  std::string systemPath(path);
  // Both separators are one byte long, so positions and length stay the same. A stored name that
  // contains a real backslash cannot be reached through this conversion.
  for (char& ch : systemPath) {
    if (ch == '\\') ch = '/';
  }
  return systemPath;
}

// Compares character by character in folded form and returns at the first difference; if one name
// is the start of the other, the shorter comes first. Since letters fold to upper case, "a" (0x41)
// sorts before "_" (0x5F), the reverse of plain byte order.
int CompareFileNamesNoCase(std::string_view a, std::string_view b) {
  size_t posA = 0;
  size_t posB = 0;
  while (posA < a.size() && posB < b.size()) {
    uint32_t charA = FsFoldCharacter(FsDecodeCharacter(a, posA));
    uint32_t charB = FsFoldCharacter(FsDecodeCharacter(b, posB));
    if (charA != charB) return charA < charB ? -1 : 1;
  }
  if (posA < a.size()) return 1;
  if (posB < b.size()) return -1;
  return 0;
}

// An empty pattern matches nothing. Both texts are folded first, so the match ignores case and "?"
// takes exactly one character.
bool MatchFileNamePattern(std::string_view pattern, std::string_view name) {
  if (pattern.empty()) return false;
  // By the desktop convention this pattern means all names, including those without a dot such as
  // "Makefile", which the general matching would turn down.
  if (pattern == "*.*") return true;
  std::vector<uint32_t> wild = FsFoldedCharacters(pattern);
  std::vector<uint32_t> text = FsFoldedCharacters(name);
  // Greedy matching that returns to the last "*" on a mismatch: linear in practice and never
  // recursive, whatever the pattern.
  size_t w = 0;
  size_t t = 0;
  size_t starAt = std::string::npos;
  size_t textAtStar = 0;
  while (t < text.size()) {
    if (w < wild.size() && wild[w] == '*') {
      starAt = w++;
      textAtStar = t;
    } else if (w < wild.size() && (wild[w] == '?' || wild[w] == text[t])) {
      ++w;
      ++t;
    } else if (starAt != std::string::npos) {
      // Lets the last "*" take one more character and tries the rest of the pattern again. For
      // "*ab" against "aab", the "b" fails at position 1, so matching restarts at "a" with
      // position 1 and succeeds.
      w = starAt + 1;
      t = ++textAtStar;
    } else {
      return false;
    }
  }
  while (w < wild.size() && wild[w] == '*') ++w;
  // The text is used up here; only trailing stars may be left over in the pattern, since they
  // match the empty rest.
  return w == wild.size();
}

// ---- status ----

namespace {

// The status of a raw reading, with the access bits the caller found out.
void FillPathStatus(const CFsRawStatus& raw, unsigned accessBits, CPathStatus& status) {
  // Devices, sockets and FIFOs get neither kind bit, so a caller can tell them from both files and
  // folders.
  unsigned mode = accessBits;
  if (S_ISDIR(raw.mode)) mode |= kPathModeDirectory;
  if (S_ISREG(raw.mode)) mode |= kPathModeRegular;
  status.mode = mode;
  status.size = static_cast<int64_t>(raw.size);
  status.accessTime = raw.accessTime;
  status.writeTime = raw.writeTime;
  status.creationTime = FsCreationTime(raw);
  status.accessNanoseconds = raw.accessNanoseconds;
  status.writeNanoseconds = raw.writeNanoseconds;
  status.creationNanoseconds = FsCreationNanoseconds(raw);
}

}  // namespace

// Follows links, so a dangling one fails. The access bits are asked of the system rather than
// worked out from the mode, because root, access lists and read-only mounts change the answer;
// AT_EACCESS asks for the effective user, the one an open would use.
bool StatPath(std::string_view path, CPathStatus& status) {
  if (path.empty()) return false;
  std::string systemPath = ToSystemPath(path);
  CFsRawStatus raw;
  if (!FsReadRawStatus(AT_FDCWD, systemPath.c_str(), true, raw)) return false;
  unsigned access = 0;
  if (faccessat(AT_FDCWD, systemPath.c_str(), R_OK, AT_EACCESS) == 0) access |= kPathModeReadable;
  if (faccessat(AT_FDCWD, systemPath.c_str(), W_OK, AT_EACCESS) == 0) access |= kPathModeWritable;
  FillPathStatus(raw, access, status);
  return true;
}

// The empty path makes FsReadRawStatus describe the descriptor itself, whatever its name now
// refers to. No access bits are set, since no path is there to ask about; their absence does not
// mean the file is unreadable.
bool StatOpenFile(int descriptor, CPathStatus& status) {
  if (descriptor < 0) return false;
  CFsRawStatus raw;
  if (!FsReadRawStatus(descriptor, "", true, raw)) return false;
  FillPathStatus(raw, 0, status);
  return true;
}

// A trailing separator makes the system follow the link, so "link/" is judged by the folder behind
// it.
bool IsSymbolicLinkPath(std::string_view path) {
  if (path.empty()) return false;
  std::string systemPath = ToSystemPath(path);
  struct stat status {};
  return lstat(systemPath.c_str(), &status) == 0 && S_ISLNK(status.st_mode);
}

// Looks at the entry without following it, so a dangling link counts as present, where StatPath
// would fail.
bool PathEntryExists(std::string_view path) {
  if (path.empty()) return false;
  std::string systemPath = ToSystemPath(path);
  struct stat status {};
  return lstat(systemPath.c_str(), &status) == 0;
}

// Folders carry execute bits as well, meaning search permission, hence the test for a regular file
// before the access question.
bool IsExecutableFile(std::string_view path) {
  if (path.empty()) return false;
  std::string systemPath = ToSystemPath(path);
  struct stat status {};
  return stat(systemPath.c_str(), &status) == 0 && S_ISREG(status.st_mode) &&
         faccessat(AT_FDCWD, systemPath.c_str(), X_OK, AT_EACCESS) == 0;
}

// ---- directory enumeration ----

struct CDirectorySearch::CState {
  // Null means that no search is open; Next, Close and IsOpen all go by this.
  DIR* dir = nullptr;
  std::string namePattern;
};

CDirectorySearch::CDirectorySearch() : m_state(std::make_unique<CState>()) {}

// The state's own destruction would free the structure but leave the DIR stream open, so it is
// closed first.
CDirectorySearch::~CDirectorySearch() { Close(); }

// Ends a running search, then splits the pattern at its last separator: "Docs\*.txt" opens the
// folder "Docs/" and matches "*.txt" in it. Wildcards work in the last part alone; the folder part
// is taken literally.
bool CDirectorySearch::Open(std::string_view pattern) {
  Close();
  std::string systemPattern = ToSystemPath(pattern);
  size_t slash = systemPattern.rfind('/');
  std::string folder = slash == std::string::npos ? std::string() : systemPattern.substr(0, slash + 1);
  std::string namePattern = slash == std::string::npos ? systemPattern : systemPattern.substr(slash + 1);
  if (namePattern.empty()) return false;

  DIR* dir = opendir(folder.empty() ? "." : folder.c_str());
  // The folder as written is tried first, and the costlier search without case follows just when
  // it does not exist. A folder that exists but refuses to be read fails at once.
  if (dir == nullptr && errno == ENOENT) {
    std::string resolved;
    if (ResolvePathCase(folder, resolved)) dir = opendir(resolved.c_str());
  }
  if (dir == nullptr) return false;
  m_state->dir = dir;
  m_state->namePattern = namePattern;
  return true;
}

// Returns one match per call and leaves entry untouched when there are no more. The "." and ".."
// entries are returned too if the pattern matches them, so a caller that descends into folders
// must skip them.
bool CDirectorySearch::Next(CDirectoryEntry& entry) {
  if (m_state->dir == nullptr) return false;
  int folderFd = dirfd(m_state->dir);
  while (dirent* found = readdir(m_state->dir)) {
    std::string name(found->d_name);
    if (!MatchFileNamePattern(m_state->namePattern, name)) continue;
    CFsRawStatus linkStatus;
    // An entry removed since readdir saw it is no match any more.
    if (!FsReadRawStatus(folderFd, name.c_str(), false, linkStatus)) continue;
    bool isLink = S_ISLNK(linkStatus.mode);
    // For a link, times, size and kind come from its target, while the reparse point bit still
    // marks it as a link.
    CFsRawStatus target = linkStatus;
    bool dangling = isLink && !FsReadRawStatus(folderFd, name.c_str(), true, target);
    // The failed read gives no target to describe, so the link's own times are reported.
    if (dangling) target = linkStatus;

    entry.name = name;
    entry.attributes = FsEntryAttributes(name, target, isLink, dangling);
    entry.creationTime = FsCreationTime(target);
    entry.accessTime = target.accessTime;
    entry.writeTime = target.writeTime;
    // Sizes of folders and devices have no meaning as content length and are reported as 0.
    entry.size = (!dangling && S_ISREG(target.mode)) ? target.size : 0;
    return true;
  }
  return false;
}

// May be called repeatedly: the stream is set to null after closing, so a second call closes
// nothing.
void CDirectorySearch::Close() {
  if (m_state->dir != nullptr) closedir(m_state->dir);
  m_state->dir = nullptr;
  m_state->namePattern.clear();
}

bool CDirectorySearch::IsOpen() const { return m_state->dir != nullptr; }

// Rebuilds the path from the top, replacing a part that is not there as written by the stored name
// that equals it without case. With "Data/Log.txt" on disk, "data/log.TXT" resolves to it. On
// failure resolved still holds the found beginning followed by the remaining parts as written.
bool ResolvePathCase(std::string_view path, std::string& resolved) {
  resolved.clear();
  if (path.empty()) return false;
  std::string systemPath = ToSystemPath(path);
  std::string current = systemPath[0] == '/' ? "/" : "";
  // The system reached a path that exists through every part of it as written, so each part is
  // its own stored name: one look-up instead of one per part (a program's folder is many deep).
  bool allFound = true;
  const bool existsAsWritten = PathEntryExists(systemPath);
  for (std::string_view component : FsSplitComponents(systemPath)) {
    std::string candidate = FsJoinPath(current, component);
    // Once one part is missing, nothing below it can exist, so the later parts are appended
    // without looking. "." and ".." are steps, not stored names, and are kept.
    if (!existsAsWritten && allFound && component != "." && component != ".." &&
        !PathEntryExists(candidate)) {
      std::string stored = FsFindNameNoCase(current, component);
      if (stored.empty()) {
        allFound = false;
      } else {
        candidate = FsJoinPath(current, stored);
      }
    }
    current = candidate;
  }
  // Splitting drops a trailing separator, so it is put back; for the root, current already ends in
  // one.
  if (systemPath.back() == '/' && (current.empty() || current.back() != '/')) current += '/';
  resolved = current;
  return allFound;
}

// ---- changes ----

int RemoveFileAtPath(std::string_view path) {
  std::string systemPath = ToSystemPath(path);
  return unlink(systemPath.c_str()) == 0 ? 0 : -1;
}

int RemoveFolderAtPath(std::string_view path) {
  std::string systemPath = ToSystemPath(path);
  return rmdir(systemPath.c_str()) == 0 ? 0 : -1;
}

// The process's umask still takes bits away from the permissions. A folder that already exists
// makes this fail, unlike CreateFolderChain.
bool CreateFolderAtPath(std::string_view path, unsigned permissions) {
  if (path.empty()) return false;
  std::string systemPath = ToSystemPath(path);
  return mkdir(systemPath.c_str(), static_cast<mode_t>(permissions)) == 0;
}

// Makes the folder and its missing parents, all with the same permissions, and succeeds if it is
// already there. A failure part way leaves the parents made so far in place. The permissions must
// let this process enter and write the new folders, or the next level cannot be made.
bool CreateFolderChain(std::string_view path, unsigned permissions, int& error) {
  error = 0;
  std::string folder = FsStripTrailingSeparators(ToSystemPath(path));
  if (folder.empty()) {
    error = ENOENT;
    return false;
  }
  auto isFolder = [](const std::string& candidate, int& statusError) {
    struct stat status {};
    if (stat(candidate.c_str(), &status) != 0) {
      statusError = errno;
      return false;
    }
    statusError = S_ISDIR(status.st_mode) ? 0 : ENOTDIR;
    return statusError == 0;
  };
  if (isFolder(folder, error)) return true;
  // ENOTDIR or a refused access cannot be cured by creating folders, so they are reported at once.
  if (error != ENOENT) return false;
  // From the top down: every folder that is there stays, every missing one is made.
  for (size_t slash = folder.find('/', 1);; slash = folder.find('/', slash + 1)) {
    std::string part = folder.substr(0, slash);
    if (mkdir(part.c_str(), static_cast<mode_t>(permissions)) != 0) {
      // EEXIST is normal for the upper folders and also covers another process making the same one
      // meanwhile; the check below then makes sure that it is a folder and not a file.
      if (errno != EEXIST) {
        error = errno;
        return false;
      }
      if (!isFolder(part, error)) return false;
    }
    // With no slash left, substr has taken the whole path, so the last folder was just made.
    if (slash == std::string::npos) break;
  }
  error = 0;
  return true;
}

// Giving write access adds the owner's bit alone, but taking it away clears the bits of owner,
// group and others: 0664 becomes 0444, and making it writable again gives 0644. Read permission is
// added when asked for and not removed otherwise.
bool SetPathModeCodes(std::string_view path, unsigned modeCodes) {
  if (path.empty()) return false;
  std::string systemPath = ToSystemPath(path);
  struct stat status {};
  if (stat(systemPath.c_str(), &status) != 0) return false;
  mode_t mode = status.st_mode & 07777;
  if ((modeCodes & kPathModeWritable) != 0) {
    mode |= S_IWUSR;
  } else {
    mode &= ~static_cast<mode_t>(0222);
  }
  if ((modeCodes & kPathModeReadable) != 0) mode |= S_IRUSR;
  return chmod(systemPath.c_str(), mode) == 0;
}

// Hands back the raw mode with the file type bits included, not the kPathMode codes that StatPath
// uses.
bool GetPathMode(std::string_view path, unsigned& mode) {
  if (path.empty()) return false;
  struct stat status {};
  if (stat(ToSystemPath(path).c_str(), &status) != 0) return false;
  mode = status.st_mode;
  return true;
}

// Adds bits to the present mode without clearing others. The mask drops the file type bits, which
// chmod does not take: 0640 with 0111 added becomes 0751.
bool AddPathPermissions(std::string_view path, unsigned permissions) {
  if (path.empty()) return false;
  const std::string systemPath = ToSystemPath(path);
  struct stat status {};
  if (stat(systemPath.c_str(), &status) != 0) return false;
  return chmod(systemPath.c_str(), (status.st_mode | permissions) & 07777) == 0;
}

// Device and inode together identify a file, so two paths to the same one, through a link for
// example, give equal pairs. Inode numbers alone repeat across file systems.
bool GetFileIdentity(std::string_view path, uint64_t& device, uint64_t& inode) {
  if (path.empty()) return false;
  struct stat status {};
  if (stat(ToSystemPath(path).c_str(), &status) != 0) return false;
  device = status.st_dev;
  inode = status.st_ino;
  return true;
}

namespace {

// Joins seconds and fraction into one number, so times compare with a single operation: 5 s and 7
// ns give 5000000007. The widening to 64 bits comes before the multiplication. The fields must be
// filled the same way as in ResolveRealPathBelow, which compares against such a version.
CFileVersion FileVersionOf(const struct stat& status) {
  constexpr int64_t kNanosecondsPerSecond = 1000000000;
  CFileVersion version;
  version.device = status.st_dev;
  version.inode = status.st_ino;
  version.size = status.st_size;
  version.modifiedNanoseconds =
      static_cast<int64_t>(status.st_mtim.tv_sec) * kNanosecondsPerSecond + status.st_mtim.tv_nsec;
  version.changedNanoseconds =
      static_cast<int64_t>(status.st_ctim.tv_sec) * kNanosecondsPerSecond + status.st_ctim.tv_nsec;
  return version;
}

}  // namespace

bool GetFileVersion(std::string_view path, CFileVersion& version) {
  if (path.empty()) return false;
  struct stat status {};
  if (stat(ToSystemPath(path).c_str(), &status) != 0) return false;
  version = FileVersionOf(status);
  return true;
}

// Reads from the descriptor, so the version belongs to the file actually open even if its path has
// since been given to another.
bool GetOpenFileVersion(int descriptor, CFileVersion& version) {
  struct stat status {};
  if (descriptor < 0 || fstat(descriptor, &status) != 0) return false;
  version = FileVersionOf(status);
  return true;
}

// A file changed twice within one tick of the file system's clock can show the same times, so a
// fresh version does not prove unchanged contents. Changed at 10 s, it is unsettled when seen at
// 11.5 s and settled from 12 s on. A time in the future gives a negative age and stays unsettled.
bool IsFileVersionSettled(const CFileVersion& version, int64_t seenAtNanoseconds) {
  constexpr int64_t kSettledNanoseconds = int64_t{2} * 1000 * 1000 * 1000;
  return seenAtNanoseconds - std::max(version.modifiedNanoseconds, version.changedNanoseconds) >=
         kSettledNanoseconds;
}

int64_t GetWallClockNanoseconds() {
  struct timespec now {};
  (void)clock_gettime(CLOCK_REALTIME, &now);  // CLOCK_REALTIME is always there
  return static_cast<int64_t>(now.tv_sec) * 1000000000 + now.tv_nsec;
}

// Sets both access and write time to the present. The file must exist and be open to writing,
// since nothing is created here; O_NONBLOCK keeps the open from waiting on a device.
bool TouchFileAtPath(std::string_view path) {
  if (path.empty()) return false;
  const int fd = open(ToSystemPath(path).c_str(), O_RDWR | O_CLOEXEC | O_NOCTTY | O_NONBLOCK);
  if (fd < 0) return false;
  const bool touched = futimens(fd, nullptr) == 0;
  close(fd);
  return touched;
}

// Answers by really opening the file, which also brings up causes that mode bits do not show, such
// as a running program's file. Nothing is created or cut short, and a folder fails.
bool CanOpenForReadWrite(std::string_view path) {
  if (path.empty()) return false;
  std::string systemPath = ToSystemPath(path);
  int fd = open(systemPath.c_str(), O_RDWR | O_CLOEXEC | O_NOCTTY | O_NONBLOCK);
  if (fd < 0) return false;
  close(fd);
  return true;
}

// O_EXCL makes the check and the creation one step, so of several callers racing for the same name
// just one gets true.
bool CreateNewFile(std::string_view path) {
  if (path.empty()) return false;
  std::string systemPath = ToSystemPath(path);
  int fd = open(systemPath.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC | O_NOCTTY, 0666);
  if (fd < 0) return false;
  close(fd);
  return true;
}

// ---- working folder and absolute paths ----

bool GetCurrentFolder(std::string& folder) {
  std::vector<char> buffer(4096);
  for (;;) {
    if (getcwd(buffer.data(), buffer.size()) != nullptr) {
      folder = buffer.data();
      return true;
    }
    // ERANGE means that the buffer was too small, so it doubles from 4096 to 8192 and so on until
    // past the limit; other errors, such as a deleted working folder, end the loop.
    if (errno != ERANGE || buffer.size() > kMaxWorkingFolderBytes) return false;
    buffer.resize(buffer.size() * 2);
  }
}

bool SetCurrentFolder(std::string_view folder) {
  if (folder.empty()) return false;
  std::string systemPath = ToSystemPath(folder);
  return chdir(systemPath.c_str()) == 0;
}

// Resolves links, "." and ".." against the disk, so the path must exist, unlike in
// MakeAbsolutePath. The text that realpath allocates is copied and then freed.
bool ResolveRealPath(std::string_view path, std::string& resolved) {
  resolved.clear();
  if (path.empty()) return false;
  char* real = realpath(ToSystemPath(path).c_str(), nullptr);
  if (real == nullptr) return false;
  resolved = real;
  std::free(real);
  return true;
}

bool ResolveRealPathBelow(std::string_view realFolder, std::string_view relative, std::string& resolved,
                          CPathStatus& status, int* openedFile, CFileVersion* version,
                          const CFileVersion* known) {
  resolved.clear();
  status = CPathStatus{};
  // Set before the first return, so the caller can test for -1 on any outcome. When a descriptor
  // is handed out, the caller has to close it.
  if (openedFile != nullptr) *openedFile = -1;
  if (realFolder.empty()) return false;
  std::string path = ToSystemPath(realFolder);
  const std::string systemRelative = ToSystemPath(relative);
  CFsRawStatus raw;
  bool linked = false;
  size_t start = 0;
  // With nothing below the folder, the loop has no part to look at, so the folder itself is
  // checked for being a link.
  if (systemRelative.empty()) {
    if (!FsReadRawStatus(AT_FDCWD, path.c_str(), false, raw)) return false;
    linked = S_ISLNK(raw.mode);
  }
  // Looks at the parts one by one without following links. If none is a link, the joined path is
  // already the real one and realpath is not needed; this relies on realFolder being resolved
  // beforehand. After the loop raw describes the last part.
  while (!linked && start < systemRelative.size()) {
    const size_t end = std::min(systemRelative.find('/', start), systemRelative.size());
    if (path.size() > 1) path += '/';
    path.append(systemRelative, start, end - start);
    if (!FsReadRawStatus(AT_FDCWD, path.c_str(), false, raw)) return false;
    linked = S_ISLNK(raw.mode);
    start = end + 1;
  }
  // A link anywhere sends the whole path through realpath instead. On this way no file is opened
  // and version is not filled, so callers must be ready for -1 and an unchanged version even on
  // success.
  if (linked) {
    std::string joined = ToSystemPath(realFolder);
    if (!systemRelative.empty()) joined += (joined.size() > 1 ? "/" : "") + systemRelative;
    if (!ResolveRealPath(joined, resolved) || !StatPath(resolved, status)) {
      resolved.clear();
      status = CPathStatus{};
      return false;
    }
    // The way without links does not find out writability, so the bit is dropped here to give both
    // ways the same meaning.
    status.mode &= ~kPathModeWritable;
    return true;
  }
  bool readable = false;
  bool knownVersion = false;
  if (version != nullptr && S_ISREG(raw.mode)) {
    constexpr int64_t kNanosecondsPerSecond = 1000000000;
    CFileVersion seen;
    seen.device = raw.device;
    seen.inode = raw.inode;
    seen.size = static_cast<int64_t>(raw.size);
    seen.modifiedNanoseconds = raw.writeTime * kNanosecondsPerSecond + raw.writeNanoseconds;
    seen.changedNanoseconds = raw.changeTime * kNanosecondsPerSecond + raw.changeNanoseconds;
    knownVersion = known != nullptr && seen == *known;
    *version = seen;
  }
  // The caller already knows this very version, so the open is saved: openedFile stays -1 and
  // readability is assumed from the match, not asked again.
  if (knownVersion) {
    readable = true;
  } else if (openedFile != nullptr && S_ISREG(raw.mode)) {
    // The open answers readability with the same effective ids as the question would. No link
    // and no blocking open: the entry may have been replaced since its status was read.
    *openedFile = open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NOFOLLOW | O_NONBLOCK);
    readable = *openedFile >= 0;
  } else {
    readable = faccessat(AT_FDCWD, path.c_str(), R_OK, AT_EACCESS) == 0;
  }
  FillPathStatus(raw, readable ? kPathModeReadable : 0, status);
  resolved = std::move(path);
  return true;
}

// Works on the text alone: "." goes, ".." removes the part before it, and links are not looked at,
// so the path need not exist. From "/home/u", "a/../b/" gives "/home/u/b/". Empty when the working
// folder cannot be found.
std::string MakeAbsolutePath(std::string_view path) {
  if (path.empty()) return std::string();
  std::string systemPath = ToSystemPath(path);
  if (systemPath[0] != '/') {
    std::string folder;
    if (!GetCurrentFolder(folder)) return std::string();
    systemPath = FsJoinPath(folder, systemPath);
  }
  std::vector<std::string_view> kept;
  for (std::string_view component : FsSplitComponents(systemPath)) {
    if (component == ".") continue;
    if (component == "..") {
      // At the root there is nothing to remove, so "/../a" becomes "/a", as the system treats it.
      if (!kept.empty()) kept.pop_back();
      continue;
    }
    kept.push_back(component);
  }
  std::string absolute;
  for (std::string_view component : kept) {
    absolute += '/';
    absolute.append(component);
  }
  // A trailing separator is kept, and a path whose parts all cancelled out becomes the root.
  if (absolute.empty() || IsPathSeparator(path.back())) absolute += '/';
  return absolute;
}

// ---- environment and system ----

bool GetEnvironmentValue(std::string_view name, std::string& value) {
  value.clear();
  // An "=" ends the name in an environment entry, so a name that contains one cannot exist. A
  // variable set to empty still gives true, which is why callers test for emptiness themselves.
  if (name.empty() || name.find('=') != std::string_view::npos) return false;
  const char* found = std::getenv(std::string(name).c_str());
  if (found == nullptr) return false;
  value = found;
  return true;
}

std::string GetSpecialFolder(ESpecialFolder folder) {
  switch (folder) {
    case ESpecialFolder::Home:
      return FsHomeFolder();
    case ESpecialFolder::Config:
      return FsXdgFolder("XDG_CONFIG_HOME", ".config");
    case ESpecialFolder::Data:
      return FsXdgFolder("XDG_DATA_HOME", ".local/share");
    case ESpecialFolder::Cache:
      return FsXdgFolder("XDG_CACHE_HOME", ".cache");
    case ESpecialFolder::State:
      return FsXdgFolder("XDG_STATE_HOME", ".local/state");
    case ESpecialFolder::Desktop:
      return FsXdgFolder("XDG_DESKTOP_DIR", "Desktop");
    case ESpecialFolder::Documents:
      return FsXdgFolder("XDG_DOCUMENTS_DIR", "Documents");
    case ESpecialFolder::SharedData: {
      std::string value;
      if (GetEnvironmentValue("XDG_DATA_DIRS", value)) {
        // The variable holds a list separated by colons, of which the first folder counts:
        // "/opt/share:/usr/share" gives "/opt/share". If that one is not absolute, the default is
        // used without trying the rest.
        std::string first = value.substr(0, value.find(':'));
        if (!first.empty() && first[0] == '/') return FsStripTrailingSeparators(first);
      }
      return "/usr/local/share";
    }
    case ESpecialFolder::Temp:
      return FsTempFolder();
    case ESpecialFolder::Runtime: {
      std::string value;
      if (GetEnvironmentValue("XDG_RUNTIME_DIR", value) && !value.empty() && value[0] == '/') {
        return FsStripTrailingSeparators(value);
      }
      return FsTempFolder();
    }
    case ESpecialFolder::System:
      return "/usr/lib";
  }
  return std::string();
}

// A path that does not exist yet is judged by its nearest existing parent: for
// "/mnt/disk/new/file" it asks about "/mnt/disk/new", then "/mnt/disk". The path is made absolute
// first so that this climb has somewhere to end.
int GetFileSystemDriveType(std::string_view path) {
  if (path.empty()) return kDriveTypeUnknown;
  std::string folder = MakeAbsolutePath(path);
  if (folder.empty()) return kDriveTypeNoRootFolder;
  for (;;) {
    struct statfs info {};
    if (statfs(folder.c_str(), &info) == 0) return FsDriveTypeOfMagic(static_cast<long>(info.f_type));
    folder = FsStripTrailingSeparators(folder);
    size_t slash = folder.rfind('/');
    if (folder == "/" || slash == std::string::npos) return kDriveTypeNoRootFolder;
    // Cuts off the last part but keeps the slash of the root: "/a" becomes "/", not an empty path.
    folder.erase(slash == 0 ? 1 : slash);
  }
}

// Reads the two leading numbers of the release text, so "6.8.0-45-generic" gives 6 and 8. On
// failure major may already have been set.
bool GetKernelVersion(int& major, int& minor) {
  utsname names{};
  if (uname(&names) != 0) return false;
  std::string_view release(names.release);
  const char* begin = release.data();
  const char* end = begin + release.size();
  auto first = std::from_chars(begin, end, major);
  if (first.ec != std::errc() || first.ptr == end || *first.ptr != '.') return false;
  auto second = std::from_chars(first.ptr + 1, end, minor);
  return second.ec == std::errc();
}

// Makes sure of a folder that belongs to this user and is closed to others, creating it if need
// be; its parent must exist. The error text is filled on failure alone.
bool EnsurePrivateFolder(std::string_view path, std::string& error) {
  const std::string systemPath = ToSystemPath(path);
  if (mkdir(systemPath.c_str(), 0700) != 0 && errno != EEXIST) {
    error = std::string("cannot create: ") + std::strerror(errno);
    return false;
  }
  // The owner and mode are checked and changed through this one descriptor, so they concern the
  // same folder even if the path is exchanged in between. O_NOFOLLOW refuses a link in the last
  // part.
  const int fd = open(systemPath.c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
  if (fd < 0) {
    error = std::string("no folder of its own: ") + std::strerror(errno);
    return false;
  }
  struct stat status {};
  bool safe = fstat(fd, &status) == 0 && S_ISDIR(status.st_mode) && status.st_uid == geteuid();
  if (!safe) {
    error = "belongs to another user";
  } else if ((status.st_mode & 07777) != 0700 && fchmod(fd, 0700) != 0) {
    error = std::string("cannot make private: ") + std::strerror(errno);
    safe = false;
  }
  close(fd);
  return safe;
}
