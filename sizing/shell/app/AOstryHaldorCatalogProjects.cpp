// AOstryHaldorCatalogProjects.cpp - new, open, save and export of a session's project.
//
// The project is the sub-tree PROJECT below the session; its file is that sub-tree as store XML
// (read back and compared when written). A save that did not write changes nothing the user
// relies on: the project stays modified, keeps the file it had and says so on the page. The
// XML export is ISO-8859-1, as its declaration says: characters beyond it become character
// references.
#include "shell/app/AOstryHaldorCatalog.h"

#include <ostream>
#include <sstream>

#include "catalogue/objects/CVariant.h"
#include "catalogue/store/CQNSStore.h"
#include "catalogue/store/CQNSirrXMLManager.h"
#include "foundation/app/CRuntimeContext.h"
#include "foundation/data/CDBServer.h"
#include "foundation/files/FileUtil.h"
#include "foundation/log/QNLogTrace.h"
#include "foundation/text/SmallUtilities.h"
#include "host/catalog/CQNDownloadOffers.h"
#include "mechanics/axis/CAxisDesignController.h"
#include "mechanics/framework/PageUtilities.h"
#include "platform/files/FileSystem.h"
#include "platform/text/Unicode.h"
#include "shell/app/AOstryHaldorDriveHandler.h"
#include "shell/data/ProgramConfiguration.h"
#include "shell/internal/SessionPage.h"

namespace {

// Open: file and path must exist, hide read-only, prompt on overwrite; save: without the first.
constexpr unsigned kProjectOpenFlags = 0x1806;
constexpr unsigned kProjectSaveFlags = 0x806;

CLunexString ProjectKey(const CLunexString& session, const char* key) { return JoinStoreKey(session, key); }

// The target node becomes a copy of the source node (absent source: the target goes).
void ReplaceProjectNode(const CLunexString& session, const char* source, const char* target) {
  CQNSStore::RemoveIfPresent(ProjectKey(session, target));
  // An absent source leaves the target absent, as documented above.
  (void)CQNSStore::Copy(ProjectKey(session, source), ProjectKey(session, target));
}

// UTF-8 as ISO-8859-1: code points up to U+00FF as their byte, others as "&#n;".
std::string ProjectXmlLatin1(std::string_view text) {
  std::string out;
  out.reserve(text.size());
  size_t position = 0;
  while (position < text.size()) {
    const char32_t code = DecodeUtf8CodePointOrReplacement(text, position);
    if (code <= 0xFF) {
      out += static_cast<char>(code);
    } else {
      out += "&#" + std::to_string(static_cast<uint32_t>(code)) + ";";
    }
  }
  return out;
}

// The project list's keys of the downloads it links to.
constexpr char kExportFileKey[] = "DLGDATA.DLGVARS.IDD_PROJECTLIST.EXPORT_FILE";
constexpr char kExportNameKey[] = "DLGDATA.DLGVARS.IDD_PROJECTLIST.EXPORT_NAME";
constexpr char kExportUrlKey[] = "DLGDATA.DLGVARS.IDD_PROJECTLIST.EXPORT_DOWNLOAD";
constexpr char kProjectFileNameKey[] = "DLGDATA.DLGVARS.IDD_PROJECTLIST.PROJECT_FILE_NAME";
constexpr char kProjectUrlKey[] = "DLGDATA.DLGVARS.IDD_PROJECTLIST.PROJECT_DOWNLOAD";
// The node an open reads its file into (as <node>.PROJECT) before the project gives way.
constexpr char kOpeningProjectKey[] = "TEMP.OPENING";

// Offers the file to the session's browser under the slot; the link's address, "" when it could
// not be offered (logged there).
CLunexString OfferSessionDownload(const CLunexString& session, const char* slot, const CLunexString& file) {
  const CLunexString token = CQNDownloadOffers::Offer(session, slot, file, FileNameOfPath(file));
  return token.IsEmpty() ? CLunexString() : MakeDownloadUrl(SessionText(session, "sessionid"), token);
}

[[nodiscard]] bool RunProjectStatement(const char* id, const CLunexString& session) {
  CDBServer* server = GetApplicationDBServer();
  return server != nullptr && server->ExecuteStatement(id, session, CStatementVariableMap());
}

// The project list's pending delete question: what it would delete ("PROJECT": the saved entry's
// file; "AXIS": the axis's index) and how the page names it; the page's title and line of the
// question, and the note of what an answer did.
constexpr char kDeleteKindKey[] = "TEMP.DELETE_KIND";
constexpr char kDeleteCandidateKey[] = "TEMP.DELETE_CANDIDATE";
constexpr char kDeleteCandidateTextKey[] = "TEMP.DELETE_CANDIDATE_TEXT";
constexpr char kDeleteTitleKey[] = "TEMP.DELETE_TITLE";
constexpr char kDeleteQuestionKey[] = "TEMP.DELETE_QUESTION";
constexpr char kDeleteNoteKey[] = "TEMP.DELETE_NOTE";

void AskDeleteQuestion(const CLunexString& session, const char* kind, const CLunexString& candidate,
                       const CLunexString& text, const char* titleKey, const char* questionKey) {
  SetSessionText(session, kDeleteKindKey, kind);
  SetSessionText(session, kDeleteCandidateKey, candidate);
  SetSessionText(session, kDeleteCandidateTextKey, text);
  SetSessionText(session, kDeleteTitleKey, SessionText(session, titleKey));
  SetSessionText(session, kDeleteQuestionKey, GetAppText(questionKey) + " " + text);
}

// How the project list names an axis: its position and its name ("2 Hub Z").
CLunexString AxisEntryText(size_t index, const CLunexString& name) {
  CLunexString text;
  text.Format("%zu %s", index + 1, name.c_str());
  return text;
}

}  // namespace

