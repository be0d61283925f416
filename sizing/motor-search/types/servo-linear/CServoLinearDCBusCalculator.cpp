// CServoLinearDCBusCalculator.cpp - the linear motor's loss powers, the detailed profile's and
// the quick profile's DC-bus values.
#include "motor-search/types/servo-linear/CServoLinearDCBusCalculator.h"

#include <array>
#include <cmath>
#include <utility>

#include "foundation/text/CPQCalc.h"
#include "mechanics/framework/CBaseController.h"
#include "motor-search/linear-drive/CLinearDriveTechnicalSearchData.h"
#include "motor-search/linear-drive/CServoLinearLoadCalculator.h"
#include "motor-search/pot-data/CPOTLinearData.h"
#include "motor-search/pot-data/CPOTMotorSelectionController.h"
#include "selection-client/data/CDCBusValues.h"
#include "selection-client/data/CDrive.h"
#include "selection-client/filters/CPreselectionTable.h"

namespace {

// Works out what a linear servo motor draws from the DC bus and feeds back to it. Calculate resets
// the record, finds the drive's cache through the id stored on the drive and converts the peak
// loss to kW. A detailed motion profile then goes through CalculateFromPhases, which walks the
// cached phases three times; a quick profile uses stored forces and
// CalculatePOTRegenerativeEnergy. Both paths take their copper losses from GetCopperLoss and meet
// again at one clamp on the peak regenerative power. Results that pass through LinearOrZero are
// stored as 0 when a step was faulty.
constexpr const char* kLinearDCBusKilowattUnit = "49";
constexpr const char* kLinearDCBusEnergyUnit = "118";
constexpr const char* kLinearDCBusWattUnit = "47";
constexpr const char* kLinearDCBusForceUnit = "33";
constexpr const char* kLinearDCBusSpeedUnit = "20";
constexpr const char* kLinearDCBusTimeUnit = "16";
constexpr double kLinearWattsPerKilowatt = 1000.0;

double ReadLinear(const CQNTechvalue& value, const char* unit) { return value.GetValue(unit); }

// A faulty step or a number that is not finite counts as 0.
double LinearOrZero(const CPQCalc& value) {
  return value.m_valid && std::isfinite(value.m_value) ? value.m_value : 0.0;
}

// The power of a force at a speed, signed by the force's flag: negative when the motor brakes.
CPQCalc LinearSignedPower(double force, double speed, bool drives) {
  // The force is expected as a magnitude, since the flag alone supplies the sign: 200 N at a speed
  // of 2 gives 400 W when driving and -400 W when braking. A force that is already negative would
  // have its sign turned twice.
  const CPQCalc power = CPQCalc(force) * speed;
  return drives ? power : CPQCalc(0.0) - power;
}

// The motor's value of the preselection table's column; 0 without a row.
template <class Getter>
double LinearTableValue(const CDrive* drive, Getter getter, const char* unit) {
  if (drive == nullptr) return 0.0;
  CQNTechvalue value(unit, 0.0);
  if (!(CPreselectionTable::GetInstance().*getter)(value, drive->GetMotor())) return 0.0;
  return value.GetValue(unit);
}

}  // namespace

double CServoLinearDCBusCalculator::GetMotorValue(const CLunexString& name) const {
  if (name == "FdNM")
    return LinearTableValue(m_drive, &CPreselectionTable::GetRatedForce, kLinearDCBusForceUnit);
  if (name == "PvNM")
    return LinearTableValue(m_drive, &CPreselectionTable::GetWaterCoolingLoss, kLinearDCBusWattUnit);
  // "PVmax", which GetKPLossPower asks for, takes this way to the base class.
  return ABaseDCBusCalculator::GetMotorValue(name);
}

