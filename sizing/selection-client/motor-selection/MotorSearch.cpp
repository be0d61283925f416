// MotorSearch.cpp - the motor search of the page: the search data built from the axis, the
// motor and controller types narrowed, one library request for every combination that may carry
// the load, each candidate judged by the family's tester, the passing ones kept up to the
// maximum, the simulated drive put in front, and the search report's file.
//
// The library request blocks the serving thread through the worker; a cancel is looked at once
// per candidate. A motor offered with several controllers has its cache computed once: the
// caches are filed in the search data under the tester's id of the motor. A drive the library
// offers twice (its runs with and without additional components agreeing) is judged once.
//
// Each search times its stages (the library request, the candidate tests with the working-point
// requests they post) and writes them as one line of the server-message category
// "MOTOR_SEARCH", which is off unless a script enables it: an ordinary search pays for a few
// clock readings only.
#include <algorithm>
#include <chrono>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "catalogue/store/CQNSStore.h"
#include "catalogue/units/CUnitProfileServer.h"
#include "foundation/app/CRuntimeContext.h"
#include "foundation/files/LogFolder.h"
#include "foundation/log/QNLogTrace.h"
#include "foundation/log/ServerMessages.h"
#include "foundation/text/CLunexStringList.h"
#include "mechanics/framework/PageUtilities.h"
#include "motion/evaluation/CSearchReport.h"
#include "selection-client/corvane/CCorvaneParameters.h"
#include "selection-client/corvane/CCorvaneWorker.h"
#include "selection-client/data/CDrive.h"
#include "selection-client/data/CDrives.h"
#include "selection-client/data/CWorkingPointsData.h"
#include "selection-client/filters/ABaseFilter.h"
#include "selection-client/internal/ClientTexts.h"
#include "selection-client/internal/SearchSettings.h"
#include "selection-client/motor-selection/CMotorSelectionController.h"
#include "selection-client/motor-selection/CPreselection.h"
#include "selection-client/search/ABaseDCBusCalculator.h"
#include "selection-client/search/ABaseTechnicalTester.h"
#include "selection-client/search/ACachedTechnicalSearchData.h"
#include "selection-client/search/FailureReasonReport.h"
#include "selection-client/search/IDirectSelectionServices.h"

namespace {

constexpr const char* kDefaultSearchReportFile = "SearchReport.txt";

constexpr const char* kSearchStagesCategory = "MOTOR_SEARCH";

using CSearchClock = std::chrono::steady_clock;

double Milliseconds(std::chrono::nanoseconds duration) {
  return std::chrono::duration<double, std::milli>(duration).count();
}

// What one page search did and how long its stages took.
struct CSearchStages {
  CSearchClock::time_point start = CSearchClock::now();
  int candidates = 0;
  int tested = 0;
  int kept = 0;
  std::chrono::nanoseconds libraryRequest{0};
  std::chrono::nanoseconds candidateTests{0};
  // The working-point requests the tests posted.
  CCorvaneWorker::CRequestTotals workingPoints;

  void Write() const {
    ServerMessage(kSearchStagesCategory,
                  "motor search: candidates %d, tested %d, kept %d; library request %.1f ms; candidate tests "
                  "%.1f ms, working-point requests %lld of them in %.1f ms; search %.1f ms",
                  candidates, tested, kept, Milliseconds(libraryRequest), Milliseconds(candidateTests),
                  static_cast<long long>(workingPoints.count), Milliseconds(workingPoints.waited),
                  Milliseconds(CSearchClock::now() - start));
  }
};

// A name of a file in the working folder: no folder separator, no "..", no drive.
bool IsBareSearchReportName(const CLunexString& name) {
  const std::string text(name);
  const bool drive = text.size() >= 2 && text[1] == ':';
  return text.find('/') == std::string::npos && text.find('\\') == std::string::npos &&
         text.find("..") == std::string::npos && !drive;
}

// The report file's path: the setting's bare name (a project may bring any name, so anything
// else is refused and logged) in the working folder, or in the per-user state folder when the
// working folder refuses it.
CLunexString SearchReportPath() {
  CLunexString name = SearchReportFileNameSetting();
  if (name.IsEmpty()) name = kDefaultSearchReportFile;
  if (!IsBareSearchReportName(name)) {
    QNLogTrace::GetInstance().Printf(
        "CMotorSelectionController::RunSearch(): the search report name \"%s\" is not a bare file name, %s "
        "is written\n",
        name.c_str(), kDefaultSearchReportFile);
    name = kDefaultSearchReportFile;
  }
  bool moved = false;
  const std::string folder = ChooseLogFolder("./", std::string(name), moved);
  if (moved) {
    QNLogTrace::GetInstance().Printf(
        "CMotorSelectionController::RunSearch(): ./%s is not writable, the search "
        "report goes to %s%s\n",
        name.c_str(), folder.c_str(), name.c_str());
  }
  return CLunexString(folder) + name;
}

}  // namespace

