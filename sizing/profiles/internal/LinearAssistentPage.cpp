// LinearAssistentPage.cpp - page keys, generated phases and refusals of the linear assistants.
#include "profiles/internal/LinearAssistentPage.h"

#include "catalogue/objects/CVariant.h"
#include "catalogue/store/CQNSStore.h"
#include "foundation/log/QNLogTrace.h"
#include "mechanics/framework/PageUtilities.h"
#include "motion/assistants/AMotionProfileAssistent.h"
#include "motion/solver/CMotionPhaseTechnicalCalculator.h"
#include "motion/solver/PhaseKinematics.h"
#include "profiles/phase/CLinearMotionPhase.h"
#include "profiles/phase/CRotativeMotionPhase.h"

namespace {

// Carries the assistants' values between their data and the page variables in the store, builds
// finished phases from calculated numbers, and turns failed input checks into message ids and
// refusals. Two constant tables hold what differs between the linear and the rotative page; the
// file-local functions do the exchange by walking a table, and the public read and write functions
// only choose which table to pass. The phase makers are written out once for each kind, because
// the setters and the units differ. The checks only answer a message id, empty for a pass, while
// the refusal functions log that id, show the text if asked and return false.
struct GivenValueKeys {
  // The page variable's bare name; KindKey puts the page before it and the suffix after it.
  const char* key;
  // The name under which the assistant's data holds the technical value.
  const char* name;
  // The name of the plain true/false value in the data that tells whether the user gave this
  // value.
  const char* flag;
};

// The page keys and value names of one kind of assistant: its page, error page, the load keys
// and the given values in the order the page reads them (time, distance, acceleration, speed).
struct AssistentPageKind {
  // Must end with a dot, since KindKey appends the name directly without a separator.
  const char* page;
  // The page number the refusal functions hand to SetPageErrorMessage.
  int errorPage;
  const char* forceKey;
  const char* forceName;
  const char* additionalKey;
  const char* additionalName;
  // The position of a row matters: WriteKindGivenValues picks rows by index, so acceleration has
  // to stay at 2 and speed at 3.
  GivenValueKeys given[4];
};

// The initialisers are matched to the members by position, so a new member of AssistentPageKind
// needs its entry at the same place in both tables.
constexpr AssistentPageKind kLinearKind = {"DLGDATA.DLGVARS.IDD_MOTION_PROFILE.",
                                           0,
                                           "FEED_FORCE",
                                           "ID_FEED_FORCE",
                                           "ADDITIONAL_MASS",
                                           "ID_ADDITIONAL_MASS",
                                           {{"TIME", "ID_TIME", "ID_TIME_CHECKED"},
                                            {"DISTANCE", "ID_DISTANCE", "ID_DISTANCE_CHECKED"},
                                            {"ACCELERATION", "ID_ACCELERATION", "ID_ACCELERATION_CHECKED"},
                                            {"SPEED", "ID_VELOCITY", "ID_SPEED_CHECKED"}}};
// Angle and angular acceleration take the rows of distance and acceleration. The speed row is the
// same as in the linear table, down to "ID_VELOCITY" and its flag, so only the page prefix
// separates the two.
constexpr AssistentPageKind kRotativeKind = {
    "DLGDATA.DLGVARS.IDD_MOTION_PROFILE_ROTATIVE.",
    1,
    "TORQUE",
    "ID_TORQUE",
    "ADDITIONAL_INERTIA",
    "ID_ADDITIONAL_INERTIA",
    {{"TIME", "ID_TIME", "ID_TIME_CHECKED"},
     {"ANGLE", "ID_ANGLE", "ID_ANGLE_CHECKED"},
     {"ANGULAR_ACCELERATION", "ID_ANGULAR_ACCELERATION", "ID_ANGULAR_ACCELERATION_CHECKED"},
     {"SPEED", "ID_VELOCITY", "ID_SPEED_CHECKED"}}};

// The page is turned into a CLunexString first, because two plain character pointers cannot be
// joined with +. With the linear table, "TIME" and a suffix "_2" give
// "DLGDATA.DLGVARS.IDD_MOTION_PROFILE.TIME_2".
CLunexString KindKey(const AssistentPageKind& kind, const char* name, const char* suffix) {
  return CLunexString(kind.page) + name + suffix;
}

// An empty root gives the key alone, without a leading dot. Needed for the direct CQNSStore calls,
// which take one full path; the exchange methods of CMotionPhaseData are handed root and key
// separately.
CLunexString JoinAssistentKey(const CLunexString& root, const CLunexString& key) {
  return root.IsEmpty() ? key : root + "." + key;
}

void SetAssistentPageText(const CLunexString& path, const CLunexString& text) {
  // The page variables lie below the session's own node; writing a text there succeeds.
  (void)CQNSStore::SetString(path, text);
}

// Texts and technical values go straight into the data under their names. The direction takes a
// detour through the assistant, because the page holds it as a text and the data as a flag.
void ReadKindCommon(const AssistentPageKind& kind, AMotionProfileAssistent& assistent,
                    const CLunexString& root, const char* suffix) {
  CMotionPhaseData& data = assistent.GetData();
  // A key the page did not post leaves its value as it was.
  (void)data.ReadStringFromStore(root, KindKey(kind, "NAME", suffix), "ID_NAME");
  (void)data.ReadStringFromStore(root, KindKey(kind, "MOTION_LAW", suffix), "ID_MOTION_LAW");
  CLunexString direction;
  // The setter runs only when the variable was found, otherwise the empty text would compare
  // unequal to "UP" and turn the assistant down. A variable that is found with anything other than
  // exactly "UP" does mean down.
  if (CQNSStore::GetString(JoinAssistentKey(root, KindKey(kind, "DIRECTION", suffix)), direction)) {
    assistent.SetDirectionUp(direction == "UP");
  }
  (void)data.ReadTechvalueFromStore(root, KindKey(kind, kind.forceKey, suffix), kind.forceName);
  (void)data.ReadTechvalueFromStore(root, KindKey(kind, kind.additionalKey, suffix), kind.additionalName);
}

// The counterpart of ReadKindCommon: it uses the same keys and suffix, so what is written here can
// be read back by it.
void WriteKindCommon(const AssistentPageKind& kind, const AMotionProfileAssistent& assistent,
                     const CLunexString& root, const char* suffix) {
  const CMotionPhaseData& data = assistent.GetData();
  data.WriteTechvalueToStore(root, KindKey(kind, kind.forceKey, suffix), kind.forceName);
  data.WriteTechvalueToStore(root, KindKey(kind, kind.additionalKey, suffix), kind.additionalName);
  // "UP" has to stay the exact text ReadKindCommon compares with.
  SetAssistentPageText(JoinAssistentKey(root, KindKey(kind, "DIRECTION", suffix)),
                       data.GetFlag("ID_DIRECTION_UP") ? "UP" : "DOWN");
  SetAssistentPageText(JoinAssistentKey(root, KindKey(kind, "NAME", suffix)), assistent.GetName());
  SetAssistentPageText(JoinAssistentKey(root, KindKey(kind, "MOTION_LAW", suffix)), assistent.GetMotionLaw());
}

// Value and flag are read independently of each other, so a value can arrive in the data while its
// flag says it was not given. Code that uses the values has to ask the flag first.
void ReadKindGivenValues(const AssistentPageKind& kind, AMotionProfileAssistent& assistent,
                         const CLunexString& root, const char* suffix) {
  CMotionPhaseData& data = assistent.GetData();
  for (const GivenValueKeys& value : kind.given) {
    const CLunexString key = KindKey(kind, value.key, suffix);
    // Declared inside the loop so that each row starts with an empty text; a "true" from the row
    // before cannot carry over to a row whose flag is absent.
    CLunexString checked;
    // An absent flag reads as not given.
    (void)CQNSStore::GetString(JoinAssistentKey(root, key + "_CHECKED"), checked);
    // Stored on every pass, unlike the value below: a missing flag is recorded as false and does
    // not keep its former state. Only the exact text "true" counts as given.
    data.AddPlainValue(value.flag, CVariant(checked == "true"));
    (void)data.ReadTechvalueFromStore(root, key, value.name);
  }
}

// Both variables of a row are written in either case, so the page never keeps a number or a flag
// from an earlier write.
void WriteKindGivenValues(const AssistentPageKind& kind, const AMotionProfileAssistent& assistent,
                          const CLunexString& root, const char* suffix) {
  const CMotionPhaseData& data = assistent.GetData();
  // The page lists time, distance, speed and acceleration in this order.
  for (int index : {0, 1, 3, 2}) {
    // The index refers to the table order time, distance, acceleration, speed; 3 before 2
    // therefore writes speed ahead of acceleration.
    const GivenValueKeys& value = kind.given[index];
    const CLunexString key = KindKey(kind, value.key, suffix);
    if (data.GetFlag(value.flag)) {
      data.WriteTechvalueToStore(root, key, value.name);
      SetAssistentPageText(JoinAssistentKey(root, key + "_CHECKED"), "true");
    } else {
      // The "0" goes to the page only; the number in the assistant's data is not touched by
      // writing.
      SetAssistentPageText(JoinAssistentKey(root, key), "0");
      SetAssistentPageText(JoinAssistentKey(root, key + "_CHECKED"), "false");
    }
  }
}

}  // namespace

