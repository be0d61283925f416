// ResultRowTestAccess.h - reading the columns of a result row in the row builders' tests: values,
// their properties and the order of the keys, each looked up by key as a caller does.
#pragma once

#include "selection-library/interface/Auswahlliste.h"
#include "selection-library/interface/CorvaneTypeLibrary.h"
#include "selection-library/interface/ResultCollections.h"
#include "selection-library/runtime-kit/BasicRuntime.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

// Sets one of the code properties (motor, Regler, Versorgung, ...) of the selection.
inline HRESULT PutCodeProperty(HRESULT (CAuswahlliste::*setter)(BSTR*), CAuswahlliste& selection,
                               std::u16string_view code) {
  CBstr value(code);
  BSTR raw = value.Get();
  return (selection.*setter)(&raw);
}

inline CInterfacePtr<_Wert> ColumnOf(_Zeile& row, CVariantValue index) {
  CInterfacePtr<_Werte> werte;
  EXPECT_EQ(S_OK, row.get_Werte(werte.Receive()));
  CInterfacePtr<_Wert> column;
  if (werte && FAILED(werte->get_Item(index.Ptr(), column.Receive()))) return {};
  return column;
}

// The value of the column with the key, Empty when the row has none.
inline CVariantValue ValueOf(_Zeile& row, std::u16string_view key) {
  CVariantValue value;
  CInterfacePtr<_Wert> column = ColumnOf(row, CVariantValue(key));
  if (column) {
    EXPECT_EQ(S_OK, column->get_Value(value.Ptr()));
  }
  return value;
}

inline double NumberOf(_Zeile& row, std::u16string_view key) {
  const CVariantValue value = ValueOf(row, key);
  EXPECT_EQ(VT_R8, value.Type()) << Utf16ToUtf8(key);
  return value.Type() == VT_R8 ? value.Get().dblVal : -1.0;
}

inline std::string TextOf(_Zeile& row, std::u16string_view key) {
  const CVariantValue value = ValueOf(row, key);
  return value.Type() == VT_BSTR ? BstrToUtf8(value.Get().bstrVal) : "<no text>";
}

// A text property of the column with the key ("" when the row has none).
inline std::string ColumnPropertyOf(_Zeile& row, std::u16string_view key, HRESULT (_Wert::*getter)(BSTR*)) {
  CInterfacePtr<_Wert> column = ColumnOf(row, CVariantValue(key));
  CBstr text;
  if (column) {
    EXPECT_EQ(S_OK, (column.Get()->*getter)(text.Receive()));
  }
  return text.ToUtf8();
}
inline std::string SymbolOf(_Zeile& row, std::u16string_view key) {
  return ColumnPropertyOf(row, key, &_Wert::get_Symbol);
}
inline std::string ElementNameOf(_Zeile& row, std::u16string_view key) {
  return ColumnPropertyOf(row, key, &_Wert::get_ElementName);
}
inline std::string UnitOf(_Zeile& row, std::u16string_view key) {
  return ColumnPropertyOf(row, key, &_Wert::get_Unit);
}

inline int32_t DigitsOf(_Zeile& row, std::u16string_view key) {
  CInterfacePtr<_Wert> column = ColumnOf(row, CVariantValue(key));
  int32_t digits = -1;
  if (column) {
    EXPECT_EQ(S_OK, column->get_DigitsAfterDC(&digits));
  }
  return digits;
}

// The properties of the column with the key besides its value.
inline void ExpectColumnLayout(_Zeile& row, std::u16string_view key, std::string_view elementName,
                               std::string_view symbol, std::string_view unit, int32_t digits) {
  EXPECT_EQ(elementName, ElementNameOf(row, key));
  EXPECT_EQ(symbol, SymbolOf(row, key));
  EXPECT_EQ(unit, UnitOf(row, key));
  EXPECT_EQ(digits, DigitsOf(row, key));
}

