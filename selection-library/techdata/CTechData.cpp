// CTechData.cpp - the technical-data object: settings, opening the database, value texts, translation.
#include "selection-library/techdata/CTechData.h"

#include "platform/automation/ErrorInfo.h"
#include "platform/process/Process.h"
#include "selection-library/interface/DatabaseSetup.h"
#include "selection-library/interface/ResultCollections.h"
#include "selection-library/interface/internal/ComArguments.h"
#include "selection-library/runtime-kit/BasicRuntime.h"
#include "selection-library/techdata/CSQLiteConnection.h"
#include "selection-library/techdata/internal/TechDataRows.h"

#include <cassert>
#include <charconv>
#include <memory>
#include <string>
#include <utility>

namespace {

// Passed to the shared runtime helpers as the source of the calls in this file, so failures raised
// here are told apart from those of the database layer, which carry a source of their own.
constexpr const char* kSourceTechData = "Corvane.TechData";

// The name of the separator entry; the separator follows it and an equals sign.
constexpr std::u16string_view kDecimalEntryName = u"sDecimal=";

// ---- plain settings ----

template <class T>
HRESULT ReadTechDataSetting(const T& field, T* result) {
  return ReadStoredProperty(kSourceTechData, field, result);
}

template <class T>
HRESULT WriteTechDataSetting(T& field, T value) {
  return WriteStoredProperty(field, value);
}

HRESULT ReadTechDataText(const std::u16string& field, BSTR* result) {
  return ReadStoredText(kSourceTechData, field, result);
}

HRESULT WriteTechDataText(std::u16string& field, BSTR value) {
  return WriteStoredText(kSourceTechData, field, value);
}

// ---- value texts ----

void ReplaceEveryTechDataCharacter(std::u16string& text, char16_t from, char16_t to) {
  for (char16_t& ch : text) {
    if (ch == from) ch = to;
  }
}

// Texts that hold more than one number or a number with a remark are shown as stored.
bool LooksLikeComposedValue(std::u16string_view text) {
  // The test goes by single characters, so "10x20", "5 (max)", "1;2" and "1...5" all count as
  // composed, and so does any text that merely holds an x.
  return text.find_first_of(u";(xX") != std::u16string_view::npos ||
         text.find(u"...") != std::u16string_view::npos;
}

// The value with exactly `places` decimal places, at least one integer digit, no grouping.
std::u16string FixedPointText(double value, int places, char separator) {
  // The largest finite double has 309 digits before the point, so 330 characters beyond the
  // decimal places leave room for those, the sign and the point. A negative count of places must
  // not come in here, since the cast would turn it into a huge size.
  std::string buffer(static_cast<size_t>(places) + 330, '\0');
  // std::to_chars ignores the locale and writes a point, which is why the loop below puts in the
  // wanted separator itself.
  auto [end, error] =
      std::to_chars(buffer.data(), buffer.data() + buffer.size(), value, std::chars_format::fixed, places);
  if (error != std::errc()) RaiseRuntimeError(kErrorOverflow);
  std::u16string text;
  for (const char* ch = buffer.data(); ch != end; ++ch) {
    text += *ch == '.' ? static_cast<char16_t>(separator) : static_cast<char16_t>(*ch);
  }
  return text;
}

}  // namespace

// Reads a number written with either separator: "12,5" becomes "12.5" before the conversion. Only
// the first comma is replaced, so a second one reaches ValueOfText unchanged. The parameter is a
// copy, so the caller's text stays as it was.
double TechDataValueOfText(std::u16string text) {
  size_t comma = text.find(u',');
  if (comma != std::u16string::npos) text[comma] = u'.';
  return ValueOfText(Utf16ToUtf8(text));
}

double TechDataValueOfVariant(const VARIANT& value) {
  return TechDataValueOfText(Utf8ToUtf16(ToText(value)));
}

CTechData::CTechData() = default;
CTechData::~CTechData() = default;

// ---- library-internal operations ----

void CTechData::HoleDezimaltrenner() {
  m_decimalSeparatorEntry.assign(kDecimalEntryName);
  m_decimalSeparatorEntry += static_cast<char16_t>(GetDecimalSeparator());
}

// True only when exactly one comma follows the equals sign. The length is checked first because
// substr raises when it starts beyond the end, and an entry that was never filled counts as not a
// comma.
bool CTechData::SeparatorIsComma() const {
  if (m_decimalSeparatorEntry.size() < kDecimalEntryName.size()) return false;
  return std::u16string_view(m_decimalSeparatorEntry).substr(kDecimalEntryName.size()) == u",";
}

