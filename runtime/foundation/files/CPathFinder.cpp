// CPathFinder.cpp - symbolic path keys turned into folders, and file searches along lists of keys.
#include "foundation/files/CPathFinder.h"

#include <atomic>
#include <string>

#include "foundation/app/CRuntimeContext.h"
#include "foundation/files/CIniFile.h"
#include "foundation/files/FileUtil.h"
#include "foundation/files/SpecialPaths.h"
#include "foundation/files/Utf8Conv.h"
#include "platform/files/FileSystem.h"

namespace {

// The constructor creates both groups. Searches walk the group that m_currentGroupName names,
// which is DEFAULT at first; FindInstallIni switches to INSTALLINI for the length of its own
// search.
constexpr const char* kPathFinderDefaultGroup = "DEFAULT";
constexpr const char* kPathFinderInstallIniGroup = "INSTALLINI";
constexpr const char* kPathFinderInstallIniName = ".INI";
constexpr const char* kPathFinderInstallIniSection = "ALLGEMEIN";
constexpr const char* kPathFinderLocalKey = "LokalerPfad";
constexpr const char* kPathFinderCDKey = "CDPfad";
constexpr const char* kPathFinderProgKey = "PROG";

// Not owned: SetApplicationPathFinder swaps the pointer without deleting the old object, and
// readers get null until one is set. The atomic covers the pointer only, not the state of the
// object behind it.
std::atomic<CPathFinder*> g_applicationPathFinder{nullptr};

// Strips trailing separators (the root keeps its "/") and appends one "/" when asked.
void PathFinderFinishFolder(CLunexString& folder, bool trailingSeparator) {
  if (folder.empty()) return;
  // Read before stripping, because a folder made only of separators is empty afterwards. "/" and
  // "//" both end as "/", while "/usr//" becomes "/usr" or "/usr/".
  bool rooted = IsPathSeparator(folder[0]);
  while (!folder.empty() && IsPathSeparator(folder.back())) folder.pop_back();
  if (folder.empty() && rooted) {
    folder = "/";
  } else if (trailingSeparator) {
    folder += '/';
  }
}

bool PathFinderHasWildcard(const CLunexString& name) { return name.find_first_of("*?") != std::string::npos; }

// The attribute code of the entry the resolved path names: among the entries that match its name
// without case the one stored with exactly that name. -1 when there is none.
int PathFinderReadAttributes(const CLunexString& resolvedPath) {
  int separator = FindLastSeparator(resolvedPath);
  CLunexString name = resolvedPath.Mid(separator + 1);
  CDirectorySearch search;
  if (!search.Open(resolvedPath)) return -1;
  CDirectoryEntry entry;
  while (search.Next(entry)) {
    // The search can also deliver entries whose names differ only in case, so the exact comparison
    // keeps the attributes of such a neighbour from being returned.
    if (entry.name == name) return static_cast<int>(entry.attributes);
  }
  return -1;
}

}  // namespace

CPathFinder::CPathFinder() : m_currentGroupName(kPathFinderDefaultGroup) {
  CLunexStringList& defaultGroup = m_searchGroups[kPathFinderDefaultGroup];
  for (const char* key : {kPathFinderLocalKey, kPathFinderProgKey, kPathFinderCDKey, "WINDOWS", "TEMP"}) {
    defaultGroup.Add(key);
  }
  CLunexStringList& installGroup = m_searchGroups[kPathFinderInstallIniGroup];
  installGroup.Add("WINDOWS");
  installGroup.Add(kPathFinderProgKey);
  // An empty cache entry means "not loaded yet"; GetCachedPath fills it on first use.
  for (const char* key : {kPathFinderLocalKey, kPathFinderCDKey, kPathFinderProgKey}) m_keyCache[key];
}

CPathFinder::~CPathFinder() = default;

// The three cached keys get their separators adjusted here, while GetSpecialPath receives
// trailingSeparator and handles it itself. When a cached key has no value, out ends up empty and
// the result is false.
bool CPathFinder::GetPath(const CLunexString& key, CLunexString& out, bool trailingSeparator) {
  if (key.empty()) {
    out.clear();
    return false;
  }
  bool found = false;
  if (key == kPathFinderProgKey || key == "PROGDIR") {
    found = GetProgPath(out);
  } else if (key == kPathFinderLocalKey) {
    found = GetLocalPath(out);
  } else if (key == kPathFinderCDKey) {
    found = GetCDPath(out);
  } else {
    // The system keys, and any other text as a folder of its own.
    return GetSpecialPath(key, out, trailingSeparator);
  }
  // An empty folder passes through unchanged, so a path that was not found does not turn into "/".
  PathFinderFinishFolder(out, trailingSeparator);
  return found;
}

// Points into m_searchGroups rather than at a copy; null when the current name matches no group,
// which callers treat as nothing found.
const CLunexStringList* CPathFinder::GetCurrentGroup() const {
  auto group = m_searchGroups.find(m_currentGroupName);
  return group == m_searchGroups.end() ? nullptr : &group->second;
}

