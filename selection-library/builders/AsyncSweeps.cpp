// AsyncSweeps.cpp - the speed sweeps of the asynchronous main-spindle, S1 and servo lists.
//
// The three share one course (speeds, working point, parallel doubling) and one evaluation of a
// chain; each adds its own rows. The passes are counted as whole numbers, so the 201st point is
// always reached, and the speed of each point comes from the one before: 0.01 min-1 first, then
// one step more, except that the rated speed becomes a point of its own when a step would pass
// it, the later points continuing from there.
#include "selection-library/builders/internal/AsyncSweep.h"

#include "selection-library/builders/internal/NoLimit.h"
#include "selection-library/formulas/Funktionen.h"
#include "selection-library/interface/Auswahlliste.h"
#include "selection-library/interface/internal/DataItems.h"
#include "selection-library/runtime-kit/BasicRuntime.h"

#include <array>
#include <cmath>
#include <string>

namespace {

// A working point at standstill lies where the first point of a full sweep lies.
constexpr double kAsyncStandstillSpeed = kSweepSpeedOffset;

// Rows holding one motor's value that count twice for two motors on one controller. Doubling comes
// after the whole point is evaluated, so kHSPMaximumTorque is formed from the undoubled maximum
// and is not doubled twice.
constexpr std::array<int16_t, 7> kHSPDoubledRows = {
    kHSPMotorContinuous,  kHSPMaximum,         kHSPContinuousLimit, kHSPShortTimeLimit,
    kHSPContinuousTorque, kHSPShortTimeTorque, kHSPMaximumTorque};
// The 10 s and 60 s limits stay those of one motor here; just their torques are doubled, along
// with the continuous rows listed.
constexpr std::array<int16_t, 5> kS1DoubledRows = {kS1MotorContinuous, kS1ContinuousLimit,
                                                   kS1ContinuousTorque, kS1Torque10s, kS1Torque60s};
// Torque rows only: the power rows of the servo table keep the values of one motor.
constexpr std::array<int16_t, 4> kServoDoubledRows = {kServoMotorContinuousTorque, kServoLimitTorque,
                                                      kServoPeakTorque, kServoShortTimeTorque};

// Turns the requested working point into the speed to evaluate, by the list's own rule. With the
// offset of 0.01, a request of 1500 gives 1500.01 under kRoundedPlusOffset and kPlusOffset but
// 1500 under kRounded; a request of 0.3 under kRounded becomes 0 and is then moved to 0.01.
double AsyncWorkingPointSpeed(EAsyncWorkingPoint rule, double speed) {
  double point = speed;
  switch (rule) {
    case EAsyncWorkingPoint::kRoundedPlusOffset:
      point = (CBasicDouble(static_cast<double>(ToLong(speed))) + kSweepSpeedOffset).Value();
      break;
    case EAsyncWorkingPoint::kRounded:
      point = static_cast<double>(ToLong(speed));
      break;
    case EAsyncWorkingPoint::kPlusOffset:
      point = (CBasicDouble(speed) + kSweepSpeedOffset).Value();
      break;
  }
  // No point lies at standstill, where the torque rows would divide by zero.
  return point == 0.0 ? kAsyncStandstillSpeed : point;
}

}  // namespace

// Gathers what a sweep needs from the selection. A speed of 0 asks for the whole curve, any other
// value for a single point at that speed, unless working point mode is on, which takes precedence.
SAsyncSweepInput::SAsyncSweepInput(const CAuswahlliste& selection, std::u16string_view itemPrefix,
                                   int16_t speed)
    : motor(*RequireObject(selection.m_motorDaten.Get())),
      prefix(itemPrefix),
      // Only this exact spelling marks two motors on one controller.
      parallel(selection.m_rvjAnordnung == u"true"),
      workingPointMode(selection.m_arbeitspunktmodus),
      workingPointSpeed(selection.m_arbeitspunktdrehzahl),
      speedRequest(speed) {}

double AsyncChainPower(const SAsyncChain& chain, double n, double f, double K_M) {
  const Funktionen formulas;
  return formulas.P_uber_n(n, chain.n_gr, chain.P, chain.n_kn, f, K_M, chain.I);
}

