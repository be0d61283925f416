// CODBCRecSet.cpp - the ODBC record set: statement, fetches, dynamic fields and their conversions.
//
// Column types become field types by this table (the ODBC SQL type of the result column):
//   CHAR, NUMERIC, DECIMAL, VARCHAR, WVARCHAR, BIGINT           text
//   INTEGER, SMALLINT                                            long (a short is read as long)
//   FLOAT, DOUBLE                                                double
//   REAL                                                         float
//   DATE, TIME, TIMESTAMP (ODBC 2 and 3 codes)                   date and time
//   BIT                                                          bool
//   TINYINT                                                      unsigned char
//   LONGVARCHAR, BINARY, VARBINARY, LONGVARBINARY                binary
//   anything else (WCHAR and WLONGVARCHAR among them)            none: no storage, reads empty
// Values are read with SQLGetData after every fetch, texts and binaries in pieces, so no column
// is cut at a buffer size; kODBCMaxFieldBytes bounds what one value may take.
#include "foundation/data/CODBCRecSet.h"

#include <langinfo.h>
#include <locale.h>
#include <sql.h>
#include <sqlext.h>
#include <time.h>

#include <algorithm>
#include <cctype>
#include <cfloat>
#include <climits>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <exception>
#include <iterator>

#include "foundation/FoundationLimits.h"
#include "foundation/data/CODBCConnection.h"
#include "foundation/data/internal/ODBCDiagnostics.h"
#include "foundation/data/internal/ODBCLibrary.h"
#include "foundation/log/QNLogTrace.h"

