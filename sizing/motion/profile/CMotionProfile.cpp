// CMotionProfile.cpp - the profile's phase list, assistant groups, store form and curves.
#include "motion/profile/CMotionProfile.h"

#include <climits>

#include "catalogue/objects/CVariant.h"
#include "catalogue/store/CQNSStore.h"
#include "foundation/log/QNLogTrace.h"
#include "foundation/text/StoreKeys.h"
#include "mechanics/framework/PageUtilities.h"
#include "motion/assistants/AMotionProfileAssistent.h"
#include "motion/laws/MotionLaws.h"
#include "motion/phase/AMotionPhase.h"
#include "motion/profile/MotionClassTable.h"

namespace {

// Keeps an ordered list of phases, where phases made by an assistant carry its group index and
// single phases carry -1, and edits, times, stores and plots that list. An added assistant creates
// its phases from the time and speed at the insertion point, and regenerating a group takes the
// same route. The entries, the map of assistants and the set of used indexes belong together, so
// copying, clearing and loading treat them as one. The drawing helper walks the list and hands
// distance, speed and time on from phase to phase.
double PhaseTimeOf(const AMotionPhase& phase) {
  const CQNTechvalue* time = phase.GetTime();
  return time != nullptr ? time->GetValue("16") : 0;
}

// Reads through text because Save writes the counts as integers but the group indexes as strings;
// one reader serves both.
int ReadProfileInt(const CLunexString& path) { return CVariant(GetStoreText(path)).ToInt(); }

}  // namespace

CMotionProfile::CMotionProfile() = default;

CMotionProfile::CMotionProfile(const CMotionProfile& other) { CopyFrom(other); }

// The check for self-assignment is needed because CopyFrom clears this profile first and would
// then find nothing to copy.
CMotionProfile& CMotionProfile::operator=(const CMotionProfile& other) {
  if (this != &other) CopyFrom(other);
  return *this;
}

CMotionProfile::~CMotionProfile() = default;

void CMotionProfile::CopyFrom(const CMotionProfile& other) {
  Clear();
  // Phases are cloned, so the two profiles share none. An entry without a phase is copied as an
  // empty entry, which keeps the positions equal in both.
  for (const PhaseEntry& entry : other.m_entries) {
    m_entries.push_back(
        {std::unique_ptr<AMotionPhase>(entry.phase ? entry.phase->Clone() : nullptr), entry.assistant});
  }
  // The clones keep their map keys; the group numbers in the copied entries would otherwise point
  // to no assistant or to a wrong one.
  for (const auto& [index, assistant] : other.m_assistents) {
    m_assistents[index].reset(assistant->Clone());
  }
  m_usedIndexes = other.m_usedIndexes;
  m_startSpeed = other.m_startSpeed;
  m_startSpeedUnit = other.m_startSpeedUnit;
}

// Builds the result in a local profile and moves it into the target at the end, so the target may
// also be this profile itself.
void CMotionProfile::CopyExpandingCAMImports(CMotionProfile& target) const {
  CMotionProfile expanded;
  for (const auto& [index, assistant] : m_assistents) expanded.m_assistents[index].reset(assistant->Clone());
  expanded.m_usedIndexes = m_usedIndexes;
  expanded.m_startSpeed = m_startSpeed;
  expanded.m_startSpeedUnit = m_startSpeedUnit;
  // Remembers the group expanded last. With three entries of group 4 in a row, the first one
  // brings in the full phases and the other two are skipped.
  int expandedGroup = -1;
  for (const PhaseEntry& entry : m_entries) {
    const auto found = m_assistents.find(entry.assistant);
    // The text may stand anywhere in the assistant's id, so ids with a prefix in front of it match
    // too.
    const bool camGroup = entry.assistant != -1 && found != m_assistents.end() &&
                          found->second->GetId().Find("CAM_IMPORT") >= 0;
    if (!camGroup) {
      // Phases outside a CAM import group become single phases in the result, even if they
      // belonged to another group.
      expanded.m_entries.push_back(
          {std::unique_ptr<AMotionPhase>(entry.phase ? entry.phase->Clone() : nullptr), -1});
      continue;
    }
    if (entry.assistant == expandedGroup) continue;
    expandedGroup = entry.assistant;
    PhaseList full;
    found->second->CreateFullPhases(full);
    for (auto& phase : full) expanded.m_entries.push_back({std::move(phase), entry.assistant});
  }
  target.m_entries = std::move(expanded.m_entries);
  target.m_assistents = std::move(expanded.m_assistents);
  target.m_usedIndexes = std::move(expanded.m_usedIndexes);
  target.m_startSpeed = expanded.m_startSpeed;
  target.m_startSpeedUnit = expanded.m_startSpeedUnit;
}

