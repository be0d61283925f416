// HSPQXZHSRowBuilderTest.cpp - the main-spindle list of the high-speed spindle motors, its curve
// array and braking-resistor choice, checked against one combination worked out by hand.
//
// The combination: motor HSM160B (M_nenn 20 Nm at Iq_nenn 20 A, M_max 40 Nm, i_max 50 A,
// fak_Iq_Id 3, 2 pole pairs, L_d 2.0 mH, L_q 2.5 mH, n_max 18000, n_max_mech 20000 min-1, 12 ohm),
// controller GVZ01 at 4 kHz (60 A peak, 45 A short-time, 30 A continuous) and the foreign supply
// FVS540 (U_DC_act 540 V, 120 / 150 / 180 kW), fUmgeb 100 %, overload 200 %, Faktor_P_KB 1.5.
//
// By hand: Iq_max = 3 x 50 / sqrt(10) = 47.434 A; the torque between the rated point and Iq_max
// rises as 20 + 20 (I - 20) / 27.434, so M_ueber_U = M(40 A) = 34.580 Nm, Iq_kb = min(30, 42.69)
// = 30 A gives Mkb = 27.290 Nm and Iq_spitze = 47.434 A gives Mmax 40 Nm. The corner speed
// 540 x 60 / (2 x 6.2832 x sqrt((flux - 0.002 x 9.428)² + (0.0035355 x I)²)) with the flux
// 20 x 2 / (3 x 2 x 9.428) gives 3726.554 min-1 at 20 A, 3702.462 at 30 A, 3639.677 at 47.434 A.
// Every torque fits below 80 % of its power at its corner speed, so the speeds are the corner
// speeds.
#include "selection-library/interface/Auswahlliste.h"

#include "selection-library/builders/high-speed/internal/HSPQXZHSRowBuilder.h"
#include "selection-library/interface/ResultCollections.h"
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

constexpr const char16_t* kHighSpeedMotor = u"HSM160B-0300-0";
constexpr const char16_t* kHighSpeedController = u"GVZ01-030-NN";
constexpr const char16_t* kHighSpeedSupply = u"FVS540-1";
constexpr const char* kHighSpeedSecondUnit = "QRT01.1D-02K0-N03R4-A-007-NNNN";

// Relative 1e-9, the precision of the figures worked out by hand.
void ExpectHighSpeedFigure(double expected, double actual) {
  EXPECT_NEAR(expected, actual, std::abs(expected) * 1e-9 + 1e-12);
}

// The motor's item (TDID, LFDNR) set to a value.
std::string HighSpeedMotorUpdate(int tdid, int lfdnr, const std::string& value) {
  return "UPDATE TECHNISCHEDATEN SET WERT = '" + value +
         "' WHERE TYPENSCHLUESSEL = 'HSM160B-____-_' AND TDID = " + std::to_string(tdid) +
         " AND LFDNR = " + std::to_string(lfdnr) + ";";
}
// A product with the rows of another.
std::string HighSpeedCopy(const std::string& from, const std::string& to) {
  return "INSERT INTO TECHNISCHEDATEN SELECT '" + to +
         "', TDID, LFDNR, ZUSATZKOMPONENTE, WERT, SCHEITEL, Status, \"DSÄ\", \"NSÄ\" FROM TECHNISCHEDATEN "
         "WHERE TYPENSCHLUESSEL = '" +
         from + "';";
}

std::string HighSpeedZusatzBWOf(CAuswahlliste& selection) {
  CBstr code;
  EXPECT_EQ(S_OK, selection.get_Zusatz_BW(code.Receive()));
  return code.ToUtf8();
}

class HSPQXZHSRowBuilderTest : public ::testing::Test {
protected:
  // A selection with the worked combination loaded through its properties.
  static CInterfacePtr<CAuswahlliste> Combination(const CTechDatabaseCopy& database,
                                                  std::u16string_view controller = kHighSpeedController,
                                                  std::u16string_view supply = kHighSpeedSupply) {
    CInterfacePtr<CAuswahlliste> selection = database.OpenSelection();
    selection->SetzeStandardwerte(alHSPQXZHS);
    EXPECT_EQ(S_OK, selection->put_PWMFrequenz(4));
    EXPECT_EQ(S_OK, selection->put_fUmgeb(100.0));
    EXPECT_EQ(S_OK, selection->put_Ueberlastfaehigkeit(200.0));
    EXPECT_EQ(S_OK, PutCodeProperty(&CAuswahlliste::put_motor, *selection.Get(), kHighSpeedMotor));
    if (!controller.empty()) {
      EXPECT_EQ(S_OK, PutCodeProperty(&CAuswahlliste::put_Regler, *selection.Get(), controller));
    }
    EXPECT_EQ(S_OK, PutCodeProperty(&CAuswahlliste::put_Versorgung, *selection.Get(), supply));
    return selection;
  }

