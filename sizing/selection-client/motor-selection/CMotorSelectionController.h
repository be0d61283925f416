// CMotorSelectionController.h - the base of an axis's motor-selection page controllers: the
// search for motors and drives that carry the axis's load, the selected drive and the operations
// through which the axis, the project, the search built-ins, the details pages and the printed
// report reach them.
//
// One concrete controller exists per application and mechanism; it supplies the family's
// filter, tester, DC-bus calculator, search data and details assistant through the factory
// operations (Create...), and this base runs everything else with them. The axis
// (CAxisDesignController, the owner) hands it its mechanics and motion-profile controllers.
//
// Ownership: the controller owns its result list, selected drive (always a clone, never a row of
// the results), search data, filter, details assistant and search report; the two controllers
// and the installed progress are borrowed.
//
// Design notes:
// 1. The result list and the search report exist from construction to destruction; an operation
//    that replaces the list creates the next one before it returns.
// 2. The filter, the details assistant and the search data appear on first use (GetFilter,
//    GetDetailsAssistant, a search or a load) and only through the factories; a factory that
//    gives nothing is tolerated everywhere.
// 3. A search (MotorSearch.cpp) replaces the result list and the search data; row 0 of its list
//    is the simulated drive, the found drives follow in the library's order.
#pragma once

#include <cstdint>
#include <iosfwd>
#include <memory>
#include <vector>

#include "catalogue/objects/CQNTechvalue.h"
#include "mechanics/axis/IMotorSelection.h"
#include "mechanics/framework/CBaseController.h"

class ABaseDCBusCalculator;
class ABaseFilter;
class ABaseTechnicalSearchData;
class ABaseTechnicalSearchDataCache;
class ABaseTechnicalTester;
class ACachedTechnicalSearchData;
class CAxisDesignController;
class CCorvaneParameters;
class CDetailsAssistent;
class CDrive;
class CDrives;
class CLunexStringList;
class CPhaseTechnicalValues;
class CSearchReport;
class IDirectSelectionProgress;

class CMotorSelectionController : public CBaseController, public IMotorSelection {
public:
  // The version Save writes; Load of an older record keeps nothing.
  static constexpr double kControllerVersion = 5.0;
  // The page key of the result table below the session.
  static constexpr const char* kMotorListKey = "DLGDATA.DLGVARS.IDD_MOTORSEARCH.MOTORS";
  // The header of the inertia-ratio column the search appends.
  static constexpr const char* kInertiaRatioHeader = "JExt/JM";

  // Init.
  CMotorSelectionController();
  // The other's named values, Init, then CopyFrom.
  CMotorSelectionController(const CMotorSelectionController& other);
  ~CMotorSelectionController() override;

  // ---- Project, report and page ----
  // The details assistant's ShortDescription line (attribute values escaped for XML), then the
  // selected drive's long description. False without a details assistant (nothing written) and
  // without a selected drive.
  [[nodiscard]] bool WriteShortDescription(std::ostream& stream, const CLunexString& indent) override;
  // Below the node: the selection, the filter and the search data rebuilt from the current
  // mechanics and motion profile, the selected drive with its cache and DC-bus values, the
  // result list. False, with an empty list and nothing selected, for a record older than
  // version 5.0 or without a version; otherwise LoadResults.
  [[nodiscard]] bool Load(const CLunexString& node) override;
  // "__VERSION__" 5.0, the filter below "FILTER", "IS_SELECTION", the selected drive below
  // "SELECTED_DRIVE" (only while the filter saved) and, unless the project setting
  // "PROJECT.SETTINGS.SAVESEARCHRESULTS" is "false", the result list. False when the filter or
  // the drive did not save.
  [[nodiscard]] bool Save(const CLunexString& node) override;
  // Appends the section's rows (WriteReportRows) to the context; false, nothing added, when
  // there are none.
  [[nodiscard]] bool WriteReportSection(CReportContext& context, const CLunexString& section) override;
  // The rows of the report section by its title; false when the controller has none.
  [[nodiscard]] virtual bool WriteReportRows(std::vector<CLunexStringList>& rows,
                                             const CLunexString& section);
  CLunexString GetApplicationKey() const override { return "COMMON"; }