// Fills the table point by point and returns the end speed. Working point mode and a speed request
// fill point 0 only. The callback has to write every row named in shape.doubledRows, since these
// are read back and doubled right after it.
double RunAsyncSweep(const SAsyncSweepShape& shape, const SAsyncSweepInput& input, double f_mS1,
                     CSweepTable& table, const AsyncPointEvaluation& evaluate) {
  const Funktionen formulas;
  // Motor items are looked up under the caller's prefix, so one sweep serves differently prefixed
  // sets of items.
  auto item = [&](std::u16string_view name) {
    return DataItemNumber(input.motor, std::u16string(input.prefix) + std::u16string(name));
  };
  const double a0 = item(u"Fak_a_0");
  const double n0 = item(u"Fak_n_0");

  double end = input.speedRequest;
  if (input.speedRequest == 0) {
    const double nMax = item(u"n_max");
    switch (shape.end) {
      case EAsyncSweepEnd::kWholePart:
        end = std::trunc(nMax);
        break;
      case EAsyncSweepEnd::kWholePartInteger:
        end = std::trunc(nMax);
        // The end must fit a 16-bit Integer: 32767.9 is cut to 32767 and passes, 32768 raises the
        // overflow error. The negated form also catches a NaN, for which both comparisons are
        // false.
        if (!(end >= -32768.0 && end <= 32767.0)) RaiseRuntimeError(kErrorOverflow);
        break;
      case EAsyncSweepEnd::kWholeValue:
        end = nMax;
        break;
    }
  }
  // An end speed of 6000 over 200 steps gives 30 min-1 per step.
  const double step = (CBasicDouble(end) / kSweepSteps).Value();

  // Evaluates one point: the speed goes in first, then the callback's rows with the derating
  // factor for this speed, then the doubling. The speed itself is not doubled.
  auto evaluatePoint = [&](int32_t point, double n) {
    table.Put(point, 0, n);
    evaluate(point, n, formulas.f_derat(a0, n0, f_mS1, n));
    if (!input.parallel) return;
    // The limits and torques are formed from one motor before the rows are doubled.
    for (int16_t row : shape.doubledRows)
      table.Put(point, row, (CBasicDouble(2.0) * table.Get(point, row)).Value());
  };

  if (input.workingPointMode) {
    // Beyond the motor's speed a working point has only its speed.
    if (item(u"n_max") < input.workingPointSpeed) {
      // The callback does not run here, so no power or torque is worked out. The test uses the
      // speed as requested, before rounding or offset: at an n_max of 6000 a request of 6000 is
      // still evaluated, even if the rule makes it 6000.01.
      table.Put(0, 0, input.workingPointSpeed);
      return end;
    }
    evaluatePoint(0, AsyncWorkingPointSpeed(shape.workingPoint, input.workingPointSpeed));
    return end;
  }
  if (input.speedRequest != 0) {
    // A requested speed is taken as it stands, without offset or rounding; it cannot be 0 here.
    evaluatePoint(0, static_cast<double>(input.speedRequest));
    return end;
  }
  // With a step of 0 every pass stays at the first speed and the point index runs past the table.
  if (step == 0.0) RaiseRuntimeError(kErrorSubscriptOutOfRange);

  const double ratedSpeed = item(u"n_nenn");
  double n = kSweepSpeedOffset;
  for (int32_t point = 0; point <= static_cast<int32_t>(kSweepSteps); ++point) {
    if (point > 0) {
      const double next = (CBasicDouble(n) + step).Value();
      // With a step of 30 and a rated speed of 1490, the point after 1470.01 is 1490 instead of
      // 1500.01, and the next is 1520. The strict comparison with n keeps the rated speed from
      // being taken again once it has been reached.
      n = ratedSpeed > n && ratedSpeed <= next ? ratedSpeed : next;
    }
    evaluatePoint(point, n);
  }
  // This is the nominal end, not the speed of the last point: in the example above, with an end of
  // 6000, the rated speed is point 50 and the last point lies at 5990.
  return end;
}

