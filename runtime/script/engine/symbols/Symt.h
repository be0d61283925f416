// Symt.h - the symbol table: scope, script object, array and member table in one container.
//
// Every object value (QNB::OBVal) refers to one Symt through the shared count of ObjectRef.h;
// scopes are object values too. A table holds
//  - members, ordered by key: names (negative key ids from the key-name table) before array
//    indices (0 and up);
//  - seven special slots outside the map, addressed by the keys of "arguments", "constructor",
//    "meta get", "meta set", "_parent", "prototype" and "this" (allocated on first use);
//  - an outer value (not owned) searched after the table's own chains by Lookup.
//
// Invariants:
//  1. The table owns every value in its map and its special slots, never the outer value.
//  2. An index is stored shifted by the table's base (kInitialBase on construction and after
//     every Clear); Unshift moves the base down and Shift up, so both need no renumbering.
//     Callers always pass and receive unshifted indices. A stored index key is never negative
//     and never overflows: an index that the base would push past INT32_MAX is refused, and
//     Unshift refuses once the base has reached 0.
//  3. A pure array is a non-empty table whose smallest key is an index; Count of a pure array
//     is its largest index + 1 (holes count), of any other table the number of members.
//  4. Values are freed only after they have left the table, so a destructor that reaches back
//     into the table (a cycle, a binding) always finds it consistent.
//  5. Tables built owned are entered in the process-wide table registry for their whole life and
//     get a non-zero object id there. The registry breaks reference cycles (CleanUpAll).
//
// Tables are not locked: script runs are serialised by the global script lock. Only the
// registry has its own lock, because the last value of a table may be released on any thread.
#pragma once

#include <atomic>
#include <cstdint>
#include <map>
#include <memory>

#include "foundation/text/CLunexString.h"
#include "script/engine/symbols/LookupCache.h"
#include "script/engine/symbols/MemberMap.h"
#include "script/engine/values/OBVal.h"
#include "script/engine/values/ObjectRef.h"

class QNBExecContext;
class TreeNode;

namespace QNB {
class IFunction;
class OBVal;
}  // namespace QNB

class Symt : public QNB::CSharedTable {
public:
  // The members, by stored key; every value is owned, and stays where it is until its member
  // is removed.
  using MemberMap = CMemberMap;
  // The result of Enumerate: keys (indices unshifted) to the tables' own values (not owned).
  using EnumerationMap = std::map<int32_t, QNB::OBVal*>;

  static constexpr int32_t kInitialBase = 0x3fffffff;

  // Table flags.
  static constexpr uint32_t kGuardCounterMask = 0x0000000F;     // recursion guard (EnterGuard)
  static constexpr uint32_t kFlagBound = 0x00000040;            // bound to a program object
  static constexpr uint32_t kFlagStopEnumeration = 0x00000080;  // enumeration stops at this
                                                                // table as a prototype
  static constexpr uint32_t kFlagThisOnDemand = 0x00000100;     // "this" made on first read
  static constexpr uint32_t kFlagMeta = 0x00000200;             // access through the meta step
  static constexpr uint32_t kFlagRecycled = 0x00000400;         // in a context's scope pool
  static constexpr uint32_t kFlagArguments = 0x00000800;        // arguments table: no resizing
  static constexpr uint32_t kFlagReachable = 0x00001000;        // sweep mark
  static constexpr uint32_t kFlagPendingNames = 0x00002000;     // holds names not yet made
                                                                // (SymtHooks::publishPending)
  static constexpr uint32_t kDeclarationFlagMask = 0xFFF00000;

  // Lookup and assignment flags.
  static constexpr int kOwnOnly = 0x01;         // FindOwn: no prototype or _parent fallback
  static constexpr int kNoGlobal = 0x02;        // Lookup/Put: never the global table
  static constexpr int kNoOuter = 0x04;         // Lookup: not into the outer object
  static constexpr int kTakeOver = 0x08;        // Put/Insert/InsertNew own the given value from
                                                // the call on: they keep it or delete it
  static constexpr int kNoThisCreation = 0x10;  // reading "this" never makes it

