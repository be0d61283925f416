// CProductCodeTable.h - the product codes the selection rules name by role, read once per process.
//
// The rules of the technical-data readers depend on model, family and series codes of the
// product range (kit prefixes, suffix models, a wildcard controller family, type-mask
// prefixes). None of them is written in the code: they are lines "role = code" of the data file
// "productcodes.ini" beside the technical database, in the library's own folder. The file is
// read at the first use in the process and never again; the table is immutable afterwards, so
// every thread may read it.
#pragma once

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

inline constexpr const char* kSourceProductCodes = "Corvane.ProductCodes";
// The table's file name in the library's folder.
inline constexpr const char* kProductCodeFileName = "productcodes.ini";
