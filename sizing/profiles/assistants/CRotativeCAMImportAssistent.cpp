// CRotativeCAMImportAssistent.cpp - the rotative CAM import's page, its two builds and its stored
// members.
#include "profiles/assistants/CRotativeCAMImportAssistent.h"

#include "catalogue/store/CQNSStore.h"
#include "foundation/log/QNLogTrace.h"
#include "mechanics/framework/PageUtilities.h"
#include "motion/cam/ACAMProfileBuilder.h"
#include "motion/cam/CAMTableData.h"
#include "motion/laws/MotionLaws.h"
#include "profiles/assistants/CRotativeProfileAssistents.h"
#include "profiles/internal/LinearAssistentPage.h"

namespace {

constexpr const char* kRotativeCAMSuffix = "_CAM_IMPORT";
constexpr const char* kRotativeCAMName = "CRotativeCAMImportAssistent";
constexpr int kRotativePage = 1;

CLunexString RotativeCAMNode(const CLunexString& node, const char* key) {
  return node.IsEmpty() ? CLunexString(key) : node + "." + key;
}

CLunexString RotativeCAMPageKey(const CLunexString& root, const char* name) {
  const CLunexString key = RotativeAssistentKey(name, kRotativeCAMSuffix);
  return root.IsEmpty() ? key : root + "." + key;
}

}  // namespace

bool CRotativeCAMImportAssistent::Load(const CLunexString& node) {
  // The table decides whether the assistant has anything to build from; a block or a detailed
  // profile that was not stored keeps its defaults.
  (void)AMotionProfileAssistent::Load(node);
  (void)m_detailedProfile.Load(RotativeCAMNode(node, "BIG_PROFILE"));
  return m_camData.LoadFromStore(RotativeCAMNode(node, "CAM_DATA"));
}

bool CRotativeCAMImportAssistent::Save(const CLunexString& node) {
  const bool blockSaved = AMotionProfileAssistent::Save(node);
  const bool profileSaved = m_detailedProfile.Save(RotativeCAMNode(node, "BIG_PROFILE"));
  if (!blockSaved || !profileSaved) {
    QNLogTrace::GetInstance().GetStream()
        << "CRotativeCAMImportAssistent::Save(): the values or the detailed "
        << "profile were not written below " << node << "\n";
  }
  return m_camData.SaveToStore(RotativeCAMNode(node, "CAM_DATA")) && blockSaved && profileSaved;
}

void CRotativeCAMImportAssistent::ReadFromDialog(const CLunexString& root) {
  // A key the page did not post leaves its value as it was.
  (void)m_data.ReadStringFromStore(root, RotativeAssistentKey("NAME", kRotativeCAMSuffix), "ID_NAME");
  CLunexString direction;
  if (CQNSStore::GetString(RotativeCAMPageKey(root, "DIRECTION"), direction))
    SetDirectionUp(direction == "UP");
  (void)m_data.ReadTechvalueFromStore(root, RotativeAssistentKey("TORQUE", kRotativeCAMSuffix), "ID_TORQUE");
  (void)m_data.ReadTechvalueFromStore(root, RotativeAssistentKey("ADDITIONAL_INERTIA", kRotativeCAMSuffix),
                                      "ID_ADDITIONAL_INERTIA");
  (void)m_data.ReadTechvalueFromStore(root, RotativeAssistentKey("TIME", kRotativeCAMSuffix), "ID_TIME");
  (void)m_data.ReadTechvalueFromStore(root, RotativeAssistentKey("ANGLE", kRotativeCAMSuffix), "ID_ANGLE");
  SetTimeChecked(true);
  SetAngleChecked(true);
  SetSpeedChecked(false);
  SetAngularAccelerationChecked(true);
  SetMotionLaw(kLawCAMImport);
}

