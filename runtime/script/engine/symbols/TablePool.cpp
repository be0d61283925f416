// TablePool.cpp - slabs and free lists of plain-table blocks.
#include "script/engine/symbols/TablePool.h"

#include <sys/mman.h>
#include <unistd.h>

#include <cstdint>

#include <mutex>
#include <new>
#include <vector>

#include "platform/system/Sanitizers.h"
#include "script/engine/symbols/Symt.h"
#if defined(MEKASTO_ADDRESS_SANITIZER)
#include <sanitizer/asan_interface.h>
#endif

namespace QNB {
namespace {

// A free block: its first word links it to the next free one.
struct STableBlock {
  STableBlock* next;
};

constexpr size_t kTableBlockBytes = sizeof(Symt);
constexpr size_t kTableSlabBlocks = 512;
constexpr size_t kTableSlabBytes = kTableSlabBlocks * kTableBlockBytes;
// Released blocks a thread keeps before it hands them on to the shared list.
constexpr size_t kTableFreeKeep = 2048;
static_assert(kTableBlockBytes >= sizeof(STableBlock) && kTableBlockBytes % alignof(Symt) == 0);

void TableBlockPoison(STableBlock* block, bool poison) {
#if defined(MEKASTO_ADDRESS_SANITIZER)
  // The link stays readable: the free list runs through it.
  char* const rest = reinterpret_cast<char*>(block) + sizeof(STableBlock);
  if (poison) {
    ASAN_POISON_MEMORY_REGION(rest, kTableBlockBytes - sizeof(STableBlock));
  } else {
    ASAN_UNPOISON_MEMORY_REGION(rest, kTableBlockBytes - sizeof(STableBlock));
  }
#else
  (void)block;
  (void)poison;
#endif
}

// Past the first slabs (what a start and a small script take, left to be touched page by page),
// the whole pages of a new slab are filled in one call, where the first touch of each would be a
// fault of its own. A kernel without it leaves the pages to their faults.
void TableSlabPopulate(char* slab, size_t count) {
#if defined(MADV_POPULATE_WRITE)
  constexpr size_t kLazySlabs = 8;
  if (count <= kLazySlabs) return;
  const auto page = static_cast<uintptr_t>(sysconf(_SC_PAGESIZE));
  const uintptr_t begin = (reinterpret_cast<uintptr_t>(slab) + page - 1) & ~(page - 1);
  const uintptr_t end = (reinterpret_cast<uintptr_t>(slab) + kTableSlabBytes) & ~(page - 1);
  if (end > begin) (void)madvise(reinterpret_cast<void*>(begin), end - begin, MADV_POPULATE_WRITE);
#else
  (void)slab;
  (void)count;
#endif
}

struct STableShared {
  std::mutex lock;
  std::vector<void*> slabs;  // every slab, so that the memory stays reachable
  STableBlock* free = nullptr;
  // The uncarved rest of a slab an ended thread left, for the next thread to carve from.
  char* carve = nullptr;
  char* carveEnd = nullptr;
};

STableShared& TableShared() {
  static STableShared* const shared = new STableShared();
  return *shared;
}

struct STableThread {
  // Blocks taken from the shared list, and blocks this thread released (newest first, with the
  // last of them and their number, so that they go to the shared list whole).
  STableBlock* free = nullptr;
  STableBlock* released = nullptr;
  STableBlock* releasedLast = nullptr;
  size_t releasedCount = 0;
  char* carve = nullptr;
  char* carveEnd = nullptr;

  void HandOnReleased() noexcept {
    if (released == nullptr) return;
    STableShared& shared = TableShared();
    std::lock_guard<std::mutex> hold(shared.lock);
    releasedLast->next = shared.free;
    shared.free = released;
    released = releasedLast = nullptr;
    releasedCount = 0;
  }
  // At thread end the free blocks and the uncarved rest of the slab go to the shared store.
  ~STableThread() {
    HandOnReleased();
    STableShared& shared = TableShared();
    std::unique_lock<std::mutex> hold(shared.lock);
    if (carve != carveEnd && shared.carve == shared.carveEnd) {
      shared.carve = carve;
      shared.carveEnd = carveEnd;
      carve = carveEnd = nullptr;
    }
    hold.unlock();
    for (; carve != carveEnd; carve += kTableBlockBytes) {
      auto* block = reinterpret_cast<STableBlock*>(carve);
      block->next = free;
      free = block;
      TableBlockPoison(block, true);
    }
    carve = carveEnd = nullptr;
    if (free == nullptr) return;
    STableBlock* last = free;
    while (last->next != nullptr) last = last->next;
    hold.lock();
    last->next = shared.free;
    shared.free = free;
    free = nullptr;
  }
};
thread_local STableThread gTableBlocks;

void* TableBlockTakeStored() {
  STableThread& mine = gTableBlocks;
  if (STableBlock* block = mine.released) {
    mine.released = block->next;
    if (mine.released == nullptr) mine.releasedLast = nullptr;
    --mine.releasedCount;
    TableBlockPoison(block, false);
    return block;
  }
  if (mine.free == nullptr && mine.carve == mine.carveEnd) {
    STableShared& shared = TableShared();
    std::lock_guard<std::mutex> hold(shared.lock);
    if (shared.free != nullptr) {
      mine.free = shared.free;
      shared.free = nullptr;
    } else if (shared.carve != shared.carveEnd) {
      mine.carve = shared.carve;
      mine.carveEnd = shared.carveEnd;
      shared.carve = shared.carveEnd = nullptr;
    } else {
      shared.slabs.reserve(shared.slabs.size() + 1);
      char* slab = static_cast<char*>(::operator new(kTableSlabBytes));
      shared.slabs.push_back(slab);
      TableSlabPopulate(slab, shared.slabs.size());
      mine.carve = slab;
      mine.carveEnd = slab + kTableSlabBytes;
    }
  }
  if (STableBlock* block = mine.free) {
    mine.free = block->next;
    TableBlockPoison(block, false);
    return block;
  }
  void* block = mine.carve;
  mine.carve += kTableBlockBytes;
  return block;
}

}  // namespace

void* TableBlockTake(size_t size) {
  if (size != sizeof(Symt)) return ::operator new(size);
  return TableBlockTakeStored();
}

void TableBlockRelease(void* block, size_t size) noexcept {
  if (block == nullptr) return;
  if (size != sizeof(Symt)) {
    ::operator delete(block);
    return;
  }
  STableThread& mine = gTableBlocks;
  auto* freed = static_cast<STableBlock*>(block);
  freed->next = mine.released;
  if (mine.released == nullptr) mine.releasedLast = freed;
  mine.released = freed;
  TableBlockPoison(freed, true);
  if (++mine.releasedCount >= kTableFreeKeep) mine.HandOnReleased();
}

size_t TableSlabBytes() noexcept {
  STableShared& shared = TableShared();
  std::lock_guard<std::mutex> hold(shared.lock);
  return shared.slabs.size() * kTableSlabBytes;
}

}  // namespace QNB

void* Symt::operator new(size_t size) { return QNB::TableBlockTake(size); }

void Symt::operator delete(void* block, size_t size) noexcept { QNB::TableBlockRelease(block, size); }
