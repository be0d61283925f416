// CCFGBom.cpp - parts, quantities, prices and masses of a bill of materials.
#include "configurator/model/CCFGBom.h"

#include <exception>

#include "catalogue/dataserver/CDataServer.h"
#include "catalogue/objects/CObjProxy.h"
#include "catalogue/objects/CQNAttribute.h"
#include "catalogue/objects/CQNObjectFactory.h"
#include "catalogue/objects/CQNSeqContainer.h"
#include "configurator/model/CConfiguratorSwitches.h"
#include "configurator/model/internal/ConfiguratorDatabase.h"
#include "configurator/model/internal/ConfiguratorObjectSupport.h"
#include "foundation/data/IRecSet.h"
#include "foundation/log/QNLogTrace.h"

namespace {

constexpr const char* kBomItemTemplateName = "STD_BOM_ITEM";

// Process-wide: the item template of the current data server and whether it has "MULT".
struct CBomItemTemplate {
  CQNContainer* itemTemplate = nullptr;
  bool hasMultiplier = false;
};

CBomItemTemplate& BomItemTemplate() {
  static CBomItemTemplate state;
  return state;
}

bool IsPriceFactorPart(const CLunexString& partNumber) { return partNumber.rfind("PZ", 0) == 0; }

// The named value of the object as a number: an object value's "RAW", else the value itself.
// False when the object or the value is missing or has no value given.
bool ReadBomNumber(IQNObject* object, const CLunexString& name, double& number) {
  CVariant value;
  if (object == nullptr || !object->GetValue(name, value, nullptr)) return false;
  if (IQNObject* holder = value.GetObject()) {
    CVariant raw;
    if (!holder->GetValue("RAW", raw, nullptr)) return false;
    value = raw;
  }
  if (value.GetObject() != nullptr || !value.TestStateFlags(CVariant::kFlagPresent)) return false;
  number = value.ToDouble();
  return true;
}

double BomNumber(IQNObject* object, const CLunexString& name) {
  double number = 0;
  return ReadBomNumber(object, name, number) ? number : 0;
}

bool HasBomValue(IQNObject* object, const CLunexString& name) {
  CVariant value;
  return object != nullptr && object->GetValue(name, value, nullptr);
}

// Writes the number into the "RAW" of an object value, else as the plain value. Neither refuses:
// the object values of a bill and its items are attributes (prices are technical values), whose
// "RAW" takes any number, and the bill and its items are containers, which take plain values.
void WriteBomNumber(IQNObject& object, const CLunexString& name, double number) {
  CVariant value;
  if (object.GetValue(name, value, nullptr) && value.GetObject() != nullptr) {
    // See above: an attribute's RAW takes any number.
    (void)value.GetObject()->SetValue("RAW", CVariant(number), nullptr);
    return;
  }
  // See above: a container takes a plain value.
  (void)object.SetValue(name, CVariant(number), nullptr);
}

// An item object: a container entry of the list that is no proxy.
IQNObject* BomItemObject(const CVariant& entry) {
  IQNObject* object = entry.GetObject();
  return dynamic_cast<CQNContainer*>(object) != nullptr ? object : nullptr;
}

CQNAttribute* BomPriceAttribute(IQNObject* object, const char* name) {
  CVariant value;
  if (object == nullptr || !object->GetValue(name, value, nullptr)) return nullptr;
  return dynamic_cast<CQNAttribute*>(value.GetObject());
}

// A proxy to the target stored in the item under the name; nothing when it cannot be made.
void SetBomProxy(IQNObject& item, const char* name, IQNObject* target) {
  auto* container = dynamic_cast<CQNContainer*>(&item);
  CQNObjectFactory& factory = CQNObjectFactory::Instance();
  IQNObject* proxy =
      container != nullptr ? factory.CreateFrom(target, container, CQNObjectFactory::kCreateProxy) : nullptr;
  if (proxy != nullptr && !container->AddChild(name, proxy)) factory.Destroy(proxy);
}

// The child total as the sub-assembly item takes it (see CCFGBom::TakeChildTotals).
void TakeBomChildTotal(IQNObject& item, IQNObject& childBill, const char* childName, const char* unitName,
                       const char* totalName) {
  CVariant value;
  if (!childBill.GetValue(childName, value, nullptr)) return;
  if (IQNObject* total = value.GetObject()) {
    SetBomProxy(item, unitName, total);
    WriteBomNumber(item, totalName, BomNumber(&childBill, childName));
    return;
  }
  WriteBomNumber(item, unitName, value.ToDouble());
  WriteBomNumber(item, totalName, value.ToDouble());
}

}  // namespace

