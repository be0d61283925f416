// Symt.cpp - members, special slots, lookup chains, array operations and the table registry.
//
// Lookups follow three chains (prototype and _parent inside FindOwn, the outer object inside
// Lookup). Scripts can link tables into cycles, so every walk along a chain is bounded: a
// lookup that goes deeper than kMaxLookupChainDepth tables, or visits more than
// kMaxLookupChainVisits tables in all (ScriptLimits.h), ends as not found instead of exhausting
// the stack.
#include "script/engine/symbols/Symt.h"

#include <algorithm>
#include <atomic>
#include <cstdint>
#include <limits>
#include <mutex>
#include <utility>
#include <vector>

#include "platform/text/AsciiText.h"
#include "script/ScriptLimits.h"
#include "script/engine/symbols/BlockPool.h"
#include "script/engine/values/IFunction.h"
#include "script/engine/values/OBVal.h"
#include "script/engine/values/OBValText.h"

using QNB::OBVal;

namespace {

// The source of change stamps. Tables may be touched on any thread, so stamps must be unique
// process-wide; a table takes a stamp at every insert and erase, so a shared counter would cost
// an atomic step each time. Each thread therefore reserves a block of kSymtStampBlock stamps
// from the shared counter and hands them out from its own. 2^20 stamps per block keep the
// reservations rare, and 64 bits never run out.
constexpr uint64_t kSymtStampBlock = uint64_t{1} << 20;
std::atomic<uint64_t> gSymtNextStampBlock{1};
thread_local uint64_t gSymtThreadStamp = 0;
thread_local uint64_t gSymtThreadStampEnd = 0;

uint64_t SymtNewStamp() {
  if (gSymtThreadStamp == gSymtThreadStampEnd) [[unlikely]] {
    gSymtThreadStamp = gSymtNextStampBlock.fetch_add(kSymtStampBlock, std::memory_order_relaxed);
    gSymtThreadStampEnd = gSymtThreadStamp + kSymtStampBlock;
  }
  return gSymtThreadStamp++;
}

thread_local int gSymtChainDepth = 0;
thread_local int gSymtChainVisits = 0;

// One step along a chain; allowed() is false once the walk is too deep or too long.
class CSymtChainStep {
public:
  CSymtChainStep() {
    if (gSymtChainDepth == 0) gSymtChainVisits = 0;
    ++gSymtChainDepth;
    ++gSymtChainVisits;
  }
  ~CSymtChainStep() { --gSymtChainDepth; }
  CSymtChainStep(const CSymtChainStep&) = delete;
  CSymtChainStep& operator=(const CSymtChainStep&) = delete;
  bool allowed() const {
    return gSymtChainDepth <= QNB::kMaxLookupChainDepth && gSymtChainVisits <= QNB::kMaxLookupChainVisits;
  }
};

// The special-slot test runs on every lookup, so it is one table read: slotOfLowBits maps the
// low bits of a key (under lowBitsMask, the narrowest mask that keeps the seven keys apart) to
// the only slot whose key can have them, and one comparison with that key decides.
constexpr int kSymtSlotIndexBits = 12;

struct SSymtKeys {
  int32_t special[Symt::kSpecialSlotCount];
  int32_t callee;
  int32_t object;
  int32_t array;
  int32_t undefined;
  int32_t staticObject;
  uint32_t lowBitsMask;
  int8_t slotOfLowBits[1 << kSymtSlotIndexBits];
};

// Fills the low-bits index; false when the seven keys share low bits under every mask.
bool SymtIndexSpecialKeys(SSymtKeys& k) {
  for (int bits = 3; bits <= kSymtSlotIndexBits; ++bits) {
    const uint32_t mask = (1u << bits) - 1;
    std::fill(std::begin(k.slotOfLowBits), std::end(k.slotOfLowBits), static_cast<int8_t>(-1));
    bool apart = true;
    for (int i = 0; i < Symt::kSpecialSlotCount && apart; ++i) {
      int8_t& entry = k.slotOfLowBits[static_cast<uint32_t>(k.special[i]) & mask];
      apart = entry < 0;
      entry = static_cast<int8_t>(i);
    }
    if (apart) {
      k.lowBitsMask = mask;
      return true;
    }
  }
  return false;
}

const SSymtKeys& SymtKeys() {
  static const SSymtKeys* const keys = [] {
    auto* k = new SSymtKeys{};
    const char* const names[Symt::kSpecialSlotCount] = {"arguments", "constructor", "meta get", "meta set",
                                                        "_parent",   "prototype",   "this"};
    for (int i = 0; i < Symt::kSpecialSlotCount; ++i) k->special[i] = QNB::InternKey(names[i]);
    k->callee = QNB::InternKey("callee");
    k->object = QNB::InternKey("Object");
    k->array = QNB::InternKey("Array");
    k->undefined = QNB::InternKey("undefined");
    k->staticObject = QNB::InternKey("static_object");
    if (!SymtIndexSpecialKeys(*k)) k->lowBitsMask = 0;  // the scan below stands in
    return k;
  }();
  return *keys;
}

// Symt::SpecialSlotOfKey, inline for this file: it runs at every step of every lookup walk.
inline __attribute__((always_inline)) int SymtSlotOfKey(int32_t key) {
  if (key >= 0) return -1;
  const SSymtKeys& keys = SymtKeys();
  if (keys.lowBitsMask != 0) {
    const int slot = keys.slotOfLowBits[static_cast<uint32_t>(key) & keys.lowBitsMask];
    return slot >= 0 && keys.special[slot] == key ? slot : -1;
  }
  for (int i = 0; i < Symt::kSpecialSlotCount; ++i) {
    if (keys.special[i] == key) return i;
  }
  return -1;
}

// The registry of owned tables: a list linked through the tables themselves, so entering and
// leaving it allocates nothing. Ids are handed out in rising order; only after they wrapped
// around once can an id still be taken, and only then is the list searched for it. Created on
// first use and never destroyed, so that tables released during static destruction still find
// it.
struct SSymtRegistry {
  std::mutex lock;
  Symt* first = nullptr;
  size_t count = 0;
  int32_t nextId = 1;
  bool wrapped = false;
};

SSymtRegistry& SymtRegistry() {
  static SSymtRegistry* registry = new SSymtRegistry();
  return *registry;
}

SymtHooks& SymtHookTable() {
  static SymtHooks hooks;
  return hooks;
}

void SymtAppendSink(void* table, OBVal& value) {
  auto* target = static_cast<Symt*>(table);
  auto moved = std::make_unique<OBVal>();
  moved->Move(value);
  // Appending at the end of an array always succeeds.
  (void)target->Insert(target->Count(), moved.release(), Symt::kTakeOver);
}

// Deletes a value handed over with kTakeOver that the table does not keep.
void SymtDiscard(OBVal* value, int flags) {
  if ((flags & Symt::kTakeOver) != 0) delete value;
}

}  // namespace

