// SortedKeyTable.h - a small map from integer keys to values, kept as one sorted array.
//
// The executer's tables of built-ins are filled once, at the first registration, with a few
// hundred entries, and then only searched. One array sorted by key holds them without a heap
// node per entry: filling costs no allocation beyond the array's own growth, and a search is a
// binary search through contiguous memory.
//
// Invariant: the keys stand in ascending order, each at most once.
#pragma once

#include <algorithm>
#include <cstddef>
#include <type_traits>
#include <vector>

template <class Key, class Value>
class CSortedKeyTable {
public:
  // Room for count entries without growing.
  void Reserve(size_t count) { m_entries.reserve(count); }
  void Clear() noexcept { m_entries.clear(); }

  // The value stored for the key, or null when there is none.
  const Value* Find(Key key) const noexcept {
    const auto at = LowerBound(key);
    return at != m_entries.end() && at->key == key ? &at->value : nullptr;
  }
  // Stores the value under a key that has none yet; false, leaving the table as it was, when
  // the key has one.
  bool Insert(Key key, const Value& value) {
    const auto at = LowerBound(key);
    if (at != m_entries.end() && at->key == key) return false;
    m_entries.insert(at, Entry{key, value});
    return true;
  }
  // Stores the value under the key, replacing the one it had.
  void Assign(Key key, const Value& value) {
    const auto at = LowerBound(key);
    if (at != m_entries.end() && at->key == key) {
      at->value = value;
    } else {
      m_entries.insert(at, Entry{key, value});
    }
  }

  // A plain aggregate, not a std::pair: an insertion then moves the entries after it as one
  // block of bytes instead of assigning them one by one.
  struct Entry {
    Key key;
    Value value;
  };

  // Inserts entries given in any order, each key at most once and none the table holds yet,
  // with one sort: a table filled by one Insert per entry moves its tail at every step, which
  // for the few hundred built-ins cost more than finding their places.
  void InsertNew(std::vector<Entry> entries) {
    entries.insert(entries.end(), m_entries.begin(), m_entries.end());
    std::sort(entries.begin(), entries.end(), [](const Entry& a, const Entry& b) { return a.key < b.key; });
    m_entries = std::move(entries);
  }

private:
  typename std::vector<Entry>::const_iterator LowerBound(Key key) const noexcept {
    return std::lower_bound(m_entries.begin(), m_entries.end(), key,
                            [](const Entry& entry, Key wanted) { return entry.key < wanted; });
  }
  typename std::vector<Entry>::iterator LowerBound(Key key) noexcept {
    return std::lower_bound(m_entries.begin(), m_entries.end(), key,
                            [](const Entry& entry, Key wanted) { return entry.key < wanted; });
  }

  static_assert(std::is_trivially_copyable_v<Entry>, "entries are moved as bytes");
  std::vector<Entry> m_entries;
};
