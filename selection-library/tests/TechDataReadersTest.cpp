// TechDataReadersTest.cpp - the technical data of a type code through _TechData over the invented database.
//
// The expected texts come from the rows of data/techdb.sql and the codes of data/productcodes.ini:
// values are shown with the item's decimal places. The expected texts write "." as separator;
// the library writes the separator of the user's locale, which the tests compare with.
#include "TechDataServerFixture.h"

#include "selection-library/interface/DatabaseSetup.h"
#include "selection-library/techdata/CTechData.h"

#include <algorithm>
#include <filesystem>
#include <initializer_list>
#include <utility>
#include <vector>

namespace {

// A read of ReadDataCollectionII: left-out arguments are null.
struct SReadRequest {
  SReadRequest(const char16_t* code, tdDatenart kind = tdAlles, const char16_t* zusatzkomponente = nullptr,
               std::optional<bool> alteWerte = std::nullopt)
      : code(code), kind(kind), zusatzkomponente(zusatzkomponente), alteWerte(alteWerte) {}

  const char16_t* code;
  tdDatenart kind;
  const char16_t* zusatzkomponente;
  std::optional<bool> alteWerte;
};

using TechDataReader = HRESULT (_TechData::*)(BSTR, tdDatenart, BSTR*, VARIANT_BOOL*, _Daten**);

HRESULT ReadTechnicalData(_TechData& techData, const SReadRequest& request, CInterfacePtr<_Daten>& collection,
                          TechDataReader reader = &_TechData::ReadDataCollectionII) {
  CBstr code(request.code);
  CBstr zusatz(request.zusatzkomponente != nullptr ? request.zusatzkomponente : u"");
  BSTR rawZusatz = zusatz.Get();
  VARIANT_BOOL alteWerte = request.alteWerte.value_or(true) ? VARIANT_TRUE : VARIANT_FALSE;
  return (techData.*reader)(code.Get(), request.kind,
                            request.zusatzkomponente != nullptr ? &rawZusatz : nullptr,
                            request.alteWerte ? &alteWerte : nullptr, collection.Receive());
}

std::string TextOfDatenobjekt(_Datenobjekt& item, HRESULT (_Datenobjekt::*getter)(BSTR*)) {
  CBstr text;
  EXPECT_EQ(S_OK, (item.*getter)(text.Receive()));
  return text.ToUtf8();
}

// Every entry as "Feldname=Wert", in the collection's order.
TextRows NamesAndValuesOf(_Daten& collection) {
  int32_t count = -1;
  EXPECT_EQ(S_OK, collection.get_Count(&count));
  TextRows entries;
  for (int32_t position = 1; position <= count; ++position) {
    CVariantValue index(position);
    CInterfacePtr<_Datenobjekt> item;
    if (FAILED(collection.get_Item(index.Ptr(), item.Receive()))) return {"<no item>"};
    entries.push_back(TextOfDatenobjekt(*item.Get(), &_Datenobjekt::get_Feldname) + "=" +
                      TextOfDatenobjekt(*item.Get(), &_Datenobjekt::get_Wert));
  }
  return entries;
}

// All eight texts of the entry under a key: SercosID|Datenart|Definition|Einheit|Wert|Symbol|
// Feldname|Status.
std::string EntryUnderKey(_Daten& collection, const char* key) {
  CVariantValue index = CVariantValue::FromUtf8(key);
  CInterfacePtr<_Datenobjekt> item;
  if (FAILED(collection.get_Item(index.Ptr(), item.Receive()))) return "<missing>";
  std::string text;
  const char* separator = "";
  for (auto getter : {&_Datenobjekt::get_SercosID, &_Datenobjekt::get_Datenart, &_Datenobjekt::get_Definition,
                      &_Datenobjekt::get_Einheit, &_Datenobjekt::get_Wert, &_Datenobjekt::get_Symbol,
                      &_Datenobjekt::get_Feldname, &_Datenobjekt::get_Status}) {
    text += separator;
    text += TextOfDatenobjekt(*item.Get(), getter);
    separator = "|";
  }
  return text;
}

// The entries from the first one named `from` on.
TextRows EntriesFrom(const TextRows& entries, const std::string& from) {
  for (size_t i = 0; i < entries.size(); ++i) {
    if (entries[i].starts_with(from + "="))
      return TextRows(entries.begin() + static_cast<std::ptrdiff_t>(i), entries.end());
  }
  return {"<no " + from + ">"};
}

// A read and the entries it gives, as "Feldname=Wert".
struct SReadCase {
  SReadRequest request;
  TextRows entries;
};

void ExpectEntriesOfReads(_TechData& techData, std::initializer_list<SReadCase> cases,
                          TechDataReader reader = &_TechData::ReadDataCollectionII) {
  for (const SReadCase& row : cases) {
    SCOPED_TRACE(Utf16ToUtf8(row.request.code) + " kind " +
                 std::to_string(static_cast<int>(row.request.kind)));
    CInterfacePtr<_Daten> collection;
    ASSERT_EQ(S_OK, ReadTechnicalData(techData, row.request, collection, reader)) << TakeTechDataErrorText();
    EXPECT_EQ(WithLibrarySeparator(row.entries), NamesAndValuesOf(*collection.Get()));
  }
}

std::string DuplicateKeyError(const char* name) {
  return "ReadData|" + RuntimeErrorDescription(kErrorDuplicateKey) + ": " + name;
}

}  // namespace

class TechDataReadersTest : public TechDataServerTest {};