// Besides returning the text to show, this changes wert in place when decimal places are given.
// With a comma as separator, wert "12.3" and nks "2", wert becomes "12,3", its value 12.3 is
// written with two places, and the result is "12,30". With nks blank or "-", wert stays untouched.
std::u16string CTechData::FormatiereWert(std::u16string& wert, std::u16string_view nks,
                                         std::u16string_view sercosId) const {
  const bool comma = SeparatorIsComma();
  std::u16string_view trimmedPlaces = TrimTechDataBlanks(nks);
  std::u16string result;
  bool writtenAsNumber = false;
  if (trimmedPlaces.empty() || trimmedPlaces == u"-") {
    result = wert;
  } else {
    // These conversions stand outside the resume-next section below, so an error raised for a
    // places text that is no number leaves the function instead of counting as 0.
    std::string placesText = Utf16ToUtf8(nks);
    double places = ToDouble(placesText);
    // Zero or negative places give 0 decimals, which keeps a negative count away from
    // FixedPointText; the rounding below still gets the converted number itself.
    int decimals = places > 0 ? ToInteger(placesText) : 0;
    // Brings the stored text to the current separator before it is copied and tested, so a
    // composed value such as "1.5x2.5" is also shown as "1,5x2,5" when the comma applies.
    ReplaceEveryTechDataCharacter(wert, comma ? u'.' : u',', comma ? u',' : u'.');
    result = wert;
    if (!LooksLikeComposedValue(wert) && IsNumericText(Utf16ToUtf8(wert))) {
      // A value that cannot be read or rounded counts as 0 and is shown as stored.
      double rounded = 0.0;
      CResumeNextSection section;
      section.Run([&] { rounded = RoundToDigits(TechDataValueOfText(wert), ToInteger(placesText)).Value(); });
      if (section.HasError()) rounded = 0.0;
      // A value that rounds to 0 keeps its stored text: "0,001" with two places stays "0,001" and
      // does not become "0,00".
      if (rounded != 0.0) result = FixedPointText(rounded, decimals, GetDecimalSeparator());
      // Set for a numeric text even when the stored text was kept because of a zero, so the comma
      // replacement for a sercosId is then skipped.
      writtenAsNumber = true;
    }
  }
  if (!writtenAsNumber && GetDecimalSeparator() == '.' && !sercosId.empty())
    ReplaceEveryTechDataCharacter(result, u',', u'.');
  // The stored entry has the last word: unless it names a comma, no comma is left in the result,
  // whichever separator FixedPointText wrote.
  if (!comma) ReplaceEveryTechDataCharacter(result, u',', u'.');
  return result;
}

// Whatever number comes in, the result is one of these fixed texts, and an unknown one gives
// "VORNNET". For tdBlueBook the text differs from the enumerator's name, so it can't be derived
// from that.
std::u16string CTechData::DatenartSpalte(int32_t enumdatenart) {
  switch (enumdatenart) {
    case tdTypenschilder:
      return u"Typenschilder";
    case tdAuswahldaten:
      return u"Auswahldaten";
    case tdTarvel:
      return u"Tarvel";
    case tdKundendienst:
      return u"Kundendienst";
    case tdDokumentation:
      return u"Dokumentation";
    case tdEntwicklung:
      return u"Entwicklung";
    case tdFeedbackdaten:
      return u"Feedbackdaten";
    case tdFertigungsdaten:
      return u"Fertigungsdaten";
    case tdBlueBook:
      return u"Quinalog";
    default:
      return u"VORNNET";
  }
}

// A key without a row gives "-1", while a failed look-up gives an empty text and raises nothing;
// callers can tell the two apart. Language "0" or "de" in any case selects German, and every other
// text English.
std::u16string CTechData::TranslateKey(std::u16string_view language, std::u16string_view key) const {
  std::u16string upper(language);
  for (char16_t& ch : upper) {
    if (ch >= u'a' && ch <= u'z') ch = static_cast<char16_t>(ch - u'a' + u'A');
  }
  const bool german = language == u"0" || upper == u"DE";
  std::pair<bool, std::u16string> memoryKey;
  if (m_requestMemory) {
    // The language is reduced to the same yes or no that picks the column, so "0", "de" and "DE"
    // share one entry.
    memoryKey = {german, std::u16string(key)};
    auto kept = m_requestMemory->keyTexts.find(memoryKey);
    if (kept != m_requestMemory->keyTexts.end()) return kept->second;
  }
  std::u16string text;
  CResumeNextSection section;
  section.Run([&] {
    // The column comes from this fixed pair, never from the caller.
    std::string statement = german ? "SELECT german FROM translation WHERE schluessel = ?"
                                   : "SELECT english FROM translation WHERE schluessel = ?";
    std::unique_ptr<CSQLiteRecordSet> rows = Connection().OpenRecordSet(statement, {SqlText(key)});
    text = rows->IsEOF() ? std::u16string(u"-1") : ToUtf16Text(rows->Field(0));
  });
  // Returns before the text is remembered, so a failure is tried again at the next call, whereas
  // "-1" for a missing key is kept for the rest of the request.
  if (section.HasError()) return std::u16string();
  if (m_requestMemory) m_requestMemory->keyTexts.emplace(std::move(memoryKey), text);
  return text;
}

