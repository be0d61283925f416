// CQNConfiguration.cpp - opening, initialising and submitting a configuration; its child nodes
// and edit transactions.
#include "configurator/model/CQNConfiguration.h"

#include <cstdlib>
#include <string>

#include "catalogue/dataserver/CDataServer.h"
#include "catalogue/objects/CContextInfo.h"
#include "catalogue/objects/CObjProxy.h"
#include "catalogue/objects/CQNAttribute.h"
#include "catalogue/objects/CQNObjectFactory.h"
#include "catalogue/objects/CQNRange.h"
#include "catalogue/store/CQNSStore.h"
#include "configurator/model/CCFGBom.h"
#include "configurator/model/CCFGData.h"
#include "configurator/model/CCFGObject.h"
#include "configurator/model/CCFGObjectHandles.h"
#include "configurator/model/CConfiguratorSwitches.h"
#include "configurator/model/internal/ConfiguratorDatabase.h"
#include "configurator/model/internal/ConfiguratorObjectSupport.h"
#include "foundation/app/CRuntimeContext.h"
#include "foundation/log/QNLogTrace.h"
#include "foundation/log/ServerMessages.h"
#include "script/engine/manager/QNBExecuter.h"
#include "script/engine/values/OBVal.h"

namespace {

constexpr const char* kStatusInit = "CFG-STATUS-PROCESS-INIT";
constexpr const char* kStatusComplete = "CFG-STATUS-PROCESS-COMPLETE";
constexpr const char* kObjectAlias = "CONFIGURATIONS_THIS";
constexpr const char* kDataAlias = "CFGDATA_THIS";

// Switches the attribute change notification off for the scope and on again on every way out;
// nested pauses switch it on when the outermost ends.
class CNotificationPause {
public:
  CNotificationPause() {
    if (s_depth++ == 0) CQNConfiguration::SetAttributeNotification(false);
  }
  ~CNotificationPause() {
    if (--s_depth == 0) CQNConfiguration::SetAttributeNotification(true);
  }
  CNotificationPause(const CNotificationPause&) = delete;
  CNotificationPause& operator=(const CNotificationPause&) = delete;

private:
  static inline int s_depth = 0;
};

CLunexString SessionKey(const CLunexString& session, const char* name) {
  return session.empty() ? CLunexString(name) : session + "." + name;
}

// Storing over an alias would follow it and replace its target, so the old alias goes first.
void SetSessionAlias(const CLunexString& session, const char* name, const CLunexString& target) {
  const CLunexString key = SessionKey(session, name);
  // An absent key is fine: the alias is stored afresh below.
  (void)CQNSStore::Delete(key);
  if (!CQNSStore::SetAlias(target, key, false))
    QNLogTrace::GetInstance().Printf("\tError: the configuration alias %s was not stored\n", key.c_str());
}

CLunexString SessionAlias(const CLunexString& session, const char* name) {
  CLunexString target;
  // No alias: the empty path, which every caller takes for "none".
  (void)CQNSStore::GetAlias(SessionKey(session, name), target);
  return target;
}

CLunexString SessionText(const CLunexString& session, const char* name) {
  return CQNSStore::GetStringOr(SessionKey(session, name), "");
}

bool IsDebugOn() { return CRuntimeContext::Instance().IsCatalogDebug(); }

// A copy of the prototype through the factory, free of any owner, or null.
template <class T>
T* CopyOfPrototype(IQNObject* prototype) {
  if (prototype == nullptr) return nullptr;
  IQNObject* copy =
      CQNObjectFactory::Instance().CreateFrom(prototype, nullptr, CQNObjectFactory::kCreateCopy);
  auto* typed = dynamic_cast<T*>(copy);
  if (typed == nullptr) CQNObjectFactory::Instance().Destroy(copy);
  // Detaching from an owner never makes an owner cycle, the only refusal.
  if (typed != nullptr) (void)typed->SetOwner(nullptr);
  return typed;
}

CCFGObject* ObjectPrototype(const CLunexString& ident) {
  CDataServer* dataServer = GetConfiguratorDataServer();
  return dataServer != nullptr ? dynamic_cast<CCFGObject*>(dataServer->GetCfgObjectPrototype(ident))
                               : nullptr;
}

CCFGData* DataPrototype(const CLunexString& ident) {
  CDataServer* dataServer = GetConfiguratorDataServer();
  return dataServer != nullptr && !ident.empty()
             ? dynamic_cast<CCFGData*>(dataServer->GetConfigurationData(ident))
             : nullptr;
}

// Replaces the proxy of that name in the container by one naming the target.
void SetProxy(CQNContainer& container, const char* name, IQNObject* target) {
  CQNObjectFactory& factory = CQNObjectFactory::Instance();
  IQNObject* proxy = factory.CreateFrom(target, nullptr, CQNObjectFactory::kCreateProxy);
  if (proxy != nullptr && !container.AddChild(name, proxy)) factory.Destroy(proxy);
}

// The child container of that name, made when missing.
CQNContainer* ChildContainer(CQNContainer& owner, const char* name) {
  CVariant value;
  if (owner.GetValue(name, value, nullptr)) {
    if (auto* container = dynamic_cast<CQNContainer*>(value.GetObject())) return container;
  }
  IQNObject* made = CQNObjectFactory::Instance().CreateById(kObjTypeContainer);
  auto* container = dynamic_cast<CQNContainer*>(made);
  if (container == nullptr || !owner.AddChild(name, container)) {
    CQNObjectFactory::Instance().Destroy(made);
    return nullptr;
  }
  return container;
}

CCFGObject* ParentObject(CCFGObject* object) {
  return object != nullptr ? dynamic_cast<CCFGObject*>(object->GetOwner(kObjTypeCFGObject)) : nullptr;
}

CCFGData* ParentData(CCFGData* data) {
  return data != nullptr ? dynamic_cast<CCFGData*>(data->GetOwner(kObjTypeCFGData)) : nullptr;
}

// The data node's attribute item (made when missing) with a new RANGE of n empty elements and
// OBJTYPE; the range, or null.
CQNRange* NewDataRange(CCFGData& data, const CLunexString& attributeName, int n, int objectType) {
  IQNObject* item = data.AttributeObject(attributeName);
  if (item == nullptr) {
    IQNObject* made = CQNObjectFactory::Instance().CreateById(kObjTypeContainer);
    if (made == nullptr || !data.AddChild(attributeName, made)) {
      CQNObjectFactory::Instance().Destroy(made);
      return nullptr;
    }
    item = made;
  }
  IQNObject* made = CQNObjectFactory::Instance().CreateById(kObjTypeRange);
  auto* range = dynamic_cast<CQNRange*>(item->SetRange(made, false, true));
  if (range == nullptr) {
    CQNObjectFactory::Instance().Destroy(made);
    return nullptr;
  }
  // A new range takes any size up to its limit (CARD_MIN stays far below it); a container always takes a
  // plain value.
  (void)range->SetSize(n);
  (void)item->SetValue("OBJTYPE", CVariant(objectType), nullptr);
  return range;
}

// A new child node (object or data) from the prototype with OWNERATTR and ROOT.
template <class T>
T* NewChildOfPrototype(IQNObject* prototype, const CLunexString& attributeName, T* root) {
  auto* child = CopyOfPrototype<T>(prototype);
  if (child == nullptr) return nullptr;
  // A container always takes a plain value.
  (void)child->SetValue("OWNERATTR", CVariant(attributeName), nullptr);
  if (root != nullptr) SetProxy(*child, "ROOT", root);
  return child;
}

bool IsChildNodeAttribute(const CVariant& value) {
  IQNObject* item = value.GetObject();
  return item != nullptr && dynamic_cast<CQNContainer*>(item) != nullptr &&
         item->GetValueCopy("OBJTYPE", nullptr).ToInt() == 1;
}

// Stores the object at the position of the range: inserted before position when it is inside,
// else appended; the position it took, or -1.
int PlaceInRange(CQNRange& range, int position, IQNObject* object) {
  const CVariant value(object);
  return position < range.GetSize() ? range.InsertAt(position, value) : range.Add(value);
}

// The path suffix of one level below a node: ".<attr>.RANGE.<index>".
CLunexString LevelSuffix(const CLunexString& attributeName, int index) {
  CLunexString level = ".";
  level += attributeName;
  level += ".RANGE.";
  level += std::to_string(index);
  return level;
}

// The session's configuration store path of the identifier.
CLunexString ConfigurationPath(const CLunexString& session, const CLunexString& ident) {
  return SessionKey(session, "CONFIGURATIONS") + "." + ident;
}

}  // namespace