namespace {

// The piece read per SQLGetData call for texts and binaries.
constexpr size_t kODBCReadPiece = 8192;
// Names of result columns are read into this much room first; longer ones are read again.
constexpr SQLSMALLINT kODBCNameRoom = 256;

// Cursor rows that are no row index.
constexpr int32_t kODBCRowBeforeFirst = -1;
constexpr int32_t kODBCRowAfterLast = -2;
// Stands for a row that was fetched but whose index cannot be derived, such as the last row before
// the rows are counted. UpdatePosition raises m_recordCount only from an index of 0 or more, so
// these negative markers must stay below 0 and differ from one another.
constexpr int32_t kODBCRowUnknown = -3;

// Texts the fields show for dates that are no valid date.
constexpr const char* kODBCInvalidDateText = "00.00.0000";

// The "C" locale for number texts, made once, whatever the process locale.
locale_t ODBCRecCLocale() {
  // A local static is initialised once even when several threads arrive together, and the locale
  // is kept for the life of the process. newlocale can return null, which ODBCRecTextToDouble
  // tests for.
  static const locale_t cLocale = newlocale(LC_ALL_MASK, "C", static_cast<locale_t>(nullptr));
  return cLocale;
}

// The user's default locale (from the environment) for date texts; the "C" locale when the
// environment names none that is installed.
locale_t ODBCRecUserLocale() {
  static const locale_t userLocale = [] {
    locale_t made = newlocale(LC_ALL_MASK, "", static_cast<locale_t>(nullptr));
    return made != static_cast<locale_t>(nullptr) ? made : ODBCRecCLocale();
  }();
  return userLocale;
}

// The C library's decimal conversions, made defined for every input: atoi/atol give an undefined
// result when the number does not fit, strtol saturates; the result is clamped to 32 bits.
int32_t ODBCRecTextToLong(const char* text) {
  // Parsing skips leading blanks and stops at the first character that is no digit: "12abc" gives
  // 12, "abc" gives 0, and "3000000000" is clamped to 2147483647.
  const long value = std::strtol(text, nullptr, 10);
  return static_cast<int32_t>(std::clamp<long>(value, INT32_MIN, INT32_MAX));
}

// Reads the decimal point as '.' whatever the process locale, so "1.5" is 1.5 on a system that
// writes a comma, and "1,5" stops at the comma and gives 1. Without a "C" locale object it falls
// back to strtod, which follows the process locale.
double ODBCRecTextToDouble(const char* text) {
  const locale_t cLocale = ODBCRecCLocale();
  if (cLocale == static_cast<locale_t>(nullptr)) return std::strtod(text, nullptr);
  return strtod_l(text, nullptr, cLocale);
}

// A double truncated towards zero to an integer, saturated, so that the conversion is defined for
// every value (NaN gives 0).
int64_t ODBCRecTruncate(double value) {
  if (std::isnan(value)) return 0;
  // The bounds lie slightly inside the 64-bit range (2^63 is about 9.223e18), so the cast below
  // cannot see a value that does not fit. Doubles between 9.2e18 and 2^63 saturate as well.
  if (value >= 9.2e18) return INT64_MAX;
  if (value <= -9.2e18) return INT64_MIN;
  return static_cast<int64_t>(value);
}

// Narrowing double to float without undefined behaviour: out-of-range values become infinite.
float ODBCRecToFloat(double value) {
  // Infinities and NaN skip this branch, since casting them to float is defined. A finite 1e39
  // exceeds FLT_MAX and becomes infinity here.
  if (std::isfinite(value) && std::fabs(value) > static_cast<double>(FLT_MAX)) {
    return value > 0 ? HUGE_VALF : -HUGE_VALF;
  }
  return static_cast<float>(value);
}

// Looks at the first character alone and is case-sensitive: "T", "True" and "10" are true, "true",
// "yes" and "2" are false. CDBField reads and sets bools from text through this one rule, so both
// directions agree.
bool ODBCRecTextIsTrue(const CString& text) {
  const char first = text.GetAt(0);
  return first == 'T' || first == '1';
}

// The month must be 1 to 12, because it indexes the table. February has 29 days in 2000 and 2024
// but 28 in 1900, by the century rule.
int ODBCRecDaysInMonth(int year, int month) {
  static constexpr int kDays[12] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
  if (month == 2 && ((year % 4 == 0 && year % 100 != 0) || year % 400 == 0)) return 29;
  return kDays[month - 1];
}

// The window framework's date range: years 100 to 9999, a real day, a time within the day.
bool ODBCRecIsValidDate(int year, int month, int day, int hour, int minute, int second) {
  // The month is checked before ODBCRecDaysInMonth uses it as an index, so these two tests must
  // keep their order. A leap second (60) counts as invalid.
  if (year < 100 || year > 9999 || month < 1 || month > 12) return false;
  if (day < 1 || day > ODBCRecDaysInMonth(year, month)) return false;
  return hour >= 0 && hour < 24 && minute >= 0 && minute < 60 && second >= 0 && second < 60;
}

// The user's date format with four-digit years: a two-digit year would not read back.
std::string ODBCRecDateFormat() {
  std::string format = nl_langinfo_l(D_FMT, ODBCRecUserLocale());
  if (format.empty()) format = "%Y-%m-%d";
  // Turns "%d.%m.%y" into "%d.%m.%Y". The search resumes two characters on, behind the specifier
  // just changed.
  for (size_t at = format.find("%y"); at != std::string::npos; at = format.find("%y", at + 2))
    format[at + 1] = 'Y';
  return format;
}

std::string ODBCRecTimeFormat() {
  std::string format = nl_langinfo_l(T_FMT, ODBCRecUserLocale());
  if (format.empty()) format = "%H:%M:%S";
  return format;
}

// The date in the user's locale format, the time after it unless it is midnight.
CString ODBCRecFormatDate(const CDBTimestamp& date) {
  if (!ODBCRecIsValidDate(date.year, date.month, date.day, date.hour, date.minute, date.second)) {
    return kODBCInvalidDateText;
  }
  // struct tm counts years from 1900 and months from 0, so March 2024 is stored as 124 and 2. The
  // parsing functions below undo the same two offsets.
  struct tm parts = {};
  parts.tm_year = date.year - 1900;
  parts.tm_mon = date.month - 1;
  parts.tm_mday = date.day;
  parts.tm_hour = date.hour;
  parts.tm_min = date.minute;
  parts.tm_sec = date.second;
  parts.tm_isdst = -1;
  std::string format = ODBCRecDateFormat();
  if (date.hour != 0 || date.minute != 0 || date.second != 0) format += " " + ODBCRecTimeFormat();
  char buffer[256];
  const size_t length = strftime_l(buffer, sizeof buffer, format.c_str(), &parts, ODBCRecUserLocale());
  // strftime gives 0 when the text does not fit the buffer, whose content is then undefined, so
  // the buffer must not be used.
  if (length == 0) return kODBCInvalidDateText;
  return CString(buffer, static_cast<int>(length));
}

// Parses with one strptime format; the whole text must be used, except for a fraction of a second
// after the seconds and trailing blanks.
bool ODBCRecParseWith(const char* text, const std::string& format, locale_t locale, struct tm& parts) {
  // strptime sets the members its format names and leaves the others, so the clearing is what
  // makes a date without a time read as midnight, and what keeps a failed earlier format from
  // leaving values behind.
  parts = {};
  const char* end = strptime_l(text, format.c_str(), &parts, locale);
  if (end == nullptr) return false;
  // A dot counts as a fraction when a digit follows it: "2024-03-05 10:20:30.125" is accepted and
  // the .125 dropped, while "10:20:30." leaves the dot unread and fails the end test below.
  if (*end == '.' && std::isdigit(static_cast<unsigned char>(end[1])) != 0) {
    ++end;
    while (std::isdigit(static_cast<unsigned char>(*end)) != 0) ++end;
  }
  while (*end == ' ' || *end == '\t') ++end;
  return *end == '\0';
}

// A text as a date and time: the user's locale format (date and time, or the date alone), else
// ISO 8601 as data sources write it.
CDBDateTime ODBCRecParseDate(const CString& text) {
  CDBDateTime result;
  result.status = CDBDateTime::kInvalid;
  const char* start = text.GetString();
  while (*start == ' ' || *start == '\t') ++start;
  if (*start == '\0') return result;
  const std::string dateFormat = ODBCRecDateFormat();
  // The first format that uses up the whole text and gives a real date wins, so the user's own
  // order of day and month has precedence over ISO. "2024-03-05T10:20:30" fails the
  // blank-separated ISO format at the "T" and is taken by the next one.
  const std::string formats[] = {dateFormat + " " + ODBCRecTimeFormat(),
                                 dateFormat,
                                 "%Y-%m-%d %H:%M:%S",
                                 "%Y-%m-%dT%H:%M:%S",
                                 "%Y-%m-%d %H:%M",
                                 "%Y-%m-%d"};
  for (size_t i = 0; i < std::size(formats); ++i) {
    struct tm parts;
    // Entries 0 and 1 are the user's formats and may need that locale's month names; the ISO
    // entries from 2 on are read in the "C" locale. An entry added to the list must respect this
    // split at index 2.
    const locale_t locale = i < 2 ? ODBCRecUserLocale() : ODBCRecCLocale();
    if (!ODBCRecParseWith(start, formats[i], locale, parts)) continue;
    const int year = parts.tm_year + 1900;
    // strptime checks single members, not whether they fit together: "2023-02-30" can pass it with
    // day 30 and is turned down here, after which the next format gets its try.
    if (!ODBCRecIsValidDate(year, parts.tm_mon + 1, parts.tm_mday, parts.tm_hour, parts.tm_min,
                            parts.tm_sec)) {
      continue;
    }
    result.status = CDBDateTime::kValid;
    result.year = year;
    result.month = parts.tm_mon + 1;
    result.day = parts.tm_mday;
    result.hour = parts.tm_hour;
    result.minute = parts.tm_min;
    result.second = parts.tm_sec;
    return result;
  }
  return result;
}

// Seconds since 1970-01-01 (UTC) as local date and time.
CDBDateTime ODBCRecDateFromSeconds(int64_t seconds) {
  CDBDateTime result;
  result.status = CDBDateTime::kInvalid;
  // The result depends on the process time zone: 0 seconds is 1970-01-01 01:00:00 where local time
  // is one hour ahead of UTC. A count too large for a calendar year makes localtime_r return null,
  // and a year past 9999 fails the range check; both give kInvalid.
  const time_t moment = static_cast<time_t>(seconds);
  struct tm parts = {};
  if (localtime_r(&moment, &parts) == nullptr) return result;
  const int year = parts.tm_year + 1900;
  if (!ODBCRecIsValidDate(year, parts.tm_mon + 1, parts.tm_mday, parts.tm_hour, parts.tm_min, parts.tm_sec)) {
    return result;
  }
  result.status = CDBDateTime::kValid;
  result.year = year;
  result.month = parts.tm_mon + 1;
  result.day = parts.tm_mday;
  result.hour = parts.tm_hour;
  result.minute = parts.tm_min;
  result.second = parts.tm_sec;
  return result;
}

// The field type of a result column's ODBC SQL type (the table at the top of this file).
int ODBCRecVariantType(SQLSMALLINT sqlType) {
  // BIGINT, NUMERIC and DECIMAL become text so that their digits survive unrounded; AsLong on such
  // a field still clamps to 32 bits. No column type maps to kFieldTypeShort, which is why
  // ExchangeFields has no case for it. A type added here needs a matching case there.
  switch (sqlType) {
    case SQL_CHAR:
    case SQL_NUMERIC:
    case SQL_DECIMAL:
    case SQL_VARCHAR:
    case SQL_WVARCHAR:
    case SQL_BIGINT:
      return kFieldTypeText;
    case SQL_INTEGER:
    case SQL_SMALLINT:
      return kFieldTypeLong;
    case SQL_FLOAT:
    case SQL_DOUBLE:
      return kFieldTypeDouble;
    case SQL_REAL:
      return kFieldTypeFloat;
    case SQL_DATE:
    case SQL_TIME:
    case SQL_TIMESTAMP:
    case SQL_TYPE_DATE:
    case SQL_TYPE_TIME:
    case SQL_TYPE_TIMESTAMP:
      return kFieldTypeDateTime;
    case SQL_BIT:
      return kFieldTypeBool;
    case SQL_TINYINT:
      return kFieldTypeUnsignedChar;
    case SQL_LONGVARCHAR:
    case SQL_BINARY:
    case SQL_VARBINARY:
    case SQL_LONGVARBINARY:
      return kFieldTypeBinary;
    default:
      return kFieldTypeNone;
  }
}

void ODBCRecLog(const char* what, const CLunexString& detail) {
  QNLogTrace::GetInstance().Printf("[CODBCRecordset: %s: %s]\n", what, detail.c_str());
}

}  // namespace

// --- CDBField -----------------------------------------------------------------------------------

