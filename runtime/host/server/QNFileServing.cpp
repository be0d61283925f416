// QNFileServing.cpp - document root, index names, virtual directories, permitted folders, MIME.
#include "host/server/QNFileServing.h"

#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <map>
#include <memory>
#include <mutex>
#include <shared_mutex>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "catalogue/store/CQNSStore.h"
#include "foundation/app/CRuntimeContext.h"
#include "foundation/web/FormDecoding.h"
#include "host/server/ServerLimits.h"
#include "platform/files/FileSystem.h"
#include "platform/text/AsciiText.h"

namespace {

struct CFileServingState {
  std::mutex rootLock;
  bool rootResolved = false;
  CLunexString documentRoot;
  CLunexString programFolder;
  std::mutex indexLock;
  std::vector<CLunexString> indexNames;
  std::mutex virtualLock;
  std::map<CLunexString, CLunexString> virtualDirectories;  // prefix "/name/" -> real folder
  // Counts the changes of the document root and of the virtual directories (made under their
  // locks), so that each thread can tell whether its own copy of them still holds.
  std::atomic<uint64_t> servingVersion{1};
  std::mutex permittedLock;
  std::vector<CLunexString> permittedFolders;
  // Upper-cased store key of the extension ("_3DS") -> its settings; null until taken. Replaced
  // whole, so a reader holds the lock only to copy the pointer.
  std::mutex mimeLock;
  std::shared_ptr<const std::map<CLunexString, CQNMimeSettings>> mimeTable;
  std::atomic<uint64_t> mimeVersion{1};  // counts the tables taken (and the resets)
  // Real path -> the small file's contents at a settled version. The connection loops read it
  // side by side; an entry is replaced whole, never changed.
  std::shared_mutex keptLock;
  std::unordered_map<std::string, std::shared_ptr<const CQNKeptFile>> keptFiles;
  uint64_t keptBytes = 0;
  std::atomic<uint64_t> keptVersion{1};  // counts the changes of keptFiles
};

CFileServingState& FileServingState() {
  static CFileServingState state;
  return state;
}

CLunexString RealFolderOrEmpty(const CLunexString& path) {
  std::string real;
  CPathStatus status;
  if (!ResolveRealPath(path, real) || !StatPath(real, status) || (status.mode & kPathModeDirectory) == 0)
    return {};
  return CLunexString(real);
}

// Whether the real path lies inside the real folder, on a separator boundary ("/srv/doc" does not
// cover "/srv/docs2").
bool LiesInsideFolder(const std::string& path, const std::string& folder) {
  if (path == folder) return true;
  if (folder == "/") return !path.empty() && path[0] == '/';
  return path.size() > folder.size() && path.compare(0, folder.size(), folder) == 0 &&
         path[folder.size()] == '/';
}

// The path's segments with "\" as "/", "." dropped and ".." removing the segment before it (at
// the top it removes nothing); joined with "/", without leading or trailing separator.
std::string NormaliseRelativePath(const CLunexString& path) {
  // Most paths need nothing but their outer "/" taken off: segments of their own, none "." or "..",
  // no "\\" and no "//".
  {
    const std::string_view text(path);
    const size_t first = text.find_first_not_of('/');
    const size_t last = text.find_last_not_of('/');
    bool plain = first != std::string_view::npos;
    for (size_t start = first; plain && start <= last;) {
      const size_t end = std::min(text.find('/', start), last + 1);
      const std::string_view segment = text.substr(start, end - start);
      plain = !segment.empty() && segment != "." && segment != ".." &&
              segment.find('\\') == std::string_view::npos;
      start = end + 1;
    }
    if (plain) return std::string(text.substr(first, last - first + 1));
  }
  std::vector<std::string> segments;
  std::string segment;
  auto flush = [&] {
    if (segment == "..") {
      if (!segments.empty()) segments.pop_back();
    } else if (!segment.empty() && segment != ".") {
      segments.push_back(segment);
    }
    segment.clear();
  };
  for (char ch : path) {
    if (ch == '/' || ch == '\\')
      flush();
    else
      segment += ch;
  }
  flush();
  std::string joined;
  for (const std::string& part : segments) {
    if (!joined.empty()) joined += '/';
    joined += part;
  }
  return joined;
}

void AddPermittedFolder(const CLunexString& folder) {
  CFileServingState& state = FileServingState();
  std::lock_guard<std::mutex> guard(state.permittedLock);
  for (const CLunexString& known : state.permittedFolders)
    if (CompareNoCase(known.c_str(), folder.c_str()) == 0) return;
  state.permittedFolders.push_back(folder);
}

// The settings stored for the extension's key, the defaults where none are.
CQNMimeSettings ReadMimeSettings(const CLunexString& key) {
  CQNMimeSettings settings;
  const CLunexString base = "MIMETYPE." + key + ".";
  CLunexString text;
  if (CQNSStore::GetString(base + "TYPE", text) && !text.IsEmpty()) settings.type = text;
  int expires = 0;
  if (CQNSStore::GetInt(base + "EXPIRES", expires) && expires > 0) settings.expires = expires;
  if (CQNSStore::GetString(base + "CACHECONTROL", text) && !text.IsEmpty()) settings.cacheControl = text;
  if (CQNSStore::GetString(base + "GZIP_ENCODING", text)) settings.gzipEncoding = text;
  return settings;
}

const CLunexString& ProgramFolder() {
  GetDocumentRoot();
  return FileServingState().programFolder;
}

}  // namespace

