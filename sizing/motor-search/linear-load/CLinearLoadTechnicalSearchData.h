// CLinearLoadTechnicalSearchData.h - the motor-independent loads of an axis whose linear load
// reaches a rotary servo motor through a mechanism and connection elements: one record per
// motion phase and the values of the whole cycle.
//
// All torques are motor-side and per motor; speeds are motor speeds. Every value is a technical
// value in the unit named beside it, 0 after construction. The records of a higher-order motion
// law hold the point accelerations and their torques as well, which are read only when the
// record's higherOrderLaw flag is set.
#pragma once

#include <vector>

#include "catalogue/objects/CQNTechvalue.h"
#include "selection-client/search/ALinearTechnicalSearchData.h"

class CLinearLoadTechnicalSearchDataPhaseData {
public:
  CLinearLoadTechnicalSearchDataPhaseData() = default;
  CLinearLoadTechnicalSearchDataPhaseData(const CLinearLoadTechnicalSearchDataPhaseData&) = default;
  CLinearLoadTechnicalSearchDataPhaseData& operator=(const CLinearLoadTechnicalSearchDataPhaseData&) =
      default;
  virtual ~CLinearLoadTechnicalSearchDataPhaseData() = default;

  // The members that describe the load; the point values of a higher-order law and the
  // connection elements' own torques take no part.
  bool IsEqual(const CLinearLoadTechnicalSearchDataPhaseData& other) const;
  // One line per traced value (prefix, label, value with unit): the phase's own values, then the
  // begin and the end point below their headers, which carry no prefix.
  void Trace(const CLunexString& prefix, CSearchReport& report) const;

  CQNTechvalue phaseTime{"16", 0};
  CQNTechvalue beginSpeed{"64", 0};
  CQNTechvalue averageSpeed{"64", 0};
  CQNTechvalue speedForPMax{"64", 0};
  CQNTechvalue endSpeed{"64", 0};
  CQNTechvalue jmBegin{"69", 0};
  CQNTechvalue jmEnd{"69", 0};
  CQNTechvalue mAccMaxBegin{"37", 0};
  CQNTechvalue mAccMaxEnd{"37", 0};
  CQNTechvalue mAccEffBegin{"37", 0};
  CQNTechvalue mAccEffEnd{"37", 0};
  CQNTechvalue mDecMaxBegin{"37", 0};
  CQNTechvalue mDecMaxEnd{"37", 0};
  CQNTechvalue mDecEffBegin{"37", 0};
  CQNTechvalue mDecEffEnd{"37", 0};
  CQNTechvalue mFrictBegin{"37", 0};
  CQNTechvalue mFrictEnd{"37", 0};
  CQNTechvalue mwBegin{"37", 0};
  CQNTechvalue mwEnd{"37", 0};
  CQNTechvalue mForceBegin{"37", 0};
  CQNTechvalue mForceEnd{"37", 0};
  CQNTechvalue mAccForPMax{"37", 0};
  CQNTechvalue mDecForPMax{"37", 0};
  CQNTechvalue accMaxBegin{"85", 0};
  CQNTechvalue accMaxEnd{"85", 0};
  CQNTechvalue accEffBegin{"85", 0};
  CQNTechvalue accEffEnd{"85", 0};
  CQNTechvalue accAtBegin{"85", 0};
  CQNTechvalue accAtEnd{"85", 0};
  CQNTechvalue accForPMax{"85", 0};
  CQNTechvalue speedForTMax{"64", 0};
  CQNTechvalue mAccAtBegin{"37", 0};
  CQNTechvalue mAccAtEnd{"37", 0};
  CQNTechvalue mDecAtBegin{"37", 0};
  CQNTechvalue mDecAtEnd{"37", 0};
  bool higherOrderLaw = false;
  CQNTechvalue chainMAccMax{"37", 0};
  CQNTechvalue chainMAccEff{"37", 0};
  CQNTechvalue chainMDecMax{"37", 0};
  CQNTechvalue chainMDecEff{"37", 0};
};

class CLinearLoadTechnicalSearchData : public ALinearTechnicalSearchData {
public:
  CLinearLoadTechnicalSearchData() = default;
  CLinearLoadTechnicalSearchData(const CLinearLoadTechnicalSearchData& other) = default;

  [[nodiscard]] CLinearLoadTechnicalSearchData* Clone() const override;
  // The linear comparison, the other being linear-load data with pairwise equal phase records
  // and equal cycle values.
  bool IsEqual(const ABaseTechnicalSearchData* other) const override;
  // The cycle's values below " Global Technical Search Data ( independent of motor data ):"; the
  // largest values only for a detailed motion profile, "  NAvg:" and "  TAll:" always.
  void TraceGlobalValues(CSearchReport& report) const override;
  // Whether some phase has a weight torque above 0 at its begin or end.
  bool HasWeightMoment() const override;
  // A new, empty CLinearLoadTechnicalSearchDataCache.
  [[nodiscard]] ABaseTechnicalSearchDataCache* CreateCache() const override;

  CQNTechvalue& GetVMax() { return m_vMax; }
  CQNTechvalue& GetNAvg() { return m_nAvg; }
  CQNTechvalue& GetNMax() { return m_nMax; }
  CQNTechvalue& GetJMax() { return m_jMax; }
  const CQNTechvalue& GetVMax() const { return m_vMax; }
  const CQNTechvalue& GetNAvg() const { return m_nAvg; }
  const CQNTechvalue& GetNMax() const { return m_nMax; }
  const CQNTechvalue& GetJMax() const { return m_jMax; }
  std::vector<CLinearLoadTechnicalSearchDataPhaseData>& GetPhases() { return m_phases; }
  const std::vector<CLinearLoadTechnicalSearchDataPhaseData>& GetPhases() const { return m_phases; }
  // Appends a copy of the record.
  void AddPhase(const CLinearLoadTechnicalSearchDataPhaseData& phase) { m_phases.push_back(phase); }

private:
  std::vector<CLinearLoadTechnicalSearchDataPhaseData> m_phases;
  // Largest load speed at the begin or end of any phase.
  CQNTechvalue m_vMax{"20", 0};
  // Time-weighted average motor speed of the cycle.
  CQNTechvalue m_nAvg{"64", 0};
  CQNTechvalue m_nMax{"64", 0};
  // Largest load inertia one motor sees, the connection elements included.
  CQNTechvalue m_jMax{"69", 0};
};
