// AutomationTest.cpp - tests of COM strings, class ids, VARIANT rules, SAFEARRAYs and error info.
#include "platform/automation/Automation.h"

#include "platform/automation/ClassRegistry.h"
#include "platform/automation/ErrorInfo.h"
#include "platform/automation/SafeArray.h"
#include "platform/automation/Variant.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <thread>
#include <vector>

namespace {

// An object that only counts its references, to see who adds and releases them.
class CCountedObject final : public IUnknown {
public:
  // Answers to IUnknown alone. The out pointer is nulled before the refusal, and a success takes a
  // reference that the caller has to release.
  HRESULT QueryInterface(const IID& iid, void** object) override {
    if (object == nullptr) return E_POINTER;
    *object = nullptr;
    if (!(iid == IUnknown::kInterfaceId)) return E_NOINTERFACE;
    *object = this;
    AddRef();
    return S_OK;
  }
  uint32_t AddRef() override { return ++m_references; }
  // Reaching zero deletes nothing: the tests keep the object on the stack and only read the count.
  uint32_t Release() override { return --m_references; }
  uint32_t References() const { return m_references; }

private:
  // The starting 1 stands for the test's own hold, so a count back at 1 means that every other
  // holder has let go.
  uint32_t m_references = 1;
};

// The length must come from the prefix and not from a search for the terminator: a, NUL, b count
// as 3 characters and 6 bytes, where a search would stop after 1.
TEST(AutomationBstr, LengthPrefixAndEmbeddedNul) {
  const char16_t text[] = {u'a', u'\0', u'b'};
  CBstr value = CBstr::Adopt(SysAllocStringLen(text, 3));
  ASSERT_NE(value.Get(), nullptr);
  EXPECT_EQ(value.Length(), 3u);
  EXPECT_EQ(SysStringByteLen(value.Get()), 6u);
  EXPECT_EQ(value.Get()[3], u'\0');  // terminated after the last character
  EXPECT_EQ(value.View(), std::u16string_view(text, 3));
  // A null BSTR is the empty text everywhere.
  EXPECT_EQ(SysStringLen(nullptr), 0u);
  EXPECT_EQ(BstrToUtf8(nullptr), "");
  // A null source still yields an allocated string of length 0, unlike the null BSTR above, so the
  // pointer is checked before the length.
  CBstr empty = CBstr::Adopt(SysAllocString(nullptr));
  ASSERT_NE(empty.Get(), nullptr);
  EXPECT_EQ(empty.Length(), 0u);
  // Freeing null has to be harmless; the test passes this line simply by returning from it.
  SysFreeString(nullptr);
}

TEST(AutomationBstr, Utf8Conversions) {
  // "Typenschlüssel", a character outside the BMP, and a euro sign.
  std::string text = "Typenschl\xC3\xBCssel \xF0\x9F\x98\x80 \xE2\x82\xAC";
  // The emoji takes four bytes in UTF-8 and a surrogate pair, two units, in UTF-16, so this round
  // trip covers both directions of the pair handling.
  std::u16string wide = Utf8ToUtf16(text);
  EXPECT_EQ(wide, u"Typenschl\u00FCssel \U0001F600 \u20AC");
  EXPECT_EQ(Utf16ToUtf8(wide), text);
  CBstr value = CBstr::FromUtf8(text);
  EXPECT_EQ(value.ToUtf8(), text);
  // Broken input becomes U+FFFD instead of being passed on.
  EXPECT_EQ(Utf8ToUtf16("a\xFF"
                        "b"),
            u"a\uFFFDb");
  // Each of the two bytes gets its own U+FFFD; decoding them to a slash would let one character
  // have two spellings.
  EXPECT_EQ(Utf8ToUtf16("\xC0\xAF"), u"\uFFFD\uFFFD");  // overlong "/"
  // A high surrogate without its partner is no character; the expected bytes EF BF BD are U+FFFD
  // in UTF-8.
  EXPECT_EQ(Utf16ToUtf8(std::u16string(1, char16_t(0xD800))), "\xEF\xBF\xBD");
}

TEST(AutomationGuid, TextForms) {
  // The constexpr makes the compiler run GuidFromLiteral, so class ids can be constants. Data4
  // holds the last two groups as eight bytes in reading order, from 0x98 to 0x5B.
  constexpr CLSID kSelectionClass = GuidFromLiteral("{F0AC8D1C-8F54-4EBE-98E1-5F1320364D5B}");
  EXPECT_EQ(kSelectionClass.Data1, 0xF0AC8D1Cu);
  EXPECT_EQ(kSelectionClass.Data2, 0x8F54u);
  EXPECT_EQ(kSelectionClass.Data4[0], 0x98u);
  EXPECT_EQ(kSelectionClass.Data4[7], 0x5Bu);
  EXPECT_EQ(GuidToText(kSelectionClass), "{F0AC8D1C-8F54-4EBE-98E1-5F1320364D5B}");
  GUID parsed;
  // Parsing accepts lower case although GuidToText writes upper case.
  ASSERT_TRUE(ParseGuidText("{f0ac8d1c-8f54-4ebe-98e1-5f1320364d5b}", parsed));
  EXPECT_EQ(parsed, kSelectionClass);
  // In turn: no braces, a trailing blank, the non-hex digit G, a missing dash made up for by an
  // extra digit so that the total length is still right, and no text at all.
  for (const char* bad :
       {"F0AC8D1C-8F54-4EBE-98E1-5F1320364D5B", "{F0AC8D1C-8F54-4EBE-98E1-5F1320364D5B} ",
        "{F0AC8D1C-8F54-4EBE-98E1-5F1320364D5G}", "{F0AC8D1C8F54-4EBE-98E1-5F1320364D5B0}", ""}) {
    SCOPED_TRACE(bad);
    // Starts with a known value so that a parser which writes fields before it finds the error is
    // caught.
    GUID untouched = kSelectionClass;
    EXPECT_FALSE(ParseGuidText(bad, untouched));
    EXPECT_EQ(untouched, kSelectionClass);
  }
}

// Fixed notation holds while 15 digits suffice: 123456789012345 is written out, 1e15 would need a
// sixteenth and turns to an exponent. At the small end 0.0001 stays fixed and 0.00001 does not.
// Exponents have a sign and at least two digits, and negative zero loses its sign.
TEST(AutomationNumberText, FormatsFifteenSignificantDigits) {
  struct {
    double value;
    char separator;
    const char* text;
  } const cases[] = {
      {2.5, '.', "2.5"},
      {2.5, ',', "2,5"},
      {0.1 + 0.2, '.', "0.3"},  // 0.30000000000000004 has 17 digits
      {1.0 / 3.0, '.', "0.333333333333333"},
      {123456789012345.0, '.', "123456789012345"},
      {1e15, '.', "1E+15"},
      {-1234567.125, ',', "-1234567,125"},
      {0.0001, '.', "0.0001"},
      {0.00001, '.', "1E-05"},
      {1.5e-7, ',', "1,5E-07"},
      {-0.0, '.', "0"},
      {400.0, '.', "400"},
  };
  for (const auto& row : cases) {
    SCOPED_TRACE(row.text);
    EXPECT_EQ(FormatDoubleText(row.value, row.separator), row.text);
  }
}

// The separator passed in is the decimal one and the other is skipped as grouping, wherever it
// stands between digits: "1,5" is 1.5 with a comma but 15 with a point. D works as an exponent
// letter like E. A value too small becomes 0 with S_OK, one too large is an overflow.
TEST(AutomationNumberText, ParsesWithEitherSeparator) {
  struct {
    const char* text;
    char separator;
    HRESULT result;
    double value;
  } const cases[] = {
      {"1,5", ',', S_OK, 1.5},
      {"1.5", '.', S_OK, 1.5},
      {"  -2,25  ", ',', S_OK, -2.25},
      {"1.234,5", ',', S_OK, 1234.5},  // the other separator groups digits
      {"1,234.5", '.', S_OK, 1234.5},
      {"1,5", '.', S_OK, 15.0},
      {",5", ',', S_OK, 0.5},
      {"+3e2", '.', S_OK, 300.0},
      {"1D2", '.', S_OK, 100.0},
      {"1e-400", '.', S_OK, 0.0},
      {"1e400", '.', DISP_E_OVERFLOW, 0.0},
      {"", '.', DISP_E_TYPEMISMATCH, 0.0},
      {"abc", '.', DISP_E_TYPEMISMATCH, 0.0},
      {"1.2.3", '.', DISP_E_TYPEMISMATCH, 0.0},
      {"1e", '.', DISP_E_TYPEMISMATCH, 0.0},
      {"12 mm", '.', DISP_E_TYPEMISMATCH, 0.0},
      {",5", '.', DISP_E_TYPEMISMATCH, 0.0},  // a group separator needs a digit before it
  };
  for (const auto& row : cases) {
    SCOPED_TRACE(row.text);
    // No row expects -1, so a parser that reports S_OK without storing a value fails the
    // comparison below.
    double value = -1.0;
    EXPECT_EQ(ParseNumberText(row.text, row.separator, value), row.result);
    // On failure only the result code is checked; the 0.0 in those rows is a filler.
    if (row.result == S_OK) {
      EXPECT_EQ(value, row.value);
    }
  }
}

// Only exact ties go to the even neighbour: 2.5 gives 2 and 3.5 gives 4. The doubles directly
// below and above 2.5 are no ties and go to 2 and 3. 1e300 has no fraction and must come back
// unchanged, which a detour through an integer type could not do.
TEST(AutomationNumberText, RoundsHalvesToEven) {
  struct {
    double value;
    double rounded;
  } const cases[] = {{2.5, 2.0},
                     {3.5, 4.0},
                     {0.5, 0.0},
                     {1.5, 2.0},
                     {-2.5, -2.0},
                     {-3.5, -4.0},
                     {2.4999999999999996, 2.0},
                     {2.5000000000000004, 3.0},
                     {1e300, 1e300}};
  for (const auto& row : cases) {
    SCOPED_TRACE(row.value);
    EXPECT_EQ(RoundHalfToEven(row.value), row.rounded);
  }
}

// Each row converts one source into a fresh result. Range is checked after rounding: 32766.5 is a
// tie that goes to the even 32766 and fits, while 32767.5 becomes 32768, one above the Integer
// limit. A single is written with fewer digits than a double, since 0.1f widened to a double would
// show as 0.100000001490116.
TEST(AutomationVariant, ChangeTypeRules) {
  struct {
    const char* name;
    CVariantValue source;
    char separator;
    VARTYPE target;
    HRESULT result;
    CVariantValue expected;
  } const cases[] = {
      {"double to Integer rounds half to even", CVariantValue(2.5), '.', VT_I2, S_OK,
       CVariantValue(int16_t{2})},
      {"32766.5 fits an Integer", CVariantValue(32766.5), '.', VT_I2, S_OK, CVariantValue(int16_t{32766})},
      {"32767.5 rounds to 32768", CVariantValue(32767.5), '.', VT_I2, DISP_E_OVERFLOW, CVariantValue()},
      {"Long to Integer", CVariantValue(int32_t{70000}), '.', VT_I2, DISP_E_OVERFLOW, CVariantValue()},
      {"double to single out of range", CVariantValue(1e39), '.', VT_R4, DISP_E_OVERFLOW, CVariantValue()},
      {"comma text to double", CVariantValue::FromUtf8("12,5"), ',', VT_R8, S_OK, CVariantValue(12.5)},
      {"text that is no number", CVariantValue::FromUtf8("x"), '.', VT_R8, DISP_E_TYPEMISMATCH,
       CVariantValue()},
      {"True is -1", CVariantValue(true), '.', VT_I2, S_OK, CVariantValue(int16_t{-1})},
      {"bool to text", CVariantValue(false), '.', VT_BSTR, S_OK, CVariantValue::FromUtf8("False")},
      {"double to text", CVariantValue(2.5), ',', VT_BSTR, S_OK, CVariantValue::FromUtf8("2,5")},
      {"single to text has 7 digits", CVariantValue(0.1f), '.', VT_BSTR, S_OK,
       CVariantValue::FromUtf8("0.1")},
      {"Empty to text", CVariantValue(), '.', VT_BSTR, S_OK, CVariantValue::FromUtf8("")},
      {"Empty to Long", CVariantValue(), '.', VT_I4, S_OK, CVariantValue(int32_t{0})},
      {"Null to Long", CVariantValue::Null(), '.', VT_I4, DISP_E_TYPEMISMATCH, CVariantValue()},
      {"Null stays Null", CVariantValue::Null(), '.', VT_NULL, S_OK, CVariantValue::Null()},
      {"Long to Empty", CVariantValue(int32_t{7}), '.', VT_EMPTY, S_OK, CVariantValue()},
      {"text to Empty", CVariantValue::FromUtf8("7"), '.', VT_EMPTY, S_OK, CVariantValue()},
      {"text TRUE to bool", CVariantValue::FromUtf8(" TRUE "), '.', VT_BOOL, S_OK, CVariantValue(true)},
      {"text 0 to bool", CVariantValue::FromUtf8("0"), '.', VT_BOOL, S_OK, CVariantValue(false)},
      {"text yes to bool", CVariantValue::FromUtf8("yes"), '.', VT_BOOL, DISP_E_TYPEMISMATCH,
       CVariantValue()},
      {"missing argument to Long", CVariantValue::Missing(), '.', VT_I4, DISP_E_TYPEMISMATCH,
       CVariantValue()},
  };
  for (const auto& row : cases) {
    SCOPED_TRACE(row.name);
    CVariantValue result;
    // The separator takes the place of a locale, so the rows give the same outcome on any machine.
    EXPECT_EQ(VariantChangeTypeEx(result.Ptr(), &row.source.Get(), row.separator, 0, row.target), row.result);
    if (row.result != S_OK) {
      EXPECT_EQ(result.Type(), VT_EMPTY);  // a failed conversion leaves dest alone
      continue;
    }
    // The type must match before a value is read, because it decides which member of the VARIANT
    // is valid. A mismatch ends the whole test, not just this row.
    ASSERT_EQ(result.Type(), row.expected.Type());
    const VARIANT& got = result.Get();
    const VARIANT& want = row.expected.Get();
    switch (got.vt) {
      case VT_EMPTY:
      case VT_NULL:
        break;
      case VT_I2:
        EXPECT_EQ(got.iVal, want.iVal);
        break;
      case VT_I4:
        EXPECT_EQ(got.lVal, want.lVal);
        break;
      case VT_R8:
        EXPECT_EQ(got.dblVal, want.dblVal);
        break;
      case VT_BOOL:
        EXPECT_EQ(got.boolVal, want.boolVal);
        break;
      case VT_BSTR:
        // Compared as text, since two equal BSTRs lie at different addresses.
        EXPECT_EQ(BstrToUtf8(got.bstrVal), BstrToUtf8(want.bstrVal));
        break;
      // A new row whose type has no comparison here fails instead of passing unchecked.
      default:
        ADD_FAILURE() << "unexpected type " << got.vt;
    }
  }
}

// With source and destination the same VARIANT, the conversion has to finish reading the text
// before it releases it, and may release it only once the conversion has succeeded.
TEST(AutomationVariant, ChangeTypeInPlaceAndThroughReference) {
  CVariantValue value = CVariantValue::FromUtf8("41");
  ASSERT_EQ(VariantChangeType(value.Ptr(), &value.Get(), 0, VT_I4), S_OK);
  ASSERT_EQ(value.Type(), VT_I4);
  EXPECT_EQ(value.Get().lVal, 41);
  // A text converted to a text in place, and one that fails to convert, keep their text.
  CVariantValue word = CVariantValue::FromUtf8("Motor");
  ASSERT_EQ(VariantChangeType(word.Ptr(), &word.Get(), 0, VT_BSTR), S_OK);
  EXPECT_EQ(BstrToUtf8(word.Get().bstrVal), "Motor");
  EXPECT_EQ(VariantChangeType(word.Ptr(), &word.Get(), 0, VT_R8), DISP_E_TYPEMISMATCH);
  ASSERT_EQ(word.Type(), VT_BSTR);
  EXPECT_EQ(BstrToUtf8(word.Get().bstrVal), "Motor");

  double target = 7.25;
  VARIANT reference;
  // With VT_BYREF the VARIANT holds the address of the caller's double rather than a value; the
  // conversion has to follow it to reach 7.25.
  reference.vt = VT_BYREF | VT_R8;
  reference.pdblVal = &target;
  CVariantValue text;
  ASSERT_EQ(VariantChangeType(text.Ptr(), &reference, 0, VT_BSTR), S_OK);
  EXPECT_EQ(BstrToUtf8(text.Get().bstrVal), "7.25");
  // Clearing a reference frees nothing and leaves the referenced value alone.
  EXPECT_EQ(VariantClear(&reference), S_OK);
  EXPECT_EQ(target, 7.25);
}

TEST(AutomationVariant, CopyOwnsItsPayload) {
  CVariantValue original = CVariantValue::FromUtf8("Motor");
  CVariantValue copy = original;
  ASSERT_EQ(copy.Type(), VT_BSTR);
  EXPECT_NE(copy.Get().bstrVal, original.Get().bstrVal);  // a second text, not a shared pointer
  // The original goes first, so a copy that shared its text would now point at freed memory.
  original.Clear();
  EXPECT_EQ(BstrToUtf8(copy.Get().bstrVal), "Motor");

  CCountedObject object;
  {
    // The holder takes its own reference, 1 to 2, and the copy below makes it 3. Leaving the block
    // releases both and brings the count back to 1.
    CVariantValue holder(static_cast<IUnknown*>(&object));
    EXPECT_EQ(object.References(), 2u);
    CVariantValue second = holder;
    EXPECT_EQ(object.References(), 3u);
  }
  EXPECT_EQ(object.References(), 1u);

  // VariantCopyInd resolves a reference to a text into a copy of the text.
  CBstr name = CBstr::FromUtf8("Regler");
  // pbstrVal is the address of a BSTR variable, not of the characters, so the pointer needs a
  // variable of its own that outlives the reference.
  BSTR slot = name.Get();
  VARIANT reference;
  reference.vt = VT_BYREF | VT_BSTR;
  reference.pbstrVal = &slot;
  VARIANT outer;
  // Two levels of indirection: outer leads to reference, reference to slot, and slot to the text.
  // VariantCopyInd has to follow both and end with a plain VT_BSTR.
  outer.vt = VT_BYREF | VT_VARIANT;
  outer.pvarVal = &reference;
  CVariantValue resolved;
  ASSERT_EQ(VariantCopyInd(resolved.Ptr(), &outer), S_OK);
  ASSERT_EQ(resolved.Type(), VT_BSTR);
  EXPECT_NE(resolved.Get().bstrVal, name.Get());
  EXPECT_EQ(BstrToUtf8(resolved.Get().bstrVal), "Regler");
  EXPECT_TRUE(VariantIsMissing(CVariantValue::Missing().Get()));
  // An argument of 0 was given, so it must not count as a missing one.
  EXPECT_FALSE(VariantIsMissing(CVariantValue(int32_t{0}).Get()));
}

TEST(AutomationVariant, UnknownTypeIsRefused) {
  VARIANT value;
  value.vt = 7;  // a date: not a type of this layer
  // Clearing an unknown type is refused because the layer cannot tell what the value would own;
  // copying is refused likewise and leaves the destination empty.
  EXPECT_EQ(VariantClear(&value), DISP_E_BADVARTYPE);
  CVariantValue copy;
  EXPECT_EQ(VariantCopy(copy.Ptr(), &value), DISP_E_BADVARTYPE);
  EXPECT_EQ(copy.Type(), VT_EMPTY);
}

// A result table as the selection library returns it: rows 0..2, columns 0..1, row 0 headers.
CSafeArrayPtr MakeResultTable() {
  // The first bound describes the rows and the second the columns, in the order in which the index
  // arrays below name them.
  SAFEARRAYBOUND bounds[2];
  bounds[0].cElements = 3;
  bounds[0].lLbound = 0;
  bounds[1].cElements = 2;
  bounds[1].lLbound = 0;
  CSafeArrayPtr table(SafeArrayCreate(VT_VARIANT, 2, bounds));
  const char* headers[2] = {"Motor", "Mmax"};
  for (int32_t column = 0; column < 2; ++column) {
    int32_t indices[2] = {0, column};
    CVariantValue header = CVariantValue::FromUtf8(headers[column]);
    // The array stores a copy, so the header may be destroyed at the end of each pass.
    EXPECT_EQ(SafeArrayPutElement(table.Get(), indices, &header.Get()), S_OK);
  }
  for (int32_t row = 1; row <= 2; ++row) {
    int32_t motorIndex[2] = {row, 0};
    // A char plus a std::string is a string, giving M1 and M2; the second column gets 10 and 20.
    CVariantValue motor = CVariantValue::FromUtf8('M' + std::to_string(row));
    EXPECT_EQ(SafeArrayPutElement(table.Get(), motorIndex, &motor.Get()), S_OK);
    int32_t valueIndex[2] = {row, 1};
    CVariantValue torque(10.0 * row);
    EXPECT_EQ(SafeArrayPutElement(table.Get(), valueIndex, &torque.Get()), S_OK);
  }
  return table;
}

TEST(AutomationSafeArray, TwoDimensionalTable) {
  CSafeArrayPtr table = MakeResultTable();
  ASSERT_TRUE(table);
  EXPECT_EQ(SafeArrayGetDim(table.Get()), 2u);
  int32_t bound = -1;
  // Dimensions are numbered from 1, although the bounds and index arrays start at 0. An upper
  // bound is inclusive: 3 rows from 0 end at 2, and asking for a third dimension is a bad index.
  ASSERT_EQ(SafeArrayGetLBound(table.Get(), 1, &bound), S_OK);
  EXPECT_EQ(bound, 0);
  ASSERT_EQ(SafeArrayGetUBound(table.Get(), 1, &bound), S_OK);
  EXPECT_EQ(bound, 2);
  ASSERT_EQ(SafeArrayGetUBound(table.Get(), 2, &bound), S_OK);
  EXPECT_EQ(bound, 1);
  EXPECT_EQ(SafeArrayGetUBound(table.Get(), 3, &bound), DISP_E_BADINDEX);

  int32_t indices[2] = {2, 1};
  CVariantValue cell;
  ASSERT_EQ(SafeArrayGetElement(table.Get(), indices, cell.Ptr()), S_OK);
  ASSERT_EQ(cell.Type(), VT_R8);
  EXPECT_EQ(cell.Get().dblVal, 20.0);
  int32_t header[2] = {0, 0};
  ASSERT_EQ(SafeArrayGetElement(table.Get(), header, cell.Ptr()), S_OK);
  EXPECT_EQ(BstrToUtf8(cell.Get().bstrVal), "Motor");
  // The first index varies fastest in memory: (1, 0) is the second element.
  auto* elements = static_cast<VARIANT*>(table.Get()->pvData);
  // With 3 rows the position is row + 3 * column, so (1, 0) is element 1 and (0, 1) would be
  // element 3.
  EXPECT_EQ(BstrToUtf8(elements[1].bstrVal), "M1");

  // One step past the end of each dimension and one before the start. (3, 0) matters most: by the
  // position formula it would land on (0, 1), inside the memory block, so each index has to be
  // checked against its own bound.
  for (auto outside : {std::pair<int32_t, int32_t>{3, 0}, {0, 2}, {-1, 0}}) {
    int32_t bad[2] = {outside.first, outside.second};
    EXPECT_EQ(SafeArrayGetElement(table.Get(), bad, cell.Ptr()), DISP_E_BADINDEX);
    EXPECT_EQ(SafeArrayPutElement(table.Get(), bad, &cell.Get()), DISP_E_BADINDEX);
  }
  // The table goes with its texts; the leak checker of the test build sees any left behind.
}

// The count tells who holds the object: 1 for the test, 2 once it is in the first array, 3 after
// the array is copied. Both arrays go at the end of the block, which must bring it back to 1.
TEST(AutomationSafeArray, DestructionReleasesObjectsAndNestedArrays) {
  CCountedObject object;
  {
    CSafeArrayPtr objects(SafeArrayCreateVector(VT_UNKNOWN, 0, 2));
    int32_t first = 0;
    // For an interface element the pointer itself is passed, not the address of a variable that
    // holds it.
    ASSERT_EQ(SafeArrayPutElement(objects.Get(), &first, static_cast<IUnknown*>(&object)), S_OK);
    EXPECT_EQ(object.References(), 2u);
    // A VARIANT element holding an array holding the object: destroyed all the way down.
    CSafeArrayPtr outer(SafeArrayCreateVector(VT_VARIANT, 1, 1));
    VARIANT nested;
    nested.vt = VT_ARRAY | VT_UNKNOWN;
    ASSERT_EQ(SafeArrayCopy(objects.Get(), &nested.parray), S_OK);
    EXPECT_EQ(object.References(), 3u);
    int32_t one = 1;
    // Storing the VARIANT copies the nested array as well, which makes 4 references for a moment;
    // clearing the local one below returns to 3.
    ASSERT_EQ(SafeArrayPutElement(outer.Get(), &one, &nested), S_OK);
    ASSERT_EQ(VariantClear(&nested), S_OK);
    EXPECT_EQ(object.References(), 3u);
  }
  EXPECT_EQ(object.References(), 1u);
}

// Only the last dimension can be resized. Because the first index varies fastest, that adds or
// removes whole columns at the end of the memory and leaves the positions of the others alone: (2,
// 2) is at 1 + 2 * 2 = 5 before and after.
TEST(AutomationSafeArray, RedimKeepsElementsOfTheLastDimension) {
  SAFEARRAYBOUND bounds[2];
  bounds[0].cElements = 2;
  bounds[0].lLbound = 1;
  bounds[1].cElements = 3;
  bounds[1].lLbound = 0;
  CSafeArrayPtr texts(SafeArrayCreate(VT_BSTR, 2, bounds));
  ASSERT_TRUE(texts);
  for (int32_t row = 1; row <= 2; ++row) {
    for (int32_t column = 0; column < 3; ++column) {
      int32_t indices[2] = {row, column};
      CBstr text = CBstr::FromUtf8(std::to_string(row) + ":" + std::to_string(column));
      // A BSTR element is passed as the string pointer itself, and the array keeps its own copy,
      // since the local text ends with this pass.
      ASSERT_EQ(SafeArrayPutElement(texts.Get(), indices, text.Get()), S_OK);
    }
  }
  SAFEARRAYBOUND grown;
  grown.cElements = 5;
  grown.lLbound = 0;
  // Grows from 2 * 3 = 6 elements to 2 * 5 = 10; the upper bound of the columns becomes 0 + 5 - 1
  // = 4.
  ASSERT_EQ(SafeArrayRedim(texts.Get(), &grown), S_OK);
  int32_t upper = 0;
  ASSERT_EQ(SafeArrayGetUBound(texts.Get(), 2, &upper), S_OK);
  EXPECT_EQ(upper, 4);
  // The checks inside use EXPECT because ASSERT returns without a value and cannot stand in a
  // function that returns one.
  const auto text = [&](int32_t row, int32_t column) {
    int32_t indices[2] = {row, column};
    CBstr value;
    EXPECT_EQ(SafeArrayGetElement(texts.Get(), indices, value.Receive()), S_OK);
    return value.ToUtf8();
  };
  EXPECT_EQ(text(2, 2), "2:2");
  EXPECT_EQ(text(1, 0), "1:0");
  EXPECT_EQ(text(2, 4), "");  // new elements are empty
  // Shrinking frees the texts cut off (the leak checker sees any left) and keeps the rest.
  SAFEARRAYBOUND shrunk;
  shrunk.cElements = 1;
  shrunk.lLbound = 0;
  ASSERT_EQ(SafeArrayRedim(texts.Get(), &shrunk), S_OK);
  EXPECT_EQ(text(2, 0), "2:0");
  // Only column 0 is left, so column 1, which held a text a moment ago, is now out of range.
  int32_t cut[2] = {1, 1};
  CBstr none;
  EXPECT_EQ(SafeArrayGetElement(texts.Get(), cut, none.Receive()), DISP_E_BADINDEX);
}

// While a caller holds the raw data pointer, destroying or resizing would leave it dangling, so
// both are refused and the array stays usable.
TEST(AutomationSafeArray, LockedArrayStays) {
  CSafeArrayPtr numbers(SafeArrayCreateVector(VT_I4, 0, 4));
  void* data = nullptr;
  // Access takes a lock that the matching SafeArrayUnaccessData gives back; the array can be
  // destroyed at the end of the test only because the two are paired.
  ASSERT_EQ(SafeArrayAccessData(numbers.Get(), &data), S_OK);
  static_cast<int32_t*>(data)[3] = 9;
  EXPECT_EQ(SafeArrayDestroy(numbers.Get()), DISP_E_ARRAYISLOCKED);
  SAFEARRAYBOUND other;
  other.cElements = 8;
  EXPECT_EQ(SafeArrayRedim(numbers.Get(), &other), DISP_E_ARRAYISLOCKED);
  ASSERT_EQ(SafeArrayUnaccessData(numbers.Get()), S_OK);
  // The lock count is already zero, and one more unlock must report an error instead of going
  // below it.
  EXPECT_EQ(SafeArrayUnlock(numbers.Get()), E_UNEXPECTED);
  int32_t index = 3;
  int32_t value = 0;
  ASSERT_EQ(SafeArrayGetElement(numbers.Get(), &index, &value), S_OK);
  EXPECT_EQ(value, 9);
}

// The two counts multiply to just under 2 to the power of 64, so the size in bytes no longer fits
// 64 bits. A wrapped product would allocate a small block for a huge array.
TEST(AutomationSafeArray, RefusesImpossibleShapes) {
  SAFEARRAYBOUND huge[2];
  huge[0].cElements = 0xFFFFFFFFu;
  huge[1].cElements = 0xFFFFFFFFu;
  EXPECT_EQ(SafeArrayCreate(VT_VARIANT, 2, huge), nullptr);
  SAFEARRAYBOUND one;
  one.cElements = 1;
  EXPECT_EQ(SafeArrayCreate(VT_VARIANT, 0, &one), nullptr);
  // VT_NULL carries no value, so there is nothing an element could store.
  EXPECT_EQ(SafeArrayCreate(VT_NULL, 1, &one), nullptr);
  SAFEARRAYBOUND topEnd;
  topEnd.cElements = 2;
  topEnd.lLbound = 0x7FFFFFFF;  // the upper bound would not fit 32 bits
  // The last index would be 0x7FFFFFFF + 2 - 1 = 0x80000000, one more than a signed 32-bit index
  // can hold.
  EXPECT_EQ(SafeArrayCreate(VT_I4, 1, &topEnd), nullptr);
}

TEST(AutomationEnumerator, WalksASnapshot) {
  std::vector<CVariantValue> items;
  items.push_back(CVariantValue::FromUtf8("a"));
  items.push_back(CVariantValue(int32_t{2}));
  items.push_back(CVariantValue(3.0));
  CInterfacePtr<IUnknown> unknown;
  // The vector is moved in, so the enumerator works on items of its own.
  ASSERT_EQ(CreateVariantEnumerator(std::move(items), unknown.Receive()), S_OK);
  CInterfacePtr<IEnumVARIANT> walker;
  ASSERT_EQ(QueryInterfaceAs(unknown.Get(), walker.Receive()), S_OK);
  VARIANT got[2];
  uint32_t fetched = 0;
  ASSERT_EQ(walker->Next(2, got, &fetched), S_OK);
  EXPECT_EQ(fetched, 2u);
  EXPECT_EQ(BstrToUtf8(got[0].bstrVal), "a");
  EXPECT_EQ(got[1].lVal, 2);
  // Next hands out values that belong to the caller; without the clear, the text in the first one
  // would leak when the array is used again.
  EXPECT_EQ(VariantClear(&got[0]), S_OK);
  EXPECT_EQ(VariantClear(&got[1]), S_OK);
  CInterfacePtr<IEnumVARIANT> clone;
  // Cloned at position 2, with one item left. The walker's next call must not move the clone.
  ASSERT_EQ(walker->Clone(clone.Receive()), S_OK);
  // S_FALSE means fewer than asked for, not failure: the one item is delivered and counted.
  EXPECT_EQ(walker->Next(2, got, &fetched), S_FALSE);  // only one was left
  EXPECT_EQ(fetched, 1u);
  EXPECT_EQ(got[0].dblVal, 3.0);
  EXPECT_EQ(clone->Skip(5), S_FALSE);  // the clone kept its own position and ran to the end
  ASSERT_EQ(walker->Reset(), S_OK);
  // Skipping exactly the 3 items there are is still S_OK; only the request after it finds nothing.
  EXPECT_EQ(walker->Skip(3), S_OK);
  EXPECT_EQ(walker->Next(1, got, nullptr), S_FALSE);
}

TEST(AutomationErrorInfo, TakenOncePerThread) {
  // Drops whatever an earlier test may have left on this thread.
  ClearErrorInfo();
  SetErrorInfo("ErzeugeListe", "fehler");
  // Starts as true so that the check fails if the thread never stores its answer.
  bool seenElsewhere = true;
  std::thread other([&] {
    CErrorInformation info;
    seenElsewhere = GetErrorInfo(info);
  });
  // The join comes before the flag is read, both to have the answer and to avoid a data race.
  other.join();
  EXPECT_FALSE(seenElsewhere);
  CErrorInformation info;
  ASSERT_TRUE(GetErrorInfo(info));
  EXPECT_EQ(info.source, "ErzeugeListe");
  EXPECT_EQ(info.description, "fehler");
  // The first read took the information away; the second returns false and also empties the texts
  // left in info.
  EXPECT_FALSE(GetErrorInfo(info));
  EXPECT_EQ(info.source, "");
}

}  // namespace
