// FetraArchive.cpp - the test and extract passes over libarchive.
#include "updater/FetraArchive.h"

#include "updater/FetraLimits.h"

#include "platform/files/FileSystem.h"

#include <archive.h>
#include <archive_entry.h>
#include <fcntl.h>
#include <linux/openat2.h>
#include <sys/stat.h>
#include <sys/statvfs.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <cstdio>
#include <ctime>
#include <map>
#include <memory>
#include <new>
#include <optional>
#include <random>
#include <set>
#include <vector>

namespace {

constexpr const char* kContentItem = "[Content]";
constexpr size_t kReadBlockBytes = 64 * 1024;
constexpr unsigned kStrippedModeBits = S_ISUID | S_ISGID | S_ISVTX | S_IWGRP | S_IWOTH;

// The parts of an item path without empty and "." parts; nothing when the path is not safe.
std::optional<std::vector<std::string>> ItemParts(std::string_view path) {
  if (path.empty() || path.front() == '/' || path.front() == '\\') return std::nullopt;
  std::vector<std::string> parts;
  std::string part;
  const auto flush = [&]() -> bool {
    if (part == "..") return false;
    if (!part.empty() && part != ".") parts.push_back(part);
    part.clear();
    return true;
  };
  for (const char ch : path) {
    if (ch == '/' || ch == '\\') {
      if (!flush()) return std::nullopt;
    } else {
      part.push_back(ch);
    }
  }
  if (!flush() || parts.empty()) return std::nullopt;
  return parts;
}

std::string JoinParts(const std::vector<std::string>& parts, size_t count) {
  std::string joined;
  for (size_t i = 0; i < count; ++i) {
    if (i > 0) joined += '/';
    joined += parts[i];
  }
  return joined.empty() ? std::string(".") : joined;
}

class CFd {
public:
  explicit CFd(int fd = -1) : m_fd(fd) {}
  ~CFd() {
    if (m_fd >= 0) ::close(m_fd);
  }
  CFd(const CFd&) = delete;
  CFd& operator=(const CFd&) = delete;
  int Get() const { return m_fd; }
  bool Valid() const { return m_fd >= 0; }
  [[nodiscard]] bool Close() {
    const int fd = m_fd;
    m_fd = -1;
    return fd < 0 || ::close(fd) == 0;
  }

private:
  int m_fd;
};

// Opens a path below root; no part of it, nor a link on the way, may lead out of root.
int OpenBeneath(int root, const std::string& relative, uint64_t flags, uint64_t mode = 0) {
  open_how how{};
  how.flags = flags | O_CLOEXEC;
  how.mode = mode;
  how.resolve = RESOLVE_BENEATH | RESOLVE_NO_MAGICLINKS;
  return static_cast<int>(::syscall(SYS_openat2, root, relative.c_str(), &how, sizeof(how)));
}

// Creates the first count parts below root as folders where they are missing, noting the ones it
// made (outermost first) in created when given. False when one cannot be made or reached.
bool MakeFolders(int root, const std::vector<std::string>& parts, size_t count,
                 std::vector<std::string>* created) {
  for (size_t i = 1; i <= count; ++i) {
    const std::string prefix = JoinParts(parts, i);
    CFd existing(OpenBeneath(root, prefix, O_PATH | O_DIRECTORY));
    if (existing.Valid()) continue;
    if (errno != ENOENT) return false;
    CFd parent(OpenBeneath(root, JoinParts(parts, i - 1), O_PATH | O_DIRECTORY));
    if (!parent.Valid()) return false;
    if (::mkdirat(parent.Get(), parts[i - 1].c_str(), 0755) != 0) return false;
    if (created != nullptr) created->push_back(prefix);
  }
  return true;
}

std::string RandomTag(std::minstd_rand0& random) {
  char tag[16];
  std::snprintf(tag, sizeof(tag), "%08x", static_cast<unsigned>(random()));
  return tag;
}

// A private name beside name, cut to fit a folder entry.
std::string SideName(const std::string& kind, const std::string& name, std::minstd_rand0& random) {
  std::string side = ".~fetra-" + kind + "-" + RandomTag(random) + "-" + name;
  if (side.size() > kMaxTempFileNameBytes) side.resize(kMaxTempFileNameBytes);
  return side;
}

struct CArchiveCloser {
  void operator()(archive* reader) const { archive_read_free(reader); }
};
using CArchivePtr = std::unique_ptr<archive, CArchiveCloser>;

bool IsRawFormat(const std::string& path) {
  const size_t slash = path.find_last_of("/\\");
  const size_t dot = path.rfind('.');
  if (dot == std::string::npos || (slash != std::string::npos && dot < slash)) return false;
  std::string extension = path.substr(dot + 1);
  for (char& ch : extension) ch = static_cast<char>(std::tolower(static_cast<unsigned char>(ch)));
  return extension == "xz" || extension == "txz";
}

// One pass over the archive: opening, the items in order, the shared messages.
class CArchivePass {
public:
  explicit CArchivePass(const CFetraArchiveJob& job) : m_job(job), m_raw(IsRawFormat(job.archivePath)) {}

