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

}  // namespace

SS1SynMotorKind S1SynMotorKindOf(std::u16string_view motor) {
  const CProductCodeTable& codes = CProductCodeTable::OfProcess();
  SS1SynMotorKind kind;
  kind.smallFamily = motor.find(codes.Code("SmallServoFamily")) != std::u16string_view::npos;
  kind.olderModel = codes.HoldsEntryOf(motor, "SmallServoSeries", 3);
  kind.finerDigits = kind.smallFamily || motor.find(u"TXB") != std::u16string_view::npos;
  return kind;
}

// The steps of one point of the sweep, over the table it fills. Each reads the motor items it
// needs at the point in the order the rules read them, so a motor that lacks several reports
// the same one as before.
class CS1SynRowBuilder::CSweepPoints {
public:
  // kind and motor: the selection's motor's kind and data; speedLimit: the speed above which the
  // duty classes have no torque.
  CSweepPoints(const CAuswahlliste& selection, const SS1SynSweep& sweep, const SS1SynMotorKind& kind,
               _Daten& motor, double speedLimit, CSweepTable& table)
      : m_selection(selection),
        m_sweep(sweep),
        m_kind(kind),
        m_motor(motor),
        m_speedLimit(speedLimit),
        m_table(table),
        m_classes{
            {sweep.continuous20, sweep.tenSeconds20, sweep.sixtySeconds20, kS1SynContinuous20, kS1SynPower20,
             kS1SynTenSeconds20, kS1SynSixtySeconds20},
            {sweep.continuous15, sweep.tenSeconds15, sweep.sixtySeconds15, kS1SynContinuous15, kS1SynPower15,
             kS1SynTenSeconds15, kS1SynSixtySeconds15},
            {sweep.continuousOnly, sweep.tenSecondsOnly, sweep.sixtySecondsOnly, kS1SynContinuousOnly,
             kS1SynPowerOnly, kS1SynTenSecondsOnly, kS1SynSixtySecondsOnly},
        } {}

  // The speed nn and the maximum torques at the upper and the actual DC-bus voltage.
  void PutSpeedAndMaxTorques(int32_t point, double nn) {
    m_table.Put(point, kS1SynSpeed, nn);
    m_table.Put(point, kS1SynMaxAtUdcMax, MaxTorque(m_sweep.udcMax, nn));
    m_table.Put(point, kS1SynMaxAtUdcAct, MaxTorque(m_selection.m_udcAct, nn));
  }
  // The motor's thermal continuous torque for its cooling (with the gearbox's under natural
  // convection), held to the maximum torque.
  void PutThermalTorques(int32_t point, double nn);
  // The motor's thermal torque at the point for a cooling type the sweep knows, else 0.
  double MotorThermal(int32_t point) const {
    return KnownCooling() ? m_table.Get(point, ThermalColumn()) : 0.0;
  }
  // Whether the sweep knows the motor's cooling type (natural convection, surface or liquid).
  bool KnownCooling() const {
    const Coolingtypes cooling = m_selection.m_coolingType;
    return cooling == ctnone || cooling == ctsurface || cooling == ctliquid;
  }
  // The continuous torque and power and the 10 s and 60 s torques of the three duty classes.
  void PutDutyClasses(int32_t point, double nn, double motorThermal);
  // The motor's thermal power, where the class 2.0 has continuous torque within the speed limit.
  void PutMotorThermalPower(int32_t point, double nn, double motorThermal);

private:
  // One duty class: its caps and the columns it fills.
  struct SDutyClass {
    double continuousCap;
    double tenSecondsCap;
    double sixtySecondsCap;
    int32_t continuousColumn;
    int32_t powerColumn;
    int32_t tenSecondsColumn;
    int32_t sixtySecondsColumn;
  };

  double Item(std::u16string_view key) const { return DataItemNumber(m_motor, key); }
  int32_t ThermalColumn() const {
    return int32_t{kS1SynThermalNatural} + static_cast<int32_t>(m_selection.m_coolingType);
  }
  double MaxTorque(double voltage, double speed) const {
    const SS1SynSweep& w = m_sweep;
    return m_formulas.Mmax_n(w.mMax, voltage, speed, w.nUDCminMmax, w.nUDCminM0, w.udcMin, w.nUDCmaxMmax,
                             w.nUDCmaxM0, w.udcMax);
  }
  // The thermal torque of the 60 K law with a cooling factor at the speed.
  double At60(double factor, double nn) const {
    const SS1SynSweep& w = m_sweep;
    return m_formulas.m_ueber_n(factor, w.m0, w.a60, w.b60, Item(u"Delta_Tmax_60"), w.nMd060, w.dTvirt, nn);
  }

