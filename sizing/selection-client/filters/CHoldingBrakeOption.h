// CHoldingBrakeOption.h - the user's holding-brake choice of a motor filter.
//
// The kind says whether a brake is wanted and how its required holding torque follows from the
// value: "BRAKE_AT_LEAST" takes the value as the torque, "BRAKE_WEIGHT_MOMENT" multiplies the
// load's weight moment by it. The option's value and the required torque are numbers in the unit
// of holding torques ("37"); weight moments and the brakes found are technical values, read and
// given in the units of holding torques and of inertias ("69").
#pragma once

#include <string>
#include <utility>
#include <vector>

#include "foundation/text/CLunexString.h"

class CBrakeValues;
class CQNSStore;
class CQNTechvalue;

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
  [[nodiscard]] bool Save(const CLunexString& path) const;
  // An empty or absent kind loads as "BRAKE_NONE", a value absent or not above 0 as 0.1.
  [[nodiscard]] bool Load(const CLunexString& path);

  // Page values below the dialog path: "HOLDINGBRAKE" the kind, "HOLDINGBRAKE_EDIT" the value
  // in the display format of holding torques without unit ("" for no brake). True.
  [[nodiscard]] bool WriteToDialog(const CLunexString& dialogPath) const;
  // The value from "HOLDINGBRAKE_EDIT" (0 when absent) only when the kind held before was not
  // "BRAKE_NONE", then the kind from "HOLDINGBRAKE": a value entered with a newly chosen kind is
  // taken on the next read. True.
  [[nodiscard]] bool ReadFromDialog(const CLunexString& dialogPath);
  // The page's choice list "HOLDINGBRAKE_ITEMS" below the dialog path, rebuilt in the store:
  // "BRAKE_NONE", and when the family allows a brake "BRAKE_AT_LEAST" and, with a weight
  // moment, "BRAKE_WEIGHT_MOMENT"; each with "id" and its translation as "text". With one item
  // the combo and the edit are disabled, otherwise the edit only for "BRAKE_NONE". True.
  [[nodiscard]] bool FillItems(CQNSStore& root, const CLunexString& dialogPath,
                               const CLunexString& motorFamily, bool weightMomentAllowed) const;

  // Whether the motor can carry a brake holding the required torque; digit receives the brake's
  // option digit.
  [[nodiscard]] bool IsSatisfied(char& digit, const CQNTechvalue& weightMoment, const CLunexString& motorType,
                                 const CLunexString& controllerType) const;
  // The same without a load: a weight-moment option is then accepted without a search.
  [[nodiscard]] bool CheckMotor(char& digit, const CLunexString& motorType,
                                const CLunexString& controllerType) const;
  // The brake the option requires (both 0 when none is wanted).
  [[nodiscard]] bool FindBrake(CQNTechvalue& inertia, CQNTechvalue& torque, const CLunexString& motorType,
                               const CQNTechvalue& weightMoment) const;
  // Fills the drive's brake record; untouched when no brake suffices.
  [[nodiscard]] bool GetBrakeValues(CBrakeValues& brake, const CLunexString& motorType,
                                    const CQNTechvalue& weightMoment) const;
  static bool IsSpecialMotor(const CLunexString& motorType, const CLunexString& controllerType);

private:
  // Whether the motor's smallest sufficient brake holds the torque; digit receives its option digit.
  static bool HasBrakeHolding(char& digit, const CLunexString& motorType, double required);
  // In the unit of holding torques.
  double RequiredTorque(const CQNTechvalue& weightMoment) const;

  CLunexString m_kind = kNone;
  double m_value = kDefaultValue;
};
