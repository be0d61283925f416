// FetraFiles.cpp - the updater's file operations over the platform's file service.
#include "updater/FetraFiles.h"

#include "platform/files/FileSystem.h"
#include "platform/files/FileTransfer.h"

#include <fstream>
#include <iterator>

namespace {

// Path, permission and reading helpers over the platform's file service. The writability tests
// start from FileMode and then try the real thing, by opening the path or by creating and removing
// it. IsDirectoryWritable goes through CanWriteInDirectory to IsPathWritable, and the latter two
// may each add owner write permission once. ReadTextFile decodes the bytes that ReadBinaryFile
// loads under a size limit.
constexpr unsigned kFilesTypeMask = 0xF000;
constexpr unsigned kFilesRegular = 0x8000;
constexpr unsigned kFilesFolder = 0x4000;
constexpr unsigned kFilesOwnerRead = 0x0100;
constexpr unsigned kFilesOwnerWrite = 0x0080;

bool IsRegularMode(unsigned mode) { return (mode & kFilesTypeMask) == kFilesRegular; }
bool IsFolderMode(unsigned mode) { return (mode & kFilesTypeMask) == kFilesFolder; }
bool HasOwnerReadWrite(unsigned mode) {
  return (mode & (kFilesOwnerRead | kFilesOwnerWrite)) == (kFilesOwnerRead | kFilesOwnerWrite);
}

}  // namespace

std::string NormalizePath(std::string_view path, bool stripTrailing) {
  std::string text;
  text.reserve(path.size());
  for (size_t i = 0; i < path.size(); ++i) {
    const char ch = IsPathSeparator(path[i]) ? '/' : path[i];
    // Runs of separators shrink to one, except that two at the very start survive: "//srv//a"
    // becomes "//srv/a".
    if (ch == '/' && i >= 2 && text.back() == '/' && IsPathSeparator(path[i - 1])) continue;
    text += ch;
  }
  std::string full = MakeAbsolutePath(text.empty() ? std::string_view(".") : std::string_view(text));
  if (full.empty()) full = text;
  // The size test keeps the root "/" from being stripped to an empty path.
  if (stripTrailing && full.size() > 2 && full.back() == '/') full.pop_back();
  return full;
}

std::string FileNamePart(std::string_view path) {
  const size_t separator = path.find_last_of("/\\");
  return std::string(separator == std::string_view::npos ? path : path.substr(separator + 1));
}

std::string CurrentDirectory() {
  std::string folder;
  if (!GetCurrentFolder(folder)) folder.clear();
  return folder;
}

// Returns 0 when the mode cannot be read, which callers take as nothing being there.
unsigned FileMode(std::string_view path) {
  unsigned mode = 0;
  return GetPathMode(path, mode) ? mode : 0;
}

bool IsFileWritable(std::string_view path) {
  const unsigned mode = FileMode(path);
  // A missing file counts as writable here, without a test of its folder.
  if (mode == 0) return true;
  if ((mode & kFilesOwnerWrite) == 0) return false;
  return CanOpenForReadWrite(path);
}

bool MakeFileWritable(std::string_view path) {
  (void)AddPathPermissions(path, kFilesOwnerWrite);
  return IsFileWritable(path);
}

// The second pass exists only to look again after a permission change. A file of mode 0x8124 lacks
// owner write; adding 0x0080 gives 0x81A4, which the next pass tries to open. Clearing
// mayChangeAttributes makes a change without effect end in false.
bool IsPathWritable(std::string_view path, bool mayChangeAttributes) {
  for (int pass = 0; pass < 2; ++pass) {
    const unsigned mode = FileMode(path);
    if (IsRegularMode(mode) && HasOwnerReadWrite(mode)) return CanOpenForReadWrite(path);
    if (mode == 0) {
      // Creating the file is the test itself, and removing it leaves the folder as it was.
      if (!CreateNewFile(path)) return false;
      (void)RemoveFileAtPath(path);
      return true;
    }
    if (!IsRegularMode(mode) || !mayChangeAttributes) return false;
    if (!AddPathPermissions(path, kFilesOwnerWrite)) return false;
    mayChangeAttributes = false;
  }
  return false;
}

