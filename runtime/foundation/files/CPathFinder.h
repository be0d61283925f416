// CPathFinder.h - symbolic path keys turned into folders, and file searches along lists of keys.
//
// A path key names a folder: "WINDOWS", "SYSTEM", "TEMP", "CURRENT" (SpecialPaths.h says what
// they mean here), "PROG" and "PROGDIR" (the runtime's program folder, cached under "PROG"),
// "LokalerPfad" and "CDPfad" (the local data folder and the folder on the distribution medium,
// read from the section "ALLGEMEIN" of the install INI file and cached). Any other non-empty text
// is taken as a folder itself. Keys compare exactly.
//
// Searches walk the keys of the current search group in order and stop at the first success; a
// key that gives no folder (an empty "LokalerPfad") is skipped. Two groups exist from the start:
//   "DEFAULT"     "LokalerPfad", "PROG", "CDPfad", "WINDOWS", "TEMP" - the current group;
//   "INSTALLINI"  "WINDOWS", "PROG" - current only while the install INI file ".INI" is sought.
// File names are resolved without letter case to the name the folder stores (ResolveFileName),
// as catalogues written on the desktop platform name their files in any case.
//
// The cache fills lazily; an entry read as empty is read again on each request, so an install
// INI file that appears later is seen. No lock: the runtime uses its path finder on one thread
// at a time. Folders come back with "/" where the desktop platform put "\"; every path helper
// accepts both.
#pragma once

#include <map>

#include "foundation/text/CLunexString.h"
#include "foundation/text/CLunexStringList.h"

class CPathFinder {
public:
  CPathFinder();
  virtual ~CPathFinder();
  CPathFinder(const CPathFinder&) = delete;
  CPathFinder& operator=(const CPathFinder&) = delete;

  // The folder of the key in out. Trailing separators are stripped from a non-empty result (the
  // root keeps its "/") and one "/" is appended when trailingSeparator is set. True when the
  // folder was found: for the system keys the system's answer (out then holds what the query
  // left), for the cached keys whether the entry is non-empty (out empty otherwise), for any
  // other key always true. An empty key names no folder: false, out empty.
  [[nodiscard]] virtual bool GetPath(const CLunexString& key, CLunexString& out, bool trailingSeparator);

  // Walks the current group and tries GetFileAttributesWithExtensions on each folder followed by
  // the name. The first candidate found gives its path in out; the result is its attribute code
  // (FileSystem.h: 0x10 folder, 0x20 regular file ...), -1 when no folder holds it.
  [[nodiscard]] virtual int GetFileAttributesInPaths(const CLunexString& name, CLunexString& out,
                                                     const CLunexStringList* extensions);
  // Walks the current group and tries CheckCandidate on each folder followed by the name. True
  // with out set at the first success; false (out unchanged) when no folder yields the file.
  [[nodiscard]] virtual bool FindFileInPaths(const CLunexString& name, CLunexString& out, int flags,
                                             const CLunexStringList* extensions);

  // Looks the path up without letter case: the name part may hold the wildcards "*" and "?"
  // (the first match, "." and ".." aside, is taken); every other component is matched without
  // case where it does not exist as written (FileSystem.h, ResolvePathCase). When found, path
  // becomes the stored form, written with "/", and the result is true; otherwise path stays as
  // it was and the result is false.
  [[nodiscard]] virtual bool ResolveFileName(CLunexString& path);

  // When ResolveFileName finds the path, out is the resolved path and the result its attribute
  // code. Otherwise each extension of the list in turn is put on the path (SetFileExtension)
  // until one is found. -1, out unchanged, when none exists or there is no list.
  [[nodiscard]] virtual int GetFileAttributesWithExtensions(const CLunexString& path, CLunexString& out,
                                                            const CLunexStringList* extensions);
  // Like GetFileAttributesWithExtensions, but a candidate counts only when CheckFilePath
  // (candidate, flags) also holds (1 a readable regular file, 2 also writable). True with out set.
  [[nodiscard]] virtual bool CheckCandidate(const CLunexString& path, CLunexString& out, int flags,
                                            const CLunexStringList* extensions);

