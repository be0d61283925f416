// CRollFeedIntermittedRollerFeedController.cpp - the roll feed's load cases at the motor shaft,
// each candidate motor's torques per case and the required values of the simulated drive.
#include "motor-search/roller-feed/CRollFeedIntermittedRollerFeedController.h"
#include "motor-search/linear-load/ChainInputTrace.h"

#include <algorithm>
#include <memory>
#include <string>

#include "mechanics/axis/ControllerRegistries.h"
#include "mechanics/controllers/CMechanicsController.h"
#include "mechanics/elements/CConnectionElement.h"
#include "mechanics/elements/CConnectionElementsController.h"
#include "mechanics/elements/CDataArray.h"
#include "mechanics/framework/PageUtilities.h"
#include "motion/evaluation/CSearchReport.h"
#include "motor-search/applications/CRollerFeedTechnicalSearchData.h"
#include "motor-search/linear/ChainLoads.h"
#include "motor-search/linear/LinearLoadValues.h"
#include "motor-search/roller-feed/CRollFeedIntermittedRollerFeedCalculationHelper.h"
#include "motor-search/roller-feed/CRollerFeedDetailsAssistent.h"
#include "motor-search/roller-feed/CRollerFeedTechnicalTester.h"
#include "motor-search/types/servo-rotative/ServoRotativeLimitChecks.h"
#include "selection-client/data/CDrive.h"
#include "selection-client/data/ISelectionApplicationData.h"
#include "selection-client/filters/ABaseFilter.h"

namespace {

// Factory for the runtime class record below. The registry calls it through that record, so the
// controller is built with its default constructor.
std::unique_ptr<CObject> CreateRollFeedController() {
  return std::make_unique<CRollFeedIntermittedRollerFeedController>();
}

// The loads of one point of a phase at the motor shaft.
struct SFeedPointLoads {
  CQNTechvalue* speed;
  CQNTechvalue* inertia;
  CQNTechvalue* accMax;
  CQNTechvalue* accEff;
  CQNTechvalue* mAccMax;
  CQNTechvalue* mAccEff;
  CQNTechvalue* mDecMax;
  CQNTechvalue* mDecEff;
  CQNTechvalue* mFrict;
  CQNTechvalue* mw;
  CQNTechvalue* mForce;
};

// What the phase loop keeps of the point it evaluated last.
struct SFeedPointKept {
  CQNTechvalue loadInertia{"69", 0};
  CQNTechvalue accMax{"37", 0}, accEff{"37", 0}, decMax{"37", 0}, decEff{"37", 0};
};

// Computes the loads of one end of a phase in two stages: the helper gives speed, inertia,
// acceleration and torque from the mechanics, then the chain carries them to the motor shaft.
// Torques also take the number of motors, while the inertia written to the point is not divided.
void EvaluateFeedPoint(CRollFeedIntermittedRollerFeedCalculationHelper& helper,
                       const CConnectionElementChain& chain, int motors, const CQNTechvalue& feedTorque,
                       CPhaseTechnicalValues& phase, bool atBegin, const SFeedPointLoads& point,
                       SFeedPointKept& kept) {
  // The end to evaluate is state inside the phase, not an argument of the helper, so it has to be
  // set before the first helper call. It stays set after the return.
  phase.SetEvaluateAtBegin(atBegin);
  const CQNTechvalue speed = helper.GetMotorSpeed(&phase);
  const CQNTechvalue inertia = helper.GetLoadInertia(&phase);
  *point.speed = ChainMotorSpeed(chain, speed);
  CQNTechvalue reduced("69", 0);
  // Only the reduced value goes into the record. The acceleration and deceleration torques below
  // are still formed from the unreduced inertia and the unreduced acceleration, which belong
  // together; ChainMotorTorque then transforms the result.
  chain.ReduceInertia(inertia, reduced, false);
  *point.inertia = reduced;
  // 'm' selects the maximum and 'e' the effective acceleration. Each feeds one acceleration torque
  // and one deceleration torque; the last argument of ChainMotorTorque is true for the
  // deceleration.
  const CQNTechvalue aMax = helper.GetMotorAcceleration(&phase, 'm');
  const CQNTechvalue aEff = helper.GetMotorAcceleration(&phase, 'e');
  *point.accMax = ChainMotorAcceleration(chain, aMax);
  *point.accEff = ChainMotorAcceleration(chain, aEff);
  *point.mAccMax = ChainMotorTorque(chain, aMax, helper.GetAccelerationTorque(inertia, aMax), motors, false);
  *point.mAccEff = ChainMotorTorque(chain, aEff, helper.GetAccelerationTorque(inertia, aEff), motors, false);
  *point.mDecMax = ChainMotorTorque(chain, aMax, helper.GetDecelerationTorque(inertia, aMax), motors, true);
  *point.mDecEff = ChainMotorTorque(chain, aEff, helper.GetDecelerationTorque(inertia, aEff), motors, true);
  *point.mFrict = feedTorque;
  *point.mw = chain.TransformTorque(helper.GetWeightTorque(&phase), motors, false);
  *point.mForce = chain.TransformTorque(helper.GetFeedForceTorque(&phase), motors, false);
  kept.loadInertia = inertia;
  kept.accMax = chain.GetAccelerationTorque(aMax, false);
  kept.accEff = chain.GetAccelerationTorque(aEff, false);
  kept.decMax = chain.GetAccelerationTorque2(aMax, false);
  kept.decEff = chain.GetAccelerationTorque2(aEff, false);
}

}  // namespace

