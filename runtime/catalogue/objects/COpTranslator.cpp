// COpTranslator.cpp - translation of value texts and placeholder expansion by the text replacer.
#include "catalogue/objects/COpTranslator.h"

#include "catalogue/objects/CContextInfo.h"
#include "catalogue/objects/CVariant.h"
#include "catalogue/texts/CQNStringTable.h"
#include "foundation/text/QNTextReplacer.h"
#include "foundation/web/GuiText.h"

namespace {

// The operators pass no texts of their own to the string table.
const CQNStringOverrideMap& TranslatorNoOverrides() {
  // Built on the first call and kept for the program's lifetime, so the returned reference stays
  // valid and all translators share one empty map.
  static const CQNStringOverrideMap none;
  return none;
}

CLunexString TranslatorContextLanguage(IQNContext* context) {
  return context != nullptr ? context->GetFirstText() : CLunexString();
}

// The null test comes first because callers pass the kind on unchecked; once this answers true
// they may dereference it.
bool TranslatorIsKnownKind(const int* kind) {
  return kind != nullptr && (*kind == kOperatorKindTransContext || *kind == kOperatorKindTrans ||
                             *kind == kOperatorKindTransEscaped);
}

// Narrower than the translator's test: kOperatorKindTransContext is left out, so a text replacer
// refuses a kind that its base class accepts.
bool TextReplacerIsKnownKind(const int* kind) {
  return kind != nullptr && (*kind == kOperatorKindTrans || *kind == kOperatorKindTransEscaped);
}

}  // namespace

// --- COpTranslator ---

COpTranslator::COpTranslator() = default;

// The ID and the context flag are not in the initializer list, so they start from their in-class
// defaults. A caller that needs either on a clone must set it again.
COpTranslator::COpTranslator(const COpTranslator& other)
    : IQNOperator(), m_stringTable(other.m_stringTable) {}

COpTranslator::~COpTranslator() = default;

CLunexString COpTranslator::GetValueText(const CLunexString& /*name*/, IFormat* /*format*/,
                                         IQNContext* /*context*/) {
  return CLunexString();
}

bool COpTranslator::GetValue(const CLunexString& name, CVariant& value, IQNContext* /*context*/) {
  if (name.IsEmpty()) {
    value.SetObject(this);
    return true;
  }
  // GetTypeId is virtual, so a COpTextReplacer answers with its own type through this same code.
  if (name == "TYPE") {
    value = CVariant(GetTypeId());
    return true;
  }
  return false;
}

bool COpTranslator::SetValue(const CLunexString& name, const CVariant& value, IQNContext* /*context*/) {
  // The id is a text: an object handed to it would be neither kept nor owned.
  if (name != "ID" || value.GetType() == CVariant::kTypeObject) return false;
  m_id = value.ToString(-1);
  return true;
}

bool COpTranslator::SetValueText(const CLunexString& name, const CLunexString& text,
                                 IQNContext* /*context*/) {
  if (name != "ID") return false;
  m_id = text;
  return true;
}

CVariant COpTranslator::GetKeyValue(IQNContext* /*context*/) { return CVariant(m_id); }

CVariant COpTranslator::GetValueCopy(const CLunexString& name, IQNContext* context) {
  CVariant value;
  // A name the object does not answer gives the empty value.
  (void)GetValue(name, value, context);
  return value;
}

bool COpTranslator::GetValueList(const CLunexString& /*name*/, IFormat* /*format*/,
                                 CLunexStringList& /*list*/, IQNContext* /*context*/) {
  return false;
}

// The pointer is stored before the answer is formed: null detaches the current table and returns
// false, which here means "no table now" and not that the old one was kept.
bool COpTranslator::SetStringTable(IQNStringTable* stringTable) {
  m_stringTable = stringTable;
  return stringTable != nullptr;
}

bool COpTranslator::ResolveLanguage(CLunexString& language) {
  return m_stringTable != nullptr && m_stringTable->ResolveLanguage(language);
}

