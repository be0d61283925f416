// CRotatingLoadRotaryDriveController.cpp - the rotary table's search data, the motor caches and
// the summary values of the motor-search page.
#include "motor-search/types/rotating-load/CRotatingLoadRotaryDriveController.h"
#include "motor-search/linear-load/ChainInputTrace.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <memory>
#include <string>
#include <utility>

#include "catalogue/store/CQNSStore.h"
#include "catalogue/units/UnitFormatTable.h"
#include "foundation/text/StoreKeys.h"
#include "mechanics/axis/ControllerRegistries.h"
#include "mechanics/controllers/CMechanicsController.h"
#include "mechanics/elements/CConnectionElement.h"
#include "mechanics/elements/CConnectionElementsController.h"
#include "mechanics/elements/CDataArray.h"
#include "mechanics/framework/PageUtilities.h"
#include "motion/evaluation/CSearchReport.h"
#include "motor-search/types/rotating-load/CRotaryDriveDetailsAssistent.h"
#include "motor-search/types/rotating-load/CRotaryDriveTechnicalTester.h"
#include "motor-search/types/servo-rotative/CRotativeTechnicalSearchData.h"
#include "motor-search/types/servo-rotative/CRotativeTechnicalSearchDataCache.h"
#include "motor-search/types/servo-rotative/RotativeCalc.h"
#include "motor-search/types/servo-rotative/ServoRotativeLimitChecks.h"
#include "selection-client/data/CDrive.h"
#include "selection-client/data/ISelectionApplicationData.h"
#include "selection-client/filters/ABaseFilter.h"

namespace {

std::unique_ptr<CObject> CreateRotatingLoadController() {
  return std::make_unique<CRotatingLoadRotaryDriveController>();
}

// The largest of the values.
CPQCalc Largest(std::initializer_list<CPQCalc> values) {
  // The first value is read before the loop starts, so the list must hold at least one. The loop
  // then compares that value with itself once, which changes nothing.
  CPQCalc largest = *values.begin();
  for (const CPQCalc& value : values) largest.Max(value);
  return largest;
}

// Both operands are converted to the given unit before they are added, so they may arrive in
// different units; the result is in that unit.
CQNTechvalue Sum(const CQNTechvalue& a, const CQNTechvalue& b, const char* unit) {
  return RotativeResult(unit, RotativeInUnit(a, unit) + RotativeInUnit(b, unit));
}

// The chain's scalings toward the motor: speeds in "64", accelerations in "85", inertias in "69".
CQNTechvalue ChainSpeed(const CConnectionElementChain& chain, const CQNTechvalue& speed) {
  // The speed is rebuilt in "64" before the chain gets it, whereas the acceleration and inertia
  // helpers below hand their value on as it comes. In all three only the result's unit is set
  // here, with 0 as its start value.
  const CQNTechvalue input("64", speed.GetValue("64"));
  CQNTechvalue result("64", 0);
  chain.TransformSpeed(input, result, false);
  return result;
}

CQNTechvalue ChainAcceleration(const CConnectionElementChain& chain, const CQNTechvalue& acceleration) {
  CQNTechvalue result("85", 0);
  chain.TransformAcceleration(acceleration, result, false);
  return result;
}

CQNTechvalue ChainInertia(const CConnectionElementChain& chain, const CQNTechvalue& inertia) {
  CQNTechvalue result("69", 0);
  chain.ReduceInertia(inertia, result, false);
  return result;
}

// The chain's own torque for the load-side acceleration plus the load torque carried through it,
// motoring or braking.
CQNTechvalue MotorSideTorque(const CConnectionElementChain& chain, const CQNTechvalue& acceleration,
                             const CQNTechvalue& loadTorque, int motors, bool braking) {
  // The acceleration must be the load-side one, not a value already scaled by ChainAcceleration.
  // The load torque must already fit the direction: GetMotoringTorque for braking false,
  // GetBrakingTorque for true, because the mechanics efficiency is not applied here.
  const CQNTechvalue own = braking ? chain.GetAccelerationTorque2(acceleration, false)
                                   : chain.GetAccelerationTorque(acceleration, false);
  return Sum(own, chain.TransformTorqueEx(loadTorque, motors, braking, false), "37");
}

// One of the five summary values, with its page key, label key and unit.
struct SPageValue {
  const char* key;
  const char* label;
  const char* unit;
  CQNTechvalue value;
};

// The five values in the order the page keys are written.
std::array<SPageValue, 5> CalculateSummary(CRotatingLoadRotaryDriveController& controller) {
  // Each value starts at 0 in its page unit, so a calculation that ends early still leaves
  // something to format. A call runs the whole calculation again and may replace the controller's
  // held search data, see CalculatePageValues.
  std::array<SPageValue, 5> values = {{
      {"DLGDATA.DLGVARS.IDD_MOTORSEARCH.AVERAGE_SPEED", "IDC_MITTLERE_DREHZAHL_LABEL", "64",
       CQNTechvalue("64", 0)},
      {"DLGDATA.DLGVARS.IDD_MOTORSEARCH.MAXIMUM_SPEED", "IDC_MAXIMALE_DREHZAHL_LABEL", "64",
       CQNTechvalue("64", 0)},
      {"DLGDATA.DLGVARS.IDD_MOTORSEARCH.MAXIMUM_INERTIA", "IDC_EXT_MASSENTRAEGHEIT_LABEL", "69",
       CQNTechvalue("69", 0)},
      {"DLGDATA.DLGVARS.IDD_MOTORSEARCH.EFFECTIVE_TORQUE", "IDC_MIN_EFFEKTIVMOMENT_LABEL", "37",
       CQNTechvalue("37", 0)},
      {"DLGDATA.DLGVARS.IDD_MOTORSEARCH.MAXIMUM_TORQUE", "IDC_MIN_MAXIMALMOMENT_LABEL", "37",
       CQNTechvalue("37", 0)},
  }};
  // The parameters do not follow the array: the inertia has index 2 but is the last argument, and
  // the two torques at 3 and 4 come before it. Reordering the array means changing this call and
  // the index list in WriteResultLabels too.
  controller.CalculatePageValues(values[0].value, values[1].value, values[3].value, values[4].value,
                                 values[2].value);
  return values;
}

}  // namespace

