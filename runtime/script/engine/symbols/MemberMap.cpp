// MemberMap.cpp - the member list of a table and the index of large ones.
#include "script/engine/symbols/MemberMap.h"

#include <sys/mman.h>
#include <sys/resource.h>

#include <algorithm>
#include <bit>
#include <cassert>
#include <new>
#include <utility>
#include <vector>

#include "platform/system/Sanitizers.h"
#include "script/ScriptLimits.h"
#include "script/engine/symbols/ThreadSlabPool.h"
#if defined(MEKASTO_ADDRESS_SANITIZER)
#include <sanitizer/lsan_interface.h>
#endif

namespace {

// Member nodes are carved from slabs rather than allocated one by one (ThreadSlabPool.h: the
// free lists of the thread that releases them, handed to the shared list at kFreeKeep and at
// thread end). The slabs follow each other in one address range reserved at the first node
// (inaccessible until a slab is handed out), so a node is named by its number there
// (CMemberLink). Free nodes stay constructed, each holding a fresh value (integer 0, nothing
// held). In AddressSanitizer builds each slab is a root of the leak checker, which reads the
// heap blocks and globals only.
struct SMemberPoolTraits {
  using Node = CMemberNode;
  static constexpr size_t kNodeBytes = sizeof(CMemberNode);
  static constexpr size_t kSlabNodes = 1024;
  static constexpr size_t kSlabBytes = kSlabNodes * kNodeBytes;
  // Released nodes a thread keeps before it hands them on to the shared list.
  static constexpr size_t kFreeKeep = 4096;
  // A node taken is in no map: its link names none.
  static constexpr bool kFreshLink = true;
  static CMemberNode* Carved(char* memory) { return new (memory) CMemberNode(); }

  // The node range asked for first and the least taken (ScriptLimits.h).
  static constexpr size_t kRangeBytes = QNB::kMemberNodeRangeBytes;
  static constexpr size_t kRangeLeast = QNB::kMemberNodeRangeLeastBytes;
  static_assert(kRangeBytes / sizeof(CMemberNode) <= UINT32_MAX, "node numbers are 32 bits");

  struct CSlabSource {
    // The part of the reserved range not yet handed out as slabs, and its end.
    char* rangeNext = nullptr;
    char* rangeEnd = nullptr;

    // The next slab of the node range, accessible from now on; the range is reserved at the
    // first call. Throws std::bad_alloc when the range is used up or cannot be had, as a heap
    // allocation would.
    char* NewSlab() {
      if (CMemberLink::s_range == nullptr) {
        // The reservation counts against an address-space limit as the heap does: under one,
        // the range takes a quarter of it at most.
        size_t request = kRangeBytes;
        rlimit limit{};
        if (getrlimit(RLIMIT_AS, &limit) == 0 && limit.rlim_cur != RLIM_INFINITY) {
          while (request > kRangeLeast && request > limit.rlim_cur / 4) request /= 2;
        }
        for (size_t bytes = request; bytes >= kRangeLeast; bytes /= 2) {
          void* range = mmap(nullptr, bytes, PROT_NONE, MAP_PRIVATE | MAP_ANONYMOUS | MAP_NORESERVE, -1, 0);
          if (range == MAP_FAILED) continue;
          rangeNext = static_cast<char*>(range);
          rangeEnd = rangeNext + bytes;
          CMemberLink::s_range = rangeNext;
          break;
        }
        if (CMemberLink::s_range == nullptr) throw std::bad_alloc();
      }
      if (static_cast<size_t>(rangeEnd - rangeNext) < kSlabBytes) throw std::bad_alloc();
      char* const slab = rangeNext;
      if (mprotect(slab, kSlabBytes, PROT_READ | PROT_WRITE) != 0) throw std::bad_alloc();
      rangeNext += kSlabBytes;
#if defined(MEKASTO_ADDRESS_SANITIZER)
      __lsan_register_root_region(slab, kSlabBytes);
#endif
      return slab;
    }
    // Number 0 names no node: the range's first place stays unused.
    static char* CarveStart(char* slab) noexcept {
      return slab == CMemberLink::s_range ? slab + sizeof(CMemberNode) : slab;
    }
  };
};

using CMemberPool = QNB::CThreadSlabPool<SMemberPoolTraits>;
thread_local CMemberPool gMemberNodes;

// A node with a fresh value: a free one (kept constructed, its value integer 0) or a new one.
// The thread's store is reached here rather than in NewNode, which stays small enough to be
// inlined into the insertion, and this with it.
CMemberNode* MemberNodeTake() { return gMemberNodes.Take(); }

}  // namespace

