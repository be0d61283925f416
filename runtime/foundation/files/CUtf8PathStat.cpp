// CUtf8PathStat.cpp - a path with its file status and a required set of mode bits.
#include "foundation/files/CUtf8PathStat.h"

#include "platform/files/FileSystem.h"

namespace {

// The name of the marker file IsWritableDirectory creates to prove a folder takes new files.
constexpr char kWritableDirectoryMarker[] = "._fs_chk";

CLunexString PathStatStripTrailingSeparators(CLunexString path) {
  while (path.size() > 1 && IsPathSeparator(path.back())) path.pop_back();
  return path;
}

// The path made absolute, or the path itself when that fails.
CLunexString PathStatQualified(const CLunexString& path) {
  std::string absolute = MakeAbsolutePath(path);
  return absolute.empty() ? path : CLunexString(absolute);
}

}  // namespace

CUtf8PathStat::CUtf8PathStat(unsigned mask) : m_mask(mask) {}

CUtf8PathStat::CUtf8PathStat(const CLunexString& path, unsigned mask) : m_mask(mask) {
  SetUtf8(path, true);
  Stat();
}

CUtf8PathStat::CUtf8PathStat(const std::u16string& widePath) : m_mask(kPathStatRegular | kPathStatReadable) {
  SetWide(widePath);
  Stat();
}

CUtf8PathStat::~CUtf8PathStat() = default;

bool CUtf8PathStat::SetWidePath(const std::u16string& path) {
  SetWide(path);
  Stat();
  return TestMask();
}

void CUtf8PathStat::SetPathUnread(const CLunexString& path) { SetUtf8(path, true); }

bool TestPathUtf8(const CLunexString& path, CUtf8PathStat& pathStat, bool repair) {
  pathStat.SetUtf8(path, repair);
  pathStat.Stat();
  return pathStat.TestMask();
}

bool CUtf8PathStat::Stat() {
  CLunexString path = GetUtf8();
  m_droppedTrailingSeparator = false;
  if (path.size() > 1 && IsPathSeparator(path.back())) {
    path.pop_back();
    m_droppedTrailingSeparator = true;
  }
  CPathStatus status;
  if (path.empty() || !StatPath(path, status)) {
    m_mode = 0;
    return false;
  }
  m_mode = status.mode;
  m_size = status.size;
  m_accessTime = status.accessTime;
  m_writeTime = status.writeTime;
  m_creationTime = status.creationTime;
  return true;
}

bool CUtf8PathStat::TestMask() const { return (m_mode & m_mask) == m_mask; }

CLunexString CUtf8PathStat::GetFullPath(bool qualify) {
  if (qualify) {
    QualifyPath();
  } else {
    // An empty or unqualifiable path stays as it is, which is the answer then.
    (void)ExpandPathByFind();
  }
  return GetUtf8();
}

CLunexString CUtf8PathStat::GetShortPath() const { return GetUtf8(); }

bool CUtf8PathStat::QualifyPath() {
  const CLunexString& path = GetUtf8();
  if (path.empty()) return false;
  bool relative = !IsPathSeparator(path[0]);
  std::string absolute = MakeAbsolutePath(path);
  if (!absolute.empty()) SetUtf8(absolute, false);
  return relative;
}

bool CUtf8PathStat::ExpandPathByFind() {
  const CLunexString& path = GetUtf8();
  if (path.empty()) return false;
  std::string absolute = MakeAbsolutePath(path);
  if (absolute.empty()) return false;
  std::string resolved;
  (void)ResolvePathCase(absolute, resolved);  // components not found stay as given
  SetUtf8(resolved, false);
  return true;
}

void CUtf8PathStat::StripTrailingSeparator() {
  const CLunexString& path = GetUtf8();
  if (m_droppedTrailingSeparator && path.size() > 2) SetUtf8(path.Left(path.GetLength() - 1), false);
  m_droppedTrailingSeparator = false;
}

CLunexString CUtf8PathStat::GetNamePart() const {
  const CLunexString& path = GetUtf8();
  size_t separator = path.find_last_of("\\/");
  return separator == std::string::npos ? path : CLunexString(path.substr(separator + 1));
}

bool CUtf8PathStat::AppendName(const CLunexString& name) {
  CLunexString path = GetUtf8();
  if (!path.empty() && !IsPathSeparator(path.back())) path += '/';
  path += name;
  SetUtf8(path, true);
  Stat();
  return TestMask();
}

bool CUtf8PathStat::SetMode(unsigned mode) { return SetPathModeCodes(GetUtf8(), mode); }

bool CUtf8PathStat::TestWriteAccess() {
  const CLunexString& path = GetUtf8();
  const unsigned readWriteFile = kPathStatRegular | kPathStatReadable | kPathStatWritable;
  if ((m_mode & readWriteFile) == readWriteFile) return CanOpenForReadWrite(path);
  if (m_mode != 0) return false;
  // Nothing there (as of the last Stat): creating fails when something appeared meanwhile, so
  // only a file made here is removed again.
  if (!CreateNewFile(path)) return false;
  // The probe file was made here only to test the access; should it stay, the answer is the same.
  (void)RemoveFileAtPath(path);
  return true;
}

bool CUtf8PathStat::IsWritableDirectory() {
  const unsigned readableFolder = kPathStatDirectory | kPathStatReadable;
  if ((m_mode & readableFolder) != readableFolder) return false;
  CUtf8PathStat marker(GetUtf8(), 0);
  // The answer is the marker's access test, whatever its status is now.
  (void)marker.AppendName(kWritableDirectoryMarker);
  return marker.TestWriteAccess();
}

int ComparePaths(const CLunexString& a, const CLunexString& b) {
  if (CompareFileNamesNoCase(a, b) == 0) return 0;
  CLunexString qualifiedA = PathStatStripTrailingSeparators(PathStatQualified(a));
  CLunexString qualifiedB = PathStatStripTrailingSeparators(PathStatQualified(b));
  return CompareFileNamesNoCase(qualifiedA, qualifiedB);
}
