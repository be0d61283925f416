// CLinearDriveControllers.cpp - the linear-drive search data, the motor caches of forces and the
// required values of a linear-motor axis.
#include "motor-search/linear-drive/CLinearDriveControllers.h"

#include <array>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "catalogue/store/CQNSStore.h"
#include "catalogue/units/UnitFormatTable.h"
#include "foundation/text/StoreKeys.h"
#include "mechanics/axis/ControllerRegistries.h"
#include "mechanics/framework/PageUtilities.h"
#include "motion/evaluation/CPhaseTechnicalValues.h"
#include "motion/evaluation/CSearchReport.h"
#include "motion/evaluation/ProfileEvaluation.h"
#include "motor-search/linear-drive/CLinearDriveTechnicalSearchData.h"
#include "motor-search/linear-drive/CServoLinearLoadCalculator.h"
#include "motor-search/linear/LinearLoadValues.h"
#include "motor-search/types/servo-linear/CServoLinearDCBusCalculator.h"
#include "motor-search/types/servo-linear/CServoLinearDetailsAssistent.h"
#include "motor-search/types/servo-linear/CServoLinearTechnicalTester.h"
#include "selection-client/data/CDrive.h"
#include "selection-client/data/ISelectionApplicationData.h"
#include "selection-client/filters/CPreselectionTable.h"
#include "selection-client/filters/CServoLinearFilter.h"

namespace {

// The signs of the forces of one phase kind, in the order feed, weight, friction, acceleration:
// +1, -1 or 0 for a force the phase does not have, upwards and downwards.
struct CPhaseForceRow {
  // Held as a member pointer so that the rows themselves can question a phase. Rows are tried from
  // top to bottom, so a phase that answers true to two predicates takes its signs from the upper
  // row.
  bool (CPhaseTechnicalValues::*isKind)() const;
  // Indexed like the terms array in CombinePhaseForces: a change to the order of the forces has to
  // be made in both places.
  std::array<int, 4> up;
  std::array<int, 4> down;
};

// The first row whose kind matches decides; other motion gives 0.
constexpr std::array<CPhaseForceRow, 5> kPhaseForceRows = {{
    {&CPhaseTechnicalValues::IsAccelerationPhase, {1, 1, 1, 1}, {1, -1, 1, 1}},
    {&CPhaseTechnicalValues::IsConstantPhase, {1, 1, 1, 0}, {1, -1, 1, 0}},
    {&CPhaseTechnicalValues::IsStarterPhase, {1, 1, 1, 0}, {1, -1, 1, 0}},
    {&CPhaseTechnicalValues::IsBrakePhase, {1, 1, 1, -1}, {1, -1, 1, -1}},
    // A wait carries only the feed force and the weight, whichever way the axis last moved.
    {&CPhaseTechnicalValues::IsWaitPhase, {1, 1, 0, 0}, {1, 1, 0, 0}},
}};

// The larger of the two forces, compared by their signed values in the first one's unit.
void KeepLargerForce(CQNTechvalue& largest, const CQNTechvalue& candidate) {
  // The running maximum keeps its unit and the candidate is converted to it. As the callers start
  // at 0, that start is also a floor: a candidate of -50 leaves the maximum at 0.
  const CLunexString unit = largest.GetUnit();
  if (candidate.GetValue(unit) > largest.GetValue(unit)) largest.SetValue(unit, candidate.GetValue(unit));
}

}  // namespace