void CDBField::Reset(int type) {
  // The field stays NULL until a value has been stored and m_isNull is cleared by ExchangeFields
  // or SetValue. The name is left alone, so NullFields can wipe the values of a row while the
  // columns keep their names and types.
  m_type = type;
  m_isNull = true;
  m_number = {};
  m_number.doubleValue = 0.0;
  m_date = CDBTimestamp();
  m_text.Empty();
  m_binary.clear();
  m_textForm.Empty();
}

bool CDBField::AsBool() const {
  if (m_isNull) return false;
  switch (m_type) {
    case kFieldTypeBool:
      return m_number.boolValue;
    case kFieldTypeUnsignedChar:
      // The byte is read as a character here, as in AsChar and AsString: 49 ('1') and 84 ('T') are
      // true, the numeric value 1 is not. AsLong returns the same byte as a number.
      return m_number.charValue == 'T' || m_number.charValue == '1';
    case kFieldTypeShort:
      return m_number.shortValue != 0;
    case kFieldTypeLong:
      return m_number.longValue != 0;
    case kFieldTypeFloat:
      return m_number.floatValue != 0.0F;
    case kFieldTypeDouble:
      return m_number.doubleValue != 0.0;
    case kFieldTypeText:
      return ODBCRecTextIsTrue(m_text);
    default:
      return false;
  }
}

char CDBField::AsChar() const {
  // A NULL field answers a blank, while GetChar answers a NUL character for a column that does not
  // exist, so a caller can tell the two apart.
  if (m_isNull) return ' ';
  switch (m_type) {
    case kFieldTypeBool:
      return m_number.boolValue ? 'T' : 'F';
    case kFieldTypeUnsignedChar:
      return static_cast<char>(m_number.charValue);
    case kFieldTypeShort:
      return static_cast<char>(m_number.shortValue & 0xFF);
    case kFieldTypeLong:
      return static_cast<char>(m_number.longValue & 0xFF);
    case kFieldTypeFloat:
      // Truncates and then keeps the low eight bits: 321.7 becomes 321, then 65, which is 'A'.
      return static_cast<char>(ODBCRecTruncate(m_number.floatValue) & 0xFF);
    case kFieldTypeDouble:
      return static_cast<char>(ODBCRecTruncate(m_number.doubleValue) & 0xFF);
    case kFieldTypeText:
      return m_text.IsEmpty() ? ' ' : m_text.GetAt(0);
    default:
      return ' ';
  }
}

// Keeps the low 16 bits of AsLong, so it wraps where AsLong saturates: 70000 comes back as 4464.
int16_t CDBField::AsShort() const { return static_cast<int16_t>(AsLong()); }

// Fractions are cut towards zero and values that do not fit saturate: 2.9 gives 2, -2.9 gives -2,
// 3e9 gives 2147483647. Dates, binaries and untyped fields give 0, the same as a NULL, so a caller
// that must tell them apart has to look at m_isNull or the type.
int32_t CDBField::AsLong() const {
  if (m_isNull) return 0;
  switch (m_type) {
    case kFieldTypeBool:
      return m_number.boolValue ? 1 : 0;
    case kFieldTypeUnsignedChar:
      return m_number.charValue;
    case kFieldTypeShort:
      return m_number.shortValue;
    case kFieldTypeLong:
      return m_number.longValue;
    case kFieldTypeFloat:
      return static_cast<int32_t>(
          std::clamp<int64_t>(ODBCRecTruncate(m_number.floatValue), INT32_MIN, INT32_MAX));
    case kFieldTypeDouble:
      return static_cast<int32_t>(
          std::clamp<int64_t>(ODBCRecTruncate(m_number.doubleValue), INT32_MIN, INT32_MAX));
    case kFieldTypeText:
      return ODBCRecTextToLong(m_text.GetString());
    default:
      return 0;
  }
}

float CDBField::AsFloat() const { return ODBCRecToFloat(AsDouble()); }

double CDBField::AsDouble() const {
  if (m_isNull) return 0.0;
  switch (m_type) {
    case kFieldTypeBool:
      return m_number.boolValue ? 1.0 : 0.0;
    case kFieldTypeUnsignedChar:
      return m_number.charValue;
    case kFieldTypeShort:
      return m_number.shortValue;
    case kFieldTypeLong:
      return m_number.longValue;
    case kFieldTypeFloat:
      return m_number.floatValue;
    case kFieldTypeDouble:
      return m_number.doubleValue;
    case kFieldTypeText:
      return ODBCRecTextToDouble(m_text.GetString());
    default:
      return 0.0;
  }
}

// Builds the text in m_textForm and returns a reference to it, which the next AsString or Reset of
// this field overwrites. NULL is tested for doubles alone: a NULL long still holds the zero from
// Reset and reads "0", a NULL bool reads "F", a NULL double reads empty.
const CString& CDBField::AsString() {
  switch (m_type) {
    case kFieldTypeBool:
      m_textForm = m_number.boolValue ? "T" : "F";
      break;
    case kFieldTypeUnsignedChar:
      // A zero byte gives an empty text rather than a text holding one NUL character.
      if (m_number.charValue == 0) {
        m_textForm.Empty();
      } else {
        m_textForm = CString(static_cast<char>(m_number.charValue));
      }
      break;
    case kFieldTypeShort:
      m_textForm.Format("%hd", m_number.shortValue);
      break;
    case kFieldTypeLong:
      m_textForm.Format("%ld", static_cast<long>(m_number.longValue));
      break;
    case kFieldTypeFloat:
      // "%f" writes six decimals, so 1.5 reads "1.500000". Doubles use "%g" with six significant
      // digits, so 1234567.0 reads "1.23457e+06"; code that needs the exact number should take
      // AsDouble instead of this text.
      m_textForm.Format("%f", static_cast<double>(m_number.floatValue));
      break;
    case kFieldTypeDouble:
      if (m_isNull) {
        m_textForm.Empty();
      } else {
        m_textForm.Format("%g", m_number.doubleValue);
      }
      break;
    case kFieldTypeDateTime:
      m_textForm = ODBCRecFormatDate(m_date);
      break;
    case kFieldTypeText:
      m_textForm = m_text;
      break;
    case kFieldTypeBinary:
      m_textForm = CString(std::string_view(m_binary));
      break;
    default:
      m_textForm.Empty();
      break;
  }
  return m_textForm;
}

CDBDateTime CDBField::AsDate() const {
  CDBDateTime result;
  // NULL and untyped fields return the default-constructed result, while a type that cannot hold a
  // date is marked kInvalid in the default case below. Numbers are taken as seconds since 1970.
  if (m_isNull || m_type == kFieldTypeNone) return result;
  switch (m_type) {
    case kFieldTypeShort:
      return ODBCRecDateFromSeconds(m_number.shortValue);
    case kFieldTypeLong:
      return ODBCRecDateFromSeconds(m_number.longValue);
    case kFieldTypeFloat:
      return ODBCRecDateFromSeconds(ODBCRecTruncate(m_number.floatValue));
    case kFieldTypeDouble:
      return ODBCRecDateFromSeconds(ODBCRecTruncate(m_number.doubleValue));
    case kFieldTypeDateTime:
      // The parts are copied even when they form no real date, so callers must look at the status
      // before they use them.
      result.status =
          ODBCRecIsValidDate(m_date.year, m_date.month, m_date.day, m_date.hour, m_date.minute, m_date.second)
              ? CDBDateTime::kValid
              : CDBDateTime::kInvalid;
      result.year = m_date.year;
      result.month = m_date.month;
      result.day = m_date.day;
      result.hour = m_date.hour;
      result.minute = m_date.minute;
      result.second = m_date.second;
      return result;
    case kFieldTypeText:
      return ODBCRecParseDate(m_text);
    default:
      result.status = CDBDateTime::kInvalid;
      return result;
  }
}

