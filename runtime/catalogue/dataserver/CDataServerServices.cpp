// CDataServerServices.cpp - configuration data, static extra information and the data server's queries.
#include "catalogue/dataserver/CDataServer.h"

#include <set>

#include "catalogue/CatalogueLimits.h"
#include "catalogue/dataserver/CDataDescriptionServer.h"
#include "catalogue/dataserver/CRelation.h"
#include "catalogue/dataserver/CSCritProfileServer.h"
#include "catalogue/dataserver/internal/DataServerSql.h"
#include "catalogue/format/CFormatServer.h"
#include "catalogue/objects/COpTranslator.h"
#include "catalogue/objects/CQNAttribute.h"
#include "catalogue/objects/CQNContainer.h"
#include "catalogue/objects/CQNObjectFactory.h"
#include "catalogue/objects/CQNRange.h"
#include "catalogue/objects/ConfiguratorStandIns.h"
#include "catalogue/store/CQNSStore.h"
#include "foundation/data/CDBServer.h"
#include "foundation/data/IRecSet.h"

namespace {

constexpr const char* kServicesConfigurationQuery =
    "SELECT QNTR_CFG_VALUE.QNCR_IDENT_CFG_OBJECT as QNCR_IDENT_CFG_OBJECT, "
    "QNTR_CFG_VALUE.QNCR_IDENT_ATTRIBUTE as "
    "QNCR_IDENT_ATTRIBUTE, QNTR_CFG_VALUE.QNCR_IDENT as QNCR_IDENT, QNTR_CFG_VALUE.QNCR_BOOL_DEFAULT as "
    "QNCR_BOOL_DEFAULT, QNTR_CFG_CONDITION_COMPLEX.QNCR_ID as QNCR_CONDID FROM QNTR_CFG_VALUE left outer "
    "join "
    "QNTR_CFG_CONDITION_COMPLEX on "
    "QNTR_CFG_VALUE.QNCR_IDENT_CFG_OBJECT=QNTR_CFG_CONDITION_COMPLEX.QNCR_IDENT_CFG_OBJECT "
    "and QNTR_CFG_VALUE.QNCR_IDENT_ATTRIBUTE=QNTR_CFG_CONDITION_COMPLEX.QNCR_IDENT_ATTRIBUTE and "
    "QNTR_CFG_VALUE.QNCR_IDENT=QNTR_CFG_CONDITION_COMPLEX.qncr_OBJ_IDENT and "
    "QNTR_CFG_CONDITION_COMPLEX.QNCR_ID_OBJ_TYPE='3' ORDER BY QNTR_CFG_VALUE.QNCR_IDENT_CFG_OBJECT, "
    "QNTR_CFG_VALUE.QNCR_IDENT_ATTRIBUTE, abs(QNCR_SORT)";
constexpr const char* kServicesProfileIdentQuery =
    "SELECT QNCR_IDENT FROM QNTR_CFG_CONFIG,QNTR_CFG_CLASS WHERE QNCR_ID_PE='@s' AND "
    "QNCR_ID_CONFIG_CONFIG=QNTR_CFG_CONFIG.QNCR_ID ORDER BY QNTR_CFG_CONFIG.QNCR_SORT";
constexpr const char* kServicesSearchProfileQuery =
    "SELECT QNCR_ID_SEARCHPROFILES FROM QNTR_CLASS_SEARCHPROFILES WHERE QNCR_CLASS='@s' ORDER BY QNCR_SORT";
constexpr const char* kServicesFormatQuery =
    "SELECT QNCR_FORMAT FROM QNTR_DESCRIPTION WHERE QNCR_CLASS = '@s' AND QNCR_ATTRIBUTE = '@s'";

CLunexString ServicesFieldText(CDBRecSet& handle, int field) {
  CLunexString text;
  // A column the row does not have gives the empty text.
  if (field >= 0) (void)handle.GetVal(field, text);
  return text;
}

IQNObject* ServicesObjectOf(const CVariant& value) {
  return value.GetType() == CVariant::kTypeObject ? value.GetObject() : nullptr;
}

// The condition of a value row through the attributes' condition lookup, which the configurator
// points at its condition server; null without one.
void* ServicesCondition(const CLunexString& conditionId) {
  if (conditionId.empty()) return nullptr;
  CQNAttributeServices::ConditionLookupFunction lookup = CQNAttributeServices::GetConditionLookup();
  return lookup != nullptr ? lookup(conditionId) : nullptr;
}

// Configuration data of the id, made by the factory so that the configurator's class serves once
// it is registered; the catalogue's own class otherwise.
CCFGDataContainer* ServicesNewConfigurationData(const CLunexString& id) {
  IQNObject* made = CQNObjectFactory::Instance().CreateById(kObjTypeCFGData);
  auto* data = dynamic_cast<CCFGDataContainer*>(made);
  if (data == nullptr) {
    CQNObjectFactory::Instance().Destroy(made);
    data = new CCFGDataContainer();
  }
  // An id is a plain text, which a container always takes.
  (void)data->SetId(id);
  return data;
}

// The key followed by the index in square brackets.
CLunexString ServicesIndexedKey(const CLunexString& key, int index) {
  CLunexString indexed = key;
  indexed += "[";
  indexed += CLunexString(std::to_string(index));
  indexed += "]";
  return indexed;
}

}  // namespace

