// QRVSweeps.h - the limit-curve sweeps of the built-in torque motors: the main, S1 and servo
// lists' tables of torques and powers over the motor's speed range.
//
// Every sweep fills a table of 201 speed points (the point varies fastest), each point 0.01 min-1
// above its loop speed, and returns it as a Double array; cells a sweep does not write stay 0.
// All curves follow one torque model (Funktionen::M_n_qrv) with the builder's derated and
// voltage-scaled motor quantities; the limited columns are further held to the supply's DC-bus
// powers. The loop counts its passes in a 16-bit counter, so a range whose step is 0 ends with
// the overflow error; only the working-point mode and the S1 probe stop after their one point.
#pragma once

#include "platform/automation/SafeArray.h"

#include <cstdint>

class CAuswahlliste;
class CSweepTable;

// The last speed point of a sweep's table.
inline constexpr int32_t kQRVLastPoint = 200;

// The loop's speeds of a sweep: from start while not above end, by step. beyondLimit: a working
// point above the speed limit, whose table holds only its speed. onePoint: a point that is all
// there is to compute, where the step would not advance the loop.
struct SSweepRange {
  double start = 0.0;
  double end = 0.0;
  double step = 0.0;
  bool beyondLimit = false;
  bool onePoint = false;
};

// The end speed of a full sweep over the speed limit: the limit's text cut before its first "."
// and read back; with "," as the decimal separator the fraction stays.
double SweepEndSpeedOfLimit(double limit);

// The main list's sweep (KennlinieHSPQRV); M_2 is the motor's "M_max".
struct SQRVMainSweep {
  double n_0 = 0.0;  // zero-torque speed of the curves, which bounds the speed range
  double M_1 = 0.0;  // torque at the corner speed
  double n_2 = 0.0;  // speed of the curves' point (n_2, M_2)
  double n_1 = 0.0;  // corner speed
  double M_Grenz_2 = 0.0;
  double M_Kappe_3 = 0.0;
  double M_Grenz_4 = 0.0;
  double M_Grenz_6 = 0.0;
};
enum EQRVMainColumn : int16_t {
  kQRVMainSpeed = 0,
  kQRVMainRawMaxTorque = 1,
  kQRVMainMaxTorque = 2,
  kQRVMainRawShortTimeTorque = 3,
  kQRVMainShortTimeTorque = 4,
  kQRVMainRawContinuousTorque = 5,
  kQRVMainContinuousTorque = 6,
  kQRVMainMaxPower = 7,
  kQRVMainShortTimePower = 8,
  kQRVMainContinuousPower = 9,
  kQRVMainRawContinuousPower = 10,
};
inline constexpr int32_t kQRVMainColumns = 11;

// The S1 list's sweep (KennlinieS1QRV); M_Bezug divides the probe value.
struct SQRVS1Sweep {
  double n_0 = 0.0;
  double M_1 = 0.0;
  double M_2 = 0.0;
  double n_2 = 0.0;
  double n_1 = 0.0;
  double M_Bezug = 0.0;
  double M_Grenz_3 = 0.0;
  double M_Grenz_6 = 0.0;
  double M_Grenz_9 = 0.0;
  double M_Grenz_12 = 0.0;
};
enum EQRVS1Column : int16_t {
  kQRVS1Speed = 0,
  kQRVS1RawMaxTorque = 1,
  kQRVS1RawRatedTorque = 2,
  kQRVS1Torque = 3,
  kQRVS1TenSecondTorque = 6,
  kQRVS1SixtySecondTorque = 9,
  kQRVS1ShortTimeTorque = 12,
  kQRVS1RawRatedPower = 13,
  kQRVS1Power = 14,
};
inline constexpr int32_t kQRVS1Columns = 17;

// The servo list's sweep (KennlinieServoQRV): the ceilings of row 1 (a) and row 2 (b).
struct SQRVServoSweep {
  double n_0 = 0.0;
  double M_1 = 0.0;
  double M_2 = 0.0;
  double n_2 = 0.0;
  double n_1 = 0.0;
  double M_Grenz_1a = 0.0;
  double M_Grenz_1b = 0.0;
  double M_Kappe_2 = 0.0;
  double M_Grenz_2a = 0.0;
  double M_Grenz_2b = 0.0;
  double M_Grenz_4a = 0.0;
  double M_Grenz_4b = 0.0;
  // 1 selects the a-ceilings, 2 the b-ceilings; any other leaves columns 1, 2 and 4 at 0.
  int16_t ZeilenNr = 0;
};
enum EQRVServoColumn : int16_t {
  kQRVServoSpeed = 0,
  kQRVServoMaxTorque = 1,
  kQRVServoShortTimeTorque = 2,
  kQRVServoRawRatedTorque = 3,
  kQRVServoContinuousTorque = 4,
};
inline constexpr int32_t kQRVServoColumns = 6;

class CQRVSweeps {
public:
  // Each sweep reads the loaded motor's "n_max" and "n_max_mech" (the main list also "M_max")
  // and the supply's powers for its list kind. The speed range runs from standstill to the
  // speed limit min("n_max", "n_max_mech", n_0 rounded) cut at its text's first "."; in
  // working-point mode it is the working point alone (a speed above the limit gives point 0 with
  // only that speed). A missing item, a formula's fault or a full range whose step is 0 (the
  // overflow of the pass counter) raises.
  static CSafeArrayPtr KennlinieHSPQRV(CAuswahlliste& selection, const SQRVMainSweep& sweep);
  // In the probe pass (KennlinienModus) only the point at Betriebsdrehzahl is computed, its
  // rated torque over M_Bezug becomes S1_Pruefwert, and the result is null.
  static CSafeArrayPtr KennlinieS1QRV(CAuswahlliste& selection, const SQRVS1Sweep& sweep);
  static CSafeArrayPtr KennlinieServoQRV(CAuswahlliste& selection, const SQRVServoSweep& sweep);

  // The point from which on the column of a falling curve stays below the threshold: the point
  // that equals it (a NaN counts as equal), else the one after the last point above it (at most
  // 200), 0 when no point reaches it. A table that is not two-dimensional or a column outside
  // its second dimension raises subscript out of range (9).
  static int16_t SucheTabellenindexAb(const SAFEARRAY* table, int32_t column, double threshold);

private:
  struct SPowers;
  using SRange = SSweepRange;
  enum class EList { kMain, kS1, kServo };
  static SPowers Powers(CAuswahlliste& selection, int16_t listenart);
  static SRange Range(CAuswahlliste& selection, EList list, double n_0);
  // The table of a working point above the speed limit: its speed at point 0, all else 0.
  static CSafeArrayPtr WorkingSpeedOnly(CAuswahlliste& selection, CSweepTable& table);
};
