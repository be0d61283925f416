// AuswahllisteCurvesTest.cpp - the curve of one combination, its text form and the named
// curves, over the invented technical database and with scripted row builders.
//
// The scripted builders fill cell (i, k) with i + k/16, a number the text form carries exactly,
// so every named cell shows which column of the curve array it came from.
#include "selection-library/interface/Auswahlliste.h"

#include "platform/automation/ErrorInfo.h"
#include "selection-library/runtime-kit/BasicRuntime.h"
#include "selection-library/runtime-kit/DoubleTable.h"
#include "selection-library/tests/AuswahllisteTestAccess.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

constexpr const char16_t* kWorkedMotor = u"SMP080C-3000-0";
constexpr const char16_t* kWorkedController = u"DQS010-1-NN";
constexpr const char16_t* kWorkedSupply = u"DQV120-1";

double ScriptedCell(int32_t row, int32_t column) { return row + column / 16.0; }

void FillScriptedCurve(SRowBuilderCall& call, uint32_t rows, uint32_t columns) {
  SAFEARRAYBOUND bounds[2] = {{rows, 0}, {columns, 0}};
  call.kennlinie.Reset(SafeArrayCreate(VT_R8, 2, bounds));
  for (int32_t row = 0; row < static_cast<int32_t>(rows); ++row) {
    for (int32_t column = 0; column < static_cast<int32_t>(columns); ++column) {
      const int32_t indices[2] = {row, column};
      const double value = ScriptedCell(row, column);
      ASSERT_EQ(S_OK, SafeArrayPutElement(call.kennlinie.Get(), indices, &value));
    }
  }
}

// The spindle and servo builders fill 201 points of 19 values, the linear one 5 corner points.
void ScriptedSpeedCurve(CAuswahlliste&, SRowBuilderCall& call) { FillScriptedCurve(call, 201, 19); }
void ScriptedCornerCurve(CAuswahlliste&, SRowBuilderCall& call) { FillScriptedCurve(call, 5, 5); }

class AuswahllisteCurvesTest : public ::testing::Test {
protected:
  CInterfacePtr<CAuswahlliste> Selection() {
    CInterfacePtr<CAuswahlliste> selection = m_database.OpenSelection();
    EXPECT_EQ(S_OK, selection->put_PWMFrequenz(8));
    CBstr time(u"1,5");
    BSTR rawTime = time.Get();
    EXPECT_EQ(S_OK, selection->put_Beschleunigungszeit(&rawTime));
    return selection;
  }

  HRESULT Graph(CAuswahlliste& selection, std::u16string_view motor, Listenarten kind, double row,
                CSafeArrayPtr& curve, std::u16string_view supply = kWorkedSupply) {
    CBstr motorText(motor), controller(kWorkedController), supplyText(supply);
    return selection.ErzeugeGraph(motorText.Get(), controller.Get(), supplyText.Get(), &kind, &row, nullptr,
                                  curve.Receive());
  }

  HRESULT GraphText(CAuswahlliste& selection, Listenarten kind, std::u16string_view supply, CBstr& text) {
    CBstr motor(kWorkedMotor), controller(kWorkedController), supplyText(supply);
    double row = 0.0;
    return selection.ErzeugeGraphString(motor.Get(), controller.Get(), supplyText.Get(), &kind, &row, nullptr,
                                        text.Receive());
  }

  // BerechneKennlinie; the table goes to m_named.
  bool Named(CAuswahlliste& selection, std::u16string_view motor, Listenarten kind,
             std::u16string_view controller = kWorkedController) {
    CBstr motorText(motor), controllerText(controller), supply(kWorkedSupply);
    VARIANT_BOOL ok = VARIANT_FALSE;
    EXPECT_EQ(S_OK, selection.BerechneKennlinie(m_named.Receive(), motorText.Get(), controllerText.Get(),
                                                supply.Get(), kind, &ok));
    return ok != VARIANT_FALSE;
  }

