// Auswahlliste.cpp - the settings of the selection class, its defaults and its database set-up.
#include "selection-library/interface/Auswahlliste.h"

#include "selection-library/interface/ResultCollections.h"
#include "selection-library/interface/internal/ComArguments.h"
#include "selection-library/interface/internal/ProductDataMemory.h"
#include "selection-library/interface/internal/ResultRows.h"
#include "selection-library/runtime-kit/BasicRuntime.h"
#include "selection-library/techdata/CProductCodeTable.h"
#include "selection-library/techdata/CSQLiteConnection.h"

#include <algorithm>
#include <string_view>
#include <utility>

namespace {

// Holds the settings of a selection object behind COM properties and turns failures into HRESULTs.
// Property calls pass through the small helpers below straight to member fields, which the list,
// curve and row-building code then reads. The constructor fills a table that maps each list kind
// to the function building its rows. Order matters: Datenbankname must be set before
// Ini_Offline_SQLite reads it, and that call resets several settings, so a caller's own values
// belong after it. SetzeStandardwerte overwrites a different group of factors at the start of each
// run. Text-to-number conversion depends on the two separator fields, which are empty until the
// system setting or a property fills them.
constexpr const char* kSourceAuswahlliste = "Corvane.Auswahlliste";

// ---- plain settings ----

template <class T>
HRESULT ReadSelectionSetting(const T& field, T* result) {
  return ReadStoredProperty(kSourceAuswahlliste, field, result);
}

// There is no range check on this path: the value goes to the field as the caller gave it, so code
// that reads a setting has to cope with zero, negative or very large values itself.
template <class T>
HRESULT WriteSelectionSetting(T& field, T value) {
  return WriteStoredProperty(field, value);
}

// The result pointer is checked inside the lambda, so what that check raises leaves as an HRESULT
// and no exception crosses the COM boundary.
HRESULT ReadSelectionFlag(bool field, VARIANT_BOOL* result) {
  return RunComMethod(kSourceAuswahlliste, [&] { *RequireResultPointer(result) = ToVariantBool(field); });
}

// Anything but VARIANT_FALSE (0) counts as true, so a caller that passes 1 instead of VARIANT_TRUE
// (-1) still sets the flag. A plain store cannot raise, hence no RunComMethod.
HRESULT WriteSelectionFlag(bool& field, VARIANT_BOOL value) {
  field = value != VARIANT_FALSE;
  return S_OK;
}

HRESULT ReadSelectionText(const std::u16string& field, BSTR* result) {
  return ReadStoredText(kSourceAuswahlliste, field, result);
}

HRESULT WriteSelectionText(std::u16string& field, BSTR value) {
  return WriteStoredText(kSourceAuswahlliste, field, value);
}

HRESULT ReadSelectionVariant(const CVariantValue& field, VARIANT* result) {
  return RunComMethod(kSourceAuswahlliste, [&] { StoreVariantResult(field.Get(), result); });
}

// The copy is finished before the assignment starts, so a value that cannot be copied gives an
// error and the field keeps what it held.
HRESULT WriteSelectionVariant(CVariantValue& field, const VARIANT& value) {
  return RunComMethod(kSourceAuswahlliste, [&] { field = ResolvedCopyOf(value); });
}

// Stores the object reference itself, where WriteSelectionVariant goes through ResolvedCopyOf.
// Later readers of the field may therefore meet an object instead of a number.
HRESULT WriteSelectionObject(CVariantValue& field, IDispatch* value) {
  return RunComMethod(kSourceAuswahlliste, [&] { field = CVariantValue(value); });
}

// The texts "." and "," compared by str2Dbl ignore letter case; for letters set through the
// properties the comparison folds ASCII only.
char16_t FoldSeparatorCharacter(char16_t ch) {
  // 'A' is 65 and becomes 97, 'a'; a character outside A-Z, such as an umlaut or a digit, comes
  // back unchanged. The cast is needed because adding 32 promotes the character to int.
  return ch >= u'A' && ch <= u'Z' ? static_cast<char16_t>(ch + 32) : ch;
}

// Compares the whole separator, which may be longer than one character. An empty separator matches
// at every position, so a caller that advances by its length has to rule that case out first.
bool SeparatorMatchesAt(std::u16string_view text, size_t position, std::u16string_view separator) {
  // Keeps the index below inside the text: at position 1 of a two-character text, a two-character
  // separator would need three characters and is refused.
  if (position + separator.size() > text.size()) return false;
  for (size_t i = 0; i < separator.size(); ++i) {
    if (FoldSeparatorCharacter(text[position + i]) != FoldSeparatorCharacter(separator[i])) return false;
  }
  return true;
}

}  // namespace

