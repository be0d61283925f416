// FormatTest.cpp - the standard, format-text, key-value and XML formatters.
#include "catalogue/format/IFormat.h"

#include <gtest/gtest.h>

#include <locale.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>
#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "catalogue/objects/CQNObjectFactory.h"
#include "catalogue/objects/CVariant.h"
#include "catalogue/objects/ConfiguratorStandIns.h"
#include "foundation/app/CRuntimeContext.h"
#include "foundation/text/CLunexStringList.h"
#include "platform/tests/support/ScopedEnvironment.h"
#include "platform/tests/support/TempFolder.h"

#include "platform/system/Sanitizers.h"
#ifdef MEKASTO_ADDRESS_SANITIZER
#include <sanitizer/lsan_interface.h>
#endif

// Feeds fixed values and hand-filled catalogue objects through the formatters and compares the
// text that comes back, mostly in table-driven loops where one row is one case. A test fills a
// CFormatTestObject through SetValue, and a formatter can get those entries back only through
// GetValue or GetValueText. Plain values go through FormatTestValue, which hands the formatter a
// string that already has content. The locale tests change process-wide state, the number locale
// of CRuntimeContext and LOCPATH, so their guards must be constructed before the change and undo
// it on the way out. The environment declared here is passed on to the localedef child process.
extern char** environ;

namespace {

// A catalogue object that answers the named values it is given; it plays a range, an interval, an
// attribute or a proxy by its type id and the names it answers.
class CFormatTestObject : public IQNObject {
public:
  explicit CFormatTestObject(int typeId) : m_typeId(typeId) {}
  // The memberwise copy duplicates the value table but shares the m_exInfo pointer. A clone of an
  // object that is its own extra information therefore points at the original, not at itself.
  IQNObject* Clone() const override { return new CFormatTestObject(*this); }
  int GetTypeId() const override { return m_typeId; }
  // A name that is not in the table gives empty text, and the formatter is not called. FormatValue
  // returns a reference to the local text, which is copied into the result before the local goes
  // away.
  CLunexString GetValueText(const CLunexString& name, IFormat* format, IQNContext* context) override {
    CVariant value;
    if (!GetValue(name, value, context)) return CLunexString();
    CLunexString text;
    return format != nullptr ? format->FormatValue(text, value) : value.ToString(-1);
  }
  // A miss returns false and leaves the caller's value untouched. Unlike in CCountedTestObject,
  // the empty name has no special meaning here and is looked up like any other.
  bool GetValue(const CLunexString& name, CVariant& value, IQNContext*) override {
    auto found = m_values.find(name);
    if (found == m_values.end()) return false;
    value = found->second;
    return true;
  }
  bool SetValue(const CLunexString& name, const CVariant& value, IQNContext*) override {
    m_values[name] = value;
    return true;
  }
  // Refuses text, so a test has to fill the table through SetValue with a typed value.
  bool SetValueText(const CLunexString&, const CLunexString&, IQNContext*) override { return false; }
  CVariant GetKeyValue(IQNContext*) override { return CVariant(); }
  // Gives the empty value even for a name that is in the table, as GetKeyValue does for the key. A
  // test that needs either answer has to extend this class first.
  CVariant GetValueCopy(const CLunexString&, IQNContext*) override { return CVariant(); }
  bool GetValueList(const CLunexString&, IFormat*, CLunexStringList&, IQNContext*) override { return false; }
  IQNObject* GetExInfo() const override { return m_exInfo; }

