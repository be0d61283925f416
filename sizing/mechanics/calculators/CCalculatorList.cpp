// CCalculatorList.cpp - kinds, presets, dispatch, results and persistence of a page's
// calculators.
#include "mechanics/calculators/CCalculatorList.h"

#include <algorithm>
#include <cmath>

#include "catalogue/objects/CQNTechvalue.h"
#include "catalogue/objects/CVariant.h"
#include "catalogue/store/CQNSStore.h"
#include "foundation/text/NumberText.h"
#include "foundation/text/StoreKeys.h"
#include "mechanics/calculators/CGearRatioCalculatorAssistent.h"
#include "mechanics/calculators/CInertiaCalculators.h"
#include "mechanics/calculators/CInertiaSumCalculators.h"
#include "mechanics/calculators/CMassCalculatorAssistent.h"
#include "mechanics/calculators/CTypicalValueLists.h"
#include "mechanics/calculators/ICalculatorOwner.h"
#include "mechanics/framework/MechanicsStoreNames.h"
#include "mechanics/framework/PageUtilities.h"
#include "mechanics/lines/MechanicsDataLines.h"

namespace {

// Keeps at most one calculator per kind in a map and connects it with the lines of the page. A
// calculator button feeds the page's values in and records kind and element in the store; later
// dialog events find their calculator through those records, and an accept writes its results back
// into the lines. RefreshIfUnchanged repeats that path without a dialog, as long as the line still
// shows the calculator's own result. Load and Save identify calculators by the names below, whose
// positions must match the CalculatorKind numbers.
constexpr const char* kCalculatorKindNames[] = {
    "",
    "CALCULATION_MASS",
    "CALCULATION_INERTIA_SPINDLE",
    "CALCULATION_INERTIA_NUT",
    "CALCULATION_INERTIA_RACK_AND_PINION",
    "CALCULATION_INERTIA_BELT_AND_PULLEY",
    "CALCULATION_INERTIA_ROLL_FEED",
    "CALCULATION_INERTIA_COUPLING",
    "CALCULATION_GEAR_RATIO",
    "CALCULATION_INERTIA_WORKPIECE",
    "CALCULATION_INERTIA_TABLE",
    "CALCULATION_INERTIA_ROTARY_KNIFE",
    "CALCULATION_INERTIA_ROLLER_COUPLING",
    "CALCULATION_INERTIA_FEED_ROLLERS",
    "CALCULATION_INERTIA_STRAIGHTENING_ROLLERS",
    "CALCULATION_BELT_DRIVE",
};
// Counts the empty entry at 0 as well, so it is 16 and the valid kinds run from 1 to 15. A new
// kind needs its enum value, its name at the same position and a case in CreateCalculator.
constexpr int kCalculatorKindCount = static_cast<int>(std::size(kCalculatorKindNames));

// The kind of calculator a dialog id ("IDD_CALCULATION_...") names. The gear and the belt drive
// share one dialog: the page recorded in the calculator type which of them opened it.
int KindOfDialog(const CLunexString& dialog, const CLunexString& prefix) {
  // For example "IDD_CALCULATION_MASS" gives "CALCULATION_MASS" and so kind 1. For the shared gear
  // dialog the name is not enough: a recorded "CALCULATION_BELT_DRIVE" gives 15,
  // "CALCULATION_GEAR_RATIO" gives 8, and an empty record gives 0, for which no calculator is
  // created.
  const CLunexString name = WithoutDialogPrefix(dialog);
  return CCalculatorList::GetCalculatorKind(
      name == "CALCULATION_GEAR_RATIO" ? GetStoreText(MechanicsVariableKey(prefix, "CALCULATOR_TYPE"))
                                       : name);
}

}  // namespace

CCalculatorList::CCalculatorList(ICalculatorOwner* owner) : m_owner(owner) {}

CCalculatorList::CCalculatorList(const CCalculatorList& other, ICalculatorOwner* owner) : m_owner(owner) {
  // Clone returns a new object through a raw pointer, and the map entry takes ownership of it. The
  // clones share no calculator with the other list.
  for (const auto& [kind, calculator] : other.m_calculators) m_calculators[kind].reset(calculator->Clone());
}

