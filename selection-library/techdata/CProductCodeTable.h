// CProductCodeTable.h - the product codes the selection rules name by role, read once per process.
//
// The rules of the technical-data readers depend on model, family and series codes of the
// product range (kit prefixes, suffix models, a wildcard controller family, type-mask
// prefixes). None of them is written in the code: they are lines "role = code" of the data file
// "productcodes.ini" beside the technical database, in the library's own folder. The file is
// read at the first use in the process and never again; the table is immutable afterwards, so
// every thread may read it.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

class CProductCodeTable {
public:
  // The table of the process. Raises (E_FAIL, source kSourceProductCodes) when the file cannot
  // be read or holds a malformed line; every later use raises the same error.
  static const CProductCodeTable& OfProcess();

  // Reads the text of a table file: blank lines and lines beginning with "#" are skipped, every
  // other line is "role = code" with blanks around both trimmed. False with the reason (line
  // number included) for a line without "=", with an empty role or a role given twice.
  [[nodiscard]] static bool Parse(std::string_view text, CProductCodeTable& table, std::string& reason);

  // The code of a role; raises (E_FAIL, source kSourceProductCodes) naming a role the table lacks.
  const std::u16string& Code(std::string_view role) const;
  // The code of a role, or null when the table has none.
  const std::u16string* Find(std::string_view role) const;

  // Whether `text` holds (starts with) the code of one of the roles "<listRole>.1" to
  // "<listRole>.<count>"; raises like Code for a missing role it reaches.
  bool HoldsEntryOf(std::u16string_view text, std::string_view listRole, int count) const;
  bool StartsWithEntryOf(std::u16string_view text, std::string_view listRole, int count) const;

  // The code of "<listRole>.<entry>", raising like Code; or null when the table has none.
  const std::u16string& EntryCode(std::string_view listRole, int entry) const;
  const std::u16string* FindEntry(std::string_view listRole, int entry) const;

private:
  struct SEntry {
    std::string role;
    std::u16string code;
  };
  // The rules ask for codes by role at every candidate of a list run, hundreds of thousands of
  // times a request. The roles are hashed from their length and their first and last eight
  // characters (roles of one list differ at their end) into an open-addressed table, so a
  // look-up costs a few multiplications and one comparison. The slots hold indices into the
  // entries, so a copied table looks up in its own entries.
  static uint64_t RoleHash(std::string_view role);
  // The slot that holds the role, or the empty slot where it would go.
  size_t SlotOf(std::string_view role) const;
  // Adds the role's entry; false (the table unchanged) when it has the role already.
  bool Insert(std::string_view role, std::u16string code);

  std::vector<SEntry> m_entries;
  // A power of two of slots, less than half of them taken: an entry's index + 1, 0 when empty.
  std::vector<uint32_t> m_slots;
};

// A role the rules name by a fixed text, as the argument of the fixed-role look-ups below.
template <size_t Size>
struct SFixedRole {
  consteval SFixedRole(const char (&role)[Size]) {
    for (size_t i = 0; i < Size; ++i) text[i] = role[i];
  }
  constexpr std::string_view View() const { return std::string_view(text, Size - 1); }
  char text[Size];
};

// The code of a role the rules name by a fixed text. A list run asks for the same roles at
// every candidate, and the table never changes once read: the code is found at the first use
// in the process and read from where the table keeps it afterwards. A role the table lacks (or
// a table that failed to load) is found at no use, so every use raises as Code does.
template <SFixedRole kRole>
const std::u16string& FixedRoleCode() {
  static const std::u16string& code = CProductCodeTable::OfProcess().Code(kRole.View());
  return code;
}

// HoldsEntryOf and StartsWithEntryOf for a list role of fixed text and length: the entries the
// table has are found once, an entry it lacks is asked again where the test reaches it, so it
// raises as there, and only when no entry before it matched.
template <SFixedRole kListRole, int kCount>
const std::array<const std::u16string*, kCount>& FixedRoleEntries() {
  static const std::array<const std::u16string*, kCount> entries = [] {
    const CProductCodeTable& table = CProductCodeTable::OfProcess();
    std::array<const std::u16string*, kCount> found{};
    for (int entry = 1; entry <= kCount; ++entry) found[entry - 1] = table.FindEntry(kListRole.View(), entry);
    return found;
  }();
  return entries;
}
// Whether one of the list's entries, in their order, matches the text by matches(text, code).
template <SFixedRole kListRole, int kCount, class Matches>
bool AnyFixedEntryMatches(std::u16string_view text, Matches matches) {
  const std::array<const std::u16string*, kCount>& entries = FixedRoleEntries<kListRole, kCount>();
  for (int entry = 1; entry <= kCount; ++entry) {
    const std::u16string* code = entries[entry - 1];
    if (matches(text, code != nullptr ? std::u16string_view(*code)
                                      : std::u16string_view(CProductCodeTable::OfProcess().EntryCode(
                                            kListRole.View(), entry))))
      return true;
  }
  return false;
}
template <SFixedRole kListRole, int kCount>
bool HoldsFixedEntryOf(std::u16string_view text) {
  return AnyFixedEntryMatches<kListRole, kCount>(text, [](std::u16string_view in, std::u16string_view code) {
    return in.find(code) != std::u16string_view::npos;
  });
}
template <SFixedRole kListRole, int kCount>
bool StartsWithFixedEntryOf(std::u16string_view text) {
  return AnyFixedEntryMatches<kListRole, kCount>(
      text, [](std::u16string_view in, std::u16string_view code) { return in.starts_with(code); });
}

inline constexpr const char* kSourceProductCodes = "Corvane.ProductCodes";
// The table's file name in the library's folder.
inline constexpr const char* kProductCodeFileName = "productcodes.ini";