// Example with feed 100, weight 200, friction 20 and acceleration 50. Accelerating upwards gives
// 100 + 200 + 20 + 50 = 370 with positive true. Accelerating downwards gives 100 - 200 + 20 + 50 =
// -30, returned as 30 with positive false. Braking downwards gives 100 - 200 + 20 - 50 = -130,
// returned as 130 with positive false.
CQNTechvalue CombinePhaseForces(bool& positive, const CQNTechvalue& weight,
                                const CPhaseTechnicalValues& phase, const CQNTechvalue& acceleration,
                                const CQNTechvalue& feed, const CQNTechvalue& friction) {
  // The magnitudes drop the sign an input may carry, so the table alone decides the direction.
  // Without this, a braking force given as -50 would be added by the -1 of the brake row instead
  // of subtracted.
  const std::array<CPQCalc, 4> terms = {ToChecked(feed, "33").Abs(), ToChecked(weight, "33").Abs(),
                                        ToChecked(friction, "33").Abs(), ToChecked(acceleration, "33").Abs()};
  CPQCalc sum(0.0);
  for (const CPhaseForceRow& row : kPhaseForceRows) {
    if (!(phase.*row.isKind)()) continue;
    const std::array<int, 4>& signs = phase.info.directionUp ? row.up : row.down;
    for (size_t index = 0; index < terms.size(); ++index) {
      if (signs[index] > 0) sum = sum + terms[index];
      if (signs[index] < 0) sum = sum - terms[index];
    }
    // Without the break, a phase that matches a second row would have its forces summed twice.
    break;
  }
  // Has to be read from the signed sum, since the returned magnitude no longer shows the
  // direction. A phase that matches no row ends with sum 0 and therefore counts as positive.
  positive = sum >= 0.0;
  return MakeResult("33", std::as_const(sum).Abs());
}

// The factory entry is null because Clone is still pure virtual here, so no object of this class
// can be made. The concrete classes bring their own entry with CreateObject.
const CRuntimeClass CIntermediateLinearDriveController::kRuntimeClass = {"CIntermediateLinearDriveController",
                                                                         1, nullptr};

ABaseTechnicalTester* CIntermediateLinearDriveController::CreateTester(ABaseFilter* filter,
                                                                       ABaseTechnicalSearchData* searchData) {
  return new CServoLinearTechnicalTester(this, filter, searchData);
}

ABaseDCBusCalculator* CIntermediateLinearDriveController::CreateDCBusCalculator(
    ABaseTechnicalSearchData* searchData, CDrive* drive, ABaseFilter* filter,
    ABaseTechnicalSearchDataCache* /*cache*/) {
  // The cache parameter goes unused: the calculator gets the drive, the axis's profile controller,
  // the filter and the search data.
  return new CServoLinearDCBusCalculator(drive, GetMotionProfileController(), filter, searchData);
}

CDetailsAssistent* CIntermediateLinearDriveController::CreateDetailsAssistant() {
  return new CServoLinearDetailsAssistent();
}

ABaseFilter* CIntermediateLinearDriveController::CreateFilter() { return new CServoLinearFilter(); }

ABaseTechnicalSearchData* CIntermediateLinearDriveController::CreateTechnicalSearchData() {
  // BuildTechnicalSearchData, CalculateDriveCache and CalculatePageValues cast to exactly this
  // type. With another one they return false, return null or leave their outputs alone.
  return new CLinearDriveTechnicalSearchData();
}

void CIntermediateLinearDriveController::TraceMechanicsInputs(const CLunexString& indent,
                                                              CSearchReport& report) {
  const struct {
    const char* label;
    const char* input;
    const char* unit;
  } lines[] = {{"Shifted Mass :", "MID_SHIFTED_MASS", "28"},
               {"Alpha :", "MID_AXIS_SLOPE", "71"},
               {"Mu :", "MID_FRICTION_FACTOR", "1"},
               {"F0 :", "MID_FRICTION_FORCE", "33"},
               {"Number of primary parts :", "MID_PARTS_NUMBER", "1"}};
  // The shifted mass and the number of parts are read in the same units as in the calculations
  // below, so the trace shows the figures those work with.
  for (const auto& line : lines) {
    const CQNTechvalue value = GetMechanicsValue(line.input, line.unit);
    report.AddLine(indent + line.label + FormatNumber(&value));
  }
}

