// CServoLinearLoadCalculator.cpp - masses, counterbalance, weight, friction and power of a
// linear-motor axis.
#include "motor-search/linear-drive/CServoLinearLoadCalculator.h"

#include <cmath>
#include <utility>

#include "motion/evaluation/CPhaseTechnicalValues.h"
#include "motor-search/linear/LinearLoadValues.h"
#include "selection-client/data/ISelectionApplicationData.h"
#include "selection-client/filters/CPreselectionTable.h"
#include "selection-client/filters/CServoLinearFilter.h"
#include "selection-client/motor-selection/CMotorSelectionController.h"

namespace {

// A plain number without a unit: a mass of 100 in unit "28" times this factor is taken as a force
// of 981 in unit "33".
constexpr double kLinearGravity = 9.81;
// The length of one secondary segment, and of the short-segment families' ones ("3").
constexpr double kSecondarySegmentLength = 0.15;
constexpr double kShortSecondarySegmentLength = 0.06;
// The motor families whose secondary parts come in short segments.
constexpr const char* kShortSegmentFamilies[] = {"YVK", "YVT"};
// The choice key under which the mechanics page tells how the counterweight is given.
constexpr const char* kLinearCounterbalanceChoiceKey =
    "MID_COUNTERBALANCE_MECHANIC|MID_COUNTERBALANCE_MECHANIC_WEIGHT";

// Without an application object the value is 0, so the simulated motor then adds no mass and no
// length.
double LinearDummyMotorValue(const char* column) {
  ISelectionApplicationData* application = GetSelectionApplicationData();
  return application != nullptr ? application->GetDummyMotorValue("SERVO_LINEAR", column) : 0.0;
}

bool IsShortSegmentFamily(const CLunexString& family) {
  for (const char* code : kShortSegmentFamilies) {
    if (family == code) return true;
  }
  return false;
}

}  // namespace

// A missing controller gives 0 in the requested unit, so the formulas can run without testing for
// it. Where the value is a divisor, as with the number of primary parts, the result becomes an
// invalid 0.
CQNTechvalue CServoLinearLoadCalculator::Mechanics(const char* name, const char* unit) const {
  return m_controller != nullptr ? m_controller->GetMechanicsValue(name, unit) : CQNTechvalue(unit, 0.0);
}

bool IsEncapsulatedVariant(const CLunexString& enclosure) { return enclosure == "S" || enclosure == "ALLE"; }

CQNTechvalue RoundUpToSecondarySegments(const CQNTechvalue& length, const ABaseFilter& filter) {
  // A family that is not in the short-segment list gets the 0.15 segment.
  const double segment =
      IsShortSegmentFamily(filter.GetMotorFamily()) ? kShortSecondarySegmentLength : kSecondarySegmentLength;
  // A length of 1.00 needs 6.67 long segments, so 7 are taken and the result is 1.05; with short
  // segments it is 17 x 0.06 = 1.02. A length of 0 stays 0.
  return MakeResult("3", (ToChecked(length, "3") / segment).Ceil() * segment);
}

CQNTechvalue CServoLinearLoadCalculator::GetSecondaryLength(const CQNTechvalue& primaryLength,
                                                            const CQNTechvalue& stroke,
                                                            const ABaseFilter& filter) const {
  if (m_controller == nullptr) return RoundUpToSecondarySegments(CQNTechvalue("3", 0.0), filter);
  const CPQCalc primary = ToChecked(primaryLength, "3");
  // The secondary part must lie under the primary over the whole travel. With a stroke of 1.0 and
  // a primary of 0.3 the length is 1.3, rounded up to 1.35; two motors side by side need 1.6,
  // rounded up to 1.65.
  const CPQCalc length = ToChecked(stroke, "3") + (filter.IsParallel() ? primary * 2.0 : primary);
  return RoundUpToSecondarySegments(MakeResult("3", length), filter);
}

// The two missing cases differ: no controller means the primary part moves, while a controller
// that can't supply the value means the secondary part does. Any value other than 0 also selects
// the secondary part.
bool CServoLinearLoadCalculator::IsPrimaryPartMoving() const {
  if (m_controller == nullptr) return true;
  int moved = 0;
  if (!m_controller->GetMechanicsInt("MID_MOVED_PARTS", moved)) return false;
  return moved == 0;
}

// Stroke, primary length and mass per length have no effect while the primary part moves; the
// primary mass counts only then. With 2 parts of mass 10 the result is 20, or 40 for motors side
// by side.
CQNTechvalue CServoLinearLoadCalculator::GetMovedMotorMass(const ABaseFilter& filter,
                                                           const CQNTechvalue& primaryMass,
                                                           const CQNTechvalue& secondaryMassPerLength,
                                                           const CQNTechvalue& primaryLength,
                                                           const CQNTechvalue& stroke) const {
  if (m_controller == nullptr) return CQNTechvalue("28", 0.0);
  const CPQCalc parts = ToChecked(Mechanics("MID_PARTS_NUMBER", "1"), "1");
  if (IsPrimaryPartMoving()) {
    const CPQCalc mass = parts * ToChecked(primaryMass, "28");
    return MakeResult("28", filter.IsParallel() ? mass * 2.0 : mass);
  }
  // Side-by-side motors enter this branch through the longer secondary part alone. A length of
  // 1.35 with 2 parts of 8 per length gives 1.35 x 16 = 21.6.
  const CQNTechvalue length = GetSecondaryLength(primaryLength, stroke, filter);
  return MakeResult("28", ToChecked(length, "3") * (parts * ToChecked(secondaryMassPerLength, "82")));
}

