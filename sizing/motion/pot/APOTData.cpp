// APOTData.cpp - the on-time values, their page exchange and their validation.
#include "motion/pot/APOTData.h"

#include "catalogue/objects/CVariant.h"
#include "foundation/text/NumberText.h"
#include "mechanics/axis/IApplicationShell.h"
#include "mechanics/framework/PageUtilities.h"
#include "motion/internal/DefaultUnitOf.h"

namespace {

// The page of the relative power-on time among the profile pages' error lines.
constexpr int kRelativeOnTimePage = 2;

// The values the page exchanges, in order; technical ones with unit and unit list.
struct POTPageValue {
  // The name under which the data object holds the value; the read and write loops pass it on
  // unchanged.
  const char* name;
  // Appended to the root the caller gives, so one table serves pages at different places in the
  // store.
  const char* key;
  // Chooses the exchange: true goes through the technical value helpers, false through plain
  // strings.
  bool technical;
};
// The on-times are exchanged as strings, not as technical values, which is why they hold text
// after a read and the getters convert them. Reading and writing share this table, so a value
// added here takes part in both directions.
constexpr POTPageValue kPOTPageValues[] = {
    {"ID_ACCELERATE_TIME_VISIBLE", "DLGDATA.DLGVARS.IDD_RELATIVE_ONTIME.AT", false},
    {"ID_ACCELERATE_TIME", "DLGDATA.DLGVARS.IDD_RELATIVE_ONTIME.ACCELERATE_TIME", true},
    {"ID_BRAKE_TIME_VISIBLE", "DLGDATA.DLGVARS.IDD_RELATIVE_ONTIME.BT", false},
    {"ID_BRAKE_TIME", "DLGDATA.DLGVARS.IDD_RELATIVE_ONTIME.BRAKE_TIME", true},
    {"ID_ACCELERATION_ONTIME", "DLGDATA.DLGVARS.IDD_RELATIVE_ONTIME.ED_ACCELERATION", false},
    {"ID_BRAKE_ONTIME", "DLGDATA.DLGVARS.IDD_RELATIVE_ONTIME.ED_BRAKE", false},
    {"ID_WORK_ONTIME", "DLGDATA.DLGVARS.IDD_RELATIVE_ONTIME.ED_WORK", false},
    {"ID_SPEED_GEAR_ONTIME", "DLGDATA.DLGVARS.IDD_RELATIVE_ONTIME.ED_SPEED_GEAR", false},
    {"ID_WAIT_WITH_POWER_ONTIME", "DLGDATA.DLGVARS.IDD_RELATIVE_ONTIME.ED_WAIT_WITH_POWER", false},
    {"ID_WAIT_WITHOUT_POWER_ONTIME", "DLGDATA.DLGVARS.IDD_RELATIVE_ONTIME.ED_WAIT_WITHOUT_POWER", false},
};
constexpr const char* kWorkMomentKey = "DLGDATA.DLGVARS.IDD_RELATIVE_ONTIME.WORK_MOMENT";

}  // namespace

APOTData::APOTData(const CQNTechvalue& movedMass) : m_movedMass(movedMass) {
  // The on-times start at 0, so a new object passes the range checks of Validate but fails its sum
  // check until shares adding up to 100 are set.
  for (const char* name :
       {"ID_ACCELERATION_ONTIME", "ID_BRAKE_ONTIME", "ID_WORK_ONTIME", "ID_SPEED_GEAR_ONTIME",
        "ID_WAIT_WITH_POWER_ONTIME", "ID_WAIT_WITHOUT_POWER_ONTIME"}) {
    SetOnTime(name, 0);
  }
  // With this text IsAccelerateTimeGiven answers false: a new object starts with the acceleration
  // as the input, not the time. The brake text below works the same way.
  AddPlainValue("ID_ACCELERATE_TIME_VISIBLE", CVariant("BESCHLEUNIGUNG"));
  AddTechvalue("ID_ACCELERATE_TIME", new CQNTechvalue(DefaultUnitOf("4"), 0));
  AddPlainValue("ID_BRAKE_TIME_VISIBLE", CVariant("VERZOEGERUNG"));
  AddTechvalue("ID_BRAKE_TIME", new CQNTechvalue(DefaultUnitOf("4"), 0));
}

void APOTData::SetOnTime(const char* name, double percent) { AddPlainValue(name, CVariant(percent)); }

// Reading does not check the numbers; Validate is a separate call and works on whatever was read
// last.
void APOTData::ReadFromDialog(const CLunexString& root) {
  for (const POTPageValue& value : kPOTPageValues) {
    if (value.technical) {
      // A value the page did not post keeps its number.
      (void)ReadTechvalueFromStore(root, value.key, value.name);
    } else {
      (void)ReadStringFromStore(root, value.key, value.name);
    }
  }
}

void APOTData::WriteToDialog(const CLunexString& root) const {
  for (const POTPageValue& value : kPOTPageValues) {
    if (value.technical) {
      WriteTechvalueToStore(root, value.key, value.name);
    } else {
      WriteStringToStore(root, value.key, value.name);
    }
  }
}

