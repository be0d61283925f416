// QRVSweeps.cpp - the limit-curve sweeps of the main, S1 and servo lists of the built-in torque
// motors, and the search of a falling curve in their tables.
//
// The loop speed grows by repeated addition of the step, as a counted loop of Doubles does, so
// rounding decides whether the last point of a range is reached; the main list rounds each
// point's loop speed to three decimals first. Passes beyond point 200 compute nothing but still
// count, and every write goes through the checked table, which never writes past its points.
#include "selection-library/builders/torque-linear/internal/QRVSweeps.h"

#include "selection-library/builders/internal/NoLimit.h"
#include "selection-library/builders/internal/SweepTable.h"
#include "selection-library/formulas/Funktionen.h"
#include "selection-library/interface/Auswahlliste.h"
#include "selection-library/interface/internal/DataItems.h"
#include "selection-library/runtime-kit/BasicRuntime.h"
#include "selection-library/runtime-kit/DoubleTable.h"
#include "selection-library/techdata/CProductCodeTable.h"

#include <cmath>
#include <string>

// The supply's DC-bus powers at the actual DC-bus voltage, in kW.
struct CQRVSweeps::SPowers {
  double P_DC = 0.0;
  double P_KB30 = 0.0;
  double P_KB3 = 0.0;
  double P_KB03 = 0.0;
};

namespace {

// A smaller torque than this in the torque column it depends on leaves a power column at 0.
constexpr double kQRVMinimumTorque = 0.5;
// The decimals to which the main list rounds each point's loop speed.
constexpr int kQRVMainSpeedDigits = 3;

// The torque the DC-bus power allows at the speed.
double QRVSupplyTorque(double power, double n) {
  return (CBasicDouble(kSweepNmPerKwMin) * power / n).Value();
}

// Runs the speed loop of the range; fill(point, n) writes point's columns at speed n (the speed
// column included). The pass counter is a 16-bit Integer.
template <class Fill>
void RunQRVSpeedLoop(double start, double end, double step, bool onePoint, bool roundSpeed, Fill&& fill) {
  double speed = start;
  CBasicInteger pass(0);
  while (speed <= end) {
    if (pass.Value() <= kQRVLastPoint) {
      if (roundSpeed) speed = RoundToDigits(speed, kQRVMainSpeedDigits).Value();
      fill(int32_t{pass.Value()}, (CBasicDouble(speed) + kSweepSpeedOffset).Value());
    }
    // A working point or probe at standstill has the step 0: its one point is all there is to compute.
    if (onePoint && step == 0.0) break;
    speed = (CBasicDouble(speed) + step).Value();
    ++pass;
  }
}

}  // namespace

double SweepEndSpeedOfLimit(double limit) {
  std::string limitText = ToText(limit);
  if (const size_t dot = limitText.find('.'); dot != std::string::npos) limitText.resize(dot);
  return ToDouble(limitText);
}

CSafeArrayPtr CQRVSweeps::WorkingSpeedOnly(CAuswahlliste& selection, CSweepTable& table) {
  table.Put(0, 0, selection.m_arbeitspunktdrehzahl);
  return table.ToArray();
}

CQRVSweeps::SPowers CQRVSweeps::Powers(CAuswahlliste& selection, int16_t listenart) {
  SPowers powers;
  selection.BerechneVersorgungsleistung(powers.P_DC, powers.P_KB30, powers.P_KB3, powers.P_KB03, listenart);
  return powers;
}

CQRVSweeps::SRange CQRVSweeps::Range(CAuswahlliste& selection, EList list, double n_0) {
  _Daten& motor = *RequireObject(selection.m_motorDaten.Get());
  auto speedLimit = [&] {
    return CAuswahlliste::Min3(DataItemNumber(motor, u"n_max"), DataItemNumber(motor, u"n_max_mech"),
                               RoundToDigits(n_0).Value());
  };
  const double endSpeed = SweepEndSpeedOfLimit(speedLimit());

  SRange range;
  const CBasicDouble end(endSpeed);
  switch (list) {
    case EList::kMain:
    case EList::kServo:
      range.end = (end + 1.0).Value();
      range.step = (end / kSweepSteps).Value();
      break;
    case EList::kS1:
      range.end = (end + 1.0 < end + end * 0.01 ? end + 2.0 : end + 1.0).Value();
      range.step = (CBasicDouble(range.end) / kSweepSteps).Value();
      break;
  }
  if (list == EList::kS1 && selection.m_nurVorberechnung) {
    range.start = range.end = selection.m_betriebsdrehzahl;
    range.step = (CBasicDouble(range.end) / kSweepSteps).Value();
    // Its one point is all the probe needs, also at standstill where the step is 0.
    range.onePoint = true;
  }
  if (selection.m_arbeitspunktmodus) {
    const double workingSpeed = selection.m_arbeitspunktdrehzahl;
    if (workingSpeed > speedLimit()) {
      range.beyondLimit = true;
      return range;
    }
    range.onePoint = true;
    range.start = workingSpeed;
    range.end = list == EList::kMain ? (CBasicDouble(workingSpeed) + 1.0).Value() : workingSpeed;
    range.step = (CBasicDouble(workingSpeed) / kSweepSteps).Value();
  }
  return range;
}

