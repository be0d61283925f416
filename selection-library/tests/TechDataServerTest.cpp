// TechDataServerTest.cpp - the technical-data class by ProgID from libcorvane.so, as the program uses it.
#include "TechDataServerFixture.h"

// Calls the technical-data object through its interface _TechData and compares results, HRESULTs
// and error texts with known database rows. A test gets its object by ProgID or from one of the
// fixture's Open helpers, which supply a built, an empty or an altered database. The database name
// has to be set before offline_sqlite, and that call has to succeed before the readers can deliver
// rows. After a failed call, TakeTechDataErrorText yields source and description joined by a bar.
// Many texts go in by address, so the tests keep them in owning CBstr objects and pass raw BSTR
// variables.
TEST_F(TechDataServerTest, OpensOnlyAnExistingDatabaseBesideTheLibrary) {
  CLSID classId;
  ASSERT_EQ(S_OK, FindClassIdOfProgId("Corvane.TechData", classId));
  EXPECT_EQ(kClassIdTechData, classId);

  CInterfacePtr<_TechData> techData;
  ASSERT_EQ(S_OK, CreateInstanceByName(kProgIdTechData, techData.Receive()));
  // Before the database is opened a reader has no connection.
  CVariantValue groups;
  // 0x5B is 91, the Basic runtime's object-not-set error, carried in an HRESULT based on
  // 0x800A0000.
  EXPECT_EQ(static_cast<HRESULT>(0x800A005Bu), techData->GetProduktgruppen(groups.Ptr()));

  // An empty name is the library folder itself, which is no database.
  CBstr empty(u"");
  // Setting the name succeeds even for an empty or unknown one; it is tried only when
  // offline_sqlite runs, so a bad name shows there.
  ASSERT_EQ(S_OK, techData->put_Datenbankname(empty.Get()));
  EXPECT_TRUE(FAILED(techData->offline_sqlite()));
  // Position 0 makes this a prefix test: the source must be Corvane.SQLite, while the wording
  // after the bar stays open.
  EXPECT_EQ(0u, TakeTechDataErrorText().find("Corvane.SQLite|"));
  // The connection whose open failed stays: readers fail with the database error, translation
  // answers with the empty text.
  EXPECT_TRUE(FAILED(techData->GetProduktgruppen(groups.Ptr())));
  EXPECT_EQ(0u, TakeTechDataErrorText().find("Corvane.SQLite|"));
  // The empty text differs from "-1", the answer for an unknown key in an open database, but
  // equals the answer for a row without text.
  EXPECT_EQ("", Translate(*techData.Get(), "0", "Netz"));

  CBstr missing(u"no-such-techdb.db3");
  ASSERT_EQ(S_OK, techData->put_Datenbankname(missing.Get()));
  EXPECT_TRUE(FAILED(techData->offline_sqlite()));
  // SQLite's plain open call creates a file that does not exist. A mistyped name must not leave an
  // empty database behind in the library folder.
  EXPECT_FALSE(std::filesystem::exists(m_libraryFolder / "no-such-techdb.db3"));

  // A later offline_sqlite with a good name opens it and resets checkwerte.
  ASSERT_EQ(S_OK, techData->put_checkwerte(VARIANT_TRUE));
  // Only the file name is passed, without its folder, because the name is resolved beside the
  // library.
  CBstr name = CBstr::FromUtf8(std::filesystem::path(CORVANE_TECHDB_PATH).filename().string());
  ASSERT_EQ(S_OK, techData->put_Datenbankname(name.Get()));
  ASSERT_EQ(S_OK, techData->offline_sqlite()) << TakeTechDataErrorText();
  // Starts as true, so the false expected below can only come from the getter.
  VARIANT_BOOL checks = VARIANT_TRUE;
  ASSERT_EQ(S_OK, techData->get_checkwerte(&checks));
  EXPECT_EQ(VARIANT_FALSE, checks);
  EXPECT_EQ(S_OK, techData->GetProduktgruppen(groups.Ptr()));
}