bool APOTData::Validate() {
  // The order of this table decides which message appears when several shares are out of range:
  // with an acceleration share of 120 and a brake share of -5, the acceleration message is shown.
  const struct {
    double percent;
    const char* message;
  } ranges[] = {
      {GetAccelerationOnTime(), "MSG_AccelerationPhaseRange"},
      {GetBrakeOnTime(), "MSG_BrakePhaseRange"},
      {GetSpeedGearOnTime(), "MSG_SpeedGearPhaseRange"},
      {GetWorkOnTime(), "MSG_WorkPhaseRange"},
      {GetWaitWithPowerOnTime(), "MSG_WaitWithPowerPhaseRange"},
      {GetWaitWithoutPowerOnTime(), "MSG_WaitWithoutPowerPhaseRange"},
  };
  const char* failure = nullptr;
  for (const auto& range : ranges) {
    // Both limits are allowed, so one kind may take the full 100 while the others stay at 0.
    if (range.percent < 0 || range.percent > 100) {
      failure = range.message;
      break;
    }
  }
  if (failure == nullptr) {
    // The sum is formed after the ranges have passed; shares of 150 and -50 also add up to 100 but
    // have already failed above.
    const double sum = GetBrakeOnTime() + GetAccelerationOnTime() + GetWorkOnTime() + GetSpeedGearOnTime() +
                       GetWaitWithPowerOnTime() + GetWaitWithoutPowerOnTime();
    // Rounded shares can miss the tolerance: three times 33.33 gives 99.99, which is 0.01 off and
    // fails.
    if (CompareWithTolerance(4, sum, 100) != 0) failure = "MSG_ProfileSumWorkingTime";
  }
  if (failure == nullptr) return true;
  SetPageErrorMessage(kRelativeOnTimePage, GetAppText(failure));
  return false;
}

// The on-time comes from this class, the load from the virtual getter of the derived class, so the
// pair fits linear and rotative variants alike. Both outputs are overwritten; the five methods
// below follow the same pattern.
void APOTData::GetAccelerationLoad(double& onTime, double& load) const {
  onTime = GetAccelerationOnTime();
  load = GetAccelerationLoadValue();
}

void APOTData::GetBrakeLoad(double& onTime, double& load) const {
  onTime = GetBrakeOnTime();
  load = GetBrakeLoadValue();
}

void APOTData::GetWorkLoad(double& onTime, double& load) const {
  onTime = GetWorkOnTime();
  load = GetWorkLoadValue();
}

void APOTData::GetSpeedGearLoad(double& onTime, double& load) const {
  onTime = GetSpeedGearOnTime();
  load = GetSpeedGearLoadValue();
}

void APOTData::GetWaitWithPowerLoad(double& onTime, double& load) const {
  onTime = GetWaitWithPowerOnTime();
  load = GetWaitWithPowerLoadValue();
}

void APOTData::GetWaitWithoutPowerLoad(double& onTime, double& load) const {
  onTime = GetWaitWithoutPowerOnTime();
  load = GetWaitWithoutPowerLoadValue();
}

// Switches the kind of input shown and leaves the stored time as it is, so switching back and
// forth loses no number.
void APOTData::SetAccelerateTimeGiven(bool given) {
  AddPlainValue("ID_ACCELERATE_TIME_VISIBLE", CVariant(given ? "ZEIT" : "BESCHLEUNIGUNG"));
}

// The brake text is "VZEIT", not "ZEIT"; IsBrakeTimeGiven compares exactly, so the two texts must
// not be swapped.
void APOTData::SetBrakeTimeGiven(bool given) {
  AddPlainValue("ID_BRAKE_TIME_VISIBLE", CVariant(given ? "VZEIT" : "VERZOEGERUNG"));
}

// ID_WORK_INPUT_MOMENT is what the page exchanges, while ID_WORK_MOMENT is what GetWorkLoadValue
// answers. They are separate values, and setting one does not change the other.
APOTServoRotativeData::APOTServoRotativeData(const CQNTechvalue& movedMass) : APOTData(movedMass) {
  for (const char* name :
       {"ID_WORK_INPUT_MOMENT", "ID_ACCELERATION_MOMENT", "ID_BRAKE_MOMENT", "ID_WORK_MOMENT",
        "ID_SPEED_GEAR_MOMENT", "ID_WAIT_WITH_POWER_MOMENT", "ID_WAIT_WITHOUT_POWER_MOMENT"}) {
    AddTechvalue(name, new CQNTechvalue(DefaultUnitOf("9"), 0));
  }
}

// Fills the input moment and not the load: GetWorkLoadValue keeps its number until SetWorkMoment
// is called.
void APOTServoRotativeData::ReadFromDialog(const CLunexString& root) {
  APOTData::ReadFromDialog(root);
  // A value the page did not post keeps its number.
  (void)ReadTechvalueFromStore(root, kWorkMomentKey, "ID_WORK_INPUT_MOMENT");
}

void APOTServoRotativeData::WriteToDialog(const CLunexString& root) const {
  APOTData::WriteToDialog(root);
  WriteTechvalueToStore(root, kWorkMomentKey, "ID_WORK_INPUT_MOMENT");
}