CLunexString GetDocumentRoot() {
  CFileServingState& state = FileServingState();
  std::lock_guard<std::mutex> guard(state.rootLock);
  if (state.rootResolved) return state.documentRoot;
  state.programFolder = CRuntimeContext::Instance().GetDirectory(false);
  const CLunexString realProgram = RealFolderOrEmpty(state.programFolder);
  if (!realProgram.IsEmpty()) state.programFolder = realProgram;
  CLunexString root;
  if (!CQNSStore::GetString("CATALOG.SOCKETSERVER.DOCUMENT_ROOT", root)) root.Empty();
  root.Replace("$PROGDIR$", state.programFolder.c_str());
  const CLunexString realRoot = root.IsEmpty() ? CLunexString() : RealFolderOrEmpty(root);
  root = realRoot.IsEmpty() ? state.programFolder : realRoot;
  if (root.size() > 1 && (root.back() == '/' || root.back() == '\\')) root.pop_back();
  if (root != state.programFolder) AddPermittedFolder(root);
  state.documentRoot = root;
  state.rootResolved = true;
  state.servingVersion.fetch_add(1, std::memory_order_release);
  (void)CQNSStore::SetString("CATALOG.SOCKETSERVER.DOCUMENT_ROOT",
                             root);  // a report for scripts; serving uses the copy
  CLunexString indexText;
  if (!CQNSStore::GetString("CATALOG.SOCKETSERVER.DIRECTORY_INDEX", indexText)) indexText.Empty();
  std::lock_guard<std::mutex> indexGuard(state.indexLock);
  state.indexNames.clear();
  size_t start = 0;
  while (start < indexText.size()) {
    const size_t end = std::min(indexText.find_first_of(" \t\r\n", start), indexText.size());
    if (end > start) state.indexNames.emplace_back(indexText.substr(start, end - start));
    start = end + 1;
  }
  return root;
}

CLunexString MakeAbsolute(const CLunexString& path) {
  const CLunexString root = GetDocumentRoot();
  size_t separators = 0;
  while (separators < path.size() && (path[separators] == '/' || path[separators] == '\\')) ++separators;
  return std::string(root) + "/" + path.substr(separators);
}