TEST_F(TechDataServerTest, TranslationInBothLanguages) {
  CInterfacePtr<_TechData> techData = OpenBuiltDatabase();
  ASSERT_TRUE(techData);
  struct STranslationCase {
    const char* language;
    const char* key;
    const char* text;
  };
  // Of the codes tried, "0", "DE" and "de" select German. "1" and "EN" select English, and so do
  // the empty code and "deu", so a code that is not taken as German ends in English and raises no
  // error.
  const STranslationCase cases[] = {
      {"0", "Kuehlart", "Kuehlart"},
      {"DE", "Regelgeraet", "Regelgeraet"},
      {"de", "Fehler_Datenabfrage", "Keine Daten gefunden für"},
      {"1", "Kuehlart", "Cooling"},
      {"EN", "Regelgeraet", "Drive controller"},
      {"", "Netz", "Mains"},
      {"deu", "Netz", "Mains"},
      // No row: "-1"; a row without text: the empty text.
      {"0", "kein_Schluessel", "-1"},
      {"1", "kein_Schluessel", "-1"},
      {"0", "ohne_Text", ""},
      // The key is a value, never part of the statement.
      {"0", "Netz' OR '1'='1", "-1"},
  };
  for (const STranslationCase& row : cases) {
    SCOPED_TRACE(std::string(row.language) + "/" + row.key);
    EXPECT_EQ(row.text, Translate(*techData.Get(), row.language, row.key));
  }

  CInterfacePtr<_TechData> emptyTables = OpenEmptyDatabase();
  ASSERT_TRUE(emptyTables);
  // Tables without rows still count as a working database, so the answer is the unknown-key "-1"
  // and not the empty text of a failed connection.
  EXPECT_EQ("-1", Translate(*emptyTables.Get(), "0", "Netz"));
}

TEST_F(TechDataServerTest, ProductGroupsDataKindsAndShortTypes) {
  CInterfacePtr<_TechData> techData = OpenBuiltDatabase();
  ASSERT_TRUE(techData);

  CVariantValue groups;
  ASSERT_EQ(S_OK, techData->GetProduktgruppen(groups.Ptr()));
  // The extra parentheses keep the commas of the braced list from splitting the macro's arguments.
  // Rows are compared in sequence, so the alphabetical order of the groups is checked along with
  // their names.
  EXPECT_EQ((TextRows{"ASM", "BREMSE", "BWR", "DQC", "DQM",     "DQS", "DQV", "DUA",        "FR",  "GVZ",
                      "HCS", "HSM",    "JQD", "LSQ", "LUEFTER", "QRV", "QXP", "RGX",        "SCV", "SK1",
                      "SKA", "SKG",    "SMF", "SMP", "SMQ",     "SMR", "SPQ", "VERSORGUNG", "XWG"}),
            RowsOfTechVariant(groups));

  CVariantValue group = CVariantValue::FromUtf8("SMQ");
  CVariantValue kinds;
  ASSERT_EQ(S_OK, techData->GetDatenarten(group.Ptr(), kinds.Ptr()));
  EXPECT_EQ((TextRows{"SMQ|Motordaten", "SMQ|Wicklungsdaten"}), RowsOfTechVariant(kinds));
  CVariantValue catalogueKinds;
  ASSERT_EQ(S_OK, techData->GetQuinalog(group.Ptr(), catalogueKinds.Ptr()));
  EXPECT_EQ((TextRows{"SMQ|K"}), RowsOfTechVariant(catalogueKinds));

  // A group without definitions, and one whose items have no catalogue kind.
  CVariantValue unknown = CVariantValue::FromUtf8("XYZ");
  // A called member does not free what an out-parameter held before, so the array from the
  // successful call is released first.
  kinds.Clear();
  EXPECT_EQ(static_cast<HRESULT>(0x800403F8u), techData->GetDatenarten(unknown.Ptr(), kinds.Ptr()));
  EXPECT_EQ("ActiveData.GetDatenarten|No datatypes found", TakeTechDataErrorText());
  CVariantValue supply = CVariantValue::FromUtf8("DQV");
  catalogueKinds.Clear();
  EXPECT_EQ(static_cast<HRESULT>(0x800403F8u), techData->GetQuinalog(supply.Ptr(), catalogueKinds.Ptr()));
  // GetQuinalog reports its failure under the source and text of GetDatenarten, so the error text
  // alone does not tell a caller which of the two members failed.
  EXPECT_EQ("ActiveData.GetDatenarten|No datatypes found", TakeTechDataErrorText());

  CSafeArrayPtr motors;
  ASSERT_EQ(S_OK, techData->GetMotors(motors.Receive()));
  EXPECT_EQ((TextRows{"SMQ071", "SMQ092", "SMQ112"}), RowsOfTechArray(motors.Get()));
}

