// RotaryKnifeValues.cpp - units, page exchange and geometry of the rotary-knife input modes.
#include "profiles/rotaryknife/RotaryKnifeValues.h"

#include "catalogue/objects/CQNTechvalue.h"
#include "catalogue/units/UnitFormatTable.h"
#include "mechanics/axis/IApplicationShell.h"
#include "mechanics/framework/PageUtilities.h"
#include "motion/profile/CMotionProfile.h"
#include "motion/special/ABaseRotaryKnifeData.h"

namespace {

// The knife circle has always been computed with this many digits of π.
constexpr double kKnifePi = 3.141592653589794;

// The calculation unit of a dimension, for a value created before a shell answers.
const char* KnifeCalculationUnit(const char* dimension) {
  const CLunexString id(dimension);
  if (id == "22") return "71";
  if (id == "5") return "20";
  // Every other dimension ends here, so a value table that brings in a dimension with another
  // calculation unit needs its own branch above.
  return "3";
}

CLunexString KnifeDefaultUnit(const char* dimension) {
  // The shell is asked anew on each call. A missing shell and an empty answer both end in the
  // calculation unit, so the result is not empty in either case.
  IApplicationShell* shell = GetApplicationShell();
  const CLunexString unit = shell != nullptr ? shell->GetDefaultUnit(dimension) : CLunexString();
  return unit.IsEmpty() ? CLunexString(KnifeCalculationUnit(dimension)) : unit;
}

}  // namespace

void SetRotaryKnifeValuesToZero(CMotionPhaseData& data, std::span<const RotaryKnifeValue> values) {
  for (const RotaryKnifeValue& value : values) {
    const CQNTechvalue zero(KnifeDefaultUnit(value.dimension), 0);
    // The first call on fresh data adds the entries, and later calls overwrite them under the same
    // name. The function therefore serves both for creating the values and for resetting them.
    if (data.GetTechvalue(value.name) == nullptr) {
      data.AddTechvalue(value.name, new CQNTechvalue(zero));
    } else {
      data.SetTechvalue(value.name, &zero);
    }
  }
}

void ReadRotaryKnifeValues(CMotionPhaseData& data, const CLunexString& root, const CLunexString& node,
                           std::span<const RotaryKnifeValue> values) {
  for (const RotaryKnifeValue& value : values) {
    (void)data.ReadTechvalueFromStore(root, node + "." + value.variable, value.name);
  }
}

void WriteRotaryKnifeValues(const CMotionPhaseData& data, const CLunexString& root, const CLunexString& node,
                            std::span<const RotaryKnifeValue> values) {
  for (const RotaryKnifeValue& value : values)
    data.WriteTechvalueToStore(root, node + "." + value.variable, value.name);
}

CPQCalc KnifeCircle(const ABaseRotaryKnifeData& data) {
  // Circumference from diameter: 200 gives about 628.3.
  return CPQCalc(data.GetData().GetDouble("ID_MECHANICS_CROSS_CUTTER_DIAMETER", "3")) * kKnifePi;
}

CPQCalc KnifeCutArc(const CPQCalc& circle, double angleDegrees) {
  // The angle's share of a full turn: 90 degrees on a circle of 628 gives an arc of 157. The
  // result has the unit of the circle passed in.
  return (CPQCalc(angleDegrees) * circle) / 360.0;
}

int KnifeCount(const ABaseRotaryKnifeData& data) {
  // The cast drops any fraction, so a stored 2.9 counts as 2 knives.
  return static_cast<int>(data.GetData().GetDouble("ID_MECHANICS_NUMBER_KNIFES", ""));
}

CLunexString KnifeReportValue(const CMotionPhaseData& data, const char* name) {
  const CQNTechvalue* value = data.GetTechvalue(name);
  // A name that the data does not hold gives an empty text instead of a formatted zero.
  return value != nullptr ? FormatTechValueText(*value, GetUnitFormatTable(), true, false) : CLunexString();
}

void WriteKnifePhaseTypes(const CLunexString& root, const CLunexString& node, const CMotionProfile& profile,
                          bool minimal) {
  const CLunexString base =
      JoinStoreKey(root, node + (minimal ? ".MIN_MOTION_PROFILE" : ".MAX_MOTION_PROFILE"));
  for (int index = 0; index < profile.GetPhaseCount(); ++index) {
    const AMotionPhase* phase = profile.GetPhase(index);
    // A skipped phase still uses up its index. With another kind at position 1, phases 0 and 2
    // write rows [0] and [2], which keeps each type in the row of its own phase.
    if (phase == nullptr || phase->GetKind() != 1) continue;
    CLunexString row;
    row.Format("%s[%d]", base.c_str(), index);
    SetStoreText(JoinStoreKey(row, "TYPE"), GetAppText(phase->GetPhaseType()));
  }
}
