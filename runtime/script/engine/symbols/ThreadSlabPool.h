// ThreadSlabPool.h - same-sized elements carved from slabs, with a free list per thread.
//
// The engine's small fixed-size objects (plain tables, member nodes) are carved from slabs: a
// heap block would add its header to each and round it up. An element is released on any thread
// (a table ends wherever its last holder lets go of it) and goes on that thread's list of
// released elements, newest first; the next take on that thread uses those first (their memory is
// the most recently touched), then the elements the thread took from the shared list, then the
// uncarved rest of its slab. A thread that has released Traits::kFreeKeep elements hands them to
// the shared list whole, without a walk: a thread that ends the objects other threads fill (a
// server thread ending the runs of scripts that ran on threads of their own) would otherwise keep
// every element of them, while each new thread carved new slabs. A thread that ends hands its
// released and free elements to the shared list, and the uncarved rest of its slab to the shared
// store (or, when another rest waits there already, turns it into free elements). Slabs are
// never returned: their memory serves the elements made later.
//
// Past the first slabs (what a start and a small script take, whose pages are left to be touched
// one by one) a new slab's pages are filled in one call, where the first touch of each page would
// be a fault of its own. In AddressSanitizer builds a free element is poisoned, all but its link,
// so an element used after its end is still reported.
//
// Traits names what differs between the kinds of element:
//   Node               the free element's type; its member `next` links the free lists and is
//                      assigned from and read as a Node*
//   kNodeBytes         the size of an element (at least the link's), kSlabNodes a slab's count
//   kFreeKeep          the released elements a thread keeps before it hands them on
//   kFreshLink         whether an element taken from a free list has its link cleared
//   Carved(memory)     the free element that carved memory becomes (a raw block, a node built)
//   CSlabSource        where slabs come from: NewSlab() (kSlabBytes, accessible, lasting; throws
//                      std::bad_alloc, called under the shared lock) and CarveStart(slab), the
//                      first place of a new slab to carve
#pragma once

#include <sys/mman.h>
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <mutex>

#include "platform/system/Sanitizers.h"
#if defined(MEKASTO_ADDRESS_SANITIZER)
#include <sanitizer/asan_interface.h>
#endif

namespace QNB {

template <class Traits>
class CThreadSlabPool {
public:
  using Node = typename Traits::Node;
  static constexpr size_t kNodeBytes = Traits::kNodeBytes;
  static constexpr size_t kSlabBytes = Traits::kSlabNodes * kNodeBytes;
  static_assert(kNodeBytes >= sizeof(Node::next), "an element holds its link");

  CThreadSlabPool() = default;
  CThreadSlabPool(const CThreadSlabPool&) = delete;
  CThreadSlabPool& operator=(const CThreadSlabPool&) = delete;
  // The thread's elements and the uncarved rest of its slab go to the shared store.
  ~CThreadSlabPool();

  // An element: a released one, a free one (unpoisoned) or a newly carved one. Throws
  // std::bad_alloc when no slab can be had.
  Node* Take();
  // Puts a free element on the thread's released list.
  void Release(Node* node) noexcept;
  // The bytes of the slabs made so far (elements in use or free).
  static size_t SlabBytes() noexcept {
    SShared& shared = Shared();
    std::lock_guard<std::mutex> hold(shared.lock);
    return shared.slabs * kSlabBytes;
  }

private:
  // The slabs whose pages are left to their faults.
  static constexpr size_t kLazySlabs = 8;

  struct SShared {
    std::mutex lock;
    Node* free = nullptr;
    // The uncarved rest of a slab an ended thread left, for the next thread to carve from.
    char* carve = nullptr;
    char* carveEnd = nullptr;
    size_t slabs = 0;
    typename Traits::CSlabSource source;
  };

  static SShared& Shared() {
    static SShared* const shared = new SShared();
    return *shared;
  }

  static void Poison(Node* node, bool poison) noexcept {
#if defined(MEKASTO_ADDRESS_SANITIZER)
    // The link stays readable: the free lists run through it.
    char* const rest = reinterpret_cast<char*>(node) + sizeof(Node::next);
    if (poison) {
      ASAN_POISON_MEMORY_REGION(rest, kNodeBytes - sizeof(Node::next));
    } else {
      ASAN_UNPOISON_MEMORY_REGION(rest, kNodeBytes - sizeof(Node::next));
    }
#else
    (void)node;
    (void)poison;
#endif
  }

