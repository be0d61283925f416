// CBrakeValues.h - the holding brake chosen for the motor of one drive.
//
// Filled once per drive by the search or the direct selection and kept in the drive record; the
// brake's option digit then goes into the motor type code shown to the user.
#pragma once

#include "catalogue/objects/CQNTechvalue.h"
#include "foundation/text/CLunexString.h"

class CBrakeValues {
public:
  // The units of holding torques and of brake inertias.
  static constexpr const char* kTorqueUnit = "37";
  static constexpr const char* kInertiaUnit = "69";

  // Below the path: "__VERSION__" 2.0, "SELECTED" ("true"/"false"), "TORQUE", "INERTIA" and
  // "DIGIT_FOR_MOTOR_ID" (the digit's character code). Always true.
  [[nodiscard]] bool Save(const CLunexString& path) const;
  // Reads what Save writes (the version is not read): absent numbers give 0, an absent digit the
  // character code 0, selected only the text "true". Always true.
  [[nodiscard]] bool Load(const CLunexString& path);

  // The holding torque and the inertia as technical values in their own units, for pages that
  // show them beside other values.
  CQNTechvalue GetTorqueValue() const { return CQNTechvalue(kTorqueUnit, torque); }
  CQNTechvalue GetInertiaValue() const { return CQNTechvalue(kInertiaUnit, inertia); }

  bool operator==(const CBrakeValues& other) const = default;

  bool selected = false;  // a brake is part of the drive
  double torque = 0.0;    // holding torque, unit "37"
  double inertia = 0.0;   // inertia, unit "69"
  char digit = '0';       // option digit of the brake in the motor type code
};
