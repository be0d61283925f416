// LookupCache.h - CLookupCache, the answer of a name lookup kept at one place of a script.
#pragma once

#include <cstdint>

class Symt;

namespace QNB {
class OBVal;
}  // namespace QNB

// The last answer of Symt::LookupCached at one place of a script. Two kinds of answer are
// kept: a slot of the table the lookup starts at (found there itself, not through a chain),
// and the answer of the global table (a slot of its own, or none when neither it nor its
// chains hold the key) reached from a starting table that has no chain at all (no prototype,
// no _parent, no outer object) and lacks the key, which is tested again each time, or asked of
// the global table itself (then kept as its own answer, a slot or none). The
// owner's change stamp proves the answer is still the key's: every insert, erase, clear,
// special-slot change (prototype, _parent ...) and gaining or losing an outer object takes a
// new stamp (which outer object a table has never changes a kept answer: an own slot does not
// depend on it, and a global answer is kept only for tables without one).
// The tables are compared by address only, never read through the cache, so a table freed
// since is harmless; a new table at the same address has another stamp. Tables whose lookups
// run code of their own (dialog variables, arguments, any table with meta handlers) are
// never cached.
// Every kept answer is also the answer with kOwnOnly (an own slot comes first, a global answer
// is the global table's own slot, or none found in a global table without chains), and the
// other way round, so a cache kept under one serves both: the reads and the writes of a name.
struct CLookupCache {
  const Symt* owner = nullptr;  // null: nothing kept
  uint64_t ownerStamp = 0;
  QNB::OBVal* slot = nullptr;
  int32_t key = 0;
  int flags = 0;
};
