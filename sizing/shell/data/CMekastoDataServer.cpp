// CMekastoDataServer.cpp - the application's own tables of rotary knives and KP structure.
#include "shell/data/CMekastoDataServer.h"

#include <iterator>

#include "foundation/data/IRecSet.h"
#include "shell/internal/ShellQuery.h"

namespace {

// Answers each question by building SQL text, running it with ShellSelect and reading the first
// row found. A result below 1 counts as not found, and the outputs then keep the values they had.
// The column names here are matched by index with the flag arrays of the two combination methods,
// so all three must keep the same order.
constexpr const char* kRotaryKnifeColumns[] = {"M2", "M3", "M4", "W2", "WK1", "WK2"};

// The (Fx, KP) of the first row, when the statement finds one.
void ReadKPStructureRow(const CLunexString& condition, std::pair<double, double>& point) {
  CDBRecSet handle;
  if (ShellSelect(CMekastoDataServer::kDatabaseName, "SELECT Fx, KP FROM KP_Structure WHERE Fx " + condition,
                  handle) < 1) {
    // The point keeps the start value that GetKPStructurePoints gave it.
    return;
  }
  point = {handle.GetDouble("Fx"), handle.GetDouble("KP")};
}

}  // namespace

bool CMekastoDataServer::IsRotaryKnifeCombinationPossible(bool m2, bool m3, bool m4, bool w2, bool wk1,
                                                          bool wk2) {
  const bool flags[] = {m2, m3, m4, w2, wk1, wk2};
  CLunexString query = "SELECT * FROM QM_COMBINATIONS WHERE M1 = 1 AND W1 = 1";
  for (size_t i = 0; i < std::size(flags); ++i) {
    // A false flag is a condition too, so the whole combination must match: m2 alone asks for M2 =
    // 1 and for 0 in the other five columns.
    query += CLunexString(" AND ") + kRotaryKnifeColumns[i] + (flags[i] ? " = 1" : " = 0");
  }
  CDBRecSet handle;
  return ShellSelect(kDatabaseName, query, handle) > 0;
}

bool CMekastoDataServer::GetDefaultRotaryKnifeCombination(bool& m2, bool& m3, bool& m4, bool& w2, bool& wk1,
                                                          bool& wk2) {
  const CLunexString head = "SELECT M2, M3, M4, W2, WK1, WK2 FROM QM_COMBINATIONS";
  CDBRecSet handle;
  // Unlike the other chains, a failing first statement falls back as well.
  if (ShellSelect(kDatabaseName, head + " WHERE DEFLT = 1", handle) < 1 &&
      ShellSelect(kDatabaseName, head, handle) < 1) {
    return false;
  }
  bool* flags[] = {&m2, &m3, &m4, &w2, &wk1, &wk2};
  for (size_t i = 0; i < std::size(flags); ++i) *flags[i] = handle.GetInt(kRotaryKnifeColumns[i]) > 0;
  return true;
}

bool CMekastoDataServer::GetArrangementBitmap(CLunexString& bitmap, int& x, int& y, int& width, int& height,
                                              const CLunexString& id) {
  CDBRecSet handle;
  if (ShellSelect(kDatabaseName, "SELECT * FROM QM_BITMAPS WHERE ID = " + SqlLiteral(id), handle) < 1)
    return false;
  bitmap = CLunexString(handle.GetString("BITMAP").Str());
  x = handle.GetInt("X");
  y = handle.GetInt("Y");
  width = handle.GetInt("WIDTH");
  height = handle.GetInt("HEIGHT");
  return true;
}

bool CMekastoDataServer::GetKPStructurePoints(std::pair<double, double>& upper,
                                              std::pair<double, double>& lower, double x) {
  // With these start values each early return yields two equal points: x = -0.2 gives (0, 0)
  // twice, x = 1.5 gives (1, 1) twice.
  upper = {0.0, 0.0};
  lower = {1.0, 1.0};
  if (x <= 0.0) {
    lower = {0.0, 0.0};
    return true;
  }
  if (x >= 1.0) {
    upper = {1.0, 1.0};
    return true;
  }
  const CLunexString bound = SqlNumber(x);
  // The sort order puts the nearest row first. With rows at Fx 0.2 and 0.4, x = 0.3 takes 0.4 as
  // upper and 0.2 as lower; a row exactly at x serves as both.
  ReadKPStructureRow(">= " + bound + " ORDER BY Fx ASC", upper);
  ReadKPStructureRow("<= " + bound + " ORDER BY Fx DESC", lower);
  return true;
}
