// ResultCollections.h - the collections the selection library keeps and hands out.
//
// Two families of small automation classes. Daten (and its creatable twin FremdDaten) holds the
// technical data of one type code as Datenobjekt items, keyed by item name. Zeilen holds the
// result of a list run: Zeile rows, each with a Werte collection of Wert items (element name,
// symbol, unit, value, digits after the decimal point). All of them are ordered, keyed
// collections of the basic runtime (runtime-kit/BasicCollection.h; Werte the one for rows that
// share their keys, SharedKeyCollection.h): positions from 1, optional unique keys compared
// without case, a duplicate key raising 457 and a missing item 5 - except Item of Daten and
// FremdDaten, which raises the library's own "not found" error that the list code recognises.
// Each collection owns its inner collection and holds one reference to each item (a Wert item of
// Werte is made when it is first asked for); the objects take no lock and live on the thread of
// the selection object that made them.
#pragma once

#include "platform/automation/ClassRegistry.h"
#include "selection-library/interface/CorvaneTypeLibrary.h"
#include "selection-library/runtime-kit/BasicCollection.h"
#include "selection-library/runtime-kit/SharedKeyCollection.h"

#include <array>
#include <cstdint>
#include <cstring>
#include <string>
#include <string_view>
#include <vector>

// The error of Item of Daten and FremdDaten for an item they do not hold.
inline constexpr int32_t kErrorDataItemNotFound = kObjectErrorBase + 3232;  // 0x80040CA0
inline constexpr const char* kSourceActiveData = "ActiveData";

// ---- technical data ----

// The eight texts of a Datenobjekt, in the order of Add's arguments.
struct SDatenobjektTexts {
  std::u16string sercosId;
  std::u16string datenart;
  std::u16string definition;
  std::u16string einheit;
  std::u16string wert;
  std::u16string symbol;
  std::u16string feldname;
  std::u16string status;
};

class CDatenobjekt final : public CDispatchObject<_Datenobjekt> {
public:
  CDatenobjekt() = default;
  explicit CDatenobjekt(SDatenobjektTexts texts);

  // A motor read makes a hundred items at once and a request drops them together: their room
  // comes from slabs of the library's own (internal/SlabRooms.h) instead of one heap block each.
  static void* operator new(size_t size);
  static void operator delete(void* object, size_t size) noexcept;

  [[nodiscard]] HRESULT get_Feldname(BSTR* result) override;
  [[nodiscard]] HRESULT put_Feldname(BSTR value) override;
  [[nodiscard]] HRESULT get_Symbol(BSTR* result) override;
  [[nodiscard]] HRESULT put_Symbol(BSTR value) override;
  [[nodiscard]] HRESULT get_Wert(BSTR* result) override;
  [[nodiscard]] HRESULT put_Wert(BSTR value) override;
  [[nodiscard]] HRESULT get_Einheit(BSTR* result) override;
  [[nodiscard]] HRESULT put_Einheit(BSTR value) override;
  [[nodiscard]] HRESULT get_Definition(BSTR* result) override;
  [[nodiscard]] HRESULT put_Definition(BSTR value) override;
  [[nodiscard]] HRESULT get_Datenart(BSTR* result) override;
  [[nodiscard]] HRESULT put_Datenart(BSTR value) override;
  [[nodiscard]] HRESULT get_SercosID(BSTR* result) override;
  [[nodiscard]] HRESULT put_SercosID(BSTR value) override;
  [[nodiscard]] HRESULT get_Status(BSTR* result) override;
  [[nodiscard]] HRESULT put_Status(BSTR value) override;

  // The Wert as the library's own readers take it, without a copy.
  const std::u16string& Wert() const { return m_wert; }
  // The Wert as a number under the decimal-separator setting (ToDouble of its text): a row
  // builder reads the same items for every candidate, so the number is parsed once and kept
  // until the Wert or the setting changes. A text that is no number raises ToDouble's error
  // every time and keeps nothing.
  double WertNumber() const;

private:
  // The separator m_number was parsed under; 0 while no number is kept.
  mutable char m_numberSeparator = 0;
  mutable double m_number = 0.0;
  std::u16string m_feldname;
  std::u16string m_symbol;
  std::u16string m_wert;
  std::u16string m_einheit;
  std::u16string m_definition;
  std::u16string m_datenart;
  std::u16string m_sercosId;
  std::u16string m_status;
};

