// CMechanicsController.cpp - members, actions, line values, store form and checks of the
// mechanics-controller base.
#include "mechanics/controllers/CMechanicsController.h"

#include <cmath>
#include <exception>
#include <string>
#include <utility>

#include "catalogue/objects/CVariant.h"
#include "catalogue/units/UnitFormatTable.h"
#include "foundation/log/QNLogTrace.h"
#include "foundation/text/CLunexStringList.h"
#include "mechanics/calculators/CCalculatorList.h"
#include "mechanics/calculators/CTypicalValueLists.h"
#include "mechanics/framework/CReportContext.h"
#include "mechanics/framework/PageUtilities.h"
#include "mechanics/internal/DefaultUnits.h"
#include "mechanics/internal/ElementPictures.h"
#include "mechanics/internal/MechanicsValueIds.h"
#include "mechanics/internal/NamedValues.h"
#include "mechanics/lines/MechanicsInputLimits.h"

namespace {

// The named values are the lasting state of a mechanics, and input lines are a passing view built
// from them and read back into them. InitPage joins the lines of the mechanics, the chain and the
// motor data, and StorePage hands edited lines back to the same three. Validation and reports
// build their own lines from the stored values, so edits count there only after they have been
// stored. The base builds no lines itself: a derived kind supplies them through BuildLines, and
// OnAction picks the operation by name. A missing action name reads as empty and matches none.
CLunexString ActionOf(const ActionParameters& parameters) {
  const auto found = parameters.find("CMD_ACTION");
  return found != parameters.end() ? found->second : CLunexString();
}

}  // namespace

CMechanicsController::CMechanicsController() { CreateMembers(); }

// CreateMembers runs first because the motor data is assigned into an existing object. The other
// three members are then replaced by copies tied to this controller; the chain gets its owner in a
// separate step, since Clone is not given one.
CMechanicsController::CMechanicsController(const CMechanicsController& other) : CBaseController(other) {
  CreateMembers();
  m_motorData->Assign(*other.m_motorData);
  m_calculators = std::make_unique<CCalculatorList>(*other.m_calculators, this);
  m_typicalValues = std::make_unique<CTypicalValueLists>(*other.m_typicalValues, this);
  m_connectionElements.reset(
      static_cast<CConnectionElementsController*>(other.m_connectionElements->Clone()));
  m_connectionElements->SetOwner(this);
}

// Defined here because the header only declares the calculator and typical-value lists, and
// deleting them through unique_ptr needs their complete types.
CMechanicsController::~CMechanicsController() = default;

// When Reset calls this, the old members are destroyed, so references taken earlier from
// GetMotorData or the other getters end here. A chain given through
// SetConnectionElementsController is replaced by the plain one.
void CMechanicsController::CreateMembers() {
  m_motorData = std::make_unique<CMotorData>();
  m_calculators = std::make_unique<CCalculatorList>(this);
  m_typicalValues = std::make_unique<CTypicalValueLists>(this);
  m_connectionElements = std::make_unique<CConnectionElementsController>();
  m_connectionElements->SetOwner(this);
}

// The previous chain is destroyed. Load, Save, InitPage, StorePage and Validate dereference the
// new one, so after a null a real chain must be set before they run.
void CMechanicsController::SetConnectionElementsController(
    std::unique_ptr<CConnectionElementsController> elements) {
  m_connectionElements = std::move(elements);
  if (m_connectionElements) m_connectionElements->SetOwner(this);
}

void CMechanicsController::Reset() {
  CreateMembers();
  m_values.Clear();
}

CLunexString CMechanicsController::MakeUnitKey(const CLunexString& id) { return id + "_UNIT"; }

bool CMechanicsController::GetInt(const CLunexString& name, int& value) const {
  // The motor data is asked before the named values, so an entry stored under the same name never
  // answers here.
  if (name == "MID_NUMBER_OF_MOTORS") {
    value = m_motorData->GetNumberOfMotors();
    return true;
  }
  return CBaseController::GetInt(name, value);
}

// A false answer undoes nothing: the parts read before the failing one stay in the controller.
bool CMechanicsController::Load(const CLunexString& node) {
  bool ok = ReadData(node);
  if (ok) {
    try {
      ok = m_connectionElements->Load(node);
    } catch (const std::exception& error) {
      // Only a failed allocation of an element can get here.
      QNLogTrace::GetInstance().GetStream() << "CMechanicsController::Load() " << error.what() << "\n";
      ok = false;
    }
  }
  if (ok) ok = m_calculators->Load(JoinStoreKey(node, "CALCULATORS"));
  if (ok) ok = m_motorData->Load(JoinStoreKey(node, "MOTOR_DATA"));
  // Axes saved before the counterbalance became a choice hold only the factor.
  if (HasValue("MID_COUNTERBALANCE_MECHANIC") && !HasValue(kCounterbalanceChoice)) {
    SetInt(kCounterbalanceChoice, 0);
    SetString("MID_COUNTERBALANCE_MECHANIC_WEIGHT", "0");
    SetString(MakeUnitKey("MID_COUNTERBALANCE_MECHANIC_WEIGHT"), "28");
  }
  return ok;
}

