// TechDataTextArrays.cpp - technical data as texts: the text array, single values, parallel arrays, catalogue
// data.
//
// ReadDataII gives the items of a type code as seven texts each instead of a collection: the
// main rows (kit rewriting, wildcard controller, "X" padding, the stored patterns the working
// code matches), the holding brake's rows, then for the kit families one type-mask read. The
// array is built privately and handed over only when the whole read succeeded, so a failed read
// leaves the caller's array as it was. ReadDataWeb and ReadDataKatalogWeb give rows as parallel
// arrays of a fixed length of 151; their counts may be larger. Every caller text is bound; the
// stored codes are the LIKE patterns.
#include "selection-library/techdata/CTechData.h"

#include "platform/automation/SafeArray.h"
#include "selection-library/interface/internal/ComArguments.h"
#include "selection-library/runtime-kit/BasicRuntime.h"
#include "selection-library/techdata/CSQLiteConnection.h"
#include "selection-library/techdata/internal/TechDataRows.h"

#include <utility>

namespace {

// Matched against an entry's sercosId, not its name; the row that carries it gets its value
// replaced while the main rows are read.
constexpr std::u16string_view kTextArrayDeviceCode = u"P-0-3000";
constexpr std::u16string_view kBrakeItem = u"Bremse";
constexpr std::u16string_view kBrakePrefix = u"BREMSE-";
// Returned as an ordinary text when no row matches, so callers must compare the value; no error is
// raised for a missing item.
constexpr std::u16string_view kItemNotFound = u"NotFound";
constexpr const char* kSourceGetValueForItem = "TechData.GetValueForItem";

// Fixes the column order the whole file relies on: 0 name, 1 symbol, 2 value, 3 unit, 4
// description, 5 sercosId, 6 datenart. The column numbers handed to StoreTechDataParallelArrays
// index into this order, so a change here must be made there as well.
TechDataTexts TextsOfEntry(const STechDataEntry& entry) {
  return {entry.feldname,   entry.symbol,   entry.wert,    entry.einheit,
          entry.definition, entry.sercosId, entry.datenart};
}

// The brake code a "Bremse" row names; a NULL value raises invalid use of Null (94).
std::u16string BrakeCodeOfRow(const CSQLiteRecordSet& rows) {
  if (TechDataFieldIsNull(rows, "WERT")) RaiseRuntimeError(kErrorInvalidUseOfNull);
  return TechDataFieldText(rows, "WERT");
}

// Whether a stored value beats the running maximum as the database compares values: numbers by
// value, texts by character codes, every text above every number, a NULL never greater.
bool StoredValueIsGreater(const VARIANT& value, const VARIANT& maximum) {
  // The running maximum starts at the number 0 and is replaced only by values that passed this
  // test, so the maximum itself is never NULL and needs no check.
  if (value.vt == VT_NULL) return false;
  const bool valueIsText = value.vt == VT_BSTR, maximumIsText = maximum.vt == VT_BSTR;
  // With mixed types the text wins whatever it contains: a stored text "12" beats the number 500,
  // and the number 500 does not beat the text "12".
  if (valueIsText != maximumIsText) return valueIsText;
  if (valueIsText) return BstrView(value.bstrVal) > BstrView(maximum.bstrVal);
  return ToDouble(value) > ToDouble(maximum);
}

// The 7 x n array of BSTR of the elements.
SAFEARRAY* TextArrayOfElements(const std::vector<TechDataTexts>& elements) {
  // The first dimension is the text (0 to 6) and the second the row, so a caller addresses an item
  // as (text, row). The index pair below must keep the same order.
  SAFEARRAYBOUND bounds[2];
  bounds[0].cElements = 7;
  bounds[1].cElements = static_cast<uint32_t>(elements.size());
  CSafeArrayPtr array(SafeArrayCreate(VT_BSTR, 2, bounds));
  if (!array) throw std::bad_alloc();
  for (size_t row = 0; row < elements.size(); ++row) {
    for (size_t text = 0; text < 7; ++text) {
      CBstr value(elements[row][text]);
      int32_t indices[2] = {static_cast<int32_t>(text), static_cast<int32_t>(row)};
      // For BSTR elements the string pointer itself is passed, not its address. The array stores
      // its own copy, so the local string can be released after each step.
      RaiseIfAutomationFailed(SafeArrayPutElement(array.Get(), indices, value.Get()));
    }
  }
  return array.Detach();
}

}  // namespace

