// CRotaryKnifeController.cpp - members, lines, report, checks and load values of the rotary
// knife.
#include "mechanics/rotaryknife/CRotaryKnifeController.h"

#include <memory>
#include <string>

#include "catalogue/objects/CVariant.h"
#include "mechanics/calculators/CCalculatorList.h"
#include "mechanics/elements/CRotaryKnifeConnectionElementsController.h"
#include "mechanics/framework/PageUtilities.h"
#include "mechanics/internal/ControllerFactory.h"
#include "mechanics/internal/DefaultUnits.h"
#include "mechanics/internal/NamedValues.h"

namespace {

constexpr const char* kRollersDiameter = "MID_DIAMETER_ROLLERS";
constexpr const char* kCrossCutterDiameter = "MID_CROSS_CUTTER_DIAMETER";
constexpr const char* kNumberOfKnives = "MID_NUMBER_OF_KNIVES";

}  // namespace

const CRuntimeClass CRotaryKnifeController::kRuntimeClass = {
    "CRotaryKnifeController", 1, &CreateControllerOfClass<CRotaryKnifeController>};

// By the time this body runs, m_arrangement has already asked the application shell for its
// default combination, so creating a controller can write a log entry.
CRotaryKnifeController::CRotaryKnifeController() { InstallConnectionElements(); }

// Installs nothing itself, unlike the default constructor: which connection elements the copy
// starts with is decided by the base's copy constructor.
CRotaryKnifeController::CRotaryKnifeController(const CRotaryKnifeController& other)
    : CMechanicsController(other), m_arrangement(other.m_arrangement), m_rollCoupling(other.m_rollCoupling) {}

// Ownership passes to the base with the unique_ptr. Runs at construction and again at the end of
// Reset.
void CRotaryKnifeController::InstallConnectionElements() {
  SetConnectionElementsController(std::make_unique<CRotaryKnifeConnectionElementsController>());
}

// Only the roller coupling's inertia is answered here. On refusal value is left as the caller
// passed it, and because HasValue says true for this name even without a roller coupling, callers
// must look at the result.
bool CRotaryKnifeController::GetDouble(const CLunexString& name, double& value) const {
  if (name != CRotaryKnifeRollCoupling::kInertiaId) return CMechanicsController::GetDouble(name, value);
  if (m_arrangement.GetNumberOfRollerCouplings() < 1) return false;
  value = m_rollCoupling.GetMomentOfInertia();
  return true;
}

bool CRotaryKnifeController::HasValue(const CLunexString& name) const {
  return name == CRotaryKnifeRollCoupling::kInertiaId || CMechanicsController::HasValue(name);
}

// Null when the installed controller is of another class, which is why Load tests the answer
// before using it.
CRotaryKnifeConnectionElementsController* CRotaryKnifeController::KnifeElements() {
  return dynamic_cast<CRotaryKnifeConnectionElementsController*>(GetConnectionElementsController());
}

// The base goes first, then the arrangement, then the roller coupling. A node without a stored
// roller coupling leaves the present inertia in place, and neither this nor a refused arrangement
// changes the answer.
bool CRotaryKnifeController::Load(const CLunexString& node) {
  const bool loaded = CMechanicsController::Load(node);
  // A combination the database no longer lists stays as it was saved.
  (void)m_arrangement.Load(JoinStoreKey(node, "ARRANGEMENT"));
  (void)m_rollCoupling.Load(JoinStoreKey(node, "ROLLER_COUPLING"));
  // Must follow the loading of the arrangement, because the elements are numbered from the
  // switches just read.
  if (auto* elements = KnifeElements()) elements->NumberArrangedElements(m_arrangement);
  return loaded;
}

// The roller coupling stands before saved in the final && so that it is stored even when the
// base's save failed. Swapping the two operands would skip it in that case.
bool CRotaryKnifeController::Save(const CLunexString& node) {
  const bool saved = CMechanicsController::Save(node);
  // Always true: the switches are texts below the node.
  (void)m_arrangement.Save(JoinStoreKey(node, "ARRANGEMENT"));
  // A roller coupling that could not be stored makes the save fail.
  return m_rollCoupling.Save(JoinStoreKey(node, "ROLLER_COUPLING")) && saved;
}