  // Table kinds (GetKind).
  static constexpr int kKindPlain = 1;
  static constexpr int kKindArguments = 2;
  static constexpr int kKindStatic = 3;
  static constexpr int kKindDialogVariables = 5;

  // The seven special slots, in the order of their table fields.
  enum ESpecialSlot {
    kSlotArguments,
    kSlotConstructor,
    kSlotMetaGet,
    kSlotMetaSet,
    kSlotParent,
    kSlotPrototype,
    kSlotThis,
    kSpecialSlotCount
  };
  // The slot a key addresses, or -1 for an ordinary key.
  static int SpecialSlotOfKey(int32_t key);
  // SpecialSlotOfKey(key) < 0, inline for the evaluator, which asks it at almost every call by
  // name: the index SpecialSlotOfKey reads, once it is built, read here without the call.
  static bool IsOrdinaryKey(int32_t key) noexcept {
    if (key >= 0) return true;
    const CSpecialKeyIndex* index = s_specialKeyIndex.load(std::memory_order_acquire);
    if (index == nullptr) return SpecialSlotOfKey(key) < 0;
    const int slot = index->slotOfLowBits[static_cast<uint32_t>(key) & index->lowBitsMask];
    return slot < 0 || index->special[slot] != key;
  }
  // The key of a special slot's name ("arguments", "constructor", "meta get", "meta set",
  // "_parent", "prototype", "this").
  static int32_t KeyOfSpecialSlot(ESpecialSlot slot);

  // An empty table: base kInitialBase, flags and slots zero. An owned table is entered in the
  // table registry.
  Symt(bool owned, int32_t classKey);
  Symt(const Symt&) = delete;
  Symt& operator=(const Symt&) = delete;
  // Clear; a bound table (kFlagBound) has its program-object binding destroyed (the hook of
  // SetSymtBindingDestroyer); an owned table leaves the registry.
  ~Symt() override;
  // Plain tables take blocks of their size from a store of slabs (TablePool.h), the derived
  // kinds heap blocks.
  static void* operator new(size_t size);
  static void operator delete(void* block, size_t size) noexcept;

  // ---- Virtual operations (the kinds override them as stated at each kind) ----

