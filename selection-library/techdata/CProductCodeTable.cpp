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

[[noreturn]] void RaiseProductCodeError(std::string description) {
  RaiseError(static_cast<int32_t>(E_FAIL), kSourceProductCodes, std::move(description));
}

// The loaded table, or why it could not be loaded.
struct SLoadedProductCodes {
  CProductCodeTable table;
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
  static const SLoadedProductCodes loaded = LoadProductCodesOfLibrary();
  if (!loaded.failure.empty()) RaiseProductCodeError(loaded.failure);
  return loaded.table;
}

bool CProductCodeTable::Parse(std::string_view text, CProductCodeTable& table, std::string& reason) {
  CCodes codes;
  size_t lineNumber = 0;
  while (!text.empty()) {
    size_t end = text.find('\n');
    std::string_view line = TrimView(text.substr(0, end));
    text = end == std::string_view::npos ? std::string_view() : text.substr(end + 1);
    ++lineNumber;
    if (line.empty() || line.front() == '#') continue;
    size_t equals = line.find('=');
    std::string_view role =
        equals == std::string_view::npos ? std::string_view() : TrimView(line.substr(0, equals));
    if (role.empty()) {
      reason = "line " + std::to_string(lineNumber) + " is no \"role = code\"";
      return false;
    }
    std::u16string code = Utf8ToUtf16(TrimView(line.substr(equals + 1)));
    if (!codes.emplace(std::string(role), std::move(code)).second) {
      reason = "line " + std::to_string(lineNumber) + " gives role " + std::string(role) + " again";
      return false;
    }
  }
  table.m_codes = std::move(codes);
  return true;
}

const std::u16string& CProductCodeTable::Code(std::string_view role) const {
  const std::u16string* code = Find(role);
  if (code == nullptr) RaiseProductCodeError("product-code table has no code for role " + std::string(role));
  return *code;
}

const std::u16string* CProductCodeTable::Find(std::string_view role) const {
  auto found = m_codes.find(role);
  return found != m_codes.end() ? &found->second : nullptr;
}

namespace {

// The code of "<listRole>.<entry>"; the rules ask for list entries at every candidate, so a
// role of a usual length is put together on the stack.
const std::u16string& EntryCode(const CProductCodeTable& table, std::string_view listRole, int entry) {
  char role[64];
  if (listRole.size() + 1 + 11 <= sizeof role) {
    std::memcpy(role, listRole.data(), listRole.size());
    role[listRole.size()] = '.';
    const std::to_chars_result end = std::to_chars(role + listRole.size() + 1, role + sizeof role, entry);
    return table.Code(std::string_view(role, static_cast<size_t>(end.ptr - role)));
  }
  return table.Code(std::string(listRole) + "." + std::to_string(entry));
}

}  // namespace

bool CProductCodeTable::HoldsEntryOf(std::u16string_view text, std::string_view listRole, int count) const {
  for (int entry = 1; entry <= count; ++entry) {
    if (text.find(EntryCode(*this, listRole, entry)) != std::u16string_view::npos) return true;
  }
  return false;
}

bool CProductCodeTable::StartsWithEntryOf(std::u16string_view text, std::string_view listRole,
                                          int count) const {
  for (int entry = 1; entry <= count; ++entry) {
    if (text.starts_with(EntryCode(*this, listRole, entry))) return true;
  }
  return false;
}
