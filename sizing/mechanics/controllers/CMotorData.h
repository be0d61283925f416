// CMotorData.h - the motor-side inputs of an axis (temperature, altitude, number of motors).
//
// Stands in for the motor search's block until that library lands: it keeps its values as
// named values, stores them under its node's "DATA" and offers its four page lines.
#pragma once

#include "mechanics/framework/CBaseData.h"

class MechanicsDataLines;

class CMotorData : public CBaseData {
public:
  CMotorData() = default;
  CMotorData(const CMotorData& other) = default;

  // The title "MID_TITLE_INPUT_DATA_MOTOR", then temperature, altitude and number of motors.
  void AddLines(MechanicsDataLines& lines) const;
  // Temperature and number of motors taken from the lines present.
  void ReadLines(const MechanicsDataLines& lines);
  // Stores n when it is above 0; otherwise nothing.
  void SetNumberOfMotors(int motors);
  // "MID_NUMBER_OF_MOTORS", 1 when none is held.
  int GetNumberOfMotors() const;
};
