// CVariantTest.cpp - tests of the tagged value: tags, parsing, conversion, printing,
// formatting with checked format texts, comparison and arithmetic.
#include "catalogue/objects/CVariant.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>
#include <vector>

#include "catalogue/objects/IQNObject.h"
#include "platform/framework/CString.h"

namespace {

// A catalogue object whose text for the empty name is fixed, to see what a type-100 value prints.
class CVariantTestObject : public IQNObject {
public:
  explicit CVariantTestObject(const char* text) : m_ownText(text) {}
  // The copy carries m_ownText along and is allocated with new, so whoever calls Clone must delete
  // it.
  IQNObject* Clone() const override { return new CVariantTestObject(*this); }
  int GetTypeId() const override { return kObjTypeAttribute; }
  // Only the empty name yields m_ownText; a named lookup gives an empty string. A test that sees
  // the text therefore proves that the value asked for the object itself and not for one of its
  // attributes.
  CLunexString GetValueText(const CLunexString& name, IFormat*, IQNContext*) override {
    return name.empty() ? m_ownText : CLunexString();
  }
  // The remaining accessors report failure or hand back an empty value, which leaves GetValueText
  // as the one way this object can supply content to a test.
  bool GetValue(const CLunexString&, CVariant&, IQNContext*) override { return false; }
  bool SetValue(const CLunexString&, const CVariant&, IQNContext*) override { return false; }
  bool SetValueText(const CLunexString&, const CLunexString&, IQNContext*) override { return false; }
  CVariant GetKeyValue(IQNContext*) override { return CVariant(); }
  CVariant GetValueCopy(const CLunexString&, IQNContext*) override { return CVariant(); }
  bool GetValueList(const CLunexString&, IFormat*, CLunexStringList&, IQNContext*) override { return false; }

private:
  CLunexString m_ownText;
};

// A store object that is no catalogue object.
class CVariantTestStoreOnly : public IQNSObject {
public:
  // The return type is IQNObject, which this class is not, so there is nothing to hand back but
  // null. The class exists to be passed as an IQNSObject that cannot be turned into a catalogue
  // object.
  IQNObject* Clone() const override { return nullptr; }
  int GetTypeId() const override { return 0; }
  CLunexString GetValueText(const CLunexString&, IFormat*, IQNContext*) override { return CLunexString(); }
  bool GetValue(const CLunexString&, CVariant&, IQNContext*) override { return false; }
  bool SetValue(const CLunexString&, const CVariant&, IQNContext*) override { return false; }
  bool SetValueText(const CLunexString&, const CLunexString&, IQNContext*) override { return false; }
  void ChangeUnitSystem(const CLunexString&) override {}
  int SetProfileUnit(const CLunexString&, const CLunexString&) override { return 0; }
};

// Takes the setter as a member pointer so that a value can be built inside a table row, where a
// void setter could not be called. The value starts empty, so its tag comes from the setter alone.
CVariant MadeWith(void (CVariant::*setter)(short), short value) {
  CVariant v;
  (v.*setter)(value);
  return v;
}

// Parses into a fresh value, so no earlier tag or state flag can show in the result. An empty text
// with a numeric type gives a typed value with the empty flag, which several tests use as their
// "empty number".
CVariant Parsed(int type, const char* text, bool strict = false) {
  CVariant v;
  // Failed parses are cases too: the tests check the value they leave.
  (void)v.Parse(type, text, strict);
  return v;
}

// A STRING with the bare tag word 12 (no flags), as SetType leaves it.
CVariant BareString(const char* text) {
  // The constructor tags the text 0x2000000C, with the present flag set. SetType then rewrites the
  // word to 0x0000000C and leaves the text alone. The difference matters because + and += join two
  // STRINGs only in the bare form.
  CVariant v(text);
  EXPECT_TRUE(v.SetType(CVariant::kTypeString));
  return v;
}

}  // namespace

