// DoubleTable.h - reading the two-dimensional Double tables of the speed sweeps and formulas.
//
// A table is a SAFEARRAY of VT_R8 read as T(row, column) with the array's own bounds. Reading
// follows the basic runtime: a missing array or an index outside the bounds raises subscript
// out of range (9), another element type type mismatch (13).
#pragma once

#include <cstdint>

struct SAFEARRAY;

// T(row, column).
double DoubleTableCell(const SAFEARRAY* table, int32_t row, int32_t column);
// The upper bound of the first dimension (the last row).
int32_t DoubleTableLastRow(const SAFEARRAY* table);
