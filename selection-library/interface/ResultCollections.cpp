// ResultCollections.cpp - Daten, FremdDaten, Datenobjekt, Zeilen, Zeile, Werte and Wert.
#include "selection-library/interface/ResultCollections.h"

#include "platform/automation/ErrorInfo.h"
#include "selection-library/interface/internal/ComArguments.h"
#include "selection-library/interface/internal/SlabRooms.h"

#include <algorithm>
#include <functional>
#include <limits>
#include <type_traits>
#include <utility>
#include <vector>

namespace {

// The source a run-time error of these classes carries: project and class, as the runtime names
// errors raised in a class.
constexpr const char* kSourceDaten = "Corvane.Daten";
constexpr const char* kSourceFremdDaten = "Corvane.FremdDaten";
constexpr const char* kSourceDatenobjekt = "Corvane.Datenobjekt";
constexpr const char* kSourceWert = "Corvane.Wert";
constexpr const char* kSourceWerte = "Corvane.Werte";
constexpr const char* kSourceZeile = "Corvane.Zeile";
constexpr const char* kSourceZeilen = "Corvane.Zeilen";

template <class Interface>
constexpr const char* SourceOfTechnicalData() {
  if constexpr (std::is_same_v<Interface, _FremdDaten>) {
    return kSourceFremdDaten;
  } else {
    return kSourceDaten;
  }
}

// A column key past ASCII in its UTF-8 form and folded, as Werte::Add keys it.
struct SWideColumnKey {
  std::u16string key;
  std::string text;
  std::string folded;
};

// The row builders give every row the same two keys past ASCII ("Kühlart", "Regelgerät"): the
// last two such keys of the thread are kept with their forms, so a row finds them by one
// comparison instead of converting and folding them again. The forms depend on the key alone.
const SWideColumnKey& WideColumnKeyOf(std::u16string_view key) {
  constexpr size_t kKeptWideKeys = 2;
  thread_local SWideColumnKey kept[kKeptWideKeys];
  thread_local size_t nextReplaced = 0;
  for (const SWideColumnKey& entry : kept) {
    if (!entry.text.empty() && entry.key == key) return entry;
  }
  SWideColumnKey& entry = kept[nextReplaced];
  nextReplaced = (nextReplaced + 1) % kKeptWideKeys;
  // Emptied first, so an allocation failure below leaves no entry that looks kept.
  entry.text.clear();
  std::string text = Utf16ToUtf8(key);
  std::string folded = FoldCollectionKey(text);
  entry.key.assign(key);
  entry.folded.swap(folded);
  entry.text.swap(text);
  return entry;
}

HRESULT GetCollectionText(std::u16string_view field, BSTR* result, const char* source) {
  return RunComMethod(source, [&] { StoreTextResult(field, result); });
}

HRESULT PutCollectionText(std::u16string& field, BSTR value, const char* source) {
  return RunComMethod(source, [&] { field = TextOfArgument(value); });
}

// The key text of an optional by-reference key argument, as the collections compare it.
std::string KeyOfArgument(const BSTR* key) { return key == nullptr ? std::string() : BstrToUtf8(*key); }

// A missing by-reference index Variant is taken as "left out", which no collection holds.
const VARIANT& IndexOfArgument(const VARIANT* index) {
  static const VARIANT kLeftOut = [] {
    VARIANT missing;
    VariantInit(&missing);
    VariantSetMissing(&missing);
    return missing;
  }();
  return index != nullptr ? *index : kLeftOut;
}

// Walks a snapshot of a collection's items, taken when the enumerator was made.
class CCollectionItemEnumerator final : public CComObject<IEnumVARIANT> {
public:
  CCollectionItemEnumerator() = default;

  void Append(IDispatch* item) { m_items.emplace_back(item); }

