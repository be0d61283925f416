// AuswahllisteTest.cpp - the selection class's settings, defaults, checks and database set-up.
#include "selection-library/interface/Auswahlliste.h"

#include "platform/automation/ErrorInfo.h"
#include "selection-library/interface/DatabaseSetup.h"
#include "selection-library/interface/ResultCollections.h"
#include "selection-library/runtime-kit/BasicRuntime.h"

#include <gtest/gtest.h>

#include <sqlite3.h>
#include <stdlib.h>
#include <unistd.h>

#include <filesystem>
#include <functional>
#include <string>
#include <thread>

namespace {

// Exercises the selection class through its HRESULT-style properties and calls: settings and
// defaults, text conversion, failures before a database is open, and opening an SQLite file. A
// test usually takes a fresh object from NewSelection and hands member-function pointers to
// TextOf, PutByReference and DoubleOf, so that one table of cases can drive several properties.
// Two pieces of state live outside the object: the thread's error information, read after a failed
// call, and the decimal separator, which a scope object puts back. The database tests share a
// fixture that creates a temporary file in the application folder. There the database name has to
// be put before Ini_Offline_SQLite is called.
CInterfacePtr<CAuswahlliste> NewSelection() {
  return CInterfacePtr<CAuswahlliste>::Adopt(new CAuswahlliste());
}

// EXPECT is used because gtest's fatal ASSERT macros compile only in functions returning void. A
// failing getter is therefore recorded, and the caller still gets whatever the text then holds.
std::string TextOf(HRESULT (CAuswahlliste::*getter)(BSTR*), CAuswahlliste& selection) {
  CBstr text;
  EXPECT_EQ(S_OK, (selection.*getter)(text.Receive()));
  return text.ToUtf8();
}

// The setters take the address of a BSTR, so the handle is first copied into a local variable,
// while value keeps the string alive until the call returns. The HRESULT goes back unchecked
// because some callers expect a refusal.
HRESULT PutByReference(HRESULT (CAuswahlliste::*setter)(BSTR*), CAuswahlliste& selection,
                       std::string_view text) {
  CBstr value = CBstr::FromUtf8(text);
  BSTR raw = value.Get();
  return (selection.*setter)(&raw);
}

double DoubleOf(HRESULT (CAuswahlliste::*getter)(double*), CAuswahlliste& selection) {
  // No caller expects -1.0, so a getter that reports success without writing its result fails the
  // comparison.
  double value = -1.0;
  EXPECT_EQ(S_OK, (selection.*getter)(&value));
  return value;
}

// The thread's error information after a failure, as one "source|description" text.
std::string TakeErrorText() {
  CErrorInformation info;
  // The marker keeps a thread without error information apart from an error whose texts are both
  // empty, which would give "|".
  if (!GetErrorInfo(info)) return "<none>";
  return info.source + "|" + info.description;
}

// The separator is a setting outside the selection object, so a test that changes it must put it
// back. The destructor does this even when an ASSERT leaves the test early.
class CSelectionSeparatorScope {
public:
  explicit CSelectionSeparatorScope(char separator) : m_saved(GetDecimalSeparator()) {
    SetDecimalSeparator(separator);
  }
  ~CSelectionSeparatorScope() { SetDecimalSeparator(m_saved); }

private:
  // Filled in the initialiser list, before the constructor body sets the new separator; the other
  // order would save the new value and restore nothing.
  char m_saved;
};

}  // namespace

