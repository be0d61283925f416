// CMPRotaryKnifeRotaryKnifeController.cpp - the rotary knife's search data and motor caches for
// both format lengths, the required values of the motor-search page, and the search for the
// highest material speed the selected drive manages.
#include "motor-search/types/rotary-knife/CMPRotaryKnifeRotaryKnifeController.h"
#include "motor-search/linear-load/ChainInputTrace.h"

#include <algorithm>
#include <array>
#include <initializer_list>
#include <memory>
#include <string>

#include "catalogue/store/CQNSStore.h"
#include "catalogue/units/UnitFormatTable.h"
#include "foundation/text/NumberText.h"
#include "foundation/text/StoreKeys.h"
#include "mechanics/axis/ControllerRegistries.h"
#include "mechanics/controllers/CMechanicsController.h"
#include "mechanics/elements/CConnectionElement.h"
#include "mechanics/elements/CConnectionElementsController.h"
#include "mechanics/elements/CDataArray.h"
#include "mechanics/framework/PageUtilities.h"
#include "motion/controller/StandInRotaryKnifeControllers.h"
#include "motion/evaluation/CSearchReport.h"
#include "motion/profile/CMotionProfile.h"
#include "motor-search/types/rotary-knife/CRotaryKnifeDetailsAssistent.h"
#include "motor-search/types/rotary-knife/CRotaryKnifeTechnicalSearchData.h"
#include "motor-search/types/rotary-knife/CRotaryKnifeTechnicalSearchDataCache.h"
#include "motor-search/types/rotary-knife/CRotaryKnifeTechnicalTester.h"
#include "motor-search/types/servo-rotative/RotativeCalc.h"
#include "motor-search/types/servo-rotative/ServoRotativeLimitChecks.h"
#include "selection-client/data/CDrive.h"
#include "selection-client/data/CWorkingPointsData.h"
#include "selection-client/data/ISelectionApplicationData.h"
#include "selection-client/filters/ABaseFilter.h"
#include "selection-client/search/ABaseTechnicalTester.h"

namespace {

// The factory stored in kRuntimeClass below, so a new controller can be made from the runtime
// class alone, without naming the type.
std::unique_ptr<CObject> CreateKnifeMotorController() {
  return std::make_unique<CMPRotaryKnifeRotaryKnifeController>();
}

// Needs at least one value, because the start is read from the list's first element. Callers that
// track a peak pass their running value as the first entry, so the peak can grow but not fall from
// one phase to the next.
CPQCalc KnifeLargest(std::initializer_list<CPQCalc> values) {
  CPQCalc largest = *values.begin();
  for (const CPQCalc& value : values) largest.Max(value);
  return largest;
}

// Both addends are converted into the given unit before adding, so they may arrive in different
// units. The sum is returned in that same unit.
CQNTechvalue KnifeSum(const CQNTechvalue& a, const CQNTechvalue& b, const char* unit) {
  return RotativeResult(unit, RotativeInUnit(a, unit) + RotativeInUnit(b, unit));
}

// The chain's scalings toward the motor: speeds in "64", accelerations in "85".
CQNTechvalue KnifeChainSpeed(const CConnectionElementChain& chain, const CQNTechvalue& speed) {
  // The result is created in its target unit first, because the chain fills in an existing value
  // instead of returning one.
  CQNTechvalue result("64", 0);
  chain.TransformSpeed(speed, result, false);
  return result;
}

CQNTechvalue KnifeChainAcceleration(const CConnectionElementChain& chain, const CQNTechvalue& acceleration) {
  CQNTechvalue result("85", 0);
  chain.TransformAcceleration(acceleration, result, false);
  return result;
}

// The chain's own torque for the knife's acceleration (driving or braking), and the knife's
// torque carried through the chain to one of the motors.
CQNTechvalue KnifeChainOwnTorque(const CConnectionElementChain& chain, const CQNTechvalue& acceleration,
                                 bool braking) {
  return braking ? chain.GetAccelerationTorque2(acceleration, false)
                 : chain.GetAccelerationTorque(acceleration, false);
}

// Starts from an empty chain. The cast gives null for a null controller and for one of another
// type alike, so in both cases, and without an elements controller, the caller simply goes on with
// that empty chain.
CConnectionElementChain CopyKnifeChain(const CBaseController* mechanicsController) {
  CConnectionElementChain chain;
  const auto* mechanics = dynamic_cast<const CMechanicsController*>(mechanicsController);
  if (mechanics != nullptr && mechanics->GetConnectionElementsController() != nullptr)
    mechanics->GetConnectionElementsController()->CopyConnectionElements(chain);
  return chain;
}

// The page keys of the ten required values, the minimal format's first of each pair.
constexpr const char* kKnifePageKeyPrefix = "DLGDATA.DLGVARS.IDD_MOTORSEARCH.";
// WritePageValues blanks its fields by walking this list when the search data cannot be built. A
// key written there but not entered here would keep its old text after a failed build, so the two
// must be changed together.
constexpr std::array<const char*, 10> kKnifePageKeys = {
    "MIN_AVERAGE_SPEED",   "MAX_AVERAGE_SPEED",   "MIN_MAXIMUM_SPEED",    "MAX_MAXIMUM_SPEED",
    "MIN_MAXIMUM_INERTIA", "MAX_MAXIMUM_INERTIA", "MIN_EFFECTIVE_TORQUE", "MAX_EFFECTIVE_TORQUE",
    "MIN_MAXIMUM_TORQUE",  "MAX_MAXIMUM_TORQUE"};

// The two flags are false here and true in the label lines: the page fields take the bare number,
// the summary lines need the unit as well.
CLunexString KnifePageText(const CQNTechvalue& value, const char* unit) {
  return FormatTechValueText(value, GetUnitFormatTable(), unit, false, false);
}

// A summary line: label, a blank, value and unit in brackets.
CLunexString KnifeLabelLine(const char* label, const CQNTechvalue& value, const char* unit) {
  return GetAppText(label) + " " + FormatTechValueText(value, GetUnitFormatTable(), unit, true, true);
}

// The line without the blank, which the labels of values that could not be worked out have.
CLunexString BareKnifeLabelLine(const char* label, const CQNTechvalue& value, const char* unit) {
  return GetAppText(label) + FormatTechValueText(value, GetUnitFormatTable(), unit, true, true);
}

}  // namespace