CLunexString LinearAssistentKey(const char* name, const char* suffix) {
  return KindKey(kLinearKind, name, suffix);
}

CLunexString RotativeAssistentKey(const char* name, const char* suffix) {
  return KindKey(kRotativeKind, name, suffix);
}

void ReadLinearAssistentCommon(ALinearMotionProfileAssistent& assistent, const CLunexString& root,
                               const char* suffix) {
  ReadKindCommon(kLinearKind, assistent, root, suffix);
}

void WriteLinearAssistentCommon(const ALinearMotionProfileAssistent& assistent, const CLunexString& root,
                                const char* suffix) {
  WriteKindCommon(kLinearKind, assistent, root, suffix);
}

void ReadLinearAssistentGivenValues(ALinearMotionProfileAssistent& assistent, const CLunexString& root,
                                    const char* suffix) {
  ReadKindGivenValues(kLinearKind, assistent, root, suffix);
}

void WriteLinearAssistentGivenValues(const ALinearMotionProfileAssistent& assistent, const CLunexString& root,
                                     const char* suffix) {
  WriteKindGivenValues(kLinearKind, assistent, root, suffix);
}

void ReadRotativeAssistentCommon(ARotativeMotionProfileAssistent& assistent, const CLunexString& root,
                                 const char* suffix) {
  ReadKindCommon(kRotativeKind, assistent, root, suffix);
}

