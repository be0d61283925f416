// CFetraTempArea.cpp - the private area, the clean-up list and temporary names.
#include "updater/CFetraTempArea.h"

#include "updater/FetraFiles.h"
#include "updater/FetraLimits.h"

#include "platform/files/CFileReplacement.h"
#include "platform/files/FileSystem.h"
#include "platform/process/Process.h"
#include "platform/text/Unicode.h"

#include <stdlib.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <ctime>
#include <vector>

namespace {

constexpr std::u16string_view kTempAreaLineEnd = u"\r\n";

// Whether a listed name names a file directly inside the area (a zero unit would cut the path).
bool IsPlainListedName(std::string_view name) {
  constexpr std::string_view kNotInPlainNames("/\\\0", 3);
  return !name.empty() && name != "." && name != ".." &&
         name.find_first_of(kNotInPlainNames) == std::string_view::npos;
}

// The complete lines of the list text, without their line ends; text after the last one is none.
std::vector<std::u16string> CompleteListLines(std::u16string_view text) {
  std::vector<std::u16string> lines;
  size_t start = 0;
  for (size_t end; (end = text.find(kTempAreaLineEnd, start)) != std::u16string_view::npos;
       start = end + kTempAreaLineEnd.size()) {
    lines.emplace_back(text.substr(start, end - start));
  }
  return lines;
}

// Writes the list whole: FF FE, then every line in UTF-16LE with CR LF.
void WriteCleanupList(const std::string& path, const std::vector<std::u16string>& lines) {
  std::string bytes = "\xFF\xFE";
  for (const std::u16string& line : lines) {
    for (const std::u16string_view part : {std::u16string_view(line), kTempAreaLineEnd}) {
      for (const char16_t unit : part) {
        bytes += static_cast<char>(unit & 0xFF);
        bytes += static_cast<char>(unit >> 8);
      }
    }
  }
  CFileReplaceFailure failure;
  (void)ReplaceFileContents(path, bytes, failure, 0600);
}

// Cuts a UTF-8 name to at most maxBytes without splitting a character.
std::string CutTempName(std::string name, size_t maxBytes) {
  if (name.size() <= maxBytes) return name;
  size_t cut = maxBytes;
  while (cut > 0 && (static_cast<unsigned char>(name[cut]) & 0xC0) == 0x80) --cut;
  name.resize(cut);
  return name;
}

}  // namespace

CFetraTempArea::CFetraTempArea() : m_random(static_cast<unsigned>(std::time(nullptr))) {}

void CFetraTempArea::InitTempArea(const std::string& areaName, double hours) {
  m_areaName = areaName;
  m_startupFolder = CurrentDirectory();
  const std::string systemTemp = NormalizePath(GetSpecialFolder(ESpecialFolder::Temp), true);

  // The per-user folder first; a link, another user's folder or an unwritable area there is not
  // used, and this run gets a folder of its own instead.
  const std::string userFolder = systemTemp + "/fetra-" + std::to_string(geteuid());
  std::string error;
  bool ready = false;
  if (EnsurePrivateFolder(userFolder, error)) {
    m_area = userFolder + "/" + areaName;
    ready =
        CreateDirectoryIfMissing(m_area) && !IsSymbolicLinkPath(m_area) && CanWriteInDirectory(m_area, false);
  }
  if (!ready) {
    std::string pattern = systemTemp + "/fetra-XXXXXX";
    if (mkdtemp(pattern.data()) != nullptr) {
      m_area = pattern + "/" + areaName;
      (void)CreateDirectoryIfMissing(m_area);
    } else {
      m_area = userFolder + "/" + areaName;
    }
  }
  m_areaWithSeparator = m_area + "/";
  m_cleanupList = m_areaWithSeparator + kCleanupListName;
  m_ownFile = GetExecutablePath();
  m_random.seed(static_cast<unsigned>(std::time(nullptr)));

  const int64_t limitSeconds = hours < 0 ? 0 : static_cast<int64_t>(hours * 3600.0);
  PurgeTempArea(limitSeconds);
}

