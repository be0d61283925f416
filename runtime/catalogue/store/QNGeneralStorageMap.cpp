// QNGeneralStorageMap.cpp - the walk along a key list and the store's operations on key lists.
//
// The walk reads the caller's key list through a cursor and copies keys only when an alias puts
// its target in front of the rest, so a plain get or set by path allocates nothing beyond the
// value it creates. Objects met on the way are asked through their own operations (delegation):
// the rest of the path becomes a dotted name, values cross as CVariant.
#include "catalogue/store/QNGeneralStorageMap.h"

#include <cstring>
#include <utility>
#include <vector>

#include "catalogue/CatalogueLimits.h"
#include "catalogue/format/IFormat.h"
#include "catalogue/objects/CObjProxy.h"
#include "catalogue/objects/CQNAttribute.h"
#include "catalogue/objects/CQNContainer.h"
#include "catalogue/objects/CQNObjectFactory.h"
#include "catalogue/objects/CQNTechvalue.h"
#include "catalogue/objects/CVariant.h"
#include "catalogue/objects/IQNObject.h"
#include "catalogue/store/QNStringtable.h"
#include "catalogue/store/StoreValues.h"
#include "foundation/log/QNLogTrace.h"

using CStorageChildren = std::map<int32_t, std::unique_ptr<IQNGeneralValue>>;

// The position of a walk in its key list. Points into the caller's list until an alias is
// resolved; then into its own copy of the target's keys followed by the rest.
struct QNSStorageMap::CWalk {
  explicit CWalk(const QNSKeyList& keys)
      : current(keys.begin()), end(keys.IsValid() ? keys.end() : keys.begin()) {}

  bool IsLast() const { return current + 1 == end; }

  // Puts the alias's target in place of the current key.
  bool Resolve(const CQNSAlias& alias) {
    if (++aliasSteps > kMaxAliasSteps) {
      QNLogTrace::GetInstance().Printf(
          "[CQNSStore: more than %d aliases in one path (a cycle?) at the alias to \"%s\"]\n", kMaxAliasSteps,
          alias.GetTargetText().GetString());
      return false;
    }
    if (!alias.GetTarget().IsValid()) return false;
    std::vector<int32_t> keys;
    keys.reserve(alias.GetTarget().Size() + static_cast<size_t>(end - current - 1));
    keys.insert(keys.end(), alias.GetTarget().begin(), alias.GetTarget().end());
    keys.insert(keys.end(), current + 1, end);
    resolved.swap(keys);
    current = resolved.data();
    end = current + resolved.size();
    return true;
  }

  const int32_t* current;
  const int32_t* end;
  std::vector<int32_t> resolved;
  int aliasSteps = 0;
};

namespace {

// The answer of an object as the typed value it is presented as; null for types that present
// nothing.
std::unique_ptr<IQNGeneralValue> PresentObjectAnswer(const CVariant& answer) {
  switch (answer.GetType()) {
    case CVariant::kTypeBool:
      return std::make_unique<CQNSBoolValue>(answer.ToBool());
    case CVariant::kTypeChar:
    case CVariant::kTypeUChar:
    case CVariant::kTypeInt:
    case CVariant::kTypeUInt:
    case CVariant::kTypeShort:
    case CVariant::kTypeUShort:
    case CVariant::kTypeLong:
    case CVariant::kTypeULong:
    case CVariant::kTypePointer:
      return std::make_unique<CQNSIntValue>(answer.ToInt());
    case CVariant::kTypeFloat:
    case CVariant::kTypeDouble:
      return std::make_unique<CQNSDoubleValue>(answer.ToDouble());
    case CVariant::kTypeString:
      return std::make_unique<CQNSTextValue>(answer.ToString(-1));
    case CVariant::kTypeObject:
      if (answer.GetObject() == nullptr) return nullptr;
      return std::make_unique<CQNSObjectValue>(answer.GetObject(), EStoreOwnership::Refer);
    default:
      return nullptr;
  }
}

// Hands a value to an object for the rest of a path. An object value crosses as the object itself
// when the value owned it (the receiver owns it then), else as a clone the receiver owns. On
// success the value is consumed; on failure it is unchanged.
bool DelegateValueToObject(IQNObject* receiver, const CLunexString& rest,
                           std::unique_ptr<IQNGeneralValue>& value) {
  if (receiver == nullptr || value == nullptr) return false;
  CVariant variant;
  IQNObject* handed = nullptr;
  IQNObject* clone = nullptr;
  CQNSObjectValue* ownedReference = nullptr;
  switch (value->GetKind()) {
    case kNodeBool:
      variant = CVariant(static_cast<CQNSBoolValue*>(value.get())->Get());
      break;
    case kNodeInt:
      variant = CVariant(static_cast<CQNSIntValue*>(value.get())->Get());
      break;
    case kNodeDouble:
      variant = CVariant(static_cast<CQNSDoubleValue*>(value.get())->Get());
      break;
    case kNodeText:
      variant = CVariant(static_cast<CQNSTextValue*>(value.get())->Get());
      break;
    case kNodeObjectRef: {
      auto* reference = static_cast<CQNSObjectValue*>(value.get());
      if (reference->Get() == nullptr) return false;
      if (reference->IsOwner()) {
        ownedReference = reference;
        handed = reference->Get();
      } else {
        clone = reference->Get()->Clone();
        if (clone == nullptr) return false;
        handed = clone;
      }
      break;
    }
    default:
      return false;  // aliases, nodes and technical values cannot be set through an object
  }
  const bool accepted = handed != nullptr ? HandObjectToSlot(receiver, rest, CVariant(handed))
                                          : receiver->SetValue(rest, variant, nullptr);
  if (!accepted) {
    if (clone != nullptr) CQNObjectFactory::Instance().Destroy(clone);
    return false;
  }
  if (ownedReference != nullptr) ownedReference->Release();
  value.reset();
  return true;
}

IQNObject* StoredObjectOf(IQNGeneralValue* value) {
  auto* reference = AsStoreValue<CQNSObjectValue>(value);
  return reference != nullptr ? reference->Get() : nullptr;
}

CVariant MakeDelegatedVariant(int value) { return CVariant(value); }
CVariant MakeDelegatedVariant(double value) { return CVariant(value); }
CVariant MakeDelegatedVariant(bool value) { return CVariant(value); }
CVariant MakeDelegatedVariant(std::string_view text) {
  return CVariant(CLunexString(text.data(), text.size()));
}

}  // namespace

