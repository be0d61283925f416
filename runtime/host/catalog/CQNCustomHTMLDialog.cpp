// CQNCustomHTMLDialog.cpp - events and rendering of the page of one catalogue request.
#include "host/catalog/CQNCustomHTMLDialog.h"

#include <filesystem>
#include <system_error>

#include "catalogue/store/CQNSStore.h"
#include "catalogue/store/QNStorageSubmit.h"
#include "configurator/gui/DialogEventContext.h"
#include "foundation/log/QNLogTrace.h"
#include "host/internal/CatalogSettings.h"
#include "host/services/IQNHostServices.h"
#include "platform/files/FileSystem.h"
#include "script/builtins/SessionBuiltins.h"
#include "script/engine/manager/QNBExecuter.h"
#include "script/engine/values/OBVal.h"

namespace {

// Compares whole segments, so "a/../b" is refused while "a..b" passes. A colon as the second
// character counts as a drive, so "C:page" is refused too.
bool PageIsAbsoluteOrClimbs(const CLunexString& name) {
  const std::string path = ToSystemPath(name);
  if (!path.empty() && (path.front() == '/' || (path.size() > 1 && path[1] == ':'))) return true;
  for (const std::filesystem::path& segment : std::filesystem::path(path)) {
    if (segment == "..") return true;
  }
  return false;
}

// Whether the path, its links resolved as far as it exists, lies inside the folder's real path.
bool PageLiesInside(const std::filesystem::path& path, const std::filesystem::path& folder) {
  std::error_code error;
  const std::filesystem::path realFolder = std::filesystem::weakly_canonical(folder, error);
  if (error) return false;
  const std::filesystem::path realPath = std::filesystem::weakly_canonical(path, error);
  if (error) return false;
  // The relative path begins with ".." once it has to leave the folder: from "/p",
  // "/p/cache/a.htm" gives "cache/a.htm" and passes, "/q/a.htm" gives "../q/a.htm" and fails. An
  // empty result means no relative path exists, which also counts as outside.
  const std::filesystem::path relative = realPath.lexically_relative(realFolder);
  return !relative.empty() && *relative.begin() != "..";
}

}  // namespace

CQNCustomHTMLDialog::CQNCustomHTMLDialog(IQNHostServices& app, std::map<CLunexString, CLunexString>& values,
                                         std::set<CLunexString>& requestNames, bool html)
    : m_app(app), m_values(values), m_requestNames(requestNames), m_html(html) {
  // Only fills the folder's cache: the folder is read once, before the first script runs.
  (void)GetServerScriptsFolder();
}

const CLunexString& CQNCustomHTMLDialog::GetServerScriptsFolder() {
  // Initialised once per process and shared by every dialog, so a later change of the setting has
  // no effect until the program starts again.
  static const CLunexString folder = [] {
    CLunexString path = CatalogText("CATALOG.SERVERSCRIPTS.PATH");
    if (path.empty()) return CLunexString(".\\scripts\\");
    while (!path.empty() && (path.back() == '\\' || path.back() == '/')) path.pop_back();
    return path + "\\";
  }();
  return folder;
}

CLunexString CQNCustomHTMLDialog::SessionKey(const char* key) const { return m_sessionPath + "." + key; }

CLunexString CQNCustomHTMLDialog::SessionText(const char* key) const { return CatalogText(SessionKey(key)); }

void CQNCustomHTMLDialog::SetSessionText(const char* key, const CLunexString& text) const {
  // A session path that leads nowhere keeps nothing; its reads then give empty texts.
  (void)CQNSStore::SetString(SessionKey(key), text);
}

void CQNCustomHTMLDialog::RunPageScript(const char* name, QNB::OBVal& result) {
  QNBExecuter* executer = m_app.GetScriptExecuter();
  // An undefined result is what Render takes as "no page", so without an executer its output stays
  // empty.
  if (executer == nullptr) return result.SetUndefined();
  executer->ExecScript(result, &m_values, m_sessionPath.c_str(), name, nullptr, false, &m_requestNames);
}

bool CQNCustomHTMLDialog::Run(const CLunexString& path, const CLunexString& stateText,
                              const CLunexString& sessionId, CLunexString& out) {
  // The path must be set before OnEvent, because every session key is built from it.
  m_sessionPath = path;
  m_stateText = stateText;
  m_sessionId = sessionId;
  CLunexString event = "INIT";
  // The first page is rendered whatever the start event's actions answer.
  (void)OnEvent(event);
  return Render(out);
}

bool CQNCustomHTMLDialog::RunEvent(const CLunexString& path, CLunexString& event, void* extra,
                                   const CLunexString& stateText, const CLunexString& sessionId,
                                   CLunexString& out) {
  m_sessionPath = path;
  m_stateText = stateText;
  m_sessionId = sessionId;
  // The hook answers true here; submitting the posted values always succeeds (refused names are logged).
  (void)PrepareEvent(extra);
  (void)SubmitValues(path);
  // Read before OnEvent, which may clear the values. A request without this value gives an empty
  // event, and the caller's text is replaced either way.
  event = m_values["QNSUBMITEVENT"];
  // Render always answers: a template it refuses or cannot build leaves out empty and is logged.
  if (OnEvent(event)) (void)Render(out);
  return true;
}

bool CQNCustomHTMLDialog::SubmitValues(const CLunexString& path) {
  const QNStorageSubmit submit(m_values, path);
  return true;
}

