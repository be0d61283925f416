// DirectSelectionSearch.cpp - the search of one direct-selection list: candidates from the
// library, each judged against the user's working points and the holding-brake option, in one
// step or in stages.
//
// Every library request blocks the serving thread through the worker and has no time-out; a
// cancel is looked at between candidates and between stages only. A drive whose working-point
// request fails is dropped, in the search as in TestDrive: an empty table would let it pass
// unjudged.
#include "selection-client/direct-selection/ADirectSelectionHandler.h"

#include <memory>

#include "catalogue/objects/CQNTechvalue.h"
#include "catalogue/objects/CVariant.h"
#include "catalogue/store/CQNSStore.h"
#include "foundation/app/CRuntimeContext.h"
#include "foundation/text/CLunexStringList.h"
#include "mechanics/framework/PageUtilities.h"
#include "motion/evaluation/CSearchReport.h"
#include "selection-client/corvane/CCorvaneParameters.h"
#include "selection-client/corvane/CCorvaneWorker.h"
#include "selection-client/data/CDrive.h"
#include "selection-client/data/CDrives.h"
#include "selection-client/data/CWorkingPointsData.h"
#include "selection-client/filters/ABaseDirectFilter.h"
#include "selection-client/internal/ClientTexts.h"
#include "selection-client/internal/SearchSettings.h"
#include "selection-client/motor-selection/CPreselection.h"
#include "selection-client/search/ABaseDCBusCalculator.h"
#include "selection-client/search/FailureReasonReport.h"
#include "selection-client/search/IDirectSelectionServices.h"

namespace {

// The largest speed a point may have; the library's curves end well below it.
constexpr double kDirectMaximumSpeed = 100000.0;
// The failure flags of the conditions "0", "1" and "2" in category 3, and of the holding brake
// in category 0.
constexpr unsigned kDirectConditionFlags[3] = {4, 2, 1};
constexpr unsigned kDirectBrakeFlag = 0x100;
// Preselect's answer when preferred types leave no motor.
constexpr int32_t kDirectNoPreferredMotors = 100;

double DirectTextNumber(const CLunexString& text) { return CVariant(text).ToDouble(); }

}  // namespace

// Sorts each point into two forms at once: the speeds that go to the library request, and the
// speed and value pairs that TestWorkingPoints later compares with the returned curves. Index 0 to
// 2 of byCondition is the condition number. A point without condition enters neither form, so it
// cannot cause a request or reject a drive.
void ADirectSelectionHandler::FillSpeedPointSet(CDirectPointSet& points) const {
  points.speeds.Clear();
  for (SpeedValuePoints& list : points.byCondition) list.clear();
  for (const WorkingPoint& point : m_workingPoints) {
    const CSpeedPoint numbers{DirectTextNumber(point.xValue), DirectTextNumber(point.yValue)};
    if (point.condition == "0") {
      points.speeds.AddPoint1(numbers);
      points.byCondition[0].emplace_back(numbers.m_speed, numbers.m_value);
    } else if (point.condition == "1") {
      points.speeds.AddPoint2(numbers);
      points.byCondition[1].emplace_back(numbers.m_speed, numbers.m_value);
    } else if (point.condition == "2") {
      points.speeds.AddPoint3(numbers);
      points.byCondition[2].emplace_back(numbers.m_speed, numbers.m_value);
    }
  }
}

// Rejects the input before any library request is made. Every point is checked, even one without
// condition, and the limit itself is allowed: 100000 passes, 100001 does not. errorText must
// arrive empty, since a text already in it counts as a failure.
bool ADirectSelectionHandler::CheckSpeeds(CLunexString& errorText, const CLunexString& session) {
  for (const WorkingPoint& point : m_workingPoints) {
    if (DirectTextNumber(point.xValue) > kDirectMaximumSpeed) {
      errorText = Translate("ERROR_SPEED_TOO_BIG");
      break;
    }
  }
  if (!errorText.IsEmpty()) return false;
  ABaseDirectFilter* filter = GetFilter();
  // The filter has the last word and may set the text itself; without a filter the points alone
  // decide.
  return filter == nullptr || filter->Validate(errorText, session);
}

