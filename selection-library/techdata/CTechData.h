// CTechData.h - the technical-data class: reads the technical database of the selection library.
//
// The sizing program creates one object by the ProgID "Corvane.TechData", sets Datenbankname,
// calls offline_sqlite once and then calls readers, all from its one worker thread and one call
// at a time; the selection class holds a private one of its own. Each object has its own
// connection to the same file; the object holds no lock.
//
// Lifecycle:
//   1. Created: every setting empty, 0 or false; no connection, no held collection, empty
//      decimal-separator entry.
//   2. offline_sqlite: path := library folder + "/" + Datenbankname; a new connection of the
//      thread's factory replaces the one held before and opens the file; then checkwerte :=
//      false and the separator entry is read again. When the open fails the new (closed)
//      connection stays held, so later readers fail with the database layer's error; before any
//      offline_sqlite a reader fails with object-not-set (91).
//   3. Readers run their statements on the held connection, each with a record set of its own
//      that is gone when the member returns.
// Every member reports a failure as an HRESULT with the thread's error information; the numbers
// and sources are the class's own where a member names them, else those of the failing step.
#pragma once

#include "selection-library/techdata/TechDataInterface.h"

#include "platform/automation/ClassRegistry.h"

#include <array>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

class CKeptReadValue;
class CSQLiteConnection;
class CSQLiteRecordSet;
class CTechDataEntryCells;
class CTechDataEntryRows;
class CTypeCodeListTexts;
struct STechDataEntry;
struct STechDataEntryColumns;
struct STechDataReadSettings;
struct STechDataRequestMemory;
struct STechDataTextArray;
enum class ETechDataRowReader;
// The seven texts of a text-array element (internal/TechDataRows.h).
using TechDataTexts = std::array<std::u16string, 7>;

// The class's own error numbers.
inline constexpr int32_t kErrorTechDataNoData = kObjectErrorBase + 1016;           // 0x800403F8
inline constexpr int32_t kErrorTechDataNoProductGroups = kObjectErrorBase + 1017;  // 0x800403F9
inline constexpr int32_t kErrorTechDataCaught = kObjectErrorBase + 1512;           // 0x800405E8
// A plain number: a client sees 0x800A03F7.
inline constexpr int32_t kErrorTechDataNoMotors = 1015;

class CTechData final : public CDispatchObject<_TechData> {
public:
  CTechData();
  ~CTechData() override;

  // ---- library-internal operations (not in the interface) ----

  // The decimal-separator entry: "sDecimal=" and the separator of the basic runtime's setting
  // (runtime-kit/BasicRuntime.h), which stands for the user's regional settings.
  void HoleDezimaltrenner();
  const std::u16string& DecimalSeparatorEntry() const { return m_decimalSeparatorEntry; }
  // Whether the entry names "," as separator (an empty entry does not).
  bool SeparatorIsComma() const;

  // The display text of a stored value with NKS decimal places. When NKS is usable (neither
  // empty nor "-" after trimming blanks) wert is first normalised in place to the separator
  // ("." and "," swapped towards it). A plain number is rounded half to even and written with
  // exactly NKS places and the runtime's separator, unless it rounds to 0; other texts come back
  // normalised. A usable NKS that is no number raises type mismatch (13) before wert changes.
  std::u16string FormatiereWert(std::u16string& wert, std::u16string_view nks,
                                std::u16string_view sercosId) const;
  // The flag column of TECHDATDETAILDATEN that selects a data kind ("VORNNET" for 0, 1 and any
  // unknown kind).
  static std::u16string DatenartSpalte(int32_t enumdatenart);
  // The text of a key in the language ("0" and "DE" in any case: German, else English); "-1" for
  // a key without a row; "" when anything on the way fails (no connection, a database error, a
  // NULL text). Never raises a CBasicError.
  std::u16string TranslateKey(std::u16string_view language, std::u16string_view key) const;

