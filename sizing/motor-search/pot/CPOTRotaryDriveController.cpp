// CPOTRotaryDriveController.cpp - the quick profile's moments, search data and motor caches of a
// rotary table.
#include "motor-search/pot/CPOTRotaryDriveController.h"

#include <cmath>
#include <memory>

#include "mechanics/controllers/CMechanicsController.h"
#include "mechanics/elements/CConnectionElement.h"
#include "mechanics/elements/CConnectionElementsController.h"
#include "mechanics/elements/CDataArray.h"
#include "mechanics/framework/PageUtilities.h"
#include "motion/evaluation/CSearchReport.h"
#include "motor-search/pot-data/CPOTRotativeData.h"
#include "motor-search/types/servo-rotative/CRotativeTechnicalSearchData.h"
#include "motor-search/types/servo-rotative/CRotativeTechnicalSearchDataCache.h"
#include "motor-search/types/servo-rotative/RotativeCalc.h"
#include "motor-search/types/servo-rotative/ServoRotativeLimitChecks.h"
#include "selection-client/data/CDrive.h"
#include "selection-client/data/ISelectionApplicationData.h"
#include "selection-client/filters/ABaseFilter.h"

namespace {

// Handed to the run-time class record below as its maker, so a table controller can be created
// from its class name alone.
std::unique_ptr<CObject> CreatePOTRotaryDriveController() {
  return std::make_unique<CPOTRotaryDriveController>();
}

// The connection elements between table and motor, and the number of motors sharing the load.
struct SRotaryTableChain {
  // Stays empty when the axis has no mechanics controller or that one has no connection elements;
  // the transforms then run on an empty chain.
  CConnectionElementChain elements;
  int motors = 1;
};

// Read afresh by each calculation instead of being kept in the controller, so a change of the
// mechanics page takes effect at the next call.
void ReadTableChain(const CMotorSelectionController& controller, SRotaryTableChain& chain) {
  const auto* mechanics = dynamic_cast<const CMechanicsController*>(controller.GetMechanicsController());
  if (mechanics != nullptr && mechanics->GetConnectionElementsController() != nullptr)
    mechanics->GetConnectionElementsController()->CopyConnectionElements(chain.elements);
  // A mechanics without the count has one motor.
  if (!controller.GetMechanicsInt("MID_NUMBER_OF_MOTORS", chain.motors)) chain.motors = 1;
}

// Carries a table speed through the chain to the motor. The input is first brought to unit "64",
// the unit of the result, which keeps its starting 0 if the transform writes nothing.
CQNTechvalue TableMotorSpeed(const SRotaryTableChain& chain, const CQNTechvalue& tableSpeed) {
  CQNTechvalue result("64", 0);
  chain.elements.TransformSpeed(CQNTechvalue("64", tableSpeed.GetValue("64")), result, false);
  return result;
}

// The counterpart of TableMotorSpeed for accelerations; the bare number has to be in unit "85"
// already, as nothing is converted here.
CQNTechvalue TableMotorAcceleration(const SRotaryTableChain& chain, double tableAcceleration) {
  CQNTechvalue result("85", 0);
  chain.elements.TransformAcceleration(CQNTechvalue("85", tableAcceleration), result, false);
  return result;
}

// A held phase moment in N m, whatever unit the application shows moments in.
CPQCalc HeldTableMoment(const APOTData& data, const char* name) {
  const CQNTechvalue* moment = data.GetTechvalue(name);
  // A moment the profile does not hold counts as 0, so its phase adds nothing to the effective
  // torque.
  return moment != nullptr ? RotativeInUnit(*moment, "37") : CPQCalc(0.0);
}

}  // namespace

const CRuntimeClass CPOTRotaryDriveController::kRuntimeClass = {CPOTRotaryDriveController::kClassName, 1,
                                                                &CreatePOTRotaryDriveController};

// Null has two causes, no quick profile at all or one of another class. The search methods test
// for it before they read anything.
const CPOTRotaryDriveData* CPOTRotaryDriveController::GetTableData() const {
  return dynamic_cast<const CPOTRotaryDriveData*>(GetPOTData());
}

// Despite the const this may create the profile: the page's FindDataObject makes a missing object
// by calling CreatePOTData of this controller. CreatePOTData must therefore never ask for
// GetPOTData, or the two would call each other without end.
const APOTData* CPOTRotaryDriveController::GetPOTData() const {
  auto* holder = dynamic_cast<IPOTDataHolder*>(GetMotionProfileController());
  return holder != nullptr ? holder->FindDataObject() : nullptr;
}

