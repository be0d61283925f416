// CatalogueValue.cpp - catalogue values as script values.
#include "script/bindings/CatalogueValue.h"

#include "catalogue/objects/CVariant.h"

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
  if (type >= CVariant::kTypeChar && type <= CVariant::kTypeULong) return OBVal(value.ToInt());
  return OBVal(0);
}

}  // namespace QNB
