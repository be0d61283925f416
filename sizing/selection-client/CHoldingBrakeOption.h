// CHoldingBrakeOption.h - the user's holding-brake choice of a motor filter.
//
// The kind says whether a brake is wanted and how its required holding torque follows from the
// value: "BRAKE_AT_LEAST" takes the value as the torque, "BRAKE_WEIGHT_MOMENT" multiplies the
// load's weight moment by it. Torques and weight moments are numbers in the unit of holding
// torques, inertias in the unit of inertias, as the preselection table stores them.
#pragma once

#include <string>
#include <utility>
#include <vector>

#include "foundation/text/CLunexString.h"

class CBrakeValues;

class CHoldingBrakeOption {
public:
  static constexpr const char* kNone = "BRAKE_NONE";
  static constexpr const char* kAtLeast = "BRAKE_AT_LEAST";
  static constexpr const char* kWeightMoment = "BRAKE_WEIGHT_MOMENT";
  static constexpr double kDefaultValue = 0.1;

  // Motor and controller codes for which no holding brake is offered: a controller containing
  // the controller code with a motor containing the family prefix and one of the sizes.
  // Catalogue data; without it no pair is special.
  struct CSpecialPairs {
    std::string controller;
    std::string motorFamily;
    std::vector<std::string> sizes;
  };
  static void SetSpecialPairs(CSpecialPairs pairs);

  bool Reset();
  bool IsSet() const { return m_kind != kNone; }
  const CLunexString& GetKind() const { return m_kind; }
  double GetValue() const { return m_value; }
  void Set(const CLunexString& kind, double value) {
    m_kind = kind;
    m_value = value;
  }

  // "HOLDINGBRAKE_TYPE" and "HOLDINGBRAKE_VALUE" below the path.
  bool Save(const CLunexString& path) const;
  // An empty or absent kind loads as "BRAKE_NONE", a value absent or not above 0 as 0.1.
  bool Load(const CLunexString& path);

  // Whether the motor can carry a brake holding the required torque; digit receives the brake's
  // option digit.
  [[nodiscard]] bool IsSatisfied(char& digit, double weightMoment, const CLunexString& motorType,
                                 const CLunexString& controllerType) const;
  // The same without a load: a weight-moment option is then accepted without a search.
  [[nodiscard]] bool CheckMotor(char& digit, const CLunexString& motorType,
                                const CLunexString& controllerType) const;
  // The brake the option requires (both 0 when none is wanted).
  [[nodiscard]] bool FindBrake(double& inertia, double& torque, const CLunexString& motorType,
                               double weightMoment) const;
  // Fills the drive's brake record; untouched when no brake suffices.
  [[nodiscard]] bool GetBrakeValues(CBrakeValues& brake, const CLunexString& motorType,
                                    double weightMoment) const;
  static bool IsSpecialMotor(const CLunexString& motorType, const CLunexString& controllerType);

private:
  double RequiredTorque(double weightMoment) const;

  CLunexString m_kind = kNone;
  double m_value = kDefaultValue;
};
