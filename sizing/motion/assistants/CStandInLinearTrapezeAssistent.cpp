// CStandInLinearTrapezeAssistent.cpp - the two halves of the stand-in trapeze.
#include "motion/assistants/CStandInLinearTrapezeAssistent.h"

#include "foundation/log/QNLogTrace.h"
#include "motion/phase/StandInPhaseKinds.h"

// Turns one distance and one time into an accelerating and a braking phase, and exchanges the
// values with the page. Reading and writing walk the names held in the data block, so a value
// added by a base class takes part without a change here. CreatePhases validates first, solves
// both halves in a local list and passes them on only when both succeeded.
void CStandInLinearTrapezeAssistent::ReadFromDialog(const CLunexString& dialogVariablesPath) {
  for (const CLunexString& name : m_data.GetNames()) {
    // A value the page did not post keeps its text.
    (void)m_data.ReadStringFromStore(dialogVariablesPath, name, name);
  }
}

void CStandInLinearTrapezeAssistent::WriteToDialog(const CLunexString& dialogVariablesPath) const {
  for (const CLunexString& name : m_data.GetNames()) {
    m_data.WriteStringToStore(dialogVariablesPath, name, name);
  }
}

// The start speed plays no part in the check. A failure is logged only when showMessages is set.
bool CStandInLinearTrapezeAssistent::Validate(double, bool showMessages) {
  const bool valid = m_data.GetDouble("ID_DISTANCE", "3") > 0 && m_data.GetDouble("ID_TIME", "16") > 0;
  if (!valid && showMessages) {
    QNLogTrace::GetInstance().GetStream()
        << "CStandInLinearTrapezeAssistent: distance and time must be positive\n";
  }
  return valid;
}

bool CStandInLinearTrapezeAssistent::CreatePhases(std::vector<std::unique_ptr<AMotionPhase>>& phases, double,
                                                  double& startSpeed, bool showMessages) {
  if (!Validate(startSpeed, showMessages)) return false;
  // A distance of 100 and a time of 2 give two halves of 50 and 1.
  const CQNTechvalue halfTime("16", m_data.GetDouble("ID_TIME", "16") / 2);
  const CQNTechvalue halfDistance("3", m_data.GetDouble("ID_DISTANCE", "3") / 2);
  std::vector<std::unique_ptr<AMotionPhase>> halves;
  // Carries the end speed of the first half into the second as its start speed.
  CQNTechvalue speed("20", startSpeed);
  for (const char* type : {"ACCELERATE", "BRAKE"}) {
    auto phase = std::make_unique<CStandInLinearMotionPhase>();
    phase->SetPhaseType(type);
    phase->SetMotionLaw(GetMotionLaw());
    phase->SetName(GetName());
    phase->SetDirectionUp(m_data.GetFlag("ID_DIRECTION_UP"));
    phase->SetTime(&halfTime);
    phase->SetDistance(&halfDistance);
    phase->SetTimeChecked(true);
    phase->SetDistanceChecked(true);
    // The finished half is still in the local list, so returning here leaves phases unchanged.
    if (!phase->Calculate(&speed)) return false;
    speed = phase->GetEndSpeed();
    halves.push_back(std::move(phase));
  }
  for (auto& phase : halves) phases.push_back(std::move(phase));
  return true;
}
