// CRollFeedIntermittedRollerFeedCalculationHelper.cpp - the feed rollers, the straightening
// rollers and the strip of the roller feed at the motor shaft.
#include "motor-search/roller-feed/CRollFeedIntermittedRollerFeedCalculationHelper.h"

#include "mechanics/controllers/CRollerFeedController.h"
#include "mechanics/controllers/RollerFeedFormulas.h"
#include "motion/evaluation/CPhaseTechnicalValues.h"
#include "motion/evaluation/CSearchReport.h"
#include "selection-client/motor-selection/CMotorSelectionController.h"

// Without a controller there are no inputs to read, and the answer is a plain 0 in the result's
// unit, which a caller cannot tell from a computed 0. In the units of the codes, i = 5, v = 60 and
// D = 0.2 give 300 / 0.628, about 477.5.
CQNTechvalue CRollFeedIntermittedRollerFeedCalculationHelper::ConvertSpeed(const CQNTechvalue& speed) {
  if (GetController() == nullptr) return CQNTechvalue("64", 0.0);
  const CPQCalc diameter = ReadInput("MID_DIAMETER_FEED_ROLLERS", "3", "3");
  const CPQCalc ratio = ReadInput("MID_GEAR_RATIO", "93", "93");
  return MakeResult("64", ratio * ToChecked(speed, "21") / (kPi * diameter));
}

// The result is an angular acceleration, the strip's acceleration over the roller's radius times
// the ratio, hence the 2 and no π as in ConvertSpeed. With a = 2, i = 5 and D = 0.2 it is 100.
CQNTechvalue CRollFeedIntermittedRollerFeedCalculationHelper::ConvertAcceleration(
    const CQNTechvalue& acceleration) {
  if (GetController() == nullptr) return CQNTechvalue("85", 0.0);
  const CPQCalc diameter = ReadInput("MID_DIAMETER_FEED_ROLLERS", "3", "3");
  const CPQCalc ratio = ReadInput("MID_GEAR_RATIO", "93", "93");
  return MakeResult("85", CPQCalc(2.0) * ToChecked(acceleration, "81") * ratio / diameter);
}

// The strip's friction and the deflecting load are reported by GetFrictionTorque; adding them here
// as well would count them twice.
CQNTechvalue CRollFeedIntermittedRollerFeedCalculationHelper::GetFeedForceTorque(
    const CPhaseTechnicalValues* /*phase*/) {
  return CQNTechvalue("37", 0.0);
}

// Only the hanging loop counts here; the strip in the machine enters through the friction and the
// inertia. The efficiency stands in the divisor, so losses raise the motor's torque: 20 of loop
// mass, g = 9.81, D = 0.2, i = 5 and an efficiency of 0.8 give 39.24 / 8 = 4.905.
CQNTechvalue CRollFeedIntermittedRollerFeedCalculationHelper::GetWeightTorque(
    const CPhaseTechnicalValues* /*phase*/) {
  if (GetController() == nullptr) return CQNTechvalue("37", 0.0);
  const CPQCalc loop = ToChecked(GetLoopMass(), "28");
  const CPQCalc diameter = ReadInput("MID_DIAMETER_FEED_ROLLERS", "3", "3");
  const CPQCalc ratio = ReadInput("MID_GEAR_RATIO", "93", "93");
  const CPQCalc efficiency = ReadInput("MID_EFFICIENCY", "1", "1");
  return MakeResult("37", loop * kGravity * diameter / (CPQCalc(2.0) * ratio * efficiency));
}

// Besides the friction the result holds the deflecting load when there are straightening rollers.
// No report is passed on, so a deflecting power at average speed 0 drops out here without a line.
CQNTechvalue CRollFeedIntermittedRollerFeedCalculationHelper::GetFrictionTorque(
    const CPhaseTechnicalValues* phase) {
  if (GetController() == nullptr || phase == nullptr) return CQNTechvalue("37", 0.0);
  // The record keeps the strip's average speed; the feed load wants the motor's.
  return GetFeedLoadTorque(ConvertSpeed(phase->averageSpeed));
}