// ---- Hooks ------------------------------------------------------------------------------------

void SetSymtHooks(const SymtHooks& hooks) { SymtHookTable() = hooks; }
const SymtHooks& GetSymtHooks() { return SymtHookTable(); }

// ---- Keys -------------------------------------------------------------------------------------

std::atomic<const Symt::CSpecialKeyIndex*> Symt::s_specialKeyIndex{nullptr};

int Symt::SpecialSlotOfKey(int32_t key) {
  // The first call publishes the index for IsOrdinaryKey; without a mask the index is never
  // published, and IsOrdinaryKey keeps calling here.
  if (s_specialKeyIndex.load(std::memory_order_relaxed) == nullptr) {
    const SSymtKeys& keys = SymtKeys();
    if (keys.lowBitsMask != 0) {
      static const CSpecialKeyIndex index{keys.special, keys.slotOfLowBits, keys.lowBitsMask};
      s_specialKeyIndex.store(&index, std::memory_order_release);
    }
  }
  return SymtSlotOfKey(key);
}

int32_t Symt::KeyOfSpecialSlot(ESpecialSlot slot) { return SymtKeys().special[slot]; }

bool Symt::ToStoredKey(int32_t key, int32_t& stored) const {
  if (key < 0) {
    stored = key;
    return true;
  }
  // Indices stay below INT32_MAX so that Count (largest index + 1) fits as well.
  const int64_t shifted = static_cast<int64_t>(key) + m_base;
  if (shifted >= std::numeric_limits<int32_t>::max()) return false;
  stored = static_cast<int32_t>(shifted);
  return true;
}

// ---- Construction -----------------------------------------------------------------------------

Symt::Symt(bool owned, int32_t classKey) : m_classKey(classKey) {
  m_changeStamp = SymtNewStamp();
  if (!owned) return;
  SSymtRegistry& registry = SymtRegistry();
  std::lock_guard<std::mutex> hold(registry.lock);
  const auto advance = [&registry](int32_t id) {
    if (id != std::numeric_limits<int32_t>::max()) return id + 1;
    registry.wrapped = true;
    return 1;
  };
  int32_t id = registry.nextId;
  while (registry.wrapped && TableOfIdLocked(registry.first, id) != nullptr) id = advance(id);
  registry.nextId = advance(id);
  m_objectId = id;
  m_registryNext = registry.first;
  if (registry.first != nullptr) registry.first->m_registryPrevious = this;
  registry.first = this;
  ++registry.count;
}

Symt::~Symt() {
  if ((m_flags & kFlagPendingNames) != 0) ForgetPending();
  // A table let go by its last reference was cleared just before: nothing is left to free.
  if (!m_members.empty() || HoldsSpecialValue()) Symt::Clear();
  if ((m_flags & kFlagBound) != 0 && SymtHookTable().destroyBinding != nullptr) {
    SymtHookTable().destroyBinding(*this);
  }
  if (m_objectId != 0) {
    SSymtRegistry& registry = SymtRegistry();
    std::lock_guard<std::mutex> hold(registry.lock);
    if (m_registryPrevious != nullptr) {
      m_registryPrevious->m_registryNext = m_registryNext;
    } else {
      registry.first = m_registryNext;
    }
    if (m_registryNext != nullptr) m_registryNext->m_registryPrevious = m_registryPrevious;
    --registry.count;
  }
}

Symt* Symt::TableOfIdLocked(Symt* first, int32_t objectId) {
  for (Symt* table = first; table != nullptr; table = table->m_registryNext) {
    if (table->m_objectId == objectId) return table;
  }
  return nullptr;
}

void* Symt::CSpecialSlots::operator new(size_t size) {
  return QNB::CBlockPool<sizeof(CSpecialSlots)>::Take(size);
}

void Symt::CSpecialSlots::operator delete(void* block, size_t size) noexcept {
  QNB::CBlockPool<sizeof(CSpecialSlots)>::Release(block, size);
}

bool Symt::HoldsSpecialValue() const {
  if (m_special == nullptr) return false;
  for (const std::unique_ptr<OBVal>& slot : m_special->slot) {
    if (slot != nullptr) return true;
  }
  return false;
}

std::unique_ptr<OBVal>& Symt::SpecialHolder(int slot) {
  if (m_special == nullptr) m_special = std::make_unique<CSpecialSlots>();
  return m_special->slot[slot];
}

void Symt::Touch() { m_changeStamp = SymtNewStamp(); }

void Symt::LeftPending() noexcept { Touch(); }

void Symt::PublishPendingName(int32_t key) const {
  const auto publish = SymtHookTable().publishPending;
  if (publish != nullptr) publish(const_cast<Symt&>(*this), key, false, false);
}

void Symt::PublishAllPending() const {
  const auto publish = SymtHookTable().publishPending;
  if (publish != nullptr) publish(const_cast<Symt&>(*this), 0, true, false);
}

void Symt::ForgetPending() {
  const auto publish = SymtHookTable().publishPending;
  if (publish != nullptr) publish(*this, 0, true, true);
  m_flags &= ~kFlagPendingNames;
}

// The three setters take a new stamp only when the state changes: a kept answer found under
// the same flags and outer object is still the answer (a recycled activation sets them on
// every call).
void Symt::SetFlags(uint32_t flags) {
  if ((m_flags | flags) == m_flags) return;
  m_flags |= flags;
  Touch();
}

void Symt::ClearFlags(uint32_t flags) {
  if ((m_flags & flags) == 0) return;
  m_flags &= ~flags;
  Touch();
}

void Symt::SetOuter(OBVal* outer) {
  const bool chainChanges = (outer == nullptr) != (m_outer == nullptr);
  m_outer = outer;
  if (chainChanges) Touch();
}

// ---- Counting and clearing ------------------------------------------------------------------

int Symt::Count() const {
  if ((m_flags & kFlagPendingNames) != 0) PublishAllPending();
  if (!IsPureArray()) return static_cast<int>(m_members.size());
  return static_cast<int>(static_cast<int64_t>(m_members.Last()->first) - m_base + 1);
}

int Symt::IndexCount() const {
  const CMemberNode* last = m_members.Last();
  if (last == nullptr || last->first < 0) return 0;
  return static_cast<int>(static_cast<int64_t>(last->first) - m_base + 1);
}

