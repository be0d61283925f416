// QNStringtable.h - the key-name table: every name of a store path as a negative 32-bit id.
//
// The value store and the script engine address names by integer ids, so a path lookup
// compares integers, never texts. A name's id is its 31-bit hash (HashName), negative, so names
// and array indices (0 and up) never meet in one key space. Files carry names, never ids.
//
// Invariants:
//  1. One id names one text. A name whose hash id already belongs to another text (a collision)
//     is logged and gets a free id of its own, so two names never merge into one store key. The
//     id of "*" counts as taken by "*", which itself is never entered.
//  2. Ids are never removed: an id, and the reference GetName returns for it, stay valid for the
//     life of the table.
//  3. The table is shared by the store and the script engine on any thread; every look-up and
//     insertion holds the table's own lock, but for GetKey of a name the calling thread interned
//     in this table before: each thread keeps those ids (invariant 2 keeps them right).
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <memory_resource>
#include <mutex>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "foundation/text/CLunexString.h"

// The hash id of a name: the name's bytes, each a signed byte widened to 32 bits, mixed into h
// (even positions h ^= (h << 7) ^ (h >> 3) ^ c, odd positions h ^= ~((h << 11) ^ (h >> 5) ^ c),
// logical shifts), then -1 - (h & 0x7FFFFFFF). A length of -1 reads up to the terminating zero;
// a null name is empty. "" gives -1, "A" -66, "ROOT" -1210973291, "*" -43.
constexpr int32_t QNSHashName(const char* name, int length) {
  uint32_t h = 0;
  if (name == nullptr) return -1;
  for (int i = 0; length < 0 ? name[i] != '\0' : i < length; ++i) {
    const uint32_t c = static_cast<uint32_t>(static_cast<int32_t>(static_cast<signed char>(name[i])));
    if ((i & 1) == 0) {
      h ^= (h << 7) ^ (h >> 3) ^ c;
    } else {
      h ^= ~((h << 11) ^ (h >> 5) ^ c);
    }
  }
  return -1 - static_cast<int32_t>(h & 0x7FFFFFFFu);
}

class QNStringtable {
public:
  // The hash id of a name (QNSHashName above).
  static constexpr int32_t HashName(const char* name, int length) { return QNSHashName(name, length); }
  static constexpr int32_t HashName(std::string_view name) {
    return QNSHashName(name.data(), static_cast<int>(name.size()));
  }

  // The reserved keys of the path grammar: "ROOT" (interned by the constructor, so it always has
  // its hash id) and "*" (hashed only), and the depth below which "ROOT" restarts a path.
  static constexpr int32_t kRootKey = QNSHashName("ROOT", -1);
  static constexpr int32_t kStarKey = QNSHashName("*", -1);
  static constexpr int kRootResetDepth = 2;

  // The process's table, created on first use. The runtime's application object creates it at
  // start-up and destroys it at exit (DestroyInstance); the next Instance after that makes a new
  // one.
  static QNStringtable& Instance();
  // Deletes the process's table, which writes its shutdown line to the process log. Call only when
  // no thread uses the store or the script engine any more.
  static void DestroyInstance();

  // Interns the empty name (id -1) and "ROOT".
  QNStringtable();
  // Writes "[QNStringtable: m_KeyStringMap.size() = N]\n" to the process log, if one exists.
  ~QNStringtable();
  QNStringtable(const QNStringtable&) = delete;
  QNStringtable& operator=(const QNStringtable&) = delete;

  // Interns the name and returns its id (invariant 1). A length of -1 reads up to the terminating
  // zero; a null name is the empty name. Case matters: "Abc" and "ABC" are two names.
  int32_t GetKey(const char* name, int length = -1);
  int32_t GetKey(std::string_view name);
  // The id the name has, without entering it: its interned id when it is known, else its hash id.
  int32_t FindKey(std::string_view name) const;
  // The ids of several names under one hold of the lock (the path parser's call); interning each
  // when intern is set, else as FindKey.
  void GetKeys(const std::string_view* names, size_t count, int32_t* keys, bool intern);

