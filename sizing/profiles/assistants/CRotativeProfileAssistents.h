// CRotativeProfileAssistents.h - the assistants of the standard moves of a rotary axis: the
// trapeze (accelerate, run at the top speed, brake back to the start speed), the triangle
// (accelerate, brake back) and the one-third trapeze (the three parts a third of the time each).
//
// Each keeps the values of its tab on the rotative profile page (the keys end in its suffix),
// checks them and generates rotative phases. A refusal shows its message on the rotative page's
// error line when messages are asked for; the phase list is then left as it was.
#pragma once

#include "motion/assistants/AMotionProfileAssistent.h"

class CRotativeTrapezeAssistent : public ARotativeMotionProfileAssistent {
public:
  CRotativeTrapezeAssistent() = default;
  CRotativeTrapezeAssistent(const CRotativeTrapezeAssistent& other) = default;

  CLunexString GetId() const override { return "ROTATIVE_TRAPEZE"; }
  [[nodiscard]] AMotionProfileAssistent* Clone() const override {
    return new CRotativeTrapezeAssistent(*this);
  }
  // The "_TRAPEZE" keys below root.
  void ReadFromDialog(const CLunexString& root) override;
  void WriteToDialog(const CLunexString& root) const override;
  // Appends "ACCELERATE", "CONSTANT" and "BRAKE" from startSpeed ("63"), the last ending at it,
  // with time, angle and speed given; false, nothing appended, when Validate fails.
  [[nodiscard]] bool CreatePhases(std::vector<std::unique_ptr<AMotionPhase>>& phases, double startTime,
                                  double& startSpeed, bool showMessages) override;
  // False for a negative torque ("MSG_FEED_TORQUE_NEGATIVE"), a count of given values other than 3
  // ("MSG_AssistentTrapezeValuesChecked"), a given value not above 0 ("MSG_NO_ANGLE",
  // "MSG_NO_TIME", "MSG_NO_AngularAcceleration", "MSG_NO_ROTATIVE_VELOCITY") or values that admit
  // no trapeze (the range messages with the interval of one value).
  [[nodiscard]] bool Validate(double startSpeed, bool showMessages) override;
};

class CRotativeTriangleAssistent : public ARotativeMotionProfileAssistent {
public:
  CRotativeTriangleAssistent() = default;
  CRotativeTriangleAssistent(const CRotativeTriangleAssistent& other) = default;

  CLunexString GetId() const override { return "ROTATIVE_TRIANGLE"; }
  [[nodiscard]] AMotionProfileAssistent* Clone() const override {
    return new CRotativeTriangleAssistent(*this);
  }
  // The "_TRIANGLE" keys below root.
  void ReadFromDialog(const CLunexString& root) override;
  void WriteToDialog(const CLunexString& root) const override;
  // Appends "ACCELERATE" and "BRAKE" of equal time and angle, the second ending at startSpeed;
  // false, nothing appended, when Validate fails.
  [[nodiscard]] bool CreatePhases(std::vector<std::unique_ptr<AMotionPhase>>& phases, double startTime,
                                  double& startSpeed, bool showMessages) override;
  // False for a negative torque, a count of given values other than 2
  // ("MSG_AssistentTriangleValuesChecked") or a given value not above 0 ("MSG_NO_ANGLE",
  // "MSG_NO_TIME", "MSG_NO_ANGULAR_ACCELERATION", "MSG_NO_VELOCITY").
  [[nodiscard]] bool Validate(double startSpeed, bool showMessages) override;
};

class CRotativeOnethirdTrapezeAssistent : public ARotativeMotionProfileAssistent {
public:
  CRotativeOnethirdTrapezeAssistent() = default;
  CRotativeOnethirdTrapezeAssistent(const CRotativeOnethirdTrapezeAssistent& other) = default;

  CLunexString GetId() const override { return "ROTATIVE_ONETHIRD_TRAPEZE"; }
  [[nodiscard]] AMotionProfileAssistent* Clone() const override {
    return new CRotativeOnethirdTrapezeAssistent(*this);
  }
  // The "_ONETHIRD_TRAPEZE" keys below root; the tab has no flags: time and angle are given.
  void ReadFromDialog(const CLunexString& root) override;
  void WriteToDialog(const CLunexString& root) const override;
  // Appends "ACCELERATE", "CONSTANT" and "BRAKE" of a third of the time each from startSpeed;
  // false, nothing appended, when Validate fails.
  [[nodiscard]] bool CreatePhases(std::vector<std::unique_ptr<AMotionPhase>>& phases, double startTime,
                                  double& startSpeed, bool showMessages) override;
  // False for a negative torque, then an angle or a time not above 0 ("MSG_NO_ANGLE",
  // "MSG_NO_TIME"), whatever the flags say.
  [[nodiscard]] bool Validate(double startSpeed, bool showMessages) override;
};

// The one-third trapeze's check, which the CAM import shares: the message id of the first
// failure (a negative torque, an angle or a time not above 0), empty when there is none.
CLunexString CheckRotativeTimeAndAngle(const ARotativeMotionProfileAssistent& assistent);
