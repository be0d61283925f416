// DoubleTable.h - reading the two-dimensional Double tables of the speed sweeps and formulas, and
// writing the cells of two-dimensional Variant tables.
//
// A table is a SAFEARRAY of VT_R8 read as T(row, column) with the array's own bounds. Reading
// follows the basic runtime: a missing array or an index outside the bounds raises subscript
// out of range (9), another element type type mismatch (13).
#pragma once

#include <cstdint>

struct SAFEARRAY;
class CVariantValue;

// T(row, column).
double DoubleTableCell(const SAFEARRAY* table, int32_t row, int32_t column);
// The upper bound of the first dimension (the last row).
int32_t DoubleTableLastRow(const SAFEARRAY* table);
// Writes T(row, column) of a two-dimensional Variant table; a failure of the array raises.
void PutVariantTableCell(SAFEARRAY* table, int32_t row, int32_t column, const CVariantValue& value);
