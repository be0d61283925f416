// CorvaneTypeLibrary.h - the published face of the selection library: ids, enumerations, interfaces.
//
// This header is what a client of libcorvane.so compiles against; it depends on the automation
// layer only. Every interface is dual (derived from IDispatch) and its own members start at the
// eighth slot, in the order given here, which is the order compiled clients bind to. Each member
// returns an HRESULT; a failure leaves source and description as the thread's error information
// (platform/automation/ErrorInfo.h). Results come last as out-parameters; texts, Variants and
// objects handed out belong to the caller. A by-reference optional argument may be null, which
// means "left out".
#pragma once

#include "platform/automation/Automation.h"
#include "platform/automation/SafeArray.h"
#include "platform/automation/Variant.h"

#include <cstdint>

// ---- library and classes ----

inline constexpr const char* kCorvaneLibraryName = "Corvane";
inline constexpr GUID kCorvaneLibraryId = GuidFromLiteral("{BC9C8A6D-8553-4022-BFD6-386137073C29}");

inline constexpr CLSID kClassIdAuswahlliste = GuidFromLiteral("{F0AC8D1C-8F54-4EBE-98E1-5F1320364D5B}");
inline constexpr CLSID kClassIdTechData = GuidFromLiteral("{FB1EE472-B92D-4B6A-9FCD-E33BA9755BE0}");
inline constexpr CLSID kClassIdFremdDaten = GuidFromLiteral("{E9580A89-D955-424C-914C-6285913361D6}");
inline constexpr CLSID kClassIdDaten = GuidFromLiteral("{56255468-98CE-4A25-BC48-C4DE0CFAC2C0}");
inline constexpr CLSID kClassIdDatenobjekt = GuidFromLiteral("{BB8C3223-CCFF-4E4D-86A6-EFBD915EF820}");
inline constexpr CLSID kClassIdWert = GuidFromLiteral("{F6265408-101D-44D6-811A-E43F2108F4E3}");
inline constexpr CLSID kClassIdWerte = GuidFromLiteral("{D914CA8A-097D-42A9-99CA-A92D0EB99C5D}");
inline constexpr CLSID kClassIdZeile = GuidFromLiteral("{ADB8CFC9-636A-48B9-B630-5EEABADD6877}");
inline constexpr CLSID kClassIdZeilen = GuidFromLiteral("{0CE792A0-76B0-437E-801C-8D6E78BB8405}");

// ProgIDs: library name, ".", class name.
inline constexpr const char* kProgIdAuswahlliste = "Corvane.Auswahlliste";
inline constexpr const char* kProgIdTechData = "Corvane.TechData";
inline constexpr const char* kProgIdFremdDaten = "Corvane.FremdDaten";

// ---- enumerations (32-bit) ----

// The list kinds: 0-2 asynchronous motors, 3-5 synchronous motors, 6-8 built-in torque motors,
// 9 linear synchronous motors, 10-12 built-in synchronous high-speed spindles; in each group of
// three the main-spindle, S1 and servo list.
enum Listenarten : int32_t {
  alHSP = 0,
  alS1 = 1,
  alServo = 2,
  alHSPSyn = 3,
  alS1Syn = 4,
  alServosyn = 5,
  alHSPQRV = 6,
  alS1QRV = 7,
  alServoQRV = 8,
  alServoRVJ = 9,
  alHSPQXZHS = 10,
  alS1QXZHS = 11,
  alServoQXZHS = 12,
};

enum Coolingtypes : int32_t {
  ctnone = 0,
  ctsurface = 1,
  ctliquid = 2,
};

// The kind of technical data a reader selects.
enum tdDatenart : int32_t {
  tdAlles = 0,
  tdvornnet = 1,
  tdTypenschilder = 2,
  tdAuswahldaten = 3,
  tdTarvel = 4,
  tdKundendienst = 5,
  tdDokumentation = 6,
  tdEntwicklung = 7,
  tdFeedbackdaten = 8,
  tdFertigungsdaten = 9,
  tdBlueBook = 10,
};

enum tdSercosLanguage : int32_t {
  tdGerman = 0,
  tdEnglish = 1,
};