// The table is an array of plain function pointers without an initial value, so it is filled with
// null before any kind is entered. The lambdas capture nothing, which is what lets them convert to
// such pointers; the object they work on arrives as the selection argument. The list kind is the
// array index, so its values must stay within 0-12.
CAuswahlliste::CAuswahlliste() {
  // The builders of the other list kinds belong to other parts of the library; until they are
  // there, their kinds fail as a builder failure.
  m_rowBuilders.fill(nullptr);
  // This is the one entry that hands curveRead on. The other builders take no such argument and
  // treat the curve array the same way whether or not the caller reads it.
  m_rowBuilders[alServosyn] = [](CAuswahlliste& selection, SRowBuilderCall& call) {
    selection.ErzeugeZeileServoSyn(call.kennlinie, call.zeilen, call.zeilenNr, call.variant, call.curveRead);
  };
  // The main-list builder of the built-in torque motors returns its one row.
  m_rowBuilders[alHSPQRV] = [](CAuswahlliste& selection, SRowBuilderCall& call) {
    AddUnkeyedRow(call.zeilen, selection.ErzeugeZeileHSPQRV(call.kennlinie));
  };
  // The torque motors' S1 builder adds the rows it keeps itself and advances the running number.
  m_rowBuilders[alS1QRV] = [](CAuswahlliste& selection, SRowBuilderCall& call) {
    selection.ErzeugeZeileS1QRV(call.kennlinie, call.zeilen, call.zeilenNr, call.variant);
  };
  // The torque motors' servo builder returns the row of one current set, none in working-point
  // mode.
  m_rowBuilders[alServoQRV] = [](CAuswahlliste& selection, SRowBuilderCall& call) {
    // The row is held in a local first because in working-point mode it comes back null, and a
    // null row must not enter the collection.
    CInterfacePtr<_Zeile> row = selection.ErzeugeZeileServoQRV(call.kennlinie, call.variant);
    if (row) AddUnkeyedRow(call.zeilen, std::move(row));
  };
  // The linear motors' servo builder returns its one row; a combination it does not admit raises.
  m_rowBuilders[alServoRVJ] = [](CAuswahlliste& selection, SRowBuilderCall& call) {
    AddUnkeyedRow(call.zeilen, selection.ErzeugeZeileServoRVJ(call.kennlinie, call.variant));
  };
  // The asynchronous main-spindle builder returns its one row, none in working-point mode.
  m_rowBuilders[alHSP] = [](CAuswahlliste& selection, SRowBuilderCall& call) {
    CInterfacePtr<_Zeile> row;
    // On failure the builder leaves a partly written row in this local and raises. The raise skips
    // the add below, so the unfinished row is released here and does not reach call.zeilen.
    selection.ErzeugeZeileHSP(call.kennlinie, row);
    if (row) AddUnkeyedRow(call.zeilen, std::move(row));
  };
  // The asynchronous S1 builder returns the row of its overload class, none in working-point mode.
  m_rowBuilders[alS1] = [](CAuswahlliste& selection, SRowBuilderCall& call) {
    CInterfacePtr<_Zeile> row;
    selection.ErzeugeZeileS1(call.kennlinie, row, call.variant);
    if (row) AddUnkeyedRow(call.zeilen, std::move(row));
  };
  // The asynchronous servo builder returns the row of its variant (1 or 2), none in working-point
  // mode; a refused first row raises kErrorRowNotServed.
  m_rowBuilders[alServo] = [](CAuswahlliste& selection, SRowBuilderCall& call) {
    CInterfacePtr<_Zeile> row;
    // As with the main-spindle entry, a raise drops whatever the builder had written to the local
    // row before it could be added.
    selection.ErzeugeZeileServo(call.kennlinie, row, call.variant);
    if (row) AddUnkeyedRow(call.zeilen, std::move(row));
  };
  // The main-spindle builder returns its one row, none for a working point where the
  // combination has no torque (above the motor's speed limit); its callers take the last row
  // they are given.
  m_rowBuilders[alHSPSyn] = [](CAuswahlliste& selection, SRowBuilderCall& call) {
    CInterfacePtr<_Zeile> row = selection.ErzeugeZeileHSPSyn(call.kennlinie);
    if (row) AddUnkeyedRow(call.zeilen, std::move(row));
  };
  // The S1 builder adds the rows it keeps itself and advances the running number.
  m_rowBuilders[alS1Syn] = [](CAuswahlliste& selection, SRowBuilderCall& call) {
    selection.ErzeugeZeileS1Syn(call.kennlinie, call.zeilen, call.zeilenNr, call.variant);
  };
  // The high-speed main-spindle builder returns its one row, as the synchronous one does.
  m_rowBuilders[alHSPQXZHS] = [](CAuswahlliste& selection, SRowBuilderCall& call) {
    AddUnkeyedRow(call.zeilen, selection.ErzeugeZeileHSPQXZHS(call.kennlinie));
  };
  // The high-speed S1 builder adds the rows it keeps itself and advances the running number.
  m_rowBuilders[alS1QXZHS] = [](CAuswahlliste& selection, SRowBuilderCall& call) {
    selection.ErzeugeZeileS1QXZHS(call.kennlinie, call.zeilen, call.zeilenNr, call.variant);
  };
  // The high-speed servo builder returns the row of one current set, none in working-point mode.
  m_rowBuilders[alServoQXZHS] = [](CAuswahlliste& selection, SRowBuilderCall& call) {
    CInterfacePtr<_Zeile> row = selection.ErzeugeZeileServoQXZHS(call.kennlinie, call.variant);
    if (row) AddUnkeyedRow(call.zeilen, std::move(row));
  };
}
// Defined here and not in the header because the object owns, through unique_ptr, types the header
// only declares. Destroying them needs their full definitions, which this file includes.
CAuswahlliste::~CAuswahlliste() = default;

