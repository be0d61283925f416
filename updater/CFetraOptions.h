// CFetraOptions.h - the updater's option map: every decision of a run comes from its command line.
//
// Keys are the option texts up to their first "=", with the leading "--", compared byte for byte
// (so "--HIDE" is not "--hide"); the value is everything after that "=". The first occurrence of
// a key wins, later ones are dropped. Flags count by presence, whatever their value. Numbers are
// read as the C library's formatted scan reads "%ld", "%u" and "%lg" in the "C" locale: leading
// blanks skipped, reading stops at the first character that does not fit, and a text that does
// not start with a number reads as nothing, leaving the caller's default in place.
#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <string_view>

class CFetraOptions {
public:
  // Adds the pair unless the key is present already.
  void Insert(const std::string& key, const std::string& value);
  // Replaces the value of a present key; the one change a run makes to its map (the cache-busting
  // query of "--url").
  void Replace(const std::string& key, const std::string& value);

  bool Has(std::string_view key) const;
  // The value of the key; empty when the key is absent (callers ask Has first where it matters).
  const std::string& Get(std::string_view key) const;
  const std::map<std::string, std::string, std::less<>>& Entries() const { return m_entries; }

  // The value read as "%ld" (a 32-bit signed number; beyond its range the nearest end). False,
  // value untouched, when the key is absent or its value does not start with a number.
  [[nodiscard]] bool ReadLong(std::string_view key, int32_t& value) const;
  // The value read as "%u": a leading "-" negates it modulo 2^32, as the scan does.
  [[nodiscard]] bool ReadUnsigned(std::string_view key, uint32_t& value) const;
  // The value read as "%lg".
  [[nodiscard]] bool ReadDouble(std::string_view key, double& value) const;

private:
  std::map<std::string, std::string, std::less<>> m_entries;
};