// Main-spindle curve. n_end is set only when the sweep has returned; an error raised on the way
// leaves the caller's value as it was.
CSafeArrayPtr CAuswahlliste::KennlinieHSP(std::u16string_view prefix, const SHSPSweepChains& chains,
                                          double& n_end, const int16_t& drehzahl) {
  static constexpr SAsyncSweepShape kShape{kHSPLastPoint, kHSPCurveRows, EAsyncSweepEnd::kWholePart,
                                           EAsyncWorkingPoint::kRoundedPlusOffset, kHSPDoubledRows};
  CSweepTable table(kShape.lastPoint + 1, kShape.rows);
  const Funktionen formulas;
  const SAsyncSweepInput input(*this, prefix, drehzahl);
  const SAsyncChain motorContinuous = AsyncChainWithCurrent(chains.mS1, chains.I_q);
  // Short-time duty runs the motor at a raised current: an I_q of 50 with a factor of 1.2 gives
  // 60.
  const SAsyncChain motorShortTime =
      AsyncChainWithCurrent(chains.mKB, (CBasicDouble(chains.I_q) * m_faktorPKB).Value());
  // The order of the steps matters, because get reads back what put has stored for the same point:
  // chain powers first, then the limits formed from them, then the torques formed from the limits.
  n_end = RunAsyncSweep(kShape, input, chains.f_mS1, table, [&](int32_t point, double n, double f) {
    auto put = [&](EHSPCurveRow row, double value) { table.Put(point, row, value); };
    auto get = [&](EHSPCurveRow row) { return table.Get(point, row); };
    put(kHSPMotorContinuous, AsyncChainPower(motorContinuous, n, f, chains.K_M));
    put(kHSPMotorShortTime, AsyncChainPower(motorShortTime, n, f, chains.K_M));
    put(kHSPControllerContinuous, AsyncChainPower(chains.rS1, n, 1.0, chains.K_M));
    put(kHSPControllerShortTime, AsyncChainPower(chains.rKB, n, 1.0, chains.K_M));
    put(kHSPMaximum, AsyncChainPower(chains.max, n, 1.0, chains.K_M));
    // The controller's short-time power bounds continuous duty too: with 30 for the motor, 25 and
    // 22 for the controller, the limit is 22.
    put(kHSPContinuousLimit,
        Min3(get(kHSPMotorContinuous), get(kHSPControllerContinuous), get(kHSPControllerShortTime)));
    put(kHSPShortTimeLimit, Min3(get(kHSPMotorShortTime), get(kHSPControllerShortTime), get(kHSPMaximum)));
    put(kHSPContinuousTorque, formulas.M_act(get(kHSPContinuousLimit), n));
    put(kHSPShortTimeTorque, formulas.M_act(get(kHSPShortTimeLimit), n));
    put(kHSPMaximumTorque, formulas.M_act(get(kHSPMaximum), n));
  });
  return table.ToArray();
}

// S1 curve with 10 s and 60 s overload. The end speed returned by the sweep is not passed on, and
// a full sweep fails with the overflow error when n_max does not fit an Integer.
CSafeArrayPtr CAuswahlliste::KennlinieS1(std::u16string_view prefix, const SS1SweepChains& chains,
                                         const int16_t& drehzahl) {
  static constexpr SAsyncSweepShape kShape{kS1LastPoint, kS1CurveRows, EAsyncSweepEnd::kWholePartInteger,
                                           EAsyncWorkingPoint::kRounded, kS1DoubledRows};
  CSweepTable table(kShape.lastPoint + 1, kShape.rows);
  const Funktionen formulas;
  const SAsyncSweepInput input(*this, prefix, drehzahl);
  const SAsyncChain motorContinuous = AsyncChainWithCurrent(chains.mS1, chains.I_q);
  const SAsyncChain motor10s =
      AsyncChainWithCurrent(chains.mKB10, (CBasicDouble(chains.I_q) * m_faktorKZ10s).Value());
  const SAsyncChain motor60s =
      AsyncChainWithCurrent(chains.mKB60, (CBasicDouble(chains.I_q) * m_faktorKZ60s).Value());
  RunAsyncSweep(kShape, input, chains.f_mS1, table, [&](int32_t point, double n, double f) {
    auto put = [&](ES1CurveRow row, double value) { table.Put(point, row, value); };
    auto get = [&](ES1CurveRow row) { return table.Get(point, row); };
    put(kS1MotorContinuous, AsyncChainPower(motorContinuous, n, f, chains.K_M));
    put(kS1Motor10s, AsyncChainPower(motor10s, n, f, chains.K_M));
    put(kS1Motor60s, AsyncChainPower(motor60s, n, f, chains.K_M));
    put(kS1ControllerContinuous, AsyncChainPower(chains.rS1, n, 1.0, chains.K_M));
    put(kS1Controller10s, AsyncChainPower(chains.rKB10, n, 1.0, chains.K_M));
    put(kS1Controller60s, AsyncChainPower(chains.rKB60, n, 1.0, chains.K_M));
    // Same value as kS1MotorContinuous, but this row is not doubled: for two motors of 20 kW the
    // first row ends at 40 and this one at 20.
    put(kS1MotorContinuousAgain, AsyncChainPower(motorContinuous, n, f, chains.K_M));
    put(kS1ContinuousLimit,
        Min3(get(kS1MotorContinuousAgain), get(kS1ControllerContinuous), get(kS1Controller10s)));
    // Two values decide here; kNoLimit merely fills the third place of Min3.
    put(kS1Limit10s, Min3(get(kS1Motor10s), get(kS1Controller10s), kNoLimit));
    put(kS1Limit60s, Min3(get(kS1Motor60s), get(kS1Controller60s), kNoLimit));
    put(kS1ContinuousTorque, formulas.M_act(get(kS1ContinuousLimit), n));
    put(kS1Torque10s, formulas.M_act(get(kS1Limit10s), n));
    put(kS1Torque60s, formulas.M_act(get(kS1Limit60s), n));
  });
  return table.ToArray();
}