// The object keeps ownership. A further Ini_Offline_SQLite replaces the connection behind this
// pointer, so it must be fetched again after such a call.
const CDatabaseConnection* CAuswahlliste::Verbindung() const {
  return m_verbindung ? &m_verbindung->Database() : nullptr;
}

// ---- library-internal operations ----

void CAuswahlliste::SetzeStandardwerte(int32_t listenart) {
  // KZ_10s_Faktor and Faktor_KZ_10s are two separate settings despite their names. The ones set
  // here are reset on each run; m_faktorKZ10s and m_faktorKZ60s are set in Ini_Offline_SQLite and
  // stay untouched here. The QRV and ZRK variants are set whatever the list kind is.
  m_kz10sFaktor = 2.0;
  m_kz60sFaktor = 1.5;
  m_kz10sFaktorQRV = 2.5;
  m_kz60sFaktorQRV = 1.2;
  m_kz10sFaktorZRK = 1.5;
  m_kz60sFaktorZRK = 1.2;
  // The three synchronous kinds get 2.0 and the other ten 1.5. A kind outside these keeps the
  // value of the run before: after an alS1Syn run it would still be 2.0.
  switch (listenart) {
    case alHSP:
    case alS1:
    case alServo:
    case alHSPQRV:
    case alS1QRV:
    case alServoQRV:
    case alServoRVJ:
    case alHSPQXZHS:
    case alS1QXZHS:
    case alServoQXZHS:
      m_faktorPKB = 1.5;
      break;
    case alHSPSyn:
    case alS1Syn:
    case alServosyn:
      m_faktorPKB = 2.0;
      break;
    default:
      break;
  }
  // These four are variants, so each assignment also replaces an object that a putref call stored
  // there with a plain Double.
  m_faktorMMaxQRV1500 = CVariantValue(2.6);
  m_faktorMMaxSyn1500 = CVariantValue(2.6);
  m_faktorMMaxASyn1500 = CVariantValue(2.45);
  m_faktorMMaxZRK1500 = CVariantValue(2.65);
  // The ambient factor of the controller is reset on each run, but m_fUmgeb is not: its 100.0
  // comes from Ini_Offline_SQLite, and a value set after that survives the runs.
  m_fUmgebRegler = 100.0;
  m_fSattYVN = 2.35;
  m_fSattJQDH = 1.0;
  m_fSattJQDL = 2.2;
  m_fSattXWG = 2.0;
  // Lower limit of the controller-to-motor current ratio, compared strictly in InCurrentWindow:
  // with a motor current of 10 the controller current must exceed 7. The upper limit,
  // m_faktorIReglerMax, is not set here.
  m_faktorIReglerMin = 0.7;
  // The braking components of the product-code table; a table that cannot be read leaves the
  // lists empty, and the braking-resistor choice then fails on its first entry.
  m_bremsgeraete.clear();
  // Both lists are emptied first because this runs at the start of each run; otherwise the same
  // two units and four resistors would be appended again every time.
  m_bremswiderstaende.clear();
  try {
    const CProductCodeTable& codes = CProductCodeTable::OfProcess();
    // The order of the roles is the order in which the braking-resistor choice tries the
    // components, so rearranging them changes which one is picked.
    for (const char* role : {"BrakingUnit.1", "BrakingUnit.2"}) m_bremsgeraete.push_back(codes.Code(role));
    for (const char* role :
         {"BrakingResistor.1", "BrakingResistor.2", "BrakingResistor.3", "BrakingResistor.4"})
      m_bremswiderstaende.push_back(codes.Code(role));
  } catch (const CBasicError&) {
    // A look-up can fail halfway, for example at the third resistor, when two units and two
    // resistors are already in. Emptying both lists keeps the result all or nothing, so no choice
    // is made from a partial list.
    m_bremsgeraete.clear();
    m_bremswiderstaende.clear();
  }
}

