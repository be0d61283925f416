// CMotorSelectionController.h - the base of an axis's motor-selection page controllers: the
// operations through which the project, the search built-ins of the web front end, the details
// pages and the printed report reach the drive, filter and searches of the axis.
//
// This base answers as a controller without a selection: no drive, no filter, no search (null,
// false, empty, code 0). The page controllers override what they serve. The owner is the axis
// (CAxisDesignController).
#pragma once

#include <cstdint>
#include <vector>

#include "mechanics/framework/CBaseController.h"

class ABaseDCBusCalculator;
class ABaseFilter;
class ABaseTechnicalSearchData;
class ABaseTechnicalSearchDataCache;
class CAxisDesignController;
class CDetailsAssistent;
class CDrive;
class CDrives;
class CLunexStringList;
class CSearchReport;

class CMotorSelectionController : public CBaseController {
public:
  CMotorSelectionController() = default;
  CMotorSelectionController(const CMotorSelectionController& other) = default;

  [[nodiscard]] bool Load(const CLunexString& node) override;
  [[nodiscard]] bool Save(const CLunexString& node) override;
  [[nodiscard]] bool WriteReportSection(CReportContext& context, const CLunexString& section) override;
  // The rows of the report section by its title; false when the controller has none.
  [[nodiscard]] virtual bool WriteReportRows(std::vector<CLunexStringList>& rows,
                                             const CLunexString& section);
  CLunexString GetApplicationKey() const override { return "COMMON"; }
  [[nodiscard]] bool OnDialogEvent(bool& handled, const CLunexString& session, const CLunexString& event,
                                   const CLunexString& dialog) override;
  virtual bool HasSelectedDrive() { return false; }
  virtual CDrive* GetSelectedDrive() { return nullptr; }
  virtual CDetailsAssistent* GetDetailsAssistant() { return nullptr; }
  // A new result list owned by the caller; null without a search.
  virtual CDrives* Search(CSearchReport& report);
  [[nodiscard]] virtual bool StagedBuildTechnicalSearchData(CLunexString& errorText, bool& stop,
                                                            const CLunexString& session);
  [[nodiscard]] virtual bool FinishSearch(CLunexString& errorFile, int& selectedRow,
                                          const CLunexString& session);
  // The calculator for the drive and filter, owned by the caller; null without one.
  [[nodiscard]] virtual ABaseDCBusCalculator* CreateDCBusCalculator(ABaseTechnicalSearchData* searchData,
                                                                    CDrive* drive, ABaseFilter* filter,
                                                                    ABaseTechnicalSearchDataCache* cache);
  [[nodiscard]] virtual ABaseFilter* CreateFilter() { return nullptr; }
  virtual ABaseFilter* GetFilter() { return nullptr; }
  [[nodiscard]] virtual CDetailsAssistent* CreateDetailsAssistant() { return nullptr; }
  virtual void WriteMotorList(const CLunexString& session);
  virtual void RemoveMotorList(const CLunexString& session);
  virtual CLunexString GetPreselectionErrorText(int code);
  virtual int32_t PreselectWithFilter(CLunexString& motors);
  // One stage of a staged search; a new list owned by the caller, null without a search.
  virtual CDrives* StagedSearch(CLunexString& message, bool& headersSet, bool& cancelled, bool& stop,
                                const CLunexString& session, const CLunexString& motorType);

  // The owner as the axis; null when it is none.
  CAxisDesignController* GetAxisController() const;
};