  // As invariant 3.
  virtual int Count() const;
  // Frees the special slots and every member; base := kInitialBase.
  void Clear() override;
  // Empty table or pure array only: Insert(Count(), value) as a copy; else false.
  [[nodiscard]] virtual bool Append(const QNB::OBVal& value);
  // Pure array only: the last element into out (moved) and removed; else false.
  [[nodiscard]] virtual bool Pop(QNB::OBVal& out);
  // Empty table or pure array only: base - 1 (kInitialBase when empty), then Insert(0, value)
  // as a copy; false without change otherwise.
  [[nodiscard]] virtual bool Unshift(const QNB::OBVal& value);
  // Pure array only: element 0 into out (moved; undefined when index 0 is a hole) and removed;
  // base + 1 (kInitialBase when the table is now empty); else false.
  [[nodiscard]] virtual bool Shift(QNB::OBVal& out);
  // Put(key, value, flags, no context).
  virtual QNB::OBVal* Set(int32_t key, QNB::OBVal* value, int flags);
  // Assignment: a null value gives null. The key is looked up (Lookup with kOwnOnly added) and,
  // when found anywhere on the path, the value is copied (moved with kTakeOver) into that slot,
  // which is returned: outer scopes, the this object and the global object are written there,
  // prototype members never. Not found: in full mode with a context whose global table is
  // another table, and without kNoGlobal, the new member goes to the global table; otherwise a
  // special key fills its slot and any other key becomes a new member here. Null when the key
  // cannot be stored (an index beyond the stored range, a refused prototype).
  virtual QNB::OBVal* Put(int32_t key, QNB::OBVal* value, int flags, QNBExecContext* context);
  // Lookup(key, flags, no context); when found the member is copied into out. Never creates.
  virtual QNB::OBVal* GetInto(int32_t key, QNB::OBVal& out, int flags);
  // The search for a name: FindOwn; then, unless kNoOuter, the outer object's Lookup; then,
  // with a context and without kNoGlobal, the context's global table (when it is another
  // table). Null when nothing is found.
  virtual QNB::OBVal* Lookup(int32_t key, int flags, QNBExecContext* context);
  // Lookup for a caller that asks the same question again and again (a name node of a
  // script), answered from the cache while it is current and refilled when not. The answer is
  // always the one Lookup gives.
  QNB::OBVal* LookupCached(int32_t key, int flags, QNBExecContext* context, CLookupCache& cache) {
    // The answer kept as this table's own slot is tested inline: almost every repeated lookup
    // ends here.
    if (cache.owner == this && cache.ownerStamp == m_changeStamp && cache.key == key &&
        ((cache.flags ^ flags) & ~kOwnOnly) == 0) {
      return cache.slot;
    }
    return LookupCachedRefill(key, flags, context, cache);
  }
  // Put for a caller that assigns to the same name again and again (an assignment target of a
  // script): the slot is found as LookupCached finds it, with the cache the reads of that name
  // keep. What it stores and returns is always what Put gives.
  QNB::OBVal* PutCached(int32_t key, QNB::OBVal* value, int flags, QNBExecContext* context,
                        CLookupCache& cache);
  // Stores into this very table: an existing slot (own only) gets a copy (moved with
  // kTakeOver), else the special slot or a new member. Null when the key cannot be stored.
  virtual QNB::OBVal* Insert(int32_t key, QNB::OBVal* value, int flags);
  // Insert of a value the caller gives up: the table's slot ends up as Insert with a heap copy
  // of the value and kTakeOver leaves it; what is left in value is unspecified. Null when the
  // key cannot be stored.
  QNB::OBVal* InsertMoved(int32_t key, QNB::OBVal& value);
  // The own slot of the key: a special slot (with kFlagThisOnDemand and without
  // kNoThisCreation an empty "this" becomes a new object of class "Object") or a member;
  // when there is none and flags lack kOwnOnly, the prototype's table and then the _parent's
  // table are searched the same way. Null when not found.
  virtual QNB::OBVal* FindOwn(int32_t key, int flags);
  // The answer FindOwn gives first for an ordinary key in a table whose FindOwn is the base
  // one: its own member, found without the chain of calls. Null when the table has no such
  // member or FindOwn answers by rules of its own (a special key, another kind of table):
  // FindOwn is asked then. For walks that ask at every link.
  QNB::OBVal* FindOwnMemberFirst(int32_t key) const;
  virtual int GetKind() const { return kKindPlain; }

  // ---- Non-virtual operations ----