TEST_F(TechDataReadersTest, MotorControllerAndSupplyReadCompletely) {
  CInterfacePtr<_TechData> techData = OpenBuiltDatabase();
  ASSERT_TRUE(techData);
  ExpectEntriesOfReads(
      *techData.Get(),
      {
          // The motor's selection data in main and sub order, crest values for the currents, then its
          // brake and its fan (whose insulation class gives way to the motor's own).
          {{u"SMQ092C-3000-1", tdAuswahldaten},
           {"M_0=9.5",         "M_max=32.0",       "J_ROT=0.00165", "n_max_mech=6000", "T_th=38",
            "dT_Wicklung=100", "Bremse=LB09",      "Luefter=LF09",  "ICL=F",           "n_nenn=3000",
            "I_0=8.49",        "I_max=31.11",      "K_T=1.580",     "K_E=95.6",        "R_UV=1.05",
            "L_UV=7.90",       "AWL-Status=Aktiv", "M_Br=9.0",      "J_Br=0.00007",    "t_Br_auf=35",
            "P_Br=12.0",       "V_L=410",          "P_L=38"}},
          // The controller's items carry no selection flags; every item is read, with its crest value.
          {{u"DQC010-1-NN"},
           {"I_nenn=14.1", "I_max=42.4", "U_DC_nenn=540", "f_PWM=8", "P_V=160",
            "Geraetekennung=30435144;002D3031;00000000;0;0;0001"}},
          {{u"DQC010-1-NN", tdAlles, u"---", false},
           {"I_nenn=10.0", "I_max=30.0", "U_DC_nenn=540", "f_PWM=8", "P_V=160",
            "Geraetekennung=30435144;002D3031;00000000;0;0;0001"}},
          {{u"DQV120-1"},
           {"P_DC=12.0", "dauerleistung mit Netzdrossel=12.000", "P_max=36.0",
            "dauerleistung ohne Netzdrossel=10.000", "maximale Zwischenkreisleistung mit Netzdrossel=36.000",
            "maximale Zwischenkreisleistung ohne Netzdrossel=30.000", "U_DC=540", "Netzeingang_nenn=3xAC 400",
            "W_BR=1.5", "AWL-Status=AKTIV"}},
      });

  CInterfacePtr<_Daten> motor;
  ASSERT_EQ(S_OK, ReadTechnicalData(*techData.Get(), {u"SMQ092C-3000-1", tdAuswahldaten}, motor));
  // Keys are found without regard to case; a SERCOS id gives the German designation.
  EXPECT_EQ(WithLibrarySeparator("S-0-0109|Wicklungsdaten|Motor-Spitzenstrom|A|31.11|Imax|I_max|F"),
            EntryUnderKey(*motor.Get(), "i_MAX"));
  EXPECT_EQ(WithLibrarySeparator("|Bremsendaten|Haltemoment der Bremse|Nm|9.0|MBr|M_Br|F"),
            EntryUnderKey(*motor.Get(), "m_br"));
  CInterfacePtr<_Daten> controller;
  ASSERT_EQ(S_OK, ReadTechnicalData(*techData.Get(), {u"DQC010-1-NN"}, controller));
  // "P-0-4011" keeps the item's own description, in English when asked.
  EXPECT_EQ("P-0-4011|Reglerdaten|Taktfrequenz|kHz|8|fPWM|f_PWM|F",
            EntryUnderKey(*controller.Get(), "f_PWM"));
  ASSERT_EQ(S_OK, techData->put_Englisch(VARIANT_TRUE));
  ASSERT_EQ(S_OK, ReadTechnicalData(*techData.Get(), {u"DQC010-1-NN"}, controller));
  EXPECT_EQ("P-0-4011|Reglerdaten|PWM frequency|kHz|8|fPWM|f_PWM|F",
            EntryUnderKey(*controller.Get(), "f_PWM"));
  EXPECT_EQ("P-0-3000|Reglerdaten|Gerätekennung||30435144;002D3031;00000000;0;0;0001||Geraetekennung|F",
            EntryUnderKey(*controller.Get(), "Geraetekennung"));

  // ReadDataCollection is the read with the older generation's values.
  CInterfacePtr<_Daten> older;
  CBstr code(u"SMQ092C-3000-1");
  ASSERT_EQ(S_OK, techData->ReadDataCollection(code.Get(), tdAuswahldaten, nullptr, older.Receive()));
  EXPECT_EQ(NamesAndValuesOf(*motor.Get()), NamesAndValuesOf(*older.Get()));
}

TEST_F(TechDataReadersTest, ValuesReadInARequestFollowBothSeparatorSettings) {
  // An object of this process, whose separator settings the test can change.
  CInterfacePtr<CTechData> techData = CInterfacePtr<CTechData>::Adopt(new CTechData());
  CBstr name = CBstr::FromUtf8(
      std::filesystem::relative(CORVANE_TECHDB_PATH, GetApplicationFolder()).generic_string());
  ASSERT_EQ(S_OK, techData->put_Datenbankname(name.Get()));
  ASSERT_EQ(S_OK, techData->offline_sqlite()) << TakeTechDataErrorText();
  const char savedSeparator = GetDecimalSeparator();
  // The separator entry of the object, then the runtime's separator.
  const std::pair<char, char> settings[] = {{'.', '.'}, {',', ','}, {',', '.'}, {'.', ','}, {'.', '.'}};
  auto readUnder = [&](std::pair<char, char> setting) {
    SetDecimalSeparator(setting.first);
    techData->HoleDezimaltrenner();
    SetDecimalSeparator(setting.second);
    TextRows entries;
    for (const char16_t* code : {u"SMQ092C-3000-1", u"DQV120-1"}) {
      CInterfacePtr<_Daten> collection;
      EXPECT_EQ(S_OK, ReadTechnicalData(*techData.Get(), {code}, collection)) << TakeTechDataErrorText();
      if (collection) entries.push_back(testing::PrintToString(NamesAndValuesOf(*collection.Get())));
    }
    return entries;
  };
  std::vector<TextRows> outsideRequests;
  for (const auto& setting : settings) outsideRequests.push_back(readUnder(setting));
  EXPECT_NE(outsideRequests[0], outsideRequests[1]);
  EXPECT_NE(outsideRequests[1], outsideRequests[2]);
  // Within one request a value shown before is shown as a read outside it shows it.
  techData->BeginRequest();
  for (size_t i = 0; i < std::size(settings); ++i) {
    SCOPED_TRACE(std::string(1, settings[i].first) + settings[i].second);
    EXPECT_EQ(outsideRequests[i], readUnder(settings[i]));
  }
  techData->EndRequest();
  SetDecimalSeparator(savedSeparator);
}

