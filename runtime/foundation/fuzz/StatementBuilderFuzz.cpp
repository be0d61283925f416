// StatementBuilderFuzz.cpp - libFuzzer target for the stored-statement steps that see outside text.
//
// Statement texts come from catalogue databases and values from submitted pages, so both are
// outside input. The input is split at NUL bytes: the first piece is a statement text, the pieces
// after it are pairs of placeholder and value (the first pair formatted as text, the next as a
// number, and so on). Checked for every input:
//   - stripping leaves neither a tab nor a "--" comment marker;
//   - a text literal reads back to exactly the value (outer quotes, every inner quote doubled);
//   - a number literal is "0" or the value itself, and then a valid number;
//   - filling every placeholder with its own text gives the statement back unchanged: one pass,
//     never a re-scan of what was inserted.
// Inputs are cut at 16 KiB and at most 16 pairs are used, so the quadratic fill stays fast.
#include "foundation/data/CSQLBuilder.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

namespace {

constexpr size_t kStatementFuzzMaxInput = 16384;
constexpr size_t kStatementFuzzMaxPairs = 16;

void StatementFuzzCheckTextLiteral(const CLunexString& value) {
  const CLunexString literal = CSQLBuilder::FormatValue(value, "text");
  if (literal.size() < 2 || literal.front() != '\'' || literal.back() != '\'') std::abort();
  std::string readBack;
  for (size_t i = 1; i + 1 < literal.size(); ++i) {
    if (literal[i] == '\'') {
      if (i + 2 >= literal.size() || literal[i + 1] != '\'') std::abort();  // a lone quote would end it
      ++i;
    }
    readBack.push_back(literal[i]);
  }
  if (readBack != value) std::abort();
}

void StatementFuzzCheckNumberLiteral(const CLunexString& value) {
  const CLunexString literal = CSQLBuilder::FormatValue(value, "number");
  if (literal == "0") return;
  if (literal != value || !CSQLBuilder::IsNumberText(literal)) std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size > kStatementFuzzMaxInput) size = kStatementFuzzMaxInput;
  std::vector<CLunexString> pieces(1);
  for (size_t i = 0; i < size; ++i) {
    if (data[i] == 0) {
      pieces.emplace_back();
    } else {
      pieces.back().push_back(static_cast<char>(data[i]));
    }
  }

  CLunexString statement = pieces[0];
  CSQLBuilder::DecodeLineFeeds(statement);
  CSQLBuilder::StripStatementText(statement);
  if (statement.find('\t') != std::string::npos || statement.find("--") != std::string::npos) std::abort();

  std::vector<CStatementFill> fills;
  std::vector<CStatementFill> identity;
  for (size_t i = 1; i + 1 < pieces.size() && fills.size() < kStatementFuzzMaxPairs; i += 2) {
    const CLunexString& placeholder = pieces[i];
    const CLunexString& value = pieces[i + 1];
    const bool asText = fills.size() % 2 == 0;
    if (asText) {
      StatementFuzzCheckTextLiteral(value);
    } else {
      StatementFuzzCheckNumberLiteral(value);
    }
    fills.push_back({placeholder, CSQLBuilder::FormatValue(value, asText ? "text" : "number")});
    identity.push_back({placeholder, placeholder});
  }
  // Any filled text is acceptable; the identity fill below is what is checked.
  (void)CSQLBuilder::FillPlaceholders(statement, fills);
  if (CSQLBuilder::FillPlaceholders(statement, identity) != statement) std::abort();
  return 0;
}
