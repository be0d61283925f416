// CLinearLoadController.cpp - the linear-load search data, the motor caches and the required
// values of a rotary servo motor on a linear load.
#include "motor-search/linear/CLinearLoadController.h"
#include "motor-search/linear-load/ChainInputTrace.h"

#include <algorithm>
#include <array>
#include <string>

#include "catalogue/store/CQNSStore.h"
#include "catalogue/units/UnitFormatTable.h"
#include "foundation/text/StoreKeys.h"
#include "mechanics/controllers/CMechanicsController.h"
#include "mechanics/elements/CConnectionElement.h"
#include "mechanics/elements/CConnectionElementsController.h"
#include "mechanics/elements/CDataArray.h"
#include "mechanics/framework/PageUtilities.h"
#include "motion/controller/CMotionProfileController.h"
#include "motion/evaluation/CSearchReport.h"
#include "motor-search/linear-load/CLinearLoadTechnicalSearchData.h"
#include "motor-search/linear-load/CLinearLoadTechnicalSearchDataCache.h"
#include "motor-search/linear/ALinearLoadCalculationHelper.h"
#include "motor-search/linear/ChainLoads.h"
#include "motor-search/linear/LinearLoadValues.h"
#include "motor-search/types/servo-rotative/CServoRotativeDetailsAssistent.h"
#include "motor-search/types/servo-rotative/CServoRotativeTechnicalTester.h"
#include "motor-search/types/servo-rotative/ServoRotativeLimitChecks.h"
#include "selection-client/data/CDrive.h"
#include "selection-client/data/ISelectionApplicationData.h"
#include "selection-client/filters/ABaseFilter.h"

