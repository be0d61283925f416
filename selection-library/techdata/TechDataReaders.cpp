// TechDataReaders.cpp - the technical data of a type code: working type code, main rows, brake and fan rows,
// type masks.
//
// ReadDataCollectionII turns the caller's type code into the working type code under which the
// database stores the product (kit, wildcard-controller and suffix-model rewriting from the
// product-code table, then "X" padding to the stored length), reads every value row whose
// stored pattern the working code matches, then the rows of the holding brake and fan the main
// rows name, then for the selection data of kit motors the rows of the kit's part. The
// statements take the caller's texts as bound parameters; the only identifiers put into them
// are the data-kind and description columns, both from fixed lists. Every failure reaches the
// caller with its own number and description and the source "ReadData".
#include "selection-library/techdata/CTechData.h"

#include "platform/PlatformLimits.h"
#include "platform/automation/SafeArray.h"
#include "platform/text/AsciiText.h"
#include "platform/text/Unicode.h"
#include "selection-library/SelectionLimits.h"
#include "selection-library/interface/ResultCollections.h"
#include "selection-library/interface/internal/ComArguments.h"
#include "selection-library/runtime-kit/BasicRuntime.h"
#include "selection-library/techdata/CProductCodeTable.h"
#include "selection-library/techdata/CSQLiteConnection.h"
#include "selection-library/techdata/internal/TechDataRows.h"

#include <algorithm>
#include <array>
#include <cstdio>
#include <functional>
#include <memory>
#include <optional>
#include <unordered_map>
#include <utility>
#include <vector>

namespace {

constexpr std::u16string_view kSuffixNNNN = u"/NNNN";
// The SERCOS ids with rules of their own.
constexpr std::u16string_view kSercosDeviceCode = u"P-0-3000";
constexpr std::u16string_view kSercosOwnDescription = u"P-0-4011";
// The type-mask reads never copy the part's selection-list markers.
constexpr std::u16string_view kTypeMaskSkippedItems[] = {u"AWL-Status", u"AWL-Sonder"};

bool TypeCodeBeginsWith(std::u16string_view text, std::u16string_view prefix) {
  return text.starts_with(prefix);
}
bool TypeCodeHolds(std::u16string_view text, std::u16string_view part) {
  return text.find(part) != std::u16string_view::npos;
}

// The text of a field's value; Null gives "".
std::u16string TextOfTechDataValue(const VARIANT& value) {
  return value.vt == VT_NULL ? std::u16string() : ToUtf16Text(value);
}

// Position 1-based as the rules count: the text from that position (empty past the end).
std::u16string_view TypeCodeFromPosition(std::u16string_view text, size_t position) {
  return position - 1 < text.size() ? text.substr(position - 1) : std::u16string_view();
}

// Whether the stored code lies in one of the ranges the pattern filter tests for the code: for a
// prefix of the code that ends at a character boundary, [prefix + w, prefix + the character
// after w) under NOCASE for a wildcard w, which holds the texts that begin with the prefix
// (ASCII letters without case) followed by w.
bool StoredCodeInPrefixRange(std::string_view stored, std::string_view code) {
  for (size_t length = 0; length <= code.size() && length < stored.size(); ++length) {
    if (length > 0 && ToLowerAscii(stored[length - 1]) != ToLowerAscii(code[length - 1])) return false;
    if (length < code.size() && (static_cast<unsigned char>(code[length]) & 0xC0) == 0x80) continue;
    if (stored[length] == '%' || stored[length] == '_') return true;
  }
  return false;
}

// "0x41" -> "41": the character's code in upper-case hexadecimal without leading zeros.
std::u16string HexOfTypeCodeCharacter(char16_t ch) {
  char text[8];
  std::snprintf(text, sizeof text, "%X", static_cast<unsigned>(ch));
  return Utf8ToUtf16(text);
}

// The columns of the item statement (TechDataItemStatement): the key, then the cells of the
// entry statement the items give, then its first two sort keys.
enum ETechDataItemColumn {
  kItemTdid,
  kItemLfdnr,
  kItemEinheit,
  kItemPlaces,
  kItemSymbol,
  kItemName,
  kItemSercosId,
  kItemDescription,
  kItemDatenart,
  kItemHfolge,
  kItemUfolge,
};
// The columns of the value statement (TechDataValueStatement).
enum ETechDataValueColumn { kValueTdid, kValueLfdnr, kValueWert, kValueCrest, kValueStatus, kValueRowid };

// The items, with their definitions' data kind, that pass a read's filters on items, by their key
// (TDID, LFDNR): a read of many type codes passes the same few hundred items again and again, so
// they are read once for the state of the file and each read steps through its value rows only,
// joined with them here instead of by the database.
class CTechDataItems final : public CKeptReadValue {
public:
  struct SItem {
    // The values a record set of the entry statement holds for the item's cells, by
    // ETechDataItemColumn from kItemEinheit.
    std::array<CVariantValue, kItemHfolge - kItemEinheit> cells;
    // The entry text of each cell that holds a text or Null, made once: every read of the
    // item's entries takes the same text, which no setting changes. A number's text follows the
    // decimal separator, so such a cell is formatted at each read (textKept false).
    std::array<std::u16string, kItemHfolge - kItemEinheit> texts;
    std::array<bool, kItemHfolge - kItemEinheit> textKept{};
    SSqliteSortValue hfolge, ufolge;

    const VARIANT& Cell(ETechDataItemColumn column) const {
      return cells[static_cast<size_t>(column - kItemEinheit)].Get();
    }
    std::u16string Text(ETechDataItemColumn column) const {
      const size_t index = static_cast<size_t>(column - kItemEinheit);
      return textKept[index] ? texts[index] : TextOfTechDataValue(cells[index].Get());
    }
  };

