// CCFGObjectBom.cpp - the configuration object's entries in its bill of materials.
//
// A data attribute adds one part per chosen value whose extra information names a material
// ("ADATA1"); a child-object attribute adds each child as a sub-assembly item keyed by its
// ident, followed by a proxy to the child's own bill, whose totals the item shows.
#include "catalogue/objects/CObjProxy.h"
#include "catalogue/objects/CQNAttribute.h"
#include "catalogue/objects/CQNObjectFactory.h"
#include "catalogue/objects/CQNRange.h"
#include "catalogue/objects/CQNSeqContainer.h"
#include "configurator/model/CCFGBom.h"
#include "configurator/model/CCFGData.h"
#include "configurator/model/CCFGObject.h"
#include "configurator/model/CConfiguratorSwitches.h"

namespace {

constexpr const char* kChildIdentPrefix = "CFG-";

// The bill key of a child object: its ident without any leading "CFG-".
CLunexString ChildBomKey(const CLunexString& ident) {
  size_t start = 0;
  const size_t prefixLength = std::char_traits<char>::length(kChildIdentPrefix);
  while (ident.compare(start, prefixLength, kChildIdentPrefix) == 0) start += prefixLength;
  return ident.substr(start);
}

// One part for the value's extra information; false when the value has none.
bool AddValueBomPart(IQNObject& value, CCFGBom& bill) {
  IQNObject* extraInfo = value.GetExInfo();
  if (extraInfo == nullptr) return false;
  // An extra-information container always takes a plain value; a part the bill cannot take is logged by it.
  (void)extraInfo->SetValue("XTYPECODE",
                            CVariant(extraInfo->GetValueText("TYPECODE.VALUE", nullptr, nullptr)), nullptr);
  (void)bill.AddPart(extraInfo->GetValueText("ADATA1", nullptr, nullptr), 1.0, extraInfo, true);
  return true;
}

bool IsUsableBomElement(const CVariant& element) {
  return element.TestStateFlags(CVariant::kFlagSelected) &&
         !element.TestStateFlags(CVariant::kFlagDisabled) && element.GetObject() != nullptr;
}

// Re-targets the proxy held in the object under the name; nothing when either side is missing.
void RetargetBomProxy(IQNObject* holder, const char* name, IQNObject* target) {
  CVariant value;
  if (holder == nullptr || target == nullptr || !holder->GetValue(name, value, nullptr)) return;
  // A proxy always takes a target.
  if (auto* proxy = dynamic_cast<CObjProxy*>(value.GetObject())) (void)proxy->SetTarget(target);
}

// The object of the first entry of the name, found by name only (a part number may read as a
// position).
IQNObject* FirstBomEntryObject(CQNSeqContainer& list, const CLunexString& name) {
  for (const CQNSeqContainer::CEntry& entry : list.GetEntries()) {
    if (entry.name == name) return entry.value.GetObject();
  }
  return nullptr;
}

IQNObject* BomChildObject(IQNObject& bill, const char* name) {
  CVariant value;
  return bill.GetValue(name, value, nullptr) ? value.GetObject() : nullptr;
}

}  // namespace

int CCFGObject::AddValueBomEntries(const CLunexString& attributeName, CCFGData* data, CCFGBom* bill) {
  auto* attribute = dynamic_cast<CQNAttribute*>(data->AttributeObject(attributeName));
  if (attribute == nullptr) return 0;
  auto* range = dynamic_cast<CQNRange*>(attribute->GetRange());
  if (range != nullptr && attribute->TestFlags(CQNAttribute::kFlagMultiValued)) {
    int count = 0;
    for (int i = 0; i < range->GetSize(); ++i) {
      const CVariant& element = *range->GetElement(i);
      if (IsUsableBomElement(element) && AddValueBomPart(*element.GetObject(), *bill)) ++count;
    }
    return count;
  }
  if (!attribute->TestFlags(CVariant::kFlagDisabled) && AddValueBomPart(*attribute, *bill)) return 1;
  if (range != nullptr && range->GetSize() == 1 && IsUsableBomElement(*range->GetElement(0)) &&
      AddValueBomPart(*range->GetElement(0)->GetObject(), *bill)) {
    return 1;
  }
  return 0;
}