const CRuntimeClass CMPRotaryKnifeRotaryKnifeController::kRuntimeClass = {
    CMPRotaryKnifeRotaryKnifeController::kClassName, 1, &CreateKnifeMotorController};

void RegisterRotaryKnifeMotorControllers() {
  RegisterControllerClass(GetMotorSelectionControllerRegistry(),
                          CMPRotaryKnifeRotaryKnifeController::kRuntimeClass);
}

// The tester is given this controller as well as the filter and the search data. TestSelectedDrive
// keeps the returned pointer in a unique_ptr.
ABaseTechnicalTester* CMPRotaryKnifeRotaryKnifeController::CreateTester(
    ABaseFilter* filter, ABaseTechnicalSearchData* searchData) {
  return new CRotaryKnifeTechnicalTester(this, filter, searchData);
}

ABaseTechnicalSearchData* CMPRotaryKnifeRotaryKnifeController::CreateTechnicalSearchData() {
  return new CRotaryKnifeTechnicalSearchData();
}

CDetailsAssistent* CMPRotaryKnifeRotaryKnifeController::CreateDetailsAssistant() {
  return new CRotaryKnifeDetailsAssistent();
}

// ---- Conversions and torques ----

CQNTechvalue CMPRotaryKnifeRotaryKnifeController::ConvertSpeed(const CQNTechvalue& webSpeed) {
  // The diameter is read from the mechanics on each call, so a changed knife takes effect at once.
  // With a web speed of 2 and a diameter of 0.5 in their units, the knife speed is 2 / (π · 0.5),
  // about 1.273. The caller must rule out a diameter of 0.
  const CPQCalc diameter = RotativeInUnit(GetMechanicsValue("MID_CROSS_CUTTER_DIAMETER", "3"), "3");
  return RotativeResult("64", RotativeInUnit(webSpeed, "21") / (kKnifePi * diameter));
}

CQNTechvalue CMPRotaryKnifeRotaryKnifeController::GetPhaseSpeed(const CPhaseTechnicalValues* phase) {
  if (phase == nullptr) return CQNTechvalue("64", 0);
  // Which speed comes back depends on the phase's begin/end flag, so the caller has to call
  // SetEvaluateAtBegin first.
  return ConvertSpeed(phase->GetEvaluationSpeed());
}

CQNTechvalue CMPRotaryKnifeRotaryKnifeController::ConvertAcceleration(const CQNTechvalue& webAcceleration) {
  const CPQCalc diameter = RotativeInUnit(GetMechanicsValue("MID_CROSS_CUTTER_DIAMETER", "3"), "3");
  // The factor 2 turns the diameter into a radius: a web acceleration of 10 on a diameter of 0.5
  // gives 2 · 10 / 0.5 = 40.
  return RotativeResult("85", (2.0 * RotativeInUnit(webAcceleration, "81")) / diameter);
}

CQNTechvalue CMPRotaryKnifeRotaryKnifeController::GetPhaseAccelerationMax(
    const CPhaseTechnicalValues* phase) {
  if (phase == nullptr) return CQNTechvalue("85", 0);
  // The flag picks one of two stored values. The effective variant below follows the same flag, so
  // one SetEvaluateAtBegin call switches both together with the phase speed.
  return ConvertAcceleration(phase->evaluateAtBegin ? phase->maxAccelerationBegin
                                                    : phase->maxAccelerationEnd);
}

CQNTechvalue CMPRotaryKnifeRotaryKnifeController::GetPhaseAccelerationEff(
    const CPhaseTechnicalValues* phase) {
  if (phase == nullptr) return CQNTechvalue("85", 0);
  return ConvertAcceleration(phase->evaluateAtBegin ? phase->effAccelerationBegin
                                                    : phase->effAccelerationEnd);
}

CQNTechvalue CMPRotaryKnifeRotaryKnifeController::GetLoadInertia() {
  // Knife and coupling turn at the same speed, so their inertias add without any ratio: 0.02 and
  // 0.005 give 0.025. The chain's own inertia is not in this sum; BuildFormatSearchData adds it.
  return KnifeSum(GetMechanicsValue("MID_MOMENT_OF_INERTIA_ROTARY_KNIFE", "69"),
                  GetMechanicsValue("MID_MOMENT_OF_INERTIA_ROLLER_COUPLING", "69"), "69");
}