bool COpTranslator::SetSecondLanguage(const CLunexString& language) {
  return m_stringTable != nullptr && m_stringTable->SetSecondLanguage(language);
}

bool COpTranslator::TranslateText(CLunexString& text, bool escape) {
  return TranslateText(CLunexString(), text, escape);
}

bool COpTranslator::TranslateText(const CLunexString& language, CLunexString& text, bool escape) {
  if (m_stringTable == nullptr) return true;
  // The lookup has to see the raw text, so escaping follows it. Escaped first, "A&B" would be
  // looked up with its ampersand already rewritten and would miss an entry stored as "A&B".
  const int count = m_stringTable->TranslateInPlace(text, TranslatorNoOverrides(), language);
  if (escape) EscapeGuiText(kGuiTextEscapeXml, text);
  return count != 0;
}

// With the flag set and the member name "Toolbar", "Open" becomes "Open___Toolbar". With the flag
// off, no context, or a null or empty member name, the key stays "Open".
CLunexString COpTranslator::KeyInContext(const CLunexString& text, IQNContext* context) const {
  if (!m_contextFlag || context == nullptr) return text;
  const char* memberName = context->GetMemberName();
  if (memberName == nullptr || *memberName == '\0') return text;
  return text + "___" + memberName;
}

void COpTranslator::TranslateInContextLanguage(CLunexString& text, IQNContext* context) {
  if (m_stringTable == nullptr) return;
  // An empty language is the table's current language.
  (void)m_stringTable->TranslateInPlace(text, TranslatorNoOverrides(), TranslatorContextLanguage(context));
}

// Text and key are kept apart: the suffixed key goes to the table while the source is untouched.
// The early return copies the variant itself, so an untranslated value keeps its type instead of
// becoming a string.
bool COpTranslator::Transform(const CVariant& source, CVariant& result, IQNContext* context,
                              IQNObject* /*object*/) {
  const CLunexString text = source.ToString(-1);
  if (m_stringTable == nullptr || text.IsEmpty()) {
    result = source;
    return true;
  }
  CLunexString translated = m_stringTable->Translate(KeyInContext(text, context), TranslatorNoOverrides(),
                                                     TranslatorContextLanguage(context));
  EscapeGuiText(kGuiTextEscapeXml, translated);
  result = CVariant(translated);
  return true;
}

// The plain text is the key here; the context flag has no effect on this path, unlike in
// Transform.
bool COpTranslator::TransformInPlace(CVariant& value, IQNContext* context, IQNObject* /*object*/) {
  if (m_stringTable == nullptr) return true;
  CLunexString text = value.ToString(-1);
  TranslateInContextLanguage(text, context);
  EscapeGuiText(kGuiTextEscapeXml, text);
  value.SetString(text);
  return true;
}

bool COpTranslator::TransformForKindInPlace(const int* kind, CVariant& value, IQNContext* context,
                                            IQNObject* /*object*/) {
  CLunexString text = value.ToString(-1);
  // Both tests run before the value is written, so a false answer leaves it as it was. The kind
  // test also guards the dereferences below.
  if (text.IsEmpty() || !TranslatorIsKnownKind(kind)) return false;
  // The suffix must be added before the lookup, since it selects the entry, and the escaping must
  // come after it.
  if (*kind == kOperatorKindTransContext) text = KeyInContext(text, context);
  TranslateInContextLanguage(text, context);
  if (*kind == kOperatorKindTransEscaped) EscapeGuiText(kGuiTextEscapeXml, text);
  value.SetString(text);
  return true;
}

// An unknown kind counts as success here but as failure in TransformForKindInPlace. For a known
// kind the copy is made first, so an empty text answers false with the result already holding the
// source.
bool COpTranslator::TransformForKind(const int* kind, const CVariant& source, CVariant& result,
                                     IQNContext* context, IQNObject* object) {
  if (!TranslatorIsKnownKind(kind)) return true;
  result = source;
  return TransformForKindInPlace(kind, result, context, object);
}

