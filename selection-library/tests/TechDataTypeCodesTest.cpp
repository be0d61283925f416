// TechDataTypeCodesTest.cpp - short types, stored patterns, type-code ranges and drive families through
// _TechData.
#include "TechDataServerFixture.h"

#include "selection-library/interface/DatabaseSetup.h"
#include "selection-library/techdata/CTechData.h"
#include "selection-library/techdata/internal/TechDataRows.h"

#include <filesystem>

namespace {

std::string CallGetKurztype(_TechData& techData, const char* code) {
  CBstr text = CBstr::FromUtf8(code);
  BSTR raw = text.Get();
  CBstr result;
  EXPECT_EQ(S_OK, techData.GetKurztype(&raw, result.Receive())) << TakeTechDataErrorText();
  EXPECT_EQ(code, BstrToUtf8(raw));
  return result.ToUtf8();
}

struct SPatternCall {
  std::string result, av, auswahl, name;
};

SPatternCall CallTempTSBasteln(_TechData& techData, const char* ts, const char* ts2, const char* kt,
                               const char* av, const char* auswahl = "", const char* name = "") {
  CBstr tsText = CBstr::FromUtf8(ts), ts2Text = CBstr::FromUtf8(ts2), ktText = CBstr::FromUtf8(kt);
  CBstr avText = CBstr::FromUtf8(av), auswahlText = CBstr::FromUtf8(auswahl),
        nameText = CBstr::FromUtf8(name);
  BSTR rawTs = tsText.Get(), rawTs2 = ts2Text.Get(), rawKt = ktText.Get();
  BSTR rawAv = avText.Detach(), rawAuswahl = auswahlText.Detach(), rawName = nameText.Detach();
  CBstr result;
  EXPECT_EQ(S_OK,
            techData.TempTSBasteln(&rawTs, &rawTs2, &rawKt, &rawAv, &rawAuswahl, &rawName, result.Receive()))
      << TakeTechDataErrorText();
  return {result.ToUtf8(), CBstr::Adopt(rawAv).ToUtf8(), CBstr::Adopt(rawAuswahl).ToUtf8(),
          CBstr::Adopt(rawName).ToUtf8()};
}

// A (column, row) array of texts with the given columns per row.
CVariantValue TextTable(const std::vector<std::vector<const char*>>& rows) {
  SAFEARRAYBOUND bounds[2] = {{static_cast<uint32_t>(rows.empty() ? 1 : rows[0].size()), 0},
                              {static_cast<uint32_t>(rows.size()), 0}};
  SAFEARRAY* array = SafeArrayCreate(VT_VARIANT, 2, bounds);
  for (size_t row = 0; row < rows.size(); ++row) {
    for (size_t column = 0; column < rows[row].size(); ++column) {
      int32_t indices[2] = {static_cast<int32_t>(column), static_cast<int32_t>(row)};
      CVariantValue text = CVariantValue::FromUtf8(rows[row][column]);
      EXPECT_EQ(S_OK, SafeArrayPutElement(array, indices, text.Ptr()));
    }
  }
  CVariantValue value;
  value.Ptr()->vt = VT_ARRAY | VT_VARIANT;
  value.Ptr()->parray = array;
  return value;
}

}  // namespace

TEST_F(TechDataServerTest, GetKurztypeCompletesTheCodeWithTheShortTypesMask) {
  CInterfacePtr<_TechData> techData = OpenBuiltDatabase();
  ASSERT_TRUE(techData);
  struct SCase {
    const char* code;
    std::string expected;
  };
  const SCase cases[] = {
      {"ABC12", "ABC§2§ABC12-___-__"},
      // The short type alone; a code as long as the mask or longer comes back unchanged.
      {"ABC", "ABC§2§ABC__-___-__"},
      {"ABC12-XYZ-01-77", "ABC§2§ABC12-XYZ-01-77"},
      // The shortest prefix wins; its mask is padded to the end of its last field; a fraction
      // is written with the decimal separator.
      {"XYZD-1", std::string("XY§1") + static_cast<char>(GetDecimalSeparator()) + "5§XYZD-1"},
      {"XY", std::string("XY§1") + static_cast<char>(GetDecimalSeparator()) + "5§XY-_"},
      // A longer mask is cut at the end of the last field.
      {"ACE", "ACE§4§ACE__-___-__"},
      {"", ""},
      {"QQQ1", ""},
      {"A", ""},
  };
  for (const SCase& entry : cases) {
    EXPECT_EQ(entry.expected, CallGetKurztype(*techData.Get(), entry.code)) << entry.code;
  }
}