CQNTechvalue CMPRotaryKnifeRotaryKnifeController::GetAccelerationTorque(const CQNTechvalue& acceleration,
                                                                        const CQNTechvalue& inertia) {
  const CPQCalc eta = RotativeInUnit(GetMechanicsValue("MID_EFFICIENCY", "1"), "1");
  // While driving, the losses must be supplied on top, so the efficiency divides. An acceleration
  // of 40, an inertia of 0.05 and an efficiency of 0.8 give 2 / 0.8 = 2.5.
  return RotativeResult("37", (RotativeInUnit(acceleration, "85") * RotativeInUnit(inertia, "69")) / eta);
}

CQNTechvalue CMPRotaryKnifeRotaryKnifeController::GetDecelerationTorque(const CQNTechvalue& acceleration,
                                                                        const CQNTechvalue& inertia) {
  const CPQCalc eta = RotativeInUnit(GetMechanicsValue("MID_EFFICIENCY", "1"), "1");
  // While braking, the losses help to slow the knife, so the efficiency multiplies. The same 40
  // and 0.05 at 0.8 give 2 · 0.8 = 1.6 instead of 2.5.
  return RotativeResult("37", (RotativeInUnit(acceleration, "85") * RotativeInUnit(inertia, "69")) * eta);
}

CQNTechvalue CMPRotaryKnifeRotaryKnifeController::GetCuttingTorque() {
  const CPQCalc eta = RotativeInUnit(GetMechanicsValue("MID_EFFICIENCY", "1"), "1");
  // The cut is a driving load and is raised by the losses like an acceleration: a cutting moment
  // of 8 at an efficiency of 0.8 becomes 10. The friction torque below is not corrected this way.
  return RotativeResult("37", RotativeInUnit(GetMechanicsValue("MID_CUTTING_MOMENT", "37"), "37") / eta);
}

CQNTechvalue CMPRotaryKnifeRotaryKnifeController::GetFrictionTorque() {
  return RotativeResult("37", RotativeInUnit(GetMechanicsValue("MID_FRICTION_MOMENT", "37"), "37"));
}

// ---- The search data ----

bool CMPRotaryKnifeRotaryKnifeController::BuildTechnicalSearchData(ABaseTechnicalSearchData* searchData,
                                                                   ABaseFilter* filter,
                                                                   CSearchReport& report) {
  // The base class goes first because BuildFormatSearchData loops over phase values that must
  // already be in the search data. If it fails, no load is worked out.
  if (!CMotorSelectionController::BuildTechnicalSearchData(searchData, filter, report)) return false;
  auto* data = dynamic_cast<CRotaryKnifeTechnicalSearchData*>(searchData);
  if (data == nullptr) return false;
  TraceChainInputData(CopyKnifeChain(GetMechanicsController()), report);
  // Both formats are built and their totals traced before the inputs are checked below, so the
  // report still shows the computed values when the method then returns false.
  const bool built =
      BuildFormatSearchData(*data, report, true) && BuildFormatSearchData(*data, report, false);
  data->TraceGlobalValues(report);

  // A diameter or efficiency of 0 turns every load into an invalid 0, with no motor none is
  // shared: every drive would pass unloaded.
  int motors = 1;
  // A value that cannot be read counts as one motor, as does a missing mechanics controller. A
  // number that was read but is below 1 is kept as it is, so that the check below can reject it.
  if (GetMechanicsController() != nullptr && !GetMechanicsInt("MID_NUMBER_OF_MOTORS", motors)) motors = 1;
  const char* invalid = nullptr;
  // Only the first bad input is reported, in the order diameter, efficiency, number of motors. A
  // user with two wrong inputs sees the second one after correcting the first.
  if (!(RotativeInUnit(GetMechanicsValue("MID_CROSS_CUTTER_DIAMETER", "3"), "3") > 0.0))
    invalid = "MID_CROSS_CUTTER_DIAMETER";
  else if (!(RotativeInUnit(GetMechanicsValue("MID_EFFICIENCY", "1"), "1") > 0.0))
    invalid = "MID_EFFICIENCY";
  else if (motors < 1)
    invalid = "MID_NUMBER_OF_MOTORS";
  if (invalid != nullptr) {
    // The report line carries the raw key of the input, such as MID_EFFICIENCY, while the error
    // text is the translated general message.
    report.AddLine(CLunexString(kInvalidInputLine) + invalid);
    report.SetErrorText(Translate(kInvalidInputMessage));
    return false;
  }
  return built;
}