  // Borrowed, not owned: there is no destructor to release it, and the cycle test points it at the
  // object itself, which lives on the stack.
  IQNObject* m_exInfo = nullptr;

private:
  int m_typeId;
  std::map<CLunexString, CVariant> m_values;
};

// A value formatter that spells the numbers 1, 2 and 3.
class CSpelledNumberFormat : public IFormat {
public:
  // The range check comes before the table access, so a number outside 0 to 3 gives "many" and
  // never indexes past the four words. The words differ from the digits, so a result shows whether
  // this formatter was used: 2 gives "two", the plain text would be "2".
  CLunexString& FormatValue(CLunexString& out, const CVariant& value) override {
    static const char* const kWords[] = {"zero", "one", "two", "three"};
    const int n = value.ToInt();
    out = n >= 0 && n <= 3 ? kWords[n] : "many";
    return out;
  }
  // Does not look at the object, so a null pointer also gives "object".
  CLunexString& FormatObject(CLunexString& out, IQNObject*) override {
    out = "object";
    return out;
  }
};

// The output starts as "stale" so that a formatter that appends instead of replacing is caught:
// 2.5 would come back as "stale2.5". The text checked is the one behind the returned reference.
CLunexString FormatTestValue(IFormat& format, const CVariant& value) {
  CLunexString out = "stale";
  return format.FormatValue(out, value);
}

// Builds a char value from its decimal code, so "65" is the letter A. A failed parse is reported
// by EXPECT_TRUE, but the test goes on with whatever the value then holds.
CVariant FormatTestCharValue(const char* number) {
  CVariant value;
  EXPECT_TRUE(value.Parse(CVariant::kTypeChar, number, false));
  return value;
}

// A range of plain elements, as CQNRange answers "SIZE" and the positions.
void FillFormatTestRange(CFormatTestObject& range, const std::vector<CVariant>& elements) {
  range.SetValue("SIZE", CVariant(static_cast<unsigned int>(elements.size())), nullptr);
  for (size_t i = 0; i < elements.size(); ++i) {
    range.SetValue(std::to_string(i), elements[i], nullptr);
  }
}

// Restores the number locale of the runtime context after a test that set it.
class CFormatTestLocaleGuard {
public:
  // Takes its snapshot on construction, so it must be declared before the test calls
  // SetNumberLocale.
  CFormatTestLocaleGuard() : m_saved(CRuntimeContext::Instance().GetNumberLocale()) {}
  // Also runs when a failed ASSERT or a GTEST_SKIP leaves the test early, so later tests do not
  // inherit the locale.
  ~CFormatTestLocaleGuard() { CRuntimeContext::Instance().SetNumberLocale(m_saved); }

private:
  CLunexString m_saved;
};

}  // namespace

TEST(CFormatStdTest, PlainTextAndNoObjectText) {
  CFormatStd& format = CFormatStd::Instance();
  EXPECT_EQ(&format, &CFormatStd::Instance());
  EXPECT_EQ(FormatTestValue(format, CVariant(2.5)), "2.5");
  EXPECT_EQ(FormatTestValue(format, CVariant(3.0)), "3");
  EXPECT_EQ(FormatTestValue(format, CVariant("a<b")), "a<b");
  CCFGDataContainer data("D1");
  CLunexString out = "stale";
  // The container has an identifier, "D1", yet the standard formatter shows no text for an object
  // and must also clear what was in the string.
  EXPECT_EQ(format.FormatObject(out, &data), "");
}

// The leading character picks the direction: ">" rounds up towards positive infinity, "<" rounds
// down towards negative infinity, and without either the rounding is printf's. For 1.231 and two
// decimals the scaled number 123.1 goes up to 124, giving "1.24". For negative numbers the
// direction follows the number line, not the magnitude, so ">" turns -1.239 into "-1.23". The
// direction character never shows in the output, even when the text has no directive.
TEST(CFormatStringTest, FormatsAndRounds) {
  struct Case {
    const char* format;
    CVariant value;
    const char* expected;
  };
  const Case cases[] = {
      {">%.2f", CVariant(1.231), "1.24"},
      {"<%.2f", CVariant(1.239), "1.23"},
      {"%.2f", CVariant(1.239), "1.24"},  // printf rounding
      {">%.2f", CVariant(-1.239), "-1.23"},
      {"<%.2f", CVariant(-1.231), "-1.24"},
      // Values already at the precision keep it, although 1.1 * 100 and 0.57 * 100 are not whole
      // numbers in binary.
      {">%.2f", CVariant(1.1), "1.10"},
      {"<%.2f", CVariant(0.57), "0.57"},
      {"<%.2f", CVariant(4.35), "4.35"},
      {">%.0f", CVariant(2.1), "3"},
      {"<%.0f", CVariant(2.9), "2"},
      {"<%f", CVariant(1.23456789), "1.234567"},  // no precision: six digits
      {">%.3f mm", CVariant(2.0001), "2.001 mm"},
      {"<%%%.1f", CVariant(2.38), "%2.3"},   // "%%" is no directive
      {">%.2f", CVariant("1.231"), "1.24"},  // a text is read as its number
      {">%.2f", CVariant(5), "5.00"},
      {"%.2f mm", CVariant(3.14159), "3.14 mm"},
      {"%d", CVariant(7), "7"},
      {"%s", CVariant(2.5), "2.5"},
      {"no directive", CVariant(2.5), "no directive"},
      {">no directive", CVariant(2.5), "no directive"},
      {"", CVariant(2.5), "2.5"},
  };
  for (const Case& row : cases) {
    SCOPED_TRACE(row.format);
    CFormatString format(row.format);
    // The stored text is returned as it was given, including the direction character and any "%%".
    EXPECT_EQ(format.GetFormatText(), row.format);
    EXPECT_EQ(FormatTestValue(format, row.value), row.expected);
  }
}

