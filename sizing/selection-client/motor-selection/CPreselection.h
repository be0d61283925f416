// CPreselection.h - the motor types worth asking the selection library for, narrowed by the
// required maximum and rated torque (force for the linear list) through the preselection table.
#pragma once

#include <cstdint>

#include "foundation/text/CLunexString.h"

class ABaseFilter;
class CCorvaneParameters;
class CLunexStringList;

class CPreselection {
public:
  // The motor family whose type codes encode the table's codes at other positions.
  static constexpr const char* kIntegratedServoFamily = "TXB";

  // Both are referenced, not copied: they must outlive the preselection.
  CPreselection(const CCorvaneParameters& parameters, const ABaseFilter& filter)
      : m_parameters(parameters), m_filter(filter) {}

  // The offered types (never "_ALL_") whose maximum reaches the larger of the two maxima and
  // whose rated value reaches the rated one, joined with ':' into motors. -3 when the user fixed
  // one motor, -4 without offered types; otherwise the table's code (0 found, 1 maximum, 2 rated
  // value, 3 both out of reach, negative when its query failed). motors is written only on 0.
  int32_t SelectMotors(CLunexString& motors, const CLunexStringList& motorTypes, double maximumA,
                       double maximumB, double rated) const;

private:
  const CCorvaneParameters& m_parameters;
  const ABaseFilter& m_filter;
};

// Every entry except "_ALL_", joined with ':'.
CLunexString JoinTypeList(const CLunexStringList& list);

// The controller types the search asks the library for: the user's controller; "TXB" for the
// integrated-servo family without a controller family; for "_ALL_" the filter's search
// controllers with preferred types, else the controller family. False when the list is empty.
[[nodiscard]] bool GetControllerTypesForSearch(CLunexString& controllers,
                                               const CCorvaneParameters& parameters,
                                               const ABaseFilter& filter, bool usePreferred);