CQNTechvalue CRollFeedIntermittedRollerFeedCalculationHelper::GetLoadInertia(
    const CPhaseTechnicalValues* /*phase*/) {
  if (GetController() == nullptr) return CQNTechvalue("69", 0.0);
  const CPQCalc shifted = ToChecked(GetShiftedMass(), "28");
  const CPQCalc diameter = ReadInput("MID_DIAMETER_FEED_ROLLERS", "3", "3");
  const CPQCalc ratio = ReadInput("MID_GEAR_RATIO", "93", "93");
  // The roller's radius as the motor sees it: D = 0.2 and i = 5 give 0.02, and a strip mass of 100
  // then adds 100 · 0.0004 = 0.04.
  const CPQCalc lever = diameter / (CPQCalc(2.0) * ratio);
  // GetRollerInertia is already reduced to the motor shaft and must not be divided by the ratio
  // again.
  return MakeResult("69", shifted * (lever * lever) + ToChecked(GetRollerInertia(), "69"));
}

CQNTechvalue CRollFeedIntermittedRollerFeedCalculationHelper::GetMassInertia(const CQNTechvalue& /*mass*/) {
  return CQNTechvalue("69", 0.0);
}

// Several inputs are traced in other units than the formulas read them in: the feed diameter in
// "4" here but in "3" there, the density in "77" but in "74" for the loop mass. Compare traced
// numbers with the calculation only after converting them. All three deflecting inputs are listed,
// whichever one DeflectingChoice selects.
void CRollFeedIntermittedRollerFeedCalculationHelper::TraceInputs(const CLunexString& prefix,
                                                                  CSearchReport& report) {
  if (GetController() == nullptr) return;
  const STracedInput lines[] = {{"b :", "MID_MATERIAL_WIDTH", "4"},
                                {"d :", "MID_MATERIAL_STRENGTH", "4"},
                                {"p material :", "MID_MATERIAL_DENSITY", "77"},
                                {"l maschine :", "MID_LENGTH_IN_MACHINE", "3"},
                                {"l schlaufe :", "MID_LENGTH_IN_LOOP", "3"},
                                {"OD mech_vorschub :", "MID_DIAMETER_FEED_ROLLERS", "4"},
                                {"J mech_vorschub :", "MID_MOMENT_OF_INERTIA_FEED_ROLLERS", "69"},
                                {"nu :", "MID_EFFICIENCY", "1"},
                                {"eta :", "MID_FRICTION_FACTOR", "1"},
                                {"M Richt :", "MID_DEFLECTING_TORQUE", "37"},
                                {"F Richt :", "MID_DEFLECTING_FORCE", "33"},
                                {"P Richt :", "MID_DEFLECTING_POWER", "47"}};
  TraceInputLines(prefix, report, lines);
}

// The base class's finding comes first, and only one name is returned even if several inputs are
// unusable. These inputs are divisors in the conversions, torques and inertias above and below, so
// a new divisor needs its check here too.
CLunexString CRollFeedIntermittedRollerFeedCalculationHelper::FindInvalidInput() const {
  if (GetController() == nullptr) return CLunexString();
  CLunexString invalid = ALinearLoadCalculationHelper::FindInvalidInput();
  if (!invalid.IsEmpty()) return invalid;
  const auto positive = [this](const char* name, const char* unit) {
    return ReadInput(name, unit, unit) > 0.0;
  };
  if (!positive("MID_DIAMETER_FEED_ROLLERS", "3")) return "MID_DIAMETER_FEED_ROLLERS";
  if (!positive("MID_GEAR_RATIO", "93")) return "MID_GEAR_RATIO";
  // Checked only when the rollers are in use, since the formulas do not divide by these values
  // otherwise. The straightening ratio needs no check of its own: it is above 0 when both
  // diameters and the gear ratio are.
  if (HasStraighteningRollers()) {
    if (!positive("MID_DIAMETER_STRAIGHTENING_ROLLERS", "3")) return "MID_DIAMETER_STRAIGHTENING_ROLLERS";
    if (!positive("MID_EFFICIENCY_STRAIGHTENING_ROLLERS", "1")) return "MID_EFFICIENCY_STRAIGHTENING_ROLLERS";
  }
  return CLunexString();
}

// A check value that cannot be read counts as no straightening rollers, just like 0.
bool CRollFeedIntermittedRollerFeedCalculationHelper::HasStraighteningRollers() const {
  const CMotorSelectionController* controller = GetController();
  if (controller == nullptr || controller->GetMechanicsController() == nullptr) return false;
  int check = 0;
  return controller->GetMechanicsInt("MID_ROLLERS_CHECK", check) && check > 0;
}