// Format texts come from catalogue data. One that does not consist of exactly one conversion that
// fits its number is refused and the value's plain text is shown.
TEST(CFormatStringTest, HostileFormatsAreRefused) {
  const char* const hostile[] = {"%s%s%n",  "%1000000f", ">%1000000f", "<%s%s%n", ">%n",
                                 ">%s",     ">%d",       "%*d",        ">%*.*f",  "%.2f%.2f",
                                 ">%.2f%s", "%1$s",      ">%1$f",      ">%ls",    "%9999999999d"};
  for (const char* text : hostile) {
    SCOPED_TRACE(text);
    CFormatString format(text);
    // 2.5 has a single decimal, so rounding it to two or six places changes nothing. One expected
    // text therefore fits every row, with or without a direction character.
    EXPECT_EQ(FormatTestValue(format, CVariant(2.5)), "2.5");
  }
}

// A precision deeper than a double's decimals rounds nothing: the number stays as it is instead of
// becoming "nan" from an overflowing scale.
TEST(CFormatStringTest, DeepPrecisionLeavesTheNumber) {
  CFormatString format(">%.400f");
  const CLunexString text = FormatTestValue(format, CVariant(1.5));
  // 402 characters are the "1", the decimal point and 400 decimals. Scaling by 10 to the power of
  // 400 would exceed the largest double, about 1.8e308, which is the overflow this case provokes.
  ASSERT_EQ(text.GetLength(), 402);
  EXPECT_EQ(text.Left(6), "1.5000");
}

TEST(CFormatStringTest, FormatObjectReadsValue) {
  CFormatTestObject attribute(kObjTypeAttribute);
  attribute.SetValue("VALUE", CVariant(1.231), nullptr);
  CLunexString out = "stale";
  CFormatString up(">%.2f");
  // The object is formatted through its "VALUE" entry: 1.231 rounded up at two decimals gives
  // "1.24", replacing the old content of the string.
  EXPECT_EQ(up.FormatObject(out, &attribute), "1.24");
  CFormatString plain("%.1f V");
  EXPECT_EQ(plain.FormatObject(out, &attribute), "1.2 V");
  // No precision in the text: rounded to six decimals, then refused and shown plainly.
  CFormatString hostile(">%s%s%n");
  EXPECT_EQ(hostile.FormatObject(out, &attribute), "1.231");
  // The string still holds "1.231" from the call before, so this also checks that a null object
  // clears it.
  EXPECT_EQ(up.FormatObject(out, nullptr), "");
}

// A number locale that is not installed formats with "C"; the calling thread's locale is back to
// what it was after the call.
TEST(CFormatStringTest, MissingLocaleFallsBackToC) {
  CFormatTestLocaleGuard guard;
  CRuntimeContext::Instance().SetNumberLocale("xx_NOWHERE.UTF-8");
  // uselocale with a zero argument only reports the thread's current locale and does not change
  // it. The handle is kept to compare after the call.
  const locale_t before = uselocale(locale_t(0));
  CFormatString format(">%.2f");
  EXPECT_EQ(FormatTestValue(format, CVariant(1.231)), "1.24");
  EXPECT_EQ(uselocale(locale_t(0)), before);
}