// --- Configuration data ---

int CDataServer::LoadConfigurationValues(CDBConnection* db, CQNContainer* prototype) {
  if (db == nullptr || prototype == nullptr) return 0;
  CDBRecSet handle;
  const int32_t count = SelectRows(db, kServicesConfigurationQuery, handle);
  if (count < 1) return 0;
  const int objectField = handle.GetFieldNr("QNCR_IDENT_CFG_OBJECT");
  const int attributeField = handle.GetFieldNr("QNCR_IDENT_ATTRIBUTE");
  const int identField = handle.GetFieldNr("QNCR_IDENT");
  const int conditionField = handle.GetFieldNr("QNCR_CONDID");
  const int defaultField = handle.GetFieldNr("QNCR_BOOL_DEFAULT");
  struct CConfigurationRow {
    CLunexString object;
    CLunexString attribute;
    CLunexString ident;
    CLunexString condition;
    bool isDefault;
  };
  std::vector<CConfigurationRow> rows;
  for (handle.GoTop(); !handle.IsEof(); handle.Next()) {
    rows.push_back({ServicesFieldText(handle, objectField), ServicesFieldText(handle, attributeField),
                    ServicesFieldText(handle, identField), ServicesFieldText(handle, conditionField),
                    defaultField >= 0 && handle.GetInt(defaultField) != 0});
  }
  CQNObjectFactory& factory = CQNObjectFactory::Instance();
  CCFGDataContainer* data = nullptr;
  IQNObject* attribute = nullptr;
  CQNRange* range = nullptr;
  CVariant prototypeValue;
  CLunexString currentObject;
  CLunexString currentAttribute;
  for (const CConfigurationRow& row : rows) {
    if (data == nullptr || row.object != currentObject) {
      currentObject = row.object;
      currentAttribute.clear();
      attribute = nullptr;
      auto old = m_configurationData.find(row.object);
      if (old != m_configurationData.end()) {
        factory.Destroy(old->second);
        m_configurationData.erase(old);
      }
      data = ServicesNewConfigurationData(row.object);
      m_configurationData[row.object] = data;
    }
    void* condition = ServicesCondition(row.condition);
    if (attribute == nullptr || row.attribute != currentAttribute) {
      currentAttribute = row.attribute;
      prototypeValue = CVariant();
      // A prototype without the attribute gives the empty value, which the rows then fill.
      (void)prototype->GetValue(row.attribute, prototypeValue, nullptr);
      IQNObject* prototypeObject = ServicesObjectOf(prototypeValue);
      if (prototypeObject != nullptr) {
        attribute = factory.CreateFrom(prototypeObject, data, CQNObjectFactory::kCreateShaped);
      } else {
        attribute = factory.CreateById(kObjTypeAttribute);
        if (attribute != nullptr) {
          // An object that refuses a described value keeps its own; the loader applies what it can.
          (void)attribute->SetValue("RAW", prototypeValue, nullptr);
          CLunexString formatText;
          if (GetFormatText(prototype->GetId(), row.attribute, formatText) && !formatText.empty()) {
            // An object that refuses a described value keeps its own; the loader applies what it can.
            (void)attribute->SetValueText("FORMAT", formatText, nullptr);
          }
        }
      }
      range = nullptr;
      if (attribute == nullptr) continue;
      IQNObject* newRange = factory.CreateById(kObjTypeRange);
      range = dynamic_cast<CQNRange*>(attribute->SetRange(newRange, false, true));
      if (range == nullptr) factory.Destroy(newRange);
      if (!data->AddChild(row.attribute, attribute)) {
        factory.Destroy(attribute);
        attribute = nullptr;
        range = nullptr;
        continue;
      }
    }
    if (attribute == nullptr || range == nullptr) continue;
    IQNObject* prototypeObject = ServicesObjectOf(prototypeValue);
    if (prototypeObject != nullptr) {
      IQNObject* element = factory.CreateFrom(prototypeObject, range, CQNObjectFactory::kCreateCopy);
      if (element != nullptr) {
        // An object that refuses a described value keeps its own; the loader applies what it can.
        // SetCondition always keeps the condition; a copy made for the range cannot own it.
        (void)element->SetValueText("RAW", row.ident, nullptr);
        (void)element->SetCondition(condition);
        (void)range->Add(CVariant(element));
      }
    } else {
      CVariant element = prototypeValue;
      // A text that does not read as the prototype's type is kept as text, as Parse documents.
      (void)element.Parse(prototypeValue.GetType(), row.ident.c_str(), false);
      if (condition != nullptr) {
        IQNObject* wrapper = factory.CreateById(kObjTypeAttribute);
        if (wrapper != nullptr) {
          // An object that refuses a described value keeps its own; the loader applies what it can. The
          // wrapper was made just now, so the range cannot be below it.
          (void)wrapper->SetValue("RAW", element, nullptr);
          (void)wrapper->SetCondition(condition);
          (void)wrapper->SetOwner(range);
          (void)range->Add(CVariant(wrapper));
        }
      } else {
        // A value made for the range cannot own it, so Add takes it.
        (void)range->Add(element);
      }
    }
    // An object that refuses a described value keeps its own; the loader applies what it can.
    if (row.isDefault) (void)attribute->SetValueText("RAW", row.ident, nullptr);
  }
  return count;
}

