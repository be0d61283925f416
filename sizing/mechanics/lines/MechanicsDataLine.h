// MechanicsDataLine.h - one input line of a mechanics page and the button it carries.
//
// A line carries its identity, texts, unit, value as text, the calculator or typical-values
// button and, for the multi-valued kinds (choice of quantity, multi-line text, combo box), the
// alternatives. Multi-valued fields hold one element per alternative separated by "|"; a field
// without separator is one element, the whole text.
#pragma once

#include "foundation/text/CLunexString.h"

// The separator of the elements of a multi-valued field.
inline constexpr char kLineElementSeparator = '|';

// Line kinds.
enum MechanicsLineKind : int {
  kLinePlainValue = 1,
  kLineValueWithUnit = 2,
  kLineChoiceOfQuantity = 3,
  kLineMultiLineText = 4,
  kLineComboBox = 5,
  kLineDerived = 6,
  kLineSimpleDerived = 7,
  kLineTitle = 8,
  kLineEmpty = 9,
  kLineSimpleStringEdit = 10,
};

// The fields that may hold one element per alternative.
enum class MechanicsLineField { Id, Text, Symbol, DisplayUnit, Value };

// The button of a line: a calculator (type 2) or a list of typical values (type 3).
class LineHandler {
public:
  static constexpr int kTypeNone = 0;
  static constexpr int kTypeCalculator = 2;
  static constexpr int kTypeTypicalValues = 3;
  // The picture of a calculator button.
  static constexpr const char* kCalculatorImage = "/QuindleImages/calc.bmp";

  void Reset() { *this = LineHandler(); }
  void SetCalculatorKind(int kind) {
    m_calculatorKind = kind;
    m_type = kTypeCalculator;
  }
  void SetTypicalValuesKind(int kind) {
    m_typicalValuesKind = kind;
    m_type = kTypeTypicalValues;
  }
  // The kind only when the button is of that type; false and kind untouched otherwise.
  [[nodiscard]] bool GetCalculatorKind(int& kind) const;
  [[nodiscard]] bool GetTypicalValuesKind(int& kind) const;
  int GetType() const { return m_type; }

  CLunexString m_imagePath;
  CLunexString m_tooltip;

private:
  int m_typicalValuesKind = 0;
  int m_calculatorKind = 0;
  int m_type = kTypeNone;
};

class MechanicsDataLine {
public:
  void Reset() { *this = MechanicsDataLine(); }
  // Kinds 3, 4 and 5.
  bool IsMultiValued() const;
  // Not multi-valued: 0; otherwise index when below the alternative count, else unchanged.
  void SetSelectedIndex(int index);
  // Not multi-valued: 0; otherwise count when the selected index is below it, else unchanged.
  void SetAlternativeCount(int count);
  // Not multi-valued or an empty field: the whole field; otherwise element index, "" when the
  // field has fewer elements.
  CLunexString GetElement(MechanicsLineField field, int index) const;
  CLunexString GetSelectedElement(MechanicsLineField field) const {
    return GetElement(field, m_selectedIndex);
  }
  // Number of separators plus 1.
  int GetElementCount(MechanicsLineField field) const;
  // Not multi-valued, an empty field or no element index: nothing; otherwise element index
  // becomes text, the other elements and separators kept.
  void SetElement(MechanicsLineField field, int index, const CLunexString& text);
  void SetSelectedElement(MechanicsLineField field, const CLunexString& text) {
    SetElement(field, m_selectedIndex, text);
  }
  // The unit id "114" is recorded as "36" (one unit under two ids).
  void SetDisplayUnit(const CLunexString& unit);

  int m_kind = kLinePlainValue;
  CLunexString m_id;
  CLunexString m_text;
  CLunexString m_tooltip;
  CLunexString m_symbol;
  CLunexString m_unitKind;
  CLunexString m_unit;
  CLunexString m_displayUnit;
  CLunexString m_itemHandler;
  CLunexString m_value;
  LineHandler m_handler;
  int m_selectedIndex = 0;
  int m_alternativeCount = 0;
  bool m_selected = false;

private:
  const CLunexString& FieldText(MechanicsLineField field) const;
  CLunexString& FieldText(MechanicsLineField field);
};

// The unit id "114" read as "36"; other ids unchanged.
CLunexString NormalizeUnitId(const CLunexString& unit);