// The order and the store keys mirror Load, so a key changed in one must be changed in the other.
// Parts written before a failure are not taken back here.
bool CMechanicsController::Save(const CLunexString& node) {
  bool ok = WriteData(node);
  if (ok) ok = m_connectionElements->Save(node);
  if (ok) ok = m_calculators->Save(JoinStoreKey(node, "CALCULATORS"));
  if (ok) ok = m_motorData->Save(JoinStoreKey(node, "MOTOR_DATA"));
  return ok;
}

bool CMechanicsController::WriteReportSection(CReportContext& context, const CLunexString& section) {
  ReportRows rows;
  const bool written = WriteReportSection(rows, section);
  // The rows are added even when the answer is false, so whatever the table did fill reaches the
  // context.
  context.AddRows(rows);
  return written;
}

bool CMechanicsController::WriteReportSection(ReportRows& rows, const CLunexString& option) {
  MechanicsDataLines lines;
  // Building the lines from the values always succeeds.
  (void)OnAction(lines, {{"CMD_ACTION", "ACTION_DATA_INIT"}});
  // The caller's vector is emptied here; appending to earlier rows is the work of the context
  // overload.
  rows.clear();
  return FillReportTable(rows, lines, option);
}

bool CMechanicsController::OnAction(MechanicsDataLines& lines, const ActionParameters& parameters) {
  const CLunexString action = ActionOf(parameters);
  if (action == "ACTION_DATA_INIT") {
    // The answer comes from AfterBuildLines once the lines are built, and its base version says
    // false. False therefore does not prove that the lines are missing, which is why callers in
    // this class ignore it.
    return BuildLines(lines, parameters, m_values) && AfterBuildLines(lines, parameters);
  }
  if (action == "ACTION_DATA_RESET") {
    CQNContainer empty;
    // The stored values are cleared only after the empty lines could be built; if that fails, they
    // survive the reset.
    if (BuildLines(lines, parameters, empty)) {
      // False means only that the kind adds nothing after the lines; they stay as built.
      (void)AfterBuildLines(lines, parameters);
      m_values.Clear();
    }
    return false;
  }
  if (action == "ACTION_DATA_SAVE_VALUES") return StoreLineValues(lines, parameters, m_values);
  if (action == "ACTION_DATA_CHANGE_LANGUAGE" || action == "ACTION_DATA_CHANGE_UNIT_SYSTEM") {
    // The entries pass through a temporary container, so what the user typed survives the rebuild
    // while m_values stays as last stored. If the lines cannot be read, the return comes before
    // Clear and they are kept.
    CQNContainer entered;
    if (!StoreLineValues(lines, parameters, entered)) return false;
    lines.Clear();
    return BuildLines(lines, parameters, entered);
  }
  return false;
}

bool CMechanicsController::StoreLineValues(const MechanicsDataLines& lines,
                                           const ActionParameters& /*parameters*/,
                                           CQNContainer& values) const {
  std::map<CLunexString, MechanicsDataLine> byId;
  lines.CopyLinesTo(byId);
  bool ok = true;
  for (const auto& [id, line] : byId) {
    switch (line.m_kind) {
      case kLinePlainValue:
      case kLineValueWithUnit:
      case kLineMultiLineText:
      case kLineComboBox:
      case kLineDerived:
      case kLineSimpleDerived:
      case kLineSimpleStringEdit: {
        CLunexString text = line.m_value;
        // A text entered as "a\r\nb" is stored as "a|b", which keeps it in one piece without line
        // breaks.
        if (line.m_kind == kLineMultiLineText) text.Replace("\r\n", "|");
        ReplaceNamedValue(values, id, CVariant(text));
        // The unit is stored beside the number because the number is kept as entered, not
        // converted; ReadTechvalue needs both to interpret it later.
        if (line.m_kind == kLineValueWithUnit || line.m_kind == kLineDerived) {
          ReplaceNamedValue(values, MakeUnitKey(id), CVariant(line.m_displayUnit));
        }
        break;
      }
      case kLineChoiceOfQuantity: {
        // All alternatives are stored, not just the selected one, so the values of the others are
        // still there when the user switches back. The choice's own id takes the index as text,
        // "1" for the second alternative.
        for (int i = 0; i < line.m_alternativeCount; ++i) {
          const CLunexString alternative = line.GetElement(MechanicsLineField::Id, i);
          ReplaceNamedValue(values, alternative, CVariant(line.GetElement(MechanicsLineField::Value, i)));
          ReplaceNamedValue(values, MakeUnitKey(alternative),
                            CVariant(line.GetElement(MechanicsLineField::DisplayUnit, i)));
        }
        ReplaceNamedValue(values, id, CVariant(CLunexString(std::to_string(line.m_selectedIndex))));
        break;
      }
      case kLineTitle:
      case kLineEmpty:
        break;
      default:
        ok = false;
        break;
    }
  }
  return ok;
}

