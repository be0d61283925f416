// Auswahlliste.h - the selection class: every setting of a selection and the calls that use them.
//
// The sizing program creates one object ("Corvane.Auswahlliste"), sets Datenbankname, calls
// Ini_Offline_SQLite once, then sets properties and calls methods, all from its one worker
// thread and one call at a time; the object holds no lock.
//
// Lifecycle:
//   1. Created: every setting 0, empty or false; no connection.
//   2. Ini_Offline_SQLite: makes the object's technical-data object and opens the database file
//      in the library's folder with it, then sets the start defaults and opens the object's own
//      connection; a database that does not open fails the call with the database's error and
//      nothing after the open is set. Calling it again replaces both and sets the defaults again.
//   3. Each list run, curve and working-point calculation starts with SetzeStandardwerte, which
//      overwrites the factor settings for the list kind, so a caller cannot keep other values
//      for them across a run.
// Plain properties store what they are given; the code-bearing ones (Beschleunigungszeit,
// RVJAnordnung, the five product codes) keep their own rules. Every failure is an HRESULT with
// the thread's error information; non-fatal problems of a run collect in ErrorString.
#pragma once

#include "platform/automation/ClassRegistry.h"
#include "platform/automation/SafeArray.h"
#include "selection-library/interface/CorvaneTypeLibrary.h"
#include "selection-library/interface/DatabaseSetup.h"
#include "selection-library/techdata/CTechData.h"

#include <array>
#include <cstdint>
#include <initializer_list>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

// The error of an acceleration-time class the library does not know.
inline constexpr int32_t kErrorInvalidAccelerationTime = kObjectErrorBase + 1232;  // 0x800404D0
// The errors of the list run, of loading product data and of a curve.
inline constexpr int32_t kErrorListGeneration = kObjectErrorBase + 1002;  // 0x800403EA
inline constexpr int32_t kErrorLoadingData = kObjectErrorBase + 1324;     // 0x8004052C
// The error of a row builder.
inline constexpr int32_t kErrorRowBuilder = kObjectErrorBase + 1345;  // 0x80040541
// The S1 row builder's answer that an overload class leaves the motor no torque-forming current.
inline constexpr int32_t kErrorS1NoTorqueCurrent = kObjectErrorBase + 1900;  // 0x8004076C
// A servo row builder's answer that a variant, or the controller and supply pair, is not one it
// serves (no row).
inline constexpr int32_t kErrorRowNotServed = -1;
// The error of an S1 curve asked for without its row number.
inline constexpr int32_t kErrorRowNumberMissing = kObjectErrorBase + 1045;  // 0x80040415

class CAuswahlliste;
class CSQLiteConnection;
struct SHSPSynSweep;
struct SHSPSweepChains;
struct SS1SweepChains;
struct SAsyncMotorConstants;
struct SServoSweepChains;
struct SS1SynSweep;
struct SHSPQXZHSCurveArguments;
struct SS1QXZHSCurveArguments;
struct SServoQXZHSCurveArguments;
class CTypeCodeListTexts;

// One call of a row builder: the curve array it replaces, the rows it may add to with their
// running number, and the row variant (0 in the list run). curveRead is false where the caller
// never reads kennlinie (the list run): a builder may then leave it as it was, as long as it
// raises whatever making the curve would have raised.
struct SRowBuilderCall {
  CSafeArrayPtr& kennlinie;
  _Zeilen& zeilen;
  int16_t& zeilenNr;
  double variant;
  bool curveRead = true;
};
// The row builder of one list kind; a failure raises kErrorRowBuilder.
using RowBuilderFunction = void (*)(CAuswahlliste& selection, SRowBuilderCall& call);
// The list kinds 0-12, each with its row builder.
inline constexpr int32_t kListKindCount = 13;

// Not final: the client's tests serve a class derived from it that throws from chosen calls.
class CAuswahlliste : public CDispatchObject<_Auswahlliste> {
public:
  CAuswahlliste();
  ~CAuswahlliste() override;

  // ---- library-internal operations (not in the interface) ----

  // Overwrites the factor settings for the list kind (kinds outside 0-12 leave Faktor_P_KB
  // as it is). Never fails.
  void SetzeStandardwerte(int32_t listenart);
  // decChar and notDecChar from the decimal-separator setting of the system.
  void HoleDezimaltrenner();
  // str2Dbl: raises type mismatch (13) for a text that is no number, overflow (6) beyond the
  // double range.
  double TextToDouble(std::u16string_view text) const;
  // The let of Beschleunigungszeit; raises kErrorInvalidAccelerationTime for an unknown class.
  void SetAccelerationTimeClass(std::u16string_view text);
  // The description of a message key in the language Sprache.
  std::string TranslatedText(std::string_view key) const;

  // What Ini_Offline_SQLite set up: the database path and the object's connection (null before).
  const std::string& Datenbankpfad() const { return m_datenbankpfad; }
  const CDatabaseConnection* Verbindung() const;
  // The object's private technical-data object (null before Ini_Offline_SQLite).
  CTechData* TechData() const { return m_techData.Get(); }
  // How many data collections the object has read through its technical-data object.
  int32_t TechDataReadCount() const { return m_techDataReadCount; }

  // ---- _Auswahlliste ----