// ---- shared pieces ----

void STechDataTextArray::PutCounted(TechDataTexts element) {
  // Writes at index count, which may lie below the end of elements: a row appended without
  // counting is overwritten by the next counted one. With 10 counted rows and 11 elements, the new
  // element replaces the one at index 10 and count becomes 11.
  const auto index = static_cast<size_t>(count.Value());
  // The new count is computed before anything is stored, so if the addition fails both elements
  // and count remain unchanged.
  CBasicInteger next = count + CBasicInteger(1);
  if (index < elements.size()) {
    elements[index] = std::move(element);
  } else {
    elements.push_back(std::move(element));
  }
  count = next;
}

// Works in two passes: the first builds one array for each output, the second hands them over. An
// error while building therefore leaves all the caller's variants as they were, and the finished
// arrays are released by their owners.
void StoreTechDataParallelArrays(const std::vector<TechDataTexts>& rows, int32_t rowCount,
                                 std::initializer_list<STechDataParallelOutput> outputs) {
  std::vector<CSafeArrayPtr> arrays;
  // Limits the copy to the rows that exist and fit. A count of 200 with 200 rows fills 151 places;
  // a count of 40 fills 40 and leaves the other 111 as empty variants. Rows beyond the count are
  // not copied.
  const int32_t filled = std::min({rowCount, kTechDataParallelLength, static_cast<int32_t>(rows.size())});
  for (const STechDataParallelOutput& output : outputs) {
    RequireResultPointer(output.argument);
    CSafeArrayPtr array(SafeArrayCreateVector(VT_VARIANT, 0, kTechDataParallelLength));
    if (!array) throw std::bad_alloc();
    for (int32_t row = 0; row < filled; ++row) {
      CVariantValue text{std::u16string_view(rows[static_cast<size_t>(row)][output.column])};
      RaiseIfAutomationFailed(SafeArrayPutElement(array.Get(), &row, &text.Get()));
    }
    arrays.push_back(std::move(array));
  }
  size_t next = 0;
  for (const STechDataParallelOutput& output : outputs) {
    // Frees what the caller's variant held before its type and pointer are overwritten; without
    // this the old content would leak. Detach then passes ownership of the new array to the
    // variant.
    RaiseIfAutomationFailed(VariantClear(output.argument));
    output.argument->vt = VT_ARRAY | VT_VARIANT;
    output.argument->parray = arrays[next++].Detach();
  }
}

// ---- the text array ----

