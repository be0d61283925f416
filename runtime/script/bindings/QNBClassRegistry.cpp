// QNBClassRegistry.cpp - registration, publishing and the life of bound objects.
#include "script/bindings/QNBClassRegistry.h"

#include <algorithm>
#include <iterator>
#include <mutex>
#include <string_view>
#include <unordered_map>
#include <utility>
#include <vector>

#include "catalogue/store/QNStringtable.h"
#include "foundation/log/QNLogTrace.h"
#include "script/bindings/BasicClasses.h"
#include "script/bindings/CryptClass.h"
#include "script/bindings/DateClass.h"
#include "script/bindings/FileNameClass.h"
#include "script/bindings/FileStreamClass.h"
#include "script/bindings/FindFilesClasses.h"
#include "script/bindings/HttpClasses.h"
#include "script/bindings/ObjectBind.h"
#include "script/bindings/RTFTemplateClass.h"
#include "script/bindings/RecordSetClasses.h"
#include "script/bindings/RegExpClass.h"
#include "script/bindings/SaxXMLParserClass.h"
#include "script/bindings/StorageClass.h"
#include "script/bindings/SystemClass.h"
#include "script/bindings/TechValClasses.h"
#include "script/engine/eval/RestrictedEvaluation.h"
#include "script/engine/objects/BoundClasses.h"
#include "script/engine/objects/QNBObjRT.h"
#include "script/engine/symbols/Symt.h"
#include "script/engine/tree/TreeNode.h"
#include "script/engine/values/OBVal.h"
#include "script/plugins/ArchivePlugins.h"
#include "script/plugins/CCCPlugin.h"
#include "script/plugins/DynPlugin.h"
#include "script/plugins/FTPPlugin.h"
#include "script/plugins/MailPlugin.h"
#include "script/plugins/RfcPlugin.h"

namespace {

// The namespace text split at its dots, each name interned; empty for the global scope.
std::vector<int32_t> RegistryNamespaceKeys(const char* path) {
  // Empty parts are skipped, so "A..B" and "A.B" both give the keys of "A" and "B", and a path of
  // dots alone gives none, like null or "".
  std::vector<int32_t> keys;
  if (path == nullptr) return keys;
  std::string_view rest(path);
  while (!rest.empty()) {
    const size_t dot = rest.find('.');
    const std::string_view part = rest.substr(0, dot);
    // The part is a view into the path without a terminator of its own, so its length is passed
    // along with its start.
    if (!part.empty()) keys.push_back(QNB::InternKey(part.data(), static_cast<int>(part.size())));
    if (dot == std::string_view::npos) break;
    rest.remove_prefix(dot + 1);
  }
  return keys;
}

// Restricted code: a node of a text evaluated as restricted, or anything that runs while such
// an evaluation runs on this thread (a script function it calls).
bool RegistryInRestrictedCode(const TreeNode* node) {
  // Interned once, on the first call; afterwards the test is a comparison of two integers.
  static const int32_t restrictedId = QNB::InternKey("__TEMP_SCRIPT_SAFE__");
  return QNB::IsRestrictedEvaluationActive() || (node != nullptr && node->GetSource() == restrictedId);
}

}  // namespace

// The first call creates the registry and registers its classes; C++ lets one thread run that
// initialiser while others wait for it. Code run during registration must therefore not call
// Instance() itself, as it would re-enter an unfinished initialisation. Built-in classes come
// before plug-ins, so a built-in would win a clash of names.
QNBClassRegistry& QNBClassRegistry::Instance() {
  // Never destroyed: member tables that outlive every script (process objects released at
  // exit) still ask it for their bound objects.
  static QNBClassRegistry* const registry = [] {
    auto* created = new QNBClassRegistry();
    created->RegisterBuiltinClasses();
    created->RegisterPluginClasses();
    return created;
  }();
  return *registry;
}

QNBClassRegistry::QNBClassRegistry() = default;

QNBClassRegistry::~QNBClassRegistry() { RemoveAllInstances(); }

// One row of the class tables below. A row may leave out the last field, which then stays false; a
// null initializer means that the class has no static functions to add.
struct QNBClassRegistry::SBuiltinClass {
  const char* name;
  QNB::ClassFactory factory;
  QNB::StaticInitializer initializer;
  // Refused to restricted code although the script manager's list does not name it.
  bool restricted = false;
};