TEST_F(TechDataReadersTest, GenerationFilterFollowsAlteWerte) {
  CInterfacePtr<_TechData> techData = OpenBuiltDatabase();
  ASSERT_TRUE(techData);
  struct SGenerationCase {
    bool alteWerte;
    const char* present;  // the item of this generation, with its value
    const char* absent;   // the item of the other generation
    const char* current;  // the standstill current: crest value only for the older generation
  };
  const SGenerationCase cases[] = {{true, "K_T=1.580", "K_T_20=1.640", "I_0=8.49"},
                                   {false, "K_T_20=1.640", "K_T=1.580", "I_0=6.00"}};
  for (const SGenerationCase& row : cases) {
    SCOPED_TRACE(row.alteWerte);
    CInterfacePtr<_Daten> collection;
    ASSERT_EQ(S_OK, ReadTechnicalData(*techData.Get(), {u"SMQ092C-3000-1", tdAlles, nullptr, row.alteWerte},
                                      collection));
    TextRows entries = NamesAndValuesOf(*collection.Get());
    EXPECT_NE(entries.end(), std::find(entries.begin(), entries.end(), WithLibrarySeparator(row.present)));
    EXPECT_EQ(entries.end(), std::find(entries.begin(), entries.end(), WithLibrarySeparator(row.absent)));
    EXPECT_NE(entries.end(), std::find(entries.begin(), entries.end(), WithLibrarySeparator(row.current)));
  }
}

TEST_F(TechDataReadersTest, FailuresComeFromReadDataWithTheirOwnNumbers) {
  CInterfacePtr<_TechData> techData = OpenChangedCopy(
      "INSERT INTO TECHNISCHEDATEN (TYPENSCHLUESSEL, TDID, LFDNR, ZUSATZKOMPONENTE, WERT) VALUES "
      "('ABCDEFG%', 3, 6, 'N/A', 'XYZ'), ('ZY%', 3, 6, 'N/A', 'XYZ');"
      "UPDATE TECHNISCHEDATEN SET WERT = NULL WHERE TYPENSCHLUESSEL = 'SMQ092_-____-1' AND LFDNR = 8;");
  ASSERT_TRUE(techData);

  CInterfacePtr<_Daten> collection;
  ASSERT_EQ(S_OK, ReadTechnicalData(*techData.Get(), {u"ABCDEFGH"}, collection)) << TakeTechDataErrorText();
  EXPECT_EQ((TextRows{"Geraetekennung=44434241;00474645;00000000;0;0;XYZ"}),
            NamesAndValuesOf(*collection.Get()));

  struct SFailureCase {
    SReadRequest request;
    HRESULT hr;
    std::string error;
  };
  const SFailureCase cases[] = {
      {{u"QQQ999Z-0000-0"}, static_cast<HRESULT>(0x800403F8u), "ReadData|No data found for 'QQQ999Z-0000-0'"},
      // A caller's "%" is a character of the text: the stored codes are the patterns.
      {{u"%"}, static_cast<HRESULT>(0x800403F8u), "ReadData|No data found for '%'"},
      // The device code needs seven characters of the working code ("ZY" padded to "ZYX").
      {{u"ZY"},
       HResultOfErrorNumber(kErrorInvalidProcedureCall),
       "ReadData|" + RuntimeErrorDescription(kErrorInvalidProcedureCall)},
      // With the liquid-cooling component two stored rows define the peak current.
      {{u"DQC010-1-LK", tdAlles, u"LK"},
       HResultOfErrorNumber(kErrorDuplicateKey),
       DuplicateKeyError("I_max")},
      {{u"SMQ092C-3000-1"},
       HResultOfErrorNumber(kErrorInvalidUseOfNull),
       "ReadData|" + RuntimeErrorDescription(kErrorInvalidUseOfNull)},
  };
  for (const SFailureCase& row : cases) {
    SCOPED_TRACE(Utf16ToUtf8(row.request.code));
    EXPECT_EQ(row.hr, ReadTechnicalData(*techData.Get(), row.request, collection));
    EXPECT_EQ(row.error, TakeTechDataErrorText());
    EXPECT_EQ(nullptr, collection.Get());
  }

  CBstr german(u"DE");
  ASSERT_EQ(S_OK, techData->put_Sprache(german.Get()));
  EXPECT_EQ(static_cast<HRESULT>(0x800403F8u),
            ReadTechnicalData(*techData.Get(), {u"QQQ999Z-0000-0"}, collection));
  EXPECT_EQ("ReadData|Keine Daten gefunden für 'QQQ999Z-0000-0'", TakeTechDataErrorText());
}

