// QNStringtable.cpp - interning, collision handling and the index-text cache of the key-name table.
#include "catalogue/store/QNStringtable.h"

#include <algorithm>
#include <atomic>
#include <bitset>
#include <charconv>
#include <climits>
#include <new>

#include "catalogue/CatalogueLimits.h"
#include "foundation/log/QNLogTrace.h"

namespace {

std::atomic<QNStringtable*> g_keyNameTable{nullptr};
std::mutex g_keyNameTableLock;

// Names the table has room for from its start: the script engine enters about 550 when it
// starts (its built-ins and fixed keys), which then rehashes nothing.
constexpr size_t kKeyTableStartCapacity = 1024;
// The first block of the node pool: the buckets for that capacity and the nodes of the names
// the engine enters at start, with room to spare (a node holds an id, a string and a link,
// 48 bytes). Later blocks grow from it.
constexpr size_t kKeyNodePoolFirstBlock = 64u * 1024u;

// QNSHashName's steps taken two bytes at a time, an even and an odd position, so that the loop
// that every look-up runs has no test of the position; the same id for every name.
int32_t KeyTableHashName(std::string_view name) {
  const auto byte = [name](size_t at) {
    return static_cast<uint32_t>(static_cast<int32_t>(static_cast<signed char>(name[at])));
  };
  uint32_t h = 0;
  size_t at = 0;
  for (; at + 1 < name.size(); at += 2) {
    h ^= (h << 7) ^ (h >> 3) ^ byte(at);
    h ^= ~((h << 11) ^ (h >> 5) ^ byte(at + 1));
  }
  if (at < name.size()) h ^= (h << 7) ^ (h >> 3) ^ byte(at);
  return -1 - static_cast<int32_t>(h & 0x7FFFFFFFu);
}

std::atomic<uint64_t> g_keyTableGenerations{0};

// The ids of the names this thread interned last, in the table of that generation.
struct CThreadKnownNames {
  struct CHash {
    using is_transparent = void;
    size_t operator()(std::string_view text) const { return std::hash<std::string_view>()(text); }
  };
  uint64_t generation = 0;
  std::unordered_map<std::string, int32_t, CHash, std::equal_to<>> ids;
};

CThreadKnownNames& ThreadKnownNames() {
  thread_local CThreadKnownNames known;
  return known;
}

}  // namespace

// The slots of kept paths. A slot's path is built when a path first takes it, so that a table that
// keeps a few paths (a script's start keeps one) touches the memory of those alone: all the slots
// built at once filled 320 KB, a third of the pages an empty script's run touched.
struct QNStringtable::CParsedPathSlots {
  CParsedPathSlots()
      : slots(static_cast<CParsedPath*>(::operator new(kMaxParsedStorePaths * sizeof(CParsedPath)))) {}
  CParsedPathSlots(const CParsedPathSlots&) = delete;
  CParsedPathSlots& operator=(const CParsedPathSlots&) = delete;
  ~CParsedPathSlots() {
    for (size_t i = 0; i < kMaxParsedStorePaths; ++i) {
      if (used[i]) slots[i].~CParsedPath();
    }
    ::operator delete(slots);
  }
  // The slot, built when it is not yet used (its path empty then).
  CParsedPath& Take(size_t i) {
    if (!used[i]) {
      new (&slots[i]) CParsedPath();
      used.set(i);
    }
    return slots[i];
  }

  // The storage of every slot; slot i is built exactly when used[i] is set, and stays so.
  CParsedPath* const slots;
  std::bitset<kMaxParsedStorePaths> used;
  // Set on the slot of its pair that was found or filled last.
  std::bitset<kMaxParsedStorePaths> recent;
};

QNStringtable& QNStringtable::Instance() {
  // Read on every path parse, so the common case is one atomic load.
  if (QNStringtable* table = g_keyNameTable.load(std::memory_order_acquire)) return *table;
  std::lock_guard<std::mutex> guard(g_keyNameTableLock);
  QNStringtable* table = g_keyNameTable.load(std::memory_order_relaxed);
  if (table == nullptr) {
    table = new QNStringtable();
    g_keyNameTable.store(table, std::memory_order_release);
  }
  return *table;
}