void AOstryHaldorCatalog::OnDeleteQuestionEvent(const CLunexString& session, const CLunexString& event,
                                                bool& handled) {
  const CLunexString kind = SessionText(session, kDeleteKindKey);
  const CLunexString candidate = SessionText(session, kDeleteCandidateKey);
  const CLunexString text = SessionText(session, kDeleteCandidateTextKey);
  for (const char* key : {kDeleteKindKey, kDeleteCandidateKey, kDeleteCandidateTextKey, kDeleteTitleKey,
                          kDeleteQuestionKey, kDeleteNoteKey})
    SetSessionText(session, key, "");
  const auto note = [&session](const char* key, const CLunexString& what = CLunexString()) {
    SetSessionText(session, kDeleteNoteKey, what.IsEmpty() ? GetAppText(key) : GetAppText(key) + " " + what);
  };
  AOstryHaldorDriveHandler* handler = GetCurrentDriveHandler(session, false);
  if (event == "IDC_PROJEKT_LOESCHEN_BUTTON") {
    // The entry comes from the list the page offered (its file name is bound by the statement).
    const CLunexString chosen = SessionText(session, "PROJECT.SETTINGS.SEL_PROJEKT");
    const CLunexString entry = "TEMP.PROJEKTLISTE[" + chosen + "].";
    if (!chosen.IsEmpty() && CQNSStore::Exists(ProjectKey(session, (entry + "DATEINAME").c_str()))) {
      AskDeleteQuestion(session, "PROJECT", SessionText(session, (entry + "DATEINAME").c_str()),
                        SessionText(session, (entry + "NAME").c_str()) + " (" +
                            SessionText(session, (entry + "SAVEDATE").c_str()) + ")",
                        "DLGDATA.DLGVARS.DELETE_PROJECT_MESSAGE", "TEXT_DELETE_FROM_LIST_QUESTION");
    } else {
      note("TEXT_CHOOSE_SAVED_PROJECT");
    }
  } else if (event == "IDC_LOESCHEN_BUTTON") {
    // The axis is not deleted yet: the drive handler must not see the event.
    handled = true;
    const int index = handler != nullptr ? handler->GetSelectedIndex(session) : -1;
    const CAxisDesignController* axis = index >= 0 ? handler->GetAxis(static_cast<size_t>(index)) : nullptr;
    if (axis == nullptr) {
      SetSubmitEventDoNothing(session);
      SetSessionError(session, "MSG_SELECT_AXIS");
      return;
    }
    CLunexString position;
    position.Format("%d", index);
    AskDeleteQuestion(session, "AXIS", position,
                      AxisEntryText(static_cast<size_t>(index), axis->GetAxisName()),
                      "DLGDATA.DLGVARS.DELETE_AXIS_MESSAGE", "TEXT_DELETE_AXIS_QUESTION");
  } else if (event == "IDC_LOESCHEN_JA_BUTTON" && kind == "PROJECT") {
    SetSessionText(session, "TEMP.SAVE_FILENAME", candidate);
    if (RunProjectStatement("DELETE_PROJEKT", session)) {
      SetSessionText(session, "PROJECT.SETTINGS.SEL_PROJEKT", "");
      note("TEXT_DELETED_FROM_LIST", text);
    } else {
      QNLogTrace::GetInstance().GetStream()
          << "[PROJECTS: the project list of the database still names '" << candidate << "']\n";
      note("TEXT_NOTHING_DELETED");
    }
  } else if (event == "IDC_LOESCHEN_JA_BUTTON" && kind == "AXIS") {
    // The axis the question named, at its position and with its name; a list that changed
    // since (another window of the session) has no such axis, and nothing is deleted.
    const int index = CVariant(candidate).ToInt();
    const CAxisDesignController* axis =
        handler != nullptr && index >= 0 ? handler->GetAxis(static_cast<size_t>(index)) : nullptr;
    if (axis != nullptr && AxisEntryText(static_cast<size_t>(index), axis->GetAxisName()) == text &&
        handler->DeleteAskedAxis(session, index, axis->GetAxisName())) {
      note("TEXT_AXIS_DELETED", text);
    } else {
      note("TEXT_NO_AXIS_DELETED");
    }
  } else if (event == "IDC_LOESCHEN_NEIN_BUTTON" && !kind.IsEmpty()) {
    note(kind == "AXIS" ? "TEXT_NO_AXIS_DELETED" : "TEXT_NOTHING_DELETED");
  }
}