void WriteRotativeAssistentCommon(const ARotativeMotionProfileAssistent& assistent, const CLunexString& root,
                                  const char* suffix) {
  WriteKindCommon(kRotativeKind, assistent, root, suffix);
}

void ReadRotativeAssistentGivenValues(ARotativeMotionProfileAssistent& assistent, const CLunexString& root,
                                      const char* suffix) {
  ReadKindGivenValues(kRotativeKind, assistent, root, suffix);
}

void WriteRotativeAssistentGivenValues(const ARotativeMotionProfileAssistent& assistent,
                                       const CLunexString& root, const char* suffix) {
  WriteKindGivenValues(kRotativeKind, assistent, root, suffix);
}

// The numbers must already be in the calculation units, since they are only wrapped here and not
// converted. Everything else comes from the assistant, so its name, law, direction and loads have
// to be set before phases are generated.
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
  // Force and mass are fetched from the assistant's data by CLinearMotionPhase's own functions,
  // whereas the rotative maker looks its loads up by name.
  phase->SetFeedForce(CLinearMotionPhase::GetFeedForce(data));
  phase->SetAdditionalMass(CLinearMotionPhase::GetAdditionalMass(data));
  phase->SetEndSpeed(&v);
  // The flags mark which values count as given; the others are stored as numbers all the same.
  // GeneratedPhaseFlags lists speed before acceleration, while the parameters above have
  // acceleration before end speed, so a braced list of flags must follow the order of the struct.
  phase->SetTimeChecked(flags.time);
  phase->SetDistanceChecked(flags.distance);
  phase->SetSpeedChecked(flags.speed);
  phase->SetAccelerationChecked(flags.acceleration);
  return phase;
}

// The constant false lets a caller log, report and leave in a single return statement.
bool RefuseLinearAssistent(const char* assistent, const CLunexString& messageId, const CLunexString& text,
                           bool showMessages) {
  // Logged whether or not messages are shown, with the untranslated id, so a silent refusal still
  // leaves a trace.
  QNLogTrace::GetInstance().GetStream() << assistent << ": input refused with " << messageId << "\n";
  if (showMessages) SetPageErrorMessage(kLinearKind.errorPage, text);
  return false;
}

bool RefuseRotativeAssistent(const char* assistent, const CLunexString& messageId, const CLunexString& text,
                             bool showMessages) {
  QNLogTrace::GetInstance().GetStream() << assistent << ": input refused with " << messageId << "\n";
  if (showMessages) SetPageErrorMessage(kRotativeKind.errorPage, text);
  return false;
}

// For messages whose text needs nothing filled in; a caller that has composed its own text uses
// the longer overload.
bool RefuseRotativeAssistent(const char* assistent, const CLunexString& messageId, bool showMessages) {
  return RefuseRotativeAssistent(assistent, messageId, GetAppText(messageId), showMessages);
}

bool RefuseLinearAssistent(const char* assistent, const CLunexString& messageId, bool showMessages) {
  return RefuseLinearAssistent(assistent, messageId, GetAppText(messageId), showMessages);
}

// A force of exactly 0 passes; only a value below 0 in unit "33" is refused.
CLunexString CheckFeedForce(const ALinearMotionProfileAssistent& assistent) {
  return assistent.GetData().GetDouble("ID_FEED_FORCE", "33") < 0 ? "MSG_FEED_FORCE_NEGATIVE" : "";
}