// The class name given here is also the key under which RegisterRollFeedControllers files the
// controller, so the two cannot drift apart.
const CRuntimeClass CRollFeedIntermittedRollerFeedController::kRuntimeClass = {
    CRollFeedIntermittedRollerFeedController::kClassName, 1, &CreateRollFeedController};

void RegisterRollFeedControllers() {
  RegisterControllerClass(GetMotorSelectionControllerRegistry(),
                          CRollFeedIntermittedRollerFeedController::kRuntimeClass);
}

// The mass is held in unit "28" and converted to the unit asked for. Without a mechanics
// controller of the expected type the request falls through to the base, as does every other name.
CQNTechvalue CRollFeedIntermittedRollerFeedController::GetMechanicsValue(const CLunexString& name,
                                                                         const CLunexString& unit) {
  const auto* mechanics = dynamic_cast<const CMechanicsController*>(GetMechanicsController());
  if (name == "MID_SHIFTED_MASS" && mechanics != nullptr) {
    const CQNTechvalue mass("28", mechanics->GetShiftedMass());
    return CQNTechvalue(unit, mass.GetValue(unit));
  }
  return CLinearLoadController::GetMechanicsValue(name, unit);
}

// Decided by the name alone; the mass itself is not read here.
bool CRollFeedIntermittedRollerFeedController::IsMechanicsValuePositive(const CLunexString& name) {
  if (name == "MID_SHIFTED_MASS") return true;
  return CLinearLoadController::IsMechanicsValuePositive(name);
}

ABaseTechnicalTester* CRollFeedIntermittedRollerFeedController::CreateTester(
    ABaseFilter* filter, ABaseTechnicalSearchData* searchData) {
  return new CRollerFeedTechnicalTester(this, filter, searchData);
}

CDetailsAssistent* CRollFeedIntermittedRollerFeedController::CreateDetailsAssistant() {
  return new CRollerFeedDetailsAssistent();
}

// BuildTechnicalSearchData, CalculateDriveCache and CalculatePageValues all cast to this type.
// Another type here would make them give up without any loads.
ABaseTechnicalSearchData* CRollFeedIntermittedRollerFeedController::CreateTechnicalSearchData() {
  return new CRollerFeedTechnicalSearchData();
}

// CalculateProfileLoads casts the helper to this type and returns without writing loads if the
// cast fails.
ALinearLoadCalculationHelper* CRollFeedIntermittedRollerFeedController::CreateCalculationHelper() {
  return new CRollFeedIntermittedRollerFeedCalculationHelper(this);
}

