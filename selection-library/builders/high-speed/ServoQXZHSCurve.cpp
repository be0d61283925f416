// ServoQXZHSCurve.cpp - the servo limit curve of a high-speed spindle drive: the motor's
// nominal, maximum and overload characteristics and, for one row of the servo list, the limits
// of its standstill, maximum and continuous torque.
//
// Each limit is the smallest of the row's torque, the matching characteristic, the torque of its
// power-limit line and the torque 80 % of the supply's continuous power allows. The table has
// 202 points; the grid fills 201 of them, so only a sweep that does not advance reaches the last
// one and then runs past the table.
#include "selection-library/builders/high-speed/internal/ServoQXZHSCurve.h"
#include "selection-library/builders/high-speed/internal/HighSpeedSweep.h"
#include "selection-library/builders/internal/SweepTable.h"

#include "selection-library/formulas/Funktionen.h"
#include "selection-library/interface/Auswahlliste.h"
#include "selection-library/interface/internal/DataItems.h"
#include "selection-library/runtime-kit/BasicRuntime.h"

namespace {

constexpr int32_t kServoQXZHSCurvePoints = 202;
constexpr int32_t kServoQXZHSCurveColumns = 8;
constexpr double kServoQXZHSSupplyDivisor = 1.25;
constexpr double kServoQXZHSLineBound = 999999.0;

}  // namespace

CSafeArrayPtr CAuswahlliste::KennlinieServoQXZHS(double zeile, const SServoQXZHSCurveArguments& a,
                                                 int16_t drehzahl) const {
  CSweepTable table(kServoQXZHSCurvePoints, kServoQXZHSCurveColumns);
  const Funktionen formulas;
  _Daten& motor = *RequireObject(m_motorDaten.Get());
  // The motor's speed limit, read once for the whole sweep.
  const double nG =
      Min3(DataItemNumber(motor, u"n_max"), DataItemNumber(motor, u"n_max_mech"), kServoQXZHSLineBound);

  const SHighSpeedSweep sweep = HighSpeedSweepOf(nG, drehzahl, m_arbeitspunktmodus, m_arbeitspunktdrehzahl);
  if (sweep.beyondLimit) {
    table.Put(0, 0, m_arbeitspunktdrehzahl);
    return table.ToArray();
  }

  // Only row numbers 1 and 2 name a row.
  const SServoQXZHSRowCurve* row = nullptr;
  if (zeile == 1.0 || zeile == 2.0) row = &a.rows[static_cast<int32_t>(zeile) - 1];

  RunHighSpeedSweep(sweep, [&](int32_t point, double ns) {
    table.Put(point, 0, ns);
    if (row != nullptr) {
      auto line = [&](double torque, double ma, double na) {
        return formulas.P_n_Qxzh(a.mMax, a.nKnMax, ma, na, nG, torque, ns);
      };
      auto torqueOf = [&](double kilowatts) {
        return (CBasicDouble(kSweepNmPerKwMin) * kilowatts / ns).Value();
      };
      const double supplyTorque =
          (CBasicDouble(a.pDcDauer) * kSweepNmPerKwMin / kServoQXZHSSupplyDivisor / ns).Value();
      const double nominal = line(a.mNennU, a.mNennU, a.nKnNenn);
      table.Put(point, 1, nominal);
      const double nominalTorque = torqueOf(nominal);
      table.Put(point, 2, nominalTorque);
      table.Put(point, 3,
                Min4(row->m0, nominalTorque, torqueOf(line(row->m0, row->m0, row->nKnDauer)), supplyTorque));
      const double maximum = torqueOf(line(a.mMax, a.mNennU, a.nKnNenn));
      table.Put(point, 4, maximum);
      const double peakLine = row->iqSpitze <= row->iqDauer ? line(row->mmax, row->m0, row->nKnDauer)
                                                            : line(row->mmax, a.mNennU, a.nKnNenn);
      table.Put(point, 5, Min4(row->mmax, maximum, torqueOf(peakLine), supplyTorque));
      const double overload = torqueOf(line(a.mUeberU, a.mNennU, a.nKnNenn));
      table.Put(point, 6, overload);
      table.Put(point, 7,
                Min4(row->mkb, overload, torqueOf(line(row->mkb, row->m0, row->nKnDauer)), supplyTorque));
    }
  });
  return table.ToArray();
}