QNSStorageMap& QNSObjectInterfaceMap() {
  // Never destroyed: answers may be read until the process ends.
  static QNSStorageMap* scratch = new QNSStorageMap();
  return *scratch;
}

QNSStorageMap::QNGeneralStorageMap() = default;

QNSStorageMap::~QNGeneralStorageMap() { Clear(); }

// --- The tree ---

void QNSStorageMap::Clear() {
  m_descentChild = nullptr;
  m_descentKey = 0;
  // Design note 4: the children of every node that dies with this map are taken into one work
  // list before the node itself goes, so each node's destructor finds its map already empty.
  std::vector<std::unique_ptr<IQNGeneralValue>> pending;
  auto takeChildren = [&pending](CStorageChildren& children) {
    for (auto& entry : children) {
      if (entry.second != nullptr) pending.push_back(std::move(entry.second));
    }
    children.clear();
  };
  takeChildren(m_children);
  while (!pending.empty()) {
    std::unique_ptr<IQNGeneralValue> value = std::move(pending.back());
    pending.pop_back();
    if (auto* node = AsStoreValue<CQNSNodeValue>(value.get())) {
      QNSStorageMap& child = node->Map();
      child.m_parent = nullptr;
      child.m_descentChild = nullptr;
      if (node->SharedMap().use_count() == 1) takeChildren(child.m_children);
    }
  }
}

bool QNSStorageMap::EraseKey(int32_t key) {
  const auto entry = m_children.find(key);
  if (entry == m_children.end()) return false;
  std::unique_ptr<IQNGeneralValue> value = DetachChild(entry);
  return true;
}

std::unique_ptr<IQNGeneralValue> QNSStorageMap::TakeChild(int32_t key) {
  const auto entry = m_children.find(key);
  if (entry == m_children.end()) return nullptr;
  return DetachChild(entry);
}

void QNSStorageMap::SetChild(int32_t key, std::unique_ptr<IQNGeneralValue> value) {
  const auto entry = m_children.find(key);
  if (entry == m_children.end()) {
    m_children.emplace(key, std::move(value));
  } else {
    ReplaceChild(entry, std::move(value));
  }
}

IQNGeneralValue* QNSStorageMap::FindChild(int32_t key) const {
  const auto entry = m_children.find(key);
  return entry != m_children.end() ? entry->second.get() : nullptr;
}

int QNSStorageMap::GetNodeKind() const {
  return m_children.empty() || m_children.begin()->first < 0 ? kNodeObject : kNodeArray;
}

void QNSStorageMap::ForgetDescent(int32_t key) {
  if (m_descentChild != nullptr && m_descentKey == key) {
    m_descentChild = nullptr;
    m_descentKey = 0;
  }
}

void QNSStorageMap::ReplaceChild(CStorageChildren::iterator entry, std::unique_ptr<IQNGeneralValue> value) {
  ForgetDescent(entry->first);
  std::unique_ptr<IQNGeneralValue> previous = std::move(entry->second);
  entry->second = std::move(value);
  if (auto* node = AsStoreValue<CQNSNodeValue>(previous.get())) node->Map().m_parent = nullptr;
}