  HRESULT Next(uint32_t count, VARIANT* items, uint32_t* fetched) override {
    if (fetched != nullptr) *fetched = 0;
    if (count > 0 && items == nullptr) return E_POINTER;
    if (count > 1 && fetched == nullptr) return E_POINTER;
    uint32_t copied = 0;
    while (copied < count && m_position < m_items.size()) {
      VariantInit(&items[copied]);
      HRESULT hr = VariantCopy(&items[copied], &m_items[m_position].Get());
      if (FAILED(hr)) {
        // The copies made in this call hold no locked array and clear without fail.
        for (uint32_t i = 0; i < copied; ++i) (void)VariantClear(&items[i]);
        return hr;
      }
      ++copied;
      ++m_position;
    }
    if (fetched != nullptr) *fetched = copied;
    return copied == count ? S_OK : S_FALSE;
  }
  HRESULT Skip(uint32_t count) override {
    size_t left = m_items.size() - m_position;
    if (count > left) {
      m_position = m_items.size();
      return S_FALSE;
    }
    m_position += count;
    return S_OK;
  }
  HRESULT Reset() override {
    m_position = 0;
    return S_OK;
  }
  HRESULT Clone(IEnumVARIANT** copy) override {
    if (copy == nullptr) return E_POINTER;
    *copy = nullptr;
    auto* clone = new (std::nothrow) CCollectionItemEnumerator();
    if (clone == nullptr) return E_OUTOFMEMORY;
    try {
      clone->m_items = m_items;
    } catch (const std::bad_alloc&) {
      clone->Release();
      return E_OUTOFMEMORY;
    }
    clone->m_position = m_position;
    *copy = clone;
    return S_OK;
  }

private:
  std::vector<CVariantValue> m_items;
  size_t m_position = 0;
};

template <class Collection>
void StoreEnumeratorResult(const Collection& items, IUnknown** result) {
  RequireResultPointer(result);
  CInterfacePtr<CCollectionItemEnumerator> enumerator =
      CInterfacePtr<CCollectionItemEnumerator>::Adopt(new CCollectionItemEnumerator());
  for (const auto& item : items) enumerator->Append(item.Get());
  *result = static_cast<IEnumVARIANT*>(enumerator.Detach());
}

// The number at the start of a sort text, read with the decimal-separator setting as its
// decimal point. No other character belongs to the number: under "," a "." ends it, and no
// character is ever taken as a group separator ("12,5" is 12 under "." and 12.5 under ",").
double SortNumberOfText(std::string text) {
  const char separator = GetDecimalSeparator();
  if (separator != '.') {
    const size_t point = text.find('.');
    if (point != std::string::npos) text.erase(point);
    std::replace(text.begin(), text.end(), separator, '.');
  }
  return ValueOfText(text);
}

// The number a sort value stands for (see SortRowsByTwoValues).
double SortNumberOfValue(const VARIANT& value) {
  const VARIANT& resolved = VariantResolved(value);
  if (resolved.vt == VT_BSTR) return SortNumberOfText(BstrToUtf8(resolved.bstrVal));
  return ToDouble(resolved);
}

double SortNumberOfRow(_Zeile* row, const VARIANT& key) {
  if (row == nullptr) RaiseRuntimeError(kErrorObjectNotSet);
  CInterfacePtr<_Werte> werte;
  RaiseIfFailed(row->get_Werte(werte.Receive()));
  if (!werte) RaiseRuntimeError(kErrorObjectNotSet);
  CInterfacePtr<_Wert> wert;
  RaiseIfFailed(werte->get_Item(const_cast<VARIANT*>(&key), wert.Receive()));  // only read
  if (!wert) RaiseRuntimeError(kErrorObjectNotSet);
  CVariantValue number;
  RaiseIfFailed(wert->get_Value(number.Ptr()));
  return SortNumberOfValue(number.Get());
}

}  // namespace

// ---- Datenobjekt ----

CDatenobjekt::CDatenobjekt(SDatenobjektTexts texts)
    : m_feldname(std::move(texts.feldname)),
      m_symbol(std::move(texts.symbol)),
      m_wert(std::move(texts.wert)),
      m_einheit(std::move(texts.einheit)),
      m_definition(std::move(texts.definition)),
      m_datenart(std::move(texts.datenart)),
      m_sercosId(std::move(texts.sercosId)),
      m_status(std::move(texts.status)) {}

void* CDatenobjekt::operator new(size_t size) { return CSlabRooms<CDatenobjekt>::Take(size); }
void CDatenobjekt::operator delete(void* object, size_t size) noexcept {
  CSlabRooms<CDatenobjekt>::Give(object, size);
}

HRESULT CDatenobjekt::get_Feldname(BSTR* result) {
  return GetCollectionText(m_feldname, result, kSourceDatenobjekt);
}
HRESULT CDatenobjekt::put_Feldname(BSTR value) {
  return PutCollectionText(m_feldname, value, kSourceDatenobjekt);
}
HRESULT CDatenobjekt::get_Symbol(BSTR* result) {
  return GetCollectionText(m_symbol, result, kSourceDatenobjekt);
}
HRESULT CDatenobjekt::put_Symbol(BSTR value) {
  return PutCollectionText(m_symbol, value, kSourceDatenobjekt);
}
HRESULT CDatenobjekt::get_Wert(BSTR* result) { return GetCollectionText(m_wert, result, kSourceDatenobjekt); }
HRESULT CDatenobjekt::put_Wert(BSTR value) {
  m_numberSeparator = 0;
  return PutCollectionText(m_wert, value, kSourceDatenobjekt);
}

