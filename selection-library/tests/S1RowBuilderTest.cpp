// S1RowBuilderTest.cpp - the S1 list of the asynchronous motors, checked against the worked
// combination of the asynchronous sweeps.
//
// The combination: motor ASM132B (iq 20 A, i_mag 8 A, K_M 1.5 Nm/A, two pole pairs), controller
// DQC018 at 4 kHz (18 A continuous; overload class 2.0: 15 A base, 30 A for 10 s, 24 A for 60 s;
// class 1.5: 17, 25.5 and 21 A; 16 A at standstill, 2 Hz) and the table supply TVS540 at 400 V,
// 0 %, operating speed 2000 min-1, motor short-time factors 2.0 and 1.5.
//
// Standstill: I_0_r = 16 A, I_q0red = (sqrt(256 - 64 x 4/17) - 8 / (2 sqrt 17)) x 4 / sqrt 17 =
// 240/17 A, k_fl = (0.25 x 240/17 + 4) / 8 = 16/17, so Md0 = Mkb0 = 240/17 x 16/17 x 1.5 =
// 5760/289 Nm; n_0 = 2 x 60 / 2 = 60 min-1. At 2000 min-1 every chain is in its constant-torque
// range: the class's base current gives sqrt(15² - 8²) x 1.5 = 19.03 Nm in class 1, 22.5 Nm in
// class 2 and the continuous current's sqrt(18² - 8²) x 1.5 = 24.19 Nm in class 3.
#include "selection-library/interface/Auswahlliste.h"

#include "selection-library/builders/internal/AsyncSweep.h"
#include "selection-library/builders/internal/S1RowBuilder.h"
#include "selection-library/interface/ResultCollections.h"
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
void ExpectAsyncS1Figure(double expected, double actual) {
  EXPECT_NEAR(expected, actual, std::abs(expected) * 1e-9 + 1e-12);
}

constexpr double kAsyncStandstillTorque = 5760.0 / 289.0;

const std::vector<std::u16string> kAsyncS1RowKeys = {
    u"n1",  u"Pd",         u"MdN1",  u"Mkz(10s)", u"Mkz(60s)", u"PDC",        u"n0",
    u"Md0", u"Mkb0",       u"Motor", u"J",        u"Kühlung",  u"Regelgerät", u"PWM",
    u"SB",  u"Versorgung", u"Netz",  u"Zusatz",   u"Status"};

class S1RowBuilderTest : public ::testing::Test {
protected:
  CInterfacePtr<CAuswahlliste> Combination(const CTechDatabaseCopy& database) {
    CInterfacePtr<CAuswahlliste> selection = database.OpenSelection();
    selection->SetzeStandardwerte(alS1);
    EXPECT_EQ(S_OK, selection->put_PWMFrequenz(4));
    EXPECT_EQ(S_OK, selection->put_Spannung(400.0));
    EXPECT_EQ(S_OK, selection->put_SpannungsToleranz(0.0));
    EXPECT_EQ(S_OK, selection->put_fUmgeb(100.0));
    EXPECT_EQ(S_OK, selection->put_Betriebsdrehzahl(2000));
    EXPECT_EQ(S_OK, selection->put_Faktor_KZ_10s(2.0));
    EXPECT_EQ(S_OK, selection->put_Faktor_KZ_60s(1.5));
    EXPECT_EQ(S_OK, PutCodeProperty(&CAuswahlliste::put_motor, *selection.Get(), u"ASM132B-3000-0"));
    EXPECT_EQ(S_OK, PutCodeProperty(&CAuswahlliste::put_Regler, *selection.Get(), u"DQC018-1-NN"));
    EXPECT_EQ(S_OK, PutCodeProperty(&CAuswahlliste::put_Versorgung, *selection.Get(), u"TVS540-1"));
    return selection;
  }

  CDecimalSeparatorScope m_separator{'.'};
  CTechDatabaseCopy m_database;
};

// The builder's row of the loaded combination in an overload class.
CInterfacePtr<_Zeile> AsyncS1RowOf(CAuswahlliste& selection, double overloadClass, CSafeArrayPtr& curve) {
  CInterfacePtr<_Zeile> row;
  CAuswahllisteTestAccess(selection).ErzeugeZeileS1(curve, row, overloadClass);
  return row;
}

// The error the builder raises, with the row and curve it handed over.
CBasicError AsyncS1FailureOf(CAuswahlliste& selection, double overloadClass, CSafeArrayPtr& curve,
                             CInterfacePtr<_Zeile>& row) {
  try {
    CAuswahllisteTestAccess(selection).ErzeugeZeileS1(curve, row, overloadClass);
  } catch (const CBasicError& error) {
    return error;
  }
  ADD_FAILURE() << "no error";
  return CBasicError(0, "", "");
}

