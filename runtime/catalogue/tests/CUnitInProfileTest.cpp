// CUnitInProfileTest.cpp - the unit objects: named values, text rows, database rows, copies.
#include "catalogue/units/CUnitInProfile.h"

#include <gtest/gtest.h>

#include <locale.h>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>

#include "catalogue/format/IFormat.h"
#include "catalogue/objects/CQNObjectFactory.h"
#include "catalogue/objects/CVariant.h"
#include "catalogue/units/CUnitProfileServer.h"
#include "foundation/data/CDBServer.h"
#include "foundation/data/CTextDB.h"
#include "foundation/data/CTextTable.h"
#include "foundation/data/IRecSet.h"
#include "platform/tests/support/TempFolder.h"

namespace {

// A text table made the way a unit-table file holds it.
class CUnitRowTestTable {
public:
  // The constructor checks with EXPECT because the fatal ASSERT macros cannot be used in a
  // constructor. The table is left on its one line, which is the row ReadTextRow then reads.
  CUnitRowTestTable(const char* columns, const char* line) {
    m_database.AddTable("UNITSINPROFILE", columns, {line});
    EXPECT_TRUE(m_table.OpenTable(m_database, "UNITSINPROFILE"));
    m_table.MoveFirst();
  }
  CTextTable& Table() { return m_table; }

private:
  // Declared before the table opened on it, so it is built first and destroyed last.
  CTextDB m_database;
  CTextTable m_table;
};

}  // namespace

// The starting pair is factor 1 and constant 0. A conversion of the form (x + constant) * factor
// then gives x back, so a unit nobody has filled changes no number.
TEST(CUnitInProfileTest, NewUnitConvertsByIdentityAndAnswersItsKeys) {
  CUnitInProfile unit;
  CVariant value;
  ASSERT_TRUE(unit.GetValue("CVTFAK", value, nullptr));
  EXPECT_EQ(value.GetType(), CVariant::kTypeDouble);
  EXPECT_EQ(value.ToDouble(), 1.0);
  ASSERT_TRUE(unit.GetValue("CVTCONST", value, nullptr));
  EXPECT_EQ(value.ToDouble(), 0.0);
  ASSERT_TRUE(unit.GetValue("", value, nullptr));
  EXPECT_EQ(value.GetObject(), &unit);

  // Keys are compared exactly.
  for (const char* key : {"cvtfak", "CVTFAK.X", "ID", "UNIT"}) {
    SCOPED_TRACE(key);
    EXPECT_FALSE(unit.GetValue(key, value, nullptr));
    // GetValueText has no success flag, so an unknown key shows here as an empty text, while the
    // other three calls report it by returning false.
    EXPECT_EQ(unit.GetValueText(key, nullptr, nullptr), "");
    EXPECT_FALSE(unit.SetValue(key, CVariant(2.0), nullptr));
    EXPECT_FALSE(unit.SetValueText(key, "2", nullptr));
  }
  EXPECT_EQ(unit.GetValueText("", nullptr, nullptr), "");
  // GetValue answers this key with a double, yet GetValueCopy gives an empty variant for it.
  // Callers that want the number have to use GetValue.
  EXPECT_EQ(unit.GetValueCopy("CVTFAK", nullptr).GetType(), CVariant::kTypeNone);
}