// Daten and FremdDaten share everything but their interface.
template <class Interface>
class CTechnicalDataCollection : public CDispatchObject<Interface> {
public:
  [[nodiscard]] HRESULT Add(BSTR* SercosID, BSTR* Datenart, BSTR* Definition, BSTR* Einheit, BSTR* Wert,
                            BSTR* Symbol, BSTR* Feldname, BSTR* Status, BSTR* sKey,
                            _Datenobjekt** result) override;
  [[nodiscard]] HRESULT get_Item(VARIANT* vntIndexKey, _Datenobjekt** result) override;
  [[nodiscard]] HRESULT get_Count(int32_t* result) override;
  [[nodiscard]] HRESULT Remove(VARIANT* vntIndexKey) override;
  [[nodiscard]] HRESULT get_NewEnum(IUnknown** result) override;

  // Add for the library's own readers, without texts crossing as BSTRs: the same item under the
  // same key, and the same error raised as RaiseIfFailed of Add would raise.
  void AddTexts(SDatenobjektTexts texts, std::u16string_view key);
  // The Wert of the item under the key, for the library's own readers; null when there is no
  // such item (Item raises its not-found error then).
  const std::u16string* FindWert(std::u16string_view key) const;
  // The item under the key, for the library's own readers; null when there is no such item.
  const CDatenobjekt* FindDatenobjekt(std::u16string_view key) const;

protected:
  CTechnicalDataCollection() = default;

private:
  // Adds the item under the key (UTF-8); raises the collection's error.
  void AddItem(CInterfacePtr<_Datenobjekt> item, std::string_view key, _Datenobjekt** result);
  // FindDatenobjekt through the collection's key index, which folds the key.
  const CDatenobjekt* FindFolded(std::u16string_view key) const;

  // The row builders ask a motor's or controller's collection for the same few dozen names, row
  // after row and request after request, each spelled as its item was added: beside the key
  // index, which folds and copies every key asked for, the keys as spelled when added (UTF-16)
  // index the items, so that such a name is hashed as it is and compared as memory. A name
  // spelled otherwise, or absent, goes on to the key index, which decides alone; the two agree
  // on every name they both hold, since each spelling folds to one key.
  struct SSpelledKey {
    size_t hash;
    const CDatenobjekt* item;
    // The spelling in m_spelledTexts.
    uint32_t start;
    uint32_t size;
  };
  static size_t HashOfSpelling(std::u16string_view key);
  const CDatenobjekt* FindSpelled(std::u16string_view key) const;
  bool SpelledAs(const SSpelledKey& entry, std::u16string_view key) const;
  // Adds an item just added under the key to the spelled index; an item that cannot be added
  // is left out, which only costs its finds the way through the key index. Never raises.
  void AddSpelled(std::u16string_view key, const CDatenobjekt* item) const;
  void AddSpelledUtf8(std::string_view key, const CDatenobjekt* item) const;
  void AddSpelledOrRaise(std::u16string_view key, const CDatenobjekt* item) const;
  // The spelled index is made from the items at the first find, and again at the next find after
  // a removal: a spelling never stays there once its item has gone.
  void RebuildSpelledIfStale() const;

  CBasicCollection<CInterfacePtr<_Datenobjekt>> m_items;
  // Open addressing (linear probing, a power-of-two size, at most half full): 1 + the index in
  // m_spelledKeys, 0 for a free slot.
  mutable std::vector<uint32_t> m_spelledSlots;
  mutable std::vector<SSpelledKey> m_spelledKeys;
  mutable std::u16string m_spelledTexts;
  // Spellings other than the items' own that the spelled index holds (see FindDatenobjekt).
  static constexpr size_t kMaxSpelledAliases = 64;
  mutable size_t m_spelledAliases = 0;
  // For a name's address (hashed to kRecentSpelledBits bits), 1 + the index in m_spelledKeys of
  // the entry last found for a name there, or 0; an entry is taken only when its spelling is the
  // name's, so a name at an address another one had is looked up afresh.
  static constexpr unsigned kRecentSpelledBits = 8;
  mutable std::array<uint16_t, size_t{1} << kRecentSpelledBits> m_recentSpelled{};
  // Also true until the first find: a collection filled before it is read is indexed in one pass,
  // and one never read is never indexed.
  mutable bool m_spelledStale = true;
};

