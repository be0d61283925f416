// QNBObjRT.h - the object runtime of one execution context: classes, instances, member paths
// and calls, copies, JSON and text forms, store conversion and the collection of objects.
//
// Every script object is a Symt shared by reference count (ObjectRef.h). The runtime adds the
// object model on top: plain objects, arrays, declared classes (QNB::StaticSymt) and their
// prototypes, instances, bound host objects and error objects. One QNBObjRT belongs to each
// execution context; the evaluator calls it with the nodes of the current expression.
//
// Invariants:
//  1. Members are ordered by key id, so every enumeration (for-in, JSON, store) visits named
//     members in hash order, then elements by index - never in insertion order.
//  2. A declared class's declaration runs again at every ClassPrototype, so every instance gets
//     a prototype of its own; instances made earlier keep theirs.
//  3. The process-wide objects (GetProcessObject) are the roots of the collection: after a
//     top-level run every registered table that they cannot reach is emptied, which ends
//     reference cycles without freeing anything a live value still holds.
//  4. Data read from the store or handed in as JSON is never evaluated as script: texts that
//     look like objects or arrays go through the data-only reader (ObjJsonReader.h).
//
// Everything runs on the script thread under the global script lock; there is no lock here.
#pragma once

#include <cstdint>
#include <map>
#include <memory>

#include "foundation/text/CLunexString.h"

class QNBExecContext;
class QNSKeyList;
class Symt;
template <class TKey, class TKeyList>
class QNGeneralStorageMap;
using QNSStorageMap = QNGeneralStorageMap<int32_t, QNSKeyList>;
class TreeNode;

namespace QNB {
class OBVal;
}

class QNBObjRT;

// The store path of a member path: a copy of baseKeys, then the path's first name and each
// further part (a name, or a computed part evaluated and turned into a member key).
QNSKeyList KeyListFromPath(TreeNode& pathNode, QNBObjRT& runtime, const QNSKeyList& baseKeys);

class QNBObjRT {
public:
  // Table flags of the object model (bits of Symt's flag word).
  static constexpr uint32_t kFlagBound = 0x40;
  static constexpr uint32_t kFlagPrototype = 0x80;
  static constexpr uint32_t kFlagMeta = 0x200;
  static constexpr uint32_t kFlagMarked = 0x1000;
  static constexpr uint32_t kFlagInstanceMembers = 0x100000;
  static constexpr uint32_t kFlagStaticMembers = 0x200000;
  static constexpr uint32_t kFlagGetters = 0x1000000;
  static constexpr uint32_t kFlagSetters = 0x2000000;
  // The flags an instance or derived prototype takes over from its class prototype.
  static constexpr uint32_t kInheritedFlags = 0x3000200;

  // Map of copies for CopyObject: source table to the copy made for it in this run.
  using CopyMap = std::map<const Symt*, Symt*>;

  explicit QNBObjRT(QNBExecContext& context);
  QNBObjRT(const QNBObjRT&) = delete;
  QNBObjRT& operator=(const QNBObjRT&) = delete;
  virtual ~QNBObjRT();

  QNBExecContext& GetContext() const { return m_context; }

  // ---- Member calls (the record the context fills before CallMember) ----

  // The call node (obj.f(args) or f(args)), the object-path node, the member node and the
  // argument-list node; the runtime writes the call's value into m_result (or into the call
  // node's result when m_result is null).
  TreeNode* m_callNode = nullptr;
  TreeNode* m_objectNode = nullptr;
  TreeNode* m_memberNode = nullptr;
  TreeNode* m_argumentsNode = nullptr;
  QNB::OBVal* m_result = nullptr;

  // Resolves the object path and calls the member function on it. Raises the script errors
  // "unknown object: " + part name and "unknown member function: " + source text; a member-call
  // node with a child count other than 2 or 3 raises "object not found (node size)".
  virtual void CallMember();

  // ---- Member paths ----

  // Reads (assigned null) or writes a dotted path such as a.b.c or a[i].b. Reading returns the
  // member found (own, prototype chain, _parent) or a value of the runtime's own holding a
  // getter's or meta handler's result; null when nothing is found (the reader then uses
  // undefined). Writing returns the slot written, null when nothing was stored (a meta setter
  // that handled the write, a removed member, an unknown base).
  QNB::OBVal* AccessPath(TreeNode& pathNode, const QNB::OBVal* assigned, int flags);
  // How a form of a path that reads its index expressions itself (a prepared body) gives their
  // values: read answers the value of the expression of segment, the ordinal-th index segment
  // of the path (counted from 0), evaluated as the walk would evaluate its node, enter hooks
  // and all.
  struct SPathIndexReader {
    QNB::OBVal (*read)(const void* state, QNBExecContext& context, TreeNode& segment, int ordinal);
    const void* state;
  };
  // Whether a segment of a path is an index (a[i]) rather than a name (a.b).
  static bool IsIndexSegment(const TreeNode& segment);
  // AccessPath once the path's first name is looked up (root: the slot AccessPath's lookup
  // answers, null when it finds none), with the index values as the reader gives them.
  QNB::OBVal* AccessPathFrom(TreeNode& pathNode, QNB::OBVal* root, const QNB::OBVal* assigned,
                             const SPathIndexReader& reader);
  // A member path or call on a computed object (f().x, a[1].m(args)): the object expression is
  // the node's first child unless value is given; the result is as for AccessPath.
  QNB::OBVal* CallOnValue(const QNB::OBVal* value, TreeNode& memberNode, const QNB::OBVal* assigned,
                          bool evaluate);