  // Reads the items of the statement. The join here stands for the database's only when every
  // key is a pair of whole numbers held once: a value row then joins an item exactly when its
  // key is the same pair of whole numbers. Otherwise none are kept and the reads join in the
  // database.
  static std::unique_ptr<CKeptReadValue> Read(CSQLiteConnection& connection, std::string_view statement,
                                              const std::vector<CSqlParameter>& parameters) {
    auto items = std::make_unique<CTechDataItems>();
    connection.ReadRows(statement, parameters, [&](const CSQLiteRow& row) {
      if (!items->m_joinable) return;
      if (row.Type(kItemTdid) != ESqliteType::kInteger || row.Type(kItemLfdnr) != ESqliteType::kInteger) {
        items->m_joinable = false;
        return;
      }
      SItem item;
      for (int column = kItemEinheit; column < kItemHfolge; ++column) {
        const size_t index = static_cast<size_t>(column - kItemEinheit);
        item.cells[index] = row.Value(column);
        const VARTYPE type = item.cells[index].Get().vt;
        if (type == VT_BSTR || type == VT_NULL) {
          item.texts[index] = TextOfTechDataValue(item.cells[index].Get());
          item.textKept[index] = true;
        }
      }
      item.hfolge = row.SortValue(kItemHfolge);
      item.ufolge = row.SortValue(kItemUfolge);
      if (!items->m_items.emplace(SKey{row.Whole(kItemTdid), row.Whole(kItemLfdnr)}, std::move(item)).second)
        items->m_joinable = false;
    });
    if (!items->m_joinable) items->m_items.clear();
    return items;
  }

  bool Joinable() const { return m_joinable; }
  // The item of the key; null when none passed the filters.
  const SItem* Find(int64_t tdid, int64_t lfdnr) const {
    auto found = m_items.find(SKey{tdid, lfdnr});
    return found != m_items.end() ? &found->second : nullptr;
  }

private:
  struct SKey {
    int64_t tdid, lfdnr;
    bool operator==(const SKey&) const = default;
  };
  struct SKeyHash {
    size_t operator()(const SKey& key) const {
      return std::hash<int64_t>()(key.tdid) * 31 + std::hash<int64_t>()(key.lfdnr);
    }
  };

  bool m_joinable = true;
  std::unordered_map<SKey, SItem, SKeyHash> m_items;
};

// A cell of a value row as the entry readers take it: its text (NULL gives "") and whether it is NULL.
struct STechDataValueCell {
  std::u16string text;
  bool null = false;
};

STechDataValueCell ValueCellOfRow(const CSQLiteRow& row, int column) {
  const ESqliteType type = row.Type(column);
  if (type == ESqliteType::kText) {
    // An ASCII text becomes the same characters, as its BSTR in a record set would; every other
    // value takes the record set's own way.
    const std::string_view text = row.Text(column);
    if (text.size() <= kMaxBstrLength && IsAsciiText(text))
      return {std::u16string(text.begin(), text.end()), false};
  }
  const CVariantValue value = row.Value(column);
  return {TextOfTechDataValue(value.Get()), value.Get().vt == VT_NULL};
}

// A row of the value statement as the join takes it.
struct STechDataValueRow {
  int64_t tdid, lfdnr;
  STechDataValueCell wert, crest, status;
  int64_t rowid;
};

// The rows one value statement gave, in the order SQLite stepped through them; none when a key
// was no pair of whole numbers (the join cannot take such a read).
struct STechDataValueRows {
  bool joinable = true;
  std::vector<STechDataValueRow> rows;
};

// The most value rows the store below keeps for one state of the file: a list run over a few
// thousand motors reads some tens of thousands; past the bound the reads are read afresh each
// time, so a larger range costs only time, never memory without end.
constexpr size_t kMaxKeptTechDataValueRows = 131072;

// The value rows of the reads made in the kept read transactions of one state of the file, by
// the read's statement and values. A list request reads each of its motors once, and the next
// request over the same range reads them again: while the file stays as it was, the rows are
// those the database gave the first time. The store is itself a value the connection keeps for
// that state, so it is forgotten with the state; it belongs to that one connection and its
// thread, so it grows through a shared value without a lock.
class CTechDataValueRowStore final : public CKeptReadValue {
public:
  // The rows kept under the key, or null.
  std::shared_ptr<const STechDataValueRows> Find(const std::string& key) const {
    auto found = m_reads.find(key);
    return found != m_reads.end() ? found->second : nullptr;
  }
  // Keeps the rows under the key while the bound allows.
  void Keep(std::string key, std::shared_ptr<const STechDataValueRows> rows) const {
    if (m_rowCount + rows->rows.size() > kMaxKeptTechDataValueRows) return;
    m_rowCount += rows->rows.size();
    m_reads.emplace(std::move(key), std::move(rows));
  }

private:
  mutable std::unordered_map<std::string, std::shared_ptr<const STechDataValueRows>> m_reads;
  mutable size_t m_rowCount = 0;
};

// The rows of the value statement with its values: from the store while a read transaction is
// kept and the same read was made in the same state of the file, else from the database (and
// then kept for the next read). Raises what the read raises.
std::shared_ptr<const STechDataValueRows> ReadTechDataValueRows(
    CSQLiteConnection& connection, const std::string& statement,
    const std::vector<CSqlParameter>& parameters) {
  std::shared_ptr<const CTechDataValueRowStore> store;
  // The values are part of the key; a read with a value that is no text is not kept.
  std::string key = statement;
  bool keyed = true;
  for (const CSqlParameter& parameter : parameters) {
    const std::string* text = std::get_if<std::string>(&parameter);
    if (text == nullptr) {
      keyed = false;
      break;
    }
    key += '\0';
    key += *text;
  }
  if (keyed) {
    store = std::static_pointer_cast<const CTechDataValueRowStore>(connection.KeptReadValue(
        "value rows of the technical-data reads", [] { return std::make_unique<CTechDataValueRowStore>(); }));
    if (store != nullptr) {
      if (std::shared_ptr<const STechDataValueRows> kept = store->Find(key)) return kept;
    }
  }
  auto read = std::make_shared<STechDataValueRows>();
  connection.ReadRows(statement, parameters, [&](const CSQLiteRow& row) {
    if (!read->joinable) return;
    if (row.Type(kValueTdid) != ESqliteType::kInteger || row.Type(kValueLfdnr) != ESqliteType::kInteger) {
      read->joinable = false;
      read->rows.clear();
      return;
    }
    read->rows.push_back({row.Whole(kValueTdid), row.Whole(kValueLfdnr), ValueCellOfRow(row, kValueWert),
                          ValueCellOfRow(row, kValueCrest), ValueCellOfRow(row, kValueStatus),
                          row.Whole(kValueRowid)});
  });
  if (store != nullptr) store->Keep(std::move(key), read);
  return read;
}

// A row of the entry statement joined here: a value row and its item.
struct SJoinedTechDataRow {
  const CTechDataItems::SItem* item;
  const STechDataValueRow* value;
};

// The joined rows of a read, in the order of the entry statement's keys.
class CJoinedEntryRows final : public CTechDataEntryRows {
public:
  // The rows point into the items and the value rows, which they hold.
  CJoinedEntryRows(std::shared_ptr<const CTechDataItems> items,
                   std::shared_ptr<const STechDataValueRows> values, std::vector<SJoinedTechDataRow> rows)
      : m_items(std::move(items)), m_values(std::move(values)), m_rows(std::move(rows)) {}