class CDaten final : public CTechnicalDataCollection<_Daten> {
public:
  CDaten() = default;
};

class CFremdDaten final : public CTechnicalDataCollection<_FremdDaten> {
public:
  CFremdDaten() = default;
};

// ---- result rows ----

class CWert final : public CDispatchObject<_Wert> {
public:
  CWert() = default;
  // The Wert that Werte.Add makes of these arguments (the value as put_Value stores it).
  CWert(std::u16string_view elementName, std::u16string_view symbol, std::u16string_view unit,
        CVariantValue value, int32_t digitsAfterDC);

  // A list of thousands of rows makes every column a Wert and drops them together: their room
  // comes from slabs, as for CDatenobjekt.
  static void* operator new(size_t size);
  static void operator delete(void* object, size_t size) noexcept;

  // The fields as the library's own readers take them, without copies.
  const VARIANT& Value() const { return m_value.Get(); }
  std::u16string_view ElementName() const { return Texts().substr(0, m_symbolStart); }
  std::u16string_view Symbol() const { return Texts().substr(m_symbolStart, m_unitStart - m_symbolStart); }
  std::u16string_view Unit() const { return Texts().substr(m_unitStart); }
  int32_t DigitsAfterDC() const { return m_digitsAfterDC; }
  // Moves the value out, leaving Empty: for a reader that holds the only way to the item and
  // drops it next.
  CVariantValue TakeValue() { return std::move(m_value); }
  // Takes the value as it is (a value that owns its payload, as the constructor keeps it).
  void AdoptValue(CVariantValue value) noexcept { m_value = std::move(value); }

  [[nodiscard]] HRESULT put_DigitsAfterDC(int32_t value) override;
  [[nodiscard]] HRESULT get_DigitsAfterDC(int32_t* result) override;
  [[nodiscard]] HRESULT put_Value(const VARIANT& value) override;
  [[nodiscard]] HRESULT get_Value(VARIANT* result) override;
  [[nodiscard]] HRESULT put_Unit(BSTR value) override;
  [[nodiscard]] HRESULT get_Unit(BSTR* result) override;
  [[nodiscard]] HRESULT put_Symbol(BSTR value) override;
  [[nodiscard]] HRESULT get_Symbol(BSTR* result) override;
  [[nodiscard]] HRESULT put_ElementName(BSTR value) override;
  [[nodiscard]] HRESULT get_ElementName(BSTR* result) override;

private:
  // The three texts of a list column fit in this many characters nearly always.
  static constexpr size_t kShortTextsCapacity = 32;

  void SetTexts(std::u16string_view elementName, std::u16string_view symbol, std::u16string_view unit);
  std::u16string_view Texts() const {
    return m_textsLength <= kShortTextsCapacity ? std::u16string_view(m_shortTexts, m_textsLength)
                                                : std::u16string_view(m_longTexts);
  }

  int32_t m_digitsAfterDC = 0;
  // ElementName, Symbol and Unit one after the other in one text; Symbol starts at m_symbolStart
  // and Unit at m_unitStart. Texts of up to kShortTextsCapacity characters sit in the object
  // itself, so that the many Wert items of a list cost no allocation for them; longer ones in
  // m_longTexts (empty otherwise).
  uint32_t m_symbolStart = 0;
  uint32_t m_unitStart = 0;
  uint32_t m_textsLength = 0;
  CVariantValue m_value;
  char16_t m_shortTexts[kShortTextsCapacity] = {};
  std::u16string m_longTexts;
};

