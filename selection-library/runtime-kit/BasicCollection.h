// BasicCollection.h - the runtime's ordered, keyed collection: 1-based positions, optional keys.
//
// Items keep the order in which they were added (or the position they were inserted at) and are
// reached by position 1..Count or by key. Keys are optional texts (UTF-8), unique, compared
// without regard to letter case (Unicode simple case mapping; "IQ_NENN" finds "iq_nenn", "Ä"
// finds "ä"). Errors are the runtime's: adding under a key already present raises duplicate key
// (457); a position outside 1..Count or a key that is absent raises invalid procedure call (5).
//
// Invariants:
//  1. Entries live in blocks of room that never move, so references to items stay valid until
//     their item is removed, whatever is inserted or removed elsewhere. A block holds as many
//     entries as all blocks before it (the first kFirstBlockEntries), up to kMaxBlockEntries, so
//     a collection of n items costs a few allocations instead of one an item; the room of a
//     removed entry is kept on a free list and taken again before a block is touched.
//  2. Each entry keeps its key as given, with the hash of the folded key.
//  3. m_keySlots is an open-addressing index (linear probing, a power-of-two size, at most half
//     full, or empty while no entry has a key) holding exactly the entries that have a key; an
//     entry sits at or after the slot of its hash with no free slot between, so a search stops
//     at the first free slot. Removal shifts the entries behind it back to keep that true.
#pragma once

#include "platform/automation/Variant.h"
#include "selection-library/runtime-kit/BasicRuntime.h"

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <functional>
#include <memory>
#include <new>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

// The key as it is compared: each character mapped to its lower-case form.
std::string FoldCollectionKey(std::string_view key);
// FoldCollectionKey(key) == folded, without folding an ASCII key into a new text.
bool CollectionKeyFoldsTo(std::string_view key, std::string_view folded);

// The longest UTF-16 key FoldAsciiCollectionKey folds; item names and column keys are shorter.
inline constexpr size_t kFoldedAsciiKeyCapacity = 64;
// FoldCollectionKey of the UTF-8 form of an ASCII key, written to folded (key.size() bytes),
// and the UTF-8 form itself to text when it is given; false when the key holds a character past
// ASCII or is longer than kFoldedAsciiKeyCapacity. The UTF-8 form of an ASCII text is its
// characters as bytes.
// Defined here: the readers and row builders call it for every item they look up or add.
inline bool FoldAsciiCollectionKey(std::u16string_view key, char (&folded)[kFoldedAsciiKeyCapacity],
                                   char (*text)[kFoldedAsciiKeyCapacity] = nullptr) {
  if (key.size() > kFoldedAsciiKeyCapacity) return false;
  // Every character is written first and checked once at the end: a key past ASCII is
  // refused whole, whatever was written.
  char16_t all = 0;
  for (size_t pos = 0; pos < key.size(); ++pos) {
    const char16_t ch = key[pos];
    all |= ch;
    const char byte = static_cast<char>(ch);
    folded[pos] = static_cast<char>(static_cast<uint16_t>(ch - u'A') < 26 ? byte + ('a' - 'A') : byte);
    if (text != nullptr) (*text)[pos] = byte;
  }
  return all < 0x80;
}

// Keys are short names looked up and added row after row: eight bytes at a time through a
// multiply, with a final mix so that the low bits an index uses depend on every byte.
[[gnu::always_inline]] inline size_t HashOfFoldedCollectionKey(std::string_view folded) {
  constexpr uint64_t kMultiplier = 0x9e3779b97f4a7c15ULL;
  uint64_t hash = folded.size() * kMultiplier;
  const char* bytes = folded.data();
  size_t left = folded.size();
  for (; left >= 8; left -= 8, bytes += 8) {
    uint64_t word;
    std::memcpy(&word, bytes, 8);
    hash = (hash ^ word) * kMultiplier;
    hash ^= hash >> 32;
  }
  if (left > 0) {
    uint64_t word = 0;
    std::memcpy(&word, bytes, left);
    hash = (hash ^ word) * kMultiplier;
  }
  hash ^= hash >> 29;
  hash *= 0xbf58476d1ce4e5b9ULL;
  hash ^= hash >> 32;
  return static_cast<size_t>(hash);
}

// The 1-based position an index of a number kind or a Boolean names; any other kind raises
// error 5 (invalid procedure call), as a collection's Item and Remove do.
inline int32_t CollectionPositionOf(const VARIANT& resolved) {
  switch (resolved.vt) {
    case VT_I2:
    case VT_I4:
    case VT_R4:
    case VT_R8:
    case VT_BOOL:
      return ToLong(resolved);
    default:
      RaiseRuntimeError(kErrorInvalidProcedureCall);
  }
}