void CIntermediateLinearDriveController::RemoveMotorList(const CLunexString& session) {
  const CLunexString key = JoinStoreKey(session, kLinearMotorListKey);
  if (CQNSStore::Exists(key)) CQNSStore::RemoveIfPresent(key);
}

bool CIntermediateLinearDriveController::GetDriveTexts(DriveTexts& texts) {
  if (CMotorSelectionController::GetDriveTexts(texts)) return true;
  const CDrive* drive = GetSelectedDrive();
  // At this point texts holds whatever the base class call left in it.
  if (drive == nullptr) return false;
  texts.motor = drive->GetMotorOrUIMotor();
  texts.controller = drive->GetRegulator();
  texts.additional = drive->GetAdditionalComponents();
  const ABaseFilter* filter = GetFilter();
  texts.series = filter != nullptr ? filter->GetDriveFamily() : CLunexString();
  // The fallback has no cooling text to offer; clearing the field keeps an earlier content of the
  // caller's structure from passing as this drive's.
  texts.cooling.clear();
  return true;
}

CLunexString CIntermediateLinearDriveController::GetPreselectionErrorText(int code) {
  static constexpr const char* kKeys[3] = {"ERROR_PRESELECTION_F_MAX", "ERROR_PRESELECTION_F_NENN",
                                           "ERROR_PRESELECTION_F_MAX_F_NENN"};
  // The codes count from 1 and the keys from 0. The check keeps code - 1 within 0 to 2; a code of
  // 0 or 4 would otherwise read outside the array.
  if (code < 1 || code > 3) return CLunexString();
  return Translate(kKeys[code - 1]);
}

// ---- The search data ----

bool CIntermediateLinearDriveController::BuildTechnicalSearchData(ABaseTechnicalSearchData* searchData,
                                                                  ABaseFilter* filter,
                                                                  CSearchReport& report) {
  // Comes first because nothing in this method itself fills the phase table that the loop below
  // walks.
  if (!CMotorSelectionController::BuildTechnicalSearchData(searchData, filter, report)) return false;
  auto* data = dynamic_cast<CLinearDriveTechnicalSearchData*>(searchData);
  if (data == nullptr) return false;

  CPQCalc totalTime(0.0), timeSpeed(0.0), topSpeed(0.0), topMass(0.0), topAcceleration(0.0);
  for (const CPhaseTechnicalValues& phase : data->GetPhaseTable()) {
    const CPQCalc time = ToChecked(phase.phaseTime, "16");
    totalTime += time;
    // Weights each phase's average speed by its duration. Phases of time 2 and 1 with speeds 1 and
    // 4 give (2 + 4) / 3 = 2, where the plain mean would be 2.5.
    timeSpeed += time * ToChecked(phase.averageSpeed, "20");
    topSpeed.Max(ToChecked(phase.speedBegin, "20"));
    topSpeed.Max(ToChecked(phase.speedEnd, "20"));
    topMass.Max(ToChecked(phase.additionalMass, "28"));
    for (const CQNTechvalue* acceleration : {&phase.maxAccelerationBegin, &phase.maxAccelerationEnd,
                                             &phase.effAccelerationBegin, &phase.effAccelerationEnd})
      topAcceleration.Max(ToChecked(*acceleration, "81"));
  }
  data->maxSpeed = MakeResult("20", topSpeed);
  data->averageSpeed = MakeResult("20", timeSpeed / totalTime);
  // The shifted mass counts once, with the largest additional mass of a single phase on top: 50
  // with additional masses of 0, 20 and 10 gives 70.
  data->GetMovedMass() =
      MakeResult("28", ToChecked(GetMechanicsValue("MID_SHIFTED_MASS", "28"), "28") + topMass);
  // For this search data the further value carries the cycle's largest acceleration, taken over
  // the maximum and effective values at begin and end.
  data->GetFurtherValue() = MakeResult("81", topAcceleration);
  // CalculateDriveCache divides by this time to get the effective force, so the search data must
  // have been built before a cache is calculated.
  data->GetTotalTime() = MakeResult("16", totalTime);
  // Stored once with the search data; CalculateDriveCache reads it from there for each candidate
  // instead of working it out again.
  data->counterbalanceMass = CServoLinearLoadCalculator(this).GetCounterbalanceMass();
  data->TraceGlobalValues(report);
  // Checked last, so the report already holds the global values when the number of parts is
  // refused. The search data stays filled even though the result is false.
  return CheckPartsNumber(report);
}

