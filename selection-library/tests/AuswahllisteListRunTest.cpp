// AuswahllisteListRunTest.cpp - the list run of the servo list of the synchronous motors over
// the invented technical database: its start checks, the parameter row, the kind's current
// checks and the rows of its candidates.
//
// The worked combination SMP080C / DQS010 / DQV120 passes the checks: I0 10 A x 0.7 < Icont2 20 A
// and Imax 40 A x 4.3 > Ipeak1 30 A; in the class "1,5" it has one row.
#include "selection-library/interface/Auswahlliste.h"

#include "platform/automation/ErrorInfo.h"
#include "selection-library/interface/ResultCollections.h"
#include "selection-library/interface/internal/ListRunState.h"
#include "selection-library/interface/internal/ResultRows.h"
#include "selection-library/runtime-kit/BasicRuntime.h"
#include "selection-library/tests/AuswahllisteTestAccess.h"

#include <gtest/gtest.h>

#include <limits>
#include <string>
#include <string_view>
#include <utility>

namespace {

constexpr const char16_t* kListRunMotor = u"SMP080C-3000-0";
constexpr const char16_t* kListRunController = u"DQS010-1-NN";
constexpr const char16_t* kListRunSupply = u"DQV120-1";
constexpr const char* kNoCombination = "Keine passende Kombination gefunden";

int g_scriptedCalls = 0;

// Adds a row under the row number, then fails on its first call only.
void AddsARowThenFailsOnce(CAuswahlliste&, SRowBuilderCall& call) {
  CInterfacePtr<_Zeile> row = CInterfacePtr<_Zeile>::Adopt(new CZeile());
  AddColumn(*row.Get(), u"Aufruf", u"", u"", CVariantValue(static_cast<int32_t>(g_scriptedCalls)), 0,
            u"Aufruf");
  AddNumberedRow(call.zeilen, std::move(row), call.zeilenNr);
  if (g_scriptedCalls++ == 0) RaiseError(kErrorRowBuilder, "ActiveList", "DQS010-1-NN: scripted failure");
}

class AuswahllisteListRunTest : public ::testing::Test {
protected:
  CInterfacePtr<CAuswahlliste> Selection(const CTechDatabaseCopy& database, std::u16string_view timeClass) {
    CInterfacePtr<CAuswahlliste> selection = database.OpenSelection();
    EXPECT_EQ(S_OK, selection->put_PWMFrequenz(8));
    if (!timeClass.empty()) {
      CBstr time(timeClass);
      BSTR rawTime = time.Get();
      EXPECT_EQ(S_OK, selection->put_Beschleunigungszeit(&rawTime));
    }
    return selection;
  }

  HRESULT Run(CAuswahlliste& selection, std::u16string_view motor, std::u16string_view controllers,
              Listenarten kind = alServosyn) {
    return RunListOf(selection, motor, controllers, kListRunSupply, kind, m_rows);
  }

  int32_t Count() const { return RowCountOf(*m_rows.Get()); }
  CInterfacePtr<_Zeile> Row(CVariantValue index) const {
    CInterfacePtr<_Zeile> row;
    EXPECT_EQ(S_OK, m_rows->get_Item(index.Ptr(), row.Receive()));
    return row;
  }
  static int32_t ValueCount(_Zeile& row) {
    CInterfacePtr<_Werte> werte;
    EXPECT_EQ(S_OK, row.get_Werte(werte.Receive()));
    int32_t count = -1;
    EXPECT_EQ(S_OK, werte->get_Count(&count));
    return count;
  }
  static std::string ErrorText(CAuswahlliste& selection) { return ErrorStringOf(selection); }