  // ---- Classes and instances ----

  // Sets up the global names of a new context in its global object (Math, root_object, the
  // built-in classes, the error classes).
  void InitGlobals(QNB::OBVal& global);
  // Interns the built-in key table once; logs "[ORBISK: String key checksum error!]" when
  // the sum of its key ids differs from the one the parser was built with.
  static void CheckKeyTable();
  // The wrapped sum of the key ids of the built-in key table (interning them).
  static uint32_t KeyTableChecksum();
  // The class value under classKey in scope (the global table when null) with a fresh prototype;
  // returns the prototype (null on failure).
  QNB::OBVal* DefineClass(Symt* scope, int32_t classKey, QNB::OBVal* source, bool copy,
                          const QNB::OBVal* parent);
  QNB::OBVal* DefineErrorClass(int32_t classKey);
  // A bound class just made in the global table: a kind of error gets Error's prototype.
  void LinkPublishedClass(int32_t classKey);
  // The prototype of a class: a fresh one for a declared class (its declaration run into it),
  // else the existing one, created when missing. Raises "expression failure near: " + key name
  // and returns null when the class value is no object.
  QNB::OBVal* ClassPrototype(int32_t classKey, QNB::OBVal& classValue, bool initialise);
  // Evaluates an instantiation node (the class node with the argument list as its child, then
  // the receiving variable, whose child is the path when the class is reached by one) and
  // stores the instance as the node's result; a variable other than __TEMP_PARAM__ receives it
  // too. Raises "unknown object: " + class name when there is no such class.
  void NewInstance(TreeNode& newNode);
  // Makes target an owner object of the class and binds a host object when the class is a
  // bound class. Used for error objects and store conversion.
  QNB::OBVal& NewObject(QNB::OBVal& target, int32_t classKey, TreeNode* argumentList);
  // A new object of the bound class bound to an existing program object (taken over by the
  // class's AttachNative); the null value when the class cannot bind it.
  QNB::OBVal NewBoundObject(int32_t classKey, void* native);
  // Binds the instance of a class derived from a bound class: the first bound prototype on the
  // chain from prototype gets a program object made from the argument list, on a table of its
  // own that becomes the instance's _parent. A class that only fills its object fills the
  // instance instead; nothing happens without a bound prototype.
  void RunConstructor(QNB::OBVal& instance, const QNB::OBVal* prototype, TreeNode* argumentList);
  // Object and array literals: the node's result becomes the new object.
  void MakeObjectLiteral(TreeNode& literalNode);
  void MakeArrayLiteral(TreeNode& literalNode);
  // One member of an object literal, its value read (moved from): stored in the new object
  // under its key (the function store key of a function), or, for the stored-type marker, the
  // class of that name given to the object.
  void AddLiteralMember(QNB::OBVal& object, int32_t key, QNB::OBVal& value);
  // A new empty object of class Object or Array with the matching prototype (none in native
  // mode).
  void MakePlainObject(QNB::OBVal& target);
  void MakeArray(QNB::OBVal& target);
  // Gives the object the class of that name when the globals hold one (class key and
  // ClassPrototype as its prototype); false, and the object unchanged, otherwise.
  [[nodiscard]] bool ApplyClassByName(QNB::OBVal& object, const CLunexString& className);

  // ---- Copies, JSON and text ----

  // Deep copy: shared sub-objects stay shared and cycles end (by the map of copies).
  void CopyObject(const QNB::OBVal& source, QNB::OBVal& target, CopyMap& copies);
  void CopyObject(const QNB::OBVal& source, QNB::OBVal& target);
  // Appends the JSON text of the value; false when the value yields no text (a function,
  // undefined, a cycle). With typeMarker an instance of a class other than Object carries its
  // class name in a first member "__stored_object_type".
  [[nodiscard]] bool WriteJson(CLunexString& out, const QNB::OBVal& value, bool typeMarker);
  // Appends the text form of the value (objects: their toString, "[object <class>]", arrays
  // their elements joined by ",").
  void ToText(CLunexString& out, const QNB::OBVal& value);
  // Reads JSON text into target with the data-only reader; classes named by
  // "__stored_object_type" are looked up in the context's globals. False, target unchanged and
  // the reason in error when the text is not JSON (code is refused) or nests too deeply.
  [[nodiscard]] bool FromJson(const CLunexString& text, QNB::OBVal& target, CLunexString* error = nullptr);