  CDecimalSeparatorScope m_separator{'.'};
  CTechDatabaseCopy m_database;
};

// ---- the motor model ----

TEST_F(HSPQXZHSRowBuilderTest, QuantitiesOfTheWorkedCombination) {
  CInterfacePtr<CAuswahlliste> selection = Combination(m_database);
  CHSPQXZHSRowBuilder builder(*selection.Get());
  builder.ComputeValues();
  const SHSPQXZHSQuantities& q = builder.Quantities();
  for (const auto& [name, expected, actual] : {std::tuple{"Iq_max", 47.43416490253, q.iqMax},
                                               {"n_kn_max", 3639.676561773, q.nKnMax},
                                               {"n_kn_nenn", 3726.554329, q.nKnNenn},
                                               {"Iq_kb", 30.0, q.iqKb},
                                               {"Md", 20.0, q.md},
                                               {"Mkb", 27.29017998946, q.mkb},
                                               {"M_ueber_U", 34.58035997892, q.mUeberU},
                                               {"Mmax", 40.0, q.mmax},
                                               {"n_grenz", 18000.0, q.nGrenz},
                                               {"P_DC_dauer", 120.0, q.pDcDauer},
                                               {"P_KB30", 150.0, q.pKB30},
                                               {"P_KB3", 180.0, q.pKB3}}) {
    SCOPED_TRACE(name);
    EXPECT_NEAR(expected, actual, std::abs(expected) * 1e-9);
  }
}

// ---- the row ----

namespace {

const std::vector<std::u16string> kHighSpeedRowKeys = {
    u"Motor",  u"Kühlart", u"P_Dauer",    u"Md",   u"Nnenn",  u"NmxPd",      u"Pkb",
    u"Mkb",    u"NPkb",    u"NmaxPkb",    u"ED",   u"Pmax",   u"Mmax",       u"NMmax",
    u"NmxPmx", u"Nmax",    u"PmxNmax",    u"PDC",  u"J",      u"Regelgerät", u"PWM",
    u"SB",     u"Rb",      u"Versorgung", u"Netz", u"Zusatz", u"Zusatz2",    u"Status"};

CInterfacePtr<_Zeile> HighSpeedRowOf(CAuswahlliste& selection, CSafeArrayPtr& kennlinie) {
  return CAuswahllisteTestAccess(selection).ErzeugeZeileHSPQXZHS(kennlinie);
}

}  // namespace

