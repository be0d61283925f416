// SessionPage.cpp - keys, messages and server-mode files of a named session.
#include "shell/internal/SessionPage.h"

#include <cstdlib>
#include <ctime>

#include "foundation/app/CRuntimeContext.h"
#include "foundation/log/QNLogTrace.h"
#include "mechanics/framework/PageUtilities.h"
#include "platform/files/FileSystem.h"
#include "platform/process/Process.h"

namespace {

constexpr const char* kServerFolder = "projects";
// How often a server-mode name is drawn again when the file exists: ten thousand names per
// second are possible, so a handful of draws finds a free one unless the folder is unusable.
constexpr int kServerNameDraws = 64;

CLunexString SessionSettingText(const CLunexString& session, const char* key, const char* fallback) {
  CLunexString text = SessionText(session, key);
  if (text.IsEmpty()) text = GetStoreText(key);
  return text.IsEmpty() ? CLunexString(fallback) : text;
}

CLunexString ProgramFolderPath(const CLunexString& relative) {
  return CRuntimeContext::Instance().GetDirectory(true) + relative;
}

void LogServerFileRefusal(const CLunexString& name, const char* reason) {
  QNLogTrace::GetInstance().GetStream() << "[PROJECTS: refused file '" << name << "': " << reason << "]\n";
}

}  // namespace

CLunexString SessionText(const CLunexString& session, const char* key) {
  return GetStoreText(JoinStoreKey(session, key));
}

void SetSessionText(const CLunexString& session, const char* key, const CLunexString& text) {
  SetStoreText(JoinStoreKey(session, key), text);
}

void SetSessionError(const CLunexString& session, const char* key) {
  SetErrorMessage(session, GetAppText(key));
}

void ClearSessionError(const CLunexString& session) { SetErrorMessage(session, ""); }

CLunexString SessionProjectFileEnding(const CLunexString& session) {
  return SessionSettingText(session, "CATALOG.PROJECT_FILE_ENDING", "zav");
}

CLunexString SessionAxisFileEnding(const CLunexString& session) {
  return SessionSettingText(session, "CATALOG.AXIS_FILE_ENDING", "mka");
}

CLunexString ResolveServerProjectFile(const CLunexString& relativeName) {
  std::string name = ToSystemPath(relativeName.c_str());
  const std::string prefix = std::string(kServerFolder) + "/";
  if (name.compare(0, prefix.size(), prefix) != 0) {
    LogServerFileRefusal(relativeName, "not below projects");
    return {};
  }
  const std::string file = name.substr(prefix.size());
  if (file.empty() || file.find('/') != std::string::npos || file == "." || file == "..") {
    LogServerFileRefusal(relativeName, "not a plain file name");
    return {};
  }
  std::string realFolder;
  std::string resolved;
  CPathStatus status;
  if (!ResolveRealPath(ProgramFolderPath(kServerFolder).c_str(), realFolder) ||
      !ResolveRealPathBelow(realFolder, file, resolved, status)) {
    LogServerFileRefusal(relativeName, "no such file");
    return {};
  }
  // A link may point anywhere: only what really lies in the folder is read.
  if (resolved.compare(0, realFolder.size() + 1, realFolder + "/") != 0 ||
      resolved.find('/', realFolder.size() + 1) != std::string::npos) {
    LogServerFileRefusal(relativeName, "outside projects");
    return {};
  }
  return CLunexString(resolved);
}

CLunexString ProjectFolderPath() {
  const CLunexString folder = ProgramFolderPath(kServerFolder);
  if (!PathEntryExists(folder.c_str()) && !CreateFolderAtPath(folder.c_str())) {
    QNLogTrace::GetInstance().GetStream() << "[PROJECTS: cannot make the folder " << folder << "]\n";
  }
  return folder;
}

CLunexString CreateServerProjectFile(const CLunexString& ending, CLunexString& absolutePath) {
  absolutePath.clear();
  for (int draw = 0; draw < kServerNameDraws; ++draw) {
    CLunexString name;
    name.Format("%s/project__%04d%04d.%s", kServerFolder, static_cast<int>(std::time(nullptr) % 10000),
                std::rand() % 10000, ending.c_str());
    const CLunexString path = ProgramFolderPath(name);
    if (CreateNewFile(path.c_str())) {
      absolutePath = path;
      return name;
    }
    // Only a name that is taken is worth another draw; a missing folder stays missing.
    if (!PathEntryExists(path.c_str())) break;
  }
  QNLogTrace::GetInstance().GetStream()
      << "[PROJECTS: cannot create a file in " << ProgramFolderPath(kServerFolder) << "]\n";
  return {};
}

void RemoveUnwrittenServerFile(const CLunexString& absolutePath) {
  CPathStatus status;
  if (absolutePath.IsEmpty() || !StatPath(absolutePath.c_str(), status) ||
      (status.mode & kPathModeRegular) == 0 || status.size != 0)
    return;
  if (RemoveFileAtPath(absolutePath.c_str()) != 0) {
    QNLogTrace::GetInstance().GetStream()
        << "[PROJECTS: the empty file " << absolutePath << " of a failed save cannot be removed]\n";
  }
}

CLunexString FormatLocalTime(const char* format) {
  const std::time_t now = std::time(nullptr);
  std::tm local{};
  // It fails only for a time beyond the year range; then the fields stay 0.
  (void)localtime_r(&now, &local);
  char text[128] = {};
  return CLunexString(text, std::strftime(text, sizeof text, format, &local));
}

CLunexString FormatSaveDate(const CLunexString& language) {
  CLunexString lower = language;
  lower.MakeLower();
  return FormatLocalTime(lower == "de" ? "%d.%m.%Y" : "%A, %B %d, %Y");
}

bool IsChosenFileWithEnding(const CLunexString& path, const CLunexString& ending, const char* messageKey) {
  if (path.size() <= ending.size()) return false;
  if (path.compare(path.size() - ending.size(), ending.size(), ending) == 0) return true;
  // An OK box: its answer means nothing.
  (void)ShowMessageBox(GetAppText(messageKey).c_str(), GetAppText("IDC_PROGRAM_LABEL").c_str(),
                       kMessageBoxOk);
  return false;
}

CLunexString CrLfToBreaks(const CLunexString& text) {
  CLunexString result(text);
  result.Replace("\r\n", "<br>");
  return result;
}

CLunexString FileFilter(const char* key, const CLunexString& ending) {
  CLunexString filter = GetAppText(key);
  size_t from = 0;
  for (int place = 0; place < 2; ++place) {
    const size_t at = filter.find("%s", from);
    if (at == CLunexString::npos) break;
    filter.replace(at, 2, ending);
    from = at + ending.size();
  }
  return filter;
}

CLunexString ChooseFileInDialog(bool open, const CLunexString& filter, const CLunexString& extension,
                                const CLunexString& fileName, const CLunexString& title, unsigned flags) {
  std::string folder;
  const bool keepFolder = GetCurrentFolder(folder);
  CLunexString path;
  // A cancelled or failed dialog leaves the path empty, which the callers take as cancel.
  (void)ShowFileDialog(filter, path, open, extension, fileName, title, flags);
  // A folder that went away meanwhile cannot be returned to; the dialog's folder then stays.
  if (keepFolder) (void)SetCurrentFolder(folder);
  return path;
}
