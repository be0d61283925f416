// CFlyingCutoffOptimisationData.h - the optimisation tab of the flying cut-off page: from the
// strand's speed, the synchronous times, the pause and the tolerable accelerations it builds the
// shortest cycle and reports the shortest cut length, the cycle time and the cuts per minute.
//
// The cycle runs forward from standstill up to the master velocity, synchronously while the
// tool settles and while it cuts, brakes to standstill, returns over the forward distance (a
// triangle limited by the back velocity or the back acceleration, or a trapeze with both) and
// waits for the pause. Only a successful generation changes the block, by its three results.
#pragma once

#include "motion/special/ABaseSpecialProfileData.h"

class CLunexStringList;

class CFlyingCutoffOptimisationData : public ABaseFlyingCutoffData {
public:
  // The defaults of SetDefaults, except the motion law, which stays empty.
  CFlyingCutoffOptimisationData();
  CFlyingCutoffOptimisationData(const CFlyingCutoffOptimisationData& other);

  // False with the translated message of the first input out of range (or missing).
  [[nodiscard]] bool Validate(CLunexString& message) override;
  void ReadFromDialog(const CLunexString& root) override;
  void WriteToDialog(const CLunexString& root) override { WriteDialogValues(root, false); }
  // Synchronisation time 0.05 s, every other number 0, triangular return stroke limited by the
  // back velocity, law "LAW_LINEAR".
  void SetDefaults() override;
  // Appends forward, return and pause phases to the profile; false with the message of a
  // refused input, or with an empty message when the return stroke cannot be built (the
  // assistant has then written the page's message). The profile is left as it was on failure.
  [[nodiscard]] bool CreateMotionProfile(CMotionProfile& profile, CLunexString& message) override;

  // Any shape other than "VALUE_TRAPEZE_BACK" is the triangle.
  bool IsReturnStrokeTrapeze() const;
  bool IsBackAccelerationSelected() const;
  // Every value to its page variable; with the jerk limit on the law becomes "LAW_LINEAR" first.
  void WriteDialogValues(const CLunexString& root, bool jerkEnabled);
  void FillReturnStrokeItems(const CLunexString& root) const;
  void FillBackSelectionItems(const CLunexString& root) const;
  void FillMotionLawItems(const CLunexString& root, const CLunexStringList& laws) const;
};
