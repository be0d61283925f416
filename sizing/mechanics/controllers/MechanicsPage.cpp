// MechanicsPage.cpp - the mechanics page of a mechanics controller: its lines read back from the
// store, its pictures and image map, and its events.
//
// The page keeps no state: every event of the page rewrites the data array and the pictures
// from lines built anew, and the next event reads the array back first. What the page posts is
// data: the count, the ids and the units of the array are checked against the lines built here.
#include <algorithm>
#include <string>
#include <vector>

#include "catalogue/objects/CQNTechvalue.h"
#include "catalogue/objects/CVariant.h"
#include "catalogue/store/CQNSStore.h"
#include "catalogue/units/UnitFormatTable.h"
#include "foundation/log/QNLogTrace.h"
#include "foundation/text/CLunexStringList.h"
#include "foundation/text/StoreKeys.h"
#include "mechanics/axis/IApplicationShell.h"
#include "mechanics/calculators/CCalculatorList.h"
#include "mechanics/calculators/CTypicalValueLists.h"
#include "mechanics/controllers/CElementsDrawingHelper.h"
#include "mechanics/controllers/CMechanicsController.h"
#include "mechanics/framework/MechanicsStoreNames.h"
#include "mechanics/framework/PageUtilities.h"
#include "mechanics/framework/TechvalueStore.h"
#include "mechanics/internal/PostedLines.h"
#include "mechanics/lines/MechanicsInputLimits.h"

