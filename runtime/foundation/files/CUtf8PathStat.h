// CUtf8PathStat.h - a path with its file status and a required set of mode bits.
//
// The object holds a path (UTF-8 in, UTF-16 on request, through CUtf8Conv), the status the last
// Stat read for it, and a mask of mode bits (0x4000 directory, 0x8000 regular file, 0x0100
// readable, 0x0080 writable). Setting a path reads its status; the test passes when every bit of
// the mask is in the mode. A path that does not exist has mode 0; its size and times keep the
// values of the last successful read.
#pragma once

#include <cstdint>
#include <string>

#include "foundation/files/Utf8Conv.h"
#include "foundation/text/CLunexString.h"

inline constexpr unsigned kPathStatDirectory = 0x4000;
inline constexpr unsigned kPathStatRegular = 0x8000;
inline constexpr unsigned kPathStatReadable = 0x0100;
inline constexpr unsigned kPathStatWritable = 0x0080;

class CUtf8PathStat : public CUtf8Conv {
public:
  // An empty path (mode 0) with the mask.
  explicit CUtf8PathStat(unsigned mask = 0);
  // The path, repaired as UTF-8, with the mask; the status is read at once.
  CUtf8PathStat(const CLunexString& path, unsigned mask);
  // A wide path with the mask 0x8100 (a readable regular file); the status is read at once.
  explicit CUtf8PathStat(const std::u16string& widePath);
  ~CUtf8PathStat() override;

  // Stores the path, reads its status and answers whether all bits of the mask are set.
  [[nodiscard]] bool SetWidePath(const std::u16string& path);
  // Stores the path, repaired as UTF-8, without reading its status (the mode stays as it was):
  // for a path that is only qualified or expanded, which never ask for it.
  void SetPathUnread(const CLunexString& path);
  friend bool TestPathUtf8(const CLunexString& path, CUtf8PathStat& pathStat, bool repair);

  // Reads the status of the held path. One trailing separator is dropped for the query (not from
  // the root "/"); a failed query sets the mode to 0. True when the path exists.
  bool Stat();
  // Whether all bits of the mask are in the mode.
  bool TestMask() const;

  // flag set: QualifyPath; flag clear: ExpandPathByFind; then the held path as UTF-8.
  CLunexString GetFullPath(bool qualify);
  // The short form as UTF-8; this system has no 8.3 names, so it is the held path.
  CLunexString GetShortPath() const;

  // Makes a relative path absolute (lexically, against the working folder: "." and ".." folded,
  // repeated separators collapsed) and writes it with "/". The path stays as it was when that
  // fails. Returns whether the path was relative.
  bool QualifyPath();
  // Qualifies the path and replaces each component by the name the folder stores for it, so a
  // path given in another letter case gets the stored case; components that do not exist stay
  // as given, a trailing separator remains. False for an empty path or when qualifying fails.
  [[nodiscard]] bool ExpandPathByFind();
  // When Stat had to drop a trailing separator and the path is longer than two characters, the
  // held path keeps the shortened form.
  void StripTrailingSeparator();

  // The name and extension: the text after the last separator.
  CLunexString GetNamePart() const;
  // The held path as folder joined with the name ("/" between unless the path ends in a
  // separator; the name alone for an empty path), then Stat. Returns the mask test.
  [[nodiscard]] bool AppendName(const CLunexString& name);
  // The permission change of the mode codes (0x0080 writable, else read-only; 0x0100 readable).
  // True on success.
  [[nodiscard]] bool SetMode(unsigned mode);

  // A regular file that is readable and writable (0x8180 all set) passes when it opens for
  // reading and writing; any other existing path fails; a path that does not exist passes when
  // a new file can be created there (deleted again at once).
  [[nodiscard]] bool TestWriteAccess();
  // A readable folder (0x4100) passes when TestWriteAccess passes for the marker file "._fs_chk"
  // inside it. A marker made by the test is removed again.
  bool IsWritableDirectory();

  unsigned GetMode() const { return m_mode; }
  unsigned GetMask() const { return m_mask; }
  void SetMask(unsigned mask) { m_mask = mask; }
  int64_t GetSize() const { return m_size; }
  int64_t GetAccessTime() const { return m_accessTime; }
  int64_t GetWriteTime() const { return m_writeTime; }
  int64_t GetCreationTime() const { return m_creationTime; }

private:
  unsigned m_mask = 0;
  unsigned m_mode = 0;
  int64_t m_size = 0;
  int64_t m_accessTime = 0;
  int64_t m_writeTime = 0;
  int64_t m_creationTime = 0;
  bool m_droppedTrailingSeparator = false;
};

// Stores the path in the object (repaired first when repair is set), reads its status and
// answers whether all bits of the object's mask are set in the mode.
[[nodiscard]] bool TestPathUtf8(const CLunexString& path, CUtf8PathStat& pathStat, bool repair);

// 0 when the two paths are equal ignoring case; otherwise both are qualified, stripped of
// trailing separators and compared again ignoring case (negative or positive when they differ).
// Letter case is ignored as the case-insensitive look-ups of the program's files ignore it.
int ComparePaths(const CLunexString& a, const CLunexString& b);
