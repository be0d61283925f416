// RTFTemplateClass.cpp - the RTFTemplate script class over the RTF template engine.
#include "script/bindings/RTFTemplateClass.h"

#include "rtf/RTFTemplate.h"
#include "rtf/RTFText.h"
#include "script/bindings/Functors.h"
#include "script/builtins/RtfBuiltins.h"
#include "script/engine/eval/ExecContext.h"
#include "script/engine/values/OBVal.h"

namespace QNB {

// Gives scripts an object around one RTF template. Create hands a new object to CreateBound, and
// RegisterMethods ties each script name to a member function. Most of these pass their arguments
// straight to the template engine held in m_template. Append and CheckAndCorrectSyntax do more:
// the first unwraps a second script object to reach its template, the second works on a copy of
// the text.
IObjectBind* Bind_RTFTemplate::Create(QNBExecContext* context, TreeNode* node, Symt* table) {
  if (context == nullptr) return nullptr;
  return CreateBound(new Bind_RTFTemplate(*context), context, node, table, true);
}

// The context is dereferenced here without a test, so a caller has to rule out null first, as
// Create does. The dialog variables are handed over by address.
Bind_RTFTemplate::Bind_RTFTemplate(QNBExecContext& context)
    : m_template(std::make_unique<RTFTemplate>(&GetScriptRtfServices(), context.GetSessionPath(),
                                               &context.GetDialogVariables())) {}

// Defined here rather than in the header, where RTFTemplate is only declared: destroying the
// unique_ptr needs the complete type.
Bind_RTFTemplate::~Bind_RTFTemplate() = default;

// The held value lends out the pointer that m_template owns, and Append later finds another
// object's template through it. A rebind keeps the value set the first time and only adds the
// methods again.
bool Bind_RTFTemplate::RegisterMethods(bool rebind) {
  // Only values of this one type are held, and SetValue refuses only another type.
  if (!rebind) (void)SetValue(new QNBValue<RTFTemplate>(m_template.get(), false), false);
  using Self = Bind_RTFTemplate;
  // The number matches the parameter count of the C++ method, for example 3 for Append. The chain
  // stops at the first name that is refused, so the names after it are not added and the result is
  // false. "getDoc" and "getDocText" lead to the same method.
  return AddMethod("getDoc", *this, 1, MakeFunctor(this, &Self::GetDoc)) &&
         AddMethod("setDoc", *this, 1, MakeFunctor(this, &Self::SetDoc)) &&
         AddMethod("getDocText", *this, 1, MakeFunctor(this, &Self::GetDoc)) &&
         AddMethod("read", *this, 1, MakeFunctor(this, &Self::Read)) &&
         AddMethod("readTemplate", *this, 1, MakeFunctor(this, &Self::ReadTemplate)) &&
         AddMethod("parseAndReplace", *this, 1, MakeFunctor(this, &Self::ParseAndReplace)) &&
         AddMethod("reserve", *this, 1, MakeFunctor(this, &Self::Reserve)) &&
         AddMethod("clear", *this, 1, MakeFunctor(this, &Self::Clear)) &&
         AddMethod("setLanguageID", *this, 1, MakeFunctor(this, &Self::SetLanguageID)) &&
         AddMethod("setKillTabRowOnUndefinedValue", *this, 1,
                   MakeFunctor(this, &Self::SetKillTabRowOnUndefinedValue)) &&
         AddMethod("write", *this, 1, MakeFunctor(this, &Self::Write)) &&
         AddMethod("killTabRowIterators", *this, 0, MakeFunctor(this, &Self::KillTabRowIterators)) &&
         AddMethod("replace", *this, 2, MakeFunctor(this, &Self::Replace)) &&
         AddMethod("setFormat", *this, 1, MakeFunctor(this, &Self::SetFormat)) &&
         AddMethod("append", *this, 3, MakeFunctor(this, &Self::Append)) &&
         AddMethod("setPriceReplace", *this, 1, MakeFunctor(this, &Self::SetPriceReplace)) &&
         AddMethod("checkAndCorrectSyntax", *this, 1, MakeFunctor(this, &Self::CheckAndCorrectSyntax));
}

// m_template is filled in the constructor and never reset, so the forwarding methods use it
// without a null test.
CLunexString Bind_RTFTemplate::GetDoc(bool expand) const { return m_template->GetDocument(expand); }
void Bind_RTFTemplate::SetDoc(const CLunexString& text) { m_template->SetDocument(text); }
bool Bind_RTFTemplate::Read(const CLunexString& path) { return m_template->Read(path); }
bool Bind_RTFTemplate::ParseAndReplace(const CLunexString& iteratorName) {
  return m_template->ParseAndReplace(iteratorName);
}
void Bind_RTFTemplate::Clear(bool emptyDocument) { m_template->Clear(emptyDocument); }
void Bind_RTFTemplate::SetLanguageID(const CLunexString& languageId) {
  m_template->SetLanguageID(languageId);
}
void Bind_RTFTemplate::SetKillTabRowOnUndefinedValue(bool kill) {
  m_template->SetKillTabRowOnUndefinedValue(kill);
}
bool Bind_RTFTemplate::Write(const CLunexString& path) { return m_template->Write(path); }
bool Bind_RTFTemplate::Replace(const CLunexString& search, const CLunexString& replacement) {
  return m_template->Replace(search, replacement);
}
void Bind_RTFTemplate::SetFormat(bool rtfMode) { m_template->SetFormat(rtfMode); }
void Bind_RTFTemplate::SetPriceReplace(const CLunexString& text) { m_template->SetPriceReplace(text); }

// The cut state is read only after the engine has succeeded. A template that was read but reports
// any state other than Cut gives false.
bool Bind_RTFTemplate::ReadTemplate(const CLunexString& path) {
  ERTFTemplateCut cut = ERTFTemplateCut::Cut;
  return m_template->ReadTemplate(path, cut) && cut == ERTFTemplateCut::Cut;
}

// The true is fixed, so it does not tell the script whether any row was removed.
bool Bind_RTFTemplate::KillTabRowIterators() {
  m_template->KillTabRowIterators();
  return true;
}

// Goes from the script value to its bound object, then to the value RegisterMethods stored there,
// then to the template. A value that is no bound object drops out at the null test.
void Bind_RTFTemplate::Append(OBVal& other, bool pageBreak, const CLunexString& separator) {
  IObjectBind* bound = GetBoundObject(other);
  IValue* held = bound != nullptr ? bound->GetValue() : nullptr;
  // This check is what makes the static_cast below valid. The comparison is for the exact type: a
  // ZTable object, say, holds a Bind_CQNZTable and is ignored.
  if (held == nullptr || held->Type() != typeid(RTFTemplate)) return;
  const auto* source = static_cast<const RTFTemplate*>(held->Get());
  // A document without a closing brace takes nothing; the engine leaves it as it was.
  (void)m_template->AppendDocument(*source, pageBreak, separator);
}

// The result of the check is dropped, so the script gets no answer from this call.
void Bind_RTFTemplate::CheckAndCorrectSyntax(const CLunexString& text) const {
  // The engine corrects the braces of its copy; the script's value is never changed.
  CLunexString copy = text;
  (void)RtfCheckAndCorrectSyntax(copy);
}

}  // namespace QNB
