// ConfiguratorObjectSupport.cpp - owned children, ranges and script events of configurator objects.
#include "configurator/model/internal/ConfiguratorObjectSupport.h"

#include <mutex>

#include "catalogue/objects/CObjProxy.h"
#include "catalogue/objects/CQNContainer.h"
#include "catalogue/objects/CQNObjectFactory.h"
#include "catalogue/objects/CQNRange.h"
#include "script/engine/eval/ExecContext.h"
#include "script/engine/manager/QNBExecuter.h"
#include "script/engine/symbols/Symt.h"
#include "script/engine/tree/TreeNode.h"
#include "script/engine/values/CritSection.h"
#include "script/engine/values/OBVal.h"
#include "script/engine/values/ValueRuntime.h"

void AddConfiguratorChildren(CQNContainer& container,
                             std::initializer_list<std::pair<const char*, int>> children) {
  CQNObjectFactory& factory = CQNObjectFactory::Instance();
  for (const auto& [name, typeId] : children) {
    IQNObject* child = factory.CreateById(typeId);
    if (child != nullptr && !container.AddChild(name, child)) factory.Destroy(child);
  }
}

IQNObject* ConfiguratorRangeObject(CQNRange* range, int position) {
  if (range == nullptr || position < 0 || position >= range->GetSize()) return nullptr;
  const CVariant* element = range->GetElement(position);
  return element != nullptr ? element->GetObject() : nullptr;
}

int ConfiguratorRangeIndexOf(CQNRange* range, const IQNObject* object) {
  for (int position = 0; range != nullptr && position < range->GetSize(); ++position) {
    if (ConfiguratorRangeObject(range, position) == object) return position;
  }
  return -1;
}

CQNRange* GetOrCreateConfiguratorRange(IQNObject& object) {
  if (auto* range = dynamic_cast<CQNRange*>(object.GetRange())) return range;
  IQNObject* made = CQNObjectFactory::Instance().CreateById(kObjTypeRange);
  auto* range = dynamic_cast<CQNRange*>(object.SetRange(made, false, true));
  if (range == nullptr) CQNObjectFactory::Instance().Destroy(made);
  return range;
}

CLunexString ReplaceWithConfiguratorPrototype(CQNContainer& object, const CQNContainer& prototype) {
  IQNObject* owner = object.GetOwner(-1);
  IQNObject* root = nullptr;
  auto rootEntry = object.GetEntries().find("ROOT");
  if (rootEntry != object.GetEntries().end()) {
    if (auto* proxy = dynamic_cast<CObjProxy*>(rootEntry->second.GetObject())) root = proxy->GetTarget(false);
  }
  const CLunexString ownerAttribute = object.GetValueText("OWNERATTR", nullptr, nullptr);
  object.Clear();
  object = prototype;
  // The object's old owner held it before, so no owner cycle arises, the only refusal.
  (void)object.SetOwner(owner);
  CQNObjectFactory& factory = CQNObjectFactory::Instance();
  if (root != nullptr) {
    IQNObject* rootProxy = factory.CreateFrom(root, &object, CQNObjectFactory::kCreateProxy);
    if (rootProxy != nullptr && !object.AddChild("ROOT", rootProxy)) factory.Destroy(rootProxy);
  }
  // A container always takes a plain value.
  (void)object.SetValue("OWNERATTR", CVariant(ownerAttribute), nullptr);
  return ownerAttribute;
}

void RunConfiguratorScriptEvent(const IQNObject& object, uint64_t objectNumber, const char* scriptName,
                                const char* objectName, const char* className) {
  CLunexString session;
  if (IQNObject* configuration = object.GetOwner(kObjTypeConfiguration)) {
    session = configuration->GetValueText("SESSION", nullptr, nullptr);
  }
  QNBExecuter* executer = QNBExecuter::GetInstance();
  if (executer == nullptr) return;
  QNB::OBVal result;
  // A missing or failing script is the executer's to log; a missing one needs no script object.
  if (!executer->ScriptExists(scriptName)) {
    (void)executer->ExecScript(result, nullptr, session.c_str(), scriptName, nullptr);
    return;
  }
  // A script object is made in a running context, here one of the event's session, where the
  // object's number names it: as a script's new <class>(number). The context outlives the run, so
  // the object's context stays valid for as long as the event's script can use it.
  std::lock_guard<QNB::CritSection> lock(QNB::GetScriptLock());
  QNBExecContext context(nullptr, session.c_str(), nullptr, scriptName);
  Symt arguments(false, 0);
  QNB::OBVal* slot = arguments.Get(objectName);
  if (slot != nullptr) {
    // Every number is a whole number far below 2^53, so a double holds it exactly.
    const QNB::OBVal number(static_cast<double>(objectNumber));
    Node_ArgList creating(&number);
    QNB::NewRuntimeObject(context.GetObjRT(), *slot, QNB::InternKey(className), &creating);
  }
  (void)executer->ExecScript(result, nullptr, session.c_str(), scriptName, &arguments);
}

void KeepConfiguratorBackup(CQNContainer& object, std::unique_ptr<IQNObject>& backup, const char* proxyName) {
  delete ReleaseConfiguratorBackup(object, backup, proxyName);
  backup.reset(object.Clone());
  if (proxyName == nullptr || backup == nullptr) return;
  CQNObjectFactory& factory = CQNObjectFactory::Instance();
  IQNObject* proxy = factory.CreateFrom(backup.get(), nullptr, CQNObjectFactory::kCreateProxy);
  if (proxy != nullptr && !object.AddChild(proxyName, proxy)) factory.Destroy(proxy);
}

IQNObject* ReleaseConfiguratorBackup(CQNContainer& object, std::unique_ptr<IQNObject>& backup,
                                     const char* proxyName) {
  // An absent proxy is fine.
  if (proxyName != nullptr) (void)object.Erase(proxyName);
  return backup.release();
}