namespace {

// The document root and the virtual directories as the calling thread last took them, taken again
// whenever either changed: a connection loop reads them without a lock the others share.
struct CServingView {
  uint64_t version = 0;
  CLunexString documentRoot;
  std::map<CLunexString, CLunexString> virtualDirectories;
};

const CServingView& ThreadServingView() {
  thread_local CServingView view;
  CFileServingState& state = FileServingState();
  const uint64_t version = state.servingVersion.load(std::memory_order_acquire);
  if (view.version == version) return view;
  view.documentRoot = GetDocumentRoot();
  {
    std::lock_guard<std::mutex> guard(state.virtualLock);
    view.virtualDirectories = state.virtualDirectories;
  }
  // A change made meanwhile has counted up again, and the next call takes the copy anew.
  view.version = version;
  return view;
}

}  // namespace

bool MapUrl(const CLunexString& url, CLunexString& mapped) {
  mapped = url;
  if (url.size() <= 2 || url[0] != '/') return false;
  const size_t slash = url.find('/', 1);
  if (slash == std::string::npos) return false;
  const CServingView& view = ThreadServingView();
  if (view.virtualDirectories.empty()) return false;
  const auto entry = view.virtualDirectories.find(url.substr(0, slash + 1));
  if (entry == view.virtualDirectories.end()) return false;
  mapped = std::string(entry->second) + url.substr(slash);
  return true;
}

bool AddVirtualDirectory(const CLunexString& prefix, const CLunexString& folder) {
  CLunexString urlPrefix = prefix;
  urlPrefix.Replace('\\', '/');
  if (urlPrefix.IsEmpty() || urlPrefix.back() != '/') urlPrefix += '/';
  if (urlPrefix[0] != '/') urlPrefix = "/" + urlPrefix;
  CLunexString real = RealFolderOrEmpty(folder);
  if (real.IsEmpty()) real = RealFolderOrEmpty(MakeAbsolute(folder));
  if (real.IsEmpty()) return false;
  if (CompareNoCase(real.c_str(), ProgramFolder().c_str()) != 0) AddPermittedFolder(real);
  CFileServingState& state = FileServingState();
  std::lock_guard<std::mutex> guard(state.virtualLock);
  state.virtualDirectories[urlPrefix] = real;
  state.servingVersion.fetch_add(1, std::memory_order_release);
  return true;
}

bool IsPermitted(const CLunexString& fullPath) {
  CFileServingState& state = FileServingState();
  std::lock_guard<std::mutex> guard(state.permittedLock);
  for (const CLunexString& folder : state.permittedFolders) {
    if (!StartsWithNoCaseAscii(fullPath, folder)) continue;
    if (fullPath.size() == folder.size() || fullPath[folder.size()] == '/' || folder.back() == '/')
      return true;
  }
  return false;
}

bool PathToUrl(const CLunexString& filePath, CLunexString& url) {
  url.Empty();
  std::string real;
  if (!ResolveRealPath(filePath, real) || !IsPermitted(real)) return false;
  return ServedFolderUrl(real, url);
}

namespace {

// The rest of the path below the folder, without its leading separators: the path starts with
// the folder (without case) and a separator, and something follows.
bool FileBelowServedFolder(const std::string& path, const CLunexString& folder, std::string& rest) {
  std::string base = folder;
  while (base.size() > 1 && base.back() == '/') base.pop_back();
  if (base.empty() || path.size() <= base.size() || !StartsWithNoCaseAscii(path, base)) return false;
  if (base != "/" && path[base.size()] != '/') return false;
  const size_t start = path.find_first_not_of('/', base.size());
  if (start == std::string::npos) return false;
  rest = path.substr(start);
  return true;
}

// The real path of the file, or of its folder joined to its name when the file does not exist;
// the path as given when neither resolves.
std::string RealPathOfFileToServe(const std::string& path) {
  std::string real;
  if (ResolveRealPath(path, real)) return real;
  const size_t slash = path.find_last_of('/');
  if (slash != std::string::npos && slash > 0 && ResolveRealPath(path.substr(0, slash), real))
    return real + path.substr(slash);
  return path;
}

}  // namespace

