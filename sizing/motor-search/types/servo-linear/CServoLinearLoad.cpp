// CServoLinearLoad.cpp - the linear-drive search data and cache read as the linear tester's load.
#include "motor-search/types/servo-linear/CServoLinearLoad.h"

#include <cmath>
#include <utility>

#include "catalogue/objects/CQNTechvalue.h"
#include "motor-search/linear-drive/CLinearDriveTechnicalSearchData.h"
#include "motor-search/pot-data/CPOTLinearData.h"
#include "motor-search/pot-data/CPOTMotorSelectionController.h"
#include "selection-client/motor-selection/CMotorSelectionController.h"

namespace {

// The technical value in the unit as a checked number; not a number is invalid.
CPQCalc ToLinearLoadValue(const CQNTechvalue& value, const char* unit) {
  CPQCalc result(value.GetValue(unit));
  // A number that could not be computed is marked here, so the tester can tell it from a real 0 by
  // the flag alone.
  if (std::isnan(result.m_value)) result.m_valid = false;
  return result;
}

}  // namespace

bool ReadServoLinearLoad(CServoLinearLoad& load, const ABaseTechnicalSearchData* searchData,
                         const ABaseTechnicalSearchDataCache* cache) {
  // A cast of a null pointer gives null as well, so the one test below covers both a missing
  // object and one of another family.
  const auto* data = dynamic_cast<const CLinearDriveTechnicalSearchData*>(searchData);
  const auto* forces = dynamic_cast<const CLinearDriveTechnicalSearchDataCache*>(cache);
  if (data == nullptr || forces == nullptr) return false;
  // Everything is gathered in a local load and moved out at the end, which keeps the caller's load
  // as it was on an early return.
  CServoLinearLoad result;
  result.motionProfile = data->MotionProfileFlag();
  result.totalTime = ToLinearLoadValue(data->GetTotalTime(), "16");
  result.averageSpeed = ToLinearLoadValue(data->averageSpeed, "21");
  result.effectiveForce = ToLinearLoadValue(forces->fEff, "33");
  result.peakForce = ToLinearLoadValue(forces->fPeak, "33");
  result.maxWeightForce = ToLinearLoadValue(forces->maxFW, "33");
  // The phases keep the order of the cache records, so the phase index the tester logs is also the
  // index of the record.
  for (const CLinearDriveTechnicalSearchDataCachePhaseData& record : forces->GetPhaseData()) {
    CServoLinearPhaseLoad& phase = result.phases.emplace_back();
    phase.forceMaxBegin = ToLinearLoadValue(record.fResultMaxBegin, "33");
    phase.forceMaxEnd = ToLinearLoadValue(record.fResultMaxEnd, "33");
    phase.forceEffEnd = ToLinearLoadValue(record.fResultEffEnd, "33");
    // A higher-order law's begin force with the maximum acceleration is the force at its interior
    // maximum.
    phase.forceAtTMax = ToLinearLoadValue(record.fResultMaxBeginMaxAcc, "33");
    phase.speedBegin = ToLinearLoadValue(record.speedBegin, "21");
    phase.speedEnd = ToLinearLoadValue(record.speedEnd, "21");
    phase.speedForTMax = ToLinearLoadValue(record.speedForTMax, "21");
    phase.phaseTime = ToLinearLoadValue(record.phaseTime, "16");
    // This average is read in m/s, unlike the speeds above, because the standstill check compares
    // it with "v0" converted to "20".
    phase.averageSpeed = ToLinearLoadValue(record.averageSpeed, "20");
    phase.higherOrderLaw = record.higherOrderLaw;
  }
  load = std::move(result);
  return true;
}

bool ReadServoLinearPowerOnTimePoints(SpeedValuePoints& loadPoints, double& standstillForce,
                                      const CMotorSelectionController* controller) {
  const auto* potController = dynamic_cast<const CPOTMotorSelectionController*>(controller);
  const auto* data =
      dynamic_cast<const CPOTLinearData*>(potController != nullptr ? potController->GetPOTData() : nullptr);
  // Null covers three cases: another kind of controller, one that holds no data, and data that are
  // not linear.
  if (data == nullptr) return false;
  std::vector<std::pair<double, double>> points;
  data->GetWorkingPoints(points);
  // GetWorkingPoints returns no status; an empty list is how linear data report a speed they do
  // not hold.
  if (points.empty()) return false;
  // The outputs are written only from here on, so a false return leaves both as the caller passed
  // them.
  loadPoints.clear();
  for (const auto& [speed, force] : points) loadPoints.emplace_back(speed, force);
  // The call delivers a time together with the force; only the force is used.
  double onTime = 0;
  data->GetWaitWithoutPowerLoad(onTime, standstillForce);
  return true;
}