  // A request (a list run and what it asks on the way) reads the same keys and the stored length
  // of the same type codes again and again while the database stays as it is. Between
  // BeginRequest and the matching EndRequest the object keeps what it read of these and answers
  // from it; the outermost EndRequest forgets it. Requests nest.
  void BeginRequest();
  void EndRequest();
  // Between BeginReadTransaction and the matching EndReadTransaction the object's reads share
  // one read transaction of its connection (CSQLiteConnection::KeepReadTransaction), across an
  // offline_sqlite on the way too; they nest, and the outermost end ends the transaction.
  // Neither raises.
  void BeginReadTransaction();
  void EndReadTransaction();
  // Inside a read transaction: one object for each state of the file, the same object again
  // while no other connection committed a change and this object wrote nothing (what the
  // connection's kept read values last for). Null outside a read transaction, without a
  // connection, or when the connection keeps no further values; never raises.
  std::shared_ptr<const CKeptReadValue> FileStateMarker() const;
  // Every setting of the object that a read of technical data depends on (language, English
  // descriptions, special products, value checks, foreign DSN, database, cooling type and the
  // decimal-separator entry), as one text: two equal texts read alike from one file state.
  std::u16string ReadStateKey() const;

  // The file name offline_sqlite opens (what put_Datenbankname stores), for the owner that
  // sets it from its own setting.
  void SetDatenbankname(std::u16string name) { m_datenbankname = std::move(name); }
  // The database path of the last offline_sqlite ("" before).
  const std::string& Datenbankpfad() const { return m_datenbankpfad; }

  // ---- type codes (TechDataTypeCodes.cpp) ----

  // The stored pattern of the type code ts for a data item that depends on the fields av
  // (TempTSBasteln); auswahl, av and name are normalised in place as the member writes them
  // back. A missing mask or a listed field beyond the end of ts is reported in the result text,
  // which then begins with "Fehler"; database failures raise.
  std::u16string BuildStoredPattern(std::u16string_view ts, std::u16string_view ts2, std::u16string_view kt,
                                    std::u16string& av, std::u16string& auswahl, std::u16string& name) const;
  // The stored pattern of a code for a data item depending on the fields av (normalised in
  // place), with the code's first six characters as short type and no selection or item rules.
  std::u16string StoredPatternOf(std::u16string_view code, std::u16string& av) const;
  // IsInArray: value, or its stored pattern with "?" at the open positions, in column 0 of arr.
  // The second pass builds the pattern (av the sixth column of the first row) on the object
  // patternSource gives, so the selection class can open one of its own only when it is needed;
  // the first pass needs no database.
  // listTexts, when given, are the texts of arr (CTypeCodeListTexts::Of); they answer both
  // passes for a text value without surrogates instead of a walk through the rows.
  using StoredPatternSource = std::function<const CTechData&()>;
  static bool ValueIsInArray(VARIANT& value, const VARIANT& arr, const VARIANT& integerFlag,
                             const StoredPatternSource& patternSource,
                             const CTypeCodeListTexts* listTexts = nullptr);

  // ---- _TechData ----

