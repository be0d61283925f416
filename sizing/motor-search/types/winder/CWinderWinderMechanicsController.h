// CWinderWinderMechanicsController.h - the motor-selection controller of a winder: a roll shaft
// winds a running web, driven through a chain of connection elements by one or more S1 motors.
//
// The load grows with the material on the roll, so every value is worked out twice: at the
// minimal roll diameter (the empty roll, the shaft's outer diameter) and at the maximal one (the
// full roll, the web material's diameter). The controller turns the mechanics inputs and the
// winding profile (velocity, acceleration and brake time) into both diameters' motor-side loads
// (the winder's search data), adds per motor what its rotor and holding brake need (the winder's
// cache), and shows both diameters' required values on the page "IDD_MOTORSEARCH_S1", one group
// at a time (the named value "SHOW_VALUES", "MIN" or "MAX"). The S1 family supplies the filter,
// the DC-bus calculator and the details page's base; search loop, result list, load and save are
// the base class's.
#pragma once

#include "mechanics/elements/CDataArray.h"
#include "selection-client/motor-selection/CMotorSelectionController.h"

class CWinderTechnicalSearchData;
class CWinderTechnicalSearchDataCache;

class CWinderWinderMechanicsController : public CMotorSelectionController {
public:
  static constexpr const char* kClassName = "CWinderWinderMechanicsController";
  static constexpr const char* kDialog = "IDD_MOTORSEARCH_S1";
  // The named value that says which group of required values the page shows.
  static constexpr const char* kShowValues = "SHOW_VALUES";
  // The report line's start and the message's key of an input the loads cannot be computed with.
  static constexpr const char* kInvalidInputLine = "invalid mechanics input: ";
  static constexpr const char* kInvalidInputMessage = "ERROR_INVALID_MECHANICS_INPUT";
  // The winder's circle constants: two units in the last place above the doubles nearest to π
  // and 2π, which the winder's loads have always been worked out with.
  static constexpr double kWinderPi = 3.141592653589794;
  static constexpr double kWinderTwoPi = 6.283185307179587;
  static const CRuntimeClass kRuntimeClass;

  CWinderWinderMechanicsController() = default;
  CWinderWinderMechanicsController(const CWinderWinderMechanicsController& other) = default;
  // Any motor-selection controller, copied through the base.
  explicit CWinderWinderMechanicsController(const CMotorSelectionController& other)
      : CMotorSelectionController(other) {}

  const CRuntimeClass* GetRuntimeClass() const override { return &kRuntimeClass; }
  CBaseController* Clone() const override { return new CWinderWinderMechanicsController(*this); }

  // The base's handling, then on "IDD_MOTORSEARCH_S1": "INIT" stores "MAX" unless a choice is
  // held, the two buttons "IDC_SHOW_MIN_BUTTON" / "IDC_SHOW_MAX_BUTTON" store "MIN" / "MAX", and
  // each writes which group is hidden.
  [[nodiscard]] bool OnDialogEvent(bool& handled, const CLunexString& session, const CLunexString& event,
                                   const CLunexString& dialog) override;
  // HIDE_MIN_GROUP "true" and HIDE_MAX_GROUP "false" below the session when "SHOW_VALUES" is
  // "MAX", the other way round for any other text; nothing without a choice.
  void ApplyShowValues(const CLunexString& session);

  // Ten values, each followed by "||": speed, continuous, acceleration and braking torque (its
  // magnitude) and external inertia, each for the minimal then the maximal diameter, as numbers
  // in their units' formats without unit; ten zeros when the search data cannot be built, ""
  // when the created search data are not the winder's.
  CLunexString WriteResultLabels() override;
  // A new CWinderTechnicalTester of the filter and search data.
  [[nodiscard]] ABaseTechnicalTester* CreateTester(ABaseFilter* filter,
                                                   ABaseTechnicalSearchData* searchData) override;
  // A new CS1DCBusCalculator.
  [[nodiscard]] ABaseDCBusCalculator* CreateDCBusCalculator(ABaseTechnicalSearchData* searchData,
                                                            CDrive* drive, ABaseFilter* filter,
                                                            ABaseTechnicalSearchDataCache* cache) override;
  // A new CS1Filter.
  [[nodiscard]] ABaseFilter* CreateFilter() override;
  // A new, empty CWinderTechnicalSearchData.
  [[nodiscard]] ABaseTechnicalSearchData* CreateTechnicalSearchData() override;
  // The profile's times read, the chain traced, then both diameters' loads and the global trace.
  // False for other search data or another motion profile, and when the efficiency, a case
  // diameter, the acceleration or brake time is not above 0 or the number of motors below 1
  // (the report then names the input and carries the translated kInvalidInputMessage): the
  // divisions would give an invalid 0 and every drive would pass unloaded.
  [[nodiscard]] bool BuildTechnicalSearchData(ABaseTechnicalSearchData* searchData, ABaseFilter* filter,
                                              CSearchReport& report) override;
  // Both diameters' resulting torques of the drive's motor ("J", else "JM") and its holding
  // brake, or of the simulated motor ("S1"/"JM", no brake), in a new cache owned by the caller;
  // null for missing or other search data.
  [[nodiscard]] ABaseTechnicalSearchDataCache* CalculateDriveCache(ACachedTechnicalSearchData* searchData,
                                                                   CDrive* drive, ABaseFilter* filter,
                                                                   const CLunexString& indent,
                                                                   CSearchReport& report) override;
  // Fifteen lines from "D dorn.i :" to "P Reib :", each the prefix, label and value.
  void TraceMechanicsInputs(const CLunexString& indent, CSearchReport& report) override;
  // A new CWinderDetailsAssistent.
  [[nodiscard]] CDetailsAssistent* CreateDetailsAssistant() override;
  // The S1 filter's speed from the requirement text's first value ("1" when there is none or it
  // is below 1), then the filter's controls; nothing without a filter.
  [[nodiscard]] bool FillFilterControls(const CLunexString& session) override;
  // The requirement text's ten values below the session, MIN_SPEED to MAX_INERTIA.
  void WritePageValues(const CLunexString& session) override;
  // The page's S1 motor list "DLGDATA.DLGVARS.IDD_MOTORSEARCH.MOTORS_S1" removed when held.
  void RemoveMotorList(const CLunexString& session) override;
  // The larger continuous torque and the largest of both accelerating torques and both braking
  // magnitudes ("37") of the simulated drive; true when one of them is above 0. False for search
  // data of another kind.
  [[nodiscard]] bool GetRequiredValues(double& maximum, double& rated,
                                       ACachedTechnicalSearchData* searchData) override;