bool CMPRotaryKnifeRotaryKnifeController::BuildFormatSearchData(CRotaryKnifeTechnicalSearchData& searchData,
                                                                CSearchReport& report, bool minimalFormat) {
  const CConnectionElementChain chain = CopyKnifeChain(GetMechanicsController());
  const CPQCalc chainInertia = RotativeInUnit(chain.GetTotalInertia(false), "69");
  int motors = 1;
  if (GetMechanicsController() != nullptr && !GetMechanicsInt("MID_NUMBER_OF_MOTORS", motors)) motors = 1;
  CPQCalc totalTime(0.0), topSpeed(0.0), timeSpeed(0.0), topAcceleration(0.0);

  const CQNTechvalue loadInertia = GetLoadInertia();
  CQNTechvalue reduced("69", 0);
  // Carries the knife's inertia through the chain to the motor side, where it can be added to the
  // chain's own inertia.
  chain.ReduceInertia(loadInertia, reduced, false);
  // Each motor takes an equal share of chain and knife. With a chain inertia of 0.01, a reduced
  // knife inertia of 0.03 and two motors, each motor sees 0.02.
  const CPQCalc externalInertia =
      (chainInertia + RotativeInUnit(reduced, "69")) / static_cast<double>(motors);

  CRotaryKnifeFormatData& format = searchData.GetFormatData(minimalFormat);
  // Only the computed records are dropped; the phase values they come from stay. The loop adds one
  // record per phase value in the same order, and CalculateFormatCache relies on this when it
  // pairs the two lists by index.
  format.Phases.clear();
  // The knife side's torque at the motor: the chain's own torque plus the knife's carried over.
  const auto motorTorque = [&](const CQNTechvalue& acceleration, bool braking) {
    // The direction decides how the efficiency enters, so the same acceleration gives a smaller
    // knife torque for braking than for driving whenever the efficiency is below 1.
    const CQNTechvalue knife = braking ? GetDecelerationTorque(acceleration, loadInertia)
                                       : GetAccelerationTorque(acceleration, loadInertia);
    return KnifeSum(KnifeChainOwnTorque(chain, acceleration, braking),
                    chain.TransformTorqueEx(knife, motors, braking, false), "37");
  };
  // One record for all phases, every field written in every pass.
  CRotaryKnifeTechnicalSearchDataPhaseData R;
  for (size_t i = 0; i < format.PhaseValues.size(); ++i) {
    CPhaseTechnicalValues& P = format.PhaseValues[i];
    report.AddLine("---------------- Calculation of Phase Nr. " + std::to_string(i) + " ------------------");
    R.HigherOrderLaw = P.higherOrderLaw;
    // Must be set before the top speed is taken further down. Since the record is reused, that
    // step would otherwise read the previous phase's speed.
    R.SpeedForTMax = KnifeChainSpeed(chain, ConvertSpeed(P.speedForTMax));

    // The flag lives in the phase itself and steers all three GetPhase methods. Everything for the
    // begin point has to be read before the flag is turned to the end point below.
    P.SetEvaluateAtBegin(true);
    const CQNTechvalue beginSpeed = KnifeChainSpeed(chain, GetPhaseSpeed(&P));
    {
      const CQNTechvalue aMax = GetPhaseAccelerationMax(&P);
      const CQNTechvalue aEff = GetPhaseAccelerationEff(&P);
      R.AccMaxBegin = KnifeChainAcceleration(chain, aMax);
      R.AccEffBegin = KnifeChainAcceleration(chain, aEff);
      // The torques for driving and for braking are both stored for each acceleration. No
      // direction is chosen here; CalculateFormatCache hands both to GetLoadTorque together with
      // the phase.
      R.MAccMaxBegin = motorTorque(aMax, false);
      R.MAccEffBegin = motorTorque(aEff, false);
      R.MDecMaxBegin = motorTorque(aMax, true);
      R.MDecEffBegin = motorTorque(aEff, true);
    }
    P.SetEvaluateAtBegin(false);
    const CQNTechvalue endSpeed = KnifeChainSpeed(chain, GetPhaseSpeed(&P));
    {
      const CQNTechvalue aMax = GetPhaseAccelerationMax(&P);
      const CQNTechvalue aEff = GetPhaseAccelerationEff(&P);
      R.AccMaxEnd = KnifeChainAcceleration(chain, aMax);
      R.AccEffEnd = KnifeChainAcceleration(chain, aEff);
      R.MAccMaxEnd = motorTorque(aMax, false);
      R.MAccEffEnd = motorTorque(aEff, false);
      R.MDecMaxEnd = motorTorque(aMax, true);
      R.MDecEffEnd = motorTorque(aEff, true);
      // The chain's share alone, without the knife's torque, is recorded from the end point's
      // accelerations.
      R.MAccConnMax = KnifeChainOwnTorque(chain, aMax, false);
      R.MAccConnEff = KnifeChainOwnTorque(chain, aEff, false);
      R.MDecConnMax = KnifeChainOwnTorque(chain, aMax, true);
      R.MDecConnEff = KnifeChainOwnTorque(chain, aEff, true);
    }

    // The speeds compared are already motor speeds, and the speed at the highest torque counts
    // beside begin and end. For 20, 35 and 30 the phase contributes 35.
    topSpeed = KnifeLargest({topSpeed, RotativeInUnit(beginSpeed, "64"), RotativeInUnit(endSpeed, "64"),
                             RotativeInUnit(R.SpeedForTMax, "64")});
    // Unlike the speeds, the accelerations are compared as web values in "81", so AccMax describes
    // the material's motion and not the motor's.
    topAcceleration = KnifeLargest({topAcceleration, RotativeInUnit(P.maxAccelerationBegin, "81"),
                                    RotativeInUnit(P.effAccelerationBegin, "81"),
                                    RotativeInUnit(P.maxAccelerationEnd, "81"),
                                    RotativeInUnit(P.effAccelerationEnd, "81")});
    R.AverageSpeed = KnifeChainSpeed(chain, ConvertSpeed(P.averageSpeed));
    // Weights each phase's average speed by its duration. A phase of 0.2 at speed 10 and one of
    // 0.3 at speed 20 sum to 2 + 6 = 8, and 8 / 0.5 gives an average of 16, not the plain mean of
    // 15.
    timeSpeed += RotativeInUnit(P.phaseTime, "16") * RotativeInUnit(R.AverageSpeed, "64");
    totalTime += RotativeInUnit(P.phaseTime, "16");
    R.PhaseTime = RotativeResult("16", RotativeInUnit(P.phaseTime, "16"));
    R.BeginSpeed = beginSpeed;
    R.EndSpeed = endSpeed;

    R.SpeedForPMax = KnifeChainSpeed(chain, ConvertSpeed(P.speedForPMax));
    // Kept as the knife's acceleration because motorTorque expects that side. The chain-scaled
    // value goes only into the record, where the cache later multiplies it by the rotor inertia.
    const CQNTechvalue aP = ConvertAcceleration(P.accelerationForPMax);
    R.AccForPMax = KnifeChainAcceleration(chain, aP);
    R.MAccForPMax = motorTorque(aP, false);
    R.MDecForPMax = motorTorque(aP, true);

    searchData.AddPhase(minimalFormat, R);
    CRotaryKnifeTechnicalSearchData::TracePhase(R, "    ", report);
  }

  // Friction and cutting torque depend on the mechanics alone and not on a phase, so they are
  // carried to the motor once per format, after the loop.
  format.MFrict = chain.TransformTorque(GetFrictionTorque(), motors, false);
  format.MForce = chain.TransformTorque(GetCuttingTorque(), motors, false);
  format.AccMax = RotativeResult("81", topAcceleration);
  format.NMax = RotativeResult("64", topSpeed);
  // Holds only what the motor has to move from outside. Rotor and brake are missing on purpose of
  // use: they differ from drive to drive and are added in CalculateFormatCache.
  format.JMax = RotativeResult("69", externalInertia);
  format.JM = format.JMax;
  format.NAvg = RotativeResult("64", timeSpeed / totalTime);
  // The cache divides by this same total when it works out the effective torque, so it must cover
  // exactly the phases in the list.
  format.TAll = RotativeResult("16", totalTime);
  return true;
}

