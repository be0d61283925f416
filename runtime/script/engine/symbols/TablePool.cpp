// TablePool.cpp - slabs and free lists of plain-table blocks.
#include "script/engine/symbols/TablePool.h"

#include <new>

#include "script/engine/symbols/BlockPool.h"
#include "script/engine/symbols/Symt.h"
#include "script/engine/symbols/ThreadSlabPool.h"

namespace QNB {
namespace {

static_assert(sizeof(Symt) % alignof(Symt) == 0);
// A small object is mostly its table: the pending list's link shares the change stamp's word and
// the reference count the padding after it.
static_assert(sizeof(Symt) == 80, "a plain table is 80 bytes");

using CTablePool = CThreadSlabPool<SBlockPoolTraits<sizeof(Symt), 512>>;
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
  gTableBlocks.Release(static_cast<SFreeBlock*>(block));
}

size_t TableSlabBytes() noexcept { return CTablePool::SlabBytes(); }

}  // namespace QNB

void* Symt::operator new(size_t size) { return QNB::TableBlockTake(size); }

void Symt::operator delete(void* block, size_t size) noexcept { QNB::TableBlockRelease(block, size); }
