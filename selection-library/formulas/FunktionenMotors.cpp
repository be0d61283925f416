// FunktionenMotors.cpp - characteristics of the single motor families: torque motors, kit motors
// and high-speed spindles, linear motors and the further motor family.
//
// Checked arithmetic throughout; faults reach the caller unchanged. The linear-motor rules reuse
// the two-point rules and the voltage rule of the other formula groups.
#include "selection-library/formulas/Funktionen.h"

#include "selection-library/formulas/internal/VoltageSpeeds.h"
#include "selection-library/runtime-kit/BasicRuntime.h"

namespace {

using FormulaMotorsDouble = CBasicDouble;

// The torque-forming share c·I/Sqr(c² + 1) of a current I.
FormulaMotorsDouble TorqueFormingShare(double c, double I) {
  // The root is at least 1, so this division cannot meet a zero. With c = 0.75 and I = 10 the
  // share is 7.5 / 1.25 = 6.
  FormulaMotorsDouble ratio(c);
  return ratio * I / SquareRoot(ratio * ratio + 1.0);
}

}  // namespace

// ---- torque motors ----

double Funktionen::M_I_qrv(double MN, double MX, double IN, double IX, double kt, double I) const {
  // The branches meet at IN if kt·IN equals MN, because nothing here adjusts kt to MN.
  if (I <= IN) return (FormulaMotorsDouble(kt) * I).Value();
  if (I <= IX) {
    // Numerator before denominator, so a fault reports the error the left-most operand raises.
    FormulaMotorsDouble numerator = (FormulaMotorsDouble(MN) - MX) * NaturalLog(FormulaMotorsDouble(I) / IN);
    // Reaching this line means IN < I <= IX, so the divisor is a logarithm below zero and not zero
    // itself. With MN = 10, MX = 30, IN = 5, IX = 20 and I = 10 it adds -20·0.693 / -1.386 = 10 to
    // MN and gives 20.
    return (FormulaMotorsDouble(MN) + numerator / NaturalLog(FormulaMotorsDouble(IN) / IX)).Value();
  }
  return MX;
}

// The logarithmic branch runs through (nX, MX) and (nN, MN). With MN = 10, MX = 30, nX = 100 and
// nN = 400, a speed of 200 gives 20. Since n is a divisor there, n = 0 raises an error.
double Funktionen::M_n_qrv(double MN, double MX, double nX, double nN, double nE, double Mc, double n) const {
  // The logarithmic branch is evaluated at every speed, so its faults show at every speed.
  FormulaMotorsDouble numerator = (FormulaMotorsDouble(MN) - MX) * NaturalLog(FormulaMotorsDouble(nN) / n);
  FormulaMotorsDouble m = FormulaMotorsDouble(MN) + numerator / NaturalLog(FormulaMotorsDouble(nX) / nN);
  if (n <= nN) return m < FormulaMotorsDouble(Mc) ? m.Value() : Mc;
  // Here n is above nN, so nE - nN is positive. The torque falls from MN at nN to 0 at nE; halfway
  // between them it is MN / 2.
  if (n <= nE)
    return ((FormulaMotorsDouble(1.0) - (FormulaMotorsDouble(n) - nN) / (FormulaMotorsDouble(nE) - nN)) * MN)
        .Value();
  return 0.0;
}

// Inverts the two branches of M_n_qrv, without its cap Mc. M = 0 gives nE and M = MN gives nN.
double Funktionen::n_M_qrv(double MN, double MX, double nX, double nN, double nE, double M) const {
  if (M <= MN)
    return (FormulaMotorsDouble(nN) +
            (FormulaMotorsDouble(1.0) - FormulaMotorsDouble(M) / MN) * (FormulaMotorsDouble(nE) - nN))
        .Value();
  // Solves the logarithmic branch for the speed. With MN = 10, MX = 30, nX = 100, nN = 400 and M =
  // 20 the share is -0.5, the exponential 2 and the speed 400 / 2 = 200.
  FormulaMotorsDouble share = (FormulaMotorsDouble(M) - MN) / (FormulaMotorsDouble(MN) - MX);
  return (FormulaMotorsDouble(nN) / Exponential(share * NaturalLog(FormulaMotorsDouble(nX) / nN))).Value();
}

// ---- kit motors and high-speed spindles ----

double Funktionen::Iq_Iges_qxzh(double c, double I) const { return TorqueFormingShare(c, I).Value(); }

double Funktionen::M_I_qxz(double MN, double MX, double c, double IN, double IX, double I) const {
  // Worked out ahead of the range tests, so a fault in it is raised at every current, even where
  // Ix is not used.
  FormulaMotorsDouble Ix = TorqueFormingShare(c, IX);
  if (I <= IN) return (FormulaMotorsDouble(MN) / IN * I).Value();
  if (I <= IX)
    return (FormulaMotorsDouble(MN) +
            (FormulaMotorsDouble(MN) - MX) * (FormulaMotorsDouble(I) - IN) / (FormulaMotorsDouble(IN) - Ix))
        .Value();
  return MX;
}