void CTechData::ReadTextArray(std::u16string_view strTS, const STechDataReadSettings& settings,
                              STechDataTextArray& texts, bool typeMaskReads) {
  // A working copy, because kit rewriting and padding change the code. The changed code is used
  // for the match, the error, the device code value and the type masks below.
  std::u16string code(strTS);
  const int kitRow = RewriteKitAndWildcardController(code);
  LengthenToStoredCode(code);

  std::string statement = TechDataRowStatementHead(settings) + kTechDataGenerationFilter + " AND " +
                          kTechDataComponentFilter + " AND ";
  // The parameters are bound by position, so their order must follow the filters in the statement:
  // generation, component, then whatever the pattern match appends.
  std::vector<CSqlParameter> parameters = {TechDataGenerationOf(settings),
                                           SqlText(settings.zusatzkomponente)};
  AppendTechDataPatternMatch(statement, parameters, code);
  statement += TechDataKindFilter(settings) + kTechDataRowOrder;
  std::unique_ptr<CSQLiteRecordSet> rows = Connection().OpenRecordSet(statement, parameters);
  if (rows->IsEOF() && rows->IsBOF()) RaiseNoTechnicalData(code);
  texts.elements.reserve(texts.elements.size() + static_cast<size_t>(rows->RecordCount()));
  std::u16string brakeCode;
  for (; !rows->IsEOF(); rows->MoveNext()) {
    STechDataEntry entry = EntryOfTechDataRow(*rows, ETechDataRowReader::kTextArrayMain, settings);
    // The brake row is also stored as a normal row. If several rows carry this name, the last one
    // decides which brake is read.
    if (entry.feldname == kBrakeItem) brakeCode = BrakeCodeOfRow(*rows);
    if (entry.sercosId == kTextArrayDeviceCode) {
      entry.wert = TechDataDeviceCodeValue(code, TechDataFieldText(*rows, "WERT"));
      entry.einheit.clear();
    }
    texts.PutCounted(TextsOfEntry(entry));
  }

  // Runs after the main rows are complete, so brake rows follow them in the array. A brake row
  // with an empty value leads to no second read. A value of 012 would look up BREMSE-012.
  if (!brakeCode.empty()) {
    std::unique_ptr<CSQLiteRecordSet> brakeRows =
        OpenPseudoCodeRows(std::u16string(kBrakePrefix) + brakeCode, settings);
    if (!brakeRows->IsEOF()) {
      // Every brake element carries the description of the first brake row.
      std::u16string description;
      for (bool first = true; !brakeRows->IsEOF(); brakeRows->MoveNext(), first = false) {
        STechDataEntry entry = EntryOfTechDataRow(*brakeRows, ETechDataRowReader::kTextArrayPass, settings);
        if (first) description = entry.definition;
        entry.definition = description;
        texts.PutCounted(TextsOfEntry(entry));
      }
    } else if (settings.enumdatenart == tdAlles) {
      // A missing brake is reported as a row rather than raised, and only when all kinds of data
      // were asked for. The row is appended without raising count, so elements is then longer than
      // count, and a following type-mask read overwrites it.
      texts.elements.push_back({brakeCode, u"", u"nicht gefunden", u"", u"", u"", u"Bremsendaten"});
    }
  }

  // The nested read below passes false for typeMaskReads, which limits the recursion to one level.
  // A kitRow of 0 means there is no type-mask read.
  if (!typeMaskReads || kitRow == 0) return;
  // Adds one blank element that is not counted. The next PutCounted fills the first uncounted
  // place, so a blank can remain at the end of the array.
  if (kitRow == 3) texts.elements.emplace_back();
  for (const STechDataTypeMask& row : TechDataTypeMasks(false)) {
    // The first mask that fits both the kit row and the start of the rewritten code is used and
    // ends the method, so the order of the masks matters.
    if (row.kitRow != kitRow || !code.starts_with(row.storedPrefix)) continue;
    STechDataTextArray part;
    if (row.kitPartReader) {
      ReadRotorRangeItem(TechDataTypeMaskCode(row, code), settings, part);
      // ReadRotorRangeItem leaves its item at index 1, with a blank at index 0; only the item is
      // taken over.
      texts.PutCounted(std::move(part.elements[1]));
    } else {
      ReadTextArray(TechDataTypeMaskCode(row, code), settings, part, false);
      // Goes over the part's elements and not its count, so a row the part holds uncounted, such
      // as the one for a missing brake, is counted here.
      for (TechDataTexts& element : part.elements) texts.PutCounted(std::move(element));
    }
    return;
  }
}