  // The loads of one diameter into the search data (minimal: the empty roll).
  void BuildDiameterValues(CWinderTechnicalSearchData& searchData, bool minimal, const CQNTechvalue& v,
                           const CQNTechvalue& tB, const CQNTechvalue& tR,
                           const CConnectionElementChain& chain);
  // One diameter's motor-dependent values, JM and JBr the motor's and brake's inertia ("69").
  static void CalculateDiameterCache(CWinderTechnicalSearchData& searchData,
                                     CWinderTechnicalSearchDataCache& cache, bool minimal, double JM,
                                     double JBr);

  // The roll and web formulas, each reading the mechanics inputs it names.
  // π rhoD bD (da⁴ - di⁴) / 32 ("69").
  CQNTechvalue CalcRollShaftInertia();
  // l b s rho ("28").
  CQNTechvalue CalcWebMass();
  // mWeb (Dc / 2)² ("69").
  CQNTechvalue CalcWebInertia(bool minimal, const CQNTechvalue& webMass);
  // 0 at the minimal diameter, else π rho b ((D / 2)² - (da / 2)²) ("28").
  CQNTechvalue CalcRollMass(bool minimal);
  // MRoll ((da / 2)² + (D / 2)²) / 2 ("69").
  CQNTechvalue CalcRollInertia(const CQNTechvalue& rollMass);
  // v ("21") / (π Dc) ("64").
  CQNTechvalue CalcRollSpeed(const CQNTechvalue& v, bool minimal);
  // N0 2π / (t 60) ("85").
  static CQNTechvalue CalcAngularAcceleration(const CQNTechvalue& speed, const CQNTechvalue& time);
  // A J / η and A J η ("37").
  CQNTechvalue CalcAccelerationTorque(const CQNTechvalue& acceleration, const CQNTechvalue& inertia);
  CQNTechvalue CalcBrakeTorque(const CQNTechvalue& acceleration, const CQNTechvalue& inertia);
  // The web force (given as force, tension x width or power / v) x Dc / (η 2) ("37").
  CQNTechvalue CalcTensionTorque(const CQNTechvalue& v, bool minimal);
  // (FR + PR / v) x Dc / (η 2) ("37").
  CQNTechvalue CalcFrictionTorque(const CQNTechvalue& v, bool minimal);
  // |M_acc| + |M_Frict| + |M_Force| + |M_TransAcc| + |M_MotorAcc| ("37").
  static CQNTechvalue CalcResultAccelerationTorque(const CWinderTechnicalSearchData& searchData,
                                                   const CWinderTechnicalSearchDataCache& cache,
                                                   bool minimal);
  // |M_Frict| + |M_Force| - M_Dec - |M_TransDec| - |M_MotorDec| ("37"); may be negative.
  static CQNTechvalue CalcResultBrakeTorque(const CWinderTechnicalSearchData& searchData,
                                            const CWinderTechnicalSearchDataCache& cache, bool minimal);
  // |M_Frict| + |M_Force| ("37").
  static CQNTechvalue CalcResultContinuousTorque(const CWinderTechnicalSearchData& searchData, bool minimal);

private:
  // The case diameter in "3": the shaft's outer diameter for the minimal case, the web
  // material's diameter for the maximal one.
  CQNTechvalue CaseDiameter(bool minimal);
  // The number of motors: 1 without mechanics, else "MID_NUMBER_OF_MOTORS".
  int MotorCount() const;
};

// Enters the controller into the motor-selection registry, replacing a class of its name.
void RegisterWinderMotorControllers();