  int32_t NamedBound(uint32_t dimension) const { return TableBound(m_named.Get(), dimension); }
  CVariantValue NamedCell(int32_t row, int32_t column) const { return TableCell(m_named.Get(), row, column); }
  std::vector<std::string> NamedHeader() const {
    std::vector<std::string> names;
    for (int32_t column = 0; column <= NamedBound(2); ++column)
      names.push_back(ToText(NamedCell(0, column).Get()));
    return names;
  }

  static std::string TextProperty(CAuswahlliste& selection, HRESULT (CAuswahlliste::*getter)(BSTR*)) {
    CBstr text;
    EXPECT_EQ(S_OK, (selection.*getter)(text.Receive()));
    return text.ToUtf8();
  }

  CDecimalSeparatorScope m_separator{'.'};
  CTechDatabaseCopy m_database;
  CSafeArrayPtr m_named;
};

TEST_F(AuswahllisteCurvesTest, GraphOfTheServoListWithoutAValueSet) {
  CInterfacePtr<CAuswahlliste> selection = Selection();
  CSafeArrayPtr curve;
  // The pair marker is dropped: the curve is the single motor's.
  ASSERT_EQ(S_OK, Graph(*selection.Get(), u"2x SMP080C-3000-0", alServosyn, 0.0, curve));
  EXPECT_EQ(kWorkedMotor, Utf8ToUtf16(TextProperty(*selection.Get(), &CAuswahlliste::get_motor)));
  ASSERT_EQ(2u, SafeArrayGetDim(curve.Get()));
  EXPECT_EQ(VT_R8, curve.Get()->vt);
  EXPECT_EQ(200, DoubleTableLastRow(curve.Get()));
  int32_t lastColumn = -1;
  ASSERT_EQ(S_OK, SafeArrayGetUBound(curve.Get(), 2, &lastColumn));
  EXPECT_EQ(9, lastColumn);
  // n_max 6000 min-1 in 200 steps of 30.
  for (int32_t row = 0; row <= 200; ++row) {
    SCOPED_TRACE(row);
    EXPECT_NEAR(row * 30.0 + 0.01, DoubleTableCell(curve.Get(), row, 0), 1e-9);
    for (int32_t column : {4, 5, 6, 9}) EXPECT_EQ(0.0, DoubleTableCell(curve.Get(), row, column));
  }
  EXPECT_EQ(0.01, DoubleTableCell(curve.Get(), 0, 0));

  // A kind outside the list kinds has no builder: no array, no text.
  CSafeArrayPtr none;
  EXPECT_EQ(S_OK, Graph(*selection.Get(), kWorkedMotor, static_cast<Listenarten>(13), 0.0, none));
  EXPECT_FALSE(none);
  CBstr text;
  EXPECT_EQ(S_OK, GraphText(*selection.Get(), static_cast<Listenarten>(13), kWorkedSupply, text));
  EXPECT_EQ("", text.ToUtf8());
}

TEST_F(AuswahllisteCurvesTest, FailuresOfTheCurveAndOfTheNamedCurves) {
  CInterfacePtr<CAuswahlliste> selection = Selection();
  // A kind without a builder stands for one the library lacks.
  CAuswahllisteTestAccess(*selection.Get()).SetRowBuilder(alServo, nullptr);
  struct SCase {
    Listenarten kind;
    const char* description;
  };
  // The S1 list needs its row number; a kind whose builder this library lacks fails as a builder.
  const SCase cases[] = {{alS1, "Für die S1-Liste fehlt die Zeilennummer"},
                         {alServo, "ErzeugeZeileServo: nicht verfügbar"}};
  for (const SCase& testCase : cases) {
    SCOPED_TRACE(testCase.description);
    CSafeArrayPtr curve;
    EXPECT_EQ(static_cast<HRESULT>(0x8004052Cu),
              Graph(*selection.Get(), kWorkedMotor, testCase.kind, 0.0, curve));
    CErrorInformation info;
    ASSERT_TRUE(GetErrorInfo(info));
    EXPECT_EQ("ErzeugeGraphGif", info.source);
    EXPECT_EQ(testCase.description, info.description);
    EXPECT_FALSE(curve);

    ASSERT_EQ(S_OK, selection->put_ZeilenNummer(0.0));
    EXPECT_FALSE(Named(*selection.Get(), kWorkedMotor, testCase.kind));
    EXPECT_EQ(std::string("BerechneKennlinie: ") + testCase.description,
              TextProperty(*selection.Get(), &CAuswahlliste::get_ErrorString));
    EXPECT_FALSE(GetErrorInfo(info));
  }
}