void CFetraTempArea::PurgeTempArea(int64_t limitSeconds) {
  if (limitSeconds == 0 || m_cleanupList.empty()) return;
  std::u16string text;
  if (!ReadTextFile(m_cleanupList, kMaxCleanupListBytes, text)) return;
  const int64_t now = static_cast<int64_t>(std::time(nullptr));
  std::vector<std::u16string> kept;
  for (const std::u16string& line : CompleteListLines(text)) {
    const std::string name = Utf16ToUtf8(line);
    if (!IsPlainListedName(name)) continue;
    const std::string path = m_areaWithSeparator + name;
    CPathStatus status;
    if (!StatPath(path, status)) continue;
    if (now - status.writeTime < limitSeconds) {
      kept.push_back(line);
    } else {
      (void)RemoveFileForced(path);
    }
  }
  WriteCleanupList(m_cleanupList, kept);
}

void CFetraTempArea::AddToCleanupList(const std::string& name) {
  if (m_cleanupList.empty() || name.empty()) return;
  std::u16string text;
  if (PathEntryExists(m_cleanupList) && !ReadTextFile(m_cleanupList, kMaxCleanupListBytes, text)) return;
  const std::u16string entry = Utf8ToUtf16(name);
  if (text.find(entry) != std::u16string::npos) return;
  std::vector<std::u16string> lines = CompleteListLines(text);
  lines.push_back(entry);
  WriteCleanupList(m_cleanupList, lines);
}

std::string CFetraTempArea::TempNameForPath(const std::string& path) {
  const auto sinceStart = std::chrono::duration_cast<std::chrono::milliseconds>(
                              std::chrono::steady_clock::now().time_since_epoch())
                              .count();
  const unsigned number = static_cast<unsigned>((static_cast<uint64_t>(sinceStart) + m_random()) % 256);
  char prefix[8];
  std::snprintf(prefix, sizeof(prefix), "%03x_", number);
  const std::string name = CutTempName(prefix + FileNamePart(path), kMaxTempFileNameBytes);
  AddToCleanupList(name);
  return m_areaWithSeparator + name;
}

std::vector<std::string> CFetraTempArea::PendingInstalls() const {
  std::vector<std::string> folders;
  std::string text;
  if (m_areaWithSeparator.empty() ||
      !ReadBinaryFile(m_areaWithSeparator + kPendingInstallsName, kMaxCleanupListBytes, text)) {
    return folders;
  }
  size_t start = 0;
  for (size_t end; (end = text.find('\n', start)) != std::string::npos; start = end + 1) {
    std::string folder = text.substr(start, end - start);
    // Only absolute paths are ever written; anything else was not.
    if (!folder.empty() && folder.front() == '/' && folder.find('\0') == std::string::npos) {
      folders.push_back(std::move(folder));
    }
  }
  return folders;
}

namespace {

void WritePendingInstalls(const std::string& path, const std::vector<std::string>& folders) {
  std::string text;
  for (const std::string& folder : folders) text += folder + "\n";
  CFileReplaceFailure failure;
  // A list that cannot be written loses only the start-up's reminder: an install into the folder,
  // or a start that names it, still finishes what its journal says.
  (void)ReplaceFileContents(path, text, failure, 0600);
}

}  // namespace

void CFetraTempArea::NotePendingInstall(const std::string& folder) {
  if (m_areaWithSeparator.empty() || folder.empty() || folder.front() != '/' ||
      folder.find_first_of(std::string_view("\n\0", 2)) != std::string::npos) {
    return;
  }
  std::vector<std::string> folders = PendingInstalls();
  if (std::find(folders.begin(), folders.end(), folder) != folders.end()) return;
  folders.push_back(folder);
  WritePendingInstalls(m_areaWithSeparator + kPendingInstallsName, folders);
}

void CFetraTempArea::ForgetPendingInstall(const std::string& folder) {
  std::vector<std::string> folders = PendingInstalls();
  const auto kept = std::remove(folders.begin(), folders.end(), folder);
  if (kept == folders.end()) return;
  folders.erase(kept, folders.end());
  WritePendingInstalls(m_areaWithSeparator + kPendingInstallsName, folders);
}

bool CFetraTempArea::RestoreStartupDirectory() const { return SetCurrentFolder(m_startupFolder); }