bool CMechanicsController::InitPage(MechanicsDataLines& lines) {
  // Building the lines from the values always succeeds, and so does adding the elements'.
  (void)OnAction(lines, {{"CMD_ACTION", "ACTION_DATA_INIT"}});
  (void)m_connectionElements->AddElementLines(lines);
  m_motorData->GetInputLines(lines);
  return true;
}

// The base StoreLineValues does not ask whose line it reads, so lines of the chain and the motor
// data also enter the named values, besides being read by their owners.
bool CMechanicsController::StorePage(const MechanicsDataLines& lines) {
  // The lines are this controller's own (their kinds known), and reading them into the chain always succeeds.
  (void)StoreLineValues(lines, {}, m_values);
  (void)m_connectionElements->ReadElementLines(lines);
  m_motorData->ReadFromDialog(lines);
  return true;
}

bool CMechanicsController::Validate() {
  // A kind without an efficiency line stores none; an efficiency of 0 would take every load away.
  const double efficiency = GetTechvalue("MID_EFFICIENCY", "1").GetValue("1");
  // Written so that a value that is not a number fails too.
  if (HasValue("MID_EFFICIENCY") && !(efficiency > 0.0 && efficiency <= 1.0)) {
    SetErrorMessage(GetAppText("MSG_WRONG_EFFICIENCY_MECHANICS"));
    return false;
  }
  // These lines come from the stored state, so a page's entries must have gone through StorePage
  // before this check can see them. Each stage returns at its first failure, and later stages are
  // then not run.
  MechanicsDataLines lines;
  // Building the page's lines always succeeds.
  (void)InitPage(lines);
  CLunexString message;
  if (!CheckRequiredLines(lines, message)) {
    SetErrorMessage(message);
    return false;
  }
  return m_connectionElements->ValidateElements();
}

// The inputs are left untouched, so a caller must go by the answer and not by their content.
bool CMechanicsController::GetCalculatorInputs(CalculatorInputs& /*inputs*/, int /*calculatorKind*/) const {
  return false;
}

bool CMechanicsController::GetTypicalValueTarget(CCalculatorValue& target, const CLunexString& /*list*/,
                                                 const CLunexString& id) const {
  // The id alone decides; the list asked for plays no part.
  if (id != "MID_FRICTION_FACTOR") return false;
  target = {"MID_FRICTION_FACTOR", 0.0, GetDefaultUnit("1")};
  return true;
}

bool CMechanicsController::GetAvailableElementPictures(std::vector<int>& kinds,
                                                       CLunexStringList& urls) const {
  kinds.clear();
  urls.Clear();
  static constexpr const char* kAvailable[] = {"AVAILABLE_GEAR", "AVAILABLE_BELT", "AVAILABLE_COUPLING"};
  // The index is also the kind number reported, so the order of the table must not change. A
  // missing picture is left out of both lists, which keeps them in step: without a belt picture,
  // kinds is {0, 2} and urls holds two entries.
  for (int kind = 0; kind < 3; ++kind) {
    CLunexString path;
    CLunexString picture;
    int left = 0;
    int right = 0;
    if (!FindElementPicture(kAvailable[kind], "ALL", path, left, right, &picture)) continue;
    // The web server serves the catalogue's static images under this address.
    picture.Replace("catalog\\System\\STATIC_IMAGES\\", "/QuindleImages/");
    kinds.push_back(kind);
    // Adding to a list always succeeds.
    (void)urls.Add(picture);
  }
  return true;
}

bool CMechanicsController::GetMotorPicture(CLunexString& path, int& left, int& right) const {
  return FindElementPicture("MOTOR", "ALL", path, left, right);
}

bool CMechanicsController::GetMechanicsPicture(CLunexString& path, int& left, int& right) const {
  // The picture of the class itself goes first; once it is found, the general one is not looked up
  // and cannot overwrite the results.
  return FindElementPicture("MECHANIC", GetClassName(), path, left, right) ||
         FindElementPicture("MECHANIC", "ALL", path, left, right);
}