TEST_F(TechDataServerTest, CheckTypecodesTestsOnlyFilledInFields) {
  CInterfacePtr<_TechData> techData = OpenBuiltDatabase();
  ASSERT_TRUE(techData);
  struct SCase {
    const char* code;
    VARIANT_BOOL expected;
  };
  const SCase cases[] = {
      {"ABC12-XYZ-01", VARIANT_TRUE},
      {"ABC1_-XYZ-__", VARIANT_TRUE},
      {"ABC__-___-__", VARIANT_TRUE},
      {"ABC12-XYZ-02", VARIANT_FALSE},
      {"ABC13", VARIANT_FALSE},
      {"", VARIANT_TRUE},
      // No short type: the empty short type allows no content, so the first field fails.
      {"QQQ12", VARIANT_FALSE},
  };
  for (const SCase& entry : cases) {
    CBstr text = CBstr::FromUtf8(entry.code);
    BSTR raw = text.Get();
    VARIANT_BOOL valid = 1;
    ASSERT_EQ(S_OK, techData->CheckTypecodes(&raw, &valid)) << TakeTechDataErrorText();
    EXPECT_EQ(entry.expected, valid) << entry.code;
  }

  // A field definition without its length fails, and so does a short type whose device type is
  // no number (the look-up of the short type runs first).
  CInterfacePtr<_TechData> broken = OpenChangedCopy(
      "UPDATE TYPENSCHLUESSELDEFINITION SET FELDLAENGE = NULL WHERE KURZTYPE = 'ABC' AND FELDNUMMER = 2;"
      "UPDATE KURZTYPEN SET GERAETETYP = NULL WHERE KURZTYPE = 'XY';",
      "broken.db3");
  ASSERT_TRUE(broken);
  for (const char* code : {"ABC12-XYZ-01", "XYZ-1"}) {
    SCOPED_TRACE(code);
    CBstr text = CBstr::FromUtf8(code);
    BSTR raw = text.Get();
    VARIANT_BOOL valid = VARIANT_TRUE;
    EXPECT_EQ(HResultOfErrorNumber(kErrorInvalidUseOfNull), broken->CheckTypecodes(&raw, &valid));
    EXPECT_EQ(VARIANT_FALSE, valid);
  }
}

TEST_F(TechDataServerTest, TempTSBastelnBuildsTheStoredPattern) {
  CInterfacePtr<_TechData> techData = OpenBuiltDatabase();
  ASSERT_TRUE(techData);
  // Field 1 alone: positions 4-5 open after the walk.
  SPatternCall call = CallTempTSBasteln(*techData.Get(), "ABC12-XYZ-01", "", "ABC", "1", " X ", "  Wert ");
  EXPECT_EQ("ABC__-___-__", call.result);
  EXPECT_EQ(",1", call.av);
  EXPECT_EQ("x", call.auswahl);
  EXPECT_EQ("Wert", call.name);
  // Listed fields are copied, the others become "_"; blanks in av are dropped.
  call = CallTempTSBasteln(*techData.Get(), "ABC12-XYZ-01", "", "ABC", " 2 , 4");
  EXPECT_EQ("ABC12-___-01", call.result);
  EXPECT_EQ(",2,4", call.av);
  // ",1" occurs in ",10": field 1 counts as listed whenever field 10 is, because the stored
  // patterns were written by the same rule and must be found again. Fields 1 and 2 that are
  // not listed keep the mask.
  EXPECT_EQ("ABD  -___-__X", CallTempTSBasteln(*techData.Get(), "ABD12-XYZ-01X", "", "ABD", "10").result);
  // Blank av: ts2 with only the final corrections; av is not written back.
  call = CallTempTSBasteln(*techData.Get(), "ABC12-XYZ-01", "given", "ABC", "   ");
  EXPECT_EQ("given", call.result);
  EXPECT_EQ("   ", call.av);
  // A listed field beyond the end of ts while the pattern is shorter than its begin.
  EXPECT_EQ("FehlerABD  -___-__", CallTempTSBasteln(*techData.Get(), "ABD12-XYZ-01", "", "ABD", "10").result);
  // "_" and "%" of the caller's short type act as LIKE wildcards in the prefix look-ups (they are
  // bound, so they never change the statement): "A_C" finds the mask of ABC.
  EXPECT_EQ("ABC12-___-01", CallTempTSBasteln(*techData.Get(), "ABC12-XYZ-01", "", "A_C", "2,4").result);
  // No mask: av and Name stay as passed.
  call = CallTempTSBasteln(*techData.Get(), "QQQ1", "", "QQQ", "1", "", " n ");
  EXPECT_EQ("Fehler - Keine Maske für QQQ gefunden", call.result);
  EXPECT_EQ("1", call.av);
  EXPECT_EQ(" n ", call.name);
}

TEST_F(TechDataServerTest, TempTSBastelnRulesOfTheWildcardControllerAndTheOlderSeries) {
  CInterfacePtr<_TechData> techData = OpenBuiltDatabase();
  ASSERT_TRUE(techData);
  struct SCase {
    const char* ts;
    const char* kt;
    const char* av;
    const char* auswahl;
    const char* name;
    const char* expected;
  };
  const SCase cases[] = {
      // Field 7 of the older series: copied unless selected with "x"; then position 15 opens
      // unless the item is one of those stored under the full code.
      {"SMO0711-ABC-4-Q-77", "SMO", "2,7,8", "", "Drehmoment", "SMO0711-___   _-77"},
      {"SMO0711-ABC-4-Q-77", "SMO", "2,7,8", "", "Bremse", "SMO0711-___   Q-77"},
      {"SMO0711-ABC-4-Q-77", "SMO", "2,7,8", "x", "Bremse", "SMO0711-___   _-77"},
      // The excluded size keeps field 7 and position 15.
      {"SMO100L-ABC-4-Q-77", "SMO", "2,7,8", "x", "Drehmoment", "SMO100L-___   Q-77"},
  };
  for (const SCase& entry : cases) {
    EXPECT_EQ(entry.expected,
              CallTempTSBasteln(*techData.Get(), entry.ts, "", entry.kt, entry.av, entry.auswahl, entry.name)
                  .result)
        << entry.ts << " " << entry.auswahl << " " << entry.name;
  }
  // The wildcard controller family with "3" at position 7: positions 4-5 open.
  CInterfacePtr<_TechData> built = OpenBuiltDatabase();
  EXPECT_EQ("DRC__-3", CallTempTSBasteln(*built.Get(), "", "DRC01-3", "SMQ", "").result);
  EXPECT_EQ("DRC01-4", CallTempTSBasteln(*built.Get(), "", "DRC01-4", "SMQ", "").result);
}

