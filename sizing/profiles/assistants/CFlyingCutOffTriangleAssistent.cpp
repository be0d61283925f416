// CFlyingCutOffTriangleAssistent.cpp - the triangle's two return strokes.
#include "profiles/assistants/CFlyingCutOffTriangleAssistent.h"

#include "catalogue/objects/CQNTechvalue.h"

namespace {

struct TriangleGivenFlags {
  bool acceleration;
  bool speed;
  bool time;
};

bool RunTriangleReturnStroke(CFlyingCutOffTriangleAssistent& assistent,
                             std::vector<std::unique_ptr<AMotionPhase>>& phases, TriangleGivenFlags given) {
  assistent.SetDirectionUp(false);
  assistent.SetAccelerationChecked(given.acceleration);
  assistent.SetSpeedChecked(given.speed);
  assistent.SetTimeChecked(given.time);
  assistent.SetDistanceChecked(true);
  // The return stroke starts from standstill.
  double startSpeed = 0;
  return assistent.CreatePhases(phases, 0, startSpeed, true);
}

}  // namespace

bool CFlyingCutOffTriangleAssistent::CreateOptimisationReturnStroke(
    std::vector<std::unique_ptr<AMotionPhase>>& phases, const CQNTechvalue& distance,
    const CQNTechvalue& value, bool byVelocity) {
  SetNamedTechvalue(m_data, "ID_DISTANCE", &distance);
  SetNamedTechvalue(m_data, byVelocity ? "ID_VELOCITY" : "ID_ACCELERATION", &value);
  return RunTriangleReturnStroke(*this, phases, {!byVelocity, byVelocity, false});
}

bool CFlyingCutOffTriangleAssistent::CreatePresetReturnStroke(
    std::vector<std::unique_ptr<AMotionPhase>>& phases, const CQNTechvalue& distance,
    const CQNTechvalue& time) {
  SetNamedTechvalue(m_data, "ID_DISTANCE", &distance);
  SetNamedTechvalue(m_data, "ID_TIME", &time);
  return RunTriangleReturnStroke(*this, phases, {false, false, true});
}
