// ABaseFilter.h - the user's narrowing of the catalogue for one list kind of the motor search and
// the direct selection.
//
// A filter holds the choices of a search page (cooling, over-temperature, motor and drive family,
// PWM frequency, supply and its voltage and tolerance, frame size, motor type, controller type and
// controller, option, load factor, acceleration time, operating speed, parallel arrangement,
// additional component and the holding brake), exchanges them with project records and page
// values in the value store, checks them and turns them into the library's parameter block.
//
// Design notes:
// 1. Every choice is kept as the text the page shows; numbers are formed only by FillParameters
//    and Validate, by the C library's rules in the "C" locale (a text without a number gives 0).
// 2. The filter never refuses a value: Validate's error text is the only report.
// 3. A record older than version 5.0 (or without a version) loads nothing but the holding-brake
//    option; the other fields keep what they held.
// 4. The three working lists (controllers offered, motor types offered, controllers for the
//    search) and the tolerance bounds belong to the page's controls: copied, never stored.
#pragma once

#include <cstdint>

#include "foundation/text/CLunexString.h"
#include "foundation/text/CLunexStringList.h"
#include "selection-client/corvane/CCorvaneParameters.h"
#include "selection-client/filters/CHoldingBrakeOption.h"

class ACachedTechnicalSearchData;
class CMotorSelectionController;

class ABaseFilter {
public:
  // The list kind of the servo list of synchronous motors, which SetDefaults chooses.
  static constexpr int32_t kServoListKind = 5;
  // Preselect's answer when preferred types leave no motor type.
  static constexpr int32_t kNoPreferredMotors = 100;
  // The version SaveCommon writes; older records load only the brake option.
  static constexpr double kFilterVersion = 5.0;
  // The linear motors' family code: its filters choose an enclosure, which its type codes carry.
  static constexpr const char* kLinearMotorFamily = "YVN";

  ABaseFilter() = default;
  ABaseFilter(const ABaseFilter& other) = default;
  ABaseFilter& operator=(const ABaseFilter& other) = delete;
  virtual ~ABaseFilter() = default;

  // A new filter of the same class with every value; owned by the caller.
  [[nodiscard]] virtual ABaseFilter* Clone() const = 0;
  // The family's own keys, then LoadCommon / SaveCommon.
  [[nodiscard]] virtual bool Load(const CLunexString& path) = 0;
  [[nodiscard]] virtual bool Save(const CLunexString& path) = 0;
  // Page values below the base path joined with GetDialogRoot, into and out of the filter.
  [[nodiscard]] virtual bool ReadDialog(const CLunexString& basePath) = 0;
  [[nodiscard]] virtual bool WriteDialog(const CLunexString& basePath) = 0;
  // "ROTATIVE", "LINEAR", "S1" or "MAIN_SPINDLE".
  virtual CLunexString GetListName() const = 0;
  virtual CLunexString GetDialogRoot() const { return "DLGDATA.DLGVARS.IDD_MOTORSEARCH"; }
  // Both texts are ignored: SetDefaults.
  [[nodiscard]] virtual bool Init(const CLunexString& ownerName, const CLunexString& listName);
  // Every combo box, label and check box of the page from the catalogue (ABaseFilterControls.cpp);
  // the weight-moment flag lets the brake option offer a brake chosen by the weight moment.
  [[nodiscard]] virtual bool FillControls(const CLunexString& basePath, bool weightMoment);
  // The controls that depend on the changed one (named by its page control name) filled again.
  [[nodiscard]] virtual bool OnComboChanged(const CLunexString& basePath, const CLunexString& controlName,
                                            bool weightMoment);
  // SetDefaults, then FillControls.
  [[nodiscard]] virtual bool ResetControls(const CLunexString& basePath, bool weightMoment);
  // A new block with the block's defaults and the filter's choices.
  virtual CCorvaneParameters FillParameters() const;
  // The caller passes an empty error text; true when it is still empty. The base path is not used.
  [[nodiscard]] virtual bool Validate(CLunexString& errorText, const CLunexString& basePath) const;
  // Applied to the displayed motor type code of a found drive after its option digit is set.
  virtual void AdaptTypeCode(CLunexString& typeCode) const;
  // SetDefaults, then the fields and the brake option into the page.
  [[nodiscard]] virtual bool ResetDialog(const CLunexString& basePath);
  // The default choices, list kind 5 and the brake option reset. True.
  [[nodiscard]] virtual bool SetDefaults();
  // The common fields from or to any store path; with the brake flag also the brake option's
  // page values, whose result is returned.
  [[nodiscard]] virtual bool ReadFields(const CLunexString& path, bool withBrake);
  [[nodiscard]] virtual bool WriteFields(const CLunexString& path, bool withBrake);
  // One combo box each, on the page path; a query that finds nothing leaves its combo as it was
  // unless the filter's rules empty the field.
  virtual void FillAccelerationTimeCombo(const CLunexString& pagePath);
  virtual void FillCoolingCombo(const CLunexString& pagePath);
  virtual void FillOverTemperatureCombo(const CLunexString& pagePath);
  virtual void FillMotorFamilyCombo(const CLunexString& pagePath);
  virtual void FillDriveFamilyCombo(const CLunexString& pagePath);
  virtual void FillPWMFrequencyCombo(const CLunexString& pagePath);
  virtual void FillSupplyCombo(const CLunexString& pagePath);
  virtual void FillSupplyVoltageCombo(const CLunexString& pagePath);
  virtual void FillMotorSizeCombo(const CLunexString& pagePath);
  virtual void FillMotorTypeCombo(const CLunexString& pagePath);
  virtual void FillControllerCombo(const CLunexString& pagePath);
  virtual void FillOptionCombo(const CLunexString& pagePath);
  virtual void FillEnclosureCombo(CLunexString& value, const CLunexString& pagePath);
  virtual void FillMountingCombo(CLunexString& value, const CLunexString& pagePath);
  virtual bool OffersAccelerationTime() const { return true; }
  virtual bool OffersOverTemperature() const { return true; }

