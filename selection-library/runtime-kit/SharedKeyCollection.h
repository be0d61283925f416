// SharedKeyCollection.h - an ordered, keyed collection for the many collections that are filled
// with the same keys in the same order, such as the columns of the rows of one list.
//
// It behaves as CBasicCollection (BasicCollection.h) does for adding at the end, finding by
// position or key and removing: 1-based positions, optional unique keys compared without regard
// to letter case, a duplicate key raising 457, a position outside 1..Count or an absent key
// raising 5, nothing changed by an add that raises.
//
// What differs is where the keys live. The collection holds its items in one plain array and
// shares a key list with the collections filled before it on the same thread:
//  1. A key list holds keys unique after folding, each with its folded form and hash, and an
//     open-addressing index (linear probing, power-of-two size, at most half full) from folded
//     key to position. A collection of n items has the list's first n keys as its own.
//  2. An add whose key is spelled as the list's key at the collection's next position takes it
//     without any test: the list's first n + 1 keys are unique. Any other add copies the first
//     n keys into a list of the collection's own (a list that only its collection and the
//     thread's last list hold, and is one key long or shorter than needed, grows in place), tests
//     the key against them and appends it. A key found in the list past a collection's own
//     count is no key of that collection.
//  3. A list grows in place only on the thread that made it; the collections of one list live on
//     that thread, as the library's result objects do.
//  4. Removing an item gives the collection a list of its own without that key.
#pragma once

#include "platform/text/Unicode.h"
#include "selection-library/runtime-kit/BasicCollection.h"

#include <cstdint>
#include <cstring>
#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

// What a key list keeps beside a key when its user keeps nothing.
struct SNoKeyExtra {};

// Extra: what the collection that appended a key keeps beside it for the collections that share
// it (for the columns of a row: their texts); it never changes once appended.
template <class Extra = SNoKeyExtra>
class CSharedKeyList {
public:
  struct SKey {
    std::string text;  // as given; empty for an item without key
    std::string folded;
    size_t hash = 0;
    Extra extra;
    // The text as UTF-16, so that a key given as UTF-16 is compared to it as memory; held only
    // when it converts back to the text exactly (hasWide).
    std::u16string wide;
    bool hasWide = false;
  };

  CSharedKeyList() : m_owner(ThreadTag()) {}
  // A list of the first count keys of other, with their index.
  CSharedKeyList(const CSharedKeyList& other, size_t count) : m_owner(ThreadTag()) {
    m_keys.reserve(count + 1);
    for (size_t i = 0; i < count; ++i) Append(other.m_keys[i]);
  }
  // A list of other's first count keys without the one at skipped.
  CSharedKeyList(const CSharedKeyList& other, size_t count, size_t skipped) : m_owner(ThreadTag()) {
    m_keys.reserve(count);
    for (size_t i = 0; i < count; ++i) {
      if (i != skipped) Append(other.m_keys[i]);
    }
  }

  size_t Size() const { return m_keys.size(); }
  const SKey& At(size_t index) const { return m_keys[index]; }
  bool MadeOnThisThread() const { return m_owner == ThreadTag(); }

  // The position of the key with this folded form and hash, or Size() when there is none.
  size_t IndexOf(std::string_view folded, size_t hash) const {
    if (m_slots.empty()) return m_keys.size();
    const size_t mask = m_slots.size() - 1;
    for (size_t slot = hash & mask;; slot = (slot + 1) & mask) {
      const uint32_t held = m_slots[slot];
      if (held == 0) return m_keys.size();
      const SKey& key = m_keys[held - 1];
      if (key.hash == hash && key.folded == folded) return held - 1;
    }
  }

  // Appends a key that the list does not hold (an empty text for no key).
  void Append(SKey key) {
    m_keys.reserve(m_keys.size() + 1);
    if (!key.text.empty()) ReserveSlots(m_keyed + 1);
    m_keys.push_back(std::move(key));
    const SKey& added = m_keys.back();
    if (!added.text.empty()) Place(static_cast<uint32_t>(m_keys.size()));
  }