// --- COpTextReplacer ---

COpTextReplacer::COpTextReplacer() = default;

// Copying the shared pointer adds an owner to the same replacer. The base copy still resets the ID
// and the context flag, while the translate flag is carried over.
COpTextReplacer::COpTextReplacer(const COpTextReplacer& other)
    : COpTranslator(other), m_textReplacer(other.m_textReplacer), m_translate(other.m_translate) {}

COpTextReplacer::~COpTextReplacer() = default;

bool COpTextReplacer::SetValue(const CLunexString& name, const CVariant& value, IQNContext* context) {
  if (name == "TEXTREPLACER") {
    // The type is checked before the pointer is read. On false nothing has been taken over, so the
    // pointer remains the caller's concern.
    if (value.GetType() != CVariant::kTypePointer) return false;
    SetTextReplacer(static_cast<IReplaceText*>(value.GetPointer()));
    return true;
  }
  return COpTranslator::SetValue(name, value, context);
}

// Resetting to the pointer already held would free the replacer and then keep the freed address,
// hence the test. The reset affects this operator's share alone; clones keep the previous
// replacer. The pointer must not already belong to another operator, because a second, separate
// owner would free it twice.
void COpTextReplacer::SetTextReplacer(IReplaceText* textReplacer) {
  if (textReplacer != m_textReplacer.get()) m_textReplacer.reset(textReplacer);
}

// The order matters. Translation runs first, so the table sees the text with its placeholders
// unexpanded; escaping runs last, so it also covers what the replacer inserted. Translation needs
// both the argument and the operator's own flag.
void COpTextReplacer::ReplaceText(CLunexString& text, IQNContext* context, IQNObject* object, bool translate,
                                  bool replace, bool escape) {
  if (translate && m_translate) TranslateInContextLanguage(text, context);
  // The count of replacements is not needed.
  if (replace && m_textReplacer != nullptr) (void)m_textReplacer->Replace(text, object);
  if (escape) EscapeGuiText(kGuiTextEscapeXml, text);
}

bool COpTextReplacer::Transform(const CVariant& source, CVariant& result, IQNContext* context,
                                IQNObject* object) {
  result = source;
  if (m_stringTable == nullptr) return true;
  CLunexString text = source.ToString(-1);
  ReplaceText(text, context, object, true, true, true);
  result.SetString(text);
  return true;
}

bool COpTextReplacer::TransformInPlace(CVariant& value, IQNContext* context, IQNObject* object) {
  if (m_stringTable == nullptr) return true;
  CLunexString text = value.ToString(-1);
  ReplaceText(text, context, object, true, true, true);
  value.SetString(text);
  return true;
}

// There is no test for an empty text or a missing string table: a known kind always succeeds, and
// without a table just the translation step drops out.
bool COpTextReplacer::TransformForKindInPlace(const int* kind, CVariant& value, IQNContext* context,
                                              IQNObject* object) {
  if (!TextReplacerIsKnownKind(kind)) return false;
  CLunexString text = value.ToString(-1);
  // One flag steers two steps: kOperatorKindTransEscaped both expands placeholders and escapes,
  // while kOperatorKindTrans does neither and at most translates.
  const bool escaped = *kind == kOperatorKindTransEscaped;
  ReplaceText(text, context, object, true, escaped, escaped);
  value.SetString(text);
  return true;
}

bool COpTextReplacer::TransformForKind(const int* kind, const CVariant& source, CVariant& result,
                                       IQNContext* context, IQNObject* /*object*/) {
  // Tested before the copy so that an unknown kind leaves the result unwritten; the in-place call
  // would answer false for it instead.
  if (!TextReplacerIsKnownKind(kind)) return true;
  result = source;
  return TransformForKindInPlace(kind, result, context, nullptr);
}
