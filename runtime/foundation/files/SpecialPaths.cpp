// SpecialPaths.cpp - the folders behind the path keys "WINDOWS", "SYSTEM", "PROG", "TEMP" ...
#include "foundation/files/SpecialPaths.h"

#include <string>

#include "foundation/app/CRuntimeContext.h"
#include "foundation/files/Utf8Conv.h"
#include "platform/files/FileSystem.h"

// Maps a key to a folder, then brings the end of the path into one form. The program folder
// returns early and skips both the UTF-8 repair and the separator handling.
bool GetSpecialPath(const CLunexString& key, CLunexString& out, bool trailingSeparator) {
  if (key == "PROG" || key == "PROGDIR") {
    out = CRuntimeContext::Instance().GetDirectory(trailingSeparator);
    return !out.empty();
  }

  std::string folder;
  bool found = true;
  bool fromSystem = true;
  if (key == "WINDOWS") {
    folder = GetSpecialFolder(ESpecialFolder::Config);
    found = !folder.empty();
  } else if (key == "SYSTEM") {
    folder = GetSpecialFolder(ESpecialFolder::System);
  } else if (key == "TEMP") {
    folder = GetSpecialFolder(ESpecialFolder::Temp);
  } else if (key == "CURRENT") {
    found = GetCurrentFolder(folder);
  } else {
    // An unknown key is itself the path; it is not repaired, but its trailing separators are still
    // handled below.
    folder = key;
    fromSystem = false;
  }

  out = folder;
  if (fromSystem) MakeValidUtf8(out);
  if (!out.empty()) {
    // Noted before stripping: "//" is stripped to nothing, and only this flag then says to restore
    // "/".
    bool rooted = IsPathSeparator(out[0]);
    while (!out.empty() && IsPathSeparator(out.back())) out.pop_back();
    if (out.empty() && rooted) {
      out = "/";
    } else if (trailingSeparator) {
      out += '/';
    }
  }
  return found;
}
