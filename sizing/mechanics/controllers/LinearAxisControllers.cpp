// LinearAxisControllers.cpp - the six linear-axis kinds as data, and the lines, report and
// presets built from it.
#include "mechanics/controllers/LinearAxisControllers.h"

#include <algorithm>
#include <cmath>
#include <memory>

#include "catalogue/objects/CVariant.h"
#include "foundation/text/CLunexStringList.h"
#include "mechanics/axis/ControllerRegistries.h"
#include "mechanics/framework/PageUtilities.h"
#include "mechanics/internal/ControllerFactory.h"
#include "mechanics/internal/DefaultUnits.h"
#include "mechanics/internal/MechanicsValueIds.h"
#include "mechanics/internal/NamedValues.h"

namespace {

using L = LinearAxisLine;

// Calculator kinds that never take the mechanics' diameter: mass, coupling inertia, gear ratio,
// belt drive.
bool TakesDiameter(int calculatorKind) {
  // Any number outside these four counts as taking the diameter, so a new calculator without one
  // has to be added here.
  return calculatorKind != 1 && calculatorKind != 7 && calculatorKind != 8 && calculatorKind != 15;
}

// The report of the kinds with a diameter or spindle slope in row 2.
std::vector<std::vector<LinearAxisReportPair>> StandardReport(const char* second, const char* inertia) {
  // Each inner list is one row of two pairs. The null id in the fourth row is a marker that
  // FillReportTable replaces with the counterbalance pair; a null third member means the pair has
  // no label key of its own.
  return {{{"MID_SHIFTED_MASS", "7", nullptr}, {"MID_FRICTION_FORCE", "8", nullptr}},
          {{second, "2", nullptr}, {"MID_FRICTION_MOMENT", "9", nullptr}},
          {{inertia, "21", nullptr}, {"MID_AXIS_SLOPE", "22", nullptr}},
          {{"MID_EFFICIENCY", "1", nullptr}, {nullptr, nullptr, nullptr}},
          {{"MID_FRICTION_FACTOR", "1", nullptr}, {"MID_COUNTERBALANCE_HYDRAULIC", "1", nullptr}}};
}

// The order here is the order on the page. The belt, rack and roll feed kinds read this vector
// when their GetKind first runs, so GetKind must not be called while other files' globals are
// still being initialised.
const std::vector<LinearAxisLine> kDiameterKindLines = {L::Title,
                                                        L::ShiftedMass,
                                                        L::Diameter,
                                                        L::Inertia,
                                                        L::Efficiency,
                                                        L::FrictionFactor,
                                                        L::FrictionForce,
                                                        L::FrictionMoment,
                                                        L::AxisSlope,
                                                        L::HydraulicCounterbalance,
                                                        L::CounterbalanceChoice};

}  // namespace

// Each of these objects joins a class name with the function that makes an instance. A new kind
// needs one here and a place in the list of RegisterLinearAxisControllers.
const CRuntimeClass CBeltAndPulleyController::kRuntimeClass = {
    "CBeltAndPulleyController", 1, &CreateControllerOfClass<CBeltAndPulleyController>};
const CRuntimeClass CLinearDriveController::kRuntimeClass = {
    "CLinearDriveController", 1, &CreateControllerOfClass<CLinearDriveController>};
const CRuntimeClass CRackAndPinionController::kRuntimeClass = {
    "CRackAndPinionController", 1, &CreateControllerOfClass<CRackAndPinionController>};
const CRuntimeClass CRollFeedController::kRuntimeClass = {"CRollFeedController", 1,
                                                          &CreateControllerOfClass<CRollFeedController>};
const CRuntimeClass CRotatingNutController::kRuntimeClass = {
    "CRotatingNutController", 1, &CreateControllerOfClass<CRotatingNutController>};
const CRuntimeClass CRotatingSpindleController::kRuntimeClass = {
    "CRotatingSpindleController", 1, &CreateControllerOfClass<CRotatingSpindleController>};