// Fetches the keys of a whole table in one call to the string table, then registers row by row.
// The arrays run in parallel: keys[i] belongs to classes[i]. Each row needs a name, since a
// string_view cannot be made from null.
void QNBClassRegistry::RegisterAll(const SBuiltinClass* classes, size_t count) {
  std::vector<std::string_view> names(count);
  for (size_t i = 0; i < count; ++i) names[i] = classes[i].name;
  std::vector<int32_t> keys(count);
  QNStringtable::Instance().GetKeys(names.data(), count, keys.data(), true);
  for (size_t i = 0; i < count; ++i) {
    const SBuiltinClass& entry = classes[i];
    // The mark is set only after a successful registration. For a refused row the key may belong
    // to a class registered earlier, which would otherwise become restricted by mistake.
    if (RegisterOrLog(entry.name, keys[i], entry.factory, entry.initializer) && entry.restricted)
      MarkRestricted(keys[i]);
  }
}

void QNBClassRegistry::RegisterBuiltinClasses() {
  static const SBuiltinClass classes[] = {
      {"Error", &QNB::Bind_Error::Create, nullptr},
      {"EvalError", &QNB::Bind_Error::Create, nullptr},
      {"RangeError", &QNB::Bind_Error::Create, nullptr},
      {"ReferenceError", &QNB::Bind_Error::Create, nullptr},
      {"SyntaxError", &QNB::Bind_Error::Create, nullptr},
      {"TypeError", &QNB::Bind_Error::Create, nullptr},
      {"URIError", &QNB::Bind_Error::Create, nullptr},
      {"Array", &QNB::Bind_Array::Create, nullptr},
      {"Object", &QNB::Bind_Object::Create, nullptr},
      {"FileName", &QNB::Bind_FileName::Create, &QNB::Bind_FileName::AddStatics},
      {"FileStream", &QNB::Bind_FileStream::Create, &QNB::Bind_FileStream::AddStatics},
      // FindFiles lists any folder: refused to restricted code like the file classes.
      {"FindFiles", &QNB::Bind_Utf8FindFiles::Create, nullptr, true},
      {"BigString", &QNB::Bind_BigString::Create, nullptr},
      {"System", &QNB::Bind_System::Create, &QNB::Bind_System::AddStatics},
      {"Storage", &QNB::Bind_CQNSStore::Create, nullptr},
      {"TechVal", &QNB::Bind_CQNSTechVal::Create, nullptr},
      {"PostVars", &QNB::Bind_DlgVarsObj::Create, nullptr},
      {"HttpRequest", &QNB::Bind_HttpRequest::Create, &QNB::Bind_HttpRequest::AddStatics},
      {"HttpResponse", &QNB::Bind_HttpResponse::Create, &QNB::Bind_HttpResponse::AddStatics},
      {"RegExp", &QNB::Bind_RegExp::Create, nullptr},
      {"Date", &QNB::Bind_Date::Create, &QNB::Bind_Date::AddStatics},
      {"Crypt", &QNB::Bind_Crypt::Create, nullptr},
      {"SaxXMLParser", &QNB::Bind_SaxXMLParser::Create, nullptr},
      {"DBRecSet", &QNB::Bind_CDBRecSet::Create, nullptr},
      {"ZTable", &QNB::Bind_CQNZTable::Create, nullptr},
      {"RTFTemplate", &QNB::Bind_RTFTemplate::Create, nullptr},
  };
  RegisterAll(classes, std::size(classes));
}

void QNBClassRegistry::RegisterPluginClasses() {
  // Plug-ins run outside code: refused to restricted code.
  static const SBuiltinClass classes[] = {
      {"email_plugin", &QNB::Bind_MailPlugin::Create, nullptr, true},
      {"compress_plugin", &QNB::Bind_CompressPlugin::Create, nullptr, true},
      {"decompress_plugin", &QNB::Bind_DecompressPlugin::Create, nullptr, true},
      {"saprfc_plugin", &QNB::Bind_SAPRFC::Create, nullptr, true},
      {"ftp_plugin", &QNB::Bind_FTPPlugin::Create, nullptr, true},
      {"ccc_plugin", &QNB::Bind_CCCPlugin::Create, nullptr, true},
      {"dyn_plugin", &QNB::Bind_DynPlugin::Create, nullptr, true},
  };
  RegisterAll(classes, std::size(classes));
}

