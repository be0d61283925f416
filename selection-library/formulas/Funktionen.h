// Funktionen.h - the formula library of the selection list: every physical value of a row.
//
// Funktionen holds no data: each formula is a pure function of its arguments, in the argument
// order and units of the technical database (torque N·m, speed min^-1, power kW, current A,
// voltage V, resistance Ohm, inductance mH, inertia kg·m², time ms, force N, velocity m/min).
// The constants inside the formulas (9550, 3.1415, 1.4151, ...) are part of the rules and are
// kept as written, not replaced by more precise values.
//
// Arithmetic is that of the basic-runtime kit: a division by zero, an overflow or a square
// root or logarithm outside its domain raises CBasicError (11, 6 or 5) to the caller, and no
// formula catches it except f_n_knS1, which re-raises its own numbered error. Table searches
// read a two-dimensional SAFEARRAY of VT_R8 as T(row, column) with the array's own bounds; an
// index outside them raises subscript out of range (9), another element type type mismatch (13).
#pragma once

#include "platform/automation/Automation.h"
#include "platform/automation/SafeArray.h"

#include <cstdint>

// The object error f_n_knS1 raises for any arithmetic fault (seen as 0x80041BD2).
inline constexpr int32_t kFormulaErrorFnKnS1 = kObjectErrorBase + 7122;

class Funktionen {
public:
  // ---- table searches: (c column tested, c2 column read, table) ----

  // Column c2 of the row before the first row r >= 1 with T(r, c) <= T(r-1, c).
  double Maxwert_tabelle(int16_t c, int16_t c2, const SAFEARRAY* table) const;
  // From the last row down: column c2 of the first row r with (T(r-1, c) <= T(r, c) and
  // T(r-1, c) <> 0) or r <= 1.
  double Maxwert_tabelle_ab(int16_t c, int16_t c2, const SAFEARRAY* table) const;
  // Column c2 of the last row before column c, rounded to three decimals, first drops below
  // its rounded value in row 0.
  double Minwert_tabelle_ab(int16_t c, int16_t c2, const SAFEARRAY* table) const;
  // From row 1 up: column c2 of the first row r whose successor, rounded to three decimals,
  // lies below row r rounded (the first local maximum of the rounded column).
  double Minwert_tabelle(int16_t c, int16_t c2, const SAFEARRAY* table) const;

  // ---- two-point characteristics ----

  // Line through (x2, y2) and (x1, y1), x2 the lower end: y2 if x1 = x2 or x < x2, y1 if x >= x1.
  double i_cont_ipeak(double x1, double y1, double x2, double y2, double x) const;
  // Line through (x1, y1) and (x2, y2), x1 the lower end: y2 if y1 = y2, y1 below x1, y2 from x2.
  double i_peak_icont(double y1, double x1, double y2, double x2, double x) const;
  // The line through both points, extrapolated on both sides; x1 = x2 raises 11 or 6.
  double P_DC(double y1, double x1, double y2, double x2, double x) const;

  // ---- motor currents ----

  double iges_mot(double Iq, double Id, double f) const;
  double Icont(double I, double f) const;
  double i_d(double I, double Ia) const;
  double i_maxzul(double a, double b) const;
  double i_q_id_red(double I, double Id) const;

  // ---- controller currents: motor Im, Ik, Imax; controller Ip1, Ic1, Ip2, Ic2 ----

  double Icont_rg_1z(double Im, double Ik, double Imax, double Ip1, double Ic1, double Ip2, double Ic2) const;
  double Icont_rg_11z(double Im, double Ik, double Imax, double Ip1, double Ic1, double Ip2,
                      double Ic2) const;
  double Icont_rg_2z(double Im, double Ik, double Imax, double Ip1, double Ic1, double Ip2, double Ic2) const;
  double Icont_rg_10z(double Im, double Ik, double Imax, double Ip1, double Ic1, double Ip2,
                      double Ic2) const;
  double Ipeak_rg_1z(double Im, double Ik, double Imax, double Ip1, double Ic1, double Ip2, double Ic2) const;
  double Ipeak_rg_11z(double Im, double Ik, double Imax, double Ip1, double Ic1, double Ip2,
                      double Ic2) const;
  double Ipeak_rg_2z(double Im, double Ik, double Imax, double Ip1, double Ic1, double Ip2, double Ic2) const;
  double Ipeak_rg_10z(double Im, double Ik, double Imax, double Ip1, double Ic1, double Ip2,
                      double Ic2) const;