CCFGDataContainer* CDataServer::GetConfigurationData(const CLunexString& id) {
  if (CQNContainer* cached = FindContainer(id)) return dynamic_cast<CCFGDataContainer*>(cached);
  CCFGDataContainer* data = nullptr;
  auto made = m_configurationData.find(id);
  if (made != m_configurationData.end()) {
    data = dynamic_cast<CCFGDataContainer*>(made->second);
    m_configurationData.erase(made);
  }
  if (data == nullptr) data = ServicesNewConfigurationData(id);
  m_cache[id] = data;
  // The description is optional; the configuration data is cached either way.
  (void)LoadConfigurationDataDescription(data, FindContainer("CLASS-CFG"));
  return data;
}

int CDataServer::LoadConfigurationDataDescription(CQNContainer* target, CQNContainer* prototype) {
  CDBServer* server = GetDBServer();
  if (target == nullptr || prototype == nullptr || server == nullptr) return 0;
  CDBRecSet handle;
  const CStatementVariableMap variables = {{"ID", target->GetId()}};
  const int32_t count = server->SelectStatement("SQL_CFGDATA_DESCRIPTION", handle, variables);
  if (count < 1) return 0;
  const int attributeField = handle.GetFieldNr("QNCR_ATTRIBUTE");
  for (handle.GoTop(); !handle.IsEof(); handle.Next()) {
    const CLunexString name = ServicesFieldText(handle, attributeField);
    // An attribute the configuration values already made keeps its allowed values.
    if (name.empty() || target->GetEntries().count(name) != 0) continue;
    CVariant value;
    if (!prototype->GetValue(name, value, nullptr)) continue;
    if (IQNObject* object = ServicesObjectOf(value)) {
      IQNObject* copy =
          CQNObjectFactory::Instance().CreateFrom(object, target, CQNObjectFactory::kCreateCopy);
      if (copy != nullptr && !target->AddChild(name, copy)) CQNObjectFactory::Instance().Destroy(copy);
    } else {
      // A plain value always replaces an entry.
      (void)target->SetValue(name, value, nullptr);
    }
  }
  return count;
}