// Registers into the global scope, as the empty namespace gives no keys. A refusal costs one class
// and one log line; RegisterAll goes on with the next row.
bool QNBClassRegistry::RegisterOrLog(const char* name, int32_t key, QNB::ClassFactory factory,
                                     QNB::StaticInitializer initializer) {
  if (RegisterClassByKey(key, factory, initializer, "")) return true;
  QNLogTrace::GetInstance().GetStream() << "[ORBISK: class '" << (name != nullptr ? name : "")
                                        << "' not registered: no factory, or the name is taken]\n";
  return false;
}

bool QNBClassRegistry::RegisterClass(const char* name, QNB::ClassFactory factory,
                                     QNB::StaticInitializer initializer, const char* namespacePath) {
  if (name == nullptr) return false;
  return RegisterClassByKey(QNB::InternKey(name), factory, initializer, namespacePath);
}

// Adds a class to the map without making anything in a script's scope; that is left to
// PublishEntry.
bool QNBClassRegistry::RegisterClassByKey(int32_t key, QNB::ClassFactory factory,
                                          QNB::StaticInitializer initializer, const char* namespacePath) {
  // Accepted keys are -2 and below: -1, 0 and positive values are refused. The map is keyed by the
  // class name alone, so a name taken in one namespace cannot be registered again in another. The
  // first registration stays unchanged.
  if (factory == nullptr || key >= -1 || m_classes.contains(key)) return false;
  SClassEntry entry;
  entry.factory = factory;
  entry.initializer = initializer;
  entry.namespaceKeys = RegistryNamespaceKeys(namespacePath);
  // The name decides here, whatever the namespace. MarkRestricted can later add the restriction to
  // a class this test lets pass, but does not lift it.
  entry.restricted = QNB::IsRestrictedBuiltinName(QNB::KeyName(key));
  m_classes.emplace(key, std::move(entry));
  return true;
}

// Null stands both for an unknown class and for nothing else, since registration refuses a null
// factory; GetStaticInit below differs, as its null may also mean a class without static
// functions.
QNB::ClassFactory QNBClassRegistry::GetFactory(int32_t key) const {
  const auto found = m_classes.find(key);
  return found != m_classes.end() ? found->second.factory : nullptr;
}

QNB::StaticInitializer QNBClassRegistry::GetStaticInit(int32_t key) const {
  const auto found = m_classes.find(key);
  return found != m_classes.end() ? found->second.initializer : nullptr;
}

bool QNBClassRegistry::IsRegistered(int32_t key) const { return m_classes.contains(key); }

bool QNBClassRegistry::IsRestricted(int32_t key) const {
  const auto found = m_classes.find(key);
  return found != m_classes.end() && found->second.restricted;
}

void QNBClassRegistry::PublishClasses(QNB::OBVal& global, QNBObjRT& runtime) {
  for (const auto& [key, entry] : m_classes) PublishEntry(key, entry, global, runtime);
}

// Decides which classes can wait until a script first uses their name. The keys returned must stay
// in ascending order, because PublishPendingClasses and IsPendingBoundClass search them by
// halving.
std::vector<int32_t> QNBClassRegistry::DeferClasses(QNB::OBVal& global, QNBObjRT& runtime) {
  std::vector<int32_t> pending;
  Symt* table = global.GetObject();
  if (table == nullptr) return pending;
  pending.reserve(m_classes.size());
  // In ascending key order, as the map holds them.
  for (const auto& [key, entry] : m_classes) {
    // A class in a namespace is made at once: the pending list is looked up by a name in the
    // global table, and this class's name will stand in a nested object instead.
    if (!entry.namespaceKeys.empty()) {
      PublishEntry(key, entry, global, runtime);
    } else if (table->FindOwn(key, Symt::kOwnOnly) == nullptr) {
      // A name the global object already holds is left out, so the existing member is kept, as
      // PublishEntry would keep it.
      pending.push_back(key);
    }
  }
  return pending;
}