// The texts of a column as the rows of a list share them (see CWerte).
struct SColumnTexts {
  // ElementName, Symbol and Unit one after the other; Symbol starts at symbolStart, Unit at
  // unitStart.
  std::u16string texts;
  uint32_t symbolStart = 0;
  uint32_t unitStart = 0;

  static SColumnTexts Of(std::u16string_view elementName, std::u16string_view symbol,
                         std::u16string_view unit);
  std::u16string_view ElementName() const { return std::u16string_view(texts).substr(0, symbolStart); }
  std::u16string_view Symbol() const {
    return std::u16string_view(texts).substr(symbolStart, unitStart - symbolStart);
  }
  std::u16string_view Unit() const { return std::u16string_view(texts).substr(unitStart); }
  // Whether the three texts are these, compared as memory: they are compared for every column of
  // every row.
  bool Holds(std::u16string_view elementName, std::u16string_view symbol, std::u16string_view unit) const {
    const size_t symbolAt = elementName.size(), unitAt = symbolAt + symbol.size();
    if (symbolStart != symbolAt || unitStart != unitAt || texts.size() != unitAt + unit.size()) return false;
    const char16_t* held = texts.data();
    return SameCharacters(held, elementName) && SameCharacters(held + symbolAt, symbol) &&
           SameCharacters(held + unitAt, unit);
  }

private:
  // Compared inline, four units at a time: the texts are a few characters long, for which a call
  // to memcmp costs more than the comparison.
  static bool SameCharacters(const char16_t* held, std::u16string_view text) {
    const char16_t* given = text.data();
    size_t left = text.size();
    for (; left >= 4; left -= 4, held += 4, given += 4) {
      uint64_t heldUnits = 0, givenUnits = 0;
      std::memcpy(&heldUnits, held, sizeof heldUnits);
      std::memcpy(&givenUnits, given, sizeof givenUnits);
      if (heldUnits != givenUnits) return false;
    }
    for (; left > 0; --left, ++held, ++given) {
      if (*held != *given) return false;
    }
    return true;
  }
};

class CWerte final : public CDispatchObject<_Werte> {
public:
  CWerte() = default;

  [[nodiscard]] HRESULT Add(BSTR* ElementName, BSTR* Symbol, BSTR* Unit, VARIANT* Value,
                            int32_t* DigitsAfterDC, BSTR* sKey, _Wert** result) override;
  [[nodiscard]] HRESULT get_Item(VARIANT* vntIndexKey, _Wert** result) override;
  [[nodiscard]] HRESULT get_Count(int32_t* result) override;
  [[nodiscard]] HRESULT Remove(VARIANT* vntIndexKey) override;
  [[nodiscard]] HRESULT get_NewEnum(IUnknown** result) override;

  // Add for the library's own row builders, without texts and the value crossing as BSTRs and
  // Variants: the same item under the same key, and the same error raised as RaiseIfFailed of
  // Add would raise.
  void AddColumn(std::u16string_view elementName, std::u16string_view symbol, std::u16string_view unit,
                 CVariantValue value, int32_t digitsAfterDC, std::u16string_view key);
  int32_t Count() const { return m_items.Count(); }
  // Room for count columns before the first.
  void Reserve(size_t count) { m_items.Reserve(count); }

  // The column at the 0-based index (below Count()) as the library's own readers take it, in
  // place: its value, unit and digits, whether nothing but this row can reach its value, and
  // the value moved out (leaving Empty), for a reader that holds the only way to the row and
  // drops it next.
  // (The first three are read for every cell of a table: defined below, to be inlined.)
  const VARIANT& ValueAt(size_t index) const;
  std::u16string_view UnitAt(size_t index) const;
  int32_t DigitsAt(size_t index) const;
  bool HoldsValueAloneAt(size_t index) const;
  CVariantValue TakeValueAt(size_t index);
  // The value of the column for a key or position, as get_Item and get_Value of the item give it
  // (the same errors raised).
  CVariantValue ValueCopyOf(const VARIANT& keyOrPosition) const;

private:
  // A column: while no Wert item was asked for, its value and digits here and its texts beside
  // its key, shared with the rows before; once asked for (or when its texts differ from those
  // beside the key), a Wert item that holds them all.
  struct SCell {
    SCell() = default;
    // A plain cell: what a Wert item of the column would keep of its value, and its digits.
    SCell(CVariantValue kept, int32_t digitsAfterDC) : value(std::move(kept)), digits(digitsAfterDC) {}