void CTechData::BeginRequest() {
  // Requests may nest: only the outermost one creates the memory, and the inner ones share it
  // until the depth is back at 0.
  if (m_requestDepth++ == 0) m_requestMemory = std::make_unique<STechDataRequestMemory>();
}

void CTechData::EndRequest() {
  assert(m_requestDepth > 0 && "a request ends after it began");
  if (--m_requestDepth == 0) m_requestMemory.reset();
}

void CTechData::BeginReadTransaction() {
  // The depth is counted even when there is no connection yet; offline_sqlite looks at it and
  // turns the read transaction on for the connection it makes.
  if (m_readTransactionDepth++ == 0 && m_connection) m_connection->KeepReadTransaction(true);
}

void CTechData::EndReadTransaction() {
  assert(m_readTransactionDepth > 0 && "a read transaction ends after it began");
  if (--m_readTransactionDepth == 0 && m_connection) m_connection->KeepReadTransaction(false);
}

// The marker holds no data; its identity is the information. Two calls give the same object while
// the kept state of the file lasts, and another one after the connection forgot it. A holder that
// keeps its pointer also keeps the address from being used again. Null means that nothing can be
// said about the state.
std::shared_ptr<const CKeptReadValue> CTechData::FileStateMarker() const {
  struct CFileStateMarker final : CKeptReadValue {};
  if (m_readTransactionDepth == 0 || !m_connection) return nullptr;
  try {
    return m_connection->KeptReadValue("file state marker",
                                       [] { return std::make_unique<CFileStateMarker>(); });
  } catch (const std::exception&) {
    // A file whose state cannot be read has no marker: nothing is kept for it.
    return nullptr;
  }
}

// Joins the settings into one text that differs as soon as one of them differs. The zero character
// between the parts keeps neighbours from running together: "ab" and "c" would otherwise give the
// same key as "a" and "bc".
std::u16string CTechData::ReadStateKey() const {
  std::u16string key = m_sprache;
  for (int32_t flag : {static_cast<int32_t>(m_checkwerte), static_cast<int32_t>(m_englisch),
                       static_cast<int32_t>(m_sonderprodukte), static_cast<int32_t>(m_coolingType)}) {
    key += u'\0';
    key += Utf8ToUtf16(std::to_string(flag));
  }
  for (const std::u16string* text : {&m_fremdDSN, &m_datenbankname, &m_decimalSeparatorEntry}) {
    key += u'\0';
    key += *text;
  }
  key += u'\0';
  key += Utf8ToUtf16(m_datenbankpfad);
  return key;
}

// The pointer is empty until offline_sqlite has run, so the access goes through RequireObject
// instead of a bare dereference.
CSQLiteConnection& CTechData::Connection() const { return *RequireObject(m_connection.get()); }

// ---- settings ----

HRESULT CTechData::get_Sprache(BSTR* result) { return ReadTechDataText(m_sprache, result); }
HRESULT CTechData::put_Sprache(BSTR value) { return WriteTechDataText(m_sprache, value); }
HRESULT CTechData::get_checkwerte(VARIANT_BOOL* result) { return ReadTechDataSetting(m_checkwerte, result); }
HRESULT CTechData::put_checkwerte(VARIANT_BOOL value) { return WriteTechDataSetting(m_checkwerte, value); }
HRESULT CTechData::get_Englisch(VARIANT_BOOL* result) { return ReadTechDataSetting(m_englisch, result); }
HRESULT CTechData::put_Englisch(VARIANT_BOOL value) { return WriteTechDataSetting(m_englisch, value); }
HRESULT CTechData::get_Sonderprodukte(int16_t* result) {
  return ReadTechDataSetting(m_sonderprodukte, result);
}
HRESULT CTechData::put_Sonderprodukte(int16_t value) { return WriteTechDataSetting(m_sonderprodukte, value); }
HRESULT CTechData::get_FremdDSN(BSTR* result) { return ReadTechDataText(m_fremdDSN, result); }
HRESULT CTechData::put_FremdDSN(BSTR value) { return WriteTechDataText(m_fremdDSN, value); }
HRESULT CTechData::get_Datenbankname(BSTR* result) { return ReadTechDataText(m_datenbankname, result); }
HRESULT CTechData::put_Datenbankname(BSTR value) { return WriteTechDataText(m_datenbankname, value); }
HRESULT CTechData::get_CoolingType(Coolingtypes* result) {
  return ReadTechDataSetting(m_coolingType, result);
}
HRESULT CTechData::put_CoolingType(Coolingtypes value) { return WriteTechDataSetting(m_coolingType, value); }

