// FetraInstallJournal.cpp - writing and reading the install journal, the swap it describes, and
// the recovery of an install it was left behind by.
#include "updater/FetraInstallJournal.h"

#include "updater/FetraLimits.h"
#include "updater/internal/FetraBeneath.h"

#include <dirent.h>
#include <sys/file.h>
#include <sys/stat.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <optional>
#include <set>
#include <sstream>

namespace {

constexpr const char* kJournalNewName = ".~fetra-journal-new";
constexpr const char* kJournalHeader = "fetra-journal 1";
constexpr const char* kNoBackup = "-";

std::string Escaped(const std::string& text) {
  std::string escaped;
  for (const char ch : text) {
    const auto byte = static_cast<unsigned char>(ch);
    if (byte <= 0x20 || byte == 0x7f || ch == '%') {
      char code[4];
      std::snprintf(code, sizeof(code), "%%%02X", byte);
      escaped += code;
    } else {
      escaped += ch;
    }
  }
  return escaped;
}

int HexDigit(char ch) {
  if (ch >= '0' && ch <= '9') return ch - '0';
  if (ch >= 'A' && ch <= 'F') return ch - 'A' + 10;
  return -1;
}

std::optional<std::string> Unescaped(const std::string& text) {
  std::string plain;
  for (size_t i = 0; i < text.size(); ++i) {
    if (text[i] != '%') {
      plain += text[i];
      continue;
    }
    if (i + 2 >= text.size()) return std::nullopt;
    const int high = HexDigit(text[i + 1]);
    const int low = HexDigit(text[i + 2]);
    if (high < 0 || low < 0) return std::nullopt;
    plain += static_cast<char>(high * 16 + low);
    i += 2;
  }
  return plain;
}

bool IsPlainName(const std::string& name) {
  return !name.empty() && name != "." && name != ".." && name.find('/') == std::string::npos &&
         name.find('\0') == std::string::npos && name.size() <= kMaxTempFileNameBytes;
}

// "." or the form the install writes: plain names joined by single "/", nothing above the folder.
bool IsJournalFolder(const std::string& folder) {
  if (folder == ".") return true;
  if (folder.empty() || folder.front() == '/' || folder.back() == '/') return false;
  std::istringstream parts(folder);
  for (std::string part; std::getline(parts, part, '/');) {
    if (!IsPlainName(part) || part.find('\\') != std::string::npos) return false;
  }
  return true;
}

bool HasPrefix(const std::string& text, const char* prefix) { return text.rfind(prefix, 0) == 0; }

std::string JournalText(const CFetraJournal& journal) {
  std::string text = std::string(kJournalHeader) + "\n";
  text += journal.state == EFetraJournalState::Staging ? "state staging\n"
          : journal.state == EFetraJournalState::Swap  ? "state swap\n"
          : journal.state == EFetraJournalState::Undo  ? "state undo\n"
                                                       : "state done\n";
  for (const std::string& folder : journal.madeFolders) text += "made " + Escaped(folder) + "\n";
  for (const std::string& folder : journal.usedFolders) text += "used " + Escaped(folder) + "\n";
  for (const CFetraJournalItem& item : journal.items) {
    text += "item " + Escaped(item.folder) + " " + Escaped(item.name) + " " + Escaped(item.staged) + " " +
            (item.backup.empty() ? std::string(kNoBackup) : Escaped(item.backup)) + "\n";
  }
  return text + "end\n";
}

// The journal in the text; nothing when the text breaks a rule of the format.
std::optional<CFetraJournal> ParseJournal(const std::string& text) {
  std::istringstream lines(text);
  std::string line;
  if (!std::getline(lines, line) || line != kJournalHeader) return std::nullopt;
  CFetraJournal journal;
  bool stated = false;
  while (std::getline(lines, line)) {
    if (line == "end") return stated ? std::optional<CFetraJournal>(journal) : std::nullopt;
    std::istringstream fields(line);
    std::string kind;
    fields >> kind;
    std::vector<std::string> values;
    for (std::string field; fields >> field;) {
      const std::optional<std::string> value = Unescaped(field);
      if (!value) return std::nullopt;
      values.push_back(*value);
    }
    if (kind == "state" && values.size() == 1 && !stated) {
      stated = true;
      if (values[0] == "staging") {
        journal.state = EFetraJournalState::Staging;
      } else if (values[0] == "swap") {
        journal.state = EFetraJournalState::Swap;
      } else if (values[0] == "undo") {
        journal.state = EFetraJournalState::Undo;
      } else if (values[0] == "done") {
        journal.state = EFetraJournalState::Done;
      } else {
        return std::nullopt;
      }
    } else if ((kind == "made" || kind == "used") && values.size() == 1 && IsJournalFolder(values[0])) {
      (kind == "made" ? journal.madeFolders : journal.usedFolders).push_back(values[0]);
    } else if (kind == "item" && values.size() == 4 && IsJournalFolder(values[0]) && IsPlainName(values[1]) &&
               IsPlainName(values[2]) && HasPrefix(values[2], kFetraStagedPrefix) &&
               (values[3] == kNoBackup ||
                (IsPlainName(values[3]) && HasPrefix(values[3], kFetraBackupPrefix)))) {
      journal.items.push_back(CFetraJournalItem{values[0], values[1], values[2],
                                                values[3] == kNoBackup ? std::string() : values[3]});
    } else {
      return std::nullopt;
    }
  }
  return std::nullopt;
}

// Syncs a folder's entries (renames and removals in it) to disk.
bool SyncFolder(int root, const std::string& folder) {
  CFd open(OpenBeneath(root, folder, O_RDONLY | O_DIRECTORY));
  return open.Valid() && ::fsync(open.Get()) == 0;
}

bool EntryExists(int folder, const std::string& name) {
  struct stat status {};
  return ::fstatat(folder, name.c_str(), &status, AT_SYMLINK_NOFOLLOW) == 0;
}

std::string FullPath(const std::string& folderPath, const CFetraJournalItem& item) {
  return folderPath + "/" + (item.folder == "." ? item.name : item.folder + "/" + item.name);
}

enum class EJournalRead { None, Read, Invalid };

EJournalRead ReadJournal(int root, CFetraJournal& journal) {
  CFd file(OpenBeneath(root, kFetraJournalName, O_RDONLY | O_NOFOLLOW));
  if (!file.Valid()) return errno == ENOENT ? EJournalRead::None : EJournalRead::Invalid;
  std::string text;
  char block[64 * 1024];
  for (ssize_t got; (got = ::read(file.Get(), block, sizeof(block))) != 0;) {
    if (got < 0 || text.size() + static_cast<size_t>(got) > kMaxInstallJournalBytes)
      return EJournalRead::Invalid;
    text.append(block, static_cast<size_t>(got));
  }
  std::optional<CFetraJournal> parsed = ParseJournal(text);
  if (!parsed) return EJournalRead::Invalid;
  journal = std::move(*parsed);
  return EJournalRead::Read;
}

// Removes the staged files of any install left in the folder.
void SweepStaged(int root, const std::string& folder) {
  const int listed = OpenBeneath(root, folder, O_RDONLY | O_DIRECTORY);
  if (listed < 0) return;
  DIR* entries = ::fdopendir(listed);
  if (entries == nullptr) {
    ::close(listed);
    return;
  }
  std::vector<std::string> staged;
  while (const dirent* entry = ::readdir(entries)) {
    if (HasPrefix(entry->d_name, kFetraStagedPrefix)) staged.emplace_back(entry->d_name);
  }
  for (const std::string& name : staged) {
    // One that stays is met again by the next recovery, as long as the journal stays.
    (void)::unlinkat(::dirfd(entries), name.c_str(), 0);
  }
  ::closedir(entries);
}

// Whether the new content of every target is still there: staged, or placed already (the staged
// name gone, the target there, and the old entry aside when there was one).
bool CanGoForward(int root, const CFetraJournal& journal) {
  for (const CFetraJournalItem& item : journal.items) {
    CFd folder(OpenBeneath(root, item.folder, O_PATH | O_DIRECTORY));
    if (!folder.Valid()) return false;
    if (EntryExists(folder.Get(), item.staged)) continue;
    if (!EntryExists(folder.Get(), item.name)) return false;
    if (!item.backup.empty() && !EntryExists(folder.Get(), item.backup)) return false;
  }
  return true;
}

// The renames of the swap still to do, in journal order; false with the target that failed. A
// swap that resumes (after CanGoForward) takes a missing staged file for one placed already; a
// fresh one fails on it.
bool GoForward(int root, const CFetraJournal& journal, bool resume, const FetraSwapStep& step,
               std::string& failedTarget) {
  int renames = 0;
  for (const CFetraJournalItem& item : journal.items) {
    failedTarget = item.folder == "." ? item.name : item.folder + "/" + item.name;
    CFd folder(OpenBeneath(root, item.folder, O_PATH | O_DIRECTORY));
    if (!folder.Valid()) return false;
    if (!EntryExists(folder.Get(), item.staged)) {
      if (resume) continue;
      return false;
    }
    if (!item.backup.empty() && !EntryExists(folder.Get(), item.backup) &&
        EntryExists(folder.Get(), item.name)) {
      if (::renameat(folder.Get(), item.name.c_str(), folder.Get(), item.backup.c_str()) != 0) return false;
      if (step) step(1 + ++renames);
    }
    if (::renameat(folder.Get(), item.staged.c_str(), folder.Get(), item.name.c_str()) != 0) return false;
    if (step) step(1 + ++renames);
  }
  failedTarget.clear();
  std::set<std::string> folders;
  for (const CFetraJournalItem& item : journal.items) folders.insert(item.folder);
  for (const std::string& folder : folders) {
    // A folder that cannot be synced still holds its renames; the next ones wait for nothing.
    (void)SyncFolder(root, folder);
  }
  return true;
}

// Records that every target is new, then removes the backups and the journal; false when one
// stays (the journal then stays too, so the next recovery removes what is left). Once a backup is
// gone, nothing but the journal's word tells a new target from an old one.
bool FinishForward(int root, CFetraJournal& journal, const FetraSwapStep& step) {
  if (journal.state != EFetraJournalState::Done) {
    journal.state = EFetraJournalState::Done;
    if (!WriteFetraJournal(root, journal)) return false;
  }
  bool removed = true;
  for (const CFetraJournalItem& item : journal.items) {
    if (item.backup.empty()) continue;
    CFd folder(OpenBeneath(root, item.folder, O_PATH | O_DIRECTORY));
    if (!folder.Valid() || (::unlinkat(folder.Get(), item.backup.c_str(), 0) != 0 && errno != ENOENT)) {
      removed = false;
    }
  }
  if (step) {
    int renames = 0;
    for (const CFetraJournalItem& item : journal.items) renames += item.backup.empty() ? 1 : 2;
    step(renames + 2);
  }
  return removed && RemoveFetraJournal(root);
}

// Puts every old entry back and removes the new files, staged files and made folders; the
// journal goes when everything is back. False when a target could not be put back.
bool RollBack(int root, const std::string& folderPath, const CFetraJournal& journal,
              const FetraMessage& message) {
  bool restored = true;
  const auto report = [&](const CFetraJournalItem& item) {
    restored = false;
    if (message) message("ERROR: Can't put back output file\n" + FullPath(folderPath, item));
  };
  for (auto item = journal.items.rbegin(); item != journal.items.rend(); ++item) {
    CFd folder(OpenBeneath(root, item->folder, O_PATH | O_DIRECTORY));
    if (!folder.Valid()) {
      report(*item);
      continue;
    }
    const bool staged = EntryExists(folder.Get(), item->staged);
    if (!item->backup.empty()) {
      if (EntryExists(folder.Get(), item->backup) &&
          ::renameat(folder.Get(), item->backup.c_str(), folder.Get(), item->name.c_str()) != 0) {
        report(*item);
      }
    } else if (!staged && EntryExists(folder.Get(), item->name) &&
               ::unlinkat(folder.Get(), item->name.c_str(), 0) != 0) {
      report(*item);
    }
  }
  std::set<std::string> folders(journal.usedFolders.begin(), journal.usedFolders.end());
  for (const CFetraJournalItem& item : journal.items) folders.insert(item.folder);
  for (const std::string& folder : folders) SweepStaged(root, folder);
  if (!restored) return false;
  for (auto made = journal.madeFolders.rbegin(); made != journal.madeFolders.rend(); ++made) {
    // A folder someone has put a file into since stays with it.
    (void)::unlinkat(root, made->c_str(), AT_REMOVEDIR);
  }
  // The removals are synced with the journal's removal below, which syncs the same folder; a
  // journal that cannot go makes the next recovery undo the (done) undo once more.
  (void)SyncFolder(root, ".");
  return RemoveFetraJournal(root) && restored;
}

}  // namespace

