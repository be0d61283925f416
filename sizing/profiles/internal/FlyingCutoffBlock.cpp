// FlyingCutoffBlock.cpp - value tables, page exchange, checks and forward stroke of the flying
// cut-off blocks.
#include "profiles/internal/FlyingCutoffBlock.h"

#include "catalogue/objects/CVariant.h"
#include "foundation/text/CLunexStringList.h"
#include "mechanics/axis/IApplicationShell.h"
#include "mechanics/framework/PageUtilities.h"
#include "motion/laws/MotionLaws.h"
#include "motion/phase/AMotionPhase.h"
#include "motion/special/ABaseSpecialProfileData.h"

namespace {

// The unit the application shows the dimension in; the calculation unit before a shell answers.
CLunexString FlyingCutoffDefaultUnit(const FlyingCutoffValue& value) {
  IApplicationShell* shell = GetApplicationShell();
  const CLunexString unit = shell != nullptr ? shell->GetDefaultUnit(value.dimension) : CLunexString();
  // The fallback also covers a shell that answers with an empty unit.
  return unit.IsEmpty() ? CLunexString(value.calculationUnit) : unit;
}

CQNTechvalue MakeFlyingCutoffDefault(const FlyingCutoffValue& value) {
  // The value is created in the shown unit and then set through the calculation unit. The table
  // can therefore give its defaults in calculation units, whatever unit the user sees.
  CQNTechvalue techvalue(FlyingCutoffDefaultUnit(value), 0);
  techvalue.SetValue(value.calculationUnit, value.defaultValue);
  return techvalue;
}

// Leaves the root out, because the data's store methods take it as an argument of its own.
// FlyingCutoffDialogBase puts it in front for FillItemList, which gets the complete path.
CLunexString FlyingCutoffPageKey(const FlyingCutoffValue& value) {
  return CLunexString(kFlyingCutoffDialogPath) + "." + value.variable;
}

CLunexString FlyingCutoffDialogBase(const CLunexString& root) {
  return root.IsEmpty() ? CLunexString(kFlyingCutoffDialogPath) : root + "." + kFlyingCutoffDialogPath;
}

}  // namespace

void CreateFlyingCutoffValues(CMotionPhaseData& data, std::span<const FlyingCutoffValue> values) {
  for (const FlyingCutoffValue& value : values) {
    // Values already present are kept, so a repeated call adds just what is missing.
    if (data.HasValue(value.name)) continue;
    if (value.dimension != nullptr) {
      // Nothing here deletes the new object; it is handed over to the data. An entry without a
      // dimension is a text value and takes the other branch.
      data.AddTechvalue(value.name, new CQNTechvalue(MakeFlyingCutoffDefault(value)));
    } else {
      data.AddPlainValue(value.name, CVariant(value.defaultText));
    }
  }
}

// Has no test for existing values, unlike CreateFlyingCutoffValues, so it also resets what the
// user has entered.
void SetFlyingCutoffDefaults(CMotionPhaseData& data, std::span<const FlyingCutoffValue> values) {
  for (const FlyingCutoffValue& value : values) {
    if (value.dimension != nullptr) {
      const CQNTechvalue techvalue = MakeFlyingCutoffDefault(value);
      data.SetDouble(value.name, techvalue.GetValue(""), techvalue.GetUnit());
    } else {
      data.AddPlainValue(value.name, CVariant(value.defaultText));
    }
  }
}

void ReadFlyingCutoffValues(CMotionPhaseData& data, const CLunexString& root,
                            std::span<const FlyingCutoffValue> values) {
  for (const FlyingCutoffValue& value : values) {
    // A variable the page did not post leaves the value as it was.
    if (value.dimension != nullptr) {
      (void)data.ReadTechvalueFromStore(root, FlyingCutoffPageKey(value), value.name);
    } else {
      (void)data.ReadStringFromStore(root, FlyingCutoffPageKey(value), value.name);
    }
  }
}

void WriteFlyingCutoffValues(CMotionPhaseData& data, const CLunexString& root,
                             std::span<const FlyingCutoffValue> values, bool jerkEnabled) {
  for (const FlyingCutoffValue& value : values) {
    if (value.dimension != nullptr) {
      data.WriteTechvalueToStore(root, FlyingCutoffPageKey(value), value.name);
      continue;
    }
    // The jerk limit is computed for linear ramps only.
    if (jerkEnabled && CLunexString(value.name) == "ID_MOTION_LAW") {
      // The law is changed in the data before it is written out, so the page and later
      // calculations see the same law.
      data.AddPlainValue(value.name, CVariant(kLawLinear));
    }
    data.WriteStringToStore(root, FlyingCutoffPageKey(value), value.name);
  }
}

void FillReturnStrokeItemList(const CLunexString& root, const char* variable) {
  CLunexStringList items;
  items.Add("VALUE_TRIANGLE_BACK");
  items.Add("VALUE_TRAPEZE_BACK");
  ABaseSpecialProfileData::FillItemList(FlyingCutoffDialogBase(root), items, variable, "VALUE_TRIANGLE_BACK");
}

