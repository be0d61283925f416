// CPOTLinearLoadController.cpp - the quick profile's moments, search data and motor caches of a
// linear mechanism on a rotary servo motor.
#include "motor-search/pot/CPOTLinearLoadController.h"

#include <cmath>
#include <memory>

#include "mechanics/controllers/CMechanicsController.h"
#include "mechanics/elements/CConnectionElement.h"
#include "mechanics/elements/CConnectionElementsController.h"
#include "mechanics/elements/CDataArray.h"
#include "mechanics/framework/PageUtilities.h"
#include "motion/evaluation/CSearchReport.h"
#include "motor-search/linear-load/CLinearLoadTechnicalSearchData.h"
#include "motor-search/linear-load/CLinearLoadTechnicalSearchDataCache.h"
#include "motor-search/linear/ALinearLoadCalculationHelper.h"
#include "motor-search/linear/LinearLoadValues.h"
#include "motor-search/pot-data/CPOTRotativeData.h"
#include "motor-search/types/servo-rotative/ServoRotativeLimitChecks.h"
#include "selection-client/data/CDrive.h"
#include "selection-client/data/ISelectionApplicationData.h"
#include "selection-client/filters/ABaseFilter.h"

const CRuntimeClass CPOTLinearLoadController::kRuntimeClass = {"CPOTLinearLoadController", 1, nullptr};

namespace {

// Both moments are converted to "37" first, so the operands may be held in different units.
CQNTechvalue Add(const CQNTechvalue& a, const CQNTechvalue& b) {
  return MakeResult("37", ToChecked(a, "37") + ToChecked(b, "37"));
}

// The connection elements between mechanism and motor, and the number of motors sharing the load.
struct SChain {
  // Without a mechanics controller or its connection elements the chain stays as constructed, and
  // the number of motors starts at 1.
  CConnectionElementChain elements;
  int motors = 1;
};

// CalculatePOTLoads, BuildTechnicalSearchData and CalculateDriveCache each read the chain anew, so
// a change in the mechanics takes effect at the next call.
void ReadChain(const CMotorSelectionController& controller, SChain& chain) {
  const auto* mechanics = dynamic_cast<const CMechanicsController*>(controller.GetMechanicsController());
  if (mechanics != nullptr && mechanics->GetConnectionElementsController() != nullptr)
    mechanics->GetConnectionElementsController()->CopyConnectionElements(chain.elements);
  (void)controller.GetMechanicsInt("MID_NUMBER_OF_MOTORS", chain.motors);
}

// Two steps lead from the load to the motor: the helper turns the linear speed in m/s into a
// rotary one at the mechanism, and the connection elements turn that into the motor speed in
// 1/min.
CQNTechvalue MotorSpeed(const SChain& chain, ALinearLoadCalculationHelper& helper, double loadSpeed) {
  CQNTechvalue result("64", 0);
  chain.elements.TransformSpeed(helper.ConvertSpeed(CQNTechvalue("20", loadSpeed)), result, false);
  return result;
}

// Follows the same path as MotorSpeed. The result is the acceleration at the motor shaft, which
// CalculateDriveCache needs for the rotor; CalculatePOTLoads works with the acceleration at the
// mechanism instead.
CQNTechvalue MotorAcceleration(const SChain& chain, ALinearLoadCalculationHelper& helper, double loadAcc) {
  CQNTechvalue result("85", 0);
  chain.elements.TransformAcceleration(helper.ConvertAcceleration(CQNTechvalue("81", loadAcc)), result,
                                       false);
  return result;
}

// A held phase moment in N m, whatever the unit it was entered in.
CPQCalc HeldMoment(const APOTData& data, const char* name) {
  const CQNTechvalue* moment = data.GetTechvalue(name);
  // A moment the profile does not hold counts as a valid 0, so its phase adds nothing to the sums.
  return moment != nullptr ? ToChecked(*moment, "37") : CPQCalc(0.0);
}

}  // namespace

const CPOTRotativeData* CPOTLinearLoadController::GetRotativeData() const {
  return dynamic_cast<const CPOTRotativeData*>(GetPOTData());
}

// Gives null when the profile controller is missing or keeps no quick profile; GetRotativeData
// also gives null for a profile of another class.
const APOTData* CPOTLinearLoadController::GetPOTData() const {
  auto* holder = dynamic_cast<IPOTDataHolder*>(GetMotionProfileController());
  return holder != nullptr ? holder->FindDataObject() : nullptr;
}

APOTData* CPOTLinearLoadController::CreatePOTData() {
  return new CPOTRotativeData(GetMechanicsValue("MID_SHIFTED_MASS", "28"));
}