CCalculatorList::~CCalculatorList() = default;

CLunexString CCalculatorList::GetCalculatorKindName(int kind) {
  // The range is tested before the array is indexed, so a negative or too large number gives ""
  // instead of reading outside the table.
  return kind > 0 && kind < kCalculatorKindCount ? CLunexString(kCalculatorKindNames[kind]) : CLunexString();
}

// The names are also what Save writes as "ID", so changing one would make Load skip calculators in
// projects saved under the old name.
int CCalculatorList::GetCalculatorKind(const CLunexString& name) {
  for (int kind = 1; kind < kCalculatorKindCount; ++kind)
    if (name == kCalculatorKindNames[kind]) return kind;
  return 0;
}

std::unique_ptr<CBaseCalculatorAssistent> CCalculatorList::CreateCalculator(int kind) {
  switch (kind) {
    case kCalculationMass:
      return std::make_unique<CMassCalculatorAssistent>();
    case kCalculationInertiaSpindle:
      return std::make_unique<CInertiaSpindleCalculatorAssistent>();
    case kCalculationInertiaNut:
      return std::make_unique<CInertiaNutCalculatorAssistent>();
    case kCalculationInertiaRackAndPinion:
      return std::make_unique<CInertiaRackAndPinionCalculatorAssistent>();
    case kCalculationInertiaBeltAndPulley:
      return std::make_unique<CInertiaBeltAndPulleyCalculatorAssistent>();
    case kCalculationInertiaRollFeed:
      return std::make_unique<CInertiaRollFeedCalculatorAssistent>();
    case kCalculationInertiaCoupling:
      return std::make_unique<CInertiaCouplingCalculatorAssistent>();
    // Gear ratio and belt drive use the same class; the flag, true for the belt drive, tells them
    // apart. They are still separate kinds, so the list can hold one of each with its own values.
    case kCalculationGearRatio:
      return std::make_unique<CGearRatioCalculatorAssistent>(false);
    case kCalculationInertiaWorkpiece:
      return std::make_unique<CInertiaWorkpieceCalculatorAssistent>();
    case kCalculationInertiaTable:
      return std::make_unique<CInertiaTableCalculatorAssistent>();
    case kCalculationInertiaRotaryKnife:
      return std::make_unique<CInertiaRotaryKnifeCalculatorAssistent>();
    case kCalculationInertiaRollerCoupling:
      return std::make_unique<CInertiaRollerCouplingCalculatorAssistent>();
    case kCalculationInertiaFeedRollers:
      return std::make_unique<CInertiaRollerFeedCalculatorAssistent>();
    case kCalculationInertiaStraighteningRollers:
      return std::make_unique<CInertiaStraighteningRollerCalculatorAssistent>();
    case kCalculationBeltDrive:
      return std::make_unique<CGearRatioCalculatorAssistent>(true);
    default:
      return nullptr;
  }
}

CBaseCalculatorAssistent* CCalculatorList::Find(int kind) const {
  const auto found = m_calculators.find(kind);
  return found != m_calculators.end() ? found->second.get() : nullptr;
}

CBaseCalculatorAssistent* CCalculatorList::GetOrCreate(int kind) {
  if (CBaseCalculatorAssistent* held = Find(kind)) return held;
  std::unique_ptr<CBaseCalculatorAssistent> created = CreateCalculator(kind);
  // An unknown kind leaves the map untouched. No null entry may get in, because Save and the copy
  // constructor dereference every entry without a test.
  if (!created) return nullptr;
  // Taken before the move, which empties the unique_ptr. The object itself does not move, so the
  // pointer stays valid while the map holds the entry.
  CBaseCalculatorAssistent* calculator = created.get();
  m_calculators[kind] = std::move(created);
  return calculator;
}