  // Opens the archive and the extract folder; a result code when that fails.
  std::optional<int> Open() {
    CFd probe(::open(m_job.archivePath.c_str(), O_RDONLY | O_CLOEXEC));
    if (!probe.Valid()) {
      Message("ERROR: Can't open archive file\n" + m_job.archivePath);
      return kArchiveInvalid;
    }
    (void)probe.Close();
    m_reader.reset(archive_read_new());
    if (!m_reader) return kArchiveOutOfMemory;
    if (m_raw) {
      archive_read_support_filter_xz(m_reader.get());
      archive_read_support_format_raw(m_reader.get());
    } else {
      archive_read_support_format_7zip(m_reader.get());
    }
    if (archive_read_open_filename(m_reader.get(), m_job.archivePath.c_str(), kReadBlockBytes) !=
        ARCHIVE_OK) {
      return Invalid();
    }
    m_root = OpenBeneathRoot();
    if (m_root < 0) {
      Message("ERROR: Can't open target path\n" + m_job.extractFolder);
      return kArchiveCannotWrite;
    }
    struct stat status {};
    if (::stat(m_job.archivePath.c_str(), &status) == 0)
      m_archiveBytes = static_cast<uint64_t>(status.st_size);
    return std::nullopt;
  }

  ~CArchivePass() {
    if (m_root >= 0) ::close(m_root);
  }
  CArchivePass(const CArchivePass&) = delete;
  CArchivePass& operator=(const CArchivePass&) = delete;

  // The next item: 1 one is there, 0 the end, or minus a result code.
  int Next(archive_entry*& entry) {
    const int read = archive_read_next_header(m_reader.get(), &entry);
    if (read == ARCHIVE_EOF) return m_items == 0 ? -Invalid() : 0;
    if (read != ARCHIVE_OK) return -Invalid();
    // An xz file is the only thing the raw reader may pass on.
    if (m_raw && archive_filter_code(m_reader.get(), 0) != ARCHIVE_FILTER_XZ) return -Invalid();
    if (archive_entry_is_encrypted(entry)) return -Invalid();
    ++m_items;
    const char* name = archive_entry_pathname_utf8(entry);
    if (name == nullptr) name = archive_entry_pathname(entry);
    m_path = (m_raw || name == nullptr || *name == '\0') ? std::string(kContentItem) : std::string(name);
    return 1;
  }

  // Reads the current item's data in blocks into sink (false from it stops); false when the
  // data is damaged or the sink stopped.
  bool ReadData(const std::function<bool(const char*, size_t)>& sink) {
    char block[kReadBlockBytes];
    for (;;) {
      const la_ssize_t got = archive_read_data(m_reader.get(), block, sizeof(block));
      if (got < 0) return false;
      if (got == 0) return true;
      if (!sink(block, static_cast<size_t>(got))) return false;
      ShowProgress();
    }
  }

  bool Cancelled() const { return m_job.cancel != nullptr && m_job.cancel->load() != 0; }
  const std::string& Path() const { return m_path; }
  std::string FullPath() const { return m_job.extractFolder + "/" + m_path; }
  int Root() const { return m_root; }
  void Message(const std::string& text) const {
    if (m_job.message) m_job.message(text);
  }
  int CannotWrite() const {
    Message("ERROR: Can't open output file\n" + FullPath());
    return kArchiveCannotWrite;
  }
  int Invalid() const {
    Message("ERROR: Archive file is invalid\n" + m_job.archivePath);
    return kArchiveInvalid;
  }
  void Report(const std::string& status) const {
    const std::string empty;
    if (m_job.report) m_job.report(&status, &empty, 0);
  }

private:
  int OpenBeneathRoot() const {
    return ::open(m_job.extractFolder.c_str(), O_PATH | O_DIRECTORY | O_CLOEXEC);
  }