TEST(CUnitInProfileTest, FactorTextsReadTheDecimalPoint) {
  struct Case {
    const char* text;
    double factor;
  };
  // atof with the "C" rules: the point is the decimal separator, a comma ends the number.
  const Case cases[] = {{"0.0254", 0.0254}, {"2,5", 2.0}, {" 1e3", 1000.0}, {"inch", 0.0}, {"", 0.0}};
  // Where the machine has a locale with a decimal comma, read under it on this thread too.
  locale_t commaLocale = newlocale(LC_ALL_MASK, "de_DE.UTF-8", static_cast<locale_t>(nullptr));
  // uselocale switches the calling thread alone and returns the locale to put back later. Where
  // the comma locale is not installed nothing is switched, and the cases run under the current
  // locale.
  const locale_t previous = commaLocale != static_cast<locale_t>(nullptr) ? uselocale(commaLocale) : nullptr;
  for (const Case& testCase : cases) {
    SCOPED_TRACE(testCase.text);
    CUnitInProfile unit;
    // Under the comma locale a plain atof would read "2,5" as 2.5; the expected 2.0 shows that the
    // setter does not follow the thread's locale. A text without a number is accepted too: "inch"
    // returns true and replaces the starting factor 1.0 with 0.0.
    ASSERT_TRUE(unit.SetValueText("CVTFAK", testCase.text, nullptr));
    EXPECT_DOUBLE_EQ(unit.GetFactor(), testCase.factor);
  }
  if (commaLocale != static_cast<locale_t>(nullptr)) {
    // The old locale goes back before the other one is freed, since freeing a locale that a thread
    // still uses is undefined.
    uselocale(previous);
    freelocale(commaLocale);
  }

  CUnitInProfile unit;
  ASSERT_TRUE(unit.SetValueText("CVTCONST", "273.15", nullptr));
  EXPECT_EQ(unit.GetValueText("CVTCONST", nullptr, nullptr), "273.15");
  // A text variant is turned into a number on the way in. The same stored 0.5 then reads as "0.5"
  // with the standard format and as "0.500" with three decimals.
  ASSERT_TRUE(unit.SetValue("CVTFAK", CVariant("0.5"), nullptr));
  EXPECT_EQ(unit.GetValueText("CVTFAK", &CFormatStd::Instance(), nullptr), "0.5");
  CFormatString threeDecimals("%.3f");
  EXPECT_EQ(unit.GetValueText("CVTFAK", &threeDecimals, nullptr), "0.500");
}

TEST(CUnitInProfileTest, TextRowsFillEveryColumnAndTheDefaultsUnderEitherName) {
  struct Case {
    const char* columns;
    const char* line;
    bool defaultUS;
    bool defaultSI;
  };
  // Both rows are alike except for the names and values of the default columns. The second row
  // holds 7 for DEFAULT_SI and still expects true, so a flag is not limited to the text "1".
  const Case cases[] = {
      {"PROFILEIDENT;UNITIDENT;US;SI;DEF_US;DEF_SI;FORMAT;CONVERTFACTOR;CONVERTCONSTANT",
       "LEN;in;1;0;1;0;%.3f;0,0254;0.5", true, false},
      {"PROFILEIDENT;UNITIDENT;US;SI;DEFAULT_US;DEFAULT_SI;FORMAT;CONVERTFACTOR;CONVERTCONSTANT",
       "LEN;in;1;0;0;7;%.3f;0,0254;0.5", false, true},
  };
  for (const Case& testCase : cases) {
    SCOPED_TRACE(testCase.columns);
    CUnitRowTestTable table(testCase.columns, testCase.line);
    CUnitInProfile unit;
    unit.ReadTextRow(table.Table());
    EXPECT_EQ(unit.GetGroup(), "LEN");
    EXPECT_EQ(unit.GetUnit(), "in");
    EXPECT_TRUE(unit.IsUS());
    EXPECT_FALSE(unit.IsSI());
    // Neither column list has a base column, so a unit read from a text row stays a non-base unit.
    EXPECT_FALSE(unit.IsBase());
    EXPECT_EQ(unit.IsDefaultUS(), testCase.defaultUS);
    EXPECT_EQ(unit.IsDefaultSI(), testCase.defaultSI);
    EXPECT_EQ(unit.GetFormat(), "%.3f");
    // Text rows take a decimal comma: "0,0254" gives 0.0254. SetValueText differs, as it stops at
    // the comma and would give 0 for the same text.
    EXPECT_DOUBLE_EQ(unit.GetFactor(), 0.0254);
    EXPECT_DOUBLE_EQ(unit.GetConstant(), 0.5);
    EXPECT_EQ(unit.GetKeyValue(nullptr).ToString(-1), "in");
  }

  // Columns the table lacks read as empty texts: flags false, numbers 0 (the factor too).
  CUnitRowTestTable sparse("PROFILEIDENT;UNITIDENT", "LEN;mm");
  CUnitInProfile unit;
  unit.ReadTextRow(sparse.Table());
  EXPECT_EQ(unit.GetUnit(), "mm");
  EXPECT_FALSE(unit.IsUS() || unit.IsSI() || unit.IsDefaultUS() || unit.IsDefaultSI());
  EXPECT_EQ(unit.GetFormat(), "");
  EXPECT_EQ(unit.GetFactor(), 0.0);
  EXPECT_EQ(unit.GetConstant(), 0.0);
}