template <class T>
class CBasicCollection {
public:
  CBasicCollection() = default;
  CBasicCollection(const CBasicCollection&) = delete;
  CBasicCollection& operator=(const CBasicCollection&) = delete;
  ~CBasicCollection() { DestroyEntries(); }

  int32_t Count() const { return static_cast<int32_t>(m_entries.size()); }

  // Adds at the end, or before position `before` / after position `after` when one of them is
  // not 0 (both given raises 5; a position outside 1..Count raises 5). An empty key adds without
  // key. Nothing changes when it raises.
  void Add(T item, std::string_view key = {}, int32_t before = 0, int32_t after = 0) {
    if (before != 0 && after != 0) RaiseRuntimeError(kErrorInvalidProcedureCall);
    size_t index = m_entries.size();
    if (before != 0) index = CheckedIndex(before);
    if (after != 0) index = CheckedIndex(after) + 1;
    InsertFolded(index, std::move(item), key, key.empty() ? std::string() : FoldCollectionKey(key));
  }
  // Add at the end under a key given with FoldCollectionKey's result, which the caller folded
  // once; the same item under the same key, and the same error, as Add(item, key).
  void AddFoldedKey(T item, std::string_view key, std::string_view folded) {
    InsertFolded(m_entries.size(), std::move(item), key, folded);
  }

  // Room for count entries in the first block, taken before the first add: a caller that knows
  // how many items come saves the growth of blocks, positions and key index (at most
  // kMaxBlockEntries are reserved). Nothing happens once the collection has room.
  void Reserve(size_t count) {
    if (m_capacity != 0 || count == 0) return;
    const size_t size = std::min(count, kMaxBlockEntries);
    m_entries.reserve(size);
    ReserveKeySlots(size);
    m_blocks.reserve(1);
    m_blocks.push_back(CEntryBlock{std::allocator<CEntry>().allocate(size), size});
    m_lastBlockUsed = 0;
    m_capacity = size;
  }

  // The item at the 1-based position; 5 outside 1..Count.
  T& Item(int32_t position) { return m_entries[CheckedIndex(position)]->item; }
  const T& Item(int32_t position) const { return m_entries[CheckedIndex(position)]->item; }
  // The item under the key; 5 when absent (an empty key is always absent).
  T& Item(std::string_view key) { return FindOrRaise(key)->item; }
  const T& Item(std::string_view key) const { return FindOrRaise(key)->item; }
  // The item for an index Variant, as the runtime's Item(index) takes it (references resolved):
  // a text is a key, a number or bool a position (rounded half to even); Empty, Null, objects,
  // arrays and missing arguments raise 5.
  T& Item(const VARIANT& indexOrKey) { return ItemByVariant(*this, indexOrKey); }
  const T& Item(const VARIANT& indexOrKey) const { return ItemByVariant(*this, indexOrKey); }

  // The item under the key, or null when absent (no error; the runtime's "is it in there" test).
  T* Find(std::string_view key) {
    CEntry* entry = FindEntry(key);
    return entry != nullptr ? &entry->item : nullptr;
  }
  const T* Find(std::string_view key) const {
    const CEntry* entry = FindEntry(key);
    return entry != nullptr ? &entry->item : nullptr;
  }
  // Find of a key given as spelled and as FoldCollectionKey's result, which the caller folded
  // once; the same item as Find(key).
  const T* FindFoldedKey(std::string_view key, std::string_view folded) const {
    if (folded.empty()) return nullptr;
    const CEntry* entry = FindFolded(folded, HashOfFoldedKey(folded), key);
    return entry != nullptr ? &entry->item : nullptr;
  }
  // The key the item at the position was added under ("" for none); 5 outside 1..Count.
  const std::string& KeyAt(int32_t position) const { return m_entries[CheckedIndex(position)]->key; }

  // Removes the item at the position / under the key / for the index Variant; 5 when there is
  // none.
  void Remove(int32_t position) { RemoveAtIndex(CheckedIndex(position)); }
  void Remove(std::string_view key) { RemoveAtIndex(IndexOfEntry(FindOrRaise(key))); }
  void Remove(const VARIANT& indexOrKey) {
    const VARIANT& resolved = VariantResolved(indexOrKey);
    if (resolved.vt == VT_BSTR) {
      Remove(std::string_view(BstrToUtf8(resolved.bstrVal)));
    } else {
      Remove(CollectionPositionOf(resolved));
    }
  }
  void Clear() {
    m_keySlots.clear();
    m_keyedCount = 0;
    DestroyEntries();
    m_entries.clear();
    m_blocks.clear();
    m_freeRoom = nullptr;
    m_lastBlockUsed = 0;
    m_capacity = 0;
  }

private:
  // Declared before the iterator, which names it.
  struct CEntry {
    T item;
    std::string key;
    size_t hash;
  };

public:
  // Walks the items in order (for range-for).
  class CIterator {
  public:
    using Inner = typename std::vector<typename CBasicCollection::CEntry*>::const_iterator;
    explicit CIterator(Inner inner) : m_inner(inner) {}
    T& operator*() const { return (*m_inner)->item; }
    CIterator& operator++() {
      ++m_inner;
      return *this;
    }
    bool operator==(const CIterator& other) const { return m_inner == other.m_inner; }