void CAuswahlliste::HoleDezimaltrenner() {
  // Replaces whatever put_decChar and put_notDecChar stored, and leaves exactly one character in
  // each text. With "," and "." as the pair, TextToDouble then reads "1.5" as "1,5".
  char separator = GetDecimalSeparator();
  m_decChar.assign(1, static_cast<char16_t>(separator));
  m_notDecChar.assign(1, static_cast<char16_t>(OtherDecimalSeparator(separator)));
}

double CAuswahlliste::TextToDouble(std::u16string_view text) const {
  std::u16string number;
  // Without this branch an empty m_notDecChar would match at each position and advance the loop
  // below by 0, so it would not end.
  if (m_notDecChar.empty()) {
    number.assign(text);
  } else {
    // The loop header has no increment because the step varies: the length of the separator after
    // a match, one character otherwise.
    for (size_t i = 0; i < text.size();) {
      if (SeparatorMatchesAt(text, i, m_notDecChar)) {
        number += m_decChar;
        i += m_notDecChar.size();
      } else {
        number += text[i++];
      }
    }
  }
  // ".5" reads as "0.5". Without a known separator nothing is put in front: "0" before a sign
  // would make "-5" unreadable.
  if (!m_decChar.empty() && number.compare(0, m_decChar.size(), m_decChar) == 0) number.insert(0, u"0");
  // An empty text counts as 0 and does not raise a type mismatch. This also covers the null
  // argument of str2Dbl.
  if (number.empty()) number = u"0";
  return ToDouble(std::string_view(Utf16ToUtf8(number)));
}

void CAuswahlliste::SetAccelerationTimeClass(std::u16string_view text) {
  // The comparison is exact and does not follow decChar: "1,5" is accepted with a comma only, and
  // "1.5", an empty text or one with blanks is refused.
  if (text == u"1,5" || text == u"400") {
    m_beschleunigungszeit.assign(text);
  } else if (text == u"1500" || text == u"3000") {
    // Both of these inputs are folded into one class, so after storing "3000" the property reads
    // back "1,5".
    m_beschleunigungszeit = u"1,5";
  } else {
    // Raised before any assignment, so the class stored earlier stays in force.
    RaiseError(kErrorInvalidAccelerationTime, "ErzeugeListe", TranslatedText("fehlerbeschleunigungszeit"));
  }
}

std::string CAuswahlliste::TranslatedText(std::string_view key) const {
  // The texts of the keys in the language Sprache come from the translation table of the
  // technical database through the object's technical-data object. Before Ini_Offline_SQLite,
  // or when the look-up fails, the key itself is the description the caller receives.
  if (m_techData) {
    // The language is read at each call, so a change of Sprache applies to the next message. An
    // empty translation is treated like a missing one.
    const std::u16string text = m_techData->TranslateKey(m_sprache, Utf8ToUtf16(key));
    if (!text.empty()) return Utf16ToUtf8(text);
  }
  return std::string(key);
}

// ---- plain properties ----

