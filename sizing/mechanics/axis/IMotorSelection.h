// IMotorSelection.h - what the axis asks of and tells its motor-selection controller.
//
// The motor search stands on this library: its motor-selection controller base implements this
// interface, and the axis reaches the controller it holds as a CBaseController through it. A
// controller without it answers as if it had nothing selected and no search list. The details
// assistant is the motor search's own type; the axis only hands it on, and reads the drive's
// texts through DriveTexts, so this library needs none of the motor search's headers.
#pragma once

#include <utility>
#include <vector>

#include "foundation/text/CLunexString.h"

class CBaseController;
class CDetailsAssistent;

// What the project list shows of a selected drive, as its details assistant names it.
struct DriveTexts {
  CLunexString motor;
  CLunexString series;
  CLunexString controller;
  CLunexString additional;
  CLunexString cooling;
};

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
  // The details assistant of the selected drive, made on first use and refreshed with the
  // selection; owned by the controller. A controller without details gives none.
  virtual CDetailsAssistent* GetDetailsAssistant() { return nullptr; }
  // The details assistant's texts of the selected drive; false, and the texts untouched, without
  // a selected drive or an assistant.
  [[nodiscard]] virtual bool GetDriveTexts(DriveTexts& /*texts*/) { return false; }
  // The direct selection's working points (speed, torque or force) checked against the curve
  // kind: 2 the maximum, 3 the short-time, 4 the continuous characteristic. The points are
  // emptied first; any other selection has none.
  virtual void GetWorkingPointsForCurve(std::vector<std::pair<double, double>>& points, int /*curveKind*/) {
    points.clear();
  }
};
