// MemberMap.cpp - the member list of a table and the index of large ones.
#include "script/engine/symbols/MemberMap.h"

#include <algorithm>
#include <cassert>
#include <mutex>
#include <new>
#include <utility>
#include <vector>

#if defined(__SANITIZE_ADDRESS__)
#include <sanitizer/asan_interface.h>
#endif

namespace {

// Member nodes are carved from slabs rather than allocated one by one: a heap block carries a
// header and rounds up (a 56-byte node takes 64 bytes there), and a small object is mostly its
// nodes. A released node goes on the free list of the thread that releases it (tables are
// released on any thread) and is taken from there by the next insertion; a thread that ends
// hands its free list to the shared one. Free nodes stay constructed, each holding a fresh value
// (integer 0, nothing held). Slabs are never returned: the memory stays for the nodes of later
// tables. In AddressSanitizer builds a free node is poisoned (all but its link),
// so a value read after its member was removed is still reported.
constexpr size_t kMemberSlabBytes = size_t{64} << 10;

struct SMemberNodeShared {
  std::mutex lock;
  std::vector<void*> slabs;  // every slab, so that the memory stays reachable
  CMemberNode* free = nullptr;
};

SMemberNodeShared& MemberNodeShared() {
  static SMemberNodeShared* const shared = new SMemberNodeShared();
  return *shared;
}

struct SMemberNodeThread {
  CMemberNode* free = nullptr;
  char* carve = nullptr;  // the unused rest of the thread's newest slab
  char* carveEnd = nullptr;
};
thread_local SMemberNodeThread gMemberNodes;

// Registered on a thread's first slab: at thread end its free list joins the shared one.
struct CMemberNodeThreadEnd {
  ~CMemberNodeThreadEnd() {
    if (gMemberNodes.free == nullptr) return;
    CMemberNode* last = gMemberNodes.free;
    while (last->next != nullptr) last = last->next;
    SMemberNodeShared& shared = MemberNodeShared();
    std::lock_guard<std::mutex> hold(shared.lock);
    last->next = shared.free;
    shared.free = gMemberNodes.free;
    gMemberNodes.free = nullptr;
  }
};

void MemberNodePoison(CMemberNode* node, bool poison) {
#if defined(__SANITIZE_ADDRESS__)
  // The link stays readable: the free list runs through it.
  char* const rest = reinterpret_cast<char*>(node) + sizeof(CMemberNode*);
  if (poison) {
    ASAN_POISON_MEMORY_REGION(rest, sizeof(CMemberNode) - sizeof(CMemberNode*));
  } else {
    ASAN_UNPOISON_MEMORY_REGION(rest, sizeof(CMemberNode) - sizeof(CMemberNode*));
  }
#else
  (void)node;
  (void)poison;
#endif
}

// A node with a fresh value: a free one (kept constructed, its value integer 0) or a new one.
CMemberNode* MemberNodeTake() {
  SMemberNodeThread& mine = gMemberNodes;
  if (mine.free == nullptr && mine.carve == mine.carveEnd) {
    SMemberNodeShared& shared = MemberNodeShared();
    std::lock_guard<std::mutex> hold(shared.lock);
    if (shared.free != nullptr) {
      mine.free = shared.free;
      shared.free = nullptr;
    } else {
      static thread_local CMemberNodeThreadEnd threadEnd;
      (void)threadEnd;
      char* slab = static_cast<char*>(::operator new(kMemberSlabBytes));
      shared.slabs.push_back(slab);
      mine.carve = slab;
      mine.carveEnd = slab + kMemberSlabBytes / sizeof(CMemberNode) * sizeof(CMemberNode);
    }
  }
  if (mine.free != nullptr) {
    CMemberNode* node = mine.free;
    mine.free = node->next;
    MemberNodePoison(node, false);
    node->next = nullptr;
    return node;
  }
  void* memory = mine.carve;
  mine.carve += sizeof(CMemberNode);
  return new (memory) CMemberNode();
}

}  // namespace