// Gives 0 for a force, 1 for a torque, 2 for a power and -1 for none. The first match wins, so at
// most one of the three public queries below is true.
int CRollFeedIntermittedRollerFeedCalculationHelper::DeflectingChoice() const {
  const CMotorSelectionController* controller = GetController();
  if (controller == nullptr) return -1;
  const auto* mechanics = dynamic_cast<const CRollerFeedController*>(controller->GetMechanicsController());
  // The cast also yields null for absent mechanics, so this one test covers both that case and
  // mechanics of another kind.
  if (mechanics == nullptr) return -1;
  if (mechanics->IsDeflectingForce()) return 0;
  if (mechanics->IsDeflectingTorque()) return 1;
  if (mechanics->IsDeflectingPower()) return 2;
  return -1;
}

bool CRollFeedIntermittedRollerFeedCalculationHelper::IsDeflectingLoadForce() const {
  return DeflectingChoice() == 0;
}
bool CRollFeedIntermittedRollerFeedCalculationHelper::IsDeflectingLoadTorque() const {
  return DeflectingChoice() == 1;
}
bool CRollFeedIntermittedRollerFeedCalculationHelper::IsDeflectingLoadPower() const {
  return DeflectingChoice() == 2;
}

// GetWeightTorque takes this mass; friction and inertia take GetShiftedMass instead.
CQNTechvalue CRollFeedIntermittedRollerFeedCalculationHelper::GetLoopMass() {
  CMotorSelectionController* controller = GetController();
  if (controller == nullptr) return CQNTechvalue("28", 0.0);
  // The loop alone: the same formula as the material mass with nothing in the machine.
  return CalculateMaterialMass(controller->GetMechanicsValue("MID_MATERIAL_DENSITY", "74"),
                               controller->GetMechanicsValue("MID_MATERIAL_WIDTH", "3"),
                               controller->GetMechanicsValue("MID_MATERIAL_STRENGTH", "3"),
                               CQNTechvalue("3", 0.0),
                               controller->GetMechanicsValue("MID_LENGTH_IN_LOOP", "3"));
}

// The mass is the controller's own value and is not recalculated from the strip's dimensions here.
CQNTechvalue CRollFeedIntermittedRollerFeedCalculationHelper::GetShiftedMass() {
  CMotorSelectionController* controller = GetController();
  if (controller == nullptr) return CQNTechvalue("28", 0.0);
  return controller->GetMechanicsValue("MID_SHIFTED_MASS", "28");
}

// The 0 means that there is no such ratio. Code that divides by it must ask
// HasStraighteningRollers first, as GetRollerInertia and GetFeedLoadTorque do.
CQNTechvalue CRollFeedIntermittedRollerFeedCalculationHelper::GetStraighteningGearRatio() {
  CMotorSelectionController* controller = GetController();
  if (controller == nullptr || !HasStraighteningRollers()) return CQNTechvalue("93", 0.0);
  return CalculateStraighteningGearRatio(
      controller->GetMechanicsValue("MID_DIAMETER_FEED_ROLLERS", "3"),
      controller->GetMechanicsValue("MID_DIAMETER_STRAIGHTENING_ROLLERS", "3"),
      controller->GetMechanicsValue("MID_GEAR_RATIO", "93"));
}

// Each inertia is divided by the square of its own ratio. With J_f = 0.5 and i = 5 the feed
// rollers give 0.02; with J_s = 0.9 and i_s = 3 the straightening rollers add 0.1, together 0.12.
CQNTechvalue CRollFeedIntermittedRollerFeedCalculationHelper::GetRollerInertia() {
  if (GetController() == nullptr) return CQNTechvalue("69", 0.0);
  const CPQCalc ratio = ReadInput("MID_GEAR_RATIO", "93", "93");
  CPQCalc inertia = ReadInput("MID_MOMENT_OF_INERTIA_FEED_ROLLERS", "69", "69") / (ratio * ratio);
  if (HasStraighteningRollers()) {
    const CPQCalc straightening = ToChecked(GetStraighteningGearRatio(), "93");
    inertia = inertia + ReadInput("MID_MOMENT_OF_INERTIA_STRAIGHTENING_ROLLERS", "69", "69") /
                            (straightening * straightening);
  }
  return MakeResult("69", inertia);
}

