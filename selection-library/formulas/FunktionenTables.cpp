// FunktionenTables.cpp - table searches, two-point rules, currents, voltages and DC-bus power.
//
// Every operation goes through CBasicDouble so that a fault raises the runtime's error instead
// of yielding an infinity or NaN; the guards of the two-point rules keep their divisions away
// from zero, P_DC has none.
#include "selection-library/formulas/Funktionen.h"

#include "selection-library/runtime-kit/BasicRuntime.h"
#include "selection-library/runtime-kit/DoubleTable.h"

#include <algorithm>

namespace {

using FormulaTablesDouble = CBasicDouble;

FormulaTablesDouble ReadFormulaTableCell(const SAFEARRAY* table, int32_t row, int32_t column) {
  return FormulaTablesDouble(DoubleTableCell(table, row, column));
}

FormulaTablesDouble RoundFormulaTableCell(const SAFEARRAY* table, int32_t row, int32_t column) {
  // The Minwert searches compare rounded cells, so a drop that rounding removes does not end their
  // walk. The value they return is read unrounded.
  return RoundToDigits(ReadFormulaTableCell(table, row, column), 3);
}

double SmallerFormulaValue(double a, double b) { return std::min(a, b); }

}  // namespace

// ---- table searches ----

// The walks stop only at a hit or at the index error past the last row, so they end on any
// table: every step moves one row towards a bound.
double Funktionen::Maxwert_tabelle(int16_t c, int16_t c2, const SAFEARRAY* table) const {
  // Finds the end of the first rise, not the largest value of the whole column. For 1, 3, 5, 4, 9
  // it stops at the 4 and returns column c2 of the row holding the 5. Equal neighbours end the
  // rise too.
  for (int32_t r = 1;; ++r) {
    if (ReadFormulaTableCell(table, r, c) <= ReadFormulaTableCell(table, r - 1, c))
      return ReadFormulaTableCell(table, r - 1, c2).Value();
  }
}

double Funktionen::Maxwert_tabelle_ab(int16_t c, int16_t c2, const SAFEARRAY* table) const {
  // The walk starts at the last row and reads the row before it at once, so the table needs at
  // least two rows.
  int32_t r = DoubleTableLastRow(table);
  for (;;) {
    FormulaTablesDouble before = ReadFormulaTableCell(table, r - 1, c);
    // A zero in the row before does not count as a hit, which carries the walk over zeros at the
    // end of the column. For 2, 7, 5, 0, 0 it passes rows 4, 3 and 2 and stops at row 1, the 7.
    // Row 1 is the last candidate, so row 0 is not returned.
    if ((before <= ReadFormulaTableCell(table, r, c) && before != FormulaTablesDouble(0.0)) || r <= 1)
      return ReadFormulaTableCell(table, r, c2).Value();
    --r;
  }
}

double Funktionen::Minwert_tabelle_ab(int16_t c, int16_t c2, const SAFEARRAY* table) const {
  // Each later row is compared with this first value, not with its neighbour. For 5, 8, 6, 4 the
  // walk passes the drop to 6 and returns row 2, the last one before the column falls below 5.
  FormulaTablesDouble start = RoundFormulaTableCell(table, 0, c);
  for (int32_t r = 0;; ++r) {
    if (RoundFormulaTableCell(table, r + 1, c) < start) return ReadFormulaTableCell(table, r, c2).Value();
  }
}

double Funktionen::Minwert_tabelle(int16_t c, int16_t c2, const SAFEARRAY* table) const {
  // Compares neighbours and starts at row 1, so row 0 has no influence. For 5, 8, 6, 4 it returns
  // row 1, because 6 is already below 8.
  for (int32_t r = 1;; ++r) {
    if (RoundFormulaTableCell(table, r + 1, c) < RoundFormulaTableCell(table, r, c))
      return ReadFormulaTableCell(table, r, c2).Value();
  }
}

// ---- two-point characteristics ----

double Funktionen::i_cont_ipeak(double x1, double y1, double x2, double y2, double x) const {
  // Together with the next test this leaves x2 <= x < x1 for the line, so its divisor is not zero.
  // Points given with x1 < x2 do not interpolate: the result steps from y2 to y1 at x2.
  if (x1 == x2 || x < x2) return y2;
  if (x >= x1) return y1;
  // With x1 = 10, y1 = 4, x2 = 5, y2 = 8 and x = 7.5 this is 4 + (-2.5)·4 / (-5) = 6.
  return (FormulaTablesDouble(y1) +
          (FormulaTablesDouble(x) - x1) * (FormulaTablesDouble(y2) - y1) / (FormulaTablesDouble(x2) - x1))
      .Value();
}

