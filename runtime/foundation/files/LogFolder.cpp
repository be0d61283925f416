// LogFolder.cpp - the per-user state folder as the fallback of log files.
#include "foundation/files/LogFolder.h"

#include <fstream>

#include "platform/files/FileSystem.h"

namespace {

// Chooses a log's folder by really opening the file for appending, which keeps existing content
// but creates a missing file, and turns to the state folder only when that open fails.
bool CanAppendToLogFile(const std::string& path) {
  std::ofstream probe(path, std::ios::out | std::ios::app);
  return probe.is_open();
}

}  // namespace

std::string ChooseLogFolder(const std::string& folder, const std::string& fileName, bool& moved) {
  moved = false;
  std::string chosen = folder.empty() ? std::string("./") : folder;
  if (chosen.back() != '/') chosen += '/';
  if (CanAppendToLogFile(chosen + fileName)) return chosen;
  const std::string stateFolder = GetSpecialFolder(ESpecialFolder::State);
  if (stateFolder.empty()) return chosen;
  int error = 0;
  if (!CreateFolderChain(stateFolder + "/mekasto", 0700, error)) return chosen;
  // Set only once the folder chain exists; the fallback is returned without a probe of its own.
  moved = true;
  return stateFolder + "/mekasto/";
}
