// TechDataTest.cpp - the technical-data object's own rules: value texts, numbers, data kinds, collections.
#include "selection-library/techdata/CTechData.h"

#include "platform/automation/ErrorInfo.h"
#include "platform/automation/SafeArray.h"
#include "selection-library/interface/ResultCollections.h"
#include "selection-library/runtime-kit/BasicRuntime.h"

#include <gtest/gtest.h>
#include <pwd.h>
#include <unistd.h>

#include <string>

namespace {

// Exercises the class CTechData directly, with no database opened in any of the tests. The format
// tests depend on shared state, the runtime's decimal separator, which a scope object sets and
// later restores. HoleDezimaltrenner copies that setting into the object's own entry, so it has to
// run while the wanted separator is in force and before FormatiereWert. The object tests then
// check the held collection, the members that need no connection, and what failing members do to
// their out-parameters.
CInterfacePtr<CTechData> NewTechData() { return CInterfacePtr<CTechData>::Adopt(new CTechData()); }

// Sets the runtime's separator for the scope and puts it back afterwards.
class CTechDataSeparatorScope {
public:
  // The initialiser saves the old separator before the body sets the new one; the other way round,
  // the new value would be saved and the old one lost.
  explicit CTechDataSeparatorScope(char separator) : m_saved(GetDecimalSeparator()) {
    SetDecimalSeparator(separator);
  }
  // Runs on every way out of the scope, including the early return of a failed ASSERT, so a
  // failing test does not pass its separator on to the next one.
  ~CTechDataSeparatorScope() { SetDecimalSeparator(m_saved); }

private:
  char m_saved;
};

// One call of FormatiereWert: the value and the text of its decimal places go in, and the returned
// text and the possibly rewritten value come out.
struct SFormatCase {
  const char* wert;
  const char* nks;
  const char* result;
  const char* wertAfter;  // what the caller's value holds afterwards
};

// FormatiereWert has two effects, a returned display text and a change to the string passed in, so
// both are compared. The third argument stays empty here; the ID case has its own test.
void ExpectFormatCases(const CTechData& techData, const SFormatCase* cases, size_t count) {
  for (size_t i = 0; i < count; ++i) {
    const SFormatCase& row = cases[i];
    SCOPED_TRACE(std::string(row.wert) + " with NKS '" + row.nks + "'");
    // A fresh, writable copy for each row, as the call may rewrite it.
    std::u16string wert = Utf8ToUtf16(row.wert);
    EXPECT_EQ(row.result, Utf16ToUtf8(techData.FormatiereWert(wert, Utf8ToUtf16(row.nks), u"")));
    EXPECT_EQ(row.wertAfter, Utf16ToUtf8(wert));
  }
}

}  // namespace

TEST(TechDataFormatTest, CommaSeparatorRoundsHalfToEvenAndKeepsComposedTexts) {
  CTechDataSeparatorScope comma(',');
  CInterfacePtr<CTechData> techData = NewTechData();
  // Has to follow the scope object, because it records the separator in force at this moment.
  techData->HoleDezimaltrenner();
  EXPECT_EQ("sDecimal=,", Utf16ToUtf8(techData->DecimalSeparatorEntry()));
  ASSERT_TRUE(techData->SeparatorIsComma());

  // Ties go to the even digit: 2,5 becomes 2, 3,5 becomes 4, and 0.125 at two places becomes 0,12.
  // For "1.5" at two places the caller's string turns into "1,5", while the returned text is
  // "1,50"; the rounding never reaches the caller's value.
  const SFormatCase cases[] = {
      {"2,5", "0", "2", "2,5"},
      {"3,5", "0", "4", "3,5"},
      {"1.5", "2", "1,50", "1,5"},
      {"0.125", "2", "0,12", "0,125"},
      {"-1.234", "2", "-1,23", "-1,234"},
      {"1.23456", "3", "1,235", "1,23456"},
      {"7", " 1 ", "7,0", "7"},
      // A value that rounds to 0 keeps its normalised text.
      {"0,001", "2", "0,001", "0,001"},
      {"", "2", "", ""},
      // Texts that are not one plain number come back normalised, not rounded.
      {"2x3.5", "2", "2x3,5", "2x3,5"},
      {"400;500", "2", "400;500", "400;500"},
      {"(1.5)", "2", "(1,5)", "(1,5)"},
      {"12 mm", "1", "12 mm", "12 mm"},
      // Without usable decimal places the value is shown as passed and not normalised.
      {"1.5", "", "1.5", "1.5"},
      {"1,5", " - ", "1,5", "1,5"},
  };
  ExpectFormatCases(*techData.Get(), cases, std::size(cases));
}

