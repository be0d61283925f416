// RollerFeedFormulas.cpp - straightening gear ratio and material mass of the roller feed.
#include "mechanics/controllers/RollerFeedFormulas.h"

#include "catalogue/objects/CQNTechvalue.h"
#include "foundation/text/CPQCalc.h"

namespace {

// A calculation marked invalid becomes 0.0, so both formulas hand on a plain number.
double CheckedResult(const CPQCalc& value) { return value.m_valid ? value.m_value : 0.0; }

}  // namespace

CQNTechvalue& CalcStraighteningGearRatio(CQNTechvalue& result, const CQNTechvalue& feedRollerDiameter,
                                         const CQNTechvalue& straighteningRollerDiameter,
                                         const CQNTechvalue& gearRatio) {
  // The result is overwritten before the inputs are read, so it must be a different object from
  // each input.
  result.SetUnitAndValue("93", 0.0);
  // A diameter of 0, below 0 or NaN fails this comparison, which skips the division and leaves the
  // 0 set above.
  if (feedRollerDiameter.GetValue("") > 0.0) {
    // Both diameters are read in one unit, which cancels: ratio 2, straightening roller 50 and
    // feed roller 100 give 2 x 50 / 100 = 1.
    const CPQCalc ratio = CPQCalc(gearRatio.GetValue("93")) *
                          CPQCalc(straighteningRollerDiameter.GetValue("3")) /
                          CPQCalc(feedRollerDiameter.GetValue("3"));
    result.SetValue("93", CheckedResult(ratio));
  }
  return result;
}

CQNTechvalue& CalcRollerFeedMaterialMass(CQNTechvalue& result, const CQNTechvalue& density,
                                         const CQNTechvalue& width, const CQNTechvalue& thickness,
                                         const CQNTechvalue& lengthInMachine,
                                         const CQNTechvalue& lengthInLoop) {
  result.SetUnitAndValue("28", 0.0);
  // No conversion factor is applied: lengths 2 and 1, thickness 0.5, width 4 and density 10 give 3
  // x 0.5 x 4 x 10 = 60.
  const CPQCalc mass = (CPQCalc(lengthInLoop.GetValue("3")) + CPQCalc(lengthInMachine.GetValue("3"))) *
                       CPQCalc(thickness.GetValue("3")) * CPQCalc(width.GetValue("3")) *
                       CPQCalc(density.GetValue("74"));
  result.SetValue("28", CheckedResult(mass));
  return result;
}