// Leaves the unit of the start speed in place; Reset empties that as well.
void CMotionProfile::Clear() {
  m_assistents.clear();
  m_entries.clear();
  m_usedIndexes.clear();
  m_startSpeed = 0;
}

void CMotionProfile::Reset() {
  Clear();
  m_startSpeedUnit.Empty();
}

CQNTechvalue CMotionProfile::GetStartSpeed() const {
  if (!HasStartSpeed()) return CQNTechvalue();
  return CQNTechvalue(m_startSpeedUnit, m_startSpeed);
}

void CMotionProfile::SetStartSpeed(const CQNTechvalue& speed) {
  // The unit is stored first because the next line asks for the value in it; the number is thus
  // kept in the speed's own unit.
  m_startSpeedUnit = speed.GetUnit();
  m_startSpeed = speed.GetValue(m_startSpeedUnit);
}

void CMotionProfile::SetStartSpeed(double speed) {
  m_startSpeed = speed;
  // A bare number has no unit of its own, so it is taken to be in "20".
  m_startSpeedUnit = "20";
}

// The profile keeps ownership of the phase. Null can mean a bad index or an entry without a phase.
AMotionPhase* CMotionProfile::GetPhase(int index) const {
  return IsValidIndex(index) ? m_entries[static_cast<size_t>(index)].phase.get() : nullptr;
}

// Gives -1 for a bad index as well as for a single phase; a caller that must tell them apart has
// to check the index itself.
int CMotionProfile::GetAssistentIndex(int index) const {
  return IsValidIndex(index) ? m_entries[static_cast<size_t>(index)].assistant : -1;
}

int CMotionProfile::InsertPhase(std::unique_ptr<AMotionPhase> phase, int index) {
  // With three phases, index 3 or -1 appends and answers 3. An index below -1 goes to the front
  // instead and answers 0.
  if (index == -1 || index >= GetPhaseCount()) {
    m_entries.push_back({std::move(phase), -1});
    return GetPhaseCount() - 1;
  }
  if (index < 0) index = 0;
  m_entries.insert(m_entries.begin() + index, PhaseEntry{std::move(phase), -1});
  return index;
}

// Answers the new number of phases, not the index of the last one as an appending InsertPhase
// does.
int CMotionProfile::AppendPhases(PhaseList phases) {
  for (auto& phase : phases) m_entries.push_back({std::move(phase), -1});
  return GetPhaseCount();
}

bool CMotionProfile::TakePhases(bool move, PhaseList& phases) {
  phases.clear();
  // Moving out the phases also drops the groups and frees their indexes, since no entry is left to
  // refer to them. The start speed stays. Without move the caller gets clones and the profile is
  // unchanged.
  if (move) {
    for (PhaseEntry& entry : m_entries) phases.push_back(std::move(entry.phase));
    m_entries.clear();
    m_assistents.clear();
    m_usedIndexes.clear();
  } else {
    for (const PhaseEntry& entry : m_entries) {
      phases.emplace_back(entry.phase ? entry.phase->Clone() : nullptr);
    }
  }
  return !phases.empty();
}