  bool AtEnd() const override { return m_current >= m_rows.size(); }
  void MoveNext() override { ++m_current; }
  std::u16string Text(ETechDataEntryCell cell) const override {
    if (const std::optional<ETechDataItemColumn> column = ItemColumn(cell))
      return m_rows[m_current].item->Text(*column);
    return OwnCell(cell).text;
  }
  bool IsNull(ETechDataEntryCell cell) const override {
    if (const std::optional<ETechDataItemColumn> column = ItemColumn(cell))
      return m_rows[m_current].item->Cell(*column).vt == VT_NULL;
    return OwnCell(cell).null;
  }

private:
  // The column of the item statement that gives the cell; none for the value row's own cells.
  static std::optional<ETechDataItemColumn> ItemColumn(ETechDataEntryCell cell) {
    switch (cell) {
      case ETechDataEntryCell::kSercosId:
        return kItemSercosId;
      case ETechDataEntryCell::kDatenart:
        return kItemDatenart;
      case ETechDataEntryCell::kEinheit:
        return kItemEinheit;
      case ETechDataEntryCell::kSymbol:
        return kItemSymbol;
      case ETechDataEntryCell::kName:
        return kItemName;
      case ETechDataEntryCell::kDescription:
        return kItemDescription;
      case ETechDataEntryCell::kPlaces:
        return kItemPlaces;
      default:
        return std::nullopt;
    }
  }
  const STechDataValueCell& OwnCell(ETechDataEntryCell cell) const {
    const STechDataValueRow& row = *m_rows[m_current].value;
    return cell == ETechDataEntryCell::kWert    ? row.wert
           : cell == ETechDataEntryCell::kCrest ? row.crest
                                                : row.status;
  }

  std::shared_ptr<const CTechDataItems> m_items;
  std::shared_ptr<const STechDataValueRows> m_values;
  std::vector<SJoinedTechDataRow> m_rows;
  size_t m_current = 0;
};

std::string TechDataItemStatement(const STechDataReadSettings& settings, std::string_view itemFilter) {
  return "SELECT d.TDID, d.LFDNR, d.EINHEIT, d.NKS, d.SYMBOL, d.NAME, d.SERCOSID, d." +
         settings.descriptionColumn +
         ", m.DATENART, d.HFOLGE, d.UFOLGE FROM TECHDATDETAILDATEN d INNER JOIN TECHDATDEFINITIONMASTER m ON "
         "d.TDID = m.TDID WHERE " +
         std::string(itemFilter);
}

std::string TechDataValueStatement(std::string_view valueFilter) {
  return "SELECT t.TDID, t.LFDNR, t.WERT, t.SCHEITEL, t.Status, t.rowid FROM TECHNISCHEDATEN t WHERE " +
         std::string(valueFilter);
}

// The rows of the entry statement "WHERE <item filter> AND <value filter>", the item filter's
// values first, in its order, joined here from the items kept for the state of the file and the
// read's value rows. The item filter tests only the items and definitions (d and m of
// kTechDataJoinedTables), the value filter only the values (t). None when no read transaction is
// kept, when the items cannot be joined here (CTechDataItems::Read), when a value's key is no pair
// of whole numbers, or when a statement fails: the caller then reads the entry statement, which
// gives the same rows or raises its own failure.
std::optional<CJoinedEntryRows> ReadJoinedEntryRows(CSQLiteConnection& connection,
                                                    const STechDataReadSettings& settings,
                                                    std::string_view itemFilter,
                                                    const std::vector<CSqlParameter>& itemParameters,
                                                    std::string_view valueFilter,
                                                    const std::vector<CSqlParameter>& valueParameters) {
  try {
    const std::string itemStatement = TechDataItemStatement(settings, itemFilter);
    // The item filter's values are part of what the items depend on.
    std::string key = itemStatement;
    for (const CSqlParameter& parameter : itemParameters) {
      const std::string* text = std::get_if<std::string>(&parameter);
      if (text == nullptr) return std::nullopt;
      key += '\0';
      key += *text;
    }
    const std::shared_ptr<const CTechDataItems> items =
        std::static_pointer_cast<const CTechDataItems>(connection.KeptReadValue(
            key, [&] { return CTechDataItems::Read(connection, itemStatement, itemParameters); }));
    if (items == nullptr || !items->Joinable()) return std::nullopt;

    const std::shared_ptr<const STechDataValueRows> values =
        ReadTechDataValueRows(connection, TechDataValueStatement(valueFilter), valueParameters);
    if (!values->joinable) return std::nullopt;
    std::vector<SJoinedTechDataRow> rows;
    rows.reserve(values->rows.size());
    for (const STechDataValueRow& value : values->rows) {
      if (const CTechDataItems::SItem* item = items->Find(value.tdid, value.lfdnr))
        rows.push_back({item, &value});
    }
    // Past the most rows a record set holds the entry statement raises its own failure.
    if (rows.size() > static_cast<size_t>(kMaxRecordSetRows)) return std::nullopt;
    // The order of kTechDataRowOrder; the rowid is the last key, so no two rows tie.
    std::sort(rows.begin(), rows.end(), [](const SJoinedTechDataRow& a, const SJoinedTechDataRow& b) {
      int compared = CompareSqliteSortValues(a.item->hfolge, b.item->hfolge);
      if (compared == 0) compared = CompareSqliteSortValues(a.item->ufolge, b.item->ufolge);
      return compared != 0 ? compared < 0 : a.value->rowid < b.value->rowid;
    });
    return CJoinedEntryRows(items, values, std::move(rows));
  } catch (const CBasicError&) {
    return std::nullopt;
  }
}

}  // namespace

