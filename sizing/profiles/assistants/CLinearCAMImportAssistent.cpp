// CLinearCAMImportAssistent.cpp - the CAM import's page, its two builds and its stored members.
#include "profiles/assistants/CLinearCAMImportAssistent.h"

#include "catalogue/store/CQNSStore.h"
#include "foundation/log/QNLogTrace.h"
#include "mechanics/framework/PageUtilities.h"
#include "motion/cam/ACAMProfileBuilder.h"
#include "motion/cam/CAMTableData.h"
#include "motion/laws/MotionLaws.h"
#include "motion/phase/AMotionPhase.h"
#include "profiles/internal/CAMImportSteps.h"
#include "profiles/internal/LinearAssistentPage.h"
#include "profiles/phase/CLinearMotionPhase.h"

namespace {

// Builds linear motion phases from an imported CAM table. The table in m_camData comes from Load
// or Import; the page supplies time, distance, load and direction; CreatePhases checks these and
// hands everything to the CAM builder. The build also works on m_detailedProfile, which is stored
// with the table and from which CreateFullPhases copies. A caller that wants the full phases
// therefore needs a build or a load first. The page's keys all carry the same suffix, in reading
// as in writing.
constexpr const char* kCAMImportSuffix = "_CAM_IMPORT";
constexpr const char* kCAMImportName = "CLinearCAMImportAssistent";
constexpr int kCAMImportPage = 0;

}  // namespace

bool CLinearCAMImportAssistent::Load(const CLunexString& node) {
  // The table decides whether the assistant has anything to build from; a block or a detailed
  // profile that was not stored keeps its defaults.
  (void)AMotionProfileAssistent::Load(node);
  return LoadCAMImportMembers(node, m_detailedProfile, m_camData);
}

// The result of saving the base block is handed on, so that the member save can take it into
// account in the one result returned.
bool CLinearCAMImportAssistent::Save(const CLunexString& node) {
  const bool blockSaved = AMotionProfileAssistent::Save(node);
  return SaveCAMImportMembers(node, blockSaved, m_detailedProfile, m_camData,
                              "CLinearCAMImportAssistent::Save()");
}

void CLinearCAMImportAssistent::ReadFromDialog(const CLunexString& root) {
  CMotionPhaseData& data = m_data;
  // A key the page did not post leaves its value as it was.
  (void)data.ReadStringFromStore(root, LinearAssistentKey("NAME", kCAMImportSuffix), "ID_NAME");
  CLunexString direction;
  const CLunexString directionKey = LinearAssistentKey("DIRECTION", kCAMImportSuffix);
  // Only the exact text "UP" means up; any other posted text means down, while a missing key keeps
  // the direction. With an empty root the key is used alone, since a leading dot would make a
  // different path.
  if (CQNSStore::GetString(root.IsEmpty() ? directionKey : root + "." + directionKey, direction)) {
    SetDirectionUp(direction == "UP");
  }
  (void)data.ReadTechvalueFromStore(root, LinearAssistentKey("FEED_FORCE", kCAMImportSuffix),
                                    "ID_FEED_FORCE");
  (void)data.ReadTechvalueFromStore(root, LinearAssistentKey("ADDITIONAL_MASS", kCAMImportSuffix),
                                    "ID_ADDITIONAL_MASS");
  (void)data.ReadTechvalueFromStore(root, LinearAssistentKey("TIME", kCAMImportSuffix), "ID_TIME");
  (void)data.ReadTechvalueFromStore(root, LinearAssistentKey("DISTANCE", kCAMImportSuffix), "ID_DISTANCE");
  // These marks are set on every read instead of being taken from the page: time and distance are
  // the given values, and the speed is left open.
  SetTimeChecked(true);
  SetDistanceChecked(true);
  SetSpeedChecked(false);
  SetAccelerationChecked(true);
  // Marks the profile as table-driven, whatever law the data held before.
  SetMotionLaw(kLawCAMImport);
}