// The kind is built once, on the first call, and shared by all instances, so it must not depend on
// the state of a controller. The members are positional: class name, title id and key, diameter
// id, inertia id, calculator number and tooltip, the answer of AfterBuildLines, the page lines and
// the report rows.
const LinearAxisKind& CBeltAndPulleyController::GetKind() const {
  static const LinearAxisKind kind = {"CBeltAndPulleyController",
                                      "MID_TITLE_INPUT_DATA_BELT_AND_PULLEY",
                                      "TITLE_INPUT_DATA_BELT_AND_PULLEY",
                                      "MID_PULLEY_DIAMETER",
                                      "MID_MOMENT_OF_INERTIA_PULLEY",
                                      5,
                                      "TOOLTIP_CALCULATION_INERTIA_BELT_AND_PULLEY",
                                      false,
                                      kDiameterKindLines,
                                      StandardReport("MID_PULLEY_DIAMETER", "MID_MOMENT_OF_INERTIA_PULLEY")};
  return kind;
}

// Differs from the belt drive in ids, texts and calculator number only; lines, report layout and
// load calculation are the same, with the pinion's diameter as the wheel.
const LinearAxisKind& CRackAndPinionController::GetKind() const {
  static const LinearAxisKind kind = {"CRackAndPinionController",
                                      "MID_TITLE_INPUT_DATA_RACK_AND_PINION",
                                      "TITLE_INPUT_DATA_RACK_AND_PINION",
                                      "MID_PINION_DIAMETER",
                                      "MID_MOMENT_OF_INERTIA_PINION",
                                      4,
                                      "TOOLTIP_CALCULATION_INERTIA_RACK_AND_PINION",
                                      false,
                                      kDiameterKindLines,
                                      StandardReport("MID_PINION_DIAMETER", "MID_MOMENT_OF_INERTIA_PINION")};
  return kind;
}

// The third wheel kind: the roll's diameter sets the lever and the travel per turn in
// GetInputShaftLoad.
const LinearAxisKind& CRollFeedController::GetKind() const {
  static const LinearAxisKind kind = {
      "CRollFeedController",
      "MID_TITLE_INPUT_DATA_ROLL_FEED",
      "TITLE_INPUT_DATA_ROLL_FEED",
      "MID_ROLL_FEED_DIAMETER",
      "MID_MOMENT_OF_INERTIA_ROLL_FEED",
      6,
      "TOOLTIP_CALCULATION_INERTIA_ROLL_FEED",
      false,
      kDiameterKindLines,
      StandardReport("MID_ROLL_FEED_DIAMETER", "MID_MOMENT_OF_INERTIA_ROLL_FEED")};
  return kind;
}

// With no diameter id, GetCalculatorInputs refuses and GetInputShaftLoad takes its lever from the
// slope. It recognises the screw by the SpindleSlope entry in the lines, so dropping that entry
// would also drop the load.
const LinearAxisKind& CRotatingSpindleController::GetKind() const {
  static const LinearAxisKind kind = {"CRotatingSpindleController",
                                      "MID_TITLE_INPUT_DATA_ROTATING_SPINDLE",
                                      "TITLE_INPUT_DATA_ROTATING_SPINDLE",
                                      nullptr,
                                      "MID_MOMENT_OF_INERTIA_SPINDLE",
                                      2,
                                      "TOOLTIP_CALCULATION_INERTIA_SPINDLE",
                                      true,
                                      {L::Title, L::ShiftedMass, L::SpindleSlope, L::Inertia, L::Efficiency,
                                       L::FrictionFactor, L::FrictionForce, L::FrictionMoment, L::AxisSlope,
                                       L::HydraulicCounterbalance, L::CounterbalanceChoice},
                                      StandardReport("MID_SPINDLE_SLOPE", "MID_MOMENT_OF_INERTIA_SPINDLE")};
  return kind;
}

