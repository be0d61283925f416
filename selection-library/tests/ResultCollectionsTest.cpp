// ResultCollectionsTest.cpp - the keyed collections Daten, Werte and Zeilen, and the row sort.
#include "selection-library/interface/ResultCollections.h"

#include "platform/automation/ErrorInfo.h"
#include "selection-library/interface/Auswahlliste.h"
#include "selection-library/interface/internal/DataItems.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <thread>
#include <utility>
#include <vector>

namespace {

struct CDataItemFields {
  std::u16string sercosId, datenart, definition, einheit, wert, symbol, feldname, status;
};

HRESULT AddDataItem(_Daten* daten, const CDataItemFields& fields, const char16_t* key,
                    CInterfacePtr<_Datenobjekt>& item) {
  CBstr texts[] = {CBstr(fields.sercosId), CBstr(fields.datenart), CBstr(fields.definition),
                   CBstr(fields.einheit),  CBstr(fields.wert),     CBstr(fields.symbol),
                   CBstr(fields.feldname), CBstr(fields.status)};
  BSTR raw[8];
  for (int i = 0; i < 8; ++i) raw[i] = texts[i].Get();
  CBstr keyText(key != nullptr ? std::u16string_view(key) : std::u16string_view());
  BSTR rawKey = keyText.Get();
  return daten->Add(&raw[0], &raw[1], &raw[2], &raw[3], &raw[4], &raw[5], &raw[6], &raw[7],
                    key != nullptr ? &rawKey : nullptr, item.Receive());
}

std::string FeldnameOf(_Datenobjekt* item) {
  CBstr text;
  EXPECT_EQ(S_OK, item->get_Feldname(text.Receive()));
  return text.ToUtf8();
}

CDataItemFields FieldsNamed(const char16_t* name) {
  CDataItemFields fields;
  fields.feldname = name;
  return fields;
}

CInterfacePtr<_Daten> NewDaten() { return CInterfacePtr<_Daten>::Adopt(new CDaten()); }

// A row whose Werte hold numbers under the keys "Fmax" and "VFmax" (and a marker under "Name").
CInterfacePtr<_Zeile> NewSortRow(CVariantValue fmax, CVariantValue vfmax, const char16_t* name) {
  CInterfacePtr<_Zeile> row = CInterfacePtr<_Zeile>::Adopt(new CZeile());
  CInterfacePtr<_Werte> werte;
  EXPECT_EQ(S_OK, row->get_Werte(werte.Receive()));
  struct CEntry {
    const char16_t* key;
    CVariantValue value;
  };
  CEntry entries[] = {
      {u"Fmax", fmax}, {u"VFmax", vfmax}, {u"Name", CVariantValue(std::u16string_view(name))}};
  for (CEntry& entry : entries) {
    if (entry.value.Type() == VT_EMPTY) continue;
    CBstr empty(u"");
    BSTR elementName = empty.Get(), symbol = empty.Get(), unit = empty.Get();
    CBstr key(entry.key);
    BSTR rawKey = key.Get();
    CInterfacePtr<_Wert> wert;
    EXPECT_EQ(S_OK,
              werte->Add(&elementName, &symbol, &unit, entry.value.Ptr(), nullptr, &rawKey, wert.Receive()));
  }
  return row;
}

CInterfacePtr<_Zeilen> RowsOf(std::vector<CInterfacePtr<_Zeile>> rows) {
  CInterfacePtr<_Zeilen> zeilen = CInterfacePtr<_Zeilen>::Adopt(new CZeilen());
  for (CInterfacePtr<_Zeile>& row : rows) {
    _Zeile* raw = row.Detach();
    CInterfacePtr<_Zeile> added;
    EXPECT_EQ(S_OK, zeilen->Add(&raw, nullptr, added.Receive()));
  }
  return zeilen;
}

std::vector<std::string> NamesInOrder(_Zeilen* zeilen) {
  std::vector<std::string> names;
  int32_t count = 0;
  EXPECT_EQ(S_OK, zeilen->get_Count(&count));
  for (int32_t i = 1; i <= count; ++i) {
    CVariantValue index(i);
    CInterfacePtr<_Zeile> row;
    EXPECT_EQ(S_OK, zeilen->get_Item(index.Ptr(), row.Receive()));
    CInterfacePtr<_Werte> werte;
    EXPECT_EQ(S_OK, row->get_Werte(werte.Receive()));
    CVariantValue key = CVariantValue::FromUtf8("Name");
    CInterfacePtr<_Wert> wert;
    EXPECT_EQ(S_OK, werte->get_Item(key.Ptr(), wert.Receive()));
    CVariantValue value;
    EXPECT_EQ(S_OK, wert->get_Value(value.Ptr()));
    names.push_back(BstrToUtf8(value.Get().bstrVal));
  }
  return names;
}

class CSortSeparatorScope {
public:
  explicit CSortSeparatorScope(char separator) : m_saved(GetDecimalSeparator()) {
    SetDecimalSeparator(separator);
  }
  ~CSortSeparatorScope() { SetDecimalSeparator(m_saved); }

private:
  char m_saved;
};

// The number of the runtime error the step raised; none when it raised nothing.
std::optional<int32_t> NumberRaisedBy(const std::function<void()>& step) {
  try {
    step();
  } catch (const CBasicError& error) {
    return error.Number();
  }
  return std::nullopt;
}

// The texts of an item that has a value and a field name and leaves every other text empty.
SDatenobjektTexts ValueAndFeldnameTexts(std::u16string wert, std::u16string feldname) {
  SDatenobjektTexts texts;
  texts.wert = std::move(wert);
  texts.feldname = std::move(feldname);
  return texts;
}

}  // namespace

