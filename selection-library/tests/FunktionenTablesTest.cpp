// FunktionenTablesTest.cpp - tests of the table searches, currents, voltages and DC-bus power.
#include "selection-library/formulas/Funktionen.h"

#include "selection-library/runtime-kit/BasicRuntime.h"

#include <gtest/gtest.h>

#include <functional>
#include <vector>

namespace {

// A table of rows 0..n-1: column 0 the tested values, column 1 the row marker 100 + row.
CSafeArrayPtr MakeFormulaTable(const std::vector<double>& tested) {
  // The first dimension counts rows and the second columns; the index pairs below keep the same
  // order.
  SAFEARRAYBOUND bounds[2];
  bounds[0].cElements = static_cast<uint32_t>(tested.size());
  bounds[1].cElements = 2;
  CSafeArrayPtr table(SafeArrayCreate(VT_R8, 2, bounds));
  for (size_t row = 0; row < tested.size(); ++row) {
    int32_t indices[2] = {static_cast<int32_t>(row), 0};
    // The element type is VT_R8, so the pointer handed over must point to a double.
    EXPECT_EQ(SafeArrayPutElement(table.Get(), indices, &tested[row]), S_OK);
    indices[1] = 1;
    // Markers start at 100, well above the tested values used in these tests, so a search that
    // returned the tested column instead would be noticed.
    double marker = 100.0 + static_cast<double>(row);
    EXPECT_EQ(SafeArrayPutElement(table.Get(), indices, &marker), S_OK);
  }
  // The returned pointer object owns the array. Callers must keep it alive while they use what
  // Get() gives them.
  return table;
}

// The error number a formula raises; 0 when it returns.
int32_t FormulaTablesErrorOf(const std::function<void()>& formula) {
  try {
    // Exceptions other than CBasicError pass through, so they are not mistaken for a formula
    // error.
    formula();
  } catch (const CBasicError& error) {
    return error.Number();
  }
  return 0;
}

// The expected value is a row marker: 102 means that the search stopped at row 2.
struct CTableCase {
  const char* name;
  std::vector<double> column;
  double expected;
};

}  // namespace

// The searches get the tested column, the column to return and the table, and answer with the
// marker of the row they stop at.
TEST(FunktionenTablesTest, TableSearchesFindTheirRow) {
  Funktionen formulas;
  // The forward search stops at the first row whose successor is not larger. In {1, 3, 5, 4} that
  // is row 2; in {2, 2, 5} it is row 0, and the later 5 is not reached.
  const CTableCase maxCases[] = {
      {"first local maximum", {1, 3, 5, 4}, 102},
      {"flat start", {2, 2, 5}, 100},
  };
  for (const CTableCase& item : maxCases) {
    SCOPED_TRACE(item.name);
    CSafeArrayPtr table = MakeFormulaTable(item.column);
    EXPECT_EQ(formulas.Maxwert_tabelle(0, 1, table.Get()), item.expected);
  }
  // This search works from the end upwards. In {0, 2, 5, 3, 1} it climbs over 1 and 3 to the 5 in
  // row 2, while a rising column ends at its last row. In {7, 0, 0} the answer is row 1, not the
  // larger 7.
  const CTableCase downCases[] = {
      {"falling tail skipped", {0, 2, 5, 3, 1}, 102},
      {"zero before stops at row 1", {7, 0, 0}, 101},
      {"rising end", {1, 2, 3}, 102},
  };
  for (const CTableCase& item : downCases) {
    SCOPED_TRACE(item.name);
    CSafeArrayPtr table = MakeFormulaTable(item.column);
    EXPECT_EQ(formulas.Maxwert_tabelle_ab(0, 1, table.Get()), item.expected);
  }
  // 4.0004 and 4.0001 both round to 4.000: no drop until 3.9.
  CSafeArrayPtr minTable = MakeFormulaTable({4.0004, 4.0001, 3.9, 3.0});
  // The answer is the last row before the drop, here row 1, not the row that is lower.
  EXPECT_EQ(formulas.Minwert_tabelle_ab(0, 1, minTable.Get()), 101);
  // 0.0625 rounds half to even to 0.062, below 0.063: the drop comes right after row 0.
  CSafeArrayPtr halfTable = MakeFormulaTable({0.063, 0.0625, 0.01});
  // 0.0625 is exact in binary, so this is a true tie. Rounding half up would give 0.063, equal to
  // row 0, and the answer would move to 101.
  EXPECT_EQ(formulas.Minwert_tabelle_ab(0, 1, halfTable.Get()), 100);
  CSafeArrayPtr localMax = MakeFormulaTable({9, 1, 3, 2});
  // The 9 in row 0 is not taken although it is the largest. The answer is the 3 in row 2, the peak
  // after the dip to 1.
  EXPECT_EQ(formulas.Minwert_tabelle(0, 1, localMax.Get()), 102);
}

