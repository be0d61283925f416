// AuswahllisteListRunTest.cpp - the list run of the servo list of the synchronous motors over
// the invented technical database: its start checks, the parameter row, the kind's current
// checks and the rows of its candidates.
//
// The worked combination SMP080C / DQS010 / DQV120 passes the checks: I0 10 A x 0.7 < Icont2 20 A
// and Imax 40 A x 4.3 > Ipeak1 30 A; in the class "1,5" it has one row.
#include "selection-library/interface/Auswahlliste.h"

#include "platform/automation/ErrorInfo.h"
#include "selection-library/interface/ResultCollections.h"
#include "selection-library/runtime-kit/BasicRuntime.h"
#include "selection-library/tests/AuswahllisteTestAccess.h"

#include <gtest/gtest.h>

#include <string>

namespace {

constexpr const char16_t* kWorkedMotor = u"SMP080C-3000-0";
constexpr const char16_t* kWorkedController = u"DQS010-1-NN";
constexpr const char16_t* kWorkedSupply = u"DQV120-1";
constexpr const char* kNoCombination = "Keine passende Kombination gefunden";

int g_scriptedCalls = 0;

// Adds a row under the row number, then fails on its first call only.
void AddsARowThenFailsOnce(CAuswahlliste&, SRowBuilderCall& call) {
  CInterfacePtr<_Zeile> row = CInterfacePtr<_Zeile>::Adopt(new CZeile());
  CInterfacePtr<_Werte> werte;
  RaiseIfFailed(row->get_Werte(werte.Receive()));
  CBstr element(u"Aufruf"), symbol, unit, valueKey(u"Aufruf");
  BSTR rawElement = element.Get(), rawSymbol = symbol.Get(), rawUnit = unit.Get(),
       rawValueKey = valueKey.Get();
  CVariantValue value(static_cast<int32_t>(g_scriptedCalls));
  int32_t digits = 0;
  CInterfacePtr<_Wert> added;
  RaiseIfFailed(
      werte->Add(&rawElement, &rawSymbol, &rawUnit, value.Ptr(), &digits, &rawValueKey, added.Receive()));
  CBstr key = CBstr::FromUtf8(ToText(static_cast<int32_t>(call.zeilenNr)));
  BSTR rawKey = key.Get();
  _Zeile* raw = row.Detach();
  CInterfacePtr<_Zeile> addedRow;
  const HRESULT hr = call.zeilen.Add(&raw, &rawKey, addedRow.Receive());
  if (raw != nullptr) raw->Release();
  RaiseIfFailed(hr);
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
    CBstr motorText(motor), controllerText(controllers), supply(kWorkedSupply);
    return selection.ErzeugeListe(motorText.Get(), controllerText.Get(), supply.Get(), kind, nullptr,
                                  m_rows.Receive());
  }

  int32_t Count() const {
    int32_t count = -1;
    EXPECT_EQ(S_OK, m_rows->get_Count(&count));
    return count;
  }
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

}  // namespace

TEST_F(AuswahllisteListRunTest, NoPwmFrequencyEndsTheRunBeforeAnyCandidate) {
  for (bool trace : {false, true}) {
    SCOPED_TRACE(trace);
    CInterfacePtr<CAuswahlliste> selection = Selection(m_database, u"1,5");
    ASSERT_EQ(S_OK, selection->put_PWMFrequenz(0));
    ASSERT_EQ(S_OK, selection->put_Trace(trace ? VARIANT_TRUE : VARIANT_FALSE));
    EXPECT_EQ(static_cast<HRESULT>(0x800403EAu), Run(*selection.Get(), kWorkedMotor, kWorkedController));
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
  ASSERT_EQ(S_OK, Run(*selection.Get(), kWorkedMotor, kWorkedController));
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
    ASSERT_EQ(S_OK, Run(*selection.Get(), kWorkedMotor, u"DQS010-1-NN:DQS010-1-NN:DQS010-1-NN"));
    EXPECT_EQ(testCase.rows, Count());
    EXPECT_EQ(testCase.errorText, ErrorText(*selection.Get()));
  }

  // A kind outside the list kinds tries the candidates without a step.
  CInterfacePtr<CAuswahlliste> selection = Selection(m_database, u"1,5");
  ASSERT_EQ(S_OK, Run(*selection.Get(), kWorkedMotor, kWorkedController, static_cast<Listenarten>(13)));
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
    ASSERT_EQ(S_OK, Run(*selection.Get(), kWorkedMotor, kWorkedController));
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
  ASSERT_EQ(S_OK, Run(*selection.Get(), u"SMW080C-3002-0", kWorkedController));
  EXPECT_DOUBLE_EQ(1.5 / 1.25, CAuswahllisteTestAccess(*selection.Get()).FaktorIReglerMin());
}

TEST_F(AuswahllisteListRunTest, EqualRowsOfTheSameMotorEndItsCandidates) {
  // The second candidate's row equals the first in motor, SB and MKB: it goes again.
  CInterfacePtr<CAuswahlliste> selection = Selection(m_database, u"1,5");
  ASSERT_EQ(S_OK, Run(*selection.Get(), kWorkedMotor, u"DQS010-1-NN:DQS010-1-NN:DQS010-1-NN"));
  ASSERT_EQ(1, Count());
  EXPECT_TRUE(Row(CVariantValue(std::u16string_view(u"1"))));
}

TEST_F(AuswahllisteListRunTest, AFailingBuilderLeavesNoRowBehind) {
  CInterfacePtr<CAuswahlliste> selection = Selection(m_database, u"1,5");
  CAuswahllisteTestAccess(*selection.Get()).SetRowBuilder(alServosyn, &AddsARowThenFailsOnce);
  g_scriptedCalls = 0;
  ASSERT_EQ(S_OK, Run(*selection.Get(), kWorkedMotor, u"DQS010-1-NN:DQS010-1-NN"));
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