CMemberMap::~CMemberMap() { ReleaseChain(TakeAll()); }

// The index: the nodes in key order, cut into buckets (each non-empty, at most
// kIndexBucketLimit nodes) so that an insertion or a removal moves the numbers of one bucket
// only, wherever it happens; filling an array from either end adds whole buckets there.
struct CMemberMap::CIndex {
  std::vector<int32_t> lastKeys;                  // the largest key of each bucket
  std::vector<std::vector<CMemberLink>> buckets;  // in key order, by node number
  // The node found last, or null: a walk in key order (an array by index) tries it and the node
  // after it before searching. Every removal of a node that is the hint clears it.
  CMemberNode* hint = nullptr;
};

namespace {

// A bucket of this many node numbers (1 KiB) moves in about the time of a few cache misses.
constexpr size_t kIndexBucketLimit = 256;

}  // namespace

CMemberNode* CMemberMap::First() const noexcept {
  if (m_size == 0) return nullptr;
  if (HasIndex()) return Index().buckets.front().front();
  return static_cast<CMemberNode*>(m_root);
}

CMemberMap::SPlace CMemberMap::IndexPlace(int32_t key) const {
  const CIndex& index = Index();
  SPlace place;
  // Appending (a key beyond the largest) needs no search.
  if (key > index.lastKeys.back()) {
    place.bucket = index.buckets.size() - 1;
    place.position = index.buckets.back().size();
    return place;
  }
  place.bucket = static_cast<size_t>(std::lower_bound(index.lastKeys.begin(), index.lastKeys.end(), key) -
                                     index.lastKeys.begin());
  const std::vector<CMemberLink>& bucket = index.buckets[place.bucket];
  // An array without holes in this bucket has key (last - d) at position (size - 1 - d).
  const int64_t distance = static_cast<int64_t>(index.lastKeys[place.bucket]) - key;
  if (distance < static_cast<int64_t>(bucket.size())) {
    const size_t guess = bucket.size() - 1 - static_cast<size_t>(distance);
    if (bucket[guess]->first == key) {
      place.position = guess;
      return place;
    }
  }
  place.position = static_cast<size_t>(
      std::lower_bound(bucket.begin(), bucket.end(), key,
                       [](const CMemberNode* node, int32_t wanted) { return node->first < wanted; }) -
      bucket.begin());
  return place;
}

CMemberNode* CMemberMap::NodeAt(SPlace place) const {
  const CIndex& index = Index();
  if (place.bucket >= index.buckets.size()) return nullptr;
  const std::vector<CMemberLink>& bucket = index.buckets[place.bucket];
  if (place.position < bucket.size()) return bucket[place.position];
  return place.bucket + 1 < index.buckets.size() ? index.buckets[place.bucket + 1].front() : nullptr;
}

CMemberNode* CMemberMap::NodeBefore(SPlace place) const {
  const CIndex& index = Index();
  if (place.position > 0) return index.buckets[place.bucket][place.position - 1];
  return place.bucket > 0 ? index.buckets[place.bucket - 1].back() : nullptr;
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
  CIndex& index = Index();
  if (CMemberNode* hint = index.hint) {
    if (hint->first == key) return hint;
    if (hint->next != nullptr && hint->next->first == key) return index.hint = hint->next;
  }
  if (key > index.lastKeys.back()) return nullptr;
  CMemberNode* found = NodeAt(IndexPlace(key));
  if (found == nullptr || found->first != key) return nullptr;
  index.hint = found;
  return found;
}

CMemberMap::const_iterator CMemberMap::lower_bound(int32_t key) const {
  if (!HasIndex()) {
    CMemberNode* previous = ListPredecessor(key);
    return const_iterator(previous != nullptr ? static_cast<CMemberNode*>(previous->next) : First());
  }
  return const_iterator(NodeAt(IndexPlace(key)));
}