  [[nodiscard]] HRESULT get_Sprache(BSTR* result) override;
  [[nodiscard]] HRESULT put_Sprache(BSTR value) override;
  [[nodiscard]] HRESULT get_checkwerte(VARIANT_BOOL* result) override;
  [[nodiscard]] HRESULT put_checkwerte(VARIANT_BOOL value) override;
  [[nodiscard]] HRESULT get_Englisch(VARIANT_BOOL* result) override;
  [[nodiscard]] HRESULT put_Englisch(VARIANT_BOOL value) override;
  [[nodiscard]] HRESULT get_Sonderprodukte(int16_t* result) override;
  [[nodiscard]] HRESULT put_Sonderprodukte(int16_t value) override;
  [[nodiscard]] HRESULT get_FremdDSN(BSTR* result) override;
  [[nodiscard]] HRESULT put_FremdDSN(BSTR value) override;
  [[nodiscard]] HRESULT RechneScheitelWert(BSTR* result) override;
  [[nodiscard]] HRESULT GetScheitelRueckrechnung(BSTR* WertEingabe, BSTR* txtTempTs, int32_t* TDID,
                                                 int32_t* LfdNr, BSTR* ts, BSTR* result) override;
  [[nodiscard]] HRESULT Zusatzkomponenten(BSTR* Typecode, VARIANT* result) override;
  [[nodiscard]] HRESULT GetExistingTypecodes(BSTR* Productgroup, BSTR* DependendFields, BSTR* userid,
                                             VARIANT* result) override;
  [[nodiscard]] HRESULT GetTypecodes(BSTR* Productgroup, BSTR* DependendFields, VARIANT* result) override;
  [[nodiscard]] HRESULT GetExistingTypecodesAuswahldaten(BSTR* Productgroup, VARIANT* result) override;
  [[nodiscard]] HRESULT GetProduktgruppen(VARIANT* result) override;
  [[nodiscard]] HRESULT GetSercosBezeichnung(tdSercosLanguage* Language, BSTR* SercosID,
                                             BSTR* result) override;
  [[nodiscard]] HRESULT GetTS(BSTR* strTS, SAFEARRAY** result) override;
  [[nodiscard]] HRESULT GetMotors(SAFEARRAY** result) override;
  [[nodiscard]] HRESULT get_Daten(_Daten** result) override;
  [[nodiscard]] HRESULT putref_Daten(_Daten** value) override;
  [[nodiscard]] HRESULT GetDatenarten(VARIANT* Produktgruppe, VARIANT* result) override;
  [[nodiscard]] HRESULT GetQuinalog(VARIANT* Produktgruppe, VARIANT* result) override;
  [[nodiscard]] HRESULT offline_sqlite() override;
  [[nodiscard]] HRESULT ReadDataCollection(BSTR strTS, tdDatenart enumdatenart, BSTR* Zusatzkomponente,
                                           _Daten** result) override;
  [[nodiscard]] HRESULT ReadDataCollectionII(BSTR strTS, tdDatenart enumdatenart, BSTR* Zusatzkomponente,
                                             VARIANT_BOOL* AlteWerte, _Daten** result) override;
  [[nodiscard]] HRESULT GetEmail(BSTR* strTS, BSTR* result) override;
  [[nodiscard]] HRESULT ReadDataWeb(BSTR strTS, VARIANT* arrName, VARIANT* arrWert, VARIANT* arrEinheit,
                                    VARIANT* arrBeschreibung, VARIANT* arrSercosID, VARIANT* arrDatenart,
                                    tdDatenart enumdatenart, BSTR* Zusatzkomponente,
                                    int32_t* result) override;
  [[nodiscard]] HRESULT GetValueForItem(BSTR Typecode, BSTR* NameofDataItem, BSTR* AdditionalComponent,
                                        BSTR* result) override;
  [[nodiscard]] HRESULT GetValueForItemII(BSTR Typecode, BSTR* NameofDataItem, BSTR* AdditionalComponent,
                                          VARIANT_BOOL* AlteWerte, BSTR* result) override;
  [[nodiscard]] HRESULT GetFieldsForProdGruppe(BSTR* NameOfProdGruppe, BSTR* InAbhaengigkeitVon,
                                               BSTR* result) override;
  [[nodiscard]] HRESULT GetTSForProdGruppe(BSTR* NameOfProdGruppe, BSTR* InAbhaengigkeitVon,
                                           BSTR* result) override;
  [[nodiscard]] HRESULT GetVersion(int32_t* result) override;
  [[nodiscard]] HRESULT StoreValueForItem(BSTR Typecode, BSTR* NameofDataItem, BSTR* ValueofDataItem,
                                          BSTR* txtName, BSTR* pg, BSTR* Zusatz, BSTR* Status,
                                          BSTR* result) override;
  [[nodiscard]] HRESULT TempTSBasteln(BSTR* ts, BSTR* ts2, BSTR* KT, BSTR* av, BSTR* Auswahl, BSTR* Name,
                                      BSTR* result) override;
  [[nodiscard]] HRESULT StoreXForItem(int32_t* TDID, int32_t* LfdNr, BSTR* Value, BSTR* FieldName,
                                      BSTR* result) override;
  [[nodiscard]] HRESULT ReadData(BSTR strTS, SAFEARRAY** arrData, tdDatenart enumdatenart,
                                 BSTR* Zusatzkomponente, int32_t* result) override;
  [[nodiscard]] HRESULT ReadDataII(BSTR strTS, SAFEARRAY** arrData, tdDatenart enumdatenart,
                                   BSTR* Zusatzkomponente, VARIANT_BOOL* AlteWerte, int32_t* result) override;
  [[nodiscard]] HRESULT ReadDataKatalogWeb(BSTR strTS, VARIANT* arrName, VARIANT* arrWert,
                                           VARIANT* arrEinheit, VARIANT* arrBeschreibung,
                                           VARIANT* arrSercosID, BSTR* KatalogArt, BSTR* Zusatzkomponente,
                                           int32_t* result) override;
  [[nodiscard]] HRESULT GetUserName(BSTR* result) override;
  [[nodiscard]] HRESULT GetNextFreeLFDNR(int16_t* TDID, int16_t* result) override;
  [[nodiscard]] HRESULT CheckTDIDNameExists(BSTR* Name, int16_t* TDID, VARIANT_BOOL* result) override;
  [[nodiscard]] HRESULT translation(BSTR* Sprache, BSTR* schluessel, BSTR* result) override;
  [[nodiscard]] HRESULT GetKurztype(BSTR* ts, BSTR* result) override;
  [[nodiscard]] HRESULT ReadDataCollectionQXZ(BSTR strTS, tdDatenart enumdatenart, BSTR* Zusatzkomponente,
                                              VARIANT_BOOL* AlteWerte, _Daten** result) override;
  [[nodiscard]] HRESULT QXZIsHighSpeed(BSTR Typenschluessel, VARIANT_BOOL* result) override;
  [[nodiscard]] HRESULT YVN_Werte_Mekasto(BSTR ts, BSTR* mp, BSTR* ms, BSTR* lp) override;
  [[nodiscard]] HRESULT HoleRelevanteFelderKomplett(BSTR KT, BSTR* result) override;
  [[nodiscard]] HRESULT IsInCollection(_Daten** col, BSTR* elem, VARIANT_BOOL* result) override;
  [[nodiscard]] HRESULT GetExistingTypecodes_neu(BSTR* Productgroup, BSTR* DependendFields, BSTR* userid,
                                                 BSTR* anwendungsart, VARIANT* result) override;
  [[nodiscard]] HRESULT GetAntriebsfamilie(BSTR motor, BSTR Regler, BSTR* result) override;
  [[nodiscard]] HRESULT KFLuefterCOLL(BSTR strTS, _Daten** result) override;
  [[nodiscard]] HRESULT MyVal(const VARIANT& zahl, VARIANT* result) override;
  [[nodiscard]] HRESULT CheckTypecodes(BSTR* ts, VARIANT_BOOL* result) override;
  [[nodiscard]] HRESULT GetVorauswahl(BSTR strTS, tdDatenart enumdatenart, BSTR* Zusatzkomponente,
                                      VARIANT_BOOL* AlteWerte, _Daten** result) override;
  [[nodiscard]] HRESULT GetRelevanteFelder_neu(BSTR* KT, BSTR* result) override;
  [[nodiscard]] HRESULT GetBaugroesse(BSTR KT, SAFEARRAY** Baugroessen, BSTR* Regler) override;
  [[nodiscard]] HRESULT check_Sonderprodukt(BSTR strTS, VARIANT* result) override;
  [[nodiscard]] HRESULT get_Datenbankname(BSTR* result) override;
  [[nodiscard]] HRESULT put_Datenbankname(BSTR value) override;
  [[nodiscard]] HRESULT GetAGVZ(BSTR* tsWJR, BSTR* TSAGVZ) override;
  [[nodiscard]] HRESULT get_CoolingType(Coolingtypes* result) override;
  [[nodiscard]] HRESULT put_CoolingType(Coolingtypes value) override;
  [[nodiscard]] HRESULT IsInArray(VARIANT* Value, VARIANT* arr, VARIANT* bCint, VARIANT* result) override;
  [[nodiscard]] HRESULT GetBeschleunigungszeit(BSTR KT, BSTR Antriebsfamilie, BSTR* result) override;

private:
  // The held connection; raises object-not-set (91) before the first offline_sqlite.
  CSQLiteConnection& Connection() const;
  // The item names (itemColumn "NAME", only items not removed) or type-code entries
  // ("TYPENSCHLUESSEL", all items) of a product group whose dependencies are met.
  [[nodiscard]] HRESULT ProductGroupItemsResult(BSTR* productGroup, BSTR* givenFields, bool fieldNames,
                                                BSTR* result);
  std::u16string ItemsOfProductGroup(std::u16string_view productGroup, std::u16string_view givenFields,
                                     bool namesOfLiveItems) const;