// ---- The motor's cache ----

ABaseTechnicalSearchDataCache* CMPRotaryKnifeRotaryKnifeController::CalculateDriveCache(
    ACachedTechnicalSearchData* searchData, CDrive* drive, ABaseFilter* filter,
    const CLunexString& /*indent*/, CSearchReport& report) {
  auto* data = dynamic_cast<CRotaryKnifeTechnicalSearchData*>(searchData);
  if (data == nullptr) return nullptr;
  // The unique_ptr keeps ownership until the release at the end, so each early return frees the
  // half-filled cache. The second pointer only gives access to the knife's own members.
  std::unique_ptr<ABaseTechnicalSearchDataCache> created(data->CreateCache());
  auto* cache = dynamic_cast<CRotaryKnifeTechnicalSearchDataCache*>(created.get());
  if (cache == nullptr) return nullptr;
  // Both formats go into the same cache, each in its own block. If either fails, the caller gets
  // no cache at all.
  if (!CalculateFormatCache(*cache, *data, drive, filter, report, true) ||
      !CalculateFormatCache(*cache, *data, drive, filter, report, false))
    return nullptr;
  cache->Trace("   ", report);
  return created.release();
}

bool CMPRotaryKnifeRotaryKnifeController::CalculateFormatCache(CRotaryKnifeTechnicalSearchDataCache& cache,
                                                               CRotaryKnifeTechnicalSearchData& searchData,
                                                               CDrive* drive, ABaseFilter* filter,
                                                               CSearchReport& report, bool minimalFormat) {
  CPQCalc motorInertia(0.0), brakeInertia(0.0);
  if (drive != nullptr) {
    motorInertia = ReadDriveValue(*drive, "J");
    if (filter != nullptr) {
      CQNTechvalue inertia("69", 0), torque("37", 0);
      (void)filter->GetHoldingBrakeOption().FindBrake(inertia, torque, drive->GetMotor(),
                                                      CQNTechvalue("37", 0));
      brakeInertia = RotativeInUnit(inertia, "69");
    }
  } else if (ISelectionApplicationData* application = GetSelectionApplicationData()) {
    // Without a drive the dummy motor's rotor inertia stands in, and the brake's share stays 0.
    motorInertia = CPQCalc(application->GetDummyMotorValue("SERVO_ROTATIVE", "J"));
  }
  // This is the part of the load that changes with the drive. Everything in the format data is
  // independent of it, which is why one set of search data can serve many drives.
  const CPQCalc rotorInertia = brakeInertia + motorInertia;

  CPQCalc topTorque(0.0), torqueAtTopSpeed(0.0), topAcceleration(0.0), topDeceleration(0.0);
  CPQCalc speedAtTopTorque(0.0), squares(0.0);
  CRotaryKnifeFormatData& format = searchData.GetFormatData(minimalFormat);
  const CPQCalc mFrict = RotativeInUnit(format.MFrict, "37");
  const CPQCalc mForce = RotativeInUnit(format.MForce, "37");
  const CPQCalc topSpeed = RotativeInUnit(format.NMax, "64");
  const auto in37 = [](const CQNTechvalue& value) { return RotativeInUnit(value, "37"); };
  const auto in85 = [](const CQNTechvalue& value) { return RotativeInUnit(value, "85"); };

  // Phase values and records are paired by index, so the loop stops at the shorter list.
  for (size_t i = 0; i < format.PhaseValues.size() && i < format.Phases.size(); ++i) {
    CPhaseTechnicalValues& P = format.PhaseValues[i];
    const CRotaryKnifeTechnicalSearchDataPhaseData& R = format.Phases[i];
    CRotaryKnifeTechnicalSearchDataCachePhaseData& C = cache.AddPhase(minimalFormat);
    report.AddLine(" ---------------- Calculation of Phase Nr. " + std::to_string(i) + "------------------");

    bool f1 = true, f2 = true, f3 = true, f4 = true, f5 = true;
    CPQCalc beginMax(0.0), beginEff(0.0), endMax(0.0), endEff(0.0), forPMax(0.0);
    // The phase is passed to GetLoadTorque, so its flag has to match the begin values handed over
    // with it.
    P.SetEvaluateAtBegin(true);
    // The torque the motor needs for its own rotor and brake: a rotor inertia of 0.0025 at a motor
    // acceleration of 400 takes 1.
    CPQCalc inertiaMax = rotorInertia * in85(R.AccMaxBegin);
    CPQCalc inertiaEff = rotorInertia * in85(R.AccEffBegin);
    GetLoadTorque(beginMax, f1, P, in37(R.MAccMaxBegin), in37(R.MDecMaxBegin), mForce, mFrict, inertiaMax);
    GetLoadTorque(beginEff, f2, P, in37(R.MAccEffBegin), in37(R.MDecEffBegin), mForce, mFrict, inertiaEff);
    // Switches the phase before the end values are used. Left at begin, GetLoadTorque would be
    // given end torques with a phase that still stands for its begin point.
    P.SetEvaluateAtBegin(false);
    inertiaMax = rotorInertia * in85(R.AccMaxEnd);
    inertiaEff = rotorInertia * in85(R.AccEffEnd);
    GetLoadTorque(endMax, f3, P, in37(R.MAccMaxEnd), in37(R.MDecMaxEnd), mForce, mFrict, inertiaMax);
    GetLoadTorque(endEff, f4, P, in37(R.MAccEffEnd), in37(R.MDecEffEnd), mForce, mFrict, inertiaEff);

    // Only the end point's effective torque enters the effective value.
    squares += RotativeInUnit(P.phaseTime, "16") * Pow(endEff, CPQCalc(2.0));
    // Strictly larger only: an equal later torque keeps the earlier point's speed.
    if (topTorque < beginMax) {
      topTorque = beginMax;
      speedAtTopTorque = RotativeInUnit(R.BeginSpeed, "64");
    }
    if (topTorque < endMax) {
      topTorque = endMax;
      speedAtTopTorque = RotativeInUnit(R.EndSpeed, "64");
    }
    // The exact comparison relies on NMax having been picked from these very speeds. Unlike the
    // top torque, a later match replaces an earlier one, and at equal begin and end speed the end
    // torque wins.
    if (R.BeginSpeed.GetValue("64") == topSpeed.m_value) torqueAtTopSpeed = beginMax;
    if (R.EndSpeed.GetValue("64") == topSpeed.m_value) torqueAtTopSpeed = endMax;
    topAcceleration =
        KnifeLargest({topAcceleration, inertiaMax + in37(R.MAccMaxBegin), inertiaEff + in37(R.MAccEffBegin),
                      inertiaMax + in37(R.MAccMaxEnd), inertiaEff + in37(R.MAccEffEnd)});
    topDeceleration =
        KnifeLargest({topDeceleration, inertiaMax + in37(R.MDecMaxBegin), inertiaEff + in37(R.MDecEffBegin),
                      inertiaMax + in37(R.MDecMaxEnd), inertiaEff + in37(R.MDecEffEnd)});

    C.MResultMaxBeginPositive = f1;
    C.MResultEffBeginPositive = f2;
    C.MResultMaxEndPositive = f3;
    C.MResultEffEndPositive = f4;
    C.MResultMaxBegin = RotativeResult("37", beginMax);
    C.MResultEffBegin = RotativeResult("37", beginEff);
    C.MResultMaxEnd = RotativeResult("37", endMax);
    C.MResultEffEnd = RotativeResult("37", endEff);
    C.MAccMotMax = RotativeResult("37", inertiaMax);
    C.MDecMotMax = C.MAccMotMax;
    C.MAccMotEff = RotativeResult("37", inertiaEff);
    C.MDecMotEff = C.MAccMotEff;
    C.PhaseTime = RotativeResult("16", RotativeInUnit(P.phaseTime, "16"));
    const CPQCalc inertiaForPMax = rotorInertia * in85(R.AccForPMax);
    // The torque at the highest power is recorded for the phase only. It enters neither the top
    // torque nor the effective value.
    GetLoadTorque(forPMax, f5, P, in37(R.MAccForPMax), in37(R.MDecForPMax), mForce, mFrict, inertiaForPMax);
    C.MResultForPMax = RotativeResult("37", forPMax);
    C.MResultForPMaxPositive = f5;
    CRotaryKnifeTechnicalSearchData::TraceCachePhase(C, "    ", report);
  }

  CRotaryKnifeFormatCacheData& block = cache.GetFormatCacheData(minimalFormat);
  block.MForNMax = RotativeResult("37", torqueAtTopSpeed);
  block.NForMMax = RotativeResult("64", speedAtTopTorque);
  block.JBr = RotativeResult("69", brakeInertia);
  block.MaxMAcc = RotativeResult("37", topAcceleration);
  block.MaxMDec = RotativeResult("37", topDeceleration);
  block.MMax = RotativeResult("37", topTorque);
  // Root of the time-weighted mean square. A phase of 0.2 with torque 10 and one of 0.3 with
  // torque 5 sum to 20 + 7.5 = 27.5; divided by 0.5 that is 55, and the root is about 7.42.
  block.MEff = RotativeResult("37", Pow(squares / RotativeInUnit(format.TAll, "16"), CPQCalc(0.5)));
  // Compares the load's inertia with that of rotor and brake together: 0.02 against 0.0025 gives a
  // factor of 8.
  block.MaxInertiaFactor = RotativeResult("1", RotativeInUnit(format.JMax, "69") / rotorInertia);
  return true;
}

