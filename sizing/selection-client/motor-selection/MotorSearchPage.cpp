// MotorSearchPage.cpp - the motor-search page of an axis: its events, the selected row, the
// retest of a selected drive when the page opens again, the failure report and the filter's
// controls.
//
// The page keeps no state of its own: the selected row is the stored index, the chosen drive is
// the controller's copy, and the details flag lives in the store between the details page and
// the return. A page that is being left (back, cancel, exit, next with a drive) is not rewritten.
#include <memory>
#include <string>

#include "catalogue/store/CQNSStore.h"
#include "catalogue/units/CUnitProfileServer.h"
#include "mechanics/framework/PageUtilities.h"
#include "motion/evaluation/CSearchReport.h"
#include "selection-client/data/CDrive.h"
#include "selection-client/data/CDrives.h"
#include "selection-client/data/CWorkingPointsData.h"
#include "selection-client/filters/ABaseFilter.h"
#include "selection-client/motor-selection/CDetailsAssistent.h"
#include "selection-client/motor-selection/CMotorSelectionController.h"
#include "selection-client/search/ABaseTechnicalTester.h"
#include "selection-client/search/ACachedTechnicalSearchData.h"
#include "selection-client/search/FailureReasonReport.h"
#include "selection-client/search/IDirectSelectionServices.h"

namespace {

bool IsMotorSearchDetailsDialog(const CLunexString& dialog) {
  return dialog == "IDD_DETAILS_LINEAR" || dialog == "IDD_DETAILS_ROTATIVE" || dialog == "IDD_DETAILS_S1" ||
         dialog == "IDD_DETAILS_MAIN_SPINDLE";
}

// A row index only when the whole text is a decimal number that fits an int; -1 otherwise, so a
// text such as "1x" or "1.5" selects nothing instead of a row it happens to start with.
int ParseRowIndex(const std::string& text) {
  if (text.empty() || text.size() > 9) return -1;
  int value = 0;
  for (const char digit : text) {
    if (digit < '0' || digit > '9') return -1;
    value = value * 10 + (digit - '0');
  }
  return value;
}

// The key of the cache a drive was filed under; "" without one.
CLunexString FiledCacheId(const CDrive& drive) {
  return drive.HasAttribute("DRIVE_CACHE_DATA_ID") ? drive.GetAttribute("DRIVE_CACHE_DATA_ID").ToString(-1)
                                                   : CLunexString();
}

}  // namespace

bool CMotorSelectionController::OnDialogEvent(bool& handled, const CLunexString& session,
                                              const CLunexString& event, const CLunexString& dialog) {
  if (IsMotorSearchDetailsDialog(dialog)) {
    SelectDriveAtIndex(session);
    CDetailsAssistent* assistant = nullptr;
    if (HasSelectedDrive()) {
      RefreshDetailsAssistant();
      assistant = GetDetailsAssistant();
    }
    // The assistant shows its own failures on its page.
    if (assistant != nullptr)
      (void)assistant->OnDialogEvent(handled, session, event, dialog);
    else
      SetSubmitEventDoNothing(session);
    return true;
  }
  if (dialog == kFailureReportDialog) {
    // Left by any other way than "Back", the search page is not the next page: what it shows
    // when it opens again is not the visit's business.
    if (event != "INIT" && event != "IDC_ZURUECK_BUTTON")
      CQNSStore::RemoveIfPresent(JoinStoreKey(session, kBackFromReportKey));
    return true;
  }
  if (!IsMotorSearchDialog(dialog)) return true;

  SetStoreText(JoinStoreKey(session, kFailureReportKey), "");
  SetErrorMessage(session, "");
  if (event == "INIT") {
    OpenPage(session);
  } else {
    ReadFilterFromDialog(session);
    if (event.find("_COMBO") != CLunexString::npos || event.find("_CHECK") != CLunexString::npos) {
      OnFilterComboChanged(session, event);
    } else if (event == "IDC_VOREINSTELLUNG_BUTTON") {
      OnFilterChanged(session);
    } else if (event == "IDC_ANTRIEB_SUCHEN_BUTTON") {
      SearchFromPage(session);
    } else if (event == kFailureReportEvent) {
      // The page of the reasons shows the search report as it is; the search page is left for
      // it and, back again, links the report again (OpenPage).
      if (WriteReasonReportPage(*m_searchReport, JoinStoreKey(session, kFailureReportPageKey)))
        SetStoreText(JoinStoreKey(session, kBackFromReportKey), "true");
      else
        SetSubmitEventDoNothing(session);
    } else if (event == "IDC_WEITER_BUTTON" || event == "IDC_DETAILS_BUTTON") {
      if (m_results->GetRowCount() > 0)
        SelectDriveAtIndex(session);
      else
        m_selectedDrive.reset();
      const bool next = event == "IDC_WEITER_BUTTON";
      if (next && HasSelectedDrive()) {
        SetAcceptCurrentDrive(session, true);
        if (IDirectSelectionServices* services = GetDirectSelectionServices())
          services->FinishSelection(session);
      } else if (next) {
        SetSubmitEventDoNothing(session);
        SetAcceptCurrentDrive(session, false);
        SetErrorMessage(session, Translate("MSG_SelectDrive"));
      } else if (HasSelectedDrive()) {
        SetStoreText(JoinStoreKey(session, kNoRetestKey), "true");
      } else {
        SetSubmitEventDoNothing(session);
      }
    }
    // "IDC_ABBRECHEN_BUTTON": the drive handler has closed the axis before the event comes here.
  }
  const bool leaving = event == "EXIT" || event == "IDC_ZURUECK_BUTTON" || event == "IDC_ABBRECHEN_BUTTON" ||
                       (event == "IDC_WEITER_BUTTON" && HasSelectedDrive());
  if (!leaving) WriteFilterToDialog(session);
  handled = event != "IDC_SAVE_UNFINISHED_BUTTON";
  return true;
}

