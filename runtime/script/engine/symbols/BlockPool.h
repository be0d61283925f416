// BlockPool.h - blocks of one size for the small engine objects that every run makes and ends
// by the hundred (the root object's value-method functions, the bound classes' static
// functions, a table's special slots), carved from slabs with a free list per thread
// (ThreadSlabPool.h) instead of taken from the heap one by one. A class gives its operator new
// and delete to Take and Release with its own size; a request of another size (a class derived
// from it) is a heap block as before. In AddressSanitizer builds a free block is poisoned (all
// but its link), so an object used after its end is still reported.
#pragma once

#include <cstddef>
#include <new>
#include <vector>

#include "script/engine/symbols/ThreadSlabPool.h"

namespace QNB {

// A free block: its first word links it to the next free one.
struct SFreeBlock {
  SFreeBlock* next;
};

// How a pool of blocks of kBytes each, kSlabNodes to a slab, carves and keeps them.
template <size_t kBytes, size_t kSlabNodesEach>
struct SBlockPoolTraits {
  static_assert(kBytes >= sizeof(SFreeBlock) && kBytes % alignof(void*) == 0,
                "a block holds its link, aligned");
  using Node = SFreeBlock;
  static constexpr size_t kNodeBytes = kBytes;
  static constexpr size_t kSlabNodes = kSlabNodesEach;
  // Released blocks a thread keeps before it hands them on to the shared list.
  static constexpr size_t kFreeKeep = 2048;
  // A block's first word is the object's own once it is taken: nothing clears it.
  static constexpr bool kFreshLink = false;
  // A carved block is raw memory: the object is built in it by its operator new's caller.
  static SFreeBlock* Carved(char* memory) noexcept { return reinterpret_cast<SFreeBlock*>(memory); }

  // Slabs are heap blocks, each kept in a list so that the memory stays reachable.
  struct CSlabSource {
    std::vector<void*> slabs;

    char* NewSlab() {
      // Room for the slab's entry first: once the slab is had, nothing may throw.
      slabs.reserve(slabs.size() + 1);
      char* const slab = static_cast<char*>(::operator new(kNodeBytes* kSlabNodes));
      slabs.push_back(slab);
      return slab;
    }
    static char* CarveStart(char* slab) noexcept { return slab; }
  };
};

template <size_t kBytes>
class CBlockPool {
public:
  // A block for an object of that size: from the slabs when it is kBytes, else from the heap.
  // Throws std::bad_alloc as operator new does.
  static void* Take(size_t size) {
    if (size != kBytes) return ::operator new(size);
    return s_blocks.Take();
  }
  // Gives back a block Take made for that size.
  static void Release(void* block, size_t size) noexcept {
    if (block == nullptr) return;
    if (size != kBytes) {
      ::operator delete(block);
      return;
    }
    s_blocks.Release(static_cast<SFreeBlock*>(block));
  }

private:
  static inline thread_local CThreadSlabPool<SBlockPoolTraits<kBytes, 1024>> s_blocks;
};

}  // namespace QNB
