// QNBClassRegistry.h - the registry of bound script classes and of their live bound objects.
//
// One registry per process, created when the object runtime starts (EnsureClassRegistry) with
// the built-in classes registered, and open to libraries above the engine, which register their
// classes at start-up before any script runs. Each new execution context publishes every
// registered class into its global object, in ascending key order, so the order of
// registration never shows. The registry owns every bound object from creation until the
// member table it belongs to is destroyed.
//
// All operations run on the script thread under the global script lock; the registry takes no
// lock of its own.
#pragma once

#include <cstddef>
#include <cstdint>
#include <map>
#include <vector>

class QNBExecContext;
class QNBObjRT;
class Symt;
class TreeNode;

namespace QNB {

class IObjectBind;
class OBVal;

// Allocates a bound object for the new member table and finishes it with CreateBound; null
// refuses the object.
using ClassFactory = IObjectBind* (*)(QNBExecContext* context, TreeNode* node, Symt* table);
// Adds the static functions of a class to its published class value.
using StaticInitializer = void (*)(QNBExecContext* context, OBVal* classValue);

}  // namespace QNB

class QNBClassRegistry {
public:
  // The process-wide registry, created on first use with the built-in classes.
  static QNBClassRegistry& Instance();

  QNBClassRegistry();
  QNBClassRegistry(const QNBClassRegistry&) = delete;
  QNBClassRegistry& operator=(const QNBClassRegistry&) = delete;
  // RemoveAllInstances, then the classes.
  ~QNBClassRegistry();

  // Registers the classes of this library: the seven error names, "Array", "Object",
  // "FileName", "FileStream", "FindFiles", "BigString", "System", "Storage", "TechVal",
  // "PostVars", "HttpRequest", "HttpResponse", "RegExp", "Date", "Crypt", "SaxXMLParser", "DBRecSet",
  // "ZTable" and "RTFTemplate".
  void RegisterBuiltinClasses();
  // Registers the plug-in classes ("email_plugin", "compress_plugin", "decompress_plugin",
  // "saprfc_plugin", "ftp_plugin", "ccc_plugin", "dyn_plugin"), refused to restricted code.
  // Instance() makes both calls. A name registered already keeps its first class, and the
  // refused class gets the line "[ORBISK: class '<name>' not registered: ...]".
  void RegisterPluginClasses();

  // Interns the name and registers it. False, with the first registration kept, for no
  // factory, a key not below -1, or a key already registered; no message either way.
  [[nodiscard]] bool RegisterClass(const char* name, QNB::ClassFactory factory,
                                   QNB::StaticInitializer initializer, const char* namespacePath);
  [[nodiscard]] bool RegisterClassByKey(int32_t key, QNB::ClassFactory factory,
                                        QNB::StaticInitializer initializer, const char* namespacePath);
  QNB::ClassFactory GetFactory(int32_t key) const;
  QNB::StaticInitializer GetStaticInit(int32_t key) const;
  [[nodiscard]] bool IsRegistered(int32_t key) const;
  [[nodiscard]] bool IsRestricted(int32_t key) const;

  void PublishClasses(QNB::OBVal& global, QNBObjRT& runtime);
  // Publishes one registered class into the global object (nothing when a member of the key is
  // already in its namespace object).
  void PublishClass(int32_t key, QNB::OBVal& global, QNBObjRT& runtime);
  // PublishClasses for the classes under a namespace only; returns the keys (ascending) of the
  // others whose names the global does not hold yet, to be published later by PublishClass.
  std::vector<int32_t> DeferClasses(QNB::OBVal& global, QNBObjRT& runtime);
  // Refuses the class to restricted code from now on.
  void MarkRestricted(int32_t key);
  // The factory's bound object for the table; null when the class is not registered, the
  // factory refuses, or a restricted class is asked for by restricted code (then with the log
  // line "[ORBISK: eval error: restricted class '<name>']").
  [[nodiscard]] QNB::IObjectBind* CreateInstance(int32_t key, QNBExecContext* context, TreeNode* node,
                                                 Symt* table);

  QNB::IObjectBind* FindInstance(const Symt* table) const;
  // Records the bound object (taken over) for the table, which has at most one.
  void AddInstance(Symt* table, QNB::IObjectBind* bound);
  // Release, then deletion of the table's bound object, when it has one.
  void RemoveInstance(const Symt* table);
  void RemoveAllInstances();
  size_t GetInstanceCount() const noexcept { return m_instances.size(); }

private:
  struct SClassEntry {
    QNB::ClassFactory factory = nullptr;
    QNB::StaticInitializer initializer = nullptr;
    std::vector<int32_t> namespaceKeys;
    bool restricted = false;
  };

  // RegisterClassByKey of a class of this library into the global namespace, key being its
  // name's interned id; a refusal (no factory, or the name registered already) writes a log
  // line naming the class. Whether it was registered.
  [[nodiscard]] bool RegisterOrLog(const char* name, int32_t key, QNB::ClassFactory factory,
                                   QNB::StaticInitializer initializer);
  // A class of this library as its list names it (defined beside the lists).
  struct SBuiltinClass;
  // RegisterOrLog of each class in the list's order, their names interned in that order under
  // one hold of the key table's lock; a class that is refused has its log line, the others are
  // registered all the same, and a registered one flagged restricted is marked so.
  void RegisterAll(const SBuiltinClass* classes, size_t count);
  void PublishEntry(int32_t key, const SClassEntry& entry, QNB::OBVal& global, QNBObjRT& runtime);

  std::map<int32_t, SClassEntry> m_classes;
  std::map<const Symt*, QNB::IObjectBind*> m_instances;
};