void QNBClassRegistry::PublishClass(int32_t key, QNB::OBVal& global, QNBObjRT& runtime) {
  const auto found = m_classes.find(key);
  if (found != m_classes.end()) PublishEntry(key, found->second, global, runtime);
}

// Walks from the global object down the namespace, makes the class there and adds its static
// functions. With the namespace "A.B", place moves from the global object to A and then to B, and
// the class becomes a member of B.
void QNBClassRegistry::PublishEntry(int32_t key, const SClassEntry& entry, QNB::OBVal& global,
                                    QNBObjRT& runtime) {
  if (!global.IsObject()) return;
  QNBExecContext& context = runtime.GetContext();
  QNB::OBVal* place = &global;
  for (const int32_t part : entry.namespaceKeys) {
    QNB::OBVal* member = place->GetObject()->FindOwn(part, Symt::kOwnOnly);
    // A missing part is created as a plain object. A member that is there but holds no object is
    // replaced by one, since the walk needs a table to go on.
    if (member == nullptr || !member->IsObject()) {
      QNB::OBVal fresh;
      runtime.MakePlainObject(fresh);
      member = place->GetObject()->Insert(part, new QNB::OBVal(std::move(fresh)), Symt::kTakeOver);
      if (member == nullptr) break;
    }
    place = member;
  }
  if (place == nullptr || !place->IsObject()) return;
  Symt* scope = place->GetObject();
  // Makes publishing repeatable: a second call for the same scope, or a script's own member of
  // that name, leaves the member as it is.
  if (scope->FindOwn(key, Symt::kOwnOnly) != nullptr) return;
  QNB::OBVal* prototype = runtime.DefineClass(scope, key, nullptr, false, nullptr);
  // DefineClass returns the prototype, so the class value it stored is looked up again under its
  // key; the static functions belong on the class value.
  QNB::OBVal* classValue = scope->FindOwn(key, Symt::kOwnOnly);
  if (classValue == nullptr || !classValue->IsObject()) return;
  if (entry.initializer != nullptr) entry.initializer(&context, classValue);
  classValue->SetObjectFlags(QNBObjRT::kFlagBound);
  if (prototype != nullptr && prototype->IsObject()) prototype->SetObjectFlags(QNBObjRT::kFlagBound);
}

void QNBClassRegistry::MarkRestricted(int32_t key) {
  const auto found = m_classes.find(key);
  if (found != m_classes.end()) found->second.restricted = true;
}

// Null means that no object came about: the class is unknown, it is restricted for the calling
// code, or its factory refused. The result is not yet in m_instances, so the caller must pass it
// to AddInstance or release and delete it.
QNB::IObjectBind* QNBClassRegistry::CreateInstance(int32_t key, QNBExecContext* context, TreeNode* node,
                                                   Symt* table) {
  const auto found = m_classes.find(key);
  if (found == m_classes.end()) return nullptr;
  // The restriction applies when an object is made, not when the class is published, so restricted
  // code may find the class value and still be refused here.
  if (found->second.restricted && RegistryInRestrictedCode(node)) {
    QNLogTrace::GetInstance().GetStream() << "[ORBISK: "
                                          << "eval error: restricted class '" << QNB::KeyName(key) << "']\n";
    return nullptr;
  }
  return found->second.factory(context, node, table);
}

QNB::IObjectBind* QNBClassRegistry::FindInstance(const Symt* table) const {
  const auto found = m_instances.find(table);
  return found != m_instances.end() ? found->second : nullptr;
}

// Takes over the bound object, which then lives until RemoveInstance or a later AddInstance for
// the same table. With a null argument nothing is taken over.
void QNBClassRegistry::AddInstance(Symt* table, QNB::IObjectBind* bound) {
  if (table == nullptr || bound == nullptr) return;
  auto [place, added] = m_instances.emplace(table, bound);
  if (added) return;
  // A table has one bound object: the earlier one goes.
  QNB::IObjectBind* previous = place->second;
  // The new object is entered before the old one is released, so a lookup made during that release
  // finds the new one and not one being deleted.
  place->second = bound;
  previous->Release();
  delete previous;
}