CLunexString AOstryHaldorCatalog::ProjectNameFromPath(const CLunexString& path) {
  const size_t dot = path.rfind('.');
  const size_t separator = path.find_last_of("\\/");
  if (dot != CLunexString::npos && (separator == CLunexString::npos || dot > separator)) {
    const size_t start = separator == CLunexString::npos ? 0 : separator + 1;
    return path.substr(start, dot - start);
  }
  if (dot == CLunexString::npos && separator != CLunexString::npos) return path.substr(separator + 1);
  return path.IsEmpty() ? GetAppText("unnamed") : path;
}

bool AOstryHaldorCatalog::NewProject(const CLunexString& session) {
  CQNSStore::RemoveIfPresent(ProjectKey(session, "PROJECT.DRIVES"));
  CQNSStore::RemoveIfPresent(ProjectKey(session, "DLGDATA.DLGVARS.IDD_PROJECTLIST.DRIVES"));
  SetSessionText(session, "DRIVE_SELECTED", "-1");
  SetSessionText(session, "DLGDATA.DLGVARS.IDD_PROJECTLIST.DRIVE_SELECTED", "-1");
  SetSessionText(session, "PROJECT.NAME", GetAppText("unnamed"));
  SessionProject& project = ProjectOf(session);
  project.hasFile = false;
  SetProjectModified(session, false);
  // Only the renewal is wanted; a refused handler is logged there and looked up again by each use.
  (void)GetCurrentDriveHandler(session, true);
  project.projectPath.clear();
  ClearExportDownload(session);
  SetCurrentStage(session, "START");
  return true;
}

