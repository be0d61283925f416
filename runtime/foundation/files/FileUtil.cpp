// FileUtil.cpp - file and path helpers that take UTF-8 paths.
#include "foundation/files/FileUtil.h"

#include <sys/stat.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <ctime>
#include <new>

#include "foundation/files/CUtf8FindFiles.h"
#include "foundation/files/CUtf8PathStat.h"
#include "foundation/files/Utf8Conv.h"
#include "foundation/log/QNLogTrace.h"
#include "foundation/text/QNMemBuffer.h"
#include "platform/files/FileSystem.h"

namespace {

// Files are read in pieces of this size where their length is not known beforehand.
constexpr size_t kFileUtilReadChunk = 16384;

// The path as it enters the system: repaired as UTF-8, every "\" turned into "/".
CLunexString FileUtilSystemPath(const CLunexString& path) {
  CLunexString systemPath(path);
  MakeValidUtf8(systemPath);
  return CLunexString(ToSystemPath(systemPath));
}

// The size fstat reports for a regular file, else 0 (pipes and devices tell no size).
size_t FileUtilKnownSize(std::FILE* file) {
  struct stat status {};
  if (fstat(fileno(file), &status) != 0 || !S_ISREG(status.st_mode) || status.st_size <= 0) return 0;
  return static_cast<size_t>(status.st_size);
}

// Reads the rest of the file into a new block (with room for a NUL after the content), starting
// with the size the file reports and growing when it holds more. False on a read error or when
// the memory is not there.
bool FileUtilReadToEnd(std::FILE* file, std::unique_ptr<char[]>& block, size_t& length) {
  size_t capacity = FileUtilKnownSize(file);
  if (capacity == 0) capacity = kFileUtilReadChunk;
  block.reset(new (std::nothrow) char[capacity + 1]);
  length = 0;
  if (!block) return false;
  for (;;) {
    length += std::fread(block.get() + length, 1, capacity - length, file);
    if (length < capacity) break;  // end of file or error
    int next = std::fgetc(file);
    if (next == EOF) break;
    size_t grown = capacity * 2;
    std::unique_ptr<char[]> larger(new (std::nothrow) char[grown + 1]);
    if (!larger) return false;
    std::memcpy(larger.get(), block.get(), length);
    larger[length++] = static_cast<char>(next);
    block = std::move(larger);
    capacity = grown;
  }
  if (std::ferror(file) != 0) return false;
  block[length] = '\0';
  return true;
}

// Compares the file's content with the bytes, reading it in pieces.
bool FileUtilContentEquals(const CLunexString& path, const unsigned char* bytes, size_t length) {
  std::FILE* file = FOpenUtf8(path, "rb");
  if (file == nullptr) return false;
  char chunk[kFileUtilReadChunk];
  size_t compared = 0;
  bool equal = true;
  size_t got = 0;
  while (equal && (got = std::fread(chunk, 1, sizeof chunk, file)) > 0) {
    equal = got <= length - compared && std::memcmp(chunk, bytes + compared, got) == 0;
    compared += got;
  }
  equal = equal && std::ferror(file) == 0 && compared == length;
  std::fclose(file);
  return equal;
}

void FileUtilLogWriteFailure(const char* reason, const CLunexString& path) {
  QNLogTrace::GetInstance().Printf("WriteFileVerified: %s: %s\n", reason, path.c_str());
}

// Creates the folder and every missing folder above it (new levels with mode 0700).
bool FileUtilCreateFolders(const std::string& folder) {
  CPathStatus status;
  if (StatPath(folder, status)) return (status.mode & kPathModeDirectory) != 0;
  size_t slash = folder.find_last_of('/');
  if (slash != std::string::npos && slash > 0 && !FileUtilCreateFolders(folder.substr(0, slash)))
    return false;
  return CreateFolderAtPath(folder, 0700) ||
         (StatPath(folder, status) && (status.mode & kPathModeDirectory) != 0);
}

// The desktop platform's special-folder ids this system has a folder for.
struct CSpecialFolderId {
  int id;
  ESpecialFolder folder;
};
constexpr CSpecialFolderId kSpecialFolderIds[] = {
    {0x00, ESpecialFolder::Desktop}, {0x05, ESpecialFolder::Documents}, {0x1A, ESpecialFolder::Data},
    {0x1C, ESpecialFolder::Data},    {0x20, ESpecialFolder::Cache},     {0x23, ESpecialFolder::SharedData},
    {0x24, ESpecialFolder::Config},  {0x25, ESpecialFolder::System},    {0x28, ESpecialFolder::Home},
};

}  // namespace