int CDataServer::LoadStaticExtraInfo(CQNContainer* prototype) {
  CDBServer* server = GetDBServer();
  if (prototype == nullptr || server == nullptr) return 0;
  CDBRecSet handle;
  const int32_t count = server->SelectStatement("SQL_STATICEXTRAINFO", handle, CStatementVariableMap());
  if (count < 1) return 0;
  const int idField = handle.GetFieldNr("ID");
  const int attributeField = handle.GetFieldNr("EX_ATTR");
  const int valueField = handle.GetFieldNr("EX_VALUE");
  const auto copyPrototype = [&](const CLunexString& id) -> CQNContainer* {
    if (CQNContainer* cached = FindContainer(id)) return cached;
    IQNObject* copy =
        CQNObjectFactory::Instance().CreateFrom(prototype, nullptr, CQNObjectFactory::kCreateCopy);
    auto* container = dynamic_cast<CQNContainer*>(copy);
    if (container == nullptr) {
      CQNObjectFactory::Instance().Destroy(copy);
      return nullptr;
    }
    // An id is a plain text, which a container always takes.
    (void)container->SetId(id);
    m_cache[id] = container;
    return container;
  };
  const bool perAttribute = attributeField >= 0 && valueField >= 0;
  for (handle.GoTop(); !handle.IsEof(); handle.Next()) {
    const CLunexString id = ServicesFieldText(handle, idField);
    if (id.empty()) continue;
    if (!perAttribute) {
      if (FindContainer(id) != nullptr) continue;
      CQNContainer* product = copyPrototype(id);
      // The count of fields found is not needed: the product keeps the prototype's values for the others.
      if (product != nullptr && handle.GetRecSet() != nullptr)
        (void)product->LoadFromRecord(*handle.GetRecSet());
      continue;
    }
    CQNContainer* product = copyPrototype(id);
    if (product == nullptr) continue;
    // An object that refuses a described value keeps its own; the loader applies what it can.
    (void)product->SetValueText(ServicesFieldText(handle, attributeField) + ".RAW",
                                ServicesFieldText(handle, valueField), nullptr);
  }
  return count;
}

CLunexString CDataServer::GetConfigProfileIdent(const CLunexString& productId) {
  const std::vector<CLunexString> idents =
      SelectIdColumn(FillSql(kServicesProfileIdentQuery, {SqlInside(productId)}));
  return idents.empty() ? CLunexString() : idents.front();
}

// --- Single queries ---

std::vector<CLunexString> CDataServer::SelectIdColumn(const CLunexString& sql) {
  std::vector<CLunexString> ids;
  CDBRecSet handle;
  if (SelectRows(GetStandardDB(), sql, handle) < 1) return ids;
  for (handle.GoTop(); !handle.IsEof(); handle.Next()) ids.push_back(ServicesFieldText(handle, 0));
  return ids;
}

