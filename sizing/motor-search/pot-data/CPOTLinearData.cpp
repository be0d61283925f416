// CPOTLinearData.cpp - the linear quick profile: its values, page exchange, table and points.
#include "motor-search/pot-data/CPOTLinearData.h"

#include "mechanics/framework/PageUtilities.h"
#include "motor-search/pot-data/POTDataSupport.h"

namespace {

// Keeps the linear quick profile as named values and drives construction and page exchange from
// one table of rows. The constructor adds a zero value for each row, while reading and writing
// touch only the rows with a page key, after the base class has handled its own part. Effective
// accelerations are either the held inputs or are computed from the speed-gear speed and a time
// into shared results. The table rows and working points are then built from these values and from
// the phase forces stored through the setters.
struct LinearValue {
  const char* name;
  const char* dimension;
  const char* fallbackUnit;
  const char* key;  // null: not exchanged with the page
};
// The six inputs have a page key and the six forces have none. The getters and setters find values
// by these names as strings, so renaming a row here without them still compiles but breaks the
// lookup.
constexpr LinearValue kLinearValues[] = {
    {"ID_ACCELERATION", "25", "81", "DLGDATA.DLGVARS.IDD_RELATIVE_ONTIME.ACCELERATION"},
    {"ID_BRAKE", "25", "81", "DLGDATA.DLGVARS.IDD_RELATIVE_ONTIME.BRAKE"},
    {"ID_SPEED_GEAR_SPEED", "5", "20", "DLGDATA.DLGVARS.IDD_RELATIVE_ONTIME.SPEED"},
    {"ID_WORK_SPEED", "5", "20", "DLGDATA.DLGVARS.IDD_RELATIVE_ONTIME.WORK_SPEED"},
    {"ID_WORK_INPUT_FORCE", "8", "33", "DLGDATA.DLGVARS.IDD_RELATIVE_ONTIME.WORK_FORCE"},
    {"ID_EFFECTIVE_TRAVEL", "2", "3", "DLGDATA.DLGVARS.IDD_RELATIVE_ONTIME.EFFECTIVE_TRAVEL"},
    {"ID_ACCELERATION_FORCE", "8", "33", nullptr},
    {"ID_BRAKE_FORCE", "8", "33", nullptr},
    {"ID_WORK_FORCE", "8", "33", nullptr},
    {"ID_SPEED_GEAR_FORCE", "8", "33", nullptr},
    {"ID_WAIT_WITH_POWER_FORCE", "8", "33", nullptr},
    {"ID_WAIT_WITHOUT_POWER_FORCE", "8", "33", nullptr},
};

// One result per direction for the whole class, as the callers read it at once.
CQNTechvalue& AccelerationResult() {
  // The static object outlives every profile, so a pointer to it stays usable, but its number
  // changes with the next timed call on any object.
  static CQNTechvalue result("81", 0);
  return result;
}
CQNTechvalue& DecelerationResult() {
  // Separate from the acceleration result, so a caller can hold both directions at once.
  static CQNTechvalue result("81", 0);
  return result;
}

}  // namespace

CPOTLinearData::CPOTLinearData(const CQNTechvalue& movedMass) : APOTData(movedMass) {
  // Forces are added too: a setter converts into the held value's unit and so needs a value to be
  // there.
  for (const LinearValue& value : kLinearValues)
    AddTechvalue(value.name, pot_data::NewZeroValue(value.dimension, value.fallbackUnit));
}

void CPOTLinearData::ReadFromDialog(const CLunexString& root) {
  APOTData::ReadFromDialog(root);
  for (const LinearValue& value : kLinearValues) {
    // A value the page did not post keeps its number.
    if (value.key != nullptr) (void)ReadTechvalueFromStore(root, value.key, value.name);
  }
}

void CPOTLinearData::WriteToDialog(const CLunexString& root) const {
  APOTData::WriteToDialog(root);
  for (const LinearValue& value : kLinearValues) {
    if (value.key != nullptr) WriteTechvalueToStore(root, value.key, value.name);
  }
}

