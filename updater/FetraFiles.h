// FetraFiles.h - the path and file operations the updater's steps share.
//
// Paths take "/" and "\" alike and come back with "/". A file is read-only when its owner may not
// write it (no owner write bit), whatever the rights of this process, so root meets read-only
// files as any user does; making a file writable gives its owner that bit. None of these shows a
// message: each returns its result and its caller decides.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

// The name of the updater's temporary area; also the probe name of CanWriteInDirectory.
inline constexpr const char* kTempAreaName = "_fetr";

// Every "\" becomes "/" and a doubled separator after the first character becomes one (a leading
// pair stays); then the path is made absolute (an empty path gives the current folder; when that
// fails the text so far stays); with stripTrailing a result longer than 2 characters loses a
// final "/".
std::string NormalizePath(std::string_view path, bool stripTrailing);

// The file name and extension, without folder.
std::string FileNamePart(std::string_view path);

// The current folder; empty when it cannot be read.
std::string CurrentDirectory();

// The system's mode of the path (file type and permission bits; 0x8000 regular file, 0x4000
// folder, 0x0100 owner read, 0x0080 owner write); 0 when nothing is there.
unsigned FileMode(std::string_view path);

// Not writable when the file is read-only; nothing there counts as writable; otherwise writable
// exactly when it can be opened for reading and writing.
[[nodiscard]] bool IsFileWritable(std::string_view path);

// Gives the file's owner write permission, then IsFileWritable.
[[nodiscard]] bool MakeFileWritable(std::string_view path);

// Whether a file can be written at the path. A regular file the owner may read and write: when
// it opens for reading and writing. Nothing there: when a new file can be created there (it is
// removed again). A folder, or a file without those permissions: not writable, unless it is a
// regular file and mayChangeAttributes, in which case it gets owner write permission and is
// looked at once more, changes no longer allowed.
[[nodiscard]] bool IsPathWritable(std::string_view path, bool mayChangeAttributes);

// Whether files can be written in the folder. A folder its owner may read and write: IsPathWritable
// of the probe path folder + "/" + kTempAreaName. Something else there: a folder gets owner write
// permission when mayChangeAttributes and is looked at once more; anything else is not writable.
// Nothing there: when the folder can be created and removed again.
[[nodiscard]] bool CanWriteInDirectory(std::string_view folder, bool mayChangeAttributes);

// The folder made absolute without a final "/", created with every missing parent, then
// CanWriteInDirectory with attribute changes allowed.
[[nodiscard]] bool IsDirectoryWritable(std::string_view folder);

// Creates one folder (mode 0700 less the umask); an existing folder counts as success.
[[nodiscard]] bool CreateDirectoryIfMissing(std::string_view path);

// Deletes the file (a link itself, never its target).
[[nodiscard]] bool RemoveFileForced(std::string_view path);

// Copies the file; with failIfExists an existing destination makes the copy fail.
[[nodiscard]] bool CopyFileTo(std::string_view source, std::string_view destination, bool failIfExists);

// Sets the file's access and modification times to now; false when it cannot be opened for
// reading and writing.
[[nodiscard]] bool TouchFile(std::string_view path);

// The file's identity on its device (device and inode, which name one file whatever the path).
struct CFileIndex {
  uint64_t device = 0;
  uint64_t inode = 0;
  bool operator==(const CFileIndex&) const = default;
};
// The identity of the existing file; all zero when nothing is there.
[[nodiscard]] CFileIndex FileIndexOf(std::string_view path);

// The whole file as UTF-16 units (little-endian pairs; an odd last byte is dropped), without a
// leading FF FE. False when it cannot be read or is longer than maxBytes.
[[nodiscard]] bool ReadTextFile(std::string_view path, size_t maxBytes, std::u16string& text);

// The whole file as bytes; false when it cannot be read or is longer than maxBytes.
[[nodiscard]] bool ReadBinaryFile(std::string_view path, size_t maxBytes, std::string& bytes);
