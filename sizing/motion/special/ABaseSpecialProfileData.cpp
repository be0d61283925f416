// ABaseSpecialProfileData.cpp - load and save of the special profile data and the flying
// cut-off's kinematics, phases and time check.
#include "motion/special/ABaseSpecialProfileData.h"

#include "catalogue/objects/CQNTechvalue.h"
#include "catalogue/objects/CVariant.h"
#include "foundation/text/CPQCalc.h"
#include "foundation/text/FormatCheck.h"
#include "mechanics/framework/PageUtilities.h"
#include "motion/laws/MotionLaws.h"
#include "motion/phase/AMotionPhase.h"
#include "motion/profile/CMotionProfile.h"
#include "motion/profile/MotionClassTable.h"
#include "motion/solver/CMotionPhaseTechnicalCalculator.h"

namespace {

// The checked result written into the technical value in the unit; an invalid result is 0.
void StoreSpecialResult(CQNTechvalue& target, const CLunexString& unit, const CPQCalc& result) {
  // The target is overwritten even when the result is invalid, so no value from an earlier
  // calculation survives in it.
  target.SetValue(unit, result.m_valid ? result.m_value : 0);
}

// Marks which values of a phase count as given. The initialisers below are positional, and the
// order here differs from that of PhaseKinematics, which begins with time.
struct ForwardPhaseFlags {
  bool acceleration;
  bool speed;
  bool distance;
  bool time;
};

// Builds a forward phase with the law of the data and hands its ownership to the caller. It sets
// the flags but no quantities; those are up to the caller.
std::unique_ptr<AMotionPhase> MakeFlyingCutoffPhase(const ABaseSpecialProfileData& data, const char* type,
                                                    ForwardPhaseFlags flags) {
  std::unique_ptr<AMotionPhase> phase(CreateMotionPhaseOfKind(1));
  phase->SetName("");
  phase->SetMotionLaw(ABaseFlyingCutoffData::GetMotionLaw(data));
  phase->SetPhaseType(type);
  phase->SetDirectionUp(true);
  phase->SetAccelerationChecked(flags.acceleration);
  phase->SetSpeedChecked(flags.speed);
  phase->SetDistanceChecked(flags.distance);
  phase->SetTimeChecked(flags.time);
  return phase;
}

// Start and end speed are the same, so the distance is v·t: speed 0.5 for time 2 gives 1. The law
// is fixed to linear because a shaped law whose row lacks its factors would answer 0.
void CalculateConstantDistance(const CQNTechvalue& time, CQNTechvalue& distance,
                               const CQNTechvalue& velocity) {
  const double v = velocity.GetValue("20");
  const CMotionPhaseTechnicalCalculator calculator(true);
  const CPQCalc s = calculator.DistanceFromTimeSpeeds(kLawLinear, false, time.GetValue("16"), v, v);
  StoreSpecialResult(distance, "3", s);
}

}  // namespace

bool ABaseSpecialProfileData::Load(const CLunexString& node) {
  const bool loaded = m_data.Load(node);
  // Runs even when loading failed, so the calculations have a law to work with; the caller still
  // receives the result of the load.
  if (m_data.GetText("ID_MOTION_LAW").IsEmpty()) m_data.AddPlainValue("ID_MOTION_LAW", CVariant(kLawLinear));
  return loaded;
}

bool ABaseSpecialProfileData::Save(const CLunexString& node) { return m_data.Save(node); }

CVariant ABaseSpecialProfileData::GetVariant(const CLunexString& name) const {
  return m_data.GetVariant(name);
}

// The leading :: selects the free function. Without it the name would find this method again and
// the call would recurse without end.
void ABaseSpecialProfileData::FillItemList(const CLunexString& path, const CLunexStringList& items,
                                           const CLunexString& listName, const CLunexString& selected) {
  ::FillItemList(path, items, listName, selected);
}

// The law stays empty until Load or a caller sets it; Load puts the linear law in place of an
// empty one.
ABaseFlyingCutoffData::ABaseFlyingCutoffData() { m_data.AddPlainValue("ID_MOTION_LAW", CVariant("")); }

CLunexString ABaseFlyingCutoffData::GetMotionLaw(const ABaseSpecialProfileData& data) {
  return data.GetData().GetText("ID_MOTION_LAW");
}

