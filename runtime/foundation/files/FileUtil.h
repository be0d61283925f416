// FileUtil.h - file and path helpers that take UTF-8 paths.
//
// Paths are UTF-8 texts and may use "\" or "/" as separator; every "\" becomes "/" before the
// system call. A path that is not valid UTF-8 is repaired (MakeValidUtf8) first, as every path
// entering the system is. The helpers report failure by their result and never throw.
//
// Where the desktop platform put a "\" after a folder, these helpers put "/", the separator of
// this system; every path helper accepts both, so the texts mix freely.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <memory>
#include <string>

#include "foundation/text/CLunexString.h"
#include "platform/files/CFileReplacement.h"

template <typename T>
class QNMemBuffer;

// Opens a standard library file. Path and mode are repaired as UTF-8; the mode is handed to fopen
// as given (glibc's ",ccs=" suffix included) with close-on-exec added, so programs started later
// do not inherit the file. Null when the file does not open or path or mode is empty.
[[nodiscard]] std::FILE* FOpenUtf8(const CLunexString& path, const CLunexString& mode);

// The whole file in a new block of length + 1 bytes, the last one a NUL. False, length 0 and no
// block when the file does not open or a read fails.
[[nodiscard]] bool ReadWholeFile(size_t& length, std::unique_ptr<char[]>& buffer, const CLunexString& path);

// The whole file as bytes (NUL bytes included) in out. False and an empty out when the file cannot
// be opened or read (a directory, a missing file, a read error).
[[nodiscard]] bool ReadTextFile(const CLunexString& path, CLunexString& out);

// The whole file into the buffer, which is sized to it. False and length 0 when the file does not
// open, a read fails or the file does not fit a 32-bit length.
[[nodiscard]] bool ReadFileToBuffer(const CLunexString& path, QNMemBuffer<char>& buffer);

// The path as it enters the system: repaired as UTF-8, every "\" turned into "/". For writers
// that stream through a CFileReplacement (platform/files/CFileReplacement.h) themselves, so that
// they name the same file the helpers here read.
CLunexString MakeSystemFilePath(const CLunexString& path);

// WriteFileVerified with the text's bytes.
[[nodiscard]] bool WriteTextFile(const CLunexString& text, const CLunexString& path);

// Replaces the file's contents with the bytes, or creates it (ReplaceFileContents, FileSystem.h:
// a temporary file synced and renamed over the file, which keeps its permissions). True only
// when that succeeded and reading the file back gives exactly the same length and bytes. Every
// failure writes its reason to the process log, with the file, the step and the system's error;
// a failed write leaves the previous file byte for byte (only when a read-back differs, or the
// folder sync after the rename failed, does the file hold the new bytes). A temporary file of the
// program's own (EFileDurability::Temporary) is replaced without the syncs.
[[nodiscard]] bool WriteFileVerified(const CLunexString& path, const void* bytes, size_t length,
                                     EFileDurability durability = EFileDurability::Durable);

// Deletes the file; a read-only regular file is made writable first (a symbolic link is removed
// itself, its target untouched). 0 on success, -1 otherwise.
[[nodiscard]] int RemoveFileUtf8(const CLunexString& path);

// Removes a folder. Trailing separators are dropped. When deleteFiles or recurse is set, the
// folder's entries are visited first ("<path>/*.*" when the folder exists, else the path itself
// is taken as a pattern): "." and "..", and system entries (sockets, FIFOs, devices) are left
// alone; sub-folders are removed by the same call when recurse is set; files are deleted with
// RemoveFileUtf8 when deleteFiles is set. A symbolic link is never followed: a link inside the
// tree counts as a file (the link is deleted, its target kept) and a path that is itself a link
// has only the link removed. Then the folder is made writable when it exists and removed.
// Returns the removal's result: 0 on success, -1 otherwise (also for an empty path or the root).
[[nodiscard]] int DeleteDirectoryTree(const CLunexString& path, bool deleteFiles, bool recurse);

