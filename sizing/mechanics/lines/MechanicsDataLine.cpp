// MechanicsDataLine.cpp - the input-line record and its button.
#include "mechanics/lines/MechanicsDataLine.h"

#include <string>

// Gives access to the parts of one input line: the kind of its button, and the elements of fields
// that hold one text per alternative. Element reads and writes both pick the field through
// FieldText and find the element's range with FindElement. The setters check the selected index
// and the alternative count against each other, so a multi-valued line needs its count before a
// non-zero index.
bool LineHandler::GetCalculatorKind(int& kind) const {
  if (m_type != kTypeCalculator) return false;
  kind = m_calculatorKind;
  return true;
}

bool LineHandler::GetTypicalValuesKind(int& kind) const {
  if (m_type != kTypeTypicalValues) return false;
  kind = m_typicalValuesKind;
  return true;
}

CLunexString NormalizeUnitId(const CLunexString& unit) { return unit == "114" ? CLunexString("36") : unit; }

namespace {

// The start and length of element index in text; false when there is none.
bool FindElement(const std::string& text, int index, size_t& start, size_t& length) {
  start = 0;
  for (int i = 0; i < index; ++i) {
    // For "a||c", index 1 gives start 2 and length 0, an empty element that still counts as found;
    // index 3 runs out of separators and fails.
    const size_t separator = text.find(kLineElementSeparator, start);
    if (separator == std::string::npos) return false;
    start = separator + 1;
  }
  const size_t end = text.find(kLineElementSeparator, start);
  length = (end == std::string::npos ? text.size() : end) - start;
  return true;
}

}  // namespace

bool MechanicsDataLine::IsMultiValued() const {
  return m_kind == kLineChoiceOfQuantity || m_kind == kLineMultiLineText || m_kind == kLineComboBox;
}

void MechanicsDataLine::SetSelectedIndex(int index) {
  if (!IsMultiValued()) {
    m_selectedIndex = 0;
  } else if (index < m_alternativeCount) {
    m_selectedIndex = index;
  }
}

void MechanicsDataLine::SetAlternativeCount(int count) {
  if (!IsMultiValued()) {
    m_alternativeCount = 0;
  } else if (m_selectedIndex < count) {
    // With index 2 selected, a count of 2 is refused and the old count stays, so lower the index
    // before shortening the list.
    m_alternativeCount = count;
  }
}

CLunexString MechanicsDataLine::GetElement(MechanicsLineField field, int index) const {
  const CLunexString& text = FieldText(field);
  if (!IsMultiValued() || text.IsEmpty()) return text;
  size_t start = 0;
  size_t length = 0;
  if (index < 0 || !FindElement(text, index, start, length)) return CLunexString();
  return CLunexString(text.substr(start, length));
}

int MechanicsDataLine::GetElementCount(MechanicsLineField field) const {
  const CLunexString& text = FieldText(field);
  // An empty field still counts as one element, and "a|b|" as three.
  int count = 1;
  for (char ch : text) count += ch == kLineElementSeparator ? 1 : 0;
  return count;
}

void MechanicsDataLine::SetElement(MechanicsLineField field, int index, const CLunexString& text) {
  CLunexString& target = FieldText(field);
  // An empty field stays empty, since it has no element to replace; fill it with its separators
  // first.
  if (!IsMultiValued() || target.IsEmpty() || index < 0) return;
  size_t start = 0;
  size_t length = 0;
  if (!FindElement(target, index, start, length)) return;
  target.replace(start, length, text);
}

void MechanicsDataLine::SetDisplayUnit(const CLunexString& unit) { m_displayUnit = NormalizeUnitId(unit); }

const CLunexString& MechanicsDataLine::FieldText(MechanicsLineField field) const {
  switch (field) {
    case MechanicsLineField::Id:
      return m_id;
    case MechanicsLineField::Text:
      return m_text;
    case MechanicsLineField::Symbol:
      return m_symbol;
    case MechanicsLineField::DisplayUnit:
      return m_displayUnit;
    case MechanicsLineField::Value:
      break;
  }
  return m_value;
}

CLunexString& MechanicsDataLine::FieldText(MechanicsLineField field) {
  // The cast is sound because this overload runs only on a non-const line, whose fields are
  // themselves non-const.
  return const_cast<CLunexString&>(static_cast<const MechanicsDataLine&>(*this).FieldText(field));
}