// Leaves the chain as it was handed in when there is no mechanics or no elements controller.
// BuildTechnicalSearchData passes a new chain, which then stays empty.
void CRollFeedIntermittedRollerFeedController::CopyChain(CConnectionElementChain& chain) const {
  const auto* mechanics = dynamic_cast<const CMechanicsController*>(GetMechanicsController());
  if (mechanics != nullptr && mechanics->GetConnectionElementsController() != nullptr)
    mechanics->GetConnectionElementsController()->CopyConnectionElements(chain);
}

// ---- The search data ----

bool CRollFeedIntermittedRollerFeedController::BuildTechnicalSearchData(ABaseTechnicalSearchData* searchData,
                                                                        ABaseFilter* filter,
                                                                        CSearchReport& report) {
  // The base's part has to come first, since the loop below runs over the profiles the search data
  // holds afterwards.
  if (!CMotorSelectionController::BuildTechnicalSearchData(searchData, filter, report)) return false;
  auto* data = dynamic_cast<CRollerFeedTechnicalSearchData*>(searchData);
  if (data == nullptr) return false;
  CConnectionElementChain chain;
  CopyChain(chain);
  TraceChainInputData(chain, report);
  int motors = 1;
  (void)GetMechanicsInt("MID_NUMBER_OF_MOTORS", motors);
  // The chain's inertia does not depend on the load case, so it is taken once and added to the
  // load of each phase in CalculateProfileLoads.
  const CQNTechvalue chainInertia = chain.GetTotalInertia(false);
  for (int k = 0; k < data->GetProfileCount(); ++k)
    CalculateProfileLoads(*data, report, k, chain, chainInertia, motors);
  // The loads are computed and traced before the inputs are judged, so a rejected search still
  // leaves its figures in the report next to the name of the bad input.
  data->TraceGlobalValues(report);

  // Loads of a divisor at 0 would all be an invalid 0 and pass every drive unloaded.
  ALinearLoadCalculationHelper* helper = GetCalculationHelper();
  CLunexString invalid = helper != nullptr ? helper->FindInvalidInput() : CLunexString();
  // The helper's finding has priority. The number of motors is looked at only when the helper
  // named nothing, so the report carries one name at a time.
  if (invalid.IsEmpty() && motors < 1) invalid = "MID_NUMBER_OF_MOTORS";
  if (!invalid.IsEmpty()) {
    report.AddLine(kInvalidInputLine + invalid);
    report.SetErrorText(Translate(kInvalidInputMessage));
    return false;
  }
  return true;
}

