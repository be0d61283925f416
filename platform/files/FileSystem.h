// FileSystem.h - the narrow POSIX file service: paths, status, enumeration and special folders.
//
// Paths are UTF-8 byte texts. Every function accepts "\" as well as "/" as separator and turns
// each "\" into "/" before the system sees the path (ToSystemPath), so texts written for the
// desktop platform name the same files here. Windows file systems ignore letter case and the
// program's data names files in any case; the enumeration therefore matches names without case,
// and ResolvePathCase finds the stored name of a path given in another case.
//
// Status and attributes are given in the desktop platform's codes, which the callers test:
//   mode codes (StatPath):       0x4000 directory, 0x8000 regular file, 0x0100 readable,
//                                0x0080 writable (readable/writable as access(2) answers them
//                                for this process);
//   attribute codes (entries):   0x01 read-only (no write permission bit at all), 0x02 hidden
//                                (the name starts with "." and is not "." or ".."), 0x04 system
//                                (sockets, FIFOs and devices: no ordinary file, never deleted by
//                                the clean-up helpers), 0x10 directory, 0x20 archive (a regular
//                                file), 0x400 reparse point (a symbolic link; the other bits
//                                describe its target, or the link itself when it dangles).
// Times are seconds since 1970-01-01 UTC. No function throws; failures come back as results.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

#include "platform/files/CFileReplacement.h"

// ---- separators and names ----

// The path with every "\" turned into "/".
std::string ToSystemPath(std::string_view path);

// Whether the character is "\" or "/".
constexpr bool IsPathSeparator(char ch) { return ch == '\\' || ch == '/'; }

// Compares two UTF-8 texts without letter case (Unicode simple case folding of each character;
// bytes that are not valid UTF-8 compare by value). Negative, 0 or positive.
int CompareFileNamesNoCase(std::string_view a, std::string_view b);

// Whether the name matches the pattern without letter case: "*" stands for any run of
// characters, "?" for exactly one character, everything else for itself. "*.*" matches every
// name, with or without a dot. An empty pattern matches nothing.
bool MatchFileNamePattern(std::string_view pattern, std::string_view name);

// ---- status ----

inline constexpr unsigned kPathModeDirectory = 0x4000;
inline constexpr unsigned kPathModeRegular = 0x8000;
inline constexpr unsigned kPathModeReadable = 0x0100;
inline constexpr unsigned kPathModeWritable = 0x0080;

struct CPathStatus {
  unsigned mode = 0;  // the mode codes above
  int64_t size = 0;
  int64_t accessTime = 0;
  int64_t writeTime = 0;
  // The birth time where the file system records it, else the status-change time.
  int64_t creationTime = 0;
  // The part of each time below its second, 0 to 999999999 (0 where the file system keeps
  // whole seconds only).
  int32_t accessNanoseconds = 0;
  int32_t writeNanoseconds = 0;
  int32_t creationNanoseconds = 0;
};

// The status of the path, following symbolic links. False (status untouched) when nothing is
// there, including a link whose target is missing.
[[nodiscard]] bool StatPath(std::string_view path, CPathStatus& status);

// The status of an open file: the type bits of the mode (no permission bits: the file is open
// already), size and times. False (status untouched) for a descriptor that is not open.
[[nodiscard]] bool StatOpenFile(int descriptor, CPathStatus& status);

// Whether the path itself (not its target) is a symbolic link.
bool IsSymbolicLinkPath(std::string_view path);

// Whether anything, a dangling symbolic link included, has this name.
bool PathEntryExists(std::string_view path);

// Whether the path is a regular file (after links) that this process may execute.
bool IsExecutableFile(std::string_view path);

// ---- directory enumeration ----

inline constexpr uint32_t kFileAttributeReadOnly = 0x01;
inline constexpr uint32_t kFileAttributeHidden = 0x02;
inline constexpr uint32_t kFileAttributeSystem = 0x04;
inline constexpr uint32_t kFileAttributeDirectory = 0x10;
inline constexpr uint32_t kFileAttributeArchive = 0x20;
inline constexpr uint32_t kFileAttributeReparsePoint = 0x400;

struct CDirectoryEntry {
  std::string name;  // the stored name, without folder
  uint32_t attributes = 0;
  int64_t creationTime = 0;
  int64_t accessTime = 0;
  int64_t writeTime = 0;
  uint64_t size = 0;  // 0 for directories
};

// One pass over the entries of a folder that match a pattern. The pattern's folder part is the
// text up to and including its last separator (the working folder when there is none); when that
// folder does not exist as written it is looked up without case (ResolvePathCase). The name part
// is matched with MatchFileNamePattern; "." and ".." are reported like every other entry. The
// entries come in the order the file system keeps them.
class CDirectorySearch {
public:
  CDirectorySearch();
  ~CDirectorySearch();
  CDirectorySearch(const CDirectorySearch&) = delete;
  CDirectorySearch& operator=(const CDirectorySearch&) = delete;