// Numbers come back as their bits, dates, texts and binaries as the address of the member that
// holds them. Such an address is good while the field object lives, and what it points to changes
// with the next fetch. NULL is not reported: a NULL number gives 0 and a NULL text still gives an
// address.
uint64_t CDBField::GetValueWord() const {
  switch (m_type) {
    case kFieldTypeBool:
      return m_number.boolValue ? 1U : 0U;
    case kFieldTypeUnsignedChar:
      return m_number.charValue;
    case kFieldTypeShort:
      // Going through the unsigned type keeps the upper bits zero: a short of -1 gives 65535, not
      // a word full of ones. The long case does the same with 32 bits.
      return static_cast<uint16_t>(m_number.shortValue);
    case kFieldTypeLong:
      return static_cast<uint32_t>(m_number.longValue);
    case kFieldTypeFloat: {
      uint32_t bits = 0;
      // memcpy takes the bit pattern without converting the number: 1.0F gives 0x3F800000, not 1.
      std::memcpy(&bits, &m_number.floatValue, sizeof bits);
      return bits;
    }
    case kFieldTypeDouble: {
      uint64_t bits = 0;
      std::memcpy(&bits, &m_number.doubleValue, sizeof bits);
      return bits;
    }
    case kFieldTypeDateTime:
      return reinterpret_cast<uintptr_t>(&m_date);
    case kFieldTypeText:
      return reinterpret_cast<uintptr_t>(&m_text);
    case kFieldTypeBinary:
      return reinterpret_cast<uintptr_t>(&m_binary);
    default:
      return 0;
  }
}

void CDBField::SetValue(const CString& text) {
  // Changes the value held in memory and sends nothing to the data source; the next fetch resets
  // the field and overwrites it. The text is converted to the field's existing type, and
  // m_textForm needs no update because AsString rebuilds it on each call.
  switch (m_type) {
    case kFieldTypeBool:
      m_number.boolValue = ODBCRecTextIsTrue(text);
      break;
    case kFieldTypeUnsignedChar:
      m_number.charValue = static_cast<uint8_t>(text.GetAt(0));
      break;
    case kFieldTypeShort:
      m_number.shortValue = static_cast<int16_t>(ODBCRecTextToLong(text.GetString()));
      break;
    case kFieldTypeLong:
      m_number.longValue = ODBCRecTextToLong(text.GetString());
      break;
    case kFieldTypeFloat:
      m_number.floatValue = ODBCRecToFloat(ODBCRecTextToDouble(text.GetString()));
      break;
    case kFieldTypeDouble:
      m_number.doubleValue = ODBCRecTextToDouble(text.GetString());
      break;
    case kFieldTypeDateTime: {
      const CDBDateTime parsed = ODBCRecParseDate(text);
      // A text that is no date leaves a record that is no date either; it shows as such.
      m_date = CDBTimestamp();
      // An unreadable date text still reaches the end of the method and clears m_isNull, so the
      // field then counts as filled with a date that is not valid, not as NULL.
      if (parsed.IsValid()) {
        m_date.year = parsed.year;
        m_date.month = parsed.month;
        m_date.day = parsed.day;
        m_date.hour = parsed.hour;
        m_date.minute = parsed.minute;
        m_date.second = parsed.second;
      }
      break;
    }
    case kFieldTypeText:
      m_text = text;
      break;
    default:
      return;  // binary and untyped fields keep what they have
  }
  m_isNull = false;
}

// --- CODBCRecordset: opening and closing --------------------------------------------------------

CODBCRecordset::CODBCRecordset() = default;

CODBCRecordset::~CODBCRecordset() {
  try {
    Clear();
  } catch (...) {
    // Only logging can throw here; the statement is freed before it logs.
  }
}

// Stores the message here and on the connection, so either can be asked for it. It does not touch
// m_moveFailed or m_eof: callers that must stop set those themselves, and BindFields and
// ExchangeFields report through it and carry on.
void CODBCRecordset::Fail(const char* where, const CLunexString& message) {
  m_lastError = message;
  if (m_connection != nullptr) m_connection->SetLastError(message);
  ODBCRecLog(where, message);
}

bool CODBCRecordset::Open(CDBConnection*, bool, const char*) {
  Fail("Open", "opening with the keep-qualified-names flag is not supported");
  return false;
}

bool CODBCRecordset::Open(CDBConnection* connection, const char* query, int openType, uint32_t options) {
  try {
    // The cast gives null both for a null connection and for a connection of another class, so one
    // test covers both.
    auto* odbcConnection = dynamic_cast<CODBCConnection*>(connection);
    if (odbcConnection == nullptr || !odbcConnection->IsOpen()) {
      Clear();
      // Cleared before Fail, so that the message is not written as the last error of the
      // connection used before. It has to come after Clear, which needs the pointer to sign off
      // there.
      m_connection = nullptr;
      Fail("Open", "the connection is no open ODBC connection");
      return false;
    }
    // Clear gives the statement back to the connection it came from before another one is taken.
    Clear();
    m_connection = odbcConnection;
    return Open(openType, query, options);
  } catch (const std::exception& error) {
    Fail("Open", error.what());
  } catch (...) {
    Fail("Open", "unknown failure");
  }
  Clear();
  return false;
}