int CCFGObject::AddChildBomEntries(const CLunexString& attributeName, CCFGBom* bill) {
  CQNRange* range = GetAttrRange(attributeName);
  CQNObjectFactory& factory = CQNObjectFactory::Instance();
  int count = 0;
  for (int i = 0; range != nullptr && i < range->GetSize(); ++i) {
    auto* child = dynamic_cast<CCFGObject*>(range->GetElement(i)->GetObject());
    if (child == nullptr) continue;
    CCFGBom* childBill = child->GetBOM();
    if (IQNObject* item = bill->AddPart(ChildBomKey(child->GetId()), 1.0, nullptr, true)) {
      // An item always takes plain values.
      (void)item->SetValue("XTYPECODE", CVariant(child->GetValueText("XTYPECODE", nullptr, nullptr)),
                           nullptr);
      (void)item->SetValue("SUMBOM", CVariant(true), nullptr);
      if (childBill != nullptr) CCFGBom::TakeChildTotals(*item, *childBill);
      ++count;
    }
    IQNObject* proxy = factory.CreateFrom(childBill, nullptr, CQNObjectFactory::kCreateProxy);
    if (proxy != nullptr && !bill->AddItem(attributeName, proxy, false)) factory.Destroy(proxy);
  }
  return count;
}

int CCFGObject::AddBOMEntries(const CLunexString& attributeName, CCFGData* data, CCFGBom* bill) {
  if (data == nullptr || bill == nullptr || IsAttrDisabled(attributeName)) return 0;
  if (GetAttrObjType(attributeName) == 2) return AddValueBomEntries(attributeName, data, bill);
  return AddChildBomEntries(attributeName, bill);
}

int CCFGObject::SumBOM(CCFGData* data) {
  CCFGBom* bill = GetBOM();
  CQNRange* sequence = GetSequence();
  if (bill == nullptr) return 0;
  bill->Clear();
  int count = 0;
  for (int i = 0; sequence != nullptr && i < sequence->GetSize(); ++i)
    count += AddBOMEntries(sequence->GetElement(i)->ToString(-1), data, bill);
  return count;
}

bool CCFGObject::LinkBOM(bool recursive) {
  CCFGBom* bill = GetBOM();
  if (bill == nullptr) return false;
  if (CConfiguratorSwitches::IsBomDisabled()) {
    bill->Clear();
    return false;
  }
  CQNSeqContainer* list = bill->GetItems();
  if (list == nullptr) return false;
  CQNRange* sequence = GetSequence();
  for (int i = 0; sequence != nullptr && i < sequence->GetSize(); ++i) {
    const CLunexString name = sequence->GetElement(i)->ToString(-1);
    if (GetEntries().count(name) == 0 || GetAttrObjType(name) != 1) continue;
    CQNRange* range = GetAttrRange(name);
    for (int j = 0; range != nullptr && j < range->GetSize(); ++j) {
      auto* child = dynamic_cast<CCFGObject*>(range->GetElement(j)->GetObject());
      if (child == nullptr) continue;
      // False only for a child without a bill or with bills switched off.
      if (recursive) (void)child->LinkBOM(true);
      CCFGBom* childBill = child->GetBOM();
      CQNSeqContainer* childItems = childBill != nullptr ? childBill->GetItems() : nullptr;
      if (childItems == nullptr || childItems->GetCount() == 0) continue;
      // A proxy always takes a target.
      if (auto* proxy = dynamic_cast<CObjProxy*>(FirstBomEntryObject(*list, name)))
        (void)proxy->SetTarget(childBill);
      if (IQNObject* item = FirstBomEntryObject(*list, ChildBomKey(child->GetId()))) {
        RetargetBomProxy(item, "EPREIS", BomChildObject(*childBill, "GPREIS"));
        RetargetBomProxy(item, "MASS", BomChildObject(*childBill, "MASS"));
      }
      // A bill that cannot be summed keeps its last totals and logs why.
      (void)childBill->Update();
    }
  }
  return true;
}