HRESULT CAuswahlliste::get_Sonderprodukte(int16_t* result) {
  return ReadSelectionSetting(m_sonderprodukte, result);
}
HRESULT CAuswahlliste::put_Sonderprodukte(int16_t value) {
  return WriteSelectionSetting(m_sonderprodukte, value);
}
HRESULT CAuswahlliste::get_Faktor_MMaxQRV1500(VARIANT* result) {
  return ReadSelectionVariant(m_faktorMMaxQRV1500, result);
}
HRESULT CAuswahlliste::put_Faktor_MMaxQRV1500(const VARIANT& value) {
  return WriteSelectionVariant(m_faktorMMaxQRV1500, value);
}
// COM calls this form for an object assignment (Set in Basic), while a plain assignment goes to
// the put form above. Both write the same field.
HRESULT CAuswahlliste::putref_Faktor_MMaxQRV1500(IDispatch* value) {
  return WriteSelectionObject(m_faktorMMaxQRV1500, value);
}
HRESULT CAuswahlliste::get_Faktor_MMaxSyn1500(VARIANT* result) {
  return ReadSelectionVariant(m_faktorMMaxSyn1500, result);
}
HRESULT CAuswahlliste::put_Faktor_MMaxSyn1500(const VARIANT& value) {
  return WriteSelectionVariant(m_faktorMMaxSyn1500, value);
}
HRESULT CAuswahlliste::putref_Faktor_MMaxSyn1500(IDispatch* value) {
  return WriteSelectionObject(m_faktorMMaxSyn1500, value);
}
HRESULT CAuswahlliste::get_Faktor_MMaxASyn1500(VARIANT* result) {
  return ReadSelectionVariant(m_faktorMMaxASyn1500, result);
}
HRESULT CAuswahlliste::put_Faktor_MMaxASyn1500(const VARIANT& value) {
  return WriteSelectionVariant(m_faktorMMaxASyn1500, value);
}
HRESULT CAuswahlliste::putref_Faktor_MMaxASyn1500(IDispatch* value) {
  return WriteSelectionObject(m_faktorMMaxASyn1500, value);
}
HRESULT CAuswahlliste::get_Sprache(BSTR* result) { return ReadSelectionText(m_sprache, result); }
HRESULT CAuswahlliste::put_Sprache(BSTR value) { return WriteSelectionText(m_sprache, value); }
HRESULT CAuswahlliste::get_PWMFrequenz(int16_t* result) {
  return ReadSelectionSetting(m_pwmFrequenz, result);
}
HRESULT CAuswahlliste::put_PWMFrequenz(int16_t value) { return WriteSelectionSetting(m_pwmFrequenz, value); }
HRESULT CAuswahlliste::get_Faktor_P_KB(double* result) { return ReadSelectionSetting(m_faktorPKB, result); }
// A value set here lasts until the next run of one of the thirteen list kinds, when
// SetzeStandardwerte puts 1.5 or 2.0 back.
HRESULT CAuswahlliste::put_Faktor_P_KB(double value) { return WriteSelectionSetting(m_faktorPKB, value); }
HRESULT CAuswahlliste::get_Faktor_KZ_10s(double* result) {
  return ReadSelectionSetting(m_faktorKZ10s, result);
}
// Not the same setting as KZ_10s_Faktor below: this one is reset by Ini_Offline_SQLite, that one
// by SetzeStandardwerte.
HRESULT CAuswahlliste::put_Faktor_KZ_10s(double value) { return WriteSelectionSetting(m_faktorKZ10s, value); }
HRESULT CAuswahlliste::get_Faktor_KZ_60s(double* result) {
  return ReadSelectionSetting(m_faktorKZ60s, result);
}
HRESULT CAuswahlliste::put_Faktor_KZ_60s(double value) { return WriteSelectionSetting(m_faktorKZ60s, value); }
HRESULT CAuswahlliste::get_KZ_10s_Faktor(double* result) {
  return ReadSelectionSetting(m_kz10sFaktor, result);
}
HRESULT CAuswahlliste::put_KZ_10s_Faktor(double value) { return WriteSelectionSetting(m_kz10sFaktor, value); }
HRESULT CAuswahlliste::get_KZ_60s_Faktor(double* result) {
  return ReadSelectionSetting(m_kz60sFaktor, result);
}
HRESULT CAuswahlliste::put_KZ_60s_Faktor(double value) { return WriteSelectionSetting(m_kz60sFaktor, value); }
HRESULT CAuswahlliste::get_KZ_10s_Faktor_QRV(double* result) {
  return ReadSelectionSetting(m_kz10sFaktorQRV, result);
}
HRESULT CAuswahlliste::put_KZ_10s_Faktor_QRV(double value) {
  return WriteSelectionSetting(m_kz10sFaktorQRV, value);
}
HRESULT CAuswahlliste::get_KZ_60s_Faktor_QRV(double* result) {
  return ReadSelectionSetting(m_kz60sFaktorQRV, result);
}
HRESULT CAuswahlliste::put_KZ_60s_Faktor_QRV(double value) {
  return WriteSelectionSetting(m_kz60sFaktorQRV, value);
}
HRESULT CAuswahlliste::get_fUmgeb(double* result) { return ReadSelectionSetting(m_fUmgeb, result); }
HRESULT CAuswahlliste::put_fUmgeb(double value) { return WriteSelectionSetting(m_fUmgeb, value); }
HRESULT CAuswahlliste::get_fUmgeb_Regler(double* result) {
  return ReadSelectionSetting(m_fUmgebRegler, result);
}
HRESULT CAuswahlliste::put_fUmgeb_Regler(double value) {
  return WriteSelectionSetting(m_fUmgebRegler, value);
}
HRESULT CAuswahlliste::get_Betriebsdrehzahl(int16_t* result) {
  return ReadSelectionSetting(m_betriebsdrehzahl, result);
}
HRESULT CAuswahlliste::put_Betriebsdrehzahl(int16_t value) {
  return WriteSelectionSetting(m_betriebsdrehzahl, value);
}
HRESULT CAuswahlliste::get_BeschlVerm(double* result) { return ReadSelectionSetting(m_beschlVerm, result); }
HRESULT CAuswahlliste::put_BeschlVerm(double value) { return WriteSelectionSetting(m_beschlVerm, value); }
HRESULT CAuswahlliste::get_Ueberlastfaehigkeit(double* result) {
  return ReadSelectionSetting(m_ueberlastfaehigkeit, result);
}
// Ini_Offline_SQLite sets this to 200.0, so a caller's own value has to be stored after that call.
HRESULT CAuswahlliste::put_Ueberlastfaehigkeit(double value) {
  return WriteSelectionSetting(m_ueberlastfaehigkeit, value);
}
HRESULT CAuswahlliste::get_ASYServoKBUeberl(double* result) {
  return ReadSelectionSetting(m_asyServoKBUeberl, result);
}
HRESULT CAuswahlliste::put_ASYServoKBUeberl(double value) {
  return WriteSelectionSetting(m_asyServoKBUeberl, value);
}
// May return something other than what was stored: SplitPhaseCountFor can move the first character
// of the voltage to the phase count, so 1230 turns into 230 with one phase.
HRESULT CAuswahlliste::get_Spannung(double* result) { return ReadSelectionSetting(m_spannung, result); }
HRESULT CAuswahlliste::put_Spannung(double value) { return WriteSelectionSetting(m_spannung, value); }
HRESULT CAuswahlliste::get_SpannungsToleranz(double* result) {
  return ReadSelectionSetting(m_spannungsToleranz, result);
}
HRESULT CAuswahlliste::put_SpannungsToleranz(double value) {
  return WriteSelectionSetting(m_spannungsToleranz, value);
}
HRESULT CAuswahlliste::get_Trace(VARIANT_BOOL* result) { return ReadSelectionFlag(m_trace, result); }
HRESULT CAuswahlliste::put_Trace(VARIANT_BOOL value) { return WriteSelectionFlag(m_trace, value); }
HRESULT CAuswahlliste::get_f_satt_YVN(double* result) { return ReadSelectionSetting(m_fSattYVN, result); }
HRESULT CAuswahlliste::put_f_satt_YVN(double value) { return WriteSelectionSetting(m_fSattYVN, value); }
HRESULT CAuswahlliste::get_f_satt_JQD_H(double* result) { return ReadSelectionSetting(m_fSattJQDH, result); }
HRESULT CAuswahlliste::put_f_satt_JQD_H(double value) { return WriteSelectionSetting(m_fSattJQDH, value); }
HRESULT CAuswahlliste::get_f_satt_JQD_L(double* result) { return ReadSelectionSetting(m_fSattJQDL, result); }
HRESULT CAuswahlliste::put_f_satt_JQD_L(double value) { return WriteSelectionSetting(m_fSattJQDL, value); }
HRESULT CAuswahlliste::get_f_satt_XWG(double* result) { return ReadSelectionSetting(m_fSattXWG, result); }
HRESULT CAuswahlliste::put_f_satt_XWG(double value) { return WriteSelectionSetting(m_fSattXWG, value); }
HRESULT CAuswahlliste::get_FremdDSN(BSTR* result) { return ReadSelectionText(m_fremdDSN, result); }
HRESULT CAuswahlliste::put_FremdDSN(BSTR value) { return WriteSelectionText(m_fremdDSN, value); }
HRESULT CAuswahlliste::get_ZeilenNummer(double* result) {
  return ReadSelectionSetting(m_zeilenNummer, result);
}
// In working-point mode the S1 builders that take ZeilenNummer from here use it to choose the
// class, 1 to 3, whose standstill values they report.
HRESULT CAuswahlliste::put_ZeilenNummer(double value) { return WriteSelectionSetting(m_zeilenNummer, value); }
HRESULT CAuswahlliste::get_CoolingType(Coolingtypes* result) {
  return ReadSelectionSetting(m_coolingType, result);
}
// The value is not checked against the enumeration, so code that branches on the cooling type has
// to handle one it does not know.
HRESULT CAuswahlliste::put_CoolingType(Coolingtypes value) {
  return WriteSelectionSetting(m_coolingType, value);
}
HRESULT CAuswahlliste::get_MitZusatz(VARIANT_BOOL* result) { return ReadSelectionFlag(m_mitZusatz, result); }
HRESULT CAuswahlliste::put_MitZusatz(VARIANT_BOOL value) { return WriteSelectionFlag(m_mitZusatz, value); }
HRESULT CAuswahlliste::get_dT_100K(VARIANT_BOOL* result) { return ReadSelectionFlag(m_dT100K, result); }
HRESULT CAuswahlliste::put_dT_100K(VARIANT_BOOL value) { return WriteSelectionFlag(m_dT100K, value); }
HRESULT CAuswahlliste::get_ErrorString(BSTR* result) { return ReadSelectionText(m_errorString, result); }
HRESULT CAuswahlliste::put_ErrorString(BSTR value) { return WriteSelectionText(m_errorString, value); }
HRESULT CAuswahlliste::get_QRT_auswahl(BSTR* result) { return ReadSelectionText(m_qrtAuswahl, result); }
HRESULT CAuswahlliste::put_QRT_auswahl(BSTR value) { return WriteSelectionText(m_qrtAuswahl, value); }
HRESULT CAuswahlliste::get_Mekasto(VARIANT_BOOL* result) { return ReadSelectionFlag(m_mekasto, result); }
// Ini_Offline_SQLite turns this off, as it does Trace, so switch it on afterwards.
HRESULT CAuswahlliste::put_Mekasto(VARIANT_BOOL value) { return WriteSelectionFlag(m_mekasto, value); }
HRESULT CAuswahlliste::get_direkte_Antriebsauswahl(VARIANT_BOOL* result) {
  return ReadSelectionFlag(m_direkteAntriebsauswahl, result);
}
HRESULT CAuswahlliste::put_direkte_Antriebsauswahl(VARIANT_BOOL value) {
  return WriteSelectionFlag(m_direkteAntriebsauswahl, value);
}
HRESULT CAuswahlliste::get_Datenbankname(BSTR* result) { return ReadSelectionText(m_datenbankname, result); }
// Storing the name opens nothing. A new name takes effect with the next Ini_Offline_SQLite; until
// then the object goes on with the database it has.
HRESULT CAuswahlliste::put_Datenbankname(BSTR value) { return WriteSelectionText(m_datenbankname, value); }
HRESULT CAuswahlliste::get_Faktor_MMaxZRK1500(VARIANT* result) {
  return ReadSelectionVariant(m_faktorMMaxZRK1500, result);
}
HRESULT CAuswahlliste::put_Faktor_MMaxZRK1500(const VARIANT& value) {
  return WriteSelectionVariant(m_faktorMMaxZRK1500, value);
}
HRESULT CAuswahlliste::putref_Faktor_MMaxZRK1500(IDispatch* value) {
  return WriteSelectionObject(m_faktorMMaxZRK1500, value);
}
HRESULT CAuswahlliste::get_KZ_10s_Faktor_ZRK(double* result) {
  return ReadSelectionSetting(m_kz10sFaktorZRK, result);
}
HRESULT CAuswahlliste::put_KZ_10s_Faktor_ZRK(double value) {
  return WriteSelectionSetting(m_kz10sFaktorZRK, value);
}
HRESULT CAuswahlliste::get_KZ_60s_Faktor_ZRK(double* result) {
  return ReadSelectionSetting(m_kz60sFaktorZRK, result);
}
HRESULT CAuswahlliste::put_KZ_60s_Faktor_ZRK(double value) {
  return WriteSelectionSetting(m_kz60sFaktorZRK, value);
}
HRESULT CAuswahlliste::get_YD_Umschaltung(VARIANT_BOOL* result) {
  return ReadSelectionFlag(m_ydUmschaltung, result);
}
HRESULT CAuswahlliste::put_YD_Umschaltung(VARIANT_BOOL value) {
  return WriteSelectionFlag(m_ydUmschaltung, value);
}
HRESULT CAuswahlliste::get_Anbauart(BSTR* result) { return ReadSelectionText(m_anbauart, result); }
HRESULT CAuswahlliste::put_Anbauart(BSTR value) { return WriteSelectionText(m_anbauart, value); }
HRESULT CAuswahlliste::get_decChar(BSTR* result) { return ReadSelectionText(m_decChar, result); }
// May hold more than one character, since TextToDouble inserts the whole text. HoleDezimaltrenner
// overwrites it with the system's separator.
HRESULT CAuswahlliste::put_decChar(BSTR value) { return WriteSelectionText(m_decChar, value); }
HRESULT CAuswahlliste::get_notDecChar(BSTR* result) { return ReadSelectionText(m_notDecChar, result); }
HRESULT CAuswahlliste::put_notDecChar(BSTR value) { return WriteSelectionText(m_notDecChar, value); }
HRESULT CAuswahlliste::get_dT_60K_getriebe(VARIANT_BOOL* result) {
  return ReadSelectionFlag(m_dT60KGetriebe, result);
}
HRESULT CAuswahlliste::put_dT_60K_getriebe(VARIANT_BOOL value) {
  return WriteSelectionFlag(m_dT60KGetriebe, value);
}