CCFGBom::CCFGBom() {
  CBomItemTemplate& state = BomItemTemplate();
  if (state.itemTemplate == nullptr) {
    if (CDataServer* dataServer = GetConfiguratorDataServer()) {
      state.itemTemplate = dataServer->FindObjectDescription(kBomItemTemplateName);
      state.hasMultiplier =
          state.itemTemplate != nullptr && state.itemTemplate->GetEntries().count("MULT") != 0;
    }
  }
  AddConfiguratorChildren(
      *this, {{"ITEMS", kObjTypeSeqContainer}, {"EPREIS", kObjTypeTechvalue}, {"GPREIS", kObjTypeTechvalue}});
}

CCFGBom::CCFGBom(const CCFGBom& other) : CCFGBomContainer(other) {}

void CCFGBom::ResetItemTemplate() { BomItemTemplate() = CBomItemTemplate(); }

CQNSeqContainer* CCFGBom::GetItems() {
  if (m_items == nullptr) {
    auto found = GetEntries().find("ITEMS");
    if (found != GetEntries().end()) m_items = dynamic_cast<CQNSeqContainer*>(found->second.GetObject());
  }
  return m_items;
}

std::vector<int> CCFGBom::PartPositions(const CLunexString& partNumber) {
  std::vector<int> positions;
  CQNSeqContainer* items = GetItems();
  if (items == nullptr) return positions;
  for (int i = 0; i < items->GetCount(); ++i) {
    if (items->GetEntries()[i].name == partNumber) positions.push_back(i);
  }
  return positions;
}

int CCFGBom::OnLoaded() {
  CQNSeqContainer* items = GetItems();
  for (int i = 0; items != nullptr && i < items->GetCount(); ++i) {
    IQNObject* item = BomItemObject(items->GetEntries()[i].value);
    for (const char* name : {"EPREIS", "GPREIS"}) {
      // An attribute always takes the empty unit (its base unit).
      if (CQNAttribute* price = BomPriceAttribute(item, name)) (void)price->SetValueText("UNIT", "", nullptr);
    }
  }
  return 0;
}

// ---- Items -----------------------------------------------------------------------------------

IQNObject* CCFGBom::FindPriceOperator() {
  if (m_priceOperatorSearched) return m_priceOperator;
  m_priceOperatorSearched = true;
  CQNAttribute* ownPrice = BomPriceAttribute(this, "EPREIS");
  if (ownPrice != nullptr && ownPrice->GetOperator() != nullptr) {
    m_priceOperator = ownPrice->GetOperator();
    return m_priceOperator;
  }
  CQNAttribute* configurationPrice = BomPriceAttribute(GetOwner(kObjTypeConfiguration), "PREIS");
  m_priceOperator = configurationPrice != nullptr ? configurationPrice->GetOperator() : nullptr;
  if (m_priceOperator != nullptr) {
    for (const char* name : {"EPREIS", "GPREIS"}) {
      // An attribute always takes an operator.
      if (CQNAttribute* price = BomPriceAttribute(this, name)) (void)price->SetOperator(m_priceOperator);
    }
  }
  return m_priceOperator;
}