const CRuntimeClass CRotatingLoadRotaryDriveController::kRuntimeClass = {
    CRotatingLoadRotaryDriveController::kClassName, 1, &CreateRotatingLoadController};

void RegisterRotatingLoadControllers() {
  RegisterControllerClass(GetMotorSelectionControllerRegistry(),
                          CRotatingLoadRotaryDriveController::kRuntimeClass);
}

ABaseTechnicalTester* CRotatingLoadRotaryDriveController::CreateTester(ABaseFilter* filter,
                                                                       ABaseTechnicalSearchData* searchData) {
  return new CRotaryDriveTechnicalTester(this, filter, searchData);
}

CDetailsAssistent* CRotatingLoadRotaryDriveController::CreateDetailsAssistant() {
  return new CRotaryDriveDetailsAssistent();
}

// The caller owns the object; CalculatePageValues puts it straight into a unique_ptr.
// BuildTechnicalSearchData and CalculateDriveCache cast their argument to this type and give up on
// any other, so the three must change together.
ABaseTechnicalSearchData* CRotatingLoadRotaryDriveController::CreateTechnicalSearchData() {
  return new CRotativeTechnicalSearchData();
}

void CRotatingLoadRotaryDriveController::TraceMechanicsInputs(const CLunexString& indent,
                                                              CSearchReport& report) {
  const struct {
    const char* label;
    const char* key;
    const char* unit;
  } inputs[] = {
      {"J Tisch :", "MID_TABLE_INERTIA", "69"},        {"m Tisch :", "MID_TABLE_MASS", "28"},
      {"mu reib :", "MID_TABLE_FRICTION_FACTOR", "1"}, {"D Lager :", "MID_TABLE_DIAMETER", "4"},
      {"J Werk :", "MID_WORKPIECE_INERTIA", "69"},     {"m Werk :", "MID_WORKPIECE_MASS", "28"},
      {"Efficiency :", "MID_EFFICIENCY", "1"},         {"M Zus.1 :", "MID_TABLE_TORQUE", "37"},
      {"F Zus.1 :", "MID_ADDITIONAL_FORCE", "33"},     {"s Zus.1 :", "MID_ADDITIONAL_DISTANCE", "3"}};
  // The numbers appear in the units of the list, which need not be those of the formulas: the
  // diameter is traced in "4" but enters GetConstantLoadTorque in "3". Convert it before checking
  // a torque by hand against the report.
  for (const auto& input : inputs) {
    const CQNTechvalue value = GetMechanicsValue(input.key, input.unit);
    report.AddLine(indent + input.label + FormatNumber(&value));
  }
}

// ---- The load's parts ----

CQNTechvalue CRotatingLoadRotaryDriveController::GetLoadInertia(const CRotativePhaseTechnicalValues& phase) {
  // This is the load alone, neither reduced through the chain nor divided among the motors. The
  // phase's share is a single field with no begin or end variant, so both calls that
  // BuildTechnicalSearchData makes for a phase give the same inertia.
  const CPQCalc table = RotativeInUnit(GetMechanicsValue("MID_TABLE_INERTIA", "69"), "69");
  const CPQCalc workpiece = RotativeInUnit(GetMechanicsValue("MID_WORKPIECE_INERTIA", "69"), "69");
  return RotativeResult("69", (table + workpiece) + RotativeInUnit(phase.AdditionalInertia, "69"));
}

CQNTechvalue CRotatingLoadRotaryDriveController::GetConstantLoadTorque() {
  const auto value = [this](const char* key, const char* unit) {
    return RotativeInUnit(GetMechanicsValue(key, unit), unit);
  };
  // The efficiency divides the friction and the torque of the additional force, but not the table
  // torque, which is added as entered. At 0 both divisions are invalid; BuildTechnicalSearchData
  // refuses such input once its values are traced.
  const CPQCalc eta = value("MID_EFFICIENCY", "1");
  const CPQCalc mass = value("MID_TABLE_MASS", "28") + value("MID_WORKPIECE_MASS", "28");
  // Bearing friction: the weight of table and workpiece times the friction factor, acting at half
  // the diameter. With a total mass of 150, a factor of 0.01, a diameter of 1 and an efficiency of
  // 0.9 this is 14.715 / 1.8 = 8.175. A table torque of 2 and a force of 90 at distance 0.1 then
  // add 2 and 10, giving 20.175.
  const CPQCalc friction =
      (mass * value("MID_TABLE_FRICTION_FACTOR", "1") * 9.81 * value("MID_TABLE_DIAMETER", "3")) /
      (eta * 2.0);
  const CPQCalc withTorque = friction + value("MID_TABLE_TORQUE", "37");
  return RotativeResult(
      "37", withTorque + (value("MID_ADDITIONAL_FORCE", "33") * value("MID_ADDITIONAL_DISTANCE", "3")) / eta);
}

