// QNSimpleTextTransformer.cpp - resolving one placeholder key of a script's text.
#include "host/page/QNSimpleTextTransformer.h"

#include <string>

#include "catalogue/store/CQNSStore.h"
#include "foundation/web/GuiText.h"
#include "foundation/web/TextEncodings.h"
#include "host/services/IQNHostServices.h"
#include "script/builtins/BuiltinArgs.h"
#include "script/engine/manager/QNBExecuter.h"
#include "script/engine/values/OBVal.h"
#include "script/engine/values/ValueRuntime.h"

// This test decides whether a key is source to run: GetMarkedReplacement takes the origin of the
// value from it and GetReplacement chooses its branch with it. The length check leaves an empty
// "{}" to the later lookups, while "{x}" and a bare "**." count as expressions.
bool QNSimpleTextTransformer::IsExpressionKey(const CLunexString& key) {
  if (key.size() <= 2) return false;
  return key.compare(0, 3, "**.") == 0 || (key.front() == '{' && key.back() == '}');
}

QNSimpleTextTransformer::QNSimpleTextTransformer(const CLunexString& sessionPath, QNB::TextMap* variables,
                                                 const QNB::TextSet* requestNames)
    : m_sessionPath(sessionPath), m_variables(variables), m_requestNames(requestNames) {}

// While a script runs on this thread, the source runs in that script's context, and the session
// path, variables and context name given here go unused. They matter only for the context built
// further down.
CLunexString QNSimpleTextTransformer::EvaluateInScriptContext(QNBExecuter* executer,
                                                              const CLunexString& source,
                                                              const CLunexString& sessionPath,
                                                              QNB::TextMap* variables,
                                                              const char* contextName) {
  if (executer == nullptr) return {};
  QNB::OBVal result;
  if (QNBExecContext* running = QNB::GetCurrentContext()) {
    if (!executer->EvalString(source, running, result, true, false)) return {};
    return result.GetString(running);
  }
  // This context lives on the stack, so the result is turned into text before the function returns
  // and the context ends.
  QNBExecContext context(nullptr, sessionPath.c_str(), nullptr, contextName);
  context.SetDialogVariables(variables);
  if (!executer->EvalString(source, &context, result, true, false)) return {};
  return result.GetString(&context);
}

CLunexString QNSimpleTextTransformer::Evaluate(const CLunexString& expression, bool asFunction) const {
  IQNHostServices* app = GetHostServices();
  QNBExecuter* executer = app != nullptr ? app->GetScriptExecuter() : QNBExecuter::GetInstance();
  const bool running = QNB::GetCurrentContext() != nullptr;
  // An expression needs a running script; a block runs in a context of its own without one,
  // with the session and the variables.
  if (!asFunction && !running) return {};
  // The key keeps its braces, which become the function body: "{return 1;}" turns into
  // "function(){return 1;}().toString()".
  const CLunexString source =
      asFunction && running ? "function()" + expression + "().toString()" : expression;
  return EvaluateInScriptContext(executer, source, m_sessionPath, m_variables, "TextReplacer");
}

int QNSimpleTextTransformer::ReplaceInString(CLunexString& text, void* context) {
  // The marks run parallel to the text, one per character, so their length must equal the text's.
  std::string marks(text.size(), kOriginTemplate);
  return ReplaceMarked(text, marks, context);
}

bool QNSimpleTextTransformer::GetMarkedReplacement(const CLunexString& key, bool placeholderIsData,
                                                   CLunexString& value, bool& valueIsData, void* context) {
  // The refusal comes before GetReplacement, so no lookup or evaluation happens for such a key.
  if (placeholderIsData) return false;
  valueIsData = !IsExpressionKey(key);
  return GetReplacement(key, value, context);
}

bool QNSimpleTextTransformer::GetReplacement(const CLunexString& key, CLunexString& value,
                                             void* /*context*/) {
  const bool expressionKey = key.size() > 2 && key.compare(0, 3, "**.") == 0;
  const bool blockKey = IsExpressionKey(key) && !expressionKey;
  if (expressionKey || blockKey) {
    // The text's own expression: its result may hold placeholders of its own.
    // "**." itself is no part of the expression.
    value = Evaluate(expressionKey ? key.Mid(3) : key, blockKey);
    // Only "**." results are escaped; what a block returns goes in as it is, even with the escape
    // flag set.
    if (expressionKey && m_escape) EscapeHtmlEntities(value);
    return true;
  }
  // A missing store value becomes empty text and the key is still replaced. A bare "*." is too
  // short and goes on to the variables.
  if (key.size() > 2 && key.compare(0, 2, "*.") == 0) {
    value = CQNSStore::GetStringOr(QNB::JoinStorePath(m_sessionPath, key.Mid(2)), "");
    if (m_escape) EscapeHtmlEntities(value);
    return true;
  }
  // A dialog variable wins over a text id of the same name. The escape flag plays no part here:
  // the request names alone decide.
  if (m_variables != nullptr) {
    const auto found = m_variables->find(key);
    if (found != m_variables->end()) {
      value = found->second;
      if (m_requestNames != nullptr && m_requestNames->count(key) != 0)
        EscapeGuiText(kGuiTextEscapeXml, value);
      return true;
    }
  }
  IQNHostServices* app = GetHostServices();
  value = app != nullptr ? app->Translate(key, true) : key;
  // Quotes get their backslash whatever the escape flag says, and before the entity escaping:
  // "it's" first becomes "it\'s".
  value.Replace("'", "\\'");
  if (m_escape) EscapeHtmlEntities(value);
  return true;
}