CLunexString CDataServer::FindClassByIdent(const CLunexString& identifier) {
  if (identifier.empty()) return CLunexString();
  const std::vector<CLunexString> classes =
      SelectIdColumn(FillSql(m_classOfIdentStatement, {SqlInside(identifier)}));
  return classes.empty() ? CLunexString() : classes.front();
}

CLunexString CDataServer::GetAttributeIdent(const CLunexString& id) {
  CDBServer* server = GetDBServer();
  if (id.empty() || server == nullptr) return CLunexString();
  CDBRecSet handle;
  if (server->SelectStatement("ATTR_IDENTS", handle, CStatementVariableMap{{"ID", id}}) < 1)
    return CLunexString();
  return ServicesFieldText(handle, handle.GetFieldNr("QNCR_IDENT"));
}

CLunexString CDataServer::GetSearchProfileId(const CLunexString& classId, int n) {
  std::set<CLunexString> visited;
  CLunexString current = classId;
  std::vector<CLunexString> profiles;
  // Loads the class unless it is cached; the walk below reads it through the cache.
  (void)GetContainer(classId);
  for (int step = 0; step < kMaxClassHierarchyDepth && !current.empty() && visited.insert(current).second;
       ++step) {
    profiles = SelectIdColumn(FillSql(kServicesSearchProfileQuery, {SqlInside(current)}));
    if (!profiles.empty()) break;
    CQNContainer* parent = GetParentContainer(current);
    current = parent != nullptr ? parent->GetId() : CLunexString();
  }
  if (n < 0 || static_cast<size_t>(n) >= profiles.size()) return CLunexString();
  return profiles[static_cast<size_t>(n)];
}

int CDataServer::GetMaxHierarchyDistance(const CLunexString& classId) {
  CDBRecSet handle;
  if (SelectRows(GetStandardDB(),
                 FillSql("SELECT max(QNCR_DISTANCE) FROM QNTR_SHIERARCHY WHERE QNCR_PARENT='@s'",
                         {SqlInside(classId)}),
                 handle) < 1) {
    return 0;
  }
  return handle.GetInt(0);
}

bool CDataServer::GetFormatText(const CLunexString& classId, const CLunexString& attribute,
                                CLunexString& formatText) {
  const std::vector<CLunexString> formats =
      SelectIdColumn(FillSql(kServicesFormatQuery, {SqlInside(classId), SqlInside(attribute)}));
  if (formats.empty()) return false;
  formatText = formats.front();
  return true;
}

IFormat* CDataServer::GetFormat(const CLunexString& classId, const CLunexString& attribute) {
  CLunexString formatText;
  if (!GetFormatText(classId, attribute, formatText)) return nullptr;
  return GetFormatObject(formatText);
}

IFormat* CDataServer::GetFormatObject(const CLunexString& formatText) {
  if (m_formatServer == nullptr || formatText.empty()) return nullptr;
  return m_formatServer->Get(formatText);
}

IQNObject* CDataServer::FindDataDescription(int kind, const CLunexString& name) {
  return m_descriptionServer != nullptr ? m_descriptionServer->Find(kind, name) : nullptr;
}

IQNObject* CDataServer::GetDataDescription(int kind, const CLunexString& name) {
  return m_descriptionServer != nullptr ? m_descriptionServer->Get(kind, name, nullptr) : nullptr;
}

bool CDataServer::SetAttributeContextInTranslation(bool flag) {
  auto* translator = dynamic_cast<COpTranslator*>(FindDataDescription(kObjTypeOpTranslator, "STD"));
  if (translator == nullptr) return false;
  translator->SetContextFlag(flag);
  return true;
}

// --- Related containers and copies into the store ---