TEST_F(TechDataServerTest, EmptyTablesFailWithTheirOwnErrors) {
  // The open succeeds because the tables exist. The failures below therefore come from the readers
  // finding no rows, not from the connection.
  CInterfacePtr<_TechData> techData = OpenEmptyDatabase();
  ASSERT_TRUE(techData);
  CVariantValue result;
  EXPECT_EQ(static_cast<HRESULT>(0x800403F9u), techData->GetProduktgruppen(result.Ptr()));
  EXPECT_EQ("ActiveData.GetProduktgruppen|No productgroups found", TakeTechDataErrorText());
  CVariantValue group = CVariantValue::FromUtf8("SMQ");
  EXPECT_EQ(static_cast<HRESULT>(0x800403F8u), techData->GetDatenarten(group.Ptr(), result.Ptr()));
  EXPECT_EQ("ActiveData.GetDatenarten|No datatypes found", TakeTechDataErrorText());
  CSafeArrayPtr motors;
  // This code is based on 0x800A0000, the two above on 0x80040000. A caller comparing whole
  // HRESULTs cannot assume one common base for the no-rows errors.
  EXPECT_EQ(static_cast<HRESULT>(0x800A03F7u), techData->GetMotors(motors.Receive()));
  EXPECT_EQ("ActiveData.GetMotors|No motors found", TakeTechDataErrorText());

  // The look-ups without a row of their own answer with empty results, not errors.
  CBstr code(u"SMQ071B-3000-1"), fields(u"1,2");
  // The raw variables only borrow the texts; the CBstr objects stay the owners and must outlive
  // the calls.
  BSTR rawCode = code.Get(), rawFields = fields.Get(), rawGroup = nullptr;
  CBstr text;
  ASSERT_EQ(S_OK, techData->GetEmail(&rawCode, text.Receive()));
  EXPECT_EQ("", text.ToUtf8());
  CBstr groupText(u"SMQ");
  rawGroup = groupText.Get();
  ASSERT_EQ(S_OK, techData->GetFieldsForProdGruppe(&rawGroup, &rawFields, text.Receive()));
  EXPECT_EQ("", text.ToUtf8());
  ASSERT_EQ(S_OK, techData->Zusatzkomponenten(&rawCode, result.Ptr()));
  EXPECT_EQ(VT_EMPTY, result.Type());
}