std::unique_ptr<IQNGeneralValue> QNSStorageMap::DetachChild(CStorageChildren::iterator entry) {
  ForgetDescent(entry->first);
  std::unique_ptr<IQNGeneralValue> value = std::move(entry->second);
  m_children.erase(entry);
  if (auto* node = AsStoreValue<CQNSNodeValue>(value.get())) node->Map().m_parent = nullptr;
  return value;
}

bool QNSStorageMap::IsWithin(const QNSStorageMap* inner, const QNSStorageMap* outer) const {
  // Parent links are current for every map a walk from this map went through, so the chain is
  // followed only up to this map.
  for (const QNSStorageMap* map = inner; map != nullptr; map = map->m_parent) {
    if (map == outer) return true;
    if (map == this) break;
  }
  return false;
}

// --- The walk ---

int QNSStorageMap::Walk(CWalk& walk, QNSStorageMap*& map, bool create, bool resolveLastAlias) {
  QNSStorageMap* current = this;
  for (;;) {
    map = current;
    if (walk.current == walk.end) return kLocateNowhere;
    const int32_t key = *walk.current;
    if (walk.IsLast()) {
      if (!resolveLastAlias) return kLocateFound;
      auto* alias = AsStoreValue<CQNSAliasValue>(current->FindChild(key));
      if (alias == nullptr) return kLocateFound;
      if (!walk.Resolve(alias->Get())) return kLocateNowhere;
      continue;
    }
    if (current->m_descentChild != nullptr && current->m_descentKey == key) {
      ++walk.current;
      current = current->m_descentChild;
      continue;
    }
    auto entry = current->m_children.find(key);
    if (entry == current->m_children.end()) {
      if (!create) return kLocateNowhere;
      entry = current->m_children.emplace(key, std::make_unique<CQNSNodeValue>()).first;
    }
    IQNGeneralValue* value = entry->second.get();
    if (value->IsNode()) {
      QNSStorageMap* child = &static_cast<CQNSNodeValue*>(value)->Map();
      // Written only when they change: a read then dirties no memory of the maps it passes.
      if (child->m_parent != current || child->m_ownKey != key) {
        child->m_parent = current;
        child->m_ownKey = key;
      }
      if (current->m_descentChild != child) {
        current->m_descentKey = key;
        current->m_descentChild = child;
      }
      ++walk.current;
      current = child;
      continue;
    }
    const int kind = value->GetKind();
    if (kind == kNodeAlias) {
      if (!walk.Resolve(static_cast<CQNSAliasValue*>(value)->Get())) return kLocateNowhere;
      continue;
    }
    return kind == kNodeObjectRef ? kLocateObjectRef : kLocateNowhere;
  }
}

int QNSStorageMap::Locate(QNSKeyList& keys, QNSStorageMap*& map, bool create, bool resolveLastAlias) {
  CWalk walk(keys);
  const int result = Walk(walk, map, create, resolveLastAlias);
  QNSKeyList rest(walk.current, walk.end);
  keys = std::move(rest);
  return result;
}

IQNGeneralValue* QNSStorageMap::FindValue(CWalk& walk, bool resolveLastAlias, bool stopAtObject,
                                          std::unique_ptr<IQNGeneralValue>* presented,
                                          QNSStorageMap** holder) {
  if (holder != nullptr) *holder = nullptr;
  QNSStorageMap* map = nullptr;
  const int result = Walk(walk, map, false, resolveLastAlias);
  if (result == kLocateNowhere) return nullptr;
  IQNGeneralValue* value = map->FindChild(*walk.current);
  if (result == kLocateFound || stopAtObject) {
    if (holder != nullptr && value != nullptr) *holder = map;
    return value;
  }
  IQNObject* object = StoredObjectOf(value);
  if (object == nullptr) return nullptr;
  CVariant answer;
  if (!object->GetValue(QNSKeyList::GetDottedText(walk.current + 1, walk.end), answer, nullptr))
    return nullptr;
  std::unique_ptr<IQNGeneralValue> shown = PresentObjectAnswer(answer);
  if (shown == nullptr) return nullptr;
  if (presented != nullptr) {
    *presented = std::move(shown);
    return presented->get();
  }
  QNSStorageMap& scratch = QNSObjectInterfaceMap();
  scratch.SetChild(*walk.current, std::move(shown));
  return scratch.FindChild(*walk.current);
}

IQNGeneralValue* QNSStorageMap::FindNode(const QNSKeyList& keys, bool resolveLastAlias, bool stopAtObject) {
  CWalk walk(keys);
  return FindValue(walk, resolveLastAlias, stopAtObject, nullptr, nullptr);
}

