// PageNumbers.cpp - a text's leading number and its decimal sign.
#include "host/page/PageNumbers.h"

namespace irr::io {

namespace {

// Finds the decimal separator of a number at the front of a text and swaps it for another sign.
// PageNumberInSign cuts the text at its first blank, asks PageNumberShape for the separator's
// index and, when there is one, rebuilds the text around it.
bool PageIsDigit(char ch) { return ch >= '0' && ch <= '9'; }

}  // namespace

int PageNumberShape(const CLunexString& text, int wanted) {
  const int limit =
      wanted < 0 ? 0 : (wanted > static_cast<int>(text.size()) ? static_cast<int>(text.size()) : wanted);
  int at = 0;
  if (limit > 0 && (text[0] == '-' || text[0] == '+')) at = 1;
  int digits = 0;
  int separatorAt = -1;
  bool exponent = false;
  int shape = 0;
  for (; at < limit; ++at) {
    const char ch = text[static_cast<size_t>(at)];
    if (PageIsDigit(ch)) {
      ++digits;
    } else if ((ch == '.' || ch == ',') && !exponent && separatorAt < 0) {
      separatorAt = at;
    } else if ((ch == 'e' || ch == 'E') && digits > 0 && !exponent && at + 1 < limit) {
      exponent = true;
      const char next = text[static_cast<size_t>(at + 1)];
      if (next == '-' || next == '+') ++at;
    } else {
      // A second separator ends up here: "3.1.0" gives -2 at its second dot, so PageNumberInSign
      // hands it back unchanged.
      shape = -2;
      break;
    }
  }
  // A sign or separator without a digit, such as "-.", is no number either.
  if (shape == 0) shape = digits == 0 ? -2 : separatorAt;
  return shape;
}

CLunexString PageNumberInSign(const CLunexString& text, const CLunexString& sign) {
  const size_t blank = text.find(' ');
  const int limit = static_cast<int>(blank == CLunexString::npos ? text.size() : blank);
  const int separatorAt = PageNumberShape(text, limit);
  if (separatorAt < 0) return text;
  const size_t at = static_cast<size_t>(separatorAt);
  return CLunexString(text.substr(0, at)) + sign + CLunexString(text.substr(at + 1));
}

}  // namespace irr::io