TEST_F(TechDataServerTest, IsInArrayFindsTheValueOrItsStoredPattern) {
  CInterfacePtr<_TechData> techData = OpenBuiltDatabase();
  ASSERT_TRUE(techData);
  auto isInArray = [&](CVariantValue& value, CVariantValue& table, const CVariantValue& flag) {
    CVariantValue flagCopy = flag, result;
    EXPECT_EQ(S_OK, techData->IsInArray(value.Ptr(), table.Ptr(), flagCopy.Ptr(), result.Ptr()))
        << TakeTechDataErrorText();
    EXPECT_EQ(VT_BOOL, result.Type());
    return result.Get().boolVal == VARIANT_TRUE;
  };
  // Column 5 of the first row names the fields the pattern keeps; "?" marks the open positions.
  CVariantValue table =
      TextTable({{"SMQ071B-6000-0", "", "", "", "", "2,3"}, {"SMQ071B-3000-?", "", "", "", "", ""}});
  struct SCase {
    const char* value;
    bool expected;
  };
  const SCase cases[] = {
      {"SMQ071B-6000-0", true},
      {"SMQ071B-3000-1", true},
      {"SMQ071C-3000-1", false},
      {"smq071B-6000-0", false},
  };
  for (const SCase& entry : cases) {
    CVariantValue value = CVariantValue::FromUtf8(entry.value);
    EXPECT_EQ(entry.expected, isInArray(value, table, CVariantValue())) << entry.value;
  }

  // A scalar is no array.
  CVariantValue value = CVariantValue::FromUtf8("SMQ071B-6000-0");
  CVariantValue scalar = CVariantValue::FromUtf8("SMQ071B-6000-0");
  EXPECT_FALSE(isInArray(value, scalar, CVariantValue()));

  // Integer mode with the text "1": Value comes back as its 16-bit integer; true (-1) and a
  // number compared with a text stay in text mode.
  CVariantValue numbers = TextTable({{"7", "", "", "", "", ""}});
  CVariantValue seven = CVariantValue::FromUtf8(" 7");
  EXPECT_TRUE(isInArray(seven, numbers, CVariantValue::FromUtf8("1")));
  EXPECT_EQ(VT_I2, seven.Type());
  EXPECT_EQ(7, seven.Get().iVal);
  CVariantValue sevenNumber(int16_t{7});
  EXPECT_FALSE(isInArray(sevenNumber, numbers, CVariantValue(true)));

  // The second pass reads column 5: fewer columns fail with subscript out of range, never
  // reading outside the array; a flag that is no number is a type mismatch.
  CVariantValue narrow = TextTable({{"SMQ071B-6000-0", "2,3"}});
  CVariantValue missing = CVariantValue::FromUtf8("SMQ071B-3000-1"), result;
  EXPECT_EQ(static_cast<HRESULT>(0x800A0009u),
            techData->IsInArray(missing.Ptr(), narrow.Ptr(), nullptr, result.Ptr()));
  EXPECT_EQ(VT_EMPTY, result.Type());
  CVariantValue word = CVariantValue::FromUtf8("ja");
  EXPECT_EQ(static_cast<HRESULT>(0x800A000Du),
            techData->IsInArray(missing.Ptr(), table.Ptr(), word.Ptr(), result.Ptr()));
}

TEST_F(TechDataServerTest, IsInArrayWithTheTextsOfItsListAnswersAsWithout) {
  CInterfacePtr<CTechData> techData = CInterfacePtr<CTechData>::Adopt(new CTechData());
  CBstr name = CBstr::FromUtf8(
      std::filesystem::relative(CORVANE_TECHDB_PATH, GetApplicationFolder()).generic_string());
  ASSERT_EQ(S_OK, techData->put_Datenbankname(name.Get()));
  ASSERT_EQ(S_OK, techData->offline_sqlite()) << TakeTechDataErrorText();
  CVariantValue table =
      TextTable({{"SMQ071B-6000-0", "", "", "", "", "2,3"}, {"SMQ071B-3000-?", "", "", "", "", ""}});
  const std::optional<CTypeCodeListTexts> texts = CTypeCodeListTexts::Of(table.Get());
  ASSERT_TRUE(texts);
  const CTechData::StoredPatternSource patterns = [&]() -> const CTechData& { return *techData.Get(); };
  // Found itself, found by its stored pattern, found by neither; a number in integer mode.
  const struct {
    CVariantValue value;
    const char* flag;
  } cases[] = {{CVariantValue::FromUtf8("SMQ071B-6000-0"), "0"},
               {CVariantValue::FromUtf8("SMQ071B-3000-1"), "0"},
               {CVariantValue::FromUtf8("SMQ071C-3000-1"), "0"},
               {CVariantValue::FromUtf8("smq071B-6000-0"), "0"},
               {CVariantValue(int16_t{7}), "0"},
               {CVariantValue::FromUtf8(" 7"), "1"}};
  // The answer, the value as the look-up leaves it, or the error it raises.
  auto answer = [&](CVariantValue value, const char* flagText, const CTypeCodeListTexts* listTexts) {
    const CVariantValue flag = CVariantValue::FromUtf8(flagText);
    try {
      const bool found =
          CTechData::ValueIsInArray(*value.Ptr(), table.Get(), flag.Get(), patterns, listTexts);
      return std::string(found ? "found " : "absent ") + std::to_string(value.Type()) + " " +
             ToText(value.Get());
    } catch (const CBasicError& error) {
      return "error " + std::to_string(error.Number());
    }
  };
  for (const auto& entry : cases) {
    SCOPED_TRACE(ToText(entry.value.Get()) + " flag " + entry.flag);
    EXPECT_EQ(answer(entry.value, entry.flag, nullptr), answer(entry.value, entry.flag, &*texts));
  }
  EXPECT_EQ("found 8 SMQ071B-3000-1", answer(cases[1].value, "0", &*texts));
  // Only a list of texts has them.
  EXPECT_TRUE(CTypeCodeListTexts::Of(TextTable({{"7", ""}}).Get()));
  CVariantValue mixed = TextTable({{"SMQ071B-6000-0", "2,3"}, {"x", ""}});
  const int32_t indices[2] = {0, 1};
  CVariantValue number(int32_t{5});
  ASSERT_EQ(S_OK, SafeArrayPutElement(mixed.Get().parray, indices, number.Ptr()));
  EXPECT_FALSE(CTypeCodeListTexts::Of(mixed.Get()));
  EXPECT_FALSE(CTypeCodeListTexts::Of(CVariantValue::FromUtf8("SMQ071B-6000-0").Get()));
}