// The one-step search. It drops the old selection first, because the new list need not contain
// that drive, and then replaces m_results by the list Search hands over.
void ADirectSelectionHandler::RunSearch() {
  m_searchReport->Clear();
  DeleteSelectedDrive();
  m_selectedIndex = -1;
  m_results.reset(Search(*m_searchReport));
  // Only the exact text "false" turns the log file off.
  if (GetStoreText("PROJECT.SETTINGS.SAVESEARCHREPORT") == "false") return;
  CLunexString file = GetStoreText("PROJECT.SETTINGS.SEARCHREPORTFILENAME");
  if (file.IsEmpty()) file = "SearchReport.txt";
  // A report that cannot be written is logged there; the search result stands.
  (void)m_searchReport->WriteLogFile(file);
}

// Fills motors with the types to search and returns a code on which the callers act: above 0 the
// search ends, otherwise it goes on with motors. -10 means that no preselection took place, -4
// that the filter has no motor types to preselect from, and 100 that the preferred types leave no
// motor.
int32_t ADirectSelectionHandler::Preselect(ABaseDirectFilter& filter, CLunexString& motors,
                                           const CCorvaneParameters& parameters, bool usePreferred) {
  const CLunexStringList motorTypes = filter.GetMotorTypeList();
  // With preferred types in use, a lone "_ALL_" is treated like an empty list, as neither names a
  // preferred type.
  if (usePreferred && (motorTypes.GetSize() == 0 || (motorTypes.GetSize() == 1 && motorTypes[0] == "_ALL_")))
    return kDirectNoPreferredMotors;
  int32_t code = -10;
  IDirectSelectionServices* services = GetDirectSelectionServices();
  double maximum = 0, shortTime = 0, continuous = 0;
  if (services != nullptr && services->UsePreselection() &&
      GetConditionMaxima(maximum, shortTime, continuous)) {
    code = motorTypes.GetSize() == 0 ? -4
                                     : services->PreselectMotors(parameters, filter, motors, motorTypes,
                                                                 maximum, shortTime, continuous);
    // The preselected motors count only with a code of 0 or more and a text that is not empty. If
    // the service answers 3 without motors, the filter's motor is filled in below, but the 3 is
    // still returned and ends the search.
    if (code >= 0 && !motors.IsEmpty()) return code;
  }
  motors = parameters.GetMotor();
  // "_ALL_" is replaced by the filter's own type list, so the library is asked for the types this
  // list offers.
  if (motors == "_ALL_") motors = JoinTypeList(motorTypes);
  return code;
}

// Search and PrepareStagedSearch both get their regulator types here; false makes either stop with
// "ERROR_PREFERRED_TYPES_NO_REGULATORS".
bool ADirectSelectionHandler::BuildControllerList(CLunexString& controllers,
                                                  const CCorvaneParameters& parameters,
                                                  const ABaseDirectFilter& filter, bool usePreferred) const {
  return GetControllerTypesForSearch(controllers, parameters, filter, usePreferred);
}

bool ADirectSelectionHandler::GetConditionMaxima(double& maximum, double& shortTime,
                                                 double& continuous) const {
  // The maxima start at 0, so zero and negative values do not count. Points of 12 and 15 under
  // condition "0" and -3 under "2" give 15, 0 and 0 with the answer true. When all three stay 0
  // the answer is false, and Preselect does not ask the service.
  double maxima[3] = {0, 0, 0};
  for (const WorkingPoint& point : m_workingPoints) {
    int condition = -1;
    if (point.condition == "0")
      condition = 0;
    else if (point.condition == "1")
      condition = 1;
    else if (point.condition == "2")
      condition = 2;
    if (condition < 0) continue;
    const double value = DirectTextNumber(point.yValue);
    if (value > maxima[condition]) maxima[condition] = value;
  }
  maximum = maxima[0];
  shortTime = maxima[1];
  continuous = maxima[2];
  return maximum > 0 || shortTime > 0 || continuous > 0;
}

