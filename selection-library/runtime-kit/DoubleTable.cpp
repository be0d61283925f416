// DoubleTable.cpp - reading the two-dimensional Double tables.
#include "selection-library/runtime-kit/DoubleTable.h"

#include "platform/automation/SafeArray.h"
#include "platform/automation/Variant.h"
#include "selection-library/runtime-kit/BasicRuntime.h"

double DoubleTableCell(const SAFEARRAY* table, int32_t row, int32_t column) {
  // A missing table raises the same error as an index outside its bounds.
  if (table == nullptr) RaiseRuntimeError(kErrorSubscriptOutOfRange);
  // The element is written into a double below, so another element type must be stopped before the
  // read.
  if (table->vt != VT_R8) RaiseRuntimeError(kErrorTypeMismatch);
  const int32_t indices[2] = {row, column};
  double value = 0.0;
  RaiseIfAutomationFailed(SafeArrayGetElement(table, indices, &value));
  return value;
}

int32_t DoubleTableLastRow(const SAFEARRAY* table) {
  if (table == nullptr) RaiseRuntimeError(kErrorSubscriptOutOfRange);
  int32_t lastRow = 0;
  // Dimension 1 is the row, matching the index order {row, column}. The result is the highest
  // index, not a row count.
  RaiseIfAutomationFailed(SafeArrayGetUBound(table, 1, &lastRow));
  return lastRow;
}

void PutVariantTableCell(SAFEARRAY* table, int32_t row, int32_t column, const CVariantValue& value) {
  const int32_t indices[2] = {row, column};
  RaiseIfAutomationFailed(SafeArrayPutElement(table, indices, &value.Get()));
}