TEST_F(HSPQXZHSRowBuilderTest, RowOfTheWorkedCombination) {
  CInterfacePtr<CAuswahlliste> selection = Combination(m_database);
  CSafeArrayPtr curve;
  CInterfacePtr<_Zeile> row = HighSpeedRowOf(*selection.Get(), curve);
  ASSERT_TRUE(row);
  ExpectKeysInOrder(*row.Get(), kHighSpeedRowKeys);

  struct SColumn {
    const char16_t* key;
    const char* elementName;
    const char* symbol;
    const char* unit;
    double value;
    int32_t digits;
  };
  const SColumn columns[] = {
      {u"P_Dauer", "Dauerbetriebsdaten", "Pd", "kW", 7.804302259685, 1},
      {u"Md", "Dauerbetriebsdaten", "Md", "Nm", 20.0, 1},
      {u"Nnenn", "Dauerbetriebsdaten", "Nnenn", "min-1", 3726.554329, 0},
      {u"NmxPd", "Dauerbetriebsdaten", "NmxPd", "min-1", 3726.554329, 0},
      {u"Pkb", "Kurzzeitbetriebsdaten", "Pkb", "kW", 10.58019452298, 1},
      {u"Mkb", "Kurzzeitbetriebsdaten", "Mkb", "Nm", 27.29017998946, 1},
      {u"NPkb", "Kurzzeitbetriebsdaten", "NPkb", "min-1", 3702.462121302, 0},
      {u"NmaxPkb", "Kurzzeitbetriebsdaten", "NmxPkb", "min-1", 3702.462121302, 0},
      {u"ED", "Kurzzeitbetriebsdaten", "ED", "%", 53.70901544611, 0},
      {u"Pmax", "Maximaldaten", "Pmax", "kW", 15.24471858334, 1},
      {u"Mmax", "Maximaldaten", "Mmax", "Nm", 40.0, 0},
      {u"NMmax", "Maximaldaten", "NMmax", "min-1", 3639.676561773, 0},
      {u"NmxPmx", "Maximaldaten", "NmxPmx", "min-1", 3639.676561773, 0},
      // The smaller of n_max and n_max_mech, while PmxNmax is taken at n_max itself.
      {u"Nmax", "Maximaldaten", "Nmax", "min-1", 18000.0, 0},
      {u"PmxNmax", "Maximaldaten", "PmxNmax", "kW", 5.811500071762, 1},
      {u"PDC", "Maximaldaten", "PDC", "kW", 9.755377824606, 1},
      {u"SB", "Regelgerät", "SB", "%", 150.0, 0},
  };
  for (const SColumn& column : columns) {
    SCOPED_TRACE(Utf16ToUtf8(column.key));
    ExpectHighSpeedFigure(column.value, NumberOf(*row.Get(), column.key));
    ExpectColumnLayout(*row.Get(), column.key, column.elementName, column.symbol, column.unit, column.digits);
  }

  struct SText {
    const char16_t* key;
    const char* elementName;
    const char* symbol;
    const char* unit;
    std::string value;
    int32_t digits;
  };
  const std::string mains = Utf16ToUtf8(CAuswahllisteTestAccess(*selection.Get()).BildeSpannungstext(u"-5"));
  const SText texts[] = {
      {u"Motor", "Motortyp", "Motor", "(f_amb:100%)", "HSM160B-0300-0", 0},
      // Always written, with the sizing program's element name.
      {u"J", "Mekasto", "J", "kgm2", "0.0045", 7},
      {u"Regelgerät", "Regelgerät", "Regelgeraet", "", "GVZ01-030-NN", 0},
      {u"Rb", "", "Rb", "Ohm", "12", 1},
      {u"Versorgung", "Versorgung", "Versorgung", "", "FVS540-1", 0},
      {u"Netz", "Netz", "Netz", "V", mains, 0},
      {u"Zusatz", "Zusatz", "Zusatz(netzseitig)", "", "", 0},
      // GVZ01 on a supply outside the resistor family: units of the second type alone, and one
      // of 3.4 ohm is within the motor's 12 ohm.
      {u"Zusatz2", "Zusatz2", "Zusatz(dc-seitig)", "dc-seitig", "QRT01.1D", 0},
      {u"Status", "Status", "Status", "", "OK", 0},
  };
  for (const SText& text : texts) {
    SCOPED_TRACE(Utf16ToUtf8(text.key));
    EXPECT_EQ(text.value, TextOf(*row.Get(), text.key));
    ExpectColumnLayout(*row.Get(), text.key, text.elementName, text.symbol, text.unit, text.digits);
  }
  for (const char16_t* key : {u"Kühlart", u"PWM"}) {
    SCOPED_TRACE(Utf16ToUtf8(key));
    const CVariantValue value = ValueOf(*row.Get(), key);
    ASSERT_EQ(VT_I2, value.Type());
    EXPECT_EQ(key == std::u16string_view(u"PWM") ? 4 : 0, value.Get().iVal);
  }
  EXPECT_EQ("Kühlart", ElementNameOf(*row.Get(), u"Kühlart"));
  EXPECT_EQ("Kuehlart", SymbolOf(*row.Get(), u"Kühlart"));
  EXPECT_EQ(kHighSpeedSecondUnit, HighSpeedZusatzBWOf(*selection.Get()));

  // The row's curve array: 201 points by 8 quantities, the sweep of its own figures.
  ASSERT_TRUE(curve);
  EXPECT_EQ(200, TableBound(curve.Get(), 1));
  EXPECT_EQ(7, TableBound(curve.Get(), 2));
  ExpectHighSpeedFigure(5.811498675601, DoubleTableCell(curve.Get(), 200, 1));

  // A braking-unit choice names itself in the controller's unit.
  CBstr choice(u"X");
  ASSERT_EQ(S_OK, selection->put_QRT_auswahl(choice.Get()));
  CInterfacePtr<_Zeile> chosen = HighSpeedRowOf(*selection.Get(), curve);
  EXPECT_EQ("...-X", UnitOf(*chosen.Get(), u"Regelgerät"));
}