TEST(DatenTest, KeysIgnoreCaseAndPositionsCountFromOne) {
  CInterfacePtr<_Daten> daten = NewDaten();
  CInterfacePtr<_Datenobjekt> added;
  ASSERT_EQ(S_OK, AddDataItem(daten.Get(),
                              {u"S-0-0111", u"1", u"Nennstrom", u"A", u"12,5", u"Iq", u"iq_nenn", u"ok"},
                              u"IQ_NENN", added));
  ASSERT_EQ(S_OK, AddDataItem(daten.Get(), {u"", u"", u"", u"V", u"560", u"", u"UDC1", u""}, nullptr, added));

  CVariantValue key = CVariantValue::FromUtf8("iq_nenn");
  CInterfacePtr<_Datenobjekt> item;
  ASSERT_EQ(S_OK, daten->get_Item(key.Ptr(), item.Receive()));
  EXPECT_EQ("iq_nenn", FeldnameOf(item.Get()));
  CBstr text;
  ASSERT_EQ(S_OK, item->get_Wert(text.Receive()));
  EXPECT_EQ("12,5", text.ToUtf8());
  ASSERT_EQ(S_OK, item->get_SercosID(text.Receive()));
  EXPECT_EQ("S-0-0111", text.ToUtf8());

  CVariantValue second(int16_t{2});
  ASSERT_EQ(S_OK, daten->get_Item(second.Ptr(), item.Receive()));
  EXPECT_EQ("UDC1", FeldnameOf(item.Get()));
  int32_t count = 0;
  ASSERT_EQ(S_OK, daten->get_Count(&count));
  EXPECT_EQ(2, count);
}

TEST(DatenTest, MissingItemRaisesTheNotFoundErrorWithTheKey) {
  CInterfacePtr<_Daten> daten = NewDaten();
  CInterfacePtr<_Datenobjekt> added;
  ASSERT_EQ(S_OK, AddDataItem(daten.Get(), {}, u"UDC1", added));

  struct CCase {
    CVariantValue index;
    const char* description;
  };
  CCase cases[] = {
      {CVariantValue::FromUtf8("x"), "Parameter 'x' nicht gefunden!"},
      {CVariantValue(int32_t{5}), "Parameter '5' nicht gefunden!"},
      {CVariantValue(int32_t{0}), "Parameter '0' nicht gefunden!"},
      {CVariantValue::Null(), "Parameter '' nicht gefunden!"},
  };
  for (CCase& testCase : cases) {
    SCOPED_TRACE(testCase.description);
    CInterfacePtr<_Datenobjekt> item;
    EXPECT_EQ(static_cast<HRESULT>(0x80040CA0u), daten->get_Item(testCase.index.Ptr(), item.Receive()));
    EXPECT_FALSE(item);
    CErrorInformation info;
    ASSERT_TRUE(GetErrorInfo(info));
    EXPECT_EQ("ActiveData", info.source);
    EXPECT_EQ(testCase.description, info.description);
  }
}

TEST(DatenTest, DuplicateKeyAddsNothingAndRemoveKeepsTheOrder) {
  CInterfacePtr<_Daten> daten = NewDaten();
  CInterfacePtr<_Datenobjekt> added;
  for (const char16_t* name : {u"a", u"b", u"c"}) {
    ASSERT_EQ(S_OK, AddDataItem(daten.Get(), FieldsNamed(name), name, added));
  }
  EXPECT_EQ(static_cast<HRESULT>(0x800A01C9u), AddDataItem(daten.Get(), FieldsNamed(u"B2"), u"B", added));
  ClearErrorInfo();
  int32_t count = 0;
  ASSERT_EQ(S_OK, daten->get_Count(&count));
  EXPECT_EQ(3, count);

  CVariantValue middle = CVariantValue::FromUtf8("B");
  ASSERT_EQ(S_OK, daten->Remove(middle.Ptr()));
  EXPECT_EQ(static_cast<HRESULT>(0x800A0005u), daten->Remove(middle.Ptr()));
  ClearErrorInfo();

  CInterfacePtr<IUnknown> enumeratorObject;
  ASSERT_EQ(S_OK, daten->get_NewEnum(enumeratorObject.Receive()));
  CInterfacePtr<IEnumVARIANT> enumerator;
  ASSERT_EQ(S_OK, QueryInterfaceAs(enumeratorObject.Get(), enumerator.Receive()));
  std::vector<std::string> names;
  VARIANT element;
  while (enumerator->Next(1, &element, nullptr) == S_OK) {
    CVariantValue held = CVariantValue::Adopt(element);
    CInterfacePtr<_Datenobjekt> item;
    ASSERT_EQ(S_OK, QueryInterfaceAs(held.Get().pdispVal, item.Receive()));
    names.push_back(FeldnameOf(item.Get()));
  }
  EXPECT_EQ((std::vector<std::string>{"a", "c"}), names);
}

TEST(DatenTest, OwnReadersFindKeysOfAnyCaseAndReadTheCurrentNumber) {
  CDaten daten;
  daten.AddTexts(ValueAndFeldnameTexts(u"12.5", u"I_max"), u"I_max");
  daten.AddTexts(ValueAndFeldnameTexts(u"3", u"Kühlart"), u"Kühlart");
  daten.AddTexts(ValueAndFeldnameTexts(u"kein Wert", u"Status"), u"Status");
  const struct {
    std::u16string_view key;
    const char16_t* wert;  // null: no such item
  } lookups[] = {{u"i_MAX", u"12.5"}, {u"KÜHLART", u"3"}, {u"kühlart", u"3"},
                 {u"I_ma", nullptr},  {u"", nullptr},     {u"I_max ", nullptr}};
  for (const auto& lookup : lookups) {
    SCOPED_TRACE(Utf16ToUtf8(lookup.key));
    const std::u16string* wert = daten.FindWert(lookup.key);
    ASSERT_EQ(lookup.wert != nullptr, wert != nullptr);
    if (wert != nullptr) {
      EXPECT_EQ(lookup.wert, *wert);
    }
  }
  for (std::u16string_view again : {u"I_MAX", u"KÜHLART"}) {
    SCOPED_TRACE(Utf16ToUtf8(again));
    EXPECT_EQ(kErrorDuplicateKey, NumberRaisedBy([&] { daten.AddTexts(SDatenobjektTexts{}, again); }));
  }

  // A number read once follows a new Wert and a new decimal separator ("7.25" groups to 725
  // under ","); a text that is no number raises at every read.
  EXPECT_EQ(12.5, DataItemNumber(daten, u"i_max"));
  CVariantValue key = CVariantValue::FromUtf8("I_MAX");
  CInterfacePtr<_Datenobjekt> item;
  ASSERT_EQ(S_OK, daten.get_Item(key.Ptr(), item.Receive()));
  CBstr changed(u"7.25");
  ASSERT_EQ(S_OK, item->put_Wert(changed.Get()));
  EXPECT_EQ(7.25, DataItemNumber(daten, u"I_max"));
  {
    CSortSeparatorScope comma(',');
    EXPECT_EQ(725.0, DataItemNumber(daten, u"I_max"));
  }
  EXPECT_EQ(7.25, DataItemNumber(daten, u"I_max"));
  for (int read = 0; read < 2; ++read)
    EXPECT_EQ(kErrorTypeMismatch,
              NumberRaisedBy([&] { static_cast<void>(DataItemNumber(daten, u"Status")); }));
}