void CMotorSelectionController::RunSearch() {
  m_searchReport->Clear();
  m_results.reset(Search(*m_searchReport));
  if (!m_results) m_results = std::make_unique<CDrives>();
  if (m_results->GetRowCount() == 0) BuildSimulatedResult();
  // The report file is the local user's; outside CD mode nothing is written.
  if (!SaveSearchReportSetting() || !IsInternetServerInCDMode()) return;
  // A report that cannot be written is logged there; the search result stands.
  (void)m_searchReport->WriteLogFile(SearchReportPath());
}

void CMotorSelectionController::PrepareProgressWindow() {
  m_progress = GetDirectSelectionProgress();
  if (m_progress == nullptr) return;
  m_progress->Prepare(Translate("motor search title"), Translate("motor search text"),
                      Translate("Abbrechen"));
}

bool CMotorSelectionController::FindCandidates(CDrives& candidates, const CCorvaneParameters& parameters,
                                               const CLunexString& motors, const CLunexString& controllers,
                                               CLunexString& error) {
  uint32_t duration = 0;
  const CLunexString supply = parameters.GetSupply();
  // The worker keeps the library's table until the search is done with its working points.
  const bool found = CCorvaneWorker::FindCombinations(&duration, &candidates, &parameters, &motors,
                                                      &controllers, &supply, parameters.listKind, true);
  if (!found || candidates.GetKeptDriveCount() == 0) (void)CCorvaneWorker::GetLastError(error);
  return found;
}