  const CAuswahlliste& m_selection;
  const SS1SynSweep& m_sweep;
  const SS1SynMotorKind m_kind;
  _Daten& m_motor;
  const double m_speedLimit;
  CSweepTable& m_table;
  const SDutyClass m_classes[3];
  const Funktionen m_formulas{};
};

void CS1SynRowBuilder::CSweepPoints::PutThermalTorques(int32_t point, double nn) {
  const CAuswahlliste& s = m_selection;
  const SS1SynSweep& w = m_sweep;
  const double upper = m_table.Get(point, kS1SynMaxAtUdcMax);
  const double actual = m_table.Get(point, kS1SynMaxAtUdcAct);
  switch (s.m_coolingType) {
    case ctliquid:
      m_table.Put(point, kS1SynThermalLiquid,
                  CAuswahlliste::Min3(At60(Item(u"K_F_Liquid"), nn), upper, w.capLiquid));
      break;
    case ctsurface:
      m_table.Put(point, kS1SynThermalFan,
                  CAuswahlliste::Min3(At60(Item(u"K_F_Luefter"), nn), upper, w.capFan));
      break;
    case ctnone:
      if (s.m_dT100K) {
        m_table.Put(point, kS1SynThermalNatural,
                    CAuswahlliste::Min3(m_formulas.m_ueber_n(1.0, w.m0Hundred, w.aT, w.bT,
                                                             Item(u"Delta_Tmax_100"), w.nMd0T, w.dTvirt, nn),
                                        upper, w.capNatural));
      } else if (m_kind.smallFamily) {
        // The rated torque up to the rated speed, then the line through (nN, MN) and
        // (n_Mdmin, Mdmin), continued and never below 0.
        const double rated = Item(m_kind.olderModel ? u"Mn" : u"M_Stillstand_60");
        const double ratedSpeed = Item(u"nN");
        double torque = rated;
        if (nn > ratedSpeed) {
          const CBasicDouble slope = (CBasicDouble(rated) - Item(u"Mdmin")) / (Item(u"n_Mdmin") - ratedSpeed);
          torque = CAuswahlliste::Max2(
              (CBasicDouble(rated) - (CBasicDouble(nn) - ratedSpeed) * slope).Value(), 0.0);
        }
        m_table.Put(point, kS1SynThermalNatural, CAuswahlliste::Min3(torque, actual, kNoLimit));
      } else {
        auto atClass = [&](double gearbox) {
          return m_formulas.m_ueber_n_getr(1.0, gearbox, w.m0, w.aT, w.bT, Item(u"Delta_Tmax_60"), w.nMd0T,
                                           w.dTvirt, nn);
        };
        m_table.Put(point, kS1SynThermalNatural,
                    CAuswahlliste::Min3(m_formulas.m_ueber_n(1.0, w.m0, w.aT, w.bT, Item(u"Delta_Tmax_60"),
                                                             w.nMd0T, w.dTvirt, nn),
                                        upper, w.capNatural));
        if (s.m_dT60KGetriebe)
          m_table.Put(point, kS1SynThermalGearbox,
                      CAuswahlliste::Min3(atClass(Item(u"K_F_Getriebe")), upper, w.capNatural));
      }
      break;
    default:
      break;
  }
}