bool CODBCRecordset::Open(int openType, const char* query, uint32_t options) {
  try {
    // Runs a query on the connection already set, which is how a record set is reopened.
    // CloseStatement, unlike Clear, keeps the connection and the field objects, so BindFields can
    // use them again.
    CloseStatement();
    m_lastError.Empty();
    if (m_connection == nullptr || !m_connection->IsOpen()) {
      Fail("Open", "no open connection to reopen on");
      return false;
    }
    if (query == nullptr) {
      Fail("Open", "no query");
      return false;
    }
    SQLULEN cursorType = SQL_CURSOR_STATIC;
    switch (openType) {
      case kRecSetDefaultOpenType:
      case kODBCOpenSnapshot:
        cursorType = SQL_CURSOR_STATIC;
        break;
      case kODBCOpenDynaset:
        cursorType = SQL_CURSOR_KEYSET_DRIVEN;
        break;
      case kODBCOpenForwardOnly:
        cursorType = SQL_CURSOR_FORWARD_ONLY;
        break;
      case kODBCOpenDynamic:
        cursorType = SQL_CURSOR_DYNAMIC;
        break;
      default: {
        CLunexString message;
        message.Format("unknown open type %d", openType);
        Fail("Open", message);
        return false;
      }
    }
    const size_t queryLength = std::strlen(query);
    if (queryLength > static_cast<size_t>(INT_MAX)) {
      Fail("Open", "the query is too long");
      return false;
    }
    // ExecDirect takes a pointer to non-const characters, so the query is handed over as a private
    // copy.
    std::vector<SQLCHAR> text(query, query + queryLength);
    text.push_back('\0');

    SQLHSTMT statement = SQL_NULL_HSTMT;
    const auto connectionHandle = static_cast<SQLHDBC>(m_connection->GetNativeHandle());
    if (!SQL_SUCCEEDED(ODBCCalls().AllocHandle(SQL_HANDLE_STMT, connectionHandle, &statement))) {
      Fail("Open", ODBCDiagnosticText(SQL_HANDLE_DBC, connectionHandle, "no statement can be allocated"));
      return false;
    }
    // From here CloseStatement can free the handle, so the failure paths below need just that one
    // call. Registering right away lets CODBCConnection::Close take the statement back before it
    // disconnects.
    m_statement = statement;
    m_connection->RegisterRecordset(this);

    // Either side can make the result read-only: the option given here or the connection. Delete
    // tests this flag itself and does not rely on the driver to refuse. The attributes that follow
    // must be set before ExecDirect, since a cursor's type and concurrency are fixed once it is
    // open.
    m_readOnly = (options & kODBCOptionReadOnly) != 0 || m_connection->IsReadOnly();
    if (m_readOnly) {
      ODBCCalls().SetStmtAttr(statement, SQL_ATTR_CONCURRENCY,
                              reinterpret_cast<SQLPOINTER>(SQL_CONCUR_READ_ONLY), 0);
    }
    // A driver may choose another cursor than asked (it says so with a warning); what it chose
    // decides whether the result can scroll.
    ODBCCalls().SetStmtAttr(statement, SQL_ATTR_CURSOR_TYPE, reinterpret_cast<SQLPOINTER>(cursorType), 0);
    SQLULEN actualCursor = SQL_CURSOR_FORWARD_ONLY;
    // When the driver does not tell which cursor it chose, the result is treated as forward-only,
    // the one kind of movement that each cursor type supports.
    if (!SQL_SUCCEEDED(ODBCCalls().GetStmtAttr(statement, SQL_ATTR_CURSOR_TYPE, &actualCursor, 0, nullptr))) {
      actualCursor = SQL_CURSOR_FORWARD_ONLY;
    }
    m_forwardOnly = actualCursor == SQL_CURSOR_FORWARD_ONLY;

    const SQLRETURN rc = ODBCCalls().ExecDirect(statement, text.data(), static_cast<SQLINTEGER>(queryLength));
    // SQL_NO_DATA means the statement ran and touched no row. It is no failure; Move then finds no
    // result columns and reports the end.
    if (!SQL_SUCCEEDED(rc) && rc != SQL_NO_DATA) {
      Fail("Open", ODBCDiagnosticText(SQL_HANDLE_STMT, statement, "the query failed"));
      CloseStatement();
      return false;
    }
    // Puts the state before the first row and fetches once, so a caller starts on row 0 without
    // moving. With rows, m_row goes from -1 to 0 and m_recordCount to 1; an empty result ends with
    // m_eof set, a complete count of 0, and Open still returns true.
    m_bindNeeded = true;
    m_eof = false;
    m_row = kODBCRowBeforeFirst;
    m_recordCount = 0;
    m_countComplete = false;
    Move(1, kMoveNext);
    // Move returns nothing, and both an empty result and a failed fetch set m_eof; this flag is
    // what separates them.
    if (m_moveFailed) {
      CloseStatement();
      return false;
    }
    return true;
  } catch (const std::exception& error) {
    Fail("Open", error.what());
  } catch (...) {
    Fail("Open", "unknown failure");
  }
  CloseStatement();
  return false;
}

void CODBCRecordset::CloseStatement() {
  // Safe to repeat: once the handle is null, freeing and signing off are skipped and just the
  // state is reset. m_connection stays set, so a later Open without a connection argument still
  // works. NullFields then makes old values unreadable through the getters while keeping the
  // types.
  if (m_statement != nullptr) {
    ODBCCalls().FreeHandle(SQL_HANDLE_STMT, static_cast<SQLHSTMT>(m_statement));
    m_statement = nullptr;
    if (m_connection != nullptr) m_connection->UnregisterRecordset(this);
  }
  m_eof = true;
  m_row = kODBCRowUnknown;
  m_recordCount = 0;
  m_countComplete = false;
  m_bindNeeded = false;
  NullFields();
}

void CODBCRecordset::ReleaseStatement() {
  // Called by CODBCConnection::Close, which has already emptied its set of record sets. The handle
  // is freed here and the connection pointer dropped before Clear, so CloseStatement finds no
  // statement and does not call back into the closing connection. Afterwards the record set reads
  // as empty and cannot be reopened without a connection.
  if (m_statement != nullptr) {
    ODBCCalls().FreeHandle(SQL_HANDLE_STMT, static_cast<SQLHSTMT>(m_statement));
    m_statement = nullptr;
  }
  m_connection = nullptr;
  Clear();
}

void CODBCRecordset::Clear() {
  // The statement goes first because CloseStatement still resets the fields. Deleting them
  // afterwards ends the life of each pointer that GetField or GetValueWord gave out.
  CloseStatement();
  m_fields.clear();
  m_nameMap.clear();
  m_columnCount = 0;
}

// --- fields --------------------------------------------------------------------------------------

void CODBCRecordset::BindFields() {
  // Runs once per executed query, on the first Move. When the columns cannot be counted the error
  // is recorded and the count taken as 0, which Move treats as a statement without rows.
  m_nameMap.clear();
  SQLSMALLINT columnCount = 0;
  const auto statement = static_cast<SQLHSTMT>(m_statement);
  if (!SQL_SUCCEEDED(ODBCCalls().NumResultCols(statement, &columnCount)) || columnCount < 0) {
    Fail("BindFields",
         ODBCDiagnosticText(SQL_HANDLE_STMT, statement, "the result columns cannot be counted"));
    columnCount = 0;
  }
  m_columnCount = columnCount;
  // Field objects are reused while there are enough of them: after a query with five columns, one
  // with three uses the first three and leaves two idle, and one with six recreates the whole set.
  // Loops and lookups must therefore go by m_columnCount, not by the size of m_fields.
  if (m_fields.size() < static_cast<size_t>(columnCount)) {
    m_fields.clear();
    m_fields.reserve(static_cast<size_t>(columnCount));
    for (SQLSMALLINT i = 0; i < columnCount; ++i) m_fields.push_back(std::make_unique<CDBField>());
  }
  std::vector<SQLCHAR> name(static_cast<size_t>(kODBCNameRoom));
  for (SQLSMALLINT i = 0; i < columnCount; ++i) {
    CDBField& field = *m_fields[static_cast<size_t>(i)];
    SQLSMALLINT nameLength = 0;
    SQLSMALLINT sqlType = 0;
    SQLULEN columnSize = 0;
    SQLSMALLINT decimals = 0;
    SQLSMALLINT nullable = 0;
    SQLRETURN rc = ODBCCalls().DescribeCol(statement, static_cast<SQLUSMALLINT>(i + 1), name.data(),
                                           static_cast<SQLSMALLINT>(name.size()), &nameLength, &sqlType,
                                           &columnSize, &decimals, &nullable);
    // The reported length excludes the NUL, so a length equal to the room already means a cut
    // name: 255 characters fit into 256, a name of 256 is read again with 257. The larger buffer
    // then serves the remaining columns too.
    if (SQL_SUCCEEDED(rc) && nameLength >= static_cast<SQLSMALLINT>(name.size())) {
      name.resize(static_cast<size_t>(nameLength) + 1);
      rc = ODBCCalls().DescribeCol(statement, static_cast<SQLUSMALLINT>(i + 1), name.data(),
                                   static_cast<SQLSMALLINT>(name.size()), &nameLength, &sqlType, &columnSize,
                                   &decimals, &nullable);
    }
    CString fieldName;
    if (SQL_SUCCEEDED(rc)) {
      fieldName = CString(reinterpret_cast<const char*>(name.data()));
    } else {
      Fail("BindFields",
           ODBCDiagnosticText(SQL_HANDLE_STMT, statement, "a result column cannot be described"));
      // Maps to kFieldTypeNone, so the column keeps its number and a name entry but reads empty,
      // and the columns after it are not shifted.
      sqlType = SQL_UNKNOWN_TYPE;
    }
    field.Reset(ODBCRecVariantType(sqlType));
    // Names are kept in upper case because GetFieldNr looks them up that way. Repeated names get
    // the first free number from 2 on: three columns "id" become ID, ID2 and ID3. A real column
    // "id2" arriving after that finds its name taken and becomes ID22.
    fieldName.MakeUpper();
    std::string unique = fieldName.Str();
    for (int suffix = 2; m_nameMap.count(unique) != 0; ++suffix)
      unique = fieldName.Str() + std::to_string(suffix);
    field.m_name = CString(unique);
    m_nameMap[unique] = i;
  }
}

