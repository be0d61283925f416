// S1QXZHSRowBuilderTest.cpp - the S1 list of the high-speed spindle motors and its limit curve,
// checked against the combination of the main-spindle list worked out by hand.
//
// The combination: motor HSM160B (M_nenn 20 Nm at Iq_nenn 20 A, M_max 40 Nm, i_max 50 A,
// fak_Iq_Id 3, 2 pole pairs, n_max 18000 min-1), controller GVZ01 at 4 kHz (class 2.0: 18 A
// continuous, 36 A for 10 s, 29 A for 60 s; class 1.5: 20, 30 and 25 A; 30 A continuous alone;
// 25 A at standstill up to 2 Hz) and the supply FVS540 (120 kW continuous, 150 kW for 30 s),
// fUmgeb 100 %.
//
// By hand: the q-component of a current is 3 / sqrt(10) of it, the torque 1 N·m per q-ampere up
// to 20 A and then rising by 20 / 27.434 N·m per ampere towards 40 N·m at 47.434 A. So Md_20 =
// M(17.076 A) = 17.076, Md_15 = M(18.974 A) = 18.974, Md_c = 20; Mkz10_20 = M(34.152 A) =
// 30.317, Mkz10_15 = Mkz10_c = M(28.460 A) = 26.168; Mkz60 is capped at 1.2 x 20 = 24 A
// (22.916) unless class 1.5's 23.717 A is lower (22.710); Md0 = 20, every Mkb0 = M(23.717 A) =
// 22.710 and n0 = 2 x 60 / 2 = 60 min-1.
#include "selection-library/interface/Auswahlliste.h"

#include "selection-library/builders/high-speed/internal/S1QXZHSRowBuilder.h"
#include "selection-library/interface/ResultCollections.h"
#include "selection-library/interface/internal/ResultRows.h"
#include "selection-library/runtime-kit/BasicRuntime.h"
#include "selection-library/runtime-kit/DoubleTable.h"
#include "selection-library/tests/AuswahllisteTestAccess.h"
#include "selection-library/tests/ResultRowTestAccess.h"

#include <gtest/gtest.h>

#include <cmath>
#include <optional>
#include <string>
#include <tuple>
#include <vector>

namespace {

constexpr const char16_t* kSpindleS1Motor = u"HSM160B-0300-0";
constexpr const char16_t* kSpindleS1Controller = u"GVZ01-030-NN";
constexpr const char16_t* kSpindleS1Supply = u"FVS540-1";
constexpr double kSpindleS1Precision = 1e-9;

void ExpectSpindleS1Figure(double expected, double actual) {
  EXPECT_NEAR(expected, actual, std::abs(expected) * kSpindleS1Precision + 1e-12);
}

// The motor's or controller's item (TDID, LFDNR) removed.
std::string SpindleS1Delete(const char* product, int tdid, int lfdnr) {
  return "DELETE FROM TECHNISCHEDATEN WHERE TYPENSCHLUESSEL = '" + std::string(product) +
         "' AND TDID = " + std::to_string(tdid) + " AND LFDNR = " + std::to_string(lfdnr) + ";";
}

class S1QXZHSRowBuilderTest : public ::testing::Test {
protected:
  static CInterfacePtr<CAuswahlliste> Combination(const CTechDatabaseCopy& database) {
    CInterfacePtr<CAuswahlliste> selection = database.OpenSelection();
    selection->SetzeStandardwerte(alS1QXZHS);
    EXPECT_EQ(S_OK, selection->put_PWMFrequenz(4));
    EXPECT_EQ(S_OK, selection->put_fUmgeb(100.0));
    EXPECT_EQ(S_OK, selection->put_Ueberlastfaehigkeit(200.0));
    EXPECT_EQ(S_OK, selection->put_Betriebsdrehzahl(2000));
    EXPECT_EQ(S_OK, PutCodeProperty(&CAuswahlliste::put_motor, *selection.Get(), kSpindleS1Motor));
    EXPECT_EQ(S_OK, PutCodeProperty(&CAuswahlliste::put_Regler, *selection.Get(), kSpindleS1Controller));
    EXPECT_EQ(S_OK, PutCodeProperty(&CAuswahlliste::put_Versorgung, *selection.Get(), kSpindleS1Supply));
    return selection;
  }

