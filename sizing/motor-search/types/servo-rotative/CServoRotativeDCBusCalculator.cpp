// CServoRotativeDCBusCalculator.cpp - the dispatch by application, the direct selection's
// values, the point power and the quick profile's values.
#include "motor-search/types/servo-rotative/CServoRotativeDCBusCalculator.h"

#include <array>
#include <cmath>
#include <utility>
#include <vector>

#include "mechanics/framework/CBaseController.h"
#include "motion/pot/APOTData.h"
#include "motor-search/applications/CRollerFeedTechnicalSearchData.h"
#include "motor-search/linear-load/CLinearLoadTechnicalSearchData.h"
#include "motor-search/linear-load/CLinearLoadTechnicalSearchDataCache.h"
#include "motor-search/pot-data/CPOTMotorSelectionController.h"
#include "motor-search/pot-data/CPOTRotativeData.h"
#include "motor-search/types/rotary-knife/CRotaryKnifeTechnicalSearchData.h"
#include "motor-search/types/rotary-knife/CRotaryKnifeTechnicalSearchDataCache.h"
#include "motor-search/types/servo-rotative/CRotativeTechnicalSearchData.h"
#include "motor-search/types/servo-rotative/CRotativeTechnicalSearchDataCache.h"
#include "motor-search/types/servo-rotative/ServoRotativeDCBusPhases.h"
#include "selection-client/data/CDCBusValues.h"
#include "selection-client/data/CDrive.h"