// --- Operations on key lists ---

bool QNSStorageMap::SetValueAt(CWalk& walk, std::unique_ptr<IQNGeneralValue>& value, bool resolveLastAlias) {
  if (value == nullptr) return false;
  QNSStorageMap* map = nullptr;
  const int result = Walk(walk, map, true, resolveLastAlias);
  if (result == kLocateNowhere) return false;
  if (result == kLocateObjectRef) {
    IQNObject* receiver = StoredObjectOf(map->FindChild(*walk.current));
    return DelegateValueToObject(receiver, QNSKeyList::GetDottedText(walk.current + 1, walk.end), value);
  }
  const auto entry = map->m_children.find(*walk.current);
  if (entry == map->m_children.end()) {
    map->m_children.emplace(*walk.current, std::move(value));
    return true;
  }
  // Storing the object a reference already holds keeps that reference: replacing it would
  // destroy the object the new value points to.
  IQNObject* newObject = StoredObjectOf(value.get());
  if (newObject != nullptr && newObject == StoredObjectOf(entry->second.get())) {
    auto* newReference = static_cast<CQNSObjectValue*>(value.get());
    if (newReference->IsOwner()) {
      static_cast<CQNSObjectValue*>(entry->second.get())->TakeOwnership();
      newReference->Release();
    }
    value.reset();
    return true;
  }
  map->ReplaceChild(entry, std::move(value));
  return true;
}

bool QNSStorageMap::SetValue(const QNSKeyList& keys, std::unique_ptr<IQNGeneralValue>& value, bool resolve) {
  CWalk walk(keys);
  return SetValueAt(walk, value, resolve);
}

IQNGeneralValue* QNSStorageMap::GetValue(const QNSKeyList& keys, bool resolve) {
  return FindNode(keys, resolve, false);
}

const std::type_info& QNSStorageMap::GetValueType(const QNSKeyList& keys, bool resolve) {
  CWalk walk(keys);
  std::unique_ptr<IQNGeneralValue> presented;
  IQNGeneralValue* value = FindValue(walk, resolve, false, &presented, nullptr);
  return value != nullptr ? value->GetTypeInfo() : typeid(void*);
}

bool QNSStorageMap::SetValueText(const QNSKeyList& keys, std::string_view text) {
  CWalk walk(keys);
  QNSStorageMap* map = nullptr;
  const int result = Walk(walk, map, true, true);
  if (result == kLocateNowhere) return false;
  if (result == kLocateObjectRef) {
    IQNObject* object = StoredObjectOf(map->FindChild(*walk.current));
    return object != nullptr && object->SetValueText(QNSKeyList::GetDottedText(walk.current + 1, walk.end),
                                                     CLunexString(text.data(), text.size()), nullptr);
  }
  if (IQNGeneralValue* value = map->FindChild(*walk.current)) return value->FromText(text);
  map->m_children.emplace(*walk.current, std::make_unique<CQNSTextValue>(text));
  return true;
}

bool QNSStorageMap::GetValueText(const QNSKeyList& keys, CLunexString& out, const char* rawFlag) {
  CWalk walk(keys);
  QNSStorageMap* map = nullptr;
  const int result = Walk(walk, map, false, true);
  if (result == kLocateNowhere) return false;
  IQNGeneralValue* value = map->FindChild(*walk.current);
  IFormat* format = rawFlag != nullptr && std::strcmp(rawFlag, "0") == 0 ? nullptr : &CFormatStd::Instance();
  if (result == kLocateObjectRef) {
    IQNObject* object = StoredObjectOf(value);
    if (object == nullptr) return false;
    out = object->GetValueText(QNSKeyList::GetDottedText(walk.current + 1, walk.end), format, nullptr);
    return true;
  }
  if (value == nullptr) return false;
  if (value->GetKind() == kNodeObjectRef) {
    IQNObject* object = StoredObjectOf(value);
    if (object == nullptr) return false;
    out = object->GetValueText(CLunexString("VALUE"), format, nullptr);
    return true;
  }
  return value->ToText(out);
}

int QNSStorageMap::GetKind(const QNSKeyList& keys) {
  CWalk walk(keys);
  std::unique_ptr<IQNGeneralValue> presented;
  IQNGeneralValue* value = FindValue(walk, true, false, &presented, nullptr);
  return value != nullptr ? value->GetKind() : kNodeNone;
}

bool QNSStorageMap::Exists(const QNSKeyList& keys) { return GetKind(keys) != kNodeNone; }

