// TechDataLookups.cpp - the technical-data class's look-ups: product groups, data kinds, fields.
//
// Every value that comes from a caller is bound as a statement parameter; the statements that
// match a type code against stored patterns put the caller's code on the left of LIKE and the
// stored column on the right, so "_" and "%" act only where the database has them.
#include "selection-library/techdata/CTechData.h"

#include "platform/automation/SafeArray.h"
#include "selection-library/interface/internal/ComArguments.h"
#include "selection-library/runtime-kit/BasicRuntime.h"
#include "selection-library/techdata/CProductCodeTable.h"
#include "selection-library/techdata/CSQLiteConnection.h"
#include "selection-library/techdata/internal/TechDataRows.h"

#include <vector>

namespace {

constexpr const char* kSourceTechDataLookups = "Corvane.TechData";

// The text split at every ","; the empty text gives no parts.
std::vector<std::u16string> SplitFieldNumberList(std::u16string_view text) {
  std::vector<std::u16string> parts;
  // Without this return the loop would push one empty part for an empty text. ItemsOfProductGroup
  // depends on the empty list, which it reads as no restriction.
  if (text.empty()) return parts;
  size_t start = 0;
  while (true) {
    size_t comma = text.find(u',', start);
    // Parts are kept as they stand, with blanks and empty pieces: "12,,7" gives "12", "" and "7",
    // and a closing comma adds an empty last part.
    parts.emplace_back(
        text.substr(start, comma == std::u16string_view::npos ? std::u16string_view::npos : comma - start));
    if (comma == std::u16string_view::npos) break;
    start = comma + 1;
  }
  return parts;
}

// Every needed field occurs, exactly as written, among the given ones.
bool FieldDependenciesMet(const std::vector<std::u16string>& needed,
                          const std::vector<std::u16string>& given) {
  // An item that needs nothing passes at once, since the loop has nothing to refuse. The order of
  // the two lists and repeated numbers make no difference, but "7" is not met by " 7" or "07".
  for (const std::u16string& field : needed) {
    bool present = false;
    for (const std::u16string& candidate : given) {
      if (candidate == field) {
        present = true;
        break;
      }
    }
    if (!present) return false;
  }
  return true;
}

// Turns the caller's VARIANT into text, so that the product group is bound and compared as text
// whatever type the caller put in it. The pointer goes through RequireResultPointer before it is
// dereferenced.
std::u16string TextOfTechDataVariant(const VARIANT* value) {
  return Utf8ToUtf16(ToText(*RequireResultPointer(value)));
}

}  // namespace

HRESULT CTechData::GetProduktgruppen(VARIANT* result) {
  return RunComMethodWithResults(
      kSourceTechDataLookups,
      [&] {
        std::unique_ptr<CSQLiteRecordSet> rows = Connection().OpenRecordSet(
            "SELECT DISTINCT PRODUKTGRUPPE FROM TECHDATDEFINITIONMASTER ORDER BY PRODUKTGRUPPE");
        // An empty table is reported as an error, so a caller that gets a result has at least one
        // group in it.
        if (rows->IsEOF()) {
          RaiseError(kErrorTechDataNoProductGroups, "ActiveData.GetProduktgruppen", "No productgroups found");
        }
        StoreAllRowsOfTechData(*rows, result);
      },
      result);
}

HRESULT CTechData::GetDatenarten(VARIANT* Produktgruppe, VARIANT* result) {
  return RunComMethodWithResults(
      kSourceTechDataLookups,
      [&] {
        std::u16string group = TextOfTechDataVariant(Produktgruppe);
        // There is no DISTINCT here, so a data kind comes back once for each definition row of the
        // group that carries it.
        std::unique_ptr<CSQLiteRecordSet> rows = Connection().OpenRecordSet(
            "SELECT PRODUKTGRUPPE, DATENART FROM TECHDATDEFINITIONMASTER WHERE PRODUKTGRUPPE = ? "
            "ORDER BY PRODUKTGRUPPE, DATENART",
            {SqlText(group)});
        if (rows->IsEOF()) RaiseError(kErrorTechDataNoData, "ActiveData.GetDatenarten", "No datatypes found");
        StoreAllRowsOfTechData(*rows, result);
      },
      result);
}

