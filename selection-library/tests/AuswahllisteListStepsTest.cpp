// AuswahllisteListStepsTest.cpp - the candidate checks of the asynchronous, built-in torque,
// linear and high-speed spindle list kinds, with scripted row builders in the builder table.
//
// The invented range gives the controller DQS030 (30 A continuous, 60 A peak at 8 kHz; 36 A
// and 72 A at 4 kHz; I_Favg 30 A, i_FRM 90 A) and motors that pass their kind's checks with it:
// AMX100B (iq_nenn 10 A, I_mag 24 A: window sqrt(7² + 24²) = 25 A to 43 A), QRV2345, YVN050,
// ZVT050 and HSM120A (820 / 10 ohm = 82 A braking current against min(94.245 A, 90 A)).
#include "selection-library/interface/Auswahlliste.h"

#include "platform/automation/ErrorInfo.h"
#include "selection-library/interface/ResultCollections.h"
#include "selection-library/interface/internal/ResultRows.h"
#include "selection-library/runtime-kit/BasicRuntime.h"
#include "selection-library/tests/AuswahllisteTestAccess.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <utility>
#include <vector>

namespace {

constexpr const char16_t* kListStepController = u"DQS030-1-NN";
constexpr const char16_t* kListStepSupply = u"DQV120-1";
constexpr const char* kListStepNothingFound = "Keine passende Kombination gefunden";

// What one call of the scripted builder does: raise the error (when not 0) or give a row of
// "motor" and the values.
struct SScriptStep {
  int32_t error = 0;
  std::vector<std::pair<std::u16string, double>> values;
};

struct SScript {
  std::vector<SScriptStep> steps;
  size_t next = 0;
  // The variants of the calls, in order.
  std::vector<double> variants;
};
SScript g_script;

// The steps in turn; the last one repeats when the script runs out.
void ScriptedBuilder(CAuswahlliste& selection, SRowBuilderCall& call) {
  g_script.variants.push_back(call.variant);
  const SScriptStep& step = g_script.steps[std::min(g_script.next++, g_script.steps.size() - 1)];
  if (step.error == kErrorRowBuilder) RaiseError(step.error, "ActiveList", "DQS030-1-NN: scripted failure");
  if (step.error != 0) RaiseError(step.error, "ActiveList", "S1-Fehler");
  CInterfacePtr<_Zeile> row = CInterfacePtr<_Zeile>::Adopt(new CZeile());
  AddColumn(*row.Get(), u"Motor", u"", u"", CVariantValue(std::u16string_view(MotorCodeOf(selection))), 0,
            u"motor");
  for (const auto& [key, value] : step.values)
    AddColumn(*row.Get(), key, u"", u"", CVariantValue(value), 2, key);
  AddNumberedRow(call.zeilen, std::move(row), call.zeilenNr);
}

// A main-list row: 16 values after "motor", all equal to value.
SScriptStep ListStepMainRow(double value) {
  SScriptStep step;
  for (int position = 2; position <= 17; ++position)
    step.values.emplace_back(Utf8ToUtf16('v' + std::to_string(position)), value);
  return step;
}
SScriptStep ListStepFailure(int32_t error) { return SScriptStep{error, {}}; }

class AuswahllisteListStepsTest : public ::testing::Test {
protected:
  // A selection on the database with the scripted builder for the kind, PWM 8 kHz, the class
  // "1,5", RVJAnordnung "false" and kind 1's factors set.
  CInterfacePtr<CAuswahlliste> Selection(const CTechDatabaseCopy& database, Listenarten kind,
                                         std::vector<SScriptStep> steps) {
    CInterfacePtr<CAuswahlliste> selection = database.OpenSelection();
    EXPECT_EQ(S_OK, selection->put_PWMFrequenz(8));
    CBstr time(u"1,5"), arrangement(u"false");
    BSTR rawTime = time.Get(), rawArrangement = arrangement.Get();
    EXPECT_EQ(S_OK, selection->put_Beschleunigungszeit(&rawTime));
    EXPECT_EQ(S_OK, selection->put_RVJAnordnung(&rawArrangement));
    EXPECT_EQ(S_OK, selection->put_Faktor_KZ_10s(2.0));
    EXPECT_EQ(S_OK, selection->put_Faktor_KZ_60s(1.5));
    EXPECT_EQ(S_OK, selection->put_Betriebsdrehzahl(3000));
    CAuswahllisteTestAccess(*selection.Get()).SetRowBuilder(kind, &ScriptedBuilder);
    g_script = {};
    g_script.steps = std::move(steps);
    return selection;
  }