// ---- Construction -------------------------------------------------------------------------------

CQNConfiguration::CQNConfiguration() {
  // Each constructor makes the two child containers; a missing one is checked where it is used.
  (void)ChildContainer(*this, "CFGDATA");
  (void)ChildContainer(*this, "CONFIG");
}

CQNConfiguration::CQNConfiguration(const CLunexString& ident, const CLunexString& session,
                                   const CLunexString& relPath)
    : CQNConfiguration() {
  // A container always takes its id; a failed start leaves the roots null, which OpenConfiguration checks.
  (void)SetId(ident);
  (void)InitConfiguration(ident, session, relPath);
}

CQNConfiguration::CQNConfiguration(const CQNConfiguration& other) : CQNConfigurationContainer(other) {
  ResolveRoots();
}

CQNConfiguration::~CQNConfiguration() { CCFGObjectHandles::Forget(this); }

int CQNConfiguration::OnLoaded() {
  auto session = GetEntries().find("SESSION_");
  if (session != GetEntries().end()) {
    const CLunexString text = session->second.ToString(-1);
    // Erasing an absent entry is fine; a container always takes a plain value.
    (void)Erase("SESSION_");
    (void)SetValue("SESSION", CVariant(text), nullptr);
  }
  ResolveRoots();
  return 0;
}

void CQNConfiguration::ResolveRoots() {
  const CLunexString id = GetId();
  CVariant value;
  m_rootObject =
      GetValue("CONFIG." + id, value, nullptr) ? dynamic_cast<CCFGObject*>(value.GetObject()) : nullptr;
  m_rootData =
      GetValue("CFGDATA." + id, value, nullptr) ? dynamic_cast<CCFGData*>(value.GetObject()) : nullptr;
  m_currentObject = m_rootObject;
  m_currentData = m_rootData;
  if (m_rootObject != nullptr) {
    SetProxy(*m_rootObject, "ROOT", m_rootObject);
    SetProxy(*this, "ROOTOBJ", m_rootObject);
  }
  if (m_rootData != nullptr) {
    SetProxy(*m_rootData, "ROOT", m_rootData);
    SetProxy(*this, "ROOTDATA", m_rootData);
  }
  RebuildLinks(m_rootObject, m_rootData);
}

void CQNConfiguration::RebuildLinks(CCFGObject* object, CCFGData* data) {
  if (object == nullptr || data == nullptr) return;
  for (const auto& [name, value] : object->GetEntries()) {
    if (!IsChildNodeAttribute(value)) continue;
    CQNRange* objects = object->GetAttrRange(name);
    CQNRange* datas = data->GetAttrRange(name);
    if (objects == nullptr || datas == nullptr) continue;
    for (int i = 0; i < objects->GetSize() && i < datas->GetSize(); ++i) {
      auto* childObject = ConfigRangeElement<CCFGObject>(objects, i);
      auto* childData = ConfigRangeElement<CCFGData>(datas, i);
      if (childObject == nullptr || childData == nullptr) continue;
      SetProxy(*childObject, "ROOT", m_rootObject);
      SetProxy(*childData, "ROOT", m_rootData);
      // AddChildNode refuses only a null child, which the loop skipped.
      (void)object->AddChildNode(childObject);
      data->AddChildNode(childData);
      RebuildLinks(childObject, childData);
    }
  }
}

CLunexString CQNConfiguration::Session() const {
  auto session = GetEntries().find("SESSION");
  return session != GetEntries().end() ? session->second.ToString(-1) : CLunexString();
}

