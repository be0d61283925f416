// FetraInstallJournal.h - the install journal: what makes an install that is killed (or loses its
// power) at any moment end with every target old or every target new, never a mix.
//
// The journal ".~fetra-journal" lies in the extract folder itself, so it lives on the file system
// of the files it describes and survives whatever survives them. It is always replaced whole
// (written under ".~fetra-journal-new", synced, renamed over, the folder synced), so a reader
// finds the old text or the new one. It passes these states:
//   staging  the extract pass writes the new files under ".~fetra-new-…" names; the journal
//            names every folder the pass made and every folder it writes into, each entered
//            before it is made or written into;
//   swap     every new file is written and synced; the journal names each target with its
//            staged name and the ".~fetra-old-…" name its old entry moves to; then the targets
//            are renamed in journal order (old entry aside, new file in);
//   undo     a rename of the swap failed: the backups go back;
//   done     every target is new; the backups go, then the journal.
//
// Recovery, at every start that names an extract folder and before every install into it,
// finishes what a journal left behind describes: staging is undone (staged files and made
// folders go); a swap is completed forward when the new content of every target is still there
// (staged, or placed already), else it is undone; an undo is carried on. Only then does the run go
// on; a done journal only has its backups removed. A target whose old entry cannot be put back is reported
// with its path, and the journal and that backup stay, so that a later start tries again; nothing is ever
// left missing unsaid.
//
// The journal's own format (text, one record a line, every name with bytes below "!", "%" and
// DEL written as "%XX"):
//   fetra-journal 1
//   state staging|swap|undo|done
//   made FOLDER      (a folder the install made, outermost first)
//   used FOLDER      (a folder that holds staged files)
//   item FOLDER NAME STAGED BACKUP   (BACKUP "-" when the target did not exist)
//   end
// FOLDER is "." or a path below the extract folder; NAME a plain name; STAGED and BACKUP the
// private names beside it. A journal that breaks these rules is not acted on.
#pragma once

#include <functional>
#include <string>
#include <vector>

inline constexpr const char* kFetraJournalName = ".~fetra-journal";
inline constexpr const char* kFetraStagedPrefix = ".~fetra-new-";
inline constexpr const char* kFetraBackupPrefix = ".~fetra-old-";

enum class EFetraJournalState { Staging, Swap, Undo, Done };

struct CFetraJournalItem {
  std::string folder;  // below the extract folder, "." for the folder itself
  std::string name;
  std::string staged;  // the new file beside the target
  std::string backup;  // where the old entry moves; empty when there was none
};

struct CFetraJournal {
  EFetraJournalState state = EFetraJournalState::Staging;
  std::vector<std::string> madeFolders;
  std::vector<std::string> usedFolders;
  std::vector<CFetraJournalItem> items;
};

// Called with the number of each step of the swap: 0 all staged (before the swap journal), 1 the
// swap journal written, 1 + k after the k-th rename, then one more when the backups are removed
// (before the journal goes). Tests stop or disturb the install there.
using FetraSwapStep = std::function<void(int)>;
using FetraMessage = std::function<void(const std::string&)>;

// Replaces the journal in the folder (an open descriptor of it) with this one, synced; false
// when it cannot be written whole.
[[nodiscard]] bool WriteFetraJournal(int root, const CFetraJournal& journal);
// Removes the journal and syncs the folder; false when it stays.
[[nodiscard]] bool RemoveFetraJournal(int root);

// The swap of a journal in state swap (written already): renames in journal order, then removes
// the backups and the journal. When a rename fails, the journal turns to undo and the swap is
// undone; false then, with failedTarget the target (relative) whose rename failed and restored
// false when a target could not be put back (each reported through message with its full path).
[[nodiscard]] bool SwapPerFetraJournal(int root, const std::string& folderPath, CFetraJournal& journal,
                                       const FetraSwapStep& step, const FetraMessage& message,
                                       std::string& failedTarget, bool& restored);

// Undoes what the journal describes (any state): old entries back, new and staged files and made
// folders gone, then the journal. False when a target could not be put back (reported through
// message with its full path); the journal then stays.
[[nodiscard]] bool RollBackPerFetraJournal(int root, const std::string& folderPath,
                                           const CFetraJournal& journal, const FetraMessage& message);

// The folder's install lock: an exclusive flock on the folder, held by an install pass for its
// whole length, so that a recovery never acts on the journal of an install that runs. The kernel
// lets it go when its holder ends, killed or not.
class CFetraInstallLock {
public:
  CFetraInstallLock();
  ~CFetraInstallLock();
  CFetraInstallLock(const CFetraInstallLock&) = delete;
  CFetraInstallLock& operator=(const CFetraInstallLock&) = delete;
  // Takes the lock of the folder (an open descriptor of it); false when another holds it or the
  // folder cannot be opened for it.
  [[nodiscard]] bool TryLock(int root);

private:
  int m_fd = -1;
};

// Finishes an install a journal in the folder describes (see the file comment); the caller holds
// the folder's install lock. True when there was none or it is finished; false when it cannot be read or a
// target could not be put back (reported through message). outcome says what was done ("completed",
// "undone"), empty when there was nothing to do.
[[nodiscard]] bool RecoverFetraInstallAt(int root, const std::string& folderPath, const FetraMessage& message,
                                         std::string& outcome);
// The same for a folder path, under its install lock; a missing folder has nothing to recover, and
// one whose install runs in another process is left to it (true, nothing done).
[[nodiscard]] bool RecoverFetraInstall(const std::string& folderPath, const FetraMessage& message,
                                       std::string& outcome);