// ---- Page values ----

void CMPRotaryKnifeRotaryKnifeController::WritePageValues(const CLunexString& path) {
  std::unique_ptr<ABaseTechnicalSearchData> created(CreateTechnicalSearchData());
  auto* data = dynamic_cast<CRotaryKnifeTechnicalSearchData*>(created.get());
  if (data == nullptr) return;
  const auto write = [&path](const char* key, const CLunexString& text) {
    (void)CQNSStore::SetString(JoinKey(path, CLunexString(kKnifePageKeyPrefix) + key), text);
  };
  CSearchReport report;
  // On failure all ten fields are overwritten with empty text, so values from earlier inputs do
  // not stay on the page.
  if (!TraceTechnicalSearchData(report, data, GetFilter())) {
    for (const char* key : kKnifePageKeys) write(key, "");
    return;
  }
  write("MIN_AVERAGE_SPEED", KnifePageText(data->GetNAvg(true), "64"));
  write("MAX_AVERAGE_SPEED", KnifePageText(data->GetNAvg(false), "64"));
  write("MIN_MAXIMUM_SPEED", KnifePageText(data->GetNMax(true), "64"));
  write("MAX_MAXIMUM_SPEED", KnifePageText(data->GetNMax(false), "64"));
  write("MIN_MAXIMUM_INERTIA", KnifePageText(data->GetJMax(true), "69"));
  write("MAX_MAXIMUM_INERTIA", KnifePageText(data->GetJMax(false), "69"));
  // The null drive selects the dummy motor, so the torques on the page hold for a simulated motor
  // and not for a drive the user has chosen.
  std::unique_ptr<ABaseTechnicalSearchDataCache> createdCache(
      CalculateDriveCache(data, nullptr, GetFilter(), " ", report));
  auto* cache = dynamic_cast<CRotaryKnifeTechnicalSearchDataCache*>(createdCache.get());
  // Without a cache only the four torque fields become empty. Speeds and inertias come from the
  // search data and have already been written.
  write("MIN_EFFECTIVE_TORQUE",
        cache != nullptr ? KnifePageText(cache->GetMEff(true), "37") : CLunexString());
  write("MAX_EFFECTIVE_TORQUE",
        cache != nullptr ? KnifePageText(cache->GetMEff(false), "37") : CLunexString());
  write("MIN_MAXIMUM_TORQUE", cache != nullptr ? KnifePageText(cache->GetMMax(true), "37") : CLunexString());
  write("MAX_MAXIMUM_TORQUE", cache != nullptr ? KnifePageText(cache->GetMMax(false), "37") : CLunexString());
}