namespace {

// Computes the DC-bus load of one drive: peak, continuous and regenerative power and the
// regenerated energy. Calculate either copies two motor values or picks a calculation by the type
// of the search data and its matching per-motor cache. With a motion profile, small reader
// functions translate each application's records into one common phase form for
// CalculateDCBusFromPhases. Without one, linear and rotative loads use the working points and
// on-times of the power-on-time data. The units below are shared by reading and storing, so the
// numbers in between are plain values in these units.
constexpr const char* kDCBusKilowattUnit = "49";
constexpr const char* kDCBusEnergyUnit = "118";
constexpr const char* kDCBusTorqueUnit = "37";
constexpr const char* kDCBusSpeedUnit = "64";
constexpr const char* kDCBusTimeUnit = "16";
// A quick profile has five phases with a working point: acceleration, braking, speed gear, work
// and standstill with power.
constexpr size_t kPOTWorkingPoints = 5;

// The value in the unit; not a number is invalid.
CPQCalc ReadChecked(const CQNTechvalue& value, const char* unit) {
  // Only NaN is caught here; an infinite value passes as valid and is stopped by StoreOrZero at
  // the end.
  CPQCalc result(value.GetValue(unit));
  if (std::isnan(result.m_value)) result.m_valid = false;
  return result;
}

// A faulty or non-finite result (an on-time that was not a number) is stored as 0.
void StoreOrZero(CQNTechvalue& target, const char* unit, const CPQCalc& value) {
  // Both tests are needed, because a value can be marked valid and still be infinite.
  target.SetValue(unit, value.m_valid && std::isfinite(value.m_value) ? value.m_value : 0.0);
}

// ---- The records of the applications, read for the phase pattern ----

template <class Phase>
DCBusSearchPhase ReadLinearLoadPhase(const Phase& phase) {
  // The fields are filled by position: law flag, then begin, end, average and maximum-power speed.
  // The four speeds share one type, so swapping two of them would still compile. The roller feed's
  // phases use this reader too, as their fields have the same names.
  return {phase.higherOrderLaw, ReadChecked(phase.beginSpeed, kDCBusSpeedUnit),
          ReadChecked(phase.endSpeed, kDCBusSpeedUnit), ReadChecked(phase.averageSpeed, kDCBusSpeedUnit),
          ReadChecked(phase.speedForPMax, kDCBusSpeedUnit)};
}

// Joins each torque magnitude with the flag that carries its sign. The order is start maximum, end
// maximum, end effective, maximum power, then the phase time; pairing a torque with another
// point's flag would turn driving into braking power without any error.
template <class CachePhase>
DCBusCachePhase ReadLinearLoadCachePhase(const CachePhase& phase) {
  const auto torque = [](const CQNTechvalue& value, bool drives) {
    return DCBusTorque{ReadChecked(value, kDCBusTorqueUnit), drives};
  };
  return {torque(phase.mResultMaxBegin, phase.positiveMaxBegin),
          torque(phase.mResultMaxEnd, phase.positiveMaxEnd),
          torque(phase.mResultEffEnd, phase.positiveEffEnd),
          torque(phase.mResultForPMax, phase.positiveForPMax), ReadChecked(phase.phaseTime, kDCBusTimeUnit)};
}

// Same order as the linear load's reader; only the spelling of the knife's field names differs,
// which is why the template cannot serve both.
DCBusSearchPhase ReadKnifePhase(const CRotaryKnifeTechnicalSearchDataPhaseData& phase) {
  return {phase.HigherOrderLaw, ReadChecked(phase.BeginSpeed, kDCBusSpeedUnit),
          ReadChecked(phase.EndSpeed, kDCBusSpeedUnit), ReadChecked(phase.AverageSpeed, kDCBusSpeedUnit),
          ReadChecked(phase.SpeedForPMax, kDCBusSpeedUnit)};
}

// The knife keeps one named bool per torque instead of a flag array, so each pair has to be
// matched by name.
DCBusCachePhase ReadKnifeCachePhase(const CRotaryKnifeTechnicalSearchDataCachePhaseData& phase) {
  const auto torque = [](const CQNTechvalue& value, bool drives) {
    return DCBusTorque{ReadChecked(value, kDCBusTorqueUnit), drives};
  };
  return {torque(phase.MResultMaxBegin, phase.MResultMaxBeginPositive),
          torque(phase.MResultMaxEnd, phase.MResultMaxEndPositive),
          torque(phase.MResultEffEnd, phase.MResultEffEndPositive),
          torque(phase.MResultForPMax, phase.MResultForPMaxPositive),
          ReadChecked(phase.PhaseTime, kDCBusTimeUnit)};
}

// The maximum-power speed comes from DCBusSpeedForPMax here, while the other two readers take a
// field named for PMax alone.
DCBusSearchPhase ReadRotativePhase(const CRotativeTechnicalSearchDataPhaseData& phase) {
  return {phase.HigherOrderLaw, ReadChecked(phase.BeginSpeed, kDCBusSpeedUnit),
          ReadChecked(phase.EndSpeed, kDCBusSpeedUnit), ReadChecked(phase.AverageSpeed, kDCBusSpeedUnit),
          ReadChecked(phase.DCBusSpeedForPMax, kDCBusSpeedUnit)};
}

// The flags sit in one array indexed by the enum, so torque and point must be named together.
// MResultEffBegin is not handed on.
DCBusCachePhase ReadRotativeCachePhase(const CRotativeTechnicalSearchDataCachePhaseData& phase) {
  using Point = CRotativeTechnicalSearchDataCachePhaseData;
  const auto torque = [&](const CQNTechvalue& value, Point::EResultPoint point) {
    return DCBusTorque{ReadChecked(value, kDCBusTorqueUnit), phase.ResultFlags[point]};
  };
  return {torque(phase.MResultMaxBegin, Point::kMaxBegin), torque(phase.MResultMaxEnd, Point::kMaxEnd),
          torque(phase.MResultEffEnd, Point::kEffEnd), torque(phase.MResultForPMax, Point::kForPMax),
          ReadChecked(phase.PhaseTime, kDCBusTimeUnit)};
}

// Answers one result per entry in the same order, so phase i and cache entry i still belong
// together after both lists are read. Result cannot be deduced from the arguments and has to be
// named in the call.
template <class Result, class List, class Read>
std::vector<Result> ReadEach(const List& list, Read read) {
  std::vector<Result> result;
  result.reserve(list.size());
  for (const auto& entry : list) result.push_back(read(entry));
  return result;
}

}  // namespace

