// CServoRotativeFilter.h - the motor filter of a rotary servo motor search: the torque factors,
// the inertia-ratio range and the holding-brake option of ATorqueFilter under the family name
// "ROTATIVE", which selects the rotary logic table and the rotary failure keys. The family's
// tester accepts no other filter class.
#pragma once

#include "selection-client/filters/ATorqueFilter.h"

class CServoRotativeFilter : public ATorqueFilter {
public:
  static constexpr const char* kListName = "ROTATIVE";

  CServoRotativeFilter() = default;
  CServoRotativeFilter(const CServoRotativeFilter& other) = default;

  // A new copy of every value; the caller owns it.
  [[nodiscard]] ABaseFilter* Clone() const override;
  CLunexString GetListName() const override { return kListName; }
};
