// ABaseSearchData.h - what a motor search computes once about the axis, independent of the motor.
//
// A motor search tests hundreds of motor and drive combinations against one axis. The values the
// axis demands whatever the motor (speeds, torques or forces, inertias and times of the motion
// profile) are computed once per search into a technical search data object of the application
// and motor family; ABaseSearchData keeps its named values, ABaseTechnicalSearchData adds whether
// they came from a detailed motion profile and the total cycle time. The project keeps only the
// container (SaveContainer / LoadContainer).
#pragma once

#include "catalogue/objects/CQNContainer.h"
#include "catalogue/objects/CQNTechvalue.h"
#include "foundation/text/CLunexString.h"

class CBaseController;
class CSearchReport;

class ABaseSearchData {
public:
  ABaseSearchData() = default;
  ABaseSearchData(const ABaseSearchData& other) = default;
  ABaseSearchData& operator=(const ABaseSearchData& other) = delete;
  virtual ~ABaseSearchData() = default;

  // The container stored at the path into the own one; false, the own one unchanged, when the
  // path holds none.
  [[nodiscard]] virtual bool LoadContainer(const CLunexString& path);
  // A copy of the own container at the path, replacing what was there. True.
  [[nodiscard]] virtual bool SaveContainer(const CLunexString& path) const;
  // A new object of the same class with every value; owned by the caller.
  [[nodiscard]] virtual ABaseSearchData* Clone() const = 0;

  CQNContainer& GetValues() { return m_values; }
  const CQNContainer& GetValues() const { return m_values; }

private:
  CQNContainer m_values;
};

class ABaseTechnicalSearchData : public ABaseSearchData {
public:
  ABaseTechnicalSearchData() = default;
  ABaseTechnicalSearchData(const ABaseTechnicalSearchData& other) = default;

  [[nodiscard]] ABaseTechnicalSearchData* Clone() const override = 0;
  // Whether freshly built data still fit stored results; false for null.
  virtual bool IsEqual(const ABaseTechnicalSearchData* other) const = 0;
  // The motor-independent values into the report, headed
  // " Global Technical Search Data ( independent of motor data ):".
  virtual void TraceGlobalValues(CSearchReport& report) const = 0;
  // The motion profile of the controller into the report; false when it has no detailed one.
  [[nodiscard]] virtual bool TraceMotionProfile(const CBaseController* profileController,
                                                CSearchReport& report) = 0;
  // Whether the load has a weight moment, which the filter's brake choice offers.
  virtual bool HasWeightMoment() const = 0;

  // Both motion-profile flags and both total times equal (technical-value equality).
  bool IsEqualTechnicalValues(const ABaseTechnicalSearchData& other) const;
  const CQNTechvalue& GetTotalTime() const { return m_totalTime; }
  CQNTechvalue& GetTotalTime() { return m_totalTime; }
  // True when the data were built from a detailed motion profile.
  bool& MotionProfileFlag() { return m_motionProfile; }
  bool MotionProfileFlag() const { return m_motionProfile; }
  void SetDefaults() { m_motionProfile = true; }
  // The flag and the total time of the other.
  void CopyValues(const ABaseTechnicalSearchData& other);

private:
  bool m_motionProfile = true;
  CQNTechvalue m_totalTime{"16", 0};
};