TEST_F(TechDataServerTest, FieldsOfAProductGroupByDependencies) {
  CInterfacePtr<_TechData> techData = OpenBuiltDatabase();
  ASSERT_TRUE(techData);
  struct SFieldsCase {
    const char* group;
    const char* given;
    // True calls GetTSForProdGruppe, false GetFieldsForProdGruppe.
    bool typeCodes;
    // A semicolon closes each entry, the last one included, so a result without entries is the
    // empty text.
    const char* expected;
  };
  // The given numbers act as a filter on SMQ: "1,2" lets M_0 through but not Bremse, "1,4" lets
  // Bremse through but not M_0, and n_max_mech and dT_Wicklung pass both. An empty list switches
  // the filter off and yields 19 names.
  const SFieldsCase cases[] = {
      // Needed "1,2", "1" or nothing are met by "1,2"; "1,2,4", "1,4", "1,2,3" are not.
      {"SMQ", "1,2", false, "M_0;M_max;J_ROT;n_max_mech;T_th;dT_Wicklung;"},
      // No given fields: every item not removed, in main and sub order across the groups.
      {"SMQ", "", false,
       "M_0;M_max;J_ROT;n_max_mech;T_th;dT_Wicklung;m_Motor;Bremse;Luefter;ICL;n_nenn;I_0;I_max;K_T;K_T_20;K_"
       "E;R_UV;"
       "L_UV;"
       "AWL-Status;"},
      {"SMQ", "1,4", false, "n_max_mech;dT_Wicklung;Bremse;"},
      // "1, 2" (with its blank) is not met by "1,2".
      {"DQV", "1,2", false, "P_DC;P_max;U_DC;"},
      {"DQV", "1, 2", false, "P_DC;P_max;U_DC;W_BR;"},
      // Type-code entries include removed items.
      {"SMQ", "1,2", true, "SMQ___A;SMQ___B;SMQ___C;SMQ___D;SMQ___E;SMQ___F;SMQ___J;"},
      {"XYZ", "1", false, ""},
      {"XYZ", "1", true, ""},
  };
  for (const SFieldsCase& row : cases) {
    SCOPED_TRACE(std::string(row.group) + " given '" + row.given + (row.typeCodes ? "' entries" : "' names"));
    CBstr group = CBstr::FromUtf8(row.group), given = CBstr::FromUtf8(row.given);
    BSTR rawGroup = group.Get(), rawGiven = given.Get();
    CBstr text;
    // A group without items, such as XYZ, is a success with an empty text here, whereas
    // GetDatenarten fails for the same group.
    HRESULT hr = row.typeCodes ? techData->GetTSForProdGruppe(&rawGroup, &rawGiven, text.Receive())
                               : techData->GetFieldsForProdGruppe(&rawGroup, &rawGiven, text.Receive());
    ASSERT_EQ(S_OK, hr) << TakeTechDataErrorText();
    EXPECT_EQ(row.expected, text.ToUtf8());
  }
}

TEST_F(TechDataServerTest, CaughtFailuresOfTheFieldListsAndUnhandledNulls) {
  // The script prepares three separate checks: a dependency set to NULL that the field lists of
  // DQV run into, a NULL address whose pattern "ZZZ%" fits the code ZZZ1, and the row JQD1A2 for
  // the high-speed look-up.
  CInterfacePtr<_TechData> techData = OpenChangedCopy(
      "UPDATE TECHDATDETAILDATEN SET ABHAENGIGVONFELDNUMMER = NULL WHERE TDID = 4 AND LFDNR = 2;"
      "INSERT INTO TECHDATEMAIL (PRODUKTGRUPPE, EMAIL) VALUES ('ZZZ%', NULL);"
      "INSERT INTO TECHDATHS (KURZTYPE) VALUES ('JQD1A2');");
  ASSERT_TRUE(techData);
  CBstr group(u"DQV"), given(u"1");
  BSTR rawGroup = group.Get(), rawGiven = given.Get();
  CBstr text;
  // Both list members report under this one source, spelled with a small g in "Prodgruppe" unlike
  // the method name.
  const std::string nullError =
      "TechData.GetFieldsForProdgruppe|" + RuntimeErrorDescription(kErrorInvalidUseOfNull);
  // The handler swaps the runtime's error 94 (0x800A005E) for its own code but keeps the runtime's
  // description. GetEmail below shows the same error without a handler.
  EXPECT_EQ(static_cast<HRESULT>(0x800405E8u),
            techData->GetFieldsForProdGruppe(&rawGroup, &rawGiven, text.Receive()));
  EXPECT_EQ(nullError, TakeTechDataErrorText());
  EXPECT_EQ(static_cast<HRESULT>(0x800405E8u),
            techData->GetTSForProdGruppe(&rawGroup, &rawGiven, text.Receive()));
  EXPECT_EQ(nullError, TakeTechDataErrorText());

  // GetEmail has no handler: the NULL address reaches the caller as invalid use of Null.
  CBstr code(u"ZZZ1");
  BSTR rawCode = code.Get();
  EXPECT_EQ(static_cast<HRESULT>(0x800A005Eu), techData->GetEmail(&rawCode, text.Receive()));

  // The kit prefix is looked up under the complete motor's prefix.
  struct SHighSpeedCase {
    const char16_t* code;
    VARIANT_BOOL expected;
  };
  // QXZ1A2 is true through the inserted JQD1A2 row, since QXZ is exchanged for JQD before the
  // look-up. JQD1A3 has no row. "QX" is shorter than the prefix and still gives a plain false, not
  // an error.
  const SHighSpeedCase cases[] = {{u"QXZ1A2", VARIANT_TRUE},
                                  {u"JQD1A2", VARIANT_TRUE},
                                  {u"JQD1A3", VARIANT_FALSE},
                                  {u"QX", VARIANT_FALSE}};
  for (const SHighSpeedCase& row : cases) {
    SCOPED_TRACE(Utf16ToUtf8(row.code));
    CBstr shortType(row.code);
    // 7 is neither VARIANT_TRUE (-1) nor VARIANT_FALSE (0), so a member that wrote nothing would
    // fail both kinds of case.
    VARIANT_BOOL highSpeed = 7;
    ASSERT_EQ(S_OK, techData->QXZIsHighSpeed(shortType.Get(), &highSpeed));
    EXPECT_EQ(row.expected, highSpeed);
  }
}

