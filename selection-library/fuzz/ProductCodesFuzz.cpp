// ProductCodesFuzz.cpp - libFuzzer target for the product code table reader ("productcodes.ini").
//
// The table file lies beside the technical database and is replaced with it, so its text is
// outside input. The input is a table file. Checked: nothing crashes; a refused text says why,
// naming the line; a taken text finds a code for the role of every line that is neither blank
// nor a comment, a copy of the table answers every role as the table does, and the list tests
// either answer or raise their error for a role the table lacks. Inputs are cut at 4096 bytes.
#include "selection-library/techdata/CProductCodeTable.h"

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <string_view>

#include "platform/text/AsciiText.h"

namespace {

constexpr size_t kProductCodesFuzzMaxInput = 4096;

void ProductCodesFuzzCheck(bool condition, int line) {
  if (condition) return;
  std::fprintf(stderr, "ProductCodesFuzz.cpp: check of line %d failed\n", line);
  std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size > kProductCodesFuzzMaxInput) size = kProductCodesFuzzMaxInput;
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  CProductCodeTable table;
  std::string reason;
  if (!CProductCodeTable::Parse(text, table, reason)) {
    ProductCodesFuzzCheck(reason.find("line") != std::string::npos, __LINE__);
    return 0;
  }
  const CProductCodeTable copy = table;
  size_t start = 0;
  while (start < text.size()) {
    size_t end = text.find('\n', start);
    if (end == std::string_view::npos) end = text.size();
    const std::string_view line = TrimView(text.substr(start, end - start));
    start = end + 1;
    if (line.empty() || line.front() == '#') continue;
    const std::string_view role = TrimView(line.substr(0, line.find('=')));
    const std::u16string* code = table.Find(role);
    ProductCodesFuzzCheck(code != nullptr, __LINE__);
    const std::u16string* copied = copy.Find(role);
    ProductCodesFuzzCheck(copied != nullptr && copied != code && *copied == *code, __LINE__);
    try {
      (void)table.HoldsEntryOf(*code, role, 2);
      (void)table.StartsWithEntryOf(*code, role, 2);
    } catch (...) {
      // A list role the table lacks raises its error; only crashes count here.
    }
  }
  return 0;
}