CSafeArrayPtr CQRVSweeps::KennlinieHSPQRV(CAuswahlliste& selection, const SQRVMainSweep& p) {
  const SPowers powers = Powers(selection, alHSPQRV);
  const double M_2 = DataItemNumber(*RequireObject(selection.m_motorDaten.Get()), u"M_max");
  const Funktionen formulas;
  CSweepTable table(kQRVLastPoint + 1, kQRVMainColumns);
  const SRange range = Range(selection, EList::kMain, p.n_0);
  if (range.beyondLimit) return WorkingSpeedOnly(selection, table);
  // The parallel-only controller family is held to the short-time power, every other one to
  // the continuous power.
  const bool parallelOnly =
      selection.m_regler.find(CProductCodeTable::OfProcess().Code("ParallelOnlyController")) !=
      std::u16string::npos;
  const double shortTimePower = parallelOnly ? powers.P_KB30 : powers.P_DC;
  auto curve = [&](double cap, double n) {
    return formulas.M_n_qrv(p.M_1, M_2, p.n_2, p.n_1, p.n_0, cap, n);
  };

  RunQRVSpeedLoop(range.start, range.end, range.step, range.onePoint, true, [&](int32_t point, double n) {
    auto put = [&](EQRVMainColumn column, double value) {
      table.Put(point, column, value);
      return table.Get(point, column);
    };
    put(kQRVMainSpeed, n);
    const double rawMax = put(kQRVMainRawMaxTorque, curve(M_2, n));
    const double maximum =
        put(kQRVMainMaxTorque, CAuswahlliste::Min3(p.M_Grenz_2, rawMax, QRVSupplyTorque(powers.P_KB3, n)));
    const double rawShortTime = put(kQRVMainRawShortTimeTorque, curve(p.M_Kappe_3, n));
    const double shortTime =
        put(kQRVMainShortTimeTorque,
            CAuswahlliste::Min3(p.M_Grenz_4, rawShortTime, QRVSupplyTorque(shortTimePower, n)));
    const double rawContinuous = put(kQRVMainRawContinuousTorque, curve(p.M_1, n));
    const double continuous =
        put(kQRVMainContinuousTorque,
            CAuswahlliste::Min3(p.M_Grenz_6, rawContinuous, QRVSupplyTorque(powers.P_DC, n)));
    put(kQRVMainMaxPower, formulas.P_aus_Md(maximum, n));
    put(kQRVMainShortTimePower, formulas.P_aus_Md(shortTime, n));
    put(kQRVMainContinuousPower, formulas.P_aus_Md(continuous, n));
    put(kQRVMainRawContinuousPower,
        continuous < kQRVMinimumTorque ? 0.0 : formulas.P_aus_Md(rawContinuous, n));
  });
  return table.ToArray();
}

CSafeArrayPtr CQRVSweeps::KennlinieS1QRV(CAuswahlliste& selection, const SQRVS1Sweep& p) {
  const SPowers powers = Powers(selection, alS1QRV);
  const Funktionen formulas;
  CSweepTable table(kQRVLastPoint + 1, kQRVS1Columns);
  const SRange range = Range(selection, EList::kS1, p.n_0);
  if (range.beyondLimit) return WorkingSpeedOnly(selection, table);
  const bool probe = selection.m_nurVorberechnung;
  auto curve = [&](double cap, double n) {
    return formulas.M_n_qrv(p.M_1, p.M_2, p.n_2, p.n_1, p.n_0, cap, n);
  };

  RunQRVSpeedLoop(range.start, range.end, range.step, range.onePoint, false, [&](int32_t point, double n) {
    auto put = [&](EQRVS1Column column, double value) {
      table.Put(point, column, value);
      return table.Get(point, column);
    };
    put(kQRVS1Speed, n);
    const double rawMax = put(kQRVS1RawMaxTorque, curve(p.M_2, n));
    const double rawRated = put(kQRVS1RawRatedTorque, curve(p.M_1, n));
    // The current the rated torque curve needs at the operating speed.
    if (probe) selection.m_iVorberechnung = (CBasicDouble(rawRated) / p.M_Bezug).Value();
    const double s1 =
        put(kQRVS1Torque, CAuswahlliste::Min3(p.M_Grenz_3, rawRated, QRVSupplyTorque(powers.P_DC, n)));
    put(kQRVS1TenSecondTorque,
        s1 < kQRVMinimumTorque ? 0.0
                               : CAuswahlliste::Min3(p.M_Grenz_6, rawMax, QRVSupplyTorque(powers.P_KB30, n)));
    put(kQRVS1SixtySecondTorque,
        s1 < kQRVMinimumTorque ? 0.0
                               : CAuswahlliste::Min3(p.M_Grenz_9, rawMax, QRVSupplyTorque(powers.P_DC, n)));
    const double shortTime = put(
        kQRVS1ShortTimeTorque, CAuswahlliste::Min3(p.M_Grenz_12, rawRated, QRVSupplyTorque(powers.P_DC, n)));
    put(kQRVS1RawRatedPower, shortTime < kQRVMinimumTorque ? 0.0 : formulas.P_aus_Md(rawRated, n));
    put(kQRVS1Power, formulas.P_aus_Md(s1, n));
  });
  if (probe) return CSafeArrayPtr();
  return table.ToArray();
}

