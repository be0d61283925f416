// LinearAssistentPage.cpp - page keys, generated phases and refusals of the linear assistants.
#include "profiles/internal/LinearAssistentPage.h"

#include "catalogue/objects/CVariant.h"
#include "catalogue/store/CQNSStore.h"
#include "foundation/log/QNLogTrace.h"
#include "mechanics/framework/PageUtilities.h"
#include "motion/assistants/AMotionProfileAssistent.h"
#include "motion/solver/PhaseKinematics.h"
#include "profiles/phase/CLinearMotionPhase.h"

namespace {

constexpr int kLinearProfilePage = 0;

struct GivenValueKeys {
  const char* key;
  const char* name;
  const char* flag;
};
// In the order the page reads and writes them.
constexpr GivenValueKeys kGivenValueKeys[] = {
    {"TIME", "ID_TIME", "ID_TIME_CHECKED"},
    {"DISTANCE", "ID_DISTANCE", "ID_DISTANCE_CHECKED"},
    {"ACCELERATION", "ID_ACCELERATION", "ID_ACCELERATION_CHECKED"},
    {"SPEED", "ID_VELOCITY", "ID_SPEED_CHECKED"},
};

CLunexString JoinAssistentKey(const CLunexString& root, const CLunexString& key) {
  return root.IsEmpty() ? key : root + "." + key;
}

void SetAssistentPageText(const CLunexString& path, const CLunexString& text) {
  // The page variables lie below the session's own node; writing a text there succeeds.
  (void)CQNSStore::SetString(path, text);
}

}  // namespace

CLunexString LinearAssistentKey(const char* name, const char* suffix) {
  return CLunexString("DLGDATA.DLGVARS.IDD_MOTION_PROFILE.") + name + suffix;
}

void ReadLinearAssistentCommon(ALinearMotionProfileAssistent& assistent, const CLunexString& root,
                               const char* suffix) {
  CMotionPhaseData& data = assistent.GetData();
  // A key the page did not post leaves its value as it was.
  (void)data.ReadStringFromStore(root, LinearAssistentKey("NAME", suffix), "ID_NAME");
  (void)data.ReadStringFromStore(root, LinearAssistentKey("MOTION_LAW", suffix), "ID_MOTION_LAW");
  CLunexString direction;
  if (CQNSStore::GetString(JoinAssistentKey(root, LinearAssistentKey("DIRECTION", suffix)), direction)) {
    assistent.SetDirectionUp(direction == "UP");
  }
  (void)data.ReadTechvalueFromStore(root, LinearAssistentKey("FEED_FORCE", suffix), "ID_FEED_FORCE");
  (void)data.ReadTechvalueFromStore(root, LinearAssistentKey("ADDITIONAL_MASS", suffix),
                                    "ID_ADDITIONAL_MASS");
}

void WriteLinearAssistentCommon(const ALinearMotionProfileAssistent& assistent, const CLunexString& root,
                                const char* suffix) {
  const CMotionPhaseData& data = assistent.GetData();
  data.WriteTechvalueToStore(root, LinearAssistentKey("FEED_FORCE", suffix), "ID_FEED_FORCE");
  data.WriteTechvalueToStore(root, LinearAssistentKey("ADDITIONAL_MASS", suffix), "ID_ADDITIONAL_MASS");
  SetAssistentPageText(JoinAssistentKey(root, LinearAssistentKey("DIRECTION", suffix)),
                       data.GetFlag("ID_DIRECTION_UP") ? "UP" : "DOWN");
  SetAssistentPageText(JoinAssistentKey(root, LinearAssistentKey("NAME", suffix)), assistent.GetName());
  SetAssistentPageText(JoinAssistentKey(root, LinearAssistentKey("MOTION_LAW", suffix)),
                       assistent.GetMotionLaw());
}