bool CIntermediateLinearDriveController::CheckPartsNumber(CSearchReport& report) {
  // The number is the divisor of the feed and acceleration forces. A fraction such as 0.5 is
  // refused just as 0 is, while exactly 1 passes.
  if (ToChecked(GetMechanicsValue("MID_PARTS_NUMBER", "1"), "1") >= 1.0) return true;
  report.AddLine(CLunexString(kInvalidInputLine) + "MID_PARTS_NUMBER");
  report.SetErrorText(Translate(kInvalidInputMessage));
  return false;
}

// ---- Forces ----

CQNTechvalue CIntermediateLinearDriveController::GetAccelerationForce(
    const CQNTechvalue& acceleration, const CQNTechvalue& movedMass, const CQNTechvalue& counterbalanceMass) {
  // The counterbalance has to be accelerated too, so it adds to the moved mass. Masses of 80 and
  // 20 at acceleration 5 with 2 parts give 100 * 5 / 2 = 250 per part.
  const CPQCalc mass = ToChecked(movedMass, "28") + ToChecked(counterbalanceMass, "28");
  return MakeResult("33", mass * ToChecked(acceleration, "81") /
                              ToChecked(GetMechanicsValue("MID_PARTS_NUMBER", "1"), "1"));
}

CQNTechvalue CIntermediateLinearDriveController::GetMaxAccelerationForce(
    const CPhaseTechnicalValues& phase, const CQNTechvalue& movedMass,
    const CQNTechvalue& counterbalanceMass) {
  // The caller must have set the phase's flag to the wanted end beforehand; the method itself
  // neither sets nor checks it.
  return GetAccelerationForce(phase.evaluateAtBegin ? phase.maxAccelerationBegin : phase.maxAccelerationEnd,
                              movedMass, counterbalanceMass);
}

CQNTechvalue CIntermediateLinearDriveController::GetEffAccelerationForce(
    const CPhaseTechnicalValues& phase, const CQNTechvalue& movedMass,
    const CQNTechvalue& counterbalanceMass) {
  // Reads the same flag as GetMaxAccelerationForce, so one setting of it serves both calls for an
  // end of the phase.
  return GetAccelerationForce(phase.evaluateAtBegin ? phase.effAccelerationBegin : phase.effAccelerationEnd,
                              movedMass, counterbalanceMass);
}

// ---- The motor's cache ----