// Computes the run-up from standstill to the master speed. Time and distance each come straight
// from speeds and acceleration, so neither depends on the other. Under the linear law, speed 1 and
// acceleration 2 give time 0.5 and distance 0.25.
void ABaseFlyingCutoffData::CalculateAccelerationPhase(const CQNTechvalue& acceleration,
                                                       const ABaseSpecialProfileData& data,
                                                       CQNTechvalue& distance, CQNTechvalue& time,
                                                       const CQNTechvalue& masterVelocity) {
  const double a = acceleration.GetValue("81");
  const double v = masterVelocity.GetValue("20");
  const CLunexString law = GetMotionLaw(data);
  const CMotionPhaseTechnicalCalculator calculator(true);
  StoreSpecialResult(time, "16", CPQCalc(calculator.TimeFromSpeedsAcceleration(law, false, 0, v, a)));
  StoreSpecialResult(distance, "3", CPQCalc(calculator.DistanceFromSpeedsAcceleration(law, false, 0, v, a)));
}

// The carriage keeps the master speed here, so the motion law of the data has no influence; the
// processing distance below follows the same rule.
void ABaseFlyingCutoffData::CalculateSynchronisationDistance(const CQNTechvalue& time, CQNTechvalue& distance,
                                                             const CQNTechvalue& masterVelocity) {
  CalculateConstantDistance(time, distance, masterVelocity);
}

void ABaseFlyingCutoffData::CalculateProcessingDistance(const CQNTechvalue& time, CQNTechvalue& distance,
                                                        const CQNTechvalue& masterVelocity) {
  CalculateConstantDistance(time, distance, masterVelocity);
}

// Brakes from the master speed to 0. The acceleration is passed as the same value as for the
// run-up, and the braking flag tells the calculator the direction. Under the linear law, speed 1
// and acceleration 2 give time 0.5 and distance 0.25.
void ABaseFlyingCutoffData::CalculateBrakePhase(const CQNTechvalue& acceleration,
                                                const ABaseSpecialProfileData& data, CQNTechvalue& distance,
                                                CQNTechvalue& time, const CQNTechvalue& masterVelocity) {
  const double a = acceleration.GetValue("81");
  const double v = masterVelocity.GetValue("20");
  const CLunexString law = GetMotionLaw(data);
  const CMotionPhaseTechnicalCalculator calculator(true);
  StoreSpecialResult(time, "16", CPQCalc(calculator.TimeFromSpeedsAcceleration(law, true, v, 0, a)));
  // The distance is derived from the time just stored, so the two steps cannot be swapped. If no
  // time could be computed, t is 0 here.
  const double t = time.GetValue("16");
  StoreSpecialResult(distance, "3", CPQCalc(calculator.DistanceFromTimeAcceleration(law, true, v, t, a)));
}

// Appends the phases in the order they are driven: accelerate, synchronise, process, brake. The
// shared time and distance variables are overwritten on the way, so each calculation has to stand
// before the setters that use its results.
bool ABaseFlyingCutoffData::CreateForwardPhases(const ABaseSpecialProfileData& data, PhaseList& phases,
                                                const CQNTechvalue& masterVelocity,
                                                const CQNTechvalue& acceleration,
                                                const CQNTechvalue& synchronisationTime,
                                                const CQNTechvalue& processingTime) {
  CQNTechvalue time("16", 0);
  CQNTechvalue distance("3", 0);

  // Acceleration and speed are marked as given; time and distance are results.
  auto accelerate = MakeFlyingCutoffPhase(data, "ACCELERATE", {true, true, false, false});
  CalculateAccelerationPhase(acceleration, data, distance, time, masterVelocity);
  accelerate->SetTime(&time);
  accelerate->SetDistance(&distance);
  accelerate->SetAcceleration(&acceleration);
  accelerate->SetEndSpeed(&masterVelocity);
  phases.push_back(std::move(accelerate));

  // Synchronising comes before processing. Both are constant phases, marked as given by speed and
  // time, and differ in nothing but their duration.
  for (const CQNTechvalue* constantTime : {&synchronisationTime, &processingTime}) {
    auto constant = MakeFlyingCutoffPhase(data, "CONSTANT", {false, true, false, true});
    CalculateConstantDistance(*constantTime, distance, masterVelocity);
    constant->SetTime(constantTime);
    constant->SetDistance(&distance);
    constant->SetEndSpeed(&masterVelocity);
    phases.push_back(std::move(constant));
  }

  auto brake = MakeFlyingCutoffPhase(data, "BRAKE", {true, true, false, false});
  CalculateBrakePhase(acceleration, data, distance, time, masterVelocity);
  CQNTechvalue deceleration(acceleration);
  // A braking phase stores a negative acceleration, while the calculation above needed the
  // original one; the sign is therefore turned on a copy.
  deceleration.SetValue(-acceleration.GetValue(""));
  brake->SetTime(&time);
  brake->SetDistance(&distance);
  brake->SetAcceleration(&deceleration);
  phases.push_back(std::move(brake));
  // Counts the whole list, not just the phases added here, so the caller has to pass an empty list
  // to get true.
  return phases.size() == 4;
}