CQNTechvalue CRotatingLoadRotaryDriveController::GetPhaseTorque(const CRotativePhaseTechnicalValues& phase) {
  // The phase torque is always raised by the efficiency, whatever the kind of phase.
  // CalculateResultTorque later decides whether it loads the motor or helps it to brake.
  const CPQCalc eta = RotativeInUnit(GetMechanicsValue("MID_EFFICIENCY", "1"), "1");
  return RotativeResult("37", RotativeInUnit(phase.Torque, "37") / eta);
}

CQNTechvalue CRotatingLoadRotaryDriveController::GetMotoringTorque(const CQNTechvalue& inertia,
                                                                   const CQNTechvalue& acceleration) {
  // While accelerating, the motor also supplies the losses, so the efficiency divides.
  // Acceleration 10, inertia 2 and efficiency 0.8 give 25; GetBrakingTorque gives 16 for the same
  // numbers.
  const CPQCalc eta = RotativeInUnit(GetMechanicsValue("MID_EFFICIENCY", "1"), "1");
  return RotativeResult("37", RotativeInUnit(acceleration, "85") * (RotativeInUnit(inertia, "69") / eta));
}

CQNTechvalue CRotatingLoadRotaryDriveController::GetBrakingTorque(const CQNTechvalue& inertia,
                                                                  const CQNTechvalue& acceleration) {
  // While braking, the losses take up part of the load's torque, so the efficiency multiplies and
  // less reaches the motor.
  const CPQCalc eta = RotativeInUnit(GetMechanicsValue("MID_EFFICIENCY", "1"), "1");
  return RotativeResult("37", (RotativeInUnit(acceleration, "85") * RotativeInUnit(inertia, "69")) * eta);
}

CQNTechvalue CRotatingLoadRotaryDriveController::GetPhaseMotoringTorque(
    const CRotativePhaseTechnicalValues& phase, const CQNTechvalue& inertia, bool useMaximum) {
  // The caller must set the phase's EvaluateAtBegin first and pass the inertia of the same end:
  // the acceleration getters are read once for the begin and once for the end of a phase. The same
  // holds for GetPhaseBrakingTorque.
  return GetMotoringTorque(inertia, useMaximum ? phase.GetAccelerationMax() : phase.GetAccelerationEff());
}

CQNTechvalue CRotatingLoadRotaryDriveController::GetPhaseBrakingTorque(
    const CRotativePhaseTechnicalValues& phase, const CQNTechvalue& inertia, bool useMaximum) {
  return GetBrakingTorque(inertia, useMaximum ? phase.GetAccelerationMax() : phase.GetAccelerationEff());
}

// ---- The search data ----