namespace {

// A private folder of built locales, named by LOCPATH while it exists.
struct CFormatTestLocaleFolder {
  // Stays empty when an installed locale is found; then no folder is created and LOCPATH is not
  // touched.
  std::optional<CTempFolder> m_folder;
  // Declared after the folder: LOCPATH is restored before the folder goes.
  std::optional<CScopedEnvironment> m_path;
};

// A locale with "," as its decimal point: an installed one, else one built with localedef into the
// private folder. Empty when neither works.
CLunexString FormatTestCommaLocale(CFormatTestLocaleFolder& localeFolder) {
  // Both spellings of the charset are tried, and the first name that loads wins.
  for (const char* name : {"de_DE.UTF-8", "de_DE.utf8", "fr_FR.UTF-8", "fr_FR.utf8"}) {
    // The locale is opened only to see whether it can be loaded and is freed at once; just its
    // name is handed back.
    locale_t locale = newlocale(LC_ALL_MASK, name, locale_t(0));
    if (locale != locale_t(0)) {
      freelocale(locale);
      return name;
    }
  }
  localeFolder.m_folder.emplace("formattest-locale");
  const CLunexString target = localeFolder.m_folder->PathOf("de_DE.UTF-8");
  // posix_spawnp takes an array of pointers to non-const char, so the arguments are writable
  // arrays instead of string literals.
  char program[] = "localedef";
  char input[] = "-i";
  char source[] = "de_DE";
  char charsetFlag[] = "-f";
  char charset[] = "UTF-8";
  // Amounts to "localedef -i de_DE -f UTF-8" followed by the target path. The list must end with a
  // null pointer, and target has to stay alive while the array points into it.
  char* argv[] = {program, input, source, charsetFlag, charset, const_cast<char*>(target.c_str()), nullptr};
  pid_t pid = 0;
  // The error number is the return value here, not errno. A program that cannot be started may
  // instead show up as a child exiting with 127, which the status check below also turns into the
  // empty name.
  if (posix_spawnp(&pid, "localedef", nullptr, nullptr, argv, environ) != 0) return CLunexString();
  int status = 0;
  // A signal can interrupt the wait before the child has ended; the loop then waits again, so
  // status is not read too early.
  while (waitpid(pid, &status, 0) < 0 && errno == EINTR) {
  }
  if (!WIFEXITED(status) || WEXITSTATUS(status) > 1) return CLunexString();  // 1: warnings only
  // Set only after the child has finished, so localedef runs with the unchanged environment, and
  // before newlocale, which looks in this folder because of LOCPATH.
  localeFolder.m_path.emplace("LOCPATH", localeFolder.m_folder->Path());
  // Loading the result is the real test of success, since an exit status of 1 was let through
  // above.
  locale_t locale = newlocale(LC_ALL_MASK, "de_DE.UTF-8", locale_t(0));
  if (locale == locale_t(0)) return CLunexString();
  freelocale(locale);
  return "de_DE.UTF-8";
}

// glibc's newlocale keeps a copy of LOCPATH it never frees; the leak checker is paused while a
// locale is loaded from there.
class CFormatTestLeakPause {
public:
#ifdef MEKASTO_ADDRESS_SANITIZER
  // The disable and enable calls must pair up on one thread. Allocations made between them are not
  // reported as leaks. Without the sanitizer the class is empty.
  CFormatTestLeakPause() { __lsan_disable(); }
  ~CFormatTestLeakPause() { __lsan_enable(); }
#endif
};

}  // namespace