TEST(TechDataFormatTest, PointSeparatorTurnsEveryCommaIntoAPoint) {
  CTechDataSeparatorScope point('.');
  CInterfacePtr<CTechData> techData = NewTechData();
  techData->HoleDezimaltrenner();
  ASSERT_FALSE(techData->SeparatorIsComma());

  // With usable decimal places the caller's value is rewritten too, so "1,5" becomes "1.5" in both
  // texts. With "" or "-" only the returned text gets points, and the caller keeps "1,5".
  const SFormatCase cases[] = {
      {"1,5", "2", "1.50", "1.5"},      {"2,5", "0", "2", "2.5"},         {"1,5", "", "1.5", "1,5"},
      {"2x3,5", "-", "2x3.5", "2x3,5"}, {"(1,5)", "2", "(1.5)", "(1.5)"},
  };
  ExpectFormatCases(*techData.Get(), cases, std::size(cases));
}

TEST(TechDataFormatTest, SercosIdsTakePointsWhenTheLocaleWritesPoints) {
  // The entry was read under a comma; the locale now writes points.
  CInterfacePtr<CTechData> techData = NewTechData();
  {
    // The inner scope ends before the point is set, but the object keeps the comma entry it has
    // read.
    CTechDataSeparatorScope comma(',');
    techData->HoleDezimaltrenner();
  }
  CTechDataSeparatorScope point('.');
  std::u16string wert = u"1,5";
  // With an ID the current separator decides and gives "1.5"; without one the recorded comma entry
  // decides and leaves "1,5". The empty decimal places keep the value unchanged, so both calls can
  // use the same string.
  EXPECT_EQ("1.5", Utf16ToUtf8(techData->FormatiereWert(wert, u"", u"S-0-0109")));
  EXPECT_EQ("1,5", Utf16ToUtf8(techData->FormatiereWert(wert, u"", u"")));
}

TEST(TechDataFormatTest, DecimalPlacesThatAreNoNumberFailBeforeTheValueChanges) {
  CTechDataSeparatorScope comma(',');
  CInterfacePtr<CTechData> techData = NewTechData();
  techData->HoleDezimaltrenner();
  std::u16string wert = u"1.5";
  try {
    techData->FormatiereWert(wert, u"a", u"");
    // Reached only if no exception came. ADD_FAILURE records the failure without leaving the
    // function, so the value is still checked below.
    ADD_FAILURE() << "no error raised";
  } catch (const CBasicError& error) {
    EXPECT_EQ(kErrorTypeMismatch, error.Number());
  }
  // Still a point, although the comma entry would have turned it into "1,5": the decimal places
  // are converted before the value is touched.
  EXPECT_EQ(u"1.5", wert);
}

TEST(TechDataFormatTest, WithoutSeparatorEntryCommasBecomePoints) {
  CTechDataSeparatorScope comma(',');
  CInterfacePtr<CTechData> techData = NewTechData();
  EXPECT_TRUE(techData->DecimalSeparatorEntry().empty());
  // The runtime's separator is a comma, yet the object answers false, because it goes by its own
  // entry and HoleDezimaltrenner has not filled it.
  EXPECT_FALSE(techData->SeparatorIsComma());
  std::u16string wert = u"1,5";
  EXPECT_EQ("1.5", Utf16ToUtf8(techData->FormatiereWert(wert, u"", u"")));
}

TEST(TechDataValueTest, MyValReadsCommaOrPointAndStopsAtTheFirstOtherCharacter) {
  struct SValueCase {
    const char* text;
    double expected;
  };
  // "-2,5E2" is -2.5 times 100. "&H1F" is hexadecimal, 16 plus 15. Blanks between digits are
  // skipped, so " 1 2" reads as 12, and a trailing point adds nothing.
  const SValueCase cases[] = {
      {"1,5", 1.5}, {"1.5", 1.5},       {"1,234,5", 1.234}, {"12 mm", 12.0}, {"", 0.0},
      {"abc", 0.0}, {"-2,5E2", -250.0}, {"&H1F", 31.0},     {" 1 2", 12.0},  {"3.", 3.0},
  };
  for (const SValueCase& row : cases) {
    SCOPED_TRACE(row.text);
    EXPECT_DOUBLE_EQ(row.expected, TechDataValueOfVariant(CVariantValue::FromUtf8(row.text).Get()));
  }
  // A number is read through its text under the separator setting, so a comma text reads back.
  CTechDataSeparatorScope comma(',');
  EXPECT_DOUBLE_EQ(2.5, TechDataValueOfVariant(CVariantValue(2.5).Get()));
  try {
    // Here the error arrives as a C++ exception; through the interface the same case returns
    // 0x800A005E.
    TechDataValueOfVariant(CVariantValue::Null().Get());
    ADD_FAILURE() << "no error raised";
  } catch (const CBasicError& error) {
    EXPECT_EQ(kErrorInvalidUseOfNull, error.Number());
  }
}

