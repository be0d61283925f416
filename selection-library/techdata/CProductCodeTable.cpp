// CProductCodeTable.cpp - reading the product-code table of the selection rules.
#include "selection-library/techdata/CProductCodeTable.h"

#include "platform/automation/Automation.h"
#include "platform/text/AsciiText.h"
#include "platform/text/Unicode.h"
#include "selection-library/interface/DatabaseSetup.h"
#include "selection-library/runtime-kit/BasicRuntime.h"

#include <charconv>
#include <cstring>
#include <fstream>
#include <sstream>
#include <utility>

namespace {

// Loads a text file of role = code lines once and answers look-ups of codes by role. The first
// call of OfProcess reads the file and Parse passes each line to Insert, which appends an entry
// and records its index in an open-addressed slot array. Insert and Find both locate a role
// through SlotOf, so they follow the same probe path. Code turns a null from Find into a raised
// error, and the list look-ups build a numbered role before asking Code or Find. References and
// pointers handed out point into the table's entries.
[[noreturn]] void RaiseProductCodeError(std::string description) {
  RaiseError(static_cast<int32_t>(E_FAIL), kSourceProductCodes, std::move(description));
}

// The loaded table, or why it could not be loaded.
struct SLoadedProductCodes {
  CProductCodeTable table;
  // Empty means the table loaded.
  std::string failure;
};

SLoadedProductCodes LoadProductCodesOfLibrary() {
  SLoadedProductCodes loaded;
  std::string path = MakeDatabasePath(GetApplicationFolder(), kProductCodeFileName);
  std::ifstream in(path, std::ios::binary);
  std::ostringstream text;
  if (in) text << in.rdbuf();
  if (!in || in.bad()) {
    loaded.failure = "product-code table " + path + " cannot be read";
    return loaded;
  }
  std::string reason;
  if (!CProductCodeTable::Parse(text.str(), loaded.table, reason)) {
    loaded.failure = "product-code table " + path + ": " + reason;
  }
  return loaded;
}

}  // namespace

const CProductCodeTable& CProductCodeTable::OfProcess() {
  // The failure is kept as text instead of thrown here: an exception leaving a static's
  // initializer would make the next call run it again and reread the file.
  static const SLoadedProductCodes loaded = LoadProductCodesOfLibrary();
  if (!loaded.failure.empty()) RaiseProductCodeError(loaded.failure);
  return loaded.table;
}

uint64_t CProductCodeTable::RoleHash(std::string_view role) {
  uint64_t first = 0;
  uint64_t last = 0;
  // Below eight bytes the unread bytes stay zero and last stays 0; from 8 to 15 bytes the two
  // reads overlap.
  if (role.size() >= sizeof first) {
    std::memcpy(&first, role.data(), sizeof first);
    std::memcpy(&last, role.data() + role.size() - sizeof last, sizeof last);
  } else if (!role.empty()) {
    std::memcpy(&first, role.data(), role.size());
  }
  // Rotating last by 23 bits keeps it from cancelling first in an eight-byte role, where both hold
  // the same bytes.
  uint64_t hash = (first ^ ((last << 23) | (last >> 41)) ^ role.size()) * 0x9E3779B97F4A7C15ull;
  // Multiplication carries differences only upwards, while SlotOf uses the low bits, so the high
  // half is folded down.
  hash ^= hash >> 32;
  hash *= 0xD6E8FEB86659FD93ull;
  return hash ^ (hash >> 29);
}

// Needs a non-empty slot array, as the mask would otherwise wrap; the probe ends because Insert
// leaves at least half the slots free.
size_t CProductCodeTable::SlotOf(std::string_view role) const {
  const size_t mask = m_slots.size() - 1;
  size_t slot = static_cast<size_t>(RoleHash(role)) & mask;
  while (m_slots[slot] != 0 && m_entries[m_slots[slot] - 1].role != role) slot = (slot + 1) & mask;
  return slot;
}