double CDatenobjekt::WertNumber() const {
  const char separator = GetDecimalSeparator();
  if (m_numberSeparator != separator) {
    m_number = ToDouble(std::string_view(Utf16ToUtf8(m_wert)));
    m_numberSeparator = separator;
  }
  return m_number;
}
HRESULT CDatenobjekt::get_Einheit(BSTR* result) {
  return GetCollectionText(m_einheit, result, kSourceDatenobjekt);
}
HRESULT CDatenobjekt::put_Einheit(BSTR value) {
  return PutCollectionText(m_einheit, value, kSourceDatenobjekt);
}
HRESULT CDatenobjekt::get_Definition(BSTR* result) {
  return GetCollectionText(m_definition, result, kSourceDatenobjekt);
}
HRESULT CDatenobjekt::put_Definition(BSTR value) {
  return PutCollectionText(m_definition, value, kSourceDatenobjekt);
}
HRESULT CDatenobjekt::get_Datenart(BSTR* result) {
  return GetCollectionText(m_datenart, result, kSourceDatenobjekt);
}
HRESULT CDatenobjekt::put_Datenart(BSTR value) {
  return PutCollectionText(m_datenart, value, kSourceDatenobjekt);
}
HRESULT CDatenobjekt::get_SercosID(BSTR* result) {
  return GetCollectionText(m_sercosId, result, kSourceDatenobjekt);
}
HRESULT CDatenobjekt::put_SercosID(BSTR value) {
  return PutCollectionText(m_sercosId, value, kSourceDatenobjekt);
}
HRESULT CDatenobjekt::get_Status(BSTR* result) {
  return GetCollectionText(m_status, result, kSourceDatenobjekt);
}
HRESULT CDatenobjekt::put_Status(BSTR value) {
  return PutCollectionText(m_status, value, kSourceDatenobjekt);
}

// ---- Daten, FremdDaten ----

template <class Interface>
HRESULT CTechnicalDataCollection<Interface>::Add(BSTR* SercosID, BSTR* Datenart, BSTR* Definition,
                                                 BSTR* Einheit, BSTR* Wert, BSTR* Symbol, BSTR* Feldname,
                                                 BSTR* Status, BSTR* sKey, _Datenobjekt** result) {
  return RunComMethod(SourceOfTechnicalData<Interface>(), [&] {
    RequireResultPointer(result);
    CInterfacePtr<_Datenobjekt> item = CInterfacePtr<_Datenobjekt>::Adopt(new CDatenobjekt());
    const std::pair<HRESULT (_Datenobjekt::*)(BSTR), BSTR*> fields[] = {
        {&_Datenobjekt::put_SercosID, SercosID},
        {&_Datenobjekt::put_Datenart, Datenart},
        {&_Datenobjekt::put_Definition, Definition},
        {&_Datenobjekt::put_Einheit, Einheit},
        {&_Datenobjekt::put_Wert, Wert},
        {&_Datenobjekt::put_Symbol, Symbol},
        {&_Datenobjekt::put_Feldname, Feldname},
        {&_Datenobjekt::put_Status, Status},
    };
    for (const auto& [setter, argument] : fields) {
      RaiseIfFailed((item.Get()->*setter)(argument != nullptr ? *argument : nullptr));
    }
    AddItem(std::move(item), KeyOfArgument(sKey), result);
  });
}

template <class Interface>
void CTechnicalDataCollection<Interface>::AddTexts(SDatenobjektTexts texts, std::u16string_view key) {
  // Through the same COM edge as Add, so a failure carries the same number, source and text.
  RaiseIfFailed(RunComMethod(SourceOfTechnicalData<Interface>(), [&] {
    CInterfacePtr<_Datenobjekt> item = CInterfacePtr<_Datenobjekt>::Adopt(new CDatenobjekt(std::move(texts)));
    char folded[kFoldedAsciiKeyCapacity], text[kFoldedAsciiKeyCapacity];
    const CDatenobjekt* added = static_cast<const CDatenobjekt*>(item.Get());
    if (!key.empty() && FoldAsciiCollectionKey(key, folded, &text))
      m_items.AddFoldedKey(std::move(item), std::string_view(text, key.size()),
                           std::string_view(folded, key.size()));
    else
      m_items.Add(std::move(item), Utf16ToUtf8(key));
    if (!key.empty()) AddSpelled(key, added);
  }));
}

template <class Interface>
void CTechnicalDataCollection<Interface>::AddItem(CInterfacePtr<_Datenobjekt> item, std::string_view key,
                                                  _Datenobjekt** result) {
  m_items.Add(item, key);
  if (!key.empty()) AddSpelledUtf8(key, static_cast<const CDatenobjekt*>(item.Get()));
  if (result != nullptr) *result = item.Detach();
}

template <class Interface>
void CTechnicalDataCollection<Interface>::AddSpelledUtf8(std::string_view key,
                                                         const CDatenobjekt* item) const {
  // Keys are short ASCII names nearly always: widened in place, without a UTF-16 copy.
  char16_t widened[kFoldedAsciiKeyCapacity];
  if (key.size() <= kFoldedAsciiKeyCapacity &&
      std::all_of(key.begin(), key.end(), [](char ch) { return static_cast<unsigned char>(ch) < 0x80; })) {
    std::copy(key.begin(), key.end(), widened);
    AddSpelled(std::u16string_view(widened, key.size()), item);
    return;
  }
  std::u16string spelled;
  try {
    spelled = Utf8ToUtf16(key);
  } catch (...) {
    return;  // the item is found through the key index
  }
  AddSpelled(spelled, item);
}

template <class Interface>
size_t CTechnicalDataCollection<Interface>::HashOfSpelling(std::u16string_view key) {
  return HashOfFoldedCollectionKey(
      std::string_view(reinterpret_cast<const char*>(key.data()), key.size() * sizeof(char16_t)));
}

