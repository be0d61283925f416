// CCFGObjectServer.cpp - loading and caching prototype configuration objects.
#include "configurator/model/CCFGObjectServer.h"

#include "catalogue/objects/CQNAttribute.h"
#include "catalogue/objects/CQNObjectFactory.h"
#include "catalogue/objects/CQNRange.h"
#include "configurator/model/CCFGBom.h"
#include "configurator/model/CCFGData.h"
#include "configurator/model/CCFGObject.h"
#include "configurator/model/ConfiguratorStatements.h"
#include "configurator/model/internal/ConfiguratorDatabase.h"
#include "configurator/model/internal/ConfiguratorObjectSupport.h"
#include "foundation/data/IRecSet.h"

std::unique_ptr<IQNCfgObjectServer> CCFGObjectServer::Make(CDataServer& dataServer) {
  return std::make_unique<CCFGObjectServer>(dataServer);
}

CCFGObjectServer::~CCFGObjectServer() {
  m_objects.clear();
  CCFGObject::ResetItemPrototypes();
  CCFGBom::ResetItemTemplate();
}

IQNObject* CCFGObjectServer::GetObject(const CLunexString& ident) {
  auto found = m_objects.find(ident);
  if (found != m_objects.end()) return found->second.get();
  CCFGObject* loaded = LoadObject(ident);
  if (loaded == nullptr) return nullptr;
  m_objects[ident].reset(loaded);
  return loaded;
}

CQNContainer* CCFGObjectServer::LoadBasePrototype() {
  if (m_basePrototype == nullptr) m_basePrototype = m_dataServer.FindObjectDescription("CFGOBJ");
  return m_basePrototype;
}

CCFGObject* CCFGObjectServer::LoadObject(const CLunexString& ident) {
  CQNContainer* base = LoadBasePrototype();
  if (base == nullptr) return nullptr;
  CDBRecSet objectRows;
  if (m_dataServer.SelectRows(m_dataServer.GetStandardDB(), BuildConfigObjectQuery(ident), objectRows) <= 0)
    return nullptr;
  objectRows.GoTop();
  if (objectRows.IsEof() || objectRows.GetRecSet() == nullptr) return nullptr;
  auto object = std::make_unique<CCFGObject>(*base);
  // A container always takes its id; the count of fields read is not needed.
  (void)object->SetId(ident);
  (void)object->LoadFromRecord(*objectRows.GetRecSet());
  CDBRecSet attributeRows;
  if (m_dataServer.SelectRows(m_dataServer.GetStandardDB(), BuildConfigAttributeQuery(ident),
                              attributeRows) <= 0)
    return nullptr;
  // The count of attributes is not needed: the statement above found some.
  (void)object->LoadAttributes(attributeRows);
  return object.release();
}

namespace {

// VISIBLE of a new item: an attribute carrying the condition, RAW true, or plain true.
void SetConfigItemVisible(CQNContainer& item, void* condition) {
  IQNObject* visible =
      condition != nullptr ? CQNObjectFactory::Instance().CreateById(kObjTypeAttribute) : nullptr;
  if (visible != nullptr && visible->SetValue("RAW", CVariant(true), nullptr) &&
      visible->SetCondition(condition) && item.AddChild("VISIBLE", visible)) {
    return;
  }
  CQNObjectFactory::Instance().Destroy(visible);
  // A container always takes a plain value.
  (void)item.SetValue("VISIBLE", CVariant(true), nullptr);
}

}  // namespace

int CCFGObject::LoadAttributes(CDBRecSet& rows) {
  LoadItemPrototypes();
  CQNRange* sequence = GetSequence();
  if (sequence != nullptr) sequence->Clear();
  const int attributeField = rows.GetFieldNr("ATTRIBUTE");
  const int conditionField = rows.GetFieldNr("CONDID");
  const int objectTypeField = rows.GetFieldNr("OBJTYPE");
  const int autoSelectedField = rows.GetFieldNr("AUTOSELECTED");
  const int controlField = rows.GetFieldNr("CONTROL_TYPE");
  const int minimumField = rows.GetFieldNr("MIN_VALUE");
  const int maximumField = rows.GetFieldNr("MAX_VALUE");
  CDataServer* dataServer = GetConfiguratorDataServer();
  auto* data =
      dataServer != nullptr ? dynamic_cast<CCFGData*>(dataServer->GetConfigurationData(GetId())) : nullptr;
  CQNObjectFactory& factory = CQNObjectFactory::Instance();
  int count = 0;
  for (rows.GoTop(); !rows.IsEof(); rows.Next()) {
    ++count;
    const CLunexString name = ConfiguratorFieldText(rows, attributeField);
    const CLunexString conditionId = ConfiguratorFieldText(rows, conditionField);
    void* condition = dataServer != nullptr && !conditionId.empty()
                          ? dataServer->GetConditionComplex(conditionId)
                          : nullptr;
    // A sequence always takes a plain name.
    if (sequence != nullptr) (void)sequence->Add(CVariant(name));
    const bool childObjectItem = CVariant(ConfiguratorFieldText(rows, objectTypeField)).ToInt() == 1;
    auto* item = dynamic_cast<CQNContainer*>(
        factory.CreateFrom(GetItemPrototype(childObjectItem), this, CQNObjectFactory::kCreateCopy));
    // Without the item prototypes no item can be made; the row still keeps its place.
    if (item == nullptr) continue;
    // A container always takes its id, and the data a flag below an attribute it holds.
    (void)item->SetId(name);
    if (CVariant(ConfiguratorFieldText(rows, autoSelectedField)).ToInt() > 0 && data != nullptr)
      (void)data->SetValue(name + ".AUTOSELECT", CVariant(true), nullptr);
    SetConfigItemVisible(*item, condition);
    const CLunexString minimum = ConfiguratorFieldText(rows, minimumField);
    const CLunexString maximum = ConfiguratorFieldText(rows, maximumField);
    IQNObject* attribute = data != nullptr ? data->AttributeObject(name) : nullptr;
    if (ConfiguratorFieldText(rows, controlField) == "EDIT" && !minimum.empty() && !maximum.empty() &&
        dynamic_cast<CQNAttribute*>(attribute) != nullptr) {
      // Bounds that do not fit leave the range without an interval.
      if (CQNRange* range = GetOrCreateConfiguratorRange(*attribute))
        (void)range->SetInterval(CVariant(CVariant(minimum).ToDouble()),
                                 CVariant(CVariant(maximum).ToDouble()), true, true);
    }
    if (!AddChild(name, item)) {
      factory.Destroy(item);
      continue;
    }
    // The count of fields read is not needed; a container always takes a plain value.
    (void)item->LoadFromRecord(*rows.GetRecSet());
  }
  (void)SetValue("MAXVIEW_LEVEL", CVariant(NextViewLevel(0, data)), nullptr);
  return count;
}