TEST_F(S1RowBuilderTest, StandstillLimitsOfTheWorkedCombination) {
  CInterfacePtr<CAuswahlliste> selection = Combination(m_database);
  CS1RowBuilder builder(*selection.Get(), 1.0);
  ASSERT_TRUE(builder.ComputeChains());
  builder.ComputeStandstill();
  const SS1Values& v = builder.Values();
  for (const auto& [name, expected, actual] : {std::tuple{"I_0_r", 16.0, v.I_0_r},
                                               {"I_q0red", 240.0 / 17.0, v.I_q0red},
                                               {"k_fl", 16.0 / 17.0, v.k_fl},
                                               {"Md0", kAsyncStandstillTorque, v.Md0},
                                               {"Mkb0", kAsyncStandstillTorque, v.Mkb0},
                                               {"P_sup", 122.8407272727, v.P_sup}}) {
    SCOPED_TRACE(name);
    ExpectAsyncS1Figure(expected, actual);
  }
  EXPECT_EQ(60, v.n_0);
  // The curve table is the first sweep's, over the whole speed range.
  const CSafeArrayPtr curve = builder.TakeCurve();
  ASSERT_TRUE(curve);
  EXPECT_EQ(kS1LastPoint, TableBound(curve.Get(), 1));
  EXPECT_EQ(kS1CurveRows - 1, TableBound(curve.Get(), 2));
  EXPECT_EQ(6000.0, DoubleTableCell(curve.Get(), kS1LastPoint, kS1Speed));
}

TEST_F(S1RowBuilderTest, TheStandstillSpeedRoundsHalvesToEven) {
  // n_0 = "f_still" x 60 / 2 (the item stored with two decimal places); beyond an Integer it
  // overflows after the first sweep.
  for (const auto& [standstillFrequency, expected] :
       {std::pair{"0.25", 8}, std::pair{"0.75", 22}, std::pair{"1000000", -1}}) {
    SCOPED_TRACE(standstillFrequency);
    const std::string statement = std::string("UPDATE TECHNISCHEDATEN SET WERT = '") + standstillFrequency +
                                  "' WHERE TYPENSCHLUESSEL = 'DQC018-_-__' AND TDID = 44 AND LFDNR = 11;"
                                  "UPDATE TECHDATDETAILDATEN SET NKS = '2' WHERE TDID = 44 AND LFDNR = 11";
    CTechDatabaseCopy database(statement.c_str());
    CInterfacePtr<CAuswahlliste> selection = Combination(database);
    if (expected < 0) {
      CSafeArrayPtr curve;
      CInterfacePtr<_Zeile> row;
      const CBasicError error = AsyncS1FailureOf(*selection.Get(), 1.0, curve, row);
      EXPECT_EQ(kErrorRowBuilder, error.Number());
      EXPECT_FALSE(row);
      EXPECT_TRUE(curve);
      continue;
    }
    CS1RowBuilder builder(*selection.Get(), 1.0);
    ASSERT_TRUE(builder.ComputeChains());
    builder.ComputeStandstill();
    EXPECT_EQ(expected, builder.Values().n_0);
  }
}

