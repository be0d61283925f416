// StagedMotorSearch.cpp - the motor search that the catalogue's scripts run in stages: one
// preparation that builds the search data, one library request and test loop per motor type, and
// one finish that selects a drive or writes the failure report.
//
// Between the calls the controller keeps the search data, the controller types every stage asks
// for and the result list, which grows from stage to stage behind the simulated drive in row 0
// and never beyond the maximum number of results (the simulated drive counts). Each stage hands
// its caller exactly the drives the result list took, so a row index the script shows is the
// index of the same drive in the result list.
#include <memory>
#include <vector>

#include "catalogue/units/CUnitProfileServer.h"
#include "foundation/app/CRuntimeContext.h"
#include "mechanics/framework/PageUtilities.h"
#include "motion/evaluation/CSearchReport.h"
#include "selection-client/corvane/CCorvaneParameters.h"
#include "selection-client/corvane/CCorvaneWorker.h"
#include "selection-client/data/CDrive.h"
#include "selection-client/data/CDrives.h"
#include "selection-client/filters/ABaseFilter.h"
#include "selection-client/internal/ClientTexts.h"
#include "selection-client/internal/SearchSettings.h"
#include "selection-client/motor-selection/CMotorSelectionController.h"
#include "selection-client/motor-selection/CPreselection.h"
#include "selection-client/search/ABaseTechnicalTester.h"
#include "selection-client/search/ACachedTechnicalSearchData.h"
#include "selection-client/search/IDirectSelectionServices.h"

void CMotorSelectionController::PrepareProgressManager() {
  m_progress = GetDirectSelectionProgress();
  if (m_progress == nullptr) return;
  m_progress->Prepare(Translate("motor search title"), Translate("motor search abort"),
                      Translate("Abbrechen"));
  m_progress->EnableCancel(true);
}

bool CMotorSelectionController::StagedBuildTechnicalSearchData(CLunexString& errorText, bool& stop,
                                                               const CLunexString& session) {
  ReadFilterFromDialog(session);
  if (!ValidateFilter(errorText, session)) {
    m_searchReport->SetErrorText(errorText);
    stop = true;
    return true;
  }
  ABaseFilter* filter = GetFilter();
  m_searchReport->Clear();
  CLunexString listKind;
  CFailureReasons& reasons = m_searchReport->GetReasons();
  reasons.SetListName(GetListKind(listKind));
  reasons.SetDriveCount(0);
  reasons.SetDirectSelection(false);
  m_searchReport->SetCurrentDrive(0);
  m_searchControllerTypes.Empty();
  m_stagedResultsStarted = false;
  if (filter == nullptr || !GetControllerTypesForSearch(m_searchControllerTypes, filter->FillParameters(),
                                                        *filter, UsePreferredTypesSetting())) {
    m_searchReport->SetErrorText(Translate("ERROR_PREFERRED_TYPES_NO_REGULATORS"));
    stop = true;
    return true;
  }
  m_selectedDrive.reset();
  SetStoreText(JoinStoreKey(session, kSelectedRowKey), "-1");
  PrepareProgressManager();
  const bool localMode = IsInternetServerInCDMode();
  if (m_progress != nullptr && localMode) {
    m_progress->ShowStep(Translate("motor staged build technical data text"));
  }
  std::unique_ptr<ABaseTechnicalSearchData> searchData(CreateTechnicalSearchData());
  if (TraceTechnicalSearchData(*m_searchReport, searchData.get(), filter)) {
    if (m_progress != nullptr) m_progress->SetPosition(1);
    stop = m_progress != nullptr && m_progress->IsCancelled();
    if (stop) {
      errorText = Translate("REASON_USER_CANCELLED_CALCULATIONS");
      m_searchReport->SetErrorText(errorText);
    }
  } else {
    m_searchReport->SetErrorText(Translate("REASON_NO_MOTION_PROFILE_DATA"));
    stop = true;
  }
  m_searchData = std::move(searchData);
  BuildSimulatedResult();
  return true;
}