bool AOstryHaldorCatalog::OpenProject(const CLunexString& session) {
  const CLunexString ending = SessionProjectFileEnding(session);
  CLunexString file;
  CLunexString readable;
  if (IsInternetServerInCDMode()) {
    file = ChooseFileInDialog(true, FileFilter("ProjectFilterString", ending), ending, "",
                              GetAppText("IDC_OEFFNEN_BUTTON"), kProjectOpenFlags);
    if (!IsChosenFileWithEnding(file, ending, "InsertProjectFile")) return true;
    readable = file;
  } else {
    const CLunexString index = SessionText(session, "PROJECT.SETTINGS.SEL_PROJEKT");
    if (index.IsEmpty()) return true;
    file = GetStoreText(ProjectKey(session, ("TEMP.PROJEKTLISTE[" + index + "].DATEINAME").c_str()));
    // A page can steer the entry: only a file inside "projects" is read.
    readable = ResolveServerProjectFile(file);
    if (readable.IsEmpty()) return false;
  }
  // The file and its axes are read into a scratch node of the session first: only when both
  // succeed does the project give way, so a failed open leaves the open project, its axes and
  // its modified flag as they were.
  const CLunexString scratch = ProjectKey(session, kOpeningProjectKey);
  const CLunexString scratchProject = JoinStoreKey(scratch, "PROJECT");
  CQNSStore::RemoveIfPresent(scratch);
  AOstryHaldorDriveHandler* handler = GetCurrentDriveHandler(session, false);
  const bool loaded = (CQNSirrXMLManager::QNLoadStoreXML(readable, scratchProject, true) ||
                       CQNSirrXMLManager::QNLoadStoreZXML(readable, scratchProject)) &&
                      handler != nullptr && handler->LoadFromStore(scratch);
  if (!loaded) {
    CQNSStore::RemoveIfPresent(scratch);
    QNLogTrace::GetInstance().GetStream()
        << "[PROJECTS: the project '" << file << "' cannot be opened; the open project stays]\n";
    return false;
  }
  CQNSStore::RemoveIfPresent(ProjectKey(session, "TEMP.SETTINGS"));
  // Without settings there is nothing to keep; the restore below then removes what the file brought.
  (void)CQNSStore::Copy(ProjectKey(session, "PROJECT.SETTINGS"), ProjectKey(session, "TEMP.SETTINGS"));
  const CLunexString project = ProjectKey(session, "PROJECT");
  CQNSStore::RemoveIfPresent(project);
  if (!CQNSStore::Move(scratchProject, project)) {
    QNLogTrace::GetInstance().GetStream()
        << "[PROJECTS: the store refuses the project read from '" << file << "' below " << session << "]\n";
  }
  CQNSStore::RemoveIfPresent(scratch);
  SessionProject& state = ProjectOf(session);
  state.projectPath = file;
  state.hasFile = true;
  ++state.openCount;
  ClearExportDownload(session);
  ReplaceProjectNode(session, "PROJECT.USER_ADRESS", "USER.ADDRESS");
  ReplaceProjectNode(session, "PROJECT.SALES_ADRESS", "SALES.ADDRESS");
  SetSessionText(session, "DLGDATA.ADDITIONAL_INFORMATION",
                 CrLfToBreaks(SessionText(session, "PROJECT.ADDITIONAL_INFORMATION")));
  // The handler holds the file's axes already: its load was the condition of the open.
  SetCurrentStage(session, "SELECTION_PROJECT_LIST");
  ReplaceProjectNode(session, "TEMP.SETTINGS", "PROJECT.SETTINGS");
  CQNSStore::RemoveIfPresent(ProjectKey(session, "TEMP.SETTINGS"));
  SetSessionText(session, "DLGDATA.DLGVARS.IDD_PROJECTLIST.DRIVE_SELECTED", "0");
  SetProjectModified(session, false);
  return true;
}