int QNSStorageMap::GetCount(const QNSKeyList& keys) {
  CWalk walk(keys);
  QNSStorageMap* map = nullptr;
  const int result = Walk(walk, map, false, true);
  if (result == kLocateNowhere) return 0;
  IQNGeneralValue* value = map->FindChild(*walk.current);
  CLunexString sizeName("SIZE");
  if (result == kLocateObjectRef) {
    sizeName = QNSKeyList::GetDottedText(walk.current + 1, walk.end) + ".SIZE";
  } else if (auto* node = AsStoreValue<CQNSNodeValue>(value)) {
    return static_cast<int>(node->Map().m_children.size());
  }
  IQNObject* object = StoredObjectOf(value);
  if (object == nullptr) return 0;
  CVariant size;
  return object->GetValue(sizeName, size, nullptr) ? size.ToInt() : 0;
}

bool QNSStorageMap::GetKeyAt(const QNSKeyList& keys, int index, int32_t& key) {
  if (index < 0) return false;
  CWalk walk(keys);
  QNSStorageMap* map = nullptr;
  const int result = Walk(walk, map, false, true);
  if (result == kLocateNowhere) return false;
  IQNGeneralValue* value = map->FindChild(*walk.current);
  if (auto* node = AsStoreValue<CQNSNodeValue>(value); node != nullptr && result == kLocateFound) {
    if (static_cast<size_t>(index) >= node->Map().m_children.size()) return false;
    auto entry = node->Map().m_children.begin();
    std::advance(entry, index);
    key = entry->first;
    return true;
  }
  // An object answers with the children of the container it holds at the rest of the path.
  IQNObject* object = StoredObjectOf(value);
  if (object == nullptr) return false;
  if (result == kLocateObjectRef) {
    CVariant held;
    if (!object->GetValue(QNSKeyList::GetDottedText(walk.current + 1, walk.end), held, nullptr)) return false;
    object = held.GetObject();
  }
  if (auto* proxy = dynamic_cast<IQNObjProxy*>(object)) object = proxy->GetTarget(true);
  auto* container = dynamic_cast<CQNContainer*>(object);
  if (container == nullptr || static_cast<size_t>(index) >= container->GetEntries().size()) return false;
  auto entry = container->GetEntries().begin();
  std::advance(entry, index);
  key = QNStringtable::Instance().GetKey(entry->first);
  return true;
}

bool QNSStorageMap::Remove(const QNSKeyList& keys) { return RemovePath(keys, true); }

bool QNSStorageMap::RemovePath(const QNSKeyList& keys, bool resolve) {
  CWalk walk(keys);
  QNSStorageMap* map = nullptr;
  if (Walk(walk, map, false, resolve) != kLocateFound) return false;
  return map->EraseKey(*walk.current);
}

bool QNSStorageMap::Move(const QNSKeyList& source, const QNSKeyList& target) {
  CWalk sourceWalk(source);
  QNSStorageMap* sourceMap = nullptr;
  if (Walk(sourceWalk, sourceMap, false, true) != kLocateFound) return false;
  const int32_t sourceKey = *sourceWalk.current;
  IQNGeneralValue* moving = sourceMap->FindChild(sourceKey);
  if (moving == nullptr) return false;

  // A node moved into its own sub-tree would hold itself and leave the tree. Checked before the
  // walk that creates the target's missing nodes, so a refused move creates nothing.
  const auto* movingNode = AsStoreValue<CQNSNodeValue>(moving);
  if (movingNode != nullptr) {
    CWalk checkWalk(target);
    QNSStorageMap* reached = nullptr;
    Walk(checkWalk, reached, false, true);
    if (IsWithin(reached, &movingNode->Map())) return false;
  }
  CWalk targetWalk(target);
  QNSStorageMap* targetMap = nullptr;
  const int result = Walk(targetWalk, targetMap, true, true);
  if (result == kLocateNowhere) return false;
  if (result == kLocateObjectRef) {
    IQNObject* receiver = StoredObjectOf(targetMap->FindChild(*targetWalk.current));
    const CLunexString rest = QNSKeyList::GetDottedText(targetWalk.current + 1, targetWalk.end);
    std::unique_ptr<IQNGeneralValue> value = sourceMap->DetachChild(sourceMap->m_children.find(sourceKey));
    if (DelegateValueToObject(receiver, rest, value)) return true;
    sourceMap->m_children.emplace(sourceKey, std::move(value));
    return false;
  }
  const int32_t targetKey = *targetWalk.current;
  if (targetMap == sourceMap && targetKey == sourceKey) return false;
  // The source leaves first, so a target that holds the source's parent (a move up the tree) no
  // longer takes the source with it when it is replaced.
  std::unique_ptr<IQNGeneralValue> value = sourceMap->DetachChild(sourceMap->m_children.find(sourceKey));
  targetMap->SetChild(targetKey, std::move(value));
  return true;
}