  // Holds the table's lock for a run of interning by one caller, so that the names of the run,
  // entered in the order given as by GetKey, take no lock each. While a run is open its thread
  // must not reach the table by any other way: the lock is not recursive.
  class CInternRun {
  public:
    explicit CInternRun(QNStringtable& table) : m_table(table), m_hold(table.m_lock) {}
    CInternRun(const CInternRun&) = delete;
    CInternRun& operator=(const CInternRun&) = delete;
    // GetKey under the run's hold.
    int32_t GetKey(std::string_view name) { return m_table.InternLocked(name); }

  private:
    QNStringtable& m_table;
    std::lock_guard<std::mutex> m_hold;
  };

  // A negative key: its interned name, or the empty text when no name has that id. A key of 0 or
  // more: its decimal text, formatted once and cached. The reference stays valid (invariant 2).
  const CLunexString& GetName(int32_t key);

  // The number of interned names (the empty name and "ROOT" included).
  size_t GetNameCount() const;

  // The keys of a store path parsed with interning (QNSKeyList), kept by the table: the ids of
  // interned names never change (invariant 2), so a path's text, with the parser's
  // rootBeforeIndex flag, gives the same keys for the life of the table. A path of more keys
  // than kParsedPathKeys, or a longer text than the catalogue's bound, is not kept. The kept
  // paths fill a fixed number of slots, two for each hash of a path; a new path takes the one of
  // its two used less lately. Every new session brings paths of its own, so a table that was
  // emptied when full would free and build up again thousands of entries within one request.
  static constexpr size_t kParsedPathKeys = 10;
  // The number of keys copied into keys (room for kParsedPathKeys) with the path's validity, or
  // -1 when the path is not kept.
  int FindParsedPath(std::string_view path, bool rootBeforeIndex, int32_t* keys, bool& valid) const;
  void KeepParsedPath(std::string_view path, bool rootBeforeIndex, const int32_t* keys, size_t count,
                      bool valid);

private:
  struct CNameHash {
    using is_transparent = void;
    size_t operator()(std::string_view text) const { return std::hash<std::string_view>()(text); }
  };

  int32_t InternLocked(std::string_view name);
  int32_t FindLocked(std::string_view name) const;
  int32_t FreeIdBelowLocked(int32_t id) const;

  mutable std::mutex m_lock;
  // Tells this table from every other one made in the process: a thread's list of the names it
  // interned belongs to one table.
  const uint64_t m_generation;
  // The nodes and buckets of m_KeyStringMap. No id is ever removed (invariant 2), so its
  // memory is handed out in order from large blocks and given back only with the table: an
  // interned name costs no allocation of its own but its text, when that is too long to be
  // held in place. A rehash leaves the old buckets unused in their block; each rehash doubles
  // the buckets, so that is less than the buckets in use.
  std::pmr::monotonic_buffer_resource m_keyNodePool;
  // Id to name; the member the shutdown line names.
  std::pmr::unordered_map<int32_t, CLunexString> m_KeyStringMap{&m_keyNodePool};
  // Index key to its decimal text.
  std::unordered_map<int32_t, CLunexString> m_indexTextCache;
  // The names that collided, with the free id each got; every other name has its hash id.
  std::unordered_map<std::string, int32_t, CNameHash, std::equal_to<>> m_movedNames;
  // A kept store path. The text's memory stays with the slot when another path takes it.
  struct CParsedPath {
    std::string path;
    int32_t keys[kParsedPathKeys];
    uint8_t count = 0;
    bool valid = false;
    bool rootBeforeIndex = false;
  };
  // The slots with their marks (QNStringtable.cpp).
  struct CParsedPathSlots;
  // The first slot of the pair a path belongs to.
  static size_t ParsedPathPair(std::string_view path, bool rootBeforeIndex);
  // The slots, made on the first path kept; each pair at an even index. A look-up marks the slot
  // it found as the recent one of its pair.
  mutable std::unique_ptr<CParsedPathSlots> m_parsedPaths;
};
