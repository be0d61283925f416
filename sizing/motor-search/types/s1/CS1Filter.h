// CS1Filter.h - the motor filter of an S1 motor search: the torque filter of ATorqueFilter under
// the family name "S1", which selects the S1 logic table, with the check of the S1 operating
// speed ("DREHZAHL") that the direct selection's S1 list makes too.
#pragma once

#include "selection-client/filters/ATorqueFilter.h"

class CS1Filter : public ATorqueFilter {
public:
  static constexpr const char* kListName = "S1";

  CS1Filter() = default;
  CS1Filter(const CS1Filter& other) = default;

  // A new copy of every value; the caller owns it.
  [[nodiscard]] ABaseFilter* Clone() const override;
  CLunexString GetListName() const override { return kListName; }
  // ValidateS1Filter: the speed first, the common checks only when it passed.
  [[nodiscard]] bool Validate(CLunexString& errorText, const CLunexString& basePath) const override;
};