TEST(TechDataValueTest, DataKindsSelectTheirFlagColumn) {
  struct SKindCase {
    int32_t kind;
    const char16_t* column;
  };
  // The kinds tdAlles and tdvornnet share one column. Numbers outside the list, such as 11 and -1,
  // fall back to that column without an error.
  const SKindCase cases[] = {
      {tdAlles, u"VORNNET"},
      {tdvornnet, u"VORNNET"},
      {tdTypenschilder, u"Typenschilder"},
      {tdAuswahldaten, u"Auswahldaten"},
      {tdTarvel, u"Tarvel"},
      {tdKundendienst, u"Kundendienst"},
      {tdDokumentation, u"Dokumentation"},
      {tdEntwicklung, u"Entwicklung"},
      {tdFeedbackdaten, u"Feedbackdaten"},
      {tdFertigungsdaten, u"Fertigungsdaten"},
      {tdBlueBook, u"Quinalog"},
      {11, u"VORNNET"},
      {-1, u"VORNNET"},
  };
  for (const SKindCase& row : cases) {
    SCOPED_TRACE(row.kind);
    EXPECT_EQ(row.column, CTechData::DatenartSpalte(row.kind));
  }
}

TEST(TechDataObjectTest, CollectionsHeldAndLookedUp) {
  CInterfacePtr<CTechData> techData = NewTechData();
  CInterfacePtr<_Daten> held;
  // A new object already delivers a collection, and the second call must return the same one, so
  // changes made through one reference are seen through the other.
  ASSERT_EQ(S_OK, techData->get_Daten(held.Receive()));
  ASSERT_TRUE(held);
  CInterfacePtr<_Daten> again;
  ASSERT_EQ(S_OK, techData->get_Daten(again.Receive()));
  EXPECT_EQ(held.Get(), again.Get());

  CInterfacePtr<_Daten> data = CInterfacePtr<_Daten>::Adopt(new CDaten());
  CBstr empty(u""), value(u"12"), name(u"Wert");
  BSTR rawEmpty = empty.Get(), rawValue = value.Get(), rawName = name.Get();
  CInterfacePtr<_Datenobjekt> item;
  // Only three of the nine texts are filled: the value as the fifth, the name as the seventh and
  // ninth. The look-ups below find the item under "Wert".
  ASSERT_EQ(S_OK, data->Add(&rawEmpty, &rawEmpty, &rawEmpty, &rawEmpty, &rawValue, &rawEmpty, &rawName,
                            &rawEmpty, &rawName, item.Receive()));
  _Daten* rawData = data.Get();
  ASSERT_EQ(S_OK, techData->putref_Daten(&rawData));
  ASSERT_EQ(S_OK, techData->get_Daten(again.Receive()));
  // The object hands back the very collection it was given, not a copy.
  EXPECT_EQ(data.Get(), again.Get());

  struct SLookup {
    const char16_t* key;
    VARIANT_BOOL expected;
  };
  const SLookup lookups[] = {
      {u"Wert", VARIANT_TRUE}, {u"WERT", VARIANT_TRUE}, {u"Xyz", VARIANT_FALSE}, {u"", VARIANT_FALSE}};
  for (const SLookup& lookup : lookups) {
    SCOPED_TRACE(Utf16ToUtf8(lookup.key));
    // Clears what earlier calls left, so error information found afterwards would come from this
    // look-up. A key that is not found must leave none behind.
    ClearErrorInfo();
    CBstr key(lookup.key);
    BSTR rawKey = key.Get();
    VARIANT_BOOL found = 7;
    ASSERT_EQ(S_OK, techData->IsInCollection(&rawData, &rawKey, &found));
    EXPECT_EQ(lookup.expected, found);
    CErrorInformation info;
    EXPECT_FALSE(GetErrorInfo(info)) << info.description;
  }
  _Daten* none = nullptr;
  BSTR rawKey = name.Get();
  VARIANT_BOOL found = VARIANT_TRUE;
  // No collection at all is answered with false and S_OK, like a key that is not found.
  ASSERT_EQ(S_OK, techData->IsInCollection(&none, &rawKey, &found));
  EXPECT_EQ(VARIANT_FALSE, found);
}