  private:
    Inner m_inner;
  };
  CIterator begin() const { return CIterator(m_entries.begin()); }
  CIterator end() const { return CIterator(m_entries.end()); }

private:
  void InsertFolded(size_t index, T item, std::string_view key, std::string_view folded) {
    size_t hash = 0;
    if (!key.empty()) {
      hash = HashOfFoldedKey(folded);
      if (FindFolded(folded, hash) != nullptr) RaiseRuntimeError(kErrorDuplicateKey);
      ReserveKeySlot();
    }
    // The position list is reserved before the room is taken, so that nothing fails once the
    // entry is made; a room whose entry cannot be made goes back to the free list.
    m_entries.reserve(m_entries.size() + 1);
    void* room = TakeRoom();
    CEntry* raw = nullptr;
    try {
      raw = new (room) CEntry{std::move(item), std::string(key), hash};
    } catch (...) {
      FreeRoom(room);
      throw;
    }
    m_entries.insert(m_entries.begin() + static_cast<std::ptrdiff_t>(index), raw);
    if (!raw->key.empty()) PlaceInKeySlots(raw);
  }
  // Room for one more entry: a removed entry's, else the last block's next, else a new block's
  // first. A new block also grows the position list and the key index for every entry it holds,
  // so the adds that fill it allocate nothing; nothing is taken when that fails.
  void* TakeRoom() {
    if (m_freeRoom != nullptr) {
      CFreeRoom* room = m_freeRoom;
      m_freeRoom = room->next;
      return room;
    }
    if (m_blocks.empty() || m_lastBlockUsed == m_blocks.back().size) {
      const size_t size = m_capacity == 0 ? kFirstBlockEntries : std::min(m_capacity, kMaxBlockEntries);
      m_entries.reserve(m_capacity + size);
      ReserveKeySlots(m_capacity + size);
      m_blocks.reserve(m_blocks.size() + 1);
      m_blocks.push_back(CEntryBlock{std::allocator<CEntry>().allocate(size), size});
      m_lastBlockUsed = 0;
      m_capacity += size;
    }
    return m_blocks.back().room + m_lastBlockUsed++;
  }
  // Puts a room that holds no entry on the free list.
  void FreeRoom(void* room) { m_freeRoom = new (room) CFreeRoom{m_freeRoom}; }
  // Destroys the entry and keeps its room for the next add.
  void FreeEntry(CEntry* entry) {
    entry->~CEntry();
    FreeRoom(entry);
  }
  void DestroyEntries() {
    for (CEntry* entry : m_entries) entry->~CEntry();
  }
  size_t CheckedIndex(int32_t position) const {
    if (position < 1 || position > Count()) RaiseRuntimeError(kErrorInvalidProcedureCall);
    return static_cast<size_t>(position - 1);
  }
  CEntry* FindEntry(std::string_view key) const {
    if (key.empty()) return nullptr;
    const std::string folded = FoldCollectionKey(key);
    return FindFolded(folded, HashOfFoldedKey(folded));
  }
  static size_t HashOfFoldedKey(std::string_view folded) { return HashOfFoldedCollectionKey(folded); }
  // The entry whose key folds to folded. A key asked for is nearly always spelled as it was
  // added, and a key spelled alike folds alike, so when the caller gives its spelling a plain
  // comparison settles the match before the key is folded character by character; keys being
  // unique after folding, both tests find the same entry.
  CEntry* FindFolded(std::string_view folded, size_t hash, std::string_view spelled = {}) const {
    if (m_keySlots.empty()) return nullptr;
    const size_t mask = m_keySlots.size() - 1;
    for (size_t slot = hash & mask;; slot = (slot + 1) & mask) {
      CEntry* entry = m_keySlots[slot];
      if (entry == nullptr) return nullptr;
      if (entry->hash == hash &&
          ((!spelled.empty() && entry->key == spelled) || CollectionKeyFoldsTo(entry->key, folded)))
        return entry;
    }
  }
  // Makes room for one more keyed entry, so that placing it cannot fail; the index is unchanged
  // when this throws.
  void ReserveKeySlot() { ReserveKeySlots(m_keyedCount + 1); }
  // Makes room for `keyed` keyed entries at most half filling the index.
  void ReserveKeySlots(size_t keyed) {
    constexpr size_t kFirstKeySlots = 16;
    if (keyed * 2 <= m_keySlots.size()) return;
    size_t size = m_keySlots.empty() ? kFirstKeySlots : m_keySlots.size() * 2;
    while (keyed * 2 > size) size *= 2;
    std::vector<CEntry*> slots(size, nullptr);
    const size_t mask = slots.size() - 1;
    for (CEntry* entry : m_keySlots) {
      if (entry == nullptr) continue;
      size_t slot = entry->hash & mask;
      while (slots[slot] != nullptr) slot = (slot + 1) & mask;
      slots[slot] = entry;
    }
    m_keySlots.swap(slots);
  }
  void PlaceInKeySlots(CEntry* entry) {
    const size_t mask = m_keySlots.size() - 1;
    size_t slot = entry->hash & mask;
    while (m_keySlots[slot] != nullptr) slot = (slot + 1) & mask;
    m_keySlots[slot] = entry;
    ++m_keyedCount;
  }
  void RemoveFromKeySlots(const CEntry* entry) {
    const size_t mask = m_keySlots.size() - 1;
    size_t hole = entry->hash & mask;
    while (m_keySlots[hole] != entry) hole = (hole + 1) & mask;
    // Backward shift: an entry behind the hole moves into it unless its own slot lies cyclically
    // after the hole (then the hole is no gap on its search path).
    for (size_t next = (hole + 1) & mask; m_keySlots[next] != nullptr; next = (next + 1) & mask) {
      const size_t home = m_keySlots[next]->hash & mask;
      if (((next - home) & mask) >= ((next - hole) & mask)) {
        m_keySlots[hole] = m_keySlots[next];
        hole = next;
      }
    }
    m_keySlots[hole] = nullptr;
    --m_keyedCount;
  }
  CEntry* FindOrRaise(std::string_view key) const {
    CEntry* entry = FindEntry(key);
    if (entry == nullptr) RaiseRuntimeError(kErrorInvalidProcedureCall);
    return entry;
  }
  size_t IndexOfEntry(const CEntry* entry) const {
    for (size_t i = 0; i < m_entries.size(); ++i) {
      if (m_entries[i] == entry) return i;
    }
    RaiseRuntimeError(kErrorInvalidProcedureCall);
  }
  void RemoveAtIndex(size_t index) {
    CEntry* entry = m_entries[index];
    if (!entry->key.empty()) RemoveFromKeySlots(entry);
    m_entries.erase(m_entries.begin() + static_cast<std::ptrdiff_t>(index));
    FreeEntry(entry);
  }
  template <class Self>
  static auto& ItemByVariant(Self& self, const VARIANT& indexOrKey) {
    const VARIANT& resolved = VariantResolved(indexOrKey);
    if (resolved.vt == VT_BSTR) return self.Item(std::string_view(BstrToUtf8(resolved.bstrVal)));
    return self.Item(CollectionPositionOf(resolved));
  }

