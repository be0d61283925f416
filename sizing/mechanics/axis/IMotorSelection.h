// IMotorSelection.h - what the axis asks of and tells its motor-selection controller.
//
// The motor search stands on this library: its motor-selection controller base implements this
// interface, and the axis reaches the controller it holds as a CBaseController through it. A
// controller without it answers as if it had nothing selected and no search list.
#pragma once

#include "foundation/text/CLunexString.h"

class CBaseController;

class IMotorSelection {
public:
  virtual ~IMotorSelection() = default;
  // The controllers whose values the search reads, either may be null; not owned.
  virtual void SetControllers(CBaseController* mechanics, CBaseController* motionProfile) = 0;
  // True only for the direct selection.
  virtual bool IsDirectSelection() const = 0;
  // Whether a drive is selected. This and the two answers below may create what they read (a
  // filter, a list's handler), so they are not const.
  virtual bool HasSelectedDrive() = 0;
  // The list type of the controller's filter, such as "S1" or "ROTATIVE".
  virtual CLunexString GetSearchListType() = 0;
  // The one-line summary of the selection; "" when there is none.
  virtual CLunexString GetSummaryText() = 0;
};