TEST(TechDataObjectTest, BeforeTheDatabaseIsOpened) {
  CInterfacePtr<CTechData> techData = NewTechData();
  // translation swallows the missing connection.
  EXPECT_EQ(u"", techData->TranslateKey(u"0", u"Netz"));
  VARIANT_BOOL flag = VARIANT_TRUE;
  ASSERT_EQ(S_OK, techData->get_checkwerte(&flag));
  EXPECT_EQ(VARIANT_FALSE, flag);
  int32_t version = 0;
  ASSERT_EQ(S_OK, techData->GetVersion(&version));
  EXPECT_EQ(1, version);
  // The logon name needs no database; it is the system's name of the user.
  BSTR user = nullptr;
  ASSERT_EQ(S_OK, techData->GetUserName(&user));
  // The expected name comes from the system's user database by user ID, not from an environment
  // variable that could differ.
  const passwd* entry = getpwuid(getuid());
  ASSERT_NE(nullptr, entry);
  EXPECT_EQ(entry->pw_name, Utf16ToUtf8(BstrView(user)));
  // The member hands over ownership of the text, so the caller frees it.
  SysFreeString(user);
  // A reader fails with object-not-set.
  CVariantValue groups;
  EXPECT_EQ(static_cast<HRESULT>(0x800A005Bu), techData->GetProduktgruppen(groups.Ptr()));
}

// A failed member leaves each out-parameter empty, whatever the caller had in it, so the caller
// frees nothing after the failure (the caller's own values stay the caller's: LeakSanitizer
// would report a text or array the member had dropped, ASan one it had freed).
TEST(TechDataObjectTest, FailedMembersLeaveTheirOutParametersEmpty) {
  // No database is opened, which is what makes the members called below fail.
  CInterfacePtr<CTechData> techData = NewTechData();
  BSTR callersText = SysAllocString(u"caller's");
  CBstr code(u"QXZ-TEST");
  SAFEARRAY* const callersArray = SafeArrayCreateVector(VT_VARIANT, 0, 1);
  CInterfacePtr<_Daten> callersCollection = CInterfacePtr<_Daten>::Adopt(new CDaten());

  {
    SCOPED_TRACE("VARIANT");
    VARIANT result;
    VariantInit(&result);
    result.vt = VT_I4;
    result.lVal = 7;
    EXPECT_TRUE(FAILED(techData->GetProduktgruppen(&result)));
    EXPECT_EQ(VT_EMPTY, result.vt);
    result.vt = VT_BSTR;
    result.bstrVal = callersText;
    // The Variant borrows the caller's text. The member may reset the type but must not clear the
    // Variant, because that would free a text that is still used and released at the end.
    EXPECT_TRUE(FAILED(techData->check_Sonderprodukt(code.Get(), &result)));
    EXPECT_EQ(VT_EMPTY, result.vt);
  }
  {
    SCOPED_TRACE("SAFEARRAY");
    SAFEARRAY* result = callersArray;
    EXPECT_TRUE(FAILED(techData->GetMotors(&result)));
    EXPECT_EQ(nullptr, result);
    result = callersArray;
    EXPECT_TRUE(FAILED(techData->GetTS(&callersText, &result)));
    EXPECT_EQ(nullptr, result);
  }
  {
    SCOPED_TRACE("BSTR");
    BSTR result = callersText;
    // The input and the out-parameter hold the same pointer in two variables, so writing null to
    // one must leave the other intact.
    EXPECT_TRUE(FAILED(techData->GetEmail(&callersText, &result)));
    EXPECT_EQ(nullptr, result);
    result = callersText;
    EXPECT_TRUE(FAILED(techData->GetValueForItem(code.Get(), &callersText, &callersText, &result)));
    EXPECT_EQ(nullptr, result);
  }
  {
    SCOPED_TRACE("object");
    _Daten* result = callersCollection.Get();
    // The raw pointer carries no reference of its own. Releasing it inside the member would use up
    // the reference that callersCollection still owns.
    EXPECT_TRUE(FAILED(techData->ReadDataCollection(code.Get(), tdAlles, &callersText, &result)));
    EXPECT_EQ(nullptr, result);
  }
  {
    SCOPED_TRACE("numbers");
    int32_t count = 77;
    EXPECT_TRUE(FAILED(techData->ReadData(code.Get(), nullptr, tdAlles, &callersText, &count)));
    EXPECT_EQ(0, count);
    VARIANT_BOOL flag = VARIANT_TRUE;
    EXPECT_TRUE(FAILED(techData->QXZIsHighSpeed(code.Get(), &flag)));
    EXPECT_EQ(VARIANT_FALSE, flag);
  }
  // The caller's own values are untouched.
  EXPECT_EQ(u"caller's", std::u16string(BstrView(callersText)));
  SysFreeString(callersText);
  // Success shows that the array was still whole after two members had been given its address.
  EXPECT_EQ(S_OK, SafeArrayDestroy(callersArray));
}