  // Lookup, else Put of undefined: finds or creates. The name form interns the name first.
  QNB::OBVal* Get(int32_t key);
  QNB::OBVal* Get(const char* name);
  // Stores a new member (a null value becomes undefined); copies without kTakeOver. An existing
  // key is not replaced (the given value is then freed with kTakeOver). Returns the slot that
  // holds the key, null when the key cannot be stored.
  QNB::OBVal* InsertNew(QNB::OBVal* value, int32_t key, int flags);
  // Removes a member (or empties a special slot) and frees its value.
  void Erase(int32_t key);
  // Erase of count names that are ordinary keys, in one walk over the members.
  void EraseNames(const int32_t* keys, int count);
  // InsertMoved of an ordinary name that the caller knows is no member yet (a call's frame
  // lists every member of its activation): a new member that holds the number copied, or any
  // other value moved, as InsertMoved leaves a new member, without the search for an
  // existing one.
  QNB::OBVal* InsertMissingMoved(int32_t key, QNB::OBVal& value);
  // Copies another table in. Unless membersOnly, the class key, the flags and the slots
  // "meta get", "meta set", "_parent", "prototype" and "this" are copied first. Then the
  // members, indices relative to each table's base, leaving out function members when
  // membersOnly is set and object members unless includeObjects is set. An empty target gets
  // clones (declaration flags kept, base reset), a filled one copies through Insert.
  void CopyFrom(const Symt& source, bool membersOnly, bool includeObjects);
  // Copies (as clones, declaration flags kept) the members of source whose type word has all
  // bits of mask; existing members are written through Insert.
  void CopyMasked(const Symt& source, uint32_t mask);
  // What Insert of every member of source (a copy) with its type word's flags added leaves; a
  // plain table without members takes the ordinary keys in one walk, placed as Insert places a
  // new member.
  void InsertClonesOf(const Symt& source);
  // Erases every member whose type word has bit 0x200000 (static member).
  void RemoveMarked();
  // Adds the members of this table and then of its prototype chain to into, an existing key
  // never replaced (own members hide inherited ones), indices unshifted, never the key of
  // "this", and function members left out with skipFunctions. The chain stops at a prototype
  // flagged kFlagStopEnumeration unless intoMarkedPrototypes. Returns the last table visited.
  Symt* Enumerate(EnumerationMap& into, bool skipFunctions, bool intoMarkedPrototypes);
  // Appends (moved) the result value of every child of a list node at Count.
  void AppendNodeValues(TreeNode& listNode);
  // Pure arrays only: renumbers the elements 0, 1, 2 ... in index order, dropping holes and
  // undefined elements.
  void Compact();
  // Pure arrays of at least two elements: a pass over neighbouring pairs first; all equal or
  // ascending leaves the array, all descending by one same comparison result reverses it, any
  // other order is quicksorted in place. With a compare node (a call node of the script's
  // compare function) the comparison is its integer result for the two elements, else the
  // case-insensitive byte comparison of their texts. Returns the pass result: -2 when every
  // pair compared equal (or there is nothing to sort), the common non-zero result, or 0 for an
  // unordered array.
  int Sort(QNBExecContext* context, TreeNode* compareNode);
  // For a context's activation pool: when the table is a plain one holding at most
  // kMaxKeptActivationMembers members (ScriptLimits.h), all names, and no special slot but
  // "this", every member's value and the value of "this" are released (each slot left as a
  // fresh integer 0) while the slots stay, so that the next call binding the same parameters
  // (and a this, when the slot is kept) finds its slots in place and its table under the same
  // change stamp. False for any other table, which the caller then clears.
  [[nodiscard]] bool ReleaseMemberValues();
  // Whether the members are exactly the count given keys (names, each once; count -1: none)
  // and the only special slot set is "this" when withThis is set, none otherwise: a table left
  // by ReleaseMemberValues that the next binding fills as it is. When true, slots[i] is the
  // member of keys[i] and, with withThis, thisSlot the slot of "this".
  bool HoldsExactly(const int32_t* keys, int count, bool withThis, QNB::OBVal** slots,
                    QNB::OBVal** thisSlot) const;
  // What InsertMoved does to an existing member slot (a number is copied into it, anything
  // else moved), for a binding that found its slot already.
  // Inline: every argument bound into a kept slot and every local declared again runs it.
  static void WriteMoved(QNB::OBVal& slot, QNB::OBVal& value) {
    // The two branches of InsertMoved once the slot exists: Insert of a number copies it into
    // the slot (StoreIntoMember), any other value is moved into the slot Insert found.
    if (value.IsNumber()) {
      slot.Assign(value, true);
    } else {
      slot.Move(value);
    }
  }
  // Exchanges the values of two existing elements; false when either is missing.
  [[nodiscard]] bool SwapValues(int32_t i, int32_t j);
  // Reverses the elements of a pure array in place (holes move too); false for other tables.
  [[nodiscard]] bool Reverse();
  // True (counter set to 1) when the recursion guard was 0; false, unchanged, otherwise.
  [[nodiscard]] bool EnterGuard();

