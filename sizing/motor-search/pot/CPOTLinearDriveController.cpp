// CPOTLinearDriveController.cpp - the quick profile's forces, search data and motor caches.
#include "motor-search/pot/CPOTLinearDriveController.h"

#include <memory>
#include <utility>

#include "mechanics/framework/PageUtilities.h"
#include "motion/evaluation/CSearchReport.h"
#include "motor-search/linear-drive/CLinearDriveTechnicalSearchData.h"
#include "motor-search/linear-drive/CServoLinearLoadCalculator.h"
#include "motor-search/linear/LinearLoadValues.h"
#include "motor-search/pot-data/CPOTLinearData.h"
#include "selection-client/data/CDrive.h"
#include "selection-client/data/ISelectionApplicationData.h"
#include "selection-client/filters/ABaseFilter.h"
#include "selection-client/filters/CPreselectionTable.h"

namespace {

// The force terms every phase combines, per primary part ("33").
struct SForceTerms {
  // Each term starts at 0 in a fixed unit, so a work input the profile does not hold adds nothing
  // to a phase.
  CQNTechvalue movedMass{"28", 0};
  CQNTechvalue acceleration{"33", 0};  // F_a
  CQNTechvalue deceleration{"33", 0};  // F_b
  CQNTechvalue friction{"33", 0};      // F_r
  CQNTechvalue weight{"33", 0};        // G
  CQNTechvalue workInput{"33", 0};     // F_in
};

// Both operands are converted to "33" before they are added, so forces held in different units may
// be combined.
CQNTechvalue Sum(const CQNTechvalue& a, const CQNTechvalue& b) {
  return MakeResult("33", ToChecked(a, "33") + ToChecked(b, "33"));
}

CQNTechvalue Difference(const CQNTechvalue& a, const CQNTechvalue& b) {
  return MakeResult("33", ToChecked(a, "33") - ToChecked(b, "33"));
}

// Reads one column of the simulated linear motor that takes the place of a drive; without an
// application the value is 0.
double DummyLinearValue(const char* column) {
  ISelectionApplicationData* application = GetSelectionApplicationData();
  return application != nullptr ? application->GetDummyMotorValue("SERVO_LINEAR", column) : 0.0;
}

}  // namespace

const CPOTLinearData* CPOTLinearDriveController::GetLinearData() const {
  return dynamic_cast<const CPOTLinearData*>(GetPOTData());
}

// A profile controller that is null or holds no quick profile fails the cast and gives null, which
// GetLinearData's own cast passes on. Callers therefore need only one null check.
const APOTData* CPOTLinearDriveController::GetPOTData() const {
  auto* holder = dynamic_cast<IPOTDataHolder*>(GetMotionProfileController());
  return holder != nullptr ? holder->FindDataObject() : nullptr;
}

APOTData* CPOTLinearDriveController::CreatePOTData() {
  return new CPOTLinearData(GetMechanicsValue("MID_SHIFTED_MASS", "28"));
}

void CPOTLinearDriveController::UpdatePOTData(APOTData* data) {
  // Only the mass is handed over here; the phase forces are computed by CalculatePOTLoads.
  if (data != nullptr) data->SetMovedMass(GetMechanicsValue("MID_SHIFTED_MASS", "28"));
}