// ---- shared row helpers ----

std::u16string CRecordSetEntryCells::Text(ETechDataEntryCell cell) const {
  return TextOfTechDataValue(m_rows.Field(Position(cell)));
}

bool CRecordSetEntryCells::IsNull(ETechDataEntryCell cell) const {
  return m_rows.Field(Position(cell)).vt == VT_NULL;
}

int32_t CRecordSetEntryCells::Position(ETechDataEntryCell cell) const {
  switch (cell) {
    case ETechDataEntryCell::kSercosId:
      return m_columns.sercosId;
    case ETechDataEntryCell::kDatenart:
      return m_columns.datenart;
    case ETechDataEntryCell::kEinheit:
      return m_columns.einheit;
    case ETechDataEntryCell::kSymbol:
      return m_columns.symbol;
    case ETechDataEntryCell::kName:
      return m_columns.name;
    case ETechDataEntryCell::kStatus:
      return m_columns.status;
    case ETechDataEntryCell::kDescription:
      return m_columns.description;
    case ETechDataEntryCell::kCrest:
      return m_columns.crest;
    case ETechDataEntryCell::kPlaces:
      return m_columns.places;
    case ETechDataEntryCell::kWert:
      return m_columns.wert;
  }
  return m_columns.wert;
}

std::u16string TechDataDeviceCodeValue(std::u16string_view workingCode, std::u16string_view wert) {
  if (workingCode.size() < 7) RaiseRuntimeError(kErrorInvalidProcedureCall);
  std::u16string value;
  for (size_t i : {3, 2, 1, 0}) value += HexOfTypeCodeCharacter(workingCode[i]);
  value += u";00";
  for (size_t i : {6, 5, 4}) value += HexOfTypeCodeCharacter(workingCode[i]);
  value += u";00000000;0;0;";
  value += wert;
  return value;
}

std::u16string TechDataFieldText(const CSQLiteRecordSet& rows, std::string_view column) {
  return TextOfTechDataValue(rows.Field(column));
}

bool TechDataFieldIsNull(const CSQLiteRecordSet& rows, std::string_view column) {
  return rows.Field(column).vt == VT_NULL;
}

void AddTechDataEntry(_Daten& collection, const STechDataEntry& entry, std::u16string_view key) {
  if (auto* own = dynamic_cast<CDaten*>(&collection)) {
    own->AddTexts(entry, key);
    return;
  }
  CBstr sercosId(entry.sercosId), datenart(entry.datenart), definition(entry.definition),
      einheit(entry.einheit), wert(entry.wert), symbol(entry.symbol), feldname(entry.feldname),
      status(entry.status), keyText(key);
  BSTR texts[] = {sercosId.Get(), datenart.Get(), definition.Get(), einheit.Get(), wert.Get(),
                  symbol.Get(),   feldname.Get(), status.Get(),     keyText.Get()};
  CInterfacePtr<_Datenobjekt> added;
  RaiseIfFailed(collection.Add(&texts[0], &texts[1], &texts[2], &texts[3], &texts[4], &texts[5], &texts[6],
                               &texts[7], &texts[8], added.Receive()));
}

void AddTechDataEntryNamingDuplicate(_Daten& collection, const STechDataEntry& entry,
                                     std::u16string_view shownName) {
  try {
    AddTechDataEntry(collection, entry, entry.feldname);
  } catch (const CBasicError& error) {
    if (error.Number() != kErrorDuplicateKey) throw;
    RaiseError(error.Number(), error.Source(), error.Description() + ": " + Utf16ToUtf8(shownName));
  }
}

void AddTechDataEntryNamingDuplicate(_Daten& collection, STechDataEntry&& entry) {
  // The texts move into the item; the name stays for the key and the error.
  const std::u16string name = entry.feldname;
  try {
    if (auto* own = dynamic_cast<CDaten*>(&collection)) {
      own->AddTexts(std::move(entry), name);
      return;
    }
    AddTechDataEntry(collection, entry, name);
  } catch (const CBasicError& error) {
    if (error.Number() != kErrorDuplicateKey) throw;
    RaiseError(error.Number(), error.Source(), error.Description() + ": " + Utf16ToUtf8(name));
  }
}

void StoreAllRowsOfTechData(const CSQLiteRecordSet& rows, VARIANT* result) {
  RequireResultPointer(result);
  CSafeArrayPtr array(rows.AllRows());
  VariantInit(result);
  result->vt = VT_ARRAY | VT_VARIANT;
  result->parray = array.Detach();
}

STechDataEntry TechDataEntryOf(_Datenobjekt& item) {
  STechDataEntry entry;
  const std::pair<HRESULT (_Datenobjekt::*)(BSTR*), std::u16string*> fields[] = {
      {&_Datenobjekt::get_SercosID, &entry.sercosId},
      {&_Datenobjekt::get_Datenart, &entry.datenart},
      {&_Datenobjekt::get_Definition, &entry.definition},
      {&_Datenobjekt::get_Einheit, &entry.einheit},
      {&_Datenobjekt::get_Wert, &entry.wert},
      {&_Datenobjekt::get_Symbol, &entry.symbol},
      {&_Datenobjekt::get_Feldname, &entry.feldname},
      {&_Datenobjekt::get_Status, &entry.status},
  };
  for (const auto& [getter, text] : fields) {
    CBstr value;
    RaiseIfFailed((item.*getter)(value.Receive()));
    *text = value.View();
  }
  return entry;
}