void Symt::Clear() {
  if ((m_flags & kFlagPendingNames) != 0) ForgetPending();
  // Invariant 4: the values are freed after the table is already empty, the special slots
  // (last to first) before the members.
  CMemberNode* members = m_members.TakeAll();
  std::unique_ptr<OBVal> special[kSpecialSlotCount];
  // Most tables (activations, plain objects) hold no special slot.
  const bool holdsSpecial = m_special != nullptr;
  if (holdsSpecial) {
    for (int i = 0; i < kSpecialSlotCount; ++i) special[i] = std::move(m_special->slot[i]);
  }
  m_base = kInitialBase;
  Touch();
  if (holdsSpecial) {
    for (int i = kSpecialSlotCount - 1; i >= 0; --i) special[i].reset();
  }
  CMemberMap::ReleaseChain(members);
}

// ---- Array operations -------------------------------------------------------------------------

bool Symt::Append(const OBVal& value) {
  if ((m_flags & kFlagPendingNames) != 0) PublishAllPending();
  if (!m_members.empty() && !IsPureArray()) return false;
  // Without kTakeOver Insert only reads the value.
  return Insert(Count(), const_cast<OBVal*>(&value), 0) != nullptr;
}

bool Symt::Pop(OBVal& out) {
  if (!IsPureArray()) return false;
  CMemberNode* node = m_members.Extract(m_members.Last()->first);
  Touch();
  out.Move(*node->second);
  CMemberMap::ReleaseNode(node);
  return true;
}

bool Symt::Unshift(const OBVal& value) {
  if ((m_flags & kFlagPendingNames) != 0) PublishAllPending();
  if (m_members.empty()) {
    m_base = kInitialBase;
  } else {
    if (!IsPureArray() || m_base == 0) return false;
    --m_base;
  }
  Touch();
  return Insert(0, const_cast<OBVal*>(&value), 0) != nullptr;
}

bool Symt::Shift(OBVal& out) {
  if (!IsPureArray()) return false;
  CMemberNode* node = m_members.Extract(m_base);
  if (m_members.empty()) {
    m_base = kInitialBase;
  } else {
    ++m_base;
  }
  // The table is consistent before out's old value is released, which may read it again.
  Touch();
  if (node == nullptr) {
    out.SetUndefined();
  } else {
    out.Move(*node->second);
    CMemberMap::ReleaseNode(node);
  }
  return true;
}

bool Symt::SwapValues(int32_t i, int32_t j) {
  int32_t storedI = 0;
  int32_t storedJ = 0;
  if (!ToStoredKey(i, storedI) || !ToStoredKey(j, storedJ)) return false;
  CMemberNode* a = m_members.Find(storedI);
  CMemberNode* b = m_members.Find(storedJ);
  if (a == nullptr || b == nullptr) return false;
  std::swap(a->second, b->second);
  return true;
}

bool Symt::Reverse() {
  if (!IsPureArray()) return false;
  const int64_t last = m_members.Last()->first;
  // The nodes move with their values, so every slot stays where it is.
  CMemberNode* node = m_members.TakeAll();
  std::vector<CMemberNode*> nodes;
  for (; node != nullptr; node = node->next) nodes.push_back(node);
  for (auto it = nodes.rbegin(); it != nodes.rend(); ++it) {
    // Index k goes to index (n - 1 - k); in stored keys base + last - stored.
    (*it)->first = static_cast<int32_t>(m_base + last - (*it)->first);
    (*it)->next = nullptr;
    m_members.InsertNode(*it);
  }
  Touch();
  return true;
}

void Symt::Compact() {
  if (!IsPureArray()) return;
  CMemberNode* node = m_members.TakeAll();
  Touch();
  int32_t next = m_base;
  CMemberNode* dropped = nullptr;
  while (node != nullptr) {
    CMemberNode* following = node->next;
    node->next = nullptr;
    if ((node->second->GetTypeWord() & OBVal::kKindUndefined) != 0) {
      node->next = dropped;
      dropped = node;
    } else {
      node->first = next++;
      m_members.InsertNode(node);
    }
    node = following;
  }
  // The dropped values go after the table is consistent again.
  CMemberMap::ReleaseChain(dropped);
}

bool Symt::HasSpecialSlotBesides(int leftOut) const {
  if (m_special == nullptr) return false;
  for (int i = 0; i < kSpecialSlotCount; ++i) {
    if (i != leftOut && m_special->slot[i] != nullptr) return true;
  }
  return false;
}

bool Symt::ReleaseMemberValues() {
  if (GetKind() != kKindPlain || m_base != kInitialBase ||
      m_members.size() > static_cast<size_t>(QNB::kMaxKeptActivationMembers)) {
    return false;
  }
  if (!m_members.empty() && m_members.Last()->first >= 0) return false;
  // A method call's "this" is part of the shape: the next method call writes its this into
  // the same slot.
  if (HasSpecialSlotBesides(kSlotThis)) return false;
  // Invariant 4: each value leaves its slot before it is freed. A release that reaches back
  // into the table and changes it leaves a table that is no longer the bound shape, so it is
  // refused and cleared like any other.
  const uint64_t stamp = m_changeStamp;
  if (OBVal* thisValue = SpecialValue(kSlotThis)) {
    OBVal released;
    released.SwapWith(*thisValue);
  }
  // The next node is taken before each release, and the walk stops at the first release that
  // changed the table: that release may have taken out and freed the nodes still to come.
  for (auto it = m_members.begin(); it != m_members.end();) {
    auto& [stored, member] = *it++;
    OBVal released;
    released.SwapWith(*member);
    if (stamp != m_changeStamp) return false;
  }
  return stamp == m_changeStamp;
}

bool Symt::HoldsExactly(const int32_t* keys, int count, bool withThis, OBVal** slots,
                        OBVal** thisSlot) const {
  if (count < 0 || m_base != kInitialBase || m_members.size() != static_cast<size_t>(count)) return false;
  if (HasSpecialSlotBesides(kSlotThis)) return false;
  OBVal* thisValue = SpecialValue(kSlotThis);
  if ((thisValue != nullptr) != withThis) return false;
  // With as many members as keys, every key found (names are stored as they are) and no key
  // twice, the members are exactly the keys.
  for (int i = 0; i < count; ++i) {
    const CMemberNode* found = keys[i] < 0 ? m_members.Find(keys[i]) : nullptr;
    if (found == nullptr) return false;
    for (int j = 0; j < i; ++j) {
      if (keys[j] == keys[i]) return false;
    }
    slots[i] = found->second.get();
  }
  *thisSlot = thisValue;
  return true;
}

bool Symt::EnterGuard() {
  if ((m_flags & kGuardCounterMask) != 0) return false;
  m_flags |= 1;
  return true;
}

// ---- Lookup ----------------------------------------------------------------------------------

OBVal* Symt::FindMember(int32_t key) const {
  const int slot = SymtSlotOfKey(key);
  if (slot >= 0) return SpecialValue(slot);
  return FindOrdinaryMember(key);
}