template <class Interface>
void CTechnicalDataCollection<Interface>::AddSpelled(std::u16string_view key,
                                                     const CDatenobjekt* item) const {
  if (m_spelledStale) return;  // made again from the items at the next find
  try {
    AddSpelledOrRaise(key, item);
  } catch (...) {
    // Left out of the spelled index (a failure leaves it as it was): the item is found through
    // the key index.
  }
}

template <class Interface>
void CTechnicalDataCollection<Interface>::AddSpelledOrRaise(std::u16string_view key,
                                                            const CDatenobjekt* item) const {
  // Everything that can fail comes first, so that a failure leaves the index as it was.
  if ((m_spelledKeys.size() + 1) * 2 > m_spelledSlots.size()) {
    size_t size = m_spelledSlots.empty() ? 16 : m_spelledSlots.size() * 2;
    std::vector<uint32_t> slots(size, 0);
    for (size_t index = 0; index < m_spelledKeys.size(); ++index) {
      size_t slot = m_spelledKeys[index].hash & (size - 1);
      while (slots[slot] != 0) slot = (slot + 1) & (size - 1);
      slots[slot] = static_cast<uint32_t>(index + 1);
    }
    m_spelledSlots.swap(slots);
  }
  m_spelledKeys.reserve(m_spelledKeys.size() + 1);
  const size_t start = m_spelledTexts.size();
  m_spelledTexts.append(key);
  const size_t hash = HashOfSpelling(key);
  m_spelledKeys.push_back(
      SSpelledKey{hash, item, static_cast<uint32_t>(start), static_cast<uint32_t>(key.size())});
  const size_t mask = m_spelledSlots.size() - 1;
  size_t slot = hash & mask;
  while (m_spelledSlots[slot] != 0) slot = (slot + 1) & mask;
  m_spelledSlots[slot] = static_cast<uint32_t>(m_spelledKeys.size());
}

template <class Interface>
void CTechnicalDataCollection<Interface>::RebuildSpelledIfStale() const {
  if (!m_spelledStale) return;
  m_spelledSlots.clear();
  m_spelledKeys.clear();
  m_spelledTexts.clear();
  m_recentSpelled.fill(0);
  m_spelledAliases = 0;
  m_spelledStale = false;
  try {
    const size_t count = static_cast<size_t>(m_items.Count());
    size_t slots = 16;
    while (count * 2 > slots) slots *= 2;
    m_spelledSlots.assign(slots, 0);
    m_spelledKeys.reserve(count);
  } catch (...) {
    // Grown item by item below instead.
  }
  // An item left out of the index is found through the key index.
  for (int32_t position = 1; position <= m_items.Count(); ++position) {
    const std::string& key = m_items.KeyAt(position);
    // Only Add and AddTexts put items in, and both make a CDatenobjekt.
    if (!key.empty()) AddSpelledUtf8(key, static_cast<const CDatenobjekt*>(m_items.Item(position).Get()));
  }
}

template <class Interface>
bool CTechnicalDataCollection<Interface>::SpelledAs(const SSpelledKey& entry, std::u16string_view key) const {
  if (entry.size != key.size()) return false;
  // Four characters at a time, then two, then one.
  const char16_t* held = m_spelledTexts.data() + entry.start;
  const char16_t* asked = key.data();
  size_t left = key.size();
  for (; left >= 4; left -= 4, held += 4, asked += 4) {
    uint64_t heldWord, askedWord;
    std::memcpy(&heldWord, held, sizeof heldWord);
    std::memcpy(&askedWord, asked, sizeof askedWord);
    if (heldWord != askedWord) return false;
  }
  if (left >= 2) {
    uint32_t heldPair, askedPair;
    std::memcpy(&heldPair, held, sizeof heldPair);
    std::memcpy(&askedPair, asked, sizeof askedPair);
    if (heldPair != askedPair) return false;
    left -= 2, held += 2, asked += 2;
  }
  return left == 0 || *held == *asked;
}

template <class Interface>
const CDatenobjekt* CTechnicalDataCollection<Interface>::FindSpelled(std::u16string_view key) const {
  RebuildSpelledIfStale();
  if (m_spelledSlots.empty() || key.empty()) return nullptr;
  // The entry found last for a name at this address is tried first: nearly always the name is
  // the same literal of a reader again, and then no hash is needed.
  constexpr uint64_t kMultiplier = 0x9e3779b97f4a7c15ULL;
  uint16_t& recent = m_recentSpelled[static_cast<size_t>(
      (reinterpret_cast<uintptr_t>(key.data()) * kMultiplier) >> (64 - kRecentSpelledBits))];
  if (recent != 0 && SpelledAs(m_spelledKeys[recent - 1], key)) return m_spelledKeys[recent - 1].item;
  const size_t hash = HashOfSpelling(key);
  const size_t mask = m_spelledSlots.size() - 1;
  for (size_t slot = hash & mask;; slot = (slot + 1) & mask) {
    const uint32_t at = m_spelledSlots[slot];
    if (at == 0) return nullptr;
    const SSpelledKey& entry = m_spelledKeys[at - 1];
    if (entry.hash == hash && SpelledAs(entry, key)) {
      // An entry past what the memo counts is found through the hash each time.
      recent = at <= std::numeric_limits<uint16_t>::max() ? static_cast<uint16_t>(at) : 0;
      return entry.item;
    }
  }
}

