// MarloText.cpp - the shared text and file tests.
#include "firmware-tool/MarloText.h"

#include <algorithm>
#include <filesystem>
#include <system_error>
#include <utility>

std::string MarloUpper(std::string_view text) {
  std::string upper(text);
  for (char& c : upper) {
    if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
  }
  return upper;
}

std::string MarloTrim(std::string_view text) {
  const size_t first = text.find_first_not_of(" \t");
  // Without this test a text of blanks only would give substr a start past its end, which throws.
  if (first == std::string_view::npos) return {};
  return std::string(text.substr(first, text.find_last_not_of(" \t") - first + 1));
}

std::vector<std::string> MarloSplitList(std::string_view list) {
  std::vector<std::string> items;
  // from moves to just behind each comma, so the loop ends once it passes size(); "A,,B" gives the
  // pieces "A", "" and "B", and the empty one is dropped.
  for (size_t from = 0; from <= list.size();) {
    const size_t comma = std::min(list.find(',', from), list.size());
    std::string item = MarloTrim(list.substr(from, comma - from));
    if (!item.empty()) items.push_back(std::move(item));
    from = comma + 1;
  }
  return items;
}

int MarloHexDigit(char c) {
  return c >= '0' && c <= '9'   ? c - '0'
         : c >= 'A' && c <= 'F' ? c - 'A' + 10
         : c >= 'a' && c <= 'f' ? c - 'a' + 10
                                : -1;
}

bool MarloFileExists(const std::string& name) {
  std::error_code error;
  // The overload with an error code returns false for a failed lookup instead of throwing.
  return !name.empty() && std::filesystem::is_regular_file(name, error);
}
