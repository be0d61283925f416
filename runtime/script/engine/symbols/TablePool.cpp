// TablePool.cpp - slabs and free lists of plain-table blocks.
#include "script/engine/symbols/TablePool.h"

#include <new>
#include <vector>

#include "script/engine/symbols/Symt.h"
#include "script/engine/symbols/ThreadSlabPool.h"

namespace QNB {
namespace {

// A free block: its first word links it to the next free one.
struct STableBlock {
  STableBlock* next;
};

struct STablePoolTraits {
  using Node = STableBlock;
  static constexpr size_t kNodeBytes = sizeof(Symt);
  static constexpr size_t kSlabNodes = 512;
  // Released blocks a thread keeps before it hands them on to the shared list.
  static constexpr size_t kFreeKeep = 2048;
  // A block's first word is the table's own once it is taken: nothing clears it.
  static constexpr bool kFreshLink = false;
  // A carved block is raw memory: the table is built in it by its operator new's caller.
  static STableBlock* Carved(char* memory) noexcept { return reinterpret_cast<STableBlock*>(memory); }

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
static_assert(sizeof(Symt) >= sizeof(STableBlock) && sizeof(Symt) % alignof(Symt) == 0);

using CTablePool = CThreadSlabPool<STablePoolTraits>;
thread_local CTablePool gTableBlocks;

}  // namespace

void* TableBlockTake(size_t size) {
  if (size != sizeof(Symt)) return ::operator new(size);
  return gTableBlocks.Take();
}

void TableBlockRelease(void* block, size_t size) noexcept {
  if (block == nullptr) return;
  if (size != sizeof(Symt)) {
    ::operator delete(block);
    return;
  }
  gTableBlocks.Release(static_cast<STableBlock*>(block));
}

size_t TableSlabBytes() noexcept { return CTablePool::SlabBytes(); }

}  // namespace QNB

void* Symt::operator new(size_t size) { return QNB::TableBlockTake(size); }

void Symt::operator delete(void* block, size_t size) noexcept { QNB::TableBlockRelease(block, size); }