TEST_F(S1RowBuilderTest, RowsOfTheThreeOverloadClasses) {
  struct SCase {
    double overloadClass;
    // Pd, MdN1, Mkz(10s), Mkz(60s), SB.
    double figures[5];
  };
  const SCase cases[] = {
      {1.0, {3.985940588623, 19.03286631067, 43.3704968844, 33.94112549695, 144.568322948}},
      {2.0, {4.712041884817, 22.5, 36.31890003841, 29.12473175842, 121.063000128}},
      {3.0, {5.065292826157, 24.1867732449, 24.1867732449, 24.1867732449, 80.62257748299}},
  };
  CInterfacePtr<CAuswahlliste> selection = Combination(m_database);
  for (const SCase& testCase : cases) {
    SCOPED_TRACE(testCase.overloadClass);
    CSafeArrayPtr curve;
    CInterfacePtr<_Zeile> row = AsyncS1RowOf(*selection.Get(), testCase.overloadClass, curve);
    ASSERT_TRUE(row);
    ExpectKeysInOrder(*row.Get(), kAsyncS1RowKeys);
    const char16_t* keys[5] = {u"Pd", u"MdN1", u"Mkz(10s)", u"Mkz(60s)", u"SB"};
    for (int figure = 0; figure < 5; ++figure) {
      SCOPED_TRACE(figure);
      ExpectAsyncS1Figure(testCase.figures[figure], NumberOf(*row.Get(), keys[figure]));
    }
    ExpectAsyncS1Figure(kAsyncStandstillTorque, NumberOf(*row.Get(), u"Md0"));
    ExpectAsyncS1Figure(kAsyncStandstillTorque, NumberOf(*row.Get(), u"Mkb0"));
    ASSERT_TRUE(curve);
    EXPECT_EQ(kS1CurveRows - 1, TableBound(curve.Get(), 2));
  }

  // The layout of the first class's row.
  CSafeArrayPtr curve;
  CInterfacePtr<_Zeile> row = AsyncS1RowOf(*selection.Get(), 1.0, curve);
  ASSERT_TRUE(row);
  ExpectColumns(*row.Get(),
                std::vector<SNumberColumn>{
                    {u"Pd", "S1-Auswahldaten", "Pdn1", "kW", 3.985940588623, 1},
                    {u"MdN1", "S1-Auswahldaten", "Mdn1", "Nm", 19.03286631067, 1},
                    {u"Mkz(10s)", "S1-Auswahldaten", "Mkz(10s)", "Nm", 43.3704968844, 1},
                    {u"Mkz(60s)", "S1-Auswahldaten", "Mkz(60s)", "Nm", 33.94112549695, 1},
                    // The motor's losses in continuous duty, 0.1/0.9 x 9.0066 kW, and the Pd.
                    {u"PDC", "S1-Auswahldaten", "PDC", "kW", 4.986668605542, 1},
                    {u"Md0", "S1-Auswahldaten", "Md0", "Nm", kAsyncStandstillTorque, 1},
                    {u"Mkb0", "S1-Auswahldaten", "Mkb0", "Nm", kAsyncStandstillTorque, 1},
                    {u"SB", "S1-Auswahldaten", "SB", "%", 144.568322948, 0},
                },
                1e-9);
  ExpectColumns(*row.Get(), std::vector<STextColumn>{
                                {u"Motor", "S1-Auswahldaten", "Motor", "(f_amb:100%)", "ASM132B-3000-0", 0},
                                {u"J", "S1-Auswahldaten", "J", "kgm2", "0.04500", 7},
                                {u"Kühlung", "S1-Auswahldaten", "Kuehlart", "", "0", 0},
                                {u"Regelgerät", "S1-Auswahldaten", "Regelgeraet", "", "DQC018-1-NN", 0},
                                {u"Versorgung", "S1-Auswahldaten", "Versorgung", "", "TVS540-1", 0},
                                {u"Netz", "S1-Auswahldaten", "Netz", "V", "3xAC400V (0%)", 0},
                                {u"Zusatz", "Zusatz", "Zusatz", "", "", 0},
                                {u"Status", "Status", "Status", "", "OK", 0},
                            });
  ExpectIntegerColumns(*row.Get(), {{u"n1", 2000}, {u"n0", 60}, {u"PWM", 4}});

  // For the sizing program four columns follow.
  ASSERT_EQ(S_OK, selection->put_Mekasto(VARIANT_TRUE));
  CInterfacePtr<_Zeile> sizing = AsyncS1RowOf(*selection.Get(), 1.0, curve);
  std::vector<std::u16string> keys = kAsyncS1RowKeys;
  keys.insert(keys.end(), {u"Auswahllistentyp", u"KühlartMotor", u"UNetz", u"P_DC_U_act"});
  ExpectKeysInOrder(*sizing.Get(), keys);
  EXPECT_EQ("S1", TextOf(*sizing.Get(), u"Auswahllistentyp"));
  ExpectAsyncS1Figure(122.8407272727, NumberOf(*sizing.Get(), u"P_DC_U_act"));
}

TEST_F(S1RowBuilderTest, UpToTheStandstillSpeedTheStandstillTorquesHold) {
  // At 60 min-1 (= n_0) the continuous torque 19.03 Nm lies below Md0 and stays; both short-time
  // torques are held to Mkb0.
  CInterfacePtr<CAuswahlliste> selection = Combination(m_database);
  ASSERT_EQ(S_OK, selection->put_Betriebsdrehzahl(60));
  CSafeArrayPtr curve;
  CInterfacePtr<_Zeile> row = AsyncS1RowOf(*selection.Get(), 1.0, curve);
  ASSERT_TRUE(row);
  ExpectAsyncS1Figure(19.03286631067, NumberOf(*row.Get(), u"MdN1"));
  ExpectAsyncS1Figure(kAsyncStandstillTorque, NumberOf(*row.Get(), u"Mkz(10s)"));
  ExpectAsyncS1Figure(kAsyncStandstillTorque, NumberOf(*row.Get(), u"Mkz(60s)"));
}