TEST_F(HSPQXZHSRowBuilderTest, ClosingColumnsOfOtherControllersAndComponents) {
  // The foreign controller FRX010 has 150 A peak, 100 A short-time and 60 A continuous at 4 kHz.
  CTechDatabaseCopy database(HighSpeedCopy("GVZ01-030-__", "WXD01-030-__").c_str());
  {
    SCOPED_TRACE("foreign controller");
    CInterfacePtr<CAuswahlliste> selection = Combination(database, u"FRX010-1");
    CSafeArrayPtr curve;
    CInterfacePtr<_Zeile> row = HighSpeedRowOf(*selection.Get(), curve);
    ASSERT_TRUE(row);
    EXPECT_EQ("---", TextOf(*row.Get(), u"PWM"));
    EXPECT_EQ("Netz", ElementNameOf(*row.Get(), u"Netz"));
    EXPECT_EQ("Fremd_Netz", SymbolOf(*row.Get(), u"Netz"));
    EXPECT_EQ("V", UnitOf(*row.Get(), u"Netz"));
    EXPECT_EQ("540", TextOf(*row.Get(), u"Netz"));
    // No braking rule for the family.
    EXPECT_EQ("", TextOf(*row.Get(), u"Zusatz2"));
  }
  struct SCase {
    const char16_t* component;
    const char* value;
    const char* unit;
  };
  // Only "---" means the fan of the fan controller series; "N/A" is no component at all.
  const SCase cases[] = {
      {u"---", "mit Lüfter", "netzseitig"}, {u"N/A", "", ""}, {u"NFE01-004", "NFE01-004", "netzseitig"}};
  for (const SCase& testCase : cases) {
    SCOPED_TRACE(Utf16ToUtf8(testCase.component));
    CInterfacePtr<CAuswahlliste> selection = Combination(database, u"WXD01-030-NN");
    ASSERT_EQ(S_OK,
              PutCodeProperty(&CAuswahlliste::put_Zusatzkomponente, *selection.Get(), testCase.component));
    CSafeArrayPtr curve;
    CInterfacePtr<_Zeile> row = HighSpeedRowOf(*selection.Get(), curve);
    ASSERT_TRUE(row);
    EXPECT_EQ(testCase.value, TextOf(*row.Get(), u"Zusatz"));
    EXPECT_EQ(testCase.unit, UnitOf(*row.Get(), u"Zusatz"));
  }
}

TEST_F(HSPQXZHSRowBuilderTest, StatusAndMarkerColumnsAreTolerant) {
  struct SCase {
    const char* name;
    std::string statements;
    bool mekasto;
    const char* status;
  };
  const SCase cases[] = {
      {"lower case counts as released", HighSpeedMotorUpdate(74, 1, "aktiv"), false, "OK"},
      {"a blank does not", HighSpeedMotorUpdate(74, 1, " AKTIV"), false, "Vorl."},
      {"a missing status item",
       "DELETE FROM TECHNISCHEDATEN WHERE TYPENSCHLUESSEL = 'GVZ01-030-__' AND TDID = 75 AND LFDNR = 1;",
       true, "Vorl."},
  };
  for (const SCase& testCase : cases) {
    SCOPED_TRACE(testCase.name);
    CTechDatabaseCopy database(testCase.statements.c_str());
    CInterfacePtr<CAuswahlliste> selection = Combination(database);
    ASSERT_EQ(S_OK, selection->put_Mekasto(testCase.mekasto ? VARIANT_TRUE : VARIANT_FALSE));
    CSafeArrayPtr curve;
    CInterfacePtr<_Zeile> row = HighSpeedRowOf(*selection.Get(), curve);
    ASSERT_TRUE(row);
    EXPECT_EQ(testCase.status, TextOf(*row.Get(), u"Status"));
    std::vector<std::u16string> keys = kHighSpeedRowKeys;
    if (testCase.mekasto) keys.push_back(u"KühlartMotor");
    ExpectKeysInOrder(*row.Get(), keys);
    if (testCase.mekasto) {
      EXPECT_EQ("N", TextOf(*row.Get(), u"KühlartMotor"));
      EXPECT_EQ("Mekasto", ElementNameOf(*row.Get(), u"KühlartMotor"));
    }
  }
}

