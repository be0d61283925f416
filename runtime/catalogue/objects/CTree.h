// CTree.h - trees of container pointers and the owning map of containers by id.
//
// The data server mirrors the loaded part of the catalogue's class hierarchy in trees of
// container pointers, and keeps the containers themselves in an owning map from id to container.
// A tree can report every insertion and removal to an observer through an event object.
//
// Ownership:
//  1. A tree owns its nodes, never the values in them: erasing a node (or destroying the tree)
//     deletes the node and its sub-tree and leaves the containers alone. The owning map holds
//     them, and they outlive the trees that point to them.
//  2. CPtrMap owns the containers it holds: its destructor and DeleteAll delete each one once,
//     also when it is stored under several keys. Replacing the pointer under a key does not delete
//     the old container.
//
// Iterators are (node, position in the parent's children) pairs. The end iterator's node is one
// sentinel shared by all trees of a value type; the root's position is the end position. An
// iterator of an erased node must not be used again. An observer must not change the tree while
// it is being notified.
#pragma once

#include <algorithm>
#include <cstddef>
#include <map>
#include <set>
#include <type_traits>
#include <utility>
#include <vector>

#include "catalogue/CatalogueLimits.h"
#include "catalogue/objects/CQNContainer.h"
#include "catalogue/objects/CQNObjectFactory.h"
#include "catalogue/objects/CQNRange.h"
#include "catalogue/objects/CVariant.h"

template <class T>
class CQNTreeEvent;

// Receives the events of a tree (not owned by it).
template <class T>
class IQNTreeObserver {
public:
  virtual ~IQNTreeObserver() = default;
  virtual void Notify(CQNTreeEvent<T>& event) = 0;
};

template <class T>
class CTree {
public:
  class CNode {
  public:
    CNode(CNode* parent, T value) : m_parent(parent), m_value(value) {}
    CNode(const CNode&) = delete;
    CNode& operator=(const CNode&) = delete;
    virtual ~CNode() = default;

    CNode* GetParent() const { return m_parent; }
    T GetValue() const { return m_value; }
    const std::vector<CNode*>& GetChildren() const { return m_children; }

  private:
    friend class CTree;
    CNode* m_parent;
    T m_value;
    std::vector<CNode*> m_children;
    // The tree the node belongs to, so iterators of another tree are told apart at once.
    const CTree* m_tree = nullptr;
  };

  static constexpr size_t kEndPosition = static_cast<size_t>(-1);

  class CIterator {
  public:
    CIterator() : m_node(SentinelNode()), m_position(kEndPosition) {}
    CIterator(CNode* node, size_t position) : m_node(node), m_position(position) {}

    CNode* GetNode() const { return m_node; }
    size_t GetPosition() const { return m_position; }
    bool IsEnd() const { return m_node == SentinelNode(); }
    bool operator==(const CIterator& other) const {
      return m_node == other.m_node && m_position == other.m_position;
    }

  private:
    CNode* m_node;
    size_t m_position;
  };

  CTree() = default;
  CTree(const CTree&) = delete;
  CTree& operator=(const CTree&) = delete;
  // Erases the whole tree (the observer, when set, hears one erase event per node).
  virtual ~CTree() { Erase(m_root); }

  // The iterator of the root; its node is null for an empty tree.
  virtual CIterator GetRoot() const { return CIterator(m_root, kEndPosition); }

  static CIterator End() { return CIterator(); }

  // Inserts a node holding the value. Without insertBefore the iterator names the parent and the
  // node becomes its last child; with it the iterator names a sibling position and the node goes
  // right before it. The first node of an empty tree becomes the root whatever the iterator
  // (other than the end). Answers the new node's iterator, or the end iterator when nothing was
  // inserted: for the end iterator, a position without parent (the root), or a node that is not
  // in this tree. An observer hears an insert event before the node is made and may replace the
  // value in it.
  CIterator Insert(const CIterator& where, T value, bool insertBefore);
  // Removes the node and its sub-tree; the observer hears one erase event per node, the node
  // before its children. Nothing for null or for a node that is not in this tree.
  void Erase(CNode* node);

  int GetCount() const { return m_count; }
  // Not owned; null for none.
  void SetObserver(IQNTreeObserver<T>* observer) { m_observer = observer; }
  IQNTreeObserver<T>* GetObserver() const { return m_observer; }

private:
  static CNode* SentinelNode() {
    static CNode sentinel(nullptr, T());
    return &sentinel;
  }
  // True when the node belongs to this tree.
  bool HoldsNode(const CNode* node) const;
  // Tells the observer; answers the value the event holds afterwards. The first position of an
  // insert event is the iterator given to Insert; erase events keep both at the end.
  T NotifyObserver(int kind, T value, const CIterator& where);

  CNode* m_root = nullptr;
  int m_count = 0;
  IQNTreeObserver<T>* m_observer = nullptr;
};

// One insertion (kind 3) or removal (kind 0) in a tree, with the value and two positions, both
// the end iterator unless the tree sets them.
template <class T>
class CQNTreeEvent : public CQNEvent {
public:
  static constexpr int kKindErase = 0;
  static constexpr int kKindInsert = 3;

  CQNTreeEvent(CTree<T>* source, int kind, T value) : CQNEvent(source, kind), m_value(value) {}
  ~CQNTreeEvent() override = default;