// Turns the phase values of case k into loads at the motor shaft. Each entry of phaseValues gives
// one entry of phaseData at the same index, and CalculateProfileCache relies on that pairing. The
// case's maxima and its time-weighted mean speed are gathered on the way. Without a fitting
// helper, or with k out of range, the record is left untouched.
void CRollFeedIntermittedRollerFeedController::CalculateProfileLoads(
    CRollerFeedTechnicalSearchData& searchData, CSearchReport& report, int k,
    const CConnectionElementChain& chain, const CQNTechvalue& chainInertia, int motorCount) {
  auto* helper = dynamic_cast<CRollFeedIntermittedRollerFeedCalculationHelper*>(GetCalculationHelper());
  if (helper == nullptr || k < 0 || k >= searchData.GetProfileCount()) return;
  RollerFeedProfileData& record = searchData.profiles[static_cast<size_t>(k)];

  // Friction and straightening are evaluated once, at the profile's top speed, for every phase.
  const CQNTechvalue topSpeed = helper->ConvertSpeed(GetProfileValue("V_MAX", "20"));
  const CQNTechvalue feedTorque =
      chain.TransformTorque(helper->GetFeedLoadTorque(topSpeed, &report), motorCount, false);

  // Emptied first, so that a second run on the same search data does not append to old phases and
  // shift the index pairing with phaseValues.
  record.phaseData.clear();
  CPQCalc timeSpeed(0.0), totalTime(0.0), topInertia(0.0), topMotorSpeed(0.0);
  const CPQCalc jChain = ToChecked(chainInertia, "69");
  // One record serves all phases. Its fields for a higher-order law are written only in such a
  // phase, so a reader has to test higherOrderLaw before using them.
  CRollerFeedTechnicalSearchDataPhaseData P;
  for (size_t j = 0; j < record.phaseValues.size(); ++j) {
    CPhaseTechnicalValues& R = record.phaseValues[j];
    report.AddLine(" ---------------- Calculation of Phase Nr. " + std::to_string(j) + " ------------------");
    P.higherOrderLaw = R.higherOrderLaw;
    P.speedForTMax = ChainMotorSpeed(chain, helper->ConvertSpeed(R.speedForTMax));
    // Of the begin point only the load inertia is used later. The end point also supplies the
    // chain torques stored at the bottom of the loop.
    SFeedPointKept begin, end;
    EvaluateFeedPoint(
        *helper, chain, motorCount, feedTorque, R, true,
        {&P.beginSpeed, &P.jmBegin, &P.accMaxBegin, &P.accEffBegin, &P.mAccMaxBegin, &P.mAccEffBegin,
         &P.mDecMaxBegin, &P.mDecEffBegin, &P.mFrictBegin, &P.mwBegin, &P.mForceBegin},
        begin);
    EvaluateFeedPoint(*helper, chain, motorCount, feedTorque, R, false,
                      {&P.endSpeed, &P.jmEnd, &P.accMaxEnd, &P.accEffEnd, &P.mAccMaxEnd, &P.mAccEffEnd,
                       &P.mDecMaxEnd, &P.mDecEffEnd, &P.mFrictEnd, &P.mwEnd, &P.mForceEnd},
                      end);
    // The speed at the largest torque counts as well as the two ends. With 0 at the begin, 300 at
    // the end and 450 at the largest torque, the phase contributes 450.
    topMotorSpeed = LargestChecked({topMotorSpeed, ToChecked(P.beginSpeed, "64"), ToChecked(P.endSpeed, "64"),
                                    ToChecked(P.speedForTMax, "64")});
    P.averageSpeed = ChainMotorSpeed(chain, helper->ConvertSpeed(R.averageSpeed));
    // Mean speed weighted by time: a phase of time 2 at speed 100 and one of time 1 at speed 400
    // add up to 600, which over the total time of 3 gives 200, not the plain mean of 250.
    timeSpeed += ToChecked(R.phaseTime, "16") * ToChecked(P.averageSpeed, "64");
    totalTime += ToChecked(R.phaseTime, "16");
    P.phaseTime = MakeResult("16", ToChecked(R.phaseTime, "16"));

    P.speedForPMax = ChainMotorSpeed(chain, helper->ConvertSpeed(R.speedForPMax));
    // The point of largest power has its own speed and acceleration but borrows the load inertia
    // of the phase's end.
    const CQNTechvalue aP = helper->ConvertAcceleration(R.accelerationForPMax);
    P.accForPMax = ChainMotorAcceleration(chain, aP);
    P.mAccForPMax =
        ChainMotorTorque(chain, aP, helper->GetAccelerationTorque(end.loadInertia, aP), motorCount, false);
    P.mDecForPMax =
        ChainMotorTorque(chain, aP, helper->GetDecelerationTorque(end.loadInertia, aP), motorCount, true);

    // Each motor carries its share of the inertia; the records keep the whole load's.
    topInertia =
        LargestChecked({topInertia, (jChain + ToChecked(P.jmBegin, "69")) / static_cast<double>(motorCount),
                        (jChain + ToChecked(P.jmEnd, "69")) / static_cast<double>(motorCount)});

    // A higher-order law has separate accelerations at its two ends, 'b' for the begin and 's' for
    // the end. Each is paired with the load inertia kept for the same end, which is why both
    // points are evaluated before this block.
    if (P.higherOrderLaw) {
      const CQNTechvalue aB = helper->GetMotorAcceleration(&R, 'b');
      const CQNTechvalue aS = helper->GetMotorAcceleration(&R, 's');
      P.accAtBegin = ChainMotorAcceleration(chain, aB);
      P.accAtEnd = ChainMotorAcceleration(chain, aS);
      P.mAccAtBegin = ChainMotorTorque(chain, aB, helper->GetAccelerationTorque(begin.loadInertia, aB),
                                       motorCount, false);
      P.mAccAtEnd =
          ChainMotorTorque(chain, aS, helper->GetAccelerationTorque(end.loadInertia, aS), motorCount, false);
      P.mDecAtBegin =
          ChainMotorTorque(chain, aB, helper->GetDecelerationTorque(begin.loadInertia, aB), motorCount, true);
      P.mDecAtEnd =
          ChainMotorTorque(chain, aS, helper->GetDecelerationTorque(end.loadInertia, aS), motorCount, true);
    }
    // The chain's own torques at the end point, which the workbook shows per phase.
    P.chainMAccMax = end.accMax;
    P.chainMAccEff = end.accEff;
    P.chainMDecMax = end.decMax;
    P.chainMDecEff = end.decEff;
    searchData.AddPhaseData(k, P);
    P.Trace("    ", report);
  }

  record.maxMass =
      SumInUnit(LargestOfPhaseFields(record.phaseValues, "28", {&CPhaseTechnicalValues::additionalMass}),
                GetMechanicsValue("MID_SHIFTED_MASS", "28"), "28");
  // Acceleration and linear speed are read from the phase values themselves, before any conversion
  // to the motor. maxSpeed and maxInertia below come from the running maxima at the motor shaft.
  record.maxAcceleration = LargestOfPhaseFields(
      record.phaseValues, "81",
      {&CPhaseTechnicalValues::maxAccelerationBegin, &CPhaseTechnicalValues::maxAccelerationEnd,
       &CPhaseTechnicalValues::effAccelerationBegin, &CPhaseTechnicalValues::effAccelerationEnd});
  record.maxLinearSpeed = LargestOfPhaseFields(
      record.phaseValues, "20", {&CPhaseTechnicalValues::speedBegin, &CPhaseTechnicalValues::speedEnd});
  record.maxSpeed = MakeResult("64", topMotorSpeed);
  record.maxInertia = MakeResult("69", topInertia);
  record.averageSpeed = MakeResult("64", timeSpeed / totalTime);
  record.totalTime = MakeResult("16", totalTime);
}

