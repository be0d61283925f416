// CFlyingCutOffTrapezeAssistent.h - the trapezoidal return stroke of a flying cut-off.
//
// The carriage travels back from standstill to standstill over the distance of the forward
// stroke. The optimisation gives distance, back velocity and back acceleration and leaves the
// time open, so the trapeze must reach the velocity and brake again within the distance; the
// preset gives distance, the time left in the cycle and one of the two back values, and then the
// plain trapeze checks decide. The phases run backward (direction down) and enter a profile
// without an assistant.
#pragma once

#include <memory>
#include <vector>

#include "profiles/assistants/CLinearTrapezeAssistent.h"

class CQNTechvalue;

class CFlyingCutOffTrapezeAssistent : public CLinearTrapezeAssistent {
public:
  CFlyingCutOffTrapezeAssistent() = default;

  // Distance, velocity and acceleration given, time open; true when the phases were appended.
  // A refusal is the motion-profile page's error message.
  [[nodiscard]] bool CreateOptimisationReturnStroke(std::vector<std::unique_ptr<AMotionPhase>>& phases,
                                                    const CQNTechvalue& distance,
                                                    const CQNTechvalue& velocity,
                                                    const CQNTechvalue& acceleration);
  // Distance and time given, and the value as the velocity (byVelocity) or the acceleration.
  [[nodiscard]] bool CreatePresetReturnStroke(std::vector<std::unique_ptr<AMotionPhase>>& phases,
                                              const CQNTechvalue& distance, const CQNTechvalue& time,
                                              const CQNTechvalue& value, bool byVelocity);
  // With the time given the trapeze's own checks. Otherwise "MSG_NO_DISTANCE",
  // "MSG_NO_ACCELERATION", "MSG_NO_VELOCITY" for a value not above 0, then
  // "ERROR_FLYING_CUTOFF_TRAPEZE_ACCELERATION" (velocity and the least acceleration v²/s) when
  // the acceleration cannot reach the velocity and brake again within the distance.
  [[nodiscard]] bool Validate(double startSpeed, bool showMessages) override;
};
