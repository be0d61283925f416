// AuswahllisteCombinationsTest.cpp - the combination search over the invented technical
// database: short types to type keys, the acceleration-time classes and their runs, and the
// flat result table.
//
// The worked combination SMP080 / DQS010 / DQV120 at 4 kHz and 400 V: the families offer the
// classes "400" and "1,5"; the controller has no rules of its own, so ReglerZusatz gives it back
// and the component runs repeat the plain ones. Each class gives one row.
#include "selection-library/interface/Auswahlliste.h"

#include "selection-library/interface/ResultCollections.h"
#include "selection-library/interface/internal/ResultRows.h"
#include "selection-library/runtime-kit/BasicRuntime.h"
#include "selection-library/tests/AuswahllisteTestAccess.h"

#include <gtest/gtest.h>

#include <sqlite3.h>

#include <string>
#include <vector>

namespace {

constexpr const char16_t* kMotorShortType = u"SMP080";
constexpr const char16_t* kControllerShortType = u"DQS010";
constexpr const char16_t* kSupplyShortType = u"DQV120";
// Replaces the classes of the worked families by the values given in the statement that follows.
constexpr const char* kClearClasses = "DELETE FROM LOGIK_SR WHERE MOTORKURZTYPE = 'SMP';";

// Werte of another implementation: every call goes to the library's Werte inside, so rows
// holding it take the general path through the interface.
class CForwardingWerte final : public CDispatchObject<_Werte> {
public:
  HRESULT Add(BSTR* ElementName, BSTR* Symbol, BSTR* Unit, VARIANT* Value, int32_t* DigitsAfterDC, BSTR* sKey,
              _Wert** result) override {
    return m_inner->Add(ElementName, Symbol, Unit, Value, DigitsAfterDC, sKey, result);
  }
  HRESULT get_Item(VARIANT* vntIndexKey, _Wert** result) override {
    return m_inner->get_Item(vntIndexKey, result);
  }
  HRESULT get_Count(int32_t* result) override { return m_inner->get_Count(result); }
  HRESULT Remove(VARIANT* vntIndexKey) override { return m_inner->Remove(vntIndexKey); }
  HRESULT get_NewEnum(IUnknown** result) override { return m_inner->get_NewEnum(result); }

private:
  CInterfacePtr<_Werte> m_inner = CInterfacePtr<_Werte>::Adopt(new CWerte());
};

bool g_rowsThroughAnotherWerte = false;

// A row of fixed cells under the candidate's number, one more value with the additional
// component on, so the lists of a search can be told apart.
void AddsFixedCells(CAuswahlliste& selection, SRowBuilderCall& call) {
  VARIANT_BOOL withComponent = VARIANT_FALSE;
  RaiseIfFailed(selection.get_MitZusatz(&withComponent));
  CInterfacePtr<_Zeile> row = CInterfacePtr<_Zeile>::Adopt(new CZeile());
  if (g_rowsThroughAnotherWerte) {
    CInterfacePtr<_Werte> werte = CInterfacePtr<_Werte>::Adopt(new CForwardingWerte());
    RaiseIfFailed(row->putref_Werte(werte.Get()));
  }
  AddColumn(*row.Get(), u"a", u"A", u"Nm", CVariantValue(2.5), 0, u"a");
  AddColumn(*row.Get(), u"b", u"B", u"Nm", CVariantValue(3.5), 0, u"b");
  AddColumn(*row.Get(), u"c", u"C", u"Nm", CVariantValue(1.23456), 2, u"c");
  AddColumn(*row.Get(), u"u", u"U", u"V", CVariantValue(2.5), 0, u"u");
  AddColumn(*row.Get(), u"k", u"Kuehlart", u"", CVariantValue(std::u16string_view(u"2")), 0, u"k");
  AddColumn(*row.Get(), u"e", u"", u"Nm", CVariantValue(std::u16string_view(u"")), 0, u"e");
  AddColumn(*row.Get(), u"m", u"M", u"x mains", CVariantValue(std::u16string_view(u"3xAC")), 0, u"m");
  RaiseIfFailed(row->put_RowNumber(withComponent != VARIANT_FALSE ? 2 : 1));
  AddNumberedRow(call.zeilen, std::move(row), call.zeilenNr);
}

// The rows of AddsFixedCellsAndKeepsTheRows, which the search must leave as they were.
std::vector<CInterfacePtr<_Zeile>> g_keptRows;

// AddsFixedCells, keeping a reference to every row it adds.
void AddsFixedCellsAndKeepsTheRows(CAuswahlliste& selection, SRowBuilderCall& call) {
  const int32_t before = RowCount(call.zeilen);
  AddsFixedCells(selection, call);
  g_keptRows.push_back(RowAt(call.zeilen, before + 1));
}

// The same row in every run, and one value more in the runs with the additional component.
void AddsALongerRowWithTheComponent(CAuswahlliste& selection, SRowBuilderCall& call) {
  VARIANT_BOOL withComponent = VARIANT_FALSE;
  RaiseIfFailed(selection.get_MitZusatz(&withComponent));
  CInterfacePtr<_Zeile> row = CInterfacePtr<_Zeile>::Adopt(new CZeile());
  AddColumn(*row.Get(), u"a", u"A", u"Nm", CVariantValue(1.0), 0, u"a");
  if (withComponent != VARIANT_FALSE) AddColumn(*row.Get(), u"b", u"B", u"Nm", CVariantValue(1.0), 0, u"b");
  RaiseIfFailed(row->put_RowNumber(1));
  AddNumberedRow(call.zeilen, std::move(row), call.zeilenNr);
}

// The acceleration-time class and the additional component the run was made with.
void AddsTheRunsSettings(CAuswahlliste& selection, SRowBuilderCall& call) {
  CBstr time, component;
  RaiseIfFailed(selection.get_Beschleunigungszeit(time.Receive()));
  VARIANT_BOOL withComponent = VARIANT_FALSE;
  RaiseIfFailed(selection.get_MitZusatz(&withComponent));
  CInterfacePtr<_Zeile> row = CInterfacePtr<_Zeile>::Adopt(new CZeile());
  AddColumn(*row.Get(), u"t", u"t", u"", CVariantValue(time.View()), 0, u"t");
  // The component the candidate was loaded with is the frame's; the run's own flag is MitZusatz.
  AddColumn(*row.Get(), u"z", u"z", u"",
            CVariantValue(std::u16string_view(withComponent ? u"True" : u"False")), 0, u"z");
  AddNumberedRow(call.zeilen, std::move(row), call.zeilenNr);
}

// A row only in the runs with the additional component.
void AddsARowOnlyWithTheComponent(CAuswahlliste& selection, SRowBuilderCall& call) {
  VARIANT_BOOL withComponent = VARIANT_FALSE;
  RaiseIfFailed(selection.get_MitZusatz(&withComponent));
  if (withComponent != VARIANT_FALSE) AddsFixedCells(selection, call);
}

// A write of another program to the database file of the search: SQLITE_BUSY while a read
// transaction of the search holds the file.
std::string g_searchedDatabase;
int g_writeDuringTheSearch = -1;

int WriteFromOutside() {
  sqlite3* outside = nullptr;
  int rc = sqlite3_open(g_searchedDatabase.c_str(), &outside);
  if (rc == SQLITE_OK)
    rc = sqlite3_exec(outside, "UPDATE translation SET GERMAN = GERMAN WHERE SCHLUESSEL = 'Netz'", nullptr,
                      nullptr, nullptr);
  sqlite3_close(outside);
  return rc;
}

void WritesFromOutsideThenAddsFixedCells(CAuswahlliste& selection, SRowBuilderCall& call) {
  g_writeDuringTheSearch = WriteFromOutside();
  AddsFixedCells(selection, call);
}

class AuswahllisteCombinationsTest : public ::testing::Test {
protected:
  ~AuswahllisteCombinationsTest() override { static_cast<void>(SafeArrayDestroy(m_table)); }