  // Seeks the install INI file ".INI" (found without case) along the group "INSTALLINI" as a
  // readable regular file; the current group is restored afterwards. True with out set.
  [[nodiscard]] virtual bool FindInstallIni(CLunexString& out);

  // The first folder of the current group (without separator) that passes CheckDirectoryPath
  // (folder, flags); out gets it, with "/" appended when asked. False, out unchanged, when none.
  [[nodiscard]] virtual bool FindDirectory(CLunexString& out, int flags, bool trailingSeparator);
  // The first folder of the current group that holds the sub-path as a folder: the folder, "/"
  // and the sub-path must be found by ResolveFileName and pass CheckDirectoryPath (flags). out
  // gets that resolved path of the sub-folder. False, out unchanged, when no folder holds it.
  [[nodiscard]] virtual bool FindDirectoryContaining(const CLunexString& subPath, CLunexString& out,
                                                     int flags);

  // The cached "LokalerPfad" and "CDPfad" entries, loaded with LoadPathKey while empty; the
  // cached "PROG" entry, filled by FillProgPath while empty. True when the entry is non-empty.
  [[nodiscard]] virtual bool GetLocalPath(CLunexString& out);
  [[nodiscard]] virtual bool GetCDPath(CLunexString& out);
  [[nodiscard]] virtual bool GetProgPath(CLunexString& out);
  // Reads the key from the section "ALLGEMEIN" of the install INI file (empty when the file or
  // the key is missing) into the cache. True when the value is non-empty.
  [[nodiscard]] virtual bool LoadPathKey(const CLunexString& key);
  // The cache entry "PROG" becomes the runtime's program folder (CRuntimeContext). True.
  [[nodiscard]] virtual bool FillProgPath();

  // Adds an empty group. False for an empty name or one already present.
  [[nodiscard]] bool AddSearchGroup(const CLunexString& name);
  // Appends the key to an existing group. False when either text is empty or there is no such
  // group.
  [[nodiscard]] bool AddKeyToGroup(const CLunexString& group, const CLunexString& key);
  // Makes the "PROG" folder the working folder. True on success.
  [[nodiscard]] bool SetCurrentDirToProg();

  // The name of the current search group.
  const CLunexString& GetCurrentGroupName() const { return m_currentGroupName; }

private:
  // The keys of the current group, null when the group does not exist.
  const CLunexStringList* GetCurrentGroup() const;
  // The cached entry of the key, loaded with load while it is empty.
  [[nodiscard]] bool GetCachedPath(const CLunexString& key, CLunexString& out, bool (CPathFinder::*load)());
  [[nodiscard]] bool LoadLocalPath() { return LoadPathKey("LokalerPfad"); }
  [[nodiscard]] bool LoadCDPath() { return LoadPathKey("CDPfad"); }

  CLunexString m_currentGroupName;
  std::map<CLunexString, CLunexStringList> m_searchGroups;
  std::map<CLunexString, CLunexString> m_keyCache;
  // Set while the install INI file is sought: the keys read from that file then give no folder,
  // so a group that names them cannot send the search round in circles.
  bool m_seekingInstallIni = false;
};

// Replaces a leading path key between "$" characters by its folder: the text must start with
// "$"; every leading "$" is removed, the text is split at the next "$" into the key and the rest
// (the whole text is the key when there is no further "$"), and the path finder's GetPath (key,
// without separator) is asked. When it gives the folder the text becomes the folder followed by
// the rest and the result is true. Otherwise the result is false: a text without a leading "$"
// stays as it was, any other keeps the text without its leading "$" characters.
//   "$PROGDIR$/db.db3" -> "<program folder>/db.db3"
[[nodiscard]] bool ResolvePathKeyPrefix(CPathFinder& pathFinder, CLunexString& text);

// The application's path finder. The runtime host owns it (created at start-up, freed at exit)
// and registers it here, so that code below the host (connect strings, the temporary-file
// registry) reaches it without calling up into the host. Null until set; the host sets it back
// to null before it frees the object.
CPathFinder* GetApplicationPathFinder();
void SetApplicationPathFinder(CPathFinder* pathFinder);