// Conditions are tested in the order "0", "1", "2", and the first failing curve ends the test. The
// report then holds the flag of that condition alone, for instance 4 for the maximum curve, even
// if others would fail too.
bool ADirectSelectionHandler::TestWorkingPoints(CSearchReport& report, const CWorkingPointsData& table,
                                                const CDirectPointSet& points, CDrive* /*drive*/) {
  const CLunexString curves[3] = {GetMaxCurveName(), GetShortTimeCurveName(), GetContinuousCurveName()};
  for (int condition = 0; condition < 3; ++condition) {
    if (!ABaseTechnicalTester::CheckPointsBelowCurve(report, table, points.byCondition[condition],
                                                     curves[condition], kDirectConditionFlags[condition],
                                                     1.0))
      return false;
  }
  return true;
}

// Judges the selected drive again with the present points and brake option, for the case that they
// changed after the search. Without a valid drive the answer is true, so callers must check for a
// missing drive themselves, as OnDialogEvent does before calling.
bool ADirectSelectionHandler::TestDrive() {
  if (!m_selectedDrive || !m_selectedDrive->IsValid()) return true;
  CDirectPointSet points;
  FillSpeedPointSet(points);
  const CLunexString speeds = points.speeds.GetSpeedList().GetString();
  ABaseDirectFilter* filter = GetFilter();
  bool result = true;
  if (!speeds.IsEmpty()) {
    CWorkingPointsData table;
    const CLunexString motor = m_selectedDrive->GetMotor(), controller = m_selectedDrive->GetRegulator(),
                       supply = m_selectedDrive->GetSupply();
    // The request uses the settings stored in the drive when it was found, not the filter's
    // current ones, so the drive is judged as the configuration the search offered.
    if (!CCorvaneWorker::GetWorkingPointData(&table, &speeds, &m_selectedDrive->GetSettings(), &motor,
                                             &controller, &supply, m_selectedDrive->GetListType())) {
      return false;
    }
    // The reasons go to a scratch report, which keeps those of the last search in m_searchReport
    // unchanged.
    CSearchReport scratch;
    result = TestWorkingPoints(scratch, table, points, m_selectedDrive.get());
    // Assigned whether or not the test passed, so the drive's table belongs to the points just
    // tested.
    m_selectedDrive->GetWorkingPoints().Assign(table);
  }
  if (result && filter != nullptr && filter->GetHoldingBrakeOption().IsSet()) {
    // The digit is needed for the call only; the drive keeps the option digit it got in the
    // search.
    char digit = '0';
    result = filter->GetHoldingBrakeOption().CheckMotor(digit, m_selectedDrive->GetMotor(),
                                                        m_selectedDrive->GetRegulator());
  }
  return result;
}

// Fills the drive's own brake record through the filter's brake option, with a weight moment of
// zero. The answer is false without a drive or a filter.
bool ADirectSelectionHandler::StoreBrakeValues(CDrive* drive, ABaseDirectFilter* filter) {
  if (drive == nullptr || filter == nullptr) return false;
  const CQNTechvalue noWeightMoment("37", 0.0);
  return filter->GetHoldingBrakeOption().GetBrakeValues(drive->GetBrakeValues(), drive->GetMotor(),
                                                        noWeightMoment);
}

// One calculator, created without a drive, serves the whole list and gets each drive in turn. It
// changes the drives in place, so callers run it once the list is final and spend nothing on
// rejected candidates. Without an installed calculator the values stay as they are.
void ADirectSelectionHandler::CalculateDCBusForDrives(CDrives& drives, ABaseDirectFilter* filter) {
  std::unique_ptr<ABaseDCBusCalculator> calculator(CreateDCBusCalculator(nullptr, filter));
  if (!calculator) return;
  for (int i = 0; i < drives.GetRowCount(); ++i) {
    if (CDrive* drive = drives.GetDrive(i))
      // Values that cannot be computed stay not computed, which the result list shows.
      (void)calculator->CalculateForDrive(drive, drive->GetDCBusValues(), true);
  }
}

void ADirectSelectionHandler::WriteFailureReport(const CLunexString& session) {
  const CLunexString file = MakeTempFileName("txt");
  const bool written = !file.IsEmpty() && WriteSearchReport(*m_searchReport, file);
  // The key lies directly below the dialog's root and not below the list name, so the four lists
  // share it. An empty text is stored when the file could not be written, which also removes the
  // link of an earlier search.
  SetStoreText(JoinStoreKey(session, CLunexString(ABaseDirectFilter::kDialogRootPrefix) + "FAILURE_REPORT"),
               written ? MakeTempUrl(file) : CLunexString());
}