bool CMotionProfile::RemovePhase(int index) {
  if (m_entries.empty()) return false;
  if (index == -1) index = GetPhaseCount() - 1;
  if (!IsValidIndex(index)) return false;
  const auto position = m_entries.begin() + index;
  // Must be read before the erase, which destroys the phase and makes the iterator invalid.
  const bool starter = position->phase && position->phase->IsStarter();
  m_entries.erase(position);
  // The start speed belongs to the starter phase, so it goes with it, or with the last remaining
  // phase. Removing another phase leaves it alone.
  if (m_entries.empty() || starter) m_startSpeed = 0;
  return true;
}

bool CMotionProfile::ReplacePhase(int index, CLunexString& error, const AMotionPhase& newPhase,
                                  const CQNTechvalue& speed) {
  if (!IsValidIndex(index)) return false;
  AMotionPhase* phase = GetPhase(index);
  if (phase == nullptr) return true;
  // A moving axis cannot turn round between two phases: with a speed above 0 the new phase must
  // keep the old direction, while at 0 either direction is accepted. The caller supplies that
  // speed.
  if (newPhase.IsDirectionUp() != phase->IsDirectionUp() && speed.GetValue(speed.GetUnit()) > 0) {
    error = GetAppText("MSG_NO_DIRECTION_CHANGE");
    return false;
  }
  // Assigns into the existing object, so the entry keeps its group and pointers obtained from
  // GetPhase stay valid.
  phase->Assign(newPhase);
  return true;
}

// Entries without a phase and phases without a time count as 0.
CQNTechvalue CMotionProfile::GetTotalTime() const {
  double total = 0;
  for (const PhaseEntry& entry : m_entries) {
    if (entry.phase) total += PhaseTimeOf(*entry.phase);
  }
  return CQNTechvalue("16", total);
}

void CMotionProfile::GetPhaseTimes(int index, CQNTechvalue& start, CQNTechvalue& end) const {
  start = CQNTechvalue("16", 0);
  // An end of -1 marks that no phase was found, as a real end time is not below its start for
  // times of 0 or more.
  end = CQNTechvalue("16", -1);
  if (index < 0 || m_entries.empty()) return;
  // An index past the end means the last phase. With times 2, 3 and 5, index 1 gives 2 to 5, and
  // index 7 gives 5 to 10.
  if (index >= GetPhaseCount()) index = GetPhaseCount() - 1;
  double begin = 0;
  for (int i = 0; i < index; ++i) {
    if (m_entries[static_cast<size_t>(i)].phase)
      begin += PhaseTimeOf(*m_entries[static_cast<size_t>(i)].phase);
  }
  start = CQNTechvalue("16", begin);
  if (const AMotionPhase* phase = GetPhase(index)) end = CQNTechvalue("16", begin + PhaseTimeOf(*phase));
}

CQNTechvalue CMotionProfile::GetSpeedBeforePhase(int index, const CLunexString& unit) const {
  if (index == 0 || m_entries.empty()) return CQNTechvalue(unit, m_startSpeed);
  // The index names an insertion point. With three phases, index 2 looks at phase 1, and index 3,
  // -1 or 9 looks at phase 2, the last one.
  const int before = index < 0 || index > GetPhaseCount() ? GetPhaseCount() - 1 : index - 1;
  const AMotionPhase* phase = GetPhase(before);
  // The speed of a phase comes back in that phase's own unit, not necessarily in the requested
  // one, so callers should ask the result for its unit.
  return phase != nullptr ? phase->GetEndSpeed() : CQNTechvalue(unit, 0);
}