TEST_F(TechDataReadersTest, WorkingTypeCodeOfTheRewriteRules) {
  // Rows only the rewritten codes match: a suffix model's data under "/NNNN", an exact family.
  CInterfacePtr<_TechData> techData = OpenChangedCopy(
      "INSERT INTO TECHNISCHEDATEN (TYPENSCHLUESSEL, TDID, LFDNR, ZUSATZKOMPONENTE, WERT) VALUES "
      "('SMV0401%/NNNN', 4, 1, 'N/A', '7.0'), ('SMV050%/NNNN', 4, 1, 'N/A', '8.0'),"
      "('FR12_', 4, 1, 'N/A', '5.0'), ('QAP12345___90%', 4, 1, 'N/A', '6.0'),"
      "('DRC__5-_', 4, 1, 'N/A', '4.0'),"
      "('WWW123-A', 5, 1, 'N/A', '1'), ('WWW123-ABCD', 1, 1, 'N/A', '1');");
  ASSERT_TRUE(techData);
  struct SRewriteCase {
    const char16_t* code;
    const char* result;  // the read value, or the working code the no-data error names
  };
  const SRewriteCase cases[] = {
      // Kit prefix K to its storage prefix S, part prefix X to P with positions 9-11 open.
      {u"QAL1234", "no data: QAM1234"},
      {u"xQAP1234567890ABCDEF", "P_DC=6.0"},
      {u"xQBL1234567890AB", "no data: QBP12345___90AB"},
      {u"xQBL12", "no data: QBP12___"},
      // The wildcard controller family leaves positions 4-5 open.
      {u"DRC015-1", "P_DC=4.0"},
      {u"DRC0", "no data: DRC__XXX"},
      // Suffix models read under "/NNNN", which the error text no longer shows.
      {u"SMV0401-A", "P_DC=7.0"},
      {u"SMV050-B", "P_DC=8.0"},
      {u"SMV0401/S-A", "no data: SMV0401/S-AXX"},
      // The exact families match only what is stored character for character.
      {u"FR12_", "P_DC=5.0"},
      {u"FR123", "no data: FR123"},
      // Padded with "X" to the length of the first stored code of the range.
      {u"DQV120", "no data: DQV120XX"},
      {u"", "no data: XXXXXXXXXXXXXX"},
      // The first stored code in the table's order, though an index orders the range otherwise.
      {u"WWW123", "no data: WWW123XX"},
  };
  for (const SRewriteCase& row : cases) {
    SCOPED_TRACE(Utf16ToUtf8(row.code));
    CInterfacePtr<_Daten> collection;
    HRESULT hr = ReadTechnicalData(*techData.Get(), {row.code}, collection);
    std::string result;
    if (hr == S_OK) {
      TextRows entries = NamesAndValuesOf(*collection.Get());
      result = entries.size() == 1 ? entries[0] : '<' + std::to_string(entries.size()) + " entries>";
    } else {
      EXPECT_EQ(static_cast<HRESULT>(0x800403F8u), hr);
      std::string error = TakeTechDataErrorText();
      const std::string prefix = "ReadData|No data found for '";
      result = error.starts_with(prefix)
                   ? "no data: " + error.substr(prefix.size(), error.size() - prefix.size() - 1)
                   : error;
    }
    EXPECT_EQ(WithLibrarySeparator(row.result), result);
  }
}

TEST_F(TechDataReadersTest, BrakeRowsOfExactlyThePseudoCode) {
  CInterfacePtr<_TechData> techData = OpenChangedCopy(
      "UPDATE TECHNISCHEDATEN SET WERT = 'ABC' WHERE TYPENSCHLUESSEL = 'SMQ092_-____-1' AND LFDNR = 8;"
      "INSERT INTO TECHNISCHEDATEN (TYPENSCHLUESSEL, TDID, LFDNR, ZUSATZKOMPONENTE, WERT) VALUES "
      "('BREMSE-ABC', 5, 1, 'N/A', '4.0'), ('BREMSE-ABC', 5, 2, 'N/A', '0.00003'),"
      "('bremse-ABC', 5, 3, 'N/A', '20'), ('BREMSE-ABCD', 5, 4, 'N/A', '8.0'),"
      "('BREMSE-ABC', 5, 4, 'LK', '8.0');");
  ASSERT_TRUE(techData);
  CInterfacePtr<_Daten> collection;
  ASSERT_EQ(S_OK, ReadTechnicalData(*techData.Get(), {u"SMQ092C-3000-1"}, collection))
      << TakeTechDataErrorText();
  EXPECT_EQ(WithLibrarySeparator({"AWL-Status=Aktiv", "M_Br=4.0", "J_Br=0.00003", "V_L=410", "P_L=38"}),
            EntriesFrom(NamesAndValuesOf(*collection.Get()), "AWL-Status"));
}

TEST_F(TechDataReadersTest, FanRowNamedIclOnlyInItsExactSpellingGivesWay) {
  CInterfacePtr<_TechData> techData =
      OpenChangedCopy("UPDATE TECHDATDETAILDATEN SET NAME = 'icl' WHERE TDID = 6 AND LFDNR = 3;");
  ASSERT_TRUE(techData);
  CInterfacePtr<_Daten> collection;
  EXPECT_EQ(HResultOfErrorNumber(kErrorDuplicateKey),
            ReadTechnicalData(*techData.Get(), {u"SMQ092C-3000-1"}, collection));
  EXPECT_EQ(DuplicateKeyError("icl"), TakeTechDataErrorText());

  // A motor without its own "ICL" takes the fan's.
  CInterfacePtr<_TechData> withoutOwn =
      OpenChangedCopy("DELETE FROM TECHNISCHEDATEN WHERE TDID = 1 AND LFDNR = 12;", "without-icl.db3");
  ASSERT_TRUE(withoutOwn);
  ASSERT_EQ(S_OK, ReadTechnicalData(*withoutOwn.Get(), {u"SMQ092C-3000-1"}, collection));
  EXPECT_EQ((TextRows{"V_L=410", "P_L=38", "ICL=B"}),
            EntriesFrom(NamesAndValuesOf(*collection.Get()), "V_L"));
}

TEST_F(TechDataReadersTest, KitPartOfTheFastestThenTheHeaviestRotor) {
  CInterfacePtr<_TechData> techData = OpenBuiltDatabase();
  ASSERT_TRUE(techData);
  ExpectEntriesOfReads(*techData.Get(),
                       {
                           // 12000 beats 9000 and no inertia is asked for (the parts store none).
                           {{u"xQXP1234567890ABCDEF", tdAuswahldaten}, {"n_max_mech=12000", "L_Paket=140"}},
                           // A high-speed part beyond the 16-bit range wins.
                           {{u"xQXP2234567890ABCDEF", tdAuswahldaten}, {"n_max_mech=40000", "L_Paket=60"}},
                           // A tie on the speed: the higher inertia (31) names the rotor, whose rows hold
                           // "10" and then "9" as rotor inertia; the higher one stays.
                           {{u"xQXP3234567890ABCDEF", tdAuswahldaten}, {"J_rot=10", "L_Paket=150"}},
                       },
                       &_TechData::ReadDataCollectionQXZ);

  // The part code is read as P3 + "12345___90ABCD" (the error names the code of the probes).
  CInterfacePtr<_Daten> collection;
  EXPECT_EQ(static_cast<HRESULT>(0x800403F8u),
            ReadTechnicalData(*techData.Get(), {u"xQXP9234567890ABCDEF"}, collection,
                              &_TechData::ReadDataCollectionQXZ));
  EXPECT_EQ("ReadData|No data found for 'QXP92345___90ABCD'", TakeTechDataErrorText());
}

