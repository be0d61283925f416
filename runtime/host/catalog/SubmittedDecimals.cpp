// SubmittedDecimals.cpp - the posted numbers of a page in another decimal sign, with the point.
#include "host/catalog/SubmittedDecimals.h"

#include "catalogue/store/CQNSStore.h"

namespace {

bool IsDecimalDigit(char ch) { return ch >= '0' && ch <= '9'; }

}  // namespace

// With sign ',' the text "-1,5e3" has its sign at index 2 and becomes "-1.5e3", while "1.5" stops
// the digit loop at the point and fails the length check.
bool ReadDecimalText(const CLunexString& text, char sign, CLunexString& number) {
  const size_t length = text.size();
  size_t at = 0;
  if (at < length && (text[at] == '+' || text[at] == '-')) ++at;
  size_t digits = 0;
  size_t signAt = CLunexString::npos;
  for (; at < length && (IsDecimalDigit(text[at]) || text[at] == sign); ++at) {
    if (text[at] != sign) {
      ++digits;
    } else if (signAt == CLunexString::npos) {
      signAt = at;
    } else {
      // A second sign refuses the whole text, so "1,234,5" is never half converted.
      return false;
    }
  }
  if (digits == 0) return false;
  if (at < length && (text[at] == 'e' || text[at] == 'E')) {
    ++at;
    if (at < length && (text[at] == '+' || text[at] == '-')) ++at;
    size_t exponentDigits = 0;
    for (; at < length && IsDecimalDigit(text[at]); ++at) ++exponentDigits;
    if (exponentDigits == 0) return false;
  }
  if (at != length) return false;
  // Written only after the last check, which keeps the caller's number untouched on every false
  // return.
  number = text;
  if (signAt != CLunexString::npos) number[signAt] = '.';
  return true;
}

void NormalizeSubmittedDecimals(CFormValueMap& values, const CLunexString& sessionPath) {
  const CLunexString sign = CQNSStore::GetStringOr(sessionPath + ".PANTRA.DECIMAL_SIGN", "");
  if (sign.size() != 1 || sign[0] == '.') return;
  // The added "|" ends the last name, so find succeeds on each pass and end + 1 cannot wrap;
  // "|A|B" yields an empty name, then A and B.
  const CLunexString fields = CQNSStore::GetStringOr(sessionPath + ".PANTRA.DECIMAL_FIELDS", "") + "|";
  size_t start = 0;
  while (start < fields.size()) {
    const size_t end = fields.find('|', start);
    const CLunexString name = fields.substr(start, end - start);
    start = end + 1;
    if (name.empty()) continue;
    const auto posted = values.find(name);
    if (posted == values.end()) continue;
    CLunexString number;
    // A name listed twice does no harm, as "1.5" is refused on the second pass.
    if (ReadDecimalText(posted->second, sign[0], number)) posted->second = number;
  }
}