// The motor speed matters only for a load given as a power; friction, force and torque loads do
// not depend on it.
CQNTechvalue CRollFeedIntermittedRollerFeedCalculationHelper::GetFeedLoadTorque(
    const CQNTechvalue& motorSpeed, CSearchReport* report) {
  if (GetController() == nullptr) return CQNTechvalue("37", 0.0);
  const CPQCalc diameter = ReadInput("MID_DIAMETER_FEED_ROLLERS", "3", "3");
  const CPQCalc ratio = ReadInput("MID_GEAR_RATIO", "93", "93");
  const CPQCalc efficiency = ReadInput("MID_EFFICIENCY", "1", "1");
  // A factor of 0.1, a mass of 100, g = 9.81, D = 0.2, i = 5 and an efficiency of 0.8 give 19.62 /
  // 8 = 2.4525.
  const CPQCalc friction = ReadInput("MID_FRICTION_FACTOR", "1", "1") * ToChecked(GetShiftedMass(), "28") *
                           kGravity * diameter / (CPQCalc(2.0) * ratio * efficiency);
  // This must come before the deflecting terms: without straightening rollers their ratio is 0 and
  // would be a divisor.
  if (!HasStraighteningRollers()) return MakeResult("37", friction);

  const CPQCalc straighteningEfficiency = ReadInput("MID_EFFICIENCY_STRAIGHTENING_ROLLERS", "1", "1");
  const CPQCalc straighteningDiameter = ReadInput("MID_DIAMETER_STRAIGHTENING_ROLLERS", "3", "3");
  const CPQCalc straighteningRatio = ToChecked(GetStraighteningGearRatio(), "93");
  // Stays 0 when the mechanics name no kind of load, which leaves the friction alone.
  CPQCalc deflecting(0.0);
  if (IsDeflectingLoadTorque()) {
    // The torque acts at the straightening rollers, so only their ratio and efficiency reduce it:
    // 30 / (3 · 0.8) = 12.5.
    deflecting =
        ReadInput("MID_DEFLECTING_TORQUE", "37", "37") / (straighteningRatio * straighteningEfficiency);
  } else if (IsDeflectingLoadForce()) {
    // The force acts at the roller's radius, hence the 2 in the divisor: 500 · 0.12 / (2 · 3 ·
    // 0.8) = 12.5.
    deflecting = ReadInput("MID_DEFLECTING_FORCE", "33", "33") * straighteningDiameter /
                 (CPQCalc(2.0) * straighteningRatio * straighteningEfficiency);
  } else if (IsDeflectingLoadPower()) {
    // A power needs the speed to become a torque; at standstill it delivers none, and the
    // friction must not vanish with it.
    const CPQCalc speed = ToChecked(motorSpeed, "64");
    // Only a valid speed of exactly 0 counts as standstill. An invalid speed goes into the
    // division instead of passing for a load of 0.
    if (speed.m_valid && speed.m_value == 0.0) {
      if (report != nullptr) report->AddLine(" deflecting power at motor speed 0: its torque is taken as 0");
    } else {
      deflecting = CPQCalc(60.0) * ReadInput("MID_DEFLECTING_POWER", "47", "47") /
                   (straighteningRatio * straighteningEfficiency * kTwoPi * speed);
    }
  }
  return MakeResult("37", deflecting + friction);
}

CQNTechvalue CRollFeedIntermittedRollerFeedCalculationHelper::CalculateStraighteningGearRatio(
    const CQNTechvalue& feedDiameter, const CQNTechvalue& straighteningDiameter,
    const CQNTechvalue& gearRatio) {
  CQNTechvalue result("93", 0.0);
  CalcStraighteningGearRatio(result, feedDiameter, straighteningDiameter, gearRatio);
  return result;
}

// Needs no controller, so the caller supplies every value. GetLoopMass passes 0 for the machine's
// length: density 7800, width 0.5, thickness 0.002 and a loop of 3 then give 23.4.
CQNTechvalue CRollFeedIntermittedRollerFeedCalculationHelper::CalculateMaterialMass(
    const CQNTechvalue& density, const CQNTechvalue& width, const CQNTechvalue& thickness,
    const CQNTechvalue& lengthInMachine, const CQNTechvalue& lengthInLoop) {
  CQNTechvalue result("28", 0.0);
  CalcRollerFeedMaterialMass(result, density, width, thickness, lengthInMachine, lengthInLoop);
  return result;
}