void QNStringtable::DestroyInstance() {
  std::lock_guard<std::mutex> guard(g_keyNameTableLock);
  delete g_keyNameTable.exchange(nullptr, std::memory_order_acq_rel);
}

QNStringtable::QNStringtable()
    : m_generation(g_keyTableGenerations.fetch_add(1, std::memory_order_relaxed) + 1),
      m_keyNodePool(kKeyNodePoolFirstBlock) {
  m_KeyStringMap.max_load_factor(1.0f);
  m_KeyStringMap.reserve(kKeyTableStartCapacity);
  m_indexTextCache.max_load_factor(1.0f);
  GetKey(std::string_view());
  GetKey(std::string_view("ROOT"));
}

QNStringtable::~QNStringtable() {
  if (QNLogTrace* log = QNLogTrace::FindInstance()) {
    log->Printf("[QNStringtable: m_KeyStringMap.size() = %zu]\n", m_KeyStringMap.size());
  }
}

int32_t QNStringtable::GetKey(const char* name, int length) {
  if (name == nullptr) return GetKey(std::string_view());
  return GetKey(length < 0 ? std::string_view(name) : std::string_view(name, static_cast<size_t>(length)));
}

int32_t QNStringtable::GetKey(std::string_view name) {
  CThreadKnownNames& known = ThreadKnownNames();
  if (known.generation != m_generation) {
    known.ids.clear();
    known.generation = m_generation;
  } else if (const auto found = known.ids.find(name); found != known.ids.end()) {
    return found->second;
  }
  int32_t id = 0;
  {
    std::lock_guard<std::mutex> guard(m_lock);
    id = InternLocked(name);
  }
  if (known.ids.size() >= kMaxThreadKnownNames) known.ids.clear();
  known.ids.emplace(std::string(name), id);
  return id;
}

int32_t QNStringtable::FindKey(std::string_view name) const {
  std::lock_guard<std::mutex> guard(m_lock);
  return FindLocked(name);
}

void QNStringtable::GetKeys(const std::string_view* names, size_t count, int32_t* keys, bool intern) {
  std::lock_guard<std::mutex> guard(m_lock);
  for (size_t i = 0; i < count; ++i) keys[i] = intern ? InternLocked(names[i]) : FindLocked(names[i]);
}

const CLunexString& QNStringtable::GetName(int32_t key) {
  std::lock_guard<std::mutex> guard(m_lock);
  if (key < 0) {
    const auto found = m_KeyStringMap.find(key);
    return found != m_KeyStringMap.end() ? found->second : EmptyLunexString();
  }
  auto [entry, inserted] = m_indexTextCache.try_emplace(key);
  if (inserted) {
    char digits[16];
    const auto result = std::to_chars(digits, digits + sizeof digits, key);
    entry->second.assign(digits, result.ptr);
  }
  return entry->second;
}

size_t QNStringtable::GetNameCount() const {
  std::lock_guard<std::mutex> guard(m_lock);
  return m_KeyStringMap.size();
}

size_t QNStringtable::ParsedPathPair(std::string_view path, bool rootBeforeIndex) {
  static_assert(kMaxParsedStorePaths >= 2 && (kMaxParsedStorePaths & (kMaxParsedStorePaths - 1)) == 0,
                "the slots of parsed paths form pairs picked by a mask");
  const size_t hash = std::hash<std::string_view>()(path) ^ (rootBeforeIndex ? 0x9E3779B97F4A7C15u : 0u);
  return (hash & (kMaxParsedStorePaths / 2 - 1)) * 2;
}

int QNStringtable::FindParsedPath(std::string_view path, bool rootBeforeIndex, int32_t* keys,
                                  bool& valid) const {
  std::lock_guard<std::mutex> guard(m_lock);
  if (m_parsedPaths == nullptr) return -1;
  CParsedPathSlots& slots = *m_parsedPaths;
  const size_t pair = ParsedPathPair(path, rootBeforeIndex);
  for (size_t way = 0; way < 2; ++way) {
    if (!slots.used[pair + way]) continue;
    const CParsedPath& slot = slots.slots[pair + way];
    if (slot.rootBeforeIndex != rootBeforeIndex || slot.path != path) continue;
    slots.recent.set(pair + way);
    slots.recent.reset(pair + 1 - way);
    std::copy_n(slot.keys, slot.count, keys);
    valid = slot.valid;
    return slot.count;
  }
  return -1;
}

