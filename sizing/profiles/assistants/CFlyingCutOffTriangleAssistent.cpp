// CFlyingCutOffTriangleAssistent.cpp - the triangle's two return strokes.
#include "profiles/assistants/CFlyingCutOffTriangleAssistent.h"

#include "catalogue/objects/CQNTechvalue.h"
#include "profiles/internal/LinearAssistentPage.h"

// Both return strokes store their values in m_data and let RunReturnStroke append the phases. The
// flags stand for acceleration, velocity and time; one is set in each call, which with the
// distance makes the two values the triangle's Validate demands.
bool CFlyingCutOffTriangleAssistent::CreateOptimisationReturnStroke(
    std::vector<std::unique_ptr<AMotionPhase>>& phases, const CQNTechvalue& distance,
    const CQNTechvalue& value, bool byVelocity) {
  SetNamedTechvalue(m_data, "ID_DISTANCE", &distance);
  SetNamedTechvalue(m_data, byVelocity ? "ID_VELOCITY" : "ID_ACCELERATION", &value);
  return RunReturnStroke(*this, phases, {!byVelocity, byVelocity, false});
}

bool CFlyingCutOffTriangleAssistent::CreatePresetReturnStroke(
    std::vector<std::unique_ptr<AMotionPhase>>& phases, const CQNTechvalue& distance,
    const CQNTechvalue& time) {
  SetNamedTechvalue(m_data, "ID_DISTANCE", &distance);
  SetNamedTechvalue(m_data, "ID_TIME", &time);
  return RunReturnStroke(*this, phases, {false, false, true});
}
