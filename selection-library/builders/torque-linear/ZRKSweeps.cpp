// ZRKSweeps.cpp - the corner-curve sweeps of the main, S1 and servo lists of the further
// synchronous family.
//
// The loop speed grows by repeated addition of the step, so rounding decides whether the last
// point of a range is reached. Every write goes through the checked table: a range whose step is
// 0 keeps writing the point at its start until it runs past the last point, which raises
// subscript out of range. Only a working point at standstill, whose step is 0 too, stops after
// its one point.
#include "selection-library/builders/torque-linear/internal/ZRKSweeps.h"

#include "selection-library/builders/internal/SweepTable.h"
#include "selection-library/builders/torque-linear/internal/QRVSweeps.h"
#include "selection-library/formulas/Funktionen.h"
#include "selection-library/interface/Auswahlliste.h"
#include "selection-library/interface/internal/DataItems.h"
#include "selection-library/runtime-kit/BasicRuntime.h"

namespace {

// The third value of the speed limit's minimum: it bounds only motor items above it.
constexpr double kZRKSweepNoSpeedLimit = 9999999999.0;
constexpr int32_t kZRKSweepPoints = 201;

// The corner curve at speed n: the corner torque while n is below the corner speed (with
// atOrBelow also at it), the corner power's torque from there on. Both give the corner torque at
// the corner speed.
double ZRKCornerTorque(double cornerSpeed, double cornerTorque, double n, bool atOrBelow) {
  const bool constant = atOrBelow ? n <= cornerSpeed : n < cornerSpeed;
  return constant ? cornerTorque : (CBasicDouble(cornerSpeed) * cornerTorque / n).Value();
}

// The torque the power allows at speed n.
double ZRKPowerTorque(CBasicDouble power, double n) { return (kSweepNmPerKwMin * power / n).Value(); }

}  // namespace

CZRKSweeps::SRange CZRKSweeps::Range(CAuswahlliste& selection, int32_t drehzahl) {
  auto speedLimit = [&] {
    _Daten& motor = *RequireObject(selection.m_motorDaten.Get());
    return CAuswahlliste::Min3(DataItemNumber(motor, u"n_max"), DataItemNumber(motor, u"n_max_mech"),
                               kZRKSweepNoSpeedLimit);
  };
  SRange range;
  if (drehzahl == 0) {
    range.end = SweepEndSpeedOfLimit(speedLimit());
  } else {
    range.start = range.end = drehzahl;
  }
  range.step = (CBasicDouble(range.end) / kSweepSteps).Value();
  if (selection.m_arbeitspunktmodus) {
    const double workingSpeed = selection.m_arbeitspunktdrehzahl;
    if (workingSpeed > speedLimit()) {
      range.beyondLimit = true;
      return range;
    }
    range.start = range.end = workingSpeed;
    range.step = (CBasicDouble(workingSpeed) / kSweepSteps).Value();
    // At standstill the step is 0: the one point at 0.01 min-1 is all there is to compute.
    range.onePoint = range.step == 0.0;
  }
  return range;
}

template <class Fill>
CSafeArrayPtr CZRKSweeps::Sweep(CAuswahlliste& selection, int32_t columns, int32_t drehzahl, Fill&& fill) {
  const Funktionen formulas;
  CSweepTable table(kZRKSweepPoints, columns);
  const SRange range = Range(selection, drehzahl);
  if (range.beyondLimit) {
    table.Put(0, 0, selection.m_arbeitspunktdrehzahl);
    return table.ToArray();
  }
  double speed = range.start;
  int32_t point = 0;
  while (speed <= range.end) {
    const double n = (CBasicDouble(speed) + kSweepSpeedOffset).Value();
    table.Put(point, 0, n);
    fill(formulas, table, point, n);
    if (range.onePoint) break;
    speed = (CBasicDouble(speed) + range.step).Value();
    ++point;
  }
  return table.ToArray();
}