bool WriteFetraJournal(int root, const CFetraJournal& journal) {
  const std::string text = JournalText(journal);
  if (text.size() > kMaxInstallJournalBytes) return false;
  CFd file(OpenBeneath(root, kJournalNewName, O_WRONLY | O_CREAT | O_TRUNC | O_NOFOLLOW, 0600));
  if (!file.Valid()) return false;
  bool written = true;
  for (size_t done = 0; written && done < text.size();) {
    const ssize_t wrote = ::write(file.Get(), text.data() + done, text.size() - done);
    written = wrote > 0;
    if (written) done += static_cast<size_t>(wrote);
  }
  written = written && ::fsync(file.Get()) == 0;
  written = file.Close() && written;
  if (written && ::renameat(root, kJournalNewName, root, kFetraJournalName) == 0)
    return SyncFolder(root, ".");
  // The journal before stays in force; the part written goes (or the next recovery removes it).
  (void)::unlinkat(root, kJournalNewName, 0);
  return false;
}

bool RemoveFetraJournal(int root) {
  if (::unlinkat(root, kFetraJournalName, 0) != 0 && errno != ENOENT) return false;
  return SyncFolder(root, ".");
}

namespace {

bool SwapOrUndo(int root, const std::string& folderPath, CFetraJournal& journal, bool resume,
                const FetraSwapStep& step, const FetraMessage& message, std::string& failedTarget,
                bool& restored) {
  restored = true;
  if (GoForward(root, journal, resume, step, failedTarget)) {
    // The targets are all new; a backup that cannot go yet is removed by the next recovery.
    (void)FinishForward(root, journal, step);
    return true;
  }
  journal.state = EFetraJournalState::Undo;
  // Should the journal keep saying swap, the next recovery finishes this undo or completes the
  // swap, and either leaves every target of one kind.
  (void)WriteFetraJournal(root, journal);
  restored = RollBack(root, folderPath, journal, message);
  return false;
}

}  // namespace