CLinearDriveTechnicalSearchDataCache* CServoLinearDCBusCalculator::FindCache(
    const CLinearDriveTechnicalSearchData& data) const {
  // The id was put on the drive as an attribute, so a drive without it has no cache to look for.
  // The cast also gives null for a cache of another family, and callers have to test for null.
  if (m_drive == nullptr || !m_drive->HasAttribute("DRIVE_CACHE_DATA_ID")) return nullptr;
  return dynamic_cast<CLinearDriveTechnicalSearchDataCache*>(
      data.FindCache(m_drive->GetAttribute("DRIVE_CACHE_DATA_ID").ToString(-1)));
}

bool CServoLinearDCBusCalculator::GetCachedLossPower(CQNTechvalue& out) const {
  const auto* data = dynamic_cast<const CLinearDriveTechnicalSearchData*>(m_searchData);
  const CLinearDriveTechnicalSearchDataCache* cache = data != nullptr ? FindCache(*data) : nullptr;
  if (cache == nullptr) return false;
  out = GetLossPower(cache->fEff);
  return true;
}

CQNTechvalue CServoLinearDCBusCalculator::GetKPLossPower(const CQNTechvalue& force, bool twoMotors) const {
  CQNTechvalue maxForce(kLinearDCBusForceUnit, 0.0);
  if (m_drive != nullptr) (void)CPreselectionTable::GetInstance().GetMaxForce(maxForce, m_drive->GetMotor());
  // "PVmax" is in kW while the load calculator is given watts, so 2.5 becomes 2500 here.
  const CQNTechvalue largestLoss(kLinearDCBusWattUnit,
                                 LinearOrZero(CPQCalc(GetMotorValue("PVmax")) * kLinearWattsPerKilowatt));
  const CServoLinearLoadCalculator load(nullptr);
  return CQNTechvalue(
      kLinearDCBusWattUnit,
      load.GetPowerLoss(force, largestLoss, maxForce, twoMotors).GetValue(kLinearDCBusWattUnit));
}

CServoLinearDCBusCalculator::CWindings CServoLinearDCBusCalculator::ReadWindings(bool twoMotors) const {
  return {LinearTableValue(m_drive, &CPreselectionTable::GetForceConstant, "1"),
          LinearTableValue(m_drive, &CPreselectionTable::GetWindingResistance, "1"), twoMotors};
}

double CServoLinearDCBusCalculator::GetCopperLoss(const CWindings& windings, double force, double seconds) {
  // Two motors share the force, so each carries half the current. With 1000 N, a constant of 100,
  // a resistance of 0.5 and 2 s, one motor has a current of 10 and loses 100 * 1.5 * 0.5 * 2 = 150
  // W s. Two motors have 5 each and lose 25 * 3 * 0.5 * 2 = 75 W s together.
  const CPQCalc current = windings.twoMotors ? CPQCalc(force) / (CPQCalc(windings.forceConstant) * 2.0)
                                             : CPQCalc(force) / windings.forceConstant;
  const CPQCalc loss =
      Pow(current, CPQCalc(2.0)) * (windings.twoMotors ? 3.0 : 1.5) * windings.resistance * seconds;
  return LinearOrZero(loss);
}