void CQNConfiguration::SetAttributeNotification(bool on) { CQNAttributeServices::SetNotificationSwitch(on); }

// ---- Opening and initialisation -----------------------------------------------------------------

CQNConfiguration* CQNConfiguration::OpenConfiguration(const CLunexString& session,
                                                      const CLunexString& ident) {
  if (ident.empty()) return nullptr;
  const CLunexString path = ConfigurationPath(session, ident);
  IQNObject* stored = nullptr;
  // Nothing stored there: a new configuration is made below.
  (void)CQNSStore::GetObject(path, stored);
  auto* configuration = dynamic_cast<CQNConfiguration*>(stored);
  const bool reused = configuration != nullptr && configuration->GetId() == ident;
  if (!reused) {
    configuration = new CQNConfiguration(ident, session, "CONFIGURATIONS");
    if (configuration->m_rootObject == nullptr || configuration->m_rootData == nullptr) {
      delete configuration;
      return nullptr;
    }
    // The count of the nodes made is not needed; nodes that cannot be made are logged.
    (void)configuration->InstCurrentChildNodes();
    if (!CQNSStore::SetObject(path, configuration, false)) {
      delete configuration;
      return nullptr;
    }
  }
  // Read once per process: the word stays once it holds a bit.
  if (CConfiguratorSwitches::GetConditionEffectFlags() == 0) {
    const CLunexString effect = CQNSStore::GetStringOr("CATALOG.CONFIG.CONDITIONEFFECTFLAG", "");
    CConfiguratorSwitches::SetConditionEffectFlags(CConfiguratorSwitches::ParseConditionEffectFlags(effect));
  }
  SetSessionAlias(session, "CFG_THIS", "CONFIGURATIONS." + ident);
  // A failed start was logged by InitConfiguration and leaves the roots, which the caller's actions check.
  (void)configuration->OnSubmitEvent(!reused);
  return configuration;
}

bool CQNConfiguration::InitConfiguration(const CLunexString& ident, const CLunexString& session,
                                         const CLunexString& relPath) {
  if (m_rootObject != nullptr && m_rootData != nullptr) {
    const CLunexString configured = SessionText(session, "CFG_THIS.ID");
    const CLunexString rooted = SessionText(session, "CONFIGURATIONS_THIS.ROOT.ID");
    if ((!configured.empty() && configured != ident) || rooted != ident) {
      SetSessionAlias(session, kObjectAlias, relPath + "." + ident + ".CONFIG." + ident);
      SetSessionAlias(session, kDataAlias, relPath + "." + ident + ".CFGDATA." + ident);
      m_currentObject = m_rootObject;
      m_currentData = m_rootData;
    }
    return true;
  }
  QNLogTrace& log = QNLogTrace::GetInstance();
  log.Printf("\tInit Configuration (%s)...\n", ident.c_str());
  CNotificationPause pause;
  bool result = InitRootObject(ident, session, relPath);
  result = InitRootData(ident, session, relPath) && result;
  if (result) {
    // The session node is an object node, so a setter below it always stores; a container always takes a
    // plain value.
    (void)CQNSStore::SetString(SessionKey(session, relPath.c_str()) + ".CURRENTCONFIGID", ident);
    (void)SetValue("RELPATH", CVariant(relPath), nullptr);
    (void)SetValue("SESSION", CVariant(session), nullptr);
    log.Printf("\tInit Configuration (%s) complete\n", ident.c_str());
  }
  return result;
}

bool CQNConfiguration::InitRootObject(const CLunexString& ident, const CLunexString& session,
                                      const CLunexString& relPath) {
  auto* root = CopyOfPrototype<CCFGObject>(ObjectPrototype(ident));
  CQNContainer* config = ChildContainer(*this, "CONFIG");
  if (root == nullptr || config == nullptr || !config->AddChild(root->GetId(), root)) {
    delete root;
    QNLogTrace::GetInstance().Printf("\tError: Init Configuration (%s) CFGObject not found\n", ident.c_str());
    return false;
  }
  m_rootObject = m_currentObject = root;
  SetSessionAlias(session, kObjectAlias, relPath + "." + ident + ".CONFIG." + ident);
  SetProxy(*root, "ROOT", root);
  // A container always takes plain values.
  (void)root->SetValue("STATUS", CVariant(kStatusInit), nullptr);
  (void)root->SetValue("VISITED", CVariant(true), nullptr);
  SetProxy(*this, "ROOTOBJ", root);
  return true;
}

bool CQNConfiguration::InitRootData(const CLunexString& ident, const CLunexString& session,
                                    const CLunexString& relPath) {
  auto* root = CopyOfPrototype<CCFGData>(DataPrototype(ident));
  CQNContainer* data = ChildContainer(*this, "CFGDATA");
  if (root == nullptr || data == nullptr || !data->AddChild(root->GetId(), root)) {
    delete root;
    QNLogTrace::GetInstance().Printf("\tError: Init Configuration (%s) CFGData not found\n", ident.c_str());
    return false;
  }
  m_rootData = m_currentData = root;
  SetSessionAlias(session, kDataAlias, relPath + "." + ident + ".CFGDATA." + ident);
  SetProxy(*root, "ROOT", root);
  SetProxy(*this, "ROOTDATA", root);
  // Extra information that cannot be loaded is logged; the data works without it.
  (void)root->LoadExtraInfo();
  return true;
}

// ---- Submit and conditions ----------------------------------------------------------------------

