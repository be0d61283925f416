// CUtf8FindFiles.h - a directory search over a wildcard pattern with UTF-8 names.
//
// The search reads one match ahead: FindFile reads the first match into the look-ahead entry and
// copies it to the current one; each FindNextFile makes the look-ahead entry current and reads the
// next match into it. When there is none the search is closed and FindNextFile answers false, the
// current entry still holding the last match. So the loop
//     for (bool more = find.FindFile(pattern); more;) { more = find.FindNextFile(); use(find); }
// sees each match exactly once. Names match without letter case, "*.*" matches every name, and
// "." and ".." come like other entries (IsDots tells them). Without a current entry every test is
// false, every text empty and every time or size query false or 0.
#pragma once

#include <cstdint>

#include "foundation/text/CLunexString.h"
#include "platform/files/FileSystem.h"

class CUtf8FindFiles {
public:
  CUtf8FindFiles();
  // Closes a running search.
  virtual ~CUtf8FindFiles();
  CUtf8FindFiles(const CUtf8FindFiles&) = delete;
  CUtf8FindFiles& operator=(const CUtf8FindFiles&) = delete;

  // Closes a running search and starts one for the pattern (repaired as UTF-8). Its folder part
  // is the text up to and including the last separator, "\" or "/" (empty when it has none).
  // True when something matched.
  [[nodiscard]] virtual bool FindFile(const CLunexString& pattern);
  // See the loop above. False without a current entry and when no further match exists.
  [[nodiscard]] virtual bool FindNextFile();
  // The current entry is a folder named "." or "..".
  virtual bool IsDots() const;
  // The current entry's name (UTF-8).
  virtual CLunexString GetFileName() const;
  // The pattern's folder part followed by the name.
  virtual CLunexString GetFilePath() const;
  // "file://" and the path with every "\" turned into "/".
  virtual CLunexString GetFileURL() const;
  // Seconds since 1970-01-01 UTC; false (time untouched) without a current entry.
  [[nodiscard]] virtual bool GetLastWriteTime(int64_t& time) const;
  [[nodiscard]] virtual bool GetLastAccessTime(int64_t& time) const;
  [[nodiscard]] virtual bool GetCreationTime(int64_t& time) const;

  // Ends the search; the current entry stays as it is.
  void Close();

  // The current entry's attributes (FileSystem.h explains how they are derived here).
  bool IsDirectory() const { return HasAttribute(kFileAttributeDirectory); }
  bool IsSystem() const { return HasAttribute(kFileAttributeSystem); }
  bool IsHidden() const { return HasAttribute(kFileAttributeHidden); }
  bool IsArchived() const { return HasAttribute(kFileAttributeArchive); }
  bool IsReadOnly() const { return HasAttribute(kFileAttributeReadOnly); }
  // A symbolic link (its other attributes describe the target).
  bool IsSymbolicLink() const { return HasAttribute(kFileAttributeReparsePoint); }
  // The size of the current entry; 0 without one.
  int64_t GetLength() const;

private:
  // The attributes of an entry that holds nothing.
  static constexpr uint32_t kEmptyEntryAttributes = 0xFFFFFFFF;

  bool HasEntry() const { return m_current.attributes != kEmptyEntryAttributes; }
  bool HasAttribute(uint32_t attribute) const {
    return HasEntry() && (m_current.attributes & attribute) != 0;
  }
  // Reads the next match into the look-ahead entry; marks it empty when there is none.
  [[nodiscard]] bool ReadNextMatch();
  static void MarkEmpty(CDirectoryEntry& entry);

  CDirectorySearch m_search;
  CDirectoryEntry m_current;
  CDirectoryEntry m_next;
  CLunexString m_pattern;
  CLunexString m_directory;
};