  void ShowProgress() {
    if (!m_job.report || m_archiveBytes == 0) return;
    const uint64_t done = static_cast<uint64_t>(archive_filter_bytes(m_reader.get(), -1));
    const int percent = static_cast<int>(std::min<uint64_t>(done * 100 / m_archiveBytes, 100));
    if (percent == m_lastPercent) return;
    m_lastPercent = percent;
    m_job.report(nullptr, &m_path, percent);
  }

  const CFetraArchiveJob& m_job;
  const bool m_raw;
  CArchivePtr m_reader;
  int m_root = -1;
  uint64_t m_archiveBytes = 0;
  int m_lastPercent = 101;
  size_t m_items = 0;
  std::string m_path;
};

// Whether the existing entry at name in the folder can be replaced; a read-only file is made
// writable when allowed. Nothing there can always be written.
bool CanReplace(int folder, const std::string& name, bool mayChangeAttributes) {
  struct stat status {};
  if (::fstatat(folder, name.c_str(), &status, AT_SYMLINK_NOFOLLOW) != 0) return errno == ENOENT;
  // A link is replaced itself; what it points at is never opened.
  if (S_ISLNK(status.st_mode)) return true;
  if (!S_ISREG(status.st_mode)) return false;
  const auto opens = [&] {
    if ((::fstatat(folder, name.c_str(), &status, AT_SYMLINK_NOFOLLOW) != 0) ||
        (status.st_mode & S_IWUSR) == 0)
      return false;
    CFd file(OpenBeneath(folder, name, O_RDWR | O_NOFOLLOW | O_NONBLOCK));
    return file.Valid();
  };
  if (opens()) return true;
  if (!mayChangeAttributes) return false;
  // Not followed: fstatat above saw a regular file at this name.
  if (::fchmodat(folder, name.c_str(), (status.st_mode & 07777) | S_IWUSR, 0) != 0) return false;
  return opens();
}

// Copies the running program into the folder under its own name: written under a private name,
// mode 0700, renamed complete. The copy's path, or empty.
std::string CopyOwnFile(const std::string& ownFile, const std::string& folder, std::minstd_rand0& random) {
  if (folder.empty() || !CreateDirectoryIfMissing(folder)) return std::string();
  const std::string separator = folder.back() == '/' ? "" : "/";
  const std::string copy = folder + separator + FileNamePart(ownFile);
  const std::string partial = folder + separator + SideName("copy", FileNamePart(ownFile), random);
  CFd source(::open(ownFile.c_str(), O_RDONLY | O_CLOEXEC));
  CFd target(::open(partial.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC | O_NOFOLLOW, 0700));
  bool copied = source.Valid() && target.Valid();
  char block[kReadBlockBytes];
  while (copied) {
    const ssize_t got = ::read(source.Get(), block, sizeof(block));
    if (got <= 0) {
      copied = got == 0;
      break;
    }
    copied = ::write(target.Get(), block, static_cast<size_t>(got)) == got;
  }
  copied = copied && ::fchmod(target.Get(), 0700) == 0;
  copied = target.Close() && copied;
  if (copied && ::rename(partial.c_str(), copy.c_str()) == 0) return copy;
  if (target.Valid() || copied || PathEntryExists(partial)) (void)::unlink(partial.c_str());
  return std::string();
}

CFileIndex IndexOfOwnFile(const std::string& path) {
  struct stat status {};
  if (path.empty() || ::stat(path.c_str(), &status) != 0) return CFileIndex{};
  return CFileIndex{static_cast<uint64_t>(status.st_dev), static_cast<uint64_t>(status.st_ino)};
}

CFetraArchiveTest RunTest(const CFetraArchiveJob& job) {
  CFetraArchiveTest outcome;
  CArchivePass pass(job);
  if (const std::optional<int> failed = pass.Open()) {
    outcome.result = *failed;
    return outcome;
  }
  pass.Report("Testing archive...");
  if (job.enableStop) job.enableStop(true);
  const CFileIndex own = IndexOfOwnFile(job.ownFilePath);
  std::set<std::string> earlierFiles;
  bool ownIsTarget = false;
  std::minstd_rand0 random(static_cast<unsigned>(::getpid()) ^ static_cast<unsigned>(::time(nullptr)));
  archive_entry* entry = nullptr;
  for (int next; (next = pass.Next(entry)) != 0;) {
    if (next < 0) {
      outcome.result = -next;
      return outcome;
    }
    // The path rule comes before anything is created or made writable.
    const std::optional<std::vector<std::string>> parts = ItemParts(pass.Path());
    if (!parts) {
      outcome.result = pass.CannotWrite();
      return outcome;
    }
    const std::string joined = JoinParts(*parts, parts->size());
    const unsigned type = archive_entry_filetype(entry);
    if (type == AE_IFDIR) {
      (void)MakeFolders(pass.Root(), *parts, parts->size(), nullptr);
      continue;
    }
    const char* hardlink = archive_entry_hardlink(entry);
    if (hardlink != nullptr) {
      const std::optional<std::vector<std::string>> linked = ItemParts(hardlink);
      if (!linked || earlierFiles.count(JoinParts(*linked, linked->size())) == 0) {
        outcome.result = pass.CannotWrite();
        return outcome;
      }
    } else if (type == AE_IFLNK) {
      const char* target = archive_entry_symlink(entry);
      if (target == nullptr || !IsSafeArchiveLinkTarget(joined, target)) {
        outcome.result = pass.CannotWrite();
        return outcome;
      }
    } else if (type != AE_IFREG) {
      outcome.result = pass.CannotWrite();
      return outcome;
    }
    (void)MakeFolders(pass.Root(), *parts, parts->size() - 1, nullptr);
    CFd folder(OpenBeneath(pass.Root(), JoinParts(*parts, parts->size() - 1), O_PATH | O_DIRECTORY));
    if (!folder.Valid()) {
      outcome.result = pass.CannotWrite();
      return outcome;
    }
    struct stat status {};
    const bool exists = ::fstatat(folder.Get(), parts->back().c_str(), &status, AT_SYMLINK_NOFOLLOW) == 0;
    if (exists && own.inode != 0 && static_cast<uint64_t>(status.st_dev) == own.device &&
        static_cast<uint64_t>(status.st_ino) == own.inode) {
      // The running program: it cannot replace itself, a copy of it will.
      if (!ownIsTarget) {
        outcome.ownCopy = CopyOwnFile(job.ownFilePath, job.copyFolder, random);
        if (outcome.ownCopy.empty()) {
          outcome.result = pass.CannotWrite();
          return outcome;
        }
        ownIsTarget = true;
      }
    } else if (!CanReplace(folder.Get(), parts->back(), job.mayChangeAttributes)) {
      outcome.result = pass.CannotWrite();
      return outcome;
    }
    // Damaged data fails the test, whatever the item.
    if (!pass.ReadData([&outcome](const char*, size_t size) {
          outcome.totalBytes += size;
          return true;
        })) {
      outcome.result = pass.Invalid();
      return outcome;
    }
    if (type == AE_IFREG && hardlink == nullptr) earlierFiles.insert(joined);
    if (pass.Cancelled()) {
      outcome.result = kArchiveCancelled;
      return outcome;
    }
  }
  outcome.result = ownIsTarget ? kArchiveOwnFile : kArchiveDone;
  return outcome;
}

// What the extract pass has written so far, and how to replace the targets with it or undo it.
class CStaging {
public:
  CStaging(int root, std::minstd_rand0& random) : m_root(root), m_random(random) {}