ABaseTechnicalSearchDataCache* CIntermediateLinearDriveController::CalculateDriveCache(
    ACachedTechnicalSearchData* searchData, CDrive* drive, ABaseFilter* filter, const CLunexString& indent,
    CSearchReport& report) {
  auto* data = dynamic_cast<CLinearDriveTechnicalSearchData*>(searchData);
  if (data == nullptr) return nullptr;
  // Owns the new cache until the release at the end, so the early return below frees it. The cast
  // pointer is only a typed view of the same object.
  std::unique_ptr<ABaseTechnicalSearchDataCache> created(data->CreateCache());
  auto* cache = dynamic_cast<CLinearDriveTechnicalSearchDataCache*>(created.get());
  if (cache == nullptr) return nullptr;

  // A drive without "tMmax" gives 0: every phase of positive duration counts as long.
  double peakForceTime = kSimulatedPeakForceTime;
  if (drive != nullptr) {
    const CPQCalc read(drive->GetAttribute("tMmax").ToString(-1));
    peakForceTime = read.m_valid ? read.m_value : 0.0;
  }
  const CServoLinearLoadCalculator calculator(this);
  // A reference, not a copy: the flag changes in the loop land in the search data itself and are
  // seen by the next calculation on it.
  std::vector<CPhaseTechnicalValues>& table = data->GetPhaseTable();
  const CQNTechvalue travel = GetProfileTravelRange(table);

  // An empty type code stands for the simulated motor in the calls that follow.
  const CLunexString typeCode = drive != nullptr ? drive->GetMotor() : CLunexString();
  CQNTechvalue attraction("33", 0.0);
  // The preselection table is asked only for a real drive. If it has no entry for the type, the
  // application's dummy motor supplies the attraction, and without application data it is 0.
  if (drive == nullptr || !CPreselectionTable::GetInstance().GetAttractionForce(attraction, typeCode)) {
    ISelectionApplicationData* application = GetSelectionApplicationData();
    attraction = CQNTechvalue(
        "33", application != nullptr ? application->GetDummyMotorValue("SERVO_LINEAR", "F_Anz") : 0.0);
  }

  // Filled by BuildTechnicalSearchData, which therefore has to run before this method.
  const CQNTechvalue& counterbalance = data->counterbalanceMass;
  CPQCalc squares(0.0);
  CQNTechvalue maxFAcc("33", 0.0), maxFW("33", 0.0), maxFForce("33", 0.0), maxFFrict("33", 0.0);
  CQNTechvalue maxMass("28", 0.0), fPeak("33", 0.0), fKbMax("33", 0.0);
  const CPQCalc parts = ToChecked(GetMechanicsValue("MID_PARTS_NUMBER", "1"), "1");
  const CLunexString recordIndent = indent + "   ";
  for (size_t k = 0; k < table.size(); ++k) {
    CPhaseTechnicalValues& phase = table[k];
    CLinearDriveTechnicalSearchDataCachePhaseData& record = cache->AddPhaseData();
    report.AddLine(" ---------------- Calculation of Phase Nr. " + std::to_string(k) + "------------------");
    record.higherOrderLaw = phase.higherOrderLaw;
    record.speedForTMax = phase.speedForTMax;
    record.phaseTime = phase.phaseTime;
    record.averageSpeed = phase.averageSpeed;
    // Read with the flag as an earlier calculation on these records left it.
    record.accMax = phase.evaluateAtBegin ? phase.maxAccelerationBegin : phase.maxAccelerationEnd;
    // The moved mass can differ from phase to phase and motor to motor, so it is worked out here
    // once and then used for both ends of the phase.
    const CQNTechvalue mass = calculator.GetTotalMovedMass(&phase, filter, &travel, typeCode);
    // The feed force is shared among the primary parts just as the acceleration force is: 600 on 2
    // parts gives 300.
    const CQNTechvalue feed = MakeResult("33", ToChecked(phase.feedForce, "33") / parts);

    // Must precede the two acceleration forces below, which pick their acceleration by this flag.
    // The same holds for the switch to the end further down.
    phase.SetEvaluateAtBegin(true);
    const CQNTechvalue accMaxBegin = GetMaxAccelerationForce(phase, mass, counterbalance);
    const CQNTechvalue accEffBegin = GetEffAccelerationForce(phase, mass, counterbalance);
    const CQNTechvalue frictionBegin = calculator.GetFrictionForce(filter, &attraction, mass);
    const CQNTechvalue weightBegin = calculator.GetWeightForce(mass, counterbalance);
    record.fResultMaxBegin =
        CombinePhaseForces(record.positiveMaxBegin, weightBegin, phase, accMaxBegin, feed, frictionBegin);
    record.fResultEffBegin =
        CombinePhaseForces(record.positiveEffBegin, weightBegin, phase, accEffBegin, feed, frictionBegin);
    record.speedBegin = phase.speedBegin;

    phase.SetEvaluateAtBegin(false);
    const CQNTechvalue accMaxEnd = GetMaxAccelerationForce(phase, mass, counterbalance);
    const CQNTechvalue accEffEnd = GetEffAccelerationForce(phase, mass, counterbalance);
    const CQNTechvalue frictionEnd = calculator.GetFrictionForce(filter, &attraction, mass);
    const CQNTechvalue weightEnd = calculator.GetWeightForce(mass, counterbalance);
    record.fResultMaxEnd =
        CombinePhaseForces(record.positiveMaxEnd, weightEnd, phase, accMaxEnd, feed, frictionEnd);
    record.fResultEffEnd =
        CombinePhaseForces(record.positiveEffEnd, weightEnd, phase, accEffEnd, feed, frictionEnd);
    record.speedEnd = phase.speedEnd;
    // The single forces are recorded for the end only; those of the begin go into the combined
    // results and the overall maxima.
    record.fAccMaxEnd = accMaxEnd;
    record.fAccEffEnd = accEffEnd;
    record.fFrictionEnd = frictionEnd;
    record.fFeedEnd = feed;
    record.fWeightEnd = weightEnd;
    record.accMaxEnd = phase.maxAccelerationEnd;
    record.accEffEnd = phase.effAccelerationEnd;

    // The peak forces are those with the maximum accelerations, before a higher-order law
    // replaces them by the forces at its own begin and end accelerations.
    const CQNTechvalue peakBegin = record.fResultMaxBegin;
    // Like peakBegin a copy, because the branch below overwrites both record fields and the peaks
    // would otherwise change with them.
    const CQNTechvalue peakEnd = record.fResultMaxEnd;
    if (phase.higherOrderLaw) {
      const CQNTechvalue accAtBegin =
          GetAccelerationForce(phase.lawAccelerationSlowEnd, mass, counterbalance);
      const CQNTechvalue accAtEnd = GetAccelerationForce(phase.lawAccelerationFastEnd, mass, counterbalance);
      // Has to be saved before the next assignment replaces it. The end has no such field: its
      // force at maximum acceleration lives on only in peakEnd and the maxima taken from it.
      record.fResultMaxBeginMaxAcc = record.fResultMaxBegin;
      record.positiveMaxBeginMaxAcc = record.positiveMaxBegin;
      record.fResultMaxBegin =
          CombinePhaseForces(record.positiveMaxBegin, weightBegin, phase, accAtBegin, feed, frictionBegin);
      record.fResultMaxEnd =
          CombinePhaseForces(record.positiveMaxEnd, weightEnd, phase, accAtEnd, feed, frictionEnd);
    }

    // The effective force rests on the end value alone, and the higher-order branch above does not
    // touch it.
    const CPQCalc effEnd = ToChecked(record.fResultEffEnd, "33");
    squares += ToChecked(phase.phaseTime, "16") * (effEnd * effEnd);
    // Each maximum is kept on its own and may come from a different phase, so the single maxima
    // need not add up to fPeak.
    for (const CQNTechvalue* force : {&accMaxBegin, &accMaxEnd}) KeepLargerForce(maxFAcc, *force);
    for (const CQNTechvalue* force : {&weightBegin, &weightEnd}) KeepLargerForce(maxFW, *force);
    KeepLargerForce(maxFForce, feed);
    for (const CQNTechvalue* force : {&frictionBegin, &frictionEnd}) KeepLargerForce(maxFFrict, *force);
    KeepLargerForce(maxMass, mass);
    KeepLargerForce(fPeak, peakBegin);
    KeepLargerForce(fPeak, peakEnd);
    // Strictly longer: with a limit of 400, a phase of exactly 400 does not count. Peaks of 900
    // for a time of 100 and 500 for a time of 600 give fPeak 900 but fKbMax 500. If no phase is
    // long enough, fKbMax stays 0.
    if (phase.phaseTime.GetValue("17") > peakForceTime) {
      KeepLargerForce(fKbMax, peakBegin);
      KeepLargerForce(fKbMax, peakEnd);
    }

    // This point has its own acceleration and speed but borrows the weight and friction of the
    // phase end. Its force does not enter fPeak or fKbMax.
    const CQNTechvalue accForPMax = GetAccelerationForce(phase.accelerationForPMax, mass, counterbalance);
    record.fResultForPMax =
        CombinePhaseForces(record.positiveForPMax, weightEnd, phase, accForPMax, feed, frictionEnd);
    record.speedForPMax = phase.speedForPMax;
    // Traced last, once the fields assigned above are complete.
    record.Trace(recordIndent, report);
  }

  // The root mean square over time. Forces of 400 for a time of 1 and 0 for a time of 3 give
  // 160000 / 4 = 40000 and so 200, while the plain mean would be 100.
  cache->fEff = MakeResult("33", Pow(squares / ToChecked(data->GetTotalTime(), "16"), CPQCalc(0.5)));
  cache->maxMass = maxMass;
  cache->fPeak = fPeak;
  cache->fKbMax = fKbMax;
  cache->maxFAcc = maxFAcc;
  cache->maxFW = maxFW;
  cache->maxFForce = maxFForce;
  cache->maxFFrict = maxFFrict;
  report.AddLine("Results over all Phases ( motordependent ) :");
  cache->Trace(recordIndent, report);
  return created.release();
}

