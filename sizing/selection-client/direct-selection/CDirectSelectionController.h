// CDirectSelectionController.h - the motor-selection page controller of an axis whose drive is
// chosen directly on the page "IDD_DIRECT_SELECTION": four lists, one handler each
// ("ROTATIVE", "LINEAR", "S1", "MAIN_SPINDLE"), and the list the page shows decides which
// handler an operation goes to.
//
// Design notes:
// 1. Handlers appear on first use and live as long as the controller; each getter hands its
//    handler the axis that owns the controller.
// 2. The accessors (drive, filter, details, report, curves) use the stored list name, or the
//    page's list of the session being served when none is stored, without storing it; the
//    search and page operations always read the page's list.
// 3. A page that never named its list shows "ROTATIVE".
#pragma once

#include <memory>

#include "selection-client/direct-selection/ADirectSelectionHandler.h"
#include "selection-client/motor-selection/CMotorSelectionController.h"

class CServoRotativeSelectionHandler;
class CServoLinearSelectionHandler;
class CS1SelectionHandler;
class CMainSpindleSelectionHandler;

class CDirectSelectionController : public CMotorSelectionController {
public:
  static const CRuntimeClass kRuntimeClass;

  CDirectSelectionController();
  // The base's copy, a clone of each handler the other has, and the list name.
  CDirectSelectionController(const CDirectSelectionController& other);
  ~CDirectSelectionController() override;

  const CRuntimeClass* GetRuntimeClass() const override { return &kRuntimeClass; }
  [[nodiscard]] CBaseController* Clone() const override { return new CDirectSelectionController(*this); }
  // "SEARCH_LIST", then the four lists in order; stops at the first that fails (false).
  [[nodiscard]] bool Load(const CLunexString& node) override;
  // "__VERSION__" 5.0, "SEARCH_LIST" and all four lists (each created when needed); false when
  // the node takes no values or a list does not save (the others are still saved).
  [[nodiscard]] bool Save(const CLunexString& node) override;
  [[nodiscard]] bool WriteReportRows(std::vector<CLunexStringList>& rows,
                                     const CLunexString& section) override;
  [[nodiscard]] bool OnDialogEvent(bool& handled, const CLunexString& session, const CLunexString& event,
                                   const CLunexString& dialog) override;
  bool IsDirectSelection() const override { return true; }
  bool HasSelectedDrive() override;
  CDrive* GetSelectedDrive() override;
  CDetailsAssistent* GetDetailsAssistant() override;
  CDrives* Search(CSearchReport& report) override;
  [[nodiscard]] bool StagedBuildTechnicalSearchData(CLunexString& errorText, bool& stop,
                                                    const CLunexString& session) override;
  [[nodiscard]] bool FinishSearch(CLunexString& errorFile, int& selectedRow,
                                  const CLunexString& session) override;
  [[nodiscard]] ABaseDCBusCalculator* CreateDCBusCalculator(ABaseTechnicalSearchData* searchData,
                                                            CDrive* drive, ABaseFilter* filter,
                                                            ABaseTechnicalSearchDataCache* cache) override;
  // The current handler's filter and details assistant; they stay owned by the handler.
  [[nodiscard]] ABaseFilter* CreateFilter() override;
  ABaseFilter* GetFilter() override;
  [[nodiscard]] CDetailsAssistent* CreateDetailsAssistant() override;
  void WriteMotorList(const CLunexString& session) override;
  void RemoveMotorList(const CLunexString& session) override;
  CLunexString GetPreselectionErrorText(int code) override;
  int32_t PreselectWithFilter(CLunexString& motors) override;
  CDrives* StagedSearch(CLunexString& message, bool& headersSet, bool& cancelled, bool& stop,
                        const CLunexString& session, const CLunexString& motorType) override;

  ADirectSelectionHandler* GetSafeServoRotativeHandler();
  ADirectSelectionHandler* GetSafeServoLinearHandler();
  ADirectSelectionHandler* GetSafeS1Handler();
  ADirectSelectionHandler* GetSafeMainSpindleHandler();
  // The handler of the list name; null for "" and any other name.
  ADirectSelectionHandler* GetCurrentHandler(const CLunexString& listName);
  // "DLGDATA.DLGVARS.IDD_DIRECT_SELECTION.SEARCH_LIST" below the session; "ROTATIVE" when
  // absent or empty.
  static CLunexString GetListNameFromPage(const CLunexString& session);
  static void WriteListNameToPage(const CLunexString& session, const CLunexString& listName);
  void WriteWorkingPointDetails(DetailsLineList& lines);
  void GetWorkingPointsForCurve(SpeedValuePoints& points, int curveKind) override;
  const CLunexString& GetListName() const { return m_listName; }

private:
  // The handler of the stored list name, or of the served session's page without one.
  ADirectSelectionHandler* GetAccessorHandler();
  // The handler of the session's page list.
  ADirectSelectionHandler* GetPageHandler(const CLunexString& session);
  template <class Handler>
  ADirectSelectionHandler* GetSafeHandler(std::unique_ptr<Handler>& handler);

  std::unique_ptr<CServoRotativeSelectionHandler> m_servoRotative;
  std::unique_ptr<CServoLinearSelectionHandler> m_servoLinear;
  std::unique_ptr<CS1SelectionHandler> m_s1;
  std::unique_ptr<CMainSpindleSelectionHandler> m_mainSpindle;
  CLunexString m_listName;
};
