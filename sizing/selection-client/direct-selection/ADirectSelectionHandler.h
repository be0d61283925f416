// ADirectSelectionHandler.h - one list of the direct drive selection page: the user's working
// points, the filter, the result list, the selected drive and the search report of one motor
// family ("ROTATIVE", "LINEAR", "S1", "MAIN_SPINDLE").
//
// On the direct selection page the user types up to six working points, each a speed and a
// torque (a velocity and a force for linear motors) with the limit of the motor it must respect,
// narrows the catalogue with the filter, searches, and takes one drive of the results into the
// project. Each family class (DirectSelectionHandlers.h) supplies its names, curves, filter,
// details assistant and DC-bus calculator.
//
// Ownership: the handler owns its filter, details assistant, result list, selected drive (a
// clone of the drive the user picked) and search report; the axis controller is borrowed.
//
// Design notes:
// 1. The result list and the search report are never null; the filter and the details assistant
//    appear on first use and stay until the handler goes.
// 2. Selection: no drive (null, index -1) -> a drive taken from the page's row or loaded from the
//    project (index -1 until the page is read again) -> no drive after DeleteSelectedDrive.
// 3. A record older than version 5.0 loads only the working points and fails, with no results
//    and no drive selected; the page controller then stops loading the other lists.
#pragma once

#include <cstdint>
#include <iosfwd>
#include <memory>
#include <vector>

#include "foundation/text/CLunexString.h"
#include "foundation/text/CSpeedPointSet.h"
#include "selection-client/search/ABaseTechnicalTester.h"

class ABaseDCBusCalculator;
class ABaseDirectFilter;
class ABaseFilter;
class CAxisDesignController;
class CDetailsAssistent;
class CDrive;
class CCorvaneParameters;
class CDrives;
class CLunexStringList;
class CSearchReport;
class CWorkingPointsData;
class DetailsLineList;
class IDirectSelectionProgress;

// A point as the page delivered it: the X value (speed or velocity), the Y value (torque or
// force) and the condition "0", "1" or "2" that names the limit it is checked against (any other
// text: no condition).
struct WorkingPoint {
  CLunexString xValue = "0";
  CLunexString yValue = "0";
  CLunexString condition = "0";
};

// The user's points as numbers: the speeds of all of them for the library's request, and the
// points of the conditions "0", "1" and "2" for the curve checks.
struct CDirectPointSet {
  CSpeedPointSet speeds;
  SpeedValuePoints byCondition[3];
};

class ADirectSelectionHandler {
public:
  // The version Save writes; Load of an older record fails.
  static constexpr double kHandlerVersion = 5.0;
  // The most working points Load reads. The page holds six; the count of a damaged record must
  // not make the handler read and keep billions of empty points.
  static constexpr int kMaximumWorkingPoints = 1000;

  // No filter, no details assistant, an empty result list and search report, no drive.
  ADirectSelectionHandler();
  // A copy with a new empty search report, a copy of the results, a clone of the selected drive
  // (but index -1), a clone of the filter, the same axis, the working points and the staged
  // controller list; no details assistant.
  ADirectSelectionHandler(const ADirectSelectionHandler& other);
  ADirectSelectionHandler& operator=(const ADirectSelectionHandler& other) = delete;
  virtual ~ADirectSelectionHandler();