// ---- Required values ----

namespace {

// Calculates the cache with a null drive, which selects the simulated motor, and hands it over
// under its concrete type.
std::unique_ptr<CLinearDriveTechnicalSearchDataCache> SimulatedCache(
    CIntermediateLinearDriveController& controller, ACachedTechnicalSearchData* searchData,
    CSearchReport& report) {
  std::unique_ptr<ABaseTechnicalSearchDataCache> cache(
      controller.CalculateDriveCache(searchData, nullptr, controller.GetFilter(), " ", report));
  // Tested while the first pointer still owns the object, so a cache of another type is freed and
  // not lost.
  if (dynamic_cast<CLinearDriveTechnicalSearchDataCache*>(cache.get()) == nullptr) return nullptr;
  return std::unique_ptr<CLinearDriveTechnicalSearchDataCache>(
      static_cast<CLinearDriveTechnicalSearchDataCache*>(cache.release()));
}

// One required value with its page key, summary label and unit.
struct SRequiredForceValue {
  // WritePageValues files the value under this key, while WriteResultLabels uses the label of the
  // same row.
  const char* key;
  const char* label;
  const char* unit;
  CQNTechvalue value;
};

// Each call builds new search data and a new simulated cache, so the page values and the labels
// are each calculated afresh.
std::array<SRequiredForceValue, 4> CalculateRequiredForceValues(
    CIntermediateLinearDriveController& controller) {
  std::array<SRequiredForceValue, 4> values = {{
      {CIntermediateLinearDriveController::kAverageSpeedKey, "IDC_MITTLERE_GESCHWINDIGKEIT_LABEL", "21",
       CQNTechvalue("21", 0)},
      {CIntermediateLinearDriveController::kMaximumSpeedKey, "IDC_MAXIMALE_GESCHWINDIGKEIT_LABEL", "21",
       CQNTechvalue("21", 0)},
      {CIntermediateLinearDriveController::kEffectiveForceKey, "IDC_EFFEKTIVKRAFT_LABEL", "33",
       CQNTechvalue("33", 0)},
      {CIntermediateLinearDriveController::kMaximumForceKey, "IDC_MAXIMALKRAFT_LABEL", "33",
       CQNTechvalue("33", 0)},
  }};
  // The rows are passed by position, so their order must match the parameters of
  // CalculatePageValues. If the search data cannot be built, the values keep the 0 they start
  // with.
  controller.CalculatePageValues(values[0].value, values[1].value, values[2].value, values[3].value);
  return values;
}

}  // namespace