  [[nodiscard]] HRESULT get_Sonderprodukte(int16_t* result) override;
  [[nodiscard]] HRESULT put_Sonderprodukte(int16_t value) override;
  [[nodiscard]] HRESULT get_Faktor_MMaxQRV1500(VARIANT* result) override;
  [[nodiscard]] HRESULT put_Faktor_MMaxQRV1500(const VARIANT& value) override;
  [[nodiscard]] HRESULT putref_Faktor_MMaxQRV1500(IDispatch* value) override;
  [[nodiscard]] HRESULT get_Faktor_MMaxSyn1500(VARIANT* result) override;
  [[nodiscard]] HRESULT put_Faktor_MMaxSyn1500(const VARIANT& value) override;
  [[nodiscard]] HRESULT putref_Faktor_MMaxSyn1500(IDispatch* value) override;
  [[nodiscard]] HRESULT get_Faktor_MMaxASyn1500(VARIANT* result) override;
  [[nodiscard]] HRESULT put_Faktor_MMaxASyn1500(const VARIANT& value) override;
  [[nodiscard]] HRESULT putref_Faktor_MMaxASyn1500(IDispatch* value) override;
  [[nodiscard]] HRESULT get_Sprache(BSTR* result) override;
  [[nodiscard]] HRESULT put_Sprache(BSTR value) override;
  [[nodiscard]] HRESULT get_PWMFrequenz(int16_t* result) override;
  [[nodiscard]] HRESULT put_PWMFrequenz(int16_t value) override;
  [[nodiscard]] HRESULT get_Faktor_P_KB(double* result) override;
  [[nodiscard]] HRESULT put_Faktor_P_KB(double value) override;
  [[nodiscard]] HRESULT get_Faktor_KZ_10s(double* result) override;
  [[nodiscard]] HRESULT put_Faktor_KZ_10s(double value) override;
  [[nodiscard]] HRESULT get_Faktor_KZ_60s(double* result) override;
  [[nodiscard]] HRESULT put_Faktor_KZ_60s(double value) override;
  [[nodiscard]] HRESULT get_KZ_10s_Faktor(double* result) override;
  [[nodiscard]] HRESULT put_KZ_10s_Faktor(double value) override;
  [[nodiscard]] HRESULT get_KZ_60s_Faktor(double* result) override;
  [[nodiscard]] HRESULT put_KZ_60s_Faktor(double value) override;
  [[nodiscard]] HRESULT get_KZ_10s_Faktor_QRV(double* result) override;
  [[nodiscard]] HRESULT put_KZ_10s_Faktor_QRV(double value) override;
  [[nodiscard]] HRESULT get_KZ_60s_Faktor_QRV(double* result) override;
  [[nodiscard]] HRESULT put_KZ_60s_Faktor_QRV(double value) override;
  [[nodiscard]] HRESULT get_fUmgeb(double* result) override;
  [[nodiscard]] HRESULT put_fUmgeb(double value) override;
  [[nodiscard]] HRESULT get_fUmgeb_Regler(double* result) override;
  [[nodiscard]] HRESULT put_fUmgeb_Regler(double value) override;
  [[nodiscard]] HRESULT get_Betriebsdrehzahl(int16_t* result) override;
  [[nodiscard]] HRESULT put_Betriebsdrehzahl(int16_t value) override;
  [[nodiscard]] HRESULT get_BeschlVerm(double* result) override;
  [[nodiscard]] HRESULT put_BeschlVerm(double value) override;
  [[nodiscard]] HRESULT get_Ueberlastfaehigkeit(double* result) override;
  [[nodiscard]] HRESULT put_Ueberlastfaehigkeit(double value) override;
  [[nodiscard]] HRESULT get_ASYServoKBUeberl(double* result) override;
  [[nodiscard]] HRESULT put_ASYServoKBUeberl(double value) override;
  [[nodiscard]] HRESULT get_Spannung(double* result) override;
  [[nodiscard]] HRESULT put_Spannung(double value) override;
  [[nodiscard]] HRESULT get_SpannungsToleranz(double* result) override;
  [[nodiscard]] HRESULT put_SpannungsToleranz(double value) override;
  [[nodiscard]] HRESULT get_Trace(VARIANT_BOOL* result) override;
  [[nodiscard]] HRESULT put_Trace(VARIANT_BOOL value) override;
  [[nodiscard]] HRESULT get_f_satt_YVN(double* result) override;
  [[nodiscard]] HRESULT put_f_satt_YVN(double value) override;
  [[nodiscard]] HRESULT get_f_satt_JQD_H(double* result) override;
  [[nodiscard]] HRESULT put_f_satt_JQD_H(double value) override;
  [[nodiscard]] HRESULT get_f_satt_JQD_L(double* result) override;
  [[nodiscard]] HRESULT put_f_satt_JQD_L(double value) override;
  [[nodiscard]] HRESULT get_f_satt_XWG(double* result) override;
  [[nodiscard]] HRESULT put_f_satt_XWG(double value) override;
  [[nodiscard]] HRESULT get_FremdDSN(BSTR* result) override;
  [[nodiscard]] HRESULT put_FremdDSN(BSTR value) override;
  [[nodiscard]] HRESULT get_ZeilenNummer(double* result) override;
  [[nodiscard]] HRESULT put_ZeilenNummer(double value) override;
  [[nodiscard]] HRESULT get_CoolingType(Coolingtypes* result) override;
  [[nodiscard]] HRESULT put_CoolingType(Coolingtypes value) override;
  [[nodiscard]] HRESULT get_MitZusatz(VARIANT_BOOL* result) override;
  [[nodiscard]] HRESULT put_MitZusatz(VARIANT_BOOL value) override;
  [[nodiscard]] HRESULT get_dT_100K(VARIANT_BOOL* result) override;
  [[nodiscard]] HRESULT put_dT_100K(VARIANT_BOOL value) override;
  [[nodiscard]] HRESULT get_ErrorString(BSTR* result) override;
  [[nodiscard]] HRESULT put_ErrorString(BSTR value) override;
  [[nodiscard]] HRESULT get_QRT_auswahl(BSTR* result) override;
  [[nodiscard]] HRESULT put_QRT_auswahl(BSTR value) override;
  [[nodiscard]] HRESULT get_Mekasto(VARIANT_BOOL* result) override;
  [[nodiscard]] HRESULT put_Mekasto(VARIANT_BOOL value) override;
  [[nodiscard]] HRESULT put_RVJAnordnung(BSTR* value) override;
  [[nodiscard]] HRESULT get_RVJAnordnung(BSTR* result) override;
  [[nodiscard]] HRESULT put_Beschleunigungszeit(BSTR* value) override;
  [[nodiscard]] HRESULT get_Beschleunigungszeit(BSTR* result) override;
  [[nodiscard]] HRESULT get_motor(BSTR* result) override;
  [[nodiscard]] HRESULT put_motor(BSTR* value) override;
  [[nodiscard]] HRESULT get_Regler(BSTR* result) override;
  [[nodiscard]] HRESULT put_Regler(BSTR* value) override;
  [[nodiscard]] HRESULT get_Zusatzkomponente(BSTR* result) override;
  [[nodiscard]] HRESULT put_Zusatzkomponente(BSTR* value) override;
  [[nodiscard]] HRESULT get_Versorgung(BSTR* result) override;
  [[nodiscard]] HRESULT put_Versorgung(BSTR* value) override;
  [[nodiscard]] HRESULT get_Zusatz_BW(BSTR* result) override;
  [[nodiscard]] HRESULT put_Zusatz_BW(BSTR* value) override;
  [[nodiscard]] HRESULT get_Zeilen(_Zeilen** result) override;
  [[nodiscard]] HRESULT putref_Zeilen(_Zeilen* value) override;
  [[nodiscard]] HRESULT ErzeugeGraphString(BSTR motor, BSTR Regler, BSTR Versorgung, Listenarten* listenart,
                                           double* Zeile, BSTR* zusatzkomp, BSTR* result) override;
  [[nodiscard]] HRESULT ErzeugeGraph(BSTR motor, BSTR Regler, BSTR Versorgung, Listenarten* listenart,
                                     double* Zeile, BSTR* zusatzkomp, SAFEARRAY** result) override;
  [[nodiscard]] HRESULT ErzeugeListe(BSTR motor, BSTR Regler, BSTR Versorgung, Listenarten listenart,
                                     BSTR* Zusatz, _Zeilen** result) override;
  [[nodiscard]] HRESULT Ini_Offline_SQLite() override;
  [[nodiscard]] HRESULT GeneriereZusatz(BSTR* prods, VARIANT* arrzusatz) override;
  [[nodiscard]] HRESULT SortItemCollection(_Zeilen** col, BSTR strPropertyName, BSTR strPropertyName1,
                                           _Zeilen** result) override;
  [[nodiscard]] HRESULT FindeKombinationen(SAFEARRAY** Zeilenwerte, BSTR motor, BSTR Regler, BSTR Versorgung,
                                           Listenarten listenart, VARIANT_BOOL* result) override;
  [[nodiscard]] HRESULT BerechneArbeitspunkte(BSTR Drehzahl, SAFEARRAY** Drehmomente, BSTR motor, BSTR Regler,
                                              BSTR Versorgung, Listenarten listenart,
                                              VARIANT_BOOL* result) override;
  [[nodiscard]] HRESULT BerechneKennlinie(SAFEARRAY** kennlinie, BSTR motor, BSTR Regler, BSTR Versorgung,
                                          Listenarten listenart, VARIANT_BOOL* result) override;
  [[nodiscard]] HRESULT HoleTypenschluessel(VARIANT* KT, VARIANT* MotorFamilie, VARIANT* Antriebsfamilie,
                                            BSTR* result) override;
  [[nodiscard]] HRESULT ReglerZusatz(BSTR Regler, BSTR* result) override;
  [[nodiscard]] HRESULT IsInArray(VARIANT* Value, VARIANT* arr, VARIANT* bCint, VARIANT* result) override;
  [[nodiscard]] HRESULT get_direkte_Antriebsauswahl(VARIANT_BOOL* result) override;
  [[nodiscard]] HRESULT put_direkte_Antriebsauswahl(VARIANT_BOOL value) override;
  [[nodiscard]] HRESULT get_Datenbankname(BSTR* result) override;
  [[nodiscard]] HRESULT put_Datenbankname(BSTR value) override;
  [[nodiscard]] HRESULT get_Faktor_MMaxZRK1500(VARIANT* result) override;
  [[nodiscard]] HRESULT put_Faktor_MMaxZRK1500(const VARIANT& value) override;
  [[nodiscard]] HRESULT putref_Faktor_MMaxZRK1500(IDispatch* value) override;
  [[nodiscard]] HRESULT get_KZ_10s_Faktor_ZRK(double* result) override;
  [[nodiscard]] HRESULT put_KZ_10s_Faktor_ZRK(double value) override;
  [[nodiscard]] HRESULT get_KZ_60s_Faktor_ZRK(double* result) override;
  [[nodiscard]] HRESULT put_KZ_60s_Faktor_ZRK(double value) override;
  [[nodiscard]] HRESULT ErzeugeArrayHSPQXZHS(double Mpeak_rgha, double Maximaldrehmoment, double n_grenz_UdC,
                                             double MD_n2_540V_DC_Umgeb, double n2_Udc, double n_max_ha,
                                             double P_KB3, double Mkb_ha, double P_KB30, double Md_ha,
                                             double n_kn_ha_hilf, double P_DC, int16_t Drehzahl,
                                             SAFEARRAY** result) override;
  [[nodiscard]] HRESULT get_YD_Umschaltung(VARIANT_BOOL* result) override;
  [[nodiscard]] HRESULT put_YD_Umschaltung(VARIANT_BOOL value) override;
  [[nodiscard]] HRESULT get_Anbauart(BSTR* result) override;
  [[nodiscard]] HRESULT put_Anbauart(BSTR value) override;
  [[nodiscard]] HRESULT get_decChar(BSTR* result) override;
  [[nodiscard]] HRESULT put_decChar(BSTR value) override;
  [[nodiscard]] HRESULT get_notDecChar(BSTR* result) override;
  [[nodiscard]] HRESULT put_notDecChar(BSTR value) override;
  [[nodiscard]] HRESULT str2Dbl(BSTR* text, double* result) override;
  [[nodiscard]] HRESULT get_dT_60K_getriebe(VARIANT_BOOL* result) override;
  [[nodiscard]] HRESULT put_dT_60K_getriebe(VARIANT_BOOL value) override;

private:
  // The tests reach the private routines through this hook.
  friend class CAuswahllisteTestAccess;
  // The built-in torque motors' limit-curve sweeps and row builders.
  friend class CQRVSweeps;
  friend class CHSPQRVRowBuilder;
  friend class CS1QRVRowBuilder;
  friend class CServoQRVRowBuilder;
  friend class CServoRVJRowBuilder;
  // The further synchronous family's sweeps, motor model and closing columns.
  friend class CZRKSweeps;
  friend class CZRKMotorModel;
  friend class CZRKClosingColumns;
  // The row builders and their shared columns read the loaded data and settings.
  friend class CRowBuilderFrame;
  friend class CServoSynRowBuilder;
  friend class CHSPSynRowBuilder;
  friend class CHSPRowBuilder;
  friend struct SAsyncSweepInput;
  friend class CS1RowBuilder;
  friend class CServoRowBuilder;
  friend SAsyncMotorConstants ReadAsyncMotorConstants(const CAuswahlliste& selection);
  friend class CS1SynRowBuilder;
  friend class CHSPQXZHSRowBuilder;
  friend class CS1QXZHSRowBuilder;
  friend class CServoQXZHSRowBuilder;
  friend class CHighSpeedMotorModel;
  friend class CHighSpeedClosingColumns;