  // Starts a search (closing a running one). False when the folder cannot be read or the name
  // part is empty.
  [[nodiscard]] bool Open(std::string_view pattern);
  // The next matching entry. False at the end of the folder or without an open search.
  [[nodiscard]] bool Next(CDirectoryEntry& entry);
  void Close();
  bool IsOpen() const;

private:
  struct CState;
  std::unique_ptr<CState> m_state;
};

// Resolves the path component by component: a component that exists as written stays, one that
// does not is replaced by the stored name of the folder's entry that equals it without case (the
// byte-wise smallest when several do). "." and ".." stay as they are. resolved receives the path
// with "/" separators, every component found so far in its stored form and the rest as given;
// a trailing separator remains. True when every component was found; false for an empty path.
[[nodiscard]] bool ResolvePathCase(std::string_view path, std::string& resolved);

// ---- changes ----

// unlink(2) and rmdir(2): 0 on success, -1 (errno set) otherwise. A symbolic link is removed
// itself, never its target.
[[nodiscard]] int RemoveFileAtPath(std::string_view path);
[[nodiscard]] int RemoveFolderAtPath(std::string_view path);

// Creates the folder with the permissions (modified by the umask). False when it cannot be made,
// including when it already exists.
[[nodiscard]] bool CreateFolderAtPath(std::string_view path, unsigned permissions = 0777);

// Creates the folder and every missing folder above it, each with the permissions (modified by
// the umask). True when the folder exists afterwards, also when it was there before; false, with
// the errno in error (ENOTDIR when a part of the path is no folder), otherwise.
[[nodiscard]] bool CreateFolderChain(std::string_view path, unsigned permissions, int& error);

// Makes sure the folder exists as a private folder of this user: created with mode 0700 when
// missing; then, on the opened folder (so nothing can be swapped in between the checks), it must
// be a real folder, not a link, owned by the effective user; looser permissions are set back to
// 0700. False, with the reason in error, when any of that fails.
[[nodiscard]] bool EnsurePrivateFolder(std::string_view path, std::string& error);

// Sets the permission state from the mode codes: with kPathModeWritable the owner gets write
// permission, without it every write permission bit is cleared (the file becomes read-only);
// with kPathModeReadable the owner gets read permission (read permission is never taken away).
// True on success.
[[nodiscard]] bool SetPathModeCodes(std::string_view path, unsigned modeCodes);

// The system's mode of the path, links followed: file type and permission bits as stat(2) gives
// them, whatever this process's rights (root included). Its low bits are the desktop platform's
// codes for the owner: 0x4000 directory, 0x8000 regular file, 0x0100 owner may read, 0x0080 owner
// may write. False (mode untouched) when nothing is there.
[[nodiscard]] bool GetPathMode(std::string_view path, unsigned& mode);

// Adds the permission bits (of 07777) to those the path has, links followed. True on success.
[[nodiscard]] bool AddPathPermissions(std::string_view path, unsigned permissions);

// The identity of the file at the path (links followed): its device and inode, which two paths
// share exactly when they name one file. False (both untouched) when nothing is there.
[[nodiscard]] bool GetFileIdentity(std::string_view path, uint64_t& device, uint64_t& inode);

// What tells one version of a file from another: its identity, its size and its modification and
// status-change times to the nanosecond (since 1970-01-01 UTC). A file written again gets a later
// time, unless the write falls into the same tick of the file system's clock as the one before
// and keeps the size: a reader that keeps what it read trusts a version only when it had settled
// (IsFileVersionSettled) as the reader looked.
struct CFileVersion {
  uint64_t device = 0;
  uint64_t inode = 0;
  int64_t size = 0;
  int64_t modifiedNanoseconds = 0;
  int64_t changedNanoseconds = 0;
  bool operator==(const CFileVersion&) const = default;
};

// The version of the file at the path (links followed), or of an open file: one status call.
// False (version untouched) when nothing is there or the descriptor is not open.
[[nodiscard]] bool GetFileVersion(std::string_view path, CFileVersion& version);
[[nodiscard]] bool GetOpenFileVersion(int descriptor, CFileVersion& version);
// Whether the version had settled when it was seen at the time given (GetWallClockNanoseconds
// taken before the look): both its times lay two seconds back, beyond any file system's clock
// tick (whole seconds on some), so that any later write shows as a later time. An equal version
// seen later then stands for the same contents.
bool IsFileVersionSettled(const CFileVersion& version, int64_t seenAtNanoseconds);
// The system clock in nanoseconds since 1970-01-01 UTC, the clock of the file times.
int64_t GetWallClockNanoseconds();