bool QNSStorageMap::Copy(const QNSKeyList& source, const QNSKeyList& target) {
  if (!source.IsValid() || !target.IsValid() || target.StartsWith(source)) return false;
  CWalk sourceWalk(source);
  std::unique_ptr<IQNGeneralValue> presented;
  IQNGeneralValue* original = FindValue(sourceWalk, true, false, &presented, nullptr);
  if (original == nullptr) return false;
  const auto* originalNode = AsStoreValue<CQNSNodeValue>(original);
  if (originalNode != nullptr) {
    // The target reached through aliases may still lie in the source.
    CWalk targetWalk(target);
    QNSStorageMap* targetMap = nullptr;
    const int result = Walk(targetWalk, targetMap, false, true);
    if (IsWithin(targetMap, &originalNode->Map())) return false;
    if (result == kLocateFound && targetMap->FindChild(*targetWalk.current) == original) return false;
  }
  // A copy is taken first and then put in place, so writing the target can never disturb what is
  // still being read.
  std::unique_ptr<IQNGeneralValue> copy = original->Clone();
  if (copy == nullptr) return false;
  auto* copyNode = AsStoreValue<CQNSNodeValue>(copy.get());
  if (copyNode == nullptr) {
    CWalk targetWalk(target);
    return SetValueAt(targetWalk, copy, true);
  }
  const int leftOut = MergeCopiedNode(copyNode->Map(), target);
  if (leftOut == 0) return true;
  QNLogTrace::GetInstance().GetStream()
      << "[CQNSStore::Copy: " << leftOut << " value(s) of '" << source.GetText() << "' left out: the target '"
      << target.GetText() << "' holds a value or an object that does not take them]\n";
  return false;
}

int QNSStorageMap::MergeCopiedNode(QNSStorageMap& copied, const QNSKeyList& target) {
  // Depth first in key order, one frame per node of the copy. A frame's target map is found
  // (and created) only when a leaf below it is written, so an empty node creates nothing, and
  // each target node is reached once from its parent's map: the cost grows with the size of the
  // copy, not with size times depth. A target key that holds an alias is followed (relative to
  // its parent, as every walk does); one that holds an object hands the leaves below it to the
  // object; one that holds another leaf takes nothing below it. Every leaf that does not arrive
  // (below such a leaf, refused by an object, or at an alias that leads nowhere) is counted.
  enum class EFrameState { Pending, Ready, ThroughObject, Skipped };
  struct CCopyFrame {
    QNSStorageMap* source;
    CStorageChildren::iterator next;
    size_t parent;
    int32_t key;
    EFrameState state;
    QNSStorageMap* target;
    IQNObject* object;
    std::vector<int32_t> rest;  // keys after the object, for ThroughObject
  };
  constexpr size_t kNoParent = static_cast<size_t>(-1);
  constexpr int32_t kStopKey = 0;  // stands for the child keys the walk must not look up yet

  // Finds the target of a frame whose parent is settled.
  auto settle = [this, &target](CCopyFrame& frame, CCopyFrame* parent) {
    if (parent != nullptr && parent->state == EFrameState::Skipped) {
      frame.state = EFrameState::Skipped;
      return;
    }
    if (parent != nullptr && parent->state == EFrameState::ThroughObject) {
      frame.state = EFrameState::ThroughObject;
      frame.object = parent->object;
      frame.rest = parent->rest;
      frame.rest.push_back(frame.key);
      return;
    }
    QNSKeyList keys = parent == nullptr ? target : QNSKeyList(frame.key);
    keys.Append(kStopKey);
    QNSStorageMap* from = parent == nullptr ? this : parent->target;
    CWalk walk(keys);
    QNSStorageMap* reached = nullptr;
    const int result = from->Walk(walk, reached, true, false);
    frame.state = EFrameState::Skipped;
    if (result == kLocateFound) {
      frame.state = EFrameState::Ready;
      frame.target = reached;
    } else if (result == kLocateObjectRef) {
      frame.object = StoredObjectOf(reached->FindChild(*walk.current));
      if (frame.object != nullptr) {
        frame.state = EFrameState::ThroughObject;
        frame.rest.assign(walk.current + 1, walk.end - 1);
      }
    }
  };

  int leftOut = 0;
  std::vector<CCopyFrame> frames;
  frames.push_back(
      {&copied, copied.m_children.begin(), kNoParent, 0, EFrameState::Pending, nullptr, nullptr, {}});
  while (!frames.empty()) {
    const size_t current = frames.size() - 1;
    if (frames[current].next == frames[current].source->m_children.end()) {
      frames.pop_back();
      continue;
    }
    const int32_t key = frames[current].next->first;
    std::unique_ptr<IQNGeneralValue>& child = frames[current].next->second;
    ++frames[current].next;
    if (auto* childNode = AsStoreValue<CQNSNodeValue>(child.get())) {
      QNSStorageMap* childMap = &childNode->Map();
      frames.push_back(
          {childMap, childMap->m_children.begin(), current, key, EFrameState::Pending, nullptr, nullptr, {}});
      continue;
    }
    // A leaf: settle the pending frames from the nearest settled one down to this one.
    std::vector<size_t> chain;
    for (size_t index = current; index != kNoParent && frames[index].state == EFrameState::Pending;
         index = frames[index].parent) {
      chain.push_back(index);
    }
    for (auto index = chain.rbegin(); index != chain.rend(); ++index) {
      CCopyFrame& frame = frames[*index];
      settle(frame, frame.parent == kNoParent ? nullptr : &frames[frame.parent]);
    }
    CCopyFrame& frame = frames[current];
    bool arrived = false;
    if (frame.state == EFrameState::Ready) {
      const QNSKeyList leafKeys(key);
      CWalk walk(leafKeys);
      // The merge copies what it can and counts the rest.
      arrived = frame.target->SetValueAt(walk, child, true);
    } else if (frame.state == EFrameState::ThroughObject) {
      std::vector<int32_t> keys = frame.rest;
      keys.push_back(key);
      arrived = DelegateValueToObject(
          frame.object, QNSKeyList::GetDottedText(keys.data(), keys.data() + keys.size()), child);
    }
    if (!arrived) ++leftOut;
  }
  return leftOut;
}

