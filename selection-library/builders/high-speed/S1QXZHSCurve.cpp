// S1QXZHSCurve.cpp - the S1 limit curve of a high-speed spindle drive: the motor's nominal and
// maximum power and torque over the speed range and, for one duty class of the controller, its
// continuous power and torque and its 10 s and 60 s torques.
//
// The continuous power is the smallest of the nominal power, the maximum torque's power, the
// class's own power-limit line and 80 % of the supply's continuous power; a short-time torque is
// capped by the class torque, the maximum torque, its power-limit line and 80 % of the supply's
// 30 s power, and counts only where the continuous torque exceeds 0.5 N·m..
#include "selection-library/builders/high-speed/internal/HighSpeedSweep.h"
#include "selection-library/builders/high-speed/internal/S1QXZHSRowBuilder.h"
#include "selection-library/builders/internal/NoLimit.h"
#include "selection-library/builders/internal/SweepTable.h"

#include "selection-library/interface/internal/DataItems.h"
#include "selection-library/runtime-kit/BasicRuntime.h"

namespace {

constexpr int32_t kS1QXZHSCurvePoints = 201;
constexpr int32_t kS1QXZHSCurveColumns = 9;
constexpr double kS1QXZHSSupplyDivisor = 1.25;
constexpr double kS1QXZHSShortTimeShare = 0.8;
// Below this continuous torque the short-time torques do not count.
constexpr double kS1QXZHSLeastTorque = 0.5;
// The speed bound of the nominal power-limit line (the class's line is held to kNoLimit).
constexpr double kS1QXZHSLineBound = 999999.0;

}  // namespace

CSafeArrayPtr CAuswahlliste::KennlinieS1QXZHS(double zeile, const SS1QXZHSCurveArguments& a,
                                              int16_t drehzahl) const {
  CSweepTable table(kS1QXZHSCurvePoints, kS1QXZHSCurveColumns);
  const Funktionen formulas;

  const SHighSpeedSweep sweep =
      HighSpeedSweepOf(a.nGrenz, drehzahl, m_arbeitspunktmodus, m_arbeitspunktdrehzahl);
  if (sweep.beyondLimit) {
    table.Put(0, 0, m_arbeitspunktdrehzahl);
    return table.ToArray();
  }

  // Only row numbers 1 to 3 name a duty class.
  const SS1QXZHSClass* duty = nullptr;
  if (zeile == 1.0 || zeile == 2.0 || zeile == 3.0) duty = &a.classes[static_cast<int32_t>(zeile) - 1];

  // The motor's speed limits, read once for the whole sweep.
  _Daten& motor = *RequireObject(m_motorDaten.Get());
  const double nMax = DataItemNumber(motor, u"n_max");
  const double nMaxMech = DataItemNumber(motor, u"n_max_mech");
  const double lineEnd = Min3(nMax, nMaxMech, kS1QXZHSLineBound);
  const double classLineEnd = Min3(nMax, nMaxMech, kNoLimit);

  auto line = [&](double torque, double speed) {
    return formulas.P_n_Qxzh(a.mMax, a.nKnMax, a.mNennU, a.nKnNenn, lineEnd, torque, speed);
  };
  auto torqueOf = [&](double kilowatts, double speed) {
    return (CBasicDouble(kilowatts) * kSweepNmPerKwMin / speed).Value();
  };
  const double continuousSupply = (CBasicDouble(a.pDcDauer) / kS1QXZHSSupplyDivisor).Value();

  RunHighSpeedSweep(sweep, [&](int32_t point, double ns) {
    table.Put(point, 0, ns);
    const double nominal = line(a.mNennU, ns);
    table.Put(point, 1, nominal);
    table.Put(point, 2, torqueOf(nominal, ns));
    const double maximum = torqueOf(line(a.mMax, ns), ns);
    table.Put(point, 4, maximum);
    double continuousTorque = 0.0;
    if (duty != nullptr) {
      const double classLine =
          formulas.P_n_Qxzh(a.mMax, a.nKnMax, duty->md, duty->nKn, classLineEnd, duty->md, ns);
      const double continuous =
          Min4(nominal, (CBasicDouble(ns) * maximum / kSweepNmPerKwMin).Value(), classLine, continuousSupply);
      table.Put(point, 7, continuous);
      continuousTorque = torqueOf(continuous, ns);
      table.Put(point, 3, continuousTorque);
      auto shortTime = [&](double torque) {
        return Min4(torque, maximum, torqueOf(line(torque, ns), ns),
                    (CBasicDouble(a.pKB30) * kS1QXZHSShortTimeShare * kSweepNmPerKwMin / ns).Value());
      };
      const bool counts = continuousTorque > kS1QXZHSLeastTorque;
      table.Put(point, 5, counts ? shortTime(duty->mkz10) : 0.0);
      table.Put(point, 6, counts ? shortTime(duty->mkz60) : 0.0);
    }
    table.Put(point, 8, continuousTorque > kS1QXZHSLeastTorque ? nominal : 0.0);
  });
  return table.ToArray();
}