TEST(AuswahllisteDefaultsTest, SetzeStandardwerteSetsFaktorPKBByListKind) {
  struct CCase {
    int32_t listenart;
    double expected;
  };
  // The last two kinds are plain numbers that must read back as 1.0, the same value the test puts
  // in beforehand, so they show that neither 1.5 nor 2.0 was applied.
  const CCase cases[] = {{alHSP, 1.5},      {alServo, 1.5},  {alHSPSyn, 2.0},   {alS1Syn, 2.0},
                         {alServosyn, 2.0}, {alHSPQRV, 1.5}, {alServoRVJ, 1.5}, {alServoQXZHS, 1.5},
                         {13, 1.0},         {-1, 1.0}};
  for (const CCase& testCase : cases) {
    SCOPED_TRACE(testCase.listenart);
    CInterfacePtr<CAuswahlliste> selection = NewSelection();
    // Starting from 1.0 proves that a 1.5 or 2.0 read afterwards came from SetzeStandardwerte and
    // was not already there.
    ASSERT_EQ(S_OK, selection->put_Faktor_P_KB(1.0));
    selection->SetzeStandardwerte(testCase.listenart);
    EXPECT_EQ(testCase.expected, DoubleOf(&CAuswahlliste::get_Faktor_P_KB, *selection.Get()));
  }
}

// Three factors are first given values that differ from their defaults. After the call 9.0 must
// have become 2.0, 80.0 must have become 100.0, and the Variant 7.0 must have become 2.6.
TEST(AuswahllisteDefaultsTest, SetzeStandardwerteOverwritesTheCallersFactors) {
  CInterfacePtr<CAuswahlliste> selection = NewSelection();
  ASSERT_EQ(S_OK, selection->put_KZ_10s_Faktor(9.0));
  ASSERT_EQ(S_OK, selection->put_fUmgeb_Regler(80.0));
  CVariantValue callerFactor(7.0);
  ASSERT_EQ(S_OK, selection->put_Faktor_MMaxSyn1500(callerFactor.Get()));
  selection->SetzeStandardwerte(alS1);

  struct CCase {
    HRESULT (CAuswahlliste::*getter)(double*);
    double expected;
  };
  const CCase doubles[] = {
      {&CAuswahlliste::get_KZ_10s_Faktor, 2.0},     {&CAuswahlliste::get_KZ_60s_Faktor, 1.5},
      {&CAuswahlliste::get_KZ_10s_Faktor_QRV, 2.5}, {&CAuswahlliste::get_KZ_60s_Faktor_QRV, 1.2},
      {&CAuswahlliste::get_KZ_10s_Faktor_ZRK, 1.5}, {&CAuswahlliste::get_KZ_60s_Faktor_ZRK, 1.2},
      {&CAuswahlliste::get_fUmgeb_Regler, 100.0},   {&CAuswahlliste::get_f_satt_YVN, 2.35},
      {&CAuswahlliste::get_f_satt_JQD_H, 1.0},      {&CAuswahlliste::get_f_satt_JQD_L, 2.2},
      {&CAuswahlliste::get_f_satt_XWG, 2.0},
  };
  for (size_t i = 0; i < std::size(doubles); ++i) {
    // A member-function pointer has no readable printed form, so the table index identifies the
    // failing row.
    SCOPED_TRACE(i);
    // The comparison is exact, without a tolerance. A default reached by arithmetic could differ
    // from the literal in its last bit and fail here.
    EXPECT_EQ(doubles[i].expected, DoubleOf(doubles[i].getter, *selection.Get()));
  }

  // These factors are read as Variants, so they need a getter signature and a table of their own.
  struct CVariantCase {
    HRESULT (CAuswahlliste::*getter)(VARIANT*);
    double expected;
  };
  const CVariantCase variants[] = {{&CAuswahlliste::get_Faktor_MMaxQRV1500, 2.6},
                                   {&CAuswahlliste::get_Faktor_MMaxSyn1500, 2.6},
                                   {&CAuswahlliste::get_Faktor_MMaxASyn1500, 2.45},
                                   {&CAuswahlliste::get_Faktor_MMaxZRK1500, 2.65}};
  for (const CVariantCase& testCase : variants) {
    SCOPED_TRACE(testCase.expected);
    CVariantValue value;
    ASSERT_EQ(S_OK, (selection.Get()->*testCase.getter)(value.Ptr()));
    // dblVal is one member of a union and means something only for VT_R8, so the type check has to
    // stop the test before the value is read.
    ASSERT_EQ(VT_R8, value.Type());
    EXPECT_EQ(testCase.expected, value.Get().dblVal);
  }
}