  // IsInArray: the second pass builds the stored pattern on a technical-data object of its own,
  // opened into patternObject when it is still empty, so the look-ups of one call share it.
  bool ValueIsInArray(VARIANT& value, const VARIANT& arr, const VARIANT& integerFlag,
                      CInterfacePtr<CTechData>& patternObject, const CTypeCodeListTexts* listTexts = nullptr);

  // ---- loading product data (AuswahllisteLoading.cpp) ----

  // The setters of the code properties. Each loads nothing when the code equals the stored one.
  // Motor, controller and supply read and derive into locals and store code, data and derived
  // values together at the end; any failure raises kErrorLoadingData with the setter's source
  // and the failure's description and leaves the object as it was. The braking resistor's
  // failures reach the caller as they came.
  void SetMotor(std::u16string_view code);
  void SetRegler(std::u16string_view code);
  void SetZusatzkomponente(std::u16string_view component);
  void SetVersorgung(std::u16string_view code);
  void SetZusatzBW(std::u16string_view code);
  // Sets checkwerte false and hands Sprache on before each call of the technical-data object;
  // raises object-not-set (91) before Ini_Offline_SQLite.
  CTechData& PreparedTechData() const;
  // ReadDataCollection (oldValues empty) or ReadDataCollectionII with the flag; raises what the
  // reader reported. Within a request a collection read before is handed out again.
  CInterfacePtr<_Daten> ReadProductData(std::u16string_view code, tdDatenart kind,
                                        std::u16string_view component, std::optional<bool> oldValues);
  CInterfacePtr<_Daten> ReadProductDataFromTechData(std::u16string_view code, tdDatenart kind,
                                                    std::u16string_view component,
                                                    std::optional<bool> oldValues);
  // QXZIsHighSpeed of the first six characters of the code.
  bool IsHighSpeedMotor(std::u16string_view code) const;