int CPathFinder::GetFileAttributesInPaths(const CLunexString& name, CLunexString& out,
                                          const CLunexStringList* extensions) {
  const CLunexStringList* group = GetCurrentGroup();
  if (group == nullptr) return -1;
  for (const CLunexString& key : *group) {
    CLunexString folder;
    // The trailing separator is needed because folder and name are simply joined. A key that
    // yields no folder is skipped and does not end the search.
    if (!GetPath(key, folder, true)) continue;
    int attributes = GetFileAttributesWithExtensions(folder + name, out, extensions);
    if (attributes != -1) return attributes;
  }
  return -1;
}

bool CPathFinder::FindFileInPaths(const CLunexString& name, CLunexString& out, int flags,
                                  const CLunexStringList* extensions) {
  // Fetched once before the loop, because loading a key through FindInstallIni changes
  // m_currentGroupName for a while; the running search keeps its own list.
  const CLunexStringList* group = GetCurrentGroup();
  if (group == nullptr) return false;
  for (const CLunexString& key : *group) {
    CLunexString folder;
    if (!GetPath(key, folder, true)) continue;
    // The plain name and then each extension are tried in one folder before the next folder gets
    // its turn, so the order of the keys outranks the order of the extensions.
    if (CheckCandidate(folder + name, out, flags, extensions)) return true;
  }
  return false;
}

bool CPathFinder::ResolveFileName(CLunexString& path) {
  if (path.empty()) return false;
  CLunexString given(path);
  MakeValidUtf8(given);
  int separator = FindLastSeparator(given);
  CLunexString namePart = given.Mid(separator + 1);

  if (!PathFinderHasWildcard(namePart)) {
    std::string resolved;
    if (!ResolvePathCase(given, resolved)) return false;
    path = resolved;
    return true;
  }

  // A pattern: the folder is resolved on its own, the name is the first match in it.
  CLunexString folder;
  if (separator >= 0) {
    std::string resolvedFolder;
    if (!ResolvePathCase(given.Left(separator + 1), resolvedFolder)) return false;
    folder = resolvedFolder;
  }
  CDirectorySearch search;
  if (!search.Open(folder + namePart)) return false;
  CDirectoryEntry entry;
  while (search.Next(entry)) {
    // A pattern such as "*" can match these two entries, which would give the folder itself or its
    // parent as the result.
    if (entry.name == "." || entry.name == "..") continue;
    path = folder + CLunexString(entry.name);
    return true;
  }
  return false;
}

int CPathFinder::GetFileAttributesWithExtensions(const CLunexString& path, CLunexString& out,
                                                 const CLunexStringList* extensions) {
  CLunexString candidate(path);
  if (ResolveFileName(candidate)) {
    int attributes = PathFinderReadAttributes(candidate);
    if (attributes != -1) {
      out = candidate;
      return attributes;
    }
  }
  if (extensions == nullptr) return -1;
  for (const CLunexString& extension : *extensions) {
    // Starts again from the given path, since candidate may by now hold a resolved name or the
    // previous extension.
    candidate = path;
    SetFileExtension(candidate, extension);
    if (!ResolveFileName(candidate)) continue;
    int attributes = PathFinderReadAttributes(candidate);
    if (attributes == -1) continue;
    out = candidate;
    return attributes;
  }
  return -1;
}

bool CPathFinder::CheckCandidate(const CLunexString& path, CLunexString& out, int flags,
                                 const CLunexStringList* extensions) {
  CLunexString candidate(path);
  if (ResolveFileName(candidate) && CheckFilePath(candidate, flags)) {
    out = candidate;
    return true;
  }
  if (extensions == nullptr) return false;
  for (const CLunexString& extension : *extensions) {
    candidate = path;
    SetFileExtension(candidate, extension);
    if (ResolveFileName(candidate) && CheckFilePath(candidate, flags)) {
      out = candidate;
      return true;
    }
  }
  return false;
}

// Borrows FindFileInPaths by switching the current group, then restores both members whether or
// not the file was found. Saving the old flag instead of resetting it to false keeps a nested call
// from ending the outer search's guard.
bool CPathFinder::FindInstallIni(CLunexString& out) {
  CLunexString previousGroup = m_currentGroupName;
  bool previousSeeking = m_seekingInstallIni;
  m_currentGroupName = kPathFinderInstallIniGroup;
  m_seekingInstallIni = true;
  bool found = FindFileInPaths(kPathFinderInstallIniName, out, kCheckPathReadable, nullptr);
  m_seekingInstallIni = previousSeeking;
  m_currentGroupName = previousGroup;
  return found;
}