// A screw whose nut turns. The NutMass entry does more than show a line: it makes
// GetInputShaftLoad count the nut's weight. The extra mass needs a report of its own with six
// rows, where a null id is again the counterbalance pair and the empty id at the end leaves two
// blank cells.
const LinearAxisKind& CRotatingNutController::GetKind() const {
  static const LinearAxisKind kind = {
      "CRotatingNutController",
      "MID_TITLE_INPUT_DATA_ROTATING_NUT",
      "TITLE_INPUT_DATA_ROTATING_NUT",
      nullptr,
      "MID_MOMENT_OF_INERTIA_NUT",
      3,
      "TOOLTIP_CALCULATION_INERTIA_NUT",
      true,
      {L::Title, L::NutMass, L::ShiftedMass, L::SpindleSlope, L::Inertia, L::Efficiency, L::FrictionFactor,
       L::FrictionForce, L::FrictionMoment, L::AxisSlope, L::HydraulicCounterbalance,
       L::CounterbalanceChoice},
      {{{"MID_NUT_MASS", "7", nullptr}, {"MID_FRICTION_FORCE", "8", nullptr}},
       {{"MID_SHIFTED_MASS", "7", nullptr}, {"MID_FRICTION_MOMENT", "9", nullptr}},
       {{"MID_SPINDLE_SLOPE", "2", nullptr}, {"MID_AXIS_SLOPE", "22", nullptr}},
       {{"MID_MOMENT_OF_INERTIA_NUT", "21", nullptr}, {nullptr, nullptr, nullptr}},
       {{"MID_EFFICIENCY", "1", nullptr}, {"MID_COUNTERBALANCE_HYDRAULIC", "1", nullptr}},
       {{"MID_FRICTION_FACTOR", "1", nullptr}, {"", nullptr, nullptr}}}};
  return kind;
}

// Nothing rotates here, so diameter and inertia ids are null: GetOwnInertia answers 0 and
// GetInputShaftLoad false. The friction lines use the common ids under other page texts, which is
// why the report names its own label keys for them.
const LinearAxisKind& CLinearDriveController::GetKind() const {
  static const LinearAxisKind kind = {
      "CLinearDriveController",
      "MID_TITLE_INPUT_DATA_LINEAR_DRIVE",
      "TITLE_INPUT_DATA_LINEAR_DRIVE",
      nullptr,
      nullptr,
      0,
      nullptr,
      false,
      {L::Title, L::ShiftedMass, L::LinearFrictionFactor, L::LinearFrictionForce, L::AxisSlope,
       L::HydraulicCounterbalance, L::CounterbalanceChoice, L::PartsNumber, L::MovedParts},
      // The page's linear friction texts are not the report's.
      {{{"MID_SHIFTED_MASS", "7", nullptr}, {nullptr, nullptr, nullptr}},
       {{"MID_FRICTION_FACTOR", "1", "TEXT_FRICTION_FACTOR"}, {"MID_COUNTERBALANCE_HYDRAULIC", "1", nullptr}},
       {{"MID_FRICTION_FORCE", "8", "TEXT_FRICTION_FORCE"}, {"MID_PARTS_NUMBER", "30", nullptr}},
       {{"MID_MOVED_PARTS", nullptr, nullptr}, {"MID_AXIS_SLOPE", "22", nullptr}}}};
  return kind;
}

bool CLinearDriveController::GetAvailableElementPictures(std::vector<int>& kinds,
                                                         CLunexStringList& urls) const {
  // An empty result is a successful answer here; clearing both lists keeps entries of an earlier
  // call from being taken for this drive's pictures.
  kinds.clear();
  urls.Clear();
  return true;
}

// The path and both positions are left untouched, so a caller must look at the result before using
// them.
bool CLinearDriveController::GetMotorPicture(CLunexString& /*path*/, int& /*left*/, int& /*right*/) const {
  return false;
}

bool CLinearAxisController::GetCalculatorInputs(CalculatorInputs& inputs, int calculatorKind) const {
  const char* diameter = GetKind().diameterId;
  if (diameter == nullptr || !TakesDiameter(calculatorKind)) return false;
  // Names the page line the calculator's outer diameter comes from, with 0 as the value and "4" as
  // the unit. Other entries already in the map stay.
  inputs["ID_OUTER_DIAMETER"] = {diameter, 0.0, "4"};
  return true;
}

double CLinearAxisController::GetOwnInertia() const {
  const char* inertia = GetKind().inertiaId;
  // A kind without an inertia line contributes 0 instead of looking up a null id.
  return inertia != nullptr ? GetValueIn(inertia, "69") : 0.0;
}