void CCalculatorList::FeedInputs(const MechanicsDataLines& lines, int kind) {
  CalculatorInputs inputs;
  // Without an owner nobody can say which lines supply the inputs, so nothing is fed and no
  // calculator is created.
  if (m_owner == nullptr || !m_owner->GetCalculatorInputs(inputs, kind)) return;
  // Two ids are in play: the map key names the calculator's value, while input.id names the page
  // line that supplies it.
  for (auto& [id, input] : inputs) {
    MechanicsDataLine line;
    // An input that is no line of the page keeps what the owner gave.
    if (!lines.GetLine(input.id, line)) continue;
    // Number and unit are taken from the same line together, so SetInputs reads the number in the
    // unit the user sees.
    input.value = CVariant(line.m_value).ToDouble();
    input.unit = line.m_displayUnit;
  }
  if (inputs.empty()) return;
  if (CBaseCalculatorAssistent* calculator = GetOrCreate(kind)) calculator->SetInputs(inputs);
}

bool CCalculatorList::GetResults(const CLunexString& prefix, int kind, CalculatorResults& results) {
  results.clear();
  // Find is used instead of GetOrCreate, so asking for results never adds a calculator to the
  // page.
  CBaseCalculatorAssistent* calculator = Find(kind);
  return calculator != nullptr && calculator->GetResults(prefix, results);
}

void CCalculatorList::ApplyResults(const CalculatorResults& results, MechanicsDataLines& lines) {
  for (const CCalculatorValue& result : results) {
    // A local object that GetLine fills; the changes reach the page only through UpdateLine at the
    // end of the loop body.
    MechanicsDataLine line;
    if (!lines.GetLine(result.id, line)) continue;
    line.m_value = CVariant(result.value).ToString(-8);
    line.SetDisplayUnit(result.unit);
    lines.UpdateLine(line);
  }
}

bool CCalculatorList::RefreshIfUnchanged(const CLunexString& prefix, int kind, MechanicsDataLines& lines) {
  CBaseCalculatorAssistent* calculator = Find(kind);
  // A calculator that the list does not hold has no earlier result to compare with, so the line is
  // left alone.
  if (calculator == nullptr) return false;
  FeedInputs(lines, kind);
  CalculatorResults results;
  // This first read supplies the result to compare the line with. The gear ratio's Calculate, for
  // instance, returns the ratio held since its last event, even after new inputs were fed. If 2 is
  // held and the line shows 2, the line may be refreshed; if it shows 2.5, it stays.
  if (!calculator->GetResults(prefix, results) || results.empty()) return false;
  const CCalculatorValue& result = results.front();
  MechanicsDataLine line;
  if (!lines.GetLine(result.id, line)) return false;
  double shown = CVariant(line.m_value).ToDouble();
  if (!result.unit.IsEmpty()) {
    // A line without a unit is taken to be in the result's unit, so the conversion leaves its
    // number unchanged. Both numbers must be in one unit before they are compared; a result
    // without a unit is compared as it stands.
    const CLunexString lineUnit = line.m_displayUnit.IsEmpty() ? result.unit : line.m_displayUnit;
    shown = CQNTechvalue(lineUnit, shown).GetValue(result.unit);
  }
  // The user has typed a value of his own: it stays.
  if (CompareWithTolerance(4, shown, result.value) != 0) return false;
  // Always true; the result read below decides.
  (void)calculator->OnDialogEvent(prefix, "INIT", "");
  // Read again because "INIT" has recomputed the values. GetResults empties the vector first, so
  // no earlier result is applied.
  if (!calculator->GetResults(prefix, results)) return false;
  ApplyResults(results, lines);
  return true;
}