bool CProductCodeTable::Insert(std::string_view role, std::u16string code) {
  if (m_slots.empty()) m_slots.assign(16, 0);
  if (m_slots[SlotOf(role)] != 0) return false;
  m_entries.push_back({std::string(role), std::move(code)});
  // The ninth entry makes 18 > 16, so the slots double to 32. The new mask moves roles, so the
  // earlier entries are placed again here and the new one below.
  if (m_entries.size() * 2 > m_slots.size()) {
    m_slots.assign(m_slots.size() * 2, 0);
    for (size_t entry = 0; entry + 1 < m_entries.size(); ++entry)
      m_slots[SlotOf(m_entries[entry].role)] = static_cast<uint32_t>(entry + 1);
  }
  m_slots[SlotOf(role)] = static_cast<uint32_t>(m_entries.size());
  return true;
}

bool CProductCodeTable::Parse(std::string_view text, CProductCodeTable& table, std::string& reason) {
  CProductCodeTable codes;
  size_t lineNumber = 0;
  while (!text.empty()) {
    size_t end = text.find('\n');
    std::string_view line = TrimView(text.substr(0, end));
    text = end == std::string_view::npos ? std::string_view() : text.substr(end + 1);
    ++lineNumber;
    if (line.empty() || line.front() == '#') continue;
    // Only the first equals sign splits the line, so "a = b=c" gives role a the code "b=c".
    size_t equals = line.find('=');
    std::string_view role =
        equals == std::string_view::npos ? std::string_view() : TrimView(line.substr(0, equals));
    if (role.empty()) {
      reason = "line " + std::to_string(lineNumber) + " is no \"role = code\"";
      return false;
    }
    if (!codes.Insert(role, Utf8ToUtf16(TrimView(line.substr(equals + 1))))) {
      reason = "line " + std::to_string(lineNumber) + " gives role " + std::string(role) + " again";
      return false;
    }
  }
  // The caller's table is replaced only once every line was accepted.
  table = std::move(codes);
  return true;
}

const std::u16string& CProductCodeTable::Code(std::string_view role) const {
  const std::u16string* code = Find(role);
  if (code == nullptr) RaiseProductCodeError("product-code table has no code for role " + std::string(role));
  return *code;
}

const std::u16string* CProductCodeTable::Find(std::string_view role) const {
  if (m_slots.empty()) return nullptr;
  const uint32_t entry = m_slots[SlotOf(role)];
  return entry != 0 ? &m_entries[entry - 1].code : nullptr;
}

namespace {

// Calls found with "<listRole>.<entry>"; the rules ask for list entries at every candidate, so a
// role of a usual length is put together on the stack.
template <class Found>
decltype(auto) WithEntryRole(std::string_view listRole, int entry, Found&& found) {
  char role[64];
  // One byte for the dot and 11 for the longest int, "-2147483648", so list roles up to 52
  // characters fit.
  if (listRole.size() + 1 + 11 <= sizeof role) {
    std::memcpy(role, listRole.data(), listRole.size());
    role[listRole.size()] = '.';
    const std::to_chars_result end = std::to_chars(role + listRole.size() + 1, role + sizeof role, entry);
    return found(std::string_view(role, static_cast<size_t>(end.ptr - role)));
  }
  return found(std::string(listRole) + "." + std::to_string(entry));
}

}  // namespace

const std::u16string& CProductCodeTable::EntryCode(std::string_view listRole, int entry) const {
  // The lambda names its return type because a deduced one would drop the reference and return a
  // copy.
  return WithEntryRole(listRole, entry,
                       [this](std::string_view role) -> const std::u16string& { return Code(role); });
}

const std::u16string* CProductCodeTable::FindEntry(std::string_view listRole, int entry) const {
  return WithEntryRole(listRole, entry, [this](std::string_view role) { return Find(role); });
}

bool CProductCodeTable::HoldsEntryOf(std::u16string_view text, std::string_view listRole, int count) const {
  // A count below 1 looks nothing up and gives false.
  for (int entry = 1; entry <= count; ++entry) {
    if (text.find(EntryCode(listRole, entry)) != std::u16string_view::npos) return true;
  }
  return false;
}

bool CProductCodeTable::StartsWithEntryOf(std::u16string_view text, std::string_view listRole,
                                          int count) const {
  for (int entry = 1; entry <= count; ++entry) {
    if (text.starts_with(EntryCode(listRole, entry))) return true;
  }
  return false;
}