  std::vector<std::string>& CreatedFolders() { return m_createdFolders; }
  // A new private name beside the target, noted for the replacement.
  std::string Add(const std::string& folder, const std::string& name, const std::string& joined) {
    m_items.push_back(CItem{folder, name, SideName("new", name, m_random), std::string(), false});
    m_byPath[joined] = m_items.size() - 1;
    return m_items.back().side;
  }
  const std::string* SideOf(const std::string& joined, std::string& folder) const {
    const auto found = m_byPath.find(joined);
    if (found == m_byPath.end()) return nullptr;
    folder = m_items[found->second].folder;
    return &m_items[found->second].side;
  }

  // Puts every written item in place; on a failure everything is put back.
  bool Commit() {
    for (CItem& item : m_items) {
      CFd folder(OpenBeneath(m_root, item.folder, O_PATH | O_DIRECTORY));
      if (!folder.Valid()) return false;
      struct stat status {};
      if (::fstatat(folder.Get(), item.name.c_str(), &status, AT_SYMLINK_NOFOLLOW) == 0) {
        if (S_ISDIR(status.st_mode)) return false;
        const std::string backup = SideName("old", item.name, m_random);
        if (::renameat(folder.Get(), item.name.c_str(), folder.Get(), backup.c_str()) != 0) return false;
        item.backup = backup;
      }
      if (::renameat(folder.Get(), item.side.c_str(), folder.Get(), item.name.c_str()) != 0) return false;
      item.placed = true;
    }
    for (const CItem& item : m_items) {
      if (item.backup.empty()) continue;
      CFd folder(OpenBeneath(m_root, item.folder, O_PATH | O_DIRECTORY));
      if (folder.Valid()) (void)::unlinkat(folder.Get(), item.backup.c_str(), 0);
    }
    m_items.clear();
    m_createdFolders.clear();
    return true;
  }

