// CMotionProfile.h - the motion of an axis in one cycle: its phases in order, the assistants
// that produced groups of them, and an optional start speed.
//
// Invariants:
//  1. Every phase entry carries the index of the assistant that produced it, −1 for a phase the
//     user entered by itself; the phases of one assistant are consecutive (a phase group).
//  2. Assistant indexes start at 1 and are never handed out twice while the profile lives, also
//     after their assistant was removed.
//  3. An empty start-speed unit means the profile has no start speed.
// The profile owns its phases and assistants; a phase entry may hold no phase.
#pragma once

#include <map>
#include <memory>
#include <set>
#include <vector>

#include "catalogue/objects/CQNTechvalue.h"
#include "foundation/text/CLunexString.h"
#include "motion/curves/APhasePointsCalculator.h"

class AMotionPhase;
class AMotionProfileAssistent;
class CPhaseTechnicalValues;

class CMotionProfile {
public:
  using PhaseList = std::vector<std::unique_ptr<AMotionPhase>>;

  CMotionProfile();
  // Phases and assistants are cloned; indexes, used indexes and the start speed copied.
  CMotionProfile(const CMotionProfile& other);
  CMotionProfile& operator=(const CMotionProfile& other);
  ~CMotionProfile();

  // The target becomes this profile with every CAM-import group replaced by the phases its
  // assistant gives at full resolution.
  void CopyExpandingCAMImports(CMotionProfile& target) const;
  // Deletes phases and assistants, forgets the used indexes; the start speed becomes 0, its unit
  // stays. Reset also empties the unit.
  void Clear();
  void Reset();

  bool HasStartSpeed() const { return !m_startSpeedUnit.IsEmpty(); }
  // (unit, value); a technical value without unit when there is no start speed.
  CQNTechvalue GetStartSpeed() const;
  void SetStartSpeed(const CQNTechvalue& speed);
  // The value in unit "20".
  void SetStartSpeed(double speed);

  int GetPhaseCount() const { return static_cast<int>(m_entries.size()); }
  // The phase at the index; null outside the profile or for an entry without phase.
  AMotionPhase* GetPhase(int index) const;
  // The assistant index of the phase; −1 outside the profile too.
  int GetAssistentIndex(int index) const;

  // Index −1 or one not less than the count appends, any other inserts before that phase. The
  // phase gets no assistant. Returns its index.
  int InsertPhase(std::unique_ptr<AMotionPhase> phase, int index);
  // Appends each without assistant; returns the new count.
  int AppendPhases(PhaseList phases);
  // The phases into the emptied list: moved (the profile is left without phases, assistants and
  // indexes) or cloned. True when the list holds a phase.
  [[nodiscard]] bool TakePhases(bool move, PhaseList& phases);
  // Index −1 removes the last phase. When the profile is then empty or the phase was a "STARTER",
  // the start speed becomes 0. False for an invalid index or an empty profile.
  [[nodiscard]] bool RemovePhase(int index);
  // The new phase's values into the phase at the index. False for an empty profile, an index
  // outside it, or a change of direction while speed (in its own unit) is above 0, which sets
  // error to the translation of "MSG_NO_DIRECTION_CHANGE". An entry without phase: true.
  [[nodiscard]] bool ReplacePhase(int index, CLunexString& error, const AMotionPhase& newPhase,
                                  const CQNTechvalue& speed);
  // The sum of the phase times in unit "16".
  CQNTechvalue GetTotalTime() const;
  // Start and end of the phase in the cycle ("16"); an index past the end counts as the last
  // phase. A negative index or an empty profile gives start 0 and end −1, as does an entry without
  // phase for the end.
  void GetPhaseTimes(int index, CQNTechvalue& start, CQNTechvalue& end) const;
  // The end speed of the phase before the index (the last phase for −1 or past the end); for
  // index 0 or an empty profile the start speed's number with the given unit.
  CQNTechvalue GetSpeedBeforePhase(int index, const CLunexString& unit) const;
  // Duration and end speed of the phase before an insertion at the index (the last phase for −1),
  // each expressed in the output's unit; 0 for index 0, an empty profile or an index past the
  // count. False when an output is missing.
  [[nodiscard]] bool GetInsertionStart(int index, CQNTechvalue* time, CQNTechvalue* speed) const;
  bool HasNonLinearLaw() const;
  bool HasCAMImportLaw() const;
  // Whether a phase inserted at the index may move "UP" or "DOWN": always while the axis stands
  // there, else only in the direction of the phase at index − 1 (the last phase for −1 or past
  // the end).
  bool IsDirectionAllowed(const CLunexString& direction, int index, const CLunexString& unit) const;

