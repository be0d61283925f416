// CXMLDialogVarsTransformer.h - the dialog-template expander: one expansion of one dialog in one
// browser session.
//
// A page starts as a dialog template whose placeholders stand between markers ("$" and "$", then
// "~" and "~" in the last pass). The expander is the text replacer whose value source resolves a
// placeholder key from the session's store values, the dialog variables or the translations, and
// generates the content kinds of the dialog's input variables. The application creates it through
// its factory (CQuindleUIApp::CreateTableBuilder), which derived applications override.
//
// The variables are borrowed from the running script's context. The names among them whose
// values the browser submitted (SetRequestVariableNames) are inserted escaped as GUI text, and no
// placeholder found in inserted text that came from a request or the store is ever evaluated.
#pragma once

#include "foundation/text/CLunexString.h"
#include "foundation/text/QNTextReplacer.h"
#include "script/engine/eval/ExecContext.h"

class CXMLDialogVarsTransformer : public QNTextReplacer {
public:
  CXMLDialogVarsTransformer(const CLunexString& sessionPath, QNB::TextMap& variables,
                            const CLunexString& dialogName, bool markUnresolvedKeys);
  ~CXMLDialogVarsTransformer() override;
  CXMLDialogVarsTransformer(const CXMLDialogVarsTransformer&) = delete;
  CXMLDialogVarsTransformer& operator=(const CXMLDialogVarsTransformer&) = delete;

  // When on, a placeholder key that names nothing becomes "~" key "~" for the last pass.
  void SetMarkUnresolvedKeys(bool on) { m_markUnresolvedKeys = on; }
  bool GetMarkUnresolvedKeys() const { return m_markUnresolvedKeys; }
  // The names of the variables whose values came from the request (borrowed; null: none).
  void SetRequestVariableNames(const QNB::TextSet* names) { m_requestNames = names; }

  // Adds the dialog's collected onload script to the dialog element of the text.
  virtual bool AddDialogOnload(CLunexString& text);

  [[nodiscard]] bool GetReplacement(const CLunexString& key, CLunexString& value, void* context) override;

  const CLunexString& GetSessionPath() const { return m_sessionPath; }
  const CLunexString& GetDialogName() const { return m_dialogName; }
  QNB::TextMap& GetVariables() { return m_variables; }

protected:
  CLunexString m_sessionPath;
  QNB::TextMap& m_variables;
  CLunexString m_dialogName;
  bool m_markUnresolvedKeys;
  const QNB::TextSet* m_requestNames = nullptr;
};