  static constexpr size_t kFirstBlockEntries = 16;
  // Blocks stop growing here: a larger block would come past the allocator's threshold for
  // mapping whole pages, so every request would map, fault in and unmap its long lists afresh.
  static constexpr size_t kMaxBlockEntries = 256;
  // A block of raw room for entries, made with std::allocator<CEntry>.
  struct CEntryBlock {
    CEntry* room;
    size_t size;
  };
  // What the room of a removed entry holds: the next free room.
  struct CFreeRoom {
    CFreeRoom* next;
  };
  static_assert(sizeof(CEntry) >= sizeof(CFreeRoom) && alignof(CEntry) >= alignof(CFreeRoom));

  // The entries in position order; each lives in a room of m_blocks.
  std::vector<CEntry*> m_entries;
  std::vector<CEntry*> m_keySlots;
  size_t m_keyedCount = 0;
  // The blocks, freed when the collection goes (its destructor has destroyed the entries then).
  class CBlocks {
  public:
    CBlocks() = default;
    CBlocks(const CBlocks&) = delete;
    CBlocks& operator=(const CBlocks&) = delete;
    ~CBlocks() { clear(); }
    bool empty() const { return m_list.empty(); }
    CEntryBlock& back() { return m_list.back(); }
    size_t size() const { return m_list.size(); }
    void reserve(size_t size) { m_list.reserve(size); }
    void push_back(CEntryBlock block) { m_list.push_back(block); }
    void clear() {
      for (CEntryBlock& block : m_list) std::allocator<CEntry>().deallocate(block.room, block.size);
      m_list.clear();
    }

  private:
    std::vector<CEntryBlock> m_list;
  };
  CBlocks m_blocks;
  CFreeRoom* m_freeRoom = nullptr;
  // Rooms of the last block that have held an entry.
  size_t m_lastBlockUsed = 0;
  // Rooms of all blocks.
  size_t m_capacity = 0;
};
