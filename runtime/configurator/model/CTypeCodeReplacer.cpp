// CTypeCodeReplacer.cpp - placeholders of type-code templates, and the objects' type codes.
#include "configurator/model/CTypeCodeReplacer.h"

#include "catalogue/format/IFormat.h"
#include "catalogue/objects/CQNAttribute.h"
#include "catalogue/objects/CQNRange.h"
#include "configurator/model/CCFGData.h"
#include "configurator/model/CCFGObject.h"
#include "foundation/app/CRuntimeContext.h"
#include "foundation/log/QNLogTrace.h"
#include "foundation/log/ServerMessages.h"
#include "foundation/text/FormatCheck.h"

// Turns a configuration object and its data into a type code by walking both trees together.
// CCFGObject::BuildTypeCode loads the template, creates a nested replacer for the pair and sets
// its format before Replace runs, and the placeholders are answered through GetReplacement and
// Resolve. A data attribute is answered from the entries of the data, while a child attribute
// calls BuildTypeCode or StoreTypeCode on each child, which starts the same process one level
// down. Without a usable format the children also keep their codes in XTYPECODE.
CTypeCodeReplacer::CTypeCodeReplacer(CCFGObject* object, CCFGData* data, bool nested)
    : m_object(object), m_data(data), m_nested(nested) {}

CTypeCodeReplacer::~CTypeCodeReplacer() = default;

// Only the text after the sign is checked, so ">%.2f" is judged as "%.2f"; SetFormat still hands
// the whole text, sign included, to CFormatString.
bool CTypeCodeReplacer::IsUsableFormatText(const CLunexString& formatText) {
  const bool rounded = !formatText.empty() && (formatText[0] == '>' || formatText[0] == '<');
  const CLunexString conversion = rounded ? CLunexString(formatText.substr(1)) : formatText;
  return IsSafeFormat(conversion.c_str(), {EFormatArgKind::Double});
}

bool CTypeCodeReplacer::SetFormat(const CLunexString& formatText) {
  // m_format may point into m_ownedFormat, so both are cleared together and a second call leaves
  // no pointer to a deleted format.
  m_ownedFormat.reset();
  m_format = nullptr;
  m_formatText = formatText;
  // With an empty text m_format stays null, and ResolveChildObjects takes the storing path because
  // m_ownedFormat is empty too.
  if (formatText.empty()) return true;
  if (IsUsableFormatText(formatText)) {
    m_ownedFormat = std::make_unique<CFormatString>(formatText);
    m_format = m_ownedFormat.get();
  } else {
    QNLogTrace::GetInstance().GetStream()
        << "[CFG: type-code format \"" << formatText
        << "\" is not one number conversion; numbers are written plainly]\n";
    // The shared plain format is not owned. Since m_ownedFormat stays empty, ResolveChildObjects
    // does not pass the rejected text on to the children.
    m_format = &CFormatStd::Instance();
  }
  return true;
}

bool CTypeCodeReplacer::GetReplacement(const CLunexString& name, CLunexString& value, void* /*context*/) {
  return Resolve(name, value);
}

// In "-($COLOR$)/" the opening is found at 1 and the closing at 8, so five characters from 3 give
// "COLOR". The search for the end starts behind the opening because in "($)" both marks would
// share one "$" and the length would wrap below zero.
CLunexString CTypeCodeReplacer::ExtractAttrName(const CLunexString& content) {
  const size_t start = content.find("($");
  if (start == std::string::npos) return CLunexString();
  const size_t end = content.find("$)", start + 2);
  if (end == std::string::npos) return CLunexString();
  return content.substr(start + 2, end - start - 2);
}

// Nested content "-($COLOR$)" with the code "RD" becomes "-RD". Only references to this name are
// replaced; another name in the same content stays as literal text.
CLunexString CTypeCodeReplacer::Substitute(const CLunexString& content, const CLunexString& name,
                                           const CLunexString& code) const {
  if (!m_nested) return code;
  CLunexString text = content;
  // The count of replacements is not needed.
  (void)text.Replace(CLunexString("($" + name + "$)").c_str(), code.c_str());
  return text;
}

bool CTypeCodeReplacer::Resolve(const CLunexString& content, CLunexString& out) {
  // Every early return leaves out empty, and that is what makes a placeholder vanish together with
  // its literal text.
  out.clear();
  if (m_object == nullptr || m_data == nullptr) return true;
  const CLunexString name = m_nested ? ExtractAttrName(content) : content;
  if (name.empty()) return true;
  // Tested before the kind of attribute is chosen, so disabling or excluding works for child
  // objects and data values alike.
  if (m_object->IsAttrDisabled(name) || m_object->IsAttrTypeCodeExcluded(name)) return true;
  if (m_data->IsChildObjectAttr(name)) return ResolveChildObjects(content, name, out);
  return ResolveDataAttribute(content, name, out);
}