TEST_F(AuswahllisteCurvesTest, NamedCurvesOfScriptedBuilders) {
  CInterfacePtr<CAuswahlliste> selection = Selection();
  CAuswahllisteTestAccess access(*selection.Get());
  access.SetRowBuilder(alHSP, &ScriptedSpeedCurve);
  access.SetRowBuilder(alServoRVJ, &ScriptedCornerCurve);
  struct SCase {
    Listenarten kind;
    int32_t lastRow;
    std::vector<std::string> names;
    std::vector<int32_t> sources;
  };
  const SCase cases[] = {
      {alHSP, 201, {"n", "Mmax", "MKB", "Md", "Pd_motor"}, {0, 10, 9, 8, 1}},
      {alServoRVJ, 5, {"n", "Fmax", "Fkb", "Fdn"}, {0, 1, 2, 4}},
  };
  for (const SCase& testCase : cases) {
    SCOPED_TRACE(testCase.kind);
    ASSERT_TRUE(Named(*selection.Get(), kWorkedMotor, testCase.kind))
        << TextProperty(*selection.Get(), &CAuswahlliste::get_ErrorString);
    EXPECT_EQ(testCase.lastRow, NamedBound(1));
    EXPECT_EQ(testCase.names, NamedHeader());
    for (int32_t row = 1; row <= testCase.lastRow; ++row) {
      for (size_t column = 0; column < testCase.sources.size(); ++column) {
        const CVariantValue cell = NamedCell(row, static_cast<int32_t>(column));
        ASSERT_EQ(VT_R8, cell.Type());
        EXPECT_EQ(ScriptedCell(row - 1, testCase.sources[column]), cell.Get().dblVal);
      }
    }
  }

  // A motor pair: the single motor's curves, and the arrangement stays set.
  ASSERT_TRUE(Named(*selection.Get(), u"2x SMP080C-3000-0", alServoRVJ));
  EXPECT_EQ("true", TextProperty(*selection.Get(), &CAuswahlliste::get_RVJAnordnung));
  EXPECT_EQ(kWorkedMotor, Utf8ToUtf16(TextProperty(*selection.Get(), &CAuswahlliste::get_motor)));
}