// The own readers remember the items they found by the name's spelling; what they find must
// follow every add and remove, names one character or only the case apart, a name whose text
// changes in the same place, and another collection reading the same names.
TEST(DatenTest, OwnReadersFindTheCurrentItemAfterEveryChange) {
  auto wertOf = [](const CDaten& daten, std::u16string_view key) {
    const std::u16string* wert = daten.FindWert(key);
    return wert != nullptr ? Utf16ToUtf8(*wert) : std::string("<none>");
  };
  auto first = CInterfacePtr<CDaten>::Adopt(new CDaten());
  first->AddTexts(ValueAndFeldnameTexts(u"1", u"IQ_1"), u"IQ_1");
  first->AddTexts(ValueAndFeldnameTexts(u"2", u"IQ_2"), u"IQ_2");
  auto second = CInterfacePtr<CDaten>::Adopt(new CDaten());
  second->AddTexts(ValueAndFeldnameTexts(u"20", u"IQ_2"), u"iq_2");

  // One buffer whose text changes in place: the same address asks for another name.
  std::u16string name = u"IQ_1";
  const struct {
    const char16_t* text;
    const char* first;
    const char* second;
  } reads[] = {{u"IQ_1", "1", "<none>"},
               {u"IQ_2", "2", "20"},
               {u"iq_1", "1", "<none>"},
               {u"IQ_3", "<none>", "<none>"},
               {u"IQ_2", "2", "20"}};
  for (const auto& read : reads) {
    name.assign(read.text);
    SCOPED_TRACE(Utf16ToUtf8(name));
    for (int again = 0; again < 2; ++again) {
      EXPECT_EQ(read.first, wertOf(*first.Get(), name));
      EXPECT_EQ(read.second, wertOf(*second.Get(), name));
    }
  }

  // A name asked for before it was added, an item removed and added again under another case.
  EXPECT_EQ("<none>", wertOf(*first.Get(), u"IQ_3"));
  first->AddTexts(ValueAndFeldnameTexts(u"3", u"iq_3"), u"iq_3");
  EXPECT_EQ("3", wertOf(*first.Get(), u"IQ_3"));
  EXPECT_EQ("1", wertOf(*first.Get(), u"IQ_1"));
  CVariantValue removed = CVariantValue::FromUtf8("iq_1");
  ASSERT_EQ(S_OK, first->Remove(removed.Ptr()));
  EXPECT_EQ("<none>", wertOf(*first.Get(), u"IQ_1"));
  EXPECT_EQ("<none>", wertOf(*first.Get(), u"iq_1"));
  first->AddTexts(ValueAndFeldnameTexts(u"4", u"iq_1"), u"iq_1");
  EXPECT_EQ("4", wertOf(*first.Get(), u"IQ_1"));
  EXPECT_EQ(kErrorDuplicateKey,
            NumberRaisedBy([&] { first->AddTexts(ValueAndFeldnameTexts(u"5", u"Iq_1"), u"Iq_1"); }));
  EXPECT_EQ("4", wertOf(*first.Get(), u"IQ_1"));
  EXPECT_EQ("2", wertOf(*first.Get(), u"IQ_2"));

  // A collection made after another one went, perhaps in its room, finds only its own items.
  first = CInterfacePtr<CDaten>();
  auto third = CInterfacePtr<CDaten>::Adopt(new CDaten());
  EXPECT_EQ("<none>", wertOf(*third.Get(), u"IQ_2"));
  third->AddTexts(ValueAndFeldnameTexts(u"30", u"IQ_2"), u"IQ_2");
  EXPECT_EQ("30", wertOf(*third.Get(), u"IQ_2"));
  EXPECT_EQ("20", wertOf(*second.Get(), u"IQ_2"));
}

TEST(WerteTest, BuilderColumnsAreFoundByKeysOfAnyCase) {
  CWerte werte;
  werte.AddColumn(u"Dauerbetriebsdaten", u"M0", u"Nm", CVariantValue(1.5), 2, u"MdN");
  werte.AddColumn(u"Kühlart", u"", u"", CVariantValue(int16_t{1}), 0, u"Kühlart");
  werte.AddColumn(u"ohne", u"", u"", CVariantValue(2.0), 0, u"");
  for (std::u16string_view again : {u"MDN", u"KÜHLART"}) {
    SCOPED_TRACE(Utf16ToUtf8(again));
    EXPECT_EQ(kErrorDuplicateKey,
              NumberRaisedBy([&] { werte.AddColumn(u"", u"", u"", CVariantValue(0.0), 0, again); }));
  }
  EXPECT_EQ(3, werte.Count());
  const struct {
    const char* key;
    const char* elementName;
  } lookups[] = {{"mdn", "Dauerbetriebsdaten"}, {"KÜHLART", "Kühlart"}};
  for (const auto& lookup : lookups) {
    SCOPED_TRACE(lookup.key);
    CVariantValue key = CVariantValue::FromUtf8(lookup.key);
    CInterfacePtr<_Wert> wert;
    ASSERT_EQ(S_OK, werte.get_Item(key.Ptr(), wert.Receive()));
    CBstr name;
    ASSERT_EQ(S_OK, wert->get_ElementName(name.Receive()));
    EXPECT_EQ(lookup.elementName, name.ToUtf8());
  }
}