namespace {

bool Contains(const CLunexString& text, const char* part) { return text.Find(part) >= 0; }

// The unit is the line's display unit or one of the units a value of that unit may be shown in.
bool IsOfferedUnit(const MechanicsDataLine& line, const CLunexString& unit) {
  if (unit == line.m_displayUnit) return true;
  CLunexStringList labels;
  CLunexStringList units;
  CQNTechvalue(line.m_displayUnit.IsEmpty() ? line.m_unit : line.m_displayUnit, 0.0)
      .GetUnitLists(labels, units);
  return units.Find(unit) >= 0;
}

// The field a posted page writes the text typed in a line's value field to, as it was typed.
constexpr const char* kTypedField = "TYPED";

// The line's value and unit as the page showed them (a choice's selected alternative).
void ShownValueOf(const MechanicsDataLine& line, CLunexString& value, CLunexString& unit,
                  CLunexString& label) {
  if (line.m_kind == kLineChoiceOfQuantity) {
    value = line.GetSelectedElement(MechanicsLineField::Value);
    unit = line.GetSelectedElement(MechanicsLineField::DisplayUnit);
    label = line.GetSelectedElement(MechanicsLineField::Text);
  } else {
    value = line.m_value;
    unit = line.m_displayUnit;
    label = line.m_text;
  }
}

// The first refusal of a post names its line on the page; the line keeps its value.
void RefuseInput(EInputCheck check, const CLunexString& id, const CLunexString& label, bool& refused) {
  QNLogTrace::GetInstance().GetStream()
      << "ReadDataLines() the text typed for " << id << " is not taken; the page says why\n";
  if (!refused) SetErrorMessage(MakeInputMessage(check, id, label));
  refused = true;
}

// The technical value at the element's "ATTRIBUTE" into the line of the id, in its own unit, or
// in the line's display unit when that unit is not offered. A typed text is read in the unit
// posted with it, unless it is still the text the page showed and only the unit changed: then
// the shown value is taken, converted into the new unit. The number goes in without its sign; a
// text that is no number, an empty field and a number outside the line's limits are refused.
void ReadTechvalueField(MechanicsDataLines& lines, const CLunexString& id, double number, CLunexString unit,
                        const CLunexString* typed, bool& refused) {
  MechanicsDataLine line;
  if (!lines.GetLine(id, line)) return;
  CLunexString shownValue;
  CLunexString shownUnit;
  CLunexString label;
  ShownValueOf(line, shownValue, shownUnit, label);
  MechanicsDataLine offered = line;
  offered.m_displayUnit = shownUnit;
  if (!IsOfferedUnit(offered, unit)) {
    QNLogTrace::GetInstance().GetStream()
        << "ReadDataLines() unit " << unit << " is not offered for " << id << "; ignored\n";
    unit = shownUnit;
  }
  double value = number < 0 ? -number : number;
  const CLunexString shown =
      FormatValueWithUnit(GetUnitFormatTable(), shownUnit, false, false, CVariant(shownValue).ToDouble());
  // A value the page showed and the user left alone is the line's own: it is taken as it is
  // (converted when only its unit changed), whatever the limits; "Next" checks what is required.
  bool unchanged = false;
  if (typed != nullptr) {
    CLunexString text = *typed;
    text.Trim();
    unchanged = text == shown;
    if (!unchanged) {
      const EInputCheck check = CheckTypedInput(id, text, unit, value);
      if (check != EInputCheck::Accepted) return RefuseInput(check, id, label, refused);
    }
  } else {
    unchanged =
        unit == shownUnit && FormatValueWithUnit(GetUnitFormatTable(), unit, false, false, value) == shown;
  }
  if (!unchanged && !IsWithinInputLimit(id, value, unit))
    return RefuseInput(EInputCheck::OutOfRange, id, label, refused);
  // Fifteen significant digits: six decimals would turn a small inertia such as 0.0000123 into
  // 0.000012 on every round trip.
  const CLunexString text = CVariant(value).ToString(-15);
  // A posted id without a line is not this page's; it is left out.
  (void)lines.SetLineValueWithUnit(unit, id, text);
}

void ReadAttribute(MechanicsDataLines& lines, const CLunexString& element, const CLunexString& id,
                   bool& refused) {
  const CLunexString attribute = JoinStoreKey(element, "ATTRIBUTE");
  const CLunexString typedKey = JoinStoreKey(element, kTypedField);
  const bool typed = CQNSStore::Exists(typedKey);
  const CLunexString typedText = typed ? GetStoreText(typedKey) : CLunexString();
  CQNTechvalue techvalue;
  if (GetTechvalueAt(attribute, techvalue)) {
    const CLunexString unit = techvalue.GetUnit();
    ReadTechvalueField(lines, id, techvalue.GetValue(unit), unit, typed ? &typedText : nullptr, refused);
  } else {
    // A posted id without a line is not this page's; it is left out.
    (void)lines.SetLineValue(id, typed ? typedText : GetStoreText(JoinStoreKey(attribute, "VALUE")), false);
  }
}

}  // namespace

bool ReadPostedLines(MechanicsDataLines& lines, const CLunexString& page, const char* arrayName,
                     const char* countName, bool choices, bool& refused) {
  const CLunexString countText = GetStoreText(MechanicsVariableKey(page, countName));
  if (countText.IsEmpty()) return false;
  const CLunexString array = MechanicsVariableKey(page, arrayName);
  // The count comes with the page: no more elements are read than the array holds.
  const int count = std::min(CVariant(countText).ToInt(), CQNSStore::GetCount(array));
  for (int i = 0; i < count; ++i) {
    const CLunexString element = MakeIndexedKey(array, i);
    CLunexString id = GetStoreText(JoinStoreKey(element, "ID"));
    id.Replace("SIMPLE_STRING_EDIT", "");
    const bool hasAttribute = CQNSStore::Exists(JoinStoreKey(element, "ATTRIBUTE"));
    if (choices && Contains(id, "MID_CHOICE_")) {
      id.Replace("MID_CHOICE_", "");
      if (hasAttribute) ReadAttribute(lines, element, id, refused);
      // A posted id without a line is not this page's; it is left out.
      (void)lines.SetLineValue(id, GetStoreText(JoinStoreKey(element, "ACTIVITY")), true);
    } else if (hasAttribute) {
      ReadAttribute(lines, element, id, refused);
    } else if (CQNSStore::Exists(JoinStoreKey(element, "VALUE"))) {
      // A combo box's choice comes back under "ACTIVITY".
      // A posted id without a line is not this page's; it is left out.
      (void)lines.SetLineValue(id, GetStoreText(JoinStoreKey(element, "ACTIVITY")), false);
    }
  }
  return true;
}