namespace {

// The candidates prepared without any test: settings and option digit '0'.
void PrepareUntestedDirectCandidates(CDrives& candidates, CCorvaneParameters& parameters, bool usePreferred,
                                     const ABaseFilter& filter) {
  for (int i = 0; i < candidates.GetRowCount(); ++i) {
    CDrive* drive = candidates.GetDrive(i);
    if (drive == nullptr) continue;
    // The parameters object is shared by all rows: each drive first puts its own values into it,
    // and the copy below then stores that state in the drive. Copying first would give it the
    // values of the row before.
    drive->ApplyToParameters(parameters);
    drive->SetCalculatedWithPreferredTypes(usePreferred);
    drive->GetSettings() = parameters;
    drive->SetMotorOptionDigit(filter, '0');
  }
}

}  // namespace

// Narrows the motors by preselection, builds the regulator list, asks the library for combinations
// and judges each one. The caller owns the returned list, which is never null; a search that ends
// early returns it empty with the reason in the report. m_results is not touched here, as
// RunSearch stores the list.
CDrives* ADirectSelectionHandler::Search(CSearchReport& report) {
  auto candidates = std::make_unique<CDrives>();
  ABaseDirectFilter* filter = GetFilter();
  CFailureReasons& reasons = report.GetReasons();
  // Set before the first return, so that the report names the list even when the search ends
  // early.
  reasons.SetListName(filter != nullptr ? filter->GetListName() : GetListName());
  reasons.SetDriveCount(0);
  reasons.SetDirectSelection(true);
  if (filter == nullptr) return candidates.release();

  const bool usePreferred = UsePreferredTypesSetting();
  CCorvaneParameters parameters = filter->FillParameters();
  CLunexString motors;
  const int32_t code = Preselect(*filter, motors, parameters, usePreferred);
  if (code > 0) {
    // Codes 1 to 99 are preselection results with a text of the family, while 100 and above mean
    // that the preferred types leave no motor. Code 0 and negative codes go on with the motors
    // that Preselect filled in.
    if (code < kDirectNoPreferredMotors)
      report.SetPreselectionText(GetPreselectionErrorText(code));
    else
      report.SetErrorText(Translate("ERROR_PREFERRED_TYPES_NO_MOTORS"));
    return candidates.release();
  }
  CLunexString controllers;
  if (!BuildControllerList(controllers, parameters, *filter, usePreferred)) {
    report.SetErrorText(Translate("ERROR_PREFERRED_TYPES_NO_REGULATORS"));
    return candidates.release();
  }
  const bool localMode = IsInternetServerInCDMode();
  // The early returns above come before the progress is prepared and so need no Stop; from here on
  // every path reaches the one at the end.
  if (m_progress != nullptr) {
    m_progress->Prepare(Translate("motor search title"), Translate("motor search text"),
                        Translate("Abbrechen"));
    if (localMode) m_progress->Show();
  }

  CLunexString error;
  const bool found = FindCandidates(*candidates, parameters, motors, controllers, error);
  std::unique_ptr<CDrives> result;
  // A failed request and an empty answer both leave an empty result with the library's message,
  // but only a failure is checked for an overflow of the combination table.
  if (!found || candidates->GetRowCount() == 0) {
    report.AddMessage(CLunexString(), error);
    if (!found) ReportCombinationTableOverflow("ADirectSelectionHandler::Search()", error);
    result = std::move(candidates);
  } else {
    reasons.SetDriveCount(candidates->GetRowCount());
    const int maximum = MaximumSearchResultCount();
    CDirectPointSet points;
    FillSpeedPointSet(points);
    const CLunexString speeds = points.speeds.GetSpeedList().GetString();
    const bool brakeRequired = filter->GetHoldingBrakeOption().IsSet();
    // With no speeds to request and no brake to check, every candidate passes, so the drives are
    // prepared in place without a library request for each.
    if (speeds.IsEmpty() && !brakeRequired) {
      PrepareUntestedDirectCandidates(*candidates, parameters, usePreferred, *filter);
      // Asked before the list is cut, since afterwards a full list no longer tells how long it
      // was. With a maximum of 50 the message appears from 50 candidates on, even if none is cut
      // off.
      const bool reached = candidates->GetRowCount() >= maximum;
      // A list shorter than the maximum stays as it is.
      (void)candidates->TruncateTo(maximum);
      if (reached) SetErrorMessageFormat(maximum, Translate("Msg_TooManyDrives"));
      result = std::move(candidates);
    } else {
      result = std::make_unique<CDrives>();
      if (m_progress != nullptr && localMode && candidates->GetRowCount() > 1) {
        m_progress->EnableCancel(true);
        m_progress->SetRange(candidates->GetRowCount());
      }
      bool stop = false;
      // A cancel also sets stop, which is what is asked below.
      (void)JudgeDirectCandidates(report, *candidates, *result, points, speeds, parameters, usePreferred,
                                  maximum, 0, "motor test text", stop);
      // A cancel also sets stop, so the row count tells the two apart: the message belongs to a
      // full list only.
      if (stop && result->GetRowCount() >= maximum)
        SetErrorMessageFormat(maximum, Translate("Msg_TooManyDrives"));
      if (result->GetRowCount() > 0) {
        // The kept drives are clones in a new list, so the column headers have to be brought over
        // from the candidates separately.
        CLunexStringList headers;
        candidates->GetHeaders(headers);
        result->SetHeaders(headers);
      }
    }
  }
  // Stopped before the DC-bus values are calculated, which therefore runs outside the progress
  // display and cannot be cancelled there.
  if (m_progress != nullptr) m_progress->Stop();
  CalculateDCBusForDrives(*result, filter);
  return result.release();
}