TEST(WerteTest, KeysPastAsciiKeepTheirFormsAcrossRowsAndThreads) {
  // Three keys past ASCII in turn over several rows and a fourth one on every row, more than a
  // thread keeps, and a row made on another thread in between.
  const std::u16string_view keys[] = {u"Kühlart", u"Regelgerät", u"Größe"};
  const std::u16string_view otherSpellings[] = {u"kÜhlart", u"REGELGERÄT", u"GRÖßE"};
  auto fillRow = [&](CWerte& werte, size_t first) {
    for (size_t column = 0; column < 3; ++column) {
      const std::u16string_view key = keys[(first + column) % 3];
      werte.AddColumn(key, u"", u"", CVariantValue(static_cast<double>(column)), 0, key);
    }
    EXPECT_EQ(kErrorDuplicateKey, NumberRaisedBy([&] {
                werte.AddColumn(u"", u"", u"", CVariantValue(0.0), 0, otherSpellings[first % 3]);
              }));
  };
  std::vector<std::unique_ptr<CWerte>> rows;
  for (size_t row = 0; row < 5; ++row) {
    rows.push_back(std::make_unique<CWerte>());
    fillRow(*rows.back(), row);
    if (row == 2) {
      std::thread other([&] {
        CWerte werte;
        fillRow(werte, 1);
      });
      other.join();
    }
  }
  for (size_t row = 0; row < rows.size(); ++row) {
    SCOPED_TRACE(row);
    ASSERT_EQ(3, rows[row]->Count());
    for (size_t column = 0; column < 3; ++column) {
      const size_t keyIndex = (row + column) % 3;
      CVariantValue byKey(otherSpellings[keyIndex]);
      CInterfacePtr<_Wert> wert;
      ASSERT_EQ(S_OK, rows[row]->get_Item(byKey.Ptr(), wert.Receive()));
      CBstr name;
      ASSERT_EQ(S_OK, wert->get_ElementName(name.Receive()));
      EXPECT_EQ(Utf16ToUtf8(keys[keyIndex]), name.ToUtf8());
      CVariantValue position(static_cast<int32_t>(column + 1));
      CInterfacePtr<_Wert> atPosition;
      ASSERT_EQ(S_OK, rows[row]->get_Item(position.Ptr(), atPosition.Receive()));
      EXPECT_EQ(wert.Get(), atPosition.Get());
    }
  }
}

// The rows of a thread share the list of their keys while they add the same keys in the same
// order. Each row must find exactly its own keys, wherever it stops, departs from, grows past or
// removes from the keys of the rows before it, and a duplicate is one of its own keys only.
TEST(WerteTest, RowsSharingKeysFindOnlyTheirOwn) {
  struct SStep {
    size_t row;
    const char16_t* key;  // added to the row (empty: a column without key)
    bool duplicate;       // the add raises the duplicate-key error
  };
  const SStep steps[] = {
      {0, u"A", false}, {0, u"b", false}, {0, u"c", false}, {6, u"A", false},
      {6, u"b", false},                                                        // stops short of row 0's keys
      {1, u"A", false}, {1, u"b", false},                                      // the same, but goes on below
      {2, u"A", false}, {2, u"x", false}, {2, u"C", false}, {2, u"a", true},   // departs at its second key
      {3, u"A", false}, {3, u"b", false}, {3, u"c", false}, {3, u"d", false},  // grows past row 0
      {4, u"A", false}, {4, u"", false},  {4, u"b", false}, {4, u"B", true},
      {1, u"C", false}, {1, u"x", false}, {1, u"D", false},  // row 1 goes on after the others
      {5, u"a", false},                                      // another spelling of row 0's first key
      {5, u"A", true},
  };
  std::vector<CInterfacePtr<_Werte>> rows;
  std::vector<std::vector<std::u16string>> expectedKeys;
  for (const SStep& step : steps) {
    while (rows.size() <= step.row) {
      rows.push_back(CInterfacePtr<_Werte>::Adopt(new CWerte()));
      expectedKeys.emplace_back();
    }
    auto& werte = static_cast<CWerte&>(*rows[step.row].Get());
    std::vector<std::u16string>& keys = expectedKeys[step.row];
    const std::u16string name =
        u"r" + Utf8ToUtf16(std::to_string(step.row)) + u"c" + Utf8ToUtf16(std::to_string(keys.size() + 1));
    SCOPED_TRACE(Utf16ToUtf8(name) + " " + Utf16ToUtf8(step.key));
    const std::optional<int32_t> raised =
        NumberRaisedBy([&] { werte.AddColumn(name, u"", u"", CVariantValue(1.0), 0, step.key); });
    EXPECT_EQ(step.duplicate ? std::optional<int32_t>(kErrorDuplicateKey) : std::nullopt, raised);
    if (!step.duplicate) keys.emplace_back(step.key);
  }
  // Row 0 drops its second key; row 1, which shared it, keeps its own.
  CVariantValue removed = CVariantValue::FromUtf8("B");
  ASSERT_EQ(S_OK, rows[0]->Remove(removed.Ptr()));
  expectedKeys[0].erase(expectedKeys[0].begin() + 1);

  const std::u16string_view everyKey[] = {u"a", u"b", u"c", u"d", u"x"};
  for (size_t row = 0; row < rows.size(); ++row) {
    SCOPED_TRACE(row);
    const std::vector<std::u16string>& keys = expectedKeys[row];
    int32_t count = 0;
    ASSERT_EQ(S_OK, rows[row]->get_Count(&count));
    ASSERT_EQ(static_cast<int32_t>(keys.size()), count);
    for (const std::u16string_view key : everyKey) {
      SCOPED_TRACE(Utf16ToUtf8(key));
      size_t position = 0;
      while (position < keys.size() && FoldCollectionKey(Utf16ToUtf8(keys[position])) != Utf16ToUtf8(key))
        ++position;
      CVariantValue index(key);
      CInterfacePtr<_Wert> wert;
      const HRESULT hr = rows[row]->get_Item(index.Ptr(), wert.Receive());
      ClearErrorInfo();
      if (position == keys.size()) {
        EXPECT_EQ(static_cast<HRESULT>(0x800A0005u), hr);
        continue;
      }
      ASSERT_EQ(S_OK, hr);
      CVariantValue at(static_cast<int32_t>(position + 1));
      CInterfacePtr<_Wert> atPosition;
      ASSERT_EQ(S_OK, rows[row]->get_Item(at.Ptr(), atPosition.Receive()));
      EXPECT_EQ(atPosition.Get(), wert.Get());
    }
  }
}

