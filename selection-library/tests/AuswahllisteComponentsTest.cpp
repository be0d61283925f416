// AuswahllisteComponentsTest.cpp - additional components, table routines, row texts and the
// supply's DC-bus powers.
#include "selection-library/interface/Auswahlliste.h"

#include "platform/automation/ErrorInfo.h"
#include "platform/automation/SafeArray.h"
#include "selection-library/builders/internal/RowBuilderFrame.h"
#include "selection-library/runtime-kit/BasicRuntime.h"
#include "selection-library/tests/AuswahllisteTestAccess.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// The entries of a one-dimensional text array joined by "|", "<none>" for an empty one.
std::string JoinedTextArray(const VARIANT& value) {
  if (value.vt != (VT_ARRAY | VT_BSTR)) return "<no text array>";
  int32_t lowest = 0, highest = -1;
  if (FAILED(SafeArrayGetLBound(value.parray, 1, &lowest)) ||
      FAILED(SafeArrayGetUBound(value.parray, 1, &highest)))
    return "<bad bounds>";
  if (highest < lowest) return "<none>";
  std::string joined;
  for (int32_t i = lowest; i <= highest; ++i) {
    CBstr text;
    if (FAILED(SafeArrayGetElement(value.parray, &i, text.Receive()))) return "<bad element>";
    if (i > lowest) joined += "|";
    joined += text.ToUtf8();
  }
  return joined;
}

// A one-column table of doubles (rows from 0).
CSafeArrayPtr ColumnTable(const std::vector<double>& values) {
  SAFEARRAYBOUND bounds[2] = {{static_cast<uint32_t>(values.size()), 0}, {1, 0}};
  CSafeArrayPtr table(SafeArrayCreate(VT_R8, 2, bounds));
  for (int32_t row = 0; row < static_cast<int32_t>(values.size()); ++row) {
    const int32_t indices[2] = {row, 0};
    EXPECT_EQ(S_OK, SafeArrayPutElement(table.Get(), indices, &values[row]));
  }
  return table;
}

HRESULT PutSupply(CAuswahlliste& selection, std::u16string_view code) {
  CBstr value(code);
  BSTR raw = value.Get();
  return selection.put_Versorgung(&raw);
}

}  // namespace

TEST(AuswahllisteComponentsTest, GeneriereZusatzGivesOneEntryPerMatchingProduct) {
  struct SCase {
    const char* prods;
    const char* components;
    const char* rewritten;
  };
  const SCase cases[] = {
      // C1 then C2: no component, then the choke.
      {"KCS01.1-003-N:KCS01.1-008-N", "|DRK01-012", "KCS01.1-003-N:KCS01.1-008-N"},
      // C3 in the middle and last: the product entered twice, the choke and the choke with filter.
      {"KCS01.1-008-N:KCS01.1-012-N:KCS01.1-005-N", "DRK01-012|DRK01-012|DRK01-012-NFE|",
       "KCS01.1-008-N:KCS01.1-012-N:KCS01.1-012-N:KCS01.1-005-N"},
      {"KCS01.1-003-N:KCS01.1-012-N", "|DRK01-012|DRK01-012-NFE",
       "KCS01.1-003-N:KCS01.1-012-N:KCS01.1-012-N"},
      // A product of no rule, and one whose sub-code fits no choice, append nothing.
      {"DQC010-1-NN:KCS01.1-008-N:KCS01.1-009-N", "DRK01-012", "DQC010-1-NN:KCS01.1-008-N:KCS01.1-009-N"},
      // C4 by its code at characters 10-12, C5 by its prefix, C6 by its current at 11-14.
      {"HMV01.1R-W0130:HMV01.1R-X0130", "NFE02-030", "HMV01.1R-W0130:HMV01.1R-X0130"},
      {"GVZ01.1-020:KCE02.1-WA0035:KCE02.1-WA0040", "NFD03-016|NFD03-016",
       "GVZ01.1-020:KCE02.1-WA0035:KCE02.1-WA0040"},
      {"", "<none>", ""},
  };
  CInterfacePtr<CAuswahlliste> selection = CInterfacePtr<CAuswahlliste>::Adopt(new CAuswahlliste());
  for (const SCase& testCase : cases) {
    SCOPED_TRACE(testCase.prods);
    CBstr prods = CBstr::FromUtf8(testCase.prods);
    BSTR raw = prods.Detach();
    CVariantValue components;
    ASSERT_EQ(S_OK, selection->GeneriereZusatz(&raw, components.Ptr()));
    const CBstr rewritten = CBstr::Adopt(raw);
    EXPECT_EQ(testCase.components, JoinedTextArray(components.Get()));
    EXPECT_EQ(testCase.rewritten, rewritten.ToUtf8());
  }
}