  // "__VERSION__" 5.0, the fields without the brake page values, and the brake option's record.
  [[nodiscard]] bool SaveCommon(const CLunexString& path);
  // The fields only from a record of version 5.0 or later; the brake option always. Returns the
  // brake option's result.
  [[nodiscard]] bool LoadCommon(const CLunexString& path);

  // The motor types the search asks the library for, into motors (CPreselection.cpp): 100 when
  // preferred types are on and the filter offers no motor type; with the program's
  // preselection on and the controller's required values known, the preselection table's code
  // and its motors when it found some; otherwise the user's motor choice, or every offered type
  // for "_ALL_", with the table's code (1 to 3 when out of reach) or -10.
  int32_t Preselect(CMotorSelectionController& controller, ACachedTechnicalSearchData* searchData,
                    CLunexString& motors, const CCorvaneParameters& parameters, bool usePreferred) const;

  // The page path of the filter: the base path joined with the dialog root.
  CLunexString GetPagePath(const CLunexString& basePath) const;

  // Publishes one combo box NAME: a value no longer offered takes the first entry (the second
  // for "MOTORGROESSE" with two or more); the items NAME_COMBO.NAME_ITEMS[i] with "id" and
  // "text" (the entry, "_ALL_" translated; with a prefix the translation of prefix + entry);
  // the value under NAME unless the list is empty, which only removes the items.
  static void FillCombo(CLunexString& value, const CLunexString& pagePath, const CLunexString& name,
                        const CLunexStringList& list, const CLunexString& prefix);
  // Removes NAME_COMBO with its items.
  static void ClearCombo(const CLunexString& pagePath, const CLunexString& name);
  // With preferred types on, "_ALL_" (unless the set holds it) and the entries of the input that
  // are in the set, in input order; otherwise a copy of the input.
  static void FilterByPreferred(const CLunexStringList& input, CLunexStringList& output,
                                const CLunexStringList& preferred);
  static void FilterPreferredMotors(const CLunexStringList& input, CLunexStringList& output);
  static void FilterPreferredControllers(const CLunexStringList& input, CLunexStringList& output);

  // The library's additional components joined with ";", each left out when the text so far
  // already contains it.
  static CLunexString JoinAdditionalComponents(const CLunexStringList& components);
  // The additional component offered for the controllers, its label and check box.
  void UpdateAdditionalComponent(const CLunexString& pagePath);
  void DisableAdditionalComponent(const CLunexString& pagePath);
  // The supply's tolerance bounds and the label "SPANNUNGSTOLERANZ_BEREICH" that shows them.
  void UpdateVoltageToleranceLabel(const CLunexString& pagePath);
  void UpdateParallelCheck(const CLunexString& pagePath);
  void UpdateListKind(const CLunexString& pagePath);