  // ---- Fields ----

  int32_t GetClassKey() const { return m_classKey; }
  void SetClassKey(int32_t classKey) { m_classKey = classKey; }
  uint32_t GetFlags() const { return m_flags; }
  bool TestFlags(uint32_t flags) const { return (m_flags & flags) != 0; }
  // Both take a new change stamp when the flags change: the flags decide how lookups run.
  void SetFlags(uint32_t flags);
  void ClearFlags(uint32_t flags);
  // Sets or clears kFlagRecycled without a new change stamp: no lookup reads the pool mark, so
  // a kept answer stays the key's while an activation rests in its pool.
  void SetRecycledMark(bool on) noexcept {
    m_flags = on ? (m_flags | kFlagRecycled) : (m_flags & ~kFlagRecycled);
  }
  // The current change stamp (m_changeStamp): while it is unchanged, every slot found in the
  // table is still a member.
  uint64_t GetChangeStamp() const { return m_changeStamp; }
  QNB::OBVal* GetOuter() const { return m_outer; }
  // A new change stamp only when the table gains or loses its outer object: kept answers are
  // own slots, which no outer object changes, or answers of the global table reached from a
  // table without any outer object.
  void SetOuter(QNB::OBVal* outer);
  bool IsOwned() const { return m_objectId != 0; }
  // The table's identity in the registry; 0 for a table that is not registered.
  int32_t GetObjectId() const { return m_objectId; }
  // The value of a special slot, or null.
  QNB::OBVal* GetSpecial(ESpecialSlot slot) const { return SpecialValue(slot); }
  QNB::OBVal* GetPrototype() const { return GetSpecial(kSlotPrototype); }
  // The members by stored key (KeyOfStored turns a stored key back into a caller's key).
  // A table with pending names makes them all first: whoever reads the members whole sees them.
  const MemberMap& GetMembers() const {
    if ((m_flags & kFlagPendingNames) != 0) PublishAllPending();
    return m_members;
  }
  int32_t KeyOfStored(int32_t storedKey) const { return storedKey >= 0 ? storedKey - m_base : storedKey; }
  // A table with pending names is never empty and holds no index (its pending names are made
  // before it would), so neither needs to ask for them.
  bool IsEmpty() const { return m_members.empty(); }
  // Invariant 3.
  bool IsPureArray() const { return !m_members.empty() && m_members.begin()->first >= 0; }
  // The member's value (special slots included); null when absent. Never searches further.
  QNB::OBVal* FindMember(int32_t key) const;

  // ---- The table registry (invariant 5) ----

  // The registered table with that object id, or null.
  static Symt* TableOfId(int32_t objectId);
  // For a registered table: the first member value, in any registered table, that refers to
  // it; else null.
  static QNB::OBVal* ValueOfTable(const Symt* table);
  // Breaks reference cycles: every registered table except recycled ones (and, with
  // spareMarked, those flagged kFlagReachable) that has members, a _parent, a prototype or a
  // constructor loses its special slots and all members; the object and function values are
  // freed only after every such table has been emptied.
  static void CleanUpAll(bool spareMarked);
  // The number of registered tables.
  static size_t RegisteredCount();

protected:
  // The base implementations, for the kinds that extend them.
  QNB::OBVal* PutBase(int32_t key, QNB::OBVal* value, int flags, QNBExecContext* context);
  QNB::OBVal* InsertBase(int32_t key, QNB::OBVal* value, int flags);
  QNB::OBVal* FindOwnBase(int32_t key, int flags);
  // The largest index + 1, or 0 when the table holds no index.
  int IndexCount() const;

private:
  // The low-bits index of the special keys (Symt.cpp): the slot whose key alone can have the
  // low bits of a key under the mask, or -1. Published when the index is built; null before,
  // and for ever when no mask keeps the seven keys apart.
  struct CSpecialKeyIndex {
    const int32_t* special;
    const int8_t* slotOfLowBits;
    uint32_t lowBitsMask;
  };
  static std::atomic<const CSpecialKeyIndex*> s_specialKeyIndex;

