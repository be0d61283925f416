// RotaryKnifePage.cpp - the events of the page "IDD_MECHANICS_ROTARY_KNIFE" and of the
// calculator and typical-values dialogs opened from it, and its additional lines.
//
// The page keeps no state: every event reads the check boxes and both line arrays back, hands
// the event on, rebuilds the lines when something changed and writes the arrangement's page
// values and both arrays again.
#include "mechanics/axis/IApplicationShell.h"
#include "mechanics/calculators/CCalculatorList.h"
#include "mechanics/calculators/CTypicalValueLists.h"
#include "mechanics/elements/CRotaryKnifeConnectionElementsController.h"
#include "mechanics/framework/PageUtilities.h"
#include "mechanics/internal/PostedLines.h"
#include "mechanics/rotaryknife/CRotaryKnifeController.h"

namespace {

constexpr const char* kRotaryKnifePage = "IDD_MECHANICS_ROTARY_KNIFE";
constexpr const char* kKnifeCalculatorDialog = "IDD_CALCULATION_INERTIA_ROTARY_KNIFE";

bool HasPart(const CLunexString& text, const char* part) { return text.Find(part) >= 0; }

bool IsApplyEvent(const CLunexString& event) {
  return event == "IDC_UEBERNEHMEN_BUTTON" || event == "IDC_APPLY_PFEIL";
}

// The check boxes and buttons whose events the connection elements and the workflow see too.
bool IsPassedOnEvent(const CLunexString& event) {
  for (const char* passed : {"IDC_K1_CHECK", "IDC_G1_CHECK", "IDC_K2_CHECK", "IDC_SAVE_UNFINISHED_BUTTON",
                             "IDC_W2_CHECK", "IDC_WK1_CHECK", "IDC_WK2_CHECK"}) {
    if (event == passed) return true;
  }
  return false;
}

}  // namespace

bool CRotaryKnifeController::ReadAdditionalLines(const CLunexString& page) {
  MechanicsDataLines lines;
  // Building the lines always succeeds.
  (void)BuildAdditionalLines(lines);
  bool refused = false;
  if (!ReadPostedLines(lines, page, "ADDITIONAL_DATA", "ADDITIONAL_DATA_COUNT", false, refused)) return false;
  if (refused) NoteInputRefused();
  return StoreAdditionalLines(lines);
}

void CRotaryKnifeController::WritePageLines(const CLunexString& page, const MechanicsDataLines& mechanics,
                                            const MechanicsDataLines& additional) const {
  // Writing the lines to the page always succeeds.
  (void)mechanics.WriteDataLines(page, "MECHANICS_DATA", "MECHANICS_DATA_COUNT");
  (void)additional.WriteDataLines(page, "ADDITIONAL_DATA", "ADDITIONAL_DATA_COUNT");
}

bool CRotaryKnifeController::OnDialogEvent(bool& handled, const CLunexString& page, const CLunexString& event,
                                           const CLunexString& dialog) {
  if (dialog == kRotaryKnifePage) {
    OnRotaryKnifePageEvent(handled, page, event);
  } else {
    OnDialogOfPageEvent(handled, page, event, dialog);
  }
  return true;
}

