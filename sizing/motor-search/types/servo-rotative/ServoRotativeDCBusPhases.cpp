// ServoRotativeDCBusPhases.cpp - the end-point and the power-maximum way over the phase lists.
#include "motor-search/types/servo-rotative/ServoRotativeDCBusPhases.h"

#include <algorithm>
#include <cmath>
#include <utility>

#include "foundation/log/QNLogTrace.h"
#include "selection-client/data/CDCBusValues.h"
#include "selection-client/data/ISelectionApplicationData.h"
#include "selection-client/search/ABaseDCBusCalculator.h"

namespace {

constexpr const char* kKilowattUnit = "49";
constexpr const char* kWattSecondUnit = "118";
// Powers are compared and summed in W and stored in kW.
constexpr double kWattsPerKilowatt = 1000.0;

CPQCalc ToWatts(const CPQCalc& kilowatts) { return kilowatts * kWattsPerKilowatt; }

// A faulty or non-finite result is stored as 0.
void StoreChecked(CQNTechvalue& target, const char* unit, const CPQCalc& value) {
  target.SetValue(unit, value.m_valid && std::isfinite(value.m_value) ? value.m_value : 0.0);
}

// The means over the cycle of the power (sum) and of the power fed back (regenerative), both in
// W s, into PCont and PZWKRd; the energy fed back into WZWKMax.
void StoreContinuousValues(CDCBusValues& values, const CPQCalc& sum, const CPQCalc& regenerative,
                           const CPQCalc& cycleTime) {
  const CPQCalc wattSecondsPerKilowatt = cycleTime * kWattsPerKilowatt;
  StoreChecked(values.pCont, kKilowattUnit, sum / wattSecondsPerKilowatt);
  StoreChecked(values.pZwkRd, kKilowattUnit, regenerative / wattSecondsPerKilowatt);
  StoreChecked(values.wZwkMax, kWattSecondUnit, regenerative);
}

void StorePeakValues(CDCBusValues& values, const CPQCalc& peakWatts, const CPQCalc& regenerativeWatts) {
  StoreChecked(values.pMax, kKilowattUnit, peakWatts / kWattsPerKilowatt);
  StoreChecked(values.pZwkRMax, kKilowattUnit, regenerativeWatts / kWattsPerKilowatt);
}

double ValueOrZero(const CPQCalc& value) { return value.m_valid ? value.m_value : 0.0; }

// Each phase at its start and end point; a phase counts as regenerative only by its start power
// (peak) or its mean power (continuous).
void CalculateAtEndPoints(CDCBusValues& values, const std::vector<DCBusSearchPhase>& phases,
                          const std::vector<DCBusCachePhase>& cachePhases, size_t count,
                          const CPQCalc& cycleTime, const DCBusEfficiencies& efficiencies) {
  std::vector<std::pair<CPQCalc, CPQCalc>> powers;  // (start, end) in W
  powers.reserve(count);
  for (size_t i = 0; i < count; ++i)
    powers.emplace_back(ToWatts(DCBusPointPower(cachePhases[i].maxBegin, phases[i].beginSpeed, efficiencies)),
                        ToWatts(DCBusPointPower(cachePhases[i].maxEnd, phases[i].endSpeed, efficiencies)));

  CPQCalc peak(0.0), regenerativePeak(0.0);
  for (const auto& [begin, end] : powers) {
    const CPQCalc larger = begin.Abs() > end.Abs() ? begin.Abs() : end.Abs();
    if (begin < 0.0 && larger >= regenerativePeak) regenerativePeak = larger;
    if (larger >= peak) peak = larger;
  }
  StorePeakValues(values, peak, regenerativePeak);

  double sum = 0.0, regenerative = 0.0;
  for (size_t i = 0; i < count; ++i) {
    const CPQCalc mean = (powers[i].second + powers[i].first) * 0.5;
    const double energy = ValueOrZero(mean.Abs() * cachePhases[i].phaseTime);
    sum += energy;
    if (mean < 0.0) regenerative += energy;
  }
  StoreContinuousValues(values, sum, regenerative, cycleTime);
}

// Each phase at its power maximum (peaks) and with its effective torque at its mean speed
// (continuous); a power of exactly 0 counts as regenerative, which changes nothing.
void CalculateAtPowerMaxima(CDCBusValues& values, const std::vector<DCBusSearchPhase>& phases,
                            const std::vector<DCBusCachePhase>& cachePhases, size_t count,
                            const CPQCalc& cycleTime, const DCBusEfficiencies& efficiencies) {
  CPQCalc peak(0.0), regenerativePeak(0.0);
  for (size_t i = 0; i < count; ++i) {
    const CPQCalc power =
        ToWatts(DCBusPointPower(cachePhases[i].forPMax, phases[i].speedForPMax, efficiencies));
    if (power.m_valid && power <= 0.0) regenerativePeak.Max(power.Abs());
    peak.Max(power.Abs());
  }
  StorePeakValues(values, peak, regenerativePeak);

  CPQCalc sum(0.0), regenerative(0.0);
  for (size_t i = 0; i < count; ++i) {
    const CPQCalc power =
        ToWatts(DCBusPointPower(cachePhases[i].effEnd, phases[i].averageSpeed, efficiencies));
    const CPQCalc energy = power.Abs() * cachePhases[i].phaseTime;
    sum += energy;
    if (power.m_valid && power <= 0.0) regenerative += energy;
  }
  StoreContinuousValues(values, sum, regenerative, cycleTime);
}

}  // namespace

DCBusEfficiencies LookUpDCBusEfficiencies(const ABaseDCBusCalculator& calculator) {
  DCBusEfficiencies efficiencies;
  const CLunexString motorType = calculator.GetDriveAttribute("Motor");
  ISelectionApplicationData* data = GetSelectionApplicationData();
  if (data != nullptr && data->GetDCBusEfficiencies(efficiencies.motor, efficiencies.inverter, motorType))
    return efficiencies;
  QNLogTrace::GetInstance().GetStream()
      << "LookUpDCBusEfficiencies(): no DC-bus efficiencies for the motor type \"" << motorType
      << "\" nor for \"COMMON\"; both are taken as 0\n";
  return {};
}

CPQCalc DCBusPointPower(const DCBusTorque& torque, const CPQCalc& speed,
                        const DCBusEfficiencies& efficiencies) {
  if (torque.drives)
    return torque.magnitude * speed * 2.0 * kDCBusPi /
           (CPQCalc(efficiencies.motor) * 60.0 * efficiencies.inverter * 1000.0);
  return torque.magnitude * -1.0 * speed * 2.0 * kDCBusPi * efficiencies.motor * efficiencies.inverter /
         60000.0;
}

bool CalculateDCBusFromPhases(CDCBusValues& values, const std::vector<DCBusSearchPhase>& phases,
                              const std::vector<DCBusCachePhase>& cachePhases, const CPQCalc& cycleTime,
                              const DCBusEfficiencies& efficiencies) {
  const size_t count = std::min(phases.size(), cachePhases.size());
  const bool higherOrder = std::any_of(phases.begin(), phases.end(),
                                       [](const DCBusSearchPhase& phase) { return phase.higherOrderLaw; });
  if (higherOrder)
    CalculateAtPowerMaxima(values, phases, cachePhases, count, cycleTime, efficiencies);
  else
    CalculateAtEndPoints(values, phases, cachePhases, count, cycleTime, efficiencies);
  return true;
}