bool CServoLinearDCBusCalculator::Calculate(CDCBusValues& values, bool flag) {
  // The reset comes before every exit, so a record used for an earlier drive can't keep old values
  // when this call returns early.
  values.Reset();
  // The direct selection has no motion profile to count phases of.
  if (flag || m_drive == nullptr || m_drive->IsSimulated()) return true;
  const auto* data = dynamic_cast<const CLinearDriveTechnicalSearchData*>(m_searchData);
  const CLinearDriveTechnicalSearchDataCache* cache = data != nullptr ? FindCache(*data) : nullptr;
  if (cache == nullptr) return false;
  const bool two = m_drive->HasParallelMotors();

  // The search data can't be null from here on, because the cache was found through them.
  const CQNTechvalue continuous = GetElectricalPower(cache->fEff, data->averageSpeed);
  values.pCont.SetValue(kLinearDCBusKilowattUnit,
                        continuous.GetValue(kLinearDCBusWattUnit) / kLinearWattsPerKilowatt);
  // Brought to kW once for both profiles. The detailed profile adds it to the power drawn, and
  // both take it off the peak power fed back.
  const double peakLoss =
      GetKPLossPower(cache->fPeak, two).GetValue(kLinearDCBusWattUnit) / kLinearWattsPerKilowatt;

  if (data->MotionProfileFlag()) {
    CalculateFromPhases(values, *data, *cache, ReadWindings(two), peakLoss);
  } else {
    // The quick profile: its standstill phases return nothing.
    values.pMax.SetValue(
        kLinearDCBusKilowattUnit,
        LinearOrZero(CPQCalc(ReadLinear(cache->pMax, kLinearDCBusWattUnit)) / kLinearWattsPerKilowatt));
    // Force times the largest speed, less the motor's loss: 3000 N at a speed of 2 with a loss of
    // 0.5 kW gives 6 - 0.5 = 5.5 kW.
    values.pZwkRMax.SetValue(
        kLinearDCBusKilowattUnit,
        LinearOrZero(CPQCalc(ReadLinear(cache->additionalForce2, kLinearDCBusForceUnit)) *
                         ReadLinear(data->maxSpeed, kLinearDCBusSpeedUnit) / kLinearWattsPerKilowatt -
                     peakLoss));
    const double energy = CalculatePOTRegenerativeEnergy(*cache, two).GetValue(kLinearDCBusEnergyUnit);
    values.wZwkMax.SetValue(kLinearDCBusEnergyUnit, energy);
    // The energy of one cycle counts as its continuous regenerative power in W.
    values.pZwkRd.SetValue(kLinearDCBusKilowattUnit, energy / kLinearWattsPerKilowatt);
  }
  // The loss can exceed the braking power: 0.3 kW of braking with 0.5 kW of loss gives -0.2, which
  // means that nothing reaches the bus. Both profiles rely on this clamp.
  if (values.pZwkRMax.GetValue(kLinearDCBusKilowattUnit) < 0.0)
    values.pZwkRMax.SetValue(kLinearDCBusKilowattUnit, 0.0);
  return true;
}

