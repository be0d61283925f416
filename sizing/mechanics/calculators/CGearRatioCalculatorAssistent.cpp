// CGearRatioCalculatorAssistent.cpp - dialog, checks and formulas of the gear-ratio calculator.
#include "mechanics/calculators/CGearRatioCalculatorAssistent.h"

#include "foundation/text/CPQCalc.h"
#include "mechanics/framework/PageUtilities.h"
#include "mechanics/internal/CalculatorConstants.h"

namespace {

// Computes the ratio of two wheels from their outer diameters, and their moment of inertia as seen
// at the drive wheel. On "INIT" the values take their defaults if still needed; on other events of
// its own dialog they are read from the store. Both calculations then run and everything is
// written back, so the dialog shows the new state after each such event. The table below pairs
// value ids with dialog variables and drives construction, reading and writing alike. Calculate
// only hands out the ratio held, so an event must have run after inputs change.
struct GearValue {
  const char* id;
  const char* var;
};
// The eight technical values in the order they are exchanged with the dialog.
constexpr GearValue kGearValues[] = {
    {"ID_OUTER_DIAMETER_DRIVE", "OUTER_DIAMETER_DRIVE"},
    {"ID_OUTER_DIAMETER_OUTPUT", "OUTER_DIAMETER_OUTPUT"},
    {"ID_INNER_DIAMETER_DRIVE", "INNER_DIAMETER_DRIVE"},
    {"ID_INNER_DIAMETER_OUTPUT", "INNER_DIAMETER_OUTPUT"},
    {"ID_WHEEL_WIDTH", "WHEEL_WIDTH"},
    {"ID_DENSITY_DRIVE", "MATERIAL_DENSITY_DRIVE"},
    {"ID_DENSITY_OUTPUT", "MATERIAL_DENSITY_OUTPUT"},
    {"ID_MOMENT_OF_INERTIA", "INERTIA"},
};

// ρ·π·b·(D⁴ − d⁴)/32 of one wheel.
CPQCalc WheelInertia(const CQNTechvalue& outer, const CQNTechvalue& inner, const CQNTechvalue& density,
                     const CQNTechvalue& width) {
  // Both diameters are read in one fixed unit, whatever units the dialog shows, since their fourth
  // powers are subtracted. A bore of 0 gives a solid wheel; doubling its outer diameter then
  // multiplies the inertia by 16.
  const CPQCalc four(4.0);
  const CPQCalc rings = Pow(outer.GetValue("3"), four) - Pow(inner.GetValue("3"), four);
  return CPQCalc(density.GetValue("74")) * kCalculatorPi * width.GetValue("3") * rings / 32.0;
}

}  // namespace

CGearRatioCalculatorAssistent::CGearRatioCalculatorAssistent(bool beltDrive) : m_beltDrive(beltDrive) {
  for (const GearValue& value : kGearValues) {
    // The entries must exist before anything else runs, because SetValue ignores an id that is not
    // held. The unit follows from the id: "77" for the two densities, "69" for the inertia and "4"
    // for the five lengths.
    const CLunexString id = value.id;
    const bool density = id.Find("DENSITY") >= 0;
    DefineTechvalue(id, density ? "77" : id == "ID_MOMENT_OF_INERTIA" ? "69" : "4", 0.0);
  }
  DefinePlain("ID_GEAR_RATIO", CVariant(0.0));
}

// The defaults agree with each other: equal outer diameters of 25 give the ratio 1. The wheel
// width of 0 is refused by CalculateInertia, so the inertia stays 0 until a width is entered.
void CGearRatioCalculatorAssistent::InitValues() {
  SetDefault("ID_OUTER_DIAMETER_DRIVE", 25.0, "4", "2");
  SetDefault("ID_OUTER_DIAMETER_OUTPUT", 25.0, "4", "2");
  SetDefault("ID_INNER_DIAMETER_DRIVE", 0.0, "4", "2");
  SetDefault("ID_INNER_DIAMETER_OUTPUT", 0.0, "4", "2");
  SetDefault("ID_WHEEL_WIDTH", 0.0, "4", "2");
  SetDefault("ID_DENSITY_DRIVE", 7.86, "77", "23");
  SetDefault("ID_DENSITY_OUTPUT", 7.86, "77", "23");
  SetDefault("ID_MOMENT_OF_INERTIA", 0.0, "69", "21");
  SetValue("ID_GEAR_RATIO", 1.0, "");
}

bool CGearRatioCalculatorAssistent::Calculate(const CLunexString& /*prefix*/, double& value,
                                              CLunexString& unit) {
  // Nothing is computed here: this is the ratio CalculateGearRatio, a preset or a loaded project
  // left. Zero or a negative number counts as no result.
  value = GetDouble("ID_GEAR_RATIO", "");
  unit.clear();
  return value > 0.0;
}

