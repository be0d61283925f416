// CWinderTechnicalSearchData.h - the motor-independent loads of a winder, once at the minimal
// and once at the maximal roll diameter.
//
// The load of a winder grows with the material on its roll, so the drive is judged with the empty
// roll (the roll shaft's outer diameter) and with the full one. Four values hold for both: the
// profile's acceleration and brake times, the roll shaft's inertia and the web's mass; every other
// value has one record per diameter. Every accessor takes the diameter flag (true: the minimal
// diameter) and answers a writable reference into that record; wherever both are handled the
// minimal one comes first. Speeds, accelerations, inertias and torques are motor-side, shared
// among the axis's motors. The base's total cycle time is not used.
#pragma once

#include "catalogue/objects/CQNTechvalue.h"
#include "selection-client/search/ACachedTechnicalSearchData.h"

// The load at one roll diameter.
struct CWinderDiameterData {
  // All thirteen values equal, compared in field order.
  bool IsEqual(const CWinderDiameterData& other) const;

  // Inertia of the web mass at the roll radius, and of the wound material.
  CQNTechvalue J_Bahn{"69", 0};
  CQNTechvalue J_Rolle{"69", 0};
  // Mass of the wound material: 0 at the minimal diameter.
  CQNTechvalue M_Rolle{"28", 0};
  CQNTechvalue N{"64", 0};
  // The transmission elements' own inertia plus the load inertia, per motor.
  CQNTechvalue J_Ext{"69", 0};
  CQNTechvalue A_acc{"85", 0};
  CQNTechvalue A_dec{"85", 0};
  CQNTechvalue M_acc{"37", 0};
  CQNTechvalue M_Dec{"37", 0};
  CQNTechvalue M_Frict{"37", 0};
  // Torque of the web tension.
  CQNTechvalue M_Force{"37", 0};
  // Torques for the transmission elements' own inertia.
  CQNTechvalue M_TransAcc{"37", 0};
  CQNTechvalue M_TransDec{"37", 0};
};

class CWinderTechnicalSearchData : public ACachedTechnicalSearchData {
public:
  CWinderTechnicalSearchData() = default;
  CWinderTechnicalSearchData(const CWinderTechnicalSearchData& other) = default;

  [[nodiscard]] CWinderTechnicalSearchData* Clone() const override;
  // The base comparison, the other being winder data, then the minimal and the maximal records,
  // then the four shared values.
  bool IsEqual(const ABaseTechnicalSearchData* other) const override;
  // " Global Technical Search Data ( independent of motor data ):" and, with a detailed motion
  // profile, the four shared values and eleven of each record (not the transmission torques).
  void TraceGlobalValues(CSearchReport& report) const override;
  // The acceleration and brake times of a winder's motion-profile controller into tBeschl and
  // tBrems, in s. False, both unchanged, for a controller of another kind; the report is not
  // written.
  [[nodiscard]] bool TraceMotionProfile(const CBaseController* profileController,
                                        CSearchReport& report) override;
  // A winder's roll holds no weight.
  bool HasWeightMoment() const override { return false; }
  // A new, empty CWinderTechnicalSearchDataCache.
  [[nodiscard]] ABaseTechnicalSearchDataCache* CreateCache() const override;

  CWinderDiameterData& GetDiameterData(bool minimal) { return minimal ? m_minimal : m_maximal; }
  const CWinderDiameterData& GetDiameterData(bool minimal) const { return minimal ? m_minimal : m_maximal; }
  CQNTechvalue& GetJ_Bahn(bool minimal) { return GetDiameterData(minimal).J_Bahn; }
  CQNTechvalue& GetJ_Rolle(bool minimal) { return GetDiameterData(minimal).J_Rolle; }
  CQNTechvalue& GetM_Rolle(bool minimal) { return GetDiameterData(minimal).M_Rolle; }
  CQNTechvalue& GetN(bool minimal) { return GetDiameterData(minimal).N; }
  CQNTechvalue& GetJ_Ext(bool minimal) { return GetDiameterData(minimal).J_Ext; }
  CQNTechvalue& GetA_acc(bool minimal) { return GetDiameterData(minimal).A_acc; }
  CQNTechvalue& GetA_dec(bool minimal) { return GetDiameterData(minimal).A_dec; }
  CQNTechvalue& GetM_acc(bool minimal) { return GetDiameterData(minimal).M_acc; }
  CQNTechvalue& GetM_Dec(bool minimal) { return GetDiameterData(minimal).M_Dec; }
  CQNTechvalue& GetM_Frict(bool minimal) { return GetDiameterData(minimal).M_Frict; }
  CQNTechvalue& GetM_Force(bool minimal) { return GetDiameterData(minimal).M_Force; }
  CQNTechvalue& GetM_TransAcc(bool minimal) { return GetDiameterData(minimal).M_TransAcc; }
  CQNTechvalue& GetM_TransDec(bool minimal) { return GetDiameterData(minimal).M_TransDec; }

  // Written and read directly by the winder's controller and readers.
  CQNTechvalue tBeschl{"16", 0};
  CQNTechvalue tBrems{"16", 0};
  // Inertia of the roll shaft.
  CQNTechvalue J_Mech{"69", 0};
  // Mass of the web: length x width x thickness x density.
  CQNTechvalue m_bahn{"28", 0};

private:
  CWinderDiameterData m_minimal;
  CWinderDiameterData m_maximal;
};