// Fills in the duration and end speed of the phase before the insertion point; the duration is
// that of this one phase, not the time since the profile began. Without such a phase both outputs
// are 0, and false is answered just for a missing output.
bool CMotionProfile::GetInsertionStart(int index, CQNTechvalue* time, CQNTechvalue* speed) const {
  if (time == nullptr || speed == nullptr) return false;
  time->SetValue(0.0);
  speed->SetValue(0.0);
  if (index == 0 || m_entries.empty() || index > GetPhaseCount()) return true;
  // A negative index means appending, so the last phase is the one before it.
  const AMotionPhase* phase = GetPhase(index < 0 ? GetPhaseCount() - 1 : index - 1);
  if (phase == nullptr) return true;
  time->SetValue("16", PhaseTimeOf(*phase));
  const CQNTechvalue endSpeed = phase->GetEndSpeed();
  speed->SetValue(endSpeed.GetUnit(), endSpeed.GetValue(endSpeed.GetUnit()));
  return true;
}

void CMotionProfile::GetInsertionStartValues(int index, const char* speedUnit, double& time,
                                             double& speed) const {
  CQNTechvalue startTime("16", 0);
  CQNTechvalue startSpeed(speedUnit, 0);
  // Missing outputs are never asked here; both are given.
  (void)GetInsertionStart(index, &startTime, &startSpeed);
  // The values may have been set in another unit; reading them back here gives the caller plain
  // numbers in "16" and in the speed unit it asked for.
  time = startTime.GetValue("16");
  speed = startSpeed.GetValue(speedUnit);
}

bool CMotionProfile::HasNonLinearLaw() const {
  for (const PhaseEntry& entry : m_entries) {
    if (entry.phase && !entry.phase->IsLinearLaw()) return true;
  }
  return false;
}

bool CMotionProfile::HasCAMImportLaw() const {
  for (const PhaseEntry& entry : m_entries) {
    if (entry.phase && entry.phase->IsCAMImportLaw()) return true;
  }
  return false;
}

bool CMotionProfile::IsDirectionAllowed(const CLunexString& direction, int index,
                                        const CLunexString& unit) const {
  const CQNTechvalue speed = GetSpeedBeforePhase(index, unit);
  // At rest the next phase may go either way, so the direction text is not even looked at.
  if (!(speed.GetValue(speed.GetUnit()) > 0)) return true;
  // An append (−1 or past the end) follows the last phase.
  const AMotionPhase* phase =
      GetPhase(index < 0 || index > GetPhaseCount() ? GetPhaseCount() - 1 : index - 1);
  if (phase == nullptr) return true;
  // While moving, the new phase must go the same way as the one before it; a text other than "UP"
  // or "DOWN" is refused.
  return phase->IsDirectionUp() ? direction == "UP" : direction == "DOWN";
}

// Finds the smallest free number from 1 up and reserves it at once. The early break relies on the
// set being in ascending order: with 1, 2 and 4 in use, the candidate climbs to 3 and the search
// stops at 4.
int CMotionProfile::NextFreeAssistentIndex() {
  int candidate = 1;
  for (const int used : m_usedIndexes) {
    if (used > candidate) break;
    if (used == candidate) ++candidate;
  }
  // Indexes are ints; the last one is kept free as the search's bound.
  if (candidate > INT_MAX - 1) return -1;
  m_usedIndexes.insert(candidate);
  return candidate;
}