TEST_F(TechDataReadersTest, KitMotorsCarryTheirPartsSelectionData) {
  CInterfacePtr<_TechData> techData = OpenBuiltDatabase();
  ASSERT_TRUE(techData);
  ExpectEntriesOfReads(
      *techData.Get(),
      {
          // The part's own list status is not copied; the motor's stays.
          {{u"QXZ4N10-0300-1", tdAuswahldaten},
           {"M_0=12.0", "n_nenn=3000", "K_F_Luefter=1.00", "AWL-Status=Aktiv", "AWL-Sonder=0",
            "n_max_mech=6000", "J_rot=12", "L_Paket=120"}},
          // The high-speed variant reads only the items of the second generation, and its part under
          // the long mask.
          {{u"QXZ4H10-0300-1", tdAuswahldaten},
           {"n_nenn=12000", "AWL-Sonder=1", "n_max_mech=40000", "J_rot=4", "L_Paket=80"}},
          // Other data kinds read no part.
          {{u"QXZ4N10-0300-1"},
           {"M_0=12.0", "n_nenn=3000", "K_F_Luefter=1.00", "AWL-Status=Aktiv", "AWL-Sonder=0"}},
      });
}

TEST_F(TechDataReadersTest, TypeMaskReadsOfTheOtherKitFamilies) {
  CInterfacePtr<_TechData> techData = OpenChangedCopy(
      "INSERT INTO TECHNISCHEDATEN (TYPENSCHLUESSEL, TDID, LFDNR, ZUSATZKOMPONENTE, WERT) VALUES "
      "('QAM12345-_', 1, 1, 'N/A', '3.0'), ('QAP12345____', 1, 2, 'N/A', '9.0'),"
      "('QAP12345____', 1, 9, 'N/A', 'Planung'),"
      "('QDM6789-_', 1, 1, 'N/A', '4.0'), ('QDP6789-____', 1, 2, 'N/A', '11.0'),"
      "('XWG1234-_', 1, 1, 'N/A', '5.0'),"
      "('QAM22345-_', 1, 1, 'N/A', '3.0'), ('QAP22345____', 1, 1, 'N/A', '3.5');");
  ASSERT_TRUE(techData);
  ExpectEntriesOfReads(*techData.Get(), {
                                            {{u"QAL12345-1", tdAuswahldaten}, {"M_0=3.0", "M_max=9.0"}},
                                            {{u"QDL6789-1", tdAuswahldaten}, {"M_0=4.0", "M_max=11.0"}},
                                        });
  struct SFailedPartCase {
    const char16_t* code;
    HRESULT hr;
    std::string error;
  };
  const SFailedPartCase failures[] = {
      // A part without rows fails the whole read with the part's code.
      {u"QRV1234-1", static_cast<HRESULT>(0x800403F8u), "ReadData|No data found for 'QRP1234-__-____-____'"},
      {u"QAL22345-1", HResultOfErrorNumber(kErrorDuplicateKey), DuplicateKeyError("M_0")},
  };
  for (const SFailedPartCase& row : failures) {
    SCOPED_TRACE(Utf16ToUtf8(row.code));
    CInterfacePtr<_Daten> collection;
    EXPECT_EQ(row.hr, ReadTechnicalData(*techData.Get(), {row.code, tdAuswahldaten}, collection));
    EXPECT_EQ(row.error, TakeTechDataErrorText());
  }
}

TEST_F(TechDataReadersTest, SpecialProductsAndFanFactors) {
  CInterfacePtr<_TechData> techData = OpenBuiltDatabase();
  ASSERT_TRUE(techData);
  struct SSpecialCase {
    int16_t sonderprodukte;
    const char16_t* code;
    TextRows rows;  // empty: VT_EMPTY
  };
  const SSpecialCase specials[] = {
      {0, u"JQD4", {"JQD4N10-____-_|0|AWL-Sonder|7|4|1"}},
      {1, u"JQD4", {"JQD4H10-____-_|1|AWL-Sonder|7|4|1"}},
      {1, u"QXZxx2", {"JQD4H10-____-_|1|AWL-Sonder|7|4|1"}},
      {1, u"QXZxx2A", {}},
      {1, u"SMQ", {}},
  };
  for (const SSpecialCase& row : specials) {
    SCOPED_TRACE(Utf16ToUtf8(row.code) + " " + std::to_string(row.sonderprodukte));
    ASSERT_EQ(S_OK, techData->put_Sonderprodukte(row.sonderprodukte));
    CBstr code(row.code);
    CVariantValue result = CVariantValue::Null();
    ASSERT_EQ(S_OK, techData->check_Sonderprodukt(code.Get(), result.Ptr())) << TakeTechDataErrorText();
    if (row.rows.empty()) {
      EXPECT_EQ(VT_EMPTY, result.Type());
    } else {
      EXPECT_EQ(row.rows, RowsOfTechVariant(result));
    }
  }

  struct SFanFactorCase {
    const char16_t* code;
    TextRows entries;
  };
  const SFanFactorCase factors[] = {
      {u"JQD4", {"JQD4N10-____-_=1.00", "JQD4H10-____-_=0.80"}},
      // The caller's text is the pattern: its "%" widens the match.
      {u"%H10", {"JQD4H10-____-_=0.80"}},
  };
  for (const SFanFactorCase& row : factors) {
    SCOPED_TRACE(Utf16ToUtf8(row.code));
    CBstr code(row.code);
    CInterfacePtr<_Daten> collection;
    ASSERT_EQ(S_OK, techData->KFLuefterCOLL(code.Get(), collection.Receive())) << TakeTechDataErrorText();
    // The fan factor is the stored text, not formatted.
    EXPECT_EQ(row.entries, NamesAndValuesOf(*collection.Get()));
    EXPECT_EQ("0|0|0|0|0.80|0|JQD4H10-____-_|0", EntryUnderKey(*collection.Get(), "jqd4h10-____-_"));
  }
  CBstr none(u"JQD4' OR '1'='1");
  CInterfacePtr<_Daten> collection;
  EXPECT_EQ(static_cast<HRESULT>(0x800403F8u), techData->KFLuefterCOLL(none.Get(), collection.Receive()));
  EXPECT_EQ("ReadData|No data found for 'JQD4' OR '1'='1'", TakeTechDataErrorText());
}