void CLinearCAMImportAssistent::WriteToDialog(const CLunexString& root) const {
  m_data.WriteTechvalueToStore(root, LinearAssistentKey("TIME", kCAMImportSuffix), "ID_TIME");
  m_data.WriteTechvalueToStore(root, LinearAssistentKey("DISTANCE", kCAMImportSuffix), "ID_DISTANCE");
  m_data.WriteTechvalueToStore(root, LinearAssistentKey("FEED_FORCE", kCAMImportSuffix), "ID_FEED_FORCE");
  m_data.WriteTechvalueToStore(root, LinearAssistentKey("ADDITIONAL_MASS", kCAMImportSuffix),
                               "ID_ADDITIONAL_MASS");
  const CLunexString directionKey = LinearAssistentKey("DIRECTION", kCAMImportSuffix);
  const CLunexString nameKey = LinearAssistentKey("NAME", kCAMImportSuffix);
  // The page variables lie below the session's own node; writing a text there succeeds.
  (void)CQNSStore::SetString(root.IsEmpty() ? directionKey : root + "." + directionKey,
                             m_data.GetFlag("ID_DIRECTION_UP") ? "UP" : "DOWN");
  (void)CQNSStore::SetString(root.IsEmpty() ? nameKey : root + "." + nameKey, GetName());
}

bool CLinearCAMImportAssistent::Import() {
  // Result and error text are separate answers: the text goes to the page whenever there is one,
  // while the return value alone says whether a table was imported. A false result without text
  // leaves the page message untouched.
  CLunexString errorText;
  // The table the page's file field posted; without one the desktop's choice.
  const bool imported = ImportCAMTableUnchecked(m_camData, errorText, GetSessionPath(),
                                                MakeCAMUploadKey("DLGDATA.DLGVARS.IDD_MOTION_PROFILE"));
  if (!errorText.IsEmpty()) SetPageErrorMessage(kCAMImportPage, errorText);
  return imported;
}

// The first failing check decides the message: distance, then time, then feed force. Zero is
// refused like a negative number for the first two. The start speed plays no part, and the table
// itself is not examined here.
bool CLinearCAMImportAssistent::Validate(double /*startSpeed*/, bool showMessages) {
  if (m_data.GetDouble("ID_DISTANCE", "3") <= 0) {
    return RefuseLinearAssistent(kCAMImportName, "MSG_NO_DISTANCE", showMessages);
  }
  if (m_data.GetDouble("ID_TIME", "16") <= 0) {
    return RefuseLinearAssistent(kCAMImportName, "MSG_NO_TIME", showMessages);
  }
  // An empty text means the feed force is accepted; otherwise the text is the id of the message to
  // show.
  const CLunexString feedForce = CheckFeedForce(*this);
  if (!feedForce.IsEmpty()) return RefuseLinearAssistent(kCAMImportName, feedForce, showMessages);
  return true;
}

bool CLinearCAMImportAssistent::CreatePhases(std::vector<std::unique_ptr<AMotionPhase>>& phases,
                                             double /*startTime*/, double& startSpeed, bool showMessages) {
  if (!Validate(startSpeed, showMessages)) return false;
  const CQNTechvalue* time = GetTime();
  const CQNTechvalue* distance = m_data.GetTechvalue("ID_DISTANCE");
  // Validate looked at the numbers, not at the pointers, and both are dereferenced for the build
  // below. This exit returns false without setting a page message.
  if (time == nullptr || distance == nullptr) return false;

  // The builder holds a pointer to m_camData, not a table of its own, so it must not outlive this
  // assistant; as a local it ends with the call.
  CCAMLinearProfileBuilder builder(&m_camData, GetName(), CLinearMotionPhase::GetFeedForce(m_data),
                                   CLinearMotionPhase::GetAdditionalMass(m_data),
                                   m_data.GetFlag("ID_DIRECTION_UP"));
  CLunexString errorText;
  // The build gets both targets at once: the phases for the caller and m_detailedProfile for a
  // later CreateFullPhases.
  const bool built = BuildCAMImportPhases(builder, *time, *distance, phases, m_detailedProfile, startSpeed,
                                          errorText, "CLinearCAMImportAssistent::CreatePhases()");
  // The text is shown whether or not the build succeeded, and regardless of showMessages, which
  // governs the checks of Validate only.
  if (!errorText.IsEmpty()) SetPageErrorMessage(kCAMImportPage, errorText);
  return built;
}

// Reads the detailed profile as it stands and starts no build, so after a change of time or
// distance CreatePhases has to run first.
void CLinearCAMImportAssistent::CreateFullPhases(std::vector<std::unique_ptr<AMotionPhase>>& phases) const {
  CopyCAMImportDetailedPhases(m_detailedProfile, phases);
}