TEST_F(HSPQXZHSRowBuilderTest, AFailureNamesTheControllerAndKeepsTheCurveArray) {
  // At 8 kHz the controller has its peak and continuous currents but no short-time current; an
  // item stored under another spelling of the key serves it.
  const std::string at8kHz =
      "INSERT INTO TECHNISCHEDATEN (TYPENSCHLUESSEL, TDID, LFDNR, ZUSATZKOMPONENTE, WERT, Status) VALUES "
      "('GVZ01-030-__', 44, 1, 'N/A', '60', 'F'), ('GVZ01-030-__', 44, 2, 'N/A', '30', 'F');";
  const std::string withShortTime =
      at8kHz +
      "INSERT INTO TECHNISCHEDATEN (TYPENSCHLUESSEL, TDID, LFDNR, ZUSATZKOMPONENTE, WERT, Status) VALUES "
      "('GVZ01-030-__', 44, 16, 'N/A', '45', 'F');";
  struct SCase {
    const char* name;
    std::string statements;
    std::optional<std::string> failure;
  };
  const SCase cases[] = {
      {"no ikb44%_8khz", at8kHz, "GVZ01-030-NN: Parameter 'ikb44%_8khz' nicht gefunden!"},
      {"Ikb44%_8kHz stored", withShortTime, std::nullopt},
      // The braking-resistor choice of "Zusatz2" reads it as a number.
      {"a braking resistance that is no number", withShortTime + HighSpeedMotorUpdate(43, 165, "zwölf"),
       "GVZ01-030-NN: " + RuntimeErrorDescription(kErrorTypeMismatch)},
  };
  for (const SCase& testCase : cases) {
    SCOPED_TRACE(testCase.name);
    CTechDatabaseCopy database(testCase.statements.c_str());
    CInterfacePtr<CAuswahlliste> selection = Combination(database);
    ASSERT_EQ(S_OK, selection->put_PWMFrequenz(8));
    CSafeArrayPtr curve(SafeArrayCreateVector(VT_R8, 0, 1));
    SAFEARRAY* const before = curve.Get();
    try {
      CInterfacePtr<_Zeile> row = HighSpeedRowOf(*selection.Get(), curve);
      EXPECT_FALSE(testCase.failure.has_value());
      EXPECT_TRUE(row);
      EXPECT_NE(before, curve.Get());
    } catch (const CBasicError& error) {
      ASSERT_TRUE(testCase.failure.has_value()) << error.Description();
      EXPECT_EQ(kErrorRowBuilder, error.Number());
      EXPECT_EQ(0x80040541u, static_cast<uint32_t>(error.ToHResult()));
      EXPECT_EQ("ActiveList", error.Source());
      EXPECT_EQ(*testCase.failure, error.Description());
      EXPECT_EQ(before, curve.Get());
    }
  }
}

TEST_F(HSPQXZHSRowBuilderTest, ClosingColumnsOfTheS1AndServoLists) {
  // The block as the S1 (kind 11) and servo (kind 12) rows close with it, with the marker flag.
  struct SCase {
    Listenarten kind;
    std::vector<std::u16string> keys;
    const char* group;
    const char* mainsUnit;
  };
  const SCase cases[] = {
      {alS1QXZHS,
       {u"Motor", u"J", u"Kühlung", u"Regelgerät", u"PWM", u"SB", u"Rb", u"Versorgung", u"Netz", u"Zusatz",
        u"Zusatz2", u"Status", u"Auswahllistentyp", u"KühlartMotor", u"UNetz", u"P_DC_U_act"},
       "S1-Auswahldaten",
       "V"},
      {alServoQXZHS,
       {u"Motor", u"Kühlart", u"Regelgerät", u"PWM", u"SB", u"Rb", u"Versorgung", u"Netz", u"Zusatz",
        u"Zusatz2", u"Status", u"Begrenzung"},
       "",
       ""},
  };
  for (const SCase& testCase : cases) {
    SCOPED_TRACE(testCase.kind);
    CInterfacePtr<CAuswahlliste> selection = Combination(m_database);
    ASSERT_EQ(S_OK, selection->put_Mekasto(VARIANT_TRUE));
    CHighSpeedClosingColumns closing(*selection.Get(), testCase.kind, "test");
    CInterfacePtr<_Zeile> row = CInterfacePtr<_Zeile>::Adopt(new CZeile());
    closing.AddMotorColumn(*row.Get());
    if (testCase.kind == alS1QXZHS) closing.AddInertiaColumn(*row.Get());
    closing.AddCoolingColumn(*row.Get());
    SHighSpeedRowTail tail;
    tail.sb = 120.0;
    tail.pdcDauer = 120.0;
    tail.limited = true;
    closing.AddTail(*row.Get(), tail);
    ExpectKeysInOrder(*row.Get(), testCase.keys);
    for (const char16_t* key : {u"Motor", u"Regelgerät", u"SB", u"Versorgung", u"Netz"})
      EXPECT_EQ(testCase.group, ElementNameOf(*row.Get(), key)) << Utf16ToUtf8(key);
    EXPECT_EQ(testCase.mainsUnit, UnitOf(*row.Get(), u"Netz"));
    ExpectHighSpeedFigure(120.0, NumberOf(*row.Get(), u"SB"));
    if (testCase.kind == alS1QXZHS) {
      EXPECT_EQ("0", TextOf(*row.Get(), u"Kühlung"));
      EXPECT_EQ("S1", TextOf(*row.Get(), u"Auswahllistentyp"));
      EXPECT_EQ("3 x 400", TextOf(*row.Get(), u"UNetz"));
      EXPECT_EQ("U_Netz", SymbolOf(*row.Get(), u"UNetz"));
      EXPECT_EQ(2, DigitsOf(*row.Get(), u"P_DC_U_act"));
    } else {
      EXPECT_EQ(VT_I2, ValueOf(*row.Get(), u"Kühlart").Type());
      EXPECT_EQ("ja", TextOf(*row.Get(), u"Begrenzung"));
    }
  }

  // In the servo list a status item that cannot be read ends the row.
  CTechDatabaseCopy database(
      "DELETE FROM TECHNISCHEDATEN WHERE TYPENSCHLUESSEL = 'GVZ01-030-__' AND TDID = 75 AND LFDNR = 1;");
  CInterfacePtr<CAuswahlliste> selection = Combination(database);
  CHighSpeedClosingColumns closing(*selection.Get(), alServoQXZHS, "test");
  CInterfacePtr<_Zeile> row = CInterfacePtr<_Zeile>::Adopt(new CZeile());
  try {
    closing.AddTail(*row.Get(), SHighSpeedRowTail());
    ADD_FAILURE() << "no error";
  } catch (const CBasicError& error) {
    EXPECT_EQ("Parameter 'AWL-Status' nicht gefunden!", error.Description());
  }
}