// One field of a type-code mask; published for clients.
struct defTSFeld {
  int16_t Feldnummer = 0;
  int16_t Feldbeginn = 0;
  int16_t Feldlaenge = 0;
  VARIANT_BOOL relevant = VARIANT_FALSE;
};

// ---- collections and their items ----

// One technical data item of a type code; eight texts, all empty at creation.
class _Datenobjekt : public IDispatch {
public:
  static constexpr IID kInterfaceId = GuidFromLiteral("{133C18AD-F20F-4DAF-AF4B-4FA27BB6B38A}");

  [[nodiscard]] virtual HRESULT get_Feldname(BSTR* result) = 0;
  [[nodiscard]] virtual HRESULT put_Feldname(BSTR value) = 0;
  [[nodiscard]] virtual HRESULT get_Symbol(BSTR* result) = 0;
  [[nodiscard]] virtual HRESULT put_Symbol(BSTR value) = 0;
  [[nodiscard]] virtual HRESULT get_Wert(BSTR* result) = 0;
  [[nodiscard]] virtual HRESULT put_Wert(BSTR value) = 0;
  [[nodiscard]] virtual HRESULT get_Einheit(BSTR* result) = 0;
  [[nodiscard]] virtual HRESULT put_Einheit(BSTR value) = 0;
  [[nodiscard]] virtual HRESULT get_Definition(BSTR* result) = 0;
  [[nodiscard]] virtual HRESULT put_Definition(BSTR value) = 0;
  [[nodiscard]] virtual HRESULT get_Datenart(BSTR* result) = 0;
  [[nodiscard]] virtual HRESULT put_Datenart(BSTR value) = 0;
  [[nodiscard]] virtual HRESULT get_SercosID(BSTR* result) = 0;
  [[nodiscard]] virtual HRESULT put_SercosID(BSTR value) = 0;
  [[nodiscard]] virtual HRESULT get_Status(BSTR* result) = 0;
  [[nodiscard]] virtual HRESULT put_Status(BSTR value) = 0;

protected:
  ~_Datenobjekt() = default;
};

// The technical data of one type code: Datenobjekt items, keyed by item name (without case).
// get_Item of a position or key it does not hold fails with 0x80040CA0, source "ActiveData",
// description "Parameter '<key>' nicht gefunden!". Add under a key already held fails with
// 0x800A01C9 (duplicate key) and adds nothing; Remove of a missing item with 0x800A0005.
class _Daten : public IDispatch {
public:
  static constexpr IID kInterfaceId = GuidFromLiteral("{8187E0D9-EC3E-491C-BF25-BFC3F809AD53}");

  // The eight fields in this order, then the optional key (null or empty: no key).
  [[nodiscard]] virtual HRESULT Add(BSTR* SercosID, BSTR* Datenart, BSTR* Definition, BSTR* Einheit,
                                    BSTR* Wert, BSTR* Symbol, BSTR* Feldname, BSTR* Status, BSTR* sKey,
                                    _Datenobjekt** result) = 0;
  [[nodiscard]] virtual HRESULT get_Item(VARIANT* vntIndexKey, _Datenobjekt** result) = 0;
  [[nodiscard]] virtual HRESULT get_Count(int32_t* result) = 0;
  [[nodiscard]] virtual HRESULT Remove(VARIANT* vntIndexKey) = 0;
  // An enumerator over the items in their order (each element a VT_DISPATCH Variant).
  [[nodiscard]] virtual HRESULT get_NewEnum(IUnknown** result) = 0;

protected:
  ~_Daten() = default;
};

// The creatable twin of Daten: the same members and errors under an interface of its own.
class _FremdDaten : public IDispatch {
public:
  static constexpr IID kInterfaceId = GuidFromLiteral("{3089CC28-4EC8-455A-875E-D669D9AEF3A8}");