bool ReadDataLines(CMechanicsController& controller, const CLunexString& page) {
  if (GetStoreText(MechanicsVariableKey(page, "MECHANICS_DATA_COUNT")).IsEmpty()) return false;
  MechanicsDataLines lines;
  // Building the page's lines always succeeds; the count was checked above.
  (void)controller.InitPage(lines);
  bool refused = false;
  (void)ReadPostedLines(lines, page, "MECHANICS_DATA", "MECHANICS_DATA_COUNT", true, refused);
  if (refused) controller.NoteInputRefused();
  return controller.StorePage(lines);
}

void CMechanicsController::WritePageStartVariables(const CLunexString& page) {
  CLunexString fixed = GetStoreText(JoinStoreKey(page, "DLGDATA.DLGVARS.NO_APPLICATION_CHANGING"));
  fixed.MakeLower();
  SetCurrentStage(fixed == "true" ? "MODIFY_SELECTION" : "FULL_SELECTION_IN_PROGRESS");
  SetStoreText(JoinStoreKey(page, "DLGDATA.DLGVARS.RESET_MESSAGE"), GetAppText("MSG_ResetMechanics"));
  SetStoreText(JoinStoreKey(page, "DLGDATA.DLGVARS.DELETE_ELEMENT_MESSAGE"),
               GetAppText("MSG_DeleteConnectionElement"));
}

bool CMechanicsController::IsMyDialog(const CLunexString& dialog) const { return dialog == "IDD_MECHANICS"; }

bool CMechanicsController::ReadPage(const CLunexString& page) { return ReadDataLines(*this, page); }

void CMechanicsController::WritePageImages(const CLunexString& page) {
  WriteImageVariables(page);
  WriteImageScript(page);
}

void CMechanicsController::WriteImageVariables(const CLunexString& page) {
  const CElementsDrawingHelper drawing(*this);
  const CLunexString file = MakeTempPngFileName();
  const bool drawn = !file.IsEmpty() && drawing.DrawToPng(file);
  SetStoreText(MechanicsVariableKey(page, "MECHANICS_IMAGE"),
               drawn ? MakeTempUrl(file) : CLunexString(kEmptyPicture));
  std::vector<int> kinds;
  CLunexStringList pictures;
  const bool available = GetAvailableElementPictures(kinds, pictures) && pictures.GetSize() > 0;
  const auto picture = [&](int index) {
    if (!available) return CLunexString(kEmptyPicture);
    return index < pictures.GetSize() ? pictures[index] : CLunexString();
  };
  SetStoreText(MechanicsVariableKey(page, "GEARBOX_IMAGE"), picture(0));
  SetStoreText(MechanicsVariableKey(page, "BELTPULLEY_IMAGE"), picture(1));
  SetStoreText(MechanicsVariableKey(page, "COUPLING_IMAGE"), picture(2));
  SetStoreText(MechanicsVariableKey(page, "ELEMENTS_DISABLED"), available ? "false" : "true");
}

void CMechanicsController::WriteImageScript(const CLunexString& page) {
  std::vector<ElementRectangle> rectangles;
  // A picture without elements has no areas and no titles.
  (void)CElementsDrawingHelper(*this).GetElementRectangles(rectangles);
  CLunexStringList titles;
  if (m_connectionElements) (void)m_connectionElements->GetElementTooltips(titles);
  SetStoreText(MechanicsVariableKey(page, "SCRIPT_DATA"), MakeImageMapScript(rectangles, titles));
}