namespace {

// The loads of one point of a phase, motor side, and the chain's own torques there.
struct SPointLoads {
  // The members are filled by position from a braced list and all have the same pointer type, so a
  // swapped pair in a caller's list would compile and silently file loads under the wrong field.
  // EvaluatePoint writes through all eleven, so none may be null.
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

// What the phase loop keeps of the last point it evaluated.
struct SChainTorques {
  // The load's inertia at the mechanism's input shaft, before the chain reduces it. The phase loop
  // needs it unreduced to work out further torques at the same point.
  CQNTechvalue loadInertia{"69", 0};
  CQNTechvalue accMax{"37", 0}, accEff{"37", 0}, decMax{"37", 0}, decEff{"37", 0};
};

// Fills one end of a phase. The helper gives each load at the mechanism's input shaft and the
// chain then carries it to the motor shaft, with the torques also taking the number of motors.
// BuildTechnicalSearchData calls this twice per phase, for the begin and then the end, and reuses
// what is left in kept for its extra operating points.
void EvaluatePoint(ALinearLoadCalculationHelper& helper, const CConnectionElementChain& chain, int motors,
                   CPhaseTechnicalValues& phase, bool atBegin, const SPointLoads& point,
                   SChainTorques& kept) {
  // This has to come before the helper calls: they receive only the phase, so this flag is what
  // tells them which end of it to evaluate. It stays set afterwards, so after the second call of a
  // phase the flag stands at the end.
  phase.SetEvaluateAtBegin(atBegin);
  CQNTechvalue speed("64", 0), inertia("69", 0);
  speed.SetValue("64", helper.GetMotorSpeed(&phase).GetValue("64"));
  inertia.SetValue("69", helper.GetLoadInertia(&phase).GetValue("69"));
  *point.speed = ChainMotorSpeed(chain, speed);
  CQNTechvalue reduced("69", 0);
  // The reduced inertia goes into a separate variable because the torque lines below still need
  // the unreduced one: the torque is formed at the input shaft first and transformed by the chain
  // afterwards.
  chain.ReduceInertia(inertia, reduced, false);
  *point.inertia = reduced;
  // 'm' asks for the maximum and 'e' for the effective acceleration. Both are kept at the input
  // shaft, since ChainMotorTorque and the chain's own torques take them there, while the record
  // gets the motor-side value.
  const CQNTechvalue aMax = helper.GetMotorAcceleration(&phase, 'm');
  const CQNTechvalue aEff = helper.GetMotorAcceleration(&phase, 'e');
  *point.accMax = ChainMotorAcceleration(chain, aMax);
  *point.accEff = ChainMotorAcceleration(chain, aEff);
  *point.mAccMax = ChainMotorTorque(chain, aMax, helper.GetAccelerationTorque(inertia, aMax), motors, false);
  *point.mAccEff = ChainMotorTorque(chain, aEff, helper.GetAccelerationTorque(inertia, aEff), motors, false);
  *point.mDecMax = ChainMotorTorque(chain, aMax, helper.GetDecelerationTorque(inertia, aMax), motors, true);
  *point.mDecEff = ChainMotorTorque(chain, aEff, helper.GetDecelerationTorque(inertia, aEff), motors, true);
  *point.mFrict = chain.TransformTorque(helper.GetFrictionTorque(&phase), motors, false);
  *point.mw = chain.TransformTorque(helper.GetWeightTorque(&phase), motors, false);
  *point.mForce = chain.TransformTorque(helper.GetFeedForceTorque(&phase), motors, false);
  kept.loadInertia = inertia;
  kept.accMax = chain.GetAccelerationTorque(aMax, false);
  kept.accEff = chain.GetAccelerationTorque(aEff, false);
  kept.decMax = chain.GetAccelerationTorque2(aMax, false);
  kept.decEff = chain.GetAccelerationTorque2(aEff, false);
}

}  // namespace

const CRuntimeClass CLinearLoadController::kRuntimeClass = {"CLinearLoadController", 1, nullptr};

CLinearLoadController::CLinearLoadController() = default;

// Only the base is copied. m_calculationHelper stays empty because a unique_ptr cannot be copied
// and a helper belongs to the controller it was made for; GetCalculationHelper makes a new one
// when the copy first needs it.
CLinearLoadController::CLinearLoadController(const CLinearLoadController& other)
    : CServoRotativeMotorSelectionController(other) {}

// Defined here and not in the header, where ALinearLoadCalculationHelper is only declared: the
// unique_ptr member needs the complete type to delete it.
CLinearLoadController::~CLinearLoadController() = default;

ALinearLoadCalculationHelper* CLinearLoadController::GetCalculationHelper() {
  // CreateCalculationHelper is pure virtual here, so this must not be reached from a constructor
  // or destructor of this class. If it returns null, nothing is remembered and the next call tries
  // again, which is why callers test the result.
  if (!m_calculationHelper) m_calculationHelper.reset(CreateCalculationHelper());
  return m_calculationHelper.get();
}

ABaseTechnicalTester* CLinearLoadController::CreateTester(ABaseFilter* filter,
                                                          ABaseTechnicalSearchData* searchData) {
  return new CServoRotativeTechnicalTester(this, filter, searchData);
}

CDetailsAssistent* CLinearLoadController::CreateDetailsAssistant() {
  return new CServoRotativeDetailsAssistent();
}

// BuildTechnicalSearchData and CalculateDriveCache cast the search data to this type. An override
// has to return it or a class derived from it, or no phase loads and no caches result.
ABaseTechnicalSearchData* CLinearLoadController::CreateTechnicalSearchData() {
  return new CLinearLoadTechnicalSearchData();
}

void CLinearLoadController::TraceMechanicsInputs(const CLunexString& indent, CSearchReport& report) {
  if (ALinearLoadCalculationHelper* helper = GetCalculationHelper()) helper->TraceInputs(indent, report);
}

// ---- The search data ----

bool CLinearLoadController::BuildTechnicalSearchData(ABaseTechnicalSearchData* searchData,
                                                     ABaseFilter* filter, CSearchReport& report) {
  // The base's step goes first. The code below only walks the phase table and never fills it, so
  // the table has to be complete by the time the loop starts.
  if (!CMotorSelectionController::BuildTechnicalSearchData(searchData, filter, report)) return false;
  auto* data = dynamic_cast<CLinearLoadTechnicalSearchData*>(searchData);
  const auto* profile = dynamic_cast<const CMotionProfileController*>(GetMotionProfileController());
  ALinearLoadCalculationHelper* helper = GetCalculationHelper();
  // With one of these missing the base's result stands: the method returns true but writes no
  // phase loads and no cycle values.
  if (data == nullptr || profile == nullptr || profile->GetPhaseListProfile() == nullptr || helper == nullptr)
    return true;

  CConnectionElementChain chain;
  const auto* mechanics = dynamic_cast<const CMechanicsController*>(GetMechanicsController());
  // The chain is a local copy of the connection elements. Without a mechanics controller or its
  // elements controller it stays as constructed, and the loads are still calculated through it.
  if (mechanics != nullptr && mechanics->GetConnectionElementsController() != nullptr)
    mechanics->GetConnectionElementsController()->CopyConnectionElements(chain);
  TraceChainInputData(chain, report);
  const CQNTechvalue chainInertia = chain.GetTotalInertia(false);
  int motors = 1;
  (void)GetMechanicsInt("MID_NUMBER_OF_MOTORS", motors);

  CPQCalc timeSpeed(0.0), totalTime(0.0), topInertia(0.0), topSpeed(0.0);
  // AddPhase appends, so records of an earlier build have to go first. CalculateDriveCache pairs
  // record k with row k of the phase table and relies on both lists being in step.
  data->GetPhases().clear();
  std::vector<CPhaseTechnicalValues>& table = data->GetPhaseTable();
  // One record is reused for all phases and copied out by AddPhase. The fields set only under
  // higherOrderLaw therefore keep the values of an earlier phase when the current one lacks that
  // law, so readers must check the flag before using them.
  CLinearLoadTechnicalSearchDataPhaseData P;
  for (size_t k = 0; k < table.size(); ++k) {
    CPhaseTechnicalValues& R = table[k];
    report.AddLine(" ---------------- Calculation of Phase Nr. " + std::to_string(k) + " ------------------");
    P.higherOrderLaw = R.higherOrderLaw;
    // Speeds take two steps to the motor: the helper converts the axis speed to the input shaft,
    // and the chain then carries it to the motor shaft.
    P.speedForTMax = ChainMotorSpeed(chain, helper->ConvertSpeed(R.speedForTMax));
    SChainTorques begin, end;
    EvaluatePoint(
        *helper, chain, motors, R, true,
        {&P.beginSpeed, &P.jmBegin, &P.accMaxBegin, &P.accEffBegin, &P.mAccMaxBegin, &P.mAccEffBegin,
         &P.mDecMaxBegin, &P.mDecEffBegin, &P.mFrictBegin, &P.mwBegin, &P.mForceBegin},
        begin);
    EvaluatePoint(*helper, chain, motors, R, false,
                  {&P.endSpeed, &P.jmEnd, &P.accMaxEnd, &P.accEffEnd, &P.mAccMaxEnd, &P.mAccEffEnd,
                   &P.mDecMaxEnd, &P.mDecEffEnd, &P.mFrictEnd, &P.mwEnd, &P.mForceEnd},
                  end);
    // The cycle's top motor speed. The speed at maximum torque is included beside both ends
    // because it need not lie at either of them.
    topSpeed = LargestChecked({topSpeed, ToChecked(P.beginSpeed, "64"), ToChecked(P.endSpeed, "64"),
                               ToChecked(P.speedForTMax, "64")});
    P.averageSpeed = ChainMotorSpeed(chain, helper->ConvertSpeed(R.averageSpeed));
    // Adds up time times motor speed, so that the average after the loop is weighted by duration.
    // Two phases of time 2 at speed 100 and time 1 at speed 400 give (200 + 400) / 3 = 200, not
    // the plain mean of 250.
    timeSpeed += ToChecked(R.phaseTime, "16") * ToChecked(P.averageSpeed, "64");
    totalTime += ToChecked(R.phaseTime, "16");
    P.phaseTime = MakeResult("16", ToChecked(R.phaseTime, "16"));

    P.speedForPMax = ChainMotorSpeed(chain, helper->ConvertSpeed(R.speedForPMax));
    // The point of maximum power has its own acceleration but no inertia of its own: its torques
    // use the load inertia kept from the phase end. CalculateDriveCache likewise pairs this point
    // with the end's force, friction and weight torques.
    const CQNTechvalue aP = helper->ConvertAcceleration(R.accelerationForPMax);
    P.accForPMax = ChainMotorAcceleration(chain, aP);
    P.mAccForPMax =
        ChainMotorTorque(chain, aP, helper->GetAccelerationTorque(end.loadInertia, aP), motors, false);
    P.mDecForPMax =
        ChainMotorTorque(chain, aP, helper->GetDecelerationTorque(end.loadInertia, aP), motors, true);

    // The chain's inertia is added to the reduced load inertia, and the sum is shared equally
    // among the motors. With 0.5 for the chain, 3.5 for the load and two motors, each motor sees
    // (0.5 + 3.5) / 2 = 2.
    const CPQCalc jChain = ToChecked(chainInertia, "69");
    topInertia =
        LargestChecked({topInertia, (jChain + ToChecked(P.jmBegin, "69")) / static_cast<double>(motors),
                        (jChain + ToChecked(P.jmEnd, "69")) / static_cast<double>(motors)});

    // A higher-order law has separate accelerations at the two ends of the phase, 'b' for the
    // begin and 's' for the end. Each is paired with the load inertia kept from its own end.
    if (P.higherOrderLaw) {
      const CQNTechvalue aB = helper->GetMotorAcceleration(&R, 'b');
      const CQNTechvalue aS = helper->GetMotorAcceleration(&R, 's');
      P.accAtBegin = ChainMotorAcceleration(chain, aB);
      P.accAtEnd = ChainMotorAcceleration(chain, aS);
      P.mAccAtBegin =
          ChainMotorTorque(chain, aB, helper->GetAccelerationTorque(begin.loadInertia, aB), motors, false);
      P.mAccAtEnd =
          ChainMotorTorque(chain, aS, helper->GetAccelerationTorque(end.loadInertia, aS), motors, false);
      P.mDecAtBegin =
          ChainMotorTorque(chain, aB, helper->GetDecelerationTorque(begin.loadInertia, aB), motors, true);
      P.mDecAtEnd =
          ChainMotorTorque(chain, aS, helper->GetDecelerationTorque(end.loadInertia, aS), motors, true);
    }
    // The chain's own torques go on record from the end point, already worked out by
    // EvaluatePoint.
    P.chainMAccMax = end.accMax;
    P.chainMAccEff = end.accEff;
    P.chainMDecMax = end.decMax;
    P.chainMDecEff = end.decEff;
    data->AddPhase(P);
    P.Trace("    ", report);
  }

  // The largest additional mass of the phases is added to the constant shifted mass, which gives
  // the heaviest load moved in the cycle.
  data->GetMovedMass() =
      SumInUnit(LargestOfPhaseFields(table, "28", {&CPhaseTechnicalValues::additionalMass}),
                GetMechanicsValue("MID_SHIFTED_MASS", "28"), "28");
  data->GetFurtherValue() = LargestOfPhaseFields(
      table, "81",
      {&CPhaseTechnicalValues::maxAccelerationBegin, &CPhaseTechnicalValues::maxAccelerationEnd,
       &CPhaseTechnicalValues::effAccelerationBegin, &CPhaseTechnicalValues::effAccelerationEnd});
  // This maximum is taken from the phase table and so is the speed of the axis itself, whereas the
  // next one is the motor's, after helper and chain.
  data->GetVMax() = LargestOfPhaseFields(
      table, "20", {&CPhaseTechnicalValues::speedBegin, &CPhaseTechnicalValues::speedEnd});
  data->GetNMax() = MakeResult("64", topSpeed);
  data->GetJMax() = MakeResult("69", topInertia);
  data->GetNAvg() = MakeResult("64", timeSpeed / totalTime);
  data->GetTotalTime() = MakeResult("16", totalTime);
  data->TraceGlobalValues(report);

  // Loads of a divisor at 0 would all be an invalid 0 and pass every drive unloaded.
  CLunexString invalid = helper->FindInvalidInput();
  // The check comes after the loads are calculated and traced, so the report shows the figures as
  // well as the bad input. The search data is already filled when false is returned, so a caller
  // must go by the result and not by the contents. An input found by the helper takes precedence,
  // and the number of motors is tested only if the helper found none.
  if (invalid.IsEmpty() && motors < 1) invalid = "MID_NUMBER_OF_MOTORS";
  if (!invalid.IsEmpty()) {
    report.AddLine(kInvalidInputLine + invalid);
    report.SetErrorText(Translate(kInvalidInputMessage));
    return false;
  }
  return true;
}

// ---- The motor's cache ----

ABaseTechnicalSearchDataCache* CLinearLoadController::CalculateDriveCache(
    ACachedTechnicalSearchData* searchData, CDrive* drive, ABaseFilter* filter,
    const CLunexString& /*indent*/, CSearchReport& report) {
  // Works only on search data that BuildTechnicalSearchData has filled: the phase records, the
  // total time and the maximum inertia are all read from it. Three passes follow: the largest
  // static torques, the rotor's inertia with its brake, and the torque of each phase with the
  // rotor's own share added.
  auto* data = dynamic_cast<CLinearLoadTechnicalSearchData*>(searchData);
  if (data == nullptr) return nullptr;
  // The unique_ptr owns the cache until the release at the end, so the early return does not leak
  // it; cache is just a typed view of the same object.
  std::unique_ptr<ABaseTechnicalSearchDataCache> created(data->CreateCache());
  auto* cache = dynamic_cast<CLinearLoadTechnicalSearchDataCache*>(created.get());
  if (cache == nullptr) return nullptr;

  // The largest weight torque has to be known before the motor's inertia, because the holding
  // brake is looked up by it and the brake's inertia counts towards the rotor's.
  CPQCalc topWeight(0.0), topForce(0.0), topFriction(0.0);
  for (const CLinearLoadTechnicalSearchDataPhaseData& P : data->GetPhases()) {
    topWeight = LargestChecked({topWeight, ToChecked(P.mwBegin, "37"), ToChecked(P.mwEnd, "37")});
    topForce = LargestChecked({topForce, ToChecked(P.mForceBegin, "37"), ToChecked(P.mForceEnd, "37")});
    topFriction = LargestChecked({topFriction, ToChecked(P.mFrictBegin, "37"), ToChecked(P.mFrictEnd, "37")});
  }

  // A real drive brings its own inertia and, when there is a filter, that of the brake found for
  // it. Without a drive the simulated motor's inertia is used and the brake's stays 0.
  CPQCalc motorInertia(0.0), brakeInertia(0.0);
  if (drive != nullptr) {
    motorInertia = ReadDriveValue(*drive, "J");
    if (filter != nullptr) {
      CQNTechvalue inertia("69", 0), torque("37", 0);
      (void)filter->GetHoldingBrakeOption().FindBrake(inertia, torque, drive->GetMotor(),
                                                      MakeResult("37", topWeight));
      brakeInertia = ToChecked(inertia, "69");
    }
  } else if (ISelectionApplicationData* application = GetSelectionApplicationData()) {
    motorInertia = CPQCalc(application->GetDummyMotorValue("SERVO_ROTATIVE", "J"));
  }
  const CPQCalc rotorInertia = motorInertia + brakeInertia;

  CPQCalc topAcceleration(0.0), topDeceleration(0.0), topTorque(0.0), squares(0.0);
  // One flag per kind of point, handed to the torque calculation by reference and copied into the
  // phase's record. They are declared outside the loop, so each call receives the value the
  // previous one left in that flag.
  bool maxBegin = true, effBegin = true, maxEnd = true, effEnd = true, forPMax = true;
  // Reads the five load torques in "37" and passes them with the rotor's own torque to
  // CalculateLoadTorque. The result is returned, while the flag is changed through the reference.
  const auto load = [this](bool& motoring, const CPhaseTechnicalValues& R, const CQNTechvalue& acc,
                           const CQNTechvalue& dec, const CQNTechvalue& force, const CQNTechvalue& friction,
                           const CQNTechvalue& weight, const CPQCalc& own) {
    CPQCalc result(0.0);
    CalculateLoadTorque(result, motoring, R, ToChecked(acc, "37"), ToChecked(dec, "37"),
                        ToChecked(force, "37"), ToChecked(friction, "37"), ToChecked(weight, "37"), own);
    return result;
  };
  std::vector<CPhaseTechnicalValues>& table = data->GetPhaseTable();
  // The shorter list sets the limit, so neither is read past its end if the two differ in length.
  const size_t count = std::min(table.size(), data->GetPhases().size());
  for (size_t k = 0; k < count; ++k) {
    const CLinearLoadTechnicalSearchDataPhaseData& P = data->GetPhases()[k];
    CPhaseTechnicalValues& R = table[k];
    CLinearLoadTechnicalSearchDataCachePhaseData& Q = cache->AddPhase();
    report.AddLine(" ---------------- Calculation of Phase Nr. " + std::to_string(k) + "------------------");

    // The torque calculation receives the phase itself, so the flag must name the begin before C
    // and D are worked out, and is switched before E and F.
    R.SetEvaluateAtBegin(true);
    // The rotor's own torque is its inertia times the motor acceleration: 0.002 in "69" at 500 in
    // "85" gives 1 in "37". It depends on the motor, which is why it is added here and not stored
    // in the search data.
    CPQCalc H = rotorInertia * ToChecked(P.accMaxBegin, "85");
    CPQCalc I = rotorInertia * ToChecked(P.accEffBegin, "85");
    const CPQCalc C =
        load(maxBegin, R, P.mAccMaxBegin, P.mDecMaxBegin, P.mForceBegin, P.mFrictBegin, P.mwBegin, H);
    const CPQCalc D =
        load(effBegin, R, P.mAccEffBegin, P.mDecEffBegin, P.mForceBegin, P.mFrictBegin, P.mwBegin, I);

    R.SetEvaluateAtBegin(false);
    H = rotorInertia * ToChecked(P.accMaxEnd, "85");
    I = rotorInertia * ToChecked(P.accEffEnd, "85");
    const CPQCalc E = load(maxEnd, R, P.mAccMaxEnd, P.mDecMaxEnd, P.mForceEnd, P.mFrictEnd, P.mwEnd, H);
    const CPQCalc F = load(effEnd, R, P.mAccEffEnd, P.mDecEffEnd, P.mForceEnd, P.mFrictEnd, P.mwEnd, I);

    // These loads go through the same two flags as C and E, and after them. In such a phase the
    // flags stored below therefore belong to the point loads, as do the maximum results stored
    // with them.
    if (P.higherOrderLaw) {
      const CPQCalc K = rotorInertia * ToChecked(P.accAtBegin, "85");
      const CPQCalc J = rotorInertia * ToChecked(P.accAtEnd, "85");
      Q.mResultPointBegin = MakeResult(
          "37", load(maxBegin, R, P.mAccAtBegin, P.mDecAtBegin, P.mForceBegin, P.mFrictBegin, P.mwBegin, K));
      Q.mResultPointEnd =
          MakeResult("37", load(maxEnd, R, P.mAccAtEnd, P.mDecAtEnd, P.mForceEnd, P.mFrictEnd, P.mwEnd, J));
      Q.mResultMaxAccEnd = MakeResult("37", E);
    }
    Q.mMotorAccMax = Q.mMotorDecMax = MakeResult("37", H);
    Q.mMotorAccEff = Q.mMotorDecEff = MakeResult("37", I);
    // Sums time times the square of the effective torque at the phase end, for the root mean
    // square taken after the loop.
    squares += ToChecked(R.phaseTime, "16") * F * F;
    // The peak uses C and E, the loads at maximum acceleration, also in a phase with a
    // higher-order law, where the record shows the point loads instead.
    topTorque = LargestChecked({topTorque, C, E});
    topAcceleration = LargestChecked(
        {topAcceleration, H + ToChecked(P.mAccMaxEnd, "37"), H + ToChecked(P.mAccMaxBegin, "37")});
    topDeceleration = LargestChecked(
        {topDeceleration, H + ToChecked(P.mDecMaxEnd, "37"), H + ToChecked(P.mDecMaxBegin, "37")});

    Q.positiveMaxBegin = maxBegin;
    Q.positiveEffBegin = effBegin;
    Q.positiveMaxEnd = maxEnd;
    Q.positiveEffEnd = effEnd;
    // With a higher-order law the ends of the phase show the loads at their own accelerations; the
    // load at maximum acceleration is then kept separately in mResultMaxAccEnd.
    Q.mResultMaxBegin = P.higherOrderLaw ? Q.mResultPointBegin : MakeResult("37", C);
    Q.mResultMaxEnd = P.higherOrderLaw ? Q.mResultPointEnd : MakeResult("37", E);
    Q.mResultEffBegin = MakeResult("37", D);
    Q.mResultEffEnd = MakeResult("37", F);
    Q.phaseTime = MakeResult("16", ToChecked(R.phaseTime, "16"));

    const CPQCalc L = rotorInertia * ToChecked(P.accForPMax, "85");
    Q.mResultForPMax = MakeResult(
        "37", load(forPMax, R, P.mAccForPMax, P.mDecForPMax, P.mForceEnd, P.mFrictEnd, P.mwEnd, L));
    Q.positiveForPMax = forPMax;
    Q.Trace("    ", report);
  }

  cache->jBr = MakeResult("69", brakeInertia);
  cache->maxMAcc = MakeResult("37", topAcceleration);
  cache->maxMDec = MakeResult("37", topDeceleration);
  cache->maxMW = MakeResult("37", topWeight);
  cache->maxMFrict = MakeResult("37", topFriction);
  cache->maxMForce = MakeResult("37", topForce);
  cache->mMax = MakeResult("37", topTorque);
  // The effective torque is the root mean square over the cycle. A phase of time 1 at torque 4 and
  // one of time 3 at torque 0 give 16 / 4 = 4, and the root is 2.
  cache->mEff = MakeResult("37", Pow(squares / ToChecked(data->GetTotalTime(), "16"), 0.5));
  // The ratio of the external inertia per motor to the rotor's with its brake: 0.02 against 0.004
  // gives 5.
  cache->maxInertiaFactor = MakeResult("1", ToChecked(data->GetJMax(), "69") / rotorInertia);
  cache->Trace("", report);
  return created.release();
}

// ---- Required values ----

std::unique_ptr<CLinearLoadTechnicalSearchDataCache> CLinearLoadController::CalculateSimulatedCache(
    ACachedTechnicalSearchData* searchData, CSearchReport& report) {
  // The null drive selects the simulated motor in CalculateDriveCache.
  std::unique_ptr<ABaseTechnicalSearchDataCache> cache(
      CalculateDriveCache(searchData, nullptr, GetFilter(), " ", report));
  // The type is tested before ownership is given up: if it does not match, cache still owns the
  // object and deletes it on return.
  if (dynamic_cast<CLinearLoadTechnicalSearchDataCache*>(cache.get()) == nullptr) return nullptr;
  return std::unique_ptr<CLinearLoadTechnicalSearchDataCache>(
      static_cast<CLinearLoadTechnicalSearchDataCache*>(cache.release()));
}

void CLinearLoadController::CalculatePageValues(CQNTechvalue& averageSpeed, CQNTechvalue& maximumSpeed,
                                                CQNTechvalue& effectiveTorque, CQNTechvalue& maximumTorque,
                                                CQNTechvalue& maximumInertia) {
  std::unique_ptr<ABaseTechnicalSearchData> created(CreateTechnicalSearchData());
  auto* data = dynamic_cast<CLinearLoadTechnicalSearchData*>(created.get());
  if (data == nullptr) return;
  CSearchReport report;
  // Speeds and inertia come straight from the search data, but the torques need a motor and so a
  // simulated cache. If that cache is missing, the first three outputs are assigned and the two
  // torques keep the caller's values.
  if (TraceTechnicalSearchData(report, data, GetFilter())) {
    averageSpeed = data->GetNAvg();
    maximumSpeed = data->GetNMax();
    maximumInertia = data->GetJMax();
    if (const auto cache = CalculateSimulatedCache(data, report)) {
      effectiveTorque = cache->mEff;
      maximumTorque = cache->mMax;
    }
  }
  // The search data of a search that filed its drives' caches stays for the details pages.
  const auto* held = dynamic_cast<const ACachedTechnicalSearchData*>(GetSearchData());
  // The new data is handed over whether or not the build above succeeded. Data that already holds
  // caches is kept, and the new object is then deleted on return.
  if (held == nullptr || !held->HasCaches()) SetSearchData(std::move(created));
}

namespace {

// One of the five required values, with its page key, summary label and unit.
struct SRequiredValue {
  const char* key;
  const char* label;
  const char* unit;
  CQNTechvalue value;
};

// The five required values in the page's order.
std::array<SRequiredValue, 5> CalculateRequiredValues(CLinearLoadController& controller) {
  // Each value starts at 0 in its unit, and this is what is shown when the calculation leaves an
  // output untouched.
  std::array<SRequiredValue, 5> values = {{
      {CLinearLoadController::kAverageSpeedKey, "IDC_MITTLERE_DREHZAHL_LABEL", "64", CQNTechvalue("64", 0)},
      {CLinearLoadController::kMaximumSpeedKey, "IDC_MAXIMALE_DREHZAHL_LABEL", "64", CQNTechvalue("64", 0)},
      {CLinearLoadController::kMaximumInertiaKey, "IDC_EXT_MASSENTRAEGHEIT_LABEL", "69",
       CQNTechvalue("69", 0)},
      {CLinearLoadController::kEffectiveTorqueKey, "IDC_MIN_EFFEKTIVMOMENT_LABEL", "37",
       CQNTechvalue("37", 0)},
      {CLinearLoadController::kMaximumTorqueKey, "IDC_MIN_MAXIMALMOMENT_LABEL", "37", CQNTechvalue("37", 0)},
  }};
  // The parameters are ordered speeds, torques, inertia, while the array follows the page with the
  // inertia in third place. Hence the indices 0, 1, 3, 4, 2; a new row has to be matched here and
  // in WriteResultLabels.
  controller.CalculatePageValues(values[0].value, values[1].value, values[3].value, values[4].value,
                                 values[2].value);
  return values;
}

}  // namespace

void CLinearLoadController::WritePageValues(const CLunexString& path) {
  // Each call runs the whole calculation again and may replace the controller's search data, as
  // CalculatePageValues does. The same holds for WriteResultLabels.
  for (const SRequiredValue& entry : CalculateRequiredValues(*this)) {
    const CLunexString text =
        FormatTechValueText(entry.value, GetUnitFormatTable(), entry.unit, false, false);
    (void)CQNSStore::SetString(JoinKey(path, entry.key), text);
  }
  // The torques include the simulated motor's acceleration: its inertia is shown beside them.
  ISelectionApplicationData* application = GetSelectionApplicationData();
  const CQNTechvalue motor(
      "69", application != nullptr ? application->GetDummyMotorValue("SERVO_ROTATIVE", "J") : 0.0);
  (void)CQNSStore::SetString(JoinKey(path, kAssumedMotorInertiaKey),
                             FormatTechValueText(motor, GetUnitFormatTable(), "69", false, false));
}

CLunexString CLinearLoadController::WriteResultLabels() {
  const std::array<SRequiredValue, 5> values = CalculateRequiredValues(*this);
  CLunexString text;
  // The summary lists the inertia last.
  for (const size_t index : {0, 1, 3, 4, 2}) {
    const SRequiredValue& line = values[index];
    // The separator goes before every line but the first, so the text does not end with a break.
    if (!text.IsEmpty()) text += "<br>";
    text += GetAppText(line.label) + " " +
            FormatTechValueText(line.value, GetUnitFormatTable(), line.unit, true, true);
  }
  return text;
}

bool CLinearLoadController::GetRequiredValues(double& maximum, double& rated,
                                              ACachedTechnicalSearchData* searchData) {
  CSearchReport report;
  // Unlike the page values, this uses the caller's search data as it is, so that must already be
  // built. Without a cache both outputs stay unchanged; the rated value is the effective torque.
  const auto cache = CalculateSimulatedCache(searchData, report);
  if (!cache) return false;
  rated = cache->mEff.GetValue("37");
  maximum = cache->mMax.GetValue("37");
  return maximum > 0 || rated > 0;
}
