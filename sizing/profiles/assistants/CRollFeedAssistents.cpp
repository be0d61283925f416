// CRollFeedAssistents.cpp - the roll feed's stroke generators and the triangle's peak values.
#include "profiles/assistants/CRollFeedAssistents.h"

#include "catalogue/objects/CQNTechvalue.h"
#include "motion/solver/PhaseKinematics.h"
#include "profiles/calculators/CTriangleTechnicalCalculator.h"

namespace {

// Distance and time are given, the acceleration never: the stroke starts at 0 s from rest.
void SetFeedStroke(ALinearMotionProfileAssistent& assistent, const CQNTechvalue* distance,
                   const CQNTechvalue* time) {
  CMotionPhaseData& data = assistent.GetData();
  SetNamedTechvalue(data, "ID_DISTANCE", distance);
  SetNamedTechvalue(data, "ID_TIME", time);
  assistent.SetDirectionUp(true);
  // Every mark is set or cleared explicitly, here or in the caller, because the assistants' checks
  // count them and a mark left from earlier use would make the count wrong.
  assistent.SetAccelerationChecked(false);
  assistent.SetTimeChecked(true);
  assistent.SetDistanceChecked(true);
}

}  // namespace

bool CRollFeedTrapezeAssistent::CreateFeedPhases(std::vector<std::unique_ptr<AMotionPhase>>& phases,
                                                 const CQNTechvalue* distance, const CQNTechvalue* time,
                                                 const CQNTechvalue* velocity, bool showMessages) {
  SetFeedStroke(*this, distance, time);
  SetNamedTechvalue(GetData(), "ID_VELOCITY", velocity);
  // The third given value beside time and distance, as the trapeze demands exactly three.
  SetSpeedChecked(true);
  // CreatePhases takes the start speed by reference, so the standstill needs a variable of its
  // own.
  double startSpeed = 0;
  return CreatePhases(phases, 0, startSpeed, showMessages);
}

bool CRollFeedTriangleAssistent::CreateFeedPhases(std::vector<std::unique_ptr<AMotionPhase>>& phases,
                                                  const CQNTechvalue* distance, const CQNTechvalue* time) {
  SetFeedStroke(*this, distance, time);
  // Leaves time and distance as the only two marks, the count the triangle accepts.
  SetSpeedChecked(false);
  double startSpeed = 0;
  // Messages are always on here, unlike the trapeze stroke, whose caller decides.
  return CreatePhases(phases, 0, startSpeed, true);
}

// Gets the peak values from the calculator alone, without an assistant or phases, for a stroke
// from rest. With straight ramps, distance 1 in time 2 gives speed 1 and acceleration 1.
void GetTriangleSpeedAndAcceleration(double& speed, double& acceleration, const CLunexString& law,
                                     double time, double distance) {
  PhaseKinematics record;
  record.law = law;
  record.time = time;
  record.distance = distance;
  record.timeChecked = true;
  record.distanceChecked = true;
  const CTriangleTechnicalCalculator calculator(true);
  double halfTime = 0, halfDistance = 0;
  if (!calculator.Calculate(halfTime, halfDistance, 0, record)) {
    // Both outputs are written on failure as well, so the caller never reads an old value.
    speed = 0;
    acceleration = 0;
    return;
  }
  speed = record.speed;
  acceleration = record.acceleration;
}