CLunexString AOstryHaldorCatalog::ChooseSaveFile(const CLunexString& session, bool askAlways,
                                                 const char* titleKey, bool& failed) {
  failed = false;
  const CLunexString ending = SessionProjectFileEnding(session);
  const CLunexString& current = ProjectOf(session).projectPath;
  if (IsInternetServerInCDMode()) {
    if (!askAlways && !current.IsEmpty()) return current;
    CLunexString name;
    if (CQNSStore::GetString(ProjectKey(session, "PROJECT.NAME"), name)) name += "." + ending;
    return ChooseFileInDialog(false, FileFilter("ProjectFilterString", ending), ending, name,
                              GetAppText(titleKey), kProjectSaveFlags);
  }
  CLunexString file = current;
  if (askAlways || file.IsEmpty()) {
    CLunexString absolute;
    file = CreateServerProjectFile(ending, absolute);
    if (file.IsEmpty()) {
      failed = true;
      return {};
    }
  }
  SetSessionText(session, "TEMP.SAVE_FILENAME", file);
  SetSessionText(session, "PROJECT.SETTINGS.SAVEDATE",
                 FormatSaveDate(SessionText(session, "QNCURRENTLANGUAGE")));
  return file;
}

void AOstryHaldorCatalog::OnSaveFailure(const CLunexString& session, const CLunexString& file,
                                        const char* reason) {
  QNLogTrace::GetInstance().GetStream()
      << "[PROJECTS: the project was not saved to '" << file << "': " << reason << "]\n";
  SetSessionError(session, "ERROR_SAVE_FILE");
}

void AOstryHaldorCatalog::DropUnwrittenServerFile(const CLunexString& session, const CLunexString& file) {
  if (IsInternetServerInCDMode() || file == ProjectOf(session).projectPath) return;
  RemoveUnwrittenServerFile(ResolveServerProjectFile(file));
}

bool AOstryHaldorCatalog::WriteProjectFile(const CLunexString& session, const CLunexString& file) {
  const bool server = !IsInternetServerInCDMode();
  const CLunexString target = server ? ResolveServerProjectFile(file) : file;
  if (target.IsEmpty()) {
    OnSaveFailure(session, file, "the file is not inside projects");
    return false;
  }
  if (!CQNSirrXMLManager::QNSaveStoreXML(ProjectKey(session, "PROJECT"), target, false)) {
    OnSaveFailure(session, file, "the file cannot be written or does not read back");
    return false;
  }
  SessionProject& state = ProjectOf(session);
  state.projectPath = file;
  state.hasFile = true;
  // The project list of the catalogue database names only projects that were written. The file
  // is saved either way; a list that cannot name it is logged.
  if (server) {
    const bool removed = RunProjectStatement("DELETE_PROJEKT", session);
    if (!RunProjectStatement("INSERT_PROJEKT", session) || !removed) {
      QNLogTrace::GetInstance().GetStream()
          << "[PROJECTS: the project list of the database may not name '" << file << "']\n";
    }
  }
  if (IsSalesVersion()) {
    ReplaceProjectNode(session, "USER.ADDRESS", "PROJECT.SETTINGS.SALES");
  } else {
    ReplaceProjectNode(session, "USER.ADDRESS", "PROJECT.SETTINGS.CLIENT");
    ReplaceProjectNode(session, "SALES.ADDRESS", "PROJECT.SETTINGS.SALES");
  }
  return true;
}