// Refused kinds leave inputs untouched. The count of roller couplings comes from the arrangement:
// with W2, WK1 and WK2 on it is 2, and without W2 it is 0 whatever the coupling switches say.
bool CRotaryKnifeController::GetCalculatorInputs(CalculatorInputs& inputs, int calculatorKind) const {
  if (calculatorKind == kCalculationInertiaCoupling || calculatorKind == kCalculationGearRatio ||
      calculatorKind == kCalculationBeltDrive) {
    return false;
  }
  if (calculatorKind == kCalculationInertiaRollerCoupling) {
    inputs["ID_NUMBER_OF_COUPLINGS"] = {"NUMBER_OF_ROLLER_COUPLINGS",
                                        static_cast<double>(m_arrangement.GetNumberOfRollerCouplings()), ""};
    return true;
  }
  // The diameter is given by the name of a held value with 0.0 as its number, while the roller
  // count has no held value and is worked out here as 1 or 2.
  inputs["ID_OUTER_DIAMETER_ROLLERS"] = {kRollersDiameter, 0.0, "4"};
  inputs["ID_NUMBER_OF_ROLLERS"] = {"NUMBER_OF_ROLLERS",
                                    static_cast<double>(m_arrangement.GetNumberOfRollers()), ""};
  return true;
}

// The value is asked for only when it is held. A result of 0.0 therefore does not tell a missing
// inertia from one entered as zero.
double CRotaryKnifeController::GetOwnInertia() const {
  return HasValue("MID_MOMENT_OF_INERTIA_ROTARY_KNIFE")
             ? GetValueIn("MID_MOMENT_OF_INERTIA_ROTARY_KNIFE", "69")
             : 0.0;
}

// The roller coupling's text is formatted from the same input lines the page shows, so report and
// page agree on the value. Once the base is called, its answer is the result, even if coupling
// rows were already added.
bool CRotaryKnifeController::WriteConnectionElementsReport(ReportRows& rows) const {
  bool couplingWritten = false;
  if (m_arrangement.GetNumberOfRollerCouplings() > 0) {
    MechanicsDataLines lines;
    // Adding input lines always succeeds.
    (void)m_rollCoupling.AddInputLines(lines);
    const CLunexString value =
        FormatLineValue(lines, CRotaryKnifeRollCoupling::kInertiaId, GetDefaultUnit("21"));
    // The title is added only together with its value, so an empty text leaves no heading without
    // a row.
    if (!value.IsEmpty()) {
      rows.push_back({"**TITLE**", Translate("Roller Coupling")});
      rows.push_back({Translate("TEXT_MOMENT_OF_INERTIA_ROLLER_COUPLING"), value});
      couplingWritten = true;
    }
  }
  const CConnectionElementsController* elements = GetConnectionElementsController();
  // Skips the base only when the chain is empty and the coupling gave rows. With no elements
  // controller, or with nothing written yet, the base still decides what the section shows.
  if (elements != nullptr && elements->GetElementCount() == 0 && couplingWritten) return true;
  return CMechanicsController::WriteConnectionElementsReport(rows);
}

bool CRotaryKnifeController::FillReportTable(ReportRows& rows, const MechanicsDataLines& lines,
                                             const CLunexString& /*option*/) const {
  AddReportRow(rows, lines, kRollersDiameter, "2", "MID_MOMENT_OF_INERTIA_ROTARY_KNIFE", "21");
  AddReportRow(rows, lines, "MID_FRICTION_MOMENT", "9", "MID_CUTTING_MOMENT", "9");
  // The third row is put together by hand because the number of knives is a plain count: its text
  // is taken straight from the line, without a unit, next to the efficiency pair.
  ReportRow row;
  AddReportPair(row, lines, "MID_EFFICIENCY", "1");
  row.push_back(Translate("TEXT_NUMBER_OF_KNIVES"));
  row.push_back(GetLineText(lines, kNumberOfKnives));
  rows.push_back(row);
  return true;
}

void CRotaryKnifeController::MakeTitleLine(MechanicsDataLine& line, const CQNContainer& /*values*/) const {
  MakeTitle(line, "MID_TITLE_INPUT_DATA_ROTARY_KNIFE", "TITLE_INPUT_DATA_ROTARY_KNIFE");
}

void CRotaryKnifeController::MakeInertiaLine(MechanicsDataLine& line, const CQNContainer& values) const {
  MakeValueLine(line, values, "MID_MOMENT_OF_INERTIA_ROTARY_KNIFE", "TRAEGHEITSMOMENT", "21");
  SetCalculator(line, kCalculationInertiaRotaryKnife, "TOOLTIP_CALCULATION_INERTIA_ROTARY_KNIFE");
}

