// CFetraTempArea.h - the updater's own folder for temporary files, and its clean-up list.
//
// The area "_fetr" lies in a folder of this user only, "<temp>/fetra-<uid>" (mode 0700, owned by
// the effective user, not a link), so no other user can foresee, plant or replace a file in it.
// When that folder cannot be used, or the area in it cannot be written, a fresh folder with an
// unpredictable name (mkdtemp) takes its place for this run.
//
// The clean-up list "_fetr_cleanup.txt" in the area names copies of downloads to delete at a
// later start once they are older than a limit. Its format is kept byte for byte: UTF-16
// little-endian after the mark FF FE, one file name per line, each line ended by CR LF; text after
// the last line end is no line and is dropped whenever the list is written. The list is always
// rewritten whole (atomically). Only a plain name (no "/" or "\", not empty, "." or "..") is ever
// acted on: any other line is dropped without deleting anything, so a planted line cannot reach a
// file outside the area. Two updaters writing the list at the same moment can lose an entry.
//
// The list "_fetr_installs.txt" names (one absolute path a line, UTF-8, each line ended by "\n")
// the extract folders whose install has begun and not been seen to end, so that every start can
// finish one that was killed, whatever it is asked to do (the journal itself lies in the folder,
// FetraInstallJournal.h). A folder whose path holds a line end is not listed; its own install
// and any start that names it still finish it.
#pragma once

#include <cstdint>
#include <random>
#include <string>
#include <vector>

class CFetraTempArea {
public:
  // The list file's name inside the area.
  static constexpr const char* kCleanupListName = "_fetr_cleanup.txt";
  static constexpr const char* kPendingInstallsName = "_fetr_installs.txt";

  CFetraTempArea();

  // Prepares the area named areaName (see the file comment), remembers the start-up folder and
  // the program's own file, then purges the list with the age limit in hours (negative: 0).
  void InitTempArea(const std::string& areaName, double hours);
  // Deletes every listed file older than the limit (in seconds) and drops its line, drops lines
  // of files that are gone and lines that are no plain name; 0 does nothing at all.
  void PurgeTempArea(int64_t limitSeconds);
  // Enters the name in the list unless the list text contains it anywhere (a plain text search,
  // so "u.7z" is not added beside "0c4_u.7z"). Nothing without a prepared area or for an empty
  // name; nothing either when a list is there but cannot be read.
  void AddToCleanupList(const std::string& name);
  // A new path in the area for the file name of path: "%03x_" with a random number of 0 to 255,
  // then the name (cut to fit a folder entry); the name is entered in the list.
  std::string TempNameForPath(const std::string& path);
  // The list of extract folders whose install may have been interrupted: enters a folder before
  // its install begins, drops it once no journal is left in it, and reads the folders listed.
  void NotePendingInstall(const std::string& folder);
  void ForgetPendingInstall(const std::string& folder);
  std::vector<std::string> PendingInstalls() const;

  // Makes the start-up folder the current folder again; false when that fails.
  [[nodiscard]] bool RestoreStartupDirectory() const;

  const std::string& GetArea() const { return m_area; }
  // The area followed by "/".
  const std::string& GetAreaWithSeparator() const { return m_areaWithSeparator; }
  const std::string& GetCleanupListPath() const { return m_cleanupList; }
  const std::string& GetStartupFolder() const { return m_startupFolder; }
  const std::string& GetOwnFile() const { return m_ownFile; }

private:
  std::string m_areaName;
  std::string m_startupFolder;
  std::string m_area;
  std::string m_areaWithSeparator;
  std::string m_cleanupList;
  std::string m_ownFile;
  std::minstd_rand0 m_random;
};