    CVariantValue value;
    CInterfacePtr<CWert> object;
    int32_t digits = 0;
  };
  // The Wert item of the column at the index, made from the cell the first time.
  CWert& ItemAt(size_t index);

  // Only Add and AddColumn put items in. The rows of a list add the same keys in the same order:
  // they share one key list (SharedKeyCollection.h), so a row tests and indexes no key of its
  // own, and a column whose texts are those beside its key costs no Wert item.
  CSharedKeyCollection<SCell, SColumnTexts> m_items;
};

inline const VARIANT& CWerte::ValueAt(size_t index) const {
  const SCell& cell = m_items.At(index);
  return cell.object ? cell.object->Value() : cell.value.Get();
}

inline std::u16string_view CWerte::UnitAt(size_t index) const {
  const SCell& cell = m_items.At(index);
  return cell.object ? cell.object->Unit() : m_items.ExtraAt(index).Unit();
}

inline int32_t CWerte::DigitsAt(size_t index) const {
  const SCell& cell = m_items.At(index);
  return cell.object ? cell.object->DigitsAfterDC() : cell.digits;
}

class CZeile final : public CDispatchObject<_Zeile> {
public:
  CZeile() = default;

  [[nodiscard]] HRESULT get_Werte(_Werte** result) override;
  [[nodiscard]] HRESULT putref_Werte(_Werte* value) override;
  [[nodiscard]] HRESULT put_RowNumber(int32_t value) override;
  [[nodiscard]] HRESULT get_RowNumber(int32_t* result) override;

  // The row's Werte when they are the library's own (made as get_Werte makes them when the row
  // has none yet); null when putref_Werte gave the row another implementation.
  CWerte* OwnWerte();
  int32_t RowNumber() const { return m_rowNumber; }

private:
  CInterfacePtr<_Werte> m_werte;
  // m_werte as the library's class, or null while m_werte is null or of another implementation.
  CWerte* m_ownWerte = nullptr;
  int32_t m_rowNumber = 0;
};

class CZeilen final : public CDispatchObject<_Zeilen> {
public:
  CZeilen() = default;

  [[nodiscard]] HRESULT Addsort(_Zeile** mZeile, BSTR* sKey, int32_t* longbefore, _Zeile** result) override;
  [[nodiscard]] HRESULT Add(_Zeile** mZeile, BSTR* sKey, _Zeile** result) override;
  [[nodiscard]] HRESULT get_Item(VARIANT* vntIndexKey, _Zeile** result) override;
  [[nodiscard]] HRESULT get_Count(int32_t* result) override;
  [[nodiscard]] HRESULT Remove(VARIANT* vntIndexKey) override;
  [[nodiscard]] HRESULT get_NewEnum(IUnknown** result) override;

  // Adds the row without key, before the 1-based position `before` (0: at the end). Raises 5
  // for a position outside 1..Count and 91 for a null row.
  void InsertRow(_Zeile* row, int32_t before);

private:
  void AddRow(_Zeile** row, std::string_view key, int32_t before, _Zeile** result);

  CBasicCollection<CInterfacePtr<_Zeile>> m_items;
};

// The rows of col in a new Zeilen, sorted by the numbers under the value keys firstKey and then
// secondKey (an insertion sort that keeps rows with equal pairs in their order; the new rows
// carry no keys). A numeric value compares as its number, a text as the number it starts with,
// read with the decimal-separator setting as decimal point and without group separators (Val
// with that point). Raises when a row lacks one of the values or a value is no usable number
// (Null, an object).
CInterfacePtr<_Zeilen> SortRowsByTwoValues(_Zeilen* col, std::string_view firstKey,
                                           std::string_view secondKey);