void CServoLinearDCBusCalculator::CalculateFromPhases(CDCBusValues& values,
                                                      const CLinearDriveTechnicalSearchData& data,
                                                      const CLinearDriveTechnicalSearchDataCache& cache,
                                                      const CWindings& windings,
                                                      double peakLossKilowatts) const {
  // Peak power: a higher-order law at its largest force, else the larger of the two end points.
  for (const CLinearDriveTechnicalSearchDataCachePhaseData& phase : cache.phases) {
    const double begin = ReadLinear(phase.fResultMaxBegin, kLinearDCBusForceUnit);
    const double end = ReadLinear(phase.fResultMaxEnd, kLinearDCBusForceUnit);
    CPQCalc power(0.0);
    if (phase.higherOrderLaw)
      power = CPQCalc(ReadLinear(phase.fResultMaxBeginMaxAcc, kLinearDCBusForceUnit)) *
              ReadLinear(phase.speedBegin, kLinearDCBusSpeedUnit);
    else if (CPQCalc(end) > CPQCalc(begin))
      power = CPQCalc(end) * ReadLinear(phase.speedEnd, kLinearDCBusSpeedUnit);
    else
      power = CPQCalc(begin) * ReadLinear(phase.speedBegin, kLinearDCBusSpeedUnit);
    // The loss is added before the magnitude is taken, so a power of -4 kW with a loss of 0.5 kW
    // counts as 3.5 kW. The record starts at -1 after the reset, so the first finite peak replaces
    // it even when it is 0; without phases the -1 stays.
    const CPQCalc peak = (power / kLinearWattsPerKilowatt + peakLossKilowatts).Abs();
    if (peak.m_valid && std::isfinite(peak.m_value) &&
        peak.m_value > values.pMax.GetValue(kLinearDCBusKilowattUnit))
      values.pMax.SetValue(kLinearDCBusKilowattUnit, peak.m_value);
  }

  // The energy fed back: braking phases, each less the copper losses of its windings.
  CPQCalc energy(0.0);
  for (const CLinearDriveTechnicalSearchDataCachePhaseData& phase : cache.phases) {
    const double t = ReadLinear(phase.phaseTime, kLinearDCBusTimeUnit);
    CPQCalc returned(0.0);
    if (phase.higherOrderLaw) {
      const double force = ReadLinear(phase.fResultEffEnd, kLinearDCBusForceUnit);
      const CPQCalc power = LinearSignedPower(force, ReadLinear(phase.averageSpeed, kLinearDCBusSpeedUnit),
                                              phase.positiveEffEnd);
      if (!(power <= 0.0)) continue;
      // The braking energy is negative and the copper loss positive. A force of 500 N at an
      // average speed of 2 over 3 s gives -3000 W s, and 600 W s of losses leave -2400.
      returned = CPQCalc(0.0) - std::as_const(power).Abs() * t + GetCopperLoss(windings, force, t);
    } else {
      const CPQCalc begin =
          LinearSignedPower(ReadLinear(phase.fResultMaxBegin, kLinearDCBusForceUnit),
                            ReadLinear(phase.speedBegin, kLinearDCBusSpeedUnit), phase.positiveMaxBegin);
      const CPQCalc end =
          LinearSignedPower(ReadLinear(phase.fResultMaxEnd, kLinearDCBusForceUnit),
                            ReadLinear(phase.speedEnd, kLinearDCBusSpeedUnit), phase.positiveMaxEnd);
      // Both end points must brake or stand at zero power. A phase that changes from driving to
      // braking is left out as a whole, not split at the change.
      if (!(begin <= 0.0 && end <= 0.0)) continue;
      // The power is taken to run straight between the end points, so its mean times the duration
      // is the energy: -1000 W falling to 0 over 2 s gives -1000 W s. The copper loss uses the
      // force at the phase's end.
      returned = CPQCalc(0.0) - (std::as_const(begin).Abs() + std::as_const(end).Abs()) * 0.5 * t +
                 GetCopperLoss(windings, ReadLinear(phase.fResultMaxEnd, kLinearDCBusForceUnit), t);
    }
    // A phase whose losses use up its braking energy adds nothing and doesn't reduce what the
    // other phases return.
    if (returned < 0.0) energy += std::as_const(returned).Abs();
  }
  const double regenerated = LinearOrZero(energy);
  values.wZwkMax.SetValue(kLinearDCBusEnergyUnit, regenerated);
  // The cycle's energy is spread over the whole cycle time: 2400 W s in 6 s are 400 W, stored as
  // 0.4 kW. A division that yields no finite number is stored as 0.
  values.pZwkRd.SetValue(
      kLinearDCBusKilowattUnit,
      LinearOrZero(CPQCalc(regenerated) / ReadLinear(data.GetTotalTime(), kLinearDCBusTimeUnit)) /
          kLinearWattsPerKilowatt);

  // Peak regenerative power: the largest braking force with its speed. A braking start point
  // stands for its phase; the end point counts only after a driving start. The records keep
  // their values: the magnitudes are compared here.
  double force = 0.0, speed = 0.0;
  const auto take = [&](const CQNTechvalue& candidate, const CQNTechvalue& at) {
    const double magnitude = std::abs(ReadLinear(candidate, kLinearDCBusForceUnit));
    // The force decides, not the power: 900 N at a speed of 1 wins over 800 N at a speed of 3. On
    // equal forces the earlier phase keeps its speed.
    if (magnitude > force) {
      force = magnitude;
      speed = ReadLinear(at, kLinearDCBusSpeedUnit);
    }
  };
  for (const CLinearDriveTechnicalSearchDataCachePhaseData& phase : cache.phases) {
    if (phase.higherOrderLaw) {
      if (!phase.positiveMaxBeginMaxAcc) take(phase.fResultMaxBeginMaxAcc, phase.speedBegin);
    } else if (!phase.positiveMaxBegin) {
      take(phase.fResultMaxBegin, phase.speedBegin);
    } else if (!phase.positiveMaxEnd) {
      take(phase.fResultMaxEnd, phase.speedEnd);
    }
  }
  // Without a braking phase the force is still 0 and the result is the negative loss, which
  // Calculate raises to 0 after this method returns.
  values.pZwkRMax.SetValue(
      kLinearDCBusKilowattUnit,
      LinearOrZero(CPQCalc(force) * speed / kLinearWattsPerKilowatt - peakLossKilowatts));
}