bool QNSStorageMap::ReindexArray(const QNSKeyList& keys) {
  CWalk walk(keys);
  std::unique_ptr<IQNGeneralValue> presented;
  auto* node = AsStoreValue<CQNSNodeValue>(FindValue(walk, true, false, &presented, nullptr));
  if (node == nullptr || node->GetKind() != kNodeArray) return false;
  QNSStorageMap& array = node->Map();
  array.m_descentChild = nullptr;
  array.m_descentKey = 0;
  int32_t position = 0;
  for (auto entry = array.m_children.begin(); entry != array.m_children.end(); ++position) {
    if (entry->first > position) {
      // Every smaller key already holds a lower position, so slot position is free.
      auto moved = array.m_children.extract(entry++);
      moved.key() = position;
      array.m_children.insert(std::move(moved));
    } else {
      ++entry;
    }
  }
  return true;
}

// --- Typed operations ---

template <class TValue, class TPayload>
bool QNSStorageMap::SetSimple(const QNSKeyList& keys, const TPayload& payload) {
  CWalk walk(keys);
  QNSStorageMap* map = nullptr;
  const int result = Walk(walk, map, true, true);
  if (result == kLocateNowhere) return false;
  if (result == kLocateObjectRef) {
    IQNObject* object = StoredObjectOf(map->FindChild(*walk.current));
    return object != nullptr && object->SetValue(QNSKeyList::GetDottedText(walk.current + 1, walk.end),
                                                 MakeDelegatedVariant(payload), nullptr);
  }
  const auto entry = map->m_children.find(*walk.current);
  if (entry == map->m_children.end()) {
    map->m_children.emplace(*walk.current, std::make_unique<TValue>(payload));
    return true;
  }
  if (auto* same = AsStoreValue<TValue>(entry->second.get())) {
    same->Set(payload);
    return true;
  }
  map->ReplaceChild(entry, std::make_unique<TValue>(payload));
  return true;
}

template <class TValue, class TPayload>
bool QNSStorageMap::GetSimple(const QNSKeyList& keys, TPayload& out) {
  CWalk walk(keys);
  std::unique_ptr<IQNGeneralValue> presented;
  IQNGeneralValue* value = FindValue(walk, true, false, &presented, nullptr);
  if (value == nullptr) return false;
  if (auto* same = AsStoreValue<TValue>(value)) {
    out = same->Get();
    return true;
  }
  CLunexString text;
  if (!value->ToText(text)) return false;
  return TValue::ReadText(text, out);
}

bool QNSStorageMap::SetInt(const QNSKeyList& keys, int value) { return SetSimple<CQNSIntValue>(keys, value); }

bool QNSStorageMap::SetDouble(const QNSKeyList& keys, double value) {
  return SetSimple<CQNSDoubleValue>(keys, value);
}

bool QNSStorageMap::SetBool(const QNSKeyList& keys, bool value) {
  return SetSimple<CQNSBoolValue>(keys, value);
}

bool QNSStorageMap::SetString(const QNSKeyList& keys, std::string_view text) {
  return SetSimple<CQNSTextValue>(keys, text);
}

bool QNSStorageMap::GetInt(const QNSKeyList& keys, int& out) { return GetSimple<CQNSIntValue>(keys, out); }

bool QNSStorageMap::GetDouble(const QNSKeyList& keys, double& out) {
  return GetSimple<CQNSDoubleValue>(keys, out);
}