bool AOstryHaldorCatalog::SaveProject(const CLunexString& session, bool saveAs) {
  bool failed = false;
  const CLunexString file =
      ChooseSaveFile(session, saveAs, saveAs ? "IDC_SPEICHERN_UNTER_BUTTON" : "IDC_SPEICHERN_BUTTON", failed);
  if (failed) {
    OnSaveFailure(session, "projects", "no new file can be created");
    return false;
  }
  if (file.IsEmpty()) return true;
  SetSessionText(session, "PROJECT.NAME", ProjectNameFromPath(file));
  SetSessionText(session, "PROJECT.VERSION", GetProgramConfiguration().programVersion);
  ReplaceProjectNode(session, "PROJECT.SETTINGS.SECURITY_CHECKS", "TMP.SECURITY_CHECKS");
  AOstryHaldorDriveHandler* handler = GetCurrentDriveHandler(session, false);
  // A file without an axis the store refused would replace the previous one: it is not written.
  const bool drivesStored = handler == nullptr || handler->SaveDrivesToProject(session);
  ReplaceProjectNode(session, "USER.ADDRESS", "PROJECT.USER_ADRESS");
  ReplaceProjectNode(session, "SALES.ADDRESS", "PROJECT.SALES_ADRESS");
  ReplaceProjectNode(session, "DLGDATA.ADDITIONAL_INFORMATION", "PROJECT.ADDITIONAL_INFORMATION");
  if (!drivesStored) OnSaveFailure(session, file, "an axis cannot be stored in the project");
  const bool written = drivesStored && WriteProjectFile(session, file);
  ReplaceProjectNode(session, "TMP.SECURITY_CHECKS", "PROJECT.SETTINGS.SECURITY_CHECKS");
  CQNSStore::RemoveIfPresent(ProjectKey(session, "TMP.SECURITY_CHECKS"));
  if (!written) {
    DropUnwrittenServerFile(session, file);
    return false;
  }
  SetProjectModified(session, false);
  UpdateProjectNameText(session);
  return true;
}

bool AOstryHaldorCatalog::SaveUnfinishedProject(const CLunexString& session) {
  bool failed = false;
  const CLunexString file =
      ChooseSaveFile(session, IsInternetServerInCDMode(), "IDC_SPEICHERN_BUTTON", failed);
  if (failed) {
    OnSaveFailure(session, "projects", "no new file can be created");
    return false;
  }
  if (file.IsEmpty()) return true;
  SetSessionText(session, "PROJECT.NAME", ProjectNameFromPath(file));
  bool drivesStored = true;
  if (AOstryHaldorDriveHandler* handler = GetCurrentDriveHandler(session, false)) {
    CQNSStore::RemoveIfPresent(ProjectKey(session, "PROJECT.DRIVES"));
    drivesStored = handler->SaveToStore(session, true);
  }
  ReplaceProjectNode(session, "USER.ADDRESS", "PROJECT.USER_ADRESS");
  ReplaceProjectNode(session, "SALES.ADDRESS", "PROJECT.SALES_ADRESS");
  if (!drivesStored) {
    OnSaveFailure(session, file, "an axis cannot be stored in the project");
    DropUnwrittenServerFile(session, file);
    return false;
  }
  if (!WriteProjectFile(session, file)) {
    DropUnwrittenServerFile(session, file);
    return false;
  }
  SetProjectModified(session, false);
  return true;
}

bool AOstryHaldorCatalog::WriteProjectXml(std::ostream& stream, const CLunexString& session) {
  stream << "<?xml version=\"1.0\" encoding=\"ISO-8859-1\"?>\n<MekastoProject>\n";
  stream << "\t<Version>" << GetProgramConfiguration().programVersion << "</Version>\n";
  stream << "\t<CreationDate>" << FormatLocalTime("%Y-%m-%d") << "</CreationDate>\n";
  stream << "\t<CreationTime>" << FormatLocalTime("%H:%M:%S") << "</CreationTime>\n";
  stream << "\t<Name>" << CQNSirrXMLManager::EscapeStoreText(SessionText(session, "PROJECT.NAME"))
         << "</Name>\n";
  AOstryHaldorDriveHandler* handler = GetCurrentDriveHandler(session, false);
  const bool axesWritten = handler != nullptr && handler->WriteAxesXml(stream, "\t");
  stream << "</MekastoProject>\n";
  return axesWritten;
}

