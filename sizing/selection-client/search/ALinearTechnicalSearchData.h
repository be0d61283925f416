// ALinearTechnicalSearchData.h - cached search data of the linear applications: the phase table
// of the detailed motion profile, the moved mass and one further technical value.
//
// The phase table is rebuilt from the profile controller whenever the motion profile is traced;
// it is copied with the object but takes no part in the comparison.
#pragma once

#include <vector>

#include "catalogue/objects/CQNTechvalue.h"
#include "motion/evaluation/CPhaseTechnicalValues.h"
#include "selection-client/search/ACachedTechnicalSearchData.h"

class ALinearTechnicalSearchData : public ACachedTechnicalSearchData {
public:
  ALinearTechnicalSearchData() = default;
  ALinearTechnicalSearchData(const ALinearTechnicalSearchData& other) = default;

  // The cached comparison, the other being linear search data too with equal moved mass and
  // further value.
  bool IsEqual(const ABaseTechnicalSearchData* other) const override;
  // For a motion-profile controller whose phase-list profile holds at least one phase: the
  // phase table rebuilt from it and traced, true. For one without phases the line
  // " no detailed Motionprofile present.", false. Any other controller: false, nothing written.
  [[nodiscard]] bool TraceMotionProfile(const CBaseController* profileController,
                                        CSearchReport& report) override;

  std::vector<CPhaseTechnicalValues>& GetPhaseTable() { return m_phaseTable; }
  const std::vector<CPhaseTechnicalValues>& GetPhaseTable() const { return m_phaseTable; }
  CQNTechvalue& GetMovedMass() { return m_movedMass; }
  const CQNTechvalue& GetMovedMass() const { return m_movedMass; }
  CQNTechvalue& GetFurtherValue() { return m_furtherValue; }
  const CQNTechvalue& GetFurtherValue() const { return m_furtherValue; }

private:
  std::vector<CPhaseTechnicalValues> m_phaseTable;
  CQNTechvalue m_movedMass{"28", 0};
  CQNTechvalue m_furtherValue{"81", 0};
};