IQNObject* CCFGBom::NewItem() {
  CQNContainer* itemTemplate = BomItemTemplate().itemTemplate;
  CQNSeqContainer* items = GetItems();
  if (itemTemplate == nullptr || items == nullptr) return nullptr;
  IQNObject* item =
      CQNObjectFactory::Instance().CreateFrom(itemTemplate, items, CQNObjectFactory::kCreateCopy);
  if (item == nullptr) return nullptr;
  IQNObject* priceOperator = FindPriceOperator();
  CQNAttribute* unitPrice = BomPriceAttribute(item, "EPREIS");
  CQNAttribute* totalPrice = BomPriceAttribute(item, "GPREIS");
  if (unitPrice != nullptr && totalPrice != nullptr) {
    for (CQNAttribute* price : {unitPrice, totalPrice}) {
      // An attribute always takes an operator and the empty unit (its base unit).
      if (priceOperator != nullptr) (void)price->SetOperator(priceOperator);
      (void)price->SetValueText("UNIT", "", nullptr);
    }
  }
  return item;
}

bool CCFGBom::FillItemFromDatabase(IQNObject& item, const CLunexString& partNumber) {
  IQNObject* owner = GetOwner(kObjTypeCFGObject);
  auto* ownerContainer = dynamic_cast<CQNContainer*>(owner);
  const CStatementVariableMap parameters = {
      {"ID", partNumber}, {"CFGObjID", ownerContainer != nullptr ? ownerContainer->GetId() : CLunexString()}};
  CDBRecSet rows;
  // A statement that cannot be opened yields no rows, which the check below turns into false.
  if (SelectConfiguratorStatement("SQL_BOM_MATNR", parameters, rows) <= 0)
    (void)SelectConfiguratorStatement("SQL_BOM_MATNR_ALT", parameters, rows);
  rows.GoTop();
  auto* itemContainer = dynamic_cast<CQNContainer*>(&item);
  if (rows.IsEof() || rows.GetRecSet() == nullptr || itemContainer == nullptr) {
    // An item always takes a plain value.
    (void)item.SetValue("ADATA1", CVariant(partNumber), nullptr);
    return false;
  }
  return itemContainer->LoadFromRecord(*rows.GetRecSet()) > 0;
}

IQNObject* CCFGBom::AddPart(const CLunexString& partNumber, double quantity, IQNObject* itemTemplate,
                            bool updateTotals) {
  CQNSeqContainer* items = GetItems();
  if (partNumber.empty() || items == nullptr) return nullptr;
  if (BomItemTemplate().itemTemplate == nullptr) {
    // A plain value never makes an owner cycle, the only refusal.
    (void)items->AppendOwned(partNumber, CVariant(quantity));
    return nullptr;
  }
  IQNObject* item = NewItem();
  if (item == nullptr) return nullptr;
  if (itemTemplate == nullptr) {
    // A part unknown to the database keeps its number and counts with price and mass 0.
    (void)FillItemFromDatabase(*item, partNumber);
  } else if (auto* source = dynamic_cast<CQNContainer*>(itemTemplate)) {
    // The count of the values taken is not needed.
    (void)dynamic_cast<CQNContainer*>(item)->AssignValues(*source);
    if (BomItemTemplate().hasMultiplier && HasBomValue(itemTemplate, "MULT")) {
      WriteBomNumber(*item, "MULT", BomNumber(itemTemplate, "MULT"));
      updateTotals = true;
    }
  }
  WriteBomNumber(*item, "QUANTITY", quantity);
  if (!items->AppendOwned(partNumber, CVariant(item))) {
    CQNObjectFactory::Instance().Destroy(item);
    return nullptr;
  }
  // The totals of an ordinary item are always written; a price-factor part's factor is a plain value.
  if (updateTotals) (void)UpdateItemTotals(*item, false, quantity);
  return item;
}