TEST_F(TechDataServerTest, IsInArrayComparesPatternsAsNumbersInIntegerMode) {
  // The numeric short type 12 whose mask completes the code 12 to the pattern 1200.
  CInterfacePtr<_TechData> techData = OpenBuiltDatabase();
  ASSERT_TRUE(techData);
  // "1," keeps positions 4-5 as the mask has them (the fields "1" alone would open them).
  CVariantValue table = TextTable({{"01200", "", "", "", "", "1,"}});
  struct SCase {
    const char* flag;  // null: text mode
    bool expected;
  };
  // Only as numbers does the pattern 1200 equal the entry 01200.
  for (const SCase& entry : {SCase{"1", true}, SCase{nullptr, false}}) {
    SCOPED_TRACE(entry.flag != nullptr ? "integer mode" : "text mode");
    CVariantValue value = CVariantValue::FromUtf8("12"), result;
    CVariantValue flag = entry.flag != nullptr ? CVariantValue::FromUtf8(entry.flag) : CVariantValue();
    ASSERT_EQ(S_OK, techData->IsInArray(value.Ptr(), table.Ptr(), flag.Ptr(), result.Ptr()))
        << TakeTechDataErrorText();
    EXPECT_EQ(entry.expected, result.Get().boolVal == VARIANT_TRUE);
  }
  // A code without a mask gives a pattern that is an error text, no number.
  CVariantValue value = CVariantValue::FromUtf8("13"), flag = CVariantValue::FromUtf8("1"), result;
  EXPECT_EQ(static_cast<HRESULT>(0x800A000Du),
            techData->IsInArray(value.Ptr(), table.Ptr(), flag.Ptr(), result.Ptr()));
}

TEST_F(TechDataServerTest, TypeCodeListsOfDependentFieldsAndOfSelectionData) {
  CInterfacePtr<_TechData> techData = OpenBuiltDatabase();
  ASSERT_TRUE(techData);
  struct SListCase {
    const char* group;
    const char* fields;  // null: GetExistingTypecodesAuswahldaten
    TextRows codes;      // empty: the empty text
  };
  const SListCase cases[] = {
      // The fields compare without their blanks; an empty list only with lists stored empty.
      {"SMQ",
       " 1 , 2 ,4",
       {"SMQ071B-____-0", "SMQ071B-____-1", "SMQ092C-____-0", "SMQ092C-____-1", "SMQ112D-____-0",
        "SMQ112D-____-1"}},
      {"SMQ", "", {"SMQ%"}},
      {"DQC", "1,2", {"DQC010-1-__", "DQC025-1-__"}},
      {"SMQ", "9", {}},
      // Codes of the prefix with at least one selection-data item, whatever their list status ("_"
      // of the caller matches any character); a prefix of no code has none.
      {"SMQ112",
       nullptr,
       {"SMQ112D-2000-_", "SMQ112D-3000-_", "SMQ112D-4000-_", "SMQ112D-____-_", "SMQ112_-____-_"}},
      {"SMQ11_D-2", nullptr, {"SMQ112D-2000-_"}},
      {"QQQ", nullptr, {}},
  };
  for (const SListCase& row : cases) {
    SCOPED_TRACE(std::string(row.group) + " / " + (row.fields != nullptr ? row.fields : "<selection data>"));
    CBstr group = CBstr::FromUtf8(row.group),
          fields = CBstr::FromUtf8(row.fields != nullptr ? row.fields : "");
    BSTR rawGroup = group.Get(), rawFields = fields.Get();
    CVariantValue list;
    ASSERT_EQ(S_OK, row.fields != nullptr ? techData->GetTypecodes(&rawGroup, &rawFields, list.Ptr())
                                          : techData->GetExistingTypecodesAuswahldaten(&rawGroup, list.Ptr()))
        << TakeTechDataErrorText();
    if (row.codes.empty()) {
      EXPECT_EQ(VT_BSTR, list.Type());
      EXPECT_EQ("", ToText(list.Get()));
    } else {
      EXPECT_EQ(row.codes, RowsOfTechVariant(list));
    }
    EXPECT_EQ(row.group, BstrToUtf8(rawGroup));
  }
}