CMemberMap::const_iterator CMemberMap::upper_bound(int32_t key) const {
  if (key == INT32_MAX) return end();
  return lower_bound(key + 1);
}

CMemberNode* CMemberMap::Last() const {
  if (m_size == 0) return nullptr;
  if (HasIndex()) return Index().buckets.back().back();
  CMemberNode* node = static_cast<CMemberNode*>(m_root);
  while (node->next != nullptr) node = node->next;
  return node;
}

CMemberNode* CMemberMap::LastBelow(int32_t key) const {
  if (!HasIndex()) return ListPredecessor(key);
  return NodeBefore(IndexPlace(key));
}

CMemberNode* CMemberMap::Place(int32_t key, CMemberNode* node) {
  CMemberNode* previous = nullptr;
  SPlace place;
  if (HasIndex()) {
    CIndex& index = Index();
    if (key > index.lastKeys.back()) {
      // Appending (a table filled in key order, an array pushed to): after the last node, in
      // the last bucket or, when that is full, a new one, as IndexInsert would place it.
      if (node == nullptr) node = NewNode(key);
      CMemberNode* last = index.buckets.back().back();
      node->next = last->next;
      last->next = node;
      ++m_size;
      if (index.buckets.back().size() == kIndexBucketLimit) {
        index.buckets.emplace_back();
        index.buckets.back().reserve(kIndexBucketLimit);
        index.buckets.back().push_back(node);
        index.lastKeys.push_back(key);
      } else {
        index.buckets.back().push_back(node);
        index.lastKeys.back() = key;
      }
      return node;
    }
    place = IndexPlace(key);
    if (CMemberNode* existing = NodeAt(place); existing != nullptr && existing->first == key) return existing;
    previous = NodeBefore(place);
  } else {
    previous = ListPredecessor(key);
    CMemberNode* following = previous != nullptr ? static_cast<CMemberNode*>(previous->next) : First();
    if (following != nullptr && following->first == key) return following;
  }
  if (node == nullptr) node = NewNode(key);
  if (previous != nullptr) {
    node->next = previous->next;
    previous->next = node;
  } else {
    node->next = First();
    if (!HasIndex()) m_root = node;
  }
  ++m_size;
  if (m_size == kMemberListLimit + 1) {
    // The list just outgrew its limit: index every node in one bucket.
    auto* index = new CIndex();
    index->buckets.emplace_back();
    // The capacity the bucket would reach by doubling, taken at once.
    index->buckets.back().reserve(std::bit_ceil(size_t{kMemberListLimit} + 1));
    for (CMemberNode* each = static_cast<CMemberNode*>(m_root); each != nullptr; each = each->next) {
      index->buckets.back().push_back(each);
    }
    index->lastKeys.push_back(index->buckets.back().back()->first);
    m_root = index;
  } else if (HasIndex()) {
    IndexInsert(place, node);
  }
  return node;
}

void CMemberMap::IndexInsert(SPlace place, CMemberNode* node) {
  CIndex& index = Index();
  const auto at = [](size_t i) { return static_cast<std::ptrdiff_t>(i); };
  std::vector<CMemberLink>& bucket = index.buckets[place.bucket];
  if (bucket.size() == kIndexBucketLimit) {
    const bool atEnd = place.bucket + 1 == index.buckets.size() && place.position == bucket.size();
    const bool atFront = place.bucket == 0 && place.position == 0;
    if (atEnd || atFront) {
      // Filling from an end: a new bucket there, the full one stays full.
      const size_t fresh = atEnd ? index.buckets.size() : 0;
      index.buckets.insert(index.buckets.begin() + at(fresh), std::vector<CMemberLink>{node});
      index.buckets[fresh].reserve(kIndexBucketLimit);
      index.lastKeys.insert(index.lastKeys.begin() + at(fresh), node->first);
      return;
    }
    // In the middle: the upper half becomes a bucket of its own.
    std::vector<CMemberLink> upper(bucket.begin() + at(kIndexBucketLimit / 2), bucket.end());
    upper.reserve(kIndexBucketLimit);
    bucket.resize(kIndexBucketLimit / 2);
    index.lastKeys[place.bucket] = bucket.back()->first;
    index.lastKeys.insert(index.lastKeys.begin() + at(place.bucket + 1), upper.back()->first);
    index.buckets.insert(index.buckets.begin() + at(place.bucket + 1), std::move(upper));
    if (place.position > kIndexBucketLimit / 2) {
      place.position -= kIndexBucketLimit / 2;
      ++place.bucket;
    }
  }
  std::vector<CMemberLink>& target = index.buckets[place.bucket];
  target.insert(target.begin() + at(place.position), node);
  index.lastKeys[place.bucket] = target.back()->first;
}