CDrives* CMotorSelectionController::Search(CSearchReport& report) {
  CSearchStages stages;
  // The loads of every candidate are technical values in the formulas' units; one that no unit
  // profile lists is looked up once per search, not once per value. A search changes no unit
  // table.
  const CQNSUnitProfileServer::CUnlistedUnitsScope unlistedUnits;
  auto results = std::make_unique<CDrives>();
  ABaseFilter* filter = GetFilter();
  CLunexString listKind;
  report.GetReasons().SetListName(GetListKind(listKind));
  report.GetReasons().SetDirectSelection(false);
  std::unique_ptr<ABaseTechnicalSearchData> searchData(CreateTechnicalSearchData());
  std::unique_ptr<ABaseTechnicalTester> tester(CreateTester(filter, searchData.get()));
  PrepareProgressWindow();
  const bool localMode = IsInternetServerInCDMode();
  if (m_progress != nullptr) {
    if (localMode)
      m_progress->Show();
    else
      m_progress->SetPosition(1);
  }
  if (tester && filter != nullptr && TraceTechnicalSearchData(report, searchData.get(), filter)) {
    auto* cached = dynamic_cast<ACachedTechnicalSearchData*>(searchData.get());
    CDrives candidates;
    candidates.SetDropRepeatedRows(true);
    report.GetReasons().SetDriveCount(0);
    const bool usePreferred = UsePreferredTypesSetting();
    const CCorvaneParameters parameters = filter->FillParameters();
    CLunexString motors, controllers;
    const int32_t code = filter->Preselect(*this, cached, motors, parameters, usePreferred);
    if (code >= ABaseFilter::kNoPreferredMotors) {
      report.SetErrorText(Translate("ERROR_PREFERRED_TYPES_NO_MOTORS"));
    } else if (code > 0) {
      report.SetPreselectionText(GetPreselectionErrorText(code));
    } else if (!GetControllerTypesForSearch(controllers, parameters, *filter, usePreferred)) {
      report.SetErrorText(Translate("ERROR_PREFERRED_TYPES_NO_REGULATORS"));
    } else {
      CLunexString error;
      const CSearchClock::time_point requested = CSearchClock::now();
      const bool found = FindCandidates(candidates, parameters, motors, controllers, error);
      stages.libraryRequest = CSearchClock::now() - requested;
      if (!found || candidates.GetKeptDriveCount() == 0) {
        if (!found) ReportCombinationTableOverflow("CMotorSelectionController::Search()", error);
        report.AddMessage(CLunexString(), error);
      } else {
        const std::vector<bool> repeated = FindRepeatedCandidates(candidates);
        const int count = candidates.GetAnswerRowCount();
        const int offered = CountOfferedDrives(repeated);
        stages.candidates = offered;
        report.GetReasons().SetDriveCount(offered);
        if (m_progress != nullptr && localMode && count > 1) {
          m_progress->EnableCancel(true);
          m_progress->SetRange(count);
          m_progress->SetPosition(0);
          m_progress->Show();
        }
        bool cancelled = false;
        const CSearchClock::time_point testsStart = CSearchClock::now();
        const CCorvaneWorker::CRequestTotals pointsBefore =
            CCorvaneWorker::GetRequestTotals(CCorvaneWorker::kRequestWorkingPoints);
        const bool full =
            TestCandidates(candidates, repeated, *results, *tester, cached, searchData.get(), filter,
                           parameters, usePreferred, report, 0, "motor test text", cancelled, stages.tested);
        stages.candidateTests = CSearchClock::now() - testsStart;
        const CCorvaneWorker::CRequestTotals pointsAfter =
            CCorvaneWorker::GetRequestTotals(CCorvaneWorker::kRequestWorkingPoints);
        stages.workingPoints.count = pointsAfter.count - pointsBefore.count;
        stages.workingPoints.waited = pointsAfter.waited - pointsBefore.waited;
        stages.kept = results->GetRowCount();
        if (full) {
          SetErrorMessage(FormatTranslatedInteger("CMotorSelectionController::Search()",
                                                  Translate("Msg_TooManyDrives"),
                                                  MaximumSearchResultCount()));
        }
      }
    }
    if (candidates.GetKeptDriveCount() > 0)
      results->SetHeaders(candidates.Headers());
    else
      SetDefaultHeaders(*results);
    (void)AddSimulatedDrive(tester.get(), *results, searchData.get(), report);
    AddInertiaRatioHeader(results.get());
    candidates.ForgetAnswerTable();
  }
  if (m_progress != nullptr) m_progress->Stop();
  // Destroyed by the worker while the page is made.
  (void)CCorvaneWorker::ReleaseHeldTable();
  tester.reset();
  m_searchData = std::move(searchData);
  stages.Write();
  return results.release();
}

// Only drives of the same motor, controller and supply can be equal, so only those are compared.
// A list whose conversion dropped the repeats already tells which rows they were.
std::vector<bool> CMotorSelectionController::FindRepeatedCandidates(const CDrives& candidates) {
  if (candidates.DroppedRepeatedRows()) {
    std::vector<bool> repeated(static_cast<size_t>(candidates.GetAnswerRowCount()), true);
    for (const int row : candidates.GetAnswerRowsOfKeptDrives()) repeated[static_cast<size_t>(row)] = false;
    return repeated;
  }
  std::vector<bool> repeated(static_cast<size_t>(candidates.GetRowCount()), false);
  std::unordered_map<std::string, std::vector<const CDrive*>> byCombination;
  byCombination.reserve(static_cast<size_t>(candidates.GetRowCount()));
  const CLunexString motorName("Motor"), controllerName("Regelgeraet"), supplyName("Versorgung");
  std::string combination;
  for (int i = 0; i < candidates.GetRowCount(); ++i) {
    const CDrive* drive = candidates.GetDrive(i);
    if (drive == nullptr) continue;
    // The texts of GetMotor, GetRegulator and GetSupply, one per line.
    combination.clear();
    drive->AppendAttributeText(motorName, combination);
    combination += '\n';
    drive->AppendAttributeText(controllerName, combination);
    combination += '\n';
    drive->AppendAttributeText(supplyName, combination);
    std::vector<const CDrive*>& earlier = byCombination[combination];
    for (const CDrive* other : earlier) {
      // Both ways, so that neither row has a value the other lacks.
      if (drive->IsEqualBothWays(other)) {
        repeated[static_cast<size_t>(i)] = true;
        break;
      }
    }
    if (!repeated[static_cast<size_t>(i)]) earlier.push_back(drive);
  }
  return repeated;
}