  // FindMember for a key known not to address a special slot.
  QNB::OBVal* FindOrdinaryMember(int32_t key) const;
  // With kFlagPendingNames: the pending name of the key (or every pending name) made now, through
  // the hook publishPending, so that the table reads and changes as if it had held them from
  // the start. The table is changed although the caller may hold it const: the names were its
  // members all along.
  // Out of line and cold: the lookups that never meet a pending name pay no more than the test.
  [[gnu::noinline, gnu::cold]] void PublishPendingName(int32_t key) const;
  [[gnu::noinline, gnu::cold]] void PublishAllPending() const;
  // FindOrdinaryMember's miss in a table with pending names.
  [[gnu::noinline, gnu::cold]] QNB::OBVal* FindPendingMember(int32_t key, int32_t stored) const;
  // The pending names dropped unmade, the flag cleared (a table cleared or emptied whole).
  void ForgetPending();
  // A new change stamp (m_changeStamp).
  void Touch();
  // Touch, for a table that left the pending list without being cleared.
  void LeftPending() noexcept override;
  // Whether this table's kind keeps FindOwnBase as its FindOwn.
  bool HasBaseFindOwn() const;
  // Whether any special slot but the one left out (-1: none) is set.
  bool HasSpecialSlotBesides(int leftOut) const;
  // Whether this table's FindOwn is the base one and reads no handlers, so that its answers
  // may be cached.
  bool IsCacheable() const;
  // No outer object, no prototype and no _parent: a lookup that misses here goes on to the
  // global table only.
  bool HasNoChain() const;
  // The first step of FindOwnBase: the table's own slot of the key (special slots included,
  // an on-demand "this" made unless kNoThisCreation), chains not searched; null when none.
  QNB::OBVal* FindOwnSlot(int32_t key, int flags);
  // Lookup that also names the table whose FindOwn answered.
  QNB::OBVal* LookupOwner(int32_t key, int flags, QNBExecContext* context, Symt*& owner);
  // LookupCached past its inline test.
  QNB::OBVal* LookupCachedRefill(int32_t key, int flags, QNBExecContext* context, CLookupCache& cache);
  // LookupCached that also names the table whose FindOwn answered (unset when nothing is
  // found).
  QNB::OBVal* LookupCachedOwner(int32_t key, int flags, QNBExecContext* context, CLookupCache& cache,
                                Symt*& owner);
  // What PutBase does for a key its lookup did not find: the new member goes to the global
  // table or here.
  QNB::OBVal* PutMissing(int32_t key, QNB::OBVal* value, int flags, QNBExecContext* context);
  // Stores into a special slot by the slot rules (copies; constructor clones the function;
  // prototype refuses this table; arguments and this take a kTakeOver value as it is).
  QNB::OBVal* StoreSpecial(int slot, QNB::OBVal* value, int flags);
  // Copies (moves with kTakeOver) value into an existing slot of this table, the special slot
  // rules included; consumes a kTakeOver value.
  QNB::OBVal* StoreInto(QNB::OBVal* slot, QNB::OBVal* value, int flags);
  // StoreInto for a slot known to be a member of the map.
  QNB::OBVal* StoreIntoMember(QNB::OBVal* slot, QNB::OBVal* value, int flags);
  // An ordinary key's member: an existing one is written as StoreInto does when replaceExisting
  // is set (a null value leaves it), else kept and the value discarded; a new one is placed as
  // InsertNew does. Null when the key cannot be stored.
  QNB::OBVal* StoreOrdinary(int32_t key, QNB::OBVal* value, int flags, bool replaceExisting);
  // Fills the fresh value of a new member as InsertNew does.
  QNB::OBVal* FillNewMember(QNB::OBVal* fresh, QNB::OBVal* value, int flags);
  int SpecialIndexOfSlot(const QNB::OBVal* slot) const;
  // The stored key of a caller's key; false when an index would leave the stored range.
  bool ToStoredKey(int32_t key, int32_t& stored) const;
  // The registered table with that id on the registry list from first; the caller holds the
  // registry's lock.
  static Symt* TableOfIdLocked(Symt* first, int32_t objectId);
  struct CSortView;
  QNB::OBVal* SortElement(CSortView& view, int32_t index) const;
  bool SortSwap(CSortView& view, int32_t i, int32_t j);
  int CompareElements(QNBExecContext* context, TreeNode* compareNode, CSortView& view, int32_t i, int32_t j);
  void QuickSort(QNBExecContext* context, TreeNode* compareNode, CSortView& view, int32_t low, int32_t high);