// The setter compares texts, not numbers: "1,5" is accepted while "1.5" and "1,50" are refused,
// and a leading blank is enough to refuse "400". Accepted texts can also be folded together, as
// "1500" and "3000" both read back as "1,5".
TEST(AuswahllisteSettingsTest, BeschleunigungszeitAcceptsFourClasses) {
  struct CCase {
    const char* text;
    const char* stored;  // null: refused
  };
  const CCase cases[] = {{"400", "400"},   {"1,5", "1,5"},    {"1500", "1,5"},
                         {"3000", "1,5"},  {"2000", nullptr}, {"", nullptr},
                         {"1.5", nullptr}, {" 400", nullptr}, {"1,50", nullptr}};
  for (const CCase& testCase : cases) {
    SCOPED_TRACE(testCase.text);
    CInterfacePtr<CAuswahlliste> selection = NewSelection();
    // Stores a known class first, so that the refusal branch can show that a rejected text leaves
    // the earlier value in place.
    ASSERT_EQ(S_OK, PutByReference(&CAuswahlliste::put_Beschleunigungszeit, *selection.Get(), "400"));
    HRESULT hr = PutByReference(&CAuswahlliste::put_Beschleunigungszeit, *selection.Get(), testCase.text);
    if (testCase.stored != nullptr) {
      EXPECT_EQ(S_OK, hr);
      EXPECT_EQ(testCase.stored, TextOf(&CAuswahlliste::get_Beschleunigungszeit, *selection.Get()));
    } else {
      // The literal does not fit a signed 32-bit integer and is therefore unsigned; the cast gives
      // both sides of the comparison the type HRESULT.
      EXPECT_EQ(static_cast<HRESULT>(0x800404D0u), hr);
      // With no database open the description is the bare message key. The language test further
      // down gets a translated sentence for the same refusal.
      EXPECT_EQ("ErzeugeListe|fehlerbeschleunigungszeit", TakeErrorText());
      EXPECT_EQ("400", TextOf(&CAuswahlliste::get_Beschleunigungszeit, *selection.Get()));
    }
  }
}

// An empty Zusatzkomponente reads back as "N/A", both on a new object and after an empty text has
// been put, so for this property the text read can differ from the text put.
TEST(AuswahllisteSettingsTest, CodeBearingTextsAndTheirReadBack) {
  CInterfacePtr<CAuswahlliste> selection = NewSelection();
  EXPECT_EQ("N/A", TextOf(&CAuswahlliste::get_Zusatzkomponente, *selection.Get()));
  ASSERT_EQ(S_OK, PutByReference(&CAuswahlliste::put_Zusatzkomponente, *selection.Get(), "NFD 1-0100"));
  EXPECT_EQ("NFD 1-0100", TextOf(&CAuswahlliste::get_Zusatzkomponente, *selection.Get()));
  ASSERT_EQ(S_OK, PutByReference(&CAuswahlliste::put_Zusatzkomponente, *selection.Get(), ""));
  EXPECT_EQ("N/A", TextOf(&CAuswahlliste::get_Zusatzkomponente, *selection.Get()));

  ASSERT_EQ(S_OK, PutByReference(&CAuswahlliste::put_RVJAnordnung, *selection.Get(), "True"));
  EXPECT_EQ("True", TextOf(&CAuswahlliste::get_RVJAnordnung, *selection.Get()));

  // The empty code is the stored one, so setting it loads nothing and succeeds.
  EXPECT_EQ(S_OK, PutByReference(&CAuswahlliste::put_motor, *selection.Get(), ""));
}