TEST_F(TechDataServerTest, ComponentsAddressesAndSercosDesignations) {
  CInterfacePtr<_TechData> techData = OpenBuiltDatabase();
  ASSERT_TRUE(techData);

  struct SComponentCase {
    const char16_t* code;
    TextRows components;  // empty: an empty Variant
  };
  // Lower case finds the same components as upper case. The suffix NN adds nothing to "N/A", while
  // LK adds itself. The last code contains a quote and a condition and has to match no row, as it
  // is compared as one value.
  const SComponentCase components[] = {
      {u"DQC010-1-LK", {"N/A", "LK"}}, {u"dqc025-1-lk", {"N/A", "LK"}}, {u"DQC010-1-NN", {"N/A"}},
      {u"DQV120-1", {"N/A"}},          {u"SMQ071B-3000-1", {}},         {u"DQC010-1-LK' OR '1'='1", {}},
  };
  for (const SComponentCase& row : components) {
    SCOPED_TRACE(Utf16ToUtf8(row.code));
    CBstr code(row.code);
    BSTR rawCode = code.Get();
    // Starting from Null means the Empty type expected for some codes has to be written by the
    // call itself.
    CVariantValue result = CVariantValue::Null();
    ASSERT_EQ(S_OK, techData->Zusatzkomponenten(&rawCode, result.Ptr()));
    if (row.components.empty()) {
      EXPECT_EQ(VT_EMPTY, result.Type());
    } else {
      EXPECT_EQ(row.components, RowsOfTechVariant(result));
    }
  }

  struct SAddressCase {
    const char16_t* code;
    const char* address;
  };
  // Addresses are stored under patterns for the code, like the "ZZZ%" row used in another test.
  // ABC fits none of them and gives an empty text with S_OK.
  const SAddressCase addresses[] = {{u"SMQ071B-3000-1", "motoren@example.invalid"},
                                    {u"DQV120-1", "antriebe@example.invalid"},
                                    {u"ABC", ""}};
  for (const SAddressCase& row : addresses) {
    SCOPED_TRACE(Utf16ToUtf8(row.code));
    CBstr code(row.code);
    BSTR rawCode = code.Get();
    CBstr text;
    ASSERT_EQ(S_OK, techData->GetEmail(&rawCode, text.Receive()));
    EXPECT_EQ(row.address, text.ToUtf8());
  }

  struct SSercosCase {
    tdSercosLanguage language;
    const char16_t* id;
    const char* designation;
  };
  // The value 2, forced in by a cast, gets the English designation. An unknown ID gives the empty
  // text, not the "-1" that translation uses.
  const SSercosCase designations[] = {
      {tdGerman, u"S-0-0109", "Motor-Spitzenstrom"},
      {tdEnglish, u"S-0-0109", "Motor peak current"},
      {static_cast<tdSercosLanguage>(2), u"P-0-4046", "Effective continuous current"},
      {tdGerman, u"S-0-9999", ""}};
  for (const SSercosCase& row : designations) {
    SCOPED_TRACE(Utf16ToUtf8(row.id));
    CBstr id(row.id);
    BSTR rawId = id.Get();
    // The member takes the language through a pointer to a non-const variable, so the const table
    // row cannot be passed directly.
    tdSercosLanguage language = row.language;
    CBstr text;
    ASSERT_EQ(S_OK, techData->GetSercosBezeichnung(&language, &rawId, text.Receive()));
    EXPECT_EQ(row.designation, text.ToUtf8());
  }
}

