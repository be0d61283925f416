// TextReplacerClass.cpp - the TextReplacer script class over the page's text transformer.
#include "host/page/TextReplacerClass.h"

#include "foundation/FoundationLimits.h"
#include "foundation/log/QNLogTrace.h"
#include "foundation/text/BigStringBuffers.h"
#include "host/page/QNPantraTransform.h"
#include "script/bindings/Functors.h"
#include "script/bindings/QNBClassRegistry.h"
#include "script/engine/eval/ExecContext.h"
#include "script/engine/values/OBVal.h"

// Replaces placeholders in a text and offers that to scripts as an object. Expand resets the state
// of one call, ExpandLevel runs the inherited loop over one text, and GetReplacement, overridden
// here, supplies each value and calls ExpandLevel again when the value holds the delimiter. Depth,
// replacement count and origin flag live in the object and are shared by all levels of a call. The
// binding class below creates the transformer in RegisterMethods, so that must run before init,
// delimFn or exec.
CLunexString CScriptTextReplacer::Expand(const CLunexString& text, char delimiter) {
  m_delimiter = delimiter;
  m_depth = 0;
  m_replacements = 0;
  m_nestingLogged = false;
  return ExpandLevel(text, false);
}

// Saves and restores the origin flag around the loop: after a nested data value the rest of the
// outer text must again count as script text, or its later expression placeholders would stay
// unreplaced.
CLunexString CScriptTextReplacer::ExpandLevel(const CLunexString& text, bool isData) {
  CBigLunexStringBuffer output(kWorkBufferSize);
  const bool outerInData = m_inData;
  m_inData = isData;
  // The nesting is counted here, where the origin of each value is known; the loop itself does
  // not recurse.
  (void)ReplaceLoop(text, output, m_delimiter, nullptr, false);
  m_inData = outerInData;
  return output.GetStringNoGrow();
}

// Returns true on every path; a placeholder that must stay is rebuilt as its own value, so in data
// with "$" the key "**.x" gives "$**.x$".
bool CScriptTextReplacer::GetReplacement(const CLunexString& key, CLunexString& value, void* context) {
  const bool expression = IsExpressionKey(key);
  if ((m_inData && expression) || m_replacements >= kMaxTextReplacementsPerCall) {
    // Stays as it stands: data never runs as script, and a call that ran out of replacements
    // stops replacing.
    value.clear();
    value += m_delimiter;
    value += key;
    value += m_delimiter;
    return true;
  }
  // The count is reset only in Expand, so nested replacements use up the same allowance as those
  // of the outer text.
  ++m_replacements;
  (void)QNSimpleTextTransformer::GetReplacement(key, value, context);
  if (value.find(m_delimiter) == CLunexString::npos) return true;
  // The text given to exec has depth 0. With a limit of 3, values found at depths 0 and 1 are
  // expanded again and those at depth 2 are not.
  if (m_depth + 1 >= kMaxTextReplaceNesting) {
    // The value goes in unexpanded, so its placeholder stays text.
    if (!m_nestingLogged) {
      QNLogTrace::GetInstance().GetStream()
          << "[ORBISK: TextReplacer: placeholders nested too deep: '" << key << "']\n";
      m_nestingLogged = true;
    }
    return true;
  }
  ++m_depth;
  // Only an expression's result may hold further expressions. Inside data no expression reaches
  // this line, so everything below a data value is data too.
  value = ExpandLevel(value, !expression);
  --m_depth;
  return true;
}

namespace QNB {

IObjectBind* Bind_TextReplacer::Create(QNBExecContext* context, TreeNode* node, Symt* table) {
  if (context == nullptr) return nullptr;
  return CreateBound(new Bind_TextReplacer(), context, node, table, true);
}

bool Bind_TextReplacer::RegisterMethods(bool rebind) {
  QNBExecContext* context = GetContext();
  if (context == nullptr) return false;
  // A rebind keeps the transformer and its settings and only adds the methods again.
  if (!rebind) {
    m_transformer =
        std::make_shared<CScriptTextReplacer>(context->GetSessionPath(), &context->GetDialogVariables());
    (void)SetValue(new QNBValue<std::shared_ptr<CScriptTextReplacer>>(&m_transformer, false), false);
  }
  using Self = Bind_TextReplacer;
  return AddMethod("TextReplacer", *this, 3, MakeFunctor(this, &Self::Initialise)) &&
         AddMethod("init", *this, 3, MakeFunctor(this, &Self::Initialise)) &&
         AddMethod("delimFn", *this, 1, MakeFunctor(this, &Self::DelimFn)) &&
         AddMethod("exec", *this, 1, MakeFunctor(this, &Self::Exec)) &&
         AddMethod("aliasReplace", *this, 2, MakeFunctor(this, &Self::AliasReplace));
}

void Bind_TextReplacer::Initialise(const CLunexString& delimiter, const CLunexString& escapeChar,
                                   bool escapeValues) {
  // Only the first character counts: "%%" gives "%".
  m_delimiter = delimiter.empty() ? '$' : delimiter.front();
  m_transformer->SetEscapeChar(escapeChar.empty() ? '\0' : escapeChar.front());
  m_transformer->SetEscape(escapeValues);
  m_transformer->SetCallRule(true);
}

void Bind_TextReplacer::DelimFn(bool callRule) { m_transformer->SetCallRule(callRule); }

CLunexString Bind_TextReplacer::Exec(const CLunexString& text) {
  return m_transformer->Expand(text, m_delimiter);
}

// Independent of the transformer, so the init settings have no effect here.
CLunexString Bind_TextReplacer::AliasReplace(const CLunexString& text, bool fileTable) const {
  CLunexString replaced = text;
  irr::io::QNPantraTransform transform;
  return transform.ReplaceAliases(replaced, fileTable);
}

bool RegisterTextReplacerClass() {
  QNBClassRegistry& registry = QNBClassRegistry::Instance();
  // A refused registration still counts as success when the name is already registered, so a
  // repeated call returns true.
  return registry.RegisterClass("TextReplacer", &Bind_TextReplacer::Create, nullptr, "") ||
         registry.IsRegistered(InternKey("TextReplacer"));
}

}  // namespace QNB