void CMotorSelectionController::OpenPage(const CLunexString& session) {
  if (HasSelectedDrive()) {
    const CLunexString noRetest = JoinStoreKey(session, kNoRetestKey);
    if (CQNSStore::Exists(noRetest)) {
      // Back from the details page: nothing of the axis has changed.
      (void)CQNSStore::Remove(noRetest);
      (void)ReselectDrive(session);
      SetAcceptCurrentDrive(session, true);
    } else if (RetestSelectedDrive()) {
      (void)ReselectDrive(session);
      SetAcceptCurrentDrive(session, true);
    } else {
      m_selectedDrive.reset();
      m_searchData.reset();
      m_results = std::make_unique<CDrives>();
      RemoveMotorList(session);
      SetAcceptCurrentDrive(session, false);
    }
  }
  WritePageValues(session);
  // Controls the filter cannot fill keep what the page shows; the filter logs why.
  (void)FillFilterControls(session);
  if (m_results->GetRowCount() == 0) BuildSimulatedResult();
  // Back from the page of the reasons the search without result is still shown: so is its link.
  const CLunexString backFromReport = JoinStoreKey(session, kBackFromReportKey);
  if (CQNSStore::Exists(backFromReport)) {
    (void)CQNSStore::Remove(backFromReport);
    if (m_results->GetRowCount() <= 1) WriteFailureReport(session);
  }
}

void CMotorSelectionController::SearchFromPage(const CLunexString& session) {
  // The page values written after the search are technical values as well: a unit that no unit
  // profile lists is looked up once per page event, as in the search. The event changes no unit
  // table.
  const CQNSUnitProfileServer::CUnlistedUnitsScope unlistedUnits;
  CLunexString message;
  if (!ValidateFilter(message, session)) {
    SetErrorMessage(session, message);
    return;
  }
  RunSearch();
  if (m_results->GetRowCount() <= 1) {
    m_selectedDrive.reset();
    WriteFailureReport(session);
  }
  if (HasSelectedDrive() && !ReselectDrive(session)) m_selectedDrive.reset();
  if (!HasSelectedDrive()) SelectFirstDrive(session);
  WritePageValues(session);
}

int CMotorSelectionController::GetSelectedIndex(const CLunexString& session) const {
  const CLunexString key = JoinStoreKey(session, kSelectedRowKey);
  if (!CQNSStore::Exists(key)) return -1;
  const int index = ParseRowIndex(std::string(GetStoreText(key)));
  return index < m_results->GetRowCount() ? index : -1;
}