CDrives* CMotorSelectionController::StagedSearch(CLunexString& message, bool& headersSet, bool& cancelled,
                                                 bool& stop, const CLunexString& /*session*/,
                                                 const CLunexString& motorType) {
  // A stage makes the candidates' loads as the page search does: each unit no profile lists is
  // looked up once per stage, not once per value.
  const CQNSUnitProfileServer::CUnlistedUnitsScope unlistedUnits;
  auto stage = std::make_unique<CDrives>();
  auto* cached = dynamic_cast<ACachedTechnicalSearchData*>(m_searchData.get());
  ABaseFilter* filter = GetFilter();
  std::unique_ptr<ABaseTechnicalTester> tester(
      cached != nullptr && filter != nullptr ? CreateTester(filter, m_searchData.get()) : nullptr);
  if (!tester) {
    stop = true;
    message = Translate("SEARCH_INTERNAL_ERROR");
    return stage.release();
  }
  if (m_progress != nullptr && m_progress->IsCancelled()) {
    cancelled = stop = true;
    return stage.release();
  }
  const bool localMode = IsInternetServerInCDMode();
  if (m_progress != nullptr && localMode) {
    m_progress->ShowStep(FormatTranslatedText("CMotorSelectionController::StagedSearch()",
                                              Translate("motor staged search text"), motorType));
  }
  const CCorvaneParameters parameters = filter->FillParameters();
  CDrives candidates;
  candidates.SetDropRepeatedRows(true);
  CLunexString error;
  const bool found = FindCandidates(candidates, parameters, motorType, m_searchControllerTypes, error);
  if (m_progress != nullptr) m_progress->SetPosition(1);
  cancelled = m_progress != nullptr && m_progress->IsCancelled();
  if (cancelled) {
    stop = true;
    // Emptying a list always succeeds.
    (void)candidates.TruncateTo(0);
    candidates.ForgetAnswerTable();
  }
  CFailureReasons& reasons = m_searchReport->GetReasons();
  const int32_t firstIndex = reasons.GetDriveCount();
  const int maximum = MaximumSearchResultCount();
  if (cancelled) {
    if (m_results->GetRowCount() <= 1)
      m_searchReport->SetErrorText(Translate("REASON_USER_CANCELLED_SEARCH"));
  } else if (!found || candidates.GetKeptDriveCount() == 0) {
    m_searchReport->AddMessage(motorType, error);
  } else {
    const std::vector<bool> repeated = FindRepeatedCandidates(candidates);
    const int count = candidates.GetAnswerRowCount();
    reasons.AddDriveCount(CountOfferedDrives(repeated));
    if (m_progress != nullptr && localMode && count > 1) {
      m_progress->SetRange(count);
      m_progress->SetPosition(0);
    }
    // A full stage list only ends the stage; the result list below decides the message.
    int tested = 0;
    (void)TestCandidates(candidates, repeated, *stage, *tester, cached, m_searchData.get(), filter,
                         parameters, UsePreferredTypesSetting(), *m_searchReport, firstIndex,
                         "motor staged test text", cancelled, tested);
    if (cancelled) stop = true;
  }
  const bool offered = candidates.GetKeptDriveCount() > 0;
  // The stage is done with the library's table: destroyed by the worker while the stage goes on.
  candidates.ForgetAnswerTable();
  (void)CCorvaneWorker::ReleaseHeldTable();
  if (!m_stagedResultsStarted) {
    headersSet = true;
    m_stagedResultsStarted = true;
  }
  CLunexStringList headers;
  if (offered) {
    candidates.GetHeaders(headers);
  } else if (m_results->GetRowCount() > 0) {
    m_results->GetHeaders(headers);
  } else {
    SetDefaultHeaders(*m_results);
    m_results->GetHeaders(headers);
  }
  stage->SetHeaders(headers);
  AddInertiaRatioHeader(stage.get());
  // The script gets only the rows the result list took; a list that is full already takes none.
  int copied = 0;
  bool full = m_results->GetRowCount() >= maximum;
  for (; copied < stage->GetRowCount() && !full; ++copied) {
    if (const CDrive* drive = stage->GetDrive(copied))
      m_results->Append(static_cast<CDrive*>(drive->Clone()));
    full = m_results->GetRowCount() >= maximum;
  }
  if (full) {
    message = FormatTranslatedInteger("CMotorSelectionController::StagedSearch()",
                                      Translate("Msg_TooManyDrives"), maximum);
    stop = true;
    // copied never exceeds the stage's rows.
    (void)stage->TruncateTo(copied);
  }
  if (!cancelled && m_progress != nullptr) cancelled = m_progress->IsCancelled();
  return stage.release();
}

bool CMotorSelectionController::SearchForScript(bool& cancelled, CLunexString& message,
                                                CLunexStringList& headers,
                                                std::vector<CLunexStringList>& rows, bool& stop,
                                                const CLunexString& session, const CLunexString& motorType) {
  bool firstStage = false;
  std::unique_ptr<CDrives> stage(StagedSearch(message, firstStage, cancelled, stop, session, motorType));
  if (!stage) {
    if (cancelled)
      stop = true;
    else if (message.IsEmpty())
      message = Translate("SEARCH_INTERNAL_ERROR");
    return false;
  }
  headers.Clear();
  if (firstStage) stage->WriteHeaders(stage->Headers(), headers, IsDirectSelection());
  stage->WriteRows(rows, IsDirectSelection());
  return true;
}

bool CMotorSelectionController::FinishSearch(CLunexString& errorFile, int& selectedRow,
                                             const CLunexString& session) {
  if (m_results->GetRowCount() >= 2) {
    if (m_results->Headers().GetSize() == 0) {
      CLunexString listKind;
      CLunexStringList headers;
      IDirectSelectionServices* services = GetDirectSelectionServices();
      if (services != nullptr && services->ReadDefaultHeaders(headers, GetListKind(listKind)))
        m_results->SetHeaders(headers);
    }
    if (m_selectedDrive && !ReselectDrive(session)) m_selectedDrive.reset();
    if (!m_selectedDrive) {
      SelectFirstDrive(session);
      SelectDriveAtIndex(session);
    }
    selectedRow = GetSelectedIndex(session);
  } else {
    m_selectedDrive.reset();
    WriteFailureReport(session);
    errorFile = GetStoreText(JoinStoreKey(session, kFailureReportKey));
  }
  WriteFilterToDialog(session);
  if (m_progress != nullptr) m_progress->Stop();
  m_searchControllerTypes.Empty();
  m_stagedResultsStarted = false;
  return true;
}