const CQNTechvalue* CPOTLinearData::GetEffectiveAcceleration() const {
  // The held input comes back in its own unit, the timed result in "81", so callers should name
  // the unit when reading the number.
  if (!IsAccelerateTimeGiven()) return GetTechvalue("ID_ACCELERATION");
  // A speed-gear speed of 2 m/s reached in 0.5 s gives 4 m/s².
  pot_data::ComputeTimedAcceleration(GetSpeedGearSpeed(), "20", GetAccelerateTime(), "81",
                                     AccelerationResult());
  return &AccelerationResult();
}

const CQNTechvalue* CPOTLinearData::GetEffectiveDeceleration() const {
  if (!IsBrakeTimeGiven()) return GetTechvalue("ID_BRAKE");
  // Braking also starts from the speed-gear speed, not from the work speed.
  pot_data::ComputeTimedAcceleration(GetSpeedGearSpeed(), "20", GetBrakeTime(), "81", DecelerationResult());
  return &DecelerationResult();
}

void CPOTLinearData::GetTableRows(std::vector<CLunexStringList>& rows) const {
  using pot_data::TechvalueText;
  using pot_data::ValueText;
  CQNTechvalue mass;
  GetMovedMass(mass);
  const CLunexString massText = ValueText(mass.GetValue("28"), "28");
  const CLunexString workForce = TechvalueText(GetTechvalue("ID_WORK_INPUT_FORCE"), "33");
  // The accelerations are copied at once: the timed ones share one result per direction.
  const CLunexString acceleration = TechvalueText(GetEffectiveAcceleration(), "81");
  const CLunexString deceleration = TechvalueText(GetEffectiveDeceleration(), "81");
  // The row order has to match pot_data::kRowHeaders, which the loop below reads with the same
  // index. A "-" fills a column that does not apply to the phase.
  const CLunexString cells[6][4] = {
      {ValueText(GetAccelerationOnTime(), "2"), acceleration, "-", "-"},
      {ValueText(GetBrakeOnTime(), "2"), deceleration, "-", "-"},
      {ValueText(GetSpeedGearOnTime(), "2"), "-", TechvalueText(GetSpeedGearSpeed(), "20"), "-"},
      {ValueText(GetWorkOnTime(), "2"), "-", TechvalueText(GetWorkSpeed(), "20"), workForce},
      {ValueText(GetWaitWithPowerOnTime(), "2"), "-", "-", workForce},
      {ValueText(GetWaitWithoutPowerOnTime(), "2"), "-", "-", "-"},
  };
  for (int row = 0; row < 6; ++row) {
    CLunexStringList texts;
    texts.Add(Translate(pot_data::kRowHeaders[row]));
    texts.Add(cells[row][0]);
    texts.Add(cells[row][1]);
    texts.Add(cells[row][2]);
    // The mass is the same in each row, so it is not part of the cells; it goes between the speed
    // and the force to match the column order.
    texts.Add(massText);
    texts.Add(cells[row][3]);
    // Rows are appended, so whatever the caller already has in the list stays.
    rows.push_back(texts);
  }
}

void CPOTLinearData::GetTableTitles(CLunexStringList& titles) const {
  pot_data::AppendTitles(titles, "MPTitle Acceleration", "MPTitle Speed", "MPTitle WorkingForce");
}

void CPOTLinearData::GetWorkingPoints(std::vector<std::pair<double, double>>& points) const {
  // Emptied before the null check, so a missing speed leaves no points instead of old ones.
  points.clear();
  const CQNTechvalue* speedGear = GetSpeedGearSpeed();
  const CQNTechvalue* work = GetWorkSpeed();
  if (speedGear == nullptr || work == nullptr) return;
  const double top = speedGear->GetValue("21");
  // With a speed-gear speed of 3 and a work speed of 1, the points lie at speeds 3, 3, 3, 1 and 0.
  // The wait without power adds no point.
  points = {{top, GetAccelerationLoadValue()},
            {top, GetBrakeLoadValue()},
            {top, GetSpeedGearLoadValue()},
            {work->GetValue("21"), GetWorkLoadValue()},
            {0.0, GetWaitWithPowerLoadValue()}};
}