CQNTechvalue CGearRatioCalculatorAssistent::ComputeRatio(const CQNTechvalue& outputOuter,
                                                         const CQNTechvalue& driveOuter) {
  // Output over drive: 100 over 25 gives 4. The drive diameter must not be 0; CalculateInertia and
  // CalculateGearRatio test it before they call.
  const CPQCalc ratio = CPQCalc(outputOuter.GetValue("3")) / driveOuter.GetValue("3");
  return CQNTechvalue("1", ratio.m_value);
}

CQNTechvalue CGearRatioCalculatorAssistent::ComputeReducedInertia(
    const CQNTechvalue& outputOuter, const CQNTechvalue& outputInner, const CQNTechvalue& outputDensity,
    const CQNTechvalue& driveOuter, const CQNTechvalue& driveInner, const CQNTechvalue& driveDensity,
    const CQNTechvalue& width) {
  const CPQCalc ratio = ComputeRatio(outputOuter, driveOuter).GetValue("1");
  const CPQCalc output = WheelInertia(outputOuter, outputInner, outputDensity, width);
  const CPQCalc drive = WheelInertia(driveOuter, driveInner, driveDensity, width);
  // The output wheel turns slower by the ratio, so its inertia counts at the drive divided by the
  // ratio squared. With solid wheels of equal density and a ratio of 4, the output wheel has 256
  // times the drive wheel's inertia and counts 16 times, so the sum is 17 times the drive wheel's
  // own.
  const CPQCalc reduced = drive + output / Pow(ratio, CPQCalc(2.0));
  return CQNTechvalue("69", reduced.m_value);
}

void CGearRatioCalculatorAssistent::CalculateInertia() {
  CQNTechvalue* width = GetTechvalue("ID_WHEEL_WIDTH");
  CQNTechvalue* outputOuter = GetTechvalue("ID_OUTER_DIAMETER_OUTPUT");
  CQNTechvalue* outputInner = GetTechvalue("ID_INNER_DIAMETER_OUTPUT");
  CQNTechvalue* outputDensity = GetTechvalue("ID_DENSITY_OUTPUT");
  CQNTechvalue* driveOuter = GetTechvalue("ID_OUTER_DIAMETER_DRIVE");
  CQNTechvalue* driveInner = GetTechvalue("ID_INNER_DIAMETER_DRIVE");
  CQNTechvalue* driveDensity = GetTechvalue("ID_DENSITY_DRIVE");
  CQNTechvalue* inertia = GetTechvalue("ID_MOMENT_OF_INERTIA");
  if (!width || !outputOuter || !outputInner || !outputDensity || !driveOuter || !driveInner ||
      !driveDensity || !inertia)
    return;
  // Each value is tested in its own unit, which is enough where only the sign matters. The
  // comparison of outer with inner diameter uses one common unit, because the two may be shown in
  // different ones.
  const auto own = [](const CQNTechvalue* value) { return value->GetValue(value->GetUnit()); };
  // The first rule broken decides the message. Inner diameters may be 0, for a wheel without a
  // bore; outer diameters, densities and the width must be positive.
  const char* refusal = nullptr;
  if (own(outputOuter) <= 0.0) {
    refusal = "MSG_NoOuterDiameterOutput";
  } else if (own(outputInner) < 0.0) {
    refusal = "MSG_NoInnerDiameterOutput";
  } else if (own(outputDensity) <= 0.0) {
    refusal = "MSG_NoDensityOutput";
  } else if (own(driveOuter) <= 0.0) {
    refusal = "MSG_NoOuterDiameterDrive";
  } else if (own(driveInner) < 0.0) {
    refusal = "MSG_NoInnerDiameterDrive";
  } else if (own(driveDensity) <= 0.0) {
    refusal = "MSG_NoDensityDrive";
  } else if (own(width) <= 0.0) {
    refusal = "MSG_NoWheelWidth";
  } else if (outputOuter->GetValue("4") <= outputInner->GetValue("4") ||
             driveOuter->GetValue("4") <= driveInner->GetValue("4")) {
    // A wheel whose bore is as wide as the wheel would have no or a negative inertia.
    refusal = "MSG_OuterGreaterInner";
  }
  if (refusal != nullptr) {
    // The inertia keeps its previous number. OnDialogEvent still computes the ratio afterwards, as
    // that needs only the outer diameters.
    SetErrorMessage(GetAppText(refusal));
    return;
  }
  // Remembered because the assignment below replaces the unit along with the number; the result
  // comes in "69" and is then switched back to the unit shown before.
  const CLunexString unit = inertia->GetUnit();
  *inertia = ComputeReducedInertia(*outputOuter, *outputInner, *outputDensity, *driveOuter, *driveInner,
                                   *driveDensity, *width);
  if (!unit.IsEmpty() && unit != inertia->GetUnit()) inertia->SetUnit(unit);
}