// Locals are destroyed in reverse order: LOCPATH is restored and the folder removed first, then
// leak checking resumes, and the number locale is put back last. The pause is declared before the
// first newlocale call so that it covers that call and the loads made by the formatters.
TEST(CFormatStringTest, UserDecimalSeparatorOnTheCallingThreadOnly) {
  CFormatTestLocaleGuard guard;
  // Without the address sanitizer the class has no constructor or destructor of its own, so the
  // otherwise unused variable could cause a warning.
  [[maybe_unused]] CFormatTestLeakPause leakPause;
  CFormatTestLocaleFolder localeFolder;
  const CLunexString name = FormatTestCommaLocale(localeFolder);
  // An empty name means that no locale could be found or built. The skip returns from the test,
  // and the guards above still clean up.
  if (name.IsEmpty()) GTEST_SKIP() << "no locale with a decimal comma can be installed here";
  CRuntimeContext::Instance().SetNumberLocale(name);
  CFormatString roundUp(">%.2f");
  CFormatString plain("%.2f mm");
  // The comma has to appear both on the path that rounds by direction and on the one left to
  // printf.
  EXPECT_EQ(FormatTestValue(roundUp, CVariant(1.231)), "1,24");
  EXPECT_EQ(FormatTestValue(plain, CVariant(1.239)), "1,24 mm");
  // The process and this thread still write "C" numbers outside the call.
  CLunexString outside;
  EXPECT_EQ(outside.Format("%.1f", 2.5), "2.5");
  EXPECT_EQ(CVariant(2.5).ToString(-1), "2.5");
}

TEST(CFormatRangeKeyValueTest, Values) {
  CSpelledNumberFormat spelled;
  struct Case {
    const char* label;
    CVariant value;
    bool escape;
    IFormat* valueFormat;
    const char* expected;
  };
  // The first half is the raw value, the second its display. Only the display goes through the
  // value formatter and the escaping, so "a=b" keeps its "=" as key. In the char row the value
  // formatter is set but not used: it would have spelled 65 as "many", while the expected display
  // is the letter A.
  const Case cases[] = {
      {"plain", CVariant(2), true, nullptr, "2=2"},
      {"value formatter", CVariant(2), true, &spelled, "2=two"},
      {"escaped display", CVariant("a=b"), true, nullptr, "a=b=a&amp;equal;b"},
      {"escape off", CVariant("a=b"), false, nullptr, "a=b=a=b"},
      {"char: number and text", FormatTestCharValue("65"), true, &spelled, "65=A"},
  };
  for (const Case& row : cases) {
    SCOPED_TRACE(row.label);
    CFormatRangeKeyValue format("%s=%s");
    format.SetEscape(row.escape);
    format.SetValueFormat(row.valueFormat);
    EXPECT_EQ(FormatTestValue(format, row.value), row.expected);
  }
}

// The format needs exactly two plain "%s". The spelling formatter makes the outcome clear: "one"
// can only be the display, whereas without it key and display would both read "1".
TEST(CFormatRangeKeyValueTest, RefusedFormatGivesTheDisplay) {
  CSpelledNumberFormat spelled;
  for (const char* text : {"%s%s%n", "%s", "%d=%s", "%1000000s=%s", "%s=%s=%s"}) {
    SCOPED_TRACE(text);
    CFormatRangeKeyValue format(text);
    format.SetValueFormat(&spelled);
    EXPECT_EQ(FormatTestValue(format, CVariant(1)), "one");
  }
}

TEST(CFormatRangeKeyValueTest, ObjectsUseRawAndValue) {
  CFormatTestObject attribute(kObjTypeAttribute);
  attribute.SetValue("RAW", CVariant(3), nullptr);
  attribute.SetValue("VALUE", CVariant("x=3"), nullptr);
  CFormatRangeKeyValue format("%s:%s");
  // An object supplies its key from "RAW" and its display from "VALUE". Escaping applies to the
  // display here too, which is why the "=" in "x=3" is replaced.
  EXPECT_EQ(FormatTestValue(format, CVariant(&attribute)), "3:x&amp;equal;3");
  CLunexString out = "stale";
  EXPECT_EQ(format.FormatObject(out, nullptr), "");
}

