// S1SynRowBuilderTest.cpp - the S1 list of the synchronous motors, checked against one
// combination worked out by hand.
//
// The combination: motor SPQ160B (M0 100 Nm at I0 40 A, 2.5 Nm/A up to K_I_saett x I0 = 60 A,
// then the line to Mmax 250 Nm at Imax 120 A), controller DQC060 at 4 kHz and the foreign supply
// FVS540 (U_DC_act 540 V, P_DC 120 kW), fUmgeb 100 %, natural convection, 60 K, p = 4.
//
// Duty classes at I_eff = I0 = 40 A and 2 x I0 = 80 A: class 2.0 with 35 A continuous (87.5 Nm),
// 70 A for 10 s (250 - 50 x 100/60 = 166.67 Nm) and 56 A for 60 s (140 Nm); class 1.5 with
// min(40, 45) A (100 Nm), 67.5 A (162.5 Nm) and 54 A (135 Nm); the continuous current 60 A alone
// (100 Nm, 150 Nm for 10 and 60 s). At standstill Icont20 45 A gives Md0 = M(40) = 100 Nm and
// Mkb0 = M(45) = 112.5 Nm; n0 = 180 / 4 = 45 min-1. The thermal torque at n is
// K x M0 x sqrt(1 - 0.005 n / (K² x 60 + 10 n / 14000)).
#include "selection-library/interface/Auswahlliste.h"

#include "selection-library/builders/internal/S1SynRowBuilder.h"
#include "selection-library/interface/ResultCollections.h"
#include "selection-library/interface/internal/DataItems.h"
#include "selection-library/runtime-kit/BasicRuntime.h"
#include "selection-library/runtime-kit/DoubleTable.h"
#include "selection-library/tests/AuswahllisteTestAccess.h"
#include "selection-library/tests/ResultRowTestAccess.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <tuple>
#include <vector>

namespace {

// Relative 1e-9, the precision of the figures worked out by hand.
void ExpectS1Figure(double expected, double actual) {
  // The absolute 1e-12 keeps the tolerance above zero when the expected figure is 0, where the
  // relative part vanishes. For 100 Nm the tolerance is about 1e-7. EXPECT rather than ASSERT lets
  // a test go on to its next figure after a mismatch.
  EXPECT_NEAR(expected, actual, std::abs(expected) * 1e-9 + 1e-12);
}

// The arguments are the cooling factor K and the speed in min-1; M0 is fixed at 100 Nm and the
// temperature rise at 60 K. For K = 1 and 1500.01 min-1 the root is sqrt(1 - 7.50005 / 61.0714) =
// 0.936585, so 93.66 Nm. With K = 1 the torque reaches 0 at 14000 min-1, where 70 / 70 = 1; beyond
// that the root has a negative argument and the result is NaN.
double S1Thermal60(double k, double n) {
  return k * 100.0 * std::sqrt(1.0 - 0.005 * n / (k * k * 60.0 + 10.0 * n / 14000.0));
}

// Gives each test its own copy of the technical database and a selection loaded with the
// combination above. Tests that need other product data pass their own altered copy to Combination
// instead of m_database, so a changed item cannot reach another test.
class S1SynRowBuilderTest : public ::testing::Test {
protected:
  // Takes the database as an argument so that the same settings can be laid over changed data. The
  // checks inside are EXPECT because gtest's ASSERT macros return without a value and so cannot
  // stand in a function that returns one; a refused setting therefore marks the test as failed but
  // the selection is still returned.
  CInterfacePtr<CAuswahlliste> Combination(const CTechDatabaseCopy& database,
                                           std::u16string_view motor = u"SPQ160B-1500-0") {
    CInterfacePtr<CAuswahlliste> selection = database.OpenSelection();
    // The defaults come before the explicit settings, so that the values put below have the last
    // word. A test that needs something else, such as another speed or the fan, puts it after
    // Combination has returned.
    selection->SetzeStandardwerte(alS1Syn);
    EXPECT_EQ(S_OK, selection->put_PWMFrequenz(4));
    EXPECT_EQ(S_OK, selection->put_SpannungsToleranz(0.0));
    EXPECT_EQ(S_OK, selection->put_fUmgeb(100.0));
    // The expected torques belong to the curve point 0.01 min-1 higher, 1500.01, while the rows'
    // powers are worked out with 1500 itself.
    EXPECT_EQ(S_OK, selection->put_Betriebsdrehzahl(1500));
    EXPECT_EQ(S_OK, PutCodeProperty(&CAuswahlliste::put_motor, *selection.Get(), motor));
    EXPECT_EQ(S_OK, PutCodeProperty(&CAuswahlliste::put_Regler, *selection.Get(), u"DQC060-1-NN"));
    EXPECT_EQ(S_OK, PutCodeProperty(&CAuswahlliste::put_Versorgung, *selection.Get(), u"FVS540-1"));
    return selection;
  }