void CIntermediateLinearDriveController::CalculatePageValues(CQNTechvalue& averageSpeed,
                                                             CQNTechvalue& maximumSpeed,
                                                             CQNTechvalue& effectiveForce,
                                                             CQNTechvalue& maximumForce) {
  std::unique_ptr<ABaseTechnicalSearchData> created(CreateTechnicalSearchData());
  auto* data = dynamic_cast<CLinearDriveTechnicalSearchData*>(created.get());
  if (data == nullptr) return;
  CSearchReport report;
  if (TraceTechnicalSearchData(report, data, GetFilter())) {
    // The speeds are assigned before the cache is tried: if none results, they are new while the
    // two forces keep their former values.
    averageSpeed = data->averageSpeed;
    maximumSpeed = data->maxSpeed;
    if (const auto cache = SimulatedCache(*this, data, report)) {
      effectiveForce = cache->fEff;
      maximumForce = cache->fPeak;
    }
  }
  // The search data of a search that filed its drives' caches stays for the details pages.
  const auto* held = dynamic_cast<const ACachedTechnicalSearchData*>(GetSearchData());
  // Also reached after a failed build. The cast gives null both for no search data and for another
  // type, and in either case the new data moves in.
  if (held == nullptr || !held->HasCaches()) SetSearchData(std::move(created));
}

