// CFlyingCutOffTriangleAssistent.h - the triangular return stroke of a flying cut-off.
//
// The carriage accelerates backward from standstill and brakes straight to standstill again over
// the distance of the forward stroke: the optimisation gives the distance with the back velocity
// or the back acceleration, the preset the distance and the time left in the cycle. The
// triangle's own checks apply; the phases run backward (direction down) and enter a profile
// without an assistant.
#pragma once

#include <memory>
#include <vector>

#include "profiles/assistants/CLinearTriangleAssistent.h"

class CQNTechvalue;

class CFlyingCutOffTriangleAssistent : public CLinearTriangleAssistent {
public:
  CFlyingCutOffTriangleAssistent() = default;

  // Distance and the value as the top velocity (byVelocity) or the acceleration; true when the
  // phases were appended. A refusal is the motion-profile page's error message.
  [[nodiscard]] bool CreateOptimisationReturnStroke(std::vector<std::unique_ptr<AMotionPhase>>& phases,
                                                    const CQNTechvalue& distance, const CQNTechvalue& value,
                                                    bool byVelocity);
  // Distance and time given.
  [[nodiscard]] bool CreatePresetReturnStroke(std::vector<std::unique_ptr<AMotionPhase>>& phases,
                                              const CQNTechvalue& distance, const CQNTechvalue& time);
};