std::string TechDataRowStatementHead(const STechDataReadSettings& settings) {
  return "SELECT t.TYPENSCHLUESSEL, t.WERT, t.SCHEITEL, t.Status, d.EINHEIT, d.NKS, d.SYMBOL, d.NAME, "
         "d.SERCOSID, d.TDID, d.LFDNR, d." +
         settings.descriptionColumn + ", m.DATENART" + kTechDataJoinedTables + "WHERE ";
}

std::string TechDataEntryStatementHead(const STechDataReadSettings& settings) {
  return "SELECT t.WERT, t.SCHEITEL, t.Status, d.EINHEIT, d.NKS, d.SYMBOL, d.NAME, d.SERCOSID, d." +
         settings.descriptionColumn + ", m.DATENART, d.HFOLGE, d.UFOLGE, t.rowid" + kTechDataJoinedTables +
         "WHERE ";
}

void AppendTechDataPatternMatch(std::string& statement, std::vector<CSqlParameter>& parameters,
                                std::u16string_view code, const std::vector<std::string>* wildcardCodes) {
  const std::string text = Utf16ToUtf8(code);
  statement += "(t.TYPENSCHLUESSEL = ? COLLATE NOCASE";
  parameters.emplace_back(text);
  if (wildcardCodes != nullptr) {
    // A stored code lies in the range of a prefix exactly when it begins with the prefix, ASCII
    // letters compared without case as NOCASE compares them, and the wildcard follows.
    size_t candidates = 0;
    for (const std::string& stored : *wildcardCodes) {
      if (StoredCodeInPrefixRange(stored, text)) {
        statement += candidates++ == 0 ? " OR t.TYPENSCHLUESSEL IN (?" : ", ?";
        parameters.emplace_back(stored);
      }
    }
    if (candidates > 0) statement += ")";
    statement += ") AND ? LIKE t.TYPENSCHLUESSEL";
    parameters.emplace_back(text);
    return;
  }
  // A wildcard sorts into the range [prefix + wildcard, prefix + the character after it). The
  // prefixes end at character boundaries: a UTF-8 continuation byte never begins a character.
  for (size_t length = 0; length <= text.size(); ++length) {
    if (length < text.size() && (static_cast<unsigned char>(text[length]) & 0xC0) == 0x80) continue;
    const std::string_view prefix = std::string_view(text).substr(0, length);
    for (char wildcard : {'%', '_'}) {
      statement += " OR (t.TYPENSCHLUESSEL COLLATE NOCASE >= ? AND t.TYPENSCHLUESSEL COLLATE NOCASE < ?)";
      parameters.emplace_back(std::string(prefix) + wildcard);
      parameters.emplace_back(std::string(prefix) + static_cast<char>(wildcard + 1));
    }
  }
  statement += ") AND ? LIKE t.TYPENSCHLUESSEL";
  parameters.emplace_back(text);
}

std::string TechDataKindFilter(const STechDataReadSettings& settings) {
  if (settings.enumdatenart == tdAlles) return std::string();
  return " AND (d." + settings.kindColumn + " = 'X' OR d." + settings.kindColumn + " = 'x')";
}

std::string KitRewriteRole(int row, char column) {
  std::string role = "Kit";
  role += static_cast<char>('0' + row);
  role += '.';
  role += column;
  return role;
}

std::array<STechDataTypeMask, 4> TechDataTypeMasks(bool longKitMask) {
  const CProductCodeTable& codes = CProductCodeTable::OfProcess();
  return {{
      {1, codes.Code(KitRewriteRole(1, 'S')), codes.Code(KitRewriteRole(1, 'P')), 5, u"____", false},
      {2, codes.Code(KitRewriteRole(2, 'S')), codes.Code(KitRewriteRole(2, 'P')), 4, u"-__-____-____", false},
      {3, codes.Code(KitRewriteRole(3, 'S')), codes.Code(KitRewriteRole(3, 'P')), 4,
       longKitMask ? u"-__-____-____" : u"-____-__", true},
      {6, codes.Code(KitRewriteRole(6, 'S')), codes.Code("TypeMask4.R"), 4, u"-____", false},
  }};
}

std::u16string TechDataTypeMaskCode(const STechDataTypeMask& row, std::u16string_view workingCode) {
  std::u16string partCode = row.partPrefix;
  partCode += TypeCodeFromPosition(workingCode, 4).substr(0, row.characters);
  partCode += row.mask;
  return partCode;
}

int RewriteKitAndWildcardController(std::u16string& code) {
  const CProductCodeTable& codes = CProductCodeTable::OfProcess();
  int matchedRow = 0;
  // Each row sees the code as the rows before it left it.
  for (int row = 1; row <= 6; ++row) {
    const std::u16string& kit = codes.Code(KitRewriteRole(row, 'K'));
    const std::u16string* part = codes.Find(KitRewriteRole(row, 'X'));
    if (TypeCodeBeginsWith(code, kit)) {
      code = codes.Code(KitRewriteRole(row, 'S')) + code.substr(kit.size());
      matchedRow = row;
    } else if (part != nullptr && TypeCodeBeginsWith(code, *part)) {
      code = RewriteKitPartCode(code, part->size(), codes.Code(KitRewriteRole(row, 'P')));
      matchedRow = row;
    }
  }
  const std::u16string& wildcardFamily = codes.Code("WildcardController.C");
  if (TypeCodeBeginsWith(code, wildcardFamily))
    code = code.substr(0, 3) + u"__" + std::u16string(TypeCodeFromPosition(code, 6));
  return matchedRow;
}