bool CRotatingLoadRotaryDriveController::BuildTechnicalSearchData(ABaseTechnicalSearchData* searchData,
                                                                  ABaseFilter* filter,
                                                                  CSearchReport& report) {
  // The base class goes first. If it fails, or the data is of another type, the method returns
  // before the phase records below are cleared.
  if (!CMotorSelectionController::BuildTechnicalSearchData(searchData, filter, report)) return false;
  auto* data = dynamic_cast<CRotativeTechnicalSearchData*>(searchData);
  if (data == nullptr) return false;

  // Without a mechanics page the chain is empty and every keyed value 0.
  CConnectionElementChain chain;
  const auto* mechanics = dynamic_cast<const CMechanicsController*>(GetMechanicsController());
  if (mechanics != nullptr && mechanics->GetConnectionElementsController() != nullptr)
    mechanics->GetConnectionElementsController()->CopyConnectionElements(chain);
  TraceChainInputData(chain, report);
  // The chain's own inertia does not depend on the phase, so it is read once and added to the
  // reduced load inertia of each phase below.
  const CPQCalc chainInertia = RotativeInUnit(chain.GetTotalInertia(false), "69");
  // The maxima start at 0, so a negative phase value cannot become the stored top value.
  CPQCalc topSpeed(0.0), topInertia(0.0), topForce(0.0), totalTime(0.0), timeSpeed(0.0);
  int motors = 1;
  // A number that cannot be read counts as one motor. A stored 0 or negative number does get
  // through here and is refused at the end of the method.
  if (GetMechanicsController() != nullptr && !GetMechanicsInt("MID_NUMBER_OF_MOTORS", motors)) motors = 1;

  // Without this, building the same object twice would append a second set of records.
  // CalculateDriveCache pairs records and phases by index, so the loop must add exactly one record
  // for each phase, in phase order.
  data->PhaseData.clear();
  // One record for all phases: a phase without a higher-order law keeps the law values of the
  // last one with it, which readers look at only under the flag.
  CRotativeTechnicalSearchDataPhaseData PD;
  std::vector<CRotativePhaseTechnicalValues>& phases = data->GetPhaseValues();
  for (size_t k = 0; k < phases.size(); ++k) {
    CRotativePhaseTechnicalValues& P = phases[k];
    report.AddLine(" ---------------- Calculation of Phase Nr. " + std::to_string(k) + " ------------------");
    PD.HigherOrderLaw = P.HigherOrderLaw;
    PD.SpeedForTMax = ChainSpeed(chain, P.SpeedForTMax);

    // A switch on the phase itself: the speed and acceleration getters below are read for the
    // begin until it is turned off further down. Moving a getter call across that line would
    // silently mix the two ends. After the loop each phase is left switched to its end.
    P.EvaluateAtBegin = true;
    const CQNTechvalue beginSpeed = ChainSpeed(chain, P.GetSpeed());
    const CQNTechvalue beginInertia = GetLoadInertia(P);
    // The reduced inertia serves only JBegin. The torques below start from the unreduced load
    // inertia, because TransformTorqueEx carries the finished torque through the chain; using the
    // reduced one would count the chain twice.
    const CQNTechvalue beginReduced = ChainInertia(chain, beginInertia);
    PD.AccMaxBegin = ChainAcceleration(chain, P.GetAccelerationMax());
    PD.AccEffBegin = ChainAcceleration(chain, P.GetAccelerationEff());
    // The chain's own torque, motoring (cm) and braking (cb), is kept apart from the load's (lm,
    // lb) because the record stores it separately as well as in the sums. These calls take the
    // load-side acceleration, not the scaled PD values.
    const CQNTechvalue cmMax = chain.GetAccelerationTorque(P.GetAccelerationMax(), false);
    const CQNTechvalue cmEff = chain.GetAccelerationTorque(P.GetAccelerationEff(), false);
    const CQNTechvalue cbMax = chain.GetAccelerationTorque2(P.GetAccelerationMax(), false);
    const CQNTechvalue cbEff = chain.GetAccelerationTorque2(P.GetAccelerationEff(), false);
    const CQNTechvalue lmMax =
        chain.TransformTorqueEx(GetPhaseMotoringTorque(P, beginInertia, true), motors, false, false);
    const CQNTechvalue lmEff =
        chain.TransformTorqueEx(GetPhaseMotoringTorque(P, beginInertia, false), motors, false, false);
    const CQNTechvalue lbMax =
        chain.TransformTorqueEx(GetPhaseBrakingTorque(P, beginInertia, true), motors, true, false);
    const CQNTechvalue lbEff =
        chain.TransformTorqueEx(GetPhaseBrakingTorque(P, beginInertia, false), motors, true, false);
    // The phase torque is carried over once, without a motoring or braking variant, and stays out
    // of the sums below. CalculateResultTorque adds it later with the sign that the kind of phase
    // requires.
    PD.MForce = chain.TransformTorque(GetPhaseTorque(P), motors, false);
    topForce = Largest({topForce, RotativeInUnit(PD.MForce, "37")});
    PD.MAccMaxBegin = Sum(cmMax, lmMax, "37");
    PD.MAccEffBegin = Sum(cmEff, lmEff, "37");
    PD.MDecMaxBegin = Sum(cbMax, lbMax, "37");
    PD.MDecEffBegin = Sum(cbEff, lbEff, "37");
    // The separate chain share is stored for the begin of the phase only; at the end it goes
    // straight into the sums.
    PD.MAccMaxConnection = cmMax;
    PD.MAccEffConnection = cmEff;
    PD.MDecMaxConnection = cbMax;
    PD.MDecEffConnection = cbEff;

    // From here on the same values are read again for the end of the phase.
    P.EvaluateAtBegin = false;
    const CQNTechvalue endSpeed = ChainSpeed(chain, P.GetSpeed());
    const CQNTechvalue endInertia = GetLoadInertia(P);
    const CQNTechvalue endReduced = ChainInertia(chain, endInertia);
    PD.AccMaxEnd = ChainAcceleration(chain, P.GetAccelerationMax());
    PD.AccEffEnd = ChainAcceleration(chain, P.GetAccelerationEff());
    PD.MAccMaxEnd =
        Sum(chain.GetAccelerationTorque(P.GetAccelerationMax(), false),
            chain.TransformTorqueEx(GetPhaseMotoringTorque(P, endInertia, true), motors, false, false), "37");
    PD.MAccEffEnd = Sum(
        chain.GetAccelerationTorque(P.GetAccelerationEff(), false),
        chain.TransformTorqueEx(GetPhaseMotoringTorque(P, endInertia, false), motors, false, false), "37");
    PD.MDecMaxEnd =
        Sum(chain.GetAccelerationTorque2(P.GetAccelerationMax(), false),
            chain.TransformTorqueEx(GetPhaseBrakingTorque(P, endInertia, true), motors, true, false), "37");
    PD.MDecEffEnd =
        Sum(chain.GetAccelerationTorque2(P.GetAccelerationEff(), false),
            chain.TransformTorqueEx(GetPhaseBrakingTorque(P, endInertia, false), motors, true, false), "37");

    // The speed for TMax counts beside both end speeds, so NMax covers it even where it lies above
    // them.
    topSpeed = Largest({topSpeed, RotativeInUnit(beginSpeed, "64"), RotativeInUnit(endSpeed, "64"),
                        RotativeInUnit(PD.SpeedForTMax, "64")});
    PD.AverageSpeed = ChainSpeed(chain, P.AverageSpeed);
    // Speeds are weighted by time for the average: 2 time units at 100 and 3 at 0 give 200 / 5 =
    // 40, not 50.
    timeSpeed += RotativeInUnit(P.PhaseTime, "16") * RotativeInUnit(PD.AverageSpeed, "64");
    totalTime += RotativeInUnit(P.PhaseTime, "16");

    PD.DCBusSpeedForPMax = ChainSpeed(chain, P.SpeedForPMax);
    const CQNTechvalue& aP = P.AccelerationForPMax;
    PD.DCBusAccForPMax = ChainAcceleration(chain, aP);
    // The PMax point has one acceleration, worked out for both directions because the kind of
    // phase is only looked at when the motor's cache is built. It uses the inertia at the phase's
    // end.
    PD.DCBusMAccForPMax = MotorSideTorque(chain, aP, GetMotoringTorque(endInertia, aP), motors, false);
    PD.DCBusMDecForPMax = MotorSideTorque(chain, aP, GetBrakingTorque(endInertia, aP), motors, true);

    const double n = static_cast<double>(motors);
    // The external inertia that one motor sees: the chain's plus the reduced load, shared equally.
    // A chain inertia of 0.002 and a load of 0.010 on two motors give 0.006 each.
    PD.JBegin = RotativeResult("69", (chainInertia + RotativeInUnit(beginReduced, "69")) / n);
    PD.JEnd = RotativeResult("69", (chainInertia + RotativeInUnit(endReduced, "69")) / n);
    topInertia = Largest({topInertia, RotativeInUnit(PD.JBegin, "69"), RotativeInUnit(PD.JEnd, "69")});

    if (P.HigherOrderLaw) {
      // A higher-order law brings its own accelerations for the two ends, each paired with the
      // inertia of its end. They are fields, so the EvaluateAtBegin switch plays no part here.
      const CQNTechvalue& a0 = P.AccelerationAtBegin;
      const CQNTechvalue& a1 = P.AccelerationAtEnd;
      PD.AccLawBegin = ChainAcceleration(chain, a0);
      PD.AccLawEnd = ChainAcceleration(chain, a1);
      PD.MAccLawBegin = MotorSideTorque(chain, a0, GetMotoringTorque(beginInertia, a0), motors, false);
      PD.MAccLawEnd = MotorSideTorque(chain, a1, GetMotoringTorque(endInertia, a1), motors, false);
      PD.MDecLawBegin = MotorSideTorque(chain, a0, GetBrakingTorque(beginInertia, a0), motors, true);
      PD.MDecLawEnd = MotorSideTorque(chain, a1, GetBrakingTorque(endInertia, a1), motors, true);
    }
    PD.PhaseTime = RotativeResult("16", RotativeInUnit(P.PhaseTime, "16"));
    PD.BeginSpeed = beginSpeed;
    PD.EndSpeed = endSpeed;
    data->AddPhaseData(PD);
    PD.Trace("    ", report);
  }

  // Friction and additional loads are the same in every phase, so one motor-side value serves them
  // all; CalculateDriveCache passes it to each result torque.
  data->MFrict = chain.TransformTorque(GetConstantLoadTorque(), motors, false);
  data->AccMax = GetMaxAngularAcceleration(phases);
  data->MaxMForce = RotativeResult("37", topForce);
  data->NMax = RotativeResult("64", topSpeed);
  data->JMax = RotativeResult("69", topInertia);
  data->NAvg = RotativeResult("64", timeSpeed / totalTime);
  // The effective torque in CalculateDriveCache divides by this time, so the search data must be
  // built before any motor's cache.
  data->GetTotalTime() = RotativeResult("16", totalTime);
  data->TraceGlobalValues(report);

  // With an efficiency at 0 every load torque is an invalid 0, with no motor none is shared:
  // every drive would pass unloaded.
  const char* invalid = nullptr;
  // Written as a negated comparison so that 0 and negative values are refused together. The test
  // comes after the tracing, so the report still shows the calculated values of refused input, and
  // the data stays filled although the method returns false.
  if (!(RotativeInUnit(GetMechanicsValue("MID_EFFICIENCY", "1"), "1") > 0.0))
    invalid = "MID_EFFICIENCY";
  else if (motors < 1)
    invalid = "MID_NUMBER_OF_MOTORS";
  // Only the first invalid input is named, the efficiency before the number of motors. The report
  // line carries the key, while the error text is the general translated message.
  if (invalid != nullptr) {
    report.AddLine(CLunexString(kInvalidInputLine) + invalid);
    report.SetErrorText(Translate(kInvalidInputMessage));
    return false;
  }
  return true;
}