  // ---- mains and DC-bus voltages, DC-bus power ----

  double U_DCact(double U, double tol) const;
  double U_LN_act(double U, double tol) const;
  double P_DC_Ind_ungeregelt(double P, double Uact, double Un) const;
  // Un is taken as a number; a caller holding it as text converts it with ToDouble first.
  double P_DC_Ind_geregelt(double P, double Uact, double Un) const;
  double P_DC_serv(double M, double n, double M0, double I0, double R) const;
  double P_DC_hs(double M, double n, double M0, double I0, double R) const;
  double P_RS_serv(double M, double n) const;

  // ---- torque, power and speed ----

  double M_d0(double I, double k) const;
  double M_dnx(double I, double k, double f) const;
  // n = 0 raises division by zero.
  double M_act(double P, double n) const;
  double P_M_n(double M, double n) const;
  double P_aus_Md(double M, double n) const;
  double P_S1th(double U, double I, double k, double R) const;
  double P_S1mDer(double P, double f) const;
  double P_RgVg(double Pmax, double P, double f) const;
  double n_drtg(double a, double n) const;
  // 9999 for M = 0.
  double n_knS1(double P, double M) const;
  // a / Sqr(b) * Sqr(b - c) capped at 1; any arithmetic fault raises kFormulaErrorFnKnS1 with
  // the source "Berechnung von f_n_knS1" and the formula with its numbers as description.
  double f_n_knS1(double a, double b, double c) const;
  double P_grenz(double U, double a, double b, double c) const;
  double N_gr(double U, double a, double b, double c) const;
  double M_Iact(double M0, double Mmax, double I0, double Imax, double k, double I) const;
  double f_derat(double a, double b, double g, double x) const;
  double P_uber_n(double n, double nG, double P, double nK, double f, double k, double I) const;

  // ---- thermal and field-weakening torque over speed (0 where the root has no value) ----

  double m_ueber_n(double f, double M0, double c, double e, double g, double d, double h, double n) const;
  double m_ueber_n_getr(double f, double r, double M0, double c, double e, double g, double d, double h,
                        double n) const;
  double Mmax_Fw(double m0, double m1, double m2, double e, double nS, double n) const;

  // ---- power law y = a * x^b through two points ----

  double Exp_b(double y1, double x1, double y2, double x2) const;
  double Faktor_a(double y, double x, double b) const;
  double Nmd0_2(double a, double b, double y, double dy) const;

  // ---- speeds at the actual DC-bus voltage U, from speeds na, nb at U1 and at U2 ----

  double Mmax_n(double Mmax, double U, double n, double na1, double nb1, double U1, double na2, double nb2,
                double U2) const;
  double nUDCact_Mmax1(double Mmax, double U, double M, double na1, double nb1, double U1, double na2,
                       double nb2, double U2) const;
  double n_servmax(double Mmax, double U, double M, double na1, double nb1, double U1, double na2, double nb2,
                   double U2) const;

  // ---- acceleration and deceleration times in ms ----

  double t_acc(double M1, double M2, double nE, double nK, double J, double ML) const;
  double t_dec(double M1, double M2, double nE, double nK, double J, double ML) const;

  // ---- torque motors ----

  double M_I_qrv(double MN, double MX, double IN, double IX, double kt, double I) const;
  double M_n_qrv(double MN, double MX, double nX, double nN, double nE, double Mc, double n) const;
  double n_M_qrv(double MN, double MX, double nX, double nN, double nE, double M) const;

  // ---- kit motors and high-speed spindles ----

  double Iq_Iges_qxzh(double c, double I) const;
  double M_I_qxz(double MN, double MX, double c, double IN, double IX, double I) const;
  double n_Pkb_Fb_Qxzh(double MA, double nA, double MB, double nB, double P) const;
  double N_kn_qxzh(double p, double M, double Iq, double Ld, double Lq, double c, double U, double I) const;
  double P_n_Qxzh(double MA, double nA, double MB, double nB, double nE, double M, double n) const;

  // ---- linear motors ----

  double v_F_act(double x1, double y1, double x2, double y2, double x) const;
  double F_v(double y1, double x1, double y2, double x2, double x) const;
  double v_F_act_VYE(double Fa, double vA, double Fb, double vB, double F) const;
  double vUDCact_Fmax(double Fmax, double U, double F, double vF1, double vN1, double U1, double vF2,
                      double vN2, double U2, double Fn) const;

  // ---- further motor family ----

  double N_Udc_I_ZRK(double U, double KE, double p, double L, double I) const;
};