std::u16string RewriteKitPartCode(std::u16string_view code, size_t partPrefixLength,
                                  std::u16string_view storedPrefix) {
  std::u16string rewritten(storedPrefix);
  rewritten += code.substr(partPrefixLength);
  std::u16string_view tail = std::u16string_view(rewritten).substr(std::min<size_t>(rewritten.size(), 11), 6);
  std::u16string result = rewritten.substr(0, 8);
  result += u"___";
  result += tail;
  return result;
}

// ---- the object's reader steps ----

STechDataReadSettings CTechData::ReadSettings(int32_t enumdatenart, const BSTR* zusatzkomponente,
                                              const VARIANT_BOOL* alteWerte) const {
  STechDataReadSettings settings;
  settings.enumdatenart = enumdatenart;
  settings.kindColumn = Utf16ToUtf8(DatenartSpalte(enumdatenart));
  settings.descriptionColumn = m_englisch == VARIANT_TRUE ? "DEFINITION_E" : "DEFINITION";
  settings.zusatzkomponente =
      zusatzkomponente != nullptr ? TextOfReferenceArgument(zusatzkomponente) : u"---";
  settings.alteWerte = alteWerte == nullptr || *alteWerte != VARIANT_FALSE;
  return settings;
}

void CTechData::RaiseNoTechnicalData(std::u16string_view code) const {
  RaiseError(kErrorTechDataNoData, kSourceReadData,
             Utf16ToUtf8(TranslateKey(m_sprache, u"Fehler_Datenabfrage")) + " '" + Utf16ToUtf8(code) + "'");
}

std::u16string CTechData::GermanSercosDesignation(std::u16string_view sercosId) {
  tdSercosLanguage language = tdGerman;
  CBstr id(sercosId);
  BSTR rawId = id.Get();
  CBstr designation;
  RaiseIfFailed(GetSercosBezeichnung(&language, &rawId, designation.Receive()));
  return std::u16string(designation.View());
}

void CTechData::LengthenToStoredCode(std::u16string& code) const {
  const std::u16string prefix = code.substr(0, 6);
  auto storedLength = [&]() -> size_t {
    // The range holds exactly the stored codes that begin with the prefix, type codes being
    // ASCII; the table's own order makes "the first" independent of the indexes.
    std::unique_ptr<CSQLiteRecordSet> rows = Connection().OpenRecordSet(
        "SELECT TYPENSCHLUESSEL FROM TECHNISCHEDATEN WHERE TYPENSCHLUESSEL >= ? AND TYPENSCHLUESSEL <= ? "
        "ORDER BY rowid LIMIT 1",
        {SqlText(prefix), SqlText(prefix + u'\u00FF')});
    return rows->IsEOF() ? 0 : TechDataFieldText(*rows, "TYPENSCHLUESSEL").size();
  };
  // In a kept read transaction the length lasts while the file stays as it was, across requests;
  // else a request keeps it.
  struct CKeptLength final : CKeptReadValue {
    explicit CKeptLength(size_t length) : length(length) {}
    size_t length;
  };
  std::string key = "stored code length of ";
  key.append(reinterpret_cast<const char*>(prefix.data()), prefix.size() * sizeof(char16_t));
  const std::shared_ptr<const CKeptReadValue> kept =
      Connection().KeptReadValue(key, [&] { return std::make_unique<CKeptLength>(storedLength()); });
  const size_t length =
      kept != nullptr ? static_cast<const CKeptLength&>(*kept).length
                      : RememberedForRequest(m_requestMemory ? &m_requestMemory->storedCodeLengths : nullptr,
                                             prefix, storedLength);
  if (code.size() < length) code.append(length - code.size(), u'X');
}

STechDataEntryColumns::STechDataEntryColumns(const CSQLiteRecordSet& rows,
                                             const STechDataReadSettings& settings)
    : sercosId(rows.FieldPosition("SERCOSID")),
      datenart(rows.FieldPosition("DATENART")),
      einheit(rows.FieldPosition("EINHEIT")),
      symbol(rows.FieldPosition("SYMBOL")),
      name(rows.FieldPosition("NAME")),
      status(rows.FieldPosition("Status")),
      description(rows.FieldPosition(settings.descriptionColumn)),
      crest(rows.FieldPosition("SCHEITEL")),
      places(rows.FieldPosition("NKS")),
      wert(rows.FieldPosition("WERT")) {}

STechDataEntry CTechData::EntryOfTechDataRow(const CSQLiteRecordSet& rows, ETechDataRowReader reader,
                                             const STechDataReadSettings& settings) {
  return EntryOfTechDataRow(rows, STechDataEntryColumns(rows, settings), reader, settings);
}

STechDataEntry CTechData::EntryOfTechDataRow(const CSQLiteRecordSet& rows,
                                             const STechDataEntryColumns& columns, ETechDataRowReader reader,
                                             const STechDataReadSettings& settings) {
  return EntryOfTechDataRow(CRecordSetEntryCells(rows, columns), reader, settings);
}

STechDataEntry CTechData::EntryOfTechDataRow(const CTechDataEntryCells& rows, ETechDataRowReader reader,
                                             const STechDataReadSettings& settings) {
  using enum ETechDataEntryCell;
  STechDataEntry entry;
  entry.sercosId = rows.Text(kSercosId);
  entry.datenart = rows.Text(kDatenart);
  entry.einheit = rows.Text(kEinheit);
  entry.symbol = rows.Text(kSymbol);
  entry.feldname = rows.Text(kName);
  entry.status = rows.Text(kStatus);

  const bool passRows =
      reader == ETechDataRowReader::kPassRows || reader == ETechDataRowReader::kTextArrayPass;
  const bool designated = !entry.sercosId.empty() && (passRows || entry.sercosId != kSercosOwnDescription);
  if (designated) entry.definition = GermanSercosDesignation(entry.sercosId);
  if (entry.definition.empty()) entry.definition = rows.Text(kDescription);

  const bool deviceCodeRule =
      reader == ETechDataRowReader::kMainRows || reader == ETechDataRowReader::kTextArrayMain;
  if (deviceCodeRule && entry.sercosId == kSercosDeviceCode) return entry;
  const bool withoutId = reader != ETechDataRowReader::kMainRows && reader != ETechDataRowReader::kPassRows;
  const std::u16string formatId = withoutId ? std::u16string() : entry.sercosId;
  std::u16string crest = rows.Text(kCrest);
  if (settings.alteWerte && !crest.empty()) {
    // These readers take the decimal places as a value that must not be Null.
    const bool placesRequired =
        reader == ETechDataRowReader::kKitPart || reader == ETechDataRowReader::kTextArrayMain;
    if (placesRequired && rows.IsNull(kPlaces)) RaiseRuntimeError(kErrorInvalidUseOfNull);
    entry.wert = FormattedRowValue(std::move(crest), rows.Text(kPlaces), formatId);
  } else {
    entry.wert = FormattedRowValue(rows.Text(kWert), rows.Text(kPlaces), formatId);
  }
  return entry;
}