  // A list request reads the same supply for every candidate and the same motors in every run,
  // while the database and the object's language stay as they are. For the life of a scope the
  // object keeps the collections ReadProductData read and hands them out again, and its
  // technical-data object keeps what it read (CTechData::BeginRequest); the outermost scope's
  // end forgets both. The kept collections are only read, never changed.
  struct SProductDataMemory;
  //
  // A list run (FindeKombinationen, ErzeugeListe) also reads through one read transaction of the
  // technical-data object (CTechData::BeginReadTransaction), so its thousands of reads take the
  // file's lock once and see one state of it; the scope's end, however it comes, ends it.
  class CRequestScope {
  public:
    enum class EReads { kEach, kOneReadTransaction };
    explicit CRequestScope(CAuswahlliste& selection, EReads reads = EReads::kEach);
    CRequestScope(const CRequestScope&) = delete;
    CRequestScope& operator=(const CRequestScope&) = delete;
    ~CRequestScope();

  private:
    // The outermost scope takes the collections the last request kept, when they fit this one,
    // and keeps this request's for the next one.
    void TakeKeptProductData();
    void KeepProductData() noexcept;

    CAuswahlliste& m_selection;
    // The technical-data object the request began on (null before Ini_Offline_SQLite).
    CInterfacePtr<CTechData> m_techData;
    bool m_readTransaction;
    // The state of the file the outermost scope's read transaction began on (null for none).
    std::shared_ptr<const CKeptReadValue> m_fileState;
  };

  // ---- components and table routines (AuswahllisteComponents.cpp) ----

  // The component entries of the ":"-list of products (one text per entry, "" for none); a
  // product of the rule that offers two components is entered twice into prods.
  static std::vector<std::u16string> ComponentsOfProducts(std::u16string& prods);
  // Inline, since the curve sweeps take them at every point. "v >= m is false" keeps the earlier
  // of equal values, and a NaN wins.
  static double Min3(double a, double b, double c) { return Min4(a, b, c, c); }
  static double Min4(double a, double b, double c, double d) {
    double smallest = a;
    for (double value : {b, c, d}) {
      if (!(value >= smallest)) smallest = value;
    }
    return smallest;
  }
  static double Max2(double a, double b) { return a > b ? a : b; }
  // The largest value of one column of a two-dimensional Double table, never below 0. A column
  // outside the second dimension raises subscript out of range (9).
  static double MaxTabellenzeile(const SAFEARRAY* table, int32_t column);
  // The position of the value in an ascending column (-1 before the first row, the last row
  // past the end); mode false looks for an equal value first.
  static int32_t SucheTabellenindex(const SAFEARRAY* table, int32_t column, double value, bool mode);
  // The type-code letter of the cooling type ("N", "S", "F", else "").
  std::u16string KuehlartKennbuchstabe() const;
  // Whether the type code's first three characters are the code of the series role and its
  // twelfth character is "2" (a shorter code has none). The code of the role is always looked
  // up, so a table without it raises as CProductCodeTable::Code does.
  static bool IsSeriesVariantTwo(std::u16string_view typeCode, const char* seriesRole);
  // Whether the motor property is of the series with field-weakening data
  // ("FieldWeakening.Series") with "2" as twelfth character: the servo list's row builder fills
  // the field-weakening column of the curve array for exactly these motors, and the named curves
  // show that column for exactly these.
  bool MotorHasFieldWeakeningData() const;
  // The mains designation of a result row with the tolerance text.
  std::u16string BildeSpannungstext(std::u16string_view unused, std::u16string_view toleranceText) const;

  // ---- row builders (builders/) ----

  // The rows of the current combination for the servo list of the synchronous motors, added to
  // zeilen under zeilenNr (advanced by one before a second row), or in working-point mode the
  // standstill values in Arbeitspunktwerte. kennlinie receives the curve table. A missing
  // "dt_virt" raises the data error as it came; every later failure raises
  // kErrorRowBuilder, source "ActiveList", description "<Regler>: <failure>", and leaves what
  // was already added to zeilen. With curveRead false kennlinie may keep what it held (see
  // SRowBuilderCall).
  void ErzeugeZeileServoSyn(CSafeArrayPtr& kennlinie, _Zeilen& zeilen, int16_t& zeilenNr, double stufe,
                            bool curveRead = true);
  // Drops the motor curves the servo-list sweeps of this thread kept for the sweeps after them;
  // the end of a request calls it, so what a request keeps lives as long as the request.
  static void ForgetKeptMotorCurves();
  // Drops the value sets the servo-list row builders of this thread kept for the builders of the
  // same combination after them; the end of a request calls it, as ForgetKeptMotorCurves.
  static void ForgetKeptServoRowValues();

  // The row builders of the further synchronous family (ZRK), which no list kind calls. Each
  // builds the row of the current combination; kennlinie receives the sweep's table only when the
  // row is complete and keeps what it held on any failure. The main row: 201 speed points by 11
  // quantities; a failure before its status column reaches the caller as it came. The S1 row of
  // the overload class (1 and 2 the short-time classes 2.0 and 1.5, 3 the continuous current,
  // any other none): 201 by 8; a failure before its status column reaches the caller as it
  // came, the status and hand-over fail quietly. The servo row of current set zeile (1 or 2; any
  // other number gives a row without values): 201 by 7 from the whole-range sweep with zeile as
  // its selector; every failure reaches the caller as it came.
  CInterfacePtr<_Zeile> ErzeugeZeileHSPZRK(CSafeArrayPtr& kennlinie);
  CInterfacePtr<_Zeile> ErzeugeZeileS1ZRK(CSafeArrayPtr& kennlinie, int16_t ueberlastklasse);
  CInterfacePtr<_Zeile> ErzeugeZeileServoZRK(CSafeArrayPtr& kennlinie, double zeile);