TEST_F(TechDataServerTest, GetTSListsTheEntriesInThePatternsRange) {
  CInterfacePtr<_TechData> techData =
      OpenChangedCopy("INSERT INTO TYPENSCHLUESSEL VALUES ('SMQ071b-3000-0');");
  ASSERT_TRUE(techData);
  auto getTS = [&](const char* pattern, SAFEARRAY** rows) {
    CBstr text = CBstr::FromUtf8(pattern);
    BSTR raw = text.Get();
    return techData->GetTS(&raw, rows);
  };
  SAFEARRAY* rows = nullptr;
  // A blank sorts below digits and capitals, "Z" closes the range; a lower-case letter at an
  // open position lies above it.
  ASSERT_EQ(S_OK, getTS("SMQ071_-____-_", &rows)) << TakeTechDataErrorText();
  EXPECT_EQ(TextRows({"SMQ071B-3000-0", "SMQ071B-3000-1", "SMQ071B-6000-0", "SMQ071B-6000-1"}),
            RowsOfTechArray(rows));
  EXPECT_EQ(S_OK, SafeArrayDestroy(rows));
  rows = reinterpret_cast<SAFEARRAY*>(1);
  EXPECT_EQ(static_cast<HRESULT>(0x8004046Du), getTS("QQQ", &rows));
  EXPECT_EQ(nullptr, rows);
  EXPECT_EQ("GetTS|Keine Typenschlüssel gefunden", TakeTechDataErrorText());
}

TEST_F(TechDataServerTest, AccelerationClassesAndDriveFamilies) {
  CInterfacePtr<_TechData> techData = OpenBuiltDatabase();
  ASSERT_TRUE(techData);
  auto call = [&](auto member, const char* first, const char* second) {
    CBstr a = CBstr::FromUtf8(first), b = CBstr::FromUtf8(second), result;
    EXPECT_EQ(S_OK, ((*techData.Get()).*member)(a.Get(), b.Get(), result.Receive()))
        << TakeTechDataErrorText();
    return result.ToUtf8();
  };
  EXPECT_EQ("400:1,5", call(&_TechData::GetBeschleunigungszeit, "SMQ071", "DQ-Kompakt"));
  EXPECT_EQ("", call(&_TechData::GetBeschleunigungszeit, "SMQ071", "DQ-Andere"));

  struct SCase {
    const char* motor;
    const char* controller;
    const char* family;
  };
  const SCase cases[] = {
      // An empty motor family stands for any motor.
      {"SMQ071B", "DQC010-1-NN", "DQ-Kompakt"},
      {"SMQ071B", "DQC025-1-NN", "DQ-Kompakt"},
      {"XYZ071B", "DQC025-1-NN", ""},
      // The first of two rows wins, the one for any motor before the motor's own.
      {"SMQ071", "DQC040-1", "DQ-Frei"},
      {"SMQ071", "DRC01-3", "DR-Frei"},
      // Motor family B with the wildcard controller family: only the motor's rows are read.
      {"SMB100", "DRC01-3", "DR-Motor"},
      {"SMB100", "DRC02-3", "DR-Motor"},
      {"SMQ071", "DRC02-3", "DR-Q"},
      // The controller key is as long as the first row's short type; a shorter controller text
      // is the whole key and matches no row.
      {"SMQ071B", "DQC", ""},
  };
  for (const SCase& entry : cases) {
    EXPECT_EQ(entry.family, call(&_TechData::GetAntriebsfamilie, entry.motor, entry.controller))
        << entry.motor << " " << entry.controller;
  }
}

namespace {

struct SListCall {
  std::vector<std::string> rows;
  std::string group, user;
};

SListCall CallGetExistingTypecodes(_TechData& techData, const char* group, const char* fields,
                                   const char* user = "", const char* kind = "") {
  BSTR rawGroup = CBstr::FromUtf8(group).Detach(), rawUser = CBstr::FromUtf8(user).Detach();
  CBstr fieldText = CBstr::FromUtf8(fields), kindText = CBstr::FromUtf8(kind);
  BSTR rawFields = fieldText.Get(), rawKind = kindText.Get();
  CVariantValue list;
  EXPECT_EQ(S_OK, techData.GetExistingTypecodes_neu(&rawGroup, &rawFields, &rawUser, &rawKind, list.Ptr()))
      << TakeTechDataErrorText();
  SListCall call{list.Type() == VT_BSTR ? std::vector<std::string>{"<text>" + ToText(list.Get())}
                                        : RowsOfTechVariant(list),
                 CBstr::Adopt(rawGroup).ToUtf8(), CBstr::Adopt(rawUser).ToUtf8()};
  return call;
}

}  // namespace

TEST_F(TechDataServerTest, OfferedTypeCodesLeaveOutInactiveAndPlannedProducts) {
  CInterfacePtr<_TechData> techData = OpenBuiltDatabase();
  ASSERT_TRUE(techData);
  // The status depends on fields 1-3; only the exact words of the inactive and planned states
  // are left out.
  CBstr group(u"SMQ");
  BSTR rawGroup = group.Get();
  CBstr fields;
  ASSERT_EQ(S_OK, techData->GetRelevanteFelder_neu(&rawGroup, fields.Receive()));
  EXPECT_EQ("1,2,3", fields.ToUtf8());
  SListCall call = CallGetExistingTypecodes(*techData.Get(), "SMQ", " 1, 2 ,3 ");
  EXPECT_EQ(TextRows({"SMQ071B-3000-_", "SMQ092C-3000-_", "SMQ112D-2000-_", "SMQ112D-3000-_"}), call.rows);
  EXPECT_EQ("<text>", CallGetExistingTypecodes(*techData.Get(), "SMQ", "1,2").rows.front());

  // A kit family is read under its base family and comes back with its own code.
  call = CallGetExistingTypecodes(*techData.Get(), "QXZ", "1");
  EXPECT_EQ(TextRows({"QXZ4H10-____-_", "QXZ4N10-____-_"}), call.rows);
  EXPECT_EQ("JQD", call.group);

  // Controllers of other makers belong to one user; the domain is dropped and written back.
  call = CallGetExistingTypecodes(*techData.Get(), "FR", "1,2,3", "DOMAIN\\name");
  EXPECT_EQ(TextRows({"FRX01-A"}), call.rows);
  EXPECT_EQ("name", call.user);

  CBstr unknown(u"QQQ");
  BSTR rawUnknown = unknown.Get();
  ASSERT_EQ(S_OK, techData->GetRelevanteFelder_neu(&rawUnknown, fields.Receive()));
  EXPECT_EQ("", fields.ToUtf8());
  CVariantValue hint;
  ASSERT_EQ(S_OK, techData->GetExistingTypecodes(&rawGroup, &rawGroup, nullptr, hint.Ptr()));
  EXPECT_EQ("Bitte die neue Funktion (GetExistingTypecodes_neu) verwenden!", ToText(hint.Get()));
}

