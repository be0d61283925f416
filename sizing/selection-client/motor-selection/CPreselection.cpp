// CPreselection.cpp - the table-based preselection of motor types.
#include "selection-client/motor-selection/CPreselection.h"

#include <algorithm>
#include <set>
#include <string>

#include "foundation/text/CLunexStringList.h"
#include "selection-client/corvane/CCorvaneParameters.h"
#include "selection-client/filters/ABaseFilter.h"
#include "selection-client/filters/CPreselectionTable.h"
#include "selection-client/motor-selection/CMotorSelectionController.h"
#include "selection-client/search/IDirectSelectionServices.h"

namespace {

// The piece of length count at position, or nothing when the text is too short to hold it.
bool Piece(std::string& piece, const std::string& text, size_t position, size_t count) {
  // On a short text, piece keeps its old content, so callers test the result before using it.
  // Positions count from 0: four characters at 3 need a text of at least 7.
  if (text.size() < position + count) return false;
  piece = text.substr(position, count);
  return true;
}

// The integrated-servo family's table rows name the motor by the characters 3-6 and the
// winding by 9-10; its type codes carry the same at 9-12 and 14-15.
class CIntegratedServoMatch {
public:
  explicit CIntegratedServoMatch(const CLunexStringList& codes) {
    std::string piece;
    for (const CLunexString& code : codes) {
      // The two pieces are collected independently: a row of 7 to 10 characters still gives its
      // motor, while the winding needs 11.
      if (Piece(piece, code, 3, 4)) m_motors.insert(piece);
      if (Piece(piece, code, 9, 2)) m_windings.insert(piece);
    }
  }
  bool Matches(const CLunexString& type) const {
    std::string piece;
    // The order matters because piece is reused: the motor must be looked up before the winding
    // overwrites it. A type shorter than 16 characters never matches, and character 13 is not
    // compared.
    return Piece(piece, type, 9, 4) && m_motors.count(piece) != 0 && Piece(piece, type, 14, 2) &&
           m_windings.count(piece) != 0;
  }

private:
  std::set<std::string> m_motors;
  std::set<std::string> m_windings;
};

}  // namespace

int32_t CPreselection::SelectMotors(CLunexString& motors, const CLunexStringList& motorTypes, double maximumA,
                                    double maximumB, double rated) const {
  const CLunexString motor = m_parameters.GetMotor();
  if (!motor.IsEmpty() && motor != "_ALL_") return -3;
  if (motorTypes.GetSize() == 0) return -4;
  // The table is queried by motor size; the motor type stands in only when the size is "_ALL_".
  CLunexString key = m_parameters.GetMotorSize();
  if (key == "_ALL_") key = m_parameters.GetMotorType();
  const bool linear = m_filter.GetListName() == "LINEAR";
  CLunexStringList codes;
  // The 0.0 keeps the maximum from going negative: 12.5 and 0 ask for 12.5, -3 and -8 ask for 0.
  // rated goes through unchanged.
  const int32_t code = CPreselectionTable::GetInstance().SelectMotorsByForceOrTorque(
      key, codes, linear, std::max({maximumA, maximumB, 0.0}), rated);
  if (code != 0) return code;
  const bool integratedServo = m_parameters.GetMotorType() == kIntegratedServoFamily;
  const CIntegratedServoMatch servoMatch(integratedServo ? codes : CLunexStringList());
  CLunexStringList taken;
  for (const CLunexString& type : motorTypes) {
    if (type == "_ALL_") continue;
    if (integratedServo ? servoMatch.Matches(type) : CPreselectionTable::ContainsType(codes, type))
      taken.Add(type);
  }
  // The code can be 0 and motors still empty, when no offered type matches the table's codes;
  // Preselect tests for that.
  motors = JoinTypeList(taken);
  return code;
}

CLunexString JoinTypeList(const CLunexStringList& list) {
  CLunexString joined;
  for (const CLunexString& type : list) {
    if (type == "_ALL_") continue;
    // Testing the joined text rather than the position avoids a leading ':' after a skipped
    // marker: "_ALL_", "A", "B" gives "A:B".
    if (!joined.IsEmpty()) joined += ":";
    joined += type;
  }
  return joined;
}

bool GetControllerTypesForSearch(CLunexString& controllers, const CCorvaneParameters& parameters,
                                 const ABaseFilter& filter, bool usePreferred) {
  controllers = parameters.GetController();
  // This is tested before "_ALL_", so it also replaces a controller the user fixed.
  if (parameters.GetMotorType() == CPreselection::kIntegratedServoFamily &&
      parameters.GetControllerType().IsEmpty()) {
    // That family's motors carry their controller.
    controllers = CPreselection::kIntegratedServoFamily;
  } else if (controllers == "_ALL_") {
    controllers =
        usePreferred ? JoinTypeList(filter.GetSearchControllerList()) : parameters.GetControllerType();
  }
  return !controllers.IsEmpty();
}

int32_t ABaseFilter::Preselect(CMotorSelectionController& controller, ACachedTechnicalSearchData* searchData,
                               CLunexString& motors, const CCorvaneParameters& parameters,
                               bool usePreferred) const {
  // Preferred types leave the list the marker "_ALL_" alone when none of them is offered.
  const bool offersNone = JoinTypeList(m_motorTypeList).IsEmpty();
  if (usePreferred && offersNone) return kNoPreferredMotors;
  // -10 remains when there are no services, preselection is switched off or the required values
  // cannot be obtained.
  int32_t code = -10;
  IDirectSelectionServices* services = GetDirectSelectionServices();
  double maximum = 0, rated = 0;
  if (services != nullptr && services->UsePreselection() &&
      controller.GetRequiredValues(maximum, rated, searchData)) {
    code = m_motorTypeList.GetSize() == 0
               ? -4
               : CPreselection(parameters, *this).SelectMotors(motors, m_motorTypeList, maximum, 0, rated);
    if (code >= 0 && !motors.IsEmpty()) return code;
  }
  // Without a preselected list the search falls back to the fixed motor or to all offered types,
  // and code still tells why. A fixed motor gives -3 from SelectMotors and is then returned here,
  // so a negative code does not mean that motors is empty.
  motors = parameters.GetMotor();
  if (motors == "_ALL_") motors = JoinTypeList(m_motorTypeList);
  return code;
}