TEST(AuswahllisteSettingsTest, ZeilenIsCreatedOnFirstReadAndCanBeReplaced) {
  CInterfacePtr<CAuswahlliste> selection = NewSelection();
  CInterfacePtr<_Zeilen> first, second;
  ASSERT_EQ(S_OK, selection->get_Zeilen(first.Receive()));
  ASSERT_TRUE(first);
  ASSERT_EQ(S_OK, selection->get_Zeilen(second.Receive()));
  // Comparing addresses shows that the second read returns the stored collection; a newly built
  // one with equal content would fail.
  EXPECT_EQ(first.Get(), second.Get());
  CInterfacePtr<_Zeilen> own = CInterfacePtr<_Zeilen>::Adopt(new CZeilen());
  ASSERT_EQ(S_OK, selection->putref_Zeilen(own.Get()));
  ASSERT_EQ(S_OK, selection->get_Zeilen(second.Receive()));
  EXPECT_EQ(own.Get(), second.Get());
}

TEST(AuswahllisteSettingsTest, Str2DblReadsBothSeparators) {
  CSelectionSeparatorScope comma(',');
  CInterfacePtr<CAuswahlliste> selection = NewSelection();
  // Has to follow the separator scope, because this call brings the current setting into the
  // object, where decChar and notDecChar then show it.
  selection->HoleDezimaltrenner();
  EXPECT_EQ(",", TextOf(&CAuswahlliste::get_decChar, *selection.Get()));
  EXPECT_EQ(".", TextOf(&CAuswahlliste::get_notDecChar, *selection.Get()));

  struct CCase {
    const char* text;
    double expected;
  };
  // With the comma as decimal separator a point is still read as a decimal sign, so "1.5" and
  // "1,5" both give 1.5. A missing leading zero is accepted, and the empty text counts as 0.0.
  const CCase cases[] = {{".5", 0.5},  {"", 0.0},        {"1.5", 1.5},
                         {"1,5", 1.5}, {"-2,25", -2.25}, {"1500", 1500.0}};
  for (const CCase& testCase : cases) {
    SCOPED_TRACE(testCase.text);
    CBstr text = CBstr::FromUtf8(testCase.text);
    BSTR raw = text.Get();
    // Starting at -1.0 shows that the 0.0 for the empty text was really written by the call.
    double value = -1.0;
    ASSERT_EQ(S_OK, selection->str2Dbl(&raw, &value));
    EXPECT_EQ(testCase.expected, value);
  }

  // A number followed by other text fails as a whole; it does not yield the leading 12.
  CBstr notANumber(u"12 mm");
  BSTR raw = notANumber.Get();
  double value = 0.0;
  EXPECT_EQ(static_cast<HRESULT>(0x800A000Du), selection->str2Dbl(&raw, &value));
  // Error information belongs to the thread and not to the selection, so it is cleared here before
  // a later test that expects none can find it.
  ClearErrorInfo();
}

// HoleDezimaltrenner is deliberately not called, so the object has not yet picked up its
// separators. The conversion must still give -5.0 for "-5", not 5.0, and must still accept a
// decimal point.
TEST(AuswahllisteSettingsTest, Str2DblBeforeTheSeparatorIsKnownKeepsTheSign) {
  CSelectionSeparatorScope point('.');
  CInterfacePtr<CAuswahlliste> selection = NewSelection();
  EXPECT_EQ(-5.0, selection->TextToDouble(u"-5"));
  EXPECT_EQ(2.5, selection->TextToDouble(u"2.5"));
}

