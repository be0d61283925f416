// CatalogueValue.cpp - catalogue values as script values.
#include "script/bindings/CatalogueValue.h"

#include "catalogue/format/IFormat.h"
#include "catalogue/objects/CVariant.h"
#include "catalogue/objects/IQNObject.h"

namespace QNB {

OBVal ScriptValueOfVariant(const CVariant& value) {
  const int type = value.GetType();
  if (type == CVariant::kTypeBool) {
    OBVal result;
    result.SetBool(value.ToInt() != 0);
    return result;
  }
  if (type == CVariant::kTypeFloat || type == CVariant::kTypeDouble) return OBVal(value.ToDouble());
  if (type == CVariant::kTypeString) return OBVal(value.ToString());
  // The range test relies on the integer type constants lying together between kTypeChar and
  // kTypeULong. Whatever no branch takes falls through to the integer 0.
  if (type >= CVariant::kTypeChar && type <= CVariant::kTypeULong) return OBVal(value.ToInt());
  return OBVal(0);
}

OBVal ScriptValueAt(IQNObject* object, const CLunexString& path) {
  CVariant value;
  // A failed lookup gives the same integer 0 as a stored zero, so a script cannot tell the two
  // apart from the result alone.
  if (object == nullptr || !object->GetValue(path, value, nullptr)) return OBVal(0);
  return ScriptValueOfVariant(value);
}

CLunexString ValueTextAt(IQNObject* object, const CLunexString& path, const CLunexString& format) {
  if (object == nullptr) return {};
  if (format.empty()) return object->GetValueText(path, nullptr, nullptr);
  // The formatter is a local handed over by address, so it has to stay in scope until GetValueText
  // has returned its text.
  CFormatString formatter(format);
  return object->GetValueText(path, &formatter, nullptr);
}

}  // namespace QNB
