// BasicRuntimeTest.cpp - table tests of the basic-runtime kit: numbers, texts, errors, collections.
#include "selection-library/runtime-kit/BasicRuntime.h"

#include "platform/automation/ErrorInfo.h"
#include "platform/automation/SafeArray.h"
#include "selection-library/runtime-kit/BasicCollection.h"

#include <gtest/gtest.h>
#include <locale.h>

#include <cctype>
#include <cmath>
#include <cstdlib>
#include <functional>
#include <limits>
#include <optional>
#include <stdexcept>
#include <string>
#include <unordered_map>
#include <utility>
#include <vector>
#include "platform/tests/support/ScopedEnvironment.h"

namespace {

// The run-time error number the step raises, or nothing when it raises none.
std::optional<int32_t> RaisedNumber(const std::function<void()>& step) {
  // Only CBasicError is caught. Another exception type leaves the helper and fails the test by
  // itself, so an empty result means that the step ran to its end.
  try {
    step();
  } catch (const CBasicError& error) {
    return error.Number();
  }
  return std::nullopt;
}

// Sets the decimal separator for one test and puts the old one back.
class CSeparatorScope {
public:
  // m_old is read in the initialiser, before the body sets the new separator. The other order
  // would save the new value and restore nothing.
  explicit CSeparatorScope(char separator) : m_old(GetDecimalSeparator()) { SetDecimalSeparator(separator); }
  // The destructor also runs when an ASSERT leaves the test early, so a failing test does not pass
  // its separator on to the next one.
  ~CSeparatorScope() { SetDecimalSeparator(m_old); }

private:
  char m_old;
};

// A value halfway between two neighbours goes to the even one: 0.125 at two digits scales to 12.5,
// rounds to 12 and gives 0.12, while 45.75 at one digit scales to 457.5, rounds to 458 and gives
// 45.8. The results are compared exactly, without a tolerance.
TEST(BasicRuntimeNumbers, RoundsHalvesToEven) {
  struct {
    double value;
    int digits;
    double rounded;
  } const cases[] = {
      {2.5, 0, 2.0},    {3.5, 0, 4.0},    {-2.5, 0, -2.0},    {0.125, 2, 0.12},
      {45.25, 1, 45.2}, {45.75, 1, 45.8}, {1.2345, 3, 1.234}, {7.0, 3, 7.0},
  };
  for (const auto& row : cases) {
    SCOPED_TRACE(row.value);
    EXPECT_EQ(RoundToDigits(row.value, row.digits).Value(), row.rounded);
  }
  EXPECT_EQ(ToInteger(2.5), 2);
  EXPECT_EQ(ToInteger(3.5), 4);
  // The tie at -0.5 lies between -1 and 0, and 0 is the even one.
  EXPECT_EQ(ToLong(-0.5), 0);
  EXPECT_EQ(RaisedNumber([] { RoundToDigits(1.0, -1); }), kErrorInvalidProcedureCall);
}

// Every digit count that rounds at all gives what scaling by std::pow(10, digits) gives, so the
// scales kept in a table are the same doubles.
TEST(BasicRuntimeNumbers, RoundsWithTheScaleOfPowForEveryDigitCount) {
  // 10^22 is the largest power of ten that a double holds exactly, so each scale in this loop is a
  // whole number without rounding of its own.
  for (int digits = 0; digits <= 22; ++digits) {
    const double scale = std::pow(10.0, digits);
    for (double value : {1.0 / 3.0, -2.0 / 7.0, 123456.789, 6.02e-5}) {
      SCOPED_TRACE(testing::Message() << value << " to " << digits);
      const double scaled = value * scale;
      // std::nearbyint follows the current rounding mode, which by default sends ties to even. The
      // fallback to the unrounded value covers a scaled product that overflows; with these inputs
      // the largest is about 1.2e27, so the rounding branch is taken.
      const double expected = std::isfinite(scaled) ? std::nearbyint(scaled) / scale : value;
      EXPECT_EQ(RoundToDigits(value, digits).Value(), expected);
    }
  }
}

TEST(BasicRuntimeNumbers, IntegerOverflowsAt32768) {
  // A row that expects an error just runs the operation. A row with std::nullopt holds its own
  // EXPECT inside the step, so both the value and the absence of an error are checked. The
  // conversions round before they check the range: 32767.5 goes to the even 32768 and overflows,
  // 32766.5 goes to 32766 and fits, and -32768.5 goes to -32768, which is still in range.
  struct {
    const char* name;
    std::function<void()> step;
    std::optional<int32_t> error;
  } const cases[] = {
      {"32767 + 1", [] { CBasicInteger(32767) + CBasicInteger(1); }, kErrorOverflow},
      {"32766 + 1", [] { EXPECT_EQ((CBasicInteger(32766) + CBasicInteger(1)).Value(), 32767); },
       std::nullopt},
      {"increment past the top",
       [] {
         CBasicInteger n(32767);
         ++n;
       },
       kErrorOverflow},
      {"-32768 - 1", [] { CBasicInteger(-32768) - CBasicInteger(1); }, kErrorOverflow},
      {"negating -32768", [] { -CBasicInteger(-32768); }, kErrorOverflow},
      {"-32768 \\ -1", [] { IntegerDivide(CBasicInteger(-32768), CBasicInteger(-1)); }, kErrorOverflow},
      {"200 * 200", [] { CBasicInteger(200) * CBasicInteger(200); }, kErrorOverflow},
      {"7 \\ 0", [] { IntegerDivide(CBasicInteger(7), CBasicInteger(0)); }, kErrorDivisionByZero},
      {"7 Mod 0", [] { Modulo(CBasicInteger(7), CBasicInteger(0)); }, kErrorDivisionByZero},
      {"-7 \\ 2 truncates", [] { EXPECT_EQ(IntegerDivide(CBasicInteger(-7), CBasicInteger(2)).Value(), -3); },
       std::nullopt},
      {"-7 Mod 3 keeps the sign", [] { EXPECT_EQ(Modulo(CBasicInteger(-7), CBasicInteger(3)).Value(), -1); },
       std::nullopt},
      {"CInt(32767.5)", [] { ToInteger(32767.5); }, kErrorOverflow},
      {"CInt(32766.5)", [] { EXPECT_EQ(ToInteger(32766.5), 32766); }, std::nullopt},
      {"CInt(-32768.5)", [] { EXPECT_EQ(ToInteger(-32768.5), -32768); }, std::nullopt},
      {"CInt(\"40000\")", [] { ToInteger(std::string_view("40000")); }, kErrorOverflow},
      {"CLng(2147483647.5)", [] { ToLong(2147483647.5); }, kErrorOverflow},
      {"32768 as whole number", [] { CBasicInteger::FromWhole(32768); }, kErrorOverflow},
  };
  for (const auto& row : cases) {
    SCOPED_TRACE(row.name);
    EXPECT_EQ(RaisedNumber(row.step), row.error);
  }
  // The run-time number sits in the low word of the HRESULT under 0x800A, so overflow, number 6,
  // becomes 0x800A0006.
  EXPECT_EQ(HResultOfErrorNumber(kErrorOverflow), MakeHResult(0x800A0006u));
}

TEST(BasicRuntimeNumbers, VariantsAsDoublesWithTheConversionsErrors) {
  double byReference = 2.5;
  VARIANT reference;
  VariantInit(&reference);
  // With VT_BYREF the variant holds only the address of byReference. The double must therefore
  // outlive the variant, and there is nothing to free at the end.
  reference.vt = VT_BYREF | VT_R8;
  reference.pdblVal = &byReference;
  // Infinity and NaN are refused as overflow although the variant already holds a double. The
  // lowest long is written as -2147483647 - 1 because 2147483648 does not fit an int literal.
  struct {
    const char* name;
    CVariantValue value;
    double expected;
    std::optional<int32_t> error;
  } const cases[] = {
      {"double", CVariantValue(-0.125), -0.125, std::nullopt},
      {"long", CVariantValue(int32_t{-2147483647 - 1}), -2147483648.0, std::nullopt},
      {"integer", CVariantValue(int16_t{-32768}), -32768.0, std::nullopt},
      {"infinity", CVariantValue(std::numeric_limits<double>::infinity()), 0.0, kErrorOverflow},
      {"NaN", CVariantValue(std::numeric_limits<double>::quiet_NaN()), 0.0, kErrorOverflow},
      {"Null", CVariantValue::Null(), 0.0, kErrorInvalidUseOfNull},
      {"text", CVariantValue::FromUtf8("12"), 12.0, std::nullopt},
  };
  for (const auto& row : cases) {
    SCOPED_TRACE(row.name);
    double value = 0.0;
    // The assignment happens inside the lambda, so value keeps its 0.0 when the conversion raises.
    // That is why the number is compared only for rows without an error.
    EXPECT_EQ(RaisedNumber([&] { value = ToDouble(row.value.Get()); }), row.error);
    if (!row.error) {
      EXPECT_EQ(value, row.expected);
    }
  }
  EXPECT_EQ(ToDouble(reference), 2.5);
}

TEST(BasicRuntimeNumbers, CheckedDoubleRaisesTheRuntimeErrors) {
  // The error depends on the operands and not just on the result: 1 / 0 is a division by zero, 0 /
  // 0 an overflow. A result too small for a double quietly becomes 0. A negative base works with a
  // whole exponent, as (-2) ^ 3 = -8 shows, but is refused with 1/3.
  struct {
    const char* name;
    std::function<void()> step;
    std::optional<int32_t> error;
  } const cases[] = {
      {"1 / 0", [] { CBasicDouble(1.0) / 0.0; }, kErrorDivisionByZero},
      {"0 / 0", [] { CBasicDouble(0.0) / 0.0; }, kErrorOverflow},
      {"1e308 * 10", [] { CBasicDouble(1e308) * 10.0; }, kErrorOverflow},
      {"-1e308 - 1e308", [] { CBasicDouble(-1e308) - 1e308; }, kErrorOverflow},
      {"underflow is 0", [] { EXPECT_EQ((CBasicDouble(1e-308) * 1e-308).Value(), 0.0); }, std::nullopt},
      {"Sqr(-1)", [] { SquareRoot(-1.0); }, kErrorInvalidProcedureCall},
      {"Log(0)", [] { NaturalLog(0.0); }, kErrorInvalidProcedureCall},
      {"Exp(1000)", [] { Exponential(1000.0); }, kErrorOverflow},
      {"(-8) ^ (1/3)", [] { Power(-8.0, 1.0 / 3.0); }, kErrorInvalidProcedureCall},
      {"(-2) ^ 3", [] { EXPECT_EQ(Power(-2.0, 3.0).Value(), -8.0); }, std::nullopt},
      {"0 ^ -1", [] { Power(0.0, -1.0); }, kErrorDivisionByZero},
      {"10 ^ 400", [] { Power(10.0, 400.0); }, kErrorOverflow},
      // Each call raises before it gives a value.
      {"a plain infinity", [] { (void)CBasicDouble(std::numeric_limits<double>::infinity()); },
       kErrorOverflow},
  };
  for (const auto& row : cases) {
    SCOPED_TRACE(row.name);
    EXPECT_EQ(RaisedNumber(row.step), row.error);
  }
  // The product is formed first and stays a checked value, so the division is checked as well: 12
  // * 1500 = 18000, divided by 9550 gives about 1.885.
  CBasicDouble torque = CBasicDouble(12.0) * 1500.0 / 9550.0;
  EXPECT_DOUBLE_EQ(torque.Value(), 12.0 * 1500.0 / 9550.0);
  EXPECT_TRUE(CBasicDouble(2.0) < 3.0);
}

TEST(BasicRuntimeTexts, NumberTextsWithBothSeparators) {
  // Texts carry at most 15 significant digits here, as 1/3 shows, and 1E+15 is already written
  // with an exponent. No grouping is written: 1234567.125 becomes 1234567,125.
  struct {
    char separator;
    double value;
    const char* text;
  } const written[] = {
      {'.', 2.5, "2.5"},
      {',', 2.5, "2,5"},
      {',', 1234567.125, "1234567,125"},
      {'.', 1e15, "1E+15"},
      {',', 1.0 / 3.0, "0,333333333333333"},
      {'.', 400.0, "400"},
  };
  for (const auto& row : written) {
    SCOPED_TRACE(row.text);
    // The scope lives for one row, so the old separator is back before the next row sets its own.
    CSeparatorScope separator(row.separator);
    EXPECT_EQ(ToText(row.value), row.text);
  }
  // The separator that is not the decimal one is dropped as grouping: with a comma set, 1.000,5
  // reads as 1000.5, and with a point set, 1,5 reads as 15 without an error. Blanks around the
  // number are accepted, while an empty text is a type mismatch and not 0.
  struct {
    char separator;
    const char* text;
    double value;
    std::optional<int32_t> error;
  } const read[] = {
      {',', "1,5", 1.5, std::nullopt},       {'.', "1.5", 1.5, std::nullopt},
      {',', " -0,25 ", -0.25, std::nullopt}, {',', "1.000,5", 1000.5, std::nullopt},
      {'.', "1,5", 15.0, std::nullopt},  // the other one groups digits
      {',', "abc", 0.0, kErrorTypeMismatch}, {'.', "", 0.0, kErrorTypeMismatch},
      {'.', "1e999", 0.0, kErrorOverflow},
  };
  for (const auto& row : read) {
    SCOPED_TRACE(row.text);
    CSeparatorScope separator(row.separator);
    // No row expects -1, so a conversion that returned without giving a value would show up.
    double value = -1.0;
    EXPECT_EQ(RaisedNumber([&] { value = ToDouble(std::string_view(row.text)); }), row.error);
    if (!row.error) {
      EXPECT_EQ(value, row.value);
    }
  }
  // This scope lasts to the end of the test, so the variant conversions below are checked against
  // the comma too.
  CSeparatorScope comma(',');
  EXPECT_TRUE(IsNumericText("1,5"));
  EXPECT_FALSE(IsNumericText("1,5 kW"));
  EXPECT_EQ(ToText(CVariantValue(2.5).Get()), "2,5");
  EXPECT_EQ(ToDouble(CVariantValue::FromUtf8("2,5").Get()), 2.5);
  EXPECT_EQ(OtherDecimalSeparator(','), '.');
}

TEST(BasicRuntimeTexts, BooleanAndVariantTexts) {
  EXPECT_EQ(ToText(true), "True");
  EXPECT_EQ(ToText(false), "False");
  EXPECT_EQ(ToText(CVariantValue(true).Get()), "True");
  // An empty variant reads as an empty text and, further down, as 0. Null raises an error of its
  // own in both directions, and a missing argument is a type mismatch.
  EXPECT_EQ(ToText(CVariantValue().Get()), "");
  EXPECT_EQ(ToText(CVariantValue(int16_t{-3}).Get()), "-3");
  EXPECT_TRUE(ToBoolean("true"));
  EXPECT_FALSE(ToBoolean("FALSE"));
  // A text may also be a number, and -1 is true. A word other than the two truth values, such as
  // "ja", is a type mismatch and does not count as false.
  EXPECT_TRUE(ToBoolean("-1"));
  EXPECT_EQ(RaisedNumber([] { ToBoolean("ja"); }), kErrorTypeMismatch);
  EXPECT_EQ(RaisedNumber([] { ToText(CVariantValue::Null().Get()); }), kErrorInvalidUseOfNull);
  EXPECT_EQ(RaisedNumber([] { ToDouble(CVariantValue::Null().Get()); }), kErrorInvalidUseOfNull);
  EXPECT_EQ(RaisedNumber([] { ToLong(CVariantValue::Missing().Get()); }), kErrorTypeMismatch);
  // True becomes -1 and not 1, the value VARIANT_TRUE has in automation.
  EXPECT_EQ(ToInteger(CVariantValue(true).Get()), -1);
  EXPECT_EQ(ToDouble(CVariantValue().Get()), 0.0);
}

TEST(BasicRuntimeTexts, ValueOfTextReadsTheLeadingNumber) {
  struct {
    const char* text;
    double value;
  } const cases[] = {
      {"12,5", 12.0}, {"12 mm", 12.0}, {" 1 2 3", 123.0}, {"-.5", -0.5}, {"1e3x", 1000.0}, {"2D2", 200.0},
      {"1e", 1.0},    {"&H1F", 31.0},  {"&o17", 15.0},    {"", 0.0},     {"abc", 0.0},     {"1.5.7", 1.5},
  };
  CSeparatorScope comma(',');  // Val ignores the setting
  for (const auto& row : cases) {
    SCOPED_TRACE(row.text);
    EXPECT_EQ(ValueOfText(row.text), row.value);
  }
  // A number that is well formed but too large still raises; the lenient reading covers only what
  // follows the number.
  EXPECT_EQ(RaisedNumber([] { ValueOfText("1e999"); }), kErrorOverflow);
}

TEST(BasicRuntimeSettings, DecimalSeparatorFromTheEnvironment) {
  // LC_ALL overrides LC_NUMERIC in the usual locale order, so a value set on the machine running
  // the test would otherwise decide the result.
  CScopedEnvironment all("LC_ALL", nullptr);
  CScopedEnvironment numeric("LC_NUMERIC", "no_SUCH.locale");
  CScopedEnvironment lang("LANG", nullptr);
  EXPECT_EQ(LocaleDecimalSeparator(), '.');  // a locale that is not installed
  CScopedEnvironment plain("LC_NUMERIC", "C.UTF-8");
  EXPECT_EQ(LocaleDecimalSeparator(), '.');
  // Setting the separator to its present value changes nothing. The scope is here to restore it at
  // the end, whatever the call below does.
  CSeparatorScope keep(GetDecimalSeparator());
  SetDecimalSeparator(';');  // not a separator: ignored
  // The separator the process started with is not fixed, so the check accepts either of the two
  // valid ones.
  EXPECT_TRUE(GetDecimalSeparator() == '.' || GetDecimalSeparator() == ',');
}

TEST(BasicRuntimeSettings, DecimalCommaOfAGermanLocale) {
  CScopedEnvironment all("LC_ALL", nullptr);
  CScopedEnvironment lang("LANG", "C");
  // newlocale returns null when the locale cannot be loaded. The test is then skipped, because a
  // missing locale is a property of the machine and not a failure of the kit.
  locale_t german = newlocale(LC_NUMERIC_MASK, "de_DE.UTF-8", static_cast<locale_t>(nullptr));
  if (german == static_cast<locale_t>(nullptr)) GTEST_SKIP() << "de_DE.UTF-8 is not installed";
  // The object served only to prove that the locale exists; the function under test is steered
  // through the environment variables below.
  freelocale(german);
  CScopedEnvironment germanNumbers("LC_NUMERIC", "de_DE.UTF-8");
  EXPECT_EQ(LocaleDecimalSeparator(), ',');
  // LC_NUMERIC still names the German locale at this point, so the point can only come from
  // LC_ALL.
  CScopedEnvironment englishAll("LC_ALL", "C");  // LC_ALL comes first
  EXPECT_EQ(LocaleDecimalSeparator(), '.');
}

TEST(BasicRuntimeErrors, ComMethodEdge) {
  // Information left on the thread by an earlier test could otherwise pass for that of the call
  // below.
  ClearErrorInfo();
  HRESULT hr = RunComMethod("Auswahlliste", [] {
    RaiseError(kObjectErrorBase + 3232, "ActiveData", "Parameter 'x' nicht gefunden!");
  });
  // An object error number is already an HRESULT and passes through unchanged: 3232 is 0xCA0,
  // added to the base 0x80040000.
  EXPECT_EQ(hr, MakeHResult(0x80040CA0u));
  CErrorInformation info;
  ASSERT_TRUE(GetErrorInfo(info));
  EXPECT_EQ(info.source, "ActiveData");
  EXPECT_EQ(info.description, "Parameter 'x' nicht gefunden!");

  hr = RunComMethod("Auswahlliste", [] { CBasicDouble(1.0) / 0.0; });
  // Division by zero has the run-time number 11, which is 0x0B in the low word.
  EXPECT_EQ(hr, MakeHResult(0x800A000Bu));
  ASSERT_TRUE(GetErrorInfo(info));
  EXPECT_EQ(info.source, "Auswahlliste");  // a run-time error has no source of its own
  EXPECT_EQ(info.description, "Division by zero");

  // Exceptions that are not CBasicError must not leave a COM method either. Lack of memory keeps
  // its own code, and another standard exception becomes E_UNEXPECTED with its what() text as the
  // description.
  EXPECT_EQ(RunComMethod("x", [] { throw std::bad_alloc(); }), E_OUTOFMEMORY);
  EXPECT_EQ(RunComMethod("x", [] { throw std::runtime_error("broken"); }), E_UNEXPECTED);
  ASSERT_TRUE(GetErrorInfo(info));
  EXPECT_EQ(info.description, "broken");
  EXPECT_EQ(RunComMethod("x", [] {}), S_OK);
  // The plain number 1015 reaches a client as 0x800A03F7.
  EXPECT_EQ(RunComMethod("x", [] { RaiseError(1015, "ActiveData.GetMotors", "No motors found"); }),
            MakeHResult(0x800A03F7u));
}

TEST(BasicRuntimeErrors, FailedCallsBecomeErrors) {
  // The source and the description reach the exception through this stored information; the
  // failure code alone carries only the number.
  SetErrorInfo("ReadData", "kein Motor");
  try {
    RaiseIfFailed(kObjectErrorBase + 1016);
    // Without this line the test would pass silently if the call returned normally, since the
    // checks stand in the catch block.
    ADD_FAILURE() << "no error raised";
  } catch (const CBasicError& error) {
    EXPECT_EQ(error.Number(), kObjectErrorBase + 1016);
    EXPECT_EQ(error.Source(), "ReadData");
    EXPECT_EQ(error.Description(), "kein Motor");
  }
  // With the stored information gone, the description has to come from the number: 0x800A000D
  // holds 13 in its low word, whose standard text is "Type mismatch".
  ClearErrorInfo();
  try {
    RaiseIfFailed(MakeHResult(0x800A000Du));
    ADD_FAILURE() << "no error raised";
  } catch (const CBasicError& error) {
    EXPECT_EQ(error.Number(), kErrorTypeMismatch);  // taken back to the run-time number
    EXPECT_EQ(error.Description(), "Type mismatch");
  }
  // S_FALSE is a success code, as its top bit is clear. Only failure codes raise, not every value
  // other than S_OK.
  EXPECT_NO_THROW(RaiseIfFailed(S_FALSE));
  // The layer's own failures: a table row with more values than header columns.
  CSafeArrayPtr table(SafeArrayCreateVector(VT_VARIANT, 0, 2));
  // The vector starts at 0 and has two elements, so 2 is the first index past its end.
  int32_t beyond = 2;
  CVariantValue cell(1.0);
  EXPECT_EQ(
      RaisedNumber([&] { RaiseIfAutomationFailed(SafeArrayPutElement(table.Get(), &beyond, &cell.Get())); }),
      kErrorSubscriptOutOfRange);
  EXPECT_EQ(RaisedNumber([] { RaiseIfAutomationFailed(DISP_E_TYPEMISMATCH); }), kErrorTypeMismatch);
  // Lack of memory becomes std::bad_alloc and not a CBasicError, which is the exception
  // RunComMethod turns back into E_OUTOFMEMORY.
  EXPECT_THROW(RaiseIfAutomationFailed(E_OUTOFMEMORY), std::bad_alloc);
  IUnknown* nothing = nullptr;
  EXPECT_EQ(RaisedNumber([&] { RequireObject(nothing); }), kErrorObjectNotSet);
}

TEST(BasicRuntimeErrors, ResumeNextSkipsFailingSteps) {
  // Run reports whether its step finished and keeps the error if it did not. A later success does
  // not erase that error: after the fourth step the duplicate key from the third is still the last
  // one, until Clear.
  CResumeNextSection section;
  int stepsDone = 0;
  EXPECT_FALSE(section.Run([&] { RaiseRuntimeError(kErrorTypeMismatch); }));
  EXPECT_TRUE(section.Run([&] { ++stepsDone; }));
  EXPECT_FALSE(section.Run([&] { RaiseRuntimeError(kErrorDuplicateKey); }));
  EXPECT_TRUE(section.Run([&] { ++stepsDone; }));
  EXPECT_EQ(stepsDone, 2);
  ASSERT_TRUE(section.HasError());
  EXPECT_EQ(section.LastError().Number(), kErrorDuplicateKey);
  section.Clear();
  EXPECT_FALSE(section.HasError());
}

TEST(BasicRuntimeCollections, KeysIgnoreCaseAndAreUnique) {
  // Positions count from 1. Case is ignored beyond ASCII too, so "ärger" finds "Ärger", while
  // KeyAt gives the key back in the spelling it was added with. An item without a key can be
  // reached by position only.
  CBasicCollection<std::string> data;
  data.Add("12.5", "IQ_NENN");
  data.Add("540", "UDC1");
  data.Add("kein Schlüssel");
  data.Add("Ä-Wert", "Ärger");
  EXPECT_EQ(data.Count(), 4);
  EXPECT_EQ(data.Item("iq_nenn"), "12.5");
  EXPECT_EQ(data.Item("ärger"), "Ä-Wert");
  EXPECT_EQ(data.Item(3), "kein Schlüssel");
  EXPECT_EQ(data.KeyAt(1), "IQ_NENN");
  // Find answers a missing key with a null pointer, whereas Item raises an error for it.
  EXPECT_EQ(data.Find("udc2"), nullptr);
  ASSERT_NE(data.Find("Udc1"), nullptr);

  try {
    data.Add("again", "Iq_Nenn");
    ADD_FAILURE() << "duplicate key accepted";
  } catch (const CBasicError& error) {
    // The number of a duplicate key is 457, or 0x1C9, which gives the low word of the HRESULT
    // checked next.
    EXPECT_EQ(error.Number(), kErrorDuplicateKey);
    EXPECT_EQ(error.ToHResult(), MakeHResult(0x800A01C9u));
  }
  EXPECT_EQ(data.Count(), 4);  // the failed Add changed nothing
  EXPECT_EQ(RaisedNumber([&] { data.Item("missing"); }), kErrorInvalidProcedureCall);
  // With four items the valid positions are 1 to 4, so 0 and 5 are the nearest ones outside on
  // either side.
  EXPECT_EQ(RaisedNumber([&] { data.Item(0); }), kErrorInvalidProcedureCall);
  EXPECT_EQ(RaisedNumber([&] { data.Item(5); }), kErrorInvalidProcedureCall);
  // An empty text does not match the third item, which was added without a key.
  EXPECT_EQ(RaisedNumber([&] { data.Item(""); }), kErrorInvalidProcedureCall);
}

TEST(BasicRuntimeCollections, AsciiKeysFoldInPlaceAsTheGeneralFoldDoes) {
  // A key of exactly the buffer's capacity must still fold in place; the case with one more
  // character must be refused.
  const std::u16string longest(kFoldedAsciiKeyCapacity, u'Q');
  // The characters @, [, ` and { are the direct neighbours of A, Z, a and z, so a range check that
  // is off by one would change them. U+007F and U+0080 mark the two sides of the ASCII limit in
  // the same way.
  const struct {
    std::u16string key;
    bool ascii;  // folded in place
  } cases[] = {
      {u"", true},
      {u"@AZ[`az{", true},
      {u"Mehrachs_Achse_1_Name_mit_mehr_als_zweiunddreissig_Zeichen", true},
      {std::u16string(1, u'\x7F') + u"X", true},
      {longest, true},
      {longest + u"Q", false},
      {u"\u00C4rger", false},
      {u"K\u00FChlart", false},
      {u"Regelger\u00E4t", false},
      {u"ABCDEFGHIJKLMNOPQRSTUVW" + std::u16string(1, u'\x80'), false},
      {u"abc\uFFFF", false},
  };
  CBasicCollection<int> data;
  int value = 0;
  for (const auto& entry : cases) {
    // The empty key is left out because an empty text means an item without a key.
    if (!entry.key.empty() && entry.ascii) data.Add(++value, Utf16ToUtf8(entry.key));
  }
  for (const auto& entry : cases) {
    SCOPED_TRACE(Utf16ToUtf8(entry.key));
    // Neither buffer is terminated. Only the first key.size() characters are meaningful, and only
    // when the fold succeeded, which is why they are read through views of that length.
    char folded[kFoldedAsciiKeyCapacity], text[kFoldedAsciiKeyCapacity];
    ASSERT_EQ(entry.ascii, FoldAsciiCollectionKey(entry.key, folded, &text));
    if (!entry.ascii) continue;
    const std::string utf8 = Utf16ToUtf8(entry.key);
    const std::string_view foldedKey(folded, entry.key.size());
    // The short path has to give the same bytes as the general fold, or a key stored through one
    // would not be found through the other. The second buffer receives the key unfolded.
    EXPECT_EQ(FoldCollectionKey(utf8), foldedKey);
    EXPECT_EQ(utf8, std::string_view(text, entry.key.size()));
    // Found by its own spelling, by another one and not at all, as Find finds them.
    std::string upper = utf8, lower = utf8;
    for (char& ch : upper) ch = static_cast<char>(std::toupper(static_cast<unsigned char>(ch)));
    for (char& ch : lower) ch = static_cast<char>(std::tolower(static_cast<unsigned char>(ch)));
    for (const std::string& spelled : {utf8, upper, lower, utf8 + "x"}) {
      const std::string spelledFolded = FoldCollectionKey(spelled);
      // The pointers themselves are compared, so both searches must return the very same item, or
      // both none.
      EXPECT_EQ(data.Find(spelled), data.FindFoldedKey(spelled, spelledFolded)) << spelled;
    }
    // Comparing the two searches alone would also pass if both found nothing. These checks demand
    // a hit for the key in lower case and a miss for the longer one.
    if (!utf8.empty()) {
      ASSERT_NE(nullptr, data.FindFoldedKey(lower, FoldCollectionKey(lower)));
      EXPECT_EQ(nullptr, data.FindFoldedKey(utf8 + "x", FoldCollectionKey(utf8 + "x")));
    }
  }
}

TEST(BasicRuntimeCollections, PositionsFollowInsertionAndRemoval) {
  CBasicCollection<std::string> rows;
  rows.Add("b", "2");
  rows.Add("d", "4");
  rows.Add("a", "", 1);      // before the first
  rows.Add("c", "3", 0, 2);  // after the second
  // The reference to "d" is taken before "e" is added and compared by address at position 4 below.
  std::string& kept = rows.Item("4");
  rows.Add("e");
  std::string order;
  for (const std::string& row : rows) order += row;
  EXPECT_EQ(order, "abcde");
  EXPECT_EQ(&kept, &rows.Item(4));  // items do not move when others are added

  // What remains is a, c, d, e, so "c" moves up to position 2.
  rows.Remove("2");
  EXPECT_EQ(rows.Item(2), "c");
  EXPECT_EQ(rows.Find("2"), nullptr);
  rows.Add("b again", "2");  // the key is free again
  // Removing "a" leaves c, d, e and "b again" in this order, the last one under key "2".
  rows.Remove(1);
  EXPECT_EQ(rows.Item(1), "c");
  EXPECT_EQ(rows.Count(), 4);

  // The type of the variant decides and not its content: the text "3" finds "c" by key, although
  // position 3 holds "e".
  EXPECT_EQ(rows.Item(CVariantValue::FromUtf8("3").Get()), "c");  // a text is a key
  EXPECT_EQ(rows.Item(CVariantValue(2.0).Get()), "d");            // a number a position
  EXPECT_EQ(rows.Item(CVariantValue(int16_t{3}).Get()), "e");
  EXPECT_EQ(RaisedNumber([&] { rows.Item(CVariantValue::Null().Get()); }), kErrorInvalidProcedureCall);
  // This removes "b again" with the key "2", not "d" at position 2; c, d and e are left.
  rows.Remove(CVariantValue::FromUtf8("2").Get());
  EXPECT_EQ(rows.Count(), 3);
  // Position 9 lies beyond the three items. The next call gives both a before and an after
  // position, which is refused although each of them would be valid alone.
  EXPECT_EQ(RaisedNumber([&] { rows.Add("x", "", 9); }), kErrorInvalidProcedureCall);
  EXPECT_EQ(RaisedNumber([&] { rows.Add("x", "", 1, 1); }), kErrorInvalidProcedureCall);
  EXPECT_EQ(RaisedNumber([&] { rows.Remove("nope"); }), kErrorInvalidProcedureCall);
  EXPECT_EQ(rows.Count(), 3);
}

// Many keys, added at the end and in the middle and removed in a fixed pseudo-random order,
// against a plain list of (key, item) pairs searched without regard to case: the key index
// finds every key present and none that went, through its growth and the removals. Reserved
// room changes only the sizes of the blocks: none, a first block smaller than the items, and
// more than a block may hold.
TEST(BasicRuntimeCollections, KeyIndexFollowsManyAddsAndRemovals) {
  // Each reserve size starts with a fresh collection, model and generator state, so all of them go
  // through the same sequence of operations.
  for (size_t reserved : {size_t{0}, size_t{5}, size_t{300}}) {
    SCOPED_TRACE(reserved);
    CBasicCollection<std::string> collection;
    collection.Reserve(reserved);
    // In position order; "" = no key. Each entry keeps its key folded too, so that the plain
    // search of the model costs no folding of its own.
    struct SEntry {
      std::string key;
      std::string folded;
      std::string item;
    };
    std::vector<SEntry> model;
    auto lower = [](std::string text) {
      // This lowers ASCII letters only, which is enough because the keys below write ü in lower
      // case in every spelling. The cast matters for its UTF-8 bytes: a negative char passed to
      // std::tolower is undefined.
      for (char& ch : text) ch = static_cast<char>(std::tolower(static_cast<unsigned char>(ch)));
      return text;
    };
    uint32_t state = 12345;
    // A linear congruential generator, where the unsigned arithmetic wraps at 2^32. Its lowest
    // bits repeat after short periods, so they are shifted out before the remainder is taken. The
    // fixed start value makes a failure repeatable.
    auto next = [&state](uint32_t bound) {
      state = state * 1103515245u + 12345u;
      return (state >> 8) % bound;
    };
    for (int step = 0; step < 3000; ++step) {
      const uint32_t choice = next(10);
      // Of the ten choices 0 to 5 add and 6 to 9 remove, so the collection tends to grow; 5 adds
      // an item without a key. An empty model forces an add, as there is nothing to remove.
      if (choice < 6 || model.empty()) {
        // Half of the keys hold a letter beyond ASCII, which only the full folding compares.
        const std::string key =
            choice == 5 ? std::string() : (next(2) == 0 ? "Key" : "Kühl") + std::to_string(next(400));
        const std::string item = "item" + std::to_string(step);
        const std::string folded = lower(key);
        bool present = false;
        for (const auto& entry : model) present = present || (!key.empty() && entry.folded == folded);
        // 0 means append; otherwise the value is a position from 1 to the present size.
        const int32_t before =
            model.empty() || next(2) == 0 ? 0 : static_cast<int32_t>(next(model.size()) + 1);
        if (present) {
          // The key is offered in its folded spelling, so the clash must be found without regard
          // to case. The model stays untouched, because a refused Add must change nothing.
          EXPECT_EQ(RaisedNumber([&] { collection.Add(item, folded, before); }), kErrorDuplicateKey);
          continue;
        }
        collection.Add(item, key, before);
        // The position counts from 1 and the iterator from 0, hence the - 1. Collection and model
        // must take every change alike, or the comparisons below mean nothing.
        model.insert(before == 0 ? model.end() : model.begin() + (before - 1), {key, folded, item});
      } else {
        const size_t index = next(model.size());
        // Items with a key are removed by key or by position at random, so the key index is
        // exercised on both routes. Items without a key can go by position only.
        if (!model[index].key.empty() && next(2) == 0) {
          collection.Remove(std::string_view(model[index].folded));
        } else {
          collection.Remove(static_cast<int32_t>(index + 1));
        }
        model.erase(model.begin() + static_cast<std::ptrdiff_t>(index));
      }
      // The full comparison is costly, so it runs at every hundredth step, unless that step was a
      // refused duplicate.
      if (step % 100 != 0) continue;
      ASSERT_EQ(collection.Count(), static_cast<int32_t>(model.size()));
      for (size_t i = 0; i < model.size(); ++i) {
        ASSERT_EQ(collection.Item(static_cast<int32_t>(i + 1)), model[i].item);
        ASSERT_EQ(collection.KeyAt(static_cast<int32_t>(i + 1)), model[i].key);
      }
      // The map points into the model, which does not change while the map lives.
      std::unordered_map<std::string, const std::string*> present;  // folded key -> item
      for (const auto& entry : model) {
        if (!entry.key.empty()) present.emplace(entry.folded, &entry.item);
      }
      // Key numbers run from 0 to 399 in two families, so 800 lookups cover every key that can
      // have been added, including those removed or never used. The capitals differ from the
      // spelling used when adding.
      for (int number = 0; number < 800; ++number) {
        const std::string key = (number % 2 == 0 ? "KEY" : "KüHL") + std::to_string(number / 2);
        const auto entry = present.find(lower(key));
        const std::string* expected = entry == present.end() ? nullptr : entry->second;
        const std::string* found = collection.Find(key);
        // Both must be found or both missing. A key that is still found after its removal fails
        // here just like a lost one.
        ASSERT_EQ(found == nullptr, expected == nullptr) << key;
        if (found != nullptr) {
          ASSERT_EQ(*found, *expected) << key;
        }
      }
    }
  }
}

}  // namespace

