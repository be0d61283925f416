// CStandInLinearTrapezeAssistent.h - the linear trapeze assistant until the profile editors bring theirs:
// it turns distance and time into an accelerating and a braking phase of half each.
#pragma once

#include "motion/assistants/AMotionProfileAssistent.h"

class CStandInLinearTrapezeAssistent : public ALinearMotionProfileAssistent {
public:
  CStandInLinearTrapezeAssistent() = default;
  CStandInLinearTrapezeAssistent(const CStandInLinearTrapezeAssistent& other) = default;

  CLunexString GetId() const override { return "LINEAR_TRAPEZE"; }
  [[nodiscard]] AMotionProfileAssistent* Clone() const override {
    return new CStandInLinearTrapezeAssistent(*this);
  }
  void ReadFromDialog(const CLunexString& dialogVariablesPath) override;
  void WriteToDialog(const CLunexString& dialogVariablesPath) const override;
  // Appends "ACCELERATE" then "BRAKE", each over half the distance in half the time, solved
  // from startSpeed; false, nothing appended, when Validate fails or a half cannot be solved.
  [[nodiscard]] bool CreatePhases(std::vector<std::unique_ptr<AMotionPhase>>& phases, double startTime,
                                  double& startSpeed, bool showMessages) override;
  // Distance and time must be positive.
  [[nodiscard]] bool Validate(double startSpeed, bool showMessages) override;
};
