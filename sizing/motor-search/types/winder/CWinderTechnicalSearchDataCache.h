// CWinderTechnicalSearchDataCache.h - what one motor adds to a winder's load at the minimal and
// at the maximal roll diameter, and the torque of its holding brake.
//
// Every accessor takes the diameter flag (true: the minimal diameter). The torques that
// accelerate and brake the motor's own inertia are kept for the details but take no part in the
// comparison or the trace.
#pragma once

#include "catalogue/objects/CQNTechvalue.h"
#include "selection-client/search/ACachedTechnicalSearchData.h"

// What the motor adds at one roll diameter.
struct CWinderDiameterCacheData {
  // J_Ext divided by motor plus brake inertia: the ratio "JExt/JM".
  CQNTechvalue InertiaFactor{"1", 0};
  CQNTechvalue MResult_acc{"37", 0};
  // May be negative: the motor brakes.
  CQNTechvalue MResult_dec{"37", 0};
  CQNTechvalue MResult_cont{"37", 0};
  CQNTechvalue M_MotorAcc{"37", 0};
  CQNTechvalue M_MotorDec{"37", 0};
};

class CWinderTechnicalSearchDataCache : public ABaseTechnicalSearchDataCache {
public:
  CWinderTechnicalSearchDataCache() = default;
  CWinderTechnicalSearchDataCache(const CWinderTechnicalSearchDataCache&) = default;

  [[nodiscard]] CWinderTechnicalSearchDataCache* Clone() const override;
  // Nine lines, each the prefix, a label and a value: MBrake, then the inertia factor and the
  // three resulting torques of the minimal and of the maximal record.
  void Trace(const CLunexString& prefix, CSearchReport& report) const override;
  // The other is a winder cache whose records agree in the inertia factor and the three resulting
  // torques, and whose MBrake is equal.
  bool IsEqual(const ABaseTechnicalSearchDataCache* other) const override;

  CWinderDiameterCacheData& GetDiameterCacheData(bool minimal) { return minimal ? m_minimal : m_maximal; }
  const CWinderDiameterCacheData& GetDiameterCacheData(bool minimal) const {
    return minimal ? m_minimal : m_maximal;
  }
  CQNTechvalue& GetInertiaFactor(bool minimal) { return GetDiameterCacheData(minimal).InertiaFactor; }
  CQNTechvalue& GetMResult_acc(bool minimal) { return GetDiameterCacheData(minimal).MResult_acc; }
  CQNTechvalue& GetMResult_dec(bool minimal) { return GetDiameterCacheData(minimal).MResult_dec; }
  CQNTechvalue& GetMResult_cont(bool minimal) { return GetDiameterCacheData(minimal).MResult_cont; }
  CQNTechvalue& GetM_MotorAcc(bool minimal) { return GetDiameterCacheData(minimal).M_MotorAcc; }
  CQNTechvalue& GetM_MotorDec(bool minimal) { return GetDiameterCacheData(minimal).M_MotorDec; }

  // The holding brake's torque as the filter's option finds it; 0 without a brake.
  CQNTechvalue MBrake{"37", 0};

private:
  CWinderDiameterCacheData m_minimal;
  CWinderDiameterCacheData m_maximal;
};