  // The smallest index from 1 not handed out yet; it counts as handed out from now on.
  int NextFreeAssistentIndex();
  // Registers the assistant and inserts its phases before the phase at the index, or appends them
  // for any other index, starting from the end of the phase before. Returns the index after the
  // last inserted phase, or the last phase's index when appended; the given index, the assistant
  // deleted, when it creates no phases (also when it answers success without any). The first phases of an
  // empty profile take the speed the assistant left as start speed when it is above 0.
  int AddAssistent(std::unique_ptr<AMotionProfileAssistent> assistant, int index);
  // The group of the phase at the index replaced, phase by phase, by what the assistant creates
  // now; surplus old phases stay, surplus new ones are dropped. False for an index outside the
  // profile, a phase without assistant, or when the assistant creates nothing.
  [[nodiscard]] bool RegenerateAssistentPhases(AMotionProfileAssistent& assistant, int index);
  // RegenerateAssistentPhases with the assistant, which then replaces the group's assistant. False,
  // the profile unchanged and the assistant deleted, when that fails.
  [[nodiscard]] bool RegenerateAssistentGroup(int index, std::unique_ptr<AMotionProfileAssistent> assistant);
  // Removes the group of the phase at the index (−1: of the last phase with an assistant) and its
  // assistant; its index stays used. False when there is no such group.
  [[nodiscard]] bool RemoveAssistent(int index);
  AMotionProfileAssistent* GetAssistentOfPhase(int index) const;
  // "SINGLE_PHASE", or the assistant's id without its first part ("TRAPEZE", "CAM_IMPORT").
  CLunexString GetPhaseGroupKind(int index) const;
  void WriteAssistentToDialog(int index, const CLunexString& dialogVariablesPath) const;
  // The index after the group of the phase at the index, −1 when the group ends the profile; an
  // index outside the profile unchanged, a phase without assistant index + 1.
  int GetIndexAfterGroup(int index) const;
  // The last phase of the group that starts at the index (the phase itself without assistant,
  // the profile's last phase for −1 or past the end); null for an empty profile.
  AMotionPhase* GetLastPhaseOfGroup(int index) const;
  // True when the group's last phase ends at rest (end speed in the unit not above 0) or there is
  // none.
  bool IsAtRestAfterGroup(int index, const CLunexString& unit) const;
  bool IsGroupDirectionUp(int index) const;

  // The profile below the node. An unknown phase kind or assistant id answers false with a log
  // line and leaves the profile empty.
  [[nodiscard]] bool Load(const CLunexString& node);
  // False, with a log line, when a value could not be written or an entry holds no phase.
  [[nodiscard]] bool Save(const CLunexString& node) const;
  // A new empty phase of kind 1 (linear) or 2 (rotative), else null; the caller owns it.
  [[nodiscard]] static AMotionPhase* Create(int kind);
  // A new assistant of the id, else null; the caller owns it.
  [[nodiscard]] static AMotionProfileAssistent* CreateAssistent(const CLunexString& id);

  // One record per linear phase, from the profile's start speed; false when none results or the
  // profile is null.
  [[nodiscard]] static bool EvaluatePhaseValues(std::vector<CPhaseTechnicalValues>& records,
                                                const CMotionProfile* profile);

private:
  struct PhaseEntry {
    std::unique_ptr<AMotionPhase> phase;
    int assistant = -1;
  };

  void CopyFrom(const CMotionProfile& other);
  bool IsValidIndex(int index) const { return index >= 0 && index < GetPhaseCount(); }
  // The index of the first phase of the assistant, −1 when none.
  int FindFirstPhaseOfAssistent(int assistant) const;
  // The insertion start of the index as a time in "16" and a speed in the unit.
  void GetInsertionStartValues(int index, const char* speedUnit, double& time, double& speed) const;
  [[nodiscard]] bool FailLoad(const char* reason);

  std::vector<PhaseEntry> m_entries;
  std::map<int, std::unique_ptr<AMotionProfileAssistent>> m_assistents;
  std::set<int> m_usedIndexes;
  double m_startSpeed = 0;
  CLunexString m_startSpeedUnit;
};

// Draws a profile's four curves over time with 20 intervals per shaped phase.
class CMotionProfileDrawingHelper : public APointsTechnicalCalculator {
public:
  explicit CMotionProfileDrawingHelper(bool linear) : APointsTechnicalCalculator(linear, 20) {}

  // Each fills the points (time, value) of the whole profile; none for an empty profile.
  void GetDistanceCurve(const CMotionProfile& profile, CurvePoints& points) const;
  void GetSpeedCurve(const CMotionProfile& profile, CurvePoints& points) const;
  void GetAccelerationCurve(const CMotionProfile& profile, CurvePoints& points) const;
  void GetJerkCurve(const CMotionProfile& profile, CurvePoints& points) const;

private:
  enum class Series { Distance, Speed, Acceleration, Jerk };
  void GetCurve(const CMotionProfile& profile, Series series, CurvePoints& points) const;
};
