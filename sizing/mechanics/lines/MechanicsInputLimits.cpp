// MechanicsInputLimits.cpp - the field limits of the mechanics pages and their messages.
#include "mechanics/lines/MechanicsInputLimits.h"

#include <charconv>
#include <cmath>
#include <string>
#include <utility>
#include <vector>

#include "catalogue/objects/CQNTechvalue.h"
#include "catalogue/objects/CVariant.h"
#include "foundation/log/QNLogTrace.h"
#include "foundation/text/FormatCheck.h"
#include "mechanics/framework/PageUtilities.h"
#include "mechanics/lines/MechanicsDataLines.h"

namespace {

constexpr const char* kAboveZero = "RANGE_ABOVE_ZERO";
constexpr const char* kEfficiencyRange = "RANGE_EFFICIENCY";
constexpr const char* kAtLeastOne = "RANGE_AT_LEAST_ONE";
constexpr const char* kAnyNumber = "RANGE_ANY_NUMBER";
// The dimensionless unit in which an efficiency of 1 is 100 %.
constexpr const char* kRatioUnit = "1";

// The three kinds of bounds: above 0 (a lever, a lead, a ratio the load divides by), an
// efficiency above 0 and at most 1 (100 %), a count from 1.
constexpr bool kRequired = true;
constexpr SInputLimit AboveZero(const char* id, bool required = false) {
  return {id, "", 0.0, false, false, 0.0, required, false, kAboveZero};
}
constexpr SInputLimit Efficiency(const char* id) {
  return {id, kRatioUnit, 0.0, false, true, 1.0, false, false, kEfficiencyRange};
}
constexpr SInputLimit Count(const char* id) {
  return {id, "", 1.0, true, false, 0.0, false, true, kAtLeastOne};
}

// Lines that are not listed take any number.
constexpr SInputLimit kMechanicsInputLimits[] = {
    AboveZero("MID_PULLEY_DIAMETER", kRequired),
    AboveZero("MID_PINION_DIAMETER", kRequired),
    AboveZero("MID_ROLL_FEED_DIAMETER", kRequired),
    AboveZero("MID_SPINDLE_SLOPE", kRequired),
    // The roller feed and the rotary knife check these before "Next" with their own messages;
    // a connection element checks its ratio itself.
    AboveZero("MID_DIAMETER_FEED_ROLLERS"),
    AboveZero("MID_DIAMETER_STRAIGHTENING_ROLLERS"),
    AboveZero("MID_DIAMETER_ROLLERS"),
    AboveZero("MID_GEAR_RATIO"),
    Efficiency("MID_EFFICIENCY"),
    Efficiency("MID_EFFICIENCY_STRAIGHTENING_ROLLERS"),
    Count("MID_NUMBER_OF_MOTORS"),
    Count("MID_NUMBER_OF_KNIVES"),
};

// The line id without the "_<number>" of a connection element's line.
CLunexString LimitIdOf(const CLunexString& lineId) {
  const size_t underscore = lineId.rfind('_');
  if (underscore == std::string::npos || underscore + 1 == lineId.size()) return lineId;
  for (size_t i = underscore + 1; i < lineId.size(); ++i) {
    if (lineId[i] < '0' || lineId[i] > '9') return lineId;
  }
  return lineId.substr(0, underscore);
}

// The whole text as a number in the "C" rules, a decimal comma read as the point.
bool ReadTypedNumber(CLunexString text, double& number) {
  text.Trim();
  // A minus sign as typography writes it (U+2212) is the sign a keyboard's hyphen gives.
  text.Replace("\xE2\x88\x92", "-");
  if (!text.empty() && text[0] == '+') text = text.substr(1);
  if (text.find('.') == std::string::npos && text.find(',') == text.rfind(',')) text.Replace(",", ".");
  if (text.empty()) return false;
  const char* end = text.c_str() + text.size();
  const auto [at, error] = std::from_chars(text.c_str(), end, number);
  return error == std::errc() && at == end && std::isfinite(number);
}

// The translated pattern of two texts (the line, the values it takes), or both plainly.
CLunexString FillInputPattern(const char* messageKey, const CLunexString& label, const CLunexString& range) {
  const CLunexString pattern = GetAppText(messageKey);
  constexpr EFormatArgKind text = EFormatArgKind::String;
  if (IsSafeFormat(pattern.c_str(), {text, text}))
    return CLunexString().Format(pattern.c_str(), label.c_str(), range.c_str());
  QNLogTrace::GetInstance().GetStream() << "MakeInputMessage(): the text of " << messageKey
                                        << " is not a pattern of two texts; shown plainly\n";
  return label + ": " + pattern + " (" + range + ")";
}

CLunexString RangeTextOf(const CLunexString& lineId) {
  const SInputLimit* limit = FindInputLimit(lineId);
  return GetAppText(limit != nullptr ? limit->rangeText : kAnyNumber);
}

}  // namespace