template <class Interface>
const std::u16string* CTechnicalDataCollection<Interface>::FindWert(std::u16string_view key) const {
  const CDatenobjekt* item = FindDatenobjekt(key);
  return item != nullptr ? &item->Wert() : nullptr;
}

template <class Interface>
const CDatenobjekt* CTechnicalDataCollection<Interface>::FindDatenobjekt(std::u16string_view key) const {
  if (const CDatenobjekt* item = FindSpelled(key)) return item;
  const CDatenobjekt* item = FindFolded(key);
  // A reader that spells a name in another case than its item (the controllers' "KHz" items
  // asked as "kHz") asks so again: its spelling joins the spelled index as well, up to a bound.
  // Keys stay unique without regard to case, so no item added later can take that spelling, and
  // a removal makes the index again without it.
  if (item != nullptr && m_spelledAliases < kMaxSpelledAliases) {
    ++m_spelledAliases;
    AddSpelled(key, item);
  }
  return item;
}

template <class Interface>
const CDatenobjekt* CTechnicalDataCollection<Interface>::FindFolded(std::u16string_view key) const {
  // The readers ask by ASCII names, row after row: folded in place, without a UTF-8 copy.
  char folded[kFoldedAsciiKeyCapacity], text[kFoldedAsciiKeyCapacity];
  const CInterfacePtr<_Datenobjekt>* item =
      FoldAsciiCollectionKey(key, folded, &text)
          ? m_items.FindFoldedKey(std::string_view(text, key.size()), std::string_view(folded, key.size()))
          : m_items.Find(Utf16ToUtf8(key));
  // Only Add and AddTexts put items in, and both make a CDatenobjekt.
  return item != nullptr ? static_cast<const CDatenobjekt*>(item->Get()) : nullptr;
}

template <class Interface>
HRESULT CTechnicalDataCollection<Interface>::get_Item(VARIANT* vntIndexKey, _Datenobjekt** result) {
  return RunComMethod(SourceOfTechnicalData<Interface>(), [&] {
    RequireResultPointer(result);
    *result = nullptr;
    const VARIANT& index = IndexOfArgument(vntIndexKey);
    try {
      StoreObjectResult(m_items.Item(index).Get(), result);
    } catch (const CBasicError&) {
      std::string keyText;
      try {
        keyText = ToText(index);
      } catch (const CBasicError&) {
        // An index without a text form (Null, an object) is shown as nothing.
      }
      RaiseError(kErrorDataItemNotFound, kSourceActiveData, "Parameter '" + keyText + "' nicht gefunden!");
    }
  });
}

template <class Interface>
HRESULT CTechnicalDataCollection<Interface>::get_Count(int32_t* result) {
  return RunComMethod(SourceOfTechnicalData<Interface>(),
                      [&] { *RequireResultPointer(result) = m_items.Count(); });
}

template <class Interface>
HRESULT CTechnicalDataCollection<Interface>::Remove(VARIANT* vntIndexKey) {
  return RunComMethod(SourceOfTechnicalData<Interface>(), [&] {
    m_items.Remove(IndexOfArgument(vntIndexKey));
    m_spelledStale = true;
  });
}

template <class Interface>
HRESULT CTechnicalDataCollection<Interface>::get_NewEnum(IUnknown** result) {
  return RunComMethod(SourceOfTechnicalData<Interface>(), [&] { StoreEnumeratorResult(m_items, result); });
}

template class CTechnicalDataCollection<_Daten>;
template class CTechnicalDataCollection<_FremdDaten>;

// ---- Wert ----

CWert::CWert(std::u16string_view elementName, std::u16string_view symbol, std::u16string_view unit,
             CVariantValue value, int32_t digitsAfterDC)
    : m_digitsAfterDC(digitsAfterDC) {
  SetTexts(elementName, symbol, unit);
  // A value that owns its payload and refers to nothing equals the copy put_Value would take.
  if (VariantTypeIsSelfContained(value.Type()))
    m_value = std::move(value);
  else
    m_value = ResolvedCopyOf(value.Get());
}

void* CWert::operator new(size_t size) { return CSlabRooms<CWert>::Take(size); }
void CWert::operator delete(void* object, size_t size) noexcept { CSlabRooms<CWert>::Give(object, size); }