// The low 16 bits of a tag word hold the type code and the high bits hold flags. An INT reads
// 0x60000004: numeric 0x40000000, present 0x20000000 and code 4. Texts carry only the present
// flag, and objects and pointers have 0x80000000 in place of the numeric bit. Code that masks or
// builds tag words relies on these exact values.
TEST(CVariantTest, ConstructorsAndSettersWriteTheDocumentedTagWords) {
  // Values hold only the address of an object or a pointee, so both locals are declared before the
  // table and outlive it.
  CVariantTestObject object("obj");
  int pointee = 0;
  // These four types are reached through setters here, so the values are filled in before the
  // table copies them.
  CVariant setShort, setUShort, setFloat, setString;
  setShort.SetShort(-3);
  setUShort.SetUShort(3);
  setFloat.SetFloat(1.5f);
  setString.SetString("x");
  // An empty or null text still gets the present flag with type STRING, which keeps it distinct
  // from the empty value with tag 0.
  const struct {
    const char* name;
    CVariant value;
    uint32_t tag;
  } cases[] = {
      {"empty", CVariant(), 0x00000000u},
      {"bool", CVariant(true), 0x60000001u},
      {"uint", CVariant(5u), 0x60000005u},
      {"int", CVariant(-5), 0x60000004u},
      {"short", setShort, 0x60000006u},
      {"ushort", setUShort, 0x60000007u},
      {"long", CVariant::FromLong(7), 0x60000008u},
      {"float", setFloat, 0x6000000Au},
      {"double", CVariant(2.5), 0x6000000Bu},
      {"text", CVariant("abc"), 0x2000000Cu},
      {"empty text", CVariant(""), 0x2000000Cu},
      {"null text", CVariant(static_cast<const char*>(nullptr)), 0x2000000Cu},
      {"lunex string", CVariant(CLunexString("abc")), 0x2000000Cu},
      {"framework string", CVariant(CString("abc")), 0x2000000Cu},
      {"SetString", setString, 0x2000000Cu},
      {"object", CVariant(&object), 0xA0000064u},
      {"pointer", CVariant(static_cast<void*>(&pointee)), 0xA000000Du},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(c.value.GetTagWord(), c.tag);
  }
  EXPECT_EQ(CVariant(CString("fw")).GetText(), "fw");
  EXPECT_EQ(CVariant(static_cast<void*>(&pointee)).GetPointer(), &pointee);
  // Asking a DOUBLE for its pointer gives null; the bits of the number are not passed off as an
  // address.
  EXPECT_EQ(CVariant(2.5).GetPointer(), nullptr);
}

// A value stores its text and its numeric payload side by side, and the type code decides which
// one is printed. A setter writes its own half and the tag, so the other half survives until
// something overwrites it.
TEST(CVariantTest, ScalarSettersKeepTheTextAndStringSettersKeepThePayload) {
  CVariant v("label");
  v.SetInt(42);
  EXPECT_EQ(v.GetText(), "label");
  EXPECT_EQ(v.ToString(), "42");

  // The type is now STRING, so the text is printed, while the 42 stays in the payload for the next
  // step.
  v.SetString("other");
  EXPECT_EQ(v.ToString(), "other");
  // Back to INT without touching the payload: the 42 is still there.
  ASSERT_TRUE(v.SetType(CVariant::kTypeInt));
  EXPECT_EQ(v.ToInt(), 42);
  EXPECT_EQ(v.GetTagWord(), 0x40000004u);
  EXPECT_EQ(v.ToString(), "") << "SetType clears the present flag";
}

TEST(CVariantTest, ParseFollowsTheRulesOfEachType) {
  const struct {
    int type;
    const char* text;
    bool strict;
    bool result;
    uint32_t tag;
    const char* printed;
    double number;
  } cases[] = {
      // BOOL: 1 or "true" in any case; strict mode never refuses a BOOL text.
      {CVariant::kTypeBool, "1", true, true, 0x60000001u, "true", 1},
      {CVariant::kTypeBool, "true", true, true, 0x60000001u, "true", 1},
      {CVariant::kTypeBool, "True", true, true, 0x60000001u, "true", 1},
      {CVariant::kTypeBool, "2", true, true, 0x60000001u, "false", 0},
      {CVariant::kTypeBool, "yes", true, true, 0x60000001u, "false", 0},
      // A word as INT: 0 non-strictly, a STRING holding the word (printing empty) strictly.
      {CVariant::kTypeInt, "abc", false, true, 0x60000004u, "0", 0},
      {CVariant::kTypeInt, "abc", true, false, 0x0000000Cu, "", 0},
      {CVariant::kTypeInt, "0", true, true, 0x60000004u, "0", 0},
      {CVariant::kTypeInt, "0abc", true, true, 0x60000004u, "0", 0},
      {CVariant::kTypeInt, "  -42", true, true, 0x60000004u, "-42", -42},
      {CVariant::kTypeInt, "12 mm", true, true, 0x60000004u, "12", 12},
      {CVariant::kTypeInt, "", true, true, 0x50000004u, "", 0},
      {CVariant::kTypeUInt, "4000000000", true, true, 0x60000005u, "4000000000", 4000000000.0},
      {CVariant::kTypeChar, "65", false, true, 0x60000002u, "A", 65},
      {CVariant::kTypeChar, "255", false, true, 0x60000002u, "\xFF", -1},
      {CVariant::kTypeUChar, "321", false, true, 0x60000003u, "A", 65},
      {CVariant::kTypeShort, "70000", false, true, 0x60000006u, "4464", 4464},
      {CVariant::kTypeUShort, "-1", false, true, 0x60000007u, "65535", 65535},
      {CVariant::kTypeLong, "-123", false, true, 0x60000008u, "-123", -123},
      {CVariant::kTypeULong, "-1", false, true, 0x60000009u, "4294967295", 4294967295.0},
      // FLOAT reads like atof (a comma ends the number), DOUBLE like StrToDouble (a comma is a point).
      {CVariant::kTypeFloat, "1,5", false, true, 0x6000000Au, "1.000000", 1.0},
      {CVariant::kTypeFloat, "-2.25e1", false, true, 0x6000000Au, "-22.500000", -22.5},
      {CVariant::kTypeDouble, "1,5", false, true, 0x6000000Bu, "1.5", 1.5},
      {CVariant::kTypeDouble, "nothing", true, false, 0x0000000Cu, "", 0},
      {CVariant::kTypeDouble, "0.0", true, true, 0x6000000Bu, "0", 0},
      // Everything else becomes a STRING; a requested object is refused only strictly.
      {CVariant::kTypeString, "hello", true, true, 0x2000000Cu, "hello", 0},
      {CVariant::kTypeString, "", false, true, 0x1000000Cu, "", 0},
      {CVariant::kTypeNone, "7", false, true, 0x2000000Cu, "7", 7},
      {CVariant::kTypeObject, "x", false, true, 0x2000000Cu, "x", 0},
      {CVariant::kTypeObject, "x", true, false, 0x0000000Cu, "", 0},
      {999, "free", true, true, 0x2000000Cu, "free", 0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string("type ") + std::to_string(c.type) + " text '" + c.text + "'" +
                 (c.strict ? " strict" : ""));
    // A new value for each row, because Parse carries some state flags over from the value it
    // writes to.
    CVariant v;
    EXPECT_EQ(v.Parse(c.type, c.text, c.strict), c.result);
    // Checked for refused rows too: a strict refusal leaves 0x0000000C, a STRING without the
    // present flag, and that is why those rows print an empty text.
    EXPECT_EQ(v.GetTagWord(), c.tag);
    EXPECT_EQ(v.ToString(), c.printed);
    // Exact comparison is fine here because each expected number can be held exactly by a double.
    EXPECT_EQ(v.ToDouble(), c.number);
  }
}

