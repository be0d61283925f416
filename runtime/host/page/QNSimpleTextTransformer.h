// QNSimpleTextTransformer.h - the placeholder resolver for texts that scripts expand themselves.
//
// A key names a store value under the session ("*." path), an Orbisk expression ("**." text, or
// "{...}" run as a function), a dialog variable, or else a text id that is translated. Store
// values, variables and translations are data: they go into the text as they are (escaped while
// the escape flag is set; a variable the browser submitted always escaped as GUI text), and the
// expansion keeps an origin mark beside the text so that a placeholder standing in data stays
// text: no submitted or stored value ever runs as script. What an expression of the text itself
// produced is expanded further.
#pragma once

#include "foundation/text/CLunexString.h"
#include "foundation/text/QNTextReplacer.h"
#include "script/engine/eval/ExecContext.h"

class QNBExecuter;

class QNSimpleTextTransformer : public QNTextReplacer {
public:
  // The variables (may be null) and the request names (may be null) are borrowed.
  QNSimpleTextTransformer(const CLunexString& sessionPath, QNB::TextMap* variables,
                          const QNB::TextSet* requestNames = nullptr);

  // When on (the start), store values, expression results of "**." and translations are
  // escaped for a page (EscapeHtmlEntities).
  void SetEscape(bool on) { m_escape = on; }
  bool GetEscape() const { return m_escape; }

  // True for an expression key: "**." and an expression, or a "{...}" block.
  static bool IsExpressionKey(const CLunexString& key);

  // Always replaces: an unknown key comes back as its translation, every "'" preceded by "\".
  [[nodiscard]] bool GetReplacement(const CLunexString& key, CLunexString& value, void* context) override;

  // Runs Orbisk source in the context running on this thread, else in a new context named
  // contextName on the session with the variables (may be null); the value's text, empty
  // without an executer or when the source did not run.
  static CLunexString EvaluateInScriptContext(QNBExecuter* executer, const CLunexString& source,
                                              const CLunexString& sessionPath, QNB::TextMap* variables,
                                              const char* contextName);

protected:
  // Every expansion starts from text of the script's own.
  int ReplaceInString(CLunexString& text, void* context) override;
  // A placeholder standing in data is refused (it stays text); otherwise GetReplacement, the
  // value's origin told by the key.
  [[nodiscard]] bool GetMarkedReplacement(const CLunexString& key, bool placeholderIsData,
                                          CLunexString& value, bool& valueIsData, void* context) override;

private:
  // The expression's value as text; empty when it did not run.
  CLunexString Evaluate(const CLunexString& expression, bool asFunction) const;

  CLunexString m_sessionPath;
  QNB::TextMap* m_variables = nullptr;
  const QNB::TextSet* m_requestNames = nullptr;
  bool m_escape = true;
};