  // The thread's last list: the next collection filled on this thread starts from it.
  static std::shared_ptr<CSharedKeyList>& LastOfThread() {
    static thread_local std::shared_ptr<CSharedKeyList> last;
    return last;
  }

private:
  static const void* ThreadTag() {
    static thread_local const char tag = 0;
    return &tag;
  }
  void ReserveSlots(size_t keyed) {
    constexpr size_t kFirstSlots = 16;
    if (keyed * 2 <= m_slots.size()) return;
    size_t size = m_slots.empty() ? kFirstSlots : m_slots.size() * 2;
    while (keyed * 2 > size) size *= 2;
    std::vector<uint32_t> slots(size, 0);
    const size_t mask = size - 1;
    for (const uint32_t held : m_slots) {
      if (held == 0) continue;
      size_t slot = m_keys[held - 1].hash & mask;
      while (slots[slot] != 0) slot = (slot + 1) & mask;
      slots[slot] = held;
    }
    m_slots.swap(slots);
  }
  // Places the key at the 1-based position in the index, whose room was reserved.
  void Place(uint32_t position) {
    const size_t mask = m_slots.size() - 1;
    size_t slot = m_keys[position - 1].hash & mask;
    while (m_slots[slot] != 0) slot = (slot + 1) & mask;
    m_slots[slot] = position;
    ++m_keyed;
  }

  std::vector<SKey> m_keys;
  // 1-based positions of the keyed entries; 0 is a free slot.
  std::vector<uint32_t> m_slots;
  size_t m_keyed = 0;
  const void* m_owner;
};

template <class T, class Extra = SNoKeyExtra>
class CSharedKeyCollection {
  using CList = CSharedKeyList<Extra>;

public:
  CSharedKeyCollection() = default;
  CSharedKeyCollection(const CSharedKeyCollection&) = delete;
  CSharedKeyCollection& operator=(const CSharedKeyCollection&) = delete;

  int32_t Count() const { return static_cast<int32_t>(m_items.size()); }
  // Room for count items before the first.
  void Reserve(size_t count) { m_items.reserve(count); }

  // Adds at the end; an empty key adds without key.
  void Add(T item, std::string_view key = {}) {
    AddFoldedKey(std::move(item), key, key.empty() ? std::string() : FoldCollectionKey(key));
  }
  // Add under a key given with FoldCollectionKey's result, which the caller folded once; extra
  // goes beside the key when this add appends it to a list.
  void AddFoldedKey(T item, std::string_view key, std::string_view folded, const Extra& extra = {}) {
    m_items.reserve(m_items.size() + 1);
    if (SharedKeyOf(key) == nullptr) AppendKey(key, folded, extra);
    m_items.push_back(std::move(item));
  }
  // The extra of the key an add of this key would share with the collections before, or null
  // when that add would append the key to a list (with the extra it gives).
  const Extra* SharedExtraFor(std::string_view key) {
    const typename CList::SKey* shared = SharedKeyOf(key);
    return shared != nullptr ? &shared->extra : nullptr;
  }
  // SharedExtraFor of a key given as UTF-16, when the list's key there is spelled as it in UTF-16;
  // null otherwise (then SharedExtraFor of its UTF-8 form decides).
  const Extra* SharedExtraForUtf16(std::u16string_view key) {
    const size_t next = m_items.size();
    if (!m_keys) m_keys = CList::LastOfThread();
    if (!m_keys || next >= m_keys->Size()) return nullptr;
    const typename CList::SKey& shared = m_keys->At(next);
    if (!shared.hasWide || shared.wide.size() != key.size()) return nullptr;
    if (!key.empty() && std::memcmp(shared.wide.data(), key.data(), key.size() * sizeof(char16_t)) != 0)
      return nullptr;
    return &shared.extra;
  }
  // Adds at the end under the key that SharedExtraFor or SharedExtraForUtf16 just found shared,
  // with nothing added or removed since: the key needs no test.
  void AddUnderSharedKey(T item) { m_items.push_back(std::move(item)); }
  // AddUnderSharedKey of the item made of these arguments, in place.
  template <class... Arguments>
  void EmplaceUnderSharedKey(Arguments&&... arguments) {
    m_items.emplace_back(std::forward<Arguments>(arguments)...);
  }
  // The extra beside the key of the item at the 0-based index (below Count()).
  const Extra& ExtraAt(size_t index) const { return m_keys->At(index).extra; }
  // The 0-based index of the item for an index Variant as Item takes it; raises as Item does.
  size_t IndexOf(const VARIANT& indexOrKey) const {
    const VARIANT& resolved = VariantResolved(indexOrKey);
    if (resolved.vt == VT_BSTR) return IndexOrRaise(BstrToUtf8(resolved.bstrVal));
    return CheckedIndex(CollectionPositionOf(resolved));
  }