// Reduces the linear axis to its shaft: first a lever that turns force into torque, then the
// inertia, then the torque from friction and weight. Inputs are converted on reading, so the
// formulas work without further factors.
bool CLinearAxisController::GetInputShaftLoad(InputShaftLoad& load) const {
  const LinearAxisKind& kind = GetKind();
  // The page lines double as the description of the mechanics: a quantity counts only if the kind
  // shows it.
  const auto shows = [&kind](LinearAxisLine line) {
    return std::find(kind.lines.begin(), kind.lines.end(), line) != kind.lines.end();
  };
  constexpr double kPi = 3.14159265358979323846;
  constexpr double kGravity = 9.81;
  double lever = 0.0;  // m: the wheel's radius, or the screw's travel per radian
  if (kind.diameterId != nullptr) {
    // A wheel moves the load by its circumference each turn: a diameter of 0.1 m gives a lever of
    // 0.05 m and a travel of about 0.314 m.
    const double diameter = GetValueIn(kind.diameterId, "3");
    lever = diameter / 2.0;
    load.travel = kPi * diameter;
  } else if (shows(LinearAxisLine::SpindleSlope)) {
    // A screw moves the load by its pitch each turn: 0.01 m gives a travel of 0.01 m and a lever
    // of 0.01 / 2π, about 0.00159 m.
    const double pitch = GetValueIn("MID_SPINDLE_SLOPE", "3");
    lever = pitch / (2.0 * kPi);
    load.travel = pitch;
  } else {
    // Left before anything is written, so the load is unchanged for a kind with neither wheel nor
    // screw.
    return false;
  }
  load.hasTravel = true;
  const double mass = GetShiftedMass();
  // The rotating nut travels with the load: its weight is lifted, its own inertia is the
  // kind's inertia line.
  const double nutMass = shows(LinearAxisLine::NutMass) ? GetValueIn("MID_NUT_MASS", "28") : 0.0;
  // The counterweight balances the share of the whole travelling mass, or is given as a mass.
  const double counterweight = IsCounterbalanceWeight()
                                   ? GetValueIn("MID_COUNTERBALANCE_MECHANIC_WEIGHT", "28")
                                   : (mass + nutMass) * GetValueIn("MID_COUNTERBALANCE_MECHANIC", "1");
  // Moving masses count with the square of the lever, and the counterweight adds to them because
  // it moves too. With lever 0.05, mass 100, counterweight 20 and own inertia 0.01 this is 0.0025
  // * 120 + 0.01 = 0.31.
  load.inertia = lever * lever * (mass + counterweight) + GetOwnInertia();

  const double efficiency = GetValueIn("MID_EFFICIENCY", "1");
  // The angle goes straight into cos and sin, so it has to be read in radians.
  const double slope = GetValueIn("MID_AXIS_SLOPE", "70");
  // Set before the early return, so that a missing efficiency still counts as an answer. That path
  // does not write load.torque, which keeps the value it came with; the caller should pass a fresh
  // load.
  load.hasTorque = true;
  // Without an efficiency nothing reaches the load: the torques count as 0, as in a division
  // that has no result.
  if (!(efficiency > 0.0)) return true;
  // The friction moment acts at the shaft and is added as it is; only the forces go through lever
  // and efficiency. With no moment, a force of 10, factor 0.1, mass 100, slope 0, lever 0.05 and
  // efficiency 0.8 this is (10 + 98.1) * 0.05 / 0.8, about 6.76.
  const double friction = GetValueIn("MID_FRICTION_MOMENT", "37") +
                          (GetValueIn("MID_FRICTION_FORCE", "33") +
                           GetValueIn("MID_FRICTION_FACTOR", "1") * mass * kGravity * std::cos(slope)) *
                              lever / efficiency;
  // The hydraulic counterbalance carries a share of the moved mass's weight alone.
  const double lifted =
      mass + nutMass - counterweight - GetValueIn("MID_COUNTERBALANCE_HYDRAULIC", "1") * mass;
  // On a level axis the sine is 0 and the weight drops out. On a vertical one, mass 100 with
  // counterweight 20 and a hydraulic share of 0.5 leaves 30 to lift, about 18.4 at lever 0.05 and
  // efficiency 0.8. Counterbalancing beyond the mass makes this negative, and it then works
  // against the friction term.
  const double weight = lifted * kGravity * std::sin(slope) * lever / efficiency;
  load.torque = friction + weight;
  return true;
}

