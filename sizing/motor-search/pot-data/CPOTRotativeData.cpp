// CPOTRotativeData.cpp - the two rotative quick profiles: values, page exchange, table, points.
#include "motor-search/pot-data/CPOTRotativeData.h"

#include "mechanics/framework/PageUtilities.h"
#include "motor-search/pot-data/POTDataSupport.h"

namespace {

// What tells the two classes apart.
struct RotativeLayout {
  // The dimensions and fallback units are used only by the constructors, to create the zero
  // values; the other fields steer the calculation, the table and the working points.
  const char* accelerationDimension;
  const char* speedDimension;
  const char* accelerationFallback;  // the units without an application to answer them
  const char* speedFallback;
  const char* speedUnit;         // the speed read for a timed acceleration
  const char* accelerationUnit;  // the timed result
  // These two units serve the table only; calculations use the units above.
  const char* shownAcceleration;
  const char* shownSpeed;
  const char* accelerationTitle;
  const char* speedTitle;
  // Names of the held values that Points reads as speeds. They must name values that can be read
  // in "64", which is why the two layouts differ here.
  const char* speedGearPointName;
  const char* workPointName;
};
// The speeds entered for this layout are linear, so the working points take their speeds from two
// extra values, the ones ending in VELOCITY.
constexpr RotativeLayout kLinearMechanism = {.accelerationDimension = "25",
                                             .speedDimension = "5",
                                             .accelerationFallback = "81",
                                             .speedFallback = "20",
                                             .speedUnit = "20",
                                             .accelerationUnit = "81",
                                             .shownAcceleration = "81",
                                             .shownSpeed = "20",
                                             .accelerationTitle = "MPTitle Acceleration",
                                             .speedTitle = "MPTitle Speed",
                                             .speedGearPointName = "ID_SPEED_GEAR_VELOCITY",
                                             .workPointName = "ID_WORK_VELOCITY"};
// The speeds entered for this layout are already rotational, so the working points read the inputs
// themselves.
constexpr RotativeLayout kRotaryTable = {.accelerationDimension = "28",
                                         .speedDimension = "19",
                                         .accelerationFallback = "85",
                                         .speedFallback = "64",
                                         .speedUnit = "63",
                                         .accelerationUnit = "85",
                                         .shownAcceleration = "87",
                                         .shownSpeed = "65",
                                         .accelerationTitle = "MPTitle AngularAcceleration",
                                         .speedTitle = "MPTitle Velocity",
                                         .speedGearPointName = "ID_SPEED_GEAR_SPEED",
                                         .workPointName = "ID_WORK_SPEED"};

// Both classes share these names and page keys; only the dimension of a value depends on the
// layout.
struct InputValue {
  const char* name;
  const char* key;
  // Selects in the constructors whether the value gets the layout's acceleration dimension and
  // fallback unit or those for speed.
  bool isAcceleration;
};
// Effective and Points look these values up by name as strings, so a rename has to be made there
// and in the layouts as well.
constexpr InputValue kInputs[] = {
    {"ID_ACCELERATION", "DLGDATA.DLGVARS.IDD_RELATIVE_ONTIME.ACCELERATION", true},
    {"ID_BRAKE", "DLGDATA.DLGVARS.IDD_RELATIVE_ONTIME.BRAKE", true},
    {"ID_SPEED_GEAR_SPEED", "DLGDATA.DLGVARS.IDD_RELATIVE_ONTIME.SPEED", false},
    {"ID_WORK_SPEED", "DLGDATA.DLGVARS.IDD_RELATIVE_ONTIME.WORK_SPEED", false},
};

// One result per class and direction, shared by all its objects.
CQNTechvalue& SharedResult(const RotativeLayout& layout, bool deceleration) {
  // Index 0 is the acceleration and index 1 the deceleration, so computing one direction leaves
  // the other untouched.
  static CQNTechvalue linear[2] = {CQNTechvalue("81", 0), CQNTechvalue("81", 0)};
  static CQNTechvalue rotary[2] = {CQNTechvalue("85", 0), CQNTechvalue("85", 0)};
  // The layout is recognised by its address, not its contents: a copy of kRotaryTable would get
  // the linear results in "81". Always pass the constants themselves.
  return (&layout == &kRotaryTable ? rotary : linear)[deceleration ? 1 : 0];
}

// The common implementation of both profile classes, which differ only in the layout they pass. It
// owns nothing and is created as a temporary for a single call, so adding a method here serves
// both classes without touching their state.
class RotativeParts {
public:
  RotativeParts(const APOTServoRotativeData& data, const RotativeLayout& layout)
      : m_data(data), m_layout(layout) {}