  // The builder's call; rows is created when it is still null.
  static void Build(CAuswahlliste& selection, CSafeArrayPtr& curve, CInterfacePtr<_Zeilen>& rows,
                    int16_t& counter, double zeile) {
    if (!rows) rows = CInterfacePtr<_Zeilen>::Adopt(new CZeilen());
    CAuswahllisteTestAccess(selection).ErzeugeZeileS1QXZHS(curve, *rows.Get(), counter, zeile);
  }

  CDecimalSeparatorScope m_separator{'.'};
  CTechDatabaseCopy m_database;
};

// ---- the motor model ----

TEST_F(S1QXZHSRowBuilderTest, QuantitiesOfTheThreeClasses) {
  CInterfacePtr<CAuswahlliste> selection = Combination(m_database);
  CS1QXZHSRowBuilder builder(*selection.Get());
  builder.ComputeValues();
  const SS1QXZHSQuantities& q = builder.Quantities();
  const SS1QXZHSClass* c = q.curve.classes;
  for (const auto& [name, expected, actual] : {std::tuple{"Md_20", 17.07629936491, c[0].md},
                                               {"Md_15", 18.97366596101, c[1].md},
                                               {"Md_c", 20.0, c[2].md},
                                               {"Mkz10_20", 30.3174992059, c[0].mkz10},
                                               {"Mkz10_15", 26.16785600843, c[1].mkz10},
                                               {"Mkz10_c", 26.16785600843, c[2].mkz10},
                                               {"Mkz60_20", 22.91607199578, c[0].mkz60},
                                               {"Mkz60_15", 22.70982001054, c[1].mkz60},
                                               {"Mkz60_c", 22.91607199578, c[2].mkz60},
                                               {"Md0", 20.0, q.md0},
                                               {"Mkb0_20", 22.70982001054, q.mkb0[0]},
                                               {"Mkb0_15", 22.70982001054, q.mkb0[1]},
                                               {"Mkb0_c", 22.70982001054, q.mkb0[2]},
                                               {"n0", 60.0, q.n0},
                                               {"n_grenz", 18000.0, q.curve.nGrenz},
                                               {"P_DC_dauer", 120.0, q.curve.pDcDauer},
                                               {"P_KB30", 150.0, q.curve.pKB30}}) {
    SCOPED_TRACE(name);
    ExpectSpindleS1Figure(expected, actual);
  }
}

// ---- the rows ----

const std::vector<std::u16string> kSpindleS1RowKeys = {
    u"n1",  u"Pd",   u"MdN1",       u"Mkz(10s)", u"Mkz(60s)", u"PDC",        u"n0",
    u"Md0", u"Mkb0", u"Motor",      u"J",        u"Kühlung",  u"Regelgerät", u"PWM",
    u"SB",  u"Rb",   u"Versorgung", u"Netz",     u"Zusatz",   u"Zusatz2",    u"Status"};

TEST_F(S1QXZHSRowBuilderTest, ListModeHandsOverTheClassesThatOfferMore) {
  // Row 2's 18.97 N·m is beaten by row 3's 20 at an equal 10 s torque: rows 1 and 3 stay,
  // numbered on from the counter; two rows take no duplicate check.
  CInterfacePtr<CAuswahlliste> selection = Combination(m_database);
  ASSERT_EQ(S_OK, selection->put_Mekasto(VARIANT_TRUE));
  CInterfacePtr<_Zeilen> rows = CInterfacePtr<_Zeilen>::Adopt(new CZeilen());
  for (int32_t number = 1; number < 5; ++number)
    AddNumberedRow(*rows.Get(), CInterfacePtr<_Zeile>::Adopt(new CZeile()), number);
  CSafeArrayPtr curve;
  int16_t counter = 5;
  Build(*selection.Get(), curve, rows, counter, 0.0);
  EXPECT_EQ(6, counter);
  EXPECT_FALSE(curve);
  ASSERT_EQ(6, RowCountOf(*rows.Get()));

  CInterfacePtr<_Zeile> first = RowOf(*rows.Get(), u"5");
  CInterfacePtr<_Zeile> third = RowOf(*rows.Get(), u"6");
  ASSERT_TRUE(first && third);
  EXPECT_EQ(1, RowNumberOf(*first.Get()));
  EXPECT_EQ(3, RowNumberOf(*third.Get()));
  std::vector<std::u16string> keys = kSpindleS1RowKeys;
  for (const char16_t* key : {u"Auswahllistentyp", u"KühlartMotor", u"UNetz", u"P_DC_U_act"})
    keys.push_back(key);
  ExpectKeysInOrder(*first.Get(), keys);

  const char* group = "S1-Auswahldaten";
  ExpectColumns(*first.Get(),
                {{u"Pd", group, "Pdn1", "kW", 3.576188348672, 1},
                 {u"MdN1", group, "Mdn1", "Nm", 17.07629936491, 1},
                 {u"Mkz(10s)", group, "Mkz(10s)", "Nm", 30.3174992059, 1},
                 {u"Mkz(60s)", group, "Mkz(60s)", "Nm", 22.91607199578, 1},
                 {u"PDC", group, "PDC", "kW", 3.689912348672, 1},
                 {u"n0", group, "n0", "min-1", 60.0, 0},
                 {u"Md0", group, "Md0", "Nm", 20.0, 1},
                 {u"Mkb0", group, "Mkb0", "Nm", 22.70982001054, 1},
                 {u"SB", group, "SB", "%", 180.0, 0},
                 {u"P_DC_U_act", "Mekasto", "P_DC_U_act", "", 120.0, 2}},
                kSpindleS1Precision);
  ExpectIntegerColumns(*first.Get(), {{u"n1", 2000}});
  ExpectColumns(*first.Get(), {{u"Kühlung", group, "Kuehlart", "", "0", 0},
                               {u"Auswahllistentyp", "Mekasto", "Auswahllistentyp", "", "S1", 0},
                               {u"UNetz", "Mekasto", "U_Netz", "", "3 x 400", 0}});
  EXPECT_EQ(VT_BSTR, ValueOf(*first.Get(), u"Kühlung").Type());
  EXPECT_EQ("N", TextOf(*first.Get(), u"KühlartMotor"));
  ExpectColumns(*third.Get(),
                {{u"Pd", group, "Pdn1", "kW", 4.188481675393, 1},
                 {u"MdN1", group, "Mdn1", "Nm", 20.0, 1},
                 {u"Mkz(10s)", group, "Mkz(10s)", "Nm", 26.16785600843, 1},
                 {u"PDC", group, "PDC", "kW", 4.344481675393, 1},
                 {u"SB", group, "SB", "%", 150.0, 0}},
                kSpindleS1Precision);
}

TEST_F(S1QXZHSRowBuilderTest, AtTheStandstillSpeedTheStandstillTorquesHold) {
  // At n0 itself: Mdn1 = min(Md, Md0) and both short-time torques at most Mkb0, so all three
  // 10 s torques are 22.71 and row 3 with the highest continuous torque stays alone.
  CInterfacePtr<CAuswahlliste> selection = Combination(m_database);
  ASSERT_EQ(S_OK, selection->put_Betriebsdrehzahl(60));
  CInterfacePtr<_Zeilen> rows;
  CSafeArrayPtr curve;
  int16_t counter = 1;
  Build(*selection.Get(), curve, rows, counter, 0.0);
  ASSERT_EQ(1, RowCountOf(*rows.Get()));
  EXPECT_EQ(1, counter);
  CInterfacePtr<_Zeile> row = RowOf(*rows.Get(), u"1");
  EXPECT_EQ(3, RowNumberOf(*row.Get()));
  ExpectSpindleS1Figure(20.0, NumberOf(*row.Get(), u"Mdn1"));
  ExpectSpindleS1Figure(22.70982001054, NumberOf(*row.Get(), u"Mkz(10s)"));
  ExpectSpindleS1Figure(22.70982001054, NumberOf(*row.Get(), u"Mkz(60s)"));

  // The same candidate again: no better than the row before it, so it goes and the counter
  // falls back.
  counter = 2;
  Build(*selection.Get(), curve, rows, counter, 0.0);
  EXPECT_EQ(1, RowCountOf(*rows.Get()));
  EXPECT_EQ(1, counter);
}

TEST_F(S1QXZHSRowBuilderTest, AFailureNamesTheControllerAndHandsOverNothing) {
  struct SCase {
    const char* name;
    std::string statements;
    std::string failure;
  };
  const SCase cases[] = {
      // Required although no column shows it.
      {"no Ipeak1_", SpindleS1Delete("GVZ01-030-__", 44, 6),
       "GVZ01-030-NN: Parameter 'Ipeak1_4kHz' nicht gefunden!"},
      {"no Ikz2.0/60s_", SpindleS1Delete("GVZ01-030-__", 44, 19),
       "GVZ01-030-NN: Parameter 'Ikz2.0/60s_4kHz' nicht gefunden!"},
      // Read only once the rows are built.
      {"no R_12", SpindleS1Delete("HSM160B-____-_", 43, 23),
       "GVZ01-030-NN: Parameter 'R_12' nicht gefunden!"},
      {"no pole pairs",
       "UPDATE TECHNISCHEDATEN SET WERT = '0' WHERE TYPENSCHLUESSEL = 'HSM160B-____-_' AND "
       "TDID = 43 AND LFDNR = 2;",
       "GVZ01-030-NN: " + RuntimeErrorDescription(kErrorDivisionByZero)},
  };
  for (const SCase& testCase : cases) {
    SCOPED_TRACE(testCase.name);
    CTechDatabaseCopy database(testCase.statements.c_str());
    CInterfacePtr<CAuswahlliste> selection = Combination(database);
    CInterfacePtr<_Zeilen> rows;
    CSafeArrayPtr curve;
    int16_t counter = 3;
    try {
      Build(*selection.Get(), curve, rows, counter, 0.0);
      ADD_FAILURE() << "no failure";
    } catch (const CBasicError& error) {
      EXPECT_EQ(0x80040541u, static_cast<uint32_t>(error.ToHResult()));
      EXPECT_EQ("ActiveList", error.Source());
      EXPECT_EQ(testCase.failure, error.Description());
    }
    EXPECT_EQ(0, RowCountOf(*rows.Get()));
    EXPECT_EQ(3, counter);
  }
}

// ---- the limit curve ----

TEST_F(S1QXZHSRowBuilderTest, CurveModeSweepsTheSpeedRangeOfOneClass) {
  CInterfacePtr<CAuswahlliste> selection = Combination(m_database);
  CInterfacePtr<_Zeilen> rows;
  CSafeArrayPtr curve;
  int16_t counter = 4;
  Build(*selection.Get(), curve, rows, counter, 2.0);
  EXPECT_EQ(0, RowCountOf(*rows.Get()));
  EXPECT_EQ(4, counter);
  ASSERT_TRUE(curve);
  EXPECT_EQ(200, TableBound(curve.Get(), 1));
  EXPECT_EQ(8, TableBound(curve.Get(), 2));
  for (int32_t point : {0, 1, 200})
    ExpectSpindleS1Figure(90.0 * point + 0.01, DoubleTableCell(curve.Get(), point, 0));
  const double at3600[9] = {3600.01,        7.539287958115, 20.0,           18.97366596101, 40.0,
                            26.16785600843, 22.70982001054, 7.152396565057, 7.539287958115};
  for (int32_t quantity = 0; quantity < 9; ++quantity) {
    SCOPED_TRACE(quantity);
    ExpectSpindleS1Figure(at3600[quantity], DoubleTableCell(curve.Get(), 40, quantity));
  }

  // Row number 1.5 names no class: only the motor's own quantities are filled.
  CSafeArrayPtr motorOnly;
  Build(*selection.Get(), motorOnly, rows, counter, 1.5);
  for (int32_t quantity = 0; quantity < 9; ++quantity) {
    SCOPED_TRACE(quantity);
    const bool filled = quantity <= 2 || quantity == 4;
    EXPECT_EQ(filled, DoubleTableCell(motorOnly.Get(), 40, quantity) != 0.0);
  }
  ExpectSpindleS1Figure(7.539287958115, DoubleTableCell(motorOnly.Get(), 40, 1));
}

TEST_F(S1QXZHSRowBuilderTest, WorkingPoints) {
  CInterfacePtr<CAuswahlliste> selection = Combination(m_database);
  CAuswahllisteTestAccess access(*selection.Get());
  access.SetArbeitspunktmodus(true);
  CInterfacePtr<_Zeilen> rows;
  int16_t counter = 1;
  struct SCase {
    double zeilenNummer;
    const char* text;
  };
  // Any other row number leaves the text as it was.
  for (const SCase& testCase :
       {SCase{1.0, "22.7098200105378;20;60"}, SCase{0.0, "before"}, SCase{4.0, "before"}}) {
    SCOPED_TRACE(testCase.zeilenNummer);
    ASSERT_EQ(S_OK, selection->put_ZeilenNummer(testCase.zeilenNummer));
    CSafeArrayPtr curve;
    access.SetArbeitspunktwerte(u"before");
    Build(*selection.Get(), curve, rows, counter, 0.0);
    EXPECT_EQ(testCase.text, Utf16ToUtf8(access.Arbeitspunktwerte()));
    EXPECT_FALSE(curve);
    EXPECT_EQ(0, RowCountOf(*rows.Get()));
  }

  // One point at the working-point speed, also at standstill; beyond the speed limit only the
  // speed.
  struct SPoint {
    double speed;
    double ns;
    double continuous;
  };
  for (const SPoint& point : {SPoint{3600.0, 3600.01, 18.97366596101}, SPoint{0.0, 0.01, 18.97366596101},
                              SPoint{20000.0, 20000.0, 0.0}}) {
    SCOPED_TRACE(point.speed);
    access.SetArbeitspunktdrehzahl(point.speed);
    CSafeArrayPtr curve;
    Build(*selection.Get(), curve, rows, counter, 2.0);
    ASSERT_TRUE(curve);
    ExpectSpindleS1Figure(point.ns, DoubleTableCell(curve.Get(), 0, 0));
    ExpectSpindleS1Figure(point.continuous, DoubleTableCell(curve.Get(), 0, 3));
    EXPECT_EQ(0.0, DoubleTableCell(curve.Get(), 1, 0));
  }
}

TEST_F(S1QXZHSRowBuilderTest, AGridWithoutSpeedRangeRunsPastTheTable) {
  CTechDatabaseCopy database(
      "UPDATE TECHNISCHEDATEN SET WERT = '0.5' WHERE TYPENSCHLUESSEL = 'HSM160B-____-_' AND TDID = 43 AND "
      "LFDNR = 72;");
  CInterfacePtr<CAuswahlliste> selection = Combination(database);
  CInterfacePtr<_Zeilen> rows;
  CSafeArrayPtr curve;
  int16_t counter = 1;
  try {
    Build(*selection.Get(), curve, rows, counter, 1.0);
    ADD_FAILURE() << "no failure";
  } catch (const CBasicError& error) {
    EXPECT_EQ("GVZ01-030-NN: " + RuntimeErrorDescription(kErrorSubscriptOutOfRange), error.Description());
  }
  EXPECT_FALSE(curve);
}

TEST_F(S1QXZHSRowBuilderTest, WorkingPointsThroughTheSelection) {
  // Each point is the class's curve at its speed (10 s, 60 s and continuous torque, continuous
  // power); the standstill values come from a second call in working-point mode. At standstill
  // the point lies at 0.01 min-1; beyond the speed limit it holds only its speed.
  CInterfacePtr<CAuswahlliste> selection = m_database.OpenSelection();
  ASSERT_EQ(S_OK, selection->put_PWMFrequenz(4));
  ASSERT_EQ(S_OK, selection->put_fUmgeb(100.0));
  ASSERT_EQ(S_OK, selection->put_ZeilenNummer(2.0));
  CBstr speeds(u"3600;0;20000"), motor(kSpindleS1Motor), controller(kSpindleS1Controller),
      supply(kSpindleS1Supply);
  SAFEARRAY* raw = nullptr;
  VARIANT_BOOL done = VARIANT_FALSE;
  ASSERT_EQ(S_OK, selection->BerechneArbeitspunkte(speeds.Get(), &raw, motor.Get(), controller.Get(),
                                                   supply.Get(), alS1QXZHS, &done));
  CSafeArrayPtr table(raw);
  ASSERT_EQ(VARIANT_TRUE, done) << ErrorStringOf(*selection.Get());
  const double expected[3][4] = {{26.16785600843, 22.70982001054, 18.97366596101, 7.152396565057},
                                 {26.16785600843, 22.70982001054, 18.97366596101, 1.986771304818e-05},
                                 {0.0, 0.0, 0.0, 0.0}};
  for (int32_t point = 0; point < 3; ++point) {
    SCOPED_TRACE(point);
    for (int32_t quantity = 0; quantity < 4; ++quantity)
      ExpectSpindleS1Figure(expected[point][quantity],
                            ToDouble(TableCell(table.Get(), point + 1, quantity + 1).Get()));
    EXPECT_EQ("22.7098200105378", ToText(TableCell(table.Get(), point + 1, 5).Get()));
    EXPECT_EQ("20", ToText(TableCell(table.Get(), point + 1, 6).Get()));
    EXPECT_EQ("60", ToText(TableCell(table.Get(), point + 1, 7).Get()));
  }
}

// ---- the list run ----

TEST_F(S1QXZHSRowBuilderTest, ListRunReturnsTheRowsOfClassesOneAndThree) {
  CInterfacePtr<CAuswahlliste> selection = m_database.OpenSelection();
  ASSERT_EQ(S_OK, selection->put_PWMFrequenz(4));
  ASSERT_EQ(S_OK, selection->put_fUmgeb(100.0));
  ASSERT_EQ(S_OK, selection->put_Betriebsdrehzahl(2000));
  CInterfacePtr<_Zeilen> rows;
  ASSERT_EQ(S_OK, RunListOf(*selection.Get(), kSpindleS1Motor, kSpindleS1Controller, kSpindleS1Supply,
                            alS1QXZHS, rows));
  ASSERT_EQ(2, RowCountOf(*rows.Get())) << ErrorStringOf(*selection.Get());
  CInterfacePtr<_Zeile> first = RowOf(*rows.Get(), u"1");
  CInterfacePtr<_Zeile> third = RowOf(*rows.Get(), u"2");
  ASSERT_TRUE(first && third);
  EXPECT_EQ(1, RowNumberOf(*first.Get()));
  EXPECT_EQ(3, RowNumberOf(*third.Get()));
  ExpectSpindleS1Figure(17.07629936491, NumberOf(*first.Get(), u"Mdn1"));
  ExpectSpindleS1Figure(20.0, NumberOf(*third.Get(), u"Mdn1"));
  EXPECT_EQ("", ErrorStringOf(*selection.Get()));
}

}  // namespace