  CDecimalSeparatorScope m_separator{'.'};
  CTechDatabaseCopy m_database;
  CInterfacePtr<_Zeilen> m_rows;
};

TEST_F(AuswahllisteListRunTest, NoPwmFrequencyEndsTheRunBeforeAnyCandidate) {
  for (bool trace : {false, true}) {
    SCOPED_TRACE(trace);
    CInterfacePtr<CAuswahlliste> selection = Selection(m_database, u"1,5");
    ASSERT_EQ(S_OK, selection->put_PWMFrequenz(0));
    ASSERT_EQ(S_OK, selection->put_Trace(trace ? VARIANT_TRUE : VARIANT_FALSE));
    EXPECT_EQ(static_cast<HRESULT>(0x800403EAu), Run(*selection.Get(), kListRunMotor, kListRunController));
    CErrorInformation info;
    ASSERT_TRUE(GetErrorInfo(info));
    EXPECT_EQ("ErzeugeListe", info.source);
    EXPECT_EQ("Die PWM-Frequenz fehlt", info.description);
    EXPECT_FALSE(m_rows);
    CBstr motor;
    ASSERT_EQ(S_OK, selection->get_motor(motor.Receive()));
    EXPECT_EQ("", motor.ToUtf8());
  }
}

TEST_F(AuswahllisteListRunTest, ParameterRowAndTheCandidatesKeys) {
  CInterfacePtr<CAuswahlliste> selection = Selection(m_database, u"1,5");
  ASSERT_EQ(S_OK, selection->put_Trace(VARIANT_TRUE));
  ASSERT_EQ(S_OK, Run(*selection.Get(), kListRunMotor, kListRunController));
  ASSERT_EQ(2, Count());
  CInterfacePtr<_Zeile> parameters = Row(CVariantValue(std::u16string_view(u"1")));
  ASSERT_TRUE(parameters);
  EXPECT_EQ(17, ValueCount(*parameters.Get()));
  EXPECT_TRUE(Row(CVariantValue(std::u16string_view(u"3"))));
  EXPECT_EQ("", ErrorText(*selection.Get()));
}

TEST_F(AuswahllisteListRunTest, NoPassingCandidate) {
  // Without an acceleration-time class every candidate gives the same line and no row.
  const std::string line = "Die Beschleunigungszeit fehlt\r\n";
  struct SCase {
    bool trace;
    int32_t rows;
    std::string errorText;
  };
  const SCase cases[] = {{false, 0, line + line + line + kNoCombination}, {true, 1, line + line + line}};
  for (const SCase& testCase : cases) {
    SCOPED_TRACE(testCase.trace);
    CInterfacePtr<CAuswahlliste> selection = Selection(m_database, u"");
    ASSERT_EQ(S_OK, selection->put_Trace(testCase.trace ? VARIANT_TRUE : VARIANT_FALSE));
    ASSERT_EQ(S_OK, Run(*selection.Get(), kListRunMotor, u"DQS010-1-NN:DQS010-1-NN:DQS010-1-NN"));
    EXPECT_EQ(testCase.rows, Count());
    EXPECT_EQ(testCase.errorText, ErrorText(*selection.Get()));
  }

  // A kind outside the list kinds tries the candidates without a step.
  CInterfacePtr<CAuswahlliste> selection = Selection(m_database, u"1,5");
  ASSERT_EQ(S_OK, Run(*selection.Get(), kListRunMotor, kListRunController, static_cast<Listenarten>(13)));
  EXPECT_EQ(0, Count());
  EXPECT_EQ(kNoCombination, ErrorText(*selection.Get()));
}

TEST_F(AuswahllisteListRunTest, PeakCurrentCountsAsAWholeNumber) {
  // I_max x 4.3 against Ipeak1: 40.5 counts as 40 (172 < 173), 41.5 as 42 (180.6 > 179); rounding
  // halves up would pass the first and truncating would drop the second.
  struct SCase {
    const char* maxCurrent;
    const char* controllerPeak;
    bool passes;
  };
  const SCase cases[] = {{"40.5", "173", false}, {"41.5", "179", true}};
  for (const SCase& testCase : cases) {
    SCOPED_TRACE(testCase.maxCurrent);
    const std::string statements = std::string("UPDATE TECHNISCHEDATEN SET WERT = '") + testCase.maxCurrent +
                                   "' WHERE TDID = 43 AND LFDNR = 19 AND TYPENSCHLUESSEL = 'SMP080C-____-_';"
                                   "UPDATE TECHNISCHEDATEN SET WERT = '" +
                                   testCase.controllerPeak +
                                   "' WHERE TDID = 44 AND LFDNR = 1 AND TYPENSCHLUESSEL = 'DQS010-_-__'";
    CTechDatabaseCopy database(statements.c_str());
    CInterfacePtr<CAuswahlliste> selection = Selection(database, u"1,5");
    ASSERT_EQ(S_OK, Run(*selection.Get(), kListRunMotor, kListRunController));
    EXPECT_EQ(testCase.passes, Count() > 0) << ErrorText(*selection.Get());
    EXPECT_EQ(testCase.passes ? "" : kNoCombination, ErrorText(*selection.Get()));
  }
}

TEST_F(AuswahllisteListRunTest, CoolingFactorOfTheSpecialFamilySetsTheLowerRatio) {
  CTechDatabaseCopy database(
      "UPDATE TECHNISCHEDATEN SET WERT = '1.25' WHERE TDID = 43 AND LFDNR = 12 "
      "AND TYPENSCHLUESSEL = 'SMW080C-____-_'");
  CInterfacePtr<CAuswahlliste> selection = Selection(database, u"1,5");
  ASSERT_EQ(S_OK, selection->put_CoolingType(ctsurface));
  ASSERT_EQ(S_OK, Run(*selection.Get(), u"SMW080C-3002-0", kListRunController));
  EXPECT_DOUBLE_EQ(1.5 / 1.25, CAuswahllisteTestAccess(*selection.Get()).FaktorIReglerMin());
}

TEST_F(AuswahllisteListRunTest, EqualRowsOfTheSameMotorEndItsCandidates) {
  // The second candidate's row equals the first in motor, SB and MKB: it goes again.
  CInterfacePtr<CAuswahlliste> selection = Selection(m_database, u"1,5");
  ASSERT_EQ(S_OK, Run(*selection.Get(), kListRunMotor, u"DQS010-1-NN:DQS010-1-NN:DQS010-1-NN"));
  ASSERT_EQ(1, Count());
  EXPECT_TRUE(Row(CVariantValue(std::u16string_view(u"1"))));
}

TEST_F(AuswahllisteListRunTest, AFailingBuilderLeavesNoRowBehind) {
  CInterfacePtr<CAuswahlliste> selection = Selection(m_database, u"1,5");
  CAuswahllisteTestAccess(*selection.Get()).SetRowBuilder(alServosyn, &AddsARowThenFailsOnce);
  g_scriptedCalls = 0;
  ASSERT_EQ(S_OK, Run(*selection.Get(), kListRunMotor, u"DQS010-1-NN:DQS010-1-NN"));
  EXPECT_EQ("SMP080C-3000-0: DQS010-1-NN: scripted failure\r\n", ErrorText(*selection.Get()));
  ASSERT_EQ(1, Count());
  // The second candidate's row under the key of its position.
  CInterfacePtr<_Zeile> byKey = Row(CVariantValue(std::u16string_view(u"1")));
  CInterfacePtr<_Zeile> byPosition = Row(CVariantValue(static_cast<int32_t>(1)));
  ASSERT_TRUE(byKey && byKey.Get() == byPosition.Get());
  CInterfacePtr<_Werte> werte;
  ASSERT_EQ(S_OK, byKey->get_Werte(werte.Receive()));
  CVariantValue index(std::u16string_view(u"Aufruf"));
  CInterfacePtr<_Wert> call;
  ASSERT_EQ(S_OK, werte->get_Item(index.Ptr(), call.Receive()));
  CVariantValue callNumber;
  ASSERT_EQ(S_OK, call->get_Value(callNumber.Ptr()));
  EXPECT_EQ(1, ToLong(callNumber.Get()));
}

// ---- the main spindle and S1 lists of the synchronous motors, the bounds of kinds 0-2 ----

// The scripted builders' settings and what they saw.
struct SScriptedBuilder {
  int calls = 0;
  // Main list: the one position (2-17) whose value is the call number; the others are 0.
  int32_t varyingPosition = 3;
  // S1 list: the reference current of the pre-pass, and the motor family whose real call adds
  // a row ("" for every motor).
  double referenceCurrent = 0.0;
  std::u16string rowFamily;
  std::string seen;
};
SScriptedBuilder g_builder;

// A main-list row: "motor" first, then 16 values.
void AddsAMainListRow(CAuswahlliste& selection, SRowBuilderCall& call) {
  ++g_builder.calls;
  CInterfacePtr<_Zeile> row = CInterfacePtr<_Zeile>::Adopt(new CZeile());
  AddColumn(*row.Get(), u"motor", u"", u"", CVariantValue(std::u16string_view(MotorCodeOf(selection))), 0,
            u"motor");
  for (int32_t position = 2; position <= 17; ++position) {
    const int32_t value = position == g_builder.varyingPosition ? g_builder.calls : 0;
    AddColumn(*row.Get(), u"v", u"", u"", CVariantValue(value), 0,
              Utf8ToUtf16('v' + std::to_string(position)));
  }
  AddNumberedRow(call.zeilen, std::move(row), call.zeilenNr);
}

// The S1 builder: the pre-pass stores the reference current, the real call adds one row.
void StoresTheReferenceOrAddsARow(CAuswahlliste& selection, SRowBuilderCall& call) {
  CAuswahllisteTestAccess access(selection);
  ++g_builder.calls;
  if (access.NurVorberechnung()) {
    access.SetIVorberechnung(g_builder.referenceCurrent);
    return;
  }
  if (!MotorCodeOf(selection).starts_with(g_builder.rowFamily)) return;
  CInterfacePtr<_Zeile> row = CInterfacePtr<_Zeile>::Adopt(new CZeile());
  AddColumn(*row.Get(), u"motor", u"", u"", CVariantValue(std::u16string_view(MotorCodeOf(selection))), 0,
            u"motor");
  AddNumberedRow(call.zeilen, std::move(row), call.zeilenNr);
}

// Kinds 0-2: the bounds the frame worked out for the candidate.
void NotesTheCurrentBounds(CAuswahlliste& selection, SRowBuilderCall& call) {
  CAuswahllisteTestAccess access(selection);
  ++g_builder.calls;
  g_builder.seen += ToText(access.LowerCurrentBound()) + " " + ToText(access.UpperCurrentBound()) + "|";
  CInterfacePtr<_Zeile> row = CInterfacePtr<_Zeile>::Adopt(new CZeile());
  AddColumn(*row.Get(), u"motor", u"", u"", CVariantValue(std::u16string_view(MotorCodeOf(selection))), 0,
            u"motor");
  AddNumberedRow(call.zeilen, std::move(row), call.zeilenNr);
}

TEST_F(AuswahllisteListRunTest, MainSpindleListCurrentChecks) {
  // I0 10 A against Icont2: 10 x 0.7 < Icont < 10 x 4.3, both strict; surface cooling 1.3 x 10 A.
  struct SCase {
    const char* name;
    const char* continuous;
    Coolingtypes cooling;
    bool passes;
    const char* errorText;
  };
  const SCase cases[] = {
      {"between the bounds", "20", ctnone, true, ""},
      {"at the lower bound", "7", ctnone, false, kNoCombination},
      {"at the upper bound", "43", ctnone, false, kNoCombination},
      {"above with surface cooling", "8", ctnone, true, ""},
      {"below with surface cooling", "8", ctsurface, false, kNoCombination},
      {"at the surface-cooled upper bound", "55.9", ctsurface, false, kNoCombination},
      {"below the surface-cooled upper bound", "55.8", ctsurface, true, ""},
  };
  for (const SCase& testCase : cases) {
    SCOPED_TRACE(testCase.name);
    const std::string statements = std::string("UPDATE TECHNISCHEDATEN SET WERT = '") + testCase.continuous +
                                   "' WHERE TDID = 44 AND LFDNR = 2 AND TYPENSCHLUESSEL = 'DQS010-_-__'";
    CTechDatabaseCopy database(statements.c_str());
    CInterfacePtr<CAuswahlliste> selection = Selection(database, u"1,5");
    ASSERT_EQ(S_OK, selection->put_CoolingType(testCase.cooling));
    CAuswahllisteTestAccess(*selection.Get()).SetRowBuilder(alHSPSyn, &AddsAMainListRow);
    g_builder = {};
    ASSERT_EQ(S_OK, Run(*selection.Get(), kListRunMotor, kListRunController, alHSPSyn));
    EXPECT_EQ(testCase.passes ? 1 : 0, Count());
    EXPECT_EQ(testCase.passes ? 1 : 0, g_builder.calls);
    EXPECT_EQ(testCase.errorText, ErrorText(*selection.Get()));
  }

  // A standstill current the motor lacks drops the candidate with the reason.
  CTechDatabaseCopy database(
      "DELETE FROM TECHNISCHEDATEN WHERE TDID = 43 AND LFDNR = 15 AND TYPENSCHLUESSEL = 'SMP080C-____-_'");
  CInterfacePtr<CAuswahlliste> selection = Selection(database, u"1,5");
  CAuswahllisteTestAccess(*selection.Get()).SetRowBuilder(alHSPSyn, &AddsAMainListRow);
  g_builder = {};
  ASSERT_EQ(S_OK, Run(*selection.Get(), kListRunMotor, kListRunController, alHSPSyn));
  EXPECT_EQ(0, g_builder.calls);
  EXPECT_EQ(std::string("SMP080C-3000-0: Parameter 'I_Stillstand_60' nicht gefunden!\r\n") + kNoCombination,
            ErrorText(*selection.Get()));
}

TEST_F(AuswahllisteListRunTest, MainListRowsThatRepeatTheRowBeforeEndTheMotor) {
  // Three controllers of one motor, then a second motor; every row differs from the one
  // before only at the varying position. Positions 3-16 count, 2 and 17 do not.
  struct SCase {
    int32_t varyingPosition;
    int32_t rows;
    int builderCalls;
  };
  const SCase cases[] = {{2, 2, 4}, {3, 6, 6}, {16, 6, 6}, {17, 2, 4}};
  for (const SCase& testCase : cases) {
    SCOPED_TRACE(testCase.varyingPosition);
    CInterfacePtr<CAuswahlliste> selection = Selection(m_database, u"1,5");
    CAuswahllisteTestAccess(*selection.Get()).SetRowBuilder(alHSPSyn, &AddsAMainListRow);
    g_builder = {};
    g_builder.varyingPosition = testCase.varyingPosition;
    CBstr motors(u"SMP080C-3000-0:SMW080C-3002-0"), controllers(u"DQS010-1-NN:DQS010-1-NN:DQS010-1-NN"),
        supply(kListRunSupply);
    ASSERT_EQ(S_OK, selection->ErzeugeListe(motors.Get(), controllers.Get(), supply.Get(), alHSPSyn, nullptr,
                                            m_rows.Receive()));
    EXPECT_EQ(testCase.builderCalls, g_builder.calls);
    ASSERT_EQ(testCase.rows, Count());
    // The keys stay the positions; the second motor's first row is always added.
    for (int32_t position = 1; position <= testCase.rows; ++position) {
      CInterfacePtr<_Zeile> byKey =
          Row(CVariantValue(std::u16string_view(Utf8ToUtf16(std::to_string(position)))));
      EXPECT_TRUE(byKey && byKey.Get() == Row(CVariantValue(position)).Get()) << position;
    }
    EXPECT_EQ("SMW080C-3002-0", ToText(RowValue(*Row(CVariantValue(testCase.rows)).Get(), u"motor").Get()));
  }
}

TEST_F(AuswahllisteListRunTest, S1ListSpeedAndReferenceCurrentChecks) {
  // Icont2 20 A: the lower test 0.7 x I_ref < 20; the upper 4.3 x I_ref > 20 only once the run
  // has met a second controller code, then for every candidate.
  struct SCase {
    const char* name;
    int16_t operatingSpeed;
    double referenceCurrent;
    const char16_t* controllers;
    int32_t rows;
    int builderCalls;
    std::string errorText;
  };
  const std::string noSpeed = "SMP080C-3000-0: Die Betriebsdrehzahl liegt über der Höchstdrehzahl\r\n";
  const SCase cases[] = {
      {"at the maximum speed", 6000, 10.0, u"DQS010-1-NN", 1, 2, ""},
      {"above the maximum speed", 6001, 10.0, u"DQS010-1-NN", 0, 0, noSpeed + kNoCombination},
      {"above the lower bound", 0, 28.6, u"DQS010-1-NN", 0, 1, kNoCombination},
      {"one controller code, low reference", 0, 4.0, u"DQS010-1-NN:DQS010-1-NN:DQS010-1-NN", 3, 6, ""},
      {"second controller code, low reference", 0, 4.0, u"DQS010-1-NN:DQS010-1-LK:DQS010-1-NN", 1, 4, ""},
      {"second controller code, high reference", 0, 10.0, u"DQS010-1-NN:DQS010-1-LK:DQS010-1-NN", 3, 6, ""},
      // No reference current: the message without motor code or line break, the motor ends.
      {"no reference current", 0, 0.0, u"DQS010-1-NN:DQS010-1-NN", 0, 1,
       std::string("Kein Dauerdrehmoment") + kNoCombination},
  };
  for (const SCase& testCase : cases) {
    SCOPED_TRACE(testCase.name);
    CInterfacePtr<CAuswahlliste> selection = Selection(m_database, u"1,5");
    ASSERT_EQ(S_OK, selection->put_Betriebsdrehzahl(testCase.operatingSpeed));
    CAuswahllisteTestAccess access(*selection.Get());
    access.SetRowBuilder(alS1Syn, &StoresTheReferenceOrAddsARow);
    g_builder = {};
    g_builder.referenceCurrent = testCase.referenceCurrent;
    ASSERT_EQ(S_OK, Run(*selection.Get(), kListRunMotor, testCase.controllers, alS1Syn));
    EXPECT_EQ(testCase.rows, Count());
    EXPECT_EQ(testCase.builderCalls, g_builder.calls);
    EXPECT_EQ(testCase.errorText, ErrorText(*selection.Get()));
    EXPECT_FALSE(access.NurVorberechnung());
  }

  // A motor whose real call adds no row ends with its number kept: the next motor's row has
  // the key 2.
  CInterfacePtr<CAuswahlliste> selection = Selection(m_database, u"1,5");
  CAuswahllisteTestAccess(*selection.Get()).SetRowBuilder(alS1Syn, &StoresTheReferenceOrAddsARow);
  g_builder = {};
  g_builder.referenceCurrent = 10.0;
  g_builder.rowFamily = u"SMW";
  CBstr motors(u"SMP080C-3000-0:SMW080C-3002-0"), controllers(u"DQS010-1-NN:DQS010-1-NN"),
      supply(kListRunSupply);
  ASSERT_EQ(S_OK, selection->ErzeugeListe(motors.Get(), controllers.Get(), supply.Get(), alS1Syn, nullptr,
                                          m_rows.Receive()));
  EXPECT_EQ(6, g_builder.calls);
  ASSERT_EQ(2, Count());
  EXPECT_TRUE(Row(CVariantValue(std::u16string_view(u"2"))));
  EXPECT_TRUE(Row(CVariantValue(std::u16string_view(u"3"))));
}

TEST_F(AuswahllisteListRunTest, RatedCurrentBoundsOfTheAsynchronousKinds) {
  // The rated current: "iq_nenn" 6 A, "iq_n1" 5 A for the spindle family ASP; SMW080C has
  // neither. Bounds are I x 0.7 and I x 4.3; "I_mag" 1 A keeps Icont2 20 A inside the window.
  CTechDatabaseCopy database(
      "INSERT INTO TECHDATDETAILDATEN (TDID, LFDNR, NAME, EINHEIT, NKS, HFOLGE, UFOLGE, "
      "ABHAENGIGVONFELDNUMMER, "
      "TYPENSCHLUESSEL, VORNNET, Auswahldaten) VALUES (43, 44, 'iq_nenn', 'A', '1', 10, 44, '1', 'SMP___44', "
      "'X', 'X'),"
      "(43, 45, 'iq_n1', 'A', '1', 10, 45, '1', 'SMP___45', 'X', 'X'),"
      "(43, 46, 'I_mag', 'A', '1', 10, 46, '1', 'SMP___46', 'X', 'X');"
      "INSERT INTO TECHNISCHEDATEN (TYPENSCHLUESSEL, TDID, LFDNR, ZUSATZKOMPONENTE, WERT, Status) VALUES "
      "('SMP080C-____-_', 43, 44, 'N/A', '6', 'F'), ('SMP080C-____-_', 43, 45, 'N/A', '5', 'F'),"
      "('SMP080C-____-_', 43, 46, 'N/A', '1', 'F');"
      "INSERT INTO TECHNISCHEDATEN (TYPENSCHLUESSEL, TDID, LFDNR, ZUSATZKOMPONENTE, WERT, SCHEITEL, Status) "
      "SELECT 'ASP080C-____-_', TDID, LFDNR, ZUSATZKOMPONENTE, WERT, SCHEITEL, Status FROM TECHNISCHEDATEN "
      "WHERE TYPENSCHLUESSEL = 'SMP080C-____-_' AND TDID = 43");
  CInterfacePtr<CAuswahlliste> selection = Selection(database, u"1,5");
  CAuswahllisteTestAccess(*selection.Get()).SetRowBuilder(alHSP, &NotesTheCurrentBounds);
  g_builder = {};
  CBstr motors(u"SMW080C-3002-0:SMP080C-3000-0:ASP080C-3000-0"), controllers(kListRunController),
      supply(kListRunSupply);
  ASSERT_EQ(S_OK, selection->ErzeugeListe(motors.Get(), controllers.Get(), supply.Get(), alHSP, nullptr,
                                          m_rows.Receive()));
  EXPECT_EQ("4.2 25.8|3.5 21.5|", g_builder.seen);
  EXPECT_EQ(2, Count());
  EXPECT_EQ("SMW080C-3002-0: Parameter 'iq_nenn' nicht gefunden!\r\n", ErrorText(*selection.Get()));
}

// The servo rows' repeat test compares the motor and "SB" as texts and the torque rounded to two
// digits. Values that differ in type or bits may still read as one text, and texts whose 8-bit
// forms are one; values whose texts differ must never count as a repeat.
TEST(RepeatsServoRowBeforeTest, ValuesCountAsTheirTexts) {
  auto text = [](std::u16string_view value) { return CVariantValue(value); };
  const char16_t lone[] = {u'M', static_cast<char16_t>(0xD800)};
  const char16_t otherLone[] = {u'M', static_cast<char16_t>(0xDC00)};
  struct SCase {
    const char* name;
    // The row before and the row after: motor, "SB", torque.
    CVariantValue motor[2], sb[2], torque[2];
    bool repeats;
  };
  const SCase cases[] = {
      {"equal",
       {text(u"SMP080C"), text(u"SMP080C")},
       {CVariantValue(300.0), CVariantValue(300.0)},
       {CVariantValue(12.0), CVariantValue(12.0)},
       true},
      {"other motor",
       {text(u"SMP080C"), text(u"SMP080D")},
       {CVariantValue(300.0), CVariantValue(300.0)},
       {CVariantValue(12.0), CVariantValue(12.0)},
       false},
      {"motor as a number of the same text",
       {text(u"300"), CVariantValue(300.0)},
       {CVariantValue(300.0), CVariantValue(300.0)},
       {CVariantValue(12.0), CVariantValue(12.0)},
       true},
      {"motors of two lone surrogates, one 8-bit form",
       {text({lone, 2}), text({otherLone, 2})},
       {CVariantValue(300.0), CVariantValue(300.0)},
       {CVariantValue(12.0), CVariantValue(12.0)},
       true},
      // 0.1 + 0.2 and 0.3 differ in their last bit; both read "0.3" with 15 digits.
      {"SB of other bits, one text",
       {text(u"SMP080C"), text(u"SMP080C")},
       {CVariantValue(0.3), CVariantValue(0.1 + 0.2)},
       {CVariantValue(12.0), CVariantValue(12.0)},
       true},
      {"SB 1e-15 apart, one text",
       {text(u"SMP080C"), text(u"SMP080C")},
       {CVariantValue(300.0), CVariantValue(300.0 * (1.0 + 1e-15))},
       {CVariantValue(12.0), CVariantValue(12.0)},
       true},
      {"SB 1e-12 apart",
       {text(u"SMP080C"), text(u"SMP080C")},
       {CVariantValue(300.0), CVariantValue(300.0 * (1.0 + 1e-12))},
       {CVariantValue(12.0), CVariantValue(12.0)},
       false},
      {"SB -0 and 0",
       {text(u"SMP080C"), text(u"SMP080C")},
       {CVariantValue(0.0), CVariantValue(-0.0)},
       {CVariantValue(12.0), CVariantValue(12.0)},
       true},
      {"SB as a text and as an integer",
       {text(u"SMP080C"), text(u"SMP080C")},
       {text(u"300"), CVariantValue(int32_t{300})},
       {CVariantValue(12.0), CVariantValue(12.0)},
       true},
      {"SB of a third and 0.333",
       {text(u"SMP080C"), text(u"SMP080C")},
       {CVariantValue(1.0 / 3.0), CVariantValue(0.333)},
       {CVariantValue(12.0), CVariantValue(12.0)},
       false},
      {"torque equal in two digits",
       {text(u"SMP080C"), text(u"SMP080C")},
       {CVariantValue(300.0), CVariantValue(300.0)},
       {CVariantValue(12.0), CVariantValue(12.004)},
       true},
      {"torque as a text",
       {text(u"SMP080C"), text(u"SMP080C")},
       {CVariantValue(300.0), CVariantValue(300.0)},
       {text(u"12.001"), CVariantValue(12.0)},
       true},
      // A torque that is no finite number raises where it is read, which is no repeat.
      {"torque not finite",
       {text(u"SMP080C"), text(u"SMP080C")},
       {CVariantValue(300.0), CVariantValue(300.0)},
       {CVariantValue(std::numeric_limits<double>::infinity()),
        CVariantValue(std::numeric_limits<double>::infinity())},
       false},
      {"torque of other two digits",
       {text(u"SMP080C"), text(u"SMP080C")},
       {CVariantValue(300.0), CVariantValue(300.0)},
       {CVariantValue(12.0), CVariantValue(12.006)},
       false},
  };
  const CDecimalSeparatorScope separator('.');
  for (const SCase& testCase : cases) {
    SCOPED_TRACE(testCase.name);
    CInterfacePtr<_Zeilen> rows = CInterfacePtr<_Zeilen>::Adopt(new CZeilen());
    for (int32_t side = 0; side < 2; ++side) {
      CInterfacePtr<_Zeile> row = CInterfacePtr<_Zeile>::Adopt(new CZeile());
      AddColumn(*row.Get(), u"Motortyp", u"Motor", u"", testCase.motor[side], 0, u"Motor");
      AddColumn(*row.Get(), u"Regelgerät", u"SB", u"%", testCase.sb[side], 0, u"SB");
      AddColumn(*row.Get(), u"Kurzzeitbetriebsdaten", u"Mkb", u"Nm", testCase.torque[side], 1, u"MKB");
      AddNumberedRow(*rows.Get(), std::move(row), side + 1);
    }
    EXPECT_EQ(testCase.repeats, RepeatsServoRowBefore(*rows.Get(), 2, u"MKB"));
  }
}

}  // namespace
