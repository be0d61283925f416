// BuiltinTable.h - built-in global functions declared as rows of a table, one table per group.
//
// A row holds what a registration declares (the name as written, the result flag, the argument
// count with -1 for any number, the lower-case flag) and the body. A group keeps its rows in one
// constexpr array in registration order and turns them into registrations with
// CBuiltinTable, a static object of the group's source file; the rows register in array order
// when that object is constructed, which keeps the order of the built-in function list. Once a
// script chose a locale (ScriptLocale.h), every body runs with it installed.
#pragma once

#include <cstddef>
#include <span>

class QNBExecContext;
class TreeNode;

namespace QNB {

// The body of a built-in: reads its arguments from the call node and writes its result there.
using BuiltinBody = void (*)(QNBExecContext& context, TreeNode& callNode);

struct SBuiltinRow {
  const char* name;
  bool returnsValue;
  int argCount;  // -1: any number of arguments
  bool lowerCase;
  BuiltinBody body;
};

class CTableBuiltin;

// The registrations of one table, made in row order; they live as long as the object.
class CBuiltinTable {
public:
  explicit CBuiltinTable(std::span<const SBuiltinRow> rows);
  ~CBuiltinTable();
  CBuiltinTable(const CBuiltinTable&) = delete;
  CBuiltinTable& operator=(const CBuiltinTable&) = delete;

  size_t Size() const noexcept { return m_size; }

private:
  // One block for the table's registrations, made in row order and destroyed in reverse order, so
  // that each one leaves the end of the function list it joined.
  CTableBuiltin* m_registrations = nullptr;
  size_t m_size = 0;
  size_t m_constructed = 0;
};

}  // namespace QNB