// On failure the given index comes back unchanged, the assistant is destroyed with its pointer and
// the list of phases stays as it was.
int CMotionProfile::AddAssistent(std::unique_ptr<AMotionProfileAssistent> assistant, int index) {
  if (!assistant) return index;
  const int assistantIndex = NextFreeAssistentIndex();
  if (assistantIndex < 0) return index;
  double time = 0, speed = 0;
  GetInsertionStartValues(index, assistant->GetSpeedUnit(), time, speed);
  PhaseList phases;
  // An assistant that creates nothing would stay in the profile without phases: it goes.
  if (!assistant->CreatePhases(phases, time, speed, true) || phases.empty()) return index;
  const bool wasEmpty = m_entries.empty();
  // In an empty profile the speed handed to the assistant is 0, so a value above 0 here was set by
  // CreatePhases and becomes the start speed. This has to come before the next line, which moves
  // the assistant away.
  if (wasEmpty && speed > 0) SetStartSpeed(CQNTechvalue(assistant->GetSpeedUnit(), speed));
  m_assistents[assistantIndex] = std::move(assistant);
  if (IsValidIndex(index)) {
    // Inserting at a growing position keeps the phases in the order they were created. Two phases
    // inserted at index 1 take places 1 and 2, and 3 is answered, the place after them.
    int position = index;
    for (auto& phase : phases) {
      m_entries.insert(m_entries.begin() + position, PhaseEntry{std::move(phase), assistantIndex});
      ++position;
    }
    return position;
  }
  for (auto& phase : phases) m_entries.push_back({std::move(phase), assistantIndex});
  // Unlike the insertion above, an append answers the index of the last new phase: two phases
  // added to three give 4.
  return GetPhaseCount() - 1;
}

int CMotionProfile::FindFirstPhaseOfAssistent(int assistant) const {
  for (int i = 0; i < GetPhaseCount(); ++i) {
    if (m_entries[static_cast<size_t>(i)].assistant == assistant) return i;
  }
  return -1;
}

// Replaces the phases of the group around the index with newly created ones. The assistant passed
// in is used but not stored; RegenerateAssistentGroup does that.
bool CMotionProfile::RegenerateAssistentPhases(AMotionProfileAssistent& assistant, int index) {
  if (!IsValidIndex(index)) return false;
  const int group = GetAssistentIndex(index);
  if (group == -1) return false;
  // The index may point into the middle of the group, but the start values must come from the
  // phase before its first one.
  const int first = FindFirstPhaseOfAssistent(group);
  if (first < 0) return false;
  double time = 0, speed = 0;
  GetInsertionStartValues(first, assistant.GetSpeedUnit(), time, speed);
  PhaseList phases;
  if (!assistant.CreatePhases(phases, time, speed, true)) return false;
  size_t position = static_cast<size_t>(first);
  for (auto& phase : phases) {
    // Phases are swapped one for one within the group, so the length of the list and later indexes
    // do not change. For a group of three, five new phases fill three places, while two new ones
    // leave the third phase as it was.
    if (position >= m_entries.size() || m_entries[position].assistant != group) break;
    m_entries[position].phase = std::move(phase);
    ++position;
  }
  return true;
}

bool CMotionProfile::RegenerateAssistentGroup(int index, std::unique_ptr<AMotionProfileAssistent> assistant) {
  // The stored assistant is exchanged after its phases were created; on failure the group keeps
  // its old assistant.
  if (!assistant || !RegenerateAssistentPhases(*assistant, index)) return false;
  m_assistents[GetAssistentIndex(index)] = std::move(assistant);
  return true;
}

bool CMotionProfile::RemoveAssistent(int index) {
  if (index == -1) {
    // An index of -1 stands for the last group: the loop runs back from the end and stops at the
    // first phase that has an assistant.
    for (int i = GetPhaseCount() - 1; i >= 0 && index == -1; --i) {
      if (GetAssistentIndex(i) != -1) index = i;
    }
  }
  const int group = GetAssistentIndex(index);
  if (group == -1) return false;
  // Runs from the end so that an erase does not shift the entries still to be visited. RemovePhase
  // also resets the start speed when the group contains the starter.
  for (int i = GetPhaseCount() - 1; i >= 0; --i) {
    // The index runs inside the profile from its end, so every removal succeeds.
    if (GetAssistentIndex(i) == group) (void)RemovePhase(i);
  }
  m_assistents.erase(group);
  if (m_entries.empty()) m_startSpeed = 0;
  return true;
}

AMotionProfileAssistent* CMotionProfile::GetAssistentOfPhase(int index) const {
  const auto found = m_assistents.find(GetAssistentIndex(index));
  return found != m_assistents.end() ? found->second.get() : nullptr;
}