std::u16string CTechData::FormattedRowValue(std::u16string wert, std::u16string_view nks,
                                            std::u16string_view sercosId) const {
  if (!m_requestMemory || nks.size() > 0xFFFF) return FormatiereWert(wert, nks, sercosId);
  // The places' length first, so no two argument pairs make the same key.
  std::u16string key;
  key.reserve(4 + nks.size() + wert.size());
  key += SeparatorIsComma() ? u',' : u'.';
  key += static_cast<char16_t>(GetDecimalSeparator());
  key += sercosId.empty() ? u'0' : u'1';
  key += static_cast<char16_t>(nks.size());
  key += nks;
  key += wert;
  std::unordered_map<std::u16string, std::u16string>& kept = m_requestMemory->valueTexts;
  auto found = kept.find(key);
  if (found != kept.end()) return found->second;
  std::u16string text = FormatiereWert(wert, nks, sercosId);
  if (kept.size() < kMaxRememberedValueTexts) kept.emplace(std::move(key), text);
  return text;
}

void CTechData::AddMainRows(_Daten& collection, CTechDataEntryRows& rows, std::u16string_view workingCode,
                            const STechDataReadSettings& settings) {
  std::u16string brakeCode, fanCode;
  for (; !rows.AtEnd(); rows.MoveNext()) {
    STechDataEntry entry = EntryOfTechDataRow(rows, ETechDataRowReader::kMainRows, settings);
    if (entry.sercosId == kSercosDeviceCode)
      entry.wert = TechDataDeviceCodeValue(workingCode, rows.Text(ETechDataEntryCell::kWert));
    // The marker rows name the brake and fan by their raw stored value.
    std::u16string* marker = entry.feldname == u"Bremse"    ? &brakeCode
                             : entry.feldname == u"Luefter" ? &fanCode
                                                            : nullptr;
    AddTechDataEntryNamingDuplicate(collection, std::move(entry));
    if (marker != nullptr) {
      if (rows.IsNull(ETechDataEntryCell::kWert)) RaiseRuntimeError(kErrorInvalidUseOfNull);
      *marker = rows.Text(ETechDataEntryCell::kWert);
    }
  }
  if (!brakeCode.empty()) AddPseudoCodeRows(collection, u"BREMSE-" + brakeCode, false, settings);
  if (!fanCode.empty()) AddPseudoCodeRows(collection, u"LUEFTER-" + fanCode, true, settings);
}

std::unique_ptr<CSQLiteRecordSet> CTechData::OpenPseudoCodeRows(std::u16string_view pseudoCode,
                                                                const STechDataReadSettings& settings) const {
  return Connection().OpenRecordSetOrderedByLastColumns(
      TechDataEntryStatementHead(settings) + kTechDataComponentFilter + " AND t.TYPENSCHLUESSEL = ?" +
          TechDataKindFilter(settings),
      {SqlText(settings.zusatzkomponente), SqlText(pseudoCode)}, kTechDataEntryOrderColumns);
}

void CTechData::AddPseudoCodeRows(_Daten& collection, std::u16string_view pseudoCode, bool fanRows,
                                  const STechDataReadSettings& settings) {
  // The filters of OpenPseudoCodeRows, apart.
  std::optional<CJoinedEntryRows> joined =
      ReadJoinedEntryRows(Connection(), settings, "1" + TechDataKindFilter(settings), {},
                          std::string(kTechDataComponentFilter) + " AND t.TYPENSCHLUESSEL = ?",
                          {SqlText(settings.zusatzkomponente), SqlText(pseudoCode)});
  std::unique_ptr<CSQLiteRecordSet> recordSet;
  std::optional<STechDataEntryColumns> columns;
  std::optional<CRecordSetEntryRows> read;
  if (!joined) {
    recordSet = OpenPseudoCodeRows(pseudoCode, settings);
    columns.emplace(*recordSet, settings);
    read.emplace(*recordSet, *columns);
  }
  CTechDataEntryRows& rows = joined ? static_cast<CTechDataEntryRows&>(*joined) : *read;
  for (; !rows.AtEnd(); rows.MoveNext()) {
    if (fanRows && rows.Text(ETechDataEntryCell::kName) == u"ICL") {
      // A fan's "ICL" gives way to the motor's own.
      CBstr key(u"ICL");
      BSTR rawKey = key.Get();
      _Daten* held = &collection;
      VARIANT_BOOL present = VARIANT_FALSE;
      RaiseIfFailed(IsInCollection(&held, &rawKey, &present));
      if (present != VARIANT_FALSE) continue;
    }
    STechDataEntry entry = EntryOfTechDataRow(rows, ETechDataRowReader::kPassRows, settings);
    AddTechDataEntryNamingDuplicate(collection, entry, entry.feldname);
  }
}

