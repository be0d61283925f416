// AMotionPhase.cpp - the phase's base values, accessors and version rule.
#include "motion/phase/AMotionPhase.h"

#include "catalogue/objects/CVariant.h"
#include "foundation/log/QNLogTrace.h"
#include "motion/laws/MotionLaws.h"
#include "motion/phase/MotionPhaseKindNames.h"

// Reads and writes a phase's named values in its data block and brings loaded data to the current
// version. The readers answer an empty text or false for a name that is not held, so callers need
// no separate check. Setters whose value name depends on the kind ask the virtual GetKind(), look
// the name up in the kind table and store under it. Load() applies the version rule straight after
// reading, so the law that later code sees belongs to the current version.
CLunexString CMotionPhaseData::GetText(const CLunexString& name) const {
  const auto& entries = m_values.GetEntries();
  const auto found = entries.find(name);
  return found != entries.end() ? found->second.ToString(-1) : CLunexString();
}

bool CMotionPhaseData::GetFlag(const CLunexString& name) const {
  const auto& entries = m_values.GetEntries();
  const auto found = entries.find(name);
  return found != entries.end() && found->second.ToBool();
}

// The names are copied out, so the list stays as it is when values are added to the block later.
std::vector<CLunexString> CMotionPhaseData::GetNames() const {
  std::vector<CLunexString> names;
  for (const auto& entry : m_values.GetEntries()) names.push_back(entry.first);
  return names;
}

// A block that holds no ID_VERSION reads as "" and is therefore treated like one with a differing
// version.
void ApplyPhaseVersionRule(CMotionPhaseData& data, const char* caller) {
  const CLunexString version = data.GetText("ID_VERSION");
  if (version == kPhaseVersion) return;
  QNLogTrace::GetInstance().GetStream() << caller << " version \"" << version << "\" read as "
                                        << kPhaseVersion << " with law " << kLawLinear << "\n";
  // Only version and law change; times, distances and flags stay. A block with another version and
  // LAW_POLYNOM_5 leaves here as "MP_04T05" with LAW_LINEAR, and a second call then returns at the
  // comparison above.
  data.AddPlainValue("ID_VERSION", CVariant(kPhaseVersion));
  data.AddPlainValue("ID_MOTION_LAW", CVariant(kLawLinear));
}

bool IsAccelerationChecked(const CMotionPhaseData& data) { return data.GetFlag("ID_ACCELERATION_CHECKED"); }
bool IsDistanceChecked(const CMotionPhaseData& data) { return data.GetFlag("ID_DISTANCE_CHECKED"); }
bool IsTimeChecked(const CMotionPhaseData& data) { return data.GetFlag("ID_TIME_CHECKED"); }
bool IsSpeedChecked(const CMotionPhaseData& data) { return data.GetFlag("ID_SPEED_CHECKED"); }

AMotionPhase::AMotionPhase() {
  m_data.AddPlainValue("ID_PHASE_TYPE", CVariant(""));
  m_data.AddPlainValue("ID_MOTION_LAW", CVariant(""));
  m_data.AddPlainValue("ID_NAME", CVariant(""));
  m_data.AddTechvalue("ID_TIME", new CQNTechvalue("16", 0));
  m_data.AddPlainValue("ID_DIRECTION_UP", CVariant(true));
  m_data.AddPlainValue("ID_VERSION", CVariant(kPhaseVersion));
}

AMotionPhase::AMotionPhase(const AMotionPhase& other) : m_data(other.m_data) {}

bool AMotionPhase::Load(const CLunexString& node) {
  const bool loaded = m_data.Load(node);
  // The rule runs whatever the load result is, and that result is still what the caller gets.
  ApplyPhaseVersionRule(m_data, "AMotionPhase::Load()");
  return loaded;
}

bool AMotionPhase::Save(const CLunexString& node) { return m_data.Save(node); }

void AMotionPhase::SetTime(const CQNTechvalue* time) {
  if (time == nullptr) return;
  const CLunexString unit = time->GetUnit();
  // Unlike SetKindValue(), this creates a missing entry first, so the time can be set even on a
  // block that holds no ID_TIME.
  if (!m_data.HasValue("ID_TIME")) m_data.AddTechvalue("ID_TIME", new CQNTechvalue(unit, 0));
  m_data.SetDouble("ID_TIME", time->GetValue(unit), unit);
}

bool AMotionPhase::IsLinearLaw() const { return GetMotionLaw() == kLawLinear; }

bool AMotionPhase::IsCAMImportLaw() const { return GetMotionLaw() == kLawCAMImport; }

// An empty law, as the constructor sets it, is not a closed-form law either, so an ACCELERATE
// phase without a chosen law answers true.
bool AMotionPhase::HasHigherOrderLaw() const {
  return !IsClosedFormLaw(GetMotionLaw()) && (IsAccelerate() || IsBrake());
}

void AMotionPhase::SetKindValue(const char* name, const CQNTechvalue* value) {
  if (value == nullptr) return;
  // The number is read in the value's own unit and stored with that unit, so nothing is converted
  // here; readers name the unit they want.
  const CLunexString unit = value->GetUnit();
  m_data.SetDouble(name, value->GetValue(unit), unit);
}

void AMotionPhase::SetDistance(const CQNTechvalue* value) {
  SetKindValue(GetMotionPhaseKindNames(GetKind()).distance, value);
}

void AMotionPhase::SetAcceleration(const CQNTechvalue* value) {
  SetKindValue(GetMotionPhaseKindNames(GetKind()).acceleration, value);
}

void AMotionPhase::SetEndSpeed(const CQNTechvalue* value) { SetKindValue("ID_END_SPEED", value); }

void AMotionPhase::SetJerk(const CQNTechvalue* value) { SetKindValue("ID_JERK", value); }

void AMotionPhase::SetLoad(const CQNTechvalue* value) {
  SetKindValue(GetMotionPhaseKindNames(GetKind()).force, value);
}

void AMotionPhase::SetAdditionalLoad(const CQNTechvalue* value) {
  SetKindValue(GetMotionPhaseKindNames(GetKind()).additional, value);
}

void AMotionPhase::SetTimeChecked(bool given) { m_data.AddPlainValue("ID_TIME_CHECKED", CVariant(given)); }

void AMotionPhase::SetDistanceChecked(bool given) {
  // The flag's name follows the kind: ID_DISTANCE_CHECKED for kind 1, ID_ANGLE_CHECKED for kind 2.
  m_data.AddPlainValue(GetMotionPhaseKindNames(GetKind()).distanceChecked, CVariant(given));
}

void AMotionPhase::SetSpeedChecked(bool given) { m_data.AddPlainValue("ID_SPEED_CHECKED", CVariant(given)); }

void AMotionPhase::SetAccelerationChecked(bool given) {
  m_data.AddPlainValue(GetMotionPhaseKindNames(GetKind()).accelerationChecked, CVariant(given));
}