OBVal* Symt::FindOrdinaryMember(int32_t key) const {
  int32_t stored = 0;
  if (!ToStoredKey(key, stored)) return nullptr;
  const CMemberNode* found = m_members.Find(stored);
  if (found != nullptr) return found->second.get();
  // A pending name is never a member yet: a miss is where it is made.
  if ((m_flags & kFlagPendingNames) != 0) [[unlikely]]
    return FindPendingMember(key, stored);
  return nullptr;
}

OBVal* Symt::FindPendingMember(int32_t key, int32_t stored) const {
  PublishPendingName(key);
  const CMemberNode* found = m_members.Find(stored);
  return found != nullptr ? found->second.get() : nullptr;
}

OBVal* Symt::FindOwn(int32_t key, int flags) { return FindOwnBase(key, flags); }

OBVal* Symt::FindOwnMemberFirst(int32_t key) const {
  // FindOwnBase's first step, FindOwnSlot, gives an ordinary key's own member.
  if (SymtSlotOfKey(key) >= 0 || !HasBaseFindOwn()) return nullptr;
  return FindOrdinaryMember(key);
}

OBVal* Symt::FindOwnSlot(int32_t key, int flags) {
  const int slot = SymtSlotOfKey(key);
  if (slot < 0) return FindOrdinaryMember(key);
  OBVal* value = SpecialValue(slot);
  if (value == nullptr && slot == kSlotThis && (m_flags & kFlagThisOnDemand) != 0 &&
      (flags & kNoThisCreation) == 0) {
    SpecialHolder(slot) = std::make_unique<OBVal>(SymtKeys().object, true);
    Touch();
    value = SpecialValue(slot);
  }
  return value;
}

OBVal* Symt::FindOwnBase(int32_t key, int flags) {
  if (OBVal* own = FindOwnSlot(key, flags)) return own;
  if ((flags & kOwnOnly) != 0) return nullptr;
  CSymtChainStep step;
  if (!step.allowed()) return nullptr;
  for (const int chain : {kSlotPrototype, kSlotParent}) {
    const OBVal* link = SpecialValue(chain);
    Symt* next = link != nullptr ? link->GetObject() : nullptr;
    if (next == nullptr || next == this) continue;
    if (OBVal* found = next->FindOwn(key, flags)) return found;
  }
  return nullptr;
}

OBVal* Symt::Lookup(int32_t key, int flags, QNBExecContext* context) {
  Symt* owner = nullptr;
  return LookupOwner(key, flags, context, owner);
}

OBVal* Symt::LookupOwner(int32_t key, int flags, QNBExecContext* context, Symt*& owner) {
  if (OBVal* found = FindOwn(key, flags)) {
    owner = this;
    return found;
  }
  CSymtChainStep step;
  if (!step.allowed()) return nullptr;
  if ((flags & kNoOuter) == 0 && m_outer != nullptr) {
    Symt* outer = m_outer->GetObject();
    if (outer != nullptr && outer != this) {
      if (OBVal* found = outer->LookupOwner(key, flags, context, owner)) return found;
    }
  }
  if ((flags & kNoGlobal) != 0 || context == nullptr) return nullptr;
  const auto globalTable = SymtHookTable().globalTable;
  Symt* global = globalTable != nullptr ? globalTable(*context) : nullptr;
  if (global == nullptr || global == this) return nullptr;
  return global->LookupOwner(key, flags, nullptr, owner);
}

bool Symt::HasBaseFindOwn() const {
  // The kinds that override FindOwn run code of their own there.
  const int kind = GetKind();
  return kind == kKindPlain || kind == kKindStatic;
}

bool Symt::IsCacheable() const { return (m_flags & kFlagMeta) == 0 && HasBaseFindOwn(); }

bool Symt::HasNoChain() const {
  return m_outer == nullptr && SpecialValue(kSlotPrototype) == nullptr &&
         SpecialValue(kSlotParent) == nullptr;
}

inline __attribute__((always_inline)) OBVal* Symt::LookupCachedOwner(int32_t key, int flags,
                                                                     QNBExecContext* context,
                                                                     CLookupCache& cache, Symt*& owner) {
  // Each step below reads only this table and the global table, both live; CLookupCache says
  // what keeps a kept answer current. Every answer is the one Lookup gives: FindOwn of a
  // cacheable table is FindOwnBase, whose own slot comes first, and a table without chains
  // sends a lookup that misses it on to the global table alone. A kept answer serves a lookup
  // with or without kOwnOnly alike (CLookupCache), so that the reads and the writes of one
  // name share it.
  const bool kept = cache.owner != nullptr && cache.key == key && ((cache.flags ^ flags) & ~kOwnOnly) == 0;
  // Only a cacheable table is kept, and it stays one while its stamp is unchanged (a flag
  // change takes a new stamp, the kind never changes).
  if (kept && cache.owner == this && cache.ownerStamp == m_changeStamp) {
    owner = this;
    return cache.slot;
  }
  if (!IsCacheable()) return LookupOwner(key, flags, context, owner);
  if (OBVal* own = FindOwnSlot(key, flags)) {
    cache = CLookupCache{this, m_changeStamp, own, key, flags};
    owner = this;
    return own;
  }
  if (!HasNoChain()) {
    cache.owner = nullptr;
    return LookupOwner(key, flags, context, owner);
  }
  const auto globalTable = SymtHookTable().globalTable;
  Symt* global = (flags & kNoGlobal) == 0 && context != nullptr && globalTable != nullptr
                     ? globalTable(*context)
                     : nullptr;
  if (global == this) {
    // The global table itself, without chains, lacks the key: nothing else is searched, so
    // the miss is its answer while its stamp holds (a missing "this" read from a call's frame
    // asks it at every call).
    cache = CLookupCache{this, m_changeStamp, nullptr, key, flags};
    return nullptr;
  }
  if (global == nullptr) return nullptr;
  if (kept && cache.owner == global && cache.ownerStamp == global->m_changeStamp) {
    owner = global;
    return cache.slot;
  }
  OBVal* found = global->LookupOwner(key, flags, nullptr, owner);
  cache.owner = nullptr;
  // The global table's own slot, or none found in it and its (absent) chains.
  const bool ownAnswer =
      found != nullptr && owner == global &&
      ((global->SpecialValue(kSlotPrototype) == nullptr && global->SpecialValue(kSlotParent) == nullptr) ||
       global->FindMember(key) == found);
  if (global->IsCacheable() && (found == nullptr ? global->HasNoChain() : ownAnswer)) {
    cache = CLookupCache{global, global->m_changeStamp, found, key, flags};
  }
  return found;
}

OBVal* Symt::LookupCachedRefill(int32_t key, int flags, QNBExecContext* context, CLookupCache& cache) {
  Symt* owner = nullptr;
  return LookupCachedOwner(key, flags, context, cache, owner);
}