void ReadLinearAssistentGivenValues(ALinearMotionProfileAssistent& assistent, const CLunexString& root,
                                    const char* suffix) {
  CMotionPhaseData& data = assistent.GetData();
  for (const GivenValueKeys& value : kGivenValueKeys) {
    const CLunexString key = LinearAssistentKey(value.key, suffix);
    CLunexString checked;
    // An absent flag reads as not given.
    (void)CQNSStore::GetString(JoinAssistentKey(root, key + "_CHECKED"), checked);
    data.AddPlainValue(value.flag, CVariant(checked == "true"));
    (void)data.ReadTechvalueFromStore(root, key, value.name);
  }
}

void WriteLinearAssistentGivenValues(const ALinearMotionProfileAssistent& assistent, const CLunexString& root,
                                     const char* suffix) {
  const CMotionPhaseData& data = assistent.GetData();
  // The page lists time, distance, speed and acceleration in this order.
  for (int index : {0, 1, 3, 2}) {
    const GivenValueKeys& value = kGivenValueKeys[index];
    const CLunexString key = LinearAssistentKey(value.key, suffix);
    if (data.GetFlag(value.flag)) {
      data.WriteTechvalueToStore(root, key, value.name);
      SetAssistentPageText(JoinAssistentKey(root, key + "_CHECKED"), "true");
    } else {
      SetAssistentPageText(JoinAssistentKey(root, key), "0");
      SetAssistentPageText(JoinAssistentKey(root, key + "_CHECKED"), "false");
    }
  }
}

std::unique_ptr<AMotionPhase> MakeGeneratedPhase(const ALinearMotionProfileAssistent& assistent,
                                                 const char* type, double time, double distance,
                                                 double acceleration, double endSpeed,
                                                 GeneratedPhaseFlags flags) {
  auto phase = std::make_unique<CLinearMotionPhase>();
  const CMotionPhaseData& data = assistent.GetData();
  phase->SetName(assistent.GetName());
  phase->SetMotionLaw(assistent.GetMotionLaw());
  phase->SetPhaseType(type);
  phase->SetDirectionUp(data.GetFlag("ID_DIRECTION_UP"));
  const CQNTechvalue t("16", time);
  const CQNTechvalue s("3", distance);
  const CQNTechvalue a("81", acceleration);
  const CQNTechvalue v("20", endSpeed);
  phase->SetTime(&t);
  phase->SetDistance(&s);
  phase->SetAcceleration(&a);
  phase->SetFeedForce(CLinearMotionPhase::GetFeedForce(data));
  phase->SetAdditionalMass(CLinearMotionPhase::GetAdditionalMass(data));
  phase->SetEndSpeed(&v);
  phase->SetTimeChecked(flags.time);
  phase->SetDistanceChecked(flags.distance);
  phase->SetSpeedChecked(flags.speed);
  phase->SetAccelerationChecked(flags.acceleration);
  return phase;
}

bool RefuseLinearAssistent(const char* assistent, const CLunexString& messageId, const CLunexString& text,
                           bool showMessages) {
  QNLogTrace::GetInstance().GetStream() << assistent << ": input refused with " << messageId << "\n";
  if (showMessages) SetPageErrorMessage(kLinearProfilePage, text);
  return false;
}

bool RefuseLinearAssistent(const char* assistent, const CLunexString& messageId, bool showMessages) {
  return RefuseLinearAssistent(assistent, messageId, GetAppText(messageId), showMessages);
}

CLunexString CheckFeedForce(const ALinearMotionProfileAssistent& assistent) {
  return assistent.GetData().GetDouble("ID_FEED_FORCE", "33") < 0 ? "MSG_FEED_FORCE_NEGATIVE" : "";
}

CLunexString CheckGivenValuesPositive(const PhaseKinematics& record) {
  if (record.distanceChecked && record.distance <= 0) return "MSG_NO_DISTANCE";
  if (record.timeChecked && record.time <= 0) return "MSG_NO_TIME";
  if (record.accelerationChecked && record.acceleration <= 0) return "MSG_NO_ACCELERATION";
  if (record.speedChecked && record.speed <= 0) return "MSG_NO_VELOCITY";
  return "";
}