double CMechanicsController::GetShiftedMass() const { return GetValueIn("MID_SHIFTED_MASS", "28"); }

double CMechanicsController::GetOwnInertia() const { return 0.0; }

bool CMechanicsController::WriteConnectionElementsReport(ReportRows& rows) const {
  return m_connectionElements->WriteReportSection(rows);
}

CLunexString CMechanicsController::FormatLineValue(const MechanicsDataLines& lines, const CLunexString& id,
                                                   const CLunexString& unit) const {
  MechanicsDataLine line;
  if (!lines.GetLine(id, line)) return CLunexString();
  // The line's number is in the unit shown beside it, so the value is created in that unit and
  // converted only when formatted. Without a display unit, the number is taken to be in the target
  // unit already.
  const CLunexString shown = line.m_displayUnit.IsEmpty() ? unit : line.m_displayUnit;
  CQNTechvalue value(shown, CVariant(line.m_value).ToDouble());
  return FormatTechValueText(value, GetUnitFormatTable(), unit, true, false);
}

bool CMechanicsController::BuildLines(MechanicsDataLines& /*lines*/, const ActionParameters& /*parameters*/,
                                      const CQNContainer& /*values*/) const {
  return false;
}

bool CMechanicsController::AfterBuildLines(MechanicsDataLines& /*lines*/,
                                           const ActionParameters& /*parameters*/) const {
  return false;
}

CLunexString CMechanicsController::GetLineText(const MechanicsDataLines& lines,
                                               const CLunexString& id) const {
  MechanicsDataLine line;
  if (!lines.GetLine(id, line)) return CLunexString();
  if (line.m_kind != kLineComboBox) return line.m_value;
  // A combo box yields the text of its selected item rather than m_value; removing CR and LF keeps
  // that text on one line.
  CLunexString item = line.GetSelectedElement(MechanicsLineField::Symbol);
  item.Replace("\r", "");
  item.Replace("\n", "");
  return item;
}

CQNTechvalue CMechanicsController::GetTechvalue(const CLunexString& id, const CLunexString& unit) const {
  return ReadTechvalue(m_values, id, unit);
}

CQNTechvalue CMechanicsController::ReadTechvalue(const CQNContainer& values, const CLunexString& id,
                                                 const CLunexString& unit) {
  const CVariant* number = FindNamedValue(values, id);
  // An absent value looks the same as a stored 0, so a caller that must tell them apart asks
  // HasValue too, as Validate does.
  if (number == nullptr) return CQNTechvalue(unit, 0.0);
  const CVariant* storedUnit = FindNamedValue(values, MakeUnitKey(id));
  CLunexString stored = storedUnit != nullptr ? storedUnit->ToString(-1) : CLunexString();
  // An empty unit entry is treated like a missing one: the number then counts as being in the
  // requested unit.
  if (stored.IsEmpty()) stored = unit;
  CQNTechvalue value(NormalizeUnitId(stored), number->ToDouble());
  // The number is converted before the unit is replaced, so the quantity stays the same: 1500 in a
  // unit a thousandth the size of the requested one becomes 1.5.
  value.SetUnitAndValue(unit, value.GetValue(unit));
  return value;
}

double CMechanicsController::GetValueIn(const CLunexString& id, const CLunexString& unit) const {
  return GetTechvalue(id, unit).GetValue(unit);
}

double CMechanicsController::GetAxisSlope() const { return GetValueIn("MID_AXIS_SLOPE", "71"); }

int CMechanicsController::GetNumberOfKnives() const {
  int knives = 1;
  // Without a stored number the answer is 1, whatever the failed read left in the variable; a
  // stored number is returned unchecked.
  return GetInt("MID_NUMBER_OF_KNIVES", knives) ? knives : 1;
}

double CMechanicsController::GetCrossCutterDiameter() const {
  return GetValueIn("MID_CROSS_CUTTER_DIAMETER", "4");
}

double CMechanicsController::GetRollersDiameter() const { return GetValueIn("MID_DIAMETER_ROLLERS", "4"); }

bool CMechanicsController::IsMovedPartsChoiceZero() const {
  int parts = -1;
  // The read must succeed as well, so a missing choice does not pass for choice 0.
  return GetInt("MID_MOVED_PARTS", parts) && parts == 0;
}

bool CMechanicsController::IsCounterbalanceWeight() const {
  int choice = 0;
  // Index 1 stands for the weight. A missing choice, or the 0 that Load gives older axes, answers
  // false.
  return GetInt(kCounterbalanceChoice, choice) && choice == 1;
}