TEST_F(AuswahllisteCurvesTest, NamedServoCurvesByMotorAndDuty) {
  CInterfacePtr<CAuswahlliste> selection = Selection();
  CAuswahllisteTestAccess(*selection.Get()).SetRowBuilder(alServosyn, &ScriptedSpeedCurve);
  struct SCase {
    const char16_t* motor;
    bool gearDuty;
    std::vector<int32_t> sources;
  };
  const SCase cases[] = {
      {kWorkedMotor, false, {0, 4, 6, 5, 2}},
      {kWorkedMotor, true, {0, 4, 6, 8, 2}},
      // The family whose short-time curve is its continuous one.
      {u"SML080C-3000-0", false, {0, 4, 5, 5, 2}},
      // The field-weakening series with "2" as twelfth character adds its curve.
      {u"SMW080C-3002-0", false, {0, 4, 6, 5, 2, 9}},
  };
  for (const SCase& testCase : cases) {
    SCOPED_TRACE(Utf16ToUtf8(testCase.motor));
    ASSERT_EQ(S_OK, selection->put_dT_60K_getriebe(testCase.gearDuty ? VARIANT_TRUE : VARIANT_FALSE));
    ASSERT_TRUE(Named(*selection.Get(), testCase.motor, alServosyn))
        << TextProperty(*selection.Get(), &CAuswahlliste::get_ErrorString);
    std::vector<std::string> names = {"n", "Mmax", "MKB", "Md", "Md_motor"};
    if (testCase.sources.size() == 6) names.emplace_back("Mmax_Fw");
    EXPECT_EQ(names, NamedHeader());
    for (int32_t row : {1, 100, 201}) {
      for (size_t column = 0; column < testCase.sources.size(); ++column)
        EXPECT_EQ(ScriptedCell(row - 1, testCase.sources[column]),
                  NamedCell(row, static_cast<int32_t>(column)).Get().dblVal);
    }
  }

  // The designated controller model is asked for with its component, even when it cannot load.
  EXPECT_FALSE(Named(*selection.Get(), kWorkedMotor, alServosyn, u"HCS03.1-100"));
  VARIANT_BOOL withComponent = VARIANT_FALSE;
  ASSERT_EQ(S_OK, selection->get_MitZusatz(&withComponent));
  EXPECT_NE(VARIANT_FALSE, withComponent);
}

TEST_F(AuswahllisteCurvesTest, FieldWeakeningCurveOfTheServoBuilderByName) {
  CInterfacePtr<CAuswahlliste> selection = Selection();
  ASSERT_EQ(S_OK, selection->put_ZeilenNummer(1.0));
  ASSERT_TRUE(Named(*selection.Get(), u"SMW080C-3002-0", alServosyn))
      << TextProperty(*selection.Get(), &CAuswahlliste::get_ErrorString);
  EXPECT_EQ(5, NamedBound(2));
  // The first row's values at 5400.01 min-1 (row 181): the field-weakening law above the
  // combination's maximum torque (worked out with the builder's curve tests).
  EXPECT_NEAR(5400.01, NamedCell(181, 0).Get().dblVal, 1e-9);
  EXPECT_NEAR(2.316735872, NamedCell(181, 5).Get().dblVal, 1e-6);
}

TEST_F(AuswahllisteCurvesTest, PhaseCountOfTheSmallConverterSupply) {
  struct SCase {
    double voltage;
    const char16_t* supply;
    int16_t phases;
    double remaining;
  };
  const SCase cases[] = {
      {1230.0, u"KCS01.1-003-N", 1, 230.0},
      // Three characters are a plain voltage.
      {400.0, u"KCS01.1-003-N", 0, 400.0},
      {230.0, u"KCS01.1-003-N", 0, 230.0},
      // Only the small converter's supply carries the phase count.
      {3400.0, kWorkedSupply, 0, 3400.0},
  };
  for (const SCase& testCase : cases) {
    SCOPED_TRACE(testCase.voltage);
    CInterfacePtr<CAuswahlliste> selection = Selection();
    ASSERT_EQ(S_OK, selection->put_Spannung(testCase.voltage));
    CBstr text;
    EXPECT_EQ(S_OK, GraphText(*selection.Get(), static_cast<Listenarten>(13), testCase.supply, text));
    double voltage = 0.0;
    ASSERT_EQ(S_OK, selection->get_Spannung(&voltage));
    EXPECT_EQ(testCase.remaining, voltage);
    EXPECT_EQ(testCase.phases, CAuswahllisteTestAccess(*selection.Get()).Phasenzahl());
    // A second call on what is left splits nothing more.
    EXPECT_EQ(S_OK, GraphText(*selection.Get(), static_cast<Listenarten>(13), testCase.supply, text));
    ASSERT_EQ(S_OK, selection->get_Spannung(&voltage));
    EXPECT_EQ(testCase.remaining, voltage);
  }
}

}  // namespace
