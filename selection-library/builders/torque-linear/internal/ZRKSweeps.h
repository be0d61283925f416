// ZRKSweeps.h - the limit-curve sweeps of the further synchronous family (ZRK): the main, S1 and
// servo lists' tables of torques and powers over the motor's speed range.
//
// Every curve of the family is a corner curve: its torque is constant up to a corner speed and
// falls with constant power above it. A limited column is the smallest of a raw corner curve,
// a second corner curve and the torque a DC-bus power allows. The row builders pass every
// speed, torque and power; the sweeps read only the motor's speed limit and the working-point
// mode. A table holds 201 speed points (the point varies fastest), each 0.01 min-1 above its loop
// speed; cells a sweep does not write stay 0.
#pragma once

#include "platform/automation/SafeArray.h"
#include "selection-library/builders/torque-linear/internal/QRVSweeps.h"

#include <cstdint>

class CAuswahlliste;

// The main list's sweep (KennlinieHSPZRK): a raw curve E and a second curve G per column pair.
struct SZRKMainSweep {
  double n_E1 = 0.0;
  double M_E1 = 0.0;
  double n_G2 = 0.0;
  double M_G2 = 0.0;
  double P_G2 = 0.0;  // continuous DC-bus power, the limit of columns 2 and 5
  double n_E4 = 0.0;
  double M_E4 = 0.0;
  double n_G5 = 0.0;
  double M_G5 = 0.0;
  double n_E7 = 0.0;
  double M_E7 = 0.0;
  double n_G8 = 0.0;
  double M_G8 = 0.0;
  double P_G8 = 0.0;  // short-time DC-bus power, the limit of column 8
};
enum EZRKMainColumn : int16_t {
  kZRKMainSpeed = 0,
  kZRKMainRawRatedTorque = 1,
  kZRKMainContinuousTorque = 2,
  kZRKMainContinuousPower = 3,
  kZRKMainRawShortTimeTorque = 4,
  kZRKMainShortTimeTorque = 5,
  kZRKMainShortTimePower = 6,
  kZRKMainRawMaxTorque = 7,
  kZRKMainMaxTorque = 8,
  kZRKMainMaxPower = 9,
  kZRKMainRawRatedPower = 10,
};
inline constexpr int32_t kZRKMainColumns = 11;

// The S1 list's sweep (KennlinieS1ZRK). The S1 torque's power limit is the DC-bus power less
// the losses that go with its corner torque, P_Verlust scaled by M_G2 / M_VBezug.
struct SZRKS1Sweep {
  double n_E1 = 0.0;
  double M_E1 = 0.0;
  double n_G2 = 0.0;
  double M_G2 = 0.0;
  double P_G = 0.0;  // continuous DC-bus power, the limit of columns 2, 4 and 5
  double M_VBezug = 0.0;
  double P_Verlust = 0.0;
  double n_E3 = 0.0;
  double M_E3 = 0.0;
  double n_G4 = 0.0;
  double M_G4 = 0.0;
  double n_G5 = 0.0;
  double M_G5 = 0.0;
};
enum EZRKS1Column : int16_t {
  kZRKS1Speed = 0,
  kZRKS1RawRatedTorque = 1,
  kZRKS1Torque = 2,
  kZRKS1RawShortTimeTorque = 3,
  kZRKS1SixtySecondTorque = 4,
  kZRKS1TenSecondTorque = 5,
  kZRKS1RawRatedPower = 6,
  kZRKS1Power = 7,
};
inline constexpr int32_t kZRKS1Columns = 8;

// The servo list's sweep (KennlinieServoZRK): the corner torques of current set 1 (a) and 2 (b).
struct SZRKServoSweep {
  double n_E1 = 0.0;
  double M_E1 = 0.0;
  double n_E3 = 0.0;
  double M_E3 = 0.0;
  double n_E5 = 0.0;
  double M_E5 = 0.0;
  // 1 selects the a-torques, 2 the b-torques; any other value leaves columns 2, 4 and 6 at 0.
  double Satz = 0.0;
  double n_G2 = 0.0;
  double P_G2 = 0.0;  // short-time DC-bus power, the limit of column 2
  double M_G2a = 0.0;
  double n_G4 = 0.0;
  double M_G4a = 0.0;  // also the corner torque of column 6
  double P_G4 = 0.0;   // continuous DC-bus power, the limit of columns 4 and 6
  double M_G2b = 0.0;
  double M_G4b = 0.0;
  double n_G6 = 0.0;
};
enum EZRKServoColumn : int16_t {
  kZRKServoSpeed = 0,
  kZRKServoRawMaxTorque = 1,
  kZRKServoMaxTorque = 2,
  kZRKServoRawShortTimeTorque = 3,
  kZRKServoShortTimeTorque = 4,
  kZRKServoRawRatedTorque = 5,
  kZRKServoContinuousTorque = 6,
};
inline constexpr int32_t kZRKServoColumns = 7;

class CZRKSweeps {
public:
  // drehzahl 0 sweeps from standstill to the speed limit min("n_max", "n_max_mech") cut at its
  // text's first "." in 200 steps; any other value gives the one point at that speed. In
  // working-point mode the one point lies at the working-point speed (at standstill the point at
  // 0.01 min-1), and a working point above the speed limit gives point 0 with only that speed.
  // A missing item or a formula's fault raises; so does a full sweep whose end speed is 0, which
  // never advances and runs past the last point (subscript out of range, 9).
  static CSafeArrayPtr KennlinieHSPZRK(CAuswahlliste& selection, const SZRKMainSweep& sweep,
                                       int32_t drehzahl);
  static CSafeArrayPtr KennlinieS1ZRK(CAuswahlliste& selection, const SZRKS1Sweep& sweep, int16_t drehzahl);
  static CSafeArrayPtr KennlinieServoZRK(CAuswahlliste& selection, const SZRKServoSweep& sweep,
                                         int16_t drehzahl);

private:
  using SRange = SSweepRange;
  static SRange Range(CAuswahlliste& selection, int32_t drehzahl);
  // The course the three sweeps share: fill(formulas, table, point, n) writes the point's
  // columns after its speed.
  template <class Fill>
  static CSafeArrayPtr Sweep(CAuswahlliste& selection, int32_t columns, int32_t drehzahl, Fill&& fill);
};