std::unique_ptr<AMotionPhase> ABaseFlyingCutoffData::CreatePausePhase(const ABaseSpecialProfileData& data,
                                                                      const CQNTechvalue& pauseTime) {
  // A pause of zero, a negative one or NaN gives no phase; AddPhasesToProfile accepts the null
  // pointer and leaves the pause out.
  if (!(pauseTime.GetValue("16") > 0)) return nullptr;
  auto pause = MakeFlyingCutoffPhase(data, "WAIT", {false, false, true, true});
  pause->SetTime(&pauseTime);
  return pause;
}

// Checks in two stages so that the message tells which sum is too long. The message is left
// untouched on success. With cycle 2, pause 0.25, processing 1 and synchronisation 0.25 the first
// sum, 1.5, passes; brake and acceleration of 0.25 each raise it to 2, which fails, since a sum
// equal to the cycle is refused too.
bool ABaseFlyingCutoffData::CheckTimePlausibility(const CQNTechvalue& cycleTime, CLunexString& message,
                                                  const CQNTechvalue& accelerationTime,
                                                  const CQNTechvalue& synchronisationTime,
                                                  const CQNTechvalue& processingTime,
                                                  const CQNTechvalue& brakeTime,
                                                  const CQNTechvalue& pauseTime) {
  const CPQCalc cycle(cycleTime.GetValue("16"));
  const CPQCalc t1 = CPQCalc(pauseTime.GetValue("16")) + CPQCalc(processingTime.GetValue("16")) +
                     synchronisationTime.GetValue("16");
  // A sum that cannot be formed compares false both ways, so it must fail explicitly.
  if (!t1.m_valid || t1 >= cycle) {
    message = FormatTranslatedWithValue("ERROR_FLYING_CUTOFF_PLAUSIBILITY_TIME1", cycleTime);
    return false;
  }
  const CPQCalc t2 = CPQCalc(brakeTime.GetValue("16")) + CPQCalc(accelerationTime.GetValue("16")) + t1;
  if (!t2.m_valid || t2 >= cycle) {
    message = FormatTranslatedWithValue("ERROR_FLYING_CUTOFF_PLAUSIBILITY_TIME2", cycleTime);
    return false;
  }
  return true;
}

// Takes ownership of the phases and appends forward, return and pause phases in that order, so the
// pause ends the cycle.
bool ABaseFlyingCutoffData::AddPhasesToProfile(PhaseList& forwardPhases, CMotionProfile& profile,
                                               PhaseList& returnPhases,
                                               std::unique_ptr<AMotionPhase> pausePhase) {
  for (PhaseList* list : {&forwardPhases, &returnPhases}) {
    // The position a phase lands at is not needed: they are appended in order.
    for (std::unique_ptr<AMotionPhase>& phase : *list) (void)profile.InsertPhase(std::move(phase), -1);
    // The moved pointers are null now; clearing keeps the caller from using them.
    list->clear();
  }
  if (pausePhase != nullptr) (void)profile.InsertPhase(std::move(pausePhase), -1);
  // Phases the profile held before the call count as well.
  return profile.GetPhaseCount() > 0;
}

CLunexString FormatTranslatedWithValue(const char* key, const CQNTechvalue& value) {
  const CLunexString format = Translate(key);
  // The translated text itself serves as the format, so its placeholders must suit the two string
  // arguments passed below. A text that does not pass is returned unformatted, without the value.
  if (!IsSafeFormat(format.c_str(), {EFormatArgKind::String, EFormatArgKind::String})) return format;
  const CLunexString text = FormatNumber(&value);
  CLunexString message;
  // The value is passed twice so that a translation can mention it in two places.
  message.Format(format.c_str(), text.c_str(), text.c_str());
  return message;
}