  // A new handler of the same family copied from this one; owned by the caller.
  [[nodiscard]] virtual ADirectSelectionHandler* Clone() const = 0;
  // The details assistant's ShortDescription element of the selected drive as one line (indent,
  // element, line end), its attribute values escaped for XML; then the drive's long description.
  // False without a selected drive (the line is still written when an assistant exists) and
  // without a details assistant (nothing written).
  [[nodiscard]] virtual bool WriteShortDescription(std::ostream& out, const CLunexString& indent);
  // The page's selected row (GetSelectedIndex) becomes the selected drive when it is a row of
  // the results other than the selected index.
  virtual void SelectDriveAtIndex(const CLunexString& session);
  virtual void DeleteSelectedDrive();
  // The list's "MOTOR_SELECTED" of the session's page as an integer; -1 when it is absent,
  // empty, negative or not below the number of results.
  virtual int GetSelectedIndex(const CLunexString& session);
  // The working points (at most kMaximumWorkingPoints, more are left out with a log line), the
  // filter (below "FILTER"), the selected drive (below "SELECTED_DRIVE" when "IS_SELECTION") and
  // the results below the node. False for a record
  // older than version 5.0 (see design note 3) and when the filter does not load.
  [[nodiscard]] virtual bool Load(const CLunexString& node);
  // "__VERSION__" 5.0, the filter, the selection, the working points and, when the project
  // setting "PROJECT.SETTINGS.SAVESEARCHRESULTS" is not "false", the results. False when the
  // filter or the selected drive does not save; after a failed filter save the drive is not
  // saved.
  [[nodiscard]] virtual bool Save(const CLunexString& node);
  // The family's DC-bus calculator for the drive; owned by the caller, null when the family has
  // none.
  [[nodiscard]] virtual ABaseDCBusCalculator* CreateDCBusCalculator(CDrive* drive, ABaseFilter* filter) = 0;
  // The translated message of a failed preselection: 1 "ERROR_PRESELECTION_M_MAX",
  // 2 "ERROR_PRESELECTION_M_NENN", 3 "ERROR_PRESELECTION_M_MAX_M_NENN"; "" for any other code.
  virtual CLunexString GetPreselectionErrorText(int code) const;
  // The family's details assistant and direct filter; owned by the caller, null when the family
  // has none.
  [[nodiscard]] virtual CDetailsAssistent* CreateDetailsAssistant() = 0;
  [[nodiscard]] virtual ABaseDirectFilter* CreateFilter() = 0;
  // Symbols, unit labels (translated) and unit ids of the two quantities.
  virtual CLunexString GetXName() const { return "n"; }
  virtual CLunexString GetYName() const { return "M"; }
  virtual CLunexString GetXUnitLabel() const;
  virtual CLunexString GetYUnitLabel() const;
  virtual CLunexString GetXUnitId() const { return "64"; }
  virtual CLunexString GetYUnitId() const { return "37"; }
  virtual CLunexString GetListName() const = 0;
  // Text keys of the conditions "0", "1" and "2".
  virtual CLunexString GetMaxCriterion() const = 0;
  virtual CLunexString GetShortTimeCriterion() const = 0;
  virtual CLunexString GetContinuousCriterion() const = 0;
  // Working-point columns checked for the conditions "0", "2" and "1".
  virtual CLunexString GetMaxCurveName() const = 0;
  virtual CLunexString GetContinuousCurveName() const = 0;
  virtual CLunexString GetShortTimeCurveName() const = 0;
  // Whether the page event is the family's preset button.
  virtual bool IsPresetButton(const CLunexString& event) const = 0;

