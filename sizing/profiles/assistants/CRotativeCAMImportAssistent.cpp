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
#include "profiles/internal/CAMImportSteps.h"
#include "profiles/internal/LinearAssistentPage.h"

namespace {

// Turns the table in m_camData into phases of a rotary axis, scaled by the page's time and angle.
// ReadFromDialog fills the values, Import fills the table, and CreatePhases validates, builds and
// refreshes m_detailedProfile, which CreateFullPhases later copies out. So the values and the
// table, read or loaded, have to be there before CreatePhases, and a changed input reaches
// CreateFullPhases only through another successful CreatePhases. Building, storing and copying are
// done by shared helpers, to which this code supplies the rotative keys, page and names.
constexpr const char* kRotativeCAMSuffix = "_CAM_IMPORT";
constexpr const char* kRotativeCAMName = "CRotativeCAMImportAssistent";
constexpr int kRotativePage = 1;

// The direct CQNSStore calls need one complete path, while the m_data calls take root and key
// apart. An empty root yields the bare key, because a leading dot would name a different path.
CLunexString RotativeCAMPageKey(const CLunexString& root, const char* name) {
  const CLunexString key = RotativeAssistentKey(name, kRotativeCAMSuffix);
  return root.IsEmpty() ? key : root + "." + key;
}

}  // namespace

bool CRotativeCAMImportAssistent::Load(const CLunexString& node) {
  // The table decides whether the assistant has anything to build from; a block or a detailed
  // profile that was not stored keeps its defaults.
  (void)AMotionProfileAssistent::Load(node);
  return LoadCAMImportMembers(node, m_detailedProfile, m_camData);
}

bool CRotativeCAMImportAssistent::Save(const CLunexString& node) {
  // The block's result is handed on instead of ending the save here, so SaveCAMImportMembers is
  // called even after the block failed.
  const bool blockSaved = AMotionProfileAssistent::Save(node);
  return SaveCAMImportMembers(node, blockSaved, m_detailedProfile, m_camData,
                              "CRotativeCAMImportAssistent::Save()");
}

void CRotativeCAMImportAssistent::ReadFromDialog(const CLunexString& root) {
  // A key the page did not post leaves its value as it was.
  (void)m_data.ReadStringFromStore(root, RotativeAssistentKey("NAME", kRotativeCAMSuffix), "ID_NAME");
  CLunexString direction;
  // Only the exact text "UP" selects upwards; any other posted text, an empty one included,
  // selects downwards.
  if (CQNSStore::GetString(RotativeCAMPageKey(root, "DIRECTION"), direction))
    SetDirectionUp(direction == "UP");
  (void)m_data.ReadTechvalueFromStore(root, RotativeAssistentKey("TORQUE", kRotativeCAMSuffix), "ID_TORQUE");
  (void)m_data.ReadTechvalueFromStore(root, RotativeAssistentKey("ADDITIONAL_INERTIA", kRotativeCAMSuffix),
                                      "ID_ADDITIONAL_INERTIA");
  (void)m_data.ReadTechvalueFromStore(root, RotativeAssistentKey("TIME", kRotativeCAMSuffix), "ID_TIME");
  (void)m_data.ReadTechvalueFromStore(root, RotativeAssistentKey("ANGLE", kRotativeCAMSuffix), "ID_ANGLE");
  // The flags are fixed instead of read, so whatever an earlier page or load left in them is
  // overwritten on every read.
  SetTimeChecked(true);
  SetAngleChecked(true);
  SetSpeedChecked(false);
  SetAngularAccelerationChecked(true);
  // CLineTechnicalCalculator branches on this law when it looks for the point of greatest power,
  // so the law is set again on every read.
  SetMotionLaw(kLawCAMImport);
}

// The flags and the law are not written, since ReadFromDialog sets them to fixed values anyway.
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

// Only the table is passed to the reader; m_detailedProfile keeps describing the former build
// until CreatePhases runs again.
bool CRotativeCAMImportAssistent::Import() {
  CLunexString errorText;
  // The table the page's file field posted; without one the desktop's choice.
  const bool imported =
      ImportCAMTableUnchecked(m_camData, errorText, GetSessionPath(),
                              MakeCAMUploadKey("DLGDATA.DLGVARS.IDD_MOTION_PROFILE_ROTATIVE"));
  if (!errorText.IsEmpty()) SetPageErrorMessage(kRotativePage, errorText);
  return imported;
}

// The table is not looked at here, so one that cannot be built from is noticed only in
// CreatePhases.
bool CRotativeCAMImportAssistent::Validate(double /*startSpeed*/, bool showMessages) {
  const CLunexString failure = CheckRotativeTimeAndAngle(*this);
  if (!failure.IsEmpty()) return RefuseRotativeAssistent(kRotativeCAMName, failure, showMessages);
  return true;
}

bool CRotativeCAMImportAssistent::CreatePhases(std::vector<std::unique_ptr<AMotionPhase>>& phases,
                                               double /*startTime*/, double& startSpeed, bool showMessages) {
  if (!Validate(startSpeed, showMessages)) return false;
  // Both pointers are dereferenced for the build below, hence the null test; this refusal sets no
  // message.
  const CQNTechvalue* time = GetTime();
  const CQNTechvalue* angle = GetAngle();
  if (time == nullptr || angle == nullptr) return false;

  // The builder receives the table by address, so m_camData has to stay unchanged until the build
  // has finished.
  CCAMRotativeProfileBuilder builder(&m_camData, GetName(), m_data.GetTechvalue("ID_TORQUE"),
                                     m_data.GetTechvalue("ID_ADDITIONAL_INERTIA"),
                                     m_data.GetFlag("ID_DIRECTION_UP"));
  CLunexString errorText;
  const bool built = BuildCAMImportPhases(builder, *time, *angle, phases, m_detailedProfile, startSpeed,
                                          errorText, "CRotativeCAMImportAssistent::CreatePhases()");
  if (!errorText.IsEmpty()) SetPageErrorMessage(kRotativePage, errorText);
  return built;
}

void CRotativeCAMImportAssistent::CreateFullPhases(std::vector<std::unique_ptr<AMotionPhase>>& phases) const {
  CopyCAMImportDetailedPhases(m_detailedProfile, phases);
}
