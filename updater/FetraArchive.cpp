// FetraArchive.cpp - the test and extract passes over libarchive.
#include "updater/FetraArchive.h"

#include "updater/FetraInstallJournal.h"
#include "updater/FetraLimits.h"
#include "updater/internal/FetraBeneath.h"

#include "platform/files/FileSystem.h"
#include "platform/text/AsciiText.h"

#include <archive.h>
#include <archive_entry.h>
#include <fcntl.h>
#include <openssl/evp.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/statvfs.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <climits>
#include <cstdio>
#include <cstdlib>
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

// Called with a folder (below root) before it is made; false stops the making.
using BeforeMakeFolder = std::function<bool(const std::string&)>;

// Creates the first count parts below root as folders where they are missing, telling
// beforeMake (when given) of each before it is made, outermost first. False when one cannot be
// made or reached.
[[nodiscard]] bool MakeFolders(int root, const std::vector<std::string>& parts, size_t count,
                               const BeforeMakeFolder& beforeMake) {
  for (size_t i = 1; i <= count; ++i) {
    const std::string prefix = JoinParts(parts, i);
    CFd existing(OpenBeneath(root, prefix, O_PATH | O_DIRECTORY));
    if (existing.Valid()) continue;
    if (errno != ENOENT) return false;
    CFd parent(OpenBeneath(root, JoinParts(parts, i - 1), O_PATH | O_DIRECTORY));
    if (!parent.Valid()) return false;
    if (beforeMake && !beforeMake(prefix)) return false;
    if (::mkdirat(parent.Get(), parts[i - 1].c_str(), 0755) != 0) return false;
  }
  return true;
}

