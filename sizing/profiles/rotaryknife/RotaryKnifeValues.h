// RotaryKnifeValues.h - what both input modes of the rotary-knife page share: their values'
// units, page keys and the knife's geometry in checked arithmetic.
#pragma once

#include <span>

#include "foundation/text/CLunexString.h"
#include "foundation/text/CPQCalc.h"
#include "motion/phase/AMotionPhase.h"

class ABaseRotaryKnifeData;
class CMotionProfile;

// The page of the knife's profile and the enlarged picture.
inline constexpr const char* kRotaryKnifeDialog = "IDD_MOTION_PROFILE_ROTARY_KNIFE";
inline constexpr const char* kRotaryKnifeImageDialog = "IDD_MOTION_PROFILE_ROTARY_KNIFE_IMAGE";
inline constexpr const char* kRotaryKnifeDialogPath = "DLGDATA.DLGVARS.IDD_MOTION_PROFILE_ROTARY_KNIFE";

// A technical value of an input mode: its name, the dimension whose default unit it is created
// in, and its page variable below the mode's dialog node.
struct RotaryKnifeValue {
  const char* name;
  const char* dimension;
  const char* variable;
};

// Each value 0 in the default unit of its dimension (the calculation unit before a shell
// answers).
void SetRotaryKnifeValuesToZero(CMotionPhaseData& data, std::span<const RotaryKnifeValue> values);
// A variable the page did not post leaves its value.
void ReadRotaryKnifeValues(CMotionPhaseData& data, const CLunexString& root, const CLunexString& node,
                           std::span<const RotaryKnifeValue> values);
void WriteRotaryKnifeValues(const CMotionPhaseData& data, const CLunexString& root, const CLunexString& node,
                            std::span<const RotaryKnifeValue> values);

// The knife circle of the data's cross-cutter diameter and the arc of the angle (degrees) on it,
// in "3".
CPQCalc KnifeCircle(const ABaseRotaryKnifeData& data);
CPQCalc KnifeCutArc(const CPQCalc& circle, double angleDegrees);
// The number of knives of the data's mechanics.
int KnifeCount(const ABaseRotaryKnifeData& data);
// The kind of each phase of the side's profile into its row of the phase table below root.node,
// beside the numbers the base writes.
void WriteKnifePhaseTypes(const CLunexString& root, const CLunexString& node, const CMotionProfile& profile,
                          bool minimal);
// The value formatted with its unit, as the report prints it.
CLunexString KnifeReportValue(const CMotionPhaseData& data, const char* name);