bool SwapPerFetraJournal(int root, const std::string& folderPath, CFetraJournal& journal,
                         const FetraSwapStep& step, const FetraMessage& message, std::string& failedTarget,
                         bool& restored) {
  return SwapOrUndo(root, folderPath, journal, false, step, message, failedTarget, restored);
}

bool RollBackPerFetraJournal(int root, const std::string& folderPath, const CFetraJournal& journal,
                             const FetraMessage& message) {
  return RollBack(root, folderPath, journal, message);
}

bool RecoverFetraInstallAt(int root, const std::string& folderPath, const FetraMessage& message,
                           std::string& outcome) {
  outcome.clear();
  CFetraJournal journal;
  const EJournalRead read = ReadJournal(root, journal);
  if (read == EJournalRead::None) {
    // A journal half written when the install was killed is no journal yet.
    (void)::unlinkat(root, kJournalNewName, 0);
    return true;
  }
  if (read == EJournalRead::Invalid) {
    if (message) message("ERROR: Can't read the install journal\n" + folderPath + "/" + kFetraJournalName);
    return false;
  }
  // A journal half rewritten beside the one in force is none (its writer was killed).
  (void)::unlinkat(root, kJournalNewName, 0);
  if (journal.state == EFetraJournalState::Done) {
    // Every target is new; a backup that cannot go yet keeps the journal for the next start.
    outcome = "completed";
    (void)FinishForward(root, journal, nullptr);
    return true;
  }
  if (journal.state == EFetraJournalState::Swap && CanGoForward(root, journal)) {
    std::string failedTarget;
    bool restored = true;
    if (SwapOrUndo(root, folderPath, journal, true, nullptr, message, failedTarget, restored)) {
      outcome = "completed";
      return true;
    }
    outcome = "undone";
    return restored;
  }
  if (journal.state == EFetraJournalState::Swap) {
    journal.state = EFetraJournalState::Undo;
    // Still saying swap, it leads the next recovery to this same undo: a new file is missing.
    (void)WriteFetraJournal(root, journal);
  }
  outcome = "undone";
  return RollBack(root, folderPath, journal, message);
}

CFetraInstallLock::CFetraInstallLock() = default;

CFetraInstallLock::~CFetraInstallLock() {
  if (m_fd >= 0) ::close(m_fd);
}

bool CFetraInstallLock::TryLock(int root) {
  if (m_fd < 0) m_fd = OpenBeneath(root, ".", O_RDONLY | O_DIRECTORY);
  return m_fd >= 0 && ::flock(m_fd, LOCK_EX | LOCK_NB) == 0;
}

bool RecoverFetraInstall(const std::string& folderPath, const FetraMessage& message, std::string& outcome) {
  outcome.clear();
  CFd root(::open(folderPath.c_str(), O_PATH | O_DIRECTORY | O_CLOEXEC));
  if (!root.Valid()) return true;
  CFetraInstallLock lock;
  if (!lock.TryLock(root.Get())) return true;
  return RecoverFetraInstallAt(root.Get(), folderPath, message, outcome);
}