CLunexString CMotionProfile::GetPhaseGroupKind(int index) const {
  const AMotionProfileAssistent* assistant = GetAssistentOfPhase(index);
  if (assistant == nullptr) return "SINGLE_PHASE";
  const CLunexString id = assistant->GetId();
  // The kind is the part of the id after the first underscore, so "X_CAM_IMPORT" gives
  // "CAM_IMPORT"; an id without an underscore is used whole.
  const int separator = id.Find("_");
  return separator < 0 ? id : id.Mid(separator + 1);
}

// Writes nothing for a single phase or a bad index, so values already at that path stay there.
void CMotionProfile::WriteAssistentToDialog(int index, const CLunexString& dialogVariablesPath) const {
  if (const AMotionProfileAssistent* assistant = GetAssistentOfPhase(index)) {
    assistant->WriteToDialog(dialogVariablesPath);
  }
}

// Gives the place for inserting behind the group. For groups 1, 1, -1, 2, 2, index 0 gives 2 and
// index 2 gives 3.
int CMotionProfile::GetIndexAfterGroup(int index) const {
  if (!IsValidIndex(index)) return index;
  const int group = GetAssistentIndex(index);
  if (group == -1) return index + 1;
  int after = index;
  while (after < GetPhaseCount() && GetAssistentIndex(after) == group) ++after;
  // A group that reaches the end gives -1, which InsertPhase takes as an append.
  return after == GetPhaseCount() ? -1 : after;
}

AMotionPhase* CMotionProfile::GetLastPhaseOfGroup(int index) const {
  if (m_entries.empty()) return nullptr;
  // A bad index, -1 included, stands for the end of the profile.
  if (!IsValidIndex(index)) return m_entries.back().phase.get();
  const int group = GetAssistentIndex(index);
  int last = index;
  // Single phases share the number -1, so without this check neighbouring ones would be walked
  // through as if they were one group.
  if (group != -1) {
    while (last + 1 < GetPhaseCount() && GetAssistentIndex(last + 1) == group) ++last;
  }
  return GetPhase(last);
}

bool CMotionProfile::IsAtRestAfterGroup(int index, const CLunexString& unit) const {
  const AMotionPhase* phase = GetLastPhaseOfGroup(index);
  // Having no phase counts as being at rest, so an empty profile answers true.
  return phase == nullptr || !(phase->GetEndSpeed().GetValue(unit) > 0);
}

bool CMotionProfile::IsGroupDirectionUp(int index) const {
  const AMotionPhase* phase = GetLastPhaseOfGroup(index);
  return phase != nullptr && phase->IsDirectionUp();
}

bool CMotionProfile::Save(const CLunexString& node) const {
  // In the lines that follow, the store call stands to the left of the && so that it runs even
  // after an earlier failure; swapping the operands would skip the remaining writes.
  bool saved = CQNSStore::SetInt(JoinStoreKey(node, "MOTION_PHASE_COUNT"), GetPhaseCount());
  for (int i = 0; i < GetPhaseCount(); ++i) {
    const CLunexString key = JoinStoreKey(node, MakeIndexedKey("MOTION_PHASE", i));
    const PhaseEntry& entry = m_entries[static_cast<size_t>(i)];
    // An entry without a phase has no kind that a load could create again.
    if (!entry.phase) {
      // The entry still counts in MOTION_PHASE_COUNT although nothing is written for it, so the
      // save is reported as failed.
      saved = false;
      continue;
    }
    saved = CQNSStore::SetString(JoinStoreKey(key, "ID"), GetPhaseKindText(entry.phase->GetKind())) && saved;
    saved = entry.phase->Save(key) && saved;
    saved = CQNSStore::SetString(JoinStoreKey(key, "ASSISTENT_ID"), CVariant(entry.assistant).ToString()) &&
            saved;
  }
  saved = CQNSStore::SetInt(JoinStoreKey(node, "MOTION_PHASE_ASSISTENT_COUNT"),
                            static_cast<int>(m_assistents.size())) &&
          saved;
  // Assistants are stored under consecutive numbers, with their group index beside them. Groups 2
  // and 5 go to places 0 and 1, which lets Load find them by counting.
  int number = 0;
  for (const auto& [index, assistant] : m_assistents) {
    const CLunexString key = JoinStoreKey(node, MakeIndexedKey("MOTION_PHASE_ASSISTENT", number++));
    saved = CQNSStore::SetString(JoinStoreKey(key, "INDEX"), CVariant(index).ToString()) && saved;
    saved = CQNSStore::SetString(JoinStoreKey(key, "ID"), assistant->GetId()) && saved;
    saved = assistant->Save(key) && saved;
  }
  saved = CQNSStore::SetDouble(JoinStoreKey(node, "MOTION_PROFILE_START_SPEED.VALUE"), m_startSpeed) && saved;
  saved =
      CQNSStore::SetString(JoinStoreKey(node, "MOTION_PROFILE_START_SPEED.UNIT"), m_startSpeedUnit) && saved;
  if (!saved)
    QNLogTrace::GetInstance().GetStream() << "CMotionProfile::Save() could not write " << node << "\n";
  return saved;
}