  HRESULT Run(CAuswahlliste& selection, std::u16string_view motors, std::u16string_view controllers,
              Listenarten kind) {
    return RunListOf(selection, motors, controllers, kListStepSupply, kind, m_rows);
  }

  int32_t Count() const { return RowCountOf(*m_rows.Get()); }
  CInterfacePtr<_Zeile> Row(int32_t position) const {
    CVariantValue index(position);
    CInterfacePtr<_Zeile> row;
    EXPECT_EQ(S_OK, m_rows->get_Item(index.Ptr(), row.Receive()));
    return row;
  }
  // The rows' keys are their positions.
  void ExpectKeysArePositions() const {
    for (int32_t position = 1; position <= Count(); ++position) {
      CVariantValue key(std::u16string_view(Utf8ToUtf16(std::to_string(position))));
      CInterfacePtr<_Zeile> byKey;
      EXPECT_EQ(S_OK, m_rows->get_Item(key.Ptr(), byKey.Receive())) << position;
      EXPECT_TRUE(byKey && byKey.Get() == Row(position).Get()) << position;
    }
  }
  static int32_t RowNumberOf(_Zeile& row) {
    int32_t number = -1;
    EXPECT_EQ(S_OK, row.get_RowNumber(&number));
    return number;
  }
  double ValueOf(int32_t position, std::u16string_view key) const {
    return ToDouble(RowValue(*Row(position).Get(), key).Get());
  }