TEST(AuswahllisteComponentsTest, TableRoutines) {
  const CSafeArrayPtr ascending = ColumnTable({0.0, 10.0, 20.0});
  struct SCase {
    double value;
    bool mode;
    int32_t expected;
  };
  const SCase cases[] = {{10.0, true, 1}, {10.0, false, 1}, {15.0, true, 1},  {15.0, false, 1},
                         {25.0, true, 2}, {25.0, false, 2}, {-5.0, true, -1}, {0.0, true, 0}};
  for (const SCase& testCase : cases) {
    SCOPED_TRACE(std::to_string(testCase.value) + (testCase.mode ? " true" : " false"));
    EXPECT_EQ(testCase.expected,
              CAuswahllisteTestAccess::SucheTabellenindex(ascending.Get(), 0, testCase.value, testCase.mode));
  }
  // Mode false looks for an equal value first, also behind a larger one.
  const CSafeArrayPtr unordered = ColumnTable({0.0, 30.0, 10.0});
  EXPECT_EQ(0, CAuswahllisteTestAccess::SucheTabellenindex(unordered.Get(), 0, 10.0, true));
  EXPECT_EQ(2, CAuswahllisteTestAccess::SucheTabellenindex(unordered.Get(), 0, 10.0, false));
  EXPECT_EQ(-1, CAuswahllisteTestAccess::SucheTabellenindex(ColumnTable({}).Get(), 0, 1.0, true));

  EXPECT_EQ(30.0, CAuswahllisteTestAccess::MaxTabellenzeile(unordered.Get(), 0));
  EXPECT_EQ(0.0, CAuswahllisteTestAccess::MaxTabellenzeile(ColumnTable({-3.0, -1.0}).Get(), 0));
  for (int32_t column : {-1, 1}) {
    SCOPED_TRACE(column);
    try {
      CAuswahllisteTestAccess::MaxTabellenzeile(ascending.Get(), column);
      ADD_FAILURE() << "no error";
    } catch (const CBasicError& error) {
      EXPECT_EQ(kErrorSubscriptOutOfRange, error.Number());
    }
    EXPECT_THROW(CAuswahllisteTestAccess::SucheTabellenindex(ascending.Get(), column, 1.0, true),
                 CBasicError);
  }

  EXPECT_EQ(0.0, CAuswahllisteTestAccess::Min3(1.0, 1.0, 0.0));
  EXPECT_EQ(-2.0, CAuswahllisteTestAccess::Min4(3.0, -2.0, 5.0, -1.0));
  EXPECT_EQ(-4.0, CAuswahllisteTestAccess::Min4(3.0, 2.0, 5.0, -4.0));
  EXPECT_EQ(3.0, CAuswahllisteTestAccess::Max2(2.0, 3.0));
  EXPECT_EQ(2.0, CAuswahllisteTestAccess::Max2(2.0, 2.0));
}

TEST(AuswahllisteComponentsTest, CoolingLetter) {
  CInterfacePtr<CAuswahlliste> selection = CInterfacePtr<CAuswahlliste>::Adopt(new CAuswahlliste());
  const std::pair<Coolingtypes, const char16_t*> cases[] = {
      {ctnone, u"N"}, {ctsurface, u"S"}, {ctliquid, u"F"}, {static_cast<Coolingtypes>(3), u""}};
  for (const auto& [cooling, letter] : cases) {
    SCOPED_TRACE(static_cast<int>(cooling));
    ASSERT_EQ(S_OK, selection->put_CoolingType(cooling));
    EXPECT_EQ(std::u16string(letter), CAuswahllisteTestAccess(*selection.Get()).KuehlartKennbuchstabe());
  }
}

