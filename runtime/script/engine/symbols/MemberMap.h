// MemberMap.h - CMemberMap, the members of a symbol table in key order.
//
// Each member is a node of its own (key, value, link to the next member) that never moves while
// it is in the map: a pointer to a member's value stays valid until that member is removed, and
// the engine keeps such pointers across later insertions (an outer-scope value, the values of an
// enumeration, a slot found before the right-hand side of an assignment ran).
//
// Nodes live in one reserved address range of the process, so a node is named by its number
// there (CMemberLink, 4 bytes) and a node takes 40 bytes where a pointer link made it 48: a small
// object is mostly its nodes.
//
// The nodes form a singly linked list in key order. Most tables are small objects and
// activations, so a map of at most kMemberListLimit members is searched along the list and costs
// nothing beyond its nodes. A larger map keeps an index of its nodes in key order, cut into
// buckets: binary search, appending at either end without one, the elements of an array whose
// indices have no holes addressed by position, and a walk in key order found from the last
// answer.
//
// Invariants:
//  1. m_size counts the nodes; the index exists exactly when m_size > kMemberListLimit and then
//     holds every node in list order, in non-empty buckets.
//  2. Keys are unique and rise along the list.
//  3. A node that leaves the map (Extract, TakeAll) is unlinked before its value is freed.
#pragma once

#include <cstddef>
#include <cstdint>
#include <iterator>
#include <tuple>

#include "script/engine/values/OBVal.h"

// A member's value, held inside its node. It reads like the owning pointer it stands for (get,
// ->, *; the value stays writable through a const holder, as a pointer's target does), and
// moving a holder moves the whole value, flag bits and views included.
class CMemberValue {
public:
  CMemberValue() = default;
  CMemberValue(CMemberValue&& other) noexcept { m_value.SwapWith(other.m_value); }
  CMemberValue& operator=(CMemberValue&& other) noexcept {
    m_value.SwapWith(other.m_value);
    return *this;
  }
  CMemberValue(const CMemberValue&) = delete;
  CMemberValue& operator=(const CMemberValue&) = delete;
  ~CMemberValue() = default;

  QNB::OBVal* get() const noexcept { return &m_value; }
  QNB::OBVal* operator->() const noexcept { return &m_value; }
  QNB::OBVal& operator*() const noexcept { return m_value; }

private:
  mutable QNB::OBVal m_value;
};

struct CMemberNode;

// The link to a node: its number in the process's node range (0: none). It reads and is written
// like the pointer it stands for.
class CMemberLink {
public:
  CMemberLink() = default;
  CMemberLink(CMemberNode* node) noexcept : m_number(NumberOf(node)) {}  // NOLINT: stands for a pointer
  CMemberLink& operator=(CMemberNode* node) noexcept {
    m_number = NumberOf(node);
    return *this;
  }
  operator CMemberNode*() const noexcept { return NodeOf(m_number); }  // NOLINT: stands for a pointer
  CMemberNode* operator->() const noexcept { return NodeOf(m_number); }
  bool operator==(std::nullptr_t) const noexcept { return m_number == 0; }

  // The node of a number and the number of a node (null and 0 for none).
  static CMemberNode* NodeOf(uint32_t number) noexcept;
  static uint32_t NumberOf(const CMemberNode* node) noexcept;
  // The start of the node range: set once, before the first node is made.
  static inline char* s_range = nullptr;

private:
  uint32_t m_number = 0;
};

// One member: read as a pair (first: the stored key, second: the value), also through
// structured bindings.
struct CMemberNode {
  CMemberLink next;
  int32_t first = 0;
  CMemberValue second;

  template <size_t I>
  decltype(auto) get() const noexcept {
    if constexpr (I == 0) {
      return (first);
    } else {
      return (second);
    }
  }
  template <size_t I>
  decltype(auto) get() noexcept {
    if constexpr (I == 0) {
      return (first);
    } else {
      return (second);
    }
  }
};

static_assert(sizeof(CMemberNode) == 40, "a node is its link, its key and its value");

inline CMemberNode* CMemberLink::NodeOf(uint32_t number) noexcept {
  return number == 0 ? nullptr
                     : reinterpret_cast<CMemberNode*>(s_range + size_t{number} * sizeof(CMemberNode));
}

inline uint32_t CMemberLink::NumberOf(const CMemberNode* node) noexcept {
  return node == nullptr
             ? 0
             : static_cast<uint32_t>(static_cast<size_t>(reinterpret_cast<const char*>(node) - s_range) /
                                     sizeof(CMemberNode));
}