  // ---- Page (DirectSelectionPage.cpp) ----
  // The filter's page values, then the X, Y and condition texts of every held point (absent
  // keys give ""); the number of points stays.
  virtual void ReadPageValues(const CLunexString& session);
  // The filter's page values, every point formatted with its unit's display format, the
  // result table.
  virtual void WritePageValues(const CLunexString& session);
  // The events of "IDD_DIRECT_SELECTION"; other dialogs are left untouched. True.
  [[nodiscard]] virtual bool OnDialogEvent(bool& handled, const CLunexString& session,
                                           const CLunexString& event, const CLunexString& dialog);
  // Six default points unless exactly six are held, and their condition choices.
  void InitWorkingPoints(const CLunexString& session);
  void WriteConditionItems(const CLunexString& session, int point);
  // "MOTOR_SELECTED" "0" when there are results.
  void SelectFirstDrive(const CLunexString& session);
  // The row of the first result equal to the selected drive into "MOTOR_SELECTED"; false
  // without a selected drive, without results or when none is equal.
  [[nodiscard]] bool ReselectDrive(const CLunexString& session);
  void WriteMotorList(const CLunexString& session);
  void RemoveMotorList(const CLunexString& session);
  void ResetWorkingPointsChanged(const CLunexString& session);
  // True unless "WORKING_POINTS_CHANGED" is exactly "false".
  bool AreWorkingPointsChanged(const CLunexString& session) const;
  // The report sections "Title Working Points" and "Working Points" (Y column before X); false
  // for any other section.
  [[nodiscard]] bool WriteReportTable(std::vector<CLunexStringList>& rows, const CLunexString& section) const;
  // Three style-4 lines per point for the details page.
  void WriteWorkingPointTable(DetailsLineList& lines) const;
  // The (X, Y) of the points of the curve kind's condition: 2 "0", 3 "1", 4 "2".
  void GetCurvePoints(SpeedValuePoints& points, int curveKind) const;
  // The store key of a page value of this list below the session.
  CLunexString PageKey(const CLunexString& session, const CLunexString& name) const;

  // ---- Search (DirectSelectionSearch.cpp) ----
  // The library's candidates judged against the points; owned by the caller. The report
  // receives the failure reasons, messages and texts.
  virtual CDrives* Search(CSearchReport& report);
  // The drive at the page's row judged against the points; the drive's working points are
  // renewed. False when the library's request fails or a point is above its curve, or the
  // brake option cannot be met; true without a selected drive or for an invalid drive.
  [[nodiscard]] virtual bool TestDrive();
  // The points of the three conditions against the family's curves; the flag 4, 2 or 1 of
  // category 3 goes to the report's drive under test for the first that fails.
  [[nodiscard]] virtual bool TestWorkingPoints(CSearchReport& report, const CWorkingPointsData& table,
                                               const CDirectPointSet& points, CDrive* drive);
  virtual void FillSpeedPointSet(CDirectPointSet& points) const;
  // False with "ERROR_SPEED_TOO_BIG" (translated) for a speed above 100000, else the filter's
  // check.
  [[nodiscard]] bool CheckSpeeds(CLunexString& errorText, const CLunexString& session);
  // The selection and results cleared, Search, and the report's log file when it is kept.
  void RunSearch();
  // The motor list of the search into motors: 100 when preferred types leave no motor, 1 to 3
  // when the preselection fails, 0 or below to go on.
  int32_t Preselect(ABaseDirectFilter& filter, CLunexString& motors, const CCorvaneParameters& parameters,
                    bool usePreferred);
  // The controller list of the search; false when it is empty.
  [[nodiscard]] bool BuildControllerList(CLunexString& controllers, const CCorvaneParameters& parameters,
                                         const ABaseDirectFilter& filter, bool usePreferred) const;
  // The largest Y value per condition; true when one is above 0.
  [[nodiscard]] bool GetConditionMaxima(double& maximum, double& shortTime, double& continuous) const;
  [[nodiscard]] bool StoreBrakeValues(CDrive* drive, ABaseDirectFilter* filter);
  void CalculateDCBusForDrives(CDrives& drives, ABaseDirectFilter* filter);
  // The failure report into a new temporary file whose address goes to the page's
  // "FAILURE_REPORT" ("" when it could not be written).
  void WriteFailureReport(const CLunexString& session);
  // Preselect with the filter's settings; the report's texts say why it failed.
  int32_t PreselectWithFilter(CLunexString& motors);
  // The staged search's start: page read, points checked, report cleared, controller list made,
  // selection and results emptied. Stop is set when the search cannot go on. True.
  [[nodiscard]] bool PrepareStagedSearch(CLunexString& errorText, bool& stop, const CLunexString& session);
  // One stage: the motor type's candidates judged and appended to the results; the stage's
  // drives are returned (owned by the caller). Stop is set at the maximum (with the message)
  // and after a cancel.
  CDrives* StagedSearch(CLunexString& message, bool& headersSet, bool& cancelled, bool& stop,
                        const CLunexString& motorType);
  // The staged search's end: headers, selection, failure report, DC-bus values, page values.
  [[nodiscard]] bool FinishSearch(CLunexString& failureReport, int& selectedRow, const CLunexString& session);
  // The progress the searches report to; null for none. Not owned.
  void SetProgress(IDirectSelectionProgress* progress) { m_progress = progress; }
  IDirectSelectionProgress* GetProgress() const { return m_progress; }