class AuswahllisteSupplyPowerTest : public ::testing::Test {
protected:
  // The four powers of the supply; p4 starts at -1 so that a power left unwritten shows.
  std::vector<double> PowersOf(int16_t listenart) {
    std::vector<double> powers = {0.0, 0.0, 0.0, -1.0};
    CAuswahllisteTestAccess(*m_selection.Get())
        .BerechneVersorgungsleistung(powers[0], powers[1], powers[2], powers[3], listenart);
    return powers;
  }
  void ExpectPowers(const std::vector<double>& expected, const std::vector<double>& actual) {
    ASSERT_EQ(expected.size(), actual.size());
    for (size_t i = 0; i < expected.size(); ++i) EXPECT_NEAR(expected[i], actual[i], 1e-9) << "P" << i + 1;
  }

  CTechDatabaseCopy m_database;
  CInterfacePtr<CAuswahlliste> m_selection = m_database.OpenSelection();
};

TEST_F(AuswahllisteSupplyPowerTest, TableSupplyFollowsTheLineThroughItsPoints) {
  // The line through 10 kW at 540 V and 12 kW at 650 V, the short-time powers 2, 3 and 4 times it.
  struct SCase {
    double spannung;
    double toleranz;
    double udcAct;
  };
  const SCase cases[] = {{400.0, -5.0, 537.738}, {400.0, 5.0, 594.342}, {480.0, 0.0, 679.248}};
  for (const SCase& testCase : cases) {
    SCOPED_TRACE(testCase.udcAct);
    m_selection = m_database.OpenSelection();
    ASSERT_EQ(S_OK, m_selection->put_Spannung(testCase.spannung));
    ASSERT_EQ(S_OK, m_selection->put_SpannungsToleranz(testCase.toleranz));
    ASSERT_EQ(S_OK, PutSupply(*m_selection.Get(), u"TVM100-1"));
    const double p1 = 10.0 + 2.0 * (testCase.udcAct - 540.0) / 110.0;
    for (int16_t kind : {0, 5}) ExpectPowers({p1, 2.0 * p1, 3.0 * p1, 4.0 * p1}, PowersOf(kind));
  }
}

TEST_F(AuswahllisteSupplyPowerTest, ForeignSupplyStatesItsFourthPowerForTheServoListsOnly) {
  // Its DC bus at 560 V is its first table point.
  ASSERT_EQ(S_OK, PutSupply(*m_selection.Get(), u"FVX050-1"));
  for (int16_t kind : {0, 1, 3, 10}) {
    SCOPED_TRACE(kind);
    ExpectPowers({20.0, 30.0, 40.0, -1.0}, PowersOf(kind));
  }
  for (int16_t kind : {2, 5, 8, 9, 12, 15}) {
    SCOPED_TRACE(kind);
    ExpectPowers({20.0, 30.0, 40.0, 60.0}, PowersOf(kind));
  }
}

TEST_F(AuswahllisteSupplyPowerTest, RegenerativeSupplyRegulatesFromItsMainsRange) {
  // Rated 30 kW and 60 kW at 3xAC 530 V, 0.25 % less per volt below: Um 360, 528 and 480.
  ASSERT_EQ(S_OK, PutSupply(*m_selection.Get(), u"HMV01.1R-W0130"));
  struct SCase {
    double toleranz;
    double factor;
  };
  const SCase cases[] = {
      {-10.0, 1.0 - 170.0 * 0.0025}, {10.0, 1.0 - 2.0 * 0.0025}, {0.0, 1.0 - 50.0 * 0.0025}};
  for (const SCase& testCase : cases) {
    SCOPED_TRACE(testCase.toleranz);
    ASSERT_EQ(S_OK, m_selection->put_SpannungsToleranz(testCase.toleranz));
    ExpectPowers(
        {30.0 * testCase.factor, 30.0 * testCase.factor, 60.0 * testCase.factor, 60.0 * testCase.factor},
        PowersOf(5));
  }
}

