// CServoLinearLoad.h - what the linear tester judges of one axis and one motor: the forces of
// the motor's cache and the speeds and times of the search data, each a checked number in the
// unit the checks compare in.
//
// The linear-drive search data and the drive's cache hold these as technical values in their
// own units; ReadServoLinearLoad converts them once per candidate, so that every check reads a
// number in a fixed unit and an invalid or not-a-number value stays invalid (and fails its
// comparison) instead of turning into a 0 that any motor passes.
#pragma once

#include <vector>

#include "foundation/text/CPQCalc.h"
#include "selection-client/search/ABaseTechnicalTester.h"

class ABaseTechnicalSearchData;
class ABaseTechnicalSearchDataCache;
class CMotorSelectionController;

// One phase of the cycle with the motor's forces.
struct CServoLinearPhaseLoad {
  CPQCalc forceMaxBegin{0.0};  // N, maximum case at the begin point
  CPQCalc forceMaxEnd{0.0};    // N, maximum case at the end point
  CPQCalc forceEffEnd{0.0};    // N, effective acceleration at the end point
  CPQCalc forceAtTMax{0.0};    // N, at the interior maximum of a higher-order law
  CPQCalc speedBegin{0.0};     // as the pages show linear speeds ("21")
  CPQCalc speedEnd{0.0};
  CPQCalc speedForTMax{0.0};
  CPQCalc phaseTime{0.0};     // s
  CPQCalc averageSpeed{0.0};  // m/s ("20")
  bool higherOrderLaw = false;
};

struct CServoLinearLoad {
  // Set when the search data come from a detailed motion profile.
  bool motionProfile = true;
  CPQCalc totalTime{0.0};     // s, the whole cycle
  CPQCalc averageSpeed{0.0};  // "21", the speed of the one continuous point
  CPQCalc effectiveForce{0.0};
  CPQCalc peakForce{0.0};
  CPQCalc maxWeightForce{0.0};
  std::vector<CServoLinearPhaseLoad> phases;
};

// The load of the linear-drive search data and cache; false, the load untouched, when either is
// missing or of another family.
[[nodiscard]] bool ReadServoLinearLoad(CServoLinearLoad& load, const ABaseTechnicalSearchData* searchData,
                                       const ABaseTechnicalSearchDataCache* cache);
// The power-on-time data of a linear axis: its (speed, force) load points and the force of the
// standstill without power. False unless the controller is a power-on-time controller whose data
// are linear and give their points.
[[nodiscard]] bool ReadServoLinearPowerOnTimePoints(SpeedValuePoints& loadPoints, double& standstillForce,
                                                    const CMotorSelectionController* controller);
