// CLinearOnethirdTrapezeAssistent.h - the assistant of a linear trapeze whose accelerating,
// constant and braking phases each last a third of the time.
//
// The user gives time and distance only; the top speed and the acceleration follow from them.
#pragma once

#include "motion/assistants/AMotionProfileAssistent.h"

class CLinearOnethirdTrapezeAssistent : public ALinearMotionProfileAssistent {
public:
  CLinearOnethirdTrapezeAssistent() = default;
  CLinearOnethirdTrapezeAssistent(const CLinearOnethirdTrapezeAssistent& other) = default;

  CLunexString GetId() const override { return "LINEAR_ONETHIRD_TRAPEZE"; }
  [[nodiscard]] AMotionProfileAssistent* Clone() const override {
    return new CLinearOnethirdTrapezeAssistent(*this);
  }
  // The "_ONETHIRD_TRAPEZE" keys of the linear profile page below root; the page has no flags.
  void ReadFromDialog(const CLunexString& root) override;
  void WriteToDialog(const CLunexString& root) const override;
  // Appends "ACCELERATE", "CONSTANT" and "BRAKE" of a third of the time each from startSpeed
  // ("20"); false, nothing appended, when Validate fails.
  [[nodiscard]] bool CreatePhases(std::vector<std::unique_ptr<AMotionPhase>>& phases, double startTime,
                                  double& startSpeed, bool showMessages) override;
  // False with the page's error message (when showMessages) for a distance or time not above 0
  // ("MSG_NO_DISTANCE", "MSG_NO_TIME") or a negative feed force ("MSG_FEED_FORCE_NEGATIVE").
  [[nodiscard]] bool Validate(double startSpeed, bool showMessages) override;
};
