// AOstryHaldorCatalogFileDialog.cpp - the file dialog page of a session: what it offers, what it
// refuses, and the second run of the event that asked for a file.
//
// The dialog keeps to one folder, the program folder's "projects": the page lists its files of
// the dialog's ending, and a typed name is a name in that folder only (no separator, no "..", no
// control character), so that nothing the page posts reaches another folder. A save dialog asks
// before it replaces a file (the desktop's "prompt on overwrite"); an open dialog takes only a
// file that is there.
#include "shell/app/AOstryHaldorCatalog.h"

#include <cstdlib>

#include "catalogue/store/CQNSStore.h"
#include "foundation/files/FileUtil.h"
#include "foundation/log/QNLogTrace.h"
#include "foundation/text/SmallUtilities.h"
#include "mechanics/framework/PageUtilities.h"
#include "platform/files/FileSystem.h"
#include "shell/app/FileDialogPage.h"
#include "shell/internal/SessionPage.h"

namespace {

// The desktop's dialog flags the page follows.
constexpr unsigned kDialogOverwritePrompt = 0x2;
constexpr unsigned kDialogFileMustExist = 0x1000;

CLunexString FileDialogKey(const char* key) { return CLunexString(kFileDialogVariables) + "." + key; }

void SetDialogText(const CLunexString& session, const char* key, const CLunexString& text) {
  SetSessionText(session, FileDialogKey(key).c_str(), text);
}

CLunexString DialogText(const CLunexString& session, const char* key) {
  return SessionText(session, FileDialogKey(key).c_str());
}

// The filter's first description ("Projects (*.zav)|*.zav||" gives "Projects (*.zav)").
CLunexString FilterDescription(const std::string& filter) {
  return CLunexString(filter.substr(0, filter.find('|')));
}

const char* RefusalMessageKey(EDialogFileNameRefusal refusal) {
  switch (refusal) {
    case EDialogFileNameRefusal::Empty:
      return "MSG_FILE_NAME_EMPTY";
    case EDialogFileNameRefusal::TooLong:
      return "MSG_FILE_NAME_TOO_LONG";
    default:
      return "MSG_FILE_NAME_REFUSED";
  }
}

}  // namespace

void AOstryHaldorCatalog::OfferFileDialogPage(const CLunexString& session, const CLunexString& event,
                                              const CLunexString& dialog) {
  SFileDialogRequest request;
  if (!TakeFileDialogRequest(request)) return;
  SessionFileDialog& shown = m_fileDialogs[session];
  shown = SessionFileDialog{};
  shown.request = request;
  shown.originDialog = dialog;
  shown.originEvent = event;
  shown.folder = ProjectFolderPath();
  shown.files = ListDialogFolder(shown.folder, request.defaultExtension);
  CLunexString items;
  for (size_t index = 0; index < shown.files.size(); ++index) {
    if (!items.IsEmpty()) items += "|";
    items += std::to_string(index) + "=" + shown.files[index];
  }
  SetSessionText(session, kFileDialogStateKey, "OPEN");
  SetDialogText(session, "TITLE",
                request.title.empty()
                    ? GetAppText(request.open ? "IDC_OEFFNEN_BUTTON" : "IDC_SPEICHERN_BUTTON")
                    : CLunexString(request.title));
  SetDialogText(session, "OK_TEXT", GetAppText(request.open ? "IDC_OEFFNEN_BUTTON" : "IDC_SPEICHERN_BUTTON"));
  SetDialogText(session, "FILE_NAME", FileNameOfPath(request.fileName));
  SetDialogText(session, "CHOSEN_FILE", "");
  SetDialogText(session, "FILE_ITEMS", items);
  SetDialogText(session, "FILES_TEXT",
                shown.files.empty() ? GetAppText("TEXT_NO_FILES_IN_FOLDER") : CLunexString());
  SetDialogText(session, "FOLDER", GetAppText("TEXT_FILE_FOLDER") + " " + shown.folder);
  SetDialogText(session, "FILE_KIND", GetAppText("TEXT_FILE_KIND") + " " + FilterDescription(request.filter));
  SetDialogText(session, "MESSAGE", "");
  SetDialogText(session, "QUESTION", "");
  SetDialogText(session, "RETURN_DLG", dialog);
  SetDialogText(session, "RETURN_EVENT", event);
}