void QNStringtable::KeepParsedPath(std::string_view path, bool rootBeforeIndex, const int32_t* keys,
                                   size_t count, bool valid) {
  if (count > kParsedPathKeys || path.size() > kMaxParsedStorePathLength) return;
  std::lock_guard<std::mutex> guard(m_lock);
  if (m_parsedPaths == nullptr) m_parsedPaths = std::make_unique<CParsedPathSlots>();
  CParsedPathSlots& slots = *m_parsedPaths;
  const size_t pair = ParsedPathPair(path, rootBeforeIndex);
  size_t way = 0;
  for (; way < 2; ++way) {
    if (!slots.used[pair + way]) continue;
    const CParsedPath& slot = slots.slots[pair + way];
    if (slot.rootBeforeIndex == rootBeforeIndex && slot.path == path) break;
  }
  if (way == 2) {
    // An empty slot first, else the one not found or filled last.
    way = !slots.used[pair] ? 0 : !slots.used[pair + 1] ? 1 : slots.recent[pair] ? 1 : 0;
  }
  CParsedPath& kept = slots.Take(pair + way);
  kept.path.assign(path);
  std::copy_n(keys, count, kept.keys);
  kept.count = static_cast<uint8_t>(count);
  kept.valid = valid;
  kept.rootBeforeIndex = rootBeforeIndex;
  slots.recent.set(pair + way);
  slots.recent.reset(pair + 1 - way);
}

int32_t QNStringtable::FindLocked(std::string_view name) const {
  const int32_t id = KeyTableHashName(name);
  const auto found = m_KeyStringMap.find(id);
  if (found != m_KeyStringMap.end() && found->second == name) return id;
  if (!m_movedNames.empty()) {
    const auto moved = m_movedNames.find(name);
    if (moved != m_movedNames.end()) return moved->second;
  }
  return id;
}

int32_t QNStringtable::InternLocked(std::string_view name) {
  const int32_t id = KeyTableHashName(name);
  if (id == kStarKey && name == "*") return id;
  // The name that holds the hash id when it is another text; the id of "*" counts as held by "*".
  const CLunexString* holder = nullptr;
  if (id != kStarKey) {
    const auto [entry, entered] = m_KeyStringMap.try_emplace(id, name.data(), name.size());
    if (entered || entry->second == name) return id;
    holder = &entry->second;
  }

  // The hash id belongs to another text: this name lives under an id of its own.
  if (!m_movedNames.empty()) {
    const auto moved = m_movedNames.find(name);
    if (moved != m_movedNames.end()) return moved->second;
  }
  const int32_t freeId = FreeIdBelowLocked(id);
  m_KeyStringMap.emplace(freeId, CLunexString(name.data(), name.size()));
  m_movedNames.emplace(std::string(name), freeId);
  const CLunexString holderName = holder != nullptr ? *holder : CLunexString("*");
  QNLogTrace::GetInstance().Printf(
      "[QNStringtable: the names \"%s\" and \"%.*s\" have the same id %d; \"%.*s\" gets the id %d]\n",
      holderName.c_str(), static_cast<int>(name.size()), name.data(), static_cast<int>(id),
      static_cast<int>(name.size()), name.data(), static_cast<int>(freeId));
  return freeId;
}

int32_t QNStringtable::FreeIdBelowLocked(int32_t id) const {
  // Steps down through the negative ids, wrapping from the lowest to -2 (-1 is the empty name).
  // The table can never hold all 2^31 names, so a free id is always found.
  int32_t candidate = id;
  for (;;) {
    candidate = candidate == INT32_MIN ? -2 : candidate - 1;
    if (candidate != kStarKey && m_KeyStringMap.find(candidate) == m_KeyStringMap.end()) return candidate;
  }
}
