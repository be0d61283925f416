// S1SynSweep.cpp - the speed sweep of the S1 list of the synchronous motors: the maximum torque
// the DC-bus voltage allows, the motor's thermal continuous torque for its cooling, and for each
// of three duty classes the continuous torque and power and the 10 s and 60 s torques.
//
// A full sweep takes 200 equal steps from standstill to the speed limit cut to a whole number,
// each point 0.01 min-1 above its loop speed, the loop speed growing by repeated addition of the
// step (rounding decides whether the 201st point is reached). Every write goes through one
// checked cell writer, so a full sweep whose speed stands still ends with the subscript error at
// point 201. The check pass of the list run evaluates the operating speed only and leaves the
// motor's continuous current there, without a table.
#include "selection-library/builders/internal/NoLimit.h"
#include "selection-library/builders/internal/S1SynRowBuilder.h"
#include "selection-library/builders/internal/SweepTable.h"

#include "selection-library/formulas/Funktionen.h"
#include "selection-library/interface/internal/DataItems.h"
#include "selection-library/runtime-kit/BasicRuntime.h"
#include "selection-library/techdata/CProductCodeTable.h"

#include <cmath>
#include <string>

namespace {

// The share of the supply's continuous power a continuous torque may use.
constexpr double kS1SweepSupplyShare = 0.8;
// The continuous torque of the older small models at or below which they have no thermal power.
constexpr double kS1SweepOlderModelFloor = 0.05;
// The small family's short-time torques need a continuous torque above this.
constexpr double kS1SweepSmallFamilyFloor = 0.05;

// One duty class: its caps and the columns it fills.
struct SS1SweepClass {
  double continuousCap;
  double tenSecondsCap;
  double sixtySecondsCap;
  int32_t continuousColumn;
  int32_t powerColumn;
  int32_t tenSecondsColumn;
  int32_t sixtySecondsColumn;
};

}  // namespace

SS1SynMotorKind S1SynMotorKindOf(std::u16string_view motor) {
  const CProductCodeTable& codes = CProductCodeTable::OfProcess();
  SS1SynMotorKind kind;
  kind.smallFamily = motor.find(codes.Code("SmallServoFamily")) != std::u16string_view::npos;
  kind.olderModel = codes.HoldsEntryOf(motor, "SmallServoSeries", 3);
  kind.finerDigits = kind.smallFamily || motor.find(u"TXB") != std::u16string_view::npos;
  return kind;
}