bool AOstryHaldorCatalog::ExportProjectXml(const CLunexString& session) {
  AOstryHaldorDriveHandler* handler = GetCurrentDriveHandler(session, false);
  if (handler == nullptr || handler->GetAxisCount() == 0) {
    SetSessionError(session, "MSG_NO_AXISSES");
    return true;
  }
  // The document comes first: an export without an axis's description makes no file.
  std::ostringstream document;
  if (!WriteProjectXml(document, session)) {
    QNLogTrace::GetInstance().GetStream()
        << "[PROJECTS: the project was not exported: an axis cannot be described]\n";
    SetSessionError(session, "ERROR_SAVE_FILE");
    return false;
  }
  CLunexString file;
  if (IsInternetServerInCDMode()) {
    CLunexString name;
    if (CQNSStore::GetString(ProjectKey(session, "PROJECT.NAME"), name)) name += ".xml";
    file = ChooseFileInDialog(false, GetAppText("XMLProjectFilterString"), ".xml", name,
                              GetAppText("IDC_EXPORT_SOS_BUTTON"), kProjectSaveFlags);
    if (file.IsEmpty()) return true;
  } else {
    CLunexString absolute;
    const CLunexString name = CreateServerProjectFile("xml", absolute);
    if (name.IsEmpty()) {
      OnSaveFailure(session, "projects", "no new export file can be created");
      return false;
    }
    SetSessionText(session, "TEMP.SAVE_FILENAME", name);
    SetSessionText(session, "PROJECT.SETTINGS.SAVEDATE",
                   FormatSaveDate(SessionText(session, "QNCURRENTLANGUAGE")));
    file = absolute;
  }
  CFileReplaceFailure failure;
  if (!ReplaceFileContents(file.c_str(), ProjectXmlLatin1(document.str()), failure)) {
    const std::string reason =
        "the export file cannot be created: " + DescribeFileReplaceFailure(file, failure);
    OnSaveFailure(session, file, reason.c_str());
    if (!IsInternetServerInCDMode()) RemoveUnwrittenServerFile(file);
    return false;
  }
  OfferExportDownload(session, file);
  return true;
}

void AOstryHaldorCatalog::OfferExportDownload(const CLunexString& session, const CLunexString& file) {
  const CLunexString absolute = MakeAbsolutePath(file.c_str());
  SetSessionText(session, kExportFileKey, absolute);
  SetSessionText(session, kExportNameKey, FileNameOfPath(absolute));
  SetSessionText(session, kExportUrlKey, OfferSessionDownload(session, "export", absolute));
}

void AOstryHaldorCatalog::ClearExportDownload(const CLunexString& session) {
  CQNDownloadOffers::Withdraw(session, "export");
  for (const char* key : {kExportFileKey, kExportNameKey, kExportUrlKey}) SetSessionText(session, key, "");
}

void AOstryHaldorCatalog::UpdateProjectDownload(const CLunexString& session) {
  const SessionProject& project = ProjectOf(session);
  CLunexString file;
  if (project.hasFile && !project.projectPath.IsEmpty()) {
    file = IsInternetServerInCDMode() ? MakeAbsolutePath(project.projectPath.c_str())
                                      : ResolveServerProjectFile(project.projectPath);
  }
  const bool present = !file.IsEmpty() && PathHasMode(file, kPathModeRegular);
  const CLunexString url = present ? OfferSessionDownload(session, "project", file) : CLunexString();
  if (url.IsEmpty()) CQNDownloadOffers::Withdraw(session, "project");
  SetSessionText(session, kProjectFileNameKey, url.IsEmpty() ? CLunexString() : FileNameOfPath(file));
  SetSessionText(session, kProjectUrlKey, url);
}