void CIntermediateLinearDriveController::WritePageValues(const CLunexString& path) {
  // Has to run before GetSearchData is read below, because this calculation is what leaves current
  // search data with the controller.
  for (const SRequiredForceValue& entry : CalculateRequiredForceValues(*this)) {
    const CLunexString text =
        FormatTechValueText(entry.value, GetUnitFormatTable(), entry.unit, false, false);
    (void)CQNSStore::SetString(JoinKey(path, entry.key), text);
  }
  // The forces include the simulated motor's moved parts: their mass is shown beside them.
  CQNTechvalue motorMass("28", 0.0);
  if (const auto* data = dynamic_cast<ALinearTechnicalSearchData*>(GetSearchData())) {
    const CQNTechvalue travel = GetProfileTravelRange(data->GetPhaseTable());
    // The empty type code is the one CalculateDriveCache uses without a drive, so the mass shown
    // belongs to the same simulated motor as the forces.
    motorMass =
        CServoLinearLoadCalculator(this).GetMovedMotorMassForType(GetFilter(), &travel, CLunexString());
  }
  (void)CQNSStore::SetString(JoinKey(path, kAssumedMotorMassKey),
                             FormatTechValueText(motorMass, GetUnitFormatTable(), "28", false, false));
}

CLunexString CIntermediateLinearDriveController::WriteResultLabels() {
  CLunexString text;
  // A value that could not be calculated still gets its line, with the 0 it started from.
  for (const SRequiredForceValue& line : CalculateRequiredForceValues(*this)) {
    text += GetAppText(line.label) + " " +
            FormatTechValueText(line.value, GetUnitFormatTable(), line.unit, true, true) + "<br>";
  }
  return text;
}

bool CIntermediateLinearDriveController::GetRequiredValues(double& maximum, double& rated,
                                                           ACachedTechnicalSearchData* searchData) {
  CSearchReport report;
  // Works on the caller's search data as it stands, which must already be built, and not on new
  // data as CalculatePageValues does.
  const auto cache = SimulatedCache(*this, searchData, report);
  if (!cache) return false;
  rated = cache->fEff.GetValue("33");
  maximum = cache->fPeak.GetValue("33");
  // Both outputs are assigned by now, so a false from here, unlike the one above, comes with
  // written values, for instance 0 and 0.
  return maximum > 0 || rated > 0;
}

void RegisterLinearDriveControllers() {
  ControllerRegistry& registry = GetMotorSelectionControllerRegistry();
  // Only the two concrete classes are entered, since the intermediate one has no factory to create
  // it by name.
  RegisterControllerClass(registry, CLinearLoadLinearDriveController::kRuntimeClass);
  RegisterControllerClass(registry, CFlyingCutOffLinearDriveController::kRuntimeClass);
}