void CS1SynRowBuilder::CSweepPoints::PutDutyClasses(int32_t point, double nn, double motorThermal) {
  const CAuswahlliste& s = m_selection;
  const double actual = m_table.Get(point, kS1SynMaxAtUdcAct);
  const double supplyTorque = (CBasicDouble(m_sweep.pdc) * kSweepNmPerKwMin / nn).Value();
  // The gearbox column exists only under natural convection at 60 K outside the small family;
  // elsewhere the cooling's own thermal torque caps the continuous torques, as without a gearbox.
  const bool gearboxColumn =
      s.m_dT60KGetriebe && s.m_coolingType == ctnone && !s.m_dT100K && !m_kind.smallFamily;
  const double thermalCap = gearboxColumn ? m_table.Get(point, kS1SynThermalGearbox) : motorThermal;

  for (const SDutyClass& duty : m_classes) {
    if (nn > m_speedLimit) {
      m_table.Put(point, duty.continuousColumn, 0.0);
    } else {
      m_table.Put(point, duty.continuousColumn, CAuswahlliste::Min3(duty.continuousCap, thermalCap, actual));
      m_table.Put(point, duty.continuousColumn,
                  CAuswahlliste::Min3(m_table.Get(point, duty.continuousColumn),
                                      kS1SweepSupplyShare * supplyTorque, kNoLimit));
    }
  }
  for (const SDutyClass& duty : m_classes)
    m_table.Put(point, duty.powerColumn, m_formulas.P_aus_Md(m_table.Get(point, duty.continuousColumn), nn));

  for (const SDutyClass& duty : m_classes) {
    const double continuous = m_table.Get(point, duty.continuousColumn);
    if (m_kind.smallFamily) {
      // The continuous torque raised by the difference between the class's short-time and
      // continuous torques.
      if (continuous > kS1SweepSmallFamilyFloor) {
        m_table.Put(
            point, duty.tenSecondsColumn,
            CAuswahlliste::Min3((CBasicDouble(continuous) + duty.tenSecondsCap - duty.continuousCap).Value(),
                                duty.tenSecondsCap, actual));
        m_table.Put(point, duty.sixtySecondsColumn,
                    CAuswahlliste::Min3(
                        (CBasicDouble(continuous) + duty.sixtySecondsCap - duty.continuousCap).Value(),
                        duty.sixtySecondsCap, actual));
      }
    } else if (continuous > 0.0) {
      m_table.Put(point, duty.tenSecondsColumn,
                  CAuswahlliste::Min3(At60(2.0, nn), duty.tenSecondsCap, actual));
      if (KnownCooling()) {
        const double factor = s.m_coolingType == ctliquid ? Item(u"K_F_Liquid") : 1.5;
        m_table.Put(point, duty.sixtySecondsColumn,
                    CAuswahlliste::Min3(At60(factor, nn), duty.sixtySecondsCap, actual));
      }
    }
  }
}

void CS1SynRowBuilder::CSweepPoints::PutMotorThermalPower(int32_t point, double nn, double motorThermal) {
  const double actual = m_table.Get(point, kS1SynMaxAtUdcAct);
  const double floor = m_kind.olderModel ? kS1SweepOlderModelFloor : 0.0;
  if (!(m_table.Get(point, kS1SynContinuous20) <= floor || nn > m_speedLimit)) {
    m_table.Put(
        point, kS1SynMotorThermalPower,
        (CBasicDouble(CAuswahlliste::Min3(motorThermal, actual, kNoLimit)) * nn / kSweepNmPerKwMin).Value());
  }
}

CSafeArrayPtr CAuswahlliste::KennlinieS1Syn(const SS1SynSweep& sweep, const int16_t& speedRequest) {
  CSweepTable table(kS1SynLastPoint + 1, kS1SynSweepColumns);
  const SS1SynMotorKind kind = S1SynMotorKindOf(m_motor);
  _Daten& motor = *RequireObject(m_motorDaten.Get());

  const double speedLimit =
      Min3(DataItemNumber(motor, kind.olderModel ? u"nmaxtyp" : u"n_max"), sweep.nUDCmaxM0, kNoLimit);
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

  CS1SynRowBuilder::CSweepPoints points(*this, sweep, kind, motor, speedLimit, table);
  int32_t point = 0;
  // The counted loop of a Double: while the speed has not passed the end, in the step's direction.
  for (double n = start; step >= 0.0 ? n <= end : n >= end; n = (CBasicDouble(n) + step).Value()) {
    const double nn = (CBasicDouble(n) + kSweepSpeedOffset).Value();
    points.PutSpeedAndMaxTorques(point, nn);
    points.PutThermalTorques(point, nn);
    const double motorThermal = points.MotorThermal(point);
    if (m_nurVorberechnung) {
      // The check pass leaves the motor's continuous current at the operating speed.
      if (points.KnownCooling()) m_iVorberechnung = (CBasicDouble(motorThermal) / sweep.kt).Value();
      return CSafeArrayPtr();
    }
    points.PutDutyClasses(point, nn, motorThermal);
    points.PutMotorThermalPower(point, nn, motorThermal);
    ++point;
    // A working point is one point, also at standstill, where the step would be 0.
    if (m_arbeitspunktmodus) break;
  }
  return table.ToArray();
}
