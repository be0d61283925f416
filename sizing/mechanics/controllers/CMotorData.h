// CMotorData.h - the motor-side inputs of an axis: ambient temperature, altitude of the
// installation, number of motors sharing the load, allowed ratio of load to motor inertia and
// supply voltage.
//
// Every mechanics controller owns one; its page shows the title and three input lines after the
// mechanics lines and reads two of them back. The values are named entries of the block:
// "MID_TEMPERATURE" and "MID_VOLTAGE" technical values in the current unit system's units of
// their dimensions, "MID_ALTITUDE" a technical value only once one is set (the page then shows
// "1000"), "MID_NUMBER_OF_MOTORS" an integer never below 1 and "MID_INERTIA_RATIO" a number.
// The block is stored as one container directly at its node.
#pragma once

#include "mechanics/framework/CBaseData.h"

class MechanicsDataLines;

class CMotorData : public CBaseData {
public:
  // The defaults of SetDefaults.
  CMotorData();
  // The defaults, then the other's values.
  CMotorData(const CMotorData& other);

  [[nodiscard]] CBaseData* Clone() const override { return new CMotorData(*this); }
  // The values replaced by the container stored at the node itself; false, values unchanged,
  // when none is stored there.
  [[nodiscard]] bool Load(const CLunexString& node) override;
  // A copy of the values stored at the node, replacing what was there; true.
  [[nodiscard]] bool Save(const CLunexString& node) override;
  // The title "MID_TITLE_INPUT_DATA_MOTOR", then the temperature, altitude and number-of-motors
  // lines, appended.
  virtual void GetInputLines(MechanicsDataLines& lines) const;
  // The temperature (number and unit) and the number of motors from the lines present; the
  // altitude line is shown only.
  virtual void ReadFromDialog(const MechanicsDataLines& lines);

  // Temperature 40 (unit "55") and voltage 360 (unit "44"), each then shown in the current unit
  // of its dimension ("15", "12"); 1 motor, inertia ratio 0.5, no altitude.
  void SetDefaults();
  // Stores n when it is above 0; otherwise nothing.
  void SetNumberOfMotors(int motors);
  // "MID_NUMBER_OF_MOTORS" as an integer; 1 when none is held.
  int GetNumberOfMotors() const;
};