OBVal* Symt::GetInto(int32_t key, OBVal& out, int flags) {
  OBVal* found = Lookup(key, flags, nullptr);
  if (found != nullptr) out.Assign(*found, true);
  return found;
}

OBVal* Symt::Get(int32_t key) {
  if (OBVal* found = Lookup(key, 0, nullptr)) return found;
  return Put(key, new OBVal(SymtKeys().undefined, false), kTakeOver, nullptr);
}

OBVal* Symt::Get(const char* name) { return Get(QNB::InternKey(name)); }

// ---- Storing ---------------------------------------------------------------------------------

int Symt::SpecialIndexOfSlot(const OBVal* slot) const {
  for (int i = 0; i < kSpecialSlotCount; ++i) {
    if (slot != nullptr && SpecialValue(i) == slot) return i;
  }
  return -1;
}

OBVal* Symt::StoreSpecial(int slot, OBVal* value, int flags) {
  std::unique_ptr<OBVal>& target = SpecialHolder(slot);
  if (value == nullptr) {
    std::unique_ptr<OBVal> old = std::move(target);
    Touch();
    return nullptr;
  }
  if (value == target.get()) return value;
  const bool takeOver = (flags & kTakeOver) != 0;
  if (slot == kSlotPrototype && value->GetSharedTable() == this) {
    // A table is never its own prototype.
    SymtDiscard(value, flags);
    return nullptr;
  }
  std::unique_ptr<OBVal> fresh;
  if (slot == kSlotConstructor && value->HasFunction()) {
    fresh = std::make_unique<OBVal>(static_cast<QNB::IFunction*>(nullptr));
    fresh->SetFunction(value->GetFunction(), true);
    SymtDiscard(value, flags);
  } else if (takeOver && (slot == kSlotArguments || slot == kSlotThis)) {
    fresh.reset(value);
  } else {
    fresh = std::make_unique<OBVal>(*value);
    SymtDiscard(value, flags);
  }
  std::unique_ptr<OBVal> old = std::move(target);
  target = std::move(fresh);
  Touch();
  return target.get();
}

OBVal* Symt::StoreInto(OBVal* slot, OBVal* value, int flags) {
  const int special = SpecialIndexOfSlot(slot);
  if (special >= 0) return StoreSpecial(special, value, flags);
  return StoreIntoMember(slot, value, flags);
}

OBVal* Symt::StoreIntoMember(OBVal* slot, OBVal* value, int flags) {
  if (value == slot) return slot;
  if ((flags & kTakeOver) != 0) {
    slot->Move(*value);
    delete value;
  } else {
    slot->Assign(*value, true);
  }
  return slot;
}

OBVal* Symt::InsertNew(OBVal* value, int32_t key, int flags) {
  const int slot = SymtSlotOfKey(key);
  if (slot >= 0) {
    if (OBVal* existing = SpecialValue(slot)) {
      SymtDiscard(value, flags);
      return existing;
    }
    if (value == nullptr) {
      SpecialHolder(slot) = std::make_unique<OBVal>(SymtKeys().undefined, false);
      Touch();
      return SpecialValue(slot);
    }
    return StoreSpecial(slot, value, flags);
  }
  return StoreOrdinary(key, value, flags, false);
}

OBVal* Symt::StoreOrdinary(int32_t key, OBVal* value, int flags, bool replaceExisting) {
  // A pending name is made before it is written, so the write finds it as it always would; an
  // index makes them all, so that no table with pending names reads as a pure array.
  if ((m_flags & kFlagPendingNames) != 0) [[unlikely]] {
    if (key >= 0) {
      PublishAllPending();
    } else {
      PublishPendingName(key);
    }
  }
  int32_t stored = 0;
  if (!ToStoredKey(key, stored)) {
    SymtDiscard(value, flags);
    return nullptr;
  }
  bool inserted = false;
  CMemberNode* node = m_members.Emplace(stored, inserted);
  OBVal* slot = node->second.get();
  if (inserted) {
    Touch();
    return FillNewMember(slot, value, flags);
  }
  if (!replaceExisting) {
    SymtDiscard(value, flags);
    return slot;
  }
  return value == nullptr ? slot : StoreIntoMember(slot, value, flags);
}

OBVal* Symt::FillNewMember(OBVal* fresh, OBVal* value, int flags) {
  if (value == nullptr) {
    OBVal undefinedValue(SymtKeys().undefined, false);
    fresh->SwapWith(undefinedValue);
  } else if ((flags & kTakeOver) != 0) {
    // The given value is kept whole, flag bits included, as if its allocation were kept.
    fresh->SwapWith(*value);
    delete value;
  } else {
    fresh->Assign(*value, false);
  }
  return fresh;
}

OBVal* Symt::Set(int32_t key, OBVal* value, int flags) { return Put(key, value, flags, nullptr); }

OBVal* Symt::Put(int32_t key, OBVal* value, int flags, QNBExecContext* context) {
  return PutBase(key, value, flags, context);
}

OBVal* Symt::PutBase(int32_t key, OBVal* value, int flags, QNBExecContext* context) {
  if (value == nullptr) return nullptr;
  Symt* owner = nullptr;
  if (OBVal* slot = LookupOwner(key, flags | kOwnOnly, context, owner)) {
    return owner->StoreInto(slot, value, flags);
  }
  return PutMissing(key, value, flags, context);
}

OBVal* Symt::PutCached(int32_t key, OBVal* value, int flags, QNBExecContext* context, CLookupCache& cache) {
  if (value == nullptr) return nullptr;
  // A cacheable table's Put is PutBase. Its lookup reads no kTakeOver, so leaving it out lets
  // the answer kept for the reads of the name serve.
  if (!IsCacheable()) return Put(key, value, flags, context);
  Symt* owner = nullptr;
  if (OBVal* slot = LookupCachedOwner(key, (flags & ~kTakeOver) | kOwnOnly, context, cache, owner)) {
    return owner->StoreInto(slot, value, flags);
  }
  return PutMissing(key, value, flags, context);
}

OBVal* Symt::PutMissing(int32_t key, OBVal* value, int flags, QNBExecContext* context) {
  if ((flags & kNoGlobal) == 0 && (QNB::GetLanguageMode() & QNB::kModeFull) != 0 && context != nullptr) {
    const auto globalTable = SymtHookTable().globalTable;
    Symt* global = globalTable != nullptr ? globalTable(*context) : nullptr;
    if (global != nullptr && global != this) return global->Insert(key, value, flags);
  }
  const int slot = SymtSlotOfKey(key);
  if (slot >= 0) return StoreSpecial(slot, value, flags);
  return InsertNew(value, key, flags);
}