namespace {

// An object of this process on the database named relative to the library folder: only such an
// object can be asked to keep a read transaction.
CInterfacePtr<CTechData> OpenTechDataInProcess(const std::string& path) {
  CInterfacePtr<CTechData> techData = CInterfacePtr<CTechData>::Adopt(new CTechData());
  CBstr name = CBstr::FromUtf8(std::filesystem::relative(path, GetApplicationFolder()).generic_string());
  EXPECT_EQ(S_OK, techData->put_Datenbankname(name.Get()));
  EXPECT_EQ(S_OK, techData->offline_sqlite()) << TakeTechDataErrorText();
  return techData;
}

// Every entry of a read with all eight texts, in the collection's order, or the read's error.
TextRows AllTextsOfRead(_TechData& techData, const SReadRequest& request) {
  CInterfacePtr<_Daten> collection;
  if (FAILED(ReadTechnicalData(techData, request, collection))) return {"failed: " + TakeTechDataErrorText()};
  int32_t count = -1;
  EXPECT_EQ(S_OK, collection->get_Count(&count));
  TextRows entries;
  for (int32_t position = 1; position <= count; ++position) {
    CVariantValue index(position);
    CInterfacePtr<_Datenobjekt> item;
    if (FAILED(collection->get_Item(index.Ptr(), item.Receive()))) return {"<no item>"};
    std::string text;
    for (auto getter : {&_Datenobjekt::get_SercosID, &_Datenobjekt::get_Datenart,
                        &_Datenobjekt::get_Definition, &_Datenobjekt::get_Einheit, &_Datenobjekt::get_Wert,
                        &_Datenobjekt::get_Symbol, &_Datenobjekt::get_Feldname, &_Datenobjekt::get_Status})
      text += TextOfDatenobjekt(*item.Get(), getter) + "|";
    entries.push_back(text);
  }
  return entries;
}

// Reads of every reader rule: data kinds, both generations, an additional component, brake and
// fan rows, the high-speed generation filter, type-mask parts, an exact family, no data.
const SReadRequest kKeptTransactionReads[] = {
    {u"SMQ092C-3000-1"},
    {u"SMQ092C-3000-1", tdAuswahldaten},
    {u"SMQ092C-3000-1", tdAlles, u"LK", false},
    {u"QXZ4H10-0300-1", tdAuswahldaten},
    {u"QXZ4N10-0300-1", tdAuswahldaten},
    {u"DQC010-1-NN", tdAlles, u"---", false},
    {u"DQV120-1"},
    {u"FRX010-1"},
    {u"NOSUCH-1", tdAuswahldaten},
};

}  // namespace

TEST_F(TechDataReadersTest, ReadsInAKeptReadTransactionGiveWhatReadsOutsideOneGive) {
  struct SDatabaseCase {
    const char* name;
    const char* statements;
  };
  const SDatabaseCase databases[] = {
      // Values that are no plain ASCII text, a Null crest value, an item text that is not ASCII,
      // items whose order is not that of their values, brake rows of another component and of a
      // pseudo code in another case.
      {"odd-values.db3",
       "UPDATE TECHNISCHEDATEN SET WERT = 'Ä 9,5' WHERE TYPENSCHLUESSEL = 'SMQ092_-____-1' AND LFDNR = 1;"
       "UPDATE TECHNISCHEDATEN SET WERT = X'3132' WHERE TDID = 2 AND LFDNR = 1;"
       "UPDATE TECHNISCHEDATEN SET SCHEITEL = NULL WHERE TDID = 2 AND LFDNR = 2;"
       "UPDATE TECHDATDETAILDATEN SET EINHEIT = 'µm', HFOLGE = 5 WHERE TDID = 1 AND LFDNR = 3;"
       "UPDATE TECHDATDETAILDATEN SET UFOLGE = 3 - UFOLGE WHERE TDID = 2 AND LFDNR IN (1, 2);"
       "INSERT INTO TECHNISCHEDATEN (TYPENSCHLUESSEL, TDID, LFDNR, ZUSATZKOMPONENTE, WERT) VALUES "
       "('BREMSE-LB09', 5, 4, 'LK', '8.0'), ('bremse-LB09', 5, 3, 'N/A', '20');"},
      // An item whose key is no pair of whole numbers, and a value row of the motor whose key is
      // none either: the database joins them as it does.
      {"odd-item-key.db3",
       "INSERT INTO TECHDATDETAILDATEN (TDID, LFDNR, NAME, Auswahldaten) VALUES ('1', 'x', 'Odd', 'X');"},
      {"odd-value-key.db3",
       "INSERT INTO TECHNISCHEDATEN (TYPENSCHLUESSEL, TDID, LFDNR, ZUSATZKOMPONENTE, WERT) VALUES "
       "('SMQ092C-3000-1', 1, 'x', 'N/A', '1'), ('SMQ092C-3000-1', 1.5, 1, 'N/A', '2');"},
  };
  for (const SDatabaseCase& database : databases) {
    SCOPED_TRACE(database.name);
    ASSERT_TRUE(OpenChangedCopy(database.statements, database.name));
    CInterfacePtr<CTechData> techData = OpenTechDataInProcess(CopyPath(database.name));
    std::vector<TextRows> outside;
    for (const SReadRequest& request : kKeptTransactionReads)
      outside.push_back(AllTextsOfRead(*techData.Get(), request));
    // Twice: the first reads of the transaction read what later ones keep.
    techData->BeginReadTransaction();
    for (int pass = 0; pass < 2; ++pass) {
      for (size_t i = 0; i < std::size(kKeptTransactionReads); ++i) {
        SCOPED_TRACE(Utf16ToUtf8(kKeptTransactionReads[i].code) + " pass " + std::to_string(pass));
        EXPECT_EQ(outside[i], AllTextsOfRead(*techData.Get(), kKeptTransactionReads[i]));
      }
    }
    techData->EndReadTransaction();
  }
}

