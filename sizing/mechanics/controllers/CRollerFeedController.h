// CRollerFeedController.h - the mechanics of a roller feed: a strip of material pulled by feed
// rollers through a gear, optionally through straightening rollers, optionally deflected.
//
// The controller owns the page "IDD_MECHANICS_ROLLER_FEED". Whether straightening rollers are
// present is the named value "ROLLER_CHECK" (a bool, false when absent); the page shows the
// straightening lines only while it is set, and takes it back from the page's check box on
// every read. The motor search reads the named values; the controller itself answers the
// material mass, the feed rollers' inertia and the derived straightening gear ratio.
#pragma once

#include "mechanics/controllers/CMechanicsController.h"

class CRollerFeedController : public CMechanicsController {
public:
  static const CRuntimeClass kRuntimeClass;

  // No straightening rollers.
  CRollerFeedController();
  // The base copied; a copy without "ROLLER_CHECK" gains it as false.
  CRollerFeedController(const CRollerFeedController& other);

  const CRuntimeClass* GetRuntimeClass() const override { return &kRuntimeClass; }
  [[nodiscard]] CBaseController* Clone() const override { return new CRollerFeedController(*this); }
  // "MID_ROLLERS_CHECK": 1 with straightening rollers, else 0 (always found).
  [[nodiscard]] bool GetInt(const CLunexString& name, int& value) const override;
  CLunexString GetApplicationKey() const override { return "ROLLER_FEED"; }
  // Kinds 13 and 14: "ID_OUTER_DIAMETER_ROLLERS" from the feed or straightening diameter, unit
  // "4". False for every other kind.
  [[nodiscard]] bool GetCalculatorInputs(CalculatorInputs& inputs, int calculatorKind) const override;
  // target := id, 0; the friction factors (dimension "1") and the density (dimension "23") get
  // their default unit and true; any other id false.
  [[nodiscard]] bool GetTypicalValueTarget(CCalculatorValue& target, const CLunexString& list,
                                           const CLunexString& id) const override;
  // "StraighteningRoll" with straightening rollers, else this class, then "ALL".
  [[nodiscard]] bool GetMechanicsPicture(CLunexString& path, int& left, int& right) const override;
  // The material in the machine and the loop, in unit "28".
  double GetShiftedMass() const override;
  // The feed rollers' inertia in unit "69"; 0 when absent.
  double GetOwnInertia() const override;
  // The sections "Roller Feed Mechanics", "Straightening Rollers" and "Material"; any other name
  // all three. True.
  [[nodiscard]] bool FillReportTable(ReportRows& rows, const MechanicsDataLines& lines,
                                     const CLunexString& option) const override;
  // Without a "MID_GEAR_RATIO" line its value is 1 in unit "1"; otherwise the base's text.
  CLunexString FormatLineValue(const MechanicsDataLines& lines, const CLunexString& id,
                               const CLunexString& unit) const override;
  // Ten lines, eight more with straightening rollers; true.
  [[nodiscard]] bool BuildLines(MechanicsDataLines& lines, const ActionParameters& parameters,
                                const CQNContainer& values) const override;
  void MakeTitleLine(MechanicsDataLine& line, const CQNContainer& values) const override;
  // True exactly for "IDD_MECHANICS_ROLLER_FEED".
  bool IsMyDialog(const CLunexString& dialog) const override;
  // The lines, then the straightening flag from the page's check box ("true" in any case sets
  // it; anything else, an absent box too, clears it).
  [[nodiscard]] bool ReadPage(const CLunexString& page) override;
  // The base's pictures, the check box, and a gear ratio of 1.0 when none is held.
  void WritePageImages(const CLunexString& page) override;
  // The base's checks, then feed diameter, gear ratio and, with straightening rollers, their
  // diameter and efficiency; false with the page's error message at the first that fails.
  [[nodiscard]] bool Validate() override;

  bool HasStraighteningRollers() const;
  // The stored deflecting choice (absent: 0) is 0, 1 or 2.
  bool IsDeflectingForce() const { return GetDeflectingChoice() == 0; }
  bool IsDeflectingTorque() const { return GetDeflectingChoice() == 1; }
  bool IsDeflectingPower() const { return GetDeflectingChoice() == 2; }
  // The derived straightening gear ratio from the named values, in unit "93".
  CQNTechvalue GetStraighteningGearRatio() const;

private:
  int GetDeflectingChoice() const;
  // The derived ratio of the diameters and gear ratio held in the container.
  static CQNTechvalue StraighteningGearRatioOf(const CQNContainer& values);
};