  // The filter, made with CreateFilter and initialised for "CDirectSelectionController" and the
  // list name on first use; null when the family gives none.
  ABaseDirectFilter* GetFilter();
  // The details assistant: refreshed with the selected drive and the filter when it exists;
  // otherwise made with CreateDetailsAssistant and, with an axis controller, initialised.
  // Null when the family gives none.
  CDetailsAssistent* GetDetailsAssistant();
  // A null axis keeps the one held.
  void SetAxisController(CAxisDesignController* axis);
  // A clone of the drive replaces the selected drive; null changes nothing.
  void SetSelectedDrive(const CDrive* drive);
  // The family's DC-bus values of the drive, when the family has a calculator.
  void CalculateDCBusForDrive(CDrive* drive);

  CDrives& GetResults() { return *m_results; }
  const CDrives& GetResults() const { return *m_results; }
  CDrive* GetSelectedDrive() const { return m_selectedDrive.get(); }
  // The row of the selected drive as last taken from the page; -1 for none.
  int GetCurrentIndex() const { return m_selectedIndex; }
  CSearchReport& GetSearchReport() { return *m_searchReport; }
  CAxisDesignController* GetAxisController() const { return m_axis; }
  std::vector<WorkingPoint>& GetWorkingPoints() { return m_workingPoints; }
  const std::vector<WorkingPoint>& GetWorkingPoints() const { return m_workingPoints; }
  const CLunexString& GetStagedControllerList() const { return m_stagedControllerList; }
  void SetStagedControllerList(const CLunexString& list) { m_stagedControllerList = list; }

protected:
  // The translation of the key for the codes 1, 2 and 3; "" for any other code.
  static CLunexString TranslatePreselectionError(int code, const char* const (&keys)[3]);
  // The library's candidates for the motors and controllers with the parameters' supply; the
  // library's last error text into error when the request fails or finds nothing. The worker
  // answers here.
  [[nodiscard]] virtual bool FindCandidates(CDrives& candidates, const CCorvaneParameters& parameters,
                                            const CLunexString& motors, const CLunexString& controllers,
                                            CLunexString& error);

private:
  // The candidates judged one by one (report index firstIndex + i); the passing ones cloned into
  // kept. Stop is set after a cancel or when kept holds maximum drives; answers whether the
  // user cancelled. The filter must exist.
  [[nodiscard]] bool JudgeDirectCandidates(CSearchReport& report, CDrives& candidates, CDrives& kept,
                                           const CDirectPointSet& points, const CLunexString& speeds,
                                           CCorvaneParameters& parameters, bool usePreferred, int maximum,
                                           int32_t firstIndex, const char* progressKey, bool& stop);

  std::unique_ptr<ABaseDirectFilter> m_filter;
  std::unique_ptr<CDetailsAssistent> m_detailsAssistant;
  std::unique_ptr<CDrives> m_results;
  std::unique_ptr<CDrive> m_selectedDrive;
  int m_selectedIndex = -1;
  std::unique_ptr<CSearchReport> m_searchReport;
  CAxisDesignController* m_axis = nullptr;
  std::vector<WorkingPoint> m_workingPoints;
  CLunexString m_stagedControllerList;
  IDirectSelectionProgress* m_progress = nullptr;
};