TEST_F(AuswahllisteSupplyPowerTest, OrdinarySupplyWithAndWithoutChoke) {
  // 12/36 kW with the choke, 10/30 kW without, at 3xAC 400 V: 380 V loses 5 %, 420 V gains 4 %.
  ASSERT_EQ(S_OK, PutSupply(*m_selection.Get(), u"DQV120-1"));
  struct SCase {
    bool choke;
    double toleranz;
    std::vector<double> powers;
  };
  const SCase cases[] = {{false, -5.0, {9.5, 9.5, 28.5, 28.5}},
                         {true, -5.0, {11.4, 11.4, 34.2, 34.2}},
                         {false, 5.0, {10.4, 10.4, 31.2, 31.2}}};
  for (const SCase& testCase : cases) {
    SCOPED_TRACE(std::to_string(testCase.choke) + " " + std::to_string(testCase.toleranz));
    ASSERT_EQ(S_OK, m_selection->put_MitZusatz(testCase.choke ? VARIANT_TRUE : VARIANT_FALSE));
    ASSERT_EQ(S_OK, m_selection->put_SpannungsToleranz(testCase.toleranz));
    ExpectPowers(testCase.powers, PowersOf(0));
  }
}

TEST_F(AuswahllisteSupplyPowerTest, CompactConverterOnOnePhaseIsDeratedInItsContinuousPower) {
  // 1.5 kW continuous and 4.5 kW maximum at its rated 3xAC 400 V, 0.6 of the continuous on one phase.
  ASSERT_EQ(S_OK, m_selection->put_SpannungsToleranz(0.0));
  ASSERT_EQ(S_OK, PutSupply(*m_selection.Get(), u"KCS01.1-008-N"));
  CAuswahllisteTestAccess access(*m_selection.Get());
  for (int16_t phases : {0, 3}) {
    SCOPED_TRACE(phases);
    access.SetPhasenzahl(phases);
    ExpectPowers({1.5, 1.5, 4.5, 4.5}, PowersOf(0));
  }
  access.SetPhasenzahl(1);
  ExpectPowers({0.9, 0.9, 4.5, 4.5}, PowersOf(0));
}

TEST_F(AuswahllisteSupplyPowerTest, MainsTextOfARow) {
  ASSERT_EQ(S_OK, PutSupply(*m_selection.Get(), u"DQV120-1"));
  EXPECT_EQ(u"3xAC400V (-5%)", CAuswahllisteTestAccess(*m_selection.Get()).BildeSpannungstext(u"-5"));
  ASSERT_EQ(S_OK, PutSupply(*m_selection.Get(), u"HMV01.1R-W0130"));
  EXPECT_EQ(u"3xAC400...480V", CAuswahllisteTestAccess(*m_selection.Get()).BildeSpannungstext(u"-5"));
}

// The rows' mains text is kept from row to row: every setting it is made of, changed alone
// between two rows, gives the text it has when made afresh.
TEST_F(AuswahllisteSupplyPowerTest, MainsTextOfRowsFollowsEachOfItsSettings) {
  struct SCase {
    const char16_t* supply;
    double toleranz;
    char separator;
    const char16_t* expected;
  };
  const SCase cases[] = {
      {u"DQV120-1", -5.0, '.', u"3xAC400V (-5%)"},   {u"DQV120-1", -5.0, '.', u"3xAC400V (-5%)"},
      {u"DQV120-1", 5.0, '.', u"3xAC400V (5%)"},     {u"DQV120-1", -2.5, '.', u"3xAC400V (-2.5%)"},
      {u"DQV120-1", -2.5, ',', u"3xAC400V (-2,5%)"}, {u"HMV01.1R-W0130", -2.5, ',', u"3xAC400...480V"},
      {u"DQV120-1", -2.5, ',', u"3xAC400V (-2,5%)"}, {u"DQV120-1", -2.5, '.', u"3xAC400V (-2.5%)"},
  };
  CRowBuilderFrame frame(*m_selection.Get(), "MainsTextTest");
  for (const SCase& testCase : cases) {
    SCOPED_TRACE(testing::Message() << testCase.toleranz << " " << testCase.separator);
    const CDecimalSeparatorScope separator(testCase.separator);
    ASSERT_EQ(S_OK, m_selection->put_SpannungsToleranz(testCase.toleranz));
    ASSERT_EQ(S_OK, PutSupply(*m_selection.Get(), testCase.supply));
    EXPECT_EQ(testCase.expected, frame.MainsText());
  }
}