namespace {

// Serves both the page and the candidates: CalculatePOTLoads passes an empty type code and no
// attraction, CalculateDriveCache the motor's own. The moved mass has to be found first, because
// the acceleration, deceleration, friction and weight forces are all computed from it.
SForceTerms ComputeForceTerms(CPOTLinearDriveController& controller, const CPOTLinearData& data,
                              const ABaseFilter* filter, const CLunexString& typeCode,
                              const CQNTechvalue& counterbalance, const CQNTechvalue* attraction) {
  const CServoLinearLoadCalculator calculator(&controller);
  SForceTerms terms;
  terms.movedMass =
      calculator.GetTotalMovedMass(nullptr, filter, data.GetTechvalue("ID_EFFECTIVE_TRAVEL"), typeCode);
  // A missing acceleration or deceleration is taken as 0, so the profile can be evaluated before
  // all of its inputs are there.
  const CQNTechvalue zero("81", 0);
  const CQNTechvalue* acceleration = data.GetEffectiveAcceleration();
  terms.acceleration = controller.GetAccelerationForce(acceleration != nullptr ? *acceleration : zero,
                                                       terms.movedMass, counterbalance);
  const CQNTechvalue* deceleration = data.GetEffectiveDeceleration();
  terms.deceleration = controller.GetAccelerationForce(deceleration != nullptr ? *deceleration : zero,
                                                       terms.movedMass, counterbalance);
  terms.friction = calculator.GetFrictionForce(filter, attraction, terms.movedMass);
  terms.weight = calculator.GetWeightForce(terms.movedMass, counterbalance);
  // Copied in whatever unit the profile holds; Sum converts it when the phases are added up.
  if (const CQNTechvalue* input = data.GetTechvalue("ID_WORK_INPUT_FORCE")) terms.workInput = *input;
  return terms;
}

}  // namespace

bool CPOTLinearDriveController::CalculatePOTLoads(APOTData* data) {
  auto* linear = dynamic_cast<CPOTLinearData*>(data);
  if (linear == nullptr) return false;
  const CQNTechvalue counterbalance = CServoLinearLoadCalculator(this).GetCounterbalanceMass();
  // With G = 100, F_r = 20, F_a = 300, F_b = 250 and F_in = 80 the phases become: speed gear 120,
  // acceleration 420, brake 120 - 250 = -130, work 200, standstill with power 180. The brake keeps
  // its sign here, while CalculateDriveCache stores its magnitude.
  const SForceTerms terms = ComputeForceTerms(*this, *linear, GetFilter(), "", counterbalance, nullptr);
  const CQNTechvalue steady = Sum(terms.weight, terms.friction);
  const CQNTechvalue acceleration = Sum(terms.weight, Sum(terms.friction, terms.acceleration));
  const CQNTechvalue brake = Difference(steady, terms.deceleration);
  const CQNTechvalue work = Sum(terms.weight, Sum(terms.friction, terms.workInput));
  const CQNTechvalue held = Sum(terms.workInput, terms.weight);
  linear->SetAccelerationForce(&acceleration);
  linear->SetBrakeForce(&brake);
  linear->SetWorkForce(&work);
  linear->SetSpeedGearForce(&steady);
  linear->SetWaitWithPowerForce(&held);
  return true;
}