void CRotaryKnifeController::OnRotaryKnifePageEvent(bool& handled, const CLunexString& page,
                                                    const CLunexString& event) {
  SetErrorMessage("");
  m_inputRefused = false;
  if (event == "INIT") {
    // Unlike the general page, no picture position is reset: the picture's selection is the
    // arrangement's.
    WritePageStartVariables(page);
  } else {
    CLunexString message;
    // A refused combination keeps the old switches; the event goes on with them.
    if (!m_arrangement.TakeCheckBoxes(message, page, event)) SetErrorMessage(message);
    // A page that posted no lines leaves the values as they are, as any line it did not post does.
    (void)ReadPage(page);
    (void)ReadAdditionalLines(page);
    // The motor line posted back still shows the count of the page before this event; the
    // arrangement's motor switches decide the count, so they are applied after it.
    GetMotorData().SetNumberOfMotors(m_arrangement.GetNumberOfMotors());
  }
  MechanicsDataLines mechanics;
  MechanicsDataLines additional;
  // Building the lines always succeeds.
  (void)InitPage(mechanics);
  (void)BuildAdditionalLines(additional);

  CCalculatorList& calculators = GetCalculatorList();
  if (HasPart(event, "MID_")) {
    // Handing on always succeeds; whether an event was taken is in handled.
    (void)calculators.OnEvent("", page, event, mechanics, handled);
    (void)calculators.OnEvent("", page, event, additional, handled);
    (void)GetTypicalValueLists().OnEvent("", page, event, mechanics, handled);
    (void)GetTypicalValueLists().OnEvent("", page, event, additional, handled);
  } else {
    handled = !IsPassedOnEvent(event);
    // A changed number of rollers or roller couplings changes what the open calculator computes.
    if ((event == "IDC_WK1_CHECK" || event == "IDC_WK2_CHECK") &&
        calculators.Has(kCalculationInertiaRollerCoupling))
      // A result the user has overwritten is kept on purpose.
      (void)calculators.RefreshIfUnchanged(page, kCalculationInertiaRollerCoupling, additional);
    if (event == "IDC_W2_CHECK" && calculators.Has(kCalculationInertiaRotaryKnife))
      // A result the user has overwritten is kept on purpose.
      (void)calculators.RefreshIfUnchanged(page, kCalculationInertiaRotaryKnife, mechanics);
    SetStoreText(MechanicsVariableKey(page, "CALCULATOR_TYPE"), "");
  }

  bool rebuild = false;
  if (event == "IDC_RESET_BUTTON") {
    Reset();
    rebuild = true;
  } else if (event == "IDC_ABBRECHEN_BUTTON") {
    if (IApplicationShell* shell = GetApplicationShell()) shell->CloseCurrentAxis(page);
    handled = true;
    return;
  } else if (event == "IDC_PLUSMINUS_IMAGE") {
    m_arrangement.m_expanded = !m_arrangement.m_expanded;
  }
  if (!handled) {
    if (auto* elements = KnifeElements())
      rebuild = elements->OnArrangementEvent(kRotaryKnifePage, m_arrangement, event) || rebuild;
  }
  if (rebuild) {
    mechanics.Clear();
    additional.Clear();
    // Building the lines always succeeds.
    (void)InitPage(mechanics);
    (void)BuildAdditionalLines(additional);
  }
  if (event == "EXIT") return;
  m_arrangement.WriteImageScript(page);
  m_arrangement.WriteMechanicsImage(page);
  m_arrangement.WritePlusMinusImage(page);
  m_arrangement.WriteHideCheckBoxes(page);
  m_arrangement.WriteCheckBoxes(page);
  WritePageLines(page, mechanics, additional);
  if (event == "IDC_WEITER_BUTTON") {
    // A refused input keeps its message and the page.
    if (!m_inputRefused && Validate()) {
      SetErrorMessage("");
    } else {
      SetSubmitEventDoNothing();
    }
  }
}

void CRotaryKnifeController::OnDialogOfPageEvent(bool& handled, const CLunexString& page,
                                                 const CLunexString& event, const CLunexString& dialog) {
  const bool calculator = HasPart(dialog, "IDD_CALCULATION");
  if (!calculator && !HasPart(dialog, "IDD_TYPISCHE")) return;
  MechanicsDataLines mechanics;
  MechanicsDataLines additional;
  // Building the lines always succeeds.
  (void)InitPage(mechanics);
  (void)BuildAdditionalLines(additional);
  if (calculator) {
    // Handing on always succeeds; whether an event was taken is in handled.
    (void)GetCalculatorList().OnEvent(dialog, page, event,
                                      dialog == kKnifeCalculatorDialog ? mechanics : additional, handled);
  } else {
    const CLunexString started = GetStoreText(MechanicsVariableKey(page, "TYPICAL_VALUES_STARTED"));
    if (!started.IsEmpty() && started != kRotaryKnifePage) {
      // Opened from a calculator: the calculator takes the chosen value, the page nothing yet.
      // Handing on always succeeds; whether an event was taken is in handled.
      (void)GetCalculatorList().OnEvent(dialog, page, event,
                                        started == kKnifeCalculatorDialog ? mechanics : additional, handled);
      return;
    }
    // Handing on always succeeds; whether an event was taken is in handled.
    (void)GetTypicalValueLists().OnEvent(dialog, page, event, mechanics, handled);
  }
  if (IsApplyEvent(event)) {
    // The page's own lines: storing them always succeeds.
    (void)StorePage(mechanics);
    (void)StoreAdditionalLines(additional);
    WritePageLines(page, mechanics, additional);
  }
}