// With parent separator "-", sister separator "/", content "($OPT$)" and child codes A and B, out
// grows from "-" to "-A/" and "-A/B/", and the final trim leaves "-A/B".
bool CTypeCodeReplacer::ResolveChildObjects(const CLunexString& content, const CLunexString& name,
                                            CLunexString& out) {
  CQNRange* children = m_object->GetAttrRange(name);
  CQNRange* datas = m_data->GetAttrRange(name);
  if (children == nullptr || datas == nullptr || children->GetSize() == 0) return true;
  IQNObject* first = children->GetElement(0)->GetObject();
  CLunexString sister;
  if (first != nullptr) {
    // Both separators come from the first child's object and hold for the whole list. The parent
    // separator is written once, ahead of all codes.
    out = first->GetValueText("SEPARATOR_PARENT", nullptr, nullptr);
    sister = first->GetValueText("SEPARATOR_SISTER", nullptr, nullptr);
  }
  // Object and data are paired by index, so the shorter range sets the limit and surplus elements
  // of the longer one are ignored.
  const int count = std::min(children->GetSize(), datas->GetSize());
  for (int i = 0; i < count; ++i) {
    auto* child = dynamic_cast<CCFGObject*>(children->GetElement(i)->GetObject());
    auto* childData = dynamic_cast<CCFGData*>(datas->GetElement(i)->GetObject());
    if (child == nullptr || childData == nullptr) continue;
    CLunexString code;
    // A formatted code is only returned, while the unformatted one is also stored in the child's
    // XTYPECODE. A run with a usable format therefore leaves the stored codes as they were.
    if (m_ownedFormat != nullptr) {
      // The code is written into code; the reference returned is that same text.
      (void)child->BuildTypeCode(code, childData, m_formatText);
    } else {
      (void)child->StoreTypeCode(code, childData);
    }
    // A child without a code adds neither content nor separator, so the codes A, empty and B join
    // as "A/B".
    if (code.empty()) continue;
    out += content + sister;
    const CLunexString reference = m_nested ? CLunexString("($" + name + "$)") : name;
    // The count of replacements is not needed.
    (void)out.Replace(reference.c_str(), code.c_str());
  }
  // The test for an empty separator is needed for the loop to end: an empty one would match
  // forever and erase nothing.
  while (!sister.empty() && out.size() >= sister.size() &&
         out.compare(out.size() - sister.size(), sister.size(), sister) == 0) {
    out.erase(out.size() - sister.size());
  }
  return true;
}

bool CTypeCodeReplacer::ResolveDataAttribute(const CLunexString& content, const CLunexString& name,
                                             CLunexString& out) {
  auto entry = m_data->GetEntries().find(name);
  const CVariant* value = entry != m_data->GetEntries().end() ? &entry->second : nullptr;
  // An entry may hold an attribute object or a plain value; attribute stays null for a plain or
  // absent one.
  IQNObject* attribute = value != nullptr ? value->GetObject() : nullptr;
  const bool multiValued = attribute != nullptr && attribute->TestFlags(CQNAttribute::kFlagMultiValued);
  const bool check =
      m_object->GetValueText(name + ".CONTROL_TYPE", nullptr, nullptr) == "CHECK" && !multiValued;
  bool contributes = false;
  if (check) {
    // A single check box counts by its selected flag, not by having a value. The flag sits on the
    // attribute object if there is one, otherwise in the state of the plain value.
    contributes = attribute != nullptr ? attribute->TestFlags(CVariant::kFlagSelected)
                                       : value != nullptr && value->TestStateFlags(CVariant::kFlagSelected);
  } else {
    contributes = m_data->HasValue(name);
  }
  if (!contributes) return true;
  CLunexString part;
  // A value without a type code adds nothing.
  (void)m_data->AppendAttributeTypeCode(m_object, name, part, m_format);
  // A contributing attribute with an empty type code still writes its literal text: "-($COLOR$)"
  // gives "-".
  out = Substitute(content, name, part);
  return true;
}

// ---- Type codes of configuration objects -----------------------------------------------------

CLunexString& CCFGObject::BuildTypeCode(CLunexString& out, CCFGData* data, const CLunexString& formatText) {
  out.clear();
  // Data whose BISINIT is not set yields an empty code, so such a child drops out of its parent's
  // list.
  if (data == nullptr || !data->GetValueCopy("BISINIT", nullptr).ToBool()) return out;
  CLunexString typeCodeTemplate = GetValueText("TYPECODE.TRANS", nullptr, nullptr);
  if (typeCodeTemplate.empty()) {
    if (CRuntimeContext::Instance().IsCatalogDebug()) {
      ServerMessage(
          "CFG",
          "#Warning - CFG | 'CCFGObject::BuildTypeCode': TypeCode-Template for CFG-Object (%s) is empty\n",
          GetId().c_str());
    }
    return out;
  }
  // A template that reads as a number of 1 or more is a key to translated text. It is resolved
  // before the line breaks are replaced, so breaks inside the translation are converted too.
  if (CVariant(typeCodeTemplate).ToInt() >= 1)
    typeCodeTemplate = CRuntimeContext::Instance().GetTranslatedText(typeCodeTemplate);
  // The count of replacements is not needed.
  (void)typeCodeTemplate.Replace("<BR>", "\n");
  (void)typeCodeTemplate.Replace("<br>", "\n");
  CTypeCodeReplacer replacer(this, data, true);
  // A bad format is logged and written plainly, the markers are plain texts; the count of replacements is not
  // needed.
  (void)replacer.SetFormat(formatText);
  // Nested references contain "$" themselves; double braces let a placeholder such as
  // "{{-($COLOR$)}}" carry one whole.
  if (typeCodeTemplate.find("{{") != std::string::npos) (void)replacer.SetMarkers("{{", "}}");
  (void)replacer.Replace(typeCodeTemplate, nullptr);
  out = typeCodeTemplate;
  return out;
}

// The empty format makes each child reached take this same path, so one call renews XTYPECODE down
// the contributing branches. An empty code is stored as well and replaces an older one.
CLunexString& CCFGObject::StoreTypeCode(CLunexString& out, CCFGData* data) {
  // The code is written into out; the reference returned is that same text.
  (void)BuildTypeCode(out, data, CLunexString());
  // A container always takes a plain value.
  (void)SetValue("XTYPECODE", CVariant(out), nullptr);
  return out;
}