bool CCFGBom::UpdateItemTotals(IQNObject& item, bool accumulate, double quantity) {
  if (IsPriceFactorPart(item.GetValueText("ADATA1", nullptr, nullptr))) {
    for (const char* name : {"EPREIS", "GPREIS"}) {
      // An attribute always takes an operator.
      if (CQNAttribute* price = BomPriceAttribute(&item, name)) (void)price->SetOperator(nullptr);
    }
    double factor = 0;
    const bool factorIsNumber = ReadBomNumber(&item, "EPREIS", factor);
    if (GetEntries().count("GLOBALPREISFAK") == 0)
      return SetValue("GLOBALPREISFAK", CVariant(factorIsNumber ? factor : 0.0), nullptr);
    double previous = 0;
    const bool previousIsNumber = ReadBomNumber(this, "GLOBALPREISFAK", previous);
    return SetValue("GLOBALPREISFAK", CVariant(factorIsNumber && previousIsNumber ? previous * factor : 0.0),
                    nullptr);
  }
  double counted = quantity;
  if (BomItemTemplate().hasMultiplier) counted *= BomNumber(&item, "MULT");
  double unitPrice = 0;
  if (ReadBomNumber(&item, "EPREIS", unitPrice) && unitPrice != 0) {
    const double price = unitPrice * counted;
    WriteBomNumber(item, "GPREIS", price + (accumulate ? BomNumber(&item, "GPREIS") : 0));
    if (price != 0) {
      const double total = BomNumber(this, "GPREIS") + price;
      WriteBomNumber(*this, "EPREIS", total);
      WriteBomNumber(*this, "GPREIS", total);
    }
  }
  double unitMass = 0;
  if (ReadBomNumber(&item, "MASS", unitMass) && unitMass != 0) {
    const double mass = unitMass * counted;
    WriteBomNumber(item, "GMASS", mass + (accumulate ? BomNumber(&item, "GMASS") : 0));
    if (mass != 0) WriteBomNumber(*this, "MASS", BomNumber(this, "MASS") + mass);
  }
  return true;
}

bool CCFGBom::AddItem(const CLunexString& name, IQNObject* object, bool copy) {
  CQNSeqContainer* items = GetItems();
  if (name.empty() || items == nullptr) return false;
  IQNObject* stored =
      copy ? CQNObjectFactory::Instance().CreateFrom(object, items, CQNObjectFactory::kCreateCopy) : object;
  if (items->AppendOwned(name, CVariant(stored))) return true;
  if (copy) CQNObjectFactory::Instance().Destroy(stored);
  return false;
}

// ---- Parts -----------------------------------------------------------------------------------

bool CCFGBom::DeletePart(const CLunexString& partNumber) {
  // An absent factor is fine.
  if (IsPriceFactorPart(partNumber)) (void)Erase("GLOBALPREISFAK");
  if (CQNSeqContainer* items = GetItems()) {
    while (items->Erase(partNumber)) {
    }
  }
  return true;
}

bool CCFGBom::ChangeQuantity(const CLunexString& partNumber, double difference) {
  if (partNumber.empty()) return false;
  const std::vector<int> positions = PartPositions(partNumber);
  if (positions.empty()) {
    // Without the item template a part is listed as a bare quantity and no item comes back, so
    // whether it was added is read from the list.
    (void)AddPart(partNumber, difference, nullptr, true);
    return !PartPositions(partNumber).empty();
  }
  CQNSeqContainer* items = GetItems();
  for (int position : positions) {
    const CVariant& entry = items->GetEntries()[position].value;
    IQNObject* object = entry.GetObject();
    if (object == nullptr) return items->SetOwnedAt(position, CVariant(entry.ToDouble() + difference));
    if (!HasBomValue(object, "QUANTITY")) continue;
    WriteBomNumber(*object, "QUANTITY", BomNumber(object, "QUANTITY") + difference);
    // The totals of an ordinary item are always written; a price-factor part's factor is a plain value.
    (void)UpdateItemTotals(*object, true, difference);
    return true;
  }
  return false;
}

double CCFGBom::GetQuantity(const CLunexString& partNumber) {
  const std::vector<int> positions = PartPositions(partNumber);
  if (positions.empty()) return 0;
  const CVariant& entry = GetItems()->GetEntries()[positions.front()].value;
  return entry.GetObject() != nullptr ? BomNumber(entry.GetObject(), "QUANTITY") : entry.ToDouble();
}