template <>
struct std::tuple_size<CMemberNode> : std::integral_constant<size_t, 2> {};
template <>
struct std::tuple_element<0, CMemberNode> {
  using type = int32_t;
};
template <>
struct std::tuple_element<1, CMemberNode> {
  using type = CMemberValue;
};

class CMemberMap {
public:
  // Up to this many members a search walks the list; beyond it the index pays for itself: a
  // walk touches one node per step, a binary search of eight a third of them.
  static constexpr uint32_t kMemberListLimit = 8;

  class const_iterator {
  public:
    using iterator_category = std::forward_iterator_tag;
    using value_type = CMemberNode;
    using difference_type = std::ptrdiff_t;
    using pointer = CMemberNode*;
    using reference = CMemberNode&;

    const_iterator() = default;
    explicit const_iterator(CMemberNode* node) : m_node(node) {}
    CMemberNode& operator*() const { return *m_node; }
    CMemberNode* operator->() const { return m_node; }
    const_iterator& operator++() {
      m_node = m_node->next;
      return *this;
    }
    const_iterator operator++(int) {
      const_iterator before = *this;
      m_node = m_node->next;
      return before;
    }
    bool operator==(const const_iterator& other) const = default;

  private:
    CMemberNode* m_node = nullptr;
  };
  using iterator = const_iterator;

  CMemberMap() = default;
  CMemberMap(const CMemberMap&) = delete;
  CMemberMap& operator=(const CMemberMap&) = delete;
  // Frees every node (list order).
  ~CMemberMap();

  bool empty() const noexcept { return m_size == 0; }
  size_t size() const noexcept { return m_size; }
  const_iterator begin() const noexcept { return const_iterator(First()); }
  const_iterator end() const noexcept { return const_iterator(); }
  // The member with that key, or null.
  CMemberNode* Find(int32_t key) const;
  // The first member whose key is above key, or at least key; end() when none.
  const_iterator upper_bound(int32_t key) const;
  const_iterator lower_bound(int32_t key) const;
  // The member with the largest key, and the last member whose key is below key; null when none.
  CMemberNode* Last() const;
  CMemberNode* LastBelow(int32_t key) const;

  // The member with that key; a missing one is added with a fresh value (integer 0) and
  // inserted set.
  CMemberNode* Emplace(int32_t key, bool& inserted);
  // Adds a node that is in no map, under its key, which must be missing here.
  void InsertNode(CMemberNode* node);
  // Unlinks the member with that key and hands it to the caller (null when missing).
  CMemberNode* Extract(int32_t key);
  // Unlinks every member and hands over the first of them, still linked to the others in key
  // order; the map is empty afterwards.
  CMemberNode* TakeAll();
  // Unlinks the members whose keys are among the count given keys (a small map in one walk)
  // and hands them over linked to each other (null when none matched).
  CMemberNode* ExtractKeys(const int32_t* keys, int count);
  void swap(CMemberMap& other) noexcept;

  // A node that is in no map: a new one with a fresh value, and the end of one (its value
  // freed first; the node's memory serves later NewNode calls).
  static CMemberNode* NewNode(int32_t key);
  static void ReleaseNode(CMemberNode* node) noexcept;
  // ReleaseNode for a node chain as TakeAll returns it, in list order.
  static void ReleaseChain(CMemberNode* first) noexcept;
  // The bytes of the node range handed out to the threads' node stores so far (the memory the
  // nodes of all maps have taken, in use or free).
  static size_t CarvedBytes() noexcept;

private:
  struct CIndex;
  // Where a key is or belongs in the index: a bucket and a position in it (the bucket's size
  // when the key belongs after its last node).
  struct SPlace {
    size_t bucket = 0;
    size_t position = 0;
  };

  bool HasIndex() const noexcept { return m_size > kMemberListLimit; }
  CIndex& Index() const noexcept { return *static_cast<CIndex*>(m_root); }
  CMemberNode* First() const noexcept;
  // The place of key in the index: its node when it is a member, else the place of the first
  // node above it.
  SPlace IndexPlace(int32_t key) const;
  // The node at a place (the next bucket's first when the place is past its bucket's end, null
  // past the last), and the node before it (null: none).
  CMemberNode* NodeAt(SPlace place) const;
  CMemberNode* NodeBefore(SPlace place) const;
  // The list node after which key belongs (null: before the first), searched along the list.
  CMemberNode* ListPredecessor(int32_t key) const;
  // The member with that key if there is one; else node (a new node when null) is linked in
  // under key and returned.
  CMemberNode* Place(int32_t key, CMemberNode* node);
  // Enters a node just linked into the list at its place in the index.
  void IndexInsert(SPlace place, CMemberNode* node);

  // The first node while the map has no index, the index while it has one (invariant 1).
  void* m_root = nullptr;
  uint32_t m_size = 0;
};