bool CQNConfiguration::OnSubmitEvent(bool runScripts) {
  const CLunexString session = Session();
  const CLunexString relPath = GetValueText("RELPATH", nullptr, nullptr);
  const bool result = InitConfiguration(GetId(), session, relPath);
  if (!runScripts) return result;
  QNBExecuter* executer = QNBExecuter::GetInstance();
  const CLunexString metaScript =
      m_rootObject != nullptr ? m_rootObject->GetValueText("META_SCRIPT", nullptr, nullptr) : CLunexString();
  if (executer != nullptr) {
    QNB::OBVal scriptResult;
    if (!metaScript.empty()) {
      // A failing script is reported by the engine; the conditions below still run.
      (void)executer->ExecScript(scriptResult, nullptr, session.c_str(), metaScript, nullptr);
    } else {
      const CLunexString eventKey = SessionKey(session, "QNSUBMITEVENT");
      const CLunexString parameterKey = SessionKey(session, "QNSUBMITEVENTPAR1");
      const CLunexString event = SessionText(session, "QNSUBMITEVENT");
      const CLunexString parameter = SessionText(session, "QNSUBMITEVENTPAR1");
      // The session node is an object node, so a setter below it always stores; a failing script is reported
      // by the engine.
      (void)CQNSStore::SetString(eventKey, "INIT");
      (void)CQNSStore::SetString(parameterKey, GetId());
      (void)executer->ExecScript(scriptResult, nullptr, session.c_str(), "Config", nullptr);
      (void)CQNSStore::SetString(eventKey, event);
      (void)CQNSStore::SetString(parameterKey, parameter);
    }
  }
  CContextInfo context;
  context.SetSession(&session);
  context.ObjectRef(kDataAlias) = m_rootData;
  context.ObjectRef(kObjectAlias) = m_rootObject;
  // Both report through the context and the log; the event's answer is whether the configuration started.
  (void)EvaluateConditions(&context);
  (void)AutoSelect(&context, 0);
  return result;
}

bool CQNConfiguration::EvaluateConditions(IQNContext* context) {
  if (!CConfiguratorSwitches::AreConditionsOn()) return true;
  if (m_currentData == nullptr || m_currentObject == nullptr) return false;
  return m_currentData->EvaluateValueConditions(context) && m_currentObject->EvaluateAttrConditions(context);
}

int CQNConfiguration::AutoSelect(IQNContext* context, int depth) {
  return m_currentData != nullptr ? m_currentData->AutoSelect(context, depth) : 0;
}

// ---- Questions forwarded to the trees -----------------------------------------------------------

bool CQNConfiguration::IsAnyRowSelected(CDBRecSet& rows) {
  return m_rootData != nullptr && m_rootData->IsAnyRowSelected(rows, -1);
}

bool CQNConfiguration::IsValueSelectedIn(const CLunexString& nodeId, const CLunexString& attributeName,
                                         const CLunexString& value) {
  return m_rootData != nullptr && m_rootData->IsValueSelectedIn(nodeId, attributeName, value, -1);
}

bool CQNConfiguration::IsValueSelected(const CLunexString& attributeName, const CLunexString& value,
                                       bool intervalResult) {
  return m_rootData != nullptr && m_rootData->IsValueSelected(attributeName, value, -1, intervalResult);
}

bool CQNConfiguration::IsValueSelectedAnywhere(const CLunexString& value) {
  return m_rootData != nullptr && m_rootData->IsValueSelectedAnywhere(value, -1);
}

bool CQNConfiguration::FindVisibleNode(const CLunexString& nodeId) {
  return m_rootObject != nullptr && m_rootObject->FindVisibleNode(nodeId, -1);
}

bool CQNConfiguration::IsComplete(const CLunexString& path) {
  if (m_currentObject == nullptr || m_currentData == nullptr) return false;
  if (path.empty()) return m_currentObject->IsComplete(m_currentData, true);
  CCFGObject* object = m_currentObject->GetCFGObject(path);
  CCFGData* data = m_currentData->GetCFGData(path);
  return object != nullptr && data != nullptr && object->IsComplete(data, true);
}

bool CQNConfiguration::SetAttributeState(const CLunexString& attributeName, const CLunexString& state,
                                         bool flag) {
  if (m_currentObject == nullptr) return false;
  if (state == "disable" || state == "enable") {
    const bool disabled = state == "disable" ? flag : !flag;
    const bool objectDone = m_currentObject->SetAttrGuiDisabled(attributeName, disabled);
    const bool dataDone =
        m_currentData != nullptr && m_currentData->SetAttributeDisabled(attributeName, disabled);
    return objectDone && dataDone;
  }
  if (state == "tcexclude") return m_currentObject->SetAttrTypeCodeExcluded(attributeName, flag);
  return true;
}

bool CQNConfiguration::SetValueState(const CLunexString& attributeName, const CLunexString& value,
                                     const CLunexString& state, bool flag) {
  if (m_currentData == nullptr || (state != "disable" && state != "enable")) return false;
  return m_currentData->SetValueState(attributeName, value, CConfiguratorSwitches::kEffectDisable,
                                      state == "disable" ? flag : !flag);
}

CCFGObject* CQNConfiguration::FindConfigObject(const CLunexString& path) {
  if (path.empty()) return m_currentObject;
  const CLunexString prefix = CLunexString(kObjectAlias) + ".";
  if (path == kObjectAlias) return m_currentObject;
  if (path.compare(0, prefix.size(), prefix) == 0)
    return m_currentObject != nullptr ? m_currentObject->GetCFGObject(path.substr(prefix.size())) : nullptr;
  return m_rootObject != nullptr ? m_rootObject->GetCFGObject(path) : nullptr;
}

CCFGObject* CQNConfiguration::GetChildObject(const CLunexString& attributeName, int index) {
  return m_currentObject != nullptr
             ? ConfigRangeElement<CCFGObject>(m_currentObject->GetAttrRange(attributeName), index)
             : nullptr;
}

int CQNConfiguration::LoadExtraInfoExt() {
  return m_currentData != nullptr ? m_currentData->LoadExtraInfoExtension(true, false) : 0;
}

// ---- Instantiation ------------------------------------------------------------------------------

int CQNConfiguration::InstCurrentChildNodes() { return InstChildNodes(m_currentObject, m_currentData); }

