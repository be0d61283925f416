// CUtf8FindFiles.cpp - a directory search over a wildcard pattern with UTF-8 names.
#include "foundation/files/CUtf8FindFiles.h"

#include "foundation/files/Utf8Conv.h"

// HasEntry looks only at the attributes, so both entries need the marker before the first query.
CUtf8FindFiles::CUtf8FindFiles() {
  MarkEmpty(m_current);
  MarkEmpty(m_next);
}

CUtf8FindFiles::~CUtf8FindFiles() { Close(); }

void CUtf8FindFiles::MarkEmpty(CDirectoryEntry& entry) {
  entry = CDirectoryEntry();
  // The marker has every attribute bit set; HasAttribute therefore asks HasEntry first, or an
  // empty entry would pass as a folder, a link and hidden at once.
  entry.attributes = kEmptyEntryAttributes;
}

bool CUtf8FindFiles::ReadNextMatch() {
  if (m_search.IsOpen() && m_search.Next(m_next)) return true;
  m_search.Close();
  MarkEmpty(m_next);
  return false;
}

bool CUtf8FindFiles::FindFile(const CLunexString& pattern) {
  Close();
  MarkEmpty(m_current);
  MarkEmpty(m_next);
  m_pattern = pattern;
  MakeValidUtf8(m_pattern);
  // The last separator of either kind ends the folder part, so a path that mixes "\" and "/"
  // still names the folder the matches lie in.
  size_t separator = m_pattern.find_last_of("\\/");
  m_directory =
      separator == std::string::npos ? CLunexString() : CLunexString(m_pattern.substr(0, separator + 1));

  if (!m_search.Open(m_pattern)) return false;
  if (!ReadNextMatch()) return false;
  // m_next keeps the first match too, so the first FindNextFile delivers it again.
  m_current = m_next;
  return true;
}

bool CUtf8FindFiles::FindNextFile() {
  if (!HasEntry()) return false;
  // With matches A and B, the first call makes A current and gives true, the second B and false; a
  // third moves the emptied m_next in and B is lost.
  m_current = m_next;
  return ReadNextMatch();
}

// m_next is kept, so a later FindNextFile still makes it current but answers false.
void CUtf8FindFiles::Close() { m_search.Close(); }

bool CUtf8FindFiles::IsDots() const {
  return IsDirectory() && (m_current.name == "." || m_current.name == "..");
}

CLunexString CUtf8FindFiles::GetFileName() const {
  return HasEntry() ? CLunexString(m_current.name) : CLunexString();
}

CLunexString CUtf8FindFiles::GetFilePath() const {
  return HasEntry() ? m_directory + CLunexString(m_current.name) : CLunexString();
}

CLunexString CUtf8FindFiles::GetFileURL() const {
  if (!HasEntry()) return CLunexString();
  CLunexString url = "file://" + GetFilePath();
  url.Replace('\\', '/');
  return url;
}

bool CUtf8FindFiles::GetLastWriteTime(int64_t& time) const {
  if (!HasEntry()) return false;
  time = m_current.writeTime;
  return true;
}

bool CUtf8FindFiles::GetLastAccessTime(int64_t& time) const {
  if (!HasEntry()) return false;
  time = m_current.accessTime;
  return true;
}

bool CUtf8FindFiles::GetCreationTime(int64_t& time) const {
  if (!HasEntry()) return false;
  time = m_current.creationTime;
  return true;
}

// An empty file gives 0 as well.
int64_t CUtf8FindFiles::GetLength() const { return HasEntry() ? static_cast<int64_t>(m_current.size) : 0; }
