// MechanicsDataLines.cpp - the ordered line collection.
#include "mechanics/lines/MechanicsDataLines.h"

#include "catalogue/objects/CVariant.h"

// Keeps the line records in one map by id and the display order in another, from running number to
// id. Additions write both, lookups and updates by id touch only the records, and Collect joins
// the two again. Posted values go straight into the held record, where the line's kind decides
// which field takes them.
bool MechanicsDataLines::AddLine(const MechanicsDataLine& line) {
  // Numbers grow until Clear, so key order is order of addition: adding A, B, A gives 1 A, 2 B, 3
  // A, and both A entries yield the later record.
  ++m_count;
  m_lines[line.m_id] = line;
  m_order[m_count] = line.m_id;
  return true;
}

bool MechanicsDataLines::GetLine(const CLunexString& id, MechanicsDataLine& line) const {
  const auto found = m_lines.find(id);
  if (found == m_lines.end()) return false;
  line = found->second;
  return true;
}

void MechanicsDataLines::UpdateLine(const MechanicsDataLine& line) {
  const auto found = m_lines.find(line.m_id);
  if (found != m_lines.end()) found->second = line;
}

void MechanicsDataLines::Collect(std::vector<std::pair<CLunexString, MechanicsDataLine>>& pairs) const {
  pairs.clear();
  for (const auto& [number, id] : m_order) {
    const auto found = m_lines.find(id);
    if (found != m_lines.end()) pairs.emplace_back(id, found->second);
  }
}

void MechanicsDataLines::CopyLinesTo(std::map<CLunexString, MechanicsDataLine>& lines) const {
  lines = m_lines;
}

void MechanicsDataLines::Clear() {
  m_lines.clear();
  m_order.clear();
  m_count = 0;
}

bool MechanicsDataLines::SetLineValueWithUnit(const CLunexString& unit, const CLunexString& id,
                                              const CLunexString& value) {
  CLunexString lineId = id;
  // WriteLine puts this prefix before a derived line's id, so it must go before the lookup.
  lineId.Replace("DERIVED", "");
  const auto found = m_lines.find(lineId);
  if (found == m_lines.end()) return false;
  MechanicsDataLine& line = found->second;
  switch (line.m_kind) {
    case kLinePlainValue:
    case kLineValueWithUnit:
    case kLineDerived:
    case kLineSimpleStringEdit:
      line.m_value = value;
      if (!unit.IsEmpty()) line.SetDisplayUnit(unit);
      break;
    case kLineChoiceOfQuantity:
      // Only the selected alternative changes: "5|7|9" with index 1 and value "8" becomes "5|8|9".
      line.SetSelectedElement(MechanicsLineField::Value, value);
      if (!unit.IsEmpty()) line.SetSelectedElement(MechanicsLineField::DisplayUnit, unit);
      break;
    default:
      break;
  }
  // True means the id was found, even when the line's kind took nothing.
  return true;
}

bool MechanicsDataLines::SetLineValue(const CLunexString& id, const CLunexString& value, bool indexMode) {
  const auto found = m_lines.find(id);
  if (found == m_lines.end()) return false;
  MechanicsDataLine& line = found->second;
  switch (line.m_kind) {
    case kLinePlainValue:
    case kLineComboBox:
    case kLineDerived:
    case kLineSimpleStringEdit:
      line.m_value = value;
      break;
    case kLineChoiceOfQuantity:
      if (indexMode) {
        // With three alternatives "2" selects the last, while "3" leaves the selection unchanged
        // and the result is still true.
        line.SetSelectedIndex(CVariant(value).ToInt());
      } else {
        line.SetSelectedElement(MechanicsLineField::Value, value);
      }
      break;
    default:
      break;
  }
  return true;
}