TEST_F(S1RowBuilderTest, TwoMotorsInParallelShareTheController) {
  CInterfacePtr<CAuswahlliste> selection = Combination(m_database);
  CBstr parallel(u"true");
  BSTR raw = parallel.Get();
  ASSERT_EQ(S_OK, selection->put_RVJAnordnung(&raw));
  // Half the class-1 base current, 7.5 A, lies below i_mag.
  {
    CSafeArrayPtr curve;
    CInterfacePtr<_Zeile> row;
    EXPECT_EQ(kErrorS1NoTorqueCurrent, AsyncS1FailureOf(*selection.Get(), 1.0, curve, row).Number());
  }
  CS1RowBuilder builder(*selection.Get(), 3.0);
  ASSERT_TRUE(builder.ComputeChains());
  builder.ComputeStandstill();
  // Half the standstill current; the controller's continuous chain takes half its 18 A.
  ExpectAsyncS1Figure(8.0, builder.Values().I_0_r);
  ExpectAsyncS1Figure(std::sqrt(81.0 - 64.0), builder.Chains().rS1.I);
  CSafeArrayPtr curve;
  CInterfacePtr<_Zeile> row = AsyncS1RowOf(*selection.Get(), 3.0, curve);
  ASSERT_TRUE(row);
  EXPECT_EQ("2x ASM132B-3000-0", TextOf(*row.Get(), u"Motor"));
  ExpectAsyncS1Figure(0.09, NumberOf(*row.Get(), u"J"));
  ExpectAsyncS1Figure(2.0 * builder.Values().Md0, NumberOf(*row.Get(), u"Md0"));
  ExpectAsyncS1Figure(2.0 * builder.Values().Mkb0, NumberOf(*row.Get(), u"Mkb0"));
}

TEST_F(S1RowBuilderTest, ClassesWithoutARowAndFailures) {
  auto withoutControllerItem = [](int lfdnr) {
    return "DELETE FROM TECHNISCHEDATEN WHERE TYPENSCHLUESSEL = 'DQC018-_-__' AND TDID = 44 AND LFDNR = " +
           std::to_string(lfdnr);
  };
  auto missing = [](const char* key) {
    return std::string("DQC018-1-NN: Parameter '") + key + "' nicht gefunden!";
  };
  struct SCase {
    std::string statements;
    double overloadClass;
    int32_t number;
    // Empty: not checked.
    std::string description;
    // Whether the first sweep ran and its table was handed over.
    bool swept;
  };
  const SCase cases[] = {
      // Each class reads its own three currents (the key as the builder spells it); the third
      // reads the continuous current three times.
      {withoutControllerItem(17), 1.0, kErrorRowBuilder, missing("Icont_Ikz2.0/10s_4khz"), false},
      {withoutControllerItem(18), 1.0, kErrorRowBuilder, missing("Ikz2.0/10s_4khz"), false},
      {withoutControllerItem(19), 1.0, kErrorRowBuilder, missing("Ikz2.0/60s_4khz"), false},
      {withoutControllerItem(20), 2.0, kErrorRowBuilder, missing("Icont_Ikz1.5/10s_4khz"), false},
      {withoutControllerItem(21), 2.0, kErrorRowBuilder, missing("Ikz1.5/10s_4khz"), false},
      {withoutControllerItem(22), 2.0, kErrorRowBuilder, missing("Ikz1.5/60s_4khz"), false},
      {withoutControllerItem(7), 3.0, kErrorRowBuilder, missing("Icont2_4khz"), false},
      // Any other class number reads no current and leaves no torque-producing current.
      {"", 0.0, kErrorS1NoTorqueCurrent, "", false},
      {"", 1.5, kErrorS1NoTorqueCurrent, "", false},
      {"", 4.0, kErrorS1NoTorqueCurrent, "", false},
      // A derated base current equal to i_mag leaves none either.
      {"UPDATE TECHNISCHEDATEN SET WERT = '8' WHERE TYPENSCHLUESSEL = 'DQC018-_-__' AND TDID = 44 AND LFDNR "
       "= 17",
       1.0, kErrorS1NoTorqueCurrent, "", false},
      {"DELETE FROM TECHNISCHEDATEN WHERE TYPENSCHLUESSEL = 'ASM132B-____-_' AND LFDNR = 138", 1.0,
       kErrorRowBuilder, "DQC018-1-NN: Parameter 'Fak_a_0' nicht gefunden!", false},
      // The inertia is read after the first sweep.
      {"DELETE FROM TECHNISCHEDATEN WHERE TYPENSCHLUESSEL = 'ASM132B-____-_' AND LFDNR = 69", 1.0,
       kErrorRowBuilder, "DQC018-1-NN: Parameter 'J_rot' nicht gefunden!", true},
  };
  EXPECT_EQ(static_cast<int32_t>(0x8004076Cu), kErrorS1NoTorqueCurrent);
  EXPECT_EQ(static_cast<int32_t>(0x80040541u), kErrorRowBuilder);
  for (const SCase& testCase : cases) {
    SCOPED_TRACE(testCase.statements + " / " + std::to_string(testCase.overloadClass));
    CTechDatabaseCopy database(testCase.statements.empty() ? nullptr : testCase.statements.c_str());
    CInterfacePtr<CAuswahlliste> selection = Combination(database);
    CSafeArrayPtr curve;
    CInterfacePtr<_Zeile> row;
    const CBasicError error = AsyncS1FailureOf(*selection.Get(), testCase.overloadClass, curve, row);
    EXPECT_EQ(testCase.number, error.Number());
    EXPECT_EQ("ActiveList", error.Source());
    if (!testCase.description.empty()) {
      EXPECT_EQ(testCase.description, error.Description());
    }
    EXPECT_FALSE(row);
    // Before the first sweep the caller's curve array stays as it was.
    ASSERT_EQ(testCase.swept, static_cast<bool>(curve));
    if (testCase.swept) {
      EXPECT_EQ(6000.0, DoubleTableCell(curve.Get(), kS1LastPoint, kS1Speed));
    }
  }
}

