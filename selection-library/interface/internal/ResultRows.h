// ResultRows.h - building and reading the Zeilen rows of the list and curve methods.
//
// Every helper raises the failure of the collection it calls, like the readers of DataItems.h.
#pragma once

#include "selection-library/interface/CorvaneTypeLibrary.h"
#include "selection-library/interface/ResultCollections.h"
#include "selection-library/runtime-kit/BasicRuntime.h"

#include <string>
#include <string_view>
#include <type_traits>
#include <typeinfo>
#include <utility>
#include <vector>

// The parts of a list text between separators; the empty text is one empty part.
inline std::vector<std::u16string> SplitAt(std::u16string_view text, char16_t separator) {
  std::vector<std::u16string> parts;
  size_t start = 0;
  while (true) {
    const size_t end = text.find(separator, start);
    parts.emplace_back(text.substr(start, end - start));
    if (end == std::u16string_view::npos) return parts;
    start = end + 1;
  }
}

inline int32_t RowCount(_Zeilen& rows) {
  int32_t count = 0;
  RaiseIfFailed(rows.get_Count(&count));
  return count;
}

// The row at a position (from 1).
inline CInterfacePtr<_Zeile> RowAt(_Zeilen& rows, int32_t position) {
  CVariantValue index(position);
  CInterfacePtr<_Zeile> row;
  RaiseIfFailed(rows.get_Item(index.Ptr(), row.Receive()));
  return row;
}

// The column of the row under a key (text) or at a position (from 1), and its value.
inline CInterfacePtr<_Wert> RowWert(_Zeile& row, const CVariantValue& keyOrPosition) {
  CInterfacePtr<_Werte> werte;
  RaiseIfFailed(row.get_Werte(werte.Receive()));
  CVariantValue index(keyOrPosition);
  CInterfacePtr<_Wert> wert;
  RaiseIfFailed(werte->get_Item(index.Ptr(), wert.Receive()));
  return wert;
}
inline CVariantValue RowValue(_Zeile& row, const CVariantValue& keyOrPosition) {
  // A row of the library's own classes gives the value without making its Wert item.
  static_assert(std::is_final_v<CZeile>);
  if (typeid(row) == typeid(CZeile)) {
    if (const CWerte* own = static_cast<CZeile&>(row).OwnWerte())
      return own->ValueCopyOf(keyOrPosition.Get());
  }
  CVariantValue value;
  RaiseIfFailed(RowWert(row, keyOrPosition)->get_Value(value.Ptr()));
  return value;
}
inline CVariantValue RowValue(_Zeile& row, std::u16string_view key) {
  return RowValue(row, CVariantValue(key));
}
inline CVariantValue RowValue(_Zeile& row, int32_t position) {
  return RowValue(row, CVariantValue(position));
}

// Werte.Add of one column; a row of the library's own classes takes it without BSTR copies.
inline void AddColumn(_Zeile& row, std::u16string_view elementName, std::u16string_view symbol,
                      std::u16string_view unit, CVariantValue value, int32_t digits,
                      std::u16string_view key) {
  // CZeile is final, so the row is one exactly when its type is CZeile: a type comparison
  // instead of a dynamic_cast for every cell.
  static_assert(std::is_final_v<CZeile>);
  if (typeid(row) == typeid(CZeile)) {
    if (CWerte* own = static_cast<CZeile&>(row).OwnWerte()) {
      own->AddColumn(elementName, symbol, unit, std::move(value), digits, key);
      return;
    }
  }
  CInterfacePtr<_Werte> werte;
  RaiseIfFailed(row.get_Werte(werte.Receive()));
  CBstr element(elementName), symbolText(symbol), unitText(unit), keyText(key);
  BSTR rawElement = element.Get(), rawSymbol = symbolText.Get(), rawUnit = unitText.Get(),
       rawKey = keyText.Get();
  CInterfacePtr<_Wert> added;
  RaiseIfFailed(
      werte->Add(&rawElement, &rawSymbol, &rawUnit, value.Ptr(), &digits, &rawKey, added.Receive()));
}

// Zeilen.Add under the row number as text; the row is released whether or not it was added.
inline void AddNumberedRow(_Zeilen& zeilen, CInterfacePtr<_Zeile> row, int32_t number) {
  CBstr key = CBstr::FromUtf8(ToText(number));
  BSTR rawKey = key.Get();
  _Zeile* raw = row.Detach();
  CInterfacePtr<_Zeile> added;
  const HRESULT hr = zeilen.Add(&raw, &rawKey, added.Receive());
  if (raw != nullptr) raw->Release();
  RaiseIfFailed(hr);
}

// Zeilen.Add without a key, at the end; the row is released whether or not it was added.
inline void AddUnkeyedRow(_Zeilen& zeilen, CInterfacePtr<_Zeile> row) {
  BSTR noKey = nullptr;
  _Zeile* raw = row.Detach();
  CInterfacePtr<_Zeile> added;
  const HRESULT hr = zeilen.Add(&raw, &noKey, added.Receive());
  if (raw != nullptr) raw->Release();
  RaiseIfFailed(hr);
}
