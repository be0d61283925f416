// CXMLBuilder.cpp - expands a dialog template file into a GUI-description file.
#include "host/page/CXMLBuilder.h"

#include "catalogue/store/CQNSStore.h"
#include "foundation/files/FileUtil.h"
#include "foundation/log/QNLogTrace.h"
#include "foundation/text/BigStringBuffers.h"
#include "foundation/web/GuiText.h"
#include "host/internal/CatalogSettings.h"
#include "host/page/CXMLDialogVarsTransformer.h"
#include "host/services/IQNHostServices.h"
#include "script/builtins/IQNBuiltinHost.h"

namespace {

void LogBuildFailure(const CLunexString& reason, const CLunexString& file) {
  QNLogTrace::GetInstance().GetStream() << "[PAGE: CXMLBuilder::Build: " << reason << ": " << file << "]\n";
}

}  // namespace

CXMLBuilder::CXMLBuilder() = default;

CXMLBuilder::~CXMLBuilder() = default;

CLunexString CXMLBuilder::ApplySessionSettings(QNB::TextMap& variables) {
  // The cast yields null when no host is set and when the host offers no application services. The
  // language step is then skipped, while the encoding step below still runs.
  auto* app = dynamic_cast<IQNHostServices*>(QNB::GetBuiltinHost());
  // The session's language becomes the application's; the one in force goes back to both.
  const CLunexString languageKey =
      m_sessionPath.empty() ? CLunexString("QNCURRENTLANGUAGE") : m_sessionPath + ".QNCURRENTLANGUAGE";
  if (app != nullptr) {
    // An empty session language leaves the application's language alone. The language is read back
    // after the set, so the variables and the store get the one the application really has in
    // force.
    const CLunexString sessionLanguage = CatalogText(languageKey);
    if (!sessionLanguage.empty()) app->SetCurrentLanguage(sessionLanguage);
    variables["QNCURRENTLANGUAGE"] = app->GetCurrentLanguage();
    // A session the store refuses keeps its language in the variables only.
    (void)CQNSStore::SetString(languageKey, app->GetCurrentLanguage());
  }

  const CLunexString encoding = CatalogText("CATALOG.ENCODING.SCREEN");
  // The switch is passed as on or off at every call, so a screen encoding other than UTF-8 also
  // turns off what an earlier build turned on.
  SetGuiTextUtf8Screen(CatalogEqualsNoCase(encoding, "utf-8"));
  variables["CHARSET"] = encoding;
  variables["appencoding"] = encoding;
  return encoding;
}

bool CXMLBuilder::Build(const CLunexString& templateFile, const CLunexString& outputFile) {
  if (m_variables == nullptr) {
    LogBuildFailure("no dialog variables", templateFile);
    return false;
  }
  QNB::TextMap& variables = *m_variables;
  auto* app = dynamic_cast<IQNHostServices*>(QNB::GetBuiltinHost());

  // Only the session's settings are wanted here, not the language they restore.
  (void)ApplySessionSettings(variables);

  CBigLunexStringBuffer buffer(kTemplateReservation);
  if (!buffer.ReadFile(templateFile)) {
    LogBuildFailure("template not readable", templateFile);
    return false;
  }

  m_expander.reset();
  if (app != nullptr) {
    m_expander.reset(app->CreateTableBuilder(m_sessionPath, variables, m_dialogName, true));
  }
  if (!m_expander) {
    LogBuildFailure("no dialog-template expander", templateFile);
    return false;
  }
  // The guard matters: a null set here would wipe the names the expander may have taken from the
  // running script, and request values would then be inserted without escaping.
  if (m_requestNames != nullptr) m_expander->SetRequestVariableNames(m_requestNames);
  // This is a reference into the buffer, so the expansion works in place and the buffer must live
  // until the text is written.
  CLunexString& text = buffer.GetStringNoGrow();
  m_expander->ExpandTemplate(text);
  // The expander goes before the write, so it is gone whether or not the output can be written.
  m_expander.reset();

  if (!WriteTextFile(text, outputFile)) {
    LogBuildFailure("output not written", outputFile);
    return false;
  }
  return true;
}