OBVal* Symt::Insert(int32_t key, OBVal* value, int flags) { return InsertBase(key, value, flags); }

OBVal* Symt::InsertBase(int32_t key, OBVal* value, int flags) {
  // Fast path: with the base FindOwn an ordinary key's own slot is its map entry alone, so one
  // search of the map both finds an existing slot and places a new one. It assumes nothing
  // that can change: the kind is fixed and FindOwnBase with kOwnOnly reads no flags.
  if (HasBaseFindOwn() && SymtSlotOfKey(key) < 0) return StoreOrdinary(key, value, flags, true);
  // The slot is about to be written, so an on-demand "this" is not made first.
  if (OBVal* slot = FindOwn(key, flags | kOwnOnly | kNoThisCreation)) {
    if (value == nullptr) return slot;
    return StoreInto(slot, value, flags);
  }
  const int slot = SymtSlotOfKey(key);
  if (slot >= 0) return StoreSpecial(slot, value, flags);
  return InsertNew(value, key, flags);
}

OBVal* Symt::InsertMoved(int32_t key, OBVal& value) {
  if (value.IsNumber()) return Insert(key, &value, 0);
  // Fast path for binding arguments, declarations and literal members: in a plain table (and
  // at an index of an arguments table) an ordinary key's slot is made or found by Insert
  // without a value and runs no code, so the value moves straight into it instead of through a
  // heap copy. The slot ends up as the general path leaves it: a fresh one holds exactly the
  // moved value, an existing one is moved into (write protection refusing as there).
  const int kind = GetKind();
  if ((kind == kKindPlain || (kind == kKindArguments && key >= 0)) && SymtSlotOfKey(key) < 0) {
    OBVal* slot = Insert(key, nullptr, 0);
    if (slot != nullptr) slot->Move(value);
    return slot;
  }
  auto* moved = new OBVal();
  moved->Move(value);
  return Insert(key, moved, kTakeOver);
}

void Symt::Erase(int32_t key) {
  const int slot = SymtSlotOfKey(key);
  if (slot >= 0) {
    std::unique_ptr<OBVal> old = m_special != nullptr ? std::move(m_special->slot[slot]) : nullptr;
    Touch();
    return;
  }
  if ((m_flags & kFlagPendingNames) != 0) PublishPendingName(key);
  int32_t stored = 0;
  if (!ToStoredKey(key, stored)) return;
  CMemberNode* node = m_members.Extract(stored);
  if (node == nullptr) return;
  Touch();
  // The last member gone: the pending names are all that is left, and made, so that the table
  // does not read as empty.
  if (m_members.empty() && (m_flags & kFlagPendingNames) != 0) PublishAllPending();
  CMemberMap::ReleaseNode(node);  // the map is already consistent
}

void Symt::EraseNames(const int32_t* keys, int count) {
  if ((m_flags & kFlagPendingNames) != 0) {
    for (int i = 0; i < count; ++i) PublishPendingName(keys[i]);
  }
  CMemberNode* taken = m_members.ExtractKeys(keys, count);
  if (taken == nullptr) return;
  Touch();
  if (m_members.empty() && (m_flags & kFlagPendingNames) != 0) PublishAllPending();
  CMemberMap::ReleaseChain(taken);  // the map is already consistent
}

OBVal* Symt::InsertMissingMoved(int32_t key, OBVal& value) {
  // A pending name would be a member already: the general path finds it once made.
  if ((m_flags & kFlagPendingNames) != 0) {
    if (key >= 0) {
      PublishAllPending();
    } else {
      PublishPendingName(key);
    }
    if (FindOrdinaryMember(key) != nullptr) return InsertMoved(key, value);
  }
  CMemberNode* node = CMemberMap::NewNode(key);
  m_members.InsertNode(node);
  Touch();
  OBVal* slot = node->second.get();
  if (value.IsNumber()) {
    slot->Assign(value, false);
  } else {
    slot->Move(value);
  }
  return slot;
}

// ---- Copying and enumerating ------------------------------------------------------------------

void Symt::CopyFrom(const Symt& source, bool membersOnly, bool includeObjects) {
  if (&source == this) return;
  // Every pending name would be an object member: a copy that leaves objects out and takes
  // the members only does without them.
  if ((source.m_flags & kFlagPendingNames) != 0 && (includeObjects || !membersOnly))
    source.PublishAllPending();
  // Rebasing a table that holds indices would renumber them, so only an empty one is rebased.
  const bool wasEmpty = m_members.empty();
  if (wasEmpty) m_base = kInitialBase;
  Touch();
  if (!membersOnly) {
    m_classKey = source.m_classKey;
    // The pending names stay this table's own.
    m_flags = (source.m_flags & ~kFlagPendingNames) | (m_flags & kFlagPendingNames);
    for (const int slot : {kSlotMetaGet, kSlotMetaSet, kSlotParent, kSlotPrototype, kSlotThis}) {
      // The special slots take any value.
      (void)StoreSpecial(slot, source.SpecialValue(slot), 0);
    }
  }
  for (const auto& [stored, value] : source.m_members) {
    if (membersOnly && value->HasFunction()) continue;
    if (!includeObjects && value->IsObject()) continue;
    const int32_t key = source.KeyOfStored(stored);
    if (wasEmpty) {
      int32_t target = 0;
      if (!ToStoredKey(key, target)) continue;
      // A clone: the copy with the declaration flags kept.
      bool inserted = false;
      CMemberNode* slot = m_members.Emplace(target, inserted);
      if (inserted) {
        slot->second->Assign(*value, false);
        slot->second->AddTypeFlags(value->GetTypeWord());
      }
    } else {
      // A fresh copy takes every member.
      (void)Insert(key, value.get(), 0);
    }
  }
}

void Symt::InsertClonesOf(const Symt& source) {
  if (&source == this) return;
  const bool direct = m_members.empty() && GetKind() == kKindPlain && (m_flags & kFlagPendingNames) == 0;
  bool placed = false;
  for (const auto& [stored, value] : source.GetMembers()) {
    const int32_t key = source.KeyOfStored(stored);
    int32_t target = 0;
    if (direct && SymtSlotOfKey(key) < 0 && ToStoredKey(key, target)) {
      bool inserted = false;
      CMemberNode* slot = m_members.Emplace(target, inserted);
      if (inserted) {
        placed = true;
        slot->second->Assign(*value, false);
        slot->second->AddTypeFlags(value->GetTypeWord());
        continue;
      }
    }
    if (OBVal* copied = Insert(key, value.get(), 0)) copied->AddTypeFlags(value->GetTypeWord());
  }
  // One new stamp for the members placed directly: no answer was kept in between.
  if (placed) Touch();
}

