// ACOMData.cpp - the part of a result row that every row class shares.
#include "selection-client/data/ACOMData.h"

#include "catalogue/objects/CQNContainer.h"
#include "catalogue/objects/CVariant.h"

void ACOMData::StoreIntValue(CQNContainer& values, const CLunexString& name, int32_t value) {
  values.GetValue(name) = CVariant(static_cast<int>(value));
}
