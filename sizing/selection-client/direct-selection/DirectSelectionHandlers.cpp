// DirectSelectionHandlers.cpp - the family table and the families' filters.
#include "selection-client/direct-selection/DirectSelectionHandlers.h"

#include "mechanics/framework/PageUtilities.h"
#include "selection-client/filters/ABaseDirectFilter.h"
#include "selection-client/filters/CDirectServoLinearFilter.h"

namespace {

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

}  // namespace

ABaseDCBusCalculator* ADirectSelectionFamilyHandler::CreateDCBusCalculator(CDrive* /*drive*/,
                                                                           ABaseFilter* /*filter*/) {
  return nullptr;
}

CDetailsAssistent* ADirectSelectionFamilyHandler::CreateDetailsAssistant() { return nullptr; }

CServoRotativeSelectionHandler::CServoRotativeSelectionHandler()
    : ADirectSelectionFamilyHandler(kRotativeFamily) {}

ABaseDirectFilter* CServoRotativeSelectionHandler::CreateFilter() { return new CDirectServoRotativeFilter(); }

CServoLinearSelectionHandler::CServoLinearSelectionHandler() : ADirectSelectionFamilyHandler(kLinearFamily) {}

ABaseDirectFilter* CServoLinearSelectionHandler::CreateFilter() { return new CDirectServoLinearFilter(); }

CLunexString CServoLinearSelectionHandler::GetPreselectionErrorText(int code) const {
  static constexpr const char* kKeys[3] = {"ERROR_PRESELECTION_F_MAX", "ERROR_PRESELECTION_F_NENN",
                                           "ERROR_PRESELECTION_F_MAX_F_NENN"};
  return TranslatePreselectionError(code, kKeys);
}

CLunexString CServoLinearSelectionHandler::GetXUnitLabel() const { return Translate("MS_UNIT"); }

CLunexString CServoLinearSelectionHandler::GetYUnitLabel() const { return Translate("N_UNIT"); }

CS1SelectionHandler::CS1SelectionHandler() : ADirectSelectionFamilyHandler(kS1Family) {}

ABaseDirectFilter* CS1SelectionHandler::CreateFilter() { return new CDirectS1Filter(); }

CMainSpindleSelectionHandler::CMainSpindleSelectionHandler()
    : ADirectSelectionFamilyHandler(kMainSpindleFamily) {}

ABaseDirectFilter* CMainSpindleSelectionHandler::CreateFilter() { return new CDirectMainSpindleFilter(); }