// Before the database is open the list run fails on its PWM check (the message key is its own
// text) and the curves on their loading.
TEST(AuswahllisteNotAvailableTest, RaisingMembersGiveTheirErrorAndSource) {
  CInterfacePtr<CAuswahlliste> selection = NewSelection();
  CBstr code(u"QXZ-TEST");
  BSTR raw = code.Get();
  // The graph calls take the kind and the row by address while ErzeugeListe takes the kind by
  // value. Both locals are captured by reference and must outlive the lambdas.
  Listenarten kind = alServosyn;
  double row = 1.0;
  struct CCase {
    const char* name;
    std::function<HRESULT()> call;
    uint32_t hr;
    const char* source;
    const char* description = "nicht verfügbar";
  };
  // Both graph calls report "ErzeugeGraphGif" as their source and not their own names, so a caller
  // cannot tell them apart by the source alone.
  const CCase cases[] = {
      {"ErzeugeListe",
       [&] {
         CInterfacePtr<_Zeilen> rows;
         return selection->ErzeugeListe(raw, raw, raw, kind, nullptr, rows.Receive());
       },
       0x800403EAu, "ErzeugeListe", "fehlerpwm"},
      {"ErzeugeGraph",
       [&] {
         SAFEARRAY* curve = nullptr;
         return selection->ErzeugeGraph(raw, raw, raw, &kind, &row, nullptr, &curve);
       },
       0x8004052Cu, "ErzeugeGraphGif", "Object variable or With block variable not set"},
      {"ErzeugeGraphString",
       [&] {
         CBstr text;
         return selection->ErzeugeGraphString(raw, raw, raw, &kind, &row, nullptr, text.Receive());
       },
       0x8004052Cu, "ErzeugeGraphGif", "Object variable or With block variable not set"},
  };
  for (const CCase& testCase : cases) {
    SCOPED_TRACE(testCase.name);
    EXPECT_EQ(static_cast<HRESULT>(testCase.hr), testCase.call());
    CErrorInformation info;
    ASSERT_TRUE(GetErrorInfo(info));
    EXPECT_EQ(testCase.source, info.source);
    // Searches for the expected text anywhere in the description, so additional words around it do
    // not fail the case.
    EXPECT_NE(std::string::npos, info.description.find(testCase.description)) << info.description;
  }
}

// The call reports its failure through an empty result and ErrorString while still returning S_OK.
// It also writes to its arguments and settings: the kit text "QXZxx2" comes back as "JQD", and
// Sonderprodukte goes from 3 to 0.
TEST(AuswahllisteControllerTest, HoleTypenschluesselNeverFails) {
  CInterfacePtr<CAuswahlliste> selection = NewSelection();
  ASSERT_EQ(S_OK, selection->put_Sonderprodukte(3));
  // Without the type-code lists nothing is accepted: the empty text and ErrorString say so.
  CVariantValue kt = CVariantValue::FromUtf8("QXZxx2"), family, drive;
  // The result variable starts with a string of the caller's, and a second handle to it is kept.
  // The call must overwrite the variable without freeing the old string, since the test frees both
  // afterwards.
  BSTR result = SysAllocString(u"caller's");
  BSTR callers = result;
  EXPECT_EQ(S_OK, selection->HoleTypenschluessel(kt.Ptr(), family.Ptr(), drive.Ptr(), &result));
  EXPECT_NE(callers, result);
  EXPECT_EQ(u"", std::u16string(BstrView(result)));
  SysFreeString(result);
  SysFreeString(callers);
  EXPECT_EQ("Fehler bei HoleTypenschluessel", TextOf(&CAuswahlliste::get_ErrorString, *selection.Get()));
  CErrorInformation info;
  // A failure reported through ErrorString must not leave error information on the thread as well.
  EXPECT_FALSE(GetErrorInfo(info));
  // The high-speed kit name becomes its family; the special-products switch is reset.
  EXPECT_EQ("JQD", ToText(kt.Get()));
  // Starts at -1 so that the expected 0 can only come from the getter.
  int16_t special = -1;
  ASSERT_EQ(S_OK, selection->get_Sonderprodukte(&special));
  EXPECT_EQ(0, special);
}

// The result is preset to 42.0, so the test fails if a refused text leaves the caller's old number
// standing.
TEST(AuswahllisteControllerTest, AFailedConversionLeavesItsResultZero) {
  CInterfacePtr<CAuswahlliste> selection = NewSelection();
  CBstr text(u"abc");
  BSTR raw = text.Get();
  double result = 42.0;
  EXPECT_TRUE(FAILED(selection->str2Dbl(&raw, &result)));
  EXPECT_EQ(0.0, result);
}