HRESULT CTechData::GetQuinalog(VARIANT* Produktgruppe, VARIANT* result) {
  return RunComMethodWithResults(
      kSourceTechDataLookups,
      [&] {
        std::u16string group = TextOfTechDataVariant(Produktgruppe);
        // The join yields one row per data item, so DISTINCT is needed to fold the items of a
        // group that share a QUINALOG value into one row. Items without a value are left out, and
        // a group with only such items ends in the error below.
        std::unique_ptr<CSQLiteRecordSet> rows = Connection().OpenRecordSet(
            "SELECT DISTINCT m.PRODUKTGRUPPE, d.QUINALOG FROM TECHDATDEFINITIONMASTER m "
            "INNER JOIN TECHDATDETAILDATEN d ON m.TDID = d.TDID "
            "WHERE m.PRODUKTGRUPPE = ? AND d.QUINALOG IS NOT NULL ORDER BY d.QUINALOG",
            {SqlText(group)});
        if (rows->IsEOF()) RaiseError(kErrorTechDataNoData, "ActiveData.GetDatenarten", "No datatypes found");
        StoreAllRowsOfTechData(*rows, result);
      },
      result);
}

HRESULT CTechData::GetMotors(SAFEARRAY** result) {
  return RunComMethodWithResults(
      kSourceTechDataLookups,
      [&] {
        // The array is assigned through this pointer directly, so it is checked before the query
        // runs.
        RequireResultPointer(result);
        std::unique_ptr<CSQLiteRecordSet> rows =
            Connection().OpenRecordSet("SELECT Kurztype FROM TechnischeDatenKurztypen ORDER BY Kurztype");
        // Raised before the assignment, so a failed call never hands out an array.
        if (rows->IsEOF()) RaiseError(kErrorTechDataNoMotors, "ActiveData.GetMotors", "No motors found");
        *result = rows->AllRows();
      },
      result);
}

// Returns the matching entries in HFOLGE, UFOLGE order, each followed by ";", as in "A;B;". An
// unknown group or a filter that lets nothing through gives the empty text and no error.
std::u16string CTechData::ItemsOfProductGroup(std::u16string_view productGroup,
                                              std::u16string_view givenFields, bool namesOfLiveItems) const {
  // Two fixed statements: the item's name among the items not removed, or its type-code entry
  // among all items.
  const char* statement =
      namesOfLiveItems ? "SELECT d.NAME, d.ABHAENGIGVONFELDNUMMER FROM TECHDATDETAILDATEN d "
                         "INNER JOIN TECHDATDEFINITIONMASTER m ON d.TDID = m.TDID "
                         "WHERE m.PRODUKTGRUPPE = ? AND d.KILLED IS NULL ORDER BY d.HFOLGE, d.UFOLGE"
                       : "SELECT d.TYPENSCHLUESSEL, d.ABHAENGIGVONFELDNUMMER FROM TECHDATDETAILDATEN d "
                         "INNER JOIN TECHDATDEFINITIONMASTER m ON d.TDID = m.TDID "
                         "WHERE m.PRODUKTGRUPPE = ? ORDER BY d.HFOLGE, d.UFOLGE";
  // Both statements put the text to return in column 0 and the dependency list in column 1. The
  // loop reads by position, so a change to either select list must keep that order.
  std::unique_ptr<CSQLiteRecordSet> rows = Connection().OpenRecordSet(statement, {SqlText(productGroup)});
  std::vector<std::u16string> given = SplitFieldNumberList(givenFields);
  std::u16string names;
  for (; !rows->IsEOF(); rows->MoveNext()) {
    std::vector<std::u16string> needed = SplitFieldNumberList(ToUtf16Text(rows->Field(1)));
    // With given fields "3,7", an item that depends on "3" or on "7,3" is listed, and one that
    // depends on "3,9" is not. When the caller gives no fields, items are listed whatever they
    // depend on.
    if (given.empty() || FieldDependenciesMet(needed, given)) {
      names += ToUtf16Text(rows->Field(0));
      names += u';';
    }
  }
  return names;
}

// The field names (fieldNames) or the type-code entries of a product group, as one ";"-list.
HRESULT CTechData::ProductGroupItemsResult(BSTR* productGroup, BSTR* givenFields, bool fieldNames,
                                           BSTR* result) {
  return RunComMethodWithResults(
      kSourceTechDataLookups,
      [&] {
        std::u16string items;
        // Only the reading is inside the try, so an error while the result is stored keeps its own
        // number.
        try {
          items = ItemsOfProductGroup(TextOfReferenceArgument(productGroup),
                                      TextOfReferenceArgument(givenFields), fieldNames);
        } catch (const CBasicError& error) {
          // The caller sees one common error number in place of the original one; the description
          // is carried over.
          RaiseError(kErrorTechDataCaught, "TechData.GetFieldsForProdgruppe", error.Description());
        }
        StoreTextResult(items, result);
      },
      result);
}