  // ---- The motor-search page (MotorSearchPage.cpp) ----
  // The page keys below the session: the selected row ("0" the simulated drive, "-1" none), the
  // web path of the failure report, and the mark of a visit to the details page.
  static constexpr const char* kSelectedRowKey = "DLGDATA.DLGVARS.IDD_MOTORSEARCH.MOTOR_SELECTED";
  static constexpr const char* kFailureReportKey = "DLGDATA.DLGVARS.IDD_MOTORSEARCH.FAILURE_REPORT";
  static constexpr const char* kNoRetestKey = "TMP.DO_NOT_RETEST_AFTER_DETAILS";
  // The page that explains a search without result (its values below the session), the button
  // of the search page that opens it, and the mark of a visit to it: back on the search page the
  // search's failure report is linked again.
  static constexpr const char* kFailureReportDialog = "IDD_SEARCH_REPORT";
  static constexpr const char* kFailureReportPageKey = "DLGDATA.DLGVARS.IDD_SEARCH_REPORT";
  static constexpr const char* kFailureReportEvent = "IDC_FAILURE_REPORT_BUTTON";
  static constexpr const char* kBackFromReportKey = "TMP.BACK_FROM_SEARCH_REPORT";
  // The events of the five motor-search pages and the four details pages (handed to the details
  // assistant with the selected row); other pages are ignored. handled is false only for
  // "IDC_SAVE_UNFINISHED_BUTTON". Always true.
  [[nodiscard]] bool OnDialogEvent(bool& handled, const CLunexString& session, const CLunexString& event,
                                   const CLunexString& dialog) override;
  // The axis's required values onto the page below the session; nothing here.
  virtual void WritePageValues(const CLunexString& /*session*/) {}
  // The stored row when its whole text is a decimal number below the number of result rows;
  // -1 otherwise.
  int GetSelectedIndex(const CLunexString& session) const;
  // Row "0" when the simulated drive is the only one, else "1"; nothing without rows.
  void SelectFirstDrive(const CLunexString& session);
  // The stored row's drive copied into the selection; nothing without a valid row.
  void SelectDriveAtIndex(const CLunexString& session);
  // The first result row equal to the selected drive stored as the page's row; false without
  // selection or such a row.
  [[nodiscard]] bool ReselectDrive(const CLunexString& session);
  // Whether the selected drive still passes for the axis as it is now: the search data built
  // again must equal the stored one, the drive's new cache the filed one, and a real drive must
  // pass its tester again. False without search data or a valid selection.
  [[nodiscard]] bool RetestSelectedDrive();
  // The search report into a new temporary ".txt" file (registered for clean-up) and its web
  // path at kFailureReportKey; "" there when it cannot be written.
  void WriteFailureReport(const CLunexString& session);
  // The filter's choices read from the page, written to it (with the result table), changed by
  // one control, or reset to the defaults; nothing without a filter.
  void ReadFilterFromDialog(const CLunexString& session);
  void WriteFilterToDialog(const CLunexString& session);
  void OnFilterComboChanged(const CLunexString& session, const CLunexString& event);
  void OnFilterChanged(const CLunexString& session);

  // ---- What the axis asks (IMotorSelection) ----
  void SetControllers(CBaseController* mechanics, CBaseController* motionProfile) override;
  bool IsDirectSelection() const override { return false; }
  bool HasSelectedDrive() override { return m_selectedDrive != nullptr; }
  // GetListKind.
  CLunexString GetSearchListType() override;
  // WriteResultLabels.
  CLunexString GetSummaryText() override { return WriteResultLabels(); }
  // The details assistant's motor type, series, controller type, additional component and
  // cooling text of the selected drive; false without a selected drive or an assistant that
  // holds it.
  [[nodiscard]] bool GetDriveTexts(DriveTexts& texts) override;

  // ---- Selection and details ----
  virtual CDrive* GetSelectedDrive() { return m_selectedDrive.get(); }
  // The assistant refreshed with the selected drive, the filter and the search data; made with
  // CreateDetailsAssistant (and, under an axis, initialised) on first use. Null without one.
  CDetailsAssistent* GetDetailsAssistant() override;
  // A clone of the drive replaces the selection; null changes nothing.
  void SetSelectedDrive(const CDrive* drive);
  void DeleteDetailsAssistant();
  // The details assistant initialised again with the selection, the axis, filter and search
  // data, when there is one and the owner is an axis.
  void RefreshDetailsAssistant();