CSafeArrayPtr CZRKSweeps::KennlinieHSPZRK(CAuswahlliste& selection, const SZRKMainSweep& p,
                                          int32_t drehzahl) {
  return Sweep(
      selection, kZRKMainColumns, drehzahl,
      [&](const Funktionen& formulas, CSweepTable& table, int32_t point, double n) {
        auto put = [&](EZRKMainColumn column, double value) {
          table.Put(point, column, value);
          return value;
        };
        const double rawRated = put(kZRKMainRawRatedTorque, ZRKCornerTorque(p.n_E1, p.M_E1, n, false));
        const double continuous =
            put(kZRKMainContinuousTorque, CAuswahlliste::Min3(ZRKCornerTorque(p.n_G2, p.M_G2, n, false),
                                                              rawRated, ZRKPowerTorque(p.P_G2, n)));
        put(kZRKMainContinuousPower, formulas.P_aus_Md(continuous, n));
        const double rawShortTime =
            put(kZRKMainRawShortTimeTorque, ZRKCornerTorque(p.n_E4, p.M_E4, n, false));
        const double shortTime =
            put(kZRKMainShortTimeTorque, CAuswahlliste::Min3(ZRKCornerTorque(p.n_G5, p.M_G5, n, false),
                                                             rawShortTime, ZRKPowerTorque(p.P_G2, n)));
        put(kZRKMainShortTimePower, formulas.P_aus_Md(shortTime, n));
        const double rawMax = put(kZRKMainRawMaxTorque, ZRKCornerTorque(p.n_E7, p.M_E7, n, false));
        const double maximum =
            put(kZRKMainMaxTorque, CAuswahlliste::Min3(ZRKCornerTorque(p.n_G8, p.M_G8, n, false), rawMax,
                                                       ZRKPowerTorque(p.P_G8, n)));
        put(kZRKMainMaxPower, formulas.P_aus_Md(maximum, n));
        put(kZRKMainRawRatedPower, formulas.P_aus_Md(rawRated, n));
      });
}

CSafeArrayPtr CZRKSweeps::KennlinieS1ZRK(CAuswahlliste& selection, const SZRKS1Sweep& p, int16_t drehzahl) {
  return Sweep(
      selection, kZRKS1Columns, drehzahl,
      [&](const Funktionen& formulas, CSweepTable& table, int32_t point, double n) {
        auto put = [&](EZRKS1Column column, double value) {
          table.Put(point, column, value);
          return value;
        };
        const double rawRated = put(kZRKS1RawRatedTorque, ZRKCornerTorque(p.n_E1, p.M_E1, n, false));
        // The DC-bus power less the losses that go with the corner torque; it may fall below 0.
        const CBasicDouble netPower = CBasicDouble(p.P_G) - CBasicDouble(p.M_G2) * p.P_Verlust / p.M_VBezug;
        const double s1 = put(kZRKS1Torque, CAuswahlliste::Min3(ZRKCornerTorque(p.n_G2, p.M_G2, n, true),
                                                                rawRated, ZRKPowerTorque(netPower, n)));
        const double rawShortTime = put(kZRKS1RawShortTimeTorque, ZRKCornerTorque(p.n_E3, p.M_E3, n, false));
        put(kZRKS1SixtySecondTorque, CAuswahlliste::Min3(ZRKCornerTorque(p.n_G4, p.M_G4, n, true),
                                                         rawShortTime, ZRKPowerTorque(p.P_G, n)));
        put(kZRKS1TenSecondTorque, CAuswahlliste::Min3(ZRKCornerTorque(p.n_G5, p.M_G5, n, true), rawShortTime,
                                                       ZRKPowerTorque(p.P_G, n)));
        put(kZRKS1RawRatedPower, formulas.P_aus_Md(rawRated, n));
        put(kZRKS1Power, formulas.P_aus_Md(s1, n));
      });
}

CSafeArrayPtr CZRKSweeps::KennlinieServoZRK(CAuswahlliste& selection, const SZRKServoSweep& p,
                                            int16_t drehzahl) {
  const bool setA = p.Satz == 1.0;
  const bool setB = p.Satz == 2.0;
  return Sweep(selection, kZRKServoColumns, drehzahl,
               [&](const Funktionen&, CSweepTable& table, int32_t point, double n) {
                 const double rawMax = ZRKCornerTorque(p.n_E1, p.M_E1, n, false);
                 const double rawShortTime = ZRKCornerTorque(p.n_E3, p.M_E3, n, false);
                 const double rawRated = ZRKCornerTorque(p.n_E5, p.M_E5, n, false);
                 table.Put(point, kZRKServoRawMaxTorque, rawMax);
                 table.Put(point, kZRKServoRawShortTimeTorque, rawShortTime);
                 table.Put(point, kZRKServoRawRatedTorque, rawRated);
                 if (!setA && !setB) return;
                 const double maxCorner = setA ? p.M_G2a : p.M_G2b;
                 const double continuousCorner = setA ? p.M_G4a : p.M_G4b;
                 table.Put(point, kZRKServoMaxTorque,
                           CAuswahlliste::Min3(ZRKCornerTorque(p.n_G2, maxCorner, n, false), rawMax,
                                               ZRKPowerTorque(p.P_G2, n)));
                 table.Put(point, kZRKServoShortTimeTorque,
                           CAuswahlliste::Min3(ZRKCornerTorque(p.n_G4, continuousCorner, n, true),
                                               rawShortTime, ZRKPowerTorque(p.P_G4, n)));
                 table.Put(point, kZRKServoContinuousTorque,
                           CAuswahlliste::Min3(ZRKCornerTorque(p.n_G6, continuousCorner, n, true), rawRated,
                                               ZRKPowerTorque(p.P_G4, n)));
               });
}