  CInterfacePtr<CAuswahlliste> Selection(const CTechDatabaseCopy& database) {
    CInterfacePtr<CAuswahlliste> selection = database.OpenSelection();
    EXPECT_EQ(S_OK, selection->put_PWMFrequenz(4));
    return selection;
  }

  // FindeKombinationen as the client calls it; false also when the call itself failed.
  bool Find(CAuswahlliste& selection, std::u16string_view motor = kMotorShortType,
            std::u16string_view controller = kControllerShortType, Listenarten kind = alServosyn) {
    CBstr motorText(motor), controllerText(controller), supply(kSupplyShortType);
    VARIANT_BOOL found = VARIANT_FALSE;
    EXPECT_EQ(S_OK, selection.FindeKombinationen(&m_table, motorText.Get(), controllerText.Get(),
                                                 supply.Get(), kind, &found));
    return found != VARIANT_FALSE;
  }

  std::string Text(int32_t row, int32_t column) const {
    return ToText(TableCell(m_table, row, column).Get());
  }
  static std::string Setting(CAuswahlliste& selection, HRESULT (CAuswahlliste::*getter)(BSTR*)) {
    CBstr text;
    EXPECT_EQ(S_OK, (selection.*getter)(text.Receive()));
    return text.ToUtf8();
  }