  // ---- Values of the other two controllers ----
  // The motion profile's named technical value in the unit; 0 in the unit without a profile.
  virtual CQNTechvalue GetProfileValue(const CLunexString& name, const CLunexString& unit);
  // The mechanics' named technical value in the unit; 0 in the unit without mechanics.
  virtual CQNTechvalue GetMechanicsValue(const CLunexString& name, const CLunexString& unit);
  // The mechanics hold the name and its number is above 0.
  virtual bool IsMechanicsValuePositive(const CLunexString& name);
  // The mechanics' integer value; false without mechanics or value.
  [[nodiscard]] bool GetMechanicsInt(const CLunexString& name, int& value) const;
  // The summary of the required values the axis shows; "" here.
  virtual CLunexString WriteResultLabels() { return CLunexString(); }
  // The mechanics' moved mass "MID_SHIFTED_MASS" (unit "28") plus the phase's additional mass
  // when a phase is given; invalid parts give 0.
  virtual CQNTechvalue GetMovedMass(const CPhaseTechnicalValues* phase);

  // ---- Search (MotorSearch.cpp) ----
  // The whole search as the page starts it: the report cleared, the result list replaced (the
  // simulated drive alone when nothing was found) and, when the setting asks for it, the
  // report's log file written.
  void RunSearch();
  // A new result list owned by the caller; null only when no list can be made.
  virtual CDrives* Search(CSearchReport& report);
  // ---- Staged search for scripts (StagedMotorSearch.cpp) ----
  // Prepares a staged search: the page's filter read and checked, the controller types of every
  // stage chosen, the selection dropped (row "-1"), the search data built and the result list
  // holding the simulated drive. The message, the report's error text and stop tell why the
  // script must not go on (invalid filter, no controller types, no motion profile, cancel).
  // Always true.
  [[nodiscard]] virtual bool StagedBuildTechnicalSearchData(CLunexString& errorText, bool& stop,
                                                            const CLunexString& session);
  // Ends a staged search: with found drives the selection is kept when found again, else the
  // first found drive is selected, and its row goes to selectedRow; without, the selection goes
  // and the failure report's web path goes to errorFile. The filter and the table are written to
  // the page. Always true.
  [[nodiscard]] virtual bool FinishSearch(CLunexString& errorFile, int& selectedRow,
                                          const CLunexString& session);
  // The family's tester of the search data, owned by the caller; null here.
  [[nodiscard]] virtual ABaseTechnicalTester* CreateTester(ABaseFilter* filter,
                                                           ABaseTechnicalSearchData* searchData);
  // The calculator for the drive and filter, owned by the caller; null without one.
  [[nodiscard]] virtual ABaseDCBusCalculator* CreateDCBusCalculator(ABaseTechnicalSearchData* searchData,
                                                                    CDrive* drive, ABaseFilter* filter,
                                                                    ABaseTechnicalSearchDataCache* cache);
  [[nodiscard]] virtual ABaseFilter* CreateFilter() { return nullptr; }
  // The result list replaced by one holding only the simulated drive, with the list kind's
  // default headers.
  virtual void BuildSimulatedResult();
  // A new search data object of the application, owned by the caller; null here.
  [[nodiscard]] virtual ABaseTechnicalSearchData* CreateTechnicalSearchData() { return nullptr; }
  // The motion-profile flag set, then the search data's reading of the motion profile; false
  // when it has none.
  [[nodiscard]] virtual bool BuildTechnicalSearchData(ABaseTechnicalSearchData* searchData,
                                                      ABaseFilter* filter, CSearchReport& report);
  // The motor-dependent loads of the drive (null: the simulated drive), owned by the caller;
  // null here.
  [[nodiscard]] virtual ABaseTechnicalSearchDataCache* CalculateDriveCache(
      ACachedTechnicalSearchData* searchData, CDrive* drive, ABaseFilter* filter, const CLunexString& indent,
      CSearchReport& report);
  virtual bool UsesDriveCache() const { return true; }
  // The search data's answer; false without search data.
  virtual bool HasWeightMoment() const;
  // The mechanics inputs into the report; nothing here.
  virtual void TraceMechanicsInputs(const CLunexString& indent, CSearchReport& report);
  // The filter, made with CreateFilter and initialised for the two controllers' classes on first
  // use; null when the family has none.
  virtual ABaseFilter* GetFilter();
  [[nodiscard]] virtual CDetailsAssistent* CreateDetailsAssistant() { return nullptr; }
  // The filter's controls below the path; the brake by weight moment offered with one.
  [[nodiscard]] virtual bool FillFilterControls(const CLunexString& session);
  // True for the five motor-search pages of the families.
  virtual bool IsMotorSearchDialog(const CLunexString& dialog) const;
  // The result table at kMotorListKey below the session.
  virtual void WriteMotorList(const CLunexString& session);
  virtual void RemoveMotorList(const CLunexString& session);
  // kInertiaRatioHeader appended to headers that are not empty and do not hold it yet (headers
  // taken over from an earlier list may have it); nothing for null.
  virtual void AddInertiaRatioHeader(CDrives* drives);
  // The load's required maximum and rated torque (force), true when known; false here.
  [[nodiscard]] virtual bool GetRequiredValues(double& maximum, double& rated,
                                               ACachedTechnicalSearchData* searchData);
  // The translated message of preselection code 1, 2 or 3; "" for any other code.
  virtual CLunexString GetPreselectionErrorText(int code);
  // ABaseFilter::Preselect with the page's filter, the search data and the preferred-types
  // setting; the motor list into motors. 0 without a filter.
  virtual int32_t PreselectWithFilter(CLunexString& motors);
  // One stage of a staged search: the library asked for the motor type, its passing drives
  // appended to the result list up to the maximum number of results (message "Msg_TooManyDrives"
  // and stop when it is reached). Returns a new list owned by the caller with the drives of this
  // stage that the result list took; headersSet only on the first stage that got this far.
  virtual CDrives* StagedSearch(CLunexString& message, bool& headersSet, bool& cancelled, bool& stop,
                                const CLunexString& session, const CLunexString& motorType);
  // StagedSearch for a script: the stage's column titles (first stage only, else none) and its
  // rows as texts. False, with stop on cancel and otherwise a message, when no list came back.
  [[nodiscard]] bool SearchForScript(bool& cancelled, CLunexString& message, CLunexStringList& headers,
                                     std::vector<CLunexStringList>& rows, bool& stop,
                                     const CLunexString& session, const CLunexString& motorType);
  // The preselected motor types for scripts: on a failed preselection the report's message is
  // set and the error flag raised, the list stays empty. True.
  [[nodiscard]] bool GetMotorsForScript(bool& error, CLunexStringList& motorTypes);