TEST(CFormatRangeKeyValueTest, RangeListsItsElements) {
  CFormatTestObject attribute(kObjTypeAttribute);
  attribute.SetValue("RAW", CVariant(2), nullptr);
  attribute.SetValue("VALUE", CVariant("two"), nullptr);
  // The hidden mark has to survive the copies into the vector and into the range's table, or the
  // skipping below would have nothing to act on.
  CVariant hidden(9);
  hidden.SetHidden(true);

  CFormatTestObject range(kObjTypeRange);
  FillFormatTestRange(range, {CVariant(1), CVariant(&attribute), CVariant(3), hidden});
  CFormatRangeKeyValue format("%s=%s");
  // Hidden elements are listed unless skipping is switched on. The attribute in second place is
  // expanded through its own "RAW" and "VALUE", giving "2=two".
  EXPECT_EQ(FormatTestValue(format, CVariant(&range)), "1=1|2=two|3=3|9=9");
  format.SetSkipHidden(true);
  // Dropping the last element must also drop the bar in front of it.
  EXPECT_EQ(FormatTestValue(format, CVariant(&range)), "1=1|2=two|3=3");

  CFormatTestObject empty(kObjTypeRange);
  FillFormatTestRange(empty, {});
  EXPECT_EQ(FormatTestValue(format, CVariant(&empty)), "");
}

// The range's elements show without the caller's value formatter, and the formatter keeps it for
// the values it formats afterwards.
TEST(CFormatRangeKeyValueTest, RangeLeavesTheCallersValueFormatter) {
  CSpelledNumberFormat spelled;
  CFormatTestObject range(kObjTypeRange);
  FillFormatTestRange(range, {CVariant(1), CVariant(2)});
  CFormatRangeKeyValue format("%s=%s");
  format.SetValueFormat(&spelled);
  // With the caller's formatter applied to the elements this would read "1=one|2=two".
  EXPECT_EQ(FormatTestValue(format, CVariant(&range)), "1=1|2=2");
  EXPECT_EQ(FormatTestValue(format, CVariant(3)), "3=three");
}

TEST(CFormatRangeKeyValueTest, IntervalWithStep) {
  struct Case {
    const char* label;
    CVariant lower;
    CVariant upper;
    CVariant step;
    const char* expected;
  };
  // The values run from the lower bound up to, but not including, the upper one: 0 to 2 in steps
  // of 0.5 gives 0, 0.5, 1 and 1.5. The step 0.5 is exact in binary, so no rounding error can add
  // or lose an entry. Char bounds keep their type while stepping, so each entry shows its code and
  // its letter.
  const Case cases[] = {
      {"upper bound not listed", CVariant(1), CVariant(4), CVariant(1), "1=1|2=2|3=3"},
      {"double steps", CVariant(0.0), CVariant(2.0), CVariant(0.5), "0=0|0.5=0.5|1=1|1.5=1.5"},
      {"lower not below upper", CVariant(4), CVariant(4), CVariant(1), ""},
      {"lower above upper", CVariant(5), CVariant(4), CVariant(1), ""},
      // Steps that never reach the upper bound end after the first value instead of looping.
      {"zero step", CVariant(1), CVariant(4), CVariant(0), "1=1"},
      {"negative step", CVariant(1), CVariant(4), CVariant(-1), "1=1"},
      {"char bounds", FormatTestCharValue("65"), FormatTestCharValue("68"), CVariant(1), "65=A|66=B|67=C"},
  };
  for (const Case& row : cases) {
    SCOPED_TRACE(row.label);
    CFormatTestObject interval(kObjTypeIntervallStep);
    interval.SetValue("LBOUND", row.lower, nullptr);
    interval.SetValue("UBOUND", row.upper, nullptr);
    interval.SetValue("STEP", row.step, nullptr);
    CFormatRangeKeyValue format("%s=%s");
    EXPECT_EQ(FormatTestValue(format, CVariant(&interval)), row.expected);
  }
}

TEST(CFormatRangeKeyValueTest, TinyStepIsCut) {
  CFormatTestObject interval(kObjTypeIntervallStep);
  interval.SetValue("LBOUND", CVariant(0.0), nullptr);
  interval.SetValue("UBOUND", CVariant(1.0), nullptr);
  interval.SetValue("STEP", CVariant(1e-9), nullptr);
  CFormatRangeKeyValue format("%s=%s");
  const CLunexString text = FormatTestValue(format, CVariant(&interval));
  // Stepping from 0 to 1 by 1e-9 would give a billion entries. The list is cut at 10000, which are
  // joined by 9999 bars.
  EXPECT_EQ(std::count(text.begin(), text.end(), '|'), 9999);
}