APOTData* CPOTRotaryDriveController::CreatePOTData() {
  // Both masses are brought to unit "28" before the sum, so they may be held in different units.
  const CPQCalc mass = RotativeInUnit(GetMechanicsValue("MID_WORKPIECE_MASS", "28"), "28") +
                       RotativeInUnit(GetMechanicsValue("MID_TABLE_MASS", "28"), "28");
  return new CPOTRotaryDriveData(RotativeResult("28", mass));
}

// Refreshes just the mass, with the same sum as CreatePOTData, and leaves the shares and speeds
// alone. The page calls it before it has checked the class of its data, which is why the base
// class is accepted.
void CPOTRotaryDriveController::UpdatePOTData(APOTData* data) {
  if (data == nullptr) return;
  const CPQCalc mass = RotativeInUnit(GetMechanicsValue("MID_WORKPIECE_MASS", "28"), "28") +
                       RotativeInUnit(GetMechanicsValue("MID_TABLE_MASS", "28"), "28");
  data->SetMovedMass(RotativeResult("28", mass));
}

CQNTechvalue CPOTRotaryDriveController::GetTableInertia() {
  return RotativeResult("69", RotativeInUnit(GetMechanicsValue("MID_TABLE_INERTIA", "69"), "69") +
                                  RotativeInUnit(GetMechanicsValue("MID_WORKPIECE_INERTIA", "69"), "69"));
}

// Each torque is found at the table, carried through the chain with the motor count, and then
// combined per phase. No motor inertia is included: CalculateDriveCache adds it per candidate, so
// one set of held moments serves the whole search. The moment for waiting without power is not set
// here.
bool CPOTRotaryDriveController::CalculatePOTLoads(APOTData* data) {
  auto* table = dynamic_cast<CPOTRotaryDriveData*>(data);
  if (table == nullptr) return false;
  SRotaryTableChain chain;
  ReadTableChain(*this, chain);
  const CConnectionElementChain& C = chain.elements;
  const int N = chain.motors;

  const CQNTechvalue inertia = GetTableInertia();
  const CQNTechvalue A = C.TransformTorqueEx(
      GetMotoringTorque(inertia, CQNTechvalue("85", table->GetAccelerationValue())), N, false, false);
  // Braking differs from the acceleration call above in the third argument, which is true here;
  // the two must not be merged into one call.
  const CQNTechvalue B = C.TransformTorqueEx(
      GetBrakingTorque(inertia, CQNTechvalue("85", table->GetDecelerationValue())), N, true, false);
  const CQNTechvalue S = C.TransformTorque(GetConstantLoadTorque(), N, false);
  // The input moment is optional; without it the work phase carries the constant load alone and
  // the held moment is 0.
  const CQNTechvalue* input = table->GetTechvalue("ID_WORK_INPUT_MOMENT");
  const CQNTechvalue I = C.TransformTorque(
      input != nullptr ? CQNTechvalue("37", input->GetValue("37")) : CQNTechvalue("37", 0), N, false);

  // The constant load works in the four moving phases and opposes the motion, so it adds to the
  // acceleration torque and relieves the brake. With A = 10, B = 6, S = 2 and I = 5 the moments
  // are 12 for acceleration, 2 - 6 = -4 for braking, 5 + 2 = 7 for work, 2 for speed gear and 5
  // for waiting with power.
  const CPQCalc s = RotativeInUnit(S, "37");
  const CQNTechvalue acceleration = RotativeResult("37", RotativeInUnit(A, "37") + s);
  // Negative as soon as the braking torque exceeds the constant load. The sign has to be kept,
  // because the cache calculation subtracts the motor's share from it.
  const CQNTechvalue brake = RotativeResult("37", s - RotativeInUnit(B, "37"));
  const CQNTechvalue work = RotativeResult("37", RotativeInUnit(I, "37") + s);
  const CQNTechvalue speedGear = RotativeResult("37", s);
  const CQNTechvalue held = RotativeResult("37", RotativeInUnit(I, "37"));
  table->SetAccelerationMoment(&acceleration);
  table->SetBrakeMoment(&brake);
  table->SetWorkMoment(&work);
  table->SetSpeedGearMoment(&speedGear);
  table->SetWaitWithPowerMoment(&held);
  return true;
}