TEST_F(AuswahllisteSupplyPowerTest, RequestGivesEachSettingThePowersItHasWithoutARequest) {
  // Settings a request may meet in turn: each differs from the one before in one thing the
  // powers depend on (tolerance, choke, phase count, list kind, supply).
  struct SSetting {
    const char16_t* supply;
    double toleranz;
    bool choke;
    int16_t phases;
    int16_t listenart;
  };
  const SSetting settings[] = {
      {u"DQV120-1", -5.0, false, 3, 5},        {u"DQV120-1", -5.0, true, 3, 5},
      {u"DQV120-1", 5.0, true, 3, 5},          {u"DQV120-1", 5.0, true, 3, 0},
      {u"KCS01.1-008-N", 0.0, false, 3, 0},    {u"KCS01.1-008-N", 0.0, false, 1, 0},
      {u"FVX050-1", 0.0, false, 1, 5},         {u"FVX050-1", 0.0, false, 1, 0},
      {u"HMV01.1R-W0130", -10.0, false, 1, 0}, {u"HMV01.1R-W0130", 10.0, false, 1, 0},
      {u"TVM100-1", 10.0, false, 1, 0},        {u"TVM100-1", -5.0, false, 1, 0},
  };
  // Two passes over the settings; p4 starts at another value in each, so that a power left
  // unwritten shows as the one passed in.
  auto powersInTurn = [&](CAuswahlliste& selection) {
    std::vector<std::vector<double>> powers;
    CAuswahllisteTestAccess access(selection);
    for (double fourth : {-1.0, -2.0}) {
      for (const SSetting& setting : settings) {
        EXPECT_EQ(S_OK, selection.put_SpannungsToleranz(setting.toleranz));
        EXPECT_EQ(S_OK, selection.put_MitZusatz(setting.choke ? VARIANT_TRUE : VARIANT_FALSE));
        access.SetPhasenzahl(setting.phases);
        EXPECT_EQ(S_OK, PutSupply(selection, setting.supply));
        std::vector<double> p = {0.0, 0.0, 0.0, fourth};
        access.BerechneVersorgungsleistung(p[0], p[1], p[2], p[3], setting.listenart);
        powers.push_back(p);
      }
    }
    return powers;
  };
  const std::vector<std::vector<double>> expected = powersInTurn(*m_selection.Get());
  ASSERT_EQ(expected[6][3], 60.0);
  ASSERT_EQ(expected[7][3], -1.0);
  ASSERT_EQ(expected[7 + std::size(settings)][3], -2.0);

  CInterfacePtr<CAuswahlliste> selection = m_database.OpenSelection();
  const auto request = CAuswahllisteTestAccess(*selection.Get()).OpenRequest();
  const std::vector<std::vector<double>> inRequest = powersInTurn(*selection.Get());
  ASSERT_EQ(expected.size(), inRequest.size());
  for (size_t i = 0; i < expected.size(); ++i) {
    SCOPED_TRACE(i);
    // Equal to the bit: the kept powers are the ones worked out, not near them.
    for (size_t k = 0; k < 4; ++k) EXPECT_EQ(expected[i][k], inRequest[i][k]) << "P" << k + 1;
  }
}