void Symt::CopyMasked(const Symt& source, uint32_t mask) {
  if (&source == this) return;
  if ((source.m_flags & kFlagPendingNames) != 0) source.PublishAllPending();
  for (const auto& [stored, value] : source.m_members) {
    if ((value->GetTypeWord() & mask) != mask) continue;
    const int32_t key = source.KeyOfStored(stored);
    if (FindMember(key) != nullptr) {
      // A fresh copy takes every member.
      (void)Insert(key, value.get(), 0);
    } else {
      (void)InsertNew(value->Clone(), key, kTakeOver);
    }
  }
}

void Symt::RemoveMarked() {
  if ((m_flags & kFlagPendingNames) != 0) PublishAllPending();
  std::vector<int32_t> marked;
  for (const auto& [stored, value] : m_members) {
    if ((value->GetTypeWord() & 0x200000u) != 0) marked.push_back(stored);
  }
  if (marked.empty()) return;
  CMemberNode* removed = nullptr;
  for (const int32_t stored : marked) {
    CMemberNode* node = m_members.Extract(stored);
    node->next = removed;
    removed = node;
  }
  Touch();
  CMemberMap::ReleaseChain(removed);
}

Symt* Symt::Enumerate(EnumerationMap& into, bool skipFunctions, bool intoMarkedPrototypes) {
  const int32_t thisKey = SymtKeys().special[kSlotThis];
  Symt* table = this;
  Symt* last = this;
  for (int visited = 0; table != nullptr && visited < QNB::kMaxLookupChainDepth; ++visited) {
    last = table;
    if ((table->m_flags & kFlagPendingNames) != 0) table->PublishAllPending();
    for (const auto& [stored, value] : table->m_members) {
      if (stored == thisKey) continue;
      if (skipFunctions && value->HasFunction()) continue;
      into.emplace(table->KeyOfStored(stored), value.get());
    }
    const OBVal* prototype = table->SpecialValue(kSlotPrototype);
    Symt* next = prototype != nullptr ? prototype->GetObject() : nullptr;
    if (next == nullptr || next == table) break;
    if ((next->m_flags & kFlagStopEnumeration) != 0 && !intoMarkedPrototypes) break;
    table = next;
  }
  return last;
}

void Symt::AppendNodeValues(TreeNode& listNode) {
  const auto nodeValues = SymtHookTable().nodeValues;
  if (nodeValues != nullptr) nodeValues(listNode, nullptr, this, SymtAppendSink);
}

// ---- Sorting ---------------------------------------------------------------------------------

// The elements of a pure array by index (null for a hole), read from the map once and read
// again only when the map's shape changed: a comparison that is a script may insert or erase
// elements, while swapping and assigning elements keep every map node at its index.
struct Symt::CSortView {
  std::vector<OBVal*> elements;
  uint64_t shapeStamp = 0;
  bool filled = false;
};

// Inline at each use: a sort reads two elements for every comparison.
inline __attribute__((always_inline)) OBVal* Symt::SortElement(CSortView& view, int32_t index) const {
  if (!view.filled || view.shapeStamp != m_changeStamp) [[unlikely]] {
    view.elements.assign(static_cast<size_t>(IndexCount()), nullptr);
    for (auto it = m_members.lower_bound(m_base); it != m_members.end(); ++it) {
      view.elements[static_cast<size_t>(it->first - m_base)] = it->second.get();
    }
    view.shapeStamp = m_changeStamp;
    view.filled = true;
  }
  return index >= 0 && static_cast<size_t>(index) < view.elements.size()
             ? view.elements[static_cast<size_t>(index)]
             : nullptr;
}

bool Symt::SortSwap(CSortView& view, int32_t i, int32_t j) {
  OBVal* a = SortElement(view, i);
  OBVal* b = SortElement(view, j);
  if (a == nullptr || b == nullptr) return false;
  a->SwapWith(*b);
  return true;
}

// Inline at each use as well: its own call would cost a sizeable part of what it does around
// the comparator's call.
inline __attribute__((always_inline)) int Symt::CompareElements(QNBExecContext* context,
                                                                TreeNode* compareNode, CSortView& view,
                                                                int32_t i, int32_t j) {
  const OBVal* a = SortElement(view, i);
  const OBVal* b = SortElement(view, j);
  if (a == nullptr || b == nullptr) return 0;
  const auto compareByNode = SymtHookTable().compareByNode;
  if (compareNode != nullptr && compareByNode != nullptr) {
    return compareByNode(context, *compareNode, *a, *b);
  }
  return CompareNoCaseAscii(a->GetString(context).c_str(), b->GetString(context).c_str());
}

void Symt::QuickSort(QNBExecContext* context, TreeNode* compareNode, CSortView& view, int32_t low,
                     int32_t high) {
  // The smaller part is sorted by recursion and the larger one by the loop, so the depth stays
  // logarithmic whatever the data or the script's comparison do.
  while (low < high) {
    int32_t i = low;
    int32_t j = high + 1;
    for (;;) {
      do {
        ++i;
      } while (i <= high && CompareElements(context, compareNode, view, i, low) < 0);
      do {
        --j;
      } while (j > low && CompareElements(context, compareNode, view, j, low) > 0);
      if (i >= j) break;
      // Both indices lie inside the array.
      (void)SortSwap(view, i, j);
    }
    (void)SortSwap(view, low, j);
    if (j - low < high - j) {
      QuickSort(context, compareNode, view, low, j - 1);
      low = j + 1;
    } else {
      QuickSort(context, compareNode, view, j + 1, high);
      high = j - 1;
    }
  }
}

int Symt::Sort(QNBExecContext* context, TreeNode* compareNode) {
  if (!IsPureArray()) return -2;
  const int32_t count = Count();
  if (count < 2) return -2;
  int remembered = 0;
  bool unordered = false;
  CSortView view;
  for (int32_t k = 0; k + 1 < count; ++k) {
    const int result = CompareElements(context, compareNode, view, k, k + 1);
    if (result == 0) continue;
    if (remembered == 0) {
      remembered = result;
    } else if (result != remembered) {
      unordered = true;
    }
  }
  if (unordered) {
    // The comparison may be a script that changed the array meanwhile.
    if (IsPureArray()) QuickSort(context, compareNode, view, 0, Count() - 1);
    return 0;
  }
  if (remembered == 0) return -2;
  // An array reverses in place.
  if (remembered > 0) (void)Reverse();
  return remembered;
}

// ---- Registry --------------------------------------------------------------------------------

Symt* Symt::TableOfId(int32_t objectId) {
  if (objectId == 0) return nullptr;
  SSymtRegistry& registry = SymtRegistry();
  std::lock_guard<std::mutex> hold(registry.lock);
  return TableOfIdLocked(registry.first, objectId);
}

