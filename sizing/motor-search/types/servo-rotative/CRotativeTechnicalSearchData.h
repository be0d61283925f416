// CRotativeTechnicalSearchData.h - the motor-independent loads of an axis that turns a rotating
// load: the evaluated phases of its profile, one load record per phase at the motor shaft and
// the values of the whole cycle.
//
// The records only hold, copy, compare and trace values; the controller of the application
// fills them. Invariant: entry i of PhaseValues, of PhaseData and of a cache's PhaseData describe
// the same phase; readers walk them side by side up to the shorter list. The power-on-time sizing
// uses the same data with the motion-profile flag false and no phases.
#pragma once

#include <vector>

#include "catalogue/objects/CQNTechvalue.h"
#include "motor-search/types/servo-rotative/CRotativePhaseTechnicalValues.h"
#include "selection-client/search/ACachedTechnicalSearchData.h"

// One phase at the motor shaft, the connection elements included.
class CRotativeTechnicalSearchDataPhaseData {
public:
  CRotativeTechnicalSearchDataPhaseData() = default;
  CRotativeTechnicalSearchDataPhaseData(const CRotativeTechnicalSearchDataPhaseData&) = default;
  CRotativeTechnicalSearchDataPhaseData& operator=(const CRotativeTechnicalSearchDataPhaseData&) = default;
  virtual ~CRotativeTechnicalSearchDataPhaseData() = default;

  // Every traced value and HigherOrderLaw; the law values and the connection shares take no part.
  bool IsEqual(const CRotativeTechnicalSearchDataPhaseData& other) const;
  // The values, then the start point's and the end point's below their own unprefixed headings.
  void Trace(const CLunexString& prefix, CSearchReport& report) const;

  CQNTechvalue PhaseTime{"16", 0};
  CQNTechvalue BeginSpeed{"64", 0};
  CQNTechvalue SpeedForTMax{"64", 0};
  CQNTechvalue DCBusSpeedForPMax{"64", 0};
  CQNTechvalue AverageSpeed{"64", 0};
  CQNTechvalue EndSpeed{"64", 0};
  CQNTechvalue JBegin{"69", 0};
  CQNTechvalue JEnd{"69", 0};
  CQNTechvalue AccMaxBegin{"85", 0};
  CQNTechvalue AccEffBegin{"85", 0};
  CQNTechvalue AccMaxEnd{"85", 0};
  CQNTechvalue AccEffEnd{"85", 0};
  // The law's own accelerations at the start and end point; read only with HigherOrderLaw.
  CQNTechvalue AccLawBegin{"85", 0};
  CQNTechvalue AccLawEnd{"85", 0};
  CQNTechvalue DCBusAccForPMax{"85", 0};
  CQNTechvalue MForce{"37", 0};
  CQNTechvalue MAccMaxBegin{"37", 0};
  CQNTechvalue MAccEffBegin{"37", 0};
  CQNTechvalue MAccMaxEnd{"37", 0};
  CQNTechvalue MAccEffEnd{"37", 0};
  CQNTechvalue MDecMaxBegin{"37", 0};
  CQNTechvalue MDecEffBegin{"37", 0};
  CQNTechvalue MDecMaxEnd{"37", 0};
  CQNTechvalue MDecEffEnd{"37", 0};
  CQNTechvalue MAccLawBegin{"37", 0};
  CQNTechvalue MAccLawEnd{"37", 0};
  CQNTechvalue MDecLawBegin{"37", 0};
  CQNTechvalue MDecLawEnd{"37", 0};
  CQNTechvalue DCBusMAccForPMax{"37", 0};
  CQNTechvalue DCBusMDecForPMax{"37", 0};
  bool HigherOrderLaw = false;
  // The connection elements' own share of the start point's torques.
  CQNTechvalue MAccMaxConnection{"37", 0};
  CQNTechvalue MAccEffConnection{"37", 0};
  CQNTechvalue MDecMaxConnection{"37", 0};
  CQNTechvalue MDecEffConnection{"37", 0};
};

class CRotativeTechnicalSearchData : public ACachedTechnicalSearchData {
public:
  CRotativeTechnicalSearchData() = default;
  CRotativeTechnicalSearchData(const CRotativeTechnicalSearchData& other) = default;

  [[nodiscard]] CRotativeTechnicalSearchData* Clone() const override;
  // The base comparison, the other being rotative data, then PhaseData and the six cycle values;
  // PhaseValues takes no part.
  bool IsEqual(const ABaseTechnicalSearchData* other) const override;
  // The heading, with a motion profile "  MFrict:", "  Max MForce:", "  NMax:", "  JMax:",
  // "  AccMax:", then always "  NAvg:" and "  TAll:".
  void TraceGlobalValues(CSearchReport& report) const override;
  // The motion profile read: false, nothing written, for a page that is not a phase-list profile
  // page; a profile with phases evaluated into PhaseValues and traced (true); otherwise
  // " no detailed Motionprofile present." and false, PhaseValues as it was.
  [[nodiscard]] bool TraceMotionProfile(const CBaseController* profileController,
                                        CSearchReport& report) override;
  // A rotating load holds no weight.
  bool HasWeightMoment() const override { return false; }
  // A new, empty CRotativeTechnicalSearchDataCache.
  [[nodiscard]] ABaseTechnicalSearchDataCache* CreateCache() const override;

  void AddPhaseData(const CRotativeTechnicalSearchDataPhaseData& phase) { PhaseData.push_back(phase); }
  std::vector<CRotativePhaseTechnicalValues>& GetPhaseValues() { return PhaseValues; }
  const std::vector<CRotativePhaseTechnicalValues>& GetPhaseValues() const { return PhaseValues; }

  std::vector<CRotativePhaseTechnicalValues> PhaseValues;
  std::vector<CRotativeTechnicalSearchDataPhaseData> PhaseData;
  // The constant (friction and process) torque at the motor shaft.
  CQNTechvalue MFrict{"37", 0};
  CQNTechvalue AccMax{"87", 0};
  CQNTechvalue NMax{"64", 0};
  // The time-weighted mean speed of the cycle.
  CQNTechvalue NAvg{"64", 0};
  // The largest load inertia one motor sees.
  CQNTechvalue JMax{"69", 0};
  CQNTechvalue MaxMForce{"37", 0};
};
