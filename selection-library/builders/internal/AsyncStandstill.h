// AsyncStandstill.h - the standstill current of the S1 and servo row builders of the
// asynchronous motors: below the magnetising current's share the controller's standstill
// current reduces the motor's flux, and with it the torque at standstill.
#pragma once

#include "selection-library/formulas/Funktionen.h"
#include "selection-library/runtime-kit/BasicRuntime.h"

struct SAsyncStandstillCurrent {
  // The torque-producing share of the standstill current at reduced flux.
  double I_q0red = 0.0;
  // The flux factor at standstill (1 at full flux).
  double k_fl = 0.0;
  // The torque-producing current at standstill: the larger of the share at reduced flux and the
  // share at full flux.
  double I_q = 0.0;
};

// The standstill current I_0_r (derated) of a motor with the magnetising current iMag; an iMag of
// 0 divides by zero.
inline SAsyncStandstillCurrent AsyncStandstillCurrent(const Funktionen& f, double I_0_r, double iMag) {
  SAsyncStandstillCurrent standstill;
  standstill.I_q0red = f.i_q_id_red(I_0_r, iMag);
  // The flux never exceeds its full value.
  const double flux = (CBasicDouble(0.25) * standstill.I_q0red + CBasicDouble(0.5) * iMag).Value();
  standstill.k_fl = (CBasicDouble(iMag >= flux ? flux : iMag) / iMag).Value();
  const double fullFlux = f.i_d(I_0_r, iMag);
  standstill.I_q = standstill.I_q0red > fullFlux ? standstill.I_q0red : fullFlux;
  return standstill;
}
