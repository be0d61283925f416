// CLinearTrapezeAssistent.h - the assistant of a linear trapeze move: accelerate, run at the top
// speed, brake back to the start speed.
//
// The user gives exactly three of time, distance, top speed and acceleration; Validate refuses
// any other count, values that are not positive and, through the trapeze calculator, three
// values that admit no trapeze, telling the interval in which one of them must lie.
#pragma once

#include "motion/assistants/AMotionProfileAssistent.h"

class CLinearTrapezeAssistent : public ALinearMotionProfileAssistent {
public:
  CLinearTrapezeAssistent() = default;
  CLinearTrapezeAssistent(const CLinearTrapezeAssistent& other) = default;

  CLunexString GetId() const override { return "LINEAR_TRAPEZE"; }
  [[nodiscard]] AMotionProfileAssistent* Clone() const override { return new CLinearTrapezeAssistent(*this); }
  // The "_TRAPEZE" keys of the linear profile page below root.
  void ReadFromDialog(const CLunexString& root) override;
  void WriteToDialog(const CLunexString& root) const override;
  // Appends "ACCELERATE", "CONSTANT" and "BRAKE" from startSpeed ("20"), the last ending at it;
  // false, nothing appended, when Validate fails.
  [[nodiscard]] bool CreatePhases(std::vector<std::unique_ptr<AMotionPhase>>& phases, double startTime,
                                  double& startSpeed, bool showMessages) override;
  // False with the page's error message (when showMessages) for a negative feed force
  // ("MSG_FEED_FORCE_NEGATIVE"), a count of given values other than 3
  // ("MSG_AssistentTrapezeValuesChecked"), a given value not above 0 ("MSG_NO_...") or values
  // that admit no trapeze ("MSG_AssistentRange...", with the interval).
  [[nodiscard]] bool Validate(double startSpeed, bool showMessages) override;
};