TEST(AuswahllisteNotAvailableTest, SearchCallsAnswerFalseWithErrorString) {
  CInterfacePtr<CAuswahlliste> selection = NewSelection();
  CBstr code(u"QXZ-TEST");
  // All three calls get the same null table and must leave it null, which is checked once after
  // the loop.
  SAFEARRAY* table = nullptr;
  struct CCase {
    const char* name;
    std::function<HRESULT(VARIANT_BOOL*)> call;
    const char* description;
  };
  const CCase cases[] = {
      // The short type's type keys need the technical-data object.
      {"FindeKombinationen",
       [&](VARIANT_BOOL* ok) {
         return selection->FindeKombinationen(&table, code.Get(), code.Get(), code.Get(), alHSP, ok);
       },
       "Object variable or With block variable not set"},
      {"BerechneArbeitspunkte",
       [&](VARIANT_BOOL* ok) {
         return selection->BerechneArbeitspunkte(code.Get(), &table, code.Get(), code.Get(), code.Get(),
                                                 alHSP, ok);
       },
       "Object variable or With block variable not set"},
      // Before the database is opened the loading has no technical-data object.
      {"BerechneKennlinie",
       [&](VARIANT_BOOL* ok) {
         return selection->BerechneKennlinie(&table, code.Get(), code.Get(), code.Get(), alHSP, ok);
       },
       "Object variable or With block variable not set"},
  };
  for (const CCase& testCase : cases) {
    SCOPED_TRACE(testCase.name);
    // Preset to true, so the false answer must have been written by the call.
    VARIANT_BOOL ok = VARIANT_TRUE;
    EXPECT_EQ(S_OK, testCase.call(&ok));
    EXPECT_EQ(VARIANT_FALSE, ok);
    // The text is the call's name, a colon and the description, as in "BerechneKennlinie: Object
    // variable or With block variable not set". The cases share one selection, so each failure
    // must replace the previous text; appending to it would break the equality.
    EXPECT_EQ(std::string(testCase.name) + ": " + testCase.description,
              TextOf(&CAuswahlliste::get_ErrorString, *selection.Get()));
  }
  EXPECT_EQ(nullptr, table);
}

// ---- database set-up ----

class AuswahllisteDatabaseTest : public ::testing::Test {
protected:
  void SetUp() override {
    // With an empty folder the pattern below would begin with "/" and point at the root of the
    // file system.
    ASSERT_FALSE(GetApplicationFolder().empty());
    // A database file with an unpredictable name in the library's folder.
    std::string pattern = GetApplicationFolder() + "/corvane-test-XXXXXX";
    // mkstemp replaces the six X characters in place and creates the file, which is why it needs
    // the writable buffer of a std::string.
    int descriptor = mkstemp(pattern.data());
    ASSERT_GE(descriptor, 0);
    // Only the name and the existing file are needed from here on; SQLite opens the file by its
    // path.
    close(descriptor);
    // Stored only after the file exists, so a non-empty path tells TearDown that there is
    // something to remove.
    m_databasePath = pattern;
    sqlite3* database = nullptr;
    ASSERT_EQ(SQLITE_OK, sqlite3_open(m_databasePath.c_str(), &database));
    // mkstemp leaves a file of zero length; creating a table makes SQLite write real database
    // content into it.
    EXPECT_EQ(SQLITE_OK,
              sqlite3_exec(database, "CREATE TABLE translation(schluessel TEXT)", nullptr, nullptr, nullptr));
    sqlite3_close(database);
  }
  void TearDown() override {
    // gtest runs TearDown even after a fatal failure in SetUp, so the path can still be empty
    // here.
    if (!m_databasePath.empty()) std::filesystem::remove(m_databasePath);
  }

  // The selection takes a bare file name and looks for it in the application folder; the tests
  // confirm this by comparing the resulting path with m_databasePath.
  std::string DatabaseName() const { return std::filesystem::path(m_databasePath).filename().string(); }

  std::string m_databasePath;
};