HRESULT CTechData::GetFieldsForProdGruppe(BSTR* NameOfProdGruppe, BSTR* InAbhaengigkeitVon, BSTR* result) {
  return ProductGroupItemsResult(NameOfProdGruppe, InAbhaengigkeitVon, true, result);
}

HRESULT CTechData::GetTSForProdGruppe(BSTR* NameOfProdGruppe, BSTR* InAbhaengigkeitVon, BSTR* result) {
  return ProductGroupItemsResult(NameOfProdGruppe, InAbhaengigkeitVon, false, result);
}

HRESULT CTechData::Zusatzkomponenten(BSTR* Typecode, VARIANT* result) {
  return RunComMethodWithResults(
      kSourceTechDataLookups,
      [&] {
        RequireResultPointer(result);
        std::unique_ptr<CSQLiteRecordSet> rows = Connection().OpenRecordSet(
            "SELECT zusatzkomponente FROM Zusatzkomponente WHERE ? LIKE typenschluessel",
            {SqlText(TextOfReferenceArgument(Typecode))});
        // No match is a normal answer here, unlike in the product group look-ups above: the caller
        // gets an empty VARIANT. The return keeps the row copy from running on an empty record
        // set.
        if (rows->IsEOF()) {
          VariantInit(result);
          return;
        }
        StoreAllRowsOfTechData(*rows, result);
      },
      result);
}

HRESULT CTechData::GetEmail(BSTR* strTS, BSTR* result) {
  return RunComMethodWithResults(
      kSourceTechDataLookups,
      [&] {
        std::unique_ptr<CSQLiteRecordSet> rows =
            Connection().OpenRecordSet("SELECT email FROM techdatemail WHERE ? LIKE Produktgruppe",
                                       {SqlText(TextOfReferenceArgument(strTS))});
        // Only the first matching row is used, and a code that matches no pattern gives an empty
        // text, not an error.
        StoreTextResult(rows->IsEOF() ? std::u16string() : ToUtf16Text(rows->Field(0)), result);
      },
      result);
}

HRESULT CTechData::GetSercosBezeichnung(tdSercosLanguage* Language, BSTR* SercosID, BSTR* result) {
  return RunComMethodWithResults(
      kSourceTechDataLookups,
      [&] {
        // Any language value other than tdGerman selects the English column.
        const bool german = *RequireResultPointer(Language) == tdGerman;
        // A column name cannot be bound as a parameter, so the choice is between two fixed
        // statements and only the id is bound.
        std::unique_ptr<CSQLiteRecordSet> rows =
            Connection().OpenRecordSet(german ? "SELECT Bezeichnung_G FROM Sercosids WHERE sercosid = ?"
                                              : "SELECT Bezeichnung_E FROM Sercosids WHERE sercosid = ?",
                                       {SqlText(TextOfReferenceArgument(SercosID))});
        StoreTextResult(rows->IsEOF() ? std::u16string() : ToUtf16Text(rows->Field(0)), result);
      },
      result);
}

HRESULT CTechData::QXZIsHighSpeed(BSTR Typenschluessel, VARIANT_BOOL* result) {
  return RunComMethodWithResults(
      kSourceTechDataLookups,
      [&] {
        RequireResultPointer(result);
        // The kit's short types are listed under the prefix of the complete motor.
        const CProductCodeTable& codes = CProductCodeTable::OfProcess();
        const std::u16string& kitPrefix = codes.Code(KitRewriteRole(3, 'K'));
        std::u16string code = TextOfArgument(Typenschluessel);
        // Only the prefix is exchanged and the rest of the code stays. The two prefixes may differ
        // in length, because replace shifts the remainder.
        if (code.starts_with(kitPrefix))
          code.replace(0, kitPrefix.size(), codes.Code(KitRewriteRole(3, 'S')));
        // The lambda holds code by reference, so the prefix must be exchanged before it runs. It
        // compares the whole text, so the caller has to pass a short type: a longer type code is
        // not found. StoreValue cuts its code to six characters before it asks the same table.
        auto listed = [&] {
          return !Connection()
                      .OpenRecordSet("SELECT kurztype FROM TECHDATHS WHERE kurztype = ?", {SqlText(code)})
                      ->IsEOF();
        };
        // The answer is filed under the rewritten code, so a kit's short type and that of its
        // complete motor share one entry. Without a request memory a null pointer is passed in
        // place of the store.
        const bool highSpeed = RememberedForRequest(
            m_requestMemory ? &m_requestMemory->highSpeedShortTypes : nullptr, code, listed);
        *result = ToVariantBool(highSpeed);
      },
      result);
}
