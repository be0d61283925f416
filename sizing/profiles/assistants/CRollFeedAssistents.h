// CRollFeedAssistents.h - the feed stroke of a roll feed as a linear trapeze or triangle.
//
// The rolls move the material by the feed length from standstill to standstill. Both
// assistants are the plain linear ones, given the distance and time of the stroke (and, for the
// trapeze, its constant velocity); acceleration is left open for the calculators to find.
#pragma once

#include <memory>
#include <vector>

#include "profiles/assistants/CLinearTrapezeAssistent.h"
#include "profiles/assistants/CLinearTriangleAssistent.h"

class CQNTechvalue;

class CRollFeedTrapezeAssistent : public CLinearTrapezeAssistent {
public:
  CRollFeedTrapezeAssistent() = default;
  ~CRollFeedTrapezeAssistent() override = default;

  // Appends ACCELERATE, CONSTANT and BRAKE over the distance in the time at the velocity; a null
  // value keeps what the assistant holds. False, nothing appended, when the trapeze's checks
  // refuse (their message on the page when showMessages).
  [[nodiscard]] bool CreateFeedPhases(std::vector<std::unique_ptr<AMotionPhase>>& phases,
                                      const CQNTechvalue* distance, const CQNTechvalue* time,
                                      const CQNTechvalue* velocity, bool showMessages);
};

class CRollFeedTriangleAssistent : public CLinearTriangleAssistent {
public:
  CRollFeedTriangleAssistent() = default;
  ~CRollFeedTriangleAssistent() override = default;

  // Appends ACCELERATE and BRAKE over the distance in the time; a refusal is shown on the page.
  [[nodiscard]] bool CreateFeedPhases(std::vector<std::unique_ptr<AMotionPhase>>& phases,
                                      const CQNTechvalue* distance, const CQNTechvalue* time);
};

// Peak speed ("20") and acceleration ("81") of a triangle stroke over the distance ("3") in the
// time ("16") under the law, from standstill to standstill; both 0 when the time or distance
// admits no triangle.
void GetTriangleSpeedAndAcceleration(double& speed, double& acceleration, const CLunexString& law,
                                     double time, double distance);