TEST_F(TechDataServerTest, FanFilterKeepsCodesWithFanData) {
  CInterfacePtr<_TechData> techData = OpenBuiltDatabase();
  ASSERT_TRUE(techData);
  // "---" and " ---" mean no fan; a code without fan data is kept.
  EXPECT_EQ(TextRows({"SMF03A", "SMF04A", "SMF05A"}),
            CallGetExistingTypecodes(*techData.Get(), "SMF", "1", "", "Surface").rows);
  EXPECT_EQ(TextRows({"SMF03A", "SMF04A", "SMF05A"}),
            CallGetExistingTypecodes(*techData.Get(), "SMF", "1", "", "2").rows);
  EXPECT_EQ(5u, CallGetExistingTypecodes(*techData.Get(), "SMF", "1").rows.size());
}

namespace {

// The special products of the invented motor family: "AWL-Sonder" 0 under exactly the codes the
// list offers, so the first pass of IsInArray finds them, and the high-speed kit motor as a
// special product of the same switch. They stay out of the shared database, whose readers'
// tests read the motor family and the kit motor without them.
constexpr const char* kSpecialProductRows =
    "INSERT INTO TECHDATDETAILDATEN (TDID, LFDNR, NAME, HFOLGE, UFOLGE, ABHAENGIGVONFELDNUMMER) VALUES "
    "(1, 20, 'AWL-Sonder', 90, 3, '1,2,3');"
    "INSERT INTO TECHNISCHEDATEN (TYPENSCHLUESSEL, TDID, LFDNR, ZUSATZKOMPONENTE, WERT) VALUES "
    "('SMQ071B-3000-_', 1, 20, 'N/A', '0'), ('SMQ092C-3000-_', 1, 20, 'N/A', '0'),"
    "('SMQ112D-2000-_', 1, 20, 'N/A', '0'), ('SMQ071B-6000-_', 1, 20, 'N/A', '0');"
    "UPDATE TECHNISCHEDATEN SET WERT = '0' WHERE TYPENSCHLUESSEL = 'JQD4H10-____-_' AND TDID = 7 AND LFDNR = "
    "4;";

}  // namespace

class SelectionTypeCodesTest : public TechDataServerTest {
protected:
  // A selection object by ProgID with its technical-data object opened on the database.
  CInterfacePtr<_Auswahlliste> OpenSelection(const std::string& databaseName) {
    CInterfacePtr<_Auswahlliste> selection;
    EXPECT_EQ(S_OK, CreateInstanceByName(kProgIdAuswahlliste, selection.Receive()));
    if (!selection) return selection;
    CBstr name = CBstr::FromUtf8(databaseName);
    EXPECT_EQ(S_OK, selection->put_Datenbankname(name.Get()));
    EXPECT_EQ(S_OK, selection->Ini_Offline_SQLite()) << TakeTechDataErrorText();
    return selection;
  }
  CInterfacePtr<_Auswahlliste> OpenSelection() {
    return OpenSelection(std::filesystem::path(CORVANE_TECHDB_PATH).filename().string());
  }
  CInterfacePtr<_Auswahlliste> OpenSelectionOnChangedCopy(const char* statements) {
    static_cast<void>(OpenChangedCopy(statements, "selection.db3"));
    return OpenSelection(std::filesystem::relative(m_folder + "/selection.db3", m_libraryFolder).string());
  }

  static std::string TypeCodes(_Auswahlliste& selection, CVariantValue& kt, const char* motorFamily = "",
                               const char* driveFamily = "") {
    CVariantValue motor = CVariantValue::FromUtf8(motorFamily), drive = CVariantValue::FromUtf8(driveFamily);
    CBstr result;
    EXPECT_EQ(S_OK, selection.HoleTypenschluessel(kt.Ptr(), motor.Ptr(), drive.Ptr(), result.Receive()));
    return result.ToUtf8();
  }
  static std::string TypeCodes(_Auswahlliste& selection, const char* kt) {
    CVariantValue code = CVariantValue::FromUtf8(kt);
    return TypeCodes(selection, code);
  }
};