  // "BuildTechnicalSearchData:", then with a motion profile, search data and filter
  // " Mechanical Input Data", the mechanics inputs and BuildTechnicalSearchData's answer; false
  // without them.
  [[nodiscard]] bool TraceTechnicalSearchData(CSearchReport& report, ABaseTechnicalSearchData* searchData,
                                              ABaseFilter* filter);
  // The simulated drive as row 0 of the list with its cache and DC-bus values; null (nothing
  // added) without tester or cached search data.
  CDrive* AddSimulatedDrive(ABaseTechnicalTester* tester, CDrives& results,
                            ABaseTechnicalSearchData* searchData, CSearchReport& report);
  // The installed progress prepared for a search (title, text, cancel text, range 1, no cancel
  // button); without one the search shows nothing and is never cancelled.
  void PrepareProgressWindow();
  // The installed progress prepared for a staged search (title, abort text, cancel text) with its
  // cancel button.
  void PrepareProgressManager();

  // ---- Lists, results and checks ----
  // The filter's list kind ("ROTATIVE", "LINEAR", ...) into the text, which is returned; "" without
  // a filter.
  CLunexString& GetListKind(CLunexString& text);
  // The family's DC-bus values of the drive, when it has a calculator.
  void CalculateDCBusForDrive(CDrive* drive, ABaseTechnicalSearchData* searchData);
  // The filter's check of the page input; true without a filter.
  [[nodiscard]] bool ValidateFilter(CLunexString& message, const CLunexString& session);
  // A new list read from below the node, each row's cache computed when missing. True without a
  // stored list ("RESULT_ARRAY_SIZE" absent); false without cached search data or filter.
  [[nodiscard]] bool LoadResults(const CLunexString& node);
  // The result list below the node; always true.
  [[nodiscard]] bool SaveResults(const CLunexString& node);

