// AMotionProfileAssistent.cpp - the assistants' base values, version rule and kinematics.
#include "motion/assistants/AMotionProfileAssistent.h"

#include "catalogue/objects/CVariant.h"
#include "motion/solver/PhaseKinematics.h"

namespace {

// Keeps the values of a profile assistant in a named data block and reads them back as kinematics.
// The base constructor adds the values common to both kinds, then the kind constructor adds
// distance, load, acceleration and speed under the names and units of one of the two tables here.
// Later reads go through the same table, so linear and rotative assistants share one
// implementation. The tables are filled by position and must follow the member order of
// AssistentKindNames.
constexpr AssistentKindNames kLinearAssistentNames = {
    "ID_DISTANCE", "ID_ACCELERATION", "ID_DISTANCE_CHECKED", "ID_ACCELERATION_CHECKED", "3", "20", "81"};
constexpr AssistentKindNames kRotativeAssistentNames = {
    "ID_ANGLE", "ID_ANGULAR_ACCELERATION", "ID_ANGLE_CHECKED", "ID_ANGULAR_ACCELERATION_CHECKED", "70", "63",
    "85"};

}  // namespace

// Hands the data a fresh heap copy, so the caller keeps its own value.
void SetNamedTechvalue(CMotionPhaseData& data, const CLunexString& name, const CQNTechvalue* value) {
  if (name.IsEmpty() || value == nullptr) return;
  data.AddTechvalue(name, new CQNTechvalue(*value));
}

// Runs before the kind constructor, so these values come first in the data. A new assistant
// carries the current phase version.
AMotionProfileAssistent::AMotionProfileAssistent() {
  m_data.AddPlainValue("ID_NAME", CVariant(""));
  m_data.AddPlainValue("ID_DIRECTION_UP", CVariant(true));
  m_data.AddTechvalue("ID_TIME", new CQNTechvalue("16", 0));
  m_data.AddPlainValue("ID_MOTION_LAW", CVariant(""));
  m_data.AddPlainValue("ID_VERSION", CVariant(kPhaseVersion));
}

// The version rule runs even when loading failed, and the result still reports the failure.
bool AMotionProfileAssistent::Load(const CLunexString& node) {
  const bool loaded = m_data.Load(node);
  ApplyPhaseVersionRule(m_data, "AMotionProfileAssistent::Load()");
  return loaded;
}

bool AMotionProfileAssistent::Save(const CLunexString& node) { return m_data.Save(node); }

bool AMotionProfileAssistent::Import() { return true; }

bool AMotionProfileAssistent::CheckData(const CLunexString&) const { return true; }

void AMotionProfileAssistent::CreateFullPhases(std::vector<std::unique_ptr<AMotionPhase>>&) const {}

// Keeps only a reference to names, so the table must outlive the assistant; the constants above
// do. The force and additional load names are used here and not remembered.
AKindMotionProfileAssistent::AKindMotionProfileAssistent(const AssistentKindNames& names, const char* force,
                                                         const char* forceUnit, const char* additional,
                                                         const char* additionalUnit)
    : m_names(names) {
  m_data.AddTechvalue(names.distance, new CQNTechvalue(names.distanceUnit, 0));
  m_data.AddTechvalue(force, new CQNTechvalue(forceUnit, 0));
  m_data.AddTechvalue(additional, new CQNTechvalue(additionalUnit, 0));
  m_data.AddTechvalue(names.acceleration, new CQNTechvalue(names.accelerationUnit, 0));
  m_data.AddTechvalue("ID_VELOCITY", new CQNTechvalue(names.speedUnit, 0));
  m_data.AddPlainValue(names.accelerationChecked, CVariant(false));
  m_data.AddPlainValue("ID_SPEED_CHECKED", CVariant(true));
  m_data.AddPlainValue(names.distanceChecked, CVariant(true));
  m_data.AddPlainValue("ID_TIME_CHECKED", CVariant(true));
}

// Starts from a fresh PhaseKinematics so that nothing from an earlier use survives, then reads
// each value in the kind's own unit.
void AKindMotionProfileAssistent::GetKinematics(PhaseKinematics& kinematics) const {
  kinematics = PhaseKinematics();
  kinematics.acceleration = m_data.GetDouble(m_names.acceleration, m_names.accelerationUnit);
  kinematics.speed = m_data.GetDouble("ID_VELOCITY", m_names.speedUnit);
  kinematics.distance = m_data.GetDouble(m_names.distance, m_names.distanceUnit);
  kinematics.time = m_data.GetDouble("ID_TIME", "16");
  kinematics.accelerationChecked = m_data.GetFlag(m_names.accelerationChecked);
  kinematics.speedChecked = m_data.GetFlag("ID_SPEED_CHECKED");
  kinematics.distanceChecked = m_data.GetFlag(m_names.distanceChecked);
  kinematics.timeChecked = m_data.GetFlag("ID_TIME_CHECKED");
  kinematics.law = GetMotionLaw();
}

// Force and additional load do not count. A new assistant gives 3: distance, time and speed are
// set, acceleration is not.
int AKindMotionProfileAssistent::CountGivenValues() const {
  int count = 0;
  for (const char* flag :
       {m_names.distanceChecked, "ID_TIME_CHECKED", m_names.accelerationChecked, "ID_SPEED_CHECKED"}) {
    if (m_data.GetFlag(flag)) ++count;
  }
  return count;
}

ALinearMotionProfileAssistent::ALinearMotionProfileAssistent()
    : AKindMotionProfileAssistent(kLinearAssistentNames, "ID_FEED_FORCE", "33", "ID_ADDITIONAL_MASS", "28") {}

ARotativeMotionProfileAssistent::ARotativeMotionProfileAssistent()
    : AKindMotionProfileAssistent(kRotativeAssistentNames, "ID_TORQUE", "37", "ID_ADDITIONAL_INERTIA", "69") {
}