// ---- The motor's cache ----

ABaseTechnicalSearchDataCache* CRollFeedIntermittedRollerFeedController::CalculateDriveCache(
    ACachedTechnicalSearchData* searchData, CDrive* drive, ABaseFilter* filter,
    const CLunexString& /*indent*/, CSearchReport& report) {
  // Runs once per candidate motor on loads that CalculateProfileLoads has already stored; only the
  // motor's inertia, and that of its brake, are new here.
  auto* data = dynamic_cast<CRollerFeedTechnicalSearchData*>(searchData);
  if (data == nullptr) return nullptr;
  // The smart pointer owns the cache until release() at the end, so the early return for a cache
  // of another type does not leak it.
  std::unique_ptr<ABaseTechnicalSearchDataCache> created(data->CreateCache());
  auto* cache = dynamic_cast<CRollerFeedTechnicalSearchDataCache*>(created.get());
  if (cache == nullptr) return nullptr;
  CPQCalc motorInertia(0.0);
  // A null drive means the simulated motor, whose inertia comes from the application data. If
  // there is no application data either, the inertia stays 0.
  if (drive != nullptr) {
    motorInertia = ReadDriveValue(*drive, "J");
  } else if (ISelectionApplicationData* application = GetSelectionApplicationData()) {
    motorInertia = CPQCalc(application->GetDummyMotorValue("SERVO_ROTATIVE", "J"));
  }
  for (int k = 0; k < data->GetProfileCount(); ++k)
    CalculateProfileCache(*cache, *data, report, k, motorInertia, drive, filter);
  cache->Trace("", report);
  return created.release();
}