// The searches have no result for "not found": a column without the shape they look for leads them
// past the table's bounds.
TEST(FunktionenTablesTest, TableSearchesFailWithTheIndexError) {
  Funktionen formulas;
  CSafeArrayPtr rising = MakeFormulaTable({1, 2, 3});
  CSafeArrayPtr oneRow = MakeFormulaTable({5});
  CSafeArrayPtr flat = MakeFormulaTable({4, 4, 4});
  // Each call raises before it gives a value.
  EXPECT_EQ(FormulaTablesErrorOf([&] { (void)formulas.Maxwert_tabelle(0, 1, rising.Get()); }),
            kErrorSubscriptOutOfRange);
  // A single row has no neighbour to be compared with.
  EXPECT_EQ(FormulaTablesErrorOf([&] { (void)formulas.Maxwert_tabelle_ab(0, 1, oneRow.Get()); }),
            kErrorSubscriptOutOfRange);
  // Equal values never show a drop, so the search runs out of rows.
  EXPECT_EQ(FormulaTablesErrorOf([&] { (void)formulas.Minwert_tabelle_ab(0, 1, flat.Get()); }),
            kErrorSubscriptOutOfRange);
  EXPECT_EQ(FormulaTablesErrorOf([&] { (void)formulas.Minwert_tabelle(0, 1, rising.Get()); }),
            kErrorSubscriptOutOfRange);
  // The search itself would succeed at row 0, because 1 follows 3; the error comes from result
  // column 2, as the table has columns 0 and 1. The temporary table lives until the call has
  // finished.
  EXPECT_EQ(FormulaTablesErrorOf([&] {
              (void)formulas.Maxwert_tabelle(0, 2, MakeFormulaTable({3, 1}).Get());
            }),
            kErrorSubscriptOutOfRange);
  // A null array gives the same error number as a bad index.
  EXPECT_EQ(FormulaTablesErrorOf([&] { (void)formulas.Maxwert_tabelle(0, 1, nullptr); }),
            kErrorSubscriptOutOfRange);
}

TEST(FunktionenTablesTest, TwoPointRulesClampAndExtrapolate) {
  Funktionen f;
  // The points are (10, 5) and (4, 8) as peak and continuous current. Between them 7 gives 8 -
  // 3·(7 - 4)/6 = 6.5; outside, the nearer point's value is held.
  struct {
    double x, expected;
  } contCases[] = {{3, 8}, {4, 8}, {12, 5}, {10, 5}, {7, 6.5}};
  for (const auto& item : contCases) {
    SCOPED_TRACE(item.x);
    EXPECT_DOUBLE_EQ(f.i_cont_ipeak(10, 5, 4, 8, item.x), item.expected);
  }
  // Both points have peak 6, so no line exists. The result is 8 even for 100, where distinct
  // points would clamp to the first value, 5.
  EXPECT_EQ(f.i_cont_ipeak(6, 5, 6, 8, 100), 8);
  struct {
    double x, expected;
  } peakCases[] = {{4, 20}, {5, 20}, {10, 15}, {15, 10}, {30, 10}};
  for (const auto& item : peakCases) {
    SCOPED_TRACE(item.x);
    EXPECT_DOUBLE_EQ(f.i_peak_icont(20, 5, 10, 15, item.x), item.expected);
  }
  // Two identical points yield their common peak instead of a division by zero.
  EXPECT_EQ(f.i_peak_icont(7, 5, 7, 5, 6), 7);
  // P_DC does not clamp. Its slope is 2 per 100 V, so 700 V extrapolates to 14 and 400 V to 8.
  EXPECT_DOUBLE_EQ(f.P_DC(10, 500, 12, 600, 700), 14);
  EXPECT_DOUBLE_EQ(f.P_DC(10, 500, 12, 600, 400), 8);
  // The call raises before it gives a value.
  EXPECT_EQ(FormulaTablesErrorOf([&] { (void)f.P_DC(10, 500, 12, 500, 700); }), kErrorDivisionByZero);
}

