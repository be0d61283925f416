// CQNCustomHTMLDialog.h - the page object of one catalogue request: events and rendering.
//
// A browser session builds one for every request. It carries the dialog (page) name, records
// the request's event under the session's store path, runs the dialog's event actions (rows of
// the stored statement "DLG_EVENT"), and renders the page by handing the dialog's template to the
// catalogue's "PANTRATRANSFORM" script, which writes the page file. Only what it wrote into the
// store survives the request.
//
// The template name comes from the store ("QNTEMPLATE"), which submitted names can write: a
// template, and the cached page "cache/<template>.htm", are used only when they resolve inside
// the templates folder or the program folder (no "..", no absolute path, no link out); any other
// name renders nothing and is logged.
#pragma once

#include <map>
#include <set>

#include "foundation/text/CLunexString.h"

class IQNHostServices;
namespace QNB {
class OBVal;
}

class CQNCustomHTMLDialog {
public:
  // values: the request's submitted values (owned by the caller, emptied after an event unless
  // "QN_KEEP_DLGVARS" is set); requestNames: those of them the browser sent.
  CQNCustomHTMLDialog(IQNHostServices& app, std::map<CLunexString, CLunexString>& values,
                      std::set<CLunexString>& requestNames, bool html);
  virtual ~CQNCustomHTMLDialog() = default;
  CQNCustomHTMLDialog(const CQNCustomHTMLDialog&) = delete;
  CQNCustomHTMLDialog& operator=(const CQNCustomHTMLDialog&) = delete;

  // Sets the session path, state text and session id, runs the "INIT" event and renders into
  // out. True.
  [[nodiscard]] virtual bool Run(const CLunexString& path, const CLunexString& stateText,
                                 const CLunexString& sessionId, CLunexString& out);
  // Sets the three, applies the submitted page, runs the submitted event ("QNSUBMITEVENT" of the
  // values, into event) and renders into out when the event asks for a page. True.
  [[nodiscard]] virtual bool RunEvent(const CLunexString& path, CLunexString& event, void* extra,
                                      const CLunexString& stateText, const CLunexString& sessionId,
                                      CLunexString& out);
  // Hooks for derived pages; true here.
  [[nodiscard]] virtual bool Prepare() { return true; }
  [[nodiscard]] virtual bool PrepareEvent(void* /*extra*/) { return true; }
  [[nodiscard]] virtual bool AfterEvent(void* /*argument*/) { return true; }
  // Applies the submitted page to the store under the path (QNStorageSubmit). True.
  [[nodiscard]] virtual bool SubmitValues(const CLunexString& path);
  // Records the event and runs the dialog's event actions; event receives "EVENT" as the actions
  // left it. True when "DOACTION" is "true" (any case) afterwards, which "WM_CLOSE" sets to
  // "false": then the caller renders the page.
  [[nodiscard]] virtual bool OnEvent(CLunexString& event);
  // The path of the page file into out: the cached page when there is one, else what the
  // "PANTRATRANSFORM" script answers after "BuildDlgVars". Empty (logged) for a template name
  // outside the allowed folders. True.
  [[nodiscard]] virtual bool Render(CLunexString& out);

  const CLunexString& GetDialogName() const { return m_dialogName; }
  void SetDialogName(const CLunexString& name) { m_dialogName = name; }
  void SetSessionPath(const CLunexString& path) { m_sessionPath = path; }
  void SetStateText(const CLunexString& stateText) { m_stateText = stateText; }
  void SetSessionId(const CLunexString& sessionId) { m_sessionId = sessionId; }

  // The folder of the event action scripts: "CATALOG.SERVERSCRIPTS.PATH" without trailing
  // separators and with one "\" appended, else ".\scripts\"; read once per process.
  static const CLunexString& GetServerScriptsFolder();

private:
  CLunexString SessionKey(const char* key) const;
  CLunexString SessionText(const char* key) const;
  void SetSessionText(const char* key, const CLunexString& text) const;
  // Runs the script with the submitted values and the session path; undefined without a script
  // manager or script.
  void RunPageScript(const char* name, QNB::OBVal& result);

  IQNHostServices& m_app;
  std::map<CLunexString, CLunexString>& m_values;
  std::set<CLunexString>& m_requestNames;
  bool m_html;
  CLunexString m_dialogName;
  CLunexString m_sessionPath;
  CLunexString m_stateText;
  CLunexString m_sessionId;
};