// Drops what was loaded so far, so that a failed load leaves an empty profile rather than half of
// one.
bool CMotionProfile::FailLoad(const char* reason) {
  QNLogTrace::GetInstance().GetStream() << reason << "\n";
  Reset();
  return false;
}

bool CMotionProfile::Load(const CLunexString& node) {
  Clear();
  const int phaseCount = ReadProfileInt(JoinStoreKey(node, "MOTION_PHASE_COUNT"));
  for (int i = 0; i < phaseCount; ++i) {
    const CLunexString key = JoinStoreKey(node, MakeIndexedKey("MOTION_PHASE", i));
    // The stored kind text must be turned into an object before its values can be read, because
    // the object loads them itself.
    std::unique_ptr<AMotionPhase> phase(Create(GetPhaseKindFromText(GetStoreText(JoinStoreKey(key, "ID")))));
    if (!phase) return FailLoad("CMotionProfile::Create() failed");
    // A phase without stored values keeps its defaults.
    (void)phase->Load(key);
    // The group number is taken over before its assistant exists; the loop below supplies the
    // assistant under the same number.
    m_entries.push_back({std::move(phase), ReadProfileInt(JoinStoreKey(key, "ASSISTENT_ID"))});
  }
  const int assistantCount = ReadProfileInt(JoinStoreKey(node, "MOTION_PHASE_ASSISTENT_COUNT"));
  for (int j = 0; j < assistantCount; ++j) {
    const CLunexString key = JoinStoreKey(node, MakeIndexedKey("MOTION_PHASE_ASSISTENT", j));
    const int index = ReadProfileInt(JoinStoreKey(key, "INDEX"));
    std::unique_ptr<AMotionProfileAssistent> assistant(
        CreateAssistent(GetStoreText(JoinStoreKey(key, "ID"))));
    if (!assistant) return FailLoad("CMotionProfile::CreateAssistent() failed");
    // An assistant without stored values keeps its defaults.
    (void)assistant->Load(key);
    m_assistents[index] = std::move(assistant);
    // Marks the loaded number as used, so that an assistant added later does not take it and
    // replace this one in the map.
    m_usedIndexes.insert(index);
  }
  const CLunexString startSpeed = JoinStoreKey(node, "MOTION_PROFILE_START_SPEED");
  m_startSpeed = 0;
  // Clear leaves the unit in place, so it is emptied here; a store without a start speed would
  // otherwise keep the unit of the previous profile.
  m_startSpeedUnit.Empty();
  if (CQNSStore::Exists(startSpeed)) {
    // Checked to exist just above; a value that is no number reads as 0.
    (void)CQNSStore::GetDouble(JoinStoreKey(startSpeed, "VALUE"), m_startSpeed);
    m_startSpeedUnit = GetStoreText(JoinStoreKey(startSpeed, "UNIT"));
  }
  return true;
}