const SInputLimit* FindInputLimit(const CLunexString& lineId) {
  const CLunexString id = LimitIdOf(lineId);
  for (const SInputLimit& limit : kMechanicsInputLimits) {
    if (id == limit.id) return &limit;
  }
  return nullptr;
}

bool IsWithinInputLimit(const CLunexString& lineId, double number, const CLunexString& unit) {
  const SInputLimit* limit = FindInputLimit(lineId);
  if (limit == nullptr) return std::isfinite(number);
  double value = number;
  if (limit->unit[0] != '\0' && !unit.IsEmpty()) value = CQNTechvalue(unit, number).GetValue(limit->unit);
  if (!std::isfinite(value)) return false;
  if (limit->whole && value != std::floor(value)) return false;
  if (limit->minimumIncluded ? value < limit->minimum : value <= limit->minimum) return false;
  return !limit->hasMaximum || value <= limit->maximum;
}

EInputCheck CheckTypedInput(const CLunexString& lineId, const CLunexString& typed, const CLunexString& unit,
                            double& number) {
  CLunexString text = typed;
  if (text.Trim().IsEmpty()) return EInputCheck::Empty;
  double read = 0.0;
  if (!ReadTypedNumber(text, read)) return EInputCheck::NotANumber;
  // The page has always taken a value without its sign.
  read = std::fabs(read);
  if (!IsWithinInputLimit(lineId, read, unit)) return EInputCheck::OutOfRange;
  number = read;
  return EInputCheck::Accepted;
}

CLunexString MakeInputMessage(EInputCheck check, const CLunexString& lineId, const CLunexString& label) {
  const char* key = check == EInputCheck::Empty        ? "MSG_INPUT_EMPTY"
                    : check == EInputCheck::NotANumber ? "MSG_INPUT_NOT_A_NUMBER"
                                                       : "MSG_INPUT_OUT_OF_RANGE";
  return FillInputPattern(key, label, RangeTextOf(lineId));
}

CLunexString MakeRequiredInputMessage(const CLunexString& lineId, const CLunexString& label) {
  return FillInputPattern("MSG_INPUT_REQUIRED", label, RangeTextOf(lineId));
}

bool CheckRequiredLines(const MechanicsDataLines& lines, CLunexString& message) {
  std::vector<std::pair<CLunexString, MechanicsDataLine>> collected;
  lines.Collect(collected);
  for (const auto& [id, line] : collected) {
    const SInputLimit* limit = FindInputLimit(line.m_id);
    if (limit == nullptr || !limit->required) continue;
    const double number = CVariant(line.m_value).ToDouble();
    const CLunexString& unit = line.m_displayUnit.IsEmpty() ? line.m_unit : line.m_displayUnit;
    if (IsWithinInputLimit(line.m_id, number, unit)) continue;
    message = MakeRequiredInputMessage(line.m_id, line.m_text);
    return false;
  }
  return true;
}