  // The row of the current combination for the main list of the built-in torque motors;
  // kennlinie receives the curve table (201 speed points by 25 quantities, the sweep's 11 and 14
  // zeros), on failure as far as it was filled. Every failure raises kErrorRowBuilder, source
  // "ActiveList", description "<Regler>: <failure>".
  CInterfacePtr<_Zeile> ErzeugeZeileHSPQRV(CSafeArrayPtr& kennlinie);
  // The candidate rows of the current combination for the S1 list of the built-in torque motors,
  // one per overload class of the controller (its RowNumber); those the list keeps are added to
  // zeilen under the running number zeilenNr, which ends at the last one added. zeile selects
  // the class of the limit curve (0 and 1 the first). In the probe pass (m_nurVorberechnung)
  // only m_iVorberechnung is set; in curve mode kennlinie receives the class's table, in
  // working-point mode also Arbeitspunktwerte the standstill values of class ZeilenNummer (1-3).
  // A selector outside 0-3 leaves no table, which curve and working-point mode fail on with the
  // type mismatch. Every failure leaves kennlinie as it was and raises kErrorRowBuilder, source
  // "ActiveList", description "<Regler>: <failure>"; rows added before it stay in zeilen.
  void ErzeugeZeileS1QRV(CSafeArrayPtr& kennlinie, _Zeilen& zeilen, int16_t& zeilenNr, double zeile);
  // The row of current set zeile (1 or 2) of the current combination for the servo list of the
  // built-in torque motors; another row number gives only the sizing program's columns (with
  // Mekasto) or an empty row. kennlinie receives the sweep's table; in working-point mode no row
  // comes back and Arbeitspunktwerte holds the standstill values of set 1 or 2. Every failure
  // leaves kennlinie as it was and raises kErrorRowBuilder, source "ActiveList", description
  // "<Regler>: <failure>".
  CInterfacePtr<_Zeile> ErzeugeZeileServoQRV(CSafeArrayPtr& kennlinie, double zeile);
  // The row of the current combination for the servo list of the linear motors, whatever the row
  // number; kennlinie receives the five-point limit-curve table (velocity and four forces). A
  // combination the list does not admit raises kErrorRowNotServed and leaves kennlinie as it was;
  // every failure leaves kennlinie as it was and raises kErrorRowBuilder, source "ActiveList",
  // description "<Regler>: <failure>".
  CInterfacePtr<_Zeile> ErzeugeZeileServoRVJ(CSafeArrayPtr& kennlinie, double zeile);

  // The row of the current combination for the main-spindle list of the asynchronous motors in
  // zeile, or in working-point mode no row and ";;" as the working-point text; kennlinie
  // receives the curve table (201 speed points by 12 rows, EHSPCurveRow). A failure gives
  // kennlinie the table as far as it was filled (zeros before the sweep) and zeile the row as far
  // as it was written, and raises kErrorRowBuilder, source "ActiveList", description
  // "<Regler>: <failure>".
  void ErzeugeZeileHSP(CSafeArrayPtr& kennlinie, CInterfacePtr<_Zeile>& zeile);
  // The speed sweeps of the asynchronous main-spindle, S1 and servo lists over the chains a row
  // builder worked out, on the motor items named with the prefix: tables of 201 speed points by
  // 12 (EHSPCurveRow) and 14 rows (ES1CurveRow), and of 202 points by 17 rows (EServoCurveRow)
  // whose last point stays 0. drehzahl 0 sweeps the motor's speed range, any other value gives
  // one point at that speed; KennlinieHSP writes the end speed into n_end. In working-point mode
  // the one point lies at the working-point speed, or beyond "n_max" the table holds only that
  // speed. A missing item, a formula's fault or a full sweep whose range ends below 1 min-1 (the
  // subscript error) raises.
  // The row of the current combination for the S1 list of the asynchronous motors in the
  // overload class zeilenNummer (1, 2 or 3) in zeile, or in working-point mode no row and
  // "<Mkb0>;<Md0>;<n_0>" as the working-point text; kennlinie receives the first sweep's table
  // (201 speed points by 14 rows, ES1CurveRow) once that sweep has run. A class without
  // torque-producing current (also any other class number) raises kErrorS1NoTorqueCurrent with
  // no row and leaves kennlinie as it was. A failure raises kErrorS1NoTorqueCurrent, source
  // "ActiveList", description "S1-Fehler" when it is an invalid argument (5), else
  // kErrorRowBuilder, source "ActiveList", description "<Regler>: <failure>"; there is no row.
  void ErzeugeZeileS1(CSafeArrayPtr& kennlinie, CInterfacePtr<_Zeile>& zeile, double zeilenNummer);
  // The row of the current combination for the servo list of the asynchronous motors with row
  // number zeilenNummer (1: the admissible maximum current, 2: the controller's continuous
  // current) in zeile, or in working-point mode no row and "<Mkb0>;<Md0>;<n_0>" as the
  // working-point text; kennlinie receives the builder's curve table (202 speed points by 17 rows,
  // EServoCurveRow). A controller whose acceleration-class current does not carry 1.1 times the
  // motor's magnetising current refuses the first row: kErrorRowNotServed with no row, no
  // description and kennlinie as it was. Any failure gives kennlinie the table as far as it was
  // filled (zeros before the sweep) and zeile the row as far as it was written, and raises
  // kErrorRowBuilder, source "ActiveList", description "<Regler>: <failure>".
  void ErzeugeZeileServo(CSafeArrayPtr& kennlinie, CInterfacePtr<_Zeile>& zeile, double zeilenNummer);
  CSafeArrayPtr KennlinieHSP(std::u16string_view prefix, const SHSPSweepChains& chains, double& n_end,
                             const int16_t& drehzahl);
  CSafeArrayPtr KennlinieS1(std::u16string_view prefix, const SS1SweepChains& chains,
                            const int16_t& drehzahl);
  CSafeArrayPtr KennlinieServo(std::u16string_view prefix, const SServoSweepChains& chains,
                               const int16_t& drehzahl);

  // The row of the current combination for the main-spindle list of the synchronous motors;
  // kennlinie receives the curve table (201 speed points by 25 quantities, the last five 0). A
  // missing one of the six DC-bus items raises the data error as it came and leaves kennlinie
  // as it was; every later failure gives kennlinie the table as far as it was filled and raises
  // kErrorRowBuilder, source "ActiveList", description "<Regler>: <failure>".
  CInterfacePtr<_Zeile> ErzeugeZeileHSPSyn(CSafeArrayPtr& kennlinie);
  // The characteristic curves of the loaded combination for the main-spindle list of the
  // synchronous motors: a table of 201 speed points by 20 quantities (EHSPSynCurveColumn).
  // speedRequest 0 sweeps the motor's speed range, any other value gives one point at that
  // speed; in working-point mode the one point lies at the working-point speed, or above the
  // speed limit the table holds only that speed. A missing item, a formula's fault or a full
  // sweep whose range ends at 0 (the subscript error) raises.
  CSafeArrayPtr KennlinieHSPSyn(const SHSPSynSweep& sweep, int32_t speedRequest);