// Whether a symbolic link in a folder depth levels below the extract folder, with this target,
// points inside it: a relative target whose ".." parts never climb above the folder.
bool LinkStaysInside(long depth, std::string_view target) {
  if (depth < 0 || target.empty() || target.front() == '/' || target.front() == '\\') return false;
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

// The path the kernel holds for an open descriptor; empty when it does not tell.
std::string PathOfDescriptor(int fd) {
  char buffer[PATH_MAX + 1];
  const std::string link = "/proc/self/fd/" + std::to_string(fd);
  const ssize_t length = ::readlink(link.c_str(), buffer, PATH_MAX);
  return length > 0 ? std::string(buffer, static_cast<size_t>(length)) : std::string();
}

// How many folders below root the open folder really lies, links resolved; -1 when it is not
// below root or the kernel does not tell.
long DepthBelow(int root, int folder) {
  const std::string rootPath = PathOfDescriptor(root);
  const std::string folderPath = PathOfDescriptor(folder);
  if (rootPath.empty() || folderPath.empty()) return -1;
  if (folderPath == rootPath) return 0;
  const std::string prefix = rootPath == "/" ? rootPath : rootPath + "/";
  if (folderPath.size() <= prefix.size() || folderPath.compare(0, prefix.size(), prefix) != 0) return -1;
  return static_cast<long>(
             std::count(folderPath.begin() + static_cast<long>(prefix.size()), folderPath.end(), '/')) +
         1;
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
  const std::string_view extension = std::string_view(path).substr(dot + 1);
  return EqualsNoCaseAscii(extension, "xz") || EqualsNoCaseAscii(extension, "txz");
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
    if (!m_lock.TryLock(m_root)) {
      Message("ERROR: Another install into the folder runs\n" + m_job.extractFolder);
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
  // data is damaged, the sink stopped or Stop was pressed.
  bool ReadData(const std::function<bool(const char*, size_t)>& sink) {
    char block[kReadBlockBytes];
    for (;;) {
      const la_ssize_t got = archive_read_data(m_reader.get(), block, sizeof(block));
      if (got < 0) return false;
      if (got == 0) return true;
      if (!sink(block, static_cast<size_t>(got)) || Cancelled()) return false;
      ShowProgress();
    }
  }

  bool Cancelled() const { return m_job.cancel != nullptr && m_job.cancel->load() != 0; }
  // Finishes an install a journal in the extract folder was left behind by; false when it
  // cannot be finished (the messages given).
  [[nodiscard]] bool Recover() const {
    std::string outcome;
    const bool recovered = RecoverFetraInstallAt(
        m_root, m_job.extractFolder, [this](const std::string& text) { Message(text); }, outcome);
    if (!outcome.empty()) {
      std::fprintf(stderr, "An interrupted install in %s was %s.\n", m_job.extractFolder.c_str(),
                   outcome.c_str());
    }
    return recovered;
  }
  const std::string& Path() const { return m_path; }
  int Root() const { return m_root; }
  void Message(const std::string& text) const {
    if (m_job.message) m_job.message(text);
  }
  // The message for an item path that cannot be written, and its result.
  int CannotWrite(const std::string& itemPath) const {
    Message("ERROR: Can't open output file\n" + m_job.extractFolder + "/" + itemPath);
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
  CFetraInstallLock m_lock;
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

// What an item is once the path and link rule have let it through.
struct CArchiveItem {
  std::vector<std::string> parts;  // below the extract folder, without empty and "." parts
  std::string joined;              // the parts joined with "/"
  unsigned type = AE_IFREG;        // AE_IFDIR, AE_IFREG or AE_IFLNK
  std::string symlink;             // a symbolic link's target
  std::string hardlink;            // the earlier file item a hard link names (joined)
};

// The path and link rule: nothing when the item must not be written. earlierFiles holds the
// joined paths of the file items before it.
std::optional<CArchiveItem> AdmitItem(archive_entry* entry, const std::string& path,
                                      const std::set<std::string>& earlierFiles) {
  std::optional<std::vector<std::string>> parts = ItemParts(path);
  if (!parts) return std::nullopt;
  CArchiveItem item;
  item.joined = JoinParts(*parts, parts->size());
  item.parts = std::move(*parts);
  item.type = archive_entry_filetype(entry);
  if (const char* hardlink = archive_entry_hardlink(entry)) {
    const std::optional<std::vector<std::string>> linked = ItemParts(hardlink);
    if (!linked) return std::nullopt;
    item.hardlink = JoinParts(*linked, linked->size());
    if (earlierFiles.count(item.hardlink) == 0) return std::nullopt;
    item.type = AE_IFREG;
    return item;
  }
  if (item.type == AE_IFLNK) {
    const char* target = archive_entry_symlink(entry);
    if (target == nullptr || !LinkStaysInside(static_cast<long>(item.parts.size()) - 1, target)) {
      return std::nullopt;
    }
    item.symlink = target;
  } else if (item.type != AE_IFDIR && item.type != AE_IFREG) {
    return std::nullopt;
  }
  return item;
}

// The folder of a (non-folder) item, opened below root, with the folders on its way made where
// missing (told to beforeMake). For a symbolic link the folder's real place counts: its
// target must stay inside from there, whatever links lie on the way. Invalid when not so.
CFd OpenItemFolder(int root, const CArchiveItem& item, const BeforeMakeFolder& beforeMake) {
  if (!MakeFolders(root, item.parts, item.parts.size() - 1, beforeMake)) return CFd();
  CFd folder(OpenBeneath(root, JoinParts(item.parts, item.parts.size() - 1), O_PATH | O_DIRECTORY));
  if (folder.Valid() && !item.symlink.empty() &&
      !LinkStaysInside(DepthBelow(root, folder.Get()), item.symlink)) {
    return CFd();
  }
  return folder;
}

// The file's SHA-256 as lower-case hex digits; nothing when it cannot be read.
std::optional<std::string> Sha256OfFile(const std::string& path) {
  CFd file(::open(path.c_str(), O_RDONLY | O_CLOEXEC));
  if (!file.Valid()) return std::nullopt;
  std::unique_ptr<EVP_MD_CTX, decltype(&EVP_MD_CTX_free)> context(EVP_MD_CTX_new(), EVP_MD_CTX_free);
  bool hashed = context && EVP_DigestInit_ex(context.get(), EVP_sha256(), nullptr) == 1;
  std::vector<char> block(kReadBlockBytes);
  for (ssize_t got; hashed && (got = ::read(file.Get(), block.data(), block.size())) != 0;) {
    hashed = got > 0 && EVP_DigestUpdate(context.get(), block.data(), static_cast<size_t>(got)) == 1;
  }
  unsigned char digest[EVP_MAX_MD_SIZE];
  unsigned length = 0;
  if (!hashed || EVP_DigestFinal_ex(context.get(), digest, &length) != 1) return std::nullopt;
  std::string hex;
  for (unsigned i = 0; i < length; ++i) {
    char pair[3];
    std::snprintf(pair, sizeof(pair), "%02x", digest[i]);
    hex += pair;
  }
  return hex;
}

// The folders the test pass made to look at its targets, removed (innermost first) at its end.
class CProbeFolders {
public:
  explicit CProbeFolders(int root) : m_root(root) {}
  ~CProbeFolders() {
    for (auto made = m_made.rbegin(); made != m_made.rend(); ++made) {
      // One that another program has put a file into since stays with it.
      (void)::unlinkat(m_root, made->c_str(), AT_REMOVEDIR);
    }
  }
  CProbeFolders(const CProbeFolders&) = delete;
  CProbeFolders& operator=(const CProbeFolders&) = delete;
  bool Note(const std::string& folder) {
    m_made.push_back(folder);
    return true;
  }

private:
  int m_root;
  std::vector<std::string> m_made;
};

[[nodiscard]] CFetraArchiveTest RunTest(const CFetraArchiveJob& job) {
  CFetraArchiveTest outcome;
  CArchivePass pass(job);
  if (job.sha256) {
    // An archive that cannot be read is reported by the opening below.
    const std::optional<std::string> actual = Sha256OfFile(job.archivePath);
    if (actual && !EqualsNoCaseAscii(*actual, *job.sha256)) {
      outcome.result = pass.Invalid();
      return outcome;
    }
  }
  if (const std::optional<int> failed = pass.Open()) {
    outcome.result = *failed;
    return outcome;
  }
  if (!pass.Recover()) {
    outcome.result = kArchiveCannotWrite;
    return outcome;
  }
  pass.Report("Testing archive...");
  if (job.enableStop) job.enableStop(true);
  // Every item is read to nowhere and held against the path and link rule first, so that a
  // refused or damaged item ends the test before any folder is made or any file made writable.
  std::vector<CArchiveItem> items;
  std::set<std::string> earlierFiles;
  archive_entry* entry = nullptr;
  for (int next; (next = pass.Next(entry)) != 0;) {
    if (next < 0) {
      outcome.result = -next;
      return outcome;
    }
    std::optional<CArchiveItem> item = AdmitItem(entry, pass.Path(), earlierFiles);
    if (!item) {
      outcome.result = pass.CannotWrite(pass.Path());
      return outcome;
    }
    if (!pass.ReadData([&outcome](const char*, size_t size) {
          outcome.totalBytes += size;
          return true;
        })) {
      outcome.result = pass.Cancelled() ? kArchiveCancelled : pass.Invalid();
      return outcome;
    }
    if (item->type == AE_IFREG && item->hardlink.empty()) earlierFiles.insert(item->joined);
    items.push_back(std::move(*item));
  }
  // The pre-check: every place a file item will take must be free or replaceable. The folders it
  // makes to look are removed again whatever it finds; the extract pass makes what it needs.
  CProbeFolders probeFolders(pass.Root());
  const BeforeMakeFolder noteProbeFolder = [&probeFolders](const std::string& folder) {
    return probeFolders.Note(folder);
  };
  const CFileIndex own = FileIndexOf(job.ownFilePath);
  std::minstd_rand0 random(static_cast<unsigned>(::getpid()) ^ static_cast<unsigned>(::time(nullptr)));
  bool ownIsTarget = false;
  for (const CArchiveItem& item : items) {
    if (item.type == AE_IFDIR) {
      // A folder that cannot be made now fails the extract pass, which undoes what it did.
      (void)MakeFolders(pass.Root(), item.parts, item.parts.size(), noteProbeFolder);
      continue;
    }
    CFd folder = OpenItemFolder(pass.Root(), item, noteProbeFolder);
    if (!folder.Valid()) {
      outcome.result = pass.CannotWrite(item.joined);
      return outcome;
    }
    struct stat status {};
    const bool exists = ::fstatat(folder.Get(), item.parts.back().c_str(), &status, AT_SYMLINK_NOFOLLOW) == 0;
    if (exists && own.inode != 0 && static_cast<uint64_t>(status.st_dev) == own.device &&
        static_cast<uint64_t>(status.st_ino) == own.inode) {
      // The running program: it is not replaced under itself; a copy of it will do the install.
      if (!ownIsTarget) {
        outcome.ownCopy = CopyOwnFile(job.ownFilePath, job.copyFolder, random);
        if (outcome.ownCopy.empty()) {
          outcome.result = pass.CannotWrite(item.joined);
          return outcome;
        }
        ownIsTarget = true;
      }
    } else if (!CanReplace(folder.Get(), item.parts.back(), job.mayChangeAttributes)) {
      outcome.result = pass.CannotWrite(item.joined);
      return outcome;
    }
    if (pass.Cancelled()) {
      outcome.result = kArchiveCancelled;
      return outcome;
    }
  }
  outcome.result = ownIsTarget ? kArchiveOwnFile : kArchiveDone;
  return outcome;
}

// What the extract pass has written so far, kept in the install journal from its first folder on,
// and how to replace the targets with it or undo it.
class CStaging {
public:
  CStaging(int root, const std::string& folderPath, std::minstd_rand0& random)
      : m_root(root), m_folderPath(folderPath), m_random(random) {}

  // Enters a folder in the journal before it is made; false when the journal cannot be written.
  bool BeforeMake(const std::string& folder) {
    m_journal.madeFolders.push_back(folder);
    return Write();
  }
  // A new private name beside the target, noted for the replacement; empty when the journal
  // cannot be written.
  std::string Add(const std::string& folder, const std::string& name, const std::string& joined) {
    if (std::find(m_journal.usedFolders.begin(), m_journal.usedFolders.end(), folder) ==
        m_journal.usedFolders.end()) {
      m_journal.usedFolders.push_back(folder);
      if (!Write()) return std::string();
    }
    m_items.push_back(CFetraJournalItem{folder, name, SideName("new", name, m_random), std::string()});
    m_byPath[joined] = m_items.size() - 1;
    return m_items.back().staged;
  }
  const std::string* SideOf(const std::string& joined, std::string& folder) const {
    const auto found = m_byPath.find(joined);
    if (found == m_byPath.end()) return nullptr;
    folder = m_items[found->second].folder;
    return &m_items[found->second].staged;
  }

  // Puts every written item in place by the journal (see FetraInstallJournal.h); a result code,
  // the messages given.
  int Commit(const CArchivePass& pass, const FetraSwapStep& step) {
    // Every old entry must be able to make way before the first rename: a folder cannot.
    for (CFetraJournalItem& item : m_items) {
      CFd folder(OpenBeneath(m_root, item.folder, O_PATH | O_DIRECTORY));
      if (!folder.Valid()) return pass.CannotWrite(Joined(item));
      struct stat status {};
      if (::fstatat(folder.Get(), item.name.c_str(), &status, AT_SYMLINK_NOFOLLOW) != 0) continue;
      if (S_ISDIR(status.st_mode)) {
        pass.Message("ERROR: Can't delete output file\n" + m_folderPath + "/" + Joined(item));
        return kArchiveCannotWrite;
      }
      item.backup = SideName("old", item.name, m_random);
    }
    // The staged names on disk before the journal sends any target to them.
    for (const std::string& folder : m_journal.usedFolders) {
      CFd synced(OpenBeneath(m_root, folder, O_RDONLY | O_DIRECTORY));
      if (!synced.Valid() || ::fsync(synced.Get()) != 0) return pass.CannotWrite(folder);
    }
    if (step) step(0);
    m_journal.items = m_items;
    m_journal.state = EFetraJournalState::Swap;
    if (!WriteFetraJournal(m_root, m_journal)) {
      m_journal.items.clear();
      m_journal.state = EFetraJournalState::Staging;
      return JournalFailure(pass);
    }
    if (step) step(1);
    // From here the journal decides; this object undoes nothing more.
    m_written = false;
    std::string failed;
    bool restored = true;
    const auto message = [&pass](const std::string& text) { pass.Message(text); };
    if (SwapPerFetraJournal(m_root, m_folderPath, m_journal, step, message, failed, restored))
      return kArchiveDone;
    if (!restored) return kArchiveCannotWrite;
    return pass.CannotWrite(failed);
  }

  // Undoes a staging that did not reach the swap: the staged files and made folders go, and the
  // journal with them. A staging file that stays is removed by the next recovery.
  void RollBack() {
    if (!m_written) return;
    m_written = false;
    if (!RollBackPerFetraJournal(m_root, m_folderPath, m_journal, nullptr)) {
      ReportLeftJournal();
    }
  }

  ~CStaging() { RollBack(); }
  CStaging(const CStaging&) = delete;
  CStaging& operator=(const CStaging&) = delete;

private:
  static std::string Joined(const CFetraJournalItem& item) {
    return item.folder == "." ? item.name : item.folder + "/" + item.name;
  }
  bool Write() {
    m_written = true;
    return WriteFetraJournal(m_root, m_journal);
  }
  int JournalFailure(const CArchivePass& pass) const {
    pass.Message("ERROR: Can't write the install journal\n" + m_folderPath + "/" + kFetraJournalName);
    return kArchiveCannotWrite;
  }
  void ReportLeftJournal() const {
    std::fprintf(stderr, "The install journal stays in %s for the next start.\n", m_folderPath.c_str());
  }

  int m_root;
  const std::string& m_folderPath;
  std::minstd_rand0& m_random;
  CFetraJournal m_journal;
  bool m_written = false;  // a staging journal is on disk and this object answers for it
  std::vector<CFetraJournalItem> m_items;
  std::map<std::string, size_t> m_byPath;
};

// The job's swap step; in a test build without one, FETRA_TEST_STOP_AT_SWAP_STEP=N stops the
// process (SIGSTOP) at step N, so that a test can kill it there.
FetraSwapStep SwapStepOf(const CFetraArchiveJob& job) {
#ifdef FETRA_TEST_HOOKS
  if (!job.swapStep) {
    const char* text = std::getenv("FETRA_TEST_STOP_AT_SWAP_STEP");
    if (text != nullptr && *text != '\0') {
      const int stopAt = std::atoi(text);
      return [stopAt](int step) {
        // Stopping the own process cannot fail; the test that waits for it says when it did not.
        if (step == stopAt) (void)::raise(SIGSTOP);
      };
    }
  }
#endif
  return job.swapStep;
}

[[nodiscard]] int RunExtract(const CFetraArchiveJob& job, uint64_t totalBytes) {
  CArchivePass pass(job);
  if (const std::optional<int> failed = pass.Open()) return *failed;
  if (!pass.Recover()) return kArchiveCannotWrite;
  pass.Report("Extracting files...");
  struct statvfs space {};
  if (::fstatvfs(pass.Root(), &space) != 0 ||
      static_cast<uint64_t>(space.f_bavail) * static_cast<uint64_t>(space.f_frsize) < totalBytes) {
    pass.Message("ERROR: Not enough free space for the update\n" + job.extractFolder);
    return kArchiveInvalid;
  }
  std::minstd_rand0 random(static_cast<unsigned>(::getpid()) ^ static_cast<unsigned>(::time(nullptr)) ^
                           0x5a5a);
  CStaging staging(pass.Root(), job.extractFolder, random);
  const BeforeMakeFolder beforeMake = [&staging](const std::string& folder) {
    return staging.BeforeMake(folder);
  };
  std::set<std::string> earlierFiles;
  uint64_t written = 0;
  archive_entry* entry = nullptr;
  for (int next; (next = pass.Next(entry)) != 0;) {
    if (next < 0) return -next;
    const std::optional<CArchiveItem> item = AdmitItem(entry, pass.Path(), earlierFiles);
    if (!item) return pass.CannotWrite(pass.Path());
    if (item->type == AE_IFDIR) {
      if (!MakeFolders(pass.Root(), item->parts, item->parts.size(), beforeMake)) {
        return pass.CannotWrite(item->joined);
      }
      continue;
    }
    CFd folder = OpenItemFolder(pass.Root(), *item, beforeMake);
    if (!folder.Valid()) return pass.CannotWrite(item->joined);
    const std::string folderPath = JoinParts(item->parts, item->parts.size() - 1);
    const std::string side = staging.Add(folderPath, item->parts.back(), item->joined);
    if (side.empty()) return pass.CannotWrite(item->joined);
    if (!item->hardlink.empty()) {
      std::string linkedFolder;
      const std::string* linkedSide = staging.SideOf(item->hardlink, linkedFolder);
      CFd from(linkedSide != nullptr ? OpenBeneath(pass.Root(), linkedFolder, O_PATH | O_DIRECTORY) : -1);
      if (!from.Valid() || ::linkat(from.Get(), linkedSide->c_str(), folder.Get(), side.c_str(), 0) != 0) {
        return pass.CannotWrite(item->joined);
      }
    } else if (item->type == AE_IFLNK) {
      if (::symlinkat(item->symlink.c_str(), folder.Get(), side.c_str()) != 0)
        return pass.CannotWrite(item->joined);
    } else {
      CFd file(OpenBeneath(folder.Get(), side, O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW, 0600));
      if (!file.Valid()) return pass.CannotWrite(item->joined);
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
      if (pass.Cancelled()) return kArchiveCancelled;
      if (writeFailed) return pass.CannotWrite(item->joined);
      if (tooMuch) {
        pass.Message("ERROR: The archive unpacks to more than it did when tested\n" + job.archivePath);
        return kArchiveInvalid;
      }
      if (!read) return pass.Invalid();
      const unsigned mode = static_cast<unsigned>(archive_entry_perm(entry)) & 07777 & ~kStrippedModeBits;
      if (::fchmod(file.Get(), mode) != 0) return pass.CannotWrite(item->joined);
      if (archive_entry_mtime_is_set(entry)) {
        const timespec times[2] = {{0, UTIME_OMIT},
                                   {archive_entry_mtime(entry), archive_entry_mtime_nsec(entry)}};
        (void)::futimens(file.Get(), times);
      }
      // On disk before any target is replaced by it.
      if (::fsync(file.Get()) != 0 || !file.Close()) return pass.CannotWrite(item->joined);
      earlierFiles.insert(item->joined);
    }
    if (pass.Cancelled()) return kArchiveCancelled;
  }
  if (pass.Cancelled()) return kArchiveCancelled;
  return staging.Commit(pass, SwapStepOf(job));
}

}  // namespace

bool IsSafeArchiveItemPath(std::string_view itemPath) { return ItemParts(itemPath).has_value(); }

bool IsSafeArchiveLinkTarget(std::string_view itemPath, std::string_view target) {
  const std::optional<std::vector<std::string>> item = ItemParts(itemPath);
  return item && LinkStaysInside(static_cast<long>(item->size()) - 1, target);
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