bool CPOTRotaryDriveController::BuildTechnicalSearchData(ABaseTechnicalSearchData* searchData,
                                                         ABaseFilter* /*filter*/, CSearchReport& report) {
  // Cleared before the class checks, so it is off even when the method then returns false.
  if (searchData != nullptr) searchData->MotionProfileFlag() = false;
  auto* data = dynamic_cast<CRotativeTechnicalSearchData*>(searchData);
  const CPOTRotaryDriveData* profile = GetTableData();
  if (data == nullptr || profile == nullptr) return false;
  SRotaryTableChain chain;
  ReadTableChain(*this, chain);

  // The shares are percentages, as the divisions by 100 below show.
  const double acc = profile->GetAccelerationOnTime(), brake = profile->GetBrakeOnTime();
  const double speedGear = profile->GetSpeedGearOnTime(), work = profile->GetWorkOnTime();
  // The shares act as the phase times of a cycle of their sum.
  data->GetTotalTime() =
      CQNTechvalue("2", acc + brake + speedGear + work + profile->GetWaitWithPowerOnTime() +
                            profile->GetWaitWithoutPowerOnTime());
  const CQNTechvalue* tableSg = profile->GetTechvalue("ID_SPEED_GEAR_SPEED");
  const CQNTechvalue* tableWork = profile->GetTechvalue("ID_WORK_SPEED");
  // Both speeds are needed; if one is missing, NAvg and NMax keep the values they had.
  if (tableSg != nullptr && tableWork != nullptr) {
    const CPQCalc sg = RotativeInUnit(TableMotorSpeed(chain, *tableSg), "64");
    // In the average below, the waiting phases add no speed. With 1000 at 40 % work, 2000 at 20 %
    // speed gear and 10 % each for brake and acceleration it is 400 + 400 + 100 + 100 = 1000. The
    // divisor is a fixed 100, not the sum of the shares.
    const CPQCalc w = RotativeInUnit(TableMotorSpeed(chain, *tableWork), "64");
    // Acceleration and brake run on average at half the speed-gear speed.
    data->NAvg = RotativeResult(
        "64", w * work / 100.0 + sg * speedGear / 100.0 + sg * brake / 200.0 + sg * acc / 200.0);
    // Starts from the value already in the search data, so the top speed can be raised here but
    // not lowered.
    CPQCalc top = RotativeInUnit(data->NMax, "64");
    top.Max(sg);
    top.Max(w);
    data->NMax = RotativeResult("64", top);
  }
  // The table's own accelerations: what the motor sees depends on the chain, what the page shows
  // is the table's.
  CPQCalc aTop = RotativeInUnit(data->AccMax, "87");
  aTop.Max(CPQCalc(profile->GetAccelerationValue()));
  aTop.Max(CPQCalc(profile->GetDecelerationValue()));
  data->AccMax = RotativeResult("87", aTop);
  // The table inertia has to be reduced through the chain before it may be added to the chain's
  // own inertia, which already counts at the motor.
  CQNTechvalue reduced("69", 0);
  chain.elements.ReduceInertia(GetTableInertia(), reduced, false);
  // Inertia per motor: a chain of 0.002 and a reduced table of 0.010 shared by two motors give
  // 0.012 / 2 = 0.006. CalculateDriveCache later sets this value in relation to the rotor.
  data->JMax = RotativeResult(
      "69", (RotativeInUnit(chain.elements.GetTotalInertia(false), "69") + RotativeInUnit(reduced, "69")) /
                static_cast<double>(chain.motors));
  // Traced before the input check, so the report shows the values even for a search that is turned
  // down.
  data->TraceGlobalValues(report);

  // With an efficiency at 0 every load torque is an invalid 0, with no motor none is shared:
  // every drive would pass unloaded.
  const char* invalid = nullptr;
  if (!(RotativeInUnit(GetMechanicsValue("MID_EFFICIENCY", "1"), "1") > 0.0))
    invalid = "MID_EFFICIENCY";
  else if (chain.motors < 1)
    invalid = "MID_NUMBER_OF_MOTORS";
  // One input is named at a time, the efficiency first. The report line carries its key, the error
  // text the translated message.
  if (invalid != nullptr) {
    report.AddLine(CLunexString(kInvalidInputLine) + invalid);
    report.SetErrorText(Translate(kInvalidInputMessage));
    return false;
  }
  return true;
}