  // Undoes whatever is not committed: placed items give way to their old files again, written
  // ones go, and folders made for them are removed.
  void RollBack() {
    for (auto item = m_items.rbegin(); item != m_items.rend(); ++item) {
      CFd folder(OpenBeneath(m_root, item->folder, O_PATH | O_DIRECTORY));
      if (!folder.Valid()) continue;
      if (item->placed) {
        (void)::unlinkat(folder.Get(), item->name.c_str(), 0);
      } else {
        (void)::unlinkat(folder.Get(), item->side.c_str(), 0);
      }
      if (!item->backup.empty()) {
        (void)::renameat(folder.Get(), item->backup.c_str(), folder.Get(), item->name.c_str());
      }
    }
    m_items.clear();
    for (auto made = m_createdFolders.rbegin(); made != m_createdFolders.rend(); ++made) {
      (void)::unlinkat(m_root, made->c_str(), AT_REMOVEDIR);
    }
    m_createdFolders.clear();
  }

  ~CStaging() { RollBack(); }
  CStaging(const CStaging&) = delete;
  CStaging& operator=(const CStaging&) = delete;

private:
  struct CItem {
    std::string folder;  // below the root
    std::string name;
    std::string side;    // the written item under its private name
    std::string backup;  // the old file while the replacement is not complete
    bool placed;
  };
  int m_root;
  std::minstd_rand0& m_random;
  std::vector<CItem> m_items;
  std::map<std::string, size_t> m_byPath;
  std::vector<std::string> m_createdFolders;
};

int RunExtract(const CFetraArchiveJob& job, uint64_t totalBytes) {
  CArchivePass pass(job);
  if (const std::optional<int> failed = pass.Open()) return *failed;
  pass.Report("Extracting files...");
  struct statvfs space {};
  if (::fstatvfs(pass.Root(), &space) != 0 ||
      static_cast<uint64_t>(space.f_bavail) * static_cast<uint64_t>(space.f_frsize) < totalBytes) {
    pass.Message("ERROR: Not enough free space for the update\n" + job.extractFolder);
    return kArchiveInvalid;
  }
  std::minstd_rand0 random(static_cast<unsigned>(::getpid()) ^ static_cast<unsigned>(::time(nullptr)) ^
                           0x5a5a);
  CStaging staging(pass.Root(), random);
  uint64_t written = 0;
  archive_entry* entry = nullptr;
  for (int next; (next = pass.Next(entry)) != 0;) {
    if (next < 0) return -next;
    const std::optional<std::vector<std::string>> parts = ItemParts(pass.Path());
    if (!parts) return pass.CannotWrite();
    const std::string joined = JoinParts(*parts, parts->size());
    const unsigned type = archive_entry_filetype(entry);
    if (type == AE_IFDIR) {
      if (!MakeFolders(pass.Root(), *parts, parts->size(), &staging.CreatedFolders()))
        return pass.CannotWrite();
      continue;
    }
    const char* hardlink = archive_entry_hardlink(entry);
    const char* symlink = archive_entry_symlink(entry);
    if (hardlink == nullptr && type == AE_IFLNK &&
        (symlink == nullptr || !IsSafeArchiveLinkTarget(joined, symlink)))
      return pass.CannotWrite();
    if (hardlink == nullptr && type != AE_IFLNK && type != AE_IFREG) return pass.CannotWrite();
    if (!MakeFolders(pass.Root(), *parts, parts->size() - 1, &staging.CreatedFolders()))
      return pass.CannotWrite();
    const std::string folderPath = JoinParts(*parts, parts->size() - 1);
    CFd folder(OpenBeneath(pass.Root(), folderPath, O_PATH | O_DIRECTORY));
    if (!folder.Valid()) return pass.CannotWrite();
    if (job.mayWrite && !job.mayWrite(joined)) return pass.CannotWrite();
    if (hardlink != nullptr) {
      const std::optional<std::vector<std::string>> linked = ItemParts(hardlink);
      std::string linkedFolder;
      const std::string* linkedSide =
          linked ? staging.SideOf(JoinParts(*linked, linked->size()), linkedFolder) : nullptr;
      if (linkedSide == nullptr) return pass.CannotWrite();
      CFd from(OpenBeneath(pass.Root(), linkedFolder, O_PATH | O_DIRECTORY));
      const std::string side = staging.Add(folderPath, parts->back(), joined);
      if (!from.Valid() || ::linkat(from.Get(), linkedSide->c_str(), folder.Get(), side.c_str(), 0) != 0)
        return pass.CannotWrite();
    } else if (type == AE_IFLNK) {
      const std::string side = staging.Add(folderPath, parts->back(), joined);
      if (::symlinkat(symlink, folder.Get(), side.c_str()) != 0) return pass.CannotWrite();
    } else {
      const std::string side = staging.Add(folderPath, parts->back(), joined);
      CFd file(OpenBeneath(folder.Get(), side, O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW, 0600));
      if (!file.Valid()) return pass.CannotWrite();
      bool tooMuch = false;
      bool writeFailed = false;
      const bool read = pass.ReadData([&](const char* data, size_t size) {
        written += size;
        if (written > totalBytes) return !(tooMuch = true);
        for (size_t done = 0; done < size;) {
          const ssize_t wrote = ::write(file.Get(), data + done, size - done);
          if (wrote <= 0) return !(writeFailed = true);
          done += static_cast<size_t>(wrote);
        }
        return true;
      });
      if (writeFailed) return pass.CannotWrite();
      if (tooMuch) {
        pass.Message("ERROR: The archive unpacks to more than it did when tested\n" + job.archivePath);
        return kArchiveInvalid;
      }
      if (!read) return pass.Invalid();
      const unsigned mode = static_cast<unsigned>(archive_entry_perm(entry)) & 07777 & ~kStrippedModeBits;
      if (::fchmod(file.Get(), mode) != 0) return pass.CannotWrite();
      if (archive_entry_mtime_is_set(entry)) {
        const timespec times[2] = {{0, UTIME_OMIT},
                                   {archive_entry_mtime(entry), archive_entry_mtime_nsec(entry)}};
        (void)::futimens(file.Get(), times);
      }
      if (!file.Close()) return pass.CannotWrite();
    }
    if (pass.Cancelled()) return kArchiveCancelled;
  }
  if (pass.Cancelled()) return kArchiveCancelled;
  if (!staging.Commit()) return pass.CannotWrite();
  return kArchiveDone;
}

}  // namespace