// Trace, Mekasto and fUmgeb are first moved away from their defaults. Opening the database must
// reset them, the flags to false and fUmgeb from 80.0 to 100.0, so settings of the caller's own
// belong after the initialisation.
TEST_F(AuswahllisteDatabaseTest, IniOfflineSQLiteOpensTheFileAndSetsTheDefaults) {
  CInterfacePtr<CAuswahlliste> selection = NewSelection();
  ASSERT_EQ(S_OK, selection->put_Trace(VARIANT_TRUE));
  ASSERT_EQ(S_OK, selection->put_Mekasto(VARIANT_TRUE));
  ASSERT_EQ(S_OK, selection->put_fUmgeb(80.0));
  CBstr name = CBstr::FromUtf8(DatabaseName());
  ASSERT_EQ(S_OK, selection->put_Datenbankname(name.Get()));
  ASSERT_EQ(S_OK, selection->Ini_Offline_SQLite());

  EXPECT_EQ(m_databasePath, selection->Datenbankpfad());
  // Fatal on null, because the next line dereferences the connection.
  ASSERT_NE(nullptr, selection->Verbindung());
  EXPECT_TRUE(selection->Verbindung()->IsOpen()) << selection->Verbindung()->OpenError();

  VARIANT_BOOL flag = VARIANT_TRUE;
  ASSERT_EQ(S_OK, selection->get_Trace(&flag));
  EXPECT_EQ(VARIANT_FALSE, flag);
  ASSERT_EQ(S_OK, selection->get_Mekasto(&flag));
  EXPECT_EQ(VARIANT_FALSE, flag);
  struct CCase {
    HRESULT (CAuswahlliste::*getter)(double*);
    double expected;
  };
  const CCase cases[] = {{&CAuswahlliste::get_Ueberlastfaehigkeit, 200.0},
                         {&CAuswahlliste::get_ASYServoKBUeberl, 2.5},
                         {&CAuswahlliste::get_fUmgeb, 100.0},
                         {&CAuswahlliste::get_BeschlVerm, 200.0},
                         {&CAuswahlliste::get_Faktor_KZ_10s, 2.0},
                         {&CAuswahlliste::get_Faktor_KZ_60s, 1.5}};
  for (size_t i = 0; i < std::size(cases); ++i) {
    SCOPED_TRACE(i);
    EXPECT_EQ(cases[i].expected, DoubleOf(cases[i].getter, *selection.Get()));
  }
}

// Covers an empty name, a name with a folder part and a plain name. A default sqlite3_open would
// create a missing file, so the existence checks at the end guard against opening with creation
// allowed.
TEST_F(AuswahllisteDatabaseTest, AFileThatCannotBeOpenedFailsWithTheDatabaseErrorAndIsNotCreated) {
  for (const char* missing : {"", "corvane-missing\\none.db3", "corvane-missing-file.db3"}) {
    SCOPED_TRACE(missing);
    CInterfacePtr<CAuswahlliste> selection = NewSelection();
    // True and 80.0 differ from the false and 100.0 that a successful opening sets, so defaults
    // applied too early would show up below.
    ASSERT_EQ(S_OK, selection->put_Trace(VARIANT_TRUE));
    ASSERT_EQ(S_OK, selection->put_fUmgeb(80.0));
    CBstr name = CBstr::FromUtf8(missing);
    ASSERT_EQ(S_OK, selection->put_Datenbankname(name.Get()));
    EXPECT_EQ(E_FAIL, selection->Ini_Offline_SQLite());
    CErrorInformation info;
    ASSERT_TRUE(GetErrorInfo(info));
    EXPECT_EQ("Corvane.SQLite", info.source);
    EXPECT_NE(std::string::npos, info.description.find("unable to open database file")) << info.description;
    // Nothing after the failed open: defaults, path and connection stay as they were.
    VARIANT_BOOL trace = VARIANT_FALSE;
    ASSERT_EQ(S_OK, selection->get_Trace(&trace));
    EXPECT_EQ(VARIANT_TRUE, trace);
    EXPECT_EQ(80.0, DoubleOf(&CAuswahlliste::get_fUmgeb, *selection.Get()));
    EXPECT_EQ("", selection->Datenbankpfad());
    EXPECT_EQ(nullptr, selection->Verbindung());
  }
  EXPECT_FALSE(std::filesystem::exists(GetApplicationFolder() + "/corvane-missing"));
  EXPECT_FALSE(std::filesystem::exists(GetApplicationFolder() + "/corvane-missing-file.db3"));
}