bool CMotorSelectionController::TestCandidates(CDrives& candidates, const std::vector<bool>& repeated,
                                               CDrives& kept, ABaseTechnicalTester& tester,
                                               ACachedTechnicalSearchData* cached,
                                               ABaseTechnicalSearchData* searchData, ABaseFilter* filter,
                                               const CCorvaneParameters& parameters, bool usePreferred,
                                               CSearchReport& report, int firstIndex, const char* progressKey,
                                               bool& cancelled, int& tested) {
  tested = 0;
  // A list that dropped its repeats holds only the drives not repeated, in order.
  const bool dropped = candidates.DroppedRepeatedRows();
  const int count = candidates.GetAnswerRowCount();
  int nextKept = 0;
  const int maximum = MaximumSearchResultCount();
  const bool localMode = IsInternetServerInCDMode();
  const CLunexString progressFormat = Translate(progressKey);
  std::unique_ptr<ABaseDCBusCalculator> calculator(
      CreateDCBusCalculator(searchData, nullptr, filter, nullptr));
  bool full = false;
  // The report numbers the drives judged, so that a repeat leaves no gap.
  int judged = 0;
  for (int i = 0; i < count && !full && !cancelled; ++i) {
    const bool isRepeat = static_cast<size_t>(i) < repeated.size() && repeated[static_cast<size_t>(i)];
    CDrive* candidate = nullptr;
    if (!dropped) {
      candidate = candidates.GetDrive(i);
      if (candidate == nullptr) continue;
    } else if (!isRepeat) {
      candidate = candidates.GetKeptDrive(nextKept++);
      if (candidate == nullptr) continue;
    }
    if (isRepeat) {
      if (m_progress != nullptr) m_progress->SetPosition(i + 1);
      continue;
    }
    report.SetCurrentDrive(firstIndex + judged++);
    CCorvaneParameters working(parameters);
    if (m_progress != nullptr && localMode) {
      m_progress->SetText(FormatTranslatedTexts("CMotorSelectionController::Search()", progressFormat,
                                                candidate->GetMotor(), candidate->GetRegulator()));
    }
    ABaseTechnicalSearchDataCache* cache =
        UsesDriveCache() ? FindOrCalculateCache(tester, cached, *candidate, candidate, filter, report)
                         : nullptr;
    candidate->ApplyToParameters(working);
    candidate->SetCalculatedWithPreferredTypes(usePreferred);
    candidate->GetSettings() = working;
    char digit = '0';
    SpeedPointLists points;
    CWorkingPointsData table;
    ++tested;
    if (tester.TestDrive(digit, points, table, candidate, cache, report)) {
      std::unique_ptr<CDrive> clone(static_cast<CDrive*>(candidate->Clone()));
      if (!clone) continue;
      clone->GetWorkingPoints().Assign(table);
      clone->SetMotorOptionDigit(*filter, digit);
      double continuous = 0, peak = 0;
      if (tester.GetUtilizationFactors(continuous, peak, points, table))
        clone->SetUtilizationFactors(continuous, peak);
      // Values that cannot be computed stay not computed, which the result list shows.
      if (calculator) (void)calculator->CalculateForDrive(candidate, clone->GetDCBusValues(), false);
      tester.StoreResultValues(clone.get(), cache);
      kept.Append(clone.release());
    }
    if (m_progress != nullptr && m_progress->IsCancelled()) cancelled = true;
    if (kept.GetRowCount() >= maximum) full = true;
    if (m_progress != nullptr) m_progress->SetPosition(full || cancelled ? count : i + 1);
  }
  return full;
}

int CMotorSelectionController::CountOfferedDrives(const std::vector<bool>& repeated) {
  return static_cast<int>(std::count(repeated.begin(), repeated.end(), false));
}

ABaseTechnicalSearchDataCache* CMotorSelectionController::FindOrCalculateCache(
    ABaseTechnicalTester& tester, ACachedTechnicalSearchData* searchData, CDrive& carrier, CDrive* drive,
    ABaseFilter* filter, CSearchReport& report) {
  const CLunexString id = tester.GetDriveId(drive);
  carrier.SetCacheDataId(id);
  if (searchData == nullptr || id.IsEmpty()) return nullptr;
  if (ABaseTechnicalSearchDataCache* cache = searchData->FindCache(id)) return cache;
  // AddCache ignores a missing cache.
  searchData->AddCache(id, CalculateDriveCache(searchData, drive, filter, " ", report));
  return searchData->FindCache(id);
}