  // The item at the 1-based position; 5 outside 1..Count.
  T& Item(int32_t position) { return m_items[CheckedIndex(position)]; }
  // The item at the 0-based index, which the caller checked.
  T& At(size_t index) { return m_items[index]; }
  const T& At(size_t index) const { return m_items[index]; }
  const T& Item(int32_t position) const { return m_items[CheckedIndex(position)]; }
  // The item under the key; 5 when absent (an empty key is always absent).
  const T& Item(std::string_view key) const { return m_items[IndexOrRaise(key)]; }
  // The item for an index Variant as CBasicCollection::Item takes it: a text is a key, a number
  // or bool a position (rounded half to even); anything else raises 5.
  const T& Item(const VARIANT& indexOrKey) const { return m_items[IndexOf(indexOrKey)]; }

  void Remove(int32_t position) { RemoveAtIndex(CheckedIndex(position)); }
  void Remove(const VARIANT& indexOrKey) { RemoveAtIndex(IndexOf(indexOrKey)); }

  auto begin() const { return m_items.begin(); }
  auto end() const { return m_items.end(); }

private:
  // The list's key at the next position when it is spelled as key (the next add takes it without
  // a test), else null. A collection without a list starts from the thread's last one.
  const typename CList::SKey* SharedKeyOf(std::string_view key) {
    const size_t next = m_items.size();
    if (!m_keys) m_keys = CList::LastOfThread();
    if (!m_keys || next >= m_keys->Size() || m_keys->At(next).text != key) return nullptr;
    return &m_keys->At(next);
  }
  // Gives the collection a list whose first keys are its own and the new key next; raises 457
  // when one of its own folds as the new one does, changing nothing then.
  void AppendKey(std::string_view key, std::string_view folded, const Extra& extra) {
    const size_t count = m_items.size();
    typename CList::SKey added{std::string(key), std::string(folded), 0, extra, Utf8ToUtf16(key), false};
    // A text that is no exact UTF-8 (which the library's own keys always are) keeps no wide form.
    added.hasWide = Utf16ToUtf8(added.wide) == key;
    if (!added.hasWide) added.wide.clear();
    if (!key.empty()) {
      // The list's first count keys are this collection's; one found past them is none.
      added.hash = HashOfFoldedCollectionKey(folded);
      if (m_keys && m_keys->IndexOf(added.folded, added.hash) < count) RaiseRuntimeError(kErrorDuplicateKey);
    }
    std::shared_ptr<CList>& last = CList::LastOfThread();
    // In place only where no other collection's keys can change: the list ends at this
    // collection's own keys, and it was made here.
    const bool inPlace = m_keys && m_keys->Size() == count && m_keys->MadeOnThisThread();
    if (!inPlace) {
      std::shared_ptr<CList> own =
          m_keys ? std::make_shared<CList>(*m_keys, count) : std::make_shared<CList>();
      own->Append(std::move(added));
      m_keys = std::move(own);
    } else {
      m_keys->Append(std::move(added));
    }
    last = m_keys;
  }
  size_t CheckedIndex(int32_t position) const {
    if (position < 1 || position > Count()) RaiseRuntimeError(kErrorInvalidProcedureCall);
    return static_cast<size_t>(position - 1);
  }
  size_t IndexOrRaise(std::string_view key) const {
    if (!key.empty() && m_keys) {
      const std::string folded = FoldCollectionKey(key);
      const size_t index = m_keys->IndexOf(folded, HashOfFoldedCollectionKey(folded));
      if (index < m_items.size()) return index;
    }
    RaiseRuntimeError(kErrorInvalidProcedureCall);
  }
  void RemoveAtIndex(size_t index) {
    std::shared_ptr<CList> own = std::make_shared<CList>(*m_keys, m_items.size(), index);
    m_items.erase(m_items.begin() + static_cast<std::ptrdiff_t>(index));
    m_keys = std::move(own);
  }

  std::vector<T> m_items;
  // The list whose first Count() keys are the items' keys; null while none was added.
  std::shared_ptr<CList> m_keys;
};
