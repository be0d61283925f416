// HSPSynSweep.cpp - the speed sweep of the main-spindle list of the synchronous motors: the
// combination's characteristic curves over the motor's speed range.
//
// A full sweep takes 200 equal steps from standstill to the speed limit cut to a whole number,
// each point 0.01 min-1 above its loop speed, the loop speed growing by repeated addition of
// the step as a counted loop of Doubles does (rounding decides whether the 201st point is
// reached). Every write goes through one checked cell writer, so a loop whose speed stands
// still ends with the subscript error at point 201 and never writes past the table. Only the
// thermal quantity of the current cooling type is filled; the other two stay 0.
#include "selection-library/builders/internal/HSPSynRowBuilder.h"
#include "selection-library/builders/internal/NoLimit.h"
#include "selection-library/builders/internal/SweepTable.h"

#include "selection-library/formulas/Funktionen.h"
#include "selection-library/interface/internal/DataItems.h"
#include "selection-library/runtime-kit/BasicRuntime.h"
#include "selection-library/techdata/CProductCodeTable.h"

#include <cmath>
#include <string>

CSafeArrayPtr CAuswahlliste::KennlinieHSPSyn(const SHSPSynSweep& sweep, int32_t speedRequest) {
  CSweepTable table(kHSPSynLastPoint + 1, kHSPSynSweepColumns);
  const Funktionen formulas;
  double pdc = 0.0, pkb30 = 0.0, pkb3 = 0.0, pkb03 = 0.0;
  BerechneVersorgungsleistung(pdc, pkb30, pkb3, pkb03, alHSPSyn);

  _Daten& motor = *RequireObject(m_motorDaten.Get());
  auto item = [&](std::u16string_view key) { return DataItemNumber(motor, key); };
  const double mMax = item(u"M_max");
  const double dTvirt = item(u"dT_virt");
  const double nUDCminMmax = item(u"n_UDCmin_Mmax");
  const double nUDCminM0 = item(u"n_UDCmin_M0");
  const double udcMin = item(u"UDCmin");
  const double nUDCmaxMmax = item(u"n_UDCmax_Mmax");
  const double nUDCmaxM0 = item(u"n_UDCmax_M0");
  const double udcMax = item(u"UDCmax");
  const double m0 = (CBasicDouble(item(u"M_Stillstand_60")) * m_fUmgeb / 100.0).Value();
  const double m0Hundred =
      m_dT100K ? (CBasicDouble(item(u"M_Stillstand_100")) * m_fUmgeb / 100.0).Value() : 0.0;

  // The 60 K law, which the fan, liquid and short-time torques use whatever the temperature
  // class; only natural convection takes the class's law from the builder.
  const double dT1 = item(u"Delta_T1_60");
  const double nL1 = item(u"n_L1_60");
  const double b60 = formulas.Exp_b(dT1, nL1, item(u"Delta_T2_60"), item(u"n_L2_60"));
  const double a60 = formulas.Faktor_a(dT1, nL1, b60);
  const double nMd060 = formulas.Nmd0_2(a60, b60, item(u"Delta_Tmax_60"), dTvirt);

  auto maxTorque = [&](double voltage, double speed) {
    return formulas.Mmax_n(mMax, voltage, speed, nUDCminMmax, nUDCminM0, udcMin, nUDCmaxMmax, nUDCmaxM0,
                           udcMax);
  };

  // The speed range.
  double start = 0.0;
  double end = 0.0;
  if (speedRequest != 0) {
    start = end = speedRequest;
  } else {
    end = std::trunc(Min3(item(u"n_max"), nUDCmaxM0, kNoLimit));
  }
  if (m_arbeitspunktmodus) {
    // Above the speed limit a working point has only its speed.
    if (m_arbeitspunktdrehzahl > Min3(item(u"n_max"), nUDCmaxM0, kNoLimit)) {
      table.Put(0, kHSPSynSpeed, m_arbeitspunktdrehzahl);
      return table.ToArray();
    }
    start = end = m_arbeitspunktdrehzahl;
  }
  const double step = (CBasicDouble(end) / kSweepSteps).Value();

  const bool peakPowerController =
      m_regler.find(CProductCodeTable::OfProcess().Code("MainSpindleSyn.PeakPowerController")) !=
      std::u16string::npos;
  double motorThermal = 0.0;
  int32_t point = 0;
  // The counted loop of a Double: while the speed has not passed the end, in the step's direction.
  for (double n = start; step >= 0.0 ? n <= end : n >= end; n = (CBasicDouble(n) + step).Value()) {
    const double nn = (CBasicDouble(n) + kSweepSpeedOffset).Value();
    table.Put(point, kHSPSynSpeed, nn);
    table.Put(point, kHSPSynMaxAtUdcMax, maxTorque(udcMax, nn));
    const double upper = table.Get(point, kHSPSynMaxAtUdcMax);

    // The thermal torque at 60 K with the cooling factor and the curve's own coefficients.
    auto at60 = [&](double factor, double a, double b, double nMd0) {
      return formulas.m_ueber_n(factor, m0, a, b, item(u"Delta_Tmax_60"), nMd0, dTvirt, nn);
    };
    // Stores the torque held to the maximum torque and the cap, and gives what was stored.
    auto putHeld = [&](EHSPSynCurveColumn column, double torque, double cap) {
      table.Put(point, column, Min3(torque, upper, cap));
      return table.Get(point, column);
    };
    switch (m_coolingType) {
      case ctsurface:
        motorThermal = putHeld(kHSPSynThermalFan, at60(item(u"K_F_Luefter"), a60, b60, nMd060), sweep.capFan);
        break;
      case ctliquid:
        motorThermal =
            putHeld(kHSPSynThermalLiquid, at60(item(u"K_F_Liquid"), a60, b60, nMd060), sweep.capLiquid);
        break;
      case ctnone:
        if (m_dT100K) {
          motorThermal = putHeld(kHSPSynThermalNatural,
                                 formulas.m_ueber_n(1.0, m0Hundred, sweep.aT, sweep.bT,
                                                    item(u"Delta_Tmax_100"), sweep.nMd0T, dTvirt, nn),
                                 sweep.capNatural);
        } else if (m_dT60KGetriebe) {
          // The gearbox factor enters the table; the motor's own torque is the one without it.
          static_cast<void>(
              putHeld(kHSPSynThermalNatural,
                      formulas.m_ueber_n_getr(1.0, item(u"K_F_Getriebe"), m0, sweep.aT, sweep.bT,
                                              item(u"Delta_Tmax_60"), sweep.nMd0T, dTvirt, nn),
                      sweep.capNatural));
          motorThermal = Min3(at60(1.0, sweep.aT, sweep.bT, sweep.nMd0T), upper, sweep.capNatural);
        } else {
          motorThermal =
              putHeld(kHSPSynThermalNatural, at60(1.0, sweep.aT, sweep.bT, sweep.nMd0T), sweep.capNatural);
        }
        break;
      default:
        break;
    }
    table.Put(point, kHSPSynThermalShortTime, Min3(at60(2.0, a60, b60, nMd060), upper, kNoLimit));
    table.Put(point, kHSPSynMaxAtUdcMin, maxTorque(udcMin, nn));
    table.Put(point, kHSPSynMaxAtUdcAct, maxTorque(m_udcAct, nn));
    const double actual = table.Get(point, kHSPSynMaxAtUdcAct);

    // The torque the continuous DC-bus power allows.
    const double supplyTorque = (CBasicDouble(pdc) * kSweepNmPerKwMin / nn).Value();
    const double limit = Min3(item(u"n_max"), sweep.speedLimit, kNoLimit);
    if (nn > limit) {
      table.Put(point, kHSPSynContinuousTorque, 0.0);
    } else {
      // The thermal quantity of the current cooling type.
      const int32_t thermalColumn = int32_t{kHSPSynThermalNatural} + static_cast<int32_t>(m_coolingType);
      const double continuous = Min3(sweep.continuousTorque, table.Get(point, thermalColumn), actual);
      table.Put(point, kHSPSynContinuousTorque, Min3(continuous, supplyTorque, kNoLimit));
    }
    table.Put(point, kHSPSynContinuousPower,
              formulas.P_aus_Md(table.Get(point, kHSPSynContinuousTorque), nn));

    if (nn > limit) {
      table.Put(point, kHSPSynShortTimeTorque, 0.0);
      table.Put(point, kHSPSynMaxTorque, 0.0);
    } else {
      const double shortTime = Min3(sweep.shortTimeTorque, table.Get(point, kHSPSynThermalShortTime), actual);
      // The older controller family is held to the supply's short-time power, every other one
      // to its continuous power.
      const double shortTimeSupply =
          peakPowerController ? (CBasicDouble(pkb30) * kSweepNmPerKwMin / nn).Value() : supplyTorque;
      table.Put(point, kHSPSynShortTimeTorque, Min3(shortTime, shortTimeSupply, kNoLimit));
      table.Put(point, kHSPSynMaxTorque, Min3(sweep.peakTorque, actual, kNoLimit));
    }
    table.Put(point, kHSPSynShortTimePower, formulas.P_aus_Md(table.Get(point, kHSPSynShortTimeTorque), nn));
    const double maximum = table.Get(point, kHSPSynMaxTorque);
    table.Put(point, kHSPSynMotorThermalPower,
              (CBasicDouble(Min3(motorThermal, maximum, kNoLimit)) / kSweepNmPerKwMin * nn).Value());
    table.Put(point, kHSPSynMaxPower, formulas.P_aus_Md(maximum, nn));
    ++point;
    // A working point is one point, also at standstill, where the step would be 0.
    if (m_arbeitspunktmodus) break;
  }
  return table.ToArray();
}