bool CLinearAxisController::BuildLines(MechanicsDataLines& lines, const ActionParameters& /*parameters*/,
                                       const CQNContainer& values) const {
  MechanicsDataLine line;
  // The kind's list alone decides which lines appear and in what order. The line object is reused,
  // so each Make method must refill it completely.
  for (LinearAxisLine which : GetKind().lines) {
    MakeLine(which, line, values);
    lines.AddLine(line);
  }
  return true;
}

bool CLinearAxisController::AfterBuildLines(MechanicsDataLines& /*lines*/,
                                            const ActionParameters& /*parameters*/) const {
  // True for the spindle and the nut, false for the other four kinds.
  return GetKind().afterBuildLines;
}

void CLinearAxisController::MakeLine(LinearAxisLine which, MechanicsDataLine& line,
                                     const CQNContainer& values) const {
  // There is no default branch: a new LinearAxisLine value needs its own case. Without one the
  // line would keep its previous content, and BuildLines would add that a second time.
  switch (which) {
    case L::Title:
      return MakeTitleLine(line, values);
    case L::ShiftedMass:
      return MakeShiftedMassLine(line, values);
    case L::NutMass:
      return MakeNutMassLine(line, values);
    case L::Diameter:
      return MakeDiameterLine(line, values);
    case L::SpindleSlope:
      return MakeSpindleSlopeLine(line, values);
    case L::Inertia:
      return MakeInertiaLine(line, values);
    case L::Efficiency:
      return MakeEfficiencyLine(line, values);
    case L::FrictionFactor:
      return MakeFrictionFactorLine(line, values);
    case L::FrictionForce:
      return MakeFrictionForceLine(line, values);
    case L::FrictionMoment:
      return MakeFrictionMomentLine(line, values);
    case L::AxisSlope:
      return MakeAxisSlopeLine(line, values);
    case L::HydraulicCounterbalance:
      return MakeHydraulicCounterbalanceLine(line, values);
    case L::CounterbalanceChoice:
      return MakeCounterbalanceChoiceLine(line, values);
    case L::LinearFrictionFactor:
      return MakeLinearFrictionFactorLine(line, values);
    case L::LinearFrictionForce:
      return MakeLinearFrictionForceLine(line, values);
    case L::PartsNumber:
      return MakePartsNumberLine(line, values);
    case L::MovedParts:
      return MakeMovedPartsLine(line, values);
  }
}

void CLinearAxisController::MakeTitleLine(MechanicsDataLine& line, const CQNContainer& /*values*/) const {
  MakeTitle(line, GetKind().titleId, GetKind().titleKey);
}

void CLinearAxisController::MakeInertiaLine(MechanicsDataLine& line, const CQNContainer& values) const {
  const LinearAxisKind& kind = GetKind();
  // Only the linear drive has no inertia id; it falls back to the base's line instead of passing a
  // null id on.
  if (kind.inertiaId == nullptr) return CMechanicsController::MakeInertiaLine(line, values);
  MakeValueLine(line, values, kind.inertiaId, "TRAEGHEITSMOMENT", "21");
  // The calculator belongs to the kind: 2 for the spindle, 3 for the nut, 4 for the pinion, 5 for
  // the pulley, 6 for the roll feed.
  SetCalculator(line, kind.inertiaCalculator, kind.inertiaTooltipKey);
}

void CLinearAxisController::MakeDiameterLine(MechanicsDataLine& line, const CQNContainer& values) const {
  // Needs a diameter id. The three kinds without one must not list L::Diameter, since the null
  // pointer would be passed on as the id.
  MakeValueLine(line, values, GetKind().diameterId, "LAENGE", "2");
}

void CLinearAxisController::MakeSpindleSlopeLine(MechanicsDataLine& line, const CQNContainer& values) const {
  // GetInputShaftLoad reads the same id as the pitch, converted to unit "3".
  MakeValueLine(line, values, "MID_SPINDLE_SLOPE", "LAENGE", "2");
}

void CLinearAxisController::MakeNutMassLine(MechanicsDataLine& line, const CQNContainer& values) const {
  // Listed by the rotating nut alone; GetInputShaftLoad reads it back by this id in unit "28".
  MakeValueLine(line, values, "MID_NUT_MASS", "MASSE", "7");
}

