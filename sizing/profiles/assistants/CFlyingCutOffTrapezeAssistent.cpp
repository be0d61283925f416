// CFlyingCutOffTrapezeAssistent.cpp - the trapeze's two return strokes and the check of a
// trapeze whose time is open.
#include "profiles/assistants/CFlyingCutOffTrapezeAssistent.h"

#include "catalogue/objects/CQNTechvalue.h"
#include "foundation/text/CPQCalc.h"
#include "motion/solver/PhaseKinematics.h"
#include "profiles/assistants/RangeMessage.h"
#include "profiles/internal/LinearAssistentPage.h"

namespace {

// Turns the values of a flying cut-off's return stroke into trapeze phases. Both stroke methods
// store their values in m_data and leave the rest to RunReturnStroke, telling it by flags which
// values are given. The inherited CreatePhases calls Validate virtually, so the check below also
// guards the building of phases when the time is open.
constexpr const char* kFlyingCutOffTrapezeName = "CFlyingCutOffTrapezeAssistent";

}  // namespace

bool CFlyingCutOffTrapezeAssistent::CreateOptimisationReturnStroke(
    std::vector<std::unique_ptr<AMotionPhase>>& phases, const CQNTechvalue& distance,
    const CQNTechvalue& velocity, const CQNTechvalue& acceleration) {
  SetNamedTechvalue(m_data, "ID_DISTANCE", &distance);
  SetNamedTechvalue(m_data, "ID_VELOCITY", &velocity);
  SetNamedTechvalue(m_data, "ID_ACCELERATION", &acceleration);
  // The flags stand for acceleration, velocity and time; the distance is given in either stroke.
  // Here the time is the open value.
  return RunReturnStroke(*this, phases, {true, true, false});
}

bool CFlyingCutOffTrapezeAssistent::CreatePresetReturnStroke(
    std::vector<std::unique_ptr<AMotionPhase>>& phases, const CQNTechvalue& distance,
    const CQNTechvalue& time, const CQNTechvalue& value, bool byVelocity) {
  SetNamedTechvalue(m_data, "ID_DISTANCE", &distance);
  SetNamedTechvalue(m_data, "ID_TIME", &time);
  SetNamedTechvalue(m_data, byVelocity ? "ID_VELOCITY" : "ID_ACCELERATION", &value);
  // Exactly one of the first two flags is set, matching the id stored above: byVelocity gives
  // {false, true, true}. With the distance that makes the three values the plain trapeze demands.
  return RunReturnStroke(*this, phases, {!byVelocity, byVelocity, true});
}

bool CFlyingCutOffTrapezeAssistent::Validate(double startSpeed, bool showMessages) {
  if (m_data.GetFlag("ID_TIME_CHECKED")) return CLinearTrapezeAssistent::Validate(startSpeed, showMessages);
  // The distance must be refused at 0 before the least acceleration is computed, since it is the
  // divisor there.
  const CPQCalc distance(m_data.GetDouble("ID_DISTANCE", "3"));
  const CPQCalc acceleration(m_data.GetDouble("ID_ACCELERATION", "81"));
  const CPQCalc velocity(m_data.GetDouble("ID_VELOCITY", "20"));
  if (!(distance > 0))
    return RefuseLinearAssistent(kFlyingCutOffTrapezeName, "MSG_NO_DISTANCE", showMessages);
  if (!(acceleration > 0)) {
    return RefuseLinearAssistent(kFlyingCutOffTrapezeName, "MSG_NO_ACCELERATION", showMessages);
  }
  if (!(velocity > 0))
    return RefuseLinearAssistent(kFlyingCutOffTrapezeName, "MSG_NO_VELOCITY", showMessages);
  // Up to the velocity and back to standstill at the least acceleration covers v²/a: the whole
  // distance at aMin = v²/s, less at any larger acceleration.
  const CPQCalc minimumAcceleration = velocity * velocity / distance;
  // Equality passes: velocity 2 over distance 4 needs at least 1, and at exactly 1 the two ramps
  // of 2 each use up the distance, with no constant run between them. A quotient that is not valid
  // falls through to the refusal, which then prints 0 as the least acceleration.
  if (minimumAcceleration.m_valid && !(minimumAcceleration > acceleration)) return true;
  constexpr const char* messageId = "ERROR_FLYING_CUTOFF_TRAPEZE_ACCELERATION";
  const CLunexString text = FormatRangeMessage(
      messageId, {CQNTechvalue("20", velocity.m_value),
                  CQNTechvalue("81", minimumAcceleration.m_valid ? minimumAcceleration.m_value : 0)});
  return RefuseLinearAssistent(kFlyingCutOffTrapezeName, messageId, text, showMessages);
}