// Rows of the catalogue tables, read from a small SQLite database of our own.
class CUnitInProfileRowTest : public testing::Test {
protected:
  void SetUp() override {
    // The stream sits in its own block so that the file is closed before the server opens it.
    // SQLite takes a file of zero length as a new, empty database.
    const std::string file = m_folder + "/catalogue.db";
    { std::ofstream created(file); }
    m_connection = m_server.InitDB("SQLITE;" + file, CDBServer::kStandardName);
    ASSERT_NE(m_connection, nullptr);
    ASSERT_TRUE(
        m_server.Exec(m_connection,
                      "CREATE TABLE QNTR_DIMENSIONS (QNCR_ID TEXT, QNCR_UNITID TEXT, QNCR_US INTEGER, "
                      "QNCR_SI INTEGER, QNCR_BASE INTEGER, QNCR_CONVERTFACTOR REAL, "
                      "QNCR_CONVERTCONSTANT REAL);"
                      "INSERT INTO QNTR_DIMENSIONS VALUES ('LENGTH', 'm', 0, 1, 1, 1, 0);"
                      "INSERT INTO QNTR_DIMENSIONS VALUES ('LENGTH', 'mm', 0, 1, 0, 0.001, 0);"
                      "INSERT INTO QNTR_DIMENSIONS VALUES ('LENGTH', 'in', 1, 0, 0, 0.0254, 0);"
                      "INSERT INTO QNTR_DIMENSIONS VALUES ('TEMP', 'degF', 1, 0, 0, 0.5555555555555556, "
                      "459.67);"
                      "CREATE TABLE QNTR_UNITPROFILES (QNCR_ID TEXT, QNCR_UNITID TEXT, QNCR_BASE INTEGER, "
                      "QNCR_DEF_US INTEGER, QNCR_DEF_SI INTEGER, QNCR_FORMAT TEXT, QNCR_SORT INTEGER);"
                      "INSERT INTO QNTR_UNITPROFILES VALUES ('P', 'mm', 1, 0, 1, '%.1f', 1);"
                      "INSERT INTO QNTR_UNITPROFILES VALUES ('P', 'in', 0, 1, 0, '%.3f', 2);"));
  }
  // The row handles are locals of the test bodies, so they are gone by the time the connections
  // are closed here.
  void TearDown() override { EXPECT_TRUE(m_server.CloseAll()); }
  // The handle on the first row of the query.
  void Select(const char* query, CDBRecSet& handle) {
    // The result has to be above zero, so a query that finds no row fails here and not later in
    // the reads. A fatal failure leaves this helper but not the test that called it.
    ASSERT_GT(m_server.Select(m_connection, query, handle, true, false), 0);
  }

  // The order of these members matters: the path is taken from the folder object, and the server,
  // declared after both, is destroyed before them.
  CTempFolder m_tempFolder{"unitrows"};
  const std::string m_folder = m_tempFolder.Path();
  CDBServer m_server;
  CDBConnection* m_connection = nullptr;
};

