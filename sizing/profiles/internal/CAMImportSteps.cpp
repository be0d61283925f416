// CAMImportSteps.cpp - the stored members and the builds both CAM imports share.
#include "profiles/internal/CAMImportSteps.h"

#include "catalogue/objects/CQNTechvalue.h"
#include "foundation/log/QNLogTrace.h"
#include "motion/cam/ACAMProfileBuilder.h"
#include "motion/cam/CAMTableData.h"
#include "motion/phase/AMotionPhase.h"
#include "motion/profile/CMotionProfile.h"

namespace {

// An empty node puts the member at the top level: "CAM_DATA" alone, against "A.B.CAM_DATA" below
// the node "A.B".
CLunexString CAMImportMemberNode(const CLunexString& node, const char* key) {
  return node.IsEmpty() ? CLunexString(key) : node + "." + key;
}

}  // namespace

bool LoadCAMImportMembers(const CLunexString& node, CMotionProfile& detailedProfile, CAMTableData& camData) {
  // The table decides whether the assistant has anything to build from; a detailed profile that
  // was not stored keeps its defaults.
  (void)detailedProfile.Load(CAMImportMemberNode(node, "BIG_PROFILE"));
  return camData.LoadFromStore(CAMImportMemberNode(node, "CAM_DATA"));
}

bool SaveCAMImportMembers(const CLunexString& node, bool blockSaved, const CMotionProfile& detailedProfile,
                          const CAMTableData& camData, const char* caller) {
  const bool profileSaved = detailedProfile.Save(CAMImportMemberNode(node, "BIG_PROFILE"));
  // The table is not saved yet at this point, so a failure of the table alone is reported through
  // the return value and not by this log line.
  if (!blockSaved || !profileSaved) {
    QNLogTrace::GetInstance().GetStream() << caller << ": the values or the detailed profile "
                                          << "were not written below " << node << "\n";
  }
  // The table's save stands first in the condition, so it is tried even when one of the other two
  // has failed.
  return camData.SaveToStore(CAMImportMemberNode(node, "CAM_DATA")) && blockSaved && profileSaved;
}

bool BuildCAMImportPhases(ACAMProfileBuilder& builder, const CQNTechvalue& time, const CQNTechvalue& distance,
                          std::vector<std::unique_ptr<AMotionPhase>>& phases, CMotionProfile& detailedProfile,
                          double& startSpeed, CLunexString& errorText, const char* caller) {
  CMotionProfile working;
  CMotionProfile detailed;
  // The second build is skipped when the first fails, so the error text then comes from the first.
  bool built = builder.BuildProfile(&working, errorText, time, distance, false) &&
               builder.BuildProfile(&detailed, errorText, time, distance, true);
  if (built) {
    // Start speed and flag are read before TakePhases takes the phases out, so they describe the
    // profile as it was built.
    const CQNTechvalue tableStartSpeed = working.GetStartSpeed();
    const bool hasStartSpeed = working.HasStartSpeed();
    // The phases go into a local list first, so a failed TakePhases leaves the caller's list
    // untouched. The three results are changed only once nothing can be refused any more.
    std::vector<std::unique_ptr<AMotionPhase>> moved;
    built = working.TakePhases(true, moved);
    if (built) {
      detailedProfile = detailed;
      // Appends to what the caller already has: 2 phases and 5 new ones make 7.
      for (auto& phase : moved) phases.push_back(std::move(phase));
      startSpeed = hasStartSpeed ? tableStartSpeed.GetValue(builder.GetSpeedUnit()) : 0;
    }
  }
  if (!built) {
    QNLogTrace::GetInstance().GetStream() << caller << ": no phases from the table: " << errorText << "\n";
  }
  return built;
}

void CopyCAMImportDetailedPhases(const CMotionProfile& detailedProfile,
                                 std::vector<std::unique_ptr<AMotionPhase>>& phases) {
  phases.clear();
  for (int i = 0; i < detailedProfile.GetPhaseCount(); ++i) {
    const AMotionPhase* phase = detailedProfile.GetPhase(i);
    // The list receives clones, so changing them leaves the detailed profile as it is. Null phases
    // are left out.
    if (phase != nullptr) phases.emplace_back(phase->Clone());
  }
}
