// FileUtil.h - file helpers that take UTF-8 paths.
//
// Paths are UTF-8 texts and may use "\" or "/" as separator; every "\" becomes "/" before the
// system call. A path that is not valid UTF-8 is repaired (MakeValidUtf8) first, as every path
// entering the system is. The helpers report failure by their result and never throw.
#pragma once

#include "foundation/text/CLunexString.h"

// The whole file as bytes (NUL bytes included) in out. False and an empty out when the file cannot
// be opened or read (a directory, a missing file, a read error).
[[nodiscard]] bool ReadTextFile(const CLunexString& path, CLunexString& out);