// A row takes the key of the rows before it when it is spelled as the key it gives, which is
// compared as UTF-16: a key past ASCII and an ASCII key of as many UTF-8 bytes, one after the
// other at the same position, are never taken for each other.
TEST(WerteTest, KeysPastAsciiAreNeverTakenForAsciiKeysOfAsManyBytes) {
  const std::u16string_view keysOf[][2] = {
      {u"\u00fc", u"b"}, {u"zz", u"b"}, {u"\u00fc", u"b"}, {u"zz", u"b"}};
  std::vector<CInterfacePtr<CWerte>> rows;
  for (const auto& keys : keysOf) {
    rows.push_back(CInterfacePtr<CWerte>::Adopt(new CWerte()));
    for (const std::u16string_view key : keys)
      rows.back()->AddColumn(key, u"", u"", CVariantValue(static_cast<double>(rows.size())), 0, key);
    EXPECT_EQ(kErrorDuplicateKey,
              NumberRaisedBy([&] { rows.back()->AddColumn(u"B", u"", u"", CVariantValue(0.0), 0, u"B"); }));
  }
  for (size_t row = 0; row < rows.size(); ++row) {
    SCOPED_TRACE(row);
    ASSERT_EQ(2, rows[row]->Count());
    for (const std::u16string_view key : {std::u16string_view(u"\u00fc"), std::u16string_view(u"zz")}) {
      CVariantValue index(key);
      if (key == keysOf[row][0]) {
        EXPECT_EQ(static_cast<double>(row + 1), rows[row]->ValueCopyOf(index.Get()).Get().dblVal);
      } else {
        EXPECT_EQ(kErrorInvalidProcedureCall,
                  NumberRaisedBy([&] { static_cast<void>(rows[row]->ValueCopyOf(index.Get())); }));
      }
    }
  }
}

// A column keeps its texts beside the key the rows share until its Wert item is asked for. Each
// row must show its own texts and values however they are read: a row whose texts differ from
// those beside the key, an item changed through the interface, a row after a removal, the items
// of an enumeration.
TEST(WerteTest, ColumnsShowTheirOwnTextsAndValuesHoweverRead) {
  struct SColumn {
    std::u16string_view elementName, symbol, unit, key;
    double value;
  };
  const SColumn first[] = {{u"Moment", u"M0", u"Nm", u"M0", 1.0}, {u"Drehzahl", u"n", u"min-1", u"n", 2.0}};
  const SColumn other[] = {{u"Moment", u"M0", u"Ncm", u"M0", 3.0}, {u"Drehzahl", u"n", u"min-1", u"n", 4.0}};
  auto rowOf = [](const SColumn(&columns)[2]) {
    CInterfacePtr<CWerte> row = CInterfacePtr<CWerte>::Adopt(new CWerte());
    for (const SColumn& column : columns)
      row->AddColumn(column.elementName, column.symbol, column.unit, CVariantValue(column.value), 2,
                     column.key);
    return row;
  };
  auto textsOf = [](_Wert& wert) {
    CBstr name, symbol, unit;
    EXPECT_EQ(S_OK, wert.get_ElementName(name.Receive()));
    EXPECT_EQ(S_OK, wert.get_Symbol(symbol.Receive()));
    EXPECT_EQ(S_OK, wert.get_Unit(unit.Receive()));
    return name.ToUtf8() + "|" + symbol.ToUtf8() + "|" + unit.ToUtf8();
  };
  CInterfacePtr<CWerte> rows[] = {rowOf(first), rowOf(other), rowOf(first)};
  const SColumn* columnsOf[] = {first, other, first};
  for (size_t row = 0; row < 3; ++row) {
    SCOPED_TRACE(row);
    for (size_t column = 0; column < 2; ++column) {
      const SColumn& expected = columnsOf[row][column];
      EXPECT_EQ(expected.unit, rows[row]->UnitAt(column));
      EXPECT_EQ(expected.value, rows[row]->ValueAt(column).dblVal);
      EXPECT_EQ(2, rows[row]->DigitsAt(column));
      CVariantValue key(expected.key);
      CInterfacePtr<_Wert> wert;
      ASSERT_EQ(S_OK, rows[row]->get_Item(key.Ptr(), wert.Receive()));
      EXPECT_EQ(Utf16ToUtf8(expected.elementName) + "|" + Utf16ToUtf8(expected.symbol) + "|" +
                    Utf16ToUtf8(expected.unit),
                textsOf(*wert.Get()));
    }
  }

  // A value put through the item is the column's value for every reader, and the item stays one.
  CVariantValue speed = CVariantValue::FromUtf8("N");
  CInterfacePtr<_Wert> item, again;
  ASSERT_EQ(S_OK, rows[0]->get_Item(speed.Ptr(), item.Receive()));
  CVariantValue changed(7.5);
  ASSERT_EQ(S_OK, item->put_Value(changed.Get()));
  ASSERT_EQ(S_OK, rows[0]->get_Item(speed.Ptr(), again.Receive()));
  EXPECT_EQ(item.Get(), again.Get());
  EXPECT_EQ(7.5, rows[0]->ValueAt(1).dblVal);
  EXPECT_EQ(7.5, rows[0]->ValueCopyOf(speed.Get()).Get().dblVal);
  EXPECT_FALSE(rows[0]->HoldsValueAloneAt(1));
  item = again = CInterfacePtr<_Wert>();
  EXPECT_TRUE(rows[0]->HoldsValueAloneAt(1));

  // The third row drops its first column: the second keeps its texts, value and key.
  CVariantValue firstPosition(1);
  ASSERT_EQ(S_OK, rows[2]->Remove(firstPosition.Ptr()));
  EXPECT_EQ(u"min-1", rows[2]->UnitAt(0));
  EXPECT_EQ(2.0, rows[2]->ValueCopyOf(CVariantValue::FromUtf8("n").Get()).Get().dblVal);
  EXPECT_EQ(kErrorInvalidProcedureCall, NumberRaisedBy([&] {
              static_cast<void>(rows[2]->ValueCopyOf(CVariantValue::FromUtf8("M0").Get()));
            }));

  // An enumeration gives the second row's items in order, with their own texts.
  CInterfacePtr<IUnknown> enumeratorObject;
  ASSERT_EQ(S_OK, rows[1]->get_NewEnum(enumeratorObject.Receive()));
  CInterfacePtr<IEnumVARIANT> enumerator;
  ASSERT_EQ(S_OK, QueryInterfaceAs(enumeratorObject.Get(), enumerator.Receive()));
  std::vector<std::string> texts;
  VARIANT element;
  while (enumerator->Next(1, &element, nullptr) == S_OK) {
    CVariantValue held = CVariantValue::Adopt(element);
    CInterfacePtr<_Wert> wert;
    ASSERT_EQ(S_OK, QueryInterfaceAs(held.Get().pdispVal, wert.Receive()));
    texts.push_back(textsOf(*wert.Get()));
  }
  EXPECT_EQ((std::vector<std::string>{"Moment|M0|Ncm", "Drehzahl|n|min-1"}), texts);
}