bool CCFGBom::SetQuantity(const CLunexString& partNumber, double quantity) {
  const std::vector<int> positions = PartPositions(partNumber);
  if (positions.empty() && quantity > 0) {
    // Added or not, the list tells (see ChangeQuantity).
    (void)AddPart(partNumber, quantity, nullptr, true);
    return !PartPositions(partNumber).empty();
  }
  if (quantity < 0) return DeletePart(partNumber);
  CQNSeqContainer* items = GetItems();
  for (int position : positions) {
    IQNObject* object = items->GetEntries()[position].value.GetObject();
    if (object == nullptr) {
      // The position was found just now, and a plain value never makes an owner cycle.
      (void)items->SetOwnedAt(position, CVariant(quantity));
    } else {
      WriteBomNumber(*object, "QUANTITY", quantity);
      // The totals of an ordinary item are always written; a price-factor part's factor is a plain value.
      (void)UpdateItemTotals(*object, false, quantity);
    }
  }
  return !positions.empty();
}

bool CCFGBom::GetPartProperty(const CLunexString& partNumber, const CLunexString& name, CVariant& value) {
  value = CVariant();
  const std::vector<int> positions = PartPositions(partNumber);
  if (positions.empty()) return false;
  IQNObject* item = BomItemObject(GetItems()->GetEntries()[positions.front()].value);
  return item != nullptr && item->GetValue(name, value, nullptr);
}

bool CCFGBom::SetPartProperty(const CLunexString& partNumber, const CLunexString& name,
                              const CVariant& value) {
  bool written = false;
  for (int position : PartPositions(partNumber)) {
    IQNObject* item = BomItemObject(GetItems()->GetEntries()[position].value);
    if (item != nullptr && item->SetValue(name, value, nullptr)) written = true;
  }
  return written;
}

bool CCFGBom::SetMulti(const CLunexString& partNumber, double multiplier) {
  if (!BomItemTemplate().hasMultiplier) return false;
  bool found = false;
  for (int position : PartPositions(partNumber)) {
    IQNObject* item = BomItemObject(GetItems()->GetEntries()[position].value);
    if (item == nullptr) continue;
    WriteBomNumber(*item, "MULT", multiplier);
    found = true;
  }
  return found;
}

bool CCFGBom::ReplacePart(const CLunexString& oldPartNumber, const CLunexString& newPartNumber,
                          bool keepQuantity) {
  if (oldPartNumber == newPartNumber) return true;
  const std::vector<int> positions = PartPositions(oldPartNumber);
  if (!keepQuantity || positions.empty()) {
    // DeletePart always succeeds; whether the new part was added, the list tells (see ChangeQuantity).
    (void)DeletePart(oldPartNumber);
    const size_t before = PartPositions(newPartNumber).size();
    (void)AddPart(newPartNumber, 1.0, nullptr, true);
    return PartPositions(newPartNumber).size() > before;
  }
  CQNSeqContainer* items = GetItems();
  const CVariant& entry = items->GetEntries()[positions.front()].value;
  IQNObject* old = entry.GetObject();
  const double quantity = old != nullptr ? BomNumber(old, "QUANTITY") : entry.ToDouble();
  const bool hasMultiplier = BomItemTemplate().hasMultiplier;
  const double multiplier = hasMultiplier ? BomNumber(old, "MULT") : 0;
  // The position was found just now.
  (void)items->Erase(positions.front());
  const size_t before = PartPositions(newPartNumber).size();
  IQNObject* item = AddPart(newPartNumber, quantity, nullptr, !hasMultiplier);
  if (hasMultiplier && item != nullptr) {
    WriteBomNumber(*item, "MULT", multiplier);
    // The totals of an ordinary item are always written; a price-factor part's factor is a plain value.
    (void)UpdateItemTotals(*item, false, quantity);
  }
  return PartPositions(newPartNumber).size() > before;
}

void CCFGBom::Clear() {
  if (CQNSeqContainer* items = GetItems()) items->Reset();
  WriteBomNumber(*this, "EPREIS", 0);
  WriteBomNumber(*this, "GPREIS", 0);
  // A container always takes a plain value; an absent factor is fine.
  (void)SetValue("MASS", CVariant(0.0), nullptr);
  (void)Erase("GLOBALPREISFAK");
}