  static void Prefault(char* slab) noexcept {
#if defined(MADV_POPULATE_WRITE)
    // A heap slab need not start on a page: only its whole pages are filled. A kernel without it
    // leaves the pages to their faults.
    const auto page = static_cast<uintptr_t>(sysconf(_SC_PAGESIZE));
    const uintptr_t begin = (reinterpret_cast<uintptr_t>(slab) + page - 1) & ~(page - 1);
    const uintptr_t end = (reinterpret_cast<uintptr_t>(slab) + kSlabBytes) & ~(page - 1);
    if (end > begin) (void)madvise(reinterpret_cast<void*>(begin), end - begin, MADV_POPULATE_WRITE);
#else
    (void)slab;
#endif
  }

  // With neither free elements nor a rest to carve: the shared list, else the shared rest, else
  // a new slab.
  void Refill() {
    SShared& shared = Shared();
    std::lock_guard<std::mutex> hold(shared.lock);
    if (shared.free != nullptr) {
      m_free = shared.free;
      shared.free = nullptr;
    } else if (shared.carve != shared.carveEnd) {
      m_carve = shared.carve;
      m_carveEnd = shared.carveEnd;
      shared.carve = shared.carveEnd = nullptr;
    } else {
      char* const slab = shared.source.NewSlab();
      if (++shared.slabs > kLazySlabs) Prefault(slab);
      m_carve = shared.source.CarveStart(slab);
      m_carveEnd = slab + kSlabBytes;
    }
  }

  // Hands the released elements to the shared list.
  void HandOnReleased() noexcept {
    if (m_released == nullptr) return;
    SShared& shared = Shared();
    std::lock_guard<std::mutex> hold(shared.lock);
    m_releasedLast->next = shared.free;
    shared.free = m_released;
    m_released = m_releasedLast = nullptr;
    m_releasedCount = 0;
  }

  // Elements taken from the shared list.
  Node* m_free = nullptr;
  // Elements this thread released, newest first, with the last of them and their number.
  Node* m_released = nullptr;
  Node* m_releasedLast = nullptr;
  size_t m_releasedCount = 0;
  // The unused rest of the thread's newest slab.
  char* m_carve = nullptr;
  char* m_carveEnd = nullptr;
};

template <class Traits>
typename CThreadSlabPool<Traits>::Node* CThreadSlabPool<Traits>::Take() {
  if (Node* node = m_released) {
    m_released = node->next;
    if (m_released == nullptr) m_releasedLast = nullptr;
    --m_releasedCount;
    Poison(node, false);
    if constexpr (Traits::kFreshLink) node->next = nullptr;
    return node;
  }
  if (m_free == nullptr && m_carve == m_carveEnd) Refill();
  if (Node* node = m_free) {
    m_free = node->next;
    Poison(node, false);
    if constexpr (Traits::kFreshLink) node->next = nullptr;
    return node;
  }
  char* const memory = m_carve;
  m_carve += kNodeBytes;
  return Traits::Carved(memory);
}

template <class Traits>
void CThreadSlabPool<Traits>::Release(Node* node) noexcept {
  node->next = m_released;
  if (m_released == nullptr) m_releasedLast = node;
  m_released = node;
  Poison(node, true);
  if (++m_releasedCount >= Traits::kFreeKeep) HandOnReleased();
}

// A thread may hold free elements without having carved a slab (it took the shared list, or only
// released elements of other threads); a thread of its own that makes a few elements would leave
// most of a slab behind without the hand-over of its rest.
template <class Traits>
CThreadSlabPool<Traits>::~CThreadSlabPool() {
  HandOnReleased();
  SShared& shared = Shared();
  if (m_carve != m_carveEnd) {
    std::unique_lock<std::mutex> hold(shared.lock);
    if (shared.carve == shared.carveEnd) {
      shared.carve = m_carve;
      shared.carveEnd = m_carveEnd;
    } else {
      // The shared rest is taken already: this one becomes free elements.
      hold.unlock();
      for (; m_carve != m_carveEnd; m_carve += kNodeBytes) {
        Node* const node = Traits::Carved(m_carve);
        node->next = m_free;
        m_free = node;
        Poison(node, true);
      }
    }
    m_carve = m_carveEnd = nullptr;
  }
  if (m_free == nullptr) return;
  Node* last = m_free;
  while (last->next != nullptr) last = last->next;
  std::lock_guard<std::mutex> hold(shared.lock);
  last->next = shared.free;
  shared.free = m_free;
  m_free = nullptr;
}

}  // namespace QNB