int CQNConfiguration::InstChildNodes(CCFGObject* object, CCFGData* data) {
  if (object == nullptr || data == nullptr) return 0;
  const bool objectReady = object->GetValueCopy("ISINIT", nullptr).ToBool();
  if (objectReady && (data->GetState() & 2) != 0) return 0;
  CNotificationPause pause;
  const bool debug = IsDebugOn();
  int count = 0;
  for (const auto& [name, value] : object->GetEntries()) {
    if (!IsChildNodeAttribute(value)) continue;
    IQNObject* item = value.GetObject();
    const int n = item->GetValueCopy("CARD_MIN", nullptr).ToInt();
    const int objectType = item->GetValueCopy("OBJTYPE", nullptr).ToInt();
    if (n < 1) {
      // A range that cannot be made shows as a node without children.
      (void)object->GetOrCreateAttrRange(name);
      (void)NewDataRange(*data, name, 0, objectType);
      continue;
    }
    const CLunexString prototype = item->GetValueText("PROTOTYPE", nullptr, nullptr);
    CCFGObject* objectPrototype = objectReady ? nullptr : ObjectPrototype(prototype);
    CCFGData* dataPrototype = DataPrototype(prototype);
    if (dataPrototype == nullptr) {
      if (debug)
        ServerMessage(
            "CFG",
            "#Error - CFG | 'CQNConfiguration::InstChildNodes': Database Error: CFG-Data for Childnode "
            "not found - %s, Prototype %s\n",
            name.c_str(), prototype.c_str());
      continue;
    }
    if (!objectReady && objectPrototype == nullptr) {
      if (debug)
        ServerMessage(
            "CFG",
            "#Error - CFG | 'CQNConfiguration::InstChildNodes': CFG-Object for Childnode not found - %s, "
            "Prototype %s\n",
            name.c_str(), prototype.c_str());
      continue;
    }
    CQNRange* objects = object->GetAttrRange(name);
    if (objects == nullptr) {
      objects = object->GetOrCreateAttrRange(name);
      // A new range takes any size up to its limit; CARD_MIN stays far below it.
      if (objects != nullptr) (void)objects->SetSize(n);
    }
    CQNRange* datas = NewDataRange(*data, name, n, objectType);
    if (objects == nullptr || datas == nullptr) continue;
    for (int i = 0; i < n; ++i) {
      CCFGObject* childObject = nullptr;
      if (objectReady) {
        childObject = ConfigRangeElement<CCFGObject>(objects, i);
      } else {
        childObject = NewChildOfPrototype(objectPrototype, name, m_rootObject);
        if (childObject != nullptr && !objects->SetAt(i, CVariant(static_cast<IQNObject*>(childObject)))) {
          delete childObject;
          childObject = nullptr;
        }
        // AddChildNode refuses only a null child.
        if (childObject != nullptr) (void)object->AddChildNode(childObject);
      }
      CCFGData* childData = NewChildOfPrototype(dataPrototype, name, m_rootData);
      if (childData != nullptr && !datas->SetAt(i, CVariant(static_cast<IQNObject*>(childData)))) {
        delete childData;
        childData = nullptr;
      }
      if (childData != nullptr) data->AddChildNode(childData);
      if (debug)
        ServerMessage(
            "CFG1",
            "#Info - CFG | 'CQNConfiguration::InstChildNodes': Parent = %s, Child = %s, Index = %ld, "
            "Tree depth = %ld, Attr = %s\n",
            object->GetId().c_str(), childObject != nullptr ? childObject->GetId().c_str() : "",
            static_cast<long>(i), 1L, name.c_str());
    }
    count += n;
  }
  data->SetStateFlag(2, true);
  // A container always takes a plain value.
  (void)object->SetValue("ISINIT", CVariant(true), nullptr);
  return count;
}

int CQNConfiguration::InstChildNodes(CCFGObject* object, int depth, int maximumDepth) {
  if (object == nullptr || object->GetValueCopy("ISINIT", nullptr).ToBool()) return 0;
  if (depth > maximumDepth) return -1;
  CNotificationPause pause;
  int count = 0;
  for (const auto& [name, value] : object->GetEntries()) {
    if (!IsChildNodeAttribute(value)) continue;
    IQNObject* item = value.GetObject();
    const int n = item->GetValueCopy("CARD_MIN", nullptr).ToInt();
    if (n < 1 || dynamic_cast<CQNRange*>(item->GetRange()) != nullptr) continue;
    const CLunexString prototypeIdent = item->GetValueText("PROTOTYPE", nullptr, nullptr);
    CCFGObject* prototype = ObjectPrototype(prototypeIdent);
    if (prototype == nullptr) {
      if (IsDebugOn())
        ServerMessage(
            "CFG",
            "#Error - CFG | 'CQNConfiguration::InstChildNodes': CFG-Object for Childnode not found - %s, "
            "Prototype %s\n",
            name.c_str(), prototypeIdent.c_str());
      continue;
    }
    CQNRange* objects = object->GetOrCreateAttrRange(name);
    if (objects == nullptr || !objects->SetSize(n)) continue;
    for (int i = 0; i < n; ++i) {
      CCFGObject* child = NewChildOfPrototype(prototype, name, m_rootObject);
      if (child == nullptr) continue;
      if (!objects->SetAt(i, CVariant(static_cast<IQNObject*>(child)))) {
        delete child;
        continue;
      }
      if (IsDebugOn())
        ServerMessage(
            "CFG1",
            "#Info - CFG | 'CQNConfiguration::InstChildNodes': Parent = %s, Child = %s, Index = %ld, "
            "Tree depth = %ld, Attr = %s\n",
            object->GetId().c_str(), child->GetId().c_str(), static_cast<long>(i),
            static_cast<long>(depth + 1), name.c_str());
      // AddChildNode refuses only a null child, which the loop skipped.
      (void)object->AddChildNode(child);
      const int nested = InstChildNodes(child, depth + 1, maximumDepth);
      if (nested < 0) return count;
      count += nested + 1;
    }
  }
  // A container always takes a plain value.
  (void)object->SetValue("ISINIT", CVariant(true), nullptr);
  return count;
}

// ---- Adding, copying and deleting child nodes ---------------------------------------------------