bool CPathFinder::FindDirectory(CLunexString& out, int flags, bool trailingSeparator) {
  const CLunexStringList* group = GetCurrentGroup();
  if (group == nullptr) return false;
  for (const CLunexString& key : *group) {
    CLunexString folder;
    // The folder is checked without a trailing separator; the form the caller asked for is made
    // only after it passes.
    if (!GetPath(key, folder, false) || !CheckDirectoryPath(folder, flags)) continue;
    PathFinderFinishFolder(folder, trailingSeparator);
    out = folder;
    return true;
  }
  return false;
}

// The result is the folder joined with subPath, in its resolved form, not the folder that contains
// it.
bool CPathFinder::FindDirectoryContaining(const CLunexString& subPath, CLunexString& out, int flags) {
  const CLunexStringList* group = GetCurrentGroup();
  if (group == nullptr) return false;
  for (const CLunexString& key : *group) {
    CLunexString folder;
    if (!GetPath(key, folder, true)) continue;
    CLunexString candidate = folder + subPath;
    if (!ResolveFileName(candidate) || !CheckDirectoryPath(candidate, flags)) continue;
    out = candidate;
    return true;
  }
  return false;
}

bool CPathFinder::GetCachedPath(const CLunexString& key, CLunexString& out, bool (CPathFinder::*load)()) {
  // The loader's result is ignored, since the cache entry alone decides. A failed load leaves the
  // entry empty and is therefore tried again on the next call, while a value once found is reused.
  if (m_keyCache[key].empty()) (this->*load)();
  out = m_keyCache[key];
  return !out.empty();
}

bool CPathFinder::GetLocalPath(CLunexString& out) {
  return GetCachedPath(kPathFinderLocalKey, out, &CPathFinder::LoadLocalPath);
}

bool CPathFinder::GetCDPath(CLunexString& out) {
  return GetCachedPath(kPathFinderCDKey, out, &CPathFinder::LoadCDPath);
}

bool CPathFinder::GetProgPath(CLunexString& out) {
  return GetCachedPath(kPathFinderProgKey, out, &CPathFinder::FillProgPath);
}

// The same text serves as cache key and as entry name in the INI section. Clearing first makes
// every failure leave an empty entry.
bool CPathFinder::LoadPathKey(const CLunexString& key) {
  m_keyCache[key].clear();
  // Stops endless recursion: finding the INI file resolves the keys of INSTALLINI, and if one of
  // them had to be read from that same file, the search would start over. Such a key counts as not
  // found meanwhile.
  if (m_seekingInstallIni) return false;
  CLunexString iniPath;
  if (!FindInstallIni(iniPath)) return false;
  CIniFile iniFile(iniPath, kPathFinderInstallIniSection);
  m_keyCache[key] = iniFile.GetString(key, "");
  return !m_keyCache[key].empty();
}

bool CPathFinder::FillProgPath() {
  m_keyCache[kPathFinderProgKey] = CRuntimeContext::Instance().GetDirectory(false);
  return true;
}

bool CPathFinder::AddSearchGroup(const CLunexString& name) {
  if (name.empty() || m_searchGroups.count(name) != 0) return false;
  // The subscript alone creates the group, with no keys. An existing name is refused above, so its
  // keys stay as they are.
  m_searchGroups[name];
  return true;
}

bool CPathFinder::AddKeyToGroup(const CLunexString& group, const CLunexString& key) {
  // Only empty texts and unknown groups are refused; whether the key leads to a folder shows when
  // a search resolves it.
  if (group.empty() || key.empty()) return false;
  auto found = m_searchGroups.find(group);
  if (found == m_searchGroups.end()) return false;
  found->second.Add(key);
  return true;
}

bool CPathFinder::SetCurrentDirToProg() {
  CLunexString folder;
  if (!GetPath(kPathFinderProgKey, folder, false)) return false;
  return SetCurrentFolder(ToSystemPath(folder));
}

// Replaces a leading "$key$" by its folder. "$PROG$/data/a.txt" gives the key "PROG" and the rest
// "/data/a.txt"; with the program folder "/opt/app" the text becomes "/opt/app/data/a.txt". The
// folder is requested without a trailing separator because the rest brings its own.
bool ResolvePathKeyPrefix(CPathFinder& pathFinder, CLunexString& text) {
  if (text.empty() || text[0] != '$') return false;
  size_t keyStart = text.find_first_not_of('$');
  text.erase(0, keyStart == std::string::npos ? text.size() : keyStart);
  size_t keyEnd = text.find('$');
  // Without a closing "$", keyEnd is npos and substr takes the whole text as the key, leaving the
  // rest empty. A text of nothing but "$" gives an empty key, which GetPath refuses.
  CLunexString key = text.substr(0, keyEnd);
  CLunexString rest = keyEnd == std::string::npos ? CLunexString() : CLunexString(text.substr(keyEnd + 1));
  CLunexString folder;
  if (!pathFinder.GetPath(key, folder, false)) return false;
  text = folder + rest;
  return true;
}

CPathFinder* GetApplicationPathFinder() { return g_applicationPathFinder.load(); }

void SetApplicationPathFinder(CPathFinder* pathFinder) { g_applicationPathFinder.store(pathFinder); }