CLunexString CMPRotaryKnifeRotaryKnifeController::WriteResultLabels() {
  std::unique_ptr<ABaseTechnicalSearchData> created(CreateTechnicalSearchData());
  auto* data = dynamic_cast<CRotaryKnifeTechnicalSearchData*>(created.get());
  if (data == nullptr) return {};
  CSearchReport report;
  if (!TraceTechnicalSearchData(report, data, GetFilter())) {
    // Keeps the same five lines in the same order as the regular text, with zeros for the values,
    // so the result has the same layout in both cases.
    const CLunexString zeros =
        BareKnifeLabelLine("IDC_MITTLERE_DREHZAHL_LABEL", CQNTechvalue("64", 0), "64") + "<br>" +
        BareKnifeLabelLine("IDC_MAXIMALE_DREHZAHL_LABEL", CQNTechvalue("64", 0), "64") + "<br>" +
        BareKnifeLabelLine("IDC_MIN_EFFEKTIVMOMENT_LABEL", CQNTechvalue("37", 0), "37") + "<br>" +
        BareKnifeLabelLine("IDC_MIN_MAXIMALMOMENT_LABEL", CQNTechvalue("37", 0), "37") + "<br>" +
        BareKnifeLabelLine("IDC_EXT_MASSENTRAEGHEIT_LABEL", CQNTechvalue("69", 0), "69");
    return zeros + "|||" + zeros;
  }
  std::unique_ptr<ABaseTechnicalSearchDataCache> createdCache(
      CalculateDriveCache(data, nullptr, GetFilter(), " ", report));
  auto* cache = dynamic_cast<CRotaryKnifeTechnicalSearchDataCache*>(createdCache.get());
  // Builds one format's five lines. Search data and cache hold both formats, so a single
  // calculation serves the two calls at the end.
  const auto formatText = [&](bool minimal) {
    CLunexString text = KnifeLabelLine("IDC_MITTLERE_DREHZAHL_LABEL", data->GetNAvg(minimal), "64") + "<br>" +
                        KnifeLabelLine("IDC_MAXIMALE_DREHZAHL_LABEL", data->GetNMax(minimal), "64") + "<br>";
    if (cache != nullptr) {
      text += KnifeLabelLine("IDC_MIN_EFFEKTIVMOMENT_LABEL", cache->GetMEff(minimal), "37") + "<br>" +
              KnifeLabelLine("IDC_MIN_MAXIMALMOMENT_LABEL", cache->GetMMax(minimal), "37") + "<br>";
    } else {
      // Only the torques fall back to 0 when there is no cache; the lines from the search data
      // still show real values.
      text += BareKnifeLabelLine("IDC_MIN_EFFEKTIVMOMENT_LABEL", CQNTechvalue("37", 0), "37") + "<br>" +
              BareKnifeLabelLine("IDC_MIN_MAXIMALMOMENT_LABEL", CQNTechvalue("37", 0), "37") + "<br>";
    }
    // The inertia comes last and has no line break after it, since the separator between the
    // formats or the end of the text follows.
    return text + KnifeLabelLine("IDC_EXT_MASSENTRAEGHEIT_LABEL", data->GetJMax(minimal), "69");
  };
  return formatText(true) + "|||" + formatText(false);
}

