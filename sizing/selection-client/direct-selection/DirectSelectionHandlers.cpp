// DirectSelectionHandlers.cpp - the family table, the families' filters and the installed
// creation functions.
#include "selection-client/direct-selection/DirectSelectionHandlers.h"

#include <array>
#include <cstddef>

#include "foundation/log/QNLogTrace.h"
#include "mechanics/framework/PageUtilities.h"
#include "selection-client/filters/ABaseDirectFilter.h"
#include "selection-client/filters/CDirectServoLinearFilter.h"

namespace {

// Ties each of the four lists to a constant row of names and to a slot of creation functions that
// another library fills. A handler's constructor binds it to its row, and the shared base answers
// criteria, curve names and preset button from there. For DC-bus calculators and details
// assistants the handler looks its list name up again at the time of the call, because a slot has
// the same index as its row in kFamilies. The slots have to be filled before the first calculator
// or assistant is wanted; filters need no slot, as each class creates its own type directly.
constexpr CDirectSelectionFamily kRotativeFamily = {"ROTATIVE",
                                                    "R_SMALLER_MMAX",
                                                    "R_SMALLER_MKB",
                                                    "R_SMALLER_MCONT",
                                                    "Mmax",
                                                    "MKB",
                                                    "Md",
                                                    "IDC_ROTATIVE_VOREINSTELLUNG_BUTTON"};
constexpr CDirectSelectionFamily kLinearFamily = {"LINEAR",
                                                  "L_SMALLER_FMAX",
                                                  "L_SMALLER_FKB",
                                                  "L_SMALLER_FCONT",
                                                  "FMax",
                                                  "FKB",
                                                  "Fd",
                                                  "IDC_LINEAR_VOREINSTELLUNG_BUTTON"};
// Condition "0" of this list is judged against the curve "Mkz10s" and condition "1" against
// "Mkz60s", although the fields are called maximum and short-time. The curve names reach the
// working-point check exactly as spelled here.
constexpr CDirectSelectionFamily kS1Family = {"S1",
                                              "S1_SMALLER_MKZ10",
                                              "S1_SMALLER_MKZ60",
                                              "S1_SMALLER_MCONT",
                                              "Mkz10s",
                                              "Mkz60s",
                                              "Md",
                                              "IDC_S1_VOREINSTELLUNG_BUTTON"};
constexpr CDirectSelectionFamily kMainSpindleFamily = {"MAIN_SPINDLE",
                                                       "M_SMALLER_MMAX",
                                                       "M_SMALLER_MKB",
                                                       "M_SMALLER_MCONT",
                                                       "Mmax",
                                                       "Mkb",
                                                       "Md",
                                                       "IDC_MAIN_SPINDLE_VOREINSTELLUNG_BUTTON"};

// The position links a row to its creation functions: "LINEAR" is row 1 and its functions lie in
// slot 1 of InstalledFactories. The rows have static lifetime, so the reference held by a handler
// and its clones stays valid.
constexpr std::array<const CDirectSelectionFamily*, 4> kFamilies = {&kRotativeFamily, &kLinearFamily,
                                                                    &kS1Family, &kMainSpindleFamily};

// One entry per row of kFamilies. Filled at start-up before any page is served, read afterwards.
std::array<CDirectSelectionFactories, kFamilies.size()>& InstalledFactories() {
  // Built on the first call, so an installation from another library's start-up code works
  // whatever the order of initialisation. New slots hold two null functions.
  static std::array<CDirectSelectionFactories, kFamilies.size()> factories;
  return factories;
}

// The row of the list in kFamilies; kFamilies.size() for an unknown name.
size_t FamilyIndex(const CLunexString& listName) {
  for (size_t index = 0; index < kFamilies.size(); ++index)
    if (listName == kFamilies[index]->listName) return index;
  // One past the last row, so callers must compare with kFamilies.size() before they index.
  return kFamilies.size();
}

}  // namespace

bool InstallDirectSelectionFactories(const CLunexString& listName,
                                     const CDirectSelectionFactories& factories) {
  const size_t index = FamilyIndex(listName);
  if (index == kFamilies.size()) {
    QNLogTrace::GetInstance().GetStream()
        << "[DIRECT SELECTION: no list " << listName.c_str() << " for the creation functions]\n";
    return false;
  }
  // The pair is replaced as a whole: installing a calculator function alone sets the list's
  // assistant function to null.
  InstalledFactories()[index] = factories;
  return true;
}

// Returns a copy, so a later installation does not change what a caller already holds.
CDirectSelectionFactories GetDirectSelectionFactories(const CLunexString& listName) {
  const size_t index = FamilyIndex(listName);
  if (index == kFamilies.size()) return {};
  return InstalledFactories()[index];
}

// The functions are looked up on each call and not kept, so a handler created before the
// installation still finds them. The drive may be null: CalculateDCBusForDrives creates one
// calculator that way for a whole list.
ABaseDCBusCalculator* ADirectSelectionFamilyHandler::CreateDCBusCalculator(CDrive* drive,
                                                                           ABaseFilter* filter) {
  const CDirectSelectionFactories factories = GetDirectSelectionFactories(m_family.listName);
  if (factories.createDCBusCalculator == nullptr) return nullptr;
  return factories.createDCBusCalculator(drive, filter);
}

CDetailsAssistent* ADirectSelectionFamilyHandler::CreateDetailsAssistant() {
  const CDirectSelectionFactories factories = GetDirectSelectionFactories(m_family.listName);
  if (factories.createDetailsAssistant == nullptr) return nullptr;
  return factories.createDetailsAssistant();
}

CServoRotativeSelectionHandler::CServoRotativeSelectionHandler()
    : ADirectSelectionFamilyHandler(kRotativeFamily) {}

// Each call creates a new filter and keeps no pointer to it, so ownership passes to the caller.
ABaseDirectFilter* CServoRotativeSelectionHandler::CreateFilter() { return new CDirectServoRotativeFilter(); }

CServoLinearSelectionHandler::CServoLinearSelectionHandler() : ADirectSelectionFamilyHandler(kLinearFamily) {}

ABaseDirectFilter* CServoLinearSelectionHandler::CreateFilter() { return new CDirectServoLinearFilter(); }

// The order of the keys carries the meaning: code 1 takes the first key, code 3 the last.
CLunexString CServoLinearSelectionHandler::GetPreselectionErrorText(int code) const {
  static constexpr const char* kKeys[3] = {"ERROR_PRESELECTION_F_MAX", "ERROR_PRESELECTION_F_NENN",
                                           "ERROR_PRESELECTION_F_MAX_F_NENN"};
  return TranslatePreselectionError(code, kKeys);
}

// Must name the same unit as GetXUnitId, since page and report put this label beside a number
// formatted by that id.
CLunexString CServoLinearSelectionHandler::GetXUnitLabel() const { return Translate("MS_UNIT"); }

CLunexString CServoLinearSelectionHandler::GetYUnitLabel() const { return Translate("N_UNIT"); }

CS1SelectionHandler::CS1SelectionHandler() : ADirectSelectionFamilyHandler(kS1Family) {}

ABaseDirectFilter* CS1SelectionHandler::CreateFilter() { return new CDirectS1Filter(); }

CMainSpindleSelectionHandler::CMainSpindleSelectionHandler()
    : ADirectSelectionFamilyHandler(kMainSpindleFamily) {}

ABaseDirectFilter* CMainSpindleSelectionHandler::CreateFilter() { return new CDirectMainSpindleFilter(); }