TEST(WerteTest, ValueIsACopyOfTheResolvedArgument) {
  CInterfacePtr<_Werte> werte = CInterfacePtr<_Werte>::Adopt(new CWerte());
  double callerValue = 1.25;
  VARIANT byReference;
  VariantInit(&byReference);
  byReference.vt = VT_R8 | VT_BYREF;
  byReference.pdblVal = &callerValue;
  CBstr name(u"Mmax"), symbol(u"M"), unit(u"Nm"), key(u"MMAX");
  BSTR rawName = name.Get(), rawSymbol = symbol.Get(), rawUnit = unit.Get(), rawKey = key.Get();
  int32_t digits = 2;
  CInterfacePtr<_Wert> wert;
  ASSERT_EQ(S_OK, werte->Add(&rawName, &rawSymbol, &rawUnit, &byReference, &digits, &rawKey, wert.Receive()));
  callerValue = 9.0;

  CVariantValue lookup = CVariantValue::FromUtf8("mmax");
  CInterfacePtr<_Wert> found;
  ASSERT_EQ(S_OK, werte->get_Item(lookup.Ptr(), found.Receive()));
  EXPECT_EQ(wert.Get(), found.Get());
  CVariantValue stored;
  ASSERT_EQ(S_OK, found->get_Value(stored.Ptr()));
  ASSERT_EQ(VT_R8, stored.Type());
  EXPECT_EQ(1.25, stored.Get().dblVal);
  int32_t storedDigits = 0;
  ASSERT_EQ(S_OK, found->get_DigitsAfterDC(&storedDigits));
  EXPECT_EQ(2, storedDigits);

  CVariantValue missing = CVariantValue::FromUtf8("Md");
  EXPECT_EQ(static_cast<HRESULT>(0x800A0005u), werte->get_Item(missing.Ptr(), found.Receive()));
  ClearErrorInfo();
  EXPECT_EQ(static_cast<HRESULT>(0x800A01C9u),
            werte->Add(&rawName, &rawSymbol, &rawUnit, &byReference, &digits, &rawKey, wert.Receive()));
  ClearErrorInfo();
}

// A Wert keeps its three texts in the object up to a length and apart beyond it; every put of
// one text moves them across that line one way or the other, and the other two stay as they were.
TEST(WertTest, TextsReadBackAcrossEveryPutOfOneText) {
  const std::u16string longText(40, u'L');
  const std::u16string shortText = u"Kurzzeitbetriebsdaten";  // 21 of the 32 kept in the object
  CWert wert(shortText, u"Mkb", u"Nm", CVariantValue(1.0), 1);
  std::u16string element = shortText, symbol = u"Mkb", unit = u"Nm";
  const struct {
    HRESULT (_Wert::*put)(BSTR);
    std::u16string* field;
    std::u16string text;
  } puts[] = {
      {&_Wert::put_ElementName, &element, longText},            // 45 characters: apart
      {&_Wert::put_ElementName, &element, u"Maximaldaten"},     // back in the object
      {&_Wert::put_Symbol, &symbol, std::u16string(18, u'S')},  // 12 + 18 + 2 = 32: still inside
      {&_Wert::put_Unit, &unit, u"min-1"},                      // 35: apart
      {&_Wert::put_Symbol, &symbol, u""},                       // 17: inside again
      {&_Wert::put_Unit, &unit, longText + u"ü"},               // apart, past ASCII
      {&_Wert::put_ElementName, &element, u""},                 // still apart
      {&_Wert::put_Unit, &unit, u""},                           // all empty
  };
  for (const auto& step : puts) {
    CBstr text(step.text);
    ASSERT_EQ(S_OK, (wert.*step.put)(text.Get()));
    *step.field = step.text;
    CBstr readElement, readSymbol, readUnit;
    ASSERT_EQ(S_OK, wert.get_ElementName(readElement.Receive()));
    ASSERT_EQ(S_OK, wert.get_Symbol(readSymbol.Receive()));
    ASSERT_EQ(S_OK, wert.get_Unit(readUnit.Receive()));
    EXPECT_EQ(element, readElement.View());
    EXPECT_EQ(symbol, readSymbol.View());
    EXPECT_EQ(unit, readUnit.View());
    EXPECT_EQ(element, wert.ElementName());
    EXPECT_EQ(symbol, wert.Symbol());
    EXPECT_EQ(unit, wert.Unit());
  }
}