TEST_F(TechDataReadersTest, ReadsInAKeptReadTransactionSeeTheItemsAsTheFileHasThem) {
  ASSERT_TRUE(OpenChangedCopy(""));
  CInterfacePtr<CTechData> techData = OpenTechDataInProcess(CopyPath());
  // Reads on a connection of its own, which never keeps a read transaction.
  CInterfacePtr<CTechData> fresh = OpenTechDataInProcess(CopyPath());
  const SReadRequest motor(u"SMQ092C-3000-1", tdAuswahldaten);
  const TextRows before = AllTextsOfRead(*techData.Get(), motor);
  ASSERT_GT(before.size(), 10u);

  techData->BeginReadTransaction();
  EXPECT_EQ(before, AllTextsOfRead(*techData.Get(), motor));
  // A short code is lengthened to the first stored code of its first six characters, as the
  // error of a code without data shows.
  const SReadRequest shortCode(u"DQV120");
  EXPECT_EQ(TextRows{"failed: ReadData|No data found for 'DQV120XX'"},
            AllTextsOfRead(*techData.Get(), shortCode));
  // The object's own write of an item's data-kind flag takes the item out of the next read.
  int32_t tdid = 1, lfdnr = 5;
  CBstr value(u""), field(u"Auswahldaten");
  BSTR rawValue = value.Get(), rawField = field.Get();
  CBstr result;
  ASSERT_EQ(S_OK, techData->StoreXForItem(&tdid, &lfdnr, &rawValue, &rawField, result.Receive()))
      << TakeTechDataErrorText();
  const TextRows withoutItem = AllTextsOfRead(*techData.Get(), motor);
  EXPECT_EQ(before.size() - 1, withoutItem.size());
  EXPECT_EQ(AllTextsOfRead(*fresh.Get(), motor), withoutItem);
  techData->EndReadTransaction();

  // Another program changes an item's texts and order and the first stored code of a prefix between
  // two read transactions.
  ChangeCopy(
      "UPDATE TECHDATDETAILDATEN SET EINHEIT = 'mNm', DEFINITION = 'Neu', "
      "HFOLGE = 1 WHERE TDID = 1 AND LFDNR = 2;"
      "UPDATE TECHNISCHEDATEN SET TYPENSCHLUESSEL = 'DQV120-_-_' WHERE rowid = "
      "(SELECT min(rowid) FROM TECHNISCHEDATEN WHERE TYPENSCHLUESSEL = 'DQV120-_')");
  techData->BeginReadTransaction();
  const TextRows changed = AllTextsOfRead(*techData.Get(), motor);
  EXPECT_EQ(AllTextsOfRead(*fresh.Get(), motor), changed);
  ASSERT_FALSE(changed.empty());
  EXPECT_NE(std::string::npos, changed[0].find("|mNm|")) << changed[0];
  EXPECT_EQ(TextRows{"failed: ReadData|No data found for 'DQV120XXXX'"},
            AllTextsOfRead(*techData.Get(), shortCode));
  techData->EndReadTransaction();
}

TEST_F(TechDataReadersTest, ReadsInAKeptReadTransactionSeeTheValuesAsTheFileHasThem) {
  ASSERT_TRUE(OpenChangedCopy(""));
  CInterfacePtr<CTechData> techData = OpenTechDataInProcess(CopyPath());
  // Reads on a connection of its own, which never keeps a read transaction.
  CInterfacePtr<CTechData> fresh = OpenTechDataInProcess(CopyPath());
  const SReadRequest motor(u"SMQ092C-3000-1", tdAuswahldaten);
  const TextRows before = AllTextsOfRead(*fresh.Get(), motor);
  ASSERT_GT(before.size(), 10u);
  // Two read transactions of the file as it is: the second takes the value rows the first read.
  for (int transaction = 0; transaction < 2; ++transaction) {
    techData->BeginReadTransaction();
    EXPECT_EQ(before, AllTextsOfRead(*techData.Get(), motor)) << "transaction " << transaction;
    techData->EndReadTransaction();
  }

  // Another program changes a value of the motor's own code, one of a pattern it matches, and
  // removes a third between two read transactions: the next one reads the rows as they are now.
  ChangeCopy(
      "UPDATE TECHNISCHEDATEN SET WERT = '10.25' WHERE TYPENSCHLUESSEL = 'SMQ092C-____-1' "
      "AND TDID = 1 AND LFDNR = 7;"
      "UPDATE TECHNISCHEDATEN SET WERT = '6100' WHERE TYPENSCHLUESSEL = 'SMQ092_-____-_' "
      "AND TDID = 1 AND LFDNR = 4;"
      "DELETE FROM TECHNISCHEDATEN WHERE TYPENSCHLUESSEL = 'SMQ092C-____-_' AND TDID = 1 "
      "AND LFDNR = 3");
  const TextRows after = AllTextsOfRead(*fresh.Get(), motor);
  ASSERT_EQ(before.size() - 1, after.size());
  techData->BeginReadTransaction();
  EXPECT_EQ(after, AllTextsOfRead(*techData.Get(), motor));
  techData->EndReadTransaction();
}