// Reset comes before every early return, so values of a previous drive are not carried past it.
// False means that the search data, the cache or the power-on-time data did not fit together, or
// that the chosen calculation failed.
bool CServoRotativeDCBusCalculator::Calculate(CDCBusValues& values, bool flag) {
  values.Reset();
  // The direct route needs neither search data nor a cache. It sets only the continuous and the
  // regenerative peak power; the other values stay as Reset left them.
  if (flag) {
    values.pCont.SetValue(kDCBusKilowattUnit, GetMotorValue("PDC"));
    values.pZwkRMax.SetValue(kDCBusKilowattUnit, GetMotorValue("PRS"));
    return true;
  }
  auto* cached = dynamic_cast<ACachedTechnicalSearchData*>(m_searchData);
  if (cached == nullptr) return false;
  // Stays null without a drive or without the attribute. That is not reported here; the cache cast
  // in the branch for the data's type then fails and answers false.
  ABaseTechnicalSearchDataCache* cache =
      m_drive != nullptr && m_drive->HasAttribute("DRIVE_CACHE_DATA_ID")
          ? cached->FindCache(m_drive->GetAttribute("DRIVE_CACHE_DATA_ID").ToString(-1))
          : nullptr;

  // The first matching type decides, since each branch returns on all its paths. A type derived
  // from an earlier one would therefore have to be tested before it.
  if (auto* linear = dynamic_cast<CLinearLoadTechnicalSearchData*>(cached)) {
    auto* linearCache = dynamic_cast<CLinearLoadTechnicalSearchDataCache*>(cache);
    if (linearCache == nullptr) return false;
    if (linear->MotionProfileFlag()) return CalculateLinearLoad(values, *linear, *linearCache);
    // Without a motion profile the page's data object must be of the kind for this application:
    // CPOTRotativeData here, CPOTRotaryDriveData for a rotative load. The acceleration and braking
    // torques still come from the cache because they depend on the motor.
    const auto* data = dynamic_cast<const CPOTRotativeData*>(FindPOTData());
    if (data == nullptr) return false;
    return CalculateFromPOTData(values, *data, linearCache->maxMAcc, linearCache->maxMDec);
  }
  if (auto* rotative = dynamic_cast<CRotativeTechnicalSearchData*>(cached)) {
    auto* rotativeCache = dynamic_cast<CRotativeTechnicalSearchDataCache*>(cache);
    if (rotativeCache == nullptr) return false;
    if (rotative->MotionProfileFlag()) return CalculateRotative(values, *rotative, *rotativeCache);
    const auto* data = dynamic_cast<const CPOTRotaryDriveData*>(FindPOTData());
    if (data == nullptr) return false;
    return CalculateFromPOTData(values, *data, rotativeCache->MaxMAcc, rotativeCache->MaxMDec);
  }
  // Needs both a knife cache and the motion-profile flag; there is no second route as for the two
  // loads above.
  if (auto* knife = dynamic_cast<CRotaryKnifeTechnicalSearchData*>(cached)) {
    auto* knifeCache = dynamic_cast<CRotaryKnifeTechnicalSearchDataCache*>(cache);
    // No quick profile describes a knife.
    if (knifeCache == nullptr || !knife->MotionProfileFlag()) return false;
    return CalculateRotaryKnife(values, *knife, *knifeCache);
  }
  if (auto* feed = dynamic_cast<CRollerFeedTechnicalSearchData*>(cached)) {
    auto* feedCache = dynamic_cast<CRollerFeedTechnicalSearchDataCache*>(cache);
    if (feedCache == nullptr || !feed->MotionProfileFlag()) return false;
    return CalculateRollerFeed(values, *feed, *feedCache);
  }
  // Cached search data of any other kind has no calculation here.
  return false;
}