// A value is judged only if its flag is set, so a distance of 0 that was not given is no failure.
// With distance 0 not given and time 0 given, the first test is skipped and the answer is
// "MSG_NO_TIME".
CLunexString CheckGivenValuesPositive(const PhaseKinematics& record) {
  if (record.distanceChecked && record.distance <= 0) return "MSG_NO_DISTANCE";
  if (record.timeChecked && record.time <= 0) return "MSG_NO_TIME";
  if (record.accelerationChecked && record.acceleration <= 0) return "MSG_NO_ACCELERATION";
  if (record.speedChecked && record.speed <= 0) return "MSG_NO_VELOCITY";
  return "";
}

std::unique_ptr<AMotionPhase> MakeGeneratedRotativePhase(const ARotativeMotionProfileAssistent& assistent,
                                                         const char* type, double time, double angle,
                                                         double acceleration, double endSpeed,
                                                         GeneratedPhaseFlags flags) {
  auto phase = std::make_unique<CRotativeMotionPhase>();
  const CMotionPhaseData& data = assistent.GetData();
  phase->SetName(assistent.GetName());
  phase->SetMotionLaw(assistent.GetMotionLaw());
  phase->SetPhaseType(type);
  phase->SetDirectionUp(data.GetFlag("ID_DIRECTION_UP"));
  const CQNTechvalue t("16", time);
  const CQNTechvalue s("70", angle);
  const CQNTechvalue a("85", acceleration);
  const CQNTechvalue v("63", endSpeed);
  phase->SetTime(&t);
  phase->SetAngle(&s);
  phase->SetAngularAcceleration(&a);
  phase->SetTorque(data.GetTechvalue("ID_TORQUE"));
  phase->SetAdditionalInertia(data.GetTechvalue("ID_ADDITIONAL_INERTIA"));
  phase->SetEndSpeed(&v);
  phase->SetTimeChecked(flags.time);
  // The flags struct is shared by both kinds, so its distance flag stands for the angle here and
  // its acceleration flag for the angular acceleration below.
  phase->SetAngleChecked(flags.distance);
  phase->SetSpeedChecked(flags.speed);
  phase->SetAngularAccelerationChecked(flags.acceleration);
  return phase;
}

CLunexString CheckTorque(const ARotativeMotionProfileAssistent& assistent) {
  const CQNTechvalue* torque = assistent.GetData().GetTechvalue("ID_TORQUE");
  // A torque the data does not hold counts as no failure; the null test must come first because
  // the value is read through the pointer.
  return torque != nullptr && torque->GetValue("37") < 0 ? "MSG_FEED_TORQUE_NEGATIVE" : "";
}

// The kind is decided by makePhase alone: the split works on plain numbers, so the same code
// serves distances and angles. Phases already in the list stay in front of the three new ones.
void AppendOneThirdTrapezePhases(const PhaseKinematics& record, double startSpeed,
                                 const GeneratedPhaseMaker& makePhase,
                                 std::vector<std::unique_ptr<AMotionPhase>>& phases) {
  const COneThirdTrapezeTechnicalCalculator calculator;
  double third = 0, ramp = 0, constantDistance = 0, topSpeed = 0, acceleration = 0;
  calculator.SplitPhase(record, startSpeed, third, ramp, constantDistance, topSpeed, acceleration);
  // In struct order: time and distance given, speed and acceleration not.
  const GeneratedPhaseFlags flags = {true, true, false, false};
  phases.push_back(makePhase("ACCELERATE", third, ramp, acceleration, topSpeed, flags));
  // The middle part takes what the two ramps leave, so the three distances add up to that of the
  // record. A distance of 300 with ramps of 75 leaves 300 - 2 * 75 = 150.
  phases.push_back(makePhase("CONSTANT", third, record.distance - 2 * ramp, 0, topSpeed, flags));
  // The same ramp mirrored: the acceleration changes sign and the end speed is the start speed, so
  // the motion leaves the trapeze as fast as it entered.
  phases.push_back(makePhase("BRAKE", third, ramp, -acceleration, startSpeed, flags));
}

// Direction and flags are set on the assistant itself and remain so after the call. All four flags
// are assigned, so none from an earlier run or page read affects the phases.
bool RunReturnStroke(ALinearMotionProfileAssistent& assistent,
                     std::vector<std::unique_ptr<AMotionPhase>>& phases, ReturnStrokeGivenFlags given) {
  assistent.SetDirectionUp(false);
  assistent.SetAccelerationChecked(given.acceleration);
  assistent.SetSpeedChecked(given.speed);
  assistent.SetTimeChecked(given.time);
  assistent.SetDistanceChecked(true);
  // The return stroke starts from standstill.
  double startSpeed = 0;
  return assistent.CreatePhases(phases, 0, startSpeed, true);
}