// ---- The motor's cache ----

CQNTechvalue CRotatingLoadRotaryDriveController::CalculateResultTorque(
    const CQNTechvalue& phaseTorque, bool& positive, const CRotativePhaseTechnicalValues& phase,
    const CQNTechvalue& accelerationTorque, const CQNTechvalue& decelerationTorque,
    const CQNTechvalue& constantTorque, const CQNTechvalue& motorTorque) {
  // Only amounts enter the formulas; the sign of an input is dropped, and the kind of phase alone
  // decides what is added and what is subtracted.
  const auto magnitude = [](const CQNTechvalue& value) {
    const CPQCalc number = RotativeInUnit(value, "37");
    return number.Abs();
  };
  CPQCalc result(0.0);
  // Friction and phase torque load an accelerating motor but help a braking one. A brake phase
  // with friction 3, phase torque 2, deceleration torque 10 and motor torque 4 gives 5 - 14 = -9,
  // returned as 9 with positive set to false. A waiting table has no friction share, and a phase
  // of no known kind gives 0.
  if (phase.IsAccelerationPhase())
    result = magnitude(accelerationTorque) + magnitude(constantTorque) + magnitude(phaseTorque) +
             magnitude(motorTorque);
  else if (phase.IsConstantPhase() || phase.IsStarterPhase())
    result = magnitude(phaseTorque) + magnitude(constantTorque);
  else if (phase.IsBrakePhase())
    result = (magnitude(constantTorque) + magnitude(phaseTorque)) - magnitude(decelerationTorque) -
             magnitude(motorTorque);
  else if (phase.IsWaitPhase())
    result = magnitude(phaseTorque);
  const CQNTechvalue stored = RotativeResult("37", result);
  // The direction leaves only through this flag, since the returned torque is an absolute value. A
  // result of exactly 0 counts as positive.
  positive = stored.GetValue("37") >= 0.0;
  return CQNTechvalue("37", std::abs(stored.GetValue("37")));
}

