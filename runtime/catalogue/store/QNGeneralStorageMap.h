// QNGeneralStorageMap.h - one node of the value store's tree, the walk along a key list, and the
// store operations on key lists.
//
// A storage map holds the children of an object or array node (and of the root): an ordered map
// from key to an owned value (IQNGeneralValue, StoreValues.h). All named children sort before all
// indexed ones, names in id order, indices ascending. A child node's map is held through a shared
// pointer, so a store handler (CQNSStoreHandler) can keep a node's map alive after the node left
// the tree.
//
// Design notes:
//  1. The walk (Locate) consumes a key list from the front. Every key but the last must name a
//     child node (or an alias, whose target keys then replace it, resolved relative to the map
//     that holds the alias, or an object reference, which answers the rest of the path: the
//     object's own operations, with the rest as a dotted name). A cycle of aliases fails after
//     kMaxAliasSteps resolutions instead of hanging.
//  2. Each map remembers its last descent (key and child map). The cache is cleared whenever that
//     child is replaced, erased or detached; all changes of the children go through the few
//     private helpers that do so.
//  3. Values are owned by their map, so a value is destroyed exactly once: when it is replaced,
//     erased, or its map goes. Whether an object reference also destroys its object is the
//     reference's own flag (see QNGeneralValue<IQNObject*>).
//  4. Sub-trees are destroyed, copied and visited with explicit work lists, never by recursion,
//     so a tree of any depth cannot overflow the stack.
//  5. No lock: all store work is serialised by its callers (one lock around catalogue work).
#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <string_view>
#include <typeinfo>

#include "catalogue/store/QNSKeyList.h"
#include "foundation/text/CLunexString.h"

class CVariant;
class IQNContext;
class IQNGeneralValue;
class IQNObject;

// The node kinds that GetKind answers (0: the path names nothing).
enum QNSNodeKind : int {
  kNodeNone = 0,
  kNodeObject = 1,  // a storage map with no children or with a named child
  kNodeArray = 2,   // a storage map whose children all have indices
  kNodeTechvalue = 3,
  kNodeBool = 4,
  kNodeInt = 5,
  kNodeDouble = 6,
  kNodeText = 7,
  kNodeObjectRef = 20,  // a catalogue object; the object answers the rest of a path
  kNodeAlias = 30,      // another path, relative to the alias's parent node
};

// Whether an object reference destroys its object when it goes.
enum class EStoreOwnership {
  Refer,  // the object belongs to someone else (the data server's caches, a caller)
  Own,    // the store destroys it: the node is the object's only owner
};

// What Locate reports.
enum QNSLocateResult : int {
  kLocateNowhere = -1,   // the path leads nowhere
  kLocateFound = 1,      // the list is down to its last key; the map holds or would hold it
  kLocateObjectRef = 2,  // an object reference is met before the end; the list starts with its key
};

template <class TKey, class TKeyList>
class QNGeneralStorageMap;
template <class T>
class QNGeneralValue;

template <>
class QNGeneralStorageMap<int32_t, QNSKeyList> {
public:
  QNGeneralStorageMap();
  virtual ~QNGeneralStorageMap();
  QNGeneralStorageMap(const QNGeneralStorageMap&) = delete;
  QNGeneralStorageMap& operator=(const QNGeneralStorageMap&) = delete;

  // --- The tree ---
  // Destroys every child and its sub-tree.
  void Clear();
  // Removes one child of this map and destroys its value; false when absent.
  [[nodiscard]] bool EraseKey(int32_t key);
  // Takes the child under the key out of this map without destroying it; null when absent.
  std::unique_ptr<IQNGeneralValue> TakeChild(int32_t key);
  // Puts the value under the key of this map, destroying what was there (no walk, no aliases).
  void SetChild(int32_t key, std::unique_ptr<IQNGeneralValue> value);
  // The child value under the key of this map, or null.
  IQNGeneralValue* FindChild(int32_t key) const;
  size_t GetChildCount() const { return m_children.size(); }
  const std::map<int32_t, std::unique_ptr<IQNGeneralValue>>& GetChildren() const { return m_children; }
  // 1 when the map has no children or its smallest key is a name, else 2.
  int GetNodeKind() const;
  int32_t GetOwnKey() const { return m_ownKey; }

