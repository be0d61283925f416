// CPOTMotorSelectionController.h - the motor search of an axis sized by relative power-on times
// instead of a detailed motion profile.
//
// Its search data carry the motion-profile flag false, so the tester builds its working points
// from the power-on-time data of the profile page. This controller holds no page of its own yet:
// it answers no data, and a controller that has a page answers its data.
#pragma once

#include "motor-search/types/servo-rotative/CServoRotativeMotorSelectionController.h"

class APOTData;

class CPOTMotorSelectionController : public CServoRotativeMotorSelectionController {
public:
  CPOTMotorSelectionController() = default;
  CPOTMotorSelectionController(const CPOTMotorSelectionController& other) = default;

  CBaseController* Clone() const override { return new CPOTMotorSelectionController(*this); }
  // The power-on-time data of the profile page, not owned; null without one.
  virtual APOTData* GetPOTData() const { return nullptr; }
};