// Asks whether the page also implements IPOTDataHolder. A null page or one without that interface
// gives null, which the callers' casts turn into a false result. The callers only read the object
// and do not delete it.
APOTData* CServoRotativeDCBusCalculator::FindPOTData() const {
  // The page hands out its data object only through a non-const call; asking changes nothing
  // the calculator reads later.
  auto* holder = dynamic_cast<IPOTDataHolder*>(const_cast<CBaseController*>(m_profileController));
  return holder != nullptr ? holder->FindDataObject() : nullptr;
}

CQNTechvalue CServoRotativeDCBusCalculator::GetDCBusPower(double torque, double speed, double motorEfficiency,
                                                          double inverterEfficiency) {
  const CPQCalc m(torque);
  CPQCalc power =
      m > 0.0 ? m * speed * kDCBusTwoPi / (CPQCalc(motorEfficiency) * 60.0 * inverterEfficiency * 1000.0)
              : m * speed * kDCBusTwoPi * motorEfficiency * inverterEfficiency / 60000.0;
  // A torque or speed that is not a number yields 0 instead of spreading into the sums of the
  // caller.
  if (std::isnan(torque) || std::isnan(speed)) power.m_valid = false;
  return CQNTechvalue(kDCBusKilowattUnit, power.m_valid ? power.m_value : 0.0);
}

bool CServoRotativeDCBusCalculator::CalculateFromPOTData(CDCBusValues& values, const APOTData& data,
                                                         const CQNTechvalue& accelerationTorque,
                                                         const CQNTechvalue& brakingTorque) {
  std::vector<std::pair<double, double>> points;
  data.GetWorkingPoints(points);
  // The table below reads points[0] to points[4], so a shorter list has to end here. Nothing has
  // been stored at this point.
  if (points.size() < kPOTWorkingPoints) return false;
  const DCBusEfficiencies efficiencies = LookUpDCBusEfficiencies(*this);
  const auto power = [&](double torque, double speed) {
    return ReadChecked(GetDCBusPower(torque, speed, efficiencies.motor, efficiencies.inverter),
                       kDCBusKilowattUnit);
  };
  // Each entry pairs a power with its on-time. Acceleration and braking take only the speed from
  // their points and the torque from the cache; the next three take both from the point. The last
  // has no power, but its time must be in the list because it lengthens the cycle and lowers the
  // mean values.
  const std::array<std::pair<CPQCalc, CPQCalc>, 6> pairs = {{
      {power(accelerationTorque.GetValue(kDCBusTorqueUnit), points[0].first), data.GetAccelerationOnTime()},
      {power(brakingTorque.GetValue(kDCBusTorqueUnit), points[1].first), data.GetBrakeOnTime()},
      {power(points[2].second, points[2].first), data.GetSpeedGearOnTime()},
      {power(points[3].second, points[3].first), data.GetWorkOnTime()},
      {power(points[4].second, points[4].first), data.GetWaitWithPowerOnTime()},
      {CPQCalc(0.0), data.GetWaitWithoutPowerOnTime()},
  }};

  // The peak counts regenerative power by magnitude too. With powers 4, -2, 1, 0.5, 0 and 0, peak
  // is 4 and regenerativePeak is 2; with no negative power the latter stays 0.
  CPQCalc peak(0.0), regenerativePeak(0.0), onTimes(0.0);
  for (const auto& [p, t] : pairs) {
    const CPQCalc magnitude = p.Abs();
    if (magnitude > peak) peak = magnitude;
    if (p < 0.0 && magnitude > regenerativePeak) regenerativePeak = magnitude;
    onTimes += t;
  }
  // Adds up power times on-time. Continuing the example with on-times 1, 1, 2, 4, 1 and 1: sum is
  // 4 + 2 + 2 + 2 = 10, of which 2 is regenerative, and onTimes is 10.
  CPQCalc sum(0.0), regenerative(0.0);
  for (const auto& [p, t] : pairs) {
    const CPQCalc share = p.Abs() * t;
    sum += share;
    if (p < 0.0) regenerative += share;
  }
  StoreOrZero(values.pMax, kDCBusKilowattUnit, peak);
  StoreOrZero(values.pZwkRMax, kDCBusKilowattUnit, regenerativePeak);
  // The means divide by all on-times, so the example gives pCont 1 and pZwkRd 0.2, while wZwkMax
  // keeps the undivided 2. If every on-time is 0, a quotient that comes out invalid or non-finite
  // is stored as 0.
  StoreOrZero(values.pCont, kDCBusKilowattUnit, sum / onTimes);
  StoreOrZero(values.pZwkRd, kDCBusKilowattUnit, regenerative / onTimes);
  StoreOrZero(values.wZwkMax, kDCBusEnergyUnit, regenerative);
  return true;
}