// ---- the curve array ----

namespace {

// ErzeugeArrayHSPQXZHS with the worked row's figures and the maximum speed.
HRESULT HighSpeedWorkedCurveArray(CAuswahlliste& selection, double nMaxHa, int16_t drehzahl,
                                  CSafeArrayPtr& table) {
  return selection.ErzeugeArrayHSPQXZHS(40.0, 40.0, 3639.676561773, 20.0, 3726.554329, nMaxHa, 180.0,
                                        27.29017998946, 150.0, 20.0, 3726.554329, 120.0, drehzahl,
                                        table.Receive());
}

// The points of a table that are not all 0.
int32_t HighSpeedFilledPoints(const SAFEARRAY* table) {
  int32_t filled = 0;
  for (int32_t point = 0; point <= 200; ++point) {
    bool any = false;
    for (int32_t column = 0; column < 8; ++column) any = any || DoubleTableCell(table, point, column) != 0.0;
    filled += any ? 1 : 0;
  }
  return filled;
}

}  // namespace

TEST_F(HSPQXZHSRowBuilderTest, CurveArrayOfTheWorkedRow) {
  CInterfacePtr<CAuswahlliste> selection = Combination(m_database);
  CSafeArrayPtr table;
  ASSERT_EQ(S_OK, HighSpeedWorkedCurveArray(*selection.Get(), 18000.0, 0, table));
  EXPECT_EQ(200, TableBound(table.Get(), 1));
  EXPECT_EQ(7, TableBound(table.Get(), 2));
  EXPECT_EQ(201, HighSpeedFilledPoints(table.Get()));
  auto cell = [&](int32_t point, int32_t column) { return DoubleTableCell(table.Get(), point, column); };
  // At standstill each power is its torque's own; at 3600.01 min-1 the peak power is still the
  // torque's, above the rated point all four meet the power-limit line.
  ExpectHighSpeedFigure(0.01, cell(0, 0));
  ExpectHighSpeedFigure(4.188481675393e-05, cell(0, 1));
  ExpectHighSpeedFigure(40.0, cell(0, 2));
  ExpectHighSpeedFigure(27.29017998946, cell(0, 4));
  ExpectHighSpeedFigure(20.0, cell(0, 6));
  ExpectHighSpeedFigure(3600.01, cell(40, 0));
  ExpectHighSpeedFigure(15.07857591623, cell(40, 1));
  ExpectHighSpeedFigure(40.0, cell(40, 2));
  ExpectHighSpeedFigure(9000.01, cell(100, 0));
  for (int32_t column : {1, 3, 5, 7}) ExpectHighSpeedFigure(7.068043178219, cell(100, column));
  ExpectHighSpeedFigure(18000.01, cell(200, 0));
  ExpectHighSpeedFigure(5.811498675601, cell(200, 1));
}