  CHoldingBrakeOption& GetHoldingBrakeOption() { return m_brakeOption; }
  const CHoldingBrakeOption& GetHoldingBrakeOption() const { return m_brakeOption; }
  const CLunexString& GetAccelerationTime() const { return m_accelerationTime; }
  const CLunexString& GetLoadFactor() const { return m_loadFactor; }
  const CLunexString& GetCooling() const { return m_cooling; }
  const CLunexString& GetOverTemperature() const { return m_overTemperature; }
  const CLunexString& GetMotorFamily() const { return m_motorFamily; }
  const CLunexString& GetDriveFamily() const { return m_driveFamily; }
  const CLunexString& GetPWMFrequency() const { return m_pwmFrequency; }
  const CLunexString& GetSupply() const { return m_supply; }
  const CLunexString& GetSupplyVoltage() const { return m_supplyVoltage; }
  const CLunexString& GetVoltageTolerance() const { return m_voltageTolerance; }
  const CLunexString& GetMotorSize() const { return m_motorSize; }
  const CLunexString& GetMotorType() const { return m_motorType; }
  const CLunexString& GetControllerType() const { return m_controllerType; }
  const CLunexString& GetController() const { return m_controller; }
  bool IsParallel() const { return m_parallel; }
  bool WithAdditionalComponent() const { return m_withAdditionalComponent; }
  const CLunexString& GetAdditionalComponent() const { return m_additionalComponent; }
  const CLunexString& GetOption() const { return m_option; }
  const CLunexString& GetOperatingSpeed() const { return m_operatingSpeed; }
  // The S1 operating speed a motor search takes from its load (rpm as text).
  void SetOperatingSpeed(const CLunexString& speed) { m_operatingSpeed = speed; }
  int32_t GetListKind() const { return m_listKind; }
  int32_t GetToleranceLowerBound() const { return m_toleranceLower; }
  int32_t GetToleranceUpperBound() const { return m_toleranceUpper; }
  const CLunexStringList& GetControllerList() const { return m_controllerList; }
  const CLunexStringList& GetMotorTypeList() const { return m_motorTypeList; }
  const CLunexStringList& GetSearchControllerList() const { return m_searchControllerList; }

protected:
  // The controller type from the catalogue's controllers of the choice; false when there are none.
  [[nodiscard]] bool RenewControllerType();
  // The combos that follow the drive family: acceleration time, PWM frequency, supply, supply
  // voltage and frame size, in this order.
  void FillDriveFamilyDependents(const CLunexString& pagePath);
  // Everything that follows the motor family: over-temperature, drive family and its
  // dependents, motor type, controller and option combos, the additional component, the
  // tolerance label, the parallel check, the list kind and the holding-brake items, in this
  // order; the holding-brake option's answer.
  [[nodiscard]] bool FillMotorFamilyDependents(const CLunexString& pagePath, bool weightMoment);
  // The controller combo after the additional-component choice; false when the library failed.
  [[nodiscard]] bool FillControllerComboForAdditionalComponent(const CLunexString& pagePath);

  // The defaults the linear filters share with the others before their own.
  void SetCommonDefaults(const CLunexString& motorFamily, const CLunexString& driveFamily,
                         const CLunexString& controllerType);
  // The common defaults of the linear motor filters: the linear family, liquid cooling and the
  // catalogue's drive family and controller type for it.
  void SetLinearMotorDefaults();

  CHoldingBrakeOption m_brakeOption;
  CLunexString m_accelerationTime;
  CLunexString m_loadFactor;  // percent
  CLunexString m_cooling;
  CLunexString m_overTemperature;
  CLunexString m_motorFamily;
  CLunexString m_driveFamily;
  CLunexString m_pwmFrequency;  // kHz
  CLunexString m_supply;
  CLunexString m_supplyVoltage;     // V
  CLunexString m_voltageTolerance;  // percent
  CLunexString m_motorSize;
  CLunexString m_motorType;
  CLunexString m_controllerType;
  CLunexString m_controller;
  bool m_parallel = false;
  bool m_withAdditionalComponent = false;
  CLunexString m_additionalComponent;
  CLunexString m_option;
  CLunexString m_operatingSpeed;  // rpm
  int32_t m_listKind = 0;
  int32_t m_toleranceLower = 0;  // percent
  int32_t m_toleranceUpper = 0;  // percent
  CLunexStringList m_controllerList;
  CLunexStringList m_motorTypeList;
  CLunexStringList m_searchControllerList;

private:
  struct CField;
  static const CField kFields[];
};