  [[nodiscard]] virtual HRESULT Add(BSTR* SercosID, BSTR* Datenart, BSTR* Definition, BSTR* Einheit,
                                    BSTR* Wert, BSTR* Symbol, BSTR* Feldname, BSTR* Status, BSTR* sKey,
                                    _Datenobjekt** result) = 0;
  [[nodiscard]] virtual HRESULT get_Item(VARIANT* vntIndexKey, _Datenobjekt** result) = 0;
  [[nodiscard]] virtual HRESULT get_Count(int32_t* result) = 0;
  [[nodiscard]] virtual HRESULT Remove(VARIANT* vntIndexKey) = 0;
  [[nodiscard]] virtual HRESULT get_NewEnum(IUnknown** result) = 0;

protected:
  ~_FremdDaten() = default;
};

// One value of a result row ("Contains a value within a row").
class _Wert : public IDispatch {
public:
  static constexpr IID kInterfaceId = GuidFromLiteral("{D935EBC3-1D4B-4E72-9534-FF8C4C439AE3}");

  [[nodiscard]] virtual HRESULT put_DigitsAfterDC(int32_t value) = 0;
  [[nodiscard]] virtual HRESULT get_DigitsAfterDC(int32_t* result) = 0;
  // The value is stored as a copy; a by-reference Variant is resolved.
  [[nodiscard]] virtual HRESULT put_Value(const VARIANT& value) = 0;
  [[nodiscard]] virtual HRESULT get_Value(VARIANT* result) = 0;
  [[nodiscard]] virtual HRESULT put_Unit(BSTR value) = 0;
  [[nodiscard]] virtual HRESULT get_Unit(BSTR* result) = 0;
  [[nodiscard]] virtual HRESULT put_Symbol(BSTR value) = 0;
  [[nodiscard]] virtual HRESULT get_Symbol(BSTR* result) = 0;
  [[nodiscard]] virtual HRESULT put_ElementName(BSTR value) = 0;
  [[nodiscard]] virtual HRESULT get_ElementName(BSTR* result) = 0;

protected:
  ~_Wert() = default;
};

// The values of one row. Missing positions and keys fail with 0x800A0005, a duplicate key with
// 0x800A01C9.
class _Werte : public IDispatch {
public:
  static constexpr IID kInterfaceId = GuidFromLiteral("{942324F8-B3D1-44D2-BF71-BDD70A1BD3E0}");

  // Value is copied (a reference resolved), so later changes of the caller's Variant do not
  // reach the row. DigitsAfterDC may be null (0).
  [[nodiscard]] virtual HRESULT Add(BSTR* ElementName, BSTR* Symbol, BSTR* Unit, VARIANT* Value,
                                    int32_t* DigitsAfterDC, BSTR* sKey, _Wert** result) = 0;
  [[nodiscard]] virtual HRESULT get_Item(VARIANT* vntIndexKey, _Wert** result) = 0;
  [[nodiscard]] virtual HRESULT get_Count(int32_t* result) = 0;
  [[nodiscard]] virtual HRESULT Remove(VARIANT* vntIndexKey) = 0;
  [[nodiscard]] virtual HRESULT get_NewEnum(IUnknown** result) = 0;

protected:
  ~_Werte() = default;
};

// One result row: its values and its variant number within one combination.
class _Zeile : public IDispatch {
public:
  static constexpr IID kInterfaceId = GuidFromLiteral("{D6A9EB6B-6A8D-46B4-A51A-DA23678FFB3B}");

  // The row's values; an empty Werte is created on the first read (also after a null was set).
  [[nodiscard]] virtual HRESULT get_Werte(_Werte** result) = 0;
  [[nodiscard]] virtual HRESULT putref_Werte(_Werte* value) = 0;
  [[nodiscard]] virtual HRESULT put_RowNumber(int32_t value) = 0;
  [[nodiscard]] virtual HRESULT get_RowNumber(int32_t* result) = 0;

protected:
  ~_Zeile() = default;
};

// The rows of a list run. Add and Addsort take the caller's row reference and set it to null
// afterwards (the collection keeps the row; the result is the same row), so each row is built in
// a fresh Zeile.
class _Zeilen : public IDispatch {
public:
  static constexpr IID kInterfaceId = GuidFromLiteral("{B8EA5B6D-87F1-4927-83AB-45E4E0770D0C}");

