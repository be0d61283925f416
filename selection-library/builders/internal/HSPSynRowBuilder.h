// HSPSynRowBuilder.h - the working state of one call of the main-spindle row builder of the
// synchronous motors, shared by its motor model and its row layout.
//
// One builder lives for one call of ErzeugeZeileHSPSyn: it reads the selection's loaded motor,
// controller and supply data and its settings, forms the motor model on that controller and
// supply, sweeps the speed range twice (KennlinieHSPSyn) and reads the row's characteristic
// points from the first table. Its curve table, 201 speed points by 25 quantities, starts all
// zero and holds the first sweep's 20 quantities once that sweep has run; the builder hands it
// to the caller on success and on failure alike.
#pragma once

#include "selection-library/builders/internal/RowBuilderFrame.h"
#include "selection-library/formulas/Funktionen.h"
#include "selection-library/interface/Auswahlliste.h"

#include <cstdint>
#include <string>
#include <string_view>

class CResumeNextSection;

// The figures the builder derives for its speed sweep.
struct SHSPSynSweep {
  // The temperature-rise law dT = a x n^b of the selected temperature class, and the speed at
  // which it alone uses up the permitted rise.
  double aT = 0.0;
  double bT = 0.0;
  double nMd0T = 0.0;
  // The torque caps of natural convection, surface cooling with fan and liquid cooling; only
  // the current cooling type's is set.
  double capNatural = 0.0;
  double capFan = 0.0;
  double capLiquid = 0.0;
  // The no-load speed limit: the smaller of "n_max" and the zero-torque speed at U_DC_act.
  double speedLimit = 0.0;
  // The motor's torque at the controller's continuous, short-time and peak current limits.
  double continuousTorque = 0.0;
  double shortTimeTorque = 0.0;
  double peakTorque = 0.0;
};

// The quantities of the sweep's table (its second index; the first is the speed point).
enum EHSPSynCurveColumn : int16_t {
  kHSPSynSpeed = 0,
  kHSPSynThermalNatural = 3,
  kHSPSynThermalFan = 4,
  kHSPSynThermalLiquid = 5,
  kHSPSynThermalShortTime = 6,
  kHSPSynMaxAtUdcMin = 7,
  kHSPSynMaxAtUdcMax = 8,
  kHSPSynMaxAtUdcAct = 9,
  kHSPSynContinuousPower = 13,
  kHSPSynContinuousTorque = 14,
  kHSPSynShortTimeTorque = 15,
  kHSPSynShortTimePower = 16,
  kHSPSynMaxTorque = 17,
  kHSPSynMotorThermalPower = 18,
  kHSPSynMaxPower = 19,
};
// The last speed point of a table, and the quantities of the sweep's and the builder's tables.
inline constexpr int32_t kHSPSynLastPoint = 200;
inline constexpr int32_t kHSPSynSweepColumns = 20;
inline constexpr int32_t kHSPSynCurveColumns = 25;