  CDecimalSeparatorScope m_separator{'.'};
  CTechDatabaseCopy m_database;
  CInterfacePtr<_Zeilen> m_rows;
};

// The controller's item, formatted with 13 decimals so the text keeps every digit given.
std::string ControllerUpdate(int lfdnr, const char* value) {
  return std::string("UPDATE TECHNISCHEDATEN SET WERT = '") + value +
         "' WHERE TDID = 44 AND LFDNR = " + std::to_string(lfdnr) + " AND TYPENSCHLUESSEL = 'DQS030-_-__';" +
         "UPDATE TECHDATDETAILDATEN SET NKS = '13' WHERE TDID = 44 AND LFDNR = " + std::to_string(lfdnr) +
         ";";
}
std::string MotorUpdate(const char* pattern, int tdid, int lfdnr, const char* value) {
  return std::string("UPDATE TECHNISCHEDATEN SET WERT = '") + value +
         "' WHERE TDID = " + std::to_string(tdid) + " AND LFDNR = " + std::to_string(lfdnr) +
         " AND TYPENSCHLUESSEL = '" + pattern + "';";
}

// ---- the asynchronous motors ----

TEST_F(AuswahllisteListStepsTest, AsynchronousMainListWindowIsStrictOnBothSides) {
  // sqrt(7² + 24²) = 25 A and 10 A x 4.3 = 43 A; Icont is read back from its 15-digit text.
  struct SCase {
    const char* continuous;
    bool passes;
  };
  const SCase cases[] = {
      {"25", false}, {"25.0000000000001", true}, {"43", false}, {"42.9999999999999", true}};
  for (const SCase& testCase : cases) {
    SCOPED_TRACE(testCase.continuous);
    CTechDatabaseCopy database(ControllerUpdate(2, testCase.continuous).c_str());
    CInterfacePtr<CAuswahlliste> selection = Selection(database, alHSP, {ListStepMainRow(1.0)});
    ASSERT_EQ(S_OK, Run(*selection.Get(), u"AMX100B-0150-0", kListStepController, alHSP));
    EXPECT_EQ(testCase.passes ? 1 : 0, Count());
    EXPECT_EQ(testCase.passes ? 1u : 0u, g_script.variants.size());
    EXPECT_EQ(testCase.passes ? "" : kListStepNothingFound, ErrorStringOf(*selection.Get()));
  }
}

TEST_F(AuswahllisteListStepsTest, MainListRowEqualToTheMotorsRowBeforeEndsTheMotor) {
  // Kinds 0, 6 and 10: the second controller's row equals the first in positions 3-16, so the
  // third controller is not tried.
  struct SCase {
    Listenarten kind;
    const char16_t* motor;
  };
  const SCase cases[] = {
      {alHSP, u"AMX100B-0150-0"}, {alHSPQRV, u"QRV2345-1"}, {alHSPQXZHS, u"HSM120A-0300-0"}};
  for (const SCase& testCase : cases) {
    SCOPED_TRACE(testCase.kind);
    CInterfacePtr<CAuswahlliste> selection = Selection(m_database, testCase.kind, {ListStepMainRow(1.0)});
    ASSERT_EQ(S_OK,
              Run(*selection.Get(), testCase.motor, u"DQS030-1-NN:DQS030-1-NN:DQS030-1-NN", testCase.kind));
    EXPECT_EQ(1, Count());
    EXPECT_EQ(2u, g_script.variants.size());
    ExpectKeysArePositions();
    EXPECT_EQ("", ErrorStringOf(*selection.Get()));
  }
}

TEST_F(AuswahllisteListStepsTest, S1ListShowsTheBestOverloadClasses) {
  auto classRow = [](double torque, double shortTime) {
    return SScriptStep{0, {{u"Mdn1", torque}, {u"Mkz(10s)", shortTime}, {u"Md0", 1.0}, {u"Mkb0", 1.0}}};
  };
  const SScriptStep noTorque = ListStepFailure(kErrorS1NoTorqueCurrent);
  struct SCase {
    const char* name;
    std::vector<SScriptStep> classes;
    // The overload classes of the rows shown, in order.
    std::vector<int32_t> shown;
  };
  const SCase cases[] = {
      {"equal continuous torque, class 1 strongest for short times",
       {classRow(5, 9), classRow(5, 8), classRow(5, 7)},
       {1}},
      {"classes 1 and 2 without torque-forming current", {noTorque, noTorque, classRow(5, 7)}, {3}},
      {"class 3 without torque-forming current", {classRow(5, 9), classRow(6, 8), noTorque}, {}},
      {"each class better in one torque", {classRow(4, 9), classRow(5, 8), classRow(6, 7)}, {1, 2, 3}},
  };
  for (const SCase& testCase : cases) {
    SCOPED_TRACE(testCase.name);
    CTechDatabaseCopy database;
    CInterfacePtr<CAuswahlliste> selection = Selection(database, alS1, testCase.classes);
    ASSERT_EQ(S_OK, Run(*selection.Get(), u"AMX100B-0150-0", kListStepController, alS1));
    EXPECT_EQ((std::vector<double>{1.0, 2.0, 3.0}), g_script.variants);
    ASSERT_EQ(static_cast<int32_t>(testCase.shown.size()), Count());
    for (size_t index = 0; index < testCase.shown.size(); ++index)
      EXPECT_EQ(testCase.shown[index], RowNumberOf(*Row(static_cast<int32_t>(index) + 1).Get()));
    ExpectKeysArePositions();
    // No message: the classes that gave rows still count as found.
    EXPECT_EQ("", ErrorStringOf(*selection.Get()));
  }
}

TEST_F(AuswahllisteListStepsTest, S1ListFactorOfZeroEndsTheRun) {
  struct SCase {
    HRESULT (CAuswahlliste::*put)(double);
    const char* description;
  };
  const SCase cases[] = {{&CAuswahlliste::put_Faktor_KZ_10s, "Der Kurzzeitfaktor 10 s fehlt"},
                         {&CAuswahlliste::put_Faktor_KZ_60s, "Der Kurzzeitfaktor 60 s fehlt"},
                         {nullptr, "Die Betriebsdrehzahl fehlt"}};
  for (const SCase& testCase : cases) {
    SCOPED_TRACE(testCase.description);
    CInterfacePtr<CAuswahlliste> selection = Selection(m_database, alS1, {ListStepMainRow(1.0)});
    if (testCase.put != nullptr)
      ASSERT_EQ(S_OK, (selection.Get()->*testCase.put)(0.0));
    else
      ASSERT_EQ(S_OK, selection->put_Betriebsdrehzahl(0));
    EXPECT_EQ(static_cast<HRESULT>(0x800403EAu),
              Run(*selection.Get(), u"AMX100B-0150-0", kListStepController, alS1));
    CErrorInformation info;
    ASSERT_TRUE(GetErrorInfo(info));
    EXPECT_EQ("ErzeugeListe", info.source);
    EXPECT_EQ(testCase.description, info.description);
    EXPECT_FALSE(m_rows);
    EXPECT_TRUE(g_script.variants.empty());
    // A kind without the factor checks runs.
    ASSERT_EQ(S_OK, Run(*selection.Get(), u"AMX100B-0150-0", kListStepController, alHSP));
  }
}

TEST_F(AuswahllisteListStepsTest, ServoListOfTheAsynchronousMotors) {
  // Variant 1 not served: variant 2's row takes the candidate's own number, after the rows of
  // the candidate before.
  const SScriptStep notServed = ListStepFailure(kErrorRowNotServed);
  CInterfacePtr<CAuswahlliste> selection = Selection(m_database, alServo,
                                                     {{0, {{u"SB", 100}, {u"MKB0", 5}}},
                                                      {0, {{u"SB", 90}, {u"MKB0", 4}}},
                                                      notServed,
                                                      {0, {{u"SB", 80}, {u"MKB0", 3}}}});
  ASSERT_EQ(S_OK, Run(*selection.Get(), u"AMX100B-0150-0", u"DQS030-1-NN:DQS030-1-NN", alServo));
  ASSERT_EQ(3, Count());
  ExpectKeysArePositions();
  EXPECT_EQ(80.0, ValueOf(3, u"SB"));
  EXPECT_EQ(2, RowNumberOf(*Row(3).Get()));
  EXPECT_EQ("", ErrorStringOf(*selection.Get()));

  // RVJAnordnung never set is its empty default, the single motor: the candidate is tried as
  // with "false". A text that is no Boolean ends the run with a type error.
  CInterfacePtr<CAuswahlliste> unset = m_database.OpenSelection();
  ASSERT_EQ(S_OK, unset->put_PWMFrequenz(8));
  CBstr time(u"1,5");
  BSTR rawTime = time.Get();
  ASSERT_EQ(S_OK, unset->put_Beschleunigungszeit(&rawTime));
  CAuswahllisteTestAccess(*unset.Get()).SetRowBuilder(alServo, &ScriptedBuilder);
  g_script = {};
  g_script.steps = {{0, {{u"SB", 100}, {u"MKB0", 5}}}};
  ASSERT_EQ(S_OK, Run(*unset.Get(), u"AMX100B-0150-0", kListStepController, alServo));
  EXPECT_EQ(1, Count());
  EXPECT_EQ("", ErrorStringOf(*unset.Get()));
  CBstr noBoolean(u"maybe");
  BSTR rawNoBoolean = noBoolean.Get();
  ASSERT_EQ(S_OK, unset->put_RVJAnordnung(&rawNoBoolean));
  EXPECT_EQ(HResultOfErrorNumber(kErrorTypeMismatch),
            Run(*unset.Get(), u"AMX100B-0150-0", kListStepController, alServo));
}

// ---- the two-row servo rule (kinds 8 and 12) ----

TEST_F(AuswahllisteListStepsTest, TwoRowServoRule) {
  struct SCase {
    const char* name;
    std::vector<SScriptStep> steps;
    int32_t rows;
    std::vector<int32_t> rowNumbers;
    std::string errorText;
  };
  const std::string failureLine = "QRV2345-1: DQS030-1-NN: scripted failure\r\n";
  const SCase cases[] = {
      {"equal SB: one row", {{0, {{u"SB", 100}, {u"MKB", 5}}}}, 1, {1}, ""},
      {"different SB: two rows",
       {{0, {{u"SB", 100}, {u"MKB", 5}}}, {0, {{u"SB", 90}, {u"MKB", 5}}}},
       2,
       {1, 2},
       ""},
      // The first candidate's second call fails: none of its rows stays; the second candidate's
      // row has the key 1.
      {"second call fails",
       {{0, {{u"SB", 100}, {u"MKB", 5}}},
        ListStepFailure(kErrorRowBuilder),
        {0, {{u"SB", 100}, {u"MKB", 6}}}},
       1,
       {1},
       failureLine},
  };
  for (Listenarten kind : {alServoQRV, alServoQXZHS}) {
    const std::u16string motor = kind == alServoQRV ? u"QRV2345-1" : u"HSM120A-0300-0";
    for (const SCase& testCase : cases) {
      SCOPED_TRACE(std::string(testCase.name) + " kind " + std::to_string(kind));
      CInterfacePtr<CAuswahlliste> selection = Selection(m_database, kind, testCase.steps);
      ASSERT_EQ(S_OK, Run(*selection.Get(), motor, u"DQS030-1-NN:DQS030-1-NN", kind));
      // Equal rows of one motor end it after its first candidate.
      ASSERT_EQ(testCase.rows, Count());
      for (size_t index = 0; index < testCase.rowNumbers.size(); ++index)
        EXPECT_EQ(testCase.rowNumbers[index], RowNumberOf(*Row(static_cast<int32_t>(index) + 1).Get()));
      ExpectKeysArePositions();
      std::string expected = testCase.errorText;
      if (kind == alServoQXZHS && !expected.empty()) expected.replace(0, 9, "HSM120A-0300-0");
      EXPECT_EQ(expected, ErrorStringOf(*selection.Get()));
    }
  }
}

// ---- the built-in torque motors ----

TEST_F(AuswahllisteListStepsTest, TorqueMotorWithoutRatedCurrentIsDroppedWithItsName) {
  // The message line names the item that could not be read; the run goes on.
  struct SCase {
    const char* statement;
    std::string errorText;
  };
  const SCase cases[] = {
      {"DELETE FROM TECHNISCHEDATEN WHERE TDID = 43 AND LFDNR = 66 AND TYPENSCHLUESSEL = 'XWG2345-_'",
       "QRV2345-1: Parameter 'Iq_nenn' nicht gefunden!\r\n"},
      {"UPDATE TECHNISCHEDATEN SET WERT = 'zehn' WHERE TDID = 43 AND LFDNR = 66 AND TYPENSCHLUESSEL = "
       "'XWG2345-_'",
       "QRV2345-1: Iq_nenn: " + RuntimeErrorDescription(kErrorTypeMismatch) + "\r\n"},
  };
  for (const SCase& testCase : cases) {
    SCOPED_TRACE(testCase.statement);
    CTechDatabaseCopy database(testCase.statement);
    CInterfacePtr<CAuswahlliste> selection = Selection(database, alHSPQRV, {ListStepMainRow(1.0)});
    ASSERT_EQ(S_OK, Run(*selection.Get(), u"QRV2345-1", kListStepController, alHSPQRV));
    EXPECT_EQ(0, Count());
    EXPECT_TRUE(g_script.variants.empty());
    EXPECT_EQ(testCase.errorText + kListStepNothingFound, ErrorStringOf(*selection.Get()));
  }
}

// ---- the linear motors ----

TEST_F(AuswahllisteListStepsTest, LinearMotorCurrentWindow) {
  // fUmgeb 80 % of 10 A: Ieff 8 A, lower bound 5.6 A against the unchanged Icont; ZVT050's
  // mounting factor 1.2 makes it 6.72 A.
  struct SCase {
    const char16_t* motor;
    const char* continuous;
    bool passes;
  };
  const SCase cases[] = {{u"YVN050-0100", "5.6", false},
                         {u"YVN050-0100", "5.61", true},
                         {u"ZVT050-0100", "6.72", false},
                         {u"ZVT050-0100", "6.73", true}};
  for (const SCase& testCase : cases) {
    SCOPED_TRACE(Utf16ToUtf8(testCase.motor) + " " + testCase.continuous);
    CTechDatabaseCopy database(ControllerUpdate(2, testCase.continuous).c_str());
    CInterfacePtr<CAuswahlliste> selection =
        Selection(database, alServoRVJ, {{0, {{u"Fmax", 300}, {u"VFmax", 2}}}});
    ASSERT_EQ(S_OK, selection->put_fUmgeb(80.0));
    CBstr mounting(u"Standard");
    ASSERT_EQ(S_OK, selection->put_Anbauart(mounting.Get()));
    ASSERT_EQ(S_OK, Run(*selection.Get(), testCase.motor, kListStepController, alServoRVJ));
    EXPECT_EQ(testCase.passes ? 1 : 0, Count());
    EXPECT_EQ(testCase.passes ? "" : kListStepNothingFound, ErrorStringOf(*selection.Get()));
  }
}

TEST_F(AuswahllisteListStepsTest, LinearMotorRowsAreSortedAndUnserved) {
  auto forceRow = [](double force, double velocity) {
    return SScriptStep{0, {{u"Fmax", force}, {u"VFmax", velocity}}};
  };
  // The builder does not serve the second pair: no row, no message.
  CInterfacePtr<CAuswahlliste> selection =
      Selection(m_database, alServoRVJ,
                {forceRow(300, 2), ListStepFailure(kErrorRowNotServed), forceRow(100, 5), forceRow(300, 1)});
  CBstr mounting(u"Standard");
  ASSERT_EQ(S_OK, selection->put_Anbauart(mounting.Get()));
  ASSERT_EQ(S_OK, Run(*selection.Get(), u"YVN050-0100:ZVT050-0100", u"DQS030-1-NN:DQS030-1-NN", alServoRVJ));
  // Nothing is found under a key after the sort.
  ASSERT_EQ(3, Count());
  CVariantValue key(std::u16string_view(u"1"));
  CInterfacePtr<_Zeile> byKey;
  EXPECT_NE(S_OK, m_rows->get_Item(key.Ptr(), byKey.Receive()));
  const double expected[][2] = {{100, 5}, {300, 1}, {300, 2}};
  for (int32_t position = 1; position <= 3; ++position) {
    SCOPED_TRACE(position);
    EXPECT_EQ(expected[position - 1][0], ValueOf(position, u"Fmax"));
    EXPECT_EQ(expected[position - 1][1], ValueOf(position, u"VFmax"));
    EXPECT_EQ(1, RowNumberOf(*Row(position).Get()));
  }
  EXPECT_EQ("", ErrorStringOf(*selection.Get()));
}

// ---- the built-in high-speed spindle motors ----

TEST_F(AuswahllisteListStepsTest, SpindleBrakingCurrentCheck) {
  // IB = IK = 820 / 10 = 82 A; IL = min(3.1415 x 30 = 94.245, i_FRM); IR = Fak_i_kurz x 82.
  struct SCase {
    const char* rating;
    const char* factor;
    bool passes;
  };
  const SCase cases[] = {
      {"90", "1", true}, {"90", "1.1", false}, {"82", "1", true}, {"81.9", "1", false}, {"90", "1.09", true}};
  const SScriptStep servoRow{0, {{u"SB", 100}, {u"MKB", 5}}};
  for (Listenarten kind : {alHSPQXZHS, alS1QXZHS, alServoQXZHS}) {
    for (const SCase& testCase : cases) {
      SCOPED_TRACE(std::to_string(kind) + " i_FRM " + testCase.rating + " Fak_i_kurz " + testCase.factor);
      const std::string statements = "UPDATE TECHNISCHEDATEN SET WERT = '" + std::string(testCase.rating) +
                                     "' WHERE TDID = 44 AND LFDNR = 61;" +
                                     MotorUpdate("HSM120A-____-_", 43, 76, testCase.factor);
      CTechDatabaseCopy database(statements.c_str());
      CInterfacePtr<CAuswahlliste> selection =
          Selection(database, kind, {kind == alServoQXZHS ? servoRow : ListStepMainRow(1.0)});
      ASSERT_EQ(S_OK, Run(*selection.Get(), u"HSM120A-0300-0", kListStepController, kind));
      EXPECT_EQ(testCase.passes ? 1 : 0, Count());
      EXPECT_EQ(testCase.passes ? "" : kListStepNothingFound, ErrorStringOf(*selection.Get()));
    }
  }
}

TEST_F(AuswahllisteListStepsTest, SpindleWithoutBrakingResistanceIsDroppedWithAMessage) {
  CTechDatabaseCopy database(MotorUpdate("HSM120A-____-_", 43, 74, "0").c_str());
  for (Listenarten kind : {alHSPQXZHS, alS1QXZHS, alServoQXZHS}) {
    SCOPED_TRACE(kind);
    CInterfacePtr<CAuswahlliste> selection = Selection(database, kind, {ListStepMainRow(1.0)});
    ASSERT_EQ(S_OK, Run(*selection.Get(), u"HSM120A-0300-0", kListStepController, kind));
    EXPECT_EQ(0, Count());
    EXPECT_TRUE(g_script.variants.empty());
    EXPECT_EQ(
        "HSM120A-0300-0: " + RuntimeErrorDescription(kErrorDivisionByZero) + "\r\n" + kListStepNothingFound,
        ErrorStringOf(*selection.Get()));
  }
}

TEST_F(AuswahllisteListStepsTest, SpindleServoWindowReadsTheStored4kHzValues) {
  // 36 A > 0.7 x 10 A and 4.3 x 30 A > 72 A at every PWM setting; the 8 kHz values do not count.
  for (int16_t pwm : {4, 8, 16}) {
    SCOPED_TRACE(pwm);
    const std::string statements =
        ControllerUpdate(2, "1") + ControllerUpdate(1, "1000") +
        "INSERT INTO TECHDATDETAILDATEN (TDID, LFDNR, NAME, EINHEIT, NKS, HFOLGE, UFOLGE, "
        "ABHAENGIGVONFELDNUMMER, TYPENSCHLUESSEL, VORNNET, Auswahldaten) VALUES "
        "(44, 80, 'Icont2_16kHz', 'A', '1', 10, 80, '1', 'DQS___80', 'X', 'X');"
        "INSERT INTO TECHNISCHEDATEN (TYPENSCHLUESSEL, TDID, LFDNR, ZUSATZKOMPONENTE, "
        "WERT, Status) VALUES ('DQS030-_-__', 44, 80, 'N/A', '1', 'F');";
    CTechDatabaseCopy database(statements.c_str());
    CInterfacePtr<CAuswahlliste> selection =
        Selection(database, alServoQXZHS, {{0, {{u"SB", 100}, {u"MKB", 5}}}});
    ASSERT_EQ(S_OK, selection->put_PWMFrequenz(pwm));
    ASSERT_EQ(S_OK, Run(*selection.Get(), u"HSM120A-0300-0", kListStepController, alServoQXZHS));
    EXPECT_EQ(1, Count());
  }
}

TEST_F(AuswahllisteListStepsTest, TorqueMotorSaturationAllowsEquality) {
  // QRV motors: Iq_nenn x f_satt_XWG 2.0 against the controller's 60 A peak current; the window
  // 0.7 x Iq < 30 A < 4.3 x Iq holds for both currents.
  struct SCase {
    Listenarten kind;
    const char* rated;
    bool passes;
  };
  const SScriptStep servoRow{0, {{u"SB", 100}, {u"MKB", 5}}};
  const SCase cases[] = {{alHSPQRV, "30", true},
                         {alHSPQRV, "30.01", false},
                         {alServoQRV, "30", true},
                         {alServoQRV, "30.01", false}};
  for (const SCase& testCase : cases) {
    SCOPED_TRACE(std::to_string(testCase.kind) + " " + testCase.rated);
    CTechDatabaseCopy database(MotorUpdate("XWG2345-_", 43, 66, testCase.rated).c_str());
    CInterfacePtr<CAuswahlliste> selection =
        Selection(database, testCase.kind, {testCase.kind == alServoQRV ? servoRow : ListStepMainRow(1.0)});
    ASSERT_EQ(S_OK, Run(*selection.Get(), u"QRV2345-1", kListStepController, testCase.kind));
    EXPECT_EQ(testCase.passes ? 1 : 0, Count());
    EXPECT_EQ(testCase.passes ? "" : kListStepNothingFound, ErrorStringOf(*selection.Get()));
  }
}

// The S1 builders of kinds 7 and 11: the pre-pass stores 10 A as reference current; the real
// call adds a row and then fails when the script says so.
bool g_s1BuilderFails = false;
void ScriptedS1Builder(CAuswahlliste& selection, SRowBuilderCall& call) {
  CAuswahllisteTestAccess access(selection);
  g_script.variants.push_back(call.variant);
  if (access.NurVorberechnung()) {
    access.SetIVorberechnung(10.0);
    return;
  }
  CInterfacePtr<_Zeile> row = CInterfacePtr<_Zeile>::Adopt(new CZeile());
  AddColumn(*row.Get(), u"Motor", u"", u"", CVariantValue(std::u16string_view(MotorCodeOf(selection))), 0,
            u"motor");
  AddNumberedRow(call.zeilen, std::move(row), call.zeilenNr);
  if (g_s1BuilderFails) {
    g_s1BuilderFails = false;
    RaiseError(kErrorRowBuilder, "ActiveList", "DQS030-1-NN: scripted failure");
  }
}

TEST_F(AuswahllisteListStepsTest, S1ListsOfTorqueAndSpindleMotors) {
  // The speed limit: "n_max" 3000 of QRV2345; the smaller of 20000 and "n_max_mech" 18000 of
  // HSM120A. Equal passes.
  struct SCase {
    Listenarten kind;
    const char16_t* motor;
    int16_t speed;
    bool builderFails;
    int32_t rows;
    std::string errorText;
  };
  const std::string tooFast = ": Die Betriebsdrehzahl liegt über der Höchstdrehzahl\r\n";
  const std::string failure = ": DQS030-1-NN: scripted failure\r\n";
  const SCase cases[] = {
      {alS1QRV, u"QRV2345-1", 3000, false, 1, ""},
      {alS1QRV, u"QRV2345-1", 3001, false, 0, "QRV2345-1" + tooFast + kListStepNothingFound},
      {alS1QXZHS, u"HSM120A-0300-0", 18000, false, 1, ""},
      {alS1QXZHS, u"HSM120A-0300-0", 18001, false, 0, "HSM120A-0300-0" + tooFast + kListStepNothingFound},
      // The first candidate's builder adds a row and fails: the row goes, the second
      // candidate's row has the key 1.
      {alS1QRV, u"QRV2345-1", 3000, true, 1, "QRV2345-1" + failure},
      {alS1QXZHS, u"HSM120A-0300-0", 3000, true, 1, "HSM120A-0300-0" + failure},
  };
  for (const SCase& testCase : cases) {
    SCOPED_TRACE(std::to_string(testCase.kind) + " " + std::to_string(testCase.speed));
    CInterfacePtr<CAuswahlliste> selection = Selection(m_database, testCase.kind, {});
    CAuswahllisteTestAccess access(*selection.Get());
    access.SetRowBuilder(testCase.kind, &ScriptedS1Builder);
    g_s1BuilderFails = testCase.builderFails;
    ASSERT_EQ(S_OK, selection->put_Betriebsdrehzahl(testCase.speed));
    const std::u16string controllers =
        testCase.builderFails ? u"DQS030-1-NN:DQS030-1-NN" : kListStepController;
    ASSERT_EQ(S_OK, Run(*selection.Get(), testCase.motor, controllers, testCase.kind));
    EXPECT_EQ(testCase.rows, Count());
    ExpectKeysArePositions();
    EXPECT_EQ(testCase.errorText, ErrorStringOf(*selection.Get()));
    EXPECT_FALSE(access.NurVorberechnung());
  }
}

TEST_F(AuswahllisteListStepsTest, AsynchronousServoWindow) {
  // sqrt(7² + 24²) = 25 A against Icont 30 A (equality passes); I_max 30 A x 4.3 = 129 A against
  // the peak current (equality drops). A motor pair halves both controller currents; the empty
  // arrangement is a single motor.
  struct SCase {
    const char* continuous;
    const char* peak;
    const char16_t* arrangement;
    bool passes;
  };
  const SCase cases[] = {{"25", "60", u"false", true},   {"24.9", "60", u"false", false},
                         {"30", "129", u"false", false}, {"30", "128.9", u"false", true},
                         {"60", "258", u"true", false},  {"60", "257.9", u"true", true},
                         {"25", "60", u"", true},        {"60", "257.9", u"", false}};
  for (const SCase& testCase : cases) {
    SCOPED_TRACE(std::string(testCase.continuous) + " " + testCase.peak + " " +
                 Utf16ToUtf8(testCase.arrangement));
    CTechDatabaseCopy database(
        (ControllerUpdate(2, testCase.continuous) + ControllerUpdate(1, testCase.peak)).c_str());
    CInterfacePtr<CAuswahlliste> selection =
        Selection(database, alServo, {{0, {{u"SB", 100}, {u"MKB0", 5}}}});
    CBstr arrangement(testCase.arrangement);
    BSTR rawArrangement = arrangement.Get();
    ASSERT_EQ(S_OK, selection->put_RVJAnordnung(&rawArrangement));
    ASSERT_EQ(S_OK, Run(*selection.Get(), u"AMX100B-0150-0", kListStepController, alServo));
    EXPECT_EQ(testCase.passes ? 1 : 0, Count());
  }
}

TEST_F(AuswahllisteListStepsTest, S1RowOfTheSameMotorStaysOnlyWhenBetter) {
  // Each candidate shows its class-1 row. The second controller's row is no better than the
  // first and goes; the third is tried all the same and has the higher continuous torque.
  auto classRow = [](double torque, double shortTime) {
    return SScriptStep{0, {{u"Mdn1", torque}, {u"Mkz(10s)", shortTime}, {u"Md0", 1.0}, {u"Mkb0", 1.0}}};
  };
  CInterfacePtr<CAuswahlliste> selection =
      Selection(m_database, alS1,
                {classRow(5, 9), classRow(5, 8), classRow(5, 7), classRow(5, 9), classRow(5, 8),
                 classRow(5, 7), classRow(6, 9), classRow(6, 8), classRow(6, 7)});
  ASSERT_EQ(S_OK, Run(*selection.Get(), u"AMX100B-0150-0", u"DQS030-1-NN:DQS030-1-NN:DQS030-1-NN", alS1));
  EXPECT_EQ(9u, g_script.variants.size());
  ASSERT_EQ(2, Count());
  ExpectKeysArePositions();
  EXPECT_EQ(5.0, ValueOf(1, u"Mdn1"));
  EXPECT_EQ(6.0, ValueOf(2, u"Mdn1"));
}

TEST_F(AuswahllisteListStepsTest, ServoListsWithoutAccelerationTimeGiveALinePerCandidate) {
  struct SCase {
    Listenarten kind;
    const char16_t* motor;
    std::string line;
  };
  const SCase cases[] = {{alServo, u"AMX100B-0150-0", "Die Beschleunigungszeit fehlt\r\n"},
                         {alServoQRV, u"QRV2345-1", "Die Beschleunigungszeit der Servoliste fehlt\r\n"}};
  for (const SCase& testCase : cases) {
    SCOPED_TRACE(testCase.kind);
    CInterfacePtr<CAuswahlliste> selection = m_database.OpenSelection();
    ASSERT_EQ(S_OK, selection->put_PWMFrequenz(8));
    CAuswahllisteTestAccess(*selection.Get()).SetRowBuilder(testCase.kind, &ScriptedBuilder);
    g_script = {};
    g_script.steps = {{0, {{u"SB", 100}, {u"MKB", 5}, {u"MKB0", 5}}}};
    ASSERT_EQ(S_OK,
              Run(*selection.Get(), testCase.motor, u"DQS030-1-NN:DQS030-1-NN:DQS030-1-NN", testCase.kind));
    EXPECT_EQ(0, Count());
    EXPECT_TRUE(g_script.variants.empty());
    EXPECT_EQ(testCase.line + testCase.line + testCase.line + kListStepNothingFound,
              ErrorStringOf(*selection.Get()));
  }
}

}  // namespace
