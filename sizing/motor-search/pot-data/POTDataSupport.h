// POTDataSupport.h - what the quick-profile data classes share: the acceleration computed from
// a speed and a time, and the texts of their profile tables.
#pragma once

#include "catalogue/objects/CQNTechvalue.h"
#include "foundation/text/CLunexString.h"
#include "foundation/text/CLunexStringList.h"

namespace pot_data {

// A new value of 0 in the application's unit of the dimension, or in the fallback unit when no
// application answers one (a value without a unit would never convert).
CQNTechvalue* NewZeroValue(const char* dimension, const char* fallbackUnit);

// result (kept in resultUnit) = speed (read in speedUnit) / time (read in s). An invalid quotient
// (a time of 0) or a missing operand writes 0.
void ComputeTimedAcceleration(const CQNTechvalue* speed, const char* speedUnit, const CQNTechvalue* time,
                              const char* resultUnit, CQNTechvalue& result);
// The number in the unit's display format followed by the unit's text.
CLunexString ValueText(double number, const char* unit);
// The held value converted into the unit, as ValueText writes it; "-" when there is none.
CLunexString TechvalueText(const CQNTechvalue* value, const char* unit);
// The six translated column titles; accelerationTitle and speedTitle name the two middle ones,
// loadTitle the last.
void AppendTitles(CLunexStringList& titles, const char* accelerationTitle, const char* speedTitle,
                  const char* loadTitle);

// The row headers in the order of the profile table: the speed gear (4) before the work (3).
inline constexpr const char* kRowHeaders[6] = {"FastProfileRowHeader1", "FastProfileRowHeader2",
                                               "FastProfileRowHeader4", "FastProfileRowHeader3",
                                               "FastProfileRowHeader5", "FastProfileRowHeader6"};

}  // namespace pot_data