TEST_F(HSPQXZHSRowBuilderTest, CurveArraySpeedsAndWorkingPoints) {
  struct SCase {
    const char* name;
    double nMaxHa;
    int16_t drehzahl;
    bool workingPoint;
    double workingSpeed;
    int32_t points;
    // The speed of the first and of the last filled point.
    double first;
    double last;
  };
  const SCase cases[] = {
      {"maximum speed with a fraction", 12000.7, 0, false, 0.0, 201, 0.01, 12000.01},
      {"a single speed", 18000.0, 3000, false, 0.0, 1, 3000.01, 3000.01},
      {"working point beyond the maximum speed", 18000.0, 0, true, 20000.0, 1, 20000.0, 20000.0},
      {"working point whatever the speed asked", 18000.0, 3000, true, 8000.0, 1, 8000.01, 8000.01},
      // One point at standstill, where the step would be 0.
      {"working point at standstill", 18000.0, 0, true, 0.0, 1, 0.01, 0.01},
  };
  for (const SCase& testCase : cases) {
    SCOPED_TRACE(testCase.name);
    CInterfacePtr<CAuswahlliste> selection = Combination(m_database);
    CAuswahllisteTestAccess access(*selection.Get());
    access.SetArbeitspunktmodus(testCase.workingPoint);
    access.SetArbeitspunktdrehzahl(testCase.workingSpeed);
    CSafeArrayPtr table;
    ASSERT_EQ(S_OK, HighSpeedWorkedCurveArray(*selection.Get(), testCase.nMaxHa, testCase.drehzahl, table));
    EXPECT_EQ(testCase.points, HighSpeedFilledPoints(table.Get()));
    ExpectHighSpeedFigure(testCase.first, DoubleTableCell(table.Get(), 0, 0));
    ExpectHighSpeedFigure(testCase.last, DoubleTableCell(table.Get(), testCase.points - 1, 0));
    if (testCase.workingSpeed > testCase.nMaxHa) {
      for (int32_t column = 1; column < 8; ++column) EXPECT_EQ(0.0, DoubleTableCell(table.Get(), 0, column));
    }
  }

  // A grid whose end speed is 0 never passes it and runs past the table.
  CInterfacePtr<CAuswahlliste> selection = Combination(m_database);
  CSafeArrayPtr table;
  EXPECT_EQ(CBasicError(kErrorSubscriptOutOfRange, "", "").ToHResult(),
            HighSpeedWorkedCurveArray(*selection.Get(), 0.5, 0, table));
  EXPECT_FALSE(table);
}

TEST_F(HSPQXZHSRowBuilderTest, WorkingPointsReadTheRowsCurveArray) {
  // Each working point is one point of the row's curve array: the peak, short-time and
  // continuous torques and the power limit. At standstill the point lies at 0.01 min-1; beyond
  // the maximum speed the point holds only its speed.
  CInterfacePtr<CAuswahlliste> selection = m_database.OpenSelection();
  ASSERT_EQ(S_OK, selection->put_PWMFrequenz(4));
  CBstr speeds(u"3600;0;20000"), motor(kHighSpeedMotor), controller(kHighSpeedController),
      supply(kHighSpeedSupply);
  SAFEARRAY* raw = nullptr;
  VARIANT_BOOL done = VARIANT_FALSE;
  ASSERT_EQ(S_OK, selection->BerechneArbeitspunkte(speeds.Get(), &raw, motor.Get(), controller.Get(),
                                                   supply.Get(), alHSPQXZHS, &done));
  CSafeArrayPtr table(raw);
  ASSERT_EQ(VARIANT_TRUE, done) << ErrorStringOf(*selection.Get());
  const double expected[3][4] = {{40.0, 27.29017998946, 20.0, 7.539287958115},
                                 {40.0, 27.29017998946, 20.0, 2.094240837696e-05},
                                 {0.0, 0.0, 0.0, 0.0}};
  for (int32_t point = 0; point < 3; ++point) {
    SCOPED_TRACE(point);
    for (int32_t quantity = 0; quantity < 4; ++quantity)
      ExpectHighSpeedFigure(expected[point][quantity],
                            ToDouble(TableCell(table.Get(), point + 1, quantity + 1).Get()));
  }
}

// ---- the braking-resistor choice ----