  // --- The walk ---
  // Consumes keys down to the last key (design note 1) and reports the map reached. With create,
  // missing nodes on the way become empty object nodes. With resolveLastAlias, an alias named by
  // the last key is followed too.
  int Locate(QNSKeyList& keys, QNGeneralStorageMap*& map, bool create, bool resolveLastAlias);
  // The value the path names (an alias named by the last key followed when resolveLastAlias is
  // set), or null. An object reference met before the end: itself with stopAtObject, otherwise
  // the object's answer for the rest of the path, presented as a typed value in the scratch map
  // (valid until the next presented answer for that reference node).
  IQNGeneralValue* FindNode(const QNSKeyList& keys, bool resolveLastAlias, bool stopAtObject);

  // --- Operations on key lists (every one fails on an invalid list) ---
  // An existing value takes the text through its FromText (result: that result) and keeps its
  // kind; a new one becomes a text (true). Through an object reference: the object's
  // SetValueText of the rest.
  [[nodiscard]] bool SetValueText(const QNSKeyList& keys, std::string_view text);
  // The value's ToText. An object reference at the end answers its "VALUE"; past the end, the
  // object's text of the rest. Both through the standard value formatter unless rawFlag is "0".
  [[nodiscard]] bool GetValueText(const QNSKeyList& keys, CLunexString& out, const char* rawFlag);
  // The kind of the value (QNSNodeKind), 0 when absent; through objects.
  int GetKind(const QNSKeyList& keys);
  bool Exists(const QNSKeyList& keys);
  // Children of an object or array node; for an object reference the object's "SIZE" of the
  // rest; 0 for leaves and absent paths.
  int GetCount(const QNSKeyList& keys);
  // The key of the index-th child in key order; false when the index is out of range or the path
  // names no node. For an object reference: the interned name of the index-th entry (by name) of
  // the container the object holds at the rest of the path (behind a proxy too).
  [[nodiscard]] bool GetKeyAt(const QNSKeyList& keys, int index, int32_t& key);
  // Destroys the value and its sub-tree (an alias named by the last key: its target); false when
  // absent and always through an object reference.
  [[nodiscard]] bool Remove(const QNSKeyList& keys);
  [[nodiscard]] bool RemovePath(const QNSKeyList& keys, bool resolve);
  // Moves the value to the target, destroying what the target held. False, nothing changed, when
  // the source is absent or an object's answer, or when the target is the source or lies in its
  // sub-tree.
  [[nodiscard]] bool Move(const QNSKeyList& source, const QNSKeyList& target);
  // Copies the value (a node: its children, merged into what the target has; an empty node
  // creates nothing). False when the source is absent or the target is the source or lies in its
  // sub-tree, and false with a log line when a node's copy left out a value the target could not
  // take (a leaf or an object in the way); the values that arrived stay.
  [[nodiscard]] bool Copy(const QNSKeyList& source, const QNSKeyList& target);
  // Renumbers an array node's children 0 .. n-1 in their order; false for anything but an array
  // node (an empty node is an object node).
  [[nodiscard]] bool ReindexArray(const QNSKeyList& keys);
  // Stores the value: on success the store owns it and value is empty; on failure value is
  // unchanged and still the caller's. Missing nodes on the way are created. Through an object
  // reference the object receives the value as a CVariant (bool, int, double, text, object;
  // others fail), and the value is consumed.
  [[nodiscard]] bool SetValue(const QNSKeyList& keys, std::unique_ptr<IQNGeneralValue>& value, bool resolve);
  // The stored value itself, null when absent; through objects the presented answer (FindNode).
  IQNGeneralValue* GetValue(const QNSKeyList& keys, bool resolve);
  // The run-time type of the payload; typeid(void*) when absent.
  const std::type_info& GetValueType(const QNSKeyList& keys, bool resolve);