  // The candidate rows of the current combination for the S1 list of the synchronous motors,
  // one per duty class of the controller; those the list keeps are added to zeilen under the
  // running number zeilenNr, which ends at the last one added. In the check pass
  // (m_nurVorberechnung) only m_iVorberechnung is set and the arguments stay untouched; with
  // zeile not 0 (a chart or working-point request) kennlinie receives the sweep's table and in
  // working-point mode Arbeitspunktwerte the standstill values; in the list run kennlinie is 201
  // by 25 zeros. A failure gives kennlinie the zeros and raises kErrorRowBuilder, source
  // "ActiveList", description "<Regler>: <failure>"; rows added before it stay in zeilen.
  void ErzeugeZeileS1Syn(CSafeArrayPtr& kennlinie, _Zeilen& zeilen, int16_t& zeilenNr, double zeile);
  // The characteristic curves of the loaded combination for the S1 list of the synchronous
  // motors: a table of 201 speed points by 20 quantities (ES1SynCurveColumn). speedRequest 0
  // sweeps the motor's speed range, any other value gives one point at that speed; in
  // working-point mode the one point lies at the working-point speed, or beyond the end speed
  // the table holds only that speed. The check pass evaluates Betriebsdrehzahl only, sets
  // m_iVorberechnung and returns null. A missing item, a formula's fault or a full sweep whose
  // range ends at 0 (the subscript error) raises.
  CSafeArrayPtr KennlinieS1Syn(const SS1SynSweep& sweep, const int16_t& speedRequest);

  // The row of the current combination for the main-spindle list of the high-speed spindle
  // motors; on success kennlinie receives the curve array of the combination (201 speed points
  // by 8 quantities). Any failure leaves kennlinie as it was and raises kErrorRowBuilder, source
  // "ActiveList", description "<Regler>: <failure>".
  CInterfacePtr<_Zeile> ErzeugeZeileHSPQXZHS(CSafeArrayPtr& kennlinie);
  // ErzeugeArrayHSPQXZHS: the peak, short-time and continuous power and torque and the power
  // limit of a high-speed spindle drive over 201 speed points (0.01 min-1 above each loop
  // speed), or one point at drehzahl (not 0) or, in working-point mode, at the working-point
  // speed; beyond the maximum speed a working point holds only its speed. A formula's fault
  // raises; a full sweep whose end speed is 0 raises subscript out of range (9).
  CSafeArrayPtr KennlinieHSPQXZHS(const SHSPQXZHSCurveArguments& arguments, int16_t drehzahl) const;
  // The candidate rows of the current combination for the S1 list of the high-speed spindle
  // motors, one per duty class of the controller; those the list keeps are added to zeilen under
  // the running number zeilenNr, which ends at the last one added. zeile not 0 gives kennlinie
  // the limit curve of that row (201 speed points by 9 quantities); zeile 0 in working-point mode
  // sets Arbeitspunktwerte ("Mkb0;Md0;n0") for ZeilenNummer 1 to 3. Any failure raises
  // kErrorRowBuilder, source "ActiveList", description "<Regler>: <failure>"; zeilen stays as it
  // was unless the failure comes while the rows are handed over.
  void ErzeugeZeileS1QXZHS(CSafeArrayPtr& kennlinie, _Zeilen& zeilen, int16_t& zeilenNr, double zeile);
  // The S1 limit curve of the high-speed spindle motors: nominal and maximum power and torque
  // and, for row number 1 to 3 (duty class 2.0, 1.5, continuous current alone), the continuous
  // power and torque and the 10 s and 60 s torques, over 201 speed points or one point at
  // drehzahl (not 0) or at the working-point speed; beyond the speed limit a working point holds
  // only its speed. A formula's fault or a full sweep whose end speed is 0 raises.
  CSafeArrayPtr KennlinieS1QXZHS(double zeile, const SS1QXZHSCurveArguments& arguments,
                                 int16_t drehzahl) const;
  // The row of current set zeile (1 or 2) of the current combination for the servo list of the
  // high-speed spindle motors; another row number gives only the sizing program's values (with
  // Mekasto) or an empty row. kennlinie receives the limit curve of row zeile (202 points by 8
  // quantities); in working-point mode no row comes back and Arbeitspunktwerte holds the
  // standstill values of set 1 or 2 ("Mkb0;Md0;n0"). Any failure leaves kennlinie and
  // Arbeitspunktwerte as they were and raises kErrorRowBuilder, source "ActiveList", description
  // "<Regler>: <failure>".
  CInterfacePtr<_Zeile> ErzeugeZeileServoQXZHS(CSafeArrayPtr& kennlinie, double zeile);
  // The servo limit curve of the high-speed spindle motors: the nominal, maximum and overload
  // characteristics and, for row number 1 or 2, the limits of the row's standstill, maximum and
  // continuous torque, over 202 points (the grid fills 201) or one point at drehzahl (not 0) or
  // at the working-point speed; beyond the speed limit a working point holds only its speed. A
  // missing item, a formula's fault or a full sweep whose end speed is 0 raises.
  CSafeArrayPtr KennlinieServoQXZHS(double zeile, const SServoQXZHSCurveArguments& arguments,
                                    int16_t drehzahl) const;
  // The braking component the candidate needs beside its controller and supply: "Nein", a unit's
  // short code (with "<n>x" before it for n units), a resistor's designation or "" when none
  // fits or the controller family has no rule. Sets Zusatz_BW to the component it tried last.
  // A missing data item, a text that is no number or an arithmetic fault raises.
  std::u16string WaehleBremswiderstand();

  // The row builder of the list kind, through the object's table; a kind without a builder in
  // this library raises kErrorRowBuilder, source "ActiveList", naming the missing builder.
  // Kinds outside 0-12 are the caller's to handle (asserted).
  void RunRowBuilder(int32_t listenart, SRowBuilderCall& call);

  // ---- list run (AuswahllisteListRun.cpp) ----

  struct SListRun;
  enum class EListOutcome { kNextController, kNextMotor };
  // ErzeugeListe: the rows of every motor with every controller of the ":"-lists that pass the
  // kind's checks; null after the wrong-controller message. Run-ending failures raise.
  CInterfacePtr<_Zeilen> RunListOfKind(std::u16string_view motorArgument, std::u16string_view reglerArgument,
                                       std::u16string_view versorgungArgument, int32_t listenart);
  // The controller rating that the small synchronous servo family's motor size asks for; false
  // (with ErrorString) when a single motor was given a controller of another rating. Only for a
  // motor argument that names the family.
  bool RebuildControllerForMotorSize(std::u16string_view motorArgument,
                                     const std::vector<std::u16string>& motors, size_t motorIndex,
                                     std::u16string& regler);
  // The standstill current I0 of the candidate by cooling type (for a type outside 0-2 the
  // previous candidate's); smallest (the candidate is one of the three smallest motors and the
  // step applies their rule) reads "Standstrom". coolingFactor is the factor read for surface or
  // liquid cooling, else 0. A read raises.
  double StandstillCurrentOfCandidate(SListRun& run, bool smallest, double& coolingFactor);
  EListOutcome HSPSynListStep(SListRun& run);
  EListOutcome S1SynListStep(SListRun& run);
  EListOutcome ServoSynListStep(SListRun& run);
  // The step of the list kind; a kind outside 0-12 has none (the candidate goes on).
  EListOutcome KindStep(SListRun& run, int32_t listenart);