HRESULT CAuswahlliste::str2Dbl(BSTR* text, double* result) {
  // A null text pointer reads as an empty text and gives 0. The right side of the assignment is
  // evaluated first, so a text that is no number raises before the result is written.
  return RunComMethodWithResults(
      kSourceAuswahlliste,
      [&] {
        *RequireResultPointer(result) =
            TextToDouble(text != nullptr ? BstrView(*text) : std::u16string_view());
      },
      result);
}

// ---- properties with code ----

HRESULT CAuswahlliste::put_RVJAnordnung(BSTR* value) {
  return RunComMethod(kSourceAuswahlliste, [&] { m_rvjAnordnung = TextOfReferenceArgument(value); });
}
HRESULT CAuswahlliste::get_RVJAnordnung(BSTR* result) { return ReadSelectionText(m_rvjAnordnung, result); }

HRESULT CAuswahlliste::put_Beschleunigungszeit(BSTR* value) {
  // The argument comes by reference, as BSTR*, unlike the plain text properties. An unknown class
  // leaves as a failure HRESULT with kErrorInvalidAccelerationTime and the stored class unchanged.
  return RunComMethod(kSourceAuswahlliste, [&] { SetAccelerationTimeClass(TextOfReferenceArgument(value)); });
}
HRESULT CAuswahlliste::get_Beschleunigungszeit(BSTR* result) {
  return ReadSelectionText(m_beschleunigungszeit, result);
}