CMemberMap::~CMemberMap() { ReleaseChain(TakeAll()); }

CMemberNode* CMemberMap::First() const noexcept {
  if (m_size == 0) return nullptr;
  if (HasIndex()) return static_cast<const CIndex*>(m_root)->front();
  return static_cast<CMemberNode*>(m_root);
}

size_t CMemberMap::IndexLowerBound(int32_t key) const {
  const CIndex& index = *static_cast<const CIndex*>(m_root);
  return static_cast<size_t>(
      std::lower_bound(index.begin(), index.end(), key,
                       [](const CMemberNode* node, int32_t wanted) { return node->first < wanted; }) -
      index.begin());
}

CMemberNode* CMemberMap::ListPredecessor(int32_t key) const {
  CMemberNode* previous = nullptr;
  for (CMemberNode* node = static_cast<CMemberNode*>(m_root); node != nullptr && node->first < key;
       node = node->next) {
    previous = node;
  }
  return previous;
}

CMemberNode* CMemberMap::Find(int32_t key) const {
  if (!HasIndex()) {
    for (CMemberNode* node = static_cast<CMemberNode*>(m_root); node != nullptr; node = node->next) {
      if (node->first >= key) return node->first == key ? node : nullptr;
    }
    return nullptr;
  }
  const CIndex& index = *static_cast<const CIndex*>(m_root);
  const int32_t last = index.back()->first;
  if (key > last) return nullptr;
  // An array without holes at its end has key (last - d) at position (size - 1 - d), whatever
  // names come before its indices.
  if (const int64_t distance = static_cast<int64_t>(last) - key;
      distance < static_cast<int64_t>(index.size())) {
    CMemberNode* guess = index[index.size() - 1 - static_cast<size_t>(distance)];
    if (guess->first == key) return guess;
  }
  const size_t position = IndexLowerBound(key);
  return position < index.size() && index[position]->first == key ? index[position] : nullptr;
}

CMemberMap::const_iterator CMemberMap::lower_bound(int32_t key) const {
  if (!HasIndex()) {
    CMemberNode* previous = ListPredecessor(key);
    return const_iterator(previous != nullptr ? previous->next : First());
  }
  const CIndex& index = *static_cast<const CIndex*>(m_root);
  const size_t position = IndexLowerBound(key);
  return const_iterator(position < index.size() ? index[position] : nullptr);
}

CMemberMap::const_iterator CMemberMap::upper_bound(int32_t key) const {
  if (key == INT32_MAX) return end();
  return lower_bound(key + 1);
}

CMemberNode* CMemberMap::Last() const {
  if (m_size == 0) return nullptr;
  if (HasIndex()) return static_cast<const CIndex*>(m_root)->back();
  CMemberNode* node = static_cast<CMemberNode*>(m_root);
  while (node->next != nullptr) node = node->next;
  return node;
}

CMemberNode* CMemberMap::LastBelow(int32_t key) const {
  if (!HasIndex()) return ListPredecessor(key);
  const size_t position = IndexLowerBound(key);
  return position > 0 ? (*static_cast<const CIndex*>(m_root))[position - 1] : nullptr;
}

void CMemberMap::Link(CMemberNode* previous, CMemberNode* node, size_t position) {
  if (previous != nullptr) {
    node->next = previous->next;
    previous->next = node;
  } else {
    node->next = First();
  }
  if (HasIndex()) {
    auto& index = *static_cast<CIndex*>(m_root);
    index.insert(index.begin() + static_cast<std::ptrdiff_t>(position), node);
    ++m_size;
    return;
  }
  if (previous == nullptr) m_root = node;
  ++m_size;
  if (!HasIndex()) return;
  // The list just outgrew its limit: index every node.
  auto* index = new CIndex();
  index->reserve(m_size * 2);
  for (CMemberNode* each = static_cast<CMemberNode*>(m_root); each != nullptr; each = each->next) {
    index->push_back(each);
  }
  m_root = index;
}

