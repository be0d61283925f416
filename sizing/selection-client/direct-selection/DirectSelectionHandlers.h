// DirectSelectionHandlers.h - the four lists of the direct selection page, one class per motor
// family, with the family's criteria, curves, preset button and filter.
//
// Conditions "0", "1" and "2" of a working point check the family's maximum, short-time and
// continuous curve. The linear family works with velocity "v" in "MS_UNIT" (unit id "21") and
// force "F" in "N_UNIT" (unit id "33") and has its own preselection messages.
//
// The families' details assistants and DC-bus calculators belong to the motor-family library,
// which this library cannot link: that library installs its creation functions per list name at
// start-up (InstallDirectSelectionFactories). Until it has, or where it installs none, the
// factories give none, and the handler does without.
#pragma once

#include "selection-client/direct-selection/ADirectSelectionHandler.h"

// The creation functions of one list's DC-bus calculator and details assistant; a null function
// gives none. What they create belongs to the caller.
struct CDirectSelectionFactories {
  ABaseDCBusCalculator* (*createDCBusCalculator)(CDrive* drive, ABaseFilter* filter) = nullptr;
  CDetailsAssistent* (*createDetailsAssistant)() = nullptr;
};

// The functions replace those installed for the list before; false (with a log line, nothing
// installed) for a name that is not one of the four lists. Called at start-up, before any page.
[[nodiscard]] bool InstallDirectSelectionFactories(const CLunexString& listName,
                                                   const CDirectSelectionFactories& factories);
// What is installed for the list; two null functions for one without and for an unknown name.
CDirectSelectionFactories GetDirectSelectionFactories(const CLunexString& listName);

// A row of the family table.
struct CDirectSelectionFamily {
  const char* listName;
  const char* maxCriterion;
  const char* shortTimeCriterion;
  const char* continuousCriterion;
  const char* maxCurve;
  const char* shortTimeCurve;
  const char* continuousCurve;
  const char* presetButton;
};

// What the four families share: the operations answered from their row of the table.
class ADirectSelectionFamilyHandler : public ADirectSelectionHandler {
public:
  explicit ADirectSelectionFamilyHandler(const CDirectSelectionFamily& family) : m_family(family) {}
  ADirectSelectionFamilyHandler(const ADirectSelectionFamilyHandler& other) = default;

  [[nodiscard]] ABaseDCBusCalculator* CreateDCBusCalculator(CDrive* drive, ABaseFilter* filter) override;
  [[nodiscard]] CDetailsAssistent* CreateDetailsAssistant() override;
  CLunexString GetListName() const override { return m_family.listName; }
  CLunexString GetMaxCriterion() const override { return m_family.maxCriterion; }
  CLunexString GetShortTimeCriterion() const override { return m_family.shortTimeCriterion; }
  CLunexString GetContinuousCriterion() const override { return m_family.continuousCriterion; }
  CLunexString GetMaxCurveName() const override { return m_family.maxCurve; }
  CLunexString GetContinuousCurveName() const override { return m_family.continuousCurve; }
  CLunexString GetShortTimeCurveName() const override { return m_family.shortTimeCurve; }
  bool IsPresetButton(const CLunexString& event) const override { return event == m_family.presetButton; }

private:
  const CDirectSelectionFamily& m_family;
};

class CServoRotativeSelectionHandler : public ADirectSelectionFamilyHandler {
public:
  CServoRotativeSelectionHandler();
  CServoRotativeSelectionHandler(const CServoRotativeSelectionHandler& other) = default;
  [[nodiscard]] ADirectSelectionHandler* Clone() const override {
    return new CServoRotativeSelectionHandler(*this);
  }
  [[nodiscard]] ABaseDirectFilter* CreateFilter() override;
};

class CServoLinearSelectionHandler : public ADirectSelectionFamilyHandler {
public:
  CServoLinearSelectionHandler();
  CServoLinearSelectionHandler(const CServoLinearSelectionHandler& other) = default;
  [[nodiscard]] ADirectSelectionHandler* Clone() const override {
    return new CServoLinearSelectionHandler(*this);
  }
  [[nodiscard]] ABaseDirectFilter* CreateFilter() override;
  // 1 "ERROR_PRESELECTION_F_MAX", 2 "ERROR_PRESELECTION_F_NENN", 3
  // "ERROR_PRESELECTION_F_MAX_F_NENN", translated; "" for any other code.
  CLunexString GetPreselectionErrorText(int code) const override;
  CLunexString GetXName() const override { return "v"; }
  CLunexString GetYName() const override { return "F"; }
  CLunexString GetXUnitLabel() const override;
  CLunexString GetYUnitLabel() const override;
  CLunexString GetXUnitId() const override { return "21"; }
  CLunexString GetYUnitId() const override { return "33"; }
};

class CS1SelectionHandler : public ADirectSelectionFamilyHandler {
public:
  CS1SelectionHandler();
  CS1SelectionHandler(const CS1SelectionHandler& other) = default;
  [[nodiscard]] ADirectSelectionHandler* Clone() const override { return new CS1SelectionHandler(*this); }
  [[nodiscard]] ABaseDirectFilter* CreateFilter() override;
};

class CMainSpindleSelectionHandler : public ADirectSelectionFamilyHandler {
public:
  CMainSpindleSelectionHandler();
  CMainSpindleSelectionHandler(const CMainSpindleSelectionHandler& other) = default;
  [[nodiscard]] ADirectSelectionHandler* Clone() const override {
    return new CMainSpindleSelectionHandler(*this);
  }
  [[nodiscard]] ABaseDirectFilter* CreateFilter() override;
};