HRESULT CWert::put_DigitsAfterDC(int32_t value) {
  m_digitsAfterDC = value;
  return S_OK;
}
HRESULT CWert::get_DigitsAfterDC(int32_t* result) {
  return RunComMethod(kSourceWert, [&] { *RequireResultPointer(result) = m_digitsAfterDC; });
}
HRESULT CWert::put_Value(const VARIANT& value) {
  return RunComMethod(kSourceWert, [&] { m_value = ResolvedCopyOf(value); });
}
HRESULT CWert::get_Value(VARIANT* result) {
  return RunComMethod(kSourceWert, [&] { StoreVariantResult(m_value.Get(), result); });
}
HRESULT CWert::put_Unit(BSTR value) {
  return RunComMethod(kSourceWert, [&] { SetTexts(ElementName(), Symbol(), BstrView(value)); });
}
HRESULT CWert::get_Unit(BSTR* result) { return GetCollectionText(Unit(), result, kSourceWert); }
HRESULT CWert::put_Symbol(BSTR value) {
  return RunComMethod(kSourceWert, [&] { SetTexts(ElementName(), BstrView(value), Unit()); });
}
HRESULT CWert::get_Symbol(BSTR* result) { return GetCollectionText(Symbol(), result, kSourceWert); }
HRESULT CWert::put_ElementName(BSTR value) {
  return RunComMethod(kSourceWert, [&] { SetTexts(BstrView(value), Symbol(), Unit()); });
}
HRESULT CWert::get_ElementName(BSTR* result) { return GetCollectionText(ElementName(), result, kSourceWert); }

void CWert::SetTexts(std::u16string_view elementName, std::u16string_view symbol, std::u16string_view unit) {
  const size_t length = elementName.size() + symbol.size() + unit.size();
  if (length <= kShortTextsCapacity) {
    const auto write = [&](char16_t* into) {
      into = std::copy(elementName.begin(), elementName.end(), into);
      into = std::copy(symbol.begin(), symbol.end(), into);
      std::copy(unit.begin(), unit.end(), into);
    };
    // An argument may be a view into the texts held in the object now, which writing them in
    // place would overwrite: then they are built apart first. A new item holds none.
    const std::less<const char16_t*> before;
    const auto heldHere = [&](std::u16string_view text) {
      return !text.empty() && !before(text.data(), m_shortTexts) &&
             before(text.data(), m_shortTexts + kShortTextsCapacity);
    };
    if (heldHere(elementName) || heldHere(symbol) || heldHere(unit)) {
      char16_t texts[kShortTextsCapacity];
      write(texts);
      std::copy(texts, texts + length, m_shortTexts);
    } else {
      write(m_shortTexts);
    }
    m_longTexts.clear();
  } else {
    // Built apart first: the arguments may be views into the long text held now.
    std::u16string texts;
    texts.reserve(length);
    texts.append(elementName).append(symbol).append(unit);
    m_longTexts.swap(texts);
  }
  m_textsLength = static_cast<uint32_t>(length);
  m_symbolStart = static_cast<uint32_t>(elementName.size());
  m_unitStart = static_cast<uint32_t>(elementName.size() + symbol.size());
}

// ---- Werte ----

SColumnTexts SColumnTexts::Of(std::u16string_view elementName, std::u16string_view symbol,
                              std::u16string_view unit) {
  SColumnTexts made;
  made.texts.reserve(elementName.size() + symbol.size() + unit.size());
  made.texts.append(elementName).append(symbol).append(unit);
  made.symbolStart = static_cast<uint32_t>(elementName.size());
  made.unitStart = static_cast<uint32_t>(elementName.size() + symbol.size());
  return made;
}

HRESULT CWerte::Add(BSTR* ElementName, BSTR* Symbol, BSTR* Unit, VARIANT* Value, int32_t* DigitsAfterDC,
                    BSTR* sKey, _Wert** result) {
  return RunComMethod(kSourceWerte, [&] {
    RequireResultPointer(result);
    CInterfacePtr<_Wert> item = CInterfacePtr<_Wert>::Adopt(new CWert());
    RaiseIfFailed(item->put_ElementName(ElementName != nullptr ? *ElementName : nullptr));
    RaiseIfFailed(item->put_Symbol(Symbol != nullptr ? *Symbol : nullptr));
    RaiseIfFailed(item->put_Unit(Unit != nullptr ? *Unit : nullptr));
    if (Value != nullptr) RaiseIfFailed(item->put_Value(*Value));
    RaiseIfFailed(item->put_DigitsAfterDC(DigitsAfterDC != nullptr ? *DigitsAfterDC : 0));
    // Only a CWert was made above.
    SCell cell;
    cell.object = CInterfacePtr<CWert>(static_cast<CWert*>(item.Get()));
    m_items.Add(std::move(cell), KeyOfArgument(sKey));
    *result = item.Detach();
  });
}