TEST_F(S1RowBuilderTest, AWorkingPointGivesTheStandstillValuesAndNoRow) {
  CInterfacePtr<CAuswahlliste> selection = Combination(m_database);
  CAuswahllisteTestAccess access(*selection.Get());
  access.SetArbeitspunktmodus(true);
  access.SetArbeitspunktdrehzahl(2000.0);
  CSafeArrayPtr curve;
  CInterfacePtr<_Zeile> row = AsyncS1RowOf(*selection.Get(), 1.0, curve);
  EXPECT_FALSE(row);
  EXPECT_EQ(u"19.9307958477509;19.9307958477509;60", access.Arbeitspunktwerte());
  ASSERT_TRUE(curve);
  ExpectAsyncS1Figure(2000.0, DoubleTableCell(curve.Get(), 0, kS1Speed));
  ExpectAsyncS1Figure(19.03286631067, DoubleTableCell(curve.Get(), 0, kS1ContinuousTorque));
}

TEST_F(S1RowBuilderTest, TheListRunGivesOneRowPerOverloadClass) {
  CInterfacePtr<CAuswahlliste> selection = Combination(m_database);
  CInterfacePtr<_Zeilen> rows;
  ASSERT_EQ(S_OK, RunListOf(*selection.Get(), u"ASM132B-3000-0", u"DQC018-1-NN", u"TVS540-1", alS1, rows));
  ASSERT_TRUE(rows);
  ASSERT_EQ(3, RowCountOf(*rows.Get())) << ErrorStringOf(*selection.Get());
  const double torques[3] = {19.03286631067, 22.5, 24.1867732449};
  for (int32_t position = 1; position <= 3; ++position) {
    SCOPED_TRACE(position);
    CInterfacePtr<_Zeile> row = RowOf(*rows.Get(), Utf8ToUtf16(std::to_string(position)));
    ASSERT_TRUE(row);
    EXPECT_EQ(position, RowNumberOf(*row.Get()));
    ExpectAsyncS1Figure(torques[position - 1], NumberOf(*row.Get(), u"MdN1"));
  }
  EXPECT_EQ("", ErrorStringOf(*selection.Get()));

  // A chart of the second class is its first sweep's table.
  CBstr motor(u"ASM132B-3000-0"), controller(u"DQC018-1-NN"), supply(u"TVS540-1");
  Listenarten kind = alS1;
  double rowNumber = 2.0;
  CSafeArrayPtr curve;
  ASSERT_EQ(S_OK, selection->ErzeugeGraph(motor.Get(), controller.Get(), supply.Get(), &kind, &rowNumber,
                                          nullptr, curve.Receive()));
  ASSERT_TRUE(curve);
  EXPECT_EQ(kS1CurveRows - 1, TableBound(curve.Get(), 2));
  ExpectAsyncS1Figure(22.5, DoubleTableCell(curve.Get(), 1, kS1ContinuousTorque));
}

}  // namespace