bool CMPRotaryKnifeRotaryKnifeController::GetRequiredValues(double& maximum, double& rated,
                                                            ACachedTechnicalSearchData* searchData) {
  CSearchReport report;
  // Null search data ends here as well: the cast in CalculateDriveCache then gives null, no cache
  // is made and the method returns false.
  std::unique_ptr<ABaseTechnicalSearchDataCache> created(
      CalculateDriveCache(searchData, nullptr, GetFilter(), " ", report));
  const auto* cache = dynamic_cast<const CRotaryKnifeTechnicalSearchDataCache*>(created.get());
  if (cache == nullptr) return false;
  // One drive has to manage both formats, so the harder one counts for each value separately.
  // Maxima of 12 and 15 give 15, and the rated value may come from the other format.
  maximum = std::max(cache->GetMMax(true).GetValue("37"), cache->GetMMax(false).GetValue("37"));
  rated = std::max(cache->GetMEff(true).GetValue("37"), cache->GetMEff(false).GetValue("37"));
  // If both values are 0 the result is false, but here the outputs have already been set to 0.
  return maximum > 0 || rated > 0;
}

// ---- The highest material speed ----

double CMPRotaryKnifeRotaryKnifeController::FindMaximumMaterialSpeed(
    bool minimalFormat, double formatLength, double startSpeed, CRotaryKnifeProfileBase* profileController) {
  // The order of the checks matters: the selected drive is only dereferenced once HasSelectedDrive
  // has confirmed there is one.
  if (profileController == nullptr || !HasSelectedDrive() || !GetSelectedDrive()->IsValid()) return -1;
  double speed = startSpeed;
  bool passed = false;
  // A start speed of 0 or below skips the loop and is returned unchanged.
  while (speed > 0 && !passed) {
    CMotionProfile profile;
    if (profileController->BuildFormatProfile(profile, minimalFormat, formatLength, speed)) {
      // The test takes no speed of its own and works from the profile controller's current
      // profiles, so the new profile has to be copied in before it runs. If no profile can be
      // built, the speed is lowered without a test.
      profileController->CopyMotionProfile(profile, minimalFormat);
      passed = TestSelectedDrive();
    }
    if (!passed) {
      // Starting from 100 the tries run at 100, 95, 90.25 and so on, so the answer is the first
      // speed that passes and may lie up to one step below the true limit.
      speed *= kMaterialSpeedStep;
      // Repeated multiplication only creeps towards 0, so a speed that is 0 within the tolerance
      // is set to exactly 0 to end the loop. From 100 that takes roughly 270 tries.
      if (CompareWithTolerance(4, speed, 0.0) == 0) speed = 0;
    }
  }
  return speed;
}

bool CMPRotaryKnifeRotaryKnifeController::TestSelectedDrive() {
  CSearchReport report;
  ABaseFilter* filter = GetFilter();
  // Fresh search data are made for each call, because FindMaximumMaterialSpeed changes the profile
  // between tries and loads from the previous speed must not be reused.
  std::unique_ptr<ABaseTechnicalSearchData> data(CreateTechnicalSearchData());
  (void)TraceTechnicalSearchData(report, data.get(), filter);
  auto* cached = dynamic_cast<ACachedTechnicalSearchData*>(data.get());
  CDrive* drive = GetSelectedDrive();
  if (cached == nullptr || drive == nullptr) return false;
  ABaseTechnicalSearchDataCache* cache = CalculateDriveCache(cached, drive, filter, " ", report);
  if (cache == nullptr) return false;
  // The cache is filed under the drive's own cache id, or under an empty id if the drive has no
  // such attribute.
  const CLunexString cacheId = drive->HasAttribute("DRIVE_CACHE_DATA_ID")
                                   ? drive->GetAttribute("DRIVE_CACHE_DATA_ID").ToString(-1)
                                   : CLunexString();
  cached->AddCache(cacheId, cache);
  // Declared after the search data, so the tester is destroyed first, while the data it was given
  // still exist.
  std::unique_ptr<ABaseTechnicalTester> tester(CreateTester(filter, data.get()));
  if (tester == nullptr) return false;
  char optionDigit = '0';
  SpeedPointLists points;
  CWorkingPointsData table;
  // Option digit, speed points and working-point table are needed for the call but not read
  // afterwards; only the verdict is passed on.
  return tester->TestDrive(optionDigit, points, table, drive, cache, report);
}
