// POTDataSupport.cpp - the shared computation and texts of the quick-profile data.
#include "motor-search/pot-data/POTDataSupport.h"

#include "catalogue/units/UnitFormatTable.h"
#include "foundation/text/CPQCalc.h"
#include "mechanics/framework/PageUtilities.h"
#include "motion/internal/DefaultUnitOf.h"

namespace pot_data {

// The caller owns the returned object. DefaultUnitOf is asked on each call, so a later value
// follows the unit the application answers then.
CQNTechvalue* NewZeroValue(const char* dimension, const char* fallbackUnit) {
  const CLunexString unit = DefaultUnitOf(dimension);
  return new CQNTechvalue(unit.IsEmpty() ? CLunexString(fallbackUnit) : unit, 0);
}

// The quotient gets resultUnit as a label and is not converted, so speedUnit and resultUnit have
// to belong together: 2 m/s over 0.5 s gives 4 in m/s².
void ComputeTimedAcceleration(const CQNTechvalue* speed, const char* speedUnit, const CQNTechvalue* time,
                              const char* resultUnit, CQNTechvalue& result) {
  // Assigned whole: the result outlives every unit table it was made with.
  if (speed == nullptr || time == nullptr) {
    result = CQNTechvalue(resultUnit, 0);
    return;
  }
  // A time of 0 makes the quotient invalid instead of stopping the program, and the next line
  // turns that into 0.
  const CPQCalc quotient = CPQCalc(speed->GetValue(speedUnit)) / CPQCalc(time->GetValue("16"));
  result = CQNTechvalue(resultUnit, quotient.m_valid ? quotient.m_value : 0);
}

CLunexString ValueText(double number, const char* unit) {
  return FormatValueWithUnit(GetUnitFormatTable(), unit, true, false, number);
}

CLunexString TechvalueText(const CQNTechvalue* value, const char* unit) {
  return value != nullptr ? ValueText(value->GetValue(unit), unit) : CLunexString("-");
}

void AppendTitles(CLunexStringList& titles, const char* accelerationTitle, const char* speedTitle,
                  const char* loadTitle) {
  // The titles are added behind whatever the list already holds, in this fixed column order.
  for (const char* key : {"MPTitle PhaseType 2", "MPTitle Working Time", accelerationTitle, speedTitle,
                          "MPTitle Total Mass", loadTitle}) {
    titles.Add(Translate(key));
  }
}

}  // namespace pot_data