AMotionPhase* CMotionProfile::Create(int kind) { return CreateMotionPhaseOfKind(kind); }

AMotionProfileAssistent* CMotionProfile::CreateAssistent(const CLunexString& id) {
  return CreateMotionProfileAssistentOfId(id);
}

// This and the three methods below differ just in the series they request; the walk through the
// phases is shared, which keeps the curves on the same time axis.
void CMotionProfileDrawingHelper::GetDistanceCurve(const CMotionProfile& profile, CurvePoints& points) const {
  GetCurve(profile, Series::Distance, points);
}

void CMotionProfileDrawingHelper::GetSpeedCurve(const CMotionProfile& profile, CurvePoints& points) const {
  GetCurve(profile, Series::Speed, points);
}

void CMotionProfileDrawingHelper::GetAccelerationCurve(const CMotionProfile& profile,
                                                       CurvePoints& points) const {
  GetCurve(profile, Series::Acceleration, points);
}

void CMotionProfileDrawingHelper::GetJerkCurve(const CMotionProfile& profile, CurvePoints& points) const {
  GetCurve(profile, Series::Jerk, points);
}

void CMotionProfileDrawingHelper::GetCurve(const CMotionProfile& profile, Series series,
                                           CurvePoints& points) const {
  points.clear();
  if (profile.GetPhaseCount() == 0) return;
  // The running speed starts in the helper's speed unit, or at 0 without a start speed, and is
  // replaced after each calculated phase by that phase's end speed.
  double vS = profile.HasStartSpeed() ? profile.GetStartSpeed().GetValue(GetSpeedUnit()) : 0;
  // The closed-form calculators give no start point of their own.
  const AMotionPhase* first = profile.GetPhase(0);
  if (first != nullptr && (first->IsLinearLaw() || first->IsCAMImportLaw())) {
    // The speed curve begins at the start speed; distance, acceleration and jerk begin at 0.
    points.emplace_back(0.0, series == Series::Speed ? vS : 0.0);
  }
  double t0 = 0, s0 = 0;
  for (int i = 0; i < profile.GetPhaseCount(); ++i) {
    const AMotionPhase* phase = profile.GetPhase(i);
    if (phase == nullptr) continue;
    const PhasePointsInput input = MakePhasePointsInput(*phase, s0, vS, t0, m_pointCount, m_linear);
    if (const APhasePointsCalculator* calculator = GetPhasePointsCalculator(input)) {
      // Phases that neither accelerate nor brake use the constant variants of the calculator; for
      // the others the flag below tells it which of the two it is drawing.
      const bool shaped = phase->IsAccelerate() || phase->IsBrake();
      const bool accelerate = phase->IsAccelerate();
      switch (series) {
        case Series::Distance:
          shaped ? calculator->GetDistancePoints(points, accelerate)
                 : calculator->GetConstantDistancePoints(points);
          break;
        case Series::Speed:
          shaped ? calculator->GetSpeedPoints(points, accelerate)
                 : calculator->GetConstantSpeedPoints(points);
          break;
        case Series::Acceleration:
          shaped ? calculator->GetAccelerationPoints(points, accelerate)
                 : calculator->GetConstantAccelerationPoints(points);
          break;
        case Series::Jerk:
          shaped ? calculator->GetJerkPoints(points, accelerate) : calculator->GetConstantJerkPoints(points);
          break;
      }
    }
    const PhaseKinematics& kinematics = input.kinematics;
    // Distances are added with their direction: 10 up followed by 4 down leaves the next phase
    // starting at 6. These sums also advance when no calculator was found, so later phases keep
    // their place.
    s0 += kinematics.directionUp ? kinematics.distance : -kinematics.distance;
    t0 += kinematics.time;
    vS = kinematics.speed;
  }
}
