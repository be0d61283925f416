// CServoRotativeMotorSelectionController.h - the common base of the controllers that search
// rotary servo motors on a detailed motion profile: the family's filter, the removal of its
// motor list and the motor torque of one phase point.
//
// The tester, the search data and the details assistant belong to the subclasses, one per
// application and mechanism; the DC-bus calculator is the family's for every application.
#pragma once

#include "foundation/text/CPQCalc.h"
#include "selection-client/motor-selection/CMotorSelectionController.h"

struct CRuntimeClass;

class CServoRotativeMotorSelectionController : public CMotorSelectionController {
public:
  // The page key of the family's result table below the session.
  static constexpr const char* kRotativeMotorListKey = "DLGDATA.DLGVARS.IDD_MOTORSEARCH.MOTORS_ROTATIVE";
  static const CRuntimeClass kRuntimeClass;

  CServoRotativeMotorSelectionController() = default;
  CServoRotativeMotorSelectionController(const CServoRotativeMotorSelectionController& other) = default;

  const CRuntimeClass* GetRuntimeClass() const override { return &kRuntimeClass; }
  CBaseController* Clone() const override { return new CServoRotativeMotorSelectionController(*this); }
  // A new CServoRotativeDCBusCalculator of the drive, the search data and the axis's motion-profile
  // controller, owned by the caller.
  [[nodiscard]] ABaseDCBusCalculator* CreateDCBusCalculator(ABaseTechnicalSearchData* searchData,
                                                            CDrive* drive, ABaseFilter* filter,
                                                            ABaseTechnicalSearchDataCache* cache) override;
  // A new default CServoRotativeFilter, owned by the caller.
  [[nodiscard]] ABaseFilter* CreateFilter() override;
  // The node kRotativeMotorListKey below the session, when the store holds it; nothing else.
  void RemoveMotorList(const CLunexString& session) override;

  // The motor torque of one phase point from the torques of the load, all in unit "37" and each
  // taken by its magnitude, signed by the phase's type and direction (CONSTANT and STARTER share a
  // row, OTHER_MOTION and unknown types give 0), summed left to right. Motoring is true when the
  // signed sum is not negative (the motor drives) and false when it brakes or the sum is invalid;
  // the result is the sum's magnitude. An invalid input gives an invalid 0.
  virtual CPQCalc& CalculateLoadTorque(CPQCalc& result, bool& motoring, const CPhaseTechnicalValues& phase,
                                       const CPQCalc& mAcc, const CPQCalc& mDec, const CPQCalc& mForce,
                                       const CPQCalc& mFrict, const CPQCalc& mW, const CPQCalc& mAdd);
  // CalculateLoadTorque without a weight torque.
  virtual CPQCalc& GetLoadTorque(CPQCalc& result, bool& motoring, const CPhaseTechnicalValues& phase,
                                 const CPQCalc& mAcc, const CPQCalc& mDec, const CPQCalc& mForce,
                                 const CPQCalc& mFrict, const CPQCalc& mAdd);
};