void CGearRatioCalculatorAssistent::CalculateGearRatio() {
  const CQNTechvalue* outputOuter = GetTechvalue("ID_OUTER_DIAMETER_OUTPUT");
  const CQNTechvalue* driveOuter = GetTechvalue("ID_OUTER_DIAMETER_DRIVE");
  if (outputOuter == nullptr || driveOuter == nullptr) return;
  // On a refusal the held ratio stays as it was.
  if (outputOuter->GetValue(outputOuter->GetUnit()) <= 0.0) {
    SetErrorMessage(GetAppText("MSG_NoOuterDiameterOutput"));
    return;
  }
  if (driveOuter->GetValue(driveOuter->GetUnit()) <= 0.0) {
    SetErrorMessage(GetAppText("MSG_NoOuterDiameterDrive"));
    return;
  }
  // Replaces the held ratio, including one just read from the dialog, whenever both outer
  // diameters are positive.
  SetValue("ID_GEAR_RATIO", ComputeRatio(*outputOuter, *driveOuter).GetValue("1"), "");
}

bool CGearRatioCalculatorAssistent::OnDialogEvent(const CLunexString& prefix, const CLunexString& event,
                                                  const CLunexString& dialog) {
  // Messages belong to one event; without this, an error already corrected would still be
  // reported.
  SetErrorMessage("");
  if (dialog.Find("IDD_TYPISCHE") >= 0) {
    // These events come from another dialog, so the calculator's own variables are neither read
    // nor written for them.
    OnTypicalValuesDialogEvent(prefix, event, dialog);
    return true;
  }
  if (event == "INIT") {
    SetStoreText(JoinStoreKey(DialogNode(prefix), "GEAR_RATIO_IMAGE"),
                 m_beltDrive ? "/MekastoImages/J_pulley_ratio.gif" : "/MekastoImages/J_gear_ratio.gif");
    // Has no effect when presets or a loaded project already supplied the values, so these are
    // what the dialog shows first.
    InitOnce();
  } else {
    // A value the dialog did not post keeps its number.
    for (const GearValue& value : kGearValues) (void)ReadTechvalueFromDialog(prefix, value.id, value.var);
    (void)ReadPlainFromDialog(prefix, "ID_GEAR_RATIO", "GEAR_RATIO");
    // The posted values were read above, so the density list opens on the current number. The
    // event with INPUT in its name belongs to the drive wheel.
    const bool output = event == "IDC_MATERIAL_DENSITY_OUTPUT_IMAGE";
    if (output || event == "IDC_MATERIAL_DENSITY_INPUT_IMAGE") {
      OpenTypicalDensities(prefix, event, "IDD_CALCULATION_GEAR_RATIO",
                           output ? "ID_DENSITY_OUTPUT" : "ID_DENSITY_DRIVE");
    }
  }
  // The inertia derives its own ratio from the diameters, so it does not depend on the gear ratio
  // updated after it. Both must finish before the values are written to the dialog.
  CalculateInertia();
  CalculateGearRatio();
  for (const GearValue& value : kGearValues) WriteTechvalueToDialog(prefix, value.id, value.var);
  WritePlainToDialog(prefix, "ID_GEAR_RATIO", "GEAR_RATIO");
  // Once the dialog closes, the record must go, or CCalculatorList would keep sending
  // typical-values events to this calculator.
  if (event == "IDC_UEBERNEHMEN_BUTTON" || event == "IDC_ABBRECHEN_BUTTON")
    SetTypicalValuesStarted(prefix, "");
  return true;
}

bool CGearRatioCalculatorAssistent::GetAllResults(CalculatorResults& results) const {
  results.clear();
  // No prefix is passed in, so the element number is looked up below the session path.
  const CLunexString element = GetElementNumber(GetSessionPath());
  const auto address = [&element](const char* id) { return ElementResultId(id, element); };
  if (HasValue("ID_GEAR_RATIO"))
    results.push_back({address("MID_GEAR_RATIO"), GetDouble("ID_GEAR_RATIO", ""), ""});
  if (const CQNTechvalue* inertia = GetTechvalue("ID_MOMENT_OF_INERTIA")) {
    results.push_back(
        {address("MID_MOMENT_OF_INERTIA"), inertia->GetValue(inertia->GetUnit()), inertia->GetUnit()});
  }
  // True only when ratio and inertia are both held; otherwise the vector may still contain one of
  // them. A ratio of 0 is passed on here, whereas Calculate reports it as no result.
  return results.size() == 2;
}