CSafeArrayPtr CQRVSweeps::KennlinieServoQRV(CAuswahlliste& selection, const SQRVServoSweep& p) {
  const SPowers powers = Powers(selection, alServoQRV);
  const Funktionen formulas;
  CSweepTable table(kQRVLastPoint + 1, kQRVServoColumns);
  const SRange range = Range(selection, EList::kServo, p.n_0);
  if (range.beyondLimit) return WorkingSpeedOnly(selection, table);
  // The ceilings of the row asked for; another row number leaves its columns at 0.
  const bool rowA = p.ZeilenNr == 1;
  const bool rowB = p.ZeilenNr == 2;
  auto curve = [&](double cap, double n) {
    return formulas.M_n_qrv(p.M_1, p.M_2, p.n_2, p.n_1, p.n_0, cap, n);
  };

  RunQRVSpeedLoop(range.start, range.end, range.step, range.onePoint, false, [&](int32_t point, double n) {
    table.Put(point, kQRVServoSpeed, n);
    if (rowA || rowB) {
      const double peakSupply = QRVSupplyTorque(powers.P_KB03, n);
      table.Put(point, kQRVServoMaxTorque,
                CAuswahlliste::Min3(rowA ? p.M_Grenz_1a : p.M_Grenz_1b, curve(p.M_2, n), peakSupply));
      table.Put(point, kQRVServoShortTimeTorque,
                CAuswahlliste::Min3(rowA ? p.M_Grenz_2a : p.M_Grenz_2b, curve(p.M_Kappe_2, n), peakSupply));
    }
    table.Put(point, kQRVServoRawRatedTorque, curve(p.M_1, n));
    if (rowA || rowB) {
      const double cap = rowA ? CAuswahlliste::Min3(p.M_Grenz_4a, p.M_Grenz_2a, kNoLimit)
                              : CAuswahlliste::Min3(p.M_Grenz_4b, p.M_Grenz_2b, kNoLimit);
      table.Put(point, kQRVServoContinuousTorque,
                CAuswahlliste::Min3(cap, table.Get(point, kQRVServoRawRatedTorque),
                                    QRVSupplyTorque(powers.P_DC, n)));
    }
  });
  return table.ToArray();
}

int16_t CQRVSweeps::SucheTabellenindexAb(const SAFEARRAY* table, int32_t column, double threshold) {
  if (SafeArrayGetDim(table) != 2) RaiseRuntimeError(kErrorSubscriptOutOfRange);
  int32_t lastColumn = -1;
  RaiseIfAutomationFailed(SafeArrayGetUBound(table, 2, &lastColumn));
  if (column < 0 || column > lastColumn) RaiseRuntimeError(kErrorSubscriptOutOfRange);
  int32_t lastPoint = -1;
  RaiseIfAutomationFailed(SafeArrayGetUBound(table, 1, &lastPoint));
  CBasicInteger point = CBasicInteger::FromWhole(lastPoint);
  if (point.Value() < 0) return (point + CBasicInteger(1)).Value();
  while (true) {
    const double value = DoubleTableCell(table, point.Value(), column);
    // Neither above nor below: equal, or a comparison with a NaN.
    if (!(value > threshold) && !(value < threshold)) return point.Value();
    if (value > threshold) {
      const CBasicInteger next = point + CBasicInteger(1);
      return next.Value() > kQRVLastPoint ? static_cast<int16_t>(kQRVLastPoint) : next.Value();
    }
    --point;
    if (point.Value() < 0) return 0;
  }
}