HRESULT CAuswahlliste::get_Zeilen(_Zeilen** result) {
  return RunComMethod(kSourceAuswahlliste, [&] {
    // Checked before the collection is made, so a call without a result pointer does not create
    // one as a side effect.
    RequireResultPointer(result);
    // The collection is made on first use and kept, so repeated reads hand out the same object and
    // rows added through one reference show up in the others.
    if (!m_zeilen) m_zeilen = CInterfacePtr<_Zeilen>::Adopt(new CZeilen());
    StoreObjectResult(m_zeilen.Get(), result);
  });
}
// Passing null drops the collection; the next get_Zeilen then starts a new, empty one.
HRESULT CAuswahlliste::putref_Zeilen(_Zeilen* value) {
  m_zeilen = CInterfacePtr<_Zeilen>(value);
  return S_OK;
}

// ---- methods ----

HRESULT CAuswahlliste::Ini_Offline_SQLite() {
  return RunComMethod("Ini_Offline_SQLite", [&] {
    CInterfacePtr<CTechData> techData = CInterfacePtr<CTechData>::Adopt(new CTechData());
    techData->SetDatenbankname(m_datenbankname);
    // Stored before the open is tried, so after a failed open TechData() already returns the new
    // object, while the connection and path are still those from before the call.
    m_techData = techData;
    // A database that does not open ends the set-up with the database's error (source and
    // description as offline_sqlite left them); the defaults below then keep their values.
    RaiseIfFailed(techData->offline_sqlite());

    // From here on, settings the caller made earlier are overwritten. They are reached only once
    // the database has opened.
    m_ueberlastfaehigkeit = 200.0;
    m_asyServoKBUeberl = 2.5;
    m_mekasto = false;
    m_trace = false;
    m_fUmgeb = 100.0;
    m_beschlVerm = 200.0;
    m_faktorKZ10s = 2.0;
    m_faktorKZ60s = 1.5;

    const std::string& folder = GetApplicationFolder();
    // This failure comes after the defaults above have been written, so they stay changed although
    // the call fails; the path and the connection are not replaced.
    if (folder.empty())
      RaiseError(E_FAIL, "Ini_Offline_SQLite", "Der Ordner der Bibliothek ist nicht bekannt");
    m_datenbankpfad = MakeDatabasePath(folder, Utf16ToUtf8(m_datenbankname));
    std::unique_ptr<CDatabaseConnection> connection = CDatabaseFactory::OfCurrentThread().NewConnection();
    // The technical-data object has just opened the same file; should this second open still
    // fail, the connection keeps the reason and its first use reports it.
    static_cast<void>(connection->Open(m_datenbankpfad));
    // The new connection is complete before it replaces the old one, which is closed by this
    // assignment. Pointers taken from Verbindung() earlier end here.
    m_verbindung = std::make_unique<CSQLiteConnection>(std::move(connection));
  });
}

HRESULT CAuswahlliste::SortItemCollection(_Zeilen** col, BSTR strPropertyName, BSTR strPropertyName1,
                                          _Zeilen** result) {
  return RunComMethod(kSourceAuswahlliste, [&] {
    RequireResultPointer(result);
    *result = nullptr;
    // Either level may be null, the reference or the collection it refers to; both lead to a null
    // input.
    _Zeilen* input = col != nullptr ? *col : nullptr;
    // Sorting is treated as optional: a failure raised as CBasicError is swallowed and the caller
    // still gets its rows. Detach passes the sorted collection's reference on to the caller, who
    // has to release it.
    try {
      *result =
          SortRowsByTwoValues(input, BstrToUtf8(strPropertyName), BstrToUtf8(strPropertyName1)).Detach();
    } catch (const CBasicError&) {
      // Returns the caller's own collection in its existing order with a success code, so neither
      // the HRESULT nor the result shows that sorting failed. Here the result and the input are
      // the same object, and changes to one show in the other.
      StoreObjectResult(input, result);
    }
  });
}