CSafeArrayPtr CAuswahlliste::KennlinieS1Syn(const SS1SynSweep& sweep, const int16_t& speedRequest) {
  CSweepTable table(kS1SynLastPoint + 1, kS1SynSweepColumns);
  const Funktionen formulas;
  const SS1SynMotorKind kind = S1SynMotorKindOf(m_motor);
  _Daten& motor = *RequireObject(m_motorDaten.Get());
  auto item = [&](std::u16string_view key) { return DataItemNumber(motor, key); };

  const double speedLimit = Min3(item(kind.olderModel ? u"nmaxtyp" : u"n_max"), sweep.nUDCmaxM0, kNoLimit);
  const double endSpeed = std::trunc(speedLimit);

  double start = 0.0;
  double end = endSpeed;
  if (m_nurVorberechnung) {
    start = end = m_betriebsdrehzahl;
  } else if (speedRequest != 0) {
    start = end = speedRequest;
  }
  if (m_arbeitspunktmodus) {
    // Beyond the end speed a working point has only its speed.
    if (endSpeed < m_arbeitspunktdrehzahl) {
      table.Put(0, kS1SynSpeed, m_arbeitspunktdrehzahl);
      return table.ToArray();
    }
    start = end = m_arbeitspunktdrehzahl;
  }
  const double step = (CBasicDouble(end) / kSweepSteps).Value();

  const SS1SweepClass classes[3] = {
      {sweep.continuous20, sweep.tenSeconds20, sweep.sixtySeconds20, kS1SynContinuous20, kS1SynPower20,
       kS1SynTenSeconds20, kS1SynSixtySeconds20},
      {sweep.continuous15, sweep.tenSeconds15, sweep.sixtySeconds15, kS1SynContinuous15, kS1SynPower15,
       kS1SynTenSeconds15, kS1SynSixtySeconds15},
      {sweep.continuousOnly, sweep.tenSecondsOnly, sweep.sixtySecondsOnly, kS1SynContinuousOnly,
       kS1SynPowerOnly, kS1SynTenSecondsOnly, kS1SynSixtySecondsOnly},
  };
  const bool knownCooling =
      m_coolingType == ctnone || m_coolingType == ctsurface || m_coolingType == ctliquid;
  const int32_t thermalColumn = int32_t{kS1SynThermalNatural} + static_cast<int32_t>(m_coolingType);
  // The gearbox column exists only under natural convection at 60 K outside the small family;
  // elsewhere the cooling's own thermal torque caps the continuous torques, as without a gearbox.
  const bool gearboxColumn = m_dT60KGetriebe && m_coolingType == ctnone && !m_dT100K && !kind.smallFamily;

  auto maxTorque = [&](double voltage, double speed) {
    return formulas.Mmax_n(sweep.mMax, voltage, speed, sweep.nUDCminMmax, sweep.nUDCminM0, sweep.udcMin,
                           sweep.nUDCmaxMmax, sweep.nUDCmaxM0, sweep.udcMax);
  };

  double motorThermal = 0.0;
  int32_t point = 0;
  // The counted loop of a Double: while the speed has not passed the end, in the step's direction.
  for (double n = start; step >= 0.0 ? n <= end : n >= end; n = (CBasicDouble(n) + step).Value()) {
    const double nn = (CBasicDouble(n) + kSweepSpeedOffset).Value();
    table.Put(point, kS1SynSpeed, nn);
    table.Put(point, kS1SynMaxAtUdcMax, maxTorque(sweep.udcMax, nn));
    table.Put(point, kS1SynMaxAtUdcAct, maxTorque(m_udcAct, nn));
    const double upper = table.Get(point, kS1SynMaxAtUdcMax);
    const double actual = table.Get(point, kS1SynMaxAtUdcAct);

    auto at60 = [&](double factor) {
      return formulas.m_ueber_n(factor, sweep.m0, sweep.a60, sweep.b60, item(u"Delta_Tmax_60"), sweep.nMd060,
                                sweep.dTvirt, nn);
    };
    switch (m_coolingType) {
      case ctliquid:
        table.Put(point, kS1SynThermalLiquid, Min3(at60(item(u"K_F_Liquid")), upper, sweep.capLiquid));
        break;
      case ctsurface:
        table.Put(point, kS1SynThermalFan, Min3(at60(item(u"K_F_Luefter")), upper, sweep.capFan));
        break;
      case ctnone:
        if (m_dT100K) {
          table.Put(point, kS1SynThermalNatural,
                    Min3(formulas.m_ueber_n(1.0, sweep.m0Hundred, sweep.aT, sweep.bT, item(u"Delta_Tmax_100"),
                                            sweep.nMd0T, sweep.dTvirt, nn),
                         upper, sweep.capNatural));
        } else if (kind.smallFamily) {
          // The rated torque up to the rated speed, then the line through (nN, MN) and
          // (n_Mdmin, Mdmin), continued and never below 0.
          const double rated = item(kind.olderModel ? u"Mn" : u"M_Stillstand_60");
          const double ratedSpeed = item(u"nN");
          double torque = rated;
          if (nn > ratedSpeed) {
            const CBasicDouble slope =
                (CBasicDouble(rated) - item(u"Mdmin")) / (item(u"n_Mdmin") - ratedSpeed);
            torque = Max2((CBasicDouble(rated) - (CBasicDouble(nn) - ratedSpeed) * slope).Value(), 0.0);
          }
          table.Put(point, kS1SynThermalNatural, Min3(torque, actual, kNoLimit));
        } else {
          auto atClass = [&](double gearbox) {
            return formulas.m_ueber_n_getr(1.0, gearbox, sweep.m0, sweep.aT, sweep.bT, item(u"Delta_Tmax_60"),
                                           sweep.nMd0T, sweep.dTvirt, nn);
          };
          table.Put(point, kS1SynThermalNatural,
                    Min3(formulas.m_ueber_n(1.0, sweep.m0, sweep.aT, sweep.bT, item(u"Delta_Tmax_60"),
                                            sweep.nMd0T, sweep.dTvirt, nn),
                         upper, sweep.capNatural));
          if (m_dT60KGetriebe)
            table.Put(point, kS1SynThermalGearbox,
                      Min3(atClass(item(u"K_F_Getriebe")), upper, sweep.capNatural));
        }
        break;
      default:
        break;
    }

    if (m_nurVorberechnung) {
      if (knownCooling) m_iVorberechnung = (CBasicDouble(table.Get(point, thermalColumn)) / sweep.kt).Value();
      return CSafeArrayPtr();
    }

    if (knownCooling) motorThermal = table.Get(point, thermalColumn);
    const double supplyTorque = (CBasicDouble(sweep.pdc) * kSweepNmPerKwMin / nn).Value();
    const double thermalCap = gearboxColumn ? table.Get(point, kS1SynThermalGearbox) : motorThermal;

    for (const SS1SweepClass& duty : classes) {
      if (nn > speedLimit) {
        table.Put(point, duty.continuousColumn, 0.0);
      } else {
        table.Put(point, duty.continuousColumn, Min3(duty.continuousCap, thermalCap, actual));
        table.Put(
            point, duty.continuousColumn,
            Min3(table.Get(point, duty.continuousColumn), kS1SweepSupplyShare * supplyTorque, kNoLimit));
      }
    }
    for (const SS1SweepClass& duty : classes)
      table.Put(point, duty.powerColumn, formulas.P_aus_Md(table.Get(point, duty.continuousColumn), nn));

    for (const SS1SweepClass& duty : classes) {
      const double continuous = table.Get(point, duty.continuousColumn);
      if (kind.smallFamily) {
        // The continuous torque raised by the difference between the class's short-time and
        // continuous torques.
        if (continuous > kS1SweepSmallFamilyFloor) {
          table.Put(point, duty.tenSecondsColumn,
                    Min3((CBasicDouble(continuous) + duty.tenSecondsCap - duty.continuousCap).Value(),
                         duty.tenSecondsCap, actual));
          table.Put(point, duty.sixtySecondsColumn,
                    Min3((CBasicDouble(continuous) + duty.sixtySecondsCap - duty.continuousCap).Value(),
                         duty.sixtySecondsCap, actual));
        }
      } else if (continuous > 0.0) {
        table.Put(point, duty.tenSecondsColumn, Min3(at60(2.0), duty.tenSecondsCap, actual));
        if (knownCooling) {
          const double factor = m_coolingType == ctliquid ? item(u"K_F_Liquid") : 1.5;
          table.Put(point, duty.sixtySecondsColumn, Min3(at60(factor), duty.sixtySecondsCap, actual));
        }
      }
    }

    const double floor = kind.olderModel ? kS1SweepOlderModelFloor : 0.0;
    if (!(table.Get(point, kS1SynContinuous20) <= floor || nn > speedLimit)) {
      table.Put(point, kS1SynMotorThermalPower,
                (CBasicDouble(Min3(motorThermal, actual, kNoLimit)) * nn / kSweepNmPerKwMin).Value());
    }
    ++point;
    // A working point is one point, also at standstill, where the step would be 0.
    if (m_arbeitspunktmodus) break;
  }
  return table.ToArray();
}
