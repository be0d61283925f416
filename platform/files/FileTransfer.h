// FileTransfer.h - copying and renaming files, and files made under names nobody can foresee.
//
// Paths are UTF-8 and may use "\" as well as "/" (ToSystemPath, FileSystem.h).
#pragma once

#include <string>
#include <string_view>

// Copies the regular file's bytes to the target, which gets the source's permission bits. With
// failIfExists an existing target (a link included) is left alone and the copy fails; otherwise
// it is replaced as ReplaceFileContents replaces a file (FileSystem.h): a failed copy leaves the
// previous target byte for byte. False on any failure; a target made by a copy that then failed
// is removed again.
[[nodiscard]] bool CopyFileAtPath(std::string_view source, std::string_view target, bool failIfExists);

// rename(2): moves or renames a file or folder within one file system, replacing an existing
// target file. True on success.
[[nodiscard]] bool RenamePath(std::string_view from, std::string_view to);

// The text followed by six characters drawn from the kernel's cryptographic random source
// ("A"-"Z", "a"-"z", "0"-"9") names a new file, which is created exclusively (no existing name
// or link is ever taken) with mode 0600 and closed. A taken name is drawn again, up to
// kMaxUniqueFileAttempts times. The path made, or empty when no file could be created.
inline constexpr int kMaxUniqueFileAttempts = 100;
std::string CreateUniqueFile(std::string_view prefix);
