// CLinearDriveTechnicalSearchData.h - the search data of an axis that a linear motor moves
// directly, and the forces one motor adds to it.
//
// What does not depend on the motor (the phases, the largest moved mass and acceleration, the
// speeds, the counterbalance) is kept once per search in the search data. The motor's own moved
// parts and the attraction of its magnets make every force motor-dependent, so each candidate
// gets a cache of its own with one record per phase. Forces are per primary part, speeds linear
// speeds; every value is a technical value, 0 in the unit beside it after construction.
#pragma once

#include <vector>

#include "catalogue/objects/CQNTechvalue.h"
#include "selection-client/search/ALinearTechnicalSearchData.h"

// The motor forces of one phase for one motor. Magnitudes; each result force has a flag that is
// true when its signed value was not negative (the motor drives the load) and false when the
// motor brakes it.
class CLinearDriveTechnicalSearchDataCachePhaseData {
public:
  CLinearDriveTechnicalSearchDataCachePhaseData() = default;
  CLinearDriveTechnicalSearchDataCachePhaseData(const CLinearDriveTechnicalSearchDataCachePhaseData&) =
      default;
  CLinearDriveTechnicalSearchDataCachePhaseData& operator=(
      const CLinearDriveTechnicalSearchDataCachePhaseData&) = default;
  virtual ~CLinearDriveTechnicalSearchDataCachePhaseData() = default;

  // The five result forces, the speeds, the phase time and the seven flags; the component
  // forces and the accelerations take no part.
  bool IsEqual(const CLinearDriveTechnicalSearchDataCachePhaseData& other) const;
  // Eleven lines, each the indent, a label and the value with its unit.
  void Trace(const CLunexString& indent, CSearchReport& report) const;

  // A higher-order law's begin force with the maximum acceleration, kept when fResultMaxBegin
  // is replaced by the force with the law's begin acceleration; 0 for other laws.
  CQNTechvalue fResultMaxBeginMaxAcc{"33", 0};
  CQNTechvalue fResultMaxBegin{"33", 0};
  CQNTechvalue fResultMaxEnd{"33", 0};
  CQNTechvalue fResultEffBegin{"33", 0};
  CQNTechvalue fResultEffEnd{"33", 0};
  CQNTechvalue fResultForPMax{"33", 0};
  // The components of the end point's force.
  CQNTechvalue fAccMaxEnd{"33", 0};
  CQNTechvalue fAccEffEnd{"33", 0};
  CQNTechvalue fFrictionEnd{"33", 0};
  CQNTechvalue fFeedEnd{"33", 0};
  CQNTechvalue fWeightEnd{"33", 0};
  CQNTechvalue speedBegin{"21", 0};
  CQNTechvalue speedEnd{"21", 0};
  CQNTechvalue speedForTMax{"21", 0};
  CQNTechvalue speedForPMax{"21", 0};
  CQNTechvalue phaseTime{"16", 0};
  CQNTechvalue averageSpeed{"21", 0};
  // The phase's maximum acceleration as read before its begin point was evaluated.
  CQNTechvalue accMax{"81", 0};
  CQNTechvalue accMaxEnd{"81", 0};
  CQNTechvalue accEffEnd{"81", 0};
  bool higherOrderLaw = false;
  bool positiveMaxBeginMaxAcc = true;
  bool positiveMaxBegin = true;
  bool positiveEffBegin = true;
  bool positiveMaxEnd = true;
  bool positiveEffEnd = true;
  bool positiveForPMax = true;
};

class CLinearDriveTechnicalSearchDataCache : public ABaseTechnicalSearchDataCache {
public:
  CLinearDriveTechnicalSearchDataCache() = default;
  CLinearDriveTechnicalSearchDataCache(const CLinearDriveTechnicalSearchDataCache&) = default;

  [[nodiscard]] CLinearDriveTechnicalSearchDataCache* Clone() const override;
  // Nine lines from "FEff :" to "MaxFForce :", each after the indent.
  void Trace(const CLunexString& indent, CSearchReport& report) const override;
  // The other is a linear-drive cache with pairwise equal records, equal values and flag.
  bool IsEqual(const ABaseTechnicalSearchDataCache* other) const override;

  const std::vector<CLinearDriveTechnicalSearchDataCachePhaseData>& GetPhaseData() const { return phases; }
  // Appends a default record and answers it (valid until the list grows again).
  CLinearDriveTechnicalSearchDataCachePhaseData& AddPhaseData() { return phases.emplace_back(); }

  std::vector<CLinearDriveTechnicalSearchDataCachePhaseData> phases;
  // Root-mean-square motor force of the cycle.
  CQNTechvalue fEff{"33", 0};
  // Largest motor force with the maximum accelerations.
  CQNTechvalue fPeak{"33", 0};
  // Largest motor force of the phases that last longer than the motor's peak-force time.
  CQNTechvalue fKbMax{"33", 0};
  CQNTechvalue maxMass{"28", 0};
  // The largest electrical power; the power-on-time sizing fills it.
  CQNTechvalue pMax{"47", 0};
  CQNTechvalue maxFAcc{"33", 0};
  CQNTechvalue maxFW{"33", 0};
  CQNTechvalue maxFFrict{"33", 0};
  CQNTechvalue maxFForce{"33", 0};
  // The quick profile's forces of the power-on-time sizing: the root-mean-square and the largest
  // magnitude of its negative forces, then the motor force of its acceleration, brake (a
  // magnitude), speed-gear, work and standstill-with-power phases; the standstill without power
  // keeps its place at 0.
  CQNTechvalue additionalForce1{"33", 0};
  CQNTechvalue additionalForce2{"33", 0};
  CQNTechvalue additionalForce3{"33", 0};
  CQNTechvalue additionalForce4{"33", 0};
  CQNTechvalue additionalForce5{"33", 0};
  CQNTechvalue additionalForce6{"33", 0};
  CQNTechvalue additionalForce7{"33", 0};
  CQNTechvalue additionalForce8{"33", 0};
  // Whether the quick profile's brake force was not negative; true unless that sizing says so.
  bool valid = true;
};

class CLinearDriveTechnicalSearchData : public ALinearTechnicalSearchData {
public:
  CLinearDriveTechnicalSearchData() = default;
  CLinearDriveTechnicalSearchData(const CLinearDriveTechnicalSearchData& other) = default;

  [[nodiscard]] CLinearDriveTechnicalSearchData* Clone() const override;
  // The linear comparison, the other being linear-drive data with equal speeds and
  // counterbalance mass.
  bool IsEqual(const ABaseTechnicalSearchData* other) const override;
  // Seven lines below " Global Technical Search Data ( independent of motor data ):".
  void TraceGlobalValues(CSearchReport& report) const override;
  // A linear motor holds no weight moment: no holding brake is chosen by one.
  bool HasWeightMoment() const override { return false; }
  // A new, empty CLinearDriveTechnicalSearchDataCache.
  [[nodiscard]] ABaseTechnicalSearchDataCache* CreateCache() const override;

  // Largest Speed Begin or Speed End over all phases.
  CQNTechvalue maxSpeed{"20", 0};
  // Time-weighted mean of the phases' Average Speed.
  CQNTechvalue averageSpeed{"20", 0};
  CQNTechvalue counterbalanceMass{"28", 0};
};