TEST(FunktionenTablesTest, MotorCurrents) {
  Funktionen f;
  // Sqr(3² + 4²) = 5, taken at 90 percent.
  EXPECT_DOUBLE_EQ(f.iges_mot(3, 4, 90), 4.5);
  EXPECT_DOUBLE_EQ(f.Icont(20, 85), 17);
  // 3² - 4² is negative, so the result is 0 rather than the root of a negative number.
  EXPECT_EQ(f.i_d(3, 4), 0);
  EXPECT_DOUBLE_EQ(f.i_d(5, 3), 4);
  EXPECT_EQ(f.i_maxzul(3, 4), 3);
  EXPECT_EQ(f.i_maxzul(5, 4), 4);
  // 0 when I² <= Id²·4/17 (1 <= 400/17); with Id = 0 it is I·4/Sqr(17).
  EXPECT_EQ(f.i_q_id_red(1, 10), 0);
  // Both sides of the condition are 0 here, and equality still counts as the zero case.
  EXPECT_EQ(f.i_q_id_red(0, 0), 0);
  EXPECT_NEAR(f.i_q_id_red(5, 0), 20 / 4.1231056256, 1e-9);
}

// Controller with peak 30 A at 10 A continuous and 20 A at 20 A: tc(Imax) = 20, 15, 10 for
// Imax below 20, 25, from 30 on; tp(z) = 30 below 10, 40 - z up to 20, then 20.
TEST(FunktionenTablesTest, ControllerCurrentRules) {
  Funktionen f;
  using Rule = double (Funktionen::*)(double, double, double, double, double, double, double) const;
  // The rules share one signature, so a member pointer in the row selects the formula. Values such
  // as 99 or 0 fill arguments that do not decide the row's result. Example: "11z tc >= Im" has
  // Imax 25, so tc = 15; Ik = 18 is above it and Im = 14 is not, which gives 15.
  struct {
    const char* name;
    Rule rule;
    double Im, Ik, Imax, expected;
  } cases[] = {
      {"1z Im >= Ic1", &Funktionen::Icont_rg_1z, 12, 18, 25, 12},
      {"1z Im >= Ic1 capped", &Funktionen::Icont_rg_1z, 25, 18, 25, 20},
      {"1z Imax < Ip1", &Funktionen::Icont_rg_1z, 5, 18, 25, 15},
      {"1z Imax < Ip1 Ik", &Funktionen::Icont_rg_1z, 5, 12, 25, 12},
      {"1z otherwise", &Funktionen::Icont_rg_1z, 5, 18, 35, 10},
      {"11z tc >= Ik", &Funktionen::Icont_rg_11z, 5, 12, 25, 12},
      {"11z tc >= Im", &Funktionen::Icont_rg_11z, 14, 18, 25, 15},
      {"11z Im >= Ic2", &Funktionen::Icont_rg_11z, 22, 18, 35, 20},
      {"11z Ip1 < Imax", &Funktionen::Icont_rg_11z, 15, 18, 35, 10},
      {"11z otherwise", &Funktionen::Icont_rg_11z, 15, 18, 30, 15},
      {"2z Ik < Ic1", &Funktionen::Icont_rg_2z, 99, 8, 99, 8},
      {"2z Ik < Ic2", &Funktionen::Icont_rg_2z, 99, 15, 99, 15},
      {"2z otherwise", &Funktionen::Icont_rg_2z, 0, 25, 0, 20},
      {"10z Im < Ic1 Imax < Ip1", &Funktionen::Icont_rg_10z, 5, 18, 25, 15},
      {"10z Im < Ic1", &Funktionen::Icont_rg_10z, 5, 8, 35, 8},
      {"10z Im < Ic2 Ip1 < Imax", &Funktionen::Icont_rg_10z, 15, 18, 35, 10},
      {"10z Im < Ic2", &Funktionen::Icont_rg_10z, 15, 8, 30, 8},
      {"10z Imax < Ip1", &Funktionen::Icont_rg_10z, 25, 18, 25, 15},
      {"10z otherwise", &Funktionen::Icont_rg_10z, 25, 18, 35, 10},
      {"p1z Im < Ic1", &Funktionen::Ipeak_rg_1z, 5, 0, 25, 25},
      {"p1z Im < Ic2", &Funktionen::Ipeak_rg_1z, 15, 0, 40, 25},
      {"p1z otherwise", &Funktionen::Ipeak_rg_1z, 25, 0, 40, 20},
      {"p11z Im < Ic1", &Funktionen::Ipeak_rg_11z, 5, 0, 40, 30},
      {"p11z Ip1 < Imax", &Funktionen::Ipeak_rg_11z, 15, 0, 40, 30},
      {"p11z Im < Ic2", &Funktionen::Ipeak_rg_11z, 15, 0, 28, 25},
      {"p11z otherwise", &Funktionen::Ipeak_rg_11z, 25, 0, 18, 18},
      {"p2z Ik < Ic1", &Funktionen::Ipeak_rg_2z, 99, 5, 25, 25},
      {"p2z Ik < Ic2", &Funktionen::Ipeak_rg_2z, 0, 12, 40, 28},
      {"p2z otherwise", &Funktionen::Ipeak_rg_2z, 0, 20, 40, 20},
      {"p10z", &Funktionen::Ipeak_rg_10z, 99, 99, 40, 30},
      {"p10z Imax", &Funktionen::Ipeak_rg_10z, 0, 0, 12, 12},
  };
  for (const auto& item : cases) {
    SCOPED_TRACE(item.name);
    // The brackets around f.*item.rule are needed because a call binds more tightly than the
    // member-pointer operator. The last four arguments are Ip1, Ic1, Ip2 and Ic2.
    EXPECT_DOUBLE_EQ((f.*item.rule)(item.Im, item.Ik, item.Imax, 30, 10, 20, 20), item.expected);
  }
  // With continuous limits 20 and 40, Ik = 30 lies between them and is returned unchanged, while
  // 50 in the next line is cut to 40. The peak currents are 0 and play no part.
  EXPECT_EQ(f.Icont_rg_2z(0, 30, 0, 0, 20, 0, 40), 30);
  EXPECT_EQ(f.Icont_rg_2z(0, 50, 0, 0, 20, 0, 40), 40);
}

