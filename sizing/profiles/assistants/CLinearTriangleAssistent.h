// CLinearTriangleAssistent.h - the assistant of a linear triangle move: accelerate to the top
// speed and brake straight back to the start speed.
//
// The user gives exactly two of time, distance, top speed and acceleration; both phases take
// half the time and half the distance.
#pragma once

#include "motion/assistants/AMotionProfileAssistent.h"

class CLinearTriangleAssistent : public ALinearMotionProfileAssistent {
public:
  CLinearTriangleAssistent() = default;
  CLinearTriangleAssistent(const CLinearTriangleAssistent& other) = default;

  CLunexString GetId() const override { return "LINEAR_TRIANGLE"; }
  [[nodiscard]] AMotionProfileAssistent* Clone() const override {
    return new CLinearTriangleAssistent(*this);
  }
  // The "_TRIANGLE" keys of the linear profile page below root.
  void ReadFromDialog(const CLunexString& root) override;
  void WriteToDialog(const CLunexString& root) const override;
  // Appends "ACCELERATE" and "BRAKE" from startSpeed ("20"); false, nothing appended, when
  // Validate fails.
  [[nodiscard]] bool CreatePhases(std::vector<std::unique_ptr<AMotionPhase>>& phases, double startTime,
                                  double& startSpeed, bool showMessages) override;
  // False with the page's error message (when showMessages) for a negative feed force, a count of
  // given values other than 2 ("MSG_AssistentTriangleValuesChecked") or a given value not above 0.
  [[nodiscard]] bool Validate(double startSpeed, bool showMessages) override;
};