TEST(CVariantTest, RefusedStrictTextKeepsTheWordAndAnEmptyTextNeedsNoValue) {
  CVariant v(5);
  // SetText parses into the type the value already has, here INT, and without a second argument it
  // is strict. The refusal turns the value into a STRING that still holds the word, so a caller
  // can show what was typed through GetText although ToString gives nothing.
  EXPECT_FALSE(v.SetText(CLunexString("five")));
  EXPECT_EQ(v.GetType(), CVariant::kTypeString);
  EXPECT_EQ(v.GetText(), "five");
  EXPECT_EQ(v.ToString(), "");

  CVariant zero(5);
  // A zero result alone is no sign of failure: "0" and "five" both convert to 0, but only the text
  // without a number is refused.
  EXPECT_TRUE(zero.SetText(CLunexString("0")));
  EXPECT_EQ(zero.GetTagWord(), 0x60000004u);
  EXPECT_EQ(zero.ToInt(), 0);

  // Non-strict SetText of a word into a DOUBLE keeps the DOUBLE.
  CVariant lenient(2.5);
  EXPECT_TRUE(lenient.SetText("word", false));
  EXPECT_EQ(lenient.GetTagWord(), 0x6000000Bu);

  // Parsing a value's own text into it.
  CVariant own("3,25");
  ASSERT_TRUE(own.SetType(CVariant::kTypeDouble));
  EXPECT_TRUE(own.SetText(own.GetText()));
  EXPECT_EQ(own.ToDouble(), 3.25);
  CVariant ownString("same");
  // The same self-assignment through a plain character pointer and with type STRING, where the
  // text must come out unchanged.
  EXPECT_TRUE(ownString.SetText(ownString.GetText().c_str(), true));
  EXPECT_EQ(ownString.ToString(), "same");
}

TEST(CVariantTest, ParseKeepsOnlyTheElementStateFlags) {
  // The three flags that survive a successful parse. Selected and multi-select pending are set
  // alongside them below to show that those two are dropped.
  const uint32_t elementFlags =
      CVariant::kFlagHidden | CVariant::kFlagDisabled | CVariant::kFlagConfiguratorState;
  CVariant v;
  // An ASSERT, because if the flags were not set first, the comparison after the parse would fail
  // for the wrong reason.
  ASSERT_TRUE(
      v.SetStateFlags(elementFlags | CVariant::kFlagSelected | CVariant::kFlagMultiSelectPending, true));
  EXPECT_TRUE(v.Parse(CVariant::kTypeInt, "5", true));
  EXPECT_EQ(v.GetTagWord(), 0x60000004u | elementFlags);

  // A strict refusal writes the bare STRING tag: nothing is kept.
  EXPECT_FALSE(v.Parse(CVariant::kTypeInt, "five", true));
  EXPECT_EQ(v.GetTagWord(), 0x0000000Cu);
}