bool CCFGBom::LinkChildBom(const CLunexString& name, int index, IQNObject* childBill) {
  const std::vector<int> positions = PartPositions(name);
  if (childBill == nullptr || index < 0 || index >= static_cast<int>(positions.size())) return false;
  const int position = positions[index];
  CQNObjectFactory& factory = CQNObjectFactory::Instance();
  CQNSeqContainer* items = GetItems();
  IQNObject* proxy = factory.CreateFrom(childBill, items, CQNObjectFactory::kCreateProxy);
  if (proxy == nullptr || !items->SetOwnedAt(position, CVariant(proxy))) {
    factory.Destroy(proxy);
    return false;
  }
  if (position > 0) {
    if (IQNObject* item = BomItemObject(items->GetEntries()[position - 1].value))
      TakeChildTotals(*item, *childBill);
  }
  return true;
}

void CCFGBom::TakeChildTotals(IQNObject& item, IQNObject& childBill) {
  TakeBomChildTotal(item, childBill, "GPREIS", "EPREIS", "GPREIS");
  TakeBomChildTotal(item, childBill, "MASS", "MASS", "GMASS");
}

// ---- Totals ----------------------------------------------------------------------------------

bool CCFGBom::SumBom() {
  CQNSeqContainer* items = GetItems();
  if (items == nullptr) return true;
  const bool hasMultiplier = BomItemTemplate().hasMultiplier;
  double price = 0;
  double mass = 0;
  for (int pass = 0; pass < 2; ++pass) {
    for (int i = 0; i < items->GetCount(); ++i) {
      const CQNSeqContainer::CEntry& entry = items->GetEntries()[i];
      IQNObject* object = entry.value.GetObject();
      const bool subAssembly = HasBomValue(object, "SUMBOM");
      const bool taken =
          pass == 0 ? !IsPriceFactorPart(entry.name) && BomItemObject(entry.value) != nullptr && !subAssembly
                    : object != nullptr && subAssembly;
      if (!taken) continue;
      double quantity = BomNumber(object, "QUANTITY");
      if (hasMultiplier) quantity *= BomNumber(object, "MULT");
      if (quantity == 0) {
        WriteBomNumber(*object, "GPREIS", 0);
        WriteBomNumber(*object, "GMASS", 0);
        continue;
      }
      double unitPrice = 0;
      if (ReadBomNumber(object, "EPREIS", unitPrice)) {
        WriteBomNumber(*object, "GPREIS", unitPrice * quantity);
        price += unitPrice * quantity;
      }
      double unitMass = 0;
      if (ReadBomNumber(object, "MASS", unitMass)) {
        WriteBomNumber(*object, "GMASS", unitMass * quantity);
        mass += unitMass * quantity;
      }
    }
    WriteBomNumber(*this, "EPREIS", price);
    WriteBomNumber(*this, "GPREIS", price);
    // A container always takes a plain value.
    (void)SetValue("MASS", CVariant(mass), nullptr);
  }
  return true;
}

bool CCFGBom::Update() {
  if (CConfiguratorSwitches::IsBomDisabled()) return false;
  try {
    return SumBom();
  } catch (const std::exception&) {
  } catch (...) {
  }
  CLunexString line;
  line.Format("CCFGBom::Update() Exception: 0x%08X\n", kUpdateExceptionCode);
  QNLogTrace::GetInstance().GetStream() << line;
  return false;
}

// ---- Observation -----------------------------------------------------------------------------

int CCFGBom::OnObjectChange(int phase, IQNObject* object) {
  IQNObject* extraInfo = object != nullptr ? object->GetExInfo() : nullptr;
  const CLunexString partNumber =
      extraInfo != nullptr ? extraInfo->GetValueText("ADATA1", nullptr, nullptr) : CLunexString();
  if (partNumber.empty()) return 0;
  bool changed = true;
  if (phase == 0) changed = ChangeQuantity(partNumber, -1.0);
  if (phase == 1) {
    // Added or not, the list tells (see ChangeQuantity).
    const size_t before = PartPositions(partNumber).size();
    (void)AddPart(partNumber, 1.0, extraInfo, true);
    changed = PartPositions(partNumber).size() > before;
  }
  if (!changed)
    QNLogTrace::GetInstance().GetStream()
        << "CCFGBom: the bill did not take the change of part " << partNumber << "\n";
  return 0;
}
