// ObjArrays.h - the array operations of the object runtime over one symbol table.
//
// The value methods (push, slice, splice, join, split, ...) and the object built-ins
// (objectsplitstring) work through these. Indices are the caller's unshifted indices (Symt.h,
// invariant 2); "count" is Symt::Count, so holes of a pure array count. Every operation leaves
// a table that is not an array (a named member among the elements) as the rules below say and
// never reads outside the table.
#pragma once

#include <cstdint>

#include "foundation/text/CLunexString.h"

class QNBExecContext;
class Symt;

namespace QNB {

class OBVal;

// Sets the length of an empty table or pure array (never of an arguments table): a length
// above the count sets element length - 1 to undefined; a length of 0 or less clears the
// table; any other length removes every element from index length on. False for other tables.
[[nodiscard]] bool ArraySetLength(Symt& table, long long length);
// The texts of all member values in map order, separated by separator. Objects give their
// text form (OBVal::GetString in the context, or the thread's current one).
void ArrayJoin(const Symt& table, const CLunexString& separator, CLunexString& out, QNBExecContext* context);
// Appends the pieces of text to the table: an empty separator makes every byte a piece (an
// empty text none); otherwise the text is cut at every occurrence and the rest after the last
// occurrence, possibly empty, is the last piece. At most limit pieces (-1: no limit).
void ArraySplit(Symt& table, const CLunexString& text, const CLunexString& separator, long long limit);
// Appends copies of the elements start .. end - 1 to result. Negative positions count from the
// count, an end of 0 means the count, an end beyond it is the count. False (and nothing
// appended) for a start outside 0 .. count - 1 or an end before start.
[[nodiscard]] bool ArraySlice(const Symt& table, long long start, long long end, Symt& result);
// Removes the elements start .. end - 1 (end = start + deleteCount, or the count when
// deleteCount is negative) into result, stores the items from start on and puts the elements
// that followed back after them. False and no change for a negative start or an end before
// start.
[[nodiscard]] bool ArraySplice(Symt& table, long long start, long long deleteCount, const OBVal* items,
                               int itemCount, Symt& result);
// The first index at or after from (lastIndexOf: at or before min(from, count - 1)) whose
// element compares equal (OBVal::Compare gives 0) to value; -1 when none or from is negative.
long long ArrayIndexOf(const Symt& table, const OBVal& value, long long from);
long long ArrayLastIndexOf(const Symt& table, const OBVal& value, long long from);
// True when the table is an array in the sense of the object model: all keys are indices, or
// it is empty and of class Array.
bool IsArrayTable(const Symt& table);
// True when prototype occurs in the prototype chain of object, starting at object's prototype.
bool IsOnPrototypeChain(const Symt& prototype, const Symt& object);

}  // namespace QNB