HRESULT CTechData::get_Daten(_Daten** result) {
  return RunComMethod(kSourceTechData, [&] {
    RequireResultPointer(result);
    // The collection is made at the first request and kept, so later calls hand out the same one
    // until putref_Daten replaces it. Setting it to null there makes the next call start with a
    // new collection.
    if (!m_daten) m_daten = CInterfacePtr<_Daten>::Adopt(new CDaten());
    StoreObjectResult(m_daten.Get(), result);
  });
}

HRESULT CTechData::putref_Daten(_Daten** value) {
  return RunComMethod(kSourceTechData,
                      [&] { m_daten = CInterfacePtr<_Daten>(value != nullptr ? *value : nullptr); });
}

// ---- the object's own members ----

HRESULT CTechData::offline_sqlite() {
  return RunComMethod(kSourceTechData, [&] {
    // The path is built from the database name as it stands now, so put_Datenbankname has to come
    // before this call; a later change of the name has no effect until the next one.
    m_datenbankpfad = MakeDatabasePath(GetApplicationFolder(), Utf16ToUtf8(m_datenbankname));
    // The old connection goes before the new one is made, so the two never exist side by side, and
    // if making the new one fails the object is left without a connection.
    m_connection.reset();
    m_connection = std::make_unique<CSQLiteConnection>(CDatabaseFactory::OfCurrentThread().NewConnection());
    if (m_readTransactionDepth > 0) m_connection->KeepReadTransaction(true);
    // When opening raises, the lines below don't run: checkwerte and the separator entry keep
    // their earlier values.
    m_connection->Open(m_datenbankpfad);
    // Each successful opening switches checkwerte off, so a caller that wants it on sets it
    // afterwards.
    m_checkwerte = VARIANT_FALSE;
    HoleDezimaltrenner();
  });
}

HRESULT CTechData::translation(BSTR* Sprache, BSTR* schluessel, BSTR* result) {
  return RunComMethodWithResults(
      kSourceTechData,
      [&] {
        StoreTextResult(TranslateKey(TextOfReferenceArgument(Sprache), TextOfReferenceArgument(schluessel)),
                        result);
      },
      result);
}

HRESULT CTechData::GetVersion(int32_t* result) {
  return RunComMethod(kSourceTechData, [&] { *RequireResultPointer(result) = 1; });
}

HRESULT CTechData::MyVal(const VARIANT& zahl, VARIANT* result) {
  return RunComMethodWithResults(
      kSourceTechData,
      [&] {
        CVariantValue number(TechDataValueOfVariant(zahl));
        StoreVariantResult(number.Get(), result);
      },
      result);
}

HRESULT CTechData::IsInCollection(_Daten** col, BSTR* elem, VARIANT_BOOL* result) {
  return RunComMethod(kSourceTechData, [&] {
    RequireResultPointer(result);
    bool found = false;
    // A missing collection is answered with False, not with an error.
    if (col != nullptr && *col != nullptr) {
      CVariantValue key(std::u16string_view(TextOfReferenceArgument(elem)));
      CInterfacePtr<_Datenobjekt> item;
      found = SUCCEEDED((*col)->get_Item(key.Ptr(), item.Receive()));
      // The failed look-up is an answer, not an error of this call.
      if (!found) ClearErrorInfo();
    }
    *result = ToVariantBool(found);
  });
}

HRESULT CTechData::GetUserName(BSTR* result) {
  // Never fails: without a name the answer is the empty text.
  return RunComMethodWithResults(
      kSourceTechData, [&] { StoreTextResult(Utf8ToUtf16(GetLogonUserName()), result); }, result);
}

// Does nothing and reports success; the texts passed by reference stay as the caller set them.
HRESULT CTechData::YVN_Werte_Mekasto(BSTR, BSTR*, BSTR*, BSTR*) { return S_OK; }

HRESULT CTechData::GetVorauswahl(BSTR, tdDatenart, BSTR*, VARIANT_BOOL*, _Daten** result) {
  // Hands back a null collection with a success code and leaves the other arguments untouched, so
  // a caller has to test the result before using it.
  return RunComMethod(kSourceTechData, [&] { StoreObjectResult<_Daten>(nullptr, result); });
}