OBVal* Symt::ValueOfTable(const Symt* table) {
  if (table == nullptr || table->m_objectId == 0) return nullptr;
  SSymtRegistry& registry = SymtRegistry();
  std::lock_guard<std::mutex> hold(registry.lock);
  for (const Symt* holder = registry.first; holder != nullptr; holder = holder->m_registryNext) {
    for (const auto& [stored, value] : holder->m_members) {
      if (value->GetSharedTable() == table) return value.get();
    }
  }
  return nullptr;
}

size_t Symt::RegisteredCount() {
  SSymtRegistry& registry = SymtRegistry();
  std::lock_guard<std::mutex> hold(registry.lock);
  return registry.count;
}

void Symt::CleanUpAll(bool spareMarked) {
  std::vector<Symt*> snapshot;
  {
    SSymtRegistry& registry = SymtRegistry();
    std::lock_guard<std::mutex> hold(registry.lock);
    snapshot.reserve(registry.count);
    for (Symt* table = registry.first; table != nullptr; table = table->m_registryNext) {
      if ((table->m_flags & kFlagRecycled) != 0) continue;
      if (spareMarked && (table->m_flags & kFlagReachable) != 0) continue;
      snapshot.push_back(table);
    }
  }
  // Nothing that can free a table is released until every table of the snapshot is emptied,
  // so no table of the snapshot disappears while it is being visited.
  std::vector<std::unique_ptr<OBVal>> released;
  for (Symt* table : snapshot) {
    // Emptied tables lose their pending names as well.
    if ((table->m_flags & kFlagPendingNames) != 0) table->ForgetPending();
    if (table->m_members.empty() && table->SpecialValue(kSlotParent) == nullptr &&
        table->SpecialValue(kSlotPrototype) == nullptr && table->SpecialValue(kSlotConstructor) == nullptr) {
      continue;
    }
    if (table->m_special != nullptr) {
      for (auto& slot : table->m_special->slot) {
        if (slot != nullptr) released.push_back(std::move(slot));
      }
    }
    CMemberNode* members = table->m_members.TakeAll();
    table->m_base = kInitialBase;
    table->Touch();
    for (CMemberNode* node = members; node != nullptr; node = node->next) {
      if (node->second->IsObject() || node->second->HasFunction()) {
        released.push_back(std::make_unique<OBVal>());
        released.back()->SwapWith(*node->second);
      }
    }
    // The plain values left in the nodes hold no table and go here.
    CMemberMap::ReleaseChain(members);
  }
  released.clear();
}

// ---- QNB::ArgSymt ----------------------------------------------------------------------------

namespace QNB {

ArgSymt::ArgSymt(bool owned, int32_t classKey) : Symt(owned, classKey) { SetFlags(kFlagArguments); }

ArgSymt::ArgSymt(TreeNode* node) : Symt(false, SymtKeys().array), m_node(node) {
  if (node != nullptr) AppendNodeValues(*node);
}

ArgSymt::ArgSymt(TreeNode* node, QNBExecContext* context) : Symt(false, SymtKeys().array) {
  SetFlags(kFlagArguments);
  const auto nodeValues = GetSymtHooks().nodeValues;
  if (node != nullptr && nodeValues != nullptr) nodeValues(*node, context, this, SymtAppendSink);
}

int ArgSymt::Count() const { return IndexCount(); }

void ArgSymt::Clear() {
  Symt::Clear();
  m_callee = nullptr;
}

bool ArgSymt::Append(const OBVal& value) { return !TestFlags(kFlagArguments) && Symt::Append(value); }
bool ArgSymt::Pop(OBVal& out) { return !TestFlags(kFlagArguments) && Symt::Pop(out); }
bool ArgSymt::Unshift(const OBVal& value) { return !TestFlags(kFlagArguments) && Symt::Unshift(value); }
bool ArgSymt::Shift(OBVal& out) { return !TestFlags(kFlagArguments) && Symt::Shift(out); }

OBVal* ArgSymt::Set(int32_t key, OBVal* value, int flags) { return PutBase(key, value, flags, nullptr); }

OBVal* ArgSymt::Put(int32_t key, OBVal* value, int flags, QNBExecContext* context) {
  if (TestFlags(kFlagArguments) && (key < 0 || key >= Count())) {
    SymtDiscard(value, flags);
    return nullptr;
  }
  return PutBase(key, value, flags, context);
}

OBVal* ArgSymt::FindOwn(int32_t key, int flags) {
  if (key == SymtKeys().callee && m_callee != nullptr) {
    IFunction* callee = m_callee;
    m_callee = nullptr;
    // The base slot takes any value.
    (void)InsertBase(key, new OBVal(callee->Clone()), kTakeOver);
  }
  return FindOwnBase(key, flags);
}

// ---- QNB::StaticSymt -------------------------------------------------------------------------

StaticSymt::StaticSymt(TreeNode* declaration)
    : Symt(true, SymtKeys().staticObject), m_declaration(declaration) {}

// ---- QNB::DlgvarSymt -------------------------------------------------------------------------

DlgvarSymt::DlgvarSymt(DlgvarMap* variables, int32_t classKey)
    : Symt(true, classKey), m_variables(variables) {}

OBVal* DlgvarSymt::FindOwn(int32_t key, int flags) {
  // The special slots (the prototype with the class's methods among them) are the object's
  // own machinery, never dialog variables.
  if (m_variables == nullptr || SymtSlotOfKey(key) >= 0) return FindOwnBase(key, flags);
  const auto variable = m_variables->find(KeyName(key));
  if (variable == m_variables->end()) return nullptr;
  OBVal* slot = FindOwnBase(key, 0);
  if (slot == nullptr) return InsertNew(new OBVal(variable->second), key, kTakeOver);
  if (slot->HasFunction()) return slot;
  if (FindMember(key) == slot) {
    slot->SetString(variable->second);
    return slot;
  }
  // A plain member inherited from a prototype is shadowed, never overwritten: the prototype is
  // shared by other objects.
  return InsertNew(new OBVal(variable->second), key, kTakeOver);
}

void DlgvarSymt::WriteBack(int32_t key, OBVal* slot) {
  if (m_variables == nullptr || slot == nullptr || slot->HasFunction() || SymtSlotOfKey(key) >= 0) return;
  (*m_variables)[KeyName(key)] = slot->GetString();
}

OBVal* DlgvarSymt::Put(int32_t key, OBVal* value, int flags, QNBExecContext* context) {
  OBVal* slot = PutBase(key, value, flags, context);
  WriteBack(key, slot);
  return slot;
}

OBVal* DlgvarSymt::Insert(int32_t key, OBVal* value, int flags) {
  OBVal* slot = InsertBase(key, value, flags);
  WriteBack(key, slot);
  return slot;
}

}  // namespace QNB