ABaseTechnicalSearchDataCache* CRotatingLoadRotaryDriveController::CalculateDriveCache(
    ACachedTechnicalSearchData* searchData, CDrive* drive, ABaseFilter* filter,
    const CLunexString& /*indent*/, CSearchReport& report) {
  auto* data = dynamic_cast<CRotativeTechnicalSearchData*>(searchData);
  if (data == nullptr) return nullptr;
  // The unique_ptr frees the cache on each early return; only the release at the end hands it to
  // the caller. The caller gets null for data of another type or a motor without inertia and must
  // check for it.
  std::unique_ptr<ABaseTechnicalSearchDataCache> created(data->CreateCache());
  auto* cache = dynamic_cast<CRotativeTechnicalSearchDataCache*>(created.get());
  if (cache == nullptr) return nullptr;

  CPQCalc motorInertia(0.0), brakeInertia(0.0);
  // With a drive, its own inertia and that of its brake count. Without one, the calculation runs
  // for the application's dummy motor, which has no brake share; this is how the page values and
  // GetRequiredValues arrive at torques before a motor is chosen.
  if (drive != nullptr) {
    motorInertia = ReadDriveValue(*drive, "J");
    if (filter != nullptr) {
      // The result of the search is ignored because the inertia starts at 0: if no brake fills it
      // in, nothing is added to the rotor.
      CQNTechvalue inertia("69", 0), torque("37", 0);
      (void)filter->GetHoldingBrakeOption().FindBrake(inertia, torque, drive->GetMotor(),
                                                      CQNTechvalue("37", 0));
      brakeInertia = RotativeInUnit(inertia, "69");
    }
  } else if (ISelectionApplicationData* application = GetSelectionApplicationData()) {
    motorInertia = CPQCalc(application->GetDummyMotorValue("SERVO_ROTATIVE", "J"));
  }
  const CPQCalc rotorInertia = motorInertia + brakeInertia;
  // A motor without inertia would make every ratio an invalid 0 that passes any range.
  if (!(rotorInertia > 0.0)) {
    report.AddLine("Invalid motor value: J");
    return nullptr;
  }

  CPQCalc topAcceleration(0.0), topDeceleration(0.0), topTorque(0.0), squares(0.0);
  using CP = CRotativeTechnicalSearchDataCachePhaseData;
  std::vector<CRotativePhaseTechnicalValues>& phases = data->GetPhaseValues();
  // Taking the shorter length keeps the index valid in both lists should they differ, for example
  // when phases were changed after the search data was built.
  const size_t count = std::min(phases.size(), data->PhaseData.size());
  for (size_t k = 0; k < count; ++k) {
    CRotativePhaseTechnicalValues& P = phases[k];
    const CRotativeTechnicalSearchDataPhaseData& PD = data->PhaseData[k];
    CP& Q = cache->AddPhase();
    report.AddLine(" ---------------- Calculation of Phase Nr. " + std::to_string(k) + "------------------");
    // The torque for turning the rotor and brake themselves. It needs the motor-side accelerations
    // of the record; the load-side ones of the phase would leave out the chain's ratio.
    const auto motorTorque = [&rotorInertia](const CQNTechvalue& acceleration) {
      return RotativeResult("37", rotorInertia * RotativeInUnit(acceleration, "85"));
    };
    bool flags[CP::kResultPointCount] = {true, true, true, true, true};

    // The torques in the record are already separate for begin and end. The switch is set again
    // because CalculateResultTorque asks the phase for its kind.
    P.EvaluateAtBegin = true;
    const CQNTechvalue mmMaxBegin = motorTorque(PD.AccMaxBegin);
    const CQNTechvalue mmEffBegin = motorTorque(PD.AccEffBegin);
    const CQNTechvalue maxBegin = CalculateResultTorque(PD.MForce, flags[CP::kMaxBegin], P, PD.MAccMaxBegin,
                                                        PD.MDecMaxBegin, data->MFrict, mmMaxBegin);
    const CQNTechvalue effBegin = CalculateResultTorque(PD.MForce, flags[CP::kEffBegin], P, PD.MAccEffBegin,
                                                        PD.MDecEffBegin, data->MFrict, mmEffBegin);
    P.EvaluateAtBegin = false;
    const CQNTechvalue mmMaxEnd = motorTorque(PD.AccMaxEnd);
    const CQNTechvalue mmEffEnd = motorTorque(PD.AccEffEnd);
    const CQNTechvalue maxEnd = CalculateResultTorque(PD.MForce, flags[CP::kMaxEnd], P, PD.MAccMaxEnd,
                                                      PD.MDecMaxEnd, data->MFrict, mmMaxEnd);
    const CQNTechvalue effEnd = CalculateResultTorque(PD.MForce, flags[CP::kEffEnd], P, PD.MAccEffEnd,
                                                      PD.MDecEffEnd, data->MFrict, mmEffEnd);
    // These calls overwrite the maximum flags of both ends on purpose: Q stores the law torques as
    // its maxima below, and each flag must describe the torque beside it. They therefore have to
    // follow the ordinary calls.
    if (PD.HigherOrderLaw) {
      Q.MResultLawBegin = CalculateResultTorque(PD.MForce, flags[CP::kMaxBegin], P, PD.MAccLawBegin,
                                                PD.MDecLawBegin, data->MFrict, motorTorque(PD.AccLawBegin));
      Q.MResultLawEnd = CalculateResultTorque(PD.MForce, flags[CP::kMaxEnd], P, PD.MAccLawEnd, PD.MDecLawEnd,
                                              data->MFrict, motorTorque(PD.AccLawEnd));
      Q.MResultLawEff = effBegin;
    }
    // The effective torque at the phase's end stands for the whole phase, squared and weighted by
    // its time.
    squares += RotativeInUnit(P.PhaseTime, "16") * Pow(RotativeInUnit(effEnd, "37"), 2.0);
    topTorque = Largest({topTorque, RotativeInUnit(maxBegin, "37"), RotativeInUnit(maxEnd, "37")});
    const auto signedSum = [](const CQNTechvalue& a, const CQNTechvalue& b) {
      return RotativeInUnit(a, "37") + RotativeInUnit(b, "37");
    };
    // Signed sums of the rotor's torque and that of chain and load, without friction or phase
    // torque. Both directions are collected from each phase, whatever its kind, so MaxMAcc and
    // MaxMDec are not the torques the motor finally delivers; that is MMax.
    topAcceleration = Largest({topAcceleration, signedSum(mmMaxBegin, PD.MAccMaxBegin),
                               signedSum(mmEffBegin, PD.MAccEffBegin), signedSum(mmMaxEnd, PD.MAccMaxEnd),
                               signedSum(mmEffEnd, PD.MAccEffEnd)});
    topDeceleration = Largest({topDeceleration, signedSum(mmMaxBegin, PD.MDecMaxBegin),
                               signedSum(mmEffBegin, PD.MDecEffBegin), signedSum(mmMaxEnd, PD.MDecMaxEnd),
                               signedSum(mmEffEnd, PD.MDecEffEnd)});

    // The loop relies on the begin and end points lying next to each other in the enumeration,
    // from kMaxBegin to kEffEnd. The flag for PMax is written directly by the call further down.
    for (int point = CP::kMaxBegin; point <= CP::kEffEnd; ++point) Q.ResultFlags[point] = flags[point];
    Q.MResultEffBegin = effBegin;
    Q.MResultEffEnd = effEnd;
    Q.PhaseTime = RotativeResult("16", RotativeInUnit(P.PhaseTime, "16"));
    Q.MMotorAccMaxBegin = mmMaxBegin;
    Q.MMotorAccEffBegin = mmEffBegin;
    Q.MMotorAccMaxEnd = mmMaxEnd;
    Q.MMotorAccEffEnd = mmEffEnd;
    Q.MResultMaxBegin = PD.HigherOrderLaw ? Q.MResultLawBegin : maxBegin;
    Q.MResultMaxEnd = PD.HigherOrderLaw ? Q.MResultLawEnd : maxEnd;
    Q.MResultForPMax =
        CalculateResultTorque(PD.MForce, Q.ResultFlags[CP::kForPMax], P, PD.DCBusMAccForPMax,
                              PD.DCBusMDecForPMax, data->MFrict, motorTorque(PD.DCBusAccForPMax));
    Q.Trace("    ", report);
  }

  cache->JBrake = RotativeResult("69", brakeInertia);
  cache->MaxMAcc = RotativeResult("37", topAcceleration);
  cache->MaxMDec = RotativeResult("37", topDeceleration);
  cache->MMax = RotativeResult("37", topTorque);
  // Root mean square over the cycle: torque 10 for 2 time units and 0 for 3 give the root of 200 /
  // 5, about 6.32.
  cache->MEff = RotativeResult("37", Pow(squares / RotativeInUnit(data->GetTotalTime(), "16"), 0.5));
  // JMax is already the share of one motor, so it is compared with one rotor including its brake:
  // 0.06 against 0.004 gives 15. The inertia test near the top keeps the divisor above 0.
  cache->JExtJM = RotativeResult("1", RotativeInUnit(data->JMax, "69") / rotorInertia);
  cache->Trace("", report);
  return created.release();
}

