// CFetraOptions.cpp - the option map and its number reading in the "C" locale.
#include "updater/CFetraOptions.h"

#include <locale.h>
#include <stdlib.h>

#include <cerrno>
#include <climits>
#include <string>

namespace {

// The "C" locale for the strto*_l functions, made once: the process-wide locale is never changed.
locale_t OptionsNumberLocale() {
  static const locale_t locale = newlocale(LC_ALL_MASK, "C", static_cast<locale_t>(nullptr));
  return locale;
}

}  // namespace

void CFetraOptions::Insert(const std::string& key, const std::string& value) {
  // emplace leaves an existing entry untouched, which is what makes the first occurrence win;
  // assigning through operator[] would let the last one win.
  m_entries.emplace(key, value);
}

void CFetraOptions::Replace(const std::string& key, const std::string& value) {
  const auto found = m_entries.find(key);
  // An absent key is ignored, so this call never adds an entry.
  if (found != m_entries.end()) found->second = value;
}

bool CFetraOptions::Has(std::string_view key) const { return m_entries.find(key) != m_entries.end(); }

const std::string& CFetraOptions::Get(std::string_view key) const {
  // The shared static string outlives the call, so an absent key can also be answered by
  // reference.
  static const std::string kNone;
  const auto found = m_entries.find(key);
  return found != m_entries.end() ? found->second : kNone;
}

bool CFetraOptions::ReadLong(std::string_view key, int32_t& value) const {
  const auto found = m_entries.find(key);
  if (found == m_entries.end()) return false;
  const char* text = found->second.c_str();
  char* end = nullptr;
  errno = 0;
  const long long read = strtoll_l(text, &end, 10, OptionsNumberLocale());
  // No character was consumed, as with an empty value or "abc"; "12abc" passes and gives 12.
  if (end == text) return false;
  // Reading in 64 bits first lets the range check see the excess: "3000000000" becomes 2147483647.
  // Still longer numbers saturate in strtoll_l and clamp to the same end.
  value = read < INT32_MIN ? INT32_MIN : read > INT32_MAX ? INT32_MAX : static_cast<int32_t>(read);
  return true;
}

bool CFetraOptions::ReadUnsigned(std::string_view key, uint32_t& value) const {
  const auto found = m_entries.find(key);
  if (found == m_entries.end()) return false;
  const char* text = found->second.c_str();
  char* end = nullptr;
  const unsigned long long read = strtoull_l(text, &end, 10, OptionsNumberLocale());
  if (end == text) return false;
  // The cast keeps the low 32 bits instead of clamping as ReadLong does: "-1" gives 4294967295,
  // and "4294967297" gives 1.
  value = static_cast<uint32_t>(read);
  return true;
}

bool CFetraOptions::ReadDouble(std::string_view key, double& value) const {
  const auto found = m_entries.find(key);
  if (found == m_entries.end()) return false;
  const char* text = found->second.c_str();
  char* end = nullptr;
  // The fixed locale makes the point the decimal sign whatever the user's settings, so "1.5" reads
  // as 1.5 and "1,5" stops at 1.
  const double read = strtod_l(text, &end, OptionsNumberLocale());
  if (end == text) return false;
  value = read;
  return true;
}
