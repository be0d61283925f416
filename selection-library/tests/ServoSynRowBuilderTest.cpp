// ServoSynRowBuilderTest.cpp - the rows of a combination in the servo list of the synchronous
// motors, checked against one combination worked out by hand.
//
// The combination: motor SMP080C (M0 8 Nm at I0 10 A, Mmax 28 Nm at Imax 40 A, linear up to 20 A,
// so 0.8 Nm/A there and 0.6 Nm/A above; K_F_MKB 1.5), controller DQS010 at 8 kHz (Ipeak1 30 A,
// Icont2 20 A, 16 A in the class "1,5" and 14 A in "400", Icont20 12 A, f_still 5 Hz, 4 pole
// pairs) and supply DQV120 at 3xAC 400 V -5 %: UDC_act 537.738 V, UDC_nom 566.04 V.
//
// Class "1,5": I_kb = min(I_mkb 15, ...) = 15 A, Mkb = 12 Nm; both peak currents min(40, 30) = 30 A
// are capped at 2.6 x 10 = 26 A, Mmax = 16 + 0.6 x 6 = 19.6 Nm; one row.
// Corner speeds at 537.738 V: 2000 + 237.738 x 5 = 3188.69 and 4000 + 237.738 x 20/3 = 5584.92, so
// nMmax = 19.6/28 x (3188.69 - 5584.92) + 5584.92 = 3907.559; at 566.04 V n_servmax =
// 8/28 x (3330.2 - 5773.6) + 0.9 x 5773.6 = 4498.1, down to 4400 = Nmax; Mnmax =
// 28 x (4400 - 5584.92)/(3188.69 - 5584.92) = 13.84582. M0 = min(8, 12, 8) = 8, ED = 100 x (8/12)².
// Standstill: n0 = 5 x 60 / 4 = 75, Md0 = 0.8 x min(10, 12) = 8, Mkb0 = 0.8 x min(15, 12) = 9.6.
#include "selection-library/interface/Auswahlliste.h"

#include "selection-library/builders/internal/ServoSynRowBuilder.h"
#include "selection-library/formulas/Funktionen.h"
#include "selection-library/interface/ResultCollections.h"
#include "selection-library/interface/internal/DataItems.h"
#include "selection-library/runtime-kit/BasicRuntime.h"
#include "selection-library/runtime-kit/DoubleTable.h"
#include "selection-library/tests/AuswahllisteTestAccess.h"
#include "selection-library/tests/ResultRowTestAccess.h"

#include <gtest/gtest.h>

#include <sqlite3.h>

#include <algorithm>
#include <bit>
#include <cstdint>
#include <string>
#include <vector>

namespace {

const std::vector<std::u16string> kFirstRowKeys = {
    u"MdN",        u"stern", u"Mmax", u"nMmax",      u"Mnmax", u"Nmax",   u"Mkb",   u"ED",    u"tacc",
    u"J",          u"PDC",   u"PRS",  u"n0",         u"Md0",   u"Mkb0",   u"tMmax", u"Motor", u"Kühlart",
    u"Regelgerät", u"PWM",   u"SB",   u"Versorgung", u"Netz",  u"Zusatz", u"Status"};

class ServoSynRowBuilderTest : public ::testing::Test {
protected:
  // A selection with the worked combination loaded through its properties.
  CInterfacePtr<CAuswahlliste> Combination(const CTechDatabaseCopy& database, std::u16string_view timeClass) {
    CInterfacePtr<CAuswahlliste> selection = database.OpenSelection();
    selection->SetzeStandardwerte(alServosyn);
    EXPECT_EQ(S_OK, selection->put_PWMFrequenz(8));
    CBstr time(timeClass);
    BSTR rawTime = time.Get();
    EXPECT_EQ(S_OK, selection->put_Beschleunigungszeit(&rawTime));
    EXPECT_EQ(S_OK, PutCodeProperty(&CAuswahlliste::put_motor, *selection.Get(), u"SMP080C-3000-0"));
    EXPECT_EQ(S_OK, PutCodeProperty(&CAuswahlliste::put_Regler, *selection.Get(), u"DQS010-1-NN"));
    EXPECT_EQ(S_OK, PutCodeProperty(&CAuswahlliste::put_Versorgung, *selection.Get(), u"DQV120-1"));
    return selection;
  }

  // Runs the builder with row number 7 on fresh rows.
  void Build(CAuswahlliste& selection, int16_t firstNumber = 7, double stufe = 0.0, bool curveRead = true) {
    m_number = firstNumber;
    if (stufe != 0.0) m_rows = CInterfacePtr<_Zeilen>::Adopt(new CZeilen());
    CAuswahllisteTestAccess(selection).ErzeugeZeileServoSyn(m_curve, *m_rows.Get(), m_number, stufe,
                                                            curveRead);
  }
  double Cell(int32_t row, int32_t column) const { return DoubleTableCell(m_curve.Get(), row, column); }