void CODBCRecordset::NullFields() {
  // Tests both limits because BindFields sets m_columnCount before it fills m_fields; an exception
  // between the two leaves fewer fields than columns.
  for (int16_t i = 0; i < m_columnCount && static_cast<size_t>(i) < m_fields.size(); ++i) {
    m_fields[static_cast<size_t>(i)]->Reset(m_fields[static_cast<size_t>(i)]->m_type);
  }
}

void CODBCRecordset::ExchangeFields() {
  const auto statement = static_cast<SQLHSTMT>(m_statement);
  // Reads the columns in ascending order, which many drivers demand for SQLGetData. Each field is
  // reset first, so a value that cannot be read does not leave the previous row's value in place.
  for (int16_t i = 0; i < m_columnCount; ++i) {
    CDBField& field = *m_fields[static_cast<size_t>(i)];
    const int type = field.m_type;
    field.Reset(type);
    if (type == kFieldTypeNone) continue;
    const auto column = static_cast<SQLUSMALLINT>(i + 1);
    SQLLEN indicator = 0;
    SQLRETURN rc = SQL_SUCCESS;
    switch (type) {
      case kFieldTypeBool: {
        SQLCHAR bit = 0;
        rc = ODBCCalls().GetData(statement, column, SQL_C_BIT, &bit, sizeof bit, &indicator);
        field.m_number.boolValue = bit != 0;
        break;
      }
      case kFieldTypeUnsignedChar: {
        SQLCHAR value = 0;
        rc = ODBCCalls().GetData(statement, column, SQL_C_UTINYINT, &value, sizeof value, &indicator);
        field.m_number.charValue = value;
        break;
      }
      case kFieldTypeLong: {
        SQLINTEGER value = 0;
        rc = ODBCCalls().GetData(statement, column, SQL_C_SLONG, &value, sizeof value, &indicator);
        field.m_number.longValue = value;
        break;
      }
      case kFieldTypeFloat: {
        SQLREAL value = 0;
        rc = ODBCCalls().GetData(statement, column, SQL_C_FLOAT, &value, sizeof value, &indicator);
        field.m_number.floatValue = value;
        break;
      }
      case kFieldTypeDouble: {
        SQLDOUBLE value = 0;
        rc = ODBCCalls().GetData(statement, column, SQL_C_DOUBLE, &value, sizeof value, &indicator);
        field.m_number.doubleValue = value;
        break;
      }
      case kFieldTypeDateTime: {
        SQL_TIMESTAMP_STRUCT value = {};
        // The driver converts pure date and time columns to a timestamp as well; a date gets
        // midnight as its time. The fraction is kept in m_date, but AsString and AsDate do not
        // pass it on.
        rc = ODBCCalls().GetData(statement, column, SQL_C_TYPE_TIMESTAMP, &value, sizeof value, &indicator);
        field.m_date.year = value.year;
        field.m_date.month = value.month;
        field.m_date.day = value.day;
        field.m_date.hour = value.hour;
        field.m_date.minute = value.minute;
        field.m_date.second = value.second;
        field.m_date.fraction = value.fraction;
        break;
      }
      case kFieldTypeText:
      case kFieldTypeBinary: {
        // Texts come with a terminating NUL in each piece, binaries without.
        const bool isText = type == kFieldTypeText;
        const SQLSMALLINT cType = isText ? SQL_C_CHAR : SQL_C_BINARY;
        const size_t room = isText ? kODBCReadPiece - 1 : kODBCReadPiece;
        std::string value;
        std::vector<char> piece(kODBCReadPiece);
        bool cut = false;
        // Each call continues where the last one stopped, and the indicator gives the length left
        // before that call. A text of 20000 bytes comes in three pieces: 20000 left gives 8191,
        // 11809 left gives 8191, and 3618 left gives 3618 with SQL_SUCCESS, which ends the loop.
        // One byte per piece is the NUL, hence the smaller room for texts.
        for (;;) {
          rc = ODBCCalls().GetData(statement, column, cType, piece.data(), static_cast<SQLLEN>(piece.size()),
                                   &indicator);
          // The value had already been delivered in full, so this is the normal end and must not
          // reach the error branch below.
          if (rc == SQL_NO_DATA) {
            rc = SQL_SUCCESS;
            break;
          }
          if (!SQL_SUCCEEDED(rc) || indicator == SQL_NULL_DATA) break;
          const size_t got =
              indicator == SQL_NO_TOTAL || indicator < 0 || static_cast<size_t>(indicator) > room
                  ? room
                  : static_cast<size_t>(indicator);
          // value never grows past the limit, so the subtraction below cannot go below zero, and
          // the part still missing is shorter than the piece. A value cut here is kept with
          // exactly kODBCMaxFieldBytes bytes; rc is still a success, so the field is not made
          // NULL.
          if (value.size() + got > kODBCMaxFieldBytes) {
            value.append(piece.data(), kODBCMaxFieldBytes - value.size());
            cut = true;
            break;
          }
          value.append(piece.data(), got);
          if (rc == SQL_SUCCESS) break;
        }
        if (cut) {
          CLunexString message;
          message.Format("the value of %s is longer than %zu bytes and was cut", field.m_name.GetString(),
                         kODBCMaxFieldBytes);
          Fail("ExchangeFields", message);
        }
        if (isText) {
          field.m_text = CString(std::string_view(value));
        } else {
          field.m_binary = std::move(value);
        }
        break;
      }
      default:
        break;
    }
    // An unreadable column turns into NULL and its message is recorded, but m_moveFailed stays
    // false: the row counts as fetched and the other columns are still read.
    if (!SQL_SUCCEEDED(rc)) {
      CLunexString message = ODBCDiagnosticText(SQL_HANDLE_STMT, statement, "the value cannot be read");
      message = CLunexString(field.m_name.Str()) + ": " + message;
      field.Reset(type);
      Fail("ExchangeFields", message);
      continue;
    }
    if (indicator == SQL_NULL_DATA) {
      field.Reset(type);
      continue;
    }
    field.m_isNull = false;
  }
}