TEST_F(SelectionTypeCodesTest, HoleTypenschluesselOffersTheListedCodesOfTheShortType) {
  CInterfacePtr<_Auswahlliste> selection = OpenSelectionOnChangedCopy(kSpecialProductRows);
  ASSERT_TRUE(selection);
  ASSERT_EQ(S_OK, selection->put_Sonderprodukte(3));
  // The masked type keys of the motor short type, without the planned one: the input of the
  // combination search.
  EXPECT_EQ("SMQ071B-3000-_", TypeCodes(*selection.Get(), "SMQ071"));
  EXPECT_EQ("SMQ071B-3000-_:SMQ092C-3000-_:SMQ112D-2000-_", TypeCodes(*selection.Get(), "SMQ"));
  int16_t special = -1;
  ASSERT_EQ(S_OK, selection->get_Sonderprodukte(&special));
  EXPECT_EQ(0, special);

  // The high-speed kit name becomes its base family in the caller's variant, and only the
  // high-speed codes are taken; with the family itself only the others.
  CVariantValue kit = CVariantValue::FromUtf8("QXZxx2");
  EXPECT_EQ("JQD4H10-____-_", TypeCodes(*selection.Get(), kit));
  EXPECT_EQ("JQD", ToText(kit.Get()));
  EXPECT_EQ("JQD4N10-____-_", TypeCodes(*selection.Get(), "JQD"));

  // The controller model RG-1 follows the voltage setting (3380 is a leading 3 before 380).
  struct SVoltageCase {
    double voltage;
    const char* expected;
  };
  const SVoltageCase cases[] = {
      {3380.0, "RGX01-A-0000-000-03"},
      {1230.0, "RGX01-A-0000-000-02"},
      {400.0, "RGX01-A-0000-000-01:RGX01-A-0000-000-02:RGX01-A-0000-000-03"},
  };
  for (const SVoltageCase& entry : cases) {
    ASSERT_EQ(S_OK, selection->put_Spannung(entry.voltage));
    EXPECT_EQ(entry.expected, TypeCodes(*selection.Get(), "RGX01")) << entry.voltage;
  }

  // Nothing offered: the empty text, never a lone ":", and ErrorString says so; no error.
  CBstr before(u"vorher");
  ASSERT_EQ(S_OK, selection->put_ErrorString(before.Get()));
  EXPECT_EQ("", TypeCodes(*selection.Get(), "QQQ"));
  CBstr error;
  ASSERT_EQ(S_OK, selection->get_ErrorString(error.Receive()));
  EXPECT_EQ("Fehler bei HoleTypenschluessel", error.ToUtf8());
  CErrorInformation info;
  EXPECT_FALSE(GetErrorInfo(info));
}

TEST_F(SelectionTypeCodesTest, ReglerZusatzKeepsTheQualifyingControllers) {
  CInterfacePtr<_Auswahlliste> selection = OpenSelection();
  ASSERT_TRUE(selection);
  struct CCase {
    const char* controllers;
    const char* expected;
  };
  // Family H qualifies by characters 10-12, family D by its model codes, the models S1 and S2 of
  // family S by characters 11-14; any other controller brings back the whole list, and a
  // qualifying one after it follows once more ("X:Y:Y"), as the combination search expects.
  const CCase cases[] = {
      {"HCS01.1E-100-X:HCS01.1E-080-X", "HCS01.1E-100-X"},
      {"SMC01.1-NA0070:SMC02.1-NA0070", "SMC02.1-NA0070"},
      {"SMC01.1-NA0054", "SMC01.1-NA0054"},
      {"DKC02.1-100-7-FW:DKC09.1-100-7-FW", "DKC02.1-100-7-FW"},
      {"XYZ-1:HCS01.1E-200-X", "XYZ-1:HCS01.1E-200-X:HCS01.1E-200-X"},
      {"HCS01.1E-200-X:XYZ-1", "HCS01.1E-200-X:XYZ-1"},
      {"SMC07.1-NA0054", "SMC07.1-NA0054"},
      {"HCS01", ""},
      {"", ""},
  };
  for (const CCase& testCase : cases) {
    SCOPED_TRACE(testCase.controllers);
    CBstr controllers = CBstr::FromUtf8(testCase.controllers);
    CBstr result;
    ASSERT_EQ(S_OK, selection->ReglerZusatz(controllers.Get(), result.Receive()));
    EXPECT_EQ(testCase.expected, Utf16ToUtf8(BstrView(result.Get())));
  }
}

TEST_F(SelectionTypeCodesTest, OneOfTheDatabasesControllersRunsWithItsComponent) {
  // The controllers of family H the database lists: one rating qualifies, the other does not.
  CInterfacePtr<_TechData> techData = OpenBuiltDatabase();
  ASSERT_TRUE(techData);
  CBstr shortType(u"HCS01");
  BSTR rawShortType = shortType.Get();
  CSafeArrayPtr rows;
  ASSERT_EQ(S_OK, techData->GetTS(&rawShortType, rows.Receive())) << TakeTechDataErrorText();
  std::string listed;
  for (const std::string& code : RowsOfTechArray(rows.Get())) listed += (listed.empty() ? "" : ":") + code;
  EXPECT_EQ("HCS01.1E-080-NN:HCS01.1E-100-NN", listed);
  CInterfacePtr<_Auswahlliste> selection = OpenSelection();
  ASSERT_TRUE(selection);
  CBstr controllers = CBstr::FromUtf8(listed), result;
  ASSERT_EQ(S_OK, selection->ReglerZusatz(controllers.Get(), result.Receive()));
  EXPECT_EQ("HCS01.1E-100-NN", result.ToUtf8());
}