// Deletes every match of the pattern that is neither "." nor "..", nor a folder, nor a system
// entry, and whose last write lies more than the given number of seconds back. Returns the count
// deleted; -1 for an empty pattern or a negative age.
int DeleteOldFiles(const CLunexString& pattern, int64_t seconds);

// Path tests by flags: 1 the path must be a readable regular file (a readable folder for
// CheckDirectoryPath); 2 it must also pass CUtf8PathStat::TestWriteAccess (IsWritableDirectory).
// True when all asked conditions hold.
inline constexpr int kCheckPathReadable = 1;
inline constexpr int kCheckPathWritable = 2;
bool CheckFilePath(const CLunexString& path, int flags);
bool CheckDirectoryPath(const CLunexString& path, int flags);

// With no "." after the last separator, "." and the extension are appended; otherwise the text
// after the last "." becomes the extension.
void SetFileExtension(CLunexString& path, const CLunexString& extension);

// The index of the last "\" or "/"; -1 when there is none.
int FindLastSeparator(const CLunexString& path);
// The name after the last "\" or "/"; the whole path without one.
CLunexString FileNameOfPath(const CLunexString& path);

// Cuts the name after the last separator, strips trailing separators and appends one "/".
// False, and the path unchanged, when it has no separator.
[[nodiscard]] bool GetDirectoryOfPath(CLunexString& path);

// A copy in which each of "$", "/", "\", "..", "%", "&", "*", "?", ":" is replaced by "_", in
// this order.
CLunexString MakeSafeFileName(const CLunexString& text);

// The path relative to the base folder (an empty base means the working folder), written with
// "../" steps and "/" separators. Both are made absolute (MakeAbsolutePath) and compared byte by
// byte, with letter case, as this system's file names differ by case; the last separator both
// share ends the common part. False, out unchanged, when a path cannot be made absolute.
[[nodiscard]] bool MakeRelativePath(const CLunexString& baseDirectory, const CLunexString& path,
                                    CLunexString& out);

// This system has no 8.3 short names: the short form of an existing path is the path itself
// (repaired). False, out unchanged, when nothing has that name.
[[nodiscard]] bool GetShortPathUtf8(const CLunexString& path, CLunexString& out);

// The long form of an existing path, which here is the path itself: copied with its NUL into out
// when size is larger than its length; returns that length, or the size needed (length + 1) when
// out is too small, or 0 when the path does not exist.
uint32_t LongPathName(const char16_t* path, char16_t* out, uint32_t size);

// The folder of a desktop-platform special-folder id (the low byte counts), from the XDG
// folders and $HOME: 0 desktop, 5 documents, 26 and 28 application data ($XDG_DATA_HOME),
// 32 cache, 35 shared application data (first of $XDG_DATA_DIRS), 36 the per-user configuration
// folder that stands in for the Windows folder, 37 the system library folder, 40 the home
// folder. From OS version code 2500 on the create flag 0x8000 is added, and a missing folder is
// then created (mode 0700 for the new levels). True when the folder exists; false for an unknown
// id or when no home folder is known.
inline constexpr int kSpecialFolderCreateFlag = 0x8000;
[[nodiscard]] bool GetSpecialFolderPath(std::u16string& out, int folderId);

// The drive-type code of the file system that holds the path: 3 fixed, 4 network, 5 CD/DVD,
// 6 RAM disk, 1 when no part of the path exists. This system has no drive letters, so the
// "drive" of a path is the mounted file system it lies on; 0 for an empty path.
int GetDriveTypeUtf8(const CLunexString& path);

// (20 + the kernel's major version) * 100 + its minor version, the formula that gives 2501 for
// Windows XP (5.1); kernel 6.1 gives 2601. 0 when the version cannot be read.
int GetOSVersionCode();

// The environment variable's value, repaired as UTF-8. False and an empty out when it is unset.
[[nodiscard]] bool GetEnvUtf8(const CLunexString& name, CLunexString& out);

// The calling thread's last system error (errno): the code in decimal, ": " and the system's
// message for it, which comes in English since the program never changes its locale.
std::u16string GetLastErrorText();