// Servo curve. Only the continuous motor chain is given I_q; the short-time chain mKB is used with
// the current it already carries.
CSafeArrayPtr CAuswahlliste::KennlinieServo(std::u16string_view prefix, const SServoSweepChains& chains,
                                            const int16_t& drehzahl) {
  static constexpr SAsyncSweepShape kShape{kServoLastPoint, kServoCurveRows, EAsyncSweepEnd::kWholeValue,
                                           EAsyncWorkingPoint::kPlusOffset, kServoDoubledRows};
  // A wider cap for the row the servo builder reads its limit from.
  constexpr double kServoNoLimit = 9999999.0;
  CSweepTable table(kShape.lastPoint + 1, kShape.rows);
  const Funktionen formulas;
  const SAsyncSweepInput input(*this, prefix, drehzahl);
  const SAsyncChain motorContinuous = AsyncChainWithCurrent(chains.mS1, chains.I_q);
  RunAsyncSweep(kShape, input, chains.f_mS1, table, [&](int32_t point, double n, double f) {
    auto put = [&](EServoCurveRow row, double value) { table.Put(point, row, value); };
    auto get = [&](EServoCurveRow row) { return table.Get(point, row); };
    put(kServoMotorContinuous, AsyncChainPower(motorContinuous, n, f, chains.K_M));
    // Torque of the motor alone, before controller or supply limit it.
    put(kServoMotorContinuousTorque, formulas.M_act(get(kServoMotorContinuous), n));
    put(kServoMotorShortTime, AsyncChainPower(chains.mKB, n, f, chains.K_M));
    put(kServoControllerContinuous, AsyncChainPower(chains.rS1, n, 1.0, chains.K_M));
    put(kServoPeak, AsyncChainPower(chains.pk, n, 1.0, chains.K_M));
    put(kServoSupplyShortTime, AsyncChainPower(chains.sKB, n, 1.0, chains.K_M));
    put(kServoMaximum, AsyncChainPower(chains.max, n, 1.0, chains.K_M));
    put(kServoPeakLimit, Min3(get(kServoPeak), get(kServoMaximum), kNoLimit));
    put(kServoShortTimeLimit, Min3(get(kServoMotorShortTime), get(kServoSupplyShortTime), kNoLimit));
    // Has to stay ahead of the continuous limit, which reads this row.
    put(kServoControllerShortTime, AsyncChainPower(chains.rKB, n, 1.0, chains.K_M));
    put(kServoContinuousLimit,
        Min3(get(kServoMotorContinuous), get(kServoControllerContinuous), get(kServoControllerShortTime)));
    put(kServoContinuousTorque, formulas.M_act(get(kServoContinuousLimit), n));
    // Torque at the smaller of the continuous and short-time limits, whereas the short-time torque
    // further down pairs the short-time limit with the peak limit.
    put(kServoLimitTorque,
        formulas.M_act(Min3(get(kServoContinuousLimit), get(kServoShortTimeLimit), kNoLimit), n));
    put(kServoPeakTorque, formulas.M_act(get(kServoPeakLimit), n));
    put(kServoShortTimeTorque,
        formulas.M_act(Min3(get(kServoPeakLimit), get(kServoShortTimeLimit), kNoLimit), n));
    // Kept as a power of one motor even when two run in parallel, unlike the limit torque formed
    // from the same two rows.
    put(kServoSmallerLimit, Min3(get(kServoContinuousLimit), get(kServoShortTimeLimit), kServoNoLimit));
  });
  return table.ToArray();
}