  CDrives& GetResults() { return *m_results; }
  CSearchReport& GetSearchReport() { return *m_searchReport; }
  ABaseTechnicalSearchData* GetSearchData() const { return m_searchData.get(); }
  CBaseController* GetMechanicsController() const { return m_mechanicsController; }
  CBaseController* GetMotionProfileController() const { return m_motionProfileController; }
  // The owner as the axis; null when it is none.
  CAxisDesignController* GetAxisController() const;

protected:
  // Takes ownership of the search data, deleting the one held before.
  void SetSearchData(std::unique_ptr<ABaseTechnicalSearchData> searchData);
  // The library's candidates for the motors and controllers; the library's last error text
  // into error when the request fails or finds nothing. The worker answers here.
  [[nodiscard]] virtual bool FindCandidates(CDrives& candidates, const CCorvaneParameters& parameters,
                                            const CLunexString& motors, const CLunexString& controllers,
                                            CLunexString& error);

private:
  // New empty results and report, every other member empty.
  void Init();
  // The other's controllers, results, selection, search data and filter (clones); a new report,
  // no progress and no details assistant.
  void CopyFrom(const CMotorSelectionController& other);
  // "INIT" of the page: the selection kept (back from the details page, or still passing) or
  // dropped with the results, the required values and the filter's controls written, and the
  // simulated drive as the result list when there is none.
  void OpenPage(const CLunexString& session);
  // The search button: a valid filter searches, a result without found drives writes the failure
  // report, the selection is kept when it is found again, else the first drive is selected.
  void SearchFromPage(const CLunexString& session);
  // The cache of the drive (null: the simulated drive) filed in the search data under the
  // tester's id, computed and filed when missing; the id is stored in the carrier, the record
  // that stands for the drive. Null without cached search data, id or cache.
  ABaseTechnicalSearchDataCache* FindOrCalculateCache(ABaseTechnicalTester& tester,
                                                      ACachedTechnicalSearchData* searchData, CDrive& carrier,
                                                      CDrive* drive, ABaseFilter* filter,
                                                      CSearchReport& report);
  // The library's candidates judged in order (the report's current drive counted from
  // firstIndex, the progress line from the translation of progressKey); clones of the passing
  // ones with their working points, option digit, utilisation, DC-bus and result values appended
  // to kept, until kept holds the maximum number of results (the answer is then true) or the user
  // cancels (cancelled set). A candidate that repeated marks is neither judged nor kept; tested
  // counts the candidates the tester judged.
  bool TestCandidates(CDrives& candidates, const std::vector<bool>& repeated, CDrives& kept,
                      ABaseTechnicalTester& tester, ACachedTechnicalSearchData* cached,
                      ABaseTechnicalSearchData* searchData, ABaseFilter* filter,
                      const CCorvaneParameters& parameters, bool usePreferred, CSearchReport& report,
                      int firstIndex, const char* progressKey, bool& cancelled, int& tested);
  // Per candidate, whether it equals an earlier one of the list in every named value. The library
  // answers with one run without and one with the controllers' additional components; where
  // neither run chooses a component for a controller, both give the same drive row for row. Such
  // a repeat is one drive offered twice: judged and shown once, so that the result list holds one
  // row per drive and the report counts each drive once. Read before the candidates are judged,
  // which adds to their records.
  static std::vector<bool> FindRepeatedCandidates(const CDrives& candidates);
  // The candidates that are no repeat.
  static int CountOfferedDrives(const std::vector<bool>& repeated);
  // The list kind's default headers of a full search onto the list.
  void SetDefaultHeaders(CDrives& drives);

  CBaseController* m_mechanicsController = nullptr;
  CBaseController* m_motionProfileController = nullptr;
  IDirectSelectionProgress* m_progress = nullptr;
  std::unique_ptr<CDetailsAssistent> m_detailsAssistant;
  std::unique_ptr<CDrives> m_results;
  std::unique_ptr<CDrive> m_selectedDrive;
  std::unique_ptr<ABaseTechnicalSearchData> m_searchData;
  std::unique_ptr<ABaseFilter> m_filter;
  std::unique_ptr<CSearchReport> m_searchReport;
  CLunexString m_searchControllerTypes;
  bool m_stagedResultsStarted = false;
};