bool CCalculatorList::OnEvent(const CLunexString& dialog, const CLunexString& prefix,
                              const CLunexString& event, MechanicsDataLines& lines, bool& handled) {
  // An empty dialog means the event comes from the page itself, and the event text is then the id
  // of a line. If that line has no calculator, nothing is recorded, yet the event still counts as
  // handled.
  if (dialog.IsEmpty()) {
    MechanicsDataLine line;
    int kind = 0;
    if (lines.GetLine(event, line) && line.m_handler.GetCalculatorKind(kind)) {
      FeedInputs(lines, kind);
      // KindOfDialog needs this record to tell the belt drive from the gear once their shared
      // dialog sends events.
      SetStoreText(MechanicsVariableKey(prefix, "CALCULATOR_TYPE"), GetCalculatorKindName(kind));
      SetStoreText(MechanicsVariableKey(prefix, "TYPICAL_VALUES_TYPE"), "");
      // GetElementNumber reads this when results are addressed, so they return to the element
      // whose button was pressed.
      SetStoreText(MechanicsVariableKey(prefix, "CALCULATOR_ELEMENT_ID"), GetElementSuffix(event));
    }
    handled = true;
    return true;
  }
  if (dialog.Find("IDD_CALCULATION") >= 0) {
    const int kind = KindOfDialog(dialog, prefix);
    if (CBaseCalculatorAssistent* calculator = GetOrCreate(kind)) {
      // Always true.
      (void)calculator->OnDialogEvent(prefix, event, dialog);
      CalculatorResults results;
      // The calculator has handled the event by now, so the results include what it took from the
      // dialog with this accept. Other events leave the page's lines untouched.
      if ((event == "IDC_UEBERNEHMEN_BUTTON" || event == "IDC_APPLY_PFEIL") &&
          calculator->GetResults(prefix, results)) {
        ApplyResults(results, lines);
      }
    }
    handled = true;
    return true;
  }
  if (dialog.Find("IDD_TYPISCHE") >= 0) {
    // Names the calculator dialog that opened the typical values. When it is empty no calculator
    // is waiting, and the event reaches none.
    const CLunexString started = GetStoreText(MechanicsVariableKey(prefix, "TYPICAL_VALUES_STARTED"));
    if (!started.IsEmpty()) {
      if (CBaseCalculatorAssistent* calculator = GetOrCreate(KindOfDialog(started, prefix)))
        // Always true.
        (void)calculator->OnDialogEvent(prefix, event, dialog);
    }
    handled = true;
  }
  return true;
}

bool CCalculatorList::Load(const CLunexString& node) {
  // Loading replaces the held calculators, it does not merge; pointers obtained earlier from Find
  // or GetOrCreate become invalid.
  Clear();
  const CLunexString array = JoinStoreKey(node, "CALCULATOR");
  // The count is data: no more entries are read than the node holds.
  const int count = std::min(CVariant(GetStoreText(JoinStoreKey(node, "CALCULATOR_COUNT"))).ToInt(),
                             CQNSStore::GetCount(array));
  // A stored count of 500 over 3 entries reads 3, and a negative count reads none.
  for (int i = 0; i < count; ++i) {
    const CLunexString entry = MakeIndexedKey(array, i);
    if (!CQNSStore::Exists(entry)) continue;
    const int kind = GetCalculatorKind(GetStoreText(JoinStoreKey(entry, "ID")));
    std::unique_ptr<CBaseCalculatorAssistent> calculator = CreateCalculator(kind);
    if (!calculator) continue;
    // A calculator without stored values keeps its defaults.
    (void)calculator->Load(entry);
    // If two entries carry the same "ID", the later one replaces the earlier.
    m_calculators[kind] = std::move(calculator);
  }
  return true;
}

bool CCalculatorList::Save(const CLunexString& node) {
  // A calculator that could not be stored makes the save fail; the others are still written.
  bool ok = CQNSStore::SetInt(JoinStoreKey(node, "CALCULATOR_COUNT"), static_cast<int>(m_calculators.size()));
  const CLunexString array = JoinStoreKey(node, "CALCULATOR");
  int i = 0;
  for (const auto& [kind, calculator] : m_calculators) {
    // Entries are numbered without gaps whatever their kinds: kinds 1 and 8 are stored at 0 and 1,
    // and the "ID" tells Load which is which.
    const CLunexString entry = MakeIndexedKey(array, i++);
    SetStoreText(JoinStoreKey(entry, "ID"), GetCalculatorKindName(kind));
    // Save stands left of && so that it runs even when ok is already false; swapped, one failure
    // would stop the remaining calculators from being written.
    ok = calculator->Save(entry) && ok;
  }
  return ok;
}