TEST(BasicRuntimeTexts, VariantsCompareAsTheRuntimeCompares) {
  const char16_t loneHigh[] = {0xD800, 0};
  const char16_t loneLow[] = {0xDC00, 0};
  const char16_t pair[] = {0xD83D, 0xDE00, 0};  // one character beyond the first plane
  struct SCase {
    CVariantValue left;
    CVariantValue right;
    bool equal;
  };
  // Unlike collection keys, these texts are compared with regard to case. Numbers compare by value
  // across types, but the text "1" does not equal the number 1. An empty variant equals the empty
  // text, and Null does not equal a text.
  const SCase cases[] = {
      {CVariantValue(std::u16string_view(u"SMP100A-2000-0")),
       CVariantValue(std::u16string_view(u"SMP100A-2000-0")), true},
      {CVariantValue(std::u16string_view(u"SMP100A-2000-0")),
       CVariantValue(std::u16string_view(u"SMP100A-2000-1")), false},
      {CVariantValue(std::u16string_view(u"abc")), CVariantValue(std::u16string_view(u"ABC")), false},
      {CVariantValue(std::u16string_view(u"ab")), CVariantValue(std::u16string_view(u"abc")), false},
      {CVariantValue(std::u16string_view(u"")), CVariantValue(), true},
      {CVariantValue(std::u16string_view(u"1")), CVariantValue(int32_t{1}), false},
      {CVariantValue(2.0), CVariantValue(int32_t{2}), true},
      {CVariantValue(std::u16string_view(u"x")), CVariantValue::Null(), false},
      // Broken surrogates become the same replacement character, so they are equal texts; a
      // whole pair is a character of its own.
      {CVariantValue(std::u16string_view(loneHigh)), CVariantValue(std::u16string_view(loneLow)), true},
      {CVariantValue(std::u16string_view(pair)), CVariantValue(std::u16string_view(loneLow)), false},
      {CVariantValue(std::u16string_view(pair)), CVariantValue(std::u16string_view(pair)), true},
  };
  for (const SCase& c : cases) {
    // ToText raises an error for Null, so the right side is guarded. In this table Null never
    // stands on the left.
    SCOPED_TRACE(ToText(c.left.Get()) + " / " + (c.right.Type() == VT_NULL ? "Null" : ToText(c.right.Get())));
    EXPECT_EQ(c.equal, VariantsEqual(c.left.Get(), c.right.Get()));
    // Swapping the sides must not change the answer, which also puts the Null and the empty
    // variant on the left.
    EXPECT_EQ(c.equal, VariantsEqual(c.right.Get(), c.left.Get()));
    // The UTF-16 text is the UTF-8 text converted, broken surrogates included.
    EXPECT_EQ(Utf8ToUtf16(ToText(c.left.Get())), ToUtf16Text(c.left.Get()));
  }
}