// Separates two outcomes: false means that the request failed, true with no rows that the library
// knows no matching combination. In both cases error gets the library's last message; with rows it
// stays as it was.
bool ADirectSelectionHandler::FindCandidates(CDrives& candidates, const CCorvaneParameters& parameters,
                                             const CLunexString& motors, const CLunexString& controllers,
                                             CLunexString& error) {
  uint32_t duration = 0;
  const CLunexString supply = parameters.GetSupply();
  const bool found = CCorvaneWorker::FindCombinations(&duration, &candidates, &parameters, &motors,
                                                      &controllers, &supply, parameters.listKind);
  if (!found || candidates.GetRowCount() == 0) (void)CCorvaneWorker::GetLastError(error);
  return found;
}

// Tests the candidates one by one and puts clones of those that pass into kept. Returns true for a
// cancel, while stop is set by a cancel or by a full list; it must arrive false, or no drive is
// judged. The handler must have a filter, which both callers make sure of.
bool ADirectSelectionHandler::JudgeDirectCandidates(CSearchReport& report, CDrives& candidates, CDrives& kept,
                                                    const CDirectPointSet& points, const CLunexString& speeds,
                                                    CCorvaneParameters& parameters, bool usePreferred,
                                                    int maximum, int32_t firstIndex, const char* progressKey,
                                                    bool& stop) {
  ABaseDirectFilter* filter = GetFilter();
  const bool brakeRequired = filter->GetHoldingBrakeOption().IsSet();
  const bool localMode = IsInternetServerInCDMode();
  const CLunexString progressFormat = Translate(progressKey);
  bool cancelled = false;
  for (int i = 0; i < candidates.GetRowCount() && !stop; ++i) {
    CDrive* drive = candidates.GetDrive(i);
    if (drive == nullptr) continue;
    // Reasons are filed under a number that runs on through all stages: with 12 drives counted
    // before, row 3 of this stage is drive 15. The one-step search starts at 0.
    report.SetCurrentDrive(firstIndex + i);
    const CLunexString motor = drive->GetMotor(), controller = drive->GetRegulator(),
                       supply = drive->GetSupply();
    if (m_progress != nullptr && localMode)
      m_progress->SetText(
          FormatTranslatedTexts("ADirectSelectionHandler::Search()", progressFormat, motor, controller));
    // Must precede the request, which is made with these parameters: they have to describe this
    // drive and not the one before.
    drive->ApplyToParameters(parameters);
    drive->SetCalculatedWithPreferredTypes(usePreferred);
    drive->GetSettings() = parameters;

    CWorkingPointsData table;
    bool passed = true;
    // Without speeds the table stays empty and the brake check alone decides.
    if (!speeds.IsEmpty()) {
      passed = CCorvaneWorker::GetWorkingPointData(&table, &speeds, &parameters, &motor, &controller, &supply,
                                                   drive->GetListType()) &&
               TestWorkingPoints(report, table, points, drive);
    }
    char digit = '0';
    // The brake is checked only for a drive that passed the curves. CheckMotor also supplies the
    // option digit, which the clone gets below.
    if (passed && brakeRequired && !filter->GetHoldingBrakeOption().CheckMotor(digit, motor, controller)) {
      report.SetReasonForCurrentDrive(CFailureReasons::kFilterCauses, kDirectBrakeFlag);
      passed = false;
    }
    if (passed) {
      // The candidate list keeps its own drive, so kept receives a clone and takes it over in
      // Append. The settings were stored in the drive above and are cloned with it.
      std::unique_ptr<CDrive> clone(static_cast<CDrive*>(drive->Clone()));
      if (!clone) continue;
      clone->GetWorkingPoints().Assign(table);
      clone->SetMotorOptionDigit(*filter, brakeRequired ? digit : '0');
      // A drive without brake values is kept; its brake record stays unselected.
      (void)StoreBrakeValues(clone.get(), filter);
      kept.Append(clone.release());
    }
    // Asked after the drive was judged, so one that has just passed is kept even when the user
    // cancels meanwhile.
    if (m_progress != nullptr) cancelled = m_progress->IsCancelled();
    // With a maximum of 50 the loop ends right after the fiftieth drive was kept, and the
    // remaining candidates are not requested.
    if (cancelled || kept.GetRowCount() >= maximum) stop = true;
    if (m_progress != nullptr) m_progress->SetPosition(stop ? candidates.GetRowCount() : firstIndex + i + 1);
  }
  return cancelled;
}