TEST_F(TechDataServerTest, GetBaugroesseListsTheSizesOfTheOfferedSpecialProducts) {
  CInterfacePtr<_TechData> techData = OpenChangedCopy(kSpecialProductRows);
  ASSERT_TRUE(techData);
  auto sizesOf = [&](const char* family, SAFEARRAY** sizes) {
    CBstr text = CBstr::FromUtf8(family);
    return techData->GetBaugroesse(text.Get(), sizes, nullptr);
  };
  auto textsOf = [](SAFEARRAY* array) {
    std::vector<std::string> texts;
    int32_t last = -1;
    EXPECT_EQ(S_OK, SafeArrayGetUBound(array, 1, &last));
    for (int32_t index = 0; index <= last; ++index) {
      CVariantValue element;
      EXPECT_EQ(S_OK, SafeArrayGetElement(array, &index, element.Ptr()));
      texts.push_back(ToText(element.Get()));
    }
    return texts;
  };
  ASSERT_EQ(S_OK, techData->put_Sonderprodukte(2));
  SAFEARRAY* sizes = nullptr;
  ASSERT_EQ(S_OK, sizesOf("SMQ", &sizes)) << TakeTechDataErrorText();
  EXPECT_EQ(TextRows({"SMQ071", "SMQ092", "SMQ112"}), textsOf(sizes));
  int16_t special = -1;
  ASSERT_EQ(S_OK, techData->get_Sonderprodukte(&special));
  EXPECT_EQ(0, special);
  // The kit family lists its high-speed sizes only when asked for by the high-speed name.
  ASSERT_EQ(S_OK, sizesOf("JQD", &sizes)) << TakeTechDataErrorText();
  EXPECT_EQ(TextRows({"JQD4N1"}), textsOf(sizes));
  ASSERT_EQ(S_OK, sizesOf("JQDxx2", &sizes)) << TakeTechDataErrorText();
  EXPECT_EQ(TextRows({"JQD4H1"}), textsOf(sizes));
  // No size: subscript out of range, and the caller's list keeps what it held; the sizing
  // program's client treats this as a failed call.
  EXPECT_EQ(static_cast<HRESULT>(0x800A0009u), sizesOf("QQQ", &sizes));
  EXPECT_EQ(TextRows({"JQD4H1"}), textsOf(sizes));
  EXPECT_EQ(S_OK, SafeArrayDestroy(sizes));
}

TEST_F(TechDataServerTest, GetAGVZNamesTheSingleAxisUnitOfAnAxis) {
  CInterfacePtr<_TechData> techData = OpenBuiltDatabase();
  ASSERT_TRUE(techData);
  auto unitOf = [&](const char* controller) {
    CBstr code = CBstr::FromUtf8(controller);
    BSTR rawCode = code.Get();
    BSTR unit = CBstr(u"unverändert").Detach();
    EXPECT_EQ(S_OK, techData->GetAGVZ(&rawCode, &unit)) << TakeTechDataErrorText();
    return CBstr::Adopt(unit).ToUtf8();
  };
  EXPECT_EQ("DQE020-1", unitOf("DQM0200000000000000-NAX02"));
  EXPECT_EQ("DQE010-1", unitOf("DQM0200000000000000-NAX01-Z"));
  // An axis no item names leaves TSAGVZ as it was.
  EXPECT_EQ("unverändert", unitOf("DQM0200000000000000-NAX07"));

  // A unit without its axis count, one that counts an axis it has no items for, and a count
  // that is no number fail, and TSAGVZ keeps its text.
  CInterfacePtr<_TechData> broken = OpenChangedCopy(
      "INSERT INTO TECHDATDETAILDATEN (TDID, LFDNR, NAME, HFOLGE, UFOLGE, ABHAENGIGVONFELDNUMMER, VORNNET) "
      "VALUES "
      "(23, 6, 'Achsen_alt', 1, 6, '1', 'X');"
      "INSERT INTO TECHNISCHEDATEN (TYPENSCHLUESSEL, TDID, LFDNR, ZUSATZKOMPONENTE, WERT) VALUES "
      "('DQM0300000000000000-_-__-__-__-__-__-__', 23, 1, 'N/A', '2'),"
      "('DQM0300000000000000-_-__-__-__-__-__-__', 23, 2, 'N/A', 'AX05'),"
      "('DQM0400000000000000-_-__-__-__-__-__-__', 23, 6, 'N/A', '2'),"
      "('DQM0500000000000000-_-__-__-__-__-__-__', 23, 1, 'N/A', 'zwei');",
      "broken.db3");
  ASSERT_TRUE(broken);
  struct SFailureCase {
    const char* controller;
    HRESULT hr;
    std::string error;
  };
  const SFailureCase failures[] = {
      {"DQM0300000000000000-NAX06", static_cast<HRESULT>(0x80040CA0u),
       "ActiveData|Parameter 'Mehrachs_Achse_2_Name' nicht gefunden!"},
      {"DQM0400000000000000-NAX01", static_cast<HRESULT>(0x80040CA0u),
       "ActiveData|Parameter 'Anzahl_Achsen' nicht gefunden!"},
      {"DQM0500000000000000-NAX01", HResultOfErrorNumber(kErrorTypeMismatch),
       "Corvane.TechData|" + RuntimeErrorDescription(kErrorTypeMismatch)},
  };
  for (const SFailureCase& row : failures) {
    SCOPED_TRACE(row.controller);
    CBstr code = CBstr::FromUtf8(row.controller);
    BSTR rawCode = code.Get();
    CBstr unit(u"unverändert");
    BSTR rawUnit = unit.Get();
    EXPECT_EQ(row.hr, broken->GetAGVZ(&rawCode, &rawUnit));
    EXPECT_EQ(row.error, TakeTechDataErrorText());
    EXPECT_EQ(unit.Get(), rawUnit);
  }
}