void CRotativeCAMImportAssistent::WriteToDialog(const CLunexString& root) const {
  m_data.WriteTechvalueToStore(root, RotativeAssistentKey("TIME", kRotativeCAMSuffix), "ID_TIME");
  m_data.WriteTechvalueToStore(root, RotativeAssistentKey("ANGLE", kRotativeCAMSuffix), "ID_ANGLE");
  // The page variables lie below the session's own node; writing a text there succeeds.
  (void)CQNSStore::SetString(RotativeCAMPageKey(root, "DIRECTION"),
                             m_data.GetFlag("ID_DIRECTION_UP") ? "UP" : "DOWN");
  (void)CQNSStore::SetString(RotativeCAMPageKey(root, "NAME"), GetName());
  m_data.WriteTechvalueToStore(root, RotativeAssistentKey("TORQUE", kRotativeCAMSuffix), "ID_TORQUE");
  m_data.WriteTechvalueToStore(root, RotativeAssistentKey("ADDITIONAL_INERTIA", kRotativeCAMSuffix),
                               "ID_ADDITIONAL_INERTIA");
}

bool CRotativeCAMImportAssistent::Import() {
  CLunexString errorText;
  // The table the page's file field posted; without one the desktop's choice.
  const bool imported =
      ImportCAMTableUnchecked(m_camData, errorText, GetSessionPath(),
                              MakeCAMUploadKey("DLGDATA.DLGVARS.IDD_MOTION_PROFILE_ROTATIVE"));
  if (!errorText.IsEmpty()) SetPageErrorMessage(kRotativePage, errorText);
  return imported;
}

bool CRotativeCAMImportAssistent::Validate(double /*startSpeed*/, bool showMessages) {
  const CLunexString failure = CheckRotativeTimeAndAngle(*this);
  if (!failure.IsEmpty()) return RefuseRotativeAssistent(kRotativeCAMName, failure, showMessages);
  return true;
}

bool CRotativeCAMImportAssistent::CreatePhases(std::vector<std::unique_ptr<AMotionPhase>>& phases,
                                               double /*startTime*/, double& startSpeed, bool showMessages) {
  if (!Validate(startSpeed, showMessages)) return false;
  const CQNTechvalue* time = GetTime();
  const CQNTechvalue* angle = GetAngle();
  if (time == nullptr || angle == nullptr) return false;

  CCAMRotativeProfileBuilder builder(&m_camData, GetName(), m_data.GetTechvalue("ID_TORQUE"),
                                     m_data.GetTechvalue("ID_ADDITIONAL_INERTIA"),
                                     m_data.GetFlag("ID_DIRECTION_UP"));
  CLunexString errorText;
  CMotionProfile working;
  CMotionProfile detailed;
  bool built = builder.BuildProfile(&working, errorText, *time, *angle, false) &&
               builder.BuildProfile(&detailed, errorText, *time, *angle, true);
  if (built) {
    const CQNTechvalue tableStartSpeed = working.GetStartSpeed();
    const bool hasStartSpeed = working.HasStartSpeed();
    std::vector<std::unique_ptr<AMotionPhase>> moved;
    built = working.TakePhases(true, moved);
    if (built) {
      m_detailedProfile = detailed;
      for (auto& phase : moved) phases.push_back(std::move(phase));
      startSpeed = hasStartSpeed ? tableStartSpeed.GetValue("63") : 0;
    }
  }
  if (!errorText.IsEmpty()) SetPageErrorMessage(kRotativePage, errorText);
  if (!built) {
    QNLogTrace::GetInstance().GetStream()
        << "CRotativeCAMImportAssistent::CreatePhases(): no phases from the table: " << errorText << "\n";
  }
  return built;
}

void CRotativeCAMImportAssistent::CreateFullPhases(std::vector<std::unique_ptr<AMotionPhase>>& phases) const {
  phases.clear();
  for (int i = 0; i < m_detailedProfile.GetPhaseCount(); ++i) {
    const AMotionPhase* phase = m_detailedProfile.GetPhase(i);
    if (phase != nullptr) phases.emplace_back(phase->Clone());
  }
}
