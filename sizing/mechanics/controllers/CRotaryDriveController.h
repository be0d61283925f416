// CRotaryDriveController.h - the mechanics of a rotary table turned by the motor.
//
// The page describes the drive (efficiency, a torque on the table, an additional force at a
// distance), the table and the workpiece on it. Of the load the controller works out only the
// moment of inertia at the table; the motor search reads every other value from the named
// values.
#pragma once

#include "mechanics/controllers/CMechanicsController.h"

class CRotaryDriveController : public CMechanicsController {
public:
  static const CRuntimeClass kRuntimeClass;

  const CRuntimeClass* GetRuntimeClass() const override { return &kRuntimeClass; }
  [[nodiscard]] CBaseController* Clone() const override { return new CRotaryDriveController(*this); }
  CLunexString GetApplicationKey() const override { return "ROTARY_DRIVE"; }
  // Only "MID_TABLE_FRICTION_FACTOR": target = that id, 0, unit "1"; any other id false, the
  // target untouched.
  [[nodiscard]] bool GetTypicalValueTarget(CCalculatorValue& target, const CLunexString& list,
                                           const CLunexString& id) const override;
  // Table and workpiece inertia, each in its stored unit (absent: 0), summed in unit "69".
  double GetOwnInertia() const override;
  // The inertia of table and workpiece; the torques of the rotary drive are the motor search's.
  [[nodiscard]] bool GetInputShaftLoad(InputShaftLoad& load) const override;
  // The section "Rotary Drive Mechanics", "Rotary Table" or "Workpiece on Rotary Table" (two
  // rows each); any other name all three. True.
  [[nodiscard]] bool FillReportTable(ReportRows& rows, const MechanicsDataLines& lines,
                                     const CLunexString& option) const override;
  // The 13 lines of drive, table and workpiece; true.
  [[nodiscard]] bool BuildLines(MechanicsDataLines& lines, const ActionParameters& parameters,
                                const CQNContainer& values) const override;
  void MakeTitleLine(MechanicsDataLine& line, const CQNContainer& values) const override;
};