void CMotorSelectionController::SelectFirstDrive(const CLunexString& session) {
  if (m_results->GetRowCount() == 0) return;
  SetStoreText(JoinStoreKey(session, kSelectedRowKey), m_results->GetRowCount() == 1 ? "0" : "1");
}

void CMotorSelectionController::SelectDriveAtIndex(const CLunexString& session) {
  const int index = GetSelectedIndex(session);
  if (index >= 0) SetSelectedDrive(m_results->GetDrive(index));
}

bool CMotorSelectionController::ReselectDrive(const CLunexString& session) {
  if (!m_selectedDrive) return false;
  for (int row = 0; row < m_results->GetRowCount(); ++row) {
    const CDrive* drive = m_results->GetDrive(row);
    if (drive != nullptr && drive->IsEqual(m_selectedDrive.get())) {
      SetStoreText(JoinStoreKey(session, kSelectedRowKey), CLunexString().Format("%d", row));
      return true;
    }
  }
  return false;
}

bool CMotorSelectionController::RetestSelectedDrive() {
  if (!m_searchData || !m_selectedDrive || !m_selectedDrive->IsValid()) return false;
  std::unique_ptr<ABaseTechnicalSearchData> fresh(CreateTechnicalSearchData());
  auto* cached = dynamic_cast<ACachedTechnicalSearchData*>(fresh.get());
  if (cached == nullptr) return false;
  CSearchReport report;
  ABaseFilter* filter = GetFilter();
  // Data that cannot be built differ from the stored ones, which the comparison below tells.
  (void)TraceTechnicalSearchData(report, fresh.get(), filter);
  if (!fresh->IsEqual(m_searchData.get())) return false;
  std::unique_ptr<ABaseTechnicalSearchDataCache> cache(
      CalculateDriveCache(cached, m_selectedDrive.get(), filter, " ", report));
  bool passes = false;
  if (cache) {
    const auto* stored = dynamic_cast<const ACachedTechnicalSearchData*>(m_searchData.get());
    const ABaseTechnicalSearchDataCache* filed =
        stored != nullptr ? stored->FindCache(FiledCacheId(*m_selectedDrive)) : nullptr;
    passes = filed != nullptr && cache->IsEqual(filed);
  } else {
    passes = !fresh->MotionProfileFlag();
  }
  if (passes && !m_selectedDrive->IsSimulated()) {
    std::unique_ptr<ABaseTechnicalTester> tester(CreateTester(filter, fresh.get()));
    char digit = '0';
    SpeedPointLists points;
    CWorkingPointsData table;
    passes = tester && tester->TestDrive(digit, points, table, m_selectedDrive.get(), cache.get(), report);
  }
  return passes;
}

void CMotorSelectionController::WriteFailureReport(const CLunexString& session) {
  // The registry's names are registered for its clean-up when they are made.
  const CLunexString file = MakeTempFileName("txt");
  const bool written = !file.IsEmpty() && WriteSearchReport(*m_searchReport, file);
  SetStoreText(JoinStoreKey(session, kFailureReportKey), written ? MakeTempUrl(file) : CLunexString());
}

void CMotorSelectionController::ReadFilterFromDialog(const CLunexString& session) {
  // A page without the filter's controls leaves the filter's choices as they were.
  if (ABaseFilter* filter = GetFilter()) (void)filter->ReadDialog(session);
}

void CMotorSelectionController::WriteFilterToDialog(const CLunexString& session) {
  // The controls the filter cannot write keep what the page shows; the filter logs why.
  if (ABaseFilter* filter = GetFilter()) (void)filter->WriteDialog(session);
  WriteMotorList(session);
}

void CMotorSelectionController::OnFilterComboChanged(const CLunexString& session, const CLunexString& event) {
  // A library failure leaves the combos as they were and is logged by the wrapper.
  if (ABaseFilter* filter = GetFilter()) (void)filter->OnComboChanged(session, event, HasWeightMoment());
}

void CMotorSelectionController::OnFilterChanged(const CLunexString& session) {
  // A library failure leaves the combos as they were and is logged by the wrapper.
  if (ABaseFilter* filter = GetFilter()) (void)filter->ResetControls(session, HasWeightMoment());
}
