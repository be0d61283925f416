// AuswahllisteWorkingPointsTest.cpp - the working points of one combination: the servo list of
// the synchronous motors over the invented technical database, the linear kind with a scripted
// builder, and the set-up rules for motor pairs and the small converters' phase count.
#include "selection-library/interface/Auswahlliste.h"

#include "selection-library/interface/ResultCollections.h"
#include "selection-library/runtime-kit/BasicRuntime.h"
#include "selection-library/tests/AuswahllisteTestAccess.h"

#include <gtest/gtest.h>

#include <string>
#include <utility>

namespace {

constexpr const char16_t* kLinearKeys[] = {u"fmax",  u"fkb",     u"fdn",  u"vfmax", u"vfkb", u"Vnenn",
                                           u"tmmax", u"Pvelmax", u"Fkb0", u"Fd0",   u"v0"};

// The linear builder's row: "fmax" holds the working-point speed, the others their position.
void ScriptedLinearRow(CAuswahlliste& selection, SRowBuilderCall& call) {
  CInterfacePtr<_Zeile> row = CInterfacePtr<_Zeile>::Adopt(new CZeile());
  CInterfacePtr<_Werte> werte;
  RaiseIfFailed(row->get_Werte(werte.Receive()));
  double position = 0.0;
  for (const char16_t* key : kLinearKeys) {
    CBstr element(key), symbol, unit, keyText(key);
    BSTR rawElement = element.Get(), rawSymbol = symbol.Get(), rawUnit = unit.Get(), rawKey = keyText.Get();
    CVariantValue value(position == 0.0 ? CAuswahllisteTestAccess(selection).Arbeitspunktdrehzahl()
                                        : position);
    int32_t digits = 0;
    CInterfacePtr<_Wert> added;
    RaiseIfFailed(
        werte->Add(&rawElement, &rawSymbol, &rawUnit, value.Ptr(), &digits, &rawKey, added.Receive()));
    position += 1.0;
  }
  CBstr noKey;
  BSTR rawNoKey = noKey.Get();
  _Zeile* raw = row.Detach();
  CInterfacePtr<_Zeile> added;
  const HRESULT hr = call.zeilen.Add(&raw, &rawNoKey, added.Receive());
  if (raw != nullptr) raw->Release();
  RaiseIfFailed(hr);
}

class AuswahllisteWorkingPointsTest : public ::testing::Test {
protected:
  CInterfacePtr<CAuswahlliste> Selection() {
    CInterfacePtr<CAuswahlliste> selection = m_database.OpenSelection();
    EXPECT_EQ(S_OK, selection->put_PWMFrequenz(8));
    CBstr time(u"1,5");
    BSTR rawTime = time.Get();
    EXPECT_EQ(S_OK, selection->put_Beschleunigungszeit(&rawTime));
    EXPECT_EQ(S_OK, selection->put_ZeilenNummer(1.0));
    return selection;
  }
  bool Points(CAuswahlliste& selection, std::u16string_view speeds, std::u16string_view motor,
              std::u16string_view controller, Listenarten kind) {
    CBstr speedText(speeds), motorText(motor), controllerText(controller), supply(u"DQV120-1");
    VARIANT_BOOL ok = VARIANT_FALSE;
    EXPECT_EQ(S_OK, selection.BerechneArbeitspunkte(speedText.Get(), m_table.Receive(), motorText.Get(),
                                                    controllerText.Get(), supply.Get(), kind, &ok));
    EXPECT_FALSE(CAuswahllisteTestAccess(selection).Arbeitspunktmodus());
    return ok != VARIANT_FALSE;
  }
  int32_t Bound(uint32_t dimension) const { return TableBound(m_table.Get(), dimension); }
  CVariantValue Cell(int32_t row, int32_t column) const { return TableCell(m_table.Get(), row, column); }
  std::string Text(int32_t row, int32_t column) const { return ToText(Cell(row, column).Get()); }
  static std::string ErrorText(CAuswahlliste& selection) { return ErrorStringOf(selection); }