  // The rows of a query on the short-type tables with the short type kt as its one value;
  // within a request the rows it gave before.
  std::unique_ptr<CSQLiteRecordSet> ShortTypeRows(const char* statement, std::u16string_view kt) const;
  // GetKurztype: short type, device type and completed code joined by "§", or "" when none fits.
  std::u16string ShortTypeOf(std::u16string_view code) const;
  // GetRelevanteFelder_neu: the dependent fields of the group's "AWL-Status" ("" without one).
  std::u16string RelevantFieldsOf(std::u16string_view productGroup) const;
  // GetExistingTypecodes_neu: the offered type codes as a one-column array, or the empty text;
  // group and user are rewritten in place as the member writes them back.
  CVariantValue ExistingTypeCodes(std::u16string& group, std::u16string_view dependentFields,
                                  std::u16string& user, std::u16string_view applicationKind);

  // ---- readers of a type code's technical data (TechDataReaders.cpp, TechDataKitReaders.cpp) ----

  // The settings of a read: data-kind and description columns, additional component (null:
  // "---"), generation (null: true).
  STechDataReadSettings ReadSettings(int32_t enumdatenart, const BSTR* zusatzkomponente,
                                     const VARIANT_BOOL* alteWerte) const;
  // ReadDataCollectionII without the error exit: raises every failure as it came. A type-mask
  // sub-read passes typeMaskReads false, so the reads nest one level deep whatever the
  // product-code table holds.
  CInterfacePtr<_Daten> ReadTechnicalData(std::u16string_view strTS, const STechDataReadSettings& settings,
                                          bool typeMaskReads = true);
  // ReadDataCollectionQXZ without the error exit.
  CInterfacePtr<_Daten> ReadKitPartData(std::u16string_view strTS, const STechDataReadSettings& settings);
  // The main rows of the type code, then the brake and fan rows they name, into the collection.
  void AddMainRows(_Daten& collection, CTechDataEntryRows& rows, std::u16string_view workingCode,
                   const STechDataReadSettings& settings);
  // The rows stored under a brake or fan pseudo type code, in the readers' order.
  std::unique_ptr<CSQLiteRecordSet> OpenPseudoCodeRows(std::u16string_view pseudoCode,
                                                       const STechDataReadSettings& settings) const;
  // The rows stored under a brake or fan pseudo type code; fanRows applies the "ICL" rule.
  void AddPseudoCodeRows(_Daten& collection, std::u16string_view pseudoCode, bool fanRows,
                         const STechDataReadSettings& settings);
  // The type-mask reads of the kit-motor families.
  void AddTypeMaskRows(_Daten& collection, std::u16string_view workingCode, bool highSpeed,
                       const STechDataReadSettings& settings);
  // Appends "X" until the code is as long as the first stored code that begins with its first
  // six characters (no such code, or a NULL one: unchanged).
  void LengthenToStoredCode(std::u16string& code) const;
  // The entry of the current row; the value of a "P-0-3000" row is the caller's.
  STechDataEntry EntryOfTechDataRow(const CSQLiteRecordSet& rows, ETechDataRowReader reader,
                                    const STechDataReadSettings& settings);
  // The same with the entry's columns found before, for a reader of many rows.
  STechDataEntry EntryOfTechDataRow(const CSQLiteRecordSet& rows, const STechDataEntryColumns& columns,
                                    ETechDataRowReader reader, const STechDataReadSettings& settings);
  // The same of the cells of a row.
  STechDataEntry EntryOfTechDataRow(const CTechDataEntryCells& rows, ETechDataRowReader reader,
                                    const STechDataReadSettings& settings);
  // The German SERCOS designation ("" when none is listed).
  std::u16string GermanSercosDesignation(std::u16string_view sercosId);
  // Raises the no-data error for the code.
  [[noreturn]] void RaiseNoTechnicalData(std::u16string_view code) const;
  // FormatiereWert of a row's stored text, which the caller gives up. Within a request the
  // display text is kept under everything it depends on (the text, the places, whether a SERCOS
  // id is given and both separator settings): the motors of a range share most of their values.
  std::u16string FormattedRowValue(std::u16string wert, std::u16string_view nks,
                                   std::u16string_view sercosId) const;