// Opens the existing file for reading and writing and sets its access and modification times to
// now. False when it cannot be opened so, or the times cannot be set.
[[nodiscard]] bool TouchFileAtPath(std::string_view path);

// Opens an existing file for reading and writing and closes it again at once. True when that
// was allowed.
[[nodiscard]] bool CanOpenForReadWrite(std::string_view path);

// Creates a new empty file (failing when the name exists) and closes it. True when created.
[[nodiscard]] bool CreateNewFile(std::string_view path);

// Replaces the whole contents of the file, or creates it, so that no reader ever sees a
// half-written file and a failure or a crash leaves the previous file byte for byte: a
// CFileReplacement (CFileReplacement.h, which describes the steps) begun, written and committed
// at once. The file gets the permissions given, or with kKeepFilePermissions the ones it had (a
// new file: 0666 less the umask). EFileDurability::Temporary leaves the syncs out (see there).
// False, with the failed step and its errno in failure, when anything fails.
[[nodiscard]] bool ReplaceFileContents(std::string_view path, std::string_view content,
                                       CFileReplaceFailure& failure,
                                       unsigned permissions = kKeepFilePermissions,
                                       EFileDurability durability = EFileDurability::Durable);

// ---- working folder and absolute paths ----

[[nodiscard]] bool GetCurrentFolder(std::string& folder);
[[nodiscard]] bool SetCurrentFolder(std::string_view folder);

// The path made absolute without asking the file system about links: a relative path is joined
// to the working folder, repeated separators collapse, "." components go and each ".." removes
// the component before it (".." at the root stays at the root). A trailing separator of the input
// remains. Empty when the path is empty or the working folder cannot be read.
std::string MakeAbsolutePath(std::string_view path);

// The canonical absolute path of an existing file or folder: every symbolic link resolved, no
// "." or ".." components, no repeated separators. False (resolved emptied) when the path or a
// folder on its way does not exist or cannot be searched.
[[nodiscard]] bool ResolveRealPath(std::string_view path, std::string& resolved);

// ResolveRealPath of realFolder + "/" + relative, for a folder that is real already and a relative
// path of plain names (no empty, "." or ".." components), with the status of what it names (the
// mode codes without kPathModeWritable). The names are looked at from the folder down, one status
// call each; only a symbolic link on the way costs a full resolution. An empty relative path names
// the folder. False (both emptied) when nothing is there. With openedFile given, a regular file
// reached without a link is opened for reading instead of having its readability asked, and the
// caller owns the descriptor left there (-1 when none was opened, or the file is not readable).
// With version given, a regular file reached without a link leaves its version there (the one
// its status call saw; untouched for anything else). When known is given too and equals that
// version, the file is neither opened nor asked about: it counts as readable, since the caller saw
// it readable at that version and a change of its mode, owner or access list changes its change
// time.
[[nodiscard]] bool ResolveRealPathBelow(std::string_view realFolder, std::string_view relative,
                                        std::string& resolved, CPathStatus& status, int* openedFile = nullptr,
                                        CFileVersion* version = nullptr, const CFileVersion* known = nullptr);

// ---- environment and system ----

// The value of the environment variable; false (value emptied) when it is not set.
[[nodiscard]] bool GetEnvironmentValue(std::string_view name, std::string& value);

enum class ESpecialFolder {
  Home,        // $HOME, else the password database's home folder
  Config,      // $XDG_CONFIG_HOME, else ~/.config
  Data,        // $XDG_DATA_HOME, else ~/.local/share
  Cache,       // $XDG_CACHE_HOME, else ~/.cache
  State,       // $XDG_STATE_HOME, else ~/.local/state
  SharedData,  // the first folder of $XDG_DATA_DIRS, else /usr/local/share
  Desktop,     // $XDG_DESKTOP_DIR, else ~/Desktop
  Documents,   // $XDG_DOCUMENTS_DIR, else ~/Documents
  Temp,        // $TMPDIR, else /tmp
  Runtime,     // $XDG_RUNTIME_DIR, else the temp folder
  System,      // /usr/lib, where shared system libraries live
};

// The folder, without a trailing separator. XDG variables that hold a relative path are ignored,
// as the XDG rules ask. Empty when no home folder is known for a folder below it.
std::string GetSpecialFolder(ESpecialFolder folder);

// The desktop platform's drive-type code of the file system that holds the path (the nearest
// existing folder of it): 5 for CD and DVD file systems, 4 for network file systems, 6 for RAM
// file systems, 3 for every other one; 1 when no part of the path exists, 0 for an empty path.
int GetFileSystemDriveType(std::string_view path);

// The running kernel's major and minor version (from uname). False when the release text
// cannot be read.
[[nodiscard]] bool GetKernelVersion(int& major, int& minor);