// Relies on two earlier steps: CalculatePOTLoads must have filled the moments of the profile, and
// BuildTechnicalSearchData must have set JMax. Neither is repeated here, since this runs once per
// candidate.
ABaseTechnicalSearchDataCache* CPOTRotaryDriveController::CalculateDriveCache(
    ACachedTechnicalSearchData* searchData, CDrive* drive, ABaseFilter* filter,
    const CLunexString& /*indent*/, CSearchReport& /*report*/) {
  auto* data = dynamic_cast<CRotativeTechnicalSearchData*>(searchData);
  const CPOTRotaryDriveData* profile = GetTableData();
  if (data == nullptr || profile == nullptr) return nullptr;
  // Held by the smart pointer so that an early return frees it; the raw pointer below is only a
  // typed view of the same object.
  std::unique_ptr<ABaseTechnicalSearchDataCache> created(data->CreateCache());
  auto* cache = dynamic_cast<CRotativeTechnicalSearchDataCache*>(created.get());
  if (cache == nullptr) return nullptr;
  SRotaryTableChain chain;
  ReadTableChain(*this, chain);
  const CConnectionElementChain& C = chain.elements;

  // The brake inertia stays at 0 without a drive or without a filter.
  CPQCalc motorInertia(0.0), brakeInertia(0.0);
  if (drive != nullptr) {
    motorInertia = ReadDriveValue(*drive, "J");
    if (filter != nullptr) {
      CQNTechvalue inertia("69", 0), torque("37", 0);
      // No brake found (or none asked for) leaves the inertia at 0.
      (void)filter->GetHoldingBrakeOption().FindBrake(inertia, torque, drive->GetMotor(),
                                                      CQNTechvalue("37", 0));
      brakeInertia = RotativeInUnit(inertia, "69");
    }
  } else if (ISelectionApplicationData* application = GetSelectionApplicationData()) {
    motorInertia = CPQCalc(application->GetDummyMotorValue("SERVO_ROTATIVE", "J"));
  }
  // The brake turns with the rotor, so both inertias need torque in the acceleration and brake
  // phases.
  const CPQCalc rotor = motorInertia + brakeInertia;

  const double alphaA = profile->GetAccelerationValue(), alphaB = profile->GetDecelerationValue();
  // The rotor turns at motor speed, so its torque needs the acceleration behind the chain, while
  // the chain's own torque below is asked for with the table's value.
  const CQNTechvalue motorA = TableMotorAcceleration(chain, alphaA);
  const CQNTechvalue motorB = TableMotorAcceleration(chain, alphaB);
  const CPQCalc chainA = RotativeInUnit(C.GetAccelerationTorque(CQNTechvalue("85", alphaA), false), "37");
  const CPQCalc chainB = RotativeInUnit(C.GetAccelerationTorque2(CQNTechvalue("85", alphaB), false), "37");
  const CPQCalc ownA = rotor * RotativeInUnit(motorA, "85");
  const CPQCalc ownB = rotor * RotativeInUnit(motorB, "85");

  // Own torques add to the acceleration and make the braking moment more negative. Held moments of
  // 12 and -4, with 3 for the rotor and 1 for the chain, become 16 and -8. The other phases run at
  // constant speed or stand still and take no inertia torque.
  const CPQCalc moments[6] = {HeldTableMoment(*profile, "ID_ACCELERATION_MOMENT") + ownA + chainA,
                              HeldTableMoment(*profile, "ID_BRAKE_MOMENT") - ownB - chainB,
                              HeldTableMoment(*profile, "ID_SPEED_GEAR_MOMENT"),
                              HeldTableMoment(*profile, "ID_WORK_MOMENT"),
                              HeldTableMoment(*profile, "ID_WAIT_WITH_POWER_MOMENT"),
                              HeldTableMoment(*profile, "ID_WAIT_WITHOUT_POWER_MOMENT")};
  // Must list the phases in the same order as the moments above, since the loop pairs them by
  // index.
  const double shares[6] = {profile->GetAccelerationOnTime(),  profile->GetBrakeOnTime(),
                            profile->GetSpeedGearOnTime(),     profile->GetWorkOnTime(),
                            profile->GetWaitWithPowerOnTime(), profile->GetWaitWithoutPowerOnTime()};
  // The peak starts at 0, so it is 0 when no phase has a positive moment.
  CPQCalc squares(0.0), top(0.0);
  for (int k = 0; k < 6; ++k) {
    // Root mean square over the shares: moments 16, -8, 2, 7, 5, 0 at 10, 10, 20, 40, 10, 10 %
    // give 25.6 + 6.4 + 0.8 + 19.6 + 2.5 + 0 = 54.9, an effective torque of about 7.41. Squaring
    // lets braking heat count in full.
    squares += moments[k] * moments[k] * shares[k] / 100.0;
    // Compared with its sign: a braking torque never raises the peak.
    top.Max(moments[k]);
  }
  cache->MEff = RotativeResult("37", Pow(squares, 0.5));
  cache->MMax = RotativeResult("37", top);
  cache->MaxMAcc = RotativeResult("37", moments[0]);
  // Stored with its sign, so a braking torque normally appears as a negative number, -8 in the
  // example.
  cache->MaxMDec = RotativeResult("37", moments[1]);
  cache->JBrake = RotativeResult("69", brakeInertia);
  // Load inertia per motor over rotor plus brake: 0.006 to 0.003 gives a ratio of 2.
  cache->JExtJM = RotativeResult("1", RotativeInUnit(data->JMax, "69") / rotor);
  // Gives up ownership; from here on the caller has to delete the cache.
  return created.release();
}