// The store carries the event both ways: EVENT and DOACTION are written first, the actions may
// change them, and both are read back afterwards. The caller's event is overwritten with what was
// left there, and the answer says whether to render.
bool CQNCustomHTMLDialog::OnEvent(CLunexString& event) {
  // A close event starts with "false", so no page follows it unless an action sets DOACTION to
  // "true".
  CLunexString doAction = event.CompareNoCase("WM_CLOSE") == 0 ? "false" : "true";
  SetSessionText("stateid", m_stateText);
  SetSessionText("sessionid", m_sessionId);
  SetSessionText("EVENT", event);
  SetSessionText("DOACTION", doAction);
  SetSessionText("AKTUELLE_MASKE", m_dialogName);
  SetSessionText("QNTEMPLATE", m_dialogName);
  // A session without a language takes the application's current one and keeps it; from then on
  // each of its events sets the application to the session's language.
  const CLunexString language = SessionText("QNCURRENTLANGUAGE");
  if (language.empty()) {
    SetSessionText("QNCURRENTLANGUAGE", m_app.GetLanguage());
  } else {
    m_app.SetLanguage(language);
  }
  // Absent: the submitted values go after the event.
  const int keep = CQNSStore::GetIntOr(SessionKey("QN_KEEP_DLGVARS"), 0);

  DialogEventContext eventContext(m_sessionPath, m_dialogName);
  QNB::RunDialogEventActions(m_sessionPath, m_values, &m_requestNames, GetServerScriptsFolder(), true);
  eventContext.Run(event);

  event = SessionText("EVENT");
  doAction = SessionText("DOACTION");
  if (keep == 0) {
    m_values.clear();
    m_requestNames.clear();
  }
  return doAction.CompareNoCase("true") == 0;
}

// The output is one of two things: the path of a ready page in "cache/", or the string the
// PANTRATRANSFORM script returns. It is cleared first, so a refused template leaves it empty
// although the answer is true.
bool CQNCustomHTMLDialog::Render(CLunexString& out) {
  out.clear();
  // OnEvent stored the dialog's own name here before the actions, so another name comes from
  // something that ran during the event.
  CLunexString pageTemplate = SessionText("QNTEMPLATE");
  const std::filesystem::path programFolder = ToSystemPath(m_app.GetDirectory(false));
  CLunexString templatesFolder = CatalogText("CATALOG.TEMPLATES.DIR");
  if (templatesFolder.empty()) templatesFolder = "catalog\\system\\TEMPLATES\\";
  // A bare name such as "start" is looked up in the templates folder; one with a separator, such
  // as "sub/start", is taken relative to the program folder.
  const bool inFolder =
      pageTemplate.find('\\') == std::string::npos && pageTemplate.find('/') == std::string::npos;

  // The template name is store data that a submitted page can set: it may only name a file of
  // the catalogue's own folders.
  const std::filesystem::path cachePage = programFolder / ToSystemPath("cache/" + pageTemplate + ".htm");
  // Both tests are needed: "../x" would give "cache/../x.htm", which still lies inside the program
  // folder, and only the first test refuses it. The second catches a link that leads out.
  if (PageIsAbsoluteOrClimbs(pageTemplate) || !PageLiesInside(cachePage, programFolder)) {
    QNLogTrace::GetInstance().GetStream()
        << "[CQNCustomHTMLDialog: template refused: '" << pageTemplate << "']\n";
    return true;
  }
  std::error_code error;
  // With the error code a failed look-up does not throw; it counts as no cached page and the
  // template is built instead.
  if (std::filesystem::is_regular_file(cachePage, error)) {
    out = m_app.GetDirectory(true) + "cache/" + pageTemplate + ".htm";
    SetSessionText("QNHTMLTEMPFILE", out);
    return true;
  }

  // The suffix is searched for anywhere in the name, so "start.html" stays as it is and "start"
  // becomes "start.xml".
  if (pageTemplate.find(".htm") == std::string::npos && pageTemplate.find(".xml") == std::string::npos) {
    pageTemplate += ".xml";
  }
  m_stateText = m_values["stateid"];
  m_sessionId = m_values["sessionid"];
  const CLunexString inputFile = inFolder ? templatesFolder + pageTemplate : pageTemplate;
  const std::filesystem::path inputPath = programFolder / ToSystemPath(inputFile);
  // Tested again because this path differs from the cached page's. Either folder will do, since
  // the templates folder may be configured as an absolute path outside the program folder.
  if (!PageLiesInside(inputPath, programFolder / ToSystemPath(templatesFolder)) &&
      !PageLiesInside(inputPath, programFolder)) {
    QNLogTrace::GetInstance().GetStream()
        << "[CQNCustomHTMLDialog: template refused: '" << pageTemplate << "']\n";
    return true;
  }

  // RunPageScript passes none of these three, so they must be in the session's store before the
  // scripts run.
  SetSessionText("PANTRATRANSFORM.DLG_ID", m_dialogName);
  SetSessionText("PANTRATRANSFORM.INFILE", inputFile);
  SetSessionText("PANTRATRANSFORM.RESULT_TYPE", m_html ? "HTML" : "AUTO");
  QNB::OBVal result;
  // Its result is not tested: PANTRATRANSFORM runs whatever this script answers, and its own
  // result decides the output.
  RunPageScript("BuildDlgVars", result);
  m_app.CloseSplash();
  RunPageScript("PANTRATRANSFORM", result);
  if (!result.IsUndefined()) out = result.GetString();
  return true;
}