// Calling the initialisation twice on one object must build a new connection and new technical
// data for the same path. The pointers from the first round are only compared, never dereferenced,
// because their objects may be gone by then.
TEST_F(AuswahllisteDatabaseTest, ASecondInitialisationReplacesTheConnection) {
  CInterfacePtr<CAuswahlliste> selection = NewSelection();
  CBstr name = CBstr::FromUtf8(DatabaseName());
  ASSERT_EQ(S_OK, selection->put_Datenbankname(name.Get()));
  ASSERT_EQ(S_OK, selection->Ini_Offline_SQLite());
  const CDatabaseConnection* first = selection->Verbindung();
  CTechData* firstTechData = selection->TechData();
  ASSERT_EQ(S_OK, selection->Ini_Offline_SQLite());
  EXPECT_NE(first, selection->Verbindung());
  EXPECT_NE(firstTechData, selection->TechData());
  EXPECT_TRUE(selection->Verbindung()->IsOpen());
  EXPECT_EQ(m_databasePath, selection->Verbindung()->Path());
}

// The copy needs overwrite_existing because SetUp has already created a file under that path. Each
// case provokes the same refusal of "2000"; only the description follows the language, while the
// error code and the source stay the same.
TEST_F(AuswahllisteDatabaseTest, MessagesComeFromTheTechnicalDatabaseInTheChosenLanguage) {
  // The invented technical database, copied under the test's own name into the library folder.
  std::filesystem::copy_file(CORVANE_TECHDB_PATH, m_databasePath,
                             std::filesystem::copy_options::overwrite_existing);
  struct CCase {
    const char* language;
    const char* expected;
  };
  const CCase cases[] = {{"DE", "ErzeugeListe|Unbekannte Beschleunigungszeit"},
                         {"EN", "ErzeugeListe|Unknown acceleration time"}};
  for (const CCase& testCase : cases) {
    SCOPED_TRACE(testCase.language);
    CInterfacePtr<CAuswahlliste> selection = NewSelection();
    // Technical data exists only after the database has been opened.
    EXPECT_EQ(nullptr, selection->TechData());
    CBstr name = CBstr::FromUtf8(DatabaseName());
    ASSERT_EQ(S_OK, selection->put_Datenbankname(name.Get()));
    ASSERT_EQ(S_OK, selection->Ini_Offline_SQLite());
    ASSERT_NE(nullptr, selection->TechData());
    EXPECT_EQ(m_databasePath, selection->TechData()->Datenbankpfad());
    CBstr language = CBstr::FromUtf8(testCase.language);
    ASSERT_EQ(S_OK, selection->put_Sprache(language.Get()));
    EXPECT_EQ(static_cast<HRESULT>(0x800404D0u),
              PutByReference(&CAuswahlliste::put_Beschleunigungszeit, *selection.Get(), "2000"));
    EXPECT_EQ(testCase.expected, TakeErrorText());
  }
}

TEST(DatabaseFactoryTest, OneFactoryPerThread) {
  CDatabaseFactory* first = &CDatabaseFactory::OfCurrentThread();
  EXPECT_EQ(first, &CDatabaseFactory::OfCurrentThread());
  CDatabaseFactory* other = nullptr;
  // join both waits for the other thread's assignment and ends that thread, so its pointer may
  // only be compared. The first factory is still alive during the call, which rules out a reused
  // address.
  std::thread([&] { other = &CDatabaseFactory::OfCurrentThread(); }).join();
  EXPECT_NE(first, other);
}