int CQNConfiguration::NewChildNode(const CLunexString& attributeName, int index) {
  if (m_currentObject == nullptr || m_currentData == nullptr) return -1;
  CNotificationPause pause;
  CQNRange* objects = m_currentObject->GetOrCreateAttrRange(attributeName);
  if (objects == nullptr) return -1;
  const int count = objects->GetSize();
  // A limit below 1 is no limit: the structure table leaves CARD_MAX empty for those.
  const int limit = m_currentObject->GetValueCopy(attributeName + ".CARD_MAX", nullptr).ToInt();
  if (count > 0 && limit >= 1 && (index + 1 >= limit || count >= limit)) {
    QNLogTrace::GetInstance().Printf(
        "Error: NewChildNode() - cfg: %s, attr: %s, idx: %ld, childcount: %ld, card max: %ld\n",
        GetId().c_str(), attributeName.c_str(), static_cast<long>(index), static_cast<long>(count),
        static_cast<long>(limit));
    return -1;
  }
  const CLunexString prototype =
      m_currentObject->GetValueText(attributeName + ".PROTOTYPE", nullptr, nullptr);
  CCFGObject* childObject = NewChildOfPrototype(ObjectPrototype(prototype), attributeName, m_rootObject);
  if (childObject == nullptr) {
    if (IsDebugOn())
      ServerMessage("CFG",
                    "#Error - CFG | 'CQNConfiguration::NewChildNode()': CFG object for Attr (%s) not found\n",
                    attributeName.c_str());
    return -1;
  }
  const int position = PlaceInRange(*objects, index + 1, childObject);
  if (position < 0) {
    delete childObject;
    return -1;
  }
  // AddChildNode refuses only a null child, checked above.
  (void)m_currentObject->AddChildNode(childObject);

  CCFGData* childData = NewChildOfPrototype(DataPrototype(prototype), attributeName, m_rootData);
  CQNRange* datas = m_currentData->GetOrCreateAttrRange(attributeName);
  if (datas == nullptr) datas = NewDataRange(*m_currentData, attributeName, 0, 1);
  if (childData == nullptr || datas == nullptr) {
    if (IsDebugOn())
      ServerMessage("CFG",
                    "#Error - CFG | 'CQNConfiguration::NewChildNode()': CFG data for Attr (%s) not found\n",
                    attributeName.c_str());
    // The object side goes again, so that both trees keep the same shape.
    (void)m_currentObject->RemoveChildNode(childObject);
    (void)objects->RemoveAt(position);
    delete childData;
    return -1;
  }
  // A container always takes a plain value.
  (void)m_currentData->AttributeObject(attributeName)->SetValue("OBJTYPE", CVariant(1), nullptr);
  if (PlaceInRange(*datas, position, childData) < 0) {
    delete childData;
    return position;
  }
  m_currentData->AddChildNode(childData);
  return position;
}

bool CQNConfiguration::CopyChildNode(const CLunexString& attributeName, int index) {
  if (m_currentObject == nullptr || m_currentData == nullptr) return false;
  CQNRange* objects = m_currentObject->GetAttrRange(attributeName);
  CQNRange* datas = m_currentData->GetAttrRange(attributeName);
  auto* sourceObject = ConfigRangeElement<CCFGObject>(objects, index);
  auto* sourceData = ConfigRangeElement<CCFGData>(datas, index);
  if (sourceObject == nullptr || sourceData == nullptr) return false;
  CNotificationPause pause;
  auto* objectCopy = CopyOfPrototype<CCFGObject>(sourceObject);
  auto* dataCopy = CopyOfPrototype<CCFGData>(sourceData);
  bool done = false;
  if (objectCopy != nullptr && PlaceInRange(*objects, index + 1, objectCopy) >= 0) {
    // AddChildNode refuses only a null child, checked above.
    (void)m_currentObject->AddChildNode(objectCopy);
  } else {
    delete objectCopy;
  }
  if (dataCopy != nullptr && PlaceInRange(*datas, index + 1, dataCopy) >= 0) {
    m_currentData->AddChildNode(dataCopy);
    done = true;
  } else {
    delete dataCopy;
  }
  return done;
}

bool CQNConfiguration::DeleteChildNode(const CLunexString& attributeName, int index) {
  if (m_currentObject == nullptr || m_currentData == nullptr) return false;
  CNotificationPause pause;
  CQNRange* objects = m_currentObject->GetAttrRange(attributeName);
  if (auto* child = ConfigRangeElement<CCFGObject>(objects, index)) {
    // A child never linked as a node has nothing to unlink; the index was found just now.
    (void)m_currentObject->RemoveChildNode(child);
    (void)objects->RemoveAt(index);
  }
  CQNRange* datas = m_currentData->GetAttrRange(attributeName);
  if (datas == nullptr || index < 0 || index >= datas->GetSize()) return false;
  // A child that was never linked as a node has nothing to unlink.
  if (auto* child = ConfigRangeElement<CCFGData>(datas, index)) (void)m_currentData->RemoveChildNode(child);
  return datas->RemoveAt(index);
}

// ---- Moving the current node --------------------------------------------------------------------

bool CQNConfiguration::EnterChildData(const CLunexString& attributeName, int index, bool backup) {
  auto* child = m_currentData != nullptr
                    ? ConfigRangeElement<CCFGData>(m_currentData->GetAttrRange(attributeName), index)
                    : nullptr;
  if (child == nullptr) return false;
  m_currentData = child;
  if (backup) {
    child->CreateBackup();
    // Extra information that cannot be loaded is logged; the data works without it.
    (void)child->LoadExtraInfo();
  }
  return true;
}

bool CQNConfiguration::EnterChildObject(const CLunexString& attributeName, int index, bool backup) {
  CCFGObject* child = GetChildObject(attributeName, index);
  if (child == nullptr) return false;
  m_currentObject = child;
  if (backup) {
    child->CreateBackup();
    // Nodes that cannot be made are logged; the count is not needed. A container always takes a plain value.
    if (!child->GetValueCopy("ISINIT", nullptr).ToBool()) (void)InstCurrentChildNodes();
    (void)child->SetValue("STATUS", CVariant(kStatusInit), nullptr);
  }
  return true;
}