  // ---- the kind steps of the asynchronous, built-in torque, linear and high-speed spindle
  // motors (AuswahllisteListSteps.cpp) ----

  EListOutcome HSPListStep(SListRun& run);
  EListOutcome S1ListStep(SListRun& run);
  EListOutcome ServoListStep(SListRun& run);
  EListOutcome HSPQRVListStep(SListRun& run);
  EListOutcome S1QRVListStep(SListRun& run);
  EListOutcome ServoQRVListStep(SListRun& run);
  EListOutcome ServoRVJListStep(SListRun& run);
  EListOutcome HSPQXZHSListStep(SListRun& run);
  EListOutcome S1QXZHSListStep(SListRun& run);
  EListOutcome ServoQXZHSListStep(SListRun& run);
  // Icont as the number read back from its own text (15 significant digits, notDecChar
  // replaced by decChar).
  double IcontOfText(double icont) const;
  // The asynchronous window of kinds 0 and 1: sqrt(lower bound² + "I_mag"²) < Icont (text form)
  // < upper bound. A read raises.
  bool InAsynchronousWindow(const SListRun& run) const;
  // sqrt(lower bound² + magnetising²): the smallest current an asynchronous motor may take.
  double AsynchronousLowerBound(double magnetising) const;
  // lowerController > Faktor_I_Regler_min x lowerMotor and Faktor_I_Regler_max x upperMotor >
  // upperController, both strict.
  bool InCurrentWindow(double lowerController, double lowerMotor, double upperController,
                       double upperMotor) const;
  // Whether the controller code holds one of the families whose peak current is checked
  // against saturation.
  bool ControllerOfSaturationFamily() const;
  // The controller's "Ipeak1_<PWM>kHz"; a read raises.
  double ControllerPeakCurrent() const;
  // ratedCurrent x factor above the controller's peak current.
  bool SaturatesController(double ratedCurrent, double factor) const;
  // The saturation check of the built-in torque kinds 6-8 by the motor's family; true when it
  // fails. A read raises.
  bool TorqueMotorSaturates() const;
  // The braking current IK of the spindle motor: the larger of 820 / "bremswiderstand" and
  // "I_Kurz". A resistance of 0 raises division by zero.
  double BrakingCurrent() const;
  // Whether IK stays within both current ratings of the controller. A read raises.
  bool BrakingCurrentFits(double brakingCurrent) const;
  // The two-row servo rule of kinds 2, 8 and 12: rows of variants 1 and 2, the second only
  // when its "SB" differs, a repeat of the row before removed (torqueKey names the torque they
  // compare). notServedFirst: a first variant answering kErrorRowNotServed leaves the second
  // row under the candidate's own number.
  EListOutcome TwoRowServoStep(SListRun& run, int32_t listenart, std::u16string_view torqueKey,
                               bool notServedFirst);
  // The builder's one row of a main list, added unless it repeats the row before.
  EListOutcome MainListStep(SListRun& run, int32_t listenart);
  // Adds the row under the row number unless it repeats the row before at positions
  // firstPosition-lastPosition (then the motor ends).
  EListOutcome AddUnlessRepeated(SListRun& run, CInterfacePtr<_Zeile> row, int32_t firstPosition,
                                 int32_t lastPosition);
  // The S1 builders of kinds 4, 7 and 11, which add the rows themselves.
  EListOutcome RowsOfS1Builder(SListRun& run, int32_t listenart);
  EListOutcome DropCandidate(SListRun& run);
  EListOutcome DropWithMessage(SListRun& run, std::string_view text);
  // The kind's builder on the run's rows under the candidate's number; false (with a message
  // line and without the rows it had added) when it failed.
  bool CallRowBuilderOfCandidate(SListRun& run, int32_t listenart);
  // The row a builder returns for the variant, built apart from the run's rows; the error it
  // raised instead, if any.
  struct SBuiltRow;
  SBuiltRow BuildCandidateRow(SListRun& run, int32_t listenart, double variant);
  // The servo lists' check of Beschleunigungszeit: true, with the translated key's line in
  // ErrorString, when it is empty.
  bool AccelerationTimeMissing(std::string_view key);
  // "<motor>: <text>" and a line break, appended to ErrorString.
  void AppendMessageLine(std::u16string_view text);

  // ---- combination search (AuswahllisteCombinations.cpp) ----

  // FindeKombinationen: the table of every list run of the search written into *table; false
  // when the type keys or the main list are empty. Any failure raises and leaves what was
  // written.
  bool FindCombinationTable(SAFEARRAY** table, std::u16string motor, std::u16string regler,
                            std::u16string versorgung, int32_t listenart);
  // The type code of a supply short type (the first row of the supply table), else the text.
  std::u16string ResolveSupplyShortType(const std::u16string& supply);
  // The ":"-list of type keys of a short type, "?" written as "_"; "" when none is offered.
  std::u16string TypeKeysOf(const std::u16string& shortType, const std::u16string& motorFamily,
                            const std::u16string& regler);
  // Zusatzkomponente as the Boolean's text ("True"/"False") and MitZusatz alike.
  void SetComponentFlag(bool on);
  // The acceleration-time classes the motor and controller families offer at the voltage and PWM
  // frequency, highest first; none for the list kinds without classes.
  std::vector<std::u16string> AccelerationClassesOf(const std::u16string& motor, const std::u16string& regler,
                                                    int32_t listenart);

  // ---- working points (AuswahllisteWorkingPoints.cpp) ----

  // BerechneArbeitspunkte: the table of the speeds ";"-separated in speeds, written into *table
  // as it is made (a failure leaves what was written); a kind outside 0-12 writes nothing.
  // Leaves working-point mode on; the caller turns it off.
  void FillWorkingPoints(SAFEARRAY** table, std::u16string_view speeds, std::u16string_view motor,
                         std::u16string_view regler, std::u16string_view versorgung, int32_t listenart);

  // ---- curves (AuswahllisteCurves.cpp) ----