TEST_F(HSPQXZHSRowBuilderTest, BrakingResistorChoice) {
  const std::string controllers =
      HighSpeedCopy("GVZ01-030-__", "KDV02-030-__") + HighSpeedCopy("GVZ01-030-__", "GVZ02-030-__") +
      HighSpeedCopy("GVZ01-030-__", "ABC01-030-__") + HighSpeedCopy("FVS540-1", "XYLWM01.1E-1");
  const std::string supplyNominal =
      "UPDATE TECHNISCHEDATEN SET WERT = '12' WHERE TDID = 41 AND LFDNR = 160 AND TYPENSCHLUESSEL = "
      "'FVS540-1';";
  const std::string bleeder20 =
      "UPDATE TECHNISCHEDATEN SET WERT = '20' WHERE TDID = 41 AND LFDNR = 161 AND TYPENSCHLUESSEL = "
      "'FVS540-1';";
  const std::string before = "KSY01.1N-0300-N17R5-A-007-NNNN";
  struct SCase {
    const char* name;
    std::string statements;
    const char16_t* controller;
    const char16_t* supply;
    const char16_t* choice;
    const char* result;
    // Zusatz_BW afterwards; `before` when untouched.
    std::string component;
  };
  const SCase cases[] = {
      // 17.5 ohm is above the motor's 12, 11.7 lies between the bleeder's 8 and 12.
      {"resistor family", "", u"KDV03-030-NN", kHighSpeedSupply, u"", "KSY(11R7)",
       "KSY01.1N-0470-N11R7-A-007-NNNN"},
      {"no resistor above the bleeder", bleeder20, u"KDV03-030-NN", kHighSpeedSupply, u"", "QRT01.1D",
       kHighSpeedSecondUnit},
      {"units alone asked for", bleeder20, u"KDV03-030-NN", kHighSpeedSupply, u"NNNV", "QRT01.1D",
       kHighSpeedSecondUnit},
      {"the choice compares exactly", "", u"KDV03-030-NN", kHighSpeedSupply, u"nnnv", "KSY(11R7)",
       "KSY01.1N-0470-N11R7-A-007-NNNN"},
      // 6 / 2 = 3 ohm is above 2.4, 6 / 3 = 2 within it; never "Nein" whatever the supply holds.
      {"three units", HighSpeedMotorUpdate(43, 165, "2.4"), u"KDV02-030-NN", kHighSpeedSupply, u"",
       "3xQRT01.1C", "QRT01.1C-01K0-N06R0-A-007-NNNN"},
      {"ten units are not enough", HighSpeedMotorUpdate(43, 165, "0.5"), u"KDV02-030-NN", kHighSpeedSupply,
       u"", "", "QRT01.1C-01K0-N06R0-A-007-NNNN"},
      // Equality accepts the supply's own resistor.
      {"the supply's resistor suffices", supplyNominal, u"GVZ02-030-NN", kHighSpeedSupply, u"", "Nein",
       before},
      // 3.4 ohm alone is above 3, two units within; beside the supply's 20 ohm one unit gives
      // 2.906 ohm.
      {"units of the second type alone", HighSpeedMotorUpdate(43, 165, "3"), kHighSpeedController,
       kHighSpeedSupply, u"", "2xQRT01.1D", kHighSpeedSecondUnit},
      {"units beside the resistor supply", HighSpeedMotorUpdate(43, 165, "3"), kHighSpeedController,
       u"XYLWM01.1E-1", u"", "QRT01.1D", kHighSpeedSecondUnit},
      {"another family", "", u"ABC01-030-NN", kHighSpeedSupply, u"", "", before},
      {"no controller", "", u"", kHighSpeedSupply, u"", "", before},
  };
  for (const SCase& testCase : cases) {
    SCOPED_TRACE(testCase.name);
    CTechDatabaseCopy database((controllers + testCase.statements).c_str());
    CInterfacePtr<CAuswahlliste> selection = Combination(database, testCase.controller, testCase.supply);
    CBstr choice(testCase.choice);
    ASSERT_EQ(S_OK, selection->put_QRT_auswahl(choice.Get()));
    ASSERT_EQ(S_OK, PutCodeProperty(&CAuswahlliste::put_Zusatz_BW, *selection.Get(), Utf8ToUtf16(before)));
    try {
      EXPECT_EQ(testCase.result,
                Utf16ToUtf8(CAuswahllisteTestAccess(*selection.Get()).WaehleBremswiderstand()));
    } catch (const CBasicError& error) {
      ADD_FAILURE() << error.Description();
    }
    EXPECT_EQ(testCase.component, HighSpeedZusatzBWOf(*selection.Get()));
  }
}

// ---- the list run ----

TEST_F(HSPQXZHSRowBuilderTest, ListRunReturnsTheRow) {
  CInterfacePtr<CAuswahlliste> selection = m_database.OpenSelection();
  ASSERT_EQ(S_OK, selection->put_PWMFrequenz(4));
  CInterfacePtr<_Zeilen> rows;
  ASSERT_EQ(S_OK, RunListOf(*selection.Get(), kHighSpeedMotor, kHighSpeedController, kHighSpeedSupply,
                            alHSPQXZHS, rows));
  ASSERT_EQ(1, RowCountOf(*rows.Get())) << ErrorStringOf(*selection.Get());
  CVariantValue index(1);
  CInterfacePtr<_Zeile> row;
  ASSERT_EQ(S_OK, rows->get_Item(index.Ptr(), row.Receive()));
  ExpectKeysInOrder(*row.Get(), kHighSpeedRowKeys);
  ExpectHighSpeedFigure(7.804302259685, NumberOf(*row.Get(), u"P_Dauer"));
  ExpectHighSpeedFigure(150.0, NumberOf(*row.Get(), u"SB"));
  EXPECT_EQ("QRT01.1D", TextOf(*row.Get(), u"Zusatz2"));
}

}  // namespace