void CPOTLinearLoadController::UpdatePOTData(APOTData* data) {
  // Hands over the mass only; moments and motor speeds are set by CalculatePOTLoads.
  if (data != nullptr) data->SetMovedMass(GetMechanicsValue("MID_SHIFTED_MASS", "28"));
}

bool CPOTLinearLoadController::HasWeightMoment() const {
  ALinearLoadCalculationHelper* helper = const_cast<CPOTLinearLoadController*>(this)->GetCalculationHelper();
  // True only for a weight torque above 0; without a calculation helper the answer is false.
  return helper != nullptr && ToChecked(helper->GetWeightTorque(nullptr), "37") > 0.0;
}

// Computes the phase moments at the motor side without the motor's own inertia, and the motor
// speeds of the two moving phases. BuildTechnicalSearchData reads those speeds and
// CalculateDriveCache the moments, so this has to run before both whenever an input changes.
bool CPOTLinearLoadController::CalculatePOTLoads(APOTData* data) {
  auto* rotative = dynamic_cast<CPOTRotativeData*>(data);
  ALinearLoadCalculationHelper* helper = GetCalculationHelper();
  if (rotative == nullptr || helper == nullptr) return false;
  SChain chain;
  ReadChain(*this, chain);
  const CConnectionElementChain& C = chain.elements;
  const int N = chain.motors;

  const CQNTechvalue inertia = helper->GetLoadInertia(nullptr);
  // The torques are formed at the mechanism from the mechanism's angular accelerations, and only
  // then carried through the connection elements and split over the N motors.
  const CQNTechvalue alphaA =
      helper->ConvertAcceleration(CQNTechvalue("81", rotative->GetAccelerationValue()));
  const CQNTechvalue alphaB =
      helper->ConvertAcceleration(CQNTechvalue("81", rotative->GetDecelerationValue()));
  const CQNTechvalue A = C.TransformTorqueEx(helper->GetAccelerationTorque(inertia, alphaA), N, false, false);
  // The brake torque passes true where the acceleration torque passes false, so the two directions
  // are not transformed alike.
  const CQNTechvalue B = C.TransformTorqueEx(helper->GetDecelerationTorque(inertia, alphaB), N, true, false);
  const CQNTechvalue R = C.TransformTorque(helper->GetFrictionTorque(nullptr), N, false);
  const CQNTechvalue W = C.TransformTorque(helper->GetWeightTorque(nullptr), N, false);
  // The entered work moment goes through the same transformation as friction and weight; a missing
  // one counts as 0.
  const CQNTechvalue* input = rotative->GetTechvalue("ID_WORK_INPUT_MOMENT");
  const CQNTechvalue I = C.TransformTorque(input != nullptr ? *input : CQNTechvalue("37", 0), N, false);

  const CQNTechvalue acceleration = Add(W, Add(R, A));
  // The magnitude of B is subtracted, so the sign the transformed deceleration torque carries does
  // not matter: with W = 2, R = 1 and B = 5 or -5 the brake moment is -2.
  const CQNTechvalue brake =
      MakeResult("37", ToChecked(W, "37") + (ToChecked(R, "37") - ToChecked(B, "37").Abs()));
  const CQNTechvalue work = Add(W, Add(R, I));
  const CQNTechvalue speedGear = Add(W, R);
  // At standstill nothing moves, so friction is left out and only the work input and the weight
  // have to be held.
  const CQNTechvalue held = Add(I, W);
  rotative->SetAccelerationMoment(&acceleration);
  rotative->SetBrakeMoment(&brake);
  rotative->SetWorkMoment(&work);
  rotative->SetSpeedGearMoment(&speedGear);
  rotative->SetWaitWithPowerMoment(&held);

  // Stored in the profile as motor speeds, beside the load speeds they are derived from.
  const CQNTechvalue sgSpeed = MotorSpeed(chain, *helper, rotative->GetSpeedGearSpeed());
  const CQNTechvalue workSpeed = MotorSpeed(chain, *helper, rotative->GetWorkSpeed());
  rotative->SetSpeedGearVelocity(&sgSpeed);
  rotative->SetWorkVelocity(&workSpeed);
  return true;
}