std::FILE* FOpenUtf8(const CLunexString& path, const CLunexString& mode) {
  if (path.empty() || mode.empty()) return nullptr;
  CLunexString systemPath = FileUtilSystemPath(path);
  CLunexString systemMode(mode);
  MakeValidUtf8(systemMode);
  // glibc reads the flag letters after the first one in any order, up to a ",ccs=" part.
  systemMode.insert(1, 1, 'e');
  return std::fopen(systemPath.c_str(), systemMode.c_str());
}

bool ReadWholeFile(size_t& length, std::unique_ptr<char[]>& buffer, const CLunexString& path) {
  length = 0;
  buffer.reset();
  std::FILE* file = FOpenUtf8(path, "rb");
  if (file == nullptr) return false;
  std::unique_ptr<char[]> block;
  size_t got = 0;
  bool read = FileUtilReadToEnd(file, block, got);
  std::fclose(file);
  if (!read) return false;
  buffer = std::move(block);
  length = got;
  return true;
}

bool ReadTextFile(const CLunexString& path, CLunexString& out) {
  out.clear();
  std::FILE* file = FOpenUtf8(path, "rb");
  if (file == nullptr) return false;
  size_t known = FileUtilKnownSize(file);
  if (known > 0) out.reserve(known);
  // Read to the end rather than trusting the size: the file may change, or not be a regular file.
  char chunk[kFileUtilReadChunk];
  size_t got = 0;
  while ((got = std::fread(chunk, 1, sizeof chunk, file)) > 0) out.append(chunk, got);
  bool failed = std::ferror(file) != 0;
  std::fclose(file);
  if (failed) {
    out.clear();
    return false;
  }
  return true;
}

bool ReadFileToBuffer(const CLunexString& path, QNMemBuffer<char>& buffer) {
  buffer.Free(0);
  std::FILE* file = FOpenUtf8(path, "rb");
  if (file == nullptr) return false;
  size_t known = FileUtilKnownSize(file);
  bool ok = known <= UINT32_MAX - 64;
  if (ok && known > 0) {
    char* data = buffer.Alloc(static_cast<uint32_t>(known));
    ok = data != nullptr;
    size_t got = ok ? std::fread(data, 1, known, file) : 0;
    if (ok) buffer.SetLength(static_cast<uint32_t>(got));
  }
  // The rest, when the file grew or tells no size.
  char chunk[kFileUtilReadChunk];
  size_t got = 0;
  while (ok && (got = std::fread(chunk, 1, sizeof chunk, file)) > 0) {
    ok = got <= UINT32_MAX - 64 - buffer.GetLength() &&
         buffer.Append(chunk, static_cast<uint32_t>(got)) != nullptr;
  }
  ok = ok && std::ferror(file) == 0;
  std::fclose(file);
  if (!ok) buffer.Free(0);
  return ok;
}

CLunexString MakeSystemFilePath(const CLunexString& path) { return FileUtilSystemPath(path); }

bool WriteTextFile(const CLunexString& text, const CLunexString& path) {
  return WriteFileVerified(path, text.data(), text.size());
}

bool WriteFileVerified(const CLunexString& path, const void* bytes, size_t length,
                       EFileDurability durability) {
  if (bytes == nullptr && length > 0) {
    FileUtilLogWriteFailure("no data", path);
    return false;
  }
  const std::string_view content(static_cast<const char*>(bytes), bytes != nullptr ? length : 0);
  const CLunexString systemPath = FileUtilSystemPath(path);
  CFileReplaceFailure failure;
  if (!ReplaceFileContents(systemPath, content, failure, kKeepFilePermissions, durability)) {
    QNLogTrace::GetInstance().Printf("WriteFileVerified: %s\n",
                                     DescribeFileReplaceFailure(systemPath, failure).c_str());
    return false;
  }
  if (!FileUtilContentEquals(path, static_cast<const unsigned char*>(bytes), length)) {
    FileUtilLogWriteFailure("read-back differs", path);
    return false;
  }
  return true;
}

