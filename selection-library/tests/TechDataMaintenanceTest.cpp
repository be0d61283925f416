// TechDataMaintenanceTest.cpp - maintenance writes and crest values through _TechData on copies of the
// invented database.
//
// The copies register the user who runs the tests for the crest family SMR of data/techdb.sql.
// Crest values are numbers the library writes with the separator of its environment's locale;
// the expected texts write "." and are compared with that separator.
#include "TechDataServerFixture.h"

#include "platform/process/Process.h"

namespace {

// Short types of crest family 1 (the older series SMO) and of RVJ, whose velocity gains are
// divided by the motor's "P-0-0051" value of 2 stored under the pattern of the code.
constexpr const char* kVelocityGainRows =
    "INSERT INTO KURZTYPEN (KURZTYPE, STATUS, GERAETETYP, MASKETYPENSCHLUESSEL) VALUES "
    "('SMO071', 'F', '1', 'SMO071-    '), ('RVJ071', 'F', '1', 'RVJ071-    ');"
    "INSERT INTO TYPENSCHLUESSELDEFINITION (KURZTYPE, FELDNUMMER, FELDBEGINN, FELDLAENGE) VALUES "
    "('SMO071', 1, 1, 6), ('SMO071', 2, 8, 4), ('RVJ071', 1, 1, 6), ('RVJ071', 2, 8, 4);"
    "INSERT INTO TECHNISCHEDATEN (TYPENSCHLUESSEL, TDID, LFDNR, ZUSATZKOMPONENTE, WERT) VALUES "
    "('SMO071-1000', 30, 1, 'N/A', '2'), ('RVJ071-1000', 30, 1, 'N/A', '2');";

// Registers the logon user for the product group SMR.
std::string RegisterLogonUser() {
  return "INSERT INTO TECHDATANWENDER (NAME, PRODGRUPPE, LAENGEKURZTYPE) VALUES ('" + GetLogonUserName() +
         "', 'SMR', 6);";
}

struct SStoreOutcome {
  std::string result, zusatz, name;
};

SStoreOutcome StoreValue(_TechData& techData, const char16_t* code, const char16_t* item,
                         const char16_t* value, const std::string& user, const char16_t* group = u"SMR") {
  CBstr typeCode(code), text(value), userName = CBstr::FromUtf8(user), productGroup(group), status(u"");
  // The written-back arguments replace the texts they held; the caller frees what they hold after.
  CBstr name(item), zusatz(u" ");
  BSTR rawName = name.Detach(), rawText = text.Get(), rawUser = userName.Get(), rawGroup = productGroup.Get(),
       rawZusatz = zusatz.Detach(), rawStatus = status.Get();
  CBstr result;
  EXPECT_EQ(S_OK, techData.StoreValueForItem(typeCode.Get(), &rawName, &rawText, &rawUser, &rawGroup,
                                             &rawZusatz, &rawStatus, result.Receive()));
  SStoreOutcome outcome{result.ToUtf8(), BstrToUtf8(rawZusatz), BstrToUtf8(rawName)};
  SysFreeString(rawZusatz);
  SysFreeString(rawName);
  return outcome;
}

class TechDataCrestValuesTest : public TechDataServerTest {};
class TechDataMaintenanceTest : public TechDataServerTest {};

TEST_F(TechDataCrestValuesTest, BackCalculationByIdNameAndFamily) {
  CInterfacePtr<_TechData> techData = OpenChangedCopy(kVelocityGainRows);
  ASSERT_TRUE(techData);
  struct SCrestCase {
    const char16_t* entered;
    const char16_t* code;  // type code and pattern
    int32_t tdid, lfdnr;
    const char* crest;
  };
  const SCrestCase cases[] = {
      // "P-0-0051" of a crest family: divided by 1.4142135623731, not by the square root of 2.
      {u"2", u"SMR071-1000", 30, 1, "1.41421356237309"},
      {u"2", u"SMQ071-1000", 30, 1, "?"},
      // "S-0-0100" over the motor's "P-0-0051" value of 2 stored under the code's pattern.
      {u"1", u"SMO071-1000", 30, 2, "707.10678118655"},
      {u"1", u"RVJ071-1000", 30, 2, "500"},
      {u"1", u"SMT071-1000", 30, 2, "?"},
      // "P-0-4014": a code number from the bit pattern and the "P-0-0512" value (3 for SMR071, 1 for
      // SMT071, whose "P-0-1000" value names the code of the first pattern).
      {u" 0000001100000000 ", u"SMR071-1000", 30, 3, "10"},
      {u"0000001100000000", u"SMT071-1000", 30, 3, "4"},
      {u"0000010000000000", u"SMT071-1000", 30, 3, "1"},
      {u"0000010000000000", u"SMR071-1000", 30, 3, "?"},
      // Currents of the crest families and of the controller families by their names.
      {u"5", u"SMR071-1000", 30, 5, "7.0710678118655"},
      {u"5", u"SMQ071-1000", 30, 5, "?"},
      {u"1", u"SMQ071-1000", 30, 6, "1.4142135623731"},
      {u"1", u"SMQ071-1000", 30, 7, "?"},
      {u"1", u"SMY071-1000", 30, 7, "1.4142135623731"},
      {u"10", u"DUA010-1", 31, 1, "14.142135623731"},
      {u"10", u"SMR071-1000", 31, 1, "?"},
      {u"2", u"DUA010-1", 31, 2, "2.8284271247462"},
      {u"10", u"DUA010-1", 31, 4, "?"},
      // Coded values of any family; values that are not meant to be converted.
      {u"100", u"SMQ071-1000", 30, 8, "0"},
      {u"101", u"SMQ071-1000", 30, 8, "1"},
      {u"102", u"SMQ071-1000", 30, 8, "?"},
      {u"n.a.?", u"SMR071-1000", 30, 5, "?"},
      {u"---", u"SMR071-1000", 30, 5, "?"},
      {u"&lt;5", u"SMR071-1000", 30, 5, "?"},
      {u"5", u"SMR071-1000", 99, 1, "?"},
  };
  for (const SCrestCase& row : cases) {
    SCOPED_TRACE(Utf16ToUtf8(row.entered) + " " + Utf16ToUtf8(row.code) + " " + std::to_string(row.lfdnr));
    CBstr entered(row.entered), code(row.code);
    BSTR rawEntered = entered.Get(), rawCode = code.Get();
    int32_t tdid = row.tdid, lfdnr = row.lfdnr;
    CBstr crest;
    ASSERT_EQ(S_OK, techData->GetScheitelRueckrechnung(&rawEntered, &rawCode, &tdid, &lfdnr, &rawCode,
                                                       crest.Receive()))
        << TakeTechDataErrorText();
    EXPECT_EQ(WithLibrarySeparator(row.crest), crest.ToUtf8());
  }

  // "----" is a value to convert, and no number.
  CBstr entered(u"----"), code(u"SMR071-1000");
  BSTR rawEntered = entered.Get(), rawCode = code.Get();
  int32_t tdid = 30, lfdnr = 5;
  CBstr crest;
  EXPECT_EQ(
      HResultOfErrorNumber(kErrorTypeMismatch),
      techData->GetScheitelRueckrechnung(&rawEntered, &rawCode, &tdid, &lfdnr, &rawCode, crest.Receive()));
}

TEST_F(TechDataMaintenanceTest, StoreValueResultCodesAndProtocol) {
  CInterfacePtr<_TechData> techData = OpenChangedCopy(RegisterLogonUser().c_str());
  ASSERT_TRUE(techData);
  const std::string user = GetLogonUserName();
  const std::string copy = CopyPath();
  auto storedRows = [&] {
    return QueryTechDatabaseFile(
        copy,
        "SELECT TYPENSCHLUESSEL, LFDNR, WERT, SCHEITEL, \"NSÄ\", \"DSÄ\" IS NOT NULL "
        "FROM TECHNISCHEDATEN WHERE TDID = 30 AND TYPENSCHLUESSEL LIKE 'SMR071B%' ORDER BY rowid");
  };
  auto protocol = [&] {
    return QueryTechDatabaseFile(
        copy,
        "SELECT TYPENSCHLUESSEL, LFDNR, TEXT, NAME, DATUM <> '' FROM TECHDATPROTOKOLL "
        "ORDER BY rowid");
  };

  struct SStoreCase {
    const char16_t* item;
    const char16_t* value;
    std::string user;
    const char* result;
  };
  const SStoreCase refused[] = {
      // Texts of a missing value are never stored, whoever asks.
      {u"I_max", u"NotFound", "someone else", ""},
      {u"I_max", u"FOUND", user, ""},
      // The right is the logon user's: any other name is refused, also one differing only in case.
      {u"I_max", u"12", user + "x", "Keine Berechtigung"},
      {u"I_max", u"12", "WARTUNG", "Keine Berechtigung"},
      {u"Unbekannt", u"12", user, "100"},
      // The admissible values are matched as a part, without regard to case.
      {u"Spannung", u"230V", user, "250"},
      // A value the crest rule must convert and cannot.
      {u"I_max", u"zwölf", user, "13"},
  };
  for (const SStoreCase& row : refused) {
    SCOPED_TRACE(Utf16ToUtf8(row.value) + " by " + row.user);
    EXPECT_EQ(row.result, StoreValue(*techData.Get(), u"SMR071B-3000", row.item, row.value, row.user).result);
  }
  EXPECT_EQ(TextRows{}, storedRows());
  EXPECT_EQ(TextRows{}, protocol());

  // A first value is inserted under the item's pattern with its crest value; the additional
  // component comes back from the definition.
  SStoreOutcome first = StoreValue(*techData.Get(), u"SMR071B-3000", u"I_max", u"12", user);
  EXPECT_EQ("0", first.result);
  EXPECT_EQ("N/A", first.zusatz);
  EXPECT_EQ("0", StoreValue(*techData.Get(), u"SMR071B-6000", u"Spannung", u"400v", user).result);
  EXPECT_EQ("400", StoreValue(*techData.Get(), u"SMR071B-6000", u"Spannung", u"0V/4", user).result);
  EXPECT_EQ("350", StoreValue(*techData.Get(), u"SMR071B-3000", u"I_max", u"12", user).result);
  EXPECT_EQ((TextRows{WithLibrarySeparator("SMR071B-____|5|12|16.9705627484772|") + user + "|1",
                      "SMR071B-____|10|0V/4||" + user + "|1"}),
            storedRows());
  EXPECT_EQ((TextRows{"SMR071B-____|5|WERT 12 wurde neu eingegeben.|" + user + "|1",
                      "SMR071B-____|10|WERT 400v wurde neu eingegeben.|" + user + "|1",
                      "SMR071B-____|10|WERT von 400v auf 0V/4 geändert.|" + user + "|1"}),
            protocol());
}

TEST_F(TechDataMaintenanceTest, FailedProtocolWriteUndoesTheValue) {
  CInterfacePtr<_TechData> techData = OpenChangedCopy(RegisterLogonUser().c_str());
  ASSERT_TRUE(techData);
  const std::string user = GetLogonUserName();
  ASSERT_EQ("0", StoreValue(*techData.Get(), u"SMR071B-3000", u"I_max", u"12", user).result);
  sqlite3* database = nullptr;
  ASSERT_EQ(SQLITE_OK, sqlite3_open(CopyPath().c_str(), &database));
  EXPECT_EQ(SQLITE_OK, sqlite3_exec(database,
                                    "CREATE TRIGGER refuse_protocol BEFORE INSERT ON TECHDATPROTOKOLL "
                                    "BEGIN SELECT RAISE(ABORT, 'protocol refused'); END;",
                                    nullptr, nullptr, nullptr));
  sqlite3_close(database);

  // The update went through before the protocol row failed; both are undone.
  EXPECT_EQ(std::to_string(static_cast<int32_t>(E_FAIL)),
            StoreValue(*techData.Get(), u"SMR071B-3000", u"I_max", u"13", user).result);
  EXPECT_EQ((TextRows{WithLibrarySeparator("12|16.9705627484772")}),
            QueryTechDatabaseFile(CopyPath(),
                                  "SELECT WERT, SCHEITEL FROM TECHNISCHEDATEN WHERE TDID = 30 AND LFDNR = 5 "
                                  "AND TYPENSCHLUESSEL = 'SMR071B-____'"));
  EXPECT_EQ((TextRows{"WERT 12 wurde neu eingegeben."}),
            QueryTechDatabaseFile(CopyPath(), "SELECT TEXT FROM TECHDATPROTOKOLL"));
}

TEST_F(TechDataMaintenanceTest, DefinitionColumnsComeFromTheSchema) {
  CInterfacePtr<_TechData> techData = OpenChangedCopy(
      "INSERT INTO TECHNISCHEDATEN (TYPENSCHLUESSEL, TDID, LFDNR, ZUSATZKOMPONENTE, WERT) VALUES "
      "('SMR071B-____', 30, 10, 'N/A', '400V'), ('XSMR072B-____', 30, 10, 'N/A', '480V');");
  ASSERT_TRUE(techData);
  struct SColumnCase {
    int32_t lfdnr;
    std::string value;
    const char16_t* fieldName;
  };
  const SColumnCase writes[] = {
      // Removing an item moves its values out of the readers' reach; "x" only sets the column.
      {10, "X", u"killed"},
      {9, "x", u"KILLED"},
      // The sub-order of a new item is a whole number, halves to even; an existing one's is taken
      // as it is given.
      {50, WithLibrarySeparator("2.5"), u"UFOLGE"},
      {1, "2.5", u"UFOLGE"},
  };
  for (const SColumnCase& row : writes) {
    SCOPED_TRACE(Utf16ToUtf8(row.fieldName) + " " + std::to_string(row.lfdnr));
    int32_t tdid = 30, lfdnr = row.lfdnr;
    CBstr value = CBstr::FromUtf8(row.value), fieldName(row.fieldName);
    BSTR rawValue = value.Get(), rawField = fieldName.Get();
    CBstr result;
    ASSERT_EQ(S_OK, techData->StoreXForItem(&tdid, &lfdnr, &rawValue, &rawField, result.Receive()))
        << TakeTechDataErrorText();
    EXPECT_EQ("", result.ToUtf8());
  }
  EXPECT_EQ((TextRows{"XSMR071B-____", "XXSMR072B-____"}),
            QueryTechDatabaseFile(CopyPath(),
                                  "SELECT TYPENSCHLUESSEL FROM TECHNISCHEDATEN WHERE TDID = 30 AND "
                                  "LFDNR = 10 ORDER BY rowid"));
  EXPECT_EQ((TextRows{"1|2.5", "9|2", "10|1", "50|2"}),
            QueryTechDatabaseFile(CopyPath(),
                                  "SELECT LFDNR, UFOLGE FROM TECHDATDETAILDATEN "
                                  "WHERE TDID = 30 AND LFDNR IN (1, 9, 10, 50) ORDER BY LFDNR"));
  EXPECT_EQ((TextRows{"9|x", "10|X"}),
            QueryTechDatabaseFile(CopyPath(),
                                  "SELECT LFDNR, KILLED FROM TECHDATDETAILDATEN WHERE TDID = 30 AND "
                                  "KILLED IS NOT NULL ORDER BY LFDNR"));

  // A name that is no column fails before anything is written, whatever it holds.
  const TextRows before =
      QueryTechDatabaseFile(CopyPath(), "SELECT * FROM TECHDATDETAILDATEN ORDER BY TDID, LFDNR");
  for (const char16_t* fieldName : {u"Farbe", u"NAME = 'x' WHERE 1 = 1 --", u"NAME\" = 'x' --"}) {
    SCOPED_TRACE(Utf16ToUtf8(fieldName));
    int32_t tdid = 30, lfdnr = 51;
    CBstr value(u"x"), field(fieldName);
    BSTR rawValue = value.Get(), rawField = field.Get();
    CBstr result;
    EXPECT_EQ(static_cast<HRESULT>(0x800405E8u),
              techData->StoreXForItem(&tdid, &lfdnr, &rawValue, &rawField, result.Receive()));
    EXPECT_EQ("TechData.StoreValueForItem|Keine Spalte von TECHDATDETAILDATEN: " + Utf16ToUtf8(fieldName),
              TakeTechDataErrorText());
  }
  EXPECT_EQ(before,
            QueryTechDatabaseFile(CopyPath(), "SELECT * FROM TECHDATDETAILDATEN ORDER BY TDID, LFDNR"));
}

TEST_F(TechDataMaintenanceTest, NextFreeNumberNameCheckAndUser) {
  CInterfacePtr<_TechData> techData = OpenBuiltDatabase();
  ASSERT_TRUE(techData);
  struct SNumberCase {
    int16_t tdid;
    int16_t next;
  };
  for (const SNumberCase& row : {SNumberCase{31, 3}, SNumberCase{30, 11}, SNumberCase{99, 1}}) {
    SCOPED_TRACE(row.tdid);
    int16_t tdid = row.tdid, next = -1;
    ASSERT_EQ(S_OK, techData->GetNextFreeLFDNR(&tdid, &next)) << TakeTechDataErrorText();
    EXPECT_EQ(row.next, next);
  }
  struct SNameCase {
    const char16_t* name;
    int16_t tdid;
    bool exists;
  };
  for (const SNameCase& row :
       {SNameCase{u"I_max", 31, true}, SNameCase{u"i_max", 31, false}, SNameCase{u"I_max", 99, false}}) {
    SCOPED_TRACE(Utf16ToUtf8(row.name) + " " + std::to_string(row.tdid));
    CBstr name(row.name);
    BSTR rawName = name.Get();
    int16_t tdid = row.tdid;
    VARIANT_BOOL exists = VARIANT_FALSE;
    ASSERT_EQ(S_OK, techData->CheckTDIDNameExists(&rawName, &tdid, &exists));
    EXPECT_EQ(row.exists, exists != VARIANT_FALSE);
  }
  CBstr user;
  ASSERT_EQ(S_OK, techData->GetUserName(user.Receive()));
  EXPECT_EQ(GetLogonUserName(), user.ToUtf8());

  // Every number of a definition taken: the next one would leave the 16-bit range.
  CInterfacePtr<_TechData> full = OpenChangedCopy(
      "WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < 32767) "
      "INSERT INTO TECHDATDETAILDATEN (TDID, LFDNR) SELECT 98, i FROM n;");
  ASSERT_TRUE(full);
  int16_t tdid = 98, next = -1;
  EXPECT_EQ(static_cast<HRESULT>(0x800405E8u), full->GetNextFreeLFDNR(&tdid, &next));
  EXPECT_EQ("TechData.getnextfreelfdnr|" + RuntimeErrorDescription(kErrorOverflow), TakeTechDataErrorText());
}

TEST_F(TechDataMaintenanceTest, RecomputedCrestValuesKeepTheirPlaces) {
  CInterfacePtr<_TechData> techData = OpenChangedCopy("");
  ASSERT_TRUE(techData);
  CBstr result;
  ASSERT_EQ(S_OK, techData->RechneScheitelWert(result.Receive()));
  EXPECT_EQ("", result.ToUtf8());
  // 9 and 12 times the crest factor are 12.73 and 16.97: rounded to the places of the stored text,
  // whole numbers without a comma; of crest family 2 only the kept item changes; an excluded
  // family is left alone.
  EXPECT_EQ(
      WithLibrarySeparator(TextRows{"SCV071-____|220|3", "SCV071-____|221|1", "SLA071-____|6|",
                                    "SMT072-____|6|13", "SMT073-____|6|17", "SMT074-____|6|12.73",
                                    "SMT075-____|6|12.72792"}),
      QueryTechDatabaseFile(CopyPath(),
                            "SELECT TYPENSCHLUESSEL, LFDNR, SCHEITEL FROM TECHNISCHEDATEN WHERE "
                            "TDID IN (30, 46) AND SCHEITEL IS NOT NULL ORDER BY TYPENSCHLUESSEL, LFDNR"));
  EXPECT_EQ((TextRows{"SCV071-____|46|220|Scheitelwert von 1 auf 3 geändert.|TDB|1",
                      "SMT073-____|30|6|Scheitelwert von  auf 17 geändert.|TDB|1",
                      "SMT074-____|30|6|Scheitelwert von 12,50 auf " + WithLibrarySeparator("12.73") +
                          " geändert.|TDB|1",
                      "SMT075-____|30|6|Scheitelwert von 1,23456 auf " + WithLibrarySeparator("12.72792") +
                          " geändert.|TDB|1"}),
            QueryTechDatabaseFile(CopyPath(),
                                  "SELECT TYPENSCHLUESSEL, TDID, LFDNR, TEXT, NAME, DATUM <> '' FROM "
                                  "TECHDATPROTOKOLL ORDER BY rowid"));

  // The texts just written keep their places: a second run finds nothing to change.
  const char* everyCrestValue =
      "SELECT TYPENSCHLUESSEL, TDID, LFDNR, SCHEITEL FROM TECHNISCHEDATEN WHERE SCHEITEL IS NOT NULL "
      "ORDER BY TYPENSCHLUESSEL, TDID, LFDNR";
  const TextRows firstRun = QueryTechDatabaseFile(CopyPath(), everyCrestValue);
  ASSERT_EQ(S_OK, techData->RechneScheitelWert(result.Receive()));
  EXPECT_EQ(firstRun, QueryTechDatabaseFile(CopyPath(), everyCrestValue));
  EXPECT_EQ((TextRows{"4"}), QueryTechDatabaseFile(CopyPath(), "SELECT COUNT(*) FROM TECHDATPROTOKOLL"));
}

TEST_F(TechDataMaintenanceTest, FailedCommitUndoesTheRun) {
  CInterfacePtr<_TechData> techData = OpenChangedCopy("");
  ASSERT_TRUE(techData);
  // A reader holding the file keeps the commit from taking it.
  sqlite3* reader = nullptr;
  ASSERT_EQ(SQLITE_OK, sqlite3_open(CopyPath().c_str(), &reader));
  ASSERT_EQ(SQLITE_OK,
            sqlite3_exec(reader, "BEGIN; SELECT COUNT(*) FROM TECHNISCHEDATEN;", nullptr, nullptr, nullptr));
  CBstr result;
  EXPECT_EQ(S_OK, techData->RechneScheitelWert(result.Receive()));
  EXPECT_EQ(std::to_string(static_cast<int32_t>(E_FAIL)), result.ToUtf8());
  EXPECT_EQ(SQLITE_OK, sqlite3_exec(reader, "COMMIT;", nullptr, nullptr, nullptr));
  sqlite3_close(reader);
  EXPECT_EQ((TextRows{""}),
            QueryTechDatabaseFile(
                CopyPath(), "SELECT SCHEITEL FROM TECHNISCHEDATEN WHERE TYPENSCHLUESSEL = 'SMT073-____'"));
  EXPECT_EQ(TextRows{}, QueryTechDatabaseFile(CopyPath(), "SELECT TEXT FROM TECHDATPROTOKOLL"));
}

}  // namespace
