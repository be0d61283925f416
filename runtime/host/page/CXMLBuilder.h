// CXMLBuilder.h - expands a dialog template file into a GUI-description file.
//
// The builder holds what one page build needs (dialog name, session path, the borrowed dialog
// variables and the names among them that the request sent); the collection stage derives from
// it and sets these fields. Build creates the application's expander for the one build, runs
// the "$" passes and the "~" pass over the template, adds the dialog's onload script and writes
// the result.
#pragma once

#include <memory>

#include "foundation/text/CLunexString.h"
#include "script/engine/eval/ExecContext.h"

class CXMLDialogVarsTransformer;

class CXMLBuilder {
public:
  CXMLBuilder();
  virtual ~CXMLBuilder();
  CXMLBuilder(const CXMLBuilder&) = delete;
  CXMLBuilder& operator=(const CXMLBuilder&) = delete;

  // Expands the template file into the output file (created or replaced). False, with a log
  // line, when no variables are set, the template cannot be read, the application makes no
  // expander or the output cannot be written.
  [[nodiscard]] virtual bool Build(const CLunexString& templateFile, const CLunexString& outputFile);

  void SetDialogName(const CLunexString& name) { m_dialogName = name; }
  void SetSessionPath(const CLunexString& path) { m_sessionPath = path; }
  // Borrowed; they must outlive the builds.
  void SetVariables(QNB::TextMap* variables) { m_variables = variables; }
  // Null leaves the expander with the running script's names (CXMLDialogVarsTransformer).
  void SetRequestVariableNames(const QNB::TextSet* names) { m_requestNames = names; }

  // The initial reservation of the expansion buffer.
  static constexpr size_t kTemplateReservation = 262144;

protected:
  // The session's language becomes the application's (the one in force goes back to the session
  // and to the variable "QNCURRENTLANGUAGE"); the screen encoding goes to the variables "CHARSET"
  // and "appencoding" and to the GUI text escaping. Returns the screen encoding.
  CLunexString ApplySessionSettings(QNB::TextMap& variables);

  CLunexString m_dialogName;
  CLunexString m_sessionPath;
  QNB::TextMap* m_variables = nullptr;
  const QNB::TextSet* m_requestNames = nullptr;
  // The expander of the build in progress (only during Build).
  std::unique_ptr<CXMLDialogVarsTransformer> m_expander;
};