  // --- Typed operations on key lists (always resolving a final alias) ---
  [[nodiscard]] bool SetInt(const QNSKeyList& keys, int value);
  [[nodiscard]] bool SetDouble(const QNSKeyList& keys, double value);
  [[nodiscard]] bool SetBool(const QNSKeyList& keys, bool value);
  [[nodiscard]] bool SetString(const QNSKeyList& keys, std::string_view text);
  // Stores the object as an object reference. Storing the object a reference already holds keeps
  // the node (and takes ownership when Own is passed). False, and the object stays the caller's,
  // when the path leads nowhere or an object refuses it.
  [[nodiscard]] bool SetObject(const QNSKeyList& keys, IQNObject* object, EStoreOwnership ownership);
  // Found: the value, converted through its text when its kind differs (the text read with the
  // getter's rule; a text that does not scan leaves out unchanged and still succeeds). Not
  // found: false, out unchanged.
  [[nodiscard]] bool GetInt(const QNSKeyList& keys, int& out);
  [[nodiscard]] bool GetDouble(const QNSKeyList& keys, double& out);
  [[nodiscard]] bool GetBool(const QNSKeyList& keys, bool& out);
  [[nodiscard]] bool GetString(const QNSKeyList& keys, CLunexString& out);
  // Only object references; out unchanged otherwise.
  [[nodiscard]] bool GetObject(const QNSKeyList& keys, IQNObject*& out);

  // The object reference that the path passes through or ends at, and the keys after it as the
  // object reads a name (QNSKeyList::GetDottedText). False when there is none.
  [[nodiscard]] bool FindObjectNode(const QNSKeyList& keys, IQNObject*& object, CLunexString& rest);
  // Depth-first in key order below the node the path names (a final alias not followed): the
  // objects of object references and the stored technical values are told to change.
  // False when the path names nothing.
  [[nodiscard]] bool ChangeUnitSystem(const QNSKeyList& keys, const CLunexString& unitSystem);
  [[nodiscard]] bool ChangeUnitProfileUnit(const QNSKeyList& keys, const CLunexString& profile,
                                           const CLunexString& unit);

private:
  struct CWalk;

  int Walk(CWalk& walk, QNGeneralStorageMap*& map, bool create, bool resolveLastAlias);
  IQNGeneralValue* FindValue(CWalk& walk, bool resolveLastAlias, bool stopAtObject,
                             std::unique_ptr<IQNGeneralValue>* presented, QNGeneralStorageMap** holder);
  [[nodiscard]] bool SetValueAt(CWalk& walk, std::unique_ptr<IQNGeneralValue>& value, bool resolveLastAlias);
  template <class TValue, class TPayload>
  [[nodiscard]] bool SetSimple(const QNSKeyList& keys, const TPayload& payload);
  template <class TValue, class TPayload>
  [[nodiscard]] bool GetSimple(const QNSKeyList& keys, TPayload& out);
  bool IsWithin(const QNGeneralStorageMap* inner, const QNGeneralStorageMap* outer) const;
  // Puts the leaves of a copied node at the target (Copy); answers how many did not arrive.
  [[nodiscard]] int MergeCopiedNode(QNGeneralStorageMap& copied, const QNSKeyList& target);
  template <class TVisit>
  [[nodiscard]] bool VisitObjects(const QNSKeyList& keys, const char* operation, TVisit visit);

  // The only places that change m_children (design note 2).
  void ReplaceChild(std::map<int32_t, std::unique_ptr<IQNGeneralValue>>::iterator entry,
                    std::unique_ptr<IQNGeneralValue> value);
  std::unique_ptr<IQNGeneralValue> DetachChild(
      std::map<int32_t, std::unique_ptr<IQNGeneralValue>>::iterator entry);
  void ForgetDescent(int32_t key);

  std::map<int32_t, std::unique_ptr<IQNGeneralValue>> m_children;
  int32_t m_ownKey = 0;
  QNGeneralStorageMap* m_parent = nullptr;
  int32_t m_descentKey = 0;
  QNGeneralStorageMap* m_descentChild = nullptr;

  friend class QNGeneralValue<QNGeneralStorageMap<int32_t, QNSKeyList>>;
};

using QNSStorageMap = QNGeneralStorageMap<int32_t, QNSKeyList>;

// The scratch map in which the answers of objects are presented (FindNode, GetValue). Its object
// references never own their objects.
QNSStorageMap& QNSObjectInterfaceMap();