// --- moving ---------------------------------------------------------------------------------------

void CODBCRecordset::Move(int32_t n, int16_t direction) {
  // The outcome is left in two flags. A row clears m_eof, the end of the result sets m_eof, and a
  // failed fetch sets m_eof and m_moveFailed. A refused move (unknown direction, or not the next
  // row on a forward-only result) sets m_moveFailed alone and keeps the current row and its
  // values.
  m_moveFailed = false;
  try {
    if (m_statement == nullptr) {
      m_eof = true;
      return;
    }
    // The columns are described here, after the statement has run and before the first fetch,
    // since ExchangeFields needs the field types. The flag is set again by each Open.
    if (m_bindNeeded) {
      BindFields();
      m_bindNeeded = false;
    }
    if (m_columnCount == 0) {
      // A statement without a result (an update run through a record set) has no rows.
      m_eof = true;
      m_row = kODBCRowAfterLast;
      m_countComplete = true;
      return;
    }
    SQLSMALLINT orientation = SQL_FETCH_NEXT;
    SQLLEN offset = 0;
    switch (direction) {
      case kMoveNext:
        orientation = SQL_FETCH_NEXT;
        break;
      case kMoveFirst:
        orientation = SQL_FETCH_FIRST;
        break;
      case kMoveLast:
        orientation = SQL_FETCH_LAST;
        break;
      case kMovePrevious:
        orientation = SQL_FETCH_PRIOR;
        break;
      case kMoveAbsolute:
        // Rows are numbered from 0 here and from 1 in ODBC; negative rows count from the end.
        orientation = SQL_FETCH_ABSOLUTE;
        // Row 0 asks ODBC for row 1 and row 4 for row 5, while -1 is passed on unchanged and means
        // the last row.
        offset = n >= 0 ? static_cast<SQLLEN>(n) + 1 : static_cast<SQLLEN>(n);
        break;
      case kMoveRelative:
        orientation = SQL_FETCH_RELATIVE;
        offset = n;
        break;
      default: {
        CLunexString message;
        message.Format("unknown move direction %d", static_cast<int>(direction));
        Fail("Move", message);
        m_moveFailed = true;
        return;
      }
    }
    if (m_forwardOnly && orientation != SQL_FETCH_NEXT) {
      Fail("Move", "a forward-only result moves only to the next row");
      m_moveFailed = true;
      return;
    }
    const auto statement = static_cast<SQLHSTMT>(m_statement);
    const SQLRETURN rc = ODBCCalls().FetchScroll(statement, orientation, offset);
    if (rc == SQL_NO_DATA) {
      // Must see the old m_row, because what "no data" says about the number of rows depends on
      // where the move began.
      UpdatePosition(orientation, offset, false);
      m_eof = true;
      NullFields();
      return;
    }
    if (!SQL_SUCCEEDED(rc)) {
      Fail("Move", ODBCDiagnosticText(SQL_HANDLE_STMT, statement, "the fetch failed"));
      m_moveFailed = true;
      m_eof = true;
      // After a failed fetch the cursor's place is not defined, so later moves must not calculate
      // from the old index.
      m_row = kODBCRowUnknown;
      NullFields();
      return;
    }
    UpdatePosition(orientation, offset, true);
    m_eof = false;
    ExchangeFields();
  } catch (const std::exception& error) {
    Fail("Move", error.what());
    m_moveFailed = true;
    m_eof = true;
    m_row = kODBCRowUnknown;
  } catch (...) {
    Fail("Move", "unknown failure");
    m_moveFailed = true;
    m_eof = true;
    m_row = kODBCRowUnknown;
  }
}

void CODBCRecordset::UpdatePosition(int16_t orientation, int64_t offset, bool gotRow) {
  // Works in 64 bits so that adding an offset cannot overflow; a sum outside the 32-bit row range
  // is turned into kODBCRowUnknown further down.
  const int64_t before = m_row;
  const int64_t total = m_recordCount;
  int64_t after = kODBCRowUnknown;
  if (gotRow) {
    switch (orientation) {
      case SQL_FETCH_NEXT:
        // From before the start the next row is 0, from row 4 it is 5, and from an unknown row it
        // stays unknown.
        after = before == kODBCRowBeforeFirst ? 0 : before >= 0 ? before + 1 : kODBCRowUnknown;
        break;
      case SQL_FETCH_PRIOR:
        if (before > 0) {
          after = before - 1;
        } else if (before == kODBCRowAfterLast && m_countComplete) {
          after = total - 1;
        }
        break;
      case SQL_FETCH_FIRST:
        after = 0;
        break;
      case SQL_FETCH_LAST:
        // The fetch does not tell which number the last row has, so the index is known only if an
        // earlier pass counted the rows.
        if (m_countComplete) after = total - 1;
        break;
      case SQL_FETCH_ABSOLUTE:
        // A positive offset is ODBC's number from 1, so 5 is row 4. A negative one counts from the
        // end and needs the total: with 10 rows, -1 is row 9.
        if (offset > 0) {
          after = offset - 1;
        } else if (m_countComplete) {
          after = total + offset;
        }
        break;
      case SQL_FETCH_RELATIVE:
        if (before >= 0) {
          after = before + offset;
        } else if (before == kODBCRowBeforeFirst) {
          // Before the start behaves like index -1: a relative move by 1 lands on row 0. After the
          // end behaves like index total: with 10 rows, -1 lands on row 9.
          after = offset - 1;
        } else if (before == kODBCRowAfterLast && m_countComplete) {
          after = total + offset;
        }
        break;
      default:
        break;
    }
    if (after < 0 || after >= INT32_MAX) after = kODBCRowUnknown;
    m_row = static_cast<int32_t>(after);
    // The count is the highest row seen plus one. Reaching row 4 makes it at least 5, and moving
    // back does not lower it.
    if (m_row >= 0) m_recordCount = std::max(m_recordCount, m_row + 1);
    return;
  }
  // No row: past the end when moving forward, before the start when moving back. A forward step
  // from a known row (or from the start) that finds nothing has seen every row.
  bool forward = true;
  switch (orientation) {
    case SQL_FETCH_PRIOR:
      forward = false;
      break;
    case SQL_FETCH_ABSOLUTE:
    case SQL_FETCH_RELATIVE:
      forward = offset > 0;
      break;
    default:
      break;
  }
  // When the step after row 9 finds nothing, the count is 10 and complete. From before the start
  // it is complete at 0. From an unknown row the end proves nothing about the count, so it stays
  // as it is.
  if (orientation == SQL_FETCH_NEXT && (before >= 0 || before == kODBCRowBeforeFirst)) {
    m_countComplete = true;
    if (before >= 0) m_recordCount = std::max<int32_t>(m_recordCount, static_cast<int32_t>(before + 1));
  }
  if (orientation == SQL_FETCH_FIRST || orientation == SQL_FETCH_LAST) {
    // No first or last row: the result is empty.
    m_countComplete = true;
    m_recordCount = 0;
  }
  m_row = forward ? kODBCRowAfterLast : kODBCRowBeforeFirst;
}