  CDecimalSeparatorScope m_separator{'.'};
  CTechDatabaseCopy m_database;
  CSafeArrayPtr m_table;
};

TEST_F(AuswahllisteWorkingPointsTest, ServoListOfThreeSpeeds) {
  CInterfacePtr<CAuswahlliste> selection = Selection();
  // A motor pair is computed as its single motor, and the arrangement stays set.
  ASSERT_TRUE(Points(*selection.Get(), u"1000;4500;0", u"2x SMP080C-3000-0", u"DQS010-1-NN", alServosyn))
      << ErrorText(*selection.Get());
  ASSERT_EQ(3, Bound(1));
  ASSERT_EQ(11, Bound(2));
  const char* header[] = {"Drehzahl", "Mmax", "MKB",   "Md",     "Md_Motor",   "Mkb0",
                          "Md0",      "n0",   "Motor", "Regler", "Versorgung", "ZeilenNummer"};
  for (int32_t column = 0; column <= 11; ++column) EXPECT_EQ(header[column], Text(0, column));
  // At 4500.01 min-1 the combination's maximum torque is the voltage line's 12.677197 Nm (the
  // builder's curve tests work it out); at 1000.01 and 0.01 it is Mmax 19.6 Nm.
  const double mmax[] = {19.6, 12.677197097, 19.6};
  for (int32_t row = 1; row <= 3; ++row) {
    SCOPED_TRACE(row);
    EXPECT_NEAR(mmax[row - 1], Cell(row, 1).Get().dblVal, 1e-6);
    EXPECT_EQ("9.6", Text(row, 5));
    EXPECT_EQ("8", Text(row, 6));
    EXPECT_EQ("75", Text(row, 7));
    EXPECT_EQ("SMP080C-3000-0", Text(row, 8));
    EXPECT_EQ("1", Text(row, 11));
  }
  EXPECT_EQ("4500", Text(2, 0));
  CBstr arrangement;
  ASSERT_EQ(S_OK, selection->get_RVJAnordnung(arrangement.Receive()));
  EXPECT_EQ("true", arrangement.ToUtf8());
}

// The working points are a request of their own: they take the products the request before read
// while the file stays as it was, and read them afresh once it changed; the points are then those
// a selection of its own works out.
TEST_F(AuswahllisteWorkingPointsTest, PointsReadTheProductsOfTheRequestBeforeUntilTheFileChanges) {
  CInterfacePtr<CAuswahlliste> selection = Selection();
  // The points of both motors, the first one last (a motor that stays is never read again); the
  // reads they made and the first motor's table as text.
  auto points = [&](CAuswahlliste& on) {
    const int32_t before = on.TechDataReadCount();
    for (const char16_t* motor : {u"SMP080C-6000-0", u"SMP080C-3000-0"}) {
      EXPECT_TRUE(Points(on, u"1000;4500;0", motor, u"DQS010-1-NN", alServosyn)) << ErrorText(on);
    }
    std::string table;
    for (int32_t row = 0; row <= Bound(1); ++row) {
      for (int32_t column = 0; column <= Bound(2); ++column) table += Text(row, column) + '\t';
      table += '\n';
    }
    return std::make_pair(on.TechDataReadCount() - before, table);
  };
  const auto first = points(*selection.Get());
  EXPECT_GT(first.first, 0);
  const auto again = points(*selection.Get());
  EXPECT_EQ(0, again.first) << "the products of the request before serve";
  EXPECT_EQ(first.second, again.second);

  sqlite3* database = nullptr;
  ASSERT_EQ(SQLITE_OK, sqlite3_open((GetApplicationFolder() + "/" + m_database.Name()).c_str(), &database));
  EXPECT_EQ(SQLITE_OK, sqlite3_exec(database,
                                    "UPDATE TECHNISCHEDATEN SET WERT = '7' WHERE TYPENSCHLUESSEL = "
                                    "'SMP080C-____-_' AND TDID = 43 AND LFDNR = 10",
                                    nullptr, nullptr, nullptr));
  sqlite3_close(database);
  const auto changed = points(*selection.Get());
  EXPECT_GT(changed.first, 0);
  EXPECT_NE(first.second, changed.second) << "the standstill torque changed";
  CInterfacePtr<CAuswahlliste> own = Selection();
  EXPECT_EQ(points(*own.Get()).second, changed.second);
}

TEST_F(AuswahllisteWorkingPointsTest, LinearKindAtItsOneSpeed) {
  CInterfacePtr<CAuswahlliste> selection = Selection();
  CAuswahllisteTestAccess(*selection.Get()).SetRowBuilder(alServoRVJ, &ScriptedLinearRow);
  ASSERT_TRUE(Points(*selection.Get(), u"100;200", u"SMP080C-3000-0", u"DQS010-1-NN", alServoRVJ))
      << ErrorText(*selection.Get());
  ASSERT_EQ(1, Bound(1));
  ASSERT_EQ(14, Bound(2));
  EXPECT_EQ("Fmax", Text(0, 0));
  EXPECT_EQ("ZeilenNummer", Text(0, 14));
  EXPECT_EQ(900.0, Cell(1, 0).Get().dblVal);
  EXPECT_EQ(10.0, Cell(1, 10).Get().dblVal);
  EXPECT_EQ("DQV120-1", Text(1, 13));
}

TEST_F(AuswahllisteWorkingPointsTest, PhaseCountOfTheSmallConverters) {
  // The converter is no controller of the invented range, so the call fails after the split.
  struct SCase {
    double voltage;
    int16_t phases;
    double remaining;
  };
  const SCase cases[] = {{1230.0, 1, 230.0}, {400.0, 0, 400.0}};
  for (const SCase& testCase : cases) {
    SCOPED_TRACE(testCase.voltage);
    CInterfacePtr<CAuswahlliste> selection = Selection();
    ASSERT_EQ(S_OK, selection->put_Spannung(testCase.voltage));
    EXPECT_FALSE(Points(*selection.Get(), u"1000", u"SMP080C-3000-0", u"KCS01.1-003-N", alServosyn));
    EXPECT_EQ(0u, ErrorText(*selection.Get()).find("BerechneArbeitspunkte: ")) << ErrorText(*selection.Get());
    double voltage = 0.0;
    ASSERT_EQ(S_OK, selection->get_Spannung(&voltage));
    EXPECT_EQ(testCase.remaining, voltage);
    EXPECT_EQ(testCase.phases, CAuswahllisteTestAccess(*selection.Get()).Phasenzahl());
  }
}

}  // namespace