  // The number of the effective acceleration (or deceleration) in the layout's result unit.
  double Effective(bool deceleration) const {
    // Each direction has its own mode, so a timed acceleration can go together with a deceleration
    // entered directly.
    const bool timed = deceleration ? m_data.IsBrakeTimeGiven() : m_data.IsAccelerateTimeGiven();
    if (!timed) {
      const CQNTechvalue* held = m_data.GetTechvalue(deceleration ? "ID_BRAKE" : "ID_ACCELERATION");
      // The held value is converted to the result unit, so both branches return numbers of the
      // same unit; a missing value counts as 0.
      return held != nullptr ? held->GetValue(m_layout.accelerationUnit) : 0;
    }
    CQNTechvalue& result = SharedResult(m_layout, deceleration);
    // Both directions start from the speed-gear speed. In the linear layout, 1.5 m/s with an
    // acceleration time of 0.5 s gives 3 m/s², and with a brake time of 0.25 s gives 6 m/s².
    pot_data::ComputeTimedAcceleration(m_data.GetTechvalue("ID_SPEED_GEAR_SPEED"), m_layout.speedUnit,
                                       deceleration ? m_data.GetBrakeTime() : m_data.GetAccelerateTime(),
                                       m_layout.accelerationUnit, result);
    // Returned as a plain number, so a later call that overwrites the shared result cannot change
    // what the caller has received.
    return result.GetValue(m_layout.accelerationUnit);
  }

  void Rows(std::vector<CLunexStringList>& rows) const {
    using pot_data::TechvalueText;
    using pot_data::ValueText;
    CQNTechvalue mass;
    m_data.GetMovedMass(mass);
    const CLunexString massText = ValueText(mass.GetValue("28"), "28");
    // Used for two rows, work and wait with power, because the table shows the entered moment and
    // not the computed loads.
    const CLunexString workMoment = TechvalueText(m_data.GetTechvalue("ID_WORK_INPUT_MOMENT"), "37");
    // The number is held in the result unit; the table shows it with its own unit text.
    const CLunexString acceleration = ValueText(Effective(false), m_layout.shownAcceleration);
    const CLunexString deceleration = ValueText(Effective(true), m_layout.shownAcceleration);
    // Columns are on-time share, acceleration, speed and moment. The rows must stay in the order
    // of pot_data::kRowHeaders, since the loop below pairs them by index.
    const CLunexString cells[6][4] = {
        {ValueText(m_data.GetAccelerationOnTime(), "2"), acceleration, "-", "-"},
        {ValueText(m_data.GetBrakeOnTime(), "2"), deceleration, "-", "-"},
        {ValueText(m_data.GetSpeedGearOnTime(), "2"), "-",
         TechvalueText(m_data.GetTechvalue("ID_SPEED_GEAR_SPEED"), m_layout.shownSpeed), "-"},
        {ValueText(m_data.GetWorkOnTime(), "2"), "-",
         TechvalueText(m_data.GetTechvalue("ID_WORK_SPEED"), m_layout.shownSpeed), workMoment},
        {ValueText(m_data.GetWaitWithPowerOnTime(), "2"), "-", "-", workMoment},
        {ValueText(m_data.GetWaitWithoutPowerOnTime(), "2"), "-", "-", "-"},
    };
    for (int row = 0; row < 6; ++row) {
      CLunexStringList texts;
      texts.Add(Translate(pot_data::kRowHeaders[row]));
      texts.Add(cells[row][0]);
      texts.Add(cells[row][1]);
      texts.Add(cells[row][2]);
      // The mass is repeated in each row and placed between speed and moment, which turns four
      // cells into six texts together with the header.
      texts.Add(massText);
      texts.Add(cells[row][3]);
      // Appended without clearing, unlike Points, so the caller decides whether the list starts
      // empty.
      rows.push_back(texts);
    }
  }

  void Titles(CLunexStringList& titles) const {
    // Only the acceleration and speed titles depend on the layout; the load column is a moment for
    // both classes.
    pot_data::AppendTitles(titles, m_layout.accelerationTitle, m_layout.speedTitle, "MPTitle WorkingMoment");
  }

  void Points(std::vector<std::pair<double, double>>& points) const {
    // Cleared first, so that the early return below yields an empty list and not the points of an
    // earlier call.
    points.clear();
    const CQNTechvalue* speedGear = m_data.GetTechvalue(m_layout.speedGearPointName);
    const CQNTechvalue* work = m_data.GetTechvalue(m_layout.workPointName);
    if (speedGear == nullptr || work == nullptr) return;
    // Both speeds are read in "64" whatever unit they are held in, so the points share one speed
    // axis.
    const double top = speedGear->GetValue("64");
    // Acceleration and braking are placed at the full speed-gear speed, the top of their ramp.
    // With speeds of 3000 and 500 the points lie at 3000, 3000, 3000, 500 and 0; the wait without
    // power is left out.
    points = {{top, m_data.GetAccelerationLoadValue()},
              {top, m_data.GetBrakeLoadValue()},
              {top, m_data.GetSpeedGearLoadValue()},
              {work->GetValue("64"), m_data.GetWorkLoadValue()},
              {0.0, m_data.GetWaitWithPowerLoadValue()}};
  }

private:
  // Both members are references, so an instance must not outlive the profile it was made for.
  const APOTServoRotativeData& m_data;
  const RotativeLayout& m_layout;
};

}  // namespace

// ---- CPOTRotativeData ----