bool CPOTLinearLoadController::BuildTechnicalSearchData(ABaseTechnicalSearchData* searchData,
                                                        ABaseFilter* /*filter*/, CSearchReport& report) {
  // Done before the checks below, so the flag is cleared even when the method returns false.
  if (searchData != nullptr) searchData->MotionProfileFlag() = false;
  auto* data = dynamic_cast<CLinearLoadTechnicalSearchData*>(searchData);
  const CPOTRotativeData* profile = GetRotativeData();
  ALinearLoadCalculationHelper* helper = GetCalculationHelper();
  if (data == nullptr || profile == nullptr || helper == nullptr) return false;
  SChain chain;
  ReadChain(*this, chain);

  const double acc = profile->GetAccelerationOnTime(), brake = profile->GetBrakeOnTime();
  const double speedGear = profile->GetSpeedGearOnTime(), work = profile->GetWorkOnTime();
  // The shares act as the phase times of a cycle of their sum.
  data->GetTotalTime() =
      CQNTechvalue("2", acc + brake + speedGear + work + profile->GetWaitWithPowerOnTime() +
                            profile->GetWaitWithoutPowerOnTime());
  // These are the motor speeds CalculatePOTLoads stored, not the load speeds; if either is
  // missing, average and top speed stay as they were.
  const CQNTechvalue* nSg = profile->GetTechvalue("ID_SPEED_GEAR_VELOCITY");
  const CQNTechvalue* nW = profile->GetTechvalue("ID_WORK_VELOCITY");
  if (nSg != nullptr && nW != nullptr) {
    // With 3000 1/min in speed gear at 40 %, 500 1/min in work at 20 % and 10 % each for
    // acceleration and brake, the average is 100 + 1200 + 150 + 150 = 1600 1/min.
    const CPQCalc sg = ToChecked(*nSg, "64"), w = ToChecked(*nW, "64");
    // Acceleration and brake run on average at half the speed-gear speed.
    data->GetNAvg() =
        MakeResult("64", w * work / 100.0 + sg * speedGear / 100.0 + sg * brake / 200.0 + sg * acc / 200.0);
    // Like the top load speed and the largest acceleration below, this starts from the value
    // already held and can only rise.
    CPQCalc top = ToChecked(data->GetNMax(), "64");
    top.Max(sg);
    top.Max(w);
    data->GetNMax() = MakeResult("64", top);
  }
  CPQCalc vTop = ToChecked(data->GetVMax(), "20");
  vTop.Max(CPQCalc(profile->GetWorkSpeed()));
  vTop.Max(CPQCalc(profile->GetSpeedGearSpeed()));
  data->GetVMax() = MakeResult("20", vTop);
  CPQCalc aTop = ToChecked(data->GetFurtherValue(), "81");
  aTop.Max(CPQCalc(profile->GetDecelerationValue()));
  aTop.Max(CPQCalc(profile->GetAccelerationValue()));
  data->GetFurtherValue() = MakeResult("81", aTop);
  data->GetMovedMass() = GetMechanicsValue("MID_SHIFTED_MASS", "28");
  CQNTechvalue reduced("69", 0);
  chain.elements.ReduceInertia(helper->GetLoadInertia(nullptr), reduced, false);
  // The load inertia per motor: the chain's own inertia plus the load reduced through it, divided
  // by the number of motors. With 0.002 + 0.008 and two motors it is 0.005. A number below 1
  // divides by 1 here, so the trace gets usable values before the check below refuses the input.
  data->GetJMax() =
      MakeResult("69", (ToChecked(chain.elements.GetTotalInertia(false), "69") + ToChecked(reduced, "69")) /
                           static_cast<double>(chain.motors < 1 ? 1 : chain.motors));
  data->TraceGlobalValues(report);

  // Loads of a divisor at 0 would all be an invalid 0 and pass every drive unloaded.
  CLunexString invalid = helper->FindInvalidInput();
  // The helper's finding comes first; the number of motors is named only when the helper has no
  // objection. One invalid input is reported at a time.
  if (invalid.IsEmpty() && chain.motors < 1) invalid = "MID_NUMBER_OF_MOTORS";
  if (!invalid.IsEmpty()) {
    report.AddLine(kInvalidInputLine + invalid);
    report.SetErrorText(Translate(kInvalidInputMessage));
    return false;
  }
  return true;
}

