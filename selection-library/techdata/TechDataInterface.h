// TechDataInterface.h - the published interface _TechData of the technical-data class TechData.
//
// Part of the library's published face beside interface/CorvaneTypeLibrary.h: a client creates
// the class by the ProgID "Corvane.TechData" and calls it through this interface only. The
// members start at the eighth slot, in the order given here, which is the order compiled clients
// bind to. Each returns an HRESULT; a failure leaves source and description as the thread's
// error information. Results come last as out-parameters; texts, Variants, arrays and objects
// handed out belong to the caller. A member that fails leaves its out-parameters empty (a null
// pointer or BSTR, VT_EMPTY, 0); by-reference arguments it only reads or fills stay as they
// were. A by-reference optional argument may be null ("left out"); an optional by-value
// argument is passed with its default by a caller that has nothing to give (tdAlles for the
// data kind).
#pragma once

#include "selection-library/interface/CorvaneTypeLibrary.h"

class _TechData : public IDispatch {
public:
  static constexpr IID kInterfaceId = GuidFromLiteral("{D15767DD-7A05-4F67-8A16-A9089D5BC612}");

  [[nodiscard]] virtual HRESULT get_Sprache(BSTR* result) = 0;
  [[nodiscard]] virtual HRESULT put_Sprache(BSTR value) = 0;
  [[nodiscard]] virtual HRESULT get_checkwerte(VARIANT_BOOL* result) = 0;
  [[nodiscard]] virtual HRESULT put_checkwerte(VARIANT_BOOL value) = 0;
  [[nodiscard]] virtual HRESULT get_Englisch(VARIANT_BOOL* result) = 0;
  [[nodiscard]] virtual HRESULT put_Englisch(VARIANT_BOOL value) = 0;
  [[nodiscard]] virtual HRESULT get_Sonderprodukte(int16_t* result) = 0;
  [[nodiscard]] virtual HRESULT put_Sonderprodukte(int16_t value) = 0;
  [[nodiscard]] virtual HRESULT get_FremdDSN(BSTR* result) = 0;
  [[nodiscard]] virtual HRESULT put_FremdDSN(BSTR value) = 0;
  [[nodiscard]] virtual HRESULT RechneScheitelWert(BSTR* result) = 0;
  [[nodiscard]] virtual HRESULT GetScheitelRueckrechnung(BSTR* WertEingabe, BSTR* txtTempTs, int32_t* TDID,
                                                         int32_t* LfdNr, BSTR* ts, BSTR* result) = 0;
  // The additional components whose stored type-code pattern matches Typecode, as a one-column
  // (column, row) array in a Variant; an empty Variant when none matches.
  [[nodiscard]] virtual HRESULT Zusatzkomponenten(BSTR* Typecode, VARIANT* result) = 0;
  [[nodiscard]] virtual HRESULT GetExistingTypecodes(BSTR* Productgroup, BSTR* DependendFields, BSTR* userid,
                                                     VARIANT* result) = 0;
  [[nodiscard]] virtual HRESULT GetTypecodes(BSTR* Productgroup, BSTR* DependendFields, VARIANT* result) = 0;
  [[nodiscard]] virtual HRESULT GetExistingTypecodesAuswahldaten(BSTR* Productgroup, VARIANT* result) = 0;
  // The distinct product groups, ascending, as a one-column array in a Variant; none fails with
  // 0x800403F9, source "ActiveData.GetProduktgruppen", "No productgroups found".
  [[nodiscard]] virtual HRESULT GetProduktgruppen(VARIANT* result) = 0;
  // The German (tdGerman) or English (any other value) designation of a SERCOS parameter; ""
  // when the id is not listed.
  [[nodiscard]] virtual HRESULT GetSercosBezeichnung(tdSercosLanguage* Language, BSTR* SercosID,
                                                     BSTR* result) = 0;
  [[nodiscard]] virtual HRESULT GetTS(BSTR* strTS, SAFEARRAY** result) = 0;
  // The listed short types, ascending, as a one-column array; none fails with 0x800A03F7,
  // source "ActiveData.GetMotors", "No motors found".
  [[nodiscard]] virtual HRESULT GetMotors(SAFEARRAY** result) = 0;
  // A collection held for the client; the get makes an empty one when none is held.
  [[nodiscard]] virtual HRESULT get_Daten(_Daten** result) = 0;
  [[nodiscard]] virtual HRESULT putref_Daten(_Daten** value) = 0;
  // Product group and data kind of every definition of the group, as a two-column array; none
  // fails with 0x800403F8, source "ActiveData.GetDatenarten", "No datatypes found".
  [[nodiscard]] virtual HRESULT GetDatenarten(VARIANT* Produktgruppe, VARIANT* result) = 0;
  // The distinct (product group, catalogue kind) pairs of the group's items; none fails as
  // GetDatenarten does.
  [[nodiscard]] virtual HRESULT GetQuinalog(VARIANT* Produktgruppe, VARIANT* result) = 0;
  // Opens the database named by Datenbankname, a file in the library's folder. Fails with the
  // database layer's error when the file cannot be opened.
  [[nodiscard]] virtual HRESULT offline_sqlite() = 0;
  // ReadDataCollectionII with AlteWerte True.
  [[nodiscard]] virtual HRESULT ReadDataCollection(BSTR strTS, tdDatenart enumdatenart,
                                                   BSTR* Zusatzkomponente, _Daten** result) = 0;
  // Every data item of the type code as a new collection keyed by item name: the rows of the
  // stored patterns the working type code matches (data kind tdAlles: all rows; additional
  // component left out: "---"; AlteWerte left out: True, the older generation with crest
  // values), then the holding brake's and fan's rows, then for selection data of kit motors
  // their part's rows. Failures have the source "ReadData" and keep their number: 0x800403F8
  // when nothing matches, 457 for a name stored twice (": " and the name follow the
  // description), 94 for a brake or fan marker without value, 5 for a device-code row of a
  // working type code shorter than seven characters.
  [[nodiscard]] virtual HRESULT ReadDataCollectionII(BSTR strTS, tdDatenart enumdatenart,
                                                     BSTR* Zusatzkomponente, VARIANT_BOOL* AlteWerte,
                                                     _Daten** result) = 0;
  // The contact address of the first stored pattern that strTS matches; "" when none does.
  [[nodiscard]] virtual HRESULT GetEmail(BSTR* strTS, BSTR* result) = 0;
  [[nodiscard]] virtual HRESULT ReadDataWeb(BSTR strTS, VARIANT* arrName, VARIANT* arrWert,
                                            VARIANT* arrEinheit, VARIANT* arrBeschreibung,
                                            VARIANT* arrSercosID, VARIANT* arrDatenart,
                                            tdDatenart enumdatenart, BSTR* Zusatzkomponente,
                                            int32_t* result) = 0;
  [[nodiscard]] virtual HRESULT GetValueForItem(BSTR Typecode, BSTR* NameofDataItem,
                                                BSTR* AdditionalComponent, BSTR* result) = 0;
  [[nodiscard]] virtual HRESULT GetValueForItemII(BSTR Typecode, BSTR* NameofDataItem,
                                                  BSTR* AdditionalComponent, VARIANT_BOOL* AlteWerte,
                                                  BSTR* result) = 0;
  // The names of the group's items (not removed) whose dependencies all occur in the
  // comma-separated InAbhaengigkeitVon, each followed by ";". Failures: 0x800405E8, source
  // "TechData.GetFieldsForProdgruppe".
  [[nodiscard]] virtual HRESULT GetFieldsForProdGruppe(BSTR* NameOfProdGruppe, BSTR* InAbhaengigkeitVon,
                                                       BSTR* result) = 0;
  // The same for the items' type-code entries, removed items included.
  [[nodiscard]] virtual HRESULT GetTSForProdGruppe(BSTR* NameOfProdGruppe, BSTR* InAbhaengigkeitVon,
                                                   BSTR* result) = 0;
  // Always 1.
  [[nodiscard]] virtual HRESULT GetVersion(int32_t* result) = 0;
  [[nodiscard]] virtual HRESULT StoreValueForItem(BSTR Typecode, BSTR* NameofDataItem, BSTR* ValueofDataItem,
                                                  BSTR* txtName, BSTR* pg, BSTR* Zusatz, BSTR* Status,
                                                  BSTR* result) = 0;
  [[nodiscard]] virtual HRESULT TempTSBasteln(BSTR* ts, BSTR* ts2, BSTR* KT, BSTR* av, BSTR* Auswahl,
                                              BSTR* Name, BSTR* result) = 0;
  [[nodiscard]] virtual HRESULT StoreXForItem(int32_t* TDID, int32_t* LfdNr, BSTR* Value, BSTR* FieldName,
                                              BSTR* result) = 0;
  [[nodiscard]] virtual HRESULT ReadData(BSTR strTS, SAFEARRAY** arrData, tdDatenart enumdatenart,
                                         BSTR* Zusatzkomponente, int32_t* result) = 0;
  [[nodiscard]] virtual HRESULT ReadDataII(BSTR strTS, SAFEARRAY** arrData, tdDatenart enumdatenart,
                                           BSTR* Zusatzkomponente, VARIANT_BOOL* AlteWerte,
                                           int32_t* result) = 0;
  [[nodiscard]] virtual HRESULT ReadDataKatalogWeb(BSTR strTS, VARIANT* arrName, VARIANT* arrWert,
                                                   VARIANT* arrEinheit, VARIANT* arrBeschreibung,
                                                   VARIANT* arrSercosID, BSTR* KatalogArt,
                                                   BSTR* Zusatzkomponente, int32_t* result) = 0;
  [[nodiscard]] virtual HRESULT GetUserName(BSTR* result) = 0;
  [[nodiscard]] virtual HRESULT GetNextFreeLFDNR(int16_t* TDID, int16_t* result) = 0;
  [[nodiscard]] virtual HRESULT CheckTDIDNameExists(BSTR* Name, int16_t* TDID, VARIANT_BOOL* result) = 0;
  // The text of the key in German (Sprache "0" or "DE" in any case) or English (any other);
  // "-1" for a key without a row, "" when the database cannot answer. Never fails.
  [[nodiscard]] virtual HRESULT translation(BSTR* Sprache, BSTR* schluessel, BSTR* result) = 0;
  [[nodiscard]] virtual HRESULT GetKurztype(BSTR* ts, BSTR* result) = 0;
  // The data items of the third kit family's part whose stored code begins with strTS (part
  // prefix rewritten), of the stored parts the one with the highest maximum speed and then the
  // highest rotor inertia; of several rotor inertias the highest stays. Failures have the source
  // "ReadData": 0x800403F8 when a probe finds nothing, 13 for a probe value that is no number.
  [[nodiscard]] virtual HRESULT ReadDataCollectionQXZ(BSTR strTS, tdDatenart enumdatenart,
                                                      BSTR* Zusatzkomponente, VARIANT_BOOL* AlteWerte,
                                                      _Daten** result) = 0;
  // Whether the six-character short type is a listed high-speed variant.
  [[nodiscard]] virtual HRESULT QXZIsHighSpeed(BSTR Typenschluessel, VARIANT_BOOL* result) = 0;
  // Does nothing; the three texts keep what the caller passed.
  [[nodiscard]] virtual HRESULT YVN_Werte_Mekasto(BSTR ts, BSTR* mp, BSTR* ms, BSTR* lp) = 0;
  [[nodiscard]] virtual HRESULT HoleRelevanteFelderKomplett(BSTR KT, BSTR* result) = 0;
  // Whether col holds an item under the key elem; false for a null collection. Leaves no error.
  [[nodiscard]] virtual HRESULT IsInCollection(_Daten** col, BSTR* elem, VARIANT_BOOL* result) = 0;
  [[nodiscard]] virtual HRESULT GetExistingTypecodes_neu(BSTR* Productgroup, BSTR* DependendFields,
                                                         BSTR* userid, BSTR* anwendungsart,
                                                         VARIANT* result) = 0;
  [[nodiscard]] virtual HRESULT GetAntriebsfamilie(BSTR motor, BSTR Regler, BSTR* result) = 0;
  // The fan factor of every type code beginning with strTS, keyed and named by type code, its
  // other texts "0"; none fails with 0x800403F8, source "ReadData".
  [[nodiscard]] virtual HRESULT KFLuefterCOLL(BSTR strTS, _Daten** result) = 0;
  // The number a text denotes, "," or "." as decimal point (a Double in the Variant); a Null
  // fails with 0x800A005E.
  [[nodiscard]] virtual HRESULT MyVal(const VARIANT& zahl, VARIANT* result) = 0;
  [[nodiscard]] virtual HRESULT CheckTypecodes(BSTR* ts, VARIANT_BOOL* result) = 0;
  // Reads nothing; the result is a null collection.
  [[nodiscard]] virtual HRESULT GetVorauswahl(BSTR strTS, tdDatenart enumdatenart, BSTR* Zusatzkomponente,
                                              VARIANT_BOOL* AlteWerte, _Daten** result) = 0;
  [[nodiscard]] virtual HRESULT GetRelevanteFelder_neu(BSTR* KT, BSTR* result) = 0;
  [[nodiscard]] virtual HRESULT GetBaugroesse(BSTR KT, SAFEARRAY** Baugroessen, BSTR* Regler) = 0;
  // The special-product rows ("AWL-Sonder" equal to Sonderprodukte) of the type codes beginning
  // with strTS as a (column, row) array of code, value, name, TDID, LFDNR and dependencies; an
  // empty Variant when none matches.
  [[nodiscard]] virtual HRESULT check_Sonderprodukt(BSTR strTS, VARIANT* result) = 0;
  [[nodiscard]] virtual HRESULT get_Datenbankname(BSTR* result) = 0;
  [[nodiscard]] virtual HRESULT put_Datenbankname(BSTR value) = 0;
  [[nodiscard]] virtual HRESULT GetAGVZ(BSTR* tsWJR, BSTR* TSAGVZ) = 0;
  [[nodiscard]] virtual HRESULT get_CoolingType(Coolingtypes* result) = 0;
  [[nodiscard]] virtual HRESULT put_CoolingType(Coolingtypes value) = 0;
  [[nodiscard]] virtual HRESULT IsInArray(VARIANT* Value, VARIANT* arr, VARIANT* bCint, VARIANT* result) = 0;
  [[nodiscard]] virtual HRESULT GetBeschleunigungszeit(BSTR KT, BSTR Antriebsfamilie, BSTR* result) = 0;

protected:
  ~_TechData() = default;
};