// Adds the rotor's own torque to the stored loads of case k and reduces the phases to the case's
// maxima and effective torque. The order is fixed: the weight torque selects the brake, the brake
// adds to the rotor inertia, and the rotor inertia enters each torque of the phase loop.
void CRollFeedIntermittedRollerFeedController::CalculateProfileCache(
    CRollerFeedTechnicalSearchDataCache& cache, CRollerFeedTechnicalSearchData& searchData,
    CSearchReport& report, int k, const CPQCalc& motorInertia, const CDrive* drive, ABaseFilter* filter) {
  // The index has to fit both the search data and the cache, because a record is read from one and
  // written to the other.
  if (k < 0 || k >= searchData.GetProfileCount() || k >= cache.GetProfileCount()) return;
  RollerFeedProfileData& record = searchData.profiles[static_cast<size_t>(k)];
  CPQCalc topWeight(0.0), topForce(0.0), topFriction(0.0);
  // A pass of its own ahead of the phase loop: the holding brake is looked up with the largest
  // weight torque of the whole case, which must be known before the first motor torque is formed.
  for (const CRollerFeedTechnicalSearchDataPhaseData& P : record.phaseData) {
    topWeight = LargestChecked({topWeight, ToChecked(P.mwBegin, "37"), ToChecked(P.mwEnd, "37")});
    topForce = LargestChecked({topForce, ToChecked(P.mForceBegin, "37"), ToChecked(P.mForceEnd, "37")});
    topFriction = LargestChecked({topFriction, ToChecked(P.mFrictBegin, "37"), ToChecked(P.mFrictEnd, "37")});
  }
  CPQCalc brakeInertia(0.0);
  // The simulated drive has no motor to fit a brake to, so it is calculated with a brake inertia
  // of 0.
  if (drive != nullptr && filter != nullptr) {
    CQNTechvalue inertia("69", 0), torque("37", 0);
    (void)filter->GetHoldingBrakeOption().FindBrake(inertia, torque, drive->GetMotor(),
                                                    MakeResult("37", topWeight));
    brakeInertia = ToChecked(inertia, "69");
  }
  const CPQCalc rotorInertia = brakeInertia + motorInertia;

  // Brings the five load torques to unit "37" and combines them with the rotor's own torque in
  // CalculateLoadTorque. The flag is passed by reference and is stored in the cache next to the
  // torque.
  const auto load = [this](bool& motoring, const CPhaseTechnicalValues& R, const CQNTechvalue& acc,
                           const CQNTechvalue& dec, const CQNTechvalue& force, const CQNTechvalue& friction,
                           const CQNTechvalue& weight, const CPQCalc& own) {
    CPQCalc result(0.0);
    CalculateLoadTorque(result, motoring, R, ToChecked(acc, "37"), ToChecked(dec, "37"),
                        ToChecked(force, "37"), ToChecked(friction, "37"), ToChecked(weight, "37"), own);
    return result;
  };
  CPQCalc topAcceleration(0.0), topDeceleration(0.0), topTorque(0.0), squares(0.0);
  // One flag per evaluated point. They are declared outside the loop and passed by reference, so
  // each call receives what the previous call for that point left in its flag, across phases too.
  bool maxBegin = true, effBegin = true, maxEnd = true, effEnd = true, forPMax = true;
  // Phases are paired by index, and the shorter list sets the limit.
  const size_t count = std::min(record.phaseValues.size(), record.phaseData.size());
  for (size_t j = 0; j < count; ++j) {
    const CRollerFeedTechnicalSearchDataPhaseData& P = record.phaseData[j];
    CPhaseTechnicalValues& R = record.phaseValues[j];
    CRollerFeedTechnicalSearchDataCachePhaseData& Q = *cache.AddPhaseData(k);
    report.AddLine(" ---------------- Calculation of Phase Nr. " + std::to_string(j) + "------------------");

    // The phase itself goes into the load calculation, so its evaluation side is set to match the
    // begin values passed along with it.
    R.SetEvaluateAtBegin(true);
    // Torque the rotor needs for itself, m at the maximum and o at the effective acceleration: a
    // rotor inertia of 0.002 at an acceleration of 500 takes a torque of 1.
    CPQCalc m = rotorInertia * ToChecked(P.accMaxBegin, "85");
    CPQCalc o = rotorInertia * ToChecked(P.accEffBegin, "85");
    const CPQCalc B1 =
        load(maxBegin, R, P.mAccMaxBegin, P.mDecMaxBegin, P.mForceBegin, P.mFrictBegin, P.mwBegin, m);
    const CPQCalc B2 =
        load(effBegin, R, P.mAccEffBegin, P.mDecEffBegin, P.mForceBegin, P.mFrictBegin, P.mwBegin, o);

    // Switches the phase to its end before the end torques. From here on m and o hold the values
    // of the end point.
    R.SetEvaluateAtBegin(false);
    m = rotorInertia * ToChecked(P.accMaxEnd, "85");
    o = rotorInertia * ToChecked(P.accEffEnd, "85");
    const CPQCalc E1 = load(maxEnd, R, P.mAccMaxEnd, P.mDecMaxEnd, P.mForceEnd, P.mFrictEnd, P.mwEnd, m);
    const CPQCalc E2 = load(effEnd, R, P.mAccEffEnd, P.mDecEffEnd, P.mForceEnd, P.mFrictEnd, P.mwEnd, o);

    // Sum for the effective torque taken after the loop. Two phases of time 2 and 1 with torques 3
    // and 6 give 2 * 9 + 1 * 36 = 54; over a longest case of time 6 the result is the root of 9,
    // that is 3.
    squares += ToChecked(R.phaseTime, "16") * E2 * E2;
    // Both torques are taken at the maximum acceleration, for a higher-order law as well, so the
    // case's largest torque does not depend on the point torques computed below.
    topTorque = LargestChecked({topTorque, B1, E1});
    topAcceleration = LargestChecked(
        {topAcceleration, m + ToChecked(P.mAccMaxEnd, "37"), m + ToChecked(P.mAccMaxBegin, "37")});
    topDeceleration = LargestChecked(
        {topDeceleration, m + ToChecked(P.mDecMaxEnd, "37"), m + ToChecked(P.mDecMaxBegin, "37")});

    if (P.higherOrderLaw) {
      Q.mResultPointBegin =
          MakeResult("37", load(maxBegin, R, P.mAccAtBegin, P.mDecAtBegin, P.mForceBegin, P.mFrictBegin,
                                P.mwBegin, rotorInertia * ToChecked(P.accAtBegin, "85")));
      Q.mResultPointEnd = MakeResult("37", load(maxEnd, R, P.mAccAtEnd, P.mDecAtEnd, P.mForceEnd, P.mFrictEnd,
                                                P.mwEnd, rotorInertia * ToChecked(P.accAtEnd, "85")));
      // Keeps the torque at the maximum acceleration, because mResultMaxEnd takes the point value
      // in such a phase. The details diagram plots it at speedForTMax.
      Q.mResultMaxAccEnd = MakeResult("37", E1);
    }
    // Stored after the higher-order block, whose calls use the same maxBegin and maxEnd.
    Q.positiveMaxBegin = maxBegin;
    Q.positiveEffBegin = effBegin;
    Q.positiveMaxEnd = maxEnd;
    Q.positiveEffEnd = effEnd;
    Q.mResultEffBegin = MakeResult("37", B2);
    Q.mResultEffEnd = MakeResult("37", E2);
    // For a higher-order law the point torques replace those at the maximum acceleration, so these
    // two lines have to follow the block that fills them.
    Q.mResultMaxBegin = P.higherOrderLaw ? Q.mResultPointBegin : MakeResult("37", B1);
    Q.mResultMaxEnd = P.higherOrderLaw ? Q.mResultPointEnd : MakeResult("37", E1);
    Q.phaseTime = MakeResult("16", ToChecked(R.phaseTime, "16"));
    // Acceleration and deceleration share one amount, since the rotor's inertia is the same in
    // both directions.
    Q.mMotorAccMax = Q.mMotorDecMax = MakeResult("37", m);
    Q.mMotorAccEff = Q.mMotorDecEff = MakeResult("37", o);
    // Uses the force, friction and weight of the phase's end, matching the end inertia that
    // CalculateProfileLoads took for this point.
    Q.mResultForPMax =
        MakeResult("37", load(forPMax, R, P.mAccForPMax, P.mDecForPMax, P.mForceEnd, P.mFrictEnd, P.mwEnd,
                              rotorInertia * ToChecked(P.accForPMax, "85")));
    Q.positiveForPMax = forPMax;
    Q.Trace("    ", report);
  }

  RollerFeedProfileCacheData& result = cache.profiles[static_cast<size_t>(k)];
  result.maxAccelerationTorque = MakeResult("37", topAcceleration);
  result.maxDecelerationTorque = MakeResult("37", topDeceleration);
  result.maxWeightTorque = MakeResult("37", topWeight);
  result.maxFrictionTorque = MakeResult("37", topFriction);
  result.maxForceTorque = MakeResult("37", topForce);
  result.maxTorque = MakeResult("37", topTorque);
  // Every case is judged over the longest case's time, so that all share one cycle.
  result.effectiveTorque =
      MakeResult("37", Pow(squares / ToChecked(searchData.GetMaxTotalTime(), "16"), 0.5));
  // The load inertia is the largest of all cases, while the rotor inertia includes the brake found
  // for this case: 0.03 over 0.006 gives a factor of 5.
  result.maxInertiaFactor = MakeResult("1", ToChecked(searchData.GetMaxInertia(), "69") / rotorInertia);
}