  // Like Add; a longbefore other than 0 inserts before the row now at that position.
  [[nodiscard]] virtual HRESULT Addsort(_Zeile** mZeile, BSTR* sKey, int32_t* longbefore,
                                        _Zeile** result) = 0;
  [[nodiscard]] virtual HRESULT Add(_Zeile** mZeile, BSTR* sKey, _Zeile** result) = 0;
  [[nodiscard]] virtual HRESULT get_Item(VARIANT* vntIndexKey, _Zeile** result) = 0;
  [[nodiscard]] virtual HRESULT get_Count(int32_t* result) = 0;
  [[nodiscard]] virtual HRESULT Remove(VARIANT* vntIndexKey) = 0;
  [[nodiscard]] virtual HRESULT get_NewEnum(IUnknown** result) = 0;

protected:
  ~_Zeilen() = default;
};

// ---- the selection class ----

// Integer is 16-bit, Double 64-bit, Boolean VARIANT_BOOL (true = -1).
class _Auswahlliste : public IDispatch {
public:
  static constexpr IID kInterfaceId = GuidFromLiteral("{3F8FF748-F994-4B19-A41C-02EA552DB34B}");

  [[nodiscard]] virtual HRESULT get_Sonderprodukte(int16_t* result) = 0;
  [[nodiscard]] virtual HRESULT put_Sonderprodukte(int16_t value) = 0;
  [[nodiscard]] virtual HRESULT get_Faktor_MMaxQRV1500(VARIANT* result) = 0;
  [[nodiscard]] virtual HRESULT put_Faktor_MMaxQRV1500(const VARIANT& value) = 0;
  [[nodiscard]] virtual HRESULT putref_Faktor_MMaxQRV1500(IDispatch* value) = 0;
  [[nodiscard]] virtual HRESULT get_Faktor_MMaxSyn1500(VARIANT* result) = 0;
  [[nodiscard]] virtual HRESULT put_Faktor_MMaxSyn1500(const VARIANT& value) = 0;
  [[nodiscard]] virtual HRESULT putref_Faktor_MMaxSyn1500(IDispatch* value) = 0;
  [[nodiscard]] virtual HRESULT get_Faktor_MMaxASyn1500(VARIANT* result) = 0;
  [[nodiscard]] virtual HRESULT put_Faktor_MMaxASyn1500(const VARIANT& value) = 0;
  [[nodiscard]] virtual HRESULT putref_Faktor_MMaxASyn1500(IDispatch* value) = 0;
  [[nodiscard]] virtual HRESULT get_Sprache(BSTR* result) = 0;
  [[nodiscard]] virtual HRESULT put_Sprache(BSTR value) = 0;
  [[nodiscard]] virtual HRESULT get_PWMFrequenz(int16_t* result) = 0;
  [[nodiscard]] virtual HRESULT put_PWMFrequenz(int16_t value) = 0;
  [[nodiscard]] virtual HRESULT get_Faktor_P_KB(double* result) = 0;
  [[nodiscard]] virtual HRESULT put_Faktor_P_KB(double value) = 0;
  [[nodiscard]] virtual HRESULT get_Faktor_KZ_10s(double* result) = 0;
  [[nodiscard]] virtual HRESULT put_Faktor_KZ_10s(double value) = 0;
  [[nodiscard]] virtual HRESULT get_Faktor_KZ_60s(double* result) = 0;
  [[nodiscard]] virtual HRESULT put_Faktor_KZ_60s(double value) = 0;
  [[nodiscard]] virtual HRESULT get_KZ_10s_Faktor(double* result) = 0;
  [[nodiscard]] virtual HRESULT put_KZ_10s_Faktor(double value) = 0;
  [[nodiscard]] virtual HRESULT get_KZ_60s_Faktor(double* result) = 0;
  [[nodiscard]] virtual HRESULT put_KZ_60s_Faktor(double value) = 0;
  [[nodiscard]] virtual HRESULT get_KZ_10s_Faktor_QRV(double* result) = 0;
  [[nodiscard]] virtual HRESULT put_KZ_10s_Faktor_QRV(double value) = 0;
  [[nodiscard]] virtual HRESULT get_KZ_60s_Faktor_QRV(double* result) = 0;
  [[nodiscard]] virtual HRESULT put_KZ_60s_Faktor_QRV(double value) = 0;
  [[nodiscard]] virtual HRESULT get_fUmgeb(double* result) = 0;
  [[nodiscard]] virtual HRESULT put_fUmgeb(double value) = 0;
  [[nodiscard]] virtual HRESULT get_fUmgeb_Regler(double* result) = 0;
  [[nodiscard]] virtual HRESULT put_fUmgeb_Regler(double value) = 0;
  [[nodiscard]] virtual HRESULT get_Betriebsdrehzahl(int16_t* result) = 0;
  [[nodiscard]] virtual HRESULT put_Betriebsdrehzahl(int16_t value) = 0;
  [[nodiscard]] virtual HRESULT get_BeschlVerm(double* result) = 0;
  [[nodiscard]] virtual HRESULT put_BeschlVerm(double value) = 0;
  [[nodiscard]] virtual HRESULT get_Ueberlastfaehigkeit(double* result) = 0;
  [[nodiscard]] virtual HRESULT put_Ueberlastfaehigkeit(double value) = 0;
  [[nodiscard]] virtual HRESULT get_ASYServoKBUeberl(double* result) = 0;
  [[nodiscard]] virtual HRESULT put_ASYServoKBUeberl(double value) = 0;
  [[nodiscard]] virtual HRESULT get_Spannung(double* result) = 0;
  [[nodiscard]] virtual HRESULT put_Spannung(double value) = 0;
  [[nodiscard]] virtual HRESULT get_SpannungsToleranz(double* result) = 0;
  [[nodiscard]] virtual HRESULT put_SpannungsToleranz(double value) = 0;
  [[nodiscard]] virtual HRESULT get_Trace(VARIANT_BOOL* result) = 0;
  [[nodiscard]] virtual HRESULT put_Trace(VARIANT_BOOL value) = 0;
  [[nodiscard]] virtual HRESULT get_f_satt_YVN(double* result) = 0;
  [[nodiscard]] virtual HRESULT put_f_satt_YVN(double value) = 0;
  [[nodiscard]] virtual HRESULT get_f_satt_JQD_H(double* result) = 0;
  [[nodiscard]] virtual HRESULT put_f_satt_JQD_H(double value) = 0;
  [[nodiscard]] virtual HRESULT get_f_satt_JQD_L(double* result) = 0;
  [[nodiscard]] virtual HRESULT put_f_satt_JQD_L(double value) = 0;
  [[nodiscard]] virtual HRESULT get_f_satt_XWG(double* result) = 0;
  [[nodiscard]] virtual HRESULT put_f_satt_XWG(double value) = 0;
  [[nodiscard]] virtual HRESULT get_FremdDSN(BSTR* result) = 0;
  [[nodiscard]] virtual HRESULT put_FremdDSN(BSTR value) = 0;
  [[nodiscard]] virtual HRESULT get_ZeilenNummer(double* result) = 0;
  [[nodiscard]] virtual HRESULT put_ZeilenNummer(double value) = 0;
  [[nodiscard]] virtual HRESULT get_CoolingType(Coolingtypes* result) = 0;
  [[nodiscard]] virtual HRESULT put_CoolingType(Coolingtypes value) = 0;
  [[nodiscard]] virtual HRESULT get_MitZusatz(VARIANT_BOOL* result) = 0;
  [[nodiscard]] virtual HRESULT put_MitZusatz(VARIANT_BOOL value) = 0;
  [[nodiscard]] virtual HRESULT get_dT_100K(VARIANT_BOOL* result) = 0;
  [[nodiscard]] virtual HRESULT put_dT_100K(VARIANT_BOOL value) = 0;
  [[nodiscard]] virtual HRESULT get_ErrorString(BSTR* result) = 0;
  [[nodiscard]] virtual HRESULT put_ErrorString(BSTR value) = 0;
  [[nodiscard]] virtual HRESULT get_QRT_auswahl(BSTR* result) = 0;
  [[nodiscard]] virtual HRESULT put_QRT_auswahl(BSTR value) = 0;
  [[nodiscard]] virtual HRESULT get_Mekasto(VARIANT_BOOL* result) = 0;
  [[nodiscard]] virtual HRESULT put_Mekasto(VARIANT_BOOL value) = 0;
  [[nodiscard]] virtual HRESULT put_RVJAnordnung(BSTR* value) = 0;
  [[nodiscard]] virtual HRESULT get_RVJAnordnung(BSTR* result) = 0;
  // Accepts "400", "1,5", "1500" and "3000" (the last two are stored as "1,5"); any other text
  // fails with 0x800404D0, source "ErzeugeListe", and keeps the stored class.
  [[nodiscard]] virtual HRESULT put_Beschleunigungszeit(BSTR* value) = 0;
  [[nodiscard]] virtual HRESULT get_Beschleunigungszeit(BSTR* result) = 0;
  [[nodiscard]] virtual HRESULT get_motor(BSTR* result) = 0;
  [[nodiscard]] virtual HRESULT put_motor(BSTR* value) = 0;
  [[nodiscard]] virtual HRESULT get_Regler(BSTR* result) = 0;
  [[nodiscard]] virtual HRESULT put_Regler(BSTR* value) = 0;
  // The get gives "N/A" while no component is stored.
  [[nodiscard]] virtual HRESULT get_Zusatzkomponente(BSTR* result) = 0;
  [[nodiscard]] virtual HRESULT put_Zusatzkomponente(BSTR* value) = 0;
  [[nodiscard]] virtual HRESULT get_Versorgung(BSTR* result) = 0;
  [[nodiscard]] virtual HRESULT put_Versorgung(BSTR* value) = 0;
  [[nodiscard]] virtual HRESULT get_Zusatz_BW(BSTR* result) = 0;
  [[nodiscard]] virtual HRESULT put_Zusatz_BW(BSTR* value) = 0;
  // The rows held by the object; an empty Zeilen is created on the first read.
  [[nodiscard]] virtual HRESULT get_Zeilen(_Zeilen** result) = 0;
  [[nodiscard]] virtual HRESULT putref_Zeilen(_Zeilen* value) = 0;
  [[nodiscard]] virtual HRESULT ErzeugeGraphString(BSTR motor, BSTR Regler, BSTR Versorgung,
                                                   Listenarten* listenart, double* Zeile, BSTR* zusatzkomp,
                                                   BSTR* result) = 0;
  [[nodiscard]] virtual HRESULT ErzeugeGraph(BSTR motor, BSTR Regler, BSTR Versorgung, Listenarten* listenart,
                                             double* Zeile, BSTR* zusatzkomp, SAFEARRAY** result) = 0;
  [[nodiscard]] virtual HRESULT ErzeugeListe(BSTR motor, BSTR Regler, BSTR Versorgung, Listenarten listenart,
                                             BSTR* Zusatz, _Zeilen** result) = 0;
  // Opens the technical database named by Datenbankname (a file in the library's folder) for
  // this object and sets the start defaults. A database that does not open fails the call with
  // the database's error (source and description); the defaults are then not set.
  [[nodiscard]] virtual HRESULT Ini_Offline_SQLite() = 0;
  [[nodiscard]] virtual HRESULT GeneriereZusatz(BSTR* prods, VARIANT* arrzusatz) = 0;
  // A new Zeilen with the rows of col sorted by the numbers under the two value keys; on any
  // failure the result is col itself, unchanged.
  [[nodiscard]] virtual HRESULT SortItemCollection(_Zeilen** col, BSTR strPropertyName, BSTR strPropertyName1,
                                                   _Zeilen** result) = 0;
  // The three search calls report a failure through result false and ErrorString ("<name>: "
  // and the description); their HRESULT stays S_OK then.
  [[nodiscard]] virtual HRESULT FindeKombinationen(SAFEARRAY** Zeilenwerte, BSTR motor, BSTR Regler,
                                                   BSTR Versorgung, Listenarten listenart,
                                                   VARIANT_BOOL* result) = 0;
  [[nodiscard]] virtual HRESULT BerechneArbeitspunkte(BSTR Drehzahl, SAFEARRAY** Drehmomente, BSTR motor,
                                                      BSTR Regler, BSTR Versorgung, Listenarten listenart,
                                                      VARIANT_BOOL* result) = 0;
  [[nodiscard]] virtual HRESULT BerechneKennlinie(SAFEARRAY** kennlinie, BSTR motor, BSTR Regler,
                                                  BSTR Versorgung, Listenarten listenart,
                                                  VARIANT_BOOL* result) = 0;
  // The type codes offered for the short type KT, joined by ":". Never fails: an empty answer
  // sets ErrorString "Fehler bei HoleTypenschluessel".
  [[nodiscard]] virtual HRESULT HoleTypenschluessel(VARIANT* KT, VARIANT* MotorFamilie,
                                                    VARIANT* Antriebsfamilie, BSTR* result) = 0;
  // The controllers of the ":"-separated list that are run with their additional component,
  // joined by ":"; a controller of no family with rules of its own brings back the whole list,
  // followed by the qualifying controllers after it. Raises no error of its own.
  [[nodiscard]] virtual HRESULT ReglerZusatz(BSTR Regler, BSTR* result) = 0;
  [[nodiscard]] virtual HRESULT IsInArray(VARIANT* Value, VARIANT* arr, VARIANT* bCint, VARIANT* result) = 0;
  [[nodiscard]] virtual HRESULT get_direkte_Antriebsauswahl(VARIANT_BOOL* result) = 0;
  [[nodiscard]] virtual HRESULT put_direkte_Antriebsauswahl(VARIANT_BOOL value) = 0;
  [[nodiscard]] virtual HRESULT get_Datenbankname(BSTR* result) = 0;
  [[nodiscard]] virtual HRESULT put_Datenbankname(BSTR value) = 0;
  [[nodiscard]] virtual HRESULT get_Faktor_MMaxZRK1500(VARIANT* result) = 0;
  [[nodiscard]] virtual HRESULT put_Faktor_MMaxZRK1500(const VARIANT& value) = 0;
  [[nodiscard]] virtual HRESULT putref_Faktor_MMaxZRK1500(IDispatch* value) = 0;
  [[nodiscard]] virtual HRESULT get_KZ_10s_Faktor_ZRK(double* result) = 0;
  [[nodiscard]] virtual HRESULT put_KZ_10s_Faktor_ZRK(double value) = 0;
  [[nodiscard]] virtual HRESULT get_KZ_60s_Faktor_ZRK(double* result) = 0;
  [[nodiscard]] virtual HRESULT put_KZ_60s_Faktor_ZRK(double value) = 0;
  [[nodiscard]] virtual HRESULT ErzeugeArrayHSPQXZHS(double Mpeak_rgha, double Maximaldrehmoment,
                                                     double n_grenz_UdC, double MD_n2_540V_DC_Umgeb,
                                                     double n2_Udc, double n_max_ha, double P_KB3,
                                                     double Mkb_ha, double P_KB30, double Md_ha,
                                                     double n_kn_ha_hilf, double P_DC, int16_t Drehzahl,
                                                     SAFEARRAY** result) = 0;
  [[nodiscard]] virtual HRESULT get_YD_Umschaltung(VARIANT_BOOL* result) = 0;
  [[nodiscard]] virtual HRESULT put_YD_Umschaltung(VARIANT_BOOL value) = 0;
  [[nodiscard]] virtual HRESULT get_Anbauart(BSTR* result) = 0;
  [[nodiscard]] virtual HRESULT put_Anbauart(BSTR value) = 0;
  [[nodiscard]] virtual HRESULT get_decChar(BSTR* result) = 0;
  [[nodiscard]] virtual HRESULT put_decChar(BSTR value) = 0;
  [[nodiscard]] virtual HRESULT get_notDecChar(BSTR* result) = 0;
  [[nodiscard]] virtual HRESULT put_notDecChar(BSTR value) = 0;
  // The text as a number: every notDecChar becomes decChar, a leading decChar gets a "0" in
  // front, the empty text is 0; a text that is then no number fails with 0x800A000D.
  [[nodiscard]] virtual HRESULT str2Dbl(BSTR* text, double* result) = 0;
  [[nodiscard]] virtual HRESULT get_dT_60K_getriebe(VARIANT_BOOL* result) = 0;
  [[nodiscard]] virtual HRESULT put_dT_60K_getriebe(VARIANT_BOOL value) = 0;

protected:
  ~_Auswahlliste() = default;
};