TEST_F(TechDataReadersTest, SpecialProductsAndOfferedCodesInAKeptReadTransactionAreThoseTheFileHas) {
  ASSERT_TRUE(OpenChangedCopy(""));
  CInterfacePtr<CTechData> techData = OpenTechDataInProcess(CopyPath());
  // Reads on a connection of its own, which never keeps a read transaction.
  CInterfacePtr<CTechData> fresh = OpenTechDataInProcess(CopyPath());
  auto special = [](CTechData& data, const char16_t* text, int16_t sonderprodukte) {
    EXPECT_EQ(S_OK, data.put_Sonderprodukte(sonderprodukte));
    CBstr code(text);
    CVariantValue result = CVariantValue::Null();
    EXPECT_EQ(S_OK, data.check_Sonderprodukt(code.Get(), result.Ptr())) << TakeTechDataErrorText();
    return result.Type() == VT_EMPTY ? TextRows{"(none)"} : RowsOfTechVariant(result);
  };
  auto offered = [](CTechData& data, const char16_t* group, const char16_t* fields) {
    BSTR rawGroup = CBstr(group).Detach(), rawUser = CBstr(u"").Detach();
    CBstr fieldText(fields), kindText(u"");
    BSTR rawFields = fieldText.Get(), rawKind = kindText.Get();
    CVariantValue list;
    EXPECT_EQ(S_OK, data.GetExistingTypecodes_neu(&rawGroup, &rawFields, &rawUser, &rawKind, list.Ptr()))
        << TakeTechDataErrorText();
    TextRows rows = list.Type() == VT_BSTR ? TextRows{"<text>"} : RowsOfTechVariant(list);
    rows.push_back("group " + CBstr::Adopt(rawGroup).ToUtf8());
    SysFreeString(rawUser);
    return rows;
  };
  struct SListCase {
    const char16_t* group;
    const char16_t* fields;
  };
  const SListCase lists[] = {{u"SMQ", u"1,2,3"}, {u"smq", u"1,2,3"}, {u"SMQ", u"1,2"},
                             {u"SMR", u"1,2,3"}, {u"QXZ", u"1"},     {u"SMQ", u"1,2,3"}};
  // Codes that differ in case or in one character, and both settings of the flag, in turn.
  struct SCase {
    const char16_t* code;
    int16_t sonderprodukte;
  };
  const SCase cases[] = {{u"JQD4", 0}, {u"jqd4", 0},   {u"JQD4", 1},
                         {u"JQD5", 0}, {u"QXZxx2", 1}, {u"JQD4", 0}};
  auto expectAsTheFileHasThem = [&](const char* when) {
    techData->BeginReadTransaction();
    for (int pass = 0; pass < 2; ++pass) {
      for (const SCase& row : cases) {
        SCOPED_TRACE(std::string(when) + " " + Utf16ToUtf8(row.code) + " " +
                     std::to_string(row.sonderprodukte) + " pass " + std::to_string(pass));
        EXPECT_EQ(special(*fresh.Get(), row.code, row.sonderprodukte),
                  special(*techData.Get(), row.code, row.sonderprodukte));
      }
      for (const SListCase& row : lists) {
        SCOPED_TRACE(std::string(when) + " " + Utf16ToUtf8(row.group) + " " + Utf16ToUtf8(row.fields) +
                     " pass " + std::to_string(pass));
        EXPECT_EQ(offered(*fresh.Get(), row.group, row.fields),
                  offered(*techData.Get(), row.group, row.fields));
      }
    }
    techData->EndReadTransaction();
  };
  expectAsTheFileHasThem("before");
  ASSERT_EQ(TextRows{"(none)"}, special(*fresh.Get(), u"JQD5", 0));
  const TextRows offeredBefore = offered(*fresh.Get(), u"SMQ", u"1,2,3");

  // Another program adds a special product of a code one character away, changes the flag of one
  // there was and makes an offered product inactive between two read transactions.
  ChangeCopy(
      "INSERT INTO TECHNISCHEDATEN (TYPENSCHLUESSEL, TDID, LFDNR, WERT) VALUES ('JQD5N10-____-_', 7, 4, '0');"
      "UPDATE TECHNISCHEDATEN SET WERT = '1' WHERE TYPENSCHLUESSEL = 'JQD4N10-____-_' AND TDID = 7 AND "
      "LFDNR = 4;"
      "UPDATE TECHNISCHEDATEN SET WERT = 'Inaktiv' WHERE TYPENSCHLUESSEL = 'SMQ092C-3000-_' AND "
      "(TDID, LFDNR) IN (SELECT TDID, LFDNR FROM TECHDATDETAILDATEN WHERE NAME = 'AWL-Status')");
  ASSERT_EQ(TextRows{"JQD5N10-____-_|0|AWL-Sonder|7|4|1"}, special(*fresh.Get(), u"JQD5", 0));
  ASSERT_EQ(offeredBefore.size() - 1, offered(*fresh.Get(), u"SMQ", u"1,2,3").size());
  expectAsTheFileHasThem("after");
}

TEST_F(TechDataReadersTest, KeptItemsGiveANumberCellInTheSeparatorOfEachRead) {
  // An item whose symbol the file holds as a number, in a symbol column without a type (a text
  // column would store the number as its text): its text follows the separator setting.
  ASSERT_TRUE(
      OpenChangedCopy("ALTER TABLE TECHDATDETAILDATEN RENAME COLUMN SYMBOL TO SYMBOL_TEXT;"
                      "ALTER TABLE TECHDATDETAILDATEN ADD COLUMN SYMBOL;"
                      "UPDATE TECHDATDETAILDATEN SET SYMBOL = SYMBOL_TEXT;"
                      "UPDATE TECHDATDETAILDATEN SET SYMBOL = 1.5 WHERE TDID = 1 AND LFDNR = 2;"));
  CInterfacePtr<CTechData> techData = OpenTechDataInProcess(CopyPath());
  CInterfacePtr<CTechData> fresh = OpenTechDataInProcess(CopyPath());
  const SReadRequest motor(u"SMQ092C-3000-1", tdAuswahldaten);
  const char saved = GetDecimalSeparator();
  for (const char separator : {'.', ','}) {
    SCOPED_TRACE(std::string(1, separator));
    SetDecimalSeparator(separator);
    // Both transactions see one state of the file, so the second reads the items the first kept.
    techData->BeginReadTransaction();
    const TextRows kept = AllTextsOfRead(*techData.Get(), motor);
    techData->EndReadTransaction();
    const TextRows expected = AllTextsOfRead(*fresh.Get(), motor);
    EXPECT_EQ(expected, kept);
    const std::string symbol = std::string("|1") + separator + "5|";
    EXPECT_TRUE(std::any_of(expected.begin(), expected.end(), [&](const std::string& entry) {
      return entry.find(symbol) != std::string::npos;
    }));
  }
  SetDecimalSeparator(saved);
}