CLunexString AOstryHaldorCatalog::ChosenDialogPath(const CLunexString& session,
                                                   const SessionFileDialog& dialog) {
  std::string name = DialogText(session, "FILE_NAME");
  const size_t first = name.find_first_not_of(' ');
  name =
      first == std::string::npos ? std::string() : name.substr(first, name.find_last_not_of(' ') - first + 1);
  if (name.empty()) {
    // Without a typed name the file chosen from the list counts (a page without its script).
    const CLunexString chosen = DialogText(session, "CHOSEN_FILE");
    char* end = nullptr;
    const long index = std::strtol(chosen.c_str(), &end, 10);
    if (!chosen.IsEmpty() && *end == '\0' && index >= 0 && static_cast<size_t>(index) < dialog.files.size())
      name = dialog.files[static_cast<size_t>(index)];
  }
  const EDialogFileNameRefusal refusal = CheckDialogFileName(name);
  if (refusal != EDialogFileNameRefusal::None) {
    QNLogTrace::GetInstance().GetStream()
        << "[FILE DIALOG: '" << name << "' is no file name of the folder]\n";
    SetDialogText(session, "MESSAGE", GetAppText(RefusalMessageKey(refusal)));
    return {};
  }
  const std::string& extension = dialog.request.defaultExtension;
  CLunexString path = dialog.folder + "/" + CLunexString(name);
  if (!dialog.request.open || !PathHasMode(path, kPathModeRegular))
    path = dialog.folder + "/" + CLunexString(WithDialogExtension(name, extension));
  if (dialog.request.open && (dialog.request.flags & kDialogFileMustExist) != 0 &&
      !PathHasMode(path, kPathModeRegular)) {
    CLunexString message = GetAppText("MSG_FILE_NOT_FOUND");
    message.Replace("%s", FileNameOfPath(path).c_str());
    SetDialogText(session, "MESSAGE", message);
    return {};
  }
  // A file of another kind would be dropped by the open with a message box, which the browser
  // does not show: the page says so itself.
  if (dialog.request.open && WithDialogExtension(std::string(path), extension) != std::string(path)) {
    CLunexString message = GetAppText("MSG_FILE_OTHER_TYPE");
    message.Replace("%s", FilterDescription(dialog.request.filter).c_str());
    SetDialogText(session, "MESSAGE", message);
    return {};
  }
  return path;
}

bool AOstryHaldorCatalog::OnFileDialogPageEvent(const CLunexString& session, const CLunexString& event) {
  const auto found = m_fileDialogs.find(session);
  if (found == m_fileDialogs.end()) {
    // A page of a dialog that is gone (a program restart): it returns to where it came from.
    if (event != "INIT") SetSessionText(session, kFileDialogStateKey, "CLOSED");
    return true;
  }
  SessionFileDialog& dialog = found->second;
  if (event == "IDC_FILEDLG_CANCEL") return AnswerFileDialog(session, kFileDialogCancel, "");
  if (event == "IDC_FILEDLG_NO") {
    dialog.replacePath.clear();
    SetDialogText(session, "QUESTION", "");
    SetSessionText(session, kFileDialogStateKey, "OPEN");
    return true;
  }
  if (event == "IDC_FILEDLG_YES") {
    if (dialog.replacePath.IsEmpty()) {
      SetSessionText(session, kFileDialogStateKey, "OPEN");
      return true;
    }
    const CLunexString path = dialog.replacePath;
    return AnswerFileDialog(session, kFileDialogOk, path);
  }
  if (event != "IDC_FILEDLG_OK") return true;
  SetDialogText(session, "MESSAGE", "");
  const CLunexString path = ChosenDialogPath(session, dialog);
  if (path.IsEmpty()) return true;
  if (!dialog.request.open && (dialog.request.flags & kDialogOverwritePrompt) != 0 &&
      PathEntryExists(path.c_str())) {
    dialog.replacePath = path;
    CLunexString question = GetAppText("MSG_FILE_REPLACE");
    question.Replace("%s", FileNameOfPath(path).c_str());
    SetDialogText(session, "QUESTION", question);
    SetSessionText(session, kFileDialogStateKey, "ASK");
    return true;
  }
  return AnswerFileDialog(session, kFileDialogOk, path);
}

bool AOstryHaldorCatalog::AnswerFileDialog(const CLunexString& session, int code, const CLunexString& path) {
  const SessionFileDialog dialog = m_fileDialogs[session];
  m_fileDialogs.erase(session);
  SetSessionText(session, kFileDialogStateKey, "CLOSED");
  ArmFileDialogAnswer(code, path);
  const bool result = DispatchPageEvent(session, dialog.originEvent, dialog.originDialog);
  // An event that asks for a second file shows the dialog again; an answer it did not ask for
  // goes with it.
  OfferFileDialogPage(session, dialog.originEvent, dialog.originDialog);
  ResetFileDialogPage();
  m_dialogReturnMessages[session] = SessionText(session, "DLGDATA.DLGVARS.ERROR_MESSAGE");
  return result;
}