// Wert items share slabs of room with the items made after them on the same thread. An item
// kept past its collection and past the thread that made it keeps its room and its texts; the
// slabs go once the last of their items is released, on whatever thread (the sanitizer build
// reports a slab left behind or freed too early).
TEST(WertTest, ItemsOutliveTheirCollectionAndTheThreadThatMadeThem) {
  constexpr int kColumns = 150;  // more than two slabs' worth, the last one partly used
  auto textOf = [](int column) { return Utf8ToUtf16("Spalte " + std::to_string(column)); };
  std::vector<CInterfacePtr<_Wert>> kept;
  std::thread maker([&] {
    CInterfacePtr<CWerte> werte = CInterfacePtr<CWerte>::Adopt(new CWerte());
    for (int column = 0; column < kColumns; ++column) {
      const std::u16string text = textOf(column);
      // Every fifth element name is too long to be kept inside the item.
      werte->AddColumn(column % 5 == 0 ? text + std::u16string(40, u'x') : text, u"M", u"Nm",
                       CVariantValue(std::u16string_view(text)), column % 7, text);
    }
    for (int position = 1; position <= kColumns; position += 3) {
      CVariantValue index(position);
      CInterfacePtr<_Wert> wert;
      ASSERT_EQ(S_OK, werte->get_Item(index.Ptr(), wert.Receive()));
      kept.push_back(std::move(wert));
    }
  });
  maker.join();

  // Items made here, while the other thread's are still held, take rooms of their own.
  CWerte werte;
  werte.AddColumn(u"hier", u"", u"", CVariantValue(2.5), 1, u"hier");
  // A column becomes a Wert item when it is asked for.
  CVariantValue firstColumn(1);
  CInterfacePtr<_Wert> here;
  ASSERT_EQ(S_OK, werte.get_Item(firstColumn.Ptr(), here.Receive()));
  ASSERT_EQ(static_cast<size_t>((kColumns + 2) / 3), kept.size());
  for (size_t i = 0; i < kept.size(); ++i) {
    const int column = static_cast<int>(i) * 3;
    SCOPED_TRACE(column);
    const std::u16string text = textOf(column);
    CBstr element;
    ASSERT_EQ(S_OK, kept[i]->get_ElementName(element.Receive()));
    EXPECT_EQ(column % 5 == 0 ? text + std::u16string(40, u'x') : text, element.View());
    CVariantValue value;
    ASSERT_EQ(S_OK, kept[i]->get_Value(value.Ptr()));
    ASSERT_EQ(VT_BSTR, value.Type());
    EXPECT_EQ(text, BstrView(value.Get().bstrVal));
    int32_t digits = -1;
    ASSERT_EQ(S_OK, kept[i]->get_DigitsAfterDC(&digits));
    EXPECT_EQ(column % 7, digits);
  }
  // Released here, in an order across the slabs.
  for (size_t i = 0; i < kept.size(); i += 2) kept[i] = CInterfacePtr<_Wert>();
  kept.clear();
  CVariantValue hereValue;
  ASSERT_EQ(S_OK, here->get_Value(hereValue.Ptr()));
  EXPECT_EQ(2.5, hereValue.Get().dblVal);
  EXPECT_EQ(2.5, werte.ValueAt(0).dblVal);
}

TEST(ZeileTest, WerteIsCreatedEmptyOnFirstRead) {
  CInterfacePtr<_Zeile> row = CInterfacePtr<_Zeile>::Adopt(new CZeile());
  CInterfacePtr<_Werte> first, second;
  ASSERT_EQ(S_OK, row->get_Werte(first.Receive()));
  ASSERT_TRUE(first);
  int32_t count = -1;
  ASSERT_EQ(S_OK, first->get_Count(&count));
  EXPECT_EQ(0, count);
  ASSERT_EQ(S_OK, row->get_Werte(second.Receive()));
  EXPECT_EQ(first.Get(), second.Get());

  ASSERT_EQ(S_OK, row->putref_Werte(nullptr));
  ASSERT_EQ(S_OK, row->get_Werte(second.Receive()));
  ASSERT_TRUE(second);
  EXPECT_NE(first.Get(), second.Get());
}

TEST(ZeilenTest, AddTakesTheCallersReference) {
  CInterfacePtr<_Zeilen> zeilen = CInterfacePtr<_Zeilen>::Adopt(new CZeilen());
  _Zeile* row = new CZeile();
  _Zeile* const original = row;
  CBstr key(u"3");
  BSTR rawKey = key.Get();
  CInterfacePtr<_Zeile> returned;
  ASSERT_EQ(S_OK, zeilen->Add(&row, &rawKey, returned.Receive()));
  EXPECT_EQ(nullptr, row);
  EXPECT_EQ(original, returned.Get());

  CVariantValue lookup = CVariantValue::FromUtf8("3");
  CInterfacePtr<_Zeile> found;
  ASSERT_EQ(S_OK, zeilen->get_Item(lookup.Ptr(), found.Receive()));
  EXPECT_EQ(original, found.Get());

  // A row that is Nothing is refused.
  _Zeile* nothing = nullptr;
  EXPECT_EQ(static_cast<HRESULT>(0x800A005Bu), zeilen->Add(&nothing, nullptr, returned.Receive()));
  ClearErrorInfo();
}