// Reads the J_ROT rows of all stored codes that begin with the padded code and keeps the one with
// the greatest value. On success texts holds a blank element, then the item, with a count of 1.
void CTechData::ReadRotorRangeItem(std::u16string_view code, const STechDataReadSettings& settings,
                                   STechDataTextArray& texts) {
  std::u16string padded(code);
  LengthenToStoredCode(padded);
  std::unique_ptr<CSQLiteRecordSet> rows = Connection().OpenRecordSet(
      TechDataRowStatementHead(settings) + kTechDataGenerationFilter + " AND d.NAME = 'J_ROT' AND " +
          kTechDataComponentFilter + " AND t.TYPENSCHLUESSEL LIKE ?" + TechDataKindFilter(settings) +
          kTechDataRowOrder,
      {TechDataGenerationOf(settings), SqlText(settings.zusatzkomponente), SqlText(padded + u"%")});
  if (rows->IsEOF() && rows->IsBOF()) RaiseNoTechnicalData(padded);
  // The first of equal maxima wins; without any value above 0 the first row stays.
  CVariantValue maximum(0);
  int32_t chosen = 0;
  for (int32_t row = 0; !rows->IsEOF(); rows->MoveNext(), ++row) {
    const VARIANT& value = rows->Field("WERT");
    // Values 3, 7, 7 choose row 1, because an equal value is not greater. Values NULL, 0, -2 never
    // beat the starting 0, so row 0 stays chosen.
    if (!StoredValueIsGreater(value, maximum.Get())) continue;
    maximum = CVariantValue::CopyOf(value);
    chosen = row;
  }
  // The search has run past the last row, so the record set is rewound and stepped forward to the
  // chosen row before its entry is read.
  rows->MoveFirst();
  for (int32_t row = 0; row < chosen; ++row) rows->MoveNext();
  texts.elements.assign(2, TechDataTexts());
  texts.elements[1] = TextsOfEntry(EntryOfTechDataRow(*rows, ETechDataRowReader::kKitPart, settings));
  texts.count = CBasicInteger(1);
}

HRESULT CTechData::ReadDataII(BSTR strTS, SAFEARRAY** arrData, tdDatenart enumdatenart,
                              BSTR* Zusatzkomponente, VARIANT_BOOL* AlteWerte, int32_t* result) {
  return RunTechDataReaderMethod(result, [&] {
    RequireResultPointer(arrData);
    STechDataReadSettings settings = ReadSettings(enumdatenart, Zusatzkomponente, AlteWerte);
    settings.descriptionColumn = "DEFINITION";
    STechDataTextArray texts;
    ReadTextArray(BstrView(strTS), settings, texts, true);
    // The new array is complete before the caller's old one is destroyed. If destroying fails, for
    // example because the array is locked, the error leaves before *arrData is replaced and the
    // new array is released.
    CSafeArrayPtr array(TextArrayOfElements(texts.elements));
    RaiseIfAutomationFailed(SafeArrayDestroy(*arrData));
    *arrData = array.Detach();
    *result = texts.count.Value();
  });
}

HRESULT CTechData::ReadData(BSTR strTS, SAFEARRAY** arrData, tdDatenart enumdatenart, BSTR* Zusatzkomponente,
                            int32_t* result) {
  VARIANT_BOOL alteWerte = VARIANT_TRUE;
  // ReadDataII already turns errors into a result code, so its result is passed on without another
  // wrapper.
  return ReadDataII(strTS, arrData, enumdatenart, Zusatzkomponente, &alteWerte, result);
}

HRESULT CTechData::ReadDataWeb(BSTR strTS, VARIANT* arrName, VARIANT* arrWert, VARIANT* arrEinheit,
                               VARIANT* arrBeschreibung, VARIANT* arrSercosID, VARIANT* arrDatenart,
                               tdDatenart enumdatenart, BSTR* Zusatzkomponente, int32_t* result) {
  return RunTechDataReaderMethod(result, [&] {
    STechDataReadSettings settings = ReadSettings(enumdatenart, Zusatzkomponente, nullptr);
    settings.descriptionColumn = "DEFINITION";
    STechDataTextArray texts;
    ReadTextArray(BstrView(strTS), settings, texts, true);
    // Column 1, the symbol, has no output here. The result below is the full count, so a caller
    // must not use it as a bound for the arrays.
    StoreTechDataParallelArrays(texts.elements, texts.count.Value(),
                                {{arrName, 0},
                                 {arrWert, 2},
                                 {arrEinheit, 3},
                                 {arrBeschreibung, 4},
                                 {arrSercosID, 5},
                                 {arrDatenart, 6}});
    *result = texts.count.Value();
  });
}