  CDecimalSeparatorScope m_separator{'.'};
  CTechDatabaseCopy m_database;
  CInterfacePtr<_Zeilen> m_rows = CInterfacePtr<_Zeilen>::Adopt(new CZeilen());
  CSafeArrayPtr m_curve;
  int16_t m_number = 0;
};

TEST_F(ServoSynRowBuilderTest, EqualPeakCurrentsGiveOneRowOfTheWorkedCombination) {
  CInterfacePtr<CAuswahlliste> selection = Combination(m_database, u"1,5");
  Build(*selection.Get());
  ASSERT_EQ(1, CountOf(*m_rows.Get()));
  EXPECT_EQ(7, m_number);
  CInterfacePtr<_Zeile> row = RowOf(*m_rows.Get(), u"7");
  ASSERT_TRUE(row);
  EXPECT_EQ(1, RowNumberOf(*row.Get()));
  ExpectKeysInOrder(*row.Get(), kFirstRowKeys);

  struct SNumber {
    const char16_t* key;
    double expected;
  };
  const SNumber numbers[] = {{u"MdN", 8.0},
                             {u"Mmax", 19.6},
                             {u"nMmax", 3907.559},
                             {u"Mnmax", 28.0 * (4400.0 - 5584.92) / (3188.69 - 5584.92)},
                             {u"Nmax", 4400.0},
                             {u"Mkb", 12.0},
                             {u"ED", 100.0 * (8.0 / 12.0) * (8.0 / 12.0)},
                             // 0.0012 x 1000 x 3.1415/30 x ((4400 - 3907.559)/(19.6 - 13.84582) x
                             // ln(2 - 13.84582/19.6) + 4400/19.6)
                             {u"tacc", 30.9776040},
                             // (8/8 x 10)² x 1.6 x 1.3/1000 + 8 x 0.25 x 4400/9550
                             {u"PDC", 0.208 + 8800.0 / 9550.0},
                             {u"PRS", 13.84582 * 4400.0 / 9550.0 / 1.25},
                             {u"n0", 75.0},
                             {u"Md0", 8.0},
                             {u"Mkb0", 9.6},
                             {u"SB", 260.0}};
  for (const SNumber& number : numbers) {
    SCOPED_TRACE(Utf16ToUtf8(number.key));
    EXPECT_NEAR(number.expected, NumberOf(*row.Get(), number.key), 1e-4);
  }
  EXPECT_EQ("", TextOf(*row.Get(), u"stern"));
  EXPECT_EQ("0.00120", TextOf(*row.Get(), u"J"));
  EXPECT_EQ("3000", TextOf(*row.Get(), u"tMmax"));
  EXPECT_EQ("SMP080C-3000-0", TextOf(*row.Get(), u"Motor"));
  EXPECT_EQ("DQS010-1-NN", TextOf(*row.Get(), u"Regelgerät"));
  EXPECT_EQ("DQV120-1", TextOf(*row.Get(), u"Versorgung"));
  EXPECT_EQ("3xAC400V (-5%)", TextOf(*row.Get(), u"Netz"));
  EXPECT_EQ("", TextOf(*row.Get(), u"Zusatz"));
  // The controller's "aktiv" counts as released.
  EXPECT_EQ("OK", TextOf(*row.Get(), u"Status"));
  const CVariantValue pwm = ValueOf(*row.Get(), u"PWM");
  EXPECT_EQ(VT_I2, pwm.Type());
  EXPECT_EQ(8, pwm.Get().iVal);

  EXPECT_EQ("(f_amb:100%)", UnitOf(*row.Get(), u"Motor"));
  EXPECT_EQ("Kuehlart", SymbolOf(*row.Get(), u"Kühlart"));
  EXPECT_EQ(2u, SafeArrayGetDim(m_curve.Get()));
}

TEST_F(ServoSynRowBuilderTest, DifferentPeakCurrentsGiveASecondRow) {
  // Class "400": no cap; the first row takes min(40, 30) = 30 A and I_kb = 14 A; the second the
  // controller's peak at I_mkb 15 A, 30 - 10/6 = 28.333 A, and I_kb2 = 15 A.
  CInterfacePtr<CAuswahlliste> selection = Combination(m_database, u"400");
  Build(*selection.Get());
  ASSERT_EQ(2, CountOf(*m_rows.Get()));
  EXPECT_EQ(8, m_number);
  CInterfacePtr<_Zeile> first = RowOf(*m_rows.Get(), u"7");
  CInterfacePtr<_Zeile> second = RowOf(*m_rows.Get(), u"8");
  ASSERT_TRUE(first && second);
  EXPECT_EQ(1, RowNumberOf(*first.Get()));
  EXPECT_EQ(2, RowNumberOf(*second.Get()));
  ExpectKeysInOrder(*second.Get(), kFirstRowKeys);
  struct SPair {
    const char16_t* key;
    double first;
    double second;
  };
  const SPair pairs[] = {{u"SB", 300.0, 2833.33333 / 10.0},
                         {u"Mmax", 16.0 + 0.6 * 10.0, 16.0 + 0.6 * (28.33333 - 20.0)},
                         {u"Mkb", 0.8 * 14.0, 0.8 * 15.0},
                         {u"ED", 100.0 * (8.0 / 11.2) * (8.0 / 11.2), 100.0 * (8.0 / 12.0) * (8.0 / 12.0)},
                         // (22 or 21)/28 x (3188.69 - 5584.92) + 5584.92
                         {u"nMmax", 3702.16786, 3787.7475},
                         {u"Mkb0", 9.6, 9.6}};
  for (const SPair& pair : pairs) {
    SCOPED_TRACE(Utf16ToUtf8(pair.key));
    EXPECT_NEAR(pair.first, NumberOf(*first.Get(), pair.key), 1e-4);
    EXPECT_NEAR(pair.second, NumberOf(*second.Get(), pair.key), 1e-4);
  }
  EXPECT_EQ("400", TextOf(*first.Get(), u"tMmax"));
  // The second row names the overtemperature for one series more.
  EXPECT_EQ("(f_amb:100%)", UnitOf(*first.Get(), u"Motor"));
  EXPECT_EQ("(Bezug: 60K, f_amb:100%)", UnitOf(*second.Get(), u"Motor"));
}

TEST_F(ServoSynRowBuilderTest, TheSecondRowNumberOverflowsAfterTheFirstRowWasAdded) {
  CInterfacePtr<CAuswahlliste> selection = Combination(m_database, u"400");
  try {
    Build(*selection.Get(), 32767);
    ADD_FAILURE() << "no error";
  } catch (const CBasicError& error) {
    EXPECT_EQ(static_cast<int32_t>(0x80040541u), error.Number());
    EXPECT_EQ("ActiveList", error.Source());
    EXPECT_EQ("DQS010-1-NN: " + RuntimeErrorDescription(kErrorOverflow), error.Description());
  }
  EXPECT_EQ(1, CountOf(*m_rows.Get()));
  EXPECT_TRUE(RowOf(*m_rows.Get(), u"32767"));

  // A key the rows already hold fails the add the same way.
  try {
    Build(*selection.Get(), 32767);
    ADD_FAILURE() << "no error";
  } catch (const CBasicError& error) {
    EXPECT_EQ(static_cast<int32_t>(0x80040541u), error.Number());
    EXPECT_EQ("ActiveList", error.Source());
    EXPECT_EQ(0u, error.Description().find("DQS010-1-NN: ")) << error.Description();
  }
  EXPECT_EQ(1, CountOf(*m_rows.Get()));
}

TEST_F(ServoSynRowBuilderTest, MissingItemsBeforeAndAfterTheHandlerIsArmed) {
  struct SCase {
    const char* statements;
    int32_t number;
    const char* source;
    const char* description;
  };
  const SCase cases[] = {
      {"DELETE FROM TECHNISCHEDATEN WHERE TDID = 43 AND LFDNR = 1", static_cast<int32_t>(0x80040CA0u),
       "ActiveData", "Parameter 'dt_virt' nicht gefunden!"},
      {"DELETE FROM TECHNISCHEDATEN WHERE TDID = 43 AND LFDNR = 20", static_cast<int32_t>(0x80040541u),
       "ActiveList", "DQS010-1-NN: Parameter 'K_F_MKB' nicht gefunden!"},
      // Equal voltages of the speed pairs leave the voltage-limit line without a slope.
      {"UPDATE TECHNISCHEDATEN SET WERT = '300' WHERE TDID = 43 AND LFDNR = 8",
       static_cast<int32_t>(0x80040541u), "ActiveList", "DQS010-1-NN: "},
  };
  for (const SCase& testCase : cases) {
    SCOPED_TRACE(testCase.statements);
    CTechDatabaseCopy database(testCase.statements);
    CInterfacePtr<CAuswahlliste> selection = Combination(database, u"1,5");
    try {
      Build(*selection.Get());
      ADD_FAILURE() << "no error";
    } catch (const CBasicError& error) {
      EXPECT_EQ(testCase.number, error.Number());
      EXPECT_EQ(testCase.source, error.Source());
      EXPECT_EQ(0u, error.Description().find(testCase.description)) << error.Description();
    }
    EXPECT_EQ(0, CountOf(*m_rows.Get()));
  }
}

TEST_F(ServoSynRowBuilderTest, LimitMarkFromRoundedTorquesAndStatusOfTheComponents) {
  // At f_amb 25 %: M0_cool = 2.0 Nm; K_F_MKB 0.98 and 0.97 give I_kb 2.45 and 2.425 A, Mkb 1.96
  // and 1.94 Nm, which round to 2.0 and 1.9.
  struct SCase {
    const char* statements;
    const char* mark;
    const char* status;
  };
  const SCase cases[] = {
      {"UPDATE TECHNISCHEDATEN SET WERT = '0.98' WHERE TDID = 43 AND LFDNR = 20", "", "OK"},
      {"UPDATE TECHNISCHEDATEN SET WERT = '0.97' WHERE TDID = 43 AND LFDNR = 20", "*)", "OK"},
      {"DELETE FROM TECHNISCHEDATEN WHERE TDID = 43 AND LFDNR = 35", "", "Vorl."},
  };
  for (const SCase& testCase : cases) {
    SCOPED_TRACE(testCase.statements);
    CTechDatabaseCopy database(testCase.statements);
    CInterfacePtr<CAuswahlliste> selection = Combination(database, u"1,5");
    ASSERT_EQ(S_OK, selection->put_fUmgeb(25.0));
    m_rows = CInterfacePtr<_Zeilen>::Adopt(new CZeilen());
    Build(*selection.Get());
    CInterfacePtr<_Zeile> row = RowOf(*m_rows.Get(), u"7");
    ASSERT_TRUE(row);
    EXPECT_EQ(testCase.mark, TextOf(*row.Get(), u"stern"));
    EXPECT_EQ(testCase.status, TextOf(*row.Get(), u"Status"));
  }
}

TEST_F(ServoSynRowBuilderTest, WorkingPointModeLeavesTheStandstillValues) {
  CInterfacePtr<CAuswahlliste> selection = Combination(m_database, u"400");
  CAuswahllisteTestAccess access(*selection.Get());
  access.SetArbeitspunktmodus(true);
  Build(*selection.Get());
  EXPECT_EQ(0, CountOf(*m_rows.Get()));
  EXPECT_EQ(7, m_number);
  EXPECT_EQ(u"9.6;8;75", access.Arbeitspunktwerte());
  EXPECT_TRUE(m_curve);
}

TEST_F(ServoSynRowBuilderTest, ColumnsForTheSizingProgram) {
  CInterfacePtr<CAuswahlliste> selection = Combination(m_database, u"1,5");
  ASSERT_EQ(S_OK, selection->put_Mekasto(VARIANT_TRUE));
  Build(*selection.Get());
  CInterfacePtr<_Zeile> row = RowOf(*m_rows.Get(), u"7");
  ASSERT_TRUE(row);
  std::vector<std::u16string> keys = kFirstRowKeys;
  for (const char16_t* key :
       {u"KühlartMotor", u"t_M_max", u"Delta_T", u"Auswahllistentyp", u"Faktora", u"Faktorb", u"F_Lüfter",
        u"F_mkb", u"dMdn", u"M060", u"Begrenzung", u"UNetz", u"nmaxtyp", u"dTvirt", u"P_DC_U_act"})
    keys.emplace_back(key);
  ExpectKeysInOrder(*row.Get(), keys);

  // The thermal law through (1000, 5 K) and (4000, 16 K): b = ln(5/16)/ln(1/4).
  EXPECT_NEAR(0.8390359525563187, NumberOf(*row.Get(), u"Faktorb"), 1e-12);
  EXPECT_NEAR(5.0 / 328.93331, NumberOf(*row.Get(), u"Faktora"), 1e-6);
  // The line behind the corner falls evenly: 28/(3188.69 - 5584.92) Nm per min-1.
  EXPECT_NEAR(28.0 / (3188.69 - 5584.92), NumberOf(*row.Get(), u"dMdn"), 1e-6);
  EXPECT_EQ(1.0, NumberOf(*row.Get(), u"F_Lüfter"));
  // 10 kW without choke at 380 V instead of 400 V: 5 % less.
  EXPECT_NEAR(9.5, NumberOf(*row.Get(), u"P_DC_U_act"), 1e-9);
  EXPECT_EQ("N", TextOf(*row.Get(), u"KühlartMotor"));
  EXPECT_EQ(3000, ValueOf(*row.Get(), u"t_M_max").Get().iVal);
  EXPECT_EQ("60", TextOf(*row.Get(), u"Delta_T"));
  EXPECT_EQ("1.50", TextOf(*row.Get(), u"F_mkb"));
  EXPECT_EQ("8.00", TextOf(*row.Get(), u"M060"));
  EXPECT_EQ("nein", TextOf(*row.Get(), u"Begrenzung"));
  EXPECT_EQ("3 x 400", TextOf(*row.Get(), u"UNetz"));
  EXPECT_EQ("6000", TextOf(*row.Get(), u"nmaxtyp"));
  EXPECT_EQ("10", TextOf(*row.Get(), u"dTvirt"));

  // With the 100 K reference its four columns follow "M060".
  CInterfacePtr<CAuswahlliste> hundred = Combination(m_database, u"1,5");
  ASSERT_EQ(S_OK, hundred->put_Mekasto(VARIANT_TRUE));
  ASSERT_EQ(S_OK, hundred->put_dT_100K(VARIANT_TRUE));
  m_rows = CInterfacePtr<_Zeilen>::Adopt(new CZeilen());
  Build(*hundred.Get());
  CInterfacePtr<_Zeile> hundredRow = RowOf(*m_rows.Get(), u"7");
  ASSERT_TRUE(hundredRow);
  const auto m060 = std::find(keys.begin(), keys.end(), u"M060");
  keys.insert(m060 + 1, {u"M0100", u"Faktora0100", u"Faktorb0100", u"Delta_T0100"});
  ExpectKeysInOrder(*hundredRow.Get(), keys);
  EXPECT_EQ("100", TextOf(*hundredRow.Get(), u"Delta_T0100"));
}

TEST_F(ServoSynRowBuilderTest, AxisOfAMultiAxisUnit) {
  struct SCase {
    const char16_t* unit;
    const char16_t* axis;
    const char* shown;
  };
  // Axis 1 and the next one carry the current code "20"; axis 2 has no next one.
  const SCase cases[] = {
      {u"WJR0200000000000000-NAX01", u"DQAGVZ010-1-N20", "WJR0200000000000000 (AX01; AX02; 20A)"},
      {u"WJR0200000000000000-NAX02", u"DQAGVZ010-2-N20", "WJR0200000000000000 (AX02, 20A)"},
  };
  for (const SCase& testCase : cases) {
    SCOPED_TRACE(Utf16ToUtf8(testCase.unit));
    CInterfacePtr<CAuswahlliste> selection = Combination(m_database, u"400");
    ASSERT_EQ(S_OK, PutCodeProperty(&CAuswahlliste::put_Regler, *selection.Get(), testCase.unit));
    CBstr controller;
    ASSERT_EQ(S_OK, selection->get_Regler(controller.Receive()));
    EXPECT_EQ(std::u16string(testCase.axis), controller.View());
    ASSERT_EQ(S_OK, PutCodeProperty(&CAuswahlliste::put_Versorgung, *selection.Get(),
                                    u"WJR0200000000000000-N-00-00-00-00-00-00"));
    m_rows = CInterfacePtr<_Zeilen>::Adopt(new CZeilen());
    Build(*selection.Get());
    ASSERT_EQ(2, CountOf(*m_rows.Get()));
    CInterfacePtr<_Zeile> first = RowOf(*m_rows.Get(), u"7");
    CInterfacePtr<_Zeile> second = RowOf(*m_rows.Get(), u"8");
    ASSERT_TRUE(first && second);
    EXPECT_EQ(testCase.shown, TextOf(*first.Get(), u"Regelgerät"));
    // Both currents of the second row are the axis' 18 A: I_kb2 = 15 A, and Mmax2 rests on it.
    EXPECT_NEAR(0.8 * 15.0, NumberOf(*second.Get(), u"Mkb"), 1e-9);
    EXPECT_NEAR(0.8 * 15.0, NumberOf(*second.Get(), u"Mmax"), 1e-9);
  }
}

TEST_F(ServoSynRowBuilderTest, ForeignControllerOnItsSupply) {
  CInterfacePtr<CAuswahlliste> selection = Combination(m_database, u"400");
  ASSERT_EQ(S_OK, PutCodeProperty(&CAuswahlliste::put_Regler, *selection.Get(), u"FRX010-1"));
  ASSERT_EQ(S_OK, PutCodeProperty(&CAuswahlliste::put_Versorgung, *selection.Get(), u"FVX050-1"));
  Build(*selection.Get());
  ASSERT_EQ(2, CountOf(*m_rows.Get()));
  CInterfacePtr<_Zeile> first = RowOf(*m_rows.Get(), u"7");
  CInterfacePtr<_Zeile> second = RowOf(*m_rows.Get(), u"8");
  ASSERT_TRUE(first && second);
  EXPECT_EQ("---", TextOf(*first.Get(), u"PWM"));
  EXPECT_EQ("--", TextOf(*second.Get(), u"PWM"));
  EXPECT_EQ(0, DigitsOf(*first.Get(), u"PWM"));
  for (_Zeile* row : {first.Get(), second.Get()}) {
    EXPECT_EQ("560", TextOf(*row, u"Netz"));
    EXPECT_EQ("Fremd_Netz", SymbolOf(*row, u"Netz"));
  }
  EXPECT_EQ("Versorgung", ElementNameOf(*first.Get(), u"Netz"));
  EXPECT_EQ("Netz", ElementNameOf(*second.Get(), u"Netz"));
}

TEST_F(ServoSynRowBuilderTest, SmallSeriesMotorReadsItsOwnKeys) {
  // The worked motor's figures under the series' keys: the same torques, one more digit, no
  // thermal law, and its own columns for the sizing program; it has no "Delta_Tmax_60", so the
  // first row's column "Delta_T" is skipped and the row is still added, while the second row
  // shows the overtemperature reference without reading an item.
  CInterfacePtr<CAuswahlliste> selection = Combination(m_database, u"400");
  ASSERT_EQ(S_OK, PutCodeProperty(&CAuswahlliste::put_motor, *selection.Get(), u"SKA080C-3000-0"));
  ASSERT_EQ(S_OK, selection->put_Mekasto(VARIANT_TRUE));
  testing::internal::CaptureStderr();
  Build(*selection.Get());
  const std::string log = testing::internal::GetCapturedStderr();
  EXPECT_NE(std::string::npos, log.find("Parameter 'Delta_Tmax_60' nicht gefunden!")) << log;
  CInterfacePtr<_Zeile> row = RowOf(*m_rows.Get(), u"7");
  ASSERT_TRUE(row);
  std::vector<std::u16string> keys = kFirstRowKeys;
  for (const char16_t* key :
       {u"KühlartMotor", u"t_M_max", u"Auswahllistentyp", u"Faktora", u"Faktorb", u"M060", u"Begrenzung",
        u"UNetz", u"nmaxtyp", u"dTvirt", u"nmdmin", u"mdmin", u"nN", u"P_DC_U_act"})
    keys.emplace_back(key);
  ExpectKeysInOrder(*row.Get(), keys);
  EXPECT_NEAR(22.0, NumberOf(*row.Get(), u"Mmax"), 1e-9);
  EXPECT_EQ(2, DigitsOf(*row.Get(), u"Mmax"));
  EXPECT_EQ(1, DigitsOf(*row.Get(), u"n0"));
  EXPECT_EQ("0.00120", TextOf(*row.Get(), u"J"));
  EXPECT_EQ(0.0, NumberOf(*row.Get(), u"Faktora"));
  EXPECT_EQ("8.00", TextOf(*row.Get(), u"M060"));
  EXPECT_EQ("5000", TextOf(*row.Get(), u"nmdmin"));
  EXPECT_EQ(3000.0, NumberOf(*row.Get(), u"nN"));
  EXPECT_EQ(0, DigitsOf(*row.Get(), u"nN"));

  CInterfacePtr<_Zeile> second = RowOf(*m_rows.Get(), u"8");
  ASSERT_TRUE(second);
  keys.insert(keys.begin() + static_cast<std::ptrdiff_t>(kFirstRowKeys.size()) + 2, u"Delta_T");
  ExpectKeysInOrder(*second.Get(), keys);
  EXPECT_EQ("60", TextOf(*second.Get(), u"Delta_T"));
  EXPECT_EQ(3000.0, NumberOf(*second.Get(), u"nN"));
  EXPECT_EQ(1, DigitsOf(*second.Get(), u"nN"));
}

TEST_F(ServoSynRowBuilderTest, AMissingCaptionIsMinusOneAndLogged) {
  CTechDatabaseCopy database("DELETE FROM translation WHERE SCHLUESSEL IN ('Versorgung', 'Zusatz')");
  CInterfacePtr<CAuswahlliste> selection = Combination(database, u"1,5");
  testing::internal::CaptureStderr();
  Build(*selection.Get());
  const std::string log = testing::internal::GetCapturedStderr();
  CInterfacePtr<_Zeile> row = RowOf(*m_rows.Get(), u"7");
  ASSERT_TRUE(row);
  EXPECT_EQ("-1", SymbolOf(*row.Get(), u"Versorgung"));
  EXPECT_EQ("-1", SymbolOf(*row.Get(), u"Zusatz"));
  EXPECT_EQ("Netz", SymbolOf(*row.Get(), u"Netz"));
  EXPECT_NE(std::string::npos, log.find("no translation of the caption \"Versorgung\"")) << log;
  EXPECT_NE(std::string::npos, log.find("no translation of the caption \"Zusatz\"")) << log;
}

// Within one request the rows of every candidate repeat the same captions and setting texts; a
// change of the language, the decimal separator or the ambient factor between two candidates
// shows in the next row, and a missing caption is logged for every row.
TEST_F(ServoSynRowBuilderTest, CaptionsAndSettingTextsFollowTheSettingsWithinOneRequest) {
  CTechDatabaseCopy database("DELETE FROM translation WHERE SCHLUESSEL = 'Zusatz'");
  CInterfacePtr<CAuswahlliste> selection = Combination(database, u"1,5");
  const auto request = CAuswahllisteTestAccess(*selection.Get()).OpenRequest();
  const struct {
    const char16_t* language;
    char separator;
    double ambient;
    const char* supplyCaption;
    const char* coolingCaption;
    const char* motorUnit;
  } builds[] = {
      {u"DE", '.', 97.5, "Versorgung", "Kuehlart", "(f_amb:97.5%)"},
      {u"DE", '.', 97.5, "Versorgung", "Kuehlart", "(f_amb:97.5%)"},
      {u"EN", '.', 97.5, "Supply", "Cooling", "(f_amb:97.5%)"},
      {u"EN", ',', 97.5, "Supply", "Cooling", "(f_amb:97,5%)"},
      {u"DE", ',', 97.5, "Versorgung", "Kuehlart", "(f_amb:97,5%)"},
      {u"DE", ',', 97.25, "Versorgung", "Kuehlart", "(f_amb:97,25%)"},
      {u"DE", '.', 97.5, "Versorgung", "Kuehlart", "(f_amb:97.5%)"},
  };
  for (const auto& build : builds) {
    SCOPED_TRACE(std::string(1, build.separator) + Utf16ToUtf8(build.language) + " " + build.motorUnit);
    CBstr language(build.language);
    ASSERT_EQ(S_OK, selection->put_Sprache(language.Get()));
    ASSERT_EQ(S_OK, selection->put_fUmgeb(build.ambient));
    SetDecimalSeparator(build.separator);
    m_rows = CInterfacePtr<_Zeilen>::Adopt(new CZeilen());
    testing::internal::CaptureStderr();
    Build(*selection.Get());
    const std::string log = testing::internal::GetCapturedStderr();
    CInterfacePtr<_Zeile> row = RowOf(*m_rows.Get(), u"7");
    ASSERT_TRUE(row);
    EXPECT_EQ(build.supplyCaption, SymbolOf(*row.Get(), u"Versorgung"));
    EXPECT_EQ(build.coolingCaption, SymbolOf(*row.Get(), u"Kühlart"));
    EXPECT_EQ("-1", SymbolOf(*row.Get(), u"Zusatz"));
    EXPECT_EQ(build.motorUnit, UnitOf(*row.Get(), u"Motor"));
    EXPECT_NE(std::string::npos, log.find("no translation of the caption \"Zusatz\"")) << log;
  }
}

TEST_F(ServoSynRowBuilderTest, SettingsChooseItemsDeratingAndColumnForms) {
  struct SCase {
    const char* name;
    int16_t pwm;
    double ambient;
    Coolingtypes cooling;
    const char16_t* component;
    double m0;
    double mkb0;
    const char* componentText;
    bool coolingColumn;
  };
  const SCase cases[] = {
      // 4 kHz: Icont20 14 A, so Mkb0 = 0.8 x min(15, 14).
      {"4 kHz", 4, 100.0, ctnone, u"", 8.0, 0.8 * 14.0, "", true},
      // 80 %: M0 6.4 Nm and I0 8 A, I_mkb 12 A, so Mkb 9.6 Nm and M0 = min(6.4, 9.6, 8).
      {"ambient 80 %", 8, 80.0, ctnone, u"", 6.4, 0.8 * 12.0, "", true},
      // No cooling type of the list: no standstill torque, no cooling column.
      {"cooling 3", 8, 100.0, static_cast<Coolingtypes>(3), u"", 0.0, 9.6, "", false},
      // The controller family whose fan is its component, and a component of its own.
      {"fan", 8, 100.0, ctnone, u"---", 8.0, 9.6, "mit Lüfter", true},
      {"component", 8, 100.0, ctnone, u"LK", 8.0, 9.6, "LK", true},
  };
  for (const SCase& testCase : cases) {
    SCOPED_TRACE(testCase.name);
    CInterfacePtr<CAuswahlliste> selection = Combination(m_database, u"1,5");
    ASSERT_EQ(S_OK, selection->put_PWMFrequenz(testCase.pwm));
    ASSERT_EQ(S_OK, selection->put_fUmgeb(testCase.ambient));
    ASSERT_EQ(S_OK, selection->put_CoolingType(testCase.cooling));
    ASSERT_EQ(S_OK,
              PutCodeProperty(&CAuswahlliste::put_Zusatzkomponente, *selection.Get(), testCase.component));
    m_rows = CInterfacePtr<_Zeilen>::Adopt(new CZeilen());
    Build(*selection.Get());
    CInterfacePtr<_Zeile> row = RowOf(*m_rows.Get(), u"7");
    ASSERT_TRUE(row);
    EXPECT_NEAR(testCase.m0, NumberOf(*row.Get(), u"MdN"), 1e-9);
    EXPECT_NEAR(testCase.mkb0, NumberOf(*row.Get(), u"Mkb0"), 1e-9);
    EXPECT_EQ(testCase.componentText, TextOf(*row.Get(), u"Zusatz"));
    EXPECT_EQ(testCase.coolingColumn,
              static_cast<bool>(ColumnOf(*row.Get(), CVariantValue(std::u16string_view(u"Kühlart")))));
  }
}

// ---- the curve table ----
//
// The thermal law of SMP080C: a x n^b = 5 x (n/1000)^0.839036, dTmax 60 K, dT_virt 10 K, so
// nMd0 = (70/a)^(1/b) = 23227.68 min-1 and M(n) = K x 8 x sqrt(1 - a n^b/(K² 60 + 10 n/nMd0)).
// At 3000.01 min-1: M = 7.132728 (K 1) and 11.433300 (K_F_MKB 1.5); at 4500.01: 6.763862 and
// 11.199423. The voltage lines: 28 Nm up to 3500 (600 V) and 3188.69 min-1 (537.738 V), then
// down to 0 at 6000 and 5584.92; at 4500.01 they give 16.799888 and 12.677197 Nm. The supply's
// 9.5 kW limit 9.5 x 9550/n lies above every torque at these speeds.

TEST_F(ServoSynRowBuilderTest, CurveOfTheWorkedCombination) {
  CInterfacePtr<CAuswahlliste> selection = Combination(m_database, u"1,5");
  Build(*selection.Get(), 7, 1.0);
  ASSERT_EQ(2u, SafeArrayGetDim(m_curve.Get()));
  EXPECT_EQ(200, DoubleTableLastRow(m_curve.Get()));
  struct SPoint {
    int32_t row;
    double columns[8];
  };
  // Stufe 1: Mmax 19.6 Nm, Mkb 12 Nm, M0_cool = M0_Iact = 8 Nm.
  const SPoint points[] = {
      {100, {3000.01, 28.0, 7.132728412, 28.0, 19.6, 7.132728412, 11.433300069, 11.433300069}},
      {150,
       {4500.01, 16.799888, 6.763861900, 12.677197097, 12.677197097, 6.763861900, 11.199423220,
        11.199423220}},
      // 6000 min-1 lies 0.01 above the last speed the combination serves and at the end of the lines.
      {200, {6000.01, 0.0, 0.0, 0.0, 0.0, 0.0, 0.0, 0.0}},
  };
  for (const SPoint& point : points) {
    SCOPED_TRACE(point.row);
    for (int32_t column = 0; column < 8; ++column) {
      SCOPED_TRACE(column);
      EXPECT_NEAR(point.columns[column], Cell(point.row, column), 1e-6);
    }
    EXPECT_EQ(0.0, Cell(point.row, 8));
    EXPECT_EQ(0.0, Cell(point.row, 9));
  }
  EXPECT_NEAR(0.01, Cell(0, 0), 1e-12);
  EXPECT_NEAR(19.6, Cell(0, 4), 1e-12);

  // With the gear-motor duty: M0 x sqrt(1 - a n^b/(0.9² 60 + 10 n/nMd0)) at 3000.01 min-1.
  ASSERT_EQ(S_OK, selection->put_dT_60K_getriebe(VARIANT_TRUE));
  Build(*selection.Get(), 9, 1.0);
  EXPECT_NEAR(6.919320552, Cell(100, 8), 1e-6);
}

// Every cell of the sweep against the formula library evaluated at the cell's speed, over motors
// with other thermal and voltage figures and the settings that choose the curves' laws. The sweep
// may work out once what its points share; each cell must still be the formulas' value bit for bit.
TEST_F(ServoSynRowBuilderTest, EveryCurveCellIsTheFormulasAtItsSpeed) {
  struct SCase {
    const char* name;
    const char* statements;
    const char16_t* timeClass;
    Coolingtypes cooling;
    bool dT100;
    bool gear;
    double stufe;
  };
  const SCase cases[] = {
      {"worked", nullptr, u"1,5", ctnone, false, false, 1.0},
      {"100 K with gear", nullptr, u"1,5", ctnone, true, true, 1.0},
      // The motor and settings of the case before with another current class: the motor's curves
      // of that sweep serve again, the combination's limits are this case's own.
      {"100 K with gear, class 400", nullptr, u"400", ctnone, true, true, 1.0},
      {"surface, second set", nullptr, u"400", ctsurface, false, true, 2.0},
      {"liquid", nullptr, u"400", ctliquid, false, false, 1.0},
      // A steeper heating law and voltage lines that end before the speed limit.
      {"steep, short lines",
       "UPDATE TECHNISCHEDATEN SET WERT = '30' WHERE TDID = 43 AND LFDNR = 26;"
       "UPDATE TECHNISCHEDATEN SET WERT = '4800' WHERE TDID = 43 AND LFDNR = 7;",
       u"400", ctnone, false, true, 2.0},
      // Each case sweeps after the one before it: "steep" the same speeds with another heating
      // law, this one the steep law over a lower speed limit, so no point may take the power of
      // an earlier sweep's point.
      {"steep, lower speed limit",
       "UPDATE TECHNISCHEDATEN SET WERT = '30' WHERE TDID = 43 AND LFDNR = 26;"
       "UPDATE TECHNISCHEDATEN SET WERT = '5000' WHERE TDID = 43 AND LFDNR = 21;",
       u"400", ctnone, false, false, 1.0},
      // The sweeps of one request keep every motor's curves, not only the last: the first case
      // again takes the curves its first sweep kept, and the same motor with one voltage-line
      // figure changed must not.
      {"worked again", nullptr, u"1,5", ctnone, false, false, 1.0},
      {"worked, one figure changed",
       "UPDATE TECHNISCHEDATEN SET WERT = '4800' WHERE TDID = 43 AND LFDNR = 7;", u"1,5", ctnone, false,
       false, 1.0},
  };
  const Funktionen f;
  for (const SCase& testCase : cases) {
    SCOPED_TRACE(testCase.name);
    CTechDatabaseCopy database(testCase.statements);
    CInterfacePtr<CAuswahlliste> selection = Combination(database, testCase.timeClass);
    ASSERT_EQ(S_OK, selection->put_CoolingType(testCase.cooling));
    ASSERT_EQ(S_OK, selection->put_dT_100K(testCase.dT100 ? VARIANT_TRUE : VARIANT_FALSE));
    ASSERT_EQ(S_OK, selection->put_dT_60K_getriebe(testCase.gear ? VARIANT_TRUE : VARIANT_FALSE));
    Build(*selection.Get(), 7, testCase.stufe);
    ASSERT_TRUE(m_curve);
    CInterfacePtr<_Zeile> row = RowOf(*m_rows.Get(), testCase.stufe == 1.0 ? u"7" : u"8");
    ASSERT_TRUE(row);
    const CAuswahllisteTestAccess access(*selection.Get());
    _Daten& motor = *access.MotorDaten();
    auto item = [&](std::u16string_view key) { return DataItemNumber(motor, key); };

    const double mMax = item(u"M_max");
    const double udcMax = item(u"UDCmax");
    auto voltageLine = [&](double udc, double speed) {
      return f.Mmax_n(mMax, udc, speed, item(u"n_UDCmin_Mmax"), item(u"n_UDCmin_M0"), item(u"UDCmin"),
                      item(u"n_UDCmax_Mmax"), item(u"n_UDCmax_M0"), udcMax);
    };
    const std::u16string heat = testCase.dT100 ? u"100" : u"60";
    auto exponentOf = [&](const std::u16string& suffix) {
      return f.Exp_b(item(u"Delta_T1_" + suffix), item(u"n_L1_" + suffix), item(u"Delta_T2_" + suffix),
                     item(u"n_L2_" + suffix));
    };
    const double dtVirt = item(u"dt_virt");
    const double b60 = exponentOf(u"60"), bDT = exponentOf(heat);
    const double a60 = f.Faktor_a(item(u"Delta_T1_60"), item(u"n_L1_60"), b60);
    const double aDT = f.Faktor_a(item(u"Delta_T1_" + heat), item(u"n_L1_" + heat), bDT);
    const double dTmax60 = item(u"Delta_Tmax_60"), dTmaxDT = item(u"Delta_Tmax_" + heat);
    const double nMd060 = f.Nmd0_2(a60, b60, dTmax60, dtVirt), nMd0DT = f.Nmd0_2(aDT, bDT, dTmaxDT, dtVirt);
    const double m060 = item(u"M_Stillstand_60");
    // The ambient factor is 100 %.
    const double m0Amb60 = (CBasicDouble(m060) * 100.0 / 100.0).Value();
    const double m0AmbDT = (CBasicDouble(item(u"M_Stillstand_" + heat)) * 100.0 / 100.0).Value();
    const double coolingCurrent = testCase.cooling == ctsurface  ? item(u"I_Stillstand_S")
                                  : testCase.cooling == ctliquid ? item(u"I_Stillstand_L")
                                                                 : item(u"I_Stillstand_" + heat);
    const double m0Iact =
        f.M_Iact(m060, mMax, item(u"I_Stillstand_60"), item(u"I_max"), item(u"K_I_saett"), coolingCurrent);
    double pdc = 0.0, unused = 0.0;
    access.BerechneVersorgungsleistung(pdc, unused, unused, unused, alServosyn);
    const double mmax = NumberOf(*row.Get(), u"Mmax"), mkb = NumberOf(*row.Get(), u"Mkb");
    const double limit = NumberOf(*row.Get(), u"MdN");
    const double speedLimit = item(u"n_max");
    const double step = (CBasicDouble(speedLimit) / 200.0).Value();
    auto min3 = &CAuswahllisteTestAccess::Min3;

    double n = 0.0;
    int mismatches = 0;
    for (int32_t point = 0; point <= 200 && mismatches < 5; ++point) {
      const double speed = (CBasicDouble(n) + 0.01).Value();
      double cells[10] = {speed, voltageLine(udcMax, speed), 0.0, voltageLine(access.UdcAct(), speed)};
      if (testCase.cooling == ctnone) {
        cells[2] =
            min3(f.m_ueber_n(1.0, m0AmbDT, aDT, bDT, dTmaxDT, nMd0DT, dtVirt, speed), cells[1], m0Iact);
      } else {
        const double factor = item(testCase.cooling == ctsurface ? u"K_F_Luefter" : u"K_F_Liquid");
        cells[2] =
            min3(f.m_ueber_n(factor, m0Amb60, a60, b60, dTmax60, nMd060, dtVirt, speed), cells[1], m0Iact);
      }
      cells[7] = min3(f.m_ueber_n(item(u"K_F_MKB"), m0Amb60, a60, b60, dTmax60, nMd060, dtVirt, speed),
                      cells[1], 99999.0);
      if (testCase.gear)
        cells[8] = min3(
            f.m_ueber_n_getr(1.0, item(u"K_F_Getriebe"), m0Amb60, a60, b60, dTmax60, nMd060, dtVirt, speed),
            cells[1], m0Iact);
      if (speed <= speedLimit) {
        const double supply = (CBasicDouble(pdc) * 9550.0 / speed).Value();
        cells[4] = min3(mmax, cells[3], 99999.0);
        cells[5] = min3(min3(limit, cells[2], cells[4]), supply, 99999.0);
        cells[6] = min3(min3(mkb, cells[7], cells[4]), supply, 99999.0);
      }
      for (int32_t column = 0; column < 10; ++column) {
        if (Cell(point, column) == cells[column]) continue;
        ++mismatches;
        ADD_FAILURE() << "point " << point << " column " << column << ": " << Cell(point, column)
                      << " instead of " << cells[column];
      }
      n = (CBasicDouble(n) + step).Value();
    }
  }
}

// A list run never reads the curve, so the sweep may skip the table where the motor's curves of
// an earlier sweep serve; it must still raise what the table's points raise. The supply DQV120
// at both DC-bus voltages with 10^305 kW, whose 9550 x P is no finite number, and with 10^304 kW,
// whose supply torque limit 9550 x P / n overflows only at the first point (0.01 min-1): after
// the rows are made and with the motor's curves kept (the same motor and settings as the sweep
// before).
TEST_F(ServoSynRowBuilderTest, AnUnreadCurveRaisesWhatItsPointsRaise) {
  {
    CInterfacePtr<CAuswahlliste> selection = Combination(m_database, u"1,5");
    Build(*selection.Get());
    EXPECT_EQ(2u, SafeArrayGetDim(m_curve.Get()));
  }
  for (const char* power : {"1E305", "1E304"}) {
    SCOPED_TRACE(power);
    const std::string statement =
        std::string("UPDATE TECHNISCHEDATEN SET WERT = '") + power + "' WHERE TDID = 41 AND LFDNR IN (1, 2);";
    CTechDatabaseCopy database(statement.c_str());
    CInterfacePtr<CAuswahlliste> selection = Combination(database, u"1,5");
    std::vector<std::string> errors;
    for (const bool curveRead : {true, false, true}) {
      SCOPED_TRACE(curveRead);
      m_rows = CInterfacePtr<_Zeilen>::Adopt(new CZeilen());
      try {
        Build(*selection.Get(), 7, 0.0, curveRead);
        ADD_FAILURE() << "no error";
      } catch (const CBasicError& error) {
        errors.push_back(std::to_string(error.Number()) + " " + error.Description());
      }
      // The rows come before the curve.
      EXPECT_EQ(1, CountOf(*m_rows.Get()));
    }
    ASSERT_EQ(3u, errors.size());
    EXPECT_EQ(std::to_string(kErrorRowBuilder) + " DQS010-1-NN: " + RuntimeErrorDescription(kErrorOverflow),
              errors[0]);
    EXPECT_EQ(errors[0], errors[1]);
    EXPECT_EQ(errors[0], errors[2]);
  }
}

TEST_F(ServoSynRowBuilderTest, CurveOfAWorkingPoint) {
  struct SCase {
    double speed;
    double rowZero[7];
  };
  const SCase cases[] = {
      // Above the maximum speed: the speed itself and nothing else.
      {7000.0, {7000.0, 0.0, 0.0, 0.0, 0.0, 0.0, 0.0}},
      // At the maximum speed: one point 0.01 above it, where the combination serves nothing.
      {6000.0, {6000.01, 0.0, 0.0, 0.0, 0.0, 0.0, 0.0}},
      // At standstill: one point at 0.01 min-1, K = 1 and 1.5 at n -> 0.
      {0.0, {0.01, 28.0, 7.999978733, 28.0, 19.6, 7.999978733, 11.999985822}},
  };
  for (const SCase& testCase : cases) {
    SCOPED_TRACE(testCase.speed);
    CInterfacePtr<CAuswahlliste> selection = Combination(m_database, u"1,5");
    CAuswahllisteTestAccess access(*selection.Get());
    access.SetArbeitspunktmodus(true);
    access.SetArbeitspunktdrehzahl(testCase.speed);
    Build(*selection.Get(), 7, 1.0);
    for (int32_t column = 0; column < 7; ++column) {
      SCOPED_TRACE(column);
      EXPECT_NEAR(testCase.rowZero[column], Cell(0, column), 1e-6);
    }
    for (int32_t row = 1; row <= 200; ++row) EXPECT_EQ(0.0, Cell(row, 0));
  }
}

TEST_F(ServoSynRowBuilderTest, CurveSpeedLimits) {
  // 40000 min-1 is no 16-bit number: the combination is served below it and not 0.01 above it.
  {
    CTechDatabaseCopy database(
        "UPDATE TECHNISCHEDATEN SET WERT = '40000' WHERE TDID = 43 AND LFDNR = 21 "
        "AND TYPENSCHLUESSEL = 'SMP080C-____-_'");
    CInterfacePtr<CAuswahlliste> selection = Combination(database, u"1,5");
    Build(*selection.Get(), 7, 1.0);
    EXPECT_NEAR(200.01, Cell(1, 0), 1e-9);
    EXPECT_NEAR(19.6, Cell(1, 4), 1e-9);
    EXPECT_GT(Cell(1, 5), 7.9);
    EXPECT_GT(Cell(1, 6), 11.9);
    EXPECT_NEAR(40000.01, Cell(200, 0), 1e-6);
  }
  // A maximum speed of 0 lets the counter stand still: point 202 is the subscript error, and the
  // caller's table stays as it was.
  {
    CTechDatabaseCopy database(
        "UPDATE TECHNISCHEDATEN SET WERT = '0' WHERE TDID = 43 AND LFDNR = 21 "
        "AND TYPENSCHLUESSEL = 'SMP080C-____-_'");
    CInterfacePtr<CAuswahlliste> selection = Combination(database, u"1,5");
    m_curve.Reset();
    try {
      Build(*selection.Get(), 7, 1.0);
      ADD_FAILURE() << "no error";
    } catch (const CBasicError& error) {
      EXPECT_EQ(static_cast<int32_t>(0x80040541u), error.Number());
      EXPECT_EQ("DQS010-1-NN: " + RuntimeErrorDescription(kErrorSubscriptOutOfRange), error.Description());
    }
    EXPECT_FALSE(m_curve);
  }
}

TEST_F(ServoSynRowBuilderTest, CurveOfASmallSeriesMotor) {
  // The continuous torque follows the line from (3000, 8 Nm) to (5000, 4 Nm); the short-time
  // torque is K_F_MKB 1.5 times it, and there is no gear-motor column.
  CInterfacePtr<CAuswahlliste> selection = Combination(m_database, u"400");
  ASSERT_EQ(S_OK, PutCodeProperty(&CAuswahlliste::put_motor, *selection.Get(), u"SKA080C-3000-0"));
  ASSERT_EQ(S_OK, selection->put_dT_60K_getriebe(VARIANT_TRUE));
  Build(*selection.Get(), 7, 1.0);
  const struct {
    int32_t row;
    double continuous;
  } points[] = {{50, 8.0}, {150, 8.0 - 4.0 / 2000.0 * 1500.01}};
  for (const auto& point : points) {
    SCOPED_TRACE(point.row);
    EXPECT_NEAR(point.continuous, Cell(point.row, 2), 1e-9);
    EXPECT_NEAR(1.5 * point.continuous, Cell(point.row, 7), 1e-9);
    EXPECT_EQ(0.0, Cell(point.row, 8));
  }
}

TEST_F(ServoSynRowBuilderTest, TheCurveReportsTheFirstMissingItemOfItsPoints) {
  // Items only the sweep reads, two at a time: the one the first points need first is named.
  // The small series: Mn and nN at every point, the line's end above nN only; the worked motor
  // with the gear-motor curve: K_F_Getriebe.
  struct SCase {
    const char16_t* motor;
    const char* deleted;
    const char* reported;
  };
  const SCase cases[] = {
      {u"SKA080C-3000-0", "22, 20", "Mn"},       {u"SKA080C-3000-0", "20, 19", "nN"},
      {u"SKA080C-3000-0", "19, 18", "Mdmin"},    {u"SKA080C-3000-0", "18", "n_Mdmin"},
      {u"SMP080C-3000-0", "38", "K_F_Getriebe"},
  };
  for (const SCase& testCase : cases) {
    SCOPED_TRACE(testCase.deleted);
    const bool small = std::u16string_view(testCase.motor).starts_with(u"SKA");
    std::string statements = "DELETE FROM TECHNISCHEDATEN WHERE TDID = ";
    statements += small ? "45" : "43";
    statements += " AND LFDNR IN (";
    statements += testCase.deleted;
    statements += ')';
    CTechDatabaseCopy database(statements.c_str());
    CInterfacePtr<CAuswahlliste> selection = Combination(database, u"400");
    ASSERT_EQ(S_OK, PutCodeProperty(&CAuswahlliste::put_motor, *selection.Get(), testCase.motor));
    ASSERT_EQ(S_OK, selection->put_dT_60K_getriebe(VARIANT_TRUE));
    testing::internal::CaptureStderr();
    try {
      Build(*selection.Get(), 7, 1.0);
      ADD_FAILURE() << "no error";
    } catch (const CBasicError& error) {
      EXPECT_EQ(std::string("DQS010-1-NN: Parameter '") + testCase.reported + "' nicht gefunden!",
                error.Description());
    }
    testing::internal::GetCapturedStderr();
  }
}

// The fit through the field-weakening points. Corner 2000 min-1 at 10 Nm, points 3000 and 5000
// min-1 at 566 V, p = 2: through (3000, 6) and (5000, 0), 10 + 1000 c1 + 10^6 c2 = 6 and
// 10 + 3000 c1 + 9 x 10^6 c2 = 0, so c2 = 1/(3 x 10^6) and c1 = -0.0043333.
TEST(ServoSynFieldWeakeningTest, LawThroughTheCataloguePoints) {
  const SFieldWeakeningLaw law =
      FitFieldWeakeningLaw(10.0, 2000.0, 10.0, 0.5, 566.0, 3000.0, 5000.0, 6.0, 2.0);
  EXPECT_NEAR(6.0, law.m1, 1e-12);
  EXPECT_NEAR(-0.004 - 1.0 / 3000.0, law.c1, 1e-12);
  EXPECT_NEAR(1.0 / 3e6, law.c2, 1e-15);

  // At a quarter of the motor's maximum torque the corner torque is reduced by x = 2/3 times
  // y = 1 - 0.25^e: y 0.5 at e = 0.5, 0.75 at e = 1.
  EXPECT_NEAR(6.0 * (1.0 - 2.0 / 3.0 * 0.5),
              FitFieldWeakeningLaw(2.5, 2000.0, 10.0, 0.5, 566.0, 3000.0, 5000.0, 6.0, 2.0).m1, 1e-12);
  EXPECT_NEAR(6.0 * (1.0 - 2.0 / 3.0 * 0.75),
              FitFieldWeakeningLaw(2.5, 2000.0, 10.0, 1.0, 566.0, 3000.0, 5000.0, 6.0, 2.0).m1, 1e-12);

  // Twice the standstill current gives e = 0.5, the maximum current e = 1.
  EXPECT_EQ(0.5, FieldWeakeningExponent(20.0, 10.0, 40.0));
  EXPECT_EQ(1.0, FieldWeakeningExponent(40.0, 10.0, 40.0));
}

TEST_F(ServoSynRowBuilderTest, FieldWeakeningCurveOfTheFirstRow) {
  // SMW080C: Ipk 30 A gives e = 0.75; the corner 3907.559 min-1 at 19.6 Nm; at 537.738 V the
  // points lie at 4750.33 and 7600.53 min-1, M1 = 10 x (1 - 0.733058 x (1 - 0.7^0.75)) =
  // 8.279405, so c1 = -0.0158350 and c2 = 2.850720e-6. At 4500.01 min-1 the law gives 11.219126,
  // below the combination's 12.677197; at 5400.01 it gives 2.316736 above 2.160677.
  CInterfacePtr<CAuswahlliste> selection = Combination(m_database, u"1,5");
  ASSERT_EQ(S_OK, PutCodeProperty(&CAuswahlliste::put_motor, *selection.Get(), u"SMW080C-3002-0"));
  Build(*selection.Get(), 7, 1.0);
  EXPECT_NEAR(Cell(100, 4), Cell(100, 9), 1e-12);
  EXPECT_NEAR(12.677197097, Cell(150, 9), 1e-6);
  EXPECT_NEAR(2.316735872, Cell(180, 9), 1e-6);

  // The twelfth character "0" carries no field-weakening data; set 3 takes the combination's
  // maximum torque.
  struct SCase {
    const char16_t* motor;
    double stufe;
    bool equalsMaximum;
  };
  const SCase cases[] = {{u"SMW080C-3000-0", 1.0, false}, {u"SMW080C-3002-0", 3.0, true}};
  for (const SCase& testCase : cases) {
    SCOPED_TRACE(Utf16ToUtf8(testCase.motor));
    ASSERT_EQ(S_OK, PutCodeProperty(&CAuswahlliste::put_motor, *selection.Get(), testCase.motor));
    Build(*selection.Get(), 7, testCase.stufe);
    EXPECT_EQ(testCase.equalsMaximum ? Cell(180, 4) : 0.0, Cell(180, 9));
    EXPECT_EQ(testCase.equalsMaximum ? Cell(20, 4) : 0.0, Cell(20, 9));
  }
}

// Everything a combination's rows and curve show, values as their type and bits or text.
std::string RowsAndCurveOf(_Zeilen& rows, const CSafeArrayPtr& curve) {
  std::string text;
  for (int32_t number = 1; number <= CountOf(rows); ++number) {
    CInterfacePtr<_Zeile> row = RowOf(rows, Utf8ToUtf16(std::to_string(number)));
    if (!row) return text + "no row " + std::to_string(number);
    CInterfacePtr<_Werte> werte;
    EXPECT_EQ(S_OK, row->get_Werte(werte.Receive()));
    int32_t count = 0;
    EXPECT_EQ(S_OK, werte->get_Count(&count));
    for (int32_t column = 1; column <= count; ++column) {
      CInterfacePtr<_Wert> wert = ColumnOf(*row.Get(), CVariantValue(column));
      CVariantValue value;
      CBstr symbol;
      int32_t digits = 0;
      EXPECT_EQ(S_OK, wert->get_Value(value.Ptr()));
      EXPECT_EQ(S_OK, wert->get_Symbol(symbol.Receive()));
      EXPECT_EQ(S_OK, wert->get_DigitsAfterDC(&digits));
      const VARIANT& cell = value.Get();
      text += Utf16ToUtf8(symbol.View()) + "=" + std::to_string(cell.vt) + ":" +
              (cell.vt == VT_R8 ? std::to_string(std::bit_cast<uint64_t>(cell.dblVal)) : ToText(cell)) + "/" +
              std::to_string(digits) + " ";
    }
    text += "\n";
  }
  if (!curve) return text + "no curve";
  for (int32_t row = 0; row <= DoubleTableLastRow(curve.Get()); ++row) {
    for (int32_t column = 0; column < 10; ++column)
      text += std::to_string(std::bit_cast<uint64_t>(DoubleTableCell(curve.Get(), row, column))) + " ";
  }
  return text;
}

// Within a request the builder takes the values of a combination it worked out before: they must
// serve only the very same combination. Each case is built once in one request, after the cases
// before it, and once on a selection of its own outside any request, which keeps nothing; both
// must show the same rows and curve. The cases differ from the one before in one input the values
// are worked out of; a second request after the database changed must see the change.
TEST_F(ServoSynRowBuilderTest, KeptValuesServeOnlyTheCombinationTheyWereWorkedOutFor) {
  // A second motor: the first one's items with one voltage-line figure changed.
  CTechDatabaseCopy database(
      "INSERT INTO TECHNISCHEDATEN SELECT 'SMP080D-____-_', TDID, LFDNR, ZUSATZKOMPONENTE,"
      " CASE WHEN TDID = 43 AND LFDNR = 7 THEN '4800' ELSE WERT END, SCHEITEL, Status, \"DSÄ\", \"NSÄ\""
      " FROM TECHNISCHEDATEN WHERE TYPENSCHLUESSEL = 'SMP080C-____-_';");
  struct SCase {
    const char* name;
    const char16_t* timeClass;
    const char16_t* motor;
    const char16_t* controller;
    bool component;
    double ambient;
    // Whether the rows and curve are those of the first case.
    bool likeFirst;
  };
  // A collection read inside the request is the request's own for the rest of it; the values
  // of a combination serve again once its collections were read there ("again").
  const SCase cases[] = {
      {"worked", u"1,5", u"SMP080C-3000-0", u"DQS010-1-NN", false, 100.0, true},
      {"other acceleration class", u"400", u"SMP080C-3000-0", u"DQS010-1-NN", false, 100.0, false},
      {"worked again", u"1,5", u"SMP080C-3000-0", u"DQS010-1-NN", false, 100.0, true},
      {"other controller", u"1,5", u"SMP080C-3000-0", u"DQS030-1-NN", false, 100.0, false},
      {"first controller again", u"1,5", u"SMP080C-3000-0", u"DQS010-1-NN", false, 100.0, true},
      {"with the component: the supply's powers with the choke", u"1,5", u"SMP080C-3000-0", u"DQS010-1-NN",
       true, 100.0, false},
      {"other class with the component", u"400", u"SMP080C-3000-0", u"DQS010-1-NN", true, 100.0, false},
      {"other ambient factor", u"1,5", u"SMP080C-3000-0", u"DQS010-1-NN", false, 90.0, false},
      {"motor with one voltage figure changed", u"1,5", u"SMP080D-3000-0", u"DQS010-1-NN", false, 100.0,
       false},
      {"first motor again", u"1,5", u"SMP080C-3000-0", u"DQS010-1-NN", false, 100.0, true},
      {"second motor again", u"1,5", u"SMP080D-3000-0", u"DQS010-1-NN", false, 100.0, false},
      {"first motor, other class", u"400", u"SMP080C-3000-0", u"DQS010-1-NN", false, 100.0, false},
  };
  auto apply = [](CAuswahlliste& selection, const SCase& testCase) {
    CBstr time(testCase.timeClass);
    BSTR rawTime = time.Get();
    EXPECT_EQ(S_OK, selection.put_Beschleunigungszeit(&rawTime));
    EXPECT_EQ(S_OK, selection.put_Mekasto(VARIANT_TRUE));
    EXPECT_EQ(S_OK, selection.put_fUmgeb(testCase.ambient));
    EXPECT_EQ(S_OK, selection.put_MitZusatz(testCase.component ? VARIANT_TRUE : VARIANT_FALSE));
    EXPECT_EQ(S_OK, PutCodeProperty(&CAuswahlliste::put_motor, selection, testCase.motor));
    EXPECT_EQ(S_OK, PutCodeProperty(&CAuswahlliste::put_Regler, selection, testCase.controller));
  };
  auto alone = [&](const CTechDatabaseCopy& data, const SCase& testCase) {
    CInterfacePtr<CAuswahlliste> own = Combination(data, u"1,5");
    apply(*own.Get(), testCase);
    Build(*own.Get(), 1, 1.0);
    return RowsAndCurveOf(*m_rows.Get(), m_curve);
  };

  CInterfacePtr<CAuswahlliste> selection = Combination(database, u"1,5");
  std::string first;
  {
    CAuswahllisteTestAccess access(*selection.Get());
    const auto request = access.OpenListRequest();
    for (const SCase& testCase : cases) {
      SCOPED_TRACE(testCase.name);
      apply(*selection.Get(), testCase);
      Build(*selection.Get(), 1, 1.0);
      const std::string inRequest = RowsAndCurveOf(*m_rows.Get(), m_curve);
      EXPECT_EQ(alone(database, testCase), inRequest);
      if (first.empty()) first = inRequest;
      // The cases differ in what the rows show, so none is taken for another.
      EXPECT_EQ(testCase.likeFirst, first == inRequest);
    }
  }

  // The next request of the session, after the first motor's voltage-line figure changed.
  {
    sqlite3* data = nullptr;
    ASSERT_EQ(SQLITE_OK, sqlite3_open((GetApplicationFolder() + "/" + database.Name()).c_str(), &data));
    EXPECT_EQ(SQLITE_OK, sqlite3_exec(data,
                                      "UPDATE TECHNISCHEDATEN SET WERT = '4800' WHERE TDID = 43 AND LFDNR = 7"
                                      " AND TYPENSCHLUESSEL = 'SMP080C-____-_';",
                                      nullptr, nullptr, nullptr));
    sqlite3_close(data);
  }
  CAuswahllisteTestAccess access(*selection.Get());
  const auto request = access.OpenListRequest();
  // The motor is loaded again: a selection keeps its motor's collection while its code stays.
  apply(*selection.Get(), cases[8]);
  apply(*selection.Get(), cases[0]);
  Build(*selection.Get(), 1, 1.0);
  const std::string changed = RowsAndCurveOf(*m_rows.Get(), m_curve);
  EXPECT_EQ(alone(database, cases[0]), changed);
  EXPECT_NE(first, changed);
}

}  // namespace