TEST_F(AuswahllisteSupplyPowerTest, RequestLoadsEachSupplyAsWithoutARequest) {
  // Loads in turn, each under other mains settings than the last load of the same supply; the
  // supplies alternate, so that every load reads its supply again.
  struct SLoad {
    const char16_t* supply;
    double spannung;
    double toleranz;
    int16_t phases;
  };
  const SLoad loads[] = {
      {u"DQV120-1", 400.0, -5.0, 3},      {u"KCS01.1-008-N", 400.0, -5.0, 3},
      {u"DQV120-1", 400.0, 5.0, 3},       {u"KCS01.1-008-N", 400.0, -5.0, 1},
      {u"DQV120-1", 480.0, 5.0, 1},       {u"KCS01.1-008-N", 480.0, -5.0, 1},
      {u"FVX050-1", 480.0, -5.0, 1},      {u"KCS01.1-008-N", 480.0, -5.0, 3},
      {u"HMV01.1R-W0130", 400.0, 0.0, 3},
  };
  // What a load leaves: the DC-bus voltages, the mains text and the supply's continuous power.
  auto loadsInTurn = [&](CAuswahlliste& selection) {
    std::vector<std::string> loaded;
    CAuswahllisteTestAccess access(selection);
    for (int pass = 0; pass < 2; ++pass) {
      for (const SLoad& load : loads) {
        EXPECT_EQ(S_OK, selection.put_Spannung(load.spannung));
        EXPECT_EQ(S_OK, selection.put_SpannungsToleranz(load.toleranz));
        access.SetPhasenzahl(load.phases);
        EXPECT_EQ(S_OK, PutSupply(selection, load.supply));
        std::vector<double> p = {0.0, 0.0, 0.0, 0.0};
        access.BerechneVersorgungsleistung(p[0], p[1], p[2], p[3], 5);
        const std::u16string mains = access.Netzbezeichnung();
        loaded.push_back(std::to_string(access.UdcAct()) + " " + std::to_string(access.UdcNenn()) + " " +
                         std::string(mains.begin(), mains.end()) + " " + std::to_string(p[0]));
      }
    }
    return loaded;
  };
  const std::vector<std::string> expected = loadsInTurn(*m_selection.Get());
  ASSERT_NE(expected[0], expected[2]);
  ASSERT_NE(expected[1], expected[3]);

  CInterfacePtr<CAuswahlliste> selection = m_database.OpenSelection();
  const auto request = CAuswahllisteTestAccess(*selection.Get()).OpenRequest();
  EXPECT_EQ(expected, loadsInTurn(*selection.Get()));
}

TEST(AuswahllisteSupplyPowerFailureTest, FailuresKeepWhatWasWrittenBefore) {
  struct SCase {
    const char* statements;
    int32_t number;
    std::vector<double> powers;
  };
  const SCase cases[] = {
      // Equal table voltages leave the line without a slope.
      {"UPDATE TECHNISCHEDATEN SET WERT = '540' WHERE TYPENSCHLUESSEL = 'TVM100-_' AND TDID = 41 AND LFDNR = "
       "16",
       kErrorDivisionByZero,
       {0.0, 0.0, 0.0, -1.0}},
      // The fourth power's second point is missing: the first three are written, at 537.738 V
      // 10 + 2 x (537.738 - 540)/110 and its multiples.
      {"DELETE FROM TECHNISCHEDATEN WHERE TYPENSCHLUESSEL = 'TVM100-_' AND TDID = 41 AND LFDNR = 14",
       static_cast<int32_t>(0x80040CA0u),
       {9.958873, 2.0 * 9.958873, 3.0 * 9.958873, -1.0}},
  };
  for (const SCase& testCase : cases) {
    SCOPED_TRACE(testCase.statements);
    CTechDatabaseCopy database(testCase.statements);
    CInterfacePtr<CAuswahlliste> selection = database.OpenSelection();
    ASSERT_EQ(S_OK, PutSupply(*selection.Get(), u"TVM100-1"));
    std::vector<double> powers = {0.0, 0.0, 0.0, -1.0};
    try {
      CAuswahllisteTestAccess(*selection.Get())
          .BerechneVersorgungsleistung(powers[0], powers[1], powers[2], powers[3], 5);
      ADD_FAILURE() << "no error";
    } catch (const CBasicError& error) {
      EXPECT_EQ(testCase.number, error.Number());
    }
    for (size_t i = 0; i < powers.size(); ++i)
      EXPECT_NEAR(testCase.powers[i], powers[i], 1e-3) << "P" << i + 1;
    // Within a request the failing supply fails at every call, as it does without one.
    const auto request = CAuswahllisteTestAccess(*selection.Get()).OpenRequest();
    for (int call = 0; call < 2; ++call) {
      SCOPED_TRACE(call);
      std::vector<double> again = {0.0, 0.0, 0.0, -1.0};
      try {
        CAuswahllisteTestAccess(*selection.Get())
            .BerechneVersorgungsleistung(again[0], again[1], again[2], again[3], 5);
        ADD_FAILURE() << "no error";
      } catch (const CBasicError& error) {
        EXPECT_EQ(testCase.number, error.Number());
      }
      for (size_t i = 0; i < again.size(); ++i) EXPECT_EQ(powers[i], again[i]) << "P" << i + 1;
    }
  }
}