// The keys in their order: each key finds the column at its position, and the row has no more.
inline void ExpectKeysInOrder(_Zeile& row, const std::vector<std::u16string>& keys) {
  CInterfacePtr<_Werte> werte;
  ASSERT_EQ(S_OK, row.get_Werte(werte.Receive()));
  int32_t count = 0;
  ASSERT_EQ(S_OK, werte->get_Count(&count));
  EXPECT_EQ(static_cast<int32_t>(keys.size()), count);
  for (size_t i = 0; i < keys.size(); ++i) {
    SCOPED_TRACE(Utf16ToUtf8(keys[i]));
    CInterfacePtr<_Wert> byKey = ColumnOf(row, CVariantValue(keys[i]));
    CInterfacePtr<_Wert> byPosition = ColumnOf(row, CVariantValue(static_cast<int32_t>(i + 1)));
    EXPECT_TRUE(byKey && byKey.Get() == byPosition.Get());
  }
}

// A column as a row builder's table states it: its key, group caption, label, unit, value and
// digits.
struct SNumberColumn {
  const char16_t* key;
  const char* elementName;
  const char* symbol;
  const char* unit;
  double value;
  int32_t digits;
};
struct STextColumn {
  const char16_t* key;
  const char* elementName;
  const char* symbol;
  const char* unit;
  const char* value;
  int32_t digits;
};
// Each column's properties; numbers within the relative tolerance of the figures worked out.
inline void ExpectColumns(_Zeile& row, const std::vector<SNumberColumn>& columns, double relativeTolerance) {
  for (const SNumberColumn& column : columns) {
    SCOPED_TRACE(Utf16ToUtf8(column.key));
    EXPECT_NEAR(column.value, NumberOf(row, column.key), std::abs(column.value) * relativeTolerance + 1e-12);
    EXPECT_EQ(column.elementName, ElementNameOf(row, column.key));
    EXPECT_EQ(column.symbol, SymbolOf(row, column.key));
    EXPECT_EQ(column.unit, UnitOf(row, column.key));
    EXPECT_EQ(column.digits, DigitsOf(row, column.key));
  }
}
inline void ExpectColumns(_Zeile& row, const std::vector<STextColumn>& columns) {
  for (const STextColumn& column : columns) {
    SCOPED_TRACE(Utf16ToUtf8(column.key));
    EXPECT_EQ(column.value, TextOf(row, column.key));
    EXPECT_EQ(column.elementName, ElementNameOf(row, column.key));
    EXPECT_EQ(column.symbol, SymbolOf(row, column.key));
    EXPECT_EQ(column.unit, UnitOf(row, column.key));
    EXPECT_EQ(column.digits, DigitsOf(row, column.key));
  }
}

// Columns whose values are 16-bit integers.
inline void ExpectIntegerColumns(_Zeile& row,
                                 const std::vector<std::pair<std::u16string_view, int16_t>>& columns) {
  for (const auto& [key, expected] : columns) {
    SCOPED_TRACE(Utf16ToUtf8(key));
    const CVariantValue value = ValueOf(row, key);
    EXPECT_EQ(VT_I2, value.Type());
    EXPECT_EQ(expected, value.Get().iVal);
  }
}

inline CInterfacePtr<_Zeile> RowOf(_Zeilen& rows, std::u16string_view key) {
  CInterfacePtr<_Zeile> row;
  CVariantValue index(key);
  EXPECT_EQ(S_OK, rows.get_Item(index.Ptr(), row.Receive())) << Utf16ToUtf8(key);
  return row;
}

inline int32_t CountOf(_Zeilen& rows) {
  int32_t count = -1;
  EXPECT_EQ(S_OK, rows.get_Count(&count));
  return count;
}

inline int32_t RowNumberOf(_Zeile& row) {
  int32_t number = -1;
  EXPECT_EQ(S_OK, row.get_RowNumber(&number));
  return number;
}