  // Declared before m_database, so it is constructed first and destroyed last. The expected texts,
  // such as "0.085" and "112.5;100;45", are written with the decimal point.
  CDecimalSeparatorScope m_separator{'.'};
  CTechDatabaseCopy m_database;
};

// The builder's model of the loaded combination, with its first sweep.
CS1SynRowBuilder S1ModelOf(CAuswahlliste& selection) {
  CS1SynRowBuilder builder(selection);
  // Has to run before the builder is used: the tests read Sweep(), Md0(), the first table and the
  // candidates only from a model that has been computed. The selection passed in stays alive in
  // the callers for as long as they use the builder.
  builder.ComputeValues();
  return builder;
}

// ---- the model ----

TEST_F(S1SynRowBuilderTest, TorquesOfTheThreeDutyClasses) {
  CInterfacePtr<CAuswahlliste> selection = Combination(m_database);
  CS1SynRowBuilder builder = S1ModelOf(*selection.Get());
  const SS1SynSweep& sweep = builder.Sweep();
  // The suffix 20 stands for duty class 2.0, 15 for class 1.5 and Only for the continuous current
  // alone. Currents up to 60 A take 2.5 Nm/A, so 56 A gives 140 Nm; above that the second line
  // counts, 150 + 7.5 x 100 / 60 = 162.5 Nm at 67.5 A. The continuous current of 60 A is held to
  // I0 = 40 A for the continuous torque, hence 100 Nm, but not for the short times, hence 150 Nm.
  for (const auto& [name, expected, actual] : {std::tuple{"M_kz20_c", 87.5, sweep.continuous20},
                                               {"M_kz15_c", 100.0, sweep.continuous15},
                                               {"M_c2", 100.0, sweep.continuousOnly},
                                               {"M_kz20_10", 166.6666666667, sweep.tenSeconds20},
                                               {"M_kz15_10", 162.5, sweep.tenSeconds15},
                                               {"M_kz_c2", 150.0, sweep.tenSecondsOnly},
                                               {"M_kz20_60", 140.0, sweep.sixtySeconds20},
                                               {"M_kz15_60", 135.0, sweep.sixtySeconds15},
                                               {"M_kz_c2 again", 150.0, sweep.sixtySecondsOnly},
                                               {"Md0", 100.0, builder.Md0()},
                                               {"Mkb0", 112.5, builder.Mkb0()},
                                               {"n0", 45.0, builder.N0()},
                                               {"kt", 2.5, sweep.kt},
                                               {"a60", 0.005, sweep.a60},
                                               {"b60", 1.0, sweep.b60},
                                               {"n_md0_60", 14000.0, sweep.nMd060},
                                               {"n_md0_C", 14000.0, sweep.nMd0T},
                                               {"M0_100'", 0.0, sweep.m0Hundred},
                                               {"capNatural", 100.0, sweep.capNatural},
                                               {"P_DC", 120.0, sweep.pdc}}) {
    SCOPED_TRACE(name);
    ExpectS1Figure(expected, actual);
  }

  // Three pole pairs: 3 Hz is 60 min-1.
  CTechDatabaseCopy three("UPDATE TECHNISCHEDATEN SET WERT = '3' WHERE TDID = 47 AND LFDNR = 32");
  CInterfacePtr<CAuswahlliste> other = Combination(three);
  ExpectS1Figure(60.0, S1ModelOf(*other.Get()).N0());
}

// ---- the speed sweep ----

TEST_F(S1SynRowBuilderTest, FullSweepAndItsSpeedLimit) {
  struct SCase {
    const char* name;
    // SQL run on the fresh database copy; nullptr leaves the copy as it is.
    const char* statements;
    // Whether the last row lies within the motor's speed limit, so that the columns depending on
    // the drive are filled.
    bool rowComputed;
  };
  // "n_max" 6000 cuts row 200 (6000.01 min-1) off the drive's columns; 6000.7 keeps it.
  const SCase cases[] = {
      {"n_max 6000", nullptr, false},
      {"n_max 6000.7", "UPDATE TECHNISCHEDATEN SET WERT = '6000.7' WHERE TDID = 47 AND LFDNR = 19", true},
  };
  for (const SCase& testCase : cases) {
    SCOPED_TRACE(testCase.name);
    CTechDatabaseCopy database(testCase.statements);
    CInterfacePtr<CAuswahlliste> selection = Combination(database);
    CS1SynRowBuilder builder = S1ModelOf(*selection.Get());
    // The table is indexed from 0 to kS1SynLastPoint = 200, which makes 201 speeds. The ASSERT
    // after this line stops the test before a missing table would be read.
    const CSafeArrayPtr table = builder.TakeFirstTable();
    ASSERT_TRUE(table);
    EXPECT_EQ(kS1SynLastPoint, TableBound(table.Get(), 1));
    EXPECT_EQ(kS1SynSweepColumns - 1, TableBound(table.Get(), 2));
    auto cell = [&](int32_t column) { return DoubleTableCell(table.Get(), 200, column); };
    // Row 200 is 200 x 30 + 0.01. Both cases expect this same speed: the fraction in 6000.7 does
    // not stretch the 30 min-1 step, it only lifts the limit above the last row's 6000.01.
    const double n = 6000.01;
    EXPECT_EQ(n, cell(0));
    // The torque is checked twice, against the figure worked out by hand and against S1Thermal60.
    // This also confirms the helper, which other tests use for their expected values.
    ExpectS1Figure(73.02962463326, cell(3));
    ExpectS1Figure(S1Thermal60(1.0, n), cell(3));
    // These three columns stay 0 in both cases, so they say nothing about whether the row was
    // within the speed limit.
    for (int32_t column : {4, 5, 19}) EXPECT_EQ(0.0, cell(column));
    // 750 V: full torque to 3000, zero at 8000 min-1; 540 V: 2000 and 6500 min-1.
    ExpectS1Figure(250.0 * (8000.0 - n) / 5000.0, cell(8));
    ExpectS1Figure(250.0 * (6500.0 - n) / 4500.0, cell(9));
    // Speed, thermal torque and the two voltage lines are filled even beyond the speed limit; the
    // remaining columns are left at 0 there. Anything that reads the table must therefore not take
    // a non-zero speed as a sign of a usable row.
    if (!testCase.rowComputed) {
      for (int32_t column : {1, 2, 6, 7, 10, 11, 12, 13, 14, 15, 16, 17, 18}) {
        SCOPED_TRACE(column);
        EXPECT_EQ(0.0, cell(column));
      }
      continue;
    }
    // The voltage line (27.78 Nm) holds every torque of the row.
    const double actual = 250.0 * (6500.0 - n) / 4500.0;
    for (int32_t column : {1, 10, 11, 13, 14, 15, 16, 17, 18}) {
      SCOPED_TRACE(column);
      ExpectS1Figure(actual, cell(column));
    }
    // The power columns use the table's own speed including the 0.01: 27.777 Nm x 6000.01 / 9550 =
    // about 17.45 kW. That is far below the supply's 120 kW, so the supply does not limit this
    // row.
    for (int32_t column : {2, 6, 7, 12}) ExpectS1Figure(actual * n / 9550.0, cell(column));
  }
}

TEST_F(S1SynRowBuilderTest, AnOlderSmallModelReadsItsOwnMaximumSpeed) {
  // SKA080 has "nmaxtyp" 6000 and no "n_max"; its natural-convection torque is the line from Mn
  // 8 Nm at nN 3000 min-1 to Mdmin 4 Nm at n_Mdmin 5000 min-1, continued beyond.
  CInterfacePtr<CAuswahlliste> selection = Combination(m_database, u"SKA080C-3000-0");
  // The sweep is filled by hand instead of through ComputeValues, so that the test reaches the
  // curve alone. The 540 V line still allows 27.78 Nm at the last point, well above this motor's
  // torque, and so does not disturb column 3.
  SS1SynSweep sweep;
  sweep.nUDCmaxM0 = 7200.0;
  sweep.mMax = 250.0;
  sweep.udcMin = 540.0;
  sweep.nUDCminMmax = 2000.0;
  sweep.nUDCminM0 = 6500.0;
  sweep.udcMax = 750.0;
  sweep.nUDCmaxMmax = 3000.0;
  sweep.pdc = 120.0;
  sweep.kt = 2.5;
  // The request 0 asks for the full sweep; a positive request would give a single speed, as the
  // test of the single points shows.
  const CSafeArrayPtr table = CAuswahllisteTestAccess(*selection.Get()).KennlinieS1Syn(sweep, 0);
  ASSERT_TRUE(table);
  EXPECT_EQ(6000.01, DoubleTableCell(table.Get(), 200, 0));
  // The points lie 30 min-1 apart, so point 99 is 2970.01 min-1, still below nN, and point 101 is
  // 3030.01 min-1, which is 30.01 beyond it: 8 - 30.01 x 0.002 = 7.93998 Nm.
  ExpectS1Figure(8.0, DoubleTableCell(table.Get(), 99, 3));
  ExpectS1Figure(8.0 - 30.01 * 4.0 / 2000.0, DoubleTableCell(table.Get(), 101, 3));
  // The line is not held at Mdmin: 1000.01 min-1 beyond n_Mdmin it has fallen to 4 - 1000.01 x
  // 0.002 = 1.99998 Nm.
  ExpectS1Figure(1.99998, DoubleTableCell(table.Get(), 200, 3));
}

TEST_F(S1SynRowBuilderTest, TheSmallFamilysRatedTorqueFallsOnALine) {
  // SK100A: 10 Nm up to nN 2000 min-1, then the line through (2000, 10) and (5000, 4), held by
  // the 540 V line of 25 Nm; the family has no thermal model.
  CInterfacePtr<CAuswahlliste> selection = Combination(m_database, u"SK100A-2000-0");
  CS1SynRowBuilder builder = S1ModelOf(*selection.Get());
  // Zero in these two members is how the sweep shows that the motor has no thermal model. The
  // rated torque then has to come from the line, and the fan case below fails because of the same
  // zeros.
  EXPECT_EQ(0.0, builder.Sweep().a60);
  EXPECT_EQ(0.0, builder.Sweep().nMd0T);
  const CSafeArrayPtr table = builder.TakeFirstTable();
  ASSERT_TRUE(table);
  // Points 66 and 67 enclose nN = 2000 min-1. At 2010.01 the line gives 10 - 10.01 x 6 / 3000 =
  // 9.97998 Nm, and at 6000.01 it has run on past its second point to 10 - 4000.01 x 0.002 =
  // 1.99998 Nm.
  for (const auto& [point, speed, torque] :
       {std::tuple{66, 1980.01, 10.0}, {67, 2010.01, 9.97998}, {200, 6000.01, 1.99998}}) {
    SCOPED_TRACE(point);
    EXPECT_EQ(speed, DoubleTableCell(table.Get(), point, 0));
    ExpectS1Figure(torque, DoubleTableCell(table.Get(), point, 3));
  }

  // Without a thermal model the fan has no heat budget: the sweep divides by zero.
  ASSERT_EQ(S_OK, selection->put_CoolingType(ctsurface));
  CSafeArrayPtr curve;
  CInterfacePtr<_Zeilen> rows = CInterfacePtr<_Zeilen>::Adopt(new CZeilen());
  int16_t counter = 1;
  try {
    CAuswahllisteTestAccess(*selection.Get()).ErzeugeZeileS1Syn(curve, *rows.Get(), counter, 0.0);
    // Without this line the test would pass when nothing is thrown, because the checks stand in
    // the catch block.
    ADD_FAILURE() << "no error";
  } catch (const CBasicError& error) {
    // The division error does not come out under its own number: the row builder reports it as
    // kErrorRowBuilder and puts the controller's code before the text, so that a list over several
    // controllers can tell which one failed.
    EXPECT_EQ(kErrorRowBuilder, error.Number());
    EXPECT_EQ("DQC060-1-NN: Division by zero", error.Description());
  }
}

// In the check pass the one result is the current left in the selection. The curve, the rows and
// the counter the caller handed in must come back untouched.
TEST_F(S1SynRowBuilderTest, CheckPassLeavesOnlyTheOperatingCurrent) {
  struct SCase {
    Coolingtypes cooling;
    double current;
  };
  // 93.66 Nm / 2.5 Nm/A at 1500.01 min-1; with the fan min(125.15 Nm, M(52 A) = 130 Nm) / 2.5.
  const SCase cases[] = {{ctnone, 37.46341528705}, {ctsurface, 50.06086165503}};
  // The fan raises I0 by the factor 1.3 to 52 A. This is still below the 60 A at which the
  // straight part ends, so the torque may be turned back into a current with the constant 2.5
  // Nm/A: 125.152 / 2.5 = 50.061 A.
  for (const SCase& testCase : cases) {
    SCOPED_TRACE(testCase.cooling);
    CInterfacePtr<CAuswahlliste> selection = Combination(m_database);
    ASSERT_EQ(S_OK, selection->put_CoolingType(testCase.cooling));
    CAuswahllisteTestAccess access(*selection.Get());
    access.SetNurVorberechnung(true);
    CSafeArrayPtr curve;
    CInterfacePtr<_Zeilen> rows = CInterfacePtr<_Zeilen>::Adopt(new CZeilen());
    // A value other than 1, so that a counter reset to its usual start would show as well as one
    // counted up.
    int16_t counter = 7;
    access.ErzeugeZeileS1Syn(curve, *rows.Get(), counter, 0.0);
    ExpectS1Figure(testCase.current, access.IVorberechnung());
    EXPECT_FALSE(curve);
    EXPECT_EQ(0, RowCountOf(*rows.Get()));
    EXPECT_EQ(7, counter);
  }
}

// A request for one speed fills row 0 of the table and nothing else. In working-point mode the
// speed stored in the selection wins over the request passed in: the second case asks for 1500 and
// gets 3000.01 min-1.
TEST_F(S1SynRowBuilderTest, SinglePointsAndWorkingPoints) {
  CInterfacePtr<CAuswahlliste> selection = Combination(m_database);
  CS1SynRowBuilder builder = S1ModelOf(*selection.Get());
  CAuswahllisteTestAccess access(*selection.Get());
  struct SCase {
    const char* name;
    bool workingPoint;
    double workingSpeed;
    int16_t request;
    double speed;
  };
  const SCase cases[] = {
      {"speed request", false, 0.0, 1500, 1500.01},
      {"working point", true, 3000.0, 1500, 3000.01},
      // A working point at standstill is one row at 0.01 min-1, not a sweep that stands still.
      {"working point at standstill", true, 0.0, 0, 0.01},
  };
  for (const SCase& testCase : cases) {
    SCOPED_TRACE(testCase.name);
    // Both settings are written in every pass because the cases share one selection; a mode left
    // over from the case before would change the next one.
    access.SetArbeitspunktmodus(testCase.workingPoint);
    access.SetArbeitspunktdrehzahl(testCase.workingSpeed);
    const CSafeArrayPtr table = access.KennlinieS1Syn(builder.Sweep(), testCase.request);
    ASSERT_TRUE(table);
    EXPECT_EQ(testCase.speed, DoubleTableCell(table.Get(), 0, 0));
    // With K = 1 the thermal torque starts at 100 Nm and falls with speed, for example to about
    // 87.1 Nm at 3000.01 min-1, so the 100 Nm of natural convection are reached only at the very
    // start.
    ExpectS1Figure(std::min(100.0, S1Thermal60(1.0, testCase.speed)), DoubleTableCell(table.Get(), 0, 3));
    // The table keeps its full 201 rows for a single point. ASSERT stops at the first cell that is
    // not 0, where EXPECT would report thousands of them.
    for (int32_t point = 1; point <= kS1SynLastPoint; ++point) {
      for (int32_t column = 0; column < kS1SynSweepColumns; ++column)
        ASSERT_EQ(0.0, DoubleTableCell(table.Get(), point, column)) << point << ", " << column;
    }
  }
}

// An n_max of 0.4 min-1 leaves the sweep no distance to cover. The speed then never gets beyond
// its end, and the loop goes on until it asks for a row past the last one. The error already comes
// up while the model is built, before any row exists.
TEST_F(S1SynRowBuilderTest, AFullSweepEndingAtStandstillRunsPastTheTable) {
  CTechDatabaseCopy database("UPDATE TECHNISCHEDATEN SET WERT = '0.4' WHERE TDID = 47 AND LFDNR = 19");
  CInterfacePtr<CAuswahlliste> selection = Combination(database);
  try {
    static_cast<void>(S1ModelOf(*selection.Get()));
    ADD_FAILURE() << "no error";
  } catch (const CBasicError& error) {
    EXPECT_EQ(kErrorSubscriptOutOfRange, error.Number());
  }
}

// ---- the rows ----

struct SS1Candidate {
  // The key in the list, which goes on from the counter. It is independent of rowNumber, the
  // candidate's own number 1 to 3: candidate 1 can stand under "7".
  const char16_t* key;
  int32_t rowNumber;
  // Candidate 2 keeps its power under "Pdn2", candidates 1 and 3 under "Pdn1"; a reader has to
  // know the candidate before it can fetch the power.
  const char16_t* powerKey;
  double power;
  double mdn1;
  double tenSeconds;
  double sixtySeconds;
  double pdc;
};

void ExpectS1Candidate(_Zeile& row, const SS1Candidate& expected) {
  EXPECT_EQ(expected.rowNumber, RowNumberOf(row));
  ExpectS1Figure(expected.power, NumberOf(row, expected.powerKey));
  // The symbol shown is "Pdn1" whichever key the column has.
  EXPECT_EQ("Pdn1", SymbolOf(row, expected.powerKey));
  ExpectS1Figure(expected.mdn1, NumberOf(row, u"Mdn1"));
  ExpectS1Figure(expected.tenSeconds, NumberOf(row, u"Mkz(10s)"));
  ExpectS1Figure(expected.sixtySeconds, NumberOf(row, u"Mkz(60s)"));
  ExpectS1Figure(expected.pdc, NumberOf(row, u"PDC"));
  ExpectS1Figure(45.0, NumberOf(row, u"n0"));
  ExpectS1Figure(100.0, NumberOf(row, u"Md0"));
  ExpectS1Figure(112.5, NumberOf(row, u"Mkb0"));
  // 175 % is 70 A against I0 = 40 A. It is the same in both rows, although candidate 2's own 10 s
  // current is 67.5 A.
  ExpectS1Figure(175.0, NumberOf(row, u"SB"));
  EXPECT_EQ(0, ValueOf(row, u"Kühlart").Get().iVal);
  EXPECT_EQ("0.085", TextOf(row, u"J"));
  EXPECT_EQ("SPQ160B-1500-0", TextOf(row, u"Motor"));
  EXPECT_EQ("OK", TextOf(row, u"Status"));
  for (const char16_t* key : {u"Pdn1", u"Pdn2", u"Mdn1", u"Mkz(10s)", u"Mkz(60s)", u"PDC", u"Md0", u"Mkb0"}) {
    // The loop names both power keys and a row has just one of them, so a missing column is passed
    // over here. The values themselves were already read above under the key that must exist.
    if (ColumnOf(row, CVariantValue(std::u16string_view(key)))) {
      EXPECT_EQ(1, DigitsOf(row, key));
    }
  }
}

TEST_F(S1SynRowBuilderTest, TheListGetsTheCandidatesThatOfferMore) {
  CInterfacePtr<CAuswahlliste> selection = Combination(m_database);
  CAuswahllisteTestAccess access(*selection.Get());
  CSafeArrayPtr curve;
  CInterfacePtr<_Zeilen> rows = CInterfacePtr<_Zeilen>::Adopt(new CZeilen());
  // The counter goes in as the number of the first new row and comes back as the number of the
  // last one: two rows from 7 on give 8, not 9.
  int16_t counter = 7;
  access.ErzeugeZeileS1Syn(curve, *rows.Get(), counter, 0.0);

  // Candidate 2 has the larger continuous torque, candidate 1 the larger 10 s torque: both stay;
  // candidate 3 offers no more continuous torque than 2 and less for 10 s.
  EXPECT_EQ(8, counter);
  ASSERT_EQ(2, RowCountOf(*rows.Get()));
  const double thermal = S1Thermal60(1.0, 1500.01);
  // Candidate 1's 87.5 Nm lie below the thermal torque and stay, candidate 2's 100 Nm are cut to
  // 93.66 Nm. The powers use 1500 min-1 without the 0.01: 87.5 x 1500 / 9550 = 13.7435 kW. PDC
  // adds losses of 0.26 W per A²: at 35 A that is 0.3185 kW, which makes 14.0620 kW.
  const SS1Candidate expected[] = {
      {u"7", 1, u"Pdn1", 13.74345549738, 87.5, 166.6666666667, 140.0, 14.06195549738},
      {u"8", 2, u"Pdn2", 14.71076516507, 93.65853821762, 162.5, 135.0, 15.07567711116},
  };
  for (const SS1Candidate& candidate : expected) {
    SCOPED_TRACE(Utf16ToUtf8(candidate.key));
    CInterfacePtr<_Zeile> row = RowOf(*rows.Get(), candidate.key);
    ASSERT_TRUE(row);
    ExpectS1Candidate(*row.Get(), candidate);
  }
  ExpectS1Figure(thermal, 93.65853821762);
  EXPECT_FALSE(ColumnOf(*RowOf(*rows.Get(), u"8").Get(), CVariantValue(std::u16string_view(u"Pdn1"))));

  // The list's curve is 201 by 25 zeros.
  ASSERT_TRUE(curve);
  EXPECT_EQ(kS1SynLastPoint, TableBound(curve.Get(), 1));
  EXPECT_EQ(kS1SynCurveColumns - 1, TableBound(curve.Get(), 2));
  for (int32_t point = 0; point <= kS1SynLastPoint; ++point) {
    for (int32_t column = 0; column < kS1SynCurveColumns; ++column)
      ASSERT_EQ(0.0, DoubleTableCell(curve.Get(), point, column)) << point << ", " << column;
  }
}

TEST_F(S1SynRowBuilderTest, AtTheStandstillSpeedTheStandstillTorquesHold) {
  // n1 = n0 = 45 min-1: every candidate's torques are held to Md0 100 Nm and Mkb0 112.5 Nm.
  CInterfacePtr<CAuswahlliste> selection = Combination(m_database);
  ASSERT_EQ(S_OK, selection->put_Betriebsdrehzahl(45));
  CS1SynRowBuilder builder = S1ModelOf(*selection.Get());
  CInterfacePtr<_Zeilen> candidates = CInterfacePtr<_Zeilen>::Adopt(new CZeilen());
  // BuildCandidates gives the three candidates under the keys "1" to "3" before any choice is
  // made, so values can be checked here that the finished list would drop.
  builder.BuildCandidates(*candidates.Get());
  ASSERT_EQ(3, RowCountOf(*candidates.Get()));
  const double thermal = 99.81238276947;
  ExpectS1Figure(thermal, S1Thermal60(1.0, 45.01));
  // Candidate 1 is bound by its own 35 A, the other two by the thermal torque, which at 45.01
  // min-1 already lies just below Md0. The short-time torques, 135 to 166.67 Nm, are all above
  // Mkb0 and so become equal, which decides the choice further down.
  const double mdn1[] = {87.5, thermal, thermal};
  for (int32_t k = 0; k < 3; ++k) {
    SCOPED_TRACE(k + 1);
    CInterfacePtr<_Zeile> row = RowOf(*candidates.Get(), std::u16string(1, static_cast<char16_t>(u'1' + k)));
    ASSERT_TRUE(row);
    ExpectS1Figure(mdn1[k], NumberOf(*row.Get(), u"Mdn1"));
    ExpectS1Figure(112.5, NumberOf(*row.Get(), u"Mkz(10s)"));
    ExpectS1Figure(112.5, NumberOf(*row.Get(), u"Mkz(60s)"));
  }
  // The power comes from the table's torque before the limit.
  ExpectS1Figure(thermal * 45.0 / 9550.0, NumberOf(*RowOf(*candidates.Get(), u"2").Get(), u"Pdn2"));

  // With equal short-time torques candidates 1 and 2 offer no more than their neighbours: the
  // list gets candidate 3 alone, under the entry number.
  CAuswahllisteTestAccess access(*selection.Get());
  CSafeArrayPtr curve;
  CInterfacePtr<_Zeilen> rows = CInterfacePtr<_Zeilen>::Adopt(new CZeilen());
  int16_t counter = 1;
  access.ErzeugeZeileS1Syn(curve, *rows.Get(), counter, 0.0);
  ASSERT_EQ(1, RowCountOf(*rows.Get()));
  EXPECT_EQ(1, counter);
  // The row stands under key "1" but keeps its number 3, so the duty class can still be told after
  // the choice.
  EXPECT_EQ(3, RowNumberOf(*RowOf(*rows.Get(), u"1").Get()));
}

TEST_F(S1SynRowBuilderTest, TheFinerFamilyShowsTwoDigits) {
  struct SCase {
    const char16_t* motor;
    int32_t digits;
  };
  // The small family's code gives the finer digits.
  const SCase cases[] = {{u"SPQ160B-1500-0", 1}, {u"SK100A-2000-0", 2}};
  for (const SCase& testCase : cases) {
    SCOPED_TRACE(Utf16ToUtf8(testCase.motor));
    CInterfacePtr<CAuswahlliste> selection = Combination(m_database, testCase.motor);
    CS1SynRowBuilder builder = S1ModelOf(*selection.Get());
    CInterfacePtr<_Zeilen> candidates = CInterfacePtr<_Zeilen>::Adopt(new CZeilen());
    builder.BuildCandidates(*candidates.Get());
    CInterfacePtr<_Zeile> row = RowOf(*candidates.Get(), u"1");
    ASSERT_TRUE(row);
    for (const char16_t* key : {u"Pdn1", u"Mdn1", u"Mkz(10s)", u"Mkz(60s)", u"PDC", u"Md0", u"Mkb0"})
      EXPECT_EQ(testCase.digits, DigitsOf(*row.Get(), key)) << Utf16ToUtf8(key);
    // These columns show no decimals in either family, and J shows seven; the family's finer
    // digits apply to torques and powers alone.
    for (const char16_t* key : {u"n1", u"n0", u"PWM", u"SB"}) EXPECT_EQ(0, DigitsOf(*row.Get(), key));
    EXPECT_EQ(7, DigitsOf(*row.Get(), u"J"));
    // The motor column has no physical unit; its unit text carries the ambient factor set through
    // put_fUmgeb.
    EXPECT_EQ("(f_amb:100%)", UnitOf(*row.Get(), u"Motor"));
  }
}

TEST_F(S1SynRowBuilderTest, ColumnsOfACandidateForTheSizingProgram) {
  const std::vector<std::u16string> keys = {u"n1",           u"Pdn1",   u"Mdn1",    u"Mkz(10s)",
                                            u"Mkz(60s)",     u"PDC",    u"n0",      u"Md0",
                                            u"Mkb0",         u"Motor",  u"J",       u"Kühlart",
                                            u"Regelgerät",   u"PWM",    u"SB",      u"Versorgung",
                                            u"Netz",         u"Zusatz", u"Status",  u"Auswahllistentyp",
                                            u"KühlartMotor", u"UNetz",  u"Delta_T", u"P_DC_U_act"};
  CInterfacePtr<CAuswahlliste> selection = Combination(m_database);
  // Set before the model is computed and the candidates are built.
  ASSERT_EQ(S_OK, selection->put_Mekasto(VARIANT_TRUE));
  CS1SynRowBuilder builder = S1ModelOf(*selection.Get());
  CInterfacePtr<_Zeilen> candidates = CInterfacePtr<_Zeilen>::Adopt(new CZeilen());
  builder.BuildCandidates(*candidates.Get());
  // Candidate 2 is left out because it has "Pdn2" where the list of keys expects "Pdn1".
  for (const char16_t* key : {u"1", u"3"}) {
    CInterfacePtr<_Zeile> row = RowOf(*candidates.Get(), key);
    ASSERT_TRUE(row);
    ExpectKeysInOrder(*row.Get(), keys);
    EXPECT_EQ("S1", TextOf(*row.Get(), u"Auswahllistentyp"));
    EXPECT_EQ("60", TextOf(*row.Get(), u"Delta_T"));
    ExpectS1Figure(120.0, NumberOf(*row.Get(), u"P_DC_U_act"));
    EXPECT_EQ("Keine Ahnung", ElementNameOf(*row.Get(), u"Mdn1"));
  }
}

// The kind is read from the motor code alone, so no database is needed. The three flags are not
// interchangeable: the TXB0 code gets the finer digits without belonging to the small family, and
// SK100A is of the small family without being an older model.
TEST(S1SynMotorKindTest, FamilyCodesInTheMotorCode) {
  struct SCase {
    const char16_t* motor;
    bool smallFamily;
    bool olderModel;
    bool finerDigits;
  };
  const SCase cases[] = {
      {u"SPQ160B-1500-0", false, false, false}, {u"SPQ160B-TXB0-0", false, false, true},
      {u"SK100A-2000-0", true, false, true},    {u"SKA080C-3000-0", true, true, true},
      {u"SKC080C-3000-0", true, true, true},
  };
  for (const SCase& testCase : cases) {
    SCOPED_TRACE(Utf16ToUtf8(testCase.motor));
    const SS1SynMotorKind kind = S1SynMotorKindOf(testCase.motor);
    EXPECT_EQ(testCase.smallFamily, kind.smallFamily);
    EXPECT_EQ(testCase.olderModel, kind.olderModel);
    EXPECT_EQ(testCase.finerDigits, kind.finerDigits);
  }
}

TEST_F(S1SynRowBuilderTest, WithFanAndGearboxTheFanTorqueCapsTheRows) {
  // The gearbox column belongs to natural convection; with the fan the three classes give
  // 87.5 Nm, 112.5 Nm (45 A) and the fan's thermal torque 125.15 Nm, and all three stay.
  CInterfacePtr<CAuswahlliste> selection = Combination(m_database);
  ASSERT_EQ(S_OK, selection->put_CoolingType(ctsurface));
  // Switched on to show that it changes nothing here: the figures below are those of the fan
  // without a gearbox.
  ASSERT_EQ(S_OK, selection->put_dT_60K_getriebe(VARIANT_TRUE));
  CAuswahllisteTestAccess access(*selection.Get());
  CSafeArrayPtr curve;
  CInterfacePtr<_Zeilen> rows = CInterfacePtr<_Zeilen>::Adopt(new CZeilen());
  int16_t counter = 1;
  access.ErzeugeZeileS1Syn(curve, *rows.Get(), counter, 0.0);
  ASSERT_EQ(3, RowCountOf(*rows.Get()));
  EXPECT_EQ(3, counter);
  // With the fan, I0 becomes 52 A. Class 1.5 is then bound by its 45 A, 112.5 Nm, and the third
  // class by the thermal torque, which is below the 130 Nm of 52 A. The 10 s torques fall in the
  // same order, 166.67, 162.5 and 150 Nm, so none of the three is outdone by its neighbour.
  const double mdn1[] = {87.5, 112.5, 125.152154137569};
  for (int32_t k = 0; k < 3; ++k) {
    CInterfacePtr<_Zeile> row = RowOf(*rows.Get(), std::u16string(1, static_cast<char16_t>(u'1' + k)));
    ASSERT_TRUE(row);
    ExpectS1Figure(mdn1[k], NumberOf(*row.Get(), u"Mdn1"));
    EXPECT_EQ(k + 1, RowNumberOf(*row.Get()));
  }
  ExpectS1Figure(125.152154137569, S1Thermal60(1.3, 1500.01));
}

TEST_F(S1SynRowBuilderTest, ChartAndWorkingPointRequestsGetTheFirstTable) {
  CInterfacePtr<CAuswahlliste> selection = Combination(m_database);
  CAuswahllisteTestAccess access(*selection.Get());
  CS1SynRowBuilder builder = S1ModelOf(*selection.Get());
  const CSafeArrayPtr full = builder.TakeFirstTable();
  // The row number picks no duty class here: 1, 2 and 3 give the same table. A number other than 0
  // asks for the chart, so no rows are added and the counter stays.
  for (double row : {1.0, 2.0, 3.0}) {
    SCOPED_TRACE(row);
    CSafeArrayPtr curve;
    CInterfacePtr<_Zeilen> rows = CInterfacePtr<_Zeilen>::Adopt(new CZeilen());
    int16_t counter = 1;
    access.ErzeugeZeileS1Syn(curve, *rows.Get(), counter, row);
    ASSERT_TRUE(curve);
    EXPECT_EQ(0, RowCountOf(*rows.Get()));
    EXPECT_EQ(1, counter);
    // This is the sweep table with its own column count, not the blank curve of kS1SynCurveColumns
    // that a list run with row number 0 returns.
    EXPECT_EQ(kS1SynSweepColumns - 1, TableBound(curve.Get(), 2));
    for (int32_t point : {0, 50, 200}) {
      for (int32_t column = 0; column < kS1SynSweepColumns; ++column)
        EXPECT_EQ(DoubleTableCell(full.Get(), point, column), DoubleTableCell(curve.Get(), point, column));
    }
  }

  access.SetArbeitspunktmodus(true);
  access.SetArbeitspunktdrehzahl(1500.0);
  CSafeArrayPtr curve;
  CInterfacePtr<_Zeilen> rows = CInterfacePtr<_Zeilen>::Adopt(new CZeilen());
  int16_t counter = 1;
  access.ErzeugeZeileS1Syn(curve, *rows.Get(), counter, 1.0);
  // The text holds Mkb0, Md0 and n0 in this order, separated by semicolons. They are standstill
  // values and do not depend on the 1500 min-1 asked for.
  EXPECT_EQ(u"112.5;100;45", access.Arbeitspunktwerte());
  EXPECT_EQ(0, RowCountOf(*rows.Get()));
}

TEST_F(S1SynRowBuilderTest, WorkingPointsOfTheCombination) {
  // At 1500 min-1 the curve's point 1500.01 min-1 of duty class 1 and the standstill values.
  CInterfacePtr<CAuswahlliste> selection = Combination(m_database);
  // Row number 2 is set on purpose: the figures below are still those of candidate 1.
  ASSERT_EQ(S_OK, selection->put_ZeilenNummer(2.0));
  CBstr motor(u"SPQ160B-1500-0"), controller(u"DQC060-1-NN"), supply(u"FVS540-1"), speeds(u"1500");
  CSafeArrayPtr table;
  VARIANT_BOOL ok = VARIANT_FALSE;
  ASSERT_EQ(S_OK, selection->BerechneArbeitspunkte(speeds.Get(), table.Receive(), motor.Get(),
                                                   controller.Get(), supply.Get(), alS1Syn, &ok));
  // The call returns S_OK and reports success separately through the flag, so both have to be
  // checked; on failure the error text explains it.
  ASSERT_TRUE(ok != VARIANT_FALSE) << ErrorStringOf(*selection.Get());
  const double n = 1500.01;
  EXPECT_EQ("1500", ToText(TableCell(table.Get(), 1, 0).Get()));
  ExpectS1Figure(166.6666666667, ToDouble(TableCell(table.Get(), 1, 1).Get()));
  ExpectS1Figure(140.0, ToDouble(TableCell(table.Get(), 1, 2).Get()));
  ExpectS1Figure(87.5, ToDouble(TableCell(table.Get(), 1, 3).Get()));
  // Column 4 is worked out from the thermal torque, 93.66 Nm, and not from the 87.5 Nm in column
  // 3, and with 1500.01 min-1 it gives 14.7109 kW.
  ExpectS1Figure(S1Thermal60(1.0, n) * n / 9550.0, ToDouble(TableCell(table.Get(), 1, 4).Get()));
  EXPECT_EQ("112.5", ToText(TableCell(table.Get(), 1, 5).Get()));
  EXPECT_EQ("100", ToText(TableCell(table.Get(), 1, 6).Get()));
  EXPECT_EQ("45", ToText(TableCell(table.Get(), 1, 7).Get()));
}

TEST_F(S1SynRowBuilderTest, AFailureNamesTheControllerAndLeavesZeros) {
  CTechDatabaseCopy database("DELETE FROM TECHNISCHEDATEN WHERE TDID = 47 AND LFDNR = 31");
  CInterfacePtr<CAuswahlliste> selection = Combination(database);
  CAuswahllisteTestAccess access(*selection.Get());
  CSafeArrayPtr curve;
  CInterfacePtr<_Zeilen> rows = CInterfacePtr<_Zeilen>::Adopt(new CZeilen());
  int16_t counter = 4;
  try {
    access.ErzeugeZeileS1Syn(curve, *rows.Get(), counter, 0.0);
    ADD_FAILURE() << "no error";
  } catch (const CBasicError& error) {
    EXPECT_EQ(kErrorRowBuilder, error.Number());
    EXPECT_EQ("ActiveList", error.Source());
    EXPECT_EQ("DQC060-1-NN: Parameter 'R_12' nicht gefunden!", error.Description());
  }
  // The counter and the rows are unchanged after the failure, so a caller can go on with the next
  // controller under the same number. The curve, however, has already been created in the list's
  // size.
  EXPECT_EQ(4, counter);
  EXPECT_EQ(0, RowCountOf(*rows.Get()));
  ASSERT_TRUE(curve);
  EXPECT_EQ(kS1SynCurveColumns - 1, TableBound(curve.Get(), 2));
}

TEST_F(S1SynRowBuilderTest, TheListRunGivesTheKeptCandidates) {
  CInterfacePtr<CAuswahlliste> selection = Combination(m_database);
  CInterfacePtr<_Zeilen> rows;
  // The same choice as in the direct call, but through the public list run: the rows are numbered
  // from 1, and no error text may be left behind.
  ASSERT_EQ(S_OK, RunListOf(*selection.Get(), u"SPQ160B-1500-0", u"DQC060-1-NN", u"FVS540-1", alS1Syn, rows));
  ASSERT_TRUE(rows);
  EXPECT_EQ("", ErrorStringOf(*selection.Get()));
  ASSERT_EQ(2, RowCountOf(*rows.Get()));
  CInterfacePtr<_Zeile> first = RowOf(*rows.Get(), u"1");
  CInterfacePtr<_Zeile> second = RowOf(*rows.Get(), u"2");
  ASSERT_TRUE(first && second);
  ExpectS1Figure(87.5, NumberOf(*first.Get(), u"Mdn1"));
  ExpectS1Figure(93.65853821762, NumberOf(*second.Get(), u"Mdn1"));
  EXPECT_EQ(2, RowNumberOf(*second.Get()));
}

// ---- the choice of rows ----

// A scripted row with the columns the choice reads.
CInterfacePtr<_Zeile> S1ScriptedRow(std::u16string_view motor, double mdn1, double tenSeconds,
                                    int32_t rowNumber) {
  CInterfacePtr<_Zeile> row = CInterfacePtr<_Zeile>::Adopt(new CZeile());
  AddColumn(*row.Get(), u"Keine Ahnung", u"Mdn1", u"Nm", CVariantValue(mdn1), 1, u"Mdn1");
  AddColumn(*row.Get(), u"Keine Ahnung", u"Mkz(10s)", u"Nm", CVariantValue(tenSeconds), 1, u"Mkz(10s)");
  AddColumn(*row.Get(), u"Motortyp", u"Motor", u"", CVariantValue(motor), 0, u"Motor");
  // The row number is what the test later uses to tell which candidate was kept, since the keys
  // are given out anew.
  EXPECT_EQ(S_OK, row->put_RowNumber(rowNumber));
  return row;
}

TEST(S1SynHandOverTest, CandidatesThatOfferMoreAreNumberedOn) {
  struct SCase {
    const char* name;
    // Mdn1 and Mkz(10s) of candidates 1 to 3.
    double torques[3][2];
    // The row before the new ones: its motor (none when empty) and torques.
    const char16_t* previousMotor;
    double previous[2];
    // The number the first kept candidate gets; entry - 1 rows are already in the list.
    int16_t entry;
    int16_t counter;
    std::vector<int32_t> kept;
    // The high-speed spindle list keeps candidates without continuous torque.
    bool dropWithoutTorque = true;
  };
  // Neighbours are compared in turn. Candidate 1 stays if its 10 s torque is larger than 2's. Then
  // 2 must offer more continuous torque than 1, otherwise the comparison ends and 3 is not looked
  // at, even with 200 Nm. Between 2 and 3 the same two questions are asked again. A single kept
  // row is also held against the row before it if that has the same motor: with no gain it is
  // taken out and the counter goes back from 7 to 6.
  const SCase cases[] = {
      {"equal torques keep candidate 3", {{90, 160}, {90, 160}, {90, 160}}, u"", {0, 0}, 1, 1, {3}},
      {"1 and 3 kept from 7 on", {{80, 170}, {90, 160}, {95, 160}}, u"", {0, 0}, 7, 8, {1, 3}},
      {"1 and 2 kept", {{80, 170}, {90, 160}, {90, 150}}, u"", {0, 0}, 1, 2, {1, 2}},
      {"1 alone, 3 not compared", {{90, 170}, {90, 160}, {200, 200}}, u"", {0, 0}, 1, 1, {1}},
      {"no continuous torque keeps nothing", {{0, 170}, {0, 160}, {0, 150}}, u"", {0, 0}, 7, 7, {}},
      {"a kept candidate without continuous torque goes",
       {{0, 170}, {10, 160}, {10, 150}},
       u"",
       {0, 0},
       7,
       7,
       {2}},
      {"2 alone with more continuous torque stays",
       {{80, 160}, {90, 160}, {90, 150}},
       u"SPQ160B-1500-0",
       {89, 160},
       7,
       7,
       {2}},
      {"2 alone after another motor stays",
       {{80, 160}, {90, 160}, {90, 150}},
       u"SPQ100A-1500-0",
       {90, 160},
       7,
       7,
       {2}},
      {"2 alone at counter 1 is not pruned", {{80, 160}, {90, 160}, {90, 150}}, u"", {0, 0}, 1, 1, {2}},
      {"rising continuous and falling 10 s torque keep all three",
       {{10, 170}, {20, 160}, {30, 150}},
       u"",
       {0, 0},
       7,
       9,
       {1, 2, 3},
       false},
      {"without the torque step no continuous torque keeps one",
       {{0, 170}, {0, 160}, {0, 150}},
       u"",
       {0, 0},
       7,
       7,
       {1},
       false},
      {"1 and 2 equal drop 1", {{90, 160}, {90, 160}, {95, 150}}, u"", {0, 0}, 7, 8, {2, 3}, false},
      {"a single row no better than the same motor's goes",
       {{90, 170}, {90, 160}, {90, 150}},
       u"SPQ160B-1500-0",
       {90, 170},
       7,
       6,
       {},
       false},
  };
  for (const SCase& testCase : cases) {
    SCOPED_TRACE(testCase.name);
    CInterfacePtr<_Zeilen> candidates = CInterfacePtr<_Zeilen>::Adopt(new CZeilen());
    for (int32_t k = 0; k < 3; ++k)
      AddNumberedRow(*candidates.Get(),
                     S1ScriptedRow(u"SPQ160B-1500-0", testCase.torques[k][0], testCase.torques[k][1], k + 1),
                     k + 1);
    CInterfacePtr<_Zeilen> rows = CInterfacePtr<_Zeilen>::Adopt(new CZeilen());
    for (int32_t number = 1; number < testCase.entry; ++number) {
      // Just the last earlier row is the scripted one. The fillers carry 500 Nm and another motor,
      // so a comparison that took the wrong row or ignored the motor would drop candidates that
      // have to stay.
      const bool last = number == testCase.entry - 1 && testCase.previousMotor[0] != u'\0';
      AddNumberedRow(
          *rows.Get(),
          last ? S1ScriptedRow(testCase.previousMotor, testCase.previous[0], testCase.previous[1], 1)
               : S1ScriptedRow(u"SPQ100A-1500-0", 500.0, 500.0, 1),
          number);
    }
    int16_t counter = testCase.entry;
    HandOverS1Candidates(*candidates.Get(), *rows.Get(), counter, testCase.dropWithoutTorque);
    EXPECT_EQ(testCase.counter, counter);
    ASSERT_EQ(testCase.entry - 1 + static_cast<int32_t>(testCase.kept.size()), RowCountOf(*rows.Get()));
    for (size_t i = 0; i < testCase.kept.size(); ++i) {
      // The kept candidates must follow each other without gaps from entry on, whatever their own
      // numbers: 1 and 3 kept from 7 on stand under 7 and 8.
      CInterfacePtr<_Zeile> row = RowOf(*rows.Get(), Utf8ToUtf16(std::to_string(testCase.entry + i)));
      ASSERT_TRUE(row) << i;
      EXPECT_EQ(testCase.kept[i], RowNumberOf(*row.Get()));
    }
  }
}

}  // namespace