void CTechData::AddTypeMaskRows(_Daten& collection, std::u16string_view workingCode, bool highSpeed,
                                const STechDataReadSettings& settings) {
  if (settings.enumdatenart != tdAuswahldaten) return;
  const CProductCodeTable& codes = CProductCodeTable::OfProcess();
  const bool longKitMask =
      highSpeed || workingCode.substr(0, 6) == std::u16string_view(codes.Code("TypeMask3.SpecialModel"));
  for (const STechDataTypeMask& row : TechDataTypeMasks(longKitMask)) {
    if (!TypeCodeBeginsWith(workingCode, row.storedPrefix)) continue;
    std::u16string partCode = TechDataTypeMaskCode(row, workingCode);
    CInterfacePtr<_Daten> part = row.kitPartReader ? ReadKitPartData(partCode, settings)
                                                   : ReadTechnicalData(partCode, settings, false);
    int32_t count = 0;
    RaiseIfFailed(part->get_Count(&count));
    for (int32_t position = 1; position <= count; ++position) {
      CVariantValue index(position);
      CInterfacePtr<_Datenobjekt> item;
      RaiseIfFailed(part->get_Item(index.Ptr(), item.Receive()));
      STechDataEntry entry = TechDataEntryOf(*item.Get());
      bool skipped = false;
      for (std::u16string_view name : kTypeMaskSkippedItems) skipped = skipped || entry.feldname == name;
      if (skipped) continue;
      AddTechDataEntryNamingDuplicate(collection, entry, entry.feldname);
    }
  }
}

CInterfacePtr<_Daten> CTechData::ReadTechnicalData(std::u16string_view strTS,
                                                   const STechDataReadSettings& settings,
                                                   bool typeMaskReads) {
  const CProductCodeTable& codes = CProductCodeTable::OfProcess();
  std::u16string code(strTS);

  RewriteKitAndWildcardController(code);
  if (!TypeCodeHolds(code, u"/S")) {
    bool suffixed =
        TypeCodeBeginsWith(code, codes.Code("SuffixModel.M1")) && !TypeCodeHolds(code, kSuffixNNNN);
    for (const char* model :
         {"SuffixModel.M2", "SuffixModel.M3", "SuffixModel.M4", "SuffixModel.M5", "SuffixModel.M6"})
      suffixed = suffixed || TypeCodeBeginsWith(code, codes.Code(model));
    if (suffixed) code = code.substr(0, 18) + std::u16string(kSuffixNNNN);
  }
  LengthenToStoredCode(code);

  bool highSpeed = false;
  if (TypeCodeHolds(code, codes.Code(KitRewriteRole(3, 'S'))) ||
      TypeCodeHolds(code, codes.Code(KitRewriteRole(3, 'P')))) {
    CBstr shortType(std::u16string_view(code).substr(0, 6));
    VARIANT_BOOL flag = VARIANT_FALSE;
    RaiseIfFailed(QXZIsHighSpeed(shortType.Get(), &flag));
    highSpeed = flag != VARIANT_FALSE;
  }

  // Codes of the two exact families never match through the stored wildcards.
  const bool exactMatch = TypeCodeBeginsWith(code, u"FR") || TypeCodeBeginsWith(code, u"FV");
  // The entry statement's filters on the items, then those on the values.
  std::string itemFilter = highSpeed ? "d.Generation = '2' AND " : "";
  itemFilter += kTechDataGenerationFilter;
  const std::vector<CSqlParameter> itemParameters = {TechDataGenerationOf(settings)};
  const std::string kindFilter = TechDataKindFilter(settings);
  std::string valueFilter = kTechDataComponentFilter;
  valueFilter += " AND ";
  std::vector<CSqlParameter> valueParameters = {SqlText(settings.zusatzkomponente)};
  if (exactMatch) {
    valueFilter += "t.TYPENSCHLUESSEL = ?";
    valueParameters.push_back(SqlText(code));
  } else {
    AppendTechDataPatternMatch(valueFilter, valueParameters, code, Connection().WildcardTypeCodes());
  }
  std::optional<CJoinedEntryRows> joined = ReadJoinedEntryRows(
      Connection(), settings, itemFilter + kindFilter, itemParameters, valueFilter, valueParameters);
  std::unique_ptr<CSQLiteRecordSet> recordSet;
  if (!joined) {
    // The statement as one, the kind filter on the items last: the text the reads have always run.
    std::vector<CSqlParameter> parameters = itemParameters;
    parameters.insert(parameters.end(), valueParameters.begin(), valueParameters.end());
    recordSet = Connection().OpenRecordSetOrderedByLastColumns(
        TechDataEntryStatementHead(settings) + itemFilter + " AND " + valueFilter + kindFilter, parameters,
        kTechDataEntryOrderColumns);
  }
  if (TypeCodeHolds(code, kSuffixNNNN)) code.erase(code.size() - kSuffixNNNN.size());

  if (joined ? joined->AtEnd() : recordSet->IsEOF() && recordSet->IsBOF()) RaiseNoTechnicalData(code);
  CInterfacePtr<_Daten> collection = CInterfacePtr<_Daten>::Adopt(new CDaten());
  if (joined) {
    AddMainRows(*collection.Get(), *joined, code, settings);
  } else {
    const STechDataEntryColumns columns(*recordSet, settings);
    CRecordSetEntryRows rows(*recordSet, columns);
    AddMainRows(*collection.Get(), rows, code, settings);
  }
  if (typeMaskReads) AddTypeMaskRows(*collection.Get(), code, highSpeed, settings);
  return collection;
}

// ---- _TechData ----

HRESULT CTechData::ReadDataCollection(BSTR strTS, tdDatenart enumdatenart, BSTR* Zusatzkomponente,
                                      _Daten** result) {
  VARIANT_BOOL alteWerte = VARIANT_TRUE;
  return ReadDataCollectionII(strTS, enumdatenart, Zusatzkomponente, &alteWerte, result);
}

HRESULT CTechData::ReadDataCollectionII(BSTR strTS, tdDatenart enumdatenart, BSTR* Zusatzkomponente,
                                        VARIANT_BOOL* AlteWerte, _Daten** result) {
  return RunTechDataReaderMethod(result, [&] {
    *result =
        ReadTechnicalData(BstrView(strTS), ReadSettings(enumdatenart, Zusatzkomponente, AlteWerte)).Detach();
  });
}