// ---- Required values ----

bool CRollFeedIntermittedRollerFeedController::GetRequiredValues(double& maximum, double& rated,
                                                                 ACachedTechnicalSearchData* searchData) {
  // The report only satisfies the call and is dropped. The null drive selects the simulated motor,
  // so the required values contain no brake inertia.
  CSearchReport report;
  std::unique_ptr<ABaseTechnicalSearchDataCache> cache(
      CalculateDriveCache(searchData, nullptr, GetFilter(), " ", report));
  const auto* feed = dynamic_cast<const CRollerFeedTechnicalSearchDataCache*>(cache.get());
  // On this path neither output has been written, so the caller's numbers remain as they were.
  if (feed == nullptr) return false;
  rated = feed->GetMaxEffectiveTorque().GetValue("37");
  maximum = feed->GetMaxTorque().GetValue("37");
  return maximum > 0 || rated > 0;
}

// Runs a complete calculation on fresh search data to fill the page. The outputs are written stage
// by stage: if the search data cannot be built none is touched, and without a cache the two
// torques keep their old values.
void CRollFeedIntermittedRollerFeedController::CalculatePageValues(CQNTechvalue& averageSpeed,
                                                                   CQNTechvalue& maximumSpeed,
                                                                   CQNTechvalue& effectiveTorque,
                                                                   CQNTechvalue& maximumTorque,
                                                                   CQNTechvalue& maximumInertia) {
  std::unique_ptr<ABaseTechnicalSearchData> created(CreateTechnicalSearchData());
  auto* data = dynamic_cast<CRollerFeedTechnicalSearchData*>(created.get());
  if (data == nullptr) return;
  CSearchReport report;
  if (TraceTechnicalSearchData(report, data, GetFilter())) {
    averageSpeed = data->GetMaxAverageSpeed();
    maximumSpeed = data->GetMaxSpeed();
    maximumInertia = data->GetMaxInertia();
    std::unique_ptr<ABaseTechnicalSearchDataCache> cache(
        CalculateDriveCache(data, nullptr, GetFilter(), " ", report));
    if (const auto* feed = dynamic_cast<const CRollerFeedTechnicalSearchDataCache*>(cache.get())) {
      effectiveTorque = feed->GetMaxEffectiveTorque();
      maximumTorque = feed->GetMaxTorque();
    }
  }
  // The search data of a search that filed its drives' caches stays for the details pages.
  const auto* held = dynamic_cast<const ACachedTechnicalSearchData*>(GetSearchData());
  // The new data replaces the held one only if that has no drive caches or is of another type. The
  // pointer is given away last, because data points into the same object until then.
  if (held == nullptr || !held->HasCaches()) SetSearchData(std::move(created));
}