bool CQNConfiguration::EditChildNode(const CLunexString& attributeName, int index) {
  if (index < 0) return false;
  QNLogTrace& log = QNLogTrace::GetInstance();
  log.Printf("\tCQNConfiguration::EditChildNode (%s,%s) ...\n", GetId().c_str(), attributeName.c_str());
  const CLunexString session = Session();
  const CLunexString objectPath = SessionAlias(session, kObjectAlias);
  const CLunexString dataPath = SessionAlias(session, kDataAlias);
  const CLunexString level = LevelSuffix(attributeName, index);
  SetSessionAlias(session, kObjectAlias, objectPath + level);
  SetSessionAlias(session, kDataAlias, dataPath + level);
  bool entered = false;
  {
    CNotificationPause pause;
    CCFGData* previousData = m_currentData;
    entered = EnterChildData(attributeName, index, true);
    if (entered && !EnterChildObject(attributeName, index, true)) {
      // The data side goes back, so that both current nodes stay a pair.
      m_currentData->DropBackup();
      m_currentData = previousData;
      entered = false;
    }
  }
  if (!entered) {
    // The aliases go back to the node that stays current.
    SetSessionAlias(session, kObjectAlias, objectPath);
    SetSessionAlias(session, kDataAlias, dataPath);
    return false;
  }
  log.Printf("\tCQNConfiguration::EditChildNode done\n");
  return true;
}

bool CQNConfiguration::EnterChildNode(const CLunexString& attributeName, int index) {
  CCFGData* previousData = m_currentData;
  if (!EnterChildData(attributeName, index, false)) return false;
  if (!EnterChildObject(attributeName, index, false)) {
    // The data side goes back, so that both current nodes stay a pair.
    m_currentData = previousData;
    return false;
  }
  const CLunexString session = Session();
  const CLunexString level = LevelSuffix(attributeName, index);
  SetSessionAlias(session, kObjectAlias, SessionAlias(session, kObjectAlias) + level);
  SetSessionAlias(session, kDataAlias, SessionAlias(session, kDataAlias) + level);
  return true;
}

bool CQNConfiguration::LeaveLevels(int count) {
  const int levels = std::abs(count);
  const CLunexString session = Session();
  CLunexString objectPath = SessionAlias(session, kObjectAlias);
  CLunexString dataPath = SessionAlias(session, kDataAlias);
  int climbed = 0;
  for (; climbed < levels; ++climbed) {
    CCFGObject* parentObject = ParentObject(m_currentObject);
    CCFGData* parentData = ParentData(m_currentData);
    if (parentObject == nullptr || parentData == nullptr) break;
    m_currentObject = parentObject;
    m_currentData = parentData;
    objectPath = ParentNodePath(objectPath);
    dataPath = ParentNodePath(dataPath);
  }
  if (climbed > 0) {
    SetSessionAlias(session, kObjectAlias, objectPath);
    SetSessionAlias(session, kDataAlias, dataPath);
  }
  return levels > 0 && climbed == levels;
}

CLunexString CQNConfiguration::ParentNodePath(const CLunexString& path) {
  const size_t last = path.rfind('.');
  if (last == CLunexString::npos) return CLunexString();
  CLunexString parent = path.substr(0, last);
  const size_t before = parent.rfind('.');
  const CLunexString component = before == CLunexString::npos ? parent : parent.substr(before + 1);
  if (component == "RANGE" && before != CLunexString::npos) {
    parent = parent.substr(0, before);
    const size_t attribute = parent.rfind('.');
    parent = attribute == CLunexString::npos ? CLunexString() : parent.substr(0, attribute);
  }
  return parent;
}

IQNObject* CQNConfiguration::FindStoreObject(const CLunexString& path) {
  const auto unproxied = [](IQNObject* object) {
    auto* proxy = dynamic_cast<IQNObjProxy*>(object);
    return proxy != nullptr ? proxy->GetTarget(true) : object;
  };
  IQNObject* node = nullptr;
  CLunexString rest;
  if (!CQNSStore::FindObjectNode(path, node, rest) || node == nullptr) return nullptr;
  if (rest.empty()) return unproxied(node);
  CVariant value;
  return node->GetValue(rest, value, nullptr) ? unproxied(value.GetObject()) : nullptr;
}

// ---- Edit transactions --------------------------------------------------------------------------

bool CQNConfiguration::CommitChildNode(bool check) {
  if (m_currentObject == nullptr || m_currentData == nullptr) return false;
  // A container always takes plain values.
  (void)m_currentObject->SetValue("VISITED", CVariant(true), nullptr);
  (void)m_currentObject->SetValue("PROVISIONAL", CVariant(false), nullptr);
  if (check && !m_currentObject->IsComplete(m_currentData, true)) return false;
  m_currentObject->DropBackup();
  // A container always takes a plain value.
  (void)m_currentObject->SetValue("STATUS", CVariant(kStatusComplete), nullptr);
  m_currentData->DropBackup();
  CCFGObject* parentObject = ParentObject(m_currentObject);
  CCFGData* parentData = ParentData(m_currentData);
  if (parentObject != nullptr && parentData != nullptr) {
    m_currentObject = parentObject;
    m_currentData = parentData;
    const CLunexString session = Session();
    SetSessionAlias(session, kObjectAlias, ParentNodePath(SessionAlias(session, kObjectAlias)));
    SetSessionAlias(session, kDataAlias, ParentNodePath(SessionAlias(session, kDataAlias)));
  }
  return m_currentObject != nullptr && m_currentData != nullptr;
}