bool IsSafeArchiveItemPath(std::string_view itemPath) { return ItemParts(itemPath).has_value(); }

bool IsSafeArchiveLinkTarget(std::string_view itemPath, std::string_view target) {
  const std::optional<std::vector<std::string>> item = ItemParts(itemPath);
  if (!item || target.empty() || target.front() == '/' || target.front() == '\\') return false;
  // The link resolves from its own folder.
  long depth = static_cast<long>(item->size()) - 1;
  std::string part;
  const auto step = [&]() -> bool {
    if (part == "..") {
      if (--depth < 0) return false;
    } else if (!part.empty() && part != ".") {
      ++depth;
    }
    part.clear();
    return true;
  };
  for (const char ch : target) {
    if (ch == '/' || ch == '\\') {
      if (!step()) return false;
    } else {
      part.push_back(ch);
    }
  }
  return step();
}

CFetraArchiveTest TestFetraArchive(const CFetraArchiveJob& job) {
  try {
    return RunTest(job);
  } catch (const std::bad_alloc&) {
    std::fputs("Can't allocate required memory!\n", stdout);
    return CFetraArchiveTest{kArchiveOutOfMemory, 0, std::string()};
  } catch (const std::exception& error) {
    std::printf("\nERROR: %s\n", error.what());
    return CFetraArchiveTest{kArchiveRaised, 0, std::string()};
  }
}

int ExtractFetraArchive(const CFetraArchiveJob& job, uint64_t totalBytes) {
  try {
    return RunExtract(job, totalBytes);
  } catch (const std::bad_alloc&) {
    std::fputs("Can't allocate required memory!\n", stdout);
    return kArchiveOutOfMemory;
  } catch (const std::exception& error) {
    std::printf("\nERROR: %s\n", error.what());
    return kArchiveRaised;
  }
}