  // The fields are ordered so that the table packs into as few bytes as it can: a small object
  // is mostly its table.
  int32_t m_base = kInitialBase;
  // May overlap: the object id fills the padding after the member count.
  [[no_unique_address]] MemberMap m_members;
  int32_t m_objectId = 0;
  int32_t m_classKey = 0;
  uint32_t m_flags = 0;
  QNB::OBVal* m_outer = nullptr;
  // The change stamp, m_changeStamp, is kept in the base's word beside the reference count,
  // where it shares its place with the link of the pending list (ObjectRef.h): a value no other
  // table state ever had (unique in the process), taken at construction and whenever a member
  // or a special slot is added, removed or replaced, the base moves, the table gains or loses
  // its outer object or the flags change (all but the pool mark); never when a value changes in
  // place. A slot found while the stamp had a value is still the key's slot while the stamp has
  // it (CLookupCache, the sort's index view).
  // Neighbours on the registry list (invariant 5), guarded by the registry's lock.
  Symt* m_registryPrevious = nullptr;
  Symt* m_registryNext = nullptr;
  // The special slots, allocated with the first one stored (most tables never hold one) and
  // kept from then on.
  struct CSpecialSlots {
    // Every class and prototype of a run's global object holds some: the blocks come from a
    // block pool (BlockPool.h).
    static void* operator new(size_t size);
    static void operator delete(void* block, size_t size) noexcept;
    std::unique_ptr<QNB::OBVal> slot[kSpecialSlotCount];
  };
  std::unique_ptr<CSpecialSlots> m_special;
  // The value of a special slot or null; the slot's holder, allocated when missing.
  QNB::OBVal* SpecialValue(int slot) const {
    return m_special != nullptr ? m_special->slot[slot].get() : nullptr;
  }
  std::unique_ptr<QNB::OBVal>& SpecialHolder(int slot);
  // Whether a special slot holds a value.
  bool HoldsSpecialValue() const;
};

// ---- Services of the other engine layers ------------------------------------------------------
// The symbol tables sit below the syntax tree, the execution context and the bindings, so they
// reach those layers through these hooks, which the layers install at start-up. Without a hook
// the operation behaves as stated at each.
struct SymtHooks {
  // The global table of a context (the end of every name lookup). Without it no global table
  // is searched or written.
  Symt* (*globalTable)(QNBExecContext& context) = nullptr;
  // Hands each child's result value of a list node to sink in order, to be moved from: with a
  // context every child is evaluated in it first; without one the existing results are taken.
  // Without the hook nothing is appended.
  void (*nodeValues)(TreeNode& listNode, QNBExecContext* context, void* sinkArgument,
                     void (*sink)(void* sinkArgument, QNB::OBVal& value)) = nullptr;
  // The integer result of the compare call node for the two elements (placed as the call's
  // first two arguments, evaluated in the context). Without it the texts are compared.
  int (*compareByNode)(QNBExecContext* context, TreeNode& compareNode, const QNB::OBVal& a,
                       const QNB::OBVal& b) = nullptr;
  // Destroys the program-object binding of a bound table that is being destroyed.
  void (*destroyBinding)(Symt& table) = nullptr;
  // For a table flagged kFlagPendingNames: makes the pending name of the key in it, when the
  // key is one (allKeys false), or every pending name (allKeys true); clears the flag once none
  // is left. With forget, drops the table's pending names unmade instead.
  void (*publishPending)(Symt& table, int32_t key, bool allKeys, bool forget) = nullptr;
};
void SetSymtHooks(const SymtHooks& hooks);
const SymtHooks& GetSymtHooks();