// ---- Page values ----

void CRotatingLoadRotaryDriveController::CalculatePageValues(CQNTechvalue& averageSpeed,
                                                             CQNTechvalue& maximumSpeed,
                                                             CQNTechvalue& effectiveTorque,
                                                             CQNTechvalue& maximumTorque,
                                                             CQNTechvalue& maximumInertia) {
  // The outputs are written only as far as the calculation gets, so callers must preset them. If
  // the search data fails, all five stay as they were; if only the cache is missing, speeds and
  // inertia are set and the torques are not.
  std::unique_ptr<ABaseTechnicalSearchData> created(CreateTechnicalSearchData());
  auto* data = dynamic_cast<CRotativeTechnicalSearchData*>(created.get());
  if (data == nullptr) return;
  CSearchReport report;
  if (TraceTechnicalSearchData(report, data, GetFilter())) {
    averageSpeed = data->NAvg;
    maximumSpeed = data->NMax;
    maximumInertia = data->JMax;
    // No drive is passed, so the torques hold for the dummy motor. The cache is freed at the end
    // of this block and never filed with the search data.
    std::unique_ptr<ABaseTechnicalSearchDataCache> cache(
        CalculateDriveCache(data, nullptr, GetFilter(), " ", report));
    if (const auto* rotative = dynamic_cast<const CRotativeTechnicalSearchDataCache*>(cache.get())) {
      effectiveTorque = rotative->MEff;
      maximumTorque = rotative->MMax;
    }
  }
  // The search data of a search that filed its drives' caches stays for the details pages.
  const auto* held = dynamic_cast<const ACachedTechnicalSearchData*>(GetSearchData());
  // The fresh data is held even if building it failed. Once moved, the controller owns it, so
  // neither created nor data may be used after this line.
  if (held == nullptr || !held->HasCaches()) SetSearchData(std::move(created));
}