CMemberNode* CMemberMap::Emplace(int32_t key, bool& inserted) {
  const size_t before = m_size;
  CMemberNode* node = Place(key, nullptr);
  inserted = m_size != before;
  return node;
}

void CMemberMap::InsertNode(CMemberNode* node) {
  [[maybe_unused]] CMemberNode* placed = Place(node->first, node);
  assert(placed == node && "the key is already a member");
}

CMemberNode* CMemberMap::Extract(int32_t key) {
  if (m_size == 0) return nullptr;
  CMemberNode* previous = nullptr;
  CMemberNode* node = nullptr;
  if (HasIndex()) {
    CIndex& index = Index();
    if (key > index.lastKeys.back()) return nullptr;
    const SPlace place = IndexPlace(key);
    node = NodeAt(place);
    if (node == nullptr || node->first != key) return nullptr;
    previous = NodeBefore(place);
    std::vector<CMemberLink>& bucket = index.buckets[place.bucket];
    bucket.erase(bucket.begin() + static_cast<std::ptrdiff_t>(place.position));
    if (bucket.empty()) {
      index.buckets.erase(index.buckets.begin() + static_cast<std::ptrdiff_t>(place.bucket));
      index.lastKeys.erase(index.lastKeys.begin() + static_cast<std::ptrdiff_t>(place.bucket));
    } else {
      index.lastKeys[place.bucket] = bucket.back()->first;
    }
    if (index.hint == node) index.hint = nullptr;
    if (previous != nullptr) previous->next = node->next;
    --m_size;
    if (!HasIndex()) {
      // Back to a plain list: its first node is the index's first.
      CMemberNode* first = index.buckets.front().front();
      delete &index;
      m_root = first;
    }
  } else {
    previous = ListPredecessor(key);
    node =
        previous != nullptr ? static_cast<CMemberNode*>(previous->next) : static_cast<CMemberNode*>(m_root);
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

CMemberNode* CMemberMap::ExtractKeys(const int32_t* keys, int count) {
  const auto listed = [&](int32_t key) {
    for (int i = 0; i < count; ++i) {
      if (keys[i] == key) return true;
    }
    return false;
  };
  CMemberNode* taken = nullptr;
  CMemberNode* last = nullptr;
  const auto append = [&](CMemberNode* node) {
    if (last != nullptr) {
      last->next = node;
    } else {
      taken = node;
    }
    last = node;
  };
  if (HasIndex()) {
    // A large map keeps its index consistent through the removal of each node.
    for (int i = 0; i < count; ++i) {
      if (CMemberNode* node = Extract(keys[i])) append(node);
    }
    return taken;
  }
  CMemberNode* previous = nullptr;
  CMemberNode* node = static_cast<CMemberNode*>(m_root);
  while (node != nullptr) {
    CMemberNode* following = node->next;
    if (listed(node->first)) {
      if (previous != nullptr) {
        previous->next = following;
      } else {
        m_root = following;
      }
      node->next = nullptr;
      append(node);
      --m_size;
    } else {
      previous = node;
    }
    node = following;
  }
  return taken;
}

CMemberNode* CMemberMap::TakeAll() {
  CMemberNode* first = First();
  if (HasIndex()) delete &Index();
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
  node->second->ReleaseToFresh();
  gMemberNodes.Release(node);
}

void CMemberMap::ReleaseChain(CMemberNode* first) noexcept {
  while (first != nullptr) {
    CMemberNode* next = first->next;
    ReleaseNode(first);
    first = next;
  }
}

size_t CMemberMap::CarvedBytes() noexcept { return CMemberPool::SlabBytes(); }