// The preselection step for a search in stages, with the same reading of the codes as in Search:
// 100 and above for the preferred types, 1 to 99 for a family text, 0 and below to go on. Its
// texts go to m_searchReport, which PrepareStagedSearch clears, so it belongs after that call.
// Without a filter the answer is 0.
int32_t ADirectSelectionHandler::PreselectWithFilter(CLunexString& motors) {
  ABaseDirectFilter* filter = GetFilter();
  if (filter == nullptr) return 0;
  const CCorvaneParameters parameters = filter->FillParameters();
  const int32_t code = Preselect(*filter, motors, parameters, UsePreferredTypesSetting());
  if (code >= kDirectNoPreferredMotors)
    m_searchReport->SetErrorText(Translate("ERROR_PREFERRED_TYPES_NO_MOTORS"));
  else if (code > 0)
    m_searchReport->SetPreselectionText(GetPreselectionErrorText(code));
  return code;
}

// Opens a search in stages: it checks the input and resets the report, the result list and the
// regulator list that StagedSearch then uses for one motor type after another, until FinishSearch
// closes it. The return value is true in every case; a refusal shows in stop and in the report's
// error text.
bool ADirectSelectionHandler::PrepareStagedSearch(CLunexString& errorText, bool& stop,
                                                  const CLunexString& session) {
  // The page has to be read first, because the speed check and the later stages work on the
  // members.
  ReadPageValues(session);
  ResetWorkingPointsChanged(session);
  if (!CheckSpeeds(errorText, session)) {
    m_searchReport->SetErrorText(errorText);
    stop = true;
    return true;
  }
  m_searchReport->Clear();
  ABaseDirectFilter* filter = GetFilter();
  CFailureReasons& reasons = m_searchReport->GetReasons();
  reasons.SetListName(filter != nullptr ? filter->GetListName() : GetListName());
  reasons.SetDriveCount(0);
  reasons.SetDirectSelection(true);
  m_searchReport->SetCurrentDrive(0);
  // Built once here and kept in the member, so that all stages search with the same regulator
  // types.
  m_stagedControllerList.Empty();
  const CCorvaneParameters parameters = filter != nullptr ? filter->FillParameters() : CCorvaneParameters();
  if (filter == nullptr ||
      !BuildControllerList(m_stagedControllerList, parameters, *filter, UsePreferredTypesSetting())) {
    m_searchReport->SetErrorText(Translate("ERROR_PREFERRED_TYPES_NO_REGULATORS"));
    stop = true;
    return true;
  }
  // Reached only when the input was accepted; after a refusal above, the former results and the
  // selected drive are still there.
  DeleteSelectedDrive();
  m_selectedIndex = -1;
  // Removes the row mark on the page, which would otherwise point into the old list.
  SetStoreText(PageKey(session, "MOTOR_SELECTED"), "-1");
  m_results = std::make_unique<CDrives>();
  if (m_progress != nullptr) {
    m_progress->Prepare(Translate("motor search title"), Translate("motor search abort"),
                        Translate("Abbrechen"));
    m_progress->EnableCancel(true);
  }
  return true;
}