bool CPOTLinearDriveController::BuildTechnicalSearchData(ABaseTechnicalSearchData* searchData,
                                                         ABaseFilter* /*filter*/, CSearchReport& report) {
  // Cleared before the type checks, so the flag is off even when the method then returns false.
  if (searchData != nullptr) searchData->MotionProfileFlag() = false;
  auto* data = dynamic_cast<CLinearDriveTechnicalSearchData*>(searchData);
  const CPOTLinearData* profile = GetLinearData();
  if (data == nullptr || profile == nullptr) return false;

  const double acc = profile->GetAccelerationOnTime(), brake = profile->GetBrakeOnTime();
  const double speedGear = profile->GetSpeedGearOnTime(), work = profile->GetWorkOnTime();
  // The shares act as the phase times of a cycle of their sum.
  data->GetTotalTime() =
      CQNTechvalue("16", acc + brake + speedGear + work + profile->GetWaitWithPowerOnTime() +
                             profile->GetWaitWithoutPowerOnTime());
  const CQNTechvalue* vSg = profile->GetSpeedGearSpeed();
  const CQNTechvalue* vW = profile->GetWorkSpeed();
  if (vSg != nullptr && vW != nullptr) {
    // Work and speed gear count at full speed, acceleration and brake at half the speed-gear
    // speed, hence the divisor 200. With 2 m/s at a 40 % share, 0.5 m/s work at 20 % and 10 % each
    // for acceleration and brake, the average is 0.1 + 0.8 + 0.1 + 0.1 = 1.1 m/s.
    const CPQCalc sg = ToChecked(*vSg, "20"), w = ToChecked(*vW, "20");
    data->averageSpeed =
        MakeResult("20", w * work / 100.0 + sg * speedGear / 100.0 + sg * brake / 200.0 + sg * acc / 200.0);
    data->maxSpeed = MakeResult("20", w > sg ? w : sg);
  }
  // Starts from the value already in the search data, so the profile can raise the largest
  // acceleration but not lower it.
  CPQCalc top = ToChecked(data->GetFurtherValue(), "81");
  if (const CQNTechvalue* a = profile->GetEffectiveAcceleration()) top.Max(ToChecked(*a, "81"));
  if (const CQNTechvalue* b = profile->GetEffectiveDeceleration()) top.Max(ToChecked(*b, "81"));
  data->GetFurtherValue() = MakeResult("81", top);
  // The details page shows the moved load mass in both ways of sizing; the quick profile's load
  // is the mechanics' shifted mass, without phase masses.
  data->GetMovedMass() = GetMechanicsValue("MID_SHIFTED_MASS", "28");
  // Kept in the search data because CalculateDriveCache reads it for each candidate; it reads
  // maxSpeed from there too, so this method has to run first.
  data->counterbalanceMass = CServoLinearLoadCalculator(this).GetCounterbalanceMass();
  data->TraceGlobalValues(report);
  // The values are traced before this check, so the report shows them even when the search is
  // refused.
  return CheckPartsNumber(report);
}