CQNTechvalue CServoLinearDCBusCalculator::CalculatePOTRegenerativeEnergy(
    const CLinearDriveTechnicalSearchDataCache& cache, bool twoMotors) const {
  CQNTechvalue result(kLinearDCBusEnergyUnit, 0.0);
  // The page hands out its data object only through a non-const call; asking changes nothing
  // the calculator reads later.
  auto* holder = dynamic_cast<IPOTDataHolder*>(const_cast<CBaseController*>(m_profileController));
  const auto* data =
      holder != nullptr ? dynamic_cast<const CPOTLinearData*>(holder->FindDataObject()) : nullptr;
  if (m_drive == nullptr || data == nullptr) return result;

  const auto speedOf = [](const CQNTechvalue* speed) {
    // A speed the page doesn't give counts as 0. Its phases then have no power and are passed over
    // in the sum below.
    return speed != nullptr ? speed->GetValue(kLinearDCBusSpeedUnit) : 0.0;
  };
  const double gearSpeed = speedOf(data->GetSpeedGearSpeed());
  const double workSpeed = speedOf(data->GetWorkSpeed());
  const CWindings windings = ReadWindings(twoMotors);
  // The quick profile stores the braking force apart from its direction, which the cache's valid
  // flag carries. The other phase forces bring their own sign.
  const double brake = ReadLinear(cache.additionalForce4, kLinearDCBusForceUnit);
  struct Phase {
    double force;
    CPQCalc power;
    double onTime;
    double divisor;
  };
  // Acceleration and braking share their on-time with the ramp's other half.
  const std::array<Phase, 4> phases = {{
      {ReadLinear(cache.additionalForce3, kLinearDCBusForceUnit),
       CPQCalc(ReadLinear(cache.additionalForce3, kLinearDCBusForceUnit)) * gearSpeed,
       data->GetAccelerationOnTime(), 200.0},
      {brake, LinearSignedPower(brake, gearSpeed, cache.valid), data->GetBrakeOnTime(), 200.0},
      {ReadLinear(cache.additionalForce5, kLinearDCBusForceUnit),
       CPQCalc(ReadLinear(cache.additionalForce5, kLinearDCBusForceUnit)) * gearSpeed,
       data->GetSpeedGearOnTime(), 100.0},
      {ReadLinear(cache.additionalForce6, kLinearDCBusForceUnit),
       CPQCalc(ReadLinear(cache.additionalForce6, kLinearDCBusForceUnit)) * workSpeed, data->GetWorkOnTime(),
       100.0},
  }};
  CPQCalc sum(0.0);
  for (const Phase& phase : phases) {
    if (!(phase.power < 0.0)) continue;
    // The copper loss for one second is a power in W, so it is scaled by the same share of the
    // cycle as the braking power. With -1000 W, 200 W of loss, an on-time of 20 and a divisor of
    // 200, the result is -100 + 20 = -80, counted as 80 W s.
    const CPQCalc returned =
        CPQCalc(0.0) - std::as_const(phase.power).Abs() * phase.onTime / phase.divisor +
        CPQCalc(GetCopperLoss(windings, phase.force, 1.0)) * phase.onTime / phase.divisor;
    if (returned < 0.0) sum += std::as_const(returned).Abs();
  }
  result.SetValue(kLinearDCBusEnergyUnit, LinearOrZero(sum));
  return result;
}

// The calculator gets no search data, so Calculate never finds a cache and can only leave the
// reset record. Motor values and the loss from the characteristic still work, as they need just
// the drive.
ABaseDCBusCalculator* CreateServoLinearDirectDCBusCalculator(CDrive* drive, ABaseFilter* filter) {
  return new CServoLinearDCBusCalculator(drive, nullptr, filter, nullptr);
}