  // ---- The value store ----

  // Writes the value into the store at keys (write off: removes the node instead). False when a
  // node could not be set; a value that nests deeper than the reader takes back (FitsStoreLevels)
  // is refused with a log line before anything is written.
  bool ToStorage(const QNSKeyList& keys, const QNB::OBVal& value, QNSStorageMap& store, bool typeMarker,
                 bool write = true);
  // Whether the value's nesting stays within the store levels that FromStorage reads back; a
  // log line says so when it does not.
  static bool FitsStoreLevels(const QNSKeyList& keys, const QNB::OBVal& value);
  // Reads the store node at keys into target; with merge an existing target object is kept and
  // its members merged. False when the node does not exist, and (with a log line, target left
  // as it was) when the tree below it nests deeper than the store levels ToStorage writes.
  [[nodiscard]] bool FromStorage(const QNSKeyList& keys, QNB::OBVal& target, bool merge,
                                 QNSStorageMap& store);

  // ---- Process-wide objects and the collection (static: shared by all contexts) ----

  // The process-wide object of the key (0: _global; a session's key: _session), created empty
  // on first use. Null only when the table cannot be made.
  static QNB::OBVal* GetProcessObject(int32_t key);
  // Empties and removes one process-wide object (a session that ended).
  static void ReleaseProcessObject(int32_t key);
  // Finds the tree now cached for a script id; given by the script manager to SweepObjects.
  using CachedTreeFinder = TreeNode* (*)(void* finderArgument, int32_t scriptId);
  // The collection after a top-level run (dropped null) or when a cached tree is dropped:
  // every registered table not reachable from the process-wide objects is emptied. With a
  // dropped tree, reachable function members that point into it are moved to the equal node of
  // the tree now cached for the same script (finder); when one finds none, nothing counts as
  // reachable.
  static void SweepObjects(TreeNode* dropped, CachedTreeFinder finder = nullptr,
                           void* finderArgument = nullptr);
  // Frees all process-wide objects and empties every registered table.
  static void ResetObjects();

private:
  // The value the runtime holds for results it computes (getters, members of computed objects);
  // valid until the next such result.
  QNB::OBVal* ComputedSlot();
  // The meta step: a getter or "meta get" answering a read into result / a setter or
  // "meta set" taking a write. False when the object has none or is the current scope's own.
  [[nodiscard]] bool MetaRead(QNB::OBVal& object, int32_t key, QNB::OBVal* found, QNB::OBVal& result);
  [[nodiscard]] bool MetaWrite(QNB::OBVal& object, int32_t key, const QNB::OBVal& value);
  // A path whose base (or an intermediate part) is no object: with the dump-undefined flag
  // set raises "unknown object: " + the path's text; the read gives undefined either way.
  void UnknownBase(const TreeNode& pathNode);
  // The walk of AccessPath from the slot of the path's first name (null: not found); the index
  // expressions are evaluated through their nodes unless a reader gives their values.
  QNB::OBVal* WalkPath(TreeNode& pathNode, QNB::OBVal* current, const QNB::OBVal* assigned,
                       const SPathIndexReader* reader);
  // Writes the last part of a path (undefined removes the member, except in a pure array).
  QNB::OBVal* WriteMember(QNB::OBVal& object, int32_t key, const QNB::OBVal& value);
  // Invokes the function value (when it is one) for the call node with object as this.
  [[nodiscard]] bool InvokeFound(QNB::OBVal* function, QNB::OBVal& object, TreeNode& callNode);
  // The object's function member under key, else the value method (RunValueMethod), run for
  // callNode with object as this. False when neither exists.
  [[nodiscard]] bool TryMemberFunction(QNB::OBVal& object, TreeNode& callNode, int32_t nameKey, int32_t key,
                                       int count);
  // Runs the value method of the call node's name on a value that is no object.
  [[nodiscard]] bool CallValueMethodOn(QNB::OBVal& value, TreeNode& callNode);
  // Step 2 of a member call: the value method of the value's kind (registered by name and count
  // in native mode, else found under key in the prototype the kind selects) run for callNode
  // with value as this. False when there is none; undefined and null have none.
  [[nodiscard]] bool RunValueMethod(QNB::OBVal& value, TreeNode& callNode, int32_t nameKey, int32_t key,
                                    int count);
  // One level of FromStorage; level (below the node read) bounds the recursion.
  [[nodiscard]] bool ReadStoreNode(const QNSKeyList& keys, QNB::OBVal& target, bool merge,
                                   QNSStorageMap& store, int level);
  void CopyCallResult();
  // Runs a declared class's declaration into prototype: bases first, then the class body in
  // the prototype's scope, then the member functions.
  void RunClassDeclaration(Symt& classTable, QNB::OBVal& prototype);

  QNBExecContext& m_context;
  // Nesting of RunClassDeclaration: bounds classes that list each other as bases.
  int m_declarationDepth = 0;
  std::unique_ptr<QNB::OBVal> m_computed;
};