CQNTechvalue CServoLinearLoadCalculator::GetMovedMotorMassForType(const ABaseFilter* filter,
                                                                  const CQNTechvalue* stroke,
                                                                  const CLunexString& typeCode) const {
  // The cast also turns a null filter into null, so one test covers a missing filter and one of
  // another kind.
  const auto* linear = dynamic_cast<const CServoLinearFilter*>(filter);
  if (stroke == nullptr || linear == nullptr) return CQNTechvalue("28", 0.0);
  CQNTechvalue primaryMass("28", 0.0), secondaryMass("82", 0.0), primaryLength("4", 0.0);
  if (typeCode.IsEmpty()) {
    primaryMass = CQNTechvalue("28", LinearDummyMotorValue("mP"));
    secondaryMass = CQNTechvalue("82", LinearDummyMotorValue("mS"));
    primaryLength = CQNTechvalue("3", LinearDummyMotorValue("LP"));
  } else {
    // A value the table does not hold stays 0: the motor then adds no mass of that part.
    const CPreselectionTable& table = CPreselectionTable::GetInstance();
    // The enclosure affects the primary mass and length; the secondary mass is looked up by type
    // code alone.
    const bool variant = IsEncapsulatedVariant(linear->GetEnclosure());
    // One variable serves all three lookups, so it is copied on success only. Otherwise a failed
    // lookup could pass on the value of the one before it.
    CQNTechvalue value;
    if (table.GetPrimaryMass(value, typeCode, variant)) primaryMass = value;
    if (table.GetSecondaryMass(value, typeCode)) secondaryMass = value;
    if (table.GetPrimaryLength(value, typeCode, variant)) primaryLength = value;
  }
  return GetMovedMotorMass(*linear, primaryMass, secondaryMass, primaryLength, *stroke);
}

CQNTechvalue CServoLinearLoadCalculator::GetTotalMovedMass(const CPhaseTechnicalValues* phase,
                                                           const ABaseFilter* filter,
                                                           const CQNTechvalue* stroke,
                                                           const CLunexString& typeCode) const {
  // The filter and stroke are tested here although the motor mass function tests them as well:
  // that function would merely add 0, and the shifted mass alone would come back as if it were the
  // total.
  if (stroke == nullptr || dynamic_cast<const CServoLinearFilter*>(filter) == nullptr ||
      m_controller == nullptr)
    return CQNTechvalue("28", 0.0);
  CPQCalc mass = ToChecked(Mechanics("MID_SHIFTED_MASS", "28"), "28") +
                 ToChecked(GetMovedMotorMassForType(filter, stroke, typeCode), "28");
  // Pass null to get the mass that is common to all phases. With a shifted mass of 50, a motor
  // part of 20 and an additional mass of 5 the total is 75, without the phase 70.
  if (phase != nullptr) mass = mass + ToChecked(phase->additionalMass, "28");
  return MakeResult("28", mass);
}

bool CServoLinearLoadCalculator::IsCounterbalanceByWeight() const {
  int choice = 0;
  // An unreadable choice counts as no, so GetCounterbalanceMass then falls back to the percentage.
  return m_controller != nullptr && m_controller->GetMechanicsController() != nullptr &&
         m_controller->GetMechanicsInt(kLinearCounterbalanceChoiceKey, choice) && choice == 1;
}

CQNTechvalue CServoLinearLoadCalculator::GetCounterbalanceMass() const {
  if (m_controller == nullptr) return CQNTechvalue("28", 0.0);
  if (IsCounterbalanceByWeight()) return Mechanics("MID_COUNTERBALANCE_MECHANIC_WEIGHT", "28");
  const CQNTechvalue share = Mechanics("MID_COUNTERBALANCE_MECHANIC", "1");
  // The share is read in unit "2" and divided by 100: a shifted mass of 200 and a reading of 30
  // give 60.
  return MakeResult("28", ToChecked(Mechanics("MID_SHIFTED_MASS", "28"), "28") *
                              ToChecked(CQNTechvalue("1", share.GetValue("1")), "2") / 100.0);
}