int CDataServer::GetRelatedContainers(const CLunexString& treeName, const CLunexString& nodeId,
                                      const CRelation& relation, std::vector<CQNContainer*>& containers) {
  if (treeName != kDefaultTreeName) return 0;
  const std::vector<CLunexString> ids = SelectIdColumn(relation.GetSQL(nodeId));
  if (ids.empty()) return 0;
  std::vector<CLunexString> missing;
  for (const CLunexString& id : ids) {
    if (FindContainer(id) == nullptr) missing.push_back(id);
  }
  // Classes that do not load stay missing, which the look-ups below answer.
  if (!missing.empty()) (void)LoadClasses(GetStandardDB(), SqlIdList(missing), CLunexString(), true);
  containers.clear();
  containers.reserve(ids.size());
  for (const CLunexString& id : ids) {
    if (CQNContainer* container = GetContainer(id)) containers.push_back(container);
  }
  return static_cast<int>(containers.size());
}

int CDataServer::GetRelatedContainers(const CLunexString& nodeId, const CRelation& relation,
                                      std::vector<CQNContainer*>& containers) {
  return GetRelatedContainers(kDefaultTreeName, nodeId, relation, containers);
}

int CDataServer::CopyRecordSetToStore(IRecSet* recordSet, CQNSStore* store, const CLunexString& key,
                                      const CLunexString& columnName) {
  if (recordSet == nullptr || store == nullptr) return 0;
  recordSet->GoTop();
  if (recordSet->IsEof()) return 0;
  const int column = columnName.empty() ? 0 : recordSet->GetFieldNr(columnName);
  const int columnCount = recordSet->GetNumFields();
  if (column < 0 || column >= columnCount) return 0;
  // The ids are read first: loading a class runs queries of its own.
  std::vector<std::vector<CLunexString>> rows;
  for (; !recordSet->IsEof(); recordSet->Next()) {
    std::vector<CLunexString> row;
    for (int field = 0; field < columnCount; ++field) {
      CLunexString text;
      // A column the row does not have gives the empty text.
      (void)recordSet->GetVal(field, text);
      row.push_back(text);
    }
    rows.push_back(row);
  }
  const bool everyColumn = columnName.empty() && columnCount >= 2;
  int stored = 0;
  for (const auto& row : rows) {
    for (int field = everyColumn ? 0 : column; field < (everyColumn ? columnCount : column + 1); ++field) {
      CQNContainer* container = GetContainer(row[static_cast<size_t>(field)]);
      if (container == nullptr) continue;
      CLunexString path = ServicesIndexedKey(key, stored);
      if (everyColumn) path = ServicesIndexedKey(path, field);
      // A reference: the cache keeps the container, the store never deletes it.
      if (CQNSStore::SetObject(path, container, false, EStoreOwnership::Refer, *store)) ++stored;
    }
  }
  return stored;
}

int CDataServer::CopyContainersToStore(const std::vector<CQNContainer*>& containers, CQNSStore* store,
                                       const CLunexString& key) {
  if (store == nullptr) return 0;
  int stored = 0;
  for (CQNContainer* listed : containers) {
    if (listed == nullptr) continue;
    CQNContainer* container = GetContainer(listed->GetId());
    if (container == nullptr) continue;
    if (CQNSStore::SetObject(ServicesIndexedKey(key, stored), container, false, EStoreOwnership::Refer,
                             *store)) {
      ++stored;
    }
  }
  return stored;
}

// --- Search profiles ---

std::vector<CQNStdSearchCrit>* CDataServer::FindProfile(const CLunexString& name) {
  return m_scritProfileServer != nullptr ? m_scritProfileServer->FindProfile(name) : nullptr;
}

std::vector<CQNStdSearchCrit>* CDataServer::GetProfile(const CLunexString& name) {
  return m_scritProfileServer != nullptr ? m_scritProfileServer->GetProfile(name) : nullptr;
}

bool CDataServer::GetClassValue(const CLunexString& profileName, const CLunexString& valuePath,
                                CVariant& result) {
  return m_scritProfileServer != nullptr &&
         m_scritProfileServer->GetClassValue(profileName, valuePath, result);
}