// ---- single values ----

std::u16string CTechData::StoredValueForItem(std::u16string_view code, std::u16string_view name,
                                             std::u16string_view component, bool alteWerte) const {
  // The code is bound as given, without the "X" padding the other readers apply, and the stored
  // code is the pattern. The statement has no ordering; if several rows match, the first one the
  // database delivers is used.
  std::unique_ptr<CSQLiteRecordSet> rows = Connection().OpenRecordSet(
      std::string("SELECT t.WERT, t.SCHEITEL FROM TECHNISCHEDATEN t INNER JOIN TECHDATDETAILDATEN d "
                  "ON t.TDID = d.TDID AND t.LFDNR = d.LFDNR WHERE ") +
          kTechDataComponentFilter + " AND ? LIKE t.TYPENSCHLUESSEL AND d.NAME = ?",
      {SqlText(component), SqlText(code), SqlText(name)});
  if (rows->IsEOF()) return std::u16string(kItemNotFound);
  // A filled SCHEITEL is returned before WERT is looked at, so a NULL in WERT raises only when
  // SCHEITEL is empty or alteWerte is false.
  if (alteWerte && !TechDataFieldText(*rows, "SCHEITEL").empty()) return TechDataFieldText(*rows, "SCHEITEL");
  if (TechDataFieldIsNull(*rows, "WERT")) RaiseRuntimeError(kErrorInvalidUseOfNull);
  return TechDataFieldText(*rows, "WERT");
}

HRESULT CTechData::GetValueForItemII(BSTR Typecode, BSTR* NameofDataItem, BSTR* AdditionalComponent,
                                     VARIANT_BOOL* AlteWerte, BSTR* result) {
  return RunComMethodWithResults(
      kSourceGetValueForItem,
      [&] {
        RequireResultPointer(result);
        // Kept in a local until the read has succeeded, so the caller's text is stored only after
        // a value was found or the not-found text was chosen.
        std::u16string value;
        RunTechDataMemberRaisingAs(kErrorTechDataCaught, kSourceGetValueForItem, [&] {
          // Omitted arguments get defaults: the component becomes "N/A", unlike the "---" of the
          // catalogue reader, and a missing AlteWerte counts as true.
          value = StoredValueForItem(
              BstrView(Typecode), TextOfReferenceArgument(NameofDataItem),
              AdditionalComponent != nullptr ? TextOfReferenceArgument(AdditionalComponent) : u"N/A",
              AlteWerte == nullptr || *AlteWerte != VARIANT_FALSE);
        });
        StoreTextResult(value, result);
      },
      result);
}

HRESULT CTechData::GetValueForItem(BSTR Typecode, BSTR* NameofDataItem, BSTR* AdditionalComponent,
                                   BSTR* result) {
  VARIANT_BOOL alteWerte = VARIANT_TRUE;
  return RunTechDataReaderMethod(result, [&] {
    // The inner method reports failure as a result code; it is raised again here so that the
    // surrounding wrapper handles it like any other error.
    RaiseIfFailed(GetValueForItemII(Typecode, NameofDataItem, AdditionalComponent, &alteWerte, result));
  });
}

// ---- catalogue data ----