CMemberNode* CMemberMap::Emplace(int32_t key, bool& inserted) {
  inserted = false;
  CMemberNode* previous = nullptr;
  size_t position = 0;
  if (HasIndex()) {
    const CIndex& index = *static_cast<const CIndex*>(m_root);
    // Appending (a key beyond the largest) needs no search.
    position = key > index.back()->first ? index.size() : IndexLowerBound(key);
    if (position < index.size() && index[position]->first == key) return index[position];
    previous = position > 0 ? index[position - 1] : nullptr;
  } else {
    previous = ListPredecessor(key);
    CMemberNode* following = previous != nullptr ? previous->next : First();
    if (following != nullptr && following->first == key) return following;
  }
  CMemberNode* node = NewNode(key);
  Link(previous, node, position);
  inserted = true;
  return node;
}

void CMemberMap::InsertNode(CMemberNode* node) {
  CMemberNode* previous = nullptr;
  size_t position = 0;
  if (HasIndex()) {
    const CIndex& index = *static_cast<const CIndex*>(m_root);
    position = node->first > index.back()->first ? index.size() : IndexLowerBound(node->first);
    previous = position > 0 ? index[position - 1] : nullptr;
  } else {
    previous = ListPredecessor(node->first);
  }
  assert((previous == nullptr || previous->first < node->first) && "the key is already a member");
  Link(previous, node, position);
}

CMemberNode* CMemberMap::Extract(int32_t key) {
  if (m_size == 0) return nullptr;
  CMemberNode* previous = nullptr;
  CMemberNode* node = nullptr;
  if (HasIndex()) {
    auto& index = *static_cast<CIndex*>(m_root);
    const size_t position = IndexLowerBound(key);
    if (position == index.size() || index[position]->first != key) return nullptr;
    node = index[position];
    previous = position > 0 ? index[position - 1] : nullptr;
    index.erase(index.begin() + static_cast<std::ptrdiff_t>(position));
    if (previous != nullptr) previous->next = node->next;
    --m_size;
    if (!HasIndex()) {
      // Back to a plain list: its first node is the index's first.
      CMemberNode* first = index.front();
      delete &index;
      m_root = first;
    }
  } else {
    previous = ListPredecessor(key);
    node = previous != nullptr ? previous->next : static_cast<CMemberNode*>(m_root);
    if (node == nullptr || node->first != key) return nullptr;
    if (previous != nullptr) {
      previous->next = node->next;
    } else {
      m_root = node->next;
    }
    --m_size;
  }
  node->next = nullptr;
  return node;
}

CMemberNode* CMemberMap::TakeAll() {
  CMemberNode* first = First();
  if (HasIndex()) delete static_cast<CIndex*>(m_root);
  m_root = nullptr;
  m_size = 0;
  return first;
}

void CMemberMap::swap(CMemberMap& other) noexcept {
  std::swap(m_root, other.m_root);
  std::swap(m_size, other.m_size);
}

CMemberNode* CMemberMap::NewNode(int32_t key) {
  CMemberNode* node = MemberNodeTake();
  node->first = key;
  return node;
}

void CMemberMap::ReleaseNode(CMemberNode* node) noexcept {
  if (node == nullptr) return;
  // Freeing a value may clear other tables, which take and release nodes too; this node joins
  // the free list only afterwards, holding a fresh value again.
  { const CMemberValue released(std::move(node->second)); }
  node->next = gMemberNodes.free;
  gMemberNodes.free = node;
  MemberNodePoison(node, true);
}

void CMemberMap::ReleaseChain(CMemberNode* first) noexcept {
  while (first != nullptr) {
    CMemberNode* next = first->next;
    ReleaseNode(first);
    first = next;
  }
}