void FillBackSelectionItemList(const CLunexString& root, const char* variable) {
  CLunexStringList items;
  items.Add("VALUE_ACCELERATION_BACK");
  items.Add("VALUE_VELOCITY_BACK");
  ABaseSpecialProfileData::FillItemList(FlyingCutoffDialogBase(root), items, variable, "VALUE_VELOCITY_BACK");
}

void FillMotionLawItemList(const CLunexString& root, const char* variable, const CLunexStringList& laws) {
  ABaseSpecialProfileData::FillItemList(FlyingCutoffDialogBase(root), laws, variable, kLawLinear);
}

bool CheckFlyingCutoffValue(const CMotionPhaseData& data, const FlyingCutoffCheck& check,
                            CLunexString& message) {
  const CQNTechvalue* value = data.GetTechvalue(check.name);
  if (value != nullptr) {
    // A missing value fails just like one out of range. A value of 0 passes only with zeroAllowed,
    // and a negative one fails either way. The message is touched only on failure.
    const CPQCalc number(value->GetValue(check.unit));
    if (check.zeroAllowed ? number >= CPQCalc(0.0) : number > 0) return true;
  }
  message = Translate(check.messageId);
  return false;
}

bool CheckFlyingCutoffValues(const CMotionPhaseData& data, std::span<const FlyingCutoffCheck> checks,
                             CLunexString& message) {
  for (const FlyingCutoffCheck& check : checks) {
    // Stops at the first failure, so the order of the checks decides which message appears when
    // several values are wrong. An empty list passes.
    if (!CheckFlyingCutoffValue(data, check, message)) return false;
  }
  return true;
}

CQNTechvalue GetFlyingCutoffValue(const CMotionPhaseData& data, const char* name, const char* unit) {
  const CQNTechvalue* value = data.GetTechvalue(name);
  // The result is a copy. A value that is found keeps its own unit, and the unit passed in applies
  // only to the 0 for a missing one, so callers should read the number with an explicit unit.
  return value != nullptr ? *value : CQNTechvalue(unit, 0);
}

FlyingCutoffForwardStroke CalculateForwardStroke(const ABaseSpecialProfileData& block,
                                                 const CQNTechvalue& masterVelocity,
                                                 const CQNTechvalue& acceleration,
                                                 const CQNTechvalue& synchronisationTime,
                                                 const CQNTechvalue& processingTime) {
  FlyingCutoffForwardStroke stroke;
  // The stroke has four parts in a row: accelerate to the master velocity, synchronise, process
  // and brake. The same acceleration serves the first and the last part, and the calls fill in the
  // stroke's fields that the sums below read.
  ABaseFlyingCutoffData::CalculateAccelerationPhase(acceleration, block, stroke.accelerationDistance,
                                                    stroke.accelerationTime, masterVelocity);
  ABaseFlyingCutoffData::CalculateSynchronisationDistance(synchronisationTime, stroke.synchronisationDistance,
                                                          masterVelocity);
  ABaseFlyingCutoffData::CalculateProcessingDistance(processingTime, stroke.processingDistance,
                                                     masterVelocity);
  ABaseFlyingCutoffData::CalculateBrakePhase(acceleration, block, stroke.brakeDistance, stroke.brakeTime,
                                             masterVelocity);
  // Wrapping the first operand makes the whole chain add up as CPQCalc and not as plain doubles.
  // Two of the times are inputs and two come from the calls above: 0.5 + 0.2 + 1.3 + 0.5 gives
  // 2.5.
  stroke.time = CPQCalc(stroke.accelerationTime.GetValue("16")) + synchronisationTime.GetValue("16") +
                processingTime.GetValue("16") + stroke.brakeTime.GetValue("16");
  stroke.distance = CPQCalc(stroke.accelerationDistance.GetValue("3")) +
                    stroke.synchronisationDistance.GetValue("3") + stroke.processingDistance.GetValue("3") +
                    stroke.brakeDistance.GetValue("3");
  return stroke;
}

CPQCalc SumPhaseTimes(const std::vector<std::unique_ptr<AMotionPhase>>& phases) {
  CPQCalc sum(0.0);
  for (const std::unique_ptr<AMotionPhase>& phase : phases) {
    // A phase without a time adds 0. The phase pointer itself is not tested, so the list must not
    // hold null entries.
    const CQNTechvalue* time = phase->GetTime();
    sum = sum + (time != nullptr ? time->GetValue("16") : 0);
  }
  return sum;
}

void SetFlyingCutoffResult(CMotionPhaseData& data, const char* name, const char* unit,
                           const CPQCalc& result) {
  CQNTechvalue* value = data.GetTechvalue(name);
  // An invalid result is stored as 0, so that no number from an earlier calculation remains. A
  // name the data does not hold is ignored.
  if (value != nullptr) value->SetValue(unit, result.m_valid ? result.m_value : 0);
}