ABaseTechnicalSearchDataCache* CPOTLinearDriveController::CalculateDriveCache(
    ACachedTechnicalSearchData* searchData, CDrive* drive, ABaseFilter* filter, const CLunexString& indent,
    CSearchReport& report) {
  auto* data = dynamic_cast<CLinearDriveTechnicalSearchData*>(searchData);
  const CPOTLinearData* profile = GetLinearData();
  if (data == nullptr || profile == nullptr) return nullptr;
  // Held by the smart pointer until the final release, so the early return on another cache type
  // frees it.
  std::unique_ptr<ABaseTechnicalSearchDataCache> created(data->CreateCache());
  auto* cache = dynamic_cast<CLinearDriveTechnicalSearchDataCache*>(created.get());
  if (cache == nullptr) return nullptr;

  CQNTechvalue attraction("33", 0), ratedForce("33", 0), ratedLoss("47", 0);
  CLunexString typeCode;
  bool parallel = false;
  // Force limit, attraction and loss come either from the drive or from the simulated motor.
  // Whether motors work in parallel is then asked of the drive, or of the filter when there is
  // none.
  if (drive != nullptr) {
    typeCode = drive->GetMotor();
    // What the table does not give stays 0 and marks nothing as passed.
    (void)CPreselectionTable::GetInstance().GetMaxForce(ratedForce, typeCode);
    (void)CPreselectionTable::GetInstance().GetAttractionForce(attraction, typeCode);
    // An attribute that does not parse as a number counts as a loss of 0.
    const CPQCalc loss(drive->GetAttribute("PVmax").ToString(-1));
    ratedLoss = CQNTechvalue("49", loss.m_valid ? loss.m_value : 0.0);
    parallel = drive->HasParallelMotors();
  } else {
    attraction = CQNTechvalue("33", DummyLinearValue("F_Anz"));
    ratedForce = CQNTechvalue("33", DummyLinearValue("Fmax"));
    ratedLoss = CQNTechvalue("47", DummyLinearValue("PVmax"));
    parallel = filter != nullptr && filter->IsParallel();
  }
  // The page's forces are not reused: the motor's own moved mass and magnet attraction change the
  // weight, friction and acceleration terms.
  const SForceTerms terms =
      ComputeForceTerms(*this, *profile, filter, typeCode, data->counterbalanceMass, &attraction);
  const CServoLinearLoadCalculator calculator(this);

  const CQNTechvalue steady = Sum(terms.weight, terms.friction);
  const CQNTechvalue signedBrake = Difference(steady, terms.deceleration);
  // The cache is valid only while weight and friction alone exceed or equal the deceleration
  // force. With a steady force of 120 and a deceleration force of 250 the brake is -130: valid
  // becomes false and the phase goes on with 130.
  cache->valid = ToChecked(signedBrake, "33") >= 0.0;
  const CPQCalc brakeNumber = ToChecked(signedBrake, "33");
  const CQNTechvalue brakeMagnitude = MakeResult("33", brakeNumber.Abs());
  // One row per phase: its force, its share in percent, the brake's sign flag and the cache member
  // that receives the force. The last row is the standstill without power; it has no member and
  // takes part only in the peak values.
  struct {
    CQNTechvalue force;
    double share;
    bool negative;
    CQNTechvalue* member;
  } phases[] = {
      {Sum(terms.weight, Sum(terms.friction, terms.acceleration)), profile->GetAccelerationOnTime(), false,
       &cache->additionalForce3},
      {brakeMagnitude, profile->GetBrakeOnTime(), !cache->valid, &cache->additionalForce4},
      {steady, profile->GetSpeedGearOnTime(), false, &cache->additionalForce5},
      {Sum(terms.weight, Sum(terms.friction, terms.workInput)), profile->GetWorkOnTime(), false,
       &cache->additionalForce6},
      {terms.weight, profile->GetWaitWithPowerOnTime(), false, &cache->additionalForce7},
      {CQNTechvalue("33", 0), 0, false, nullptr},
  };
  CPQCalc squares(0.0), negativeSquares(0.0), top(0.0), topNegative(0.0), topPower(0.0);
  for (auto& phase : phases) {
    const CPQCalc force = ToChecked(phase.force, "33");
    // The share of the phase with a force below 0 by its sign, the brake by its flag.
    const bool negative = phase.member == &cache->additionalForce4 ? phase.negative : force < 0.0;
    if (phase.member != nullptr) *phase.member = phase.force;
    // Each phase is rated at the top speed of the whole profile, not at its own speed, so the peak
    // power is an upper estimate for the slower phases.
    topPower.Max(ToChecked(
        calculator.GetElectricalPower(phase.force, data->maxSpeed, ratedLoss, ratedForce, parallel), "47"));
    top.Max(force);
    if (phase.member == nullptr) continue;
    // Each squared force is weighted by its share in percent: 130 at 10 % adds 1690, and 120 at 40
    // % adds 5760. These two alone would give an effective force of about 86.3, the root of 7450.
    squares += force * force * phase.share / 100.0;
    if (negative) {
      negativeSquares += force * force * phase.share / 100.0;
      topNegative.Max(std::as_const(force).Abs());
    }
  }
  cache->fEff = MakeResult("33", Pow(squares, CPQCalc(0.5)));
  // The effective force of only those phases whose force is below 0, still related to the full
  // cycle; it is 0 when no phase is negative.
  cache->additionalForce1 = MakeResult("33", Pow(negativeSquares, CPQCalc(0.5)));
  cache->maxMass = terms.movedMass;
  cache->fPeak = MakeResult("33", top);
  cache->additionalForce2 = MakeResult("33", topNegative);
  // The single terms are stored beside the phase sums so that the parts of a phase force can be
  // read from the cache.
  cache->maxFAcc = terms.acceleration;
  cache->maxFW = terms.weight;
  cache->maxFForce = terms.workInput;
  cache->maxFFrict = terms.friction;
  cache->pMax = MakeResult("47", topPower);
  report.AddLine("Results over all Phases ( motordependent ) :");
  cache->Trace(indent + "   ", report);
  // Ownership passes to the caller here, after the trace has read the finished cache.
  return created.release();
}