TEST(FunktionenTablesTest, VoltagesAndDcBusPower) {
  Funktionen f;
  // 400 V plus 10 percent is 440 V, times 1.4151. Sqr(2) would give about 622.254, far outside the
  // tolerance.
  EXPECT_NEAR(f.U_DCact(400, 10), 622.644, 1e-9);
  EXPECT_NEAR(f.U_LN_act(400, -15), 340, 1e-9);
  EXPECT_NEAR(f.P_DC_Ind_ungeregelt(10, 380, 400), 9.5, 1e-12);
  // Below nominal voltage the power falls in proportion, 10·380/400 = 9.5. Above it the
  // unregulated supply gains less than in proportion: 10.4, not 10.5.
  EXPECT_NEAR(f.P_DC_Ind_ungeregelt(10, 420, 400), 10.4, 1e-12);
  EXPECT_NEAR(f.P_DC_Ind_geregelt(10, 380, 400), 9.5, 1e-12);
  // The regulated supply stays at its rated 10 above nominal voltage.
  EXPECT_EQ(f.P_DC_Ind_geregelt(10, 420, 400), 10);
  // (10/5·4)² · 2 · 1.3 / 1000 = 0.1664 loss; 10·955/9550 = 1 kW mechanical.
  EXPECT_NEAR(f.P_DC_serv(10, 955, 5, 4, 2), 0.1664 + 0.25, 1e-12);
  // P_DC_hs adds the full mechanical 1 kW to the loss, where P_DC_serv adds a quarter of it.
  EXPECT_NEAR(f.P_DC_hs(10, 955, 5, 4, 2), 0.1664 + 1, 1e-12);
  // Here 0.8 of the mechanical 1 kW is counted, with no loss term.
  EXPECT_NEAR(f.P_RS_serv(10, 955), 0.8, 1e-12);
  // The call raises before it gives a value.
  EXPECT_EQ(FormulaTablesErrorOf([&] { (void)f.P_DC_serv(10, 955, 0, 4, 2); }), kErrorDivisionByZero);
}