// One line object is filled again and again, and add() captures it by reference, so each filling
// step needs its own add() before the next. The order of the calls is the order of the lines in
// the list.
bool CRotaryKnifeController::BuildLines(MechanicsDataLines& lines, const ActionParameters& /*parameters*/,
                                        const CQNContainer& values) const {
  MechanicsDataLine line;
  // AddLine always succeeds.
  const auto add = [&]() { (void)lines.AddLine(line); };
  MakeTitleLine(line, values);
  add();
  MakeValueLine(line, values, kRollersDiameter, "LAENGE", "2");
  add();
  MakeInertiaLine(line, values);
  add();
  MakeEfficiencyLine(line, values);
  add();
  MakeFrictionMomentLine(line, values);
  add();
  MakeValueLine(line, values, "MID_CUTTING_MOMENT", "DREHMOMENT", "9");
  add();
  StartLine(line, kLinePlainValue, kNumberOfKnives);
  // A missing count becomes 0 and then "1": a stored 3 shows "3", while a stored 0 or -2 shows
  // "1". Only the line gets this default. The values are const here, and Validate still refuses a
  // held count below 1.
  const CVariant* knives = FindNamedValue(values, kNumberOfKnives);
  const int number = knives != nullptr ? knives->ToInt() : 0;
  // A knife drum carries at least one knife, whatever was stored.
  line.m_value = number > 0 ? CLunexString(std::to_string(number)) : CLunexString("1");
  add();
  return true;
}

bool CRotaryKnifeController::InitPage(MechanicsDataLines& lines) {
  // Building the lines from the values always succeeds.
  (void)OnAction(lines, {{"CMD_ACTION", "ACTION_DATA_INIT"}});
  GetMotorData().GetInputLines(lines);
  return true;
}

// The diameter is copied after the lines are stored, so that the cross cutter receives the value
// just entered and not the previous one.
bool CRotaryKnifeController::StorePage(const MechanicsDataLines& lines) {
  // The lines are this controller's own (their kinds known).
  (void)StoreLineValues(lines, {}, m_values);
  CopyRollerDiameterToCrossCutter();
  GetMotorData().ReadFromDialog(lines);
  return true;
}

// Number and unit are both read before either is written, so a diameter without a unit changes
// nothing. The number is not converted: 120 in the rollers' unit arrives as 120 in that same unit.
void CRotaryKnifeController::CopyRollerDiameterToCrossCutter() {
  double diameter = 0.0;
  CLunexString unit;
  if (!GetDouble(kRollersDiameter, diameter) || !GetString(MakeUnitKey(kRollersDiameter), unit)) return;
  SetDouble(kCrossCutterDiameter, diameter);
  SetString(MakeUnitKey(kCrossCutterDiameter), unit);
}

// Installing the knife's connection elements has to come last. Before the base's reset they would
// be replaced by the general ones, KnifeElements would return null and Load would no longer number
// the elements.
void CRotaryKnifeController::Reset() {
  m_rollCoupling.Reset();
  m_arrangement.SetDefault();
  CMechanicsController::Reset();
  // The base renews its members with the general connection elements.
  InstallConnectionElements();
}

bool CRotaryKnifeController::Validate() {
  if (!CMechanicsController::Validate()) return false;
  // Sets the message and returns false, so that each check below can report and leave in one
  // statement.
  const auto fail = [](const char* key) {
    SetErrorMessage(GetAppText(key));
    return false;
  };
  const double rollers = GetValueIn(kRollersDiameter, "4");
  // Written as a negated comparison so that a NaN is refused too, which rollers <= 0.0 would let
  // pass.
  if (!(rollers > 0.0)) return fail("MSG_NoOuterDiameter");
  // Both diameters are read in unit "4", so different entry units do not disturb the comparison.
  // Equal diameters pass, which is the normal state after CopyRollerDiameterToCrossCutter; 130
  // against 120 fails.
  if (rollers > GetValueIn(kCrossCutterDiameter, "4")) return fail("MSG_ODMESSER_BIGGER_OUTER_DIAMETER");
  int knives = 0;
  if (!GetInt(kNumberOfKnives, knives) || knives < 1) return fail("MSG_NUMBER_OF_KNIVES");
  return true;
}

// With no roller coupling and no elements controller the lines stay as they were, and the answer
// is still true.
bool CRotaryKnifeController::BuildAdditionalLines(MechanicsDataLines& lines) const {
  // Adding input lines always succeeds.
  if (m_arrangement.GetNumberOfRollerCouplings() > 0) (void)m_rollCoupling.AddInputLines(lines);
  if (const CConnectionElementsController* elements = GetConnectionElementsController())
    (void)elements->AddElementLines(lines);
  return true;
}

// Mirrors BuildAdditionalLines and tests the arrangement as it is now: if the roller coupling has
// been switched off since the lines were built, its line is ignored and the held inertia stays.
bool CRotaryKnifeController::StoreAdditionalLines(const MechanicsDataLines& lines) {
  // Reading the page always succeeds; values without lines stay.
  if (m_arrangement.GetNumberOfRollerCouplings() > 0) (void)m_rollCoupling.ReadPage(lines);
  if (CConnectionElementsController* elements = GetConnectionElementsController())
    (void)elements->ReadElementLines(lines);
  return true;
}