// Searches one motor type, adds its drives to m_results and returns only this stage's rows, which
// the caller owns. cancelled must arrive false, or the candidates are skipped.
CDrives* ADirectSelectionHandler::StagedSearch(CLunexString& message, bool& headersSet, bool& cancelled,
                                               bool& stop, const CLunexString& motorType) {
  auto candidates = std::make_unique<CDrives>();
  ABaseDirectFilter* filter = GetFilter();
  if (filter == nullptr) return candidates.release();
  const bool usePreferred = UsePreferredTypesSetting();
  CCorvaneParameters parameters = filter->FillParameters();
  // Asked before the request, because a running request cannot be interrupted.
  if (m_progress != nullptr && m_progress->IsCancelled()) {
    cancelled = stop = true;
    return candidates.release();
  }
  const bool localMode = IsInternetServerInCDMode();
  if (m_progress != nullptr && localMode) {
    m_progress->ShowStep(FormatTranslatedText("ADirectSelectionHandler::StagedSearch()",
                                              Translate("motor staged search text"), motorType));
  }
  CLunexString error;
  const bool found = FindCandidates(*candidates, parameters, motorType, m_stagedControllerList, error);
  if (m_progress != nullptr) m_progress->SetPosition(1);
  // A cancel during the request is noticed only here; its candidates are then dropped unjudged.
  if (m_progress != nullptr && m_progress->IsCancelled()) {
    cancelled = stop = true;
    // Emptying a list always succeeds.
    (void)candidates->TruncateTo(0);
  }
  const int maximum = MaximumSearchResultCount();
  // Read before this stage's drives are added to the count, as it gives the number of the stage's
  // first drive in the report and tells below whether earlier stages found candidates.
  const int32_t before = m_searchReport->GetReasons().GetDriveCount();
  std::unique_ptr<CDrives> stage = std::make_unique<CDrives>();
  if (!cancelled) {
    if (!found || candidates->GetRowCount() == 0) {
      m_searchReport->AddMessage(motorType, error);
      // An overflow sets the message but not stop, so the caller can go on with the next motor
      // type.
      if (!found && ReportCombinationTableOverflow("ADirectSelectionHandler::StagedSearch()", error))
        message = Translate("Msg_TooManyCombinations");
    } else {
      m_searchReport->GetReasons().AddDriveCount(candidates->GetRowCount());
      CDirectPointSet points;
      FillSpeedPointSet(points);
      const CLunexString speeds = points.speeds.GetSpeedList().GetString();
      if (speeds.IsEmpty() && !filter->GetHoldingBrakeOption().IsSet()) {
        PrepareUntestedDirectCandidates(*candidates, parameters, usePreferred, *filter);
        // The whole list is handed over uncut and candidates is null from here on; the loop at the
        // end cuts the stage to what still fits.
        stage = std::move(candidates);
      } else {
        if (m_progress != nullptr && localMode && candidates->GetRowCount() > 1) {
          m_progress->SetRange(candidates->GetRowCount());
          m_progress->SetPosition(0);
        }
        // A stage that fills up by itself does not end the search through this flag. The loop
        // below compares the total in m_results with the maximum and sets stop there.
        bool stageStop = false;
        cancelled = JudgeDirectCandidates(*m_searchReport, *candidates, *stage, points, speeds, parameters,
                                          usePreferred, maximum, before, "motor staged test text", stageStop);
        if (stage->GetRowCount() > 0) {
          CLunexStringList headers;
          candidates->GetHeaders(headers);
          stage->SetHeaders(headers);
        }
      }
    }
  }
  // Headers are set as long as the handler's list has no rows, and this must happen before the
  // rows are appended. If no stage has had a candidate so far, the default headers of the list are
  // used instead.
  if (m_results->GetRowCount() == 0) {
    CLunexStringList headers;
    if (stage->GetRowCount() > 0 || before != 0) {
      stage->GetHeaders(headers);
    } else if (IDirectSelectionServices* services = GetDirectSelectionServices()) {
      // Without default headers the result list has none, as an empty stage would.
      (void)services->ReadDefaultHeaders(headers, filter->GetListName());
    }
    m_results->SetHeaders(headers);
    headersSet = true;
  }
  // The stage's rows and the handler's list stay alike: the drive that reaches the maximum is
  // kept in both, those after it in neither.
  for (int i = 0; i < stage->GetRowCount(); ++i) {
    const CDrive* drive = stage->GetDrive(i);
    if (drive == nullptr) continue;
    // Both lists own their drives, so the handler's list gets a clone and the stage keeps the
    // original for the caller.
    m_results->Append(static_cast<CDrive*>(drive->Clone()));
    // With a maximum of 100, 90 drives from earlier stages and 30 in this one, the tenth row (i =
    // 9) fills the list. The stage is cut to 10 rows and stop ends the search.
    if (m_results->GetRowCount() >= maximum) {
      message = FormatTranslatedInteger("ADirectSelectionHandler::StagedSearch()",
                                        Translate("Msg_TooManyDrives"), maximum);
      // i lies inside the stage, so cutting after it succeeds.
      (void)stage->TruncateTo(i + 1);
      stop = true;
      break;
    }
  }
  // Catches a cancel that came after the judging. The rows already appended stay in the result.
  if (!cancelled && m_progress != nullptr) cancelled = m_progress->IsCancelled();
  if (cancelled) stop = true;
  return stage.release();
}

