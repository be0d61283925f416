// HSPQXZHSCurve.cpp - the curve array of a high-speed spindle drive: the power and torque it
// delivers at peak, short-time and continuous load over the speed range, and the motor's
// uncapped power limit.
//
// Each power is the smallest of the torque's own power, the motor's power-limit line at that
// torque and 80 % of the matching supply power (the power divided by 1.25); each torque is its
// power read back at the point's speed, over the speeds of every high-speed curve up to the
// maximum speed. Every write goes through the checked table, so a grid whose step is 0 ends with
// the subscript error at point 201.
#include "selection-library/builders/high-speed/internal/HSPQXZHSRowBuilder.h"
#include "selection-library/builders/high-speed/internal/HighSpeedSweep.h"
#include "selection-library/builders/internal/SweepTable.h"

#include "selection-library/formulas/Funktionen.h"
#include "selection-library/interface/internal/ComArguments.h"
#include "selection-library/runtime-kit/BasicRuntime.h"

namespace {

constexpr int32_t kHighSpeedCurvePoints = 201;
constexpr int32_t kHighSpeedCurveColumns = 8;
// The supply powers enter as 80 % of their value.
constexpr double kHighSpeedSupplyDivisor = 1.25;

}  // namespace

CSafeArrayPtr CAuswahlliste::KennlinieHSPQXZHS(const SHSPQXZHSCurveArguments& a, int16_t drehzahl) const {
  CSweepTable table(kHighSpeedCurvePoints, kHighSpeedCurveColumns);
  const Funktionen formulas;

  const SHighSpeedSweep sweep =
      HighSpeedSweepOf(a.nMaxHa, drehzahl, m_arbeitspunktmodus, m_arbeitspunktdrehzahl);
  if (sweep.beyondLimit) {
    table.Put(0, 0, m_arbeitspunktdrehzahl);
    return table.ToArray();
  }

  // The smallest of the torque's power, the power-limit line at the torque and the capped power.
  auto power = [&](double torque, double limit, double supply, double speed) {
    return CAuswahlliste::Min3((CBasicDouble(torque) * speed / kSweepNmPerKwMin).Value(), limit,
                               (CBasicDouble(supply) / kHighSpeedSupplyDivisor).Value());
  };
  auto limitLine = [&](double torque, double speed) {
    return formulas.P_n_Qxzh(a.maximaldrehmoment, a.nGrenzUdc, a.mdN2, a.n2Udc, a.nMaxHa, torque, speed);
  };
  auto torqueOf = [&](double kilowatts, double speed) {
    return (CBasicDouble(kilowatts) * kSweepNmPerKwMin / speed).Value();
  };

  RunHighSpeedSweep(sweep, [&](int32_t point, double ns) {
    table.Put(point, 0, ns);
    table.Put(point, 1, power(a.mpeakRgha, limitLine(a.mpeakRgha, ns), a.pKB3, ns));
    table.Put(point, 2, torqueOf(table.Get(point, 1), ns));
    table.Put(point, 3, power(a.mkbHa, limitLine(a.mkbHa, ns), a.pKB30, ns));
    table.Put(point, 4, torqueOf(table.Get(point, 3), ns));
    const double continuousLine =
        formulas.P_n_Qxzh(a.maximaldrehmoment, a.nGrenzUdc, a.mdHa, a.nKnHaHilf, a.nMaxHa, a.mdHa, ns);
    table.Put(point, 5, power(a.mdHa, continuousLine, a.pDC, ns));
    table.Put(point, 6, torqueOf(table.Get(point, 5), ns));
    table.Put(point, 7, limitLine(a.mdN2, ns));
  });
  return table.ToArray();
}

HRESULT CAuswahlliste::ErzeugeArrayHSPQXZHS(double Mpeak_rgha, double Maximaldrehmoment, double n_grenz_UdC,
                                            double MD_n2_540V_DC_Umgeb, double n2_Udc, double n_max_ha,
                                            double P_KB3, double Mkb_ha, double P_KB30, double Md_ha,
                                            double n_kn_ha_hilf, double P_DC, int16_t Drehzahl,
                                            SAFEARRAY** result) {
  return RunComMethod("Corvane.Auswahlliste", [&] {
    *RequireResultPointer(result) = nullptr;
    const SHSPQXZHSCurveArguments arguments{Mpeak_rgha,   Maximaldrehmoment,
                                            n_grenz_UdC,  MD_n2_540V_DC_Umgeb,
                                            n2_Udc,       n_max_ha,
                                            P_KB3,        Mkb_ha,
                                            P_KB30,       Md_ha,
                                            n_kn_ha_hilf, P_DC};
    *result = KennlinieHSPQXZHS(arguments, Drehzahl).Detach();
  });
}