// Calls Release before deleting, as the bound object's interface promises. A table without a bound
// object is simply ignored.
void QNBClassRegistry::RemoveInstance(const Symt* table) {
  const auto found = m_instances.find(table);
  if (found == m_instances.end()) return;
  QNB::IObjectBind* bound = found->second;
  // Forgotten first: the bound object's destructor may release tables of its own.
  m_instances.erase(found);
  bound->Release();
  delete bound;
}

// Takes the first entry afresh on each round instead of walking the map, because deleting one
// bound object may remove other entries and would invalidate a kept iterator.
void QNBClassRegistry::RemoveAllInstances() {
  while (!m_instances.empty()) RemoveInstance(m_instances.begin()->first);
}

// ---- The object runtime's side ------------------------------------------------------------------

namespace {

// The global tables whose bound classes are not made yet: the runtime that makes them and their
// keys in ascending order. Runs on several threads have globals of their own, so the list is
// shared under a lock; no class is made while it is held (making one may read another).
struct SPendingClasses {
  // Not owned: the runtime has to outlive this entry, which goes when its last key is taken or
  // when the table is forgotten.
  QNBObjRT* runtime = nullptr;
  std::vector<int32_t> keys;
};
struct SPendingTables {
  std::mutex lock;
  std::unordered_map<const Symt*, SPendingClasses> tables;
};

SPendingTables& PendingTables() {
  // Never destroyed: tables released late in the process's exit still ask it.
  static SPendingTables* const pending = new SPendingTables();
  return *pending;
}

}  // namespace