int RemoveFileUtf8(const CLunexString& path) {
  if (path.empty()) return -1;
  CLunexString systemPath = FileUtilSystemPath(path);
  // chmod would reach through a link to its target, which is not ours to change.
  CPathStatus status;
  if (!IsSymbolicLinkPath(systemPath) && StatPath(systemPath, status) &&
      (status.mode & kPathModeRegular) != 0 && (status.mode & kPathModeWritable) == 0) {
    // Should the mode stay, the removal that follows fails and reports it.
    (void)SetPathModeCodes(systemPath, kPathModeReadable | kPathModeWritable);
  }
  return RemoveFileAtPath(systemPath);
}

int DeleteDirectoryTree(const CLunexString& path, bool deleteFiles, bool recurse) {
  CLunexString folder = FileUtilSystemPath(path);
  while (!folder.empty() && folder.back() == '/') folder.pop_back();
  // An empty text or the root names no tree anyone means to empty.
  if (folder.empty()) return -1;
  if (IsSymbolicLinkPath(folder)) return RemoveFileAtPath(folder);

  CPathStatus status;
  bool exists = StatPath(folder, status);
  if (deleteFiles || recurse) {
    CLunexString pattern = exists ? folder + "/*.*" : folder;
    CUtf8FindFiles find;
    for (bool more = find.FindFile(pattern); more;) {
      more = find.FindNextFile();
      if (find.IsDots() || find.IsSystem()) continue;
      CLunexString entryPath = find.GetFilePath();
      if (find.IsDirectory() && !find.IsSymbolicLink()) {
        // A part that cannot go leaves the folder non-empty, so its own removal below fails and reports it.
        if (recurse) (void)DeleteDirectoryTree(entryPath, deleteFiles, recurse);
      } else if (deleteFiles) {
        (void)RemoveFileUtf8(entryPath);
      }
    }
  }
  // Should the mode stay, the removal that follows fails and reports it.
  if (exists) (void)SetPathModeCodes(folder, kPathModeReadable | kPathModeWritable);
  return RemoveFolderAtPath(folder);
}

int DeleteOldFiles(const CLunexString& pattern, int64_t seconds) {
  if (pattern.empty() || seconds < 0) return -1;
  const int64_t now = static_cast<int64_t>(std::time(nullptr));
  int deleted = 0;
  CUtf8FindFiles find;
  for (bool more = find.FindFile(pattern); more;) {
    more = find.FindNextFile();
    int64_t written = 0;
    if (find.IsDots() || find.IsDirectory() || find.IsSystem() || !find.GetLastWriteTime(written)) continue;
    if (now - written <= seconds) continue;
    if (RemoveFileAtPath(find.GetFilePath()) == 0) ++deleted;
  }
  return deleted;
}

bool CheckFilePath(const CLunexString& path, int flags) {
  CUtf8PathStat pathStat(path, kPathStatRegular | kPathStatReadable);
  if ((flags & kCheckPathReadable) != 0 && !pathStat.TestMask()) return false;
  if ((flags & kCheckPathWritable) != 0 && !pathStat.TestWriteAccess()) return false;
  return true;
}

bool CheckDirectoryPath(const CLunexString& path, int flags) {
  CUtf8PathStat pathStat(path, kPathStatDirectory | kPathStatReadable);
  if ((flags & kCheckPathReadable) != 0 && !pathStat.TestMask()) return false;
  if ((flags & kCheckPathWritable) != 0 && !pathStat.IsWritableDirectory()) return false;
  return true;
}

void SetFileExtension(CLunexString& path, const CLunexString& extension) {
  int separator = FindLastSeparator(path);
  int dot = path.ReverseFind('.');
  if (dot <= separator) {
    path += '.';
    path += extension;
    return;
  }
  path.erase(static_cast<size_t>(dot) + 1);
  path += extension;
}

int FindLastSeparator(const CLunexString& path) {
  size_t separator = path.find_last_of("\\/");
  return separator == std::string::npos ? -1 : static_cast<int>(separator);
}

CLunexString FileNameOfPath(const CLunexString& path) {
  const int separator = FindLastSeparator(path);
  return separator < 0 ? path : CLunexString(path.substr(static_cast<size_t>(separator) + 1));
}