bool ServedFolderUrl(const CLunexString& fullPath, CLunexString& url) {
  CLunexString systemPath = fullPath;
  systemPath.Replace('\\', '/');
  if (systemPath.IsEmpty()) return false;
  const std::string path = RealPathOfFileToServe(systemPath);
  std::string rest;
  if (FileBelowServedFolder(path, GetDocumentRoot(), rest)) {
    url = "/" + rest;
    return true;
  }
  CFileServingState& state = FileServingState();
  std::lock_guard<std::mutex> guard(state.virtualLock);
  for (const auto& [prefix, folder] : state.virtualDirectories) {
    if (!FileBelowServedFolder(path, folder, rest)) continue;
    url = std::string(prefix) + rest;
    return true;
  }
  return false;
}

bool ResolveServedFilePath(const CLunexString& path, const std::vector<CLunexString>& folders,
                           std::string& realPath) {
  realPath.clear();
  CLunexString systemPath = path;
  systemPath.Replace('\\', '/');
  std::string real;
  if (systemPath.IsEmpty() || !ResolveRealPath(systemPath, real)) return false;
  bool inside = LiesInsideFolder(real, GetDocumentRoot());
  for (size_t i = 0; !inside && i < folders.size(); ++i) {
    const CLunexString realFolder = RealFolderOrEmpty(folders[i]);
    inside = !realFolder.IsEmpty() && LiesInsideFolder(real, realFolder);
  }
  if (inside) realPath = std::move(real);
  return inside;
}

namespace {

// The kept contents at the real path, null when none are kept. Each thread remembers the few it
// found last, for as long as nothing kept changes: a connection loop serving the same files again
// and again then takes no lock that the others share. What it finds is only a candidate, checked
// against the file's version by the caller as any other.
std::shared_ptr<const CQNKeptFile> FindKeptFile(const std::string& key) {
  struct CRemembered {
    uint64_t version = 0;
    std::shared_ptr<const CQNKeptFile> files[kThreadKeptFiles];
    size_t next = 0;
  };
  thread_local CRemembered remembered;
  CFileServingState& state = FileServingState();
  const uint64_t version = state.keptVersion.load(std::memory_order_acquire);
  if (remembered.version != version) {
    for (std::shared_ptr<const CQNKeptFile>& file : remembered.files) file.reset();
    remembered.version = version;
  }
  for (const std::shared_ptr<const CQNKeptFile>& file : remembered.files)
    if (file != nullptr && file->key == key) return file;
  std::shared_ptr<const CQNKeptFile> found;
  {
    std::shared_lock<std::shared_mutex> guard(state.keptLock);
    const auto entry = state.keptFiles.find(key);
    if (entry != state.keptFiles.end()) found = entry->second;
  }
  if (found != nullptr) {
    remembered.files[remembered.next] = found;
    remembered.next = (remembered.next + 1) % kThreadKeptFiles;
  }
  return found;
}

}  // namespace

