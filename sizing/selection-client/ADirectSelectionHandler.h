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

#include <iosfwd>
#include <memory>
#include <vector>

#include "foundation/text/CLunexString.h"

class ABaseDCBusCalculator;
class ABaseDirectFilter;
class ABaseFilter;
class CAxisDesignController;
class CDetailsAssistent;
class CDrive;
class CDrives;
class CSearchReport;

// A point as the page delivered it: the X value (speed or velocity), the Y value (torque or
// force) and the condition "0", "1" or "2" that names the limit it is checked against (any other
// text: no condition).
struct WorkingPoint {
  CLunexString xValue = "0";
  CLunexString yValue = "0";
  CLunexString condition = "0";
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
  virtual ADirectSelectionHandler* Clone() const = 0;
  // The details assistant's ShortDescription element of the selected drive as one line (indent,
  // element, line end), its attribute values escaped for XML; then the drive's long description.
  // False without a selected drive (the line is still written when an assistant exists) and
  // without a details assistant (nothing written).
  virtual bool WriteShortDescription(std::ostream& out, const CLunexString& indent);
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
  virtual bool Load(const CLunexString& node);
  // "__VERSION__" 5.0, the filter, the selection, the working points and, when the project
  // setting "PROJECT.SETTINGS.SAVESEARCHRESULTS" is not "false", the results. False when the
  // filter or the selected drive does not save; after a failed filter save the drive is not
  // saved.
  virtual bool Save(const CLunexString& node);
  // The family's DC-bus calculator for the drive; owned by the caller, null when the family has
  // none.
  virtual ABaseDCBusCalculator* CreateDCBusCalculator(CDrive* drive, ABaseFilter* filter) = 0;
  // The translated message of a failed preselection: 1 "ERROR_PRESELECTION_M_MAX",
  // 2 "ERROR_PRESELECTION_M_NENN", 3 "ERROR_PRESELECTION_M_MAX_M_NENN"; "" for any other code.
  virtual CLunexString GetPreselectionErrorText(int code) const;
  // The family's details assistant and direct filter; owned by the caller, null when the family
  // has none.
  virtual CDetailsAssistent* CreateDetailsAssistant() = 0;
  virtual ABaseDirectFilter* CreateFilter() = 0;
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

private:
  std::unique_ptr<ABaseDirectFilter> m_filter;
  std::unique_ptr<CDetailsAssistent> m_detailsAssistant;
  std::unique_ptr<CDrives> m_results;
  std::unique_ptr<CDrive> m_selectedDrive;
  int m_selectedIndex = -1;
  std::unique_ptr<CSearchReport> m_searchReport;
  CAxisDesignController* m_axis = nullptr;
  std::vector<WorkingPoint> m_workingPoints;
  CLunexString m_stagedControllerList;
};