TEST(CFormatXMLTest, ValueForms) {
  // The cast makes this an object value holding a null pointer, which differs from an empty value:
  // its row below expects another type and no CDATA section.
  CVariant object(static_cast<IQNObject*>(nullptr));
  struct Case {
    const char* label;
    CVariant value;
    bool escapeMode;
    const char* expected;
  };
  // Text goes either into a CDATA section or, in escape mode, out as entities. CDATA cannot
  // contain its own end mark, so "a]]>b" is split: one section ends after "a]]" and a second
  // begins with ">b", and a parser joins them again. In escape mode each "&" is escaped, even one
  // that already starts an entity, so "&amp;" becomes "&amp;amp;".
  const Case cases[] = {
      {"string in CDATA", CVariant("a<b"), false,
       "<value vt_type=\"12\" type=\"536870924\"><![CDATA[a<b]]></value>\n"},
      {"string escaped", CVariant("a<b"), true, "<value vt_type=\"12\" type=\"536870924\">a&lt;b</value>\n"},
      {"every escape", CVariant("x&\"<>&amp;"), true,
       "<value vt_type=\"12\" type=\"536870924\">x&amp;&quot;&lt;&gt;&amp;amp;</value>\n"},
      {"CDATA end inside the text", CVariant("a]]>b"), false,
       "<value vt_type=\"12\" type=\"536870924\"><![CDATA[a]]]]><![CDATA[>b]]></value>\n"},
      {"double", CVariant(2.5), false, "<value vt_type=\"11\" type=\"1610612747\"><![CDATA[2.5]]></value>\n"},
      {"int", CVariant(7), true, "<value vt_type=\"4\" type=\"1610612740\">7</value>\n"},
      {"empty value", CVariant(), false, "<value vt_type=\"0\" type=\"0\"><![CDATA[]]></value>\n"},
      {"null object", object, false, "<value vt_type=\"100\" type=\"-1610612636\"></value>\n"},
  };
  for (const Case& row : cases) {
    SCOPED_TRACE(row.label);
    CFormatXML format(row.escapeMode);
    EXPECT_EQ(FormatTestValue(format, row.value), row.expected);
  }
}

TEST(CFormatXMLTest, ConfiguratorObjectsByName) {
  struct Case {
    int typeId;
    const char* expected;
  };
  // The identifier N<1" appears twice and is treated differently: the name attribute always needs
  // entities, while the item's value stays as it is inside CDATA. The rows differ only in the type
  // number.
  const Case cases[] = {
      {kObjTypeCFGObject,
       "<obj type=\"64\" name=\"N&lt;1&quot;\">\n"
       "<item name=\"ID\">\n<value vt_type=\"12\" type=\"536870924\"><![CDATA[N<1\"]]></value>\n"
       "</item>\n</obj>\n"},
      {kObjTypeCFGData,
       "<obj type=\"66\" name=\"N&lt;1&quot;\">\n"
       "<item name=\"ID\">\n<value vt_type=\"12\" type=\"536870924\"><![CDATA[N<1\"]]></value>\n"
       "</item>\n</obj>\n"},
      {kObjTypeConfiguration,
       "<obj type=\"67\" name=\"N&lt;1&quot;\">\n"
       "<item name=\"ID\">\n<value vt_type=\"12\" type=\"536870924\"><![CDATA[N<1\"]]></value>\n"
       "</item>\n</obj>\n"},
      {kObjTypeCFGBom,
       "<obj type=\"68\" name=\"N&lt;1&quot;\">\n"
       "<item name=\"ID\">\n<value vt_type=\"12\" type=\"536870924\"><![CDATA[N<1\"]]></value>\n"
       "</item>\n</obj>\n"},
  };
  CFormatXML format;
  for (const Case& row : cases) {
    SCOPED_TRACE(row.typeId);
    std::unique_ptr<IQNObject> object(CQNObjectFactory::Instance().CreateById(row.typeId));
    // ASSERT rather than EXPECT, because the next line dereferences the object.
    ASSERT_NE(object, nullptr);
    ASSERT_TRUE(object->SetValueText("ID", "N<1\"", nullptr));
    CLunexString out = "stale";
    EXPECT_EQ(format.FormatObject(out, object.get()), row.expected);
  }
  CCFGDataContainer data("CFG1");
  // Formatted as a value, the object's element is nested inside a value element; FormatObject
  // alone gives just the inner part.
  EXPECT_EQ(FormatTestValue(format, CVariant(&data)),
            "<value vt_type=\"100\" type=\"-1610612636\"><obj type=\"66\" name=\"CFG1\">\n"
            "<item name=\"ID\">\n<value vt_type=\"12\" type=\"536870924\"><![CDATA[CFG1]]></value>\n"
            "</item>\n</obj>\n</value>\n");
  CLunexString out = "stale";
  EXPECT_EQ(format.FormatObject(out, nullptr), "");
}