EQNPathKind ResolveRequestPath(const CLunexString& urlPath, bool mapped, CLunexString& fullPath,
                               uint64_t* size, int64_t* writeTime, int* openedFile,
                               std::shared_ptr<const CQNKeptFile>* kept) {
  fullPath.Empty();
  if (openedFile != nullptr) *openedFile = -1;
  if (kept != nullptr) kept->reset();
  const CServingView& view = ThreadServingView();
  const CLunexString* servedFolder = &view.documentRoot;
  CLunexString relative = urlPath;
  if (mapped) {
    // The path starts with the virtual directory's prefix; the rest lies in its folder.
    const size_t slash = urlPath.find('/', 1);
    const auto entry = slash == std::string::npos
                           ? view.virtualDirectories.end()
                           : view.virtualDirectories.find(urlPath.substr(0, slash + 1));
    if (entry == view.virtualDirectories.end()) return EQNPathKind::Missing;
    servedFolder = &entry->second;
    relative = urlPath.substr(slash);
  }
  const CLunexString& folder = *servedFolder;
  // Without an escape the decoded path is the path itself.
  if (relative.find('%') != std::string::npos) relative = UrlDecode(relative, false);
  if (relative.find('\0') != std::string::npos) return EQNPathKind::Missing;
  const std::string normalised = NormaliseRelativePath(relative);
  // The document root and every virtual directory are kept as real paths, so only the part below
  // the folder needs resolving; a link there may still lead out, which the test after it catches.
  std::string real;
  CPathStatus status;
  int opened = -1;
  // Kept contents stand for the file only at the version the walk below sees, and only for the
  // path it reaches without a link: the walk still looks at every name on the way.
  std::shared_ptr<const CQNKeptFile> candidate;
  if (kept != nullptr) {
    thread_local std::string key;  // keeps its buffer from request to request
    key.assign(folder);
    if (!normalised.empty()) {
      if (key.size() > 1) key += '/';
      key += normalised;
    }
    candidate = FindKeptFile(key);
  }
  CFileVersion seen;
  const bool resolved =
      ResolveRealPathBelow(folder, normalised, real, status, openedFile ? &opened : nullptr,
                           candidate ? &seen : nullptr, candidate ? &candidate->version : nullptr);
  if (resolved && LiesInsideFolder(real, folder)) {
    fullPath = real;
    if ((status.mode & kPathModeDirectory) != 0) {
      if (opened >= 0) close(opened);
      return EQNPathKind::Directory;
    }
    if ((status.mode & kPathModeRegular) != 0 && (status.mode & kPathModeReadable) != 0) {
      if (size != nullptr) *size = static_cast<uint64_t>(status.size);
      if (writeTime != nullptr) *writeTime = status.writeTime;
      if (openedFile != nullptr) *openedFile = opened;
      if (candidate && opened < 0 && seen == candidate->version && real == candidate->key) *kept = candidate;
      return EQNPathKind::File;
    }
  }
  if (opened >= 0) close(opened);
  fullPath.Empty();
  return EQNPathKind::Missing;
}

void KeepFileContents(const std::string& realPath, const CFileVersion& version, int64_t seenAt,
                      const std::string& content) {
  if (content.size() > kMaxKeptFileBytes || static_cast<int64_t>(content.size()) != version.size ||
      !IsFileVersionSettled(version, seenAt))
    return;
  auto file = std::make_shared<CQNKeptFile>();
  file->key = realPath;
  file->version = version;
  file->content = content;
  CFileServingState& state = FileServingState();
  std::unique_lock<std::shared_mutex> guard(state.keptLock);
  const auto entry = state.keptFiles.find(realPath);
  if (entry != state.keptFiles.end()) {
    state.keptBytes -= entry->second->content.size();
    state.keptFiles.erase(entry);
  }
  if (state.keptFiles.size() >= kMaxKeptFiles || state.keptBytes + content.size() > kMaxKeptFilesBytes) {
    state.keptFiles.clear();
    state.keptBytes = 0;
  }
  state.keptBytes += content.size();
  state.keptFiles.emplace(realPath, std::move(file));
  state.keptVersion.fetch_add(1, std::memory_order_release);
}

void ForgetKeptFiles() {
  CFileServingState& state = FileServingState();
  std::unique_lock<std::shared_mutex> guard(state.keptLock);
  state.keptFiles.clear();
  state.keptBytes = 0;
  state.keptVersion.fetch_add(1, std::memory_order_release);
}

bool FindDirectoryIndex(const CLunexString& folder, CLunexString& indexPath) {
  GetDocumentRoot();
  CFileServingState& state = FileServingState();
  std::lock_guard<std::mutex> guard(state.indexLock);
  for (const CLunexString& name : state.indexNames) {
    std::string real;
    CPathStatus status;
    if (name.find('/') != std::string::npos || name.find('\\') != std::string::npos) continue;
    if (!ResolveRealPath(folder + "/" + name, real) || !LiesInsideFolder(real, folder)) continue;
    if (StatPath(real, status) && (status.mode & kPathModeRegular) != 0 &&
        (status.mode & kPathModeReadable) != 0) {
      indexPath = real;
      return true;
    }
  }
  return false;
}

