// FlyingCutoffBlock.h - what the two flying cut-off blocks (optimisation and preset) share: their
// value tables, the page exchange over a table, the input checks and the forward-stroke figures.
//
// A block's values are described once, in a table of FlyingCutoffValue rows in page order; the
// block creates, resets, reads and writes its values by walking that table. Every computation
// reads a value in the calculation unit of its dimension, whatever unit the user chose.
#pragma once

#include <memory>
#include <span>
#include <vector>

#include "catalogue/objects/CQNTechvalue.h"
#include "foundation/text/CLunexString.h"
#include "foundation/text/CPQCalc.h"

class ABaseSpecialProfileData;
class AMotionPhase;
class CLunexStringList;
class CMotionPhaseData;

// The dialog of the flying cut-off page, below which both blocks keep their variables.
inline constexpr const char* kFlyingCutoffDialogPath = "DLGDATA.DLGVARS.IDD_MOTION_PROFILE_FLYING_CUTOFF";

// One value of a block: a technical value of the dimension (created in its default unit, with
// the default given in the calculation unit) or, without a dimension, a text with its default.
struct FlyingCutoffValue {
  const char* name;
  const char* dimension;
  const char* calculationUnit;
  double defaultValue;
  const char* defaultText;
  const char* variable;
};

// Every value at its default, the technical values in the default unit of their dimension; a
// name the block holds already (the base's motion law, empty until the defaults are set or a
// load finds it empty) is left as it is.
void CreateFlyingCutoffValues(CMotionPhaseData& data, std::span<const FlyingCutoffValue> values);
// Every value of the table at its default, the technical values in their default units.
void SetFlyingCutoffDefaults(CMotionPhaseData& data, std::span<const FlyingCutoffValue> values);
// Each variable of the table from root.<dialog>.<variable>; a variable the page did not post
// leaves its value unchanged.
void ReadFlyingCutoffValues(CMotionPhaseData& data, const CLunexString& root,
                            std::span<const FlyingCutoffValue> values);
// Each value to its variable in table order; with the jerk limit on the motion law becomes
// "LAW_LINEAR" just before it is written.
void WriteFlyingCutoffValues(CMotionPhaseData& data, const CLunexString& root,
                             std::span<const FlyingCutoffValue> values, bool jerkEnabled);
// The combo lists of a block below root.<dialog>: the return-stroke shapes (triangle
// preselected), the back values (velocity preselected) and the laws handed in ("LAW_LINEAR").
void FillReturnStrokeItemList(const CLunexString& root, const char* variable);
void FillBackSelectionItemList(const CLunexString& root, const char* variable);
void FillMotionLawItemList(const CLunexString& root, const char* variable, const CLunexStringList& laws);

// One input check: the value in the unit must be above 0 (or, with zeroAllowed, not below 0).
struct FlyingCutoffCheck {
  const char* name;
  const char* unit;
  bool zeroAllowed;
  const char* messageId;
};
// True when the value passes; false with the translated message when it fails or is not held.
[[nodiscard]] bool CheckFlyingCutoffValue(const CMotionPhaseData& data, const FlyingCutoffCheck& check,
                                          CLunexString& message);
// The checks in order; false with the message of the first that fails.
[[nodiscard]] bool CheckFlyingCutoffValues(const CMotionPhaseData& data,
                                           std::span<const FlyingCutoffCheck> checks, CLunexString& message);

// The held technical value; a value of 0 in the unit when the name is not held, so that a
// caller that validated first never meets it.
CQNTechvalue GetFlyingCutoffValue(const CMotionPhaseData& data, const char* name, const char* unit);

// Time and distance of the forward stroke's four parts at the master velocity under the
// block's law: accelerating, synchronous run, processing, braking.
struct FlyingCutoffForwardStroke {
  CQNTechvalue accelerationTime{"16", 0};
  CQNTechvalue accelerationDistance{"3", 0};
  CQNTechvalue synchronisationDistance{"3", 0};
  CQNTechvalue processingDistance{"3", 0};
  CQNTechvalue brakeTime{"16", 0};
  CQNTechvalue brakeDistance{"3", 0};
  CPQCalc time{0.0};
  CPQCalc distance{0.0};
};
FlyingCutoffForwardStroke CalculateForwardStroke(const ABaseSpecialProfileData& block,
                                                 const CQNTechvalue& masterVelocity,
                                                 const CQNTechvalue& acceleration,
                                                 const CQNTechvalue& synchronisationTime,
                                                 const CQNTechvalue& processingTime);
// The sum of the phases' ID_TIME in "16".
CPQCalc SumPhaseTimes(const std::vector<std::unique_ptr<AMotionPhase>>& phases);
// The checked number written into the held technical value (its own unit kept); 0 when invalid.
void SetFlyingCutoffResult(CMotionPhaseData& data, const char* name, const char* unit, const CPQCalc& result);