  // ---- technical data as texts (TechDataTextArrays.cpp) ----

  // ReadDataII without the error exit: the main rows, the brake rows and the one type-mask read
  // of the kit family that began strTS. A nested read passes typeMaskReads false, so the reads
  // nest one level deep whatever the product-code table holds.
  void ReadTextArray(std::u16string_view strTS, const STechDataReadSettings& settings,
                     STechDataTextArray& texts, bool typeMaskReads);
  // LeseBereichsdaten: element 0 empty, element 1 the "J_ROT" item with the greatest stored
  // value of the codes that begin with code (padded); the no-data error when there is none.
  void ReadRotorRangeItem(std::u16string_view code, const STechDataReadSettings& settings,
                          STechDataTextArray& texts);
  // LiesKatalogdaten without the error exit: the rows of the catalogue kind in catalogue order,
  // then the brake's; the number of rows filled.
  int16_t ReadCatalogueRows(std::u16string_view strTS, std::u16string_view katalogArt,
                            std::u16string_view zusatzkomponente, std::vector<TechDataTexts>& rows);
  // GetValueForItemII without the error exit: the stored text, or "NotFound".
  std::u16string StoredValueForItem(std::u16string_view code, std::u16string_view name,
                                    std::u16string_view component, bool alteWerte) const;