bool GetDirectoryOfPath(CLunexString& path) {
  int separator = FindLastSeparator(path);
  if (separator < 0) return false;
  path.erase(static_cast<size_t>(separator) + 1);
  while (!path.empty() && IsPathSeparator(path.back())) path.pop_back();
  path += '/';
  return true;
}

CLunexString MakeSafeFileName(const CLunexString& text) {
  static constexpr const char* kUnsafeParts[] = {"$", "/", "\\", "..", "%", "&", "*", "?", ":"};
  CLunexString safe(text);
  for (const char* part : kUnsafeParts) safe.Replace(part, "_");
  return safe;
}

bool MakeRelativePath(const CLunexString& baseDirectory, const CLunexString& path, CLunexString& out) {
  CLunexString base = baseDirectory.empty() ? CLunexString(".") : FileUtilSystemPath(baseDirectory);
  base += '/';
  std::string absoluteBase = MakeAbsolutePath(base);
  std::string absolutePath = MakeAbsolutePath(FileUtilSystemPath(path));
  if (absoluteBase.empty() || absolutePath.empty()) return false;

  // Both begin with "/", so they share at least the root.
  size_t common = std::min(absoluteBase.size(), absolutePath.size());
  size_t lastCommonSeparator = 0;
  for (size_t i = 0; i < common && absoluteBase[i] == absolutePath[i]; ++i) {
    if (absoluteBase[i] == '/') lastCommonSeparator = i;
  }
  CLunexString relative;
  for (size_t i = lastCommonSeparator + 1; i < absoluteBase.size(); ++i) {
    if (absoluteBase[i] == '/') relative += "../";
  }
  relative += absolutePath.substr(lastCommonSeparator + 1);
  out = relative;
  return true;
}

bool GetShortPathUtf8(const CLunexString& path, CLunexString& out) {
  if (!PathEntryExists(FileUtilSystemPath(path))) return false;
  out = path;
  MakeValidUtf8(out);
  return true;
}

uint32_t LongPathName(const char16_t* path, char16_t* out, uint32_t size) {
  if (path == nullptr) return 0;
  CLunexString utf8;
  WideToUtf8String(path, utf8);
  if (!PathEntryExists(FileUtilSystemPath(utf8))) return 0;
  size_t length = std::char_traits<char16_t>::length(path);
  if (length >= UINT32_MAX) return 0;
  if (out == nullptr || size <= length) return static_cast<uint32_t>(length + 1);
  std::char_traits<char16_t>::move(out, path, length + 1);
  return static_cast<uint32_t>(length);
}

bool GetSpecialFolderPath(std::u16string& out, int folderId) {
  if (GetOSVersionCode() >= 2500) folderId |= kSpecialFolderCreateFlag;
  const bool create = (folderId & kSpecialFolderCreateFlag) != 0;
  const int id = folderId & 0xFF;
  for (const CSpecialFolderId& row : kSpecialFolderIds) {
    if (row.id != id) continue;
    std::string folder = GetSpecialFolder(row.folder);
    if (folder.empty()) return false;
    CPathStatus status;
    bool exists = StatPath(folder, status) && (status.mode & kPathModeDirectory) != 0;
    if (!exists && create) exists = FileUtilCreateFolders(folder);
    if (!exists) return false;
    std::unique_ptr<char16_t[]> wide = Utf8OrAnsiToWideAlloc(folder.c_str());
    out = wide.get();
    return true;
  }
  return false;
}

int GetDriveTypeUtf8(const CLunexString& path) { return GetFileSystemDriveType(FileUtilSystemPath(path)); }

int GetOSVersionCode() {
  int major = 0;
  int minor = 0;
  if (!GetKernelVersion(major, minor)) return 0;
  return (20 + major) * 100 + minor;
}

bool GetEnvUtf8(const CLunexString& name, CLunexString& out) {
  std::string value;
  bool set = GetEnvironmentValue(name, value);
  out = value;
  MakeValidUtf8(out);
  return set;
}

std::u16string GetLastErrorText() {
  const int code = errno;
  char message[256];
  // The GNU strerror_r, which returns the text (in its buffer or a static one).
  const char* text = strerror_r(code, message, sizeof message);
  CLunexString line;
  line.Format("%d: %s", code, text != nullptr ? text : "");
  MakeValidUtf8(line);
  std::u16string wide;
  Utf8ToWideString(line, wide);
  return wide;
}