void CWerte::AddColumn(std::u16string_view elementName, std::u16string_view symbol, std::u16string_view unit,
                       CVariantValue value, int32_t digitsAfterDC, std::u16string_view key) {
  // Through the same COM edge as Add, so a failure carries the same number, source and text.
  RaiseIfFailed(RunComMethod(kSourceWerte, [&] {
    // The column as a cell: its value and digits when the texts beside its key are its own
    // (shared, or about to be given with the key), else a Wert item of its own.
    auto cellOf = [&](const SColumnTexts* shared) {
      SCell cell;
      if (shared != nullptr && !shared->Holds(elementName, symbol, unit)) {
        cell.object = CInterfacePtr<CWert>::Adopt(
            new CWert(elementName, symbol, unit, std::move(value), digitsAfterDC));
        return cell;
      }
      // What CWert keeps of the value: a value that owns its payload as it is, any other a copy.
      if (VariantTypeIsSelfContained(value.Type()))
        cell.value = std::move(value);
      else
        cell.value = ResolvedCopyOf(value.Get());
      cell.digits = digitsAfterDC;
      return cell;
    };
    // The row takes the key of the rows before it nearly always: compared as it is given, and a
    // column with the texts beside that key made in place as a plain cell.
    if (const SColumnTexts* shared = m_items.SharedExtraForUtf16(key)) {
      if (!shared->Holds(elementName, symbol, unit)) {
        m_items.AddUnderSharedKey(cellOf(shared));
      } else if (VariantTypeIsSelfContained(value.Type())) {
        m_items.EmplaceUnderSharedKey(std::move(value), digitsAfterDC);
      } else {
        m_items.EmplaceUnderSharedKey(ResolvedCopyOf(value.Get()), digitsAfterDC);
      }
      return;
    }
    // The builders' keys are ASCII: folded in place, without a UTF-8 copy.
    char foldedAscii[kFoldedAsciiKeyCapacity], textAscii[kFoldedAsciiKeyCapacity];
    std::string_view text, folded;
    if (key.empty()) {
      // No key: both stay empty.
    } else if (FoldAsciiCollectionKey(key, foldedAscii, &textAscii)) {
      text = std::string_view(textAscii, key.size());
      folded = std::string_view(foldedAscii, key.size());
    } else {
      const SWideColumnKey& wide = WideColumnKeyOf(key);
      text = wide.text;
      folded = wide.folded;
    }
    if (const SColumnTexts* shared = m_items.SharedExtraFor(text)) {
      m_items.AddUnderSharedKey(cellOf(shared));
      return;
    }
    m_items.AddFoldedKey(cellOf(nullptr), text, folded, SColumnTexts::Of(elementName, symbol, unit));
  }));
}

CWert& CWerte::ItemAt(size_t index) {
  SCell& cell = m_items.At(index);
  if (!cell.object) {
    const SColumnTexts& texts = m_items.ExtraAt(index);
    CInterfacePtr<CWert> made = CInterfacePtr<CWert>::Adopt(
        new CWert(texts.ElementName(), texts.Symbol(), texts.Unit(), CVariantValue(), cell.digits));
    // The cell's value was kept as the item keeps one: it goes over as it is.
    made->AdoptValue(std::move(cell.value));
    cell.object = std::move(made);
  }
  return *cell.object.Get();
}

bool CWerte::HoldsValueAloneAt(size_t index) const {
  const SCell& cell = m_items.At(index);
  if (!cell.object) return true;
  cell.object->AddRef();
  return cell.object->Release() == 1;
}

CVariantValue CWerte::TakeValueAt(size_t index) {
  SCell& cell = m_items.At(index);
  return cell.object ? cell.object->TakeValue() : std::move(cell.value);
}

CVariantValue CWerte::ValueCopyOf(const VARIANT& keyOrPosition) const {
  size_t index = 0;
  RaiseIfFailed(RunComMethod(kSourceWerte, [&] { index = m_items.IndexOf(keyOrPosition); }));
  CVariantValue copy;
  RaiseIfFailed(RunComMethod(kSourceWert, [&] { StoreVariantResult(ValueAt(index), copy.Ptr()); }));
  return copy;
}

HRESULT CWerte::get_Item(VARIANT* vntIndexKey, _Wert** result) {
  return RunComMethod(kSourceWerte, [&] {
    RequireResultPointer(result);
    *result = nullptr;
    StoreObjectResult<_Wert>(&ItemAt(m_items.IndexOf(IndexOfArgument(vntIndexKey))), result);
  });
}

HRESULT CWerte::get_Count(int32_t* result) {
  return RunComMethod(kSourceWerte, [&] { *RequireResultPointer(result) = m_items.Count(); });
}

HRESULT CWerte::Remove(VARIANT* vntIndexKey) {
  return RunComMethod(kSourceWerte, [&] { m_items.Remove(IndexOfArgument(vntIndexKey)); });
}

HRESULT CWerte::get_NewEnum(IUnknown** result) {
  return RunComMethod(kSourceWerte, [&] {
    RequireResultPointer(result);
    std::vector<CInterfacePtr<CWert>> items;
    items.reserve(static_cast<size_t>(m_items.Count()));
    for (size_t index = 0; index < static_cast<size_t>(m_items.Count()); ++index)
      items.emplace_back(&ItemAt(index));
    StoreEnumeratorResult(items, result);
  });
}

// ---- Zeile ----

HRESULT CZeile::get_Werte(_Werte** result) {
  return RunComMethod(kSourceZeile, [&] {
    RequireResultPointer(result);
    StoreObjectResult(m_werte ? m_werte.Get() : OwnWerte(), result);
  });
}

