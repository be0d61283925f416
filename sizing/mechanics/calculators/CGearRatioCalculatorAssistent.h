// CGearRatioCalculatorAssistent.h - the ratio and the reduced moment of inertia of a gear pair
// or a belt drive, from the wheels' diameters, common width and densities.
//
// Both wheels are hollow (or, with inner diameter 0, solid) cylinders. The ratio is the output
// wheel's outer diameter over the drive wheel's; the inertia is the drive wheel's plus the
// output wheel's divided by the square of the ratio. An accept hands over the ratio only.
#pragma once

#include "catalogue/objects/CQNTechvalue.h"
#include "mechanics/calculators/CBaseCalculatorAssistent.h"

class CGearRatioCalculatorAssistent : public CBaseCalculatorAssistent {
public:
  // beltDrive: the belt-and-pulley variant, which differs only in its picture.
  explicit CGearRatioCalculatorAssistent(bool beltDrive);

  // Outer diameters 25 mm, inner diameters and width 0, densities 7.86 g/cm³, inertia 0, ratio 1,
  // each in the user's default unit of its dimension.
  void InitValues() override;
  // The ratio, without unit; false unless it is above 0.
  [[nodiscard]] bool Calculate(const CLunexString& prefix, double& value, CLunexString& unit) override;
  CLunexString GetTargetId() const override { return "MID_GEAR_RATIO"; }
  [[nodiscard]] CGearRatioCalculatorAssistent* Clone() const override {
    return new CGearRatioCalculatorAssistent(*this);
  }
  // Reads the dialog (not on "INIT"), opens the typical densities of a wheel, recomputes inertia
  // and ratio and writes every value back; a typical-values dialog transfers into the target.
  [[nodiscard]] bool OnDialogEvent(const CLunexString& prefix, const CLunexString& event,
                                   const CLunexString& dialog) override;
  // The ratio and the reduced inertia, addressed to "MID_GEAR_RATIO" and
  // "MID_MOMENT_OF_INERTIA" (with the element number); true only when both were appended.
  [[nodiscard]] bool GetAllResults(CalculatorResults& results) const;

  // D_out / D_drive, both read in unit "3", in unit "1".
  static CQNTechvalue ComputeRatio(const CQNTechvalue& outputOuter, const CQNTechvalue& driveOuter);
  // J_drive + J_out / i², each wheel ρ·π·b·(D⁴ − d⁴)/32 (lengths in "3", densities in "74"),
  // in unit "69".
  static CQNTechvalue ComputeReducedInertia(const CQNTechvalue& outputOuter, const CQNTechvalue& outputInner,
                                            const CQNTechvalue& outputDensity, const CQNTechvalue& driveOuter,
                                            const CQNTechvalue& driveInner, const CQNTechvalue& driveDensity,
                                            const CQNTechvalue& width);

private:
  // The seven checks, then the inner-diameter check; the first failing one shows its message
  // and leaves the inertia as it was. The inertia keeps the unit the user chose.
  void CalculateInertia();
  void CalculateGearRatio();

  bool m_beltDrive;
};