// Takes y before x and expects the point with the smaller x first, the reverse of i_cont_ipeak.
// The line is reached for x1 <= x < x2, so its divisor is positive.
double Funktionen::i_peak_icont(double y1, double x1, double y2, double x2, double x) const {
  if (y1 == y2) return y2;
  if (x < x1) return y1;
  if (x < x2)
    return (FormulaTablesDouble(y1) +
            (FormulaTablesDouble(x) - x1) * (FormulaTablesDouble(y2) - y1) / (FormulaTablesDouble(x2) - x1))
        .Value();
  return y2;
}

double Funktionen::P_DC(double y1, double x1, double y2, double x2, double x) const {
  // Unlike the two rules above, the line is not held at its end points. With (10, 1) and (20, 3)
  // as (x, y), x = 30 gives 5.
  FormulaTablesDouble s = (FormulaTablesDouble(y2) - y1) / (FormulaTablesDouble(x2) - x1);
  return (s * x + (FormulaTablesDouble(y1) - s * x1)).Value();
}

// ---- motor currents ----

double Funktionen::iges_mot(double Iq, double Id, double f) const {
  // The factor f is a percentage: Iq = 3, Id = 4 and f = 50 give 2.5.
  FormulaTablesDouble q(Iq), d(Id);
  return (SquareRoot(q * q + d * d) * f / 100.0).Value();
}

double Funktionen::Icont(double I, double f) const { return (FormulaTablesDouble(I) * f / 100.0).Value(); }

double Funktionen::i_d(double I, double Ia) const {
  // For currents of zero or more this keeps the radicand below from going negative, which would
  // make the root fail.
  if (I < Ia) return 0.0;
  FormulaTablesDouble total(I), other(Ia);
  return SquareRoot(total * total - other * other).Value();
}

double Funktionen::i_maxzul(double a, double b) const { return a <= b ? a : b; }

double Funktionen::i_q_id_red(double I, double Id) const {
  FormulaTablesDouble total(I), field(Id);
  // The result q solves I² = q² + (Id/2 + q/4)², and d is the radicand of that quadratic. With Id
  // = 0 and I² = 17 it gives q = 4, since 16 + 1 = 17.
  FormulaTablesDouble d = total * total - field * field * 4.0 / 17.0;
  if (d <= FormulaTablesDouble(0.0)) return 0.0;
  FormulaTablesDouble root17 = SquareRoot(17.0);
  return ((SquareRoot(d) - field / (FormulaTablesDouble(2.0) * root17)) * 4.0 / root17).Value();
}

// ---- controller currents ----

double Funktionen::Icont_rg_1z(double Im, double Ik, double Imax, double Ip1, double Ic1, double Ip2,
                               double Ic2) const {
  // Decided before Imax is looked at, and without Ik: from Ic1 on, the result is Im held at Ic2.
  if (Im >= Ic1) return SmallerFormulaValue(Im, Ic2);
  // Reads the line between the two controller points at Imax. With Ip1 = 20, Ic1 = 5, Ip2 = 10,
  // Ic2 = 8 and Imax = 15 it gives 6.5, which Ik may lower further.
  if (Imax < Ip1) return SmallerFormulaValue(Ik, i_cont_ipeak(Ip1, Ic1, Ip2, Ic2, Imax));
  return SmallerFormulaValue(Ic1, Ik);
}

double Funktionen::Icont_rg_11z(double Im, double Ik, double Imax, double Ip1, double Ic1, double Ip2,
                                double Ic2) const {
  double tc = i_cont_ipeak(Ip1, Ic1, Ip2, Ic2, Imax);
  if (tc >= Ik) return Ik;
  // Past this test tc lies below both Ik and Im, so the later returns need no comparison with it.
  if (tc >= Im) return tc;
  if (Im < Ic1 && Imax < Ip1) return tc;
  if (Im < Ic1) return SmallerFormulaValue(Ic1, Ik);
  if (Im >= Ic2) return Ic2;
  if (Ip1 < Imax) return Ic1;
  return Im;
}

double Funktionen::Icont_rg_2z(double /*Im*/, double Ik, double /*Imax*/, double /*Ip1*/, double Ic1,
                               double /*Ip2*/, double Ic2) const {
  // For Ic1 <= Ic2 this amounts to the smaller of Ik and Ic2. Ic1 matters only when it is the
  // larger one: an Ik between the two is then returned as it is.
  if (Ik < Ic1 || Ik < Ic2) return Ik;
  return Ic2;
}

double Funktionen::Icont_rg_10z(double Im, double Ik, double Imax, double Ip1, double Ic1, double Ip2,
                                double Ic2) const {
  double x = SmallerFormulaValue(Ik, i_cont_ipeak(Ip1, Ic1, Ip2, Ic2, Imax));
  if (Im < Ic1 && Imax < Ip1) return x;
  if (Im < Ic1) return SmallerFormulaValue(Ic1, Ik);
  // Imax = Ip1 does not count as above, so it falls through to x. From Ic2 on, the same equality
  // returns Ic1 without the cap by Ik.
  if (Im < Ic2 && Ip1 < Imax) return Ic1;
  if (Im < Ic2) return x;
  if (Imax < Ip1) return x;
  return Ic1;
}