void CRotatingLoadRotaryDriveController::WritePageValues(const CLunexString& path) {
  for (const SPageValue& entry : CalculateSummary(*this)) {
    (void)CQNSStore::SetString(
        JoinKey(path, entry.key),
        FormatTechValueText(entry.value, GetUnitFormatTable(), entry.unit, false, false));
  }
  // The torques include the simulated motor's acceleration: the page names its inertia beside them.
  ISelectionApplicationData* application = GetSelectionApplicationData();
  // The same value that CalculateDriveCache reads when it has no drive, so the page shows the
  // inertia its torques were calculated with. Without application data it is 0, and the torques
  // are then 0 as well.
  const CQNTechvalue motor(
      "69", application != nullptr ? application->GetDummyMotorValue("SERVO_ROTATIVE", "J") : 0.0);
  (void)CQNSStore::SetString(JoinKey(path, kAssumedMotorInertiaKey),
                             FormatTechValueText(motor, GetUnitFormatTable(), "69", false, false));
}

CLunexString CRotatingLoadRotaryDriveController::WriteResultLabels() {
  const std::array<SPageValue, 5> values = CalculateSummary(*this);
  CLunexString text;
  // The summary lists the inertia last.
  for (const size_t index : {0, 1, 3, 4, 2}) {
    const SPageValue& line = values[index];
    // The break goes before every line but the first, so the text neither starts nor ends with
    // one.
    if (!text.IsEmpty()) text += "<br>";
    text += GetAppText(line.label) + " " +
            FormatTechValueText(line.value, GetUnitFormatTable(), line.unit, true, true);
  }
  return text;
}

bool CRotatingLoadRotaryDriveController::GetRequiredValues(double& maximum, double& rated,
                                                           ACachedTechnicalSearchData* searchData) {
  // The report is only there because the calculation needs one; its lines are dropped on return.
  CSearchReport report;
  std::unique_ptr<ABaseTechnicalSearchDataCache> created(
      CalculateDriveCache(searchData, nullptr, GetFilter(), " ", report));
  const auto* cache = dynamic_cast<const CRotativeTechnicalSearchDataCache*>(created.get());
  if (cache == nullptr) return false;
  // Needs search data that is already built, since the cache reads its phase records and total
  // time. Without a cache both outputs stay untouched. Otherwise both are set, even when the
  // method then returns false because neither torque is above 0; one positive torque is enough for
  // true.
  rated = cache->MEff.GetValue("37");
  maximum = cache->MMax.GetValue("37");
  return maximum > 0 || rated > 0;
}