  // ---- maintenance and crest values (TechDataMaintenance.cpp, TechDataCrestValues.cpp) ----

  // StoreValueForItem's result code; zusatz and name are written back as the member does.
  std::u16string StoreValue(std::u16string_view code, std::u16string& name, std::u16string_view value,
                            std::u16string_view userName, std::u16string_view group, std::u16string& zusatz,
                            std::u16string_view status);
  // GetScheitelRueckrechnung: the crest value of the entered value, "?" when none follows.
  std::u16string CrestValueOf(std::u16string_view entered, std::u16string_view tempTs, int32_t tdid,
                              int32_t lfdnr, std::u16string_view ts) const;
  // RechneScheitelWert: "" or the number of the failure that undid the run.
  std::u16string RecomputeCrestValues();

  std::unique_ptr<CSQLiteConnection> m_connection;
  // What the open request has read (null outside a request), and how deep requests nest.
  std::unique_ptr<STechDataRequestMemory> m_requestMemory;
  int32_t m_requestDepth = 0;
  int32_t m_readTransactionDepth = 0;
  std::string m_datenbankpfad;
  std::u16string m_decimalSeparatorEntry;
  CInterfacePtr<_Daten> m_daten;

  // Settings.
  std::u16string m_sprache;
  // Kept as given: a reader tests Englisch for exactly VARIANT_TRUE.
  VARIANT_BOOL m_checkwerte = VARIANT_FALSE;
  VARIANT_BOOL m_englisch = VARIANT_FALSE;
  int16_t m_sonderprodukte = 0;
  std::u16string m_fremdDSN;
  std::u16string m_datenbankname;
  Coolingtypes m_coolingType = ctnone;
};

// MyVal of a text: the number at its start after its first "," became ".".
double TechDataValueOfText(std::u16string text);
// MyVal: the number at the start of the value's text, after its first "," became "."; "." is
// the decimal point whatever the separator setting. Null raises invalid use of Null (94).
double TechDataValueOfVariant(const VARIANT& value);
