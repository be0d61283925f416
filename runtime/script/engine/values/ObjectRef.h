// ObjectRef.h - the shared reference count of the tables that script values refer to.
//
// Every object value (QNB::OBVal) refers to a symbol table (Symt); all values that refer to the
// same table share it, and the table lives until the last of them lets go. The count lives in
// the table itself (this base class), so a value needs no separate holder allocation.
//
// The protocol, which the values keep and every other holder of a table must keep too:
//  1. A value that starts referring to a table calls AddRef; a table that no value refers to yet
//     has the count 0 and goes to 1.
//  2. A value that lets go checks whether its reference is the last one (GetRefCount() == 1).
//     If so, it first calls Clear(), so that the table's members drop their own references (to
//     other tables, or back to this one) while this table is still alive; then it calls
//     ReleaseRef, and deletes the table through its virtual destructor when ReleaseRef says the
//     count reached 0.
//  3. The count changes with atomic increments and decrements: tables are shared between values
//     that may be destroyed on different worker threads. Everything else about a table belongs
//     to one thread at a time (the global script lock serialises script runs).
//  4. Clearing a table releases its members, which may clear their tables in turn: a chain of
//     nested objects would clear itself recursively, one stack frame group per level. So only
//     the outermost release on a thread clears; a last reference let go while it runs is parked
//     on the thread's pending list (through m_nextPending) and cleared and deleted by the
//     outermost release afterwards, one table after the other. When the outermost release
//     returns, every table it reached is cleared or freed, as if it had recursed. No value
//     refers to a table while it waits there, so the link takes the place of the derived
//     table's change stamp, which Clear (or, for a table some other holder took up while it
//     waited, LeftPending) sets anew.
#pragma once

#include <atomic>
#include <cstdint>

namespace QNB {

class CSharedTable {
public:
  CSharedTable() = default;
  CSharedTable(const CSharedTable&) = delete;
  CSharedTable& operator=(const CSharedTable&) = delete;
  virtual ~CSharedTable() = default;

  // Drops every member and special slot of the table (the table stays usable and empty).
  // Called by the last value that refers to the table, before it releases its reference.
  virtual void Clear() = 0;

  // The number of values (and other holders) that refer to the table.
  int32_t GetRefCount() const noexcept { return m_refCount.load(std::memory_order_acquire); }
  void AddRef() noexcept { m_refCount.fetch_add(1, std::memory_order_relaxed); }
  // Drops one reference; true when it was the last, and the caller must then delete the table.
  [[nodiscard]] bool ReleaseRef() noexcept { return m_refCount.fetch_sub(1, std::memory_order_acq_rel) == 1; }

protected:
  // Gives the change stamp a new value after the table left the pending list without being
  // cleared (invariant 4).
  virtual void LeftPending() noexcept = 0;

  union {
    // The derived table's change stamp (Symt.h), set by the derived table's constructor.
    uint64_t m_changeStamp;
    // The next table of the thread's pending list while this one waits there (invariant 4).
    CSharedTable* m_nextPending;
  };

private:
  friend void ReleaseSharedTable(CSharedTable* table) noexcept;

  // Last, so that a derived table's first field fills the padding after it.
  std::atomic<int32_t> m_refCount{0};
};

// Lets go of one reference to a table (null: nothing) by the protocol above: clear before the
// last release, delete at count 0, without recursing on the stack however deeply tables nest.
void ReleaseSharedTable(CSharedTable* table) noexcept;

}  // namespace QNB