TEST(CFormatXMLTest, ProxyAndIntervalItems) {
  CFormatXML format;
  CLunexString out;
  CFormatTestObject proxy(kObjTypeObjProxy);
  proxy.SetValue("PATH", CVariant("A.B"), nullptr);
  // The proxy has no name attribute, and the space that would precede it remains before the
  // closing bracket.
  EXPECT_EQ(format.FormatObject(out, &proxy),
            "<obj type=\"50\" >\n<item name=\"PATH\">\n"
            "<value vt_type=\"12\" type=\"536870924\"><![CDATA[A.B]]></value>\n</item>\n</obj>\n");

  CFormatTestObject interval(kObjTypeIntervall);
  interval.SetValue("LBOUND", CVariant(1), nullptr);
  interval.SetValue("UBOUND", CVariant(2), nullptr);
  // The entry is in the table on purpose: it must be left out because of the type id, not because
  // it is absent.
  interval.SetValue("STEP", CVariant(9), nullptr);  // a plain interval has no step
  EXPECT_EQ(
      format.FormatObject(out, &interval),
      "<obj type=\"56\" >\n"
      "<item name=\"LBOUND\">\n<value vt_type=\"4\" type=\"1610612740\"><![CDATA[1]]></value>\n</item>\n"
      "<item name=\"UBOUND\">\n<value vt_type=\"4\" type=\"1610612740\"><![CDATA[2]]></value>\n</item>\n"
      "</obj>\n");
}

// Objects linked into a cycle (here an attribute that is its own extra information) end at the
// nesting limit instead of overflowing the stack.
TEST(CFormatXMLTest, CycleEndsAtTheDepthLimit) {
  CFormatTestObject attribute(kObjTypeAttribute);
  attribute.SetValue("RAW", CVariant(1), nullptr);
  // Following the extra information leads back to the same object each time, so only the
  // formatter's limit can end the descent.
  attribute.m_exInfo = &attribute;
  CFormatXML format;
  CLunexString out;
  format.FormatObject(out, &attribute);
  size_t objects = 0;
  // Each nesting level opens one such element, so counting the opening tags measures the depth.
  // Searching on from at + 1 moves past the match just counted.
  for (size_t at = out.find("<obj type=\"48\""); at != std::string::npos;
       at = out.find("<obj type=\"48\"", at + 1)) {
    ++objects;
  }
  EXPECT_EQ(objects, 64u);
  // The last seven characters are the closing tag and its line break, so the outermost element is
  // still closed after the descent was cut off.
  EXPECT_EQ(out.substr(out.size() - 7), "</obj>\n");
  // The next call starts from the top again.
  CCFGDataContainer data("D");
  EXPECT_EQ(format.FormatObject(out, &data),
            "<obj type=\"66\" name=\"D\">\n<item name=\"ID\">\n"
            "<value vt_type=\"12\" type=\"536870924\"><![CDATA[D]]></value>\n</item>\n</obj>\n");
}