TEST(ZeilenTest, AddsortInsertsBeforeAPosition) {
  CInterfacePtr<_Zeilen> zeilen = RowsOf({NewSortRow(CVariantValue(1.0), {}, u"second")});
  _Zeile* row = NewSortRow(CVariantValue(2.0), {}, u"first").Detach();
  int32_t before = 1;
  CInterfacePtr<_Zeile> returned;
  ASSERT_EQ(S_OK, zeilen->Addsort(&row, nullptr, &before, returned.Receive()));
  EXPECT_EQ(nullptr, row);
  EXPECT_EQ((std::vector<std::string>{"first", "second"}), NamesInOrder(zeilen.Get()));

  // A position outside the rows fails and leaves the caller's row with the caller.
  row = NewSortRow(CVariantValue(3.0), {}, u"third").Detach();
  before = 5;
  EXPECT_EQ(static_cast<HRESULT>(0x800A0005u), zeilen->Addsort(&row, nullptr, &before, returned.Receive()));
  ClearErrorInfo();
  ASSERT_NE(nullptr, row);
  row->Release();
}

TEST(SortItemCollectionTest, SortsByTheFirstThenTheSecondValue) {
  CInterfacePtr<_Zeilen> rows = RowsOf({NewSortRow(CVariantValue(5.0), CVariantValue(1.0), u"5/1"),
                                        NewSortRow(CVariantValue(3.0), CVariantValue(2.0), u"3/2"),
                                        NewSortRow(CVariantValue(3.0), CVariantValue(1.0), u"3/1"),
                                        NewSortRow(CVariantValue(3.0), CVariantValue(1.0), u"3/1 later")});
  CInterfacePtr<_Auswahlliste> selection = CInterfacePtr<_Auswahlliste>::Adopt(new CAuswahlliste());
  CBstr first(u"Fmax"), second(u"VFmax");
  _Zeilen* input = rows.Get();
  CInterfacePtr<_Zeilen> sorted;
  ASSERT_EQ(S_OK, selection->SortItemCollection(&input, first.Get(), second.Get(), sorted.Receive()));
  ASSERT_NE(rows.Get(), sorted.Get());
  EXPECT_EQ((std::vector<std::string>{"3/1", "3/1 later", "3/2", "5/1"}), NamesInOrder(sorted.Get()));
  EXPECT_EQ((std::vector<std::string>{"5/1", "3/2", "3/1", "3/1 later"}), NamesInOrder(rows.Get()));
}

TEST(SortItemCollectionTest, ARowWithoutTheValueGivesTheInputBack) {
  CInterfacePtr<_Zeilen> rows = RowsOf(
      {NewSortRow(CVariantValue(5.0), CVariantValue(1.0), u"a"), NewSortRow(CVariantValue(3.0), {}, u"b")});
  CInterfacePtr<_Auswahlliste> selection = CInterfacePtr<_Auswahlliste>::Adopt(new CAuswahlliste());
  CBstr first(u"Fmax"), second(u"VFmax");
  _Zeilen* input = rows.Get();
  CInterfacePtr<_Zeilen> sorted;
  ASSERT_EQ(S_OK, selection->SortItemCollection(&input, first.Get(), second.Get(), sorted.Receive()));
  EXPECT_EQ(rows.Get(), sorted.Get());
  EXPECT_EQ((std::vector<std::string>{"a", "b"}), NamesInOrder(rows.Get()));
  CErrorInformation info;
  EXPECT_FALSE(GetErrorInfo(info));
}

TEST(SortItemCollectionTest, TextsReadTheDecimalSeparatorAndNoGroupSeparator) {
  struct CCase {
    char separator;
    std::vector<std::string> expected;
  };
  // "12,5" is 12 under "." (the comma ends the number, it never groups digits: not 125) and
  // 12.5 under ","; "1.250,5" is 1.25 under "." and 1 under "," (the point ends the number).
  const CCase cases[] = {{'.', {"1.250,5", "12,5", "12.2", "12.7"}},
                         {',', {"1.250,5", "12.2", "12,5", "12.7"}}};
  for (const CCase& testCase : cases) {
    SCOPED_TRACE(testCase.separator);
    CSortSeparatorScope scope(testCase.separator);
    CInterfacePtr<_Zeilen> rows =
        RowsOf({NewSortRow(CVariantValue(12.7), CVariantValue(0.0), u"12.7"),
                NewSortRow(CVariantValue::FromUtf8("12,5"), CVariantValue(0.0), u"12,5"),
                NewSortRow(CVariantValue::FromUtf8("1.250,5"), CVariantValue(0.0), u"1.250,5"),
                NewSortRow(CVariantValue(12.2), CVariantValue(0.0), u"12.2")});
    CInterfacePtr<_Zeilen> sorted = SortRowsByTwoValues(rows.Get(), "Fmax", "VFmax");
    EXPECT_EQ(testCase.expected, NamesInOrder(sorted.Get()));
  }
}

TEST(SortItemCollectionTest, DecimalsCountUnderACommaSeparator) {
  // Numbers are compared as numbers and numeric texts as the numbers they write, so 3.7 and 3.2
  // do not both read as 3 where "," is the decimal separator.
  CSortSeparatorScope comma(',');
  CInterfacePtr<_Zeilen> rows =
      RowsOf({NewSortRow(CVariantValue(3.7), CVariantValue(0.0), u"3.7"),
              NewSortRow(CVariantValue::FromUtf8("3,2"), CVariantValue(1.0), u"3,2 text"),
              NewSortRow(CVariantValue::FromUtf8("12 mm"), CVariantValue(0.0), u"12 mm"),
              NewSortRow(CVariantValue(3.5), CVariantValue(9.0), u"3.5")});
  CInterfacePtr<_Zeilen> sorted = SortRowsByTwoValues(rows.Get(), "Fmax", "VFmax");
  EXPECT_EQ((std::vector<std::string>{"3,2 text", "3.5", "3.7", "12 mm"}), NamesInOrder(sorted.Get()));
}
