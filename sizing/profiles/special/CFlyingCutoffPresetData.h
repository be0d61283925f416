// CFlyingCutoffPresetData.h - the preset tab of the flying cut-off page: a given cut length at
// the strand's speed fixes the cycle time, and the return stroke must fit into what the forward
// stroke and the pause leave of it.
//
// The forward stroke is that of the optimisation; the return stroke is a triangle of distance and
// time, or a trapeze that is also given the back velocity or the back acceleration. The block
// reports the cycle time and the cuts per minute; only a successful generation changes them.
#pragma once

#include "motion/special/ABaseSpecialProfileData.h"

class CLunexStringList;

class CFlyingCutoffPresetData : public ABaseFlyingCutoffData {
public:
  // The defaults of SetDefaults, except the motion law, which stays empty.
  CFlyingCutoffPresetData();
  CFlyingCutoffPresetData(const CFlyingCutoffPresetData& other);

  // False with the translated message of the first input out of range (or missing): the
  // distance first, then the times, speeds and accelerations.
  [[nodiscard]] bool Validate(CLunexString& message) override;
  void ReadFromDialog(const CLunexString& root) override;
  void WriteToDialog(const CLunexString& root) override { WriteDialogValues(root, false); }
  void SetDefaults() override;
  // False with the message of a refused input or an implausible cycle (pause and synchronous
  // times, or the whole forward stroke with the pause, not shorter than the cycle), or with an
  // empty message when the return stroke cannot be built in the time left.
  [[nodiscard]] bool CreateMotionProfile(CMotionProfile& profile, CLunexString& message) override;

  // Exactly "VALUE_TRIANGLE_BACK"; any other shape is the trapeze.
  bool IsReturnStrokeTriangle() const;
  bool IsBackAccelerationSelected() const;
  void WriteDialogValues(const CLunexString& root, bool jerkEnabled);
  void FillReturnStrokeItems(const CLunexString& root) const;
  void FillBackSelectionItems(const CLunexString& root) const;
  void FillMotionLawItems(const CLunexString& root, const CLunexStringList& laws) const;
};