HRESULT CZeile::putref_Werte(_Werte* value) {
  m_werte = CInterfacePtr<_Werte>(value);
  m_ownWerte = dynamic_cast<CWerte*>(value);
  return S_OK;
}

CWerte* CZeile::OwnWerte() {
  if (!m_werte) {
    CInterfacePtr<CWerte> created = CInterfacePtr<CWerte>::Adopt(new CWerte());
    m_werte = CInterfacePtr<_Werte>(created.Get());
    m_ownWerte = created.Get();
  }
  return m_ownWerte;
}

HRESULT CZeile::put_RowNumber(int32_t value) {
  m_rowNumber = value;
  return S_OK;
}

HRESULT CZeile::get_RowNumber(int32_t* result) {
  return RunComMethod(kSourceZeile, [&] { *RequireResultPointer(result) = m_rowNumber; });
}

// ---- Zeilen ----

void CZeilen::AddRow(_Zeile** row, std::string_view key, int32_t before, _Zeile** result) {
  RequireResultPointer(result);
  *result = nullptr;
  // A row that is Nothing would only fail later, in whoever walks the rows; refuse it here.
  if (row == nullptr || *row == nullptr) RaiseRuntimeError(kErrorObjectNotSet);
  CInterfacePtr<_Zeile> kept(*row);
  m_items.Add(kept, key, before);
  // The caller's reference goes: each row is built in a fresh Zeile.
  (*row)->Release();
  *row = nullptr;
  *result = kept.Detach();
}

HRESULT CZeilen::Addsort(_Zeile** mZeile, BSTR* sKey, int32_t* longbefore, _Zeile** result) {
  return RunComMethod(kSourceZeilen, [&] {
    AddRow(mZeile, KeyOfArgument(sKey), longbefore != nullptr ? *longbefore : 0, result);
  });
}

HRESULT CZeilen::Add(_Zeile** mZeile, BSTR* sKey, _Zeile** result) {
  return RunComMethod(kSourceZeilen, [&] { AddRow(mZeile, KeyOfArgument(sKey), 0, result); });
}

HRESULT CZeilen::get_Item(VARIANT* vntIndexKey, _Zeile** result) {
  return RunComMethod(kSourceZeilen, [&] {
    RequireResultPointer(result);
    *result = nullptr;
    StoreObjectResult(m_items.Item(IndexOfArgument(vntIndexKey)).Get(), result);
  });
}

HRESULT CZeilen::get_Count(int32_t* result) {
  return RunComMethod(kSourceZeilen, [&] { *RequireResultPointer(result) = m_items.Count(); });
}

HRESULT CZeilen::Remove(VARIANT* vntIndexKey) {
  return RunComMethod(kSourceZeilen, [&] { m_items.Remove(IndexOfArgument(vntIndexKey)); });
}

HRESULT CZeilen::get_NewEnum(IUnknown** result) {
  return RunComMethod(kSourceZeilen, [&] { StoreEnumeratorResult(m_items, result); });
}

void CZeilen::InsertRow(_Zeile* row, int32_t before) {
  if (row == nullptr) RaiseRuntimeError(kErrorObjectNotSet);
  m_items.Add(CInterfacePtr<_Zeile>(row), std::string_view(), before);
}

// ---- sorting ----

CInterfacePtr<_Zeilen> SortRowsByTwoValues(_Zeilen* col, std::string_view firstKey,
                                           std::string_view secondKey) {
  if (col == nullptr) RaiseRuntimeError(kErrorObjectNotSet);
  CVariantValue firstIndex = CVariantValue::FromUtf8(firstKey);
  CVariantValue secondIndex = CVariantValue::FromUtf8(secondKey);

  // The sort keys of the rows already placed, parallel to the positions of the result.
  struct CPlacedRow {
    double first;
    double second;
  };
  std::vector<CPlacedRow> placed;
  CInterfacePtr<CZeilen> sorted = CInterfacePtr<CZeilen>::Adopt(new CZeilen());

  int32_t count = 0;
  RaiseIfFailed(col->get_Count(&count));
  for (int32_t position = 1; position <= count; ++position) {
    CVariantValue index(position);
    CInterfacePtr<_Zeile> row;
    RaiseIfFailed(col->get_Item(index.Ptr(), row.Receive()));
    CPlacedRow keys{SortNumberOfRow(row.Get(), firstIndex.Get()),
                    SortNumberOfRow(row.Get(), secondIndex.Get())};

    size_t insertAt = placed.size();
    for (size_t p = 0; p < placed.size(); ++p) {
      if (placed[p].first > keys.first || (placed[p].first == keys.first && placed[p].second > keys.second)) {
        insertAt = p;
        break;
      }
    }
    sorted->InsertRow(row.Get(), insertAt == placed.size() ? 0 : static_cast<int32_t>(insertAt) + 1);
    placed.insert(placed.begin() + static_cast<std::ptrdiff_t>(insertAt), keys);
  }
  return CInterfacePtr<_Zeilen>(sorted.Get());
}