// Gives the rows seen so far, not the size of the result: directly after opening a result with
// rows it is 1.
int32_t CODBCRecordset::GetCount() { return m_recordCount; }

int32_t CODBCRecordset::GetNumRecs() {
  // A forward-only result cannot be rewound after counting, so it answers with the rows seen so
  // far. Otherwise the whole result is walked, which leaves the record set at the end; call GoTop
  // before reading again. With three rows count goes 1, 2, 3 and the fourth step ends the loop. An
  // empty result gives -1, not 0.
  if (m_forwardOnly) return GetCount();
  GoTop();
  if (IsEof()) return -1;
  int32_t count = 1;
  for (;;) {
    Next();
    if (IsEof()) break;
    if (count == INT32_MAX) break;
    ++count;
  }
  return count;
}

int32_t CODBCRecordset::GetPosition() { return -1; }

int16_t CODBCRecordset::GetNumFields() { return m_columnCount; }

void CODBCRecordset::GoTop() {
  // Does nothing where the move could not succeed, so m_moveFailed and the last error are not
  // disturbed: a forward-only result stays on its current row, and a result with no row seen stays
  // at its end.
  if (m_forwardOnly || m_recordCount == 0) return;
  Move(0, kMoveFirst);
}

void CODBCRecordset::MoveNext() { Move(1, kMoveNext); }

void CODBCRecordset::Next() { Move(1, kMoveNext); }

// A negative n goes back. On a forward-only result even Skip(1) is refused, because it is a
// relative fetch; use Next there.
void CODBCRecordset::Skip(int32_t n) { Move(n, kMoveRelative); }

void CODBCRecordset::Delete() {
  try {
    if (m_statement == nullptr || m_eof) return;
    if (m_readOnly) {
      Fail("Delete", "the record set is read-only");
      return;
    }
    const auto statement = static_cast<SQLHSTMT>(m_statement);
    // Row 1 is counted within the fetched rowset, not within the result. A rowset holds one row by
    // default and no other size is set here, so it is the current row. The record set does not
    // move on, and m_recordCount keeps its value.
    if (!SQL_SUCCEEDED(ODBCCalls().SetPos(statement, 1, SQL_DELETE, SQL_LOCK_NO_CHANGE))) {
      Fail("Delete", ODBCDiagnosticText(SQL_HANDLE_STMT, statement, "the row cannot be deleted"));
      return;
    }
    // The row is gone; its values no longer stand for anything.
    NullFields();
  } catch (const std::exception& error) {
    Fail("Delete", error.what());
  } catch (...) {
    Fail("Delete", "unknown failure");
  }
}

// Also true for a record set that was not opened, was closed or had its last fetch fail, so a read
// loop that tests it ends in those cases too.
bool CODBCRecordset::IsEof() { return m_eof; }

// --- field access ---------------------------------------------------------------------------------

int CODBCRecordset::GetFieldNr(const CLunexString& name) {
  CString upper(name);
  upper.MakeUpper();
  const auto found = m_nameMap.find(upper.Str());
  // An unknown name gives -1, which GetField turns into null and the typed getters into their
  // default values, so lookups by name need no check of their own.
  return found != m_nameMap.end() ? found->second : -1;
}

CString CODBCRecordset::GetFieldName(int index) {
  const CDBField* field = GetField(index);
  return field != nullptr ? field->m_name : CString();
}

CDBField* CODBCRecordset::GetField(int index) {
  // The test against m_columnCount hides fields left over from an earlier, wider query. The record
  // set keeps ownership of the field it returns.
  if (index < 0 || index >= m_columnCount || static_cast<size_t>(index) >= m_fields.size()) return nullptr;
  return m_fields[static_cast<size_t>(index)].get();
}

CDBField* CODBCRecordset::GetField(const char* name) { return GetField(GetFieldNr(name)); }
CDBField* CODBCRecordset::GetField(const CLunexString& name) { return GetField(GetFieldNr(name)); }

bool CODBCRecordset::SetVal(int index, const CLunexString& value) {
  CDBField* field = GetField(index);
  // Without a current row there is nothing to change, even though the field object still exists.
  // On success the new value lives in memory alone, until the next fetch.
  if (field == nullptr || m_eof) return false;
  field->SetValue(CString(value));
  return true;
}

bool CODBCRecordset::GetVal(int index, CLunexString& value) {
  // Emptied first, so a caller that gets false does not go on with its old text. A NULL field
  // returns true, with the text AsString gives for it.
  value.Empty();
  CDBField* field = GetField(index);
  if (field == nullptr || m_eof) return false;
  value = field->AsString().Str();
  return true;
}

int CODBCRecordset::GetFieldType(int index) {
  const CDBField* field = GetField(index);
  return field != nullptr ? field->m_type : kFieldTypeNone;
}

bool CODBCRecordset::GetBool(int index) {
  const CDBField* field = GetField(index);
  // The typed getters do not test m_eof; they rely on NullFields having made the fields NULL at
  // the end of the result, which yields false, 0 or a blank.
  return field != nullptr && field->AsBool();
}

char CODBCRecordset::GetChar(int index) {
  const CDBField* field = GetField(index);
  return field != nullptr ? field->AsChar() : '\0';
}

int16_t CODBCRecordset::GetShort(int index) {
  const CDBField* field = GetField(index);
  return field != nullptr ? field->AsShort() : 0;
}

int CODBCRecordset::GetInt(int index) {
  const CDBField* field = GetField(index);
  return field != nullptr ? field->AsLong() : 0;
}

int32_t CODBCRecordset::GetLong(int index) {
  const CDBField* field = GetField(index);
  return field != nullptr ? field->AsLong() : 0;
}

float CODBCRecordset::GetFloat(int index) {
  const CDBField* field = GetField(index);
  return field != nullptr ? field->AsFloat() : 0.0F;
}

double CODBCRecordset::GetDouble(int index) {
  const CDBField* field = GetField(index);
  return field != nullptr ? field->AsDouble() : 0.0;
}

CString CODBCRecordset::GetString(int index) {
  CDBField* field = GetField(index);
  // Returns a copy, so the text outlasts the next move, unlike the reference that AsString hands
  // out.
  return field != nullptr ? field->AsString() : CString();
}

// This kind of record set offers no row as a list, so callers must be ready for null and read
// field by field.
CLunexStringList* CODBCRecordset::GetCurrentRow() { return nullptr; }

CDBDateTime CODBCRecordset::GetDate(int index) {
  const CDBField* field = GetField(index);
  return field != nullptr ? field->AsDate() : CDBDateTime();
}

CDBDateTime CODBCRecordset::GetDate(const char* name) { return GetDate(GetFieldNr(name)); }
CDBDateTime CODBCRecordset::GetDate(const CLunexString& name) { return GetDate(GetFieldNr(name)); }

uint64_t CODBCRecordset::GetValueWord(int index) {
  const CDBField* field = GetField(index);
  // 0 stands for an unknown column, but a numeric field holding zero gives 0 too; check
  // GetFieldType first where the difference matters.
  return field != nullptr ? field->GetValueWord() : 0;
}

uint64_t CODBCRecordset::GetValueWord(const char* name) { return GetValueWord(GetFieldNr(name)); }
uint64_t CODBCRecordset::GetValueWord(const CLunexString& name) { return GetValueWord(GetFieldNr(name)); }