// Closes the search in stages: it settles the selection, completes the DC-bus values or writes the
// failure report, and brings the page up to date. selectedRow is set only when there are results,
// failureReport only when there are none.
bool ADirectSelectionHandler::FinishSearch(CLunexString& failureReport, int& selectedRow,
                                           const CLunexString& session) {
  if (m_results->GetRowCount() > 0) {
    // The result table needs headers even if no stage brought them, so the defaults of the list
    // are fetched; if that fails it stays without.
    if (m_results->Headers().GetSize() == 0) {
      CLunexStringList headers;
      ABaseDirectFilter* filter = GetFilter();
      IDirectSelectionServices* services = GetDirectSelectionServices();
      if (services != nullptr &&
          services->ReadDefaultHeaders(headers, filter != nullptr ? filter->GetListName() : GetListName()))
        m_results->SetHeaders(headers);
    }
    // A drive selected since the search was prepared stays selected if it is among the results;
    // otherwise it is dropped and the first row takes its place.
    if (m_selectedDrive && !ReselectDrive(session)) {
      DeleteSelectedDrive();
      m_selectedIndex = -1;
    }
    if (!m_selectedDrive) {
      // This writes row "0" to the page, and the next call takes the drive of the marked row, so
      // the order matters.
      SelectFirstDrive(session);
      SelectDriveAtIndex(session);
    }
    selectedRow = GetSelectedIndex(session);
    CalculateDCBusForDrives(*m_results, GetFilter());
  } else {
    DeleteSelectedDrive();
    m_selectedIndex = -1;
    WriteFailureReport(session);
    // Read back from where WriteFailureReport has just stored it; the text is empty when no report
    // could be written.
    failureReport = GetStoreText(
        JoinStoreKey(session, CLunexString(ABaseDirectFilter::kDialogRootPrefix) + "FAILURE_REPORT"));
  }
  // Comes after the DC-bus calculation, because it also writes the result table, which should show
  // those values.
  WritePageValues(session);
  if (m_progress != nullptr) m_progress->Stop();
  // The regulator list belongs to one search; the next PrepareStagedSearch builds its own.
  m_stagedControllerList.Empty();
  return true;
}