namespace QNB {

IObjectBind* GetBoundObject(const OBVal& value) {
  const Symt* table = value.GetObject();
  return table != nullptr ? QNBClassRegistry::Instance().FindInstance(table) : nullptr;
}

// Only the creation counts: the registry is made with its classes on the first call.
void EnsureClassRegistry() { (void)QNBClassRegistry::Instance(); }

bool IsBoundClassKey(int32_t classKey) { return QNBClassRegistry::Instance().IsRegistered(classKey); }

// Puts off the making of classes: stores their keys beside the global table and flags the table.
// The classes are made later by PublishPendingClasses.
void PublishBoundClasses(QNBObjRT& runtime, OBVal& global) {
  Symt* table = global.GetObject();
  if (table == nullptr) return;
  std::vector<int32_t> keys = QNBClassRegistry::Instance().DeferClasses(global, runtime);
  if (keys.empty()) return;
  SPendingTables& pending = PendingTables();
  {
    const std::lock_guard<std::mutex> hold(pending.lock);
    // An entry left for the same table is overwritten with the new runtime and keys.
    SPendingClasses& entry = pending.tables[table];
    entry.runtime = &runtime;
    entry.keys = std::move(keys);
  }
  // Set once the list is in place, since IsPendingBoundClass reads the flag first and does not
  // look at the list without it. With no keys to wait for, the function has returned earlier and
  // the table stays unflagged.
  table->SetFlags(Symt::kFlagPendingNames);
}

// Works in three ways: forget drops the table's entry and makes nothing, allKeys makes whatever is
// still pending, and otherwise the one class of key is made if it is pending. The lock covers just
// the taking of keys from the list, so making a class may come back into this function for another
// name.
void PublishPendingClasses(Symt& table, int32_t key, bool allKeys, bool forget) {
  SPendingTables& pending = PendingTables();
  std::vector<int32_t> keys;
  QNBObjRT* runtime = nullptr;
  bool noneLeft = false;
  {
    const std::lock_guard<std::mutex> hold(pending.lock);
    const auto found = pending.tables.find(&table);
    if (found == pending.tables.end()) {
      noneLeft = true;
    } else if (forget) {
      pending.tables.erase(found);
      return;
    } else {
      SPendingClasses& entry = found->second;
      if (allKeys) {
        // The swap leaves the entry's list empty, so the test below removes the entry just as it
        // does after the last single key.
        keys.swap(entry.keys);
      } else {
        // With keys -900, -500, -20 and key -500, the search stops at -500, which is taken out and
        // leaves -900, -20 in order. For key -600 it also stops at -500, which differs, so nothing
        // is made.
        const auto at = std::lower_bound(entry.keys.begin(), entry.keys.end(), key);
        if (at == entry.keys.end() || *at != key) return;
        entry.keys.erase(at);
        keys.push_back(key);
      }
      // Copied out before the entry may be erased, as it is needed after the lock is released.
      runtime = entry.runtime;
      if (entry.keys.empty()) {
        pending.tables.erase(found);
        noneLeft = true;
      }
    }
  }
  // Cleared before the last classes are made, so name lookups during their making no longer count
  // the table as having pending names.
  if (noneLeft && !forget) table.ClearFlags(Symt::kFlagPendingNames);
  // Still null when the table had no entry: then clearing a leftover flag was all there was to do.
  if (runtime == nullptr) return;
  // Taken from the list before they are made: making a class reads and writes its name.
  OBVal global(&table);
  QNBClassRegistry& registry = QNBClassRegistry::Instance();
  for (const int32_t classKey : keys) registry.PublishClass(classKey, global, *runtime);
  // Linked once every class of the call is made, as the run's set-up links them after all.
  for (const int32_t classKey : keys) runtime->LinkPublishedClass(classKey);
}

// The flag is tested before the lock is taken, so tables without pending classes, the usual case
// for ordinary objects, cost no locking.
bool IsPendingBoundClass(const Symt& table, int32_t key) {
  if (!table.TestFlags(Symt::kFlagPendingNames)) return false;
  SPendingTables& pending = PendingTables();
  const std::lock_guard<std::mutex> hold(pending.lock);
  const auto found = pending.tables.find(&table);
  return found != pending.tables.end() &&
         std::binary_search(found->second.keys.begin(), found->second.keys.end(), key);
}

// Makes the bound object for a script object just created. Refused means there is no bound object
// at all; dropped means one was made but is not kept, and it has been deleted by then; kept means
// the registry owns it.
EBindOutcome BindObjectTable(QNBExecContext& context, int32_t classKey, TreeNode* argumentList,
                             OBVal& object) {
  Symt* table = object.GetObject();
  if (table == nullptr) return EBindOutcome::kRefused;
  QNBClassRegistry& registry = QNBClassRegistry::Instance();
  // Set before the factory runs and tested again after it: a flag cleared in the meantime tells
  // that the table is not to stay bound, and the object is dropped.
  table->SetFlags(QNBObjRT::kFlagBound);
  IObjectBind* bound = registry.CreateInstance(classKey, &context, argumentList, table);
  if (bound == nullptr) return EBindOutcome::kRefused;
  if (!table->TestFlags(QNBObjRT::kFlagBound) || bound->HasNoMethods()) {
    bound->Release();
    delete bound;
    return EBindOutcome::kDropped;
  }
  // Entered after the factory has finished, so GetBoundObject gives null for this object while its
  // constructor arguments are evaluated and its methods are added.
  registry.AddInstance(table, bound);
  bound->SetScriptValue(&object);
  return EBindOutcome::kKept;
}

// Like BindObjectTable, but for an object that wraps an existing native one. The class must accept
// it through AttachNative, which the base class refuses, so a class without its own version gives
// false here.
bool BindNativeObject(QNBExecContext& context, int32_t classKey, void* native, OBVal& object) {
  Symt* table = object.GetObject();
  if (table == nullptr || native == nullptr) return false;
  // The creating node of an object made from a program object: no constructor arguments. It
  // outlives every bound object that keeps it.
  static TreeNode* const noArguments = new Node_ArgList();
  QNBClassRegistry& registry = QNBClassRegistry::Instance();
  table->SetFlags(QNBObjRT::kFlagBound);
  // An empty argument list is passed and not null, because ObjectBind::Init refuses a missing
  // node.
  IObjectBind* bound = registry.CreateInstance(classKey, &context, noArguments, table);
  if (bound == nullptr) return false;
  // The native object is attached first, so methods added while attaching count in the
  // HasNoMethods test.
  if (!bound->AttachNative(native) || !table->TestFlags(QNBObjRT::kFlagBound) || bound->HasNoMethods()) {
    bound->Release();
    delete bound;
    return false;
  }
  registry.AddInstance(table, bound);
  bound->SetScriptValue(&object);
  return true;
}

// Ends the bound object's life together with its member table; for a table that was never bound it
// does nothing.
void DestroyTableBinding(Symt& table) { QNBClassRegistry::Instance().RemoveInstance(&table); }

}  // namespace QNB