CPOTRotativeData::CPOTRotativeData(const CQNTechvalue& movedMass) : APOTServoRotativeData(movedMass) {
  // The loop creates the four inputs as linear quantities, in the dimensions of kLinearMechanism.
  for (const InputValue& input : kInputs) {
    AddTechvalue(input.name, input.isAcceleration
                                 ? pot_data::NewZeroValue(kLinearMechanism.accelerationDimension,
                                                          kLinearMechanism.accelerationFallback)
                                 : pot_data::NewZeroValue(kLinearMechanism.speedDimension,
                                                          kLinearMechanism.speedFallback));
  }
  // These two are not in kInputs, so the page neither reads nor writes them. Until they are set,
  // every working point lies at speed 0, whatever linear speeds were entered.
  AddTechvalue("ID_WORK_VELOCITY", pot_data::NewZeroValue("19", "64"));
  AddTechvalue("ID_SPEED_GEAR_VELOCITY", pot_data::NewZeroValue("19", "64"));
}

void CPOTRotativeData::ReadFromDialog(const CLunexString& root) {
  // The base class reads its part of the page first; the loop then adds only the four inputs of
  // this class.
  APOTServoRotativeData::ReadFromDialog(root);
  // A value the page did not post keeps its number.
  for (const InputValue& input : kInputs) (void)ReadTechvalueFromStore(root, input.key, input.name);
}

void CPOTRotativeData::WriteToDialog(const CLunexString& root) const {
  APOTServoRotativeData::WriteToDialog(root);
  // The two rotational speeds stay off the page, because only the values listed in kInputs are
  // written.
  for (const InputValue& input : kInputs) WriteTechvalueToStore(root, input.key, input.name);
}

void CPOTRotativeData::GetTableRows(std::vector<CLunexStringList>& rows) const {
  RotativeParts(*this, kLinearMechanism).Rows(rows);
}

void CPOTRotativeData::GetTableTitles(CLunexStringList& titles) const {
  RotativeParts(*this, kLinearMechanism).Titles(titles);
}

void CPOTRotativeData::GetWorkingPoints(std::vector<std::pair<double, double>>& points) const {
  RotativeParts(*this, kLinearMechanism).Points(points);
}

double CPOTRotativeData::GetAccelerationValue() const {
  // The argument false selects the acceleration. The number is in "81", whether it was entered or
  // computed from a time.
  return RotativeParts(*this, kLinearMechanism).Effective(false);
}

double CPOTRotativeData::GetDecelerationValue() const {
  // The argument true selects the deceleration, with the brake time in place of the acceleration
  // time.
  return RotativeParts(*this, kLinearMechanism).Effective(true);
}

// ---- CPOTRotaryDriveData ----

CPOTRotaryDriveData::CPOTRotaryDriveData(const CQNTechvalue& movedMass) : APOTServoRotativeData(movedMass) {
  // The same four names as in CPOTRotativeData, but created with rotational dimensions. No extra
  // speed values are needed, because kRotaryTable points to the inputs for the working points.
  for (const InputValue& input : kInputs) {
    AddTechvalue(input.name, input.isAcceleration ? pot_data::NewZeroValue(kRotaryTable.accelerationDimension,
                                                                           kRotaryTable.accelerationFallback)
                                                  : pot_data::NewZeroValue(kRotaryTable.speedDimension,
                                                                           kRotaryTable.speedFallback));
  }
}

void CPOTRotaryDriveData::ReadFromDialog(const CLunexString& root) {
  APOTServoRotativeData::ReadFromDialog(root);
  // The result is dropped on purpose: an input missing from the page is no error and leaves the
  // held number as it was.
  for (const InputValue& input : kInputs) (void)ReadTechvalueFromStore(root, input.key, input.name);
}

void CPOTRotaryDriveData::WriteToDialog(const CLunexString& root) const {
  APOTServoRotativeData::WriteToDialog(root);
  for (const InputValue& input : kInputs) WriteTechvalueToStore(root, input.key, input.name);
}

void CPOTRotaryDriveData::GetTableRows(std::vector<CLunexStringList>& rows) const {
  RotativeParts(*this, kRotaryTable).Rows(rows);
}

void CPOTRotaryDriveData::GetTableTitles(CLunexStringList& titles) const {
  RotativeParts(*this, kRotaryTable).Titles(titles);
}

void CPOTRotaryDriveData::GetWorkingPoints(std::vector<std::pair<double, double>>& points) const {
  // Here the points follow the entered speeds directly, so a changed input shows up at the next
  // call without another value having to be set.
  RotativeParts(*this, kRotaryTable).Points(points);
}

double CPOTRotaryDriveData::GetAccelerationValue() const {
  // The number is in "85", the unit of the rotary layout, so it must not be mixed with the "81"
  // numbers of CPOTRotativeData.
  return RotativeParts(*this, kRotaryTable).Effective(false);
}

double CPOTRotaryDriveData::GetDecelerationValue() const {
  return RotativeParts(*this, kRotaryTable).Effective(true);
}