TEST_F(TechDataServerTest, SmallMembersThroughTheInterface) {
  CInterfacePtr<_TechData> techData = OpenBuiltDatabase();
  ASSERT_TRUE(techData);

  struct SMyValCase {
    CVariantValue value;
    double expected;
  };
  // A comma is read as the decimal mark and never groups thousands: in "1,234,5" the first comma
  // gives 1.234 and the second ends the number. Texts that do not begin with a number give 0, and
  // the integer 7 comes back as a double.
  const SMyValCase numbers[] = {
      {CVariantValue::FromUtf8("1,5"), 1.5},
      {CVariantValue::FromUtf8("1.5"), 1.5},
      {CVariantValue::FromUtf8("1,234,5"), 1.234},
      {CVariantValue::FromUtf8("12 mm"), 12.0},
      {CVariantValue::FromUtf8(""), 0.0},
      {CVariantValue::FromUtf8("abc"), 0.0},
      {CVariantValue(int32_t{7}), 7.0},
  };
  for (const SMyValCase& row : numbers) {
    SCOPED_TRACE(row.expected);
    CVariantValue result;
    ASSERT_EQ(S_OK, techData->MyVal(row.value.Get(), result.Ptr()));
    // dblVal shares its storage with the other Variant members, so the type must be confirmed
    // before it is read.
    ASSERT_EQ(VT_R8, result.Type());
    EXPECT_DOUBLE_EQ(row.expected, result.Get().dblVal);
  }
  CVariantValue result;
  // Null is an error (94, invalid use of Null), while an empty text counts as 0.
  EXPECT_EQ(static_cast<HRESULT>(0x800A005Eu), techData->MyVal(CVariantValue::Null().Get(), result.Ptr()));

  int32_t version = 0;
  ASSERT_EQ(S_OK, techData->GetVersion(&version));
  EXPECT_EQ(1, version);

  // The result slot is written with a null collection whatever it held.
  _Daten* preselection = reinterpret_cast<_Daten*>(&version);
  // The pointer holds the address of an integer, not an object. The member therefore has to
  // overwrite it without releasing or reading what it points to.
  ASSERT_EQ(S_OK, techData->GetVorauswahl(nullptr, tdAlles, nullptr, nullptr, &preselection));
  EXPECT_EQ(nullptr, preselection);

  CBstr mp(u"1"), ms(u"2"), lp(u"3");
  BSTR rawMp = mp.Get(), rawMs = ms.Get(), rawLp = lp.Get();
  // The three texts go in by address and could be replaced by the member. They have to come back
  // unchanged.
  ASSERT_EQ(S_OK, techData->YVN_Werte_Mekasto(nullptr, &rawMp, &rawMs, &rawLp));
  EXPECT_EQ(u"1", BstrView(rawMp));
  EXPECT_EQ(u"2", BstrView(rawMs));
  EXPECT_EQ(u"3", BstrView(rawLp));
}