int16_t CTechData::ReadCatalogueRows(std::u16string_view strTS, std::u16string_view katalogArt,
                                     std::u16string_view zusatzkomponente, std::vector<TechDataTexts>& rows) {
  std::u16string code(strTS);
  LengthenToStoredCode(code);
  const std::string head =
      std::string(
          "SELECT t.TYPENSCHLUESSEL, t.WERT, d.EINHEIT, d.SYMBOL, d.NAME, d.SERCOSID, d.TDID, "
          "d.LFDNR, d.QUINBEZEICHNUNG, d.QUINALOG") +
      kTechDataJoinedTables + "WHERE " + kTechDataComponentFilter;
  // Rows that tie on the catalogue order keep the table's own order.
  const char* order = " AND d.QUINALOG = ? ORDER BY d.QUINREIHENFOLGE, t.rowid";
  CBasicInteger filled;
  std::u16string brakeCode;
  auto fill = [&](CSQLiteRecordSet& found, bool brakeRows) {
    for (; !found.IsEOF(); found.MoveNext()) {
      // Among the main rows the brake row only supplies the code for the second read and is not
      // stored. In the brake's own rows the same name is an ordinary item.
      if (!brakeRows && TechDataFieldText(found, "NAME") == kBrakeItem) {
        brakeCode = BrakeCodeOfRow(found);
        continue;
      }
      TechDataTexts texts;
      // Same order as TextsOfEntry, so the column numbers for the parallel arrays hold here too;
      // the description comes from QUINBEZEICHNUNG instead.
      const char* columns[] = {"NAME",     "SYMBOL",  "WERT", "EINHEIT", "QUINBEZEICHNUNG",
                               "SERCOSID", "QUINALOG"};
      for (size_t column = 0; column < texts.size(); ++column)
        texts[column] = TechDataFieldText(found, columns[column]);
      CBasicInteger next = filled + CBasicInteger(1);
      rows[static_cast<size_t>(filled.Value())] = std::move(texts);
      filled = next;
    }
  };

  std::string statement = head + " AND ";
  std::vector<CSqlParameter> parameters = {SqlText(zusatzkomponente)};
  AppendTechDataPatternMatch(statement, parameters, code);
  statement += order;
  // The catalogue kind is the last placeholder in the statement, so it must be added after the
  // pattern match has appended its own parameters.
  parameters.push_back(SqlText(katalogArt));
  std::unique_ptr<CSQLiteRecordSet> found = Connection().OpenRecordSet(statement, parameters);
  if (found->IsEOF() && found->IsBOF()) RaiseNoTechnicalData(code);
  // Sized before filling, because fill assigns by index and does not grow the vector.
  rows.assign(static_cast<size_t>(found->RecordCount()), TechDataTexts());
  fill(*found, false);
  if (!brakeCode.empty()) {
    std::unique_ptr<CSQLiteRecordSet> brakeRows = Connection().OpenRecordSet(
        head + " AND t.TYPENSCHLUESSEL = ?" + order,
        {SqlText(zusatzkomponente), SqlText(std::u16string(kBrakePrefix) + brakeCode), SqlText(katalogArt)});
    if (!brakeRows->IsEOF()) {
      // Resizes from the filled count, not the current size: 5 records with one brake row leave 4
      // filled, and 3 brake rows then give a size of 7. The place left free by the skipped row is
      // reused.
      rows.resize(static_cast<size_t>(filled.Value()) + static_cast<size_t>(brakeRows->RecordCount()));
      fill(*brakeRows, true);
    }
  }
  return filled.Value();
}

HRESULT CTechData::ReadDataKatalogWeb(BSTR strTS, VARIANT* arrName, VARIANT* arrWert, VARIANT* arrEinheit,
                                      VARIANT* arrBeschreibung, VARIANT* arrSercosID, BSTR* KatalogArt,
                                      BSTR* Zusatzkomponente, int32_t* result) {
  return RunTechDataReaderMethod(result, [&] {
    std::vector<TechDataTexts> rows;
    // The caller's variants are written only after all rows were read, so a failed read does not
    // touch them.
    const int16_t filled = ReadCatalogueRows(
        BstrView(strTS), TextOfReferenceArgument(KatalogArt),
        Zusatzkomponente != nullptr ? TextOfReferenceArgument(Zusatzkomponente) : u"---", rows);
    StoreTechDataParallelArrays(
        rows, filled, {{arrName, 0}, {arrWert, 2}, {arrEinheit, 3}, {arrBeschreibung, 4}, {arrSercosID, 5}});
    *result = filled;
  });
}