bool QNSStorageMap::GetBool(const QNSKeyList& keys, bool& out) { return GetSimple<CQNSBoolValue>(keys, out); }

bool QNSStorageMap::GetString(const QNSKeyList& keys, CLunexString& out) {
  return GetValueText(keys, out, nullptr);
}

bool QNSStorageMap::SetObject(const QNSKeyList& keys, IQNObject* object, EStoreOwnership ownership) {
  if (object == nullptr) return false;
  CWalk walk(keys);
  QNSStorageMap* map = nullptr;
  const int result = Walk(walk, map, true, true);
  if (result == kLocateNowhere) return false;
  if (result == kLocateObjectRef) {
    // The receiver owns what it is given: the object itself when the store was to own it, else a
    // clone, so the caller's object never gains a second owner.
    IQNObject* receiver = StoredObjectOf(map->FindChild(*walk.current));
    if (receiver == nullptr) return false;
    IQNObject* handed = ownership == EStoreOwnership::Own ? object : object->Clone();
    if (handed == nullptr) return false;
    if (HandObjectToSlot(receiver, QNSKeyList::GetDottedText(walk.current + 1, walk.end), CVariant(handed)))
      return true;
    if (handed != object) CQNObjectFactory::Instance().Destroy(handed);
    return false;
  }
  const auto entry = map->m_children.find(*walk.current);
  if (entry != map->m_children.end()) {
    if (auto* same = AsStoreValue<CQNSObjectValue>(entry->second.get());
        same != nullptr && same->Get() == object) {
      if (ownership == EStoreOwnership::Own) same->TakeOwnership();
      return true;
    }
    map->ReplaceChild(entry, std::make_unique<CQNSObjectValue>(object, ownership));
    return true;
  }
  map->m_children.emplace(*walk.current, std::make_unique<CQNSObjectValue>(object, ownership));
  return true;
}

bool QNSStorageMap::GetObject(const QNSKeyList& keys, IQNObject*& out) {
  CWalk walk(keys);
  std::unique_ptr<IQNGeneralValue> presented;
  auto* reference = AsStoreValue<CQNSObjectValue>(FindValue(walk, true, false, &presented, nullptr));
  if (reference == nullptr) return false;
  out = reference->Get();
  return true;
}

bool QNSStorageMap::FindObjectNode(const QNSKeyList& keys, IQNObject*& object, CLunexString& rest) {
  CWalk walk(keys);
  QNSStorageMap* map = nullptr;
  const int result = Walk(walk, map, false, true);
  if (result == kLocateNowhere) return false;
  auto* reference = AsStoreValue<CQNSObjectValue>(map->FindChild(*walk.current));
  if (reference == nullptr) return false;
  object = reference->Get();
  rest = QNSKeyList::GetDottedText(walk.current + 1, walk.end);
  return true;
}

template <class TVisit>
bool QNSStorageMap::VisitObjects(const QNSKeyList& keys, const char* operation, TVisit visit) {
  CWalk walk(keys);
  std::unique_ptr<IQNGeneralValue> presented;
  IQNGeneralValue* start = FindValue(walk, false, false, &presented, nullptr);
  if (start == nullptr) {
    QNLogTrace::GetInstance().Printf("CQNSStore::%s(): Error: %s not found.\n", operation,
                                     keys.GetText().c_str());
    return false;
  }
  std::vector<IQNGeneralValue*> pending{start};
  while (!pending.empty()) {
    IQNGeneralValue* value = pending.back();
    pending.pop_back();
    if (auto* node = AsStoreValue<CQNSNodeValue>(value)) {
      // Pushed in reverse, so children are visited in key order.
      const CStorageChildren& children = node->Map().m_children;
      for (auto child = children.rbegin(); child != children.rend(); ++child)
        pending.push_back(child->second.get());
    } else if (auto* techvalue = AsStoreValue<CQNSTechValue>(value)) {
      // Technical values hold units too: a unit switch reaches them like stored objects.
      visit(static_cast<IQNObject*>(&techvalue->Get()));
    } else if (IQNObject* object = StoredObjectOf(value)) {
      visit(object);
    }
  }
  return true;
}

bool QNSStorageMap::ChangeUnitSystem(const QNSKeyList& keys, const CLunexString& unitSystem) {
  return VisitObjects(keys, "ChangeUnitSystem",
                      [&unitSystem](IQNObject* object) { object->ChangeUnitSystem(unitSystem); });
}

bool QNSStorageMap::ChangeUnitProfileUnit(const QNSKeyList& keys, const CLunexString& profile,
                                          const CLunexString& unit) {
  return VisitObjects(keys, "ChangeUnitProfileUnit",
                      [&profile, &unit](IQNObject* object) { object->SetProfileUnit(profile, unit); });
}
