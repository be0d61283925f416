// AsyncSweep.h - the speed sweeps of the asynchronous lists: the power chains a row builder hands
// over, the rows of each sweep's table and the course the three sweeps share.
//
// A sweep evaluates every chain at 201 speeds from 0.01 min-1 to the end speed, the motor's rated
// speed always one of them, with the motor chains derated over speed (field weakening) and the
// drive's chains at full current; the limit rows are minima of chains and the torque rows follow
// from them. Two motors in parallel double the rows each sweep names, after its limits are
// formed from the single motor. A sweep keeps nothing between calls.
#pragma once

#include "selection-library/builders/internal/SweepTable.h"
#include "selection-library/interface/CorvaneTypeLibrary.h"

#include <cstdint>
#include <functional>
#include <span>
#include <string_view>

// One limiting case of the drive over speed: constant torque up to the knee speed, constant
// power up to the limit speed, power falling as 1/n above it.
struct SAsyncChain {
  // Speed above which the power falls in inverse proportion to speed (min-1).
  double n_gr = 0.0;
  // Power in kW.
  double P = 0.0;
  // Knee speed, the end of the constant-torque range (min-1).
  double n_kn = 0.0;
  // Torque-producing current of the constant-torque range (A); the main-spindle and S1 sweeps
  // form the motor chains' currents themselves.
  double I = 0.0;
};

// The main-spindle list's chains: motor continuous and short-time duty, controller continuous and
// short-time duty, maximum.
struct SHSPSweepChains {
  // The motor's derating at its continuous knee speed: the floor of the field-weakening factor.
  double f_mS1 = 0.0;
  double K_M = 0.0;
  double I_q = 0.0;
  SAsyncChain mS1, mKB, rS1, rKB, max;
};

// The S1 list's chains: motor continuous, 10 s and 60 s duty, controller the same three.
struct SS1SweepChains {
  double f_mS1 = 0.0;
  double K_M = 0.0;
  double I_q = 0.0;
  SAsyncChain mS1, mKB10, mKB60, rS1, rKB10, rKB60;
};

// The servo list's chains: motor continuous and short-time duty, controller continuous, peak,
// supply-limited short-time, maximum and controller short-time.
struct SServoSweepChains {
  double f_mS1 = 0.0;
  double K_M = 0.0;
  double I_q = 0.0;
  SAsyncChain mS1, mKB, rS1, pk, sKB, max, rKB;
};

// The rows of the main-spindle sweep's table (its second index; the first is the speed point).
enum EHSPCurveRow : int16_t {
  kHSPSpeed = 0,
  kHSPMotorContinuous = 1,
  kHSPMotorShortTime = 2,
  kHSPControllerContinuous = 3,
  kHSPControllerShortTime = 4,
  kHSPMaximum = 5,
  kHSPContinuousLimit = 6,
  kHSPShortTimeLimit = 7,
  kHSPContinuousTorque = 8,
  kHSPShortTimeTorque = 9,
  kHSPMaximumTorque = 10,
};
// The rows of the S1 sweep's table.
enum ES1CurveRow : int16_t {
  kS1Speed = 0,
  kS1MotorContinuous = 1,
  kS1Motor10s = 2,
  kS1Motor60s = 3,
  kS1ControllerContinuous = 4,
  kS1Controller10s = 5,
  kS1Controller60s = 6,
  kS1ContinuousLimit = 7,
  kS1Limit10s = 8,
  kS1Limit60s = 9,
  kS1ContinuousTorque = 10,
  kS1Torque10s = 11,
  kS1Torque60s = 12,
  kS1MotorContinuousAgain = 13,
};

// The rows of the servo sweep's table.
enum EServoCurveRow : int16_t {
  kServoSpeed = 0,
  kServoMotorContinuous = 1,
  kServoMotorContinuousTorque = 2,
  kServoMotorShortTime = 3,
  kServoControllerContinuous = 4,
  kServoPeak = 5,
  kServoSupplyShortTime = 6,
  kServoMaximum = 7,
  kServoPeakLimit = 8,
  kServoShortTimeLimit = 9,
  kServoControllerShortTime = 10,
  kServoContinuousLimit = 11,
  kServoContinuousTorque = 12,
  // The torque of the smaller of the continuous and the short-time limit.
  kServoLimitTorque = 13,
  kServoPeakTorque = 14,
  // The torque of the smaller of the peak and the short-time limit.
  kServoShortTimeTorque = 15,
  kServoSmallerLimit = 16,
};

// The last speed point and the rows of each sweep's table.
inline constexpr int32_t kHSPLastPoint = 200;
inline constexpr int32_t kHSPCurveRows = 12;
inline constexpr int32_t kS1LastPoint = 200;
inline constexpr int32_t kS1CurveRows = 14;
// The servo table has room for one point more than a sweep fills.
inline constexpr int32_t kServoLastPoint = 201;
inline constexpr int32_t kServoCurveRows = 17;

// How a sweep takes its end speed from the motor's "n_max".
enum class EAsyncSweepEnd {
  kWholePart,         // the fraction cut off
  kWholePartInteger,  // the fraction cut off, in the range of an Integer (overflow beyond)
  kWholeValue,
};
// Where a sweep puts its one working point.
enum class EAsyncWorkingPoint {
  kRoundedPlusOffset,  // the speed rounded to a whole number, plus 0.01
  kRounded,            // the speed rounded to a whole number
  kPlusOffset,         // the speed plus 0.01
};

// What tells the three sweeps apart in their shared course.
struct SAsyncSweepShape {
  int32_t lastPoint;
  int32_t rows;
  EAsyncSweepEnd end;
  EAsyncWorkingPoint workingPoint;
  // The rows two motors in parallel double.
  std::span<const int16_t> doubledRows;
};

class CAuswahlliste;

// The selection's state a sweep reads.
struct SAsyncSweepInput {
  // The loaded motor's data (object not set, 91, without a motor), the parallel arrangement and
  // the working-point fields of the selection.
  SAsyncSweepInput(const CAuswahlliste& selection, std::u16string_view itemPrefix, int16_t speed);

  _Daten& motor;
  // Put before the names of the motor items.
  std::u16string_view prefix;
  bool parallel;
  bool workingPointMode;
  double workingPointSpeed;
  // 0 for the whole speed range, else the one speed to evaluate.
  int16_t speedRequest;
};

// evaluate(point, n, f) writes the chain rows of one point at speed n with the motor's
// field-weakening factor f.
using AsyncPointEvaluation = std::function<void(int32_t point, double n, double f)>;

// The course the sweeps share: reads the field-weakening items and the speed range, calls
// evaluate once per point and doubles the shape's rows in parallel arrangement. Returns the end
// speed. In working-point mode one point is evaluated, at the shape's working-point speed (0.01
// where that is 0), or above "n_max" only that speed is written into point 0. A missing item or a
// text that is no number raises the data error; a full sweep whose end speed is below 1 has a
// step of 0 and raises subscript out of range (9), as its point index runs past the table.
double RunAsyncSweep(const SAsyncSweepShape& shape, const SAsyncSweepInput& input, double f_mS1,
                     CSweepTable& table, const AsyncPointEvaluation& evaluate);

// P_uber_n of the chain at speed n with the derating f and the torque constant K_M.
double AsyncChainPower(const SAsyncChain& chain, double n, double f, double K_M);
// The chain with the current of its constant-torque range.
inline SAsyncChain AsyncChainWithCurrent(SAsyncChain chain, double current) {
  chain.I = current;
  return chain;
}