void CLinearAxisController::MakeLinearFrictionFactorLine(MechanicsDataLine& line,
                                                         const CQNContainer& values) const {
  MakeFrictionFactorLine(line, values);
  // Set after the shared method has filled the line, or that call would overwrite it. The id stays
  // the common one, so the report still finds the value.
  line.m_text = GetAppText("TEXT_LINEAR_FRICTION_FACTOR");
}

void CLinearAxisController::MakeLinearFrictionForceLine(MechanicsDataLine& line,
                                                        const CQNContainer& values) const {
  MakeFrictionForceLine(line, values);
  // As with the factor, only the page's wording changes, and it has to come last.
  line.m_text = GetAppText("TEXT_LINEAR_FRICTION_FORCE");
}

void CLinearAxisController::MakePartsNumberLine(MechanicsDataLine& line, const CQNContainer& values) const {
  MakeValueLine(line, values, "MID_PARTS_NUMBER", "SIMPLE_VALUE", "30");
  // A count: the stored text as it is, in the default unit, never formatted.
  const CVariant* stored = FindNamedValue(values, "MID_PARTS_NUMBER");
  line.m_value = stored != nullptr ? stored->ToString(-1) : CLunexString();
  // A missing or empty count is shown as one part; the 1 goes into the line, not into the
  // container.
  if (line.m_value.IsEmpty()) line.m_value = "1";
  // The text was not converted, so the display unit must be the line's own for number and unit to
  // agree.
  line.m_displayUnit = line.m_unit;
}

void CLinearAxisController::MakeMovedPartsLine(MechanicsDataLine& line, const CQNContainer& values) const {
  StartLine(line, kLineComboBox, "MID_MOVED_PARTS");
  const CVariant* stored = FindNamedValue(values, "MID_MOVED_PARTS");
  line.m_value = stored != nullptr ? stored->ToString(-1) : CLunexString();
  // With nothing stored the first alternative is selected. The stored value is itself the index,
  // so "1" selects the second of the two.
  if (line.m_value.IsEmpty()) line.m_value = "0";
  line.SetAlternativeCount(2);
  line.SetSelectedIndex(CVariant(line.m_value).ToInt());
}

bool CLinearAxisController::FillReportTable(ReportRows& rows, const MechanicsDataLines& lines,
                                            const CLunexString& /*option*/) const {
  // The option is ignored because these kinds have no named sections; the whole report is filled
  // on every call.
  for (const std::vector<LinearAxisReportPair>& pairs : GetKind().report) {
    ReportRow row;
    for (const LinearAxisReportPair& pair : pairs) {
      // The null test has to come first, since the next branch reads the first character of the
      // id.
      if (pair.id == nullptr) {
        AddCounterbalancePair(row, lines);
      } else if (*pair.id == '\0') {
        // Two blank cells, label and value, keep the row as wide as the others.
        row.push_back(CLunexString());
        row.push_back(CLunexString());
      } else if (CLunexString(pair.id) == "MID_MOVED_PARTS") {
        row.push_back(Translate("TEXT_MOVED_PARTS"));
        // The line's text goes through Translate, as the label does, because a chosen alternative
        // is a text rather than a number with a unit.
        row.push_back(Translate(GetLineText(lines, pair.id)));
      } else {
        // The kind's label key is passed along; it is null except for the linear drive's two
        // friction pairs.
        AddReportPair(row, lines, pair.id, pair.dimension, pair.labelKey);
      }
    }
    rows.push_back(row);
  }
  return true;
}

void RegisterLinearAxisControllers() {
  ControllerRegistry& registry = GetMechanicsControllerRegistry();
  // Must run before one of these controllers is looked up in the registry. Pointers are listed so
  // that the static class objects themselves are registered, not copies made for the loop.
  for (const CRuntimeClass* runtimeClass :
       {&CBeltAndPulleyController::kRuntimeClass, &CLinearDriveController::kRuntimeClass,
        &CRackAndPinionController::kRuntimeClass, &CRollFeedController::kRuntimeClass,
        &CRotatingNutController::kRuntimeClass, &CRotatingSpindleController::kRuntimeClass}) {
    RegisterControllerClass(registry, *runtimeClass);
  }
}