TEST_F(CUnitInProfileRowTest, DimensionRowsGiveFactorConstantAndFlags) {
  CDBRecSet handle;
  Select("SELECT * FROM QNTR_DIMENSIONS WHERE QNCR_UNITID = 'degF'", handle);
  CUnitInProfile unit;
  unit.ReadDimensionRow(handle);
  EXPECT_EQ(unit.GetGroup(), "TEMP");
  EXPECT_EQ(unit.GetUnit(), "degF");
  EXPECT_TRUE(unit.IsUS());
  EXPECT_FALSE(unit.IsSI());
  EXPECT_FALSE(unit.IsBase());
  // The constant is added before the factor is applied: 32 degF gives (32 + 459.67) * 5/9 = 273.15
  // in the reference unit. The stored decimal is rounded, hence the comparison with a small
  // tolerance.
  EXPECT_DOUBLE_EQ(unit.GetFactor(), 5.0 / 9.0);
  EXPECT_DOUBLE_EQ(unit.GetConstant(), 459.67);
  // What a dimension reads through the unit's named values.
  CVariant value;
  ASSERT_TRUE(unit.GetValue("CVTCONST", value, nullptr));
  EXPECT_DOUBLE_EQ(value.ToDouble(), 459.67);
}

TEST_F(CUnitInProfileRowTest, DimensionRowsAsProfileMembersAreSIDefaultOnlyForTheBaseUnit) {
  struct Case {
    const char* unit;
    bool base;
    bool defaultUS;
    bool defaultSI;
  };
  // The dimension table has no default columns, so the defaults come from other flags. "mm" has
  // QNCR_SI 1 but QNCR_BASE 0 and is no SI default; "m" has both set and is one. "in" has QNCR_US
  // 1 and becomes a US default without being a base unit.
  const Case cases[] = {{"m", true, false, true}, {"mm", false, false, false}, {"in", false, true, false}};
  for (const Case& testCase : cases) {
    SCOPED_TRACE(testCase.unit);
    CDBRecSet handle;
    // The joined string is a temporary that lives until the end of this statement, so the pointer
    // from c_str() stays valid during the call.
    Select((std::string("SELECT * FROM QNTR_DIMENSIONS WHERE QNCR_UNITID = '") + testCase.unit + "'").c_str(),
           handle);
    CUnitInProfile2 member;
    ASSERT_TRUE(member.ReadDimensionAsProfileRow(handle));
    EXPECT_EQ(member.GetUnit(), testCase.unit);
    EXPECT_EQ(member.IsBase(), testCase.base);
    EXPECT_EQ(member.IsDefaultUS(), testCase.defaultUS);
    EXPECT_EQ(member.IsDefaultSI(), testCase.defaultSI);
    // The dimension table has no format column either, so the member gets this fixed format.
    EXPECT_EQ(member.GetFormat(), "%.2f");
  }
}

TEST_F(CUnitInProfileRowTest, ProfileRowsGiveTheMemberFlagsAndFormat) {
  CDBRecSet handle;
  Select("SELECT * FROM QNTR_UNITPROFILES ORDER BY QNCR_SORT", handle);
  CUnitInProfile2 first;
  ASSERT_TRUE(first.ReadProfileRow(handle));
  // Reading a row does not move the handle; without this step the second member would be filled
  // from the "mm" row again.
  handle.Next();
  CUnitInProfile2 second;
  ASSERT_TRUE(second.ReadProfileRow(handle));
  EXPECT_EQ(first.GetUnit(), "mm");
  EXPECT_TRUE(first.IsBase());
  EXPECT_FALSE(first.IsDefaultUS());
  EXPECT_TRUE(first.IsDefaultSI());
  EXPECT_EQ(first.GetFormat(), "%.1f");
  EXPECT_EQ(second.GetUnit(), "in");
  EXPECT_FALSE(second.IsBase());
  EXPECT_TRUE(second.IsDefaultUS());
  EXPECT_FALSE(second.IsDefaultSI());
  EXPECT_EQ(second.GetFormat(), "%.3f");
}