namespace QNB {

// The arguments of a call, and the argument tables of program-side calls. Count is the
// largest index + 1 (names do not count). With kFlagArguments the table refuses Append, Pop,
// Unshift and Shift, and Put accepts only indices below Count; argument binding uses Insert and
// is not limited. Its "callee" member is made from the callee on first reading.
class ArgSymt : public Symt {
public:
  // The context's arguments arrays: flag kFlagArguments.
  ArgSymt(bool owned, int32_t classKey);
  // Class "Array", bound to the node, filled with AppendNodeValues(node).
  explicit ArgSymt(TreeNode* node);
  // Class "Array", flag kFlagArguments; each child of the node is evaluated in the context and
  // its value appended.
  ArgSymt(TreeNode* node, QNBExecContext* context);

  int Count() const override;
  // Also forgets the callee.
  void Clear() override;
  [[nodiscard]] bool Append(const OBVal& value) override;
  [[nodiscard]] bool Pop(OBVal& out) override;
  [[nodiscard]] bool Unshift(const OBVal& value) override;
  [[nodiscard]] bool Shift(OBVal& out) override;
  // The base Put, without the index limit.
  OBVal* Set(int32_t key, OBVal* value, int flags) override;
  OBVal* Put(int32_t key, OBVal* value, int flags, QNBExecContext* context) override;
  OBVal* FindOwn(int32_t key, int flags) override;
  int GetKind() const override { return kKindArguments; }

  // The called function (not owned) and the call's node.
  void SetCallee(IFunction* callee) { m_callee = callee; }
  IFunction* GetCallee() const { return m_callee; }
  void SetNode(TreeNode* node) { m_node = node; }
  TreeNode* GetNode() const { return m_node; }

private:
  IFunction* m_callee = nullptr;
  TreeNode* m_node = nullptr;
};

// The static object of a class or object declaration: always registered, class
// "static_object".
class StaticSymt : public Symt {
public:
  explicit StaticSymt(TreeNode* declaration);
  int GetKind() const override { return kKindStatic; }
  TreeNode* GetDeclaration() const { return m_declaration; }

private:
  TreeNode* m_declaration;
};

// Dialog variables: name to text, ordered by name.
using DlgvarMap = std::map<CLunexString, CLunexString>;

// An object whose members mirror a dialog's variables (not owned): reading a name the map has
// yields the map's current text, a name it lacks is not found (whatever the table holds), and
// every store of a non-function value writes its text back into the map. The special slots
// (prototype, this ...) are never dialog variables and work as in every table. Always
// registered.
class DlgvarSymt : public Symt {
public:
  DlgvarSymt(DlgvarMap* variables, int32_t classKey);
  OBVal* Put(int32_t key, OBVal* value, int flags, QNBExecContext* context) override;
  OBVal* Insert(int32_t key, OBVal* value, int flags) override;
  OBVal* FindOwn(int32_t key, int flags) override;
  int GetKind() const override { return kKindDialogVariables; }
  DlgvarMap* GetVariables() const { return m_variables; }
  void SetVariables(DlgvarMap* variables) { m_variables = variables; }

private:
  // Writes the slot's text into the map under the key's name unless it holds a function.
  void WriteBack(int32_t key, OBVal* slot);

  DlgvarMap* m_variables;
};

}  // namespace QNB