// Only translates and forwards. The reader is a template, so its phase type has to be spelled out
// before it can be passed to ReadEach.
bool CServoRotativeDCBusCalculator::CalculateLinearLoad(CDCBusValues& values,
                                                        const CLinearLoadTechnicalSearchData& data,
                                                        const CLinearLoadTechnicalSearchDataCache& cache) {
  return CalculateDCBusFromPhases(
      values,
      ReadEach<DCBusSearchPhase>(data.GetPhases(),
                                 ReadLinearLoadPhase<CLinearLoadTechnicalSearchDataPhaseData>),
      ReadEach<DCBusCachePhase>(cache.GetPhases(),
                                ReadLinearLoadCachePhase<CLinearLoadTechnicalSearchDataCachePhaseData>),
      ReadChecked(data.GetTotalTime(), kDCBusTimeUnit), LookUpDCBusEfficiencies(*this));
}

// PhaseData of the load and of the cache must describe the same phases in the same order, as they
// are handed over as two parallel lists. The cycle time comes from the data and is not summed from
// the phases.
bool CServoRotativeDCBusCalculator::CalculateRotative(CDCBusValues& values,
                                                      const CRotativeTechnicalSearchData& data,
                                                      const CRotativeTechnicalSearchDataCache& cache) {
  return CalculateDCBusFromPhases(values, ReadEach<DCBusSearchPhase>(data.PhaseData, ReadRotativePhase),
                                  ReadEach<DCBusCachePhase>(cache.PhaseData, ReadRotativeCachePhase),
                                  ReadChecked(data.GetTotalTime(), kDCBusTimeUnit),
                                  LookUpDCBusEfficiencies(*this));
}

bool CServoRotativeDCBusCalculator::CalculateRotaryKnife(CDCBusValues& values,
                                                         const CRotaryKnifeTechnicalSearchData& data,
                                                         const CRotaryKnifeTechnicalSearchDataCache& cache) {
  // The same flag goes to the phases, the cache phases and the total time, so that all three are
  // requested in the same format.
  constexpr bool kMinimalFormat = true;
  return CalculateDCBusFromPhases(
      values, ReadEach<DCBusSearchPhase>(data.GetPhases(kMinimalFormat), ReadKnifePhase),
      ReadEach<DCBusCachePhase>(cache.GetPhases(kMinimalFormat), ReadKnifeCachePhase),
      ReadChecked(data.GetTAll(kMinimalFormat), kDCBusTimeUnit), LookUpDCBusEfficiencies(*this));
}

// Reads the feed's phase lists with the linear load's readers and takes GetMaxTotalTime as the
// cycle time.
bool CServoRotativeDCBusCalculator::CalculateRollerFeed(CDCBusValues& values,
                                                        CRollerFeedTechnicalSearchData& data,
                                                        CRollerFeedTechnicalSearchDataCache& cache) {
  return CalculateDCBusFromPhases(
      values,
      ReadEach<DCBusSearchPhase>(data.GetFeedPhaseDataList(),
                                 ReadLinearLoadPhase<CRollerFeedTechnicalSearchDataPhaseData>),
      ReadEach<DCBusCachePhase>(cache.GetFeedPhaseDataList(),
                                ReadLinearLoadCachePhase<CRollerFeedTechnicalSearchDataCachePhaseData>),
      ReadChecked(data.GetMaxTotalTime(), kDCBusTimeUnit), LookUpDCBusEfficiencies(*this));
}
