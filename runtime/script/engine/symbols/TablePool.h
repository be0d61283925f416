// TablePool.h - the memory of plain tables (Symt), carved from slabs.
//
// Most script objects are small plain tables, and a heap block adds its header to each of them.
// Blocks of exactly the plain table's size come from slabs instead, through a free list of the
// thread that releases them (tables are released on any thread); a thread that ends, or that
// has released many blocks, hands them to a shared list, from which the next thread that runs
// out takes them. Slabs are never returned: their memory serves the tables made later. Any other
// size (the kinds derived from Symt) is a heap block as before. In AddressSanitizer builds a
// free block is poisoned (all but its link), so a table used after its end is still reported.
#pragma once

#include <cstddef>

namespace QNB {

// A block for a table of that size: from the store when it is the plain table's size, else from
// the heap. Throws std::bad_alloc as operator new does.
void* TableBlockTake(size_t size);
// Gives back a block TableBlockTake made for that size.
void TableBlockRelease(void* block, size_t size) noexcept;
// The bytes of the slabs carved so far (blocks in use or free).
size_t TableSlabBytes() noexcept;

}  // namespace QNB
