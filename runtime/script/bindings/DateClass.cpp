// DateClass.cpp - the Date script class over the C library's time functions.
#include "script/bindings/DateClass.h"

#include <chrono>
#include <climits>
#include <iterator>
#include <string>

#include "script/ScriptLimits.h"
#include "script/bindings/Functors.h"
#include "script/engine/symbols/Symt.h"
#include "script/engine/values/ValueRuntime.h"

namespace QNB {

namespace {

// Null selects the system clock. DateNow looks at this pointer on each call, so a replaced clock
// takes effect at the next reading, for all Date objects alike.
DateClock g_dateClock = nullptr;

void DateSystemClock(int64_t& seconds, int& milliseconds) {
  const auto now = std::chrono::system_clock::now().time_since_epoch();
  const auto total = std::chrono::duration_cast<std::chrono::milliseconds>(now).count();
  // A count of 1700000000123 milliseconds becomes 1700000000 seconds and 123 milliseconds.
  seconds = total / 1000;
  milliseconds = static_cast<int>(total % 1000);
}

void DateNow(int64_t& seconds, int& milliseconds) {
  (g_dateClock != nullptr ? g_dateClock : &DateSystemClock)(seconds, milliseconds);
}

// The text forms: format, user locale, UTC.
struct SDateTextForm {
  const char* name;
  const char* format;
  bool userLocale;
  bool utc;
};
// Text functors keep pointers to these rows, so the table needs static storage. The "#" forms go
// with userLocale because only that path of Format strips the flag.
constexpr SDateTextForm kDateTextForms[] = {
    {"toString", "%c", false, false},     {"toLocaleString", "%#c", true, false},
    {"toDateString", "%x", false, false}, {"toLocaleDateString", "%#x", true, false},
    {"toTimeString", "%X", false, false}, {"toLocaleTimeString", "%#X", true, false},
    {"toUTCString", "%c", false, true},
};

// The C library has no "#" flag: the user locale's own forms of these conversions are the plain
// ones written in that locale.
std::string DateWithoutAlternateFlag(const CLunexString& format) {
  std::string plain;
  plain.reserve(format.size());
  for (size_t i = 0; i < format.size(); ++i) {
    // Only the flag before c, x and X is dropped: "%#c" becomes "%c", while "%#d" is copied
    // unchanged. The length test keeps the look-ahead inside the text.
    const bool alternate = format[i] == '%' && i + 2 < format.size() && format[i + 1] == '#' &&
                           (format[i + 2] == 'c' || format[i + 2] == 'x' || format[i + 2] == 'X');
    if (alternate) {
      plain += '%';
      plain += format[i + 2];
      // Together with the loop's own step this passes all three characters of the conversion.
      i += 2;
      continue;
    }
    // In "%%#c" both percent signs are copied in one step. Otherwise the second would be taken for
    // the start of "%#c" and the "#" would be lost.
    plain += format[i];
    // "%%" is one literal percent sign: its second half starts nothing.
    if (format[i] == '%' && i + 1 < format.size() && format[i + 1] == '%') plain += format[++i];
  }
  return plain;
}

// Works on a temporary date that is never bound to a table. Fields without an argument keep the
// current UTC value, so UTC(2020, 0, 1) carries the present time of day. The result is in
// milliseconds, while the method of the same name on an object answers in seconds.
OBVal DateStaticUtc(ArgSymt& arguments) {
  Bind_Date temporary;
  temporary.InitialiseToNow();
  temporary.SetFields(arguments, 0, true);
  return OBVal(temporary.GetTime());
}

OBVal DateStaticGetTime(ArgSymt& /*arguments*/) {
  int64_t seconds = 0;
  int milliseconds = 0;
  DateNow(seconds, milliseconds);
  // The conversion to double comes before the multiplication, as present-day millisecond counts do
  // not fit a 32-bit integer.
  return OBVal(static_cast<double>(seconds) * 1000.0 + milliseconds);
}

}  // namespace

void SetDateClock(DateClock clock) noexcept { g_dateClock = clock; }

IObjectBind* Bind_Date::Create(QNBExecContext* context, TreeNode* node, Symt* table) {
  auto* date = new Bind_Date();
  date->InitialiseToNow();
  return CreateBound(date, context, node, table, true);
}

void Bind_Date::AddStatics(QNBExecContext* /*context*/, OBVal* classValue) {
  // Built once, on the first call, and reused for each later class value.
  static const CStaticFunctionTable statics(
      {{"UTC", -1, &DateStaticUtc}, {"getTime", 0, &DateStaticGetTime}});
  statics.AddTo(classValue);
}

namespace {

// Methods bound per field or text form: one functor class each, the field or form its data.
class CDateFunctorBase : public IFunctor {
public:
  // The three functor classes below share this one signature, so it does not tell them apart.
  const std::type_info& Signature() const noexcept override { return typeid(CDateFunctorBase); }
  const std::type_info& ClassType() const noexcept override { return typeid(Bind_Date); }
};

class CDateFieldFunctor final : public CDateFunctorBase {
public:
  CDateFieldFunctor(Bind_Date* date, int field, bool utc) : m_date(date), m_field(field), m_utc(utc) {}
  const std::type_info& ResultType() const noexcept override { return typeid(int); }
  int ArgCount() const noexcept override { return 0; }
  void Call(TreeNode& arguments) override {
    // The result is written into the value of the argument node itself, which is how the caller
    // receives it.
    StoreBindingResult(arguments.GetValue(), m_date->GetField(m_field, m_utc));
  }

private:
  // Not owned: the functor never deletes the date, so it must not be called after the date is
  // gone.
  Bind_Date* m_date;
  int m_field;
  bool m_utc;
};

class CDateSetterFunctor final : public CDateFunctorBase {
public:
  CDateSetterFunctor(Bind_Date* date, int start, bool utc) : m_date(date), m_start(start), m_utc(utc) {}
  const std::type_info& ResultType() const noexcept override { return typeid(void); }
  // Any number of arguments, since a setter can fill the fields that follow its own: setHours(10,
  // 30) starts at field 3 and sets hours and minutes.
  int ArgCount() const noexcept override { return -1; }
  void Call(TreeNode& arguments) override {
    // The cast back to ArgSymt is valid because the holder was made from one on this very line.
    OBVal holder(static_cast<Symt*>(new ArgSymt(&arguments)));
    m_date->SetFields(static_cast<ArgSymt&>(*holder.GetObject()), m_start, m_utc);
  }

private:
  Bind_Date* m_date;
  int m_start;
  bool m_utc;
};

class CDateTextFunctor final : public CDateFunctorBase {
public:
  CDateTextFunctor(Bind_Date* date, const SDateTextForm* form) : m_date(date), m_form(form) {}
  const std::type_info& ResultType() const noexcept override { return typeid(CLunexString); }
  int ArgCount() const noexcept override { return 0; }
  void Call(TreeNode& arguments) override {
    StoreBindingResult(arguments.GetValue(), m_date->Format(m_form->format, m_form->userLocale, m_form->utc));
  }

private:
  Bind_Date* m_date;
  const SDateTextForm* m_form;
};

}  // namespace

bool Bind_Date::RegisterMethods(bool rebind) {
  if (GetTable() == nullptr) return false;
  InitialiseToNow();
  // Only values of this one type are held, and SetValue refuses only another type.
  if (!rebind) (void)SetValue(new QNBValue<int64_t>(&m_time, false), false);
  using Self = Bind_Date;
  // Once a method cannot be added, this flag stays false: the loops below end and no further
  // functors are created.
  bool added = AddMethod("Date", *this, -1, new QNBVoidArgsFunctor<Self>(this, &Self::SetFromArguments)) &&
               AddMethod("UTC", *this, -1, new QNBArgsFunctor<Self, OBVal>(this, &Self::UtcSeconds)) &&
               AddMethod("getTime", *this, 0, MakeFunctor(this, &Self::GetTime)) &&
               AddMethod("valueOf", *this, 0, MakeFunctor(this, &Self::GetTime)) &&
               AddMethod("setTime", *this, 1, MakeFunctor(this, &Self::SetTime)) &&
               AddMethod("format", *this, 3, MakeFunctor(this, &Self::Format));
  for (size_t i = 0; added && i < std::size(kDateTextForms); ++i)
    added = AddMethod(kDateTextForms[i].name, *this, 0, new CDateTextFunctor(this, &kDateTextForms[i]));
  // The position of a name is its field number, so the order must match the switch in GetField and
  // the array in SetFields. "Month" at 1 yields getMonth, setMonth, getUTCMonth and setUTCMonth.
  static constexpr const char* kFieldNames[] = {"FullYear", "Month", "Date", "Hours", "Minutes", "Seconds"};
  for (const bool utc : {false, true}) {
    const std::string prefix = utc ? "UTC" : "";
    for (int field = 0; added && field < 6; ++field) {
      added = AddMethod(("get" + prefix + kFieldNames[field]).c_str(), *this, 0,
                        new CDateFieldFunctor(this, field, utc));
    }
    // Milliseconds are the same in local time and UTC, so both names share one getter.
    added = added && AddMethod(("get" + prefix + "Milliseconds").c_str(), *this, 0,
                               MakeFunctor(this, &Self::GetMilliseconds));
    for (int field = 0; added && field < 6; ++field) {
      added = AddMethod(("set" + prefix + kFieldNames[field]).c_str(), *this, -1,
                        new CDateSetterFunctor(this, field, utc));
    }
    // Field 6 is the last one, so just the first argument has an effect.
    added = added && AddMethod(("set" + prefix + "Milliseconds").c_str(), *this, -1,
                               new CDateSetterFunctor(this, 6, utc));
    if (!utc) {
      added = added && AddMethod("getTimezoneOffset", *this, 0, MakeFunctor(this, &Self::GetTimezoneOffset));
    }
  }
  return added;
}

void Bind_Date::InitialiseToNow() {
  DateNow(m_time, m_milliseconds);
  const std::time_t now = static_cast<std::time_t>(m_time);
  std::tm utcFields{};
  // In a zone one hour ahead of UTC, without daylight time, time 0 has the UTC fields 00:00; read
  // as local time they mean -3600, which becomes the offset. SetTime and SetFields do not compute
  // it again. If the breakdown fails, the offset keeps its former value.
  if (gmtime_r(&now, &utcFields) != nullptr) {
    // UTC minus local time: the UTC fields read as local time lie that far from the time.
    m_zoneOffset = static_cast<int32_t>(static_cast<int64_t>(std::mktime(&utcFields)) - m_time);
  }
}

void Bind_Date::SetFromArguments(ArgSymt& arguments) {
  // Two or more arguments are calendar fields, a single one is a time value: Date(2020) means 2020
  // seconds after the epoch, not the year. Without arguments the time stays as it was.
  if (arguments.Count() > 1) {
    SetFields(arguments, 0, false);
  } else if (arguments.Count() == 1) {
    SetTime(ArgumentAt(arguments, 0)->ToInt64());
  }
}

OBVal Bind_Date::UtcSeconds(ArgSymt& arguments) {
  // SetFields works on the object itself, so the time is saved here and put back below. The
  // changed m_calendar may stay, because GetField, SetFields and Format each break the time down
  // again before using it.
  const int64_t savedTime = m_time;
  const int savedMilliseconds = m_milliseconds;
  SetFields(arguments, 0, true);
  const int64_t seconds = m_time;
  m_time = savedTime;
  m_milliseconds = savedMilliseconds;
  // Seconds outside the 32-bit range are returned as text: 2147483648 gives "2147483648".
  if (seconds >= INT32_MIN && seconds <= INT32_MAX) return OBVal(static_cast<int>(seconds));
  return OBVal(CLunexString(std::to_string(seconds)));
}

double Bind_Date::GetTime() const { return static_cast<double>(m_time) * 1000.0 + m_milliseconds; }

void Bind_Date::SetTime(int64_t value) {
  // The size decides the unit. 1700000000 is taken as seconds; 1700000000123 as milliseconds and
  // split into 1700000000 and 123. Negative values count as seconds too.
  if (value > 2147483647) {
    m_time = value / 1000;
    m_milliseconds = static_cast<int>(value % 1000);
  } else {
    m_time = value;
    m_milliseconds = 0;
  }
}

void Bind_Date::BreakDown(bool utc) {
  const std::time_t time = static_cast<std::time_t>(m_time);
  const std::tm* done = utc ? gmtime_r(&time, &m_calendar) : localtime_r(&time, &m_calendar);
  // A time that cannot be broken down gives all-zero fields, which GetField reports as year 1900,
  // month 0, day 0.
  if (done == nullptr) m_calendar = std::tm{};
}

int Bind_Date::GetField(int field, bool utc) {
  // The breakdown is done on each call, since m_calendar may still hold another time or the other
  // zone.
  BreakDown(utc);
  switch (field) {
    case 0:
      return m_calendar.tm_year + 1900;
    case 1:
      return m_calendar.tm_mon;
    case 2:
      return m_calendar.tm_mday;
    case 3:
      return m_calendar.tm_hour;
    case 4:
      return m_calendar.tm_min;
    case 5:
      return m_calendar.tm_sec;
    default:
      // Field 6 ends here; milliseconds are kept apart from the calendar, which has whole seconds
      // only.
      return m_milliseconds;
  }
}

void Bind_Date::SetFields(ArgSymt& arguments, int start, bool utc) {
  BreakDown(utc);
  // Starts from the present fields, so those without an argument survive. The 64-bit type lets a
  // huge argument reach the range check below without being cut to a harmless-looking small
  // number.
  int64_t fields[7] = {int64_t{m_calendar.tm_year} + 1900,
                       m_calendar.tm_mon,
                       m_calendar.tm_mday,
                       m_calendar.tm_hour,
                       m_calendar.tm_min,
                       m_calendar.tm_sec,
                       m_milliseconds};
  // Arguments fill consecutive fields from start on; those past the milliseconds are ignored.
  for (int index = 0; index < arguments.Count() && start + index < 7; ++index)
    fields[start + index] = ArgumentAt(arguments, index)->ToInt64();
  // Replaced, not carried: a month of 12 is January of the same year.
  struct SRange {
    int64_t low;
    int64_t high;
    int64_t replacement;
  };
  static constexpr SRange kRanges[7] = {
      {1970, INT_MAX, 1970}, {0, 11, 0}, {1, 31, 1}, {0, 23, 0}, {0, 59, 0}, {0, 59, 0}, {0, 999, 0}};
  for (int field = 0; field < 7; ++field) {
    // A minute of 75 or of -1 becomes 0. Only the year differs at its upper end, where it is held
    // at INT_MAX. A day of 31 passes for every month, so April 31 is left to the C library, which
    // turns it into May 1.
    if (fields[field] < kRanges[field].low) fields[field] = kRanges[field].replacement;
    if (fields[field] > kRanges[field].high)
      fields[field] = field == 0 ? INT_MAX : kRanges[field].replacement;
  }
  m_calendar.tm_year = static_cast<int>(fields[0] - 1900);
  m_calendar.tm_mon = static_cast<int>(fields[1]);
  m_calendar.tm_mday = static_cast<int>(fields[2]);
  m_calendar.tm_hour = static_cast<int>(fields[3]);
  m_calendar.tm_min = static_cast<int>(fields[4]);
  m_calendar.tm_sec = static_cast<int>(fields[5]);
  // The conversion must read the fields in the same zone BreakDown wrote them in, or untouched
  // fields would shift the time by the zone offset.
  m_time = static_cast<int64_t>(utc ? timegm(&m_calendar) : std::mktime(&m_calendar));
  m_milliseconds = static_cast<int>(fields[6]);
}

CLunexString Bind_Date::Format(const CLunexString& format, bool userLocale, bool utc) {
  BreakDown(utc);
  // Only user-locale formats lose the "#" flag; a C-locale format reaches strftime_l as given.
  const std::string plain = userLocale ? DateWithoutAlternateFlag(format) : std::string(format);
  char buffer[kMaxDateTextBytes];
  const size_t length = strftime_l(buffer, sizeof buffer, plain.c_str(), &m_calendar,
                                   userLocale ? GetUserLocale() : GetCLocale());
  // 0 is also the answer for a text that does not fit: both give "".
  return CLunexString(buffer, length);
}

}  // namespace QNB