  // The value as an object value (type 100).
  [[nodiscard]] bool GetValue(CVariant& value) const override {
    value.SetObject(m_value);
    return true;
  }
  // The object of the value becomes the event's value; false (value kept) when the value holds
  // no object of the tree's value class.
  [[nodiscard]] bool SetValue(const CVariant& value) override {
    if (value.GetType() != CVariant::kTypeObject) return false;
    IQNObject* object = value.GetObject();
    auto typed = dynamic_cast<T>(object);
    if (object != nullptr && typed == nullptr) return false;
    m_value = typed;
    return true;
  }
  T* GetValueAddress() { return &m_value; }
  typename CTree<T>::CIterator* GetFirstPosition() { return &m_first; }
  typename CTree<T>::CIterator* GetSecondPosition() { return &m_second; }

private:
  T m_value;
  typename CTree<T>::CIterator m_first;
  typename CTree<T>::CIterator m_second;
};

template <class T>
bool CTree<T>::HoldsNode(const CNode* node) const {
  return node != nullptr && node->m_tree == this;
}

template <class T>
T CTree<T>::NotifyObserver(int kind, T value, const CIterator& where) {
  if (m_observer == nullptr) return value;
  CQNTreeEvent<T> event(this, kind, value);
  if (kind == CQNTreeEvent<T>::kKindInsert) *event.GetFirstPosition() = where;
  m_observer->Notify(event);
  return *event.GetValueAddress();
}

template <class T>
typename CTree<T>::CIterator CTree<T>::Insert(const CIterator& where, T value, bool insertBefore) {
  if (where.IsEnd()) return End();
  CNode* parent = nullptr;
  CNode* sibling = nullptr;
  if (m_root != nullptr) {
    if (!HoldsNode(where.GetNode())) return End();
    if (insertBefore) {
      sibling = where.GetNode();
      parent = sibling->m_parent;
      if (parent == nullptr) return End();
    } else {
      parent = where.GetNode();
    }
  }
  value = NotifyObserver(CQNTreeEvent<T>::kKindInsert, value, where);
  CNode* node = new CNode(parent, value);
  node->m_tree = this;
  size_t position = kEndPosition;
  if (parent == nullptr) {
    m_root = node;
  } else {
    std::vector<CNode*>& children = parent->m_children;
    // The sibling's own position may have moved since its iterator was made; find it anew.
    auto at = sibling != nullptr ? std::find(children.begin(), children.end(), sibling) : children.end();
    position = static_cast<size_t>(at - children.begin());
    children.insert(at, node);
  }
  ++m_count;
  return CIterator(node, position);
}

template <class T>
void CTree<T>::Erase(CNode* node) {
  if (node == nullptr || !HoldsNode(node)) return;
  // Depth-first without recursion: a hierarchy as deep as the data makes it cannot overflow the
  // stack. Each node is announced when it is reached and deleted once its children are gone.
  std::vector<std::pair<CNode*, size_t>> pending;
  // Erase events hold no value to take back.
  (void)NotifyObserver(CQNTreeEvent<T>::kKindErase, node->m_value, End());
  pending.emplace_back(node, 0);
  while (!pending.empty()) {
    CNode* current = pending.back().first;
    const size_t next = pending.back().second;
    if (next < current->m_children.size()) {
      ++pending.back().second;
      CNode* child = current->m_children[next];
      (void)NotifyObserver(CQNTreeEvent<T>::kKindErase, child->m_value, End());
      pending.emplace_back(child, 0);
      continue;
    }
    pending.pop_back();
    if (current == node) {
      if (node->m_parent == nullptr) {
        m_root = nullptr;
      } else {
        std::vector<CNode*>& siblings = node->m_parent->m_children;
        siblings.erase(std::remove(siblings.begin(), siblings.end(), node), siblings.end());
      }
    }
    delete current;
    --m_count;
  }
}

// An ordered map from key to owned container pointer (keys compared byte-wise).
template <class K, class V>
class CPtrMap : public std::map<K, V*> {
public:
  CPtrMap() = default;
  CPtrMap(const CPtrMap&) = delete;
  CPtrMap& operator=(const CPtrMap&) = delete;
  virtual ~CPtrMap() { DeleteAll(); }

  // Deletes every container and empties the map. A container held under several keys is deleted
  // once; one whose owner chain reaches another container of the map is left to that owner, which
  // deletes what it holds.
  void DeleteAll();
};

template <class K, class V>
void CPtrMap<K, V>::DeleteAll() {
  std::map<K, V*> held;
  held.swap(*this);
  std::set<V*> distinct;
  for (const auto& entry : held) {
    if (entry.second != nullptr) distinct.insert(entry.second);
  }
  std::vector<V*> owned;
  for (V* value : distinct) {
    bool ownedAbove = false;
    if constexpr (std::is_base_of_v<IQNObject, V>) {
      int steps = 0;
      for (const IQNObject* link = value->GetOwner(-1); link != nullptr && steps < kMaxOwnerChainLength;
           link = link->GetOwner(-1), ++steps) {
        auto* typed = dynamic_cast<V*>(const_cast<IQNObject*>(link));
        if (typed != nullptr && distinct.count(typed) != 0) {
          ownedAbove = true;
          break;
        }
      }
    }
    if (!ownedAbove) owned.push_back(value);
  }
  for (V* value : owned) {
    if constexpr (std::is_base_of_v<IQNObject, V>) {
      CQNObjectFactory::Instance().Destroy(value);
    } else {
      delete value;
    }
  }
}

extern template class CTree<CQNContainer*>;
extern template class CPtrMap<CLunexString, CQNContainer>;