  // Phasenzahl = 0; for a code of the small single-axis converters whose Spannung is written
  // with four or more characters, the first character becomes Phasenzahl and the rest Spannung
  // ("1230": 1 phase at 230 V). A shorter voltage is a plain voltage and is not split.
  void SplitPhaseCountFor(std::u16string_view code);
  // ErzeugeGraph: the curve array of one combination (null for a kind outside 0-12). Every
  // failure raises kErrorLoadingData, source "ErzeugeGraphGif", with the failure's description.
  CSafeArrayPtr CurveOfCombination(std::u16string_view motor, std::u16string_view regler,
                                   std::u16string_view versorgung, int32_t listenart, double zeile,
                                   std::u16string_view zusatzkomp);
  // ErzeugeGraphString: the curve as text, points closed by ";", values joined by ":" in the
  // number format of the decimal-separator setting; "" for a kind outside 0-12.
  std::u16string CurveText(std::u16string_view motor, std::u16string_view regler,
                           std::u16string_view versorgung, int32_t listenart, double zeile,
                           std::u16string_view zusatzkomp);
  // BerechneKennlinie's table of named curves; raises on any failure.
  CSafeArrayPtr NamedCurves(std::u16string_view motor, std::u16string_view regler,
                            std::u16string_view versorgung, int32_t listenart);

  // ---- supply power (AuswahllisteSupplyPower.cpp) ----

  // The continuous (p1) and short-time (p2-p4) DC-bus powers of the loaded supply in kW. p4
  // stays as passed for a foreign supply outside the servo lists. A missing data item, a text
  // that is no number or equal table voltages raise; what was written before stays written.
  void BerechneVersorgungsleistung(double& p1, double& p2, double& p3, double& p4, int16_t listenart) const;
  // The work of BerechneVersorgungsleistung without the request's kept powers; false when p4
  // is left as passed.
  bool SupplyPowersOfLoadedSupply(double& p1, double& p2, double& p3, double& p4, int16_t listenart) const;

  // Database set-up.
  std::unique_ptr<CSQLiteConnection> m_verbindung;
  // Reads the texts of message keys; made by Ini_Offline_SQLite over the same database file.
  CInterfacePtr<CTechData> m_techData;
  std::string m_datenbankpfad;
  CInterfacePtr<_Zeilen> m_zeilen;

  // Settings in the order of the type library.
  int16_t m_sonderprodukte = 0;
  std::u16string m_datenbankname;
  CVariantValue m_faktorMMaxQRV1500;
  CVariantValue m_faktorMMaxSyn1500;
  CVariantValue m_faktorMMaxASyn1500;
  CVariantValue m_faktorMMaxZRK1500;
  std::u16string m_sprache;
  int16_t m_pwmFrequenz = 0;
  double m_faktorPKB = 0.0;
  double m_faktorKZ10s = 0.0;
  double m_faktorKZ60s = 0.0;
  double m_kz10sFaktor = 0.0;
  double m_kz60sFaktor = 0.0;
  double m_kz10sFaktorQRV = 0.0;
  double m_kz60sFaktorQRV = 0.0;
  double m_kz10sFaktorZRK = 0.0;
  double m_kz60sFaktorZRK = 0.0;
  double m_fUmgeb = 0.0;
  double m_fUmgebRegler = 0.0;
  int16_t m_betriebsdrehzahl = 0;
  double m_beschlVerm = 0.0;
  double m_ueberlastfaehigkeit = 0.0;
  double m_asyServoKBUeberl = 0.0;
  double m_spannung = 0.0;
  double m_spannungsToleranz = 0.0;
  bool m_trace = false;
  double m_fSattYVN = 0.0;
  double m_fSattJQDH = 0.0;
  double m_fSattJQDL = 0.0;
  double m_fSattXWG = 0.0;
  std::u16string m_fremdDSN;
  double m_zeilenNummer = 0.0;
  bool m_direkteAntriebsauswahl = false;
  Coolingtypes m_coolingType = ctnone;
  bool m_mitZusatz = false;
  bool m_dT100K = false;
  bool m_dT60KGetriebe = false;
  std::u16string m_errorString;
  std::u16string m_qrtAuswahl;
  bool m_mekasto = false;
  std::u16string m_anbauart;
  bool m_ydUmschaltung = false;
  std::u16string m_decChar;
  std::u16string m_notDecChar;

  // Code-bearing properties.
  std::u16string m_rvjAnordnung;
  std::u16string m_beschleunigungszeit;
  std::u16string m_motor;
  std::u16string m_regler;
  std::u16string m_zusatzkomponente;
  std::u16string m_versorgung;
  std::u16string m_zusatzBW;

  // Loaded data and the values derived from them.
  CInterfacePtr<_Daten> m_motorDaten;
  std::u16string m_kitMotorTyp;
  std::u16string m_kitElektronikTyp;
  CInterfacePtr<_Daten> m_reglerDaten;
  CInterfacePtr<_Daten> m_versorgungDaten;
  CInterfacePtr<_Daten> m_bremswiderstandDaten;
  // The braking units and braking resistors the braking-resistor choice tries, in order; set at
  // the start of every list run.
  std::vector<std::u16string> m_bremsgeraete;
  std::vector<std::u16string> m_bremswiderstaende;
  double m_udcAct = 0.0;
  double m_udcNenn = 0.0;
  std::u16string m_netzbezeichnung;
  // The mains text of the last row (see CRowBuilderFrame::MainsText) with everything it is made
  // of: the voltage and tolerance, the separator of their texts, the supply and its mains name.
  struct SKeptMainsText {
    bool kept = false;
    uint64_t voltageBits = 0, toleranceBits = 0;
    char separator = 0;
    std::u16string supply, mainsName, text;
  };
  SKeptMainsText m_keptMainsText;
  int32_t m_techDataReadCount = 0;
  // The open request's collections (null outside a request), and how deep requests nest.
  std::unique_ptr<SProductDataMemory> m_productDataMemory;
  int32_t m_requestDepth = 0;
  // The collections the last request read, for the next one (see CRequestScope).
  struct SKeptProductData;
  std::unique_ptr<SKeptProductData> m_keptProductData;

  // The row builders by list kind (null where this library has none).
  std::array<RowBuilderFunction, kListKindCount> m_rowBuilders;
  // True while ErzeugeGraph runs its row builder.
  bool m_graphModus = false;

  // Working-point mode of the row builders: the speed of the point and the standstill values
  // "Mkb0;Md0;n0" the builder leaves; the last caption a builder translated.
  bool m_arbeitspunktmodus = false;
  double m_arbeitspunktdrehzahl = 0.0;
  std::u16string m_arbeitspunktwerte;
  std::u16string m_captionText;

  // Working values of the list run: the bounds of the controller/motor current ratio and the
  // mains phases split off Spannung for the small single-axis converters (0 otherwise).
  double m_faktorIReglerMin = 0.0;
  double m_faktorIReglerMax = 0.0;
  int16_t m_phasenzahl = 0;
  // Kinds 0-2: the motor's rated current times the lower and the upper ratio factor, for the
  // current motor and controller.
  double m_lowerCurrentBound = 0.0;
  double m_upperCurrentBound = 0.0;
  // Kind 4: the S1 builder's pre-pass, on while it runs only to store its reference current.
  bool m_nurVorberechnung = false;
  double m_iVorberechnung = 0.0;
};