bool CanWriteInDirectory(std::string_view folder, bool mayChangeAttributes) {
  for (int pass = 0; pass < 2; ++pass) {
    const unsigned mode = FileMode(folder);
    if (IsFolderMode(mode) && HasOwnerReadWrite(mode)) {
      // Mode bits alone do not prove that entries can be made, so a path inside the folder is
      // tested as well.
      std::string probe(folder);
      probe.append("/").append(kTempAreaName);
      return IsPathWritable(probe, mayChangeAttributes);
    }
    if (mode == 0) {
      if (!CreateFolderAtPath(folder)) return false;
      return RemoveFolderAtPath(folder) == 0;
    }
    if (!IsFolderMode(mode) || !mayChangeAttributes) return false;
    if (!AddPathPermissions(folder, kFilesOwnerWrite)) return false;
    mayChangeAttributes = false;
  }
  return false;
}

bool IsDirectoryWritable(std::string_view folder) {
  const std::string full = NormalizePath(folder, true);
  // The outcome is ignored because the test below decides; unlike that test's own probe, folders
  // made here stay.
  int error = 0;
  (void)CreateFolderChain(full, 0777, error);
  return CanWriteInDirectory(full, true);
}

bool CreateDirectoryIfMissing(std::string_view path) {
  if (CreateFolderAtPath(path, 0700)) return true;
  // Creation also fails when the path exists, so an existing folder still succeeds while a regular
  // file there does not.
  return IsFolderMode(FileMode(path));
}

bool RemoveFileForced(std::string_view path) { return RemoveFileAtPath(path) == 0; }

bool CopyFileTo(std::string_view source, std::string_view destination, bool failIfExists) {
  return CopyFileAtPath(source, destination, failIfExists);
}

bool TouchFile(std::string_view path) { return TouchFileAtPath(path); }

CFileIndex FileIndexOf(std::string_view path) {
  CFileIndex index;
  // Resets both fields, so a failed look-up cannot leave half an identity.
  if (!GetFileIdentity(path, index.device, index.inode)) index = CFileIndex();
  return index;
}

bool ReadBinaryFile(std::string_view path, size_t maxBytes, std::string& bytes) {
  bytes.clear();
  std::ifstream file(ToSystemPath(path), std::ios::binary);
  if (!file) return false;
  char buffer[8192];
  // The last short block makes read() fail but still has a count: 10000 bytes arrive as 8192 and
  // then 1808.
  while (file.read(buffer, sizeof(buffer)) || file.gcount() > 0) {
    bytes.append(buffer, static_cast<size_t>(file.gcount()));
    // Exactly maxBytes is accepted; one byte more fails and hands back nothing.
    if (bytes.size() > maxBytes) {
      bytes.clear();
      return false;
    }
  }
  return !file.bad();
}

bool ReadTextFile(std::string_view path, size_t maxBytes, std::u16string& text) {
  text.clear();
  std::string bytes;
  if (!ReadBinaryFile(path, maxBytes, bytes)) return false;
  size_t start = 0;
  if (bytes.size() >= 2 && static_cast<unsigned char>(bytes[0]) == 0xFF &&
      static_cast<unsigned char>(bytes[1]) == 0xFE) {
    start = 2;
  }
  text.reserve((bytes.size() - start) / 2);
  // Pairs are joined low byte first, so FF FE 41 00 skips the mark and gives the single unit
  // 0x0041. An odd last byte is dropped.
  for (size_t i = start; i + 1 < bytes.size(); i += 2) {
    text += static_cast<char16_t>(static_cast<unsigned char>(bytes[i]) |
                                  (static_cast<unsigned char>(bytes[i + 1]) << 8));
  }
  return true;
}