double Funktionen::n_Pkb_Fb_Qxzh(double MA, double nA, double MB, double nB, double P) const {
  FormulaMotorsDouble PA = FormulaMotorsDouble(MA) * nA / 9550.0;
  FormulaMotorsDouble PB = FormulaMotorsDouble(MB) * nB / 9550.0;
  // A straight line in power that gives nB at P = PB. The factor 1.01 keeps the divisor off zero
  // for equal powers: PA = PB = 10 leaves 10 - 10.1 = -0.1.
  return (FormulaMotorsDouble(nB) +
          (PB - P) * (FormulaMotorsDouble(nB) - nA) / (PA - FormulaMotorsDouble(1.01) * PB))
      .Value();
}

double Funktionen::N_kn_qxzh(double p, double M, double Iq, double Ld, double Lq, double c, double U,
                             double I) const {
  FormulaMotorsDouble root2 = SquareRoot(2.0);
  FormulaMotorsDouble peak = root2 * Iq / c;
  // Solves M = 3/2·p·flux·peak for the flux. Iq, c and p must not be zero, as each ends up in a
  // divisor.
  FormulaMotorsDouble flux = FormulaMotorsDouble(2.0) * M / (FormulaMotorsDouble(3.0) * p * peak);
  FormulaMotorsDouble dAxis = flux - peak * Ld / 1000.0;
  FormulaMotorsDouble qAxis = root2 * I * Lq / 1000.0;
  FormulaMotorsDouble D = SquareRoot(dAxis * dAxis + qAxis * qAxis);
  return (FormulaMotorsDouble(U) * 60.0 / (FormulaMotorsDouble(p) * 6.2832 * D)).Value();
}

double Funktionen::P_n_Qxzh(double MA, double nA, double MB, double nB, double nE, double M, double n) const {
  FormulaMotorsDouble PA = FormulaMotorsDouble(MA) * nA / 9550.0;
  FormulaMotorsDouble PB = FormulaMotorsDouble(MB) * nB / 9550.0;
  FormulaMotorsDouble P = FormulaMotorsDouble(M) * n / 9550.0;
  // The line passes exactly through PB at nB but only close to PA at nA, since 0.99 shifts the
  // divisor. With nA = 1000, nB = 2000, PA = 10 and PB = 8 it gives about 9.98 at nA. The shift
  // also leaves a divisor of 0.01·nA when both speeds are equal.
  FormulaMotorsDouble L =
      (PA - PB) / (FormulaMotorsDouble(nB) - FormulaMotorsDouble(0.99) * nA) * (FormulaMotorsDouble(nB) - n) +
      PB;
  FormulaMotorsDouble r = P <= L ? P : L;
  // Above nB neither P nor L counts any more. The power starts at PB and loses a fifteenth of PB
  // per further nB, so n = 2·nB gives 2.8 / 3·PB.
  if (n > nB) r = (FormulaMotorsDouble(3.2) - FormulaMotorsDouble(0.2) * n / nB) * PB / 3.0;
  // Comes last so that it overrides the ranges above; speeds up to nE + 1 still keep their power.
  if (FormulaMotorsDouble(n) > FormulaMotorsDouble(nE) + 1.0) r = 0.0;
  return r.Value();
}

// ---- linear motors ----

double Funktionen::v_F_act(double x1, double y1, double x2, double y2, double x) const {
  // The point with the larger x has to come first, as i_cont_ipeak interpolates for x2 <= x < x1.
  return i_cont_ipeak(x1, y1, x2, y2, x);
}

double Funktionen::F_v(double y1, double x1, double y2, double x2, double x) const {
  return i_peak_icont(y1, x1, y2, x2, x);
}

double Funktionen::v_F_act_VYE(double Fa, double vA, double Fb, double vB, double F) const {
  // Below Fa the line is not held at Fb but runs on past it. Fa = Fb raises a division error here.
  if (F < Fa)
    return (FormulaMotorsDouble(vA) +
            (FormulaMotorsDouble(F) - Fa) * (FormulaMotorsDouble(vB) - vA) / (FormulaMotorsDouble(Fb) - Fa))
        .Value();
  return vA;
}

double Funktionen::vUDCact_Fmax(double Fmax, double U, double F, double vF1, double vN1, double U1,
                                double vF2, double vN2, double U2, double Fn) const {
  // first: vF, the velocity at Fmax; second: vN, the velocity at Fn.
  CVoltageSpeeds speeds = SpeedsAtVoltage(U, vF1, vN1, U1, vF2, vN2, U2);
  FormulaMotorsDouble vF = speeds.first;
  FormulaMotorsDouble vN = speeds.second;
  FormulaMotorsDouble r = vN;
  // Evaluated for every F above Fn, also beyond Fmax, so Fmax = Fn fails here before the next line
  // can choose vF.
  if (F > Fn) r = vN + (vF - vN) * (FormulaMotorsDouble(F) - Fn) / (FormulaMotorsDouble(Fmax) - Fn);
  if (F > Fmax) r = vF;
  return r.Value();
}

// ---- further motor family ----

double Funktionen::N_Udc_I_ZRK(double U, double KE, double p, double L, double I) const {
  FormulaMotorsDouble inductive = FormulaMotorsDouble(p) * 6.283 * I * L / 1000.0 / 60.0;
  FormulaMotorsDouble emf = FormulaMotorsDouble(KE) / 1000.0;
  // The two voltage shares per unit of speed add at right angles, so at I = 0 the emf share alone
  // sets the speed. Both being zero raises a division error.
  return (FormulaMotorsDouble(U) / SquareRoot(2.0) / SquareRoot(inductive * inductive + emf * emf)).Value();
}
