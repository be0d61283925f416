// ObjArrays.cpp - array operations over symbol tables.
//
// Elements are taken out of a table before the table is rebuilt, so a value whose release
// reaches back into the same table (a cycle) always finds it consistent.
#include "script/engine/objects/ObjArrays.h"

#include <algorithm>
#include <memory>
#include <utility>
#include <vector>

#include "script/ScriptLimits.h"
#include "script/engine/symbols/Symt.h"
#include "script/engine/values/OBVal.h"

namespace QNB {

namespace {

int32_t ArraysKeyOfArray() {
  // The key is interned on the first call and kept in the static, so later checks cost only an
  // integer comparison.
  static const int32_t key = InternKey("Array");
  return key;
}

// Clamps a 64-bit position into the 32-bit index range the tables use.
int32_t ArraysClampIndex(long long position) {
  return static_cast<int32_t>(std::clamp<long long>(position, 0, INT32_MAX));
}

}  // namespace

bool IsArrayTable(const Symt& table) {
  // The class key decides only for an empty table, which has no keys to judge by; once there are
  // members, their keys alone count.
  return table.IsPureArray() || (table.IsEmpty() && table.GetClassKey() == ArraysKeyOfArray());
}

bool ArraySetLength(Symt& table, long long length) {
  // This test comes first because the next one lets through any empty table, whatever its class.
  if (table.GetKind() == Symt::kKindArguments) return false;
  if (!table.IsEmpty() && !table.IsPureArray()) return false;
  const long long count = table.Count();
  if (length <= 0) {
    table.Clear();
    return true;
  }
  if (length > count) {
    OBVal undefinedValue = GetUndefined();
    // Only the last element is stored, so growing from 2 to 5 writes index 4 and leaves 2 and 3 as
    // holes.
    return table.Insert(ArraysClampIndex(length - 1), &undefinedValue, 0) != nullptr;
  }
  // The indices are collected first, since erasing inside the loop would disturb the map being
  // walked. With five elements and length 2, indices 2, 3 and 4 go; a length equal to the count
  // collects nothing.
  std::vector<int32_t> doomed;
  for (const auto& [stored, value] : table.GetMembers()) {
    const int32_t index = table.KeyOfStored(stored);
    if (index >= length) doomed.push_back(index);
  }
  for (const int32_t index : doomed) table.Erase(index);
  return true;
}

void ArrayJoin(const Symt& table, const CLunexString& separator, CLunexString& out, QNBExecContext* context) {
  bool first = true;
  for (const auto& [stored, value] : table.GetMembers()) {
    if (!first) out += separator;
    first = false;
    out += value->GetString(context);
  }
}

void ArraySplit(Symt& table, const CLunexString& text, const CLunexString& separator, long long limit) {
  long long pieces = 0;
  const auto add = [&](const char* start, size_t length) {
    // Returning false tells the caller to stop cutting. The counter covers only pieces added by
    // this call, not elements already in the table, and a limit of 0 adds none.
    if (limit >= 0 && pieces >= limit) return false;
    OBVal piece(CLunexString(start, length));
    if (!table.Append(piece)) return false;
    ++pieces;
    return true;
  };
  // An empty separator needs its own path: the search below would match at start each time and
  // never advance.
  if (separator.empty()) {
    for (size_t i = 0; i < text.size(); ++i) {
      if (!add(text.data() + i, 1)) return;
    }
    return;
  }
  size_t start = 0;
  while (true) {
    const size_t found = text.find(separator, start);
    if (found == CLunexString::npos) {
      add(text.data() + start, text.size() - start);
      return;
    }
    if (!add(text.data() + start, found - start)) return;
    // Resuming just past the separator makes neighbouring separators yield empty pieces: "a,,b"
    // cut at "," gives "a", "" and "b".
    start = found + separator.size();
  }
}

bool ArraySlice(const Symt& table, long long start, long long end, Symt& result) {
  const long long count = table.Count();
  // With a count of 5, start -2 and end 0 become 3 and 5, so elements 3 and 4 are appended.
  if (start < 0) start += count;
  if (end < 0) end += count;
  if (end == 0 || end > count) end = count;
  if (start < 0 || start >= count || end < start) return false;
  for (long long index = start; index < end; ++index) {
    const OBVal* element = table.FindMember(static_cast<int32_t>(index));
    if (element == nullptr) {
      // A hole is appended as undefined, so the elements after it keep their distance from start
      // in the result.
      OBVal undefinedValue = GetUndefined();
      // The result is a new array, which takes every append.
      (void)result.Append(undefinedValue);
    } else {
      (void)result.Append(*element);
    }
  }
  return true;
}

bool ArraySplice(Symt& table, long long start, long long deleteCount, const OBVal* items, int itemCount,
                 Symt& result) {
  if (!IsArrayTable(table)) return false;
  const long long count = table.Count();
  const long long end = deleteCount < 0 ? count : start + deleteCount;
  if (start < 0 || end < start) return false;
  // Take every element from start on out of the table, with its index.
  std::vector<std::pair<long long, OBVal>> taken;
  // Only indices are noted here, because the table must not change while its members are walked.
  // Holes get no entry.
  for (const auto& [stored, value] : table.GetMembers()) {
    const long long index = table.KeyOfStored(stored);
    if (index >= start) taken.emplace_back(index, OBVal());
  }
  // Each value moves into the local list before its slot is erased, so it outlives the slot and is
  // released only after the table is rebuilt.
  for (auto& [index, value] : taken) {
    OBVal* slot = table.FindMember(static_cast<int32_t>(index));
    if (slot != nullptr) value.Move(*slot);
    table.Erase(static_cast<int32_t>(index));
  }
  for (auto& [index, value] : taken) {
    if (index < end)
      result.Insert(ArraysClampIndex(index - start), new OBVal(std::move(value)), Symt::kTakeOver);
  }
  for (int i = 0; i < itemCount; ++i) {
    OBVal copy(items[i]);
    table.Insert(ArraysClampIndex(start + i), new OBVal(std::move(copy)), Symt::kTakeOver);
  }
  // The tail shifts by itemCount minus the removed span, and its holes shift with it. With five
  // elements, start 1, deleteCount 2 and one item, end is 3: old 1 and 2 go to result 0 and 1, the
  // item takes index 1, and old 3 and 4 land on 2 and 3.
  for (auto& [index, value] : taken) {
    if (index >= end) {
      table.Insert(ArraysClampIndex(index - end + start + itemCount), new OBVal(std::move(value)),
                   Symt::kTakeOver);
    }
  }
  return true;
}

long long ArrayIndexOf(const Symt& table, const OBVal& value, long long from) {
  const long long count = table.Count();
  if (from < 0) return -1;
  // A from beyond the count is cut to the count, so the loop does not run and the answer is -1.
  for (long long index = std::min(from, count); index < count; ++index) {
    const OBVal* element = table.FindMember(static_cast<int32_t>(index));
    // A hole has no element and is skipped, so searching for undefined does not find it.
    if (element != nullptr && OBVal::Compare(*element, value) == 0) return index;
  }
  return -1;
}

long long ArrayLastIndexOf(const Symt& table, const OBVal& value, long long from) {
  const long long count = table.Count();
  if (from < 0) return -1;
  // For an empty table the minimum is -1, which skips the loop.
  for (long long index = std::min(from, count - 1); index >= 0; --index) {
    const OBVal* element = table.FindMember(static_cast<int32_t>(index));
    if (element != nullptr && OBVal::Compare(*element, value) == 0) return index;
  }
  return -1;
}

bool IsOnPrototypeChain(const Symt& prototype, const Symt& object) {
  const OBVal* link = object.GetPrototype();
  // A chain that loops back on itself is cut after a generous number of steps.
  for (int steps = 0; link != nullptr && link->IsObject() && steps < kMaxPrototypeOfChain; ++steps) {
    const Symt* table = link->GetObject();
    // Tables are matched by address, not by content. The object itself is not tested first, so it
    // counts as its own prototype only if its chain leads back to it.
    if (table == &prototype) return true;
    link = table->GetPrototype();
  }
  return false;
}

}  // namespace QNB