TEST(CUnitInProfile2Test, KeysGiveTheIdentifierAndTheUntranslatedSymbol) {
  // The symbol text depends on this process-wide server, so it is reset first to keep state from
  // other tests out of the expected texts.
  CQNSUnitProfileServer::Instance().Reset();
  CUnitInProfile2 member;
  ASSERT_TRUE(member.SetValueText("ID", "mm", nullptr));
  CVariant value;
  for (const char* key : {"ID", "RAW", "SYMBOL", "VALUE"}) {
    SCOPED_TRACE(key);
    ASSERT_TRUE(member.GetValue(key, value, nullptr));
    EXPECT_EQ(value.GetType(), CVariant::kTypeString);
    // Without a unit translator the unit's text is its identifier.
    EXPECT_EQ(value.GetText(), "mm");
    EXPECT_EQ(member.GetValueText(key, nullptr, nullptr), "mm");
  }
  ASSERT_TRUE(member.GetValue("", value, nullptr));
  EXPECT_EQ(value.GetObject(), &member);
  // "RAW" writes the same identifier that "ID" wrote above; GetUnit shows the change.
  ASSERT_TRUE(member.SetValue("RAW", CVariant("in"), nullptr));
  EXPECT_EQ(member.GetUnit(), "in");
  // "CVTFAK" is a key of CUnitInProfile but not of this class, so code holding a profile member
  // cannot read the factor through it.
  for (const char* key : {"id", "CVTFAK", "SYMBOL.X"}) {
    SCOPED_TRACE(key);
    EXPECT_FALSE(member.GetValue(key, value, nullptr));
    EXPECT_FALSE(member.SetValue(key, CVariant("x"), nullptr));
    EXPECT_FALSE(member.SetValueText(key, "x", nullptr));
    EXPECT_EQ(member.GetValueText(key, nullptr, nullptr), "");
  }
}

TEST(CUnitInProfile2Test, TheFactoryMakesAndCopiesBothClasses) {
  CQNObjectFactory& factory = CQNObjectFactory::Instance();
  // The caller owns what CreateById and Clone return, so each result goes straight into a
  // unique_ptr.
  std::unique_ptr<IQNObject> emptyUnit(factory.CreateById(kObjTypeUnitInProfile));
  auto* unit = dynamic_cast<CUnitInProfile*>(emptyUnit.get());
  ASSERT_NE(unit, nullptr);
  EXPECT_EQ(unit->GetFactor(), 1.0);
  std::unique_ptr<IQNObject> emptyMember(factory.CreateById(kObjTypeUnitInProfile2));
  ASSERT_NE(dynamic_cast<CUnitInProfile2*>(emptyMember.get()), nullptr);
  // The type id is checked as well because the cast alone would also accept a class derived from
  // CUnitInProfile2.
  EXPECT_EQ(emptyMember->GetTypeId(), kObjTypeUnitInProfile2);

  unit->SetUnit("degC");
  unit->SetGroup("TEMP");
  unit->SetConstant(273.15);
  unit->SetRowIndex(4);
  CUnitInProfile2 member;
  member.SetUnit("degC");
  std::unique_ptr<IQNObject> unitCopy(factory.Clone(unit));
  std::unique_ptr<IQNObject> memberCopy(factory.Clone(&member));
  // The casts give null if a clone came out as another class, so both are checked before the
  // copied fields are read.
  auto* copiedUnit = dynamic_cast<CUnitInProfile*>(unitCopy.get());
  auto* copiedMember = dynamic_cast<CUnitInProfile2*>(memberCopy.get());
  ASSERT_NE(copiedUnit, nullptr);
  ASSERT_NE(copiedMember, nullptr);
  EXPECT_EQ(copiedUnit->GetUnit(), "degC");
  EXPECT_EQ(copiedUnit->GetGroup(), "TEMP");
  EXPECT_EQ(copiedUnit->GetConstant(), 273.15);
  EXPECT_EQ(copiedUnit->GetRowIndex(), 4);
  EXPECT_EQ(copiedMember->GetUnit(), "degC");
  // The copy is a separate object.
  unit->SetConstant(0.0);
  EXPECT_EQ(copiedUnit->GetConstant(), 273.15);
}