// Negative when the counterbalance and the hydraulic share outweigh the moved mass, and 0 on a
// horizontal axis, where the sine is 0.
CQNTechvalue CServoLinearLoadCalculator::GetWeightForce(const CQNTechvalue& movedMass,
                                                        const CQNTechvalue& counterbalanceMass) const {
  const CPQCalc slope = ToChecked(Mechanics("MID_AXIS_SLOPE", "70"), "70").Sin();
  const CPQCalc hydraulic = ToChecked(Mechanics("MID_COUNTERBALANCE_HYDRAULIC", "1"), "1");
  const CPQCalc shifted = ToChecked(Mechanics("MID_SHIFTED_MASS", "28"), "28");
  const CPQCalc parts = ToChecked(Mechanics("MID_PARTS_NUMBER", "1"), "1");
  // The hydraulic share refers to the shifted mass, not to the moved mass with its motor part. On
  // a vertical axis with moved mass 120, counterbalance 30, shifted mass 100, share 0.2 and 2
  // parts: 1177.2 - 294.3 - 196.2 = 686.7, or 343.35 per part.
  const CPQCalc force = slope * (ToChecked(movedMass, "28") * kLinearGravity) -
                        slope * (ToChecked(counterbalanceMass, "28") * kLinearGravity) -
                        hydraulic * (slope * (shifted * kLinearGravity));
  return MakeResult("33", force / parts);
}

CQNTechvalue CServoLinearLoadCalculator::GetFrictionForce(const ABaseFilter* filter,
                                                          const CQNTechvalue* attractionForce,
                                                          const CQNTechvalue& movedMass) const {
  const CPQCalc mu = ToChecked(Mechanics("MID_FRICTION_FACTOR", "1"), "1");
  const CPQCalc f0 = ToChecked(Mechanics("MID_FRICTION_FORCE", "33"), "33");
  const CPQCalc parts = ToChecked(Mechanics("MID_PARTS_NUMBER", "1"), "1");
  // The mass presses on the guide with the cosine of the slope, so on a vertical axis just the
  // fixed friction force and the magnets' attraction remain.
  const CPQCalc normal =
      ToChecked(Mechanics("MID_AXIS_SLOPE", "70"), "70").Cos() * ToChecked(movedMass, "28") * kLinearGravity;
  // A missing filter counts as a single motor per primary part.
  const double motors = filter != nullptr && filter->IsParallel() ? 2.0 : 1.0;
  const CPQCalc pressed =
      attractionForce != nullptr ? motors * parts * ToChecked(*attractionForce, "33") + normal : normal;
  // The sum covers the whole axis and is then shared out. On a horizontal axis with F0 50, mu
  // 0.01, mass 100, 2 single parts and an attraction of 5000: 50 + 0.01 x (10000 + 981) = 159.81,
  // or 79.905 per part.
  return MakeResult("33", (f0 + mu * pressed) / parts);
}

CQNTechvalue GetLossFactor(const CQNTechvalue& ratio) {
  const double x = ratio.GetValue("1");
  // These start values describe the straight line from (0, 0) to (1, 1), so without an application
  // object the factor equals the ratio.
  std::pair<double, double> upper(0.0, 0.0), lower(1.0, 1.0);
  if (ISelectionApplicationData* application = GetSelectionApplicationData())
    application->GetLossFactorPoints(upper, lower, x);
  // Written as a negated comparison so that a ratio that is not a number also ends here with 0.
  if (!(x > 0) || lower.first <= 0) return CQNTechvalue("1", 0.0);
  if (x >= 1 || upper.first >= 1) return CQNTechvalue("1", 1.0);
  // Equal points would make the span 0 and the division below meaningless, so the curve's own
  // value is used.
  if (upper == lower) return CQNTechvalue("1", upper.second);
  const double span = lower.first - upper.first;
  const double a = (lower.second - upper.second) / span;
  const double b = (upper.second * lower.first - upper.first * lower.second) / span;
  const double y = a * x + b;
  // With the points (0.4, 0.2) and (0.6, 0.4) the slope is 1 and the offset -0.2, so a ratio of
  // 0.5 gives 0.3. Negative or non-finite results, such as from two points with the same ratio,
  // become 0.
  return CQNTechvalue("1", std::isfinite(y) && y > 0 ? y : 0.0);
}

// The force has to be a magnitude: a negative one gives a negative ratio, for which the loss
// factor is 0.
CQNTechvalue CServoLinearLoadCalculator::GetPowerLoss(const CQNTechvalue& force,
                                                      const CQNTechvalue& ratedLoss,
                                                      const CQNTechvalue& ratedForce, bool parallel) const {
  const CPQCalc rated = ToChecked(ratedForce, "33");
  // A force of 300 against a rated force of 400 gives 0.75, or 0.375 for two motors side by side.
  const CPQCalc ratio = ToChecked(force, "33") / (parallel ? rated * 2.0 : rated);
  const CQNTechvalue factor = GetLossFactor(MakeResult("1", ratio));
  return MakeResult("47", ToChecked(ratedLoss, "47") * ToChecked(factor, "1"));
}

CQNTechvalue CServoLinearLoadCalculator::GetElectricalPower(const CQNTechvalue& force,
                                                            const CQNTechvalue& speed,
                                                            const CQNTechvalue& ratedLoss,
                                                            const CQNTechvalue& ratedForce,
                                                            bool parallel) const {
  const CQNTechvalue loss = GetPowerLoss(force, ratedLoss, ratedForce, parallel);
  // The speed is read in unit "20" so that its product with the force adds directly to the loss: a
  // loss of 375, a speed of 2 and a force of 300 give 975.
  return MakeResult("47", ToChecked(loss, "47") + ToChecked(speed, "20") * ToChecked(force, "33"));
}