bool CQNConfiguration::LeaveChildObject(CLunexString& attributeName, int& index, bool& provisional) {
  if (m_currentObject == nullptr) return false;
  CCFGObject* edited = m_currentObject;
  CCFGObject* parent = ParentObject(edited);
  if (!edited->HasBackup()) {
    if (parent != nullptr) return true;
    // Cancelling at the root closes the object side.
    if (CCFGBom* bill = edited->GetBOM()) bill->Clear();
    // An absent alias is fine: the object side is closed either way.
    (void)CQNSStore::Delete(SessionKey(Session(), kObjectAlias));
    m_rootObject = m_currentObject = nullptr;
    // Erasing an absent entry is fine.
    (void)Erase("ROOTOBJ");
    (void)Erase("CONFIG");
    return true;
  }
  CCFGObject* backup = edited->ReleaseBackup();
  attributeName = backup->GetValueText("OWNERATTR", nullptr, nullptr);
  provisional = backup->GetValueCopy("PROVISIONAL", nullptr).ToBool();
  CQNRange* range = parent != nullptr ? parent->GetAttrRange(attributeName) : nullptr;
  index = parent != nullptr ? parent->IndexOfChild(attributeName, edited) : -1;
  if (range == nullptr || index < 0) {
    delete backup;
    return false;
  }
  // ReplaceChildNode refuses only a null new child; detaching never makes an owner cycle.
  (void)parent->ReplaceChildNode(edited, backup);
  (void)backup->SetOwner(nullptr);
  if (!range->SetAt(index, CVariant(static_cast<IQNObject*>(backup)))) {
    delete backup;
    return false;
  }
  m_currentObject = parent;
  // False only when there is no bill to link, or bills are switched off.
  (void)parent->LinkBOM(false);
  return true;
}

bool CQNConfiguration::LeaveChildData() {
  if (m_currentData == nullptr) return false;
  CCFGData* edited = m_currentData;
  CCFGData* parent = ParentData(edited);
  if (!edited->HasBackup()) {
    if (parent != nullptr) return true;
    // An absent alias is fine: the data side is closed either way.
    (void)CQNSStore::Delete(SessionKey(Session(), kDataAlias));
    m_rootData = m_currentData = nullptr;
    // Erasing an absent entry is fine.
    (void)Erase("ROOTDATA");
    (void)Erase("CFGDATA");
    return true;
  }
  CCFGData* backup = edited->ReleaseBackup();
  const CLunexString attributeName = backup->GetValueText("OWNERATTR", nullptr, nullptr);
  CQNRange* range = parent != nullptr ? parent->GetAttrRange(attributeName) : nullptr;
  const int index = ConfiguratorRangeIndexOf(range, edited);
  if (index < 0) {
    delete backup;
    return false;
  }
  // A node never linked has nothing to unlink; detaching never makes an owner cycle.
  (void)parent->RemoveChildNode(edited);
  (void)backup->SetOwner(nullptr);
  if (!range->SetAt(index, CVariant(static_cast<IQNObject*>(backup)))) {
    delete backup;
    return false;
  }
  parent->AddChildNode(backup);
  m_currentData = parent;
  return true;
}

bool CQNConfiguration::CancelChildNode() {
  const CLunexString session = Session();
  const CLunexString objectPath = SessionAlias(session, kObjectAlias);
  const CLunexString dataPath = SessionAlias(session, kDataAlias);
  CLunexString attributeName;
  int index = -1;
  bool provisional = false;
  bool left = false;
  {
    CNotificationPause pause;
    const bool objectLeft = LeaveChildObject(attributeName, index, provisional);
    left = LeaveChildData() && objectLeft;
  }
  if (left && provisional && !attributeName.empty() && index >= 0 && DeleteChildNode(attributeName, index) &&
      m_currentObject != nullptr)
    // False only when there is no bill to link, or bills are switched off.
    (void)m_currentObject->LinkBOM(true);
  SetSessionAlias(session, kObjectAlias, ParentNodePath(objectPath));
  SetSessionAlias(session, kDataAlias, ParentNodePath(dataPath));
  return left;
}

bool CQNConfiguration::ResetCurrentNode() {
  if (m_currentObject == nullptr || m_currentData == nullptr) return false;
  CNotificationPause pause;
  const bool dataReset = m_currentData->ResetFromPrototype();
  const bool objectReset = m_currentObject->ResetFromPrototype();
  // A container always takes a plain value; nodes that cannot be made are logged.
  (void)m_currentObject->SetValue("STATUS", CVariant(kStatusInit), nullptr);
  (void)InstCurrentChildNodes();
  if (m_rootObject != nullptr && m_rootData != nullptr) {
    CLunexString typeCode;
    // Stored as XTYPECODE, where the pages read it; the text itself is not needed here.
    (void)m_rootObject->StoreTypeCode(typeCode, m_rootData);
  }
  return dataReset && objectReset;
}

// ---- Table rows ---------------------------------------------------------------------------------

bool CQNConfiguration::NextActiveRow(CLunexString& attributeName, int& index) {
  index = -1;
  if (m_currentObject == nullptr || m_currentData == nullptr) return false;
  CQNRange* sequence = m_currentObject->GetSequence();
  if (sequence == nullptr || sequence->GetSize() == 0) return false;
  const int size = sequence->GetSize();
  auto positionOf = [&](const CLunexString& name) {
    for (int i = 0; i < size; ++i) {
      if (sequence->GetElement(i)->ToString(-1) == name) return i;
    }
    return -1;
  };
  const CLunexString row = m_currentObject->GetValueText("CFGTABROW", nullptr, nullptr);
  int start = 0;
  if (!row.empty()) {
    const int named = positionOf(row);
    if (named >= 0) {
      start = named + 1;
    } else {
      const size_t bar = row.rfind('_');
      if (bar == CLunexString::npos) return false;
      const CLunexString prefix = row.substr(0, bar);
      const CLunexString suffix = row.substr(bar + 1);
      const int prefixPosition = positionOf(prefix);
      if (suffix.empty() || suffix[0] < '0' || suffix[0] > '9' || prefixPosition < 0) return false;
      const int instance = std::atoi(suffix.c_str());
      const int cardMax = m_currentObject->GetValueCopy(prefix + ".CARD_MAX", nullptr).ToInt();
      if (m_currentObject->GetAttrObjType(prefix) == 1 && cardMax >= 1 && instance + 1 < cardMax) {
        attributeName = prefix;
        index = instance + 1;
        return true;
      }
      start = prefixPosition + 1;
    }
  }
  for (int i = start; i < size; ++i) {
    const CLunexString name = sequence->GetElement(i)->ToString(-1);
    if (!m_currentObject->IsAttrVisible(name) || m_currentObject->IsAttrGuiDisabled(name) ||
        m_currentObject->IsAttrInfo(name))
      continue;
    attributeName = name;
    if (m_currentObject->GetAttrObjType(name) == 1) index = 0;
    break;
  }
  return true;
}