CDrive* CMotorSelectionController::AddSimulatedDrive(ABaseTechnicalTester* tester, CDrives& results,
                                                     ABaseTechnicalSearchData* searchData,
                                                     CSearchReport& report) {
  auto* cached = dynamic_cast<ACachedTechnicalSearchData*>(searchData);
  if (tester == nullptr || cached == nullptr) return nullptr;
  CDrive* simulated = CDrive::CreateSimulatedDrive();
  results.InsertFront(simulated);
  ABaseFilter* filter = GetFilter();
  if (UsesDriveCache()) (void)FindOrCalculateCache(*tester, cached, *simulated, nullptr, filter, report);
  std::unique_ptr<ABaseDCBusCalculator> calculator(
      CreateDCBusCalculator(searchData, nullptr, filter, nullptr));
  // A null drive is the simulated one; values that cannot be computed stay not computed.
  if (calculator) (void)calculator->CalculateForDrive(nullptr, simulated->GetDCBusValues(), false);
  return simulated;
}

void CMotorSelectionController::BuildSimulatedResult() {
  m_results = std::make_unique<CDrives>();
  CSearchReport report;
  ABaseFilter* filter = GetFilter();
  if (!m_searchData) {
    m_searchData.reset(CreateTechnicalSearchData());
    // Data that cannot be built still give the simulated drive, without loads.
    (void)TraceTechnicalSearchData(report, m_searchData.get(), filter);
  }
  std::unique_ptr<ABaseTechnicalTester> tester(CreateTester(filter, m_searchData.get()));
  (void)AddSimulatedDrive(tester.get(), *m_results, m_searchData.get(), report);
  SetDefaultHeaders(*m_results);
}

void CMotorSelectionController::SetDefaultHeaders(CDrives& drives) {
  IDirectSelectionServices* services = GetDirectSelectionServices();
  CLunexString listKind;
  CLunexStringList headers;
  // Without default headers the list keeps the ones it has.
  if (services != nullptr && services->ReadSearchHeaders(headers, GetListKind(listKind)))
    drives.SetHeaders(headers);
}

bool CMotorSelectionController::TraceTechnicalSearchData(CSearchReport& report,
                                                         ABaseTechnicalSearchData* searchData,
                                                         ABaseFilter* filter) {
  report.AddLine("BuildTechnicalSearchData:");
  if (m_motionProfileController == nullptr || searchData == nullptr || filter == nullptr) return false;
  report.AddLine(" Mechanical Input Data");
  TraceMechanicsInputs("  ", report);
  return BuildTechnicalSearchData(searchData, filter, report);
}

bool CMotorSelectionController::BuildTechnicalSearchData(ABaseTechnicalSearchData* searchData,
                                                         ABaseFilter* /*filter*/, CSearchReport& report) {
  if (searchData == nullptr) return false;
  searchData->MotionProfileFlag() = true;
  return searchData->TraceMotionProfile(m_motionProfileController, report);
}

int32_t CMotorSelectionController::PreselectWithFilter(CLunexString& motors) {
  ABaseFilter* filter = GetFilter();
  if (filter == nullptr) return 0;
  auto* cached = dynamic_cast<ACachedTechnicalSearchData*>(m_searchData.get());
  return filter->Preselect(*this, cached, motors, filter->FillParameters(), UsePreferredTypesSetting());
}

bool CMotorSelectionController::GetMotorsForScript(bool& error, CLunexStringList& motorTypes) {
  motorTypes.Clear();
  CLunexString motors;
  const int32_t code = PreselectWithFilter(motors);
  if (code > 0) {
    if (code >= ABaseFilter::kNoPreferredMotors)
      m_searchReport->SetErrorText(Translate("ERROR_PREFERRED_TYPES_NO_MOTORS"));
    else
      m_searchReport->SetPreselectionText(GetPreselectionErrorText(code));
    error = true;
    return true;
  }
  const std::string text(motors);
  size_t start = 0;
  while (start < text.size()) {
    const size_t end = text.find(':', start);
    // Adding to a list always succeeds.
    (void)motorTypes.Add(
        CLunexString(text.substr(start, end == std::string::npos ? std::string::npos : end - start)));
    if (end == std::string::npos) break;
    start = end + 1;
  }
  return true;
}