bool CMechanicsController::OnDialogEvent(bool& handled, const CLunexString& page, const CLunexString& event,
                                         const CLunexString& dialog) {
  MechanicsDataLines lines;
  if (IsMyDialog(dialog)) {
    SetErrorMessage("");
    m_inputRefused = false;
    if (event == "INIT") {
      SetStoreText(MechanicsVariableKey(page, "COMBINATION_POSITION"), "-1");
      WritePageStartVariables(page);
    } else {
      // A page that posted no lines leaves the values as they are, as any line it did not post does.
      (void)ReadPage(page);
    }
    // Building the page's lines always succeeds.
    (void)InitPage(lines);
    if (Contains(event, "MID_")) {
      // Always true; whether the event was taken is in handled.
      (void)m_calculators->OnEvent("", page, event, lines, handled);
      (void)m_typicalValues->OnEvent("", page, event, lines, handled);
    } else {
      // These events belong to the connection elements or to the workflow as well.
      handled = !(event == "INIT" || event == "IDC_VORHER_BUTTON" || event == "IDC_NACHHER_BUTTON" ||
                  event == "IDC_ELEMENT_LOESCHEN_BUTTON" || event == "IDC_SAVE_UNFINISHED_BUTTON");
      SetStoreText(MechanicsVariableKey(page, "CALCULATOR_TYPE"), "");
    }
    bool changed = false;
    if (event == "IDC_RESET_BUTTON") {
      SetStoreText(MechanicsVariableKey(page, "COMBINATION_POSITION"), "-1");
      Reset();
      changed = true;
    } else if (event == "IDC_ABBRECHEN_BUTTON") {
      if (IApplicationShell* shell = GetApplicationShell()) shell->CloseCurrentAxis(page);
      handled = true;
    }
    if (!handled && m_connectionElements)
      changed = m_connectionElements->OnDialogEvent(handled, page, event, dialog);
    if (changed) {
      lines.Clear();
      // Building the page's lines always succeeds.
      (void)InitPage(lines);
    }
    if (event != "EXIT" && event != "IDC_ABBRECHEN_BUTTON") {
      WritePageImages(page);
      // The load at the motor shaft follows the values just taken; its lines are only shown and
      // never read back (derived lines have no input).
      AddMotorShaftLines(lines);
      // Writing the lines to the page always succeeds.
      (void)lines.WriteDataLines(page, "MECHANICS_DATA", "MECHANICS_DATA_COUNT");
    }
    if (event == "IDC_WEITER_BUTTON") {
      // A refused input keeps its message and the page: the user sees the value that stays.
      if (!m_inputRefused && Validate()) {
        SetErrorMessage("");
      } else {
        SetSubmitEventDoNothing();
      }
    }
    return true;
  }
  const bool calculator = Contains(dialog, "IDD_CALCULATION");
  if (!calculator && !Contains(dialog, "IDD_TYPISCHE")) return true;
  // Building the page's lines always succeeds.
  (void)InitPage(lines);
  if (calculator) {
    // Always true; whether the event was taken is in handled.
    (void)m_calculators->OnEvent(dialog, page, event, lines, handled);
  } else {
    const CLunexString started = GetStoreText(MechanicsVariableKey(page, "TYPICAL_VALUES_STARTED"));
    if (!started.IsEmpty() && !IsMyDialog(started)) {
      // Opened from a calculator: the calculator takes the chosen value.
      // Always true; whether the event was taken is in handled.
      (void)m_calculators->OnEvent(dialog, page, event, lines, handled);
      return true;
    }
    // Always true; whether the event was taken is in handled.
    (void)m_typicalValues->OnEvent(dialog, page, event, lines, handled);
  }
  if (event == "IDC_UEBERNEHMEN_BUTTON" || event == "IDC_APPLY_PFEIL") {
    // Storing and writing the page's own lines always succeed.
    (void)StorePage(lines);
    (void)lines.WriteDataLines(page, "MECHANICS_DATA", "MECHANICS_DATA_COUNT");
  }
  return true;
}