// Adds what depends on the motor to the moments held in the profile: the torque that accelerates
// rotor and holding brake, and that of the connection elements. It needs the moments from
// CalculatePOTLoads and the load inertia from BuildTechnicalSearchData.
ABaseTechnicalSearchDataCache* CPOTLinearLoadController::CalculateDriveCache(
    ACachedTechnicalSearchData* searchData, CDrive* drive, ABaseFilter* filter,
    const CLunexString& /*indent*/, CSearchReport& /*report*/) {
  auto* data = dynamic_cast<CLinearLoadTechnicalSearchData*>(searchData);
  const CPOTRotativeData* profile = GetRotativeData();
  ALinearLoadCalculationHelper* helper = GetCalculationHelper();
  if (data == nullptr || profile == nullptr || helper == nullptr) return nullptr;
  // The smart pointer frees the object if it turns out to be of another cache type.
  std::unique_ptr<ABaseTechnicalSearchDataCache> created(data->CreateCache());
  auto* cache = dynamic_cast<CLinearLoadTechnicalSearchDataCache*>(created.get());
  if (cache == nullptr) return nullptr;
  SChain chain;
  ReadChain(*this, chain);
  const CConnectionElementChain& C = chain.elements;
  // The weight moment at the motor is needed early, because the holding brake is looked up with
  // it.
  const CQNTechvalue W = C.TransformTorque(helper->GetWeightTorque(nullptr), chain.motors, false);

  CPQCalc motorInertia(0.0), brakeInertia(0.0);
  if (drive != nullptr) {
    motorInertia = ReadDriveValue(*drive, "J");
    if (filter != nullptr) {
      CQNTechvalue inertia("69", 0), torque("37", 0);
      (void)filter->GetHoldingBrakeOption().FindBrake(inertia, torque, drive->GetMotor(), W);
      brakeInertia = ToChecked(inertia, "69");
    }
  } else if (ISelectionApplicationData* application = GetSelectionApplicationData()) {
    // Without a drive the simulated motor supplies the inertia and no holding brake is added;
    // without an application as well, the rotor inertia is 0.
    motorInertia = CPQCalc(application->GetDummyMotorValue("SERVO_ROTATIVE", "J"));
  }
  const CPQCalc rotor = motorInertia + brakeInertia;

  const CQNTechvalue alphaA = MotorAcceleration(chain, *helper, profile->GetAccelerationValue());
  const CQNTechvalue alphaB = MotorAcceleration(chain, *helper, profile->GetDecelerationValue());
  const CPQCalc chainA = ToChecked(C.GetAccelerationTorque(alphaA, false), "37");
  const CPQCalc chainB = ToChecked(C.GetAccelerationTorque2(alphaB, false), "37");
  // The product is added to moments in "37" without a conversion, so inertia and acceleration have
  // to be read in exactly these units.
  const CPQCalc ownA = rotor * ToChecked(alphaA, "85");
  const CPQCalc ownB = rotor * ToChecked(alphaB, "85");

  // The motor's share raises the acceleration moment and lowers the brake moment; the other phases
  // run without acceleration and are taken as held. With 2 for the rotor and 1 for the chain, a
  // held 5 becomes 8 in acceleration, and a held -4 becomes -7 in braking.
  const CPQCalc moments[6] = {HeldMoment(*profile, "ID_ACCELERATION_MOMENT") + ownA + chainA,
                              HeldMoment(*profile, "ID_BRAKE_MOMENT") - ownB - chainB,
                              HeldMoment(*profile, "ID_SPEED_GEAR_MOMENT"),
                              HeldMoment(*profile, "ID_WORK_MOMENT"),
                              HeldMoment(*profile, "ID_WAIT_WITH_POWER_MOMENT"),
                              HeldMoment(*profile, "ID_WAIT_WITHOUT_POWER_MOMENT")};
  // The order has to match that of the moments above, since the loop pairs them by index.
  const double shares[6] = {profile->GetAccelerationOnTime(),  profile->GetBrakeOnTime(),
                            profile->GetSpeedGearOnTime(),     profile->GetWorkOnTime(),
                            profile->GetWaitWithPowerOnTime(), profile->GetWaitWithoutPowerOnTime()};
  CPQCalc squares(0.0), top(0.0);
  for (int k = 0; k < 6; ++k) {
    // Squaring drops the sign, so braking loads the motor as much as driving does. A moment of 8
    // at 10 % and one of 3 at 50 % give 6.4 + 4.5 = 10.9, an effective moment of about 3.3.
    squares += moments[k] * moments[k] * shares[k] / 100.0;
    top.Max(moments[k]);
  }
  cache->mMax = MakeResult("37", top);
  // The root is taken only of a valid sum; an invalid one is handed on as it is.
  cache->mEff = MakeResult("37", squares.m_valid ? CPQCalc(std::sqrt(squares.m_value)) : squares);
  cache->maxMAcc = MakeResult("37", moments[0]);
  // Stored with its sign, so a brake moment below 0 stays recognisable in the cache.
  cache->maxMDec = MakeResult("37", moments[1]);
  cache->jBr = MakeResult("69", brakeInertia);
  // Load inertia per motor over rotor inertia including the holding brake: 0.005 over 0.002 gives
  // 2.5.
  cache->maxInertiaFactor = MakeResult("1", ToChecked(data->GetJMax(), "69") / rotor);
  cache->maxMFrict = C.TransformTorque(helper->GetFrictionTorque(nullptr), chain.motors, false);
  cache->maxMW = W;
  // The typed pointer refers to the same object, so giving up ownership here leaves the caller as
  // its owner.
  created.release();
  return cache;
}