CQNMimeSettings GetMimeSettings(const CLunexString& fullPath) {
  CQNMimeSettings settings;
  GetMimeSettings(fullPath, settings);
  return settings;
}

void GetMimeSettings(const CLunexString& fullPath, CQNMimeSettings& settings) {
  static const CQNMimeSettings kDefaults;
  // The extension's name in the table: upper case, with "_" before a leading digit. Composed in
  // one pass into a buffer each thread keeps, and the settings are copied once, into texts that
  // keep their buffers.
  const std::string_view path(fullPath);
  const size_t dot = path.rfind('.');
  const size_t slash = path.find_last_of("/\\");
  if (dot == std::string::npos || (slash != std::string::npos && dot < slash) || dot + 1 == path.size()) {
    settings = kDefaults;
    return;
  }
  const std::string_view text = path.substr(dot + 1);
  thread_local CLunexString extension;
  extension.clear();
  if (text[0] >= '0' && text[0] <= '9') extension += '_';
  bool upper = true;  // as MakeUpper, which stops at a NUL
  for (const char ch : text) {
    // The extension comes from the request: one with store-path syntax names no MIME entry.
    if (ch == '.' || ch == '[' || ch == ']' || ch == '*') {
      settings = kDefaults;
      return;
    }
    if (ch == '\0') upper = false;
    extension += upper ? ToUpperAscii(ch) : ch;
  }
  // Each thread keeps the table it last took until another is taken, so that a request touches
  // neither the lock nor the table's count of holders, which every connection loop shares.
  CFileServingState& state = FileServingState();
  thread_local uint64_t takenVersion = 0;
  thread_local std::shared_ptr<const std::map<CLunexString, CQNMimeSettings>> table;
  const uint64_t version = state.mimeVersion.load(std::memory_order_acquire);
  if (takenVersion != version) {
    std::lock_guard<std::mutex> guard(state.mimeLock);
    table = state.mimeTable;
    takenVersion = version;
  }
  if (table == nullptr) {
    settings = ReadMimeSettings(extension);
    return;
  }
  const auto entry = table->find(extension);
  settings = entry != table->end() ? entry->second : kDefaults;
}

void TakeMimeTable() {
  auto table = std::make_shared<std::map<CLunexString, CQNMimeSettings>>();
  CLunexString name;
  for (int index = 0; CQNSStore::GetKeyAt("MIMETYPE", index, name); ++index) {
    // A name with path syntax cannot be read under its own path, and no request asks for it.
    if (name.find_first_of(".[]*") == std::string::npos) table->emplace(name, ReadMimeSettings(name));
  }
  CFileServingState& state = FileServingState();
  std::lock_guard<std::mutex> guard(state.mimeLock);
  state.mimeTable = std::move(table);
  state.mimeVersion.fetch_add(1, std::memory_order_release);
}

void ResetFileServingState() {
  CFileServingState& state = FileServingState();
  {
    std::lock_guard<std::mutex> guard(state.rootLock);
    state.rootResolved = false;
    state.documentRoot.Empty();
  }
  {
    std::lock_guard<std::mutex> guard(state.indexLock);
    state.indexNames.clear();
  }
  {
    std::lock_guard<std::mutex> guard(state.virtualLock);
    state.virtualDirectories.clear();
    state.servingVersion.fetch_add(1, std::memory_order_release);
  }
  {
    std::lock_guard<std::mutex> guard(state.permittedLock);
    state.permittedFolders.clear();
  }
  {
    std::lock_guard<std::mutex> guard(state.mimeLock);
    state.mimeTable.reset();
    state.mimeVersion.fetch_add(1, std::memory_order_release);
  }
  ForgetKeptFiles();
}