  CDecimalSeparatorScope m_separator{'.'};
  CTechDatabaseCopy m_database;
  SAFEARRAY* m_table = nullptr;
};

TEST_F(AuswahllisteCombinationsTest, ServoListOfTheShortTypes) {
  CInterfacePtr<CAuswahlliste> selection = Selection(m_database);
  ASSERT_TRUE(Find(*selection.Get())) << ErrorStringOf(*selection.Get());
  ASSERT_EQ(2u, SafeArrayGetDim(m_table));
  int32_t lower = -1;
  ASSERT_EQ(S_OK, SafeArrayGetLBound(m_table, 1, &lower));
  EXPECT_EQ(0, lower);
  ASSERT_EQ(S_OK, SafeArrayGetLBound(m_table, 2, &lower));
  EXPECT_EQ(0, lower);
  // Main list and component list (class "400"), alternative component list and alternative list
  // (class "1,5"), one row each.
  ASSERT_EQ(4, TableBound(m_table, 1));
  const int32_t last = TableBound(m_table, 2);
  EXPECT_EQ("M0", Text(0, 0));
  EXPECT_EQ("Begrenzung", Text(0, 1));
  EXPECT_EQ("Mmax", Text(0, 2));
  EXPECT_EQ("Status", Text(0, last - 1));
  EXPECT_EQ("ZeilenNummer", Text(0, last));

  auto column = [&](const char* symbol) {
    for (int32_t j = 0; j < last; ++j) {
      if (Text(0, j) == symbol) return j;
    }
    ADD_FAILURE() << symbol;
    return 0;
  };
  auto number = [&](int32_t row, const char* symbol) {
    return ToDouble(TableCell(m_table, row, column(symbol)).Get());
  };
  // Class "400" at 4 kHz: the controller's peak 36 A below Imax 40 A, so Mmax = 16 + 0.6 x (36 - 20)
  // on the torque-current line, its speed 25.6/28 of the way from 5584.92 to 3188.69 min-1 (no
  // digits), SB 10 x 36 A; Mkb0 0.8 x Icont20 14 A.
  EXPECT_DOUBLE_EQ(8.0, number(1, "M0"));
  EXPECT_DOUBLE_EQ(25.6, number(1, "Mmax"));
  EXPECT_DOUBLE_EQ(3394.0, number(1, "nMmax"));
  EXPECT_DOUBLE_EQ(360.0, number(1, "SB"));
  EXPECT_DOUBLE_EQ(11.2, number(1, "Mkb0"));
  EXPECT_EQ("SMP080C-____-_", Text(1, column("Motor")));
  EXPECT_EQ("DQS010-_-__", Text(1, column("Regelgeraet")));
  EXPECT_EQ("DQV120-1", Text(1, column("Versorgung")));
  EXPECT_EQ(VT_I2, TableCell(m_table, 1, column("Kuehlart")).Type());
  for (int32_t row = 1; row <= 4; ++row) EXPECT_EQ("1", Text(row, last)) << row;
  // Class "1,5" caps the peak current at 26 A: Mmax 16 + 0.6 x (26 - 20), SB 260.
  EXPECT_DOUBLE_EQ(19.6, number(4, "Mmax"));
  EXPECT_DOUBLE_EQ(260.0, number(4, "SB"));

  // The main run's settings stay.
  EXPECT_EQ("400", Setting(*selection.Get(), &CAuswahlliste::get_Beschleunigungszeit));
  VARIANT_BOOL withComponent = VARIANT_TRUE;
  ASSERT_EQ(S_OK, selection->get_MitZusatz(&withComponent));
  EXPECT_EQ(VARIANT_FALSE, withComponent);
}

TEST_F(AuswahllisteCombinationsTest, AccelerationClassesChooseTheAlternativeRuns) {
  // Each table row shows the class and the additional-component text of the run that made it.
  struct SCase {
    const char* name;
    const char* statements;
    bool direct;
    const char* runs;
  };
  const SCase cases[] = {
      {"1500 and 400",
       "INSERT INTO LOGIK_SR VALUES ('SMP', 'DQS', '', '400', '4', '1500'), ('SMP', 'DQS', '', '400', '4', "
       "'400');",
       false, "400 False|400 True|1,5 True|1,5 False|"},
      {"400 and 1,5",
       "INSERT INTO LOGIK_SR VALUES ('SMP', 'DQS', '', '400', '4', '400'), ('SMP', 'DQS', '', '400', '4', "
       "'1,5');",
       false, "400 False|400 True|1,5 True|1,5 False|"},
      {"400 alone", "INSERT INTO LOGIK_SR VALUES ('SMP', 'DQS', '', '400', '4', '400');", false,
       "400 False|400 True|"},
      {"no class at the frequency", "INSERT INTO LOGIK_SR VALUES ('SMP', 'DQS', '', '400', '8', '1,5');",
       false, "400 False|400 True|"},
      // Direct selection: the main list only, with the caller's class and component.
      {"direct selection", "INSERT INTO LOGIK_SR VALUES ('SMP', 'DQS', '', '400', '4', '400');", true,
       "1,5 False|"},
  };
  for (const SCase& testCase : cases) {
    SCOPED_TRACE(testCase.name);
    CTechDatabaseCopy database((std::string(kClearClasses) + testCase.statements).c_str());
    CInterfacePtr<CAuswahlliste> selection = Selection(database);
    CAuswahllisteTestAccess(*selection.Get()).SetRowBuilder(alServosyn, &AddsTheRunsSettings);
    if (testCase.direct) {
      ASSERT_EQ(S_OK, selection->put_direkte_Antriebsauswahl(VARIANT_TRUE));
      CBstr time(u"1,5");
      BSTR rawTime = time.Get();
      ASSERT_EQ(S_OK, selection->put_Beschleunigungszeit(&rawTime));
    }
    static_cast<void>(SafeArrayDestroy(m_table));
    m_table = nullptr;
    ASSERT_TRUE(Find(*selection.Get())) << ErrorStringOf(*selection.Get());
    std::string runs;
    for (int32_t row = 1; row <= TableBound(m_table, 1); ++row)
      runs += Text(row, 0) + " " + Text(row, 1) + "|";
    EXPECT_EQ(testCase.runs, runs);
    EXPECT_EQ(testCase.direct ? "1,5" : "400",
              Setting(*selection.Get(), &CAuswahlliste::get_Beschleunigungszeit));
  }
}

TEST_F(AuswahllisteCombinationsTest, CellsByUnitAndDigits) {
  CInterfacePtr<CAuswahlliste> selection = Selection(m_database);
  CAuswahllisteTestAccess(*selection.Get()).SetRowBuilder(alServosyn, &AddsFixedCells);
  ASSERT_TRUE(Find(*selection.Get()));
  ASSERT_EQ(7, TableBound(m_table, 2));
  const char* headers[] = {"A", "B", "C", "U", "Kuehlart", "", "M", "ZeilenNummer"};
  for (int32_t column = 0; column <= 7; ++column) EXPECT_EQ(headers[column], Text(0, column)) << column;

  // Halves go to the even neighbour; a "V" value and a "mains" value are copied as they are.
  const CVariantValue a = TableCell(m_table, 1, 0);
  EXPECT_EQ(VT_R8, a.Type());
  EXPECT_EQ(2.0, a.Get().dblVal);
  EXPECT_EQ(4.0, TableCell(m_table, 1, 1).Get().dblVal);
  EXPECT_EQ(1.23, TableCell(m_table, 1, 2).Get().dblVal);
  EXPECT_EQ(2.5, TableCell(m_table, 1, 3).Get().dblVal);
  EXPECT_EQ("3xAC", Text(1, 6));
  EXPECT_EQ(VT_BSTR, TableCell(m_table, 1, 5).Type());
  EXPECT_EQ("", Text(1, 5));
  // Kuehlart is a number in the main list only.
  const CVariantValue mainCooling = TableCell(m_table, 1, 4);
  EXPECT_EQ(VT_I2, mainCooling.Type());
  EXPECT_EQ(2, mainCooling.Get().iVal);
  const CVariantValue componentCooling = TableCell(m_table, 2, 4);
  EXPECT_EQ(VT_BSTR, componentCooling.Type());
  EXPECT_EQ("2", ToText(componentCooling.Get()));
  // The row's own number, as text.
  EXPECT_EQ(VT_BSTR, TableCell(m_table, 1, 7).Type());
  EXPECT_EQ("1", Text(1, 7));
  EXPECT_EQ("2", Text(2, 7));
}

// The library's own rows are read in place; rows whose Werte are of another implementation go
// through the interface. Both give the same table, cell for cell.
TEST_F(AuswahllisteCombinationsTest, RowsThroughAnotherWerteGiveTheSameCells) {
  std::vector<std::vector<CVariantValue>> tables[2];
  for (bool throughAnotherWerte : {false, true}) {
    g_rowsThroughAnotherWerte = throughAnotherWerte;
    CInterfacePtr<CAuswahlliste> selection = Selection(m_database);
    CAuswahllisteTestAccess(*selection.Get()).SetRowBuilder(alServosyn, &AddsFixedCells);
    const bool found = Find(*selection.Get());
    g_rowsThroughAnotherWerte = false;
    ASSERT_TRUE(found);
    std::vector<std::vector<CVariantValue>>& table = tables[throughAnotherWerte ? 1 : 0];
    for (int32_t row = 0; row <= TableBound(m_table, 1); ++row) {
      table.emplace_back();
      for (int32_t column = 0; column <= TableBound(m_table, 2); ++column)
        table.back().push_back(TableCell(m_table, row, column));
    }
  }
  ASSERT_EQ(tables[0].size(), tables[1].size());
  ASSERT_GT(tables[0].size(), 2u);
  for (size_t row = 0; row < tables[0].size(); ++row) {
    ASSERT_EQ(tables[0][row].size(), tables[1][row].size());
    for (size_t column = 0; column < tables[0][row].size(); ++column) {
      SCOPED_TRACE(testing::Message() << "cell " << row << ", " << column);
      const VARIANT& own = tables[0][row][column].Get();
      const VARIANT& other = tables[1][row][column].Get();
      EXPECT_EQ(own.vt, other.vt);
      EXPECT_TRUE(VariantsEqual(own, other)) << ToText(own) << " / " << ToText(other);
    }
  }
}

// The table takes the texts of rows nobody else holds; a row that another holder still reaches
// keeps them, and both tables are alike.
TEST_F(AuswahllisteCombinationsTest, RowsHeldElsewhereKeepTheirTexts) {
  std::vector<std::string> texts[2];
  for (bool keep : {false, true}) {
    CInterfacePtr<CAuswahlliste> selection = Selection(m_database);
    CAuswahllisteTestAccess(*selection.Get())
        .SetRowBuilder(alServosyn, keep ? &AddsFixedCellsAndKeepsTheRows : &AddsFixedCells);
    ASSERT_TRUE(Find(*selection.Get()));
    for (int32_t row = 0; row <= TableBound(m_table, 1); ++row) {
      for (int32_t column = 0; column <= TableBound(m_table, 2); ++column)
        texts[keep ? 1 : 0].push_back(Text(row, column));
    }
  }
  EXPECT_EQ(texts[0], texts[1]);
  ASSERT_GT(g_keptRows.size(), 2u);
  for (const CInterfacePtr<_Zeile>& row : g_keptRows) {
    EXPECT_EQ("3xAC", ToText(RowValue(*row.Get(), u"m").Get()));
    const CVariantValue empty = RowValue(*row.Get(), u"e");
    EXPECT_EQ(VT_BSTR, empty.Type());
    EXPECT_EQ("2", ToText(RowValue(*row.Get(), u"k").Get()));
  }
  g_keptRows.clear();
}

TEST_F(AuswahllisteCombinationsTest, FailuresAndEmptyResults) {
  // No type keys for a short type: False, the table untouched, the type-key message.
  {
    CInterfacePtr<CAuswahlliste> selection = Selection(m_database);
    EXPECT_FALSE(Find(*selection.Get(), u"QQQ"));
    EXPECT_EQ(nullptr, m_table);
    EXPECT_EQ("Fehler bei HoleTypenschluessel", ErrorStringOf(*selection.Get()));
  }
  // An empty main list is no result, even when the component list has rows.
  {
    CInterfacePtr<CAuswahlliste> selection = Selection(m_database);
    CAuswahllisteTestAccess(*selection.Get()).SetRowBuilder(alServosyn, &AddsARowOnlyWithTheComponent);
    EXPECT_FALSE(Find(*selection.Get()));
    EXPECT_EQ(nullptr, m_table);
  }
  // A class the library does not know ends the search with the property's error.
  {
    CTechDatabaseCopy database((std::string(kClearClasses) +
                                "INSERT INTO LOGIK_SR VALUES ('SMP', 'DQS', '', '400', '4', '999'), "
                                "('SMP', 'DQS', '', '400', '4', '400');")
                                   .c_str());
    CInterfacePtr<CAuswahlliste> selection = Selection(database);
    EXPECT_FALSE(Find(*selection.Get()));
    EXPECT_EQ("FindeKombinationen: Unbekannte Beschleunigungszeit", ErrorStringOf(*selection.Get()));
  }
  // A row of a later list with more values than the header ends the search; what was written
  // stays.
  {
    CInterfacePtr<CAuswahlliste> selection = Selection(m_database);
    CAuswahllisteTestAccess(*selection.Get()).SetRowBuilder(alServosyn, &AddsALongerRowWithTheComponent);
    EXPECT_FALSE(Find(*selection.Get()));
    EXPECT_EQ(0, ErrorStringOf(*selection.Get()).rfind("FindeKombinationen: ", 0))
        << ErrorStringOf(*selection.Get());
    ASSERT_NE(nullptr, m_table);
    EXPECT_EQ("1", Text(1, 1));
  }
}

TEST_F(AuswahllisteCombinationsTest, ClassesOfTheFamilies) {
  CTechDatabaseCopy database(
      "INSERT INTO LOGIK_SR VALUES ('SMP', 'GVZ01', '', '400', '4', '3000'), ('SMP', 'GVZ', '', '400', '4', "
      "'400'),"
      "('JQDxx2', 'DQS', '', '400', '4', '1,5'), ('JQD', 'DQS', '', '400', '4', '400');");
  CInterfacePtr<CAuswahlliste> selection = Selection(database);
  struct SCase {
    const char16_t* motor;
    const char16_t* controller;
    Listenarten kind;
    const char* classes;
  };
  const SCase cases[] = {
      {u"SMP080C-____-_", u"DQS010-_-__", alServosyn, "400:1,5"},
      {u"SMP080C-____-_", u"DQS010-_-__", alServo, "400:1,5"},
      {u"RVJ010-____", u"DQS010-_-__", alServoRVJ, "400:1,5"},
      // Lists without classes read no table.
      {u"SMP080C-____-_", u"DQS010-_-__", alS1Syn, ""},
      {u"SMP080C-____-_", u"DQS010-_-__", alHSP, ""},
      // The single-axis inverters by five characters.
      {u"SMP080C-____-_", u"GVZ01.1-W0020", alServosyn, "3000"},
      // The kit spindle variant "2" by its stored alias.
      {u"JQD4N2-____", u"DQS010-_-__", alServosyn, "1,5"},
      {u"JQD4N1-____", u"DQS010-_-__", alServosyn, "400"},
  };
  for (const SCase& testCase : cases) {
    SCOPED_TRACE(Utf16ToUtf8(testCase.motor) + " " + Utf16ToUtf8(testCase.controller));
    std::string joined;
    for (const std::u16string& value :
         CAuswahllisteTestAccess(*selection.Get())
             .AccelerationClassesOf(testCase.motor, testCase.controller, testCase.kind)) {
      if (!joined.empty()) joined += ':';
      joined += Utf16ToUtf8(value);
    }
    EXPECT_EQ(testCase.classes, joined);
  }
}

TEST_F(AuswahllisteCombinationsTest, ASearchReadsInOneTransactionThatEndsOnEveryExit) {
  struct SCase {
    const char* name;
    const char* statements;
    const char16_t* motor;
    bool found;
  };
  const SCase cases[] = {
      {"result", nullptr, kMotorShortType, true},
      {"no type keys", nullptr, u"QQQ", false},
      {"raised error",
       "DELETE FROM LOGIK_SR WHERE MOTORKURZTYPE = 'SMP'; "
       "INSERT INTO LOGIK_SR VALUES ('SMP', 'DQS', '', '400', '4', '999'), ('SMP', 'DQS', '', '400', '4', "
       "'400');",
       kMotorShortType, false},
  };
  for (const SCase& c : cases) {
    SCOPED_TRACE(c.name);
    CTechDatabaseCopy database(c.statements);
    g_searchedDatabase = GetApplicationFolder() + "/" + database.Name();
    g_writeDuringTheSearch = -1;
    CInterfacePtr<CAuswahlliste> selection = Selection(database);
    CAuswahllisteTestAccess(*selection.Get()).SetRowBuilder(alServosyn, &WritesFromOutsideThenAddsFixedCells);
    EXPECT_EQ(c.found, Find(*selection.Get(), c.motor)) << ErrorStringOf(*selection.Get());
    if (c.found) {
      EXPECT_EQ(SQLITE_BUSY, g_writeDuringTheSearch) << "the reads of the search share one transaction";
    }
    EXPECT_EQ(SQLITE_OK, WriteFromOutside()) << "the search's end frees the file";
    // Reads outside a search hold nothing.
    CBstr group(u"SMP");
    CBstr fields;
    BSTR rawGroup = group.Get();
    EXPECT_EQ(S_OK, selection->TechData()->GetRelevanteFelder_neu(&rawGroup, fields.Receive()));
    EXPECT_EQ(SQLITE_OK, WriteFromOutside());
  }
}

}  // namespace