// The precision has three ranges. Zero or more means that many decimals, as in %.2f. A value below
// -1 means significant digits, so -3 acts as %.3g. With -1 a DOUBLE is printed in fixed notation
// without trailing zeros, so 1e-7 becomes "0", while a FLOAT keeps the six decimals of %f. Other
// types ignore the precision.
TEST(CVariantTest, ToStringHonoursThePrecision) {
  CVariant floatValue;
  floatValue.SetFloat(2.5f);
  // A DOUBLE tag with the numeric flag but not the present flag; such a value prints as an empty
  // text whatever its payload.
  CVariant notPresent = CVariant::FromTagWord(0x4000000Bu);
  // The half-even rows use 0.125 and 2.5 because a double holds both exactly. They are true ties,
  // so they round to the even digit: 0.12 and 2.
  const struct {
    const char* name;
    CVariant value;
    int precision;
    const char* expected;
  } cases[] = {
      {"3.0", CVariant(3.0), -1, "3"},
      {"0.5", CVariant(0.5), -1, "0.5"},
      {"100.0", CVariant(100.0), -1, "100"},
      {"2.5", CVariant(2.5), -1, "2.5"},
      {"tiny", CVariant(1e-7), -1, "0"},
      {"negative", CVariant(-12.125), -1, "-12.125"},
      {"large", CVariant(1e20), -1, "100000000000000000000"},
      {"3.0 two decimals", CVariant(3.0), 2, "3.00"},
      {"half even", CVariant(0.125), 2, "0.12"},
      {"zero decimals", CVariant(2.5), 0, "2"},
      {"%.3lg", CVariant(1234.5678), -3, "1.23e+03"},
      {"%.3lg small", CVariant(0.0001234), -3, "0.000123"},
      {"%.3lg plain", CVariant(2.5), -3, "2.5"},
      {"float %f", floatValue, -1, "2.500000"},
      {"float %.3f", floatValue, 3, "2.500"},
      {"float %.3g", floatValue, -3, "2.5"},
      {"true", CVariant(true), -1, "true"},
      {"false", CVariant(false), 2, "false"},
      {"int", CVariant(-7), 3, "-7"},
      {"uint", CVariant(4000000000u), -1, "4000000000"},
      {"long", CVariant::FromLong(-2147483647 - 1), -1, "-2147483648"},
      {"short", MadeWith(&CVariant::SetShort, -5), -1, "-5"},
      {"text", CVariant("as is"), 3, "as is"},
      {"empty value", CVariant(), -1, ""},
      {"not present", notPresent, -1, ""},
      {"empty text", Parsed(CVariant::kTypeDouble, ""), -1, ""},
      {"infinity", CVariant(std::numeric_limits<double>::infinity()), -1, "inf"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(c.value.ToString(c.precision), c.expected);
  }
  // Wild precisions stay bounded at 340 digits.
  EXPECT_EQ(CVariant(3.0).ToString(1000000).size(), 342u);
  // This precision is the smallest int, whose negation does not fit in an int, so the bound has to
  // hold without simply flipping the sign.
  EXPECT_LE(CVariant(1.0 / 3.0).ToString(-2147483647 - 1).size(), 400u);
}

// The four conversions follow separate rules, so each has its own column. A text is true only as
// the word "true" in any case, hence "1" is false here although Parse reads it as a true BOOL. A
// text is zero only when empty, so "0" is not zero. A raw pointer counts as zero even when it is
// set, whereas an object counts as zero only when null.
TEST(CVariantTest, ConversionsToBoolIntDoubleAndZero) {
  CVariantTestObject object("obj");
  const double nan = std::numeric_limits<double>::quiet_NaN();
  // A UINT turned into an int wraps, 4000000000 - 4294967296 = -294967296, whereas a DOUBLE out of
  // range stops at the int limits and NaN becomes 0.
  const struct {
    const char* name;
    CVariant value;
    bool asBool;
    int asInt;
    double asDouble;
    bool isZero;
  } cases[] = {
      {"empty", CVariant(), false, 0, 0, true},
      {"bool true", CVariant(true), true, 1, 1, false},
      {"bool false", CVariant(false), false, 0, 0, true},
      {"char -1", Parsed(CVariant::kTypeChar, "255"), true, -1, -1, false},
      {"uchar 255", Parsed(CVariant::kTypeUChar, "255"), true, 255, 255, false},
      {"ushort", Parsed(CVariant::kTypeUShort, "65535"), true, 65535, 65535, false},
      {"uint above int", CVariant(4000000000u), true, -294967296, 4000000000.0, false},
      {"int 0", CVariant(0), false, 0, 0, true},
      {"double truncates", CVariant(-2.7), true, -2, -2.7, false},
      {"double saturates", CVariant(1e20), true, 2147483647, 1e20, false},
      {"double saturates low", CVariant(-1e20), true, -2147483647 - 1, -1e20, false},
      {"nan", CVariant(nan), true, 0, nan, false},
      {"double 0", CVariant(0.0), false, 0, 0, true},
      {"text TRUE", CVariant("TRUE"), true, 0, 0, false},
      {"text 1", CVariant("1"), false, 1, 1, false},
      {"text number", CVariant("42abc"), false, 42, 42, false},
      {"text comma", CVariant("3,5"), false, 3, 3.5, false},
      {"text 0", CVariant("0"), false, 0, 0, false},
      {"empty text", CVariant(""), false, 0, 0, true},
      {"object", CVariant(&object), false, 0, 0, false},
      {"null object", CVariant(static_cast<IQNObject*>(nullptr)), false, 0, 0, true},
      {"pointer", CVariant(static_cast<void*>(&object)), false, 0, 0, true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(c.value.ToBool(), c.asBool);
    EXPECT_EQ(c.value.ToInt(), c.asInt);
    // NaN is unequal to itself, so EXPECT_EQ could not succeed for that row.
    if (std::isnan(c.asDouble)) {
      EXPECT_TRUE(std::isnan(c.value.ToDouble()));
    } else {
      EXPECT_EQ(c.value.ToDouble(), c.asDouble);
    }
    EXPECT_EQ(c.value.IsZero(), c.isZero);
  }
  EXPECT_EQ(CVariant::FromLong(-9).ToLong(), -9);
  EXPECT_NE(CVariant(&object).ToLong(), 0) << "an object's long is its address";
}

TEST(CVariantTest, ObjectValuesPointAndNeverOwn) {
  // Allocated on the heap so that a value which deleted its object would be noticed when the
  // object is used again, or deleted, further down.
  auto* object = new CVariantTestObject("object text");
  {
    CVariant v(object);
    const CVariant copy = v;  // copies the pointer only
    EXPECT_EQ(copy.GetObject(), object);
    EXPECT_EQ(copy.ToString(), "object text");
    EXPECT_EQ(CVariant(2.5).GetObject(), nullptr);
  }
  // Both values are gone; the object is still ours (ASan reports a double free otherwise).
  EXPECT_EQ(object->GetValueText(CLunexString(), nullptr, nullptr), "object text");

  // The same object handed over through its base pointer: the value still has to find the
  // IQNObject behind it.
  IQNSObject* storeObject = object;
  EXPECT_EQ(CVariant(storeObject).GetObject(), object);
  CVariantTestStoreOnly storeOnly;
  // A store object that is no IQNObject still gets the object tag, but GetObject gives null. Code
  // that sees the object type must therefore check the pointer before using it.
  const CVariant fromStoreOnly(static_cast<IQNSObject*>(&storeOnly));
  EXPECT_EQ(fromStoreOnly.GetTagWord(), 0xA0000064u);
  EXPECT_EQ(fromStoreOnly.GetObject(), nullptr);
  // The test frees the object itself, since no value owns it.
  delete object;

  // A null object prints its text member.
  CVariant nullObject("kept");
  nullObject.SetObject(nullptr);
  EXPECT_EQ(nullObject.ToString(), "kept");
}

// Two numeric values, BOOL included, compare as numbers; if either side is a STRING, the printed
// texts are compared byte by byte. So INT 10 is greater than INT 9, but "10" is less than "9"
// because '1' sorts before '9'. DOUBLE 3.0 equals "3" because it prints that way, while "2.0" is
// greater than INT 2 because it is the longer text.
TEST(CVariantTest, ComparesNumbersByValueAndTheRestByText) {
  // An empty value sorts below a STRING even when that STRING is empty, so the two are not equal
  // although both print nothing. The unsigned row compares byte 0xC3, 195, with 'z', 122; as
  // signed chars the order would turn round.
  const struct {
    const char* name;
    CVariant a;
    CVariant b;
    bool equal;
    bool greater;
    bool less;
  } cases[] = {
      {"INT 2 vs DOUBLE 2.0", CVariant(2), CVariant(2.0), true, false, false},
      {"STRING 2 vs INT 2", CVariant("2"), CVariant(2), true, false, false},
      {"STRING 2.0 vs INT 2", CVariant("2.0"), CVariant(2), false, true, false},
      {"STRING 10 vs STRING 9", CVariant("10"), CVariant("9"), false, false, true},
      {"INT 10 vs INT 9", CVariant(10), CVariant(9), false, true, false},
      {"BOOL true vs INT 1", CVariant(true), CVariant(1), true, false, false},
      {"BOOL false vs DOUBLE 0.5", CVariant(false), CVariant(0.5), false, false, true},
      {"UINT above int vs INT", CVariant(4000000000u), CVariant(1), false, true, false},
      {"DOUBLE 2.5 vs STRING 2.5", CVariant(2.5), CVariant("2.5"), true, false, false},
      {"DOUBLE 3.0 vs STRING 3", CVariant(3.0), CVariant("3"), true, false, false},
      {"empty vs empty", CVariant(), CVariant(), true, false, false},
      {"empty vs empty STRING", CVariant(), CVariant(""), false, false, true},
      {"empty vs STRING a", CVariant(), CVariant("a"), false, false, true},
      {"longer text is greater", CVariant("abc"), CVariant("ab"), false, true, false},
      {"case matters", CVariant("a"), CVariant("A"), false, true, false},
      {"bytes are unsigned", CVariant("\xC3\xA4"), CVariant("z"), false, true, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(c.a == c.b, c.equal);
    EXPECT_EQ(c.a != c.b, !c.equal);
    EXPECT_EQ(c.a > c.b, c.greater);
    EXPECT_EQ(c.a < c.b, c.less);
    // The tables hold ordered values only, so >= must be the exact opposite of < and <= the exact
    // opposite of >.
    EXPECT_EQ(c.a >= c.b, !c.less);
    EXPECT_EQ(c.a <= c.b, !c.greater);
  }
  // NaN stays out of the table because an unordered value need not obey the opposites checked in
  // the loop. Here only == and > are pinned down.
  const double nan = std::numeric_limits<double>::quiet_NaN();
  EXPECT_FALSE(CVariant(nan) == CVariant(nan));
  EXPECT_FALSE(CVariant(nan) > CVariant(1.0));
}

// The operators return a new DOUBLE, even for INT * INT, except that + with a STRING on the left
// gives a STRING. That STRING holds the joined text only if both sides are bare; otherwise it is
// empty. Subtraction reads texts as numbers, "5" - "1,5" = 3.5, but * and / count a STRING as 0.
TEST(CVariantTest, BinaryArithmeticMakesDoubles) {
  // Two empty numbers added or subtracted give 0x7000000B, with the present and empty flags both
  // set, so the result still prints nothing. One real operand is enough to clear the empty flag.
  const CVariant emptyNumber = Parsed(CVariant::kTypeDouble, "");
  // Division by zero gives the largest finite double whatever the signs, so -1 / 0 is positive
  // too. The text is null in those rows because the printed number would run to 309 digits.
  const struct {
    const char* name;
    CVariant result;
    uint32_t tag;
    double number;
    const char* text;
  } cases[] = {
      {"INT + DOUBLE", CVariant(2) + CVariant(0.5), 0x6000000Bu, 2.5, "2.5"},
      {"empty + empty", emptyNumber + emptyNumber, 0x7000000Bu, 0, ""},
      {"empty + number", emptyNumber + CVariant(1), 0x6000000Bu, 1, "1"},
      {"bare STRING + bare STRING", BareString("ab") + BareString("cd"), 0x2000000Cu, 0, "abcd"},
      {"STRING + STRING", CVariant("ab") + CVariant("cd"), 0x2000000Cu, 0, ""},
      {"STRING + INT", CVariant("ab") + CVariant(1), 0x2000000Cu, 0, ""},
      {"DOUBLE - INT", CVariant(5.0) - CVariant(3), 0x6000000Bu, 2, "2"},
      {"texts subtract as numbers", CVariant("5") - CVariant("1,5"), 0x6000000Bu, 3.5, "3.5"},
      {"empty - empty", emptyNumber - emptyNumber, 0x7000000Bu, 0, ""},
      {"INT * INT", CVariant(3) * CVariant(4), 0x6000000Bu, 12, "12"},
      {"STRING * INT", CVariant("3") * CVariant(4), 0x6000000Bu, 0, "0"},
      {"INT / INT", CVariant(7) / CVariant(2), 0x6000000Bu, 3.5, "3.5"},
      {"x / 0", CVariant(1.0) / CVariant(0), 0x6000000Bu, 1.7976931348623157e308, nullptr},
      {"-x / 0", CVariant(-1.0) / CVariant(0.0), 0x6000000Bu, 1.7976931348623157e308, nullptr},
      {"0 / -0", CVariant(0) / CVariant(-0.0), 0x6000000Bu, 1.7976931348623157e308, nullptr},
      {"STRING / INT", CVariant("8") / CVariant(2), 0x6000000Bu, 0, "0"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(c.result.GetTagWord(), c.tag);
    // The number column is meaningful only for numeric results; the STRING rows are judged by tag
    // and text.
    if (c.tag & CVariant::kFlagNumeric) {
      EXPECT_EQ(c.result.ToDouble(), c.number);
    }
    if (c.text != nullptr) {
      EXPECT_EQ(c.result.ToString(), c.text);
    }
  }
}

// Unlike the binary +, += keeps the type of the left side and brings the result into its range:
// UCHAR 250 + 10 = 260 becomes 4, and SHORT 32767 + 1 becomes -32768. For BOOL it works as a
// logical and. A STRING that carries the present flag, or that meets a number, is left unchanged.
TEST(CVariantTest, AddInPlaceKeepsTheTypeAndWraps) {
  CVariant charValue = Parsed(CVariant::kTypeUChar, "250");
  CVariant shortValue = MadeWith(&CVariant::SetShort, 32767);
  CVariant floatValue;
  floatValue.SetFloat(1.25f);
  const struct {
    const char* name;
    CVariant a;
    CVariant b;
    uint32_t tag;
    const char* printed;
  } cases[] = {
      {"INT wraps", CVariant(2147483647), CVariant(1), 0x60000004u, "-2147483648"},
      {"INT plus text", CVariant(2), CVariant("5"), 0x60000004u, "7"},
      {"INT plus double truncates", CVariant(2), CVariant(2.9), 0x60000004u, "4"},
      {"UCHAR wraps", charValue, CVariant(10), 0x60000003u, "\x04"},
      {"SHORT wraps", shortValue, CVariant(1), 0x60000006u, "-32768"},
      {"UINT", CVariant(4000000000u), CVariant(1), 0x60000005u, "4000000001"},
      {"LONG", CVariant::FromLong(-5), CVariant(3), 0x60000008u, "-2"},
      {"BOOL and", CVariant(true), CVariant(false), 0x60000001u, "false"},
      {"BOOL and true", CVariant(true), CVariant(true), 0x60000001u, "true"},
      {"FLOAT", floatValue, CVariant(0.5), 0x6000000Au, "1.750000"},
      {"DOUBLE plus text", CVariant(1.5), CVariant("2"), 0x6000000Bu, "3.5"},
      {"bare STRINGs concatenate", BareString("ab"), BareString("cd"), 0x0000000Cu, ""},
      {"empty value takes a bare STRING", CVariant(), BareString("x"), 0x0000000Cu, ""},
      {"flagged STRING is left alone", CVariant("ab"), BareString("cd"), 0x2000000Cu, "ab"},
      {"STRING plus number is left alone", CVariant("ab"), CVariant(1), 0x2000000Cu, "ab"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // The table rows are const, so the left side is copied before it is changed.
    CVariant a = c.a;
    a += c.b;
    EXPECT_EQ(a.GetTagWord(), c.tag);
    EXPECT_EQ(a.ToString(), c.printed);
  }
  // Bare STRINGs print empty (no present flag), so look at the text itself.
  CVariant bare = BareString("ab");
  bare += BareString("cd");
  EXPECT_EQ(bare.GetText(), "abcd");
  // An empty value takes over both the type and the text of a bare STRING, which lets a sum start
  // from a default value.
  CVariant none;
  none += BareString("x");
  EXPECT_EQ(none.GetText(), "x");

  CVariant d(1.0);
  d.AddDouble(0.5);
  EXPECT_EQ(d.ToDouble(), 1.5);
  // The INT stays an INT, so the half is lost and 1 remains.
  CVariant i(1);
  i.AddDouble(0.5);
  EXPECT_EQ(i.ToString(), "1");
}

// The conversion letter decides how the value is read: %d on 2.7 prints 2, %f on the text "3,5"
// prints 3.5, and %hd on 70000 keeps the low 16 bits, 4464. %c and %n give an empty text. A null
// or empty format gives the plain text, as does "100%%", which holds no conversion, yet a format
// without a percent sign is returned as it stands.
TEST(CVariantTest, FormatAppliesOneCheckedConversion) {
  CVariant emptyNumber = Parsed(CVariant::kTypeDouble, "");
  CVariantTestObject object("obj");
  const struct {
    const char* name;
    CVariant value;
    const char* format;
    const char* expected;
  } cases[] = {
      {"fixed with suffix", CVariant(3.14159), "%.2f mm", "3.14 mm"},
      {"prefix and suffix", CVariant(2.5), "d = %g m", "d = 2.5 m"},
      {"%lf", CVariant(2.0), "%.1lf", "2.0"},
      {"%e", CVariant(1500.0), "%.2e", "1.50e+03"},
      {"%s of DOUBLE", CVariant(2.5), "%s", "2.5"},
      {"%s of text", CVariant("abc"), "[%-5s]", "[abc  ]"},
      {"%s of object", CVariant(&object), "<%s>", "<obj>"},
      {"%c", CVariant(2.5), "%c", ""},
      {"%n", CVariant(2.5), "%n", ""},
      {"%ld of INT", CVariant(7), "%ld", "7"},
      {"%d of DOUBLE", CVariant(2.7), "%d", "2"},
      {"%05d", CVariant(7), "%05d", "00007"},
      {"%x", CVariant(255), "%#x", "0xff"},
      {"%u of UINT", CVariant(4000000000u), "%u", "4000000000"},
      {"%hd", CVariant(70000), "%hd", "4464"},
      {"%f of text", CVariant("3,5"), "%.1f", "3.5"},
      {"%%", CVariant(50), "%d%%", "50%"},
      {"%p of INT", CVariant(16), "%p", "0x10"},
      {"no percent", CVariant(2.5), "fixed text", "fixed text"},
      {"empty format", CVariant(2.5), "", "2.5"},
      {"null format", CVariant(2.5), nullptr, "2.5"},
      {"empty-flag value", emptyNumber, "%.2f", ""},
      {"only %%", CVariant(5), "100%%", "5"},
      {"widest field", CVariant(1), "%512d", nullptr},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const CLunexString text = c.value.Format(c.format);
    // A null expectation marks the widest-field row, where the length of 512 is checked instead of
    // spelling out the padding.
    if (c.expected != nullptr) {
      EXPECT_EQ(text, c.expected);
    } else {
      EXPECT_EQ(text.size(), 512u);
    }
  }
}

TEST(CVariantTest, HostileFormatTextsFallBackToThePlainText) {
  // Each entry differs from an accepted format in one respect or more, so the list marks the edge
  // of what Format lets through to a printf-style call. The width bound is 512: "%512d" passes in
  // the test above and "%513d" is refused here.
  const char* const hostile[] = {
      "%s%s%n",      // reads two texts that were never passed, then writes through a third
      "%1000000f",   // a megabyte of padding
      "%.1000000f",  // a megabyte of decimals
      "%513d",       // one above the bound
      "%*d",         // width from an argument that was never passed
      "%.*f",        // precision likewise
      "%1$s",        // positional argument
      "%d %d",       // two conversions, one argument
      "%f%s",        // likewise, mixed
      "%lld",        // reads 64 bits where a long was passed
      "%Lf",         // reads a long double
      "%ls",         // reads a wide text
      "%S",          // the same
      "%m",          // prints the error text of the last call
      "%F",          // not a conversion of the value
      "%",           // a lone percent
      "%5",          // a directive without its conversion
      "abc%q",       // an unknown conversion
      "%#s",         // a flag printf leaves undefined for %s
      "%p",          // a DOUBLE has no address to show
  };
  for (const char* format : hostile) {
    SCOPED_TRACE(format);
    // The whole output must be the plain text of 2.5. A prefix such as the "abc" of "abc%q" may
    // not appear, so a format has to be checked to its end before anything is written.
    EXPECT_EQ(CVariant(2.5).Format(format), "2.5");
  }
  EXPECT_EQ(CVariant("word").Format("%s%s%n"), "word");
  EXPECT_EQ(CVariant(7).Format("%n%s"), "") << "the first conversion decides: n gives the empty text";
}

// SetType replaces the whole tag word, so the present flag and the state flags go with the old
// type. A code it does not accept returns false but still changes the value, leaving the bare
// STRING tag 0x0000000C.
TEST(CVariantTest, SetTypeAndStateFlags) {
  const struct {
    int code;
    bool result;
    uint32_t tag;
  } cases[] = {
      {CVariant::kTypeBool, true, 0x40000001u},
      {CVariant::kTypeDouble, true, 0x4000000Bu},
      {CVariant::kTypeString, true, 0x0000000Cu},
      {CVariant::kTypeObject, true, 0x80000064u},
      {CVariant::kTypeNone, false, 0x0000000Cu},
      {CVariant::kTypePointer, false, 0x0000000Cu},
      {42, false, 0x0000000Cu},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.code);
    // Starting from a selected DOUBLE means that a numeric, present or selected flag left behind
    // would show up in the tag.
    CVariant v(2.5);
    v.SetSelected(true);
    EXPECT_EQ(v.SetType(c.code), c.result);
    EXPECT_EQ(v.GetTagWord(), c.tag);
  }

  CVariant v;
  v.SetSelected(false);
  EXPECT_EQ(v.GetTagWord(), 0x20000000u) << "SetSelected always marks the value present";
  v.SetSelected(true);
  v.SetHidden(true);
  v.SetDisabled(true);
  // The present flag 0x20000000 together with the selected, hidden and disabled bits.
  EXPECT_EQ(v.GetTagWord(), 0x2C800000u);
  EXPECT_TRUE(v.TestStateFlags(CVariant::kFlagHidden | CVariant::kFlagDisabled));
  v.SetHidden(false);
  EXPECT_FALSE(v.TestStateFlags(CVariant::kFlagHidden));
  EXPECT_TRUE(v.SetStateFlags(CVariant::kFlagConfiguratorState, true));
  // Compared with the word above, the hidden bit 0x04000000 is gone and the configurator bit
  // 0x00400000 has been added.
  EXPECT_EQ(v.GetTagWord(), 0x28C00000u);
  // The mask joins the configurator bit, which is set at this point, with the lowest bit of the
  // type code. It is refused as a whole, so the valid half is not cleared either.
  EXPECT_FALSE(v.SetStateFlags(0x00400001u, false)) << "a mask touching the type code changes nothing";
  EXPECT_EQ(v.GetTagWord(), 0x28C00000u);
}

// Names are matched without regard to case. An unknown, empty or null name gives code 0, which is
// also the code of the empty type, so a caller cannot tell the two apart from the result.
TEST(CVariantTest, TypeNamesAndTypedConstruction) {
  const struct {
    const char* name;
    int code;
  } cases[] = {
      {"integer", 4}, {"INT", 4},    {"Double", 11}, {"STRING", 12}, {"bool", 1}, {"UCHAR", 3},
      {"ULONG", 9},   {"FLOAT", 10}, {"USHORT", 7},  {"VARTEXT", 0}, {"", 0},     {nullptr, 0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name == nullptr ? "null" : c.name);
    EXPECT_EQ(CVariant::TypeFromName(c.name), c.code);
  }
  const CVariant typed("12,5", "double");
  EXPECT_EQ(typed.GetTagWord(), 0x6000000Bu);
  EXPECT_EQ(typed.ToDouble(), 12.5);
  // Code 0 is handed on to the parse, which turns types it has no rule for into a STRING, so the
  // text is kept and not lost.
  const CVariant unknownName("x", "VARTEXT");
  EXPECT_EQ(unknownName.GetTagWord(), 0x2000000Cu);
  EXPECT_EQ(unknownName.ToString(), "x");
  const CVariant byCode("9", CVariant::kTypeShort);
  EXPECT_EQ(byCode.GetTagWord(), 0x60000006u);
  EXPECT_EQ(byCode.ToInt(), 9);

  // The factory's empty copy of an attribute value: type and numeric flag, nothing else.
  const CVariant shape = CVariant::FromTagWord(CVariant(3.5).GetTagWord() & 0xC000FFFFu);
  EXPECT_EQ(shape.GetType(), CVariant::kTypeDouble);
  EXPECT_EQ(shape.ToString(), "");
  EXPECT_EQ(shape.ToDouble(), 0.0);
}