double Funktionen::Ipeak_rg_1z(double Im, double /*Ik*/, double Imax, double Ip1, double Ic1, double Ip2,
                               double Ic2) const {
  if (Im < Ic1) return SmallerFormulaValue(Imax, Ip1);
  // Reads the controller line the other way round, from continuous to peak current. With the
  // points 20/5 and 10/8, Im = 6.5 gives 15, and Imax caps it.
  if (Im < Ic2) return SmallerFormulaValue(Imax, i_peak_icont(Ip1, Ic1, Ip2, Ic2, Im));
  return SmallerFormulaValue(Imax, Ic2);
}

double Funktionen::Ipeak_rg_11z(double Im, double /*Ik*/, double Imax, double Ip1, double Ic1, double Ip2,
                                double Ic2) const {
  if (Im < Ic1) return SmallerFormulaValue(Imax, Ip1);
  // Has to precede the interpolation: an Imax above Ip1 gets the full Ip1 here instead of the
  // lower value on the line.
  if (Im < Ic2 && Ip1 < Imax) return Ip1;
  if (Im < Ic2) return SmallerFormulaValue(Imax, i_peak_icont(Ip1, Ic1, Ip2, Ic2, Im));
  return SmallerFormulaValue(Imax, Ic2);
}

double Funktionen::Ipeak_rg_2z(double /*Im*/, double Ik, double Imax, double Ip1, double Ic1, double Ip2,
                               double Ic2) const {
  // Same choice as Ipeak_rg_1z, but Ik takes the place of Im as the continuous current.
  if (Ik < Ic1) return SmallerFormulaValue(Imax, Ip1);
  if (Ik < Ic2) return SmallerFormulaValue(Imax, i_peak_icont(Ip1, Ic1, Ip2, Ic2, Ik));
  return SmallerFormulaValue(Imax, Ic2);
}

double Funktionen::Ipeak_rg_10z(double /*Im*/, double /*Ik*/, double Imax, double Ip1, double /*Ic1*/,
                                double /*Ip2*/, double /*Ic2*/) const {
  return SmallerFormulaValue(Imax, Ip1);
}

// ---- mains and DC-bus voltages, DC-bus power ----

double Funktionen::U_DCact(double U, double tol) const {
  // The tolerance is a percentage on U: tol = 10 and U = 400 give 1.1·1.4151·400, about 622.6.
  return ((FormulaTablesDouble(tol) + 100.0) * 1.4151 / 100.0 * U).Value();
}

double Funktionen::U_LN_act(double U, double tol) const {
  return ((FormulaTablesDouble(tol) + 100.0) / 100.0 * U).Value();
}

double Funktionen::P_DC_Ind_ungeregelt(double P, double Uact, double Un) const {
  FormulaTablesDouble power(P);
  // The correction is steeper below Un than above it. With P = 10 and Un = 400, a Uact of 380
  // gives 9.5 and one of 420 gives 10.4.
  if (Uact < Un)
    return (power * (FormulaTablesDouble(1.0) - (FormulaTablesDouble(Un) - Uact) * 0.0025)).Value();
  return (power * (FormulaTablesDouble(1.0) + (FormulaTablesDouble(Uact) - Un) * 0.002)).Value();
}

double Funktionen::P_DC_Ind_geregelt(double P, double Uact, double Un) const {
  FormulaTablesDouble power(P);
  if (Uact < Un)
    return (power * (FormulaTablesDouble(1.0) - (FormulaTablesDouble(Un) - Uact) * 0.0025)).Value();
  // From Un upwards the power stays uncorrected, which is the difference from P_DC_Ind_ungeregelt.
  return P;
}

double Funktionen::P_DC_serv(double M, double n, double M0, double I0, double R) const {
  // The current is scaled in proportion to the torque, so the first loss term grows with the
  // square of M. M0 = 0 raises a division error.
  FormulaTablesDouble current = FormulaTablesDouble(M) / M0 * I0;
  return (current * current * R * 1.3 / 1000.0 + FormulaTablesDouble(M) * 0.25 * n / 9550.0).Value();
}

double Funktionen::P_DC_hs(double M, double n, double M0, double I0, double R) const {
  FormulaTablesDouble current = FormulaTablesDouble(M) / M0 * I0;
  // Differs from P_DC_serv in counting the M·n term in full instead of by a quarter.
  return (current * current * R * 1.3 / 1000.0 + FormulaTablesDouble(M) * n / 9550.0).Value();
}

double Funktionen::P_RS_serv(double M, double n) const {
  return (FormulaTablesDouble(M) * n / 9550.0 / 1.25).Value();
}
